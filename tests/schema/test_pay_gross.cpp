// What the gross of calcul_stat holds and the bases each amount enters, the minimum base of CAS
// and CASS with the employer's part and the law's exceptions, the cap of the deductions, the
// typed holiday pay and court-decision contributions, and the dated minimum wages and employer
// rates, on a company schema made from the shipped installation files.

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using rr::data::Connection;
using rr::data::Value;

const std::string kSchema = "salarii0003";

double number(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

class PayGross : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = std::make_unique<rr::test::TempDatabase>("paygross");
        db_ = std::make_unique<Connection>();
        db_->open(database_->params());
        rr::test::ShippedSchema().install(*db_, kSchema);
        for (const auto& [l, a] : std::vector<std::pair<int, int>>{{3, 2025}, {3, 2021}, {3, 2023}, {3, 2024}})
            db_->execParams("select 1 from salarii0003.parametri_implicite($1, $2)", {l, a});
        db_->exec("insert into salarii0003.sectii (id, denumire, tip) values (1, 'Atelier', 1), (2, 'Administratori', 4)");
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        database_.reset();
    }

    // A new employee with a pay line of the month: `personal` and `salarizare` are extra
    // assignments ("col = value, ..."); returns idpers.
    int person(int luna, int anul, int tarifar, const std::string& orepezi, const std::string& orelucrate,
               const std::string& personal = "", const std::string& salarizare = "",
               const std::string& cnp = "1800101123456")
    {
        const int id = std::stoi(db_->execParams(
            "insert into salarii0003.personal (marca, nume, prenume, cnp, idsectie, orepezi) values "
            "((select coalesce(max(id), 0) + 1 from salarii0003.personal)::text, 'Test', 'Test', $1, 1, $2) returning id",
            {cnp, orepezi}).text(0, 0));
        if (!personal.empty()) db_->execParams("update salarii0003.personal set " + personal + " where id = $1", {id});
        db_->execParams("insert into salarii0003.salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, $3, $4, $5)",
                        {id, luna, anul, tarifar, orelucrate});
        if (!salarizare.empty())
            db_->execParams("update salarii0003.salarizare set " + salarizare + " where idpers = $1", {id});
        return id;
    }
    // The calculation row of one person, column -> number.
    std::map<std::string, double> row(int luna, int anul, int id)
    {
        auto r = db_->execParams("select * from salarii0003.calcul_stat(-1, $1, $2, $3, 0, 1)", {luna, anul, id});
        EXPECT_EQ(r.rows(), 1);
        std::map<std::string, double> out;
        if (r.rows() != 1) return out;
        for (int c = 0; c < r.columns(); ++c)
            if (auto d = rr::Decimal::parse(r.text(0, c))) out[r.columnName(c)] = number(d->toString());
        return out;
    }
    std::string scalar(const std::string& sql, const std::vector<Value>& params = {})
    {
        return db_->execParams(sql, params).text(0, 0);
    }
    int workingDays(int luna, int anul)
    {
        return std::stoi(scalar("select zilelucratoare::text from salarii0003.parametri where luna = $1 and anul = $2",
                                {luna, anul}));
    }

    static std::unique_ptr<rr::test::TempDatabase> database_;
    static std::unique_ptr<Connection> db_;
};

std::unique_ptr<rr::test::TempDatabase> PayGross::database_;
std::unique_ptr<Connection> PayGross::db_;

// 100 lei of each amount, alone on a full-time line of 10 080 lei (21 days of 8 hours in March
// 2025, no slice, no deduction, one leu a minute of the norm): what it adds to the gross and to
// the CAS, CASS, tax and CAM bases.
TEST_F(PayGross, EachAmountEntersTheGrossAndTheBasesOnce)
{
    db_->exec("update salarii0003.parametri set valoare_minut_acord = 1 where luna = 3 and anul = 2025");
    struct Amount {
        const char* what;   // assignments of the pay line giving 100 lei
        double gross, cas, cass, tax, cam;
    };
    // the tax base moves by what is left after CAS and CASS
    const std::vector<Amount> amounts = {
        {"salariul13 = 100", 100, 100, 100, 65, 100},
        {"primavacanta = 100", 100, 100, 100, 65, 100},
        {"ajutorunitate = 100", 100, 100, 100, 65, 100},
        {"prima8 = 100", 100, 100, 100, 65, 100},
        {"bonus = 100", 100, 100, 100, 65, 100},
        {"suma_tichete_compensate = 100", 100, 100, 100, 65, 100},
        {"min_acord = 100", 100, 100, 100, 65, 100},    // at 1 leu a minute
        {"min_regie = 100", 100, 100, 100, 65, 100},    // 10 080 / (21 x 8 x 60) a minute
        {"min_pauza = 100", 100, 100, 100, 65, 100},
        {"sumaacord = 100", 100, 100, 100, 65, 100},
        {"primabruta = 100", 100, 100, 100, 65, 100},
        {"drepturibrute = 100", 100, 100, 100, 65, 100},
        {"sumaco = 100", 100, 100, 100, 65, 100},        // typed holiday pay
        // the profit share is not in the CAM base unless the month's switch says so
        {"participarelaprofit = 100", 100, 100, 100, 65, 0},
        // taxable gift tickets are salary income outside the money gross
        {"tichete_cadou_impo = 100", 0, 100, 100, 65, 100},
        // the allowances of days without work, the employer's supplement of the technical-
        // unemployment allowance, the per diem differences
        {"suma_st = 100", 100, 100, 100, 65, 100},
        {"suma_st_suplim = 100", 100, 100, 100, 65, 100},
        {"suma_lg192020 = 100", 100, 100, 100, 65, 100},
        {"diferentediurna = 100", 100, 100, 100, 65, 100},
        {"suma_majorare_15 = 100", 100, 100, 100, 65, 100},
        // overtime, weekend and night amounts typed without hours
        {"sumaoresuplimentare = 100", 100, 100, 100, 65, 100},
        {"sumaoresd = 100", 100, 100, 100, 65, 100},
        {"sumanoapte = 100", 100, 100, 100, 65, 100},
    };
    const int plain = person(3, 2025, 10080, "8", "168");
    const auto base = row(3, 2025, plain);
    EXPECT_EQ(base.at("salbrut"), 10080);
    EXPECT_EQ(base.at("seflucrat"), 10080);
    EXPECT_EQ(base.at("deducere"), 0);
    for (const Amount& a : amounts) {
        SCOPED_TRACE(a.what);
        const int id = person(3, 2025, 10080, "8", "168", "", a.what);
        const auto r = row(3, 2025, id);
        EXPECT_EQ(r.at("salbrut") - base.at("salbrut"), a.gross);
        EXPECT_EQ(r.at("baza_cas") - base.at("baza_cas"), a.cas);
        EXPECT_EQ(r.at("baza_sanatate") - base.at("baza_sanatate"), a.cass);
        EXPECT_EQ(r.at("venitdebaza") - base.at("venitdebaza"), a.tax);
        EXPECT_EQ(r.at("baza_cam") - base.at("baza_cam"), a.cam);
        EXPECT_EQ(r.at("cam"), std::round(r.at("baza_cam") * 2.25 / 100));
        EXPECT_EQ(r.at("salnet"), r.at("salbrut") - r.at("cas") - r.at("cass") - r.at("impozit"));
    }
}

// A piece-worker with minutes on the line is paid for them instead of the hours worked.
TEST_F(PayGross, APieceWorkerIsPaidByTheMinuteNotTwice)
{
    db_->exec("update salarii0003.parametri set valoare_minut_acord = 0.5 where luna = 3 and anul = 2025");
    const int id = person(3, 2025, 6000, "8", "168", "inacord = true", "min_acord = 9000, min_pauza = 420");
    const auto r = row(3, 2025, id);
    EXPECT_EQ(r.at("salbaza"), 6000);
    EXPECT_EQ(r.at("seflucrat"), 0);
    EXPECT_EQ(r.at("suma_min_acord"), 4500);
    EXPECT_EQ(r.at("suma_min_pauza"), 250);   // 6 000 x 420 / 10 080
    EXPECT_EQ(r.at("salbrut"), 4750);
    db_->exec("update salarii0003.parametri set valoare_minut_acord = 1 where luna = 3 and anul = 2025");
}

// The technical-unemployment allowance is in the gross and in the employee's bases; once the
// state has paid it (the pay line's switch, or the key of its JSON text) it leaves the CAM base.
TEST_F(PayGross, TheAllowanceTheStatePaidLeavesTheCamBase)
{
    const int owed = person(3, 2025, 10080, "8", "168", "", "suma_st = 1000");
    const auto o = row(3, 2025, owed);
    EXPECT_EQ(o.at("salbrut"), 11080);
    EXPECT_EQ(o.at("baza_cam"), 11080);
    EXPECT_EQ(o.at("suma_st_incasata"), 0);
    for (const char* received : {"incasat_st = true", "myjson = '{\"incasat_st\":\"1\"}'"}) {
        SCOPED_TRACE(received);
        const int id = person(3, 2025, 10080, "8", "168", "", std::string("suma_st = 1000, ") + received);
        const auto r = row(3, 2025, id);
        EXPECT_EQ(r.at("salbrut"), 11080);
        EXPECT_EQ(r.at("baza_cas"), 11080);
        EXPECT_EQ(r.at("baza_sanatate"), 11080);
        EXPECT_EQ(r.at("impozit"), o.at("impozit"));
        EXPECT_EQ(r.at("suma_st_incasata"), 1000);
        EXPECT_EQ(r.at("baza_cam"), 10080);
        EXPECT_EQ(r.at("cam"), 227);   // 2.25 % of 10 080
    }
}

// The days of technical unemployment are suspension: the minimum base is for the days worked,
// against the pay of those days without the allowance.
TEST_F(PayGross, TheMinimumBaseLeavesOutTheDaysOfTechnicalUnemployment)
{
    // half the minimum wage of 2025, 16 of the 21 days worked at 4 hours, 5 days of allowance
    const int id = person(3, 2025, 2025, "4", "64", "", "zile_st = 5, suma_st = 500");
    const auto r = row(3, 2025, id);
    EXPECT_EQ(r.at("seflucrat"), 1543);                     // 2 025 x 64 / 84
    EXPECT_EQ(r.at("baza_minima"), 3086);                   // 4 050 x 16 / 21
    EXPECT_EQ(r.at("cas_angajator"), 772 - 386);            // 25 % of 3 086 less 25 % of 1 543
    EXPECT_EQ(r.at("cass_angajator"), 309 - 154);
    EXPECT_EQ(r.at("cas"), 511);                            // the employee's own: 25 % of 2 043
}

// Taxable gift tickets are salary income: CAS, CASS and tax on them come out of the money pay.
TEST_F(PayGross, TaxableGiftTicketsAreTakenFromTheMoneyPay)
{
    const int plain = person(3, 2025, 10080, "8", "168");
    const int gifts = person(3, 2025, 10080, "8", "168", "", "tichete_cadou_impo = 400");
    const auto p = row(3, 2025, plain), g = row(3, 2025, gifts);
    EXPECT_EQ(g.at("salbrut"), p.at("salbrut"));
    EXPECT_EQ(g.at("cas") - p.at("cas"), 100);
    EXPECT_EQ(g.at("cass") - p.at("cass"), 40);
    EXPECT_EQ(g.at("impozit") - p.at("impozit"), 26);       // 10 % of 400 - 100 - 40
    EXPECT_EQ(p.at("salnet") - g.at("salnet"), 166);
    EXPECT_EQ(g.at("salnet"), g.at("salbrut") - g.at("cas") - g.at("cass") - g.at("impozit"));
}

// The death grant typed on the pay line is paid with the pay, outside the gross and untaxed.
TEST_F(PayGross, TheDeathGrantIsPaidUntaxed)
{
    const int plain = person(3, 2025, 10080, "8", "168");
    const int grant = person(3, 2025, 10080, "8", "168", "", "ajutordeces = 2000");
    const auto p = row(3, 2025, plain), g = row(3, 2025, grant);
    EXPECT_EQ(g.at("salbrut"), p.at("salbrut"));
    EXPECT_EQ(g.at("impozit"), p.at("impozit"));
    EXPECT_EQ(g.at("salnet"), p.at("salnet"));
    EXPECT_EQ(g.at("restplata") - p.at("restplata"), 2000);
}

// Typed overtime, weekend and night amounts stand; without them the hours are paid at their rates.
TEST_F(PayGross, TypedOvertimeAmountsAreKept)
{
    const int typed = person(3, 2025, 10080, "8", "168", "", "oresup1 = 10, sumaoresuplimentare = 333");
    EXPECT_EQ(row(3, 2025, typed).at("sumaoresuplim"), 333);
    const int computed = person(3, 2025, 10080, "8", "168", "", "oresup1 = 10");
    EXPECT_GT(row(3, 2025, computed).at("sumaoresuplim"), 0);
}

// The holiday pay typed on the pay line stands; without it the engine computes it.
TEST_F(PayGross, TypedHolidayPayIsKept)
{
    const int typed = person(3, 2025, 6300, "8", "152", "", "zileco = 2, sumaco = 777");
    EXPECT_EQ(row(3, 2025, typed).at("sumaco"), 777);
    const int computed = person(3, 2025, 6300, "8", "152", "", "zileco = 2");
    EXPECT_EQ(row(3, 2025, computed).at("sumaco"), 600);   // 2 days of 6 300 / 21
    // the days of leave not taken, paid out when the contract ends, at the same daily rate
    const int leaving = person(3, 2025, 6300, "8", "152", "", "zileco = 2, zileconeefectuat = 3");
    EXPECT_EQ(row(3, 2025, leaving).at("sumaco"), 1500);
}

// Part time at half the minimum wage of 2025 (4 hours a day, every day worked): CAS and CASS of
// the employee on the pay, the rest up to those on the minimum wage borne by the employer.
TEST_F(PayGross, PartTimeBelowTheMinimumWageAndTheExceptions)
{
    const int half = person(3, 2025, 2025, "4", "84");
    auto r = row(3, 2025, half);
    EXPECT_EQ(r.at("baza_minima"), 4050);
    EXPECT_EQ(r.at("cas"), 506);                       // 25 % of 2 025
    EXPECT_EQ(r.at("cass"), 203);                      // 10 % of 2 025, .50 up
    EXPECT_EQ(r.at("cas_angajator"), 1013 - 506);
    EXPECT_EQ(r.at("cass_angajator"), 405 - 203);
    EXPECT_EQ(r.at("diferenta_minim_angajator"), 507 + 202);
    EXPECT_EQ(r.at("salnet"), 2025 - 506 - 203 - r.at("impozit"));   // the employee's net is the pay's

    // ten of the 21 days employed: the minimum of those days
    const int tenDays = person(3, 2025, 2025, "4", "40");
    EXPECT_EQ(row(3, 2025, tenDays).at("baza_minima"), 1929);   // 4 050 x 10 / 21
    // the law's exceptions, and the months the rule was not in force
    struct Exception {
        const char* name;
        const char* personal;
        const char* cnp;
        int luna, anul;
        double employer;
    };
    const std::vector<Exception> cases = {
        {"student of 20", "exceptie_baza_minima = 1", "5050101123456", 3, 2025, 0},
        {"student of 45 is no exception", "exceptie_baza_minima = 1", "1800101123456", 3, 2025, 709},
        {"apprentice of 17", "exceptie_baza_minima = 2", "5080101123456", 3, 2025, 0},
        {"apprentice of 20 is no exception", "exceptie_baza_minima = 2", "5050101123456", 3, 2025, 709},
        {"disability by the record", "handicapat = true", "1800101123456", 3, 2025, 0},
        {"disability by the code", "exceptie_baza_minima = 3", "1800101123456", 3, 2025, 0},
        {"pensioner by the record", "pensionar = true", "1800101123456", 3, 2025, 0},
        {"pensioner by the code", "exceptie_baza_minima = 4", "1800101123456", 3, 2025, 0},
        {"several contracts", "exceptie_baza_minima = 5", "1800101123456", 3, 2025, 0},
        {"an administrator, no employment contract", "idsectie = 2", "1800101123456", 3, 2025, 0},
        {"2021: no minimum base", "", "1800101123456", 3, 2021, 0},
        {"2023: the minimum base", "", "1800101123456", 3, 2023, 1},
    };
    for (const Exception& c : cases) {
        SCOPED_TRACE(c.name);
        const int days = workingDays(c.luna, c.anul);
        const int id = person(c.luna, c.anul, 2025, "4", std::to_string(days * 4), c.personal, "", c.cnp);
        const auto x = row(c.luna, c.anul, id);
        if (c.employer == 1) EXPECT_GT(x.at("diferenta_minim_angajator"), 0);
        else EXPECT_EQ(x.at("diferenta_minim_angajator"), c.employer);
    }
    // the summary carries the employer's part
    EXPECT_GE(number(scalar("select sum(diferenta_minim_angajator)::text from salarii0003.calcul_centralizator(3, 2025, false, 0)")),
              709);
}

// A full-time minimum-wage line keeps its tax-free slice without an employer's part; the
// employer's CAS of particular working conditions is not the pay line's (the contributions
// take it on the work group's base, so it is not counted twice).
TEST_F(PayGross, TheSliceOfAMinimumWageLineIsNoShortfall)
{
    const int id = person(3, 2025, 4050, "8", "168");
    const auto r = row(3, 2025, id);
    EXPECT_EQ(r.at("suma_neimpozabila"), 300);
    EXPECT_EQ(r.at("diferenta_minim_angajator"), 0);
    const int group2 = person(3, 2025, 6000, "8", "168", "grupamunca = 2");
    EXPECT_EQ(row(3, 2025, group2).at("cas_angajator"), 0);
}

// With no hours a day nothing is divided by zero: 21 paid days give the whole minimum.
TEST_F(PayGross, NoHoursADayDividesNothingByZero)
{
    const int id = person(3, 2025, 1000, "0", "0", "", "zlp = 21, profesorconsultant = false");
    EXPECT_EQ(row(3, 2025, id).at("baza_minima"), 4050);
}

// The minimum base of the insured types with a minimum wage of their own, from the dated rows.
TEST_F(PayGross, MinimumBaseOfTheJobsWithTheirOwnMinimumWage)
{
    struct Case {
        int tip, luna, anul;
        double minimum;
    };
    for (const Case& c : std::vector<Case>{{26, 3, 2021, 2350}, {26, 3, 2023, 3000}, {26, 3, 2025, 4050},
                                           {25, 3, 2021, 3000}, {25, 3, 2023, 4000}, {25, 3, 2024, 4582},
                                           {0, 3, 2021, 2300}}) {
        SCOPED_TRACE(std::to_string(c.tip) + " " + std::to_string(c.anul));
        const int days = workingDays(c.luna, c.anul);
        const int id = person(c.luna, c.anul, 6000, "8", std::to_string(days * 8), "tip_asigurat = " + std::to_string(c.tip));
        EXPECT_EQ(row(c.luna, c.anul, id).at("baza_minima"), c.minimum);
    }
}

// The employer's CAS of the older periods, 5 points lower from October 2014.
TEST_F(PayGross, EmployerCasOfTheOlderPeriods)
{
    auto rates = [&](int luna) {
        return db_->execParams("select procentcasangajator::text, procentcasgrupa2::text, procentcasgrupa1::text "
                               "from salarii0003.parametri_implicite($1, 2014)", {luna});
    };
    auto september = rates(9), october = rates(10);
    EXPECT_EQ(number(september.text(0, 0)), 20.8);
    EXPECT_EQ(number(october.text(0, 0)), 15.8);
    EXPECT_EQ(number(october.text(0, 1)), 20.8);
    EXPECT_EQ(number(october.text(0, 2)), 25.8);
}

// Deductions of 80 % of the net are withheld up to half of it, the first kinds first.
TEST_F(PayGross, DeductionsStopAtHalfTheNet)
{
    const int id = person(3, 2025, 6000, "8", "168");
    const int kind = std::stoi(scalar("insert into salarii0003.retineri (denumire, einprocent, prioritate) "
                                      "values ('Poprire', true, 1) returning id"));
    db_->execParams("insert into salarii0003.persoaneretineri (idpers, idretinere, luna, anul, procent) "
                    "values ($1, $2, 3, 2025, 80)", {id, kind});
    const auto r = row(3, 2025, id);
    EXPECT_EQ(r.at("retineri"), r.at("salnet") / 2);
    EXPECT_EQ(r.at("restplata"), r.at("salnet") - r.at("salnet") / 2);
    // the deduction list withholds the same
    EXPECT_EQ(number(scalar("select sumastat::text from salarii0003.calcul_borderou_retinere(3, 2025, $1, false, false) "
                            "where idpers = $2", {kind, id})),
              r.at("salnet") / 2);
}

// The contributions and tax a court decision sets stay as typed; those left empty are computed.
TEST_F(PayGross, CourtDecisionContributionsStayAsTyped)
{
    const int id = person(3, 2025, 6000, "8", "168");
    db_->execParams("insert into salarii0003.alte_sume (idpers, luna, anul, tip, suma, pensie, sanatate, impozit) "
                    "values ($1, 3, 2025, 10, 1000, 111, 22, 33), ($1, 3, 2025, 10, 2000, null, null, null), "
                    "($1, 3, 2025, 40, 1000, 111, 22, 33)", {id});
    auto r = db_->execParams("select suma::text, pensie_a::text, sanatate_a::text, impozit::text, restplata::text, tip "
                             "from salarii0003.stat_alte_sume(3, 2025, -1, -1, $1) order by tip, suma", {id});
    ASSERT_EQ(r.rows(), 3);
    EXPECT_EQ(number(r.text(0, 1)), 111);
    EXPECT_EQ(number(r.text(0, 2)), 22);
    EXPECT_EQ(number(r.text(0, 3)), 33);
    EXPECT_EQ(number(r.text(0, 4)), 1000 - 111 - 22 - 33);
    EXPECT_EQ(number(r.text(1, 1)), 500);   // computed: 25 % of 2 000
    EXPECT_EQ(number(r.text(1, 3)), 130);
    EXPECT_EQ(number(r.text(2, 1)), 250);   // other kinds are computed whatever is typed
}

} // namespace

// ---------------------------------------------------------------- one meaning per column

// A certificate of each kind on a full-time line of March 2025 (21 days, 10 080 lei, a daily
// average of 200 lei, 5 working days each from Monday 3 March): the five sick-pay amounts are
// apart, each in the gross once, and the indemnities of maternity, child care and maternal risk
// are not taxed (Codul fiscal art. 62 lit. c)), the contributions on them not deducted.
TEST_F(PayGross, SickPayOfEachPayerIsOneAmountAndMaternityIsUntaxed)
{
    auto certified = [&](const char* cod) {
        const int id = person(3, 2025, 10080, "8", "128");
        db_->execParams("insert into salarii0003.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, "
                        "panala, nrzile, medie) values ($1, 3, 2025, 'CCMAM', $2, $3, true, date '2025-03-03', "
                        "date '2025-03-07', 5, 200)",
                        {id, std::to_string(id), std::string(cod)});
        return row(3, 2025, id);
    };
    const auto maternity = certified("08");
    // 5 days x 200 x 85 %, all the fund's, none of it in suma_cma
    EXPECT_EQ(maternity.at("suma_cml"), 850);
    EXPECT_EQ(maternity.at("suma_cma"), 0);
    EXPECT_EQ(maternity.at("zilecmbfunass"), 5);
    EXPECT_EQ(maternity.at("zile_cml"), 5);
    // 10 080 x 128 / 168 = 7 680 for the days worked, with the maternity once
    EXPECT_EQ(maternity.at("seflucrat"), 7680);
    EXPECT_EQ(maternity.at("salbrut"), 8530);
    EXPECT_EQ(maternity.at("plusbazacas"), 850);
    EXPECT_EQ(maternity.at("medicale_fara_impozit"), 850);
    // CAS 25 % of 8 530 = 2 132.50 -> 2 133; CASS 10 % (sick pay in its base from 2024) 853
    EXPECT_EQ(maternity.at("cas"), 2133);
    EXPECT_EQ(maternity.at("cass"), 853);
    // on the 850 untaxed: CAS 212.50 -> 213, CASS 85
    EXPECT_EQ(maternity.at("diferenta_cas"), 298);
    // taxable: 8 530 - 850 - (2 133 + 853 - 298) = 4 992, no deduction above 6 050 lei
    EXPECT_EQ(maternity.at("venitdebaza"), 4992);
    EXPECT_EQ(maternity.at("impozit"), 499);
    EXPECT_EQ(maternity.at("salnet"), 8530 - 2133 - 853 - 499);
    // CAM on the whole gross: 2.25 % of 8 530 = 191.93
    EXPECT_EQ(maternity.at("baza_cam"), 8530);
    EXPECT_EQ(maternity.at("cam"), 192);

    struct Kind {
        const char* cod;
        const char* payer;    // the column that holds its amount
        bool untaxed;
    };
    for (const Kind& k : {Kind{"01", "", false}, Kind{"09", "suma_cma", true}, Kind{"15", "suma_cma", true},
                          Kind{"02", "", false}, Kind{"08", "suma_cml", true}}) {
        SCOPED_TRACE(k.cod);
        const auto r = certified(k.cod);
        const double leave = r.at("suma_cmu") + r.at("suma_cma") + r.at("suma_cml") + r.at("suma_cmr") + r.at("suma_cmru");
        EXPECT_GT(leave, 0);
        if (*k.payer) {
            EXPECT_EQ(r.at(k.payer), leave) << "all of it under one payer";
        }
        EXPECT_EQ(r.at("salbrut"), r.at("seflucrat") + leave) << "each amount once in the gross";
        EXPECT_EQ(r.at("plusbazacas"), r.at("suma_cmu") + r.at("suma_cma") + r.at("suma_cml"));
        EXPECT_EQ(r.at("medicale_fara_impozit"), k.untaxed ? leave : 0);
        EXPECT_EQ(r.at("venitdebaza"),
                  r.at("salbrut") - r.at("medicale_fara_impozit") - (r.at("cas") + r.at("cass") - r.at("diferenta_cas")) -
                      r.at("deducere"));
    }
}

// The insured hours: worked, paid and unpaid leave hours, and the days of holiday and paid
// days off at the contract's hours a day.
TEST_F(PayGross, TheInsuredHoursOfTheMonth)
{
    const int id = person(3, 2025, 10080, "8", "120", "",
                          "ore_invoire_retribuite = 8, oreinvoire = 4, zileco = 2, zlp = 1, orenemotivate = 8");
    EXPECT_EQ(row(3, 2025, id).at("norma_somaj"), 120 + 8 + 4 + (2 + 1) * 8);
    const int part = person(3, 2025, 2520, "4", "84");
    EXPECT_EQ(row(3, 2025, part).at("norma_somaj"), 84);
}

// A thirteenth salary the validation stored (with its net) is paid apart: the pay takes its
// net off the rest to pay, once; one typed on the pay line alone is paid with the pay.
TEST_F(PayGross, AValidatedThirteenthSalaryIsPaidApartOnce)
{
    const int typed = person(3, 2025, 10080, "8", "168", "platestecas = true, platestecass = true, platesteimpozit = true",
                             "salariul13 = 1000");
    const int validated = person(3, 2025, 10080, "8", "168", "platestecas = true, platestecass = true, platesteimpozit = true",
                                 "salariul13 = 1000, salariul13net = 1");
    const auto t = row(3, 2025, typed), v = row(3, 2025, validated);
    EXPECT_EQ(t.at("salnet"), v.at("salnet")) << "taxed with the month either way";
    EXPECT_EQ(t.at("salariul13net"), 0);
    // 1 000 alone: CAS 250, CASS 100, tax 10 % of 650 = 65, net 585 (the net stored is only its mark)
    EXPECT_EQ(v.at("salariul13net"), 585);
    EXPECT_EQ(t.at("restplata") - v.at("restplata"), 585);
    EXPECT_EQ(v.at("restplata"), v.at("salnet") - v.at("salariul13net") - v.at("retineri"));
    // the thirteenth salary's sheet pays the same net
    EXPECT_EQ(number(scalar("select rest::text from salarii0003.calcul_stat_sal13(0, 3, 2025) where idpers = $1", {validated})),
              585);
    EXPECT_EQ(scalar("select count(*)::text from salarii0003.calcul_stat_sal13(0, 3, 2025) where idpers = $1", {typed}), "0");
}
