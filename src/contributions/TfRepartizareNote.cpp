#include "contributions/TfRepartizareNote.h"

#include "ui_TfRepartizareNote.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "shell/ui/ShowForm.h"

#include <QKeyEvent>

namespace rr::contributions {

TfRepartizareNote::TfRepartizareNote(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfRepartizareNote>())
{
    ui_->setupUi(this);
    setObjectName("fRepartizareNote");
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] {
        if (ui_->DBLookupComboBox1->currentIndex() >= 0) accept();
    });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { reject(); });
}

TfRepartizareNote::~TfRepartizareNote() = default;

void TfRepartizareNote::fillTypes()
{
    ui_->DBLookupComboBox1->clear();
    const rr::data::Result r =
        dm_.db.execParams("select id, coalesce(denumire, '') from " + dm_.prefixSchema + "note order by denumire, id", {});
    for (int i = 0; i < r.rows(); ++i)
        ui_->DBLookupComboBox1->addItem(QString::fromStdString(r.text(i, 1)), QVariant(std::stoll(r.text(i, 0))));
}

bool TfRepartizareNote::Edit(rr::Decimal bound, bool changing)
{
    modificare = changing;
    auto& t = dm_.tPersoaneNote;
    fillTypes();
    const int at = ui_->DBLookupComboBox1->findData(QVariant(t.field("idnota").asLargeInt()));
    ui_->DBLookupComboBox1->setCurrentIndex(at >= 0 ? at : (ui_->DBLookupComboBox1->count() ? 0 : -1));
    ui_->DBCheckBox1->setChecked(t.field("baza").asBoolean());
    const double top = bound < rr::Decimal{} ? 0.0 : bound.toDouble();
    ui_->procent->setRange(0, top);
    ui_->procent->setValue(std::min(t.field("procent").asDecimal().toDouble(), top));
    ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
    if (rr::ShowFormModal(*this) != QDialog::Accepted) return false;
    t.field("idnota") = ui_->DBLookupComboBox1->currentData().toLongLong();
    t.field("baza") = ui_->DBCheckBox1->isChecked();
    rr::Decimal p = rr::Decimal::parse(QString::number(ui_->procent->value(), 'f', 2).toStdString()).value_or(rr::Decimal{});
    if (p > bound) p = bound;
    t.field("procent") = p;
    return true;
}

void TfRepartizareNote::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* w = focusWidget();
    if (enter && w == ui_->DBLookupComboBox1) {
        ui_->procent->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (enter && (w == ui_->procent || ui_->procent->isAncestorOf(w))) {
        ui_->JvXPButton1->click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::contributions
