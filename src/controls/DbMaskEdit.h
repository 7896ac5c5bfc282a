#pragma once
// DbMaskEdit: the older lookup edit of the family. It shows a key value of a record
// (DataSource, DataField) through a list dataset (ListSource, ListField), completes typed text
// from the entries of an attached lookup list box (DataLookupListBox), drops that list under
// itself, and moves the focus to configured neighbours on Enter, Esc and the arrow keys. The
// list key (the key left of "1", "`" and "~") puts the focus into the list box and never types
// its character. The newer TODBAutoCompletitionEdit serves the program's forms.
//
// Enter and leaving write the key into the record's KeyField (the typed text, or with
// SetKeyFieldFromDataLookupListNotText the list row's key) when the record is in edit or
// insert. NotInDataSet tells whether the last typed text was missing from the list; the Tab
// key raises OnTabPressed before the focus moves on.

#include "controls/FieldDataLink.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

namespace rr::controls {

class DbLookupListBox;

class DbMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(bool DropOnEnterDataLookupListBox MEMBER dropOnEnter_)
    Q_PROPERTY(bool IfTabPressedEnterDataLookupListBox MEMBER listKeyEntersList_)
    Q_PROPERTY(bool OnMoveInDataLookupListBoxSetSelected MEMBER selectOnMove_)
    Q_PROPERTY(QColor OnEnterColor MEMBER onEnterColor_)
    Q_PROPERTY(QColor DataLookupListBoxColor MEMBER listBoxColor_)
    Q_PROPERTY(bool OnEnterGotoFirst MEMBER onEnterGotoFirst_)
    Q_PROPERTY(bool SetKeyFieldFromDataLookupListNotText MEMBER keyFromList_)
    Q_PROPERTY(QString KeyField MEMBER keyField_)
    Q_PROPERTY(bool NotInDataSet READ NotInDataSet)
    Q_PROPERTY(bool DisableOnExit MEMBER disableOnExit_)
    Q_PROPERTY(bool EscapeIsPrior MEMBER escapeIsPrior_)
    Q_PROPERTY(bool ShowFromDataSource MEMBER showFromDataSource_)

public:
    explicit DbMaskEdit(QWidget* parent = nullptr);
    ~DbMaskEdit() override;

    void SetDataSource(rr::data::DataSource* s) { dataLink_.setDataSource(s); }
    rr::data::DataSource* DataSource() const { return dataLink_.dataSource(); }
    void SetListSource(rr::data::DataSource* s) { listLink_.setDataSource(s); }
    rr::data::DataSource* ListSource() const { return listLink_.dataSource(); }
    void SetDataField(const QString& f) { dataLink_.setFieldName(f.toStdString()); }
    QString DataField() const { return QString::fromStdString(dataLink_.fieldName()); }
    void SetListField(const QString& f) { listLink_.setFieldName(f.toStdString()); }
    QString ListField() const { return QString::fromStdString(listLink_.fieldName()); }
    // Not owned; assigning it hides it.
    void SetDataLookupListBox(DbLookupListBox* box);
    DbLookupListBox* DataLookupListBox() const { return listBox_; }

    QWidget* SetPriorFocusControl() const { return priorFocus_; }
    void SetSetPriorFocusControl(QWidget* w) { priorFocus_ = w; }
    QWidget* SetFocusControl() const { return nextFocus_; }
    void SetSetFocusControl(QWidget* w) { nextFocus_ = w; }
    QWidget* EnableThisControl() const { return enableNext_; }
    void SetEnableThisControl(QWidget* w) { enableNext_ = w; }
    QWidget* EnableThisPriorControl() const { return enablePrior_; }
    void SetEnableThisPriorControl(QWidget* w) { enablePrior_ = w; }
    QWidget* DisableThisControl() const { return disableThis_; }
    void SetDisableThisControl(QWidget* w) { disableThis_ = w; }

    bool NotInDataSet() const { return notInDataSet_; }
    bool DropOnEnterDataLookupListBox() const { return dropOnEnter_; }
    void setDropOnEnterDataLookupListBox(bool on) { dropOnEnter_ = on; }
    void setIfTabPressedEnterDataLookupListBox(bool on) { listKeyEntersList_ = on; }
    void setOnMoveInDataLookupListBoxSetSelected(bool on) { selectOnMove_ = on; }
    void setOnEnterColor(const QColor& c) { onEnterColor_ = c; }
    void setDataLookupListBoxColor(const QColor& c) { listBoxColor_ = c; }
    void setOnEnterGotoFirst(bool on) { onEnterGotoFirst_ = on; }
    void setSetKeyFieldFromDataLookupListNotText(bool on) { keyFromList_ = on; }
    void setKeyField(const QString& k) { keyField_ = k; }
    void setDisableOnExit(bool on) { disableOnExit_ = on; }
    void setEscapeIsPrior(bool on) { escapeIsPrior_ = on; }
    void setShowFromDataSource(bool on) { showFromDataSource_ = on; }

    // Shows the list box's current row (its active list field) in the edit; the owner form
    // calls it from the list box's events.
    void puneListField();

signals:
    void OnNotInDataSet(QObject* sender);
    void OnTabPressed(QObject* sender);
    void OnChange();
    void OnEnter();
    void OnExit();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DataChange();
    void ListChange();
    void Change();
    void WriteKey();
    void showField(rr::data::Field f, rr::data::Dataset& ds);
    static bool isListKey(const QKeyEvent* e);
    void focusNeighbour(QWidget* enableFirst, QWidget* target);
    void reportError(const std::exception& e);

    FieldDataLink dataLink_, listLink_;
    QPointer<DbLookupListBox> listBox_;
    bool busy_ = false;
    bool inList_ = false;
    bool listUpdatesOff_ = true;
    bool notInDataSet_ = false;
    QColor savedColor_;
    bool colourSaved_ = false;

    bool dropOnEnter_ = false;
    bool listKeyEntersList_ = true;
    bool selectOnMove_ = true;
    QColor onEnterColor_ = QColor(255, 255, 180);
    QColor listBoxColor_ = QColor(255, 255, 180);
    bool onEnterGotoFirst_ = false;
    bool keyFromList_ = false;
    QString keyField_;
    QPointer<QWidget> priorFocus_, nextFocus_, enableNext_, enablePrior_, disableThis_;
    bool disableOnExit_ = false;
    bool escapeIsPrior_ = false;
    bool showFromDataSource_ = false;
};

} // namespace rr::controls
