#pragma once
// The archive layer of the backup and the restore: password-protected 7z archives made,
// listed, tested and unpacked by the `7zz` command (7-Zip), run as a child process through
// the child-process runner TKelmarRedirect from an argument vector.
//
// The password is given in memory and reaches 7zz only through its standard input: a bare
// "-p" on "a" makes it ask, and "l", "t" and "e" ask by themselves for an archive whose
// header is encrypted. It never stands on a command line, in the environment or in a file,
// and no message of this layer repeats it.
//
// Every operation runs on the caller's thread and returns when 7zz has ended. While it runs
// the caller's progress handler is called about every 100 ms with the bytes processed so far
// (worked out from 7zz's percentage and the size of what is packed or unpacked) and the total;
// a handler that returns false cancels the operation (7zz is ended, a half-written archive is
// removed, the result is Cancelled).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::data { class SalariiDocument; }

namespace rr::admin {

// The archive password the installation ships: the setting aplicatie/parolaArhiva (attribute
// valoare) of salarii.xml, or kDefaultArchivePassword when it is missing or empty. The maker's
// packages are opened with it; the backup packs with it only until the backup's own password
// is chosen (CompanyBackupPassword.h), and the restore tries it after that one, since every
// archive made before was packed with it.
inline constexpr const char* kArchivePasswordSetting = "aplicatie/parolaArhiva";
inline constexpr const char* kDefaultArchivePassword = "pelt_kamrod";
std::string ArchivePassword(const rr::data::SalariiDocument& settings);

// The message when 7zz takes the password for wrong and cannot be sure.
inline constexpr const char* kWrongPasswordOrDamaged = "Parola arhivei este gresita sau arhiva este deteriorata!";

enum class ArchiveError {
    None,
    ProgramMissing,  // 7zz cannot be found or started
    NotFound,        // the archive (or a file to pack) does not exist
    WrongPassword,   // 7zz takes the password for wrong: it is, or the encrypted part is damaged
                     // (7zz cannot tell them apart); the message names both
    Damaged,         // not a 7z archive, truncated, or its data fail the check (also encrypted
                     // data, once the encrypted header has opened with the same password)
    Cancelled,       // the progress handler asked to stop
    Failed           // any other failure of 7zz (disk full, cannot write, ...)
};

struct ArchiveResult {
    ArchiveError error = ArchiveError::None;
    // A readable text for the user (Romanian where the program shows it, else 7zz's own
    // error lines); empty on success. It never holds the password.
    std::string message;
    // 7zz's exit code (-1 when it did not run to its end).
    int exitCode = -1;

    bool ok() const { return error == ArchiveError::None; }
    explicit operator bool() const { return ok(); }
};

struct ArchiveEntry {
    std::string name;        // the stored name (our archives store it without a path)
    std::int64_t index = -1; // position in the archive, from 0, in archive order
    std::uint64_t size = 0;  // unpacked size in bytes
    bool folder = false;
    bool link = false;       // a symbolic link (its attributes say so)
};

// bytesDone / bytesTotal of the current operation; return false to cancel.
using ArchiveProgress = std::function<bool(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;

class SevenZip {
public:
    // program: the 7zz command, looked up in PATH when it names no folder.
    explicit SevenZip(std::string program = "7zz");

    // Called on the caller's thread while 7zz runs (about every 100 ms); may be empty.
    void setProgress(ArchiveProgress progress) { progress_ = std::move(progress); }

    // A new archive at archivePath (an existing file of that name is replaced) holding the
    // files, stored without their folders: 7z format, LZMA at the "fast" strength, one
    // volume, data and file names encrypted with the password (header encryption). The
    // archive is written owner-only (0600) from its first byte. On any failure no archive is
    // left at archivePath.
    ArchiveResult create(const std::string& archivePath, const std::vector<std::string>& files,
                         std::string_view password);

    // The entries of the archive in archive order. A wrong password gives WrongPassword and
    // no entry; a file that is not a 7z archive, or is cut short, gives Damaged.
    ArchiveResult list(const std::string& archivePath, std::string_view password,
                       std::vector<ArchiveEntry>& entries);

    // Checks every entry's data against its checksum (7zz "t").
    ArchiveResult test(const std::string& archivePath, std::string_view password);

    // Unpacks the entry named entryName (as list reported it) into outputFolder, without
    // folders, replacing a file of the same name there without a question. On success
    // extractedPath is the full name of the unpacked file. On a failure a partly written
    // file is removed.
    ArchiveResult extract(const std::string& archivePath, std::string_view password,
                          const std::string& entryName, const std::string& outputFolder,
                          std::string* extractedPath = nullptr);

    // Unpacks every entry with its folders into outputFolder (made when missing), replacing
    // files without a question. Callers check the entries' names first (list).
    ArchiveResult extractAll(const std::string& archivePath, std::string_view password,
                             const std::string& outputFolder);

    const std::string& program() const { return program_; }

private:
    struct Run;
    ArchiveResult run(const std::vector<std::string>& arguments, std::string_view password,
                      int passwordLines, std::uint64_t totalBytes, std::string* output,
                      const std::string& removeOnFailure, bool ownerOnly = false);

    // Whether listing the archive needs its password (its header is encrypted).
    bool headerNeedsPassword(const std::string& archivePath);
    // A "wrong password" of the data after the encrypted header opened: damage.
    ArchiveResult passwordKnownRight(const std::string& archivePath, ArchiveResult r);

    std::string program_;
    ArchiveProgress progress_;
};

// The message for a result, e.g. kWrongPasswordOrDamaged for WrongPassword.
std::string describe(const ArchiveResult& result);

} // namespace rr::admin
