// The printed forms of the pay run on a real server: the pay register, its summaries and the
// payslips over the rows of calcul_stat and calcul_centralizator of the shared pay company,
// written to PDF and read back with pdftotext; the totals checked against sums the server
// computes; one page of each kind rendered to PNG in the test's output folder.
#include "statements/StatementLayouts.h"
#include "statements/TqStatMai.h"
#include "statements/TqrCentralizatorLichidare.h"
#include "statements/TqrCentralizatorLichidareUnivA3.h"
#include "statements/TqrCentralizatorMai.h"
#include "statements/TqrCentralizatorProtoierii.h"
#include "statements/TqrFlutDunmere.h"
#include "statements/TqrFlutMai.h"
#include "statements/TqrFlutOstrevan.h"
#include "statements/TqrFluturasLichidare.h"
#include "statements/TqrFluturasLichidateUniv.h"
#include "statements/TqrStatLichidare.h"
#include "statements/TqrStatLichidareProtoierii.h"
#include "statements/TqrStatLichidareTotal.h"
#include "statements/TqrStatLichidareUnivA3.h"

#include "data/DbError.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"
#include "StatementOutput.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

using namespace rr::statements;
using rr::data::Value;
namespace fs = std::filesystem;

namespace {

// Set by the environment's SetUp and null before it and after TearDown, so it may be used only
// inside a running test. All fixture tests work on this one company and its data module, so a
// change to shared rows or flags is seen by the tests that run later.
rr::test::OpenCompany* company = nullptr;
// Ids of the three sections and their fifteen people, in order: people[0] is NUME1 and people[3]
// is NUME4. Five people go to each section, so section 2 holds NUME6 to NUME10. The names and
// counts expected below rest on this numbering.
rr::test::PayCompany pay;

// Opens the company once for the whole test program instead of once per test. The tests therefore
// share its rows, and those that change pay data, sections or work points put them back
// themselves.
class StatementsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        company = new rr::test::OpenCompany("statements", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
        pay = company->addPayCompany({.sections = 3, .perSection = 5});
        // The order of the two inserts matters: people[0] comes second, and the register test
        // expects that person as the last signer, over "Intocmit".
        auto& dm = company->dm();
        // two signers of the pay documents: the second person and the first
        company->exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(pay.people[1]) +
                      ", 0), (" + std::to_string(pay.people[0]) + ", 0);");
        // Gives the first signer a job title that no test label supplies, so finding DIRECTOR in a
        // printed text shows that the title was read from the person's row.
        company->exec("update :schema.personal set functia = 'DIRECTOR' where id = " + std::to_string(pay.people[1]) + ";");
        // The signers and the title were written by direct SQL, past these two data sets. Closing
        // and opening them again makes them read the new rows; without it the forms would be
        // printed from the rows loaded earlier.
        dm.tresponsabili.close();
        dm.tresponsabili.open();
        dm.tPersonal.close();
        dm.tPersonal.open();
        // Cleared after the signers have changed, so that nothing gathered before the inserts is
        // used for the signatures.
        dm.semnaturiState.clear();
    }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists only to make the registration run during static initialisation, which is why it is marked
// as possibly unused.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new StatementsEnvironment);

fs::path outputFolder() { return rr::test::StatementOutputFolder(); }

// The lines of the text pdftotext reads, and the blank-separated words of a line.
std::vector<std::string> linesOf(const std::string& text)
{
    // Empty lines in the middle are kept, so neighbouring indexes are neighbouring lines of the
    // text; a final newline adds no element. "a\n\nb\n" gives three lines: "a", an empty one and
    // "b".
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}
std::vector<std::string> wordsOf(const std::string& line)
{
    // Any run of blanks counts as one separator, so the padding pdftotext puts between columns
    // does not change the count. "Total  SECTIA 1   250.00" gives four words, the last one the
    // amount.
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}

// Has no SetUp or TearDown of its own: the query dm().qManevra is shared by the tests, so each one
// closes it, sets its SQL and parameters, opens it and closes it again at its end.
class Statements : public ::testing::Test {
protected:
    rr::data::Tdm& dm() { return company->dm(); }
    int luna() { return dm().lunaCurenta; }
    int anul() { return dm().anulCurent; }
    std::string server(const std::string& sql, const std::vector<Value>& params = {})
    {
        return company->scalar(sql, params);
    }
    // A sum of calcul_stat of a section (0: every section) as the register prints it.
    std::string statSum(const std::string& column, long long section)
    {
        // The column name is joined into the SQL because an identifier cannot be a bound
        // parameter; the callers pass only literals. With no rows the sum is null, coalesce turns
        // it into 0 and the rounding gives "0.00", the same two-decimal form as toString(2), so
        // results can be compared as text.
        return server("select round(coalesce(sum(" + column + "), 0), 2)::text from :schema.calcul_stat($1, $2, $3, 0, 1, 1)",
                      {section, luna(), anul()});
    }

    void openRegister(rr::data::Query& q, long long section)
    {
        // The query is closed before its SQL is replaced, and the parameters are set after setSql
        // because their names belong to the new text. It is left open for the report to read, and
        // the caller closes it. Section 0 selects the people of every section.
        q.close();
        q.setSql(TqrStatLichidare::sql(dm().prefixSchema));
        q.paramByName("idsectie") = Value(section);
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        q.paramByName("ordonare") = Value(1);
        q.open();
    }

    std::string print(rr::preview::Report& report, const std::string& name)
    {
        // The layout must be prepared before it is written. The file is read back at once, so a
        // test that prints several times under one name still checks each pass by its own output,
        // and the folder keeps the last one.
        const fs::path pdf = outputFolder() / (name + ".pdf");
        report.prepare();
        report.writePdf(pdf.string());
        return rr::test::pdfText(pdf);
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // test is marked failed but goes on. The callers print the report first, so the image shows
    // the pass just checked.
    void savePng(rr::preview::Report& report, const std::string& name)
    { ASSERT_TRUE(rr::test::SaveReportPng(report, name)); }

    // The amounts of the line after the first line holding `caption` that starts the second
    // line of the block (the grand total's bottom line begins with "Salariati:" or "Persoane:").
    // The words of the bottom line of a total (the line with `second` under the one with
    // `caption`), or of its top line (the caption's own) when `top`.
    std::vector<std::string> totalLine(const std::string& text, const std::string& caption, const std::string& second,
                                       bool top = false)
    {
        // A line with the caption counts only if `second` stands on one of the next two lines;
        // otherwise the search goes on to the next line with the caption. This skips a caption
        // that appears elsewhere in the form and allows one line between the two halves of a
        // total. If nothing matches, the result is empty, so callers must check the size before
        // they index it.
        const auto lines = linesOf(text);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(caption) != std::string::npos)
                for (size_t k = i + 1; k < lines.size() && k < i + 3; ++k)
                    if (lines[k].find(second) != std::string::npos) {
                        // the amounts only: the parent-leave total ("2/300") stands at the end
                        std::vector<std::string> words;
                        // The words of the caption stay at the front of the result, and captions
                        // differ in length, so callers count amounts from the end. A word such as
                        // "2/300" left in the last place would shift each of those positions by
                        // one.
                        for (auto& w : wordsOf(lines[top ? i : k]))
                            if (w.find('/') == std::string::npos) words.push_back(w);
                        return words;
                    }
        return {};
    }
};

// ---------------------------------------------------------------- captions and texts

TEST(StatementTexts, ParentLeaveCaptionFollowsTheWorkingPeriod)
{
    // The caption changes in October 2020 and again in October 2021, so both sides of each change
    // are tested. December 2019 and January 2022 show that the year is compared before the month:
    // month 12 of 2019 still takes the first caption, and month 1 of 2022 keeps the last one.
    const struct {
        int luna, anul;
        const char* caption;
    } cases[] = {
        {9, 2020, "L19/2020 z/brt/net"},  {10, 2020, "147/2020 z/brt/net"}, {9, 2021, "147/2020 z/brt/net"},
        {10, 2021, "110/2021 z/brt/net"}, {1, 2022, "110/2021 z/brt/net"},  {12, 2019, "L19/2020 z/brt/net"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParentLeaveCaption(c.luna, c.anul), c.caption) << c.luna << "/" << c.anul;
}

TEST(StatementTexts, OtherSchemaIsTakenOnlyAsACompanySchema)
{
    // The schema name becomes part of the SQL as a quoted identifier, since it cannot be a bound
    // parameter, while month and year stay parameters.
    EXPECT_EQ(TqrCentralizatorMai::sqlOther("salarii0007"),
              "select * from \"salarii0007\".calcul_centralizator(:luna,:anul,false,1)");
    // Among the refused names are a word without digits, one with two digits instead of four, one
    // in capitals, and one that begins correctly but closes the quotes and goes on with more SQL.
    // The whole name must match, not just its beginning.
    for (const char* bad : {"public", "salarii01", "salarii0001\".x; drop table y; --", "SALARII0001", ""})
        EXPECT_THROW(TqrCentralizatorMai::sqlOther(bad), rr::data::DbError) << bad;
}

// ---------------------------------------------------------------- the pay register

TEST_F(Statements, RegisterOfEachSectionPrintsItsPeopleTheirNetsAndTotalsOfCalculStat)
{
    auto& q = dm().qManevra;
    for (size_t s = 0; s < pay.sections.size(); ++s) {
        SCOPED_TRACE("section " + std::to_string(s + 1));
        const long long section = pay.sections[s];
        // The query is opened before the report is built on it and must stay open until the checks
        // are done, because both the report and the loop below read their rows from it.
        openRegister(q, section);
        ASSERT_EQ(q.recordCount(), 5);
        TqrStatLichidare report(dm(), &q);
        // Used both for the label of the section's total and for finding that line in the text, so
        // the two cannot drift apart.
        const std::string name = "SECTIA " + std::to_string(s + 1);
        report.label("QRLabel49").text = "Total " + name;
        // The month names are indexed by the month number itself, not by the number minus one.
        report.label("QRLabel2").text = dm().numeLuni[size_t(luna())];
        report.label("QRLabel203").text = "- " + std::to_string(anul());
        report.label("QRLabel157").text = name + " - " + dm().numeLuni[size_t(luna())] + " " + std::to_string(anul());
        report.label("QRLabel163").text = rr::preview::EditLine(dm());
        report.label("parinte1").text = ParentLeaveCaption(luna(), anul());
        report.label("parinte2").text = ParentLeaveCaption(luna(), anul());
        const std::string text = print(report, "register-" + std::to_string(s + 1));

        // every person with the net and the rest to pay of calcul_stat
        for (q.first(); !q.eof(); q.next()) {
            const std::string who = q.field("nume").asString() + " " + q.field("prenume").asString();
            EXPECT_NE(text.find(who), std::string::npos) << who;
            EXPECT_NE(text.find(q.field("salnet").asDecimal().toString(2)), std::string::npos) << who;
            EXPECT_NE(text.find(q.field("restplata").asDecimal().toString(2)), std::string::npos) << who;
        }
        // the section's total and the grand total: salnet and restplata as the server sums them
        for (const auto& [caption, second] : {std::pair<std::string, std::string>{"Total " + name, "Salariati: 5"},
                                              {"TOTAL GENERAL", "Salariati: 5"}}) {
            // With a single section open, the section's total and the grand total cover the same
            // five people, so both are compared with the same server sums. The search respects
            // case, so "Total SECTIA 1" and "TOTAL GENERAL" find different lines.
            const auto words = totalLine(text, caption, second);
            ASSERT_GE(words.size(), 2u) << caption;
            // the rest to pay, then its cash part, close the top line; its card part, then
            // the tickets, the bottom line
            const auto top = totalLine(text, caption, second, true);
            ASSERT_GE(top.size(), 2u) << caption;
            EXPECT_EQ(top[top.size() - 2], statSum("restplata", section)) << caption;
            EXPECT_EQ(top.back(), statSum("restplata_numerar", section)) << caption;
            EXPECT_EQ(words[words.size() - 2], statSum("restplata_cu_card", section)) << caption;
            EXPECT_EQ(words.back(), statSum("valoare_tichete", section)) << caption;
            // The net is not among the last amounts of the bottom line, so it is looked for
            // anywhere on that line rather than at a fixed place.
            EXPECT_NE(std::find(words.begin(), words.end(), statSum("salnet", section)), words.end()) << caption;
        }
        EXPECT_NE(text.find("Certificam corectitudinea si exactitatea datelor,"), std::string::npos);
        // The signature has the given name first, while the rows are searched as "NUME1 PRENUME1",
        // so a person's own row does not satisfy this check.
        EXPECT_NE(text.find("PRENUME1 NUME1"), std::string::npos);   // the last signer, "Intocmit"
        EXPECT_NE(text.find("Intocmit"), std::string::npos);
        EXPECT_NE(text.find("DIRECTOR"), std::string::npos);
        EXPECT_NE(text.find(rr::preview::EditLine(dm())), std::string::npos);
        EXPECT_NE(text.find(ParentLeaveCaption(luna(), anul())), std::string::npos);
        if (s == 0) savePng(report, "register");
        q.close();
    }
}

TEST_F(Statements, RegisterOfEverySectionTotalsEachSectionAndTheCompany)
{
    auto& q = dm().qManevra;
    openRegister(q, 0);
    ASSERT_EQ(q.recordCount(), 15);
    TqrStatLichidare report(dm(), &q);
    // The label is set once for the whole report, so all three section totals carry the same
    // caption and can be told apart only by their order.
    report.label("QRLabel49").text = "Total sectie";
    const std::string text = print(report, "register-all");
    const auto lines = linesOf(text);
    std::vector<std::string> sectionTotals;
    // The bound i + 1 < size keeps lines[i + 1] valid. The caption alone gives two words, so
    // stepping back two from the end stays inside the list. Totals are collected in printed order
    // and then compared with pay.sections by index, which also checks that the sections come in
    // that order.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find("Total sectie") != std::string::npos && lines[i + 1].find("Salariati: 5") != std::string::npos)
            // the rest stands before its cash part at the end of the top line
            sectionTotals.push_back(*(wordsOf(lines[i]).end() - 2));
    ASSERT_EQ(sectionTotals.size(), 3u);
    for (size_t s = 0; s < 3; ++s) EXPECT_EQ(sectionTotals[s], statSum("restplata", pay.sections[s])) << s;
    const auto grand = totalLine(text, "TOTAL GENERAL", "Salariati: 15", true);
    ASSERT_GE(grand.size(), 2u);
    EXPECT_EQ(grand[grand.size() - 2], statSum("restplata", 0));
    q.close();
}

TEST_F(Statements, DetailsSwitchListsEachPersonsBonusesAndDeductions)
{
    auto& q = dm().qManevra;
    // Section 1 is used because it holds both people with extra lines, so the bonus and the two
    // deductions can be looked for in one print.
    openRegister(q, pay.sections[0]);
    // the first person (i = 1): "CHIRIE" 150 and "RATA CAR" 300; the second: "SPOR FIX" 200
    const struct {
        bool details;
        bool listed;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    // One report goes through off, on and off again. The last pass shows that the lines of the
    // pass with details do not remain in the layout once the switch is off.
    TqrStatLichidare report(dm(), &q);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        report.ShowDetails = c.details;
        report.prepare();
        const std::string text = print(report, std::string("register-details-") + (c.details ? "on" : "off"));
        for (const char* line : {"SPOR FIX 200.00", "CHIRIE 150.00", "RATA CAR 300.00"})
            EXPECT_EQ(text.find(line) != std::string::npos, c.listed) << line;
        EXPECT_EQ(text.find("Retineri: ") != std::string::npos, c.listed);
        if (c.details) savePng(report, "register-details");
    }
    q.close();
}

TEST_F(Statements, ParentLeaveCountersPrintTheDaysAndAmountAndEndAtZero)
{
    // Only the first person of section 1 gets leave, 2 days and 300, so that section must total
    // "2/300" while section 2, with nobody on leave, gives "0/0".
    company->exec("update :schema.salarizare set zile_lg192020 = 2, suma_lg192020 = 300 where idpers = " +
                  std::to_string(pay.people[0]) + ";");
    auto& q = dm().qManevra;
    const struct {
        long long section;
        const char* total;
    } cases[] = {{pay.sections[0], "2/300"}, {pay.sections[1], "0/0"}};
    for (const auto& c : cases) {
        openRegister(q, c.section);
        TqrStatLichidare report(dm(), &q);
        // Both counters start with leftovers on purpose. The total must still be exactly "2/300"
        // or "0/0", so the print has to clear them before it adds the first row, and clear them
        // again at its end, as the last two checks require.
        report.parinteA = 7;
        report.parinteB = 9;
        const std::string text = print(report, "register-parent");
        EXPECT_EQ(report.label("L192020_total").text, c.total);
        EXPECT_NE(text.find(c.total), std::string::npos);
        EXPECT_EQ(report.parinteA, 0);
        EXPECT_EQ(report.parinteB, 0);
        q.close();
    }
    // The tests that follow read the same rows, so the leave is taken out again. There is no
    // condition, so every person's row is set to 0.
    company->exec("update :schema.salarizare set zile_lg192020 = 0, suma_lg192020 = 0;");
}

TEST_F(Statements, CompanyLinesTakeTheAddressPartsThatAreFilled)
{
    // Each filled part brings its own prefix and an empty part leaves nothing behind, not even a
    // second blank. The last case has gaps in the middle: number 7 and apartment 3 without block
    // and staircase give "nr. 7 ap. 3".
    const struct {
        const char *nr, *bloc, *scara, *apartament, *judet;
        const char* address;
    } cases[] = {
        {"", "", "", "", "", "Sediu: Brasov str. Lunga"},
        {"", "", "", "", "BV", "Sediu: Brasov str. Lunga jud. BV"},
        {"12", "A3", "2", "14", "BV", "Sediu: Brasov str. Lunga nr. 12 bloc A3 sc. 2 ap. 14 jud. BV"},
        {"7", "", "", "3", "", "Sediu: Brasov str. Lunga nr. 7 ap. 3"},
    };
    for (const auto& c : cases) {
        // The update has no condition, so it applies to every row of the table. The last address
        // stays there after the test; the variant test below looks only for the prefix "Sediu: ",
        // so it does not depend on which one that is.
        dm().db.execParams("update public.scheme_salarii set localitate = 'Brasov', strada = 'Lunga', nr = $1, bloc = $2, "
                           "scara = $3, apartament = $4, judet = $5, cui = 'RO123', registrucomertului = 'J08/1/2020'",
                           {Value(c.nr), Value(c.bloc), Value(c.scara), Value(c.apartament), Value(c.judet)});
        // The row was changed by direct SQL, so the data set is refreshed before the lines are
        // composed; otherwise each case would see the address loaded earlier.
        dm().tMonitor.refresh();
        const CompanyLines lines = CompanyLinesOf(dm());
        EXPECT_EQ(lines.address, c.address);
        EXPECT_EQ(lines.registration, "CUI RO123  Reg.comert J08/1/2020");
    }
}

TEST_F(Statements, UnderEnglishLabelsTheLastSignerHasEstablished)
{
    auto& q = dm().qManevra;
    openRegister(q, pay.sections[2]);
    TqrStatLichidare report(dm(), &q);
    for (const bool english : {true, false}) {
        // The flag is changed after the report was built, so the language has to be read when the
        // form is laid out, not when it is constructed.
        dm().limbaEngleza = english;
        const std::string text = print(report, "register-english");
        EXPECT_EQ(text.find("Established") != std::string::npos, english);
        EXPECT_EQ(text.find("Intocmit") != std::string::npos, !english);
        EXPECT_NE(text.find("DIRECTOR"), std::string::npos);
    }
    // The flag lives in the shared data module, and the register test expects the Romanian
    // "Intocmit", so the module must be left with English off.
    dm().limbaEngleza = false;
    q.close();
}

TEST_F(Statements, AnEmptySectionLaysOutWithoutRowsOrErrors)
{
    const long long empty = company->addSection("SECTIA GOALA");
    auto& q = dm().qManevra;
    openRegister(q, empty);
    EXPECT_TRUE(q.isEmpty());
    TqrStatLichidare report(dm(), &q);
    // Details are switched on so that the detail part of the layout also runs with no person to
    // list.
    report.ShowDetails = true;
    const std::string text = print(report, "register-empty");
    // The blank after the number keeps NUME1 from matching NUME10 to NUME15. The signature has the
    // given name first, so it does not match either, although the first person still signs the
    // form.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(text.find("NUME" + std::to_string(i) + " PRENUME"), std::string::npos) << i;
    // The total is still printed when there are no rows, with a count of 0 and the leave counters
    // at "0/0".
    EXPECT_NE(text.find("Salariati: 0"), std::string::npos);
    EXPECT_EQ(report.label("L192020_total").text, "0/0");
    q.close();
    // Removes the extra section so that later tests work again with just the three sections of the
    // pay company.
    company->exec("delete from :schema.sectii where id = " + std::to_string(empty) + ";");
}

// ---------------------------------------------------------------- summaries

TEST_F(Statements, SummaryRowsAreTheSectionsAndItsTotalTheirSum)
{
    auto& q = dm().qManevra;
    q.close();
    q.setSql(TqrCentralizatorLichidare::sql(dm().prefixSchema));
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    q.paramByName("functie") = Value(false);
    q.open();
    // One row per section. Each row comes from the summary's own query and is checked below
    // against sums over calcul_stat, so two separate calculations on the server must agree to the
    // cent.
    ASSERT_EQ(q.recordCount(), 3);
    for (q.first(); !q.eof(); q.next()) {
        const long long section = q.field("idsectie").asLargeInt();
        EXPECT_EQ(q.field("restplata").asDecimal().toString(2), statSum("restplata", section));
        EXPECT_EQ(q.field("salbrut").asDecimal().toString(2), statSum("salbrut", section));
    }
    TqrCentralizatorLichidare report(dm(), &q);
    report.label("QRLabel2").text = rr::preview::PeriodText(dm());
    const std::string text = print(report, "summary");
    for (int s = 1; s <= 3; ++s) EXPECT_NE(text.find("SECTIA " + std::to_string(s)), std::string::npos);
    EXPECT_NE(text.find("CENTRALIZATOR STATE DE PLATA"), std::string::npos);
    EXPECT_NE(text.find(rr::preview::PeriodText(dm())), std::string::npos);
    // the top line of the total ends with the rest, its cash part and the employer's CAM
    const auto grand = totalLine(text, "TOTAL GENERAL", "Persoane: 15", true);
    // Counted from the end of the top line, the CAM is at size - 1, the cash part at size - 2 and
    // the rest to pay at size - 3, one place further left than in the register, which has no CAM
    // there.
    ASSERT_GE(grand.size(), 3u);
    EXPECT_EQ(grand[grand.size() - 3], statSum("restplata", 0));
    const auto bottom = totalLine(text, "TOTAL GENERAL", "Persoane: 15");
    EXPECT_NE(std::find(bottom.begin(), bottom.end(), statSum("salnet", 0)), bottom.end());
    EXPECT_NE(text.find("Certificam corectitudinea si exactitatea datelor,"), std::string::npos);
    EXPECT_NE(text.find("PRENUME2 NUME2"), std::string::npos);
    savePng(report, "summary");
    q.close();
}

TEST_F(Statements, SummaryOfChosenSectionsAndOfWorkPointsSumsOnlyTheirRows)
{
    auto& q = dm().qManevra;
    // A PostgreSQL array literal passed as one text parameter: sections 4 and 6 would give
    // "{4,6}". It serves both the any($3) of the expected sum and the "sectii" parameter of the
    // two queries.
    const std::string sections = "{" + std::to_string(pay.sections[0]) + "," + std::to_string(pay.sections[2]) + "}";
    // The same figure is expected in the grand-total sheet, in the row of the work point and in
    // that summary's printed total, because all of them cover sections 1 and 3.
    const std::string expected = server(
        "select round(sum(restplata), 2)::text from :schema.calcul_stat(0, $1, $2, 0, 1, 1) where idsectie = any($3)",
        {luna(), anul(), sections});

    // the grand-total sheet after the statements of two sections, and the selective summary
    q.close();
    q.setSql(TqrStatLichidareTotal::sql(dm().prefixSchema));
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    q.paramByName("sectii") = Value(sections);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    TqrStatLichidareTotal total(dm(), &q);
    std::string text = print(total, "grand-total");
    EXPECT_NE(text.find("TOTAL GENERAL STATE"), std::string::npos);
    // Section 2 was not chosen, so its name must not appear; ten people are the two chosen
    // sections of five.
    EXPECT_EQ(text.find("SECTIA 2"), std::string::npos);
    auto grand = totalLine(text, "TOTAL GENERAL", "Persoane: 10", true);
    ASSERT_GE(grand.size(), 3u);
    EXPECT_EQ(grand[grand.size() - 3], expected);

    q.close();
    q.setSql(TqrCentralizatorLichidare::sqlSections(dm().prefixSchema));
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    q.paramByName("functie") = Value(false);
    q.paramByName("sectii") = Value(sections);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.close();

    // two work points: the first holds sections 1 and 3, the second none
    company->exec("insert into :schema.punctelucru (denumire) values ('PUNCT A'), ('PUNCT GOL');"
                  "update :schema.sectii set id_punctlucru = (select id from :schema.punctelucru where denumire = 'PUNCT A') "
                  "where id in (" + std::to_string(pay.sections[0]) + "," + std::to_string(pay.sections[2]) + ");");
    // One row is expected: a work point without sections gives none, and section 2, which has no
    // work point, does not add a nameless row.
    q.setSql(TqrCentralizatorLichidare::sqlWorkPoints(dm().prefixSchema));
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("nume").asString(), "PUNCT A");
    EXPECT_EQ(q.field("restplata").asDecimal().toString(2), expected);
    // the 121 sums and the name, and the other columns the summary prints with the persons
    for (const char* column : {"avans_co", "avans", "avansco", "valoare_tichete", "baza_cas", "restplata_numerar",
                               "nrpersoane"})
        EXPECT_TRUE(q.hasField(column)) << column;
    EXPECT_EQ(q.field("nrpersoane").asInteger(), 10);
    TqrCentralizatorLichidare points(dm(), &q);
    text = print(points, "summary-workpoints");
    EXPECT_NE(text.find("PUNCT A"), std::string::npos);
    EXPECT_NE(text.find("Persoane: 10"), std::string::npos);
    grand = totalLine(text, "TOTAL GENERAL", "Persoane: 10", true);
    ASSERT_GE(grand.size(), 3u);
    EXPECT_EQ(grand[grand.size() - 3], expected);
    q.close();
    // The sections let go of the work point before it is deleted, so no section refers to a
    // missing row. Later tests find the sections without work points, as they were at the start.
    company->exec("update :schema.sectii set id_punctlucru = null; delete from :schema.punctelucru where denumire in "
                  "('PUNCT A', 'PUNCT GOL');");
}

// ---------------------------------------------------------------- payslips

TEST_F(Statements, PayslipsPrintEveryPersonWithTheNetAndDetailsOnRequest)
{
    auto& q = dm().qManevra;
    q.close();
    q.setSql(TqrFluturasLichidare::sql(dm().prefixSchema));
    q.paramByName("idsectie") = Value(pay.sections[0]);
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    q.paramByName("ordonare") = Value(1);
    q.open();
    ASSERT_EQ(q.recordCount(), 5);
    TqrFluturasLichidare report(dm(), &q);
    report.label("QRLabel3").text = dm().numeLuni[size_t(luna())];
    report.label("QRLabel34").text = " - " + std::to_string(anul());
    report.label("parinte").text = ParentLeaveCaption(luna(), anul());
    // One report prints both passes, first without and then with details. ShowDetails stays on
    // afterwards, so the print of the chosen persons further down has details too.
    for (bool details : {false, true}) {
        SCOPED_TRACE(details);
        report.ShowDetails = details;
        const std::string text = print(report, std::string("payslips-") + (details ? "details" : "plain"));
        int slips = 0;
        for (q.first(); !q.eof(); q.next()) {
            const std::string who = q.field("nume").asString() + " " + q.field("prenume").asString();
            EXPECT_NE(text.find(who), std::string::npos) << who;
            const auto lines = linesOf(text);
            // the net and the rest to pay on the person's own slip
            bool net = false, rest = false;
            // Caption and amount must share a line of text, so an equal number printed under
            // another caption does not count. The register test is looser and accepts the amount
            // anywhere in the form.
            for (const auto& l : lines) {
                net = net || (l.find("Salariu net") != std::string::npos &&
                              l.find(q.field("salnet").asDecimal().toString(2)) != std::string::npos);
                rest = rest || (l.find("Rest de plata") != std::string::npos &&
                                l.find(q.field("restplata").asDecimal().toString(2)) != std::string::npos);
            }
            EXPECT_TRUE(net) << who;
            EXPECT_TRUE(rest) << who;
            ++slips;
        }
        EXPECT_EQ(slips, 5);
        // The rows of the query say how many slips there should be; the titles count how many were
        // printed. Searching on from p + 1 moves past the match just found, otherwise the loop
        // would find the same title forever.
        std::size_t titles = 0;
        for (std::size_t p = text.find("FLUTURAS DE SALARIU"); p != std::string::npos;
             p = text.find("FLUTURAS DE SALARIU", p + 1))
            ++titles;
        EXPECT_EQ(titles, 5u);
        EXPECT_NE(text.find(dm().numeLuni[size_t(luna())]), std::string::npos);
        EXPECT_NE(text.find("- " + std::to_string(anul())), std::string::npos);
        EXPECT_EQ(text.find("SPOR FIX 200.00") != std::string::npos, details);
        EXPECT_EQ(text.find("CHIRIE 150.00") != std::string::npos, details);
        if (details) savePng(report, "payslips");
    }
    q.close();

    // the persons chosen in the section
    q.setSql(TqrFluturasLichidare::sqlPersons(dm().prefixSchema));
    q.paramByName("idsectie") = Value(pay.sections[0]);
    q.paramByName("luna") = Value(luna());
    q.paramByName("anul") = Value(anul());
    // The second and fourth person of the section. NUME1 belongs to the same section but was not
    // chosen, so its absence shows that the list of persons narrows the result.
    q.paramByName("persoane") = Value("{" + std::to_string(pay.people[1]) + "," + std::to_string(pay.people[3]) + "}");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    const std::string two = print(report, "payslips-two");
    EXPECT_NE(two.find("NUME2 PRENUME2"), std::string::npos);
    EXPECT_NE(two.find("NUME4 PRENUME4"), std::string::npos);
    EXPECT_EQ(two.find("NUME1 PRENUME1"), std::string::npos);
    q.close();
}

// ---------------------------------------------------------------- the variants

TEST_F(Statements, EveryVariantPrintsItsHeaderItsPeopleOrSectionsAndItsPaper)
{
    auto& q = dm().qManevra;
    auto& other = dm().qManevra2;
    using Make = std::function<std::unique_ptr<rr::preview::Report>()>;
    // Section 2 is opened for the registers and payslips below, which is why they expect names
    // from NUME6 to NUME10.
    auto onRegister = [&] { openRegister(q, pay.sections[1]); };
    auto onSummary = [&] {
        q.close();
        q.setSql(TqrCentralizatorProtoierii::sql(dm().prefixSchema));
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        q.paramByName("tip") = Value(0);
        q.open();
    };
    auto onOstrevan = [&] {
        q.close();
        q.setSql(TqrFlutOstrevan::sql(dm().prefixSchema));
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        q.paramByName("idsectie") = Value(pay.sections[1]);
        q.paramByName("ordonare") = Value(1);
        q.open();
    };
    auto onDunmere = [&] {
        q.close();
        q.setSql(TqrFlutDunmere::sql(dm().prefixSchema));
        q.paramByName("idsectie") = Value(pay.sections[1]);
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        q.paramByName("ordonare") = Value(1);
        q.open();
    };
    const std::string period = rr::preview::PeriodText(dm());
    // The steps of a case run in the order of its fields: open the rows, make the report on them,
    // fill the labels. The name is also the one the report must give itself, and it names the PDF
    // and the image.
    struct Case {
        const char* name;
        std::function<void()> open;
        Make make;
        std::function<void(rr::preview::Report&)> fill;
        std::vector<std::string> expected;
        // In points, A3 landscape is "1191 x 842", A4 landscape "842 x 595" and A4 portrait "595 x
        // 842".
        const char* paper;   // the page size pdfinfo gives, in points
    };
    // The functions capture the queries and the period by reference, which holds because the table
    // lives no longer than the test. The expected sums are asked from the server while the table
    // is built, before any case opens its rows.
    const std::vector<Case> cases = {
        {"qrStatLichidareUnivA3", onRegister, [&] { return std::make_unique<TqrStatLichidareUnivA3>(dm(), &q); },
         [&](rr::preview::Report& r) {
             const CompanyLines lines = CompanyLinesOf(dm());
             r.label("t1").text = lines.address;
             r.label("QRLabel2").text = period;
             r.label("QRLabel49").text = "Total SECTIA 2";
         },
         {"STAT DE PLATA", "Sediu: ", "NUME6 PRENUME6", "NUME10 PRENUME10", "Total SECTIA 2", "Certificam"},
         "1191 x 842"},
        {"qrStatLichidareProtoierii", onRegister, [&] { return std::make_unique<TqrStatLichidareProtoierii>(dm(), &q); },
         [&](rr::preview::Report& r) {
             r.label("QRLabel2").text = period;
             r.label("QRLabel92").text = "PROTOPOP";
             r.label("QRLabel93").text = "CONTABIL";
             r.label("QRLabel99").text = "CASIER";
             r.label("program").text = rr::preview::EditLine(dm());
         },
         {"STAT DE PLATA", "PROTOPOP", "CONTABIL", "CASIER", "NUME6 PRENUME6", "Editat cu Pellicor Varnelt"},
         "842 x 595"},
        {"qStatMai", onRegister,
         [&] {
             // The totals are set to zero here, before the report is handed over for printing. Its
             // gross total is expected in whole units, so the server's sum is rounded without
             // decimals, unlike the two-decimal sums elsewhere.
             auto r = std::make_unique<TqStatMai>(dm(), &q);
             r->totaluri.fill(0);
             return r;
         },
         [&](rr::preview::Report& r) { r.label("QRLabel2").text = period; },
         {"STAT DE PLATA", "NUME7 PRENUME7", "Total brut " + server("select round(sum(salbrut))::text from "
                                                                  ":schema.calcul_stat($1, $2, $3, 0, 1, 1)",
                                                                  {pay.sections[1], luna(), anul()})},
         "842 x 595"},
        {"qrCentralizatorLichidareUnivA3", onSummary,
         [&] { return std::make_unique<TqrCentralizatorLichidareUnivA3>(dm(), &q); },
         [&](rr::preview::Report& r) { r.label("QRLabel2").text = period; },
         {"CENTRALIZATOR STATE DE PLATA", "SECTIA 1", "SECTIA 3", period, "Certificam"}, "1191 x 842"},
        {"qrCentralizatorProtoierii", onSummary, [&] { return std::make_unique<TqrCentralizatorProtoierii>(dm(), &q); },
         [&](rr::preview::Report& r) {
             r.label("QRLabel2").text = period;
             r.label("QRLabel12").text = "CLER";
             r.label("popa1").text = "PROTOPOP";
             r.label("popa2").text = "CONTABIL";
         },
         {"CLER", "PROTOPOP", "CONTABIL", "SECTIA 2"}, "842 x 595"},
        {"qrCentralizatorMai", onSummary,
         [&] {
             auto r = std::make_unique<TqrCentralizatorMai>(dm(), &q);
             // This form reads two sets of rows at once, so the second needs a query of its own;
             // opening it on qManevra would replace the rows of the first.
             other.close();
             other.setSql(TqrCentralizatorLichidare::sql(dm().prefixSchema));
             other.paramByName("luna") = Value(luna());
             other.paramByName("anul") = Value(anul());
             other.paramByName("functie") = Value(false);
             other.open();
             // Only a pointer is handed over, so this query must stay open as long as the report
             // prints. It is closed after the loop, not with the case.
             r->OtherRows = &other;
             return r;
         },
         [&](rr::preview::Report& r) { r.label("QRLabel119").text = period; },
         // the second schema is this one again: the cumulated total is twice the company's
         {"TOTAL SCHEMA CUMULATA", "TOTAL CUMULAT",
          server("select round(2 * sum(restplata), 2)::text from :schema.calcul_stat(0, $1, $2, 0, 1, 1)",
                 {luna(), anul()})},
         "842 x 595"},
        {"qrFluturasLichidateUniv", onRegister, [&] { return std::make_unique<TqrFluturasLichidateUniv>(dm(), &q); },
         [&](rr::preview::Report& r) { r.label("QRLabel3").text = period; },
         {"FLUTURAS SALARIU", period, "NUME8 PRENUME8", "Rest de plata"}, "595 x 842"},
        {"qrFlutMai", onRegister, [&] { return std::make_unique<TqrFlutMai>(dm(), &q); },
         [&](rr::preview::Report& r) { r.label("QRLabel3").text = period; },
         {"FLUTURAS SALARIU CUMULAT", period, "NUME9 PRENUME9"}, "595 x 842"},
        {"qrFlutOstrevan", onOstrevan, [&] { return std::make_unique<TqrFlutOstrevan>(dm(), &q); },
         [](rr::preview::Report&) {}, {"FLUTURAS DE SALARIU", period, "Plata cu ora", "Ore cumul", "NUME6 PRENUME6"},
         "595 x 842"},
        {"qrFlutDunmere", onDunmere, [&] { return std::make_unique<TqrFlutDunmere>(dm(), &q); },
         [](rr::preview::Report&) {}, {"FLUTURAS SALARIU", period, "Plata cu ora", "NUME10 PRENUME10"},
         "595 x 842"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        auto report = c.make();
        EXPECT_EQ(report->name(), c.name);
        // Labels are filled before prepare, which lays out the form with the texts they hold at
        // that moment.
        c.fill(*report);
        const fs::path pdf = outputFolder() / (std::string(c.name) + ".pdf");
        // The steps of print() are written out here because the path of the PDF is needed again
        // below to read its page size.
        report->prepare();
        report->writePdf(pdf.string());
        const std::string text = rr::test::pdfText(pdf);
        for (const auto& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e;
        EXPECT_NE(rr::test::pdfInfo(pdf, "Page size").find(c.paper), std::string::npos)
            << rr::test::pdfInfo(pdf, "Page size");
        savePng(*report, c.name);
        q.close();
    }
    other.close();
}

} // namespace
