#include "controls/DbLookupListBox.h"

#include "data/Dataset.h"

#include <QHeaderView>

namespace rr::controls {

DbLookupListBox::DbLookupListBox(QWidget* parent) : QTableView(parent), model_(new DatasetTableModel(this))
{
    model_->setReadOnly(true);
    setModel(model_);
    followDataset(this, model_);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DbLookupListBox::SetListSource(rr::data::DataSource* source)
{
    source_ = source;
    rebuild();
}

rr::data::Dataset* DbLookupListBox::listDataset() const { return source_ ? source_->dataset() : nullptr; }

void DbLookupListBox::SetListField(const QString& fields)
{
    listField_ = fields;
    rebuild();
}

QString DbLookupListBox::activeListField() const
{
    const QStringList names = listField_.split(';', Qt::SkipEmptyParts);
    return listFieldIndex_ >= 0 && listFieldIndex_ < names.size() ? names[listFieldIndex_].trimmed() : QString();
}

int DbLookupListBox::RowCount() const
{
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

void DbLookupListBox::rebuild()
{
    std::vector<DatasetColumn> columns;
    for (const QString& f : listField_.split(';', Qt::SkipEmptyParts)) {
        DatasetColumn c;
        c.field = f.trimmed();
        columns.push_back(c);
    }
    model_->setColumns(columns);
    model_->setDataset(listDataset());
}

} // namespace rr::controls
