#pragma once
// A database prepared as tesvand prepares one (its named mode), for the tests that create and
// open companies with the shipped installation files, and an installation folder holding those
// files.

#include "dbsetup/Setup.h"
#include "support/TestServer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::test {

// The set-up tool's console that asks nothing and keeps the errors it is told.
class QuietConsole : public rr::dbsetup::Console {
public:
    void out(const std::string&) override {}
    void error(const std::string& m) override { errors.push_back(m); }
    bool interactive() const override { return false; }
    std::optional<std::string> askPassword(const std::string&) override { return std::nullopt; }
    std::vector<std::string> errors;
};

// The set-up tool's settings for its named mode on the test server, as its superuser.
rr::dbsetup::RunSettings NamedModeSettings(const std::string& database);

class PreparedDatabase {
public:
    explicit PreparedDatabase(const std::string& stem);
    const std::string& name() const { return db_.name(); }
    rr::data::ConnectionParams params() const { return db_.params(); }

private:
    TempDatabase db_;
};

// A fresh folder with build/dist's salarii.xml, update.xml and fluturas.xml (and app.ini when given); removed
// on destruction.
class InstallationFolder {
public:
    explicit InstallationFolder(const std::string& stem, const std::string& appIni = {});
    ~InstallationFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace rr::test
