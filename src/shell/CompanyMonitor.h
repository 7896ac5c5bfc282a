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

class CompanyMonitor {
public:
    // appIniPath: app.ini (firma, id_firma, the seven switches); updateXmlPath: update.xml.
    CompanyMonitor(rr::data::DataModules& modules, std::string appIniPath, std::string updateXmlPath);

    // Covering the window while long work runs, and keeping it painted.
    std::function<void()> cover, uncover, processEvents;
    std::function<void(const std::string&)> progress;

    // Every show: public scripts, the company list, the remembered company, the switches and
    // the usage row. A missing update.xml is reported and the list stays usable.
    void show();
    // Asks "Doriti sa adaugati o firma noua?"; the row and its schema are made in one
    // transaction, so a failing script leaves no company behind. True when one was added.
    bool add();
    // Refused without the right; asks; drops the schema and deletes the row in one transaction.
    bool remove();
    // Opens the current company. True when it is open. Throws ProgramMustEnd when the program
    // must end ("Firma inexistenta!!!!", or update.xml newer than the program).
    bool open();

    rr::data::DataModules& modules() { return m_; }

private:
    void openSteps();

    rr::data::DataModules& m_;
    std::string appIniPath_;
    std::string updateXmlPath_;
};

} // namespace rr::shell
