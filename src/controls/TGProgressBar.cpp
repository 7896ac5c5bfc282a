#include "controls/TGProgressBar.h"

#include <QLinearGradient>
#include <QPainter>

namespace rr::controls {

TGProgressBar::TGProgressBar(QWidget* parent, ProgressEstimate::Clock clock) : QWidget(parent), calc_(std::move(clock)) {}

void TGProgressBar::SetMax(qint64 v)
{
    calc_.SetMax(v);
    update();
}

void TGProgressBar::SetMin(qint64 v)
{
    calc_.SetMin(v);
    update();
}

void TGProgressBar::SetPos(qint64 v)
{
    const std::int32_t before = calc_.basePosition();
    if (calc_.SetPos(v) || before != calc_.basePosition()) update();
}

void TGProgressBar::SetCaption(const QString& caption)
{
    calc_.SetCaption(caption.toStdString());
    update();
}

void TGProgressBar::StepIt() { SetPos(calc_.pos() + qint64(calc_.step)); }

void TGProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Button));
    const qint64 lo = calc_.baseMinimum(), hi = calc_.baseMaximum();
    const qint64 at = std::clamp<qint64>(calc_.basePosition(), std::min(lo, hi), std::max(lo, hi));
    const double done = hi > lo ? double(at - lo) / double(hi - lo) : 0.0;
    const QRect bar(r.left(), r.top(), int(r.width() * done), r.height());
    if (bar.width() > 0) {
        if (solid_) {
            p.fillRect(bar, endColor_);
        } else {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, startColor_);
            g.setColorAt(1, endColor_);
            p.fillRect(bar, g);
        }
    }
    QString shown;
    if (textOption_ == toCaption) shown = text();
    else if (textOption_ == toPercent) shown = QString::fromStdString(calc_.percentText());
    if (!shown.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(4, 0, -4, 0), (textCentered_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, shown);
    }
}

} // namespace rr::controls
