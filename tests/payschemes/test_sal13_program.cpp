// The thirteenth-salary menu as the program creates it at start-up, reached as a payroll clerk
// reaches it: the main window's "Module", key 6 "Salariul 13", and from there the bases of a
// section and the summary's preview.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payroll/PayrunOperationsForms.h"
#include "payschemes/Sal13Forms.h"
#include "payschemes/TfModulSal13.h"
#include "payschemes/TfSal13.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"

#include <QtTest/QTest>

// Walks the running program by key presses from the modules menu to the bases window of one
// section and checks that its two employees are listed. The handlers nest in the order the windows
// open, and each is registered before the key or click that opens its window. The call on this
// line runs during static initialisation, so the user kind is set before any test body asks for
// the company; the constant itself is not read.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::payroll::RegisterPayrunOperationForms();
    rr::exchange::RegisterExchangeForms();
    rr::payschemes::RegisterSal13Forms();
}

class Sal13Program : public rr::test::CompanyWindowTest {};

TEST_F(Sal13Program, KeySixOfTheModulesMenuOpensTheThirteenthSalary)
{
    const long long section = co().addSection("ALFA");
    co().addEmployees(section, 2);
    co().exec("update :schema.salarizare set salbaza = 1500");
    dm().tSectii.refresh();
    rr::test::RunningProgram program(co(), RegisterForms);
    bool reached = false;
    // Starts at -1 so that a bases window that never opened is told apart from one that opened
    // with no employees, which would give 0.
    int listed = -1;
    rr::test::whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& modules) {
        EXPECT_TRUE(modules.button("6")->isEnabled());
        rr::test::whenShown<rr::payschemes::TfModulSal13>([&](rr::payschemes::TfModulSal13& menu) {
            reached = true;
            rr::test::screenshot(menu, "program-TfModulSal13");
            for (auto* b : menu.buttons()) EXPECT_TRUE(b->isEnabled()) << b->caption().toStdString();
            rr::test::whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie&) {
                // Places the shared section table on the test's own section before Return accepts
                // the choice; the two employees counted at the end belong to that section.
                dm().tSectii.locate("id", {rr::data::Value(section)});
                rr::test::whenShown<rr::payschemes::TfSal13>([&](rr::payschemes::TfSal13& bases) {
                    rr::test::key(Qt::Key_Return);
                    listed = bases.tSal13.recordCount();
                    rr::test::screenshot(bases, "program-TfSal13");
                    rr::test::key(Qt::Key_Escape);
                });
                rr::test::key(Qt::Key_Return);
            });
            QTest::keyClick(&menu, Qt::Key_1);
            rr::test::settle();
            // Closes the menu from inside its own handler, so the key press on the modules window
            // that opened it can return.
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        QTest::keyClick(&modules, Qt::Key_6);
        rr::test::settle();
        QTest::keyClick(&modules, Qt::Key_Escape);
    });
    program.clickMenuButton(9);
    rr::test::settle();
    EXPECT_TRUE(reached);
    EXPECT_EQ(listed, 2);
}

} // namespace
