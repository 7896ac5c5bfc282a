#include "admin/TfInstalareAplicatie.h"

#include "admin/EmployerSetup.h"

#include "ui_TfInstalareAplicatie.h"

#include "admin/BackupStamp.h"
#include "admin/TfSigla.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "shell/ui/ShowForm.h"

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>

#include <optional>

namespace rr::admin {

namespace {

const char* const kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

using Items = std::vector<std::pair<QString, QString>>;

const Items& prefixItems()
{
    static const Items items = {{"S.C.", "1"},
                                {"P.F.", "2"},
                                {"P.F.A.", "3"},
                                {"A.F.", "4"},
                                {"O.N.G./Asociatie", "5"},
                                {"O.N.G./Fundatie", "6"},
                                {"Asociatie locatari", "7"},
                                {"Asociatie proprietari", "8"},
                                {"Cabinet individual", "9"},
                                {"S.C.A.", "10"},
                                {"Asociatie agricola", "11"},
                                {"Asociatie cooperatista", "12"},
                                {"Banca", "13"},
                                {"Altele", "0"}};
    return items;
}

const Items& sufixItems()
{
    static const Items items = {{"S.R.L.", "1"}, {"S.A.", "2"}, {"S.N.C.", "3"},
                                {"S.C.S.", "4"}, {"S.C.A.", "5"}, {"Altele", "0"}};
    return items;
}

const Items& payRegimeItems()
{
    static const Items items = {{"Standard (unitati private, institutii publice- R.A., S.C., A.F., etc)", "0"},
                                {"Institutii de invatamant (gradinite, scoli, licee)", "1"},
                                {"Spitale si institutii din domeniul sanitar", "2"},
                                {"Institutii de invatamant universitar", "3"},
                                {"Alte institutii bugetare", "4"},
                                {"Unitati specifice", "6"},
                                {"Sfinte unitati", "7"},
                                {"Protoierii", "8"},
                                {"Unitati C.A.R.", "9"}};
    return items;
}

const Items& countryItems()
{
    static const Items items = [] {
        const char* const list[] = {
            "Romania - RO",   "Belgia - BE",  "Republica Ceha - CZ", "Danemarca - DK",     "Germania - DE",
            "Estonia - EE",   "Grecia - GR",  "Spania - ES",         "Franta - FR",        "Irlanda - IE",
            "Italia - IT",    "Cipru - CY",   "Letonia - LV",        "Lituania - LT",      "Luxemburg - LU",
            "Ungaria - HU",   "Malta - MT",   "Olanda - NL",         "Austria - AT",       "Polonoa - PL",
            "Portugalia - PT", "Slovenia - SI", "Slovacia - SK",     "Finlanda - FI",      "Suedia - SE",
            "Marea Britanie - UK", "Islanda - IS", "Liechtenstein - LI", "Norvegia - NO", "Elvetia - CH",
            "Bulgaria - BG"};
        Items out;
        for (const char* text : list) {
            const QString t = QString::fromLatin1(text);
            out.push_back({t, t.right(2)});
        }
        return out;
    }();
    return items;
}

// A whole number typed in a field; nullopt for an empty or non-numeric text.
std::optional<int> wholeNumber(const std::string& text)
{
    bool ok = false;
    const int v = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

TfInstalareAplicatie::TfInstalareAplicatie(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfInstalareAplicatie>())
{
    setObjectName("fInstalareAplicatie");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    sigla_ = new TfSigla(dm_, this);

    auto& ui = *ui_;
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
        int length;
        bool upper;
    };
    const Bound company[] = {
        {ui.numefirma, "numefirma", 50, true}, {ui.cui, "cui", 13, false},
        {ui.coditm, "coditm", 20, false},      {ui.registrucomertului, "registrucomertului", 25, true},
        {ui.localitate, "localitate", 25, false}, {ui.sector, "sector", 1, false},
        {ui.codpostal, "codpostal", 25, false}, {ui.strada, "strada", 25, false},
        {ui.nr, "nr", 25, false},              {ui.bloc, "bloc", 10, false},
        {ui.scara, "scara", 10, false},        {ui.etaj, "etaj", 5, false},
        {ui.apartament, "apartament", 3, false}, {ui.telefon, "telefon", 25, false},
        {ui.email, "email", 25, false},        {ui.directorgeneral, "directorgeneral", 50, false},
        {ui.contabilsef, "contabilsef", 50, false}, {ui.b1, "b1", 30, false},
        {ui.f1, "f1", 30, false},              {ui.c1, "c1", 24, false},
        {ui.b2, "b2", 30, false},              {ui.f2, "f2", 30, false},
        {ui.c2, "c2", 24, false},              {ui.b3, "b3", 30, false},
        {ui.f3, "f3", 30, false},              {ui.c3, "c3", 24, false},
        {ui.ziualichidarii, "ziualichidarii", 2, false}, {ui.luna, "luna", 2, false},
        {ui.anul, "anul", 4, false}};
    for (const Bound& b : company) {
        b.edit->SetDataSource(&dm_.sMonitor);
        b.edit->SetDataField(b.field);
        b.edit->setMaxLength(b.length);
        b.edit->SetUpperCase(b.upper);
    }
    ui.prefix->SetItems(prefixItems());
    ui.prefix->SetDataSource(&dm_.sMonitor);
    ui.prefix->SetDataField("prefix");
    ui.sufix->SetItems(sufixItems());
    ui.sufix->SetDataSource(&dm_.sMonitor);
    ui.sufix->SetDataField("sufix");
    ui.codtara->SetItems(countryItems());
    ui.codtara->SetDataSource(&dm_.sMonitor);
    ui.codtara->SetDataField("codtara");
    ui.judet->SetListSource(&dm_.sJudete);
    ui.judet->SetListField("nume");
    ui.judet->SetKeyField("nume");
    ui.judet->SetDataSource(&dm_.sMonitor);
    ui.judet->SetDataField("judet");
    ui.lichidareainluna->SetDataSource(&dm_.sMonitor);
    ui.lichidareainluna->SetDataField("lichidareainluna");

    ui.site->SetDataSource(&dm_.sParametrii);
    ui.site->SetDataField("site");
    ui.capital->SetDataSource(&dm_.sParametrii);
    ui.capital->SetDataField("capital");
    ui.tipsalarizare->SetItems(payRegimeItems());
    ui.tipsalarizare->SetDataSource(&dm_.sParametrii);
    ui.tipsalarizare->SetDataField("tipsalarizare");
    ui.neplatitor_tva->SetDataSource(&dm_.sParametrii);
    ui.neplatitor_tva->SetDataField("neplatitor_tva");
    ui.caen->SetDataSource(&dm_.sParametrii);
    ui.caen->SetDataField("caen");
    ui.caen->setMaxLength(4);
    connect(ui.caen, &QLineEdit::textChanged, this, [this] { showCaenClass(); });

    connect(ui.parola, &QLineEdit::textEdited, this, [this] { parolaEdited_ = true; });
    connect(ui.jvx3, &QPushButton::clicked, this, &TfInstalareAplicatie::jvx3Click);
    connect(ui.Sigla, &QPushButton::clicked, this, &TfInstalareAplicatie::SiglaClick);
    connect(ui.jvxClose, &QPushButton::clicked, this, &TfInstalareAplicatie::reject);
    ui.cui->installEventFilter(this);
    ui.anul->installEventFilter(this);

    restartProgram = [] {
        QCoreApplication::processEvents();
        QCoreApplication::quit();
        QThread::msleep(100);
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    };
}

TfInstalareAplicatie::~TfInstalareAplicatie() = default;

bool TfInstalareAplicatie::rightsInForce() const
{
    return dm_.administrare || dm_.salarizare || dm_.personal || dm_.guest;
}

void TfInstalareAplicatie::locateMonthRow()
{
    auto& t = dm_.tParametrii;
    if (!t.active()) t.open();
    const std::vector<rr::data::Value> key = {rr::data::Value(dm_.lunaCurenta), rr::data::Value(dm_.anulCurent)};
    if (t.locate("luna;anul", key)) return;
    // A month without its row gets the one the opening makes: the defaults of its period and
    // the working days of the calendar.
    rr::shell::MakeMonthParameters(dm_, dm_.lunaCurenta, dm_.anulCurent);
    t.refresh();
    t.locate("luna;anul", key);
}

void TfInstalareAplicatie::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->parola->clear();
    parolaEdited_ = false;
    try {
        if (!dm_.tJudete.active()) dm_.tJudete.open();
        if (!dm_.tMonitor.isEditing()) dm_.tMonitor.edit();
        locateMonthRow();
        if (!dm_.tParametrii.isEditing()) dm_.tParametrii.edit();
        showCaenClass();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->numefirma->setFocus();
}

bool TfInstalareAplicatie::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == ui_->anul) {
                jvx3Click();
                return true;
            }
            if (watched == ui_->cui && !rr::CheckFiscalCode(ui_->cui->text().toStdString()))
                rr::dialogs().warning(kBadCui);
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfInstalareAplicatie::reject()
{
    if (dm_.tMonitor.isEditing()) dm_.tMonitor.cancel();
    if (dm_.tParametrii.isEditing()) dm_.tParametrii.cancel();
    BaseDialog::reject();
}

void TfInstalareAplicatie::SiglaClick() { rr::ShowFormModal(*sigla_); }

namespace {

// The CAEN list of the server: whether it has one, and the name of a code's class.
bool caenListed(rr::data::Tdm& dm)
{
    return rr::data::isBooleanTrueText(
        dm.db.exec("select to_regclass('public.caen') is not null and exists (select 1 from public.caen)").scalar().value_or(""));
}

std::optional<std::string> caenClass(rr::data::Tdm& dm, const std::string& code)
{
    const rr::data::Result r = dm.db.execParams(
        "select coalesce(descriere, '') from public.caen where trim(caen) = $1 order by id limit 1", {rr::data::Value(code)});
    if (r.rows() == 0) return std::nullopt;
    return r.text(0, 0);
}

} // namespace

void TfInstalareAplicatie::showCaenClass()
{
    QString shown;
    try {
        if (const auto code = CleanCaen(ui_->caen->text().toStdString()); code && caenListed(dm_))
            if (const auto name = caenClass(dm_, *code)) shown = QString::fromStdString(*name);
    } catch (const std::exception&) {
        // the name is only shown; the code is checked again when it is saved
    }
    ui_->caenDescriere->setText(shown);
}

bool TfInstalareAplicatie::caenAccepted()
{
    auto& p = dm_.tParametrii;
    if (!p.active() || !p.hasField("caen")) return true;
    const QString typed = QString::fromStdString(p.field("caen").asString()).trimmed();
    if (typed.isEmpty()) {
        if (!p.field("caen").isNull() && p.isEditing()) p.field("caen").setValue(rr::data::Value());
        return true;
    }
    // A code stored before (of an older list, say) is the clerk's to change, not a bar to saving
    // the other data: only a code typed here is checked.
    const std::optional<std::string> stored = p.field("caen").oldText();
    if (p.isEditing() && stored && QString::fromStdString(*stored).trimmed() == typed) return true;
    const std::optional<std::string> code = CleanCaen(typed.toStdString());
    if (!code) {
        rr::dialogs().warning(kBadCaen);
        return false;
    }
    if (caenListed(dm_) && !caenClass(dm_, *code)) {
        rr::dialogs().warning(unknownCaen(*code));
        return false;
    }
    if (p.field("caen").asString() != *code && p.isEditing()) p.field("caen").setValue(rr::data::Value(*code));
    return true;
}

void TfInstalareAplicatie::jvx3Click()
{
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().warning(kNoRights);
        return;
    }
    auto& m = dm_.tMonitor;
    auto& p = dm_.tParametrii;
    // The CAEN code before anything is written: a wrong one keeps the window open on it.
    try {
        if (!caenAccepted()) {
            ui_->caen->setFocus();
            ui_->caen->selectAll();
            return;
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    // 1. The working period as it was.
    const int lunaVeche = dm_.lunaCurenta, anulVechi = dm_.anulCurent;
    // 2. Day 1 of the typed month and year must be a date.
    const auto luna = wholeNumber(m.field("luna").asString());
    const auto anul = wholeNumber(m.field("anul").asString());
    if (!luna || !anul || *anul < 1 || !QDate(*anul, *luna, 1).isValid()) {
        rr::dialogs().information(kBadDate);
        ui_->luna->setFocus();
        return;
    }
    // Moving the company to another working period is the administrator's.
    if ((*luna != lunaVeche || *anul != anulVechi) && rightsInForce() && !dm_.administrare) {
        rr::dialogs().warning(kNoRights);
        ui_->luna->setFocus();
        return;
    }
    // 3. An empty sector is 0.
    if (m.field("sector").asString().empty()) m.field("sector").setValue(rr::data::Value(0));

    // 4. The company row with its stamp: written anew only when the password was typed here.
    try {
        rr::data::Transaction tx(dm_.db);
        const long long id = m.field("id").asLargeInt();
        auto current = dm_.db.execParams("select gdpr from public.scheme_salarii where id = $1 for update",
                                         {rr::data::Value(id)});
        rr::data::Value stamp;
        if (parolaEdited_)
            stamp = rr::data::Value(makeBackupStamp(ui_->parola->text().toStdString()));
        else if (!current.empty() && !current.isNull(0, 0))
            stamp = rr::data::Value(current.text(0, 0));
        // The working period moves through the server's routine (the administrator's), not
        // with the row's other columns.
        const bool moved = *luna != lunaVeche || *anul != anulVechi;
        if (moved) {
            m.field("luna").setValue(rr::data::Value(lunaVeche));
            m.field("anul").setValue(rr::data::Value(anulVechi));
        }
        m.post();
        dm_.db.execParams("update public.scheme_salarii set gdpr = $1 where id = $2", {stamp, rr::data::Value(id)});
        if (moved)
            dm_.db.execParams("select " + dm_.prefixSchema + "luna_lucru_schimba($1, $2)",
                              {rr::data::Value(*luna), rr::data::Value(*anul)});
        tx.commit();
        if (moved) {
            m.refresh();
            m.locate("id", {rr::data::Value(id)});
        }
    } catch (const std::exception& e) {
        if (!m.isEditing()) m.edit();
        // The period as typed, for another try.
        m.field("luna").setValue(rr::data::Value(*luna));
        m.field("anul").setValue(rr::data::Value(*anul));
        rr::dialogs().error(e.what());
        return;
    }
    parolaEdited_ = false;
    ui_->parola->clear();
    try {
        const int rowLuna = p.hasField("luna") ? int(p.field("luna").asInteger()) : dm_.lunaCurenta;
        const int rowAnul = p.hasField("anul") ? int(p.field("anul").asInteger()) : dm_.anulCurent;
        const std::string caen = p.hasField("caen") ? p.field("caen").asString() : std::string();
        p.post();
        // The later months' rows that have no code yet take it too, as the month close would
        // carry it into a new one.
        if (!caen.empty())
            dm_.db.execParams("update " + dm_.prefixSchema + "parametri set caen = $1 where (anul, luna) > ($2, $3) "
                              "and coalesce(trim(caen), '') = ''",
                              {rr::data::Value(caen), rr::data::Value(rowAnul), rr::data::Value(rowLuna)});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    p.close();
    p.open();
    // 5. The row's period becomes the working period; its month row exists.
    try {
        dm_.setWorkingMonth(*luna, *anul);
        locateMonthRow();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    // The house of the seat, proposed from the county when none is marked yet (a new company).
    try {
        if (!CompanyCounty(dm_).empty() && !MarkedSeatHouse(dm_)) ConfirmSeatHouse(dm_);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    // 6. The main window's panels.
    if (showInMainWindow) showInMainWindow();
    // 7. Same period: done; another: the program starts again on it.
    accept();
    if (*luna == lunaVeche && *anul == anulVechi) return;
    rr::dialogs().information(kRestart);
    if (restartProgram) restartProgram();
}

} // namespace rr::admin
