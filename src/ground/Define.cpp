#include "ground/Define.h"

#include "ground/Dialogs.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace rr {

// ---- Text -------------------------------------------------------------------------------

std::string ReplaceText(std::string_view source, std::string_view find, std::string_view replacement,
                        bool firstOnly)
{
    if (find.empty() || find == replacement) return std::string(source);
    std::string result;
    result.reserve(source.size());
    std::size_t from = 0;
    // Searching the source from the end of the last match is the same walk as scanning the
    // growing text from just after each inserted replacement.
    while (from <= source.size()) {
        const std::size_t at = source.find(find, from);
        if (at == std::string_view::npos) break;
        result.append(source.substr(from, at - from));
        result.append(replacement);
        from = at + find.size();
        if (firstOnly) break;
    }
    if (from < source.size()) result.append(source.substr(from));
    return result;
}

int TextPos(std::string_view sub, std::string_view text)
{
    if (sub.empty()) return 1;
    const std::size_t at = text.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int CountChar(char c, std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::string BlankIfEmpty(std::string_view text)
{
    return text.empty() ? std::string(" ") : std::string(text);
}

std::string NewlinesToBr(std::string_view text)
{
    return ReplaceText(text, "\n", "<br>");
}

namespace {

bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Windows-1252 characters of the bytes 0x80..0x9F; the five bytes the code page leaves
// undefined stay the control characters of the same number, as Windows itself decodes them.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t cp1252ToCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
    return byte;
}

// Length of the well-formed UTF-8 sequence at text[i], and its code point; 0 when the bytes
// there do not form one (stray continuation byte, overlong form, surrogate, beyond U+10FFFF,
// truncated sequence).
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Decodes UTF-8 into code points. A byte that does not start a well-formed sequence is taken
// as the Windows-1252 character of that byte, so texts saved by the old 8-bit program still
// fold to their letters instead of being lost.
std::u32string decodeUtf8Lenient(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(text, i, cp);
        if (len == 0) {
            out.push_back(cp1252ToCodePoint(static_cast<unsigned char>(text[i])));
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

// Single characters and the plain letter they fold to.
const std::unordered_map<char32_t, char>& foldTable()
{
    static const std::unordered_map<char32_t, char> table = [] {
        struct Entry {
            char letter;
            std::vector<char32_t> codes;
        };
        struct Span {
            char letter;
            char32_t from, to;
        };
        const std::vector<Entry> entries = {
            {'A', {0x0100, 0x0102, 0x0104, 0x01CD, 0x01DE, 0x01E0, 0x01E2, 0x01FA, 0x01FC, 0x0200, 0x0202,
                   0x0226, 0x023A, 0x0386, 0x0410, 0x04D0, 0x04D2, 0x04D4}},
            {'a', {0x0101, 0x0103, 0x0105, 0x01CE, 0x01DF, 0x01E1, 0x01E3, 0x01FB, 0x01FD, 0x0201, 0x0203,
                   0x0227, 0x023B, 0x03AC, 0x0430, 0x04D1, 0x04D3, 0x04D5}},
            {'C', {0x00C7}},
            {'c', {0x00E7}},
            {'D', {0x00D0}},
            {'d', {0x00F0}},
            {'E', {0x0112, 0x0114, 0x0116, 0x0118, 0x011A, 0x0204, 0x0206, 0x0228}},
            {'e', {0x0113, 0x0115, 0x0117, 0x0119, 0x011B, 0x0205, 0x0207, 0x0229}},
            {'N', {0x00D1}},
            {'n', {0x00F1}},
            {'O', {0x00D8, 0x014C, 0x014E, 0x0150, 0x01A0, 0x01D1, 0x01EA, 0x01EC, 0x01FE, 0x020C, 0x020E,
                   0x022A, 0x022C, 0x022E, 0x0230}},
            {'o', {0x00F8, 0x014D, 0x014F, 0x0151, 0x01A1, 0x01D2, 0x01EB, 0x01ED, 0x01FF, 0x020D, 0x020F,
                   0x022B, 0x022D, 0x022F, 0x0231}},
            {'S', {0x008A, 0x0139, 0x015A, 0x015C, 0x015E, 0x0160, 0x0218, 0x1E60, 0x1E62, 0x1E64, 0x1E66,
                   0x1E68, 0x24C8}},
            {'s', {0x009A, 0x00DF, 0x015B, 0x015D, 0x015F, 0x0161, 0x0219, 0x1E61, 0x1E63, 0x1E65, 0x1E67,
                   0x1E69, 0x24E2}},
            {'T', {0x00DE, 0x0162, 0x0164, 0x021A, 0x1D40, 0x1E6A, 0x1E6C, 0x1E6E, 0x1E70, 0x24C9}},
            {'t', {0x00FE, 0x0163, 0x0165, 0x021B, 0x1D57, 0x1E6B, 0x1E6D, 0x1E6F, 0x1E71, 0x1E97, 0x209C,
                   0x24E3}},
            {'Y', {0x00DD}},
            {'y', {0x00FD, 0x00FF}},
            {'x', {0x00D7}},
            {'/', {0x00F7}},
        };
        const std::vector<Span> spans = {
            {'A', 0x00C0, 0x00C6}, {'a', 0x00E0, 0x00E6}, {'E', 0x00C8, 0x00CB}, {'e', 0x00E8, 0x00EB},
            {'I', 0x00CC, 0x00CF}, {'i', 0x00EC, 0x00EF}, {'O', 0x00D2, 0x00D6}, {'o', 0x00F2, 0x00F6},
            {'U', 0x00D9, 0x00DC}, {'u', 0x00F9, 0x00FC},
        };
        std::unordered_map<char32_t, char> t;
        for (const auto& e : entries)
            for (char32_t c : e.codes) t.emplace(c, e.letter);
        for (const auto& s : spans)
            for (char32_t c = s.from; c <= s.to; ++c) t.emplace(c, s.letter);
        return t;
    }();
    return table;
}

// UTF-8 letters whose two bytes were read as two Windows-1252 (or 1250) characters: the
// first character, followed by one of the listed second characters, is that letter.
struct Pair {
    char32_t first;
    char32_t second;
    char letter;
};

constexpr Pair kMisreadPairs[] = {
    {0x00C2, 0x00B4, '\''},
    {0x00C3, 0x017D, 'I'}, {0x00C3, 0x00AE, 'A'}, {0x00C3, 0x00A1, 'a'}, {0x00C3, 0x00A2, 'a'},
    {0x00C3, 0x201A, 'A'}, {0x00C3, 0x201C, 'O'}, {0x00C3, 0x00B6, 'O'}, {0x00C3, 0x00B3, 'O'},
    {0x00C3, 0x00A9, 'E'}, {0x00C3, 0x0081, 'A'}, {0x00C3, 0x2013, 'O'}, {0x00C3, 0x2030, 'E'},
    {0x00C3, 0x0153, 'U'},
    {0x00C4, 0x201A, 'A'}, {0x00C4, 0x0192, 'a'},
    {0x00C5, 0x0178, 's'}, {0x00C5, 0x017E, 'S'}, {0x00C5, 0x00A2, 'T'}, {0x00C5, 0x00A3, 't'},
    {0x00C5, 0x2018, 'O'}, {0x00C5, 0x0090, 'O'},
    {0x00C8, 0x02DC, 'S'}, {0x00C8, 0x0161, 'T'},
    {0x0102, 0x02D8, 'A'}, {0x0102, 0x017D, 'I'}, {0x0102, 0x201A, 'A'},
    {0x0139, 0x017E, 'S'}, {0x0139, 0x017A, 'S'}, {0x0139, 0x02D8, 'T'}, {0x0139, 0x0141, 'T'},
    {0x0139, 0x0090, 'A'},
};

bool misreadPair(char32_t first, char32_t second, char& letter)
{
    for (const auto& p : kMisreadPairs) {
        if (p.first == first && p.second == second) {
            letter = p.letter;
            return true;
        }
    }
    return false;
}

} // namespace

std::string SafeIdentifier(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isAsciiAlnum(c)) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(text, i, cp);
        out.push_back('_');
        i += len == 0 ? 1 : len;
    }
    return out;
}

std::string BackslashToCaret(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '^');
    return out;
}

std::string CaretToBackslash(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '^', '\\');
    return out;
}

std::string FoldDiacritics(std::string_view text)
{
    // Plain printable ASCII without a backslash is its own folding: no letter of the table, no
    // first character of a misread pair and no escape is among those characters. Most names
    // and codes are such, and the declarations fold every one of them.
    if (std::all_of(text.begin(), text.end(), [](char ch) {
            const auto c = static_cast<unsigned char>(ch);
            return c >= 32 && c <= 126 && c != '\\';
        }))
        return std::string(text);
    const std::u32string cps = decodeUtf8Lenient(text);
    const auto& table = foldTable();
    std::string out;
    out.reserve(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\\' && i + 3 < cps.size() && cps[i + 1] == U'0' && cps[i + 2] == U'4' && cps[i + 3] == U'7') {
            out.push_back('\'');
            i += 3;
            continue;
        }
        char letter = 0;
        if (i + 1 < cps.size() && misreadPair(c, cps[i + 1], letter)) {
            out.push_back(letter);
            ++i;
            continue;
        }
        if (const auto it = table.find(c); it != table.end()) {
            out.push_back(it->second);
        } else if (c < 32 || c > 126) {
            out.push_back('?');
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// ---- SQL --------------------------------------------------------------------------------

std::string SqlQuote(std::string_view text)
{
    return ReplaceText(text, "'", "''");
}

// ---- Numbers and dates --------------------------------------------------------------------

std::int32_t StrToIntOrZero(std::string_view text)
{
    if (text.empty()) return 0;
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    const bool allDigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits) throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    // from_chars takes a "-" but not a "+".
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size())
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

double TextToFloat(std::string_view text, bool pointAllowed)
{
    std::string work = "0";
    bool pointTaken = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            work.push_back(c);
        } else if (c == '.' && pointAllowed && !pointTaken) {
            work.push_back(c);
            pointTaken = true;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(work.data(), work.data() + work.size(), value);
    if (ec != std::errc() || end != work.data() + work.size() || !std::isfinite(value)) return 0;
    return value;
}

namespace {

// Nearest integer, ties to the even one, whatever the floating-point environment says.
double roundTiesToEven(double y)
{
    const double lower = std::floor(y);
    const double diff = y - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace

double RoundHalfUp(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    char printed[64];
    const int len = std::snprintf(printed, sizeof printed, "%.15g", value);
    if (len > 0 && printed[len - 1] == '5') value += 1e-10;
    // Scaling by the power of ten (exact up to 10^22) rather than dividing by its inverse
    // keeps 1.3 from coming back as 1.3000000000000003.
    if (decimals >= 0) {
        const double scale = std::pow(10.0, decimals);
        return roundTiesToEven(value * scale) / scale;
    }
    const double scale = std::pow(10.0, -decimals);
    return roundTiesToEven(value / scale) * scale;
}

double RoundDecimalText(double value, int decimals)
{
    if (decimals < 0 || decimals > 30) throw std::invalid_argument("RoundDecimalText: decimals must be 0 to 30");
    if (!std::isfinite(value)) return value;
    // From 2^53 on every double is a whole number: its text ends in zeros, so the rounding
    // leaves it as it is. This also bounds the length of the printed text.
    if (std::fabs(value) >= 9007199254740992.0) return value;

    char buffer[64];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals + 1);
    if (printed.ec != std::errc()) return value;
    std::string text(buffer, printed.ptr);

    const char last = text.back();
    text.pop_back();
    bool carry = last >= '5';
    for (std::size_t i = text.size(); carry && i-- > 0;) {
        char& c = text[i];
        if (c < '0' || c > '9') continue; // "." and "-"
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            carry = false;
        }
    }
    if (carry) text.insert(text.front() == '-' ? 1 : 0, 1, '1');
    if (text.back() == '.') text.pop_back();

    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

bool IsTrueText(std::string_view text)
{
    return text == "t";
}

bool IsValidDate(int day, int month, int year)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok();
}

int DateToYmd(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

int DateToYmd(const std::chrono::year_month_day& date)
{
    return DateToYmd(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())));
}

bool CheckFiscalCode(std::string_view text)
{
    std::string code(text);
    std::replace(code.begin(), code.end(), '_', ' ');
    const auto first = code.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    code = code.substr(first, code.find_last_not_of(' ') - first + 1);

    if (code.size() < 2) return false;
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    auto digit = [&code](std::size_t i) { return code[i] - '0'; };

    if (code.size() <= 10) {
        // Company code (CUI): padded to ten digits, the tenth is the check digit.
        code.insert(0, 10 - code.size(), '0');
        static constexpr int key[9] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
        int sum = 0;
        for (std::size_t i = 0; i < 9; ++i) sum += digit(i) * key[i];
        int check = sum * 10 % 11;
        if (check == 10) check = 0;
        return check == digit(9);
    }
    if (code.size() == 13) {
        // Personal numeric code (CNP).
        static constexpr int weights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
        int sum = 0;
        for (std::size_t i = 0; i < 12; ++i) sum += digit(i) * weights[i];
        const int r = sum % 11;
        return digit(12) == r || (r == 10 && digit(12) == 1);
    }
    return false;
}

std::string NormalizeIban(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (blank(c)) continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        out += c;
    }
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool iban = out.size() >= 15 && out.size() <= 34 && letter(out[0]) && letter(out[1]) && digit(out[2]) &&
                      digit(out[3]) && std::all_of(out.begin(), out.end(), [&](char c) { return letter(c) || digit(c); });
    if (iban) return out;
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

bool CheckIban(std::string_view text)
{
    std::string iban;
    for (char c : text) {
        if (c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        const bool digit = c >= '0' && c <= '9', letter = c >= 'A' && c <= 'Z';
        if (!digit && !letter) return false;
        iban += c;
    }
    if (iban.size() < 15 || iban.size() > 34) return false;
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isLetter(iban[0]) || !isLetter(iban[1]) || !isDigit(iban[2]) || !isDigit(iban[3])) return false;
    if (iban.compare(0, 2, "RO") == 0) {
        if (iban.size() != 24) return false;
        if (!std::all_of(iban.begin() + 4, iban.begin() + 8, isLetter)) return false;
    }
    // The country and check digits go to the end; every letter becomes two digits (A = 10);
    // the number so formed leaves 1 when divided by 97.
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    int rest = 0;
    for (char c : moved) {
        if (isDigit(c)) rest = (rest * 10 + (c - '0')) % 97;
        else rest = (rest * 100 + (c - 'A' + 10)) % 97;
    }
    return rest == 1;
}

// ---- Files and sockets ---------------------------------------------------------------------

namespace {

constexpr const char* kTempFallback = "kk.tmp";

bool systemTempFolder(std::string& folder)
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::temp_directory_path(ec);
    if (ec || path.empty()) return false;
    const auto u8 = path.u8string();
    folder.assign(u8.begin(), u8.end());
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.back() != sep && folder.back() != '/') folder.push_back(sep);
    return true;
}

} // namespace

std::string TempPath()
{
    std::string folder;
    if (!systemTempFolder(folder)) {
        dialogs().error("System error");
        return kTempFallback;
    }
    return folder;
}

std::string TempFileName()
{
    std::string folder;
    if (systemTempFolder(folder)) {
        std::string pattern = folder + "tarXXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            return pattern;
        }
    }
    dialogs().error("System error");
    return kTempFallback;
}

namespace {

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL; // a closed peer gives EPIPE, not a signal that ends the program
#else
constexpr int kSendFlags = 0;
#endif

[[noreturn]] void throwSocketError(const char* what, int error)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

} // namespace

std::size_t SocketReceiveAll(int socket, void* buffer, std::size_t n)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t count = 0;
    while (count < n) {
        const ssize_t got = ::recv(socket, bytes + count, n - count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throwSocketError("Socket receive failed", errno);
        }
        if (got == 0)
            throw std::runtime_error("Socket receive failed: the connection closed after " + std::to_string(count) +
                                     " of " + std::to_string(n) + " bytes");
        count += static_cast<std::size_t>(got);
    }
    return n;
}

std::size_t SocketSendAll(int socket, const void* buffer, std::size_t n)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t count = 0;
    while (count < n) {
        const ssize_t sent = ::send(socket, bytes + count, n - count, kSendFlags);
        if (sent < 0) {
            if (errno == EINTR) continue;
            throwSocketError("Socket send failed", errno);
        }
        if (sent == 0) throw std::runtime_error("Socket send failed: no byte could be sent");
        count += static_cast<std::size_t>(sent);
    }
    return n;
}

std::string ParentLeaveAct(int luna, int anul)
{
    if (anul > 2021 || (anul == 2021 && luna >= 10)) return "OUG 110/2021";
    if (anul > 2020 || (anul == 2020 && luna >= 10)) return "OUG 147/2020";
    return "L19/2020";
}

} // namespace rr
