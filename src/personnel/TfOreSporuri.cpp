#include "personnel/TfOreSporuri.h"

#include "ui_TfOreSporuri.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/DetailRows.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace rr::personnel {

using rr::data::Value;

TfOreSporuri::TfOreSporuri(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfOreSporuri>())
{
    setObjectName("fOreSporuri");
    ui_->setupUi(this);
    // The record rule of the bonus types tells whether the person has the current one.
    new rr::ActiveFormLink(this, "fOreSporuri", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "gasitSpor") {
            if (!args.empty()) gasitSpor = rr::data::valueIsTrue(args[0]);
            return Value(gasitSpor);
        }
        struct Shown {
            const char* member;
            QWidget* edit;
            QLabel* label;
        };
        for (const Shown& s : {Shown{"DBEdit1.Visible", ui_->DBEdit1, ui_->Label1}, Shown{"DBEdit2.Visible", ui_->DBEdit2, ui_->Label2},
                               Shown{"DBEdit3.Visible", ui_->DBEdit3, ui_->Label3}}) {
            if (member != s.member) continue;
            if (!args.empty()) {
                const bool on = rr::data::valueIsTrue(args[0]);
                s.edit->setVisible(on);
                s.label->setVisible(on);
            }
            return Value(s.edit->isVisibleTo(this));
        }
        return {};
    });
    ui_->dbg->setDataSource(&dm.sSporuri, {{"denumire", "Spor", 300}});
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->DBEdit1, "procent"}, Bound{ui_->DBEdit2, "suma"}, Bound{ui_->DBEdit3, "nrore"}}) {
        b.edit->SetDataSource(&dm.sPersoaneSporuri);
        b.edit->SetDataField(b.field);
    }
    connect(ui_->btnDeAcord, &QPushButton::clicked, this, &TfOreSporuri::SaveBonus);
    connect(ui_->btnRenunta, &QPushButton::clicked, this, &TfOreSporuri::CancelBonus);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnDblClick, this, &TfOreSporuri::EditBonus);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
        e->accept();
        EditBonus();
    });
    ui_->panel->setEnabled(false);
}

TfOreSporuri::~TfOreSporuri() = default;

void TfOreSporuri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (!dm_.tPersoaneSporuri.active()) dm_.tPersoaneSporuri.open();
        else dm_.tPersoaneSporuri.refresh();
        if (!dm_.tSporuri.active()) dm_.tSporuri.open();
        dm_.tSporuriAfterScroll(dm_.tSporuri);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void TfOreSporuri::updateButtons()
{
    const bool editing = dm_.tPersoaneSporuri.isEditing();
    ui_->btnDeAcord->setEnabled(editing);
    ui_->btnRenunta->setEnabled(editing);
}

void TfOreSporuri::EditBonus()
{
    if (!gasitSpor || dm_.tPersoaneSporuri.isEditing() || !MayWrite(dm_)) return;
    try {
        dm_.tPersoaneSporuri.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    ui_->dbg->setEnabled(false);
    ui_->panel->setEnabled(true);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void TfOreSporuri::SaveBonus()
{
    auto& t = dm_.tPersoaneSporuri;
    if (!t.isEditing()) return;
    try {
        t.post();
    } catch (const rr::data::RowChangedError&) {
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void TfOreSporuri::CancelBonus()
{
    if (dm_.tPersoaneSporuri.isEditing()) dm_.tPersoaneSporuri.cancel();
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void TfOreSporuri::reject()
{
    if (dm_.tPersoaneSporuri.isEditing()) {
        CancelBonus();
        return;
    }
    BaseDialog::reject();
}

void TfOreSporuri::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && w && ui_->panel->isAncestorOf(w)) {
        event->accept();
        if (w == ui_->DBEdit3) SaveBonus();
        else focusNextChild();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::personnel
