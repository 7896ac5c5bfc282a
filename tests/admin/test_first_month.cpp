// A new user's first month in a company the monitor made: the questions and the file dialogs in
// Romanian only, the month's parameters row with the calendar's working days when the company
// data move the month, the published average gross of each year, the bank, house and county
// lists a new company is given, a new employee that Esc in a lookup list does not throw away, a
// job picked with a click, the whole COR name, the proposed personnel number replaced by what is
// typed, and the backup's first copy kept out of the folder the program was started from. The
// employee record, the company data and the backup are reached through the main window's menus,
// as a personnel clerk's or the administrator's own server role.

#include "support/RunningProgram.h"
#include "admin/BulkPay.h"
#include "admin/DataRepairs.h"
#include "admin/TfIntegritate.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModulPreluari.h"
#include "exchange/TfModule.h"
#include "ui_TfIntegritate.h"
#include "support/WindowTesting.h"
#include "PasswordPrompts.h"

#include "admin/AdminForms.h"
#include "admin/BackupWindow.h"
#include "admin/TfAspectTematici.h"
#include "admin/TfConfigurari.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfOperatiiSpeciale.h"
#include "admin/TfParametrii.h"
#include "admin/TfUtilizatori.h"
#include "attendance/AttendanceForms.h"
#include "attendance/AttendanceSheetForms.h"
#include "attendance/LeaveBaseForms.h"
#include "attendance/SickLeaveForms.h"
#include "attendance/TfPontajPrezenta.h"
#include "attendance/TfPontajSalarizare.h"
#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "data/Tdm.h"
#include "payroll/PayrollForms.h"
#include "payroll/TfLichidare.h"
#include "attendance/TfAcord.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfPersonal.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfCataCor.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfSelSectie.h"
#include "shell/Startup.h"
#include "ground/ui/FormRegistry.h"
#include "ground/ui/MessageBoxDialogs.h"
#include "shell/ui/Program.h"
#include "ground/ui/RomanianTexts.h"
#include "shell/ui/TfMain.h"
#include "ui_TfActualizareLocalitati.h"
#include "ui_TfAspectTematici.h"
#include "ui_TfConfigurari.h"
#include "ui_TfInstalareAplicatie.h"
#include "ui_TfPersonal.h"
#include "ui_TfSelSectie.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using rr::data::DatasetState;
using rr::data::Value;
using rr::reference::TNav;
using rr::test::key;
using rr::test::settle;

namespace {

// Every text a window shows: its title, labels, buttons, tool tips, edits, lists and column
// headers, '&' left out.
std::vector<QString> shownTexts(QWidget& w)
{
    std::vector<QString> out{w.windowTitle()};
    auto add = [&out](QString s) {
        s.remove(QLatin1Char('&'));
        if (!s.trimmed().isEmpty()) out.push_back(s.trimmed());
    };
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w)) continue;
        add(c->toolTip());
        if (auto* l = qobject_cast<QLabel*>(c)) add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) add(b->text());
        if (auto* e = qobject_cast<QLineEdit*>(c)) add(e->placeholderText());
        if (auto* box = qobject_cast<QComboBox*>(c))
            for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
        if (auto* h = qobject_cast<QHeaderView*>(c); h && h->model())
            for (int i = 0; i < h->count(); ++i) add(h->model()->headerData(i, h->orientation()).toString());
    }
    return out;
}

// Qt's English texts of message boxes and file dialogs.
const std::set<QString> kEnglish = {"Yes",     "No",          "Cancel",        "OK Cancel",         "Look in:",
                                    "Save",    "Open",        "Choose",        "File name:",        "Files of type:",
                                    "Name",    "Size",        "Type",          "Date Modified",     "Back",
                                    "Forward", "Detail View", "List View",     "Create New Folder", "Parent Directory",
                                    "Directory:", "Sidebar",  "All Files (*)", "Show Details..."};

std::vector<QString> englishIn(QWidget& w)
{
    std::vector<QString> found;
    for (const QString& t : shownTexts(w))
        if (kEnglish.count(t)) found.push_back(t);
    return found;
}

// Once a modal window of class W is in front, runs the steps on it (which may open further
// windows and wait for them); a window that does not come is told, and what is open closed.
template <class W>
void whenShown(std::function<void(W&)> steps)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(poll, &QTimer::timeout, [poll, since, steps] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            settle();
            steps(*w);
        } else if (since->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << W::staticMetaObject.className() << " was not shown";
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
        }
    });
    poll->start();
}

void RegisterForms()
{
    rr::reference::RegisterReferenceForms();
    rr::personnel::RegisterPersonnelForms();
    rr::admin::RegisterAdministrationForms();
    rr::attendance::RegisterAttendanceForms();
    rr::attendance::RegisterAttendanceSheetForms();
    rr::attendance::RegisterLeaveBaseForms();
    rr::attendance::RegisterSickLeaveForms();
    rr::payroll::RegisterPayrollForms();
    rr::exchange::RegisterExchangeForms();
}

// The companies of the test program opened as a login role of a kind, each made on first use and
// dropped at the end, before the application goes.
std::map<rr::test::UserKind, std::unique_ptr<rr::test::OpenCompany>> kindCompanies;
class KindCompanies : public ::testing::Environment {
public:
    void TearDown() override { kindCompanies.clear(); }
};
[[maybe_unused]] const auto* kindEnvironment = ::testing::AddGlobalTestEnvironment(new KindCompanies);

rr::test::OpenCompany& companyAs(rr::test::UserKind kind)
{
    auto& c = kindCompanies[kind];
    if (!c) c = std::make_unique<rr::test::OpenCompany>("firstmonth" + std::to_string(int(kind)),
                                                        rr::test::kDefaultAppIni, kind);
    return *c;
}

} // namespace

// Before any test empties the company: what the monitor's new company was given.
TEST(NewCompany, HasTheBanksHousesAndCountiesAndOffersTheCounties)
{
    auto& co = rr::test::company();
    EXPECT_EQ(co.count("banci"), 34);
    EXPECT_EQ(co.count("banci", "denumire = 'BANCA TRANSILVANIA S.A.'"), 1);
    EXPECT_EQ(co.count("banci", "denumire = 'MINISTRY OF FINANCE'"), 0) << "not a bank";
    EXPECT_EQ(co.count("casesanatate"), 43);
    EXPECT_EQ(co.count("casesanatate", "denumire = 'Casa de Asigurări de Sănătate a Municipiului București'"), 1);
    EXPECT_EQ(co.count("casesanatate", "denumire like 'Casa Asigurărilor de Sănătate a Apărării%'"), 1);
    EXPECT_EQ(co.count("casesanatate", "denumire = 'Casa de Asigurări de Sănătate Argeș' and judet = 'ARGEȘ' "
                                       "and abreviere = 'AG' and casigvirat and not sediu"),
              1);
    EXPECT_EQ(co.count("judete"), 42);
    EXPECT_EQ(co.count("judete", "nume = 'Vâlcea' and cod = 'VL'"), 1);
    // The banks whose card service has one layout of the list carry it; the others none, for
    // the clerk to choose (the bank report says where).
    EXPECT_EQ(co.scalar("select string_agg(denumire || '=' || tip_raportare, ';' order by tip_raportare) from :schema.banci "
                        "where tip_raportare is not null"),
              "ING BANK N.V., BUCHAREST BRANCH=1;CEC BANK-S.A.=2;UNICREDIT BANK SA=8");
    EXPECT_EQ(co.count("banci", "tip_raportare is null"), 31);
    EXPECT_EQ(co.count("casesanatate", "sediu"), 0) << "the seat's house is the clerk's to confirm";

    // The locality editor and the company data offer them.
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::reference::TfActualizareLocalitati localities(co.dm());
    rr::test::showInFront(localities);
    EXPECT_EQ(localities.ui()->DBLookupComboBox1->count(), 42);
    localities.hide();
    rr::admin::TfInstalareAplicatie company(co.dm());
    rr::test::runModal(company, [&] {
        EXPECT_EQ(company.ui()->judet->count(), 42);
        rr::test::screenshot(company, "first_month_date_societate");
        company.reject();
    });
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
}

// A county picked in the locality editor and in the company data is stored, the locality's by
// the county's id and the company's by its name, and each window shows it again when opened.
TEST(NewCompany, ACountyPickedIsStoredAndReadBack)
{
    auto& co = rr::test::company();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    auto pick = [](QComboBox* combo, const QString& text) {
        combo->setFocus();
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    };

    co.exec("delete from :schema.localitati where nume = 'HOREZU'");
    co.dm().tLocalitati.active() ? co.dm().tLocalitati.refresh() : co.dm().tLocalitati.open();
    {
        rr::reference::TfActualizareLocalitati localities(co.dm());
        rr::test::showInFront(localities);
        rr::test::key(Qt::Key_Insert);
        rr::test::type("horezu");
        rr::test::key(Qt::Key_Return);
        pick(localities.ui()->DBLookupComboBox1, QString::fromUtf8("Vâlcea"));
        rr::test::key(Qt::Key_Return);   // the last field confirms the row
        EXPECT_EQ(co.dm().tLocalitati.state(), rr::data::DatasetState::Browse);
        localities.hide();
    }
    EXPECT_EQ(co.scalar("select j.nume || '/' || j.cod from :schema.localitati l join :schema.judete j on j.id = l.idjudet "
                        "where l.nume = 'HOREZU'"),
              "Vâlcea/VL");
    {
        rr::reference::TfActualizareLocalitati localities(co.dm());
        rr::test::showInFront(localities);
        ASSERT_TRUE(co.dm().tLocalitati.locate("nume", {Value("HOREZU")}));
        rr::test::settle();
        EXPECT_EQ(localities.ui()->DBLookupComboBox1->currentText().toStdString(), "Vâlcea");
        rr::test::screenshot(localities, "localitati_judet");
        localities.hide();
    }

    // The county saved with no house marked as the seat's: the county's house is proposed, and
    // marked on "Da".
    co.exec("update :schema.casesanatate set sediu = false");
    dialogs.answer({true});
    {
        rr::admin::TfInstalareAplicatie company(co.dm());
        rr::test::runModal(company, [&] {
            pick(company.ui()->judet, QStringLiteral("Cluj"));
            company.jvx3Click();
        });
    }
    EXPECT_EQ(co.scalar("select judet from public.scheme_salarii where id = $1", {Value(co.dm().idFirma)}), "Cluj");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Nicio casa de asigurari de sanatate nu este marcata ca sediu al firmei (\"Casa de baza\").\n"
                                       "Firma are sediul in judetul Cluj: marcati \"Casa de Asigurări de Sănătate Cluj\" drept "
                                       "casa de baza?"});
    EXPECT_EQ(co.scalar("select string_agg(denumire, ';') from :schema.casesanatate where sediu"),
              "Casa de Asigurări de Sănătate Cluj");
    dialogs.clear();
    {
        rr::admin::TfInstalareAplicatie company(co.dm());
        rr::test::runModal(company, [&] {
            EXPECT_EQ(company.ui()->judet->currentText().toStdString(), "Cluj");
            company.reject();
        });
    }
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    co.exec("update :schema.casesanatate set sediu = false");
}

class FirstMonthTest : public rr::test::CompanyWindowTest {};

namespace {

// A column of the company's parameters row of a month, as text ("" without the row).
std::string monthValue(rr::test::OpenCompany& co, const std::string& column, int luna, int anul)
{
    return co.scalar("select cast(" + column + " as text) from :schema.parametri where luna = $1 and anul = $2",
                     {Value(luna), Value(anul)});
}

} // namespace

TEST_F(FirstMonthTest, AQuestionShowsOnlyRomanianButtons)
{
    rr::MessageBoxDialogs service;
    std::vector<QString> english, buttons;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = true;
        rr::test::screenshot(*box, "first_month_question");
        english = englishIn(*box);
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text());
        // Esc answers "Nu".
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(service.askYesNo("Doriti sa adaugati o firma noua?"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<QString>{"&Da", "&Nu"}));

    // "Da" answers yes; a message has its single "OK".
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Da") b->click();
    });
    EXPECT_TRUE(service.askYesNo("SIGUR ?"));
    buttons.clear();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text());
        box->buttons().front()->click();
    });
    service.information("Salvarea s-a incheiat cu succes!!!");
    EXPECT_EQ(buttons, (std::vector<QString>{"OK"}));
}

// Qt's English texts of the print, printer-properties and colour dialogs.
const std::set<QString> kEnglishOfStandardDialogs = {
    "Print", "&Print", "Cancel", "Options", "Options >>", "Properties", "Page", "Printer", "Name:", "Location:",
    "Type:", "Copies:", "Copies", "Collate", "Reverse", "Print range", "Print all", "Pages from", "Pages",
    "Current Page", "Selection", "Output Settings", "Color Mode", "Grayscale", "Double Sided Printing",
    "Output file:", "Print to File (PDF)", "Select Color", "Basic colors", "Custom colors", "Add to Custom Colors",
    "Pick Screen Color", "Red:", "Green:", "Blue:", "Hue:", "Sat:", "Val:", "Paper", "Page size:", "Width:",
    "Height:", "Orientation", "Portrait", "Landscape", "Margins", "Page Layout", "Page order:", "Pages per sheet:",
    "Advanced", "Job", "Printer Properties", "Custom", "Millimeters (mm)"};

// The English a standard dialog still shows, tab captions included.
std::vector<QString> standardDialogEnglish(QWidget& w)
{
    std::vector<QString> found;
    for (const QString& t : shownTexts(w))
        if (kEnglishOfStandardDialogs.count(t)) found.push_back(t);
    for (auto* tabs : w.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (kEnglishOfStandardDialogs.count(QString(tabs->tabText(i)).remove('&'))) found.push_back(tabs->tabText(i));
    return found;
}

// The print dialog the reports open (with its options shown, and the printer's properties with
// the page setup), read through its widget tree: Romanian only.
TEST(StandardDialogs, ThePrintDialogShowsOnlyRomanianTexts)
{
    // As the program's start installs them, before any dialog is made.
    rr::InstallRomanianTexts();
    QPrinter printer;
    QPrintDialog print(&printer);
    rr::PrepareStandardDialog(print);
    std::vector<QString> found, propertiesFound;
    QString propertiesTitle;
    QTimer::singleShot(0, [&] {
        settle();
        // The options shown, as the user opens them.
        for (QPushButton* b : print.findChildren<QPushButton*>())
            if (b->text().contains(">>")) b->click();
        settle();
        rr::test::screenshot(print, "first_month_print_dialog");
        found = standardDialogEnglish(print);
        EXPECT_EQ(print.windowTitle(), "Tiparire");
        // The printer's properties, with the page setup.
        QTimer::singleShot(0, [&] {
            QWidget* properties = QApplication::activeModalWidget();
            ASSERT_NE(properties, &print);
            ASSERT_NE(properties, nullptr);
            settle();
            rr::test::screenshot(*properties, "first_month_printer_properties");
            propertiesFound = standardDialogEnglish(*properties);
            propertiesTitle = properties->windowTitle();
            properties->close();
        });
        for (QPushButton* b : print.findChildren<QPushButton*>())
            if (b->text() == "P&roprietati") b->click();
        print.reject();
    });
    print.exec();
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    EXPECT_TRUE(propertiesFound.empty()) << ::testing::PrintToString(propertiesFound);
    EXPECT_EQ(propertiesTitle, "Proprietatile imprimantei");
}

TEST_F(FirstMonthTest, TheUsersWindowIsWideEnoughForItsTitle)
{
    rr::admin::TfUtilizatori form(dm());
    const QString title = form.windowTitle();
    EXPECT_EQ(title, "Insert/Delete pentru a adauga/sterge un utilizator");
    // The caption in the title bar's font, with room for the window's own buttons.
    EXPECT_GE(form.width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 150);
}

TEST_F(FirstMonthTest, EachYearsParametersTakeItsPublishedAverageGross)
{
    struct Year {
        int anul;
        const char* salmediu;
    };
    for (const Year y : {Year{2023, "6789"}, Year{2024, "7567"}, Year{2025, "8620"}, Year{2026, "9180"}}) {
        SCOPED_TRACE(y.anul);
        EXPECT_TRUE(rr::shell::MakeMonthParameters(dm(), 3, y.anul));
        EXPECT_FALSE(rr::shell::MakeMonthParameters(dm(), 3, y.anul)) << "made once";
        EXPECT_EQ(monthValue(co(), "salmediu", 3, y.anul), y.salmediu);
    }
}

// A test through the program's menus, on a company opened as a login role of a kind of user.
class ThroughTheMenus : public ::testing::Test {
protected:
    explicit ThroughTheMenus(rr::test::UserKind kind) : kind_(kind) {}
    void SetUp() override
    {
        co().reset();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
    }
    void TearDown() override
    {
        program.reset();
        for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm().tPersonal),
                                      static_cast<rr::data::Dataset*>(&dm().tParametrii),
                                      static_cast<rr::data::Dataset*>(&dm().tMonitor)})
            if (ds->isEditing()) ds->cancel();
        guard_.reset();
    }
    rr::test::OpenCompany& co() { return companyAs(kind_); }
    rr::data::Tdm& dm() { return co().dm(); }
    void startProgram() { program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms); }
    // Runs the steps in the menu of class Menu that the main window's button opens, then closes it.
    template <class Menu>
    void inTheMenu(int button, const std::function<void(Menu&)>& steps)
    {
        bool reached = false;
        whenShown<Menu>([&](Menu& menu) {
            reached = true;
            steps(menu);
            menu.reject();
        });
        program->clickMenuButton(button);
        EXPECT_TRUE(reached) << Menu::staticMetaObject.className() << " was not reached";
    }
    void inTheSpecialOperations(const std::function<void(rr::admin::TfOperatiiSpeciale&)>& steps)
    {
        inTheMenu<rr::admin::TfOperatiiSpeciale>(7, steps);
    }

    rr::ScriptedDialogs dialogs;
    std::unique_ptr<rr::test::RunningProgram> program;

private:
    rr::test::UserKind kind_;
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

// The employee record as a personnel clerk opens it: the main window's "Operatii banca date"
// (button 5), its "Salariati", the section picked.
class ClerkEmployeeTest : public ThroughTheMenus {
protected:
    ClerkEmployeeTest() : ThroughTheMenus(rr::test::UserKind::PersonnelClerk) {}
    void SetUp() override
    {
        ThroughTheMenus::SetUp();
        section = co().addSection("PRODUCTIE");
        co().addEmployees(section, 1);
        co().exec("insert into :schema.functii (denumire) values ('CONTABIL'), ('ECONOMIST'), ('STRUNGAR');"
                  "insert into :schema.casesanatate (denumire, casigvirat, sediu) values ('CAS BRASOV', true, true),"
                  " ('CAS SIBIU', true, false);");
        for (auto* ds : {static_cast<rr::data::Dataset*>(&dm().tSectii), static_cast<rr::data::Dataset*>(&dm().tPersonal),
                         static_cast<rr::data::Dataset*>(&dm().tFunctii),
                         static_cast<rr::data::Dataset*>(&dm().tCaseAsigurari)})
            ds->refresh();
        startProgram();
    }
    // Runs the steps in the employee record opened through the menus, and closes what is open.
    void inTheEmployeeRecord(const std::function<void(rr::personnel::TfPersonal&)>& steps)
    {
        bool reached = false;
        whenShown<rr::reference::TfOperatiiBancaDate>([&](rr::reference::TfOperatiiBancaDate& menu) {
            whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie& pick) {
                QTest::keyClick(pick.ui()->dbg, Qt::Key_Return);
            });
            whenShown<rr::personnel::TfPersonal>([&](rr::personnel::TfPersonal& form) {
                reached = true;
                form_ = &form;
                steps(form);
                form_ = nullptr;
                if (form.isVisible()) form.reject();
            });
            menu.button("2")->ActionExecute();
            menu.reject();
        });
        program->clickMenuButton(5);
        EXPECT_TRUE(reached) << "the employee record was not reached";
    }
    Ui::TfPersonal& ui() { return *form_->ui(); }
    // A new employee begun as the clerk begins one: Insert in the list, the name typed.
    void beginNewEmployee()
    {
        key(Qt::Key_Insert);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        ui().e_nume->setFocus();
        rr::test::type("POPESCU");
    }
    // Gives up the new employee: "Da" to the question.
    void giveUp()
    {
        dialogs.answer({true});
        form_->nav().PressButton(TNav::Renunta);
    }
    QTableView* listOf(rr::controls::TODBAutoCompletitionEdit* edit) { return edit->dropDownGrid(); }

    long long section = 0;

private:
    rr::personnel::TfPersonal* form_ = nullptr;
};

TEST_F(ClerkEmployeeTest, EscInTheHouseListKeepsTheNewEmployee)
{
    inTheEmployeeRecord([&](rr::personnel::TfPersonal& form) {
        EXPECT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
        beginNewEmployee();
        auto* house = ui().ODBAutoCompletitionEdit2;
        house->setFocus();
        settle();
        ASSERT_NE(listOf(house), nullptr);
        ASSERT_TRUE(listOf(house)->isVisible());
        rr::test::screenshot(form, "first_month_house_list");
        key(Qt::Key_Escape);
        // The list is closed; the employee is still being entered, with what was typed.
        EXPECT_FALSE(listOf(house)->isVisible());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        EXPECT_EQ(dm().tPersonal.field("nume").asString(), "POPESCU");
        EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
        // Esc again leaves the record, which is asked first; "Nu" keeps it.
        key(Qt::Key_Escape);
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{"Salariatul nou nu a fost salvat.\nDoriti sa renuntati la el?"});
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        // "Da" gives it up, and nothing was stored.
        giveUp();
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    });
    EXPECT_EQ(co().count("personal"), 1);
}

TEST_F(ClerkEmployeeTest, AJobPickedWithAClickIsTheEmployeesJob)
{
    inTheEmployeeRecord([&](rr::personnel::TfPersonal&) {
        beginNewEmployee();
        auto* job = ui().ODBAutoCompletitionEdit1;
        job->setFocus();
        settle();
        QTableView* list = listOf(job);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        // The rows as the list shows them; the one of "ECONOMIST" is clicked.
        auto rowOf = [list](const QString& name) {
            for (int i = 0; i < list->model()->rowCount(); ++i)
                if (list->model()->index(i, 0).data().toString() == name) return i;
            return -1;
        };
        int row = rowOf("ECONOMIST");
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        settle();
        EXPECT_EQ(dm().tPersonal.field("id_functie").asString(),
                  co().scalar("select id from :schema.functii where denumire = 'ECONOMIST'"));
        EXPECT_EQ(dm().tPersonal.field("functia").asString(), "ECONOMIST");
        EXPECT_EQ(job->text(), "ECONOMIST");
        EXPECT_FALSE(list->isVisible());
        // A double click picks too.
        ui().e_nume->setFocus();
        job->setFocus();
        settle();
        ASSERT_TRUE(list->isVisible());
        row = rowOf("STRUNGAR");
        ASSERT_GE(row, 0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        settle();
        EXPECT_EQ(dm().tPersonal.field("functia").asString(), "STRUNGAR");
        EXPECT_EQ(dm().tPersonal.field("id_functie").asString(),
                  co().scalar("select id from :schema.functii where denumire = 'STRUNGAR'"));
        giveUp();
    });
}

TEST_F(ClerkEmployeeTest, TypingIntoTheProposedPersonnelNumberReplacesIt)
{
    inTheEmployeeRecord([&](rr::personnel::TfPersonal&) {
        beginNewEmployee();
        ASSERT_EQ(ui().e_marca->text(), "2");
        // Entered with the mouse, as a user does.
        QTest::mouseClick(ui().e_marca, Qt::LeftButton, {}, ui().e_marca->rect().center());
        settle();
        EXPECT_EQ(ui().e_marca->selectedText(), "2");
        rr::test::type("7");
        EXPECT_EQ(ui().e_marca->text(), "7");
        EXPECT_EQ(dm().tPersonal.field("marca").asString(), "7");
        giveUp();
    });
}

TEST_F(ClerkEmployeeTest, AJobMadeFromACorCodeKeepsTheWholeName)
{
    const std::string name60 = "inginer constructii civile, industriale si agricole, santier";
    ASSERT_EQ(QString::fromStdString(name60).size(), 60);
    // The code list is the installation's; the set-up gives it, not the clerk.
    co().setupDb().exec("delete from cor where cod = '999999'");
    co().setupDb().execParams("insert into cor (cod, denumire) values ('999999', $1)", {name60});
    dm().tCor.refresh();
    inTheEmployeeRecord([&](rr::personnel::TfPersonal&) {
        beginNewEmployee();
        bool picked = false;
        whenShown<rr::reference::TfCataCor>([&](rr::reference::TfCataCor& picker) {
            ASSERT_TRUE(dm().tCor.locate("cod", {Value("999999")}));
            picker.j2Click();
            picked = true;
        });
        ui().btnCautaCor->click();
        EXPECT_TRUE(picked);
        EXPECT_EQ(dm().tPersonal.field("functia").asString(), name60);
        EXPECT_EQ(co().count("functii", "denumire = $1", {Value(name60)}), 1);
        EXPECT_EQ(dm().tPersonal.field("id_functie").asString(),
                  co().scalar("select id from :schema.functii where denumire = $1", {Value(name60)}));
        giveUp();
    });
    co().setupDb().exec("delete from cor where cod = '999999'");
}

// The company's data and its backup as the program's administrator opens them: "Operatii
// speciale" (button 7) of the main window, its "Date Societate" and "Salvare banca date".
class AdministratorTest : public ThroughTheMenus {
protected:
    AdministratorTest() : ThroughTheMenus(rr::test::UserKind::Administrator) {}
    void SetUp() override
    {
        ThroughTheMenus::SetUp();
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        id_ = dm().tMonitor.field("id").asLargeInt();
        startProgram();
    }
    void TearDown() override
    {
        ThroughTheMenus::TearDown();
        co().exec("update public.scheme_salarii set luna = " + std::to_string(luna_) + ", anul = " +
                  std::to_string(anul_) + " where id = " + std::to_string(id_));
        dm().setWorkingMonth(luna_, anul_);
        dm().tMonitor.refresh();
        dm().tMonitor.locate("id", {Value(id_)});
    }

    int luna_ = 1, anul_ = 2009;
    long long id_ = 0;
};

// "Module" -> "Preluari" -> "Corectare date": the repair form, its working days reset run by
// the administrator's own role; "Operatii speciale" -> "Procent vechime" with its questions.
TEST_F(AdministratorTest, TheRepairFormOpensFromTheTakeoverMenuAndTheSeniorityFromTheSpecialOperations)
{
    bool reached = false;
    inTheMenu<rr::exchange::TfModule>(9, [&](rr::exchange::TfModule& modules) {
        whenShown<rr::exchange::TfModulPreluari>([&](rr::exchange::TfModulPreluari& takeover) {
            ASSERT_TRUE(takeover.button("D")->isEnabled());
            whenShown<rr::admin::TfIntegritate>([&](rr::admin::TfIntegritate& repairs) {
                reached = true;
                rr::test::screenshot(repairs, "integritate-menu");
                dialogs.answer({true});
                repairs.ui()->JvXPButton8->click();
                repairs.reject();
            });
            takeover.button("D")->ActionExecute();
            takeover.reject();
        });
        modules.button("5")->ActionExecute();
    });
    EXPECT_TRUE(reached) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(co().scalar("select count(*) from public.zilelucratoare where anul = 2016"), "12")
        << ::testing::PrintToString(dialogs.texts());
    const long long section = co().addSection("SECTIA V");
    const long long who = co().addEmployees(section, 1)[0];
    co().exec("update :schema.personal set dataangajarii = make_date(" + std::to_string(dm().anulCurent - 4) + ", 1, 1);");
    dm().tPersonal.refresh();
    dialogs.clear();
    dialogs.answer({true, true, false});
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) { menu.button("7")->ActionExecute(); });
    EXPECT_EQ(dialogs.texts().at(0), rr::admin::kAskSeniority);
    EXPECT_EQ(co().scalar("select vechime_aa from :schema.personal where id = $1", {who}), "4");
}

TEST_F(AdministratorTest, AMonthMovedInTheCompanyDataHasTheCalendarsWorkingDays)
{
    ASSERT_EQ(co().count("parametri", "luna = 6 and anul = 2025"), 0);
    int restarts = 0;
    rr::admin::administrationForms().fInstalareAplicatie->restartProgram = [&] { ++restarts; };
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<rr::admin::TfInstalareAplicatie>([&](rr::admin::TfInstalareAplicatie& form) {
            EXPECT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
            for (auto [edit, text] : {std::pair{form.ui()->luna, "6"}, std::pair{form.ui()->anul, "2025"}}) {
                edit->setFocus();
                edit->selectAll();
                rr::test::type(text);
            }
            form.ui()->jvx3->click();
        });
        menu.button("1")->ActionExecute();
    });
    EXPECT_EQ(restarts, 1) << ::testing::PrintToString(dialogs.texts());
    // June 2025: 21 days from Monday to Friday, less the Monday of Pentecost (9 June).
    EXPECT_EQ(monthValue(co(), "zilelucratoare", 6, 2025), "20");
    EXPECT_EQ(monthValue(co(), "numeluna", 6, 2025), "Iunie");
    EXPECT_EQ(monthValue(co(), "salmediu", 6, 2025), "8620");
    EXPECT_EQ(monthValue(co(), "salminim", 6, 2025), "4050");

    // The parameters window on a month without its row shows the calendar's days too: July 2025
    // has 23 working days and no day off.
    dm().setWorkingMonth(7, 2025);
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<rr::admin::TfParametrii>([&](rr::admin::TfParametrii& parameters) {
            EXPECT_EQ(dm().tParametrii.state(), DatasetState::Insert);
            EXPECT_EQ(dm().tParametrii.field("zilelucratoare").asString(), "23");
            parameters.reject();
        });
        menu.button("2")->ActionExecute();
    });
}

// The rows of a file dialog's detailed list once it has read its folder: name, size, kind, date.
std::vector<std::vector<QString>> listedFiles(QFileDialog& dialog, int rows)
{
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view) return {};
    QElapsedTimer since;
    since.start();
    while (view->model()->rowCount(view->rootIndex()) < rows && since.elapsed() < 5000) QTest::qWait(20);
    std::vector<std::vector<QString>> out;
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
        std::vector<QString> row;
        for (int c = 0; c < 4; ++c) row.push_back(view->model()->index(r, c, view->rootIndex()).data().toString());
        out.push_back(row);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(AdministratorTest, ABackupStartedFromAnotherFolderWritesNothingThere)
{
    const fs::path root = fs::temp_directory_path() / ("rr_first_month_" + std::to_string(::getpid()));
    const fs::path started = root / "pornit", data = root / "date", chosen = root / "ales";
    fs::remove_all(root);
    fs::create_directories(started);
    fs::create_directories(chosen / "vechi");
    // A copy of 2 048 bytes made on 3 March 2025 at 14:05, and a folder, in the folder chosen.
    std::ofstream(chosen / "martie.sal7z", std::ios::binary) << std::string(2048, 'x');
    const QDateTime made(QDate(2025, 3, 3), QTime(14, 5));
    {
        QFile f(QString::fromStdString((chosen / "martie.sal7z").string()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(made, QFileDevice::FileModificationTime));
    }
    const fs::path previous = fs::current_path();
    // The screenshot stays with the others.
    const bool screenshotsNamed = !qEnvironmentVariableIsEmpty("RIRADUR_SCREENSHOTS");
    if (!screenshotsNamed) ::setenv("RIRADUR_SCREENSHOTS", (previous / "screenshots").c_str(), 1);
    fs::current_path(started);
    ::setenv("RIRADUR_USER_DIR", data.c_str(), 1);
    std::vector<QString> english, texts;
    std::vector<std::vector<QString>> listed;
    // the first manual backup asks the backup's own password, typed twice
    rr::test::PasswordPrompts prompts({std::string("parola salvari"), std::string("parola salvari")});
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setViewMode(QFileDialog::Detail);
            dialog.setDirectory(QString::fromStdString(chosen.string()));
            listed = listedFiles(dialog, 2);
            settle();
            rr::test::screenshot(dialog, "first_month_file_dialog");
            english = englishIn(dialog);
            texts = shownTexts(dialog);
            static_cast<QDialog&>(dialog).accept();
        });
        menu.button("B")->ActionExecute();
    });
    ::unsetenv("RIRADUR_USER_DIR");
    if (!screenshotsNamed) ::unsetenv("RIRADUR_SCREENSHOTS");
    fs::current_path(previous);
    EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
    for (const char* romanian : {"Cauta in:", "Nume fisier:", "Fisiere de tipul:", "Salveaza", "Anuleaza", "Nume",
                                 "Marime", "Tip", "Data modificarii"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString(romanian)), texts.end()) << romanian;
    // Sizes, kinds and dates in Romanian whatever the system's language.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (std::vector<QString>{"martie.sal7z", "2,00 KiB", "Fisier SAL7Z", "03.03.2025 14:05"}));
    EXPECT_EQ(listed[1][2], "Director");
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.20\\d\\d \\d\\d:\\d\\d$").match(listed[1][3]).hasMatch())
        << listed[1][3].toStdString();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvarea s-a incheiat cu succes!!!"});
    EXPECT_EQ(prompts.captions().size(), 2u);
    EXPECT_EQ(prompts.extra(), 0);
    // The copy chosen, besides what was there; nothing where the program started; the first
    // copy in the user's own data folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(chosen), fs::directory_iterator()), 3);
    EXPECT_TRUE(fs::is_empty(started));
    ASSERT_TRUE(fs::is_directory(data / "backup"));
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "backup"), fs::directory_iterator()), 1);
    fs::remove_all(root);
}

TEST_F(AdministratorTest, TheColourDialogOfTheAppearanceShowsOnlyRomanianTexts)
{
    rr::InstallRomanianTexts();
    std::vector<QString> found;
    QString title;
    bool reached = false;
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<rr::admin::TfAspectTematici>([&](rr::admin::TfAspectTematici& appearance) {
            whenShown<QColorDialog>([&](QColorDialog& colour) {
                reached = true;
                rr::test::screenshot(colour, "first_month_colour_dialog");
                found = standardDialogEnglish(colour);
                title = colour.windowTitle();
                colour.reject();
            });
            appearance.ui()->VeskoButton2->ActionExecute();
            appearance.ui()->VeskoButton1->ActionExecute();
        });
        menu.button("0")->ActionExecute();
    });
    EXPECT_TRUE(reached);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    EXPECT_EQ(title, "Alegeti culoarea");
}

// The pay-run menu as a payroll clerk opens it: the main window's "Lichidare" (button 2).
class PayrollClerkTest : public ThroughTheMenus {
protected:
    PayrollClerkTest() : ThroughTheMenus(rr::test::UserKind::PayrollClerk) {}
    void SetUp() override
    {
        ThroughTheMenus::SetUp();
        section = co().addSection("ATELIER");
        co().addEmployees(section, 2);
        co().addEmployees(co().addSection("BIROU"), 1);
        for (auto* ds : {static_cast<rr::data::Dataset*>(&dm().tSectii), static_cast<rr::data::Dataset*>(&dm().tPersonal)})
            ds->refresh();
        startProgram();
    }
    void inThePayRunMenu(const std::function<void(rr::payroll::TfLichidare&)>& steps)
    {
        inTheMenu<rr::payroll::TfLichidare>(2, steps);
    }
    // The section picker's first row (ATELIER) taken with Enter.
    static void pickTheFirstSection()
    {
        whenShown<rr::reference::TfSelSectie>([](rr::reference::TfSelSectie& pick) {
            QTest::keyClick(pick.ui()->dbg, Qt::Key_Return);
        });
    }
    long long section = 0;
};

// "Pontaj lichidare": the section picked, the timesheet of its people, on the clerk's own login.
TEST_F(PayrollClerkTest, TheTimesheetOpensFromThePayRunMenuOnTheSectionPicked)
{
    bool reached = false;
    inThePayRunMenu([&](rr::payroll::TfLichidare& menu) {
        pickTheFirstSection();
        whenShown<rr::attendance::TfPontajSalarizare>([&](rr::attendance::TfPontajSalarizare& form) {
            reached = true;
            EXPECT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
            // the section's two people, nobody else's
            std::vector<long long> sections;
            for (dm().qSalarizare.first(); !dm().qSalarizare.eof(); dm().qSalarizare.next())
                sections.push_back(dm().qSalarizare.field("idsectie").asLargeInt());
            EXPECT_EQ(sections, (std::vector<long long>{section, section}));
            static_cast<QDialog&>(form).reject();
        });
        menu.button("1")->ActionExecute();
    });
    EXPECT_TRUE(reached) << ::testing::PrintToString(dialogs.texts());
}

// "Operatii acord": the section picked, the piece-work window over its people.
TEST_F(PayrollClerkTest, ThePieceWorkWindowOpensFromThePayRunMenuOnTheSectionPicked)
{
    bool reached = false;
    inThePayRunMenu([&](rr::payroll::TfLichidare& menu) {
        ASSERT_TRUE(menu.button("6")->isEnabled());
        pickTheFirstSection();
        whenShown<rr::attendance::TfAcord>([&](rr::attendance::TfAcord& form) {
            reached = true;
            EXPECT_EQ(dm().tPersonal.recordCount(), 2);
            EXPECT_EQ(form.windowTitle(), "Operatii acord pentru pentru : NUME1 PRENUME1");
            rr::test::screenshot(form, "TfAcord-menu");
            static_cast<QDialog&>(form).reject();
        });
        menu.button("6")->ActionExecute();
    });
    EXPECT_TRUE(reached) << ::testing::PrintToString(dialogs.texts());
    EXPECT_FALSE(dm().tPersonal.filtered());   // the section's filter went with the window
}

// "Pontaj prezenta": the section picked, the daily attendance sheet of that section.
TEST_F(PayrollClerkTest, TheAttendanceSheetOpensFromThePayRunMenuOnTheSectionPicked)
{
    bool reached = false;
    inThePayRunMenu([&](rr::payroll::TfLichidare& menu) {
        pickTheFirstSection();
        whenShown<rr::attendance::TfPontajPrezenta>([&](rr::attendance::TfPontajPrezenta& sheet) {
            reached = true;
            EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), section);
            static_cast<QDialog&>(sheet).reject();
        });
        menu.button("F")->ActionExecute();
    });
    EXPECT_TRUE(reached) << ::testing::PrintToString(dialogs.texts());
}

// The special-operations menu as a personnel clerk opens it (button 7).
class PersonnelClerkMenuTest : public ThroughTheMenus {
protected:
    PersonnelClerkMenuTest() : ThroughTheMenus(rr::test::UserKind::PersonnelClerk) {}
    void SetUp() override
    {
        ThroughTheMenus::SetUp();
        startProgram();
    }
};

// "Date Societate": a telephone typed and saved by the clerk reaches the company row, through
// the clerk's own login; "Configurari aplicatie" opens for the clerk and its accept writes the
// workstation's settings.
TEST_F(PersonnelClerkMenuTest, TheCompanyDataAndTheSettingsAreSavedByTheClerk)
{
    const std::string id = dm().idFirma;
    bool saved = false;
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<rr::admin::TfInstalareAplicatie>([&](rr::admin::TfInstalareAplicatie& form) {
            EXPECT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
            form.ui()->telefon->setFocus();
            form.ui()->telefon->selectAll();
            rr::test::type("0268123456");
            form.ui()->jvx3->click();
            saved = !form.isVisible();
            if (form.isVisible()) form.reject();
        });
        menu.button("1")->ActionExecute();
    });
    EXPECT_TRUE(saved) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(co().scalar("select telefon from public.scheme_salarii where id = " + id), "0268123456");

    bool accepted = false;
    inTheSpecialOperations([&](rr::admin::TfOperatiiSpeciale& menu) {
        whenShown<rr::admin::TfConfigurari>([&](rr::admin::TfConfigurari& settings) {
            settings.ui()->JvXPButton1->click();
            accepted = !settings.isVisible();
            if (settings.isVisible()) settings.reject();
        });
        menu.button("A")->ActionExecute();
    });
    EXPECT_TRUE(accepted) << ::testing::PrintToString(dialogs.texts());
    std::ifstream ini(co().folder() + "/app.ini");
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("NetBrutFaraConcedii=1"), std::string::npos) << text;
}
