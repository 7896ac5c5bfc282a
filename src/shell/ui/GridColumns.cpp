#include "shell/ui/GridColumns.h"

#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

namespace rr {

namespace {

// The rows of a dataset as the view sees them; the model listens to the dataset and resets
// when its rows change.
class DatasetRowsModel : public QAbstractTableModel, public rr::data::DatasetObserver {
public:
    DatasetRowsModel(rr::data::Dataset& ds, std::vector<GridColumn> columns, QObject* parent)
        : QAbstractTableModel(parent), ds_(ds), columns_(std::move(columns))
    {
        ds_.addObserver(this);
    }
    ~DatasetRowsModel() override { ds_.removeObserver(this); }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() || !ds_.active() ? 0 : ds_.recordCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !ds_.active()) return {};
        const GridColumn& c = columns_[index.column()];
        if (role == Qt::TextAlignmentRole) return int(c.alignment | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        return valueAt(index.row(), c.field);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section >= int(columns_.size())) return {};
        if (role == Qt::DisplayRole) return columns_[section].title;
        if (role == Qt::TextAlignmentRole) return int(columns_[section].titleAlignment | Qt::AlignVCenter);
        return {};
    }

    void datasetChanged(rr::data::Dataset&) override
    {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(rr::data::Dataset&) override
    {
        const int row = ds_.recNo() - 1;
        if (row >= 0 && row < rowCount({})) emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }

private:
    QString valueAt(int row, const QString& field) const
    {
        // Reads a row without moving the dataset (and without its scroll events).
        const int idx = ds_.fieldIndex(field.toStdString());
        if (idx < 0) return {};
        return QString::fromStdString(ds_.rowText(row, idx));
    }

    rr::data::Dataset& ds_;
    std::vector<GridColumn> columns_;
};

} // namespace

QAbstractItemModel* makeGridModel(rr::data::Dataset& ds, std::vector<GridColumn> columns, QObject* parent)
{
    return new DatasetRowsModel(ds, std::move(columns), parent);
}

void setUpGrid(QTableView& view, QAbstractItemModel* model, const std::vector<GridColumn>& columns)
{
    view.setModel(model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.verticalHeader()->hide();
    for (int i = 0; i < int(columns.size()); ++i) view.setColumnWidth(i, columns[i].width);
}

void syncDatasetToView(rr::data::Dataset& ds, const QTableView& view)
{
    const QModelIndex current = view.currentIndex();
    if (current.isValid() && ds.active() && ds.recNo() != current.row() + 1) ds.setRecNo(current.row() + 1);
}

void syncViewToDataset(QTableView& view, rr::data::Dataset& ds)
{
    if (!ds.active() || ds.isEmpty() || !view.model()) return;
    view.selectRow(ds.recNo() - 1);
    view.setCurrentIndex(view.model()->index(ds.recNo() - 1, 0));
}

} // namespace rr
