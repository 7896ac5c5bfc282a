#include "admin/SchemaDump.h"

#include "admin/PrivateFolder.h"

#include "data/Connection.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <vector>

namespace rr::admin {

namespace fs = std::filesystem;

namespace {

// Type oids of the server's built-in types the literals depend on.
constexpr unsigned kBool = 16, kInt8 = 20, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
                   kNumeric = 1700, kDate = 1082, kTime = 1083, kTimestamp = 1114;

// Where a failure happened, for its message.
enum class Stage { General, Tables, Sequences };

struct DumpFailure : std::runtime_error {
    DumpFailure(Stage s, const std::string& what) : std::runtime_error(what), stage(s) {}
    Stage stage;
};

// A plain lower-case name stands without quotes, as the server lists it; any other is quoted
// so that the statement still reads back.
std::string nameInDump(const std::string& name)
{
    static const std::regex plain("[a-z_][a-z0-9_$]*");
    if (std::regex_match(name, plain))
        return name;
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

std::string quotedName(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

bool isNumberText(const char* s)
{
    // Digits with an optional sign, point and exponent; "NaN" and "Infinity" are not.
    if (!*s)
        return false;
    for (const char* p = s; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E'))
            return false;
    return true;
}

void appendQuoted(std::string& out, const char* s, int len)
{
    out += '\'';
    for (int i = 0; i < len; ++i) {
        if (s[i] == '\'')
            out += '\'';
        out += s[i];
    }
    out += '\'';
}

// The literal of one value of a fetched row (the server's text form of it).
void appendLiteral(std::string& out, const rr::data::Result& r, int row, int col, unsigned type)
{
    if (r.isNull(row, col)) {
        out += "NULL";
        return;
    }
    const char* v = r.rawValue(row, col);
    const int len = r.valueLength(row, col);
    switch (type) {
    case kBool:
        out += (v[0] == 't') ? "true" : "false";
        return;
    case kInt4:
    case kInt8:
    case kOid:
        out.append(v, static_cast<std::size_t>(len));
        return;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        if (isNumberText(v)) {
            out.append(v, static_cast<std::size_t>(len));
            return;
        }
        break; // NaN, Infinity: quoted
    case kDate:
    case kTime:
    case kTimestamp:
    default:
        break;
    }
    appendQuoted(out, v, len);
}

class DumpFile {
public:
    explicit DumpFile(const std::string& name) : name_(name)
    {
        // Owner-only: the dump holds the company's personal data in clear.
        f_ = OpenOwnerOnly(name);
        if (!f_)
            throw DumpFailure(Stage::General, "Fisierul " + name + " nu poate fi creat!");
        buf_.reserve(kFlushAt + 65536);
    }
    ~DumpFile()
    {
        if (f_)
            std::fclose(f_);
    }
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    std::string& buffer() { return buf_; }
    void raw(const std::string& text)
    {
        buf_ += text;
        maybeFlush();
    }
    void line(const std::string& text)
    {
        buf_ += text;
        buf_ += "\r\n";
        maybeFlush();
    }
    void endLine()
    {
        buf_ += "\r\n";
        maybeFlush();
    }
    void close()
    {
        flush();
        const int rc = std::fclose(f_);
        f_ = nullptr;
        if (rc != 0)
            throw DumpFailure(Stage::General, "Eroare la scrierea fisierului " + name_);
    }
    void flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
            throw DumpFailure(Stage::General, "Eroare la scrierea fisierului " + name_);
        buf_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    void maybeFlush()
    {
        if (buf_.size() >= kFlushAt)
            flush();
    }
    std::string name_;
    std::FILE* f_ = nullptr;
    std::string buf_;
};

void add(std::atomic<std::uint64_t>* counter, std::uint64_t n)
{
    if (counter)
        counter->store(counter->load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

} // namespace

bool DumpCompanySchema(rr::data::Connection& db, const std::string& fileName, const std::string& schemaName,
                       const std::string& headerText)
{
    DumpHooks hooks;
    return DumpCompanySchema(db, fileName, schemaName, headerText, hooks);
}

bool DumpCompanySchema(rr::data::Connection& db, const std::string& fileName, const std::string& schemaName,
                       const std::string& headerText, DumpHooks& hooks)
{
    hooks.cancelled = false;
    static const std::regex companySchema("salarii[0-9]{4,}");
    if (!std::regex_match(schemaName, companySchema)) {
        rr::dialogs().error("Eroare salvare baza de date!!!\nSchema " + schemaName + " nu este a unei firme");
        return false;
    }
    const std::string schemaQ = quotedName(schemaName);
    const int batch = hooks.batchRows > 0 ? hooks.batchRows : 300;
    auto keepGoing = [&] {
        if (hooks.keepGoing && !hooks.keepGoing()) {
            hooks.cancelled = true;
            return false;
        }
        return true;
    };

    Stage stage = Stage::General;
    try {
        DumpFile out(fileName);
        if (!headerText.empty())
            out.raw(headerText);

        std::string encoding = "UTF8";
        {
            auto r = db.exec("SHOW CLIENT_ENCODING;");
            auto v = r.scalar();
            if (v && !v->empty() && !rr::data::iequals(*v, "utf8")) {
                encoding.clear();
                for (char c : *v)
                    encoding += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        out.line("SET search_path = " + schemaName + ", pg_catalog;");
        out.line("SET SESSION AUTHORIZATION DEFAULT;");
        out.line("--");
        out.line("SET statement_timeout = 0;");
        out.line("SET client_encoding = '" + encoding + "';");
        out.line("SET standard_conforming_strings = on;");
        out.line("SET escape_string_warning = off;");
        out.line("--");

        // Every table is read in one snapshot, so the dump is the company at one moment
        // whatever other workstations commit meanwhile.
        const bool ownTransaction = db.transactionDepth() == 0 && !db.inTransaction();
        rr::data::Transaction tx(db);
        if (ownTransaction) db.exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
        // Dates and times in the ISO form whatever the session's style.
        if (auto style = db.exec("SHOW DateStyle").scalar(); !style || style->rfind("ISO", 0) != 0)
            db.exec("SET LOCAL DateStyle = ISO, YMD");

        auto tables = db.execParams("select cast(tablename as character varying) as tablename from pg_tables "
                                    "where schemaname=$1",
                                    {rr::data::Value(schemaName)});
        if (hooks.progress)
            hooks.progress->store(5);

        stage = Stage::Tables;
        for (int t = 0; t < tables.rows(); ++t) {
            const std::string table = tables.text(t, 0);
            const std::string tableInDump = nameInDump(table);
            out.line("ALTER TABLE " + tableInDump + " DISABLE TRIGGER ALL;");
            add(hooks.progress, 1);

            auto columns = db.execParams(
                "select cast(column_name as character varying) as column_name,cast(data_type as character varying) "
                "as data_type from information_schema.columns where table_schema=$1 and table_name=$2 "
                "order by ordinal_position",
                {rr::data::Value(schemaName), rr::data::Value(table)});
            std::string cursor = "DECLARE _pg_dump_cursor CURSOR FOR SELECT ";
            if (columns.rows() == 0) {
                cursor += "*";
            } else {
                for (int c = 0; c < columns.rows(); ++c) {
                    const std::string name = quotedName(columns.text(c, 0));
                    if (rr::data::iequals(columns.text(c, 1), "character varying"))
                        cursor += "cast(" + name + " as text) as " + name;
                    else
                        cursor += name;
                    cursor += c + 1 < columns.rows() ? "," : " ";
                }
            }
            cursor += " FROM ONLY " + schemaQ + "." + quotedName(table);
            db.exec(cursor);

            std::string prefix;
            std::vector<unsigned> types;
            while (true) {
                if (!keepGoing())
                    return false;
                auto rows = db.exec("FETCH " + std::to_string(batch) + " FROM _pg_dump_cursor");
                if (rows.rows() == 0)
                    break;
                if (prefix.empty()) {
                    prefix = "INSERT INTO " + tableInDump + " (";
                    for (int c = 0; c < rows.columns(); ++c) {
                        if (c)
                            prefix += ", ";
                        prefix += nameInDump(rows.columnName(c));
                        types.push_back(rows.columnType(c));
                    }
                    prefix += ") VALUES (";
                }
                for (int r = 0; r < rows.rows(); ++r) {
                    std::string& b = out.buffer();
                    b += prefix;
                    for (int c = 0; c < rows.columns(); ++c) {
                        if (c)
                            b += ", ";
                        appendLiteral(b, rows, r, c, types[static_cast<std::size_t>(c)]);
                    }
                    out.line(");");
                }
                add(hooks.progress, static_cast<std::uint64_t>(rows.rows()));
            }
            db.exec("CLOSE _pg_dump_cursor");
            out.line("ALTER TABLE " + tableInDump + " ENABLE TRIGGER ALL;");
            out.line("--");
            add(hooks.progress, 3);
        }

        stage = Stage::Sequences;
        auto sequences = db.execParams("SELECT cast(relname as character varying(250)) as relname FROM pg_class "
                                       "WHERE relkind = 'S' and relnamespace in "
                                       "(select oid from pg_namespace where nspname=$1)",
                                       {rr::data::Value(schemaName)});
        for (int s = 0; s < sequences.rows(); ++s) {
            const std::string seq = sequences.text(s, 0);
            auto state = db.exec("select last_value,is_called from " + schemaQ + "." + quotedName(seq));
            if (state.rows() == 0)
                continue;
            if (!keepGoing())
                return false;
            out.line("--");
            out.line("SELECT pg_catalog.setval('" + rr::SqlQuote(nameInDump(seq)) + "', " + state.text(0, 0) + ", " +
                     (rr::data::isBooleanTrueText(state.text(0, 1)) ? "true" : "false") + ");");
            out.line("--");
            add(hooks.progress, 3);
        }

        stage = Stage::General;
        tx.commit();
        out.line("--");
        out.line("-- PostgreSQL database dump complete");
        out.line("--");
        add(hooks.progress, 3);
        out.close();
        return true;
    } catch (const DumpFailure& e) {
        stage = e.stage == Stage::General ? stage : e.stage;
        const std::string text = e.what();
        switch (stage) {
        case Stage::Tables: rr::dialogs().error("Date!!\nBaza de date nu se poate efectua!\n" + text); break;
        case Stage::Sequences: rr::dialogs().error("Secvente!!\nBaza de date nu se poate efectua!\n" + text); break;
        case Stage::General: rr::dialogs().error("Eroare salvare baza de date!!!\n" + text); break;
        }
        return false;
    } catch (const rr::data::DbError& e) {
        const std::string text = e.what();
        switch (stage) {
        case Stage::Tables: rr::dialogs().error("Date!!\nBaza de date nu se poate efectua!\n" + text); break;
        case Stage::Sequences: rr::dialogs().error("Secvente!!\nBaza de date nu se poate efectua!\n" + text); break;
        case Stage::General: rr::dialogs().error("Eroare salvare baza de date!!!\n" + text); break;
        }
        return false;
    }
}

} // namespace rr::admin
