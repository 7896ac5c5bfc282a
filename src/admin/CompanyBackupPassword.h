#pragma once
// The backup's own password: the one the company's archives are packed with once the
// administrator has chosen it (at the first manual backup, or in the settings). It is a
// setting of the backup alone (the maker's packages keep ArchivePassword, SevenZip.h), kept in
// a file of the user's data folder that only its owner may read or write (0600), and never
// shown, logged or put in a message. Until it is chosen the backup packs with ArchivePassword,
// the password of every archive made so far, which the restore also keeps trying.

#include <string>

namespace rr::admin {

// The file's name in the user's data folder (rr::userDataDir()).
inline constexpr const char* kBackupPasswordFileName = "parola-salvare";

// rr::userDataDir() + "/" + kBackupPasswordFileName.
std::string BackupPasswordPath();

// The password kept in `path`, or "" when none is kept. A file that is a symbolic link, that
// is not the user's own, or that others may read or write is not trusted: "" as well.
std::string ReadBackupPassword(const std::string& path);

// Keeps `password` in `path` (its folder made when missing), written whole under another name
// with mode 0600 and then renamed over the old file. Throws std::runtime_error with a message
// that does not hold the password when it is empty, holds a line end, or cannot be written.
void WriteBackupPassword(const std::string& path, const std::string& password);

} // namespace rr::admin
