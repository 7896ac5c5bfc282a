#include "attendance/TfBazaCo.h"

#include "ui_TfBazaCo.h"

#include "attendance/LeaveBases.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QPushButton>

namespace rr::attendance {

TfBazaCo::TfBazaCo(rr::data::Tdm& dm, QWidget* parent)
    : BaseRowWindow(dm, kCaption, parent), ui_(std::make_unique<Ui::TfBazaCo>())
{
    ui_->setupUi(this);
    setObjectName("fBazaCo");
    setParts(ui_->dbg, ui_->panel);
    for (int k = 1; k <= 3; ++k)
        for (const char* f : {"zco", "bazaco"}) {
            auto* e = findChild<rr::controls::DbEdit*>(QString(f) + QString::number(k));
            e->SetDataSource(&dm_.sBazaCm);
            e->SetDataField(QString(f) + QString::number(k));
            watchField(e);
        }
    connect(ui_->j4, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->j5, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { PreluareAutomata(); });
    // In front, the record rules keep tBazaCm on the grid's employee.
    new rr::ActiveFormLink(this, "fBazaCo");
}

TfBazaCo::~TfBazaCo() = default;

std::array<int, 3> TfBazaCo::SlotMonths(int lunaCurenta)
{
    std::array<int, 3> out{};
    YearMonth m{lunaCurenta, 2000};
    for (int k = 0; k < 3; ++k) {
        m = MonthBefore(m);
        out[std::size_t(k)] = m.luna;
    }
    return out;
}

void TfBazaCo::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    editing_ = false;
    const auto months = SlotMonths(dm_.lunaCurenta);
    QLabel* labels[] = {ui_->Label1, ui_->Label2, ui_->Label4};
    for (int k = 0; k < 3; ++k) labels[k]->setText(QString::fromStdString(dm_.numeLuni[std::size_t(months[std::size_t(k)])]));
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    try {
        if (dm_.tPersonal.active()) dm_.tPersonal.first();
        // the first employee's row is made when missing, as moving in the grid makes the others'
        locateBase(true);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

QWidget* TfBazaCo::lastField() const { return ui_->bazaco3; }

void TfBazaCo::editStarted() { ui_->zco1->setFocus(Qt::OtherFocusReason); }

void TfBazaCo::PreluareAutomata()
{
    if (!editing_) return;
    try {
        if (rr::dialogs().askYesNo(kHolidayTakeoverQuestion, "Atentie!")) TakeOverHolidayBase(dm_, dm_.tBazaCm, currentPerson());
        dm_.LocateCurrentParameters();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::attendance
