#pragma once
// The columns a form's grid shows over a dataset, and the one place that makes the grid's
// model, so every form of the shell swaps to the program's data grid in one line.

#include <QString>

#include <vector>

class QAbstractItemModel;
class QObject;
class QTableView;

namespace rr::data { class Dataset; }

namespace rr {

struct GridColumn {
    QString field;
    QString title;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
};

// A read-only model of the dataset's visible rows (the dataset's current row follows the
// view's current row through syncCurrentRow).
QAbstractItemModel* makeGridModel(rr::data::Dataset& ds, std::vector<GridColumn> columns, QObject* parent);
// Sets up a whole-row, no-editor view over the model with the columns' widths.
void setUpGrid(QTableView& view, QAbstractItemModel* model, const std::vector<GridColumn>& columns);
// Moves the dataset to the view's current row, and the view to the dataset's current row.
void syncDatasetToView(rr::data::Dataset& ds, const QTableView& view);
void syncViewToDataset(QTableView& view, rr::data::Dataset& ds);

} // namespace rr
