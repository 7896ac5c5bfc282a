#include "ground/ui/TfCereValoare.h"

#include "ui_TfCereValoare.h"

#include "ground/Decimal.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr {

TfCereValoare::TfCereValoare(WorkingMonth month, QWidget* parent)
    : BaseDialog(parent), month_(std::move(month)), ui_(std::make_unique<Ui::TfCereValoare>())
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
        if (WorkedDaysMode || LeaveDaysMode == 1) workingDays_ = month_.workingDays();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->Edit1->setText(WorkedDaysMode ? QString::number(workingDays_) : QStringLiteral("0"));
    if (MonthMode == 1) {
        ui_->Label1->setText(kMonthPrompt);
        if (const int working = month_.month(); working >= 2) ui_->Edit1->setText(QString::number(working - 1));
    } else {
        if (LeaveDaysMode == 1) ui_->Label1->setText(kLeaveDaysPrompt);
        if (WorkedDaysMode) ui_->Label1->setText(kWorkedDaysPrompt);
    }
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
    value_ = -1;
    bool whole = false;
    const int v = ui_->Edit1->text().trimmed().toInt(&whole);
    if (!whole) rr::dialogs().information(kNotANumberText);
    else value_ = v;
    bool refused = !whole || value_ < 0;
    if (!refused && (LeaveDaysMode == 1 || WorkedDaysMode) && value_ > workingDays_) {
        rr::dialogs().information(kBadValueText);
        refused = true;
    }
    if (MonthMode == 1 && (value_ < 1 || value_ > 12)) {
        rr::dialogs().information(kBadValueText);
        refused = true;
    }
    if (refused) {
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace rr
