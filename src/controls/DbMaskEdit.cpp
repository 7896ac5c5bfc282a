#include "controls/DbMaskEdit.h"

#include "controls/DbLookupListBox.h"
#include "data/DbError.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::controls {

namespace {

// Sets a flag for a scope and clears it on every way out.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};

} // namespace

DbMaskEdit::DbMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    dataLink_.onDataChange = dataLink_.onActiveChange = [this] {
        try {
            DataChange();
        } catch (const std::exception& e) {
            reportError(e);
        }
    };
    listLink_.onDataChange = listLink_.onActiveChange = [this] {
        try {
            ListChange();
        } catch (const std::exception& e) {
            reportError(e);
        }
    };
    connect(this, &QLineEdit::textChanged, this, [this] {
        try {
            Change();
        } catch (const std::exception& e) {
            reportError(e);
        }
    });
}

DbMaskEdit::~DbMaskEdit()
{
    dataLink_.onDataChange = dataLink_.onActiveChange = nullptr;
    listLink_.onDataChange = listLink_.onActiveChange = nullptr;
}

void DbMaskEdit::reportError(const std::exception& e)
{
    if (!dynamic_cast<const rr::data::Abort*>(&e)) rr::dialogs().error(e.what());
}

void DbMaskEdit::SetDataLookupListBox(DbLookupListBox* box)
{
    listBox_ = box;
    if (box) box->hide();
}

void DbMaskEdit::showField(rr::data::Field f, rr::data::Dataset& ds)
{
    setText(QString::fromStdString(f.asString()));
    if (!hasFocus() && ds.isEditing()) setModified(true);
}

void DbMaskEdit::DataChange()
{
    if (busy_ || !dataLink_.dataSource()) return;
    BusyScope busy(busy_);
    auto dataField = dataLink_.field();
    if (!dataField) {
        setText(QString());
        return;
    }
    if ((hasFocus() || !showFromDataSource_) && listLink_.dataSource() && !listLink_.fieldName().empty()) {
        rr::data::Dataset* list = listLink_.dataset();
        const rr::data::Value key = dataField->isNull() ? rr::data::Value() : rr::data::Value(dataField->asString());
        bool found = false;
        try {
            found = list && list->active() && !keyField_.isEmpty() && list->locate(keyField_.toStdString(), {key}, {true, false});
        } catch (...) {
        }
        auto listField = found ? listLink_.field() : std::nullopt;
        if (!listField) {
            setText(QString());
            return;
        }
        showField(*listField, *list);
        return;
    }
    showField(*dataField, *dataLink_.dataset());
}

void DbMaskEdit::ListChange()
{
    if (busy_ || !listLink_.dataSource() || listUpdatesOff_) return;
    BusyScope busy(busy_);
    if (auto f = listLink_.field()) showField(*f, *listLink_.dataset());
    else setText(QString());
}

void DbMaskEdit::Change()
{
    if (!busy_ && hasFocus()) {
        BusyScope busy(busy_);
        listUpdatesOff_ = true;
        const QString typed = text();
        const int n = int(typed.size());
        rr::data::Dataset* list = listBox_ ? listBox_->listDataset() : nullptr;
        const QString field = listBox_ ? listBox_->activeListField() : QString();
        if (n > 0 && list && list->active() && !field.isEmpty()) {
            bool found = false;
            try {
                found = list->locate(field.toStdString(), {typed.toStdString()}, {true, true});
            } catch (...) {
            }
            if (found) {
                setText(QString::fromStdString(list->field(field.toStdString()).asString()));
                listUpdatesOff_ = false;
                notInDataSet_ = false;
                setSelection(n, int(text().size()) - n);
            } else {
                notInDataSet_ = true;
                emit OnNotInDataSet(this);
            }
        }
    }
    emit OnChange();
}

void DbMaskEdit::puneListField()
{
    if (!listBox_) return;
    rr::data::Dataset* list = listBox_->listDataset();
    const QString field = listBox_->activeListField();
    if (!list || !list->active() || field.isEmpty() || list->isEmpty()) return;
    BusyScope busy(busy_);
    setText(QString::fromStdString(list->field(field.toStdString()).asString()));
    if (selectOnMove_) selectAll();
}

void DbMaskEdit::WriteKey()
{
    rr::data::Dataset* data = dataLink_.dataset();
    // Only a record in edit or insert takes a value.
    if (keyField_.isEmpty() || !dataLink_.dataSource() || !data || !data->isEditing()) return;
    const std::string key = keyField_.toStdString();
    if (!keyFromList_) {
        data->field(key).setValue(text().toStdString());
        return;
    }
    rr::data::Dataset* list = listBox_ ? listBox_->listDataset() : nullptr;
    if (list && list->active() && !list->isEmpty() && !listBox_->KeyField().isEmpty())
        data->field(key).setValue(list->field(listBox_->KeyField().toStdString()).value());
}

void DbMaskEdit::focusNeighbour(QWidget* enableFirst, QWidget* target)
{
    if (enableFirst) enableFirst->setEnabled(true);
    target->setEnabled(true);
    target->setFocus(Qt::OtherFocusReason);
}

bool DbMaskEdit::isListKey(const QKeyEvent* e)
{
#ifdef Q_OS_WIN
    if (e->nativeVirtualKey() == 192) return true;
#endif
    return e->key() == Qt::Key_QuoteLeft || e->key() == Qt::Key_AsciiTilde || e->text() == "`" || e->text() == "~";
}

bool DbMaskEdit::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isListKey(k)) {
            if (listKeyEntersList_ && listBox_) {
                busy_ = true;
                inList_ = true;
                listBox_->show();
                listBox_->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) emit OnTabPressed(this);
    } else if (e->type() == QEvent::KeyRelease && isListKey(static_cast<QKeyEvent*>(e))) {
        return true;
    }
    return QLineEdit::event(e);
}

void DbMaskEdit::keyPressEvent(QKeyEvent* e)
{
    try {
        rr::data::Dataset* boxList = listBox_ ? listBox_->listDataset() : nullptr;
        const bool haveBox = boxList && boxList->active();
        switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            busy_ = true;   // the deletion is not completed again
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            WriteKey();
            if (nextFocus_) {
                focusNeighbour(enableNext_, nextFocus_);
                e->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            if (escapeIsPrior_ && priorFocus_) {
                focusNeighbour(enablePrior_, priorFocus_);
                e->accept();
                return;
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (haveBox) {
                const int page = listBox_->RowCount();
                boxList->moveBy(e->key() == Qt::Key_PageUp ? -page : page);
                listBox_->viewport()->update();
                e->accept();
                return;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = e->key() == Qt::Key_Up ? -1 : 1;
            rr::data::Dataset* list = listLink_.dataset();
            // One move per key, also when the list box shows the same dataset.
            if (list && list->active() && list != boxList) list->moveBy(step);
            if (haveBox) {
                boxList->moveBy(step);
                listBox_->viewport()->update();
                e->accept();
                return;
            }
            QWidget* target = step < 0 ? priorFocus_.data() : nextFocus_.data();
            if (target) {
                focusNeighbour(step < 0 ? enablePrior_.data() : enableNext_.data(), target);
                e->accept();
                return;
            }
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& ex) {
        reportError(ex);
    }
    QLineEdit::keyPressEvent(e);
}

void DbMaskEdit::keyReleaseEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Delete:
        busy_ = false;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        e->accept();
        return;
    default:
        break;
    }
    QLineEdit::keyReleaseEvent(e);
}

void DbMaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!colourSaved_) {
        savedColor_ = palette().color(QPalette::Base);
        colourSaved_ = true;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Base, onEnterColor_);
    setPalette(pal);
    inList_ = false;
    if (listBox_) {
        QWidget* host = listBox_->parentWidget();
        QPoint below(x(), y() + height() + 1);
        if (host && parentWidget() && host != parentWidget()) below = host->mapFromGlobal(parentWidget()->mapToGlobal(below));
        listBox_->move(below);
        QPalette lp = listBox_->palette();
        lp.setColor(QPalette::Base, listBoxColor_);
        listBox_->setPalette(lp);
        if (dropOnEnter_) listBox_->show();
        listBox_->raise();
        try {
            if (rr::data::Dataset* list = listBox_->listDataset(); onEnterGotoFirst_ && list && list->active()) list->first();
        } catch (const std::exception& ex) {
            reportError(ex);
        }
    }
    emit OnEnter();
}

void DbMaskEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    try {
        WriteKey();
    } catch (const std::exception& ex) {
        reportError(ex);
    }
    if (!inList_) {
        if (colourSaved_) {
            QPalette pal = palette();
            pal.setColor(QPalette::Base, savedColor_);
            setPalette(pal);
        }
        if (listBox_ && listBox_->isVisible()) {
            listBox_->hide();
            if (disableOnExit_) setEnabled(false);
            if (disableThis_) disableThis_->setEnabled(false);
        }
    }
    emit OnExit();
    busy_ = false;
}

} // namespace rr::controls
