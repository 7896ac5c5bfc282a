#include "controls/TVeskoButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace rr {

TVeskoButton::TVeskoButton(QWidget* parent) : QWidget(parent)
{
    resize(64, 32);
    CaptionFont = font();
    FirstCaptionFont = font();
    setCursor(Qt::PointingHandCursor);
}

void TVeskoButton::setCaption(const QString& text)
{
    caption_ = text;
    update();
}

void TVeskoButton::setFirstCaption(const QString& text)
{
    firstCaption_ = text;
    registerHotKey();
    update();
}

void TVeskoButton::registerHotKey()
{
    for (QShortcut* s : shortcuts_) delete s;
    shortcuts_.clear();
    if (firstCaption_.isEmpty() || !window()) return;
    const QChar c = firstCaption_.at(0);
    std::vector<QKeySequence> keys;
    if (c.isDigit()) {
        keys.emplace_back(Qt::Key_0 + (c.unicode() - '0'));
        keys.emplace_back(QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (c.unicode() - '0'))));
    } else {
        keys.emplace_back(QString(c.toUpper()));
    }
    for (const auto& k : keys) {
        auto* s = new QShortcut(k, window());
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, &TVeskoButton::ActionExecute);
        shortcuts_.push_back(s);
    }
}

void TVeskoButton::ActionExecute()
{
    // A disabled button's hot key does nothing, as its face does.
    if (!isEnabled() || !isVisible()) return;
    pressed_ = true;
    repaint();
    emit clicked();
    pressed_ = false;
    repaint();
}

void TVeskoButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    update();
}

void TVeskoButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const bool inside = rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    if (inside) emit clicked();
}

void TVeskoButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int W = width(), H = height(), XS = XShadowDepth, YS = YShadowDepth, B = BorderSize;
    QColor from = FromColor, to = ToColor;
    if (!isEnabled()) {
        from = from.lighter(160);
        to = to.lighter(130);
    }
    if (!pressed_ && (XS > 0 || YS > 0)) {
        QRectF shadow(XS, YS, W - XS, H - YS);
        p.setPen(Qt::NoPen);
        if (TrueShadow) {
            QLinearGradient g(shadow.topLeft(), shadow.bottomRight());
            g.setColorAt(0, QColor(0, 0, 0, 110));
            g.setColorAt(1, QColor(0, 0, 0, 20));
            p.setBrush(g);
        } else {
            p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        }
        p.drawRoundedRect(shadow, XRound / 2.0, YRound / 2.0);
    }
    const int ox = pressed_ ? XS : 0, oy = pressed_ ? YS : 0;
    QRectF face(ox, oy, W - XS, H - YS);
    if (B > 0) {
        QPen pen(BorderColor, B);
        p.setPen(pen);
        face.adjust(B / 2.0, B / 2.0, -B / 2.0, -B / 2.0);
    } else {
        p.setPen(Qt::NoPen);
    }
    if (TubeEfect) {
        // From the edges towards the middle the colour moves half-way from FromColor to ToColor.
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        QColor mid((from.red() + to.red()) / 2, (from.green() + to.green()) / 2, (from.blue() + to.blue()) / 2);
        g.setColorAt(0, from);
        g.setColorAt(0.5, mid);
        g.setColorAt(1, from);
        p.setBrush(g);
    } else {
        p.setBrush(from);
    }
    p.drawRoundedRect(face, XRound / 2.0, YRound / 2.0);

    const QRect text(ox + B, oy + B, W - B - XS - B, H - B - YS - B);
    if (!firstCaption_.isEmpty()) {
        if (Decoration) {
            const double s = FirstCaptionFont.pointSizeF() > 0 ? FirstCaptionFont.pointSizeF() : 9;
            const int half = (W - B - XS) / 2;
            p.setPen(QPen(BorderColor, 2));
            p.setBrush(QBrush(from, Qt::DiagCrossPattern));
            p.drawEllipse(QRectF(ox + half - 1.5 * s, oy + B, 3.2 * s, 1.7 * s));
        }
        p.setFont(FirstCaptionFont);
        p.setPen(isEnabled() ? Qt::white : QColor(230, 230, 230));
        p.drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignHCenter | Qt::AlignTop,
                   firstCaption_);
    }
    p.setFont(CaptionFont);
    p.setPen(isEnabled() ? Qt::white : QColor(230, 230, 230));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace rr
