#include "ground/ui/TfCerePerioada.h"

#include "ui_TfCerePerioada.h"

#include "ground/Decimal.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

namespace rr {

TfCerePerioada::TfCerePerioada(WorkingMonth month, QWidget* parent)
    : BaseDialog(parent), month_(std::move(month)), ui_(std::make_unique<Ui::TfCerePerioada>())
{
    ui_->setupUi(this);
    setObjectName("fCerePerioada");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfCerePerioada::confirm);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCerePerioada::~TfCerePerioada() = default;

int TfCerePerioada::fromMonth() const { return ui_->luna1->currentIndex() + 1; }
int TfCerePerioada::toMonth() const { return ui_->luna2->currentIndex() + 1; }
QString TfCerePerioada::percent() const { return ui_->procent->text().trimmed(); }

void TfCerePerioada::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    for (QComboBox* combo : {ui_->luna1, ui_->luna2}) {
        combo->clear();
        const int working = month_.month();
        for (int m = 1; m <= working && m <= 12; ++m) combo->addItem(QString::fromUtf8(kMonthNames[m]));
        combo->setCurrentIndex(combo->count() - 1);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Label3, ui_->procent, ui_->Label4}) w->setVisible(!HidePercent);
    ui_->luna1->setFocus(Qt::OtherFocusReason);
}

void TfCerePerioada::confirm()
{
    if (toMonth() < fromMonth()) {
        ui_->luna1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!HidePercent && !ParsePercent(percent().toStdString())) {
        rr::dialogs().information(kNotANumberText);
        ui_->procent->setFocus(Qt::OtherFocusReason);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace rr
