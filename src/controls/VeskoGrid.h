#pragma once
// VeskoGrid: the data grid of the program's editors, pickers and lists, with incremental
// search. A printable character typed in the grid opens a search box at its bottom edge
// with that character in it; every key released in the box moves the dataset to the first
// row whose value in the selected column starts with the box's text, case aside (a number
// column too: "2631" finds the first number shown that begins with those digits, when no row
// holds the number itself). Up, Down,
// Home and End in the box move one row, or to the first or last row, and put that row's
// value into the box. Enter or Esc closes the box and leaves the found row current. Home
// and End released in the grid jump to the first and last row; every key released in the
// grid raises OnCellClick for the first column.
//
// Only the characters 32 to 126 open the box; characters from 128 on (accented letters
// among them) and control characters do nothing, and typed characters never start a cell
// editor.
//
// The box's text goes into upper case. Each opening of the box writes CautareFiltrata = 0
// into the user's settings under RegistryKey ("Software\Varnelt").
//
// Filtered search: with PermiteCautareFiltrata on, the box shows a check box ("Cautare
// filtrata"); ticked, the grid's dataset is filtered to the rows whose selected column
// contains the typed text, and the dataset's own filter comes back when the box closes. The
// properties CautareFiltrata and FilterSearch switch the mode off whatever value they get
// (forms that store them only write the settings value).
//
// What the grid shows and allows:
// - TitleButtons: the column titles are buttons; a click on a title sorts the dataset by the
//   column's field, ascending, and a second click on the same title descending. SortedField
//   names the field whose column carries the sort mark (SortMarker gives its direction); a
//   form that shows a dataset read in some order sets it to mark that column.
// - AlternateRowColor: the background of every second row (none when not valid);
//   RowsHeight and TitleRowHeight: the heights of the rows and of the title row in pixels
//   (0: as the font needs).
// - dgEditing: a grid is read-only (double-click, F2 and clicks on check boxes change
//   nothing) unless its form allows editing by switching this on; the edits then go through
//   the dataset.
//
// Events: OnKeyDown for every key pressed in the grid (a handler that takes the key calls
// accept() on the event, and the grid then does nothing more with it), OnDblClick,
// OnCellClick(column), OnEnter and OnExit.

#include "controls/DatasetTableModel.h"
#include "controls/OneByteGuard.h"

#include <QColor>
#include <QPointer>
#include <QTableView>

class QCheckBox;
class QLineEdit;

namespace rr::data { class Dataset; }

namespace rr::controls {

class VeskoSearchBox;

class VeskoGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool CautaInDataSet READ CautaInDataSet WRITE SetCata)
    Q_PROPERTY(int CautaBottom READ CautaBottom WRITE SetCautare_b)
    Q_PROPERTY(bool FilterSearch READ GetFilSearch WRITE SetFilSearch)
    Q_PROPERTY(QString RegistryKey READ RegistryKey WRITE SetReg)
    Q_PROPERTY(bool CautareFiltrata READ GetCautareFiltrata WRITE SetCautareFiltrata)
    Q_PROPERTY(bool PermiteCautareFiltrata READ PermiteCautareFiltrata WRITE SetPermiteCautareFiltrata)
    Q_PROPERTY(bool dgIndicator READ dgIndicator WRITE setDgIndicator)
    Q_PROPERTY(bool dgEditing READ dgEditing WRITE setDgEditing)
    Q_PROPERTY(bool TitleButtons READ TitleButtons WRITE setTitleButtons)
    Q_PROPERTY(QString SortedField READ SortedField WRITE setSortedField)
    Q_PROPERTY(QColor AlternateRowColor READ AlternateRowColor WRITE setAlternateRowColor)
    Q_PROPERTY(int RowsHeight READ RowsHeight WRITE setRowsHeight)
    Q_PROPERTY(int TitleRowHeight READ TitleRowHeight WRITE setTitleRowHeight)

public:
    explicit VeskoGrid(QWidget* parent = nullptr);
    ~VeskoGrid() override;

    // A model of the grid's own over the dataset (all fields when no columns are given),
    // with the columns' widths; the grid's current row follows the dataset's.
    DatasetTableModel* setDataset(rr::data::Dataset* ds, std::vector<DatasetColumn> columns = {});
    DatasetTableModel* setDataSource(rr::data::DataSource* source, std::vector<DatasetColumn> columns = {});
    // A model made elsewhere (not owned).
    void setModel(QAbstractItemModel* model) override;
    DatasetTableModel* datasetModel() const { return model_; }
    rr::data::Dataset* dataset() const;

    bool CautaInDataSet() const { return cautaInDataSet_; }
    void SetCata(bool on) { cautaInDataSet_ = on; }
    int CautaBottom() const { return cautaBottom_; }
    void SetCautare_b(int pixels) { cautaBottom_ = pixels; }
    QString RegistryKey() const { return registryKey_; }
    void SetReg(const QString& key) { registryKey_ = key; }
    bool GetFilSearch() const { return filterSearch_; }
    void SetFilSearch(bool on);
    bool GetCautareFiltrata() const { return cautareFiltrata_; }
    void SetCautareFiltrata(bool on);
    bool PermiteCautareFiltrata() const { return permiteFiltrare_; }
    void SetPermiteCautareFiltrata(bool on) { permiteFiltrare_ = on; }
    // The indicator column (the vertical header with the current row's mark).
    bool dgIndicator() const;
    void setDgIndicator(bool on);
    // Cell editors and check-box clicks (off: the grid only shows and moves).
    bool dgEditing() const { return editing_; }
    void setDgEditing(bool on);
    using QTableView::edit;   // the public edit(index), which the grid refuses when read-only

    bool TitleButtons() const { return titleButtons_; }
    void setTitleButtons(bool on);
    // The field whose column is marked as sorted ("" : none), and the direction of the mark.
    QString SortedField() const { return sortedField_; }
    void setSortedField(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    Qt::SortOrder SortMarker() const { return sortOrder_; }
    // What a click on a column's title does when TitleButtons is on: sorts the dataset by the
    // column's field (the other direction when it is already sorted by it) and marks the column.
    void TitleClick(int column);

    QColor AlternateRowColor() const { return alternateRowColor_; }
    void setAlternateRowColor(const QColor& color);
    int RowsHeight() const { return rowsHeight_; }
    void setRowsHeight(int pixels);
    int TitleRowHeight() const { return titleRowHeight_; }
    void setTitleRowHeight(int pixels);

    // The field of the column under the current cell ("" when none).
    QString selectedFieldName() const;
    // The search box (nullptr until the first search) and its check box.
    QLineEdit* searchBox() const;
    QCheckBox* filterCheckBox() const { return checkBox_; }
    bool searchBoxVisible() const;

signals:
    void OnKeyDown(QKeyEvent* event);
    void OnDblClick();
    void OnCellClick(int column);
    void OnEnter();
    void OnExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class VeskoSearchBox;
    void KeyPress(QChar k);
    bool EditKeyDown(int key, Qt::KeyboardModifiers shift);
    void EditKeyUp(int key, Qt::KeyboardModifiers shift);
    void EditExit(QWidget* to);
    void cbClick(bool checked);
    void CellClick(int column) { emit OnCellClick(column); }

    void createSearchBox();
    // The column searched while the box is open: the one under the current cell when it opened.
    QString searchField() const;
    void searchDataset(const QString& text, bool exact = false);
    void applyFilter();
    void restoreFilter();
    QString selectedValue();
    void putSelectedValue();
    void writeCautareFiltrata(bool on);
    void reportError(const QString& message);
    void markSortedColumn();

    DatasetTableModel* model_ = nullptr;
    DatasetTableModel* ownModel_ = nullptr;
    QPointer<VeskoSearchBox> edit_;
    QCheckBox* checkBox_ = nullptr;
    bool cautaInDataSet_ = true;
    int cautaBottom_ = 20;
    QString registryKey_ = QStringLiteral("Software\\Varnelt");
    bool filterSearch_ = false;
    bool cautareFiltrata_ = false;
    bool permiteFiltrare_ = false;
    bool editing_ = false;
    bool titleButtons_ = false;
    QString sortedField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QColor alternateRowColor_;
    int rowsHeight_ = 0, titleRowHeight_ = 0;
    bool searching_ = false;
    bool leavingBox_ = false;   // the focus comes back from the search box
    OneByteGuard busy_;
    // Filtered search: the dataset's filter before the box opened, and the text of the row
    // moved to with Up, Down, Home or End.
    bool filterSaved_ = false, filterApplied_ = false;
    std::string savedFilter_;
    bool savedFiltered_ = false, savedCaseInsensitive_ = false;
    QString lastRowText_;
    QString searchField_;
};

} // namespace rr::controls
