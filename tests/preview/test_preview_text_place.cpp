// Where the engine puts a text in a PDF: the same place, to a hundredth of a millimetre, as the
// painter's own rectangle text (the one every element is measured for) puts it, for every
// alignment, a framed text, lines one under the other, an underlined text, a text with a tab,
// Romanian letters, texts that recur on every row and texts of their own; read back with
// pdftotext -bbox from both files.

#include "PreviewTestSupport.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"
#include "preview/ReportRenderer.h"
#include "support/PdfReadBack.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <filesystem>
#include <string>

using namespace rr::preview;
namespace fs = std::filesystem;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QGuiApplication>);

namespace {

int alignOf(Align a)
{
    return a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The prepared texts drawn with QPainter::drawText into rectangles, one call a line, on the
// engine's device settings: where the texts belong.
void writeReference(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    applyPageLayout(writer, report.page);
    QPainter painter(&writer);
    const double scale = writer.logicalDpiX() / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i) writer.newPage();
        for (const DrawItem& it : report.pages[size_t(i)].items) {
            if (it.kind != DrawItem::Kind::Text || it.text.isEmpty()) continue;
            const FontSpec& spec = report.fonts[size_t(it.font)].spec;
            painter.setFont(qtFont(spec, spec.size * 25.4 * scale / writer.logicalDpiY()));
            painter.setPen(Qt::black);
            QRectF r(it.rect.x() * scale, it.rect.y() * scale, it.rect.width() * scale, it.rect.height() * scale);
            if (it.frame.any()) r.adjust(0.6 * scale, 0, -0.6 * scale, 0);
            const QString text = report.itemText(it, i);
            if (!it.lines) {
                painter.drawText(r, alignOf(it.align) | Qt::AlignVCenter | Qt::TextDontClip, text);
                continue;
            }
            const double lh = report.fonts[size_t(it.font)].lineHeight * scale;
            QRectF line(r.x(), r.y(), r.width(), lh);
            for (const QString& l : text.split(QLatin1Char('\n'))) {
                painter.drawText(line, alignOf(it.align) | Qt::AlignTop | Qt::TextDontClip, l);
                line.translate(0, lh);
            }
        }
    }
}

} // namespace

TEST(TextPlace, EveryTextWhereThePaintersRectangleTextPutsIt)
{
    const fs::path folder = fs::temp_directory_path() / ("rr-text-place-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    rr::data::MemoryDataset ds("randuri", {{"nume", rr::data::FieldType::Text}, {"suma", rr::data::FieldType::Text}});
    ds.open();
    for (int i = 1; i <= 60; ++i) {
        ds.append();
        ds.field("nume").setValue(rr::data::Value(i % 3 ? std::string("ȘTEFĂNESCU Țuțu") : "Pop " + std::to_string(i)));
        ds.field("suma").setValue(rr::data::Value(std::to_string(i * 1234) + ".50"));
        ds.post();
    }
    ds.first();
    Report report("qrLoc", &ds);
    Band& t = report.title(12);
    t.label("titlu", {0, 0, 180, 6}, "Situație centralizată").withFont({"Arial", 12, true}).center();
    t.label("sub", {0, 6, 180, 6}, "Subliniat").withFont({"Times New Roman", 9, false, false, true});
    Band& d = report.detail(16);
    d.label("stanga", {0, 0, 40, 5}, "Stânga ");
    d.label("dreapta", {40, 0, 40, 5}, "Dreapta").right();
    d.label("centru", {80, 0, 40, 5}, "Centru îngust").center().withFont({"Arial", 6, true});
    d.label("incadrat", {120, 0, 50, 5}, "Încadrat").right().framed();
    d.label("doua", {0, 5, 60, 10}, "Rând unu\nRând doi").withFont({"Courier New", 8});
    d.label("tab", {60, 5, 40, 5}, "Cod\tvaloare");
    d.field("nume", {100, 5, 50, 5}).withFont({"Arial", 8, false, true});
    d.field("suma", {150, 5, 30, 5}).right().framed();
    report.pageFooter(6).pageNumber({140, 1, 40, 4}, "Pagina %1 din %2").right();
    const PreparedReport& prepared = report.prepare();
    ASSERT_GT(prepared.pageCount(), 2);

    const fs::path engine = folder / "motor.pdf", reference = folder / "referinta.pdf";
    report.writePdf(engine.string());
    writeReference(prepared, QString::fromStdString(reference.string()));
    const auto got = rr::test::pdfWords(engine), want = rr::test::pdfWords(reference);
    ASSERT_GT(want.size(), 60u * 10);
    ASSERT_EQ(got.size(), want.size());
    int checked = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].text, want[i].text) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 0.01) << want[i].text;
        EXPECT_NEAR(got[i].y, want[i].y, 0.01) << want[i].text;
        EXPECT_NEAR(got[i].right, want[i].right, 0.01) << want[i].text;
        EXPECT_NEAR(got[i].bottom, want[i].bottom, 0.01) << want[i].text;
        ++checked;
    }
    for (const char* w : {"ȘTEFĂNESCU", "Țuțu", "Stânga", "Dreapta", "Încadrat", "unu", "doi", "Subliniat", "valoare", "74040.50"})
        EXPECT_FALSE(rr::test::findWords(got, w).empty()) << w;
    EXPECT_EQ(rr::test::findWords(got, "Pagina").size(), std::size_t(prepared.pageCount()));
    if (!qEnvironmentVariableIsSet("RR_KEEP")) fs::remove_all(folder);
}
