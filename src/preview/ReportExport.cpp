#include "preview/ReportExport.h"
#include "preview/ClassicNumbers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include <locale.h>

namespace rr::preview {

using rr::data::Dataset;
using rr::data::FieldType;

namespace {

// ------------------------------------------------------------------ messages

std::string cannotWrite(const std::string& path, const std::string& reason)
{
    return "Nu s-a putut scrie fisierul " + path + ": " + reason;
}

// ------------------------------------------------------------------ texts

// Characters of a UTF-8 text (a byte that does not start a sequence does not count).
size_t characters(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void replaceAll(std::string& s, char from, const std::string& to)
{
    if (to.size() == 1 && to[0] == from) return;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, 1, to);
}

// A plain number as PostgreSQL writes numeric and integer values: sign, digits, at most one
// point, no exponent.
bool isPlainNumber(std::string_view s)
{
    size_t i = s.size() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') digits = true;
        else if (s[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

// A number the spreadsheets take: plain, or with an exponent (floating columns).
bool isNumber(std::string_view s)
{
    const size_t e = s.find_first_of("eE");
    if (e == std::string_view::npos) return isPlainNumber(s);
    std::string_view exp = s.substr(e + 1);
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.remove_prefix(1);
    return isPlainNumber(s.substr(0, e)) && !exp.empty() &&
           std::all_of(exp.begin(), exp.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The exact value's shortest text: trailing fractional zeros and a trailing point dropped,
// "-0" as "0", "+5" as "5". Other texts (exponents, NaN, money) are returned as they are.
std::string shortNumber(std::string s)
{
    if (!isPlainNumber(s)) return s;
    if (s[0] == '+') s.erase(0, 1);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    const bool negative = s[0] == '-';
    // leading zeros of the whole part ("007" stays a number, "0.5" keeps its zero)
    size_t first = negative ? 1 : 0;
    while (first + 1 < s.size() && s[first] == '0' && s[first + 1] != '.') s.erase(first, 1);
    if (s == "-0" || s == "-" || s.empty()) return "0";
    if (s.size() > 1 && s[0] == '.') s.insert(0, "0");
    if (negative && s.size() > 1 && s[1] == '.') s.insert(1, "0");
    return s;
}

// ------------------------------------------------------------------ date patterns

struct DatePart {
    enum Kind { Day, Month, Year, Literal } kind;
    int digits;            // Day, Month: 1 or 2 (at least); Year: 2 or 4
    std::string literal;
};

std::vector<DatePart> parseDatePattern(std::string_view pattern)
{
    std::vector<DatePart> parts;
    for (size_t i = 0; i < pattern.size();) {
        const char c = char(std::tolower(static_cast<unsigned char>(pattern[i])));
        size_t run = 1;
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == c &&
               (c == 'd' || c == 'm' || c == 'y'))
            ++run;
        if (c == 'd') parts.push_back({DatePart::Day, run >= 2 ? 2 : 1, {}});
        else if (c == 'm') parts.push_back({DatePart::Month, run >= 2 ? 2 : 1, {}});
        else if (c == 'y') parts.push_back({DatePart::Year, run <= 2 ? 2 : 4, {}});
        else if (!parts.empty() && parts.back().kind == DatePart::Literal) parts.back().literal += pattern[i];
        else parts.push_back({DatePart::Literal, 0, std::string(1, pattern[i])});
        i += run;
    }
    return parts;
}

std::string formatDate(const rr::data::Date& d, const std::vector<DatePart>& parts)
{
    std::string out;
    auto number = [&out](int v, int width) {
        std::string t = std::to_string(v);
        if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), '0');
        out += t;
    };
    for (const auto& p : parts) {
        switch (p.kind) {
        case DatePart::Day: number(d.day, p.digits); break;
        case DatePart::Month: number(d.month, p.digits); break;
        case DatePart::Year: number(p.digits == 2 ? d.year % 100 : d.year, p.digits); break;
        case DatePart::Literal: out += p.literal; break;
        }
    }
    return out;
}

// The pattern as a spreadsheet number format ("d/m/yyyy", "dd\.mm\.yyyy").
std::string excelDateFormat(const std::vector<DatePart>& parts)
{
    std::string out;
    for (const auto& p : parts) {
        switch (p.kind) {
        case DatePart::Day: out += p.digits == 2 ? "dd" : "d"; break;
        case DatePart::Month: out += p.digits == 2 ? "mm" : "m"; break;
        case DatePart::Year: out += p.digits == 2 ? "yy" : "yyyy"; break;
        case DatePart::Literal:
            for (char c : p.literal) {
                if (c != '/' && c != '-' && c != ' ') out += '\\';
                out += c;
            }
            break;
        }
    }
    return out;
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string timeText(int h, int m, int s) { return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s); }

// ------------------------------------------------------------------ the rows

// The columns resolved against the dataset's fields.
struct Resolved {
    int index;
    FieldType type;
    const ExportColumn* column;
};

std::vector<Resolved> resolve(Dataset& ds, const std::vector<ExportColumn>& columns)
{
    if (!ds.active()) ds.open();
    std::vector<Resolved> out;
    for (const auto& c : columns) {
        const int i = ds.fieldIndex(c.field);
        if (i < 0) throw ExportError("Coloana " + c.field + " nu exista in datele raportului.");
        out.push_back({i, ds.fieldDefs()[size_t(i)].type, &c});
    }
    return out;
}

// The text of a row's cell as the dataset holds it (nullopt for null). rowText gives "" for
// a null; an empty text is null for every kind but Text, where the two read the same.
std::optional<std::string> cellText(const Dataset& ds, int row, const Resolved& r)
{
    std::string t = ds.rowText(row, r.index);
    if (t.empty() && r.column->kind != ColumnKind::Text) return std::nullopt;
    return t;
}

struct ValueFormatter {
    const RegionalSettings& regional;
    std::vector<DatePart> date = parseDatePattern(regional.dateFormat);

    std::string text(const std::optional<std::string>& t, FieldType type, ColumnKind kind) const
    {
        switch (kind) {
        case ColumnKind::Decimal: {
            std::string s = t && !t->empty() ? shortNumber(*t) : std::string("0");
            replaceAll(s, '.', regional.decimalSeparator);
            return s;
        }
        case ColumnKind::Integer: return t.value_or("");
        case ColumnKind::Date: {
            if (!t || t->empty()) return {};
            if (type == FieldType::DateTime) return dateTime(*t);
            auto d = rr::data::parseDate(*t);
            return d ? formatDate(*d, date) : *t;
        }
        case ColumnKind::Text: break;
        }
        if (!t) return {};
        switch (type) {
        case FieldType::Boolean:
            if (t->empty()) return {};
            return (*t == "t" || *t == "true" || *t == "1") ? "True" : "False";
        case FieldType::DateTime: return t->empty() ? std::string() : dateTime(*t);
        case FieldType::Time: {
            // hh:mm:ss, without a fraction of a second or a zone
            if (t->size() >= 8 && (*t)[2] == ':' && (*t)[5] == ':') return t->substr(0, 8);
            return *t;
        }
        default: return *t;
        }
    }

    std::string dateTime(const std::string& t) const
    {
        auto dt = rr::data::parseDateTime(t);
        if (!dt) return t;
        std::string out = formatDate(dt->date, date);
        if (dt->hour || dt->minute || dt->second) out += " " + timeText(dt->hour, dt->minute, dt->second);
        return out;
    }
};

// Pads a TXT value to the column's width: numbers on the left, the rest on the right.
void appendPadded(std::string& out, const std::string& value, const ExportColumn& c)
{
    const size_t n = c.width > 0 ? characters(value) : 0;
    const size_t pad = size_t(c.width) > n ? size_t(c.width) - n : 0;
    const bool number = c.kind == ColumnKind::Integer || c.kind == ColumnKind::Decimal;
    if (number) out.append(pad, ' ');
    out += value;
    if (!number) out.append(pad, ' ');
}

void appendCsv(std::string& out, const std::string& value, bool quote, const std::string& separator)
{
    quote = quote || value.find(separator) != std::string::npos || value.find_first_of("\"\r\n") != std::string::npos;
    if (!quote) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Writes the bytes to the path through a file that takes the old one's place only when it is
// complete, so a failed write leaves what was there.
void writeWhole(const std::string& path, const char* data, size_t size)
{
    QSaveFile file(QString::fromStdString(path));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) throw ExportError(cannotWrite(path, file.errorString().toStdString()));
    if (file.write(data, qint64(size)) != qint64(size)) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw ExportError(cannotWrite(path, reason));
    }
    if (!file.commit()) throw ExportError(cannotWrite(path, file.errorString().toStdString()));
}

// Puts a finished work file at the path (see writeWhole).
void placeFile(const QString& work, const std::string& path)
{
    QFile in(work);
    if (!in.open(QIODevice::ReadOnly)) throw ExportError(cannotWrite(path, in.errorString().toStdString()));
    QSaveFile file(QString::fromStdString(path));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) throw ExportError(cannotWrite(path, file.errorString().toStdString()));
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 got = in.read(buffer.data(), qint64(buffer.size()));
        if (got < 0) {
            file.cancelWriting();
            throw ExportError(cannotWrite(path, in.errorString().toStdString()));
        }
        if (got == 0) break;
        if (file.write(buffer.data(), got) != got) {
            const std::string reason = file.errorString().toStdString();
            file.cancelWriting();
            throw ExportError(cannotWrite(path, reason));
        }
    }
    if (!file.commit()) throw ExportError(cannotWrite(path, file.errorString().toStdString()));
}

// A fresh private folder for the work files of one export, removed with everything in it.
QTemporaryDir workFolder()
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/riradur-export-XXXXXX"));
    if (!dir.isValid()) throw ExportError("Nu s-a reusit crearea directorului temporar!!!");
    return dir;
}

void writeLines(Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
                const std::string& path, const ExportOptions& options, bool csv)
{
    const auto cols = resolve(ds, columns);
    const ValueFormatter f{regional};
    const std::string sep = csv ? regional.listSeparator : std::string("\t");
    const bool quoteText = options.quoting == CsvQuoting::AllText;
    // UTF-8 with its byte-order mark: without it one of the common spreadsheet programs reads
    // the file in the system's code page and shows ș and ț garbled.
    std::string out = "\xEF\xBB\xBF";
    const int rows = ds.recordCount();
    out.reserve(size_t(rows + 1) * cols.size() * 12 + 3);
    if (options.header) {
        for (const auto& c : cols) {
            if (csv) appendCsv(out, c.column->caption, false, sep);
            else appendPadded(out, c.column->caption, ExportColumn{{}, {}, ColumnKind::Text, c.column->width});
            out += sep;
        }
        out += "\r\n";
    }
    // Texts and whole numbers are written as the dataset holds them; the other kinds and
    // types go through the formatter.
    std::vector<char> asStored;
    for (const auto& c : cols)
        asStored.push_back((c.column->kind == ColumnKind::Integer ||
                            (c.column->kind == ColumnKind::Text && c.type != FieldType::Boolean &&
                             c.type != FieldType::Time && c.type != FieldType::DateTime)) &&
                           (csv || c.column->width <= 0));
    std::string v;
    for (int row = 0; row < rows; ++row) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const Resolved& c = cols[i];
            v = asStored[i] ? ds.rowText(row, c.index) : f.text(cellText(ds, row, c), c.type, c.column->kind);
            if (csv) appendCsv(out, v, quoteText && c.column->kind == ColumnKind::Text, sep);
            else if (asStored[i]) out += v;
            else appendPadded(out, v, *c.column);
            out += sep;
        }
        out += "\r\n";
    }
    writeWhole(path, out.data(), out.size());
}

// ------------------------------------------------------------------ XLSX



constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxColumns = 16384;
constexpr size_t kXlsxMaxText = 32767;   // characters of a cell
// Whole numbers up to 15 digits are numeric cells; longer ones lose digits in a spreadsheet
// number and are written as text instead.
constexpr size_t kMaxExactDigits = 15;

// A sheet name the spreadsheet takes: no []:*?/\, at most 31 characters, not empty.
std::string sheetName(const std::string& wanted)
{
    std::string s;
    for (char c : wanted)
        if (!std::strchr("[]:*?/\\", c)) s += c;
    // cut at 31 characters, not inside a character
    size_t chars = 0, at = 0;
    for (; at < s.size(); ++at)
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && ++chars > 31) break;
    s.resize(at);
    return s.empty() ? std::string("Export") : s;
}

// The text cut to the cell limit, not inside a character.
std::string cellLimited(std::string s)
{
    if (characters(s) <= kXlsxMaxText) return s;
    size_t chars = 0, at = 0;
    for (; at < s.size(); ++at)
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && ++chars > kXlsxMaxText) break;
    s.resize(at);
    return s;
}

struct WorkbookCloser {
    lxw_workbook* wb;
    ~WorkbookCloser()
    {
        if (wb) workbook_close(wb);
    }
};

// ------------------------------------------------------------------ ODS

constexpr const char* kOdfNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

void setNamespaces(pugi::xml_node root)
{
    // the same declarations as the content's, for the parts built as trees
    static const char* const names[][2] = {
        {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
        {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
        {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
        {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
        {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
        {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
        {"office:version", "1.2"},
    };
    for (const auto& n : names) root.append_attribute(n[0]) = n[1];
}

std::string xmlText(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_document newXml()
{
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return doc;
}

std::string odsMeta(const std::string& generator)
{
    auto doc = newXml();
    auto root = doc.append_child("office:document-meta");
    root.append_attribute("xmlns:office") = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    root.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
    root.append_attribute("xmlns:meta") = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0";
    root.append_attribute("office:version") = "1.2";
    auto meta = root.append_child("office:meta");
    meta.append_child("meta:generator").text() = generator.c_str();
    meta.append_child("meta:editing-cycles").text() = "0";
    return xmlText(doc);
}

std::string odsManifest()
{
    auto doc = newXml();
    auto root = doc.append_child("manifest:manifest");
    root.append_attribute("xmlns:manifest") = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    root.append_attribute("manifest:version") = "1.2";
    const char* const entries[][2] = {
        {"/", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "text/xml"},
        {"styles.xml", "text/xml"},
        {"meta.xml", "text/xml"},
    };
    for (const auto& e : entries) {
        auto f = root.append_child("manifest:file-entry");
        f.append_attribute("manifest:full-path") = e[0];
        if (e[0][0] == '/') f.append_attribute("manifest:version") = "1.2";
        f.append_attribute("manifest:media-type") = e[1];
    }
    return xmlText(doc);
}

std::string odsStyles()
{
    auto doc = newXml();
    auto root = doc.append_child("office:document-styles");
    setNamespaces(root);
    auto font = root.append_child("office:font-face-decls").append_child("style:font-face");
    font.append_attribute("style:name") = "Arial";
    font.append_attribute("svg:font-family") = "Arial";
    font.append_attribute("style:font-family-generic") = "swiss";
    font.append_attribute("style:font-pitch") = "variable";
    auto styles = root.append_child("office:styles");
    auto def = styles.append_child("style:default-style");
    def.append_attribute("style:family") = "table-cell";
    def.append_child("style:paragraph-properties").append_attribute("style:tab-stop-distance") = "0.5in";
    auto tp = def.append_child("style:text-properties");
    // only the font the package declares
    tp.append_attribute("style:font-name") = "Arial";
    tp.append_attribute("fo:language") = "en";
    tp.append_attribute("fo:country") = "US";
    auto n0 = styles.append_child("number:number-style");
    n0.append_attribute("style:name") = "N0";
    n0.append_child("number:number").append_attribute("number:min-integer-digits") = "1";
    auto normal = styles.append_child("style:style");
    normal.append_attribute("style:name") = "Default";
    normal.append_attribute("style:family") = "table-cell";
    auto result = styles.append_child("style:style");
    result.append_attribute("style:name") = "Result";
    result.append_attribute("style:family") = "table-cell";
    result.append_attribute("style:parent-style-name") = "Default";
    auto rp = result.append_child("style:text-properties");
    rp.append_attribute("fo:font-style") = "italic";
    rp.append_attribute("style:text-underline-style") = "solid";
    rp.append_attribute("style:text-underline-width") = "auto";
    rp.append_attribute("style:text-underline-color") = "font-color";
    rp.append_attribute("fo:font-weight") = "bold";
    return xmlText(doc);
}

// The date style of the content: the regional pattern in ODF date parts.
std::string odsDateStyle(const std::vector<DatePart>& parts)
{
    std::string s = "<number:date-style style:name=\"N1\">";
    for (const auto& p : parts) {
        switch (p.kind) {
        case DatePart::Day: s += p.digits == 2 ? "<number:day number:style=\"long\"/>" : "<number:day/>"; break;
        case DatePart::Month: s += p.digits == 2 ? "<number:month number:style=\"long\"/>" : "<number:month/>"; break;
        case DatePart::Year: s += p.digits == 4 ? "<number:year number:style=\"long\"/>" : "<number:year/>"; break;
        case DatePart::Literal: {
            std::string t;
            for (char c : p.literal) {
                if (c == '&') t += "&amp;";
                else if (c == '<') t += "&lt;";
                else if (c == '>') t += "&gt;";
                else t += c;
            }
            s += "<number:text>" + t + "</number:text>";
            break;
        }
        }
    }
    return s + "</number:date-style>";
}

// Appends text escaped for an attribute value or element content; characters XML does not
// allow (controls other than tab, line feed and carriage return) are left out.
void appendEscaped(std::string& out, std::string_view s)
{
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') break;
            out += ch;
        }
    }
}

// The paragraph of a text cell: spaces that XML would fold kept as text:s, tabs as text:tab,
// line breaks as text:line-break.
void appendParagraph(std::string& out, std::string_view s)
{
    out += "<text:p>";
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ') {
            size_t run = 1;
            while (i + run < s.size() && s[i + run] == ' ') ++run;
            // one blank between words stays a blank; leading, trailing and repeated blanks
            // are counted
            const bool inside = i > 0 && i + run < s.size() && s[i - 1] != '\n' && s[i - 1] != '\t';
            size_t counted = run;
            if (inside) {
                out += ' ';
                --counted;
            }
            if (counted == 1) out += "<text:s/>";
            else if (counted > 1) out += "<text:s text:c=\"" + std::to_string(counted) + "\"/>";
            i += run;
            continue;
        }
        if (c == '\t') out += "<text:tab/>";
        else if (c == '\n') out += "<text:line-break/>";
        else if (c == '\r') {
            if (i + 1 >= s.size() || s[i + 1] != '\n') out += "<text:line-break/>";
        } else {
            size_t end = i;
            while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\n' && s[end] != '\r') ++end;
            appendEscaped(out, s.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
    }
    out += "</text:p>";
}

// A buffered file for the content part.
class WorkFile {
public:
    explicit WorkFile(const QString& path) : path_(path.toStdString())
    {
        f_ = std::fopen(path_.c_str(), "wb");
        if (!f_) throw ExportError("Nu s-a reusit crearea fisierului temporar content.xml!!!");
        buffer_.reserve(kChunk + 4096);
    }
    ~WorkFile()
    {
        if (f_) std::fclose(f_);
    }
    std::string& buffer() { return buffer_; }
    void flushIfFull()
    {
        if (buffer_.size() >= kChunk) flush();
    }
    void flush()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), f_) != buffer_.size())
            throw ExportError("Nu s-a reusit crearea fisierului temporar content.xml!!!");
        buffer_.clear();
    }
    void close()
    {
        flush();
        const int rc = std::fclose(f_);
        f_ = nullptr;
        if (rc != 0) throw ExportError("Nu s-a reusit crearea fisierului temporar content.xml!!!");
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    std::string path_;
    std::FILE* f_ = nullptr;
    std::string buffer_;
};

struct ZipArchive {
    zip_t* z = nullptr;
    ~ZipArchive()
    {
        if (z) zip_discard(z);
    }
};

std::string zipError(zip_t* z)
{
    zip_error_t* e = zip_get_error(z);
    return e && zip_error_strerror(e) ? zip_error_strerror(e) : "eroare la arhivare";
}

// Adds a part held in memory (the text must outlive the archive's closing).
void addZipBuffer(zip_t* z, const char* name, const std::string& data, bool store, const std::string& path)
{
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    if (!src) throw ExportError(cannotWrite(path, zipError(z)));
    const zip_int64_t at = zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (at < 0) {
        zip_source_free(src);
        throw ExportError(cannotWrite(path, zipError(z)));
    }
    if (zip_set_file_compression(z, zip_uint64_t(at), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) < 0)
        throw ExportError(cannotWrite(path, zipError(z)));
}

} // namespace

// ------------------------------------------------------------------ public

const char* ExtensionOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Txt: return ".txt";
    case ExportFormat::Csv: return ".csv";
    case ExportFormat::Xlsx: return ".xlsx";
    case ExportFormat::Ods: return ".ods";
    }
    return ".csv";
}

ExportFormat ExportFormatOfType(int type)
{
    return type >= 1 && type <= 4 ? ExportFormat(type) : ExportFormat::Csv;
}

std::string ExportFileName(const std::string& chosen, ExportFormat format)
{
    const size_t slash = chosen.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = chosen.rfind('.');
    std::string stem = chosen;
    if (dot != std::string::npos && dot > nameStart) stem.resize(dot);
    return stem + ExtensionOf(format);
}

ColumnKind ColumnKindOf(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: return ColumnKind::Integer;
    case FieldType::Float:
    case FieldType::Numeric: return ColumnKind::Decimal;
    case FieldType::Date: return ColumnKind::Date;
    default: return ColumnKind::Text;
    }
}

std::vector<ExportColumn> DatasetColumns(const Dataset& ds)
{
    std::vector<ExportColumn> out;
    for (const auto& f : ds.fieldDefs()) out.push_back({f.name, f.name, ColumnKindOf(f.type), 0});
    return out;
}

std::string ListSeparatorFor(std::string_view decimalSeparator) { return decimalSeparator == "," ? ";" : ","; }

std::string ExportValueText(const std::optional<std::string>& text, FieldType type, ColumnKind kind,
                            const RegionalSettings& regional)
{
    return ValueFormatter{regional}.text(text, type, kind);
}

void WriteTxt(Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options)
{
    writeLines(ds, columns, regional, path, options, false);
}

void WriteCsv(Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options)
{
    writeLines(ds, columns, regional, path, options, true);
}

void WriteXlsx(Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
               const std::string& path, const ExportOptions& options)
{
    const auto cols = resolve(ds, columns);
    const int rows = ds.recordCount();
    if (rows + 1 > kXlsxMaxRows || int(cols.size()) > kXlsxMaxColumns)
        throw ExportError(cannotWrite(path, "foaia de calcul primeste cel mult 1048576 randuri si 16384 coloane"));
    const ValueFormatter f{regional};
    QTemporaryDir work = workFolder();
    const std::string workbookPath = (work.path() + QStringLiteral("/export.xlsx")).toStdString();
    const std::string tmp = work.path().toStdString();

    ClassicNumbers classic;
    lxw_workbook_options wo{};
    wo.constant_memory = LXW_TRUE;
    wo.tmpdir = const_cast<char*>(tmp.c_str());
    WorkbookCloser book{workbook_new_opt(workbookPath.c_str(), &wo)};
    if (!book.wb) throw ExportError(cannotWrite(path, "registrul de calcul nu a putut fi creat"));
    lxw_worksheet* ws = workbook_add_worksheet(book.wb, sheetName(options.sheetName).c_str());
    if (!ws) throw ExportError(cannotWrite(path, "foaia de calcul nu a putut fi creata"));
    lxw_format* bold = workbook_add_format(book.wb);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(book.wb);
    format_set_num_format(dateFormat, excelDateFormat(f.date).c_str());

    for (size_t c = 0; c < cols.size(); ++c) {
        const double width = std::clamp(double(characters(cols[c].column->caption)) + 2, 10.0, 60.0);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR) throw ExportError(cannotWrite(path, lxw_strerror(e)));
    };
    lxw_row_t r = 0;
    if (options.header) {
        for (size_t c = 0; c < cols.size(); ++c)
            check(worksheet_write_string(ws, r, lxw_col_t(c), cellLimited(cols[c].column->caption).c_str(), bold));
        ++r;
    }
    for (int row = 0; row < rows; ++row, ++r) {
        for (size_t c = 0; c < cols.size(); ++c) {
            const Resolved& col = cols[c];
            const lxw_col_t cc = lxw_col_t(c);
            const auto t = cellText(ds, row, col);
            if (!t || t->empty()) continue;   // null, or an empty text: an empty cell
            switch (col.column->kind) {
            case ColumnKind::Integer:
            case ColumnKind::Decimal: {
                const std::string n = shortNumber(*t);
                const size_t digits = size_t(std::count_if(n.begin(), n.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
                const bool exact = col.column->kind == ColumnKind::Decimal || digits <= kMaxExactDigits;
                if (isNumber(n) && exact) check(worksheet_write_number(ws, r, cc, std::strtod(n.c_str(), nullptr), nullptr));
                else check(worksheet_write_string(ws, r, cc, n.c_str(), nullptr));
                break;
            }
            case ColumnKind::Date: {
                std::optional<rr::data::DateTime> dt;
                if (col.type == FieldType::DateTime) dt = rr::data::parseDateTime(*t);
                else if (auto d = rr::data::parseDate(*t)) dt = rr::data::DateTime{*d};
                if (dt && dt->date.year >= 1900 && dt->date.year <= 9999) {
                    lxw_datetime v{dt->date.year, dt->date.month, dt->date.day, dt->hour, dt->minute, double(dt->second)};
                    check(worksheet_write_datetime(ws, r, cc, &v, dateFormat));
                } else {
                    check(worksheet_write_string(ws, r, cc, f.text(t, col.type, ColumnKind::Date).c_str(), nullptr));
                }
                break;
            }
            case ColumnKind::Text:
                check(worksheet_write_string(ws, r, cc, cellLimited(f.text(t, col.type, ColumnKind::Text)).c_str(), nullptr));
                break;
            }
        }
    }
    const lxw_error closed = workbook_close(book.wb);
    book.wb = nullptr;
    if (closed != LXW_NO_ERROR) throw ExportError(cannotWrite(path, lxw_strerror(closed)));
    placeFile(QString::fromStdString(workbookPath), path);
}

void WriteOds(Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options)
{
    const auto cols = resolve(ds, columns);
    const int rows = ds.recordCount();
    const ValueFormatter f{regional};
    QTemporaryDir work = workFolder();
    const QString contentPath = work.path() + QStringLiteral("/content.xml");
    const bool anyDate = std::any_of(cols.begin(), cols.end(), [](const Resolved& c) { return c.column->kind == ColumnKind::Date; });

    {
        WorkFile content(contentPath);
        std::string& out = content.buffer();
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content";
        out += kOdfNamespaces;
        out += "><office:automatic-styles>";
        if (anyDate) out += odsDateStyle(f.date);
        out += "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties table:display=\"true\"/>"
               "</style:style><style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
               "style:use-optimal-row-height=\"true\"/></style:style>";
        if (anyDate)
            out += "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\" "
                   "style:data-style-name=\"N1\"/>";
        out += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"";
        appendEscaped(out, options.sheetName);
        out += "\" table:style-name=\"ta1\">";
        if (!cols.empty()) out += "<table:table-column table:number-columns-repeated=\"" + std::to_string(cols.size()) + "\"/>";
        if (options.header) {
            out += "<table:table-row table:style-name=\"ro1\">";
            for (const auto& c : cols) {
                out += "<table:table-cell office:value-type=\"string\">";
                appendParagraph(out, c.column->caption);
                out += "</table:table-cell>";
            }
            out += "</table:table-row>";
        }
        for (int row = 0; row < rows; ++row) {
            out += "<table:table-row table:style-name=\"ro1\">";
            for (const auto& c : cols) {
                const auto t = cellText(ds, row, c);
                const ColumnKind kind = c.column->kind;
                if (!t || t->empty()) {   // null, or an empty text
                    out += "<table:table-cell/>";
                    continue;
                }
                if (kind == ColumnKind::Integer || kind == ColumnKind::Decimal) {
                    const std::string n = shortNumber(*t);
                    if (isNumber(n)) {
                        out += "<table:table-cell office:value-type=\"float\" office:value=\"";
                        out += n;
                        out += "\"><text:p>";
                        out += n;
                        out += "</text:p></table:table-cell>";
                        continue;
                    }
                } else if (kind == ColumnKind::Date) {
                    std::optional<rr::data::DateTime> dt;
                    if (c.type == FieldType::DateTime) dt = rr::data::parseDateTime(*t);
                    else if (auto d = rr::data::parseDate(*t)) dt = rr::data::DateTime{*d};
                    if (dt) {
                        std::string iso = rr::data::formatDate(dt->date);
                        if (c.type == FieldType::DateTime)
                            iso += "T" + timeText(dt->hour, dt->minute, dt->second);
                        out += "<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" office:date-value=\"";
                        out += iso;
                        out += "\">";
                        appendParagraph(out, f.text(t, c.type, kind));
                        out += "</table:table-cell>";
                        continue;
                    }
                }
                out += "<table:table-cell office:value-type=\"string\">";
                appendParagraph(out, f.text(t, c.type, kind == ColumnKind::Date ? kind : ColumnKind::Text));
                out += "</table:table-cell>";
            }
            out += "</table:table-row>";
            content.flushIfFull();
        }
        out += "</table:table></office:spreadsheet></office:body></office:document-content>";
        content.close();
    }

    const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    const std::string meta = odsMeta(options.generator);
    const std::string manifest = odsManifest();
    const std::string styles = odsStyles();
    const std::string archivePath = (work.path() + QStringLiteral("/export.ods")).toStdString();

    int error = 0;
    ZipArchive archive{zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error)};
    if (!archive.z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string reason = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw ExportError(cannotWrite(path, reason));
    }
    // The mimetype first and stored, as readers identify the package by its first bytes.
    addZipBuffer(archive.z, "mimetype", mimetype, true, path);
    addZipBuffer(archive.z, "META-INF/manifest.xml", manifest, false, path);
    addZipBuffer(archive.z, "meta.xml", meta, false, path);
    addZipBuffer(archive.z, "styles.xml", styles, false, path);
    {
        const std::string file = contentPath.toStdString();
        zip_source_t* src = zip_source_file(archive.z, file.c_str(), 0, -1);
        if (!src) throw ExportError(cannotWrite(path, zipError(archive.z)));
        const zip_int64_t at = zip_file_add(archive.z, "content.xml", src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (at < 0) {
            zip_source_free(src);
            throw ExportError(cannotWrite(path, zipError(archive.z)));
        }
        // The rows repeat the same markup: the fastest deflate level packs them nearly as well
        // in a fraction of the time.
        if (zip_set_file_compression(archive.z, zip_uint64_t(at), ZIP_CM_DEFLATE, 1) < 0)
            throw ExportError(cannotWrite(path, zipError(archive.z)));
    }
    if (zip_close(archive.z) < 0) throw ExportError(cannotWrite(path, zipError(archive.z)));
    archive.z = nullptr;
    placeFile(QString::fromStdString(archivePath), path);
}

void WriteExport(ExportFormat format, Dataset& ds, const std::vector<ExportColumn>& columns,
                 const RegionalSettings& regional, const std::string& path, const ExportOptions& options)
{
    switch (format) {
    case ExportFormat::Txt: WriteTxt(ds, columns, regional, path, options); return;
    case ExportFormat::Csv: WriteCsv(ds, columns, regional, path, options); return;
    case ExportFormat::Xlsx: WriteXlsx(ds, columns, regional, path, options); return;
    case ExportFormat::Ods: WriteOds(ds, columns, regional, path, options); return;
    }
}

} // namespace rr::preview
