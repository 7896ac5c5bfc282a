// The message display: what it paints (background, coloured text, emoticon cells from the
// picture with its transparent colour gone), how it wraps long lines, Position and Clear, the
// picture file and the attached scroll bar.
//
// The test picture is magenta (its transparent colour) except for one solid square of its own
// colour in the middle of each cell, so a painted cell is recognised by its colour. The font
// is the application's, at a fixed pixel size and without antialiasing, so text pixels have
// exactly the text colour.

#include "controls/TChatEdit.h"
#include "ground/Dialogs.h"
#include "WidgetTesting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using rr::controls::TChatEdit;

namespace {

constexpr QRgb Key = qRgb(255, 0, 255);
constexpr QRgb Background = qRgb(250, 250, 210);
constexpr QRgb Colours[5] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(160, 0, 160), qRgb(0, 160, 160)};
constexpr QRgb PaletteText = qRgb(90, 60, 30);
constexpr int Square = 10;   // side of the solid square in each cell, 5 pixels in from its corner

QRgb cellColour(int code, int variant = 0) { return qRgb(20 + code * 6, 40 + code * 5 + variant * 3, 60 + code * 4); }

QString writeSmilies(const QTemporaryDir& dir, const QString& name, int variant = 0)
{
    QImage picture(5 * 20, 7 * 20, QImage::Format_RGB32);
    picture.fill(Key);
    QPainter p(&picture);
    for (int j = 0; j < TChatEdit::EmoticonCount; ++j)
        p.fillRect((j % 5) * 20 + 5, (j / 5) * 20 + 5, Square, Square, QColor(cellColour(j, variant)));
    p.end();
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
}

QFont testFont(int pixelSize)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QRect boundsOf(const QImage& image, QRgb colour, QRect within = {})
{
    if (within.isNull()) within = image.rect();
    QRect found;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) found |= QRect(x, y, 1, 1);
    return found;
}

int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Pixels of any colour other than the given ones.
int countOthers(const QImage& image, std::initializer_list<QRgb> allowed)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y) & 0xFFFFFF;
            n += std::none_of(allowed.begin(), allowed.end(), [px](QRgb c) { return (c & 0xFFFFFF) == px; });
        }
    return n;
}

class ChatEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        chat.resize(300, 100);
        chat.SetFont(testFont(12));
        chat.SetBkColor(Background);
        chat.SetTextColor1(Colours[0]);
        chat.SetTextColor2(Colours[1]);
        chat.SetTextColor3(Colours[2]);
        chat.SetTextColor4(Colours[3]);
        chat.SetTextColor5(Colours[4]);
        QPalette pal = chat.palette();
        pal.setColor(QPalette::WindowText, PaletteText);
        chat.setPalette(pal);
        chat.SetSmiliesFile(writeSmilies(dir, "smilies.png"));
        chat.LoadSmilies();
    }

    // What the control paints; the picture's transparent colour must never reach the screen.
    QImage painted()
    {
        QImage image;
        chat.paintTo(image);
        EXPECT_EQ(image.size(), chat.size());
        EXPECT_EQ(countOf(image, Key), 0);
        return image;
    }

    int textHeight() const { return QFontMetrics(chat.Font(), &chat).height(); }
    int pitch() const { return std::max(textHeight(), 20); }
    int advance(const QString& s) const { return QFontMetrics(chat.Font(), &chat).horizontalAdvance(s); }
    // The top of the display line k, counted from the newest (bottom) one.
    int lineTop(int k) const { return chat.height() - pitch() - 5 - k * pitch(); }
    QRect band(int k) const { return QRect(0, lineTop(k), chat.width(), pitch()).intersected(chat.rect()); }

    QTemporaryDir dir;
    TChatEdit chat;
};

// ---- painting -----------------------------------------------------------------------------

TEST_F(ChatEdit, WithoutLinesOnlyTheBackgroundIsPainted)
{
    const QImage shown = chat.grab().toImage();
    ASSERT_EQ(shown.size(), chat.size());
    EXPECT_EQ(countOthers(shown, {Background}), 0);
    EXPECT_EQ(countOthers(painted(), {Background}), 0);

    chat.SetBkColor(Qt::cyan);
    EXPECT_EQ(countOthers(painted(), {qRgb(0, 255, 255)}), 0);
}

// «1Hello :)»: the text in TextColor1, then the cell of ":)" (code 32) right after it, centred
// on the text height as the line height asks, with the background around its square.
TEST_F(ChatEdit, TextInTheLineColourThenTheEmoticonCell)
{
    for (int pixelSize : {12, 40}) {
        SCOPED_TRACE(pixelSize);
        chat.Clear();
        chat.SetFont(testFont(pixelSize));
        chat.AddLine("1Hello :)");
        const QImage image = painted();

        const int h = textHeight();
        const int x = 3 + advance("Hello ");
        const int top = lineTop(0) + (h > 20 ? (h - 20) / 2 : (20 - h) / 2);
        EXPECT_EQ(boundsOf(image, cellColour(32)), QRect(x + 5, top + 5, Square, Square));
        EXPECT_EQ(image.pixel(x, top), Background);
        EXPECT_EQ(image.pixel(x + 19, top + 19), Background);

        const QRect text = boundsOf(image, Colours[0]);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text.left(), 3);
        EXPECT_LT(text.right(), x);
        EXPECT_EQ(countOthers(image, {Background, Colours[0], cellColour(32)}), 0);
    }
}

// Lines made of one code only: exactly that code's cell and nothing else, so a longer code is
// never taken as a shorter one plus text, and the earliest code wins over a later one.
TEST_F(ChatEdit, EachCodeDrawsItsOwnCell)
{
    const struct {
        const char* line;
        int code;
    } cases[] = {
        {"2:))", 17}, {"1:\">", 15}, {"18-|", 0}, {"1;)o", 28}, {"1>:)", 3},
        {"10:)", 4},  {"1:o)", 26},  {"1:O", 2},  {"3/:)", 31}, {"4;)", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        chat.Clear();
        chat.AddLine(c.line);
        const QImage image = painted();
        EXPECT_EQ(countOf(image, cellColour(c.code)), Square * Square);
        EXPECT_EQ(countOthers(image, {Background, cellColour(c.code)}), 0);
    }
}

TEST_F(ChatEdit, AtMostOneHundredEmoticonsOfALineAreDrawn)
{
    chat.resize(2300, 100);
    chat.AddLine("1" + QString(":)").repeated(101));
    ASSERT_EQ(chat.displayLines().size(), 1);
    const QImage image = painted();
    EXPECT_EQ(countOf(image, cellColour(32)), 100 * Square * Square);
    EXPECT_EQ(countOthers(image, {Background, cellColour(32)}), 0);
}

// The first character is always taken off; a digit 1..5 chooses the colour, anything else
// keeps the colour of the line drawn before (the one below), or the palette's text colour at
// the bottom.
TEST_F(ChatEdit, ALineWithoutAColourDigitKeepsThePreviousColour)
{
    chat.AddLines({"xfoo", "2bar", "ynew"});
    ASSERT_EQ(chat.displayLines(), (QStringList{"ynew", "2bar", "xfoo"}));
    const QImage image = painted();

    const struct {
        int line;
        QRgb colour;
        const char* text;
    } expected[] = {{0, PaletteText, "new"}, {1, Colours[1], "bar"}, {2, Colours[1], "foo"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const QRect drawn = boundsOf(image, e.colour, band(e.line));
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_LE(drawn.right(), 3 + advance(e.text));
        EXPECT_EQ(countOthers(image.copy(band(e.line)), {Background, e.colour}), 0);
    }
}

// ---- wrapping -----------------------------------------------------------------------------

// The control is made as wide as the width of `measure` plus `extra`; the display lines are
// listed newest (bottom) first.
TEST_F(ChatEdit, LongLinesAreWrappedAtTheLastBlankThatFits)
{
    const struct {
        const char* line;
        const char* measure;
        int extra;
        QStringList expected;
    } cases[] = {
        // "alpha beta ga" reaches the width less 3: cut after the last blank before it.
        {"3alpha beta gamma", "alpha beta ga", 3, {"3gamma", "3alpha beta "}},
        {"3alpha beta gamma", "alpha beta ga", 4, {"3gamma", "3alpha beta "}},
        // A word that reaches the width with its last letter: that letter goes on.
        {"5abcdefghij", "abcdefghij", 3, {"5j", "5abcdefghi"}},
        // A line exactly as wide as the control, colour digit included, stays whole.
        {"1alpha beta", "1alpha beta", 0, {"1alpha beta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        chat.Clear();
        chat.resize(advance(c.measure) + c.extra, 100);
        chat.AddLine(c.line);
        EXPECT_EQ(chat.displayLines(), c.expected);
    }
}

// A blank-free word: each piece is the longest front that stays narrower than the width less
// 3, so the next character would no longer fit; the pieces keep the colour digit and together
// give the word back.
TEST_F(ChatEdit, AWordWithoutBlanksIsCutWhereItNoLongerFits)
{
    const QString word = "abcdefghijklmnopqrstuvwxyzăîșțâ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    chat.resize(3 + advance("abcdefghij"), 400);
    const int limit = chat.width() - 3;
    chat.AddLine("4" + word);

    QStringList pieces = chat.displayLines();
    std::reverse(pieces.begin(), pieces.end());
    ASSERT_GT(pieces.size(), 3);
    EXPECT_EQ(pieces.first(), "4abcdefghi");
    QString joined;
    for (int k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(pieces[k].toStdString());
        ASSERT_TRUE(pieces[k].startsWith('4'));
        const QString text = pieces[k].mid(1);
        joined += text;
        EXPECT_LT(chat.textWidth(text), limit);
        if (k + 1 < pieces.size()) {
            EXPECT_GE(chat.textWidth(text + pieces[k + 1].at(1)), limit);
        }
    }
    EXPECT_EQ(joined, word);
}

// Display lines are filled up to NrLines from the newest line; the last line taken adds all
// its pieces even beyond that.
TEST_F(ChatEdit, TheDisplayHoldsNrLinesFromTheNewest)
{
    chat.resize(3 + advance("abcdefghij"), 2 * pitch() + 5);
    ASSERT_EQ(chat.NrLines(), 2);

    chat.AddLines({"1a", "1b", "1c", "1d"});
    EXPECT_EQ(chat.displayLines(), (QStringList{"1d", "1c"}));

    chat.Clear();
    chat.AddLines({"1old", "2abcdefghijklmnopqrstuvwxyz", "1new"});
    const QStringList shown = chat.displayLines();
    ASSERT_GT(shown.size(), 3);
    EXPECT_EQ(shown.first(), "1new");
    EXPECT_EQ(shown.last(), "2abcdefghi");
    EXPECT_FALSE(shown.contains("1old"));
}

TEST_F(ChatEdit, ResizingDoesNotWrapAgainUntilALineOrAPositionComes)
{
    const QString line = "1alpha beta gamma delta";
    chat.resize(3 + advance("alpha beta"), 200);
    chat.AddLine(line);
    const QStringList narrow = chat.displayLines();
    ASSERT_GT(narrow.size(), 1);

    chat.resize(3 + advance(line) + 50, 30);
    EXPECT_EQ(chat.displayLines(), narrow);
    chat.SetPosition(1);   // unchanged: nothing happens
    EXPECT_EQ(chat.displayLines(), narrow);
    painted();

    chat.AddLine("2x");
    EXPECT_EQ(chat.displayLines(), (QStringList{"2x"}));   // the new height holds one line
    chat.resize(chat.width(), 200);
    chat.SetPosition(1);
    EXPECT_EQ(chat.displayLines(), QStringList{line});
}

// ---- Position, Clear ----------------------------------------------------------------------

TEST_F(ChatEdit, PositionChoosesTheNewestLineShown)
{
    const struct {
        quint32 set;
        quint32 position;
        QStringList shown;
    } cases[] = {
        {2, 2, {"1b", "1a"}},
        {1, 1, {"1a"}},
        {10, 3, {"1c", "1b", "1a"}},
        {0, 0, {}},
    };
    chat.AddLines({"1a", "1b", "1c"});
    EXPECT_EQ(chat.Position(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        chat.SetPosition(c.set);
        EXPECT_EQ(chat.Position(), c.position);
        EXPECT_EQ(chat.displayLines(), c.shown);
    }
    EXPECT_EQ(countOthers(painted(), {Background}), 0);
}

TEST_F(ChatEdit, ClearShowsNothing)
{
    chat.AddLines({"1a :)", "2b"});
    ASSERT_GT(countOthers(painted(), {Background}), 0);
    chat.Clear();
    EXPECT_TRUE(chat.lines().isEmpty());
    EXPECT_TRUE(chat.displayLines().isEmpty());
    EXPECT_EQ(chat.Position(), 0u);
    EXPECT_EQ(countOthers(painted(), {Background}), 0);

    chat.AddLines({});
    EXPECT_EQ(chat.Position(), 0u);
}

// ---- widths -------------------------------------------------------------------------------

TEST_F(ChatEdit, TextWidthCountsEachCodeAsTwentyPixels)
{
    const struct {
        const char* text;
        const char* rest;
        int codes;
    } cases[] = {
        {"", "", 0},           {"1Hello", "1Hello", 0}, {"1Hello :)", "1Hello ", 1}, {"a:)b:(c", "abc", 2},
        {":))", "", 1},        {"8-|8-|", "", 2},       {"1:\">x", "1x", 1},          {";)o:-*", "", 2},
        {"ș:) ț", "ș ț", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(chat.textWidth(QString::fromUtf8(c.text)), advance(QString::fromUtf8(c.rest)) + 20 * c.codes);
    }
}

TEST_F(ChatEdit, NrLinesIsTheHeightOverTheLineHeight)
{
    for (int pixelSize : {10, 12, 40}) {
        SCOPED_TRACE(pixelSize);
        chat.SetFont(testFont(pixelSize));
        chat.resize(100, 130);
        EXPECT_EQ(chat.NrLines(), 130 / std::max(textHeight(), 20));
    }
}

// ---- the picture file ---------------------------------------------------------------------

TEST_F(ChatEdit, LoadedWithoutThePictureFileSaysSoAndStillWorks)
{
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    TChatEdit fresh;
    fresh.resize(300, 100);
    fresh.SetBkColor(Background);
    fresh.AddLines({"1a :)", "1b", "1c"});
    fresh.SetSmiliesFile(dir.filePath("missing.bmp"));
    fresh.Loaded();

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_EQ(messages.shown()[0].text, "Smilies file not found");
    EXPECT_EQ(messages.shown()[0].caption, "Error");
    EXPECT_EQ(fresh.Position(), 1u);
    EXPECT_EQ(fresh.displayLines(), QStringList{"1a :)"});

    // No picture: the cell stays empty.
    QImage image;
    fresh.paintTo(image);
    for (int j = 0; j < TChatEdit::EmoticonCount; ++j) EXPECT_EQ(countOf(image, cellColour(j)), 0) << j;
}

TEST_F(ChatEdit, LoadedWithThePictureFileShowsNoMessage)
{
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    TChatEdit fresh;
    fresh.resize(300, 100);
    fresh.SetSmiliesFile(chat.SmiliesFile());
    fresh.Loaded();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(fresh.Position(), 0u);   // 1, clamped to no lines

    fresh.AddLine("1:)");
    QImage image;
    fresh.paintTo(image);
    EXPECT_EQ(countOf(image, cellColour(32)), Square * Square);
}

TEST_F(ChatEdit, LoadSmiliesReplacesThePictureOrSilentlyKeepsIt)
{
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    chat.AddLine("1:)");

    chat.SetSmiliesFile(dir.filePath("missing.bmp"));
    chat.LoadSmilies();
    EXPECT_EQ(countOf(painted(), cellColour(32)), Square * Square);

    chat.SetSmiliesFile(writeSmilies(dir, "other.png", 1));
    chat.LoadSmilies();
    const QImage image = painted();
    EXPECT_EQ(countOf(image, cellColour(32, 1)), Square * Square);
    EXPECT_EQ(countOf(image, cellColour(32)), 0);

    EXPECT_TRUE(messages.shown().empty());
}

// ---- the scroll bar -----------------------------------------------------------------------

TEST_F(ChatEdit, TheScrollBarStandsAtTheRightEdgeAndFollowsNewLines)
{
    QWidget owner;
    owner.resize(400, 300);
    TChatEdit inside(&owner);
    inside.SetFont(testFont(12));
    inside.setGeometry(10, 20, 200, 100);
    auto* bar = new QScrollBar(Qt::Horizontal, &owner);

    inside.SetScrollBar(bar);
    const int n = inside.NrLines();
    ASSERT_GT(n, 0);
    EXPECT_EQ(inside.ScrollBar(), bar);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), n);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), n);
    EXPECT_EQ(bar->x(), 210);
    EXPECT_EQ(bar->y(), 20);
    EXPECT_EQ(bar->height(), 100);

    for (int k = 1; k <= n + 3; ++k) {
        inside.AddLine(QString("1line %1").arg(k));
        EXPECT_EQ(inside.Position(), quint32(k));
        EXPECT_GE(bar->maximum(), k);
        EXPECT_EQ(bar->value(), k);
    }
    inside.Clear();
    inside.AddLines({"1a", "1b"});
    EXPECT_LE(bar->minimum(), 2);
    EXPECT_GE(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 2);

    // The scroll bar is not owned: once it is gone the control goes on without it.
    delete bar;
    EXPECT_EQ(inside.ScrollBar(), nullptr);
    inside.AddLine("1c");
    EXPECT_EQ(inside.Position(), 3u);
}

} // namespace
