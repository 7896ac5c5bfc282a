// The windows of the other print commands, offscreen over the shared pay company: the menu's
// buttons now enabled and "Stat lichidare" handing the other kinds to their commands, the
// deduction picker, "Selectare sume" and its toggle, "Sume alte perioade" adding, changing and
// deleting sums with its toggles by kind, the incentives editor writing the sums of the split
// rows, and the choice of the other payrolls. Each window is photographed; the printed forms of
// the commands are rendered to pictures of their first page.

#include "payroll/OtherStatements.h"
#include "payroll/PayRun.h"
#include "payroll/TfAlteSume.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfSelAlteSume.h"
#include "payroll/TfSelProiect.h"
#include "payroll/TfSelRetineri.h"
#include "payschemes/TfAlteState.h"
#include "payschemes/TfStimulente.h"
#include "ui_TfAlteState.h"
#include "ui_TfAlteSume.h"
#include "ui_TfSelAlteSume.h"
#include "ui_TfStimulente.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "reference/TNav.h"
#include "reference/TfSelSectie.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QTimer>

#include <filesystem>

#include <unistd.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::data::Value;
using rr::test::key;
using rr::test::settle;

namespace {

std::string shotsFolder()
{
    const QByteArray env = qgetenv("RIRADUR_SCREENSHOTS");
    return env.isEmpty() ? (std::filesystem::current_path() / "screenshots").string() : env.toStdString();
}

class OtherFormsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({2, 3});
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
    }
    void TearDown() override
    {
        dm().guest = dm().administrare = false;
        co().exec("update :schema.parametri set tipsalarizare = 0");
        CompanyWindowTest::TearDown();
    }
    rr::test::PayCompany pay;
};

TEST_F(OtherFormsTest, TheMenuEnablesTheOtherCommandsAndStatLichidareHandsTheOtherKindsOn)
{
    rr::reference::TfSelSectie selSectie(dm());
    PayRun payRun(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
    OtherStatements other(dm(), co().modules().extra_dm());
    std::vector<std::string> shown;
    auto record = [&](rr::preview::Report& r) {
        shown.push_back(r.name());
        // One page of each form the menu prints here, as a picture.
        const std::string pdf = shotsFolder() + "/form-" + r.name() + ".pdf";
        std::filesystem::create_directories(shotsFolder());
        r.writePdf(pdf);
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + shotsFolder() + "/form-" + r.name() + "'");
        std::filesystem::remove(pdf);
        return 1;
    };
    payRun.preview = record;
    other.preview = record;
    std::optional<int> kind = 1;
    payRun.prompts.statementKind = [&] { return kind; };
    payRun.prompts.sections = [&] { return std::optional<std::vector<long long>>(std::vector<long long>{pay.sections[0]}); };
    other.prompts.sections = payRun.prompts.sections;
    other.prompts.summaryKind = [](bool) { return std::optional<int>(0); };
    other.prompts.deduction = [&] {
        return std::optional<long long>(std::stoll(co().scalar("select id from :schema.retineri where denumire = 'CHIRIE'")));
    };
    other.prompts.otherSums = [](const std::vector<std::string>&) { return std::optional<OtherSumsAnswer>(OtherSumsAnswer{4}); };
    co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) select id, " + std::to_string(dm().lunaCurenta) + ", " +
              std::to_string(dm().anulCurent) + ", 50, 1500 from :schema.personal");
    std::vector<long long> sumsShown;
    TfLichidare::Openers o;
    o.fSelSectie = &selSectie;
    o.other = &other;
    o.alteSume = [&](long long section) { sumsShown.push_back(section); };
    TfLichidare menu(dm(), payRun, o);
    rr::test::showInFront(menu);

    std::string states;
    for (rr::TVeskoButton* b : menu.buttons()) states += b->firstCaption().toStdString() + (b->isEnabled() ? "+" : "-");
    // 0, B, I, J are the writing commands (wired with their own work); 6, 8, F stay for later;
    // 1, 2 and A have no window in this test.
    EXPECT_EQ(states, "1-2-3+4+5+6-7+8-9+0-A-B-C+D+E+F-G+I-J-");

    menu.button("3")->ActionExecute();   // kind 1: the cash list
    EXPECT_EQ(shown, std::vector<std::string>{"qrListaPlata"});
    kind = 0;                            // the pay register, with its own questions
    menu.button("3")->ActionExecute();
    EXPECT_EQ(shown, (std::vector<std::string>{"qrListaPlata", "qrStatLichidare"}));
    EXPECT_TRUE(bool(payRun.prompts.statementKind));
    EXPECT_EQ(payRun.prompts.statementKind(), std::optional<int>(0));
    kind = std::nullopt;
    shown.clear();
    menu.button("7")->ActionExecute();
    menu.button("9")->ActionExecute();
    menu.button("G")->ActionExecute();
    EXPECT_EQ(shown, (std::vector<std::string>{"qrDetaliiSporuri", "qrBorderouRetineri", "qrStatAlteSume"}));
    QTimer::singleShot(0, [&] {
        settle();
        dm().tSectii.locate("id", {Value(pay.sections[1])});
        key(Qt::Key_Return);
    });
    menu.button("E")->ActionExecute();
    EXPECT_EQ(sumsShown, std::vector<long long>{pay.sections[1]});
    menu.hide();
}

TEST_F(OtherFormsTest, TheDeductionPickerAnswersTheCurrentDeduction)
{
    TfSelRetineri picker(dm());
    long long chirie = std::stoll(co().scalar("select id from :schema.retineri where denumire = 'CHIRIE'"));
    const int result = rr::test::runModal(picker, [&] {
        rr::test::screenshot(picker, "TfSelRetineri");
        EXPECT_EQ(dm().qRetineri.recNo(), 1);
        dm().qRetineri.locate("id", {Value(chirie)});
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.chosenId(), chirie);
    EXPECT_EQ(rr::test::runModal(picker, [] { key(Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(picker.chosenId(), 0);

    co().exec("insert into :schema.note (cod, denumire) values ('P', 'PROIECT')");
    dm().tNoteTavrel.open();
    TfSelProiect projects(dm());
    EXPECT_EQ(rr::test::runModal(projects, [&] {
        rr::test::screenshot(projects, "TfSelProiect");
        key(Qt::Key_Return);
    }), QDialog::Accepted);
    EXPECT_EQ(projects.chosenName(), "PROIECT");
    EXPECT_EQ(projects.windowTitle(), "Selecteaza proiect");
}

TEST_F(OtherFormsTest, SelectareSumeKeepsTheKindAndEnablesTheSectionsOnlyWhileTicked)
{
    TfSelAlteSume form;
    EXPECT_EQ(form.windowTitle(), "Selectare sume");
    EXPECT_EQ(form.ui()->ComboBox1->count(), 7);
    EXPECT_EQ(form.ui()->ComboBox1->currentText(), "Hotarare Judecatoreasca");
    form.setSections({"A", "B", "C"});
    EXPECT_FALSE(form.ui()->ComboBox2->isEnabled());
    const int result = rr::test::runModal(form, [&] {
        form.ui()->CheckBox1->click();
        EXPECT_TRUE(form.ui()->ComboBox2->isEnabled());
        form.ui()->ComboBox1->setCurrentIndex(4);
        form.ui()->ComboBox2->setCurrentIndex(2);
        rr::test::screenshot(form, "TfSelAlteSume");
        form.ui()->j1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const OtherSumsAnswer a = form.answer();
    EXPECT_EQ(a.kindIndex, 4);
    EXPECT_TRUE(a.onlySection);
    EXPECT_EQ(a.sectionIndex, 2);
    // The next use keeps the kind; the sections are filled again with nothing chosen.
    form.setSections({"A", "B"});
    EXPECT_EQ(rr::test::runModal(form, [&] {
        form.ui()->CheckBox1->click();
        EXPECT_FALSE(form.ui()->ComboBox2->isEnabled());
        form.ui()->j2->click();
    }), QDialog::Rejected);
    EXPECT_EQ(form.answer().kindIndex, 4);
    EXPECT_EQ(form.answer().sectionIndex, -1);
    EXPECT_FALSE(form.answer().onlySection);
}

TEST_F(OtherFormsTest, SumeAltePerioadeAddsChangesAndDeletesAPersonsSumsWithTheirToggles)
{
    TfAlteSume form(dm());
    const long long person = std::stoll(co().scalar(
        "select id from :schema.personal where idsectie = $1 order by nume, prenume limit 1", {Value(pay.sections[0])}));
    auto sums = [&] { return co().count("alte_sume", "idpers = " + std::to_string(person)); };
    // Opened for a section: its persons listed, the sums' table open while it shows, both
    // closed afterwards.
    QTimer::singleShot(0, [&] {
        settle();
        EXPECT_EQ(dm().qPersonal.recordCount(), 3);
        EXPECT_TRUE(dm().tAlteSume.active());
        form.done(QDialog::Rejected);
    });
    form.ShowForSection(pay.sections[0]);
    EXPECT_FALSE(dm().qPersonal.active());
    EXPECT_FALSE(dm().tAlteSume.active());
    // Now driven openly.
    dm().qPersonal.close();
    dm().qPersonal.setSql(TfAlteSume::PersonsSql(dm().prefixSchema, pay.sections[0]));
    dm().qPersonal.open();
    dm().tAlteSume.open();
    rr::test::showInFront(form);
    EXPECT_EQ(dm().qPersonal.recordCount(), 3);
    EXPECT_EQ(dm().qPersonal.field("id").asLargeInt(), person);
    EXPECT_FALSE(form.ui()->jxbf2->isEnabled());
    EXPECT_FALSE(form.ui()->jxbf3->isEnabled());

    struct Case {
        int tip;
        bool contributions, holiday;
    };
    const std::vector<Case> cases = {{10, true, false}, {40, false, true}, {50, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        form.Adauga();
        // The kind chosen in the list as the user chooses it.
        const int at = form.ui()->DBComboBox1->findText(
            QString::fromUtf8(std::find_if(OtherSumKinds().begin(), OtherSumKinds().end(), [&](const OtherSumKind& k) {
                return k.code == c.tip;
            })->caption));
        form.ui()->DBComboBox1->setCurrentIndex(at);
        emit form.ui()->DBComboBox1->activated(at);
        form.ui()->DBEdit1->setFocus();
        form.ui()->DBEdit1->selectAll();
        rr::test::type(QString::number(1000 + c.tip));
        EXPECT_EQ(form.ui()->DBEdit3->isVisible(), c.contributions) << c.tip;
        EXPECT_EQ(form.ui()->Label8->isVisible(), c.contributions) << c.tip;
        EXPECT_EQ(form.ui()->DBCheckBox1->isVisible(), c.holiday) << c.tip;
        if (c.tip == 10) rr::test::screenshot(form, "TfAlteSume");
        form.DeAcord();
        ++n;
        EXPECT_EQ(sums(), n);
        EXPECT_EQ(co().scalar("select suma from :schema.alte_sume where idpers = $1 and tip = $2", {Value(person), Value(c.tip)}),
                  std::to_string(1000 + c.tip));
        EXPECT_TRUE(form.ui()->jxbf2->isEnabled());
        // The row shown is the one just written, and the toggles follow it.
        EXPECT_EQ(dm().qAlteSume.field("tip").asInteger(), c.tip);
        EXPECT_EQ(form.ui()->DBEdit3->isVisible(), c.contributions);
        EXPECT_EQ(form.ui()->DBCheckBox1->isVisible(), c.holiday);
    }
    EXPECT_EQ(co().scalar("select luna || '/' || anul from :schema.alte_sume where tip = 40"),
              std::to_string(dm().lunaCurenta) + "/" + std::to_string(dm().anulCurent));
    // Change the current one (the thirteenth salary) and delete the court decision.
    form.Modifica();
    form.ui()->DBEdit1->setFocus();
    form.ui()->DBEdit1->selectAll();
    rr::test::type("777");
    form.DeAcord();
    EXPECT_EQ(co().scalar("select suma from :schema.alte_sume where tip = 50"), "777");
    dm().qAlteSume.locate("tip", {Value(10)});
    settle();
    // Asked first: "No" keeps it, "Yes" deletes it.
    dialogs.answer({false, true});
    form.Sterge();
    EXPECT_EQ(sums(), 3);
    form.Sterge();
    EXPECT_EQ(sums(), 2);
    EXPECT_EQ(co().count("alte_sume", "tip = 10"), 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, "Doriti stergerea inregistrarii curente?"));
    dialogs.clear();
    // A cancelled add writes nothing.
    form.Adauga();
    form.Renunta();
    EXPECT_EQ(sums(), 2);
    // The visitor is refused every write.
    dm().guest = true;
    form.Adauga();
    form.Modifica();
    form.Sterge();
    EXPECT_EQ(sums(), 2);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, rr::reference::kNoRightsMessage));
    form.hide();
    dm().tAlteSume.close();
    dm().qAlteSume.close();
    dm().qPersonal.close();
}

TEST_F(OtherFormsTest, TheIncentivesEditorWritesTheSumsOfTheSplitRowsIntoThePayLine)
{
    rr::payschemes::TfStimulente form(dm());
    dm().qSalarizare.close();
    dm().qSalarizare.paramByName("idsectie") = Value(pay.sections[1]);
    dm().qSalarizare.open();
    const long long person = dm().qSalarizare.field("idpers").asLargeInt();
    std::string label;
    form.splitIncentives = [&](const std::string& who) {
        label = who;
        // The split form stores its rows: 500 and 300 gross.
        co().exec("insert into :schema.stimulente (idpers, luna, anul, suma_bruta, suma_cas, suma_cass, suma_imp, suma_neta) values "
                  "(" + std::to_string(person) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) +
                  ", 500, 125, 50, 33, 292), (" + std::to_string(person) + ", " + std::to_string(dm().lunaCurenta) + ", " +
                  std::to_string(dm().anulCurent) + ", 300, 75, 30, 19.5, 175.5)");
    };
    rr::test::showInFront(form);
    EXPECT_EQ(form.windowTitle(), "Stimulente");
    EXPECT_FALSE(form.ui()->b2->isEnabled());
    form.Edit();
    EXPECT_TRUE(form.editing());
    const std::string nume = dm().qSalarizare.field("nume").asString() + " " + dm().qSalarizare.field("prenume").asString();
    EXPECT_EQ(form.windowTitle().toStdString(), "Stimulente pentru : " + nume);
    rr::test::screenshot(form, "TfStimulente");
    form.Defalcare();
    EXPECT_EQ(label, "Persoana: " + nume);
    EXPECT_FALSE(form.editing());
    auto col = [&](const char* c) {
        return co().scalar(std::string("select ") + c + " from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {Value(person), Value(dm().lunaCurenta), Value(dm().anulCurent)});
    };
    EXPECT_EQ(col("stimulente"), "800");
    EXPECT_EQ(col("stimulente_somaj"), "0");
    EXPECT_EQ(col("stimulente_cas"), "200");
    EXPECT_EQ(col("stimulente_sanatate"), "80");
    EXPECT_EQ(col("stimulente_impozit"), "53");   // 33 and 19.5 read as whole lei: 33 + 20
    EXPECT_EQ(col("stimulente_nete"), "468");     // 292 + 176
    EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), person);   // the same person stays current

    // Before March 2020 the split is refused; a visitor cannot edit.
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    dm().lunaCurenta = 2;
    dm().anulCurent = 2020;
    form.Edit();
    form.Defalcare();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Butonul nu este valabil din 03/2020 !"});
    EXPECT_TRUE(form.editing());
    form.Anuleaza();
    dm().lunaCurenta = luna;
    dm().anulCurent = anul;
    dialogs.clear();
    dm().guest = true;
    form.Edit();
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
    form.done(QDialog::Rejected);
    dm().qSalarizare.close();
}

TEST_F(OtherFormsTest, TheOtherPayrollsChoiceMakesTheTitlesAndStartsWithoutCumulEachTime)
{
    rr::payschemes::TfAlteState form(dm());
    const std::string m = dm().numeLuni.at(std::size_t(dm().lunaCurenta));
    EXPECT_EQ(rr::test::runModal(form, [&] {
        EXPECT_TRUE(form.ui()->actiuni->isChecked());
        EXPECT_TRUE(form.ui()->cumul->isVisible());
        rr::test::screenshot(form, "TfAlteState");
        form.ui()->r1->setChecked(true);
        form.ui()->cumul->click();
    }), QDialog::Accepted);
    EXPECT_TRUE(form.CumulChosen);
    EXPECT_EQ(form.choice().listing, rr::payroll::Listing::Statements);
    EXPECT_EQ(form.choice().monthLine, "pentru luna " + m + " " + std::to_string(dm().anulCurent));

    // The work-point summary asks for the work point; a cancelled picker cancels the form.
    std::optional<std::pair<long long, std::string>> point;
    form.pickWorkPoint = [&] { return point; };
    EXPECT_EQ(rr::test::runModal(form, [&] {
        EXPECT_FALSE(form.CumulChosen);
        form.ui()->r3->setChecked(true);
        form.ui()->idd->click();
    }), QDialog::Rejected);
    point = std::make_pair(7LL, std::string("FACULTATEA X"));
    EXPECT_EQ(rr::test::runModal(form, [&] {
        form.ui()->r3->setChecked(true);
        form.ui()->idd->click();
    }), QDialog::Accepted);
    EXPECT_EQ(form.choice().title, "CENTRALIZATOR I.D.D. - FACULTATEA X");
    EXPECT_EQ(form.choice().workPoint, std::optional<long long>(7));
    EXPECT_FALSE(form.CumulChosen);
    EXPECT_EQ(rr::test::runModal(form, [&] { key(Qt::Key_Escape); }), QDialog::Rejected);
}

} // namespace
