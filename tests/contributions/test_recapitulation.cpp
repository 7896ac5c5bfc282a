// The recapitulation of the month, as a payroll clerk, on a pay company where every printed
// column is non-zero for someone (sick pay of the employer and of the fund, bonuses,
// deductions, union dues, cards in three banks): "Afiseaza situatie recapitulativa" of the
// contributions form behind the pay-run menu, both reports to PDF read back by pdftotext; the
// "Total" column against the pay statement's totals, time worked + "CM unitate" + "CM asig." =
// "Total" on every split row, each bank's card line against its card amounts, the banks in id
// order, the work point's name, the refused scopes, two clerks with different sections at once.

#include "contributions/ContributionsForms.h"
#include "contributions/Recapitulation.h"
#include "contributions/TfViramente.h"
#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "preview/Report.h"
#include "preview/ReportRenderer.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "ui_TfViramente.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::contributions;
using rr::Decimal;
namespace fs = std::filesystem;

namespace {

// Defined for the call in its initialiser, which runs during static initialisation, ahead of the
// test bodies; the value itself is not read here, hence maybe_unused.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// RIRADUR_SCREENSHOTS names the folder when it is set and not empty; otherwise it is "screenshots"
// under the current directory. The folder is created on every call, so a caller can write into it
// at once.
fs::path OutputFolder()
{
    const char* shots = std::getenv("RIRADUR_SCREENSHOTS");
    fs::path dir = shots && *shots ? fs::path(shots) : fs::current_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

// Text that Decimal::parse refuses counts as zero. An equality of two such values proves little by
// itself, so the tests also check important amounts against Decimal{}.
Decimal D(const std::string& t) { return Decimal::parse(t).value_or(Decimal{}); }

// The words of the first printed line that begins with the caption, after it.
std::vector<std::string> NumbersAfter(const std::string& text, const std::string& caption)
{
    // With the caption "Brut", a line "  Brut 900.00 700.00" gives {"900.00", "700.00"}, while
    // "Brut salarii 5.00" is passed over because its next word starts with neither a digit nor a
    // minus sign.
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) {
        const auto at = l.find_first_not_of(' ');
        if (at == std::string::npos || l.compare(at, caption.size(), caption) != 0) continue;
        std::stringstream w(l.substr(at + caption.size()));
        std::vector<std::string> out;
        for (std::string x; w >> x;) out.push_back(x);
        // the caption alone, not the beginning of a longer one ("Brut" of "Brut salarii")
        if (out.empty() || !(std::isdigit(static_cast<unsigned char>(out[0][0])) || out[0][0] == '-')) continue;
        return out;
    }
    // No matching line gives an empty vector, so a caller that takes front() relies on the caption
    // being printed with a number after it.
    return {};
}

// The first case meets all the conditions together; each later one breaks a single condition (the
// name, the month, the year or the last argument), so a failure points at the condition concerned.
TEST(RecapitulationRules, OtherRightsBlankOnlyInMay2011OfASchoolWithAnotherSchema)
{
    EXPECT_TRUE(OtherRightsBlank("  salarii0042x ", 5, 2011, 1));
    EXPECT_FALSE(OtherRightsBlank("  salarii42  ", 5, 2011, 1));   // ten characters once trimmed
    EXPECT_FALSE(OtherRightsBlank("salarii0042x", 6, 2011, 1));
    EXPECT_FALSE(OtherRightsBlank("salarii0042x", 5, 2012, 1));
    EXPECT_FALSE(OtherRightsBlank("salarii0042x", 5, 2011, 2));
}

// SetUp makes the company and the keys the tests use; stat() asks the pay statement for the
// expected amounts, and ThroughTheForm() returns what the form really printed. Tests compare these
// two with ReadRecapitulation().
class Recapitulation : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The temporary stream closes at the end of the statement, so app.ini is complete on disk
        // before a test builds the form. The file is replaced, not appended to.
        std::ofstream(fs::path(dm().installationFolder) / "app.ini") << rr::test::kDefaultAppIni << "semnaturiviramente=1\n";
        // Comes before the statements below, which need its section and person ids and change the
        // rows of the month.
        pay = co().addPayCompany({.sections = 3, .perSection = 10});
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        // union dues: the rent deduction counts as one; a third bank for some cards
        co().exec("update :schema.retineri set edesindicat = true where denumire = 'CHIRIE'");
        bank3 = std::stoll(co().scalar("insert into :schema.banci (denumire) values ('BANCA TREI') returning id"));
        // Moves the cards of people whose id divides by three: person 9 goes to the third bank, 10
        // and 11 keep theirs. Only the working month's rows change.
        co().exec("update :schema.conturilabanci set idbanca = " + std::to_string(bank3) + " where idpers % 3 = 0 and luna = " +
                  std::to_string(luna) + " and anul = " + std::to_string(anul));
        point = std::stoll(co().scalar("insert into :schema.punctelucru (denumire) values ('PUNCT NORD') returning id"));
        // Only the third section belongs to the work point, so the work point's expected amounts
        // are those of pay.sections[2].
        co().exec("update :schema.sectii set id_punctlucru = " + std::to_string(point) + " where id = " + std::to_string(pay.sections[2]));
        co().exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(pay.people[0]) + ", 0)");
        // The row above went in by direct SQL; closing and opening the dataset makes it read the
        // table again.
        dm().tresponsabili.close();
        dm().tresponsabili.open();
    }
    // The expression goes into the SQL as it is, so it must be a whole aggregate over the alias c,
    // such as sum(c.salbrut). Sections 4 and 7 become the array text "{4,7}"; an empty list
    // becomes "{}", which matches no row, and coalesce then gives 0.
    std::string stat(const std::string& what, const std::vector<long long>& sections)
    {
        std::string ids = "{";
        for (std::size_t i = 0; i < sections.size(); ++i) ids += (i ? "," : "") + std::to_string(sections[i]);
        ids += "}";
        return co().scalar("select coalesce(" + what + ", 0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1) c where "
                           "c.idsectie = any($3::integer[])",
                           {luna, anul, ids});
    }
    struct Shown {
        std::string name, text;
    };
    // Both reports through the form behind the pay-run menu, as the clerk prints them.
    std::vector<Shown> ThroughTheForm(int scopeButton, const std::string& stem)
    {
        // The lambdas below hold these locals by reference. That is valid because they run while
        // the menu button's signal is being handled, before this function returns.
        TfViramente form(dm(), co().modules().extra_dm());
        rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
        rr::payroll::TfLichidare menu(dm(), run, {});
        PutBehindPayRunMenu(form, menu);
        std::vector<Shown> shown;
        // Stands in for the preview window and is called once for each report. The report is added
        // to the list last, so the size plus one numbers both files alike: the first report gives
        // stem-1.pdf and stem-1.png.
        form.preview = [&](rr::preview::Report& report) {
            const fs::path pdf = OutputFolder() / (stem + "-" + std::to_string(shown.size() + 1) + ".pdf");
            report.prepare();
            report.writePdf(pdf.string());
            if (const auto* prepared = report.prepared()) {
                // Three pixels for each page unit: a width of 200 gives 600 pixels. The same 3 is
                // passed to renderPage, so the two must change together or the drawing no longer
                // fits the image.
                QImage image(int(report.page().width() * 3), int(report.page().height() * 3), QImage::Format_RGB32);
                // A new QImage has uninitialised pixels, so the background must be painted first.
                image.fill(Qt::white);
                QPainter painter(&image);
                rr::preview::renderPage(painter, *prepared, 0, 3);
                // Ends the painting before the image is saved.
                painter.end();
                image.save(QString::fromStdString((OutputFolder() / (stem + "-" + std::to_string(shown.size() + 1) + ".png")).string()));
            }
            shown.push_back({report.name(), rr::test::pdfText(pdf)});
        };
        rr::test::showInFront(menu);
        // Queued before the form opens, because the signal emitted below does not return until the
        // form is closed. The timer then fires in the form's own event loop and works it from
        // inside.
        QTimer::singleShot(0, &form, [&] {
            rr::test::settle();
            auto* ui = form.ui();
            EXPECT_TRUE(ui->j4->isEnabled());
            // The index is the scopeButton argument: 0 is the whole company and 3 the work point;
            // the tests expect 1, 2 and 4 to be refused.
            QRadioButton* scopes[] = {ui->rg0, ui->rg1, ui->rg2, ui->rg3, ui->rg4};
            scopes[scopeButton]->click();
            if (scopeButton == 3) {
                // findText gives -1 for a missing name, which would leave the list with no
                // selection, so the work point must exist before the form opens.
                ui->DBLookupComboBox1->setCurrentIndex(ui->DBLookupComboBox1->findText("PUNCT NORD"));
                ui->JvXPButton4->click();   // its sections ticked
            }
            rr::test::screenshot(form, "TfViramente-recapitulatie-" + stem);
            // Both reports pass through the preview lambda during this click, so the form can be
            // closed right after it. A refused scope never reaches the lambda and the list stays
            // empty.
            ui->j4->click();
            form.reject();
        });
        // Emitting the signal runs the connected handler directly, without a mouse click.
        emit menu.button("8")->clicked();
        menu.close();
        return shown;
    }
    rr::test::PayCompany pay;
    // Placeholders until SetUp reads the working month and the new ids.
    int luna = 1, anul = 2021;
    long long bank3 = 0, point = 0;
};

TEST_F(Recapitulation, TheTotalsAreThePayStatementsAndEverySplitRowAddsUp)
{
    const std::vector<Shown> shown = ThroughTheForm(0, "recapitulatie");
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(shown[0].name, "qrRecapitulatie");
    EXPECT_EQ(shown[1].name, "qrRecapitulatie2");
    const std::string& recap = shown[0].text;
    const std::string& cards = shown[1].text;
    EXPECT_NE(recap.find("Situatie recapitulativa"), std::string::npos);
    EXPECT_NE(cards.find("Situatie recapitulativa - viramente CARD"), std::string::npos);
    EXPECT_NE(cards.find("Certificam corectitudinea si exactitatea datelor,"), std::string::npos);
    EXPECT_NE(cards.find("Listat la: "), std::string::npos);

    // The -1 asks for no particular work point.
    const RecapRow r = ReadRecapitulation(dm(), pay.sections, -1);
    // The "Total" column: the pay statement's totals of the same sections.
    for (const char* column : {"seflucrat", "sumaco", "salbrut", "suma_cmu", "suma_cma", "somaj", "cas", "cass", "impozit",
                               "deducere", "sindicat", "venitnet", "salnet", "avans", "restplata", "primabruta", "salariul13"})
        EXPECT_EQ(r[column], D(stat(std::string("sum(c.") + column + ")", pay.sections))) << column;
    // The recapitulation spreads bonuses over ten numbered columns and a remainder, the statement
    // over two, so only the sums can be compared. Deductions work the same way, with twenty
    // columns against one.
    Decimal bonuses = r["altesporuri"], deductions = r["alteretineri"];
    for (int i = 1; i <= 10; ++i) bonuses += r["sporuri" + std::to_string(i)];
    for (int i = 1; i <= 20; ++i) deductions += r["retineri" + std::to_string(i)];
    EXPECT_EQ(bonuses, D(stat("sum(c.sporuri1 + c.sporuri2)", pay.sections)));
    EXPECT_EQ(deductions, D(stat("sum(c.retineri)", pay.sections)));
    // Every printed column non-zero for someone.
    for (const char* column : {"suma_cmu", "suma_cma", "cas_cmu", "cas_cma", "sindicat", "deducere", "impozit_cmu", "impozit_cma"})
        EXPECT_NE(r[column], Decimal{}) << column;

    // Time worked + CM unitate + CM asig. = Total on every split row, as computed and as printed.
    const std::vector<RecapLine> lines = RecapitulationLines(r);
    const std::vector<RecapLine> cardLines = CardRecapitulationLines(r);
    // Counts the rows really checked, so that the loop cannot pass by skipping nearly everything.
    int split = 0;
    for (const auto* set : {&lines, &cardLines})
        for (const RecapLine& l : *set) {
            // A row with an empty second cell has only a total and is not split. The captions
            // named here are also left out of these sums.
            if (l.cells[1].empty() || l.caption == "Brut salarii" || l.caption == "Brut" || l.caption == "Venit net" ||
                l.caption == "Ven. impozabil" || l.caption == "Sal. net")
                continue;
            SCOPED_TRACE(l.caption);
            // Cells are, in order: total, time worked, time worked plus the employer's sick pay,
            // all sick pay, the employer's, the fund's. With 800 worked, 50 from the employer and
            // 150 from the fund, the row must read 1000, 800, 850, 200, 50, 150.
            EXPECT_EQ(D(l.cells[1]) + D(l.cells[4]) + D(l.cells[5]), D(l.cells[0]));
            EXPECT_EQ(D(l.cells[3]), D(l.cells[4]) + D(l.cells[5]));
            EXPECT_EQ(D(l.cells[2]), D(l.cells[1]) + D(l.cells[4]));
            ++split;
        }
    EXPECT_GE(split, 40);
    for (const char* caption : {"C.a.s. (pensie)", "Impozit", "C.a.s.s. (sanatate)", "Sindicat(ret.deductibile)"}) {
        SCOPED_TRACE(caption);
        const auto n = NumbersAfter(recap, caption);
        ASSERT_EQ(n.size(), 6u) << recap;
        // Checks the numbers as printed, so rounding for print must not break the sum either.
        EXPECT_EQ(D(n[1]) + D(n[4]) + D(n[5]), D(n[0]));
        EXPECT_NE(D(n[4]), Decimal{});
        EXPECT_NE(D(n[5]), Decimal{});
    }
    const auto brut = NumbersAfter(recap, "Brut");
    ASSERT_EQ(brut.size(), 6u);
    EXPECT_EQ(D(brut[0]), r["salbrut"]);
    for (const std::string& cell : brut) EXPECT_NE(D(cell), Decimal{}) << "every column of the gross";

    // The banks in id order, each card line its bank's card amounts.
    ASSERT_EQ(cardLines.size(), 13u);
    // The ids come back as one text such as "1 2 3" and are read word by word, keeping the query's
    // order.
    const std::vector<long long> ids = [&] {
        std::vector<long long> v;
        const std::string t = co().scalar("select string_agg(id::text, ' ' order by id) from :schema.banci");
        std::stringstream s(t);
        for (long long id; s >> id;) v.push_back(id);
        return v;
    }();
    ASSERT_EQ(ids.size(), 3u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string name = co().scalar("select denumire from :schema.banci where id = $1", {ids[i]});
        EXPECT_EQ(cardLines[i].caption, name);
        // Read straight from the card table, so the expected amount does not depend on the
        // recapitulation's own function.
        const std::string owed = co().scalar(
            "select coalesce(sum(k.sumalichidare), 0)::text from :schema.conturilabanci k join :schema.personal p on p.id = k.idpers "
            "where k.luna = $1 and k.anul = $2 and k.idbanca = $3",
            {luna, anul, ids[i]});
        EXPECT_EQ(D(cardLines[i].cells[0]), D(owed)) << name;
        // Without this, a bank with no cards would pass the comparison above as zero against zero.
        EXPECT_NE(D(owed), Decimal{});
        EXPECT_EQ(NumbersAfter(cards, name).front(), cardLines[i].cells[0]);
    }
    EXPECT_EQ(cardLines[3].caption, "");
    EXPECT_EQ(cardLines[12].caption, "Rest plata");
}

TEST_F(Recapitulation, TheWorkPointsNameAndItsSectionsAlone)
{
    const std::vector<Shown> shown = ThroughTheForm(3, "recapitulatie-punct");
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(dialogs.texts());
    for (const Shown& s : shown) EXPECT_NE(s.text.find("PUNCT NORD"), std::string::npos) << s.text;
    // All three sections are passed on purpose: the work point alone must narrow the result to its
    // own section.
    const RecapRow r = ReadRecapitulation(dm(), pay.sections, point);
    EXPECT_EQ(r["salbrut"], D(stat("sum(c.salbrut)", {pay.sections[2]})));
    EXPECT_EQ(NumbersAfter(shown[0].text, "Brut").front(), r["salbrut"].toString());
    // The whole company shows no work point.
    const std::vector<Shown> all = ThroughTheForm(0, "recapitulatie-toate");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text.find("PUNCT NORD"), std::string::npos);
}

TEST_F(Recapitulation, AnotherScopeIsRefusedWithTheMessage)
{
    for (int scope : {1, 2, 4}) {
        SCOPED_TRACE(scope);
        // Each turn starts with no recorded dialogs, so the comparison below demands exactly one
        // message for this scope.
        dialogs.clear();
        EXPECT_TRUE(ThroughTheForm(scope, "recapitulatie-refuz").empty());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kRecapScope});
    }
}

TEST_F(Recapitulation, MoreThanTwelveBanksAddUpOnTheTwelfthLine)
{
    // Adds eleven banks to the three already there, fourteen in all, which is more than the twelve
    // bank lines can show singly.
    for (int i = 4; i <= 14; ++i) co().exec("insert into :schema.banci (denumire) values ('BANCA " + std::to_string(i) + "')");
    // a card of the last bank
    const std::string last = co().scalar("select max(id)::text from :schema.banci");
    // The third bank's cards move to the bank with the highest id. They can then appear only in
    // the shared line, which the non-zero check at the end relies on.
    co().exec("update :schema.conturilabanci set idbanca = " + last + " where idbanca = " + std::to_string(bank3));
    const RecapRow r = ReadRecapitulation(dm(), pay.sections, -1);
    const std::vector<RecapLine> lines = CardRecapitulationLines(r);
    EXPECT_EQ(lines[11].caption, "Alte banci");
    Decimal cards;
    // The twelve lines together must equal all the month's cards, so no bank is dropped or counted
    // twice.
    for (int i = 0; i < 12; ++i) cards += D(lines[std::size_t(i)].cells[0]);
    EXPECT_EQ(cards, D(co().scalar("select coalesce(sum(sumalichidare), 0)::text from :schema.conturilabanci where luna = $1 and anul = $2",
                                   {luna, anul})));
    EXPECT_NE(D(lines[11].cells[0]), Decimal{});
}

TEST_F(Recapitulation, TwoClerksWithDifferentSectionsAtOnceGetTheirOwn)
{
    // Each selection is read alone first, as the reference for the overlapping reads below.
    const RecapRow aloneA = ReadRecapitulation(dm(), {pay.sections[0]}, -1);
    const RecapRow aloneB = ReadRecapitulation(dm(), {pay.sections[1], pay.sections[2]}, -1);
    rr::data::Connection other;
    other.open(co().userParams());
    // Keeps the second session's work in one open transaction across the first session's read.
    // Without it each statement would commit by itself and nothing would overlap.
    other.begin();
    other.execParams("select * from " + dm().prefixSchema + "calcul_recapitulatie($1, $2, -1, -1, $3::integer[])",
                     {luna, anul, "{" + std::to_string(pay.sections[1]) + "," + std::to_string(pay.sections[2]) + "}"});
    // Read while the other transaction is still open: it must neither wait for that session nor
    // pick up its sections.
    const RecapRow meanwhile = ReadRecapitulation(dm(), {pay.sections[0]}, -1);
    const rr::data::Result theirs = other.execParams(
        "select salbrut::text from " + dm().prefixSchema + "calcul_recapitulatie($1, $2, -1, -1, $3::integer[])",
        {luna, anul, "{" + std::to_string(pay.sections[1]) + "," + std::to_string(pay.sections[2]) + "}"});
    other.commit();
    EXPECT_EQ(meanwhile["salbrut"], aloneA["salbrut"]);
    EXPECT_EQ(D(theirs.text(0, 0)), aloneB["salbrut"]);
    // The two selections must differ in gross pay, or the equalities above could not tell one
    // clerk's result from the other's.
    EXPECT_NE(aloneA["salbrut"], aloneB["salbrut"]);
    // Nothing is marked in the sections.
    EXPECT_EQ(co().count("sectii", "selectat is true"), 0);
}

// A month with every kind of amount (maternity apart from the fund's sick pay, the work
// accident's two payers, a validated thirteenth salary paid apart, a death grant): the gross
// and the net rows split the sick pay of each payer once, against the statement's columns.
class RecapitulationEveryKind : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        std::ofstream(fs::path(dm().installationFolder) / "app.ini") << rr::test::kDefaultAppIni;
        pay = co().addPayCompany({.sections = 2, .perSection = 12, .everyKind = true});
    }
    Decimal Statement(const std::string& expression)
    {
        // Takes the expression inside the sum, unlike stat(), which takes the whole aggregate. It
        // has no section filter, so it matches the recapitulation only while pay.sections holds
        // everyone on the statement.
        return D(co().scalar("select coalesce(sum(" + expression + "), 0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1)",
                             {dm().lunaCurenta, dm().anulCurent}));
    }
    rr::test::PayCompany pay;
};

TEST_F(RecapitulationEveryKind, TheGrossSplitsEachPayersSickPayOnce)
{
    // Every kind must be present in the month, otherwise the splits below would hold trivially
    // with zeros.
    for (const char* kind : {"suma_cmu", "suma_cmru", "suma_cma", "suma_cml", "suma_cmr", "salariul13net", "ajutordeces"})
        ASSERT_GT(Statement(kind), Decimal{}) << kind;
    const RecapRow r = ReadRecapitulation(dm(), pay.sections, -1);
    const std::vector<RecapLine> lines = RecapitulationLines(r);
    // Uses EXPECT because an ASSERT cannot return from a lambda that yields a value; a missing
    // caption is reported and an empty line is returned.
    const auto row = [&](const std::string& caption) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const RecapLine& l) { return l.caption == caption; });
        EXPECT_NE(it, lines.end()) << caption;
        return it == lines.end() ? RecapLine{} : *it;
    };
    const Decimal employer = Statement("suma_cmu + suma_cmru"), funds = Statement("suma_cma + suma_cml + suma_cmr");
    const RecapLine brut = row("Brut");
    // Total, time worked, time worked + the employer's sick pay, all sick pay, the employer's, the funds'
    const std::array<Decimal, 6> expected = {Statement("salbrut"), Statement("salbrut") - employer - funds,
                                             Statement("salbrut") - funds, employer + funds, employer, funds};
    // With a gross of 1000, 100 from the employer and 300 from the funds, the cells must be 1000,
    // 600, 700, 400, 100 and 300. Sick pay counted twice would lower the time worked.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(D(brut.cells[i]), expected[i]) << i;
    EXPECT_EQ(D(row("Sal. net").cells[0]), Statement("salnet"));
    const std::vector<RecapLine> cards = CardRecapitulationLines(r);
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.back().caption, "Rest plata");
    EXPECT_EQ(D(cards.back().cells[0]), Statement("restplata"));
    // the net less what was paid before or apart and the deductions, plus the grant, is the rest
    // the deduction kinds' lines follow the death grant's
    Decimal deductions;
    // Its position marks where the deduction lines begin, so it must be found before the loop
    // steps past it; stepping past end() is undefined.
    const auto grant = std::find_if(lines.begin(), lines.end(), [](const RecapLine& l) { return l.caption == "Ajutor deces"; });
    ASSERT_NE(grant, lines.end());
    for (auto it = grant + 1; it != lines.end(); ++it)
        if (!it->cells[0].empty()) deductions += D(it->cells[0]);
    EXPECT_EQ(deductions, Statement("retineri"));
    // One printed line gathers three statement columns.
    EXPECT_EQ(D(row("Avans").cells[0]), Statement("avans + avansco + avanscoluni"));
    EXPECT_EQ(D(row("Sal. 13 platit separat").cells[0]), Statement("salariul13net"));
    EXPECT_EQ(D(row("Ajutor deces").cells[0]), Statement("ajutordeces"));
    // For example, a net of 1000, an advance of 200, no bonus advance, a thirteenth salary of 100,
    // deductions of 50 and a grant of 30 leave 680 to pay.
    EXPECT_EQ(D(row("Sal. net").cells[0]) - D(row("Avans").cells[0]) - D(row("Avans prime").cells[0]) -
                  D(row("Sal. 13 platit separat").cells[0]) - deductions + D(row("Ajutor deces").cells[0]),
              D(cards.back().cells[0]));
}

} // namespace
