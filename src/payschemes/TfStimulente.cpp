#include "payschemes/TfStimulente.h"

#include "ui_TfStimulente.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "payschemes/Incentives.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::payschemes {

using rr::data::Value;

TfStimulente::TfStimulente(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfStimulente>())
{
    ui_->setupUi(this);
    setObjectName("fStimulente");
    ui_->dbg->setDataSource(&dm.sqSalarizare, {{"nume", "Nume", 180}, {"prenume", "Prenume", 180}, {"cnp", "CNP", 140}});
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "stimulente"}, {ui_->DBEdit2, "stimulente_somaj"}, {ui_->DBEdit3, "stimulente_cas"},
        {ui_->DBEdit4, "stimulente_sanatate"}, {ui_->DBEdit5, "stimulente_impozit"}, {ui_->DBEdit6, "stimulente_nete"}};
    for (auto [e, f] : edits) {
        e->SetDataSource(&dm.sqSalarizare);
        e->SetDataField(f);
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfStimulente::listKey);
    connect(ui_->btnstimulente, &QPushButton::clicked, this, &TfStimulente::Defalcare);
    connect(ui_->b2, &QPushButton::clicked, this, &TfStimulente::DeAcord);
    connect(ui_->b3, &QPushButton::clicked, this, &TfStimulente::Anuleaza);
}

TfStimulente::~TfStimulente() = default;

void TfStimulente::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (dm_.qSalarizare.active()) dm_.qSalarizare.first();
    setEditing(false);
}

void TfStimulente::setEditing(bool on)
{
    editing_ = on;
    ui_->panel->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(ui_->b2), static_cast<QWidget*>(ui_->b3), static_cast<QWidget*>(ui_->btnstimulente)})
        w->setEnabled(on);
    ui_->dbg->setEnabled(!on);
    auto& q = dm_.qSalarizare;
    if (on && q.active() && !q.isEmpty()) {
        setWindowTitle(QString::fromStdString("Stimulente pentru : " + q.field("nume").asString() + " " + q.field("prenume").asString()));
        ui_->btnstimulente->setFocus(Qt::OtherFocusReason);
    } else {
        setWindowTitle("Stimulente");
        ui_->dbg->setFocus(Qt::OtherFocusReason);
    }
}

void TfStimulente::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Edit(); break;
    default: return;
    }
    event->accept();
}

void TfStimulente::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        if (ui_->b2->isEnabled() && ui_->b2->isVisible()) DeAcord();
        event->accept();
        return;
    }
    if (editing_ && event->key() == Qt::Key_Escape) {
        Anuleaza();
        event->accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfStimulente::Edit()
{
    auto& q = dm_.qSalarizare;
    if (!q.active() || q.isEmpty()) return;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        return;
    }
    q.edit();
    setEditing(true);
}

void TfStimulente::Defalcare()
{
    auto& q = dm_.qSalarizare;
    if (!editing_ || !q.isEditing()) return;
    if (!IncentiveSplitOffered(dm_.lunaCurenta, dm_.anulCurent)) {
        rr::dialogs().information(kSplitRefusedText);
        return;
    }
    const long long idpers = q.field("idpers").asLargeInt();
    auto& rows = dm_.qstimulente;
    rows.close();
    rows.paramByName("idpers") = Value(idpers);
    rows.paramByName("luna") = Value(dm_.lunaCurenta);
    rows.paramByName("anul") = Value(dm_.anulCurent);
    rows.open();
    if (splitIncentives) splitIncentives("Persoana: " + q.field("nume").asString() + " " + q.field("prenume").asString());
    IncentiveSums s;
    try {
        s = SumIncentiveRows(dm_, idpers);
    } catch (const std::exception& e) {
        rows.close();
        rr::dialogs().error(e.what());
        return;
    }
    rows.close();
    q.field("stimulente") = Value(s.bruta);
    q.field("stimulente_somaj") = Value(0);
    q.field("stimulente_cas") = Value(s.cas);
    q.field("stimulente_sanatate") = Value(s.cass);
    q.field("stimulente_impozit") = Value(s.imp);
    q.field("stimulente_nete") = Value(s.neta);
    DeAcord();
}

void TfStimulente::DeAcord()
{
    auto& q = dm_.qSalarizare;
    if (!q.isEditing()) return;
    try {
        q.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const Value id = q.field("id").value();
    q.close();
    q.open();
    q.locate("id", {id});
    setEditing(false);
}

void TfStimulente::Anuleaza()
{
    if (dm_.qSalarizare.isEditing()) dm_.qSalarizare.cancel();
    setEditing(false);
}

void TfStimulente::done(int result)
{
    if (dm_.qSalarizare.isEditing()) dm_.qSalarizare.cancel();
    try {
        dm_.tSalarizare.close();
        dm_.tSalarizare.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    BaseDialog::done(result);
}

} // namespace rr::payschemes
