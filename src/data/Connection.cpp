#include "data/Connection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace rr::data {

namespace {
// The server warnings a connection keeps until they are taken.
constexpr std::size_t kWarningsKept = 100;
} // namespace

// ---------------------------------------------------------------- Result

Result::Result(PGresult* r) : r_(r) {}
Result::Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
Result& Result::operator=(Result&& o) noexcept
{
    if (this != &o) {
        if (r_) PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}
Result::~Result()
{
    if (r_) PQclear(r_);
}

int Result::rows() const { return r_ ? PQntuples(r_) : 0; }
int Result::columns() const { return r_ ? PQnfields(r_) : 0; }
std::string Result::columnName(int col) const { return PQfname(r_, col); }
int Result::columnIndex(const std::string& name) const
{
    for (int i = 0, n = columns(); i < n; ++i)
        if (iequals(PQfname(r_, i), name)) return i;
    return -1;
}
Oid Result::columnType(int col) const { return PQftype(r_, col); }
Oid Result::columnTable(int col) const { return PQftable(r_, col); }
int Result::columnTableNumber(int col) const { return PQftablecol(r_, col); }
bool Result::isNull(int row, int col) const { return PQgetisnull(r_, row, col); }
const char* Result::rawValue(int row, int col) const { return PQgetvalue(r_, row, col); }
int Result::valueLength(int row, int col) const { return PQgetlength(r_, row, col); }
std::optional<std::string> Result::value(int row, int col) const
{
    if (PQgetisnull(r_, row, col)) return std::nullopt;
    return std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
}
std::optional<std::string> Result::scalar() const
{
    if (rows() == 0 || columns() == 0) return std::nullopt;
    return value(0, 0);
}
long long Result::affectedRows() const
{
    const char* t = r_ ? PQcmdTuples(r_) : "";
    return *t ? std::atoll(t) : 0;
}

// ---------------------------------------------------------------- Connection

Connection::Connection() = default;
Connection::~Connection() { close(); }

void Connection::open()
{
    close();
    std::vector<std::string> keys, values;
    auto add = [&](const char* k, const std::string& v) {
        if (!v.empty()) {
            keys.emplace_back(k);
            values.push_back(v);
        }
    };
    add("host", params.host);
    add("port", params.port > 0 ? std::to_string(params.port) : std::string());
    add("user", params.user);
    add("password", params.password);
    add("dbname", params.database);
    add("application_name", params.applicationName);
    add("connect_timeout", params.connectTimeoutSeconds > 0 ? std::to_string(params.connectTimeoutSeconds) : "");
    add("client_encoding", "UTF8");
    // No JIT compilation in the program's sessions. The server compiles every statement whose
    // estimated cost passes jit_above_cost, each time it runs, and the program's statements are
    // read once over a company's rows: a read of 10,000 employees that takes 20 ms took 590 ms
    // once its estimate passed the threshold (570 ms of compiling). The words of PGOPTIONS,
    // which an explicit "options" would otherwise replace, and those given in `extra` follow,
    // so a later "-c jit=on" there still wins.
    std::string options = "-c jit=off";
    if (const char* env = std::getenv("PGOPTIONS"); env && *env) options += std::string(" ") + env;
    for (const auto& [k, v] : params.extra)
        if (k == "options" && !v.empty()) options += " " + v;
    add("options", options);
    for (const auto& [k, v] : params.extra)
        if (k != "options") add(k.c_str(), v);

    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].c_str());
        v.push_back(values[i].c_str());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // The connection is made step by step, so that a failure can be told apart by how far it
    // got: a server that refused the password (or wanted one that was not given) never
    // reported the authentication as done.
    PGconn* c = PQconnectStartParams(k.data(), v.data(), 0);
    if (!c) throw DbError("out of memory while connecting");
    bool authenticated = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(params.connectTimeoutSeconds);
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(c) != CONNECTION_BAD && polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        int timeout = -1;
        if (params.connectTimeoutSeconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            timeout = int(left.count());
        }
        pollfd fd{PQsocket(c), short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&fd, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) break;   // timed out
        polling = PQconnectPoll(c);
        switch (PQstatus(c)) {
        case CONNECTION_AUTH_OK:
        case CONNECTION_SETENV:
        case CONNECTION_CHECK_WRITABLE:
        case CONNECTION_CONSUME:
        case CONNECTION_CHECK_TARGET:
        case CONNECTION_CHECK_STANDBY:
        case CONNECTION_OK: authenticated = true; break;
        default: break;
        }
    }
    if (PQstatus(c) != CONNECTION_OK || polling != PGRES_POLLING_OK) {
        std::string msg = PQerrorMessage(c);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        if (msg.empty()) msg = "timeout expired";
        const bool password = !authenticated && (PQconnectionNeedsPassword(c) || PQconnectionUsedPassword(c));
        PQfinish(c);
        throw DbError(msg, password ? kSqlStatePasswordRefused : "08001");
    }
    conn_ = c;
    txDepth_ = 0;
    pending_.clear();
    // A new session holds no prepared statement.
    prepared_.clear();
    unusedPrepared_.clear();
    scriptInTransaction_ = false;
    tables_.clear();
    // Notices (NOTICE: ... does not exist, skipping) are not the user's business.
    warnings_.clear();
    PQsetNoticeReceiver(
        conn_,
        [](void* self, const PGresult* r) {
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            const char* text = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            // Nobody may ever take them: the list keeps the latest few only.
            auto& warnings = static_cast<Connection*>(self)->warnings_;
            if (severity && text && std::strcmp(severity, "WARNING") == 0) {
                if (warnings.size() >= kWarningsKept) warnings.erase(warnings.begin());
                warnings.emplace_back(text);
            }
        },
        this);
    if (afterConnect) afterConnect(*this);
}

std::vector<std::string> Connection::takeWarnings()
{
    std::vector<std::string> out;
    out.swap(warnings_);
    return out;
}

void Connection::close()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    txDepth_ = 0;
    pending_.clear();
    prepared_.clear();
    unusedPrepared_.clear();
    scriptInTransaction_ = false;
    inCopy_ = false;
}

bool Connection::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void Connection::throwError(PGresult* r, const std::string& what) const
{
    std::string msg, state, context;
    if (r) {
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        const char* hint = PQresultErrorField(r, PG_DIAG_MESSAGE_HINT);
        const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY);
        const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        if (const char* where = PQresultErrorField(r, PG_DIAG_CONTEXT)) context = where;
        if (primary) {
            msg = std::string(severity ? severity : "ERROR") + ":  " + primary;
            if (detail) msg += std::string("\nDETAIL:  ") + detail;
            if (hint) msg += std::string("\nHINT:  ") + hint;
        } else {
            msg = PQresultErrorMessage(r);
        }
        if (code) state = code;
        PQclear(r);
    }
    if (msg.empty() && conn_) msg = PQerrorMessage(conn_);
    if (msg.empty()) msg = what;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    throw DbError(msg, state, context);
}

Result Connection::check(PGresult* r)
{
    if (!r) throwError(nullptr, "no result from the server");
    auto st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY || st == PGRES_COPY_IN ||
        st == PGRES_COPY_OUT)
        return Result(r);
    throwError(r, "statement failed");
}

// ---------------------------------------------------------------- kept prepared statements

namespace {

// The kept statements let go inside a transaction (deallocated once it ends) before no more are
// kept until then, and how many are deallocated together.
constexpr std::size_t kUnusedPreparedKept = 64;
constexpr std::size_t kUnusedPreparedBatch = 8;

enum class ScriptKind {
    Plain,
    MayChangeTables,   // may add, drop or retype a column, or change which table a name means
    Deallocates,       // may deallocate prepared statements
};

// What a text sent unnamed may do to the statements kept prepared, from its words (a word
// inside a literal or an identifier counts too: it only costs preparing them again).
ScriptKind scriptKind(std::string_view sql)
{
    ScriptKind kind = ScriptKind::Plain;
    const auto word = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    for (std::size_t i = 0, n = sql.size(); i < n;) {
        if (!word(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && word(static_cast<unsigned char>(sql[j]))) ++j;
        const std::string_view w = sql.substr(i, j - i);
        if (iequals(w, "deallocate") || iequals(w, "discard")) return ScriptKind::Deallocates;
        if (iequals(w, "create") || iequals(w, "alter") || iequals(w, "drop") || iequals(w, "search_path"))
            kind = ScriptKind::MayChangeTables;
        i = j;
    }
    return kind;
}

} // namespace

// Notes, however the statement ended, that a text that may change a table was sent.
struct Connection::ScriptDone {
    Connection& db;
    explicit ScriptDone(Connection& c) : db(c) {}
    ~ScriptDone() { db.noteScriptDone(); }
    ScriptDone(const ScriptDone&) = delete;
    ScriptDone& operator=(const ScriptDone&) = delete;
};

namespace {

bool hasState(const PGresult* r, const char* state)
{
    const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return code && std::strcmp(code, state) == 0;
}

} // namespace

Result Connection::exec(const std::string& sql)
{
    if (!conn_) throw DbError("not connected to the database server", "08003");
    // Sent on their own: a script that does not parse must not take its savepoint with it.
    flushPending();
    noteScript(sql);
    ScriptDone done(*this);
    return check(PQexec(conn_, sql.c_str()));
}

std::string Connection::savepointSql(const PendingSavepoint& p)
{
    return std::string(p.release ? "RELEASE SAVEPOINT" : "SAVEPOINT") + " rr_sp_" + std::to_string(p.level);
}

void Connection::flushPending()
{
    if (pending_.empty()) return;
    std::string sql;
    for (const auto& p : pending_) sql += (sql.empty() ? "" : "; ") + savepointSql(p);
    pending_.clear();
    check(PQexec(conn_, sql.c_str()));
}

bool Connection::transactionInGoodOrder() const
{
    return conn_ && PQtransactionStatus(conn_) == PQTRANS_INTRANS;
}

void Connection::noteScript(const std::string& sql)
{
    switch (scriptKind(sql)) {
    case ScriptKind::Plain: break;
    case ScriptKind::MayChangeTables:
        // Kept statements would be analysed again by the server anyway; one whose result
        // changes would be refused, so they are all prepared afresh.
        forgetPrepared();
        scriptRunning_ = true;
        break;
    case ScriptKind::Deallocates:
        // The server may hold none of them now: their names are never used again.
        prepared_.clear();
        unusedPrepared_.clear();
        break;
    }
}

void Connection::noteScriptDone()
{
    // A rollback brings back the tables as they were: what was prepared since goes then.
    if (scriptRunning_ && inTransaction()) scriptInTransaction_ = true;
    scriptRunning_ = false;
}

void Connection::forgetPrepared()
{
    for (auto& [key, st] : prepared_) unusedPrepared_.push_back(std::move(st.name));
    prepared_.clear();
}

std::string Connection::preparedKey(const std::string& sql, const std::vector<Value>& params)
{
    std::string key = sql;
    key += '\0';
    for (const auto& v : params) key += std::to_string(v.typeOid()) + ',';
    return key;
}

void Connection::dropUnusedPrepared()
{
    if (unusedPrepared_.empty() || !conn_ || inTransaction() || !pending_.empty()) return;
    std::string sql;
    for (const auto& name : unusedPrepared_) sql += (sql.empty() ? "" : "; ") + ("DEALLOCATE " + quoteIdentifier(name));
    unusedPrepared_.clear();
    // Outside a transaction: a name the server no longer had changes nothing else.
    if (PGresult* r = PQexec(conn_, sql.c_str())) PQclear(r);
}

bool Connection::makeRoomForPrepared(std::uint64_t usedSince)
{
    if (unusedPrepared_.size() >= kUnusedPreparedKept) return false;
    if (prepared_.size() < kPreparedKept) return true;
    auto oldest = prepared_.end();
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
        if (oldest == prepared_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    // One the statements being sent use stays.
    if (oldest == prepared_.end() || oldest->second.lastUse > usedSince) return false;
    unusedPrepared_.push_back(std::move(oldest->second.name));
    prepared_.erase(oldest);
    return true;
}

// ---------------------------------------------------------------- statements with values

// One message of a round trip: a text without values (a savepoint), a statement with values,
// the preparing of a kept statement, or the running of one.
struct Connection::Step {
    enum class Kind { Text, Params, Prepare, Run } kind = Kind::Text;
    const std::string* sql = nullptr;           // Text, Params, Prepare
    std::string name;                           // Prepare, Run
    const std::vector<Value>* params = nullptr; // Params, Prepare (their types), Run
    std::string key;                            // Prepare, Run: the kept statement's key
    bool kept = false;                          // Run: of a statement prepared by an earlier call
};

// What the server answered, step by step.
struct Connection::Sent {
    std::vector<Result> results;   // one a step; empty for a step that did not run
    int failed = -1;               // the first step the server refused
    std::string error;             // the library's text when the steps could not all be sent
    bool oneByOne = false;         // several steps, each run on its own (no pipeline)
};

Result Connection::execParams(const std::string& sql, const std::vector<Value>& values)
{
    if (!conn_) throw DbError("not connected to the database server", "08003");
    if (!pending_.empty()) {
        std::vector<Result> r = sendTogether({{sql, values}});
        return std::move(r.back());
    }
    std::vector<std::optional<std::string>> texts;
    std::vector<Oid> types;
    std::vector<const char*> ptrs;
    bindTexts(values, texts, types, ptrs);
    noteScript(sql);
    ScriptDone done(*this);
    return check(PQexecParams(conn_, sql.c_str(), int(ptrs.size()), types.data(), ptrs.data(), nullptr, nullptr, 0));
}

Result Connection::execPrepared(const std::string& sql, const std::vector<Value>& values)
{
    if (!conn_) throw DbError("not connected to the database server", "08003");
    std::vector<Result> r = sendTogether({{sql, values, true}});
    return std::move(r.back());
}

std::vector<Result> Connection::execParamsTogether(const std::vector<BoundStatement>& statements)
{
    if (!conn_) throw DbError("not connected to the database server", "08003");
    if (statements.empty()) return {};
    return sendTogether(statements);
}

void Connection::bindTexts(const std::vector<Value>& values, std::vector<std::optional<std::string>>& texts,
                           std::vector<Oid>& types, std::vector<const char*>& ptrs)
{
    texts.reserve(values.size());
    types.reserve(values.size());
    for (const auto& v : values) {
        texts.push_back(v.toParamText());
        types.push_back(v.typeOid());
    }
    ptrs.reserve(values.size());
    for (const auto& t : texts) ptrs.push_back(t ? t->c_str() : nullptr);
}

Connection::Sent Connection::sendSteps(const std::vector<Step>& steps)
{
    Sent out;
    out.results.resize(steps.size());
    // Sends one step: in a pipeline it is queued, otherwise its result is returned.
    const auto send = [this](const Step& s, bool queued) -> std::pair<bool, PGresult*> {
        std::vector<std::optional<std::string>> texts;
        std::vector<Oid> types;
        std::vector<const char*> ptrs;
        if (s.params) bindTexts(*s.params, texts, types, ptrs);
        const int n = int(ptrs.size());
        switch (s.kind) {
        case Step::Kind::Text:
            if (queued) return {PQsendQueryParams(conn_, s.sql->c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1, nullptr};
            return {true, PQexecParams(conn_, s.sql->c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)};
        case Step::Kind::Params:
            if (queued)
                return {PQsendQueryParams(conn_, s.sql->c_str(), n, types.data(), ptrs.data(), nullptr, nullptr, 0) == 1,
                        nullptr};
            return {true, PQexecParams(conn_, s.sql->c_str(), n, types.data(), ptrs.data(), nullptr, nullptr, 0)};
        case Step::Kind::Prepare:
            if (queued) return {PQsendPrepare(conn_, s.name.c_str(), s.sql->c_str(), n, types.data()) == 1, nullptr};
            return {true, PQprepare(conn_, s.name.c_str(), s.sql->c_str(), n, types.data())};
        case Step::Kind::Run:
            if (queued) return {PQsendQueryPrepared(conn_, s.name.c_str(), n, ptrs.data(), nullptr, nullptr, 0) == 1, nullptr};
            return {true, PQexecPrepared(conn_, s.name.c_str(), n, ptrs.data(), nullptr, nullptr, 0)};
        }
        return {false, nullptr};
    };
    const auto refused = [](PGresult* r) {
        const auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY && st != PGRES_COPY_IN &&
               st != PGRES_COPY_OUT;
    };
    if (steps.size() == 1 || PQenterPipelineMode(conn_) != 1) {
        // One at a time, as the server would have run them anyway.
        out.oneByOne = steps.size() > 1;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            PGresult* r = send(steps[i], false).second;
            if (!r) {
                out.error = PQerrorMessage(conn_);
                out.failed = int(i);
                break;
            }
            out.results[i] = Result(r);
            if (refused(r)) {
                out.failed = int(i);
                break;
            }
        }
        return out;
    }
    // In one round trip. The server runs them in order and skips those after one that fails,
    // up to the sync.
    std::size_t queued = 0;
    while (queued < steps.size() && send(steps[queued], true).first) ++queued;
    if (queued < steps.size()) out.error = PQerrorMessage(conn_);
    const bool synced = PQpipelineSync(conn_) == 1;
    for (std::size_t i = 0; i < queued && synced; ++i) {
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        const auto st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
        } else {
            out.results[i] = Result(r);
            if (refused(r) && out.failed < 0) out.failed = int(i);
        }
        while (PGresult* more = PQgetResult(conn_)) PQclear(more);
    }
    if (synced)
        while (PGresult* r = PQgetResult(conn_)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
    // Back to one statement at a time (whatever the server still sends is dropped).
    for (int tries = 0; PQexitPipelineMode(conn_) != 1 && tries < 100; ++tries)
        if (PGresult* r = PQgetResult(conn_)) PQclear(r);
    if (out.failed < 0 && (!synced || queued < steps.size() || !out.results.back().raw())) {
        if (out.error.empty()) out.error = PQerrorMessage(conn_);
        out.failed = int(steps.size()) - 1;
    }
    return out;
}

std::vector<Result> Connection::sendTogether(const std::vector<BoundStatement>& statements)
{
    // Outside a transaction a kept statement the server no longer takes can be prepared again
    // and run once more: the round trip that failed changed nothing.
    const bool outsideTransaction = pending_.empty() && !inTransaction();
    if (outsideTransaction && unusedPrepared_.size() >= kUnusedPreparedBatch) dropUnusedPrepared();
    for (int attempt = 0;; ++attempt) {
        std::vector<std::string> savepoints;
        for (const auto& p : pending_) savepoints.push_back(savepointSql(p));
        pending_.clear();
        std::vector<Step> steps;
        steps.reserve(savepoints.size() + 2 * statements.size());
        for (const auto& sp : savepoints) steps.push_back({Step::Kind::Text, &sp, {}, nullptr, {}, false});
        const std::uint64_t usedSince = preparedUses_;
        std::vector<std::size_t> resultStep;
        bool script = false, deallocates = false;
        for (const auto& st : statements) {
            if (!st.prepared) {
                const ScriptKind kind = scriptKind(st.sql);
                script = script || kind == ScriptKind::MayChangeTables;
                deallocates = deallocates || kind == ScriptKind::Deallocates;
                noteScript(st.sql);
                steps.push_back({Step::Kind::Params, &st.sql, {}, &st.params, {}, false});
            } else {
                std::string key = preparedKey(st.sql, st.params);
                auto it = prepared_.find(key);
                auto same = std::find_if(steps.begin(), steps.end(), [&](const Step& s) {
                    return s.kind == Step::Kind::Prepare && s.key == key;
                });
                if (it != prepared_.end()) {
                    it->second.lastUse = ++preparedUses_;
                    steps.push_back({Step::Kind::Run, nullptr, it->second.name, &st.params, std::move(key), true});
                } else if (same != steps.end()) {
                    std::string name = same->name;
                    steps.push_back({Step::Kind::Run, nullptr, std::move(name), &st.params, std::move(key), false});
                } else if (makeRoomForPrepared(usedSince)) {
                    const std::string name = "rr_ps_" + std::to_string(++preparedNames_);
                    steps.push_back({Step::Kind::Prepare, &st.sql, name, &st.params, key, false});
                    steps.push_back({Step::Kind::Run, nullptr, name, &st.params, std::move(key), false});
                } else {
                    steps.push_back({Step::Kind::Params, &st.sql, {}, &st.params, {}, false});
                }
            }
            resultStep.push_back(steps.size() - 1);
        }
        Sent sent = sendSteps(steps);
        // The statements the server now holds prepared.
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].kind == Step::Kind::Prepare && sent.results[i].raw() &&
                PQresultStatus(sent.results[i].raw()) == PGRES_COMMAND_OK)
                prepared_[steps[i].key] = {steps[i].name, ++preparedUses_};
        if (script) {
            // Those prepared before it in this round trip may have seen the tables as they were.
            forgetPrepared();
            scriptRunning_ = true;
            noteScriptDone();
        }
        if (deallocates) {
            prepared_.clear();
            unusedPrepared_.clear();
        }
        if (sent.failed >= 0) {
            const Step& failed = steps[std::size_t(sent.failed)];
            PGresult* r = sent.results[std::size_t(sent.failed)].raw();
            bool stale = false;
            if (failed.kind == Step::Kind::Run && failed.kept) {
                if (hasState(r, "26000")) {
                    // Deallocated behind this connection's back: none of them is trusted.
                    prepared_.clear();
                    unusedPrepared_.clear();
                    stale = true;
                } else if (hasState(r, "0A000")) {
                    // Its result would change ("cached plan must not change result type").
                    if (auto it = prepared_.find(failed.key); it != prepared_.end()) {
                        unusedPrepared_.push_back(std::move(it->second.name));
                        prepared_.erase(it);
                    }
                    stale = true;
                }
            }
            // Again only when the round trip that failed was one transaction (nothing of it stayed).
            if (stale && outsideTransaction && !sent.oneByOne && attempt == 0) continue;
            if (r) throwError(sent.results[std::size_t(sent.failed)].release(), "statement failed");
            throw DbError(sent.error.empty() ? std::string("statement failed") : sent.error);
        }
        std::vector<Result> out;
        out.reserve(statements.size());
        for (std::size_t i : resultStep) out.push_back(std::move(sent.results[i]));
        return out;
    }
}

void Connection::copyIn(const std::string& sql)
{
    if (!conn_) throw DbError("not connected to the database server", "08003");
    flushPending();
    PGresult* r = PQexec(conn_, sql.c_str());
    if (r && PQresultStatus(r) == PGRES_COPY_IN) {
        PQclear(r);
        inCopy_ = true;
        return;
    }
    // Not a COPY FROM STDIN: a statement that ran (or failed) on its own.
    if (r && PQresultStatus(r) != PGRES_FATAL_ERROR) {
        PQclear(r);
        throw DbError("not a COPY ... FROM STDIN statement");
    }
    throwError(r, "COPY failed");
}

void Connection::putCopyData(std::string_view data)
{
    if (!inCopy_) throw DbError("no COPY under way");
    while (!data.empty()) {
        // libpq takes an int length: large texts go in parts.
        const std::size_t n = std::min<std::size_t>(data.size(), 1u << 30);
        if (PQputCopyData(conn_, data.data(), static_cast<int>(n)) != 1) {
            // The server ended the COPY with an error (its result says which row), or the
            // connection is gone.
            inCopy_ = false;
            PGresult* failed = nullptr;
            while (PGresult* r = PQgetResult(conn_)) {
                const auto st = PQresultStatus(r);
                if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT) {
                    PQclear(r);
                    break;
                }
                if (!failed && st == PGRES_FATAL_ERROR) failed = r;
                else PQclear(r);
            }
            throwError(failed, "the COPY data could not be sent");
        }
        data.remove_prefix(n);
    }
}

long long Connection::endCopy()
{
    if (!inCopy_) throw DbError("no COPY under way");
    inCopy_ = false;
    if (PQputCopyEnd(conn_, nullptr) != 1) throwError(nullptr, "the COPY could not be ended");
    // The COPY's result, then the end of the results.
    PGresult* failed = nullptr;
    long long rows = 0;
    while (PGresult* r = PQgetResult(conn_)) {
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            const char* n = PQcmdTuples(r);
            rows = n && *n ? std::atoll(n) : 0;
            PQclear(r);
        } else if (!failed) {
            failed = r;
        } else {
            PQclear(r);
        }
    }
    if (failed) throwError(failed, "COPY failed");
    if (PQstatus(conn_) != CONNECTION_OK) throwError(nullptr, "the connection was lost during COPY");
    return rows;
}

void Connection::abortCopy(const std::string& reason)
{
    if (!inCopy_) return;
    inCopy_ = false;
    if (PQputCopyEnd(conn_, reason.c_str()) == 1)
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
}

void Connection::begin()
{
    if (txDepth_ == 0 && !inTransaction())
        exec("BEGIN");
    else if (transactionInGoodOrder())
        pending_.push_back({false, txDepth_});
    else
        exec("SAVEPOINT rr_sp_" + std::to_string(txDepth_));
    ++txDepth_;
}

void Connection::commit()
{
    if (txDepth_ <= 0) throw DbError("commit without a transaction");
    --txDepth_;
    if (txDepth_ == 0) {
        // The commit releases every savepoint.
        pending_.clear();
        const bool script = scriptInTransaction_;
        scriptInTransaction_ = false;
        try {
            exec("COMMIT");
        } catch (...) {
            // Refused at the commit, the transaction was rolled back.
            if (script) forgetPrepared();
            throw;
        }
    } else if (!pending_.empty() && !pending_.back().release && pending_.back().level == txDepth_) {
        pending_.pop_back();   // nothing ran in it
    } else if (transactionInGoodOrder()) {
        pending_.push_back({true, txDepth_});
    } else {
        exec("RELEASE SAVEPOINT rr_sp_" + std::to_string(txDepth_));
    }
}

void Connection::rollback()
{
    if (txDepth_ <= 0) throw DbError("rollback without a transaction");
    // A COPY under way is given up first: the connection takes no statement during it.
    abortCopy("rolled back");
    --txDepth_;
    // The tables come back as they were before a script changed them: what was prepared since
    // would not fit them.
    if (scriptInTransaction_) forgetPrepared();
    if (txDepth_ == 0) {
        pending_.clear();
        scriptInTransaction_ = false;
        exec("ROLLBACK");
        return;
    }
    const int level = txDepth_;
    auto notSent = std::find_if(pending_.rbegin(), pending_.rend(),
                                [level](const PendingSavepoint& p) { return !p.release && p.level == level; });
    if (notSent != pending_.rend()) {
        // Never sent: nothing ran in it, and what is queued after it was inside it.
        pending_.erase(std::prev(notSent.base()), pending_.end());
        return;
    }
    // The savepoints released inside it go with it.
    std::erase_if(pending_, [level](const PendingSavepoint& p) { return p.level > level; });
    // Rolled back and let go: a savepoint rolled back to stays defined, and a loop of
    // rolled-back steps would pile them up inside the one transaction.
    const std::string name = "rr_sp_" + std::to_string(level);
    exec("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
}

bool Connection::inTransaction() const
{
    return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

std::string Connection::quoteIdentifier(const std::string& name) const
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Connection::quoteLiteral(const std::string& text) const
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

int Connection::serverVersionNumber() const { return conn_ ? PQserverVersion(conn_) : 0; }

std::string Connection::serverParameter(const std::string& name) const
{
    const char* v = conn_ ? PQparameterStatus(conn_, name.c_str()) : nullptr;
    return v ? v : "";
}

void Connection::setClientEncoding(const std::string& encoding)
{
    if (!conn_ || PQsetClientEncoding(conn_, encoding.c_str()) != 0)
        throw DbError("could not set the client encoding to " + encoding);
}

const TableInfo& Connection::tableInfo(Oid table)
{
    for (const auto& t : tables_)
        if (t.oid == table) return t;
    TableInfo info;
    info.oid = table;
    const std::string oid = std::to_string(table);
    Result r = execParams("select n.nspname, c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                          "where c.oid = $1::oid",
                          {oid});
    if (r.rows() == 0) throw DbError("table " + oid + " not found");
    info.schema = r.text(0, 0);
    info.name = r.text(0, 1);
    Result cols = execParams("select attnum, attname from pg_attribute where attrelid = $1::oid and attnum > 0 "
                             "and not attisdropped order by attnum",
                             {oid});
    for (int i = 0; i < cols.rows(); ++i) info.columns.emplace_back(std::atoi(cols.rawValue(i, 0)), cols.text(i, 1));
    Result keys = execParams("select a.attname from pg_index i join pg_attribute a on a.attrelid = i.indrelid "
                             "and a.attnum = any(i.indkey) where i.indrelid = $1::oid and i.indisprimary "
                             "order by array_position(i.indkey::int2[], a.attnum)",
                             {oid});
    for (int i = 0; i < keys.rows(); ++i) info.keyColumns.push_back(keys.text(i, 0));
    tables_.push_back(std::move(info));
    return tables_.back();
}

Oid Connection::tableOid(const std::string& qualifiedName)
{
    Result r = execParams("select to_regclass($1)::oid", {qualifiedName});
    auto v = r.scalar();
    return v ? Oid(std::stoul(*v)) : 0;
}

std::string TableInfo::columnName(int attnum) const
{
    for (const auto& [n, name] : columns)
        if (n == attnum) return name;
    return {};
}

// ---------------------------------------------------------------- Transaction

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    db_.commit();
    done_ = true;
}

// ---------------------------------------------------------------- text helpers

bool isBooleanTrueText(std::string_view t) { return t == "t" || t == "true"; }

namespace {
// A to Z made lower case, every other byte as it is (no locale: these are names and keywords).
constexpr char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
} // namespace

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (auto& c : out) c = foldAscii(c);
    return out;
}

bool iequals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

} // namespace rr::data
