#include "support/Workstation.h"

#include "support/TestServer.h"

#include "data/Tdm.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"

#include <stdexcept>

namespace rr::test {

Workstation::Workstation(const std::string& stem, const std::string& database, const std::string& role, bool readRights)
    : install_(stem, "[Configurari]\nfirma=0\n"), modules_(install_.path().string())
{
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    rr::data::Tdm& d = modules_.dm();
    d.versiuneMajor = rr::kVersionMajor;
    d.versiuneMinor = rr::kVersionMinor;
    auto p = serverParams(database);
    p.user = role;
    d.db.open(p);
    rr::shell::PrepareServer(d);
    if (readRights) rr::shell::ReadRights(d);
    monitor_ = std::make_unique<rr::shell::CompanyMonitor>(modules_, install_.file("app.ini"), install_.file("update.xml"));
    monitor_->show();
    if (!monitor_->open()) throw std::runtime_error("the user " + role + " could not open the company");
    rr::shell::PrepareWorkingMonth(modules_);
}

Workstation::~Workstation()
{
    monitor_.reset();
    modules_.dm().xmlSalarii.discardChanges();
}

} // namespace rr::test
