// The main window's parts: the menu button and its hot keys, the rights of the menu buttons,
// the registry of long-lived objects with the splash, and the shaped hint window; the window
// itself: its anchored board, the scrolling text and its settings, the maker's pages opened
// through the desktop, its actions and the hint time-out; the date separator of the locale and
// the theme picture of the start-up.

#include "controls/TKelmarHint.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "shell/Startup.h"
#include "ground/ui/BaseDialog.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/MonthPickerForms.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "shell/ui/TfSplash.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Takes the addresses the desktop is asked to open, in place of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

namespace {

struct TempFolder {
    explicit TempFolder(const std::string& stem)
        : path(fs::temp_directory_path() / ("rr-" + stem + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const
    {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
    fs::path path;
};

} // namespace

TEST(TVeskoButton, HotKeysClickOnceOnTheMainRowAndTheKeypad)
{
    QWidget form;
    auto* b3 = new rr::TVeskoButton(&form);
    auto* bA = new rr::TVeskoButton(&form);
    b3->setFirstCaption("3");
    bA->setFirstCaption("A");
    int clicks3 = 0, clicksA = 0;
    bool pressedDuringClick = false;
    QObject::connect(b3, &rr::TVeskoButton::clicked, [&] {
        ++clicks3;
        pressedDuringClick = b3->isPressed();
    });
    QObject::connect(bA, &rr::TVeskoButton::clicked, [&] { ++clicksA; });
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int threes, as;
    } cases[] = {
        {Qt::Key_3, Qt::NoModifier, 1, 0},
        {Qt::Key_3, Qt::KeypadModifier, 1, 0},
        {Qt::Key_A, Qt::NoModifier, 0, 1},
        {Qt::Key_4, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        clicks3 = clicksA = 0;
        QTest::keyClick(&form, c.key, c.modifiers);
        EXPECT_EQ(clicks3, c.threes) << int(c.key);
        EXPECT_EQ(clicksA, c.as) << int(c.key);
    }
    EXPECT_TRUE(pressedDuringClick) << "the face stays pressed while the click runs";
    EXPECT_FALSE(b3->isPressed());

    // A later first caption replaces the key; a disabled button does not answer.
    clicks3 = 0;
    b3->setFirstCaption("5");
    QTest::keyClick(&form, Qt::Key_3);
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(clicks3, 1);
    b3->setEnabled(false);
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(clicks3, 1);

    // The mouse: press shows it pressed, release inside clicks.
    clicks3 = 0;
    b3->setEnabled(true);
    b3->resize(120, 40);
    QTest::mousePress(b3, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b3->isPressed());
    QTest::mouseRelease(b3, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(b3->isPressed());
    EXPECT_EQ(clicks3, 1);
}

TEST(MainWindow, MenuButtonsFollowTheRights)
{
    const auto folder = std::filesystem::temp_directory_path() / ("rr-rights-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    rr::data::Tdm dm(folder.string());
    const std::string no = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
    struct Case {
        const char* who;
        bool administrare, salarizare, personal, guest;
        std::vector<int> refused;
    } cases[] = {
        {"no row in utilizatori", true, false, false, false, {}},
        {"personnel only", false, false, true, false, {1, 2, 4}},
        {"payroll only", false, true, false, false, {3, 8}},
        {"visitor", false, false, false, true, {8}},
    };
    for (const auto& c : cases) {
        dm.administrare = c.administrare;
        dm.salarizare = c.salarizare;
        dm.personal = c.personal;
        dm.guest = c.guest;
        std::vector<int> refused;
        for (int b = 1; b <= 9; ++b)
            if (rr::shell::MenuRefusal(b, dm) == no) refused.push_back(b);
        EXPECT_EQ(refused, c.refused) << c.who;
    }
    // "Lichidare" of a month without its parameters row (the table is not open here).
    dm.administrare = true;
    dm.personal = dm.salarizare = dm.guest = false;
    EXPECT_EQ(rr::shell::MenuRefusal(2, dm),
              "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
              "<<PARAMETRII APLICATIE>> (7-2)!");
    dm.xmlSalarii.discardChanges();
    std::filesystem::remove_all(folder);
}

// Delete in the list of working months: the visitor is refused before any question.
TEST(MonthPicker, TheVisitorIsRefusedTheDeleteOfAMonth)
{
    const auto folder = std::filesystem::temp_directory_path() / ("rr-month-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    rr::data::Tdm dm(folder.string());
    dm.guest = true;
    dm.administrare = false;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    {
        rr::Tfselluna picker(dm);
        QTest::keyClick(picker.DBGrid1(), Qt::Key_Delete);
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Warning);
    EXPECT_EQ(dialogs.shown()[0].text, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(dialogs.unanswered(), 0) << "no question was asked";
    dm.xmlSalarii.discardChanges();
    std::filesystem::remove_all(folder);
}

TEST(MainWindow, EveryRegisteredObjectIsCreatedOnceBehindTheSplash)
{
    int created = 0;
    for (int i = 0; i < 313; ++i)
        rr::RegisterForm(100000 + i, "TfTest" + std::to_string(i), [&](QWidget*) { ++created; });
    EXPECT_THROW(rr::RegisterForm(1, "TfTest7", [](QWidget*) {}), std::logic_error);
    rr::TfSplash splash;
    splash.setSteps(313);
    std::vector<std::string> labels;
    rr::CreateAllForms(nullptr, [&](int done, int) {
        splash.step(done);
        labels.push_back(splash.label()->text().toStdString());
    });
    EXPECT_EQ(created, 313);
    ASSERT_EQ(labels.size(), 313u);
    EXPECT_EQ(labels.front(), "0%");
    EXPECT_EQ(labels[311], "99%");
    EXPECT_EQ(labels.back(), "100%");
    EXPECT_EQ(splash.bara()->value(), splash.bara()->maximum());
}

TEST(TKelmarHint, ShapedHintOnlyWhenEnabled)
{
    QWidget w;
    w.setToolTip("Operatii banca date");
    w.show();
    rr::TKelmarHint hint;
    hint.Shape = rr::TKelmarHint::ShapeKind::skRoundRectangle;
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(hint.window(), nullptr) << "disabled: the standard hint is used";
    hint.setEnabled(true);
    QApplication::sendEvent(&w, &tip);
    ASSERT_NE(hint.window(), nullptr);
    EXPECT_TRUE(hint.window()->isVisible());
    EXPECT_FALSE(hint.window()->mask().isEmpty()) << "the window is cut to its shape";
    hint.setEnabled(false);
    EXPECT_FALSE(hint.window()->isVisible());
}

TEST(Startup, TheDateSeparatorIsTheOneOfTheLocalesShortFormat)
{
    struct Case {
        const char* format;
        const char* separator;
    } cases[] = {
        {"dd.MM.yyyy", "."}, {"M/d/yy", "/"}, {"yyyy-MM-dd", "-"}, {"d. M. yyyy", "."},
        {"yyyy'年'M'月'd'日'", "/"},   // no separator outside the quoted words: the program's own
        {"ddMMyyyy", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(rr::shell::DateSeparatorOf(c.format), c.separator) << c.format;
    // The formats the platform's locales give.
    struct Locale {
        const char* name;
        const char* separator;
    } locales[] = {{"ro_RO", "."}, {"en_US", "/"}, {"sv_SE", "-"}, {"de_DE", "."}};
    for (const auto& l : locales)
        EXPECT_EQ(rr::shell::DateSeparatorOf(QLocale(l.name).dateFormat(QLocale::ShortFormat).toStdString()), l.separator)
            << l.name << ": " << QLocale(l.name).dateFormat(QLocale::ShortFormat).toStdString();
}

TEST(Startup, TheThemePictureOfTheWorkingMonth)
{
    TempFolder home("theme");
    rr::data::Tdm dm(home.path.string());
    dm.xmlSalarii.discardChanges();
    home.write("Teme/Martie.bmp", "bmp");
    home.write("Teme/Aprilie.bmp", "bmp");
    home.write("Teme/Aprilie.jpg", "jpg");
    struct Case {
        const char* teme;
        int luna;
        std::string picture;
    } cases[] = {
        {"1", 3, (home.path / "Teme" / "Martie.bmp").string()},    // only the .bmp
        {"1", 4, (home.path / "Teme" / "Aprilie.jpg").string()},   // the .jpg first
        {"1", 5, ""},                                              // none for May
        {"0", 4, ""},                                              // themes off
        {"", 4, ""},                                               // off by default
    };
    for (const auto& c : cases) {
        home.write("app.ini", std::string("[Configurari]\n") + (*c.teme ? std::string("teme=") + c.teme + "\n" : ""));
        dm.setWorkingMonth(c.luna, 2024);
        EXPECT_EQ(rr::shell::ThemePicture(dm, rr::data::IniFile((home.path / "app.ini").string())), c.picture)
            << "teme '" << c.teme << "', month " << c.luna;
    }
}

TEST(MainWindow, TheBoardKeepsItsAnchorsOnEverySize)
{
    rr::TfMain w;
    struct Case {
        QSize size;
        const char* control;
        QRect place;
    } cases[] = {
        // As designed.
        {{1008, 729}, "VeskoButton1", {61, 91, 210, 50}},
        {{1008, 729}, "VeskoButton5", {410, 345, 210, 50}},
        {{1008, 729}, "VeskoButton9", {760, 599, 210, 50}},
        {{1008, 729}, "matrix", {170, 706, 668, 23}},
        // Larger: corners keep their corners, the middle ones their centre in proportion.
        {{1280, 1024}, "VeskoButton1", {61, 91, 210, 50}},
        {{1280, 1024}, "VeskoButton2", {548, 91, 210, 50}},
        {{1280, 1024}, "VeskoButton3", {1032, 91, 210, 50}},
        {{1280, 1024}, "VeskoButton4", {61, 494, 210, 50}},
        {{1280, 1024}, "VeskoButton5", {548, 494, 210, 50}},
        {{1280, 1024}, "VeskoButton6", {1032, 494, 210, 50}},
        {{1280, 1024}, "VeskoButton7", {61, 894, 210, 50}},
        {{1280, 1024}, "VeskoButton8", {548, 894, 210, 50}},
        {{1280, 1024}, "VeskoButton9", {1032, 894, 210, 50}},
        {{1280, 1024}, "getVersiuni", {0, 998, 26, 26}},
        {{1280, 1024}, "Panel1", {0, 0, 1280, 23}},
        {{1280, 1024}, "Panel2", {1147, 0, 133, 23}},
        {{1280, 1024}, "img", {0, 23, 1280, 1001}},
        {{1280, 1024}, "matrix", {306, 1001, 668, 23}},
        // An odd width: the scrolling text's left edge drops the half.
        {{1001, 600}, "matrix", {166, 577, 668, 23}},
        {{1001, 600}, "VeskoButton9", {753, 470, 210, 50}},
    };
    for (const auto& c : cases) {
        w.resize(c.size);
        w.ArrangeControls();
        auto* control = w.findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(control->geometry(), c.place) << c.control << " at " << c.size.width() << "x" << c.size.height();
    }
    // What the window shows of itself before a company is open.
    EXPECT_EQ(w.objectName(), "fMain");
    for (auto* b : w.buttons) {
        EXPECT_FALSE(b->isEnabled()) << b->caption().toStdString();
        EXPECT_EQ(b->toolTip(), "Functia nu este disponibila in aceasta versiune");
    }
    EXPECT_FALSE(w.getVersiuni->isEnabled());
    EXPECT_EQ(w.buttons[4]->caption(), "Operatii banca date");

    // The board as it is painted.
    w.resize(1280, 800);
    w.ArrangeControls();
    w.Panel1->setText("SC Exemplu SRL");
    w.Panel2->setText("Martie 2024");
    w.Label1->setText("Riradur v:1.1 utilizator: postgres");
    w.Label1->resize(w.Label1->sizeHint().width(), w.Label1->height());
    w.matrix->setText("   Riradur v1.1 - Varnelt: noutatile programului pe pagina Varnelt");
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(640, 790), QColor(Qt::black)) << "the scrolling text's background";
    EXPECT_EQ(shot.pixelColor(5, 400), QColor(255, 251, 240)) << "the cream board";
}

TEST(MainWindow, TheScrollingTextFollowsTheSettingsAndTheDialogs)
{
    TempFolder home("appearance");
    home.write("salarii.xml", "<?xml version=\"1.0\"?><salarii><aplicatie><baner_jos viteza=\"40\"/></aplicatie>"
                              "<aspect><culori><fundal valoare=\"16711680\"/><alpha valoare=\"200\"/></culori></aspect>"
                              "</salarii>");
    home.write("gol.xml", "<?xml version=\"1.0\"?><salarii/>");
    rr::DialogAppearance saved = rr::dialogAppearance();
    {
        rr::TfMain w;
        EXPECT_EQ(w.matrix->interval(), 200) << "as designed, before the settings";
        rr::data::SalariiDocument doc((home.path / "salarii.xml").string());
        doc.discardChanges();
        w.ReadAppearance(doc);
        EXPECT_EQ(w.matrix->interval(), 40);
        EXPECT_EQ(rr::dialogAppearance().colour, QColor(0, 0, 255)) << "the stored colour is 0x00BBGGRR";
        EXPECT_EQ(rr::dialogAppearance().alpha, 200);

        // Each dialog writes its caption into it; the text then moves one character a step.
        ASSERT_TRUE(bool(rr::dialogAppearance().captionSink));
        rr::dialogAppearance().captionSink("Liste");
        EXPECT_EQ(w.matrix->text(), "Liste");
        EXPECT_EQ(w.matrix->offset(), 0);
        EXPECT_EQ(w.matrix->visibleText(), QString("Liste").leftJustified(rr::TVrMatrix::kCharacters));
        QTest::qWait(400);
        const int steps = w.matrix->offset();
        EXPECT_GE(steps, 4) << "40 ms a step";
        const QString ring = QString("Liste") + QString(rr::TVrMatrix::kCharacters, ' ');
        QString expected;
        for (int i = 0; i < rr::TVrMatrix::kCharacters; ++i) expected += ring[(steps + i) % ring.size()];
        EXPECT_EQ(w.matrix->visibleText(), expected);
        const QImage painted = w.matrix->grab().toImage();
        int lit = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) lit += painted.pixelColor(x, y) == QColor(0, 255, 255);
        EXPECT_GT(lit, 20) << "aqua letters on black";

        rr::data::SalariiDocument none((home.path / "gol.xml").string());
        none.discardChanges();
        w.ReadAppearance(none);
        EXPECT_EQ(w.matrix->interval(), 200) << "the designed interval when the setting is missing";
        EXPECT_FALSE(rr::dialogAppearance().colour.isValid());
    }
    rr::dialogAppearance() = saved;
}

TEST(MainWindow, TheMakersPagesOpenThroughTheDesktopAndTheActionsStayAsDesigned)
{
    TempFolder home("pages");
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("https", &opened, "open");
    const std::string savedHome = rr::program().installationFolder;
    rr::program().installationFolder = home.path.string();
    {
        rr::TfMain w;
        w.resize(1008, 729);
        w.ArrangeControls();
        // A click on the scrolling text, and the problem report (disabled as designed).
        QTest::mouseClick(w.matrix, Qt::LeftButton, {}, QPoint(300, 10));
        w.Bugs->trigger();
        w.BugsExecute();
        EXPECT_EQ(opened.urls, (std::vector<std::string>{rr::TfMain::kProgramPage, rr::TfMain::kProblemPage}));

        // The addresses are settings.
        opened.urls.clear();
        home.write("app.ini", "[Configurari]\npaginaProgram=https://exemplu.ro/riradur\n"
                              "paginaProbleme=https://exemplu.ro/tichet\n");
        w.matrixClick();
        w.BugsExecute();
        EXPECT_EQ(opened.urls, (std::vector<std::string>{"https://exemplu.ro/riradur", "https://exemplu.ro/tichet"}));

        // F10 and F12: disabled, F10 unseen; resuming the action list after the start-up
        // leaves them so.
        EXPECT_EQ(w.Action1->shortcut(), QKeySequence(Qt::Key_F10));
        EXPECT_EQ(w.Bugs->shortcut(), QKeySequence(Qt::Key_F12));
        EXPECT_TRUE(w.actions().contains(w.Action1));
        EXPECT_TRUE(w.actions().contains(w.Bugs));
        w.ActionList1->setEnabled(false);
        w.ActionList1->setEnabled(true);
        EXPECT_FALSE(w.Action1->isEnabled());
        EXPECT_FALSE(w.Action1->isVisible());
        EXPECT_FALSE(w.Bugs->isEnabled());
        EXPECT_TRUE(w.Bugs->isVisible());
    }
    rr::program().installationFolder = savedHome;
    QDesktopServices::unsetUrlHandler("https");
}

TEST(MainWindow, AHintStaysUpWhileThePointerRests)
{
    rr::TfMain main;
    QWidget w;
    w.setToolTip("A");
    w.resize(100, 40);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &tip);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "A");
    // The standard hint of a short text goes after about ten seconds; this one stays.
    QTest::qWait(10600);
    EXPECT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
}

#include "test_main_window.moc"
