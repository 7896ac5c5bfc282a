#pragma once
// The data-aware edits of the record panels: each shows one field of its data source's
// current row and writes what the user changes into that row while the dataset is in edit or
// insert (the forms put it there; nothing starts an edit by typing). DbEdit is the text
// edit, DbCheckBox the switch, DbComboBox a fixed list of captions standing for values,
// DbLookupComboBox a list of another dataset's rows standing for their keys.

#include "controls/FieldDataLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <utility>
#include <vector>

namespace rr::controls {

class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void SetDataSource(rr::data::DataSource* source);
    void SetDataField(const QString& name);
    QString DataField() const { return QString::fromStdString(link_.fieldName()); }
    // Letters typed become capitals.
    void SetUpperCase(bool on) { upper_ = on; }
    bool UpperCase() const { return upper_; }

private:
    void show();
    void typed(const QString& text);

    FieldDataLink link_;
    bool upper_ = false;
    bool writing_ = false;
};

class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    void SetDataSource(rr::data::DataSource* source);
    void SetDataField(const QString& name);

private:
    void show();

    FieldDataLink link_;
    bool writing_ = false;
};

class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    void SetDataSource(rr::data::DataSource* source);
    void SetDataField(const QString& name);
    // The captions and the values they stand for ("Salariati" = "1"), in list order.
    void SetItems(const std::vector<std::pair<QString, QString>>& items);
    // The value of the row shown ("" when the field is null or holds no listed value).
    QString currentValue() const;

private:
    void show();
    void chosen(int index);

    FieldDataLink link_;
    bool writing_ = false;
};

class DbLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);
    void SetDataSource(rr::data::DataSource* source);
    void SetDataField(const QString& name);
    void SetListSource(rr::data::DataSource* source);
    void SetListField(const QString& name) { listField_ = name.toStdString(); reload(); }
    void SetKeyField(const QString& name) { keyField_ = name.toStdString(); reload(); }
    // Reads the list dataset's rows again (the list also reads them whenever it is shown).
    void reload();

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void show();
    void chosen(int index);

    FieldDataLink link_;
    rr::data::DataSource* list_ = nullptr;
    std::string listField_ = "denumire", keyField_ = "id";
    bool writing_ = false;
};

} // namespace rr::controls
