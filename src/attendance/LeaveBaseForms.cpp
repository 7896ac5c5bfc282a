#include "attendance/LeaveBaseForms.h"

#include "attendance/SickLeaveForms.h"
#include "attendance/TfBazaCm.h"
#include "attendance/TfConcediiMedicale.h"
#include "attendance/TfBazaCo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfOperatiiBancaDate.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::attendance {

LeaveBaseForms& leaveBaseForms()
{
    static LeaveBaseForms forms;
    return forms;
}

namespace {

rr::data::Tdm& dm() { return rr::program().dm(); }

void wireMenu()
{
    LeaveBaseForms& f = leaveBaseForms();
    auto* menu = rr::reference::referenceForms().fOperatiiBancaDate;
    if (!menu) return;
    menu->setBaseWindows(f.fBazaCm ? std::function<void()>([&f] {
        f.fBazaCm->pentruCertificat = false;
        ShowFormModal(*f.fBazaCm);
    }) : std::function<void()>(),
                         f.fBazaCo ? std::function<void()>([&f] { ShowFormModal(*f.fBazaCo); }) : std::function<void()>());
}

} // namespace

bool ShowSickBaseForCertificate()
{
    LeaveBaseForms& f = leaveBaseForms();
    if (!f.fBazaCm) return false;
    f.fBazaCm->pentruCertificat = true;
    ShowFormModal(*f.fBazaCm);
    return true;
}

void RegisterLeaveBaseForms()
{
    LeaveBaseForms& f = leaveBaseForms();
    // after the maintenance menu (4500), whose buttons 8 and 9 they become
    RegisterForm(4505, "TfBazaCm", [&f](QWidget* main) {
        f.fBazaCm = new TfBazaCm(dm(), main);
        wireMenu();
        // The certificate window's link to the base of its employee.
        if (auto* certificates = sickLeaveForms().fConcediiMedicale)
            certificates->showSickPayBase = [] { ShowSickBaseForCertificate(); };
    });
    RegisterForm(4506, "TfBazaCo", [&f](QWidget* main) {
        f.fBazaCo = new TfBazaCo(dm(), main);
        wireMenu();
    });
}

} // namespace rr::attendance
