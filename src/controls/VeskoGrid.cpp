#include "controls/VeskoGrid.h"

#include "controls/UserSettings.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QValidator>

#include <algorithm>

namespace rr::controls {

namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

bool exactlyShift(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ShiftModifier;
}

bool isEnterOrEscape(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

} // namespace

// The search box: its keys and its exit go to the grid's handlers. Every key stays with the
// box (an Enter or Esc that closes the box reaches neither the grid nor the form).
class VeskoSearchBox : public QLineEdit {
public:
    explicit VeskoSearchBox(VeskoGrid* grid) : QLineEdit(grid), grid_(grid)
    {
        setValidator(new UpperCaseValidator(this));
    }
    void setUpperText(const QString& text) { setText(text.toUpper()); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!grid_->EditKeyDown(e->key(), e->modifiers())) QLineEdit::keyPressEvent(e);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        grid_->EditKeyUp(e->key(), e->modifiers());
        e->accept();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // Another window coming to the front (a message, a menu) leaves the box open.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
        if (isVisible()) grid_->EditExit(QApplication::focusWidget());
    }

private:
    VeskoGrid* grid_;
};

VeskoGrid::VeskoGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDgEditing(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A title is no way to select a column: pressing it would move the grid to the first row
    // on view. It is a button only when TitleButtons says so.
    QHeaderView* titles = horizontalHeader();
    disconnect(titles, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, this, nullptr);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (titleButtons_) TitleClick(column);
    });
    // Columns that come again (another dataset, a dataset opened) get their mark again.
    connect(titles, &QHeaderView::sectionCountChanged, this, &VeskoGrid::markSortedColumn);
}

VeskoGrid::~VeskoGrid() = default;

DatasetTableModel* VeskoGrid::setDataset(rr::data::Dataset* ds, std::vector<DatasetColumn> columns)
{
    auto* old = ownModel_;
    ownModel_ = new DatasetTableModel(ds, columns, this);
    setModel(ownModel_);
    for (int i = 0; i < int(columns.size()); ++i) setColumnWidth(i, columns[i].width);
    delete old;
    return ownModel_;
}

DatasetTableModel* VeskoGrid::setDataSource(rr::data::DataSource* source, std::vector<DatasetColumn> columns)
{
    return setDataset(source ? source->dataset() : nullptr, std::move(columns));
}

void VeskoGrid::setModel(QAbstractItemModel* model)
{
    if (model_) disconnect(model_, nullptr, this, nullptr);
    QTableView::setModel(model);
    model_ = qobject_cast<DatasetTableModel*>(model);
    if (model_) {
        followDataset(this, model_);
        connect(model_, &DatasetTableModel::editFailed, this, &VeskoGrid::reportError);
    }
    markSortedColumn();
}

rr::data::Dataset* VeskoGrid::dataset() const { return model_ ? model_->dataset() : nullptr; }

bool VeskoGrid::dgIndicator() const { return !verticalHeader()->isHidden(); }
void VeskoGrid::setDgIndicator(bool on) { verticalHeader()->setVisible(on); }

void VeskoGrid::setDgEditing(bool on)
{
    editing_ = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool VeskoGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Every editor and every check-box click passes here: a read-only grid starts none.
    if (!editing_) return false;
    return QTableView::edit(index, trigger, event);
}

void VeskoGrid::setTitleButtons(bool on)
{
    titleButtons_ = on;
    horizontalHeader()->setSectionsClickable(on);
}

void VeskoGrid::setSortedField(const QString& field, Qt::SortOrder order)
{
    sortedField_ = field;
    sortOrder_ = order;
    markSortedColumn();
}

void VeskoGrid::markSortedColumn()
{
    QHeaderView* titles = horizontalHeader();
    const int column = model_ && !sortedField_.isEmpty() ? model_->columnOfField(sortedField_) : -1;
    titles->setSortIndicatorShown(column >= 0);
    titles->setSortIndicator(column, sortOrder_);
}

void VeskoGrid::TitleClick(int column)
{
    rr::data::Dataset* ds = dataset();
    const QString field = model_ ? model_->fieldName(column) : QString();
    if (!ds || field.isEmpty() || !ds->hasField(field.toStdString())) {
        markSortedColumn();   // the header's own flip of the mark is undone
        return;
    }
    const bool again = field.compare(sortedField_, Qt::CaseInsensitive) == 0;
    const Qt::SortOrder order = again && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    try {
        ds->setSortFields(field.toStdString() + (order == Qt::DescendingOrder ? " desc" : ""));
    } catch (const rr::data::Abort&) {
        markSortedColumn();
        return;
    } catch (const std::exception& e) {
        // A row that could not be posted before the sort: the rows keep their order.
        markSortedColumn();
        reportError(QString::fromStdString(e.what()));
        return;
    }
    setSortedField(field, order);
}

void VeskoGrid::setAlternateRowColor(const QColor& color)
{
    alternateRowColor_ = color;
    if (color.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::AlternateBase, color);
        setPalette(pal);
    }
    setAlternatingRowColors(color.isValid());
}

void VeskoGrid::setRowsHeight(int pixels)
{
    rowsHeight_ = std::max(0, pixels);
    QHeaderView* rows = verticalHeader();
    if (rowsHeight_ > 0) {
        rows->setMinimumSectionSize(std::min(rowsHeight_, rows->minimumSectionSize()));
        rows->setDefaultSectionSize(rowsHeight_);
    } else {
        // The style's height for the font, given to the rows there are, and followed again
        // when the font changes.
        rows->setMinimumSectionSize(-1);
        rows->resetDefaultSectionSize();
        rows->setDefaultSectionSize(rows->defaultSectionSize());
        rows->resetDefaultSectionSize();
    }
}

void VeskoGrid::setTitleRowHeight(int pixels)
{
    titleRowHeight_ = std::max(0, pixels);
    QHeaderView* titles = horizontalHeader();
    if (titleRowHeight_ > 0) {
        titles->setFixedHeight(titleRowHeight_);
    } else {
        titles->setMinimumHeight(0);
        titles->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometries();
}

QString VeskoGrid::selectedFieldName() const
{
    if (!model_) return {};
    const QModelIndex cur = currentIndex();
    return model_->fieldName(cur.isValid() ? cur.column() : 0);
}

QLineEdit* VeskoGrid::searchBox() const { return edit_; }
bool VeskoGrid::searchBoxVisible() const { return edit_ && edit_->isVisible(); }

void VeskoGrid::reportError(const QString& message) { rr::dialogs().error(message.toStdString()); }

// ------------------------------------------------------------------ the grid's own keys

void VeskoGrid::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    emit OnKeyDown(event);
    if (event->isAccepted()) return;
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (text.size() == 1 && !command && text[0].unicode() >= 32 && text[0].unicode() != 127) {
        KeyPress(text[0]);
        event->accept();
        return;
    }
    event->accept();
    QTableView::keyPressEvent(event);
}

void VeskoGrid::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    rr::data::Dataset* ds = dataset();
    try {
        if (ds && ds->active()) {
            if (event->key() == Qt::Key_End) ds->last();
            else if (event->key() == Qt::Key_Home) ds->first();
        }
    } catch (const rr::data::Abort&) {
    } catch (const std::exception& e) {
        reportError(QString::fromStdString(e.what()));
    }
    CellClick(0);
}

void VeskoGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) CellClick(at.column());
}

void VeskoGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit OnDblClick();
}

void VeskoGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Coming back from the grid's own search box is no entry.
    if (leavingBox_) leavingBox_ = false;
    else emit OnEnter();
}

void VeskoGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The search box is part of the grid: moving into it is no exit.
    if (!(edit_ && QApplication::focusWidget() == edit_)) emit OnExit();
}

// ------------------------------------------------------------------ the search

void VeskoGrid::KeyPress(QChar k)
{
    // Only 32..126: control characters and everything from 128 on open nothing.
    const int code = k.unicode();
    if (!cautaInDataSet_ || code <= 31 || code >= 127) return;
    searching_ = false;
    if (!edit_) createSearchBox();

    if (!edit_->isVisible()) {
        searchField_ = selectedFieldName();
        lastRowText_.clear();
        filterApplied_ = false;
        if (rr::data::Dataset* ds = dataset()) {
            savedFilter_ = ds->filter();
            savedFiltered_ = ds->filtered();
            savedCaseInsensitive_ = ds->filterCaseInsensitive;
            filterSaved_ = true;
        }
    }
    edit_->show();
    edit_->raise();
    checkBox_->setVisible(cautareFiltrata_ || permiteFiltrare_);
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->setUpperText(QString(k));
    edit_->deselect();
    edit_->setCursorPosition(edit_->text().size());

    // Each opening starts without the filter and writes the settings value.
    SetFilSearch(false);
    checkBox_->setChecked(filterSearch_);
}

void VeskoGrid::createSearchBox()
{
    edit_ = new VeskoSearchBox(this);
    QFont f = font();
    f.setBold(true);
    edit_->setFont(f);
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));   // navy
    pal.setColor(QPalette::Base, palette().color(QPalette::Base));
    edit_->setPalette(pal);

    const int h = edit_->sizeHint().height();
    int top = height() - h;
    if (horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum()) top -= cautaBottom_;
    int w = width();
    if (verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) w -= cautaBottom_;
    edit_->setGeometry(0, top, w, h);

    checkBox_ = new QCheckBox(edit_);
    checkBox_->setGeometry(w - h, 0, h, h);
    checkBox_->setToolTip(QStringLiteral("Cautare filtrata"));
    checkBox_->setFocusPolicy(Qt::NoFocus);   // a click keeps the box open and focused
    checkBox_->hide();
    connect(checkBox_, &QCheckBox::clicked, this, &VeskoGrid::cbClick);
}

QString VeskoGrid::searchField() const { return searchBoxVisible() ? searchField_ : selectedFieldName(); }

QString VeskoGrid::selectedValue()
{
    rr::data::Dataset* ds = dataset();
    const QString name = searchField();
    if (!ds || !ds->active() || name.isEmpty() || !ds->hasField(name.toStdString())) return {};
    return QString::fromStdString(ds->field(name.toStdString()).asString());
}

void VeskoGrid::putSelectedValue()
{
    if (filterSearch_) {
        lastRowText_ = selectedValue();
        return;
    }
    edit_->setUpperText(selectedValue());
    edit_->selectAll();
}

bool VeskoGrid::EditKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (searching_) return true;
    rr::data::Dataset* ds = dataset();
    const bool move = key == Qt::Key_Up || key == Qt::Key_Down ||
                      ((key == Qt::Key_Home || key == Qt::Key_End) && !exactlyShift(shift));
    if (!move) return false;
    if (!ds || !ds->active()) return true;
    try {
        switch (key) {
        case Qt::Key_Up: ds->prior(); break;
        case Qt::Key_Down: ds->next(); break;
        case Qt::Key_Home: ds->first(); break;
        case Qt::Key_End: ds->last(); break;
        }
        putSelectedValue();
    } catch (const rr::data::Abort&) {
    } catch (const std::exception& e) {
        reportError(QString::fromStdString(e.what()));
    }
    return true;
}

void VeskoGrid::EditKeyUp(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Up || key == Qt::Key_Down || ((key == Qt::Key_Home || key == Qt::Key_End) && exactlyShift(shift))) {
        if (filterSearch_ && !lastRowText_.isEmpty()) searchDataset(lastRowText_, true);
        return;
    }
    if (searching_) return;
    searching_ = true;
    if (isEnterOrEscape(key)) {
        setFocus(Qt::OtherFocusReason);   // closes the box
        searching_ = false;
        return;
    }
    if (filterSearch_) applyFilter();
    else searchDataset(edit_->text());
    searching_ = false;
}

void VeskoGrid::EditExit(QWidget*)
{
    // The focus comes (or has already come) back to the grid; that is no new entry.
    leavingBox_ = isVisible() && isEnabled();
    setFocus(Qt::OtherFocusReason);
    edit_->hide();
    checkBox_->hide();
    restoreFilter();
    CellClick(0);
}

void VeskoGrid::searchDataset(const QString& text, bool exact)
{
    rr::data::Dataset* ds = dataset();
    const QString name = searchField();
    if (!ds || name.isEmpty()) return;
    OneByteGuard::Hold hold(busy_);
    try {
        if (ds->locate(name.toStdString(), {text.toStdString()}, {true, !exact})) return;
        // A number column compares whole numbers: the digits typed begin the number shown (a
        // code of six digits found from its first ones), the first such row in the grid's order.
        if (exact || text.isEmpty() || !model_ || !ds->active()) return;
        const rr::data::FieldType type = ds->field(name.toStdString()).type();
        using rr::data::FieldType;
        if (type != FieldType::SmallInt && type != FieldType::Integer && type != FieldType::LargeInt &&
            type != FieldType::Numeric && type != FieldType::Float)
            return;
        const int column = model_->columnOfField(name);
        if (column < 0) return;
        for (int row = 0; row < model_->rowCount(); ++row)
            if (model_->data(model_->index(row, column)).toString().trimmed().startsWith(text)) {
                model_->moveToRow(row);
                return;
            }
    } catch (...) {
        // No match, a column that cannot be compared with a text, a closed dataset: the row
        // stays where it was.
    }
}

void VeskoGrid::applyFilter()
{
    rr::data::Dataset* ds = dataset();
    const QString name = searchField();
    if (!ds || !ds->active() || name.isEmpty() || !filterSaved_) return;
    std::string expression = name.toStdString() + " = '*" + rr::SqlQuote(edit_->text().toStdString()) + "*'";
    // The dataset's own filter, when it was in force, still applies.
    if (savedFiltered_ && savedFilter_.find_first_not_of(" \t") != std::string::npos)
        expression = "(" + savedFilter_ + ") and " + expression;
    OneByteGuard::Hold hold(busy_);
    try {
        ds->filterCaseInsensitive = true;
        ds->setFilter(expression);
        ds->setFiltered(true);
        filterApplied_ = true;
    } catch (...) {
        // A column the filter cannot compare: the rows stay as they were.
    }
}

void VeskoGrid::restoreFilter()
{
    rr::data::Dataset* ds = dataset();
    if (!filterApplied_ || !ds) return;
    filterApplied_ = false;
    try {
        // The dataset keeps the current row when it passes the filter again.
        ds->filterCaseInsensitive = savedCaseInsensitive_;
        ds->setFilter(savedFilter_);
        ds->setFiltered(savedFiltered_);
    } catch (const std::exception& e) {
        reportError(QString::fromStdString(e.what()));
    }
}

void VeskoGrid::cbClick(bool checked)
{
    filterSearch_ = checked;
    writeCautareFiltrata(checked);
    if (checked) applyFilter();
    else restoreFilter();
    if (edit_) edit_->setFocus(Qt::OtherFocusReason);
}

void VeskoGrid::writeCautareFiltrata(bool on)
{
    auto settings = userSettingsForKey(registryKey_);
    settings->setValue(QStringLiteral("CautareFiltrata"), on ? 1 : 0);
    settings->sync();   // a store that cannot be written is left alone
}

void VeskoGrid::SetFilSearch(bool)
{
    filterSearch_ = false;
    if (checkBox_) checkBox_->setChecked(false);
    writeCautareFiltrata(false);
}

void VeskoGrid::SetCautareFiltrata(bool)
{
    cautareFiltrata_ = false;
    SetFilSearch(false);
}

} // namespace rr::controls
