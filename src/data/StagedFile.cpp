#include "data/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace rr::data {

namespace {

std::string folderOf(const std::string& path)
{
    const std::filesystem::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

} // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, {})), mode_(other.mode_)
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        temporary_ = std::exchange(other.temporary_, {});
        mode_ = other.mode_;
    }
    return *this;
}

bool StagedFile::write(const std::string& path, const std::string& content, std::string& error)
{
    discard();
    const std::filesystem::path target(path);
    std::string name = (std::filesystem::path(folderOf(path)) / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // owner-only while it waits (mkstemp's 0600, said again); the target's permissions at the
    // commit: the old file's, or readable by all and written by its owner for a new one
    ::fchmod(fd, 0600);
    struct stat st {};
    const unsigned mode = ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0644u;
    int failure = 0;
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0 && !failure) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (!failure && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (failure) {
        ::unlink(name.c_str());
        error = std::strerror(failure);
        return false;
    }
    path_ = path;
    temporary_ = name;
    mode_ = mode;
    return true;
}

bool StagedFile::commit(std::string& error)
{
    if (temporary_.empty()) {
        error = "nothing was written";
        return false;
    }
    if (::chmod(temporary_.c_str(), mode_t(mode_)) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        discard();
        return false;
    }
    temporary_.clear();
    // the new name itself reaches the disk with the folder
    const int dfd = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void StagedFile::discard()
{
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error)
{
    StagedFile file;
    return file.write(path, content, error) && file.commit(error);
}

} // namespace rr::data
