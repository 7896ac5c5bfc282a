#include "admin/TfObligatii.h"

#include "ui_TfObligatii.h"

#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"

#include <QKeyEvent>

namespace rr::admin {

TfObligatii::TfObligatii(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfObligatii>())
{
    ui_->setupUi(this);
    setObjectName("fObligatii");
    ui_->dbg_obligatii->setDataSource(&dm_.sObligatii,
                                      {{"nume", "Obligatie", 280}, {"contd", "Cont debitor", 90}, {"contc", "Cont creditor", 90}});
    ui_->dbg_obligatii->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg_obligatii->installEventFilter(this);
    connect(ui_->jx1, &QPushButton::clicked, this, [this] { jx1Click(); });
    connect(ui_->jx2, &QPushButton::clicked, this, [this] { jx2Click(); });
}

TfObligatii::~TfObligatii() = default;

void TfObligatii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] {
        if (dm_.tObligatii.active()) dm_.tObligatii.refresh();
        else dm_.tObligatii.open();
    });
    setEditing(false);
}

void TfObligatii::setEditing(bool on)
{
    editing_ = on;
    ui_->dbg_obligatii->setStyleSheet(on ? "background-color: #C4C4FF;" : "background-color: #E1E1E1;");
    ui_->gridPanel->setEnabled(!on);
    ui_->editPanel->setEnabled(on);
    if (on) ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    else ui_->dbg_obligatii->setFocus(Qt::OtherFocusReason);
}

void TfObligatii::StartEdit()
{
    auto& t = dm_.tObligatii;
    if (!t.active() || t.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    ui_->DBEdit1->setText(QString::fromStdString(t.field("contd").asString()));
    ui_->DBEdit2->setText(QString::fromStdString(t.field("contc").asString()));
    setEditing(true);
}

void TfObligatii::jx1Click()
{
    if (!editing_) return;
    auto& t = dm_.tObligatii;
    const bool saved = Guard([&] {
        t.edit();
        t.field("contd") = ui_->DBEdit1->text().toStdString();
        t.field("contc") = ui_->DBEdit2->text().toStdString();
        t.post();
    });
    if (!saved && t.isEditing()) t.cancel();
    setEditing(false);
}

void TfObligatii::jx2Click() { setEditing(false); }

void TfObligatii::done(int result)
{
    auto& t = dm_.tObligatii;
    if (t.isEditing()) t.cancel();
    t.setFilter("");
    t.setFiltered(false);
    BaseDialog::done(result);
}

bool TfObligatii::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg_obligatii && event->type() == QEvent::KeyPress && !editing_) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            StartEdit();
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfObligatii::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (editing_) {
        if (event->key() == Qt::Key_Escape) {
            jx2Click();
            return;
        }
        if (enter) {
            QWidget* w = focusWidget();
            if (w == ui_->DBEdit2) ui_->jx1->setFocus(Qt::OtherFocusReason);
            else focusNextChild();
            return;
        }
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::admin
