// Writes the reload script of the occupation classification (data/cor.sql) from the shipped
// list (data/cor.csv: id,cod,denumire, UTF-8, names quoted when they hold a comma or a quote):
// one statement per line, the old classification deleted first and the key's sequence set
// after the last code. Any row that is not an id, a code and a name stops the build.
//   make_cor_script cor.csv cor.sql

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One record of the list; false at the end. Quoted fields may hold commas, doubled quotes and
// line breaks.
bool readRecord(std::istream& in, std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool quoted = false, any = false;
    char c;
    while (in.get(c)) {
        any = true;
        if (quoted) {
            if (c == '"') {
                if (in.peek() == '"') {
                    in.get(c);
                    field += '"';
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (c == '\n') {
            fields.push_back(field);
            return true;
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!any) return false;
    fields.push_back(field);
    return true;
}

bool digits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// UTF-8 characters, as the column's width counts them.
size_t characters(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string literal(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "''";
        else out += c;
    }
    return out + "'";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_cor_script cor.csv cor.sql\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_cor_script: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (in.peek() == '\xEF') in.ignore(3);
    std::vector<std::string> f;
    if (!readRecord(in, f) || f.size() != 3 || f[0] != "id" || f[1] != "cod" || f[2] != "denumire") {
        std::cerr << "make_cor_script: " << argv[1] << " does not start with id,cod,denumire\n";
        return 1;
    }
    std::ostringstream out;
    out << "delete from public.cor;\n";
    int record = 1, rows = 0;
    while (readRecord(in, f)) {
        ++record;
        if (f.size() == 1 && f[0].empty()) continue;
        if (f.size() != 3 || !digits(f[0]) || !digits(f[1]) || f[2].empty() || characters(f[2]) > 200 ||
            f[2].find('\n') != std::string::npos) {
            std::cerr << "make_cor_script: " << argv[1] << ": record " << record << " is not id,cod,denumire\n";
            return 1;
        }
        out << "insert into public.cor (id, cod, denumire) values (" << f[0] << ", " << f[1] << ", " << literal(f[2])
            << ");\n";
        ++rows;
    }
    if (rows == 0) {
        std::cerr << "make_cor_script: " << argv[1] << " lists no occupation\n";
        return 1;
    }
    out << "select setval(pg_get_serial_sequence('public.cor', 'id'), (select max(id) from public.cor));\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) {
        std::cerr << "make_cor_script: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
