// The settings documents: salarii.xml kept in memory and written back, app.ini defaults.

#include "data/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace rr::data;
namespace fs = std::filesystem;

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("rr-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& content)
    {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

} // namespace

TEST_F(SettingsFiles, SalariiChangesInMemoryReachTheFileAtShutdown)
{
    const std::string path = write("salarii.xml",
                                   "<?xml version=\"1.0\"?>\n<salarii><informatiiutilizator>"
                                   "<gazda valoare=\"server1\"/><port valoare=\"5433\"/></informatiiutilizator>"
                                   "<aplicatie><fundal valoare=\"iarna.jpg\"/></aplicatie>"
                                   "<sql><scheme>CREATE SCHEMA :schema;</scheme></sql></salarii>");
    {
        SalariiDocument doc(path);
        ASSERT_TRUE(doc.loaded()) << doc.error();
        doc.applyDefaults();
        EXPECT_EQ(doc.value("informatiiutilizator/gazda"), "server1");
        EXPECT_EQ(doc.intValue("informatiiutilizator/port", 5432), 5433);
        EXPECT_EQ(doc.value("informatiiutilizator/bazadedate", "varnelt"), "varnelt") << "missing element: default";
        EXPECT_EQ(doc.intValue("aplicatie/descarcActualizarile", -1), 0) << "the update switch is added";
        EXPECT_EQ(doc.text("sql/scheme"), "CREATE SCHEMA :schema;");
        doc.setValue("informatiiutilizator/utilizator", "contabil");
        doc.setValue("aspect/culori/alpha", 200);
        EXPECT_EQ(read(path).find("contabil"), std::string::npos) << "nothing is written before the end";
    }
    SalariiDocument again(path);
    ASSERT_TRUE(again.loaded());
    EXPECT_EQ(again.value("informatiiutilizator/utilizator"), "contabil");
    EXPECT_EQ(again.intValue("aspect/culori/alpha", 255), 200);
    EXPECT_EQ(again.value("aplicatie/descarcActualizarile"), "0");
    EXPECT_EQ(again.value("aplicatie/fundal"), "iarna.jpg");
    again.discardChanges();
}

TEST_F(SettingsFiles, ABrokenOrMissingSalariiIsReportedAndNeverOverwritten)
{
    const std::string broken = "<salarii><informatiiutilizator><gazda valoare=\"x\"></salarii>";
    const std::string path = write("salarii.xml", broken);
    {
        SalariiDocument doc(path);
        EXPECT_FALSE(doc.loaded());
        EXPECT_NE(doc.error().find("nu este un XML corect"), std::string::npos) << doc.error();
        EXPECT_EQ(doc.value("informatiiutilizator/gazda", "localhost"), "localhost");
        doc.setValue("informatiiutilizator/gazda", "y");   // kept in memory only
    }
    EXPECT_EQ(read(path), broken);
    SalariiDocument missing((dir / "nu-exista.xml").string());
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("lipseste"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "nu-exista.xml"));
}

TEST_F(SettingsFiles, AppIniDefaultsForMissingKeys)
{
    // Only one key present: every other key takes its default.
    AppSettings s = AppSettings::readFile(write("app.ini", "[Configurari]\r\nsortareselectie=2\r\n"));
    EXPECT_EQ(s.sortareselectie, 2);
    EXPECT_FALSE(s.DetaliiStat);
    EXPECT_TRUE(s.Atentionare);
    EXPECT_TRUE(s.InitializarePontaj);
    EXPECT_TRUE(s.NetBrutFaraConcedii);
    EXPECT_EQ(s.sortareliste, 1);
    EXPECT_EQ(s.sortaresectie, 0);
    EXPECT_TRUE(s.badKeys.empty());

    // No file at all: the same defaults.
    AppSettings none = AppSettings::readFile((dir / "absent.ini").string());
    EXPECT_EQ(none.sortareselectie, 1);
    EXPECT_TRUE(none.Atentionare);

    // Switches are true only for "1"; a number that is not a number keeps its default and is named.
    AppSettings odd = AppSettings::readFile(write("odd.ini", "[configurari]\nDetaliiStat=true\nStrech=1\n"
                                                             "sortareliste=doi\nPrimeAvans=3\nAtentionare=0\n"
                                                             "[Alta]\nStrech=0\n"));
    EXPECT_FALSE(odd.DetaliiStat);
    EXPECT_TRUE(odd.Strech);
    EXPECT_EQ(odd.sortareliste, 1);
    EXPECT_TRUE(odd.PrimeAvans);
    EXPECT_FALSE(odd.Atentionare);
    EXPECT_EQ(odd.badKeys, std::vector<std::string>{"sortareliste"});
}

TEST_F(SettingsFiles, IniWritesKeepTheRestOfTheFile)
{
    const std::string path = write("app.ini", "; comentariu\n[Configurari]\nStrech=0\n\n[Import]\ncamp=1\n");
    IniFile ini(path);
    ini.write("Configurari", "strech", "1");
    ini.write("Configurari", "teme", "1");
    ini.write("Nou", "a", "b");
    ASSERT_TRUE(ini.save());
    IniFile back(path);
    EXPECT_EQ(back.readString("Configurari", "Strech", ""), "1");
    EXPECT_EQ(back.readString("Configurari", "teme", ""), "1");
    EXPECT_EQ(back.readString("Import", "camp", ""), "1");
    EXPECT_EQ(back.readString("Nou", "a", ""), "b");
    EXPECT_EQ(back.keys("Configurari"), (std::vector<std::string>{"Strech", "teme"}));
    EXPECT_EQ(read(path).rfind("; comentariu", 0), 0u);
}
