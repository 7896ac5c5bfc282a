// The settings window: the workstation switches of app.ini with their defaults, the company
// switches of the working month's row of `parametri`, the automatic download of updates in
// salarii.xml; "Renunta", Esc and the window frame leave everything as it was; the
// obligations rebuild, whole or not at all. The appearance window: the transparency in force
// at once, the stored look, the background picture.

#include "PasswordPrompts.h"
#include "admin/BackupWindow.h"
#include "admin/CompanyBackupPassword.h"
#include "admin/ObligationsRebuild.h"
#include "admin/TfAspectTematici.h"
#include "admin/TfConfigurari.h"
#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"
#include "ui_TfAspectTematici.h"
#include "ui_TfConfigurari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace rr::test {

// The settings are every user's: a payroll clerk works them here.
OpenCompany& company()
{
    static OpenCompany c("settings", kDefaultAppIni, UserKind::PayrollClerk);
    return c;
}

namespace {

using rr::admin::TfAspectTematici;
using rr::admin::TfConfigurari;
namespace fs = std::filesystem;

// A window that fades out closes some steps after its button: waits for it.
void waitClosed(QWidget& w)
{
    for (int i = 0; i < 300 && w.isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}

const char* const kIniStart = "[Configurari]\nfirma=1\nid_firma=0\n";

class SettingsTest : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        writeIni(kIniStart);
        // The month's row with every switch off (the row outlives the other tests' data).
        Tdm& d = dm();
        if (d.tParametrii.isEditing()) d.tParametrii.cancel();
        co().exec("delete from :schema.parametri where luna = " + std::to_string(d.lunaCurenta) +
                  " and anul = " + std::to_string(d.anulCurent));
        co().exec("insert into :schema.parametri (luna, anul, tipsalarizare) values (" + std::to_string(d.lunaCurenta) +
                  ", " + std::to_string(d.anulCurent) + ", 0)");
        d.tParametrii.close();
        d.tParametrii.open();
        d.xmlSalarii.setValue("aplicatie/descarcActualizarile", 0);
        saved_ = d.settings;
    }
    void TearDown() override
    {
        dm().settings = saved_;
        writeIni(kIniStart);
        CompanyWindowTest::TearDown();
    }
    using Tdm = rr::data::Tdm;
    std::string iniPath() { return (fs::path(dm().installationFolder) / "app.ini").string(); }
    void writeIni(const std::string& text) { std::ofstream(iniPath(), std::ios::trunc) << text; }
    std::string ini(const std::string& key)
    {
        return rr::data::IniFile(iniPath()).readString(rr::data::kConfigSection, key, "<none>");
    }
    std::string column(const std::string& name)
    {
        return co().scalar("select " + name + "::text from " + co().prefix() + "parametri where luna = $1 and anul = $2",
                           {dm().lunaCurenta, dm().anulCurent});
    }
    QCheckBox* box(TfConfigurari& f, const char* name) { return f.findChild<QCheckBox*>(name); }

    rr::data::AppSettings saved_;
};

TEST_F(SettingsTest, AnIniWithoutTheSectionShowsTheDefaultsAndTheAcceptRewritesThem)
{
    writeIni("");
    TfConfigurari f(dm());
    const int result = runModal(f, [&] {
        // Ticked by default: exactly these four (the net-to-gross search without the leave
        // amounts as the working state reads a missing key, so an accept changes no pay).
        for (const char* on : {"jcb7", "jcb10", "jcb8", "JvCheckBox16"}) EXPECT_TRUE(box(f, on)->isChecked()) << on;
        for (const char* off : {"jcb1", "jcb2", "jcb3", "jcb4", "jcb5", "jcb18", "jcb19", "jcb25", "jcb14",
                                "JvCheckBox9", "JvCheckBox5", "JvCheckBox6", "JvCheckBox17"})
            EXPECT_FALSE(box(f, off)->isChecked()) << off;
        EXPECT_EQ(f.choice("rg1"), 1);   // "Cod ordine"
        EXPECT_EQ(f.choice("rg2"), 1);
        EXPECT_EQ(f.choice("rg7"), 0);   // "Denumire"
        EXPECT_EQ(f.ui()->sal13->currentText(), "Sal. baza integral");
        EXPECT_FALSE(f.ui()->jcb27->isVisibleTo(&f));   // the XML parser is not allowed
        screenshot(f, "settings_window");
        box(f, "jcb1")->setChecked(true);
        box(f, "jcb7")->setChecked(false);
        f.choose("rg1", 0);
        f.ui()->JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ini("DetaliiStat"), "1");
    EXPECT_EQ(ini("Atentionare"), "0");
    EXPECT_EQ(ini("DetaliiFluturas"), "0");
    EXPECT_EQ(ini("NetBrutFaraConcedii"), "1");
    EXPECT_EQ(ini("TarifarPeFluturas"), "1");
    EXPECT_EQ(ini("sortareselectie"), "0");
    EXPECT_EQ(ini("sortareliste"), "1");
    EXPECT_EQ(ini("sortaresectie"), "0");
    EXPECT_EQ(ini("Sal13"), "0");
    EXPECT_EQ(ini("parserXML"), "<none>");      // not written while hidden
    EXPECT_EQ(ini("allow_parserXML"), "<none>");
    EXPECT_EQ(ini("schemacontabilitate"), "<none>");   // no accounting schemas here
    // The working-state copies.
    EXPECT_TRUE(dm().settings.DetaliiStat);
    EXPECT_FALSE(dm().settings.Atentionare);
    EXPECT_TRUE(dm().settings.NetBrutFaraConcedii);
    EXPECT_EQ(dm().settings.sortareselectie, 0);
    EXPECT_EQ(dm().tPersonal.sortFields(), "nume");
}

TEST_F(SettingsTest, StoredTextsAndNumbersShowAndComeBackAsTheFormWritesThem)
{
    struct Case {
        const char* ini;
        const char* key;
        const char* stored;
    } cases[] = {
        {"DetaliiStat=false\n", "DetaliiStat", "0"},     // only "1" ticks
        {"DetaliiStat=true\n", "DetaliiStat", "0"},
        {"Atentionare=1\n", "Atentionare", "1"},
        {"sortareselectie=2\n", "sortareselectie", "1"}, // beyond the items: the last one
        {"Sal13=7\n", "Sal13", "3"},                     // outside the list: no choice, stored 3
        {"Sal13=2\n", "Sal13", "2"},
        {"allow_parserXML=1\nparserXML=1\n", "parserXML", "1"},
        {"allow_parserXML=1\n", "parserXML", "0"},
    };
    for (const Case& c : cases) {
        writeIni(std::string(kIniStart) + c.ini);
        TfConfigurari f(dm());
        runModal(f, [&] { f.ui()->JvXPButton1->click(); });
        EXPECT_EQ(ini(c.key), c.stored) << c.ini;
    }
}

TEST_F(SettingsTest, ANumberThatIsNoNumberStopsTheOpening)
{
    writeIni(std::string(kIniStart) + "sortareliste=abc\n");
    TfConfigurari f(dm());
    const int result = runModal(f, [] {});
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_FALSE(dm().tParametrii.isEditing());
    EXPECT_EQ(ini("sortareliste"), "abc");
}

TEST_F(SettingsTest, TheCompanySwitchesRoundTripThroughTheMonthsRow)
{
    co().exec("update :schema.parametri set suplimlabaza = true, notedefalcate = true, cas_la_cadou = true, "
              "limita_impozit_tichete = 150 where luna = " + std::to_string(dm().lunaCurenta) +
              " and anul = " + std::to_string(dm().anulCurent));
    dm().tParametrii.refresh();
    {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_EQ(f.choice("rg3"), 1);
            EXPECT_EQ(f.choice("rg4"), 0);
            EXPECT_TRUE(box(f, "jcb11")->isChecked());
            EXPECT_FALSE(box(f, "jcb12")->isChecked());
            EXPECT_EQ(f.ui()->DBEdit1->text(), "150");
            f.choose("rg3", 0);
            f.choose("rg6", 1);
            box(f, "jcb11")->setChecked(false);
            box(f, "JvCheckBox21")->setChecked(true);
            box(f, "JvCheckBox4")->setChecked(true);
            f.ui()->DBEdit1->setText("");
            f.ui()->JvXPButton1->click();
        });
    }
    EXPECT_EQ(column("suplimlabaza"), "false");
    EXPECT_EQ(column("medie_cm_fara_imprumut"), "true");
    EXPECT_EQ(column("notedefalcate"), "false");
    EXPECT_EQ(column("primaneimpozabilalichidare"), "true");
    EXPECT_EQ(column("limitaresporuri"), "true");
    EXPECT_EQ(column("cas_la_cadou"), "true");   // untouched
    EXPECT_EQ(column("limita_impozit_tichete"), "0");   // the empty text is 0
    EXPECT_FALSE(dm().tParametrii.isEditing());

    // Education institutions never limit their bonuses, whatever the box shows.
    co().exec("update :schema.parametri set tipsalarizare = 1 where luna = " + std::to_string(dm().lunaCurenta) +
              " and anul = " + std::to_string(dm().anulCurent));
    dm().tParametrii.refresh();
    {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_TRUE(box(f, "JvCheckBox4")->isChecked());
            f.ui()->DBEdit1->setText("275");
            f.ui()->JvXPButton1->click();
        });
    }
    EXPECT_EQ(column("limitaresporuri"), "false");
    EXPECT_EQ(column("limita_impozit_tichete"), "275");
}

TEST_F(SettingsTest, ThePaidFreeHoursWordingIsTheCompanysSetting)
{
    const bool kept = dm().oreLiberePlatite;
    for (const bool on : {true, false}) {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_EQ(box(f, "cbOreLiberePlatite")->isChecked(), !on);
            box(f, "cbOreLiberePlatite")->setChecked(on);
            if (on) rr::test::screenshot(f, "configurari_ore_libere_platite");
            f.ui()->JvXPButton1->click();
        });
        EXPECT_EQ(dm().oreLiberePlatite, on);
        EXPECT_EQ(co().scalar("select valoare from :schema.alteconfigurari where nume = 'oreLiberePlatite'"), on ? "1" : "0");
    }
    dm().oreLiberePlatite = kept;
}

TEST_F(SettingsTest, ABadThresholdStopsTheAcceptBeforeTheRowIsPosted)
{
    TfConfigurari f(dm());
    runModal(f, [&] {
        box(f, "jcb11")->setChecked(true);
        f.ui()->DBEdit1->setText("12a");
        f.ui()->JvXPButton1->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"'12a' is not a valid integer value"});
        EXPECT_TRUE(dm().tParametrii.isEditing());
        f.ui()->JvXPButton2->click();
    });
    EXPECT_EQ(column("notedefalcate"), "false");
    EXPECT_FALSE(dm().tParametrii.isEditing());
}

TEST_F(SettingsTest, TheUpdateDownloadFollowsTheBox)
{
    struct Case {
        bool removeNode;
        int stored;
        bool shown;
        bool tick;
        int after;
    } cases[] = {
        {false, 2, true, true, 1},   // the forced update's 2 shows ticked and comes back as 1
        {false, 1, true, false, 0},
        {false, 0, false, true, 1},
        {true, 0, false, false, 0},  // a missing node is added with 0
    };
    for (const Case& c : cases) {
        auto& xml = dm().xmlSalarii;
        if (c.removeNode)
            xml.node("aplicatie").remove_child("descarcActualizarile");
        else
            xml.setValue("aplicatie/descarcActualizarile", c.stored);
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_EQ(f.ui()->jcb9->isChecked(), c.shown) << c.stored;
            EXPECT_TRUE(xml.has("aplicatie/descarcActualizarile"));
            f.ui()->jcb9->setChecked(c.tick);
            f.ui()->JvXPButton1->click();
        });
        EXPECT_EQ(xml.intValue("aplicatie/descarcActualizarile", -1), c.after) << c.stored;
    }
}

TEST_F(SettingsTest, RenuntaEscAndTheFrameLeaveEverythingAsItWas)
{
    enum class Way { Button, Esc, Frame };
    const std::string keep = column("pastrareavans");
    for (Way way : {Way::Button, Way::Esc, Way::Frame}) {
        TfConfigurari f(dm());
        const int result = runModal(f, [&] {
            box(f, "jcb1")->setChecked(true);
            box(f, "jcb11")->setChecked(true);
            // The data-aware controls write into the row at once.
            f.ui()->DBEdit1->setFocus();
            f.ui()->DBEdit1->selectAll();
            type("99");
            EXPECT_EQ(dm().tParametrii.field("limita_impozit_tichete").asString(), "99");
            f.ui()->dn3->setCurrentIndex(keep == "true" ? 1 : 0);
            f.ui()->jcb9->setChecked(true);
            switch (way) {
            case Way::Button: f.ui()->JvXPButton2->click(); break;
            case Way::Esc: key(Qt::Key_Escape); break;
            case Way::Frame: f.close(); break;
            }
        });
        EXPECT_EQ(result, QDialog::Rejected) << int(way);
        EXPECT_FALSE(dm().tParametrii.isEditing()) << int(way);
        EXPECT_EQ(column("limita_impozit_tichete"), "") << int(way);
        EXPECT_EQ(column("pastrareavans"), keep) << int(way);
        EXPECT_EQ(column("notedefalcate"), "false") << int(way);
        EXPECT_EQ(ini("DetaliiStat"), "<none>") << int(way);
        EXPECT_EQ(dm().xmlSalarii.intValue("aplicatie/descarcActualizarile", -1), 0) << int(way);
        // The next operation that posts the dataset stores nothing of it.
        dm().tParametrii.edit();
        dm().tParametrii.post();
        EXPECT_EQ(column("limita_impozit_tichete"), "") << int(way);
    }
}

TEST_F(SettingsTest, AMonthWithoutItsRowGetsOneOnlyWhenAccepted)
{
    co().exec("delete from :schema.parametri where luna = " + std::to_string(dm().lunaCurenta) +
              " and anul = " + std::to_string(dm().anulCurent));
    dm().tParametrii.refresh();
    const std::string rows = "luna = " + std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent);
    {
        TfConfigurari f(dm());
        runModal(f, [&] { f.ui()->JvXPButton2->click(); });
    }
    EXPECT_EQ(co().count("parametri", rows), 0);
    {
        TfConfigurari f(dm());
        runModal(f, [&] {
            box(f, "jcb12")->setChecked(true);
            f.ui()->JvXPButton1->click();
        });
    }
    EXPECT_EQ(co().count("parametri", rows), 1);
    EXPECT_EQ(column("acord"), "true");
}

TEST_F(SettingsTest, TheLaterEditorsAreVisiblyDisabledAndTheGiftTaxBoxFollowsTheYear)
{
    TfConfigurari f(dm());
    runModal(f, [&] {
        for (QPushButton* b : {f.ui()->JvXPButton3, f.ui()->JvXPButton4}) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            EXPECT_FALSE(b->toolTip().isEmpty());
        }
        EXPECT_EQ(f.ui()->JvXPButton3->text(), "Directoare Cumul");
        EXPECT_EQ(f.ui()->JvXPButton4->text(), "Conturi - note");
        EXPECT_EQ(f.ui()->jcb20->isEnabled(), dm().anulCurent < 2016);
        EXPECT_FALSE(f.schemaListAvailable());
        EXPECT_FALSE(f.ui()->DBGrid1->isEnabled());
        EXPECT_EQ(f.windowOpacity(), 1.0);   // no fade
        EXPECT_EQ(f.palette().color(QPalette::Window), QColor(Qt::white));
        f.ui()->JvXPButton2->click();
    });
}

TEST_F(SettingsTest, TheAccountingSchemaIsChosenFromTheSharedList)
{
    // Made as the owner group makes the company's tables, so every group reads it.
    co().exec("set role varnelt; create table :schema.scheme_contabilitate (nume text); "
              "insert into :schema.scheme_contabilitate values ('contab2024'), ('contab2025'); reset role");
    writeIni(std::string(kIniStart) + "schemacontabilitate=contab2025\n");
    for (int row : {0, 1}) {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_TRUE(f.schemaListAvailable());
            EXPECT_TRUE(f.ui()->DBGrid1->isEnabled());
            EXPECT_EQ(dm().qManevra.field("nume").asString(), row == 0 ? "contab2025" : "contab2024");
            dm().qManevra.setRecNo(row + 1);
            f.ui()->JvXPButton1->click();
        });
        EXPECT_EQ(ini("schemacontabilitate"), row == 0 ? "contab2024" : "contab2025");
        EXPECT_FALSE(dm().qManevra.active());   // the list is closed with the window
    }
    co().exec("drop table :schema.scheme_contabilitate");
}

TEST_F(SettingsTest, TheVisitorIsRefusedTheStoreAndTheRebuild)
{
    const bool administrare = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    TfConfigurari f(dm());
    runModal(f, [&] {
        box(f, "jcb11")->setChecked(true);
        f.ui()->JvXPButton1->click();
        f.ui()->JvXPButton5->click();
        f.ui()->JvXPButton2->click();
    });
    dm().guest = false;
    dm().administrare = administrare;
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !",
                                                         "Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_EQ(column("notedefalcate"), "false");
    EXPECT_EQ(ini("DetaliiStat"), "<none>");
}

// ---------------------------------------------------------------- the obligations rebuild

std::vector<std::string> obligations(OpenCompany& c)
{
    std::vector<std::string> out;
    auto r = c.dm().db.exec("select nume || '|' || coalesce(id_retinere::text, '') || '|' || contd || '|' || contc || '|' || "
                            "coalesce(identificator::text, '') from " + c.prefix() + "obligatii order by id");
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.value(i, 0).value_or(""));
    return out;
}

TEST_F(SettingsTest, TheRebuildGivesTheDefaultsThenOneRowPerDeduction)
{
    co().exec("insert into :schema.obligatii (nume, contd, contc) values ('veche', '1', '2')");
    co().exec("insert into :schema.retineri (denumire) values ('Chirie d''apartament'), ('Rata \\ banca')");
    dm().tRetineri.refresh();
    const std::string first = co().scalar("select min(id)::text from " + co().prefix() + "retineri");
    TfConfigurari f(dm());
    dialogs.answer({false, true});
    runModal(f, [&] {
        f.ui()->JvXPButton5->click();   // "No": nothing
        EXPECT_EQ(obligations(co()).size(), 1u);
        f.ui()->JvXPButton5->click();
        f.ui()->JvXPButton2->click();
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.shown().front().text, TfConfigurari::kRebuildQuestion);
    const auto rows = obligations(co());
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[0], "Fond salarii brute|-1|641|421|1");
    EXPECT_EQ(rows[4], "Avans|-1|421|425|19");
    EXPECT_EQ(rows[5], "Popriri|-1|421|4282|5");
    EXPECT_EQ(rows[14], "Contributia unitatii la Fondul de Handicapati|-1|635|447|14");
    EXPECT_EQ(rows[15], "Ajutor de deces|-1|4315|423|20");
    EXPECT_EQ(rows[16], "Ajutor de deces suportat de unitate|-1|6458|423|21");
    EXPECT_EQ(rows[17], "Chirie d'apartament|" + first + "|421|4281|");
    EXPECT_EQ(rows[18], "Rata \\ banca|" + std::to_string(std::stoi(first) + 1) + "|421|4281|");
    EXPECT_TRUE(dm().tObligatii.active());
    EXPECT_EQ(dm().tObligatii.recordCount(), 19);
}

TEST_F(SettingsTest, ARefusedStatementLeavesTheObligationsAsTheyWere)
{
    co().exec("insert into :schema.obligatii (nume, contd, contc, identificator) values ('veche', '1', '2', 7), "
              "('alta', '3', '4', 8)");
    co().exec("insert into :schema.retineri (denumire) values ('Sindicat')");
    dm().tRetineri.refresh();
    const auto before = obligations(co());
    // The server refuses the eighth default row, half-way through.
    co().exec("alter table :schema.obligatii add constraint fara_medical check (nume <> 'Medical unitate')");
    TfConfigurari f(dm());
    dialogs.answer({true});
    runModal(f, [&] {
        f.ui()->JvXPButton5->click();
        f.ui()->JvXPButton2->click();
    });
    co().exec("alter table :schema.obligatii drop constraint fara_medical");
    EXPECT_EQ(obligations(co()), before);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_NE(dialogs.shown()[1].text.find("fara_medical"), std::string::npos) << dialogs.shown()[1].text;
    EXPECT_TRUE(dm().tObligatii.active());
    EXPECT_EQ(dm().tObligatii.recordCount(), 2);
    // The connection goes on working outside any transaction.
    EXPECT_EQ(co().scalar("select 1::text"), "1");
    rr::admin::RebuildObligations(dm());
    EXPECT_EQ(obligations(co()).size(), 18u);
}

// ---------------------------------------------------------------- the appearance window

class AppearanceTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        look_ = rr::dialogAppearance();
        auto& xml = dm().xmlSalarii;
        xml.ensureNode("aspect/culori/alpha");
        xml.setValue("aspect/culori/alpha", 205);
        xml.ensureNode("aspect/culori/fundal");
        xml.setValue("aspect/culori/fundal", 0x102030);
        picture_ = xml.value("aplicatie/fundal", "<none>");
        strech_ = dm().settings.Strech;
    }
    void TearDown() override
    {
        rr::dialogAppearance() = look_;
        if (picture_ == "<none>")
            dm().xmlSalarii.node("aplicatie").remove_child("fundal");
        else
            dm().xmlSalarii.setValue("aplicatie/fundal", picture_);
        dm().settings.Strech = strech_;
        SettingsTest::TearDown();
    }
    rr::DialogAppearance look_;
    std::string picture_;
    bool strech_ = false;
};

TEST_F(AppearanceTest, TheSliderSetsTheTransparencyAtOnceAndRenuntaStoresNothing)
{
    rr::dialogAppearance().alpha = 255;
    TfAspectTematici f(dm());
    f.pickColour = [](const QColor&) { return std::optional<QColor>(QColor(10, 20, 30)); };
    runModal(f, [&] {
        // The stored alpha 205 is position 50 and is in force from the opening.
        EXPECT_EQ(f.ui()->slider->value(), 50);
        EXPECT_EQ(f.ui()->meter->value(), 50);
        EXPECT_EQ(rr::dialogAppearance().alpha, 205);
        f.ui()->slider->setValue(80);
        EXPECT_EQ(rr::dialogAppearance().alpha, 235);
        EXPECT_EQ(f.ui()->meter->value(), 80);
        screenshot(f, "appearance_window");
        f.ui()->VeskoButton2->ActionExecute();
        EXPECT_EQ(f.colour(), QColor(10, 20, 30));
        f.ui()->VeskoButton1->ActionExecute();
            waitClosed(f);
    });
    EXPECT_EQ(rr::dialogAppearance().alpha, 235);   // for the rest of the run
    EXPECT_EQ(dm().xmlSalarii.intValue("aspect/culori/alpha", -1), 205);
    EXPECT_EQ(dm().xmlSalarii.intValue("aspect/culori/fundal", -1), 0x102030);
    EXPECT_EQ(ini("Strech"), "<none>");
    // The next opening goes back to the stored value.
    TfAspectTematici g(dm());
    runModal(g, [&] {
        key(Qt::Key_Escape);
        waitClosed(g);
    });
    EXPECT_EQ(rr::dialogAppearance().alpha, 205);
}

TEST_F(AppearanceTest, ImpliciteThenAplicaStoresTheOpaqueCreamAndTheSwitches)
{
    dm().settings.Strech = false;
    writeIni(std::string(kIniStart) + "teme=1\n");
    TfAspectTematici f(dm());
    runModal(f, [&] {
        EXPECT_TRUE(f.ui()->rb1->isChecked());
        EXPECT_TRUE(f.ui()->cb1->isChecked());
        f.ui()->VeskoButton3->ActionExecute();
        EXPECT_EQ(f.ui()->slider->value(), 100);
        EXPECT_EQ(rr::dialogAppearance().alpha, 255);
        f.ui()->rb2->setChecked(true);
        f.ui()->cb1->setChecked(false);
        f.ui()->VeskoButton4->ActionExecute();
        waitClosed(f);
    });
    EXPECT_EQ(dm().xmlSalarii.intValue("aspect/culori/alpha", -1), 255);
    EXPECT_EQ(dm().xmlSalarii.intValue("aspect/culori/fundal", -1), TfAspectTematici::kCream);
    EXPECT_EQ(TfAspectTematici::colourOf(TfAspectTematici::kCream), QColor(255, 255, 227));
    EXPECT_EQ(ini("Strech"), "1");
    EXPECT_EQ(ini("teme"), "0");
    EXPECT_TRUE(dm().settings.Strech);
}

TEST_F(AppearanceTest, AStoredAlphaBeyondTheRangeGoesToTheNearestEnd)
{
    for (auto [stored, position] : {std::pair{90, 0}, std::pair{400, 100}}) {
        dm().xmlSalarii.setValue("aspect/culori/alpha", stored);
        TfAspectTematici f(dm());
        runModal(f, [&, position = position] {
            EXPECT_EQ(f.ui()->slider->value(), position);
            f.ui()->VeskoButton1->ActionExecute();
            waitClosed(f);
        });
    }
}

TEST_F(AppearanceTest, FundalStoresTheChosenPictureAndAlwaysAsksForARestart)
{
    const std::string file = (fs::path(dm().installationFolder) / "fundal-nou.jpg").string();
    for (bool chosen : {false, true}) {
        dialogs.clear();
        TfAspectTematici f(dm());
        f.pickPicture = [&](const QString& title, const QString& folder) -> std::optional<QString> {
            EXPECT_EQ(title, "Selectati un fundal");
            EXPECT_EQ(folder, ".");
            if (!chosen) return std::nullopt;
            return QString::fromStdString(file);
        };
        runModal(f, [&] {
            f.ui()->VeskoButton5->ActionExecute();
            f.ui()->VeskoButton1->ActionExecute();
            waitClosed(f);
        });
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{TfAspectTematici::kRestart});
        EXPECT_EQ(dm().xmlSalarii.value("aplicatie/fundal", "<none>"), chosen ? file : picture_) << chosen;
    }
}

TEST_F(SettingsTest, TheCappedContributionsQuestionIsACompanySettingOffUnlessSet)
{
    co().exec("delete from :schema.alteconfigurari where nume = 'askCappedContributions';");
    auto stored = [&] { return co().scalar("select valoare from :schema.alteconfigurari where nume = 'askCappedContributions'"); };
    for (const bool tick : {true, false}) {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_EQ(f.ui()->askCappedContributions->isChecked(), !tick) << "shown as stored (off when never set)";
            f.ui()->askCappedContributions->setChecked(tick);
            f.ui()->JvXPButton1->click();
        });
        EXPECT_EQ(stored(), tick ? "1" : "0");
    }
    EXPECT_EQ(co().count("alteconfigurari", "nume = 'askCappedContributions'"), 1);
}

TEST_F(SettingsTest, TheWorkAccidentBaseOutOfB43IsACompanySettingOffUnlessSet)
{
    co().exec("delete from :schema.alteconfigurari where nume = 'omitCasBaseInB4_3';");
    auto stored = [&] { return co().scalar("select valoare from :schema.alteconfigurari where nume = 'omitCasBaseInB4_3'"); };
    for (const bool tick : {true, false}) {
        TfConfigurari f(dm());
        runModal(f, [&] {
            EXPECT_EQ(f.ui()->omitCasBaseInB4_3->isChecked(), !tick) << "shown as stored (off when never set)";
            f.ui()->omitCasBaseInB4_3->setChecked(tick);
            f.ui()->JvXPButton1->click();
        });
        EXPECT_EQ(stored(), tick ? "1" : "0");
    }
    EXPECT_EQ(co().count("alteconfigurari", "nume = 'omitCasBaseInB4_3'"), 1);
}

// ---------------------------------------------------------------- the backups' password

// The kept password file as another reader sees it: its mode and its bytes.
struct KeptFile {
    bool exists = false;
    unsigned mode = 0;
    std::string bytes;
};
KeptFile keptFile(const fs::path& file)
{
    KeptFile k;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return k;
    k.exists = true;
    k.mode = st.st_mode & 07777;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    k.bytes = all.str();
    return k;
}

TEST_F(SettingsTest, TheBackupsPasswordIsTheAdministratorsTypedTwiceAndKeptOwnerOnly)
{
    const fs::path data = fs::temp_directory_path() / ("rr_settings_backup_password_" + std::to_string(::getpid()));
    fs::remove_all(data);
    ::setenv("RIRADUR_USER_DIR", data.c_str(), 1);
    const fs::path file = data / "parola-salvare";
    const bool administrare = dm().administrare;
    dm().administrare = true;
    const std::string choose = rr::admin::kChoosePasswordCaption, confirm = rr::admin::kConfirmPasswordCaption;
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> typed;
        std::vector<std::string> captions;
        std::vector<std::string> said;
        std::string kept;   // the file's bytes afterwards ("" : no file)
    };
    const std::string kept = TfConfigurari::kBackupPasswordKept;
    const std::vector<Case> cases = {
        {"the first prompt cancelled", {std::nullopt}, {choose}, {}, ""},
        {"an empty text", {std::string()}, {choose}, {}, ""},
        {"the confirmation cancelled", {std::string("Salvari 2024"), std::nullopt}, {choose, confirm}, {}, ""},
        {"two texts that differ", {std::string("Salvari 2024"), std::string("Salvari 2025")}, {choose, confirm},
         {"Parolele nu coincid."}, ""},
        {"the same text twice", {std::string("Salvari 2024"), std::string("Salvari 2024")}, {choose, confirm}, {kept},
         "Salvari 2024\n"},
        // A kept password is changed the same way; a mismatch leaves the old one.
        {"another text that differs", {std::string("Alta #2"), std::string("alta #2")}, {choose, confirm},
         {"Parolele nu coincid."}, "Salvari 2024\n"},
        {"another text twice", {std::string("Alta #2"), std::string("Alta #2")}, {choose, confirm}, {kept}, "Alta #2\n"},
    };
    bool shot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TfConfigurari f(dm());
        std::unique_ptr<PasswordPrompts> prompts;
        runModal(f, [&] {
            EXPECT_TRUE(f.ui()->ParolaSalvari->isEnabled());
            if (!shot) screenshot(f, "settings_backup_password_button");
            prompts = std::make_unique<PasswordPrompts>(c.typed, shot ? "" : "settings_backup_password_prompt");
            shot = true;
            f.ui()->ParolaSalvari->click();
            f.ui()->JvXPButton2->click();
        });
        ASSERT_TRUE(prompts);
        EXPECT_EQ(prompts->captions(), c.captions);
        EXPECT_TRUE(prompts->fieldsWereEmpty());   // the kept password is never shown
        EXPECT_EQ(prompts->extra(), 0);
        EXPECT_EQ(dialogs.texts(), c.said);
        const KeptFile k = keptFile(file);
        EXPECT_EQ(k.exists, !c.kept.empty());
        if (!c.kept.empty()) {
            EXPECT_EQ(k.mode, 0600u);
            EXPECT_EQ(k.bytes, c.kept);
        }
        for (const std::string& t : dialogs.texts())
            for (const auto& typed : c.typed) {
                if (typed && !typed->empty()) {
                    EXPECT_EQ(t.find(*typed), std::string::npos) << t;
                }
            }
    }
    // Only the kept file is left in the folder (no temporary beside it).
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);

    // Anyone else finds the button disabled and is refused without a prompt.
    dm().administrare = false;
    dialogs.clear();
    TfConfigurari f(dm());
    std::unique_ptr<PasswordPrompts> prompts;
    runModal(f, [&] {
        EXPECT_FALSE(f.ui()->ParolaSalvari->isEnabled());
        prompts = std::make_unique<PasswordPrompts>(std::vector<std::optional<std::string>>{});
        f.ParolaSalvariClick();
        f.ui()->JvXPButton2->click();
    });
    dm().administrare = administrare;
    EXPECT_TRUE(prompts->captions().empty());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_EQ(keptFile(file).bytes, "Alta #2\n");
    ::unsetenv("RIRADUR_USER_DIR");
    fs::remove_all(data);
}

} // namespace
} // namespace rr::test
