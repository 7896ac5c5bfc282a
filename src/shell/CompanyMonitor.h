#pragma once
// What the company monitor does, without its window: the public scripts at every show, the
// remembered company, adding a company with its schema, deleting one with its schema, and
// opening one (upgrade, working month, binding of the three data modules, company services).

#include "data/CompanyUpgrade.h"
#include "data/DataModules.h"

#include <functional>
#include <string>

namespace rr::shell {

inline constexpr const char* kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// The new-company script of the installation made no schema of the new company's name.
std::string SchemeScriptMadeNoSchema(const std::string& schema);

class CompanyMonitor {
public:
    // appIniPath: app.ini (firma, id_firma, the seven switches); updateXmlPath: update.xml.
    CompanyMonitor(rr::data::DataModules& modules, std::string appIniPath, std::string updateXmlPath);

    // Covering the window while long work runs, and keeping it painted.
    std::function<void()> cover, uncover, processEvents;
    std::function<void(const std::string&)> progress;

    // Every show: public scripts, the company list, the remembered company, the switches and
    // the usage row. A missing update.xml is reported and the list stays usable. The public
    // scripts run only for a user the server lets act as the administrators' group (or on a
    // server without the group): they keep that group's shared objects.
    void show();
    // Asks "Doriti sa adaugati o firma noua?"; the row and its schema are made in one
    // transaction, as the administrators' group, so a failing script, or one that makes no
    // schema of the new name, leaves no company behind. Refused to a visitor and to a user the
    // server does not let make the company's schema. True when one was added.
    bool add();
    // Refused without the right; asks; drops the schema and deletes the row in one transaction.
    bool remove();
    // Opens the current company. True when it is open. A company that needs an upgrade which
    // the user may not apply is refused with kUpgradeNeedsAdministrator (a warning). Throws
    // ProgramMustEnd when the program must end ("Firma inexistenta!!!!", or update.xml newer
    // than the program).
    bool open();

    rr::data::DataModules& modules() { return m_; }

private:
    void openSteps();

    rr::data::DataModules& m_;
    std::string appIniPath_;
    std::string updateXmlPath_;
};

} // namespace rr::shell
