// A person's shares in the note types as a payroll clerk: the month's share from dated
// intervals (only their days within the month, at most the free share, overlaps refused), and
// the two dialogs behind the pay-rights window's "Adauga defalcare nota" and "Modifica".

#include "contributions/ContributionsForms.h"
#include "contributions/NoteShares.h"
#include "contributions/TfProiecteIntervale.h"
#include "contributions/TfRepartizareNote.h"
#include "data/Tdm.h"
#include "personnel/TfPersonalDrepturiBanesti.h"
#include "support/WindowTesting.h"

#include "ui_TfPersonalDrepturiBanesti.h"
#include "ui_TfProiecteIntervale.h"
#include "ui_TfRepartizareNote.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace rr::contributions;
using rr::Decimal;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

Decimal D(const char* t) { return *Decimal::parse(t); }
int Day(int y, int m, int d) { return DayNumber(y, m, d); }

TEST(NoteShares, TheMonthsShareCountsTheIntervalsDaysWithinTheMonth)
{
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(2021, 3, 5), static_cast<int>(QDate(2021, 3, 5).toJulianDay() - 2440588));
    struct Case {
        const char* what;
        std::vector<ShareInterval> intervals;
        const char* bound;
        const char* share;
    };
    const Case cases[] = {
        {"the whole month at 60", {{Day(2021, 4, 1), Day(2021, 4, 30), D("60")}}, "100", "60"},
        {"15 days of 30 at 60", {{Day(2021, 4, 1), Day(2021, 4, 15), D("60")}}, "100", "30"},
        {"one day", {{Day(2021, 4, 10), Day(2021, 4, 10), D("60")}}, "100", "2"},
        {"across the month's end, clipped", {{Day(2021, 4, 16), Day(2021, 5, 20), D("60")}}, "100", "30"},
        {"from the month before", {{Day(2021, 3, 1), Day(2021, 4, 15), D("60")}}, "100", "30"},
        {"of another month", {{Day(2021, 5, 1), Day(2021, 5, 31), D("60")}}, "100", "0"},
        {"none", {}, "100", "0"},
        {"two halves", {{Day(2021, 4, 1), Day(2021, 4, 15), D("100")}, {Day(2021, 4, 16), Day(2021, 4, 30), D("50")}}, "100", "75"},
        {"kept within the free share", {{Day(2021, 4, 1), Day(2021, 4, 30), D("60")}}, "40", "40"},
        {"no free share", {{Day(2021, 4, 1), Day(2021, 4, 30), D("60")}}, "0", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShareFromIntervals(c.intervals, 4, 2021, D(c.bound)), D(c.share)) << c.what;
    EXPECT_EQ(IntervalsFault({{Day(2021, 4, 1), Day(2021, 4, 15), D("60")}, {Day(2021, 4, 15), Day(2021, 4, 30), D("40")}}),
              std::string(kIntervalsOverlap));
    EXPECT_EQ(IntervalsFault({{Day(2021, 4, 10), Day(2021, 4, 1), D("60")}}), std::string(kIntervalReversed));
    EXPECT_FALSE(IntervalsFault({{Day(2021, 4, 1), Day(2021, 4, 15), D("60")}, {Day(2021, 4, 16), Day(2021, 4, 30), D("40")}}));
}

class NoteShareWindows : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 1);
        a = std::stoll(co().scalar("insert into :schema.note (cod, denumire) values ('P1', 'Proiect A') returning id"));
        b = std::stoll(co().scalar("insert into :schema.note (cod, denumire) values ('P2', 'Proiect B') returning id"));
        dm().tPersoaneNote.refresh();
        auto& q = dm().qSalarizare;
        q.paramByName("idsectie") = section;
        if (q.active()) q.refresh();
        else q.open();
        q.first();
        form = std::make_unique<rr::personnel::TfPersonalDrepturiBanesti>(dm());
        PutBehindPayRights(shares, intervals, *form);
    }
    std::string rows()
    {
        return co().scalar("select string_agg(idnota || ':' || procent::numeric(10,2) || ':' || baza, ' ' order by id) from "
                           ":schema.persoane_note");
    }
    long long section = 0, a = 0, b = 0;
    std::vector<long long> people;
    TfRepartizareNote shares{dm()};
    TfProiecteIntervale intervals{dm()};
    std::unique_ptr<rr::personnel::TfPersonalDrepturiBanesti> form;
};

TEST_F(NoteShareWindows, APercentShareIsKeptWithinTheFreeShare)
{
    rr::test::runModal(*form, [&] {
        rr::test::whenShown<TfRepartizareNote>([&](TfRepartizareNote& d) {
            EXPECT_EQ(d.windowTitle(), "Note contabile");
            EXPECT_EQ(d.ui()->procent->maximum(), 100.0);
            d.ui()->DBLookupComboBox1->setCurrentIndex(d.ui()->DBLookupComboBox1->findText("Proiect A"));
            d.ui()->procent->setValue(60);
            rr::test::screenshot(d, "TfRepartizareNote");
            d.ui()->JvXPButton1->click();
        });
        form->ui()->bn1->click();
        rr::test::settle();
        // The second share may take only the 40 % left.
        rr::test::whenShown<TfRepartizareNote>([&](TfRepartizareNote& d) {
            EXPECT_EQ(d.ui()->procent->maximum(), 40.0);
            d.ui()->DBLookupComboBox1->setCurrentIndex(d.ui()->DBLookupComboBox1->findText("Proiect B"));
            d.ui()->procent->setValue(70);
            d.ui()->JvXPButton1->click();
        });
        form->ui()->bn1->click();
        rr::test::settle();
        // Cancel keeps the row as it was.
        rr::test::whenShown<TfRepartizareNote>([&](TfRepartizareNote& d) {
            d.ui()->procent->setValue(1);
            d.ui()->JvXPButton2->click();
        });
        form->ui()->bn2->click();
        rr::test::settle();
        form->reject();
    });
    EXPECT_EQ(rows(), std::to_string(a) + ":60.00:true " + std::to_string(b) + ":40.00:false");
}

TEST_F(NoteShareWindows, IntervalsGiveTheMonthsShareAndAreStoredWithIt)
{
    form->ProiectePeIntervale = true;
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const QDate first(anul, luna, 1);
    const int days = first.daysInMonth();
    rr::test::runModal(*form, [&] {
        rr::test::whenShown<TfProiecteIntervale>([&](TfProiecteIntervale& d) {
            EXPECT_EQ(d.windowTitle(), "Proiecte intervale");
            EXPECT_TRUE(d.ui()->DBLookupComboBox1->isEnabled());
            d.ui()->DBLookupComboBox1->setCurrentIndex(d.ui()->DBLookupComboBox1->findText("Proiect A"));
            // the first ten days at 60, and an interval running into the next month at 30
            d.jxp1Click();
            d.ui()->dela->setDate(first);
            d.ui()->panala->setDate(first.addDays(9));
            d.ui()->procent->setValue(60);
            d.jxp4Click();
            d.jxp1Click();
            d.ui()->dela->setDate(first.addDays(10));
            d.ui()->panala->setDate(first.addMonths(1).addDays(9));
            d.ui()->procent->setValue(30);
            d.jxp4Click();
            // an overlapping one is refused and stays to be mended
            d.jxp1Click();
            d.ui()->dela->setDate(first.addDays(5));
            d.ui()->panala->setDate(first.addDays(6));
            d.jxp4Click();
            EXPECT_EQ(dialogs.texts().back(), kIntervalsOverlap);
            rr::test::screenshot(d, "TfProiecteIntervale");
            d.jxp5Click();
            EXPECT_EQ(d.intervals().size(), 2u);
            rr::test::screenshot(d, "TfProiecteIntervale-lista");
            d.jx1Click();
        });
        form->ui()->bn1->click();
        rr::test::settle();
        form->reject();
    });
    const Decimal expected = ShareFromIntervals(
        {{DayNumber(anul, luna, 1), DayNumber(anul, luna, 10), D("60")},
         {DayNumber(anul, luna, 11), DayNumber(anul, luna, days) + 10, D("30")}},
        luna, anul, D("100"));
    EXPECT_EQ(expected, (D("600") + D("30") * Decimal::fromInt(days - 10)) / Decimal::fromInt(days));
    EXPECT_EQ(co().scalar("select procent::numeric(10,4)::text from :schema.persoane_note"), expected.toString(4));
    EXPECT_EQ(co().scalar("select string_agg(to_char(i.dela, 'DD') || '-' || to_char(i.panala, 'MM-DD') || '@' || i.procent, ' ' "
                          "order by i.dela) from :schema.proiecte_intervale i join :schema.persoane_note n on n.id = "
                          "i.id_persoane_note"),
              "01-" + QDate(anul, luna, 10).toString("MM-dd").toStdString() + "@60 11-" +
                  first.addMonths(1).addDays(9).toString("MM-dd").toStdString() + "@30");
}

} // namespace

namespace {

// Changing a share when the person's other shares already pass 100: nothing is left (bound 0).
TEST_F(NoteShareWindows, NoShareIsLeftWhenTheOthersPassAHundred)
{
    co().exec("insert into :schema.persoane_note (idpers, idnota, procent, baza) values (" + std::to_string(people[0]) +
              ", " + std::to_string(a) + ", 30, false), (" + std::to_string(people[0]) + ", " + std::to_string(b) +
              ", 110, false)");
    dm().tPersoaneNote.refresh();
    double bound = -1;
    rr::test::runModal(*form, [&] {
        auto& q = dm().qPersoaneNote;
        ASSERT_TRUE(q.active());
        ASSERT_EQ(q.recordCount(), 2);
        q.first();   // "Proiect A", 30 %: the other share is 110 %
        rr::test::whenShown<TfRepartizareNote>([&](TfRepartizareNote& d) {
            bound = d.ui()->procent->maximum();
            d.ui()->JvXPButton1->click();
        });
        form->ui()->bn2->click();
        rr::test::settle();
        form->reject();
    });
    EXPECT_EQ(bound, 0.0);
    EXPECT_EQ(rows(), std::to_string(a) + ":0.00:false " + std::to_string(b) + ":110.00:false");
}

} // namespace
