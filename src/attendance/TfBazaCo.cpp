#include "attendance/TfBazaCo.h"

#include "ui_TfBazaCo.h"

#include "attendance/LeaveBases.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "reference/TNav.h"
#include "shell/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::attendance {

using rr::data::Value;

TfBazaCo::TfBazaCo(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfBazaCo>())
{
    ui_->setupUi(this);
    setObjectName("fBazaCo");
    setWindowTitle(kCaption);
    ui_->dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 140}, {"prenume", "Prenume", 120}, {"cnp", "CNP", 110}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int k = 1; k <= 3; ++k)
        for (const char* f : {"zco", "bazaco"}) {
            auto* e = findChild<rr::controls::DbEdit*>(QString(f) + QString::number(k));
            e->SetDataSource(&dm_.sBazaCm);
            e->SetDataField(QString(f) + QString::number(k));
            e->installEventFilter(this);
        }
    ui_->panel->setEnabled(false);
    connect(ui_->j4, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->j5, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { PreluareAutomata(); });
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* k) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            k->accept();
            EnterEdit();
        } else if (k->key() == Qt::Key_Escape) {
            k->accept();
            reject();
        }
    });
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

long long TfBazaCo::currentPerson() const
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || p.field("id").isNull()) return 0;
    return p.field("id").asLargeInt();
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
        if (const long long who = currentPerson()) {
            auto& b = dm_.tBazaCm;
            if (!b.active()) b.open();
            if (!b.locate("idpers", {Value(who)})) {
                if (!dm_.guest) EnsureBaseRow(dm_, who);
                b.refresh();
                b.locate("idpers", {Value(who)});
            }
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfBazaCo::EnterEdit()
{
    if (editing_) return;
    const long long who = currentPerson();
    if (!who) return;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        return;
    }
    try {
        dm_.RemoveDuplicateBases();
        auto& b = dm_.tBazaCm;
        if (!b.locate("idpers", {Value(who)})) {
            EnsureBaseRow(dm_, who);
            b.refresh();
            b.locate("idpers", {Value(who)});
        }
        // never another employee's row
        if (b.isEmpty() || b.field("idpers").asLargeInt() != who) {
            rr::dialogs().error("Nu exista baza de calcul a salariatului.");
            return;
        }
        b.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    editing_ = true;
    ui_->panel->setEnabled(true);
    ui_->dbg->setEnabled(false);
    setWindowTitle(QString::fromStdString("Baza concediu de odihna pentru : " + dm_.tPersonal.field("nume").asString() +
                                          " " + dm_.tPersonal.field("prenume").asString()));
    ui_->zco1->setFocus(Qt::OtherFocusReason);
}

void TfBazaCo::DeAcord()
{
    if (!editing_) return;
    try {
        rr::data::LogUsageValue(dm_, "bazacm", "post", "idpers", std::to_string(currentPerson()));
        dm_.tBazaCm.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    leaveEdit();
}

void TfBazaCo::Renunta()
{
    if (!editing_) return;
    try {
        if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    leaveEdit();
}

void TfBazaCo::leaveEdit()
{
    editing_ = false;
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    setWindowTitle(kCaption);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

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

bool TfBazaCo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == ui_->bazaco3) DeAcord();
            else focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Renunta();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfBazaCo::done(int result)
{
    if (editing_) {
        try {
            if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
        } catch (...) {
        }
        editing_ = false;
        ui_->panel->setEnabled(false);
        ui_->dbg->setEnabled(true);
        setWindowTitle(kCaption);
    }
    BaseDialog::done(result);
}

} // namespace rr::attendance
