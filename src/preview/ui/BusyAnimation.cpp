#include "preview/ui/BusyAnimation.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace rr::preview {

namespace {
constexpr int kDots = 12;
}

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kDots;
        update();
    });
}

bool BusyAnimation::animating() const { return timer_->isActive(); }

void BusyAnimation::showEvent(QShowEvent* event)
{
    timer_->start();
    QWidget::showEvent(event);
}

void BusyAnimation::hideEvent(QHideEvent* event)
{
    timer_->stop();
    QWidget::hideEvent(event);
}

void BusyAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double ring = side * 0.36;
    const double dot = side * 0.07;
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kDots; ++i) {
        // The dot at the current frame is the darkest; the ones behind it fade.
        const int age = (frame_ - i + kDots) % kDots;
        QColor c(32, 96, 176);
        c.setAlphaF(1.0 - age / double(kDots) * 0.85);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double a = 2 * M_PI * i / kDots;
        p.drawEllipse(QPointF(ring * std::sin(a), -ring * std::cos(a)), dot, dot);
    }
}

} // namespace rr::preview
