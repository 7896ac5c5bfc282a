// A text wider than its cell, laid out without a window (the fonts of a QGuiApplication): where
// the rest would fall on another text or off the paper, set smaller (to 70 % at the least) so
// that every letter stays, else cut to its cell; left as it is where it runs into empty paper or
// over a frame or a rule. A table of cases, each a band of one row, the prepared texts read back.
#include "PreviewTestSupport.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <functional>
#include <string>

using namespace rr::preview;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QGuiApplication>);

namespace {

const std::string kLong = "INSPECTOR DE SPECIALITATE IN DOMENIUL SECURITATII SI SANATATII IN MUNCA";

// The prepared text item that begins like `start`, and its font.
const DrawItem* itemStarting(const PreparedReport& p, const QString& start)
{
    for (const auto& it : p.pages.at(0).items)
        if (it.kind == DrawItem::Kind::Text && !start.isEmpty() && it.text.startsWith(start.left(6))) return &it;
    return nullptr;
}

// The width of a text in a font, in mm, as the layout measures it (1200 dpi).
double widthMm(const QString& text, const FontSpec& spec)
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(47244);
        img.setDotsPerMeterY(47244);
        return img;
    }();
    QFont f(QString::fromStdString(spec.family));
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return QFontMetricsF(f, &device).horizontalAdvance(text) * 25.4 / 1200;
}

enum class Outcome { Whole, Cut, Smaller };

struct Case {
    const char* name;
    std::string text;
    Rect cell;
    bool right = false;
    bool framed = false;
    std::function<void(Band&)> beside;   // what else the band holds
    Outcome outcome;
};

} // namespace

TEST(TextCells, ATextPastItsCellIsCutWhereItWouldMeetSomethingElse)
{
    const std::vector<Case> cases = {
        {"into empty paper", kLong, {0, 0, 30, 5}, false, false, [](Band&) {}, Outcome::Whole},
        {"onto the next text", kLong, {0, 0, 30, 5}, false, false,
         [](Band& b) { b.label("next", {40, 0, 20, 5}, "168.00").right(); }, Outcome::Cut},
        {"onto a blank cell", kLong, {0, 0, 30, 5}, false, false,
         [](Band& b) { b.label("next", {40, 0, 20, 5}, ""); }, Outcome::Whole},
        {"over its own frame", kLong, {0, 0, 30, 5}, false, true, [](Band&) {}, Outcome::Whole},
        {"over a rule", kLong, {0, 0, 30, 5}, false, false, [](Band& b) { b.vline(31, 0, 5); }, Outcome::Whole},
        {"framed, onto the next text", kLong, {0, 0, 30, 5}, false, true,
         [](Band& b) { b.label("next", {30, 0, 20, 5}, "168.00").framed(); }, Outcome::Cut},
        {"a caption and figure a little too wide", "Suma: 1234567890123.41", {0, 0, 30, 5}, false, false,
         [](Band& b) { b.label("next", {30, 0, 40, 5}, "In grupa: 1234567890123.41"); }, Outcome::Smaller},
        {"under a rule along it", kLong, {0, 0, 30, 5}, false, false, [](Band& b) { b.hline(0, 5, 190); },
         Outcome::Whole},
        {"off the paper", kLong, {160, 0, 30, 5}, false, false, [](Band&) {}, Outcome::Cut},
        {"leftwards onto a text", kLong, {100, 0, 60, 5}, true, false,
         [](Band& b) { b.label("before", {0, 0, 60, 5}, "Marca 1   POPESCU ION   CNP 1800101000001"); }, Outcome::Cut},
        {"a figure onto the text before it", "12345678.90", {20, 0, 15, 5}, true, false,
         [](Band& b) { b.label("before", {0, 0, 20, 5}, "Salariu").size(8).right(); }, Outcome::Smaller},
        {"a figure past a text of another line", kLong, {0, 0, 30, 5}, false, false,
         [](Band& b) { b.label("below", {40, 6, 20, 5}, "168.00"); }, Outcome::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report r("cells");
        r.page().setPaper(PaperSize::A4).setMargins(10, 10, 10, 10);
        Band& d = r.title(20);
        const Rect cell = c.cell;
        Element& e = d.label("text", cell, c.text).size(8);
        if (c.right) e.right();
        if (c.framed) e.framed();
        c.beside(d);
        r.prepare();
        const PreparedReport* p = r.prepared();
        ASSERT_NE(p, nullptr);
        const DrawItem* it = itemStarting(*p, QString::fromStdString(c.text));
        ASSERT_NE(it, nullptr);
        const FontSpec used = p->fonts.at(size_t(it->font)).spec;
        const double room = cell.w - (c.framed ? 1.2 : 0);
        switch (c.outcome) {
        case Outcome::Whole:
            EXPECT_EQ(it->text.toStdString(), c.text);
            EXPECT_DOUBLE_EQ(used.size, 8);
            break;
        case Outcome::Cut:
            EXPECT_LT(it->text.size(), qsizetype(c.text.size()));
            EXPECT_TRUE(QString::fromStdString(c.text).startsWith(it->text)) << it->text.toStdString();
            EXPECT_LE(widthMm(it->text, used), room + 0.05) << it->text.toStdString();
            EXPECT_GT(it->text.size(), 5);
            break;
        case Outcome::Smaller:
            EXPECT_EQ(it->text.toStdString(), c.text) << "every digit kept";
            EXPECT_LT(used.size, 8);
            EXPECT_GE(used.size, 8 * 0.7 - 0.05);
            EXPECT_LE(widthMm(it->text, used), room + 0.05);
            break;
        }
    }
}
