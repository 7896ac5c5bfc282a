#include "exchange/AccessDatabase.h"

#include "exchange/AttendanceImport.h"

#include <mdbtools.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>

namespace rr::exchange {

namespace {

[[noreturn]] void Refuse(const std::string& why)
{
    throw ImportError(std::string(kAccessNotOpened) + "\n" + why);
}

struct CloseDatabase {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct FreeTable {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// How a column's value becomes text: whole numbers and dates read in place from the row, text
// turned into UTF-8 by the library from the row's bytes, everything else as the library writes
// it into a bound buffer.
enum class Kind { Byte, Int, Long, Date, Text, Bound };

Kind KindOf(const MdbColumn& c)
{
    switch (c.col_type) {
    case MDB_BYTE: return Kind::Byte;
    case MDB_INT: return Kind::Int;
    case MDB_LONGINT: return Kind::Long;
    case MDB_DATETIME: return Kind::Date;
    case MDB_TEXT: return Kind::Text;
    default: return Kind::Bound;
    }
}

void AppendNumber(std::string& out, long long v)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

void AppendDate(std::string& out, double days)
{
    struct tm t = {};
    mdb_date_to_tm(days, &t);
    char text[16];
    const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
    char* p = text;
    p = std::to_chars(p, text + 5, y).ptr;
    *p++ = '-';
    *p++ = char('0' + m / 10);
    *p++ = char('0' + m % 10);
    *p++ = '-';
    *p++ = char('0' + d / 10);
    *p++ = char('0' + d % 10);
    out.append(text, std::size_t(p - text));
}

} // namespace

AccessTable ReadAccessTable(const std::string& path, const std::string& table, const std::vector<std::string>& columns)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) Refuse("Nu gasesc baza de date " + path + ".");
    std::unique_ptr<MdbHandle, CloseDatabase> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) Refuse("Fisierul " + path + " nu este o baza de date Access.");
    // A file cut short is refused whole, not read as far as it goes.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || mdb->fmt->pg_size <= 0 || size % std::uintmax_t(mdb->fmt->pg_size) != 0)
        Refuse("Fisierul " + path + " este incomplet.");
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d");
    mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) Refuse("Nu pot citi catalogul bazei de date " + path + ".");
    std::string name = table;
    std::unique_ptr<MdbTableDef, FreeTable> t(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
    if (!t) Refuse("Baza de date nu are tabela " + table + ".");
    if (!mdb_read_columns(t.get())) Refuse("Nu pot citi coloanele tabelei " + table + ".");

    // Each asked column found once; bound buffers only for the values the library writes out.
    struct Wanted {
        MdbColumn* column = nullptr;
        Kind kind = Kind::Bound;
        std::unique_ptr<char[]> buffer;
    };
    std::vector<Wanted> wanted(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (unsigned k = 0; k < t->num_cols; ++k) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, k));
            if (g_ascii_strcasecmp(c->name, columns[i].c_str()) == 0) {
                wanted[i].column = c;
                wanted[i].kind = KindOf(*c);
                if (wanted[i].kind == Kind::Bound) {
                    wanted[i].buffer.reset(new char[mdb->bind_size]());
                    mdb_bind_column(t.get(), int(k) + 1, wanted[i].buffer.get(), nullptr);
                }
                break;
            }
        }
        if (!wanted[i].column) Refuse("Tabela " + table + " nu are coloana " + columns[i] + ".");
    }

    AccessTable out;
    out.columns_ = columns.size();
    // Room for the rows the definition announces, as far as the file can hold them (a damaged
    // count asks for no more than that).
    const std::size_t announced = std::min<std::size_t>(t->num_rows, std::size_t(size / 8));
    if (announced > 0) {
        out.ends_.reserve(announced * columns.size());
        out.text_.reserve(announced * columns.size() * 4);
    }
    const unsigned char* page = mdb->pg_buf;
    std::string utf8(4 * 4096 + 1, '\0');   // a text value is at most a page
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
        for (const Wanted& w : wanted) {
            const MdbColumn& c = *w.column;
            if (w.kind == Kind::Bound) out.text_ += w.buffer.get();
            else if (c.cur_value_len > 0) {
                const int at = c.cur_value_start;
                switch (w.kind) {
                case Kind::Byte: AppendNumber(out.text_, page[at]); break;
                case Kind::Int: AppendNumber(out.text_, static_cast<short>(mdb_get_int16(mdb->pg_buf, at))); break;
                case Kind::Long: AppendNumber(out.text_, static_cast<std::int32_t>(mdb_get_int32(mdb->pg_buf, at))); break;
                case Kind::Date: AppendDate(out.text_, mdb_get_double(mdb->pg_buf, at)); break;
                case Kind::Text: {
                    const int n = mdb_unicode2ascii(mdb.get(), reinterpret_cast<const char*>(page) + at,
                                                    std::size_t(c.cur_value_len), utf8.data(), utf8.size());
                    out.text_.append(utf8.data(), std::size_t(std::max(n, 0)));
                    break;
                }
                case Kind::Bound: break;
                }
            }
            out.ends_.push_back(std::uint32_t(out.text_.size()));
        }
    }
    // Fewer rows than the definition counts: pages of the table are missing (a count of 0, as
    // a database closed in the middle of its work may keep, says nothing).
    if (out.rows() < std::size_t(t->num_rows))
        Refuse("Tabela " + table + " are " + std::to_string(t->num_rows) + " randuri, dar s-au putut citi doar " +
               std::to_string(out.rows()) + ": fisierul " + path + " pare deteriorat.");
    return out;
}

} // namespace rr::exchange
