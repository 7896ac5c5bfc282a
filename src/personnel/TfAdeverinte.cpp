#include "personnel/TfAdeverinte.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/Certificates.h"
#include "personnel/DocumentFlow.h"
#include "personnel/TfZileCM.h"
#include "personnel/TqAdeverinta.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "shell/ui/ShowForm.h"
#include "shell/Dialogs.h"
#include "shell/ui/Program.h"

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
    {"medic", "Adv. medic familie", 1, 0, false},
    {"sanatate", "Adeverinta Sanatate", 1, 1, true},
    {"fisa", "Adeverinta de venituri nete pe ultimele ", 0, 4, false},
    {"stagiucotizare", "Adeverinta stagiu cotizare CM", 1, 2, false},
    {"adev_somaj", "Adeverinta somaj", 1, 3, false},
    {"adev_car", "Adeverinta CAR", 1, 4, false},
};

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
            months_->setEnabled(false);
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
        else if (choice("cm")->isChecked()) insuredCertificate();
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

} // namespace rr::personnel
