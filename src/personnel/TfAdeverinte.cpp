#include "personnel/TfAdeverinte.h"
#include "ground/StreetNames.h"

#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "personnel/Certificates.h"
#include "personnel/DesignedCertificates.h"
#include "personnel/TfSelCateLuni.h"
#include "personnel/TqrAdevarinataFisa.h"
#include "personnel/DocumentFlow.h"
#include "personnel/TfZileCM.h"
#include "personnel/TqAdeverinta.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/Tfofo.h"
#include "shell/ui/ShowForm.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"
#include "ground/Decimal.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace rr::personnel {

namespace {

struct Choice {
    const char* name;
    const char* caption;
    int column, row;
    bool built;
};

// In tab order; the left column top down, then the right one.
const Choice kChoices[] = {
    {"salariat", "Adeverinta &salariat", 0, 0, true},
    {"venit", "Adeverinta de &venit", 0, 1, true},
    {"cm", "Adverinta de asigurat", 0, 2, true},
    {"co", "Cerere CO", 0, 3, true},
    {"medic", "Adv. medic familie", 1, 0, true},
    {"sanatate", "Adeverinta Sanatate", 1, 1, true},
    {"fisa", "Adeverinta de venituri nete pe ultimele ", 0, 4, true},
    {"stagiucotizare", "Adeverinta stagiu cotizare CM", 1, 2, true},
    {"adev_somaj", "Adeverinta somaj", 1, 3, true},
    {"adev_car", "Adeverinta CAR", 1, 4, true},
};

using rr::data::FieldDef;
using rr::data::FieldType;

std::unique_ptr<rr::data::MemoryDataset> memoryTable(const char* name, std::vector<std::pair<const char*, FieldType>> fields)
{
    std::vector<FieldDef> defs;
    for (const auto& [n, t] : fields) defs.push_back({n, t});
    return std::make_unique<rr::data::MemoryDataset>(name, std::move(defs));
}

// The report's variables param1, param2 ... from the first text on.
void SetParams(rr::preview::ReportRunner& r, const std::vector<std::string>& values)
{
    std::string* params[] = {&r.param1,  &r.param2,  &r.param3,  &r.param4,  &r.param5,  &r.param6,  &r.param7,
                             &r.param8,  &r.param9,  &r.param10, &r.param11, &r.param12, &r.param13, &r.param14,
                             &r.param15, &r.param16, &r.param17, &r.param18, &r.param19, &r.param20};
    for (std::size_t i = 0; i < values.size() && i < std::size(params); ++i) *params[i] = values[i];
}

void SetRegistration(rr::preview::ReportRunner& r, const Registration& reg)
{
    r.param16 = reg.param16;
    r.param17 = reg.param17;
    r.param18 = reg.param18;
}

void SetValue(rr::data::Dataset& ds, const char* field, const std::string& text) { ds.field(field).setValue(rr::data::Value(text)); }
void SetValue(rr::data::Dataset& ds, const char* field, long long n) { ds.field(field).setValue(rr::data::Value(n)); }

void FillIncomeRows(rr::data::MemoryDataset& t, const std::vector<certificates::IncomeMonthRow>& rows, bool all)
{
    t.close();
    t.open();
    for (const auto& m : rows) {
        t.append();
        SetValue(t, "nume_luna", m.nume_luna);
        SetValue(t, "salnet", m.salnet);
        SetValue(t, "v_bon_masa", m.v_bon_masa);
        if (all) {
            SetValue(t, "salbrut", m.salbrut);
            SetValue(t, "deducere", m.deducere);
            SetValue(t, "altededuceri", m.altededuceri);
            SetValue(t, "venitdebaza", m.venitdebaza);
            SetValue(t, "impozit", m.impozit);
            SetValue(t, "vb_st", m.vb_st);
            SetValue(t, "b_imp_st", m.b_imp_st);
            SetValue(t, "imp_st", m.imp_st);
            SetValue(t, "vn_st", m.vn_st);
        }
        t.post();
    }
    t.first();
}

} // namespace

Registration AskRegistration(rr::preview::TfAltaIntrebare& question, bool withPurpose)
{
    static const QString prompts[] = {"Nr. de inregistrare", "Data", "a-i servi la ...."};
    QLineEdit* inputs[] = {question.TXT, question.TXT2, question.TXT3};
    question.clearItems();
    for (int i = 0; i < 3; ++i) {
        if (i == 2 && !withPurpose) continue;
        inputs[i]->setText(prompts[i]);
        inputs[i]->show();
    }
    // The result is not looked at: a cancel goes on with the texts as they stand.
    rr::ShowFormModal(question);
    const QString typed[] = {question.valoareTXT, question.valoareTXT2, question.valoareTXT3};
    auto kept = [&](int i) { return typed[i] == prompts[i] ? std::string() : typed[i].toStdString(); };
    return {kept(0), kept(1), withPurpose ? kept(2) : std::string()};
}

TfAdeverinte::TfAdeverinte(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fAdeverinte");
    setWindowTitle("Listare adeverinte");
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(621, 607);

    auto* root = new QVBoxLayout(this);
    dbg_ = new rr::controls::VeskoGrid(this);
    dbg_->setObjectName("dbg");
    dbg_->setDataSource(&dm.sPersonal, {{"nume", "Nume", 190}, {"prenume", "Prenume", 200}, {"cnp", "CNP", 150}});
    dbg_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette tip = dbg_->palette();
    tip.setColor(QPalette::Base, QColor(255, 255, 225));
    dbg_->setPalette(tip);
    dbg_->installEventFilter(this);
    root->addWidget(dbg_, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName("panel");
    panel->setFixedHeight(249);
    auto* grid = new QGridLayout(panel);
    auto* group = new QButtonGroup(this);
    b1_ = new QPushButton("&Listeaza", panel);
    b1_->setObjectName("b1");
    b1_->setAutoDefault(false);
    b1_->installEventFilter(this);
    QWidget* previous = b1_;
    for (const Choice& c : kChoices) {
        auto* b = new QRadioButton(c.caption, panel);
        b->setObjectName(c.name);
        b->setEnabled(c.built);
        b->installEventFilter(this);
        group->addButton(b);
        if (std::string_view(c.name) == "fisa") {
            auto* line = new QHBoxLayout;
            line->addWidget(b);
            months_ = new QSpinBox(panel);
            months_->setObjectName("JvSpinEdit1");
            months_->setRange(1, 90);
            months_->setValue(3);
            line->addWidget(months_);
            line->addWidget(new QLabel("luni", panel));
            line->addStretch(1);
            grid->addLayout(line, c.row, c.column);
            setTabOrder(previous, b);
            setTabOrder(b, months_);
            previous = months_;
        } else {
            grid->addWidget(b, c.row, c.column);
            setTabOrder(previous, b);
            previous = b;
        }
        if (std::string_view(c.name) == "adev_car") b->setVisible(false);
    }
    choice("salariat")->setChecked(true);
    auto* dateLine = new QHBoxLayout;
    dateLine->addWidget(new QLabel("Data de referinta", panel));
    referenceDate_ = new QDateEdit(panel);
    referenceDate_->setObjectName("JvDateEdit1");
    referenceDate_->setDisplayFormat("dd/MM/yyyy");
    referenceDate_->setCalendarPopup(true);
    dateLine->addWidget(referenceDate_);
    dateLine->addStretch(1);
    grid->addLayout(dateLine, 5, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addWidget(b1_);
    commands->addStretch(1);
    close_ = new QPushButton("X", panel);
    close_->setObjectName("JvgButton1");
    close_->setToolTip("Inchide");
    close_->setAutoDefault(false);
    close_->setFixedSize(28, 28);
    commands->addWidget(close_);
    grid->addLayout(commands, 6, 0, 1, 2);
    root->addWidget(panel);

    memDataAngajat_ = memoryTable("memDataAngajat", {{"nume", FieldType::Text},       {"cnp", FieldType::Text},
                                                     {"ai_tip", FieldType::Text},     {"ai_serie", FieldType::Text},
                                                     {"ai_nr", FieldType::Text},      {"ai_elib", FieldType::Text},
                                                     {"ai_data", FieldType::Text},    {"localitate", FieldType::Text},
                                                     {"str", FieldType::Text},        {"nr", FieldType::Text},
                                                     {"bl", FieldType::Text},         {"ap", FieldType::Text},
                                                     {"judet", FieldType::Text},      {"data_a", FieldType::Text},
                                                     {"data_p", FieldType::Text}});
    memDataStagiuCM_ = memoryTable("memDataStagiuCM", {{"anul", FieldType::Text}, {"luna", FieldType::Text},
                                                       {"zl", FieldType::Integer}, {"zc", FieldType::Integer},
                                                       {"baza", FieldType::Integer}, {"zilecm", FieldType::Integer}});
    datesuspendare_ = memoryTable("datesuspendare", {{"ds", FieldType::Text}, {"dis", FieldType::Text},
                                                     {"ms", FieldType::Text}, {"nrzl", FieldType::Integer},
                                                     {"rand", FieldType::Text}});
    memmedfam_ = memoryTable("memmedfam", {{"ci", FieldType::Text}, {"nzcm", FieldType::Integer}, {"sn", FieldType::Text}});
    memDataVenit_ = memoryTable("memDataVenit", {{"nume_luna", FieldType::Text}, {"salbrut", FieldType::Integer},
                                                 {"deducere", FieldType::Integer}, {"altededuceri", FieldType::Integer},
                                                 {"venitdebaza", FieldType::Integer}, {"impozit", FieldType::Integer},
                                                 {"salnet", FieldType::Integer}, {"vb_st", FieldType::Integer},
                                                 {"b_imp_st", FieldType::Integer}, {"imp_st", FieldType::Integer},
                                                 {"vn_st", FieldType::Integer}, {"v_bon_masa", FieldType::Integer}});
    contributionMonths_ = memoryTable("qManevra", {{"luna", FieldType::Integer}, {"an", FieldType::Integer},
                                                   {"bc", FieldType::Numeric}, {"bcis", FieldType::Numeric},
                                                   {"nrdec", FieldType::Text}, {"nv", FieldType::Text}});

    connect(b1_, &QPushButton::clicked, this, &TfAdeverinte::b1Click);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

TfAdeverinte::~TfAdeverinte() = default;

QRadioButton* TfAdeverinte::choice(const char* name) const { return findChild<QRadioButton*>(name); }

TqAdeverinta& TfAdeverinte::qAdeverintaSalariat()
{
    if (!qAdeverintaSalariat_) qAdeverintaSalariat_ = std::make_unique<TqAdeverinta>("qAdeverintaSalariat", true);
    return *qAdeverintaSalariat_;
}

TqAdeverintaVenit& TfAdeverinte::qAdeverintaVenit()
{
    if (!qAdeverintaVenit_) qAdeverintaVenit_ = std::make_unique<TqAdeverintaVenit>();
    return *qAdeverintaVenit_;
}

void TfAdeverinte::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    referenceDate_->setDate(QDate::currentDate());
    bool car = false;
    BaseDialog::Guard([&] { car = dm_.Setting("adeverintaCAR") == "1"; });
    choice("adev_car")->setVisible(car);
    SetChoiceMode(false);
}

void TfAdeverinte::SetChoiceMode(bool on)
{
    if (on) {
        auto& p = dm_.tPersonal;
        QString who;
        if (p.active() && !p.isEmpty())
            who = QString::fromStdString(p.field("nume").asString() + " " + p.field("prenume").asString());
        setWindowTitle("Adeverinta pentru : " + who);
        choice("salariat")->setFocus();
    } else {
        b1_->setEnabled(true);
        setWindowTitle("Listare adeverinte");
        dbg_->setFocus();
    }
    BaseDialog::Guard([this] {
        if (dm_.tPersonal.active()) dm_.tPersonal.refresh();
    });
}

bool TfAdeverinte::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == dbg_) {
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SetChoiceMode(true);
            return true;
        }
        return false;
    }
    if (watched == b1_ || qobject_cast<QRadioButton*>(watched)) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            SetChoiceMode(false);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

documents::Row TfAdeverinte::company() { return documents::Row::current(dm_.tMonitor); }

std::filesystem::path TfAdeverinte::dataFolder() const
{
    return std::filesystem::path(rr::program().installationFolder) / "data";
}

void TfAdeverinte::b1Click()
{
    if (guard_ != 0) return;
    guard_ = 1;
    // Released on every way out: done, cancelled, refused or failed.
    struct Release {
        int& g;
        ~Release() { g = 0; }
    } release{guard_};
    BaseDialog::Guard([this] {
        if (choice("salariat")->isChecked()) employeeCertificate();
        else if (choice("venit")->isChecked()) incomeCertificate();
        else if (choice("sanatate")->isChecked()) healthCertificate();
        else if (choice("co")->isChecked()) leaveRequest();
        else if (choice("medic")->isChecked()) familyDoctorCertificate();
        else if (choice("cm")->isChecked()) insuredCertificate();
        else if (choice("stagiucotizare")->isChecked()) sickLeaveBaseCertificate();
        else if (choice("adev_somaj")->isChecked()) unemploymentCertificate();
        else if (choice("fisa")->isChecked()) netIncomeCertificate();
        else if (choice("adev_car")->isChecked()) mutualAidCertificate();
    });
}

void TfAdeverinte::employeeCertificate()
{
    namespace c = certificates;
    const documents::Row employee =
        dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
    const documents::Row firm = company();
    const std::string text =
        documents::FillTemplate(dataFolder(), c::EmployeeCertificateFill(employee, firm, c::Occupation(dm_.db, employee)));
    TqAdeverinta& report = qAdeverintaSalariat();
    PrintDocument(text, c::kEmployeeWorkingFile, report,
                  [&](const std::string& rtf) { loadWithPictures(report, rtf, firm); });
}

void TfAdeverinte::loadWithPictures(TqAdeverinta& report, const std::string& rtf, const documents::Row& firm)
{
    const auto month = documents::MonthParameters(dm_.db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent);
    certificates::FirmPictures pictures;
    if (month) pictures = certificates::DecodeFirmPictures((*month)["sigla"], (*month)["iso"]);
    for (const std::string& e : pictures.errors) rr::dialogs().error(e);
    report.load(rtf, firm, true, pictures.sigla, pictures.iso);
}

TfZileCM& TfAdeverinte::fZileCM()
{
    if (!fZileCM_) fZileCM_ = new TfZileCM(this);
    return *fZileCM_;
}

void TfAdeverinte::leaveRequest()
{
    namespace c = certificates;
    TfZileCM& prompt = fZileCM();
    // However the prompt is closed, the request goes on with what it holds.
    rr::ShowFormModal(prompt);
    const std::string daysText = prompt.days().toStdString();
    const std::string startText = prompt.startDate().toStdString();
    const documents::Row employee =
        dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
    const c::LeaveDays days = c::LeaveRequestDays(dm_.db, dm_.prefixSchema, employee, dm_.anulCurent, daysText);
    if (!days.refusal.empty()) {
        rr::dialogs().information(days.refusal);
        return;
    }
    const documents::Row firm = company();
    const std::string today = documents::DateText(QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    const std::string text = documents::FillTemplate(
        dataFolder(), c::LeaveRequestFill(employee, firm, c::IncomeOccupation(dm_.db, employee), daysText, startText, today,
                                          days.remaining));
    PrintDocument(text, c::kIncomeWorkingFile, firm, true);
}

void TfAdeverinte::insuredCertificate()
{
    namespace c = certificates;
    const documents::Row employee =
        dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
    const std::string id = employee["id"];
    const std::string reference = referenceDate_->date().toString("yyyy-MM-dd").toStdString();
    std::vector<c::CoInsured> coInsured;
    long long sickDays = 0;
    if (!id.empty()) {
        coInsured = c::CoInsuredOf(dm_.db, dm_.prefixSchema, std::stoll(id));
        sickDays = c::Code01SickDays(dm_.db, dm_.prefixSchema, std::stoll(id), reference);
    }
    const documents::Row firm = company();
    const std::string text = documents::FillTemplate(
        dataFolder(), c::InsuredCertificateFill(employee, firm, documents::EmployeePlace(dm_.db, dm_.prefixSchema, employee),
                                                coInsured, sickDays));
    PrintDocument(text, c::kIncomeWorkingFile, firm, true);
}

void TfAdeverinte::healthCertificate()
{
    namespace c = certificates;
    const documents::Row employee =
        dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
    const std::string id = employee["id"];
    const int days = id.empty() ? 0 : c::SickDaysRun(dm_.db, dm_.prefixSchema, std::stoll(id), dm_.lunaCurenta, dm_.anulCurent);
    const documents::Row firm = company();
    const std::string text = documents::FillTemplate(
        dataFolder(), c::HealthCertificateFill(employee, firm, documents::EmployeePlace(dm_.db, dm_.prefixSchema, employee),
                                               c::HealthHouse(dm_.db, dm_.prefixSchema, employee), days));
    PrintDocument(text, c::kIncomeWorkingFile, firm, true);
}

void TfAdeverinte::incomeCertificate()
{
    namespace c = certificates;
    const documents::Row employee =
        dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
    const long long idsectie =
        dm_.tSectii.active() && !dm_.tSectii.isEmpty() && !dm_.tSectii.field("id").isNull() ? dm_.tSectii.field("id").asLargeInt() : 0;
    const c::IncomeData income = c::ReadIncome(dm_.db, dm_.prefixSchema, employee, idsectie, dm_.lunaCurenta, dm_.anulCurent);
    if (!income.refusal.empty()) {
        rr::dialogs().information(income.refusal);
        reject();
        return;
    }
    const documents::Row firm = company();
    const std::string text = documents::FillTemplate(
        dataFolder(), c::IncomeCertificateFill(employee, firm, documents::EmployeePlace(dm_.db, dm_.prefixSchema, employee),
                                               c::IncomeOccupation(dm_.db, employee), income));
    TqAdeverintaVenit& report = qAdeverintaVenit();
    for (int i = 1; i <= 6; ++i) {
        if (size_t(i) <= income.window.months.size()) {
            const c::IncomeMonth& m = income.window.months[size_t(i - 1)];
            report.setIncomeRow(i, std::to_string(m.anul), std::to_string(m.luna), std::to_string(m.venit));
        } else {
            report.setIncomeRow(i, "", "", "");
        }
    }
    PrintDocument(text, c::kIncomeWorkingFile, report,
                  [&](const std::string& rtf) { loadWithPictures(report, rtf, firm); });
}

// ---------------------------------------------------------------- designed certificates

TfSelCateLuni& TfAdeverinte::fSelCateLuni()
{
    if (!fSelCateLuni_) fSelCateLuni_ = new TfSelCateLuni(this);
    return *fSelCateLuni_;
}

TqrAdevarinataFisa& TfAdeverinte::qrAdevarinataFisa()
{
    if (!qrAdevarinataFisa_) qrAdevarinataFisa_ = std::make_unique<TqrAdevarinataFisa>();
    return *qrAdevarinataFisa_;
}

rr::preview::TfAltaIntrebare& TfAdeverinte::question()
{
    if (questionDialog) return *questionDialog;
    if (rr::preview::fAltaIntrebare) return *rr::preview::fAltaIntrebare;
    if (!ownQuestion_) ownQuestion_ = new rr::preview::TfAltaIntrebare(this);
    return *ownQuestion_;
}

rr::preview::ReportRunner& TfAdeverinte::reportRunner()
{
    if (runner) return *runner;
    return rr::preview::ReportRunnerForm();
}

documents::Row TfAdeverinte::currentEmployee()
{
    return dm_.tPersonal.active() && !dm_.tPersonal.isEmpty() ? documents::Row::current(dm_.tPersonal) : documents::Row();
}

void TfAdeverinte::fillIdentity(const documents::Row& employee)
{
    const documents::Row block = certificates::IdentityBlock(dm_.db, dm_.prefixSchema, employee);
    auto& t = *memDataAngajat_;
    t.close();
    t.open();
    t.append();
    for (const char* f : {"nume", "cnp", "ai_tip", "ai_serie", "ai_nr", "ai_elib", "ai_data", "localitate", "str", "nr", "bl",
                          "ap", "judet", "data_a", "data_p"})
        SetValue(t, f, block[f]);
    t.post();
    t.first();
}

namespace {

std::optional<long long> IdOf(const documents::Row& employee)
{
    const std::string& id = employee["id"];
    if (id.empty()) return std::nullopt;
    return std::stoll(id);
}

} // namespace

void TfAdeverinte::familyDoctorCertificate()
{
    namespace c = certificates;
    TfSelCateLuni& picker = fSelCateLuni();
    if (picker.exec() != QDialog::Accepted) return;
    const Registration reg = AskRegistration(question(), false);
    const documents::Row employee = currentEmployee();
    const auto id = IdOf(employee);
    if (!id) return;
    const std::string reference = referenceDate_->date().toString("yyyy-MM-dd").toStdString();
    const c::DoctorLeaves leaves = c::FamilyDoctorLeaves(dm_.db, dm_.prefixSchema, *id, reference, picker.months());
    auto& t = *memmedfam_;
    t.close();
    t.open();
    for (const c::DoctorLeave& l : leaves.rows) {
        t.append();
        SetValue(t, "ci", l.ci);
        SetValue(t, "nzcm", l.nzcm);
        SetValue(t, "sn", l.sn);
        t.post();
    }
    t.first();
    rr::preview::ReportRunner& r = reportRunner();
    SetParams(r, c::FamilyDoctorVariables(dm_.db, dm_.prefixSchema, employee, leaves.total, reference));
    SetRegistration(r, reg);
    rr::data::LogUsage("adeverinta_medic_familie_v20200402", "ShowRaport");
    rr::preview::RunReport(r, "adeverinta_medic_familie_v20200402.fr3", &t);
    t.close();
}

void TfAdeverinte::sickLeaveBaseCertificate()
{
    namespace c = certificates;
    const documents::Row employee = currentEmployee();
    const auto id = IdOf(employee);
    if (!id) return;
    bool includeWorking = false;
    if (c::LeavesInMonth(employee["dataplecarii"], dm_.lunaCurenta, dm_.anulCurent))
        includeWorking = rr::dialogs().askYesNo("Inclusiv luna curenta ?", "Selectie inceput perioada");
    const long long idsectie =
        dm_.tSectii.active() && !dm_.tSectii.isEmpty() && !dm_.tSectii.field("id").isNull() ? dm_.tSectii.field("id").asLargeInt() : 0;
    const auto months =
        c::SickLeaveBaseMonths(dm_.db, dm_.prefixSchema, *id, includeWorking, idsectie, dm_.lunaCurenta, dm_.anulCurent);
    if (!months) return;
    fillIdentity(employee);
    auto& t = *memDataStagiuCM_;
    t.close();
    t.open();
    for (const c::BaseMonth& m : *months) {
        t.append();
        SetValue(t, "anul", m.anul);
        SetValue(t, "luna", m.luna);
        SetValue(t, "zl", m.zl);
        SetValue(t, "zc", m.zc);
        SetValue(t, "baza", m.baza);
        SetValue(t, "zilecm", m.zilecm);
        t.post();
    }
    t.first();
    const Registration reg = AskRegistration(question(), false);
    rr::preview::ReportRunner& r = reportRunner();
    SetRegistration(r, reg);
    rr::data::LogUsage("AdevBazaCM", "ShowRaport");
    rr::preview::RunReport(r, "AdevBazaCM.fr3", memDataAngajat_.get(), &t);
    memDataAngajat_->close();
    t.close();
}

void TfAdeverinte::unemploymentCertificate()
{
    namespace c = certificates;
    const documents::Row employee = currentEmployee();
    const auto id = IdOf(employee);
    if (!id) return;
    if (employee["dataplecarii"].empty()) {
        rr::dialogs().information(c::kNoLeavingDate);
        return;
    }
    const c::UnemploymentStart start = c::UnemploymentStartOf(employee["dataplecarii"], dm_.lunaCurenta, dm_.anulCurent);
    if (start.firstDay) rr::dialogs().information(c::kFirstDayOfMonth);
    std::optional<double> orepezi;
    if (const auto h = rr::Decimal::parse(employee["orepezi"])) orepezi = h->toDouble();
    auto walk = [&](int limit) {
        rr::preview::OverForm busy(rr::preview::Overlay(), this);
        return c::CollectSuspensionPeriods(dm_.db, dm_.prefixSchema, *id, orepezi, start.month, start.year, limit);
    };
    const c::SuspensionPeriods proposal = walk(24);
    rr::preview::TfAltaIntrebare& q = question();
    q.clearItems();
    q.addItem("12 luni");
    q.addItem("24 luni");
    if (proposal.suggested != 12 && proposal.suggested != 24) q.addItem(QString::number(proposal.suggested) + "luni");
    if (rr::ShowFormModal(q) != rr::preview::TfAltaIntrebare::kOk) return;
    const int chosen = q.itemIndex();
    q.clearItems();
    const c::SuspensionPeriods periods = walk(chosen == 0 ? 12 : chosen == 1 ? 24 : proposal.suggested);
    auto& s = *datesuspendare_;
    s.close();
    s.open();
    for (const c::SuspensionRow& row : periods.rows) {
        s.append();
        SetValue(s, "ds", row.ds);
        SetValue(s, "dis", row.dis);
        SetValue(s, "ms", row.ms);
        SetValue(s, "nrzl", row.nrzl);
        char line[200];
        std::snprintf(line, sizeof line, "%-12s %-12s %-32s %5lld\n", row.ds.c_str(), row.dis.c_str(), row.ms.c_str(), row.nrzl);
        SetValue(s, "rand", std::string(line));
        s.post();
    }
    s.first();
    const auto months = c::UnemploymentMonths(dm_.db, dm_.prefixSchema, *id, start, periods.limit);
    if (months.empty()) {
        rr::dialogs().information(c::kNoContributionRows);
        s.close();
        return;
    }
    auto& m = *contributionMonths_;
    m.close();
    m.open();
    for (const c::ContributionMonth& row : months) {
        m.append();
        SetValue(m, "luna", static_cast<long long>(row.luna));
        SetValue(m, "an", static_cast<long long>(row.an));
        if (const auto v = rr::Decimal::parse(row.bc)) m.field("bc").setValue(rr::data::Value(*v));
        if (const auto v = rr::Decimal::parse(row.bcis)) m.field("bcis").setValue(rr::data::Value(*v));
        SetValue(m, "nrdec", row.nrdec);
        SetValue(m, "nv", row.nv);
        m.post();
    }
    m.first();
    const documents::Row firm = company();
    rr::preview::ReportRunner& r = reportRunner();
    SetParams(r, {(firm["strada"].empty() ? std::string("Str. ") : rr::StreetWithPrefix("Str. ", firm["strada"])) + ", nr. " + firm["nr"] + ", " + firm["localitate"] + ", " + firm["judet"],
                  employee["nume"] + " " + employee["prenume"], employee["cnp"], employee["seriabi"], employee["numarulbi"],
                  documents::DateText(employee["dataangajarii"]), documents::DateText(employee["dataplecarii"])});
    const auto contract = c::ContractDate(employee["serie_contract"]);
    if (!contract) {
        rr::dialogs().information(c::kNoContract);
    } else if (!contract->empty()) {
        r.param8 = employee["nr_contract"];
        r.param9 = employee["serie_contract"];
    }
    const auto month = documents::MonthParameters(dm_.db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent);
    r.param100 = month ? (*month)["caen"] : std::string();
    SetRegistration(r, AskRegistration(question(), false));
    rr::data::LogUsage("anexa7somaj_v20200327", "ShowRaport");
    rr::preview::RunReport(r, "anexa7somaj_v20200327.fr3", &m, &s);
    s.close();
    m.close();
}

void TfAdeverinte::netIncomeCertificate()
{
    namespace c = certificates;
    rr::preview::TfAltaIntrebare& q = question();
    q.clearItems();
    q.addItem("Adeverinta noua");
    q.addItem("Adeverinta veche");
    q.setItemIndex(0);
    if (rr::ShowFormModal(q) != rr::preview::TfAltaIntrebare::kOk) return;
    const int form = q.itemIndex();
    q.clearItems();
    const documents::Row employee = currentEmployee();
    const auto id = IdOf(employee);
    if (!id) return;
    const int n = months_->value();
    if (form != 0) {
        netIncomeTextForm(employee, n);
        return;
    }
    fillIdentity(employee);
    std::vector<c::IncomeMonthRow> rows;
    try {
        rows = c::NetIncomeMonths(dm_.db, dm_.prefixSchema, *id, c::NetIncomePeriod(n, dm_.lunaCurenta, dm_.anulCurent));
    } catch (const c::BadJsonValue& e) {
        rr::dialogs().error(e.what());
        return;
    }
    if (rows.empty()) {
        rr::dialogs().information(c::kNoRows);
        return;
    }
    FillIncomeRows(*memDataVenit_, rows, true);
    rr::preview::ReportRunner& r = reportRunner();
    r.param100 = std::to_string(n);
    SetRegistration(r, AskRegistration(question(), true));
    rr::data::LogUsage("adeverinta_venit_v20200914", "ShowRaport");
    rr::preview::RunReport(r, "adeverinta_venit_v20200914.fr3", memDataAngajat_.get(), memDataVenit_.get());
    memDataAngajat_->close();
    memDataVenit_->close();
}

void TfAdeverinte::netIncomeTextForm(const documents::Row& employee, int months)
{
    namespace c = certificates;
    const documents::Row firm = company();
    TqrAdevarinataFisa& report = qrAdevarinataFisa();
    const c::FoundPlace place = c::LookUpPlace(dm_.db, dm_.prefixSchema, employee);
    report.label("QRLabel1").text = c::CompanyLine(firm);
    report.label("QRLabel2").text = c::CompanyAddressSentence(firm);
    report.label("QRLabel3").text = "Cod fiscal: " + firm["cui"];
    report.label("QRLabel5").text = c::PersonSentence(employee, place.localitate, place.judet);
    report.label("QRLabel6").text = "In ultimele " + std::to_string(months) + " luni a obtinut urmatoarele venituri:";
    report.label("QRLabel17").text = "Reprezentant legal: " + firm["directorgeneral"];
    const bool all = rr::dialogs().askYesNo("Doriti exportul cu toate datele ?");
    report.setRows(c::TextFormRows(dm_.db, dm_.prefixSchema, std::stoll(employee["id"]),
                                   c::NetIncomePeriod(months, dm_.lunaCurenta, dm_.anulCurent), all));
    if (report.rows()->isEmpty()) return;
    rr::preview::PreviewReport(report);
}

void TfAdeverinte::mutualAidCertificate()
{
    namespace c = certificates;
    const documents::Row employee = currentEmployee();
    const auto id = IdOf(employee);
    if (!id) return;
    const int n = months_->value();
    fillIdentity(employee);
    const auto rows =
        c::MutualAidMonths(dm_.db, dm_.prefixSchema, *id, c::MutualAidPeriod(n, dm_.lunaCurenta, dm_.anulCurent),
                           dm_.lunaCurenta, dm_.anulCurent);
    if (rows.empty()) {
        rr::dialogs().information(c::kNoRows);
        return;
    }
    FillIncomeRows(*memDataVenit_, rows, false);
    const auto tarifar = c::WorkingMonthBasePay(dm_.db, dm_.prefixSchema, *id, dm_.lunaCurenta, dm_.anulCurent);
    rr::preview::TfAltaIntrebare& q = question();
    q.clearItems();
    q.addItem(c::kNotOnLayOffList);
    q.addItem(c::kOnLayOffList);
    q.setItemIndex(0);
    q.TXT->setText("Nr. document");
    q.TXT->show();
    if (rr::ShowFormModal(q) != rr::preview::TfAltaIntrebare::kOk) return;
    rr::preview::ReportRunner& r = reportRunner();
    r.param100 = std::to_string(n);
    SetParams(r, {employee["functia"], employee["vechime_aa"], employee["vechime_ll"],
                  tarifar ? *tarifar : std::string("_____________"), c::ContractKind(employee)});
    r.param7 = q.itemIndex() == 0 ? c::kNotOnLayOffList : c::kOnLayOffList;
    r.param10 = q.valoareTXT == "Nr. document" ? std::string("____") : q.valoareTXT.toStdString();
    r.param11 = documents::DateText(referenceDate_->date().toString("yyyy-MM-dd").toStdString());
    q.clearItems();
    rr::data::LogUsage("adevCAR_ULBO_v20201126", "ShowRaport");
    rr::preview::RunReport(r, "adevCAR_ULBO_v20201126.fr3", memDataAngajat_.get(), memDataVenit_.get());
    memDataAngajat_->close();
    memDataVenit_->close();
}

} // namespace rr::personnel
