#include "payroll/MonthCloseForms.h"

#include "data/DataModules.h"
#include "payroll/MonthClose.h"
#include "payroll/TfDescluna.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"

namespace rr::payroll {

TfDescluna*& fDescluna()
{
    static TfDescluna* form = nullptr;
    return form;
}

void RegisterMonthCloseForms()
{
    RegisterForm(4460, "TfDescluna", [](QWidget* main) {
        fDescluna() = new TfDescluna(*rr::program().modules, main);
        fDescluna()->afterMonthChanged = [main] {
            if (auto* w = qobject_cast<rr::TfMain*>(main)) w->refreshPanels();
        };
        // A write refused because another workstation closed the month: the user may move the
        // program to the company's month.
        rr::data::DataModules& modules = *rr::program().modules;
        modules.dm().rereadWorkingMonth = [&modules, main] {
            RebindToCompanyMonth(modules);
            if (auto* w = qobject_cast<rr::TfMain*>(main)) w->refreshPanels();
        };
    });
    RegisterMainMenu(8, []() -> QDialog* { return fDescluna(); });
}

} // namespace rr::payroll
