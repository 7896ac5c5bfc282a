// The signature texts on a real server: the signers of the statements picked from one section
// through the parameters window, the texts of this company (alteconfigurari), of every company
// (text_stat.txt) and of the month's row (parametri.text), the declaration's responsible person
// and folder, each stored at the close and read back at the next showing.
#include "admin/TfParametrii.h"
#include "admin/TfTextStat.h"

#include "ui_TfParametrii.h"
#include "ui_TfSelSectie.h"
#include "ui_TfTextStat.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/TfSelSectie.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace rr::admin;
using rr::test::key;
using rr::test::settle;

namespace {

// The signature texts are a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the steps once the dialog is the modal window in front.
void whenShown(QWidget& w, std::function<void()> steps)
{
    QTimer::singleShot(10, &w, [&w, steps] {
        if (w.isVisible() && QApplication::activeModalWidget() == &w) {
            settle();
            steps();
            settle();
            if (w.isVisible()) {
                ADD_FAILURE() << "the form stayed open";
                static_cast<QDialog&>(w).done(QDialog::Rejected);
            }
        } else
            whenShown(w, steps);
    });
}

class Signatures : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        shared_ = fs::path(co().folder()) / "text_stat.txt";
        fs::remove(shared_);
        dm().semnaturiState.clear();
        dm().responsabilDeclaratie = "{}";
        dm().d112Dir = "/tmp/helperN-d112";
        // The month's row the parameters window edits.
        co().exec("delete from :schema.parametri where luna = " + std::to_string(dm().lunaCurenta) +
                  " and anul = " + std::to_string(dm().anulCurent));
        co().exec("insert into :schema.parametri (luna, anul) values (" + std::to_string(dm().lunaCurenta) + ", " +
                  std::to_string(dm().anulCurent) + ")");
        dm().tParametrii.refresh();
        sectionA_ = co().addSection("PRODUCTIE");
        sectionB_ = co().addSection("ADMINISTRATIV");
        peopleA_ = co().addEmployees(sectionA_, 3);
        peopleB_ = co().addEmployees(sectionB_, 2);
        dm().tPersonal.refresh();
        dm().tSectii.refresh();
    }
    void TearDown() override
    {
        if (dm().tParametrii.isEditing()) dm().tParametrii.cancel();
        CompanyWindowTest::TearDown();
    }
    std::string setting(const std::string& key)
    {
        return co().scalar("select valoare from :schema.alteconfigurari where nume = $1", {key});
    }
    std::string monthText()
    {
        return co().scalar("select text from :schema.parametri where luna = $1 and anul = $2",
                           {dm().lunaCurenta, dm().anulCurent});
    }
    std::vector<std::string> signers(int mode)
    {
        auto r = dm().db.execParams("select p.nume from " + co().prefix() + "responsabili r join " + co().prefix() +
                                        "personal p on p.id = r.idpers where r.declaratie = $1 order by r.id",
                                    {mode});
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }
    // Opens the signature texts from the parameters window on section B, runs the steps there
    // (which close it) and leaves the parameters window by "De acord" or by its close button.
    void throughParameters(int mode, bool confirm, const std::function<void(TfTextStat&)>& steps)
    {
        TfParametrii form(dm(), co().modules().extra_dm());
        auto& picker = form.sectionPicker();
        auto& texts = form.textStat();
        texts.chooseFolder = [](const QString&) { return QString("/tmp/helperN-d112\\lunar"); };
        rr::test::runModal(form, [&] {
            whenShown(picker, [&] {
                ASSERT_TRUE(dm().tSectii.locate("id", {sectionB_}));
                whenShown(texts, [&] {
                    // Only the employees of the chosen section are offered.
                    EXPECT_EQ(dm().tPersonal.recordCount(), 2);
                    EXPECT_EQ(texts.ui()->pc->currentWidget(), mode == 0 ? texts.ui()->ptstat : texts.ui()->ptdecl);
                    steps(texts);
                });
                picker.ui()->dbg->setFocus();
                key(Qt::Key_Return);
            });
            (mode == 0 ? form.ui()->JvXPButton1 : form.ui()->JvXPButton2)->click();
            // The employees are listed whole again.
            EXPECT_FALSE(dm().tPersonal.filtered());
            EXPECT_EQ(dm().tPersonal.recordCount(), 5);
            (confirm ? form.ui()->JvXPButton3 : form.ui()->j4)->click();
        });
    }

    fs::path shared_;
    long long sectionA_ = 0, sectionB_ = 0;
    std::vector<long long> peopleA_, peopleB_;
};

TEST_F(Signatures, StatementSignersAndTextsAreStoredAtTheCloseAndReadBack)
{
    // A signer whose person is gone is dropped by "Semnaturi pe state".
    co().exec("insert into :schema.responsabili (idpers, declaratie) values (999999, 0), (null, 0)");
    const QString shared = "Certificam corectitudinea, exactitatea datelor\nADMINISTRATOR CONTABIL\nIon's  Maria\n....";
    throughParameters(0, true, [&](TfTextStat& t) {
        auto& ui = *t.ui();
        EXPECT_EQ(ui.Label1->text(), "Variante de semnaturi pe state si centralizatoare");
        EXPECT_FALSE(ui.JvgExtSpeedButton1->isEnabled());
        // Both employees of the section, the second one twice.
        ui.DBLookupListBox1->setFocus();
        key(Qt::Key_Insert);
        dm().tPersonal.last();
        ui.j2->click();
        ui.j2->click();
        EXPECT_EQ(co().modules().extra_dm().qTextStat.recordCount(), 3);
        // ... and the first one removed again.
        co().modules().extra_dm().qTextStat.first();
        ui.DBLookupListBox2->setFocus();
        key(Qt::Key_Delete);
        EXPECT_TRUE(ui.JvgExtSpeedButton1->isEnabled());
        // Six lines pasted into the company's text keep four.
        ui.textSchema->setPlainText("randul 1\nrandul 2\nrandul 3\nrandul 4\nrandul 5\nrandul 6");
        EXPECT_EQ(ui.textSchema->toPlainText(), "randul 1\nrandul 2\nrandul 3\nrandul 4");
        // The shared text loses its fifth line at each key release.
        ui.text->setPlainText(shared + "\nr5\nr6");
        ui.text->setFocus();
        key(Qt::Key_Shift);
        EXPECT_EQ(ui.text->document()->blockCount(), 5);
        key(Qt::Key_Shift);
        EXPECT_EQ(ui.text->toPlainText(), shared);
        dialogs.clear();
        ui.JvgExtSpeedButton3->click();
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts()[0], TfTextStat::kExample);
        rr::test::screenshot(t, "semnaturi_state");
        ui.textSchema->setFocus();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(co().count("responsabili", "idpers = 999999 or idpers is null"), 0);
    EXPECT_EQ(signers(0), (std::vector<std::string>{"NUME5", "NUME5"}));
    EXPECT_EQ(setting("semnaturiState"), "randul 1\nrandul 2\nrandul 3\nrandul 4");
    EXPECT_EQ(dm().semnaturiState, "randul 1\nrandul 2\nrandul 3\nrandul 4");
    EXPECT_EQ(readFile(shared_), shared.toStdString());
    // The month's copy has blanks for the commas and no apostrophes; "De acord" stored it.
    EXPECT_EQ(monthText(), "Certificam corectitudinea  exactitatea datelor\nADMINISTRATOR CONTABIL\nIons  Maria\n....");

    // Read back at the next showing.
    TfTextStat again(dm(), co().modules().extra_dm());
    rr::test::runModal(again, [&] {
        EXPECT_EQ(again.ui()->textSchema->toPlainText(), "randul 1\nrandul 2\nrandul 3\nrandul 4");
        EXPECT_EQ(again.ui()->text->toPlainText(), shared);
        EXPECT_EQ(co().modules().extra_dm().qTextStat.recordCount(), 2);
        EXPECT_TRUE(again.ui()->JvgExtSpeedButton1->isEnabled());
        again.close();
    });
}

TEST_F(Signatures, LeavingTheParametersWindowAbandonsTheMonthsCopyOnly)
{
    throughParameters(0, false, [&](TfTextStat& t) {
        t.ui()->text->setPlainText("Text, comun");
        t.ui()->textSchema->setPlainText("Text firma");
        t.close();   // by its frame: stored all the same
    });
    EXPECT_EQ(readFile(shared_), "Text, comun");
    EXPECT_EQ(setting("semnaturiState"), "Text firma");
    EXPECT_EQ(monthText(), "");
}

TEST_F(Signatures, TheDeclarationsResponsiblePersonAndFolder)
{
    throughParameters(1, true, [&](TfTextStat& t) {
        auto& ui = *t.ui();
        EXPECT_EQ(ui.Label1->text(), "Variante responsabili declaratii");
        EXPECT_EQ(ui.Label4->text(), "Varianta 2: Prima persoana selectate mai jos apare in declaratie");
        EXPECT_EQ(t.focusWidget(), ui.Edit1);
        rr::test::type("popescu");
        key(Qt::Key_Return);
        rr::test::type("ion");
        key(Qt::Key_Return);
        rr::test::type("director");
        EXPECT_EQ(ui.Edit1->text(), "POPESCU");
        // The chosen person replaces the one named before.
        ui.DBLookupListBox1->setFocus();
        key(Qt::Key_Insert);
        dm().tPersonal.last();
        key(Qt::Key_Insert);
        ui.JvgExtSpeedButton4->click();
        EXPECT_EQ(ui.cale112->text(), "/tmp/helperN-d112\\lunar");
        rr::test::screenshot(t, "semnaturi_declaratie");
        t.close();
    });
    EXPECT_EQ(signers(1), (std::vector<std::string>{"NUME5"}));
    EXPECT_EQ(setting("responsabilDeclaratie"),
              R"({"nume_declar":"POPESCU","prenume_declar":"ION","functie_declar":"DIRECTOR"})");
    EXPECT_EQ(dm().responsabilDeclaratie, setting("responsabilDeclaratie"));
    // The folder is stored with "^" for its backslashes and kept with them in the working state.
    EXPECT_EQ(setting("d112Dir"), "/tmp/helperN-d112^lunar");
    EXPECT_EQ(dm().d112Dir, "/tmp/helperN-d112\\lunar");
    // The shared file is written in this mode too, unchanged.
    EXPECT_TRUE(fs::exists(shared_));
    EXPECT_EQ(readFile(shared_), "");

    // Read back; a surname of one letter clears the person whatever the rest holds.
    TfTextStat again(dm(), co().modules().extra_dm());
    again.modDeclaratie = 1;
    rr::test::runModal(again, [&] {
        auto& ui = *again.ui();
        EXPECT_EQ(ui.Edit1->text(), "POPESCU");
        EXPECT_EQ(ui.Edit2->text(), "ION");
        EXPECT_EQ(ui.Edit3->text(), "DIRECTOR");
        EXPECT_EQ(ui.cale112->text(), "/tmp/helperN-d112\\lunar");
        ui.Edit1->setText("P");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(setting("responsabilDeclaratie"), "{}");
}

} // namespace
