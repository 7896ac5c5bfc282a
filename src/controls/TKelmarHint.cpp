#include "controls/TKelmarHint.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QToolTip>

#include <cstdlib>
#include <stdexcept>

namespace rr {

namespace {

bool isTextShape(TKelmarHint::ShapeKind k)
{
    return k == TKelmarHint::ShapeKind::skText || k == TKelmarHint::ShapeKind::skNotText;
}

// a * b / c rounded to the nearest whole number, halves away from zero (c > 0).
int mulDiv(int a, int b, int c)
{
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) * 2 + c) / (2LL * c);
    return static_cast<int>(n < 0 ? -q : q);
}

QFont smallerByOne(QFont f)
{
    if (f.pointSizeF() > 1) f.setPointSizeF(f.pointSizeF() - 1);
    else if (f.pixelSize() > 1) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

// The pixels a painting fills, as a region of a w by h window.
template <typename Paint>
QRegion regionOf(int w, int h, Paint paint)
{
    QBitmap bits(std::max(1, w), std::max(1, h));
    bits.fill(Qt::color0);
    QPainter p(&bits);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    paint(p);
    p.end();
    return QRegion(bits);
}

void fillRegion(QPainter& p, const QRegion& r, const QColor& color)
{
    for (const QRect& part : r) p.fillRect(part, color);
}

// The one-pixel border inside a region.
QRegion innerBorder(const QRegion& r)
{
    const QRegion inner = r & r.translated(1, 0) & r.translated(-1, 0) & r.translated(0, 1) & r.translated(0, -1);
    return r - inner;
}

} // namespace

// ------------------------------------------------------------------ the settings

TKelmarHint::TKelmarHint(QObject* parent) : QObject(parent)
{
    Font.setBold(false);
    hideTimer_.setSingleShot(true);
    hideTimer_.setTimerType(Qt::PreciseTimer);   // not before its pause
    connect(&hideTimer_, &QTimer::timeout, this, &TKelmarHint::hideHint);
}

TKelmarHint::~TKelmarHint()
{
    setEnabled(false);
    delete window_;
}

void TKelmarHint::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    if (!qApp) return;
    if (on) {
        // A new hint window, which takes the font of the moment.
        delete window_;
        window_ = nullptr;
        QToolTip::hideText();
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        hideHint();
    }
}

void TKelmarHint::showHint(const QPoint& globalPos, const QString& text, int hideAfter)
{
    if (!window_) window_ = new TKelmarHintWindow(*this);
    // The rectangle the application gives a hint: its text and a small margin, below the pointer.
    const QFont& font = isTextShape(Shape) ? window_->windowFont() : Font;
    const QSize size = QFontMetrics(font).size(0, text) + QSize(6, 2);
    window_->ActivateHint(QRect(globalPos + QPoint(0, 20), size), text);
    const int pause = hideAfter > 0 ? hideAfter : HideTimeout;
    if (pause > 0) hideTimer_.start(pause);
}

void TKelmarHint::hideHint()
{
    hideTimer_.stop();
    if (window_) window_->hide();
}

bool TKelmarHint::eventFilter(QObject* watched, QEvent* event)
{
    if (!enabled_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* help = static_cast<QHelpEvent*>(event);
        if (w && !w->toolTip().isEmpty()) {
            showHint(help->globalPos(), w->toolTip(), w->toolTipDuration());
            return true;   // instead of the standard hint
        }
        hideHint();
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (watched != window_) hideHint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the window

TKelmarHintWindow::TKelmarHintWindow(TKelmarHint& settings)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), settings_(settings), textColor_(settings.TextColor),
      windowFont_(settings.Font)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!IsTrueTypeFont(windowFont_)) {
        windowFont_ = QFont(FallbackFamily(), 16, QFont::Bold);
    }
    canvasFont_ = windowFont_;
}

TKelmarHintWindow::~TKelmarHintWindow()
{
    DeleteRegions();
    clearMask();
}

void TKelmarHintWindow::DeleteRegions()
{
    shape_ = frame_ = shadow_ = QRegion();
}

QSize TKelmarHintWindow::CalcSize(const QString& text) const { return QFontMetrics(canvasFont_).size(0, text); }

namespace {

// The font the family resolves to on this machine has TrueType or OpenType (CFF) outlines.
bool HasOutlines(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && (!raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty());
}

} // namespace

QStringList TKelmarHintWindow::FallbackFamilies = {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};

QString TKelmarHintWindow::FallbackFamily()
{
    for (const QString& family : FallbackFamilies)
        if (HasOutlines(QFont(family, 16, QFont::Bold))) return family;
    return FallbackFamilies.isEmpty() ? QStringLiteral("DejaVu Sans") : FallbackFamilies.back();
}

bool TKelmarHintWindow::IsTrueTypeFont(const QFont& font)
{
    canvasFont_ = font;
    return HasOutlines(font);
}

void TKelmarHintWindow::SetTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

void TKelmarHintWindow::SetFont(const QFont& font)
{
    windowFont_ = font;
    if (!IsTrueTypeFont(font)) {
        windowFont_.setFamily(FallbackFamily());
        canvasFont_ = windowFont_;
        throw std::runtime_error("Please select a TrueType font for Hint");
    }
    canvasFont_ = font;
}

void TKelmarHintWindow::ActivateHint(QRect r, const QString& text)
{
    using K = TKelmarHint::ShapeKind;
    text_ = text;
    r.adjust(0, 0, 6, 4);
    DeleteRegions();
    const K kind = settings_.Shape;
    if (!isTextShape(kind)) {
        canvasFont_ = settings_.Font;
        r.adjust(0, 0, 6, 6);
        const int w = r.width(), h = r.height();
        switch (kind) {
        case K::skEllipse: shape_ = QRegion(0, 0, w, h, QRegion::Ellipse); break;
        case K::skRectangle: shape_ = QRegion(0, 0, w, h); break;
        case K::skRoundRectangle:
            shape_ = regionOf(w, h, [&](QPainter& p) { p.drawRoundedRect(QRectF(0, 0, w, h), 12.5, 12.5); });
            break;
        case K::skCircle:
            // Two ellipses side by side, overlapping in the middle third.
            shape_ = QRegion(0, 0, w / 2 + w / 6, h, QRegion::Ellipse) |
                     QRegion(w / 2 - w / 6, 0, w - (w / 2 - w / 6), h, QRegion::Ellipse);
            break;
        default: break;
        }
        frame_ = shape_;
        shadow_ = shape_;
        if (kind != K::skCircle) shadow_ = shape_.translated(-2, 2) - shape_;
        canvasFont_ = smallerByOne(settings_.Font);
    } else {
        canvasFont_ = windowFont_;
        const QSize size = CalcSize(text) + QSize(6, 6);
        // The letters of the text written at the top left corner.
        QFont letters = windowFont_;
        letters.setStyleStrategy(QFont::NoAntialias);
        shape_ = regionOf(size.width(), size.height(), [&](QPainter& p) {
            p.setPen(Qt::color1);
            p.setFont(letters);
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
        });
        frame_ = shape_;
        if (kind == K::skText) {
            shadow_ = shape_.translated(-2, 2);
        } else {
            shadow_ = shape_;
            shape_ = shape_ | shadow_;
        }
    }
    setMask(shape_);
    setGeometry(r);
    show();
    raise();
    update();
}

void TKelmarHintWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isTextShape(settings_.Shape)) {
        p.fillRect(rect(), QColor(128, 128, 128));
        fillRegion(p, shadow_, settings_.TextColor);
        PaintCanvas(p);
        p.setFont(canvasFont_);
        p.setPen(settings_.TextColor);
        p.drawText(QRect(8, 5, width(), height()), Qt::AlignLeft | Qt::AlignTop, text_);
    } else {
        fillRegion(p, shadow_, Qt::black);
        PaintCanvas(p);
    }
    if (settings_.HasFrame) fillRegion(p, innerBorder(frame_), settings_.FrameColor);
}

void TKelmarHintWindow::PaintCanvas(QPainter& p)
{
    if (settings_.Background == TKelmarHint::BackgroundKind::bkPicture) {
        if (settings_.Picture.isNull()) {
            // Nothing to tile: the gradient from the next paint on.
            settings_.Background = TKelmarHint::BackgroundKind::bkFill;
            return;
        }
        p.drawTiledPixmap(rect(), settings_.Picture);
        return;
    }
    switch (settings_.FillMode) {
    case TKelmarHint::FillType::GradUpDown: GradientUpDown(p); break;
    case TKelmarHint::FillType::GradLeftRight: GradientLeftRight(p); break;
    case TKelmarHint::FillType::GradDiagonal1: GradientDiagonal1(p); break;
    case TKelmarHint::FillType::GradDiagonal2: GradientDiagonal2(p); break;
    }
}

namespace {

// start + (end - start) * n / d per channel: rounded, or truncated towards zero.
QColor between(const QColor& a, const QColor& b, int n, int d, bool rounded)
{
    auto channel = [&](int s, int e) { return rounded ? s + mulDiv(e - s, n, d) : s + (e - s) * n / d; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

void TKelmarHintWindow::GradientUpDown(QPainter& p)
{
    const int w = width(), h = height();
    for (int i = 0; i < 256; ++i) {
        const int top = mulDiv(h, i, 256), bottom = mulDiv(h, i + 1, 256);
        p.fillRect(0, top, w, bottom - top, between(settings_.StartColor, settings_.EndColor, i, 255, true));
    }
}

void TKelmarHintWindow::GradientLeftRight(QPainter& p)
{
    const int w = width(), h = height();
    if (w <= 0) return;
    for (int x = 0; x <= w; ++x) p.fillRect(x, 0, 1, h, between(settings_.StartColor, settings_.EndColor, x, w, false));
}

void TKelmarHintWindow::GradientDiagonal1(QPainter& p)
{
    const int w = width(), h = height();
    for (int x = 0; x <= w + h; ++x) {
        p.setPen(between(settings_.StartColor, settings_.EndColor, x, w + h, false));
        p.drawLine(x, 0, 0, x);
    }
}

void TKelmarHintWindow::GradientDiagonal2(QPainter& p)
{
    const int w = width(), h = height();
    for (int x = 0; x <= w + h; ++x) {
        p.setPen(between(settings_.StartColor, settings_.EndColor, x, w + h, false));
        p.drawLine(0, h - x, x, h);
    }
}

} // namespace rr
