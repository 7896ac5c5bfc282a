// The tax-card menu as a visitor's own server role: the save refused with the rights message
// before any folder is asked and ff left alone; the sheet of an employee still printed (the
// visitor reads, and the temporary table is his connection's own); the two corrections of the
// year's pay lines refused before their question, and the fiscal sheet's write-back.

#include "declarations/taxcards/TaxCardChecks.h"
#include "declarations/taxcards/TaxCardSheets.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"

#include <QtTest/QTest>

using namespace rr::declarations::taxcards;
using namespace rr::test;

namespace {
// The call sits in a namespace-scope initializer so that it runs before the test bodies, and so
// before one of them can open the company under another role; the bool only gives the call a place
// to stand.
const bool asVisitor = UseCompanyAs(UserKind::Visitor);
class TaxCardVisitor : public CompanyWindowTest {};
} // namespace

TEST_F(TaxCardVisitor, SaveRefusedSheetPrinted)
{
    dm().setWorkingMonth(12, 2021);
    const long long section = co().addSection("A SECTIA");
    const long long id = std::stoll(co().scalar(
        "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, idcompartiment, "
        "idformatie) values ('POPESCU', 'ION', '1800101123451', " + std::to_string(section) + ", true, true, -1, -1) "
        "returning id"));
    co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, impozit) values (" + std::to_string(id) +
              ", 1, 2021, 4321, 381)");
    // This row is the witness for the save: had ff been emptied or refilled, the list of codes
    // read at the end would no longer be exactly VECHI.
    co().exec("insert into :schema.ff (tip, cod) values (0, 'VECHI')");
    rr::reference::TfCereSectii sections(dm());
    rr::reference::TfCereSalariat people(dm());
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    int folders = 0;
    // Counting the calls shows the order of the steps: the count must stay 0, so the rights are
    // checked before a folder is asked.
    menu.askFolder = [&]() -> std::optional<std::string> {
        ++folders;
        return std::nullopt;
    };
    std::string printed;
    // The hook takes the value out while the report is at hand. January is the only month paid, so
    // the year's total in vbrut_13 equals its 4321.
    menu.preview = [&](rr::preview::Report& r) { printed = r.dataset()->field("vbrut_13").asString(); };
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        menu.PrintTaxCard(id);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(folders, 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(co().scalar("select string_agg(cod, ',') from :schema.ff"), "VECHI");
    EXPECT_EQ(printed, "4321");
}

TEST_F(TaxCardVisitor, CorrectionsAndSheetWritesRefused)
{
    dm().setWorkingMonth(12, 2021);
    rr::reference::TfCereSectii sections(dm());
    rr::reference::TfCereSalariat people(dm());
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_7);
        QTest::keyClick(&menu, Qt::Key_8);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !",
                                                         "Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_TRUE(dialogs.allAnswered());
    // Called directly, past the menu, so the refusal must hold for the functions themselves and
    // not only for the keys that lead to them.
    EXPECT_THROW(CompleteGrossIncome(dm()), std::exception);
    EXPECT_THROW(ClearOutsideActivity(dm()), std::exception);
    FiscalSheet sheet;
    sheet.year = 2021;
    // A local std::array of bool starts with indeterminate values, so the fill must come before
    // the array is passed on; it marks all twelve months.
    std::array<bool, 12> all;
    all.fill(true);
    EXPECT_THROW(SaveFiscalSheet(dm(), sheet, SheetKind::BaseFunction, all), std::exception);
}
