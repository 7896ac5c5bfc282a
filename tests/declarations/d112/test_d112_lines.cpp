// A pay line's working values and run totals, and the insured person it writes, without a
// server: a table of the cases of the bases (the floor, the hour floor, the exemptions, the
// external employee, the construction totals by period), the readings of the line (rounding,
// a day of 0 hours, a JSON amount that is no whole number), and golden `asigurat` elements of
// sections A, A1 and C compared byte for byte.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/InsuredPerson.h"
#include "declarations/d112/InsuredSections.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/PayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace rr::declarations::d112;

namespace {

using Values = std::map<std::string, std::string>;

// A plain full-time contract of 3000 lei in a month of 21 working days, every contribution paid.
Values plain()
{
    return {{"cnp", "1800101000011"}, {"idpers", "7"}, {"nume", " POPESCU "}, {"prenume", "ION "},
            {"tip_asigurat", "1"}, {"motiv_scutire_impozit", "0"}, {"grupamunca", "3"}, {"tasca", "0"},
            {"orepezi", "8"}, {"orenorma", "8"}, {"orenormale", "168"}, {"orelucrate", "168"}, {"norma_somaj", "168"},
            {"salbrut", "3000"}, {"baza_somaj", "3000"}, {"baza_cas", "3000"}, {"baza_sanatate", "3000"},
            {"cas", "750"}, {"cass", "300"}, {"somaj", "15"}, {"impozit", "195"}, {"salnet", "1755"},
            {"platestecas", "t"}, {"platestecass", "t"}, {"platestesomaj", "t"}, {"plateste_cci", "t"},
            {"plateste_fambp", "t"}, {"platesteimpozit", "t"}, {"pensionar", "f"}, {"tip_contract", "1"},
            {"exceptie_4", "0"}, {"dataangajarii", "2020-01-15"}, {"idcasaasigurari", "1"}, {"myjson", "{}"}};
}

Values with(Values v, const Values& changes)
{
    for (const auto& [k, x] : changes) v[k] = x;
    return v;
}

MonthParameters month2021()
{
    MonthParameters m;
    m.zilelucratoare = 21;
    m.salminim = 2300;
    m.procentcassangajat = *rr::Decimal::parse("10");
    m.salminim_constructii = 3000;
    m.salminim_studii_superioare = 2350;
    m.plafon_cam_constructii = 30000;
    return m;
}

// ------------------------------------------------------------------- the working values

struct ValueCase {
    const char* name;
    Period period;
    Values line;
    std::function<void(MonthParameters&)> month;
    WorkingValues expected;
    std::function<void(const RunTotals&)> totals;
};

TEST(D112Lines, TheWorkingValuesAndTheTotalsOfALine)
{
    auto wv = [](std::int64_t days, std::int64_t minimum, std::int64_t cass, std::int64_t cas, std::int64_t gross,
                 std::int64_t hours, std::int64_t tax) {
        WorkingValues v;
        v.workedDays = days;
        v.minimumWage = minimum;
        v.cassBase = cass;
        v.casBase = cas;
        v.grossIncome = gross;
        v.insuredHours = hours;
        v.workPointTax = tax;
        return v;
    };
    const std::vector<ValueCase> cases = {
        {"plain", {3, 2021}, plain(), {}, wv(21, 2300, 3000, 3000, 3000, 168, 195),
         [](const RunTotals& t) {
             EXPECT_EQ(t.cassEmployerBaseTotal, 3000);
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 3000);
             EXPECT_EQ(t.payBaseByGroup[2], 3000);
             EXPECT_EQ(t.individualCasTotal, 750);
             EXPECT_EQ(t.individualCassTotal, 300);
             EXPECT_EQ(t.wageTaxTotal, 195 + 40);
             EXPECT_EQ(t.constructionCasTotal, 0);
         }},
        {"no health contribution", {3, 2021}, with(plain(), {{"platestecass", "f"}}), {}, wv(21, 2300, 0, 3000, 3000, 168, 195),
         [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 0); }},
        // 25 days of 8 hours in a month of 21 and a pay below the minimum: floored, the days capped
        {"25 days floored and capped", {3, 2021}, with(plain(), {{"orelucrate", "200"}, {"salbrut", "1000"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 200, 195),
         [](const RunTotals& t) {
             EXPECT_EQ(t.cassEmployerBaseTotal, 2300);
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 2300);
             EXPECT_EQ(t.payBaseByGroup[2], 1000);
         }},
        // the consultant teacher's floor goes by hours: 40 x 2300 / 168 = 547.6
        {"consultant teacher's hour floor", {3, 2021},
         with(plain(), {{"profesorconsultant", "t"}, {"orelucrate", "40"}, {"salbrut", "300"}}), {},
         wv(5, 2300, 300, 300, 300, 40, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 548); }},
        // the exempt base equal to the pension base keeps it unfloored
        {"scutireog6 equal to the base", {3, 2021}, with(plain(), {{"salbrut", "1000"}, {"scutireog6", "1000"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195),
         [](const RunTotals& t) {
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 1000);
             EXPECT_EQ(t.cassEmployerBaseTotal, 2300);
         }},
        // a month's norm of 0 hours gives a floor of 0, not a fault
        {"consultant teacher without a norm", {3, 2021},
         with(plain(), {{"profesorconsultant", "t"}, {"orelucrate", "40"}, {"orenormale", "0"}, {"salbrut", "300"}}), {},
         wv(5, 2300, 300, 300, 300, 40, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 300); }},
        {"type 20 has no gross income", {3, 2021}, with(plain(), {{"tip_asigurat", "20"}}), {},
         wv(21, 2300, 3000, 3000, 0, 168, 195), {}},
        // an external employee of a company of type 7: no CAS totals, the CASS still counts
        {"external employee of a type-7 company", {3, 2021}, with(plain(), {{"angajatextern", "t"}}),
         [](MonthParameters& m) { m.tipsalarizare = 7; }, wv(21, 2300, 3000, 3000, 3000, 168, 195),
         [](const RunTotals& t) {
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 0);
             EXPECT_EQ(t.payBaseByGroup[2], 0);
             EXPECT_EQ(t.individualCasTotal, 0);
             EXPECT_EQ(t.constructionCasTotal, 0);
             EXPECT_EQ(t.individualCassTotal, 300);
             EXPECT_EQ(t.noFambpBaseTotal, 0);
         }},
        {"reason 7 in May 2019 counts as construction", {5, 2019}, with(plain(), {{"motiv_scutire_impozit", "7"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), [](const RunTotals& t) {
             EXPECT_EQ(t.constructionCasTotal, 750);
             EXPECT_EQ(t.individualCasTotal, 0);
         }},
        {"reason 7 in August 2019 does not", {8, 2019}, with(plain(), {{"motiv_scutire_impozit", "7"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), [](const RunTotals& t) {
             EXPECT_EQ(t.constructionCasTotal, 0);
             EXPECT_EQ(t.individualCasTotal, 750);
         }},
        {"type 25 in August 2019 does, with its own minimum", {8, 2019}, with(plain(), {{"tip_asigurat", "25"}}), {},
         wv(21, 3000, 3000, 3000, 3000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.constructionCasTotal, 750); }},
        {"type 26 takes its minimum from 2019", {3, 2021}, with(plain(), {{"tip_asigurat", "26"}, {"salbrut", "1000"}}), {},
         wv(21, 2350, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 2350); }},
        {"type 25 before 2019 takes the general minimum", {12, 2018}, with(plain(), {{"tip_asigurat", "25"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), {}},
        // no floor before August 2017, nor with the exception
        {"no floor before August 2017", {7, 2017}, with(plain(), {{"salbrut", "1000"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 1000); }},
        {"no floor with the exception", {3, 2021}, with(plain(), {{"salbrut", "1000"}, {"exceptie_4", "1"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 1000); }},
        // a day of 0 hours gives 0 days, not a fault
        {"hours a day of 0", {3, 2021}, with(plain(), {{"orepezi", "0"}, {"exceptie_4", "1"}}), {},
         wv(0, 2300, 3000, 3000, 3000, 168, 195), {}},
        // whole numbers from numeric columns: halves away from zero
        {"halves away from zero", {3, 2021}, with(plain(), {{"salbrut", "2999.5"}, {"impozit", "194.5"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), {}},
        // medical leave of the employer: out of the pension base, in the leave base with the debit
        {"medical leave base", {3, 2021}, with(plain(), {{"suma_cmu", "200"}, {"suma_cma", "100"}}), {},
         [] {
             WorkingValues v;
             v.workedDays = 21;
             v.minimumWage = 2300;
             v.cassBase = 2900;
             v.casBase = 2700;
             v.grossIncome = 2900;
             v.insuredHours = 168;
             v.workPointTax = 195;
             v.medicalLeaveBase = 300 + 11;
             return v;
         }(),
         [](const RunTotals& t) { EXPECT_EQ(t.leaveBaseByGroup[2], 311); }},
        // stop-production hours count from 2020 only with the key
        {"stop production without the key", {3, 2021}, with(plain(), {{"orelucrate", "120"}, {"orestopproductie", "48"}}), {},
         wv(15, 2300, 3000, 3000, 3000, 120, 195), {}},
        {"stop production with the key", {3, 2021},
         with(plain(), {{"orelucrate", "120"}, {"orestopproductie", "48"}, {"myjson", "{\"condstpprod\":\"1\"}"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonthParameters m = month2021();
        if (c.month) c.month(m);
        LineContext context;
        context.otherSumsTax = 40;
        context.workPointId = 1;
        context.debitB37 = 11;
        context.debitSanatate = 5;
        RunTotals t;
        WorkingValues v = ComputeLineValues(PayLine(c.line), m, c.period, context, {}, t);
        WorkingValues expected = c.expected;
        expected.workPointTax += 40;
        v.sectionType = 0;
        EXPECT_EQ(v.workedDays, expected.workedDays);
        EXPECT_EQ(v.minimumWage, expected.minimumWage);
        EXPECT_EQ(v.cassBase, expected.cassBase);
        EXPECT_EQ(v.casBase, expected.casBase);
        EXPECT_EQ(v.grossIncome, expected.grossIncome);
        EXPECT_EQ(v.insuredHours, expected.insuredHours);
        EXPECT_EQ(v.medicalLeaveBase, expected.medicalLeaveBase);
        EXPECT_EQ(v.workPointTax, expected.workPointTax);
        if (c.totals) c.totals(t);
    }
}

TEST(D112Lines, AJsonAmountThatIsNoWholeNumberStopsNamingThePersonAndTheKey)
{
    RunTotals t;
    const PayLine line(with(plain(), {{"myjson", "{\"suma_riscmaternal\":\"12.5\"}"}}));
    try {
        ComputeLineValues(line, month2021(), {3, 2021}, {}, {}, t);
        FAIL() << "no error";
    } catch (const PayLineError& e) {
        EXPECT_NE(std::string(e.what()).find("POPESCU ION"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("suma_riscmaternal"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------ the insured element

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Written {
    std::string text;                 // the `asigurat` elements as the saved file carries them
    RunTotals totals;
    std::vector<std::string> warnings, unemploymentCodes;
};

// The lines through the person writer into a document of the period, then rebuilt as saved.
Written write(const Period& period, const std::vector<Values>& lines, const PersonFacts& facts = {},
              std::function<void(MonthParameters&)> change = {}, bool construction = false)
{
    DeclarationDocument doc;
    doc.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>\n");
    MonthParameters m = month2021();
    if (change) change(m);
    int next = 1;
    Written w;
    std::unordered_map<std::string, pugi::xml_node> byCode;
    InsuredRun run{doc, period, m, false, construction, next, w.totals, w.unemploymentCodes, byCode,
                   [&](const std::string& s) { w.warnings.push_back(s); }};
    for (const Values& v : lines) {
        const PayLine line(v);
        const WorkingValues values = ComputeLineValues(line, m, period, {}, {}, w.totals);
        PersonFacts f = facts;
        f.house = "CASMB";
        WriteInsuredLine(run, line, values, {}, f);
    }
    DeclarationDocument rebuilt;
    MergeInsuredSections(doc, rebuilt, period);
    std::ostringstream out;
    for (pugi::xml_node a = rebuilt.root().first_child(); a; a = a.next_sibling()) a.print(out, "  ");
    w.text = out.str();
    return w;
}

void golden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/asigurat/" + name + ".xml";
    if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(path)) << name;
}

TEST(D112Persons, APlainContractGetsSectionAByPeriod)
{
    // 2017: the norm rule, A_10 and A_20; 2018: half-time "P4"; 2021: a full norm of 168 hours
    // leaves A_7 at 0; half an hour a day is "P1"
    golden("plain_2017_09", write({9, 2017}, {plain()}).text);
    golden("half_time_2018_05", write({5, 2018}, {with(plain(), {{"orepezi", "4"}, {"orelucrate", "84"}})}).text);
    golden("plain_2021_03", write({3, 2021}, {plain()}).text);
    golden("half_hour_2021_03", write({3, 2021}, {with(plain(), {{"orepezi", "0.5"}, {"orelucrate", "10.5"}, {"exceptie_4", "1"}})}).text);
    // 5 days of secondment in 2020 with the key: 40 hours and 5 days more
    golden("secondment_days_2020_11",
           write({11, 2020}, {with(plain(), {{"orelucrate", "128"}, {"zile_detasare", "5"}, {"myjson", "{\"sumdetcons\":\"1\"}"}})}).text);
    golden("contract_kind_5_2021_03", write({3, 2021}, {with(plain(), {{"tip_contract", "5"}})}).text);
    golden("consultant_teacher_2021_03",
           write({3, 2021}, {with(plain(), {{"profesorconsultant", "t"}, {"orelucrate", "40"}, {"salbrut", "600"}}),
                             with(plain(), {{"cnp", "1800101000022"}, {"profesorconsultant", "t"}, {"orelucrate", "0"},
                                            {"salbrut", "0"}})})
               .text);
    // a code beginning with 9: the foreigner's code repeated in cisAsig
    golden("foreigner_2021_03", write({3, 2021}, {with(plain(), {{"cnp", "9800101000011 "}})}).text);
}

TEST(D112Persons, TypeNineteenIsInSectionCBeforeOctober2017)
{
    const Values contractor = with(plain(), {{"tip_asigurat", "19"}, {"platestesomaj", "f"}, {"suma_cml", "100"}});
    const Written sep = write({9, 2017}, {contractor, with(contractor, {{"salbrut", "1000"}, {"platestecas", "f"}})});
    golden("type19_two_contracts_2017_09", sep.text);
    EXPECT_EQ(sep.totals.contractorCount, 2);
    EXPECT_EQ(sep.totals.contractorCasCount, 1);
    EXPECT_EQ(sep.totals.contractorCasBaseTotal, 2900);
    EXPECT_EQ(sep.totals.contractorFambpBaseTotal, 2900 + 900);
    EXPECT_EQ(sep.totals.contractorCciBaseTotal, 2900 + 900);
    EXPECT_TRUE(sep.unemploymentCodes.empty());
    // from October 2017 no section C: with two contracts the lines take the B path
    PersonFacts twoContracts;
    twoContracts.otherContract = true;
    const Written oct = write({10, 2017}, {contractor, contractor}, twoContracts);
    golden("type19_two_contracts_2017_10", oct.text);
    EXPECT_EQ(oct.totals.contractorCount, 0);
}

TEST(D112Persons, ARepeatedLineTurnsSectionAIntoBSections)
{
    const Written w = write({3, 2021}, {plain(), with(plain(), {{"salbrut", "1000"}, {"baza_somaj", "1000"}, {"somaj", "5"}})});
    golden("repeat_2021_03", w.text);
    ASSERT_EQ(w.warnings.size(), 1u) << "from 2018 A_10 is never there";
    EXPECT_EQ(w.warnings[0], DuplicateLinesMessage("POPESCU ION"));
    EXPECT_EQ(w.totals.unemploymentBaseTotal, 3000 + 1000);
    EXPECT_EQ(w.totals.individualUnemploymentTotal, 15 + 5);
    EXPECT_EQ(w.unemploymentCodes, std::vector<std::string>{"1800101000011"});
    // before 2018 A_10 is there: no message
    EXPECT_TRUE(write({9, 2017}, {plain(), plain()}).warnings.empty());
}

TEST(D112Persons, TheHireDateReturnsToTheMonthsFirstDayAfterAMonthWithoutPay)
{
    PersonFacts unpaid;
    unpaid.paidLastMonth = true;
    unpaid.lastMonthNet = 0;
    golden("return_rule_2021_01", write({1, 2021}, {plain()}, unpaid).text);
    // paid last month, no pay rows, or hired in the month: the hire date stays
    PersonFacts paid = unpaid;
    paid.lastMonthNet = 1500;
    for (const Written& w : {write({1, 2021}, {plain()}, paid), write({1, 2021}, {plain()}),
                             write({1, 2021}, {with(plain(), {{"dataangajarii", "2021-01-11"}})}, unpaid)})
        EXPECT_EQ(w.text.find("dataAng=\"01.01.2021\""), std::string::npos) << w.text;
    // no net pay this month either: stays
    EXPECT_NE(write({1, 2021}, {with(plain(), {{"salnet", "0"}})}, unpaid).text.find("dataAng=\"15.01.2020\""), std::string::npos);
}

TEST(D112Persons, SecondmentsAndCoInsuredPersons)
{
    PersonFacts f;
    for (int k = 1; k <= 5; ++k) {
        Secondment s;
        s.kind = k == 1 ? 1 : 3 + k % 4;
        s.fiscalCode = k == 2 ? "" : "RO" + std::to_string(1000 + k);
        s.from = {1, 3, 2020};
        s.to = {k, 6, 2020};
        s.stateKind = 1;
        s.state = "AT";
        s.agreement = k % 2 == 0;
        s.paysCas = true;
        s.paysCam = k == 1;
        f.secondments.push_back(s);
    }
    f.coInsured = {{0, "2900101000001", "ALB", "ANA", true},  {2, "5100101000002", "BAN", "RADU", true},
                   {1, "2800101000003", "CAR", "IOANA", true}, {0, "2900101000004", "DAN", "MIRA", false},
                   {0, "2900101000005", "ENE", "OANA", true},  {0, "2900101000006", "FAN", "ELA", true}};
    // from April 2020: the flags of the first, five det1, three co-insured (no child, not the
    // unreported one)
    golden("secondments_2020_05", write({5, 2020}, {plain()}, f).text);
    // from October 2019 to March 2020: the first secondment on the person
    golden("secondment_2019_11", write({11, 2019}, {plain()}, f).text);
    // before October 2019: none
    EXPECT_EQ(write({9, 2019}, {plain()}, f).text.find("detasat"), std::string::npos);
    // a repeat line writes neither again
    const std::string twice = write({5, 2020}, {plain(), plain()}, f).text;
    std::size_t det = 0;
    for (std::size_t at = twice.find("<det1"); at != std::string::npos; at = twice.find("<det1", at + 1)) ++det;
    EXPECT_EQ(det, 5u);
}

TEST(D112Persons, SectionA1SplitsTheConstructionIncome)
{
    const Values builder = with(plain(), {{"tip_asigurat", "25"}, {"motiv_scutire_impozit", "7"}});
    struct Case {
        const char* golden;
        Period period;
        Values line;
        std::int64_t camBase, camConstructionBase;
    };
    const std::vector<Case> cases = {
        // above the cap: 30000 stays, 5000 moves
        {"a1_cap_2021_03", {3, 2021}, with(builder, {{"salbrut", "35000"}, {"baza_cas", "35000"}}), 5000, 30000},
        // July 2019: 40 % in the first part, the second part under condition 2 less tcpl 200
        {"a1_july_2019", {7, 2019},
         with(builder, {{"salbrut", "10000"},
                        {"myjson", "{\"przl201907_1\":\"0.4\",\"condConstr2\":\"t\",\"tcpl\":\"200\",\"zl201907_1\":\"9\","
                                   "\"zl201907_2\":\"14\",\"A_12i\":\"20\",\"A_12tcpl\":\"30\",\"SalBrut_A\":\"10000\"}"}}),
         4200, 5800},
        {"a1_august_2019", {8, 2019}, with(builder, {{"salbrut", "8000"}}), 0, 8000},
        {"a1_2020_secondment", {6, 2020},
         with(builder, {{"salbrut", "8000"}, {"orelucrate", "152"}, {"zile_detasare", "2"}, {"myjson", "{\"sumdetcons\":\"2\",\"tcpl\":\"1000\"}"}}), 1000,
         7000},
        {"a1_not_exempt_2021_03", {3, 2021}, with(builder, {{"motiv_scutire_impozit", "0"}}), 3000, 0},
        {"a1_other_type_2021_03", {3, 2021}, plain(), 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const Written w = write(c.period, {c.line}, {}, {}, true);
        golden(c.golden, w.text);
        EXPECT_EQ(w.totals.camBaseTotal, c.camBase);
        EXPECT_EQ(w.totals.camConstructionBaseTotal, c.camConstructionBase);
    }
    // exactly 30000 is not capped; before July 2019 or without the regime no A1
    const std::string exactly = write({3, 2021}, {with(builder, {{"salbrut", "30000"}})}, {}, {}, true).text;
    EXPECT_NE(exactly.find("A_5i=\"0\""), std::string::npos) << exactly;
    EXPECT_NE(exactly.find("A_5f=\"30000\""), std::string::npos) << exactly;
    EXPECT_EQ(write({6, 2019}, {builder}, {}, {}, true).text.find("asiguratA1"), std::string::npos);
    EXPECT_EQ(write({3, 2021}, {builder}, {}, {}, false).text.find("asiguratA1"), std::string::npos);
}

} // namespace
