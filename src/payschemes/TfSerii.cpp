#include "payschemes/TfSerii.h"

#include "ui_TfSerii.h"

namespace rr::payschemes {

TfSerii::TfSerii(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfSerii>())
{
    ui_->setupUi(this);
    setObjectName("fSerii");
    connect(ui_->bDeAcord, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->bRenunta, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfSerii::~TfSerii() = default;

QString TfSerii::dela() const { return ui_->dela->text(); }
QString TfSerii::panala() const { return ui_->panala->text(); }
void TfSerii::setDela(const QString& text) { ui_->dela->setText(text); }
void TfSerii::setPanala(const QString& text) { ui_->panala->setText(text); }

void TfSerii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->dela->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::payschemes
