#include "admin/TfProcentIndexare.h"

#include "ui_TfProcentIndexare.h"

#include "admin/BulkPay.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::admin {

TfProcentIndexare::TfProcentIndexare(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfProcentIndexare>())
{
    ui_->setupUi(this);
    setObjectName("fProcentIndexare");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

TfProcentIndexare::~TfProcentIndexare() = default;

QString TfProcentIndexare::percent() const { return ui_->Edit1->text().trimmed(); }

void TfProcentIndexare::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->Edit1->setText(QStringLiteral("0"));
    ui_->Edit1->selectAll();
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

void TfProcentIndexare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfProcentIndexare::accept()
{
    if (ParseIndexPercent(percent().toStdString())) {
        done(QDialog::Accepted);
        return;
    }
    rr::dialogs().warning(kBadIndexPercent);
    done(QDialog::Rejected);
}

} // namespace rr::admin
