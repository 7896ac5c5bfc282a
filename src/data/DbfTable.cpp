#include "data/DbfTable.h"
#include "data/Utf8.h"

#include "ground/Decimal.h"
#include "ground/Define.h"

#include <libpq-fe.h>
#include <shapefil.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#ifdef _WIN32
#include <process.h>
#define rr_getpid _getpid
#else
#include <unistd.h>
#define rr_getpid getpid
#endif

namespace rr::data {

namespace fs = std::filesystem;

namespace {

// Type numbers of the server that the fields take, so they read as the server's columns do.
constexpr Oid kTextOid = 25, kIntegerOid = 23, kLargeIntOid = 20, kNumericOid = 1700, kBooleanOid = 16,
              kDateOid = 1082;

// ---------------------------------------------------------------- character sets

// Windows-1250, bytes 0x80..0xFF (0 where the code page has no character).
constexpr char32_t kCp1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// IBM852 (the DOS code page of Central Europe), bytes 0x80..0xFF.
constexpr char32_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE,
    0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6,
    0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D,
    0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C,
    0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// One character of a UTF-8 text from position i (moved past it); a byte that does not begin a
// well-formed character gives "?".
char32_t nextUtf8(const std::string& s, size_t& i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    const int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (extra == 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return U'?';
    }
    char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return U'?';
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += 1 + size_t(extra);
    return c;
}

// The upper half of a single-byte code page.
using CodePage = const char32_t (&)[128];

std::string singleByteToUtf8(const std::string& bytes, CodePage page)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80) out += char(b);
        else AppendUtf8(out, page[b - 0x80] ? page[b - 0x80] : U'?');
    }
    return out;
}

// The code page's byte of a character, 0 when the code page lacks it.
unsigned char singleByte(char32_t c, CodePage page)
{
    if (c < 0x80) return static_cast<unsigned char>(c);
    for (int i = 0; i < 128; ++i)
        if (page[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

std::string utf8ToSingleByte(const std::string& text, CodePage page)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        char32_t c = nextUtf8(text, i);
        // The comma-below letters become their cedilla forms, which the code page has.
        switch (c) {
        case 0x0218: c = 0x015E; break;   // Ș
        case 0x0219: c = 0x015F; break;   // ș
        case 0x021A: c = 0x0162; break;   // Ț
        case 0x021B: c = 0x0163; break;   // ț
        default: break;
        }
        if (unsigned char b = singleByte(c, page)) {
            out += char(b);
            continue;
        }
        // Anything else the code page lacks: its plain ASCII form.
        out += rr::FoldDiacritics(text.substr(start, i - start));
    }
    return out;
}

// The first bytes of a UTF-8 text that fit in `width` bytes, not cutting a character.
std::string cutUtf8(const std::string& s, size_t width)
{
    if (s.size() <= width) return s;
    size_t n = width;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool trueText(const std::string& s)
{
    const std::string u = upper(s);
    return u == "T" || u == "TRUE" || u == "Y" || u == "YES" || u == "1";
}

struct DbfCloser {
    void operator()(DBFInfo* h) const
    {
        if (h) DBFClose(h);
    }
};
using DbfPtr = std::unique_ptr<DBFInfo, DbfCloser>;

struct ResultDeleter {
    void operator()(PGresult* r) const
    {
        if (r) PQclear(r);
    }
};

FieldType fieldTypeOf(const DbfField& f, Oid& oid)
{
    switch (f.type) {
    case 'L': oid = kBooleanOid; break;
    case 'D': oid = kDateOid; break;
    case 'N':
    case 'F': oid = f.decimals > 0 ? kNumericOid : f.width <= 9 ? kIntegerOid : f.width <= 18 ? kLargeIntOid : kNumericOid; break;
    default: oid = kTextOid; break;
    }
    return fieldTypeOfOid(oid);
}

// The characters a value takes in its column, or a DbError when it cannot be written there.
std::string formatNumber(const DbfField& f, const std::string& text)
{
    std::string digits;
    if (auto d = rr::Decimal::parse(text)) {
        digits = d->toString(f.decimals);
    } else {
        // Whole numbers beyond the exact type's range are written as they are.
        const bool whole = f.decimals == 0 && !text.empty() &&
                           std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                       [](unsigned char c) { return std::isdigit(c); }) &&
                           text != "-";
        if (!whole) throw DbError(f.name + ": '" + text + "' is not a number");
        digits = text;
    }
    if (int(digits.size()) > f.width)
        throw DbError(f.name + ": " + digits + " does not fit in " + std::to_string(f.width) + " characters");
    return std::string(size_t(f.width) - digits.size(), ' ') + digits;
}

std::string dbfDate(const DbfField& f, const std::string& text)
{
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return text;
    auto d = parseDate(text);
    if (!d) throw DbError(f.name + ": '" + text + "' is not a date");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day);
    return buf;
}

// The file of a table path as it is on disk: the name given, or the same name in other
// letter case (tables written on Windows come as MIN.DBF); empty when there is none.
std::string existingFile(const std::string& path)
{
    if (fs::exists(path)) return path;
    const fs::path p(path);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string wanted = upper(p.filename().string());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && upper(entry.path().filename().string()) == wanted)
            return (p.has_parent_path() ? entry.path() : entry.path().filename()).string();
    return {};
}

void removeCompanion(const fs::path& dbf, const char* ext)
{
    std::error_code ec;
    for (const std::string& e : {std::string(ext), upper(ext)}) {
        fs::path p = dbf;
        p.replace_extension(e);
        fs::remove(p, ec);
    }
}

} // namespace

// ---------------------------------------------------------------- DbfTable

DbfTable::DbfTable(std::string name, std::string tableName_, std::string databaseName_)
    : Dataset(nullptr, std::move(name), DatasetKind::Memory),
      tableName(std::move(tableName_)),
      databaseName(std::move(databaseName_))
{
    addObserver(this);
}

DbfTable::~DbfTable() { removeObserver(this); }

std::string DbfTable::path() const
{
    if (databaseName.empty()) return tableName;
    return (fs::path(databaseName) / tableName).string();
}

std::string DbfTable::ensureFile() const
{
    const std::string target = path();
    std::string file = existingFile(target);
    if (!file.empty()) return file;
    if (templatePath.empty() || !fs::exists(templatePath))
        throw DbError("Cannot open the dBASE table " + target + ": the file does not exist");
    std::error_code ec;
    if (!databaseName.empty()) fs::create_directories(databaseName, ec);
    fs::copy_file(templatePath, target, fs::copy_options::overwrite_existing, ec);
    if (ec) throw DbError("Cannot copy " + templatePath + " to " + target + ": " + ec.message());
    fs::path cpg(templatePath);
    cpg.replace_extension(".cpg");
    if (fs::exists(cpg)) {
        fs::path to(target);
        to.replace_extension(".cpg");
        fs::copy_file(cpg, to, fs::copy_options::overwrite_existing, ec);
    }
    return target;
}

namespace {

// The file's columns (refusing a kind this program does not read), its code page, and one
// value as text (null for an empty one): shared by the reading of the rows and columnTexts.
std::vector<DbfField> fileFields(DBFHandle h, const std::string& file)
{
    std::vector<DbfField> fields;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DbfField f;
        DBFGetFieldInfo(h, i, name, &f.width, &f.decimals);
        f.name = name;
        f.type = char(std::toupper(static_cast<unsigned char>(DBFGetNativeFieldType(h, i))));
        if (std::strchr("CNFLD", f.type) == nullptr)
            throw DbError(file + ": the column " + f.name + " is of a kind this program does not read (" +
                          std::string(1, f.type) + ")");
        fields.push_back(std::move(f));
    }
    return fields;
}

// The header's own figures held against the file's size, before shapelib reads anything: the
// library trusts the record count, so a file cut short or a count written wrong would be read
// in part, or for hours.
void checkHeader(const std::string& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(fs::path(file), std::ios::binary);
    if (ec || !in) throw DbError("Cannot open the dBASE table " + file);
    unsigned char b[32] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    const std::string damaged = "Fisierul " + file + " este deteriorat: ";
    const std::string nothing = " Nu s-a citit nimic din el.";
    if (in.gcount() < std::streamsize(sizeof b))
        throw DbfDamaged(damaged + "are doar " + std::to_string(size) +
                         " octeti, mai putin decat antetul unui fisier dBASE (32 de octeti)." + nothing);
    const std::uint64_t count = std::uint64_t(b[4]) | std::uint64_t(b[5]) << 8 | std::uint64_t(b[6]) << 16 |
                                std::uint64_t(b[7]) << 24;
    const std::uint64_t headerLength = std::uint64_t(b[8]) | std::uint64_t(b[9]) << 8;
    const std::uint64_t recordLength = std::uint64_t(b[10]) | std::uint64_t(b[11]) << 8;
    if (recordLength == 0) throw DbfDamaged(damaged + "antetul da inregistrarilor lungimea 0." + nothing);
    if (headerLength < sizeof b || headerLength > size)
        throw DbfDamaged(damaged + "antetul isi da lungimea de " + std::to_string(headerLength) +
                         " octeti, iar fisierul are " + std::to_string(size) + " octeti." + nothing);
    const std::uint64_t needed = headerLength + count * recordLength;
    if (needed > size)
        throw DbfDamaged(damaged + "antetul anunta " + std::to_string(count) + " inregistrari de " +
                         std::to_string(recordLength) + " octeti (" + std::to_string(needed) +
                         " octeti cu antetul), dar fisierul are doar " + std::to_string(size) +
                         " octeti: este taiat sau antetul este gresit." + nothing);
    // The field descriptors (32 bytes each, up to the terminator) must fit the record: the
    // deletion mark and every field's width (two bytes but for numbers, as shapelib reads it).
    std::string descriptors(std::size_t(headerLength) - sizeof b, '\0');
    in.read(descriptors.data(), std::streamsize(descriptors.size()));
    std::uint64_t width = 1;
    for (std::size_t at = 0; at + 32 <= std::size_t(in.gcount()) && descriptors[at] != '\x0D'; at += 32) {
        const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(descriptors[at + i])); };
        const bool number = byte(11) == 'N' || byte(11) == 'F';
        width += number ? byte(16) : byte(16) + byte(17) * 256;
    }
    if (width > recordLength)
        throw DbfDamaged(damaged + "campurile lui ocupa " + std::to_string(width) +
                         " octeti, mai mult decat lungimea inregistrarii din antet (" + std::to_string(recordLength) +
                         " octeti)." + nothing);
}

// The file opened for reading once its header agrees with its size and with itself; its
// columns in `fields`.
DbfPtr openChecked(const std::string& file, std::vector<DbfField>& fields)
{
    checkHeader(file);
    DbfPtr h(DBFOpen(file.c_str(), "rb"));
    if (!h) throw DbError("Cannot open the dBASE table " + file);
    fields = fileFields(h.get(), file);
    return h;
}

DbfTable::Encoding fileEncoding(DBFHandle h)
{
    const std::string codePage = upper(DBFGetCodePage(h) ? DBFGetCodePage(h) : "");
    // IBM852: the language driver of the DOS code page, or a .cpg naming it.
    const bool dos852 = codePage == "LDID/100" || codePage == "852" || codePage == "IBM852" || codePage == "CP852" ||
                        codePage == "IBM-852" || codePage == "CP-852" || codePage == "OEM852";
    return codePage.find("UTF-8") != std::string::npos || codePage.find("UTF8") != std::string::npos || codePage == "65001"
               ? DbfTable::Encoding::Utf8
           : dos852 ? DbfTable::Encoding::Cp852
                    : DbfTable::Encoding::Cp1250;
}

std::optional<std::string> fileValue(DBFHandle h, int record, int column, char type, DbfTable::Encoding encoding)
{
    const char* raw = DBFReadStringAttribute(h, record, column);
    std::string text = raw ? raw : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (DBFIsAttributeNULL(h, record, column) || text.empty()) return std::nullopt;
    switch (type) {
    case 'L':
        if (text == "?") return std::nullopt;
        return std::string(trueText(text) ? "t" : "f");
    case 'D':
        if (text.size() == 8 && text != "00000000")
            return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
        return std::nullopt;
    case 'N':
    case 'F': return text;
    default:
        return encoding == DbfTable::Encoding::Utf8    ? text
               : encoding == DbfTable::Encoding::Cp852 ? singleByteToUtf8(text, kCp852)
                                             : singleByteToUtf8(text, kCp1250);
    }
}

} // namespace

std::vector<std::string> DbfTable::columnTexts(const std::string& column) const
{
    const std::string file = ensureFile();
    std::vector<DbfField> fields;
    DbfPtr h = openChecked(file, fields);
    int c = 0;
    while (c < int(fields.size()) && upper(fields[c].name) != upper(column)) ++c;
    if (c == int(fields.size())) throw DbError(file + ": the file has no column " + column);
    const Encoding encoding = fileEncoding(h.get());
    std::vector<std::string> out;
    const int records = DBFGetRecordCount(h.get());
    out.reserve(records);
    for (int r = 0; r < records; ++r) {
        if (DBFIsRecordDeleted(h.get(), r)) continue;
        std::optional<std::string> v = fileValue(h.get(), r, c, fields[c].type, encoding);
        out.push_back(v ? std::move(*v) : std::string());
    }
    return out;
}

Result DbfTable::fetch()
{
    const std::string file = ensureFile();
    std::vector<DbfField> fields;
    DbfPtr h = openChecked(file, fields);
    const Encoding encoding = fileEncoding(h.get());

    std::vector<FieldDef> defs;
    for (const auto& f : fields) {
        FieldDef d;
        d.name = f.name;
        d.type = fieldTypeOf(f, d.typeOid);
        defs.push_back(std::move(d));
    }
    if (active()) {
        // Read again while open: the columns must be those the fields show.
        bool same = defs.size() == fieldDefs().size();
        for (size_t i = 0; same && i < defs.size(); ++i)
            same = defs[i].name == fieldDefs()[i].name && defs[i].type == fieldDefs()[i].type;
        if (!same) throw DbError(file + ": the columns of the file changed while the table was open");
    } else {
        defineFields(defs);
    }

    std::unique_ptr<PGresult, ResultDeleter> res(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK));
    std::vector<PGresAttDesc> atts(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        atts[i].name = const_cast<char*>(fields[i].name.c_str());
        atts[i].tableid = 0;
        atts[i].columnid = 0;
        atts[i].format = 0;
        atts[i].typid = defs[i].typeOid;
        atts[i].typlen = -1;
        atts[i].atttypmod = -1;
    }
    if (!res || !PQsetResultAttrs(res.get(), int(atts.size()), atts.empty() ? nullptr : atts.data()))
        throw DbError("Out of memory reading " + file);

    std::vector<std::vector<std::string>> stored;
    const int records = DBFGetRecordCount(h.get());
    int row = 0;
    for (int r = 0; r < records; ++r) {
        if (DBFIsRecordDeleted(h.get(), r)) continue;
        std::vector<std::string> values(fields.size());
        for (int c = 0; c < int(fields.size()); ++c) {
            const std::optional<std::string> v = fileValue(h.get(), r, c, fields[c].type, encoding);
            if (v) {
                values[c] = *v;
                PQsetvalue(res.get(), row, c, const_cast<char*>(v->c_str()), int(v->size()));
            } else {
                PQsetvalue(res.get(), row, c, nullptr, -1);
            }
        }
        stored.push_back(std::move(values));
        ++row;
    }

    structure_ = std::move(fields);
    encoding_ = encoding;
    file_ = file;
    stored_ = std::move(stored);
    lastCount_ = int(stored_.size());
    return Result(res.release());
}

std::vector<DbfField> DbfTable::fileStructure(const std::string& path)
{
    const std::string file = existingFile(path);
    if (file.empty()) throw DbError("Cannot open the dBASE table " + path + ": the file does not exist");
    std::vector<DbfField> fields;
    openChecked(file, fields);
    return fields;
}

void DbfTable::emptyTable()
{
    if (active()) checkBrowseMode();
    const std::string file = ensureFile();
    {
        DbfPtr h(DBFOpen(file.c_str(), "rb"));
        if (!h) throw DbError("Cannot open the dBASE table " + file);
    }
    file_ = file;
    writeFile({});
    if (active()) refresh();
}

void DbfTable::createTable(const std::string& path, const std::vector<DbfField>& fields)
{
    for (const auto& f : fields) {
        if (f.name.empty() || f.name.size() > XBASE_FLDNAME_LEN_WRITE)
            throw DbError("A dBASE column name has 1 to 10 characters: '" + f.name + "'");
        if (std::strchr("CNFLD", f.type) == nullptr || f.type == '\0')
            throw DbError("The dBASE column " + f.name + " is of an unknown kind");
        if ((f.type == 'C' || f.type == 'N' || f.type == 'F') && (f.width < 1 || f.width > 254))
            throw DbError("The dBASE column " + f.name + " has a width out of 1..254");
        if ((f.type == 'N' || f.type == 'F') && (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2)))
            throw DbError("The dBASE column " + f.name + " has more decimals than its width allows");
    }
    removeCompanion(path, ".cpg");
    DbfPtr h(DBFCreateEx(path.c_str(), "LDID/200"));
    if (!h) throw DbError("Cannot create the dBASE table " + path);
    for (const auto& f : fields) {
        const int width = f.type == 'L' ? 1 : f.type == 'D' ? 8 : f.width;
        const int decimals = f.type == 'N' || f.type == 'F' ? f.decimals : 0;
        if (DBFAddNativeFieldType(h.get(), f.name.c_str(), f.type, width, decimals) < 0)
            throw DbError("Cannot add the column " + f.name + " to " + path);
    }
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    DBFSetLastModifiedDate(h.get(), int(today.year()) - 1900, int(unsigned(today.month())), int(unsigned(today.day())));
}

// ---------------------------------------------------------------- keeping the file in step

void DbfTable::beginBatch() { batch_ = true; }

void DbfTable::endBatch()
{
    batch_ = false;
    if (active()) writeIfChanged();
}

void DbfTable::stateChanged(Dataset&)
{
    const DatasetState previous = lastState_;
    lastState_ = state();
    if (busy_ || state() != DatasetState::Browse) return;
    // A post, or an edit given up: the file takes the rows when they changed.
    if (!batch_ && (previous == DatasetState::Edit || previous == DatasetState::Insert)) writeIfChanged();
    lastView_ = filter() + (filtered() ? "\x01" : "\x02") + sortFields();
    lastCount_ = recordCount();
}

void DbfTable::datasetChanged(Dataset&)
{
    if (busy_ || state() != DatasetState::Browse) return;
    // A row gone under the same filter and order was deleted (or was a new row given up).
    const std::string view = filter() + (filtered() ? "\x01" : "\x02") + sortFields();
    if (!batch_ && view == lastView_ && recordCount() < lastCount_) writeIfChanged();
    lastView_ = view;
    lastCount_ = recordCount();
}

std::vector<std::vector<std::string>> DbfTable::allRows()
{
    // Every row, in the order they were read and added: without the filter and the order,
    // which are put back afterwards.
    const bool wasFiltered = filtered();
    const std::string order = sortFields();
    struct Restore {
        DbfTable& t;
        bool filtered;
        std::string order;
        ~Restore()
        {
            try {
                t.setSortFields(order);
                if (filtered) t.setFiltered(true);
            } catch (...) {
            }
        }
    } restore{*this, wasFiltered, order};
    if (wasFiltered) setFiltered(false);
    setSortFields({});
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(recordCount()));
    for (int r = 0; r < recordCount(); ++r) {
        rows[r].resize(size_t(fieldCount()));
        for (int c = 0; c < fieldCount(); ++c) rows[r][c] = rowText(r, c);
    }
    return rows;
}

void DbfTable::writeIfChanged()
{
    if (busy_) return;
    busy_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{busy_};
    auto rows = allRows();
    if (rows == stored_) return;
    try {
        writeFile(rows);
    } catch (...) {
        // Refused: the file keeps what it had, and the table shows it again.
        try {
            refresh();
        } catch (...) {
        }
        throw;
    }
}

void DbfTable::writeFile(const std::vector<std::vector<std::string>>& rows)
{
    // Every value is formatted first, so a value that cannot be written leaves the file as it was.
    const size_t nf = structure_.size();
    std::vector<std::vector<std::optional<std::string>>> cells(rows.size(), std::vector<std::optional<std::string>>(nf));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < nf && c < rows[r].size(); ++c) {
            const DbfField& f = structure_[c];
            const std::string& text = rows[r][c];
            if (text.empty()) continue;
            switch (f.type) {
            case 'N':
            case 'F': cells[r][c] = formatNumber(f, text); break;
            case 'L': cells[r][c] = trueText(text) ? "T" : "F"; break;
            case 'D': cells[r][c] = dbfDate(f, text); break;
            default:
                cells[r][c] = encoding_ == Encoding::Utf8
                                  ? cutUtf8(text, size_t(f.width))
                                  : utf8ToSingleByte(text, encoding_ == Encoding::Cp852 ? kCp852 : kCp1250)
                                        .substr(0, size_t(f.width));
                break;
            }
        }

    const fs::path target(file_);
    fs::path temp = target.parent_path() / ("." + target.stem().string() + "-" + std::to_string(rr_getpid()) + ".dbf");
    {
        DbfPtr source(DBFOpen(file_.c_str(), "rb"));
        if (!source) throw DbError("Cannot open the dBASE table " + file_);
        DbfPtr out(DBFCloneEmpty(source.get(), temp.string().c_str()));
        if (!out) throw DbError("Cannot write the dBASE table " + file_);
        source.reset();
        bool ok = true;
        for (size_t r = 0; r < cells.size() && ok; ++r)
            for (size_t c = 0; c < nf && ok; ++c) {
                const DbfField& f = structure_[c];
                const auto& v = cells[r][c];
                const int row = int(r), col = int(c);
                if (!v) {
                    // Blank: the empty value of every kind; a logical without a value is "?".
                    ok = DBFWriteAttributeDirectly(out.get(), row, col, const_cast<char*>(f.type == 'L' ? "?" : ""));
                } else if (f.type == 'C') {
                    ok = DBFWriteStringAttribute(out.get(), row, col, v->c_str());
                } else if (f.type == 'L') {
                    ok = DBFWriteLogicalAttribute(out.get(), row, col, (*v)[0]);
                } else {
                    ok = DBFWriteAttributeDirectly(out.get(), row, col, const_cast<char*>(v->c_str()));
                }
            }
        const auto today =
            std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        DBFSetLastModifiedDate(out.get(), int(today.year()) - 1900, int(unsigned(today.month())),
                               int(unsigned(today.day())));
        if (!ok) {
            out.reset();
            std::error_code ec;
            fs::remove(temp, ec);
            removeCompanion(temp, ".cpg");
            throw DbError("Cannot write the dBASE table " + file_);
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        removeCompanion(temp, ".cpg");
        throw DbError("Cannot write the dBASE table " + file_ + ": " + ec.message());
    }
    fs::path tempCpg = temp;
    tempCpg.replace_extension(".cpg");
    if (fs::exists(tempCpg)) {
        fs::path cpg = target;
        cpg.replace_extension(".cpg");
        fs::rename(tempCpg, cpg, ec);
    }
    stored_ = rows;
}

} // namespace rr::data
