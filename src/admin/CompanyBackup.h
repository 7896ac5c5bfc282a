#pragma once
// The backup of the open company into one password-protected ".sal7z" archive: a dump file
// of SQL text (the header lines naming the company, the program version and the company's
// backup-password stamp, then the data of every table of the company schema) packed by 7zz.
// The window-free sequence; the special-operations menu supplies the save dialog and shows
// the progress through the hooks below.
//
// The clear dump lives only while the backup runs, owner-only in a folder of the user's own
// (PrivateFolder.h): it is removed after a success, a failure and a cancel alike, and at the
// next start after a backup that was killed, so no file of personal data is left behind. The
// tables are read in one snapshot. The archive is written under the backup's name with
// ".<pid>.partial" after it and takes the backup's name only when it is complete and reads back
// with its password (RemoveAbandonedArchives removes those of a killed run); the archive, its
// partial file and the copy where the user chose are owner-only (0600). The password is the
// backup's own once the administrator has chosen it (CompanyBackupPassword.h).
// Passwords (the database's, the archive's) reach pg_dump and 7zz only through their
// standard input, never a command line, a file or a message.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::admin {

// What the month close asks after the backup.
enum class BackupOutcome {
    Made,      // the archive is complete (in the backup folder, and copied where chosen)
    Declined,  // the user gave up: the save dialog, the overwrite question, a cancel
    Failed     // the backup could not be made; the user has been told why
};

enum class BackupPhase {
    Dump,  // "Astept datele din server..." (pg_dump or the in-program dump)
    Pack   // "Asteptati se comprima ......"
};

enum class DumpProducer {
    Automatic,  // pg_dump while the server's version is below 10, else the in-program dump
    PgDump,     // pg_dump (falls back to the in-program dump when the program is missing)
    InProgram   // the in-program dump
};

// The dump file's completeness: the closing comment "PostgreSQL database dump complete"
// (any letter case) within the file's last 4096 bytes, or anywhere in a shorter file.
bool DumpIsComplete(const std::string& dumpFile);

// The archive name "salarizare-<company>_<yyyy>.<mm>_v<major>.<minor>-<dd>.<mm>.<yyyy>-<time>.sal7z"
// for the company name (letters and digits kept, all else "_"), working year and month,
// program version and the moment of the backup (the time as "hh_mm_ss").
std::string BackupFileName(const std::string& companyName, int workingYear, int workingMonth, int versionMajor,
                           int versionMinor, std::chrono::system_clock::time_point when);

class CompanyBackup {
public:
    explicit CompanyBackup(rr::data::Tdm& dm);

    // ---- settings (filled from the installation; tests and the menu may change them)
    // The password the archive is packed with. Empty (the default): the backup's own password
    // kept in passwordFile; when none is kept, a manual backup by an administrator asks
    // choosePassword for one and keeps it there; otherwise the shipped
    // ArchivePassword(dm.xmlSalarii). Never shown nor logged.
    std::string archivePassword;
    std::string passwordFile;     // default: BackupPasswordPath() (mode 0600)
    std::string workingFolder;    // the backup folder is workingFolder + "/backup"; default: the user's data folder
    std::string temporaryFolder;  // the clear dump goes in the user's own folder there; default: the system's temporary folder
    DumpProducer producer = DumpProducer::Automatic;
    // The pg_dump program tried; default: "pg_dump_9_4/pg_dump" (server above 9.3) or
    // "pg_dump" in the program's folder.
    std::string pgDumpProgram;
    std::string sevenZipProgram = "7zz";
    std::chrono::system_clock::time_point now{};  // the moment of the backup; default: the clock

    // ---- hooks (all optional, all called on the caller's thread)
    // The save dialog: called with the proposed file name (manual mode) and again after the
    // free-space warning; the chosen full path, or nullopt when the user cancels.
    std::function<std::optional<std::string>(const std::string& proposedName)> chooseTarget;
    // The backup's own password, asked the first time an administrator makes a manual backup
    // while none is kept (typed twice by the window); nullopt or an empty text gives up the
    // backup (Declined).
    std::function<std::optional<std::string>()> choosePassword;
    // The main window's scrolling text ("Va rog asteptati!! Se salveaza baza de date!").
    std::function<void(const std::string&)> onStatus;
    // A phase starts: its status text, and the progress maximum (dump: the size estimate;
    // pack: the dump file's size).
    std::function<void(BackupPhase, const std::string& text, std::uint64_t maximum)> onPhase;
    // About every 100 ms (and between batches of the in-program dump) with the progress
    // counter; returning false cancels the backup (outcome Declined, nothing left behind).
    // An exception thrown here ends the backup as a failure, with the same clean-up.
    std::function<bool(BackupPhase, std::uint64_t counter)> onProgress;

    // The progress counter: dump lines (pg_dump: line feeds received), then packed bytes.
    std::atomic<std::uint64_t> ProgressCounter{0};

    // The whole backup. Manual mode asks chooseTarget for the place (cancel: Declined),
    // asks before replacing an existing file, packs into the backup folder, checks the free
    // space on the target and copies the archive there, and shows
    // "Salvarea s-a incheiat cu succes!!!". Automatic mode (the month close) writes only into
    // the backup folder and shows no success message. A visitor is refused. The usage log
    // older than six months is purged only after a complete backup.
    BackupOutcome SaveBackup(bool automatic);

    // ---- parts of the sequence, for the menu and the tests
    // Header lines 1 to 5 of the dump, each ended by CR LF.
    std::string BuildHeader();
    // The archive's name for the open company at `now` (or the clock).
    std::string ArchiveFileName() const;
    // After SaveBackup: the archive in the backup folder and the target (empty when none).
    const std::string& archivePath() const { return archivePath_; }
    const std::string& targetPath() const { return targetPath_; }
    // After SaveBackup: the producer that wrote the body (InProgram after a fall-back).
    DumpProducer usedProducer() const { return used_; }
    // After SaveBackup: the clear dump's path while it existed (it never exists afterwards).
    const std::string& dumpPath() const { return dumpPath_; }
    // After SaveBackup: true when the archive was packed with the shipped password.
    bool packedWithShippedPassword() const { return shippedPassword_; }

private:
    bool runPgDump(const std::string& schema, const std::string& header, const std::string& program,
                   bool& cancelled);
    bool runInProgram(const std::string& schema, const std::string& header, bool& cancelled);
    bool progress(BackupPhase phase);

    rr::data::Tdm& dm_;
    std::string archivePath_, targetPath_, dumpPath_;
    DumpProducer used_ = DumpProducer::InProgram;
    bool shippedPassword_ = false;
};

} // namespace rr::admin
