// The bonus types editor (the fixed-amount switch, the delete with its cascade in one
// transaction, the base lookup's "add new", the add mode the picker uses), the deduction types
// editor (the obligation created and removed with its type, the instalment implying the
// carry-over) and the bonus-type picker (Enter, Esc, Ins). Both editors start with their fields
// closed until the user asks to edit.

#include "support/MonthCloseTesting.h"
#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfActualizareRetineriForm.h"
#include "reference/TfActualizareSporuri.h"
#include "reference/TfBazeCalcul.h"
#include "reference/TfSelSporuri.h"
#include "ui_TfActualizareRetineriForm.h"
#include "ui_TfActualizareSporuri.h"
#include "ui_TfBazeCalcul.h"
#include "ui_TfSelSporuri.h"

#include <QPushButton>
#include <QRadioButton>

using namespace rr::reference;
using rr::data::DatasetState;
using rr::test::key;
using rr::test::type;

namespace {

// The windows are a clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

QWidget* focus() { return QApplication::focusWidget(); }

// ---------------------------------------------------------------- bonus types

class BonusTypesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        bases = std::make_unique<TfBazeCalcul>(dm());
        editor = std::make_unique<TfActualizareSporuri>(dm());
        editor->setBasesEditor(bases.get());
    }
    void TearDown() override
    {
        if (editor->isVisible()) editor->done(0);
        editor.reset();
        bases.reset();
        CompanyWindowTest::TearDown();
    }
    long long addType(const std::string& name, int kind = 0, rr::data::Value base = {})
    {
        return std::stoll(co().scalar(
            "insert into :schema.sporuri (denumire, modcalcul, idbazacalcul) values ($1, $2, $3) returning id", {name, kind, base}));
    }
    long long addBase(const std::string& name)
    {
        return std::stoll(co().scalar("insert into :schema.bazesporuri (denumire) values ($1) returning id", {name}));
    }
    void reread()
    {
        for (auto* ds : {&dm().tSporuri, &dm().tBazeSporuri}) ds->active() ? ds->refresh() : ds->open();
    }

    std::unique_ptr<TfBazeCalcul> bases;
    std::unique_ptr<TfActualizareSporuri> editor;
};

TEST_F(BonusTypesTest, TheFixedAmountSwitchesTheBaseOffAndKeepsIt)
{
    const long long merit = addBase("BAZA MERIT");
    addType("FIX", 2, merit);
    addType("ORE", 0, merit);
    reread();
    rr::test::showInFront(*editor);
    auto* lookup = editor->ui()->ODBAutoCompletitionEdit1;
    // The lookup's own switch (the panel around it is closed while browsing).
    auto baseOn = [&] { return lookup->isEnabledTo(editor->ui()->panel); };
    // Scrolling follows each row's kind.
    ASSERT_TRUE(dm().tSporuri.locate("denumire", {"FIX"}));
    EXPECT_TRUE(editor->ui()->rg1_2->isChecked());
    EXPECT_FALSE(baseOn());
    ASSERT_TRUE(dm().tSporuri.locate("denumire", {"ORE"}));
    EXPECT_TRUE(editor->ui()->rg1_0->isChecked());
    EXPECT_TRUE(baseOn());
    // Editing starts only when asked: a click on an option while browsing changes nothing.
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    editor->ui()->rg1_2->click();
    EXPECT_TRUE(editor->ui()->rg1_0->isChecked());
    EXPECT_EQ(dm().tSporuri.field("modcalcul").asInteger(), 0);
    // "suma fixa" while editing: the lookup goes off, the stored base stays.
    key(Qt::Key_Return);
    ASSERT_EQ(dm().tSporuri.state(), DatasetState::Edit);
    editor->ui()->rg1_2->click();
    EXPECT_FALSE(baseOn());
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select modcalcul || '/' || idbazacalcul from :schema.sporuri where denumire = 'ORE'"),
              "2/" + std::to_string(merit));
    EXPECT_FALSE(baseOn());
    // Back to the hours worked: the lookup is on again.
    key(Qt::Key_Return);
    editor->ui()->rg1_1->click();
    EXPECT_TRUE(baseOn());
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select modcalcul from :schema.sporuri where denumire = 'ORE'"), "1");
}

TEST_F(BonusTypesTest, EnterWalksTheFieldsAndTheDuplicateIsRefused)
{
    addType("Spor vechime");
    reread();
    rr::test::showInFront(*editor);
    rr::test::screenshot(*editor, "TfActualizareSporuri");
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
    key(Qt::Key_Insert);
    // The new row's defaults come from the record rules.
    EXPECT_TRUE(editor->ui()->DBCheckBox1->isChecked());
    EXPECT_TRUE(editor->ui()->DBCheckBox2->isChecked());
    EXPECT_FALSE(editor->ui()->DBCheckBox10->isChecked());
    type("SPOR VECHIME");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Sporul mai exista !!!"});
    EXPECT_EQ(focus(), editor->ui()->DBEdit1);
    editor->ui()->DBEdit1->clear();
    type("SPOR NOAPTE");
    key(Qt::Key_Return);
    // Sector type 0: the hourly-pay and cumulated-post boxes are hidden, so the CO box follows.
    EXPECT_EQ(focus(), editor->ui()->DBCheckBox1);
    EXPECT_FALSE(editor->ui()->DBCheckBox3->isVisible());
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), editor->ui()->DBCheckBox2);
    key(Qt::Key_Return);   // into the calculation kind, at its first option when none is chosen
    EXPECT_EQ(focus(), editor->ui()->rg1_0);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), editor->ui()->ODBAutoCompletitionEdit1);
    for (int i = 0; i < 7 && dm().tSporuri.state() == DatasetState::Insert; ++i) key(Qt::Key_Return);
    EXPECT_EQ(dm().tSporuri.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select permanent || '/' || intralaco || '/' || sume_nete from :schema.sporuri where denumire = 'SPOR NOAPTE'"),
              "true/true/false");
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST_F(BonusTypesTest, TheSectorTypeAndCorvelaShowTheirBoxes)
{
    for (int sector : {0, 1, 3, 2}) {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(sector));
        dm().tParametrii.refresh();
        dm().Corvela = sector == 1;
        rr::test::showInFront(*editor);
        EXPECT_EQ(editor->ui()->DBCheckBox3->isVisible(), sector == 1 || sector == 3) << sector;
        EXPECT_EQ(editor->ui()->DBCheckBox4->isVisible(), sector == 1 || sector == 3) << sector;
        EXPECT_EQ(editor->ui()->DBCheckBox9->isVisible(), sector == 1) << sector;
        editor->hide();
    }
    dm().Corvela = false;
    co().exec("update :schema.parametri set tipsalarizare = 0");
    dm().tParametrii.refresh();
}

TEST_F(BonusTypesTest, ADeleteAndItsCascadeFinishWholeOrNotAtAll)
{
    const long long base = addBase("BAZA");
    const long long s = addType("SPOR STERS");
    const long long kept = addType("SPOR RAMAS");
    co().exec("insert into :schema.bazelasporuri (idbaza, idspor, denumire) values (" + std::to_string(base) + ", " +
              std::to_string(s) + ", 'SPOR STERS'), (" + std::to_string(base) + ", " + std::to_string(kept) + ", 'SPOR RAMAS')");
    co().exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor) values (1, 1, 2020, " + std::to_string(s) +
              "), (1, 2, 2021, " + std::to_string(s) + "), (1, 2, 2021, " + std::to_string(kept) + ")");
    reread();
    rr::test::showInFront(*editor);
    auto remove = [&] {
        ASSERT_TRUE(dm().tSporuri.locate("id", {s}));
        dialogs.answer({true, true});
        editor->nav().PressButton(TNav::Sterge);
    };
    // A failure after the first step of the cascade leaves every row where it was.
    co().exec("create function :schema.test_refuz() returns trigger language plpgsql as $$ begin "
              "raise exception 'stergere refuzata'; end $$; "
              "create trigger test_refuz before delete on :schema.persoanesporuri for each row execute function "
              ":schema.test_refuz()");
    remove();
    co().exec("drop trigger test_refuz on :schema.persoanesporuri; drop function :schema.test_refuz()");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_NE(dialogs.shown().back().text.find("stergere refuzata"), std::string::npos) << dialogs.shown().back().text;
    EXPECT_EQ(co().count("sporuri"), 2);
    EXPECT_EQ(co().count("bazelasporuri"), 2);
    EXPECT_EQ(co().count("persoanesporuri"), 3);
    EXPECT_EQ(dm().tSporuri.recordCount(), 2);
    // Without the failure the type leaves every base and every month.
    dialogs.clear();
    remove();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(co().count("sporuri"), 1);
    EXPECT_EQ(co().count("bazelasporuri", "idspor = $1", {kept}), 1);
    EXPECT_EQ(co().count("bazelasporuri"), 1);
    EXPECT_EQ(co().count("persoanesporuri"), 1);
    EXPECT_EQ(dm().tSporuri.recordCount(), 1);
}

// In a company whose month 2/2021 the month close has closed: a type given in a closed month
// is refused before the delete asks anything, the refusal naming it and the first such month;
// one used only in the working month goes after the two questions.
TEST_F(BonusTypesTest, ATypeGivenInAClosedMonthIsNotDeleted)
{
    const long long s = addType("SPOR VECHI");
    const long long fresh = addType("SPOR NOU");
    co().exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor) values (1, 11, 2020, " + std::to_string(s) +
              "), (1, 2, 2021, " + std::to_string(s) + ")");
    rr::test::CloseMonthOf(co(), 2, 2021);
    ASSERT_EQ(dm().lunaCurenta, 3);
    co().exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor) values (1, 3, 2021, " +
              std::to_string(fresh) + ")");
    reread();
    rr::test::showInFront(*editor);
    ASSERT_TRUE(dm().tSporuri.locate("id", {s}));
    editor->nav().PressButton(TNav::Sterge);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "Sporul \"SPOR VECHI\" nu poate fi sters: este acordat in lunile inchise, din luna 11/2020 "
                                   "(2 inregistrari), iar firma lucreaza in luna 3/2021. Lunile inchise nu se modifica."}));
    EXPECT_EQ(co().count("sporuri"), 2);
    EXPECT_EQ(co().count("persoanesporuri"), 3);
    EXPECT_EQ(dm().tSporuri.recordCount(), 2);
    dialogs.clear();
    ASSERT_TRUE(dm().tSporuri.locate("id", {fresh}));
    dialogs.answer({true, true});
    editor->nav().PressButton(TNav::Sterge);
    EXPECT_EQ(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(co().count("sporuri"), 1);
    EXPECT_EQ(co().count("persoanesporuri"), 2);
}

TEST_F(BonusTypesTest, ABaseNameNotInTheListIsAddedThroughTheBasesEditor)
{
    addBase("ALFA");
    addType("SPOR");
    reread();
    rr::test::showInFront(*editor);
    key(Qt::Key_Return);   // Modifica
    auto* lookup = editor->ui()->ODBAutoCompletitionEdit1;
    lookup->setFocus();
    rr::test::settle();
    lookup->clear();
    // The bases editor opens in the add mode with the typed name; De acord stores it and the
    // lookup takes it.
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        EXPECT_TRUE(bases->addMode());
        EXPECT_EQ(bases->ui()->DBEdit1->text(), "B");
        type("ETA");
        bases->nav().PressButton(TNav::DeAcord);
    });
    type("B");
    EXPECT_FALSE(bases->isVisible());
    rr::test::showInFront(*editor);
    EXPECT_EQ(focus(), lookup);
    EXPECT_EQ(lookup->text(), "BETA");
    const std::string beta = co().scalar("select id from :schema.bazesporuri where denumire = 'BETA'");
    ASSERT_FALSE(beta.empty());
    // Cancelled: the typed character is taken back.
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        key(Qt::Key_Escape);
    });
    type("X");
    rr::test::showInFront(*editor);
    EXPECT_EQ(focus(), lookup);
    EXPECT_EQ(lookup->text(), "BETA");
    EXPECT_EQ(co().count("bazesporuri"), 2);
    key(Qt::Key_Return);
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select idbazacalcul from :schema.sporuri"), beta);
}

// ---------------------------------------------------------------- the picker

TEST_F(BonusTypesTest, ThePickerChoosesCancelsAndAddsANewType)
{
    const long long a = addType("SPOR A");
    const long long b = addType("SPOR B");
    reread();
    TfSelSporuri picker(dm());
    picker.setBonusTypesEditor(editor.get());
    // Enter: the row under the cursor is the choice and stays current.
    int result = rr::test::runModal(picker, [&] {
        EXPECT_EQ(focus(), picker.ui()->dbg);
        rr::test::screenshot(picker, "TfSelSporuri");
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.chosenId(), b);
    EXPECT_EQ(dm().tSporuri.field("id").asLargeInt(), b);
    // Esc: nothing chosen.
    result = rr::test::runModal(picker, [&] { key(Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(picker.chosenId(), 0);
    // Ins: the bonus types editor opens on a new row with an empty name; cancelled, it leaves
    // no row; confirmed, the new type is current in the list and Enter chooses it.
    result = rr::test::runModal(picker, [&] {
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            EXPECT_TRUE(editor->addMode());
            EXPECT_EQ(editor->ui()->DBEdit1->text(), "");
            EXPECT_EQ(dm().tSporuri.state(), DatasetState::Insert);
            key(Qt::Key_Escape);
        });
        key(Qt::Key_Insert);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(co().count("sporuri"), 2);
        EXPECT_TRUE(picker.isVisible());
        QTimer::singleShot(0, [&] {
            rr::test::settle();
                    type("SPOR C");
            editor->nav().PressButton(TNav::DeAcord);
        });
        key(Qt::Key_Insert);
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(dm().tSporuri.field("denumire").asString(), "SPOR C");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const long long c = std::stoll(co().scalar("select id from :schema.sporuri where denumire = 'SPOR C'"));
    EXPECT_EQ(picker.chosenId(), c);
    EXPECT_NE(c, a);
    // A visitor is refused the new type.
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    dialogs.clear();
    rr::test::runModal(picker, [&] {
        key(Qt::Key_Insert);
        EXPECT_FALSE(editor->isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoRightsMessage});
    dm().guest = false;
    dm().administrare = admin;
}

// ---------------------------------------------------------------- deduction types

class DeductionTypesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        editor = std::make_unique<TfActualizareRetineriForm>(dm());
    }
    void TearDown() override
    {
        if (editor->isVisible()) editor->done(0);
        editor.reset();
        CompanyWindowTest::TearDown();
    }
    std::string obligations() { return co().scalar("select string_agg(nume || ':' || id_retinere || ':' || contd || '/' || contc, ',' order by id) from :schema.obligatii"); }

    std::unique_ptr<TfActualizareRetineriForm> editor;
};

TEST_F(DeductionTypesTest, ATypeUsedInAClosedMonthIsNotDeleted)
{
    const long long r = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('CHIRIE') returning id"));
    co().exec("insert into :schema.persoaneretineri (idpers, luna, anul, idretinere) values (1, 1, 2021, " +
              std::to_string(r) + ")");
    co().exec("insert into :schema.obligatii (nume, id_retinere) values ('CHIRIE', " + std::to_string(r) + ")");
    rr::test::CloseMonthOf(co(), 2, 2021);
    ASSERT_EQ(dm().lunaCurenta, 3);
    dm().tRetineri.active() ? dm().tRetineri.refresh() : dm().tRetineri.open();
    rr::test::showInFront(*editor);
    ASSERT_TRUE(dm().tRetineri.locate("id", {r}));
    // refused before anything is asked
    editor->nav().PressButton(TNav::Sterge);
    ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.texts()[0], "Retinerea \"CHIRIE\" nu poate fi stearsa: este folosita in lunile inchise, din luna 1/2021 "
                                  "(1 inregistrare), iar firma lucreaza in luna 3/2021. Lunile inchise nu se modifica.");
    EXPECT_EQ(co().count("retineri", "id = $1", {r}), 1);
    EXPECT_EQ(co().count("persoaneretineri"), 1);
    EXPECT_EQ(co().count("obligatii", "id_retinere = $1", {r}), 1);
}

TEST_F(DeductionTypesTest, TheObligationFollowsItsDeductionType)
{
    rr::test::showInFront(*editor);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    key(Qt::Key_Insert);
    type("Sindicat");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), editor->ui()->edesindicat);
    // Enter through every field posts the row.
    for (int i = 0; i < 12 && dm().tRetineri.state() == DatasetState::Insert; ++i) key(Qt::Key_Return);
    ASSERT_EQ(dm().tRetineri.state(), DatasetState::Browse);
    const std::string id = co().scalar("select id from :schema.retineri");
    EXPECT_EQ(obligations(), "Sindicat:" + id + ":421/4281");
    EXPECT_EQ(co().scalar("select sepastreaza || '/' || apare || '/' || dinavans from :schema.retineri"), "true/true/false");
    // Renamed: the obligation takes the new name; no second one.
    key(Qt::Key_Return);
    editor->ui()->DBEdit1->setText("Sindicat liber");
    emit editor->ui()->DBEdit1->textEdited("Sindicat liber");
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(obligations(), "Sindicat liber:" + id + ":421/4281");
    // Taken from the advance: no obligation; given back to the pay: a fresh one.
    for (bool advance : {true, false}) {
        key(Qt::Key_Return);
        if (editor->ui()->dinavans->isChecked() != advance) editor->ui()->dinavans->click();
        editor->nav().PressButton(TNav::DeAcord);
        EXPECT_EQ(obligations(), advance ? "" : "Sindicat liber:" + id + ":421/4281") << advance;
    }
    rr::test::screenshot(*editor, "TfActualizareRetineriForm");
    // Deleted: every person's deduction of it and its obligation go with it.
    co().exec("insert into :schema.persoaneretineri (idpers, luna, anul, idretinere) values (1, 1, 2020, " + id +
              "), (2, 5, 2024, " + id + ")");
    dialogs.answer({true, true});
    key(Qt::Key_Delete);
    EXPECT_EQ(co().count("retineri"), 0);
    EXPECT_EQ(co().count("persoaneretineri"), 0);
    EXPECT_EQ(co().count("obligatii"), 0);
}

TEST_F(DeductionTypesTest, AnInstalmentIsCarriedOverAndADuplicateIsRefused)
{
    co().exec("insert into :schema.retineri (denumire, sepastreaza) values ('Rata', false)");
    dm().tRetineri.refresh();
    rr::test::showInFront(*editor);
    key(Qt::Key_Return);
    editor->ui()->DBCheckBox5->setFocus();
    editor->ui()->DBCheckBox5->click();
    EXPECT_FALSE(editor->ui()->DBCheckBox2->isChecked());
    editor->ui()->DBEdit2->setFocus();   // leaving the instalment box
    rr::test::settle();
    EXPECT_TRUE(editor->ui()->DBCheckBox2->isChecked());
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select esalonat || '/' || sepastreaza from :schema.retineri"), "true/true");
    // Unticking the instalment leaves the carry-over.
    key(Qt::Key_Return);
    editor->ui()->DBCheckBox5->setFocus();
    editor->ui()->DBCheckBox5->click();
    editor->ui()->DBEdit2->setFocus();
    rr::test::settle();
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select esalonat || '/' || sepastreaza from :schema.retineri"), "false/true");
    // The name test ignores letter case.
    key(Qt::Key_Insert);
    type("RATA");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Inregistrarea introdusa mai exista !!!"});
    EXPECT_EQ(dm().tRetineri.state(), DatasetState::Insert);
    key(Qt::Key_Escape);
    EXPECT_EQ(co().count("retineri"), 1);
}

} // namespace
