#include "admin/AdminForms.h"

#include "admin/BackupWindow.h"
#include "admin/CompanyRestoreSteps.h"
#include "admin/TfActualizareUtilizatori.h"
#include "admin/TfAspectTematici.h"
#include "admin/TfConfigurari.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfLiveUpdate.h"
#include "admin/TfParametrii.h"
#include "admin/TfNoteTavrel.h"
#include "admin/TfObligatii.h"
#include "shell/ui/ShowForm.h"
#include "admin/TfOperatiiSpeciale.h"
#include "admin/TfParolaBaza.h"
#include "admin/TfIntegritate.h"
#include "admin/TfProcentIndexare.h"
#include "admin/TfSchimbaParola.h"
#include "admin/TfUtilizatori.h"
#include "attendance/AttendanceSheetTools.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"

namespace rr::admin {

AdministrationForms& administrationForms()
{
    static AdministrationForms forms;
    return forms;
}

TfOperatiiSpeciale*& fOperatiiSpeciale()
{
    static TfOperatiiSpeciale* form = nullptr;
    return form;
}

void RegisterAdministrationForms()
{
    AdministrationForms& a = administrationForms();
    RegisterForm(4300, "TfParolaBaza", [&a](QWidget* main) { a.fParolaBaza = new TfParolaBaza(main); });
    RegisterForm(4305, "TfSchimbaParola",
                 [&a](QWidget* main) { a.fSchimbaParola = new TfSchimbaParola(rr::program().dm().db, main); });
    RegisterForm(4310, "TfInstalareAplicatie", [&a](QWidget* main) {
        a.fInstalareAplicatie = new TfInstalareAplicatie(rr::program().dm(), main);
        a.fInstalareAplicatie->showInMainWindow = [] {
            if (rr::program().fMain) rr::program().fMain->refreshPanels();
        };
    });
    RegisterForm(4315, "TfUtilizatori", [&a](QWidget* main) { a.fUtilizatori = new TfUtilizatori(rr::program().dm(), main); });
    RegisterForm(4320, "TfActualizareUtilizatori",
                 [&a](QWidget* main) { a.fActualizareUtilizatori = new TfActualizareUtilizatori(rr::program().dm(), main); });
    RegisterForm(4325, "TfConfigurari", [&a](QWidget* main) { a.fConfigurari = new TfConfigurari(rr::program().dm(), main); });
    RegisterForm(4330, "TfAspectTematici",
                 [&a](QWidget* main) { a.fAspectTematici = new TfAspectTematici(rr::program().dm(), main); });
    RegisterForm(4335, "TfParametrii", [&a](QWidget* main) {
        a.fParametrii = new TfParametrii(rr::program().dm(), rr::program().modules->extra_dm(), main);
        a.fParametrii->setSectionPicker(rr::reference::referenceForms().fSelSectie);
    });
    RegisterForm(4340, "TfNoteTavrel", [&a](QWidget* main) { a.fNoteTavrel = new TfNoteTavrel(rr::program().dm(), main); });
    RegisterForm(4345, "TfObligatii", [&a](QWidget* main) {
        a.fObligatii = new TfObligatii(rr::program().dm(), main);
        if (a.fConfigurari) {
            TfObligatii* form = a.fObligatii;
            a.fConfigurari->setOpenObligations([form] { rr::ShowFormModal(*form); });
        }
    });
    RegisterForm(4346, "TfProcentIndexare", [&a](QWidget* main) { a.fProcentIndexare = new TfProcentIndexare(main); });
    RegisterForm(4347, "TfIntegritate", [&a](QWidget* main) { a.fIntegritate = new TfIntegritate(rr::program().dm(), main); });
    RegisterForm(4520, "TfOperatiiSpeciale", [&a](QWidget* main) {
        TfOperatiiSpeciale::Openers o;
        o.backup = [] { SaveBackup(rr::program().dm(), fOperatiiSpeciale(), false); };
        o.restore = [] { VeskoButton11Click(fOperatiiSpeciale(), *rr::program().modules); };
        o.perEmployee = rr::reference::referenceForms().openMeniuPersonal;
        o.holidays = [] { rr::attendance::ShowHolidayCalendar(rr::program().dm(), fOperatiiSpeciale()); };
        o.fofo = rr::preview::fofo;
        fOperatiiSpeciale() =
            new TfOperatiiSpeciale(rr::program().dm(), rr::reference::referenceForms(), a, std::move(o), main);
    });
    RegisterMainMenu(7, [] () -> QDialog* { return fOperatiiSpeciale(); });
    RegisterPasswordChange([&a]() -> QDialog* { return a.fSchimbaParola; });
    RegisterUserAdministration([&a]() -> QDialog* { return a.fActualizareUtilizatori; });
    // The program updates: the check and its form, owned by the main window.
    RegisterForm(4350, "TfLiveUpdate", [](QWidget* main) {
        auto* live = new LiveUpdate(rr::program().dm(), main);
        live->setParent(main);
        liveUpdate() = live;
    });
    RegisterLiveUpdate([] {
        if (liveUpdate()) liveUpdate()->start();
    });
    RegisterVersionHistory([] {
        if (liveUpdate()) liveUpdate()->getVersiuniClick();
    });
}

LiveUpdate*& liveUpdate()
{
    static LiveUpdate* live = nullptr;
    return live;
}

} // namespace rr::admin
