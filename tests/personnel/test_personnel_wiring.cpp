// The personnel forms as the program registers them: the "Personal" menu behind the main
// window's button 3, the per-employee window behind F11, and the employee record and money
// rights behind the maintenance menu's "Salariati" and "Personal drepturi banesti" (enabled
// once they are there; the payroll clerk still refused them).

#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "personnel/PersonnelForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "reference/TfOperatiiBancaDate.h"
#include "ground/ui/FormRegistry.h"

#include <QtTest/QTest>

using namespace rr::reference;

namespace {

// The personnel windows are a personnel clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

TEST(PersonnelWiring, TheFormsStandBehindTheMainWindowAndTheMenus)
{
    rr::personnel::RegisterPersonnelForms();
    EXPECT_TRUE(bool(rr::MainMenu(3)));
    EXPECT_TRUE(bool(rr::EmployeeSearch()));
    auto& r = referenceForms();
    EXPECT_TRUE(bool(r.openSalariati));
    EXPECT_TRUE(bool(r.openDrepturiBanesti));
    EXPECT_TRUE(bool(r.openMeniuPersonal));
    for (const char* form : {"TfPersonal", "TfCV", "TfPersonalDrepturiBanesti", "TfContBancar", "TfPrime",
                             "TfAlteDrepturi", "TfSchimbaSectia", "TfPersoanaRetineri", "TfOreSporuri", "TfMinim",
                             "TfEPersonal", "TfMeniuPersonal", "TfArataPersoana", "TfSelPersoane", "TfProgramDeLucru",
                             "TfNomenclator5", "Tfdetasati", "TfFisa", "TfPersonalDecizii", "TfActe_aditionale",
                             "TfActeAditionale2", "TfAdeverinte"})
        EXPECT_TRUE(rr::IsRegistered(form)) << form;
}

class MaintenanceMenuTest : public rr::test::CompanyWindowTest {};

TEST_F(MaintenanceMenuTest, TheEmployeeCommandsEnableWithTheirWindowsAndRefuseThePayrollClerk)
{
    ReferenceForms forms;
    std::string opened;
    forms.openSalariati = [&] { opened += "salariati "; };
    forms.openDrepturiBanesti = [&] { opened += "drepturi "; };
    forms.openMeniuPersonal = [&] { opened += "meniu "; };
    TfOperatiiBancaDate menu(dm(), forms);
    rr::test::showInFront(menu);
    EXPECT_TRUE(menu.button("2")->isEnabled());
    EXPECT_TRUE(menu.button("5")->isEnabled());
    menu.button("2")->ActionExecute();
    menu.button("5")->ActionExecute();
    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(opened, "salariati drepturi meniu ");
    dm().salarizare = true;
    opened.clear();
    menu.button("2")->ActionExecute();
    menu.button("5")->ActionExecute();
    dm().salarizare = false;
    EXPECT_EQ(opened, "");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, kNoRightsMessage));
}

} // namespace
