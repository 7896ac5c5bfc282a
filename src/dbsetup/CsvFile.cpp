#include "dbsetup/CsvFile.h"

#include <fstream>
#include <sstream>

namespace rr::dbsetup {

namespace {

struct Parser {
    std::string_view text;
    const std::string& source;
    size_t pos = 0;
    int line = 1;

    [[noreturn]] void fail(int atLine, const std::string& what) const
    {
        throw CsvError(source + ", randul " + std::to_string(atLine) + ": " + what);
    }

    bool atEnd() const { return pos >= text.size(); }

    // One record; false at the end of the text.
    bool record(CsvRow& row)
    {
        row.clear();
        if (atEnd()) return false;
        const int start = line;
        for (;;) {
            CsvField field;
            if (!atEnd() && text[pos] == '"') {
                ++pos;
                std::string value;
                for (;;) {
                    if (atEnd()) fail(start, "ghilimele neinchise");
                    char c = text[pos++];
                    if (c == '"') {
                        if (!atEnd() && text[pos] == '"') {
                            value += '"';
                            ++pos;
                        } else {
                            break;
                        }
                    } else {
                        if (c == '\n') ++line;
                        value += c;
                    }
                }
                if (!atEnd() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
                    fail(line, "text dupa ghilimelele de inchidere");
                field = std::move(value);
            } else {
                size_t end = pos;
                while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != '\r') {
                    if (text[end] == '"') fail(line, "ghilimele in mijlocul unui camp fara ghilimele");
                    ++end;
                }
                if (end > pos) field = std::string(text.substr(pos, end - pos));
                pos = end;
            }
            row.push_back(std::move(field));
            if (atEnd()) return true;
            char c = text[pos++];
            if (c == ',') continue;
            if (c == '\r') {
                if (atEnd() || text[pos] != '\n') fail(line, "\\r fara \\n");
                ++pos;
            }
            ++line;
            return true;
        }
    }
};

} // namespace

CsvTable parseCsv(std::string_view text, const std::string& source)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser p{text, source};
    CsvTable table;
    CsvRow row;
    if (!p.record(row)) throw CsvError(source + ": fisierul este gol (lipseste randul de antet)");
    for (auto& f : row) {
        if (!f || f->empty()) p.fail(1, "antet cu un nume de coloana gol");
        table.header.push_back(*f);
    }
    for (;;) {
        const int at = p.line;
        if (!p.record(row)) break;
        if (row.size() != table.header.size())
            p.fail(at, std::to_string(row.size()) + " campuri in loc de " + std::to_string(table.header.size()));
        table.rows.push_back(std::move(row));
    }
    return table;
}

CsvTable readCsvFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CsvError("fisierul " + path.string() + " nu se poate citi");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw CsvError("fisierul " + path.string() + " nu se poate citi");
    return parseCsv(buffer.str(), path.string());
}

} // namespace rr::dbsetup
