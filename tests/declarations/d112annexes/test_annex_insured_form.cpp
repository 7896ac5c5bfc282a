// "Anexa 1.2" on the form "Declaratia 112", offscreen, as a payroll clerk's workstation: from
// 2019 the insured persons of the month's saved file read back into their rows and printed by
// the designed report (all persons with each medical-leave filter, one usage-log row; one
// active person chosen in "Selectati persoana activa", no usage-log row), a person not in the
// file told, a filter that leaves nobody told, the picker and the filter given up with nothing
// shown, a missing file told (also before 2019, where the button opens the old listing), and
// golden declarations of 2019 and of December 2020 printed with the shipped captions of their
// period.

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/ui/TfCerePersoaneActive.h"
#include "declarations/d112/ui/TfDeclUnica.h"

#include "../d112/D112Testing.h"

#include "controls/VeskoGrid.h"
#include "data/Textra_dm.h"
#include "preview/ReportRunner.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "ui_TfDeclUnica.h"

#include <QKeyEvent>
#include <QPushButton>

#include <pugixml.hpp>

#include <set>

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

// Held in a pointer, not in a function-local static, so that TearDownTestSuite can end the
// workstation with the suite; a later clerk() would build a new one.
std::unique_ptr<Workstation> clerkStation;
Workstation& clerk()
{
    if (!clerkStation) clerkStation = std::make_unique<Workstation>(rr::test::company(), "salarizare");
    return *clerkStation;
}

// Takes the place of the preview on screen: the prepared report is written to pdf, which must be
// set before the run. The count in shown lets the caller check that one run previews once.
struct PdfRunner : rr::preview::ReportRunner {
    fs::path pdf;
    int shown = 0;
    PdfRunner() { caleRapoarte = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "rapoarte").string() + "/"; }
    void ShowReport() override
    {
        ++shown;
        rp()->writePdf(pdf.string());
    }
};

struct ShownReport {
    std::string file;
    std::vector<std::string> keys;   // idasig of every row
    std::string pdfText;
};

class InsuredAnnex : public CompanyWindowTest {
protected:
    static void TearDownTestSuite() { clerkStation.reset(); }
    // The folder is emptied for each test, so a declaration saved by an earlier one cannot hide a
    // missing file.
    void SetUp() override
    {
        clerk();
        CompanyWindowTest::SetUp();
        folder = clerk().folder() / "d112";
        fs::remove_all(folder);
        fs::create_directories(folder);
        dm().d112Dir = folder.string();
        // The versions of this A_1 caption are all removed, leaving one that holds from January
        // 2019 on; the other attributes keep their shipped captions.
        co().exec("delete from public.dec112atribute where tip = 'asiguratA' and att = 'A_1';"
                  "insert into public.dec112atribute (tip, att, def, vers) values ('asiguratA', 'A_1', 'Tip asigurat', 201901);");
    }
    // Sets the month for the company and for the workstation, then builds a new form. Whatever a
    // test hangs on the form, such as askLeaveFilter or personWindow, goes with the old one and
    // has to be set after this call.
    void month(int m, int y)
    {
        setMonth(co(), m, y);
        dm().setWorkingMonth(m, y);
        form = std::make_unique<TfDeclUnica>(dm(), clerk().modules().extra_dm());
        // Runs inside the click, while the dataset is still open: it notes the keys, prints to a
        // PDF and reads the text back, so the test can compare both after the query is closed.
        form->runReport = [this](const std::string& file, const std::vector<rr::data::Dataset*>& ds, const std::map<std::string, std::string>&) {
            ShownReport r{file, {}, {}};
            rr::data::Dataset& d = *ds.at(0);
            EXPECT_EQ(d.field(0).name(), "def");
            for (d.first(); !d.eof(); d.next()) r.keys.push_back(d.field("idasig").asString());
            // Reading the keys leaves the dataset at its end; the report has to start from the
            // first row.
            d.first();
            PdfRunner runner;
            fs::create_directories("screenshots");
            // The number restarts when a test clears runs, so a later case overwrites the file;
            // its text has been taken into pdfText by then.
            runner.pdf = fs::current_path() / "screenshots" / ("insured_" + std::to_string(runs.size()) + ".pdf");
            rr::preview::RunReport(runner, file, ds);
            EXPECT_EQ(runner.shown, 1) << file;
            r.pdfText = rr::test::pdfText(runner.pdf);
            runs.push_back(std::move(r));
        };
    }
    std::string savedName(int m, int y) { return DeclarationFileName(dm().tMonitor.field("cui").asString(), {m, y}); }
    // Three persons, told apart in print by their content: only the first has A_2 and A_99, only
    // the second an asiguratD with CM77, and the third is where an unsuccessful walk ends.
    // cnpOfSecond lets the picker's test tie the second to an active person, or to nobody.
    void save(int m, int y, const std::string& cnpOfSecond = "1800101000003")
    {
        writeFile((folder / savedName(m, y)).string(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><declaratieUnica luna_r=\"" + std::to_string(m) + "\" an_r=\"" + std::to_string(y) +
                      "\"><angajator cif=\"123\"/>"
                      "<asigurat cnpAsig=\"1800101000001\" idAsig=\"1\" numeAsig=\"O'NEIL\" prenAsig=\"ANA\"><asiguratA A_1=\"1\" A_2=\"N\" A_99=\"N\"/></asigurat>"
                      "<asigurat cnpAsig=\"" + cnpOfSecond + "\" idAsig=\"2\" numeAsig=\"POP\" prenAsig=\"ION\"><asiguratA A_1=\"2\"/>"
                      "<asiguratD D_1=\"CM77\"/></asigurat>"
                      "<asigurat cnpAsig=\"1800101000005\" idAsig=\"3\" numeAsig=\"ILIE\" prenAsig=\"DAN\"><asiguratA A_1=\"3\"/></asigurat>"
                      "</declaratieUnica>");
    }
    long long logRows() { return co().count("log", "acces = '112Angajat201907' and tip = 'ShowRaport'"); }
    // Clicks "Anexa 1.2" with the answers given.
    void click()
    {
        runModal(*form, [&] {
            EXPECT_TRUE(form->ui()->JvXPButton3->isEnabled());
            form->ui()->JvXPButton3->click();
            form->ui()->j4->click();
        });
    }
    rr::data::Tdm& dm() { return clerk().dm(); }
    fs::path folder;
    std::unique_ptr<TfDeclUnica> form;
    std::vector<ShownReport> runs;
};

} // namespace

TEST_F(InsuredAnnex, AllPersonsByMedicalLeaveFilter)
{
    month(3, 2021);
    save(3, 2021);
    struct Case {
        std::optional<int> answer;
        std::vector<std::string> persons;   // distinct keys in their order; empty: nothing shown
    };
    // The answers 0, 1 and 2 mean all persons, those without asiguratD and those with it; only
    // person 2 has that section. No value is the filter closed without a choice.
    const std::vector<Case> cases = {{0, {"1", "2", "3"}}, {1, {"1", "3"}}, {2, {"2"}}, {std::nullopt, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? std::to_string(*c.answer) : std::string("closed"));
        runs.clear();
        dialogs.clear();
        const long long logged = logRows();
        // Yes to the question whether all persons are wanted; No leads to the picker instead.
        dialogs.answer({true});
        int asked = 0;
        form->askLeaveFilter = [&]() -> std::optional<int> {
            ++asked;
            return c.answer;
        };
        click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, "Doriti sa afisati toti angajatii raportati ?");
        EXPECT_EQ(dialogs.shown()[0].caption, "Optiuni de vizualizare");
        if (c.persons.empty()) {
            EXPECT_TRUE(runs.empty());
            EXPECT_EQ(logRows(), logged);
            continue;
        }
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].file, "112Angajat201907.fr3");
        std::vector<std::string> persons;
        // Only neighbouring repeats are dropped, so a person whose rows were split by another's
        // would appear twice and fail the comparison.
        for (const std::string& k : runs[0].keys)
            if (persons.empty() || persons.back() != k) persons.push_back(k);
        EXPECT_EQ(persons, c.persons);
        EXPECT_EQ(logRows(), logged + 1) << "one usage-log row";
        // the printed lines are the rows behind them
        const std::string& pdf = runs[0].pdfText;
        EXPECT_NE(pdf.find("Anexa nr. 1.2"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("Tip asigurat"), std::string::npos) << "the caption of the version";
        // A_2 and A_99 belong to person 1 alone, who is missing only under answer 2. A_2 has a
        // caption, so its name is not printed; A_99 has none, so its name appears.
        EXPECT_EQ(pdf.find("Pensionar") != std::string::npos, *c.answer != 2) << "the shipped caption";
        EXPECT_EQ(pdf.find("A_99") != std::string::npos, *c.answer != 2) << "no caption: the attribute's name";
        EXPECT_EQ(pdf.find("A_2"), std::string::npos);
        EXPECT_EQ(pdf.find("O'NEIL") != std::string::npos, *c.answer != 2);
        // CM77 stands in person 2's asiguratD section, and answer 1 leaves that person out.
        EXPECT_EQ(pdf.find("CM77") != std::string::npos, *c.answer != 1);
        EXPECT_EQ(pdf.find("ILIE") != std::string::npos, *c.answer != 2);
        EXPECT_FALSE(dm().qd112asigurat.active()) << "the view's query is left closed";
    }
    // Counts cannot be negative, so a sum of zero means that each of the four tables is empty:
    // viewing the annex puts nothing in them.
    EXPECT_EQ(co().count("asigurata") + co().count("asiguratb") + co().count("asiguratc") + co().count("asiguratd"), 0);
}

TEST_F(InsuredAnnex, AFilterThatLeavesNobodyIsTold)
{
    month(4, 2021);
    // The file's one person has no asiguratD, so answer 2 leaves no rows to print.
    writeFile((folder / savedName(4, 2021)).string(),
              "<declaratieUnica><angajator cif=\"1\"/><asigurat idAsig=\"1\" cnpAsig=\"1\"><asiguratA A_1=\"1\"/></asigurat></declaratieUnica>");
    dialogs.answer({true});
    form->askLeaveFilter = [] { return std::optional<int>(2); };
    click();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(dialogs.texts().back(), "Nu s-au gasit salariati cu optiunea dorita.");
}

TEST_F(InsuredAnnex, OneActivePersonChosenInThePicker)
{
    month(5, 2021);
    // the file's second person is the company's first active person
    const std::string section = co().scalar("insert into :schema.sectii (tip, denumire) values (1, 'ACTIVI') returning id");
    co().scalar("insert into :schema.personal (nume, prenume, marca, idsectie, cnp) values ('AAAACTIV', 'ION', 'AAAACTIV', $1, '1800101000003') returning id",
                {section});
    dm().qPersonalActiv.paramByName("luna") = 5;
    dm().qPersonalActiv.paramByName("anul") = 2021;
    // Opened for the same month to learn the CNP it puts first, which the file's second person
    // then gets. It is closed again so that the check inside the picker sees the form's own
    // opening.
    dm().qPersonalActiv.open();
    ASSERT_FALSE(dm().qPersonalActiv.isEmpty()) << "the company has active persons";
    const std::string cnp = dm().qPersonalActiv.field("cnp").asString();
    dm().qPersonalActiv.close();
    save(5, 2021, cnp);
    TfCerePersoaneActive picker(dm());
    form->personWindow = &picker;
    struct Case {
        int key;    // Qt::Key_Return, Qt::Key_Escape, or 0 for "De acord"
        bool shown;
    };
    for (const Case& c : {Case{0, true}, Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.key);
        runs.clear();
        dialogs.clear();
        const long long logged = logRows();
        dialogs.answer({false});
        bool seen = false;
        // Registered before the click, because the modal picker keeps click() from returning until
        // it is closed.
        rr::test::whenShown<TfCerePersoaneActive>([&](TfCerePersoaneActive& p) {
            seen = true;
            EXPECT_EQ(p.windowTitle(), "Selectati persoana activa");
            EXPECT_EQ(p.size(), QSize(450, 643));
            EXPECT_TRUE(dm().qPersonalActiv.active());
            if (c.key == 0) {
                p.grab().save("screenshots/TfCerePersoaneActive.png");
                p.jb1()->click();
            } else {
                QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
                // Sent to the grid itself and handled before sendEvent returns. If the key left
                // the window open, the reject below ends it, so that Return then fails on the
                // missing report and the test does not hang.
                QCoreApplication::sendEvent(p.dbg(), &e);
                if (p.isVisible()) p.reject();
            }
        });
        click();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(logRows(), logged) << "no usage-log row for one person";
        if (!c.shown) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ASSERT_EQ(runs.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        // The right side is as many "2" keys as there are rows, so no other person may be in the
        // report. No rows at all would pass here; the CM77 check rules that out.
        EXPECT_EQ(runs[0].keys, std::vector<std::string>(runs[0].keys.size(), "2"));
        EXPECT_NE(runs[0].pdfText.find("CM77"), std::string::npos) << runs[0].pdfText;
        EXPECT_EQ(runs[0].pdfText.find("O'NEIL"), std::string::npos);
        EXPECT_EQ(co().count("dec112asigurat", "idasig <> '2'"), 0) << "the walk stops at the chosen person";
        EXPECT_FALSE(dm().qPersonalActiv.active()) << "a single person's report closes the active persons";
    }
    // a chosen person who is not in the file
    save(5, 2021, "1800101000009");
    runs.clear();
    dialogs.clear();
    dialogs.answer({false});
    // The picker still gives the active person's CNP, but the rewritten file no longer has it, so
    // the walk runs to the end and leaves person 3's rows.
    rr::test::whenShown<TfCerePersoaneActive>([&](TfCerePersoaneActive& p) { p.jb1()->click(); });
    click();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(dialogs.texts().back(), "Persoana selectata nu a fost gasita in declaratie.");
    EXPECT_EQ(co().count("dec112asigurat", "idasig <> '3'"), 0) << "the last person's rows";
}

TEST_F(InsuredAnnex, AMissingFileIsToldInEveryPeriod)
{
    for (auto [m, y] : {std::pair{6, 2021}, std::pair{12, 2018}}) {
        month(m, y);
        dialogs.clear();
        click();
        // The whole list is compared, so the missing file must be told before the question about
        // all persons is asked.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Generati mai intai fisierul XML!!!"});
        EXPECT_TRUE(runs.empty());
    }
}

// Golden declarations of 2019 and of December 2020 saved as the month's file: every line of
// the printed view carries the shipped caption of its attribute for the period (the captions
// of version 202010 in December 2020), and no attribute's name is printed in place of one.
TEST_F(InsuredAnnex, GoldenDeclarationsPrintTheCaptionsOfTheirPeriod)
{
    struct Case {
        std::string golden;
        int m, y;
        std::vector<std::string> expected;   // captions that must show among the others
    };
    const std::vector<Case> cases = {
        {"d112_outside_2019_05.xml", 5, 2019,
         {"Anexa 1.2 - Asigurat", "Sectiunea C - Asigurat in alte entitati asimilate angajatorului",
          "Baza de Contributie asiguratorie in munca", "Venit baza de calcul al impozitului"}},
        {"d112_income_2020_12.xml", 12, 2020,
         {"B.4 Centralizator", "Total baza contributie ASIGURARI SOCIALE", "Total contributie ASIGURARI SOCIALE",
          "Indemnizatie OUG 132/2020 - baza contributie ASIGURARI SOCIALE"}},
    };
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "d112" / "golden";
    // The PDF can break a long caption over lines; with blanks collapsed, "B.4", a line break and
    // "Centralizator" read as the single caption "B.4 Centralizator".
    auto flat = [](const std::string& text) {   // blanks and line breaks as single blanks
        std::string out;
        for (char ch : text) {
            const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
            if (!blank) out += ch;
            else if (!out.empty() && out.back() != ' ') out += ' ';
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        month(c.m, c.y);
        fs::copy_file(golden / c.golden, folder / savedName(c.m, c.y), fs::copy_options::overwrite_existing);
        runs.clear();
        dialogs.clear();
        dialogs.answer({true});
        form->askLeaveFilter = [] { return std::optional<int>(0); };
        click();
        ASSERT_EQ(runs.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        const std::string pdf = flat(runs[0].pdfText);
        for (const std::string& e : c.expected) EXPECT_NE(pdf.find(e), std::string::npos) << e;

        // the persons' own attributes and their sections' rows, as the view writes them
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((golden / c.golden).c_str()));
        // Worked out from the XML and not from dec112asigurat, so that a row the view lost is
        // still looked for. The order does not matter here, only the pairs by which captions are
        // found.
        std::vector<std::pair<std::string, std::string>> rows;
        for (pugi::xml_node p : doc.document_element().children("asigurat")) {
            rows.emplace_back("asigurat", "asigurat");
            for (pugi::xml_attribute a : p.attributes()) rows.emplace_back("asigurat", a.name());
            for (pugi::xml_node s : p.children()) {
                // Text and comments between the sections can be nodes too.
                if (s.type() != pugi::node_element) continue;
                rows.emplace_back("asigurat", s.name());
                for (pugi::xml_attribute a : s.attributes()) rows.emplace_back(s.name(), a.name());
            }
        }
        // Keeps the loop below from passing on a file that gave hardly any rows.
        ASSERT_GT(rows.size(), 40u);
        std::set<std::string> names;
        for (const auto& [tip, att] : rows) {
            // The period as a number: December 2020 is 2020 * 100 + 12 = 202012, so version 202010
            // can apply and anything above 202012 cannot.
            const std::string def = co().scalar("select def from public.dec112atribute where tip = $1 and att = $2 and vers <= $3::integer "
                                                "order by vers desc limit 1",
                                                {tip, att, std::to_string(c.y * 100 + c.m)});
            // Needed beside the search in the PDF, as an empty text is found in any string.
            EXPECT_FALSE(def.empty()) << tip << "/" << att;
            EXPECT_NE(pdf.find(def), std::string::npos) << tip << "/" << att << ": " << def;
            names.insert(att);
        }
        // the names that cannot be read as words of a caption are not printed
        for (const std::string& n : names) {
            // A name is checked if it has an underscore or a capital after its first letter: A_1,
            // idAsig and asiguratA are, while asigurat and tip are skipped, being plain words that
            // a caption may contain.
            if (n.find('_') != std::string::npos || n.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1) != std::string::npos) {
                EXPECT_EQ(pdf.find(n), std::string::npos) << n;
            }
        }
    }
}
