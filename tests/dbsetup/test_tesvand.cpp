// The built tesvand as a child process: the usage text, a server that cannot be reached,
// the default mode on the test server (twice), the named mode with an encoding, the shipped
// lists of treasury units and disease codes, and the installation folder taken from the
// environment.

#include "DatabaseState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int exitCode = -1;
    std::string out, err;
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tesvand with stdin from /dev/null (no terminal: nothing is asked) and the
// environment of the test plus `env`.
ProcessRun runTesvand(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {})
{
    static int counter = 0;
    const fs::path base = fs::temp_directory_path() /
                          ("rrt_tesvand_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    const std::string outPath = base.string() + ".out", errPath = base.string() + ".err";

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (!env.count(key)) envText.push_back(entry);
    }
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText{TESVAND_PATH};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProcessRun run;
    const int rc = posix_spawn(&pid, TESVAND_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << TESVAND_PATH;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return run;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Host and port of the test server, behind the options when its user is not "postgres".
std::vector<std::string> serverArgs()
{
    const auto p = rr::test::serverParams();
    std::vector<std::string> args;
    if (p.user != "postgres") args = {"-P", "-U" + p.user};
    args.push_back(p.host);
    args.push_back(std::to_string(p.port));
    return args;
}

std::string scalar(const std::string& database, const std::string& sql)
{
    rr::data::Connection c;
    c.open(rr::test::serverParams(database));
    return c.exec(sql).scalar().value_or("<null>");
}

TEST(TesvandProgram, HelpTextExactly)
{
    const std::string help = "Parametrii:\n"
                             "HostName - 127.0.0.1\n"
                             "Port - 5432\n"
                             "DataBase - varnelt (optional)\n"
                             "Encoding - UTF (optional)\n"
                             "Exemplu: tesvand.exe 127.0.0.1 5432\n"
                             "Exemplu1: tesvand.exe 127.0.0.1 5432 varnelt1\n";
    for (const char* sw : {"/?", "-h", "--help"}) {
        SCOPED_TRACE(sw);
        // An unreachable port in the environment shows that nothing is connected to.
        const ProcessRun r = runTesvand({sw}, {{"PGPORT", "1"}});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, help);
        EXPECT_EQ(r.err, "");
    }
}

TEST(TesvandProgram, UnreachableServerFailsWithTheClientLibrarysText)
{
    // A port nobody listens on: bound for a moment, then released.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string port = std::to_string(ntohs(a.sin_port));
    ::close(s);

    const ProcessRun r = runTesvand({"127.0.0.1", port});
    EXPECT_EQ(r.exitCode, rr::dbsetup::kExitNoConnection);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("tesvand: conectarea la serverul 127.0.0.1:" + port + " (utilizatorul postgres) a esuat: ", 0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("port " + port + " failed"), std::string::npos) << r.err;
}

// The default mode prepares the database varnelt and the role groups of the server it is
// given. No other test touches varnelt; the groups may be made by other tests too, which the
// tool takes as in place.
TEST(TesvandProgram, DefaultModeTwiceSecondRunChangesNothing)
{
    auto acceptable = [](const std::string& err) {
        for (const auto& l : lines(err)) {
            const bool skip = l.rfind("tesvand: pasul \"creare rol gestiune\" a fost sarit: ", 0) == 0 ||
                              l.rfind("tesvand: pasul \"creare limbaj plperl", 0) == 0;
            if (!skip) return false;
        }
        return true;
    };
    const ProcessRun first = runTesvand(serverArgs());
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_TRUE(acceptable(first.err)) << first.err;

    EXPECT_EQ(scalar("postgres", "SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = 'varnelt'"),
              "UTF8");
    EXPECT_EQ(scalar("postgres", "SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles WHERE NOT rolcanlogin "
                                 "AND rolname IN ('varnelt', 'varneltvizualizare', 'varneltinserare', "
                                 "'varneltmodificare', 'varneltstergere')"),
              "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
    EXPECT_EQ(scalar("varnelt", "SELECT (SELECT count(*) FROM caen) || ' ' || (SELECT count(*) FROM cor) || ' ' || "
                                "(SELECT count(*) FROM trezorerii) || ' ' || (SELECT count(*) FROM zilelucratoare) || "
                                "' ' || (SELECT count(*) FROM coduriboli) || ' ' || (SELECT count(*) FROM utilizatori) "
                                "|| ' ' || (SELECT count(*) FROM scheme_salarii) || ' ' || "
                                "(SELECT count(*) FROM sarbatori)"),
              "615 4247 244 216 211 2 0 0");

    const std::string before = rr::test::databaseFingerprint("varnelt", true);
    const ProcessRun second = runTesvand(serverArgs());
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_TRUE(acceptable(second.err)) << second.err;
    EXPECT_EQ(rr::test::databaseFingerprint("varnelt", true), before);
}

TEST(TesvandProgram, NamedModeWithDatabaseAndEncoding)
{
    rr::test::DatabaseToCreate database("tesvand_named");
    auto args = serverArgs();
    args.push_back(database.name());
    args.push_back("LATIN2");
    const ProcessRun r = runTesvand(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The two texts run together, without a line break.
    EXPECT_EQ(r.out, "Baza noua " + database.name() + "Encoding LATIN2");
    EXPECT_EQ(scalar(database.name(), "SELECT pg_encoding_to_char(encoding) || ' ' || (SELECT count(*) FROM caen) || "
                                      "' ' || (SELECT count(*) FROM utilizatori) FROM pg_database "
                                      "WHERE datname = current_database()"),
              "LATIN2 615 2");

    // A wrong encoding name fails the step with the server's text.
    rr::test::DatabaseToCreate other("tesvand_badenc");
    args.end()[-2] = other.name();
    args.back() = "NO_SUCH_ENCODING";
    const ProcessRun bad = runTesvand(args);
    EXPECT_EQ(bad.exitCode, rr::dbsetup::kExitStepFailed);
    EXPECT_EQ(bad.err, "tesvand: pasul \"creare baza de date " + other.name() +
                           "\" a esuat: ERROR:  NO_SUCH_ENCODING is not a valid encoding name\n");
}

// A treasury name as it is stored: one blank, the name, blanks up to the 50th character.
std::string treasuryName(const std::string& name)
{
    std::string padded = " " + name;
    if (padded.size() < 50) padded.resize(50, ' ');
    return padded;
}

TEST(TesvandProgram, ShippedTreasuryUnitsAndDiseaseCodes)
{
    rr::test::DatabaseToCreate database("tesvand_lists");
    auto args = serverArgs();
    args.push_back(database.name());
    const ProcessRun r = runTesvand(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    struct Probe {
        std::string what, sql, expected;
    };
    const std::vector<Probe> probes = {
        // The disease codes of HG 1186/2000: 175 emergencies (id = cod), 36 infectious
        // diseases (id = 175 + cod), every text with one blank before it and ";" after it.
        {"disease lists", "SELECT count(*) FILTER (WHERE tip) || ' ' || count(*) FILTER (WHERE NOT tip) || ' ' || "
                          "max(id) FROM coduriboli",
         "175 36 211"},
        {"disease ids", "SELECT count(*) FROM coduriboli WHERE cod <> CASE WHEN tip THEN id ELSE id - 175 END", "0"},
        {"disease text form", "SELECT count(*) FROM coduriboli WHERE denumire !~ '^ [^ ].*[^ ];$'", "0"},
        {"disease texts with î or â", "SELECT count(*) FROM coduriboli WHERE denumire ~ '[îâ]'", "19"},
        {"disease rows",
         "SELECT string_agg(id || '/' || cod || '/' || tip || '/' || denumire, '|' ORDER BY id) FROM coduriboli "
         "WHERE id IN (1, 128, 175, 176, 198, 211)",
         "1/1/true/ arsurile;"
         "|128/128/true/ rectocolita hemoragică - puseu acut - megacolonul toxic;"
         "|175/175/true/ ulcerul gastro-duodenal în puseu acut;"
         "|176/1/false/ amibiaza (dizenterie amibiana);"
         "|198/23/false/ poliomielita și alte neuroviroze paralitice;"
         "|211/36/false/ infectia HIV;"},
        // The treasury units: 41 county treasuries, 202 operative ones, the central one;
        // each code once, the ids rising with the code and fixed for the units named here.
        {"treasury units", "SELECT count(*) || ' ' || count(DISTINCT cod) || ' ' || "
                           "count(*) FILTER (WHERE denumire LIKE ' Trezorerie judeteana %') || ' ' || "
                           "count(*) FILTER (WHERE denumire LIKE ' Trezorerie operativa %') FROM trezorerii",
         "244 244 41 202"},
        {"treasury ids in code order",
         "SELECT count(*) FROM trezorerii a JOIN trezorerii b ON a.id < b.id AND a.cod >= b.cod", "0"},
        {"treasury fixed ids",
         "SELECT string_agg(id || '/' || cod, ' ' ORDER BY id) FROM trezorerii "
         "WHERE id IN (1, 2, 13, 335, 343, 344, 345, 346, 347, 348, 349, 350)",
         "1/1 2/2 13/20 335/690 343/700 344/701 345/702 346/703 347/704 348/705 349/706 350/999"},
        // Padded to 50; the three names of 50 characters keep their blank and are not cut.
        {"treasury name form",
         "SELECT string_agg(cod::text, ',' ORDER BY cod) FROM trezorerii "
         "WHERE denumire !~ '^ [^ ]' OR length(denumire) <> 50",
         "352,437,461"},
        {"county unit", "SELECT id || '/' || cod || '/[' || denumire || ']' FROM trezorerii WHERE cod = 45",
         "20/45/[" + treasuryName("Trezorerie judeteana Arges") + "]"},
        {"last county unit", "SELECT denumire FROM trezorerii WHERE id = 335",
         treasuryName("Trezorerie judeteana Vrancea")},
        {"city unit", "SELECT id || '/' || cod || '/[' || denumire || ']' FROM trezorerii WHERE cod = 216",
         "79/216/[" + treasuryName("Trezorerie operativa Municipiul Cluj Napoca") + "]"},
        {"name of 50 characters", "SELECT '[' || denumire || ']' FROM trezorerii WHERE cod = 352",
         "[ Trezorerie operativa Municipiul Odorheiul Secuiesc]"},
        {"Bucharest and the centre", "SELECT string_agg(rtrim(denumire), '|' ORDER BY cod) FROM trezorerii "
                                     "WHERE cod IN (700, 706, 999)",
         " Trezorerie operativa Municipiul Bucuresti| Trezorerie operativa Sector 6| Trezoreria centrala"},
    };
    for (const auto& p : probes) EXPECT_EQ(scalar(database.name(), p.sql), p.expected) << p.what;
}

// The disease texts hold ă, â, î and ș: a database in a single-byte encoding gets each in
// the nearest form it can hold, and the whole list goes in.
TEST(TesvandProgram, DiseaseTextsInSingleByteEncodings)
{
    struct Case {
        std::string encoding, texts;
    };
    const std::vector<Case> cases = {
        {"LATIN2", " accidentele tromboembolice la pacientii cu tromboflebită ereditară;"
                   "| poliomielita şi alte neuroviroze paralitice;"},
        {"WIN1250", " accidentele tromboembolice la pacientii cu tromboflebită ereditară;"
                    "| poliomielita şi alte neuroviroze paralitice;"},
        {"LATIN1", " accidentele tromboembolice la pacientii cu tromboflebita ereditara;"
                   "| poliomielita si alte neuroviroze paralitice;"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.encoding);
        rr::test::DatabaseToCreate database("tesvand_boli");
        auto args = serverArgs();
        args.push_back(database.name());
        args.push_back(k.encoding);
        const ProcessRun r = runTesvand(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(scalar(database.name(), "SELECT count(*) || ' ' || count(*) FILTER (WHERE denumire ~ '[îâ]') || "
                                          "' ' || (SELECT count(*) FROM trezorerii) FROM coduriboli"),
                  "211 19 244");
        EXPECT_EQ(scalar(database.name(), "SELECT string_agg(denumire, '|' ORDER BY id) FROM coduriboli "
                                          "WHERE id IN (3, 198)"),
                  k.texts);
    }
}

TEST(TesvandProgram, InstallationFolderFromTheEnvironment)
{
    const fs::path shipped = fs::path(TESVAND_PATH).parent_path() / "data";
    const fs::path install = fs::temp_directory_path() / ("rrt_tesvand_install_" + std::to_string(::getpid()));
    fs::remove_all(install);
    fs::create_directories(install / "data");
    for (const auto& f : fs::directory_iterator(shipped)) fs::copy_file(f.path(), install / "data" / f.path().filename());
    std::ofstream(install / "data" / "caen.csv", std::ios::trunc) << "id,caen,descriere,tarif\n1,0111,Proba,0.961\n";

    rr::test::DatabaseToCreate database("tesvand_install");
    auto args = serverArgs();
    args.push_back(database.name());
    const ProcessRun r = runTesvand(args, {{"RIRADUR_HOME", install.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scalar(database.name(), "SELECT string_agg(caen || ' ' || descriere || ' ' || tarif, ',') FROM caen"),
              "0111 Proba 0.961");
    EXPECT_EQ(scalar(database.name(), "SELECT count(*) FROM cor"), "4247");
    fs::remove_all(install);
}

} // namespace
