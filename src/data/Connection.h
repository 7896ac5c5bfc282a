#pragma once
// The one connection to the PostgreSQL server, over libpq. Statements with values go as
// bound parameters ($1, $2...); a script runs as one text through the simple protocol.

#include "data/DbError.h"
#include "data/Value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace rr::data {

// The rows of one statement, owned (PQclear on destruction). Columns are read as the
// server's text; a null is nullopt.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* r);
    Result(Result&&) noexcept;
    Result& operator=(Result&&) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result();

    int rows() const;
    int columns() const;
    std::string columnName(int col) const;
    int columnIndex(const std::string& name) const;  // -1 when absent (case-insensitive)
    Oid columnType(int col) const;
    Oid columnTable(int col) const;                  // 0 when not a plain table column
    int columnTableNumber(int col) const;            // attribute number in that table
    bool isNull(int row, int col) const;
    const char* rawValue(int row, int col) const;    // "" for null
    int valueLength(int row, int col) const;
    std::optional<std::string> value(int row, int col) const;
    std::string text(int row, int col) const { return rawValue(row, col); }
    // The first column of the first row, or nullopt when there is no row or it is null.
    std::optional<std::string> scalar() const;
    long long affectedRows() const;                   // rows changed by INSERT/UPDATE/DELETE
    PGresult* raw() const { return r_; }
    // Hands the result over to the caller, who clears it.
    PGresult* release()
    {
        PGresult* r = r_;
        r_ = nullptr;
        return r;
    }
    bool empty() const { return rows() == 0; }

private:
    PGresult* r_ = nullptr;
};

// What the dataset layer needs to know of a table to write its rows.
struct TableInfo {
    Oid oid = 0;
    std::string schema;
    std::string name;
    std::vector<std::string> keyColumns;        // primary key, empty when the table has none
    std::vector<std::pair<int, std::string>> columns;  // attribute number, name
    std::string columnName(int attnum) const;
};

struct ConnectionParams {
    std::string host = "localhost";
    int port = 5432;
    std::string user = "postgres";
    std::string password;       // never logged or shown
    std::string database = "varnelt";
    std::string applicationName;
    int connectTimeoutSeconds = 10;
    // Extra "key=value" conninfo words (sslmode=...), passed as they are.
    std::vector<std::pair<std::string, std::string>> extra;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionParams params;    // host, port, user, protocol and database set before open()

    // Opens with params (an empty password lets libpq use PGPASSWORD or the password file).
    // Throws DbError with the server's text when the connection fails; its sqlState() is
    // kSqlStatePasswordRefused when the server refused the password or wanted one.
    void open();
    void open(const ConnectionParams& p) { params = p; open(); }
    void close();
    bool isOpen() const;

    // Runs after every successful open (the program reads the server version there).
    std::function<void(Connection&)> afterConnect;

    // A whole script as one text through the simple protocol: several statements, no
    // parameter parsing; the result of the last statement is returned. Throws DbError.
    Result exec(const std::string& sql);
    // One statement with bound parameters ($1...); values are sent as text of unknown type,
    // so the server infers their types from the statement as it would for literals.
    Result execParams(const std::string& sql, const std::vector<Value>& params);
    // As execParams, for a statement sent again and again with other values (a dataset's
    // insert, a rule's update): it is kept prepared on the server under a name of this
    // connection, by its text and its values' types, so the server parses and analyses it
    // once and only plans and runs it afterwards. Same effects, results and errors as
    // execParams. A kept statement the server no longer takes as it was (a column of its result
    // changed type, or it was deallocated) is forgotten; outside a transaction it is prepared
    // again and run once more, inside one its error stands and the next call prepares it again.
    Result execPrepared(const std::string& sql, const std::vector<Value>& params);
    // Several such statements in one round trip, run in order; the first one the server
    // refuses is thrown, and those after it do not run. Outside a transaction they run as one:
    // a refusal undoes them all. A statement marked `prepared` goes as through execPrepared.
    struct BoundStatement {
        std::string sql;
        std::vector<Value> params;
        bool prepared = false;
    };
    std::vector<Result> execParamsTogether(const std::vector<BoundStatement>& statements);

    // The statements kept prepared (at most kPreparedKept; the least used lately make room,
    // deallocated on the server once no transaction is open). forgetPrepared() lets them all
    // go: a script through exec() that could change a table or deallocate does it itself, and
    // so does the rollback of a transaction in which such a script ran.
    static constexpr std::size_t kPreparedKept = 64;
    std::size_t preparedCount() const { return prepared_.size(); }
    void forgetPrepared();

    // COPY ... FROM STDIN: copyIn() starts it (the statement must be such a COPY), putCopyData()
    // sends rows in COPY's own format (any split of the text), endCopy() ends it and returns
    // the rows loaded, throwing DbError (its context() names the COPY's line) when the server
    // refused them. abortCopy() gives up a COPY under way; the server then refuses it.
    // Nothing else may run on the connection between copyIn() and the end.
    void copyIn(const std::string& sql);
    void putCopyData(std::string_view data);
    long long endCopy();
    void abortCopy(const std::string& reason);
    bool inCopy() const { return inCopy_; }

    // Transactions. Nested begin() calls become savepoints, so a step that writes several
    // rows can run inside a larger one. A savepoint, and its release, inside a transaction in
    // good order go to the server with the next statement, in the same round trip; one that
    // nothing ran in is never sent.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return txDepth_; }
    bool inTransaction() const;

    // Quoting helpers of the client library.
    std::string quoteIdentifier(const std::string& name) const;
    std::string quoteLiteral(const std::string& text) const;

    int serverVersionNumber() const;           // 150018 for 15.18
    std::string serverParameter(const std::string& name) const;  // "server_encoding"...
    void setClientEncoding(const std::string& encoding);
    PGconn* raw() const { return conn_; }

    // The catalogue entry of a table, looked up once per connection.
    const TableInfo& tableInfo(Oid table);
    // The oid of a table named "name" or "schema.name" (0 when there is none).
    Oid tableOid(const std::string& qualifiedName);
    // Forgets the catalogue entries (after the schema of a company changed).
    void forgetTables() { tables_.clear(); }

    // The warnings the server sent (RAISE WARNING of a script, say) since the last call, their
    // primary texts in order (the latest 100 at most); notices below a warning are dropped.
    std::vector<std::string> takeWarnings();

private:
    [[noreturn]] void throwError(PGresult* r, const std::string& what) const;
    Result check(PGresult* r);
    // The savepoint statements not sent yet, sent on their own.
    void flushPending();
    // The savepoint statements not sent yet and these, in one round trip (or one at a time
    // when the library cannot pipeline).
    std::vector<Result> sendTogether(const std::vector<BoundStatement>& statements);
    struct Step;
    struct Sent;
    Sent sendSteps(const std::vector<Step>& steps);
    // The prepared statements the server holds, by text and types.
    struct PreparedStatement {
        std::string name;
        std::uint64_t lastUse = 0;
    };
    static std::string preparedKey(const std::string& sql, const std::vector<Value>& params);
    // Room for one more kept statement, the least used lately let go when they are too many
    // (never one used since `usedSince`); false when none can be let go now (the statement
    // then goes unnamed).
    bool makeRoomForPrepared(std::uint64_t usedSince);
    // Deallocates the statements let go, when no transaction is open.
    void dropUnusedPrepared();
    // What a text sent unnamed may do to the kept statements: noted before it is sent, and
    // once it ran (whether a transaction holds it).
    void noteScript(const std::string& sql);
    void noteScriptDone();
    struct ScriptDone;
    static void bindTexts(const std::vector<Value>& values, std::vector<std::optional<std::string>>& texts,
                          std::vector<Oid>& types, std::vector<const char*>& ptrs);
    // Whether the transaction is open and in good order (a savepoint cannot fail in it).
    bool transactionInGoodOrder() const;

    struct PendingSavepoint {
        bool release;   // RELEASE SAVEPOINT, else SAVEPOINT
        int level;      // rr_sp_{level}
    };
    static std::string savepointSql(const PendingSavepoint& p);
    std::vector<PendingSavepoint> pending_;

    std::unordered_map<std::string, PreparedStatement> prepared_;
    std::vector<std::string> unusedPrepared_;   // still on the server, to be deallocated
    std::uint64_t preparedUses_ = 0;
    std::uint64_t preparedNames_ = 0;
    bool scriptRunning_ = false;                // one that may change a table is being sent
    bool scriptInTransaction_ = false;          // one ran in the transaction now open

    PGconn* conn_ = nullptr;
    int txDepth_ = 0;
    bool inCopy_ = false;
    std::deque<TableInfo> tables_;
    std::vector<std::string> warnings_;
};

// Begins on construction; rolls back on destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& db) : db_(db) { db_.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& db_;
    bool done_ = false;
};

// Text helpers of the server's formats.
bool isBooleanTrueText(std::string_view text);   // "t" / "true"
std::string lowerAscii(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

} // namespace rr::data
