#include "shell/ui/TfSplash.h"

#include "ground/Installation.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rr {

TfSplash::TfSplash(QWidget* parent) : QDialog(parent)
{
    setObjectName("fSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(338, 342);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    Image1_ = new QLabel(this);
    Image1_->setObjectName("Image1");
    Image1_->setAlignment(Qt::AlignCenter);
    Image1_->setScaledContents(true);
    QPixmap picture(QString::fromStdString(rr::installationFile("splash.png")));
    if (!picture.isNull()) Image1_->setPixmap(picture);
    else Image1_->setText("Riradur");
    Image1_->setFixedSize(254, 320);
    layout->addWidget(Image1_, 0, Qt::AlignHCenter);
    bara_ = new QProgressBar(this);
    bara_->setObjectName("bara");
    bara_->setFixedHeight(22);
    bara_->setTextVisible(false);
    layout->addWidget(bara_);
    Label1_ = new QLabel(bara_);
    Label1_->setObjectName("Label1");
    Label1_->setAlignment(Qt::AlignCenter);
    Label1_->setAttribute(Qt::WA_TranslucentBackground);
    connect(bara_, &QProgressBar::valueChanged, this, &TfSplash::baraChange);
    baraChange();
}

void TfSplash::setSteps(int maximum)
{
    bara_->setRange(0, std::max(1, maximum));
    bara_->setValue(0);
    baraChange();
}

void TfSplash::step(int position)
{
    bara_->setValue(position);
    QApplication::processEvents();
}

void TfSplash::baraChange()
{
    const int max = std::max(1, bara_->maximum());
    Label1_->setText(QString::number(bara_->value() * 100 / max) + "%");
    Label1_->resize(bara_->size());
}

} // namespace rr
