#include "payroll/TfCereProcent.h"

#include "ui_TfCereProcent.h"

#include "payroll/PayrunOperations.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QTimer>

namespace rr::payroll {

TfCereProcent::TfCereProcent(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfCereProcent>())
{
    ui_->setupUi(this);
    setObjectName("fCereProcent");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui_->Edit1->installEventFilter(this);
}

TfCereProcent::~TfCereProcent() = default;

QString TfCereProcent::percent() const { return ui_->Edit1->text().trimmed(); }

void TfCereProcent::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->Edit1->setText(QStringLiteral("0"));
    ui_->Edit1->selectAll();
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

bool TfCereProcent::checked()
{
    if (ParsePercent(percent().toStdString())) return true;
    checking_ = true;
    rr::dialogs().information(kNotANumberText);
    checking_ = false;
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfCereProcent::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the edit checks it; the message of the check itself takes the focus away too.
    if (watched == ui_->Edit1 && event->type() == QEvent::FocusOut && isVisible() && !checking_ && result() == 0 &&
        !ParsePercent(percent().toStdString()))
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) checked();
        });
    return BaseDialog::eventFilter(watched, event);
}

void TfCereProcent::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfCereProcent::accept()
{
    if (checked()) done(QDialog::Accepted);
}

} // namespace rr::payroll
