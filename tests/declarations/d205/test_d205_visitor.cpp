// A visitor's tax-card menu refuses the yearly return before the declarant dialog, and the
// generation itself refuses a visitor; the informative list, which writes nothing, prints.

#include "declarations/d205/YearlyReturn.h"
#include "declarations/d205/ui/TfDecl205.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "support/WindowTesting.h"

#include "data/DbError.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <QtTest/QTest>

#include <filesystem>

using namespace rr::declarations::taxcards;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
// Initialised before the tests run, so the kind of user is chosen ahead of the company's first
// use; the constant exists only to carry the call.
const bool asVisitor = UseCompanyAs(UserKind::Visitor);
class D205Visitor : public CompanyWindowTest {};
} // namespace

TEST_F(D205Visitor, GenerationRefusedListPrinted)
{
    dm().setWorkingMonth(12, 2016);
    co().exec("insert into :schema.dda (tip, nume, prenume, cnp, tip_plata) values (9, 'A', 'B', '1', 1)");
    rr::declarations::d205::TfDecl205 decl(dm(), co().modules().extra_dm());
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {});
    // The menu keeps a plain pointer, so decl is declared first and outlives the menu.
    menu.decl205 = &decl;
    bool asked = false, printed = false;
    // Armed before the menu runs, because runModal does not return until the menu closes. Should
    // the declarant dialog appear after all, it is rejected, so the test fails on asked instead of
    // hanging.
    auto t = whenModal([](QWidget* w) { return qobject_cast<rr::declarations::d205::TfDecl205*>(w) != nullptr; },
                       [&](QWidget* w) {
                           asked = true;
                           static_cast<QDialog*>(w)->reject();
                       });
    menu.preview = [&](rr::preview::Report&) { printed = true; };
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_9);
        QTest::keyClick(&menu, Qt::Key_A);
        // Escape closes the menu, which lets runModal return.
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(printed);
    // The whole vector is compared, so a second message, for instance one from the list, would
    // fail too.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    const fs::path out = fs::path(co().folder()) / "visitor205";
    EXPECT_THROW(rr::declarations::d205::GenerateReturn(dm(), {"A", "B", "C"}, false, out.string()), rr::data::DbError);
    // The refusal has to come before the output folder is created, not just before the files are
    // written.
    EXPECT_FALSE(fs::exists(out));
}
