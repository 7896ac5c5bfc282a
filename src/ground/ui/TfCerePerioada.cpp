#include "payroll/TfCerePerioada.h"

#include "ui_TfCerePerioada.h"

#include "data/Tdm.h"
#include "payroll/PayrunOperations.h"
#include "ground/Dialogs.h"

namespace rr::payroll {

TfCerePerioada::TfCerePerioada(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCerePerioada>())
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
        for (int m = 1; m <= dm_.lunaCurenta && m <= 12; ++m)
            combo->addItem(QString::fromStdString(dm_.numeLuni[m]));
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

} // namespace rr::payroll
