// A new user's first month in a company the monitor made: the questions and the file dialogs in
// Romanian only, the month's parameters row with the calendar's working days when the company
// data move the month, the published average gross of each year, the bank, house and county
// lists a new company is given, a new employee that Esc in a lookup list does not throw away, a
// job picked with a click, the whole COR name, the proposed personnel number replaced by what is
// typed, and the backup's first copy kept out of the folder the program was started from. The
// employee's windows run on a payroll and personnel clerk's own server role.

#include "support/WindowTesting.h"

#include "admin/BackupWindow.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfParametrii.h"
#include "admin/TfUtilizatori.h"
#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "data/Tdm.h"
#include "personnel/TfPersonal.h"
#include "reference/TNav.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfCataCor.h"
#include "shell/Startup.h"
#include "shell/ui/MessageBoxDialogs.h"
#include "ui_TfActualizareLocalitati.h"
#include "ui_TfInstalareAplicatie.h"
#include "ui_TfPersonal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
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

// The clerk's own server role: a login role in the groups of a payroll and personnel clerk,
// named in `utilizatori` with both rights, which the test's connection takes on (SET ROLE), so
// that the server checks each write as it checks the clerk's.
class ClerkRole {
public:
    explicit ClerkRole(rr::data::Tdm& dm) : dm_(dm)
    {
        name_ = "rrt_first_month_" + std::to_string(::getpid());
        auto& db = dm_.db;
        const std::string role = db.quoteIdentifier(name_);
        if (db.execParams("select 1 from pg_roles where rolname = $1", {name_}).rows() == 0)
            db.exec("CREATE ROLE " + role +
                    " LOGIN IN ROLE varneltvizualizare, varneltinserare, varneltmodificare, varneltstergere");
        db.execParams("delete from public.utilizatori where nume = $1", {name_});
        db.execParams("insert into public.utilizatori (nume, administrare, salarizare, personal, guest) "
                      "values ($1, false, true, true, false)",
                      {name_});
        db.exec("SET ROLE " + role);
        dm_.administrare = dm_.guest = false;
        dm_.salarizare = dm_.personal = true;
    }
    ~ClerkRole()
    {
        dm_.db.exec("RESET ROLE");
        dm_.salarizare = dm_.personal = false;
    }
    const std::string& name() const { return name_; }

private:
    rr::data::Tdm& dm_;
    std::string name_;
};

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

class FirstMonthTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        id_ = dm().tMonitor.field("id").asLargeInt();
    }
    void TearDown() override
    {
        auto& m = dm().tMonitor;
        if (m.isEditing()) m.cancel();
        if (dm().tParametrii.isEditing()) dm().tParametrii.cancel();
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        co().exec("update public.scheme_salarii set luna = " + std::to_string(luna_) + ", anul = " +
                  std::to_string(anul_) + " where id = " + std::to_string(id_));
        dm().setWorkingMonth(luna_, anul_);
        m.refresh();
        m.locate("id", {Value(id_)});
        dm().administrare = dm().salarizare = dm().personal = dm().guest = false;
        CompanyWindowTest::TearDown();
    }
    std::string monthValue(const std::string& column, int luna, int anul)
    {
        return co().scalar("select cast(" + column + " as text) from :schema.parametri where luna = $1 and anul = $2",
                           {Value(luna), Value(anul)});
    }

    int luna_ = 1, anul_ = 2009;
    long long id_ = 0;
};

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

TEST_F(FirstMonthTest, TheUsersWindowIsWideEnoughForItsTitle)
{
    rr::admin::TfUtilizatori form(dm());
    const QString title = form.windowTitle();
    EXPECT_EQ(title, "Insert/Delete pentru a adauga/sterge un utilizator");
    // The caption in the title bar's font, with room for the window's own buttons.
    EXPECT_GE(form.width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 150);
}

TEST_F(FirstMonthTest, TheBackupsFileDialogShowsOnlyRomanianTexts)
{
    std::vector<QString> english, texts;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        settle();
        rr::test::screenshot(*dialog, "first_month_file_dialog");
        english = englishIn(*dialog);
        texts = shownTexts(*dialog);
        dialog->reject();
    });
    EXPECT_FALSE(rr::admin::ChooseBackupTarget(nullptr, "salarizare-test.sal7z"));
    EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
    for (const char* romanian : {"Cauta in:", "Nume fisier:", "Fisiere de tipul:", "Salveaza", "Anuleaza", "Nume"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString(romanian)), texts.end()) << romanian;
}

TEST_F(FirstMonthTest, AMonthMovedInTheCompanyDataHasTheCalendarsWorkingDays)
{
    dm().administrare = true;
    rr::admin::TfInstalareAplicatie form(dm());
    int restarts = 0;
    form.restartProgram = [&] { ++restarts; };
    ASSERT_EQ(co().count("parametri", "luna = 6 and anul = 2025"), 0);
    rr::test::runModal(form, [&] {
        dm().tMonitor.field("luna").setValue(Value(6));
        dm().tMonitor.field("anul").setValue(Value(2025));
        form.jvx3Click();
    });
    EXPECT_EQ(restarts, 1);
    // June 2025: 21 days from Monday to Friday, less the Monday of Pentecost (9 June).
    EXPECT_EQ(monthValue("zilelucratoare", 6, 2025), "20");
    EXPECT_EQ(monthValue("numeluna", 6, 2025), "Iunie");
    EXPECT_EQ(monthValue("salmediu", 6, 2025), "8050");
    EXPECT_EQ(monthValue("salminim", 6, 2025), "4050");

    // The parameters window on a month without its row shows the calendar's days too: July 2025
    // has 23 working days and no day off.
    dm().setWorkingMonth(7, 2025);
    rr::admin::TfParametrii parameters(dm(), co().modules().extra_dm());
    rr::test::runModal(parameters, [&] {
        EXPECT_EQ(dm().tParametrii.state(), DatasetState::Insert);
        EXPECT_EQ(dm().tParametrii.field("zilelucratoare").asString(), "23");
        parameters.reject();
    });
}

TEST_F(FirstMonthTest, EachYearsParametersTakeItsPublishedAverageGross)
{
    struct Year {
        int anul;
        const char* salmediu;
    };
    for (const Year y : {Year{2023, "6789"}, Year{2024, "7567"}, Year{2025, "8050"}, Year{2026, "9180"}}) {
        SCOPED_TRACE(y.anul);
        EXPECT_TRUE(rr::shell::MakeMonthParameters(dm(), 3, y.anul));
        EXPECT_FALSE(rr::shell::MakeMonthParameters(dm(), 3, y.anul)) << "made once";
        EXPECT_EQ(monthValue("salmediu", 3, y.anul), y.salmediu);
    }
}

class ClerkEmployeeTest : public FirstMonthTest {
protected:
    void SetUp() override
    {
        FirstMonthTest::SetUp();
        section = co().addSection("PRODUCTIE");
        co().addEmployees(section, 1);
        co().exec("insert into :schema.functii (denumire) values ('CONTABIL'), ('ECONOMIST'), ('STRUNGAR');"
                  "insert into :schema.casesanatate (denumire, casigvirat, sediu) values ('CAS BRASOV', true, true),"
                  " ('CAS SIBIU', true, false);");
        for (auto* ds : {static_cast<rr::data::Dataset*>(&dm().tSectii), static_cast<rr::data::Dataset*>(&dm().tPersonal),
                         static_cast<rr::data::Dataset*>(&dm().tFunctii),
                         static_cast<rr::data::Dataset*>(&dm().tCaseAsigurari)})
            ds->refresh();
        // As "Salariati" of the maintenance menu leaves things: the section chosen, its people.
        ASSERT_TRUE(dm().tSectii.locate("id", {section}));
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm().tPersonal.setFiltered(true);
        dm().tPersonal.first();
        clerk = std::make_unique<ClerkRole>(dm());
        form = std::make_unique<rr::personnel::TfPersonal>(dm());
    }
    void TearDown() override
    {
        form.reset();
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        clerk.reset();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        FirstMonthTest::TearDown();
    }
    Ui::TfPersonal& ui() { return *form->ui(); }
    // A new employee begun as the clerk begins one: Insert in the list, the name typed.
    void beginNewEmployee()
    {
        rr::test::showInFront(*form);
        key(Qt::Key_Insert);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        ui().e_nume->setFocus();
        rr::test::type("POPESCU");
    }
    QTableView* listOf(rr::controls::TODBAutoCompletitionEdit* edit) { return edit->dropDownGrid(); }

    long long section = 0;
    std::unique_ptr<ClerkRole> clerk;
    std::unique_ptr<rr::personnel::TfPersonal> form;
};

TEST_F(ClerkEmployeeTest, EscInTheHouseListKeepsTheNewEmployee)
{
    beginNewEmployee();
    auto* house = ui().ODBAutoCompletitionEdit2;
    house->setFocus();
    settle();
    ASSERT_NE(listOf(house), nullptr);
    ASSERT_TRUE(listOf(house)->isVisible());
    rr::test::screenshot(*form, "first_month_house_list");
    key(Qt::Key_Escape);
    // The list is closed; the employee is still being entered, with what was typed.
    EXPECT_FALSE(listOf(house)->isVisible());
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Insert);
    EXPECT_EQ(dm().tPersonal.field("nume").asString(), "POPESCU");
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    // Esc again leaves the record, which is asked first; "Nu" keeps it.
    key(Qt::Key_Escape);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salariatul nou nu a fost salvat.\nDoriti sa renuntati la el?"});
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Insert);
    // "Da" gives it up, and nothing was stored.
    dialogs.answer({true});
    form->nav().PressButton(TNav::Renunta);
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    EXPECT_EQ(co().count("personal"), 1);
}

TEST_F(ClerkEmployeeTest, AJobPickedWithAClickIsTheEmployeesJob)
{
    beginNewEmployee();
    auto* job = ui().ODBAutoCompletitionEdit1;
    job->setFocus();
    settle();
    QTableView* list = listOf(job);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // The rows as the list shows them; the one of "ECONOMIST" is clicked.
    int row = -1;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (list->model()->index(i, 0).data().toString() == "ECONOMIST") row = i;
    ASSERT_GE(row, 0);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    const std::string economist = co().scalar("select id from :schema.functii where denumire = 'ECONOMIST'");
    EXPECT_EQ(dm().tPersonal.field("id_functie").asString(), economist);
    EXPECT_EQ(dm().tPersonal.field("functia").asString(), "ECONOMIST");
    EXPECT_EQ(job->text(), "ECONOMIST");
    EXPECT_FALSE(list->isVisible());
    // A double click picks too.
    job->setFocus();
    ui().e_nume->setFocus();
    job->setFocus();
    settle();
    ASSERT_TRUE(list->isVisible());
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (list->model()->index(i, 0).data().toString() == "STRUNGAR") row = i;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    settle();
    EXPECT_EQ(dm().tPersonal.field("functia").asString(), "STRUNGAR");
    EXPECT_EQ(dm().tPersonal.field("id_functie").asString(),
              co().scalar("select id from :schema.functii where denumire = 'STRUNGAR'"));
}

TEST_F(ClerkEmployeeTest, TypingIntoTheProposedPersonnelNumberReplacesIt)
{
    beginNewEmployee();
    ASSERT_EQ(ui().e_marca->text(), "2");
    // Entered with the mouse, as a user does.
    QTest::mouseClick(ui().e_marca, Qt::LeftButton, {}, ui().e_marca->rect().center());
    settle();
    EXPECT_EQ(ui().e_marca->selectedText(), "2");
    rr::test::type("7");
    EXPECT_EQ(ui().e_marca->text(), "7");
    EXPECT_EQ(dm().tPersonal.field("marca").asString(), "7");
}

TEST_F(ClerkEmployeeTest, AJobMadeFromACorCodeKeepsTheWholeName)
{
    const std::string name60 = "inginer constructii civile, industriale si agricole, santier";
    ASSERT_EQ(QString::fromStdString(name60).size(), 60);
    {
        // The code list is the installation's; the set-up gives it, not the clerk.
        clerk.reset();
        co().exec("delete from cor where cod = '999999'");
        dm().db.execParams("insert into cor (cod, denumire) values ('999999', $1)", {name60});
        dm().tCor.refresh();
        clerk = std::make_unique<ClerkRole>(dm());
    }
    beginNewEmployee();
    rr::reference::TfCataCor picker(dm());
    ASSERT_TRUE(dm().tCor.locate("cod", {Value("999999")}));
    EXPECT_EQ(rr::test::runModal(picker, [&] { picker.j2Click(); }), QDialog::Accepted);
    EXPECT_EQ(dm().tPersonal.field("functia").asString(), name60);
    EXPECT_EQ(co().count("functii", "denumire = $1", {Value(name60)}), 1);
    EXPECT_EQ(dm().tPersonal.field("id_functie").asString(),
              co().scalar("select id from :schema.functii where denumire = $1", {Value(name60)}));
    dialogs.answer({true});
    form->nav().PressButton(TNav::Renunta);
    clerk.reset();
    co().exec("delete from cor where cod = '999999'");
}

TEST_F(FirstMonthTest, ABackupStartedFromAnotherFolderWritesNothingThere)
{
    const fs::path root = fs::temp_directory_path() / ("rr_first_month_" + std::to_string(::getpid()));
    const fs::path started = root / "pornit", data = root / "date";
    fs::remove_all(root);
    fs::create_directories(started);
    const fs::path previous = fs::current_path();
    fs::current_path(started);
    ::setenv("RIRADUR_DATA", data.c_str(), 1);
    dm().administrare = true;
    const auto outcome = rr::admin::SaveBackup(dm(), nullptr, true, {}, {});
    ::unsetenv("RIRADUR_DATA");
    fs::current_path(previous);
    EXPECT_EQ(outcome, rr::admin::BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(fs::is_empty(started));
    ASSERT_TRUE(fs::is_directory(data / "backup"));
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "backup"), fs::directory_iterator()), 1);
    fs::remove_all(root);
}
