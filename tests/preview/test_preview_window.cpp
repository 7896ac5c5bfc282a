// The banded preview under the offscreen platform: paging, zoom and scrolling by key and by
// button, the usage log, the window closing by itself on an empty report, the RO/EN switch,
// the sort given back to the caller, printing a page range with copies, the print dialog and
// the paper and orientation it keeps, the calculator.

#include "PreviewTestSupport.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "ground/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QScrollBar>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cctype>
#include <filesystem>
#include <fstream>

using namespace rr::preview;
namespace fs = std::filesystem;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QApplication>);

namespace {

// 100 rows of 10 mm: 26 rows on an A4 page, 4 pages.
class NumbersReport : public Report {
public:
    explicit NumbersReport(rr::data::Dataset* ds) : Report("qrNumere", ds)
    {
        detail(10).field("n", {0, 0, 30, 10});
        pageFooter(8).pageNumber({0, 0, 190, 8});
    }
};

class PreviewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<rr::test::ReportDatabase>();
        server->db.exec("create schema salarii0001;"
                        "create table salarii0001.log (id serial primary key, acces text, tip text, myjson text);");
        folder = fs::temp_directory_path() / ("rr-preview-window-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        dm = std::make_unique<rr::data::Tdm>(folder.string());
        dm->db.open(server->db.params);
        dm->db.exec("set search_path to salarii0001, public");
        dm->log.setSql("insert into salarii0001.log (acces,tip,myjson) values (:acces,:tip,:myjson);");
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
        dm->comutatorLimba = false;
        dm->limbaEngleza = false;
        preview = std::make_unique<TfVeskoPreview>();
        numbers = server->query("select n from generate_series(1, 100) n");
    }

    // Shows the report modally and runs the script once the window is up; the window is
    // closed with Esc afterwards when the script left it open.
    int show(Report& report, const std::function<void(TfVeskoPreview&)>& script = {}, bool interact = true)
    {
        bool ran = !interact;
        if (interact) QTimer::singleShot(0, [&] {
            TfVeskoPreview& p = *preview;
            if (!p.isVisible()) return;
            ran = true;
            p.activateWindow();
            QApplication::setActiveWindow(&p);
            QCoreApplication::processEvents();
            if (script) script(p);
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
        const int result = PreviewReport(*preview, report);
        EXPECT_TRUE(ran) << "the script ran in the shown window";
        return result;
    }

    static std::vector<std::pair<std::string, std::string>> logRows()
    {
        std::vector<std::pair<std::string, std::string>> out;
        auto r = server->db.exec("select acces, tip from salarii0001.log order by id");
        for (int i = 0; i < r.rows(); ++i) out.emplace_back(r.text(i, 0), r.text(i, 1));
        return out;
    }

    static std::unique_ptr<rr::test::ReportDatabase> server;
    static std::unique_ptr<rr::data::Tdm> dm;
    static fs::path folder;
    std::unique_ptr<TfVeskoPreview> preview;
    std::unique_ptr<rr::data::ReadOnlyQuery> numbers;
};
std::unique_ptr<rr::test::ReportDatabase> PreviewWindowTest::server;
std::unique_ptr<rr::data::Tdm> PreviewWindowTest::dm;
fs::path PreviewWindowTest::folder;

std::string caseName(std::string n)
{
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

struct PagingCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const PagingCase& c) { return o << c.name; }
    int from;                 // page shown first (0: the last)
    Qt::Key key;              // a key, or
    const char* button;       // a tool-bar button
    int expected;             // 0: the last page
};

class Paging : public PreviewWindowTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, KeysAndButtonsTurnThePagesWithinTheReport)
{
    NumbersReport report(numbers.get());
    const PagingCase& c = GetParam();
    show(report, [&](TfVeskoPreview& p) {
        const int last = report.pageCount();
        ASSERT_EQ(last, 4);
        p.qp->setPageNumber(c.from ? c.from : last);
        p.qp->verticalScrollBar()->setValue(p.qp->verticalScrollBar()->maximum());
        if (c.button)
            p.findChild<QToolButton*>(c.button)->click();
        else
            QTest::keyClick(&p, c.key);
        EXPECT_EQ(p.qp->pageNumber(), c.expected ? c.expected : last);
        EXPECT_EQ(p.lPagina->text(), QStringLiteral("pagina %1 din 4").arg(p.qp->pageNumber()));
        if (p.qp->pageNumber() != (c.from ? c.from : last)) {
            EXPECT_EQ(p.qp->verticalScrollBar()->value(), 0) << "a new page shows from its top";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, Paging,
                         ::testing::Values(PagingCase{"page down", 1, Qt::Key_PageDown, nullptr, 2},
                                           PagingCase{"page down on the last", 0, Qt::Key_PageDown, nullptr, 0},
                                           PagingCase{"page up on the first", 1, Qt::Key_PageUp, nullptr, 1},
                                           PagingCase{"page up", 3, Qt::Key_PageUp, nullptr, 2},
                                           PagingCase{"home", 3, Qt::Key_Home, nullptr, 1},
                                           PagingCase{"end", 1, Qt::Key_End, nullptr, 0},
                                           PagingCase{"next button", 2, Qt::Key_unknown, "Urmatoarea", 3},
                                           PagingCase{"prior button", 2, Qt::Key_unknown, "Anterioara", 1},
                                           PagingCase{"first button", 4, Qt::Key_unknown, "Prima", 1},
                                           PagingCase{"last button", 1, Qt::Key_unknown, "Ultima", 0}),
                         [](const auto& info) { return caseName(info.param.name); });

struct ZoomCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const ZoomCase& c) { return o << c.name; }
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* button;
    int expected;
};

class Zooming : public PreviewWindowTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zooming, TheKeypadKeysAndTheButtonsZoomByTenPoints)
{
    NumbersReport report(numbers.get());
    const ZoomCase& c = GetParam();
    show(report, [&](TfVeskoPreview& p) {
        p.qp->setZoom(c.from);
        if (c.button) {
            p.findChild<QToolButton*>(c.button)->click();
            EXPECT_EQ(p.qp->zoom(), c.expected);
            return;
        }
        // The key reaches the window, and then the page control that has the focus.
        QTest::keyClick(&p, c.key, c.modifiers);
        EXPECT_EQ(p.qp->zoom(), c.expected);
        p.qp->setZoom(c.from);
        QTest::keyClick(p.qp, c.key, c.modifiers);
        EXPECT_EQ(p.qp->zoom(), c.expected) << "from the page control";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Zooming,
    ::testing::Values(ZoomCase{"keypad plus", 100, Qt::Key_Plus, Qt::KeypadModifier, nullptr, 110},
                      ZoomCase{"keypad minus", 100, Qt::Key_Minus, Qt::KeypadModifier, nullptr, 90},
                      ZoomCase{"plus of the letters", 100, Qt::Key_Plus, Qt::NoModifier, nullptr, 100},
                      ZoomCase{"below the smallest", PreviewControl::kMinZoom, Qt::Key_Minus, Qt::KeypadModifier,
                               nullptr, PreviewControl::kMinZoom},
                      ZoomCase{"above the largest", PreviewControl::kMaxZoom, Qt::Key_Plus, Qt::KeypadModifier,
                               nullptr, PreviewControl::kMaxZoom},
                      ZoomCase{"button in", 100, Qt::Key_unknown, {}, "Mareste", 110},
                      ZoomCase{"button out", 100, Qt::Key_unknown, {}, "Miscoreaza", 90}),
    [](const auto& info) { return caseName(info.param.name); });

struct ScrollCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const ScrollCase& c) { return o << c.name; }
    Qt::Key key;
    bool vertical;
    int from;
    int expected;
};

class Scrolling : public PreviewWindowTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, ArrowsScrollByTwentyAndStopAtTheStart)
{
    NumbersReport report(numbers.get());
    const ScrollCase& c = GetParam();
    show(report, [&](TfVeskoPreview& p) {
        p.qp->setZoom(300);
        QScrollBar* bar = c.vertical ? p.qp->verticalScrollBar() : p.qp->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 100);
        bar->setValue(c.from);
        QTest::keyClick(&p, c.key);
        EXPECT_EQ(bar->value(), c.expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, Scrolling,
                         ::testing::Values(ScrollCase{"up", Qt::Key_Up, true, 50, 30},
                                           ScrollCase{"up near the top", Qt::Key_Up, true, 15, 0},
                                           ScrollCase{"up at the top", Qt::Key_Up, true, 0, 0},
                                           ScrollCase{"down", Qt::Key_Down, true, 15, 35},
                                           ScrollCase{"left near the edge", Qt::Key_Left, false, 20, 0},
                                           ScrollCase{"left", Qt::Key_Left, false, 21, 1},
                                           ScrollCase{"right", Qt::Key_Right, false, 0, 20}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(PreviewWindowTest, EmptyReportClosesByItselfAfterLoggingItsName)
{
    server->db.exec("delete from salarii0001.log");
    auto empty = server->query("select n from generate_series(1, 0) n");
    NumbersReport report(empty.get());
    // Nobody touches the window: it has to close by itself.
    show(report, {}, false);
    EXPECT_FALSE(preview->isVisible());

    NumbersReport full(numbers.get());
    show(full);
    EXPECT_EQ(logRows(), (std::vector<std::pair<std::string, std::string>>{{"qrNumere", "ShowRaport"},
                                                                           {"qrNumere", "ShowRaport"}}));
}

TEST_F(PreviewWindowTest, ReportWithoutDatasetIsShown)
{
    Report report("qrFaraDate");
    report.detail(10).label("text", {0, 0, 50, 10}, "Pagina fara date");
    int pages = -1;
    show(report, [&](TfVeskoPreview& p) { pages = p.qp->pageCount(); });
    EXPECT_EQ(pages, 1);
}

struct CloseCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const CloseCase& c) { return o << c.name; }
    std::function<void(TfVeskoPreview&)> close;
};

class Closing : public PreviewWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EveryWayOutRunsTheCloseAction)
{
    NumbersReport report(numbers.get());
    numbers->setSortFields("n desc");
    dm->comutatorLimba = true;
    bool closedByScript = false;
    show(report, [&](TfVeskoPreview& p) {
        EXPECT_TRUE(p.rg1->isVisible()) << "the caller asked for the language switch";
        GetParam().close(p);
        closedByScript = !p.isVisible();
    });
    EXPECT_TRUE(closedByScript);
    EXPECT_FALSE(dm->comutatorLimba) << "the next report starts without the switch";
    EXPECT_EQ(numbers->sortFields(), "") << "the caller finds its dataset in its own order";
    EXPECT_EQ(preview->raport, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Closing,
    ::testing::Values(CloseCase{"escape", [](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
                      CloseCase{"alt f4", [](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_F4, Qt::AltModifier); }},
                      CloseCase{"button", [](TfVeskoPreview& p) { p.iesi->click(); }},
                      CloseCase{"window system", [](TfVeskoPreview& p) { p.close(); }}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(PreviewWindowTest, LanguageSwitchIsOfferedOnlyWhenAskedAndClosingGoesBackToRomanian)
{
    NumbersReport report(numbers.get());
    std::vector<QString> translations;
    preview->translateLabels = [&](TfVeskoPreview&, const QString& language) {
        translations.push_back(language);
        dm->limbaEngleza = language == "EN";
    };

    show(report, [&](TfVeskoPreview& p) { EXPECT_FALSE(p.rg1->isVisible()); });
    EXPECT_TRUE(translations.empty());

    dm->comutatorLimba = true;
    show(report, [&](TfVeskoPreview& p) {
        ASSERT_TRUE(p.rg1->isVisible());
        EXPECT_TRUE(p.rg1->isEnabled());
        p.rg1EN->click();
        EXPECT_TRUE(dm->limbaEngleza);
    });
    EXPECT_EQ(translations, (std::vector<QString>{"EN", "RO"})) << "one translation back, none from the switch itself";
    EXPECT_FALSE(dm->limbaEngleza);
    EXPECT_TRUE(preview->rg1RO->isChecked());
    EXPECT_FALSE(preview->rg1->isEnabled()) << "until the next show";
    EXPECT_FALSE(dm->comutatorLimba);
}

struct PrintCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const PrintCase& c) { return o << c.name; }
    std::function<void(TfVeskoPreview&)> print;
    int from, to, copies;
    bool collate;
    std::vector<int> pages;   // the report's pages, in the order they come out
};

class Printing : public PreviewWindowTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(Printing, PrintsThePageRangeAndCopiesOfThePrintSettings)
{
    const PrintCase& c = GetParam();
    const fs::path file = folder / (caseName(c.name) + ".pdf");
    fs::remove(file);
    NumbersReport report(numbers.get());
    report.printSettings().outputFile = file.string();
    report.printSettings().fromPage = c.from;
    report.printSettings().toPage = c.to;
    report.printSettings().copies = c.copies;
    report.printSettings().collate = c.collate;
    show(report, [&](TfVeskoPreview& p) { c.print(p); });

    const QString text = rr::test::pdfText(QString::fromStdString(file.string()));
    const QStringList sheets = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), int(c.pages.size())) << text.toStdString();
    for (size_t i = 0; i < c.pages.size(); ++i)
        EXPECT_TRUE(sheets[int(i)].contains(QStringLiteral("pagina %1 din 4").arg(c.pages[i]))) << "sheet " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Printing,
    ::testing::Values(
        PrintCase{"key L", [](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_L); }, 2, 3, 2, true, {2, 3, 2, 3}},
        PrintCase{"key P", [](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_P); }, 2, 3, 2, false, {2, 2, 3, 3}},
        PrintCase{"key T", [](TfVeskoPreview& p) { QTest::keyClick(&p, Qt::Key_T); }, 0, 0, 1, true, {1, 2, 3, 4}},
        PrintCase{"button", [](TfVeskoPreview& p) { p.Tipareste->click(); }, 4, 9, 1, true, {4}}),
    [](const auto& info) { return caseName(info.param.name); });

class PrintDialogKeys : public PreviewWindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(PrintDialogKeys, ControlKeyOpensThePrintDialogAndCancellingKeepsTheSettings)
{
    NumbersReport report(numbers.get());
    report.printSettings().fromPage = 2;
    report.printSettings().toPage = 3;
    report.printSettings().copies = 3;
    bool dialogSeen = false;
    show(report, [&](TfVeskoPreview& p) {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                d->reject();
            }
        });
        QTest::keyClick(&p, GetParam(), Qt::ControlModifier);
    });
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(report.printSettings().fromPage, 2);
    EXPECT_EQ(report.printSettings().toPage, 3);
    EXPECT_EQ(report.printSettings().copies, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogKeys, ::testing::Values(Qt::Key_L, Qt::Key_P, Qt::Key_T));

// The sheets of a PDF file as pdfinfo gives them: width and height in points.
QSizeF pdfPageSize(const fs::path& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << file;
        return {};
    }
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// What the window system does when a dialog closes: the preview is the active window again.
void backToThePreview(TfVeskoPreview& p)
{
    p.activateWindow();
    QApplication::setActiveWindow(&p);
    QCoreApplication::processEvents();
}

TEST_F(PreviewWindowTest, PaperAndOrientationOfThePrintDialogServeTheNextPrint)
{
    const fs::path file = folder / "a5-landscape.pdf";
    fs::remove(file);
    NumbersReport report(numbers.get());   // A4, portrait
    report.printSettings().outputFile = file.string();
    QPageLayout startedWith;
    show(report, [&](TfVeskoPreview& p) {
        // The print dialog, then its properties: A5, landscape; both accepted.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTimer::singleShot(0, [dialog] {
                QWidget* properties = QApplication::activeModalWidget();
                ASSERT_NE(properties, dialog);
                properties->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
                auto* paper = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                paper->setCurrentIndex(paper->findText(QStringLiteral("A5"), Qt::MatchStartsWith));
                qobject_cast<QDialog*>(properties)->accept();
                QTimer::singleShot(0, dialog, &QDialog::accept);
            });
            dialog->findChild<QPushButton*>(QStringLiteral("properties"))->click();
        });
        QTest::keyClick(&p, Qt::Key_L, Qt::ControlModifier);

        // The dialog opened again starts from the choice.
        backToThePreview(p);
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                startedWith = dialog->printer()->pageLayout();
                dialog->reject();
            }
        });
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
        backToThePreview(p);
        QTest::keyClick(&p, Qt::Key_L);
    });
    const PrintSettings& s = report.printSettings();
    ASSERT_TRUE(s.orientation.has_value());
    EXPECT_EQ(*s.orientation, Orientation::Landscape);
    EXPECT_NEAR(s.paperWidth, 148, 0.5);
    EXPECT_NEAR(s.paperHeight, 210, 0.5);
    EXPECT_EQ(s.outputFile, file.string()) << "the other choices stay";
    EXPECT_EQ(startedWith.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(startedWith.pageSize().id(), QPageSize::A5);

    // The print: A5 landscape sheets, each with its whole page drawn smaller to fit.
    const QSizeF sheet = pdfPageSize(file);
    EXPECT_NEAR(sheet.width(), 595.3, 1);
    EXPECT_NEAR(sheet.height(), 419.5, 1);
    const QStringList sheets = rr::test::pdfText(QString::fromStdString(file.string())).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_EQ(rr::test::missingInOrder(sheets[0], {"1", "26", "pagina 1 din 4"}), "");
    EXPECT_EQ(rr::test::missingInOrder(sheets[3], {"79", "100", "pagina 4 din 4"}), "");
}

// The calculator: a desktop entry of the Calculator category, or the program a user setting
// names; a script stands in for it and writes down the arguments it was given.
struct CalculatorCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const CalculatorCase& c) { return o << c.name; }
    // Desktop entries: "home/x.desktop" or "system/x.desktop" and their text ("@" the script).
    std::vector<std::pair<std::string, std::string>> entries;
    const char* setting;                 // the user setting "Calculator" ("" none, "@" the script)
    std::vector<std::string> arguments;  // what the calculator was started with
    const char* message;                 // nullptr: none
};

class Calculator : public PreviewWindowTest, public ::testing::WithParamInterface<CalculatorCase> {
protected:
    void SetUp() override
    {
        PreviewWindowTest::SetUp();
        root = folder / ("calculator-" + caseName(GetParam().name));
        fs::remove_all(root);
        fs::create_directories(root / "home" / "applications");
        fs::create_directories(root / "system" / "applications");
        fs::create_directories(root / "settings");
        script = root / "calculator.sh";
        marker = root / "started";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << (root / "partial").string() << "\nmv "
                              << (root / "partial").string() << ' ' << marker.string() << "\n";
        fs::permissions(script, fs::perms::owner_all);
        for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"}) saved.emplace_back(v, qgetenv(v));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "home").string()));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((root / "system").string()));
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root / "settings").string()));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) value.isNull() ? qunsetenv(name) : qputenv(name, value);
        PreviewWindowTest::TearDown();
    }
    std::string withScript(std::string text) const
    {
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, script.string());
        return text;
    }

    fs::path root, script, marker;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_P(Calculator, TheButtonStartsTheDesktopsCalculator)
{
    const CalculatorCase& c = GetParam();
    for (const auto& [where, text] : c.entries) {
        const fs::path path = root / fs::path(where).parent_path() / "applications" / fs::path(where).filename();
        std::ofstream(path) << withScript(text);
    }
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnelt"));
        if (*c.setting) settings.setValue(QStringLiteral("Calculator"), QString::fromStdString(withScript(c.setting)));
        else settings.remove(QStringLiteral("Calculator"));
    }
    rr::ScriptedDialogs answers;
    rr::DialogServiceGuard guard(&answers);
    NumbersReport report(numbers.get());
    show(report, [&](TfVeskoPreview& p) { p.calculator->click(); });

    EXPECT_EQ(answers.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    if (c.arguments.empty()) {
        EXPECT_FALSE(fs::exists(marker)) << "nothing was started";
        return;
    }
    // Not a time limit of the test: only a way out should the program never start.
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(marker) && clock.elapsed() < 20000) QTest::qWait(20);
    ASSERT_TRUE(fs::exists(marker)) << "the calculator was started";
    std::ifstream in(marker);
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    EXPECT_EQ(arguments, c.arguments);
}

const char* const kGnomeCalculator = "[Desktop Entry]\nName=Calculator\nType=Application\n"
                                     "Categories=GNOME;GTK;Utility;Calculator;\nExec=\"@\" --mode=basic %U\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Calculator,
    ::testing::Values(
        CalculatorCase{"desktop entry",
                       {{"system/a-editor.desktop", "[Desktop Entry]\nType=Application\nCategories=Utility;TextEditor;\nExec=@ editor\n"},
                        {"system/org.gnome.Calculator.desktop", kGnomeCalculator}},
                       "",
                       {"--mode=basic"},
                       nullptr},
        CalculatorCase{"entries that do not apply",
                       {{"home/calc.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n"},
                        {"system/calc.desktop", kGnomeCalculator},
                        {"system/kcalc.desktop",
                         "[Desktop Entry]\nType=Application\nCategories=Qt;KDE;Utility;Calculator;\nOnlyShowIn=KDE;\nExec=@ kde\n"},
                        {"system/missing.desktop",
                         "[Desktop Entry]\nType=Application\nCategories=Calculator;\nTryExec=/nonexistent/calc\nExec=@ missing\n"},
                        {"system/zed.desktop",
                         "# a comment\n[Desktop Entry]\nName=Zed Calc\nName[ro]=Calculator Zed\nType=Application\n"
                         "Categories=Utility;Calculator;\nExec=@ \"two words\" x\\sy %c %%5 %F\n[Desktop Action New]\nExec=@ other\n"}},
                       "",
                       {"two words", "x", "y", "Zed Calc", "%5"},   // \\s is a space, so it parts words
                       nullptr},
        CalculatorCase{"the setting first", {{"system/org.gnome.Calculator.desktop", kGnomeCalculator}}, "@ --from-setting", {"--from-setting"}, nullptr},
        CalculatorCase{"no calculator",
                       {{"system/a-editor.desktop", "[Desktop Entry]\nType=Application\nCategories=Utility;TextEditor;\nExec=@ editor\n"}},
                       "",
                       {},
                       "Nu a fost gasit niciun program Calculator instalat."},
        CalculatorCase{"a setting that names no program", {{"system/org.gnome.Calculator.desktop", kGnomeCalculator}}, "/nonexistent/calc", {},
                       "Programul Calculator nu a putut fi pornit: /nonexistent/calc"}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(PreviewWindowTest, EmployeeListCommandPreviewsTheOpenCompanysEmployeesAndClosesItsQuery)
{
    server->db.exec("create table salarii0001.sectii (id serial primary key, tip integer, denumire text);"
                    "create table salarii0001.personal (id serial primary key, marca text, nume text, prenume text,"
                    " cnp text, functia text, idsectie integer);"
                    "insert into salarii0001.sectii (tip, denumire) values (1, 'Productie');"
                    "insert into salarii0001.personal (marca, nume, prenume, idsectie) values ('1', 'Pop', 'Ion', 1),"
                    " ('2', 'Dinu', 'Ana', 1);"
                    "delete from salarii0001.log;");
    dm->setCompanySchema("salarii0001");
    dm->setWorkingMonth(3, 2024);
    std::vector<QString> shown;
    // The wait window lets events run before the preview is up: look until the preview is there.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* p = qobject_cast<TfVeskoPreview*>(QApplication::activeModalWidget());
        if (!p || !p->raport || !p->raport->prepared()) return;
        look.stop();
        shown = p->raport->prepared()->pageTexts(0);
        p->GataExecute();
    });
    look.start(5);
    PrintEmployeeList(*dm);
    EXPECT_FALSE(look.isActive());
    EXPECT_EQ(rr::test::missingInOrder(QStringList(shown.begin(), shown.end()).join('|'),
                                       {"Lista salariatilor", QString::fromStdString(dm->numeLuni[3]) + " - 2024",
                                        "Sectia: Productie", "Dinu", "Pop", "Total salariati:", "2"}),
              "");
    EXPECT_FALSE(dm->qManevra.active()) << "the command closes its query";
    EXPECT_EQ(logRows(), (std::vector<std::pair<std::string, std::string>>{{"qrListaSalariati", "ShowRaport"}}));
}

} // namespace
