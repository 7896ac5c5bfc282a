#include "personnel/TfFisa.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rr::personnel {

TfFisa::TfFisa(QWidget* parent) : BaseDialog(parent)
{
    setObjectName("fFisa");
    setWindowTitle("Fisa");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fisa_ = new QTextEdit(this);
    fisa_->setObjectName("fisa");
    fisa_->setAcceptRichText(true);
    layout->addWidget(fisa_, 1);
    auto* bar = new QWidget(this);
    bar->setObjectName("Panel1");
    auto* barLayout = new QHBoxLayout(bar);
    ok_ = new QPushButton("&De acord", bar);
    ok_->setObjectName("JvXPButton1");
    cancel_ = new QPushButton("Re&nunta", bar);
    cancel_->setObjectName("JvXPButton2");
    for (auto* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }
    barLayout->addWidget(ok_);
    barLayout->addStretch(1);
    barLayout->addWidget(cancel_);
    layout->addWidget(bar);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfFisa::showEvent(QShowEvent* event)
{
    const QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                        : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->availableGeometry());
    BaseDialog::showEvent(event);
    fisa_->setFocus();
}

} // namespace rr::personnel
