#include "attendance/BaseRowWindow.h"

#include "attendance/LeaveBases.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::attendance {

using rr::data::Value;

BaseRowWindow::BaseRowWindow(rr::data::Tdm& dm, const char* caption, QWidget* parent)
    : BaseDialog(parent), dm_(dm), caption_(caption)
{
}

void BaseRowWindow::setParts(rr::controls::VeskoGrid* grid, QWidget* panel)
{
    grid_ = grid;
    panel_ = panel;
    setWindowTitle(caption_);
    grid_->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 130}, {"prenume", "Prenume", 110}, {"cnp", "CNP", 100}});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    panel_->setEnabled(false);
    connect(grid_, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* k) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            k->accept();
            EnterEdit();
        } else if (k->key() == Qt::Key_Escape) {
            k->accept();
            reject();
        }
    });
}

long long BaseRowWindow::currentPerson() const
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || p.field("id").isNull()) return 0;
    return p.field("id").asLargeInt();
}

void BaseRowWindow::locateBase(bool create)
{
    const long long who = currentPerson();
    if (!who) return;
    auto& b = dm_.tBazaCm;
    if (!b.active()) b.open();
    if (b.locate("idpers", {Value(who)})) return;
    // every employee has one row; a visitor never writes one
    if (create && !dm_.guest) EnsureBaseRow(dm_, who);
    b.refresh();
    b.locate("idpers", {Value(who)});
}

void BaseRowWindow::EnterEdit()
{
    if (editing_) return;
    const long long who = currentPerson();
    if (!who) return;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        editRefused();
        return;
    }
    try {
        dm_.RemoveDuplicateBases();
        locateBase(true);
        auto& b = dm_.tBazaCm;
        // never another employee's row
        if (b.isEmpty() || b.field("idpers").asLargeInt() != who) {
            rr::dialogs().error("Nu exista baza de calcul a salariatului.");
            editRefused();
            return;
        }
        b.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    editing_ = true;
    panel_->setEnabled(true);
    grid_->setEnabled(false);
    setWindowTitle(QString::fromStdString(editCaption() + dm_.tPersonal.field("nume").asString() + " " +
                                          dm_.tPersonal.field("prenume").asString()));
    editStarted();
}

void BaseRowWindow::DeAcord()
{
    if (!editing_) return;
    try {
        rr::data::LogUsageValue(dm_, "bazacm", "post", "idpers", std::to_string(currentPerson()));
        dm_.tBazaCm.post();
    } catch (const std::exception& e) {
        // the row stays in edit mode
        rr::dialogs().error(e.what());
        return;
    }
    leaveEdit();
}

void BaseRowWindow::Renunta()
{
    if (!editing_) return;
    try {
        if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    leaveEdit();
}

void BaseRowWindow::leaveEdit()
{
    editing_ = false;
    panel_->setEnabled(false);
    grid_->setEnabled(true);
    setWindowTitle(caption_);
    grid_->setFocus(Qt::OtherFocusReason);
    editEnded();
}

bool BaseRowWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == lastField()) DeAcord();
            else focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Renunta();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void BaseRowWindow::done(int result)
{
    if (editing_) {
        try {
            if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
        } catch (...) {
        }
        editing_ = false;
        panel_->setEnabled(false);
        grid_->setEnabled(true);
        setWindowTitle(caption_);
    }
    BaseDialog::done(result);
}

} // namespace rr::attendance
