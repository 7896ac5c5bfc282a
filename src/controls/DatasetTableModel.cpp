#include "controls/DatasetTableModel.h"

#include "data/Dataset.h"
#include "data/DbError.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QRegularExpression>

namespace rr::controls {

using rr::data::Dataset;
using rr::data::FieldType;

// Follows the dataset as a data source of the model's own: a dataset that goes away
// first leaves the link empty instead of dangling.
class DatasetTableModel::Link : public rr::data::DataSource {
public:
    explicit Link(DatasetTableModel& m) : DataSource("DatasetTableModel"), m_(m) {}
    void datasetChanged(Dataset&) override { m_.datasetChanged(); }
    void rowChanged(Dataset&) override { m_.rowChanged(); }
    void scrolled(Dataset&) override { m_.scrolled(); }
    void stateChanged(Dataset&) override { m_.stateChanged(); }

private:
    DatasetTableModel& m_;
};

namespace {

QString twoDigits(int v) { return QString::number(v).rightJustified(2, '0'); }

// "d/m/yyyy" (the program's date format) or the server's "yyyy-mm-dd".
std::optional<rr::data::Date> parseUserDate(const QString& text)
{
    static const QRegularExpression dmy(R"(^\s*(\d{1,2})[/.](\d{1,2})[/.](\d{4})\s*$)");
    if (auto m = dmy.match(text); m.hasMatch())
        return rr::data::Date{m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    return rr::data::parseDate(text.trimmed().toStdString());
}

} // namespace

DatasetTableModel::DatasetTableModel(QObject* parent) : QAbstractTableModel(parent), link_(std::make_unique<Link>(*this)) {}

DatasetTableModel::DatasetTableModel(Dataset* ds, std::vector<DatasetColumn> columns, QObject* parent)
    : DatasetTableModel(parent)
{
    columns_ = std::move(columns);
    link_->setDataset(ds);
}

DatasetTableModel::~DatasetTableModel() = default;

void DatasetTableModel::setDataset(Dataset* ds)
{
    if (ds == link_->dataset()) return;
    beginResetModel();
    link_->setDataset(ds);
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DatasetTableModel::setDataSource(rr::data::DataSource* source) { setDataset(source ? source->dataset() : nullptr); }

Dataset* DatasetTableModel::dataset() const { return link_->dataset(); }

void DatasetTableModel::setColumns(std::vector<DatasetColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

int DatasetTableModel::fieldIndexOf(int column) const
{
    Dataset* ds = dataset();
    if (!ds || column < 0) return -1;
    if (columns_.empty()) return column < ds->fieldCount() ? column : -1;
    if (column >= int(columns_.size())) return -1;
    return ds->fieldIndex(columns_[column].field.toStdString());
}

QString DatasetTableModel::fieldName(int column) const
{
    if (!columns_.empty()) return column >= 0 && column < int(columns_.size()) ? columns_[column].field : QString();
    const int f = fieldIndexOf(column);
    return f < 0 ? QString() : QString::fromStdString(dataset()->fieldDefs()[f].name);
}

int DatasetTableModel::columnOfField(const QString& field) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (fieldName(c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int DatasetTableModel::currentRow() const
{
    Dataset* ds = dataset();
    return ds && ds->active() && !ds->isEmpty() ? ds->recNo() - 1 : -1;
}

bool DatasetTableModel::moveToRow(int row)
{
    Dataset* ds = dataset();
    if (!ds || !ds->active() || row < 0 || row >= ds->recordCount()) return false;
    if (ds->recNo() == row + 1) return true;
    try {
        ds->setRecNo(row + 1);
    } catch (const rr::data::Abort&) {
        emit currentRowChanged(currentRow());
        return false;
    } catch (const rr::data::RowChangedError&) {
        // already told, and the row read again
        emit currentRowChanged(currentRow());
        return false;
    } catch (const std::exception& e) {
        emit editFailed(QString::fromStdString(e.what()));
        emit currentRowChanged(currentRow());
        return false;
    }
    return ds->recNo() == row + 1;
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    Dataset* ds = dataset();
    return parent.isValid() || !ds || !ds->active() ? 0 : ds->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    if (!columns_.empty()) return int(columns_.size());
    Dataset* ds = dataset();
    return ds ? ds->fieldCount() : 0;
}

QString DatasetTableModel::displayText(int row, int f) const
{
    Dataset* ds = dataset();
    const std::string text = ds->rowText(row, f);
    if (text.empty()) return {};
    switch (ds->fieldDefs()[f].type) {
    case FieldType::Date:
        if (auto d = rr::data::parseDate(text)) return QString("%1/%2/%3").arg(d->day).arg(d->month).arg(d->year);
        break;
    case FieldType::DateTime:
        if (auto d = rr::data::parseDateTime(text))
            return QString("%1/%2/%3 %4:%5:%6")
                .arg(d->date.day).arg(d->date.month).arg(d->date.year)
                .arg(twoDigits(d->hour), twoDigits(d->minute), twoDigits(d->second));
        break;
    default:
        break;
    }
    return QString::fromStdString(text);
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    Dataset* ds = dataset();
    if (!index.isValid() || !ds || !ds->active() || index.row() >= ds->recordCount()) return {};
    const int f = fieldIndexOf(index.column());
    if (f < 0) return {};
    const bool boolean = ds->fieldDefs()[f].type == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return boolean ? QVariant() : QVariant(displayText(index.row(), f));
    case Qt::CheckStateRole:
        if (!boolean) return {};
        return rr::data::isBooleanTrueText(ds->rowText(index.row(), f)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (!columns_.empty()) return int(columns_[index.column()].alignment | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The indicator column: the current row, and whether it is being edited or inserted.
        if (role != Qt::DisplayRole) return {};
        Dataset* ds = dataset();
        if (!ds || section != currentRow()) return QString();
        switch (ds->state()) {
        case rr::data::DatasetState::Edit: return QStringLiteral("I");
        case rr::data::DatasetState::Insert: return QStringLiteral("*");
        default: return QStringLiteral("\u25B6");
        }
    }
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) {
        if (!columns_.empty() && !columns_[section].title.isEmpty()) return columns_[section].title;
        return fieldName(section);
    }
    if (role == Qt::TextAlignmentRole && !columns_.empty()) return int(columns_[section].titleAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Dataset* ds = dataset();
    const int fi = fieldIndexOf(index.column());
    const bool columnReadOnly = !columns_.empty() && columns_[index.column()].readOnly;
    if (readOnly_ || columnReadOnly || fi < 0 || !ds) return f;
    if (ds->fieldDefs()[fi].type == FieldType::Boolean) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Dataset* ds = dataset();
    if (!index.isValid() || !ds || !ds->active() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const int f = fieldIndexOf(index.column());
    if (f < 0) return false;
    const FieldType type = ds->fieldDefs()[f].type;
    rr::data::Value v;
    if (type == FieldType::Boolean) {
        if (role != Qt::CheckStateRole) return false;
        v = value.toInt() == Qt::Checked;
    } else {
        if (role != Qt::EditRole) return false;
        const QString text = value.toString();
        if (text.isEmpty()) {
            // An emptied text field keeps an empty text; other columns become empty (null).
            if (type == FieldType::Text) v = std::string();
        } else if (type == FieldType::Date) {
            auto d = parseUserDate(text);
            if (!d) {
                emit editFailed(QStringLiteral("'%1' nu este o data valida").arg(text));
                return false;
            }
            v = *d;
        } else {
            v = text.toStdString();
        }
    }
    try {
        if (!moveToRow(index.row())) return false;
        if (!ds->isEditing()) ds->edit();
        ds->field(f).setValue(v);
    } catch (const rr::data::Abort&) {
        return false;
    } catch (const rr::data::RowChangedError&) {
        return false;   // already told, and the row read again
    } catch (const std::exception& e) {
        emit editFailed(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool DatasetTableModel::submit()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isEditing() || following_) return true;
    try {
        ds->post();
    } catch (const rr::data::Abort&) {
        return false;
    } catch (const rr::data::RowChangedError&) {
        return false;   // already told, and the row read again
    } catch (const std::exception& e) {
        emit editFailed(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

void DatasetTableModel::revert()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isEditing()) return;
    try {
        ds->cancel();
    } catch (const std::exception& e) {
        emit editFailed(QString::fromStdString(e.what()));
    }
}

void DatasetTableModel::datasetChanged()
{
    beginResetModel();
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DatasetTableModel::rowChanged()
{
    const int row = currentRow();
    if (row >= 0 && row < rowCount() && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetTableModel::scrolled() { emit currentRowChanged(currentRow()); }

void DatasetTableModel::stateChanged()
{
    const int row = currentRow();
    if (row >= 0) emit headerDataChanged(Qt::Vertical, row, row);
}

void followDataset(QAbstractItemView* view, DatasetTableModel* model)
{
    QPointer<QAbstractItemView> v(view);
    // The column of the current cell, kept across the model's resets (a refresh or a filter
    // leaves the user in the column they were in).
    auto column = std::make_shared<int>(0);
    auto toView = [v, model, column](int row) {
        if (!v || v->model() != model || row < 0) return;
        const QModelIndex cur = v->currentIndex();
        if (cur.isValid() && cur.row() == row) return;
        const int c = cur.isValid() ? cur.column() : std::min(*column, std::max(0, model->columnCount() - 1));
        model->setFollowing(true);
        v->setCurrentIndex(model->index(row, c));
        model->setFollowing(false);
        v->scrollTo(model->index(row, c));
    };
    QObject::connect(model, &DatasetTableModel::currentRowChanged, view, toView);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [column](const QModelIndex& current) {
                         if (current.isValid()) *column = current.column();
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [v, model](const QModelIndex& current) {
                         if (!v || !current.isValid()) return;
                         if (!model->moveToRow(current.row())) {
                             // The dataset stayed: the view goes back to its row.
                             const int row = model->currentRow();
                             if (row >= 0 && row != current.row())
                                 v->setCurrentIndex(model->index(row, current.column()));
                         }
                     });
    toView(model->currentRow());
}

} // namespace rr::controls
