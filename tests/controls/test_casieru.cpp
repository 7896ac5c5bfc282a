// The receipt printer over read-only queries of the test server, with a small driver script
// in place of the cash register's driver program: the script records the arguments it was
// given and the command file it found. The driver stands in an installation folder of the
// test's own; the command files go to a command folder of the test's own.

#include "controls/TCasieru.h"

#include "data/DataModule.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rr::controls::TCasieru;

struct QuerySpec {
    std::string name, sql;
    int tag = 0;
};

// A data module holding the given read-only queries, opened.
class ReceiptModule : public rr::data::DataModule {
public:
    ReceiptModule(rr::data::Connection& db, const std::vector<QuerySpec>& specs) : DataModule("dmBon", &db)
    {
        for (const auto& q : specs) readOnlyQuery(q.name, q.sql, q.tag).open();
    }
};

const QuerySpec kHeader{"qAntet", "select 'Magazin Ştefan & Co'::text as firma, 2 as nr union all "
                                  "select 'Alt magazin', 3 order by nr", 1};
const QuerySpec kProducts{"qProduse", "select * from (values (1, 'Pâine albă'::text, 4.5::numeric), "
                                      "(2, 'Lapte', 6), (3, 'Ouă', 12.3)) v(nr, denumire, pret) order by nr", 0};

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The permission bits of a file or folder, not following a link.
unsigned modeOf(const fs::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// Sets (or, with nothing, removes) an environment variable for as long as it lives.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard()
    {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Works in another current folder for as long as it lives.
class CwdGuard {
public:
    explicit CwdGuard(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
    ~CwdGuard() { fs::current_path(old_); }
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    fs::path old_;
};

class CasieruTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database() = std::make_unique<rr::test::TempDatabase>("casieru"); }
    static void TearDownTestSuite() { database().reset(); }
    static std::unique_ptr<rr::test::TempDatabase>& database()
    {
        static std::unique_ptr<rr::test::TempDatabase> d;
        return d;
    }

    void SetUp() override
    {
        db.open(database()->params());
        dir = fs::temp_directory_path() / ("casieru-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        install = dir / "install";
        commands = dir / "bon";
        fs::create_directories(install);
        rr::setInstallationDir(install.string());
        log = dir / "driver.log";
        // The driver: one "call" line with its arguments, then every argument that names a file
        // (taken from its working folder) with the file's text, then "--".
        writeDriver("driver.sh", "");
        casier.commandFolder = commands;
        casier.waitStep = std::chrono::milliseconds(1);
    }
    void TearDown() override
    {
        rr::setInstallationDir({});
        fs::remove_all(dir);
    }

    // A driver script of the installation folder, or of the folder given.
    void writeDriver(const std::string& name, const std::string& extra, const fs::path& where = {})
    {
        const fs::path p = (where.empty() ? install : where) / name;
        std::ofstream(p) << "#!/bin/sh\n"
                         << "log='" << log.string() << "'\n"
                         << "printf 'call' >> \"$log\"\n"
                         << "for a in \"$@\"; do printf ' [%s]' \"$a\" >> \"$log\"; done\n"
                         << "printf '\\n' >> \"$log\"\n"
                         << "for a in \"$@\"; do if [ -f \"$a\" ]; then cat \"$a\" >> \"$log\"; fi; done\n"
                         << "printf -- '--\\n' >> \"$log\"\n"
                         << extra;
        ::chmod(p.c_str(), 0755);
    }

    // Writes the template: one implicit layout with the attributes and the receipt lines.
    void writeTemplate(const std::string& layoutAttributes, const std::string& items)
    {
        std::ofstream(dir / "bon.xml") << "<casa><altul implicit=\"false\" fisier_apelat=\"nimic\"/>"
                                       << "<bon implicit=\"true\" " << layoutAttributes << ">" << items
                                       << "</bon></casa>";
        casier.XMLDataFile = (dir / "bon.xml").string();
    }

    void print(const std::vector<QuerySpec>& specs)
    {
        ReceiptModule module(db, specs);
        casier.DataModule = &module;
        casier.Print();
        casier.DataModule = nullptr;
    }

    std::string driverLog() const { return fs::exists(log) ? readAll(log) : std::string("<no call>"); }

    rr::data::Connection db;
    fs::path dir, install, commands, log;
    TCasieru casier;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
};

TEST(CasieruText, DecatTextKeepsWhatARegisterPrints)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Pâine albă", "P_ine alb_"},
        {"Magazin Ştefan & Co", "Magazin _tefan _ Co"},
        {"AZaz09 .,-+:%/(){}[]<>?!\"_", "AZaz09 .,-+:%/(){}[]<>?!\"_"},
        {"a;b'c`d~e$f\\g|h\ti", "a_b_c_d_e_f_g_h_i"},
        {"€5", "_5"},
        {std::string("x\xff") + "y", "x_y"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TCasieru::decat_text(in), out) << in;
}

// The receipt in a command file: texts filtered, numbers as they are, one line per product,
// the header query kept on its record, the words for the grave accent, CR LF line ends.
TEST_F(CasieruTest, ReceiptGoesToTheDriverInACommandFile)
{
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"-f %f\" eroare=\"false\"",
                  "<l formula=\"'Bon ' &amp; `qAntet.firma`\"/>"
                  "<l formula=\"'S,' &amp; `qProduse.nr` &amp; ',' &amp; `qProduse.denumire` &amp; ',' &amp; "
                  "fmt(`qProduse.pret`, 2)\" repetitiv=\"true\"/>"
                  "<l formula=\"'Nr ' &amp; `qAntet.nr` &amp; ' apostrofokTILDA'\" repetitiv=\"false\"/>"
                  "<l formula=\"'  '\"/>");
    print({kHeader, kProducts});
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_EQ(driverLog(), "call [-f] [bon.txt]\n"
                           "Bon Magazin _tefan _ Co\r\n"
                           "S,1,P_ine alb_,4.50\r\n"
                           "S,2,Lapte,6.00\r\n"
                           "S,3,Ou_,12.30\r\n"
                           "Nr 2 `ok`\r\n"
                           "--\n");
    EXPECT_EQ(readAll(commands / "bon.txt"), "Bon Magazin _tefan _ Co\r\nS,1,P_ine alb_,4.50\r\nS,2,Lapte,6.00\r\n"
                                             "S,3,Ou_,12.30\r\nNr 2 `ok`\r\n");
}

// Without a command file every line starts the driver once, the command being one argument
// whatever it holds.
TEST_F(CasieruTest, WithoutACommandFileEachLineIsOneArgument)
{
    writeTemplate("fisier_apelat=\"driver.sh\" parametrii='/c \"%p\" /q' eroare=\"0\"",
                  "<l formula=\"'X a;b $HOME' &amp; ' &quot; |x'\"/>"
                  "<l formula=\"`qProduse.denumire`\" repetitiv=\"1\"/>");
    print({kProducts});
    EXPECT_EQ(driverLog(), "call [/c] [X a;b $HOME \" |x] [/q]\n--\n"
                           "call [/c] [P_ine alb_] [/q]\n--\n"
                           "call [/c] [Lapte] [/q]\n--\n"
                           "call [/c] [Ou_] [/q]\n--\n");
}

TEST_F(CasieruTest, ModeCallsSendTheirOneCommandAndClearTheFlags)
{
    const std::string attrs = "fisier_bon=\"cmd.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\" "
                              "sold_in_casa=\"'I,' &amp; `qAntet.nr`\" plati_din_casa=\"'O,1'\" raport_x=\"'X,1'\" "
                              "raport_z=\" \"";
    writeTemplate(attrs, "<l formula=\"'receipt line'\"/>");

    // the Z report has no command: nothing is sent, and the flag is down afterwards
    casier.raportZ = true;
    print({kHeader});
    EXPECT_EQ(driverLog(), "<no call>");
    EXPECT_FALSE(casier.raportZ);

    // the first flag set that has a command wins, in the order balance, payments, X, Z
    struct Case {
        bool sold, plati, x, z;
        const char* sent;
    };
    for (const Case& c : {Case{false, false, true, false, "X,1"}, Case{true, false, true, false, "I,2"},
                          Case{false, true, false, true, "O,1"}, Case{false, false, true, true, "X,1"}}) {
        fs::remove(log);
        casier.sold = c.sold;
        casier.plati = c.plati;
        casier.raportX = c.x;
        casier.raportZ = c.z;
        print({kHeader});
        EXPECT_EQ(driverLog(), std::string("call [cmd.txt]\n") + c.sent + "\r\n--\n") << c.sent;
        EXPECT_FALSE(casier.sold || casier.plati || casier.raportX || casier.raportZ || casier.duplicat);
    }
}

TEST_F(CasieruTest, DuplicateGoesWhereTheTemplatePutsIt)
{
    const std::string common = "fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\" "
                               "bon_duplicat=\"'DUPLICAT ' &amp; `qAntet.firma`\"";
    const std::string items = "<l formula=\"'S,Paine'\"/><l/><l formula=\"'T,total'\"/>";

    // in the receipt, at the first line without a formula
    writeTemplate(common, items);
    casier.duplicat = true;
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\nDUPLICAT Magazin _tefan _ Co\r\nT,total\r\n--\n");

    // in a second command file, once the driver has ended with the receipt
    fs::remove(log);
    writeTemplate(common + " bon_duplicat_new_file=\"true\"", items);
    casier.duplicat = true;
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\nT,total\r\n--\n"
                           "call [bon.txt]\nDUPLICAT Magazin _tefan _ Co\r\n--\n");

    // without the flag the duplicate text is not used
    fs::remove(log);
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\nT,total\r\n--\n");
}

// A driver of its own that watches its folder takes the receipt file (named by its absolute
// path, which it keeps); the duplicate is written once it has. A receipt nobody takes is not
// overwritten by the duplicate.
TEST_F(CasieruTest, DuplicateWaitsForAnOutsideDriver)
{
    const fs::path file = dir / "casa" / "bon.txt";
    fs::create_directories(file.parent_path());
    writeTemplate("fisier_bon=\"" + file.string() +
                      "\" eroare=\"false\" bon_duplicat=\"'DUP'\" bon_duplicat_new_file=\"1\"",
                  "<l formula=\"'S,Paine'\"/>");
    std::string taken;
    std::atomic<bool> stop{false};
    std::thread outside([&] {
        while (!stop && !fs::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (stop) return;
        taken = readAll(file);
        fs::remove(file);
    });
    casier.waitStep = std::chrono::milliseconds(20);
    casier.duplicat = true;
    print({kHeader});
    stop = true;
    outside.join();
    EXPECT_EQ(taken, "S,Paine\r\n");
    EXPECT_EQ(readAll(file), "DUP\r\n");
    EXPECT_TRUE(messages.texts().empty());

    fs::remove(file);
    casier.waitStep = std::chrono::milliseconds(1);
    casier.duplicat = true;
    print({kHeader});
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"});
    EXPECT_EQ(readAll(file), "S,Paine\r\n");
}

// With "eroare" true the driver is started and the call goes on at once.
TEST_F(CasieruTest, DriverThatReportsItselfIsNotWaitedFor)
{
    const fs::path go = dir / "go";
    writeDriver("slow.sh", "i=0; while [ ! -f '" + go.string() +
                               "' ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done\n"
                               "printf 'ended\\n' >> \"$log\"\n");
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"slow.sh\" parametrii=\"%f\" eroare=\"true\"",
                  "<l formula=\"'S,Paine'\"/>");
    // a wait would last longer than the driver (3000 steps of 10 ms against its 20 s at most), so
    // a call that waited would come back only after "ended"
    casier.waitStep = std::chrono::milliseconds(10);
    print({kHeader});
    EXPECT_EQ(driverLog().find("ended"), std::string::npos);
    std::ofstream(go) << "";
    for (int i = 0; i < 2000 && driverLog().find("ended") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(driverLog().find("ended"), std::string::npos);
}

TEST_F(CasieruTest, FaultsAndTheirMessages)
{
    const std::string attrs = "fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\"";
    struct Case {
        std::string name, attributes, items;
        std::vector<std::string> messages;
        std::string log;
    };
    const std::vector<Case> cases{
        {"a formula the evaluator refuses is left out, the rest goes", attrs,
         "<l formula=\"'a' &amp;\"/><l formula=\"'b'\"/>",
         {" Formula << 'a' & >> este gresita !!"},
         "call [bon.txt]\nb\r\n--\n"},
        {"an unknown field stops the call before anything is sent", attrs,
         "<l formula=\"'a'\"/><l formula=\"`qAntet.nimic`\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"eroare is required", "fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\"",
         "<l formula=\"'a'\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"eroare must be a boolean", attrs + " bon_duplicat_new_file=\"poate\"", "<l formula=\"'a'\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"an unknown dataset gives its name in the text", attrs, "<l formula=\"`qNimic.x` &amp; '!'\"/>",
         {},
         "call [bon.txt]\nqNimic nu exista!\r\n--\n"},
        {"an empty detail query gives no repeated line", attrs,
         "<l formula=\"`qGol.x`\" repetitiv=\"true\"/><l formula=\"'end'\"/>",
         {},
         "call [bon.txt]\nend\r\n--\n"},
        {"no line at all sends nothing", attrs, "<l formula=\"' '\"/>", {}, "<no call>"},
        {"a driver that is not there is not started", "fisier_apelat=\"lipsa.sh\" parametrii=\"%p\" eroare=\"false\"",
         "<l formula=\"'a'\"/>",
         {},
         "<no call>"},
        {"a relative command file is a plain name", "fisier_bon=\"sub/bon.txt\" fisier_apelat=\"driver.sh\" "
                                                    "parametrii=\"%f\" eroare=\"false\"",
         "<l formula=\"'a'\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"a relative command file stays in its folder", "fisier_bon=\"../bon.txt\" fisier_apelat=\"driver.sh\" "
                                                        "parametrii=\"%f\" eroare=\"false\"",
         "<l formula=\"'a'\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"a relative driver stays in the installation folder",
         "fisier_bon=\"bon.txt\" fisier_apelat=\"../driver.sh\" parametrii=\"%f\" eroare=\"false\"",
         "<l formula=\"'a'\"/>",
         {"Documentul nu este tiparit in intregime"},
         "<no call>"},
        {"a formula that would crash the evaluator is refused", attrs,
         "<l formula=\"if(~qAntet.nr~)\"/><l formula=\"round(1.5, -2147483648)\"/>",
         {" Formula << if(~qAntet.nr~) >> este gresita !!", "Documentul nu este tiparit in intregime"},
         "<no call>"},
    };
    // a driver one folder up, which "../driver.sh" would reach
    writeDriver("driver.sh", "", dir);
    for (const auto& c : cases) {
        fs::remove(log);
        messages.clear();
        writeTemplate(c.attributes, c.items);
        print({kHeader, {"qGol", "select 1 as x where false", 0}});
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(driverLog(), c.log) << c.name;
    }
}

TEST_F(CasieruTest, RepeatedLineWithoutDetailQueriesIsGivenOnce)
{
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"`qAntet.nr`\" repetitiv=\"true\"/>");
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\n2\r\n--\n");
}

// A template that cannot be read leaves the mode flags for the next call; messages go to the
// handler when there is one.
TEST_F(CasieruTest, MissingTemplate)
{
    std::vector<std::string> got;
    casier.OnShowMessageX = [&](const std::string& m) { got.push_back(m); };
    casier.XMLDataFile = (dir / "lipsa.xml").string();
    casier.raportZ = true;
    print({kHeader});
    EXPECT_EQ(got, std::vector<std::string>{"Nu exista fisierul " + casier.XMLDataFile});
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_TRUE(casier.raportZ);

    std::ofstream(dir / "rupt.xml") << "<casa><bon implicit=\"true\"";
    casier.XMLDataFile = (dir / "rupt.xml").string();
    print({kHeader});
    EXPECT_EQ(got.back(), "Nu exista fisierul " + casier.XMLDataFile);
    EXPECT_EQ(driverLog(), "<no call>");
}

// A driver named by a relative name is the one of the installation folder: one of the same
// name in the shared temporary folder, in the command folder, in the current folder or on the
// search path is never started, and without one in the installation folder nothing starts.
// An absolute name is used as written.
TEST_F(CasieruTest, RelativeDriverComesOnlyFromTheInstallationFolder)
{
    const std::string name = "casieru-driver-" + std::to_string(::getpid()) + ".sh";
    const fs::path shared = fs::temp_directory_path();
    const fs::path here = dir / "curent", onPath = dir / "cale";
    fs::create_directories(here);
    fs::create_directories(onPath);
    fs::create_directories(commands);
    // each decoy says where it stands, and nothing else
    auto decoy = [&](const fs::path& folder, const std::string& where) {
        const fs::path p = folder / name;
        std::ofstream(p) << "#!/bin/sh\nprintf 'decoy %s\\n' '" << where << "' >> '" << log.string() << "'\n";
        ::chmod(p.c_str(), 0755);
    };
    decoy(shared, "temp");
    decoy(commands, "command folder");
    decoy(here, "current folder");
    decoy(onPath, "path");
    struct Removed {
        fs::path p;
        ~Removed() { fs::remove(p); }
    } removeShared{shared / name};

    const CwdGuard cwd(here);
    const EnvGuard path("PATH", onPath.string() + ":.:" + (std::getenv("PATH") ? std::getenv("PATH") : ""));

    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"" + name + "\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"'S,Paine'\"/>");
    writeDriver(name, "");
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\n--\n");

    fs::remove(log);
    fs::remove(install / name);
    print({kHeader});
    EXPECT_EQ(driverLog(), "<no call>");
    EXPECT_TRUE(messages.texts().empty());

    // an absolute name is the file it names
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"" + (onPath / name).string() +
                      "\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"'S,Paine'\"/>");
    print({kHeader});
    EXPECT_EQ(driverLog(), "decoy path\n");
}

// Without a command folder set, the receipt goes to the user's own folder, closed to others
// (mode 0700, the file 0600), where the driver also starts.
TEST_F(CasieruTest, CommandFileIsInAPrivateFolder)
{
    const fs::path run = dir / "run", open = dir / "deschis";
    fs::create_directories(run);
    fs::create_directories(open);
    ::chmod(run.c_str(), 0700);
    ::chmod(open.c_str(), 0777);
    writeDriver("where.sh", "pwd -P >> \"$log\"\n");
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"where.sh\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"'S,Paine'\"/>");
    casier.commandFolder.clear();

    struct Case {
        std::string name;
        std::optional<std::string> runtime, cache, home;
        fs::path folder;
    };
    const std::vector<Case> cases{
        {"the session's runtime folder", run.string(), (dir / "cache").string(), (dir / "home").string(),
         run / "riradur-bon"},
        {"a runtime folder open to others is passed over", open.string(), (dir / "cache").string(), std::nullopt,
         dir / "cache" / "riradur" / "bon"},
        {"a relative runtime folder is passed over", std::string("run"), (dir / "cache").string(), std::nullopt,
         dir / "cache" / "riradur" / "bon"},
        {"the cache of the home folder", std::nullopt, std::nullopt, (dir / "home").string(),
         dir / "home" / ".cache" / "riradur" / "bon"},
    };
    for (const Case& c : cases) {
        fs::remove(log);
        messages.clear();
        const EnvGuard runtime("XDG_RUNTIME_DIR", c.runtime);
        const EnvGuard cache("XDG_CACHE_HOME", c.cache);
        const EnvGuard home("HOME", c.home);
        EXPECT_EQ(TCasieru::defaultCommandFolder(), c.folder) << c.name;
        print({kHeader});
        EXPECT_TRUE(messages.texts().empty()) << c.name;
        EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\n--\n" + fs::canonical(c.folder).string() + "\n") << c.name;
        EXPECT_EQ(modeOf(c.folder), 0700u) << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.folder / "bon.txt"))) << c.name;
        EXPECT_EQ(modeOf(c.folder / "bon.txt"), 0600u) << c.name;
        EXPECT_EQ(readAll(c.folder / "bon.txt"), "S,Paine\r\n") << c.name;
    }
    // the folder left open to others is the same as before
    EXPECT_EQ(modeOf(open), 0777u);
    EXPECT_TRUE(fs::is_empty(open));
}

// A command folder set by the caller: made private when it is the user's, refused when it is
// a link or someone else's; nothing is written through it then.
TEST_F(CasieruTest, CommandFolderMustBeTheUsersOwn)
{
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"'S,Paine'\"/>");

    // a folder of the user's that others could enter is closed to them first
    fs::create_directories(commands);
    ::chmod(commands.c_str(), 0755);
    print({kHeader});
    EXPECT_EQ(driverLog(), "call [bon.txt]\nS,Paine\r\n--\n");
    EXPECT_EQ(modeOf(commands), 0700u);

    const fs::path target = dir / "tinta";
    fs::create_directories(target);
    ::chmod(target.c_str(), 0700);
    fs::create_directory_symlink(target, dir / "legatura");
    std::vector<std::pair<std::string, fs::path>> refused{{"a link to a folder", dir / "legatura"}};
    fs::path foreign;
    if (::geteuid() == 0) {
        foreign = dir / "strain";
        fs::create_directories(foreign);
        if (::chown(foreign.c_str(), 65534, 65534) == 0) refused.emplace_back("someone else's folder", foreign);
    } else {
        refused.emplace_back("someone else's folder", fs::temp_directory_path());
    }
    for (const auto& [name, folder] : refused) {
        fs::remove(log);
        messages.clear();
        const unsigned before = modeOf(folder);
        casier.commandFolder = folder;
        print({kHeader});
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"}) << name;
        EXPECT_EQ(driverLog(), "<no call>") << name;
        EXPECT_EQ(modeOf(folder), before) << name;
    }
    EXPECT_TRUE(fs::is_empty(target));
    if (!foreign.empty()) {
        EXPECT_TRUE(fs::is_empty(foreign));
    }
}

// A link placed at the command file's name, or at the name the old writer used beside it, is
// replaced by the file, never written through: the file it points to stays as it was.
TEST_F(CasieruTest, LinksPlacedAtTheCommandFileAreNotFollowed)
{
    const fs::path outside = dir / "casa";
    fs::create_directories(outside);
    fs::create_directories(commands);
    ::chmod(commands.c_str(), 0700);
    const fs::path victim = dir / "victima.txt";
    struct Case {
        std::string name;
        std::string fisierBon;
        fs::path file;
    };
    const std::vector<Case> cases{
        {"a relative name in the command folder", "bon.txt", commands / "bon.txt"},
        {"an absolute name an outside driver watches", (outside / "bon.txt").string(), outside / "bon.txt"},
    };
    for (const Case& c : cases) {
        fs::remove(log);
        messages.clear();
        std::ofstream(victim) << "original";
        fs::create_symlink(victim, c.file);
        fs::create_symlink(victim, c.file.string() + ".tmp");
        writeTemplate("fisier_bon=\"" + c.fisierBon + "\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\"",
                      "<l formula=\"'S,Paine'\"/>");
        print({kHeader});
        EXPECT_TRUE(messages.texts().empty()) << c.name;
        EXPECT_EQ(driverLog(), "call [" + c.fisierBon + "]\nS,Paine\r\n--\n") << c.name;
        EXPECT_EQ(readAll(victim), "original") << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file))) << c.name;
        EXPECT_EQ(readAll(c.file), "S,Paine\r\n") << c.name;
        // no file of the writer's is left beside it
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(c.file.parent_path())) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"bon.txt", "bon.txt.tmp"})) << c.name;
        fs::remove(c.file);
        fs::remove(c.file.string() + ".tmp");
    }
}

// Hostile texts in a receipt template: a formula the evaluator cannot take is refused with
// its message (a huge one shown by its beginning), and the rest of the receipt goes.
TEST_F(CasieruTest, HostileFormulasAreRefusedAndTheRestGoes)
{
    const std::string huge = "1" + [] {
        std::string s;
        for (int i = 0; i < (5 << 20); ++i) s += "+1";
        return s;
    }();
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    writeTemplate("fisier_bon=\"bon.txt\" fisier_apelat=\"driver.sh\" parametrii=\"%f\" eroare=\"false\"",
                  "<l formula=\"'inainte'\"/><l formula=\"" + huge + "\"/><l formula=\"" + deep +
                      "\"/><l formula=\"sum(1,,2)\"/><l formula=\"nuexista(1)\"/><l formula=\"'dupa'\"/>");
    print({kHeader});
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{" Formula << " + huge.substr(0, 100) + "... >> este gresita !!",
                                                          " Formula << " + deep.substr(0, 100) + "... >> este gresita !!",
                                                          " Formula << sum(1,,2) >> este gresita !!",
                                                          " Formula << nuexista(1) >> este gresita !!"}));
    EXPECT_EQ(driverLog(), "call [bon.txt]\ninainte\r\ndupa\r\n--\n");
}

} // namespace
