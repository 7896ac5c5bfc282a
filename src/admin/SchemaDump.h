#pragma once
// The in-program dump of a company schema: the data of every table of the schema written as
// SQL statements in the style of pg_dump's plain-text, data-only output with column inserts
// (one INSERT per row between ALTER TABLE ... DISABLE/ENABLE TRIGGER ALL, then the setval of
// every sequence, then the closing comment "-- PostgreSQL database dump complete"). The restore
// reads it like a dump of pg_dump. Every line ends with CR LF.
//
// Texts are written as the server sends them in the connection's client encoding. The
// preamble sets standard_conforming_strings on, so a backslash inside a value stands as it
// is and the restore stores exactly the text that was read whatever the server's default.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace rr::data { class Connection; }

namespace rr::admin {

struct DumpHooks {
    // The progress counter of the backup: set to 5 once the table list is read, then raised
    // about once per line written (1 per DISABLE line and per INSERT, 3 per table end, 3 per
    // sequence, 3 for the end). May be null.
    std::atomic<std::uint64_t>* progress = nullptr;
    // Called before every batch of rows and every sequence (the caller keeps its windows
    // alive there); returning false cancels the dump: it ends without a message and returns
    // false with cancelled set. An exception thrown here ends the dump (its transaction is
    // rolled back, the file closed) and goes on to the caller.
    std::function<bool()> keepGoing;
    // Set when keepGoing cancelled the dump.
    bool cancelled = false;
    // Rows per fetch of the cursor.
    int batchRows = 300;
};

// Writes the header text (unchanged, when not empty) and then the dump of schemaName into
// fileName, replacing the file. True when the whole file was written; false after a message
// to the user through rr::dialogs() (or silently after a cancel). The caller deletes the file
// after a failure. The reads run in one read-only transaction (a savepoint when the
// connection is already inside one). schemaName must be a company schema ("salarii" and four
// or more digits).
bool DumpCompanySchema(rr::data::Connection& db, const std::string& fileName, const std::string& schemaName,
                       const std::string& headerText, DumpHooks& hooks);
bool DumpCompanySchema(rr::data::Connection& db, const std::string& fileName, const std::string& schemaName,
                       const std::string& headerText);

} // namespace rr::admin
