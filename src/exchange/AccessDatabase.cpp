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

// A text value of the row in UTF-8. Text of letters of ASCII only (the codes, dates and sites of
// a time system) is copied byte by byte: in JET 4 each character of such a text is its byte,
// with a zero byte after it, or alone in a compressed text (marked 0xff 0xfe, without the zero
// byte that switches to two bytes a character); in JET 3 the code page's byte, ASCII below 0x80.
// Any other text goes through the library's own conversion.
void AppendText(std::string& out, MdbHandle* mdb, const unsigned char* v, std::size_t n, std::string& scratch)
{
    const auto ascii = [](unsigned char b) { return b != 0 && b < 0x80; };
    if (IS_JET3(mdb)) {
        if (std::all_of(v, v + n, ascii)) {
            out.append(reinterpret_cast<const char*>(v), n);
            return;
        }
    } else if (n >= 2 && v[0] == 0xff && v[1] == 0xfe) {
        if (std::all_of(v + 2, v + n, ascii)) {
            out.append(reinterpret_cast<const char*>(v) + 2, n - 2);
            return;
        }
    } else if (n % 2 == 0) {
        bool plain = true;
        for (std::size_t i = 0; i < n && plain; i += 2) plain = ascii(v[i]) && v[i + 1] == 0;
        if (plain) {
            const std::size_t from = out.size();
            out.resize(from + n / 2);
            for (std::size_t i = 0; i < n; i += 2) out[from + i / 2] = char(v[i]);
            return;
        }
    }
    const int w = mdb_unicode2ascii(mdb, reinterpret_cast<const char*>(v), n, scratch.data(), scratch.size());
    out.append(scratch.data(), std::size_t(std::max(w, 0)));
}

} // namespace

// Each asked column found once; bound buffers only for the values the library writes out.
struct AccessRows::State {
    struct Wanted {
        MdbColumn* column = nullptr;
        Kind kind = Kind::Bound;
        std::unique_ptr<char[]> buffer;
        std::string text;            // the value of the current row, once asked for
        std::size_t madeFor = 0;     // the row (from 1) text was made for
    };
    std::string path, table;
    std::unique_ptr<MdbHandle, CloseDatabase> mdb;
    std::unique_ptr<MdbTableDef, FreeTable> t;
    std::vector<Wanted> wanted;
    std::uintmax_t size = 0;
    std::size_t row = 0;             // rows fetched so far
    bool ended = false;              // the last row was gone past (the library would begin again)
    std::string utf8 = std::string(4 * 4096 + 1, '\0');   // a text value is at most a page
};

AccessRows::AccessRows(const std::string& path, const std::string& table, const std::vector<std::string>& columns)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.path = path;
    s.table = table;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) Refuse("Nu gasesc baza de date " + path + ".");
    s.mdb.reset(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!s.mdb) Refuse("Fisierul " + path + " nu este o baza de date Access.");
    // A file cut short is refused whole, not read as far as it goes.
    s.size = std::filesystem::file_size(path, ec);
    if (ec || s.mdb->fmt->pg_size <= 0 || s.size % std::uintmax_t(s.mdb->fmt->pg_size) != 0)
        Refuse("Fisierul " + path + " este incomplet.");
    mdb_set_date_fmt(s.mdb.get(), "%Y-%m-%d");
    mdb_set_shortdate_fmt(s.mdb.get(), "%Y-%m-%d");
    if (!mdb_read_catalog(s.mdb.get(), MDB_TABLE)) Refuse("Nu pot citi catalogul bazei de date " + path + ".");
    std::string name = table;
    s.t.reset(mdb_read_table_by_name(s.mdb.get(), name.data(), MDB_TABLE));
    if (!s.t) Refuse("Baza de date nu are tabela " + table + ".");
    if (!mdb_read_columns(s.t.get())) Refuse("Nu pot citi coloanele tabelei " + table + ".");
    s.wanted.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        State::Wanted& w = s.wanted[i];
        for (unsigned k = 0; k < s.t->num_cols; ++k) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(s.t->columns, k));
            if (g_ascii_strcasecmp(c->name, columns[i].c_str()) == 0) {
                w.column = c;
                w.kind = KindOf(*c);
                if (w.kind == Kind::Bound) {
                    w.buffer.reset(new char[s.mdb->bind_size]());
                    mdb_bind_column(s.t.get(), int(k) + 1, w.buffer.get(), nullptr);
                }
                break;
            }
        }
        if (!w.column) Refuse("Tabela " + table + " nu are coloana " + columns[i] + ".");
    }
    mdb_rewind_table(s.t.get());
}

AccessRows::~AccessRows() = default;

std::size_t AccessRows::announced() const { return std::size_t(state_->t->num_rows); }

bool AccessRows::next()
{
    State& s = *state_;
    if (s.ended) return false;
    if (mdb_fetch_row(s.t.get())) {
        ++s.row;
        return true;
    }
    s.ended = true;
    // Fewer rows than the definition counts: pages of the table are missing (a count of 0, as
    // a database closed in the middle of its work may keep, says nothing).
    if (s.row < std::size_t(s.t->num_rows))
        Refuse("Tabela " + s.table + " are " + std::to_string(s.t->num_rows) + " randuri, dar s-au putut citi doar " +
               std::to_string(s.row) + ": fisierul " + s.path + " pare deteriorat.");
    return false;
}

std::string_view AccessRows::at(std::size_t column)
{
    State& s = *state_;
    State::Wanted& w = s.wanted[column];
    if (w.madeFor != s.row) {
        w.madeFor = s.row;
        w.text.clear();
        const MdbColumn& c = *w.column;
        const unsigned char* page = s.mdb->pg_buf;
        if (w.kind == Kind::Bound) w.text += w.buffer.get();
        else if (c.cur_value_len > 0) {
            const int at = c.cur_value_start;
            switch (w.kind) {
            case Kind::Byte: AppendNumber(w.text, page[at]); break;
            case Kind::Int: AppendNumber(w.text, static_cast<short>(mdb_get_int16(s.mdb->pg_buf, at))); break;
            case Kind::Long: AppendNumber(w.text, static_cast<std::int32_t>(mdb_get_int32(s.mdb->pg_buf, at))); break;
            case Kind::Date: AppendDate(w.text, mdb_get_double(s.mdb->pg_buf, at)); break;
            case Kind::Text: AppendText(w.text, s.mdb.get(), page + at, std::size_t(c.cur_value_len), s.utf8); break;
            case Kind::Bound: break;
            }
        }
    }
    return w.text;
}

AccessTable ReadAccessTable(const std::string& path, const std::string& table, const std::vector<std::string>& columns)
{
    AccessRows rows(path, table, columns);
    AccessTable out;
    out.columns_ = columns.size();
    // Room for the rows the definition announces, as far as the file can hold them (a damaged
    // count asks for no more than that).
    const std::size_t announced = std::min<std::size_t>(rows.announced(), std::size_t(rows.state_->size / 8));
    if (announced > 0) {
        out.ends_.reserve(announced * columns.size());
        out.text_.reserve(announced * columns.size() * 4);
    }
    while (rows.next())
        for (std::size_t i = 0; i < columns.size(); ++i) {
            out.text_ += rows.at(i);
            out.ends_.push_back(std::uint32_t(out.text_.size()));
        }
    return out;
}

} // namespace rr::exchange
