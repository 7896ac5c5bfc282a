// The contributions owed for a month: the bases and amounts of pay lines across the periods of
// the law (a table of cases), and the run over the shared pay company on the real server, whose
// totals must be the pay statement's, also with two clerks computing at the same time.
#include "contributions/Contributions.h"
#include "contributions/NoteLines.h"

#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using rr::Decimal;
using namespace rr::contributions;

Decimal D(const std::string& text) { return *Decimal::parse(text); }
Decimal D(long long v) { return Decimal::fromInt(v); }

// The rates of 2018 onwards: CAS 25 %, CASS 10 %, tax 10 %, CAM 2.25 %; the employer's CAS and
// CASS of the older periods at 0.
MonthRates Rates(int luna, int anul, long long salminim)
{
    MonthRates r = DefaultMonthRates(luna, anul);
    r.found = true;
    r.procentcasangajat = D(25);
    r.procentcassangajat = D(10);
    r.procentimpozit = D(10);
    r.procentcam = D("2.25");
    r.salminimBaza = r.salminimHandicap = D(salminim);
    r.salmediuBaza = D(5000);
    return r;
}

// A full-time employee who worked the 21 days of the month, CAS and CASS payer, work group 3;
// the pay engine's CAM base of such a line is its gross.
PayLine Employee(long long salbrut)
{
    PayLine l = PayLine::blank();
    l.set("idpers", 1).set("salbrut", salbrut).set("orelucrate", 168).set("orepezi", 8).set("grupamunca", 3);
    l.set("baza_cam", salbrut);
    l.setFlag("platestecas", true).setFlag("platestecass", true);
    return l;
}

using Figure = std::function<Decimal(const ContributionBases&, const ContributionAmounts&)>;
const std::map<std::string, Figure> kFigures = {
    {"bazaCas3", [](auto& b, auto&) { return b.bazaCas[2]; }},
    {"bazaCas1", [](auto& b, auto&) { return b.bazaCas[0]; }},
    {"bazaCas2", [](auto& b, auto&) { return b.bazaCas[1]; }},
    {"plusBazaCas3", [](auto& b, auto&) { return b.plusBazaCas[2]; }},
    {"bazaSanatate", [](auto& b, auto&) { return b.bazaSanatate; }},
    {"bazaSanatateBruta", [](auto& b, auto&) { return b.bazaSanatateBruta; }},
    {"bazaCam", [](auto& b, auto&) { return b.bazaCam; }},
    {"bazaCamConstructii", [](auto& b, auto&) { return b.bazaCamConstructii; }},
    {"bazaSomajA", [](auto& b, auto&) { return b.bazaSomajA; }},
    {"bazaGarantare", [](auto& b, auto&) { return b.bazaGarantare; }},
    {"bazaCci", [](auto& b, auto&) { return b.bazaCci; }},
    {"bazaFambp", [](auto& b, auto&) { return b.bazaFambp; }},
    {"bazaItm", [](auto& b, auto&) { return b.bazaItm; }},
    {"prestatiiCci", [](auto& b, auto&) { return b.prestatiiCci; }},
    {"zileCmFnuass", [](auto& b, auto&) { return b.zileCmFnuass; }},
    {"casSalariati", [](auto& b, auto&) { return b.casSalariati; }},
    {"cassSalariati", [](auto& b, auto&) { return b.cassSalariati; }},
    {"impozitSalariati", [](auto& b, auto&) { return b.impozitSalariati; }},
    {"impozitMedicale", [](auto& b, auto&) { return b.impozitMedicale; }},
    {"casMedicale", [](auto& b, auto&) { return b.casMedicale; }},
    {"platiAnticipate", [](auto& b, auto&) { return b.platiAnticipate; }},
    {"bazaCasExterni", [](auto& b, auto&) { return b.bazaCasExterni; }},
    {"plusBazaCasExterni", [](auto& b, auto&) { return b.plusBazaCasExterni; }},
    {"casColaboratori", [](auto& b, auto&) { return b.casColaboratori; }},
    {"nrSalariati", [](auto& b, auto&) { return D(b.nrSalariati); }},
    {"nrColaboratori", [](auto& b, auto&) { return D(b.nrColaboratori); }},
    {"majorate", [](auto& b, auto&) { return D(static_cast<long long>(b.raisedBases.size())); }},
    {"sumaCam", [](auto&, auto& a) { return a.sumaCam; }},
    {"sumaCamConstructii", [](auto&, auto& a) { return a.sumaCamConstructii; }},
    {"totalCas", [](auto&, auto& a) { return a.totalCas; }},
    {"plafonDepasit", [](auto&, auto& a) { return D(a.plafonDepasit ? 1 : 0); }},
    {"sumaSomajA", [](auto&, auto& a) { return a.sumaSomajA; }},
    {"sumaSanatate", [](auto&, auto& a) { return a.sumaSanatate; }},
    {"sumaCci", [](auto&, auto& a) { return a.sumaCci; }},
    {"sumaFambp", [](auto&, auto& a) { return a.sumaFambp; }},
    {"sumaGarantare", [](auto&, auto& a) { return a.sumaGarantare; }},
    {"sumaItm", [](auto&, auto& a) { return a.sumaItm; }},
    {"sumaHandicap", [](auto&, auto& a) { return a.sumaHandicap; }},
};

struct Case {
    std::string name;
    std::function<MonthRates()> rates;
    std::function<std::vector<PayLine>()> lines;
    bool toateSectiile;
    std::map<std::string, std::string> expected;
};

} // namespace

TEST(ContributionRules, PayLinesAcrossThePeriodsGiveTheirBasesAndAmounts)
{
    const std::vector<Case> cases = {
        {"2009: unemployment, guarantee, CCI, FAMBP, ITM, group CAS without cap",
         [] {
             MonthRates r = DefaultMonthRates(5, 2009);
             r.found = true;
             r.procentcasangajator = D("20.8");
             r.procentsomajangajator = D("0.5");
             r.procentgarantare = D("0.25");
             r.procentcci = D("0.85");
             r.procentfambp = D("0.4");
             r.procentcomisionitm = D("0.75");
             r.procentcassangajator = D("5.2");
             r.salminimBaza = D(600);
             r.salmediuBaza = D(100);   // a cap far below the base: 2009 has none
             return r;
         },
         [] {
             PayLine l = Employee(2000);
             l.set("baza_somaj", 2000).setFlag("platestesomaj", true);
             return std::vector<PayLine>{l};
         },
         true,
         {{"bazaSomajA", "2000"}, {"sumaSomajA", "10"}, {"bazaGarantare", "2000"}, {"sumaGarantare", "5"},
          {"bazaCci", "2000"}, {"sumaCci", "17"}, {"bazaFambp", "2000"}, {"sumaFambp", "8"},
          {"bazaItm", "2000"}, {"sumaItm", "15"}, {"bazaCas3", "2000"}, {"totalCas", "416"},
          {"plafonDepasit", "0"}, {"sumaSanatate", "104"}, {"bazaCam", "0"}, {"sumaCam", "0"}}},
        {"2015: the CAS cap of five average salaries",
         [] {
             MonthRates r = DefaultMonthRates(1, 2015);
             r.found = true;
             r.procentcasangajator = D("15.8");
             r.salmediuBaza = D(2415);
             return r;
         },
         [] { return std::vector<PayLine>{Employee(20000)}; },
         true, {{"bazaCas3", "20000"}, {"totalCas", "1908"}, {"plafonDepasit", "1"}}},
        {"2015: no CAS cap with only some sections",
         [] {
             MonthRates r = DefaultMonthRates(1, 2015);
             r.found = true;
             r.procentcasangajator = D("15.8");
             r.salmediuBaza = D(2415);
             return r;
         },
         [] { return std::vector<PayLine>{Employee(20000)}; },
         false, {{"totalCas", "3160"}, {"plafonDepasit", "0"}}},
        {"April 2016: the CCI cap of twelve minimum wages",
         [] {
             MonthRates r = DefaultMonthRates(4, 2016);
             r.found = true;
             r.procentcci = D("0.85");
             r.salminimBaza = D(1050);
             return r;
         },
         [] {
             PayLine l = Employee(15000);
             l.setFlag("plateste_cci", true);
             PayLine idle = PayLine::blank();   // no gross and no sick pay: not counted for the cap
             idle.setFlag("plateste_cci", true);
             return std::vector<PayLine>{l, idle};
         },
         true, {{"bazaCci", "12600"}, {"sumaCci", "107"}}},
        {"April 2016 without the CCI cap: 127.5 rounds up",
         [] {
             MonthRates r = DefaultMonthRates(4, 2016);
             r.found = true;
             r.procentcci = D("0.85");
             r.salminimBaza = D(1050);
             r.faraPlafonCci = true;
             return r;
         },
         [] {
             PayLine l = Employee(15000);
             l.setFlag("plateste_cci", true);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCci", "15000"}, {"sumaCci", "128"}}},
        {"2019: construction CAM at 0.3375 % under the ordinance",
         [] {
             MonthRates r = Rates(5, 2019, 2080);
             r.intraOUG144 = true;
             return r;
         },
         [] {
             PayLine l = Employee(3000);
             l.setText("motiv_scutire_impozit", "7");
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCam", "3000"}, {"bazaCamConstructii", "3000"}, {"sumaCam", "0"}, {"sumaCamConstructii", "10"}}},
        {"2019: construction base at a rate of 0 owes 0",
         [] { return Rates(5, 2019, 2080); },
         [] {
             PayLine l = Employee(3000);
             l.setText("motiv_scutire_impozit", "7");
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCamConstructii", "3000"}, {"sumaCamConstructii", "0"}}},
        {"2019: insured type 25 has a minimum base of 3000",
         [] { return Rates(5, 2019, 2080); },
         [] {
             PayLine l = Employee(2500);
             l.set("tip_asigurat", 25).set("baza_minima", 3000);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "3000"}, {"bazaSanatate", "3000"}, {"bazaSanatateBruta", "2500"}, {"majorate", "1"},
                {"bazaCam", "2500"}, {"sumaCam", "56"}}},
        {"2021: incentives carry only the contributions they are marked with",
         [] { return Rates(4, 2021, 2300); },
         [] {
             PayLine l = Employee(5000);
             l.set("stimulente", 1000).set("baza_cam", 6000);
             l.stimulenteCass = D(1000);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "5000"}, {"bazaSanatate", "6000"}, {"bazaCam", "6000"}, {"sumaCam", "135"}}},
        {"2021: received state-paid sums move from group 2 to group 3",
         [] { return Rates(4, 2021, 2300); },
         [] {
             // the gross of 5 000 holds the allowance of 500 the state paid; the line's CAM base
             // leaves it out
             PayLine l = Employee(5000);
             l.set("grupamunca", 2).set("suma_st", 500).set("suma_st_incasata", 500).set("baza_cam", 4500);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas2", "4500"}, {"bazaCas3", "500"}, {"bazaCam", "4500"}, {"bazaItm", "5000"}}},
        {"2023: the worked example",
         [] { return Rates(1, 2023, 3000); },
         [] {
             PayLine l = Employee(4500);
             l.set("cas", 1125).set("cass", 450).set("impozit", 278);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "4500"}, {"bazaSanatate", "4500"}, {"bazaCam", "4500"}, {"sumaCam", "101"},
                {"casSalariati", "1125"}, {"cassSalariati", "450"}, {"impozitSalariati", "278"}, {"majorate", "0"}}},
        {"2024: the minimum-wage slice stays out of the bases",
         [] { return Rates(6, 2024, 3300); },
         [] {
             PayLine l = Employee(3300);
             l.set("suma_neimpozabila", 200).set("cas", 775).set("cass", 310).set("baza_cam", 3100);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "3100"}, {"bazaSanatate", "3100"}, {"bazaCam", "3100"}, {"sumaCam", "70"},
                {"majorate", "0"}}},
        {"2025: a part-time employee's bases are raised to the minimum wage",
         [] { return Rates(3, 2025, 4050); },
         [] {
             PayLine l = Employee(2025);
             l.set("orelucrate", 84).set("orepezi", 4).set("baza_minima", 4050);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "4050"}, {"bazaSanatate", "4050"}, {"bazaCam", "2025"}, {"sumaCam", "46"},
                {"majorate", "1"}}},
        {"2026: sick pay in the bases and the tax on it",
         [] { return Rates(1, 2026, 4050); },
         [] {
             PayLine l = Employee(5000);
             l.set("orelucrate", 128).set("suma_cmu", 300).set("suma_cma", 700).set("zilecmu", 2)
                 .set("zilecmbfunass", 3).set("deducere", 210).set("impozit", 400);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "4000"}, {"plusBazaCas3", "1000"}, {"bazaCam", "5000"}, {"sumaCam", "113"},
                {"bazaSanatate", "4300"}, {"prestatiiCci", "700"}, {"zileCmFnuass", "5"},
                {"impozitMedicale", "95"}, {"majorate", "0"}}},
        // 6 000 lei of which sick pay 1 900: the employer's 300 and 100 (work accident), the
        // fund's 400, maternity 900 (untaxed), the accident fund's 200; CAS 25 % on it 475, of
        // which 225 on maternity. Taxed: the 1 000 besides maternity less its CAS 250, at 10 %.
        {"2026: maternity apart from the fund's sick pay, the tax on the taxed sick pay alone",
         [] { return Rates(1, 2026, 4050); },
         [] {
             PayLine l = Employee(6000);
             l.set("orelucrate", 88).set("suma_cmu", 300).set("suma_cmru", 100).set("suma_cma", 400)
                 .set("suma_cml", 900).set("suma_cmr", 200).set("medicale_fara_impozit", 900)
                 .set("cas_medicale", 475).set("diferenta_cas", 225).set("plusbazacas", 1600)
                 .set("zilecmu", 2).set("zilecmbfunass", 6).set("zilecmriscu", 1).set("zilecmfambp", 1)
                 .set("cas", 1500).set("impozit", 300)
                 .set("avans", 500).set("avansco", 200).set("avanscoluni", 100).set("primaneta", 175);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCas3", "4100"}, {"plusBazaCas3", "1600"}, {"prestatiiCci", "1300"}, {"casMedicale", "475"},
                {"impozitMedicale", "75"}, {"platiAnticipate", "975"}}},
        {"2026: the tax on sick pay is a part of the line's own tax, never more",
         [] { return Rates(1, 2026, 4050); },
         [] {
             PayLine l = Employee(6000);
             l.set("suma_cma", 1000).set("cas_medicale", 250).set("zilecmbfunass", 5).set("cas", 200).set("impozit", 40);
             return std::vector<PayLine>{l};
         },
         true, {{"casMedicale", "200"}, {"impozitMedicale", "40"}}},
        {"2026: an external employee's CAS base without the sick pay, the health insurance's beside it",
         [] {
             MonthRates r = Rates(1, 2026, 4050);
             r.tipsalarizare = 7;
             return r;
         },
         [] {
             PayLine l = Employee(6000);
             l.setFlag("angajatextern", true);
             l.set("baza_cas", 6000).set("suma_cmu", 300).set("suma_cmru", 100).set("suma_cma", 400)
                 .set("suma_cml", 900).set("suma_cmr", 200).set("plusbazacas", 1600);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCasExterni", "4100"}, {"plusBazaCasExterni", "1600"}}},
        {"2026: without CAM on sick pay all of it leaves the CAM base",
         [] {
             MonthRates r = Rates(1, 2026, 4050);
             r.camLaCm = false;
             return r;
         },
         [] {
             PayLine l = Employee(5000);
             l.set("orelucrate", 128).set("suma_cmu", 300).set("suma_cma", 700).set("baza_cam", 4000);
             return std::vector<PayLine>{l};
         },
         true, {{"bazaCam", "4000"}, {"sumaCam", "90"}, {"bazaCas3", "4000"}}},
        {"2026: a collaborator counts in the bases, not among the employees",
         [] { return Rates(1, 2026, 4050); },
         [] {
             PayLine l = Employee(5000);
             l.set("cas", 1250);
             l.sectionTip = 3;
             return std::vector<PayLine>{l, Employee(6000)};
         },
         true, {{"bazaCas3", "11000"}, {"bazaCam", "11000"}, {"sumaCam", "248"}, {"casColaboratori", "1250"},
                {"nrColaboratori", "1"}, {"nrSalariati", "1"}, {"bazaItm", "6000"}}},
        {"2026: a handicapped employee among 50 leaves one place for the fund",
         [] {
             MonthRates r = Rates(1, 2026, 4050);
             r.nrMediu = D(50);
             return r;
         },
         [] {
             PayLine l = Employee(5000);
             l.setFlag("handicapat", true);
             return std::vector<PayLine>{l};
         },
         true, {{"sumaHandicap", "4050"}}},
        {"2026: an average staff of 62.5 without handicapped employees",
         [] {
             MonthRates r = Rates(1, 2026, 4050);
             r.nrMediu = D("62.5");
             return r;
         },
         [] { return std::vector<PayLine>{Employee(5000)}; },
         true, {{"sumaHandicap", "10125"}}},
        {"2016: below September 2017 the fund is on half the minimum wage",
         [] {
             MonthRates r = DefaultMonthRates(4, 2016);
             r.found = true;
             r.salminimBaza = D(1050);
             r.nrMediu = D(75);
             return r;
         },
         [] { return std::vector<PayLine>{Employee(5000)}; },
         true, {{"sumaHandicap", "1575"}}},
        {"2026: an average staff of 49.99 owes no fund",
         [] {
             MonthRates r = Rates(1, 2026, 4050);
             r.nrMediu = D("49.99");
             return r;
         },
         [] { return std::vector<PayLine>{Employee(5000)}; },
         true, {{"sumaHandicap", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthRates rates = c.rates();
        ContributionBases bases;
        bases.toateSectiile = c.toateSectiile;
        for (const auto& l : c.lines()) AddPayLine(bases, l, rates);
        const ContributionAmounts amounts = ComputeAmounts(bases, rates);
        for (const auto& [name, value] : c.expected) {
            ASSERT_TRUE(kFigures.count(name)) << name;
            EXPECT_EQ(kFigures.at(name)(bases, amounts).toString(), D(value).toString()) << name;
        }
    }
}

TEST(ContributionRules, AmountsRoundOnceHalvesAwayFromZero)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"4500", "2.25", "101"}, {"3100", "2.25", "70"}, {"200", "2.25", "5"}, {"-200", "2.25", "-5"},
        {"3000", "0.3375", "10"}, {"1", "0.5", "0"}, {"0", "2.25", "0"}, {"123456789", "0", "0"},
        {"0.5", "100", "1"}, {"2222.22", "2.25", "50"}};
    for (const auto& [base, rate, amount] : cases)
        EXPECT_EQ(AmountAt(D(base), D(rate)).toString(), D(amount).toString()) << base << " x " << rate;

    // The minimum of one leu: a base of 1 at 0.5 % owes 1, a base of 0 nothing, a rate of 0 nothing.
    MonthRates r = DefaultMonthRates(1, 2026);
    r.procentcam = D("0.5");
    for (const auto& [cam, rate, expected] : std::vector<std::tuple<int, std::string, int>>{
             {1, "0.5", 1}, {0, "0.5", 0}, {1, "0", 0}}) {
        ContributionBases b;
        b.bazaCam = D(cam);
        r.procentcam = D(rate);
        EXPECT_EQ(ComputeAmounts(b, r).sumaCam, D(expected)) << cam << " at " << rate;
    }
}

// The death grant (ajutor de deces) by its period, each figure by hand:
// - March 2017, Legea 263/2010 art. 129 alin. (1) lit. a) as it read until December 2017: the
//   employer pays the grant of its insured employee and takes it off the social-insurance
//   contributions it owes. An employee of 10 000 lei in normal conditions at the employer's CAS
//   of 15.8 %: 10 000 x 15.8 % = 1 580; less the grant of 1 000 paid with the pay, 580 owed. The
//   note books the CAS before the grant (line 11: 1 580) and the grant on its own line (line 20:
//   1 000, 4315 = 423), 1 580 - 1 000 = 580 left on 4315.
// - March 2025: from 1 January 2018 the territorial pension house pays the grant of an insured
//   person (OUG 103/2017), and from 1 September 2024 the pension houses alone (Legea 360/2023);
//   the employer's CAS of normal conditions is 0 % (OUG 79/2017). A grant of 8 620 lei (the
//   amount of Legea 10/2025) entered on the pay line lowers nothing: the employer's CAS stays
//   0, never -8 620, and neither line 11 nor line 20 books it; paid with the pay all the same, it
//   is the employer's own expense, line 21 (6458 = 423): 8 620.
TEST(ContributionRules, TheDeathGrantLowersTheEmployersCasUntil2017Only)
{
    struct GrantCase {
        const char* what;
        int luna, anul;
        const char* rateCas;
        long long gross, grant;
        long long totalCas, recovered, line11, line20, line21;
    };
    const GrantCase cases[] = {
        {"2017: the employer pays it and recovers it", 3, 2017, "15.8", 10000, 1000, 580, 1000, 1580, 1000, 0},
        {"2025: the pension house pays it", 3, 2025, "0", 10000, 8620, 0, 0, 0, 0, 8620},
        {"2018: the first year of the pension house", 1, 2018, "0", 10000, 2000, 0, 0, 0, 0, 2000},
    };
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(c.what);
        MonthRates r = c.anul >= 2018 ? Rates(c.luna, c.anul, 4050) : DefaultMonthRates(c.luna, c.anul);
        r.found = true;
        r.procentcasangajator = D(c.rateCas);
        r.salmediuBaza = D(5000);
        ContributionResult res;
        res.computed = true;
        res.rates = r;
        res.bases.toateSectiile = true;
        PayLine l = Employee(c.gross);
        l.set("ajutordeces", c.grant);
        AddPayLine(res.bases, l, r);
        res.amounts = ComputeAmounts(res.bases, r);
        EXPECT_EQ(res.bases.ajutorDecesTotal, D(c.grant));
        EXPECT_EQ(res.amounts.totalCas, D(c.totalCas));
        EXPECT_EQ(res.amounts.ajutorDecesRecuperat, D(c.recovered));
        EXPECT_GE(res.amounts.totalCas, Decimal{});
        EXPECT_EQ(StandardNoteAmount(11, res), D(c.line11));
        EXPECT_EQ(StandardNoteAmount(kDeathGrantIdentificator, res), D(c.line20));
        EXPECT_EQ(StandardNoteAmount(kOwnDeathGrantIdentificator, res), D(c.line21));
    }
}

// The minimum base is the pay line's own (the engine's test shows it for 21 paid days and no
// hours a day); a base below it is raised and listed.
TEST(ContributionRules, BaseBelowThePayLinesMinimumIsRaisedAndListed)
{
    const MonthRates rates = Rates(2, 2026, 4050);
    PayLine l = Employee(1000);
    l.set("orepezi", 0).set("orenormale", 0).set("zlp", 21).set("baza_minima", 4050).setFlag("profesorconsultant", true);
    ContributionBases b;
    AddPayLine(b, l, rates);
    EXPECT_EQ(b.bazaCas[2], D(4050));
    ASSERT_EQ(b.raisedBases.size(), 1u);
    EXPECT_EQ(b.raisedBases[0].sumaStat, D(1000));
    EXPECT_THROW(PayLine().num("salbrut"), std::runtime_error);
}

// The other sums are added to the line before its bases: the gross to every base the line holds
// beside salbrut (not CAM for the insured types without it), the contributions to the line's,
// the tax given (every kind but court decisions) to the line's tax, and only that tax is taken
// as the sums' when the line's own tax is looked at.
TEST(ContributionRules, TheOtherSumsJoinTheLineBeforeItsBases)
{
    const MonthRates rates = Rates(1, 2021, 2300);
    const OtherSums sums{D(1100), D(0), D(275), D(110), D(72)};
    struct Row { int tipAsigurat; std::string bazaCam; };
    for (const Row& row : {Row{0, "5100"}, Row{3, "4000"}, Row{4, "4000"}, Row{20, "4000"}}) {
        SCOPED_TRACE(row.tipAsigurat);
        PayLine l = Employee(4000);
        l.set("tip_asigurat", row.tipAsigurat).set("baza_somaj", 4000).set("baza_cas", 4000);
        l.set("somaj", 0).set("cas", 1000).set("cass", 400).set("impozit", 201);
        if (row.tipAsigurat != 0) l.set("baza_cam", 4000);
        IncludeOtherSums(l, sums);
        EXPECT_EQ(l.num("salbrut"), D(5100));
        EXPECT_EQ(l.num("baza_somaj"), D(5100));
        EXPECT_EQ(l.num("baza_cas"), D(5100));
        EXPECT_EQ(l.num("baza_cam"), D(row.bazaCam));
        EXPECT_EQ(l.num("cas"), D(1275));
        EXPECT_EQ(l.num("cass"), D(510));
        EXPECT_EQ(l.num("impozit"), D(273));
        EXPECT_EQ(l.impozitAlteSumeInclus, D(72));
        l.impozitAlteSume = D(65);   // a court decision's tax, added beside the line's own
        ContributionBases b;
        AddPayLine(b, l, rates);
        EXPECT_EQ(b.totalBrut, D(5100));
        EXPECT_EQ(b.bazaCas[2], D(5100));
        EXPECT_EQ(b.bazaSanatate, D(5100));
        EXPECT_EQ(b.bazaItm, D(5100));
        EXPECT_EQ(b.bazaCam, D(row.bazaCam));
        EXPECT_EQ(b.casSalariati, D(1275));
        EXPECT_EQ(b.cassSalariati, D(510));
        EXPECT_EQ(b.impozitSalariati, D(273 + 65));
    }
    // The tax on sick pay is worked out only where the line's own tax is not 0: the sums' tax
    // alone does not make it so.
    for (const auto& [own, medical] : std::vector<std::pair<int, int>>{{0, 0}, {100, 70}, {50, 50}}) {
        PayLine l = Employee(1000);
        l.set("suma_cma", 700).set("zilecmbfunass", 10).set("impozit", own);
        IncludeOtherSums(l, OtherSums{D(500), D(0), D(125), D(50), D(33)});
        ContributionBases b;
        AddPayLine(b, l, rates);
        EXPECT_EQ(b.impozitMedicale, D(medical)) << own;
        EXPECT_EQ(b.impozitSalariati, D(own + 33)) << own;
    }
    // No sums: the line as it was.
    PayLine l = Employee(4000);
    const PayLine before = l;
    IncludeOtherSums(l, OtherSums{});
    for (const auto& c : NumericColumns()) EXPECT_EQ(l.num(c), before.num(c)) << c;
}

// ---- the run over the shared pay company

namespace {

rr::test::OpenCompany& company()
{
    static rr::test::OpenCompany c("contributions");
    return c;
}

Decimal Sql(const std::string& text)
{
    const std::string v = company().scalar(text, {company().dm().lunaCurenta, company().dm().anulCurent});
    return v.empty() ? Decimal{} : *Decimal::parse(v);
}

// A section's CAM owed: the pay summary's row rounds CAM once on the row's base, and the
// contributions add the section's other sums, which the summary leaves out, to that base.
void ExpectSectionCam(const ContributionResult& one, long long id)
{
    const std::string section = std::to_string(id);
    const Decimal sectionSums =
        Sql("select coalesce(sum(suma), 0) from :schema.stat_alte_sume($1, $2, -1, " + section + ", 0)");
    const Decimal summaryCam = Sql("select cam from :schema.calcul_centralizator($1, $2, false, 0) where idsectie = " + section);
    if (sectionSums == Decimal{}) {
        EXPECT_EQ(one.amounts.sumaCam, summaryCam) << "section " << id;
    }
    EXPECT_EQ(one.amounts.sumaCam,
              Sql("select round((c.baza_cam + " + sectionSums.toString() + ") * p.procentcam / 100) from "
                  ":schema.calcul_centralizator($1, $2, false, 0) c, :schema.parametri p where c.idsectie = " + section +
                  " and p.luna = $1 and p.anul = $2"))
        << "section " << id;
}

} // namespace

class ContributionRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        company().reset();
        pay = company().addPayCompany({.sections = 3, .perSection = 6});
        // Sick pay on the first person's pay line (no certificate): the employer's and the fund's.
        company().exec("update :schema.salarizare set suma_cmu = 300, suma_cma = 700 where idpers = " +
                       std::to_string(pay.people[0]) + " and luna = " + std::to_string(company().dm().lunaCurenta) +
                       " and anul = " + std::to_string(company().dm().anulCurent));
    }
    static rr::test::PayCompany pay;
};
rr::test::PayCompany ContributionRun::pay;

TEST_F(ContributionRun, TotalsAreThePayStatementsFigures)
{
    auto& dm = company().dm();
    ASSERT_GE(dm.anulCurent, 2018);
    const ContributionResult r = ComputeTransfers(dm, pay.sections);
    ASSERT_TRUE(r.computed) << r.message;
    const auto& b = r.bases;
    EXPECT_TRUE(b.toateSectiile);
    const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0)";
    const std::string centr = " from :schema.calcul_centralizator($1, $2, false, 0)";
    // the month's other sums (the company's court decisions), paid apart from the pay lines
    const std::string sums = " from :schema.stat_alte_sume($1, $2, -1, -1, 0)";
    ASSERT_GT(Sql("select count(*)" + sums), Decimal{});
    EXPECT_EQ(D(b.nrSalariati), Sql("select count(*)" + stat));
    EXPECT_EQ(b.casSalariati, Sql("select sum(cas)" + centr) + Sql("select coalesce(sum(pensie_a), 0)" + sums));
    EXPECT_EQ(b.cassSalariati, Sql("select sum(cass)" + centr) + Sql("select coalesce(sum(sanatate_a), 0)" + sums));
    // the pay lines' tax and that of the other sums of the month
    EXPECT_EQ(b.impozitSalariati, Sql("select sum(impozit)" + centr) + Sql("select coalesce(sum(impozit), 0)" + sums));
    EXPECT_EQ(b.totalBrut, Sql("select sum(salbrut)" + centr) + Sql("select coalesce(sum(suma), 0)" + sums));
    EXPECT_EQ(b.avansTotal, Sql("select sum(avans) + sum(avansco)" + centr));
    EXPECT_EQ(b.sumaCmuTotal, Sql("select sum(suma_cmu)" + centr));
    EXPECT_EQ(b.prestatiiCci, Sql("select sum(suma_cma) + sum(suma_cml)" + centr));
    EXPECT_EQ(b.zileCmFnuass, Sql("select sum(zilecmu) + sum(zilecmbfunass)" + centr));
    // the sick leave of the first person's pay line reaches the bases, beside the certificates'
    const std::string others = " where idpers <> " + std::to_string(pay.people[0]);
    EXPECT_EQ(b.sumaCmuTotal, D(300) + Sql("select coalesce(sum(suma_cmu), 0)" + stat + others));
    EXPECT_EQ(b.prestatiiCci, D(700) + Sql("select coalesce(sum(suma_cma + suma_cml), 0)" + stat + others));
    EXPECT_EQ(b.casAngajatorStat, Sql("select sum(cas_angajator)" + centr));
    // The CAM base is the pay lines' own with the other sums' gross; CAM once on the total.
    const Decimal sumsGross = Sql("select coalesce(sum(suma), 0)" + sums);
    EXPECT_EQ(b.bazaCam, Sql("select sum(baza_cam)" + stat) + sumsGross);
    EXPECT_EQ(b.bazaCam, Sql("select sum(baza_cam)" + centr) + sumsGross);
    EXPECT_EQ(r.amounts.sumaCam, Sql("select round((sum(baza_cam) + " + sumsGross.toString() +
                                     ") * (select procentcam from :schema.parametri where luna = $1 and anul = $2) / 100)" + stat));
    // Persons by section: the statement's own count per section.
    int people = 0;
    for (const auto id : pay.sections) {
        const ContributionResult one = ComputeTransfers(dm, {id});
        EXPECT_FALSE(one.bases.toateSectiile);
        EXPECT_EQ(one.bases.filtruSectii, " (pers.idsectie=" + std::to_string(id) + ")");
        people += one.bases.nrSalariati;
        // The summary rounds CAM once on its row's base: a section's row is that section's
        // CAM owed, to the leu, with the CAM on the section's other sums, which the summary
        // leaves out.
        ExpectSectionCam(one, id);
    }
    EXPECT_EQ(people, b.nrSalariati);
}

// A person with an occasional bonus and a profit share, another with a court decision: the
// bases gain their gross, the employees' contributions their contributions, the tax their tax,
// the court decision's once; every figure is the pay lines' (calcul_stat) and the other sums'
// (stat_alte_sume) as the server gives them.
TEST_F(ContributionRun, TheOtherSumsOfTheMonthAreInTheBasesContributionsAndTax)
{
    auto& dm = company().dm();
    ASSERT_GE(dm.anulCurent, 2018);
    const std::string L = std::to_string(dm.lunaCurenta), Y = std::to_string(dm.anulCurent);
    // two persons of the pay lines without other sums this month
    std::vector<long long> free;
    for (const long long p : pay.people)
        if (company().count("alte_sume", "idpers = $1 and luna = $2 and anul = $3", {p, dm.lunaCurenta, dm.anulCurent}) == 0)
            free.push_back(p);
    ASSERT_GE(free.size(), 2u);
    const std::string bonus = std::to_string(free[0]), court = std::to_string(free[1]);
    const ContributionResult before = ComputeTransfers(dm, pay.sections);
    ASSERT_TRUE(before.computed) << before.message;
    company().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + bonus + ", " + L + ", " + Y +
                   ", 20, 800), (" + bonus + ", " + L + ", " + Y + ", 30, 300), (" + court + ", " + L + ", " + Y + ", 10, 1000)");
    const ContributionResult r = ComputeTransfers(dm, pay.sections);
    ASSERT_TRUE(r.computed) << r.message;
    const auto& b = r.bases;
    const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0)";
    const std::string sums = " from :schema.stat_alte_sume($1, $2, -1, -1, 0)";
    const std::string ours = sums + " where idpers in (" + bonus + ", " + court + ")";
    // the sums do what the test means: a tax on each, contributions on each
    EXPECT_GT(Sql("select min(impozit)" + ours), Decimal{});
    EXPECT_GT(Sql("select min(pensie_a + sanatate_a)" + ours), Decimal{});
    EXPECT_EQ(Sql("select count(*)" + ours), D(3));
    // totals: the pay lines' and every other sum's of the month
    EXPECT_EQ(b.totalBrut, Sql("select sum(salbrut)" + stat) + Sql("select sum(suma)" + sums));
    EXPECT_EQ(b.casSalariati, Sql("select sum(cas)" + stat) + Sql("select sum(pensie_a)" + sums));
    EXPECT_EQ(b.cassSalariati, Sql("select sum(cass)" + stat) + Sql("select sum(sanatate_a)" + sums));
    EXPECT_EQ(b.somajSalariati, Sql("select sum(somaj)" + stat) + Sql("select sum(somaj_a)" + sums));
    // the tax of every sum once, the court decisions' among them
    EXPECT_EQ(b.impozitSalariati, Sql("select sum(impozit)" + stat) + Sql("select sum(impozit)" + sums));
    EXPECT_EQ(b.impozitSalariati - before.bases.impozitSalariati, Sql("select sum(impozit)" + ours));
    // CAM on the pay lines' CAM base and the sums' gross, once on the total
    const Decimal camBase = Sql("select sum(baza_cam)" + stat) + Sql("select sum(suma)" + sums);
    EXPECT_EQ(b.bazaCam, camBase);
    EXPECT_EQ(r.amounts.sumaCam, AmountAt(camBase, r.rates.procentcam));
    EXPECT_EQ(r.amounts.sumaCam - before.amounts.sumaCam,
              AmountAt(before.bases.bazaCam + D(2100), r.rates.procentcam) - AmountAt(before.bases.bazaCam, r.rates.procentcam));
    // the bases the gross makes: each grows by the two persons' 2,100
    Decimal casBefore, casAfter;
    for (int g = 0; g < 3; ++g) {
        casBefore += before.bases.bazaCas[g];
        casAfter += b.bazaCas[g];
    }
    for (const auto& raised : before.bases.raisedBases) {
        EXPECT_NE(std::to_string(raised.idpers), bonus);
        EXPECT_NE(std::to_string(raised.idpers), court);
    }
    EXPECT_EQ(casAfter - casBefore, D(2100));
    EXPECT_EQ(b.bazaSanatate - before.bases.bazaSanatate, D(2100));
    EXPECT_EQ(b.bazaSanatateBruta - before.bases.bazaSanatateBruta, D(2100));
    EXPECT_EQ(b.bazaItm - before.bases.bazaItm, D(2100));
    EXPECT_EQ((b.bazaSomajA + b.bazaSomajB) - (before.bases.bazaSomajA + before.bases.bazaSomajB),
              Sql("select coalesce(sum(a.suma), 0) from (select *" + ours + ") a join :schema.calcul_stat(0, $1, $2, 0, 0) s "
                  "on s.idpers = a.idpers where s.platestesomaj"));
    EXPECT_EQ(b.bazaFambp - before.bases.bazaFambp,
              Sql("select coalesce(sum(a.suma), 0) from (select *" + ours + ") a join :schema.calcul_stat(0, $1, $2, 0, 0) s "
                  "on s.idpers = a.idpers where s.plateste_fambp"));
    // the employer's amounts on those bases
    EXPECT_EQ(r.amounts.sumaSanatate, AmountAt(b.bazaSanatate, r.rates.procentcassangajator));
    EXPECT_EQ(r.amounts.sumaItm - before.amounts.sumaItm,
              AmountAt(b.bazaItm, r.rates.procentcomisionitm) - AmountAt(before.bases.bazaItm, r.rates.procentcomisionitm));
    // nobody else moves: the same persons, the same counts
    EXPECT_EQ(b.nrSalariati, before.bases.nrSalariati);
    EXPECT_EQ(b.raisedBases.size(), before.bases.raisedBases.size());
    // one section: its own persons' sums only
    for (const auto id : pay.sections) {
        const ContributionResult one = ComputeTransfers(dm, {id});
        EXPECT_EQ(one.bases.totalBrut,
                  Sql("select coalesce(sum(salbrut), 0) from :schema.calcul_stat(" + std::to_string(id) + ", $1, $2, 0, 0)") +
                      Sql("select coalesce(sum(suma), 0) from :schema.stat_alte_sume($1, $2, -1, " + std::to_string(id) + ", 0)"))
            << "section " << id;
    }
    company().exec("delete from :schema.alte_sume where idpers in (" + bonus + ", " + court + ") and luna = " + L +
                   " and anul = " + Y);
    const ContributionResult after = ComputeTransfers(dm, pay.sections);
    EXPECT_EQ(after.bases.totalBrut, before.bases.totalBrut);
    EXPECT_EQ(after.bases.impozitSalariati, before.bases.impozitSalariati);
    EXPECT_EQ(after.amounts.sumaCam, before.amounts.sumaCam);
}

TEST_F(ContributionRun, IncentivesAndReceivedStateSumsAreReadForTheirPersons)
{
    auto& dm = company().dm();
    ASSERT_GE(dm.anulCurent, 2020);
    const std::string month = " and luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    const std::string withIncentive = std::to_string(pay.people[1]), withStateSums = std::to_string(pay.people[2]);
    company().exec("update :schema.salarizare set stimulente = 1000 where idpers = " + withIncentive + month);
    company().exec("update :schema.salarizare set suma_st = 500, incasat_st = false where idpers = " + withStateSums + month);
    // Two incentive rows of the person, 600 and 400; only those carrying CAM enter its base.
    company().exec("insert into :schema.stimulente (idpers, luna, anul, suma_bruta, plata_cam, plata_cas, plata_cass) "
                   "select " + withIncentive + ", " + std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent) +
                   ", v, false, false, false from (values (600), (400)) as t(v)");
    const Decimal plain = ComputeTransfers(dm, pay.sections).bases.bazaCam;
    company().exec("update :schema.stimulente set plata_cam = true where idpers = " + withIncentive + " and suma_bruta = 600");
    EXPECT_EQ(ComputeTransfers(dm, pay.sections).bases.bazaCam - plain, D(600));
    company().exec("update :schema.stimulente set plata_cam = true where idpers = " + withIncentive);
    EXPECT_EQ(ComputeTransfers(dm, pay.sections).bases.bazaCam - plain, D(1000));
    // The technical-unemployment allowance is in the gross and its CAM base; once the state
    // has paid it, it leaves the CAM base.
    company().exec("update :schema.salarizare set incasat_st = true where idpers = " + withStateSums + month);
    EXPECT_EQ(ComputeTransfers(dm, pay.sections).bases.bazaCam - plain, D(1000 - 500));

    company().exec("delete from :schema.stimulente where idpers = " + withIncentive);
    company().exec("update :schema.salarizare set stimulente = 0 where idpers = " + withIncentive + month);
    company().exec("update :schema.salarizare set suma_st = 0, incasat_st = false where idpers = " + withStateSums + month);
}

// Company aid, taxable gift tickets, a profit share and an incentive carrying CAM: the pay
// summary's CAM of each section is the CAM owed of that section, both on the pay lines' base.
TEST_F(ContributionRun, CamOfThePaySummaryIsTheCamOwedWithEveryKindOfAmount)
{
    auto& dm = company().dm();
    const std::string month = " and luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    const auto& p = pay.people;
    company().exec("update :schema.salarizare set ajutorunitate = 300 where idpers = " + std::to_string(p[0]) + month);
    company().exec("update :schema.salarizare set tichete_cadou_impo = 200 where idpers = " + std::to_string(p[1]) + month);
    company().exec("update :schema.salarizare set participarelaprofit = 400 where idpers = " + std::to_string(p[7]) + month);
    company().exec("update :schema.salarizare set stimulente = 500 where idpers = " + std::to_string(p[13]) + month);
    company().exec("insert into :schema.stimulente (idpers, luna, anul, suma_bruta, plata_cam, plata_cas, plata_cass) values (" +
                   std::to_string(p[13]) + ", " + std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent) +
                   ", 500, true, false, false)");
    const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0)";
    const ContributionResult all = ComputeTransfers(dm, pay.sections);
    ASSERT_TRUE(all.computed) << all.message;
    const Decimal sumsGross = Sql("select coalesce(sum(suma), 0) from :schema.stat_alte_sume($1, $2, -1, -1, 0)");
    EXPECT_EQ(all.bases.bazaCam, Sql("select sum(baza_cam)" + stat) + sumsGross);
    // the aid, the tickets and the incentive raise the CAM base; the profit share does not
    EXPECT_EQ(all.bases.bazaCam, Sql("select sum(salbrut - suma_neimpozabila - participarelaprofit + tichete_cadou_impo)" + stat) +
                                     D(500) + sumsGross);
    for (const auto id : pay.sections) {
        const ContributionResult one = ComputeTransfers(dm, {id});
        ExpectSectionCam(one, id);
        EXPECT_GT(one.amounts.sumaCam, Decimal{});
    }
    company().exec("delete from :schema.stimulente where idpers = " + std::to_string(p[13]));
    company().exec("update :schema.salarizare set ajutorunitate = 0, tichete_cadou_impo = 0, participarelaprofit = 0, "
                   "stimulente = 0 where true" + month);
}

TEST_F(ContributionRun, DeductionTotalsComeBackAsRows)
{
    // Each kind's withheld total, over the whole company, adds up to the statement's deductions.
    const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0)";
    const Decimal kinds = Sql("select sum(sumastat) from :schema.calcul_total_retineri($1, $2, -2, 0)");
    EXPECT_GT(kinds, Decimal{});
    EXPECT_EQ(kinds, Sql("select sum(retineri)" + stat));
    EXPECT_EQ(Sql("select count(*) from :schema.calcul_total_retineri($1, $2, -2, 0) t where t.sumastat is distinct from "
                  "(select sum(b.sumastat) from :schema.calcul_borderou_retinere($1, $2, t.idspor, false, false) b)"),
              Decimal{});
    // The list's totals: the same figures per kind, nothing written into retineri.
    EXPECT_EQ(Sql("select count(*) from :schema.calcul_total_retinere_viramente($1, $2, 0) v "
                  "join :schema.calcul_total_retineri($1, $2, -2, 0) t on t.idspor = v.idretinere "
                  "where t.sumastat <> v.total"), Decimal{});
    EXPECT_EQ(Sql("select sum(total) from :schema.calcul_total_retinere_viramente($1, $2, 0)"), kinds);
    EXPECT_EQ(Sql("select sum(total) from :schema.calcul_total_retinere_viramente($1, $2, 999999)"), Decimal{});
    EXPECT_EQ(Sql("select count(*) from :schema.retineri where total is not null and total <> 0 and $1 > 0 and $2 > 0"),
              Decimal{});
    // A kind of section nobody works in has no deductions.
    EXPECT_EQ(Sql("select count(*) from :schema.calcul_total_retineri($1, $2, 77, 0)"), Decimal{});
    // No convention payments yet: the statement is empty and the run counts none.
    EXPECT_EQ(Sql("select count(*) from :schema.calcul_stat_dda($1, $2)"), Decimal{});
    const ContributionResult r = ComputeTransfers(company().dm(), pay.sections);
    EXPECT_EQ(r.conventions.numar, 0);
    EXPECT_EQ(r.conventions.impozit, Decimal{});
}

TEST_F(ContributionRun, HandicapFundOnTheAverageStaff)
{
    auto& co = company();
    auto& dm = co.dm();
    co.exec("update :schema.parametri set nr_mediu = 50, farahandicapati = false where luna = " +
            std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent));
    co.exec("update :schema.personal set handicapat = (id = " + std::to_string(pay.people[0]) + ")");
    const ContributionResult r = ComputeTransfers(dm, pay.sections);
    ASSERT_TRUE(r.computed);
    EXPECT_EQ(r.bases.nrHandicapati, 1);
    EXPECT_EQ(r.amounts.necesarHandicapati, D(2));
    EXPECT_EQ(r.amounts.sumaHandicap, r.rates.salminimHandicap);
    EXPECT_EQ(r.amounts.sumaHandicap, Sql("select salminim from :schema.parametri where luna = $1 and anul = $2"));
    co.exec("update :schema.parametri set nr_mediu = 0 where luna = " + std::to_string(dm.lunaCurenta) +
            " and anul = " + std::to_string(dm.anulCurent));
    co.exec("update :schema.personal set handicapat = false");
}

TEST_F(ContributionRun, MonthWithoutParametersTakesTheDefaultsAndZeroDaysComputeNothing)
{
    auto& co = company();
    auto& dm = co.dm();
    for (const auto& [anul, handicap] : std::vector<std::pair<int, int>>{{2031, 2080}, {2021, 2300}, {2022, 2550}}) {
        const MonthRates r = ReadMonthRates(dm, 12, anul);
        EXPECT_FALSE(r.found) << anul;
        EXPECT_EQ(r.zileLucratoare, D(21));
        EXPECT_EQ(r.salminimBaza, D(390));
        EXPECT_EQ(r.salmediuBaza, D(1270));
        EXPECT_EQ(r.salminimHandicap, D(handicap)) << anul;
        EXPECT_EQ(r.procentcam, Decimal{});
        EXPECT_FALSE(NeedsHandicapQuestion(r));
    }
    const std::string month = " where luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    const std::string days = co.scalar("select zilelucratoare from :schema.parametri" + month);
    co.exec("update :schema.parametri set zilelucratoare = 0" + month);
    const ContributionResult none = ComputeTransfers(dm, pay.sections);
    co.exec("update :schema.parametri set zilelucratoare = " + days + month);
    EXPECT_FALSE(none.computed);
    EXPECT_EQ(none.bases.nrSalariati, 0);
    EXPECT_TRUE(none.message.empty());

    // The handicap question and the answer "at 3000" when the ordinance applies to 50 or more.
    co.exec("update :schema.parametri set intraoug144 = true, nr_mediu = 50" + month);
    const MonthRates asked = ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent, true);
    const MonthRates notAsked = ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent, false);
    co.exec("update :schema.parametri set intraoug144 = false, nr_mediu = 0" + month);
    EXPECT_TRUE(NeedsHandicapQuestion(asked));
    EXPECT_EQ(asked.salminimHandicap, D(3000));
    EXPECT_EQ(notAsked.salminimHandicap, notAsked.salminimBaza);

    ContributionBases b;
    b.nrSalariati = 51;
    MonthRates r = DefaultMonthRates(1, 2026);
    r.nrMediu = D("49.5");
    EXPECT_EQ(StaffWarning(b, r).value_or(""), "Atentie aveti peste 50 salariati, iar numarul mediu de salariati este 49.5 !");
    b.nrSalariati = 50;
    EXPECT_FALSE(StaffWarning(b, r).has_value());
}

TEST_F(ContributionRun, CostCentreKeepsOnlyItsPersons)
{
    auto& co = company();
    const std::string two = std::to_string(pay.people[1]) + ", " + std::to_string(pay.people[8]);
    co.exec("update :schema.personal set id_centru_cost = 5 where id in (" + two + ")");
    const ContributionResult r = ComputeTransfers(co.dm(), pay.sections, 5);
    co.exec("update :schema.personal set id_centru_cost = null where id in (" + two + ")");
    ASSERT_TRUE(r.computed);
    EXPECT_EQ(r.bases.nrSalariati, 2);
    const std::string theirSums = " from :schema.stat_alte_sume($1, $2, -1, -1, 0) where idpers in (" + two + ")";
    EXPECT_EQ(r.bases.casSalariati, Sql("select sum(cas) from :schema.calcul_stat(0, $1, $2, 0, 0) where idpers in (" + two + ")") +
                                        Sql("select coalesce(sum(pensie_a), 0)" + theirSums));
    EXPECT_EQ(r.bases.totalBrut, Sql("select sum(salbrut) from :schema.calcul_stat(0, $1, $2, 0, 0) where idpers in (" + two + ")") +
                                     Sql("select coalesce(sum(suma), 0)" + theirSums));
}

TEST_F(ContributionRun, AnEmptySelectionIsToldNotComputed)
{
    for (const auto& chosen : std::vector<std::vector<long long>>{{}, {999999}}) {
        const ContributionResult r = ComputeTransfers(company().dm(), chosen);
        EXPECT_FALSE(r.computed);
        EXPECT_EQ(r.message, "Selectati cel putin o sectie !");
    }
}

TEST_F(ContributionRun, TwoClerksComputingDifferentSectionsEachGetTheirOwnFigures)
{
    auto& first = company().dm();
    rr::data::Tdm second(company().folder());
    second.db.open(first.db.params);
    second.prefixSchema = first.prefixSchema;
    second.setWorkingMonth(first.lunaCurenta, first.anulCurent);

    const ContributionResult aloneA = ComputeTransfers(first, {pay.sections[0]});
    const ContributionResult aloneB = ComputeTransfers(first, {pay.sections[1], pay.sections[2]});
    ASSERT_NE(aloneA.bases.casSalariati, aloneB.bases.casSalariati);
    for (int round = 0; round < 3; ++round) {
        ContributionResult a, b;
        std::thread t([&] { b = ComputeTransfers(second, {pay.sections[1], pay.sections[2]}); });
        a = ComputeTransfers(first, {pay.sections[0]});
        t.join();
        EXPECT_EQ(a.bases.casSalariati, aloneA.bases.casSalariati);
        EXPECT_EQ(a.bases.bazaCam, aloneA.bases.bazaCam);
        EXPECT_EQ(a.amounts.sumaCam, aloneA.amounts.sumaCam);
        EXPECT_EQ(a.bases.nrSalariati, aloneA.bases.nrSalariati);
        EXPECT_EQ(b.bases.casSalariati, aloneB.bases.casSalariati);
        EXPECT_EQ(b.bases.bazaCam, aloneB.bases.bazaCam);
        EXPECT_EQ(b.amounts.sumaCam, aloneB.amounts.sumaCam);
        EXPECT_EQ(b.bases.filtruSectii, aloneB.bases.filtruSectii);
    }
    // Nothing of a run is left in the shared tables.
    EXPECT_EQ(company().count("exceptii_og4"), 0);
    EXPECT_EQ(company().count("sectii", "selectat"), 0);
}
