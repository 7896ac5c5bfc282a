// The program's look: the background picture of the main window and the menu forms with its
// fallback and the plain colour, stretched or at its own size; the common shape of the menu
// buttons; the main window with the picture of the month's theme.

#include "controls/TVeskoButton.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "shell/Startup.h"
#include "shell/ui/Appearance.h"
#include "shell/ui/MenuForm.h"
#include "shell/ui/TfMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A folder of its own, made the working folder while the test runs (the fallback picture is
// looked for there).
struct WorkingFolder {
    explicit WorkingFolder(const std::string& stem)
        : path(fs::temp_directory_path() / ("rr-" + stem + "-" + std::to_string(::getpid()))), previous(QDir::currentPath())
    {
        fs::remove_all(path);
        fs::create_directories(path);
        QDir::setCurrent(QString::fromStdString(path.string()));
    }
    ~WorkingFolder()
    {
        QDir::setCurrent(previous);
        fs::remove_all(path);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    // A picture of one colour (a red square in its top-left quarter when marked).
    void picture(const std::string& name, QSize size, QColor colour, const char* format = "JPG") const
    {
        fs::create_directories(fs::path(file(name)).parent_path());
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(QString::fromStdString(file(name)), format));
    }
    void text(const std::string& name, const std::string& content) const
    {
        fs::create_directories(fs::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << content;
    }
    fs::path path;
    QString previous;
};

// Colours compared loosely (JPEG shifts them a little).
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

const QColor kPlain(200, 220, 240), kChosen(20, 160, 40), kFallback(30, 40, 200);

void keepScreenshot(QWidget& w, const std::string& name)
{
    const QByteArray folder = qgetenv("RIRADUR_SCREENSHOTS");
    if (!folder.isEmpty()) w.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

} // namespace

TEST(Appearance, TheChosenPictureElseTheFallbackElseThePlainColour)
{
    WorkingFolder home("background");
    home.picture("ales.jpg", {40, 30}, kChosen);
    home.text("stricat.jpg", "not a picture at all");
    struct Case {
        const char* name;
        std::string file;
        bool fallbackThere;
        QColor shown;   // invalid: no picture
    } cases[] = {
        {"the chosen picture", home.file("ales.jpg"), true, kChosen},
        {"a missing picture", home.file("lipsa.jpg"), true, kFallback},
        {"a broken picture", home.file("stricat.jpg"), true, kFallback},
        {"no picture named", "", true, kFallback},
        {"missing, no fallback", home.file("lipsa.jpg"), false, QColor()},
        {"broken, no fallback", home.file("stricat.jpg"), false, QColor()},
    };
    for (const Case& c : cases) {
        fs::remove(home.file("fundal.jpg"));
        if (c.fallbackThere) home.picture("fundal.jpg", {20, 20}, kFallback);
        QLabel image;
        image.setPixmap(QPixmap(5, 5));   // whatever it showed before goes
        const bool loaded = rr::LoadBackground(image, QString::fromStdString(c.file), true);
        EXPECT_EQ(loaded, c.shown.isValid()) << c.name;
        if (c.shown.isValid()) {
            ASSERT_FALSE(image.pixmap().isNull()) << c.name;
            EXPECT_TRUE(near(image.pixmap().toImage().pixelColor(2, 2), c.shown)) << c.name;
        } else {
            EXPECT_TRUE(image.pixmap().isNull()) << c.name;
        }
        EXPECT_TRUE(image.autoFillBackground()) << c.name;
    }
}

TEST(Appearance, TheWorkingStatesPictureStretchedOnlyWithTheSwitch)
{
    WorkingFolder home("stretch");
    home.picture("ales.jpg", {40, 30}, kChosen);
    rr::data::Tdm dm(home.path.string());
    dm.xmlSalarii.discardChanges();
    dm.fisierFundal = home.file("ales.jpg");
    for (bool stretch : {true, false}) {
        dm.settings.Strech = stretch;
        QLabel image;
        image.resize(200, 100);
        QPalette p = image.palette();
        p.setColor(QPalette::Window, kPlain);
        image.setPalette(p);
        ASSERT_TRUE(rr::LoadBackground(image, dm));
        EXPECT_EQ(image.hasScaledContents(), stretch);
        const QImage shot = image.grab().toImage();
        // Stretched, the picture covers the whole image; else it stays in the top-left corner.
        EXPECT_TRUE(near(shot.pixelColor(5, 5), kChosen)) << stretch;
        EXPECT_TRUE(near(shot.pixelColor(190, 90), stretch ? kChosen : kPlain)) << stretch;
    }
}

TEST(Appearance, MenuFormsPaintThePictureOrTheirPlainColour)
{
    WorkingFolder home("menu");
    home.picture("ales.jpg", {60, 60}, kChosen);
    struct Case {
        const char* name;
        std::string file;
        bool stretch;
        QColor centre, corner;
    } cases[] = {
        {"stretched", home.file("ales.jpg"), true, kChosen, kChosen},
        {"own size", home.file("ales.jpg"), false, kPlain, kChosen},
        {"missing, no fallback", home.file("lipsa.jpg"), true, kPlain, kPlain},
    };
    for (const Case& c : cases) {
        rr::MenuForm form("Meniu", 3);
        QPalette p = form.palette();
        p.setColor(QPalette::Window, kPlain);
        form.setPalette(p);
        form.resize(400, 300);
        form.setBackground(QString::fromStdString(c.file), c.stretch);
        const QImage shot = form.grab().toImage();
        // The picture area starts below the top strip.
        EXPECT_TRUE(near(shot.pixelColor(10, 34), c.corner)) << c.name;
        EXPECT_TRUE(near(shot.pixelColor(200, 150), c.centre)) << c.name;
    }
}

TEST(Appearance, EveryMenuButtonOfEveryFormTakesTheProgramsShape)
{
    QWidget form;   // a top-level form with a button inside a panel, as designed
    auto* panel = new QWidget(&form);
    auto* nested = new rr::TVeskoButton(panel);
    auto* direct = new rr::TVeskoButton(&form);
    for (rr::TVeskoButton* b : {nested, direct}) {
        b->XShadowDepth = b->YShadowDepth = 9;
        b->TrueShadow = true;
        b->XRound = b->YRound = 12;
        b->BorderSize = 3;
    }
    QWidget empty;   // a form without buttons is passed over
    rr::RestyleButtons(*qApp);
    for (rr::TVeskoButton* b : {nested, direct}) {
        EXPECT_EQ(b->XShadowDepth, 0);
        EXPECT_EQ(b->YShadowDepth, 2);
        EXPECT_FALSE(b->TrueShadow);
        EXPECT_EQ(b->XRound, 5);
        EXPECT_EQ(b->YRound, 5);
        EXPECT_EQ(b->BorderSize, 0);
    }
    // A button made afterwards keeps its own values.
    auto* later = new rr::TVeskoButton(&form);
    EXPECT_EQ(later->XRound, 10);
    EXPECT_EQ(later->BorderSize, 2);
}

TEST(Appearance, TheMainWindowWithTheMonthsTheme)
{
    WorkingFolder home("theme-main");
    // The month's picture: a gradient, so the screenshot shows it stretched.
    {
        fs::create_directories(home.path / "Teme");
        QImage img(320, 240, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 320, 240);
        g.setColorAt(0, QColor(250, 200, 60));
        g.setColorAt(1, QColor(40, 90, 180));
        p.fillRect(img.rect(), g);
        p.end();
        ASSERT_TRUE(img.save(QString::fromStdString(home.file("Teme/Iunie.jpg")), "JPG"));
    }
    home.text("app.ini", "[Configurari]\nteme=1\n");
    rr::data::Tdm dm(home.path.string());
    dm.xmlSalarii.discardChanges();
    dm.setWorkingMonth(6, 2024);
    const std::string theme = rr::shell::ThemePicture(dm, rr::data::IniFile(home.file("app.ini")));
    ASSERT_EQ(theme, home.file("Teme/Iunie.jpg"));
    dm.fisierFundal = theme;
    dm.settings.Strech = true;

    rr::TfMain w;
    w.resize(1008, 729);
    w.ArrangeControls();
    ASSERT_TRUE(rr::LoadBackground(*w.img, dm));
    // Drawn without showing it: a shown main window would run the whole start-up.
    const QImage shot = w.grab().toImage();
    const QRect area = w.img->geometry();
    // The picture fills the board: its first colour near the top-left, its last near the
    // bottom-right.
    EXPECT_TRUE(near(shot.pixelColor(area.left() + 3, area.top() + 3), QColor(250, 200, 60)));
    const QColor far = shot.pixelColor(area.right() - 3, area.bottom() - 40);
    EXPECT_GT(far.blue(), far.red() + 80);
    keepScreenshot(w, "main_window_theme");
}
