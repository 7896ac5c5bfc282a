// The shaped hint window: the shape each kind cuts, the letters-only shapes, the direction of
// the gradients, a picture background without a picture, the window's font and its refusal
// of a font without outlines, and the pause after which a hint hides.

#include "controls/TKelmarHint.h"
#include "WidgetTesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

using rr::TKelmarHint;
using rr::TKelmarHintWindow;
using Shape = TKelmarHint::ShapeKind;

namespace {

// A font of bitmaps only (one glyph), as the old bitmap screen fonts are.
QString bitmapFontFamily()
{
    static const QString family = [] {
        const QByteArray bdf = "STARTFONT 2.1\n"
                               "FONT -misc-rrbitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                               "SIZE 8 75 75\n"
                               "FONTBOUNDINGBOX 8 8 0 -1\n"
                               "STARTPROPERTIES 3\n"
                               "FAMILY_NAME \"RrBitmap\"\n"
                               "FONT_ASCENT 7\n"
                               "FONT_DESCENT 1\n"
                               "ENDPROPERTIES\n"
                               "CHARS 1\n"
                               "STARTCHAR A\n"
                               "ENCODING 65\n"
                               "SWIDTH 1000 0\n"
                               "DWIDTH 8 0\n"
                               "BBX 8 8 0 -1\n"
                               "BITMAP\n18\n24\n42\n7E\n42\n42\n42\n00\n"
                               "ENDCHAR\n"
                               "ENDFONT\n";
        const int id = QFontDatabase::addApplicationFontFromData(bdf);
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

QFont outlineFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

// Stretches of the region along one row of pixels.
int runsAlongRow(const QRegion& r, int y, int width)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < width; ++x) {
        const bool in = r.contains(QPoint(x, y));
        if (in && !inside) ++runs;
        inside = in;
    }
    return runs;
}

int distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// With RIRADUR_TEST_SCREENSHOTS naming a folder, the window as the screen shows it (cut to
// its shape, on white) is kept there.
void keepScreenshot(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("RIRADUR_TEST_SCREENSHOTS");
    if (folder.isEmpty()) return;
    const QImage painted = w.grab().toImage();
    QImage shown(painted.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter p(&shown);
    p.setClipRegion(w.mask());
    p.drawImage(0, 0, painted);
    p.end();
    shown.save(QDir(folder).filePath(name + ".png"));
}

class KelmarHintTest : public ::testing::Test {
protected:
    bool appReady = (rr::test::app(), true);
    TKelmarHint hint;
};

} // namespace

TEST_F(KelmarHintTest, EachShapeCutsTheWindow)
{
    struct Case {
        Shape shape;
        const char* name;
        bool corner, centre, topMiddle, leftMiddle;   // whether these points are in the window
    } cases[] = {
        {Shape::skRectangle, "rectangle", true, true, true, true},
        {Shape::skEllipse, "ellipse", false, true, true, true},
        {Shape::skRoundRectangle, "rounded rectangle", false, true, true, true},
        {Shape::skCircle, "double ellipse", false, true, false, true},   // the notch between the two
    };
    hint.Font = outlineFont(40);
    for (const auto& c : cases) {
        hint.Shape = c.shape;
        hint.showHint(QPoint(100, 100), QStringLiteral("Operatii banca date"));
        TKelmarHintWindow* w = hint.window();
        ASSERT_NE(w, nullptr);
        const QRegion mask = w->mask();
        const int width = w->width(), height = w->height();
        // The text's size and a margin of 18 by 12 pixels around it.
        const QSize text = QFontMetrics(hint.Font).size(0, QStringLiteral("Operatii banca date"));
        EXPECT_EQ(w->size(), text + QSize(18, 12)) << c.name;
        EXPECT_EQ(mask.contains(QPoint(0, 0)), c.corner) << c.name;
        EXPECT_EQ(mask.contains(QPoint(width / 2, height / 2)), c.centre) << c.name;
        EXPECT_EQ(mask.contains(QPoint(width / 2, 1)), c.topMiddle) << c.name;
        EXPECT_EQ(mask.contains(QPoint(2, height / 2)), c.leftMiddle) << c.name;
        EXPECT_EQ(w->text(), "Operatii banca date");
        // The text is written one point smaller than it was measured.
        EXPECT_EQ(w->canvasFont().pixelSize(), 39) << c.name;
    }
}

TEST_F(KelmarHintTest, TextShapesAreTheLettersOfTheHint)
{
    hint.Font = outlineFont(40);
    for (Shape shape : {Shape::skText, Shape::skNotText}) {
        hint.Shape = shape;
        hint.showHint(QPoint(100, 100), QStringLiteral("l l"));
        TKelmarHintWindow* w = hint.window();
        ASSERT_NE(w, nullptr);
        const QRegion mask = w->mask();
        const QFontMetrics fm(w->windowFont());
        const QSize letters = fm.size(0, QStringLiteral("l l")) + QSize(6, 6);
        // Two stems, nothing around them.
        EXPECT_EQ(runsAlongRow(mask, fm.ascent() - fm.xHeight() / 2, w->width()), 2);
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(w->width() - 1, w->height() - 1)));
        EXPECT_TRUE(QRect(QPoint(0, 0), letters).contains(mask.boundingRect()));
        EXPECT_EQ(w->frameRegion(), mask);
        // The shadow of skText lies 2 pixels left and 2 down; skNotText keeps it in place.
        EXPECT_EQ(w->shadowRegion(), shape == Shape::skText ? mask.translated(-2, 2) : mask);
    }
}

TEST_F(KelmarHintTest, EnablingPutsTheShapedWindowInPlaceOfTheStandardOne)
{
    QWidget w;
    w.setToolTip(QStringLiteral("Operatii banca date"));
    rr::test::bringToFront(w);
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(hint.window(), nullptr) << "disabled: the standard hint";
    hint.Font = QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    hint.Shape = Shape::skRoundRectangle;
    hint.setEnabled(true);
    QApplication::sendEvent(&w, &tip);
    ASSERT_NE(hint.window(), nullptr);
    EXPECT_TRUE(hint.window()->isVisible());
    EXPECT_EQ(hint.window()->text(), "Operatii banca date");
    hint.setEnabled(false);
    EXPECT_FALSE(hint.window()->isVisible());
}

TEST_F(KelmarHintTest, GradientsRunInTheirDirection)
{
    using Fill = TKelmarHint::FillType;
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    struct Case {
        Fill mode;
        const char* name;
        QPoint step;            // colours stay the same along this direction
        Corner start, end;      // where the two colours are
    } cases[] = {
        {Fill::GradUpDown, "up-down", {1, 0}, TopLeft, BottomRight},
        {Fill::GradLeftRight, "left-right", {0, 1}, TopLeft, BottomRight},
        {Fill::GradDiagonal1, "diagonal 1", {1, -1}, TopLeft, BottomRight},
        {Fill::GradDiagonal2, "diagonal 2", {1, 1}, BottomLeft, TopRight},
    };
    hint.Font = outlineFont(30);
    hint.Shape = Shape::skRectangle;
    hint.StartColor = QColor(255, 0, 0);
    hint.EndColor = QColor(0, 0, 255);
    hint.FrameColor = QColor(0, 160, 0);
    for (const auto& c : cases) {
        hint.FillMode = c.mode;
        hint.showHint(QPoint(10, 10), QStringLiteral("            "));   // no letters in the way
        TKelmarHintWindow* w = hint.window();
        const QImage shown = w->grab().toImage();
        // Inside the frame.
        auto corner = [&](Corner k) {
            return QPoint(k == TopLeft || k == BottomLeft ? 1 : shown.width() - 2,
                          k == TopLeft || k == TopRight ? 1 : shown.height() - 2);
        };
        const int tolerance = 255 * 3 / std::min(shown.width(), shown.height()) + 2;
        auto at = [&](QPoint p) { return shown.pixelColor(p); };
        EXPECT_EQ(at(QPoint(0, shown.height() / 2)), hint.FrameColor) << c.name << ": the frame";
        EXPECT_LE(distance(at(corner(c.start)), hint.StartColor), tolerance) << c.name;
        EXPECT_LE(distance(at(corner(c.end)), hint.EndColor), tolerance) << c.name;
        // Along the gradient's lines the colour does not change.
        const QPoint from(shown.width() / 3, shown.height() / 2);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(at(from + c.step * k), at(from)) << c.name << " step " << k;
    }
    keepScreenshot(*hint.window(), "kelmar_hint_gradient");
}

TEST_F(KelmarHintTest, APictureBackgroundWithoutAPictureFallsBackToTheFill)
{
    hint.Font = outlineFont(30);
    hint.Shape = Shape::skRectangle;
    hint.HasFrame = false;
    hint.StartColor = hint.EndColor = QColor(0, 200, 0);
    hint.Background = TKelmarHint::BackgroundKind::bkPicture;
    hint.showHint(QPoint(10, 10), QStringLiteral("            "));
    const QPoint probe(3, 3);
    // The paint that finds no picture shows the grey ground and switches to the fill.
    EXPECT_EQ(hint.window()->grab().toImage().pixelColor(probe), QColor(128, 128, 128));
    EXPECT_EQ(hint.Background, TKelmarHint::BackgroundKind::bkFill);
    EXPECT_EQ(hint.window()->grab().toImage().pixelColor(probe), QColor(0, 200, 0));

    // A picture is tiled from the top left corner.
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(0, 0, 230));
    tile.setPixelColor(0, 0, QColor(250, 250, 0));
    hint.Picture = QPixmap::fromImage(tile);
    hint.Background = TKelmarHint::BackgroundKind::bkPicture;
    hint.window()->update();
    const QImage shown = hint.window()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(8, 0), QColor(250, 250, 0));
    EXPECT_EQ(shown.pixelColor(9, 0), QColor(0, 0, 230));
    EXPECT_EQ(hint.Background, TKelmarHint::BackgroundKind::bkPicture);
}

TEST_F(KelmarHintTest, TheWindowsFontNeedsOutlines)
{
    const QString bitmapFamily = bitmapFontFamily();
    ASSERT_FALSE(bitmapFamily.isEmpty());
    QFont bitmap(bitmapFamily);
    bitmap.setPixelSize(8);

    // A window made while the settings name a bitmap font writes in the fallback, bold, 16
    // points: Arial where it resolves to an outline font, DejaVu Sans where it does not (a
    // machine with only the URW Type 1 fonts behind "Arial"); the settings keep their font.
    const QString fallback = TKelmarHintWindow::FallbackFamily();
    const QByteArray fallbackName = fallback.toUtf8();
    EXPECT_TRUE(fallback == "Arial" || fallback == "DejaVu Sans") << fallback.toStdString();
    hint.Font = bitmap;
    hint.showHint(QPoint(10, 10), QStringLiteral("A"));
    TKelmarHintWindow* w = hint.window();
    EXPECT_EQ(w->windowFont().family(), fallback);
    EXPECT_TRUE(w->windowFont().bold());
    EXPECT_EQ(w->windowFont().pointSize(), 16);
    EXPECT_FALSE(w->IsTrueTypeFont(bitmap));
    EXPECT_TRUE(w->IsTrueTypeFont(w->windowFont())) << "the fallback is checked to have outlines";

    struct Case {
        QFont font;
        const char* error;   // nullptr: accepted
        const char* family;  // of the window's font afterwards
    } cases[] = {
        {outlineFont(20), nullptr, "DejaVu Sans"},
        {bitmap, "Please select a TrueType font for Hint", fallbackName.constData()},
    };
    for (const auto& c : cases) {
        std::string error;
        try {
            w->SetFont(c.font);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error ? c.error : "") << c.family;
        EXPECT_EQ(w->windowFont().family(), c.family);
        EXPECT_EQ(w->windowFont().pixelSize(), c.font.pixelSize()) << "the rest of the font is the one given";
    }

    // Where the first choice stands for a font without outlines, the next one is taken.
    const QStringList families = TKelmarHintWindow::FallbackFamilies;
    TKelmarHintWindow::FallbackFamilies = {bitmapFamily, QStringLiteral("DejaVu Sans")};
    EXPECT_EQ(TKelmarHintWindow::FallbackFamily(), "DejaVu Sans");
    std::string error;
    try {
        w->SetFont(bitmap);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "Please select a TrueType font for Hint");
    EXPECT_EQ(w->windowFont().family(), "DejaVu Sans");
    EXPECT_TRUE(w->IsTrueTypeFont(w->windowFont()));
    TKelmarHintWindow::FallbackFamilies = families;

    // Destroying the window leaves the settings' font as it was.
    hint.setEnabled(true);
    EXPECT_EQ(hint.window(), nullptr) << "a new window comes with the next hint";
    EXPECT_EQ(hint.Font.family(), bitmapFamily);
    EXPECT_EQ(hint.Font.pixelSize(), 8);
}

TEST_F(KelmarHintTest, AHintHidesAfterItsPause)
{
    QWidget w;
    w.setToolTip(QStringLiteral("Salarizare"));
    rr::test::bringToFront(w);
    hint.Font = outlineFont(14);
    hint.Shape = Shape::skRoundRectangle;
    hint.setEnabled(true);
    auto hiddenAfter = [&](auto show) {
        QElapsedTimer clock;
        clock.start();
        show();
        EXPECT_TRUE(hint.window() && hint.window()->isVisible());
        // Not a time limit of the test: only a way out should the hint never hide.
        while (hint.window()->isVisible() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return hint.window()->isVisible() ? -1 : clock.elapsed();
    };
    auto toolTip = [&] {
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&w, &tip);
    };

    hint.HideTimeout = 300;
    const qint64 byDefault = hiddenAfter(toolTip);
    EXPECT_GE(byDefault, 300);
    // The widget's own duration comes first.
    w.setToolTipDuration(100);
    const qint64 byWidget = hiddenAfter(toolTip);
    EXPECT_GE(byWidget, 100);
    EXPECT_LT(byWidget, 300 + 1000);
    // A click hides it at once.
    w.setToolTipDuration(-1);
    hint.HideTimeout = 600000;
    toolTip();
    ASSERT_TRUE(hint.window()->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    EXPECT_FALSE(hint.window()->isVisible());
}

TEST_F(KelmarHintTest, TheMainWindowsLook)
{
    // The settings the main window gives its hint.
    hint.Font = QFont(QStringLiteral("Arial"), 10, QFont::Bold);
    hint.TextColor = Qt::black;
    hint.Shape = Shape::skRoundRectangle;
    hint.StartColor = QColor(0, 255, 255);
    hint.EndColor = QColor(166, 255, 255);
    hint.FrameColor = Qt::blue;
    hint.showHint(QPoint(10, 10), QStringLiteral("Functia nu este disponibila in aceasta versiune"));
    const QImage shown = hint.window()->grab().toImage();
    const QRect letters = QRect(8, 5, shown.width() - 8, shown.height() - 5);
    // Black letters on the gradient, inside the frame.
    bool black = false;
    for (int x = letters.left(); x < letters.right() && !black; ++x)
        for (int y = letters.top(); y < letters.bottom() && !black; ++y) black = shown.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_TRUE(black);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 0), QColor(Qt::blue));
    keepScreenshot(*hint.window(), "kelmar_hint_main");
    hint.Shape = Shape::skText;
    hint.Font = QFont(QStringLiteral("Arial"), 22, QFont::Bold);
    hint.setEnabled(true);   // a window with the new font
    hint.showHint(QPoint(10, 10), QStringLiteral("Salarizare"));
    keepScreenshot(*hint.window(), "kelmar_hint_text");
}
