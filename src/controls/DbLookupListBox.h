#pragma once
// DbLookupListBox: a data-aware list of a lookup dataset (ListSource), showing the fields of
// ListField ("denumire" or "cod;denumire"); ListFieldIndex names the active one, KeyField the
// key of its rows. Its current row is the dataset's current row. The lookup mask edit drops
// one under itself.

#include "controls/DatasetTableModel.h"

#include <QTableView>

namespace rr::data { class DataSource; class Dataset; }

namespace rr::controls {

class DbLookupListBox : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(int ListFieldIndex READ ListFieldIndex WRITE SetListFieldIndex)

public:
    explicit DbLookupListBox(QWidget* parent = nullptr);

    void SetListSource(rr::data::DataSource* source);
    rr::data::DataSource* ListSource() const { return source_; }
    rr::data::Dataset* listDataset() const;
    QString ListField() const { return listField_; }
    void SetListField(const QString& fields);
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& name) { keyField_ = name; }
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int i) { listFieldIndex_ = i; }
    // The field at ListFieldIndex among those of ListField ("" when none).
    QString activeListField() const;
    // The number of whole rows the list shows.
    int RowCount() const;

private:
    void rebuild();

    rr::data::DataSource* source_ = nullptr;
    DatasetTableModel* model_;
    QString listField_, keyField_;
    int listFieldIndex_ = 0;
};

} // namespace rr::controls
