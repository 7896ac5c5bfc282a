// The windows of the persons paid outside the payroll, offscreen, as the payroll clerk opens
// them: the main window's "Module", its "Alti beneficiari de venit" and "Sectii conventii".
// The persons form adds, edits and deletes persons, enters the month's payment (also as a net
// amount), prints the statement and the payslips (read back from their PDFs), runs the
// delete-all questions, the import and export through its buttons and the year data prompt;
// the section picker and the sections editor; the visitor refused.

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payschemes/ConventionForms.h"
#include "payschemes/Conventions.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareBanciForm.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <map>

using namespace rr::payschemes;
using rr::test::key;
using rr::test::screenshot;
using rr::test::settle;
using rr::test::whenShown;

namespace {

// Passed to RunningProgram in SetUp. It covers the four groups of windows the tests go through:
// the report preview, the banks editor of the reference forms, the TfModule menu of the exchange
// forms and the convention forms themselves.
void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    RegisterConventionForms();
}

// One company per kind of user, opened on first request and kept for the tests that follow. SetUp
// resets its content instead of opening a new one.
std::map<rr::test::UserKind, std::unique_ptr<rr::test::OpenCompany>> companies;
// Closes the companies when the test run ends, while main is still active, instead of leaving them
// to the destruction of globals, whose order across source files is not fixed.
class Companies : public ::testing::Environment {
public:
    void TearDown() override { companies.clear(); }
};
// The static initializer registers the environment before the tests start. GoogleTest takes
// ownership of the object, so it must not be deleted here; the variable exists only to make the
// call happen.
[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new Companies);

rr::test::OpenCompany& companyAs(rr::test::UserKind kind)
{
    // The lookup inserts an empty pointer for a kind not seen before, and the next line fills it.
    // The name ends in the enum's number, so the clerk and the visitor work in different
    // companies. If opening throws, the pointer stays empty and the next call tries again.
    auto& c = companies[kind];
    if (!c) c = std::make_unique<rr::test::OpenCompany>("convwin" + std::to_string(int(kind)), rr::test::kDefaultAppIni, kind);
    return *c;
}

// Writes the report to a temporary PDF, keeps a copy for a person to look at, and returns what
// pdftotext reads back from it. The tests thus search the printed text and not the data handed to
// the report. It needs pdftotext on the path; without it the text is empty and the searches for
// expected words fail.
std::string pdfText(rr::preview::Report& report, const std::string& name)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    report.writePdf(pdf);
    // RIRADUR_SCREENSHOTS names the folder for the kept copies; unset or empty, they go to
    // "screenshots" under the current directory.
    QString keep = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (keep.isEmpty()) keep = QDir::currentPath() + "/screenshots";
    QDir().mkpath(keep);
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first or it would
    // stay in place of the new one.
    QFile::remove(keep + "/" + QString::fromStdString(name) + ".pdf");
    QFile::copy(QString::fromStdString(pdf), keep + "/" + QString::fromStdString(name) + ".pdf");
    QProcess p;
    // "-layout" keeps the columns of the page side by side, and the final "-" sends the text to
    // standard output.
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

// Types a text into an edit as the clerk does: the focus there, the old text selected away.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // Deleting and typing by key events makes the edit emit textEdited as for a real user; setText
    // would change the content without that signal.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    settle();
}

// Selects the item whose data or shown text equals the value. There is no early exit, so with
// several matches the last one wins, and a value that is not in the list leaves the box as it was.
void choose(rr::controls::DbComboBox* box, const QString& value)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == value || box->itemText(i) == value) {
            box->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
            // user, so it is emitted by hand for handlers that listen to it.
            emit box->activated(i);
        }
    settle();
}

// Each test gets a reset company, scripted answers in place of real dialogs and a newly started
// program. Tests reach the windows through the modules menu and then check the database, the
// recorded dialog texts and the report texts.
class ConventionWindows : public ::testing::Test {
protected:
    // The default argument lets GoogleTest construct the fixture without parameters, while a
    // derived fixture can pass another kind of user.
    explicit ConventionWindows(rr::test::UserKind kind = rr::test::UserKind::PayrollClerk) : kind_(kind) {}
    void SetUp() override
    {
        // The order matters: the company is reset first, the scripted dialogs are in place before
        // the program starts, and the settings are written before the program is built on them.
        co().reset();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        setNetEntry(false);
        co().exec("update :schema.parametri set folosescsectiiconventii = false, zilelucratoare = 21, normamedie = 8");
        // The update went straight to the database, so the open dataset must be reloaded to see
        // it.
        dm().tParametrii.refresh();
        program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms);
        // Replaces the preview with a hook that stores the report's text. The number in the name
        // is the count before the new text is added, so the first report ends in "_0" and the
        // second in "_1", and their kept PDFs do not overwrite each other.
        conventionForms().fdda->showReport = [this](rr::preview::Report& r) {
            reports.push_back(pdfText(r, r.name() + "_" + std::to_string(reports.size())));
        };
    }
    void TearDown() override
    {
        // The program goes first, so that no window is left using the datasets. The company
        // outlives the test, so an edit still pending is cancelled before the next one starts. The
        // dialog guard goes last, which keeps questions raised during closing in the script.
        program.reset();
        for (auto* ds : {&dm().tdda, &dm().tsdda})
            if (ds->isEditing()) ds->cancel();
        guard_.reset();
    }
    rr::test::OpenCompany& co() { return companyAs(kind_); }
    rr::data::Tdm& dm() { return co().dm(); }
    // Switches entry by net amount on or off in the company's app.ini. NetEntryFindsTheGross calls
    // it after SetUp has already started the program, and expects the persons form to follow it.
    void setNetEntry(bool on)
    {
        rr::data::IniFile ini(co().folder() + "/app.ini");
        ini.write(rr::data::kConfigSection, "culegSumeNete", on ? "1" : "0");
        ini.save();
    }
    // Needed after rows are written by SQL behind the datasets' back. Datasets that are not open
    // are skipped.
    void refresh()
    {
        for (auto* ds : {&dm().tdda, &dm().tsdda, &dm().tSectiiConventii, &dm().tBanci, &dm().tCaseAsigurari})
            if (ds->active()) ds->refresh();
    }
    // The modules menu's button with the hot key, with steps on the window of class W it opens.
    template <class W>
    bool throughTheMenu(const QString& hotKey, const std::function<void(W&)>& steps)
    {
        // Each whenShown is set up before the click that opens its window, because the steps run
        // while that click is still being handled. The flag stays false if the window never
        // appears, which is why callers wrap the call in EXPECT_TRUE.
        bool reached = false;
        whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
            EXPECT_TRUE(menu.button(hotKey)->isEnabled());
            whenShown<W>([&](W& w) {
                reached = true;
                steps(w);
                // A window the steps left open would hold up the menu's click, so it is closed
                // here; steps that closed it themselves are not followed by a second reject.
                if (w.isVisible()) w.reject();
            });
            menu.button(hotKey)->ActionExecute();
            menu.reject();
        });
        program->clickMenuButton(9);
        return reached;
    }
    bool inThePersons(const std::function<void(Tfdda&)>& steps) { return throughTheMenu<Tfdda>("E", steps); }

    // The guard holds the address of this object, so it must live longer. guard_ is declared later
    // and is therefore destroyed earlier.
    rr::ScriptedDialogs dialogs;
    std::unique_ptr<rr::test::RunningProgram> program;
    std::vector<std::string> reports;

private:
    rr::test::UserKind kind_;
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

TEST_F(ConventionWindows, AddEditPaymentAndStatement)
{
    // This person already holds the code that the new person will be given below, so the duplicate
    // check has a row to find.
    const long long other = std::stoll(co().scalar(
        "insert into :schema.dda (tip, nume, prenume, cnp, platestepensie, platestesanatate, procentimpozit, deducere, "
        "tip_plata) values (1, 'ALTUL', 'ION', '1800101221144', true, true, 10, 0, 2) returning id"));
    co().setupDb().execParams("insert into " + co().prefix() + "sdda (idpers, luna, anul, zile, venit) values ($1, $2, $3, 1, 1000)",
                              {other, dm().lunaCurenta, dm().anulCurent});
    // A payment whose person is gone goes at the next show.
    co().exec("insert into :schema.sdda (idpers, luna, anul, venit) values (99999, 1, 2000, 5)");
    refresh();
    // The month before the working month, wrapping at the start of the year: 5 gives 4, 1 gives
    // 12. It is the expected luna_venit of the payment entered below.
    const int previous = dm().lunaCurenta == 1 ? 12 : dm().lunaCurenta - 1;
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        EXPECT_EQ(co().count("sdda", "idpers = 99999"), 0);
        // This is the browsing state: Panel1 enabled, Panel2 not. Later checks of Panel1 use it as
        // the sign that an add or an edit has ended.
        EXPECT_TRUE(f.Panel1->isEnabled());
        EXPECT_FALSE(f.Panel2->isEnabled());
        EXPECT_TRUE(f.Panel3->isVisible());
        EXPECT_FALSE(f.Edit1->isVisible());
        screenshot(f, "Tfdda");
        // A new person of type 16, whose code is another's: warned, saved.
        f.b1->click();
        settle();
        EXPECT_TRUE(f.adding());
        EXPECT_FALSE(f.Panel3->isVisible());
        typeInto(f.DBEdit1, "nou");
        typeInto(f.DBEdit2, "prenume");
        typeInto(f.DBEdit3, "1800101221144");
        // Enter in the code field is what sets off the search for another person with the same
        // code.
        QTest::keyClick(f.DBEdit3, Qt::Key_Return);
        settle();
        choose(f.JvDBComboBox3, "16");
        // Type 16 is paid by the hour, so the label of the days field changes to hours.
        EXPECT_EQ(f.lZile->text(), "Ore");
        screenshot(f, "Tfdda_persoana");
        f.c1->click();
        settle();
        EXPECT_FALSE(f.adding());
        EXPECT_TRUE(f.Panel1->isEnabled());
        EXPECT_EQ(f.lZile->text(), "Ore");
        EXPECT_TRUE(f.DBEdit8->isVisible());
        // Editing the same person does not report his own code; Esc gives the edit up and the
        // form stays open.
        dialogs.clear();
        f.b2->click();
        settle();
        QTest::keyClick(f.DBEdit3, Qt::Key_Return);
        settle();
        QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(dm().tdda.isEditing());
        EXPECT_TRUE(f.Panel1->isEnabled());
        // The month's payment: days (hours) and gross.
        f.b4->click();
        settle();
        EXPECT_TRUE(f.Panel3->isEnabled());
        // The three values are followed to the database: 40 must arrive in zile, 2000 in venit and
        // 500 in suma_card.
        typeInto(f.DBEdit4, "40");
        typeInto(f.DBEdit5, "2000");
        typeInto(f.DBEdit6, "500");
        screenshot(f, "Tfdda_plata");
        f.s1->click();
        settle();
        // The statement of the month.
        f.JvXPButton1->click();
        settle();
    }));
    const auto texts = dialogs.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cnp existent la ALTUL ION"), texts.end());
    // The texts were cleared before the edit, so the single warning counted here comes from Enter
    // during the edit, where ALTUL still has the same code.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Cnp existent la ALTUL ION"), 1) << "the edit reported its own row";
    // The name was typed as "nou", so finding "NOU" also shows that names are stored in capitals.
    // The assertion stops the test on an empty result, which std::stoll would answer with an
    // exception.
    const std::string id = co().scalar("select id from :schema.dda where nume = 'NOU'");
    ASSERT_FALSE(id.empty());
    // The 10 percent tax and the pension flag were not typed, so they are the values a new person
    // starts with.
    EXPECT_EQ(co().scalar("select prenume || '/' || tip || '/' || procentimpozit || '/' || platestepensie from :schema.dda "
                          "where id = $1",
                          {std::stoll(id)}),
              "PRENUME/16/10/true");
    // No section chosen: the section stays unset.
    EXPECT_EQ(co().scalar("select coalesce(idsectie::text, 'null') from :schema.dda where id = $1", {std::stoll(id)}), "null");
    EXPECT_EQ(co().scalar("select zile || '/' || venit || '/' || suma_card || '/' || luna_venit from :schema.sdda where "
                          "idpers = $1 and luna = $2 and anul = $3",
                          {std::stoll(id), dm().lunaCurenta, dm().anulCurent}),
              "40/2000/500/" + std::to_string(previous));
    ASSERT_EQ(reports.size(), 1u);
    // The expected net comes from the same database function for the same month, so the check
    // holds whatever the tax rules give for 2000 gross.
    const std::string net = co().scalar("select salnet from :schema.calcul_stat_dda($1, $2) where idpers = $3",
                                        {dm().lunaCurenta, dm().anulCurent, std::stoll(id)});
    EXPECT_NE(reports[0].find("NOU PRENUME"), std::string::npos);
    EXPECT_NE(reports[0].find(net), std::string::npos);
    EXPECT_NE(reports[0].find("Stat plata"), std::string::npos);
}

TEST_F(ConventionWindows, NetEntryFindsTheGross)
{
    setNetEntry(true);
    const auto conv = co().addConventionPersons();
    refresh();
    std::string netTyped;
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        // With net entry on, the clerk types into Edit1 and the gross field is locked, so the
        // gross can only come from the calculation.
        EXPECT_TRUE(f.Edit1->isVisible());
        EXPECT_FALSE(f.DBEdit5->isEnabled());
        // A failed ASSERT inside the steps leaves only the lambda, not the test. throughTheMenu
        // then still closes the window, and the checks after it run.
        ASSERT_TRUE(dm().tdda.locate("id", {conv.persons[1]}));
        settle();
        f.b4->click();
        settle();
        // A net no gross reaches is told and leaves the gross.
        typeInto(f.Edit1, "abc");
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        settle();
        typeInto(f.Edit1, "4000");
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        settle();
        screenshot(f, "Tfdda_net");
        f.s1->click();
        settle();
        f.JvXPButton3->click();   // the payslips
        settle();
    }));
    EXPECT_NE(std::find(dialogs.texts().begin(), dialogs.texts().end(), "Introduceti o valoare numerica!!!"),
              dialogs.texts().end());
    // The check goes the opposite way from the entry: the net is calculated again from the stored
    // gross and must be exactly the 4000 typed.
    EXPECT_EQ(co().scalar("select salnet from :schema.calcul_stat_dda($1, $2) where idpers = $3",
                          {dm().lunaCurenta, dm().anulCurent, conv.persons[1]}),
              "4000");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("IONESCU ANA MARIA"), std::string::npos);
    EXPECT_NE(reports[0].find("4000"), std::string::npos);
    EXPECT_NE(reports[0].find("FLUTURAS"), std::string::npos);
}

TEST_F(ConventionWindows, DeleteAllQuestionsAndDeletePerson)
{
    const auto conv = co().addConventionPersons();
    refresh();
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        // Yes to "Apasati NO pentru a continua!!!" deletes nothing.
        dialogs.answer({true, true});
        f.JvXPButton9->click();
        settle();
        EXPECT_EQ(co().count("dda"), 6);
        // One person with his payments.
        ASSERT_TRUE(dm().tdda.locate("id", {conv.persons[0]}));
        dialogs.answer({true, true});
        f.b3->click();
        settle();
        // Five of the six persons are left, and the next check makes sure the payments went with
        // the person instead of staying without an owner.
        EXPECT_EQ(co().count("dda"), 5);
        EXPECT_EQ(co().count("sdda", "idpers = $1", {conv.persons[0]}), 0);
        // All: yes, no, yes.
        dialogs.answer({true, false, true});
        f.JvXPButton9->click();
        settle();
    }));
    EXPECT_EQ(co().count("dda"), 0);
    EXPECT_EQ(co().count("sdda"), 0);
    // No scripted answer may be left over. The three runs supply 2, 2 and 3 answers, so a question
    // that was no longer asked would show up here.
    EXPECT_TRUE(dialogs.allAnswered());
    const auto texts = dialogs.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sunteti sigur/a ca doriti sa stergeti toate pesoanele?"), texts.end());
}

TEST_F(ConventionWindows, SectionsPickerScopeAndEditor)
{
    const auto conv = co().addConventionPersons();
    co().exec("update :schema.parametri set folosescsectiiconventii = true");
    // No section has the id 7, so this person belongs to a section that does not exist; the editor
    // has to deal with it below.
    co().exec("update :schema.dda set idsectie = 7 where id = " + std::to_string(conv.persons[5]));
    refresh();
    dm().tParametrii.refresh();
    // Esc in the picker opens nothing.
    bool opened = false;
    // throughTheMenu does not fit here, since with sections in use the picker comes between the
    // menu and the persons form.
    whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
        whenShown<TfSelSectiiConventii>([&](TfSelSectiiConventii& pick) {
            screenshot(pick, "TfSelSectiiConventii");
            QTest::keyClick(pick.DBGrid1, Qt::Key_Escape);
        });
        // Watched only while the picker's answer is handled.
        QPointer<QTimer> watch = rr::test::whenModal([](QWidget* w) { return qobject_cast<Tfdda*>(w) != nullptr; },
                                                     [&](QWidget* w) {
                                                         opened = true;
                                                         // Should the form open after all, it is closed at
                                                         // once so that the test can go on and report it.
                                                         static_cast<QDialog*>(w)->reject();
                                                     });
        menu.button("E")->ActionExecute();
        settle();
        // The QPointer is null if the timer is already gone. A watch still waiting must be
        // removed, or it would catch and close the persons form opened later in this test.
        if (watch) delete watch.data();
        menu.reject();
    });
    program->clickMenuButton(9);
    EXPECT_FALSE(opened);
    // The editor adopts the orphan section 7 once, and keeps a section whose persons are kept.
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(throughTheMenu<TfSectiiConventii>("F", [&](TfSectiiConventii& e) {
            if (round == 0) screenshot(e, "TfSectiiConventii");
            if (round == 1) {
                ASSERT_TRUE(dm().tSectiiConventii.locate("id", {conv.sections[1]}));
                // The third yes keeps the section's persons, and a section that still has persons
                // is not removed, so the counts below stay at three sections and six persons.
                dialogs.answer({true, true, true});   // delete, sure, keep the persons
                e.nav().PressButton(rr::reference::TNav::Sterge);
                settle();
            }
        }));
    // The editor was opened twice, so exactly one such row shows that the second opening did not
    // adopt section 7 again.
    EXPECT_EQ(co().count("sectii_conventii", "denumire = 'STAT INITIAL 7'"), 1);
    EXPECT_EQ(co().count("sectii_conventii"), 3);
    EXPECT_EQ(co().count("dda"), 6);
    // Section B chosen: only its persons, its name on the statement, and delete-all only there.
    refresh();
    whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
        whenShown<TfSelSectiiConventii>([&](TfSelSectiiConventii& pick) {
            // The picker takes the row the dataset stands on, so the test moves there first and
            // then confirms with Enter.
            ASSERT_TRUE(dm().tSectiiConventii.locate("id", {conv.sections[1]}));
            QTest::keyClick(pick.DBGrid1, Qt::Key_Return);
        });
        whenShown<Tfdda>([&](Tfdda& f) {
            opened = true;
            EXPECT_EQ(dm().tdda.recordCount(), 2);
            screenshot(f, "Tfdda_sectie");
            f.JvXPButton1->click();
            settle();
            // The same yes, no, yes as for deleting everyone, but with a section chosen only its
            // two persons go: 6 - 2 = 4 are left.
            dialogs.answer({true, false, true});
            f.JvXPButton9->click();
            settle();
            f.reject();
        });
        menu.button("E")->ActionExecute();
        settle();
        menu.reject();
    });
    program->clickMenuButton(9);
    EXPECT_TRUE(opened);
    // The section's filter must be gone once the form is closed, or other users of the dataset
    // would see only that section.
    EXPECT_FALSE(dm().tdda.filtered());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Sectia: CONVENTII B"), std::string::npos);
    EXPECT_NE(reports[0].find("ARENDASU"), std::string::npos);
    EXPECT_EQ(reports[0].find("POPESCU"), std::string::npos);
    EXPECT_EQ(co().count("dda"), 4);
    EXPECT_EQ(co().count("dda", "idsectie = $1", {conv.sections[1]}), 0);
    const auto texts = dialogs.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Sunteti sigur/a ca doriti sa stergeti toate pesoanele\n\rdin aceata sectie?"),
              texts.end());
}

TEST_F(ConventionWindows, YearDataImportExportAndInvalidCodes)
{
    const auto conv = co().addConventionPersons();
    refresh();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    Tfdda& form = *conventionForms().fdda;
    // These two hooks stand in for the folder and file choosers. Both lead to export.txt in the
    // temporary folder, so the import reads what the export has just written.
    form.askFolder = [&](const std::string&) -> std::optional<std::string> { return folder; };
    form.askFile = [&]() -> std::optional<std::string> { return folder + "/export.txt"; };
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        dialogs.answer({true});
        f.JvXPButton7->click();   // export
        settle();
        dialogs.answer({true});
        f.JvXPButton6->click();   // import of the same file
        settle();
        ASSERT_TRUE(dm().tdda.locate("id", {conv.persons[0]}));
        // The prompt offers a field for each month up to the working one: in month 3, v[0] to v[2]
        // are shown and the rest hidden. The handler is set up before the click on JvXPButton4
        // that opens the window.
        whenShown<TfDateAn>([&](TfDateAn& y) {
            for (int m = 0; m < 12; ++m) EXPECT_EQ(y.v[size_t(m)]->isVisible(), m < dm().lunaCurenta) << m;
            screenshot(y, "TfDateAn");
            typeInto(y.v[0], "abc");
            y.JvXPButton1->click();
            settle();
            // A value that is not a number is refused and the window stays open, so the clerk can
            // correct it and confirm again.
            EXPECT_TRUE(y.isVisible());
            typeInto(y.v[0], "700");
            typeInto(y.i[0], "70");
            typeInto(y.dividD, "1500");
            y.JvXPButton1->click();
        });
        f.JvXPButton4->click();
        settle();
        f.JvXPButton8->click();   // every code valid
        settle();
    }));
    EXPECT_EQ(co().scalar("select bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1 and luna = 1 and anul = $2",
                          {conv.persons[0], dm().anulCurent}),
              "700/70");
    EXPECT_EQ(co().scalar("select divid_d from :schema.dda where id = $1", {conv.persons[0]}), "1500");
    EXPECT_TRUE(std::filesystem::exists(folder + "/export.txt"));
    // Importing the exported file must recognise the persons already there; six remain, not
    // twelve.
    EXPECT_EQ(co().count("dda"), 6);
    const auto texts = dialogs.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Introduceti o valoare numerica!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Nu exista CNP-uri eronate!"), texts.end());
}

TEST_F(ConventionWindows, YearMonthsFollowTheWorkingMonthAndRecalculation)
{
    const auto conv = co().addConventionPersons();
    // Remembered because the loop moves the working month, and the recalculation at the end needs
    // the month that has the persons' payments.
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    co().exec("update :schema.dda set dataangajarii = null");
    dm().setWorkingMonth(3, anul);
    refresh();
    // Two months in a row show that the fields are worked out at each opening: three visible in
    // month 3, four in month 4.
    for (int month : {3, 4}) {
        dm().setWorkingMonth(month, anul);
        EXPECT_TRUE(inThePersons([&](Tfdda& f) {
            ASSERT_TRUE(dm().tdda.locate("id", {conv.persons[0]}));
            whenShown<TfDateAn>([&](TfDateAn& y) {
                for (int m = 0; m < 12; ++m) EXPECT_EQ(y.v[size_t(m)]->isVisible(), m < month) << month << " " << m;
                // The last visible field is filled: 300 in v[2] for month 3, 400 in v[3] for month
                // 4. The tax field is left blank, so the stored pairs are "300/0" and "400/0".
                typeInto(y.v[size_t(month - 1)], QString::number(100 * month));
                y.JvXPButton1->click();
            });
            f.JvXPButton4->click();
            settle();
        }));
        // The month shown last is saved; a blank month is 0.
        EXPECT_EQ(co().scalar("select bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1 and luna = $2 and "
                              "anul = $3",
                              {conv.persons[0], month, anul}),
                  std::to_string(100 * month) + "/0");
        // January was shown but left blank, so it is stored as "0/0". That expectation is not
        // applied when January is the month the company started in.
        EXPECT_EQ(co().scalar("select bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1 and luna = 1 and "
                              "anul = $2",
                              {conv.persons[0], anul}),
                  luna == 1 ? co().scalar("select bazaimpozit || '/' || impozit from :schema.sdda where idpers = $1 and "
                                          "luna = 1 and anul = $2",
                                          {conv.persons[0], anul})
                            : "0/0");
    }
    // "Recalcul valori" writes the statement's tax of the year into the month's rows.
    dm().setWorkingMonth(luna, anul);
    refresh();
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        dialogs.answer({true});
        f.JvXPButton5->click();
        settle();
        // The progress text is hidden again once the recalculation is done.
        EXPECT_FALSE(f.status->isVisible());
    }));
    EXPECT_EQ(co().scalar("select impozit from :schema.sdda where idpers = $1 and luna = $2 and anul = $3",
                          {conv.persons[0], luna, anul}),
              co().scalar("select impozit from :schema.calcul_stat_dda($1, $2) where idpers = $3", {luna, anul, conv.persons[0]}));
}

TEST_F(ConventionWindows, BankAddedFromTheLookupAndStatementChecks)
{
    const auto conv = co().addConventionPersons();
    refresh();
    auto* banks = rr::reference::referenceForms().fActualizareBanciForm;
    // The pointer is used below both as the timer's context and to press the editor's button, so
    // the test cannot go on without it.
    ASSERT_NE(banks, nullptr);
    int again = 0;
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        ASSERT_TRUE(dm().tdda.locate("id", {conv.persons[0]}));
        f.b2->click();
        settle();
        // A bank typed that is not in the list: the banks editor opens on it, its confirmation
        // stores it and the person takes it.
        f.ODBAutoCompletitionEdit1->setFocus();
        f.ODBAutoCompletitionEdit1->selectAll();
        QTest::keyClick(f.ODBAutoCompletitionEdit1, Qt::Key_Delete);
        // Queued before the typing, because the key press opens the banks editor and returns only
        // after it closes. The timer fires inside the editor's own event loop, checks that a new
        // bank is being inserted and confirms it.
        QTimer::singleShot(0, banks, [&] {
            settle();
            EXPECT_EQ(dm().tBanci.state(), rr::data::DatasetState::Insert);
            banks->nav().ClickPost();
        });
        rr::test::type("Z");
        settle();
        EXPECT_EQ(co().count("banci", "denumire = 'Z'"), 1);
        // Back in the lookup, Enter leaves it with the new bank.
        EXPECT_EQ(QApplication::focusWidget(), f.ODBAutoCompletitionEdit1);
        rr::test::key(Qt::Key_Return);
        f.c1->click();
        settle();
        // A second click while the statement is in its preview does nothing.
        f.showReport = [&](rr::preview::Report&) {
            ++again;
            // Clicks the statement button again from within its own preview. If the form did not
            // ignore it, the hook would run again and the count would pass 1.
            f.JvXPButton1->click();
        };
        f.JvXPButton1->click();
        settle();
        // Without the month's working days nothing is printed.
        co().exec("update :schema.parametri set zilelucratoare = 0");
        // The hook is still in place, so a statement printed here would also raise the count
        // checked at the end.
        f.JvXPButton1->click();
        settle();
        co().exec("update :schema.parametri set zilelucratoare = 21");
    }));
    EXPECT_EQ(co().scalar("select b.denumire from :schema.dda d join :schema.banci b on b.id = d.idbanca where d.id = $1",
                          {conv.persons[0]}),
              "Z");
    EXPECT_EQ(again, 1);
    EXPECT_EQ(dialogs.texts().back(),
              "Zile lucratoare sau normamedie de la 7.2. Parametrii aplicatiei, nu au valori corecte !!!");
    // Puts back the hook of SetUp, since the one set in this test refers to its local counter,
    // which ends with the test.
    conventionForms().fdda->showReport = [this](rr::preview::Report& r) {
        reports.push_back(pdfText(r, r.name() + "_" + std::to_string(reports.size())));
    };
}

TEST_F(ConventionWindows, ModulesMenuOffersBoth)
{
    whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
        // SetUp leaves the use of sections switched off, so both windows must be on offer without
        // it.
        EXPECT_TRUE(menu.button("E")->isEnabled());
        EXPECT_TRUE(menu.button("F")->isEnabled());
        screenshot(menu, "TfModule_conventii");
        menu.reject();
    });
    program->clickMenuButton(9);
}

// The other kind of user gives these tests their own company through companyAs. The tests of the
// base fixture are not run again for this class.
class VisitorWindows : public ConventionWindows {
protected:
    VisitorWindows() : ConventionWindows(rr::test::UserKind::Visitor) {}
};

TEST_F(VisitorWindows, RefusedEveryChange)
{
    co().addConventionPersons();
    refresh();
    EXPECT_TRUE(inThePersons([&](Tfdda& f) {
        // The buttons that change data or start a change. The statement, the payslips, the export
        // and the check of codes are not in the list.
        for (QPushButton* b : {f.b1, f.b2, f.b3, f.b4, f.JvXPButton4, f.JvXPButton5, f.JvXPButton6, f.JvXPButton9}) {
            dialogs.clear();
            b->click();
            settle();
            // Comparing the whole list shows that the refusal is the only dialog: no question was
            // asked before it.
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}))
                << b->text().toStdString();
            // Still in the browsing state, so the refused click did not start an edit.
            EXPECT_TRUE(f.Panel1->isEnabled());
        }
    }));
    EXPECT_EQ(co().count("dda"), 6);
}

} // namespace
