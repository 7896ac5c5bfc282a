// The monthly parameters window on a real server: "Valori implicite" against the law of the
// month (the values the pay engine reads), the row and the settings stored by "De acord" and
// read back, and the close button, Esc and the window frame abandoning every change.
#include "admin/ParametriiDefaults.h"
#include "admin/TfParametrii.h"

#include "ui_TfParametrii.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// The window as a user of it works: a payroll clerk.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace fs = std::filesystem;
using namespace rr::admin;
using rr::test::key;
using rr::test::settle;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Parameters : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        administrare_ = dm().administrare;
        appIni_ = readFile(fs::path(co().folder()) / "app.ini");
        updateXml_ = readFile(fs::path(co().folder()) / "update.xml");
    }
    void TearDown() override
    {
        auto& t = dm().tParametrii;
        if (t.active() && t.isEditing()) t.cancel();
        std::ofstream(fs::path(co().folder()) / "app.ini", std::ios::binary) << appIni_;
        std::ofstream(fs::path(co().folder()) / "update.xml", std::ios::binary) << updateXml_;
        dm().guest = false;
        dm().administrare = administrare_;
        dm().setWorkingMonth(luna_, anul_);
        t.refresh();
        CompanyWindowTest::TearDown();
    }
    // The working month moved to luna/anul, without a parametri row of its own.
    void workIn(int luna, int anul)
    {
        dm().setWorkingMonth(luna, anul);
        co().exec("delete from :schema.parametri where luna = " + std::to_string(luna) + " and anul = " +
                  std::to_string(anul));
        dm().tParametrii.refresh();
    }
    std::string column(const std::string& name, int luna, int anul)
    {
        return co().scalar("select " + name + "::text from :schema.parametri where luna = $1 and anul = $2", {luna, anul});
    }
    long long rows(int luna, int anul) { return co().count("parametri", "luna = $1 and anul = $2", {luna, anul}); }

    int luna_ = 0, anul_ = 0;
    bool administrare_ = true;
    std::string appIni_, updateXml_;
};

// What the pay engine reads from the month's row, as the law file gives it.
struct LawMonth {
    int luna, anul;
    const char* salminim;
    const char* sumaNeimpozabila;
    const char* plafonSumaNeimpozabila;
    const char* plafonTichet;
    const char* zileCmNeplatite;
    const char* zileavans;
    const char* name;
};

class DefaultValues : public Parameters, public ::testing::WithParamInterface<LawMonth> {};

TEST_P(DefaultValues, FillTheMonthWithItsLawStoreItAtOnceAndRunTheParameterScript)
{
    const LawMonth m = GetParam();
    workIn(m.luna, m.anul);
    TfParametrii form(dm(), co().modules().extra_dm());
    rr::test::showInFront(form);
    // A new month: the window holds a new row, stored by nothing yet.
    EXPECT_EQ(rows(m.luna, m.anul), 0);
    ASSERT_TRUE(dm().tParametrii.isEditing());
    dialogs.answer({true});
    form.ui()->JvXPButton4->click();
    settle();
    ASSERT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.shown().front().text, TfParametrii::kAskDefaults);
    EXPECT_EQ(dialogs.shown().front().caption, "ATENTIE!");
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().back();
    // Stored at once, before any "De acord".
    ASSERT_EQ(rows(m.luna, m.anul), 1);
    EXPECT_EQ(column("salminim", m.luna, m.anul), m.salminim);
    EXPECT_EQ(column("procentcasangajat", m.luna, m.anul), "25");
    EXPECT_EQ(column("procentcassangajat", m.luna, m.anul), "10");
    EXPECT_EQ(column("procentimpozit", m.luna, m.anul), "10");
    EXPECT_EQ(column("procentcam", m.luna, m.anul), "2.25");
    for (const char* zero : {"procentcasangajator", "procentcassangajator", "procentsomajangajat",
                             "procentsomajangajator", "procentcci", "procentfambp", "procentgarantare"})
        EXPECT_EQ(column(zero, m.luna, m.anul), "0") << zero;
    EXPECT_EQ(column("suma_neimpozabila", m.luna, m.anul), m.sumaNeimpozabila);
    EXPECT_EQ(column("plafon_suma_neimpozabila", m.luna, m.anul), m.plafonSumaNeimpozabila);
    EXPECT_EQ(column("plafon_tichet", m.luna, m.anul), m.plafonTichet);
    EXPECT_EQ(column("cass_la_cm", m.luna, m.anul), "true");
    EXPECT_EQ(column("zile_cm_neplatite", m.luna, m.anul), m.zileCmNeplatite);
    EXPECT_EQ(column("procent_deducere_0", m.luna, m.anul), "20");
    EXPECT_EQ(column("procent_deducere_4", m.luna, m.anul), "45");
    EXPECT_EQ(column("zileavans", m.luna, m.anul), m.zileavans);
    EXPECT_EQ(column("normamedie", m.luna, m.anul), "170");
    // The parameter script ran: the personal-deduction rows of the month's minimum wage.
    EXPECT_GT(co().count("impozitar", "salminim = $1", {std::stoi(m.salminim)}), 0);
    // The window shows the stored row, again in edit state.
    EXPECT_TRUE(dm().tParametrii.isEditing());
    EXPECT_EQ(form.ui()->salminim->text().toStdString(), m.salminim);
    EXPECT_EQ(form.ui()->procentcasangajat->text(), "25");
    EXPECT_FALSE(form.ui()->salminim->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.ui()->zilelucratoare);
    // The deduction of the years before 2018 is not shown.
    EXPECT_FALSE(form.ui()->deducerepersonala->isVisible());
    rr::test::screenshot(form, std::string("parametrii_") + m.name);
    // Closing now abandons only what was typed after the defaults.
    form.ui()->zilelucratoare->setFocus();
    form.ui()->zilelucratoare->selectAll();
    rr::test::type("7");
    form.close();
    EXPECT_EQ(column("salminim", m.luna, m.anul), m.salminim);
    EXPECT_NE(column("zilelucratoare", m.luna, m.anul), "7");
}

INSTANTIATE_TEST_SUITE_P(LawFile, DefaultValues,
                         ::testing::Values(LawMonth{6, 2024, "3300", "200", "4000", "40", "0", "10", "iunie2024"},
                                           LawMonth{7, 2024, "3700", "300", "4000", "40", "0", "11", "iulie2024"},
                                           LawMonth{3, 2025, "4050", "300", "4300", "40", "0", "10", "martie2025"},
                                           LawMonth{7, 2026, "4325", "200", "4600", "45", "1", "11", "iulie2026"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Parameters, TheWorkingDaysOfTheMonthComeWithTheDefaults)
{
    // Months without public holidays on a working day: their weekdays.
    const struct { int luna, anul, zile; } months[] = {{7, 2024, 23}, {3, 2025, 21}, {7, 2026, 23}};
    for (const auto& m : months) {
        workIn(m.luna, m.anul);
        dm().tParametrii.append();
        dm().tParametrii.field("luna") = m.luna;
        dm().tParametrii.field("anul") = m.anul;
        ApplyDefaultValues(dm(), false);
        EXPECT_EQ(column("zilelucratoare", m.luna, m.anul), std::to_string(m.zile)) << m.luna << "/" << m.anul;
        EXPECT_FALSE(dm().tParametrii.isEditing());
        EXPECT_EQ(dm().tParametrii.field("luna").asInteger(), m.luna);
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();
}

TEST_F(Parameters, AnsweringNoChangesNothing)
{
    workIn(7, 2024);
    co().exec("insert into :schema.parametri (luna, anul, salminim, procentimpozit) values (7, 2024, 1, 16)");
    dm().tParametrii.refresh();
    TfParametrii form(dm(), co().modules().extra_dm());
    rr::test::showInFront(form);
    dialogs.answer({false});
    form.ui()->JvXPButton4->click();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(column("salminim", 7, 2024), "1");
    EXPECT_EQ(column("procentimpozit", 7, 2024), "16");
    EXPECT_TRUE(dm().tParametrii.isEditing());
    form.close();
}

TEST_F(Parameters, AVisitorIsRefusedTheDefaultsAndTheConfirmation)
{
    workIn(7, 2024);
    co().exec("insert into :schema.parametri (luna, anul, salminim) values (7, 2024, 1)");
    dm().tParametrii.refresh();
    dm().guest = true;
    dm().administrare = false;
    TfParametrii form(dm(), co().modules().extra_dm());
    rr::test::showInFront(form);
    form.ui()->JvXPButton4->click();
    form.ui()->zilelucratoare->setFocus();
    form.ui()->zilelucratoare->selectAll();
    rr::test::type("9");
    form.ui()->JvXPButton3->click();
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(dialogs.texts()[1], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(column("salminim", 7, 2024), "1");
    EXPECT_EQ(column("zilelucratoare", 7, 2024), "");
    form.close();
}

TEST_F(Parameters, DeAcordStoresTheRowAndTheSettingsAndTheyAreReadBack)
{
    workIn(3, 2025);
    {
        TfParametrii form(dm(), co().modules().extra_dm());
        rr::test::runModal(form, [&] {
            auto& ui = *form.ui();
            const std::pair<QWidget*, QString> typed[] = {{ui.zilelucratoare, "20"},    {ui.zileavans, "9"},
                                                          {ui.procentoresup1, "150"},   {ui.tichetnet, "40"},
                                                          {ui.procentcomisionitm, "0.5"}, {ui.versiuneJava, "1.8"},
                                                          {ui.oreStopConf, "CCM"}};
            for (const auto& [box, text] : typed) {
                box->setFocus();
                static_cast<QLineEdit*>(box)->selectAll();
                rr::test::type(text == "0.5" ? "0" : text);
                if (text == "0.5") {
                    key(Qt::Key_Period, ".");
                    rr::test::type("5");
                }
            }
            ui.sei_tichete->click();
            ui.camConstr225->click();
            rr::test::screenshot(form, "parametrii_tastat");
            ui.JvXPButton3->click();
        });
    }
    EXPECT_EQ(column("zilelucratoare", 3, 2025), "20");
    EXPECT_EQ(column("zileavans", 3, 2025), "9");
    EXPECT_EQ(column("procentoresup1", 3, 2025), "150");
    EXPECT_EQ(column("tichetnet", 3, 2025), "40");
    EXPECT_EQ(column("procentcomisionitm", 3, 2025), "0.5");
    EXPECT_EQ(column("sei_tichete", 3, 2025), "true");
    // An odd I.T.M. percentage is stored with a warning.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], TfParametrii::kOddItm);
    const rr::data::IniFile ini((fs::path(co().folder()) / "app.ini").string());
    EXPECT_EQ(ini.readString("Configurari", "Versiune Java", ""), "1.8");
    EXPECT_EQ(ini.readString("Configurari", "oreStopProductieConf", ""), "CCM");
    EXPECT_EQ(ini.readString("Configurari", "CamConstr225", ""), "1");
    // Read back by the next showing.
    TfParametrii again(dm(), co().modules().extra_dm());
    rr::test::showInFront(again);
    EXPECT_EQ(again.ui()->zilelucratoare->text(), "20");
    EXPECT_EQ(again.ui()->procentoresup1->text(), "150");
    EXPECT_TRUE(again.ui()->sei_tichete->isChecked());
    EXPECT_EQ(again.ui()->versiuneJava->text(), "1.8");
    EXPECT_EQ(again.ui()->oreStopConf->text(), "CCM");
    EXPECT_TRUE(again.ui()->camConstr225->isChecked());
    again.close();
}

TEST_F(Parameters, TheUsualItmPercentagesPassSilently)
{
    for (const char* itm : {"0", "0.25", "0.75"}) {
        workIn(3, 2025);
        co().exec(std::string("insert into :schema.parametri (luna, anul, procentcomisionitm) values (3, 2025, ") + itm + ")");
        dm().tParametrii.refresh();
        TfParametrii form(dm(), co().modules().extra_dm());
        rr::test::runModal(form, [&] { form.ui()->JvXPButton3->click(); });
        EXPECT_TRUE(dialogs.shown().empty()) << itm;
    }
}

// How the window is left without "De acord".
enum class Leave { CloseButton, Escape, Frame };

class Abandon : public Parameters, public ::testing::WithParamInterface<Leave> {};

TEST_P(Abandon, WritesNothing)
{
    workIn(7, 2024);
    co().exec("insert into :schema.parametri (luna, anul, zilelucratoare, procentoresup1) values (7, 2024, 23, 175)");
    dm().tParametrii.refresh();
    const std::string ini = readFile(fs::path(co().folder()) / "app.ini");
    for (bool newMonth : {false, true}) {
        if (newMonth) workIn(8, 2024);
        TfParametrii form(dm(), co().modules().extra_dm());
        const int result = rr::test::runModal(form, [&] {
            auto& ui = *form.ui();
            ui.procentoresup1->setFocus();
            ui.procentoresup1->selectAll();
            rr::test::type("300");
            ui.versiuneJava->setFocus();
            ui.versiuneJava->selectAll();
            rr::test::type("9");
            ui.intraoug43->click();
            switch (GetParam()) {
            case Leave::CloseButton: ui.j4->click(); break;
            case Leave::Escape:
                ui.procentoresup1->setFocus();
                key(Qt::Key_Escape);
                break;
            case Leave::Frame: form.close(); break;
            }
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(dm().tParametrii.isEditing());
        if (newMonth)
            EXPECT_EQ(rows(8, 2024), 0);
        else {
            EXPECT_EQ(column("procentoresup1", 7, 2024), "175");
            EXPECT_EQ(column("intraoug43", 7, 2024), "false");
            EXPECT_EQ(dm().tParametrii.field("procentoresup1").asString(), "175");
        }
        EXPECT_EQ(readFile(fs::path(co().folder()) / "app.ini"), ini);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Leaving, Abandon, ::testing::Values(Leave::CloseButton, Leave::Escape, Leave::Frame),
                         [](const auto& info) {
                             switch (info.param) {
                             case Leave::CloseButton: return std::string("CloseButton");
                             case Leave::Escape: return std::string("Escape");
                             default: return std::string("Frame");
                             }
                         });

TEST_F(Parameters, AFailingParameterScriptIsShownAndTheStoredDefaultsStay)
{
    workIn(7, 2024);
    std::ofstream(fs::path(co().folder()) / "update.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><update><sql><postgresql><params>update :schema.parametri set salminim = 1; "
           "select 1/0;</params></postgresql></sql></update>";
    dm().tParametrii.append();
    dm().tParametrii.field("luna") = 7;
    dm().tParametrii.field("anul") = 2024;
    ApplyDefaultValues(dm());
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], kParameterScriptError);
    // The script's first statement went back with it.
    EXPECT_EQ(column("salminim", 7, 2024), "3700");
    EXPECT_TRUE(dm().tParametrii.isEditing());
    dm().tParametrii.cancel();
}

TEST_F(Parameters, WithoutAParameterScriptNothingRunsAndNothingIsSaid)
{
    for (const char* xml : {"<update><sql><postgresql><params></params></postgresql></sql></update>",
                            "<update><sql></sql></update>"}) {
        workIn(7, 2024);
        std::ofstream(fs::path(co().folder()) / "update.xml", std::ios::binary) << xml;
        ApplyDefaultValues(dm(), false);
        EXPECT_EQ(column("salminim", 7, 2024), "3700") << xml;
    }
    EXPECT_TRUE(dialogs.shown().empty());
    // An update.xml that cannot be read stores nothing.
    workIn(7, 2024);
    fs::remove(fs::path(co().folder()) / "update.xml");
    EXPECT_THROW(ApplyDefaultValues(dm(), false), std::exception);
    EXPECT_EQ(rows(7, 2024), 0);
}

TEST_F(Parameters, TheInstallationsSettingsFillTheRowsThatTakeASetting)
{
    // Section "2008" stands for every later year; the law's fixed values win over it.
    std::ofstream(fs::path(co().folder()) / "app.ini", std::ios::app)
        << "[2008]\nOS1=180\nNoapte=30\nSalariuMinim=9999\n";
    workIn(7, 2024);
    ApplyDefaultValues(dm(), false);
    EXPECT_EQ(column("procentoresup1", 7, 2024), "180");
    EXPECT_EQ(column("procentoranoapte", 7, 2024), "30");
    EXPECT_EQ(column("salminim", 7, 2024), "3700");
}

TEST_F(Parameters, ThePageFollowsThePayRegime)
{
    workIn(7, 2024);
    co().exec("insert into :schema.parametri (luna, anul, tipsalarizare) values (7, 2024, 2)");
    dm().tParametrii.refresh();
    for (const auto& [tip, page] : {std::pair{2, 1}, std::pair{3, 2}, std::pair{0, 0}}) {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(tip) + " where luna = 7 and anul = 2024");
        dm().tParametrii.refresh();
        TfParametrii form(dm(), co().modules().extra_dm());
        rr::test::showInFront(form);
        EXPECT_EQ(form.ui()->pc->currentIndex(), page) << tip;
        for (int i = 0; i < form.ui()->pc->count(); ++i) EXPECT_EQ(form.ui()->pc->widget(i)->isEnabled(), i == page);
        if (tip == 2) rr::test::screenshot(form, "parametrii_garda");
        form.close();
    }
}

TEST_F(Parameters, EnterOnTheCaenCodeSetsTheAccidentFundRateBefore2022)
{
    co().exec("delete from caen where caen = 'Z999'; insert into caen (caen, descriere, tarif) values ('Z999', 'test', 0.4)");
    dm().tCaen.close();
    for (const auto& [anul, rate] : {std::pair{2021, "0.400"}, std::pair{2024, "0"}}) {
        workIn(5, anul);
        co().exec("insert into :schema.parametri (luna, anul, procentfambp) values (5, " + std::to_string(anul) + ", 1)");
        dm().tParametrii.refresh();
        TfParametrii form(dm(), co().modules().extra_dm());
        rr::test::runModal(form, [&] {
            auto* box = form.ui()->DBLookupComboBox1;
            const int at = box->findText("Z999");
            ASSERT_GE(at, 0);
            box->setFocus();
            box->setCurrentIndex(at);
            emit box->activated(at);
            key(Qt::Key_Return);
            EXPECT_NE(form.focusWidget(), box);
            form.ui()->JvXPButton3->click();
        });
        EXPECT_EQ(column("caen", 5, anul), "Z999");
        EXPECT_EQ(column("procentfambp", 5, anul), rate) << anul;
    }
    co().exec("delete from caen where caen = 'Z999'");
    dm().tCaen.close();
}

} // namespace
