#include "controls/Tbzip2.h"

#include "controls/Bzip2Stream.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace rr::controls {

namespace {
constexpr int kFormWidth = 500;
constexpr int kBarSteps = 1000;   // the bar counts thousandths: the source may exceed 2 GiB
} // namespace

Tbzip2::Tbzip2(QWidget* owner) : QObject(owner), owner_(owner)
{
    forma_ = new QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    forma_->setObjectName("forma");
    forma_->resize(kFormWidth, 60);
    pan_ = new QFrame(forma_);
    pan_->setObjectName("pan");
    pan_->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(forma_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pan_);
    pb_ = new QProgressBar(pan_);
    pb_->setObjectName("pb");
    pb_->setTextVisible(false);
    pb_->setGeometry(5, 5, kFormWidth - 10, 24);
    pb_->setRange(0, kBarSteps);
    pb_->setValue(0);
    lb_ = new QLabel(pan_);
    lb_->setObjectName("lb");
    lb_->setAlignment(Qt::AlignCenter);
    lb_->setGeometry(0, 60 - 24, kFormWidth, 24);
    QFont f = lb_->font();
    f.setPointSize(12);
    lb_->setFont(f);
}

Tbzip2::~Tbzip2() { delete forma_.data(); }

void Tbzip2::SetBlockSize(int v)
{
    if (v >= 1 && v <= 9) blockSize_ = v;
}

void Tbzip2::SetBufferSize(int v)
{
    if (v >= 1 && v <= 4096) bufferSize_ = v;
}

void Tbzip2::showWindow(const QString& text)
{
    forma_->resize(kFormWidth, 60);
    QPalette pal = forma_->palette();
    pal.setColor(QPalette::Window, culoare_);
    forma_->setPalette(pal);
    forma_->setAutoFillBackground(true);
    lb_->setText(text);
    pb_->setValue(0);
    // In the middle of the main window (the owner's window), else of the screen.
    QWidget* main = owner_ ? owner_->window() : QApplication::activeWindow();
    QRect over = main ? main->frameGeometry() : (forma_->screen() ? forma_->screen()->availableGeometry() : QRect());
    if (over.isValid()) forma_->move(over.center() - QPoint(forma_->width() / 2, forma_->height() / 2));
    forma_->show();
    QCoreApplication::processEvents();
}

void Tbzip2::showProgress(qint64 position, qint64 size)
{
    pb_->setValue(size > 0 ? int(position * kBarSteps / size) : 0);
}

void Tbzip2::Decompress(QIODevice& source, QIODevice& destination)
{
    showWindow(QStringLiteral("Asteptati se decomprima ......"));
    Bzip2Options o;
    o.bufferBytes = bufferSize_ * 1024;
    o.progress = [this](qint64 p, qint64 s) { showProgress(p, s); };
    o.afterCall = [] { QCoreApplication::processEvents(); };
    bzip2Decompress(source, destination, o);
}

void Tbzip2::Compress(QIODevice& source, QIODevice& destination)
{
    showWindow(QStringLiteral("Asteptati se comprima ......"));
    Bzip2Options o;
    o.bufferBytes = bufferSize_ * 1024;
    o.blockSize = blockSize_;
    o.progress = [this](qint64 p, qint64 s) { showProgress(p, s); };
    o.afterCall = [] { QCoreApplication::processEvents(); };
    bzip2Compress(source, destination, o);
    forma_->hide();
}

} // namespace rr::controls
