#include "attendance/TfPontajSalarizare.h"
#include "ui_TfPontajSalarizare.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"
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

} // namespace

TfPontajSalarizare::TfPontajSalarizare(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfPontajSalarizare>()), session_(dm), rules_(dm, session_)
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

    new rr::ActiveFormLink(this, "fPontajSalarizare", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "ShowMedicalLeaveSummary") {
            if (hooks.medicalLeaveSummary) hooks.medicalLeaveSummary();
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

    if (hooks.medicalLeaveSummary) hooks.medicalLeaveSummary();
    const bool uneven = dm_.qSalarizare.active() && !dm_.qSalarizare.isEmpty() && dm_.qSalarizare.field("norma_inegala").asBoolean();
    ui_->Label73->setVisible(uneven);
    ui_->DBEdit61->setVisible(uneven);

    const int y = dm_.anulCurent, m = dm_.lunaCurenta;
    ui_->Label_orelucrate_regie->setText("Ore lucrate regie");
    const bool supplement = y > 2020 || (y == 2020 && m > 3);
    ui_->Label_suma_st_suplim->setVisible(supplement);
    ui_->DBEdit_suma_st_suplim->setVisible(supplement);
    ui_->Label_ore_invoire_retribuite->setText("Ore invoire retribuite");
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
    ui_->Label_zile_lg192020->setText(y > 2021 || (y == 2021 && m > 9)   ? "OUG 110/2021 -> zile:"
                                      : y > 2020 || (y == 2020 && m > 9) ? "OUG 147/2020 -> zile:"
                                                                         : "L19/2020 -> zile:");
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

void TfPontajSalarizare::runCorrelation(bool quick)
{
    const auto& check = quick ? hooks.quickNormCheck : hooks.correlationCheck;
    if (!check) return;
    correlationResult_ = check();
    if (!dm_.settings.Atentionare) return;
    ui_->Panel1->setVisible(correlationResult_ != 0);
    ui_->Panel2->setVisible(!quick && correlationResult_ == 2);
}

void TfPontajSalarizare::Confirm()
{
    if (!editMode_) return;
    auto& q = dm_.qSalarizare;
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
    if (session_.Open()) session_.Cancel();
    rr::BaseDialog::reject();
}

void TfPontajSalarizare::done(int result)
{
    if (session_.Open()) session_.Cancel();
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
        if (search) search();
        focusNext();
        return;
    }
    if (field != ui_->DBEdit_sfarsitco) {
        runCorrelation(false);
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

} // namespace rr::attendance
