#include "admin/TfConfigurari.h"

#include "ui_TfConfigurari.h"

#include "admin/BackupWindow.h"
#include "admin/CompanyBackupPassword.h"
#include "admin/ObligationsRebuild.h"
#include "admin/UpdateProtocol.h"
#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/AnafToolKeys.h"
#include "ground/Dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>

#include <filesystem>
#include <stdexcept>

namespace rr::admin {

using rr::data::IniFile;
using rr::data::kConfigSection;
using rr::data::Value;

namespace {

const char* const kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
const char* const kNotBuilt = "Functia nu este disponibila in aceasta versiune";

// A check box of app.ini: ticked exactly for "1", written "1" or "0".
struct IniSwitch {
    const char* key;
    const char* control;
    const char* fallback;
    bool rr::data::AppSettings::*copy;   // the working-state copy, or none
};
using S = rr::data::AppSettings;
const IniSwitch kIniSwitches[] = {
    {"DetaliiStat", "jcb1", "false", &S::DetaliiStat},
    {"DetaliiFluturas", "jcb2", "false", &S::DetaliiFluturas},
    {"DataPeListe", "jcb3", "false", &S::DataPeListe},
    {"StimulenteAvans", "jcb4", "false", &S::StimulenteAvans},
    {"PrimeAvans", "jcb5", "false", &S::PrimeAvans},
    {"Atentionare", "jcb7", "1", &S::Atentionare},
    {"FluturasImprimat", "jcb18", "0", &S::FluturasImprimat},
    {"PastrezAsig", "jcb19", "0", nullptr},
    // as the working state reads it when the key is missing, so a save changes nothing
    {"NetBrutFaraConcedii", "jcb8", "1", &S::NetBrutFaraConcedii},
    {"InitializarePontaj", "jcb10", "1", &S::InitializarePontaj},
    {"AsiguratUnicLaSomaj", "jcb25", "0", &S::AsiguratUnicLaSomaj},
    {"tarifar_pe_avans", "jcb14", "0", nullptr},
    {"culegSumeNete", "JvCheckBox9", "0", nullptr},
    {"ProiectePeIntervale", "JvCheckBox15", "0", nullptr},
    {"Determinare", "JvCheckBox18", "0", nullptr},
    {"ListaLichidare", "JvCheckBox19", "0", nullptr},
    {"semnaturiviramente", "JvCheckBox20", "0", nullptr},
};
// Written after the orders, in this order.
const IniSwitch kIniSwitchesLast[] = {
    {"AdaosNegativ", "JvCheckBox5", "0", &S::AdaosNegativ},
    {"PunePlecatiInZero", "JvCheckBox6", "0", &S::PunePlecatiInZero},
    {"TarifarPeFluturas", "JvCheckBox16", "1", nullptr},
    {"avans_co_zero", "JvCheckBox17", "0", nullptr},
};
// An option group of app.ini: the item of the stored whole number.
struct IniOrder {
    const char* key;
    const char* group;
    const char* fallback;
    int rr::data::AppSettings::*copy;
};
const IniOrder kIniOrders[] = {
    {"sortareselectie", "rg1", "1", &S::sortareselectie},
    {"sortaresectie", "rg7", "0", &S::sortaresectie},
    {"sortareliste", "rg2", "1", &S::sortareliste},
};

// The tax authority's programs: the app.ini keys the declarations' validation reads, with the
// names it takes when a key is missing or empty.
struct IniProgram {
    const char* key;
    const char* control;
    const char* fallback;
};
const IniProgram kIniPrograms[] = {
    {rr::data::kValidatorKey, "validatorD112", rr::data::kValidatorDefault},
    {rr::data::kYearlyValidatorKey, "validatorD205", rr::data::kYearlyValidatorDefault},
    {rr::data::kPdfToolKey, "pdfTool", rr::data::kPdfToolDefault},
};

// The boolean columns of the month's row shown as check boxes and as option groups.
struct CompanySwitch {
    const char* column;
    const char* control;
    bool group;
};
const CompanySwitch kCompanySwitches[] = {
    {"suplimlabaza", "rg3", true},
    {"noaptelabaza", "rg4", true},
    {"sdlabaza", "RadioGroup3", true},
    {"suplimlamedie", "RadioGroup1", true},
    {"noaptelamedie", "RadioGroup2", true},
    {"sdlamedie", "RadioGroup4", true},
    {"colasalariuldinluna", "rg5", true},
    {"medie_cm_fara_imprumut", "rg6", true},
    {"vacantaautomat", "jcb6", false},
    {"notedefalcate", "jcb11", false},
    {"acord", "jcb12", false},
    {"statinzero", "jcb13", false},
    {"statavansinzero", "jcb17", false},
    {"nemotivate_taie_vechime", "jcb15", false},
    {"diminuari", "jcb16", false},
    {"cas_la_cadou", "jcb20", false},
    {"impozit_la_cadou", "jcb21", false},
    {"intarzieri_penalizate", "jcb22", false},
    {"sanatate_profit", "jcb23", false},
    {"trec_co_pe_avans", "jcb24", false},
    {"restplata_pozitiv", "jcb26", false},
    {"suplimlabaza2009", "JvCheckBox1", false},
    {"sdlabaza2009", "JvCheckBox2", false},
    {"noaptelabaza2009", "JvCheckBox3", false},
    {"garda_la2009", "JvCheckBox7", false},
    {"limitaresporuri", "JvCheckBox4", false},
    {"diminuarilimitate", "JvCheckBox8", false},
    {"participare", "JvCheckBox10", false},
    {"indemnizatiifarafambp", "JvCheckBox11", false},
    {"folosescsectiiconventii", "JvCheckBox12", false},
    {"contributii_la_diurna", "JvCheckBox13", false},
    {"fara_cci_compensatii", "JvCheckBox14", false},
    {"suspendare_cfs", "JvCheckBox22", false},
    {"suspendare_nemotivate", "JvCheckBox23", false},
    {"primaneimpozabilalichidare", "JvCheckBox21", false},
};

// A whole number as the settings store it; the conversion error otherwise.
int wholeNumber(const std::string& text)
{
    const QString t = QString::fromStdString(text).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) throw std::runtime_error("'" + text + "' is not a valid integer value");
    return n;
}

} // namespace

TfConfigurari::TfConfigurari(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfConfigurari>())
{
    setObjectName("fConfigurari");
    ui_->setupUi(this);
    setWindowTitle("Configurari");

    auto& ui = *ui_;
    const std::vector<std::pair<QString, QString>> daNu = {{"Da", "t"}, {"Nu", "f"}};
    ui.dn3->SetItems(daNu);
    ui.dn3->SetDataSource(&dm_.sParametrii);
    ui.dn3->SetDataField("pastrareavans");
    ui.JvDBComboBox1->SetItems(daNu);
    ui.JvDBComboBox1->SetDataSource(&dm_.sParametrii);
    ui.JvDBComboBox1->SetDataField("pastrezpensii");
    ui.DBEdit1->SetDataSource(&dm_.sParametrii);
    ui.DBEdit1->SetDataField("limita_impozit_tichete");

    // The obligations and cumulation-folders editors are given by their owners.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui.JvXPButton3), static_cast<QAbstractButton*>(ui.JvXPButton4)}) {
        b->setEnabled(false);
        b->setToolTip(kNotBuilt);
    }
    connect(ui.JvXPButton3, &QPushButton::clicked, this, [this] {
        if (openCumulationFolders_) openCumulationFolders_();
    });
    connect(ui.JvXPButton4, &QPushButton::clicked, this, [this] {
        if (openObligations_) openObligations_();
    });
    connect(ui.JvXPButton1, &QPushButton::clicked, this, [this] {
        try {
            JvXPButton1Click();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    });
    connect(ui.JvXPButton2, &QPushButton::clicked, this, &TfConfigurari::reject);
    connect(ui.JvXPButton5, &QPushButton::clicked, this, [this] {
        try {
            JvXPButton5Click();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    });
    // The tax authority's programs, each chosen by its "..." button.
    for (const auto& [button, field] : {std::pair{ui.validatorD112Alege, ui.validatorD112}, std::pair{ui.validatorD205Alege, ui.validatorD205},
                                        std::pair{ui.pdfToolAlege, ui.pdfTool}})
        connect(button, &QToolButton::clicked, this, [this, f = field] { chooseProgram(f); });
    connect(ui.ParolaSalvari, &QPushButton::clicked, this, [this] {
        try {
            ParolaSalvariClick();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    });
}

void TfConfigurari::setOpenCumulationFolders(std::function<void()> open)
{
    openCumulationFolders_ = std::move(open);
    ui_->JvXPButton3->setEnabled(bool(openCumulationFolders_));
    ui_->JvXPButton3->setToolTip(openCumulationFolders_ ? QString() : QString(kNotBuilt));
}

void TfConfigurari::setOpenObligations(std::function<void()> open)
{
    openObligations_ = std::move(open);
    ui_->JvXPButton4->setEnabled(bool(openObligations_));
    ui_->JvXPButton4->setToolTip(openObligations_ ? QString() : QString(kNotBuilt));
}

TfConfigurari::~TfConfigurari() = default;

std::string TfConfigurari::iniPath() const
{
    return (std::filesystem::path(dm_.installationFolder) / "app.ini").string();
}

void TfConfigurari::chooseProgram(QLineEdit* field)
{
    namespace fs = std::filesystem;
    const fs::path installation(dm_.installationFolder);
    const std::string typed = field->text().trimmed().toStdString();
    const fs::path current = typed.empty() ? fs::path() : fs::path(typed).is_absolute() ? fs::path(typed) : installation / typed;
    std::optional<std::string> chosen;
    if (askProgram) {
        chosen = askProgram(current.string());
    } else {
        const QString start = QString::fromStdString((current.empty() ? installation : current.parent_path()).string());
        const QString file = QFileDialog::getOpenFileName(this, "Alege programul", start);
        if (!file.isEmpty()) chosen = file.toStdString();
    }
    if (!chosen || chosen->empty()) return;
    // Inside the installation folder: by the path from it, as the validation reads it.
    std::error_code ec;
    const fs::path inside = fs::path(*chosen).lexically_normal().lexically_relative(fs::absolute(installation, ec).lexically_normal());
    const bool below = !inside.empty() && *inside.begin() != "..";
    field->setText(QString::fromStdString(below ? inside.generic_string() : *chosen));
}

bool TfConfigurari::visitor() const { return dm_.guest && !dm_.administrare; }

int TfConfigurari::choice(const char* group) const
{
    auto* box = findChild<QGroupBox*>(group);
    if (!box) return -1;
    for (int i = 0;; ++i) {
        auto* item = box->findChild<QRadioButton*>(QString("%1_%2").arg(group).arg(i));
        if (!item) return -1;
        if (item->isChecked()) return i;
    }
}

void TfConfigurari::choose(const char* group, int item)
{
    auto* box = findChild<QGroupBox*>(group);
    if (!box) return;
    for (int i = 0;; ++i) {
        auto* b = box->findChild<QRadioButton*>(QString("%1_%2").arg(group).arg(i));
        if (!b) return;
        b->setAutoExclusive(false);
        b->setChecked(i == item);
        b->setAutoExclusive(true);
    }
}

void TfConfigurari::showEvent(QShowEvent* event)
{
    // Its own white colour and no fade, whatever the dialogs' appearance.
    rr::DialogAppearance& look = rr::dialogAppearance();
    const rr::DialogAppearance saved = look;
    look.colour = Qt::white;
    look.alpha = 255;
    BaseDialog::showEvent(event);
    look = saved;
    try {
        FormShow();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        QTimer::singleShot(0, this, &TfConfigurari::reject);
    }
}

void TfConfigurari::FormShow()
{
    auto& ui = *ui_;
    // 1. The working month's row, in edit state (appended when the month has none).
    auto& t = dm_.tParametrii;
    if (!t.active()) t.open();
    if (t.isEditing()) t.cancel();
    if (t.locate("luna;anul", {dm_.lunaCurenta, dm_.anulCurent})) {
        t.edit();
    } else {
        t.append();
        t.field("luna") = dm_.lunaCurenta;
        t.field("anul") = dm_.anulCurent;
    }
    rowHeld_ = true;

    // 2. The accounting schemas' list; without it the grid stays disabled.
    dm_.qManevra.close();
    dm_.qManevra.setSql(std::string("select nume from ") + kSchemaList);
    try {
        dm_.qManevra.open();
        schemaList_ = true;
    } catch (const rr::data::DbError&) {
        schemaList_ = false;
    }
    // The grid shows the list only while it could be read.
    ui.DBGrid1->setDataSource(schemaList_ ? &dm_.sqManevra : nullptr);
    ui.DBGrid1->setEnabled(schemaList_);

    // 3. The workstation keys.
    IniFile ini(iniPath());
    auto read = [&](const char* key, const char* fallback) {
        return ini.readString(kConfigSection, key, fallback);
    };
    auto showSwitch = [&](const IniSwitch& s) {
        findChild<QCheckBox*>(s.control)->setChecked(read(s.key, s.fallback) == "1");
    };
    for (const IniSwitch& s : kIniSwitches) showSwitch(s);
    for (const IniSwitch& s : kIniSwitchesLast) showSwitch(s);
    const bool parser = read("allow_parserXML", "0") == "1";
    ui.jcb27->setVisible(parser);
    if (parser) ui.jcb27->setChecked(read("parserXML", "0") == "1");
    for (const IniOrder& o : kIniOrders) {
        // An order beyond the items shows the last one (other readers accept it).
        const int n = wholeNumber(read(o.key, o.fallback));
        choose(o.group, std::clamp(n, 0, 1));
    }
    const int sal13 = wholeNumber(read("Sal13", "0"));
    ui.sal13->setCurrentIndex(sal13 >= 0 && sal13 <= 3 ? sal13 : -1);
    // A tool's key missing or empty: the name the validation then takes.
    for (const IniProgram& p : kIniPrograms) {
        const QString stored = QString::fromStdString(read(p.key, p.fallback)).trimmed();
        findChild<QLineEdit*>(p.control)->setText(stored.isEmpty() ? QString(p.fallback) : stored);
    }

    // 4. The company columns.
    for (const CompanySwitch& c : kCompanySwitches) {
        const bool on = t.field(c.column).asBoolean();
        if (c.group)
            choose(c.control, on ? 1 : 0);
        else
            findChild<QCheckBox*>(c.control)->setChecked(on);
    }

    // The company's own setting of the monthly declaration (alteconfigurari, off unless set).
    {
        const auto r = dm_.db.execParams("select valoare from " + dm_.prefixSchema +
                                             "alteconfigurari where nume = $1 order by id limit 1",
                                         {"askCappedContributions"});
        ui.askCappedContributions->setChecked(r.rows() > 0 && r.text(0, 0) == "1");
        const auto omit = dm_.db.execParams("select valoare from " + dm_.prefixSchema +
                                                "alteconfigurari where nume = $1 order by id limit 1",
                                            {"omitCasBaseInB4_3"});
        ui.omitCasBaseInB4_3->setChecked(omit.rows() > 0 && omit.text(0, 0) == "1");
    }
    // The company's own wording of the paid leave hours.
    ui.cbOreLiberePlatite->setChecked(dm_.oreLiberePlatite);

    // 5. The automatic download of updates.
    {
        dm_.xmlSalarii.applyDefaults();
        ui.jcb9->setChecked(dm_.xmlSalarii.intValue("aplicatie/descarcActualizarile", 0) != 0);
        // The addresses of the maker's servers: an administrator's settings. The package
        // password is never shown: the field stays empty and an empty field keeps it.
        ui.UpdateServerHost->setText(QString::fromStdString(dm_.xmlSalarii.value(update::kUpdateServerHost)));
        ui.UpdateServerHost2->setText(QString::fromStdString(dm_.xmlSalarii.value(update::kUpdateServerHost2)));
        ui.UpdateDigestUrl->setText(QString::fromStdString(dm_.xmlSalarii.value(update::kUpdateDigestUrl)));
        ui.PackageServerUrl->setText(QString::fromStdString(dm_.xmlSalarii.value(update::kPackageServerUrl)));
        ui.PackageServerUser->setText(QString::fromStdString(dm_.xmlSalarii.value(update::kPackageServerUser)));
        ui.PackageServerPassword->clear();
        ui.PackageServerPassword->setPlaceholderText(
            dm_.xmlSalarii.value(update::kPackageServerPassword).empty() ? QString() : QString("(neschimbata)"));
    }
    ui.gbActualizari->setEnabled(dm_.administrare);
    ui.ParolaSalvari->setEnabled(dm_.administrare);

    // 6. The chosen accounting schema.
    if (schemaList_) {
        const std::string chosen = read("schemacontabilitate", "");
        if (!chosen.empty()) dm_.qManevra.locate("nume", {chosen});
    }

    // 7.
    ui.jcb1->setFocus();
    const bool before2016 = dm_.anulCurent < 2016;
    ui.jcb20->setEnabled(before2016);
    ui.jcb20->setStyleSheet(before2016 ? "color: black" : "color: rgb(128, 128, 128)");
}

void TfConfigurari::JvXPButton1Click()
{
    if (visitor()) {
        rr::dialogs().warning(kNoRights);
        return;
    }
    auto& ui = *ui_;
    auto ticked = [&](const char* control) { return findChild<QCheckBox*>(control)->isChecked(); };

    // 1. The working-state copies.
    rr::data::AppSettings& ws = dm_.settings;
    for (const IniSwitch& s : kIniSwitches)
        if (s.copy) ws.*s.copy = ticked(s.control);
    for (const IniSwitch& s : kIniSwitchesLast)
        if (s.copy) ws.*s.copy = ticked(s.control);
    for (const IniOrder& o : kIniOrders) ws.*o.copy = std::max(0, choice(o.group));

    // 2. app.ini, in its order.
    IniFile ini(iniPath());
    auto writeSwitch = [&](const IniSwitch& s) { ini.write(kConfigSection, s.key, ticked(s.control) ? "1" : "0"); };
    for (const IniSwitch& s : kIniSwitches) writeSwitch(s);
    if (ui.jcb27->isVisibleTo(this)) ini.write(kConfigSection, "parserXML", ui.jcb27->isChecked() ? "1" : "0");
    for (const IniOrder& o : kIniOrders) ini.write(kConfigSection, o.key, std::to_string(std::max(0, choice(o.group))));
    const int sal13 = ui.sal13->currentIndex();
    ini.write(kConfigSection, "Sal13", std::to_string(sal13 >= 0 && sal13 <= 2 ? sal13 : 3));
    if (schemaList_ && !dm_.qManevra.isEmpty())
        ini.write(kConfigSection, "schemacontabilitate", dm_.qManevra.field("nume").asString());
    for (const IniSwitch& s : kIniSwitchesLast) writeSwitch(s);
    for (const IniProgram& p : kIniPrograms) {
        const std::string path = findChild<QLineEdit*>(p.control)->text().trimmed().toStdString();
        ini.write(kConfigSection, p.key, path.empty() ? std::string(p.fallback) : path);
    }
    if (!ini.save()) throw std::runtime_error(ini.error());

    // 3. The automatic download of updates.
    {
        dm_.xmlSalarii.ensureNode("aplicatie/descarcActualizarile");
        dm_.xmlSalarii.setValue("aplicatie/descarcActualizarile", ui.jcb9->isChecked() ? 1 : 0);
        if (ui.gbActualizari->isEnabled()) {
            const auto store = [&](const char* path, const QLineEdit* edit) {
                dm_.xmlSalarii.ensureNode(path);
                dm_.xmlSalarii.setValue(path, edit->text().trimmed().toStdString());
            };
            store(update::kUpdateServerHost, ui.UpdateServerHost);
            store(update::kUpdateServerHost2, ui.UpdateServerHost2);
            store(update::kUpdateDigestUrl, ui.UpdateDigestUrl);
            store(update::kPackageServerUrl, ui.PackageServerUrl);
            store(update::kPackageServerUser, ui.PackageServerUser);
            // An empty password field keeps the stored password.
            if (!ui.PackageServerPassword->text().isEmpty()) store(update::kPackageServerPassword, ui.PackageServerPassword);
        }
    }

    // 4. The orders of the employees and the sections.
    dm_.tPersonal.setSortFields(ws.sortareselectie == 1 ? "ordine" : "nume");
    dm_.tSectii.setSortFields(ws.sortaresectie == 1 ? "cod" : "denumire");

    // 5. The company columns; the threshold is read from its own text first (setting the
    // other columns shows the row's value in it again).
    const std::string limit = ui.DBEdit1->text().trimmed().toStdString();
    const int threshold = limit.empty() ? 0 : wholeNumber(limit);
    auto& t = dm_.tParametrii;
    if (!t.isEditing()) t.edit();
    for (const CompanySwitch& c : kCompanySwitches) {
        bool on = c.group ? choice(c.control) == 1 : ticked(c.control);
        // Education institutions never limit their bonuses to the 2009 base.
        if (std::string_view(c.column) == "limitaresporuri" && t.field("tipsalarizare").asInteger() == 1) on = false;
        t.field(c.column) = on;
    }
    t.field("limita_impozit_tichete") = threshold;

    // 6.
    t.post();
    rowHeld_ = false;
    dm_.SetSetting("askCappedContributions", ui.askCappedContributions->isChecked() ? "1" : "0");
    dm_.SetSetting("omitCasBaseInB4_3", ui.omitCasBaseInB4_3->isChecked() ? "1" : "0");
    // The company's setting of the paid leave hours' name (the timesheet's caption).
    const bool paidFree = ui.cbOreLiberePlatite->isChecked();
    if (paidFree != dm_.oreLiberePlatite) {
        dm_.SetSetting("oreLiberePlatite", paidFree ? "1" : "0");
        dm_.oreLiberePlatite = paidFree;
    }

    // 7. The pay lines follow the new selection order.
    dm_.PrepareSalaryQuery();

    // 8.
    accept();
}

void TfConfigurari::JvXPButton5Click()
{
    if (visitor()) {
        rr::dialogs().warning(kNoRights);
        return;
    }
    if (!rr::dialogs().askYesNo(kRebuildQuestion)) return;
    RebuildObligations(dm_);
}

void TfConfigurari::ParolaSalvariClick()
{
    if (!dm_.administrare) {
        rr::dialogs().warning(kNoRights);
        return;
    }
    const std::optional<std::string> chosen = ChooseBackupPassword(this);
    if (!chosen) return;
    WriteBackupPassword(BackupPasswordPath(), *chosen);
    rr::dialogs().information(kBackupPasswordKept);
}

void TfConfigurari::reject()
{
    // Abandon the month's row (an appended one goes).
    if (rowHeld_ && dm_.tParametrii.isEditing()) dm_.tParametrii.cancel();
    rowHeld_ = false;
    BaseDialog::reject();
}

void TfConfigurari::done(int result)
{
    if (rowHeld_ && result != QDialog::Accepted) {
        if (dm_.tParametrii.isEditing()) dm_.tParametrii.cancel();
        rowHeld_ = false;
    }
    if (schemaList_) {
        ui_->DBGrid1->setDataSource(nullptr);
        try {
            dm_.qManevra.close();
        } catch (...) {
            // Closing the list never stops the window from closing.
        }
    }
    BaseDialog::done(result);
}

} // namespace rr::admin
