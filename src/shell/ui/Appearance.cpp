#include "shell/ui/Appearance.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace rr {

QPixmap LoadBackgroundPicture(const QString& file)
{
    QPixmap picture;
    if (!file.isEmpty() && picture.load(file) && !picture.isNull()) return picture;
    picture = QPixmap();
    if (picture.load(QString::fromLatin1(kFallbackBackground)) && !picture.isNull()) return picture;
    return QPixmap();
}

bool LoadBackground(QLabel& image, const QString& file, bool stretch)
{
    const QPixmap picture = LoadBackgroundPicture(file);
    image.setScaledContents(stretch);
    image.setAlignment(stretch ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    image.setAutoFillBackground(true);
    if (picture.isNull()) {
        image.clear();
        return false;
    }
    image.setPixmap(picture);
    return true;
}

bool LoadBackground(QLabel& image, const rr::data::Tdm& dm)
{
    return LoadBackground(image, QString::fromStdString(dm.fisierFundal), dm.settings.Strech);
}

void PaintBackground(QPainter& painter, const QRect& area, const QPixmap& picture, bool stretch,
                     const QColor& plain)
{
    if (picture.isNull() || !stretch) painter.fillRect(area, plain);
    if (picture.isNull()) return;
    painter.save();
    painter.setClipRect(area);
    if (stretch)
        painter.drawPixmap(area, picture);
    else
        painter.drawPixmap(area.topLeft(), picture);
    painter.restore();
}

void RestyleButtons(QApplication& application)
{
    (void)application;
    const QWidgetList forms = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> form : forms) {
        if (!form) continue;
        const QList<QWidget*> components = form->findChildren<QWidget*>();
        for (const QPointer<QWidget> component : components) {
            if (auto* b = qobject_cast<TVeskoButton*>(component.data())) {
                b->XShadowDepth = 0;
                b->YShadowDepth = 2;
                b->TrueShadow = false;
                b->YRound = 5;
                b->XRound = 5;
                b->BorderSize = 0;
                b->UpdatePaint();
            }
            QApplication::processEvents();
        }
        QApplication::processEvents();
    }
}

} // namespace rr
