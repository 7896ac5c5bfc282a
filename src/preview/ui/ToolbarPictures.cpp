#include "preview/ui/ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace rr::preview {

QIcon picture(Picture kind)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 90, 60);
    p.setPen(QPen(ink, 2));
    p.setBrush(ink);
    auto triangle = [&](bool right, double x) {
        QPainterPath t;
        t.moveTo(right ? x : x + 12, 8);
        t.lineTo(right ? x + 12 : x, 16);
        t.lineTo(right ? x : x + 12, 24);
        t.closeSubpath();
        p.drawPath(t);
    };
    auto lens = [&](double cx, double cy, double r) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), r, r);
        p.setPen(QPen(ink, 4));
        p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(28, 28));
        p.setPen(QPen(ink, 2));
    };
    auto printer = [&] {
        p.setBrush(Qt::white);
        p.drawRect(9, 4, 14, 9);
        p.setBrush(ink);
        p.drawRect(4, 12, 24, 10);
        p.setBrush(Qt::white);
        p.drawRect(9, 19, 14, 9);
    };
    switch (kind) {
    case Picture::First:
        p.drawRect(7, 8, 2, 16);
        triangle(false, 11);
        break;
    case Picture::Prior: triangle(false, 10); break;
    case Picture::Next: triangle(true, 10); break;
    case Picture::Last:
        triangle(true, 9);
        p.drawRect(23, 8, 2, 16);
        break;
    case Picture::Sort:
        for (int i = 0; i < 4; ++i) p.drawRect(4, 6 + i * 6, 6 + i * 4, 3);
        p.drawLine(QPointF(25, 5), QPointF(25, 27));
        p.drawLine(QPointF(20, 21), QPointF(25, 27));
        p.drawLine(QPointF(30, 21), QPointF(25, 27));
        break;
    case Picture::ZoomIn:
    case Picture::ZoomOut:
        lens(13, 13, 8);
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        if (kind == Picture::ZoomIn) p.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    case Picture::Search: lens(13, 13, 8); break;
    case Picture::Export:
        p.setBrush(Qt::white);
        p.drawRect(6, 4, 16, 24);
        p.drawLine(QPointF(14, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
        break;
    case Picture::Calculator:
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 18, 26);
        p.setBrush(ink);
        p.drawRect(10, 6, 12, 5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(10 + c * 4, 14 + r * 4, 2, 2);
        break;
    case Picture::PrinterSetup:
        printer();
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(7, 17), QPointF(12, 17));
        break;
    case Picture::Print: printer(); break;
    case Picture::Exit:
        p.setPen(QPen(QColor(170, 30, 30), 4));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Picture::Reload:
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(16, 1), QPointF(22, 6), QPointF(16, 11)}));
        break;
    }
    return QIcon(pm);
}

} // namespace rr::preview
