// The persons paid outside the payroll, without windows, as the payroll clerk's own login
// role: the statement function calcul_stat_dda over a table of persons and months of the law
// (each figure to the leu), the net-to-gross search against the statement's own arithmetic,
// the type rules on a person's row, the steps that change several rows (whole or nothing), the
// year tax data and its recalculation, the payments file (a golden file byte for byte, the
// round trip, the bad line that writes nothing), the convention sections, the statement, the
// payslips and the invalid-code list read back from their PDFs, and the bank report's kind 5.

#include "bank/BankFiles.h"
#include "bank/BankTransfer.h"
#include "bank/TqrTransferLaBanca.h"
#include "contributions/Contributions.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payschemes/ConventionReports.h"
#include "payschemes/Conventions.h"
#include "ground/Define.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <chrono>
#include <set>
#include <thread>
#include <sstream>

#include <unistd.h>

namespace {

using rr::Decimal;
using rr::data::Value;
using namespace rr::payschemes;

Decimal D(const std::string& t) { return t.empty() ? Decimal() : *Decimal::parse(t); }
Decimal D(long long v) { return Decimal::fromInt(v); }

rr::test::OpenCompany& co()
{
    static rr::test::OpenCompany company("conventions", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    return company;
}

// The month parameters of the cases, written as the law had them.
struct Rates {
    int luna, anul;
    int salmediu, salminim;
    const char *somaj, *cas, *cass;
};
const Rates kRates[] = {{6, 2015, 2415, 975, "0.5", "10.5", "5.5"},
                        {3, 2018, 4162, 1900, "0", "25", "10"},
                        {5, 2019, 5163, 2080, "0", "25", "10"}};

void writeRates()
{
    for (const Rates& r : kRates) {
        co().setupDb().execParams("delete from " + co().prefix() + "parametri where luna = $1 and anul = $2", {r.luna, r.anul});
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "parametri (luna, anul, salmediu, salminim, procentsomajangajat, procentcasangajat, "
                                      "procentcassangajat, zilelucratoare, normamedie) values ($1, $2, $3, $4, $5, $6, $7, 21, 8)",
                                  {r.luna, r.anul, r.salmediu, r.salminim, D(r.somaj), D(r.cas), D(r.cass)});
    }
}

struct Rules {
    int tip = 1, deducere = 0, procentimpozit = 10;
    bool somaj = false, pensie = true, sanatate = true;
    int plafonPensie = 0, sumaPensie = 0, plafonSanatate = 0, sumaSanatate = 0;
};

long long addPerson(const std::string& nume, const Rules& r, const std::string& cnp = "1800101221144")
{
    return std::stoll(co().scalar(
        "insert into :schema.dda (tip, nume, prenume, cnp, platestesomaj, platestepensie, platestesanatate, plafon_pensie, "
        "suma_plafon_pensie, plafon_sanatate, suma_plafon_sanatate, deducere, procentimpozit, tip_plata) values ($1, $2, "
        "'X', $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, 2) returning id",
        {r.tip, nume, cnp, r.somaj, r.pensie, r.sanatate, r.plafonPensie, r.sumaPensie, r.plafonSanatate, r.sumaSanatate,
         r.deducere, r.procentimpozit}));
}

void addPayment(long long id, int luna, int anul, long long venit, long long card = 0)
{
    co().setupDb().execParams("insert into " + co().prefix() +
                                  "sdda (idpers, luna, anul, zile, venit, suma_card) values ($1, $2, $3, 1, $4, $5)",
                              {id, luna, anul, venit, card});
}

// The working month of the data modules, for the steps that work in it.
struct WorkingMonth {
    int luna, anul;
    WorkingMonth(int l, int a) : luna(co().dm().lunaCurenta), anul(co().dm().anulCurent)
    {
        co().dm().lunaCurenta = l;
        co().dm().anulCurent = a;
    }
    ~WorkingMonth()
    {
        co().dm().lunaCurenta = luna;
        co().dm().anulCurent = anul;
    }
};

class Conventions : public ::testing::Test {
protected:
    void SetUp() override
    {
        co().reset();
        writeRates();
    }
    rr::data::Tdm& dm() { return co().dm(); }

    // The statement's row of a person in a month, column -> text.
    std::map<std::string, std::string> row(long long id, int luna, int anul)
    {
        auto r = co().setupDb().execParams("select * from " + co().prefix() + "calcul_stat_dda($1, $2) where idpers = $3",
                                           {luna, anul, id});
        std::map<std::string, std::string> out;
        if (r.rows() != 1) return out;
        for (int c = 0; c < r.columns(); ++c) out[r.columnName(c)] = r.text(0, c);
        return out;
    }
};

// ---- the statement function: persons x months, every figure to the leu

TEST_F(Conventions, StatementFunctionTableOfCases)
{
    struct Case {
        const char* what;
        Rules rules;
        int luna, anul;
        long long venit, card;
        // sumadeducere, baza, baza_sanatate, somaj, cas, cass, baza_impozit, impozit, salnet, restplata
        std::array<long long, 10> want;
    };
    Rules t1;
    Rules t2{2, 40};
    Rules t4{4, 25, 10, false, false, true};
    Rules t8{8, 40, 10, false, false, true, 0, 0, 1, 0};
    Rules t14{14, 0, 10, false, true, false};
    Rules t15{15, 0, 10, false, true, true, 3, 3000, 4, 2500};
    // the ceilings on type 4 (no deduction: taxed as type 1 was), a civil convention withholding
    // nothing from 2018
    Rules c12{4, 0, 10, false, true, true, 1, 0, 2, 0};
    Rules c23{4, 0, 10, false, true, true, 2, 0, 3, 0};
    Rules t4flags{4, 0, 10, false, true, true};
    Rules somaj{1, 0, 10, true, true, true};
    Rules none{3, 0, 16, false, false, false};
    const Case cases[] = {
        // 2015: the tax base of a 10 % person is the gross less the contributions
        {"type 1 in 2015", t1, 6, 2015, 1000, 0, {0, 1000, 1000, 0, 105, 55, 840, 84, 756, 756}},
        {"type 2 in 2015, above five average wages", t2, 6, 2015, 30000, 0,
         {12000, 18000, 18000, 0, 1890, 990, 27120, 2712, 24408, 24408}},
        {"unemployment and the 1-leu minimum, 2015", somaj, 6, 2015, 10, 0, {0, 10, 10, 1, 1, 1, 7, 1, 6, 6}},
        // 2018: types 2, 4, 8 taxed on the gross less the deduction, type 1 on the whole gross and
        // with no contribution withheld (income from other sources), whatever its flags
        {"type 1 in 2018, card part", t1, 3, 2018, 1000, 100, {0, 1000, 1000, 0, 0, 0, 1000, 100, 900, 800}},
        {"type 1 in 2018 above five average wages", t1, 3, 2018, 30000, 0,
         {0, 20810, 20810, 0, 0, 0, 30000, 3000, 27000, 27000}},
        {"type 4 in 2018 above five average wages", t4flags, 3, 2018, 30000, 0,
         {0, 20810, 20810, 0, 5203, 2081, 30000, 3000, 19716, 19716}},
        {"type 2 in 2018 above five average wages", t2, 3, 2018, 30000, 0,
         {12000, 18000, 18000, 0, 4500, 1800, 18000, 1800, 21900, 21900}},
        {"type 4 in 2018", t4, 3, 2018, 2000, 0, {500, 1500, 1500, 0, 0, 150, 1500, 150, 1700, 1700}},
        {"type 8 in 2018, health at the minimum wage", t8, 3, 2018, 50000, 0,
         {20000, 20810, 1900, 0, 0, 190, 30000, 3000, 46810, 46810}},
        {"no contribution owed, tax 16 %", none, 3, 2018, 1000, 0, {0, 1000, 1000, 0, 0, 0, 1000, 160, 840, 840}},
        // May 2019
        {"type 1 in May 2019", t1, 5, 2019, 1000, 0, {0, 1000, 1000, 0, 0, 0, 1000, 100, 900, 900}},
        {"type 4 in May 2019", t4flags, 5, 2019, 1000, 0, {0, 1000, 1000, 0, 250, 100, 1000, 100, 550, 550}},
        {"type 14 in May 2019", t14, 5, 2019, 150, 0, {0, 150, 150, 0, 38, 0, 150, 15, 97, 97}},
        {"type 15, pension ceiling 3 and health ceiling 4", t15, 5, 2019, 10000, 2000,
         {0, 10000, 2500, 0, 750, 250, 10000, 1000, 8000, 6000}},
        {"pension ceiling 1, health ceiling 2", c12, 5, 2019, 5000, 0, {0, 5000, 693, 0, 520, 69, 5000, 500, 3911, 3911}},
        {"pension ceiling 2, health ceiling 3", c23, 5, 2019, 40000, 0,
         {0, 25815, 24960, 0, 6240, 2496, 40000, 4000, 27264, 27264}},
        {"the 1-leu minimum, May 2019", t4flags, 5, 2019, 2, 0, {0, 2, 2, 0, 1, 1, 2, 0, 0, 0}},
        {"no payment at all", t1, 5, 2019, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    std::vector<long long> ids;
    for (const Case& c : cases) {
        ids.push_back(addPerson(c.what, c.rules));
        addPayment(ids.back(), c.luna, c.anul, c.venit, c.card);
    }
    const char* const columns[] = {"sumadeducere", "baza", "baza_sanatate", "somaj", "cas", "cass",
                                   "baza_impozit", "impozit", "salnet", "restplata"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto r = row(ids[i], c.luna, c.anul);
        ASSERT_FALSE(r.empty()) << c.what;
        for (size_t k = 0; k < 10; ++k) EXPECT_EQ(D(r[columns[k]]), D(c.want[k])) << c.what << ": " << columns[k];
        EXPECT_EQ(D(r["venit"]), D(c.venit)) << c.what;
        EXPECT_EQ(D(r["suma_card"]), D(c.card)) << c.what;
        EXPECT_EQ(r["zile"], "1") << c.what;
        EXPECT_EQ(r["plafon_pensie"], std::to_string(c.rules.plafonPensie)) << c.what;
    }
    // One row per person with a payment in the month, none for the other months.
    EXPECT_EQ(co().scalar("select count(*) from :schema.calcul_stat_dda(3, 2018)"), "7");
    EXPECT_EQ(co().scalar("select count(*) from :schema.calcul_stat_dda(4, 2018)"), "0");
    // A person paid in several months: each month at its own rates.
    const long long many = addPerson("IN TREI LUNI", t1);
    for (const Rates& r : kRates) addPayment(many, r.luna, r.anul, 1000);
    EXPECT_EQ(row(many, 6, 2015)["salnet"], "756");
    EXPECT_EQ(row(many, 3, 2018)["salnet"], "900");
    EXPECT_EQ(row(many, 5, 2019)["salnet"], "900");
}

// ---- the law of each year: a table of cases per year and income type, each figure by hand

std::string pdfText(rr::preview::Report& report, const std::string& name);

// The rules by period (docs/conventions.md gives each source). Authors' rights (type 2): from
// 23 March 2018 Codul fiscal art. 72 alin. (2) and (4) (text of OUG 18/2018, read again in the
// text in force in December 2025): net income = gross less the flat 40 %, tax 10 % of the net
// income, final, the contributions not taken off, so T = G - D from 2018 to 2026 (the same text
// in each of those years as far as it was read; the clerk's 40 % is proposed by the type).
// Until 2017 the rule kept from the older text: T = G - D - K, and for a 10 % person of any
// type T = G - K. Types 4 and 8: T = G - D from 2018; every other type T = G. A civil convention
// (type 1) from 2018 is income from other sources (art. 114): no CAS (art. 137 alin. (1) in the
// text of OUG 79/2017 names no such income), no CASS withheld (art. 155 alin. (1) lit. h), the
// person's own), whatever its flags. Otherwise the payer withholds
// CAS and CASS only where the person's flags say so (whether it must depends on the person's
// estimate of the year's income from that payer, 12 minimum wages for CAS from 2023, which the
// program does not know); the rates are the month's: 10.5 % and 5.5 % in 2017, 25 % and 10 %
// from 2018 (art. 138 lit. a), art. 156). A payer's base below the payment (the chosen income's
// monthly share) is the clerk's ceiling 3 (pension) and 4 (health). The contribution base of
// every type but 2 stays under five average wages, as the older text had it: no text found
// changes it for a later year. The average wage of each month is that of the year's social
// insurance budget law (2026: the draft's 9192), the minimum wage that of the month.
TEST_F(Conventions, TheLawOfEachYearTableOfCases)
{
    const Rates years[] = {{3, 2017, 3131, 1450, "0.5", "10.5", "5.5"}, {6, 2018, 4162, 1900, "0", "25", "10"},
                           {6, 2019, 5163, 2080, "0", "25", "10"},      {3, 2023, 6789, 3000, "0", "25", "10"},
                           {9, 2024, 7567, 3700, "0", "25", "10"},      {3, 2025, 8620, 4050, "0", "25", "10"},
                           {9, 2026, 9192, 4325, "0", "25", "10"}};
    for (const Rates& r : years) {
        co().setupDb().execParams("delete from " + co().prefix() + "parametri where luna = $1 and anul = $2", {r.luna, r.anul});
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "parametri (luna, anul, salmediu, salminim, procentsomajangajat, procentcasangajat, "
                                      "procentcassangajat, zilelucratoare, normamedie) values ($1, $2, $3, $4, $5, $6, $7, 21, 8)",
                                  {r.luna, r.anul, r.salmediu, r.salminim, D(r.somaj), D(r.cas), D(r.cass)});
    }
    struct Case {
        const char* what;
        Rules rules;
        int luna, anul;
        long long venit;
        // sumadeducere, baza, baza_sanatate, somaj, cas, cass, baza_impozit, impozit, salnet
        std::array<long long, 9> want;
    };
    // G the gross, D the deduction, B the contribution base, K the contributions, T the tax base.
    const Case cases[] = {
        // 3/2017: average wage 3131 (five: 15655), minimum wage 1450, CAS 10.5 %, CASS 5.5 %, unemployment 0.5 %.
        // G 5000; B 5000; CAS 10.5 % x 5000 = 525; CASS 5.5 % x 5000 = 275; T = G - K = 4200, tax 10 % = 420, net
        //   3780
        {"2017: type 1, CAS and CASS withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2017, 5000,
         {0, 5000, 5000, 0, 525, 275, 4200, 420, 3780}},
        // G 5000; B 5000; T = G - K = 5000, tax 10 % = 500, net 4500
        {"2017: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 3, 2017, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 20 % = 2000; B 8000; CAS 10.5 % x 8000 = 840; CASS 5.5 % x 8000 = 440; T = G - D - K = 6720, tax
        //   10 % = 672, net 8048
        {"2017: type 2 at 20 %, CAS and CASS withheld", Rules{2, 20, 10, false, true, true, 0, 0, 0, 0}, 3, 2017, 10000,
         {2000, 8000, 8000, 0, 840, 440, 6720, 672, 8048}},
        // G 10000; D 20 % = 2000; B 8000; T = G - D - K = 8000, tax 10 % = 800, net 9200
        {"2017: type 2 at 20 %, nothing withheld", Rules{2, 20, 10, false, false, false, 0, 0, 0, 0}, 3, 2017, 10000,
         {2000, 8000, 8000, 0, 0, 0, 8000, 800, 9200}},
        // G 60000; B 15655 (five average wages); CAS 10.5 % x 15655 = 1643.775: 1644; CASS 5.5 % x 15655 = 861.025:
        //   861; T = G - K = 57495, tax 10 % = 5749.5: 5750, net 51745
        {"2017: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2017, 60000,
         {0, 15655, 15655, 0, 1644, 861, 57495, 5750, 51745}},
        // G 20000; D 20 % = 4000; B 16000; CAS 10.5 % x 1450 = 152.25: 152; CASS 5.5 % x 725 = 39.875: 40; T = G - D
        //   - K = 15808, tax 10 % = 1580.8: 1581, net 18227
        {"2017: type 2 at 20 %, ceilings at MW and MW/2", Rules{2, 20, 10, false, true, true, 3, 1450, 4, 725}, 3, 2017, 20000,
         {4000, 16000, 725, 0, 152, 40, 15808, 1581, 18227}},
        // G 50000; D 40 % = 20000; B 15655 (five average wages); CASS 5.5 % x 15655 = 861.025: 861; T = G - K =
        //   49139, tax 10 % = 4913.9: 4914, net 44225
        {"2017: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 3, 2017, 50000,
         {20000, 15655, 15655, 0, 0, 861, 49139, 4914, 44225}},
        // G 300; B 300; CAS 10.5 % x 300 = 31.5: 32; T = G - K = 268, tax 10 % = 26.8: 27, net 241
        {"2017: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 3, 2017, 300,
         {0, 300, 300, 0, 32, 0, 268, 27, 241}},
        // 6/2018: average wage 4162 (five: 20810), minimum wage 1900, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2018: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 6, 2018, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2018: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 6, 2018, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2018: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 6, 2018, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2018: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 6, 2018, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 20810 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2018: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 6, 2018, 60000,
         {0, 20810, 20810, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 1900 = 475; CASS 10 % x 950 = 95; T = G - D = 12000, tax 10 % =
        //   1200, net 18230
        {"2018: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 1900, 4, 950}, 6, 2018, 20000,
         {8000, 12000, 950, 0, 475, 95, 12000, 1200, 18230}},
        // G 50000; D 40 % = 20000; B 20810 (five average wages); CASS 10 % x 20810 = 2081; T = G - D = 30000, tax 10
        //   % = 3000, net 44919
        {"2018: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 6, 2018, 50000,
         {20000, 20810, 20810, 0, 0, 2081, 30000, 3000, 44919}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2018: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 6, 2018, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},
        // 6/2019: average wage 5163 (five: 25815), minimum wage 2080, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2019: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 6, 2019, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2019: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 6, 2019, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2019: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 6, 2019, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2019: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 6, 2019, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 25815 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2019: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 6, 2019, 60000,
         {0, 25815, 25815, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 2080 = 520; CASS 10 % x 1040 = 104; T = G - D = 12000, tax 10 %
        //   = 1200, net 18176
        {"2019: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 2080, 4, 1040}, 6, 2019, 20000,
         {8000, 12000, 1040, 0, 520, 104, 12000, 1200, 18176}},
        // G 50000; D 40 % = 20000; B 25815 (five average wages); CASS 10 % x 24960 = 2496; T = G - D = 30000, tax 10
        //   % = 3000, net 44504
        {"2019: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 6, 2019, 50000,
         {20000, 25815, 24960, 0, 0, 2496, 30000, 3000, 44504}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2019: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 6, 2019, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},
        // 3/2023: average wage 6789 (five: 33945), minimum wage 3000, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2023: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2023, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2023: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 3, 2023, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2023: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 3, 2023, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2023: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 3, 2023, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 33945 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2023: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2023, 60000,
         {0, 33945, 33945, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 3000 = 750; CASS 10 % x 1500 = 150; T = G - D = 12000, tax 10 %
        //   = 1200, net 17900
        {"2023: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 3000, 4, 1500}, 3, 2023, 20000,
         {8000, 12000, 1500, 0, 750, 150, 12000, 1200, 17900}},
        // G 50000; D 40 % = 20000; B 30000; CASS 10 % x 30000 = 3000; T = G - D = 30000, tax 10 % = 3000, net 44000
        {"2023: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 3, 2023, 50000,
         {20000, 30000, 30000, 0, 0, 3000, 30000, 3000, 44000}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2023: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 3, 2023, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},
        // 9/2024: average wage 7567 (five: 37835), minimum wage 3700, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2024: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 9, 2024, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2024: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 9, 2024, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2024: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 9, 2024, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2024: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 9, 2024, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 37835 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2024: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 9, 2024, 60000,
         {0, 37835, 37835, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 3700 = 925; CASS 10 % x 1850 = 185; T = G - D = 12000, tax 10 %
        //   = 1200, net 17690
        {"2024: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 3700, 4, 1850}, 9, 2024, 20000,
         {8000, 12000, 1850, 0, 925, 185, 12000, 1200, 17690}},
        // G 50000; D 40 % = 20000; B 30000; CASS 10 % x 30000 = 3000; T = G - D = 30000, tax 10 % = 3000, net 44000
        {"2024: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 9, 2024, 50000,
         {20000, 30000, 30000, 0, 0, 3000, 30000, 3000, 44000}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2024: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 9, 2024, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},
        // 3/2025: average wage 8620 (five: 43100), minimum wage 4050, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2025: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2025, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2025: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 3, 2025, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2025: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 3, 2025, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2025: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 3, 2025, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 43100 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2025: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 3, 2025, 60000,
         {0, 43100, 43100, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 4050 = 1012.5: 1013; CASS 10 % x 2025 = 202.5: 203; T = G - D =
        //   12000, tax 10 % = 1200, net 17584
        {"2025: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 4050, 4, 2025}, 3, 2025, 20000,
         {8000, 12000, 2025, 0, 1013, 203, 12000, 1200, 17584}},
        // G 50000; D 40 % = 20000; B 30000; CASS 10 % x 30000 = 3000; T = G - D = 30000, tax 10 % = 3000, net 44000
        {"2025: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 3, 2025, 50000,
         {20000, 30000, 30000, 0, 0, 3000, 30000, 3000, 44000}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2025: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 3, 2025, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},
        // 9/2026: average wage 9192 (five: 45960), minimum wage 4325, CAS 25 %, CASS 10 %.
        // G 5000; B 5000; the flags set, but a civil convention is income from other sources: no CAS (art. 137
        //   alin. (1)), no CASS withheld (art. 155 alin. (1) lit. h), the person's own); T = G = 5000, tax 10 % = 500,
        //   net 4500
        {"2026: type 1, CAS and CASS flags set, none withheld", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 9, 2026, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 5000; B 5000; T = G = 5000, tax 10 % = 500, net 4500
        {"2026: type 1, nothing withheld", Rules{1, 0, 10, false, false, false, 0, 0, 0, 0}, 9, 2026, 5000,
         {0, 5000, 5000, 0, 0, 0, 5000, 500, 4500}},
        // G 10000; D 40 % = 4000; B 6000; CAS 25 % x 6000 = 1500; CASS 10 % x 6000 = 600; T = G - D = 6000, tax 10 %
        //   = 600, net 7300
        {"2026: type 2 at 40 %, CAS and CASS withheld", Rules{2, 40, 10, false, true, true, 0, 0, 0, 0}, 9, 2026, 10000,
         {4000, 6000, 6000, 0, 1500, 600, 6000, 600, 7300}},
        // G 10000; D 40 % = 4000; B 6000; T = G - D = 6000, tax 10 % = 600, net 9400
        {"2026: type 2 at 40 %, nothing withheld", Rules{2, 40, 10, false, false, false, 0, 0, 0, 0}, 9, 2026, 10000,
         {4000, 6000, 6000, 0, 0, 0, 6000, 600, 9400}},
        // G 60000; B 45960 (five average wages), the flags set: no contribution withheld on a civil
        //   convention; T = G = 60000, tax 10 % = 6000, net 54000
        {"2026: type 1 above five average wages", Rules{1, 0, 10, false, true, true, 0, 0, 0, 0}, 9, 2026, 60000,
         {0, 45960, 45960, 0, 0, 0, 60000, 6000, 54000}},
        // G 20000; D 40 % = 8000; B 12000; CAS 25 % x 4325 = 1081.25: 1081; CASS 10 % x 2162 = 216.2: 216; T = G - D
        //   = 12000, tax 10 % = 1200, net 17503
        {"2026: type 2 at 40 %, ceilings at MW and MW/2", Rules{2, 40, 10, false, true, true, 3, 4325, 4, 2162}, 9, 2026, 20000,
         {8000, 12000, 2162, 0, 1081, 216, 12000, 1200, 17503}},
        // G 50000; D 40 % = 20000; B 30000; CASS 10 % x 30000 = 3000; T = G - D = 30000, tax 10 % = 3000, net 44000
        {"2026: type 8 at 40 %, CASS, ceiling 12 MW", Rules{8, 40, 10, false, false, true, 0, 0, 3, 0}, 9, 2026, 50000,
         {20000, 30000, 30000, 0, 0, 3000, 30000, 3000, 44000}},
        // G 300; B 300; CAS 25 % x 300 = 75; T = G = 300, tax 10 % = 30, net 195
        {"2026: type 14, CAS only", Rules{14, 0, 10, false, true, false, 0, 0, 0, 0}, 9, 2026, 300,
         {0, 300, 300, 0, 75, 0, 300, 30, 195}},

    };
    const char* const columns[] = {"sumadeducere", "baza", "baza_sanatate", "somaj", "cas",
                                   "cass", "baza_impozit", "impozit", "salnet"};
    std::vector<long long> ids;
    for (const Case& c : cases) {
        ids.push_back(addPerson(c.what, c.rules));
        addPayment(ids.back(), c.luna, c.anul, c.venit);
    }
    // Two of the persons of March 2025 are paid on a card at the bank: 2 000 and 5 000.
    const long long bank = std::stoll(co().scalar("insert into :schema.banci (denumire, ordine, cont_banca) values "
                                                  "('BANCA 2025', 9, 'RO49AAAA1B31007593840000') returning id"));
    std::map<long long, long long> card;
    std::array<long long, 9> total2025{};
    long long venit2025 = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.anul == 2025) {
            venit2025 += c.venit;
            for (size_t k = 0; k < 9; ++k) total2025[k] += c.want[k];
            if (c.rules.tip == 1 && c.venit == 5000 && c.rules.pensie) card[ids[i]] = 2000;
            if (c.rules.tip == 2 && c.venit == 10000 && c.rules.pensie) card[ids[i]] = 5000;
        }
        auto r = row(ids[i], c.luna, c.anul);
        ASSERT_FALSE(r.empty());
        for (size_t k = 0; k < 9; ++k) EXPECT_EQ(D(r[columns[k]]), D(c.want[k])) << columns[k];
        EXPECT_EQ(D(r["restplata"]), D(c.want[8]));
    }
    ASSERT_EQ(card.size(), 2u);
    long long cards = 0;
    for (const auto& [id, amount] : card) {
        co().exec("update :schema.sdda set suma_card = " + std::to_string(amount) + " where idpers = " + std::to_string(id) +
                  " and luna = 3 and anul = 2025");
        co().exec("update :schema.dda set idbanca = " + std::to_string(bank) + ", cont = 'RO09BANC0000000000000" +
                  std::to_string(id % 10) + "' where id = " + std::to_string(id));
        cards += amount;
    }

    // March 2025 printed: the statement's TOTAL line is the table's column sums.
    const WorkingMonth month(3, 2025);
    dm().settings.sortareliste = 1;
    auto& q = dm().qManevra;
    q.close();
    q.setSql(ConventionStatementSql(dm(), std::nullopt));
    q.open();
    ASSERT_EQ(q.recordCount(), 8);
    TqrStat_dda stat(dm(), &q);
    const std::string text = pdfText(stat, "qrStat_dda_2025");
    q.close();
    std::string totalLine;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l.find("TOTAL") != std::string::npos) totalLine = l;
    // venit, sumadeducere, somaj, cas, cass, impozit, salnet, suma_card, restplata
    std::string expected = "TOTAL";
    for (long long v : {venit2025, total2025[0], total2025[3], total2025[4], total2025[5], total2025[7], total2025[8], cards,
                        total2025[8] - cards})
        expected += " " + std::to_string(v);
    std::istringstream words(totalLine);
    std::string got, w;
    while (words >> w) got += (got.empty() ? "" : " ") + w;
    EXPECT_EQ(got, expected) << text;

    // March 2025's payslips, one a person in the statement's order: each prints the table's
    // gross, deduction, contributions, tax, net and card part.
    {
        std::map<long long, size_t> caseOf;
        for (size_t i = 0; i < std::size(cases); ++i) caseOf[ids[i]] = i;
        q.setSql(ConventionStatementSql(dm(), std::nullopt));
        q.open();
        std::vector<long long> order;
        for (q.first(); !q.eof(); q.next()) order.push_back(q.field("idpers").asInteger());
        TqrFlut_dda flut(dm(), &q);
        const std::string slips = pdfText(flut, "qrFlut_dda_2025");
        q.close();
        // The slips' text cut at each title, its spaces collapsed.
        std::vector<std::string> slip;
        for (size_t at = slips.find("FLUTURAS"); at != std::string::npos;) {
            const size_t next = slips.find("FLUTURAS", at + 1);
            std::istringstream in(slips.substr(at, next == std::string::npos ? std::string::npos : next - at));
            std::string one, w;
            while (in >> w) one += w + " ";
            slip.push_back(one);
            at = next;
        }
        ASSERT_EQ(slip.size(), order.size()) << slips;
        for (size_t i = 0; i < order.size(); ++i) {
            const Case& c = cases[caseOf.at(order[i])];
            SCOPED_TRACE(c.what);
            const long long onCard = card.count(order[i]) ? card.at(order[i]) : 0;
            for (const auto& [caption, v] : std::vector<std::pair<std::string, long long>>{
                     {"Venit brut", c.venit}, {"Deduceri", c.want[0]}, {"Somaj", c.want[3]}, {"Pensie", c.want[4]},
                     {"Sanatate", c.want[5]}, {"Impozit", c.want[7]}, {"Venit net", c.want[8]}, {"Suma virata pe card", onCard}})
                EXPECT_NE(slip[i].find(caption + " " + std::to_string(v) + " "), std::string::npos) << caption << "\n" << slip[i];
        }
    }

    // The bank's kind 5 of March 2025 pays each card part of the table, and nothing else.
    auto& extra = co().modules().extra_dm();
    rr::bank::BuildBankTransferQuery(dm(), extra, 5, bank, false);
    extra.qTransferaLaBanca.open();
    const auto paid = rr::bank::ReadTransferRows(extra.qTransferaLaBanca);
    extra.qTransferaLaBanca.close();
    ASSERT_EQ(paid.size(), 2u);
    std::multiset<long long> want, gotCards;
    for (const auto& [id, amount] : card) want.insert(amount);
    for (const auto& r : paid) gotCards.insert(std::stoll(r.suma.toString(0)));
    EXPECT_EQ(gotCards, want);
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), D(cards));
}

// The statement computes the whole month at once; calcul_plata_dda computes one payment (the
// net search's); both through calcul_dda, the statement reading the month's parameters and each
// person's values itself. Both give the same text for every amount of every person: a grid of types,
// percentages (negative and above 100 too), flags (null too), ceilings of every code with
// fractional, zero and negative amounts, and grosses (null, negative, small, above five
// average wages), in the three months of the cases, at fractional average wages as well, and
// in a month without parameters.
TEST_F(Conventions, StatementEqualsTheOnePaymentArithmetic)
{
    const std::string p = co().prefix();
    auto& db = co().setupDb();
    db.exec("insert into " + p + "parametri (luna, anul, salmediu, salminim, procentsomajangajat, procentcasangajat, "
            "procentcassangajat, zilelucratoare, normamedie) values (7, 2016, 2681.5, 1250, 0.5, 10.5, 5.5, 21, 8)");
    db.exec("insert into " + p + "dda (tip, nume, prenume, cnp, platestesomaj, platestepensie, platestesanatate, "
            "plafon_pensie, suma_plafon_pensie, plafon_sanatate, suma_plafon_sanatate, deducere, procentimpozit, tip_plata) "
            "select case when i % 17 = 16 then null else 1 + i % 16 end, 'GRILA' || i, 'X', '1800101221144', "
            "(array[null, true, false])[1 + i % 3], (array[true, null, false])[1 + (i / 3) % 3], "
            "(array[false, true, null])[1 + (i / 9) % 3], (array[null, 0, 1, 2, 3, 5])[1 + i % 6], "
            "(array[null, 0, 2500, 1234.56, -3])[1 + (i / 6) % 5], (array[null, 0, 1, 2, 3, 4, 7])[1 + i % 7], "
            "(array[null, 0, 2500, 777.77, -3])[1 + (i / 7) % 5], (array[null, 0, 20, 40, -10, 150, 33])[1 + (i / 5) % 7], "
            "(array[null, 0, 10, 16, -5, 100, 3])[1 + (i / 11) % 7], 2 from generate_series(0, 2999) as i");
    db.exec("insert into " + p + "sdda (idpers, luna, anul, zile, venit, suma_card, debit_impozit) "
            "select d.id, m.luna, m.anul, 1, (array[null, 0, 1, 2, 7, 999, 1000, 4321, 25000, 40000, 123457, -800, -1])"
            "[1 + (d.id * 7 + m.luna) % 13], (array[null, 0, 100, 12.5, -3])[1 + d.id % 5], 0 from " + p +
            "dda as d cross join (values (6, 2015), (3, 2018), (5, 2019), (7, 2016), (8, 2016)) as m (luna, anul) "
            "where d.nume like 'GRILA%'");
    const auto differ = db.exec(
        "select count(*), count(*) filter (where (c.sumadeducere, c.baza, c.baza_sanatate, c.somaj, c.cas, c.cass, "
        "c.baza_impozit, c.impozit, c.salnet, c.restplata)::text is distinct from (o.sumadeducere, o.baza, "
        "o.baza_sanatate, o.somaj, o.cas, o.cass, o.baza_impozit, o.impozit, o.salnet, o.salnet - c.suma_card)::text) "
        "from (values (6, 2015), (3, 2018), (5, 2019), (7, 2016), (8, 2016)) as m (luna, anul) "
        "cross join lateral " + p + "calcul_stat_dda(m.luna, m.anul) as c "
        "left join " + p + "parametri as r on r.luna = m.luna and r.anul = m.anul "
        "cross join lateral " + p + "calcul_plata_dda(c.venit, m.anul, c.tip, c.deducere, c.procentimpozit, "
        "c.platestesomaj, c.platestepensie, c.platestesanatate, c.plafon_pensie, c.suma_plafon_pensie, "
        "c.plafon_sanatate, c.suma_plafon_sanatate, r.salmediu, r.salminim::numeric, r.procentsomajangajat, "
        "r.procentcasangajat, r.procentcassangajat) as o");
    EXPECT_EQ(differ.text(0, 0), "15000");
    EXPECT_EQ(differ.text(0, 1), "0");
}

// The arithmetic is one SQL function (calcul_dda) that the server inlines: the plans of the
// statement, of one payment and of a payment per row of a query call no function (a SET
// clause, STRICT or plpgsql would make a function scan, one call per person).
TEST_F(Conventions, TheArithmeticIsInlined)
{
    const std::string p = co().prefix();
    const std::string queries[] = {
        "select * from " + p + "calcul_stat_dda(3, 2018)",
        "select * from " + p + "calcul_plata_dda(1000, 2018, 1, 0, 10, false, true, true, 0, null, 0, null, "
                               "4162, 1900, 0, 25, 10)",
        "select c.* from generate_series(1, 10) as g cross join lateral " + p +
            "calcul_plata_dda(g::numeric, 2018, 1, 40, 10, true, true, true, 1, null, 2, null, 4162, 1900, 0.5, 25, 10) as c",
    };
    for (const std::string& q : queries) {
        auto r = co().setupDb().exec("explain (verbose) " + q);
        std::string plan;
        int calls = 0;
        for (int i = 0; i < r.rows(); ++i) {
            const std::string line = r.text(i, 0);
            plan += line + "\n";
            if (line.find("Function Scan") != std::string::npos && line.find("generate_series") == std::string::npos) ++calls;
        }
        EXPECT_EQ(calls, 0) << q << "\n" << plan;
        EXPECT_EQ(plan.find("calcul_"), std::string::npos) << q << "\n" << plan;
    }
}

// ---- the net search: the gross found nets the typed amount on the statement

TEST_F(Conventions, NetSearchFindsTheStatementsGross)
{
    struct Case {
        const char* what;
        Rules rules;
        int luna, anul;
        long long net;
        std::optional<long long> gross;   // nullopt: only that the statement nets it
    };
    Rules t1;
    Rules t2{2, 40};
    Rules t4{4, 25, 10, false, false, true};
    Rules t8{8, 40, 10, false, false, true, 0, 0, 1, 0};
    Rules somaj{1, 0, 10, true, true, true};
    Rules t4flags{4, 0, 10, false, true, true};
    const Case cases[] = {
        {"net 0", t1, 5, 2019, 0, 0},
        // a civil convention from 2018: only the tax, net = G - 10 % of G
        {"type 1, 2018", t1, 3, 2018, 900, 1000},
        {"type 2 above five average wages", t2, 3, 2018, 21900, 30000},
        {"type 1 above five average wages", t1, 3, 2018, 27000, 30000},
        // CAS 25 % and CASS 10 % of five average wages (20810): 5203 and 2081, tax 3000
        {"type 4 above five average wages", t4flags, 3, 2018, 19716, 30000},
        {"type 4 with CAS and CASS, 2018", t4flags, 3, 2018, 550, 1000},
        {"type 4, 2018", t4, 3, 2018, 1700, 2000},
        {"type 8, 2018", t8, 3, 2018, 46810, 50000},
        {"the 1-leu contributions, 2015", somaj, 6, 2015, 6, std::nullopt},
        {"type 1, 2015", t1, 6, 2015, 756, 1000},
    };
    for (const Case& c : cases) {
        WorkingMonth month(c.luna, c.anul);
        const long long id = addPerson(c.what, c.rules);
        addPayment(id, c.luna, c.anul, 0);
        const auto g = GrossFromNet(dm(), id, c.net);
        ASSERT_TRUE(g) << c.what;
        if (c.gross) {
            EXPECT_EQ(*g, *c.gross) << c.what;
        }
        co().setupDb().execParams("update " + co().prefix() + "sdda set venit = $2 where idpers = $1", {id, *g});
        EXPECT_EQ(D(row(id, c.luna, c.anul)["salnet"]), D(c.net)) << c.what;
    }
    // A net that no gross reaches: the whole income taxed, the net is never above 0; none found
    // (the caller keeps the gross and says so).
    WorkingMonth month(5, 2019);
    const long long id = addPerson("FARA NET", Rules{1, 0, 100});
    addPayment(id, 5, 2019, 0);
    const long long missing = 5;
    EXPECT_FALSE(GrossFromNet(dm(), id, missing)) << missing;
}

// The search walks the old form's steps: a replay of them over the statement's nets of every
// gross finds the same gross as the server, also where several grosses net the same amount;
// the step is 100 after the first pass, which overshoots.
TEST_F(Conventions, NetSearchKeepsItsSteps)
{
    WorkingMonth month(3, 2018);
    // type 4 without deduction, CAS and CASS withheld: several grosses net the same amount
    const long long id = addPerson("PASI", Rules{4, 0, 10, false, true, true});
    addPayment(id, 3, 2018, 0);
    std::map<long long, long long> netOf;
    auto r = co().setupDb().execParams("select g, c.salnet from generate_series(0, 30000) as g, " + co().prefix() +
                                           "calcul_plata_dda(g::numeric, 2018, 4, 0, 10, false, true, true, 0, null, 0, null, "
                                           "4162, 1900, 0, 25, 10) as c",
                                       {});
    for (int i = 0; i < r.rows(); ++i) netOf[std::stoll(r.text(i, 0))] = std::stoll(r.text(i, 1));
    int shared = 0;
    for (long long target : {550LL, 551LL, 1234LL, 4321LL, 9999LL}) {
        long long g = 2 * target, step = 1000;
        int dir = 0, prev = 0;
        std::optional<long long> found;
        std::vector<long long> steps;
        for (int pass = 0; pass < 5000 && netOf.count(g); ++pass) {
            const long long net = netOf[g];
            if (net == target) {
                found = g;
                break;
            }
            if (net > target) {
                g -= step;
                dir = 1;
            } else {
                g += step;
                dir = 0;
            }
            if (dir != prev) step = std::max(step / 10, 1LL);
            prev = dir;
            steps.push_back(step);
        }
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), 100) << target;
        int grosses = 0;
        for (const auto& [gross, net] : netOf) grosses += net == target;
        if (grosses > 1) ++shared;
        EXPECT_EQ(GrossFromNet(dm(), id, target), found) << target;
    }
    EXPECT_GT(shared, 0) << "no net of the table is reached by several grosses";
}

// ---- the type rules on the person's row

TEST_F(Conventions, TypeRules)
{
    const long long id = addPerson("TIPURI", Rules{1, 20, 16, true, false, false, 2, 0, 2, 0});
    dm().tdda.refresh();
    ASSERT_TRUE(dm().tdda.locate("id", {id}));
    auto snapshot = [&] {
        std::string s;
        for (const char* f : {"tip", "platestesomaj", "platestepensie", "platestesanatate", "procentimpozit", "deducere",
                              "tip_plata", "plafon_pensie"})
            s += (dm().tdda.field(f).type() == rr::data::FieldType::Boolean ? std::to_string(dm().tdda.field(f).asInteger())
                                                                             : dm().tdda.field(f).asString()) +
                 "|";
        return s;
    };
    dm().tdda.edit();
    const std::string before = snapshot();
    // Type 14 before May 2019 changes nothing.
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 14, 4, 2019), std::nullopt);
    EXPECT_EQ(snapshot(), before);
    // From May 2019: no unemployment, no health, tax 10 %, no pension ceiling.
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 14, 5, 2019), std::nullopt);
    EXPECT_EQ(snapshot(), "14|0|0|0|10|20|2|0|");
    // Type 15 shows the pension-ceiling amount from May 2019 only; type 3 resets the defaults.
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 15, 4, 2019), std::nullopt);
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 15, 1, 2020), std::optional<bool>(true));
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 3, 1, 2020), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "3|0|1|1|10|0|2|0|");
    // Authors' rights propose the flat allowance of 40 % from April 2018, none before.
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 2, 1, 2025), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "2|0|1|1|10|40|2|0|");
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 2, 3, 2018), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "2|0|1|1|10|0|2|0|");
    // A civil convention withholds CAS and CASS until 2017; from January 2018 (income from other
    // sources, Codul fiscal art. 114, 137, 155) neither.
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 1, 12, 2017), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "1|0|1|1|10|0|2|0|");
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 1, 1, 2018), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "1|0|0|0|10|0|2|0|");
    EXPECT_EQ(ApplyTypeChoice(dm().tdda, 1, 3, 2025), std::optional<bool>(false));
    EXPECT_EQ(snapshot(), "1|0|0|0|10|0|2|0|");
    dm().tdda.cancel();
    EXPECT_EQ(PensionAmountShown(15, 4, 2019), std::nullopt);
    EXPECT_EQ(PensionAmountShown(16, 4, 2019), std::optional<bool>(false));
    EXPECT_TRUE(FromMay2019(5, 2019));
    EXPECT_FALSE(FromMay2019(4, 2019));
    EXPECT_TRUE(FromMay2019(1, 2020));
    EXPECT_EQ(IncomeTypeCaptions().size(), 16u);
}

// ---- a new person's payment, orphans, the code check, the deletes

TEST_F(Conventions, PaymentsAndDeletes)
{
    {
        WorkingMonth january(1, 2022);
        const long long t16 = addPerson("ORE", Rules{16});
        const long long t1 = addPerson("ZILE", Rules{1});
        AddFirstPayment(dm(), t16);
        AddFirstPayment(dm(), t1);
        EXPECT_EQ(co().scalar("select luna_venit || '/' || zile || '/' || venit from :schema.sdda where idpers = $1", {t16}),
                  "12/1/0");
        EXPECT_EQ(co().scalar("select coalesce(luna_venit::text, 'null') from :schema.sdda where idpers = $1", {t1}), "null");
    }
    co().reset();
    const auto conv = co().addConventionPersons();
    const auto& p = conv.persons;
    // The code check leaves out the person's own row, and names another's.
    EXPECT_EQ(CnpUsedElsewhere(dm(), "1800101221144", p[0]), std::nullopt);
    EXPECT_EQ(CnpUsedElsewhere(dm(), "1800101221144", 0), std::optional<std::string>("Cnp existent la POPESCU ION"));
    // Orphan payments go.
    co().exec("delete from :schema.dda where id = " + std::to_string(p[5]));
    EXPECT_EQ(PurgeOrphanPayments(dm()), 1);
    EXPECT_EQ(co().count("sdda"), 5);
    // A person with every month of payments.
    addPayment(p[4], 1, 2000, 10);
    DeletePerson(dm(), p[4]);
    EXPECT_EQ(co().count("dda", "id = $1", {p[4]}), 0);
    EXPECT_EQ(co().count("sdda", "idpers = $1", {p[4]}), 0);
    // The section's persons and every payment of theirs; the other section stays.
    addPayment(p[2], 1, 2000, 10);
    DeleteAllPersons(dm(), conv.sections[1]);
    EXPECT_EQ(co().count("dda"), 2);
    EXPECT_EQ(co().count("dda", "idsectie = $1", {conv.sections[0]}), 2);
    EXPECT_EQ(co().count("sdda"), 2);
    // A failure in the middle leaves everything: the persons' delete refused after the payments'.
    co().exec("create or replace function :schema.refuza_dda() returns trigger language plpgsql as "
              "$$ begin raise exception 'refuzat'; end $$; create trigger refuza before delete on :schema.dda "
              "for each statement execute function :schema.refuza_dda()");
    EXPECT_ANY_THROW(DeleteAllPersons(dm(), std::nullopt));
    EXPECT_EQ(co().count("sdda"), 2);
    co().exec("drop trigger refuza on :schema.dda");
    DeleteAllPersons(dm(), std::nullopt);
    EXPECT_EQ(co().count("dda"), 0);
    EXPECT_EQ(co().count("sdda"), 0);
}

// ---- the year tax data and its recalculation

TEST_F(Conventions, YearTaxDataAndRecalculation)
{
    WorkingMonth march(3, 2018);
    const long long id = addPerson("AN", Rules{});
    addPayment(id, 1, 2018, 1000);
    addPayment(id, 3, 2018, 2000);
    co().setupDb().execParams("delete from " + co().prefix() + "parametri where luna = 1 and anul = 2018", {});
    co().setupDb().execParams("insert into " + co().prefix() + "parametri (luna, anul, salmediu, salminim, procentsomajangajat, "
                                  "procentcasangajat, procentcassangajat) values (1, 2018, 4162, 1900, 0, 25, 10)",
                              {});
    // The months to the working one: January and March have rows, February none.
    YearTaxData y = ReadYearTaxData(dm(), id);
    ASSERT_EQ(y.months.size(), 3u);
    EXPECT_EQ(y.months[0], (std::optional<std::pair<long long, long long>>(std::pair{0LL, 0LL})));
    EXPECT_EQ(y.months[1], std::nullopt);
    // Saving writes every month shown: February's row is made, a blank month is 0.
    SaveYearTaxData(dm(), id, {{900, 90}, {0, 0}, {1800, 180}}, D(5000), D(4000));
    y = ReadYearTaxData(dm(), id);
    EXPECT_EQ(y.months[1], (std::optional<std::pair<long long, long long>>(std::pair{0LL, 0LL})));
    EXPECT_EQ(y.months[2], (std::optional<std::pair<long long, long long>>(std::pair{1800LL, 180LL})));
    EXPECT_EQ(y.dividDistribuite, D(5000));
    EXPECT_EQ(y.dividPlatite, D(4000));
    EXPECT_EQ(co().count("sdda", "idpers = $1", {id}), 3);
    // The recalculation writes the statement's amounts into every month's rows.
    std::vector<int> told;
    RecalculateYear(dm(), [&](int m) { told.push_back(m); });
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    // March 2018, a civil convention: G 2000, nothing withheld but the tax, 10 % = 200, net 1800
    EXPECT_EQ(co().scalar("select bazaimpozit || '/' || impozit || '/' || salnet from :schema.sdda where idpers = $1 and "
                          "luna = 3",
                          {id}),
              "2000/200/1800");
    EXPECT_EQ(co().scalar("select impozit from :schema.sdda where idpers = $1 and luna = 1", {id}), "100");
    // A month that fails stops it, named, with nothing written.
    co().exec("update :schema.sdda set impozit = 7");
    co().exec("create or replace function :schema.refuza_sdda() returns trigger language plpgsql as "
              "$$ begin if new.luna = 2 then raise exception 'refuzat'; end if; return new; end $$; "
              "create trigger refuza before update on :schema.sdda for each row execute function :schema.refuza_sdda()");
    try {
        RecalculateYear(dm());
        ADD_FAILURE() << "no failure";
    } catch (const ConventionError& e) {
        EXPECT_NE(std::string(e.what()).find("luna " + dm().numeLuni[2] + " 2018"), std::string::npos) << e.what();
    }
    co().exec("drop trigger refuza on :schema.sdda");
    EXPECT_EQ(co().count("sdda", "impozit = 7"), 3);
}

// ---- the payments file

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Conventions, SplittingRule)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitPaymentLine("  \"A;B\";DE LA CRUCE; 3 ;;x;"), (V{"A;B", "DE LA CRUCE", "3", "", "x", ""}));
    EXPECT_EQ(SplitPaymentLine("\"O\"\"NEIL\";\"\";1"), (V{"O\"NEIL", "", "1"}));
    EXPECT_EQ(SplitPaymentLine(""), V{});
    EXPECT_EQ(SplitPaymentLine("   "), V{});
}

TEST_F(Conventions, ExportGoldenFileAndRoundTrip)
{
    WorkingMonth month(3, 2018);
    const std::string cj = co().scalar("select id from :schema.casesanatate where abreviere = 'CJ' order by id limit 1");
    const std::string house = cj.empty() ? co().scalar("insert into :schema.casesanatate (denumire, abreviere) values "
                                                       "('CAS CLUJ', 'CJ') returning id")
                                         : cj;
    // The comma-below letters, which Windows-1250 writes as their cedilla forms.
    const long long a = addPerson("\xC8\x98TEF\xC4\x82NESCU", Rules{}, "1800101221144");
    const long long b = addPerson("O'NEIL; DE LA CRUCE", Rules{2, 40}, "2850202330012");
    co().setupDb().execParams("update " + co().prefix() + "dda set prenume = '\xC8\x9AU\xC8\x9BU', idcasaasigurari = $2 where id = $1",
                              {a, std::stoll(house)});
    co().setupDb().execParams("update " + co().prefix() + "dda set prenume = 'ANA  MARIA' where id = $1", {b});
    addPayment(a, 3, 2018, 1000);
    addPayment(b, 3, 2018, 30000);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    {
        std::ofstream old(folder / "export.txt", std::ios::binary);
        old << "vechi";
    }
    const std::string path = ExportPayments(dm(), folder.string());
    EXPECT_EQ(path, (folder / "export.txt").string());
    const std::string golden = "\"O'NEIL; DE LA CRUCE\";\"ANA  MARIA\";\"2850202330012\";2;2;30000;18000;12000;1800;3;2018;"
                               "\"0\";\"1\";\"1\";40;10;;\r\n"
                               "\"\xAA" "TEF\xC3NESCU\";\"\xDE" "U\xFE" "U\";\"1800101221144\";1;2;1000;1000;0;100;3;2018;"
                               "\"0\";\"1\";\"1\";0;10;CJ;\r\n";
    EXPECT_EQ(readFile(folder / "export.txt"), golden);
    // An independent reader: iconv from Windows-1250 gives the names back.
    QProcess iconv;
    iconv.start("iconv", {"-f", "WINDOWS-1250", "-t", "UTF-8", QString::fromStdString((folder / "export.txt").string())});
    iconv.waitForFinished(10000);
    const std::string utf8 = iconv.readAllStandardOutput().toStdString();
    EXPECT_NE(utf8.find("\"\xC5\x9ETEF\xC4\x82NESCU\";\"\xC5\xA2U\xC5\xA3U\""), std::string::npos) << utf8;
    // No other file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Export then import changes nothing: the same persons, payments and statement.
    auto statement = [&] {
        auto r = co().setupDb().exec("select * from " + co().prefix() + "calcul_stat_dda(3, 2018) order by idpers");
        std::string s;
        for (int i = 0; i < r.rows(); ++i)
            for (int c = 0; c < r.columns(); ++c) s += r.text(i, c) + "|";
        return s;
    };
    const std::string before = statement();
    for (int round = 0; round < 2; ++round) {
        const auto result = ImportPayments(dm(), (folder / "export.txt").string());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->newPersons, 0);
        EXPECT_EQ(result->updatedPayments, 2);
        EXPECT_EQ(co().count("dda"), 2);
        EXPECT_EQ(co().count("sdda"), 2);
        EXPECT_EQ(statement(), before);
    }
    EXPECT_EQ(co().scalar("select nume || '|' || prenume from :schema.dda where id = $1", {b}), "O'NEIL; DE LA CRUCE|ANA  MARIA");
    EXPECT_EQ(co().scalar("select bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1", {b}), "18000/1800");
}

TEST_F(Conventions, ImportNewPersonsAndBadLines)
{
    WorkingMonth month(3, 2018);
    const long long known = addPerson("CUNOSCUT", Rules{1, 0, 16}, "1800101221144");
    addPayment(known, 3, 2018, 100);
    const std::string file =
        // a known person under another type becomes a new person
        "\"CUNOSCUT\";\"X\";\"1800101221144\";2;1;500;500;0;50;3;2018;1;0;1;20;16;XX\r\n"
        // the known person: deduction, and from 2018 tax 10 %
        "\"CUNOSCUT\";\"X\";\"1800101221144\";1;2;700;700;0;70;3;2018;0;1;1;25;16;\r\n"
        // type 8 from 2018: 10 % and the health ceiling 3, whatever field 16 says
        "ARENDAS;DE LA CRUCE;1700303440011;8;2;900;540;360;54;3;2018;0;0;1;40;16;CJ\n"
        // another month of the same new person
        "ARENDAS;DE LA CRUCE;1700303440011;8;2;800;480;320;48;2;2018;0;0;1;40;16;CJ";
    const auto r = ImportPaymentBytes(dm(), file);
    EXPECT_EQ(r.lines, 4);
    EXPECT_EQ(r.newPersons, 2);
    EXPECT_EQ(co().count("dda"), 3);
    EXPECT_EQ(co().scalar("select deducere || '/' || procentimpozit from :schema.dda where id = $1", {known}), "25/10");
    EXPECT_EQ(co().scalar("select venit || '/' || bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1",
                          {known}),
              "700/700/70");
    EXPECT_EQ(co().scalar("select procentimpozit || '/' || idcasaasigurari || '/' || deducere || '/' || platestesomaj || "
                          "'/' || tip_plata || '/' || dataangajarii from :schema.dda where tip = 2"),
              "16/-1/20/true/1/2018-03-01");
    EXPECT_EQ(co().scalar("select prenume || '/' || procentimpozit || '/' || plafon_sanatate from :schema.dda where tip = 8"),
              "DE LA CRUCE/10/3");
    EXPECT_EQ(co().count("sdda", "idpers = (select id from :schema.dda where tip = 8)"), 2);
    // A bad line stops the import with its number and field; nothing is written.
    const long long persons = co().count("dda"), payments = co().count("sdda");
    try {
        ImportPaymentBytes(dm(), "NOU;UNU;1;1;2;100;100;0;10;3;2018;0;1;1;0;10;\r\nNOU;DOI;2;1;2;o suta;100;0;10;3;2018;0;1;1;0;10;\r\n");
        ADD_FAILURE() << "no failure";
    } catch (const ConventionError& e) {
        EXPECT_NE(std::string(e.what()).find("Linia 2, campul 6 (total venit)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(co().count("dda"), persons);
    EXPECT_EQ(co().count("sdda"), payments);
    // A trigger failing at the third line leaves both tables as they were.
    co().exec("create or replace function :schema.refuza_a_treia() returns trigger language plpgsql as "
              "$$ begin if new.nume = 'TREI' then raise exception 'refuzat'; end if; return new; end $$; "
              "create trigger refuza before insert on :schema.dda for each row execute function :schema.refuza_a_treia()");
    EXPECT_THROW(ImportPaymentBytes(dm(), "UNU;A;11;1;2;1;1;0;0;3;2018;0;1;1;0;10;\r\nDOI;A;12;1;2;1;1;0;0;3;2018;0;1;1;0;10;"
                                          "\r\nTREI;A;13;1;2;1;1;0;0;3;2018;0;1;1;0;10;\r\n"),
                 ConventionError);
    co().exec("drop trigger refuza on :schema.dda");
    EXPECT_EQ(co().count("dda"), persons);
    EXPECT_EQ(co().count("sdda"), payments);
    // A short line names its missing field; an unreadable file writes nothing.
    EXPECT_THROW(ImportPaymentBytes(dm(), "A;B;C;1;2\r\n"), ConventionError);
    EXPECT_EQ(ImportPayments(dm(), "/nu/exista/fisierul.txt"), std::nullopt);
}

TEST_F(Conventions, ExportFailureKeepsTheOldFile)
{
    WorkingMonth month(3, 2018);
    addPayment(addPerson("UNU", Rules{}), 3, 2018, 1000);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directory(folder / "ro");
    {
        std::ofstream old(folder / "ro" / "export.txt", std::ios::binary);
        old << "vechi";
    }
    std::filesystem::permissions(folder / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_THROW(ExportPayments(dm(), (folder / "ro").string()), ConventionError);
    }
    std::filesystem::permissions(folder / "ro", std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(folder / "ro" / "export.txt"), "vechi");
}

// ---- the convention sections

TEST_F(Conventions, SectionsAdoptionAndDelete)
{
    const auto conv = co().addConventionPersons();
    const std::string p = co().prefix();
    co().exec("update :schema.dda set idsectie = 7 where id = " + std::to_string(conv.persons[0]));
    co().exec("update :schema.parametri set folosescsectiiconventii = false");
    EXPECT_FALSE(UseConventionSections(dm()));
    EXPECT_EQ(AdoptOrphanPersons(dm()), 0);
    EXPECT_EQ(co().count("sectii_conventii"), 2);
    co().exec("update :schema.parametri set folosescsectiiconventii = true");
    EXPECT_TRUE(UseConventionSections(dm()));
    // Two workstations at once make one section.
    EXPECT_EQ(AdoptOrphanPersons(dm()), 1);
    EXPECT_EQ(AdoptOrphanPersons(dm()), 0);
    EXPECT_EQ(co().count("sectii_conventii", "denumire = 'STAT INITIAL 7'"), 1);
    EXPECT_EQ(co().scalar("select s.denumire from :schema.dda d join :schema.sectii_conventii s on s.id = d.idsectie "
                          "where d.id = $1",
                          {conv.persons[0]}),
              "STAT INITIAL 7");
    // Two workstations at once: while another holds the company's sections (and makes the section
    // itself), the adoption waits, then finds it and makes none.
    co().exec("update :schema.dda set idsectie = 9 where id = " + std::to_string(conv.persons[1]));
    auto& other = co().setupDb();
    other.begin();
    other.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "sectii_conventii"});
    std::thread desk([&] { AdoptOrphanPersons(dm()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("insert into " + p + "sectii_conventii (denumire) values ('STAT INITIAL 9')");
    other.commit();
    desk.join();
    EXPECT_EQ(co().count("sectii_conventii", "denumire = 'STAT INITIAL 9'"), 1);
    EXPECT_EQ(co().scalar("select s.denumire from :schema.dda d join :schema.sectii_conventii s on s.id = d.idsectie "
                          "where d.id = $1",
                          {conv.persons[1]}),
              "STAT INITIAL 9");
    // Deleting a section takes its persons and payments only.
    EXPECT_EQ(PersonsOfSection(dm(), conv.sections[1]), 3);
    DeleteSection(dm(), conv.sections[1]);
    EXPECT_EQ(co().count("sectii_conventii", "id = $1", {conv.sections[1]}), 0);
    EXPECT_EQ(co().count("dda"), 3);
    EXPECT_EQ(co().count("sdda"), 3);
}

// ---- the visitor: the server refuses the writes

TEST(ConventionsVisitor, ServerRefusesTheWrites)
{
    rr::test::OpenCompany visitor("conventions_visitor", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
    EXPECT_ANY_THROW(ImportPaymentBytes(visitor.dm(), "UNU;A;11;1;2;1;1;0;0;3;2018;0;1;1;0;10;\r\n"));
    EXPECT_EQ(visitor.count("dda"), 0);
    EXPECT_ANY_THROW(DeleteAllPersons(visitor.dm(), std::nullopt));
    EXPECT_ANY_THROW(RecalculateYear(visitor.dm()));
}

// ---- the printed forms and the bank's kind 5: every total is the sum of the statement's rows

std::string pdfText(rr::preview::Report& report, const std::string& name)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    report.writePdf(pdf);
    const QString keep = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (!keep.isEmpty()) QFile::copy(QString::fromStdString(pdf), keep + "/" + QString::fromStdString(name) + ".pdf");
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

TEST_F(Conventions, StatementPayslipsAndBankTotalsAreTheRows)
{
    const auto conv = co().addConventionPersons();
    auto& q = dm().qManevra;
    auto sumOf = [&](const std::string& column, const std::string& where) {
        return co().scalar("select sum(" + column + ") from :schema.calcul_stat_dda($1, $2) where " + where,
                           {dm().lunaCurenta, dm().anulCurent});
    };
    // The whole company, ordered by name (sortareliste 0).
    dm().settings.sortareliste = 0;
    q.close();
    q.setSql(ConventionStatementSql(dm(), std::nullopt));
    q.open();
    ASSERT_EQ(q.recordCount(), 6);
    std::vector<std::string> names;
    for (q.first(); !q.eof(); q.next()) names.push_back(q.field("nume").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"ARENDASU", "IONESCU", "OUG", "POPESCU", "SPORTIVU", "ZILIERU"}));
    TqrStat_dda stat(dm(), &q);
    stat.label("QRLabel18").visible = false;
    const std::string text = pdfText(stat, "qrStat_dda");
    EXPECT_NE(text.find("Stat plata"), std::string::npos);
    std::istringstream lines(text);
    std::string totalLine;
    for (std::string l; std::getline(lines, l);)
        if (l.find("TOTAL") != std::string::npos) totalLine = l;
    std::string expected = "TOTAL";
    for (const char* c : {"venit", "sumadeducere", "somaj", "cas", "cass", "impozit", "salnet", "suma_card", "restplata"})
        expected += " " + sumOf(c, "true");
    std::istringstream words(totalLine);
    std::string got, w;
    while (words >> w) got += (got.empty() ? "" : " ") + w;
    EXPECT_EQ(got, expected);
    q.close();
    // The function's own order (sortareliste 1): the order the persons were entered.
    dm().settings.sortareliste = 1;
    q.setSql(ConventionStatementSql(dm(), conv.sections[0]));
    q.open();
    names.clear();
    for (q.first(); !q.eof(); q.next()) names.push_back(q.field("nume").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"POPESCU", "IONESCU", "SPORTIVU"}));
    // One payslip per person, each with the person's net.
    TqrFlut_dda flut(dm(), &q);
    const std::string slips = pdfText(flut, "qrFlut_dda");
    for (q.first(); !q.eof(); q.next()) {
        EXPECT_NE(slips.find(q.field("nume").asString() + " " + q.field("prenume").asString()), std::string::npos);
        EXPECT_NE(slips.find(q.field("salnet").asString()), std::string::npos);
    }
    q.close();

    // The bank's kind 5: the card parts of the persons whose own bank is the chosen one.
    auto& extra = co().modules().extra_dm();
    EXPECT_TRUE(rr::bank::TransferKindBuilt(5));
    EXPECT_EQ(rr::bank::BuildBankTransferQuery(dm(), extra, 5, conv.bank, false), "Plata lichidare");
    extra.qTransferaLaBanca.open();
    EXPECT_EQ(extra.qTransferaLaBanca.recordCount(), 3);
    const auto rows = rr::bank::ReadTransferRows(extra.qTransferaLaBanca);
    extra.qTransferaLaBanca.close();
    Decimal sum;
    for (const auto& r : rows) sum += r.suma;
    EXPECT_EQ(sum, D(sumOf("suma_card", "true")));
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), D(sumOf("suma_card", "true")));
    EXPECT_EQ(rows[0].marca, " ");
    // Its borderou: one group without a section, the persons and the total of the card parts.
    {
        extra.qTransferaLaBanca.open();
        rr::bank::TqrTransferLaBanca borderou(dm(), &extra.qTransferaLaBanca);
        borderou.Prepare(5, 1, false, "BANCA CONVENTII", "RO49AAAA1B31007593840000");
        const std::string text = pdfText(borderou, "qrTransferLaBanca_conventii");
        extra.qTransferaLaBanca.close();
        EXPECT_NE(text.find("POPESCU ION"), std::string::npos) << text;
        EXPECT_NE(text.find("SPORTIVU DAN"), std::string::npos);
        EXPECT_NE(text.find(D(sumOf("suma_card", "true")).toString(2)), std::string::npos) << text;
    }
    // Its payment file in a text layout (ING): one record per person, the card parts.
    {
        QTemporaryDir out;
        rr::bank::BankFileInput in;
        in.tipRaportare = 1;
        in.contBanca = "RO49AAAA1B31007593840000";
        in.numefirma = "FIRMA";
        in.cui = "18547290";
        in.luna = dm().lunaCurenta;
        in.anul = dm().anulCurent;
        in.numeLuni.assign(dm().numeLuni.begin(), dm().numeLuni.end());
        in.paymentDetails = "Plata lichidare";
        in.folder = out.path().toStdString();
        in.name = "conventii";
        in.rows = rows;
        in.total = D(sumOf("suma_card", "true"));
        const auto written = rr::bank::WriteBankFile(in);
        ASSERT_FALSE(written.files.empty());
        const std::string file = readFile(written.files.front());
        for (const auto& r : rows) EXPECT_NE(file.find(r.cont), std::string::npos) << r.cont << "\n" << file;
    }
    // The contributions list counts the same persons and sums the same amounts.
    const long long section = co().addSection("ANGAJATI");
    co().addEmployees(section, 1);
    dm().tSectii.refresh();
    const auto transfers = rr::contributions::ComputeTransfers(dm(), {section});
    EXPECT_EQ(transfers.conventions.numar, 6);
    EXPECT_EQ(transfers.conventions.cas, D(sumOf("cas", "true")));
    EXPECT_EQ(transfers.conventions.cass, D(sumOf("cass", "true")));
    EXPECT_EQ(transfers.conventions.somaj, D(sumOf("somaj", "true")));
    EXPECT_EQ(transfers.conventions.impozit, D(sumOf("impozit", "true")));
    // No card part at another bank: total 0, no rows.
    const long long other = std::stoll(co().scalar("insert into :schema.banci (denumire) values ('ALTA') returning id"));
    rr::bank::BuildBankTransferQuery(dm(), extra, 5, other, true);
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), D(0));
}

TEST_F(Conventions, ThreeSignersShareTheLineWidth)
{
    co().addConventionPersons();
    const long long section = co().addSection("SEMNATARI");
    const auto people = co().addEmployees(section, 3);
    for (long long id : people) {
        co().setupDb().execParams("update " + co().prefix() + "personal set functia = 'DIRECTOR' where id = $1", {id});
        co().setupDb().execParams("insert into " + co().prefix() + "responsabili (idpers, declaratie) values ($1, 0)", {id});
    }
    dm().tPersonal.refresh();
    dm().tresponsabili.refresh();
    auto& q = dm().qManevra;
    q.close();
    q.setSql(ConventionStatementSql(dm(), std::nullopt));
    q.open();
    TqrStat_dda stat(dm(), &q);
    stat.prepare();
    const std::string roles = stat.label("QRLabel12").text, names = stat.label("QRLabel13").text;
    EXPECT_EQ(roles.size(), 3u * 43u) << roles;
    EXPECT_EQ(roles.substr(0, 8), "DIRECTOR");
    EXPECT_EQ(roles.substr(43, 8), "DIRECTOR");
    EXPECT_EQ(roles.substr(86, 8), "Intocmit");
    EXPECT_EQ(names.substr(0, 16), "PRENUME1 NUME1  ");
    TqrFlut_dda flut(dm(), &q);
    flut.prepare();
    const std::string slipRoles = flut.label("S1").text;
    EXPECT_EQ(slipRoles.size(), 3u * 30u) << slipRoles;
    EXPECT_EQ(slipRoles.substr(60, 8), "Intocmit");
    const std::string text = pdfText(flut, "qrFlut_dda_semnaturi");
    EXPECT_NE(text.find("PRENUME2 NUME2"), std::string::npos);
    q.close();
}

TEST_F(Conventions, InvalidCodes)
{
    // An empty table lists nothing.
    auto& q = dm().qManevra;
    q.close();
    q.setSql(InvalidCnpSql(dm()));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    q.close();
    co().addConventionPersons();
    addPerson("GRESIT", Rules{}, "1800101221145");
    addPerson("SCURT", Rules{}, "12345");
    q.open();
    std::vector<std::string> names;
    for (q.first(); !q.eof(); q.next()) names.push_back(q.field("nume").asString() + "|" + q.field("cnp").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"GRESIT X|1800101221145", "SCURT X|12345"}));
    TqrCnp_eronat report(dm(), &q);
    report.label("QRLabel10").visible = false;
    const std::string text = pdfText(report, "qrCnp_eronat");
    EXPECT_NE(text.find("CNP-uri incorecte"), std::string::npos);
    EXPECT_NE(text.find("1800101221145"), std::string::npos);
    EXPECT_EQ(text.find("Sectia"), std::string::npos);
    q.close();
    // The server's check agrees with the program's.
    for (const char* code : {"1800101221144", "1800101221145", "18547290", "18547291", "", "RO18547290", "1"})
        EXPECT_EQ(co().scalar("select :schema.check_cui($1)::text", {std::string(code)}) == "true",
                  rr::CheckFiscalCode(code))
            << code;
}

} // namespace
