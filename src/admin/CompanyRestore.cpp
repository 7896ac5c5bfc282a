#include "admin/CompanyRestore.h"

#include "admin/BackupStamp.h"
#include "admin/PrivateFolder.h"
#include "admin/DumpReader.h"
#include "admin/SevenZip.h"
#include "controls/Bzip2Stream.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Tdm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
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

// The COPY text form: \N a null, backslash escapes, fields split by tabs.
std::vector<Value> copyFields(const std::string& row)
{
    std::vector<Value> out;
    std::string cur;
    for (std::size_t i = 0; i <= row.size(); ++i) {
        if (i == row.size() || row[i] == '\t') {
            if (cur == "\\N") {
                out.emplace_back();
            } else {
                std::string v;
                for (std::size_t k = 0; k < cur.size(); ++k) {
                    if (cur[k] != '\\' || k + 1 >= cur.size()) { v += cur[k]; continue; }
                    const char e = cur[++k];
                    switch (e) {
                    case 'b': v += '\b'; break;
                    case 'f': v += '\f'; break;
                    case 'n': v += '\n'; break;
                    case 'r': v += '\r'; break;
                    case 't': v += '\t'; break;
                    case 'v': v += '\v'; break;
                    case 'x': {
                        int value = 0, digits = 0;
                        while (digits < 2 && k + 1 < cur.size() && hexDigit(cur[k + 1]) >= 0)
                            value = value * 16 + hexDigit(cur[++k]), ++digits;
                        if (digits == 0) v += 'x';
                        else v += static_cast<char>(value);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            int value = e - '0', digits = 1;
                            while (digits < 3 && k + 1 < cur.size() && cur[k + 1] >= '0' && cur[k + 1] <= '7')
                                value = value * 8 + (cur[++k] - '0'), ++digits;
                            v += static_cast<char>(value);
                        } else {
                            v += e;
                        }
                    }
                }
                out.emplace_back(std::move(v));
            }
            cur.clear();
        } else {
            cur += row[i];
        }
    }
    return out;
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

class Applier {
public:
    Applier(Connection& db, const ApplyTarget& target, std::string savedSchema)
        : db_(db), target_(target), saved_(std::move(savedSchema)), q_(db.quoteIdentifier(target.schema))
    {
        rr::data::Result r = db_.execParams(
            "select c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = c.relnamespace "
            "where n.nspname = $1 and c.relkind in ('r','p','S')",
            {target_.schema});
        for (int i = 0; i < r.rows(); ++i) (r.text(i, 1) == "S" ? sequences_ : tables_).insert(r.text(i, 0));
        rr::data::Result types = db_.exec(
            "select column_name, data_type from information_schema.columns where table_schema = 'public' and "
            "table_name = 'scheme_salarii'");
        for (int i = 0; i < types.rows(); ++i) rowTypes_[types.text(i, 0)] = types.text(i, 1);
    }

    bool standardStrings() const { return standardStrings_; }

    void statement(const std::string& text, std::uint64_t line)
    {
        const std::vector<Token> tokens = tokenize(text, standardStrings_);
        Cursor c(tokens);
        if (c.word("insert")) return insert(c, line);
        // Every other form is checked whole first; the rows waiting go to the server right
        // before it acts.
        if (c.word("update")) return companyRow(c, line);
        if (c.word("set")) return set(c);
        if (c.word("select")) return select(c);
        if (c.word("alter")) return alterTable(c);
        if (c.word("copy")) return copy(c, line);
        throw Refusal{"instructiune nepermisa"};
    }

    void copyData(const std::vector<std::string>& rows, std::uint64_t firstLine)
    {
        if (!copyTable_) throw Refusal{"date COPY fara instructiunea lor"};
        for (std::size_t i = 0; i < rows.size(); ++i) addRow(*copyTable_, copyColumns_, false, copyFields(rows[i]), firstLine + i);
        copyTable_.reset();
        flush();
    }

    void flush()
    {
        if (batch_.empty()) return;
        std::string sql = batchPrefix_;
        std::vector<Value> params;
        params.reserve(batch_.size() * batchWidth_);
        std::size_t k = 1;
        for (std::size_t r = 0; r < batch_.size(); ++r) {
            sql += r ? ",(" : "(";
            for (std::size_t i = 0; i < batchWidth_; ++i) {
                sql += (i ? ",$" : "$") + std::to_string(k++);
                params.push_back(std::move(batch_[r].values[i]));
            }
            sql += ')';
        }
        try {
            Transaction sp(db_);
            db_.execParams(sql, params);
            sp.commit();
        } catch (const DbError& batchError) {
            // Find the row the server refuses, for the message; the savepoint undid the batch.
            std::size_t p = 0;
            for (auto& row : batch_) {
                std::string one = batchPrefix_ + "(";
                std::vector<Value> ps(params.begin() + static_cast<long>(p), params.begin() + static_cast<long>(p + batchWidth_));
                for (std::size_t i = 0; i < batchWidth_; ++i) one += (i ? ",$" : "$") + std::to_string(i + 1);
                one += ')';
                p += batchWidth_;
                try {
                    db_.execParams(one, ps);
                } catch (const DbError& e) {
                    batch_.clear();
                    throw Failure{row.line, e.what()};
                }
            }
            const std::uint64_t line = batch_.front().line;
            batch_.clear();
            throw Failure{line, batchError.what()};
        }
        batch_.clear();
    }

    void finish()
    {
        flush();
        if (copyTable_) throw Refusal{"instructiunea COPY nu are date"};
        // A dump that switched a table's triggers off and never on again does not leave them off.
        for (const std::string& table : switchedOff_) db_.exec("ALTER TABLE " + table + " ENABLE TRIGGER ALL");
        switchedOff_.clear();
    }

private:
    struct Row {
        std::vector<Value> values;
        std::uint64_t line;
    };

    // The company's own table (or sequence) of a name the dump gives.
    std::string own(const QualifiedName& q, bool sequence)
    {
        if (!q.schema.empty()) {
            const bool dumpsOwn = saved_.empty() ? q.schema == target_.schema : q.schema == saved_;
            if (!dumpsOwn) throw Refusal{"numele " + q.schema + "." + q.name + " este din alta schema decat a copiei"};
        }
        const auto& known = sequence ? sequences_ : tables_;
        if (!known.count(q.name))
            throw Refusal{(sequence ? "secventa " : "tabela ") + q.name + " nu este a firmei"};
        return q_ + "." + db_.quoteIdentifier(q.name);
    }

    void addRow(const std::string& table, const std::vector<std::string>& columns, bool overriding,
                std::vector<Value> values, std::uint64_t line)
    {
        if (!columns.empty() && values.size() != columns.size())
            throw Refusal{"numarul valorilor nu este cel al coloanelor"};
        std::string prefix = "INSERT INTO " + table;
        if (!columns.empty()) {
            prefix += " (";
            for (std::size_t i = 0; i < columns.size(); ++i) prefix += (i ? "," : "") + db_.quoteIdentifier(columns[i]);
            prefix += ")";
        }
        if (overriding) prefix += " OVERRIDING SYSTEM VALUE";
        prefix += " VALUES ";
        if (!batch_.empty() && (prefix != batchPrefix_ || values.size() != batchWidth_ ||
                                batch_.size() >= 500 || (batch_.size() + 1) * batchWidth_ > 30000))
            flush();
        if (batch_.empty()) {
            batchPrefix_ = prefix;
            batchWidth_ = values.size();
            if (batchWidth_ == 0) throw Refusal{"rand fara valori"};
        }
        batch_.push_back({std::move(values), line});
    }

    void insert(Cursor& c, std::uint64_t line)
    {
        c.expectWord("into");
        const std::string table = own(qualifiedName(c), false);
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
        do {
            c.expectPunct('(');
            std::vector<Value> values;
            do values.emplace_back(c.value());
            while (c.punct(','));
            c.expectPunct(')');
            addRow(table, columns, overriding, std::move(values), line);
        } while (c.punct(','));
        c.expectEnd();
    }

    void companyRow(Cursor& c, std::uint64_t)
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
            const std::string& type = rowTypes_[col];
            const bool text = type.empty() || type.find("char") != std::string::npos || type == "text";
            params.emplace_back(!text && v && v->empty() ? std::optional<std::string>() : v);
            sql += (params.size() > 1 ? ", " : "") + db_.quoteIdentifier(col) + " = $" + std::to_string(params.size());
        }
        params.emplace_back(target_.companyId);
        sql += " where id = $" + std::to_string(params.size());
        flush();
        db_.execParams(sql, params);
        companyRowDone_ = true;
    }

    void forceSearchPath() { flush(); db_.exec("SET LOCAL search_path TO " + q_ + ", public"); }

    void set(Cursor& c)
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
        if (name == "search_path") return forceSearchPath();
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
        }
        flush();
        // A time-out of a newer server's dump that this server does not know sets nothing here.
        if (name == "transaction_timeout" &&
            db_.execParams("select 1 from pg_settings where name = $1", {name}).rows() == 0)
            return;
        db_.exec("SET LOCAL " + name + " = " + db_.quoteLiteral(text));
    }

    void select(Cursor& c)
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
            return forceSearchPath();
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
            flush();
            db_.execParams("select pg_catalog.setval($1::regclass, $2::bigint, $3::boolean)", {target, value.text, called});
            return;
        }
        throw Refusal{"instructiune nepermisa"};
    }

    void alterTable(Cursor& c)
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
        flush();
        db_.exec("ALTER TABLE " + std::string(only ? "ONLY " : "") + table + " " + what + " TRIGGER ALL");
        if (what == "DISABLE") switchedOff_.insert(table);
        else switchedOff_.erase(table);
    }

    void copy(Cursor& c, std::uint64_t)
    {
        const std::string table = own(qualifiedName(c), false);
        std::vector<std::string> columns;
        if (c.punct('(')) {
            do columns.push_back(c.name());
            while (c.punct(','));
            c.expectPunct(')');
        }
        c.expectWord("from");
        if (!c.word("stdin")) throw Refusal{"COPY se accepta numai din datele copiei (FROM stdin)"};
        c.expectEnd();
        flush();
        copyTable_ = table;
        copyColumns_ = columns;
    }

    Connection& db_;
    const ApplyTarget& target_;
    std::string saved_;
    std::string q_;
    std::set<std::string> tables_, sequences_;
    std::set<std::string> switchedOff_;   // tables whose triggers the dump switched off
    std::map<std::string, std::string> rowTypes_;
    bool standardStrings_ = true;
    bool companyRowDone_ = false;
    std::optional<std::string> copyTable_;
    std::vector<std::string> copyColumns_;
    std::string batchPrefix_;
    std::size_t batchWidth_ = 0;
    std::vector<Row> batch_;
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
    try {
        Transaction tx(db);
        const std::string q = db.quoteIdentifier(target.schema);
        if (scan.latin2) db.exec("SET LOCAL client_encoding = 'LATIN2'");
        db.exec("SET LOCAL search_path TO " + q + ", public");
        // A backup holds the company's closed months too: the closed-month guard lets this
        // transaction write them.
        db.exec("SET LOCAL riradur.istoric = 'on'");
        // The company emptied inside the transaction: refilled below, or left as it was.
        db.execParams("select * from " + q + ".empty_schema($1)", {target.schema});
        Applier applier(db, target, scan.savedSchema);
        DumpStatementReader reader(dumpPath);
        for (;;) {
            reader.setStandardConformingStrings(applier.standardStrings());
            DumpUnit u = reader.next();
            line = u.line;
            if (u.kind == DumpUnit::Kind::End) break;
            if (progress.progress && (reader.linesRead() % 1000 == 0 || u.kind == DumpUnit::Kind::CopyData))
                progress.progress(reader.linesRead(), scan.lines);
            switch (u.kind) {
            case DumpUnit::Kind::Comment:
            case DumpUnit::Kind::Note:
                break;
            case DumpUnit::Kind::Statement:
                text = u.text;
                applier.statement(u.text, u.line);
                break;
            case DumpUnit::Kind::CopyData:
                text.clear();
                applier.copyData(u.rows, u.line);
                break;
            case DumpUnit::Kind::End:
                break;
            }
        }
        text.clear();
        line = 0;
        applier.finish();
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
        ArchiveResult listed = sz.list(archive, o.archivePassword, entries);
        if (listed.error == ArchiveError::ProgramMissing) return simple(RestoreOutcome::ArchiveFailed, describe(listed));
        const ArchiveEntry* entry = nullptr;
        for (const ArchiveEntry& e : entries)
            if (!e.folder) entry = &e;
        // 7zz cannot tell an archive whose header is damaged from a wrong password: the
        // message then names both.
        if (listed.error == ArchiveError::WrongPassword)
            return simple(RestoreOutcome::Corrupt, kRestoreWrongPasswordOrCorrupt);
        if (!listed.ok() || !entry) return simple(RestoreOutcome::Corrupt, kRestoreCorrupt);
        ArchiveResult got = sz.extract(archive, o.archivePassword, entry->name, work->path(), &dumpPath);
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
    // data are in place whatever happens here; a failure is reported with the result.
    try {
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
        r.message = std::string("Datele au fost restaurate, dar recitirea lor a esuat:\n") + e.what();
    }
    status("");
    return r;
}

} // namespace rr::admin
