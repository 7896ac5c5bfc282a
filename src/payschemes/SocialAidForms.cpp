#include "payschemes/SocialAidForms.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/OtherStatements.h"
#include "payschemes/Incentives.h"
#include "payschemes/ResearchForms.h"
#include "payschemes/SocialAid.h"
#include "payschemes/TfStimulente.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "reference/TfCaseSanatate.h"
#include "shell/Define.h"
#include "shell/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::payschemes {

using rr::data::DatasetState;
using rr::data::Value;
using rr::reference::TNav;

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

rr::controls::DbEdit* boundEdit(QWidget* parent, rr::data::DataSource* source, const char* field, const char* name)
{
    auto* e = new rr::controls::DbEdit(parent);
    e->setObjectName(name);
    e->SetDataSource(source);
    e->SetDataField(field);
    return e;
}

void addRow(QGridLayout* g, int row, const QString& caption, QWidget* w, int col = 0)
{
    auto* l = new QLabel(caption, w->parentWidget());
    g->addWidget(l, row, col);
    g->addWidget(w, row, col + 1);
}

} // namespace

// ---------------------------------------------------------------- TfModulAjutorSocial

TfModulAjutorSocial::TfModulAjutorSocial(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : MenuForm("Ajutor social", 3, parent), dm_(dm), forms_(forms)
{
    setObjectName("fModulAjutorSocial");
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    addButton("1", "Beneficiari ajutor social", [this] { VeskoButton8Click(); });
    addButton("2", "Sume ajutor social", [this] { VeskoButton1Click(); });
    addButton("3", "Borderou ajutor social", [this] { VeskoButton2Click(); });
}

void TfModulAjutorSocial::VeskoButton8Click()
{
    if (!forms_.fAjutorSocial) return;
    forms_.fAjutorSocial->fillBanks();
    rr::ShowFormModal(*forms_.fAjutorSocial);
}

void TfModulAjutorSocial::VeskoButton1Click()
{
    if (forms_.fStatSocial) rr::ShowFormModal(*forms_.fStatSocial);
}

void TfModulAjutorSocial::VeskoButton2Click()
{
    auto& q = dm_.qManevra;
    q.close();
    q.setSql(SocialAidStatementSql(dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent));
    if (!rr::BaseDialog::Guard([&] { q.open(); })) return;
    TqStatSocial r(dm_, &q);
    rr::BaseDialog::Guard([&] { r.fillLabels(); });
    if (showReport) showReport(r);
    q.close();
}

// ---------------------------------------------------------------- Tfdefalcarestimulente

Tfdefalcarestimulente::Tfdefalcarestimulente(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fdefalcarestimulente");
    setWindowTitle("Actualizare Stimulente");
    auto* box = new QVBoxLayout(this);
    auto* src = &dm.sqstimulente;
    dbg = new rr::controls::VeskoGrid(this);
    dbg->setObjectName("dbg");
    dbg->setDataSource(src, {{"luna", "luna", 50}, {"anul", "anul", 60}, {"suma_bruta", "suma bruta", 100},
                             {"tip", "Tip stimulent", 100}});
    box->addWidget(dbg, 1);
    panel = new QFrame(this);
    panel->setObjectName("panel");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(panel);
    numepersoana = new QLabel(panel);
    numepersoana->setObjectName("numepersoana");
    g->addWidget(numepersoana, 0, 0, 1, 4);
    tipStimulent = new rr::controls::DbComboBox(panel);
    tipStimulent->setObjectName("tipStimulent");
    tipStimulent->SetItems({{"0 - nedefinit", "0"}, {"43 - OUG 43/2020", "43"}, {"69 - OUG 69/2020", "69"}});
    tipStimulent->SetDataSource(src);
    tipStimulent->SetDataField("tip");
    addRow(g, 1, "Tip stimulent :", tipStimulent);
    DBEdit1 = boundEdit(panel, src, "suma_bruta", "DBEdit1");
    addRow(g, 2, "Suma bruta", DBEdit1);
    auto check = [&](const char* field, const char* caption, const char* name) {
        auto* c = new rr::controls::DbCheckBox(panel);
        c->setObjectName(name);
        c->setText(caption);
        c->SetDataSource(src);
        c->SetDataField(field);
        return c;
    };
    pcas = check("plata_cas", "plateste CAS", "pcas");
    pcass = check("plata_cass", "plateste CASS", "pcass");
    pimp = check("plata_imp", "plateste IMPOZIT", "pimp");
    DBCheckBox1 = check("plata_cam", "plateste CAM", "DBCheckBox1");
    DBEdit2 = boundEdit(panel, src, "suma_cas", "DBEdit2");
    DBEdit3 = boundEdit(panel, src, "suma_cass", "DBEdit3");
    DBEdit4 = boundEdit(panel, src, "suma_imp", "DBEdit4");
    DBEdit5 = boundEdit(panel, src, "suma_neta", "DBEdit5");
    g->addWidget(pcas, 3, 0);
    g->addWidget(DBEdit2, 3, 1);
    g->addWidget(pcass, 4, 0);
    g->addWidget(DBEdit3, 4, 1);
    g->addWidget(pimp, 5, 0);
    g->addWidget(DBEdit4, 5, 1);
    g->addWidget(DBCheckBox1, 6, 0);
    addRow(g, 7, "Suma neta", DBEdit5);
    box->addWidget(panel);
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
    resize(560, 520);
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

// ---------------------------------------------------------------- registration

SocialForms& socialForms()
{
    static SocialForms forms;
    return forms;
}

void RegisterSocialForms()
{
    RegisterForm(4616, "TfCoasigurati_sociali", [](QWidget* main) {
        socialForms().fCoasigurati_sociali = new TfCoasigurati_sociali(rr::program().dm(), main);
    });
    RegisterForm(4617, "TfAjutorSocial", [](QWidget* main) {
        auto& s = socialForms();
        s.fAjutorSocial = new TfAjutorSocial(rr::program().dm(), s.fCoasigurati_sociali,
                                             rr::reference::referenceForms().fCaseSanatate, main);
    });
    RegisterForm(4618, "TfStatSocial", [](QWidget* main) { socialForms().fStatSocial = new TfStatSocial(rr::program().dm(), main); });
    RegisterForm(4619, "TfModulAjutorSocial", [](QWidget* main) {
        auto& s = socialForms();
        s.fModulAjutorSocial = new TfModulAjutorSocial(rr::program().dm(), {s.fAjutorSocial, s.fStatSocial}, main);
        if (auto* menu = rr::exchange::fModule()) menu->setAjutorSocialOpener([&s] { rr::ShowFormModal(*s.fModulAjutorSocial); });
    });
    RegisterForm(4625, "Tfdefalcarestimulente", [](QWidget* main) {
        auto& s = socialForms();
        s.fdefalcarestimulente = new Tfdefalcarestimulente(rr::program().dm(), main);
        if (auto* incentives = rr::payroll::otherStatementsForms().fStimulente)
            incentives->splitIncentives = [&s](const std::string& name) {
                s.fdefalcarestimulente->numepersoana->setText(QString::fromStdString(name));
                rr::ShowFormModal(*s.fdefalcarestimulente);
            };
    });
    RegisterForm(4626, "TfContracteCercetare", [](QWidget* main) {
        socialForms().fContracteCercetare = new TfContracteCercetare(rr::program().dm(), main);
    });
    RegisterForm(4627, "TfCereZiua", [](QWidget* main) {
        auto& s = socialForms();
        s.fCereZiua = new TfCereZiua(rr::program().dm(), s.fContracteCercetare, main);
        // "Stat plata sume cercetare" asks per contract or per day first.
        if (auto* run = rr::payroll::otherStatementsForms().other)
            run->prompts.researchOption = [&s]() -> std::optional<std::string> {
                if (rr::ShowFormModal(*s.fCereZiua) != QDialog::Accepted) return std::nullopt;
                return s.fCereZiua->heading();
            };
    });
}

} // namespace rr::payschemes
