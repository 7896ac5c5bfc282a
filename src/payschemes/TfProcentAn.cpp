#include "payschemes/TfProcentAn.h"

#include "ui_TfProcentAn.h"

#include "data/Tdm.h"
#include "payschemes/Sal13.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace rr::payschemes {

namespace {

bool isEnter(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

} // namespace

TfProcentAn::TfProcentAn(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfProcentAn>())
{
    ui_->setupUi(this);
    setObjectName("fProcentAn");
    procent_ = ui_->procent;
    an_ = ui_->an;
    deAcord_ = ui_->bDeAcord;
    renunta_ = ui_->bRenunta;
    procent_->installEventFilter(this);
    an_->installEventFilter(this);
    connect(deAcord_, &QPushButton::clicked, this, [this] {
        if (check(procent_) && check(an_)) done(QDialog::Accepted);
    });
    connect(renunta_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfProcentAn::~TfProcentAn() = default;

int TfProcentAn::procentValue() const { return int(ToWholeNumber(procent_->text().toStdString())); }
int TfProcentAn::anValue() const { return int(ToWholeNumber(an_->text().toStdString())); }

void TfProcentAn::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    procent_->setText("100");
    an_->setText(QString::number(dm_.anulCurent));
    procent_->setFocus(Qt::OtherFocusReason);
    procent_->selectAll();
}

bool TfProcentAn::check(QLineEdit* edit)
{
    if (WholeNumber(edit->text().toStdString())) return true;
    rr::dialogs().warning("Valoare erontata !");
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfProcentAn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
        if (watched == procent_) {
            if (check(procent_)) an_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == an_) {
            if (check(an_)) done(QDialog::Accepted);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::payschemes
