// The yearly fiscal sheets as a payroll clerk's own server role, offscreen: the automatic amounts
// as a table; FF1's round trip (other deductions into altededuceri, nothing written on opening,
// a new line only for a month given a value), a cancel leaving salarizare as it was, a line
// changed by a second connection refusing the write, the write-back in December with January to
// November closed, one amount edited writing that column alone; FF2's months of activity, a base landing in venitnet and venitdebaza, the
// income type's round trip to the card's mark; and "Date fiscale" reaching both through the
// section picker and the person picker's browse mode. Each window photographed.

#include "declarations/taxcards/TaxCardSheets.h"
#include "declarations/taxcards/TaxCards.h"
#include "declarations/taxcards/ui/TfActualizareFisaFiscala.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "personnel/TfSelPersoane.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <functional>

using namespace rr::declarations::taxcards;
using namespace rr::test;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class FiscalSheets : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().setWorkingMonth(12, 2021);
        section = co().addSection("A SECTIA");
        was = co().scalar("select luna || '/' || anul from public.scheme_salarii where id = $1", {dm().idFirma});
        co().exec("insert into :schema.parametri (luna, anul, procentimpozit) select 12, 2021, 10 where not exists "
                  "(select 1 from :schema.parametri where luna = 12 and anul = 2021)");
        co().exec("update :schema.parametri set procentimpozit = 10 where luna = 12 and anul = 2021");
    }
    void TearDown() override
    {
        moveTo(std::stoi(was), std::stoi(was.substr(was.find('/') + 1)));
        CompanyWindowTest::TearDown();
    }
    void moveTo(int luna, int anul)
    {
        co().setupDb().execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1",
                                  {dm().idFirma, luna, anul});
    }
    long long person(const std::string& nume, bool base, const std::string& hired, const std::string& left = "null",
                     const std::string& tip = "null")
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, tipvenitff2, "
            "dataangajarii, dataplecarii, idcompartiment, idformatie) values ('" + nume + "', 'ION', '1800101123450', " +
            std::to_string(section) + ", true, " + (base ? "true" : "false") + ", " + tip + ", " + hired + ", " + left +
            ", -1, -1) returning id"));
    }
    void line(long long id, int luna, int tb, int net, int ded, int alte, int baza, int imp, int salnet)
    {
        co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, "
                  "impozit, salnet) values (" + std::to_string(id) + ", " + std::to_string(luna) + ", 2021, " +
                  std::to_string(tb) + ", " + std::to_string(net) + ", " + std::to_string(ded) + ", " +
                  std::to_string(alte) + ", " + std::to_string(baza) + ", " + std::to_string(imp) + ", " +
                  std::to_string(salnet) + ")");
    }
    std::string snapshot()
    {
        return co().scalar("select count(*) || ':' || md5(coalesce(string_agg(s::text, '|' order by s.id), '')) from "
                           ":schema.salarizare s");
    }
    std::string row(long long id, int luna)
    {
        return co().scalar("select concat_ws(',', tb, venitnet, deducere, altededuceri, venitdebaza, impozit, salnet) "
                           "from :schema.salarizare where anul = 2021 and idpers = " + std::to_string(id) +
                           " and luna = " + std::to_string(luna));
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    long long section = 0;
    std::string was;
};

} // namespace

TEST(FiscalSheetRules, AutomaticAmounts)
{
    struct Case {
        long long base;
        double percent;
        long long tax;
    } cases[] = {{1003, 16, 160}, {1006, 16, 161}, {-66, 16, -11}, {0, 16, 0},  {1005, 10, 101},
                 {-1005, 10, -101}, {1004, 10, 100}, {3811, 10, 381}, {100, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(AutoTax(c.base, c.percent), c.tax) << c.base << " " << c.percent;
    EXPECT_EQ(AutoBase(900, 300, 20), 580);
    EXPECT_EQ(AutoBase(100, 300, 0), -200);
}

TEST_F(FiscalSheets, FF1RoundTripAndNothingWrittenOnOpening)
{
    const long long id = person("POPESCU", true, "'2019-01-01'", "'2021-10-20'");
    line(id, 1, 1000, 900, 300, 0, 600, 60, 840);
    line(id, 2, 1000, 900, 300, 0, 600, 60, 840);
    line(id, 3, 1000, 900, 300, 0, 600, 60, 840);
    co().exec("update :schema.salarizare set tb = 1000.4 where luna = 2");
    TfActualizareFisaFiscala ff1(dm());
    const std::string before = snapshot();
    ff1.load(id);
    EXPECT_EQ(snapshot(), before);   // opening writes nothing
    EXPECT_EQ(ff1.edit(1, Tb)->text(), "1000");
    EXPECT_EQ(ff1.windowTitle(), "Date fisa fiscala pentru POPESCU ION");
    EXPECT_EQ(ff1.edit(5, Tb)->text(), "0");   // a month without a line
    EXPECT_DOUBLE_EQ(ff1.percent(), 10);
    EXPECT_TRUE(ff1.dataPlecarii->text().startsWith("Data placarii: "));
    EXPECT_GT(ff1.dataPlecarii->text().size(), QString("Data placarii: ").size());
    runModal(ff1, [&] {
        type(ff1.edit(2, Sindicat), "50");
        QTest::keyClick(ff1.edit(2, Sindicat), Qt::Key_Tab);   // the bases
        EXPECT_EQ(ff1.edit(2, VenitDeBaza)->text(), "550");
        QTest::keyClick(ff1.edit(2, VenitDeBaza), Qt::Key_Tab);   // the taxes
        EXPECT_EQ(ff1.edit(2, Impozit)->text(), "55");
        type(ff1.edit(4, Tb), "777");   // May had no line
        screenshot(ff1, "fisa_fiscala_ff1");
        QTest::mouseClick(ff1.j1, Qt::LeftButton);
    });
    EXPECT_EQ(row(id, 3), "1000,900,300,50,550,55,840");
    EXPECT_EQ(row(id, 1), "1000,900,300,0,600,60,840");
    EXPECT_EQ(row(id, 2), "1000.4,900,300,0,600,60,840");   // untouched: kept exactly
    EXPECT_EQ(row(id, 5), "777,0,0,0,0,0,0");
    // months given nothing got no line
    EXPECT_EQ(co().count("salarizare", "anul = 2021 and idpers = " + std::to_string(id)), 4);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(FiscalSheets, FF1CancelLeavesSalarizareAsItWasAndLaterMonthsAreClosed)
{
    const long long id = person("POPESCU", true, "'2019-01-01'");
    line(id, 1, 1000, 900, 300, 0, 600, 60, 840);
    TfActualizareFisaFiscala ff1(dm());
    const std::string before = snapshot();
    dm().setWorkingMonth(5, 2021);
    ff1.load(id);
    // the months after the working month are disabled
    for (int m = 0; m < 12; ++m) EXPECT_EQ(ff1.edit(m, Tb)->isEnabled(), m < 5) << m;
    EXPECT_EQ(ff1.dataPlecarii->text(), "Data placarii: ");   // no leaving date
    runModal(ff1, [&] {
        type(ff1.edit(0, Tb), "5");
        type(ff1.edit(3, Tb), "5");
        QTest::keyClick(ff1.edit(3, Tb), Qt::Key_Escape);
    });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FiscalSheets, FF1ALineChangedOnAnotherWorkstationIsRefused)
{
    const long long id = person("POPESCU", true, "'2019-01-01'");
    line(id, 1, 1000, 900, 300, 0, 600, 60, 840);
    line(id, 2, 1000, 900, 300, 0, 600, 60, 840);
    TfActualizareFisaFiscala ff1(dm());
    ff1.load(id);
    rr::data::Connection other;
    other.open(co().userParams());
    other.exec("update " + co().prefix() + "salarizare set impozit = 61 where luna = 2 and anul = 2021");
    const std::string before = snapshot();
    runModal(ff1, [&] {
        type(ff1.edit(0, Tb), "1234");
        QTest::mouseClick(ff1.j1, Qt::LeftButton);
        EXPECT_TRUE(ff1.isVisible());   // refused: the sheet read again, still open
        EXPECT_EQ(ff1.edit(1, Impozit)->text(), "61");
        QTest::mouseClick(ff1.j2, Qt::LeftButton);
    });
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::data::kRowChangedMessage});
}

TEST_F(FiscalSheets, FF1WritesTheClosedMonthsOfTheWorkingYear)
{
    const long long id = person("POPESCU", true, "'2019-01-01'");
    for (int m = 1; m <= 12; ++m) line(id, m, 1000, 900, 300, 0, 600, 60, 840);
    moveTo(12, 2021);   // January to November closed
    TfActualizareFisaFiscala ff1(dm());
    ff1.load(id);
    runModal(ff1, [&] {
        type(ff1.edit(0, Deducere), "100");
        type(ff1.edit(0, Sindicat), "0");
        QTest::keyClick(ff1.edit(0, Sindicat), Qt::Key_Tab);
        QTest::keyClick(ff1.edit(0, VenitDeBaza), Qt::Key_Tab);
        QTest::mouseClick(ff1.j1, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(row(id, 1), "1000,900,100,0,800,80,840");
    // another column of a closed month stays refused
    EXPECT_THROW(co().exec("update :schema.salarizare set salbrut = 1 where luna = 1 and anul = 2021"), std::exception);
}

// One amount edited in a closed month writes that column alone: the month's other columns keep
// their decimals (the sheet shows them in whole lei), the other months stay as they were; the
// digest of everything but the edited cell is the same before and after, for each column.
TEST_F(FiscalSheets, FF1EditingOneAmountWritesThatColumnAlone)
{
    const long long id = person("POPESCU", true, "'2019-01-01'");
    for (int m = 1; m <= 12; ++m) line(id, m, 1000, 900, 300, 20, 580, 58, 840);
    co().exec("update :schema.salarizare set tb = 1000.4, venitnet = 900.6, deducere = 299.5, altededuceri = 20.5, "
              "venitdebaza = 580.5, impozit = 58.4, salnet = 839.6 where anul = 2021");
    moveTo(12, 2021);   // January to November closed
    auto others = [&](const char* column) {
        return co().scalar("select md5(string_agg((to_jsonb(s) - (case when luna = 3 then '" + std::string(column) +
                           "' else '' end))::text, '|' order by s.id)) from :schema.salarizare s where idpers = " + std::to_string(id));
    };
    struct Case {
        SheetColumn column;
        const char* name;
        const char* typed;
    } const cases[] = {{Tb, "tb", "1111"},      {VenitNet, "venitnet", "905"}, {Deducere, "deducere", "250"},
                       {Impozit, "impozit", "61"}, {SalNet, "salnet", "845"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = others(c.name);
        TfActualizareFisaFiscala ff1(dm());
        ff1.load(id);
        runModal(ff1, [&] {
            type(ff1.edit(2, c.column), c.typed);
            QTest::mouseClick(ff1.j1, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(co().scalar(std::string("select ") + c.name + " from :schema.salarizare where anul = 2021 and luna = 3 and idpers = " +
                              std::to_string(id)),
                  c.typed);
        EXPECT_EQ(others(c.name), before) << "only the edited cell changed";
    }
    // the month's other amounts kept their decimals
    EXPECT_EQ(row(id, 3), "1111,905,250,20.5,580.5,61,845");
    EXPECT_EQ(row(id, 4), "1000.4,900.6,299.5,20.5,580.5,58.4,839.6");
}

TEST_F(FiscalSheets, FF2MonthsBaseAndIncomeType)
{
    struct Case {
        const char *hired, *left, *worked;
    } cases[] = {
        {"'2021-03-15'", "null", "..XXXXXXXXXX"},
        {"'2021-03-15'", "'2021-09-30'", "..XXXXXXX..."},
        {"'2019-01-01'", "null", "XXXXXXXXXXXX"},
        {"'2022-02-01'", "null", "............"},   // hired after the year
        {"'2019-01-01'", "'2020-05-31'", "XXXXXXXXXXXX"},   // left before it: the rule keeps the year
    };
    TfActualizareFisaFiscala2 ff2(dm());
    int n = 0;
    for (const Case& c : cases) {
        const long long id = person("P" + std::to_string(n++), false, c.hired, c.left);
        ff2.load(id);
        std::string got;
        for (int m = 0; m < 12; ++m) {
            got += ff2.worked()[std::size_t(m)] ? 'X' : '.';
            EXPECT_EQ(ff2.base(m)->isEnabled(), ff2.worked()[std::size_t(m)]);
        }
        EXPECT_EQ(got, c.worked) << c.hired << " " << c.left;
    }
    const long long id = person("STAN", false, "'2021-03-15'", "null", "3");
    line(id, 4, 100, 90, 0, 0, 90, 9, 80);
    ff2.load(id);
    EXPECT_TRUE(ff2.choice(2)->isChecked());   // stored 3: the third choice
    runModal(ff2, [&] {
        type(ff2.base(3), "2000");
        QTest::keyClick(ff2.base(3), Qt::Key_Tab);
        EXPECT_EQ(ff2.tax(3)->text(), "200");
        ff2.choice(0)->setChecked(true);   // the first type, 01
        screenshot(ff2, "fisa_fiscala_ff2");
        QTest::mouseClick(ff2.j1, Qt::LeftButton);
    });
    EXPECT_EQ(co().scalar("select venitnet || ',' || venitdebaza || ',' || impozit from :schema.salarizare where idpers = " +
                          std::to_string(id) + " and luna = 4 and anul = 2021"),
              "2000,2000,200");
    EXPECT_EQ(co().scalar("select tipvenitff2 from :schema.personal where id = " + std::to_string(id)), "1");
    const std::vector<TaxCardInputs> in = LoadTaxCardInputs(dm().db, dm().prefixSchema, 2021, id);
    ASSERT_EQ(in.size(), 1u);
    const TaxCard card = BuildTaxCard(2021, in[0]);
    EXPECT_EQ(card.tv[0], "X");
    for (std::size_t k = 1; k < 7; ++k) EXPECT_EQ(card.tv[k], "");
    // January and February not worked: nothing written there
    EXPECT_EQ(co().count("salarizare", "idpers = " + std::to_string(id) + " and luna < 3"), 0);
    // the close box cancels
    ff2.load(id);
    const std::string before = snapshot();
    runModal(ff2, [&] {
        type(ff2.base(3), "5");
        ff2.close();
    });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FiscalSheets, DateFiscaleOpensTheSheetOfTheEmployeeThroughBrowseMode)
{
    const long long pop = person("POPESCU", true, "'2019-01-01'");
    line(pop, 1, 1000, 900, 300, 0, 600, 60, 840);
    dm().tPersonal.refresh();
    dm().tSectii.refresh();
    rr::reference::TfCereSectii sections(dm());
    rr::reference::TfCereSalariat people(dm());
    rr::reference::TfSelSectie sel(dm());
    rr::personnel::TfSelPersoane picker(dm());
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, &sel, &picker});
    bool sheet = false, browsed = false;
    auto t1 = whenModal([&](QWidget* w) { return w == &sel; }, [&](QWidget* w) {
        EXPECT_FALSE(sel.ActiveOnly);
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    });
    auto t2 = whenModal([&](QWidget* w) { return w == &picker; }, [&](QWidget*) {
        browsed = true;
        EXPECT_EQ(picker.PickMode, 0);
        EXPECT_TRUE(dm().tPersonal.filtered());
        auto t3 = whenModal([&](QWidget* w) { return w == menu.fActualizareFisaFiscala; }, [&](QWidget*) {
            sheet = true;
            EXPECT_EQ(menu.fActualizareFisaFiscala->edit(0, Tb)->text(), "1000");
            QTest::keyClick(menu.fActualizareFisaFiscala->j2, Qt::Key_Escape);
        });
        QWidget* grid = picker.findChild<QWidget*>("VeskoGrid1");
        QTest::keyClick(grid ? grid : &picker, Qt::Key_Return);
        screenshot(picker, "fisa_fiscala_picker");
        QTest::keyClick(grid ? grid : &picker, Qt::Key_Escape);
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_2);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(browsed);
    EXPECT_TRUE(sheet);
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(picker.PickMode, 1);
}
