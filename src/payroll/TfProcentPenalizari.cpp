#include "payroll/TfProcentPenalizari.h"

#include "ui_TfProcentPenalizari.h"

#include "payroll/PayrunOperations.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::payroll {

TfProcentPenalizari::TfProcentPenalizari(QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfProcentPenalizari>())
{
    ui_->setupUi(this);
    setObjectName("fProcentPenalizari");
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ui_->CheckBox1->setLayoutDirection(Qt::RightToLeft);
    for (QLineEdit* e : {ui_->Edit1, ui_->Edit2, ui_->Edit3}) e->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfProcentPenalizari::confirm);
}

TfProcentPenalizari::~TfProcentPenalizari() = default;

QString TfProcentPenalizari::reductionPercent() const { return ui_->Edit1->text().trimmed(); }
QString TfProcentPenalizari::days() const { return ui_->Edit2->text().trimmed(); }
bool TfProcentPenalizari::onGross() const { return ui_->CheckBox1->isChecked(); }
QString TfProcentPenalizari::increasePercent() const { return ui_->Edit3->text().trimmed(); }

bool TfProcentPenalizari::check(QLineEdit* edit)
{
    const std::string text = edit->text().trimmed().toStdString();
    bool good = false;
    if (edit == ui_->Edit2) {
        edit->text().trimmed().toInt(&good);
    } else {
        good = ParsePercent(text).has_value();
    }
    if (good) return true;
    checking_ = true;
    rr::dialogs().information(kNotANumberText);
    edit->setText(QStringLiteral("0"));
    edit->setFocus(Qt::OtherFocusReason);
    checking_ = false;
    return false;
}

bool TfProcentPenalizari::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible())
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) check(edit);
    return BaseDialog::eventFilter(watched, event);
}

void TfProcentPenalizari::confirm()
{
    for (QLineEdit* e : {ui_->Edit1, ui_->Edit2, ui_->Edit3})
        if (!check(e)) return;
    done(QDialog::Accepted);
}

} // namespace rr::payroll
