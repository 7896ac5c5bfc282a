#include "ground/Installation.h"

#include <cstdlib>
#include <filesystem>

namespace rr {

namespace {
std::string& overrideDir()
{
    static std::string dir;
    return dir;
}
} // namespace

std::string executableDir()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().string();
    return p.parent_path().string();
}

std::string installationDir()
{
    if (!overrideDir().empty()) return overrideDir();
    if (const char* env = std::getenv("RIRADUR_HOME"); env && *env) return env;
    return executableDir();
}

std::string userDataDir()
{
    namespace fs = std::filesystem;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && *v ? std::string(v) : std::string();
    };
    if (auto dir = env("RIRADUR_USER_DIR"); !dir.empty()) return dir;
#ifdef _WIN32
    if (auto dir = env("LOCALAPPDATA"); !dir.empty()) return (fs::path(dir) / "Riradur").string();
    if (auto dir = env("USERPROFILE"); !dir.empty()) return (fs::path(dir) / "Riradur").string();
#else
    if (auto dir = env("XDG_DATA_HOME"); !dir.empty() && fs::path(dir).is_absolute())
        return (fs::path(dir) / "riradur").string();
    if (auto dir = env("HOME"); !dir.empty()) return (fs::path(dir) / ".local" / "share" / "riradur").string();
#endif
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "riradur").string();
}

void setInstallationDir(const std::string& dir) { overrideDir() = dir; }

std::string installationFile(const std::string& name)
{
    return (std::filesystem::path(installationDir()) / name).string();
}

} // namespace rr
