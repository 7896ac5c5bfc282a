#include "preview/ui/TfAsteptati.h"

#include "preview/ui/BusyAnimation.h"
#include "ui_TfAsteptati.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace rr::preview {

TfAsteptati::TfAsteptati(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfAsteptati>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fAsteptati"));
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    jga1 = ui->jga1;
    jga2 = ui->jga2;
    setFixedSize(305, 124);
    // The texts' sizes are in pixels.
    QFont f1 = Label1->font();
    f1.setPixelSize(21);
    Label1->setFont(f1);
    QFont f2 = Label2->font();
    f2.setPixelSize(16);
    Label2->setFont(f2);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

TfAsteptati::~TfAsteptati() = default;

void TfAsteptati::showNow()
{
    show();
    raise();
    repaint();
    QCoreApplication::processEvents();
}

} // namespace rr::preview
