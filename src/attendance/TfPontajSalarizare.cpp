#include "attendance/TfPontajSalarizare.h"
#include "ui_TfPontajSalarizare.h"

#include "attendance/SickLeave.h"
#include "attendance/TfConcediiMedicale.h"
#include "attendance/TqrStagiuCotizare.h"
#include "data/UsageLog.h"
#include "ground/Define.h"
#include "preview/ui/PreviewForms.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/ShowForm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QShortcut>
#include <QTimer>

namespace rr::attendance {

using rr::data::Value;

namespace {

constexpr const char* kEditPrefix = "DBEdit_";
constexpr const char* kCheckPrefix = "DBCheckBox_";

std::string kInvalidDateMessage(const std::string& text)
{
    return "\"" + text + "\" nu este o data valida (zi/luna/an) !";
}

} // namespace

TfPontajSalarizare::TfPontajSalarizare(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfPontajSalarizare>()), session_(dm), rules_(dm)
{
    ui_->setupUi(this);
    setFixedSize(1180, 820);
    ui_->dbg->setDataSource(&dm_.sqSalarizare,
                            {{"nume", "Nume", 220}, {"prenume", "Prenume", 220}, {"cnp", "CNP", 150}, {"marca", "Marca", 80}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg->installEventFilter(this);
    for (QLabel* p : {ui_->Panel1, ui_->Panel2}) {
        p->setStyleSheet("background: red; color: white; font-weight: bold; padding: 4px;");
        p->setVisible(false);
    }
    bindFields();

    connect(ui_->BitBtn1, &QPushButton::clicked, this, &TfPontajSalarizare::Confirm);
    connect(ui_->BitBtn2, &QPushButton::clicked, this, &TfPontajSalarizare::Cancel);
    connect(ui_->BitBtn3, &QPushButton::clicked, this, [this] {
        if (!hooks.bonusHours) return;
        hooks.bonusHours();
        if (dm_.qSalarizare.active() && !dm_.qSalarizare.isEmpty() && !dm_.qSalarizare.isEditing()) dm_.qSalarizare.edit();
    });
    connect(ui_->BitBtn4, &QPushButton::clicked, this, [this] {
        if (hooks.holidaySpread) hooks.holidaySpread();
    });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] {
        if (ui_->BitBtn1->isEnabled() && ui_->BitBtn1->isVisible()) ui_->BitBtn1->click();
    });
    connect(ui_->DBCheckBox_iforesp_oug132, &QCheckBox::clicked, this, [this](bool checked) {
        if (!ui_->DBCheckBox_iforesp_oug132->hasFocus()) return;
        rules_.ShortTimeCheckBox(checked, ui_->DBEdit_orestopproductie->text().toStdString());
    });
    ui_->DBComboBox_penalizarilabaza->SetItems({{"salariul de incadrare", "false"}, {"salariul brut", "true"}});

    // The person's certificates of the month.
    ui_->dbgConcedii->setDataSource(&dm_.sConcediiMedicale, {{"numar", "Numar", 90}, {"serie", "Serie", 70}});
    ui_->dbgConcedii->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbgConcedii->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->dbgConcedii->installEventFilter(this);
    connect(ui_->bAdaugaCM, &QPushButton::clicked, this, &TfPontajSalarizare::AddCertificate);
    connect(ui_->bModificaCM, &QPushButton::clicked, this, &TfPontajSalarizare::ChangeCertificate);
    connect(ui_->bStergeCM, &QPushButton::clicked, this, &TfPontajSalarizare::DeleteCertificate);
    connect(ui_->bBazaCM, &QPushButton::clicked, this, &TfPontajSalarizare::PrintCertificateBase);
    showReport = [](rr::preview::Report& r) { return rr::preview::PreviewReport(r); };

    new rr::ActiveFormLink(this, "fPontajSalarizare", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "ShowMedicalLeaveSummary") {
            ShowMedicalLeaveSummary();
        } else if (member == "Label73.Visible" || member == "DBEdit61.Visible") {
            QWidget* w = member == "Label73.Visible" ? static_cast<QWidget*>(ui_->Label73) : ui_->DBEdit61;
            if (args.empty()) return w->isVisible();
            w->setVisible(rr::data::valueIsTrue(args[0]));
        }
        return {};
    });
}

TfPontajSalarizare::~TfPontajSalarizare() = default;

void TfPontajSalarizare::bindFields()
{
    for (auto* e : ui_->panel->findChildren<rr::controls::DbEdit*>()) {
        QString col = e->objectName();
        if (col == "DBEdit61") col = "normalunii";
        else if (col == "DBEditMinNormate") col = "sumagarda1";   // page 1's name for the on-call sum
        else if (col.startsWith(kEditPrefix)) col = col.mid(int(qstrlen(kEditPrefix)));
        else continue;
        e->SetDataSource(&dm_.sqSalarizare);
        e->SetDataField(col);
        e->installEventFilter(this);
    }
    for (auto* c : ui_->panel->findChildren<rr::controls::DbCheckBox*>()) {
        c->SetDataSource(&dm_.sqSalarizare);
        c->SetDataField(c->objectName().mid(int(qstrlen(kCheckPrefix))));
        c->installEventFilter(this);
    }
    ui_->DBComboBox_penalizarilabaza->SetDataSource(&dm_.sqSalarizare);
    ui_->DBComboBox_penalizarilabaza->SetDataField("penalizarilabaza");
    ui_->DBComboBox_penalizarilabaza->installEventFilter(this);
    for (QLineEdit* e : {ui_->Edit1, ui_->Edit3}) {
        e->setText("0");
        e->installEventFilter(this);
    }
    for (QPushButton* b : {ui_->BitBtn3, ui_->BitBtn4}) b->installEventFilter(this);
}

void TfPontajSalarizare::UpdateButtons()
{
    ui_->BitBtn3->setEnabled(bool(hooks.bonusHours));
    ui_->BitBtn4->setEnabled(bool(hooks.holidaySpread));
}

void TfPontajSalarizare::setPanelColour(int bgr)
{
    QPalette p = ui_->panel->palette();
    p.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    ui_->panel->setPalette(p);
}

void TfPontajSalarizare::ShowForSection()
{
    singlePerson_ = false;
    rr::ShowFormModal(*this);
}

void TfPontajSalarizare::ShowForPerson(long long idpers)
{
    auto& q = dm_.qSalarizare;
    if (q.active() && q.field("idpers").asLargeInt() != idpers) q.locate("idpers", {idpers});
    singlePerson_ = true;
    rr::ShowFormModal(*this);
    singlePerson_ = false;
}

void TfPontajSalarizare::applyShow()
{
    medicalDaysTotal_ = 0;
    ui_->Label_diferentediurna->setText("Diferente diurna");
    ui_->DBEdit_diferentediurna->SetDataField("diferentediurna");

    auto& p = dm_.tParametrii;
    if (!p.active()) p.open();
    p.locate("luna;anul", {dm_.lunaCurenta, dm_.anulCurent});
    const int regime = p.isEmpty() ? 0 : p.field("tipsalarizare").asInteger();
    ui_->Label_procrealizari->setText("Procent realizari");
    const bool minutes = dm_.Corvela;
    switch (regime) {
    case 0:
        ui_->PageControl1->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBEdit_min_acord, ui_->DBEdit_min_regie, ui_->DBEdit_min_pauza,
                                                          ui_->Label_min_acord, ui_->Label_min_regie, ui_->Label_min_pauza})
            w->setVisible(minutes);
        break;
    case 1: ui_->PageControl1->setCurrentIndex(1); break;
    case 2:
        ui_->Label_procrealizari->setText("Precent prime");
        ui_->PageControl1->setCurrentIndex(2);
        break;
    case 3:
    case 4:
    case 6: ui_->PageControl1->setCurrentIndex(3); break;
    case 7:
        ui_->Label_diferentediurna->setText("Contrib. buget");
        ui_->DBEdit_diferentediurna->SetDataField("sumacumul");
        break;
    case 8:
        ui_->Label_diferentediurna->setText("Fonduri proprii");
        ui_->DBEdit_diferentediurna->SetDataField("baza2009");
        break;
    default: break;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBEdit_sumaacord, ui_->Edit1, ui_->Edit3}) w->setEnabled(regime != 4);

    ShowMedicalLeaveSummary();
    const bool uneven = dm_.qSalarizare.active() && !dm_.qSalarizare.isEmpty() && dm_.qSalarizare.field("norma_inegala").asBoolean();
    ui_->Label73->setVisible(uneven);
    ui_->DBEdit61->setVisible(uneven);

    const int y = dm_.anulCurent, m = dm_.lunaCurenta;
    ui_->Label_orelucrate_regie->setText("Ore lucrate regie");
    const bool supplement = y > 2020 || (y == 2020 && m > 3);
    ui_->Label_suma_st_suplim->setVisible(supplement);
    ui_->DBEdit_suma_st_suplim->setVisible(supplement);
    ui_->Label_ore_invoire_retribuite->setText(dm_.oreLiberePlatite ? "Ore libere platite" : "Ore invoire retribuite");
    if (dm_.Corvela) {
        ui_->DBEdit_orelucrate_regie->SetDataField("orelucrate_regie");
        ui_->DBEdit_orelucrate_regie->setReadOnly(false);
    } else if (dm_.quennel) {
        ui_->DBEdit_orelucrate_regie->SetDataField("orelucrate_regie");
        ui_->DBEdit_orelucrate_regie->setReadOnly(false);
        ui_->Label_orelucrate_regie->setText("Ore manopera");
    } else {
        ui_->DBEdit_orelucrate_regie->SetDataField("orelucrate");
        ui_->DBEdit_orelucrate_regie->setReadOnly(true);
    }
    if (dm_.ulbo) {
        ui_->Label_ajutorunitate->setText("Comision bilete");
        ui_->DBEdit_ajutorunitate->SetDataField("sumaacord");
    } else {
        ui_->Label_ajutorunitate->setText("Alte ajutoare(unitate)");
        ui_->DBEdit_ajutorunitate->SetDataField("ajutorunitate");
    }
    if (dm_.gorwin) {
        ui_->Label_sumaacord->setText("Ac. redactional");
        ui_->Label_diferente->setText("Drept autor");
        ui_->Label_ajutorunitate->setText("Com. publicitate");
    }
    // The caption of the parental-leave days by the working period.
    ui_->Label_zile_lg192020->setText(QString::fromStdString(rr::ParentLeaveAct(m, y) + " -> zile:"));
    UpdateButtons();
}

void TfPontajSalarizare::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    applyShow();
    auto& q = dm_.qSalarizare;
    if (singlePerson_ && q.active() && !q.isEmpty()) {
        if (!session_.MayWrite()) {
            SetEditMode(false);
            return;
        }
        if (!q.isEditing()) q.edit();
        SetEditMode(true);
    } else {
        SetEditMode(false);
    }
}

void TfPontajSalarizare::SetEditMode(bool on)
{
    ui_->Edit1->setText("0");
    ui_->Edit3->setText("0");
    editMode_ = on;
    ui_->panel->setEnabled(on);
    ui_->dbg->setEnabled(!on);
    ui_->BitBtn1->setVisible(on);
    ui_->BitBtn2->setVisible(on);
    auto& q = dm_.qSalarizare;
    const bool row = q.active() && !q.isEmpty();
    if (!on) {
        setPanelColour(13750737);
        setWindowTitle("Pontaj personal din sectia : " +
                       QString::fromStdString(dm_.tSectii.active() && !dm_.tSectii.isEmpty() ? dm_.tSectii.field("denumire").asString() : ""));
        correlationResult_ = 0;
        panels_ = {};
        ui_->Panel1->setVisible(false);
        ui_->Panel2->setVisible(false);
        ui_->dbg->setFocus();
        return;
    }
    setWindowTitle("Pontaj lichidare pentru : " +
                   QString::fromStdString(row ? q.field("nume").asString() + " " + q.field("prenume").asString() : ""));
    runCorrelation(true);
    setPanelColour(12771552);
    if (ui_->DBEdit61->isVisible()) ui_->DBEdit61->setFocus();
    else ui_->DBEdit_orelucrate->setFocus();
}

bool TfPontajSalarizare::runCorrelation(bool quick)
{
    const auto& check = quick ? hooks.quickNormCheck : hooks.correlationCheck;
    if (!check) return true;
    const std::optional<int> result = check();
    if (!result) return false;
    correlationResult_ = *result;
    if (quick) ApplyQuickCorrelation(panels_, *result, dm_.settings.Atentionare);
    else ApplyCorrelation(panels_, *result, dm_.settings.Atentionare);
    ui_->Panel1->setVisible(panels_.first);
    ui_->Panel2->setVisible(panels_.second);
    return true;
}

void TfPontajSalarizare::Confirm()
{
    if (!editMode_) return;
    auto& q = dm_.qSalarizare;
    // A leave date that is not a date is not saved as anything else.
    for (auto* e : ui_->panel->findChildren<rr::controls::DbEdit*>())
        if (!e->HoldsValidText()) {
            rr::dialogs().warning(kInvalidDateMessage(e->text().toStdString()));
            e->setFocus();
            return;
        }
    try {
        if (!session_.Confirm(hooks.ticketCompensation)) return;
    } catch (const rr::data::DbError& e) {
        // The line stays in edit with the values typed.
        rr::dialogs().error(e.what());
        return;
    }
    // The confirmed line read again as stored (the ticket compensation may have written it);
    // the other lines stay as read: a change made meanwhile on another workstation is found
    // when their edit is saved.
    q.refreshCurrentRow();
    // The list's cursor on the same person, so that Down reaches the next one.
    if (auto* m = ui_->dbg->datasetModel(); m && q.recNo() > 0)
        ui_->dbg->setCurrentIndex(m->index(q.recNo() - 1, 0));
    SetEditMode(false);
    if (singlePerson_) done(QDialog::Accepted);
}

void TfPontajSalarizare::Cancel()
{
    session_.Cancel();
    SetEditMode(false);
    if (singlePerson_) done(QDialog::Rejected);
}

void TfPontajSalarizare::reject()
{
    // Esc on the list closes; in edit mode it cancels the line.
    if (editMode_) {
        Cancel();
        return;
    }
    rr::BaseDialog::reject();
}

void TfPontajSalarizare::done(int result)
{
    auto& t = dm_.tSalarizare;
    if (t.active()) {
        t.close();
        t.open();
    }
    rr::BaseDialog::done(result);
}

void TfPontajSalarizare::focusNext()
{
    QTimer::singleShot(0, this, [this] { focusNextChild(); });
}

void TfPontajSalarizare::leaveField(QWidget* field)
{
    if (!editMode_) return;
    if (field == ui_->DBEdit_procrealizari) rules_.AchievementPercent();
    else if (field == ui_->DBEdit_sumaco) rules_.HolidayBonus();
    else if (field == ui_->DBEdit_zileco) rules_.AnnualLeaveDays();
    else if (field == ui_->DBEdit_orelucrate_regie) rules_.PauseMinutes();
    else if (field == ui_->DBEdit_randament) rules_.OutputBonus();
}

void TfPontajSalarizare::enterInField(QWidget* field)
{
    if (field == ui_->DBEdit_sumacmfarasomaj) {
        Confirm();
        return;
    }
    if (field == ui_->Edit1 || field == ui_->Edit3) {
        const auto& search = field == ui_->Edit1 ? hooks.netToGross : hooks.netAddition;
        if (search && !search()) return;   // "Valoare eronata !!!": the focus stays
        focusNext();
        return;
    }
    if (field != ui_->DBEdit_sfarsitco) {
        if (!runCorrelation(false)) return;   // not a number: the focus stays
        if (field == ui_->DBEdit_zile_st) rules_.TechnicalUnemployment(ui_->DBEdit_zile_st->text().toStdString());
        else if (field == ui_->DBEdit_zile_lg192020) rules_.ParentalLeaveDays(ui_->DBEdit_zile_lg192020->text().toStdString());
        else if (field == ui_->DBEdit_orestopproductie) rules_.CorrelateOug132(ui_->DBEdit_orestopproductie->text().toStdString());
    }
    focusNext();
}

bool TfPontajSalarizare::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut && w && w != ui_->dbg) {
        // Leaving the field, not the window (a message of a rule takes the focus for a while).
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !inRule_) {
            inRule_ = true;
            leaveField(w);
            inRule_ = false;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return rr::BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool esc = k->key() == Qt::Key_Escape;
    if (w == ui_->dbgConcedii) return certificateKey(k);
    if (w == ui_->dbg) {
        if (enter) {
            auto& q = dm_.qSalarizare;
            // A section without pay lines has nothing to edit.
            if (!q.active() || q.isEmpty()) return true;
            if (!session_.MayWrite()) return true;
            if (!q.isEditing()) q.edit();
            SetEditMode(true);
            return true;
        }
        if (esc) {
            reject();
            return true;
        }
        return false;
    }
    if (esc) {
        if (w == ui_->DBCheckBox_zlp_suspendare) return true;
        Cancel();
        return true;
    }
    if (enter && qobject_cast<QPushButton*>(w) == nullptr) {
        enterInField(w);
        return true;
    }
    return false;
}

void TfPontajSalarizare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    rr::BaseDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- the medical certificates

namespace {

std::string certificateFilter(long long idpers, int luna, int anul)
{
    return "idpers = '" + std::to_string(idpers) + "' and luna = '" + std::to_string(luna) + "' and anul = '" +
           std::to_string(anul) + "'";
}

long long wholeOf(rr::data::Dataset& d, const char* column)
{
    try {
        return d.field(column).asLargeInt();
    } catch (const std::exception&) {
        return 0;
    }
}

// Runs once at a time: a second press while the first still runs does nothing.
struct Once {
    explicit Once(bool& flag) : flag_(flag), first_(!flag) { flag_ = true; }
    ~Once()
    {
        if (first_) flag_ = false;
    }
    bool first() const { return first_; }
    bool& flag_;
    bool first_;
};

} // namespace

void TfPontajSalarizare::openCertificates()
{
    auto& t = dm_.tConcediiMedicale;
    auto& q = dm_.qSalarizare;
    const long long idpers = q.active() && !q.isEmpty() ? q.field("idpers").asLargeInt() : 0;
    t.setFilter(certificateFilter(idpers, dm_.lunaCurenta, dm_.anulCurent));
    t.setFiltered(true);
    // read again: another workstation (or the pay run) may have changed the certificates
    if (!t.active()) t.open();
    else if (!t.isEditing()) t.refresh();
}

void TfPontajSalarizare::updateCertificateButtons()
{
    auto& t = dm_.tConcediiMedicale;
    const bool any = t.active() && !t.isEmpty();
    const bool line = dm_.qSalarizare.active() && !dm_.qSalarizare.isEmpty();
    ui_->bAdaugaCM->setEnabled(line && certificateWindow != nullptr);
    ui_->bModificaCM->setEnabled(any && certificateWindow != nullptr);
    ui_->bStergeCM->setEnabled(any);
    ui_->bBazaCM->setEnabled(any);
}

void TfPontajSalarizare::ShowMedicalLeaveSummary()
{
    auto& t = dm_.tConcediiMedicale;
    if (t.active() && t.isEditing()) return;
    openCertificates();
    auto& q = dm_.qConcediiMedicale;
    q.close();
    q.paramByName("idpers") = dm_.qSalarizare.active() && !dm_.qSalarizare.isEmpty()
                                  ? dm_.qSalarizare.field("idpers").asLargeInt()
                                  : 0LL;
    q.paramByName("luna") = dm_.lunaCurenta;
    q.paramByName("anul") = dm_.anulCurent;
    q.open();
    std::vector<CertificatePeriod> periods;
    long long zu = 0, za = 0, zr = 0, zru = 0, su = 0, sa = 0, sr = 0, sru = 0, unpaid = 0;
    for (q.first(); !q.eof(); q.next()) {
        if (!q.field("dela").isNull() && !q.field("panala").isNull())
            periods.push_back({q.field("dela").asDate(), q.field("panala").asDate()});
        zu += wholeOf(q, "zilecmu");
        za += wholeOf(q, "zilecma");
        zr += wholeOf(q, "zilecmr");
        zru += wholeOf(q, "zilecmru");
        su += wholeOf(q, "sumacmu");
        sa += wholeOf(q, "sumacma");
        sr += wholeOf(q, "sumacmr");
        sru += wholeOf(q, "sumacmru");
        unpaid += wholeOf(q, "zilecmneplatit");
    }
    // Any two periods sharing a day, one inside the other included: said once.
    if (FirstOverlap(periods)) rr::dialogs().warning(kCertificatesOverlap);
    auto n = [](long long v) { return QString::number(v); };
    summaryHtml_ = "<li> " + n(zu) + " zile suportate unitate<BR>  <li>" + n(za) + " zile suportate BFUNASS<BR>  <li>" +
                   n(zru) + " zile acc.munca unitate<BR><li>" + n(zr) + " zile acc.munca FAMBP<BR><BR><li>" + n(su) +
                   " suma suportata unitate<BR>  <li>" + n(sa) + " suma suportata BFUNASS<BR>  <li>" + n(sru) +
                   " suma acc.munca unitate<BR>  <li>" + n(sr) + " suma acc.munca FAMBP<BR>";
    if (unpaid > 0) summaryHtml_ += "<BR><li>" + n(unpaid) + " zile neplatite (prima zi a certificatului)<BR>";
    ui_->summaryCM->setHtml(summaryHtml_);
    medicalDaysTotal_ = zu + za + zr + zru;
    certificateDays_ = {unpaid, zu, za, zru, zr};
    updateCertificateButtons();
}

void TfPontajSalarizare::carryCertificateDays()
{
    // The pay line being edited takes the month's certificate days by payer, as the pay
    // calculation reads them.
    auto& q = dm_.qSalarizare;
    if (!editMode_ || !q.active() || !q.isEditing()) return;
    const char* const columns[] = {"zilecmneplatit", "zilecmu", "zilecmbfunass", "zilecmriscu", "zilecmfambp"};
    for (size_t i = 0; i < certificateDays_.size(); ++i)
        if (q.hasField(columns[i])) q.field(columns[i]) = Value(certificateDays_[i]);
}

void TfPontajSalarizare::CheckOver90Days()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || t.isEmpty()) return;
    auto r = dm_.db.execParams("select " + dm_.prefixSchema + "calcul_zile_cm($1::text, $2::text)",
                               {t.field("serie").asString(), t.field("numar").asString()});
    const long long days = r.rows() > 0 ? std::atoll(r.rawValue(0, 0)) : 0;
    if (days <= 90 || !t.field("nr_aviz").asString().empty()) return;
    if (rr::dialogs().askYesNo("   Atentie ! \n Total zile cumulat CM depaseste 90 de zile calendaristice. \n Doriti "
                               "inregistrarea avizului de la medicul expert ?"))
        ChangeCertificate();
}

void TfPontajSalarizare::AddCertificate()
{
    Once once(busyAdd_);
    if (!once.first()) return;
    auto& q = dm_.qSalarizare;
    if (!certificateWindow || !q.active() || q.isEmpty() || !session_.MayWrite()) return;
    // The certificate is saved on its own: cancelling the pay line's typed values later
    // leaves it stored.
    const long long idpers = q.field("idpers").asLargeInt();
    openCertificates();
    auto& t = dm_.tConcediiMedicale;
    t.append();
    t.field("idpers") = Value(idpers);
    t.field("luna") = Value(dm_.lunaCurenta);
    t.field("anul") = Value(dm_.anulCurent);
    t.field("cu80") = Value(false);
    t.field("dinaltaluna") = Value(false);
    t.field("cod") = Value("01");
    t.field("loc_pres") = Value(1);
    t.field("cas_vontar") = Value(false);
    const int result = rr::ShowFormModal(*certificateWindow);
    std::string serie = t.field("serie").asString();
    serie.erase(0, serie.find_first_not_of(' '));
    serie.erase(serie.find_last_not_of(' ') + 1);
    if (result != 1 || serie.size() < 2) {
        t.cancel();
    } else {
        try {
            rr::data::LogUsageValue(dm_, "cm", "insert", "idpers", std::to_string(idpers));
            t.post();
            rereadCertificate();
        } catch (const rr::data::DbError& e) {
            if (t.isEditing()) t.cancel();
            rr::dialogs().error(e.what());
        }
        ShowMedicalLeaveSummary();
        carryCertificateDays();
    }
    updateCertificateButtons();
    ui_->dbgConcedii->setFocus();
}

void TfPontajSalarizare::rereadCertificate()
{
    // The certificates are read again with the one just saved current, then its chain's
    // 90-day question.
    auto& t = dm_.tConcediiMedicale;
    const long long id = t.field("id").asLargeInt();
    t.close();
    t.open();
    t.locate("id", {id});
    CheckOver90Days();
}

void TfPontajSalarizare::ChangeCertificate()
{
    auto& t = dm_.tConcediiMedicale;
    if (!certificateWindow || !t.active() || t.isEmpty() || !session_.MayWrite()) return;
    t.edit();
    if (rr::ShowFormModal(*certificateWindow) == 1) {
        try {
            t.post();
            rr::data::LogUsageValue(dm_, "cm", "edit", "idpers", t.field("idpers").asString());
            rereadCertificate();
        } catch (const rr::data::DbError& e) {
            if (t.isEditing()) t.cancel();
            rr::dialogs().error(e.what());
        }
        ShowMedicalLeaveSummary();
        carryCertificateDays();
    } else if (t.isEditing()) {
        t.cancel();
    }
    ui_->dbgConcedii->setFocus();
}

void TfPontajSalarizare::DeleteCertificate()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || t.isEmpty() || !session_.MayWrite()) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        rr::data::LogUsageValue(dm_, "cm", "delete", "idpers", t.field("idpers").asString());
        t.remove();
        t.close();
        t.open();
    } catch (const rr::data::DbError& e) {
        rr::dialogs().error(e.what());
    }
    ShowMedicalLeaveSummary();
    carryCertificateDays();
    ui_->dbgConcedii->setFocus();
}

void TfPontajSalarizare::PrintCertificateBase()
{
    Once once(busyPrint_);
    if (!once.first()) return;
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || t.isEmpty() || !showReport) return;
    const long long id = t.field("id").asLargeInt();
    const long long idpers = t.field("idpers").asLargeInt();
    if (dm_.tPersonal.active()) dm_.tPersonal.locate("id", {idpers});
    dm_.RemoveDuplicateBases();
    const std::string& s = dm_.prefixSchema;
    // A person hired this month whose certificate (emergency, cancer, infectious disease with
    // isolation) has no first month of base: that month is the working month.
    const bool hired = dm_.HiredThisMonth(int(idpers));
    std::string months;
    for (const char* p : {"l", "a", "zile", "baza"})
        for (int i = 1; i <= 12; ++i) {
            const std::string c = std::string(p) + std::to_string(i);
            if (i == 1) {
                const std::string working = std::string(p) == "l" ? ":luna" : std::string(p) == "a" ? ":anul"
                                            : std::string(p) == "zile" ? "conc.zi_bz_calc" : "conc.baza_calc";
                months += ", case when :angajat and coalesce(conc.l1, 0) = 0 and conc.cod in ('06', '14', '51') then " +
                          working + " else conc." + c + " end as " + c;
            } else {
                months += ", conc." + c;
            }
        }
    auto& q = dm_.qManevra;
    q.close();
    q.setSql(
        "select 'Certificat ' || coalesce(conc.serie, '') || '  numar ' || coalesce(conc.numar, '') || ' ' || "
        "case when conc.initial then 'initial' else 'in continuare de la data de ' || coalesce((select to_char(i.panala, "
        "'FMDD/FMMM/YYYY') from " + s + "concediimedicale i where i.serie = conc.seriei and i.numar = conc.numari "
        "order by i.id limit 1), '') end as tip, conc.cod as codx, "
        // the label and the share from the rate the month pays: the code's rate for the
        // certificate's start and the length of its episode so far (reguli_cm)
        "case when conc.cod in ('10', '11') or r.procent is null then '' else trim_scale(r.procent)::text || '% ' end || "
        "case conc.cod when '01' then 'Boala obisnuita' "
        "when '02' then 'Accident in timpul deplasarii la/de la locul de munca' "
        "when '03' then 'Accident de munca' when '04' then 'Boala profesionala' "
        "when '05' then 'Boala infectocontagioasa din grupa A' "
        "when '51' then 'Boala infectocontagioasa pentru care se instituie masura izolarii' "
        "when '06' then 'Urgenta medico-chirurgicala' when '07' then 'Carantina' "
        "when '08' then 'Sarcina si lauzie' "
        "when '09' then 'Ingrijire copil bolnav in varsta de pana la 7 ani sau copil cu handicap pentru afectiuni "
        "intercurente,pana la implinirea varstei de 18 ani ' "
        "when '91' then 'Ingrijire copil bolnav cu afectiuni grave, in varsta de pana la 16 ani' "
        "when '10' then 'Reducerea cu 1/4 a duratei normale de lucru' when '11' then 'Trecerea temporara in alta munca' "
        "when '12' then 'Tuberculoza' when '13' then 'Boala cardiovasculara' when '14' then 'Neoplazii,SIDA' "
        "when '15' then 'Risc maternal' "
        "when '16' then 'Unele tipuri de arsuri, inclusiv pentru perioada de recuperare' end as cod, "
        "round(r.procent / 100, 2) as procent, "
        "conc.zilecmu as unitate, conc.zilecma as bfunas, conc.sumacmu as suma_unitate, conc.sumacma as suma_bfunas, "
        "conc.zilecmru as acc_unitate, conc.zilecmr as acc_fond, conc.sumacmru as suma_accunitate, "
        "conc.sumacmr as suma_accfond" + months + ", conc.medie, conc.baza_calc, conc.zi_bz_calc, "
        "(coalesce(conc.panala - conc.dela + 1, 0))::text || ' zile calendaristice din care ' || "
        "(" + s + "null2numeric(conc.zilecmu) + " + s + "null2numeric(conc.zilecmru))::text || "
        "' zile lucratoare suportate de unitate ' || (" + s + "null2numeric(conc.zilecma) + " + s +
        "null2numeric(conc.zilecmr))::text || ' zile lucratoare suportate din fondul de CM' as zile "
        "from " + s + "concediimedicale as conc left join lateral " + s +
        "reguli_cm(conc.id, conc.idpers, conc.cod, conc.cu80, conc.initial, conc.seriei, conc.numari, conc.dela, "
        "conc.panala, conc.spitalizare_pns) r on true where id = :id");
    q.paramByName("id") = id;
    q.paramByName("angajat") = hired;
    q.paramByName("luna") = dm_.lunaCurenta;
    q.paramByName("anul") = dm_.anulCurent;
    try {
        q.open();
        if (!q.isEmpty()) {
            TqrStagiuCotizare report;
            report.titlu = "Baza de calcul";
            report.fill(dm_, q, idpers);
            showReport(report);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    q.close();
    t.locate("id", {id});
}

bool TfPontajSalarizare::certificateKey(QKeyEvent* k)
{
    auto& t = dm_.tConcediiMedicale;
    switch (k->key()) {
    case Qt::Key_Insert: AddCertificate(); return true;
    case Qt::Key_Delete: DeleteCertificate(); return true;
    case Qt::Key_Escape:
        if (editMode_) Cancel();
        else reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (t.active() && !t.isEmpty()) {
            if (rr::dialogs().askYesNo("Doriti modificarea certificatului?", "ATENTIE!")) ChangeCertificate();
            else focusNext();
        } else {
            Confirm();
        }
        return true;
    default: return false;
    }
}

} // namespace rr::attendance
