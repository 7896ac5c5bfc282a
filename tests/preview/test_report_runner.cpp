// The designed reports: RunReport with a definition of the installation's folder `rapoarte`
// (variables, two datasets, a group, the display formats by tag) printed to PDF and read back
// with pdftotext; the report inputs after a run and after a run whose definition is missing
// or broken; the quoting of the inputs; a definition dropped into the folder while the program
// runs; the shipped ticket list; and the window TfPreview under the offscreen platform: the
// sort panel, the search bar, printing at once, the PDF and data exports.

#include "PreviewTestSupport.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/ReportDefinition.h"
#include "preview/ReportLayout.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/SaveFileDialog.h"
#include "preview/ui/TfPreview.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "support/PdfReadBack.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace rr::preview;
namespace fs = std::filesystem;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QApplication>);

namespace {

const char* const kPersons =
    "select * from (values (1, 'Productie', 'Ionescu Ana', 1234.5::numeric(12,3), 8.125::numeric(10,3), date '2024-03-01'),"
    " (1, 'Productie', 'Popescu Dan', 2000, 7.5, null),"
    " (2, 'Vanzari', 'Avram Ion', 999.995, 0, date '2023-12-31'))"
    " as t(idsectie, sectie, nume, salbrut, ore, dataang)";
const char* const kListData =
    "select * from (values ('Comisia de inventar', date '2024-03-31', 3), ('a doua', null, 4))"
    " as t(comisie, datalistei, nrfile)";

// A list of two columns (marca, nume).
const char* const kSortList =
    "<report dataset='dqry'><detail height='6'><text rect='0 0 30 6'>[GETVALUEFROM('dqry', 'marca')]</text>"
    "<text rect='30 0 80 6'>[GETVALUEFROM('dqry', 'nume')]</text></detail></report>";

// RIRADUR_TEST_KEEP names a folder where the tests leave copies of the PDF files and the
// screenshot they make, to look at.
void keep(const fs::path& file, const std::string& as)
{
    if (const char* folder = std::getenv("RIRADUR_TEST_KEEP"))
        fs::copy_file(file, fs::path(folder) / as, fs::copy_options::overwrite_existing);
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A runner whose show writes the report as a PDF file.
class PdfRunner : public ReportRunner {
public:
    fs::path pdf;
    int shown = 0;
    void ShowReport() override
    {
        ++shown;
        rp()->writePdf(pdf.string());
    }
};

class ReportRunnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<rr::test::ReportDatabase>();
        home = fs::temp_directory_path() / ("rr-report-runner-" + std::to_string(::getpid()));
        fs::create_directories(home / "rapoarte");
        fs::copy_file(fs::path(RIRADUR_SOURCE_DIR) / "tests/preview/rapoarte/proba_runner.xml",
                      home / "rapoarte/proba_runner.xml", fs::copy_options::overwrite_existing);
        rr::setInstallationDir(home.string());
        dm = std::make_unique<rr::data::Tdm>(home.string());
        dm->db.open(server->db.params);
        dm->tMonitor.setSql("select 'Firma Proba SRL' as numefirma, 3 as luna, 2024 as anul");
        dm->tMonitor.open();
        rr::data::setCurrentDm(dm.get());
    }
    static void TearDownTestSuite()
    {
        rr::data::setCurrentDm(nullptr);
        dm->xmlSalarii.discardChanges();
        dm.reset();
        server.reset();
        rr::setInstallationDir({});
        fs::remove_all(home);
    }
    void SetUp() override
    {
        persons = server->query(kPersons);
        listData = server->query(kListData);
        runner.pdf = home / "run.pdf";
        fs::remove(runner.pdf);
    }

    static std::unique_ptr<rr::test::ReportDatabase> server;
    static std::unique_ptr<rr::data::Tdm> dm;
    static fs::path home;
    std::unique_ptr<rr::data::ReadOnlyQuery> persons, listData;
    PdfRunner runner;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard dialogGuard{&dialogs};
};
std::unique_ptr<rr::test::ReportDatabase> ReportRunnerTest::server;
std::unique_ptr<rr::data::Tdm> ReportRunnerTest::dm;
fs::path ReportRunnerTest::home;

// ------------------------------------------------------------------ the run

TEST_F(ReportRunnerTest, DefinitionWithVariablesTwoDatasetsAGroupAndTheTagFormatsPrintsAsDesigned)
{
    runner.param1 = "LISTA DE PROBA";
    runner.param2 = "O'Brien \"Ion\" C:\\date";
    runner.param4 = "' & upper('x') & '";
    runner.param5 = "rand unu\nrand doi";
    runner.dela = "1/3/2024";
    runner.panala = "31/3/2024";
    runner.enable3 = false;
    RunReport(runner, "proba_runner.fr3", persons.get(), listData.get());
    ASSERT_EQ(runner.shown, 1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();

    keep(runner.pdf, "proba_runner.pdf");
    const QString text = rr::test::pdfText(QString::fromStdString(runner.pdf.string()));
    const QString program = QStringLiteral("Riradur v %1.%2").arg(runner.versiuneMajora).arg(runner.versiuneMinora);
    // Each row: its line, the name, then tag 2, tag 1, tag 4, tag 3, tag 7 ("%6.1f"), tag 0
    // (which loses the file's "%2.4f").
    EXPECT_EQ(rr::test::missingInOrder(text, {"Firma: Firma Proba SRL", "pagina 1 din 1",
                                              "LISTA DE PROBA",
                                              "Pentru: O'Brien \"Ion\" C:\\date|",
                                              "Gol: [ ] Perioada: 1/3/2024 - 31/3/2024",
                                              "Data listei: 31/03/2024",
                                              "Fara format: 31/3/2024 / " + program,
                                              "Comisia: Comisia de inventar|||",
                                              "Randuri: rand unu", "rand doi",
                                              "Apare doar cu enable2",
                                              "Sectia Productie",
                                              "1.", "Ionescu Ana", "1234.50", "8.125", "01/03/2024", "1357.95", "8.1", "8.125",
                                              "2.", "Popescu Dan", "2000.00", "7.500", "2200.00", "7.5", "7.5",
                                              "Total sectie Productie", "3234.50",
                                              "Sectia Vanzari",
                                              "3.", "Avram Ion", "1000.00", "0.000", "31/12/2023", "1099.99", "0.0", "0",
                                              "Total sectie Vanzari", "1000.00",
                                              "Total general", "4234.50",
                                              "Persoane: 3 Fise: 7",
                                              "Enable3: nu Enable4: 1",
                                              "Literal: ' & upper('x') & '"}),
              "")
        << text.toStdString();
    EXPECT_FALSE(text.contains("8.1250")) << "a tag 0 text keeps no format of the file";
    EXPECT_FALSE(text.contains("Literal: X")) << "an input never becomes an expression";
}

TEST_F(ReportRunnerTest, AShownRunEmptiesTheTextInputsButThePeriodAndSetsTheFlagsAgain)
{
    runner.param15 = "cincisprezece";
    runner.param100 = "o suta";
    runner.comisie2 = "membru";
    runner.sigla = "sigla.png";
    runner.dela = "1/3/2024";
    runner.enable7 = false;
    RunReport(runner, "proba_runner.fr3", persons.get(), listData.get());
    ASSERT_EQ(runner.shown, 1);
    const rr::preview::DefinedReport& first = *runner.rp();
    EXPECT_EQ(first.variables.at("param15").toText(), "cincisprezece");
    EXPECT_EQ(first.variables.at("enable7").toText(), "0");
    EXPECT_EQ(first.variables.at("param3").toText(), " ") << "an empty input is a blank";
    EXPECT_EQ(first.variables.size(), 43u);
    for (const std::string* input : {&runner.param15, &runner.param100, &runner.comisie2, &runner.sigla})
        EXPECT_EQ(*input, "");
    EXPECT_EQ(runner.dela, "1/3/2024");
    EXPECT_TRUE(runner.enable7);

    RunReport(runner, "proba_runner.fr3", persons.get(), listData.get());
    ASSERT_EQ(runner.shown, 2);
    EXPECT_EQ(runner.rp()->variables.at("param15").toText(), " ");
    EXPECT_EQ(runner.rp()->variables.at("dela").toText(), "1/3/2024");
    EXPECT_EQ(runner.rp()->variables.at("enable7").toText(), "1");
}

struct NotRunCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const NotRunCase& c) { return o << c.name; }
    const char* file;          // the name given to RunReport
    const char* definition;    // what the folder holds under it (nullptr: nothing)
};

class NotRun : public ReportRunnerTest, public ::testing::WithParamInterface<NotRunCase> {};

TEST_P(NotRun, ReturnsSilentlyAndKeepsTheCallersInputs)
{
    const NotRunCase& c = GetParam();
    if (c.definition) writeFile(home / "rapoarte" / (ReportBaseName(c.file) + ".xml"), c.definition);
    runner.param1 = "titlu";
    runner.param20 = "douazeci";
    runner.dela = "1/1/2024";
    runner.enable13 = false;
    persons->setSortFields("nume");
    RunReport(runner, c.file, persons.get());
    EXPECT_EQ(runner.shown, 0);
    EXPECT_EQ(runner.rp(), nullptr);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(runner.param1, "titlu");
    EXPECT_EQ(runner.param20, "douazeci");
    EXPECT_EQ(runner.dela, "1/1/2024");
    EXPECT_FALSE(runner.enable13);
    EXPECT_EQ(runner.link("dqry").tag, 0) << "no dataset was bound";
    EXPECT_EQ(persons->sortFields(), "nume");
    if (c.definition) fs::remove(home / "rapoarte" / (ReportBaseName(c.file) + ".xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotRun,
    ::testing::Values(NotRunCase{"missing", "nu_exista.fr3", nullptr},
                      NotRunCase{"malformed", "stricat.fr3", "<report><title height='5'></report>"},
                      NotRunCase{"unknown_element", "necunoscut.fr3", "<report><tabel/></report>"},
                      NotRunCase{"unknown_attribute", "atribut.fr3",
                                 "<report><title height='5' culoare='rosu'/></report>"},
                      NotRunCase{"bad_number", "numar.fr3",
                                 "<report><title height='5'><text rect='0 0 x 5'>a</text></title></report>"},
                      NotRunCase{"unknown_dataset", "set.fr3", "<report dataset='dqry11'/>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportRunnerTest, ADefinitionThatFailsWhilePreparingSaysWhyInAMessage)
{
    writeFile(home / "rapoarte/gresit.xml",
              "<report dataset='dqry'><detail height='5'><text rect='0 0 50 5'>[`dqry.nu_exista`]</text></detail>"
              "<summary height='5'><text rect='0 0 50 5'>[$nedefinita]</text></summary></report>");
    ReportRunnerForm();   // the window's show reports what the preparation says
    RunReport(*fPreview, "gresit.fr3", persons.get());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[0].text.find("Raportul gresit nu poate fi pregatit:"), std::string::npos);
    EXPECT_NE(dialogs.shown()[0].text.find("variabila $nedefinita nu este definita"), std::string::npos)
        << dialogs.shown()[0].text;
    EXPECT_FALSE(fPreview->isVisible());
}

TEST_F(ReportRunnerTest, QuoteReportTextGivesEveryInputAsATextLiteral)
{
    struct Case {
        std::string in, quoted, seen;   // the input, its literal, the text the report sees
    };
    for (const Case& c : {Case{"", "' '", " "}, Case{"12", "'12'", "12"}, Case{"O'Brien", "'O''Brien'", "O'Brien"},
                          Case{"doua\r\nlinii", "'doua\r\nlinii'", "doua\r\nlinii"},
                          Case{"C:\\date\\", "'C:\\date\\'", "C:\\date\\"},
                          Case{"\"citat\"", "'\"citat\"'", "\"citat\""},
                          Case{"tab\there\x01\x7f", "'tab here  '", "tab here  "},
                          Case{"' & upper('x') & '", "''' & upper(''x'') & '''", "' & upper('x') & '"},
                          Case{"Școală", "'Școală'", "Școală"}}) {
        EXPECT_EQ(QuoteReportText(c.in), c.quoted) << c.in;
        rr::controls::TFormula f;
        EXPECT_EQ(f.ComputeStr(QuoteReportText(c.in)), c.seen) << c.in;
    }
}

TEST_F(ReportRunnerTest, TheNameAndExtensionOfTheCallersReachTheSameDefinition)
{
    for (const char* name : {"proba_runner.fr3", "proba_runner", "proba_runner.xml", "PROBA_RUNNER.FR3"}) {
        EXPECT_EQ(runner.definitionPath(name), runner.caleRapoarte + (std::string(name).substr(0, 12)) + ".xml") << name;
        EXPECT_EQ(ReportBaseName(std::string("/x/") + name), std::string(name).substr(0, 12)) << name;
    }
    EXPECT_EQ(runner.caleRapoarte, (home / "rapoarte").string() + "/");
}

TEST_F(ReportRunnerTest, ADefinitionDroppedIntoTheFolderIsFoundByTheRunningProgram)
{
    RunReport(runner, "noua_lista.fr3", persons.get());
    EXPECT_EQ(runner.shown, 0) << "not there yet";
    writeFile(home / "rapoarte/noua_lista.xml",
              "<report dataset='dqry'><title height='8'><text rect='0 0 100 6'>Lista noua: [$param1]</text></title>"
              "<detail height='6'><text rect='0 0 60 6'>[`dqry.nume`]</text></detail></report>");
    runner.param1 = "adaugata";
    RunReport(runner, "noua_lista.fr3", persons.get());
    ASSERT_EQ(runner.shown, 1);
    EXPECT_EQ(rr::test::missingInOrder(rr::test::pdfText(QString::fromStdString(runner.pdf.string())),
                                       {"Lista noua: adaugata", "Ionescu Ana", "Popescu Dan", "Avram Ion"}),
              "");
    fs::remove(home / "rapoarte/noua_lista.xml");
}

TEST_F(ReportRunnerTest, TheShippedTicketListShowsItsTitleColumnsAndTotal)
{
    // The definition as the build copies it next to the programs.
    const fs::path shipped = fs::path(RIRADUR_BINARY_DIR) / "dist/rapoarte/lista_tichete_vouchere.xml";
    ASSERT_TRUE(fs::exists(shipped));
    fs::copy_file(shipped, home / "rapoarte/lista_tichete_vouchere.xml", fs::copy_options::overwrite_existing);
    auto tickets = server->query(
        "select * from (values ('Avram Ion', '1850101123456', 150.00::numeric(12,2)), ('Ionescu Ana', '2860202123457', 300.5))"
        " as t(numetot, cnp, sumax)");
    runner.param1 = "TICHETE CADOU SALARIATI";
    RunReport(runner, "lista_tichete_vouchere.fr3", tickets.get());
    ASSERT_EQ(runner.shown, 1);
    EXPECT_TRUE(dialogs.shown().empty());
    keep(runner.pdf, "lista_tichete_vouchere.pdf");
    const QString text = rr::test::pdfText(QString::fromStdString(runner.pdf.string()));
    EXPECT_EQ(rr::test::missingInOrder(text, {"Firma Proba SRL", "TICHETE CADOU SALARIATI", "Luna 3 anul 2024",
                                              "Nr.", "Nume si prenume", "CNP", "Suma", "Semnatura",
                                              "1", "Avram Ion", "1850101123456", "150.00",
                                              "2", "Ionescu Ana", "2860202123457", "300.50",
                                              "Total: 2 persoane", "450.50", "pagina 1 din 1"}),
              "")
        << text.toStdString();
}

TEST_F(ReportRunnerTest, GetValueFromSeesOnlyTheLinksOfThisRunAndTheExactFieldName)
{
    runner.pdf = home / "gv.pdf";
    RunReport(runner, "proba_runner.fr3", persons.get(), listData.get());
    ASSERT_EQ(runner.shown, 1);
    persons->first();
    EXPECT_EQ(runner.GetValueFrom("dqry", "nume").toText(), "Ionescu Ana");
    EXPECT_EQ(runner.GetValueFrom("dqry", "salbrut").kind, rr::controls::TCalcItem::Number);
    EXPECT_EQ(runner.GetValueFrom("dqry", "NUME").toText(), "");
    EXPECT_EQ(runner.GetValueFrom("dqry9", "nume").toText(), "");
    EXPECT_EQ(runner.GetValueFrom("qryMonitor", "numefirma").toText(), "Firma Proba SRL");
    // The next run binds one dataset: the second link is forgotten.
    writeFile(home / "rapoarte/simplu.xml", kSortList);
    RunReport(runner, "simplu.fr3", listData.get());
    ASSERT_EQ(runner.shown, 2);
    EXPECT_EQ(runner.link("dqry1").tag, 0);
    EXPECT_EQ(runner.link("dqry1").dataset, nullptr);
    EXPECT_EQ(runner.GetValueFrom("dqry1", "comisie").toText(), "");
    EXPECT_EQ(runner.GetValueFrom("dqry", "comisie").toText(), "Comisia de inventar");
    fs::remove(home / "rapoarte/simplu.xml");
}

// ------------------------------------------------------------------ the window

class RunnerWindowTest : public ReportRunnerTest {
protected:
    void SetUp() override
    {
        ReportRunnerTest::SetUp();
        window = std::make_unique<TfPreview>();
        window->printOptions().outputFile = (home / "tiparit.pdf").string();
        fs::remove(home / "tiparit.pdf");
    }

    // Runs the report in the window and the script once the window is up; Esc closes it
    // afterwards when the script left it open.
    void run(const std::string& file, const std::vector<rr::data::Dataset*>& datasets,
             const std::function<void(TfPreview&)>& script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TfPreview& w = *window;
            if (!w.isVisible()) return;
            ran = true;
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QCoreApplication::processEvents();
            script(w);
            for (int i = 0; i < 3 && w.isVisible(); ++i) QTest::keyClick(&w, Qt::Key_Escape);
        });
        // Not a time limit of the test: only a way out should the window fail to close.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the window did not close";
            window->done(0);
        });
        rescue.start(60000);
        RunReport(*window, file, datasets);
        EXPECT_TRUE(ran) << "the script ran in the shown window";
    }

    static QString pageText(TfPreview& w, int page)
    {
        QString all;
        for (const QString& t : w.rp()->prepared()->pageTexts(page - 1)) all += t + "\n";
        return all;
    }

    std::unique_ptr<TfPreview> window;
};

TEST_F(RunnerWindowTest, TheSortPanelOrdersTheFirstDatasetAndKeepsItsChoicesUntilTheWindowCloses)
{
    writeFile(home / "rapoarte/lista_sortare.xml", kSortList);
    auto q = server->query("select * from (values (3, 'Bogdan'), (1, 'Ana'), (2, 'Ana'), (4, 'Dan')) as t(marca, nume)");
    q->setSortFields("marca");
    run("lista_sortare.fr3", {q.get()}, [&](TfPreview& w) {
        EXPECT_FALSE(w.pans->isVisible());
        w.SpeedButton1->click();
        EXPECT_TRUE(w.pans->isVisible());
        for (QComboBox* c : w.crt) {
            ASSERT_EQ(c->count(), 2);
            EXPECT_EQ(c->itemText(0), "marca");
            EXPECT_EQ(c->currentIndex(), -1) << "no column chosen at the show";
        }
        w.crt[0]->setCurrentIndex(w.crt[0]->findText("nume"));
        w.crt[2]->setCurrentIndex(w.crt[2]->findText("marca"));
        w.sw[2]->setChecked(true);
        w.ref->click();
        EXPECT_EQ(q->sortFields(), "nume asc,marca desc");
        EXPECT_EQ(w.crt[0]->currentText(), "nume");
        EXPECT_EQ(w.crt[1]->currentIndex(), -1);
        EXPECT_EQ(w.crt[2]->currentText(), "marca");
        EXPECT_FALSE(w.pans->isVisible()) << "the panel closes after the sort";
        EXPECT_EQ(rr::test::missingInOrder(pageText(w, 1), {"2\nAna", "1\nAna", "3\nBogdan", "4\nDan"}), "")
            << pageText(w, 1).toStdString();
    });
    EXPECT_EQ(q->sortFields(), "marca") << "the order of before the run";
    for (QComboBox* c : window->crt) EXPECT_EQ(c->currentIndex(), -1);

    run("lista_sortare.fr3", {q.get()}, [&](TfPreview& w) {
        for (QComboBox* c : w.crt) EXPECT_EQ(c->currentIndex(), -1) << "the next show starts with no column";
        EXPECT_TRUE(w.sw[2]->isChecked()) << "the switches keep their state";
    });
    fs::remove(home / "rapoarte/lista_sortare.xml");
}

TEST_F(RunnerWindowTest, WithoutADatasetTheSortListsStayEmptyAndReloadLaysTheReportOutAgain)
{
    writeFile(home / "rapoarte/fara_date.xml",
              "<report><title height='8'><text rect='0 0 100 6'>Fara date [$param1]</text></title></report>");
    window->param1 = "x";
    run("fara_date.fr3", {}, [&](TfPreview& w) {
        for (QComboBox* c : w.crt) EXPECT_EQ(c->count(), 0);
        const PreparedReport* before = w.rp()->prepared();
        w.SpeedButton1->click();
        w.ref->click();
        EXPECT_NE(w.rp()->prepared(), before) << "laid out again";
        EXPECT_TRUE(pageText(w, 1).contains("Fara date x"));
        EXPECT_EQ(w.firstBoundDataset(), nullptr);
    });
    fs::remove(home / "rapoarte/fara_date.xml");
}

TEST_F(RunnerWindowTest, TheSearchBarFindsTheTextKeepsTheKeysAwayAndEscClosesItFirst)
{
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(w.panc->isVisible());
        EXPECT_TRUE(w.cata->hasFocus());
        EXPECT_FALSE(w.fn->isEnabled());
        QTest::keyClicks(w.cata, "L");
        EXPECT_EQ(w.cata->text(), "L");
        QCoreApplication::processEvents();
        EXPECT_FALSE(fs::exists(home / "tiparit.pdf")) << "typing L in the search text prints nothing";

        w.cata->setText("productie");
        QTest::keyClick(w.cata, Qt::Key_Return);   // "Cauta": the first occurrence
        EXPECT_TRUE(w.fn->isEnabled());
        EXPECT_EQ(w.textCautat, "productie");
        ASSERT_EQ(w.frp->markPage(), 1);
        QTest::keyClick(w.cata, Qt::Key_Return);   // the same text again: "Urmatorul"
        EXPECT_EQ(w.frp->markPage(), 1);
        w.fn->click();                              // round to the first again
        EXPECT_EQ(w.frp->markPage(), 1);
        EXPECT_TRUE(dialogs.shown().empty());

        w.cata->setText("nu apare nicaieri");
        QTest::keyClick(w.cata, Qt::Key_Return);
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts()[0], "Textul \"nu apare nicaieri\" nu a fost gasit.");
        EXPECT_EQ(w.frp->markPage(), 0);

        QTest::keyClick(w.cata, Qt::Key_Escape);   // Esc in the text closes the bar only
        EXPECT_FALSE(w.panc->isVisible());
        EXPECT_FALSE(w.fn->isEnabled());
        EXPECT_TRUE(w.isVisible());

        QTest::keyClick(&w, Qt::Key_C);            // C opens it again
        EXPECT_TRUE(w.panc->isVisible());
        w.frp->setFocus();
        QTest::keyClick(&w, Qt::Key_Escape);       // Esc elsewhere: the bar first
        EXPECT_FALSE(w.panc->isVisible());
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);       // then the window
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(RunnerWindowTest, SearchMarksTheOccurrencesInPageOrderFromTheFirstPageWhenAsked)
{
    // 80 rows of 6 mm: 46 on page 1, the rest on page 2.
    writeFile(home / "rapoarte/lunga.xml", kSortList);
    auto q = server->query("select n as marca, 'Persoana ' || n as nume from generate_series(1, 80) n");
    run("lunga.fr3", {q.get()}, [&](TfPreview& w) {
        ASSERT_EQ(w.frp->pageCount(), 2);
        ASSERT_TRUE(pageText(w, 1).contains("Persoana 46\n"));
        ASSERT_TRUE(pageText(w, 2).startsWith("47\nPersoana 47\n"));
        w.frp->setPageNumber(2);
        w.Cauta->trigger();
        w.cata->setText("persoana 1");   // 1, 10..19 on page 1 only; the case does not count
        QTest::keyClick(w.cata, Qt::Key_Return);
        EXPECT_EQ(w.frp->markPage(), 1) << "from the page shown, round to the first";
        EXPECT_EQ(w.frp->pageNumber(), 1) << "the mark's page is shown";

        // "Persoana 4": 4 and 40..46 on page 1, 47..49 on page 2, from the first page.
        w.cbcata->setChecked(true);
        w.cata->setText("Persoana 4");
        QTest::keyClick(w.cata, Qt::Key_Return);
        std::vector<int> pages{w.frp->markPage()};
        for (int i = 0; i < 11; ++i) {
            w.fn->click();
            pages.push_back(w.frp->markPage());
        }
        EXPECT_EQ(pages, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1}));
        EXPECT_TRUE(w.cata->hasFocus());

        QTest::mouseClick(w.frp->widget(), Qt::LeftButton, {}, QPoint(40, 40));   // on the page
        EXPECT_FALSE(w.panc->isVisible()) << "a click in the pages closes the search";
        EXPECT_EQ(w.frp->markPage(), 0);
        EXPECT_FALSE(w.fn->isEnabled());
    });
    fs::remove(home / "rapoarte/lunga.xml");
}

TEST_F(RunnerWindowTest, PrintingAtOnceKeepsThePageShown)
{
    writeFile(home / "rapoarte/lunga.xml", kSortList);
    auto q = server->query("select n as marca, 'Persoana ' || n as nume from generate_series(1, 80) n");
    run("lunga.fr3", {q.get()}, [&](TfPreview& w) {
        const int pages = w.frp->pageCount();
        ASSERT_GE(pages, 2);
        w.frp->setPageNumber(2);
        QTest::keyClick(&w, Qt::Key_L);
        EXPECT_EQ(w.frp->pageNumber(), 2);
        const fs::path printed = home / "tiparit.pdf";
        ASSERT_TRUE(fs::exists(printed));
        EXPECT_EQ(rr::test::pdfPageCount(printed), pages);
        EXPECT_EQ(rr::test::missingInOrder(QString::fromStdString(rr::test::pdfText(printed)),
                                           {"Persoana 1", "Persoana 2", "Persoana 80"}),
                  "");
        fs::remove(printed);
        w.Tipareste->click();
        EXPECT_TRUE(fs::exists(printed)) << "the button prints too";
    });
    fs::remove(home / "rapoarte/lunga.xml");
}

TEST_F(RunnerWindowTest, ThePdfExportProposesTheReportNameAndWritesThePagesShown)
{
    ScriptedSaveFiles files;
    SaveFileServiceGuard guard(&files);
    const fs::path out = home / "export";
    fs::remove(out.string() + ".pdf");
    files.answer(QString::fromStdString(out.string()), 1);
    window->param1 = "LISTA EXPORTATA";
    const QString folder = QDir::currentPath();
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        int enabled = 0;
        for (QAction* a : w.exportEntries()) enabled += a->isEnabled() ? 1 : 0;
        EXPECT_EQ(w.exportEntries().size(), 18u);
        EXPECT_EQ(enabled, 5) << "PDF and the four data exports; the other layout formats stay off";
        EXPECT_EQ(w.exportEntries()[0]->text(), "Document PDF");
        w.frp->setPageNumber(1);
        w.Epdf->trigger();
        EXPECT_EQ(w.frp->pageNumber(), 1);
        EXPECT_NE(w.rp()->prepared(), nullptr);
    });
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].fileName, "proba_runner");
    EXPECT_EQ(files.requests()[0].filter, "Document PDF|*.pdf");
    ASSERT_TRUE(fs::exists(out.string() + ".pdf"));
    const QString text = QString::fromStdString(rr::test::pdfText(out.string() + ".pdf"));
    EXPECT_EQ(rr::test::missingInOrder(text, {"LISTA EXPORTATA", "Ionescu Ana", "Total general", "4234.50"}), "");
    EXPECT_EQ(rr::test::pdfInfo(out.string() + ".pdf", "Creator"), "Varnelt");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Export incheiat!!!"});
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(RunnerWindowTest, TheDataExportsWriteTheFirstDatasetAndAskBeforeReplacingAFile)
{
    ScriptedSaveFiles files;
    SaveFileServiceGuard guard(&files);
    const fs::path csv = home / "date.csv";
    writeFile(csv, "vechi");
    files.answer(QString::fromStdString((home / "date.txt").string()), 1);   // the CSV entry: .csv written
    files.answer(QString::fromStdString((home / "date").string()), 1);
    dialogs.answer({false, true});
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        w.Ecsv->trigger();   // refused: the old file stays
        w.Ecsv->trigger();   // accepted
    });
    ASSERT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(files.requests()[0].fileName, "proba_runner");
    EXPECT_EQ(files.requests()[0].filter, "Fisier Text CSV (decat cu datele)|*.csv");
    const std::string question = "Fisierul " + csv.string() + " exista!\nDoriti sa-l suprascrieti?";
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{question, question, "Export incheiat!!!"}));
    std::ifstream in(csv, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "\xEF\xBB\xBFidsectie,sectie,nume,salbrut,ore,dataang,\r");   // UTF-8 with its mark
    std::string row;
    std::getline(in, row);
    EXPECT_EQ(row, "1,\"Productie\",\"Ionescu Ana\",1234.5,8.125,1/3/2024,\r");
}

struct WheelCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const WheelCase& c) { return o << c.name; }
    int delta;                         // one notch: 120; down is negative
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    int zoom, vertical, horizontal;    // the changes: zoom points, scroll pixels
};

class Wheel : public RunnerWindowTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, TheWheelScrollsOrZoomsByOneStepPerNotch)
{
    const WheelCase& c = GetParam();
    writeFile(home / "rapoarte/lunga.xml", kSortList);
    auto q = server->query("select n as marca, 'Persoana ' || n as nume from generate_series(1, 80) n");
    run("lunga.fr3", {q.get()}, [&](TfPreview& w) {
        w.resize(900, 600);
        w.frp->setZoom(150);
        QCoreApplication::processEvents();
        w.frp->verticalScrollBar()->setValue(100);
        w.frp->horizontalScrollBar()->setValue(100);
        const int zoom = w.frp->zoom(), v = w.frp->verticalScrollBar()->value(), h = w.frp->horizontalScrollBar()->value();
        QWheelEvent e(QPointF(50, 50), w.frp->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, c.delta),
                      c.buttons, c.modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.frp->widget(), &e);   // the page, as the mouse is over it
        EXPECT_EQ(w.frp->zoom() - zoom, c.zoom);
        if (!c.zoom) {
            EXPECT_EQ(w.frp->verticalScrollBar()->value() - v, c.vertical);
            EXPECT_EQ(w.frp->horizontalScrollBar()->value() - h, c.horizontal);
        }
    });
    fs::remove(home / "rapoarte/lunga.xml");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wheel,
    ::testing::Values(WheelCase{"down", -120, Qt::NoModifier, Qt::NoButton, 0, 20, 0},
                      WheelCase{"up", 120, Qt::NoModifier, Qt::NoButton, 0, -20, 0},
                      WheelCase{"two_notches_down", -240, Qt::NoModifier, Qt::NoButton, 0, 40, 0},
                      WheelCase{"ctrl_down", -120, Qt::ControlModifier, Qt::NoButton, -10, 0, 0},
                      WheelCase{"ctrl_up", 120, Qt::ControlModifier, Qt::NoButton, 10, 0, 0},
                      WheelCase{"shift_down", -120, Qt::ShiftModifier, Qt::NoButton, 0, 0, 20},
                      WheelCase{"shift_up", 120, Qt::ShiftModifier, Qt::NoButton, 0, 0, -20},
                      WheelCase{"ctrl_shift_scrolls", -120, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton,
                                0, 20, 0},
                      WheelCase{"ctrl_with_a_button_scrolls", -120, Qt::ControlModifier, Qt::LeftButton, 0, 20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerWindowTest, ZoomingOutStopsAtThirtyPerCentAndTheKeypadZooms)
{
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        w.frp->setZoom(100);
        QTest::keyClick(&w, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(w.frp->zoom(), 110);
        for (int i = 0; i < 12; ++i) QTest::keyClick(&w, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(w.frp->zoom(), 30);
        w.Mareste->click();
        EXPECT_EQ(w.frp->zoom(), 40);
    });
}

TEST_F(RunnerWindowTest, ThePrintDialogHidesPrintingToAFileAndTheCurrentPageAndCancelKeepsTheSettings)
{
    window->printOptions().copies = 2;
    window->printOptions().fromPage = 1;
    window->printOptions().toPage = 1;
    bool seen = false;
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                EXPECT_FALSE(d->testOption(QAbstractPrintDialog::PrintToFile));
                EXPECT_FALSE(d->testOption(QAbstractPrintDialog::PrintCurrentPage));
                EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintPageRange));
                d->reject();
            }
        });
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(window->printOptions().copies, 2);
    EXPECT_EQ(window->printOptions().toPage, 1);
}

TEST_F(RunnerWindowTest, AScreenshotOfTheWindowWithTheSortPanelAndTheSearchBar)
{
    run("proba_runner.fr3", {persons.get(), listData.get()}, [&](TfPreview& w) {
        w.resize(1280, 800);
        w.SpeedButton1->click();
        w.Cauta->trigger();
        w.cata->setText("Ionescu");
        QTest::keyClick(w.cata, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (const char* folder = std::getenv("RIRADUR_TEST_KEEP"))
            w.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/tfpreview.png"));
        EXPECT_EQ(w.frp->markPage(), 1);
    });
}

} // namespace
