#pragma once
// The company restore: a backup archive (".sal7z", or an old ".sal" bzip2 file) read back into
// the open company.
//
// The archive is unpacked into a private temporary folder that is removed on every ending, the
// dump is checked (backup password, program version, the end marker), and then applied in ONE
// transaction: the company schema is emptied and refilled and the company's row of the company
// list takes the saved identity; any failure rolls all of it back, so the company stays exactly
// as it was, and one message names the failing line.
//
// The dump is applied as data, never as SQL of its own: only the statement forms that the
// backup's dumps contain are accepted (the header's company-row statement; SET lines, with the
// search path always the restored company's; set_config of search_path; ALTER TABLE ...
// DISABLE/ENABLE TRIGGER ALL, INSERT and COPY ... FROM stdin on the company's own tables;
// setval of its own sequences; comments and the notes of pg_dump), their values go to the server
// exactly as the dump holds them, and a name qualified with any schema but the dump's own is
// refused, as is anything else, with a message naming the line.
//
// The rows are loaded by COPY ... FROM STDIN in COPY's text form. The dump is read and checked
// on a reader thread of the restore's own (no window, no connection), while the calling thread
// sends what it has read: the reading and the server's loading overlap.

#include <cstdint>
#include <functional>
#include <string>

namespace rr::data { class Connection; class DataModules; }

namespace rr::admin {

enum class RestoreOutcome {
    Restored,
    Declined,        // a question answered no / the prompt cancelled before anything began
    NoRights,
    Corrupt,         // not an archive of ours, another archive password, damaged bzip2
    ArchiveFailed,   // 7zz failed while unpacking (its message)
    WrongPassword,   // the backup password was refused or the prompt cancelled
    NewerVersion,
    Incomplete,
    Refused,         // a statement the restore does not accept
    Failed           // the server refused a statement; everything rolled back
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    std::string message;      // the user's message ("" for Restored and Declined)
    std::uint64_t line = 0;   // the dump line of a Refused or Failed ending, else 0
    bool ok() const { return outcome == RestoreOutcome::Restored; }
};

inline constexpr int kArchivePasswordTries = 3;

// The messages of the restore.
inline constexpr const char* kRestoreCorrupt = "Baza de date este corupta !\nNu se pot restaura datele !";
inline constexpr const char* kRestoreWrongPasswordOrCorrupt =
    "Parola arhivei este gresita sau arhiva este deteriorata !\nNu se pot restaura datele !";
inline constexpr const char* kRestoreIncomplete = "Baza de date este incompleta !\nNu se pot restaura datele !";
inline constexpr const char* kRestoreWrongPassword = "Parola bazei de date incorecta!\nNu se pot restaura datele !";
inline constexpr const char* kRestoreServerGone =
    "Datele au fost restaurate, dar legatura cu serverul s-a pierdut inainte de recitirea lor.\n"
    "Reporniti aplicatia.";
inline constexpr const char* kRestoreNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
// "Baza de date a fost salvata de pe un program cu versiunea M.m !\nNu se pot restaura datele !"
std::string newerVersionMessage(long long archiveVersion);

// What applying a dump needs to know.
struct ApplyTarget {
    std::string schema;        // the open company's schema, salariiNNNN
    long long companyId = 0;   // its row in public.scheme_salarii
};

struct ApplyProgress {
    // Called now and then with the lines read and the lines of the file.
    std::function<void(std::uint64_t linesRead, std::uint64_t linesTotal)> progress;
};

// Applies a dump file (already unpacked and checked) to the company in one transaction of its
// own (or a savepoint of the caller's): empty_schema of the target, the dump's statements, then
// public.reset_only_seq of the target. Returns Restored, Refused or Failed; on Refused and
// Failed nothing of it stays. The caller's own transaction state is left as it was. The
// progress callback runs on the calling thread, after each batch of the dump that was sent.
RestoreResult applyDump(rr::data::Connection& db, const ApplyTarget& target, const std::string& dumpPath,
                        const ApplyProgress& progress = {});

struct RestoreOptions {
    std::string archivePath;           // ".sal7z" (exact case) for a 7z archive, else bzip2
    // The passwords a ".sal7z" archive is opened with, in this order: the backup's own
    // (ReadBackupPassword, "" when none is kept), then the shipped ArchivePassword (default
    // pelt_kamrod, that of every archive made before); when both fail, askArchivePassword.
    std::string backupPassword;
    std::string archivePassword;
    std::string masterPassword;        // the setting RestoreMasterPassword ("" when none)
    long long programVersion = -1;     // major * 10000 + minor; -1: the data module's
    std::string sevenZipProgram = "7zz";
    std::string tempFolder;            // where the private folder goes; "" = the system's
    // The backup-password prompt: false when cancelled; the typed text in `password`.
    std::function<bool(std::string& password)> askBackupPassword;
    // The archive's password, asked when neither password above opens it (an archive of
    // another installation): false when cancelled; the typed text in `password`. Asked at most
    // kArchivePasswordTries times before the archive is called damaged or not ours.
    std::function<bool(std::string& password)> askArchivePassword;
    // Verifies a typed password against the archive's stamp (the backup-password stamp's own
    // check by default).
    std::function<bool(const std::string& stamp, const std::string& password)> verifyStamp;
    // Phase texts and progress ("Trimit datele in server...", "Recitesc datele firmei...",
    // ...), both may be empty.
    std::function<void(const std::string& text)> status;
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // After a restore, bind the data modules to the company again (off for tests that only
    // look at the tables).
    bool rebind = true;
};

// The whole restore into the open company of `modules` (rights, unpack, checks, apply, the
// working month and year of the restored row, the datasets bound again). Shows nothing: the
// caller shows result.message. No file of the archive's contents is left behind. Once the data
// are committed, whatever goes wrong while they are read again (the server gone, a dataset
// that does not open) ends as Restored with one message.
RestoreResult restoreCompany(rr::data::DataModules& modules, const RestoreOptions& options);

} // namespace rr::admin
