#include "attendance/TfPontajPrezenta.h"

#include "controls/DatasetTableModel.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "shell/ui/ActiveFormLink.h"
#include "ui_TfPontajPrezenta.h"

#include <QHeaderView>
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

// Paints each column on its own colour.
class ColumnColours : public QStyledItemDelegate {
public:
    ColumnColours(const std::vector<QColor>& colours, QObject* parent) : QStyledItemDelegate(parent), colours_(colours) {}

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
    grid->setItemDelegate(new ColumnColours(colours_, grid));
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

bool TfPontajPrezenta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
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

} // namespace rr::attendance
