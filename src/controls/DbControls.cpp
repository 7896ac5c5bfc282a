#include "controls/DbControls.h"

namespace rr::controls {

using rr::data::Value;

// ---------------------------------------------------------------- DbEdit

DbEdit::DbEdit(QWidget* parent) : FieldBound<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
}

void DbEdit::showField()
{
    auto f = link_.field();
    const QString text = f ? QString::fromStdString(f->asString()) : QString();
    if (text != this->text()) setText(text);
}

void DbEdit::typed(const QString& typedText)
{
    QString text = typedText;
    if (upper_) {
        const QString upperText = text.toUpper();
        if (upperText != text) {
            const int caret = cursorPosition();
            setText(upperText);
            setCursorPosition(caret);
            text = upperText;
        }
    }
    writeField(text.isEmpty() ? Value() : Value(text.toStdString()));
}

// ---------------------------------------------------------------- DbCheckBox

DbCheckBox::DbCheckBox(QWidget* parent) : FieldBound<QCheckBox>(parent)
{
    connect(this, &QCheckBox::clicked, this, [this](bool on) { writeField(Value(on)); });
}

void DbCheckBox::showField()
{
    auto f = link_.field();
    setChecked(f && f->asBoolean());
}

// ---------------------------------------------------------------- DbComboBox

DbComboBox::DbComboBox(QWidget* parent) : FieldBound<QComboBox>(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            showField();
        else
            writeField(Value(itemData(index).toString().toStdString()));
    });
}

void DbComboBox::SetItems(const std::vector<std::pair<QString, QString>>& items)
{
    clear();
    for (const auto& [caption, value] : items) addItem(caption, value);
    refreshField();
}

QString DbComboBox::currentValue() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

void DbComboBox::showField()
{
    auto f = link_.field();
    const QString value = f && !f->isNull() ? QString::fromStdString(f->asString()) : QString();
    int index = value.isEmpty() ? -1 : findData(value);
    if (index < 0 && !value.isEmpty()) {
        // "1.0" or " 1" stand for the item "1" too.
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        for (int i = 0; ok && i < count(); ++i) {
            bool itemOk = false;
            if (itemData(i).toString().toDouble(&itemOk) == number && itemOk) {
                index = i;
                break;
            }
        }
    }
    setCurrentIndex(index);
}

// ---------------------------------------------------------------- DbLookupComboBox

DbLookupComboBox::DbLookupComboBox(QWidget* parent) : FieldBound<QComboBox>(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            showField();
        else
            writeField(Value(itemData(index).toString().toStdString()));
    });
}

void DbLookupComboBox::SetListSource(rr::data::DataSource* source)
{
    list_ = source;
    reload();
}

void DbLookupComboBox::reload()
{
    writing_ = true;   // the items change; the field is shown once they are there
    clear();
    rr::data::Dataset* ds = list_ ? list_->dataset() : nullptr;
    if (ds && ds->active()) {
        const int key = ds->fieldIndex(keyField_), name = ds->fieldIndex(listField_);
        if (key >= 0 && name >= 0)
            for (int row = 0; row < ds->recordCount(); ++row)
                addItem(QString::fromStdString(ds->rowText(row, name)), QString::fromStdString(ds->rowText(row, key)));
    }
    writing_ = false;
    refreshField();
}

void DbLookupComboBox::showEvent(QShowEvent* event)
{
    reload();
    QComboBox::showEvent(event);
}

void DbLookupComboBox::focusInEvent(QFocusEvent* event)
{
    reload();
    QComboBox::focusInEvent(event);
}

void DbLookupComboBox::showField()
{
    auto f = link_.field();
    const QString key = f && !f->isNull() ? QString::fromStdString(f->asString()) : QString();
    setCurrentIndex(key.isEmpty() ? -1 : findData(key));
}

} // namespace rr::controls
