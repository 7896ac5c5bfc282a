/*
 * Turns a report with its dataset into prepared pages: lists of draw items at fixed places in
 * millimetres. The run reads the rows once ahead for group keys and heights when there are groups,
 * then walks them again, opening groups, placing the row and closing groups. A band is built into
 * a scratch list relative to its own top, and only then moved to the current page, so its height
 * is known before the page is chosen. The vertical position, the page bottom and the mark that the
 * page holds body content are shared by these steps and decide when a new page starts. Totals live
 * in the report's own aggregates and are reset at the start of the run, a page or a group.
 */
#include "preview/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "preview/ReportRenderer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <stdexcept>
#include <unordered_map>

namespace rr::preview {

// ---- Prepared pages ----------------------------------------------------------------------

QString PreparedReport::itemText(const DrawItem& item, int pageIndex) const
{
    // Page numbers are filled in when the text is asked for, because the page count is known only
    // after the layout is finished. On the third of 12 pages "%1 / %2" becomes "3 / 12".
    if (!item.pageNumbers) return item.text;
    QString t = item.text;
    t.replace(QLatin1String("%1"), QString::number(pageIndex + 1));
    t.replace(QLatin1String("%2"), QString::number(pageCount()));
    return t;
}

// Gives the texts in the order their items were placed, with page numbers filled in. An index
// outside the pages throws, through at().
std::vector<QString> PreparedReport::pageTexts(int pageIndex) const
{
    std::vector<QString> out;
    for (const auto& it : pages.at(pageIndex).items)
        if (it.kind == DrawItem::Kind::Text) out.push_back(itemText(it, pageIndex));
    return out;
}

// ---- Text measurement --------------------------------------------------------------------

namespace {

// A paint device at 1200 dpi, so that measured widths do not depend on the screen.
const QImage& measureDevice()
{
    // Built on the first call and then shared. 47244 dots per metre is 1200 / 0.0254 rounded,
    // which must stay in step with kMeasureDpi, or the widths converted back to millimetres are
    // wrong.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(47244);
        img.setDotsPerMeterY(47244);
        return img;
    }();
    return device;
}

constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerPoint = 25.4 / 72.0;

// Font metrics need a QGuiApplication. Under a plain QCoreApplication, or with no application at
// all, the measuring functions fall back to estimates from the font size.
bool haveFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

// Without fonts a line is taken as 1.2 times the font size: 10 pt gives 10 * 25.4 / 72 * 1.2,
// about 4.23 mm. Otherwise the height in 1200 dpi dots is converted back to millimetres.
double lineHeightMm(const FontSpec& font)
{
    if (!haveFonts()) return font.size * kMmPerPoint * 1.2;
    QFontMetricsF fm(qtFont(font, font.size), &measureDevice());
    return fm.height() * 25.4 / kMeasureDpi;
}

// Splits at line feeds first, then fills each paragraph greedily with words. Without word wrap or
// fonts only the line feeds break the text, and a carriage return before one is dropped.
std::vector<QString> breakLines(const QString& text, const FontSpec& font, double widthMm, bool wordWrap)
{
    std::vector<QString> out;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (!wordWrap || !haveFonts()) {
        for (const auto& p : paragraphs) out.push_back(p.endsWith(QLatin1Char('\r')) ? p.chopped(1) : p);
        return out;
    }
    QFontMetricsF fm(qtFont(font, font.size), &measureDevice());
    // The width goes into the dots of the measuring device, so that it compares directly with the
    // advances: 50.8 mm is 2400 dots.
    const double width = widthMm * kMeasureDpi / 25.4;
    for (QString p : paragraphs) {
        if (p.endsWith(QLatin1Char('\r'))) p.chop(1);
        const QStringList words = p.split(QLatin1Char(' '));
        QString line;
        for (const auto& w : words) {
            QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // A break needs something already on the line, so a single word wider than the cell
            // stands alone on its line and is not split.
            if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
                out.push_back(line);
                line = w;
            } else {
                line = candidate;
            }
        }
        // Added even when empty, so that a blank paragraph keeps its line and counts in the
        // height.
        out.push_back(line);
    }
    return out;
}

// ---- Layout ------------------------------------------------------------------------------

class Layout {
public:
    explicit Layout(Report& r) : r_(r), ctx_(r) {}
    std::unique_ptr<PreparedReport> run();

private:
    // What is worked out once per band. The three lists run parallel to the band's elements, so
    // the element list must not change in length or order once the band has been looked up.
    struct BandInfo {
        std::vector<short> fonts;       // per element
        std::vector<short> images;
        std::vector<Aggregate*> aggregates;
        bool stretch = false;
    };

    const BandInfo& info(const Band& b);
    short fontIndex(const FontSpec& f);
    bool shows(Band& b);
    void build(Band& b, double& height);
    void keepTextsInCells();
    double advanceMm(short font, const QString& text);
    double widestLetterMm(short font);
    const QFontMetricsF* metricsOf(short font);
    void emitItems(double y);
    void place(Band& b, bool body);
    void placeRichText(Band& b, Element& e, bool body);
    void placeDetail();
    void placeFooter();
    void startPage();
    void endPage(bool last);
    void newPage();
    void accumulate();
    void startGroup(int level, int row);
    void endGroup(int level);
    void prescan(rr::data::Dataset& ds);
    // The keys are stored flat, row after row: with 2 levels the key of row 3 at level 1 is at
    // index 7. Rows count from 0 here, while ctx_.row_ counts from 1.
    const std::string& key(int row, int level) const { return keys_[size_t(row) * levels_ + level]; }
    int firstChange(int a, int b) const;
    static double staticHeight(const Band* b);
    double measureGroup(int level, int row) const;
    // The small tolerance absorbs the rounding of summed heights, so a band that exactly fills the
    // page is not pushed to the next one.
    bool fits(double h) const { return y_ + h <= bottom_ + 1e-6; }

    Report& r_;
    Context ctx_;
    std::unique_ptr<PreparedReport> out_;
    std::unordered_map<const Band*, BandInfo> bandInfo_;
    std::vector<Group*> groups_;
    int levels_ = 0;
    int rows_ = 0;
    std::vector<std::string> keys_;
    // Filled by prescan only when some group is kept together; measureGroup relies on it and is
    // called only for such groups.
    std::vector<double> rowHeights_;
    // Per level, 1 from after the group's header is placed until after its footer is. startPage
    // repeats headers only for levels marked here.
    std::vector<char> open_;
    // The items of the band being built, with y measured from the band's top. build starts it anew
    // and emitItems empties it on to the page.
    std::vector<DrawItem> scratch_;
    QString printDate_;
    double y_ = 0, bottom_ = 0, freshTop_ = 0;
    // True once body content stands on the current page. Page changes are asked for only when it
    // is set, which prevents blank pages and an endless search for a page where an oversized band
    // would fit.
    bool body_ = false;
    bool inPageFrame_ = false;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics_;   // per font index, at the measuring device
};

// Equal fonts share one entry. Entries are only appended, so an index already given to an item
// stays valid.
short Layout::fontIndex(const FontSpec& f)
{
    auto& fonts = out_->fonts;
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].spec == f) return short(i);
    fonts.push_back({f, lineHeightMm(f)});
    return short(fonts.size() - 1);
}

// The result is cached by the band's address, so an image in a band printed for many rows is
// stored in the report once. The returned reference survives later insertions, since an
// unordered_map does not move its elements.
const Layout::BandInfo& Layout::info(const Band& b)
{
    auto it = bandInfo_.find(&b);
    if (it != bandInfo_.end()) return it->second;
    BandInfo bi;
    for (const auto& e : b.elements()) {
        bi.fonts.push_back(e->isText() ? fontIndex(e->font) : short(0));
        short img = -1;
        if (e->kind == Element::Kind::Image && !e->image.isNull()) {
            out_->images.push_back(e->image);
            img = short(out_->images.size() - 1);
        }
        bi.images.push_back(img);
        Aggregate* a = nullptr;
        if (e->kind == Element::Kind::Aggregate) {
            a = r_.findAggregate(e->aggregate);
            // A missing total stops the layout with an exception the first time the band is looked
            // up, so build can use the pointer without testing it.
            if (!a) throw std::out_of_range("report " + r_.name() + ": no total " + e->aggregate);
        }
        bi.aggregates.push_back(a);
        bi.stretch = bi.stretch || e->stretch;
    }
    return bandInfo_.emplace(&b, std::move(bi)).first->second;
}

// The tests run from cheapest to last word: beforePrint is called only for a band that passed the
// other two, and may change the band before it is built. Callers ask once per placement; a rebuild
// after a page change does not ask again.
bool Layout::shows(Band& b)
{
    if (!b.visible) return false;
    if (b.visibleWhen && !b.visibleWhen(ctx_)) return false;
    bool print = true;
    if (b.beforePrint) b.beforePrint(b, ctx_, print);
    return print;
}

// Fills scratch_ with the band's items (y relative to the band) and gives the band's height.
void Layout::build(Band& b, double& height)
{
    const BandInfo& bi = info(b);
    scratch_.clear();
    height = b.height;
    const double x0 = r_.page().marginLeft;
    const auto& elements = b.elements();
    for (size_t k = 0; k < elements.size(); ++k) {
        Element& e = *elements[k];
        if (!e.visible) continue;
        if (e.visibleWhen && !e.visibleWhen(ctx_)) continue;
        DrawItem it;
        // x already includes the left margin here, while y stays relative to the band until
        // emitItems shifts it.
        it.rect = QRectF(x0 + e.rect.x, e.rect.y, e.rect.w, e.rect.h);
        it.align = e.align;
        it.frame = e.frame;
        it.pen = e.penWidth;
        it.font = bi.fonts[k];
        switch (e.kind) {
        case Element::Kind::Label: it.text = QString::fromStdString(e.text); break;
        case Element::Kind::Field: it.text = QString::fromStdString(formatValue(ctx_.value(e.field), e.format)); break;
        case Element::Kind::Expression:
            it.text = QString::fromStdString(e.expression ? formatValue(e.expression(ctx_), e.format) : std::string());
            break;
        case Element::Kind::Aggregate: {
            // Takes the total as it stands at this moment, so the text depends on whether
            // accumulate has already run for the current row.
            const Aggregate* a = bi.aggregates[k];
            it.text = QString::fromStdString(a->kind == Aggregate::Kind::Sum
                                                 ? formatDecimal(a->total, e.format)
                                                 : formatValue(rr::data::Value(a->rows), e.format));
            break;
        }
        case Element::Kind::PageNumber:
            it.text = QString::fromStdString(e.text);
            it.pageNumbers = true;
            break;
        case Element::Kind::PrintDate: it.text = printDate_; break;
        case Element::Kind::Line: it.kind = DrawItem::Kind::Line; break;
        case Element::Kind::Box: it.kind = DrawItem::Kind::Box; break;
        case Element::Kind::RichText: continue;   // laid out by placeRichText
        case Element::Kind::Image:
            if (bi.images[k] < 0) continue;
            it.kind = DrawItem::Kind::Image;
            it.image = bi.images[k];
            break;
        }
        if (it.kind == DrawItem::Kind::Text) {
            if (e.stretch) {
                const auto lines = breakLines(it.text, e.font, e.rect.w, e.wordWrap);
                QString joined;
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (i) joined += QLatin1Char('\n');
                    joined += lines[i];
                }
                it.text = joined;
                it.lines = lines.size() > 1;
                // The cell only grows. Three lines of 4.2 mm need 12.6 mm: a 5 mm cell at y 1
                // becomes 12.6 mm high and the band at least 13.6 mm, while one short line leaves
                // both as designed.
                const double need = double(lines.size()) * out_->fonts[it.font].lineHeight;
                if (need > e.rect.h) it.rect.setHeight(need);
                height = std::max(height, e.rect.y + it.rect.height());
            } else {
                it.lines = it.text.contains(QLatin1Char('\n'));
            }
        }
        scratch_.push_back(std::move(it));
    }
    // A row grown by a text of more lines: its framed cells that reach the band's bottom grow
    // with it, so the row's frames close under its tallest cell and the next row starts below.
    if (height > b.height + 1e-6)
        for (DrawItem& it : scratch_)
            if (it.kind == DrawItem::Kind::Text && it.frame.any() &&
                it.rect.bottom() >= b.height - 0.05 && it.rect.bottom() < height)
                it.rect.setBottom(height);
    // Added after the cells have grown, so that the band's frame encloses the final height.
    if (b.frame.any()) {
        DrawItem f;
        f.kind = DrawItem::Kind::Box;
        f.frame = b.frame;
        f.pen = b.frame.width;
        f.rect = QRectF(x0, 0, r_.page().usableWidth(), height);
        scratch_.push_back(std::move(f));
    }
    keepTextsInCells();
}

// ---- Texts kept in their cells -------------------------------------------------------------
//
// A text wider than its cell is drawn past it. Where that part would fall on another text of the
// band (or an image) or off the printable width of the paper, the text is kept to its cell
// instead: first set smaller, down to 70 % of its size, so that every letter and digit stays,
// and cut to the longest beginning that fits only when even that does not. A text that runs into
// empty paper (a title wider than the label it was given) or over a frame or rule is left as it
// is.

namespace {

constexpr double kPaddingMm = 0.6;   // the renderer's padding inside a framed cell

struct Span {
    double from = 0, to = 0;
    bool meets(const Span& o) const { return std::min(to, o.to) - std::max(from, o.from) > 0.05; }
};

} // namespace

// Metrics are made on first use and kept per font index. They are held by pointer, so one already
// handed out stays valid when the list is resized. Null means that no fonts are available.
const QFontMetricsF* Layout::metricsOf(short font)
{
    if (!haveFonts()) return nullptr;
    if (metrics_.size() <= size_t(font)) metrics_.resize(size_t(font) + 1);
    auto& fm = metrics_[size_t(font)];
    const FontSpec& spec = out_->fonts[size_t(font)].spec;
    if (!fm) fm = std::make_unique<QFontMetricsF>(qtFont(spec, spec.size), &measureDevice());
    return fm.get();
}

double Layout::advanceMm(short font, const QString& text)
{
    const QFontMetricsF* fm = metricsOf(font);
    // The estimate without fonts takes each character as 0.6 of the font size: ten characters at
    // 10 pt are about 21.2 mm.
    if (!fm) return double(text.size()) * out_->fonts[size_t(font)].spec.size * kMmPerPoint * 0.6;
    return fm->horizontalAdvance(text) * 25.4 / kMeasureDpi;
}

double Layout::widestLetterMm(short font)
{
    const QFontMetricsF* fm = metricsOf(font);
    if (!fm) return out_->fonts[size_t(font)].spec.size * kMmPerPoint;
    return fm->maxWidth() * 25.4 / kMeasureDpi;
}

void Layout::keepTextsInCells()
{
    const double paperLeft = r_.page().marginLeft, paperRight = paperLeft + r_.page().usableWidth();
    auto textOf = [](const DrawItem& it) {
        // The real numbers are not known yet during layout, so each placeholder is measured as a
        // three-digit number.
        if (!it.pageNumbers) return it.text;
        QString t = it.text;
        return t.replace(QLatin1String("%1"), QLatin1String("999")).replace(QLatin1String("%2"), QLatin1String("999"));
    };
    auto inner = [](const DrawItem& it) {
        return it.frame.any() ? Span{it.rect.left() + kPaddingMm, it.rect.right() - kPaddingMm}
                              : Span{it.rect.left(), it.rect.right()};
    };
    auto widest = [&](const DrawItem& it) {
        double w = 0;
        for (const auto& line : textOf(it).split(QLatin1Char('\n'))) w = std::max(w, advanceMm(it.font, line));
        return w;
    };
    // Where the text really falls, which may be past the cell. A 26 mm text aligned right in a
    // cell from 10 to 30 covers 4 to 30, so only the stretch from 4 to 10 can disturb a neighbour.
    auto inkOf = [&](const DrawItem& it, double advance) {
        const Span cell = inner(it);
        switch (it.align) {
        case Align::Right: return Span{cell.to - advance, cell.to};
        case Align::Center: {
            const double middle = (cell.from + cell.to) / 2;
            return Span{middle - advance / 2, middle + advance / 2};
        }
        case Align::Left: break;
        }
        return Span{cell.from, cell.from + advance};
    };
    // a cheap bound first: a text whose every letter could be the widest fits without measuring
    std::vector<double> advances(scratch_.size(), -1);
    // A negative entry means not measured yet. Measuring on demand spares the texts that pass the
    // bound below and have no overflowing text beside them.
    auto advanceOf = [&](size_t i) {
        if (advances[i] < 0) advances[i] = widest(scratch_[i]);
        return advances[i];
    };
    for (size_t i = 0; i < scratch_.size(); ++i) {
        DrawItem& it = scratch_[i];
        if (it.kind != DrawItem::Kind::Text || it.text.isEmpty()) continue;
        const Span cell = inner(it);
        const double room = cell.to - cell.from;
        const double bound = double(textOf(it).size()) * widestLetterMm(it.font);
        if (bound <= room) continue;
        const double advance = advanceOf(i);
        if (advance <= room + 0.05) continue;
        const Span ink = inkOf(it, advance);
        // the parts past the cell, and what lies there
        const Span before{ink.from, cell.from}, after{cell.to, ink.to};
        // the frames and rules of the band are not in its way: a caption may pass its frame
        bool blocked = ink.from < paperLeft - 0.05 || ink.to > paperRight + 0.05;
        const double top = it.rect.top(), bottom = it.rect.bottom();
        for (size_t j = 0; j < scratch_.size() && !blocked; ++j) {
            if (j == i) continue;
            const DrawItem& o = scratch_[j];
            const double t = std::min(o.rect.top(), o.rect.bottom()), b = std::max(o.rect.top(), o.rect.bottom());
            // Items whose heights share 0.2 mm or less are taken as standing above or below, so
            // cells that merely touch do not block each other.
            if (std::min(bottom, b) - std::max(top, t) <= 0.2) continue;   // not beside it
            if (o.kind == DrawItem::Kind::Text) {
                if (o.text.isEmpty()) continue;
                // The neighbour counts with the extent of its text, not of its cell, so the empty
                // part of a wide cell can still be run over.
                const Span other = inkOf(o, advanceOf(j));
                blocked = other.meets(before) || other.meets(after);
            } else if (o.kind == DrawItem::Kind::Image || o.kind == DrawItem::Kind::RichText) {
                const Span other{o.rect.left(), o.rect.right()};
                blocked = other.meets(before) || other.meets(after);
            }
        }
        if (!blocked) continue;
        QStringList lines = it.text.split(QLatin1Char('\n'));
        {
            // smaller, down to 70 % of the size, before a letter or a digit is lost
            const FontSpec spec = out_->fonts[size_t(it.font)].spec;
            // Tries 90, 80 and 70 % and keeps the first that fits: 10 pt becomes 9, 8 or 7. The
            // limit of 0.65 lets the 0.7 step run despite rounding. The font is held as a copy
            // because fontIndex may append to the font list and move its entries.
            for (double k = 0.9; k > 0.65; k -= 0.1) {
                FontSpec smaller = spec;
                smaller.size = std::round(spec.size * k * 10) / 10;
                const short f = fontIndex(smaller);
                double w = 0;
                for (const auto& line : lines) w = std::max(w, advanceMm(f, line));
                if (w <= room + 0.05) {
                    it.font = f;
                    lines.clear();
                    break;
                }
            }
            if (lines.isEmpty()) continue;
        }
        for (auto& line : lines) {
            if (advanceMm(it.font, line) <= room + 0.05) continue;
            // the longest beginning that fits
            int lo = 0, hi = int(line.size());
            // Binary search where lo characters always fit. Rounding mid up makes the loop end
            // when hi is lo + 1. With 10 characters of which 6 fit, it tries 5, 8, 6 and 7 and
            // ends at 6.
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (advanceMm(it.font, line.left(mid)) <= room + 0.05) lo = mid;
                else hi = mid - 1;
            }
            line = line.left(lo);
            while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        }
        it.text = lines.join(QLatin1Char('\n'));
        advances[i] = -1;
    }
}

// Goes to the last page, so any page change must come before this call. The items are moved out,
// and a band needed again has to be built again.
void Layout::emitItems(double y)
{
    auto& items = out_->pages.back().items;
    for (auto& it : scratch_) {
        it.rect.translate(0, y);
        items.push_back(std::move(it));
    }
    scratch_.clear();
}

// Lays the document out at the given width and lists the bottom of each line in millimetres from
// the document's top, with a parallel mark for lines that must begin a page.
void RichTextLayout::prepare(QTextDocument& doc, double widthMm, std::vector<double>& lineBottoms,
                             std::vector<char>& startsPage)
{
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&measureDevice()));
    // Without a margin the whole cell width is the text's, and the first line starts at the
    // document's top.
    doc.setDocumentMargin(0);
    doc.setTextWidth(widthMm * kDotsPerMm);
    lineBottoms.clear();
    startsPage.clear();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* tl = block.layout();
        const QRectF br = doc.documentLayout()->blockBoundingRect(block);
        const bool breakBefore = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            double bottom = (br.top() + line.y() + line.height()) / kDotsPerMm;
            // The last line takes the bottom of its block, so space the block keeps below it goes
            // with that line.
            if (i == tl->lineCount() - 1) bottom = br.bottom() / kDotsPerMm;
            lineBottoms.push_back(bottom);
            // Only the first line of a block can carry its page break. The very first line of the
            // document is not marked, since a break there would leave an empty piece before it.
            startsPage.push_back(char(i == 0 && breakBefore && !lineBottoms.empty() && lineBottoms.size() > 1));
        }
    }
}

void RichTextLayout::draw(QPainter& painter, QTextDocument& doc, double topMm, double heightMm, const QRectF& target,
                          double scale)
{
    painter.save();
    painter.translate(target.topLeft());
    const double k = scale / kDotsPerMm;
    painter.scale(k, k);
    const double top = topMm * kDotsPerMm, bottom = (topMm + heightMm) * kDotsPerMm;
    // Comes after the scaling, so the shift is in document units: the slice's top lands on the
    // target's top edge.
    painter.translate(0, -top);
    painter.setPen(Qt::black);
    // Line by line: a line belongs to the piece that holds its middle, so that no line prints
    // twice (a clip would hide it on paper, not in the file's text).
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF br = layout->blockBoundingRect(block);
        if (br.bottom() < top || br.top() > bottom) continue;
        const QTextLayout* tl = block.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const double middle = br.top() + line.y() + line.height() / 2;
            // The upper bound is excluded, so a line whose middle lies exactly on a cut is drawn
            // by the following piece only.
            if (middle >= top && middle < bottom) line.draw(&painter, br.topLeft());
        }
    }
    painter.restore();
}

// Cuts the document into slices of whole lines, one per page, and starts the pages between them
// itself. Each slice records where it begins in the document. With line bottoms 5, 10, 15 and 20
// mm and 12 mm of room, the first slice takes 0 to 10 and the next begins at 10.
void Layout::placeRichText(Band& b, Element& e, bool body)
{
    auto& docs = out_->documents;
    short index = -1;
    // The same document object is stored once, however many slices or bands show it.
    for (size_t i = 0; i < docs.size(); ++i)
        if (docs[i] == e.richText) index = short(i);
    if (index < 0) {
        docs.push_back(e.richText);
        index = short(docs.size() - 1);
    }
    std::vector<double> bottoms;
    std::vector<char> startsPage;
    RichTextLayout::prepare(*e.richText, e.rect.w, bottoms, startsPage);
    const double x0 = r_.page().marginLeft;
    const double startY = y_;
    double top = 0;
    size_t line = 0;
    bool fresh = false;   // on a page begun for this document
    while (line < bottoms.size()) {
        const double room = bottom_ - y_ - e.rect.y;
        size_t last = line;
        // A line marked to begin a page takes nothing here unless its page is already fresh.
        // Otherwise lines are added while they fit, stopping before the next marked line.
        if (!(startsPage[line] && line > 0 && !fresh))
            while (last < bottoms.size() && bottoms[last] - top <= room + 1e-6 && (last == line || !startsPage[last]))
                ++last;
        // Taking one line on a fresh page guarantees progress; without it a line that never fits
        // would ask for new pages endlessly.
        if (last == line && fresh) ++last;   // a line taller than a whole page: it overflows
        if (last > line) {
            const double end = bottoms[last - 1];
            DrawItem it;
            it.kind = DrawItem::Kind::RichText;
            it.document = index;
            it.sliceTop = top;
            it.rect = QRectF(x0 + e.rect.x, y_ + e.rect.y, e.rect.w, end - top);
            out_->pages.back().items.push_back(std::move(it));
            y_ += e.rect.y + (end - top);
            top = end;
            line = last;
            if (body) body_ = true;
            if (line >= bottoms.size()) break;
        }
        // The rest goes on to the next page (also from within the page frame: a title band).
        const bool saved = inPageFrame_;
        inPageFrame_ = false;
        endPage(false);
        startPage();
        // startPage leaves the flag false, so the caller's value is put back: the caller may still
        // be filling a page frame.
        inPageFrame_ = saved;
        fresh = true;
    }
    if (bottoms.empty() || y_ < startY + b.height) y_ = std::max(y_, startY + b.height);
}

// Places a band and then its chain of child bands, which print only when the parent does. Bands
// with a rich text go to placeRichText, which makes its own page changes. With body false the band
// stays on the current page whatever its height.
void Layout::place(Band& b, bool body)
{
    if (!shows(b)) return;
    for (const auto& e : b.elements())
        if (e->kind == Element::Kind::RichText && e->visible && e->richText) {
            placeRichText(b, *e, body);
            if (Band* c = b.childBand()) place(*c, body);
            return;
        }
    if (body && b.forceNewPage && body_) newPage();
    double h;
    build(b, h);
    if (body && !fits(h) && body_) {
        newPage();
        // Built again because the page number and the page totals have changed with the new page.
        // The fit is not tested a second time, so a band taller than a page overflows.
        build(b, h);
    }
    emitItems(y_);
    y_ += h;
    if (body) body_ = true;
    if (Band* c = b.childBand()) place(*c, body);
}

void Layout::placeDetail()
{
    Band* d = r_.detailBand();
    if (!d || !shows(*d)) {
        // A row whose band is hidden still counts in the totals.
        accumulate();
        return;
    }
    if (d->forceNewPage && body_) newPage();
    double h = d->height;
    // Only a stretching band is built ahead, because the height of another is the one it was
    // designed with.
    if (info(*d).stretch) build(*d, h);
    if (!fits(h) && body_) newPage();
    // The order matters: after the page change, since startPage resets the page totals and the row
    // belongs to the page it is printed on, and before the final build, so that a running total in
    // the row includes the row itself.
    accumulate();
    build(*d, h);
    emitItems(y_);
    y_ += h;
    body_ = true;
    if (Band* c = d->childBand()) place(*c, true);
}

// Adds the current row to the totals whose condition holds. The row count grows for every kind of
// total, the sum only for Sum, from valueOf when there is one and otherwise from the field.
void Layout::accumulate()
{
    for (const auto& a : r_.aggregates()) {
        if (a->when && !a->when(ctx_)) continue;
        ++a->rows;
        if (a->kind == Aggregate::Kind::Sum) a->total += a->valueOf ? a->valueOf(ctx_) : ctx_.decimal(a->field);
    }
}

void Layout::startPage()
{
    out_->pages.emplace_back();
    const int n = out_->pageCount();
    ctx_.page_ = n;
    for (const auto& a : r_.aggregates())
        if (a->reset == Aggregate::Reset::Page) {
            a->total = rr::Decimal();
            a->rows = 0;
        }
    const PageSetup& p = r_.page();
    y_ = p.marginTop;
    // Room for the footer is reserved by its designed height: a 297 mm page with a 10 mm margin
    // and an 8 mm footer has its body end at 279.
    bottom_ = p.height() - p.marginBottom - (r_.pageFooterBand() ? r_.pageFooterBand()->height : 0);
    inPageFrame_ = true;
    if (Band* h = r_.pageHeaderBand(); h && (n > 1 || r_.pageHeaderOnFirstPage)) place(*h, false);
    if (Band* t = r_.titleBand(); t && n == 1) place(*t, false);
    if (Band* c = r_.columnHeaderBand()) place(*c, false);
    for (int level = 0; level < levels_; ++level) {
        Group* g = groups_[level];
        // A group being started is not marked open until its header is placed, so a page change at
        // that point does not print the header twice.
        if (open_[level] && g->repeatHeader && g->headerBand()) place(*g->headerBand(), false);
    }
    inPageFrame_ = false;
    body_ = false;
    // Where the body of a later page begins, for the keep-together test.
    freshTop_ = p.marginTop + staticHeight(r_.pageHeaderBand()) + staticHeight(r_.columnHeaderBand());
}

void Layout::endPage(bool last)
{
    Band* f = r_.pageFooterBand();
    if (!f || (last && !r_.pageFooterOnLastPage)) return;
    if (!shows(*f)) return;
    double h;
    build(*f, h);
    const PageSetup& p = r_.page();
    // The footer hangs from the bottom margin, not from the end of the body, so it stands at the
    // same place on a short last page.
    emitItems(p.height() - p.marginBottom - h);
}

void Layout::newPage()
{
    if (inPageFrame_) return;   // a page header taller than the page: let it overflow
    // The old page is closed first, because its footer shows the page totals that startPage sets
    // back to zero.
    endPage(false);
    startPage();
}

// Gives the outermost level whose key differs between two rows; the levels inside it change with
// it, even when their own keys are equal. From (A, 1) to (A, 2) gives 1, from (A, 1) to (B, 1)
// gives 0, and equal keys give the number of levels.
int Layout::firstChange(int a, int b) const
{
    for (int level = 0; level < levels_; ++level)
        if (key(a, level) != key(b, level)) return level;
    return levels_;
}

// Sums the designed heights of a band and its child bands. Only the fixed visible flag is looked
// at; print conditions and stretching are not. A null band gives 0.
double Layout::staticHeight(const Band* b)
{
    double h = 0;
    for (; b; b = b->childBand())
        if (b->visible) h += b->height;
    return h;
}

// Height of the whole group that begins at this row: its header and footer, its rows, and the
// headers and footers of the groups inside it. One level with a 5 mm header and footer and three
// rows of 6 mm gives 28 mm.
double Layout::measureGroup(int level, int row) const
{
    auto header = [&](int m) { return staticHeight(groups_[m]->headerBand()); };
    auto footer = [&](int m) { return staticHeight(groups_[m]->footerBand()); };
    double h = 0;
    for (int m = level; m < levels_; ++m) h += header(m);
    for (int j = row; j < rows_; ++j) {
        if (j > row)
            for (int m = firstChange(j - 1, j); m < levels_; ++m) h += header(m);
        h += rowHeights_[j];
        const int ends = j == rows_ - 1 ? 0 : firstChange(j, j + 1);
        for (int m = levels_ - 1; m >= std::max(ends, level); --m) h += footer(m);
        // The group ends with the first row after which its own level or one outside it changes;
        // the last row of the data ends all levels.
        if (ends <= level) break;
    }
    return h;
}

void Layout::startGroup(int level, int row)
{
    Group& g = *groups_[level];
    for (const auto& a : r_.aggregates())
        if (a->reset == Aggregate::Reset::Group && a->group == g.name) {
            a->total = rr::Decimal();
            a->rows = 0;
        }
    if (g.newPage && body_) {
        newPage();
    } else if (g.keepTogether && body_) {
        const double need = measureGroup(level, row);
        const double freshRoom = bottom_ - freshTop_;
        // Moves the group only when a fresh page would hold it. With 80 mm left and 250 mm on a
        // fresh page, a group of 120 mm moves, while one of 300 mm starts where it is, as it must
        // be split anyway.
        if (!fits(need) && need <= freshRoom + 1e-6) newPage();
    }
    if (Band* h = g.headerBand()) place(*h, true);
    open_[level] = 1;
}

// The level is closed only after its footer is placed, so a footer that falls on a new page still
// gets the repeated group header above it.
void Layout::endGroup(int level)
{
    Group& g = *groups_[level];
    if (Band* f = g.footerBand()) place(*f, true);
    open_[level] = 0;
}

// Reads all rows ahead, because a group's end is known only from the key of the next row. It moves
// the dataset's cursor, so run goes back to the first row afterwards. out_ must exist already,
// since building a band registers its fonts and images there.
void Layout::prescan(rr::data::Dataset& ds)
{
    bool keep = false;
    for (Group* g : groups_) keep = keep || g->keepTogether;
    keys_.clear();
    keys_.reserve(size_t(rows_) * levels_);
    if (keep) rowHeights_.assign(size_t(rows_), 0.0);
    Band* d = r_.detailBand();
    ds.first();
    for (int i = 0; i < rows_ && !ds.eof(); ++i) {
        ctx_.row_ = i + 1;
        for (Group* g : groups_) keys_.push_back(g->key ? g->key(ctx_) : ctx_.text(g->keyField));
        if (keep && d && d->visible && (!d->visibleWhen || d->visibleWhen(ctx_))) {
            double h = d->height;
            if (info(*d).stretch) build(*d, h);
            // These items were built only for their height and must not reach a page.
            scratch_.clear();
            rowHeights_[size_t(i)] = h + staticHeight(d->childBand());
        }
        ds.next();
    }
}

std::unique_ptr<PreparedReport> Layout::run()
{
    // Created before anything is built: the font and image tables, and later the pages, are filled
    // in it.
    out_ = std::make_unique<PreparedReport>();
    out_->page = r_.page();
    // Taken once, so the pages agree on the date even when the layout runs past a change of day.
    printDate_ = QString::fromStdString(dateText([] {
        const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        return rr::data::Date{int(today.year()), int(unsigned(today.month())), int(unsigned(today.day()))};
    }()));
    for (const auto& g : r_.groups()) groups_.push_back(g.get());
    levels_ = int(groups_.size());
    open_.assign(size_t(levels_), 0);
    for (const auto& a : r_.aggregates()) {
        a->total = rr::Decimal();
        a->rows = 0;
    }

    rr::data::Dataset* ds = r_.dataset();
    const bool rowsThere = ds && ds->active();
    // The cursor is moved by the layout, so the user's row is remembered here and restored at the
    // end.
    const int keepRecNo = rowsThere ? ds->recNo() : 0;
    rows_ = rowsThere ? ds->recordCount() : 0;
    if (rows_ > 0 && levels_ > 0) prescan(*ds);

    startPage();
    // A report without a dataset prints its detail band once, as row 0. One whose dataset is
    // closed or empty prints no detail, only the page bands and the summary.
    if (!ds) {
        ctx_.row_ = 0;
        placeDetail();
    } else if (rows_ > 0) {
        ds->first();
        for (int i = 0; i < rows_; ++i) {
            ctx_.row_ = i + 1;
            // Groups open from the outermost changed level inwards and close from the innermost
            // outwards. For the keys (A, 1), (A, 2), (B, 1) the first row opens both levels and
            // closes level 1, and the second opens level 1 and closes both.
            const int starts = i == 0 ? 0 : firstChange(i - 1, i);
            for (int level = starts; level < levels_; ++level) startGroup(level, i);
            placeDetail();
            const int ends = i == rows_ - 1 ? 0 : firstChange(i, i + 1);
            for (int level = levels_ - 1; level >= ends; --level) endGroup(level);
            // There is no step past the last row, so the summary and the last page footer are
            // built with the cursor still on it.
            if (i < rows_ - 1) ds->next();
        }
    }
    if (Band* s = r_.summaryBand()) place(*s, true);
    endPage(true);
    ctx_.row_ = 0;
    if (rowsThere && keepRecNo > 0 && ds->active()) ds->setRecNo(keepRecNo);
    // out_ is a member, so it has to be moved out explicitly; a unique_ptr cannot be copied.
    return std::move(out_);
}

// A Layout serves one run only, as its lists are not emptied between runs. The totals are written
// into the report itself, so one report must not be laid out twice at the same time.
std::unique_ptr<PreparedReport> layoutReport(Report& report)
{
    Layout layout(report);
    return layout.run();
}

} // namespace rr::preview
