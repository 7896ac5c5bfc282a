#include "preview/ReportRenderer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>
#include <stdexcept>

namespace rr::preview {

QFont qtFont(const FontSpec& spec, double pointSize)
{
    QFont f(QString::fromStdString(spec.family));
    const QString family = QString::fromStdString(spec.family).toLower();
    if (family.startsWith(QLatin1String("courier")) || family.contains(QLatin1String("mono"))) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else if (family.startsWith(QLatin1String("times"))) {
        f.setStyleHint(QFont::Serif);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    // Letters as written: no ligatures, so that a PDF's text reads back as it was printed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(pointSize > 0 ? pointSize : 1);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

void applyPageLayout(QPagedPaintDevice& device, const PageSetup& page)
{
    const double w = page.width(), h = page.height();
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter);
    const QPageLayout layout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

namespace {

int qtAlign(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

QPen penOf(double widthMm, double scale)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(widthMm * scale, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawFrame(QPainter& p, const QRectF& r, const Frame& f, double scale)
{
    p.setPen(penOf(f.width, scale));
    if (f.left && f.top && f.right && f.bottom) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    if (f.left) p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top) p.drawLine(r.topLeft(), r.topRight());
    if (f.right) p.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// A one-line text shaped once for a device and font: its glyphs relative to the top of its line
// box, its advance and the height of the box. Captions and values that recur (on every row,
// on every page) are shaped and laid out once, then only placed.
struct ShapedText {
    QList<QGlyphRun> runs;
    double advance = 0;
    double height = 0;
};

// A text the painter's rectangle text would draw as it stands: no tab, line or paragraph
// separator, carriage return or other control character for it to rewrite first, and no
// right-to-left letter for it to order by the painter's direction.
bool shapedAsIs(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c.unicode() == 0x7f ||
            c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    return true;
}

class TextCache {
public:
    const ShapedText& get(const QFont& font, int fontIndex, const QString& text, QPaintDevice* device)
    {
        Key key{fontIndex, text};
        auto it = cache_.find(key);
        if (it != cache_.end()) return *it;
        ShapedText s;
        QTextLayout layout(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(1e6);
            // as the painter's rectangle text does: leading above the line, on a whole pixel
            const double top = std::ceil(std::max(0.0, QFontMetricsF(font, device).leading()));
            line.setPosition(QPointF(0, top));
            s.height = top + line.ascent() + line.descent();   // not rounded up, as there
            s.advance = line.horizontalAdvance();
        }
        layout.endLayout();
        s.runs = layout.glyphRuns();
        if (cache_.size() > 20000) cache_.clear();
        return *cache_.insert(key, std::move(s));
    }

private:
    struct Key {
        int font;
        QString text;
        bool operator==(const Key& o) const { return font == o.font && text == o.text; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.text); }
    QHash<Key, ShapedText> cache_;
};

void renderPage(QPainter& painter, const PreparedReport& report, int pageIndex, double scale, QPointF origin,
                TextCache& cache)
{
    const PreparedPage& page = report.pages.at(pageIndex);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // Point sizes that give the printed size at this scale on this device.
    std::vector<QFont> fonts;
    fonts.reserve(report.fonts.size());
    for (const auto& f : report.fonts) fonts.push_back(qtFont(f.spec, f.spec.size * 25.4 * scale / dpi));
    int currentFont = -1;
    bool penForText = false;   // the painter's pen is the texts' black one

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(origin.x() + mm.x() * scale, origin.y() + mm.y() * scale, mm.width() * scale,
                      mm.height() * scale);
    };
    const double padding = 0.6 * scale;
    for (const auto& it : page.items) {
        const QRectF r = toDevice(it.rect);
        switch (it.kind) {
        case DrawItem::Kind::Text: {
            if (it.frame.any()) {
                drawFrame(painter, r, it.frame, scale);
                penForText = false;
            }
            if (it.text.isEmpty()) break;
            if (!penForText) {
                painter.setPen(Qt::black);
                penForText = true;
            }
            QRectF tr = r;
            if (it.frame.any()) tr.adjust(padding, 0, -padding, 0);
            const QString text = report.itemText(it, pageIndex);
            const bool plain = !report.fonts[size_t(it.font)].spec.underline;
            // one line at its place, as the painter's rectangle text puts it (vertically
            // centred, or at the top of its line), without laying it out again
            auto drawLine = [&](const QRectF& box, const QString& line, bool centred) {
                if (!plain || !shapedAsIs(line)) {
                    if (it.font != currentFont) {   // glyph runs carry their own fonts
                        painter.setFont(fonts[size_t(it.font)]);
                        currentFont = it.font;
                    }
                    painter.drawText(box, qtAlign(it.align) | (centred ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextDontClip,
                                     line);
                    return;
                }
                const ShapedText& s = cache.get(fonts[size_t(it.font)], it.font, line, painter.device());
                double x = box.x();
                if (it.align == Align::Right) x = box.right() - s.advance;
                else if (it.align == Align::Center) x = box.x() + (box.width() - s.advance) / 2;
                const QPointF at(x, centred ? box.y() + (box.height() - s.height) / 2 : box.y());
                for (const QGlyphRun& run : s.runs) painter.drawGlyphRun(at, run);
            };
            if (!it.lines) {
                drawLine(tr, text, true);
            } else {
                const double lh = report.fonts[size_t(it.font)].lineHeight * scale;
                const QStringList lines = text.split(QLatin1Char('\n'));
                QRectF line(tr.x(), tr.y(), tr.width(), lh);
                for (const auto& l : lines) {
                    if (!l.isEmpty()) drawLine(line, l, false);
                    line.translate(0, lh);
                }
            }
            break;
        }
        case DrawItem::Kind::Line:
            painter.setPen(penOf(it.pen, scale));
            penForText = false;
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DrawItem::Kind::Box:
            drawFrame(painter, r, it.frame.any() ? it.frame : Frame::all(it.pen), scale);
            penForText = false;
            break;
        case DrawItem::Kind::RichText:
            RichTextLayout::draw(painter, *report.documents.at(size_t(it.document)), it.sliceTop, it.rect.height(), r,
                                 scale);
            break;
        case DrawItem::Kind::Image: {
            const QImage& img = report.images.at(size_t(it.image));
            QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            QRectF target(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                          s.height());
            painter.drawImage(target, img);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace

void renderPage(QPainter& painter, const PreparedReport& report, int pageIndex, double scale, QPointF origin)
{
    TextCache cache;
    renderPage(painter, report, pageIndex, scale, origin, cache);
}

void renderPages(QPainter& painter, QPagedPaintDevice& device, const PreparedReport& report,
                 const std::vector<int>& pages)
{
    const double scale = device.logicalDpiX() / 25.4;
    TextCache cache;
    bool first = true;
    for (int i : pages) {
        if (!first) device.newPage();
        first = false;
        renderPage(painter, report, i, scale, {}, cache);
    }
}

void writePdfFile(const PreparedReport& report, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Riradur"));
    if (!title.isEmpty()) writer.setTitle(title);
    applyPageLayout(writer, report.page);
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("cannot write " + path.toStdString());
    std::vector<int> pages;
    for (int i = 0; i < report.pageCount(); ++i) pages.push_back(i);
    renderPages(painter, writer, report, pages);
    painter.end();
}

} // namespace rr::preview
