#include "shell/Installation.h"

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

void setInstallationDir(const std::string& dir) { overrideDir() = dir; }

std::string installationFile(const std::string& name)
{
    return (std::filesystem::path(installationDir()) / name).string();
}

} // namespace rr
