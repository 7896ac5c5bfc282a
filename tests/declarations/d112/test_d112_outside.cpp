// Without a server: the sections E4 of the redirected tax share (the shares as exact decimals,
// the amounts, one set of sections per person), the persons paid outside the payroll (section C
// by income kind with the kind-15 ceilings and the kind-16 merge, the day labourer's section A,
// the employee who is also a day labourer turned into B sections, the rebuilt E sections, the
// periods), and the final pass's five results.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/FinalPass.h"
#include "declarations/d112/InsuredPerson.h"
#include "declarations/d112/InsuredSections.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/OutsideIncome.h"
#include "declarations/d112/PayLine.h"
#include "declarations/d112/RedirectedShare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace rr::declarations::d112;

namespace {

using D = DeclarationDocument;

// The parse result is dereferenced without a check, so pass only text known to parse as a decimal.
rr::Decimal dec(const char* t) { return *rr::Decimal::parse(t); }

// The share comes in as text so that 1.5 or 0.049 reaches the decimal type exactly and never
// passes through a binary float. The name, fiscal code and contract fields stay as constructed; a
// test that looks at them fills them in itself.
TaxShareBeneficiary ben(long long id, bool contract, const char* share)
{
    TaxShareBeneficiary b;
    b.id = id;
    b.contract = contract;
    b.share = dec(share);
    return b;
}

// pugixml gives an empty text for a missing attribute too, so comparing with "" means absent or
// empty. A test that must tell the two apart asks for the attribute itself, as the one with an
// unknown house does.
std::string attr(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

// Collects the direct children only, in document order. The vector is a snapshot: after a writer
// adds, moves or removes sections it must be fetched again, which is why the tests call this after
// the last write.
std::vector<pugi::xml_node> children(pugi::xml_node n, const char* name)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : n.children(name)) out.push_back(c);
    return out;
}

// A document of the period with what the person writers need.
struct Declaration {
    // The month's figures are the same for whatever period is given, so a test of 2025 still works
    // with a minimum wage of 2080. Expected values that depend on the wage follow this figure and
    // not the year.
    explicit Declaration(Period p) : period(p)
    {
        doc.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>\n");
        month.zilelucratoare = 21;
        month.salminim = 2080;
        month.procentcassangajat = dec("10");
        month.procentimpozit = dec("10");
    }
    // Both writers work through a run built here on the members. The message callback captures
    // this object, so the Declaration must stay in place and outlive the run.
    InsuredRun run()
    {
        return InsuredRun{doc,  period, month, false, false, next, totals, codes, byCode, [this](const std::string& m) { told.push_back(m); }};
    }
    // an employee of a plain contract (section A), through the person writer
    pugi::xml_node employee(const std::string& cnp)
    {
        // The amounts agree with each other: 3000 less 750 and 300 leaves 1950, whose 10 % is the
        // tax of 195, and 1950 less 195 and 15 gives the net 1740. Change them together.
        const PayLine line(std::map<std::string, std::string>{
            {"cnp", cnp}, {"idpers", "7"}, {"nume", "POPESCU"}, {"prenume", "ION"}, {"tip_asigurat", "1"},
            {"motiv_scutire_impozit", "0"}, {"grupamunca", "3"}, {"tasca", "0"}, {"orepezi", "8"}, {"orenorma", "8"},
            {"orenormale", "168"}, {"orelucrate", "168"}, {"norma_somaj", "168"}, {"salbrut", "3000"},
            {"baza_somaj", "3000"}, {"baza_cas", "3000"}, {"baza_sanatate", "3000"}, {"cas", "750"}, {"cass", "300"},
            {"somaj", "15"}, {"impozit", "195"}, {"salnet", "1740"}, {"platestecas", "t"}, {"platestecass", "t"},
            {"platestesomaj", "t"}, {"plateste_cci", "t"}, {"plateste_fambp", "t"}, {"platesteimpozit", "t"},
            {"pensionar", "f"}, {"tip_contract", "1"}, {"exceptie_4", "0"}, {"dataangajarii", "2015-01-15"},
            {"idcasaasigurari", "1"}, {"myjson", "{}"}, {"arefunctiedebaza", "t"}});
        InsuredRun r = run();
        // The working values must be computed before the line is written, because the writer takes
        // them as an argument.
        const WorkingValues v = ComputeLineValues(line, month, period, {}, {}, totals);
        PersonFacts f;
        // The house is given directly and does not go through the houses map, so it differs from
        // the CASCJ that row() leads to and a test can see whose house was kept.
        f.house = "CASMB";
        return WriteInsuredLine(r, line, v, {}, f).insured;
    }
    // The rows go to the writer in the order given, and that order matters: an earlier row decides
    // whether a later one meets an existing person or section. Called after employee(), it works
    // on the same document and totals.
    OutsideIncomeWritten outside(const std::vector<OutsideIncomeRow>& rows, std::int64_t workPoint = 0)
    {
        InsuredRun r = run();
        OutsideIncomeFacts facts;
        // The facts hold only a pointer to the map, so the map is a member and lives longer than
        // the call.
        facts.houses = &houses;
        facts.workPointId = workPoint;
        return WriteOutsideIncome(r, rows, facts);
    }
    pugi::xml_node person(const std::string& cnp) { return doc.findInsured(cnp); }

    Period period;
    DeclarationDocument doc;
    MonthParameters month;
    // Both writers add to these over the life of one Declaration. A test that writes an employee
    // first therefore keeps the earlier figures and checks the difference.
    RunTotals totals;
    // The first person written gets this number as idAsig.
    int next = 1;
    std::vector<std::string> codes, told;
    std::unordered_map<std::string, pugi::xml_node> byCode;
    std::unordered_map<long long, std::string> houses{{1, " CASMB "}, {2, "CASCJ"}};
};

// An income row whose figures fit together: 25 % and 10 % of 1000 are 250 and 100, the tax base is
// the remaining 650, its tax 65 and the net 585. A test that changes one figure leaves the others
// as they are, so its expected sums may mix changed and unchanged amounts.
OutsideIncomeRow row(std::int64_t kind, const std::string& cnp = "1700101000011")
{
    OutsideIncomeRow r;
    r.cnp = cnp;
    // The stray spaces here and in the first name are deliberate: the person is expected with the
    // name "IONESCU", so the writer has to trim.
    r.nume = "IONESCU ";
    r.prenume = " DAN";
    r.tip = kind;
    // House 2 is CASCJ in the fixture's map; 99, used further down, is not in it.
    r.idcasaasigurari = 2;
    r.platestesanatate = r.platestepensie = true;
    r.venit = 1000;
    r.baza = 1000;
    r.baza_sanatate = 1000;
    r.cas = 250;
    r.cass = 100;
    r.baza_impozit = 650;
    r.impozit = 65;
    r.salnet = 585;
    r.zile = 3;
    return r;
}

// ---------------------------------------------------------------------- the redirected share

TEST(D112TaxShare, SharesAreExactAndTheAmountIsOneRounding)
{
    // A total equal to the limit is still allowed, so the check on the total must be "above" and
    // not "at least". That holds only if the sum is exact, as the next list shows with other
    // fractions.
    const std::vector<TaxShareBeneficiary> a = {ben(1, false, "2"), ben(2, true, "1.5")};
    EXPECT_EQ(ShareTotal(a), dec("3.5"));
    EXPECT_FALSE(ShareTotal(a) > kMaxTaxShareTotal) << "3.5 is not above 3.5";
    const std::vector<TaxShareBeneficiary> b = {ben(1, false, "1.2"), ben(2, false, "2.3")};
    EXPECT_FALSE(ShareTotal(b) > kMaxTaxShareTotal) << "1.2 + 2.3 is 3.5 exactly";
    const std::vector<TaxShareBeneficiary> c = {ben(1, false, "2"), ben(2, false, "2")};
    EXPECT_TRUE(ShareTotal(c) > kMaxTaxShareTotal);
    EXPECT_EQ(ShareTotalMessage("POP ION"), "Pentru salariatul POP ION nu trebuie sa depaseasca cota de 3.5 pentru E4!");
    struct Case {
        std::int64_t tax;
        const char* share;
        std::int64_t amount;
    };
    // The share is a percentage and the result is rounded to whole units with halves going up:
    // 0.05 % of 1000 is 0.5 and gives 1. 0.049 % is 0.49 and gives 0, though rounding first to 0.5
    // and then again would give 1. 3.5 % of 195 is 6.825 and gives 7.
    for (const Case& k : {Case{1000, "3.5", 35}, Case{1000, "0.01", 0}, Case{1000, "0.05", 1}, Case{1000, "0.049", 0},
                          Case{195, "3.5", 7}, Case{0, "3.5", 0}, Case{-10, "2", 0}, Case{1000, "0", 0}, Case{143, "1.5", 2}})
        EXPECT_EQ(TaxShareAmount(k.tax, dec(k.share)), k.amount) << k.tax << " x " << k.share;
}

// The writer takes the tax from Timp_E3 and the sum written earlier from Tsuma_E4, so both have to
// be on the person before it is called.
TEST(D112TaxShare, TheSectionsOfBothKindsAndOneSetPerPerson)
{
    Declaration d({6, 2020});
    pugi::xml_node a = d.doc.append(d.doc.root(), "asigurat");
    D::set(a, "Timp_E3", 1000);
    D::set(a, "Tsuma_E4", 0);
    TaxShareBeneficiary contract = ben(4, true, "2");
    contract.contractCnp = "1800101221144";
    contract.contractNo = "C12";
    contract.contractDate = DeclarationDate{5, 5, 2020};
    TaxShareBeneficiary entity = ben(9, false, "1.5");
    entity.name = "ASOCIATIA X";
    entity.fiscalCode = "RO123";
    TaxShareBeneficiary tiny = ben(11, false, "0.01");
    tiny.name = "MIC";
    const std::vector<TaxShareBeneficiary> list = {contract, entity, tiny};
    TaxShareWritten w = WriteSectionsE4(d.doc, a, list);
    // The change is the new sum less the old Tsuma_E4: 20 + 15 + 0 - 0. The third beneficiary
    // still gets its section, with a sum of 0, but is left out of the amounts.
    EXPECT_EQ(w.change, 35);
    EXPECT_EQ(w.amounts, (std::vector<std::pair<long long, std::int64_t>>{{4, 20}, {9, 15}})) << "0.01 % of 1000 updates no row";
    auto e4 = children(a, "asiguratE4");
    ASSERT_EQ(e4.size(), 3u);
    // Comparing the raw print fixes the names and the order of the attributes, and shows that a
    // contract uses the _ctr set while an entity uses den, cui, cota and suma, with nothing of the
    // other kind left over.
    std::ostringstream first;
    e4[0].print(first, "", pugi::format_raw);
    EXPECT_EQ(first.str(), "<asiguratE4 cnp_ctr=\"1800101221144\" nr_ctr=\"C12\" data_ctr=\"05.05.2020\" cota_ctr=\"2\" suma_ctr=\"20\"/>");
    std::ostringstream second;
    e4[1].print(second, "", pugi::format_raw);
    EXPECT_EQ(second.str(), "<asiguratE4 den=\"ASOCIATIA X\" cui=\"RO123\" cota=\"1.5\" suma=\"15\"/>");
    EXPECT_EQ(attr(e4[2], "suma"), "0");
    EXPECT_EQ(attr(a, "Tsuma_E4"), "35");
    // a second line of the person: the tax has grown, the sections are written again once
    D::set(a, "Timp_E3", 1400);
    w = WriteSectionsE4(d.doc, a, list);
    // 2 % and 1.5 % of 1400 are 28 and 21, together 49, of which 35 were reported before. Only the
    // difference of 14 comes back, so adding up the changes of repeated calls does not count a
    // person's share twice.
    EXPECT_EQ(w.change, 49 - 35);
    EXPECT_EQ(children(a, "asiguratE4").size(), 3u);
    EXPECT_EQ(attr(a, "Tsuma_E4"), "49");
    // no beneficiaries: nothing touched
    EXPECT_EQ(WriteSectionsE4(d.doc, a, {}).change, 0);
    EXPECT_EQ(children(a, "asiguratE4").size(), 3u);
}

TEST(D112TaxShare, TheTotalShareIsWrittenWhenThePersonIsMadeFromJune2020)
{
    // Period takes the month first, while from() takes the year first and is true from that month
    // on. The two periods lie on either side of the boundary.
    for (const Period p : {Period{5, 2020}, Period{6, 2020}}) {
        Declaration d(p);
        PersonFacts f;
        f.house = "CASMB";
        // 1.2 + 2.30 must come out as "3.5", without the trailing zero of the second share.
        f.beneficiaries = {ben(1, false, "1.2"), ben(2, false, "2.30")};
        const PayLine line(std::map<std::string, std::string>{{"cnp", "1800101000011"}, {"nume", "A"}, {"prenume", "B"},
                                                              {"tip_asigurat", "1"}, {"grupamunca", "3"}, {"orepezi", "8"},
                                                              {"orenorma", "8"}, {"myjson", "{}"}});
        InsuredRun r = d.run();
        const WorkingValues v = ComputeLineValues(line, d.month, p, {}, {}, d.totals);
        pugi::xml_node a = WriteInsuredLine(r, line, v, {}, f).insured;
        EXPECT_EQ(attr(a, "Tcota_E4"), p.from(2020, 6) ? "3.5" : "");
        EXPECT_EQ(attr(a, "Tsuma_E4"), p.from(2020, 6) ? "0" : "");
    }
}

// ------------------------------------------------------------------ outside the payroll

TEST(D112OutsideIncome, TwoKind16RowsEndInOneSectionCWithTheirSums)
{
    // The two rows differ in income month and in amounts, so a merged value can be told from a
    // value of either row alone. The second row's tax is left at 65, which makes the tax 130
    // although its income is doubled.
    Declaration d({3, 2021});
    OutsideIncomeRow one = row(16), two = row(16);
    one.luna_venit = 2;
    two.luna_venit = 3;
    two.baza = two.baza_sanatate = 2000;
    two.cas = 500;
    two.cass = 200;
    two.venit = 2000;
    const OutsideIncomeWritten w = d.outside({one, two}, 5);
    pugi::xml_node a = d.person("1700101000011");
    ASSERT_TRUE(a);
    EXPECT_EQ(attr(a, "idAsig"), "1");
    EXPECT_EQ(attr(a, "numeAsig"), "IONESCU");
    EXPECT_EQ(attr(a, "casaSn"), "CASCJ");
    EXPECT_EQ(attr(a, "asigCI"), "2");
    EXPECT_EQ(attr(a, "asigSO"), "2");
    const auto c = children(a, "asiguratC");
    // Sections C and E2 are merged for the person, with 1000 + 2000 as base, while E3 stays one
    // per row because each carries its own income month.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(attr(c[0], "C_1"), "33");
    EXPECT_EQ(attr(c[0], "C_2"), "0");
    EXPECT_EQ(attr(c[0], "C_8"), "3000");
    EXPECT_EQ(attr(c[0], "C_9"), "300");
    EXPECT_EQ(attr(c[0], "C_25"), "3000");
    EXPECT_EQ(attr(c[0], "C_26"), "750");
    EXPECT_EQ(attr(c[0], "C_10"), "") << "kind 16 has its pension in C_25 and C_26";
    EXPECT_EQ(attr(c[0], "C_19"), "0");
    const auto e2 = children(a, "asiguratE2");
    ASSERT_EQ(e2.size(), 1u);
    EXPECT_EQ(attr(e2[0], "E2_1"), "3000");
    EXPECT_EQ(attr(e2[0], "E2_2"), std::to_string(250 + 100 + 500 + 200));
    EXPECT_EQ(attr(e2[0], "E2_4"), "130");
    const auto e3 = children(a, "asiguratE3");
    ASSERT_EQ(e3.size(), 2u);
    EXPECT_EQ(attr(e3[0], "E3_1"), "C");
    EXPECT_EQ(attr(e3[0], "E3_2"), "33");
    EXPECT_EQ(attr(e3[0], "E3_4"), "A");
    EXPECT_EQ(attr(e3[0], "E3_45"), "02-2021");
    EXPECT_EQ(attr(e3[1], "E3_45"), "03-2021");
    EXPECT_EQ(attr(e3[1], "E3_49"), "200");
    EXPECT_EQ(attr(e3[0], "E3_23"), "") << "only to December 2020";
    EXPECT_EQ(attr(a, "Timp_E3"), "130");
    EXPECT_EQ(d.totals.individualCasTotal, 750);
    EXPECT_EQ(d.totals.individualCassTotal, 300);
    EXPECT_EQ(d.totals.wageTaxTotal, 130);
    // The totals by kind are indexed by the row's kind, 16, and not by the code 33 written in C_1.
    EXPECT_EQ(d.totals.otherIncomeCas[16], 750);
    EXPECT_EQ(d.totals.otherIncomeTax[16], 130);
    EXPECT_EQ(w.workPointTax, 130);
    // without a pay line's work point the tax goes to none
    Declaration none({3, 2021});
    EXPECT_EQ(none.outside({one}, 0).workPointTax, 0);
}

// The kind-16 row comes first, so its section C already exists when the other kind arrives. One
// section is left and it carries the code of kind 3, with the kind-16 C_2 gone.
TEST(D112OutsideIncome, AKind16RowIsAbsorbedByTheSectionOfAnotherKind)
{
    Declaration d({3, 2021});
    OutsideIncomeRow k16 = row(16), k3 = row(3);
    k16.luna_venit = 3;
    k3.baza_sanatate = 500;
    k3.cass = 50;
    d.outside({k16, k3});
    pugi::xml_node a = d.person("1700101000011");
    const auto c = children(a, "asiguratC");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(attr(c[0], "C_1"), "20");
    EXPECT_EQ(attr(c[0], "C_2"), "");
    // The health values are summed, 1000 + 500 and 100 + 50. The pension values below are those of
    // one row, 1000 and 250, and not a sum of both.
    EXPECT_EQ(attr(c[0], "C_8"), "1500");
    EXPECT_EQ(attr(c[0], "C_9"), "150");
    EXPECT_EQ(attr(c[0], "C_10"), "1000");
    EXPECT_EQ(attr(c[0], "C_11"), "250");
    EXPECT_EQ(attr(c[0], "C_19"), "1000");
    EXPECT_EQ(attr(c[0], "C_25"), "") << "kind 3 does not pay into C_25";
    EXPECT_EQ(d.totals.otherIncomeCasTotal, 250);
    EXPECT_EQ(d.totals.otherIncomePensionBaseTotal, 1000);
    EXPECT_EQ(children(a, "asiguratE3").size(), 2u);
}

TEST(D112OutsideIncome, AnEmployeeWhoIsADayLabourerFromMay2019GetsTheBSections)
{
    Declaration d({5, 2019});
    pugi::xml_node a = d.employee("1800101000011");
    ASSERT_TRUE(d.doc.child(a, "asiguratA"));
    // These are copied as strings because the conversion removes section A; pointers into its
    // attributes would not outlive it.
    const std::string a8 = attr(d.doc.child(a, "asiguratA"), "A_8"), a13 = attr(d.doc.child(a, "asiguratA"), "A_13"),
                      a14 = attr(d.doc.child(a, "asiguratA"), "A_14");
    const std::int64_t casBefore = d.totals.individualCasTotal, baseBefore = d.totals.payBaseByGroup[2];
    // The trailing space in the code is deliberate: the row must still be matched to the employee
    // already in the document, otherwise a second person would be made and no B sections would
    // appear.
    OutsideIncomeRow labourer = row(14, "1800101000011 ");
    labourer.zile = 4;
    labourer.baza = 400;
    labourer.cas = 100;
    labourer.impozit = 30;
    const OutsideIncomeWritten w = d.outside({labourer});
    EXPECT_EQ(w.repeatedDayLabourers, 1);
    ASSERT_EQ(d.told.size(), 1u);
    EXPECT_EQ(d.told[0], DayLabourerAlsoEmployeeMessage());
    EXPECT_EQ(std::count(d.told[0].begin(), d.told[0].end(), '\n'), 4);
    EXPECT_FALSE(d.doc.child(a, "asiguratA"));
    const auto b1 = children(a, "asiguratB1");
    // One B1 for the employment, taken from the old section A, and one for the day labour. The
    // labourer's hours are his days times eight, 4 x 8 = 32.
    ASSERT_EQ(b1.size(), 2u);
    EXPECT_EQ(attr(b1[0], "B1_1"), "1");
    EXPECT_EQ(attr(b1[0], "B1_15"), a8) << "the employee's own days";
    EXPECT_EQ(attr(b1[1], "B1_1"), "3");
    EXPECT_EQ(attr(b1[1], "B1_5"), "");
    EXPECT_EQ(attr(b1[1], "B1_6"), "32");
    EXPECT_EQ(attr(b1[1], "B1_15"), "4");
    pugi::xml_node b2 = d.doc.child(a, "asiguratB2"), b4 = d.doc.child(a, "asiguratB4");
    // B2 and B4 hold the person's sums over both B1 sections, so each expected value is the old
    // section A figure plus the labourer's 4 days, 400 base or 100 contribution.
    EXPECT_EQ(attr(b2, "B2_2"), std::to_string(std::stoll(a8) + 4));
    EXPECT_EQ(attr(b2, "B2_5"), std::to_string(std::stoll(a13) + 400));
    EXPECT_EQ(attr(b4, "B4_1"), std::to_string(std::stoll(a8) + 4));
    EXPECT_EQ(attr(b4, "B4_7"), std::to_string(std::stoll(a13) + 400));
    EXPECT_EQ(attr(b4, "B4_8"), std::to_string(std::stoll(a14) + 100));
    EXPECT_EQ(attr(b4, "B4_4"), "") << "no A_10 from 2018";
    // Only the labourer's part may be added here: the employee's amounts were counted when his
    // line was written, and turning his section A into B sections must not count them again.
    EXPECT_EQ(d.totals.individualCasTotal, casBefore + 100);
    EXPECT_EQ(d.totals.payBaseByGroup[2], baseBefore + 400);
    EXPECT_EQ(d.totals.dayLabourerTaxTotal, 30);
    // the employee's first E3 moved after the new E2 with "B", the labourer's own "B"
    const auto e3 = children(a, "asiguratE3");
    ASSERT_EQ(e3.size(), 2u);
    EXPECT_EQ(attr(e3[0], "E3_1"), "B");
    EXPECT_EQ(attr(e3[0], "E3_8"), "3000");
    EXPECT_EQ(attr(e3[1], "E3_1"), "B");
    EXPECT_EQ(attr(e3[1], "E3_2"), "3");
    EXPECT_EQ(attr(e3[1], "E3_4"), "P");
    EXPECT_EQ(attr(e3[1], "E3_23"), "0");
    // the final pass counts the person from the B sections; the labourer's B1 adds to no list
    const FinalCounts counts = CountInsured(d.doc, d.period, 1);
    EXPECT_EQ(counts.employeeCount, 1);
    EXPECT_EQ(counts.healthInsuredCount, 1);
    EXPECT_EQ(counts.pensionInsuredCount, 1);
    EXPECT_EQ(counts.insuredPersonCount, 1);
}

TEST(D112OutsideIncome, ADayLabourerWithTwoRowsAndOneWhoIsAlsoASportsBeneficiary)
{
    {
        Declaration d({5, 2019});
        // The first row makes a new person with a section A; the second finds that person and
        // turns the section into B sections. The sums then cover both rows: 3 + 3 days, 250 + 250
        // contribution and 65 + 65 tax.
        d.outside({row(14), row(14)});
        pugi::xml_node a = d.person("1700101000011");
        ASSERT_EQ(d.told.size(), 1u) << "the second row is the repeat";
        EXPECT_FALSE(d.doc.child(a, "asiguratA"));
        EXPECT_EQ(children(a, "asiguratB1").size(), 2u);
        EXPECT_EQ(attr(d.doc.child(a, "asiguratB4"), "B4_1"), "6");
        EXPECT_EQ(attr(d.doc.child(a, "asiguratB4"), "B4_8"), "500");
        const auto e3 = children(a, "asiguratE3");
        ASSERT_EQ(e3.size(), 2u);
        EXPECT_EQ(attr(e3[0], "E3_1"), "B");
        EXPECT_EQ(attr(e3[1], "E3_1"), "B");
        EXPECT_EQ(d.totals.dayLabourerTaxTotal, 130);
    }
    {
        Declaration d({5, 2019});
        // Here the person exists through a section C. The repeat is still reported, but the B
        // sections are built only out of a section A, so section C stays and no B1 appears.
        d.outside({row(15), row(14)});
        pugi::xml_node a = d.person("1700101000011");
        EXPECT_EQ(d.told.size(), 1u);
        EXPECT_EQ(children(a, "asiguratC").size(), 1u);
        EXPECT_EQ(children(a, "asiguratB1").size(), 0u) << "no section A to turn";
        EXPECT_EQ(children(a, "asiguratE3").size(), 2u);
        EXPECT_EQ(attr(children(a, "asiguratE3")[0], "E3_1"), "B") << "a day labourer's repeat writes the moved E3_1 as B";
        // Code 30 belongs to kind 15, so this is the earlier row's E3, and only its E3_1 was
        // rewritten.
        EXPECT_EQ(attr(children(a, "asiguratE3")[0], "E3_2"), "30");
    }
}

TEST(D112OutsideIncome, ANewDayLabourerGetsTheFixedSectionAOfItsPeriod)
{
    struct Case {
        Period p;
        const char *a8, *a13, *a14, *a10, *a20;
    };
    // Before May 2019 the section is written with zeros whatever the row holds; from then on it
    // takes the row's 3 days, 1000 base and 250 contribution. A_10 and A_20 appear only in the
    // 2017 case. April and May 2019 sit on either side of the change.
    for (const Case& c : {Case{{9, 2017}, "0", "0", "0", "0", "0"}, Case{{4, 2019}, "0", "0", "0", "", ""},
                          Case{{5, 2019}, "3", "1000", "250", "", ""}}) {
        SCOPED_TRACE(std::to_string(c.p.month) + "/" + std::to_string(c.p.year));
        Declaration d(c.p);
        d.outside({row(14)});
        pugi::xml_node a = d.person("1700101000011");
        EXPECT_EQ(attr(a, "casaSn"), "CASCJ");
        pugi::xml_node s = d.doc.child(a, "asiguratA");
        EXPECT_EQ(attr(s, "A_1"), "3");
        EXPECT_EQ(attr(s, "A_3"), "N");
        EXPECT_EQ(attr(s, "A_4"), "8");
        EXPECT_EQ(attr(s, "A_8"), c.a8);
        EXPECT_EQ(attr(s, "A_13"), c.a13);
        EXPECT_EQ(attr(s, "A_14"), c.a14);
        EXPECT_EQ(attr(s, "A_10"), c.a10);
        EXPECT_EQ(attr(s, "A_20"), c.a20);
        EXPECT_EQ(attr(children(a, "asiguratE3")[0], "E3_1"), "A");
        EXPECT_EQ(d.totals.payBaseByGroup[2], c.p.from(2019, 5) ? 1000 : 0);
        // the final pass: type 3 is no employee type; its A_14 owes the pension
        const FinalCounts f = CountInsured(d.doc, d.period, 0);
        EXPECT_EQ(f.employeeCount, 0);
        // The pension count follows A_14: at 250 the person is counted, at 0 he is not.
        EXPECT_EQ(f.pensionInsuredCount, c.p.from(2019, 5) ? 1 : 0);
        EXPECT_EQ(f.healthInsuredCount, 0) << "asigCI 2";
    }
}

TEST(D112OutsideIncome, TheKindsOfThePeriodsAndTheirCodes)
{
    // kinds 1, 2 and 8 in January, February and March 2018: the query leaves them out, the
    // codes are those of the table
    EXPECT_EQ(OutsideIncomeTypeCode(1, {3, 2018}), "18");
    EXPECT_EQ(OutsideIncomeTypeCode(2, {3, 2018}), "17");
    EXPECT_EQ(OutsideIncomeTypeCode(8, {3, 2018}), "26");
    EXPECT_EQ(OutsideIncomeTypeCode(6, {3, 2018}), "29");
    // Kind 14 keeps its own code 3 in this period too, as the last check of this group shows.
    EXPECT_EQ(OutsideIncomeTypeCode(3, {6, 2012}), "17") << "before July 2012 every kind but 1";
    EXPECT_EQ(OutsideIncomeTypeCode(1, {6, 2012}), "18");
    EXPECT_EQ(OutsideIncomeTypeCode(14, {6, 2012}), "3");
    // before 2014: no E sections; before July 2012 no casaSn and only the two tax sums
    {
        Declaration d({6, 2012});
        // Two different persons, so that neither section C is touched by the other row and each
        // shows the code of its own kind.
        d.outside({row(1), row(3, "1700101000022")});
        pugi::xml_node a = d.person("1700101000011");
        EXPECT_EQ(attr(a, "casaSn"), "");
        EXPECT_EQ(children(a, "asiguratE3").size(), 0u);
        EXPECT_EQ(attr(d.doc.child(a, "asiguratC"), "C_1"), "18");
        EXPECT_EQ(attr(d.doc.child(d.person("1700101000022"), "asiguratC"), "C_1"), "17");
        EXPECT_EQ(d.totals.otherIncomeTaxKind1Before2012, 65);
        EXPECT_EQ(d.totals.otherIncomeTaxOtherBefore2012, 65);
        // In this period the tax goes to one of the two special sums and not to the total by kind
        // as well. From July 2012, in the next block, the total by kind takes it.
        EXPECT_EQ(d.totals.otherIncomeTax[1], 0);
    }
    {
        Declaration d({7, 2012});
        d.outside({row(1)});
        pugi::xml_node a = d.person("1700101000011");
        EXPECT_EQ(attr(a, "casaSn"), "CASCJ");
        EXPECT_EQ(children(a, "asiguratE3").size(), 0u) << "before 2014";
        EXPECT_EQ(d.totals.otherIncomeTax[1], 65);
    }
    // unemployment before 2018, E3_17 of code 17 from October 2017
    {
        Declaration d({11, 2017});
        // Unemployment has to be switched on and given an amount here, because row() sets neither.
        // The flag turns asigSO into 1, C_6 gets the base of 1000 and C_7 the 5.
        OutsideIncomeRow r = row(2);
        r.platestesomaj = true;
        r.somaj = 5;
        r.tip_plata = 2;
        d.outside({r});
        pugi::xml_node a = d.person("1700101000011");
        EXPECT_EQ(attr(a, "asigSO"), "1");
        EXPECT_EQ(attr(d.doc.child(a, "asiguratC"), "C_6"), "1000");
        EXPECT_EQ(attr(d.doc.child(a, "asiguratC"), "C_7"), "5");
        EXPECT_EQ(d.totals.contractorUnemploymentCount, 1);
        EXPECT_EQ(d.totals.otherIncomeUnemploymentTotal, 5);
        EXPECT_EQ(attr(d.doc.child(a, "asiguratE3"), "E3_17"), "2");
        EXPECT_EQ(d.totals.contractorCasCount, 0) << "counted from March 2018";
    }
    {
        Declaration d({3, 2018});
        // The rows are handed straight to the writer, which does not filter by kind itself, so a
        // kind 2 row is written even for March 2018. The three codes differ, which gives three
        // persons and a count of 3.
        d.outside({row(2), row(5, "1700101000022"), row(15, "1700101000033")});
        EXPECT_EQ(d.totals.contractorCasCount, 3);
        EXPECT_EQ(attr(d.doc.child(d.person("1700101000011"), "asiguratE3"), "E3_17"), "");
        EXPECT_EQ(attr(d.doc.child(d.person("1700101000011"), "asiguratE3"), "E3_18"), "0");
    }
}

// For this kind the ceiling takes the place of the base from 2018 on, even when it is higher: a
// base of 1000 is declared as 2080 or 4000. This is unlike the authors' test below, where the
// smaller of the two is used.
TEST(D112OutsideIncome, TheKind15CeilingsByPeriod)
{
    struct Case {
        Period p;
        std::int64_t ceilingKind;
        bool paysPension;
        const char *c10, *c19;
        std::int64_t pensionBase;
    };
    const Case cases[] = {
        {{12, 2017}, 3, true, "1000", "1000", 2080},   // before 2018 C_10 keeps the base; the total the minimum wage
        {{4, 2018}, 0, true, "2080", "2080", 2080},
        {{4, 2018}, 3, true, "2080", "2080", 2080},    // the explicit ceiling only from May 2019
        {{5, 2019}, 3, true, "4000", "4000", 4000},
        {{5, 2019}, 0, true, "2080", "2080", 2080},
        {{5, 2019}, 3, false, "", "4000", 0},          // C_19 by the explicit ceiling whatever the flag
        {{5, 2019}, 0, false, "", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.month) + "/" + std::to_string(c.p.year) + " kind " + std::to_string(c.ceilingKind));
        Declaration d(c.p);
        OutsideIncomeRow r = row(15);
        r.plafon_pensie = c.ceilingKind;
        // Set in each case, so the cases expecting 2080 also show that the amount is ignored
        // unless the ceiling kind is 3 and the period is May 2019 or later.
        r.suma_plafon_pensie = 4000;
        r.platestepensie = c.paysPension;
        d.outside({r});
        pugi::xml_node s = d.doc.child(d.person("1700101000011"), "asiguratC");
        EXPECT_EQ(attr(s, "C_1"), "30");
        EXPECT_EQ(attr(s, "C_2"), "0");
        EXPECT_EQ(attr(s, "C_10"), c.c10);
        EXPECT_EQ(attr(s, "C_19"), c.c19);
        // The total is checked apart from C_10 and C_19 because the three can differ: in December
        // 2017 it is 2080 beside a C_10 of 1000, and without the pension flag it is 0 beside a
        // C_19 of 4000.
        EXPECT_EQ(d.totals.otherIncomePensionBaseTotal, c.pensionBase);
    }
}

// C_10 of an author is the base his CAS was taken on: the contribution base under his pension
// ceiling. The month's minimum wage 2080; baza 12000 (20000 less 40 %).
TEST(D112OutsideIncome, TheAuthorsPensionBaseIsUnderHisCeiling)
{
    struct Case {
        std::int64_t ceilingKind, ceilingAmount;
        bool amountSet;
        const char* c10;
    };
    // The result is the smaller of base and ceiling. With kind 2 the ceiling is 12 x 2080 = 24960,
    // so 12000 stands; with kind 3 and 2025 the base drops to 2025.
    const Case cases[] = {
        {0, 0, true, "12000"},      // no ceiling
        {1, 0, true, "2080"},       // the minimum wage
        {2, 0, true, "12000"},      // twelve minimum wages (24960) above the base
        {3, 2025, true, "2025"},    // the person's amount
        {3, 0, false, "12000"},     // an empty amount: no ceiling
        {3, 20000, true, "12000"},  // an amount above the base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ceilingKind) + "/" + std::to_string(c.ceilingAmount));
        Declaration d({3, 2025});
        OutsideIncomeRow r = row(2);
        r.venit = 20000;
        r.baza = 12000;
        r.plafon_pensie = c.ceilingKind;
        r.suma_plafon_pensie = c.ceilingAmount;
        // The flag separates an amount that was never entered from one that is really 0. Without
        // it, the empty amount would act as a ceiling of 0 and wipe out the base.
        r.suma_plafon_pensie_set = c.amountSet;
        // The function is checked alone first and then through the document, so a failure shows
        // whether the calculation or the writing is wrong. C_10, C_19 and the total must all carry
        // this same value.
        EXPECT_EQ(std::to_string(OutsidePensionBase(r, 2080)), c.c10);
        d.outside({r});
        pugi::xml_node s = d.doc.child(d.person("1700101000011"), "asiguratC");
        EXPECT_EQ(attr(s, "C_1"), "17");
        EXPECT_EQ(attr(s, "C_10"), c.c10);
        EXPECT_EQ(attr(s, "C_19"), c.c10);
        EXPECT_EQ(std::to_string(d.totals.otherIncomePensionBaseTotal), c.c10);
    }
}

TEST(D112OutsideIncome, TheIncomeMonthOfKind16AndAHouseNotFound)
{
    Declaration d({1, 2022});
    OutsideIncomeRow r = row(16);
    // Month 12 declared in January 2022 can only be the December before, so the year is one less
    // than the period's. In the March 2021 test, months 2 and 3 keep the period's year.
    r.luna_venit = 12;
    r.idcasaasigurari = 99;
    d.outside({r});
    pugi::xml_node a = d.person("1700101000011");
    EXPECT_EQ(attr(d.doc.child(a, "asiguratE3"), "E3_45"), "12-2021");
    EXPECT_FALSE(a.attribute("casaSn")) << "a house not found writes none";
    // an employee keeps his own house
    Declaration e({3, 2021});
    pugi::xml_node employee = e.employee("1800101000011");
    OutsideIncomeRow other = row(3, "1800101000011");
    other.idcasaasigurari = 99;
    // The row names an unknown house for a person who already has one; the lookup that fails must
    // not clear or replace what the employee's line wrote.
    e.outside({other});
    EXPECT_EQ(attr(employee, "casaSn"), "CASMB");
}

// -------------------------------------------------------------------------- the final pass

pugi::xml_node insured(DeclarationDocument& doc, const char* asigCI)
{
    pugi::xml_node a = doc.append(doc.root(), "asigurat");
    D::set(a, "asigCI", asigCI);
    return a;
}

// The attributes are written in the order given. The new node is returned so that a section can be
// nested in it, as the B11 inside a B1 is.
pugi::xml_node section(DeclarationDocument& doc, pugi::xml_node parent, const char* name,
                       const std::vector<std::pair<const char*, const char*>>& values)
{
    pugi::xml_node s = doc.append(parent, name);
    for (const auto& [n, v] : values) D::set(s, n, v);
    return s;
}

TEST(D112FinalPass, TheFiveResults)
{
    // In the expected values the first number is the insured persons, starting from 10. The second
    // needs asigCI 1, the third is raised by A_14 or B4_8, the fourth by an employee type in A_1
    // or B1_1, and the fifth is the base.
    struct Case {
        const char* name;
        Period period;
        std::function<void(DeclarationDocument&)> build;
        FinalCounts expected;   // insured persons from 10
    };
    const std::vector<Case> cases = {
        {"type 6 before October 2017", {9, 2017},
         [](DeclarationDocument& d) {
             // Type 6 counts for health, pension and the base but not as an employee, hence the 0
             // in fourth place. Type 4 in the next case, with the same base, counts for none of
             // them.
             section(d, insured(d, "1"), "asiguratA", {{"A_1", "6"}, {"A_11", "3000"}, {"A_20", "3000"}, {"A_14", "750"}});
         },
         {10, 1, 1, 0, 3000}},
        {"type 4 before October 2017", {9, 2017},
         [](DeclarationDocument& d) {
             section(d, insured(d, "1"), "asiguratA", {{"A_1", "4"}, {"A_11", "3000"}, {"A_20", "3000"}});
         },
         {10, 0, 0, 0, 0}},
        {"section A without A_20 before October 2017", {9, 2017},
         [](DeclarationDocument& d) { section(d, insured(d, "1"), "asiguratA", {{"A_1", "1"}, {"A_11", "3000"}}); },
         {10, 1, 0, 1, 0}},
        {"section A from October 2017", {10, 2017},
         [](DeclarationDocument& d) { section(d, insured(d, "1"), "asiguratA", {{"A_1", "1"}, {"A_11", "3000"}}); },
         {10, 1, 0, 1, 3000}},
        {"section A without A_1", {3, 2021},
         [](DeclarationDocument& d) { section(d, insured(d, "1"), "asiguratA", {{"A_11", "3000"}}); },
         {10, 0, 0, 0, 0}},
        {"a first B1 of type 32 with B1_2 0", {3, 2021},
         [](DeclarationDocument& d) {
             // This person is taken off the starting number, 10 - 1 = 9, and adds nothing
             // elsewhere. In the next case the type 32 section comes second and the person stays
             // in.
             pugi::xml_node a = insured(d, "1");
             section(d, a, "asiguratB1", {{"B1_1", "32"}, {"B1_2", "0"}});
         },
         {9, 0, 0, 0, 0}},
        {"a B1 of type 1 then one of type 32", {3, 2021},
         [](DeclarationDocument& d) {
             pugi::xml_node a = insured(d, "1");
             section(d, a, "asiguratB1", {{"B1_1", "1"}});
             section(d, a, "asiguratB1", {{"B1_1", "32"}});
         },
         {10, 1, 0, 1, 0}},
        {"two employee B1 counted once", {3, 2021},
         [](DeclarationDocument& d) {
             // The employee and health numbers count persons, not sections, so two B1 of employee
             // types still give 1. The base and the pension come from B4.
             pugi::xml_node a = insured(d, "1");
             section(d, a, "asiguratB1", {{"B1_1", "1"}});
             section(d, a, "asiguratB1", {{"B1_1", "2"}});
             section(d, a, "asiguratB4", {{"B4_5", "4000"}, {"B4_8", "1000"}});
         },
         {10, 1, 1, 1, 4000}},
        {"a B4 with B4_20 and B4_27", {3, 2021},
         [](DeclarationDocument& d) {
             pugi::xml_node a = insured(d, "2");
             section(d, a, "asiguratB1", {{"B1_1", "1"}});
             // With these two attributes present the 4000 of B4_5 stays out of the base, while the
             // person is still counted for the pension although there is no B4_8.
             section(d, a, "asiguratB4", {{"B4_5", "4000"}, {"B4_20", "5"}, {"B4_27", "7"}});
         },
         {10, 0, 1, 1, 0}},
        {"returned leave in B11 and B3", {3, 2017},
         [](DeclarationDocument& d) {
             pugi::xml_node a = insured(d, "1");
             pugi::xml_node b1 = section(d, a, "asiguratB1", {{"B1_1", "1"}});
             // The 300 of the B11 is taken off the base and the 100 and 50 of B3 are added, which
             // gives -150. The results may go below zero, and the pension number does so as well,
             // with -1.
             section(d, b1, "asiguratB11", {{"B11_1", "2"}, {"B11_3", "300"}});
             section(d, a, "asiguratB3", {{"B3_12", "100"}, {"B3_10", "50"}});
         },
         {10, 1, -1, 1, -300 + 150}},
        {"section A and B sections: A only", {3, 2021},
         [](DeclarationDocument& d) {
             pugi::xml_node a = insured(d, "1");
             // Once there is a section A the B sections are not read: the base is 3000 and not
             // 7000, and the person is counted once.
             section(d, a, "asiguratA", {{"A_1", "1"}, {"A_11", "3000"}, {"A_14", "750"}});
             section(d, a, "asiguratB1", {{"B1_1", "2"}});
             section(d, a, "asiguratB4", {{"B4_5", "4000"}, {"B4_8", "1000"}});
         },
         {10, 1, 1, 1, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Declaration d(c.period);
        c.build(d.doc);
        // The whole text is compared before and after, so an attribute or section added by the
        // counting would show up even where the five results are right.
        const std::string before = d.doc.text();
        EXPECT_EQ(CountInsured(d.doc, c.period, 10), c.expected);
        EXPECT_EQ(d.doc.text(), before) << "the pass changes nothing";
    }
}

} // namespace
