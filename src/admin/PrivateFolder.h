#pragma once
// Where the clear copies of a company (the dump of a backup, the unpacked dump of a restore)
// live while they are needed: a folder of the user's own, "riradur-<uid>" in the base folder
// (the system's temporary folder unless given), made owner-only (0700) and refused when it is
// anybody else's or a symbolic link. Each run works in a folder of its own inside it, named
// after its process ("<pid>-XXXXXX", 0700), removed with all it holds when the run ends; the
// folder of a run that was killed is removed at the program's next start, when its process no
// longer runs. Files are created in them owner-only (0600) and never re-created.

#include <cstdio>
#include <string>

namespace rr::admin {

// The user's own folder in `base` (the system's temporary folder when empty), made when
// missing; throws std::runtime_error when it cannot be made or is not the user's alone.
std::string PrivateDumpRoot(const std::string& base = {});

// Removes the run folders of processes that no longer run; returns how many went. Nothing is
// removed when the user's folder does not exist or cannot be trusted.
int RemoveAbandonedRuns(const std::string& base = {});

// Removes from `folder` the archives a killed backup left half written ("<name>.<pid>.partial",
// of processes of this user that no longer run); returns how many went.
int RemoveAbandonedArchives(const std::string& folder);

// A run's own folder, removed with its contents on destruction.
class PrivateRunFolder {
public:
    explicit PrivateRunFolder(const std::string& base = {});
    ~PrivateRunFolder();
    PrivateRunFolder(const PrivateRunFolder&) = delete;
    PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;
    const std::string& path() const { return path_; }
    // A new empty file of the folder, owner-only, named from the stem; its full name.
    std::string newFile(const std::string& stem) const;

private:
    std::string path_;
};

// The file opened for writing from its start: made owner-only (0600) when missing, an
// existing one kept with its mode made 0600 and emptied; never a symbolic link. nullptr and
// errno on failure.
std::FILE* OpenOwnerOnly(const std::string& path);

} // namespace rr::admin
