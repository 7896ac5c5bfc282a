#include "JetWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace rr::test {

namespace {

constexpr std::size_t kPage = 4096;

// Page 0 the header, page 1 the usage maps of every table, then each table's definition page
// followed by its data pages; MSysObjects is always the table whose definition is page 2.
constexpr std::uint32_t kMapPage = 1;

using Bytes = std::string;

void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}
void Append16(Bytes& b, std::uint32_t v)
{
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}

// UTF-8 to UTF-16LE (the characters of the Basic Multilingual Plane, which is all JET 4 text uses).
Bytes Utf16(const std::string& s)
{
    Bytes out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        int more = 0;
        if (c >= 0xf0) cp = c & 0x07, more = 3;
        else if (c >= 0xe0) cp = c & 0x0f, more = 2;
        else if (c >= 0xc0) cp = c & 0x1f, more = 1;
        ++i;
        for (; more > 0 && i < s.size(); --more, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
        if (cp > 0xffff) cp = '?';
        Append16(out, cp);
    }
    return out;
}

// UTF-16LE text in the compressed form.
Bytes Compressed(const Bytes& utf16)
{
    if (utf16.empty()) return utf16;
    Bytes out("\xff\xfe", 2);
    bool single = true;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const bool fits = utf16[i + 1] == '\0' && utf16[i] != '\0';
        if (fits != single) {
            out += '\0';
            single = fits;
        }
        out += utf16[i];
        if (!single) out += utf16[i + 1];
    }
    return out;
}

// The stream cipher that hides part of the header page: its key stream over `n` bytes.
void Rc4(const unsigned char* key, std::size_t keyLen, unsigned char* data, std::size_t n)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLen]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xff];
    }
}

Bytes HeaderPage()
{
    Bytes p(kPage, '\0');
    p[1] = 0x01;
    std::memcpy(&p[4], "Standard Jet DB", 15);
    p[0x14] = 0x01;   // JET 4
    // The area from 0x18 (128 bytes) is kept encoded; in clear: the code page at 0x3c, the
    // database key at 0x3e (0: pages not encoded) and the sort language at 0x6e.
    Put16(p, 0x3c, 1252);
    Put32(p, 0x3e, 0);
    Put16(p, 0x6e, 0x0409);
    const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
    Rc4(key, 4, reinterpret_cast<unsigned char*>(&p[0x18]), 128);
    return p;
}

// A page of rows (data rows, or the usage maps): type, owner's definition page, the row
// count at 12 and the rows' offsets from 14, the rows themselves from the page's end down.
class RowPage {
public:
    explicit RowPage(std::uint32_t owner) : page_(kPage, '\0')
    {
        page_[0] = 0x01;
        page_[1] = 0x01;
        Put32(page_, 4, owner);
    }
    bool fits(std::size_t len) const { return rows_ < 255 && 14 + 2 * (rows_ + 1) + len <= low_; }
    void add(const Bytes& row)
    {
        low_ -= row.size();
        std::memcpy(&page_[low_], row.data(), row.size());
        Put16(page_, 14 + 2 * rows_, std::uint32_t(low_));
        ++rows_;
        Put16(page_, 12, std::uint32_t(rows_));
        Put16(page_, 2, std::uint32_t(low_ - (14 + 2 * rows_)));
    }
    std::size_t rows() const { return rows_; }
    const Bytes& bytes() const { return page_; }

private:
    Bytes page_;
    std::size_t rows_ = 0, low_ = kPage;
};

struct Layout {
    std::uint8_t type = 0;
    bool fixed = false;
    int size = 0;          // bytes: the fixed size, or a text's length
    int fixedOffset = 0;   // within the fixed part
    int varIndex = 0;
};

Layout LayoutOf(const JetColumn& c)
{
    using T = JetColumn::Type;
    switch (c.type) {
    case T::Integer: return {0x03, true, 2};
    case T::Long: return {0x04, true, 4};
    case T::Double: return {0x07, true, 8};
    case T::Date: return {0x08, true, 8};
    case T::Ole: return {0x0b, false, 0};
    case T::Text: break;
    }
    return {0x0a, false, c.chars * 2};
}

// Days from 1899-12-30, the zero of Access dates.
double AccessDate(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) throw std::runtime_error("not a date: " + text);
    auto days = [](int yy, int mm, int dd) {   // days since 1970-01-01 (civil calendar)
        yy -= mm <= 2;
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    return double(days(y, m, d) - days(1899, 12, 30));
}

Bytes FixedValue(const JetColumn& c, const std::string& text)
{
    using T = JetColumn::Type;
    Bytes b;
    switch (c.type) {
    case T::Integer: Append16(b, std::uint32_t(std::stol(text)) & 0xffff); break;
    case T::Long: {
        b.assign(4, '\0');
        Put32(b, 0, std::uint32_t(std::stoll(text)));
        break;
    }
    case T::Double:
    case T::Date: {
        const double v = c.type == T::Date ? AccessDate(text) : std::stod(text);
        b.assign(8, '\0');
        std::memcpy(&b[0], &v, 8);   // little-endian machines only, as the tests run
        break;
    }
    case T::Text:
    case T::Ole: break;
    }
    return b;
}

struct TableLayout {
    std::vector<Layout> columns;
    int fixedBytes = 0, varCount = 0;
};

TableLayout Arrange(const JetTable& t)
{
    TableLayout l;
    for (const JetColumn& c : t.columns) {
        Layout x = LayoutOf(c);
        if (x.fixed) {
            x.fixedOffset = l.fixedBytes;
            l.fixedBytes += x.size;
        } else {
            x.varIndex = l.varCount++;
        }
        l.columns.push_back(x);
    }
    return l;
}

// One row as JET 4 keeps it: the column count, the fixed columns, the variable ones, the end of
// the data, the variable columns' offsets (last first), their count and the mask of non-nulls.
Bytes EncodeRow(const JetTable& t, const TableLayout& l, const std::vector<JetCell>& cells)
{
    const std::size_t n = t.columns.size();
    if (cells.size() != n) throw std::runtime_error("row of " + t.name + " with another number of cells");
    Bytes row;
    Append16(row, std::uint32_t(n));
    row.append(std::size_t(l.fixedBytes), '\0');
    std::vector<std::uint32_t> varStart;
    Bytes mask((n + 7) / 8, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        if (cells[i]) mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
        if (!l.columns[i].fixed) continue;
        if (!cells[i]) continue;
        const Bytes v = FixedValue(t.columns[i], *cells[i]);
        std::memcpy(&row[2 + std::size_t(l.columns[i].fixedOffset)], v.data(), v.size());
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (l.columns[i].fixed) continue;
        varStart.push_back(std::uint32_t(row.size()));
        if (cells[i]) {
            if (t.columns[i].type == JetColumn::Type::Ole) throw std::runtime_error("long values are not written");
            const Bytes v = t.columns[i].compressed ? Compressed(Utf16(*cells[i])) : Utf16(*cells[i]);
            if (int(v.size()) > l.columns[i].size) throw std::runtime_error("text too long for " + t.columns[i].name);
            row += v;
        }
    }
    Append16(row, std::uint32_t(row.size()));   // end of data
    for (std::size_t k = varStart.size(); k > 0; --k) Append16(row, varStart[k - 1]);
    Append16(row, std::uint32_t(varStart.size()));
    row += mask;
    return row;
}

Bytes DefinitionPage(const JetTable& t, const TableLayout& l, bool system, std::uint32_t usageMapRow,
                     std::uint32_t freeMapRow)
{
    Bytes p(kPage, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    Put32(p, 16, std::uint32_t(t.rows.size()));
    p[40] = system ? 0x53 : 0x4e;
    const std::uint32_t n = std::uint32_t(t.columns.size());
    Put16(p, 41, n);
    Put16(p, 43, std::uint32_t(l.varCount));
    Put16(p, 45, n);
    Put32(p, 47, 0);   // no indexes
    Put32(p, 51, 0);
    Put32(p, 55, (kMapPage << 8) | usageMapRow);
    Put32(p, 59, (kMapPage << 8) | freeMapRow);
    std::size_t at = 63;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Layout& c = l.columns[i];
        if (at + 25 > kPage) throw std::runtime_error("definition of " + t.name + " does not fit a page");
        p[at] = char(c.type);
        Put16(p, at + 5, i);
        Put16(p, at + 7, c.fixed ? 0 : std::uint32_t(c.varIndex));
        Put16(p, at + 9, i);
        p[at + 15] = char(0x02 | (c.fixed ? 0x01 : 0x00));   // may be null; fixed length
        Put16(p, at + 21, c.fixed ? std::uint32_t(c.fixedOffset) : 0);
        Put16(p, at + 23, std::uint32_t(c.size));
        at += 25;
    }
    for (const JetColumn& c : t.columns) {
        const Bytes name = Utf16(c.name);
        if (at + 2 + name.size() > kPage) throw std::runtime_error("definition of " + t.name + " does not fit a page");
        Put16(p, at, std::uint32_t(name.size()));
        std::memcpy(&p[at + 2], name.data(), name.size());
        at += 2 + name.size();
    }
    Put32(p, 8, std::uint32_t(at - 8));
    Put16(p, 2, std::uint32_t(kPage - at));
    return p;
}

// A usage map of the first kind: 0, the first page it covers, then one bit per page.
Bytes UsageMap(std::uint32_t first, std::uint32_t count)
{
    Bytes m(5 + (count + 7) / 8, '\0');
    Put32(m, 1, first);
    for (std::uint32_t i = 0; i < count; ++i) m[5 + i / 8] = char(m[5 + i / 8] | (1 << (i % 8)));
    return m;
}

} // namespace

void WriteJetDatabase(const std::string& path, const std::vector<JetTable>& userTables)
{
    using T = JetColumn::Type;
    // The catalogue: a row for itself and one per table, its Id the definition page.
    JetTable catalogue{"MSysObjects",
                       {{"Id", T::Long}, {"ParentId", T::Long}, {"Name", T::Text, 128}, {"Type", T::Integer},
                        {"Flags", T::Long}, {"LvProp", T::Ole}},
                       {}};
    std::vector<const JetTable*> tables{&catalogue};
    for (const JetTable& t : userTables) tables.push_back(&t);

    // Every table's pages, in order: the definition, then the data pages.
    std::vector<TableLayout> layouts;
    std::vector<std::vector<Bytes>> dataPages(tables.size());
    std::vector<std::uint32_t> definition(tables.size());
    auto fill = [&](std::size_t k, std::uint32_t defPage) {
        const JetTable& t = *tables[k];
        dataPages[k].clear();
        RowPage page(defPage);
        for (const auto& cells : t.rows) {
            const Bytes row = EncodeRow(t, layouts[k], cells);
            if (!page.fits(row.size())) {
                if (page.rows() == 0) throw std::runtime_error("row of " + t.name + " longer than a page");
                dataPages[k].push_back(page.bytes());
                page = RowPage(defPage);
            }
            page.add(row);
        }
        if (page.rows() > 0) dataPages[k].push_back(page.bytes());
    };
    for (const JetTable* t : tables) layouts.push_back(Arrange(*t));
    // The user tables first, to know where each definition lands; the catalogue's own pages
    // (one data page for a few tables) come right after page 2.
    std::uint32_t next = 3;
    catalogue.rows.push_back({std::string("2"), std::string("251658241"), std::string("MSysObjects"),
                              std::string("1"), std::string("-2147483646"), std::nullopt});
    for (std::size_t k = 1; k < tables.size(); ++k)
        catalogue.rows.push_back({std::string("0"), std::string("251658241"), tables[k]->name, std::string("1"),
                                  std::string("0"), std::nullopt});
    fill(0, 2);
    next += std::uint32_t(dataPages[0].size());
    definition[0] = 2;
    for (std::size_t k = 1; k < tables.size(); ++k) {
        definition[k] = next;
        catalogue.rows[k][0] = std::to_string(next);
        fill(k, next);
        next += 1 + std::uint32_t(dataPages[k].size());
    }
    fill(0, 2);   // again, now with the definition pages named

    // The usage maps: for each table the pages of its rows, and an empty map of free space.
    RowPage maps(0);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const std::uint32_t first = definition[k] + 1;
        const Bytes used = UsageMap(first, std::uint32_t(dataPages[k].size()));
        const Bytes none = UsageMap(0, 0);
        if (!maps.fits(used.size() + none.size() + 4)) throw std::runtime_error("usage maps do not fit their page");
        maps.add(used);
        maps.add(none);
    }

    Bytes file = HeaderPage();
    file += maps.bytes();
    for (std::size_t k = 0; k < tables.size(); ++k) {
        file += DefinitionPage(*tables[k], layouts[k], k == 0, std::uint32_t(2 * k), std::uint32_t(2 * k + 1));
        for (const Bytes& p : dataPages[k]) file += p;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

std::string Quoted(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ToolOutput Run(const std::string& command)
{
    ToolOutput out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.text.append(buf, n);
    const int status = ::pclose(p);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

} // namespace

ToolOutput MdbTables(const std::string& path)
{
    return Run("mdb-tables -1 " + Quoted(path));
}

ToolOutput MdbExport(const std::string& path, const std::string& table)
{
    return Run("mdb-export -D %Y-%m-%d -T %Y-%m-%d " + Quoted(path) + " " + Quoted(table));
}

} // namespace rr::test
