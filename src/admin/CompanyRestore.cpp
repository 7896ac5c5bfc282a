#include "admin/CompanyRestore.h"

#include "admin/BackupStamp.h"
#include "admin/PrivateFolder.h"
#include "admin/DumpReader.h"
#include "admin/SevenZip.h"
#include "controls/Bzip2Stream.h"
#include "data/Connection.h"
#include "data/CopyText.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace rr::admin {

using rr::data::Connection;
using rr::data::DbError;
using rr::data::Transaction;
using rr::data::Value;

std::string newerVersionMessage(long long v)
{
    return "Baza de date a fost salvata de pe un program cu versiunea " + std::to_string(v / 10000) + "." +
           std::to_string(v % 10000) + " !\nNu se pot restaura datele !";
}

namespace {

const std::regex kCompanySchema("salarii[0-9]{4,}");

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// ------------------------------------------------------------------ the statement's tokens

struct Token {
    enum Kind { Word, QuotedName, String, Number, Punct, End } kind = End;
    std::string text;   // Word: lower case; QuotedName, String: the value; Number: as written
    bool isWord(std::string_view w) const { return kind == Word && text == w; }
    bool isPunct(char c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
    bool isName() const { return kind == Word || kind == QuotedName; }
};

// A refused statement: the reason, shown with the line.
struct Refusal {
    std::string reason;
};

void appendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits one statement into tokens; anything that is not a name, a literal or one of the few
// signs of the accepted forms (the casts, operators, dollar quotes, block comments of other
// SQL) stops the statement.
std::vector<Token> tokenize(const std::string& s, bool standardStrings)
{
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto readString = [&](bool escapes) {
        // s[i] is the opening apostrophe.
        std::string v;
        ++i;
        for (;;) {
            if (i >= n) throw Refusal{"text neterminat"};
            const char c = s[i];
            if (c == '\'') {
                if (i + 1 < n && s[i + 1] == '\'') {
                    v += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            if (escapes && c == '\\' && i + 1 < n) {
                const char e = s[i + 1];
                i += 2;
                switch (e) {
                case 'b': v += '\b'; break;
                case 'f': v += '\f'; break;
                case 'n': v += '\n'; break;
                case 'r': v += '\r'; break;
                case 't': v += '\t'; break;
                case 'x': {
                    int value = 0, digits = 0;
                    while (digits < 2 && i < n && hexDigit(s[i]) >= 0) value = value * 16 + hexDigit(s[i++]), ++digits;
                    if (digits == 0) v += 'x';
                    else v += static_cast<char>(value);
                    break;
                }
                case 'u':
                case 'U': {
                    const int want = e == 'u' ? 4 : 8;
                    unsigned long cp = 0;
                    for (int k = 0; k < want; ++k) {
                        if (i >= n || hexDigit(s[i]) < 0) throw Refusal{"secventa \\u gresita"};
                        cp = cp * 16 + static_cast<unsigned long>(hexDigit(s[i++]));
                    }
                    appendUtf8(v, cp);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        int value = e - '0', digits = 1;
                        while (digits < 3 && i < n && s[i] >= '0' && s[i] <= '7') value = value * 8 + (s[i++] - '0'), ++digits;
                        v += static_cast<char>(value);
                    } else {
                        v += e;
                    }
                }
                continue;
            }
            v += c;
            ++i;
        }
        out.push_back({Token::String, std::move(v)});
    };
    while (i < n) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'') {
            readString(!standardStrings);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            if ((c == 'E' || c == 'e') && i + 1 < n && s[i + 1] == '\'') {
                ++i;
                readString(true);
                continue;
            }
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            if (j < n && s[j] == '\'') throw Refusal{"forma de valoare necunoscuta"};
            out.push_back({Token::Word, lower(s.substr(i, j - i))});
            i = j;
        } else if (c == '"') {
            std::string v;
            ++i;
            for (;;) {
                if (i >= n) throw Refusal{"nume neterminat"};
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        v += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            if (v.empty()) throw Refusal{"nume gol"};
            out.push_back({Token::QuotedName, std::move(v)});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   ((c == '-' || c == '+' || c == '.') && i + 1 < n &&
                    (std::isdigit(static_cast<unsigned char>(s[i + 1])) || (s[i + 1] == '.' && c != '.')))) {
            std::size_t j = i;
            if (s[j] == '-' || s[j] == '+') ++j;
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (s[k] == '-' || s[k] == '+')) ++k;
                if (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    while (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
                    j = k;
                }
            }
            if (j < n && (std::isalpha(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                throw Refusal{"forma de valoare necunoscuta"};
            out.push_back({Token::Number, s.substr(i, j - i)});
            i = j;
        } else if (c == '(' || c == ')' || c == ',' || c == '.' || c == '=') {
            out.push_back({Token::Punct, std::string(1, c)});
            ++i;
        } else {
            throw Refusal{std::string("semnul '") + c + "' nu are ce cauta intr-o copie de date"};
        }
    }
    out.push_back({Token::End, {}});
    return out;
}

class Cursor {
public:
    explicit Cursor(const std::vector<Token>& t) : t_(t) {}
    const Token& peek(std::size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    const Token& take() { const Token& t = peek(); if (p_ < t_.size() - 1) ++p_; return t; }
    bool word(std::string_view w) { if (peek().isWord(w)) { take(); return true; } return false; }
    bool punct(char c) { if (peek().isPunct(c)) { take(); return true; } return false; }
    void expectWord(std::string_view w) { if (!word(w)) throw Refusal{"instructiune nepermisa"}; }
    void expectPunct(char c) { if (!punct(c)) throw Refusal{"instructiune nepermisa"}; }
    void expectEnd() const { if (peek().kind != Token::End) throw Refusal{"instructiune nepermisa"}; }
    std::string name()
    {
        const Token& t = take();
        if (!t.isName()) throw Refusal{"instructiune nepermisa"};
        return t.text;
    }
    // A literal value: its text, or nullopt for NULL.
    std::optional<std::string> value()
    {
        const Token& t = take();
        if (t.kind == Token::String || t.kind == Token::Number) return t.text;
        if (t.isWord("null")) return std::nullopt;
        if (t.isWord("true") || t.isWord("false")) return t.text;
        throw Refusal{"valoare care nu este o constanta"};
    }

private:
    const std::vector<Token>& t_;
    std::size_t p_ = 0;
};

struct QualifiedName {
    std::string schema;   // "" when unqualified
    std::string name;
};

QualifiedName qualifiedName(Cursor& c)
{
    QualifiedName q;
    q.name = c.name();
    if (c.punct('.')) {
        q.schema = q.name;
        q.name = c.name();
        if (c.peek().isPunct('.')) throw Refusal{"nume cu baza de date sau schema in plus"};
    }
    return q;
}

// The columns of the header's company-row statement, in their order; each may come once.
const std::set<std::string> kCompanyRowColumns = {
    "numefirma", "directorgeneral", "contabilsef", "judet", "strada", "nr", "codpostal", "bloc", "scara", "etaj",
    "apartament", "telefon", "email", "localitate", "registrucomertului", "cui", "luna", "anul", "sector",
    "ziualichidarii", "lichidareainluna", "codtara", "b1", "f1", "c1", "b2", "c2", "b3", "f3", "c3", "f2",
    "prefix", "sufix", "gdpr"};

// Settings a dump may set, applied for the restore's transaction only. search_path is always
// the restored company's, whatever the dump names.
const std::set<std::string> kSettings = {
    "statement_timeout", "lock_timeout", "idle_in_transaction_session_timeout", "client_encoding",
    "standard_conforming_strings", "check_function_bodies", "xmloption", "client_min_messages",
    "row_security", "default_tablespace", "default_table_access_method", "escape_string_warning",
    "transaction_timeout"};

void appendCopyValue(std::string& out, const std::optional<std::string>& v)
{
    if (!v) out += "\\N";
    else rr::data::AppendCopyText(out, *v);
}

// The fields of one COPY text row: its tabs + 1 (a tab inside a value is written "\t").
std::size_t copyFieldCount(const std::string& row)
{
    return static_cast<std::size_t>(std::count(row.begin(), row.end(), '\t')) + 1;
}

std::string quoteName(const std::string& name)
{
    std::string r = "\"";
    for (char c : name) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

std::string quoteText(const std::string& text)
{
    const bool backslash = text.find('\\') != std::string::npos;
    std::string r = backslash ? " E'" : "'";
    for (char c : text) {
        if (c == '\'') r += "''";
        else if (c == '\\') r += "\\\\";
        else r += c;
    }
    return r + "'";
}

std::string snippet(const std::string& text)
{
    std::string s = text.substr(0, 120);
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() > 120) s += "...";
    return s;
}

struct Failure {
    std::uint64_t line;
    std::string message;
};

// ------------------------------------------------------------------ the apply pass
//
// The dump is read and checked on a reader thread of its own, which turns it into the steps
// below; the calling thread carries them out on the connection as they come, so the reading
// of the file and the server's loading overlap. The rows of a table go to the server by
// COPY ... FROM STDIN in COPY's text form; every other statement the dump may hold runs in
// its place between them.

struct LoadStep {
    enum class Kind { Rows, Exec, ExecParams, Refuse, Incomplete, Error } kind = Kind::Exec;
    std::uint64_t line = 0;                 // the dump line it comes from
    std::string sql;                        // Rows: the COPY statement; Exec*: the statement
    std::vector<Value> params;              // ExecParams
    std::string data;                       // Rows: rows in COPY text form, each ending "\n"
    std::vector<std::uint64_t> rowLines;    // Rows: the dump line of each row
    std::string text;                       // Refuse: the statement
    std::string reason;                     // Refuse, Incomplete, Error
};

struct LoadBatch {
    std::vector<LoadStep> steps;
    std::uint64_t linesRead = 0;            // the dump's lines read when it was made
    bool last = false;
};

// The steps between the two threads: at most a few batches wait, so the file is never read
// far ahead of the server.
class StepQueue {
public:
    bool push(LoadBatch&& b)
    {
        std::unique_lock<std::mutex> lock(m_);
        room_.wait(lock, [&] { return q_.size() < kMaxBatches || cancelled_; });
        if (cancelled_) return false;
        q_.push_back(std::move(b));
        ready_.notify_one();
        return true;
    }
    LoadBatch pop()
    {
        std::unique_lock<std::mutex> lock(m_);
        ready_.wait(lock, [&] { return !q_.empty(); });
        LoadBatch b = std::move(q_.front());
        q_.pop_front();
        room_.notify_one();
        return b;
    }
    void cancel()
    {
        std::lock_guard<std::mutex> lock(m_);
        cancelled_ = true;
        room_.notify_all();
    }
    bool cancelled()
    {
        std::lock_guard<std::mutex> lock(m_);
        return cancelled_;
    }

private:
    static constexpr std::size_t kMaxBatches = 8;
    std::mutex m_;
    std::condition_variable ready_, room_;
    std::deque<LoadBatch> q_;
    bool cancelled_ = false;
};

// What the reader knows of the company's schema and the server, read before it starts.
struct SchemaCatalog {
    std::set<std::string> tables, sequences;
    std::map<std::string, std::vector<std::string>> columns;   // by table, in their order
    std::map<std::string, std::string> rowTypes;               // scheme_salarii's columns
    std::set<std::string> settings;                            // the server's settings of kSettings
};

SchemaCatalog readCatalog(Connection& db, const std::string& schema)
{
    SchemaCatalog c;
    rr::data::Result r = db.execParams(
        "select c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = $1 and c.relkind in ('r','p','S')",
        {schema});
    for (int i = 0; i < r.rows(); ++i) (r.text(i, 1) == "S" ? c.sequences : c.tables).insert(r.text(i, 0));
    rr::data::Result cols = db.execParams(
        "select c.relname, a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
        "join pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and c.relkind in ('r','p') "
        "and a.attnum > 0 and not a.attisdropped order by c.relname, a.attnum",
        {schema});
    for (int i = 0; i < cols.rows(); ++i) c.columns[cols.text(i, 0)].push_back(cols.text(i, 1));
    rr::data::Result types = db.exec(
        "select column_name, data_type from information_schema.columns where table_schema = 'public' and "
        "table_name = 'scheme_salarii'");
    for (int i = 0; i < types.rows(); ++i) c.rowTypes[types.text(i, 0)] = types.text(i, 1);
    rr::data::Result s = db.exec("select name from pg_settings");
    for (int i = 0; i < s.rows(); ++i)
        if (kSettings.count(s.text(i, 0))) c.settings.insert(s.text(i, 0));
    return c;
}

// Turns the dump's statements into load steps; touches neither the connection nor a window.
class Parser {
public:
    Parser(const SchemaCatalog& catalog, const ApplyTarget& target, std::string savedSchema)
        : cat_(catalog), target_(target), saved_(std::move(savedSchema)), q_(quoteName(target.schema))
    {
    }

    bool standardStrings() const { return standardStrings_; }
    std::vector<LoadStep>& steps() { return out_; }
    std::size_t pendingBytes() const { return pendingBytes_; }
    std::vector<LoadStep> take()
    {
        pendingBytes_ = 0;
        return std::exchange(out_, {});
    }

    void statement(const std::string& text, std::uint64_t line)
    {
        if (fastInsert(text, line)) return;
        const std::vector<Token> tokens = tokenize(text, standardStrings_);
        Cursor c(tokens);
        if (c.word("insert")) return insert(c, line, text);
        if (c.word("update")) return companyRow(c, line);
        if (c.word("set")) return set(c, line);
        if (c.word("select")) return select(c, line);
        if (c.word("alter")) return alterTable(c, line);
        if (c.word("copy")) return copy(c);
        throw Refusal{"instructiune nepermisa"};
    }

    void copyData(const std::vector<std::string>& rows, std::uint64_t firstLine)
    {
        if (!copyTable_) throw Refusal{"date COPY fara instructiunea lor"};
        const std::string sql = copySql(*copyTable_, copyColumns_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (copyFieldCount(rows[i]) != copyColumns_.size())
                throw Refusal{"numarul valorilor nu este cel al coloanelor"};
            LoadStep& s = rowsStep(sql);
            s.data += rows[i];
            s.data += '\n';
            s.rowLines.push_back(firstLine + i);
            pendingBytes_ += rows[i].size() + 1;
        }
        copyTable_.reset();
    }

    void finish(std::uint64_t line)
    {
        if (copyTable_) throw Refusal{"instructiunea COPY nu are date"};
        // A dump that switched a table's triggers off and never on again does not leave them off.
        for (const std::string& table : switchedOff_) exec(line, "ALTER TABLE " + table + " ENABLE TRIGGER ALL");
        switchedOff_.clear();
    }

private:
    void exec(std::uint64_t line, std::string sql, std::vector<Value> params = {}, bool withParams = false)
    {
        LoadStep s;
        s.kind = withParams ? LoadStep::Kind::ExecParams : LoadStep::Kind::Exec;
        s.line = line;
        s.sql = std::move(sql);
        s.params = std::move(params);
        out_.push_back(std::move(s));
    }

    // The rows step of a COPY statement to which the next row goes.
    LoadStep& rowsStep(const std::string& sql)
    {
        if (out_.empty() || out_.back().kind != LoadStep::Kind::Rows || out_.back().sql != sql) {
            LoadStep s;
            s.kind = LoadStep::Kind::Rows;
            s.sql = sql;
            out_.push_back(std::move(s));
        }
        return out_.back();
    }

    std::string copySql(const std::string& table, const std::vector<std::string>& columns) const
    {
        std::string sql = "COPY " + table + " (";
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? "," : "") + quoteName(columns[i]);
        return sql + ") FROM STDIN";
    }

    // The company's own table (or sequence) of a name the dump gives: its quoted name, and its
    // bare name in `bare`.
    std::string own(const QualifiedName& q, bool sequence, std::string* bare = nullptr)
    {
        if (!q.schema.empty()) {
            const bool dumpsOwn = saved_.empty() ? q.schema == target_.schema : q.schema == saved_;
            if (!dumpsOwn) throw Refusal{"numele " + q.schema + "." + q.name + " este din alta schema decat a copiei"};
        }
        const auto& known = sequence ? cat_.sequences : cat_.tables;
        if (!known.count(q.name))
            throw Refusal{(sequence ? "secventa " : "tabela ") + q.name + " nu este a firmei"};
        if (bare) *bare = q.name;
        return q_ + "." + quoteName(q.name);
    }

    // The columns a row without a column list fills: the first `n` of the table.
    std::vector<std::string> leadingColumns(const std::string& table, std::size_t n) const
    {
        auto it = cat_.columns.find(table);
        if (it == cat_.columns.end() || n == 0 || n > it->second.size())
            throw Refusal{"numarul valorilor nu este cel al coloanelor"};
        return std::vector<std::string>(it->second.begin(), it->second.begin() + static_cast<long>(n));
    }

    // An INSERT line in the form the dumps write one row per line with ("INSERT INTO t (a, b)
    // VALUES (1, 'x');"): the prefix up to the values is checked once by the full reading
    // below and then recognised byte for byte; the values are read straight into COPY's form.
    // Anything else in the values (or another prefix) goes the full way.
    bool fastInsert(const std::string& text, std::uint64_t line)
    {
        if (!standardStrings_ || fastPrefix_.empty() || text.size() <= fastPrefix_.size() ||
            text.compare(0, fastPrefix_.size(), fastPrefix_) != 0)
            return false;
        std::string& row = scratch_;
        row.clear();
        const char* d = text.data();
        const std::size_t n = text.size();
        std::size_t i = fastPrefix_.size();
        std::size_t fields = 0;
        auto space = [&] { while (i < n && std::isspace(static_cast<unsigned char>(d[i]))) ++i; };
        for (;;) {
            space();
            if (i >= n) return false;
            if (fields) row += '\t';
            const char c = d[i];
            if (c == '\'') {
                ++i;
                for (;;) {
                    const void* q = std::memchr(d + i, '\'', n - i);
                    if (!q) return false;
                    const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(q) - d);
                    rr::data::AppendCopyText(row, std::string_view(d + i, k - i));
                    i = k + 1;
                    if (i < n && d[i] == '\'') {
                        row += '\'';
                        ++i;
                        continue;
                    }
                    break;
                }
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t j = i;
                while (j < n && (std::isalnum(static_cast<unsigned char>(d[j])) || d[j] == '_')) ++j;
                if (j < n && d[j] == '\'') return false;
                const std::string w = lower(std::string_view(d + i, j - i));
                if (w == "null") row += "\\N";
                else if (w == "true" || w == "false") row += w;
                else return false;
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       ((c == '-' || c == '+' || c == '.') && i + 1 < n &&
                        (std::isdigit(static_cast<unsigned char>(d[i + 1])) || (d[i + 1] == '.' && c != '.')))) {
                std::size_t j = i;
                if (d[j] == '-' || d[j] == '+') ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(d[j]))) ++j;
                if (j < n && d[j] == '.') {
                    ++j;
                    while (j < n && std::isdigit(static_cast<unsigned char>(d[j]))) ++j;
                }
                if (j < n && (d[j] == 'e' || d[j] == 'E')) {
                    std::size_t k = j + 1;
                    if (k < n && (d[k] == '-' || d[k] == '+')) ++k;
                    if (k < n && std::isdigit(static_cast<unsigned char>(d[k]))) {
                        while (k < n && std::isdigit(static_cast<unsigned char>(d[k]))) ++k;
                        j = k;
                    }
                }
                if (j < n && (std::isalpha(static_cast<unsigned char>(d[j])) || d[j] == '_')) return false;
                row.append(d + i, j - i);
                i = j;
            } else {
                return false;
            }
            ++fields;
            space();
            if (i < n && d[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && d[i] == ')') {
                ++i;
                space();
                if (i != n) return false;
                break;
            }
            return false;
        }
        if (fields != fastColumns_) return false;
        LoadStep& s = rowsStep(fastSql_);
        s.data += row;
        s.data += '\n';
        s.rowLines.push_back(line);
        pendingBytes_ += row.size() + 1;
        return true;
    }

    void insert(Cursor& c, std::uint64_t line, const std::string& text)
    {
        c.expectWord("into");
        std::string bare;
        const std::string table = own(qualifiedName(c), false, &bare);
        std::vector<std::string> columns;
        if (c.punct('(')) {
            do columns.push_back(c.name());
            while (c.punct(','));
            c.expectPunct(')');
        }
        bool overriding = false;
        if (c.word("overriding")) {
            c.expectWord("system");
            c.expectWord("value");
            overriding = true;
        }
        c.expectWord("values");
        // COPY writes the values given for identity columns as OVERRIDING SYSTEM VALUE does.
        (void)overriding;
        std::vector<std::vector<std::optional<std::string>>> rows;
        do {
            c.expectPunct('(');
            std::vector<std::optional<std::string>> values;
            do values.push_back(c.value());
            while (c.punct(','));
            c.expectPunct(')');
            rows.push_back(std::move(values));
        } while (c.punct(','));
        c.expectEnd();
        for (const auto& values : rows) {
            const std::vector<std::string> cols = columns.empty() ? leadingColumns(bare, values.size()) : columns;
            if (values.size() != cols.size()) throw Refusal{"numarul valorilor nu este cel al coloanelor"};
            const std::string sql = copySql(table, cols);
            LoadStep& s = rowsStep(sql);
            const std::size_t before = s.data.size();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i) s.data += '\t';
                appendCopyValue(s.data, values[i]);
            }
            s.data += '\n';
            s.rowLines.push_back(line);
            pendingBytes_ += s.data.size() - before;
        }
        // The next lines with the same prefix take the short way. The prefix is the text up to
        // the first " VALUES (", when no quote comes before it (so the words are the ones read
        // here) and the statement held one row with a column list.
        if (!columns.empty() && rows.size() == 1 && standardStrings_) {
            const std::size_t at = text.find(" VALUES (");
            if (at != std::string::npos && text.find_first_of("'\"") > at) {
                fastPrefix_ = text.substr(0, at + 9);
                fastSql_ = copySql(table, columns);
                fastColumns_ = columns.size();
            }
        }
    }

    void companyRow(Cursor& c, std::uint64_t line)
    {
        QualifiedName q = qualifiedName(c);
        if (q.name != "scheme_salarii" || (!q.schema.empty() && q.schema != "public"))
            throw Refusal{"instructiune nepermisa"};
        if (companyRowDone_) throw Refusal{"a doua instructiune a randului firmei"};
        c.expectWord("set");
        std::vector<std::pair<std::string, std::optional<std::string>>> sets;
        std::set<std::string> seen;
        do {
            const std::string col = c.name();
            if (!kCompanyRowColumns.count(col) || !seen.insert(col).second)
                throw Refusal{"coloana " + col + " nu se poate scrie din copie"};
            c.expectPunct('=');
            const Token& t = c.take();
            if (t.kind != Token::String) throw Refusal{"valoare care nu este un text"};
            sets.emplace_back(col, t.text);
        } while (c.punct(','));
        c.expectWord("where");
        c.expectWord("id");
        c.expectPunct('=');
        c.expectEnd();
        std::string sql = "update public.scheme_salarii set ";
        std::vector<Value> params;
        for (auto& [col, v] : sets) {
            auto it = cat_.rowTypes.find(col);
            const std::string type = it == cat_.rowTypes.end() ? std::string() : it->second;
            const bool text = type.empty() || type.find("char") != std::string::npos || type == "text";
            params.emplace_back(!text && v && v->empty() ? std::optional<std::string>() : v);
            sql += (params.size() > 1 ? ", " : "") + quoteName(col) + " = $" + std::to_string(params.size());
        }
        params.emplace_back(target_.companyId);
        sql += " where id = $" + std::to_string(params.size());
        exec(line, sql, std::move(params), true);
        companyRowDone_ = true;
    }

    void forceSearchPath(std::uint64_t line) { exec(line, "SET LOCAL search_path TO " + q_ + ", public"); }

    void set(Cursor& c, std::uint64_t line)
    {
        if (c.word("session")) {
            if (c.word("authorization")) {
                c.expectWord("default");
                c.expectEnd();
                return;   // the dump's producer resets its identity; the restore keeps its own
            }
        } else {
            c.word("local");
        }
        const std::string name = c.name();
        if (!c.punct('=')) c.expectWord("to");
        std::vector<Token> values;
        do values.push_back(c.take());
        while (c.punct(','));
        c.expectEnd();
        for (const Token& v : values)
            if (v.kind == Token::Punct || v.kind == Token::End) throw Refusal{"valoare gresita"};
        if (name == "search_path") return forceSearchPath(line);
        if (name == "default_with_oids") {
            if (values.size() == 1 && (values[0].isWord("false") || values[0].isWord("off"))) return;
            throw Refusal{"tabele cu oid nu se restaureaza"};
        }
        if (!kSettings.count(name) || values.size() != 1) throw Refusal{"setarea " + name + " nu se accepta"};
        const Token& v = values[0];
        std::string text = v.text;
        if (v.kind == Token::Word || v.kind == Token::Number) {
            for (char ch : text)
                if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '.' && ch != '-')
                    throw Refusal{"valoare gresita"};
        }
        if (name == "standard_conforming_strings") {
            const std::string l = lower(text);
            standardStrings_ = !(l == "off" || l == "false" || l == "0");
            fastPrefix_.clear();
        }
        // A time-out of a newer server's dump that this server does not know sets nothing here.
        if (name == "transaction_timeout" && !cat_.settings.count(name)) return;
        exec(line, "SET LOCAL " + name + " = " + quoteText(text));
    }

    void select(Cursor& c, std::uint64_t line)
    {
        if (c.peek().isWord("pg_catalog") && c.peek(1).isPunct('.')) {
            c.take();
            c.take();
        }
        const std::string fn = c.name();
        c.expectPunct('(');
        if (fn == "set_config") {
            const Token& name = c.take();
            c.expectPunct(',');
            const Token& value = c.take();
            c.expectPunct(',');
            const Token& local = c.take();
            c.expectPunct(')');
            c.expectEnd();
            if (name.kind != Token::String || name.text != "search_path" || value.kind != Token::String ||
                !(local.isWord("false") || local.isWord("true")))
                throw Refusal{"setarea nu se accepta"};
            return forceSearchPath(line);
        }
        if (fn == "setval") {
            const Token& seq = c.take();
            if (seq.kind != Token::String) throw Refusal{"instructiune nepermisa"};
            c.expectPunct(',');
            const Token& value = c.take();
            if (value.kind != Token::Number) throw Refusal{"valoare gresita"};
            std::string called = "true";
            if (c.punct(',')) {
                const Token& b = c.take();
                if (!(b.isWord("true") || b.isWord("false"))) throw Refusal{"valoare gresita"};
                called = b.text;
            }
            c.expectPunct(')');
            c.expectEnd();
            const std::vector<Token> nameTokens = tokenize(seq.text, true);
            Cursor nc(nameTokens);
            const QualifiedName q = qualifiedName(nc);
            nc.expectEnd();
            const std::string target = own(q, true);
            exec(line, "select pg_catalog.setval($1::regclass, $2::bigint, $3::boolean)", {target, value.text, called},
                 true);
            return;
        }
        throw Refusal{"instructiune nepermisa"};
    }

    void alterTable(Cursor& c, std::uint64_t line)
    {
        c.expectWord("table");
        const bool only = c.word("only");
        const std::string table = own(qualifiedName(c), false);
        std::string what;
        if (c.word("disable")) what = "DISABLE";
        else if (c.word("enable")) what = "ENABLE";
        else throw Refusal{"instructiune nepermisa"};
        c.expectWord("trigger");
        c.expectWord("all");
        c.expectEnd();
        exec(line, "ALTER TABLE " + std::string(only ? "ONLY " : "") + table + " " + what + " TRIGGER ALL");
        if (what == "DISABLE") switchedOff_.insert(table);
        else switchedOff_.erase(table);
    }

    void copy(Cursor& c)
    {
        std::string bare;
        const std::string table = own(qualifiedName(c), false, &bare);
        std::vector<std::string> columns;
        if (c.punct('(')) {
            do columns.push_back(c.name());
            while (c.punct(','));
            c.expectPunct(')');
        }
        c.expectWord("from");
        if (!c.word("stdin")) throw Refusal{"COPY se accepta numai din datele copiei (FROM stdin)"};
        c.expectEnd();
        if (columns.empty()) {
            auto it = cat_.columns.find(bare);
            if (it != cat_.columns.end()) columns = it->second;
        }
        copyTable_ = table;
        copyColumns_ = columns;
    }

    const SchemaCatalog& cat_;
    const ApplyTarget& target_;
    std::string saved_;
    std::string q_;
    std::set<std::string> switchedOff_;   // tables whose triggers the dump switched off
    bool standardStrings_ = true;
    bool companyRowDone_ = false;
    std::optional<std::string> copyTable_;
    std::vector<std::string> copyColumns_;
    std::string fastPrefix_, fastSql_, scratch_;
    std::size_t fastColumns_ = 0;
    std::vector<LoadStep> out_;
    std::size_t pendingBytes_ = 0;
};

// The reader thread: the dump read and checked into batches of steps. It ends with a batch
// marked last (the end, or the refusal or the error that stopped it), or when the queue is
// cancelled.
void readSteps(const std::string& dumpPath, const SchemaCatalog& catalog, const ApplyTarget& target,
               const std::string& savedSchema, StepQueue& queue)
{
    constexpr std::size_t kBatchBytes = 256 * 1024;
    Parser parser(catalog, target, savedSchema);
    std::uint64_t line = 0;
    std::uint64_t linesRead = 0;
    std::string text;
    auto stop = [&](LoadStep::Kind kind, std::string reason) {
        LoadBatch b;
        b.steps = parser.take();
        LoadStep s;
        s.kind = kind;
        s.line = line;
        s.text = text;
        s.reason = std::move(reason);
        b.steps.push_back(std::move(s));
        b.linesRead = linesRead;
        b.last = true;
        queue.push(std::move(b));
    };
    try {
        DumpStatementReader reader(dumpPath);
        std::size_t units = 0;
        for (;;) {
            reader.setStandardConformingStrings(parser.standardStrings());
            DumpUnit u = reader.next();
            line = u.line;
            linesRead = reader.linesRead();
            if (u.kind == DumpUnit::Kind::End) {
                text.clear();
                parser.finish(linesRead);
                LoadBatch b;
                b.steps = parser.take();
                b.linesRead = linesRead;
                b.last = true;
                queue.push(std::move(b));
                return;
            }
            if (u.kind == DumpUnit::Kind::Statement) {
                text = std::move(u.text);
                parser.statement(text, u.line);
            } else if (u.kind == DumpUnit::Kind::CopyData) {
                text.clear();
                parser.copyData(u.rows, u.line);
            }
            if (parser.pendingBytes() >= kBatchBytes || parser.steps().size() >= 256 || ++units % 4096 == 0) {
                LoadBatch b;
                b.steps = parser.take();
                b.linesRead = linesRead;
                if (!queue.push(std::move(b))) return;
            }
        }
    } catch (const Refusal& r) {
        stop(LoadStep::Kind::Refuse, r.reason);
    } catch (const DumpFormatError& e) {
        text.clear();
        line = e.line();
        stop(LoadStep::Kind::Incomplete, e.what());
    } catch (const std::exception& e) {
        text.clear();
        stop(LoadStep::Kind::Error, e.what());
    }
}

// The dump line of the row a refused COPY names in its context ("COPY personal, line 3...").
std::uint64_t copyRowLine(const std::string& context, const std::vector<std::uint64_t>& rowLines)
{
    static const std::regex where(R"((?:^|\n)COPY [^\n]*?, line ([0-9]+))");
    std::uint64_t n = 0;
    for (auto it = std::sregex_iterator(context.begin(), context.end(), where); it != std::sregex_iterator(); ++it)
        n = std::stoull((*it)[1].str());
    if (n >= 1 && n <= rowLines.size()) return rowLines[n - 1];
    return rowLines.empty() ? 0 : rowLines.front();
}

// The steps carried out on the connection, in the dump's order.
class StepRunner {
public:
    explicit StepRunner(Connection& db) : db_(db) {}
    ~StepRunner() { db_.abortCopy("restaurare oprita"); }

    void run(LoadStep& s)
    {
        switch (s.kind) {
        case LoadStep::Kind::Rows:
            if (copySql_ != s.sql) {
                endCopy();
                try {
                    db_.copyIn(s.sql);
                } catch (const DbError& e) {
                    throw Failure{s.rowLines.empty() ? s.line : s.rowLines.front(), e.what()};
                }
                copySql_ = s.sql;
            }
            rowLines_.insert(rowLines_.end(), s.rowLines.begin(), s.rowLines.end());
            try {
                db_.putCopyData(s.data);
            } catch (const DbError& e) {
                // The server refused a row already sent, or the connection is gone.
                copySql_.clear();
                const std::uint64_t line = copyRowLine(e.context(), rowLines_);
                rowLines_.clear();
                throw Failure{line, e.what()};
            }
            return;
        case LoadStep::Kind::Exec:
        case LoadStep::Kind::ExecParams:
            endCopy();
            try {
                if (s.kind == LoadStep::Kind::Exec) db_.exec(s.sql);
                else db_.execParams(s.sql, s.params);
            } catch (const DbError& e) {
                throw Failure{s.line, e.what()};
            }
            return;
        case LoadStep::Kind::Refuse:
            throw Refusal{s.reason};
        case LoadStep::Kind::Incomplete:
            throw DumpFormatError(s.line, s.reason);
        case LoadStep::Kind::Error:
            throw Failure{s.line, s.reason};
        }
    }

    void endCopy()
    {
        if (copySql_.empty()) return;
        copySql_.clear();
        try {
            db_.endCopy();
        } catch (const DbError& e) {
            const std::uint64_t line = copyRowLine(e.context(), rowLines_);
            rowLines_.clear();
            throw Failure{line, e.what()};
        }
        rowLines_.clear();
    }

private:
    Connection& db_;
    std::string copySql_;
    std::vector<std::uint64_t> rowLines_;
};

RestoreResult refused(std::uint64_t line, const std::string& reason, const std::string& text)
{
    RestoreResult r;
    r.outcome = RestoreOutcome::Refused;
    r.line = line;
    r.message = "Linia " + std::to_string(line) + ": " + reason + (text.empty() ? "" : ":\n" + snippet(text)) +
                "\nNu se pot restaura datele !";
    return r;
}

RestoreResult failed(std::uint64_t line, const std::string& server)
{
    RestoreResult r;
    r.outcome = RestoreOutcome::Failed;
    r.line = line;
    std::string msg = server;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    r.message = (line ? "Eroare la restaurare, linia " + std::to_string(line) + ":\n"
                      : std::string("Eroare la restaurare:\n")) +
                msg + "\nDatele firmei au ramas neschimbate.";
    return r;
}

RestoreResult simple(RestoreOutcome o, std::string message)
{
    RestoreResult r;
    r.outcome = o;
    r.message = std::move(message);
    return r;
}

} // namespace

RestoreResult applyDump(Connection& db, const ApplyTarget& target, const std::string& dumpPath,
                        const ApplyProgress& progress)
{
    if (!std::regex_match(target.schema, kCompanySchema))
        return failed(0, "Schema " + target.schema + " nu este a unei firme.");
    DumpScan scan;
    try {
        scan = scanDump(dumpPath);
    } catch (const std::exception& e) {
        return failed(0, e.what());
    }
    std::uint64_t line = 0;
    std::string text;
    // The reader is told to stop and waited for on every ending, before anything it uses goes.
    struct Join {
        StepQueue& q;
        std::thread& t;
        ~Join()
        {
            q.cancel();
            if (t.joinable()) t.join();
        }
    };
    try {
        const SchemaCatalog catalog = readCatalog(db, target.schema);
        Transaction tx(db);
        StepQueue queue;
        // The dump is read while the company is emptied.
        std::thread reader(readSteps, dumpPath, std::cref(catalog), std::cref(target), scan.savedSchema,
                           std::ref(queue));
        Join join{queue, reader};
        const std::string q = db.quoteIdentifier(target.schema);
        if (scan.latin2) db.exec("SET LOCAL client_encoding = 'LATIN2'");
        db.exec("SET LOCAL search_path TO " + q + ", public");
        // A backup holds the company's closed months too: the closed-month guard lets this
        // transaction write them.
        db.exec("SET LOCAL riradur.istoric = 'on'");
        // The company emptied inside the transaction: refilled below, or left as it was.
        db.execParams("select * from " + q + ".empty_schema($1)", {target.schema});
        {
            StepRunner runner(db);
            std::uint64_t shown = 0;
            for (;;) {
                LoadBatch b = queue.pop();
                for (LoadStep& s : b.steps) {
                    line = s.line;
                    text = s.kind == LoadStep::Kind::Refuse ? s.text : std::string();
                    runner.run(s);
                }
                if (progress.progress && (b.linesRead / 1000 != shown / 1000 || b.last)) {
                    shown = b.linesRead;
                    progress.progress(b.linesRead, scan.lines);
                }
                if (b.last) break;
            }
            runner.endCopy();
        }
        text.clear();
        line = 0;
        db.execParams("select * from public.reset_only_seq($1)", {target.schema});
        tx.commit();
        db.forgetTables();
    } catch (const Refusal& r) {
        return refused(line, r.reason, text);
    } catch (const Failure& f) {
        return failed(f.line, f.message);
    } catch (const DumpFormatError& e) {
        RestoreResult r = simple(RestoreOutcome::Incomplete, kRestoreIncomplete);
        r.line = e.line();
        return r;
    } catch (const DbError& e) {
        return failed(line, e.what());
    } catch (const std::exception& e) {
        return failed(line, e.what());
    }
    if (progress.progress) progress.progress(scan.lines, scan.lines);
    RestoreResult ok;
    ok.outcome = RestoreOutcome::Restored;
    return ok;
}

namespace {

// Keeps the messages shown while the restored data are read again, for one message after.
class GatheredDialogs : public rr::DialogService {
public:
    std::vector<std::string> texts;
    void information(const std::string& text, const std::string&) override { keep(text); }
    void warning(const std::string& text, const std::string&) override { keep(text); }
    void error(const std::string& text, const std::string&) override { keep(text); }
    bool askYesNo(const std::string& text, const std::string&) override
    {
        keep(text);
        return false;
    }

private:
    void keep(const std::string& text)
    {
        // A long list of datasets is cut: the first few name the trouble.
        if (texts.size() < 5) texts.push_back(text);
        else if (texts.size() == 5) texts.push_back("...");
    }
};

} // namespace

RestoreResult restoreCompany(rr::data::DataModules& modules, const RestoreOptions& o)
{
    rr::data::Tdm& dm = modules.dm();
    if (!dm.administrare) return simple(RestoreOutcome::NoRights, kRestoreNoRights);
    if (dm.idFirma.empty() || !std::regex_match(dm.numeSchema, kCompanySchema))
        return simple(RestoreOutcome::Failed, "Nu este deschisa nicio firma.");
    auto status = [&](const std::string& t) { if (o.status) o.status(t); };

    // A folder of the user's own for the unpacked dump; removed with all it holds on every
    // ending (and at the next start after a restore that was killed), so no clear copy of the
    // company's data stays behind.
    std::optional<PrivateRunFolder> work;
    try {
        work.emplace(o.tempFolder);
    } catch (const std::exception& e) {
        return simple(RestoreOutcome::Failed, e.what());
    }
    std::string dumpPath;

    const std::string& archive = o.archivePath;
    const bool sevenZip = archive.size() >= 6 && archive.compare(archive.size() - 6, 6, ".sal7z") == 0;
    if (sevenZip) {
        SevenZip sz(o.sevenZipProgram);
        if (o.progress) sz.setProgress([&](std::uint64_t d, std::uint64_t t) { o.progress(d, t); return true; });
        std::vector<ArchiveEntry> entries;
        // The backup's own password, then the shipped one; when both fail, the archive's
        // password is asked before the archive is called damaged.
        std::vector<std::string> candidates;
        for (const std::string* p : {&o.backupPassword, &o.archivePassword})
            if (!p->empty() && std::find(candidates.begin(), candidates.end(), *p) == candidates.end())
                candidates.push_back(*p);
        std::string password;
        ArchiveResult listed;
        listed.error = ArchiveError::WrongPassword;
        for (const std::string& p : candidates) {
            listed = sz.list(archive, p, entries);
            password = p;
            if (listed.error != ArchiveError::WrongPassword) break;
        }
        for (int tries = 0; listed.error == ArchiveError::WrongPassword && o.askArchivePassword
                            && tries < kArchivePasswordTries;
             ++tries) {
            std::string typed;
            if (!o.askArchivePassword(typed) || typed.empty()) break;
            listed = sz.list(archive, typed, entries);
            password = std::move(typed);
        }
        if (listed.error == ArchiveError::ProgramMissing) return simple(RestoreOutcome::ArchiveFailed, describe(listed));
        const ArchiveEntry* entry = nullptr;
        for (const ArchiveEntry& e : entries)
            if (!e.folder) entry = &e;
        // 7zz cannot tell an archive whose header is damaged from a wrong password: the
        // message then names both.
        if (listed.error == ArchiveError::WrongPassword)
            return simple(RestoreOutcome::Corrupt, kRestoreWrongPasswordOrCorrupt);
        if (!listed.ok() || !entry) return simple(RestoreOutcome::Corrupt, kRestoreCorrupt);
        ArchiveResult got = sz.extract(archive, password, entry->name, work->path(), &dumpPath);
        if (!got.ok())
            return simple(RestoreOutcome::ArchiveFailed,
                          describe(got) + " - " + QFileInfo(QString::fromStdString(archive)).fileName().toStdString());
    } else {
        QFile source(QString::fromStdString(archive));
        if (!source.open(QIODevice::ReadOnly)) return simple(RestoreOutcome::Corrupt, kRestoreCorrupt);
        dumpPath = work->newFile("dump");
        QFile dest(QString::fromStdString(dumpPath));
        if (!dest.open(QIODevice::WriteOnly)) return simple(RestoreOutcome::Failed, "System error");
        try {
            status("Asteptati se decomprima ......");
            rr::controls::bzip2Decompress(source, dest);
        } catch (const rr::controls::Bzip2Error&) {
            return simple(RestoreOutcome::Corrupt, kRestoreCorrupt);
        }
    }

    DumpScan scan;
    try {
        status("Calculez dimensiunea bazei.....");
        scan = scanDump(dumpPath);
    } catch (const std::exception& e) {
        return simple(RestoreOutcome::Failed, e.what());
    }

    // The backup password: asked unless the archive has no stamp or carries the company's own.
    const std::string ownStamp =
        dm.db.execParams("select gdpr from public.scheme_salarii where id = $1", {dm.idFirma}).scalar().value_or("");
    if (!backupStampIsEmpty(scan.stamp) && scan.stamp != ownStamp) {
        std::string typed;
        const bool given = o.askBackupPassword && o.askBackupPassword(typed);
        const auto verify = o.verifyStamp ? o.verifyStamp : verifyBackupStamp;
        const bool accepted = given && ((!o.masterPassword.empty() && typed == o.masterPassword) || verify(scan.stamp, typed));
        if (!accepted) return simple(RestoreOutcome::WrongPassword, kRestoreWrongPassword);
    }

    const long long program = o.programVersion >= 0 ? o.programVersion : dm.versiuneMajor * 10000LL + dm.versiuneMinor;
    if (scan.version > program) return simple(RestoreOutcome::NewerVersion, newerVersionMessage(scan.version));
    if (!scan.complete) return simple(RestoreOutcome::Incomplete, kRestoreIncomplete);

    status("Trimit datele in server...");
    ApplyTarget target{dm.numeSchema, std::stoll(dm.idFirma)};
    ApplyProgress ap;
    ap.progress = o.progress;
    RestoreResult r = applyDump(dm.db, target, dumpPath, ap);
    if (!r.ok()) return r;

    // The restored row gives the working month and year; the datasets read the new data. The
    // data are in place whatever happens here, so the reading again ends with one message at
    // most: the messages of the datasets that do not open are gathered, never shown one by one,
    // and a server that went away is named once.
    status("Recitesc datele firmei...");
    GatheredDialogs gathered;
    std::string failure;
    try {
        rr::DialogServiceGuard quiet(&gathered);
        rr::data::Result row =
            dm.db.execParams("select luna, anul from public.scheme_salarii where id = $1", {target.companyId});
        if (row.rows() == 1 && !row.isNull(0, 0) && !row.isNull(0, 1))
            dm.setWorkingMonth(std::atoi(row.rawValue(0, 0)), std::atoi(row.rawValue(0, 1)));
        if (o.rebind) {
            rr::data::BindOptions options;
            rr::data::BindSchema(dm, dm.primaLegare, dm.binding(), options);
            dm.tMonitor.refresh();
            dm.tMonitor.locate("id", {target.companyId});
            dm.PrepareSalaryQuery();
            rr::data::BindSchema(modules.extra_dm(), dm.primaLegare, dm.binding(), options);
            rr::data::BindSchema(modules.dmFluturas(), dm.primaLegare, dm.binding(), options);
            dm.EnsureHeadOffice();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!dm.db.isOpen())
        r.message = kRestoreServerGone;
    else if (!failure.empty() || !gathered.texts.empty()) {
        std::string text = failure;
        for (const std::string& t : gathered.texts) text += (text.empty() ? "" : "\n") + t;
        r.message = std::string("Datele au fost restaurate, dar recitirea lor a esuat:\n") + text;
    }
    status("");
    return r;
}

} // namespace rr::admin
