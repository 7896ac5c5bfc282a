#include "attendance/TfPontajPrezenta.h"

#include "controls/DatasetTableModel.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "shell/ui/ActiveFormLink.h"
#include "ui_TfPontajPrezenta.h"

#include "attendance/AttendanceSheet.h"
#include "data/DataRoutines.h"
#include "ground/Dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <chrono>

namespace rr::attendance {

using rr::data::Value;

namespace {

const QColor kLavender(0xD8, 0xD8, 0xF3);
const QColor kYellow(0xFF, 0xFF, 0x80);
const QColor kInfo(0xFF, 0xFF, 0xE1);
const QColor kHoliday(Qt::blue);
const QColor kWeekend(Qt::red);

// Paints each column on its own colour; a day's cause cell is edited in a drop-down list of the
// attendance codes of `causale` (the empty code first: a day not filled in).
class ColumnColours : public QStyledItemDelegate {
public:
    ColumnColours(const std::vector<QColor>& colours, std::function<QStringList()> codes, QObject* parent)
        : QStyledItemDelegate(parent), colours_(colours), codes_(std::move(codes))
    {
    }

    static bool isCause(const QModelIndex& index) { return index.column() >= 3 && index.column() <= 63 && index.column() % 2 == 1; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!isCause(index) || !codes_) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName("causeCodes");
        box->addItem(QString());
        box->addItems(codes_());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor); box && isCause(index)) {
            const QString code = index.data(Qt::EditRole).toString().trimmed();
            const int at = box->findText(code);
            if (at < 0 && !code.isEmpty()) box->addItem(code);   // a code causale does not hold stays as it is
            box->setCurrentIndex(box->findText(code));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor); box && isCause(index)) {
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() >= 0 && size_t(index.column()) < colours_.size() && colours_[size_t(index.column())].isValid())
        {
            const QColor& c = colours_[size_t(index.column())];
            option->backgroundBrush = c;
            // Light text on the holiday and weekend colours.
            if (c == kHoliday || c == kWeekend) option->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    const std::vector<QColor>& colours_;
    std::function<QStringList()> codes_;
};

int modelHours(int day) { return 2 * day; }   // the model has no indicator column

} // namespace

TfPontajPrezenta::TfPontajPrezenta(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfPontajPrezenta>())
{
    ui_->setupUi(this);
    setObjectName("fPontajPrezenta");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);

    using rr::controls::DatasetColumn;
    std::vector<DatasetColumn> columns = {{"nume", "Nume", 140, Qt::AlignLeft, Qt::AlignLeft, true},
                                          {"prenume", "Prenume", 135, Qt::AlignLeft, Qt::AlignLeft, true}};
    designed_ = {kLavender, kLavender};
    for (int d = 1; d <= 31; ++d) {
        columns.push_back({QString("minute_%1").arg(d), QString::number(d), 36, Qt::AlignRight, Qt::AlignCenter});
        columns.push_back({QString("causal_%1").arg(d), "expl", 48, Qt::AlignLeft, Qt::AlignCenter});
        designed_.push_back(QColor());
        designed_.push_back(kInfo);
    }
    const std::vector<std::pair<const char*, const char*>> lavender1 = {{"total_lucrate", "Total lucrate"},
                                                                        {"total_lucrate_norma", "Total lucrate norma"}};
    const std::vector<std::pair<const char*, const char*>> yellow = {
        {"noapte", "noapte"}, {"invoire_retribuita", "IR"}, {"invoire_neretribuita", "IN"}, {"suplim1", "SUPL"},
        {"oresd", "SD"}, {"suplim2", "SARB"}, {"suplimneplatite", "SUP_NEPL"}, {"orenel", "NEL"},
        {"orenemotivate", "NEM"}, {"stopproductie", "STP"}};
    const std::vector<std::pair<const char*, const char*>> lavender2 = {
        {"co", "CO"}, {"cc", "CC"}, {"bo", "BO"}, {"lehuzie", "LEH"}, {"total_nelucrate", "Total nelucrate"}};
    auto add = [&](const std::vector<std::pair<const char*, const char*>>& list, const QColor& colour, int width) {
        for (const auto& [field, title] : list) {
            columns.push_back({field, title, width, Qt::AlignRight, Qt::AlignCenter});
            designed_.push_back(colour);
        }
    };
    add(lavender1, kLavender, 80);
    add(yellow, kYellow, 56);
    add({{"cfs", "cfs"}}, QColor(), 48);
    add(lavender2, kLavender, 56);
    colours_ = designed_;

    auto* grid = ui_->dbg1;
    grid->setDataSource(&dm_.extra_dm->sPrezenta, columns);
    grid->setDgEditing(true);
    grid->setRowsHeight(17);
    grid->setTitleRowHeight(28);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setItemDelegate(new ColumnColours(colours_, [this] { return AttendanceCodes(); }, grid));
    QFont title = grid->horizontalHeader()->font();
    title.setBold(true);
    grid->horizontalHeader()->setFont(title);
    grid->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);

    popup_ = new QMenu(this);
    popup_->addAction("Editare prezenta pe zi", this, [this] { EditDay(); });
    popup_->addAction("Setare centru de cost")->setEnabled(false);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        if (CurrentDay() > 0) popup_->popup(grid->viewport()->mapToGlobal(at));
    });
    connect(ui_->Label1, &QLabel::linkActivated, this, [this] {
        if (openMenu) openMenu();
    });
    connect(ui_->Label2, &QLabel::linkActivated, this, [this] { EditDay(); });
    connect(ui_->CheckBox1, &QCheckBox::clicked, this, [this] { ui_->dbg1->setFocus(); });
    freezeNames();

    new rr::ActiveFormLink(this, "fPontajPrezenta", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "CheckBox1.Checked") return ui_->CheckBox1->isChecked();
        if (member == "ManualDayEdit") return DayEditPosting;
        if (member == "dbg1.Col") return CurrentColumn();
        if (member == "RecalcArmed") {
            if (!args.empty()) RecalcAllowed = rr::data::valueIsTrue(args.front());
            return RecalcAllowed;
        }
        return {};
    });
}

TfPontajPrezenta::~TfPontajPrezenta() = default;

std::string TfPontajPrezenta::iniPath() const { return dm_.installationFolder + "/app.ini"; }

int TfPontajPrezenta::CurrentColumn() const
{
    const QModelIndex at = ui_->dbg1->currentIndex();
    return at.isValid() ? at.column() + 1 : 0;
}

int TfPontajPrezenta::CurrentDay() const
{
    const int col = CurrentColumn();
    return col >= 3 && col <= 63 && col % 2 == 1 ? (col - 3) / 2 + 1 : 0;
}

QColor TfPontajPrezenta::DayColour(int day) const
{
    const size_t at = size_t(modelHours(day));
    return at < colours_.size() ? colours_[at] : QColor();
}

void TfPontajPrezenta::setColumnColour(int column, const QColor& colour)
{
    if (column >= 0 && size_t(column) < colours_.size()) colours_[size_t(column)] = colour;
}

void TfPontajPrezenta::colourDays()
{
    colours_ = designed_;
    const int y = dm_.anulCurent, m = dm_.lunaCurenta;
    using namespace std::chrono;
    const int L = int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
    auto paint = [&](int d, const QColor& c) {
        setColumnColour(modelHours(d), c);
        setColumnColour(modelHours(d) + 1, c);
    };
    try {
        // Every holiday of the month's calendar (its own flag true).
        auto r = dm_.db.execParams("select extract(day from data)::int from public.zile_sarbatori where data between "
                                   "make_date($1, $2, 1) and make_date($1, $2, $3) and sarbatoare is true",
                                   {y, m, L});
        for (int i = 0; i < r.rows(); ++i) paint(std::stoi(r.text(i, 0)), kHoliday);
    } catch (const std::exception&) {
    }
    // The weekends of the month itself, after the holidays (a holiday on a weekend shows red).
    for (int d = 1; d <= L; ++d) {
        const unsigned iso = weekday{sys_days{year{y} / month{unsigned(m)} / day{unsigned(d)}}}.iso_encoding();
        if (iso >= 6) paint(d, kWeekend);
    }
    ui_->dbg1->viewport()->update();
}

void TfPontajPrezenta::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    DayEditPosting = false;
    colourDays();
    auto& causes = dm_.extra_dm->tCausale;
    try {
        if (!causes.active()) causes.open();
    } catch (const std::exception&) {
    }
    rr::data::IniFile ini(iniPath());
    ui_->CheckBox1->setChecked(ini.readString(rr::data::kConfigSection, kIniKey, "false") == "1");
    ui_->dbg1->setFocus();
}

void TfPontajPrezenta::done(int result)
{
    rr::data::IniFile ini(iniPath());
    ini.write(rr::data::kConfigSection, kIniKey, ui_->CheckBox1->isChecked() ? "1" : "0");
    ini.save();
    if (dm_.extra_dm->tCausale.active()) dm_.extra_dm->tCausale.close();
    rr::BaseDialog::done(result);
}

void TfPontajPrezenta::RefreshGrid()
{
    auto& rows = dm_.extra_dm->tPrezenta;
    if (rows.active()) rows.refresh();
    ui_->dbg1->viewport()->update();
    ui_->dbg1->setFocus();
}

void TfPontajPrezenta::EditDay()
{
    const int day = CurrentDay();
    if (day > 0 && dayDetail) dayDetail(day);
}

QStringList TfPontajPrezenta::AttendanceCodes() const
{
    QStringList codes;
    auto& causes = dm_.extra_dm->tCausale;
    try {
        if (!causes.active()) causes.open();
        const int at = causes.recNo();
        for (causes.first(); !causes.eof(); causes.next()) {
            const QString code = QString::fromStdString(causes.field("prescurtare").asString()).trimmed();
            if (!code.isEmpty() && !codes.contains(code)) codes << code;
        }
        if (at > 0) causes.setRecNo(at);
    } catch (const std::exception&) {
    }
    return codes;
}

void TfPontajPrezenta::DeleteCurrentRow()
{
    auto& rows = dm_.extra_dm->tPrezenta;
    if (!rows.active() || rows.isEmpty()) return;
    if (rr::data::IsVisitor(dm_)) {
        rr::dialogs().information(kSheetNoRights);
        return;
    }
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    try {
        rows.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        if (rows.active()) rows.refresh();
    }
    ui_->dbg1->viewport()->update();
}

void TfPontajPrezenta::freezeNames()
{
    // The names stay in view while the days scroll: a second view of the same rows over the
    // grid's left edge shows only the first two columns.
    auto* grid = ui_->dbg1;
    frozen_ = new QTableView(grid);
    frozen_->setObjectName("frozenNames");
    frozen_->setModel(grid->model());
    frozen_->setSelectionModel(grid->selectionModel());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setItemDelegate(grid->itemDelegate());
    frozen_->horizontalHeader()->setFont(grid->horizontalHeader()->font());
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setStyleSheet("QTableView { border: none; }");
    for (int c = 2; c < grid->model()->columnCount(); ++c) frozen_->setColumnHidden(c, true);
    for (int c = 0; c < 2; ++c) frozen_->setColumnWidth(c, grid->columnWidth(c));
    frozen_->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < 2) {
            frozen_->setColumnWidth(column, size);
            placeFrozen();
        }
    });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { frozen_->setRowHeight(row, size); });
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 2; c < frozen_->model()->columnCount(); ++c) frozen_->setColumnHidden(c, true);
        placeFrozen();
    });
    grid->viewport()->stackUnder(frozen_);
    grid->installEventFilter(this);
    placeFrozen();
    frozen_->show();
}

void TfPontajPrezenta::placeFrozen()
{
    if (!frozen_) return;
    auto* grid = ui_->dbg1;
    const int width = grid->columnWidth(0) + grid->columnWidth(1);
    frozen_->setGeometry(grid->verticalHeader()->width() + grid->frameWidth(), grid->frameWidth(), width,
                         grid->viewport()->height() + grid->horizontalHeader()->height());
    frozen_->horizontalHeader()->setFixedHeight(grid->horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(grid->verticalScrollBar()->value());
}

bool TfPontajPrezenta::FrozenColumnsShown() const
{
    return frozen_ && frozen_->isVisible() && !frozen_->isColumnHidden(0) && !frozen_->isColumnHidden(1) &&
           frozen_->isColumnHidden(2);
}

bool TfPontajPrezenta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg1 && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placeFrozen();
    if (watched == ui_->dbg1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            DeleteCurrentRow();
            return true;
        }
        if (k->key() == Qt::Key_F11) {
            if (openMenu) openMenu();
            return true;
        }
        if (k->key() == Qt::Key_F12) {
            EditDay();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            done(QDialog::Rejected);
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

QProgressBar* TfPontajPrezenta::progressBar() const { return ui_->pb; }

} // namespace rr::attendance
