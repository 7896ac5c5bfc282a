// The stored functions around the pay calculation, and the monthly parameters by period, on a
// company schema made from the shipped installation files.

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using rr::data::Connection;
using rr::data::Value;

const std::string kSchema = "salarii0002";

class PayFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = std::make_unique<rr::test::TempDatabase>("payfunctions");
        db_ = std::make_unique<Connection>();
        db_->open(database_->params());
        rr::test::ShippedSchema().install(*db_, kSchema);
        db_->exec("select * from salarii0002.parametri_implicite(3, 2025)");
        db_->exec("insert into salarii0002.sectii (id, denumire, tip) values (1, 'Atelier', 1), (2, 'Birou', 1), "
                  "(3, 'Goala', 1), (4, 'Pasivi', 0)");
        // three employees in two sections and one in the passive section, March 2025
        addEmployee(1, "Avram", 1, 5000);
        addEmployee(2, "Barbu", 1, 6000);
        addEmployee(3, "Cazan", 2, 4500);
        addEmployee(4, "Dinu", 4, 4500);
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        database_.reset();
    }

    static void addEmployee(int id, const char* nume, int sectie, int tarifar)
    {
        db_->execParams("insert into salarii0002.personal (id, marca, nume, prenume, cnp, idsectie, ordine) "
                        "values ($1, $2, $3, 'Test', '1800101123456', $4, $5)",
                        {id, std::to_string(10 - id), nume, sectie, 5 - id});
        db_->execParams("insert into salarii0002.salarizare (idpers, luna, anul, tarifar, orelucrate) "
                        "values ($1, 3, 2025, $2, 168)", {id, tarifar});
    }

    static std::string scalar(const std::string& sql, const std::vector<Value>& params = {})
    {
        return db_->execParams(sql, params).text(0, 0);
    }

    Connection& db() { return *db_; }

    static std::unique_ptr<rr::test::TempDatabase> database_;
    static std::unique_ptr<Connection> db_;
};

std::unique_ptr<rr::test::TempDatabase> PayFunctions::database_;
std::unique_ptr<Connection> PayFunctions::db_;

TEST_F(PayFunctions, FiveArgumentFormIsThePayRegister)
{
    auto five = db().exec("select idpers, salbrut, salnet from salarii0002.calcul_stat(1, 3, 2025, 0, 0)");
    auto six = db().exec("select idpers, salbrut, salnet from salarii0002.calcul_stat(1, 3, 2025, 0, 0, 1)");
    ASSERT_EQ(five.rows(), 2);
    ASSERT_EQ(five.rows(), six.rows());
    for (int i = 0; i < five.rows(); ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(five.text(i, c), six.text(i, c));
}

TEST_F(PayFunctions, SectionWithoutEmployeesGivesNoRows)
{
    EXPECT_EQ(db().exec("select * from salarii0002.calcul_stat(3, 3, 2025, 0, 0, 1)").rows(), 0);
}

TEST_F(PayFunctions, WholeCompanyLeavesOutPassiveSectionsAndComesSectionBySection)
{
    auto r = db().exec("select idpers, idsectie from salarii0002.calcul_stat(0, 3, 2025, 0, 0, 1)");
    ASSERT_EQ(r.rows(), 3);
    EXPECT_EQ(r.text(0, 1), "1");
    EXPECT_EQ(r.text(1, 1), "1");
    EXPECT_EQ(r.text(2, 1), "2");
    // the passive employee is still there when asked for by name
    EXPECT_EQ(db().exec("select * from salarii0002.calcul_stat(-1, 3, 2025, 4, 0, 1)").rows(), 1);
}

TEST_F(PayFunctions, OrderingFollowsTheListSetting)
{
    auto byName = db().exec("select idpers from salarii0002.calcul_stat(1, 3, 2025, 0, 0, 1)");
    auto byOrder = db().exec("select idpers from salarii0002.calcul_stat(1, 3, 2025, 0, 1, 1)");
    EXPECT_EQ(byName.text(0, 0), "1");
    EXPECT_EQ(byOrder.text(0, 0), "2");  // ordine 3 before ordine 4
}

TEST_F(PayFunctions, MissingParametersAreAnError)
{
    EXPECT_THROW(db().exec("select * from salarii0002.calcul_stat(0, 4, 2025, 0, 0, 1)"), rr::data::DbError);
}

TEST_F(PayFunctions, SummaryAddsUpThePayLinesOfEachSection)
{
    auto sums = db().exec("select idsectie, sum(salbrut), sum(cas), sum(impozit), sum(restplata), count(*) "
                          "from salarii0002.calcul_stat(0, 3, 2025, 0, 0, 1) group by idsectie order by idsectie");
    auto summary = db().exec("select idsectie, salbrut, cas, impozit, restplata, nrpersoane, denumire "
                             "from salarii0002.calcul_centralizator(3, 2025, false, 0) order by idsectie");
    ASSERT_EQ(summary.rows(), 2);
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(std::stod(summary.text(i, c)), std::stod(sums.text(i, c)));
    EXPECT_EQ(summary.text(0, 6), "Atelier");
    // a NULL switch is the ordinary summary
    EXPECT_EQ(db().exec("select * from salarii0002.calcul_centralizator(3, 2025, null, 0)").rows(), 2);
}

// The rounding of the month is a setting of parametri: a minimum-wage line of 2025 has a CAS
// base of 3 750 (4 050 less the slice), 937.50 lei of CAS.
TEST_F(PayFunctions, RoundingFollowsTheMonthsSetting)
{
    db().exec("update salarii0002.salarizare set tarifar = 4050 where idpers = 3");
    EXPECT_EQ(std::stod(scalar("select cas from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)")), 938);
    db().exec("update salarii0002.parametri set mod_rotunjire = 'down' where luna = 3 and anul = 2025");
    EXPECT_EQ(std::stod(scalar("select cas from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)")), 937);
    db().exec("update salarii0002.parametri set mod_rotunjire = 'half-up' where luna = 3 and anul = 2025");
    db().exec("update salarii0002.salarizare set tarifar = 4500 where idpers = 3");
}

TEST_F(PayFunctions, ProjectStatementScalesThePayByTheShare)
{
    db().exec("insert into salarii0002.note (id, cod, denumire) values (1, 'P1', 'Proiect')");
    db().exec("insert into salarii0002.persoane_note (idpers, idnota, procent) values (1, 1, 40)");
    auto r = db().exec("select idpers, salbrut, orelucrate, tarifar, cas from salarii0002.calcul_stat_procent(1, 3, 2025)");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(std::stod(r.text(0, 1)), 2000);   // 40 % of 5 000
    EXPECT_EQ(std::stod(r.text(0, 2)), 67.2);   // hours scaled, to two decimals
    EXPECT_EQ(std::stod(r.text(0, 3)), 5000);   // the salary is not scaled
    EXPECT_EQ(std::stod(r.text(0, 4)), 500);    // 40 % of 1 250
    db().exec("delete from salarii0002.persoane_note");
}

// Deductions together are withheld only up to half the net; the rest is the debt carried.
TEST_F(PayFunctions, DeductionListWithholdsUpToHalfTheNet)
{
    int kind = std::stoi(scalar("insert into salarii0002.retineri (denumire, prioritate) values ('Popriri', 1) returning id"));
    int small = std::stoi(scalar("insert into salarii0002.retineri (denumire, prioritate) values ('Cotizatie', 0) returning id"));
    db().execParams("insert into salarii0002.persoaneretineri (idpers, idretinere, luna, anul, suma) "
                    "values (3, $1, 3, 2025, 10000), (3, $2, 3, 2025, 100)", {kind, small});
    std::string net = scalar("select salnet from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)");
    auto r = db().execParams("select idpers, suma, sumastat, idsectie from salarii0002.calcul_borderou_retinere(3, 2025, $1, false, false)",
                             {kind});
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(std::stod(r.text(0, 1)), 10000);
    // the kind of higher priority (0) is taken first
    // half the net in whole lei: of an odd net its lower leu, the person keeping the other half
    const double half = std::floor(std::stod(net) / 2);
    EXPECT_EQ(std::stod(r.text(0, 2)), half - 100);
    EXPECT_EQ(r.text(0, 3), "2");
    EXPECT_EQ(std::stod(scalar("select restplata from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)")),
              std::stod(net) - half);
    db().exec("delete from salarii0002.persoaneretineri");
}

TEST_F(PayFunctions, PercentDeductionIsTakenFromTheNet)
{
    int kind = std::stoi(scalar("insert into salarii0002.retineri (denumire, einprocent) values ('Pensie alimentara', true) returning id"));
    db().execParams("insert into salarii0002.persoaneretineri (idpers, idretinere, luna, anul, procent) "
                    "values (2, $1, 3, 2025, 25)", {kind});
    auto r = db().exec("select salnet, retineri, restplata from salarii0002.calcul_stat(-1, 3, 2025, 2, 0, 1)");
    double net = std::stod(r.text(0, 0));
    EXPECT_EQ(std::stod(r.text(0, 1)), std::round(net * 0.25));
    EXPECT_EQ(std::stod(r.text(0, 2)), net - std::round(net * 0.25));
    db().exec("delete from salarii0002.persoaneretineri");
}

TEST_F(PayFunctions, OtherSumsAreTaxedOnTheirOwn)
{
    db().exec("insert into salarii0002.alte_sume (idpers, luna, anul, tip, suma) values (1, 3, 2025, 40, 1000), "
              "(2, 3, 2025, 20, 500)");
    auto r = db().exec("select suma, pensie_a, sanatate_a, somaj_a, impozit, restplata, venitbazacalcul "
                       "from salarii0002.stat_alte_sume(3, 2025, 40, -1, 0)");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(std::stod(r.text(0, 1)), 250);
    EXPECT_EQ(std::stod(r.text(0, 2)), 100);
    EXPECT_EQ(std::stod(r.text(0, 3)), 0);
    EXPECT_EQ(std::stod(r.text(0, 4)), 65);
    EXPECT_EQ(std::stod(r.text(0, 5)), 585);
    EXPECT_EQ(std::stod(r.text(0, 6)), 650);
    EXPECT_EQ(db().exec("select * from salarii0002.stat_alte_sume(3, 2025, -1, -1, 0)").rows(), 2);
    EXPECT_EQ(db().exec("select * from salarii0002.stat_alte_sume(3, 2025, -1, 2, 0)").rows(), 0);
    db().exec("delete from salarii0002.alte_sume");
}

TEST_F(PayFunctions, BonusBreakdownByKindAndSection)
{
    int kind = std::stoi(scalar("insert into salarii0002.sporuri (denumire, modcalcul) values ('Vechime', 0) returning id"));
    db().execParams("insert into salarii0002.persoanesporuri (idpers, idspor, luna, anul, procent) "
                    "values (1, $1, 3, 2025, 10), (2, $1, 3, 2025, 10), (3, $1, 3, 2025, 5)", {kind});
    auto r = db().exec("select idsectie, denumirespor, suma, nrpersoane from salarii0002.calcul_desfasurator_sporuri(3, 2025, false) "
                       "order by idsectie");
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(std::stod(r.text(0, 2)), 1100);   // 500 + 600
    EXPECT_EQ(r.text(0, 3), "2");
    EXPECT_EQ(std::stod(r.text(1, 2)), 225);
    db().exec("delete from salarii0002.persoanesporuri");
}

TEST_F(PayFunctions, HolidayPayUsesTheHigherOfTheAverageAndTheMonthsSalary)
{
    // 3 days of leave; the base of the last three months averages 300 a day, above 5 000 / 21
    db().exec("update salarii0002.salarizare set zileco = 3, orelucrate = 144 where idpers = 1");
    db().exec("insert into salarii0002.bazacalcul (idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3) "
              "values (1, 6000, 20, 6600, 22, 6300, 21)");
    EXPECT_EQ(std::stod(scalar("select sumaco from salarii0002.calcul_stat(-1, 3, 2025, 1, 0, 1)")), 900);
    db().exec("update salarii0002.bazacalcul set bazaco1 = 2000, bazaco2 = 2000, bazaco3 = 2000 where idpers = 1");
    // 5 000 / 21 x 3 = 714.29
    EXPECT_EQ(std::stod(scalar("select sumaco from salarii0002.calcul_stat(-1, 3, 2025, 1, 0, 1)")), 714);
    db().exec("update salarii0002.salarizare set zileco = 0, orelucrate = 168 where idpers = 1");
    db().exec("delete from salarii0002.bazacalcul");
}

// A certificate whose payer days and amounts were entered keeps them; without a daily average of
// its own it takes the one of the rolling base.
TEST_F(PayFunctions, SickLeaveKeepsEnteredAmountsAndAveragesTheRollingBase)
{
    db().exec("insert into salarii0002.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, "
              "nrzile, zilecmu, sumacmu, zilecma, sumacma) values (3, 3, 2025, 'A', '1', '01', true, "
              "'2025-03-03', '2025-03-07', 5, 2, 111, 3, 222)");
    auto r = db().exec("select suma_cmu, suma_cma, zilecmu, zilecmbfunass from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)");
    EXPECT_EQ(std::stod(r.text(0, 0)), 111);
    EXPECT_EQ(std::stod(r.text(0, 1)), 222);
    EXPECT_EQ(std::stod(r.text(0, 2)), 2);
    EXPECT_EQ(std::stod(r.text(0, 3)), 3);
    db().exec("delete from salarii0002.concediimedicale");

    // six months of 3 000 lei over 20 days each: 150 a day; 5 days, all the employer's, at 75 %
    db().exec("insert into salarii0002.bazacalcul (idpers, luna1, anul1, bazacm1, zc1, luna2, anul2, bazacm2, zc2, "
              "luna3, anul3, bazacm3, zc3, luna4, anul4, bazacm4, zc4, luna5, anul5, bazacm5, zc5, "
              "luna6, anul6, bazacm6, zc6, luna7, anul7, bazacm7, zc7) values (3, 2, 2025, 3000, 20, 1, 2025, 3000, 20, "
              "12, 2024, 3000, 20, 11, 2024, 3000, 20, 10, 2024, 3000, 20, 9, 2024, 3000, 20, 8, 2024, 9999, 20)");
    EXPECT_EQ(std::stod(scalar("select mediecm from salarii0002.calcul_mediecocm(3, 3, 2025)")), 150);
    db().exec("insert into salarii0002.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, "
              "nrzile) values (3, 3, 2025, 'A', '2', '01', true, '2025-03-03', '2025-03-07', 5)");
    r = db().exec("select suma_cmu, suma_cma from salarii0002.calcul_stat(-1, 3, 2025, 3, 0, 1)");
    EXPECT_EQ(std::stod(r.text(0, 0)), 563);   // 5 x 150 x 0.75 = 562.50
    EXPECT_EQ(std::stod(r.text(0, 1)), 0);
    db().exec("delete from salarii0002.concediimedicale");
    db().exec("delete from salarii0002.bazacalcul");
}

TEST_F(PayFunctions, AdvanceOfAProject)
{
    db().exec("insert into salarii0002.note (id, cod, denumire) values (2, 'P2', 'Avans') on conflict do nothing");
    db().exec("insert into salarii0002.persoane_note (idpers, idnota, procent) values (2, 2, 50)");
    db().exec("update salarii0002.salarizare set avans = 1001 where idpers = 2");
    int kind = std::stoi(scalar("insert into salarii0002.retineri (denumire, dinavans) values ('Din avans', true) returning id"));
    db().execParams("insert into salarii0002.persoaneretineri (idpers, idretinere, luna, anul, suma) "
                    "values (2, $1, 3, 2025, 50)", {kind});
    auto r = db().exec("select avans, ret1, ret2 from salarii0002.stat_avans_procent(2, 3, 2025)");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(std::stod(r.text(0, 0)), 501);   // 500.50 rounds up
    EXPECT_EQ(std::stod(r.text(0, 1)), 50);
    EXPECT_EQ(std::stod(r.text(0, 2)), 0);
    // a deduction taken from the advance does not come off the rest to pay again
    EXPECT_EQ(std::stod(scalar("select retineri from salarii0002.calcul_stat(-1, 3, 2025, 2, 0, 1)")), 0);
    db().exec("update salarii0002.salarizare set avans = 0 where idpers = 2");
    db().exec("delete from salarii0002.persoaneretineri");
    db().exec("delete from salarii0002.persoane_note");
}

// The defaults of a month by its period: the older defaults of the settings, and the values of
// the law from 2018.
struct Implicite {
    int luna, anul;
    const char* setari;
    const char* coloana;
    const char* valoare;
};

class ParametriImpliciti : public PayFunctions, public ::testing::WithParamInterface<Implicite> {};

TEST_P(ParametriImpliciti, ValueOfThePeriod)
{
    const auto& c = GetParam();
    auto r = db().execParams("select * from salarii0002.parametri_implicite($1, $2, $3::jsonb)",
                             {c.luna, c.anul, c.setari});
    int col = r.columnIndex(c.coloana);
    ASSERT_GE(col, 0) << c.coloana;
    EXPECT_EQ(r.text(0, col), c.valoare) << c.luna << "/" << c.anul << " " << c.coloana;
}

INSTANTIATE_TEST_SUITE_P(Perioade, ParametriImpliciti, ::testing::Values(
    Implicite{9, 2008, "{}", "salminim", "500"},
    Implicite{10, 2008, "{}", "salminim", "540"},
    Implicite{7, 2008, "{}", "procentcassangajat", "5.5"},
    Implicite{1, 2009, "{\"CASAngajat\": \"9\"}", "procentcasangajat", "9"},
    Implicite{2, 2009, "{\"CASAngajat\": \"9\"}", "procentcasangajat", "10.5"},
    Implicite{6, 2015, "{\"SalariuMinim\": \"2079.9\"}", "salminim", "2079"},
    Implicite{6, 2015, "{}", "procentimpozit", "16"},
    Implicite{6, 2019, "{\"ProcentImpozit\": \"16\"}", "procentimpozit", "10"},
    Implicite{6, 2019, "{}", "salminim", "2080"},
    Implicite{6, 2019, "{}", "procentcam", "2.25"},
    Implicite{6, 2019, "{}", "procentcassangajator", "0"},
    Implicite{9, 2023, "{}", "salminim", "3000"},
    Implicite{10, 2023, "{}", "salminim", "3300"},
    Implicite{7, 2024, "{}", "suma_neimpozabila", "300"},
    Implicite{12, 2025, "{}", "plafon_suma_neimpozabila", "4300"},
    Implicite{10, 2025, "{}", "plafon_tichet", "40"},
    Implicite{11, 2025, "{}", "plafon_tichet", "45"},
    Implicite{12, 2023, "{}", "cass_la_cm", "f"},
    Implicite{1, 2024, "{}", "cass_la_cm", "t"},
    Implicite{1, 2026, "{}", "zile_cm_neplatite", "0"},
    Implicite{2, 2026, "{}", "zile_cm_neplatite", "1"},
    Implicite{7, 2026, "{}", "salminim", "4325"},
    Implicite{7, 2026, "{}", "plafon_fara_tichete", "t"},
    Implicite{6, 2024, "{}", "zilelucratoare", "19"},
    Implicite{5, 2024, "{}", "zilelucratoare", "20"},  // 1 May, Good Friday 3 May, Easter Monday 6 May
    Implicite{2, 2024, "{}", "zilelucratoare", "21"},
    Implicite{12, 2025, "{}", "zilelucratoare", "20"},
    Implicite{2, 2025, "{}", "zileavans", "10"},  // 1 February 2025 is a Saturday
    Implicite{9, 2025, "{}", "zileavans", "11"},  // 1 September 2025 is a Monday
    Implicite{3, 2025, "{}", "numeluna", "Martie"}));

// A month opened by the month close carries the closing month's values; the parameter script
// gives it the law of its own period, and the deduction rows of its minimum wage.
TEST_F(PayFunctions, ParameterScriptBringsACarriedMonthToItsLaw)
{
    db().exec("insert into salarii0002.parametri (luna, anul, salminim, procentcasangajat, zilelucratoare) "
              "values (7, 2024, 3300, 25, 23)");
    rr::test::ShippedSchema().runParams(db(), kSchema);
    auto r = db().exec("select salminim, suma_neimpozabila, procent_deducere_0, zilelucratoare "
                       "from salarii0002.parametri where luna = 7 and anul = 2024");
    EXPECT_EQ(r.text(0, 0), "3700");
    EXPECT_EQ(r.text(0, 1), "300");
    EXPECT_EQ(r.text(0, 2), "20");
    EXPECT_EQ(r.text(0, 3), "23");   // not a value of the law: kept
    auto set = db().exec("select count(*), max(panala), min(d_0), max(d_4) from salarii0002.impozitar "
                         "where valabil_dela = date '2024-07-01'");
    EXPECT_EQ(set.text(0, 0), "41");
    EXPECT_EQ(set.text(0, 1), "5700");
    EXPECT_EQ(std::stod(set.text(0, 2)), 0);
    EXPECT_EQ(std::stod(set.text(0, 3)), 1665);   // 45 % of 3 700
    db().exec("delete from salarii0002.parametri where luna = 7 and anul = 2024");
}

} // namespace

// The working days of a month: the holiday calendar counts the months of the years it covers
// (the grid of 2019-2022 that the shared table was once filled with agrees to the day), the
// shared table answers for earlier years, and 21 stands where neither knows the month.
TEST_F(PayFunctions, WorkingDaysOfAMonthComeFromTheHolidayCalendar)
{
    const int grid[4][12] = {{20, 20, 21, 20, 22, 19, 23, 21, 21, 23, 21, 20},
                             {20, 20, 22, 20, 20, 20, 23, 21, 22, 22, 20, 21},
                             {20, 20, 23, 21, 20, 20, 22, 22, 22, 21, 21, 22},
                             {20, 20, 23, 19, 22, 20, 21, 22, 22, 21, 21, 20}};
    for (int y = 0; y < 4; ++y)
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(scalar("select salarii0002.zile_lucratoare_luna($1, $2)", {m + 1, 2019 + y}),
                      std::to_string(grid[y][m])) << m + 1 << "/" << 2019 + y;

    // a year before the calendar: the shared table's first row of the month, else 21
    db().exec("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (12, 2017, 18), (12, 2017, 22)");
    EXPECT_EQ(scalar("select zilelucratoare from salarii0002.parametri_implicite(12, 2017)"), "18");
    EXPECT_EQ(scalar("select zilelucratoare from salarii0002.parametri_implicite(11, 2017)"), "21");
    // a row of the shared table does not override a month the calendar covers
    db().exec("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (6, 2024, 21)");
    EXPECT_EQ(scalar("select zilelucratoare from salarii0002.parametri_implicite(6, 2024)"), "19");

    // a day off added to the calendar later changes its month, and taking it out restores it
    db().exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2024-06-03', true)");
    EXPECT_EQ(scalar("select zilelucratoare from salarii0002.parametri_implicite(6, 2024)"), "18");
    db().exec("update public.zile_sarbatori set sarbatoare = false where data = '2024-06-03'");
    EXPECT_EQ(scalar("select salarii0002.zile_lucratoare_luna(6, 2024)"), "19") << "a row that is not a day off";
    db().exec("delete from public.zile_sarbatori where data = '2024-06-03'");
    EXPECT_EQ(scalar("select zilelucratoare from salarii0002.parametri_implicite(6, 2024)"), "19");
    db().exec("delete from public.zilelucratoare where anul in (2017, 2024)");
    db().exec("delete from salarii0002.parametri where (luna, anul) in ((12, 2017), (11, 2017), (6, 2024))");
}

// Part of a month: the range's weekdays less its days off, both ends included.
TEST_F(PayFunctions, WorkingDaysOfARange)
{
    struct Range { const char* dela; const char* panala; int zile; };
    const Range ranges[] = {
        {"2024-05-01", "2024-05-10", 5},   // 1, 3 and 6 May off; 4-5 May a weekend
        {"2024-06-01", "2024-06-30", 19},
        {"2024-06-01", "2024-06-02", 0},   // a weekend
        {"2024-06-03", "2024-06-03", 1},
        {"2024-06-10", "2024-06-01", 0},   // an empty range
        {"2025-12-22", "2026-01-09", 9},   // 25, 26 December, 1, 2, 6 and 7 January off
    };
    for (const auto& r : ranges)
        EXPECT_EQ(scalar("select salarii0002.zile_lucratoare($1::date, $2::date)", {r.dela, r.panala}),
                  std::to_string(r.zile)) << r.dela << ".." << r.panala;
}

// The figures the law fixes for a period, as a new month's row takes them: the minimum wages of
// building works and of higher education held a year in the post, and the construction
// facility's monthly cap, each at the edges of its periods.
TEST_F(PayFunctions, TheBuildingAndHigherEducationFiguresFollowTheirPeriods)
{
    struct Month { int luna, anul; const char* constructii; const char* studii; const char* plafon; };
    const Month months[] = {
        {12, 2018, "0", "0", "0"},           // before the building facility
        {1, 2019, "3000", "2350", "30000"},
        {12, 2021, "3000", "2350", "30000"},
        {1, 2022, "3000", "0", "30000"},     // the general minimum wage for higher education
        {1, 2023, "4000", "0", "30000"},
        {1, 2024, "4582", "0", "10000"},
    };
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.luna) + "/" + std::to_string(m.anul));
        const auto r = db().execParams("select salminim_constructii::numeric::text, salminim_studii_superioare::numeric::text, "
                                       "plafon_cam_constructii::numeric::text from salarii0002.parametri_implicite($1, $2)",
                                       {m.luna, m.anul});
        ASSERT_EQ(r.rows(), 1);
        auto whole = [](std::string v) { return v.find('.') == std::string::npos ? v : v.substr(0, v.find('.')); };
        EXPECT_EQ(whole(r.text(0, 0)), m.constructii);
        EXPECT_EQ(whole(r.text(0, 1)), m.studii);
        EXPECT_EQ(whole(r.text(0, 2)), m.plafon);
        db().execParams("delete from salarii0002.parametri where luna = $1 and anul = $2", {m.luna, m.anul});
    }
}
