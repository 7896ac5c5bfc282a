// Without a server: the employer's part of the declaration. The period's obligation lists, the
// employer's contributions (the roundings raised to 1, the pension cap, the work-group rows of
// 2018, the leave split, the construction work insurance), the obligation rows the run fills
// and the rows it finds missing, and the employer's sections A to G as they are written.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/EmployerSections.h"
#include "declarations/d112/InsuredBSections.h"
#include "declarations/d112/InsuredPerson.h"
#include "declarations/d112/Obligations.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>
#include <string>
#include <vector>

using namespace rr::declarations::d112;

namespace {

rr::Decimal dec(const char* t) { return *rr::Decimal::parse(t); }

std::string attr(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

std::vector<pugi::xml_node> children(pugi::xml_node n, const char* name)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : n.children(name)) out.push_back(c);
    return out;
}

// Every attribute of an element, "name=value" joined by blanks, in the order written.
std::string attrs(pugi::xml_node n)
{
    std::string out;
    for (pugi::xml_attribute a : n.attributes()) out += (out.empty() ? "" : " ") + std::string(a.name()) + "=" + a.value();
    return out;
}

struct Declaration {
    DeclarationDocument doc;
    Declaration()
    {
        doc.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>\n");
        doc.append(doc.root(), "angajator");
    }
    pugi::xml_node employer() const { return doc.employer(); }
};

// The rows of the period's list, as the initialisation leaves them.
std::vector<ObligationRow> initialised(const Period& p)
{
    std::vector<ObligationRow> rows = ObligationList(p);
    long long id = 0;
    for (ObligationRow& r : rows) r.id = ++id;
    std::sort(rows.begin(), rows.end(), [](const ObligationRow& a, const ObligationRow& b) { return a.rand < b.rand; });
    return rows;
}

const ObligationRow& row(const std::vector<ObligationRow>& rows, const char* rand)
{
    for (const ObligationRow& r : rows)
        if (r.rand == rand) return r;
    throw std::runtime_error(std::string("no row ") + rand);
}

} // namespace

TEST(D112Obligations, EachPeriodHasItsList)
{
    struct Case {
        Period p;
        std::size_t count;
        const char* first;   // rand and code of the first row
        const char* firstCode;
        const char* row01Code;
        bool row15ValNul;
    };
    const Case cases[] = {
        {{6, 2012}, 29, "01", "20470101XX-602", "20470101XX-602", false},
        {{7, 2012}, 41, "01", "20470101XX-602", "20470101XX-602", true},
        {{12, 2017}, 41, "01", "20470101XX-602", "20470101XX-602", true},
        {{6, 2018}, 15, "04", "20470300XX-480", "20470101XX-602", false},
        {{7, 2018}, 15, "04", "20470300XX-480", "5503XXXXXX-602", false},
        {{1, 2019}, 17, "04", "20470300XX-480", "5503XXXXXX-602", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.month) + "/" + std::to_string(c.p.year));
        const std::vector<ObligationRow> list = ObligationList(c.p);
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list[0].rand, c.first);
        EXPECT_EQ(list[0].cod, c.firstCode);
        for (const ObligationRow& r : list) {
            EXPECT_EQ(r.sumaDatorata, 0);
            EXPECT_EQ(r.cod.size(), 14u) << r.rand;
            EXPECT_EQ(r.cod[10], '-') << r.rand;
            if (r.rand == "01") {
                EXPECT_EQ(r.cod, c.row01Code);
            }
            if (r.rand == "15") {
                EXPECT_EQ(r.valNul, c.row15ValNul);
            }
        }
    }
    // the names keep their own blanks; the two rows of 2019
    const std::vector<ObligationRow> a = ObligationList({7, 2012});
    EXPECT_EQ(a[9].rand, "10");
    EXPECT_EQ(a[9].denumire.rfind("Contributia pentru  asigurari", 0), 0u);
    EXPECT_NE(a[8].denumire.find("accident  de munca"), std::string::npos);
    EXPECT_EQ(a.back().rand, "43");
    const std::vector<ObligationRow> d = ObligationList({1, 2019});
    EXPECT_EQ(d[15].rand, "54");
    EXPECT_EQ(d[16].cod, "20A470600X-484");
    const std::vector<ObligationRow> b = ObligationList({6, 2012});
    EXPECT_EQ(b[24].rand, "25");
    EXPECT_EQ(b[27].denumire.rfind("Impozit pe veniturile din drepturi de autor", 0), 0u);
}

TEST(D112Contributions, TheCasesOfTheMonth)
{
    ContributionParameters m;
    m.procentcasangajator = dec("15.8");
    m.procentfambp = dec("0.5");
    m.procentcci = dec("0.85");
    m.procentcassangajator = dec("5.2");
    m.procentsomajangajator = dec("0.5");
    m.procentgarantare = dec("0.25");
    m.procentcam = dec("2.25");
    EmployerFormFields form;
    {
        SCOPED_TRACE("a month without persons: zeros, nothing raised");
        const EmployerContributions c = ComputeEmployerContributions({3, 2019}, RunTotals{}, FinalCounts{}, m, form);
        EXPECT_EQ(c, EmployerContributions{.contractorCci = dec("0.5")});
    }
    {
        SCOPED_TRACE("a base of 1 at 0.5 %: raised to 1; at rate 0 only CAM");
        RunTotals t;
        t.payBaseByGroup[2] = 1;
        t.unemploymentBaseTotal = 1;
        t.camBaseTotal = 1;
        t.guaranteeBaseTotal = 1;
        ContributionParameters half = m;
        half.procentfambp = half.procentsomajangajator = half.procentgarantare = half.procentcam = dec("0.5");
        EmployerContributions c = ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, half, form);
        EXPECT_EQ(c.fambpDue, 1);
        EXPECT_EQ(c.unemploymentEmployerDue, 1);
        EXPECT_EQ(c.guaranteeDue, 1);
        EXPECT_EQ(c.camDue, 1);
        ContributionParameters zero = m;
        zero.procentfambp = zero.procentsomajangajator = zero.procentgarantare = zero.procentcam = rr::Decimal();
        c = ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, zero, form);
        EXPECT_EQ(c.fambpDue, 0);
        EXPECT_EQ(c.unemploymentEmployerDue, 0);
        EXPECT_EQ(c.guaranteeDue, 0);
        EXPECT_EQ(c.camDue, 1) << "CAM is raised whatever the rate";
    }
    {
        SCOPED_TRACE("the pension cap before February 2017");
        RunTotals t;
        t.casBaseFlooredByGroup[2] = 12000;
        FinalCounts counts;
        counts.pensionInsuredCount = 2;
        ContributionParameters capped = m;
        capped.salmediu = 1000;
        capped.procentcasangajator = dec("20.8");
        const EmployerContributions c = ComputeEmployerContributions({1, 2017}, t, counts, capped, form);
        // 12000 × 20.8 % = 2496, scaled by 10000 / 12000 = 2080
        EXPECT_EQ(c.employerCasTotal, 2080);
        EXPECT_EQ(ComputeEmployerContributions({2, 2017}, t, counts, capped, form).employerCasTotal, 2496) << "no cap from February 2017";
        capped.uncappedApril2016 = true;
        EXPECT_EQ(ComputeEmployerContributions({4, 2016}, t, counts, capped, form).employerCasTotal, 2496);
    }
    {
        SCOPED_TRACE("the day labourers' tax from the form; the death aid of the form");
        form.impozitzilieri = 70;
        form.ajutordeces = 300;
        RunTotals t;
        t.deathAidTotal = 200;
        t.deathCount = 1;
        EmployerContributions c = ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, m, form);
        EXPECT_EQ(c.dayLabourerTaxTotal, 70);
        EXPECT_EQ(c.deathAidTotal, 500);
        EXPECT_EQ(c.deathCount, 2);
        t.dayLabourerTaxTotal = 40;
        c = ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, m, form);
        EXPECT_EQ(c.dayLabourerTaxTotal, 40) << "the run's own total wins";
        form = EmployerFormFields{};
    }
    {
        SCOPED_TRACE("the leave split, the fund's amount above and below the contribution");
        RunTotals t;
        FinalCounts counts;
        counts.grossPayTotal = 100000;
        counts.healthInsuredCount = 100;
        ContributionParameters p = m;
        p.salminim = 2000;
        p.procentcci = dec("1");   // cciDue 1000
        t.leaveCertificateTotals[Leave1].sumacma = 700;
        t.leaveCertificateTotals[Leave3].sumacma = 500;
        t.leaveCertificateTotals[Leave11].sumacma = 9999;   // part of category 1, not added again
        EmployerContributions c = ComputeEmployerContributions({12, 2017}, t, counts, p, form);
        EXPECT_EQ(c.cciDue, 1000);
        EXPECT_EQ(c.leaveFundTotal, 1200);
        EXPECT_EQ(c.leaveReclaimed, 1000);
        EXPECT_EQ(c.leaveToReclaim, 200);
        EXPECT_EQ(c.cciRemaining, 0);
        t.leaveCertificateTotals[Leave3].sumacma = 100;
        c = ComputeEmployerContributions({12, 2017}, t, counts, p, form);
        EXPECT_EQ(c.leaveReclaimed, 800);
        EXPECT_EQ(c.leaveToReclaim, 0);
        EXPECT_EQ(c.cciRemaining, 200);
    }
    {
        SCOPED_TRACE("the construction work insurance with CamConstr225 on and off");
        RunTotals t;
        t.camConstructionBaseTotal = 10000;
        ContributionParameters p = m;
        p.constructionRegime = true;
        p.camConstr225 = true;
        EXPECT_EQ(ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, p, form).camConstructionDue, 225);
        p.camConstr225 = false;
        EXPECT_EQ(ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, p, form).camConstructionDue, 34);   // 33.75
        p.constructionRegime = false;
        EXPECT_EQ(ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, p, form).camConstructionDue, 0);
        t.camConstructionBaseTotal = 1;
        p.constructionRegime = true;
        EXPECT_EQ(ComputeEmployerContributions({3, 2019}, t, FinalCounts{}, p, form).camConstructionDue, 1);
    }
}

TEST(D112Obligations, TheRowsTheRunFills)
{
    ContributionParameters m;
    m.procentcasgrupa1 = dec("8.25");
    m.procentcasgrupa2 = dec("4.15");
    m.procentcasangajator = dec("15.8");
    RunTotals t;
    t.casBaseFlooredByGroup = {1001, 1003, 0};
    t.wageTaxTotal = 900;
    t.individualCasTotal = 250;
    t.individualCassTotal = 100;
    t.employerPaidCassTotal = 10;
    t.redirectedShareTotal = 5;
    EmployerFormFields form;
    form.deducere_impozit_sportivi = 3;
    {
        SCOPED_TRACE("January 2018: the work-group rows, the exact products cut");
        const Period p{1, 2018};
        std::vector<ObligationRow> rows = initialised(p);
        const EmployerContributions c = ComputeEmployerContributions(p, t, FinalCounts{}, m, form);
        ASSERT_TRUE(FillObligationRows(rows, p, t, c, form).empty());
        // 1003 × 4.15 % = 41.6245, 1001 × 8.25 % = 82.5825
        EXPECT_EQ(row(rows, "05").datorata(), 41);
        EXPECT_EQ(row(rows, "05").deductibila(), 0);
        EXPECT_EQ(row(rows, "06").datorata(), 82);
        EXPECT_EQ(row(rows, "01").datorata(), 900);
        EXPECT_FALSE(row(rows, "01").newDeductibila) << "the deductible of row 01 from March 2018";
        EXPECT_EQ(row(rows, "03").datorata(), 110);
        EXPECT_EQ(row(rows, "03").deductibila(), 10);
        EXPECT_FALSE(row(rows, "28").newDatorata);
    }
    {
        SCOPED_TRACE("2019: row 01 with the redirected share and the sportsmen's amount deducted");
        const Period p{1, 2019};
        std::vector<ObligationRow> rows = initialised(p);
        const EmployerContributions c = ComputeEmployerContributions(p, t, FinalCounts{}, m, form);
        ASSERT_TRUE(FillObligationRows(rows, p, t, c, form).empty());
        EXPECT_EQ(row(rows, "01").deductibila(), 8);
        EXPECT_EQ(row(rows, "05").datorata(), 42) << "from 2019 a whole number";
        EXPECT_EQ(row(rows, "06").datorata(), 83);
        EXPECT_TRUE(row(rows, "54").newDatorata);
    }
    {
        SCOPED_TRACE("December 2017: the employer's pension and the accident rows; row 17 never below 0");
        const Period p{12, 2017};
        RunTotals u = t;
        u.exemptUnemploymentBaseTotal = 100000;
        u.unemploymentBaseTotal = 100;
        m.procentsomajangajator = dec("0.5");
        form.subsidies[9][0] = 100;   // L.72/2007 reclaimed
        std::vector<ObligationRow> rows = initialised(p);
        const EmployerContributions c = ComputeEmployerContributions(p, u, FinalCounts{}, m, form);
        ASSERT_TRUE(FillObligationRows(rows, p, u, c, form).empty());
        EXPECT_EQ(row(rows, "05").datorata(), c.employerCasTotal + c.contractorEmployerCas);
        EXPECT_EQ(row(rows, "07").datorata(), 100);
        EXPECT_EQ(row(rows, "17").datorata(), 0);
        EXPECT_EQ(row(rows, "17").deductibila(), 100);
        EXPECT_FALSE(row(rows, "03").newDatorata) << "row 03 is of another obligation before 2018";
        form = EmployerFormFields{};
    }
    {
        SCOPED_TRACE("a row of another period, or none: named, and nothing set");
        const Period p{1, 2019};
        std::vector<ObligationRow> rows = initialised({12, 2017});
        const EmployerContributions c = ComputeEmployerContributions(p, t, FinalCounts{}, m, form);
        const std::vector<std::string> missing = FillObligationRows(rows, p, t, c, form);
        EXPECT_EQ(missing, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "28", "30", "31", "36", "42", "43", "60",
                                                     "61", "62", "54", "55"}));
        for (const ObligationRow& r : rows) EXPECT_FALSE(r.newDatorata || r.newDeductibila) << r.rand;
        std::vector<ObligationRow> none;
        EXPECT_EQ(FillObligationRows(none, p, t, c, form).size(), 17u);
        EXPECT_EQ(MissingObligationsMessage({"01", "04"}),
                  "Obligatiile nu sunt initializate pentru perioada lunii (lipsesc randurile: 01, 04). Apasati Initializare!");
    }
}

TEST(D112EmployerSections, SectionsAAndB)
{
    auto obligation = [](const char* rand, const char* cod, bool valNul, std::int64_t due, std::int64_t deductible) {
        ObligationRow r;
        r.rand = rand;
        r.cod = cod;
        r.valNul = valNul;
        r.sumaDatorata = due;
        r.sumaDeductibila = deductible;
        return r;
    };
    struct Case {
        const char* name;
        Period p;
        std::vector<ObligationRow> rows;
        std::int64_t exemptTax, exemptCass;
        std::vector<std::string> written;
        std::int64_t total;
    };
    const Case cases[] = {
        {"a zero row declared", {3, 2019}, {obligation("04", "20470300XX-480", true, 0, 0), obligation("27", "5503XXXXXX-607", false, 0, 0)}, 0, 0,
         {"A_codOblig=480 A_codBugetar=20470300XX A_datorat=0 A_deductibil=0 A_scutit=0 A_plata=0"}, 0},
        {"due 100, deductible 150 before 2019", {12, 2018}, {obligation("03", "5503XXXXXX-432", true, 100, 150)}, 0, 0,
         {"A_codOblig=432 A_codBugetar=5503XXXXXX A_datorat=100 A_deductibil=100 A_plata=0"}, 0},
        {"the same in 2019 with 432: never negative", {1, 2019}, {obligation("03", "5503XXXXXX-432", true, 100, 150)}, 0, 0,
         {"A_codOblig=432 A_codBugetar=5503XXXXXX A_datorat=100 A_deductibil=100 A_scutit=0 A_plata=0"}, 0},
        {"2019 row 01 with an exempt tax", {1, 2019}, {obligation("01", "5503XXXXXX-602", true, 1000, 0)}, 200, 0,
         {"A_codOblig=602 A_codBugetar=5503XXXXXX A_datorat=1200 A_deductibil=0 A_scutit=200 A_plata=1000"}, 1000},
        {"2019 row 03 with an exempt health contribution", {1, 2019}, {obligation("03", "5503XXXXXX-432", true, 500, 20)}, 200, 30,
         {"A_codOblig=432 A_codBugetar=5503XXXXXX A_datorat=530 A_deductibil=20 A_scutit=30 A_plata=480"}, 480},
        {"an empty table", {1, 2019}, {}, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Declaration d;
        RunTotals t;
        t.exemptTaxTotal = c.exemptTax;
        t.exemptCassTotal = c.exemptCass;
        EXPECT_EQ(WriteEmployerSectionA(d.doc, c.p, c.rows, t), c.total);
        std::vector<std::string> written;
        for (pugi::xml_node a : children(d.employer(), "angajatorA")) written.push_back(attrs(a));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(attr(d.employer(), "totalPlata_A"), std::to_string(c.total));
    }
    // B: no B_sal before 2014; from 2018 the accident total less its fund part
    FinalCounts counts{5, 4, 3, 2, 10000};
    RunTotals t;
    t.contractorCount = 1;
    EmployerContributions c;
    c.grossPayTotal = 10000;
    EmployerFormFields form;
    form.accidentLines[0] = {1, 2, 300, 500};
    const std::pair<Period, std::string> b[] = {
        {{12, 2013}, "B_cnp=5 B_sanatate=4 B_pensie=3 B_brutSalarii=10000"},
        {{12, 2017}, "B_cnp=5 B_sanatate=4 B_pensie=3 B_sal=3 B_brutSalarii=10000"},
        {{1, 2018}, "B_cnp=5 B_sanatate=4 B_pensie=3 B_sal=3 B_brutSalarii=10200"},
    };
    for (const auto& [p, expected] : b) {
        Declaration d;
        WriteEmployerSectionB(d.doc, p, counts, t, c, form);
        EXPECT_EQ(attrs(d.employer().child("angajatorB")), expected);
    }
}

TEST(D112EmployerSections, SectionsC)
{
    auto write = [](const Period& p, const RunTotals& t, const EmployerContributions& c, const EmployerFormFields& f,
                    std::int64_t deceased) {
        auto d = std::make_unique<Declaration>();
        WriteEmployerSectionsC(d->doc, p, t, c, f, deceased);
        return d;
    };
    RunTotals t;
    EmployerContributions c;
    EmployerFormFields f;
    {
        SCOPED_TRACE("one certificate of code 7 in October 2020");
        RunTotals u;
        u.leaveCertificateTotals[Leave2] = {1, 5, 0, 5, 0, 100};
        u.leaveCertificateTotals[Leave21] = {1, 5, 0, 5, 0, 100};
        const auto d = write({10, 2020}, u, c, f, 0);
        pugi::xml_node c2 = d->employer().child("angajatorC2");
        EXPECT_EQ(attr(c2, "C2_21"), "1");
        EXPECT_EQ(attr(c2, "C2_211"), "1");
        EXPECT_EQ(attr(c2, "C2_23"), "0");
        EXPECT_TRUE(c2.attribute("C2_111"));
        EXPECT_FALSE(write({9, 2020}, u, c, f, 0)->employer().child("angajatorC2").attribute("C2_211"));
    }
    {
        SCOPED_TRACE("subsidies: none, only L.72/2007, one to be returned");
        EXPECT_TRUE(children(write({12, 2017}, t, c, f, 0)->employer(), "angajatorC5").empty());
        EmployerFormFields g;
        g.subsidies[9][0] = 100;
        EXPECT_TRUE(children(write({12, 2017}, t, c, g, 0)->employer(), "angajatorC5").empty());
        g = EmployerFormFields{};
        g.subsidies[0][1] = 50;
        const auto d = write({12, 2017}, t, c, g, 0);
        const auto c5 = children(d->employer(), "angajatorC5");
        ASSERT_EQ(c5.size(), 1u);
        EXPECT_EQ(attrs(c5[0]), "C5_subv=1 C5_recuperat=0 C5_restituit=50");
    }
    {
        SCOPED_TRACE("December 2017 and January 2018");
        EmployerContributions k;
        k.deathCount = 1;
        k.deathAidTotal = 400;
        k.employerCasTotal = 100;
        RunTotals u;
        u.cmrLeaveTotal = 50;
        const auto dec17 = write({12, 2017}, u, k, f, 3);
        const pugi::xml_node e = dec17->employer();
        EXPECT_EQ(attr(e.child("angajatorC1"), "C1_41"), "0");
        EXPECT_EQ(attr(e.child("angajatorC1"), "C1_6"), "300");
        EXPECT_EQ(attr(e.child("angajatorC1"), "C1_7"), "50");
        EXPECT_TRUE(e.child("angajatorC2").attribute("C2_7"));
        EXPECT_TRUE(e.child("angajatorC2").attribute("C2_130"));
        EXPECT_EQ(attr(e.child("angajatorC3"), "C3_aj_nr"), "3") << "the month's deceased persons";
        EXPECT_EQ(attr(e.child("angajatorC3"), "C3_aj_suma"), "400");
        EXPECT_TRUE(e.child("angajatorC4").attribute("C4_scutitaSo"));
        EXPECT_TRUE(e.child("angajatorC6"));
        EXPECT_TRUE(e.child("angajatorC7"));
        EXPECT_EQ(attr(write({9, 2017}, u, k, f, 3)->employer().child("angajatorC3"), "C3_aj_nr"), "1") << "before October 2017";
        const auto jan18 = write({1, 2018}, u, k, f, 3);
        const pugi::xml_node n = jan18->employer();
        EXPECT_EQ(attr(n.child("angajatorC1"), "C1_7"), "0");
        EXPECT_FALSE(n.child("angajatorC1").attribute("C1_41"));
        EXPECT_FALSE(n.child("angajatorC1").attribute("C1_6"));
        EXPECT_TRUE(n.child("angajatorC2").attribute("C2_140"));
        EXPECT_FALSE(n.child("angajatorC3").attribute("C3_aj_nr"));
        EXPECT_TRUE(n.child("angajatorC4").attribute("C4_ct"));
        EXPECT_FALSE(n.child("angajatorC6"));
        EXPECT_FALSE(n.child("angajatorC7"));
        std::string order;
        for (pugi::xml_node s : n.children()) order += std::string(s.name()) + " ";
        EXPECT_EQ(order, "angajatorC1 angajatorC2 angajatorC3 angajatorC4 ");
        EXPECT_EQ(attrs(write({1, 2019}, u, k, f, 3)->employer().child("angajatorC5")), "C5_baza=0 C5_ct=0");
    }
}

TEST(D112EmployerSections, SectionsDToG)
{
    EmployerContributions c;
    RunTotals t;
    auto point = [](std::optional<std::string> code, std::int64_t impozit, std::int64_t div, std::int64_t e4) {
        WorkPointTax w;
        w.codfiscal = std::move(code);
        w.impozit = impozit;
        w.scutireImpozitDiv = div;
        w.deducereImpozitE4 = e4;
        return w;
    };
    auto names = [](const Declaration& d) {
        std::string out;
        for (pugi::xml_node s : d.employer().children()) out += std::string(s.name()) + " ";
        return out;
    };
    {
        SCOPED_TRACE("no contractor, no work point, no death aid: nothing");
        Declaration d;
        WriteEmployerSectionsDToG(d.doc, {3, 2019}, t, c, {}, "123", {});
        EXPECT_EQ(names(d), "");
    }
    {
        SCOPED_TRACE("contractors paying the pension contribution only");
        RunTotals u;
        u.contractorCasCount = 2;
        Declaration d;
        WriteEmployerSectionsDToG(d.doc, {12, 2017}, u, c, {}, "123", {});
        EXPECT_EQ(attrs(d.employer().child("angajatorD")), "D1=0 D2=0 D3=2");
        u.contractorCount = 2;
        u.contractorCasBaseTotal = 3000;
        c.contractorEmployerCas = 474;
        Declaration e;
        WriteEmployerSectionsDToG(e.doc, {12, 2017}, u, c, {}, "123", {});
        EXPECT_EQ(attrs(e.employer().child("angajatorD")), "D1=0 D2=0 D3=2 D4=0");
        EXPECT_EQ(attrs(e.employer().child("angajatorE1")), "E1_venit=3000 E1_baza=0 E1_ct=474");
        c = EmployerContributions{};
    }
    {
        SCOPED_TRACE("the seat and the work points: codes trimmed, NULL, empty and blank with the seat");
        WorkPointTax seat = point(" 123 ", 1000, 0, 0);
        seat.impozitzilieri = 50;
        seat.deducereImpozitSportivi = 20;
        const std::vector<WorkPointTax> points = {seat, point("456", 100, 30, 10), point(std::nullopt, 5, 0, 0), point("", 7, 0, 0),
                                                  point("  ", 11, 0, 0), point("123", 1, 0, 0)};
        Declaration d;
        WriteEmployerSectionsDToG(d.doc, {3, 2019}, t, c, points, "123 ", {});
        EXPECT_EQ(names(d), "angajatorF1 angajatorF2 ");
        EXPECT_EQ(attrs(d.employer().child("angajatorF1")), "F1_suma=1074 F1_suma_ded=20 F1_deplata=1054 F1_suma_scut=0");
        EXPECT_EQ(attrs(d.employer().child("angajatorF2")),
                  "F2_cif=456 F2_id=1 F2_suma=130 F2_suma_ded=10 F2_suma_scut=30 F2_deplata=90");
        Declaration before;
        WriteEmployerSectionsDToG(before.doc, {3, 2018}, t, c, points, "123", {});
        EXPECT_EQ(attrs(before.employer().child("angajatorF1")), "F1_suma=1074");
        EXPECT_EQ(attrs(before.employer().child("angajatorF2")), "F2_cif=456 F2_id=1 F2_suma=130");
    }
    {
        SCOPED_TRACE("the deceased persons, only with a death aid");
        DeceasedPerson x{"1800101123456", "POP ION", "DX 123", "2800101123456", "POP ANA", DeclarationDate{5, 3, 2019}, 1500};
        Declaration none;
        WriteEmployerSectionsDToG(none.doc, {3, 2019}, t, c, {}, "123", {x});
        EXPECT_EQ(names(none), "");
        c.deathAidTotal = 1500;
        Declaration d;
        WriteEmployerSectionsDToG(d.doc, {3, 2019}, t, c, {}, "123", {x, x});
        EXPECT_EQ(names(d), "angajatorG angajatorG ");
        EXPECT_EQ(attrs(d.employer().child("angajatorG")),
                  "cnp_d=1800101123456 den_d=POP ION nr_act_d=DX 123 data_d=05.03.2019 cnp_b=2800101123456 den_b=POP ANA cuantum_d=1500");
        Declaration early;
        WriteEmployerSectionsDToG(early.doc, {9, 2017}, t, c, {}, "123", {x});
        EXPECT_EQ(names(early), "") << "before October 2017";
    }
}

// The certificates of a person as the person's sections count them, declared in C2.
TEST(D112EmployerSections, TheCertificatesOfTheMonthInC2)
{
    struct Case {
        const char* name;
        const char* cod;
        std::int64_t days;
        DeclarationDate issued;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Case cases[] = {
        {"code 7", "07", 5, {5, 10, 2020}, {{"C2_21", "1"}, {"C2_22", "5"}, {"C2_211", "1"}, {"C2_212", "5"}, {"C2_11", "0"}}},
        {"code 10 of 5 days", "10", 5, {5, 10, 2020}, {{"C2_21", "1"}, {"C2_22", "0"}, {"C2_24", "0"}, {"C2_26", "100"}, {"C2_211", "0"}}},
        {"code 51 issued on 29 October 2020", "51", 3, {29, 10, 2020}, {{"C2_11", "1"}, {"C2_111", "0"}}},
        {"code 51 issued on 30 October 2020", "51", 3, {30, 10, 2020}, {{"C2_11", "1"}, {"C2_111", "1"}, {"C2_112", "3"}}},
        {"code 02 is not counted", "02", 3, {5, 10, 2020}, {{"C2_11", "0"}, {"C2_T6", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Declaration d;
        MonthParameters month;
        RunTotals totals;
        int next = 1;
        std::vector<std::string> codes;
        std::unordered_map<std::string, pugi::xml_node> byCode;
        InsuredRun run{d.doc, {10, 2020}, month, false, false, next, totals, codes, byCode, [](const std::string&) {}};
        LeaveCertificate cert;
        cert.cod = c.cod;
        cert.serie = "CD";
        cert.numar = "1";
        cert.data_acord = c.issued;
        cert.dela = c.issued;
        cert.panala = c.issued;
        cert.nrzile = c.days;
        cert.zilecma = c.days;
        cert.sumacma = 100;
        pugi::xml_node insured = d.doc.append(d.doc.root(), "asigurat");
        const PayLine line(std::map<std::string, std::string>{{"cnp", "1800101000001"}, {"nume", "POP"}, {"prenume", "ION"}});
        WriteLeaveCertificates(run, insured, line, {cert});
        const EmployerContributions k = ComputeEmployerContributions({10, 2020}, totals, FinalCounts{}, ContributionParameters{},
                                                                     EmployerFormFields{});
        WriteEmployerSectionsC(d.doc, {10, 2020}, totals, k, EmployerFormFields{}, 0);
        pugi::xml_node c2 = d.employer().child("angajatorC2");
        for (const auto& [name, value] : c.expected) EXPECT_EQ(attr(c2, name), value) << name;
    }
}
