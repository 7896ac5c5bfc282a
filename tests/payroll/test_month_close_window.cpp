// "Deschidere luna" offscreen: the close through the window with its progress shown, the
// program bound to the new month after it; the question when the backup was not made; a close
// refused by another workstation leaving the program on its month.

#include "payroll/TfDescluna.h"
#include "ui_TfDescluna.h"

#include "data/DataModules.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

// The close is a personnel clerk's (a payroll clerk may not close).
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::payroll;
using rr::admin::BackupOutcome;

namespace {

class MonthCloseWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().setupDb().execParams("update public.scheme_salarii set luna = 3, anul = 2026 where id = $1", {dm().idFirma});
        RebindToCompanyMonth(co().modules());
        co().addPayCompany({2, 5});
        form = std::make_unique<TfDescluna>(co().modules());
    }
    std::unique_ptr<TfDescluna> form;
};

TEST_F(MonthCloseWindowTest, AClosePassesItsStepsAndBindsTheProgramToTheNewMonth)
{
    form->backup = [] { return BackupOutcome::Made; };
    std::vector<std::string> seen;
    bool shot = false;
    form->onProgress = [&](const MonthCloseProgress& p) {
        seen.push_back(form->ui()->Label3->text().toStdString());
        if (p.step == 2 && !shot && !p.person.empty()) {
            shot = true;
            rr::test::screenshot(*form, "TfDescluna-running");
        }
    };
    bool changed = false;
    form->afterMonthChanged = [&] { changed = true; };
    rr::test::runModal(*form, [&] {
        EXPECT_EQ(form->ui()->Label1->text().toStdString(), "Se inchide luna Martie 2026");
        EXPECT_EQ(form->ui()->Label2->text().toStdString(), "Se deschide luna Aprilie 2026");
        rr::test::screenshot(*form, "TfDescluna");
        form->j1Click();
    });
    // It ends with a message of what it did.
    ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.shown().front().kind, rr::DialogKind::Information);
    EXPECT_EQ(dialogs.texts().front().rfind("Inchiderea lunii s-a incheiat: luna Martie 2026 este inchisa, iar luna de lucru "
                                            "este acum Aprilie 2026 (", 0),
              0u)
        << dialogs.texts().front();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Pasul 2 din 3"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Pasul 3 din 3"), seen.end());
    EXPECT_TRUE(changed);
    EXPECT_EQ(dm().lunaCurenta, 4);
    EXPECT_EQ(dm().anulCurent, 2026);
    // the data modules read the new month
    EXPECT_TRUE(dm().tParametrii.locate("luna;anul", {4, 2026}));
    EXPECT_NE(co().modules().extra_dm().qCalcul.sql().find("4,2026"), std::string::npos) << co().modules().extra_dm().qCalcul.sql();
    EXPECT_EQ(co().count("salarizare", "luna = 4 and anul = 2026"), 10);
}

TEST_F(MonthCloseWindowTest, WithoutABackupTheUserDecides)
{
    struct Case {
        BackupOutcome outcome;
        bool answer;
        int month;
    };
    for (const Case& c : {Case{BackupOutcome::Failed, false, 3}, Case{BackupOutcome::Declined, true, 4}}) {
        dialogs.clear();
        dialogs.answer({c.answer});
        form->backup = [&] { return c.outcome; };
        rr::test::runModal(*form, [&] { form->j1Click(); if (!c.answer) form->j2Click(); });
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().front().text, kCloseWithoutBackup);
        EXPECT_EQ(dm().lunaCurenta, c.month);
        EXPECT_EQ(form->ui()->j1->isEnabled(), true);
    }
}

TEST_F(MonthCloseWindowTest, ACloseRefusedElsewhereLeavesTheProgramOnItsMonth)
{
    form->backup = [] { return BackupOutcome::Made; };
    // another workstation holds the close of this company
    rr::data::Connection other;
    other.open(dm().db.params);
    other.begin();
    other.execParams("select pg_advisory_xact_lock($1, $2::int)", {0x52523237, std::stoll(dm().idFirma)});
    rr::test::runModal(*form, [&] { form->j1Click(); form->j2Click(); });
    other.rollback();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), kCloseRunningElsewhere);
    EXPECT_EQ(dm().lunaCurenta, 3);
    EXPECT_EQ(co().count("salarizare", "luna = 4"), 0);
    EXPECT_TRUE(form->ui()->j1->isEnabled());
}

} // namespace
