#pragma once
// DatasetTableModel: the one Qt model over a dataset. Every grid of the program shows its
// dataset through it.
//
// - Rows are the dataset's visible rows (filter and sort applied), read without moving the
//   dataset's current row; the row being edited shows what was typed.
// - Columns are the given ones (field, title, width, alignment) or, when none are given,
//   every field of the dataset with its name as title.
// - Edits go through the dataset (edit, field value, post), so the record rules fire
//   whatever form made them; a failed edit or post is reported through editFailed and the
//   row stays as the dataset left it.
// - The model follows the dataset's notifications (opened, closed, refreshed, filtered,
//   rows added or removed, values changed, another current row).
//
// followDataset() ties a view's current row to the dataset's current row, both ways.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAbstractItemView;

namespace rr::data {
class Dataset;
class DataSource;
}

namespace rr::controls {

struct DatasetColumn {
    QString field;
    QString title;          // empty: the field's name
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    bool readOnly = false;
};

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(QObject* parent = nullptr);
    DatasetTableModel(rr::data::Dataset* ds, std::vector<DatasetColumn> columns = {}, QObject* parent = nullptr);
    ~DatasetTableModel() override;

    void setDataset(rr::data::Dataset* ds);
    // The dataset of a data source at the time of the call.
    void setDataSource(rr::data::DataSource* source);
    rr::data::Dataset* dataset() const;

    void setColumns(std::vector<DatasetColumn> columns);
    const std::vector<DatasetColumn>& columns() const { return columns_; }
    // The dataset field shown in a column ("" when none).
    QString fieldName(int column) const;
    // The column that shows a field (-1 when none).
    int columnOfField(const QString& field) const;

    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    // Moves the dataset to a row of the model; false (and editFailed) when the dataset
    // refused, for instance because the row it left could not be posted.
    bool moveToRow(int row);
    // The dataset's current row (-1 when none).
    int currentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Posts the row being edited.
    bool submit() override;
    // While set, the view is following the dataset (its current row moved to the dataset's):
    // the view's own submit on a row change posts nothing, so a row just appended stays new.
    void setFollowing(bool on) { following_ = on; }
    // Cancels the row being edited.
    void revert() override;

signals:
    // The dataset's current row moved (or the rows were read again).
    void currentRowChanged(int row);
    void editFailed(const QString& message);

private:
    class Link;
    friend class Link;
    void datasetChanged();
    void rowChanged();
    void scrolled();
    void stateChanged();
    int fieldIndexOf(int column) const;
    QString displayText(int row, int fieldIndex) const;

    std::unique_ptr<Link> link_;
    std::vector<DatasetColumn> columns_;
    bool readOnly_ = false;
    bool following_ = false;
};

// Keeps the view's current row and the dataset's current row together: clicking or moving
// in the view moves the dataset, and a move of the dataset moves the view. Call after the
// model was given to the view.
void followDataset(QAbstractItemView* view, DatasetTableModel* model);

} // namespace rr::controls
