#pragma once
// The laid-out pages of a report: what to draw where, in millimetres from the top left corner
// of the paper. Page numbers stay as a format ("pagina %1 din %2") until a page is drawn,
// because the page count is known only when the last page is laid out.

#include "preview/Report.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace rr::preview {

struct DrawItem {
    enum class Kind : unsigned char { Text, Line, Box, Image, RichText };
    Kind kind = Kind::Text;
    Align align = Align::Left;
    bool pageNumbers = false;   // the text holds %1 (page) and %2 (page count)
    bool lines = false;         // the text holds line breaks, drawn one line under the other
    short font = 0;             // index into PreparedReport::fonts
    short image = -1;           // index into PreparedReport::images
    short document = -1;        // RichText: index into PreparedReport::documents
    double sliceTop = 0;        // RichText: mm from the document's top to the top of this piece
    Frame frame;
    double pen = 0.2;
    QRectF rect;                // mm; a line runs from the top left to the bottom right corner
    QString text;
};

struct PreparedPage {
    std::vector<DrawItem> items;
};

struct PreparedFont {
    FontSpec spec;
    double lineHeight = 0;   // mm
};

class PreparedReport {
public:
    PageSetup page;
    std::vector<PreparedFont> fonts;
    std::vector<QImage> images;
    std::vector<std::shared_ptr<QTextDocument>> documents;   // laid out by RichTextLayout
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The text an item shows on page pageIndex (0-based), page numbers written in.
    QString itemText(const DrawItem& item, int pageIndex) const;
    // The texts of a page in the order they were laid out (top to bottom, left to right
    // within a band).
    std::vector<QString> pageTexts(int pageIndex) const;
};

// Text measurement for stretching elements: lines of a text broken at a width, and the line
// height of a font, in mm. Uses the font database of the running application; without one it
// estimates from the point size.
double lineHeightMm(const FontSpec& font);
std::vector<QString> breakLines(const QString& text, const FontSpec& font, double widthMm, bool wordWrap);

// The layout of a rich-text element's document: laid out for a fixed resolution (so that the
// pages and the drawing agree on every device), at the element's width.
struct RichTextLayout {
    static constexpr double kDotsPerMm = 1200 / 25.4;
    // Lays the document out at widthMm; the bottom of each line in mm from its top, and the
    // lines that start a page (a paragraph with a page break before it).
    static void prepare(QTextDocument& doc, double widthMm, std::vector<double>& lineBottoms,
                        std::vector<char>& startsPage);
    // Draws the part from topMm, heightMm high, into target (device pixels).
    static void draw(QPainter& painter, QTextDocument& doc, double topMm, double heightMm, const QRectF& target,
                     double scale);
};

// Lays a report out into pages (Report::prepare calls it).
std::unique_ptr<PreparedReport> layoutReport(Report& report);

} // namespace rr::preview
