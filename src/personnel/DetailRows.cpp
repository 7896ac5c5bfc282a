#include "personnel/DetailRows.h"

#include "data/Tdm.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

#include <QPushButton>
#include <QWidget>

namespace rr::personnel {

bool MayWrite(const rr::data::Tdm& dm)
{
    if (dm.guest && !dm.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        return false;
    }
    return true;
}

DetailRows::DetailRows(rr::data::Tdm& dm, rr::data::Table& table, rr::data::Query& list, QWidget* panel,
                       Buttons buttons, QWidget* firstField, QObject* parent)
    : QObject(parent), dm_(dm), table_(table), list_(list), panel_(panel), b_(buttons), first_(firstField)
{
    if (b_.add) connect(b_.add, &QPushButton::clicked, this, &DetailRows::add);
    if (b_.change) connect(b_.change, &QPushButton::clicked, this, &DetailRows::change);
    if (b_.remove) connect(b_.remove, &QPushButton::clicked, this, &DetailRows::remove);
    if (b_.save) connect(b_.save, &QPushButton::clicked, this, &DetailRows::save);
    if (b_.cancel) connect(b_.cancel, &QPushButton::clicked, this, &DetailRows::cancel);
    if (panel_) panel_->setEnabled(false);
    list_.addObserver(this);
    table_.addObserver(this);
}

DetailRows::~DetailRows()
{
    list_.removeObserver(this);
    table_.removeObserver(this);
}

bool DetailRows::pending() const { return table_.isEditing(); }

bool DetailRows::allowed()
{
    if (!MayWrite(dm_)) return false;
    return !havePerson || havePerson();
}

bool DetailRows::locateListed()
{
    if (!list_.active() || list_.isEmpty()) return false;
    const rr::data::Value id = list_.field("id").value();
    if (!table_.active()) table_.open();
    if (table_.locate("id", {id})) return true;
    table_.refresh();
    return table_.locate("id", {id});
}

void DetailRows::add()
{
    if (pending() || !allowed()) return;
    try {
        if (chooseNew && !chooseNew()) return;
        if (!table_.active()) table_.open();
        table_.append();
        if (fillNew) fillNew();
    } catch (const std::exception& e) {
        if (table_.isEditing()) table_.cancel();
        rr::dialogs().error(e.what());
        return;
    }
    if (panel_) panel_->setEnabled(true);
    if (first_) {
        // A kind chosen in a window of its own: the focus comes back to this one.
        first_->window()->activateWindow();
        first_->setFocus(Qt::OtherFocusReason);
    }
    updateButtons();
}

void DetailRows::change()
{
    if (pending() || !allowed()) return;
    try {
        if (!locateListed()) return;
        table_.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    if (panel_) panel_->setEnabled(true);
    if (first_) first_->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void DetailRows::remove()
{
    if (pending() || !allowed()) return;
    if (!list_.active() || list_.isEmpty()) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        if (locateListed()) table_.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    finish();
}

void DetailRows::save()
{
    if (!pending()) return;
    try {
        if (beforePost) beforePost();
        table_.post();
    } catch (const rr::data::Abort&) {
        return;   // the check has said why; the row stays pending
    } catch (const rr::data::RowChangedError&) {
        finish();
        return;
    } catch (const std::exception& e) {
        // The row stays pending with what was typed.
        rr::dialogs().error(e.what());
        return;
    }
    finish();
}

void DetailRows::cancel()
{
    if (pending()) table_.cancel();
    finish();
}

void DetailRows::finish()
{
    if (panel_) panel_->setEnabled(false);
    try {
        if (reopenList) reopenList();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    updateButtons();
}

void DetailRows::updateButtons()
{
    const bool editing = pending();
    const bool rows = list_.active() && !list_.isEmpty();
    const bool person = !havePerson || havePerson();
    if (b_.add) b_.add->setEnabled(!editing && person);
    if (b_.change) b_.change->setEnabled(!editing && rows);
    if (b_.remove) b_.remove->setEnabled(!editing && rows);
    if (b_.save) b_.save->setEnabled(editing);
    if (b_.cancel) b_.cancel->setEnabled(editing);
}

} // namespace rr::personnel
