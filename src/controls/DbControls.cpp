#include "controls/DbControls.h"

#include "ground/Define.h"

#include <QRegularExpression>

namespace rr::controls {

using rr::data::Value;

// ---------------------------------------------------------------- DbEdit

std::optional<rr::data::Date> ParseDayMonthYear(const QString& text)
{
    static const QRegularExpression re(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{4})\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int d = m.captured(1).toInt(), mo = m.captured(2).toInt(), y = m.captured(3).toInt();
    if (!rr::IsValidDate(d, mo, y)) return std::nullopt;
    return rr::data::Date{y, mo, d};
}

QString DayMonthYear(const rr::data::Date& d) { return QString("%1/%2/%3").arg(d.day).arg(d.month).arg(d.year); }

DbEdit::DbEdit(QWidget* parent) : FieldBound<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
}

bool DbEdit::dateField() const
{
    auto f = const_cast<FieldDataLink&>(link_).field();
    return f && f->type() == rr::data::FieldType::Date;
}

bool DbEdit::HoldsValidText() const
{
    return !dateField() || text().trimmed().isEmpty() || ParseDayMonthYear(text()).has_value();
}

void DbEdit::showField()
{
    auto f = link_.field();
    QString text;
    if (f && f->type() == rr::data::FieldType::Date) {
        // A date being typed that is not whole yet stays as it is.
        if (hasFocus() && link_.editing() && !HoldsValidText()) return;
        if (!f->isNull()) text = DayMonthYear(f->asDate());
    } else if (f) {
        text = QString::fromStdString(f->asString());
    }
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
    if (dateField()) {
        // Written as a date, never as the text typed: the server reads no day/month order.
        if (text.trimmed().isEmpty()) writeField(Value());
        else if (auto d = ParseDayMonthYear(text)) writeField(Value(*d));
        return;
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
