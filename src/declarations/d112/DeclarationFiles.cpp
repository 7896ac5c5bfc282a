#include "declarations/d112/DeclarationFiles.h"

#include "ground/Installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>

namespace rr::declarations::d112 {

namespace fs = std::filesystem;

namespace {

// When the running program started (its static objects are made before main): a temporary
// written since then may belong to a save of this run.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();

std::string folderOf(const std::string& path)
{
    const fs::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

std::string noteName(long pid) { return ".d112-" + std::to_string(pid) + ".dosare"; }

bool isNoteName(const std::string& name, long& pid)
{
    static const std::regex pattern(R"(^\.d112-([1-9][0-9]{0,9})\.dosare$)");
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) return false;
    pid = std::strtol(m[1].str().c_str(), nullptr, 10);
    return true;
}

// Writes the whole text to fd and flushes it to the disk; 0 or the errno of the failure.
int writeAll(int fd, const std::string& content)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= std::size_t(n);
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

void syncFolder(const std::string& folder)
{
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A file a save of a process that no longer runs left: a regular file of this user, of
// another process than this one, written before this program started.
bool abandoned(const fs::path& path, long pid)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) return false;
    if (pid == long(::getpid())) return false;
    // A save still going (of another program of this user) keeps its files.
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) return false;
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(path, ec);
    return !ec && written < kProgramStart;
}

// Calls each(entry) for every entry of the folder; the error of opening it (none when empty).
template <class Each> std::error_code forEachEntry(const std::string& folder, Each each)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return ec;
    while (it != end) {
        each(it->path());
        it.increment(ec);
        if (ec) return ec;
    }
    return {};
}

} // namespace

std::string DeclarationWorkFolder() { return (fs::path(rr::userDataDir()) / "lucru").string(); }

DeclarationFiles::DeclarationFiles(std::string workFolder) : workFolder_(std::move(workFolder)) {}

bool DeclarationFiles::noteFolder(const std::string& folder, std::string& error)
{
    std::error_code ec;
    const std::string canonical = fs::absolute(folder, ec).lexically_normal().string();
    if (std::find(folders_.begin(), folders_.end(), canonical) != folders_.end()) return true;
    folders_.push_back(canonical);
    fs::create_directories(workFolder_, ec);
    note_ = (fs::path(workFolder_) / noteName(long(::getpid()))).string();
    std::string text;
    for (const std::string& f : folders_) text += f + "\n";
    const int fd = ::open(note_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fchmod(fd, 0600) != 0) failure = errno;
        if (!failure) failure = writeAll(fd, text);
        if (::close(fd) != 0 && !failure) failure = errno;
    }
    if (failure) {
        folders_.pop_back();
        error = "nota " + note_ + ": " + std::strerror(failure);
        if (staged_.empty()) removeNote();
        return false;
    }
    return true;
}

bool DeclarationFiles::stage(const std::string& path, const std::string& content, std::string& error)
{
    // a file staged again replaces its earlier temporary
    for (auto at = staged_.begin(); at != staged_.end(); ++at)
        if (at->path == path) {
            ::unlink(at->temporary.c_str());
            staged_.erase(at);
            break;
        }
    const std::string folder = folderOf(path);
    if (!noteFolder(folder, error)) return false;
    std::string name = (fs::path(folder) / ("." + fs::path(path).filename().string() + "." + std::to_string(::getpid()) +
                                            "-XXXXXX.tmp"))
                           .string();
    const int fd = ::mkstemps(name.data(), 4);   // made 0600, never an existing file
    if (fd < 0) {
        error = std::strerror(errno);
        if (staged_.empty()) removeNote();
        return false;
    }
    int failure = ::fchmod(fd, 0600) != 0 ? errno : 0;
    if (!failure) failure = writeAll(fd, content);
    if (::close(fd) != 0 && !failure) failure = errno;
    if (failure) {
        ::unlink(name.c_str());
        error = std::strerror(failure);
        if (staged_.empty()) removeNote();
        return false;
    }
    staged_.push_back({path, name});
    return true;
}

bool DeclarationFiles::name(std::vector<std::string>& failed)
{
    std::vector<std::string> folders;
    for (const Staged& s : staged_) {
        // the old file's permissions; a new file is readable by all and written by its owner
        struct stat st {};
        const mode_t mode = ::stat(s.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
        if (::rename(s.temporary.c_str(), s.path.c_str()) != 0) {
            failed.push_back(s.path + " (" + std::strerror(errno) + ")");
            ::unlink(s.temporary.c_str());
            continue;
        }
        ::chmod(s.path.c_str(), mode);
        // the new name itself reaches the disk with its folder
        const std::string folder = folderOf(s.path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& f : folders) syncFolder(f);
    staged_.clear();
    removeNote();
    return failed.empty();
}

void DeclarationFiles::discard()
{
    for (const Staged& s : staged_) ::unlink(s.temporary.c_str());
    staged_.clear();
    removeNote();
}

std::string DeclarationFiles::temporaryOf(const std::string& path) const
{
    for (const Staged& s : staged_)
        if (s.path == path) return s.temporary;
    return {};
}

void DeclarationFiles::removeNote()
{
    if (!note_.empty()) ::unlink(note_.c_str());
    note_.clear();
    folders_.clear();
}

bool IsDeclarationTemporaryName(const std::string& name, long& pid)
{
    static const std::regex pattern(R"(^\.(d112_.+\.xml|DecUnica\.xml)\.([1-9][0-9]{0,9})-[A-Za-z0-9]{6}\.tmp$)");
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) return false;
    pid = std::strtol(m[2].str().c_str(), nullptr, 10);
    return true;
}

int RemoveAbandonedDeclarationTemporaries(const std::string& workFolder)
{
    std::error_code ec;
    std::vector<std::string> folders{fs::absolute(workFolder, ec).lexically_normal().string()};
    std::vector<fs::path> notes;
    forEachEntry(workFolder, [&](const fs::path& entry) {
        long pid = 0;
        if (!isNoteName(entry.filename().string(), pid) || !abandoned(entry, pid)) return;
        std::ifstream in(entry);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && std::find(folders.begin(), folders.end(), line) == folders.end()) folders.push_back(line);
        notes.push_back(entry);
    });
    int removed = 0;
    bool complete = true;
    for (const std::string& folder : folders) {
        const std::error_code open = forEachEntry(folder, [&](const fs::path& entry) {
            long pid = 0;
            if (!IsDeclarationTemporaryName(entry.filename().string(), pid) || !abandoned(entry, pid)) return;
            if (::unlink(entry.c_str()) == 0)
                ++removed;
            else
                complete = false;
        });
        // a folder that is no more holds nothing; one that cannot be read is tried again
        if (open && open != std::errc::no_such_file_or_directory) complete = false;
    }
    if (complete)
        for (const fs::path& n : notes) ::unlink(n.c_str());
    return removed;
}

} // namespace rr::declarations::d112
