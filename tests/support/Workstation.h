#pragma once
// Another user's workstation on a test company: an installation folder of its own, data modules
// connected as the user's login role, the company opened by the monitor as at the program's
// start.

#include "support/PreparedServer.h"

#include "data/DataModules.h"

#include <memory>
#include <string>

namespace rr::shell {
class CompanyMonitor;
}

namespace rr::test {

class Workstation {
public:
    // stem names the installation folder; the rights of the role are read from utilizatori when
    // readRights is set, as the program reads them.
    Workstation(const std::string& stem, const std::string& database, const std::string& role, bool readRights);
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    rr::data::Tdm& dm() { return modules_.dm(); }
    rr::data::DataModules& modules() { return modules_; }
    std::string folder() const { return install_.path().string(); }

private:
    InstallationFolder install_;
    rr::data::DataModules modules_;
    std::unique_ptr<rr::shell::CompanyMonitor> monitor_;
};

} // namespace rr::test
