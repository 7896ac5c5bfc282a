#include "support/PreparedServer.h"

#include "dbsetup/Setup.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace rr::test {

rr::dbsetup::RunSettings NamedModeSettings(const std::string& database)
{
    const auto p = serverParams();
    rr::dbsetup::RunSettings s;
    s.host = p.host;
    s.port = p.port;
    s.user = p.user;
    s.database = database;
    s.namedMode = true;
    return s;
}

PreparedDatabase::PreparedDatabase(const std::string& stem) : db_(stem)
{
    QuietConsole console;
    rr::dbsetup::Setup setup(NamedModeSettings(db_.name()), std::filesystem::path(sourceDir()) / "dist" / "data", console);
    if (setup.run() != rr::dbsetup::kExitSuccess) {
        std::string errors;
        for (const auto& e : console.errors) errors += e + "\n";
        throw std::runtime_error("tesvand failed: " + errors);
    }
}

InstallationFolder::InstallationFolder(const std::string& stem, const std::string& appIni)
{
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rr-" + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    const std::filesystem::path dist = std::filesystem::path(binaryDir()) / "dist";
    std::filesystem::copy_file(dist / "salarii.xml", path_ / "salarii.xml");
    std::filesystem::copy_file(dist / "update.xml", path_ / "update.xml");
    if (std::filesystem::exists(dist / "fluturas.xml"))
        std::filesystem::copy_file(dist / "fluturas.xml", path_ / "fluturas.xml");
    if (!appIni.empty()) std::ofstream(path_ / "app.ini") << appIni;
}

InstallationFolder::~InstallationFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace rr::test
