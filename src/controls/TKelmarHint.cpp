#include "controls/TKelmarHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace rr {

namespace {

class HintWindow : public QWidget {
public:
    explicit HintWindow(TKelmarHint& settings)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), settings_(settings)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void showText(const QPoint& at, const QString& text)
    {
        text_ = text;
        QFontMetrics fm(settings_.Font);
        const QSize textSize = fm.size(0, text);
        // Room for the shape around the text, as the hint widens its rectangle.
        const int w = textSize.width() + 12 + 8, h = textSize.height() + 10 + 6;
        resize(w, h);
        setMask(shape(QRect(0, 0, w, h)));
        move(at + QPoint(2, 18));
        show();
        raise();
        update();
    }

    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = rect();
        p.fillRect(r, QColor(128, 128, 128));
        QPainterPath path = pathOf(r);
        if (settings_.Background == TKelmarHint::BackgroundKind::bkPicture && !settings_.Picture.isNull()) {
            p.fillPath(path, QBrush(settings_.Picture));
        } else {
            QPointF a, b;
            switch (settings_.FillMode) {
            case TKelmarHint::FillType::GradUpDown: a = r.topLeft(); b = r.bottomLeft(); break;
            case TKelmarHint::FillType::GradLeftRight: a = r.topLeft(); b = r.topRight(); break;
            case TKelmarHint::FillType::GradDiagonal1: a = r.topLeft(); b = r.bottomRight(); break;
            case TKelmarHint::FillType::GradDiagonal2: a = r.topRight(); b = r.bottomLeft(); break;
            }
            QLinearGradient g(a, b);
            g.setColorAt(0, settings_.StartColor);
            g.setColorAt(1, settings_.EndColor);
            p.fillPath(path, g);
        }
        p.setFont(settings_.Font);
        p.setPen(settings_.TextColor);
        p.drawText(QRect(8, 5, r.width(), r.height()), Qt::AlignLeft | Qt::AlignTop, text_);
        if (settings_.HasFrame) {
            p.setPen(QPen(settings_.FrameColor, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }

private:
    QPainterPath pathOf(const QRect& r) const
    {
        QPainterPath path;
        const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (settings_.Shape) {
        case TKelmarHint::ShapeKind::skEllipse: path.addEllipse(f); break;
        case TKelmarHint::ShapeKind::skCircle: {
            const int w = r.width();
            path.addEllipse(QRectF(0, 0, w / 2 + w / 6, r.height()));
            QPainterPath second;
            second.addEllipse(QRectF(w / 2 - w / 6, 0, w - (w / 2 - w / 6), r.height()));
            path = path.united(second);
            break;
        }
        case TKelmarHint::ShapeKind::skRectangle: path.addRect(f); break;
        case TKelmarHint::ShapeKind::skRoundRectangle: path.addRoundedRect(f, 12.5, 12.5); break;
        }
        return path;
    }
    QRegion shape(const QRect& r) const { return QRegion(pathOf(r).toFillPolygon().toPolygon()); }

    TKelmarHint& settings_;
    QString text_;
};

} // namespace

TKelmarHint::TKelmarHint(QObject* parent) : QObject(parent)
{
    Font.setBold(false);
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
    if (on)
        qApp->installEventFilter(this);
    else {
        qApp->removeEventFilter(this);
        hideHint();
    }
}

void TKelmarHint::showHint(const QPoint& globalPos, const QString& text)
{
    if (!window_) window_ = new HintWindow(*this);
    static_cast<HintWindow*>(window_)->showText(globalPos, text);
}

void TKelmarHint::hideHint()
{
    if (window_) window_->hide();
}

bool TKelmarHint::eventFilter(QObject* watched, QEvent* event)
{
    if (enabled_ && event->type() == QEvent::ToolTip) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* help = static_cast<QHelpEvent*>(event);
        if (w && !w->toolTip().isEmpty()) {
            showHint(help->globalPos(), w->toolTip());
            return true;   // instead of the standard hint
        }
        hideHint();
    } else if (enabled_ && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress)) {
        hideHint();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rr
