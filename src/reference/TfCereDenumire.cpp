#include "reference/TfCereDenumire.h"

#include "ui_TfCereDenumire.h"

#include <QKeyEvent>

namespace rr::reference {

TfCereDenumire::TfCereDenumire(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfCereDenumire>())
{
    ui_->setupUi(this);
    setObjectName("fCereDenumire");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (QLineEdit* e : {ui_->Edit1, ui_->Edit2, ui_->Edit3})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
    connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCereDenumire::~TfCereDenumire() = default;

void TfCereDenumire::setTexts(const QString& name, const QString& cod, const QString& codc)
{
    ui_->Edit1->setText(name.toUpper());
    ui_->Edit2->setText(cod.toUpper());
    ui_->Edit3->setText(codc.toUpper());
}
QString TfCereDenumire::name() const { return ui_->Edit1->text(); }
QString TfCereDenumire::cod() const { return ui_->Edit2->text(); }
QString TfCereDenumire::codc() const { return ui_->Edit3->text(); }
int TfCereDenumire::kind() const { return ui_->rbIndirecti->isChecked() ? 1 : 0; }
void TfCereDenumire::setKind(int kind) { (kind == 1 ? ui_->rbIndirecti : ui_->rbDirecti)->setChecked(true); }

void TfCereDenumire::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

void TfCereDenumire::keyPressEvent(QKeyEvent* event)
{
    // "OK" is the default button: Enter in any box confirms
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(QDialog::Accepted);
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
