#include "admin/CompanyBackupPassword.h"

#include "ground/Installation.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr::admin {

namespace fs = std::filesystem;

std::string BackupPasswordPath()
{
    return (fs::path(rr::userDataDir()) / kBackupPasswordFileName).string();
}

std::string ReadBackupPassword(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_size > 4096)
        return {};
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void WriteBackupPassword(const std::string& path, const std::string& password)
{
    if (password.empty() || password.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error("Parola de salvare nu poate fi goala si nu poate contine sfarsit de linie!");
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".nou";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("Parola de salvare nu poate fi pastrata in " + path + "!");
    bool ok = ::fchmod(fd, 0600) == 0;
    const std::string text = password + "\n";
    std::size_t put = 0;
    while (ok && put < text.size()) {
        const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            put += static_cast<std::size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("Parola de salvare nu poate fi pastrata in " + path + "!");
    }
}

} // namespace rr::admin
