#include "payschemes/TfStatSocial.h"

#include "ui_TfStatSocial.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payschemes/SocialAid.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QFrame>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

namespace rr::payschemes {

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

TfStatSocial::TfStatSocial(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfStatSocial>())
{
    ui_->setupUi(this);
    setObjectName("fStatSocial");
    procent = ui_->procent;
    rec = ui_->rec;
    JvXPButton1 = ui_->JvXPButton1;
    j4 = ui_->j4;
    j1 = ui_->j1;
    j2 = ui_->j2;
    dbg = ui_->dbg;
    pb = ui_->pb;
    panel = ui_->panel;
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    DBEdit3 = ui_->DBEdit3;
    DBEdit4 = ui_->DBEdit4;
    procent->SetDataSource(&dm.sParametrii);
    procent->SetDataField("procent_social");
    dbg->setDataSource(&dm.sAjutor, {{"nume", "Nume", 180}, {"prenume", "Prenume", 180}});
    const std::pair<rr::controls::DbEdit*, const char*> amounts[] = {
        {DBEdit1, "suma_calc"}, {DBEdit2, "incalzire"}, {DBEdit3, "diferente"}, {DBEdit4, "suma_card"}};
    for (const auto& [e, f] : amounts) {
        e->SetDataSource(&dm.sStat);
        e->SetDataField(f);
    }
    pb->setVisible(false);
    j1->setVisible(false);
    j2->setVisible(false);
    connect(rec, &QPushButton::clicked, this, &TfStatSocial::recClick);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfStatSocial::JvXPButton1Click);
    connect(j1, &QPushButton::clicked, this, &TfStatSocial::j1Click);
    connect(j2, &QPushButton::clicked, this, &TfStatSocial::j2Click);
    connect(j4, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    for (QWidget* w : std::initializer_list<QWidget*>{procent, rec, JvXPButton1, DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        w->installEventFilter(this);
    connect(dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) listEscape();
        else if (isEnter(e)) listEnter();
        else return;
        e->accept();
    });
    // In front, the record rules keep the month's row of the beneficiary in the list current.
    new rr::ActiveFormLink(this, "fStatSocial");
}

void TfStatSocial::reopenRows()
{
    auto& s = dm_.tStat;
    if (s.isEditing()) s.cancel();
    s.close();
    s.open();
    auto& a = dm_.tAjutor;
    if (a.active() && !a.isEmpty()) s.locate("idpers;luna;anul", {a.field("id").value(), dm_.lunaCurenta, dm_.anulCurent});
}

void TfStatSocial::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([&] {
        auto& p = dm_.tParametrii;
        if (!p.active()) p.open();
        p.locate("luna;anul", {dm_.lunaCurenta, dm_.anulCurent});
        if (!rr::data::IsVisitor(dm_)) p.edit();
        if (!dm_.tAjutor.active()) dm_.tAjutor.open();
        dm_.tAjutor.first();
        reopenRows();
    });
    const bool writes = !rr::data::IsVisitor(dm_);
    procent->setEnabled(writes);
    rec->setEnabled(writes);
    JvXPButton1->setEnabled(writes);
    dbg->setEnabled(!writes);
    panel->setEnabled(false);
    j1->setVisible(false);
    j2->setVisible(false);
    if (writes) procent->setFocus(Qt::OtherFocusReason);
    else dbg->setFocus(Qt::OtherFocusReason);
}

void TfStatSocial::hideEvent(QHideEvent* event)
{
    Guard([&] {
        if (dm_.tStat.isEditing()) dm_.tStat.cancel();
        if (dm_.tParametrii.isEditing()) dm_.tParametrii.cancel();
    });
    BaseDialog::hideEvent(event);
}

void TfStatSocial::toList()
{
    dbg->setEnabled(true);
    dbg->setFocus(Qt::OtherFocusReason);
}

void TfStatSocial::percentEnter()
{
    if (!Guard([&] {
            if (dm_.tParametrii.isEditing()) dm_.tParametrii.post();
        }))
        return;
    rec->setFocus(Qt::OtherFocusReason);
}

void TfStatSocial::recClick()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    // The percentage typed is the month's before the amounts follow it.
    if (!Guard([&] {
            if (dm_.tParametrii.isEditing()) dm_.tParametrii.post();
        }))
        return;
    pb->setRange(0, 1);
    pb->setValue(0);
    pb->setVisible(true);
    const bool done = Guard([&] { RecomputeSocialAid(dm_); });
    pb->setVisible(false);
    Guard([&] { reopenRows(); });
    if (!done) return;
    procent->setEnabled(false);
    rec->setEnabled(false);
    toList();
}

void TfStatSocial::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti sa transferati sumele pe card?", "ATENTIE!")) return;
    Guard([&] {
        if (dm_.tStat.isEditing()) dm_.tStat.cancel();
        if (dm_.tParametrii.isEditing()) dm_.tParametrii.post();
    });
    pb->setRange(0, 1);
    pb->setValue(0);
    pb->setVisible(true);
    Guard([&] { TransferSocialAidToCard(dm_); });
    pb->setVisible(false);
    Guard([&] { reopenRows(); });
    toList();
}

void TfStatSocial::listEscape()
{
    if (rr::data::IsVisitor(dm_)) {
        done(QDialog::Rejected);
        return;
    }
    Guard([&] {
        auto& p = dm_.tParametrii;
        if (p.isEditing()) p.cancel();
        p.refresh();
        p.locate("luna;anul", {dm_.lunaCurenta, dm_.anulCurent});
        p.edit();
    });
    procent->setEnabled(true);
    rec->setEnabled(true);
    procent->setFocus(Qt::OtherFocusReason);
    dbg->setEnabled(false);
}

void TfStatSocial::listEnter()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    auto& a = dm_.tAjutor;
    auto& s = dm_.tStat;
    if (!a.active() || a.isEmpty()) return;
    bool found = false;
    // Only the beneficiary's own row of the working month is ever edited.
    Guard([&] {
        s.refresh();
        found = s.locate("idpers;luna;anul", {a.field("id").value(), dm_.lunaCurenta, dm_.anulCurent});
        if (found) s.edit();
    });
    if (!found || !s.isEditing()) return;
    dbg->setEnabled(false);
    j1->setVisible(true);
    j2->setVisible(true);
    panel->setEnabled(true);
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TfStatSocial::j1Click()
{
    if (!Guard([&] {
            if (dm_.tStat.isEditing()) dm_.tStat.post();
        }))
        return;
    panel->setEnabled(false);
    j1->setVisible(false);
    j2->setVisible(false);
    toList();
}

void TfStatSocial::j2Click()
{
    Guard([&] {
        if (dm_.tStat.isEditing()) dm_.tStat.cancel();
    });
    panel->setEnabled(false);
    j1->setVisible(false);
    j2->setVisible(false);
    toList();
}

void TfStatSocial::reject()
{
    if (dm_.tStat.isEditing()) {
        j2Click();
        return;
    }
    BaseDialog::reject();
}

bool TfStatSocial::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = isEnter(k), esc = k->key() == Qt::Key_Escape;
    if (!enter && !esc) return BaseDialog::eventFilter(watched, event);
    if (watched == procent) {
        if (enter) percentEnter();
        else {
            Guard([&] {
                if (dm_.tParametrii.isEditing()) dm_.tParametrii.cancel();
            });
            done(QDialog::Rejected);
        }
        return true;
    }
    if (watched == rec || watched == JvXPButton1) {
        if (enter) toList();
        else done(QDialog::Rejected);
        return true;
    }
    // The four amounts: Enter to the next, Esc gives the row up.
    if (esc) j2Click();
    else focusNextChild();
    return true;
}

TfStatSocial::~TfStatSocial() = default;

} // namespace rr::payschemes
