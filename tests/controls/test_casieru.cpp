// The receipt printer over read-only queries of the test server, with a small driver script
// in place of the cash register's driver program: the script records the arguments it was
// given and the command file it found.

#include "controls/TCasieru.h"

#include "data/DataModule.h"
#include "shell/Dialogs.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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
        fs::create_directories(dir);
        log = dir / "driver.log";
        // The driver: one "call" line with its arguments, then every argument that names a file
        // (taken from its own folder) with the file's text, then "--".
        writeDriver("driver.sh", "");
        casier.workingFolder = dir;
        casier.waitStep = std::chrono::milliseconds(1);
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeDriver(const std::string& name, const std::string& extra)
    {
        const fs::path p = dir / name;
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
    fs::path dir, log;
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
    EXPECT_EQ(readAll(dir / "bon.txt"), "Bon Magazin _tefan _ Co\r\nS,1,P_ine alb_,4.50\r\nS,2,Lapte,6.00\r\n"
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

// A driver of its own that watches the folder takes the receipt file; the duplicate is
// written once it has. A receipt nobody takes is not overwritten by the duplicate.
TEST_F(CasieruTest, DuplicateWaitsForAnOutsideDriver)
{
    writeTemplate("fisier_bon=\"bon.txt\" eroare=\"false\" bon_duplicat=\"'DUP'\" bon_duplicat_new_file=\"1\"",
                  "<l formula=\"'S,Paine'\"/>");
    const fs::path file = dir / "bon.txt";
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
    };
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

} // namespace
