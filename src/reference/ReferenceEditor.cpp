#include "reference/ReferenceEditor.h"

#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/ui/ActiveFormLink.h"
#include "ground/Dialogs.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace rr::reference {

using rr::data::Dataset;
using rr::data::Value;

ReferenceEditor::ReferenceEditor(rr::data::Tdm& dm, Dataset& dataset, std::string formName, std::string logName,
                                 QWidget* parent)
    : BaseDialog(parent), dm_(dm), dataset_(dataset), formName_(std::move(formName))
{
    setObjectName(QString::fromStdString(formName_));
    setWindowFlag(Qt::FramelessWindowHint, true);
    nav_ = new TNav(dm_, this, 50, dataset_, logName, nullptr);
    nav_->OnBeforeAction = [this](QAbstractButton* b) {
        if (panel_) panel_->setEnabled(true);
        if (list_) list_->setEnabled(false);
        if (nameEdit_) nameEdit_->setFocus(Qt::OtherFocusReason);
        beforeAction(b);
    };
    nav_->OnAfterEditStart = [this](QAbstractButton* b) { afterEditStart(b); };
    nav_->OnBeforePost = [this](TNav&) {
        beforePost();
        if (!nameField_.empty() && dataset_.hasField(nameField_))
            nameText_ = QString::fromStdString(dataset_.field(nameField_).asString());
    };
    nav_->OnDeleteRefused = [this](TNav&) { return deleteRefusal(); };
    nav_->OnConfirmDelete = [this](TNav&) { return confirmDelete(); };
    nav_->OnAfterPost = [this](TNav&) { afterPost(); };
    nav_->OnAfterAction = [this](QAbstractButton* b) {
        if (panel_) panel_->setEnabled(false);
        if (list_) {
            list_->setEnabled(true);
            list_->setFocus(Qt::OtherFocusReason);
        }
        afterAction(b);
        if (addMode_) {
            if (rereadLastInAddMode && dataset_.active()) {
                dataset_.refresh();
                dataset_.last();
            }
            done(QDialog::Accepted);
        }
    };
    // In front, the form is the one the record rules refresh and ask.
    new rr::ActiveFormLink(this, formName_, [this](const std::string& member, const std::vector<Value>& args) {
        return formMember(member, args);
    });
}

ReferenceEditor::~ReferenceEditor() = default;

void ReferenceEditor::setupPattern(rr::controls::VeskoGrid* list, QWidget* panel, QWidget* nameEdit,
                                   std::string nameField)
{
    list_ = list;
    panel_ = panel;
    nameEdit_ = nameEdit;
    nameField_ = std::move(nameField);
    // The navigator's bar goes on top of the form.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, nav_);
    if (panel_) panel_->setEnabled(false);
    if (list_) {
        connect(list_, &rr::controls::VeskoGrid::OnKeyDown, this, &ReferenceEditor::listKey);
        connect(list_, &rr::controls::VeskoGrid::OnDblClick, this, [this] { nav_->PressButton(TNav::Modifica); });
    }
}

QString ReferenceEditor::AddNew(const QString& name)
{
    if (panel_) panel_->setEnabled(true);
    if (list_) list_->setEnabled(false);
    addMode_ = true;
    nameText_ = name;
    exec();
    addMode_ = false;
    return nameText_;
}

void ReferenceEditor::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (refreshOnShow && dataset_.active()) dataset_.refresh();
        if (!dataset_.active()) dataset_.open();
        if (firstOnShow) dataset_.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    nav_->UpdateButtons();
    onShow();
    if (addMode_) {
        nav_->PressButton(TNav::Adauga);
        nav_->UpdateButtons();
        if (dataset_.state() == rr::data::DatasetState::Insert && !nameField_.empty() && dataset_.hasField(nameField_)) {
            dataset_.field(nameField_) = nameText_.isEmpty() ? Value() : Value(nameText_.toStdString());
            if (auto* line = qobject_cast<QLineEdit*>(nameEdit_)) {
                line->setText(nameText_);
                line->setCursorPosition(int(nameText_.size()));
                // The window's activation may select the whole text; the caret stays at its end.
                QTimer::singleShot(0, line, [line] {
                    line->deselect();
                    line->setCursorPosition(int(line->text().size()));
                });
            }
        }
    } else {
        if (panel_) panel_->setEnabled(false);
        if (list_) {
            list_->setEnabled(true);
            list_->setFocus(Qt::OtherFocusReason);
        }
    }
}

void ReferenceEditor::hideEvent(QHideEvent* event) { BaseDialog::hideEvent(event); }

void ReferenceEditor::reject()
{
    if (dataset_.isEditing()) {
        // A pending row is given up first; in the add mode that also ends the form.
        nav_->ClickCancel();
        return;
    }
    BaseDialog::done(QDialog::Rejected);
}

bool ReferenceEditor::inPanel(QWidget* w) const { return w && panel_ && (w == panel_ || panel_->isAncestorOf(w)); }

void ReferenceEditor::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (inPanel(w) && (enter || esc)) {
        event->accept();
        if (esc) {
            nav_->ClickCancel();
            return;
        }
        if (duplicateTest && dataset_.state() == rr::data::DatasetState::Insert && !nameIsFree()) return;
        if (!fieldEnter(w)) return;
        nextField(w);
        return;
    }
    if (esc) {
        event->accept();
        if (!dataset_.isEditing()) nav_->PressButton(TNav::Inapoi);
        return;
    }
    if (enter) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            event->accept();
            if (b->isEnabled()) b->click();
            return;
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReferenceEditor::nextField(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this)) continue;
        if (w->focusProxy()) continue;
        if (!inPanel(w)) break;   // past the last field: the row is confirmed
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    nav_->ClickPost();
}

bool ReferenceEditor::nameIsFree()
{
    if (!duplicateTest) return true;
    QString typed;
    if (auto* line = qobject_cast<QLineEdit*>(nameEdit_)) typed = line->text();
    const std::string name = typed.toUpper().toStdString();
    bool exists = false;
    try {
        exists = rr::data::ValueExists(dm_.db, dm_.prefixSchema, duplicateTest->table, duplicateTest->column, name);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    if (exists) {
        rr::dialogs().information(duplicateTest->message);
        if (nameEdit_) nameEdit_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void ReferenceEditor::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: nav_->PressButton(TNav::Inapoi); break;
    case Qt::Key_Insert: nav_->PressButton(TNav::Adauga); break;
    case Qt::Key_Delete: nav_->PressButton(TNav::Sterge); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: nav_->PressButton(TNav::Modifica); break;
    default: return;
    }
    event->accept();
}

void AddMissingEntry(rr::controls::TODBAutoCompletitionEdit& edit, ReferenceEditor& editor, QWidget* callingForm)
{
    Dataset* list = edit.GetListSource() ? edit.GetListSource()->dataset() : nullptr;
    // The editor works on the lookup's own list, which the edit follows while it is behind:
    // what was typed is kept here.
    const QString typed = edit.text();
    const QString name = editor.AddNew(typed);
    bool found = false;
    const std::string listField = edit.GetListField().toStdString();
    // The list read again with the new entry; a failure is told and the typed text stays.
    if (list && list->active() && !listField.empty() && list->hasField(listField) &&
        rr::BaseDialog::Guard([&] { list->refresh(); })) {
        rr::data::LocateOptions o;
        o.caseInsensitive = true;
        found = list->locate(listField, {Value(name.toStdString())}, o);
        if (found) {
            const QString shown = QString::fromStdString(list->field(listField).asString());
            edit.setText(shown);
            edit.setCursorPosition(int(shown.size()));
        }
    }
    if (!found) {
        QString text = typed;
        text.chop(1);
        edit.setText(text);
    }
    edit.Change();
    if (callingForm && rr::dialogAppearance().captionSink) rr::dialogAppearance().captionSink(callingForm->windowTitle());
}

void OfferAddNew(rr::controls::TODBAutoCompletitionEdit& edit, ReferenceEditor* editor, QWidget* callingForm)
{
    // The tie lives in a child of the edit: deleting it ends the connection.
    delete edit.findChild<QObject*>("addNewLink", Qt::FindDirectChildrenOnly);
    if (!editor) return;
    auto* link = new QObject(&edit);
    link->setObjectName("addNewLink");
    QPointer<ReferenceEditor> target(editor);
    QPointer<QWidget> caller(callingForm);
    QObject::connect(&edit, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, link, [&edit, target, caller] {
        if (target) AddMissingEntry(edit, *target, caller);
    });
}

} // namespace rr::reference
