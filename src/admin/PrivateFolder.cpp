#include "admin/PrivateFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rr::admin {

namespace {

std::string rootPath(const std::string& base)
{
    std::error_code ec;
    const fs::path folder = base.empty() ? fs::temp_directory_path(ec) : fs::path(base);
    return (folder / ("riradur-" + std::to_string(::getuid()))).string();
}

// The folder is a real folder of this user that nobody else may enter.
bool trusted(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0077) == 0;
}

} // namespace

std::string PrivateDumpRoot(const std::string& base)
{
    const std::string root = rootPath(base);
    std::error_code ec;
    if (!base.empty()) fs::create_directories(base, ec);
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Nu se poate crea dosarul " + root);
    struct stat st{};
    if (::lstat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) != 0)
        ::chmod(root.c_str(), 0700);
    if (!trusted(root))
        throw std::runtime_error("Dosarul " + root + " nu este doar al utilizatorului; datele nu se scriu acolo.");
    return root;
}

int RemoveAbandonedRuns(const std::string& base)
{
    const std::string root = rootPath(base);
    if (!trusted(root)) return 0;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        const auto dash = name.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        if (end != name.c_str() + dash || pid <= 0) continue;
        // A run still going (ours, or another program's of this user) keeps its folder.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        std::error_code rm;
        fs::remove_all(entry.path(), rm);
        if (!rm) ++removed;
    }
    ::rmdir(root.c_str());
    return removed;
}

int RemoveAbandonedArchives(const std::string& folder)
{
    static const std::string suffix = ".partial";
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - suffix.size());
        const auto dot = stem.rfind('.');
        if (dot == std::string::npos || dot + 1 == stem.size()) continue;
        char* end = nullptr;
        const long pid = std::strtol(stem.c_str() + dot + 1, &end, 10);
        if (end != stem.c_str() + stem.size() || pid <= 0) continue;
        struct stat st{};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        // A backup still going (ours, or another program's of this user) keeps its archive.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        std::error_code rm;
        if (fs::remove(entry.path(), rm) && !rm) ++removed;
    }
    return removed;
}

PrivateRunFolder::PrivateRunFolder(const std::string& base)
{
    std::string pattern = PrivateDumpRoot(base) + "/" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Nu se poate crea dosarul temporar " + pattern);
    path_ = pattern;
}

PrivateRunFolder::~PrivateRunFolder()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
    // The user's folder too, when no other run is using it.
    ::rmdir(fs::path(path_).parent_path().c_str());
}

std::string PrivateRunFolder::newFile(const std::string& stem) const
{
    std::string pattern = path_ + "/" + stem + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());   // 0600
    if (fd < 0) throw std::runtime_error("Nu se poate crea fisierul temporar in " + path_);
    ::close(fd);
    return pattern;
}

std::FILE* OpenOwnerOnly(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (::fchmod(fd, 0600) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}

} // namespace rr::admin
