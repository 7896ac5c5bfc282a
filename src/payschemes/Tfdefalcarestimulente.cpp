#include "payschemes/Tfdefalcarestimulente.h"

#include "ui_Tfdefalcarestimulente.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "payschemes/Incentives.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace rr::payschemes {

using rr::data::DatasetState;
using rr::reference::TNav;

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

Tfdefalcarestimulente::Tfdefalcarestimulente(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::Tfdefalcarestimulente>())
{
    ui_->setupUi(this);
    setObjectName("fdefalcarestimulente");
    dbg = ui_->dbg;
    panel = ui_->panel;
    numepersoana = ui_->numepersoana;
    tipStimulent = ui_->tipStimulent;
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    DBEdit3 = ui_->DBEdit3;
    DBEdit4 = ui_->DBEdit4;
    DBEdit5 = ui_->DBEdit5;
    pcas = ui_->pcas;
    pcass = ui_->pcass;
    pimp = ui_->pimp;
    DBCheckBox1 = ui_->DBCheckBox1;
    auto* src = &dm.sqstimulente;
    dbg->setDataSource(src, {{"luna", "luna", 50}, {"anul", "anul", 60}, {"suma_bruta", "suma bruta", 100},
                             {"tip", "Tip stimulent", 100}});
    tipStimulent->SetItems({{"0 - nedefinit", "0"}, {"43 - OUG 43/2020", "43"}, {"69 - OUG 69/2020", "69"}});
    tipStimulent->SetDataSource(src);
    tipStimulent->SetDataField("tip");
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {{DBEdit1, "suma_bruta"}, {DBEdit2, "suma_cas"},
                                                                   {DBEdit3, "suma_cass"},  {DBEdit4, "suma_imp"},
                                                                   {DBEdit5, "suma_neta"}};
    for (const auto& [e, f] : edits) {
        e->SetDataSource(src);
        e->SetDataField(f);
    }
    const std::pair<rr::controls::DbCheckBox*, const char*> checks[] = {
        {pcas, "plata_cas"}, {pcass, "plata_cass"}, {pimp, "plata_imp"}, {DBCheckBox1, "plata_cam"}};
    for (const auto& [c, f] : checks) {
        c->SetDataSource(src);
        c->SetDataField(f);
    }
    panel->setEnabled(false);

    nav = new TNav(dm, this, 50, dm.qstimulente, "qstimulente");
    nav->OnBeforeAction = [this](QAbstractButton*) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        tipStimulent->setFocus(Qt::OtherFocusReason);
    };
    nav->OnAfterEditStart = [this](QAbstractButton*) {
        auto& q = dm_.qstimulente;
        if (q.state() != DatasetState::Insert) {
            // An existing row keeps its values; its amounts are editable by its kind.
            const int tip = q.field("tip").asInteger();
            for (auto* e : {DBEdit2, DBEdit3, DBEdit4}) e->setEnabled(tip != kIncentiveOug43 && tip != kIncentiveOug69);
            return;
        }
        auto& p = dm_.qSalarizare;
        auto flag = [&p](const char* f) { return p.active() && !p.isEmpty() && p.hasField(f) && p.field(f).asBoolean(); };
        q.field("tip") = 0;
        q.field("plata_cas") = flag("platestecas");
        q.field("plata_cass") = flag("platestecass");
        q.field("plata_cam") = flag("platestesomaj");
        q.field("plata_imp") = flag("platesteimpozit");
        for (const char* f : {"suma_bruta", "suma_cas", "suma_cass", "suma_imp", "suma_neta"}) q.field(f) = 0;
        kindChosen();
    };
    nav->OnBeforePost = [this](TNav&) {
        // The amounts follow the row as it is posted, whatever was ticked since the last Enter.
        if (!calculeaza()) throw rr::data::Abort();
        auto& q = dm_.qstimulente;
        q.field("idpers") = dm_.qSalarizare.field("idpers").value();
        q.field("luna") = dm_.lunaCurenta;
        q.field("anul") = dm_.anulCurent;
    };
    nav->OnAfterAction = [this](QAbstractButton*) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus(Qt::OtherFocusReason);
    };
    connect(tipStimulent, &QComboBox::activated, this, [this](int) { kindChosen(); });
    connect(dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Escape: nav->PressButton(TNav::Inapoi); break;
        case Qt::Key_Insert: nav->PressButton(TNav::Adauga); break;
        case Qt::Key_Delete: nav->PressButton(TNav::Sterge); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: nav->PressButton(TNav::Modifica); break;
        default: return;
        }
        e->accept();
    });
}

bool Tfdefalcarestimulente::calculeaza()
{
    auto& q = dm_.qstimulente;
    if (!q.isEditing()) return true;
    const QString text = DBEdit1->text().trimmed();
    bool ok = true;
    const long long gross = text.isEmpty() ? 0 : text.toLongLong(&ok);
    if (!ok) {
        rr::dialogs().information("Introduceti o valoare numerica!");
        DBEdit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    IncentiveRates rates;
    if (!Guard([&] { rates = IncentiveRatesOf(dm_); })) return false;
    const IncentiveAmounts a =
        ComputeIncentiveRow(gross, q.field("plata_cas").asBoolean(), q.field("plata_cass").asBoolean(),
                            q.field("plata_imp").asBoolean(), rates);
    q.field("suma_cas") = a.cas;
    q.field("suma_cass") = a.cass;
    q.field("suma_imp") = a.imp;
    q.field("suma_neta") = a.neta;
    return true;
}

void Tfdefalcarestimulente::kindChosen()
{
    auto& q = dm_.qstimulente;
    if (!q.isEditing()) return;
    const int tip = tipStimulent->currentData().isValid() ? tipStimulent->currentData().toInt() : 0;
    const bool ordinary = tip != kIncentiveOug43 && tip != kIncentiveOug69;
    if (ordinary) {
        auto& p = dm_.qSalarizare;
        auto flag = [&p](const char* f) { return p.active() && !p.isEmpty() && p.hasField(f) && p.field(f).asBoolean(); };
        q.field("plata_cas") = flag("platestecas");
        q.field("plata_cass") = flag("platestecass");
        q.field("plata_cam") = flag("platestesomaj");
    } else {
        q.field("plata_cas") = false;
        q.field("plata_cass") = false;
        q.field("plata_cam") = false;
        const long long gross = tip == kIncentiveOug43 ? kOug43Gross : 0;
        q.field("suma_bruta") = gross;
        DBEdit1->setText(QString::number(gross));
    }
    for (auto* e : {DBEdit2, DBEdit3, DBEdit4}) e->setEnabled(ordinary);
    calculeaza();
}

void Tfdefalcarestimulente::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    nav->UpdateButtons();
    panel->setEnabled(false);
    dbg->setEnabled(true);
    dbg->setFocus(Qt::OtherFocusReason);
}

void Tfdefalcarestimulente::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool inPanel = w && panel->isAncestorOf(w);
    if (inPanel && isEnter(event)) {
        event->accept();
        if (calculeaza()) focusNextChild();
        return;
    }
    if (inPanel && event->key() == Qt::Key_Escape) {
        event->accept();
        nav->ClickCancel();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void Tfdefalcarestimulente::reject()
{
    if (dm_.qstimulente.isEditing()) {
        nav->ClickCancel();
        return;
    }
    BaseDialog::reject();
}

Tfdefalcarestimulente::~Tfdefalcarestimulente() = default;

} // namespace rr::payschemes
