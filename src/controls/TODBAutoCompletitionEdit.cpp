#include "controls/TODBAutoCompletitionEdit.h"

#include "controls/DatasetTableModel.h"
#include "data/DbError.h"
#include "ground/Dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QTableView>
#include <QValidator>

namespace rr::controls {

namespace {

const char* const kNoValueMessage = "Pentru a continua trebuie sa selectati/adaugati o valoare";

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isEnterOrEsc(int key) { return isEnter(key) || key == Qt::Key_Escape; }

class CaseValidator : public QValidator {
public:
    CaseValidator(TODBAutoCompletitionEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override
    {
        if (edit_->CharCase() == TODBAutoCompletitionEdit::ecUpperCase) input = input.toUpper();
        else if (edit_->CharCase() == TODBAutoCompletitionEdit::ecLowerCase) input = input.toLower();
        return Acceptable;
    }

private:
    TODBAutoCompletitionEdit* edit_;
};

} // namespace

// The drop-down grid: its keys, double click and exit go to the edit.
class LookupDropDownGrid : public QTableView {
public:
    LookupDropDownGrid(TODBAutoCompletitionEdit* edit, QWidget* parent) : QTableView(parent), edit_(edit) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && edit_) {
            // Esc in the open list closes the list; the record is left alone (the row
            // highlighted is not chosen).
            e->accept();
            edit_->closeList();
            return;
        }
        if (edit_) edit_->lbKeyDown(e->key(), e->modifiers());
        // Enter and Esc end in the edit; they never reach the form.
        if (isEnterOrEsc(e->key())) {
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QTableView::mouseReleaseEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        if (edit_ && e->button() == Qt::LeftButton && at.isValid()) edit_->lbPick(at.row());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QTableView::mouseDoubleClickEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        if (edit_ && at.isValid()) edit_->lbPick(at.row());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QTableView::focusOutEvent(e);
        if (edit_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            edit_->lbExit(QApplication::focusWidget());
    }

private:
    QPointer<TODBAutoCompletitionEdit> edit_;
};

TODBAutoCompletitionEdit::TODBAutoCompletitionEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new CaseValidator(this));
    dataLink_.onDataChange = [this] { DataUpdateChange(); };
    dataLink_.onActiveChange = [this] { DataUpdateChange(); };
    listLink_.onDataChange = [this] { ListUpdateChange(); };
    listLink_.onActiveChange = [this] { ListUpdateChange(); };
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TODBAutoCompletitionEdit::~TODBAutoCompletitionEdit()
{
    dataLink_.onDataChange = dataLink_.onActiveChange = nullptr;
    listLink_.onDataChange = listLink_.onActiveChange = nullptr;
}

QTableView* TODBAutoCompletitionEdit::dropDownGrid() const { return grid_; }

void TODBAutoCompletitionEdit::SetCharCase(CharCases c)
{
    charCase_ = c;
    setEditText(text());
}

void TODBAutoCompletitionEdit::setEditText(const QString& t)
{
    QString shown = t;
    if (charCase_ == ecUpperCase) shown = t.toUpper();
    else if (charCase_ == ecLowerCase) shown = t.toLower();
    QLineEdit::setText(shown);
}

void TODBAutoCompletitionEdit::setText(const QString& t) { setEditText(t); }

void TODBAutoCompletitionEdit::SetGridListFields(const QString& fields)
{
    gridListFields_ = fields;
    refershGrid();
}

bool TODBAutoCompletitionEdit::isActiveControl() const { return window()->focusWidget() == this; }
bool TODBAutoCompletitionEdit::gridIsActive() const { return grid_ && window()->focusWidget() == grid_; }

void TODBAutoCompletitionEdit::reportError(const std::exception& e) { rr::dialogs().error(e.what()); }

// ------------------------------------------------------------------ completion

void TODBAutoCompletitionEdit::Change()
{
    if (cannotSelect_ || updating_ || !listLink_.dataSource() || !listLink_.dataset() || listLink_.editing()) return;
    bool done = false;
    for (int attempt = 0; attempt < 2 && !done; ++attempt) {
        updating_ = true;
        unmatched_ = true;
        try {
            done = completionStep();
        } catch (...) {
            // The list is read again and searched once more; a second failure ends quietly.
            if (attempt == 0) {
                try {
                    if (auto* ds = listLink_.dataset(); ds && ds->active()) ds->refresh();
                } catch (...) {
                }
            }
        }
    }
    if (!done) {
        updating_ = false;
        return;
    }
    emit OnChange();
    updating_ = false;
}

bool TODBAutoCompletitionEdit::completionStep()
{
    const QString typed = text();
    const int n = int(typed.size());
    const std::string listField = listLink_.fieldName();
    rr::data::Dataset* list = listLink_.dataset();
    if (n == 0 || !listLink_.active() || listField.empty()) return true;

    bool found = false;
    {
        OneByteGuard::Hold hold(listGuard_);
        found = list->locate(listField, {typed.toStdString()}, {true, true});
    }
    if (found) {
        setEditText(QString::fromStdString(list->field(listField).asString()));
        unmatched_ = false;
        setSelection(n, int(text().size()) - n);
    } else if (listOnly_) {
        setEditText(typed.left(n - 1));
    } else if (isSignalConnected(QMetaMethod::fromSignal(&TODBAutoCompletitionEdit::OnNotInListSource))) {
        updating_ = false;
        emit OnNotInListSource(this);
    }
    return true;
}

void TODBAutoCompletitionEdit::UpdateStatus()
{
    if (cannotSelect_) return;
    if (!updating_) {
        Change();
        return;
    }
    unmatched_ = true;
    rr::data::Dataset* list = listLink_.dataset();
    if (!list || list->isEditing()) return;
    OneByteGuard::Hold hold(listGuard_);
    try {
        if (listLink_.active() && !listLink_.fieldName().empty() &&
            list->locate(listLink_.fieldName(), {text().toStdString()}, {true, false}))
            unmatched_ = false;
    } catch (...) {
    }
}

// ------------------------------------------------------------------ following the data

void TODBAutoCompletitionEdit::DataUpdateChange()
{
    if (cannotSelect_ || updating_ || !dataLink_.dataSource() || !dataLink_.active() || dataLink_.fieldName().empty() ||
        keyField_.isEmpty() || listLink_.fieldName().empty() || !listLink_.dataSource() || !listLink_.active() ||
        hasFocus() || listLink_.editing() || !isVisible())
        return;
    updating_ = true;
    unmatched_ = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!showReferencedEntry()) return;   // not found: no change notice
            break;
        } catch (...) {
            if (attempt == 1) {
                updating_ = false;
                return;
            }
            try {
                if (auto* ds = listLink_.dataset(); ds && ds->active()) ds->refresh();
            } catch (...) {
            }
        }
    }
    emit OnChange();
    updating_ = false;
}

bool TODBAutoCompletitionEdit::showReferencedEntry()
{
    auto dataField = dataLink_.field();
    rr::data::Dataset* list = listLink_.dataset();
    if (!dataField || !listLink_.active()) return true;
    bool found = false;
    {
        OneByteGuard::Hold hold(listGuard_);
        const rr::data::Value key = dataField->isNull() ? rr::data::Value() : rr::data::Value(dataField->asString());
        found = list->locate(keyField_.toStdString(), {key}, {true, false});
    }
    if (!found) {
        if (!putValue_) setEditText(QString());
        updating_ = false;
        unmatched_ = true;
        return false;
    }
    setEditText(QString::fromStdString(list->field(listLink_.fieldName()).asString()));
    if (listLink_.editing()) setModified(true);
    return true;
}

void TODBAutoCompletitionEdit::ListUpdateChange()
{
    if (cannotSelect_ || updating_ || !listLink_.dataSource() || !listLink_.active() || listLink_.fieldName().empty() ||
        !gridFlag_)
        return;
    updating_ = true;
    unmatched_ = false;
    if (auto f = listLink_.field()) {
        setEditText(QString::fromStdString(f->asString()));
        if (!hasFocus() && listLink_.editing()) setModified(true);
    } else {
        setEditText(QString());
    }
    emit OnChange();
    updating_ = false;
}

// ------------------------------------------------------------------ entry and exit

void TODBAutoCompletitionEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    try {
        DoEnter();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void TODBAutoCompletitionEdit::DoEnter()
{
    emit OnEnter();
    if (gridFlag_) {
        // back from the own grid or a message: the same entry goes on (an Esc given stays)
        gridFlag_ = false;
        return;
    }
    escape_ = false;
    unmatched_ = true;
    gridFlag_ = false;
    if (!grid_ && parentWidget()) {
        grid_ = new LookupDropDownGrid(this, parentWidget());
        gridModel_ = new DatasetTableModel(grid_);
        gridModel_->setReadOnly(true);
        grid_->setModel(gridModel_);
        followDataset(grid_, gridModel_);
    }
    refershGrid();
    if (grid_ && listOnTyping_) {
        grid_->hide();
    } else if (grid_) {
        grid_->show();
        grid_->raise();
    }
    rr::data::Dataset* list = listLink_.dataset();
    if (onEnterGotoFirst_) {
        setEditText(QString());
        if (list && list->active() && !list->isEmpty()) list->first();
        return;
    }
    OneByteGuard::Hold hold(listGuard_);
    try {
        const std::string listField = listLink_.fieldName();
        if (!text().isEmpty() && list && list->active() && !list->isEmpty() && !listField.empty() && !list->isEditing())
            unmatched_ = !list->locate(listField, {text().toStdString()}, {true, false});
    } catch (...) {
    }
}

void TODBAutoCompletitionEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window in front (a message, a menu) leaves the form's active control as it
    // was: nothing is checked or written, and the return is no fresh entry.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        gridFlag_ = true;
        return;
    }
    try {
        DoExit(QApplication::focusWidget());
    } catch (const std::exception& e) {
        reportError(e);
    }
}

bool TODBAutoCompletitionEdit::refuseEmpty()
{
    return text().isEmpty() || (unmatched_ && listOnly_);
}

void TODBAutoCompletitionEdit::DoExit(QWidget* focusNow)
{
    if (focusNow && (focusNow == grid_ || focusNow == this)) {
        gridFlag_ = true;
        return;
    }
    if (noValueNoExit_ && !escape_ && refuseEmpty()) {
        rr::dialogs().information(kNoValueMessage);
        gridFlag_ = true;
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (grid_) grid_->hide();
    if (isDirty_) window()->update();
    if (escape_) {
        // Esc took back what was typed or highlighted: the record keeps its entry, shown again.
        DataUpdateChange();
        emit OnExit();
        return;
    }
    if (WriteKey()) {
        emit OnExit();
        return;
    }
    if (putValue_ && canWriteToRecord()) {
        dataLink_.dataset()->field(dataLink_.fieldName()).setValue(text().toStdString());
    }
    emit OnExit();
}

bool TODBAutoCompletitionEdit::canWriteToRecord()
{
    return dataLink_.dataSource() && dataLink_.active() && dataLink_.editing() && !dataLink_.fieldName().empty();
}

bool TODBAutoCompletitionEdit::WriteKey()
{
    if (escape_ || !canWriteToRecord()) return false;
    if (unmatched_ || keyField_.isEmpty() || !listLink_.dataSource() || !listLink_.active() || listLink_.fieldName().empty())
        return false;
    rr::data::Dataset* data = dataLink_.dataset();
    rr::data::Dataset* list = listLink_.dataset();
    data->field(dataLink_.fieldName()).setValue(list->field(keyField_.toStdString()).value());
    return true;
}

// ------------------------------------------------------------------ keys

void TODBAutoCompletitionEdit::keyPressEvent(QKeyEvent* event)
{
    // Esc while the list is shown closes it and goes no further: the form does not see it.
    // Leaving after an Esc is let through, as after any Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeList()) {
        event->accept();
        return;
    }
    // A key that types or moves after an Esc is a choice made again.
    if (event->key() != Qt::Key_Escape && !cannotSelect_) {
        const int k = event->key();
        const QString typed = event->text();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
            k == Qt::Key_Backspace || k == Qt::Key_Delete || (!typed.isEmpty() && typed.at(0).isPrint()))
            escape_ = false;
    }
    if (listOnTyping_ && grid_ && !grid_->isVisible() && !cannotSelect_) {
        const int k = event->key();
        const bool moves = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
        const QString typed = event->text();
        if (moves || (!typed.isEmpty() && typed.at(0).isPrint())) {
            grid_->show();
            grid_->raise();
        }
    }
    consumeKey_ = false;
    bool pass = false;
    try {
        pass = KeyDown(event->key(), event->modifiers());
    } catch (const std::exception& e) {
        reportError(e);
    }
    if (!pass || consumeKey_) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TODBAutoCompletitionEdit::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (cannotSelect_ && !isEnterOrEsc(key)) return false;
    const auto mods = shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool modified = mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modified || keyGuard_.held()) {
        emit OnKeyDown(key, shift);
        return true;
    }
    OneByteGuard::Hold hold(keyGuard_);
    rr::data::Dataset* list = listLink_.dataset();
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (isActiveControl()) {
            updating_ = true;
            UpdateStatus();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (gridIsActive()) setFocus(Qt::OtherFocusReason);
        if (!gridFlag_) WriteKey();
        if ((noValueNoExit_ && text().isEmpty()) || (unmatched_ && listOnly_)) {
            rr::dialogs().information(kNoValueMessage);
            hold.release();
            return false;
        }
        if (nextFocus_) {
            nextFocus_->setEnabled(true);
            nextFocus_->setFocus(Qt::OtherFocusReason);
            consumeKey_ = true;
        }
        break;
    case Qt::Key_Escape:
        if (gridIsActive()) {
            escape_ = true;
            setFocus(Qt::OtherFocusReason);
            hold.release();
            return false;
        }
        escape_ = true;
        if (priorFocus_) {
            priorFocus_->setEnabled(true);
            priorFocus_->setFocus(Qt::OtherFocusReason);
            consumeKey_ = true;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (grid_ && isActiveControl() && list && list->active() && !list->isEmpty()) {
            updating_ = true;
            if (key == Qt::Key_Up || key == Qt::Key_PageUp) list->prior();
            else list->next();
            unmatched_ = false;
            try {
                if (!listLink_.fieldName().empty())
                    setEditText(QString::fromStdString(list->field(listLink_.fieldName()).asString()));
            } catch (...) {
            }
            grid_->setFocus(Qt::OtherFocusReason);
            emit OnChange();
            updating_ = false;
        }
        break;
    default:
        break;
    }
    hold.release();
    emit OnKeyDown(key, shift);
    return true;
}

void TODBAutoCompletitionEdit::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (cannotSelect_ && !isEnterOrEsc(key)) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) updating_ = false;
    emit OnKeyUp(key, event->modifiers());
    QLineEdit::keyReleaseEvent(event);
}

// ------------------------------------------------------------------ the drop-down grid

void TODBAutoCompletitionEdit::lbExit(QWidget* focusNow)
{
    try {
        DoExit(focusNow);
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void TODBAutoCompletitionEdit::lbKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (cannotSelect_ && !isEnterOrEsc(key)) return;
    try {
        KeyDown(key, shift);
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void TODBAutoCompletitionEdit::lbDblClick() { lbKeyDown(Qt::Key_Return, Qt::NoModifier); }

bool TODBAutoCompletitionEdit::closeList()
{
    if (!grid_ || !grid_->isVisible()) return false;
    // Nothing is chosen by it: neither Enter nor leaving writes the row highlighted or typed.
    escape_ = true;
    // The return to the edit is no fresh entry (which would show the list again).
    if (gridIsActive()) gridFlag_ = true;
    grid_->hide();
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    return true;
}

void TODBAutoCompletitionEdit::lbPick(int row)
{
    rr::data::Dataset* list = listLink_.dataset();
    if (cannotSelect_ || !gridModel_ || !list || !list->active() || list->isEditing()) return;
    // Back in the edit first (no fresh entry), so that closing the grid moves the focus nowhere.
    gridFlag_ = true;
    escape_ = false;   // a row picked is chosen, also after an Esc
    setFocus(Qt::OtherFocusReason);
    if (grid_) grid_->hide();
    try {
        if (!gridModel_->moveToRow(row)) return;
        updating_ = true;
        unmatched_ = false;
        if (!listLink_.fieldName().empty())
            setEditText(QString::fromStdString(list->field(listLink_.fieldName()).asString()));
        WriteKey();
        updating_ = false;
    } catch (const std::exception& e) {
        updating_ = false;
        reportError(e);
        return;
    }
    emit OnChange();
}

void TODBAutoCompletitionEdit::refershGrid()
{
    if (!grid_) return;
    if (parentWidget() && grid_->parentWidget() != parentWidget()) grid_->setParent(parentWidget());
    grid_->setGeometry(x(), y() + height(), width(), listHeight_);
    grid_->setFocusPolicy(Qt::ClickFocus);   // not a tab stop
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setShowGrid(false);
    grid_->setPalette(palette());
    grid_->setToolTip(toolTip());

    std::vector<DatasetColumn> columns;
    const QString listField = GetListField();
    auto add = [&columns](const QString& field) {
        DatasetColumn c;
        c.field = field;
        columns.push_back(c);
    };
    if (!listField.isEmpty()) add(listField);
    for (const QString& f : gridListFields_.split(';', Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty()) add(f.trimmed());
    gridModel_->setColumns(columns);
    gridModel_->setDataSource(GetListSource());
    if (gridListFields_.isEmpty()) grid_->setColumnWidth(0, width() - 18);
}

} // namespace rr::controls
