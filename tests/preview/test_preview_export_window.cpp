// The banded preview's sort menu, RO/EN switch and export button under the offscreen platform,
// over the employee list of a company made from the installation files (its `translate` rows
// are the shipped ones). Messages and questions are answered by a ScriptedDialogs, the save
// dialog by a ScriptedSaveFiles.

#include "PreviewTestSupport.h"
#include "ShippedSchema.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/Report.h"
#include "preview/reports/TqrListaSalariati.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/SaveFileDialog.h"
#include "preview/ui/TfVeskoPreview.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace rr::preview;
namespace fs = std::filesystem;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QApplication>);

namespace {

constexpr const char* kDone = "Exportul s-a incheiat cu success!";
constexpr const char* kHeaderQuestion = "Doriti export cu cap de tabel?";

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line of a text export, after the byte-order mark every one of them begins with.
std::string firstLine(const fs::path& p)
{
    const std::string t = readFile(p);
    EXPECT_EQ(t.substr(0, 3), "\xEF\xBB\xBF") << p;
    return t.substr(3, t.find("\r\n") - 3);
}

class PreviewExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<rr::test::ReportDatabase>();
        rr::test::ShippedSchema().install(server->db, "salarii0001");
        folder = fs::temp_directory_path() / ("rr-preview-export-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        dm = std::make_unique<rr::data::Tdm>(folder.string());
        dm->db.open(server->db.params);
        dm->setCompanySchema("salarii0001");
        rr::data::setCurrentDm(dm.get());
    }
    static void TearDownTestSuite()
    {
        rr::data::setCurrentDm(nullptr);
        dm->xmlSalarii.discardChanges();
        dm.reset();
        server.reset();
        fs::remove_all(folder);
    }

    void SetUp() override
    {
        server->db.exec("delete from salarii0001.personal; delete from salarii0001.sectii;"
                        "insert into salarii0001.sectii (id, denumire, tip) values (1, 'Productie', 1), (2, 'Vanzari', 1);"
                        "insert into salarii0001.personal (id, marca, nume, prenume, cnp, functia, idsectie) values"
                        " (1, '30', 'Ștefănescu', 'Țuțu', '1800101123456', 'strungar; sef', 1),"
                        " (2, '10', 'Albu', 'Ana \"Mica\"', '2800101123456', 'contabil', 2),"
                        " (3, '20', 'Popa', 'Ion', '1790101123456', 'sofer', 1);");
        dm->comutatorLimba = false;
        dm->limbaEngleza = false;
        rr::program().separatorZecimalSistem = QStringLiteral(",");
        preview = std::make_unique<TfVeskoPreview>();
        employees = std::make_unique<rr::data::ReadOnlyQuery>(&dm->db, "qManevra", TqrListaSalariati::sql(dm->prefixSchema), true);
        employees->open();
        out = folder / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override { rr::program().separatorZecimalSistem.clear(); }

    // Shows the report modally and runs the script in the shown window; Esc closes it after.
    void show(Report& report, const std::function<void(TfVeskoPreview&)>& script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TfVeskoPreview& p = *preview;
            if (!p.isVisible()) return;
            ran = true;
            p.activateWindow();
            QApplication::setActiveWindow(&p);
            QCoreApplication::processEvents();
            script(p);
            if (p.isVisible()) QTest::keyClick(&p, Qt::Key_Escape);
        });
        // Not a time limit of the test: only a way out should the window fail to close.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the preview did not close";
            preview->done(0);
        });
        rescue.start(60000);
        PreviewReport(*preview, report);
        EXPECT_TRUE(ran) << "the script ran in the shown window";
    }

    std::vector<std::string> column(const char* field) const
    {
        std::vector<std::string> v;
        const int i = employees->fieldIndex(field);
        for (int r = 0; r < employees->recordCount(); ++r) v.push_back(employees->rowText(r, i));
        return v;
    }

    static QStringList entries(const TfVeskoPreview& p)
    {
        QStringList names;
        for (QAction* a : p.pm->actions()) names << a->text();
        return names;
    }

    static QAction* entry(const TfVeskoPreview& p, const QString& name)
    {
        for (QAction* a : p.pm->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }

    static inline std::unique_ptr<rr::test::ReportDatabase> server;
    static inline std::unique_ptr<rr::data::Tdm> dm;
    static inline fs::path folder;
    std::unique_ptr<TfVeskoPreview> preview;
    std::unique_ptr<rr::data::ReadOnlyQuery> employees;
    fs::path out;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard messagesGuard{&messages};
    ScriptedSaveFiles files;
    SaveFileServiceGuard filesGuard{&files};
};

// ------------------------------------------------------------------ the sort menu

TEST_F(PreviewExportTest, SortMenuListsTheColumnsAndSortsAscendingByTheChosenOne)
{
    TqrListaSalariati report(employees.get());
    show(report, [&](TfVeskoPreview& p) {
        EXPECT_EQ(entries(p), (QStringList{"id", "marca", "nume", "prenume", "cnp", "functia", "idsectie", "sectie"}));
        for (QAction* a : p.pm->actions()) {
            EXPECT_TRUE(a->isEnabled() && a->isCheckable() && !a->isChecked()) << a->text().toStdString();
            EXPECT_EQ(a->objectName(), a->text()) << "the key is the column's name";
        }
        ASSERT_EQ(column("nume"), (std::vector<std::string>{"Popa", "Ștefănescu", "Albu"})) << "the query's own order";

        for (int round = 0; round < 2; ++round) {   // the same column twice: ascending both times
            entry(p, "marca")->trigger();
            EXPECT_EQ(column("marca"), (std::vector<std::string>{"10", "20", "30"})) << "round " << round;
            EXPECT_EQ(entries(p).size(), 8) << "the menu is rebuilt";
            for (QAction* a : p.pm->actions()) EXPECT_FALSE(a->isChecked()) << "rebuilt with no entry ticked";
        }
        // read again from the server: a row changed there shows in the new order
        server->db.exec("update salarii0001.personal set nume = 'Radu' where id = 2");
        entry(p, "nume")->trigger();
        EXPECT_EQ(column("nume"), (std::vector<std::string>{"Popa", "Radu", "Ștefănescu"}));
        EXPECT_EQ(p.qp->pageCount(), report.pageCount());
        EXPECT_EQ(p.qp->pageNumber(), 1);
    });
    EXPECT_EQ(employees->sortFields(), "") << "the caller finds its dataset in its own order";
}

TEST_F(PreviewExportTest, SortingAnEmptiedDatasetClosesTheWindow)
{
    TqrListaSalariati report(employees.get());
    bool closed = false;
    show(report, [&](TfVeskoPreview& p) {
        server->db.exec("delete from salarii0001.personal");
        entry(p, "nume")->trigger();
        QCoreApplication::processEvents();
        closed = !p.isVisible();
    });
    EXPECT_TRUE(closed);
}

TEST_F(PreviewExportTest, ReportWithoutDatasetHasAnEmptySortMenu)
{
    Report report("qrFaraDate");
    report.detail(10).label("text", {0, 0, 50, 10}, "Pagina fara date");
    show(report, [&](TfVeskoPreview& p) { EXPECT_TRUE(p.pm->actions().isEmpty()); });
}

// ------------------------------------------------------------------ RO / EN

TEST_F(PreviewExportTest, LanguageSwitchTranslatesTheLabelsThroughTheCompanysRows)
{
    TqrListaSalariati report(employees.get());
    report.label("titlu").text = "  LISTA salariatilor ";   // blanks and another letter case
    int beforePrints = 0;
    // the form's own step puts a Romanian caption back at every layout
    report.beforePrint = [&](Report& r) {
        ++beforePrints;
        r.label("QRLabelTotal").text = "Total salariati:";
    };
    dm->comutatorLimba = true;
    show(report, [&](TfVeskoPreview& p) {
        ASSERT_TRUE(p.rg1->isVisible());
        const int shown = beforePrints;
        p.rg1EN->click();
        EXPECT_TRUE(dm->limbaEngleza);
        EXPECT_EQ(report.label("titlu").text, "Employee list");
        EXPECT_EQ(report.label("titlu_marca").text, "Employee no.");
        EXPECT_EQ(report.label("titlu_nrcrt").text, "Item no.");
        EXPECT_EQ(report.label("QRLabelSectie").text, "Employees in department:");
        EXPECT_EQ(report.label("QRLabelTotal").text, "Total employees:");
        EXPECT_EQ(beforePrints, shown + 1) << "the form's before-print step runs for English too";
        EXPECT_EQ(p.qp->pageNumber(), 1);

        p.rg1RO->click();
        EXPECT_FALSE(dm->limbaEngleza);
        EXPECT_EQ(report.label("titlu").text, "Lista salariatilor") << "the stored word, trimmed";
        EXPECT_EQ(report.label("titlu_marca").text, "Marca");
        EXPECT_EQ(report.label("titlu_nrcrt").text, "Nr. crt.");
        EXPECT_EQ(beforePrints, shown + 2) << "it runs on the way back";
        p.rg1EN->click();
    });
    EXPECT_FALSE(dm->limbaEngleza) << "closing goes back to Romanian";
    EXPECT_EQ(report.label("QRLabelTotal").text, "Total salariati:");
}

TEST_F(PreviewExportTest, ShippedWordsAreThereOnceAndACompanysOwnAreKept)
{
    auto count = [] {
        return server->db.exec("select count(*) from salarii0001.translate where limba = 'EN'").text(0, 0);
    };
    const std::string shipped = count();
    EXPECT_EQ(shipped, "22");
    // the company's own word for "Nume" stays, and running the script again adds nothing
    server->db.exec("update salarii0001.translate set traducere = 'Surname' where cuvant = 'Nume'");
    std::ifstream in(rr::test::sourceDir() + "/sql/versions/1.1-translate.sql");
    std::stringstream sql;
    sql << in.rdbuf();
    server->db.exec(rr::test::withSchema(sql.str(), "salarii0001"));
    EXPECT_EQ(count(), shipped);
    EXPECT_EQ(server->db.exec("select traducere from salarii0001.translate where cuvant = 'Nume'").text(0, 0), "Surname");
    server->db.exec("update salarii0001.translate set traducere = 'Last name' where cuvant = 'Nume'");
}

// ------------------------------------------------------------------ the export

TEST_F(PreviewExportTest, CsvWithTheSavedSeparatorsAndTheSuccessMessage)
{
    TqrListaSalariati report(employees.get());
    files.answer(QString::fromStdString((out / "lista").string()), 2);
    messages.answer({true});   // with a header
    show(report, [&](TfVeskoPreview& p) {
        EXPECT_TRUE(p.exportu->isEnabled());
        p.exportu->click();
    });
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].filter, "Text|*.txt|Text CSV|*.csv|Microsoft Excel|*.xlsx|OpenOffice ODS|*.ods");
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kHeaderQuestion, kDone}));
    EXPECT_EQ(readFile(out / "lista.csv"),
              "\xEF\xBB\xBF"   // UTF-8 with its byte-order mark
              "id;marca;nume;prenume;cnp;functia;idsectie;sectie;\r\n"
              "3;20;Popa;Ion;1790101123456;sofer;1;Productie;\r\n"
              "1;30;Ștefănescu;Țuțu;1800101123456;\"strungar; sef\";1;Productie;\r\n"
              "2;10;Albu;\"Ana \"\"Mica\"\"\";2800101123456;contabil;2;Vanzari;\r\n");
}

struct OverwriteCase {
    const char* name;
    const char* existing;      // files there before the export
    const char* chosen;        // the name chosen in the dialog
    int type;
    bool answer;               // to the overwrite question, when it is asked
    const char* asked;         // the file the question names, or nullptr when none is asked
    const char* written;       // the file that holds the export afterwards, or nullptr
    friend std::ostream& operator<<(std::ostream& o, const OverwriteCase& c) { return o << c.name; }
};

class OverwriteQuestion : public PreviewExportTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteQuestion, IsAskedAboutTheFileThatWillBeWritten)
{
    const OverwriteCase& c = GetParam();
    std::stringstream existing(c.existing);
    for (std::string name; existing >> name;) {
        fs::create_directories((out / name).parent_path());
        std::ofstream(out / name) << "old " << name;
    }
    TqrListaSalariati report(employees.get());
    files.answer(QString::fromStdString((out / c.chosen).string()), c.type);
    if (c.asked) messages.answer({c.answer});
    if (!c.asked || c.answer) messages.answer({true});   // the header question
    show(report, [&](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_E); });

    std::vector<std::string> expected;
    if (c.asked) expected.push_back("Fisierul " + (out / c.asked).string() + " exista!\nDoriti sa-l suprascrieti?");
    if (c.written) expected.insert(expected.end(), {kHeaderQuestion, kDone});
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_TRUE(messages.allAnswered());
    if (c.written) {
        EXPECT_EQ(firstLine(out / c.written), "id\tmarca\tnume\tprenume\tcnp\tfunctia\tidsectie\tsectie\t");
    }
    // files other than the one written keep their content
    std::stringstream again(c.existing);
    for (std::string name; again >> name;)
        if (!c.written || name != c.written) {
            EXPECT_EQ(readFile(out / name), "old " + name) << name;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteQuestion,
    ::testing::Values(
        // the chosen .csv exists, the .txt that will be written does not: no question
        OverwriteCase{"otherExtensionExists", "a.csv", "a.csv", 1, true, nullptr, "a.txt"},
        OverwriteCase{"writtenFileExistsYes", "a.csv a.txt", "a.csv", 1, true, "a.txt", "a.txt"},
        OverwriteCase{"writtenFileExistsNo", "a.txt", "a", 1, false, "a.txt", nullptr},
        // a dot in a folder's name: the folder is kept whole
        OverwriteCase{"dotInFolder", "rapoarte.2024/stat.txt", "rapoarte.2024/stat", 1, true, "rapoarte.2024/stat.txt",
                      "rapoarte.2024/stat.txt"},
        OverwriteCase{"dotInFolderNoFile", "rapoarte.2024/x", "rapoarte.2024/lista", 1, true, nullptr,
                      "rapoarte.2024/lista.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewExportTest, FailedExportSaysSoAndShowsNoSuccess)
{
    TqrListaSalariati report(employees.get());
    // a folder where no file can be made, whoever runs the test
    files.answer(QStringLiteral("/proc/rr-lista.xls"), 3);
    files.answer(QStringLiteral("/proc/rr-lista"), 1);
    messages.answer({true, true});
    show(report, [&](TfVeskoPreview& p) {
        p.exportu->click();
        p.exportu->click();
    });
    const auto& shown = messages.shown();
    ASSERT_EQ(shown.size(), 4u) << ::testing::PrintToString(messages.texts());
    for (int i : {1, 3}) {
        EXPECT_EQ(shown[size_t(i)].kind, rr::DialogKind::Error);
        const std::string file = i == 1 ? "/proc/rr-lista.xlsx" : "/proc/rr-lista.txt";
        EXPECT_EQ(shown[size_t(i)].text.rfind("Nu s-a putut scrie fisierul " + file + ": ", 0), 0u) << shown[size_t(i)].text;
    }
    for (const auto& s : shown) EXPECT_NE(s.text, kDone);
}

TEST_F(PreviewExportTest, CancelledDialogWritesNothing)
{
    TqrListaSalariati report(employees.get());
    files.cancel();
    show(report, [&](TfVeskoPreview& p) { p.exportu->click(); });
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(PreviewExportTest, EnglishHeadersForCsvAndSpreadsheetsNotForTxtAndTheDialogKeepsTheLastChoice)
{
    TqrListaSalariati report(employees.get());
    dm->comutatorLimba = true;
    files.answer(QString::fromStdString((out / "en").string()), 2);
    files.answer(QString::fromStdString((out / "en").string()), 1);
    files.answer(QString::fromStdString((out / "en").string()), 4);
    files.answer(QString::fromStdString((out / "fara").string()), 2);
    messages.answer({true, true, false});
    show(report, [&](TfVeskoPreview& p) {
        p.rg1EN->click();
        p.exportu->click();
        p.exportu->click();
        p.exportu->click();
        p.exportu->click();   // without a header
    });
    EXPECT_EQ(firstLine(out / "en.csv"),
              "ID;Employee no.;Last name;First name;Personal ID no.;Position;Department ID;Department;");
    EXPECT_EQ(firstLine(out / "en.txt"), "id\tmarca\tnume\tprenume\tcnp\tfunctia\tidsectie\tsectie\t")
        << "the TXT header is never translated";
    EXPECT_EQ(firstLine(out / "fara.csv"), "3;20;Popa;Ion;1790101123456;sofer;1;Productie;");
    ASSERT_TRUE(fs::exists(out / "en.ods"));
    const std::string content = [&] {
        QProcess unzip;
        unzip.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import zipfile,sys;sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('content.xml').decode())"),
                     QString::fromStdString((out / "en.ods").string())});
        unzip.waitForFinished(30000);
        return unzip.readAllStandardOutput().toStdString();
    }();
    EXPECT_NE(content.find("<text:p>Employee no.</text:p>"), std::string::npos);
    EXPECT_NE(content.find("<text:p>Personal ID no.</text:p>"), std::string::npos);

    // the dialog proposes the last name and type
    ASSERT_EQ(files.requests().size(), 4u);
    EXPECT_EQ(files.requests()[0].filterIndex, 1);
    EXPECT_EQ(files.requests()[1].fileName, QString::fromStdString((out / "en").string()));
    EXPECT_EQ(files.requests()[1].filterIndex, 2);
    EXPECT_EQ(files.requests()[3].filterIndex, 4);
    const auto texts = messages.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kDone)), 4) << ::testing::PrintToString(texts);
}

} // namespace
