// The settings documents: salarii.xml kept in memory and written back, app.ini defaults.

#include "data/Settings.h"
#include "ground/Dialogs.h"

#include <pugixml.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// What is in the folder besides the named file (temporaries left behind).
std::vector<std::string> othersThan(const fs::path& dir, const std::string& name)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != name) out.push_back(e.path().filename().string());
    return out;
}

const char* kSalarii = "<?xml version=\"1.0\"?>\n<salarii><informatiiutilizator><gazda valoare=\"server1\"/>"
                       "</informatiiutilizator></salarii>";

} // namespace

// Two programs of one installation write salarii.xml (and app.ini) at the same time, over and
// over, while a third reads it: every read finds a whole document, and no temporary is left.
TEST_F(SettingsFiles, TwoWritersAtOnceNeverLeaveAPartialFile)
{
    const std::string xml = write("salarii.xml", kSalarii);
    const std::string ini = write("app.ini", "[Configurari]\r\nfirma=1\r\n");
    auto writer = [&](int who) {
        for (int i = 0; i < 300; ++i) {
            SalariiDocument doc(xml);
            if (!doc.loaded()) _exit(10);
            // a long value, so that a write takes a while
            doc.setValue("aplicatie/scris", std::string(20000, char('a' + who)) + std::to_string(i));
            if (!doc.save()) _exit(11);
            doc.discardChanges();
            IniFile app(ini);
            app.write("Configurari", "id_firma", std::to_string(who * 1000 + i));
            if (!app.save()) _exit(12);
        }
        _exit(0);
    };
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0) writer(who);
    }
    int reads = 0, broken = 0;
    int running = 2;
    while (running > 0) {
        pugi::xml_document doc;
        if (!doc.load_file(xml.c_str()) || !doc.child("salarii").child("informatiiutilizator")) ++broken;
        IniFile app(ini);
        if (app.readString("Configurari", "firma", "") != "1") ++broken;
        ++reads;
        running = 0;
        for (pid_t c : children)
            if (::waitpid(c, nullptr, WNOHANG) == 0) ++running;
    }
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    SalariiDocument last(xml);
    ASSERT_TRUE(last.loaded()) << last.error();
    EXPECT_EQ(last.value("aplicatie/scris").substr(20000), "299");
    last.discardChanges();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"app.ini", "salarii.xml"})) << "no temporary is left";
}

// A write that cannot finish (the disk is full: here a file-size limit makes every write past
// a few bytes fail) leaves the old file whole, no temporary, and says why.
TEST_F(SettingsFiles, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    const std::string xml = write("salarii.xml", kSalarii);
    const std::string ini = write("app.ini", "[Configurari]\r\nfirma=1\r\n");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        rr::ScriptedDialogs dialogs;
        rr::DialogServiceGuard guard(&dialogs);
        int code = 0;
        {
            SalariiDocument doc(xml);
            doc.setValue("aplicatie/scris", std::string(5000, 'x'));
            if (doc.save()) code |= 1;
            if (doc.error().find("nu a putut fi scris") == std::string::npos) code |= 2;
            // and at the end of the program, where the change is written again: it is said
        }
        if (dialogs.shown().size() != 1 || dialogs.shown()[0].kind != rr::DialogKind::Error) code |= 4;
        IniFile app(ini);
        app.write("Configurari", "id_firma", std::string(100, '7'));
        if (app.save()) code |= 8;
        if (app.error().empty()) code |= 16;
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 saved, 2 no reason, 4 not said at the end, 8 ini saved, 16 ini no reason";
    EXPECT_EQ(read(xml), kSalarii);
    EXPECT_EQ(read(ini), "[Configurari]\r\nfirma=1\r\n");
    EXPECT_EQ(othersThan(dir, "salarii.xml"), std::vector<std::string>{"app.ini"});
}
