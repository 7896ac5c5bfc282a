#include "attendance/TfSarbatori.h"

#include "ui_TfSarbatori.h"

#include "attendance/AttendanceTools.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace rr::attendance {

const QColor TfSarbatori::kHoliday = QColor(Qt::red);
const QColor TfSarbatori::kWeekend = QColor(166, 202, 240);
const QColor TfSarbatori::kOrdinary = QColor(205, 237, 214);
const QColor TfSarbatori::kPanel = QColor(0, 128, 255);

namespace {
const char* const kHeadings[8] = {"  Zi", "   Luni", "   Marti", "Miercuri", "    Joi", "  Vineri", " Sambata", "Duminica"};
}

TfSarbatori::TfSarbatori(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSarbatori>())
{
    setObjectName("fSarbatori");
    ui_->setupUi(this);
    setWindowTitle("Sarbatori legale");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kOrdinary);
    setPalette(p);
    ui_->nume_luna->setAutoFillBackground(true);
    QPalette pp = ui_->nume_luna->palette();
    pp.setColor(QPalette::Window, kPanel);
    ui_->nume_luna->setPalette(pp);
    QFont big = ui_->caption->font();
    big.setBold(true);
    big.setPointSize(16);
    ui_->caption->setFont(big);

    // 8 columns and 7 rows; the first row and column are the fixed headings.
    QTableWidget* g = ui_->sg1;
    g->setRowCount(7);
    g->setColumnCount(8);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QFont bold = g->font();
    bold.setBold(true);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFont(bold);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().color(QPalette::Button));
                item->setForeground(Qt::black);
            }
            g->setItem(r, c, item);
        }
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int) { sg1DblClick(); });
}

TfSarbatori::~TfSarbatori() = default;

void TfSarbatori::showEvent(QShowEvent* event)
{
    FillMonth(dm_.lunaCurenta, dm_.anulCurent);
    BaseDialog::showEvent(event);
}

void TfSarbatori::FillMonth(int m, int y)
{
    month = m;
    year = y;
    QTableWidget* g = ui_->sg1;
    for (int c = 0; c < 8; ++c) g->item(0, c)->setText(kHeadings[c]);
    std::vector<int> holidays;
    try {
        holidays = HolidaysOfMonth(dm_, y, m);
    } catch (const std::exception&) {
        // an unreadable list paints every day by its weekday
    }
    const MonthGrid grid = CalendarGrid(y, m);
    for (int r = 1; r < 7; ++r) {
        g->item(r, 0)->setText({});
        for (int c = 1; c < 8; ++c) {
            QTableWidgetItem* item = g->item(r, c);
            const int d = grid[std::size_t(r)][std::size_t(c)];
            if (d == 0) {
                item->setText({});
                item->setBackground(QBrush());
                continue;
            }
            item->setText("     " + QString::number(d));
            const bool holiday = std::find(holidays.begin(), holidays.end(), d) != holidays.end();
            item->setBackground(holiday ? kHoliday : c >= 6 ? kWeekend : kOrdinary);
        }
    }
    const std::size_t mi = std::size_t(std::clamp(m, 1, 12));
    ui_->caption->setText(QString::fromStdString(dm_.numeLuni[mi]) + " " + QString::number(y));
}

void TfSarbatori::Button1Click()
{
    if (month == 12) FillMonth(1, year + 1);
    else FillMonth(month + 1, year);
}

void TfSarbatori::Button2Click()
{
    if (month == 1) FillMonth(12, year - 1);
    else FillMonth(month - 1, year);
}

void TfSarbatori::sg1DblClick()
{
    QTableWidgetItem* item = ui_->sg1->currentItem();
    if (!item || ui_->sg1->currentRow() < 1 || ui_->sg1->currentColumn() < 1) return;
    bool ok = false;
    const int day = item->text().trimmed().toInt(&ok);
    if (!ok) return;
    ToggleHoliday(day);
}

void TfSarbatori::ToggleHoliday(int day)
{
    const std::string date = std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
    try {
        if (dm_.guest && !dm_.administrare) {
            rr::dialogs().information("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
            return;
        }
        if (IsHoliday(dm_, year, month, day)) {
            if (!rr::dialogs().askYesNo("Doriti sa anulati data de " + date + " ca zi de sarbatoare?", "ATENTIE!")) return;
            RemoveHoliday(dm_, year, month, day);
        } else {
            if (!rr::dialogs().askYesNo("Doriti sa stabiliti data de " + date + " ca zi de sarbatoare?", "ATENTIE!")) return;
            AddHoliday(dm_, year, month, day);
        }
    } catch (const std::exception&) {
        // a failed change leaves the calendar as it was
    }
    FillMonth(month, year);
}

} // namespace rr::attendance
