// A visitor's health declaration: the run is computed and nothing is written (the annex
// tables, the house sums and the month's amount to recover stay as they were, no contract
// list is made); the form shows the declaration but offers no change of sums or payment
// orders, keeps the amount read-only and refuses the save; it prints every annex.

#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/ui/TfSanatate.h"

#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace rr::declarations::insurance;
using namespace rr::test;

namespace {
const bool asVisitor = UseCompanyAs(UserKind::Visitor);
class VisitorHealth : public CompanyWindowTest {};
} // namespace

TEST_F(VisitorHealth, ComputedNeverWrittenAndNothingChanged)
{
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    co().exec("update :schema.parametri set zilelucratoare = 21, procentcci = 0.85, procentcassangajat = 10, "
              "procentcassangajator = 5.2, cciant = 40 where luna = 1 and anul = 2021;");
    dm().setWorkingMonth(1, 2021);
    co().addPayCompany();
    co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ'), sdla = 7, svla = 7;"
              "update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = 'CJ');"
              "insert into :schema.a3a (nume) values ('RAMANE');"
              "insert into :schema.opsanatate (nrop) values ('1');");
    co().setupDb().execParams("update public.scheme_salarii set cui = '123' where id = $1", {dm().idFirma});
    const HealthRun run = FillHealthAnnexes(dm(), false, true, 0);
    EXPECT_FALSE(run.figures.a3a.empty());
    EXPECT_EQ(run.orders.size(), 1u);
    EXPECT_EQ(co().count("a3a"), 1);
    EXPECT_EQ(co().count("cm1"), 0);
    EXPECT_EQ(co().scalar("select sdla from :schema.casesanatate where abreviere = 'CJ'"), "7");
    EXPECT_EQ(dm().db.exec("select to_regclass('pg_temp.tabela_an1') is null").text(0, 0), "t");

    TfSanatate form(dm());
    bool asked = false;
    form.askFolder = [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    runModal(form, [&] {
        ASSERT_NE(form.lastRun(), nullptr);
        EXPECT_EQ(form.lastRun()->figures.a3a.size(), run.figures.a3a.size());
        EXPECT_GT(form.dbg_case->rowCount(), 0);
        EXPECT_EQ(form.dbg_ordine->rowCount(), 1);
        EXPECT_TRUE(form.Edit1->isReadOnly());
        for (QPushButton* b : {form.b1, form.j3, form.j4, form.j5, form.j13}) EXPECT_FALSE(b->isEnabled());
        screenshot(form, "health_form_visitor");
        // the annexes print from the run computed for the visitor; nothing is written
        std::vector<std::string> printed;
        form.preview = [&](rr::preview::Report& r) {
            printed.push_back(r.name());
            EXPECT_GT(r.pageCount() + (r.prepare(), r.pageCount()), 0);
        };
        form.j7->click();
        EXPECT_EQ(printed, (std::vector<std::string>{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2"}));
        EXPECT_EQ(co().count("cm1"), 0);
        form.b1Click();
        form.j13Click();
        form.JvXPButton4Click();
        EXPECT_FALSE(form.JvXPButton4->isEnabled());
        form.Edit1->setText("90");
        form.reject();
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kNoRightsMessage, rr::data::kNoRightsMessage,
                                                       rr::data::kNoRightsMessage}));
    EXPECT_EQ(co().scalar("select cciant from :schema.parametri where luna = 1 and anul = 2021"), "40");
    EXPECT_EQ(co().count("a3a"), 1);
}
