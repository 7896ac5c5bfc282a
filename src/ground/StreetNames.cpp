#include "ground/StreetNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rr {

namespace {

// The text's first word in plain lower-case ASCII: the Romanian letters with diacritics
// folded, ended by a blank, a point or a digit; "-" stays inside it ("b-dul").
std::string FirstWordFolded(std::string_view s)
{
    static const std::array<std::pair<std::string_view, char>, 18> folds = {{
        {"\xC8\x99", 's'}, {"\xC8\x98", 's'}, {"\xC5\x9F", 's'}, {"\xC5\x9E", 's'},   // ș Ș ş Ş
        {"\xC8\x9B", 't'}, {"\xC8\x9A", 't'}, {"\xC5\xA3", 't'}, {"\xC5\xA2", 't'},   // ț Ț ţ Ţ
        {"\xC4\x83", 'a'}, {"\xC4\x82", 'a'}, {"\xC3\xA2", 'a'}, {"\xC3\x82", 'a'},   // ă Ă â Â
        {"\xC3\xAE", 'i'}, {"\xC3\x8E", 'i'},                                       // î Î
        {"\xC3\xA9", 'e'}, {"\xC3\x89", 'e'}, {"\xC3\xB6", 'o'}, {"\xC3\xBC", 'u'}, // é É ö ü
    }};
    std::string out;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isalpha(c) || c == '-') {
            out += char(std::tolower(c));
            ++i;
            continue;
        }
        bool folded = false;
        for (const auto& [bytes, plain] : folds)
            if (s.substr(i, bytes.size()) == bytes) {
                out += plain;
                i += bytes.size();
                folded = true;
                break;
            }
        if (!folded) break;
    }
    return out;
}

// Where the program's "Str." sits in the prefix (any case), npos when it holds none.
size_t StrWordAt(std::string_view prefix)
{
    for (size_t i = 0; i + 3 <= prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(prefix[i])) == 's' &&
            std::tolower(static_cast<unsigned char>(prefix[i + 1])) == 't' &&
            std::tolower(static_cast<unsigned char>(prefix[i + 2])) == 'r' &&
            (i == 0 || !std::isalpha(static_cast<unsigned char>(prefix[i - 1]))))
            return i;
    return std::string_view::npos;
}

} // namespace

bool StreetNamesItsKind(std::string_view street)
{
    static const std::array<std::string_view, 34> kinds = {
        "str", "strada", "bd", "bdul", "b-dul", "blvd", "bulevardul", "bulevard", "calea", "cal",
        "aleea", "al", "sos", "soseaua", "sosea", "piata", "p-ta", "pta", "piateta", "splaiul",
        "spl", "intrarea", "intr", "int", "drumul", "fundatura", "fnd", "prelungirea", "prel", "pasajul",
        "stradela", "str-la", "ulita", "cartierul"};
    const std::string word = FirstWordFolded(street);
    if (word.empty()) return false;
    // The word must be whole: what follows it is a blank, a point, the end or a digit.
    return std::find(kinds.begin(), kinds.end(), word) != kinds.end();
}

std::string StreetWithPrefix(std::string_view prefix, std::string_view street)
{
    size_t b = 0, e = street.size();
    while (b < e && (street[b] == ' ' || street[b] == '\t')) ++b;
    while (e > b && (street[e - 1] == ' ' || street[e - 1] == '\t')) --e;
    const std::string_view typed = street.substr(b, e - b);
    if (typed.empty()) return {};
    std::string head(prefix);
    if (StreetNamesItsKind(typed)) {
        const size_t at = StrWordAt(head);
        if (at != std::string::npos) {
            size_t end = at + 3;
            if (end < head.size() && head[end] == '.') ++end;
            while (end < head.size() && head[end] == ' ') ++end;
            head.erase(at, end - at);
        }
    }
    return head + std::string(typed);
}

} // namespace rr
