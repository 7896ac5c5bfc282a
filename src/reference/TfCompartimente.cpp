#include "reference/TfCompartimente.h"

#include "ui_TfCompartimente.h"

#include <QKeyEvent>

namespace rr::reference {

TfCompartimente::TfCompartimente(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfCompartimente>())
{
    ui_->setupUi(this);
    setObjectName("fCompartimente");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ui_->jb1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->jb2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCompartimente::~TfCompartimente() = default;

void TfCompartimente::setName(const QString& name) { ui_->DBEdit1->setText(name); }
QString TfCompartimente::name() const { return ui_->DBEdit1->text(); }

void TfCompartimente::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TfCompartimente::keyPressEvent(QKeyEvent* event)
{
    // in the name Enter acts as "De acord"
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ui_->DBEdit1->hasFocus()) {
        done(QDialog::Accepted);
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
