#pragma once
// TODBAutoCompletitionEdit: the edit of a foreign-key field. The user types the name of a
// reference entry; the edit completes it from the list dataset (ListSource, ListField) and
// selects the completed tail; while it has the focus, a drop-down grid of the list lies under
// it. Enter, or leaving the edit, writes the chosen list row's KeyField into DataField of the
// record being edited (DataSource), when that record is in edit or insert. Outside the focus
// the edit shows the list entry the record refers to.
//
// A typed text that begins no list entry raises OnNotInListSource (through which forms offer
// to add the entry), or with ReadOnly is taken back a character. With NoValueNoExit, Enter and
// leaving are refused while the edit holds no value ("Pentru a continua trebuie sa
// selectati/adaugati o valoare"); Esc pressed first lets the user leave. With PutValue an
// unmatched text is written into the field as it stands. CannotSelect switches completion and
// list following off.
//
// Keys: Up, Down, Page Up and Page Down move the list one row, copy its entry into the edit
// and put the focus into the grid, where the text follows the grid's row; Enter or a double
// click in the grid chooses the row, Esc in the grid comes back to the edit (the form does not
// see that Esc). Esc chooses nothing: after it, Enter and leaving write nothing into the record,
// which keeps its entry (shown again on leaving), until a key types or moves again or a row of
// the grid is picked.
//
// Events are signals of the same names: OnNotInListSource, OnChange, OnEnter, OnExit,
// OnKeyDown, OnKeyUp. The data sources must outlive the edit or be taken off it first.

#include "controls/FieldDataLink.h"
#include "controls/OneByteGuard.h"

#include <QLineEdit>
#include <QPointer>

class QTableView;

namespace rr::controls {

class LookupDropDownGrid;
class DatasetTableModel;

class TODBAutoCompletitionEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE SetIsDirty)
    Q_PROPERTY(int ListHeight READ ListHeight WRITE SetListHeight)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString DataField READ GetDataField WRITE SetDataField)
    Q_PROPERTY(QString ListField READ GetListField WRITE SetListField)
    Q_PROPERTY(bool OnEnterGotoFirst READ OnEnterGotoFirst WRITE SetOnEnterGotoFirst)
    Q_PROPERTY(bool NoValueNoExit READ NoValueNoExit WRITE SetNoValueNoExit)
    Q_PROPERTY(bool ControlReadOnly READ getReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool DisableOnExit READ DisableOnExit WRITE SetDisableOnExit)
    Q_PROPERTY(QString GridListFields READ GetGridListFields WRITE SetGridListFields)
    Q_PROPERTY(bool PutValue READ PutValue WRITE SetPutValue)
    Q_PROPERTY(bool CannotSelect READ CannotSelect WRITE SetCannotSelect)
    Q_PROPERTY(CharCases CharCase READ CharCase WRITE SetCharCase)

public:
    enum CharCases { ecNormal, ecUpperCase, ecLowerCase };
    Q_ENUM(CharCases)

    explicit TODBAutoCompletitionEdit(QWidget* parent = nullptr);
    ~TODBAutoCompletitionEdit() override;

    // ---- properties
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool on) { isDirty_ = on; }
    int ListHeight() const { return listHeight_; }
    void SetListHeight(int h) { listHeight_ = h; }
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& name) { keyField_ = name; }
    void SetDataSource(rr::data::DataSource* source) { dataLink_.setDataSource(source); }
    rr::data::DataSource* GetDataSource() const { return dataLink_.dataSource(); }
    void SetDataField(const QString& name) { dataLink_.setFieldName(name.toStdString()); }
    QString GetDataField() const { return QString::fromStdString(dataLink_.fieldName()); }
    void SetListSource(rr::data::DataSource* source) { listLink_.setDataSource(source); }
    rr::data::DataSource* GetListSource() const { return listLink_.dataSource(); }
    void SetListField(const QString& name) { listLink_.setFieldName(name.toStdString()); }
    QString GetListField() const { return QString::fromStdString(listLink_.fieldName()); }
    bool OnEnterGotoFirst() const { return onEnterGotoFirst_; }
    void SetOnEnterGotoFirst(bool on) { onEnterGotoFirst_ = on; }
    bool NoValueNoExit() const { return noValueNoExit_; }
    void SetNoValueNoExit(bool on) { noValueNoExit_ = on; }
    // The edit box's own read-only state.
    bool getReadOnly() const { return isReadOnly(); }
    // (QLineEdit::setReadOnly sets it.)
    // List values only: a typed character after which the text begins no entry is taken back.
    bool ReadOnly() const { return listOnly_; }
    void SetReadOnly(bool on) { listOnly_ = on; }
    QWidget* SetPriorFocusControl() const { return priorFocus_; }
    void SetSetPriorFocusControl(QWidget* w) { priorFocus_ = w; }
    QWidget* SetFocusControl() const { return nextFocus_; }
    void SetSetFocusControl(QWidget* w) { nextFocus_ = w; }
    bool DisableOnExit() const { return disableOnExit_; }
    void SetDisableOnExit(bool on) { disableOnExit_ = on; }
    QString GetGridListFields() const { return gridListFields_; }
    void SetGridListFields(const QString& fields);
    bool PutValue() const { return putValue_; }
    void SetPutValue(bool on) { putValue_ = on; }
    // The drop-down grid opens only once something is typed (or Up, Down, Page Up, Page Down
    // pressed), not on entering the edit, so it does not cover the fields under it.
    bool ListOnTyping() const { return listOnTyping_; }
    void SetListOnTyping(bool on) { listOnTyping_ = on; }
    bool CannotSelect() const { return cannotSelect_; }
    void SetCannotSelect(bool on) { cannotSelect_ = on; }
    CharCases CharCase() const { return charCase_; }
    void SetCharCase(CharCases c);

    // The text in the edit's character case (hides QLineEdit::setText).
    void setText(const QString& text);

    // ---- operations
    // True when the text is a matched list entry.
    bool IsInListSource() const { return !unmatched_; }
    // Re-evaluates the match state (see Backspace and Delete).
    void UpdateStatus();
    // Lays the drop-down grid out again (nothing before it exists).
    void refershGrid();
    // The completion pass, run on every change of the text.
    void Change();
    void DataUpdateChange();
    void ListUpdateChange();
    // The edit's key handling; true when the key goes on to the edit's own processing.
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    // The drop-down grid's handlers.
    void lbExit(QWidget* focusNow);
    void lbKeyDown(int key, Qt::KeyboardModifiers shift);
    void lbDblClick();
    // A click (or double click) on a row of the drop-down grid picks it: the list moves to the
    // row, the edit shows its entry, the record takes its key, the grid closes and the focus is
    // back in the edit.
    void lbPick(int row);
    // Esc while the drop-down grid is shown closes the grid only; true when it did.
    bool closeList();

    QTableView* dropDownGrid() const;

signals:
    void OnNotInListSource(QObject* sender);
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DoEnter();
    void DoExit(QWidget* focusNow);
    bool completionStep();
    bool showReferencedEntry();
    bool canWriteToRecord();
    bool WriteKey();
    void setEditText(const QString& text);
    bool isActiveControl() const;
    bool gridIsActive() const;
    bool refuseEmpty();
    void reportError(const std::exception& e);

    FieldDataLink dataLink_, listLink_;
    QPointer<LookupDropDownGrid> grid_;
    DatasetTableModel* gridModel_ = nullptr;
    OneByteGuard listGuard_, keyGuard_;

    bool isDirty_ = false;
    int listHeight_ = 100;
    QString keyField_;
    bool onEnterGotoFirst_ = false;
    bool noValueNoExit_ = false;
    bool listOnly_ = false;
    QPointer<QWidget> priorFocus_, nextFocus_;
    bool disableOnExit_ = false;
    QString gridListFields_;
    bool putValue_ = false;
    bool listOnTyping_ = false;
    bool cannotSelect_ = false;
    CharCases charCase_ = ecNormal;

    bool updating_ = false;
    bool unmatched_ = false;
    bool gridFlag_ = false;
    bool escape_ = false;
    bool consumeKey_ = false;   // the key moved the focus itself: it goes no further
};

} // namespace rr::controls
