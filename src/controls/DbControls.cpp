#include "controls/DbControls.h"

namespace rr::controls {

using rr::data::Value;

namespace {
// The field's text for showing: the server's text, "" for null.
QString shownText(FieldDataLink& link)
{
    auto f = link.field();
    if (!f) return {};
    return QString::fromStdString(f->asString());
}
} // namespace

// ---------------------------------------------------------------- DbEdit

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    link_.onDataChange = [this] { show(); };
    link_.onActiveChange = [this] { show(); };
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
}

void DbEdit::SetDataSource(rr::data::DataSource* source)
{
    link_.setDataSource(source);
    show();
}

void DbEdit::SetDataField(const QString& name)
{
    link_.setFieldName(name.toStdString());
    show();
}

void DbEdit::show()
{
    if (writing_) return;
    const QString text = shownText(link_);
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
    auto f = link_.field();
    if (!f || !link_.editing()) {
        // Nothing is being edited: the row keeps its value and the edit shows it again.
        show();
        return;
    }
    writing_ = true;
    try {
        f->setValue(text.isEmpty() ? Value() : Value(text.toStdString()));
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

// ---------------------------------------------------------------- DbCheckBox

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    link_.onDataChange = [this] { show(); };
    link_.onActiveChange = [this] { show(); };
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        auto f = link_.field();
        if (!f || !link_.editing()) {
            show();
            return;
        }
        writing_ = true;
        f->setValue(Value(on));
        writing_ = false;
    });
}

void DbCheckBox::SetDataSource(rr::data::DataSource* source)
{
    link_.setDataSource(source);
    show();
}

void DbCheckBox::SetDataField(const QString& name)
{
    link_.setFieldName(name.toStdString());
    show();
}

void DbCheckBox::show()
{
    if (writing_) return;
    auto f = link_.field();
    setChecked(f && f->asBoolean());
}

// ---------------------------------------------------------------- DbComboBox

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent)
{
    link_.onDataChange = [this] { show(); };
    link_.onActiveChange = [this] { show(); };
    connect(this, &QComboBox::activated, this, &DbComboBox::chosen);
}

void DbComboBox::SetDataSource(rr::data::DataSource* source)
{
    link_.setDataSource(source);
    show();
}

void DbComboBox::SetDataField(const QString& name)
{
    link_.setFieldName(name.toStdString());
    show();
}

void DbComboBox::SetItems(const std::vector<std::pair<QString, QString>>& items)
{
    clear();
    for (const auto& [caption, value] : items) addItem(caption, value);
    show();
}

QString DbComboBox::currentValue() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

void DbComboBox::show()
{
    if (writing_) return;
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

void DbComboBox::chosen(int index)
{
    auto f = link_.field();
    if (!f || !link_.editing() || index < 0) {
        show();
        return;
    }
    writing_ = true;
    f->setValue(Value(itemData(index).toString().toStdString()));
    writing_ = false;
}

// ---------------------------------------------------------------- DbLookupComboBox

DbLookupComboBox::DbLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    link_.onDataChange = [this] { show(); };
    link_.onActiveChange = [this] { show(); };
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::chosen);
}

void DbLookupComboBox::SetDataSource(rr::data::DataSource* source)
{
    link_.setDataSource(source);
    show();
}

void DbLookupComboBox::SetDataField(const QString& name)
{
    link_.setFieldName(name.toStdString());
    show();
}

void DbLookupComboBox::SetListSource(rr::data::DataSource* source)
{
    list_ = source;
    reload();
}

void DbLookupComboBox::reload()
{
    writing_ = true;
    clear();
    rr::data::Dataset* ds = list_ ? list_->dataset() : nullptr;
    if (ds && ds->active()) {
        const int key = ds->fieldIndex(keyField_), name = ds->fieldIndex(listField_);
        if (key >= 0 && name >= 0)
            for (int row = 0; row < ds->recordCount(); ++row)
                addItem(QString::fromStdString(ds->rowText(row, name)), QString::fromStdString(ds->rowText(row, key)));
    }
    writing_ = false;
    show();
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

void DbLookupComboBox::show()
{
    if (writing_) return;
    auto f = link_.field();
    const QString key = f && !f->isNull() ? QString::fromStdString(f->asString()) : QString();
    setCurrentIndex(key.isEmpty() ? -1 : findData(key));
}

void DbLookupComboBox::chosen(int index)
{
    auto f = link_.field();
    if (!f || !link_.editing() || index < 0) {
        show();
        return;
    }
    writing_ = true;
    f->setValue(Value(itemData(index).toString().toStdString()));
    writing_ = false;
}

} // namespace rr::controls
