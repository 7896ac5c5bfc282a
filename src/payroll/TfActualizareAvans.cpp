#include "payroll/TfActualizareAvans.h"

#include "ui_TfActualizareAvans.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "payroll/Advance.h"
#include "payroll/AdvanceRun.h"
#include "payroll/TfOreAvans.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/ShowForm.h"

#include <QKeyEvent>

namespace rr::payroll {

TfActualizareAvans::TfActualizareAvans(rr::data::Tdm& dm, AdvanceRun& run, QWidget* parent)
    : BaseDialog(parent), dm_(dm), run_(run), ui_(std::make_unique<Ui::TfActualizareAvans>())
{
    ui_->setupUi(this);
    setObjectName("fActualizareAvans");
    link_ = new ActiveFormLink(this, "fActualizareAvans");
    ui_->dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 170}, {"prenume", "Prenume", 170}, {"cnp", "CNP", 130}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->DBEdit4->SetDataSource(&dm_.sSalarizare);
    ui_->DBEdit4->SetDataField("oreavans");
    ui_->DBEdit2->SetDataSource(&dm_.sSalarizare);
    ui_->DBEdit2->SetDataField("avans");
    ui_->DBEdit3->SetDataSource(&dm_.sSalarizare);
    ui_->DBEdit3->SetDataField("cardavans");
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->dbg, ui_->DBEdit4, ui_->DBEdit2, ui_->DBEdit3})
        w->installEventFilter(this);
    connect(ui_->j1, &QPushButton::clicked, this, [this] {
        SetEditMode(false);
        run_.SectionSheet(sectionId(), sectionName());
    });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { run_.SectionPayslips(sectionId(), sectionName()); });
    connect(ui_->j3, &QPushButton::clicked, this, [this] { run_.SectionPayslips(sectionId(), sectionName()); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { OreAvans(); });
    connect(ui_->j4, &QToolButton::clicked, this, [this] { reject(); });
}

TfActualizareAvans::~TfActualizareAvans() = default;

long long TfActualizareAvans::sectionId() const
{
    auto& s = dm_.tSectii;
    return s.active() && !s.isEmpty() ? s.field("id").asLargeInt() : 0;
}

std::string TfActualizareAvans::sectionName() const
{
    auto& s = dm_.tSectii;
    return s.active() && !s.isEmpty() ? s.field("denumire").asString() : std::string();
}

void TfActualizareAvans::syncPayLine()
{
    try {
        if (dm_.tPersonal.active()) dm_.tPersonalAfterScroll(dm_.tPersonal);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfActualizareAvans::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    // The window opens on the list; an edit the opener began is given up.
    if (dm_.tSalarizare.isEditing()) dm_.tSalarizare.cancel();
    SetEditMode(false);
    syncPayLine();
}

void TfActualizareAvans::changeEvent(QEvent* event)
{
    BaseDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !editMode_) syncPayLine();
}

void TfActualizareAvans::SetEditMode(bool on)
{
    editMode_ = on;
    ui_->panel->setEnabled(on);
    ui_->dbg->setEnabled(!on);
    ui_->butoane->setEnabled(!on);
    QPalette pal = ui_->panel->palette();
    pal.setColor(QPalette::Window, on ? QColor(0, 128, 128) : QColor(128, 128, 128));
    ui_->panel->setPalette(pal);
    if (on) {
        auto& p = dm_.tPersonal;
        setWindowTitle(QString::fromStdString("Avans pentru : " + p.field("nume").asString() + " " +
                                              p.field("prenume").asString()));
        ui_->DBEdit4->setFocus(Qt::OtherFocusReason);
        ui_->DBEdit4->selectAll();
    } else {
        setWindowTitle(QString::fromStdString("Avansuri salariati sectia " + sectionName()));
        ui_->dbg->setFocus(Qt::OtherFocusReason);
    }
}

void TfActualizareAvans::saveLine()
{
    try {
        if (AdvanceEntry(dm_).Save()) SetEditMode(false);
        else if (!dm_.tSalarizare.isEditing()) SetEditMode(false);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        ui_->DBEdit3->setFocus(Qt::OtherFocusReason);
    }
}

bool TfActualizareAvans::eventFilter(QObject* watched, QEvent* event)
{
    auto& sal = dm_.tSalarizare;
    if (event->type() == QEvent::FocusOut && editMode_ && sal.isEditing()) {
        try {
            if (watched == ui_->DBEdit4) AdvanceEntry(dm_).ApplyHours(AdvancePercent(dm_));
            if (watched == ui_->DBEdit2) AdvanceEntry(dm_).ApplyCardDefault();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == ui_->dbg) {
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (enter) {
            if (rr::data::RefusedToVisitor(dm_)) return true;
            syncPayLine();
            if (!sal.active() || sal.isEmpty()) return true;
            try {
                sal.edit();
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
                return true;
            }
            SetEditMode(true);
            return true;
        }
        return BaseDialog::eventFilter(watched, event);
    }
    if (watched == ui_->DBEdit4 || watched == ui_->DBEdit2) {
        if (enter) {
            (watched == ui_->DBEdit4 ? ui_->DBEdit2 : ui_->DBEdit3)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (k == Qt::Key_Escape) {
            // Back to the list; what was typed stays in the pending line.
            SetEditMode(false);
            return true;
        }
    }
    if (watched == ui_->DBEdit3) {
        if (enter) {
            saveLine();
            return true;
        }
        if (k == Qt::Key_Escape) {
            sal.cancel();
            SetEditMode(false);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfActualizareAvans::keyPressEvent(QKeyEvent* event)
{
    // The keys belong to the grid and the edits; Esc elsewhere closes only from the list.
    if (event->key() == Qt::Key_Escape && editMode_) return;
    BaseDialog::keyPressEvent(event);
}

void TfActualizareAvans::OreAvans()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!fOreAvans || !choosePersons) return;
    if (ShowFormModal(*fOreAvans) != QDialog::Accepted) {
        ui_->dbg->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto persons = choosePersons();
    if (!persons) {
        ui_->dbg->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (rr::dialogs().askYesNo("Aceasta operatie are ca efect calcularea avansului in functie de orele de avans. "
                               "Doriti calcularea avansului?",
                               "ATENTIE!")) {
        if (ReadAdvanceMonth(dm_).workingDays == 0) return;
        HoursForPersons v;
        v.hours = fOreAvans->hours();
        v.tickets = fOreAvans->tickets();
        v.percent = fOreAvans->acceptedPercent().value_or(AdvancePercent(dm_));
        try {
            ApplyAdvanceHours(dm_, *persons, v);
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    dm_.tSalarizare.refresh();
    syncPayLine();
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::payroll
