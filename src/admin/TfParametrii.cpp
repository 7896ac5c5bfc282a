#include "admin/TfParametrii.h"

#include "ui_TfParametrii.h"

#include "admin/ParametriiDefaults.h"
#include "admin/TfTextStat.h"
#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "reference/TfSelSectie.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "shell/ui/ShowForm.h"

#include <QKeyEvent>

#include <filesystem>

namespace rr::admin {

namespace {

const char* const kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
const char* const kConfig = "Configurari";

// The boxes bound to columns of the row, by the column they edit.
struct Bound {
    QWidget* control;
    const char* field;
};

} // namespace

TfParametrii::TfParametrii(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfParametrii>())
{
    setObjectName("fParametrii");
    ui_->setupUi(this);
    textStat_ = new TfTextStat(dm_, extra, this);
    selSectie_ = new rr::reference::TfSelSectie(dm_, this);

    auto& ui = *ui_;
    const Bound edits[] = {
        {ui.zilelucratoare, "zilelucratoare"}, {ui.zileavans, "zileavans"}, {ui.salminim, "salminim"},
        {ui.salmediu, "salmediu"}, {ui.procentsomajangajator, "procentsomajangajator"},
        {ui.procentsomajangajat, "procentsomajangajat"}, {ui.procentcasangajator, "procentcasangajator"},
        {ui.procentcasgrupa2, "procentcasgrupa2"}, {ui.procentcasgrupa1, "procentcasgrupa1"},
        {ui.procentcasangajat, "procentcasangajat"}, {ui.procentcasangajator_separat, "procentcasangajator_separat"},
        {ui.procentcasangajat_separat, "procentcasangajat_separat"}, {ui.procentcassangajator, "procentcassangajator"},
        {ui.procentcassangajat, "procentcassangajat"}, {ui.procentimpozit, "procentimpozit"},
        {ui.procentfambp, "procentfambp"}, {ui.procentcci, "procentcci"}, {ui.procentgarantare, "procentgarantare"},
        {ui.caenc_sec, "caenc_sec"}, {ui.procentcam, "procentcam"}, {ui.procentcomisionitm, "procentcomisionitm"},
        {ui.deducerepersonala, "deducerepersonala"}, {ui.procentoranoapte, "procentoranoapte"},
        {ui.procentoresup1, "procentoresup1"}, {ui.procentoresup2, "procentoresup2"}, {ui.procentoresd, "procentoresd"},
        {ui.procentorastop, "procentorastop"}, {ui.valoareorastop, "valoareorastop"}, {ui.normamedie, "normamedie"},
        {ui.oreminimtichet, "oreminimtichet"}, {ui.tichetnet, "tichetnet"}, {ui.tichetbrut, "tichetbrut"},
        {ui.curs, "curs"}, {ui.salminimc, "salminimc"}, {ui.procgarda1, "procgarda1"}, {ui.procgarda2, "procgarda2"},
        {ui.referintaconsultant, "referintaconsultant"}, {ui.referintaconducere, "referintaconducere"},
        {ui.valoare_minut_acord, "valoare_minut_acord"}, {ui.prag_randament, "prag_randament"}};
    for (const Bound& b : edits) {
        auto* e = static_cast<rr::controls::DbEdit*>(b.control);
        e->SetDataSource(&dm_.sParametrii);
        e->SetDataField(b.field);
        e->installEventFilter(this);
    }
    const Bound checks[] = {{ui.DBCheckBox6, "intraoug144"},
                            {ui.intraoug43, "intraoug43"},
                            {ui.sei_tichete, "sei_tichete"},
                            {ui.ini_tichete, "ini_tichete"},
                            {ui.servicii_euro, "servicii_euro"},
                            {ui.farahandicapati, "farahandicapati"},
                            {ui.ccifaracolaboratori, "ccifaracolaboratori"},
                            {ui.sanatatefaracodcivil, "sanatatefaracodcivil"},
                            {ui.sanatate_sase_virgula_cinci, "sanatate_sase_virgula_cinci"},
                            {ui.hrana_la_curenta, "hrana_la_curenta"}};
    for (const Bound& b : checks) {
        auto* c = static_cast<rr::controls::DbCheckBox*>(b.control);
        c->SetDataSource(&dm_.sParametrii);
        c->SetDataField(b.field);
        c->installEventFilter(this);
    }
    ui.DBLookupComboBox1->SetListSource(&dm_.sCaen);
    ui.DBLookupComboBox1->SetListField("caen");
    ui.DBLookupComboBox1->SetKeyField("caen");
    ui.DBLookupComboBox1->SetDataSource(&dm_.sParametrii);
    ui.DBLookupComboBox1->SetDataField("caen");
    ui.DBLookupComboBox1->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.versiuneJava, ui.oreStopConf, ui.camConstr225, ui.JvXPButton1,
                                                      ui.JvXPButton2, ui.JvXPButton3, ui.JvXPButton4, ui.j4})
        w->installEventFilter(this);
    connect(ui.JvXPButton3, &QPushButton::clicked, this, &TfParametrii::JvXPButton3Click);
    connect(ui.JvXPButton4, &QPushButton::clicked, this, &TfParametrii::JvXPButton4Click);
    connect(ui.JvXPButton1, &QPushButton::clicked, this, &TfParametrii::JvXPButton1Click);
    connect(ui.JvXPButton2, &QPushButton::clicked, this, &TfParametrii::JvXPButton2Click);
    connect(ui.j4, &QPushButton::clicked, this, &TfParametrii::reject);
}

TfParametrii::~TfParametrii() = default;

void TfParametrii::setSectionPicker(rr::reference::TfSelSectie* picker)
{
    if (picker) selSectie_ = picker;
}

bool TfParametrii::refusedToVisitor()
{
    if (!(dm_.guest && !dm_.administrare)) return false;
    rr::dialogs().warning(kNoRights);
    return true;
}

void TfParametrii::locateMonthRow()
{
    auto& t = dm_.tParametrii;
    if (!t.active()) t.open();
    if (t.isEditing()) t.cancel();
    if (t.locate("luna;anul", {rr::data::Value(dm_.lunaCurenta), rr::data::Value(dm_.anulCurent)})) {
        t.edit();
        return;
    }
    // Stored only by "De acord" or "Valori implicite"; the working days are the calendar's.
    t.append();
    t.field("luna") = rr::data::Value(dm_.lunaCurenta);
    t.field("anul") = rr::data::Value(dm_.anulCurent);
    t.field("zilelucratoare") = rr::data::Value(rr::shell::MonthWorkingDays(dm_, dm_.lunaCurenta, dm_.anulCurent));
}

void TfParametrii::choosePage()
{
    auto& t = dm_.tParametrii;
    int page = 0;
    if (dm_.Corvela)
        page = 3;
    else {
        const int tip = t.field("tipsalarizare").isNull() ? 0 : t.field("tipsalarizare").asInteger();
        page = tip == 2 ? 1 : tip == 3 ? 2 : 0;
    }
    for (int i = 0; i < ui_->pc->count(); ++i) ui_->pc->widget(i)->setEnabled(i == page);
    ui_->pc->setCurrentIndex(page);
}

void TfParametrii::readAppIni()
{
    const rr::data::IniFile ini((std::filesystem::path(dm_.installationFolder) / "app.ini").string());
    ui_->versiuneJava->setText(QString::fromStdString(ini.readString(kConfig, "Versiune Java", "1.6")));
    ui_->oreStopConf->setText(QString::fromStdString(ini.readString(kConfig, "oreStopProductieConf", "OUG132")));
    ui_->camConstr225->setChecked(ini.readString(kConfig, "CamConstr225", "false") == "1");
}

void TfParametrii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const bool deduction = dm_.anulCurent < 2018;
    ui_->L_deducerepersonala->setVisible(deduction);
    ui_->deducerepersonala->setVisible(deduction);
    try {
        if (!dm_.tCaen.active()) dm_.tCaen.open();
        ui_->DBLookupComboBox1->reload();
        locateMonthRow();
        choosePage();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    readAppIni();
    ui_->zilelucratoare->setFocus(Qt::OtherFocusReason);
}

void TfParametrii::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        ui_->JvXPButton4->setEnabled(true);
        event->accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

bool TfParametrii::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k == Qt::Key_F2) {
            ui_->JvXPButton4->setEnabled(true);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == ui_->DBLookupComboBox1) caenChosen();
            if (auto* b = qobject_cast<QPushButton*>(watched)) {
                b->click();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfParametrii::caenChosen()
{
    auto& t = dm_.tParametrii;
    if (!t.isEditing()) return;
    try {
        if (dm_.anulCurent >= 2022) {
            t.field("procentfambp") = rr::data::Value(0);
            return;
        }
        auto r = dm_.db.execParams("select tarif from caen where caen = $1 limit 1",
                                   {rr::data::Value(t.field("caen").asString())});
        if (r.rows() > 0 && !r.isNull(0, 0)) t.field("procentfambp") = rr::data::Value(r.text(0, 0));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfParametrii::reject()
{
    auto& t = dm_.tParametrii;
    if (t.active() && t.isEditing()) t.cancel();
    BaseDialog::reject();
}

void TfParametrii::JvXPButton3Click()
{
    if (refusedToVisitor()) return;
    auto& t = dm_.tParametrii;
    try {
        if (t.isEditing()) t.post();
        t.close();
        t.open();
        t.locate("luna;anul", {rr::data::Value(dm_.lunaCurenta), rr::data::Value(dm_.anulCurent)});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const rr::Decimal itm = t.field("procentcomisionitm").asDecimal();
    if (itm != *rr::Decimal::parse("0") && itm != *rr::Decimal::parse("0.75") && itm != *rr::Decimal::parse("0.25"))
        rr::dialogs().warning(kOddItm);
    rr::data::IniFile ini((std::filesystem::path(dm_.installationFolder) / "app.ini").string());
    ini.write(kConfig, "Versiune Java", ui_->versiuneJava->text().toStdString());
    ini.write(kConfig, "oreStopProductieConf", ui_->oreStopConf->text().toStdString());
    ini.write(kConfig, "CamConstr225", ui_->camConstr225->isChecked() ? "1" : "0");
    if (!ini.save()) rr::dialogs().error(ini.error());
    accept();
}

void TfParametrii::JvXPButton4Click()
{
    if (refusedToVisitor()) return;
    if (isVisible() && !rr::dialogs().askYesNo(kAskDefaults, "ATENTIE!")) return;
    try {
        ApplyDefaultValues(dm_, true);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        // A row that could not be stored stays as typed; otherwise the window goes on with the
        // month's row as the server holds it.
        try {
            if (!dm_.tParametrii.active() || !dm_.tParametrii.isEditing()) locateMonthRow();
        } catch (const std::exception&) {
        }
    }
    choosePage();
    if (isVisible()) ui_->zilelucratoare->setFocus(Qt::OtherFocusReason);
}

void TfParametrii::signatures(int mode)
{
    auto& people = dm_.tPersonal;
    try {
        selSectie_->ActiveOnly = false;
        if (rr::ShowFormModal(*selSectie_) == QDialog::Accepted) {
            if (!people.active()) people.open();
            people.setFilter("idsectie = '" + std::to_string(selSectie_->chosenId()) + "'");
            people.setFiltered(true);
            textStat_->modDeclaratie = mode;
            rr::ShowFormModal(*textStat_);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    people.setFiltered(false);
    people.setFilter("");
    ui_->zilelucratoare->setFocus(Qt::OtherFocusReason);
}

void TfParametrii::JvXPButton1Click()
{
    // Signatories whose person no longer exists go first.
    try {
        rr::data::Transaction tx(dm_.db);
        dm_.db.exec("delete from " + dm_.prefixSchema + "responsabili where idpers not in (select id from " +
                    dm_.prefixSchema + "personal)");
        dm_.db.exec("delete from " + dm_.prefixSchema + "responsabili where idpers isnull");
        tx.commit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    signatures(0);
}

void TfParametrii::JvXPButton2Click() { signatures(1); }

} // namespace rr::admin
