// A pay line's working values and run totals, and the insured person it writes, without a
// server: a table of the cases of the bases (the floor, the hour floor, the exemptions, the
// external employee, the construction totals by period), the readings of the line (rounding,
// a day of 0 hours, a JSON amount that is no whole number), and golden `asigurat` elements of
// sections A, A1 and C compared byte for byte.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/InsuredBSections.h"
#include "declarations/d112/InsuredPerson.h"
#include "declarations/d112/InsuredSections.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/PayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace rr::declarations::d112;

namespace {

using Values = std::map<std::string, std::string>;

// A plain full-time contract of 3000 lei in a month of 21 working days, every contribution paid.
Values plain()
{
    // The figures agree with each other, and many expected values below are traced from them: cas
    // 750 is a quarter of 3000, cass 300 a tenth, somaj 15 is 0.5 %, impozit 195 is a tenth of
    // 3000 - 750 - 300 = 1950, and salnet 1755 is 1950 - 195. The three contributions add up to
    // 1065, the figure seen in the income sections. The blanks around the two names are
    // deliberate: the error tests expect them trimmed.
    return {{"cnp", "1800101000011"}, {"idpers", "7"}, {"nume", " POPESCU "}, {"prenume", "ION "},
            {"tip_asigurat", "1"}, {"motiv_scutire_impozit", "0"}, {"grupamunca", "3"}, {"tasca", "0"},
            {"orepezi", "8"}, {"orenorma", "8"}, {"orenormale", "168"}, {"orelucrate", "168"}, {"norma_somaj", "168"},
            {"salbrut", "3000"}, {"baza_somaj", "3000"}, {"baza_cas", "3000"}, {"baza_sanatate", "3000"},
            {"baza_cam", "3000"}, {"cas", "750"}, {"cass", "300"}, {"somaj", "15"}, {"impozit", "195"}, {"salnet", "1755"},
            {"platestecas", "t"}, {"platestecass", "t"}, {"platestesomaj", "t"}, {"plateste_cci", "t"},
            {"plateste_fambp", "t"}, {"platesteimpozit", "t"}, {"pensionar", "f"}, {"tip_contract", "1"},
            {"exceptie_4", "0"}, {"dataangajarii", "2020-01-15"}, {"idcasaasigurari", "1"}, {"myjson", "{}"}};
}

Values with(Values v, const Values& changes)
{
    // The line comes in by value, so a shared base line is not altered by the variant made from
    // it. A column already there is overwritten and a new one is added; a column cannot be removed
    // this way, only emptied.
    for (const auto& [k, x] : changes) v[k] = x;
    return v;
}

// The line with another gross and the engine's bases of it: with no tax-free slice, no sick pay
// and no tickets every base is the gross.
Values earning(Values v, const std::string& gross)
{
    // Only the gross and the four bases follow the new amount. The contributions, the tax and the
    // net keep the values of the line passed in, which is why a case with a gross of 1000 still
    // expects a tax of 195 and a repeated line of 1000 sets its own somaj.
    for (const char* column : {"salbrut", "baza_somaj", "baza_cas", "baza_sanatate", "baza_cam"}) v[column] = gross;
    return v;
}

// One set of parameters serves every period in the tests, 2011 to 2025, because the period travels
// separately. A test that needs another minimum wage or a company setting changes its own copy
// through a callback. The income tax rate is not set here; write() adds it, since the exempted tax
// is worked out from it.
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
    // Shown through SCOPED_TRACE, so a failed comparison inside the shared loop says which row of
    // the table it belongs to.
    const char* name;
    Period period;
    Values line;
    // May be left empty: the loop tests the function before calling it, and the row then runs on
    // the unchanged month.
    std::function<void(MonthParameters&)> month;
    // The tax in here is the line's own, without the 40 lei of other sums that the loop puts in
    // the context; the loop adds them once before comparing.
    WorkingValues expected;
    // May be left empty when a row checks only the working values. When present it gets the totals
    // of this one line, as each row starts from a fresh RunTotals.
    std::function<void(const RunTotals&)> totals;
};

TEST(D112Lines, TheWorkingValuesAndTheTotalsOfALine)
{
    // The arguments are seven plain integers, so their order is the only protection against a
    // mix-up: days, minimum wage, health base, pension base, gross, hours, tax. Note that the
    // health base comes before the pension base.
    auto wv = [](std::int64_t days, std::int64_t minimum, std::int64_t cass, std::int64_t cas, std::int64_t gross,
                 std::int64_t hours, std::int64_t tax) {
        // medicalLeaveBase is left at its default here, and the loop compares it too. So every row
        // built with this helper also checks that the debit of 11 in the context does not create a
        // leave base on a line that has no leave.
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
    // Each row changes as little as possible from the plain line, so the difference from the first
    // row shows the rule under test. The working values keep the line's own bases; the floors show
    // only in the run totals, which is why many rows need the extra callback.
    const std::vector<ValueCase> cases = {
        {"plain", {3, 2021}, plain(), {}, wv(21, 2300, 3000, 3000, 3000, 168, 195),
         [](const RunTotals& t) {
             // The plain pay of 3000 is above the minimum of 2300, so no floor acts and both the
             // floored totals and the pay base are the gross.
             EXPECT_EQ(t.cassEmployerBaseTotal, 3000);
             // The arrays by work group start at 0, so group 3 of the plain line is found at index
             // 2, group 2 at index 1 and group 1 at index 0.
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 3000);
             EXPECT_EQ(t.payBaseByGroup[2], 3000);
             EXPECT_EQ(t.individualCasTotal, 750);
             EXPECT_EQ(t.individualCassTotal, 300);
             // The run's wage tax takes the line's 195 and also the 40 lei of tax on other sums
             // that come through the context.
             EXPECT_EQ(t.wageTaxTotal, 195 + 40);
             EXPECT_EQ(t.constructionCasTotal, 0);
         }},
        {"no health contribution", {3, 2021}, with(plain(), {{"platestecass", "f"}}), {}, wv(21, 2300, 0, 3000, 3000, 168, 195),
         [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 0); }},
        // 25 days of 8 hours in a month of 21 and a pay below the minimum: floored, the days capped
        {"25 days floored and capped", {3, 2021}, with(earning(plain(), "1000"), {{"orelucrate", "200"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 200, 195),
         [](const RunTotals& t) {
             // The 200 hours make 25 days, capped at the month's 21, while the insured hours stay
             // 200. The floor lifts the two floored totals to 2300; the pay base by group and the
             // working values keep the real 1000.
             EXPECT_EQ(t.cassEmployerBaseTotal, 2300);
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 2300);
             EXPECT_EQ(t.payBaseByGroup[2], 1000);
         }},
        // the consultant teacher's floor goes by hours: 40 x 2300 / 168 = 547.6
        {"consultant teacher's hour floor", {3, 2021},
         with(earning(plain(), "300"), {{"profesorconsultant", "t"}, {"orelucrate", "40"}}), {},
         wv(5, 2300, 300, 300, 300, 40, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 548); }},
        // the exempt base equal to the pension base keeps it unfloored
        {"scutireog6 equal to the base", {3, 2021}, with(earning(plain(), "1000"), {{"scutireog6", "1000"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195),
         [](const RunTotals& t) {
             // With scutireog6 equal to the pension base of 1000, the pension total keeps 1000.
             // The health total is still lifted to 2300, so the two floors have to be decided
             // separately.
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 1000);
             EXPECT_EQ(t.cassEmployerBaseTotal, 2300);
         }},
        // a month's norm of 0 hours gives a floor of 0, not a fault
        {"consultant teacher without a norm", {3, 2021},
         with(earning(plain(), "300"), {{"profesorconsultant", "t"}, {"orelucrate", "40"}, {"orenormale", "0"}}), {},
         wv(5, 2300, 300, 300, 300, 40, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 300); }},
        {"type 20 has no gross income", {3, 2021}, with(plain(), {{"tip_asigurat", "20"}}), {},
         wv(21, 2300, 3000, 3000, 0, 168, 195), {}},
        // an external employee of a company of type 7: no CAS totals, the CASS still counts
        {"external employee of a type-7 company", {3, 2021}, with(plain(), {{"angajatextern", "t"}}),
         [](MonthParameters& m) { m.tipsalarizare = 7; }, wv(21, 2300, 3000, 3000, 3000, 168, 195),
         [](const RunTotals& t) {
             // The pension side of an external employee stays out of both the ordinary and the
             // construction totals, and the pay base by group is 0 as well. The health
             // contribution of 300 still reaches its total, so the line is not skipped as a whole.
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 0);
             EXPECT_EQ(t.payBaseByGroup[2], 0);
             EXPECT_EQ(t.individualCasTotal, 0);
             EXPECT_EQ(t.constructionCasTotal, 0);
             EXPECT_EQ(t.individualCassTotal, 300);
             EXPECT_EQ(t.noFambpBaseTotal, 0);
         }},
        {"reason 7 in May 2019 counts as construction", {5, 2019}, with(plain(), {{"motiv_scutire_impozit", "7"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), [](const RunTotals& t) {
             // The 750 lei go to one of two totals, not to both: construction takes them or the
             // individual total does. The pair of checks in this row and in the August row pins
             // the month from which reason 7 alone no longer decides it.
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
        {"type 26 takes its minimum from 2019", {3, 2021}, with(earning(plain(), "1000"), {{"tip_asigurat", "26"}}), {},
         wv(21, 2350, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 2350); }},
        {"type 25 before 2019 takes the general minimum", {12, 2018}, with(plain(), {{"tip_asigurat", "25"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), {}},
        // no floor before August 2017, nor with the exception
        {"no floor before August 2017", {7, 2017}, earning(plain(), "1000"), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 1000); }},
        {"no floor with the exception", {3, 2021}, with(earning(plain(), "1000"), {{"exceptie_4", "1"}}), {},
         wv(21, 2300, 1000, 1000, 1000, 168, 195), [](const RunTotals& t) { EXPECT_EQ(t.cassEmployerBaseTotal, 1000); }},
        // a day of 0 hours gives 0 days, not a fault
        {"hours a day of 0", {3, 2021}, with(plain(), {{"orepezi", "0"}, {"exceptie_4", "1"}}), {},
         wv(0, 2300, 3000, 3000, 3000, 168, 195), {}},
        // whole numbers from numeric columns: halves away from zero
        {"halves away from zero", {3, 2021}, with(earning(plain(), "2999.5"), {{"impozit", "194.5"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195), {}},
        // 200 lei of the employer's sick pay and 100 of the fund's in a gross of 3000, as the engine
        // gives them in 2021: the pension base 3000 with its leave part plusbazacas 300, the
        // health base without the sick pay (2700: CASS takes it from 2024), the work-insurance
        // base with it (3000); the leave base takes the debit
        {"medical leave base", {3, 2021},
         with(plain(), {{"suma_cmu", "200"}, {"suma_cma", "100"}, {"plusbazacas", "300"}, {"baza_sanatate", "2700"}}), {},
         [] {
             // Built field by field because this row needs a leave base, which the positional
             // helper cannot set. The pension base in the working values is the column less its
             // leave part, 3000 - 300 = 2700, and here equals the health base only because of the
             // amounts chosen.
             WorkingValues v;
             v.workedDays = 21;
             v.minimumWage = 2300;
             v.cassBase = 2700;
             v.casBase = 2700;
             v.grossIncome = 3000;
             v.insuredHours = 168;
             v.workPointTax = 195;
             // The leave part plusbazacas, 300, plus debitB37, 11, from the context. The same sum
             // must reach the leave total of the line's work group, which the callback of this row
             // checks.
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
        // June 2025, a minimum-wage contract of 4050 lei with the 300 lei tax-free slice: every
        // base is the engine's, 3750, the slice in none of them (OUG 156/2024)
        {"the tax-free slice out of every base", {6, 2025},
         with(earning(plain(), "4050"), {{"suma_neimpozabila", "300"}, {"baza_cas", "3750"}, {"baza_sanatate", "3750"},
                        {"baza_somaj", "3750"}, {"baza_cam", "3750"}}),
         [](MonthParameters& m) { m.salminim = 4050; },
         wv(21, 4050, 3750, 3750, 3750, 168, 195),
         [](const RunTotals& t) {
             // The pay base takes the base column and not the gross: 4050 - 300 = 3750. With the
             // minimum wage also at 4050, flooring the 3750 without regard to the slice would lift
             // it back to 4050, and the two checks that follow exclude that.
             EXPECT_EQ(t.payBaseByGroup[2], 3750);
             // the slice is no shortfall of the minimum base
             EXPECT_EQ(t.cassEmployerBaseTotal, 3750);
             EXPECT_EQ(t.casBaseFlooredByGroup[2], 3750);
         }},
        // December 2017: a gross of 3000 holding a company aid of 500 counts the aid once
        {"the company aid is in the gross once", {12, 2017}, with(plain(), {{"ajutorunitate", "500"}}), {},
         wv(21, 2300, 3000, 3000, 3000, 168, 195),
         [](const RunTotals& t) {
             // A second count of the aid would show as 3500 in these totals.
             EXPECT_EQ(t.cassEmployerBaseTotal, 3000);
             EXPECT_EQ(t.payBaseByGroup[2], 3000);
         }},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each row, so a change made by one row's callback, such as the company
        // type 7, does not reach the next rows.
        MonthParameters m = month2021();
        if (c.month) c.month(m);
        LineContext context;
        // This amount reaches both the work point's tax and the run's wage tax total, so it is
        // visible in every row of the table. It differs from every other figure in use, which
        // makes a missing or doubled addition easy to recognise.
        context.otherSumsTax = 40;
        context.workPointId = 1;
        context.debitB37 = 11;
        context.debitSanatate = 5;
        // The totals accumulate over the lines they are passed to. Starting from zero here is what
        // lets a row state its totals as the amounts of a single line.
        RunTotals t;
        WorkingValues v = ComputeLineValues(PayLine(c.line), m, c.period, context, {}, t);
        WorkingValues expected = c.expected;
        // The table states the line's own tax of 195; the context's 40 lei are added here in one
        // place, giving 235 for every row.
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
    // The amount in the JSON text has a fraction, while the line's working values are whole lei.
    // The run must stop with an error that can be traced to the person, not round the amount
    // quietly.
    const PayLine line(with(plain(), {{"myjson", "{\"suma_riscmaternal\":\"12.5\"}"}}));
    try {
        ComputeLineValues(line, month2021(), {3, 2021}, {}, {}, t);
        FAIL() << "no error";
    } catch (const PayLineError& e) {
        // The names are stored with blanks around them, so finding them joined by a single blank
        // also proves that the message trims them. The second check asks for the JSON key, which
        // tells the clerk which amount to correct.
        EXPECT_NE(std::string(e.what()).find("POPESCU ION"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("suma_riscmaternal"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------ the insured element

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they are, which the byte-for-byte comparison needs. A file
    // that cannot be opened gives an empty string and no error, so a missing golden file shows up
    // as a failed comparison with the whole text printed.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything one run produces, gathered so that a test can check the text, the totals and the
// messages of the same call.
struct Written {
    std::string text;                 // the `asigurat` elements as the saved file carries them
    RunTotals totals;
    std::vector<std::string> warnings, unemploymentCodes;
    // Summed over all lines of the call, while the totals hold the run's own sum of exempted tax.
    // Tests compare the two to see that both sides receive the same amount.
    std::int64_t exemptConstruction = 0, exemptOther = 0;   // the lines' exempted tax for their work point
};

// The lines through the person writer into a document of the period, then rebuilt as saved.
Written write(const Period& period, const std::vector<Values>& lines, const PersonFacts& facts = {},
              std::function<void(MonthParameters&)> change = {}, bool construction = false,
              const std::vector<SpecialRegimes>& specials = {}, bool omitCasBaseInB4_3 = false,
              std::function<void(InsuredRun&)> adjust = {})
{
    // Several lines passed together go through one document, one set of totals and one map of
    // persons, in the order given. That is what lets a second line of the same person meet the
    // elements written by the first.
    DeclarationDocument doc;
    // An empty root with the namespace is enough for the person writer. The same root is used for
    // every period, since the tests look only at the elements below it.
    doc.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>\n");
    MonthParameters m = month2021();
    // The exempted tax of the construction regime is a percentage worked out by the writer, so the
    // rate has to be there before any line is written. The caller's change runs after it and may
    // replace it.
    m.procentimpozit = *rr::Decimal::parse("10");
    if (change) change(m);
    int next = 1;
    Written w;
    // One map for the whole call, next to the person counter. Both must outlive the loop over the
    // lines, because later lines depend on what earlier ones left there; that is why they are
    // created here and not for each line.
    std::unordered_map<std::string, pugi::xml_node> byCode;
    // The fourth and fifth values are flags and easy to swap; the construction regime is the
    // fifth. The message callback writes into the result, which lives as long as the run. Warnings
    // are therefore kept in the order in which the lines raise them.
    InsuredRun run{doc, period, m, false, construction, next, w.totals, w.unemploymentCodes, byCode,
                   [&](const std::string& s) { w.warnings.push_back(s); }, omitCasBaseInB4_3};
    // Runs after the run is built and before the first line, for settings that have no parameter
    // of their own, such as how many earlier months of technical unemployment are reported.
    if (adjust) adjust(run);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const PayLine line(lines[k]);
        // The regimes are matched to the lines by position. A list shorter than the lines leaves
        // the later lines without a regime, which some tests use to see what is carried over from
        // the first line.
        const SpecialRegimes special = k < specials.size() ? specials[k] : SpecialRegimes{};
        // Must come before the writer, which takes these values as input. The context is left at
        // its defaults here, so no tax of other sums is added as it is in the table of working
        // values.
        const WorkingValues values = ComputeLineValues(line, m, period, {}, special, w.totals);
        // A copy for each line, so that the health house can be set on it without touching the
        // caller's facts. Whatever house a test put there is replaced.
        PersonFacts f = facts;
        f.house = "CASMB";
        const LineSections sections = WriteInsuredLine(run, line, values, special, f);
        w.exemptConstruction += sections.exemptTaxConstruction;
        w.exemptOther += sections.exemptTaxOther;
    }
    // The text under test comes from the rebuilt document and not from the one the writer filled.
    // The sections are merged into the order of the saved file at this step, so tests that compare
    // positions depend on it.
    DeclarationDocument rebuilt;
    MergeInsuredSections(doc, rebuilt, period);
    std::ostringstream out;
    // Prints the children one after another without the root, so a golden file is a fragment and
    // may hold several persons side by side. The schema test relies on this when it places the
    // fragment inside a complete declaration.
    for (pugi::xml_node a = rebuilt.root().first_child(); a; a = a.next_sibling()) a.print(out, "  ");
    w.text = out.str();
    return w;
}

void golden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/asigurat/" + name + ".xml";
    // With the variable set, the file is rewritten from the current output and the comparison
    // below then passes by construction. Such a run proves nothing, so the changed files have to
    // be read before they are kept. The temporary stream is closed at the end of the statement,
    // hence before the file is read back.
    if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(path)) << name;
}

TEST(D112Persons, APlainContractGetsSectionAByPeriod)
{
    // 2017: the norm rule, A_10 and A_20; 2018: half-time "P4"; 2021: a full norm of 168 hours
    // leaves A_7 at 0; half an hour a day is "P1"
    golden("plain_2017_09", write({9, 2017}, {plain()}).text);
    // 84 hours at 4 a day are again 21 days, so only the norm differs from a full-time person.
    golden("half_time_2018_05", write({5, 2018}, {with(plain(), {{"orepezi", "4"}, {"orelucrate", "84"}})}).text);
    golden("plain_2021_03", write({3, 2021}, {plain()}).text);
    // 10.5 hours at half an hour a day make 21 days, which needs fractions to be kept until the
    // division is done. The exception in the line keeps the minimum-wage floor out of the figures.
    golden("half_hour_2021_03", write({3, 2021}, {with(plain(), {{"orepezi", "0.5"}, {"orelucrate", "10.5"}, {"exceptie_4", "1"}})}).text);
    // 5 days of secondment in 2020 with the key: 40 hours and 5 days more
    golden("secondment_days_2020_11",
           write({11, 2020}, {with(plain(), {{"orelucrate", "128"}, {"zile_detasare", "5"}, {"myjson", "{\"sumdetcons\":\"1\"}"}})}).text);
    golden("contract_kind_5_2021_03", write({3, 2021}, {with(plain(), {{"tip_contract", "5"}})}).text);
    // Two persons with different codes in one call. The second has neither pay nor hours, which
    // covers a consultant teacher whose days and hour floor both come to 0.
    golden("consultant_teacher_2021_03",
           write({3, 2021}, {with(earning(plain(), "600"), {{"profesorconsultant", "t"}, {"orelucrate", "40"}}),
                             with(earning(plain(), "0"), {{"cnp", "1800101000022"}, {"profesorconsultant", "t"}, {"orelucrate", "0"}})})
               .text);
    // a code beginning with 9: the foreigner's code repeated in cisAsig
    golden("foreigner_2021_03", write({3, 2021}, {with(plain(), {{"cnp", "9800101000011 "}})}).text);
}

TEST(D112Persons, TypeNineteenIsInSectionCBeforeOctober2017)
{
    // The contractor does not pay unemployment, and the 100 lei of suma_cml come off each
    // contract's base: 3000 - 100 = 2900 and 1000 - 100 = 900.
    const Values contractor = with(plain(), {{"tip_asigurat", "19"}, {"platestesomaj", "f"}, {"suma_cml", "100"}});
    const Written sep = write({9, 2017}, {contractor, with(earning(contractor, "1000"), {{"platestecas", "f"}})});
    golden("type19_two_contracts_2017_09", sep.text);
    EXPECT_EQ(sep.totals.contractorCount, 2);
    // Both contracts are counted as contractors, but the second does not pay CAS, so only the
    // first enters the CAS count and the CAS base of 2900. The other two bases take both, 2900 +
    // 900 = 3800.
    EXPECT_EQ(sep.totals.contractorCasCount, 1);
    EXPECT_EQ(sep.totals.contractorCasBaseTotal, 2900);
    EXPECT_EQ(sep.totals.contractorFambpBaseTotal, 2900 + 900);
    EXPECT_EQ(sep.totals.contractorCciBaseTotal, 2900 + 900);
    EXPECT_TRUE(sep.unemploymentCodes.empty());
    // from October 2017 no section C: with two contracts the lines take the B path
    PersonFacts twoContracts;
    // This flag says the person has another contract and sends even a single line to the B
    // sections. Later tests use it for the same purpose through twoContracts().
    twoContracts.otherContract = true;
    const Written oct = write({10, 2017}, {contractor, contractor}, twoContracts);
    golden("type19_two_contracts_2017_10", oct.text);
    EXPECT_EQ(oct.totals.contractorCount, 0);
}

TEST(D112Persons, ARepeatedLineTurnsSectionAIntoBSections)
{
    // Both lines carry the same personal code, so the second finds a person who already has
    // section A. The different gross and somaj make it visible that the totals add both lines,
    // 3000 + 1000 and 15 + 5.
    const Written w = write({3, 2021}, {plain(), with(earning(plain(), "1000"), {{"baza_somaj", "1000"}, {"somaj", "5"}})});
    golden("repeat_2021_03", w.text);
    // An assertion that ends the test, because the next check reads the first warning and would
    // read past the end of an empty list.
    ASSERT_EQ(w.warnings.size(), 1u) << "from 2018 A_10 is never there";
    EXPECT_EQ(w.warnings[0], DuplicateLinesMessage("POPESCU ION"));
    EXPECT_EQ(w.totals.unemploymentBaseTotal, 3000 + 1000);
    EXPECT_EQ(w.totals.individualUnemploymentTotal, 15 + 5);
    // The code is listed once although two lines paid unemployment: the list holds persons, while
    // the totals above add up lines.
    EXPECT_EQ(w.unemploymentCodes, std::vector<std::string>{"1800101000011"});
    // before 2018 A_10 is there: no message
    EXPECT_TRUE(write({9, 2017}, {plain(), plain()}).warnings.empty());
}

TEST(D112Persons, TheHireDateReturnsToTheMonthsFirstDayAfterAMonthWithoutPay)
{
    PersonFacts unpaid;
    // The rule needs both facts: there was a pay row last month and its net was 0. The variants
    // below break one condition at a time, and the last one shows that this month's net must not
    // be 0 either.
    unpaid.paidLastMonth = true;
    unpaid.lastMonthNet = 0;
    golden("return_rule_2021_01", write({1, 2021}, {plain()}, unpaid).text);
    // paid last month, no pay rows, or hired in the month: the hire date stays
    PersonFacts paid = unpaid;
    paid.lastMonthNet = 1500;
    // Three runs share one expectation: a net of 1500 last month, no pay row at all, and a hire
    // date inside the month itself. None of them may show the first day of January 2021.
    for (const Written& w : {write({1, 2021}, {plain()}, paid), write({1, 2021}, {plain()}),
                             write({1, 2021}, {with(plain(), {{"dataangajarii", "2021-01-11"}})}, unpaid)})
        EXPECT_EQ(w.text.find("dataAng=\"01.01.2021\""), std::string::npos) << w.text;
    // no net pay this month either: stays
    EXPECT_NE(write({1, 2021}, {with(plain(), {{"salnet", "0"}})}, unpaid).text.find("dataAng=\"15.01.2020\""), std::string::npos);
}

TEST(D112Persons, SecondmentsAndCoInsuredPersons)
{
    PersonFacts f;
    // Five secondments with differing data: the kinds come out as 1, 5, 6, 3 and 4, the second has
    // no fiscal code, the even ones are under an agreement and only the first pays CAM. A value
    // taken from the wrong entry therefore changes the text.
    for (int k = 1; k <= 5; ++k) {
        Secondment s;
        s.kind = k == 1 ? 1 : 3 + k % 4;
        s.fiscalCode = k == 2 ? "" : "RO" + std::to_string(1000 + k);
        s.from = {1, 3, 2020};
        // The end day follows the index, from 1 to 5 June 2020, so the order of the written
        // elements can be read from their dates.
        s.to = {k, 6, 2020};
        s.stateKind = 1;
        s.state = "AT";
        s.agreement = k % 2 == 0;
        s.paysCas = true;
        s.paysCam = k == 1;
        f.secondments.push_back(s);
    }
    // The six entries differ in their leading number and in their last flag, so the rule that
    // leaves out children and unreported persons has something to drop and others to keep.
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
    // Counts opening tags only, since a closing tag begins with a slash after the bracket. Five
    // after two lines means the second line did not append the list again; a second writing would
    // give ten.
    for (std::size_t at = twice.find("<det1"); at != std::string::npos; at = twice.find("<det1", at + 1)) ++det;
    EXPECT_EQ(det, 5u);
}

TEST(D112Persons, SectionA1SplitsTheConstructionIncome)
{
    // Both values are needed: the last two rows of the table drop one or both of them and then
    // expect the whole base outside construction.
    const Values builder = with(plain(), {{"tip_asigurat", "25"}, {"motiv_scutire_impozit", "7"}});
    struct Case {
        const char* golden;
        Period period;
        Values line;
        // The two parts of the work-insurance base, outside and inside construction. In every row
        // they add up to the line's whole base, for example 5000 + 30000 = 35000.
        std::int64_t camBase, camConstructionBase;
    };
    // In the July row 40 % of 10000 is 4000 and the rest 6000; tcpl 200 moves from the second part
    // to the first, giving 4200 and 5800. In the 2020 row tcpl 1000 moves the same way, and 152
    // hours plus 2 days of 8 make the full 168.
    const std::vector<Case> cases = {
        // above the cap: 30000 stays, 5000 moves
        {"a1_cap_2021_03", {3, 2021}, with(earning(builder, "35000"), {{"baza_cas", "35000"}}), 5000, 30000},
        // July 2019: 40 % in the first part, the second part under condition 2 less tcpl 200
        {"a1_july_2019", {7, 2019},
         with(earning(builder, "10000"),
                       {{"myjson", "{\"przl201907_1\":\"0.4\",\"condConstr2\":\"t\",\"tcpl\":\"200\",\"zl201907_1\":\"9\","
                                   "\"zl201907_2\":\"14\",\"A_12i\":\"20\",\"A_12tcpl\":\"30\",\"SalBrut_A\":\"10000\"}"}}),
         4200, 5800},
        {"a1_august_2019", {8, 2019}, earning(builder, "8000"), 0, 8000},
        {"a1_2020_secondment", {6, 2020},
         with(earning(builder, "8000"), {{"orelucrate", "152"}, {"zile_detasare", "2"}, {"myjson", "{\"sumdetcons\":\"2\",\"tcpl\":\"1000\"}"}}), 1000,
         7000},
        {"a1_not_exempt_2021_03", {3, 2021}, with(builder, {{"motiv_scutire_impozit", "0"}}), 3000, 0},
        {"a1_other_type_2021_03", {3, 2021}, plain(), 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The last argument turns the company's construction regime on. Without it no A1 element
        // is written, even for a builder, as the final check of this test shows.
        const Written w = write(c.period, {c.line}, {}, {}, true);
        golden(c.golden, w.text);
        EXPECT_EQ(w.totals.camBaseTotal, c.camBase);
        EXPECT_EQ(w.totals.camConstructionBaseTotal, c.camConstructionBase);
    }
    // exactly 30000 is not capped; before July 2019 or without the regime no A1
    const std::string exactly = write({3, 2021}, {earning(builder, "30000")}, {}, {}, true).text;
    // The cap itself still belongs to construction: at 30000 nothing moves, and only the amount
    // above it would. This is the boundary next to the 35000 of the table.
    EXPECT_NE(exactly.find("A_5i=\"0\""), std::string::npos) << exactly;
    EXPECT_NE(exactly.find("A_5f=\"30000\""), std::string::npos) << exactly;
    EXPECT_EQ(write({6, 2019}, {builder}, {}, {}, true).text.find("asiguratA1"), std::string::npos);
    EXPECT_EQ(write({3, 2021}, {builder}, {}, {}, false).text.find("asiguratA1"), std::string::npos);
}

// ------------------------------------------------------------------- the B sections

// The elements of that name in the written text, in their order (nested ones included).
std::vector<pugi::xml_node> elements(pugi::xml_document& doc, const std::string& text, const char* name)
{
    // The caller supplies the document because the returned nodes are only handles into it; they
    // are valid as long as it lives. The search matches the whole element name, so asking for
    // asiguratB1 does not return asiguratB11, and it finds elements at any depth.
    doc.load_string(text.c_str());
    std::vector<pugi::xml_node> out;
    for (const pugi::xpath_node& n : doc.select_nodes((std::string("//") + name).c_str())) out.push_back(n.node());
    return out;
}

// The attribute's text of the k-th element of that name, "-" when there is none.
std::string attr(const Written& w, const char* element, std::size_t k, const char* name)
{
    pugi::xml_document doc;
    const auto all = elements(doc, w.text, element);
    // A missing element gives a text of its own, different from the "-" of a missing attribute. A
    // check that expects "-" therefore fails when the whole element is absent, which keeps the
    // absence tests meaningful.
    if (k >= all.size()) return "no " + std::string(element);
    const pugi::xml_attribute a = all[k].attribute(name);
    // The text is copied into the returned string before the local document is destroyed; handing
    // out the raw pointer would leave it dangling.
    return a ? a.value() : "-";
}

std::size_t count(const Written& w, const char* element)
{
    pugi::xml_document doc;
    return elements(doc, w.text, element).size();
}

PersonFacts twoContracts()
{
    PersonFacts f;
    f.otherContract = true;
    return f;
}

// The wage is captured by value, so the returned function can outlive this call and be run later
// inside write().
auto minimum(std::int64_t wage) { return [wage](MonthParameters& m) { m.salminim = wage; }; }

TEST(D112BSections, TheNormText)
{
    // The label compares the day's hours with the contract's own norm, not with 8: 6 of 6 is a
    // full norm. Below the norm the number is the hours, and half an hour becomes 1, not 0.
    for (const auto& [hours, norm, text] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"8", "8", "N"}, {"4", "8", "P4"}, {"0.5", "8", "P1"}, {"6", "6", "N"}})
        EXPECT_EQ(NormText(PayLine({{"orepezi", hours}, {"orenorma", norm}})), text) << hours;
}

TEST(D112BSections, TechnicalUnemploymentBefore2020AndFrom2020)
{
    // The base of 2600 is chosen unlike the gross of 3000 so that its source can be seen in 2020,
    // where B1_10 shows it. Three days of technical unemployment are enough to bring a person with
    // one contract into the B sections.
    const Values st = with(plain(), {{"zile_st", "3"}, {"orelucrate", "144"}, {"norma_somaj", "144"}, {"baza_somaj", "2600"}});
    const Written w19 = write({5, 2019}, {st}, {}, minimum(2080));
    golden("technical_unemployment_2019_05", w19.text);
    // Three days at 8 hours a day.
    EXPECT_EQ(attr(w19, "asiguratB1", 0, "B1_8"), "24");
    EXPECT_EQ(attr(w19, "asiguratB1", 0, "B1_9"), "3");
    // The minimum wage for the days concerned: 2080 x 3 / 21 = 297.14, rounded to 297. The same
    // amount must appear in the nested B11 element and in the run's total.
    EXPECT_EQ(attr(w19, "asiguratB1", 0, "B1_10"), "297");
    EXPECT_EQ(attr(w19, "asiguratB11", 0, "B11_1"), "1");
    for (const char* a : {"B11_3", "B11_5", "B11_6"}) EXPECT_EQ(attr(w19, "asiguratB11", 0, a), "297") << a;
    EXPECT_EQ(w19.totals.stBaseTotal, 297);
    const Written w20 = write({5, 2020}, {st}, {}, minimum(2080));
    golden("technical_unemployment_2020_05", w20.text);
    EXPECT_EQ(attr(w20, "asiguratB1", 0, "B1_8"), "-");
    // From 2020 the days are no longer reported apart: the attribute and the nested element are
    // gone, B1_10 is the line's own unemployment base and the run's total stays 0.
    EXPECT_EQ(attr(w20, "asiguratB1", 0, "B1_10"), "2600");
    EXPECT_EQ(count(w20, "asiguratB11"), 0u);
    EXPECT_EQ(w20.totals.stBaseTotal, 0);
}

TEST(D112BSections, ExemptBasesNestedUnderTheirLine)
{
    // tasca 2 with an exempt work-accident base: kinds 2 and 3; group 3 from 2018 has B11_71 and no B11_41
    const Values exempt = with(plain(), {{"tasca", "2"}, {"scutireog6", "1200"}});
    // The single contract has no other reason to leave section A, so this run also shows that an
    // exempt base alone leads to the B sections.
    const Written w = write({3, 2021}, {exempt});
    golden("exempt_bases_2021_03", w.text);
    // Two exempt bases on one line give two nested elements, in the order kind 2 and then kind 3.
    // The checks rely on that order when they read element 0 and element 1.
    EXPECT_EQ(attr(w, "asiguratB11", 0, "B11_1"), "2");
    EXPECT_EQ(attr(w, "asiguratB11", 0, "B11_71"), "0");
    EXPECT_EQ(attr(w, "asiguratB11", 0, "B11_41"), "-");
    EXPECT_EQ(attr(w, "asiguratB11", 1, "B11_1"), "3");
    EXPECT_EQ(attr(w, "asiguratB11", 1, "B11_41"), "1200");
    EXPECT_EQ(w.totals.exemptUnemploymentBaseTotal, 3000);
    EXPECT_EQ(w.totals.exemptCassBaseTotal, 3000);
    EXPECT_EQ(w.totals.exemptFambpBaseTotal, 1200);
    // Only kind 3 counts by work group from 2018, hence 1200. Before 2018 both kinds do, as the
    // two older runs show with 3000 + 1200 in the group's own place.
    EXPECT_EQ(w.totals.exemptBaseByGroup[2], 1200);
    // before 2018, work group 2: B11_2, B11_42, B11_5 and B11_72 too
    const Written old = write({9, 2017}, {with(exempt, {{"grupamunca", "2"}})});
    golden("exempt_bases_group2_2017_09", old.text);
    EXPECT_EQ(attr(old, "asiguratB11", 0, "B11_42"), "3000");
    EXPECT_EQ(attr(old, "asiguratB11", 0, "B11_72"), "0");
    EXPECT_EQ(old.totals.exemptBaseByGroup[1], 3000 + 1200);
    // work group 1 before 2018: B11_43 and B11_73, kept through the rebuild
    const Written one = write({9, 2017}, {with(exempt, {{"grupamunca", "1"}})});
    golden("exempt_bases_group1_2017_09", one.text);
    EXPECT_EQ(attr(one, "asiguratB11", 0, "B11_43"), "3000");
    EXPECT_EQ(attr(one, "asiguratB11", 0, "B11_73"), "0");
    EXPECT_EQ(attr(one, "asiguratB11", 1, "B11_43"), "1200");
    EXPECT_EQ(one.totals.exemptBaseByGroup[0], 3000 + 1200);
}

TEST(D112BSections, AWholeMonthOfWorkAccidentLeave)
{
    // No hours worked and all 21 days of the month on work-accident leave: that is what makes the
    // writer add a second B1 line. The pregnancy column set to 2 adds an exempt base, to see which
    // of the two lines receives it.
    const Values accident = with(plain(), {{"orelucrate", "0"}, {"norma_somaj", "0"}, {"zilecmbfunass", "21"}, {"tasca", "2"}});
    const Written w = write({3, 2021}, {accident});
    golden("work_accident_month_2021_03", w.text);
    EXPECT_EQ(count(w, "asiguratB1"), 2u);
    // Kept in the test and not inside the helper, because the question here is which line is the
    // parent of the nested element, and that needs the nodes themselves.
    pugi::xml_document doc;
    const auto lines = elements(doc, w.text, "asiguratB1");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].child("asiguratB11"));
    EXPECT_TRUE(lines[1].child("asiguratB11")) << "the B11 goes under the second line";
    EXPECT_EQ(std::string(lines[1].attribute("B1_10").value()), "3000");
    // the base counts in B4_3 unless the company setting keeps it out
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_3"), "6000");
    // The last argument is the company setting. The base of 3000 stands on both B1 lines, so B4_3
    // shows 6000 by default and 3000 when the setting keeps the second one out.
    EXPECT_EQ(attr(write({3, 2021}, {accident}, {}, {}, false, {}, true), "asiguratB4", 0, "B4_3"), "3000");
    // insured type 25: one line only
    EXPECT_EQ(count(write({3, 2021}, {with(accident, {{"tip_asigurat", "25"}})}), "asiguratB1"), 1u);
}

SpecialRegimes allFour()
{
    // All four regimes on one line, with a different gross for each, so that an amount landing in
    // another regime's attribute is noticed. Each cas is a quarter of its gross, and the hours are
    // the days at 8 a day.
    SpecialRegimes s;
    s.hasLaw19 = s.hasSts = s.hasPrevSt = s.hasOug132 = true;
    s.law19Gross = 400, s.law19Cas = 100, s.law19Days = 3, s.law19Hours = 24;
    s.stsGross = 300, s.stsCas = 75, s.stsDays = 2, s.stsHours = 16;
    s.prevStGross = 500, s.prevStCas = 125, s.prevStCass = 50;
    s.oug132Gross = 200, s.oug132Cas = 50, s.oug132Days = 1, s.oug132Hours = 8, s.oug132NormLabel = "N";
    return s;
}

TEST(D112BSections, OneLinePerSpecialRegime)
{
    const Written w = write({11, 2020}, {plain()}, {}, {}, false, {allFour()});
    golden("special_regimes_2020_11", w.text);
    // The line's own B1 comes first and one follows for each regime. The pairs checked below fix
    // the order as well as the types: 39, 33, 32, 37.
    EXPECT_EQ(count(w, "asiguratB1"), 5u);
    for (const auto& [k, type] : std::vector<std::pair<std::size_t, const char*>>{{1, "39"}, {2, "33"}, {3, "32"}, {4, "37"}})
        EXPECT_EQ(attr(w, "asiguratB1", k, "B1_1"), type);
    // the regimes' figures in B4 from October 2020
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_23"), "400");
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_21"), "300");
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_17"), "500");
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_22"), "200");
    // with the whole month of work-accident leave: six lines
    const Values accident = with(plain(), {{"orelucrate", "0"}, {"zilecmbfunass", "21"}});
    // The second line of the work-accident month is added to the regimes' four and the line's own;
    // the two rules do not replace each other.
    EXPECT_EQ(count(write({11, 2020}, {accident}, {}, {}, false, {allFour()}), "asiguratB1"), 6u);
    // a regime's amounts above the base give a negative B2 amount, written with its sign
    SpecialRegimes big;
    // 3000 - 3500 = -500. The amount is not cut at 0, so whoever changes the subtraction has to
    // keep the sign in the written text.
    big.hasLaw19 = true;
    big.law19Gross = 3500;
    EXPECT_EQ(attr(write({11, 2020}, {plain()}, {}, {}, false, {big}), "asiguratB2", 0, "B2_5"), "-500");
}

TEST(D112BSections, TwoContractsOneB2AndOneB4HoldingTheSums)
{
    // 160 hours make 20 days and zileco adds one, which fills the month of 21 before the second
    // contract is read. That is what makes the cap act on the next line.
    const Values first = with(plain(), {{"orelucrate", "160"}, {"zileco", "1"}});
    // 300 lei of the employer's sick pay in a gross of 1500: in the pension and work-insurance
    // bases, out of the health base in 2021 (the engine's columns)
    const Values second = with(earning(plain(), "1500"), {{"orelucrate", "80"}, {"zilecmu", "3"}, {"suma_cmu", "300"},
                                                          {"plusbazacas", "300"}, {"baza_sanatate", "1200"}, {"cas", "375"},
                                                          {"cass", "120"}});
    // The first line by itself, as the reference for what the second one changes in the shared
    // elements.
    const Written one = write({3, 2021}, {first}, twoContracts());
    EXPECT_EQ(attr(one, "asiguratB2", 0, "B2_2"), "21");
    EXPECT_EQ(attr(one, "asiguratB2", 0, "B2_5"), "3000");
    const Written w = write({3, 2021}, {first, second}, twoContracts());
    golden("two_contracts_leave_2021_03", w.text);
    EXPECT_EQ(count(w, "asiguratB1"), 2u);
    EXPECT_EQ(count(w, "asiguratB2"), 1u);
    EXPECT_EQ(count(w, "asiguratB4"), 1u);
    EXPECT_EQ(count(w, "asiguratB3"), 1u);
    // The second line has 10 days of work and 3 of leave. The sum would be 31, so the cap applies,
    // and the cap is the month less the leave days.
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_2"), "18") << "21 - 3, not 21 + 10";
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_1"), "18") << "capped after the first line's days";
    EXPECT_EQ(w.totals.fundLeaveDaysTotal, 3);
}

TEST(D112BSections, AnotherWorkGroupKeepsTheEarlierGroupsFigures)
{
    // 80 hours are 10 days in group 3, and the other line's 40 hours are 5 days in group 1. One B2
    // element holds both, each group in its own attributes, so writing the second line must not
    // clear what the first one wrote.
    const Values normal = with(plain(), {{"orelucrate", "80"}});
    const Values hard = with(earning(plain(), "1000"), {{"orelucrate", "40"}, {"grupamunca", "1"}, {"indcs", "7"}});
    const Written w = write({3, 2021}, {normal, hard}, twoContracts());
    EXPECT_EQ(count(w, "asiguratB2"), 1u);
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_2"), "10");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_5"), "3000");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_1"), "7");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_4"), "5");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_7"), "1000");
    // the cap counts the other group's days: 21 working days, 18 declared in normal conditions
    const Written capped = write({3, 2021}, {with(normal, {{"orelucrate", "144"}}), hard}, twoContracts());
    EXPECT_EQ(attr(capped, "asiguratB2", 0, "B2_4"), "3");
}

TEST(D112BSections, WorkGroupOneUnderTheConstructionRegime)
{
    // The pension base comes already split in the JSON, 2000 and 1000. The work group sends it to
    // B2_7, and the 100 lei of suma_st are there to see which part they are taken from.
    const Values hard = with(plain(), {{"grupamunca", "1"}, {"indcs", "7"}, {"suma_st", "100"},
                                       {"myjson", "{\"A_13i\":\"2000\",\"A_13f\":\"1000\",\"A_11i\":\"2000\",\"A_11f\":\"1000\","
                                                  "\"SalBrut_A\":\"3000\"}"}});
    const Written w = write({8, 2019}, {hard}, twoContracts(), [](MonthParameters& m) { m.intraOUG144 = true; }, true);
    golden("group1_construction_2019_08", w.text);
    // 2000 - 100: the technical unemployment comes off the first part only, and the second keeps
    // its 1000.
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_7i"), "1900");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_7f"), "1000");
    // The insured type is 1 and not 25, so the whole income of 3000 is outside construction and
    // the other part is 0, even though the company is under the regime.
    EXPECT_EQ(attr(w, "asiguratB41", 0, "B4_14i"), "3000");
    EXPECT_EQ(attr(w, "asiguratB41", 0, "B4_14f"), "0");
    // June 2019: no i and f parts, no B41
    const Written june = write({6, 2019}, {hard}, twoContracts(), [](MonthParameters& m) { m.intraOUG144 = true; }, true);
    EXPECT_EQ(attr(june, "asiguratB2", 0, "B2_7i"), "-");
    EXPECT_EQ(count(june, "asiguratB41"), 0u);
    // two lines of another type than 25: B4_14i holds both incomes
    const Written two = write({8, 2019}, {hard, earning(hard, "1000")}, twoContracts(),
                              [](MonthParameters& m) { m.intraOUG144 = true; }, true);
    // 3000 + 1000: the second line adds to the element the first one made, and there is still only
    // one. Replacing the value in place of adding would leave 1000 here.
    EXPECT_EQ(attr(two, "asiguratB41", 0, "B4_14i"), "4000");
    EXPECT_EQ(count(two, "asiguratB41"), 1u);
}

TEST(D112BSections, TheUnexcusedHoursAndTheirSuspension)
{
    // 120 hours are 15 days and the 20 unexcused hours are 2.5 more. The result is 17, so the half
    // day is dropped and not rounded up. With the suspension setting the unexcused hours do not
    // count at all and 15 remain.
    const Values line = with(plain(), {{"orelucrate", "120"}, {"orenemotivate", "20"}});
    EXPECT_EQ(attr(write({3, 2021}, {line}, twoContracts()), "asiguratB2", 0, "B2_2"), "17");
    EXPECT_EQ(attr(write({3, 2021}, {line}, twoContracts(), [](MonthParameters& m) { m.suspendare_nemotivate = true; }),
                   "asiguratB2", 0, "B2_2"),
              "15");
}

TEST(D112BSections, TheMedicalLeaveLines)
{
    // a certificate of the month without amounts: a line of zeros
    PersonFacts leave = twoContracts();
    // The flag only says that a certificate exists this month. The line carries no leave amounts,
    // and the element must be written nevertheless, filled with zeros; without the flag there is
    // none.
    leave.monthMedicalLeave = true;
    const Written empty = write({3, 2021}, {plain()}, leave);
    EXPECT_EQ(count(empty, "asiguratB3"), 1u);
    EXPECT_EQ(attr(empty, "asiguratB3", 0, "B3_1"), "0");
    EXPECT_EQ(count(write({3, 2021}, {plain()}, twoContracts()), "asiguratB3"), 0u);
    // the days under the work group's attribute; the engine's bases of 500 lei of sick pay in a
    // gross of 3000 in 2021: plusbazacas 500 in the pension base, the health base without it
    const Values sick = with(plain(), {{"orelucrate", "144"}, {"zilecmu", "3"}, {"suma_cmu", "300"}, {"suma_cma", "200"},
                                       {"zilecmbfunass", "0"}, {"plusbazacas", "500"}, {"baza_sanatate", "2500"}});
    EXPECT_EQ(attr(write({3, 2021}, {sick}, twoContracts()), "asiguratB3", 0, "B3_1"), "3");
    // the leave part of the pension base: the health insurance's sick pay, plusbazacas
    EXPECT_EQ(attr(write({3, 2021}, {sick}, twoContracts()), "asiguratB3", 0, "B3_7"), "500");
    // The days move with the work group: B3_1 for group 3, B3_2 for group 2 and B3_3 for group 1.
    EXPECT_EQ(attr(write({3, 2021}, {with(sick, {{"grupamunca", "2"}})}, twoContracts()), "asiguratB3", 0, "B3_2"), "3");
    EXPECT_EQ(attr(write({3, 2021}, {with(sick, {{"grupamunca", "1"}})}, twoContracts()), "asiguratB3", 0, "B3_3"), "3");
    // B3_11 holds the medical-leave base in December 2017, not in January 2018
    const Values risk = with(sick, {{"suma_cmr", "50"}, {"suma_cmru", "40"}, {"plusbazacas", "700"}});
    const Written dec = write({12, 2017}, {risk}, twoContracts());
    golden("medical_leave_2017_12", dec.text);
    EXPECT_EQ(attr(dec, "asiguratB3", 0, "B3_11"), "790");
    EXPECT_EQ(attr(write({1, 2018}, {risk}, twoContracts()), "asiguratB3", 0, "B3_11"), "90");
    // two lines with leave: two B3; B2 capped by both, B4 by the second only
    const Values second = with(sick, {{"orelucrate", "160"}, {"zilecmu", "2"}});
    const Written two = write({3, 2021}, {sick, second}, twoContracts());
    golden("two_lines_with_leave_2021_03", two.text);
    EXPECT_EQ(count(two, "asiguratB3"), 2u);
    EXPECT_EQ(attr(two, "asiguratB2", 0, "B2_2"), "16");
    EXPECT_EQ(attr(two, "asiguratB4", 0, "B4_1"), "19");
}

TEST(D112BSections, TheContributionsLine)
{
    // before 2018 B4_4; from 2018 not
    EXPECT_EQ(attr(write({9, 2017}, {plain()}, twoContracts()), "asiguratB4", 0, "B4_4"), "15");
    EXPECT_EQ(attr(write({3, 2021}, {plain()}, twoContracts()), "asiguratB4", 0, "B4_4"), "-");
    // five average wages cap the pension base in January 2017, not in February
    auto wage = [](MonthParameters& m) { m.salmediu = 500; };
    EXPECT_EQ(attr(write({1, 2017}, {plain()}, twoContracts(), wage), "asiguratB4", 0, "B4_7"), "2500");
    EXPECT_EQ(attr(write({2, 2017}, {plain()}, twoContracts(), wage), "asiguratB4", 0, "B4_7"), "3000");
    // Law 19: December 2020 lowers B4_29 and B4_30 only, January 2021 B4_7 and B4_8 too
    SpecialRegimes law19;
    law19.hasLaw19 = true;
    law19.law19Gross = 400;
    law19.law19Cas = 100;
    // The amounts fall by the regime's own gross and cas: 3000 - 400 = 2600 and 750 - 100 = 650.
    // December 2020 and January 2021 are run with the same line, so the only difference between
    // the two results is the period.
    const Written dec = write({12, 2020}, {plain()}, {}, {}, false, {law19});
    EXPECT_EQ(attr(dec, "asiguratB4", 0, "B4_7"), "3000");
    EXPECT_EQ(attr(dec, "asiguratB4", 0, "B4_8"), "750");
    EXPECT_EQ(attr(dec, "asiguratB4", 0, "B4_29"), "2600");
    EXPECT_EQ(attr(dec, "asiguratB4", 0, "B4_30"), "650");
    const Written jan = write({1, 2021}, {plain()}, {}, {}, false, {law19});
    EXPECT_EQ(attr(jan, "asiguratB4", 0, "B4_7"), "2600");
    EXPECT_EQ(attr(jan, "asiguratB4", 0, "B4_8"), "650");
    EXPECT_EQ(attr(jan, "asiguratB4", 0, "B4_29"), "2600");
    EXPECT_EQ(attr(jan, "asiguratB4", 0, "B4_30"), "650");
    // the zero case writes "0" and still carries the earlier line's regime amounts
    SpecialRegimes prevSt;
    prevSt.hasPrevSt = true;
    prevSt.prevStGross = 500;
    prevSt.prevStCas = 125;
    // The list of regimes has a single entry, so the second line has none of its own. The 500 and
    // 125 found in B4 after it can only come from the first line, while B4_7 is overwritten with
    // 0.
    const Written zero = write({3, 2021}, {plain(), with(plain(), {{"tip_contract", "5"}})}, twoContracts(), {}, false, {prevSt});
    golden("zero_case_carry_2021_03", zero.text);
    EXPECT_EQ(attr(zero, "asiguratB4", 0, "B4_7"), "0");
    EXPECT_EQ(attr(zero, "asiguratB4", 0, "B4_17"), "500");
    EXPECT_EQ(attr(zero, "asiguratB4", 0, "B4_19"), "125");
}

TEST(D112BSections, TheConstructionSplitAtTheCap)
{
    // tcpl and its condition are set so that the income below the cap also has a part outside
    // construction, not only the income above it.
    const Values builder = with(plain(), {{"tip_asigurat", "25"}, {"motiv_scutire_impozit", "7"},
                                          {"myjson", "{\"tcpl\":\"100\",\"condConstr1\":\"t\"}"}});
    auto oug144 = [](MonthParameters& m) { m.intraOUG144 = true; };
    const Written at = write({3, 2021}, {earning(builder, "30000")}, twoContracts(), oug144, true);
    // At the cap nothing exceeds 30000, and the split comes from tcpl: 30000 - 100 = 29900 and
    // 100. One leu more and the cap decides instead, giving 30000 and 1, without the 100.
    EXPECT_EQ(attr(at, "asiguratB41", 0, "B4_14f"), "29900");
    EXPECT_EQ(attr(at, "asiguratB41", 0, "B4_14i"), "100");
    const Written above = write({3, 2021}, {earning(builder, "30001")}, twoContracts(), oug144, true);
    golden("construction_cap_2021_03", above.text);
    EXPECT_EQ(attr(above, "asiguratB41", 0, "B4_14f"), "30000");
    EXPECT_EQ(attr(above, "asiguratB41", 0, "B4_14i"), "1");
}

LeaveCertificate certificate(const char* cod, const char* serie, const char* numar)
{
    // The certificate agrees with itself: 2 to 6 November are 5 days, counted with both ends, paid
    // as 3 and 2, and 9000 / 180 gives the average of 50. Tests change single fields from here.
    LeaveCertificate c;
    c.cod = cod;
    c.serie = serie;
    c.numar = numar;
    c.loc_pres = "1";
    c.data_acord = DeclarationDate{2, 11, 2020};
    c.dela = DeclarationDate{2, 11, 2020};
    c.panala = DeclarationDate{6, 11, 2020};
    c.nrzile = 5;
    c.zilecmu = 3;
    c.zilecma = 2;
    c.sumacmu = 300;
    c.sumacma = 200;
    c.baza_calc = 9000;
    c.zi_bz_calc = 180;
    c.medie = *rr::Decimal::parse("50");
    c.cod_diagnostic = "123";
    return c;
}

TEST(D112BSections, OneLinePerCertificateAndTheTotalsByCategory)
{
    PersonFacts f = twoContracts();
    // The list mixes the codes on purpose. "03" and "3" are the same number written in two ways
    // and are treated differently, and the repeated 05 and 51 are told apart by the changes made
    // just below.
    f.certificates = {certificate("03", "AA", "1"), certificate("3", "AA", "2"), certificate("07", "AA", "3"),
                      certificate("10", "AA", "4"), certificate("05", "AA", "5"), certificate("05", "AA", "6"),
                      certificate("51", "AA", "7"), certificate("51", "AA", "8"), certificate("91", "AA", "9"),
                      certificate("15", "AA", "10"), certificate("08", "AA", "11")};
    f.certificates[4].codcontag = "35";
    // One day on each side of a limit: the certificate of 29 October stays in the general category
    // only, while the one of 30 October 2020 is counted in the narrower one as well.
    f.certificates[6].data_acord = DeclarationDate{29, 10, 2020};
    f.certificates[7].data_acord = DeclarationDate{30, 10, 2020};
    f.certificates[1].medie = *rr::Decimal::parse("123.456");
    f.certificates[2].cnp_copil = "5100101000013";
    const Written w = write({11, 2020}, {plain()}, f);
    golden("certificates_2020_11", w.text);
    // As the first certificate is skipped, every written element stands one place before its
    // certificate in the list: element 2 is code 10 and element 8 is code 15.
    EXPECT_EQ(count(w, "asiguratD"), 10u) << "03 skipped, 3 kept";
    EXPECT_EQ(attr(w, "asiguratD", 0, "D_9"), "3");
    EXPECT_EQ(attr(w, "asiguratD", 0, "D_19"), "123.46");
    EXPECT_EQ(attr(w, "asiguratD", 2, "D_15"), "0") << "code 10";
    EXPECT_EQ(attr(w, "asiguratD", 2, "D_16"), "0");
    EXPECT_EQ(attr(w, "asiguratD", 8, "D_23"), "RM");
    const auto& t = w.totals.leaveCertificateTotals;
    // The sums of n unchanged certificates, in the order of the structure's fields: the count, the
    // 5, 3 and 2 days, and the amounts of 300 and 200.
    auto sums = [](std::int64_t n) { return LeaveCertificateSums{n, 5 * n, 3 * n, 2 * n, 300 * n, 200 * n}; };
    // Leave1 to Leave5 add up to the ten written certificates, 5 + 2 + 1 + 1 + 1. Leave11 and
    // Leave21 are counted besides them and not taken out of them.
    EXPECT_EQ(t[Leave1], sums(5)) << "3, 05 twice, 51 twice";
    EXPECT_EQ(t[Leave11], sums(2)) << "05 with 35, 51 of 30 October 2020";
    // Code 10 adds nothing to the second and fourth fields, so they hold the 5 and 2 of code 07
    // alone, while the third field and both amounts are doubled.
    EXPECT_EQ(t[Leave2], (LeaveCertificateSums{2, 5, 6, 2, 600, 400})) << "07 and 10 (no days of 10)";
    EXPECT_EQ(t[Leave21], sums(1));
    EXPECT_EQ(t[Leave3], sums(1));
    EXPECT_EQ(t[Leave4], sums(1));
    EXPECT_EQ(t[Leave5], sums(1));
    // before February 2011 the average is as stored; before 2018 no D_23
    const Written old = write({1, 2011}, {plain()}, f);
    EXPECT_EQ(attr(old, "asiguratD", 0, "D_19"), "123.456");
    EXPECT_EQ(attr(old, "asiguratD", 0, "D_23"), "-");
    // a person without certificates gets none
    EXPECT_EQ(count(write({11, 2020}, {plain()}, twoContracts()), "asiguratD"), 0u);
}

TEST(D112BSections, TheInitialCertificatesDate)
{
    PersonFacts f = twoContracts();
    LeaveCertificate c = certificate("01", "BB", "77");
    // The series and number of the initial certificate are stored with blanks around them, and the
    // written attributes must be without.
    c.seriei = "  AB ";
    c.numari = " 123";
    c.initialStart = DeclarationDate{5, 3, 2019};
    f.certificates = {c};
    const Written w = write({4, 2019}, {plain()}, f);
    EXPECT_EQ(attr(w, "asiguratD", 0, "Data_CMI"), "05.03.2019");
    EXPECT_EQ(attr(w, "asiguratD", 0, "D_3"), "AB");
    EXPECT_EQ(attr(w, "asiguratD", 0, "D_4"), "123");
    EXPECT_EQ(attr(write({4, 2018}, {plain()}, f), "asiguratD", 0, "Data_CMI"), "-");
    // The date stored on the certificate itself wins over the start found for the initial one,
    // which is still set to 5 March 2019 at this point.
    f.certificates[0].data_cmi = DeclarationDate{1, 2, 2019};
    EXPECT_EQ(attr(write({4, 2019}, {plain()}, f), "asiguratD", 0, "Data_CMI"), "01.02.2019");
}

TEST(D112BSections, ACertificateCodeThatIsNoWholeNumberStopsNamingThePersonAndTheCertificate)
{
    PersonFacts f = twoContracts();
    // A code that begins like a number but does not end like one: reading only the leading digit
    // would accept it as 0 and report a wrong code.
    f.certificates = {certificate("0A", "CC", "9")};
    try {
        write({3, 2021}, {plain()}, f);
        FAIL() << "no stop";
    } catch (const PayLineError& e) {
        const std::string m = e.what();
        // The message must let a clerk find the certificate without the program: the person, the
        // series with the number, and the code in quotes exactly as stored.
        EXPECT_NE(m.find("POPESCU ION"), std::string::npos) << m;
        EXPECT_NE(m.find("CC 9"), std::string::npos) << m;
        EXPECT_NE(m.find("\"0A\""), std::string::npos) << m;
    }
}


TEST(D112BSections, ADayOfZeroHoursCountsZero)
{
    // With 0 hours a day each conversion of hours into days would divide by zero. The worked,
    // unexcused and leave hours are all above 0 here, so each of those conversions is reached.
    const Written w = write({3, 2021}, {with(plain(), {{"orepezi", "0"}, {"orenemotivate", "8"}, {"oreinvoire", "8"}})}, twoContracts());
    EXPECT_EQ(attr(w, "asiguratB1", 0, "B1_15"), "0");
    EXPECT_EQ(attr(w, "asiguratB2", 0, "B2_2"), "0");
    EXPECT_EQ(attr(w, "asiguratB4", 0, "B4_1"), "0");
}

// Every golden person, inside a declaration with the employer's header, is one the format's
// schema accepts.
TEST(D112BSections, EveryGoldenPersonPassesTheFormatsSchema)
{
    const std::string dir = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/";
    std::string xsd = readFile(dir + "d112.xsd");
    const std::string ns = "mfp:anaf:dgti:declaratie_unica:declaratie:v6";
    // Each round searches from the start again and the loop ends when nothing is found; that holds
    // because the inserted namespace does not contain the placeholder. The 11 is the placeholder's
    // length and must change with it.
    for (std::size_t at; (at = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(at, 11, ns);
    const std::string tmp = ::testing::TempDir();
    const std::string schema = tmp + "d112-lines-v6.xsd", file = tmp + "d112-lines-person.xml";
    // The temporary stream is closed at the end of the statement, so the schema is complete on
    // disk before the checker opens it.
    std::ofstream(schema, std::ios::binary) << xsd;
    std::string header = readFile(dir + "golden/d112_2021_03.xml");
    // Cuts the closing tag so that a person can be added before it. The header is that of March
    // 2021 for every person whatever their own period, since only the structure is checked.
    // Without the tag in the file, erase would throw and stop the test.
    header.erase(header.rfind("</declaratieUnica>"));
    int checked = 0;
    // Takes whatever lies in the folder, so a new golden file is checked without being listed
    // here, and a forgotten old one is checked too.
    for (const auto& entry : std::filesystem::directory_iterator(dir + "golden/asigurat")) {
        std::ofstream(file, std::ios::binary) << header << readFile(entry.path().string()) << "</declaratieUnica>\n";
        // The error output is joined to the normal one, because that is where the checker explains
        // a refusal; it is collected and printed only when the check fails.
        const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
        std::string out;
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        // pclose waits for the command and returns its status. A checker that is not installed
        // also gives a status other than 0, so the test fails then and does not pass without
        // having checked anything.
        EXPECT_EQ(::pclose(p), 0) << entry.path().filename() << "\n" << out;
        ++checked;
    }
    // Guards against an empty or wrong folder, where the loop would run no checks and the test
    // would still pass.
    EXPECT_GE(checked, 30);
}

// ------------------------------------------------------------------ special regimes of a line

// A line with the JSON text as the pay line stores it: without blanks.
Values regimes(std::string json, const Values& changes = {})
{
    // Also removes blanks inside the values, so a JSON value with a blank in it cannot be tested
    // through this helper. The further changes are applied last and win over the JSON given here.
    std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
    return with(with(plain(), {{"myjson", json}}), changes);
}

TEST(D112Regimes, TheEarlierMonthsOfTechnicalUnemploymentRead)
{
    using Months = std::vector<std::pair<int, Period>>;
    struct Case {
        Period period;
        int months;
        bool secondOnly;
        Months expected;
    };
    // The number of a month is its distance back, and it is kept when only the second is asked
    // for. January and February 2021 cross the year. In April 2020 two months are asked for but
    // only March comes back: February 2020 is before the first month that is read.
    const std::vector<Case> cases = {
        {{1, 2021}, 2, false, {{1, {12, 2020}}, {2, {11, 2020}}}},
        {{2, 2021}, 2, false, {{1, {1, 2021}}, {2, {12, 2020}}}},
        {{2, 2021}, 2, true, {{2, {12, 2020}}}},
        {{4, 2020}, 2, false, {{1, {3, 2020}}}},
        {{4, 2020}, 1, false, {{1, {3, 2020}}}},
        {{6, 2020}, 1, false, {{1, {5, 2020}}}},
        {{6, 2020}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.period.month) + "/" + ::testing::PrintToString(c.period.year));
        EXPECT_EQ(EarlierUnemploymentMonths(c.period, c.months, c.secondOnly), c.expected);
    }
}

TEST(D112Regimes, TheEarlierMonthsAmountsAreQuartersTenthsAndTheTaxOfTheRest)
{
    RegimeLookups found;
    // The pair is the gross and the days, under the number of the earlier month; everything else
    // in the result is derived from the gross.
    found.earlierUnemployment[1] = std::make_pair(std::int64_t(1000), std::int64_t(5));
    found.earlierUnemployment[2] = std::make_pair(std::int64_t(333), std::int64_t(2));
    const SpecialRegimes s = ReadSpecialRegimes(PayLine(plain()), {1, 2021}, found);
    EXPECT_TRUE(s.hasPrevSt);
    // From 1000: a quarter is 250 and a tenth 100, together 350; the rest, 650, is taxed with 65,
    // which leaves 585. The month before January 2021 gives the label.
    EXPECT_EQ(s.prevSt[1], (EarlierUnemployment{1000, 250, 100, 350, 650, 65, 585, 5, "12-2020"}));
    // 83.25, 33.3, 216.45 rounded: 83, 33, 217 taxed 21.7
    EXPECT_EQ(s.prevSt[2], (EarlierUnemployment{333, 83, 33, 116, 217, 22, 195, 2, "11-2020"}));
    // Place 0 is the sum of the two months after rounding: the tax is 65 + 22 = 87. It has no days
    // and no period of its own, only a blank.
    EXPECT_EQ(s.prevSt[0], (EarlierUnemployment{1333, 333, 133, 466, 867, 87, 780, 0, " "}));
    EXPECT_EQ(s.prevStGross, 1333);
    EXPECT_EQ(s.prevStCas, 333);
    EXPECT_EQ(s.prevStCass, 133);
    EXPECT_EQ(s.prevStTax0, 87);
    // only the second month: the first stays blank
    RegimeLookups second;
    // Number 2 without number 1: the result must stay in its own place and keep the label of two
    // months back, and place 1 must remain empty.
    second.earlierUnemployment[2] = std::make_pair(std::int64_t(1000), std::int64_t(3));
    const SpecialRegimes t = ReadSpecialRegimes(PayLine(plain()), {2, 2021}, second);
    EXPECT_EQ(t.prevSt[1], EarlierUnemployment{});
    EXPECT_EQ(t.prevSt[2].period, "12-2020");
    EXPECT_EQ(t.prevStTax0, 65);
    // none: nothing but the norm label of the period
    SpecialRegimes nothing;
    // From October 2020 the norm label is set even on a line without the regime, so a comparison
    // with a default object would fail for February 2021 and holds for September 2020.
    nothing.oug132NormLabel = "P";
    EXPECT_EQ(ReadSpecialRegimes(PayLine(plain()), {2, 2021}, {}), nothing);
    EXPECT_EQ(ReadSpecialRegimes(PayLine(plain()), {9, 2020}, {}), SpecialRegimes{});
    // the earlier months' tax is the line's: its work point and the wage tax total
    RunTotals totals;
    // The default context brings no other tax, so the extra 65 can only come from the regimes
    // passed in. They must be read before the working values are computed, or the work point and
    // the total would miss this tax.
    const WorkingValues v = ComputeLineValues(PayLine(plain()), month2021(), {2, 2021}, {}, t, totals);
    EXPECT_EQ(v.workPointTax, 195 + 65);
    EXPECT_EQ(totals.wageTaxTotal, 195 + 65);
}

TEST(D112Regimes, LawNineteenTheStsRegimeAndOug132FromTheirPeriods)
{
    const std::string law19 = R"({"suma_lg192020": "1000", "cas_lg192020": "250", "cass_lg192020": "100", "dedeq_lg192020": "50",
        "imp_lg192020": "60", "net_lg192020": "540", "zile_lg192020": "3", "imp_lg192020_scutit": "60", "conditieVFC147": "t"})";
    const std::string sts = R"({"suma_sts": "800", "cas_sts": "200", "cass_sts": "80", "dedeq_sts": "0", "imp_sts": "52",
        "net_sts": "468", "zile_sts": "2"})";
    const std::string oug = R"({"iforesp_oug132": "1", "zile_oug132": "4", "suma_oug132": "1200", "cas_oug132": "300",
        "cass_oug132": "120", "dedeq_oug132": "0", "imp_oug132": "78", "net_oug132": "702", "imp_oug132_scutit": "78",
        "conditieVFC132": "t"})";

    // Law 19/2020 from April 2020: 8 hours a day
    const SpecialRegimes a = ReadSpecialRegimes(PayLine(regimes(law19)), {4, 2020}, {});
    EXPECT_TRUE(a.hasLaw19);
    // The contributions are 250 + 100 = 350 and the taxable base 1000 - 350 - 50 = 600; the 3 days
    // make 24 hours. The JSON does hold an exempted tax of 60, but without reason 7 it is ignored.
    EXPECT_EQ(std::vector<std::int64_t>({a.law19Gross, a.law19Cas, a.law19Contrib, a.law19Deduction, a.law19Tax, a.law19TaxBase,
                                         a.law19ExemptBase, a.law19ExemptTax, a.law19Net, a.law19Days, a.law19Hours}),
              (std::vector<std::int64_t>{1000, 250, 350, 50, 60, 600, 0, 0, 540, 3, 24}))
        << "no exemption without reason 7";
    EXPECT_EQ(ReadSpecialRegimes(PayLine(regimes(law19)), {3, 2020}, {}), SpecialRegimes{}) << "before April 2020";
    // reason 7 with the condition: exempt; with "f": not
    const SpecialRegimes e = ReadSpecialRegimes(PayLine(regimes(law19, {{"motiv_scutire_impozit", "7"}})), {4, 2020}, {});
    // The exempt base is 1000 - 350 = 650: unlike the taxable base of 600, it does not lose the
    // deduction of 50.
    EXPECT_EQ(e.law19ExemptBase, 650);
    EXPECT_EQ(e.law19ExemptTax, 60);
    std::string notMet = law19;
    // Finds the first quoted t in the text, which in this JSON is the value of the condition. A
    // new key with the same value placed before it would be changed instead.
    notMet.replace(notMet.find("\"t\""), 3, "\"f\"");
    const SpecialRegimes f = ReadSpecialRegimes(PayLine(regimes(notMet, {{"motiv_scutire_impozit", "7"}})), {4, 2020}, {});
    EXPECT_EQ(f.law19ExemptBase, 0);
    EXPECT_EQ(f.law19ExemptTax, 0);
    // no tax: no taxable base
    std::string untaxed = law19;
    // The 20 characters are the key with its value. The key's closing quote keeps the similar key
    // ending in _scutit from being matched.
    untaxed.replace(untaxed.find("\"imp_lg192020\": \"60\""), 20, "\"imp_lg192020\": \"0\"");
    EXPECT_EQ(ReadSpecialRegimes(PayLine(regimes(untaxed)), {4, 2020}, {}).law19TaxBase, 0);
    // a gross of 0: not the regime
    EXPECT_FALSE(ReadSpecialRegimes(PayLine(regimes(R"({"suma_lg192020": "0", "cas_lg192020": "5"})")), {4, 2020}, {}).hasLaw19);

    // the _sts regime, 6 hours a day
    const SpecialRegimes b = ReadSpecialRegimes(PayLine(regimes(sts, {{"orepezi", "6"}})), {5, 2020}, {});
    EXPECT_TRUE(b.hasSts);
    // 2 days at the line's 6 hours give 12, so the day's hours come from the contract. The base is
    // 800 - 280 = 520.
    EXPECT_EQ(std::vector<std::int64_t>({b.stsGross, b.stsCas, b.stsContrib, b.stsDeduction, b.stsTax, b.stsTaxBase, b.stsNet,
                                         b.stsDays, b.stsHours}),
              (std::vector<std::int64_t>{800, 200, 280, 0, 52, 520, 468, 2, 12}));

    // OUG 132/2020 from October 2020: the stop hours, the decision's norm
    RegimeLookups decided;
    decided.decisionNorm = "4";
    const SpecialRegimes c =
        ReadSpecialRegimes(PayLine(regimes(oug, {{"orestopproductie", "32"}, {"motiv_scutire_impozit", "7"}})), {10, 2020}, decided);
    EXPECT_TRUE(c.hasOug132);
    // The hours are the 32 stop hours of the line, not days times hours, although here 4 days of 8
    // would give the same. The taxable base is 1200 - 420 = 780, and with reason 7 the exempt base
    // equals it.
    EXPECT_EQ(std::vector<std::int64_t>({c.oug132Hours, c.oug132Days, c.oug132Gross, c.oug132Cas, c.oug132Contrib,
                                         c.oug132Deduction, c.oug132Tax, c.oug132TaxBase, c.oug132ExemptBase, c.oug132ExemptTax,
                                         c.oug132Net}),
              (std::vector<std::int64_t>{32, 4, 1200, 300, 420, 0, 78, 780, 780, 78, 702}));
    // The norm of the decision, 4, is added to the letter; without a decision the letter stands
    // alone, as checked next.
    EXPECT_EQ(c.oug132NormLabel, "P4");
    const SpecialRegimes u = ReadSpecialRegimes(PayLine(regimes(oug)), {10, 2020}, {});
    EXPECT_EQ(u.oug132NormLabel, "P") << "without a decision";
    EXPECT_EQ(u.oug132ExemptBase, 0);
    EXPECT_FALSE(ReadSpecialRegimes(PayLine(regimes(oug)), {9, 2020}, decided).hasOug132) << "before October 2020";
    EXPECT_EQ(ReadSpecialRegimes(PayLine(plain()), {10, 2020}, decided).oug132NormLabel, "P");
    // an amount that is no whole number stops the run
    EXPECT_THROW(ReadSpecialRegimes(PayLine(regimes(R"({"suma_lg192020": "10.5"})")), {4, 2020}, {}), PayLineError);
}

// ------------------------------------------------------------------ income sections E1 and E2

Values baseContract() { return with(plain(), {{"arefunctiedebaza", "t"}}); }
Values otherContract()
{
    // The contributions add up to 5 + 250 + 100 = 355, so the taxable base is 645. Like the plain
    // line's, the tax of 65 is a tenth of the gross less cas and cass only, 650.
    return with(earning(plain(), "1000"), {{"arefunctiedebaza", "f"}, {"somaj", "5"}, {"cas", "250"}, {"cass", "100"},
                          {"impozit", "65"}, {"tip_contract", "5"}});
}

TEST(D112Income, SectionsE1AndE2)
{
    PersonFacts court;
    // These amounts are already part of the line, so E1 must give them up: 3000 - 1000 = 2000 and
    // 1065 - 350 = 715. The tax stays 195, because the line's tax does not hold the court's 65.
    court.otherIncome.courtGross = 1000, court.otherIncome.courtContrib = 350, court.otherIncome.courtTax = 65,
    court.otherIncome.courtTaxBase = 650;
    // other sums of another kind only: the line holds them, E2 does not take them
    PersonFacts firstOnly;
    // A sum of 500 with contributions of 175, a base of 325 and a tax of 33. Its kind is 20 and
    // not a court decision, so it must leave both E1 and E2 untouched.
    firstOnly.otherIncome.rows = {OtherIncomeRow{20, 500, 0, 125, 50, 33, 325, 292}};
    SpecialRegimes earlier;
    earlier.hasPrevSt = true;
    earlier.prevStGross = 1000, earlier.prevStContrib = 350, earlier.prevStTaxBase = 650, earlier.prevStTax0 = 65;
    struct Case {
        const char* name;
        Period period;
        std::vector<Values> lines;
        PersonFacts facts;
        std::vector<SpecialRegimes> specials;
        // Joined into one string so that a whole section is compared at once and a failure prints
        // it complete.
        std::string e1, e2;   // the attributes E1_1..E1_7 and E2_1..E2_4 joined by "/", or "none"
    };
    // In the row with a deduction of 5000, the line's own base is held at 0 and only then loses
    // the court's 650, hence -650; working from 2000 - 715 - 5000 would give -3715. The first two
    // rows mark the start of the section, January 2014.
    const std::vector<Case> cases = {
        {"December 2013", {12, 2013}, {baseContract()}, {}, {}, "none", "none"},
        {"January 2014", {1, 2014}, {baseContract()}, {}, {}, "3000/1065/0/0/0/1935/195", "none"},
        {"base and other contract", {3, 2021}, {baseContract(), otherContract()}, {}, {}, "3000/1065/0/0/0/1935/195",
         "1000/355/645/65"},
        {"other contract first, its E2 kept", {3, 2021}, {otherContract(), baseContract()}, {}, {}, "3000/1065/0/0/0/1935/195",
         "1000/355/645/65"},
        {"two base contracts summed", {3, 2021}, {baseContract(), baseContract()}, {}, {}, "6000/2130/0/0/0/3870/390", "none"},
        {"deduction and union fee", {3, 2021}, {with(baseContract(), {{"deducere", "300"}, {"sindicat", "30"}, {"pensieocupationala", "20"}})},
         {}, {}, "3000/1065/0/300/50/1585/195", "none"},
        {"a negative base and court sums", {3, 2021}, {with(baseContract(), {{"deducere", "5000"}})}, court, {},
         "2000/715/0/5000/0/-650/195", "1000/350/650/65"},
        {"no E2 with other sums of another kind only", {3, 2021}, {baseContract()}, firstOnly, {}, "3000/1065/0/0/0/1935/195", "none"},
        {"earlier technical unemployment and another sum", {1, 2021}, {baseContract()}, firstOnly, {earlier},
         "3000/1065/0/0/0/1935/195", "1000/350/650/65"},
        {"court sums and another sum", {3, 2021}, {baseContract()},
         [&] {
             // Both kinds of other sums on one person. The expected E1 and E2 are those of the
             // court sums alone, so the second kind has to be ignored and not merely added
             // somewhere else.
             PersonFacts f = court;
             f.otherIncome.rows = firstOnly.otherIncome.rows;
             return f;
         }(),
         {}, "2000/715/0/0/0/1285/195", "1000/350/650/65"},
        {"another contract not taxed", {3, 2021}, {with(otherContract(), {{"platesteimpozit", "f"}})}, {}, {}, "none",
         "1000/355/0/65"},
        {"another contract with court sums and earlier unemployment", {1, 2021}, {otherContract()}, court, {earlier}, "none",
         "2000/705/1295/130"},
        {"exempt income", {3, 2021}, {with(baseContract(), {{"myjson", "{\"venitScutit\":\"1935\"}"}})}, {}, {},
         "3000/1065/0/0/0/0/195", "none"},
        // June 2025: the 300 lei tax-free slice of a minimum-wage contract is no taxable income:
        // 3000 - 300 - 1065 = 1635
        {"the tax-free slice", {6, 2025}, {with(baseContract(), {{"suma_neimpozabila", "300"}})}, {}, {},
         "3000/1065/0/0/0/1635/195", "none"},
        // 400 lei of maternity, untaxed, with the 100 lei of CAS taken on it that the base does
        // not deduct: 3000 - 400 - (1065 - 100) = 1635
        {"untaxed sick pay", {6, 2025},
         {with(baseContract(), {{"suma_cml", "400"}, {"medicale_fara_impozit", "400"}, {"diferenta_cas", "100"}})}, {}, {},
         "3000/1065/0/0/0/1635/195", "none"},
        {"the slice of another contract", {6, 2025}, {with(otherContract(), {{"suma_neimpozabila", "300"}})}, {}, {}, "none",
         "1000/355/345/65"},
    };
    auto joined = [](const Written& w, const char* element, int n, const char* prefix) {
        pugi::xml_document doc;
        const auto all = elements(doc, w.text, element);
        if (all.empty()) return std::string("none");
        // A second element would break the rule of one E1 and one E2 for each person, so it gets a
        // text that no row of the table expects.
        if (all.size() > 1) return std::string("several");
        std::string out;
        // A missing attribute adds an empty text between two slashes, so it is told apart from an
        // attribute with the value 0.
        for (int k = 1; k <= n; ++k)
            out += (k > 1 ? "/" : "") + std::string(all[0].attribute((prefix + std::to_string(k)).c_str()).value());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write(c.period, c.lines, c.facts, {}, false, c.specials);
        EXPECT_EQ(joined(w, "asiguratE1", 7, "E1_"), c.e1);
        EXPECT_EQ(joined(w, "asiguratE2", 4, "E2_"), c.e2);
    }
    // the whole person: both sections last, in the order of the saved file
    golden("income_2021_01", write({1, 2021}, {baseContract(), otherContract()}, court, {}, false, {earlier}).text);
}


// ------------------------------------------------------------------------ income section E3

// The person's E3 elements in the saved order, each as its attributes "n=value" (the number
// without "E3_") joined by blanks.
std::vector<std::string> incomeRows(const Written& w)
{
    pugi::xml_document doc;
    std::vector<std::string> out;
    for (pugi::xml_node e : elements(doc, w.text, "asiguratE3")) {
        std::string row;
        // Cuts the three characters of the common prefix from each name. As the attributes are
        // taken in their written order, comparing these strings checks the order and the absence
        // of attributes as well as the values.
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
            row += (row.empty() ? "" : " ") + std::string(a.name()).substr(3) + "=" + a.value();
        out.push_back(row);
    }
    return out;
}

// The attribute n of the k-th E3 element ("-" when absent, "no E3" when there is no element).
std::string e3(const Written& w, std::size_t k, int n)
{
    return attr(w, "asiguratE3", k, ("E3_" + std::to_string(n)).c_str());
}

std::string reportedTax(const Written& w)
{
    pugi::xml_document doc;
    const auto all = elements(doc, w.text, "asigurat");
    // The tax is read from the first person only, so it is meant for runs with one person. The
    // text for no person differs from the "-" for a person without the attribute.
    if (all.empty()) return "no person";
    const pugi::xml_attribute a = all[0].attribute("Timp_E3");
    return a ? a.value() : "-";
}

OtherIncomeRow otherRow(std::int64_t tip, std::int64_t suma, std::int64_t impozit, int endMonth = 0, int endYear = 0)
{
    OtherIncomeRow r;
    // Whole-number division, exact for the multiples of 20 used here. There is no unemployment
    // contribution, so 1000 gives 250 and 100, a base of 650 and, with a tax of 65, a net of 585.
    r.tip = tip, r.suma = suma, r.pensie = suma / 4, r.sanatate = suma / 10, r.impozit = impozit;
    r.venitbazacalcul = suma - r.pensie - r.sanatate;
    r.restplata = r.venitbazacalcul - impozit;
    r.lunaSfarsit = endMonth, r.anSfarsit = endYear;
    // A sum with an end month is taken to run from January of the same year; without one the
    // period stays 0, which means a sum of the month itself.
    r.lunaStart = endMonth == 0 ? 0 : 1, r.anStart = endYear;
    return r;
}

PersonFacts withRows(std::vector<OtherIncomeRow> rows)
{
    PersonFacts f;
    // Only kind 10, the court decisions, is also summed apart. The sums have to agree with the
    // rows, because E1 and E2 use the sums while E3 uses the rows. The list is moved into the
    // facts only after this loop has read it.
    for (const OtherIncomeRow& r : rows)
        if (r.tip == 10) {
            f.otherIncome.courtGross += r.suma;
            f.otherIncome.courtContrib += r.pensie + r.sanatate;
            f.otherIncome.courtTax += r.impozit;
            f.otherIncome.courtTaxBase += r.venitbazacalcul;
        }
    f.otherIncome.rows = std::move(rows);
    return f;
}

// Every attribute of every E3 element numbered at most n.
bool nothingAbove(const Written& w, int n)
{
    // True as well when there is no element at all, so a caller has to check the number of
    // elements first.
    for (const std::string& row : incomeRows(w)) {
        std::istringstream in(row);
        for (std::string item; in >> item;)
            if (std::stoi(item.substr(0, item.find('='))) > n) return false;
    }
    return true;
}

// The month of a person holds the other sums the pay engine pays apart: every kind's gross in
// the gross and the contribution bases, its contributions in theirs, the tax of every kind but
// court decisions; the column's text stays the server's.
TEST(D112Income, TheMonthHoldsTheOtherSums)
{
    // The gross has a fraction and the cass column is empty. The first shows that the sums are
    // added before rounding, the second that an empty column counts as 0 and can still receive the
    // other sums.
    PayLine line(with(baseContract(), {{"salbrut", "3000.50"}, {"baza_somaj", "3000"}, {"baza_cas", "3000"},
                                       {"baza_sanatate", "3100"}, {"baza_cam", "3000"}, {"venitdebaza", "1935"},
                                       {"impozit", "195"}, {"cass", ""}}));
    OtherIncome other;
    auto row = [](std::int64_t tip, std::int64_t suma, std::int64_t somaj, std::int64_t pensie, std::int64_t sanatate,
                  std::int64_t impozit) {
        OtherIncomeRow r;
        r.tip = tip, r.suma = suma, r.somaj = somaj, r.pensie = pensie, r.sanatate = sanatate, r.impozit = impozit;
        r.venitbazacalcul = suma - somaj - pensie - sanatate;
        return r;
    };
    other.rows = {row(20, 700, 10, 175, 70, 45), row(10, 1000, 0, 250, 100, 65)};
    // Changes the line in place. The tests that follow on E1, E2 and E3 take other sums as already
    // inside the line; this is the step that puts them there.
    IncludeOtherSums(line, other);
    struct Case {
        const char* column;
        std::int64_t whole;
    };
    // 3000.50 + 1700 = 4700.50 rounds to 4701, the same as 3001 + 1700. The taxable base gains 700
    // - 255 = 445 from the bonus only, and the tax its 45: the court decision adds to the gross
    // and contributions but not to these two.
    for (const Case& c : std::vector<Case>{{"salbrut", 3001 + 1700},
                                           {"baza_somaj", 4700},
                                           {"baza_cas", 4700},
                                           {"baza_sanatate", 4800},
                                           {"baza_cam", 4700},
                                           // the court decision's taxable base is its own
                                           {"venitdebaza", 1935 + 700 - 10 - 175 - 70},
                                           {"somaj", 15 + 10},
                                           {"cas", 750 + 175 + 250},
                                           {"cass", 70 + 100},
                                           {"impozit", 195 + 45},
                                           {"deducere", 0}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(line.whole(c.column), c.whole);
    }
    // The exact value moves with the sums while the stored text stays 3000.50, so code that reads
    // the text does not see the other sums.
    EXPECT_EQ(line.number("salbrut"), *rr::Decimal::parse("4700.50"));
    EXPECT_EQ(line.text("salbrut"), "3000.50");
    // no sums: the line as it is
    PayLine alone(baseContract());
    IncludeOtherSums(alone, OtherIncome{});
    EXPECT_EQ(alone.whole("salbrut"), 3000);
}

TEST(D112IncomeE3, TheOtherSumsOneElementEachThenTheSalary)
{
    // an occasional bonus of January and February, a contractual one of the month without tax,
    // a court decision
    OtherIncomeRow earlier = otherRow(20, 1000, 65, 2, 2021), untaxed = otherRow(40, 500, 0), court = otherRow(10, 1000, 65);
    // Set unlike 1000 - 350 - 65 = 585 so that the source of E3_16 is visible: it has to be the
    // row's own net, not a subtraction made by the writer.
    court.restplata = 500;   // its net, whatever part of it is paid in cash
    const Written w = write({3, 2021}, {baseContract()}, withRows({earlier, untaxed, court}));
    // The salary comes last and holds what is left of the line: 3000 - 2500 = 500, contributions
    // 1065 - 875 = 190, tax 195 - 65 = 130. The first sum ended in February, so it is marked A and
    // is the only one to carry its period.
    EXPECT_EQ(incomeRows(w), (std::vector<std::string>{
                                 "1=A 2=1 3=2 4=A 5=01-2021 6=02-2021 7=20 8=1000 9=350 14=650 15=65 16=585 18=0 19=0 21=0 23=0",
                                 "1=A 2=1 3=2 4=P 8=500 9=175 14=325 15=0 16=325 18=0 19=0 21=0 23=0",
                                 "1=A 2=1 3=2 4=P 8=1000 9=350 14=650 15=65 16=500 18=0 19=0 21=0 23=0",
                                 "1=A 2=1 3=1 4=P 8=500 9=190 10=0 11=0 12=0 13=0 14=310 15=130 16=180 18=0 21=0",
                             }));
    // the court decision's tax is reported on its own: the line's tax does not hold it, so it
    // comes out of neither the salary's tax nor its net (500 - 190 - 130)
    EXPECT_EQ(reportedTax(w), "260");
    golden("income_e3_2021_03", w.text);

    // without court sums the other sums of the base contract are "1"
    EXPECT_EQ(e3(write({3, 2021}, {baseContract()}, withRows({untaxed})), 0, 3), "1");
    EXPECT_EQ(e3(write({3, 2021}, {otherContract()}, withRows({untaxed})), 0, 3), "2");
    // a period ending in the month is the month's
    EXPECT_EQ(e3(write({3, 2021}, {baseContract()}, withRows({otherRow(20, 1000, 65, 3, 2021)})), 0, 4), "P");
}

TEST(D112IncomeE3, TheAttributesOfEachPeriod)
{
    // A bonus of the month itself, always with the same amounts, so the checks differ only by
    // period and exemption reason. Element 0 is this sum and element 1 the salary.
    const PersonFacts one = withRows({otherRow(20, 1000, 65)});
    auto reason = [](int r) { return with(baseContract(), {{"motiv_scutire_impozit", std::to_string(r)}}); };
    // 2013: no E3; 2014 to 2017: nothing above E3_16, no Timp_E3
    EXPECT_EQ(count(write({12, 2013}, {baseContract()}, one), "asiguratE3"), 0u);
    for (const Period p : {Period{1, 2014}, Period{12, 2017}}) {
        const Written w = write(p, {reason(2)}, one);
        EXPECT_EQ(count(w, "asiguratE3"), 2u);
        // The count above it matters: without elements this check would pass on nothing.
        EXPECT_TRUE(nothingAbove(w, 16)) << ::testing::PrintToString(incomeRows(w));
        EXPECT_EQ(reportedTax(w), "-");
    }
    // 2018: the sum is exempt for any reason; 2019: "0"
    EXPECT_EQ(e3(write({6, 2018}, {reason(2)}, one), 0, 18), "1000");
    EXPECT_EQ(e3(write({6, 2018}, {reason(0)}, one), 0, 18), "0");
    // The two elements share the line's exempt gross: what the sum reports, 1000, is taken from
    // the salary's 3000. In February 2019 the sum reports 0, so the salary shows the whole 3000.
    EXPECT_EQ(e3(write({6, 2018}, {reason(2)}, one), 1, 18), "2000") << "the salary's gross less the sum's, in 2018";
    EXPECT_EQ(e3(write({6, 2018}, {reason(2)}, one), 1, 21), "-");
    EXPECT_EQ(e3(write({2, 2019}, {reason(2)}, one), 0, 18), "0");
    EXPECT_EQ(e3(write({2, 2019}, {reason(2)}, one), 1, 19), "0");
    EXPECT_EQ(e3(write({2, 2019}, {reason(2)}, one), 1, 18), "3000") << "the sum's own element reports 0";
    EXPECT_EQ(e3(write({2, 2019}, {reason(2)}, one), 0, 23), "-") << "E3_23 from April 2019";
    EXPECT_EQ(e3(write({4, 2019}, {reason(2)}, one), 0, 23), "1000");
    EXPECT_EQ(e3(write({4, 2019}, {reason(2)}, one), 1, 23), "2000") << "less what the sum's element reports";
    EXPECT_EQ(e3(write({4, 2019}, {reason(7)}, one), 1, 23), "0");
    EXPECT_EQ(e3(write({11, 2019}, {reason(2)}, one), 1, 19), "-") << "E3_19 of the salary only before October 2019";

    // from October 2019 each reason has its pair, on the other sum and on the salary (the line,
    // which holds the sum, less the sum's gross)
    struct Case {
        int reason;
        // Eleven attributes for each element, in the order listed in pick(). The "-" entries are
        // as much a part of the rule as the numbers: an attribute of another reason must be
        // absent, not 0.
        std::string other, salary;   // the other sum's E3_18..E3_30, the salary's; "-" absent
    };
    const std::vector<Case> cases = {
        {1, "0/0/0/650/65/-/-/-/-/-/-", "-/-/0/900/90/-/-/-/-/-/-"},
        {2, "0/0/0/1000/-/1000/65/-/-/-/-", "-/-/0/-/-/2000/90/-/-/-/-"},
        {3, "0/0/0/1000/-/-/-/1000/65/-/-", "-/-/0/-/-/-/-/2000/90/-/-"},
        {4, "0/0/0/1000/-/-/-/-/-/1000/65", "-/-/0/-/-/-/-/-/-/2000/90"},
        // the construction reason: 10 % of 3000 - 1065 rounds to 194, less the 195 withheld
        {7, "0/0/0/0/-/-/-/-/-/-/-", "900/-/-1/-/-/-/-/-/-/-/-"},
        {5, "0/0/0/1000/-/-/-/-/-/-/-", "-/-/0/-/-/-/-/-/-/-/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The JSON carries 900 and 90 for every reason, so the table shows which reasons use them.
        // Reason 1 takes both, reasons 2 to 4 take only the tax and report the gross of 2000, and
        // reason 5 takes neither.
        const Written w = write({11, 2019}, {with(reason(c.reason), {{"myjson", R"({"venitScutit":"900","impScutit":"90"})"}})}, one);
        auto pick = [&](std::size_t k) {
            std::string out;
            for (int n : {18, 19, 21, 23, 24, 25, 26, 27, 28, 29, 30}) out += (out.empty() ? "" : "/") + e3(w, k, n);
            return out;
        };
        EXPECT_EQ(pick(0), c.other);
        EXPECT_EQ(pick(1), c.salary);
        // reasons 1 to 4: the salary's exempted tax for the work point and the run
        const std::int64_t exempt = c.reason >= 1 && c.reason <= 4 ? 90 : 0;
        EXPECT_EQ(w.exemptOther, exempt);
        // The construction reason works out its own tax, 194 - 195 = -1, and the negative figure
        // enters the run's total as it is.
        EXPECT_EQ(w.totals.exemptTaxTotal, c.reason == 7 ? -1 : exempt);
    }
}

TEST(D112IncomeE3, AnEarlierLinesFirstTwoElementsMoveBehind)
{
    // three sums on each line: after the first line the person has four elements; the second
    // line moves the first two behind, the second before the first
    const PersonFacts f = withRows({otherRow(20, 100, 7), otherRow(30, 200, 14), otherRow(40, 300, 21)});
    const Written w = write({3, 2021}, {baseContract(), otherContract()}, f);
    std::vector<std::string> sums;
    for (std::size_t k = 0; k < count(w, "asiguratE3"); ++k) sums.push_back(e3(w, k, 8));
    // After the first line the order is 100, 200, 300, 2400. The second line moves 200 and then
    // 100 to the end and adds its own four; the salaries are 3000 - 600 = 2400 and 1000 - 600 =
    // 400.
    EXPECT_EQ(sums, (std::vector<std::string>{"300", "2400", "200", "100", "100", "200", "300", "400"}));
    // the moved elements keep every attribute
    EXPECT_EQ(incomeRows(w)[3], "1=A 2=1 3=1 4=P 8=100 9=35 14=65 15=7 16=58 18=0 19=0 21=0 23=0");
    // the person's reported tax over both lines: the sums' twice and each salary's own
    EXPECT_EQ(reportedTax(w), std::to_string(2 * 42 + (195 - 42) + (65 - 42)));
}

TEST(D112IncomeE3, TheSalarysElement)
{
    // Meal tickets of 200, holiday tickets of 100 and 1 leu returned. The meal tickets alone go
    // into E3_8, both kinds into E3_10, and the base becomes 1935 + 300 - 1 = 2234.
    const Values tickets = with(baseContract(), {{"valoare_tichete", "200"}, {"tichete_vacanta", "100"}, {"tichete_restituite", "1"}});
    auto sei = [](bool on) { return [on](MonthParameters& m) { m.sei_tichete = on; }; };
    struct Case {
        const char* name;
        Period period;
        Values line;
        std::function<void(MonthParameters&)> month;
        std::string salary;
    };
    // The usual net is 3000 - 1065 - 195 = 1740. Tickets paid with the pay bring it to 2040,
    // tickets paid apart to 1840, so the holiday tickets count in both. In the leave row the base
    // loses three amounts: 1935 - 320 - 100 - 50 = 1465.
    const std::vector<Case> cases = {
        // the tickets in E3_8, E3_10 and E3_14 always; in E3_16 only when paid with the pay
        {"meal tickets with the pay", {3, 2021}, tickets, sei(true),
         "1=A 2=1 3=1 4=P 8=3200 9=1065 10=300 11=0 12=0 13=0 14=2234 15=195 16=2040 18=0 20=1 21=0"},
        {"meal tickets apart", {3, 2021}, tickets, sei(false),
         "1=A 2=1 3=1 4=P 8=3200 9=1065 10=300 11=0 12=0 13=0 14=2234 15=195 16=1840 18=0 20=1 21=0"},
        {"a negative base", {3, 2021}, with(baseContract(), {{"deducere", "5000"}}), {},
         "1=A 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=5000 13=0 14=0 15=195 16=1740 18=0 21=0"},
        {"no income tax", {3, 2021}, with(baseContract(), {{"platesteimpozit", "f"}, {"impozit", "0"}}), {},
         "1=A 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=0 13=0 14=0 15=0 16=1935 18=0 21=0"},
        {"another contract", {3, 2021}, otherContract(), {}, "1=A 2=1 3=2 4=P 8=1000 9=355 10=0 14=645 15=65 16=580 18=0 21=0"},
        // the allowances' difference is taxed when it carries no contributions
        {"allowances' difference", {3, 2021}, with(baseContract(), {{"diferentediurna", "100"}}), {},
         "1=A 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=0 13=0 14=2035 15=195 16=1740 18=0 21=0"},
        {"allowances' difference with contributions", {3, 2021}, with(baseContract(), {{"diferentediurna", "100"}}),
         [](MonthParameters& m) { m.contributii_la_diurna = true; },
         "1=A 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=0 13=0 14=1935 15=195 16=1740 18=0 21=0"},
        // the tax-free slice is out of the taxable base: 3000 - 300 - 1065 = 1635
        {"the tax-free slice", {6, 2025}, with(baseContract(), {{"suma_neimpozabila", "300"}}), {},
         "1=A 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=0 13=0 14=1635 15=195 16=1740 18=0 21=0"},
        {"leave, exempt income and another month's sick base", {3, 2021},
         with(baseContract(), {{"suma_cml", "300"}, {"medicale_fara_impozit", "320"}, {"myjson", R"({"venitScutit":"100","cm_dinaltaluna_venitbaza":"50","suma_riscmaternal":"20"})"}}),
         {}, "1=B 2=1 3=1 4=P 8=3000 9=1065 10=0 11=0 12=0 13=0 14=1465 15=195 16=1740 18=0 21=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write(c.period, {c.line}, {}, c.month);
        // Stops before the first element is read, and also shows that a line without other sums or
        // regimes gives the salary's element and nothing else.
        ASSERT_EQ(incomeRows(w).size(), 1u);
        EXPECT_EQ(incomeRows(w)[0], c.salary);
    }
    // the tax of the other sums is taken out, and may leave E3_15 negative
    EXPECT_EQ(e3(write({3, 2021}, {with(baseContract(), {{"impozit", "0"}})}, withRows({otherRow(20, 1000, 65)})), 1, 15), "-65");
}

TEST(D112IncomeE3, TheConstructionRegime)
{
    // 3000 lei in the second bracket, 10 lei of tax withheld
    PersonFacts f;
    // Each bracket is a range of gross and five deductions by number of dependants, 0 to 4. The
    // gross of 3000 falls in the second, and the third gives no deduction at all.
    f.brackets = std::make_shared<std::vector<DeductionBracket>>(std::vector<DeductionBracket>{
        {0, 1950, {510, 670, 830, 990, 1150}}, {1951, 3600, {300, 400, 500, 600, 700}}, {3601, 999999, {0, 0, 0, 0, 0}}});
    // The line's own deduction of 200 differs from the bracket's 300, which tells the two sources
    // apart: the table before 2020, the line from 2020. The 10 lei of tax withheld separate the
    // whole tax from the exempted one.
    const Values line = with(baseContract(), {{"motiv_scutire_impozit", "7"}, {"impozit", "10"}, {"deducere", "200"},
                                              {"myjson", R"({"venitScutit":"2500","impScutit":"20","impConstr_1":"40",)"
                                                         R"("impConstr_2":"60","condConstr1":"t","vbar_1":"1400",)"
                                                         R"("condConstr2":"t","vbar_2":"1600","tcpl":"100"})"}});
    PersonFacts six = f;
    // More dependants than the table has columns, so the last column has to be used: 3000 - 1065 -
    // 700 = 1235, taxed with 123.5, rounded to 124.
    six.dependants = 6;
    struct Case {
        const char* name;
        Period period;
        Values line;
        PersonFacts facts;
        std::string attributes;   // E3_18/E3_21/E3_33/E3_34/E3_35/E3_36
        std::int64_t exempt;
    };
    // In July E3_21 is built from the JSON parts, 20 + 40 + 60 = 120, and E3_34 is vbar_2 less
    // tcpl, 1600 - 100 = 1500. The exempted tax is still 164 - 10 = 154. In 2020 it is 10 % of
    // 3000 - 1065 - 200, rounded to 174, less 10.
    const std::vector<Case> cases = {
        // 10 % of 3000 - 300 - 1065 = 163.5: the whole tax before July 2019
        {"May 2019, no dependants", {5, 2019}, line, f, "3000/164/-/-/-/-", 154},
        {"May 2019, six dependants take d_4", {5, 2019}, line, six, "3000/124/-/-/-/-", 114},
        {"June 2019, a bracket without deduction", {6, 2019}, with(line, {{"salbrut", "4000"}}), f, "4000/294/-/-/-/-", 284},
        {"July 2019, the month's two parts", {7, 2019}, line, f, "2500/120/1400/1500/40/60", 154},
        {"July 2019, insured type 4", {7, 2019}, with(line, {{"tip_asigurat", "4"}}), f, "2500/120/1400/2500/40/20", 154},
        {"August 2019, less the tax withheld", {8, 2019}, line, f, "2500/154/-/-/-/-", 154},
        // from 2020 the line's own deduction
        {"2020, the line's deduction", {3, 2020}, line, six, "2500/164/-/-/-/-", 164},
        {"2021, not the construction reason", {3, 2021}, with(line, {{"motiv_scutire_impozit", "0"}}), f, "0/0/-/-/-/-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write(c.period, {c.line}, c.facts);
        std::string out;
        for (int n : {18, 21, 33, 34, 35, 36}) out += (out.empty() ? "" : "/") + e3(w, 0, n);
        EXPECT_EQ(out, c.attributes);
        // The work point and the run must hold the same amount, and in May, June and July it is
        // lower than E3_21 or unlike it, so it cannot be checked through the attribute.
        EXPECT_EQ(w.exemptConstruction, c.exempt);
        EXPECT_EQ(w.totals.exemptTaxTotal, c.exempt);
    }
    // the July split as a golden person
    golden("construction_e3_2019_07", write({7, 2019}, {line}, f).text);
}

TEST(D112IncomeE3, ResearchHoursAndTheMonthsBonusesOnEveryContract)
{
    const Values research = with(baseContract(), {{"motiv_scutire_impozit", "3"}, {"myjson", R"({"venitScutit":"2000","impScutit":"50"})"}});
    // The exempt income of 2000 from the JSON is used only with research hours on a taxed line.
    // Without the hours, or when no income tax is paid, the whole gross of 3000 is reported, as
    // the next two checks show.
    EXPECT_EQ(e3(write({3, 2021}, {with(research, {{"orecercetare", "10"}})}), 0, 27), "2000");
    EXPECT_EQ(e3(write({3, 2021}, {research}), 0, 27), "3000");
    EXPECT_EQ(e3(write({3, 2021}, {with(research, {{"orecercetare", "10"}, {"platesteimpozit", "f"}})}), 0, 27), "3000");
    PersonFacts bonuses;
    bonuses.bonus43 = 500, bonuses.bonus69 = 300;
    const Written two = write({3, 2021}, {baseContract(), otherContract()}, bonuses);
    ASSERT_EQ(count(two, "asiguratE3"), 2u);
    // Both contracts repeat the person's bonuses, although they are facts of the person and not of
    // one line.
    for (std::size_t k : {0u, 1u}) {
        EXPECT_EQ(e3(two, k, 43), "500");
        EXPECT_EQ(e3(two, k, 44), "300");
    }
    EXPECT_EQ(e3(write({2, 2020}, {baseContract()}, bonuses), 0, 43), "-") << "from March 2020";
}

TEST(D112IncomeE3, TheSpecialRegimesElements)
{
    SpecialRegimes oug;
    oug.hasOug132 = true;
    // 500 - 175 = 325, taxed with 33, leaves 292. The salary's element has to shrink by exactly
    // these figures, so its own tax becomes 195 - 33 = 162.
    oug.oug132Gross = 500, oug.oug132Contrib = 175, oug.oug132TaxBase = 325, oug.oug132Tax = 33, oug.oug132Net = 292;
    SpecialRegimes law = {};
    law.hasLaw19 = true;
    law.law19Gross = 1000, law.law19Contrib = 350, law.law19Deduction = 100, law.law19TaxBase = 550, law.law19Tax = 55,
    law.law19Net = 595;
    SpecialRegimes sts = {};
    sts.hasSts = true;
    sts.stsGross = 400, sts.stsContrib = 140, sts.stsTaxBase = 260, sts.stsTax = 26, sts.stsNet = 234;
    SpecialRegimes earlier = {};
    earlier.hasPrevSt = true;
    earlier.prevSt[1] = {1000, 250, 100, 350, 650, 65, 585, 5, "11-2020"};
    earlier.prevSt[2] = {600, 150, 60, 210, 390, 39, 351, 3, "10-2020"};
    // The sums of the two months above: 1000 + 600, 350 + 210, 650 + 390 and a tax of 65 + 39 =
    // 104. They are filled in by hand and must be changed together with the months.
    earlier.prevStGross = 1600, earlier.prevStContrib = 560, earlier.prevStTaxBase = 1040, earlier.prevStTax0 = 104;
    // What is reported depends on two things: the amounts in the regimes and this choice in the
    // run. With 0 months chosen nothing is written even though the amounts are there.
    auto months = [](int n, bool secondOnly) {
        return [n, secondOnly](InsuredRun& r) {
            r.earlierUnemploymentMonths = n;
            r.earlierUnemploymentSecondOnly = secondOnly;
        };
    };
    auto types = [](const Written& w) {
        std::vector<std::string> out;
        for (std::size_t k = 0; k < count(w, "asiguratE3"); ++k) out.push_back(e3(w, k, 2) + "/" + e3(w, k, 4));
        return out;
    };
    const Values type27 = with(baseContract(), {{"tip_asigurat", "27"}});
    // OUG 132: "37", "38" for type 27; the salary's element takes it out
    {
        const Written w = write({12, 2020}, {baseContract()}, {}, {}, false, {oug});
        EXPECT_EQ(incomeRows(w), (std::vector<std::string>{
                                     "1=B 2=37 3=1 4=P 8=500 9=175 11=0 12=0 14=325 15=33 16=292",
                                     "1=B 2=1 3=1 4=P 8=2500 9=890 10=0 11=0 12=0 13=0 14=1610 15=162 16=1448 18=0 21=0",
                                 }));
        // The regime's 33 and the salary's 162 make 195 again. From 2021 only the 162 remain in
        // the person's figure.
        EXPECT_EQ(reportedTax(w), "195") << "before 2021 the regime's tax stays in";
        EXPECT_EQ(types(write({12, 2020}, {type27}, {}, {}, false, {oug})), (std::vector<std::string>{"38/P", "27/P"}));
        // from 2021 the regime's tax is taken out first, then the salary's added
        EXPECT_EQ(reportedTax(write({1, 2021}, {baseContract()}, {}, {}, false, {oug})), std::to_string(195 - 33));
    }
    // Law 19/2020: "31" until September 2020, "39" from October; the `_sts` regime "33"
    EXPECT_EQ(types(write({5, 2020}, {baseContract()}, {}, {}, false, {law})), (std::vector<std::string>{"31/P", "1/P"}));
    EXPECT_EQ(types(write({10, 2020}, {baseContract()}, {}, {}, false, {law})), (std::vector<std::string>{"39/P", "1/P"}));
    EXPECT_EQ(e3(write({10, 2020}, {otherContract()}, {}, {}, false, {law}), 0, 12), "-") << "the deduction on the base contract only";
    // The regime's deduction of 100 is taken out of the salary's own, which is 0 here, and the
    // negative result is written as it is.
    EXPECT_EQ(e3(write({10, 2020}, {baseContract()}, {}, {}, false, {law}), 1, 12), "-100");
    EXPECT_EQ(types(write({5, 2020}, {baseContract()}, {}, {}, false, {sts})), (std::vector<std::string>{"33/P", "1/P"}));
    EXPECT_EQ(reportedTax(write({1, 2021}, {baseContract()}, {}, {}, false, {sts})), std::to_string(195 - 26));
    // the earlier months of technical unemployment the clerk chose
    {
        const Written both = write({12, 2020}, {baseContract()}, {}, {}, false, {earlier}, false, months(2, false));
        // The first month's gross, contributions, base, tax and net, then its label, its 5 days
        // and the bases with their contributions, 1000 with 250 and 1000 with 100. The salary's
        // element is not reduced by it, since this money is not in the month's gross.
        EXPECT_EQ(incomeRows(both)[0], "1=B 2=32 3=2 4=A 7=70 8=1000 9=350 14=650 15=65 16=585 37=11-2020 38=5 39=1000 40=250 "
                                       "41=1000 42=100");
        EXPECT_EQ(types(both), (std::vector<std::string>{"32/A", "32/A", "1/P"}));
        EXPECT_EQ(e3(both, 1, 37), "10-2020");
        EXPECT_EQ(reportedTax(both), std::to_string(104 + 195)) << "before 2021 the earlier months' tax is added";
        EXPECT_EQ(e3(write({12, 2020}, {baseContract()}, {}, {}, false, {earlier}, false, months(2, true)), 0, 37), "10-2020");
        EXPECT_EQ(types(write({12, 2020}, {baseContract()}, {}, {}, false, {earlier}, false, months(0, false))),
                  (std::vector<std::string>{"1/P"}));
        EXPECT_EQ(types(write({12, 2020}, {type27}, {}, {}, false, {earlier}, false, months(1, false))),
                  (std::vector<std::string>{"35/A", "27/P"}));
        SpecialRegimes nothingFirst = earlier;
        // A month with a gross of 0 gives no element, while the second month is still written.
        nothingFirst.prevSt[1].gross = 0;
        EXPECT_EQ(types(write({12, 2020}, {baseContract()}, {}, {}, false, {nothingFirst}, false, months(2, false))),
                  (std::vector<std::string>{"32/A", "1/P"}));
        EXPECT_EQ(reportedTax(write({1, 2021}, {baseContract()}, {}, {}, false, {earlier}, false, months(2, false))), "195")
            << "from 2021 not added";
    }
    // reason 1 with OUG 132: the regime's exemption from its own keys, the salary's from its own
    {
        SpecialRegimes exempt = oug;
        // Two pairs of keys in one JSON: those ending in 132 belong to the regime and the others
        // to the salary. Both exempted taxes reach the work point and the run, 30 + 200 = 230.
        const Values line = with(baseContract(), {{"motiv_scutire_impozit", "1"},
                                                  {"myjson", R"({"venitScutit":"2000","impScutit":"200","venitScutit132":"300","impScutit132":"30"})"}});
        const Written w = write({12, 2020}, {line}, {}, {}, false, {exempt});
        EXPECT_EQ(e3(w, 0, 23) + "/" + e3(w, 0, 24), "300/30");
        EXPECT_EQ(e3(w, 1, 23) + "/" + e3(w, 1, 24), "2000/200");
        EXPECT_EQ(w.exemptOther, 230);
        EXPECT_EQ(w.totals.exemptTaxTotal, 230);
    }
    // reason 7: the regime's exempt base and tax, also when 0
    {
        SpecialRegimes seven = law;
        // The zeros are set to show that under reason 7 the two attributes are written even when
        // they are 0; without the reason they are left out.
        seven.law19ExemptBase = 0, seven.law19ExemptTax = 0;
        const Written w = write({10, 2020}, {with(baseContract(), {{"motiv_scutire_impozit", "7"}})}, {}, {}, false, {seven});
        EXPECT_EQ(e3(w, 0, 18) + "/" + e3(w, 0, 21), "0/0");
        EXPECT_EQ(e3(write({10, 2020}, {baseContract()}, {}, {}, false, {seven}), 0, 18), "-");
    }
    golden("special_regimes_e3_2020_12", write({12, 2020}, {type27}, {}, {}, false, {[&] {
                                                   // Starts from the earlier months and adds the other
                                                   // three regimes, so the golden person has an element
                                                   // of each kind. Type 27 makes it use that type's own
                                                   // codes.
                                                   SpecialRegimes all = earlier;
                                                   all.hasOug132 = all.hasLaw19 = all.hasSts = true;
                                                   all.oug132Gross = 500, all.law19Gross = 300, all.stsGross = 200;
                                                   return all;
                                               }()}, false, months(2, false))
                                             .text);
}


// One person under each regime: the B1 line of its type after the line's own, its B4 amounts.
TEST(D112IncomeE3, EachRegimesPersonHasItsB1TypeAndB4Amounts)
{
    SpecialRegimes oug;
    oug.hasOug132 = true, oug.oug132Gross = 500, oug.oug132Cas = 125, oug.oug132Contrib = 175, oug.oug132Days = 2,
    oug.oug132Hours = 16, oug.oug132NormLabel = "P";
    SpecialRegimes law;
    law.hasLaw19 = true, law.law19Gross = 400, law.law19Cas = 100, law.law19Contrib = 140, law.law19Days = 3, law.law19Hours = 24;
    SpecialRegimes sts;
    sts.hasSts = true, sts.stsGross = 300, sts.stsCas = 75, sts.stsContrib = 105, sts.stsDays = 2, sts.stsHours = 16;
    SpecialRegimes earlier;
    earlier.hasPrevSt = true, earlier.prevStGross = 600, earlier.prevStCas = 150, earlier.prevStCass = 60;
    // The month's row has to go with the sums above it: B4 takes the sums, while the E3 element is
    // made from the row.
    earlier.prevSt[1] = {600, 150, 60, 210, 390, 39, 351, 3, "11-2020"};
    struct Case {
        const char* name;
        Values line;
        SpecialRegimes regime;
        // Fixes the order too: the line's own type first and the regime's after it. The E3
        // elements go the other way, with the regime first and the salary last.
        std::string types;                                   // B1_1 of every B1 line
        std::vector<std::pair<const char*, const char*>> b4;  // B4 attributes and values
        std::string incomeType;                              // E3_2 of the regime's element
    };
    const Values type27 = with(plain(), {{"tip_asigurat", "27"}});
    // The type decides both the code and the B4 attributes: OUG 132 moves from 37 with B4_22 and
    // B4_26 to 38 with B4_24 and B4_28 for type 27. The earlier months change only their code,
    // from 32 to 35, and keep B4_17.
    const std::vector<Case> cases = {
        {"OUG 132", plain(), oug, "1/37", {{"B4_22", "500"}, {"B4_26", "125"}}, "37"},
        {"OUG 132 of type 27", type27, oug, "27/38", {{"B4_24", "500"}, {"B4_28", "125"}}, "38"},
        {"Law 19/2020", plain(), law, "1/39", {{"B4_23", "400"}, {"B4_27", "100"}}, "39"},
        {"the sts regime", plain(), sts, "1/33", {{"B4_21", "300"}, {"B4_25", "75"}}, "33"},
        {"earlier technical unemployment", plain(), earlier, "1/32", {{"B4_17", "600"}, {"B4_19", "150"}}, "32"},
        {"earlier technical unemployment of type 27", type27, earlier, "27/35", {{"B4_17", "600"}}, "35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write({12, 2020}, {c.line}, {}, {}, false, {c.regime}, false, [](InsuredRun& r) {
            r.earlierUnemploymentMonths = 1;
        });
        std::string types;
        for (std::size_t k = 0; k < count(w, "asiguratB1"); ++k) types += (k ? "/" : "") + attr(w, "asiguratB1", k, "B1_1");
        EXPECT_EQ(types, c.types);
        for (const auto& [name, value] : c.b4) EXPECT_EQ(attr(w, "asiguratB4", 0, name), value) << name;
        EXPECT_EQ(e3(w, 0, 2), c.incomeType);
        // The salary's element carries the insured type of the line as its income type, so it is
        // compared with the input and not with a fixed text.
        EXPECT_EQ(e3(w, 1, 2), c.line.at("tip_asigurat")) << "the salary's element last";
    }
}

} // namespace
