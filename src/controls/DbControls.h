#pragma once
// The data-aware edits of the record panels: each shows one field of its data source's
// current row and writes what the user changes into that row while the dataset is in edit or
// insert (the forms put it there; nothing starts an edit by typing). DbEdit is the text
// edit, DbCheckBox the switch, DbComboBox a fixed list of captions standing for values,
// DbLookupComboBox a list of another dataset's rows standing for their keys.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "controls/FieldDataLink.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr::controls {

// What the four edits share: the link to their field, shown again whenever the row or the
// dataset changes, and the write of a value into the row being edited.
template <class Widget>
class FieldBound : public Widget {
public:
    explicit FieldBound(QWidget* parent = nullptr) : Widget(parent)
    {
        link_.onDataChange = [this] { refreshField(); };
        link_.onActiveChange = [this] { refreshField(); };
    }
    void SetDataSource(rr::data::DataSource* source)
    {
        link_.setDataSource(source);
        refreshField();
    }
    void SetDataField(const QString& name)
    {
        link_.setFieldName(name.toStdString());
        refreshField();
    }
    QString DataField() const { return QString::fromStdString(link_.fieldName()); }

protected:
    // Shows the field's value (not while the edit itself is writing it).
    void refreshField()
    {
        if (!writing_) showField();
    }
    virtual void showField() = 0;
    // Writes the value into the row being edited; with no row in edit the edit shows the
    // stored value again and false comes back.
    bool writeField(const rr::data::Value& value)
    {
        auto f = link_.field();
        if (!f || !link_.editing()) {
            showField();
            return false;
        }
        writing_ = true;
        try {
            f->setValue(value);
        } catch (...) {
            writing_ = false;
            throw;
        }
        writing_ = false;
        return true;
    }

    FieldDataLink link_;
    bool writing_ = false;
};

// The program's one date form of edits: "d/m/yyyy" (or with "." or "-" between), a day that
// exists; nullopt otherwise. And a date shown that way.
std::optional<rr::data::Date> ParseDayMonthYear(const QString& text);
QString DayMonthYear(const rr::data::Date& d);

// A field of a date column is shown and typed as "d/m/yyyy" and goes into the row as a date,
// whatever the server's own date order; a text that is not a date yet leaves the row as it
// was (HoldsValidText tells the form, which refuses to save it).
class DbEdit : public FieldBound<QLineEdit> {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    // Letters typed become capitals.
    void SetUpperCase(bool on) { upper_ = on; }
    bool UpperCase() const { return upper_; }
    // False while the text of a date field is neither empty nor a date.
    bool HoldsValidText() const;

protected:
    void showField() override;

private:
    bool dateField() const;
    void typed(const QString& text);
    bool upper_ = false;
};

class DbCheckBox : public FieldBound<QCheckBox> {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);

protected:
    void showField() override;
};

class DbComboBox : public FieldBound<QComboBox> {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    // The captions and the values they stand for ("Salariati" = "1"), in list order.
    void SetItems(const std::vector<std::pair<QString, QString>>& items);
    // The value of the row shown ("" when the field is null or holds no listed value).
    QString currentValue() const;

protected:
    void showField() override;
};

class DbLookupComboBox : public FieldBound<QComboBox> {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);
    void SetListSource(rr::data::DataSource* source);
    void SetListField(const QString& name)
    {
        listField_ = name.toStdString();
        reload();
    }
    void SetKeyField(const QString& name)
    {
        keyField_ = name.toStdString();
        reload();
    }
    // Reads the list dataset's rows again (the list also reads them whenever it is shown).
    void reload();

protected:
    void showField() override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    rr::data::DataSource* list_ = nullptr;
    std::string listField_ = "denumire", keyField_ = "id";
};

} // namespace rr::controls
