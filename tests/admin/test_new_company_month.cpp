// A new user's first month, through the windows only: the program's administrator makes a new
// company in the company monitor and fills its data (county, fiscal code, address, bank
// account) in "Date Societate", the seat's health house proposed from the county and confirmed;
// a personnel clerk makes its section and four employees, their base pay and bank accounts; a
// payroll clerk pays June 2025: the timesheet initialisation, the pay statement, the card
// transfer and the bank file of ING's layout, the contributions list, the monthly declaration
// (its CAEN code asked by the program, its obligation rows made by the declaration's window)
// and the accounting note, initialised where it is shown. Each user works at a workstation of
// his own, connected as his own server role, and opens the company through the monitor as the
// program's start-up does; every question is answered through the test's dialog service, every
// figure read back from what the windows printed or wrote.

#include "support/PdfReadBack.h"
#include "support/PreparedServer.h"
#include "support/TestServer.h"
#include "support/WindowTesting.h"

#include "admin/EmployerSetup.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfOperatiiSpeciale.h"
#include "admin/UserAdministration.h"
#include "apps/mirabec/EveryForm.h"
#include "bank/TfCareLaBanca.h"
#include "bank/TfCarduri.h"
#include "bank/TfCeTransfera.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "ground/ui/TfCereValoare.h"
#include "payroll/TfIntrebareStat.h"
#include "contributions/TfViramente.h"
#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "declarations/d112/Obligations.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "exchange/TfModule.h"
#include "ground/Dialogs.h"
#include "ground/Version.h"
#include "ground/ui/FormRegistry.h"
#include "payroll/TfLichidare.h"
#include "personnel/TfContBancar.h"
#include "personnel/TfPersonal.h"
#include "personnel/TfPersonalDrepturiBanesti.h"
#include "preview/Report.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfVeskoPreview.h"
#include "reference/TNav.h"
#include "reference/TfActualizareSectii.h"
#include "reference/TfCereSectii.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfSelSectie.h"
#include "shell/Startup.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "shell/ui/TfMonitor.h"

#include "ui_TfContBancar.h"
#include "ui_TfDeclUnica.h"
#include "ui_TfInstalareAplicatie.h"
#include "ui_TfIntrebareStat.h"
#include "ui_TfCareLaBanca.h"
#include "ui_TfCereSectii.h"
#include "ui_TfPersonal.h"
#include "ui_TfPersonalDrepturiBanesti.h"
#include "ui_TfSelSectie.h"
#include "ui_TfViramente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using rr::data::DatasetState;
using rr::data::Value;
using rr::reference::TNav;
using rr::test::key;
using rr::test::settle;
using rr::test::whenShown;

namespace {

// The people of the month and the figures worked by hand from the law of June 2025
// (shared/payroll-law.md): minimum wage 4 050, CAS 25 %, CASS 10 %, tax 10 %, the personal
// deduction p x 4 050 with p = 20 % at a gross up to the minimum wage, less 0.5 points for
// each started 50 lei above it, none above 6 050; every amount whole lei, halves up. Nobody has
// dependants, everyone is older than 26, on a full-time base job, the whole month worked.
//
// POPESCU ION, the minimum wage 4 050: OUG 156/2024 leaves 300 lei out of the bases (base
// salary = the minimum wage, gross 4 050 <= 4 300): CAS 25 % x 3 750 = 937.50 -> 938, CASS
// 10 % x 3 750 = 375, deduction 20 % x 4 050 = 810, taxable 4 050 - 300 - 938 - 375 - 810 =
// 1 627, tax 162.70 -> 163, net 4 050 - 938 - 375 - 163 = 2 574.
// IONESCU MARIA, 7 000 (above 6 050: no deduction): CAS 1 750, CASS 700, taxable 4 550, tax
// 455, net 4 095.
// GEORGESCU DAN, 5 050 (1 000 above the minimum wage: 20 steps, p = 10 %, 405): CAS 1 262.50 ->
// 1 263, CASS 505, taxable 5 050 - 1 263 - 505 - 405 = 2 877, tax 287.70 -> 288, net 2 994.
// VASILE ANA, 9 000: CAS 2 250, CASS 900, taxable 5 850, tax 585, net 5 265.
// Totals: gross 25 100, CAS 6 201, CASS 2 480, tax 1 491, net 14 928.
struct Person {
    const char *nume, *prenume, *cnp, *iban;
    int gross, cas, cass, tax, net;
};
const std::vector<Person> kPeople = {
    {"POPESCU", "ION", "1850304123457", "RO15INGB0000123456780001", 4050, 938, 375, 163, 2574},
    {"IONESCU", "MARIA", "2791104123467", "RO85INGB0000123456780002", 7000, 1750, 700, 455, 4095},
    {"GEORGESCU", "DAN", "1900712123473", "RO58INGB0000123456780003", 5050, 1263, 505, 288, 2994},
    {"VASILE", "ANA", "2680205123484", "RO31INGB0000123456780004", 9000, 2250, 900, 585, 5265},
};
constexpr int kGross = 25100, kCas = 6201, kCass = 2480, kTax = 1491, kNet = 14928;

// The company's own data, typed in "Date Societate".
constexpr const char* kCompanyName = "ALFA TEST SRL";
constexpr const char* kFiscalCode = "18547290";
constexpr const char* kCompanyIban = "RO03INGB0000999988887777";

// The whole amount as the statements print it: thousands apart by a point or a blank, or none.
std::vector<std::string> printedForms(long long v)
{
    const std::string plain = std::to_string(v);
    std::vector<std::string> out{plain};
    if (plain.size() > 3) {
        const std::string head = plain.substr(0, plain.size() - 3), tail = plain.substr(plain.size() - 3);
        for (const char* sep : {".", ",", " "}) out.push_back(head + sep + tail);
    }
    return out;
}

bool printed(const std::string& text, long long v)
{
    auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    for (const std::string& f : printedForms(v)) {
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1)) {
            if (at > 0 && (digit(at - 1) || ((text[at - 1] == '.' || text[at - 1] == ',') && at > 1 && digit(at - 2)))) continue;
            std::size_t end = at + f.size();
            // whole lei, written with or without the two zero decimals
            if (end + 2 < text.size() + 1 && (text[end] == '.' || text[end] == ',') && text.compare(end + 1, 2, "00") == 0)
                end += 3;
            if (!digit(end) && !(end < text.size() && (text[end] == '.' || text[end] == ',') && digit(end + 1))) return true;
        }
    }
    return false;
}

// The first whole number after label on the first line holding it, below the first line holding
// section (the whole text for ""); -1 when there is none.
long long firstNumberAfter(const std::string& text, const std::string& section, const std::string& label)
{
    std::size_t from = section.empty() ? 0 : text.find(section);
    if (from == std::string::npos) return -1;
    const std::size_t at = text.find(label, from);
    if (at == std::string::npos) return -1;
    const std::size_t begin = text.rfind('\n', at) + 1, end = text.find('\n', at);
    const std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    static const std::regex number("-?[0-9]+");
    std::smatch m;
    const std::string rest = line.substr(at - begin + label.size());
    return std::regex_search(rest, m, number) ? std::stoll(m.str()) : -1;
}

std::string readText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shell(const std::string& command) { return rr::test::runCommand(command); }

// The folder of the test's files, emptied at the start.
fs::path workFolder()
{
    static const fs::path root = [] {
        const fs::path p = fs::temp_directory_path() / ("rr-new-company-month-" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        return p;
    }();
    return root;
}

// The class of the window in front, for the messages of a step that did not go as expected.
std::string frontWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    return w ? std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"" : "none";
}

// A login role of a kind of user, made as the users window makes one; dropped at the end.
struct Role {
    Role(rr::data::Connection& admin, const std::string& name, const rr::admin::UserRights& rights)
        : name(name), database(admin.exec("select current_database()").scalar().value_or("postgres"))
    {
        admin.exec("DROP ROLE IF EXISTS " + admin.quoteIdentifier(name));
        rr::admin::UserAdministration(admin, true).createUser(name, "parola test", rights);
    }
    ~Role()
    {
        try {
            rr::data::Connection db;
            db.open(rr::test::serverParams(database));
            db.exec("DROP OWNED BY " + db.quoteIdentifier(name) + "; DROP ROLE IF EXISTS " + db.quoteIdentifier(name));
        } catch (const std::exception& e) {
            std::cerr << "could not drop role " << name << ": " << e.what() << '\n';
        }
    }
    std::string name, database;
};

// A user's workstation: the installation as shipped (its data folder with the templates), the
// connection as the user's role, and the program started on it as mirabec starts: every form
// created behind the main window, the company monitor shown, the main window made ready for
// the company opened there.
class Desk {
public:
    Desk(const std::string& stem, const rr::data::ConnectionParams& params)
        : install_(stem, rr::test::kDefaultAppIni), modules_(install_.path().string())
    {
        const fs::path dist = fs::path(rr::test::binaryDir()) / "dist" / "data";
        fs::copy(dist, install_.path() / "data", fs::copy_options::recursive);
        rr::data::Tdm& d = modules_.dm();
        d.versiuneMajor = rr::kVersionMajor;
        d.versiuneMinor = rr::kVersionMinor;
        d.db.open(params);
        rr::shell::PrepareServer(d);
        static bool registered = false;
        if (!registered) rr::apps::RegisterEveryForm();
        registered = true;
        rr::program().modules.reset(&modules_);
        savedFolder_ = rr::program().installationFolder;
        rr::program().installationFolder = install_.path().string();
        main_ = std::make_unique<rr::TfMain>();
        rr::program().fMain = main_.get();
        rr::CreateAllForms(main_.get(), {});
    }
    ~Desk()
    {
        main_.reset();
        rr::program().fMain = nullptr;
        rr::program().installationFolder = savedFolder_;
        [[maybe_unused]] auto* lent = rr::program().modules.release();
        modules_.dm().xmlSalarii.discardChanges();
    }
    rr::data::Tdm& dm() { return modules_.dm(); }
    rr::data::DataModules& modules() { return modules_; }
    fs::path folder() const { return install_.path(); }

    // The company monitor as the start-up shows it; the steps choose, add or open; true when a
    // company was opened, the main window then made ready for it.
    bool monitor(const std::function<void(rr::TfMonitor&)>& steps)
    {
        rr::TfMonitor* m = rr::program().fMonitor;
        if (!m) {
            ADD_FAILURE() << "no company monitor";
            return false;
        }
        const int result = rr::test::runModal(*m, [&] { steps(*m); }, false);
        if (result != QDialog::Accepted) return false;
        main_->afterCompanyOpen();
        return true;
    }
    // Opens the company named by its schema with Enter on its row.
    bool open(const std::string& schema)
    {
        return monitor([&](rr::TfMonitor& m) {
            ASSERT_TRUE(dm().tMonitor.locate("nume", {Value(schema)})) << schema;
            m.dbg()->setFocus();
            settle();
            key(Qt::Key_Return);
        });
    }
    // A click on the main window's menu button (1..9); returns once its menu has closed.
    void clickMenuButton(int button)
    {
        rr::TVeskoButton* b = main_->buttons[std::size_t(button - 1)];
        ASSERT_TRUE(b->isEnabled()) << "button " << button;
        rr::test::mouseClick(*b);
    }
    // The steps in the menu of class Menu that the main window's button opens; the menu closed.
    template <class Menu>
    void inMenu(int button, const std::function<void(Menu&)>& steps)
    {
        bool reached = false;
        whenShown<Menu>([&](Menu& menu) {
            reached = true;
            steps(menu);
            if (menu.isVisible()) menu.reject();
        });
        clickMenuButton(button);
        EXPECT_TRUE(reached) << Menu::staticMetaObject.className() << " was not reached; in front: " << frontWindow();
    }

private:
    rr::test::InstallationFolder install_;
    rr::data::DataModules modules_;
    std::unique_ptr<rr::TfMain> main_;
    std::string savedFolder_;
};

void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    key(Qt::Key_Backspace);
    rr::test::type(text);
}

void pick(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

// The report the preview shows, written to a PDF, and its text as pdftotext reads it.
std::string previewText(rr::preview::TfVeskoPreview& preview, const std::string& name)
{
    rr::test::screenshot(preview, name);
    if (!preview.raport) {
        ADD_FAILURE() << name << ": the preview shows no report";
        return {};
    }
    const fs::path pdf = workFolder() / (name + ".pdf");
    preview.raport->writePdf(pdf.string());
    return shell("pdftotext -layout '" + pdf.string() + "' -");
}

class NewCompanyMonth : public ::testing::Test {
protected:
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

} // namespace

TEST_F(NewCompanyMonth, JuneOfANewCompanyThroughTheWindows)
{
    // The installation: a prepared server, its first company made at the set-up; the program's
    // administrator and the two clerks as the users window makes them.
    rr::test::OpenCompany setup("newmonth", rr::test::kDefaultAppIni, rr::test::UserKind::Administrator);
    rr::data::Connection& su = setup.setupDb();
    auto rightsOf = [](bool admin, bool personnel, bool payroll) {
        rr::admin::UserRights r;
        r.administrare = admin;
        r.personal = personnel;
        r.salarizare = payroll;
        return r;
    };
    const std::string stem = "rrt_e2e_" + std::to_string(::getpid());
    Role personnelRole(su, stem + "_pers", rightsOf(false, true, false));
    Role payrollRole(su, stem + "_sal", rightsOf(false, false, true));
    auto paramsOf = [&](const std::string& role) {
        rr::data::ConnectionParams p = setup.userParams();
        p.user = role;
        return p;
    };
    auto shown = [&] { return ::testing::PrintToString(dialogs.texts()); };

    // ---- a. The administrator: the new company and its data.
    std::string schema;
    {
        Desk desk("e2e-admin", setup.userParams());
        ASSERT_EQ(desk.dm().db.exec("select session_user::text").scalar().value_or(""), setup.role());
        dialogs.answer({true});   // "Doriti sa adaugati o firma noua?"
        const bool opened = desk.monitor([&](rr::TfMonitor& m) {
            const long long before = desk.dm().tMonitor.recordCount();
            m.dbg()->setFocus();
            settle();
            key(Qt::Key_Insert);
            EXPECT_EQ(desk.dm().tMonitor.recordCount(), before + 1) << shown();
            schema = desk.dm().tMonitor.field("nume").asString();
            rr::test::screenshot(m, "e2e_monitor");
            key(Qt::Key_Return);
        });
        ASSERT_TRUE(opened) << shown();
        ASSERT_EQ(desk.dm().numeSchema, schema);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Doriti sa adaugati o firma noua?"});
        dialogs.clear();

        // "Operatii speciale" -> "Date Societate": name, fiscal code, county, address, the bank
        // account, and June 2025 as the working month.
        int restarts = 0;
        desk.inMenu<rr::admin::TfOperatiiSpeciale>(7, [&](rr::admin::TfOperatiiSpeciale& menu) {
            whenShown<rr::admin::TfInstalareAplicatie>([&](rr::admin::TfInstalareAplicatie& form) {
                form.restartProgram = [&] { ++restarts; };
                auto* ui = form.ui();
                retype(ui->numefirma, kCompanyName);
                retype(ui->cui, kFiscalCode);
                pick(ui->judet, QStringLiteral("Cluj"));
                retype(ui->localitate, "CLUJ-NAPOCA");
                retype(ui->strada, "Memorandumului");
                retype(ui->nr, "28");
                retype(ui->codpostal, "400114");
                retype(ui->b1, "ING BANK");
                retype(ui->f1, "CLUJ");
                retype(ui->c1, kCompanyIban);
                retype(ui->luna, "6");
                retype(ui->anul, "2025");
                rr::test::screenshot(form, "e2e_date_societate");
                dialogs.answer({true});   // the county's house as the seat's
                ui->jvx3->click();
                if (form.isVisible()) {
                    ADD_FAILURE() << "the company data stayed open: " << shown();
                    form.reject();
                }
            });
            menu.button("1")->ActionExecute();
        });
        // The month moved restarts the program (the next users open it anew at their desks).
        EXPECT_EQ(restarts, 1) << shown();
        EXPECT_EQ(dialogs.texts(),
                  (std::vector<std::string>{"Nicio casa de asigurari de sanatate nu este marcata ca sediu al firmei (\"Casa de baza\").\n"
                                            "Firma are sediul in judetul Cluj: marcati \"Casa de Asigurări de Sănătate Cluj\" drept "
                                            "casa de baza?",
                                            "Aplicatia se va reporni automat."}));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(setup.scalar("select luna || '/' || anul || ' ' || cui || ' ' || judet from public.scheme_salarii where nume = $1",
                               {Value(schema)}),
                  "6/2025 " + std::string(kFiscalCode) + " Cluj");
        EXPECT_EQ(setup.scalar("select string_agg(denumire, ';') from " + schema + ".casesanatate where sediu"),
                  "Casa de Asigurări de Sănătate Cluj");
        dialogs.clear();
    }
    ASSERT_FALSE(schema.empty());
    const std::string s = schema + ".";
    auto value = [&](const std::string& sql, const std::vector<Value>& params = {}) { return setup.scalar(sql, params); };
    EXPECT_EQ(value("select count(*) from " + s + "parametri where luna = 6 and anul = 2025"), "1");

    // ---- b. The personnel clerk: the section, the four employees, their pay and accounts.
    std::map<std::string, long long> ids;
    {
        Desk desk("e2e-personal", paramsOf(personnelRole.name));
        ASSERT_TRUE(desk.open(schema)) << shown();
        EXPECT_EQ(desk.dm().lunaCurenta, 6);
        EXPECT_EQ(desk.dm().anulCurent, 2025);
        // The month's first opening tells of the zero-pay option it sets.
        ASSERT_EQ(dialogs.texts().size(), 1u) << shown();
        EXPECT_NE(dialogs.texts()[0].find("Stat cu total brut zero (fara sume realizate)"), std::string::npos) << shown();
        dialogs.clear();
        // "Operatii banca date" -> "State": the section.
        desk.inMenu<rr::reference::TfOperatiiBancaDate>(5, [&](rr::reference::TfOperatiiBancaDate& menu) {
            whenShown<rr::reference::TfActualizareSectii>([&](rr::reference::TfActualizareSectii& sections) {
                sections.nav().PressButton(TNav::Adauga);
                rr::test::type("PRODUCTIE");
                sections.nav().ClickPost();
                EXPECT_EQ(desk.dm().tSectii.state(), DatasetState::Browse) << shown();
                rr::test::screenshot(sections, "e2e_sectii");
                sections.reject();
            });
            menu.button("1")->ActionExecute();
        });
        ASSERT_EQ(value("select count(*) from " + s + "sectii where denumire = 'PRODUCTIE'"), "1") << shown();
        EXPECT_TRUE(dialogs.texts().empty()) << shown();

        // "Salariati": the section picked, each employee typed.
        desk.inMenu<rr::reference::TfOperatiiBancaDate>(5, [&](rr::reference::TfOperatiiBancaDate& menu) {
            whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie& p) { QTest::keyClick(p.ui()->dbg, Qt::Key_Return); });
            whenShown<rr::personnel::TfPersonal>([&](rr::personnel::TfPersonal& form) {
                auto* ui = form.ui();
                for (const Person& p : kPeople) {
                    SCOPED_TRACE(p.nume);
                    key(Qt::Key_Insert);
                    ASSERT_EQ(desk.dm().tPersonal.state(), DatasetState::Insert) << shown();
                    // Enter from field to field, as the clerk goes: the name, the first name,
                    // no initial, the personnel number (none proposed to a new company's first
                    // employee, as the list has no number to follow; then the next one), the code.
                    ASSERT_EQ(QApplication::focusWidget(), ui->e_nume);
                    rr::test::type(p.nume);
                    key(Qt::Key_Return);
                    rr::test::type(p.prenume);
                    key(Qt::Key_Return);
                    key(Qt::Key_Return);
                    ASSERT_EQ(QApplication::focusWidget(), ui->e_marca);
                    const QString marca = QString::number(&p - kPeople.data() + 1);
                    if (&p == &kPeople.front()) {
                        EXPECT_EQ(ui->e_marca->text(), "") << "nothing to follow";
                        rr::test::type(marca);
                    } else {
                        EXPECT_EQ(ui->e_marca->text(), marca);
                    }
                    key(Qt::Key_Return);
                    ASSERT_EQ(QApplication::focusWidget(), ui->e_cnp);
                    rr::test::type(p.cnp);
                    key(Qt::Key_Return);
                    for (int i = 0; i < 80 && desk.dm().tPersonal.isEditing(); ++i) key(Qt::Key_Return);
                    if (desk.dm().tPersonal.isEditing()) {
                        ADD_FAILURE() << "the employee was not stored: " << shown() << " focus "
                                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
                        form.nav().PressButton(TNav::DeAcord);
                    }
                    ASSERT_EQ(desk.dm().tPersonal.state(), DatasetState::Browse) << shown();
                }
                rr::test::screenshot(form, "e2e_personal");
                form.reject();
            });
            menu.button("2")->ActionExecute();
        });
        for (const Person& p : kPeople) {
            const std::string id = value("select id from " + s + "personal where cnp = $1", {Value(p.cnp)});
            ASSERT_FALSE(id.empty()) << p.nume << " " << shown();
            ids[p.cnp] = std::stoll(id);
            EXPECT_EQ(value("select marca from " + s + "personal where id = " + id), std::to_string(&p - kPeople.data() + 1));
        }
        EXPECT_EQ(value("select count(*) from " + s + "salarizare where luna = 6 and anul = 2025"), "4");
        // Each insured at the seat's house, as the record proposed it.
        EXPECT_EQ(value("select string_agg(distinct c.denumire, ';') from " + s + "personal p join " + s +
                        "casesanatate c on c.id = p.idcasaasigurari"),
                  "Casa de Asigurări de Sănătate Cluj");

        // "Personal drepturi banesti": each one's base pay and account at ING.
        desk.inMenu<rr::reference::TfOperatiiBancaDate>(5, [&](rr::reference::TfOperatiiBancaDate& menu) {
            whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie& p) { QTest::keyClick(p.ui()->dbg, Qt::Key_Return); });
            whenShown<rr::personnel::TfPersonalDrepturiBanesti>([&](rr::personnel::TfPersonalDrepturiBanesti& form) {
                auto& q = desk.dm().qSalarizare;
                for (const Person& p : kPeople) {
                    SCOPED_TRACE(p.nume);
                    // the offscreen platform gives the activation back to no window after the
                    // accounts' window
                    rr::test::waitInFront(form);
                    ASSERT_TRUE(q.locate("idpers", {Value(ids[p.cnp])}));
                    settle();
                    form.nav().PressButton(TNav::Modifica);
                    ASSERT_EQ(q.state(), DatasetState::Edit);
                    retype(form.ui()->DBEdit1, QString::number(p.gross));
                    form.nav().ClickPost();
                    ASSERT_EQ(q.state(), DatasetState::Browse) << shown();
                    whenShown<rr::personnel::TfContBancar>([&](rr::personnel::TfContBancar& accounts) {
                        auto* aui = accounts.ui();
                        accounts.nav().PressButton(TNav::Adauga);
                        aui->ODBAutoCompletitionEdit1->setFocus();
                        rr::test::type("ING");
                        key(Qt::Key_Return);
                        aui->DBEdit1->setFocus();
                        rr::test::type(p.iban);
                        accounts.nav().ClickPost();
                        EXPECT_EQ(desk.dm().tConturiLaBanci.state(), DatasetState::Browse) << shown();
                        rr::test::screenshot(accounts, "e2e_cont_bancar");
                        accounts.reject();
                    });
                    form.ui()->btnConturi->click();
                }
                rr::test::screenshot(form, "e2e_drepturi_banesti");
                form.reject();
            });
            menu.button("5")->ActionExecute();
        });
        for (const Person& p : kPeople) {
            EXPECT_EQ(value("select tarifar::int from " + s + "salarizare where idpers = $1 and luna = 6 and anul = 2025", {Value(ids[p.cnp])}),
                      std::to_string(p.gross))
                << p.nume;
            EXPECT_EQ(value("select b.denumire || ' ' || c.simbol from " + s + "conturilabanci c join " + s +
                                "banci b on b.id = c.idbanca where c.idpers = $1 and c.luna = 6 and c.anul = 2025",
                            {Value(ids[p.cnp])}),
                      std::string("ING BANK N.V., BUCHAREST BRANCH ") + p.iban)
                << p.nume;
        }
        EXPECT_TRUE(dialogs.texts().empty()) << shown();
        dialogs.clear();
    }

    // ---- c. The payroll clerk: June 2025.
    {
        Desk desk("e2e-salarizare", paramsOf(payrollRole.name));
        ASSERT_TRUE(desk.open(schema)) << shown();
        ASSERT_EQ(desk.dm().lunaCurenta, 6);
        ASSERT_EQ(desk.dm().anulCurent, 2025);
        ASSERT_EQ(desk.dm().db.exec("select session_user::text").scalar().value_or(""), payrollRole.name);
        EXPECT_TRUE(dialogs.texts().empty()) << shown();
        dialogs.clear();
        auto firstSection = [] {
            whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii& sections) {
                auto* list = sections.ui()->jclb;
                list->setFocus(Qt::OtherFocusReason);
                list->setCurrentRow(0);
                key(Qt::Key_Return);
            });
        };

        // "Lichidare" -> "Initializare pontaj": the month's 20 working days (June 2025: 21
        // weekdays less the Monday of Pentecost), 8 hours each.
        dialogs.answer({true, true});
        desk.inMenu<rr::payroll::TfLichidare>(2, [&](rr::payroll::TfLichidare& menu) {
            whenShown<rr::TfCereValoare>([](rr::TfCereValoare& days) {
                rr::test::screenshot(days, "e2e_zile_pontaj");
                key(Qt::Key_Return);
            });
            firstSection();
            menu.button("0")->ActionExecute();
        });
        EXPECT_EQ(dialogs.texts(),
                  (std::vector<std::string>{"Aceasta operatie are ca efect completarea orelor lucrate la nivelul orelor normate. "
                                            "Doriti intializarea pontajului?",
                                            "SIGUR ?",
                                            "Initializarea pontajului s-a incheiat: orele lucrate completate pe 4 linii de "
                                            "salarizare, 4 foi de prezenta refacute goale."}));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(value("select string_agg(orelucrate::int::text, ',') from " + s + "salarizare where luna = 6 and anul = 2025"),
                  "160,160,160,160");
        dialogs.clear();

        // "Stat lichidare": the pay register of the section, read back from its PDF.
        std::string statement;
        desk.inMenu<rr::payroll::TfLichidare>(2, [&](rr::payroll::TfLichidare& menu) {
            whenShown<rr::payroll::TfIntrebareStat>([](rr::payroll::TfIntrebareStat& kind) { kind.ui()->j1->click(); });
            firstSection();
            whenShown<rr::preview::TfVeskoPreview>([&](rr::preview::TfVeskoPreview& preview) {
                statement = previewText(preview, "e2e_stat_plata");
                preview.done(0);
            });
            menu.button("3")->ActionExecute();
        });
        ASSERT_FALSE(statement.empty()) << shown();
        EXPECT_TRUE(dialogs.texts().empty()) << shown();
        // Each person's part of the statement, from the name to the next one's.
        std::vector<std::pair<std::size_t, const Person*>> at;
        for (const Person& p : kPeople) {
            const std::size_t where = statement.find(p.nume);
            EXPECT_NE(where, std::string::npos) << p.nume << "\n" << statement;
            if (where != std::string::npos) at.push_back({where, &p});
        }
        std::sort(at.begin(), at.end());
        for (std::size_t i = 0; i < at.size(); ++i) {
            const Person& p = *at[i].second;
            const std::size_t end = i + 1 < at.size() ? at[i + 1].first : statement.find("Total", at[i].first);
            const std::string part = statement.substr(at[i].first, end == std::string::npos ? std::string::npos : end - at[i].first);
            for (const auto& [what, v] : {std::pair{"brut", p.gross}, std::pair{"CAS", p.cas}, std::pair{"CASS", p.cass},
                                          std::pair{"impozit", p.tax}, std::pair{"net", p.net}})
                EXPECT_TRUE(printed(part, v)) << p.nume << " " << what << " " << v << "\n" << part;
        }
        for (const auto& [what, v] : {std::pair{"brut", kGross}, std::pair{"CAS", kCas}, std::pair{"CASS", kCass},
                                      std::pair{"impozit", kTax}, std::pair{"net", kNet}})
            EXPECT_TRUE(printed(statement, v)) << "total " << what << " " << v;
        dialogs.clear();

        // "Module" -> "Carduri": the net pay transferred to the cards, then the bank file of ING
        // saved through "Raportari banca".
        const fs::path bankFolder = workFolder() / "banca";
        fs::create_directories(bankFolder);
        desk.inMenu<rr::exchange::TfModule>(9, [&](rr::exchange::TfModule& modules) {
            whenShown<rr::bank::TfCarduri>([&](rr::bank::TfCarduri& cards) {
                whenShown<rr::bank::TfCeTransfera>([&](rr::bank::TfCeTransfera& transfer) {
                    transfer.findChild<QCheckBox*>("lichidare")->setChecked(true);
                    firstSection();
                    transfer.findChild<QPushButton*>("b1")->click();
                });
                cards.button("2")->ActionExecute();
                EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Transferul pe card s-a incheiat: 4 persoane cu cont la banca, "
                                                                    "total " + std::to_string(kNet) + " lei."});
                dialogs.clear();
                whenShown<rr::bank::TfCareLaBanca>([&](rr::bank::TfCareLaBanca& bank) {
                    ASSERT_TRUE(desk.dm().tBanci.locate("denumire", {Value("ING BANK N.V., BUCHAREST BRANCH")}));
                    settle();
                    rr::test::screenshot(bank, "e2e_raportare_banca");
                    // The account the payments leave from, which the bank's row lacks: the
                    // company's account at ING of "Date Societate" proposed, and taken.
                    dialogs.answer({true});
                    whenShown<rr::preview::TfAltaIntrebare>([](rr::preview::TfAltaIntrebare& name) {
                        rr::test::screenshot(name, "e2e_nume_fisier_banca");
                        name.j1->click();
                    });
                    whenShown<QFileDialog>([&](QFileDialog& folder) {
                        folder.setDirectory(QString::fromStdString(bankFolder.string()));
                        static_cast<QDialog&>(folder).accept();
                    });
                    bank.ui()->b2->click();
                    bank.reject();
                });
                cards.button("4")->ActionExecute();
                cards.reject();
            });
            modules.button("7")->ActionExecute();
        });
        // The file ING reads: the company's account, each person's account and net, tab apart.
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(bankFolder))
            if (e.is_regular_file()) files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u) << shown();
        EXPECT_EQ(files[0].filename(), "banca_ALFA_TEST_SRL_2025_06.txt");
        const std::string bankFile = readText(files[0]);
        std::istringstream lines(bankFile);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line.substr(0, 10), "Cont sursa") << bankFile;
        std::map<std::string, long long> paid;
        long long total = 0;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::vector<std::string> cells;
            std::istringstream cellStream(line);
            for (std::string c; std::getline(cellStream, c, '\t');) cells.push_back(c);
            ASSERT_GE(cells.size(), 4u) << line;
            EXPECT_EQ(cells[0], kCompanyIban) << line;
            paid[cells[1]] = std::stoll(cells[2]);
            total += std::stoll(cells[2]);
        }
        for (const Person& p : kPeople) EXPECT_EQ(paid[p.iban], p.net) << p.nume << "\n" << bankFile;
        EXPECT_EQ(total, kNet);
        // Asked: the company's account for the bank's empty collecting account; told the end of
        // the save.
        EXPECT_EQ(dialogs.texts(),
                  (std::vector<std::string>{"Banca \"ING BANK N.V., BUCHAREST BRANCH\" nu are completat \"Iban colector\" (contul "
                                            "firmei din care se platesc sumele).\nIn \"Date Societate\" firma are la aceasta banca "
                                            "contul " + std::string(kCompanyIban) + ".\nIl completati drept \"Iban colector\" al bancii?",
                                            "Salvarea incheiata cu succes!"}));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(value("select cont_banca from " + s + "banci where denumire = 'ING BANK N.V., BUCHAREST BRANCH'"), kCompanyIban);
        dialogs.clear();

        // "Lista viramente": the contributions list, then the accounting note, initialised
        // where it is shown.
        std::string contributions, note;
        desk.inMenu<rr::payroll::TfLichidare>(2, [&](rr::payroll::TfLichidare& menu) {
            whenShown<rr::contributions::TfViramente>([&](rr::contributions::TfViramente& form) {
                rr::test::screenshot(form, "e2e_viramente");
                whenShown<rr::preview::TfVeskoPreview>([&](rr::preview::TfVeskoPreview& preview) {
                    contributions = previewText(preview, "e2e_lista_viramente");
                    preview.done(0);
                });
                form.ui()->j1->click();
                rr::test::waitInFront(form);
                dialogs.answer({true});   // the note's initialisation
                whenShown<rr::preview::TfVeskoPreview>([&](rr::preview::TfVeskoPreview& preview) {
                    note = previewText(preview, "e2e_nota_contabila");
                    preview.done(0);
                });
                form.ui()->j3->click();
                form.reject();
            });
            menu.button("8")->ActionExecute();
        });
        ASSERT_FALSE(contributions.empty()) << shown();
        // The employees' transfers of the list: the statement's totals; the card transfer its net.
        for (const auto& [label, v] : {std::pair{"  C.A.S.  ", kCas}, std::pair{"  Sanatate  ", kCass},
                                       std::pair{"  Impozit  ", kTax}, std::pair{"Virat pe card:", kNet}})
            EXPECT_EQ(firstNumberAfter(contributions, "Viramente salariati", label), v) << label << "\n" << contributions;
        ASSERT_FALSE(note.empty()) << shown();
        // The note's lines: the gross to 421, the withholdings from 421, each the statement's total.
        for (const auto& [label, v] : {std::pair{"641 421", kGross}, std::pair{"421 4315", kCas}, std::pair{"421 4316", kCass},
                                       std::pair{"421 444", kTax}})
            EXPECT_EQ(firstNumberAfter(note, "", label), v) << label << "\n" << note;
        // The note had no lines: offered, made, and told what was made.
        ASSERT_EQ(dialogs.texts().size(), 2u) << shown();
        EXPECT_EQ(dialogs.texts()[0], rr::contributions::TfViramente::kNoteWithoutLines);
        EXPECT_EQ(dialogs.texts()[1].rfind("Initializarea notelor contabile s-a incheiat: firma nu avea obligatii, au fost create", 0), 0u)
            << shown();
        EXPECT_TRUE(dialogs.allAnswered());
        dialogs.clear();

        // "Raportari" -> "Declaratie unica 112": the CAEN code typed where the program asks
        // for it, the obligation rows made by the window, the file saved and read back.
        const fs::path d112Folder = workFolder() / "d112";
        fs::create_directories(d112Folder);
        desk.inMenu<rr::declarations::insurance::TfRaportari>(4, [&](rr::declarations::insurance::TfRaportari& menu) {
            whenShown<rr::declarations::d112::TfDeclUnica>([&](rr::declarations::d112::TfDeclUnica& form) {
                rr::test::screenshot(form, "e2e_d112");
                whenShown<rr::preview::TfAltaIntrebare>([](rr::preview::TfAltaIntrebare& q) {
                    EXPECT_EQ(q.windowTitle(), "Cod CAEN");
                    rr::test::screenshot(q, "e2e_cod_caen");
                    q.TXT->setFocus();
                    rr::test::type("6201");
                    q.j1->click();
                });
                whenShown<QFileDialog>([&](QFileDialog& folder) {
                    folder.setDirectory(QString::fromStdString(d112Folder.string()));
                    static_cast<QDialog&>(folder).accept();
                });
                form.ui()->JvXPButton1->click();
                rr::test::waitInFront(form);
                rr::test::screenshot(form, "e2e_d112_dupa");
                form.reject();
            });
            menu.button("9")->ActionExecute();
        });
        // Told: the obligation rows the window made, the file saved, and that the tax
        // authority's validator is not installed on this workstation.
        const fs::path declaration = d112Folder / ("d112_" + std::string(kFiscalCode) + "_2025_06.xml");
        const rr::declarations::d112::Period june{6, 2025};
        const std::vector<std::string> told = dialogs.texts();
        ASSERT_EQ(told.size(), 3u) << shown();
        EXPECT_EQ(told[0], rr::declarations::d112::ObligationsMadeMessage(june, rr::declarations::d112::ObligationList(june).size(), false));
        EXPECT_EQ(told[1], "Declaratia a fost salvata:\n" + declaration.string());
        EXPECT_EQ(told[2].rfind("Validatorul declaratiei nu a putut fi pornit", 0), 0u) << told[2];
        EXPECT_TRUE(dialogs.allAnswered()) << "no question asked";
        EXPECT_EQ(value("select caen from " + s + "parametri where luna = 6 and anul = 2025"), "6201");
        ASSERT_TRUE(fs::exists(declaration)) << shown();
        const std::string xml = readText(declaration);
        // The employer as the company data give it, the address written once.
        EXPECT_NE(xml.find("<angajator cif=\"" + std::string(kFiscalCode) + "\" caen=\"6201\" den=\"" + kCompanyName +
                           "\" adrSoc=\"CLUJ-NAPOCA, Str. Memorandumului, nr. 28, Judet: Cluj\""),
                  std::string::npos)
            << xml.substr(0, 600);
        EXPECT_NE(xml.find("casaAng=\"CJ\""), std::string::npos);
        // xmllint against the schema of the format's tables, with the file's own namespace.
        std::smatch ns;
        ASSERT_TRUE(std::regex_search(xml, ns, std::regex("xmlns=\"([^\"]+)\"")));
        std::string xsd = readText(fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "d112" / "d112.xsd");
        for (std::size_t p; (p = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(p, 11, ns[1].str());
        const fs::path schemaFile = workFolder() / "d112.xsd";
        std::ofstream(schemaFile) << xsd;
        EXPECT_EQ(shell("xmllint --noout --schema '" + schemaFile.string() + "' '" + declaration.string() + "' 2>&1 && echo valid"),
                  declaration.string() + " validates\nvalid\n");
        // The totals are the statement's: the obligations of tax, CAS and CASS, the gross.
        auto attribute = [&](const std::string& element, const std::string& name) -> std::vector<std::string> {
            std::vector<std::string> out;
            const std::regex tag("<" + element + "\\s[^>]*>");
            const std::regex attr("\\s" + name + "=\"([^\"]*)\"");
            for (std::sregex_iterator it(xml.begin(), xml.end(), tag), end; it != end; ++it) {
                std::smatch m;
                const std::string t = it->str();
                if (std::regex_search(t, m, attr)) out.push_back(m[1]);
            }
            return out;
        };
        std::map<std::string, std::string> due;
        {
            const std::vector<std::string> codes = attribute("angajatorA", "A_codOblig"), amounts = attribute("angajatorA", "A_datorat");
            ASSERT_EQ(codes.size(), amounts.size());
            for (std::size_t i = 0; i < codes.size(); ++i) due[codes[i].substr(codes[i].size() - 3)] = amounts[i];
        }
        EXPECT_EQ(due["602"], std::to_string(kTax)) << xml.substr(0, 3000);
        EXPECT_EQ(due["412"], std::to_string(kCas));
        EXPECT_EQ(due["432"], std::to_string(kCass));
        // The gross of B is the sum of the persons' health bases (A_11), the untaxed 300 lei of
        // POPESCU ION left out: the bases the statement prints under the gross (3 750 for him).
        EXPECT_TRUE(printed(statement.substr(statement.find("POPESCU")), 3750)) << statement;
        EXPECT_EQ(attribute("angajatorB", "B_brutSalarii"), std::vector<std::string>{std::to_string(kGross - 300)});
        EXPECT_EQ(attribute("asiguratA", "A_11").size(), kPeople.size());
        std::vector<std::string> insured = attribute("asigurat", "cnpAsig");
        std::sort(insured.begin(), insured.end());
        std::vector<std::string> cnps;
        for (const Person& p : kPeople) cnps.push_back(p.cnp);
        std::sort(cnps.begin(), cnps.end());
        EXPECT_EQ(insured, cnps);
        // The work insurance of the declaration is the note's and the list's.
        EXPECT_EQ(due["480"], std::to_string(firstNumberAfter(note, "", "646 436")));
        EXPECT_EQ(due["480"], std::to_string(firstNumberAfter(contributions, "Viramente unitate", "  TOTAL  ")));
    }
    if (!HasFailure()) fs::remove_all(workFolder());
}
