#include "payroll/TfCereValoare.h"

#include "ui_TfCereValoare.h"

#include "payroll/PayrunOperations.h"
#include "shell/Dialogs.h"

#include <QKeyEvent>

namespace rr::payroll {

TfCereValoare::TfCereValoare(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCereValoare>())
{
    ui_->setupUi(this);
    setObjectName("fCereValoare");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

TfCereValoare::~TfCereValoare() = default;

void TfCereValoare::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    workingDays_ = 0;
    try {
        if (StartWithWorkingDays || RefuseAboveWorkingDays) workingDays_ = MonthWorkingDays(dm_);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->Edit1->setText(StartWithWorkingDays ? QString::number(workingDays_) : QStringLiteral("0"));
    ui_->Edit1->selectAll();
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

void TfCereValoare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfCereValoare::accept()
{
    bool whole = false;
    const int v = ui_->Edit1->text().trimmed().toInt(&whole);
    if (!whole) {
        rr::dialogs().information(kNotANumberText);
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (v < 0) return;   // ignored: the prompt stays open
    if ((StartWithWorkingDays || RefuseAboveWorkingDays) && v > workingDays_) {
        rr::dialogs().information(kBadValueText);
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    value_ = v;
    done(QDialog::Accepted);
}

} // namespace rr::payroll
