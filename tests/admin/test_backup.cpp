// The company backup: the archive layer over 7zz, the in-program dump and the backup
// sequence, on a real server with a company holding every kind of data.
#include "admin/BackupStamp.h"
#include "admin/CompanyBackup.h"
#include "admin/SchemaDump.h"
#include "admin/SevenZip.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace rr::admin;

namespace {

rr::test::OpenCompany* company = nullptr;

class BackupEnvironment : public ::testing::Environment {
public:
    // The backup is a clerk's as much as an administrator's: a personnel clerk makes it.
    void SetUp() override
    {
        company = new rr::test::OpenCompany("backup", rr::test::kDefaultAppIni, rr::test::UserKind::PersonnelClerk);
    }
    void TearDown() override
    {
        delete company;
        company = nullptr;
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("rr_backup_" + std::to_string(::getpid())), ec);
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackupEnvironment);

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A fresh empty folder of this test binary.
fs::path freshFolder(const std::string& name)
{
    const fs::path p = fs::temp_directory_path() / ("rr_backup_" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

std::string schema() { return company->prefix().substr(0, company->prefix().size() - 1); }

// A checksum of every table of the company: its rows as text, in a fixed order.
std::map<std::string, std::string> tableChecksums(rr::data::Connection& db)
{
    std::map<std::string, std::string> sums;
    auto tables = db.execParams("select tablename from pg_tables where schemaname=$1 order by 1",
                                {rr::data::Value(schema())});
    for (int i = 0; i < tables.rows(); ++i) {
        const std::string t = tables.text(i, 0);
        sums[t] = db.exec("select count(*) || ':' || coalesce(md5(string_agg(x::text, '|' order by x::text)), '') from " +
                          company->prefix() + db.quoteIdentifier(t) + " x")
                      .scalar()
                      .value_or("");
    }
    return sums;
}

// Every kind of data the backup must carry unchanged.
void fillCompany()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& co = *company;
    const long long section = co.addSection("SECTIA 'UNU' \\ ?");
    const auto ids = co.addEmployees(section, 650); // more than two batches of the cursor
    std::string photo;
    for (unsigned i = 0; i < 300000; ++i)
        photo += static_cast<char>('A' + (i * 7919u) % 26u);
    auto& db = co.setupDb();
    const std::vector<std::string> names = {"O'Brien", "back\\slash \\n \\\\", "Șerbănescu Ăîâț", "ce? $1 ?",
                                            "linie\r\nnoua\ttab", "''", "\\x41"};
    for (std::size_t i = 0; i < names.size(); ++i)
        db.execParams("update " + co.prefix() + "personal set nume=$1, poza=$2, email=null where id=$3",
                      {rr::data::Value(names[i]), rr::data::Value(i < 4 ? photo : std::string()),
                       rr::data::Value(static_cast<long long>(ids[i]))});
    db.execParams("update " + co.prefix() + "personal set dataangajarii='2020-02-29', dataplecarii=null, "
                                            "orepezi=7.125 where id=$1",
                  {rr::data::Value(static_cast<long long>(ids[0]))});
    db.exec("insert into " + co.prefix() + "log (myjson, acces, tip, data) values "
            "('{\"a\":\"b\\\\c\"}', 'vechi', 'x', now() - interval '2 years'), "
            "('{}', 'nou', 'y', now())");
    db.execParams("update public.scheme_salarii set numefirma=$1, judet=$2, gdpr=$3 where nume=$4",
                  {rr::data::Value("ALFA S.R.L. 'Ă' \\"), rr::data::Value("Iași"),
                   rr::data::Value(makeBackupStamp("parola salvare")), rr::data::Value(schema())});
}

struct Extracted {
    std::string dump;
    ArchiveResult result;
};

Extracted extractDump(const std::string& archive, const std::string& password)
{
    SevenZip zip;
    std::vector<ArchiveEntry> entries;
    Extracted x;
    x.result = zip.list(archive, password, entries);
    if (!x.result.ok() || entries.size() != 1)
        return x;
    const fs::path out = freshFolder("extract");
    std::string path;
    x.result = zip.extract(archive, password, entries[0].name, out.string(), &path);
    if (x.result.ok())
        x.dump = readFile(path);
    fs::remove_all(out);
    return x;
}

std::vector<std::string> lines(const std::string& text, std::size_t n)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (out.size() < n && pos < text.size()) {
        const auto end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Loads the dump body into the emptied company inside a transaction, reads the checksums
// and rolls everything back. The header's company statement (line 2) is left out; lines of
// pg_dump's prompt and messages become comments.
std::map<std::string, std::string> checksumsAfterLoading(const std::string& dump)
{
    auto& db = company->setupDb();
    std::string body;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < dump.size()) {
        const auto end = dump.find('\n', pos);
        std::string line = dump.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        pos = end == std::string::npos ? dump.size() : end + 1;
        ++lineNo;
        if (lineNo == 2)
            continue;
        // (pg_dump of late versions also brackets its output by the psql commands
        // "\restrict" and "\unrestrict", which are no SQL.)
        if (line.rfind("Password:", 0) == 0 || line.rfind("pg_dump", 0) == 0 || line.rfind("\\", 0) == 0)
            line = "-- " + line;
        body += line;
    }
    auto tables = db.execParams("select tablename from pg_tables where schemaname=$1", {rr::data::Value(schema())});
    std::string truncate = "truncate ";
    for (int i = 0; i < tables.rows(); ++i)
        truncate += (i ? ", " : "") + company->prefix() + db.quoteIdentifier(tables.text(i, 0));
    rr::data::Transaction tx(db);
    db.exec(truncate);
    EXPECT_EQ(company->count("personal"), 0);
    // The company's search path, as the program's connection has it.
    db.exec("set search_path to " + db.quoteIdentifier(schema()) + ", public");
    db.exec(body);
    db.exec("set search_path to default");
    auto sums = tableChecksums(db);
    db.rollback();
    return sums;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillCompany();
        work = freshFolder("work");
        temp = freshFolder("temp");
    }

    std::unique_ptr<CompanyBackup> backup()
    {
        auto b = std::make_unique<CompanyBackup>(company->dm());
        b->workingFolder = work.string();
        b->temporaryFolder = temp.string();
        return b;
    }

    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
    fs::path work, temp;
};

} // namespace

// ---- the archive layer --------------------------------------------------------------------

TEST(SevenZipLayer, PacksListsTestsAndExtractsWithThePasswordOnly)
{
    const fs::path dir = freshFolder("layer");
    writeFile(dir / "a b'c.txt", std::string(100000, 'x') + "ăîș");
    const std::string archive = (dir / "arh.sal7z").string();
    SevenZip zip;
    std::vector<std::uint64_t> seen;
    zip.setProgress([&](std::uint64_t done, std::uint64_t total) {
        seen.push_back(done);
        EXPECT_LE(done, total);
        return true;
    });
    const std::string password = "p a's\"$;`x\\";
    ASSERT_TRUE(zip.create(archive, {(dir / "a b'c.txt").string()}, password).ok());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100000u + 6u);

    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(zip.list(archive, password, entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a b'c.txt"); // stored without its folder
    EXPECT_EQ(entries[0].size, 100006u);
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_TRUE(zip.test(archive, password).ok());

    // The header is encrypted: nothing of the archive can be read without the password.
    for (const std::string wrong : {"alta-parola", "p a's\"$;`x", "P A'S\"$;`X\\"}) {
        auto r = zip.list(archive, wrong, entries);
        EXPECT_EQ(r.error, ArchiveError::WrongPassword) << wrong << ": " << r.message;
        EXPECT_TRUE(entries.empty());
        EXPECT_EQ(zip.test(archive, wrong).error, ArchiveError::WrongPassword);
        EXPECT_EQ(zip.extract(archive, wrong, "a b'c.txt", (dir / "out").string()).error, ArchiveError::WrongPassword);
        EXPECT_EQ(r.message.find(wrong), std::string::npos);
    }
    EXPECT_EQ(readFile(archive).find("a b'c"), std::string::npos);

    // Extracting replaces a file of the same name without a question.
    fs::create_directories(dir / "out");
    writeFile(dir / "out" / "a b'c.txt", "vechi");
    std::string path;
    ASSERT_TRUE(zip.extract(archive, password, "a b'c.txt", (dir / "out").string(), &path).ok());
    EXPECT_EQ(path, (dir / "out" / "a b'c.txt").string());
    EXPECT_EQ(readFile(path), std::string(100000, 'x') + "ăîș");
    EXPECT_EQ(zip.extract(archive, password, "alta.txt", (dir / "out").string()).error, ArchiveError::NotFound);
}

TEST(SevenZipLayer, DamagedMissingAndCancelledArchivesAreSaidClearly)
{
    const fs::path dir = freshFolder("damaged");
    std::string data;
    for (int i = 0; i < 2000000; ++i)
        data += static_cast<char>((i * 2654435761u) >> 24);
    writeFile(dir / "date.bin", data);
    const std::string archive = (dir / "arh.sal7z").string();
    SevenZip zip;
    ASSERT_TRUE(zip.create(archive, {(dir / "date.bin").string()}, "parola").ok());
    const std::string whole = readFile(archive);

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    for (const Case& c : {Case{"truncated", whole.substr(0, whole.size() / 2)}, Case{"not an archive", "nu e arhiva"},
                          Case{"flipped byte", flipped}}) {
        writeFile(dir / "bad.sal7z", c.bytes);
        const auto r = zip.test((dir / "bad.sal7z").string(), "parola");
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.error == ArchiveError::Damaged || r.error == ArchiveError::WrongPassword) << c.name << ": "
                                                                                                << r.message;
        EXPECT_EQ(zip.extract((dir / "bad.sal7z").string(), "parola", "date.bin", (dir / "out").string()).ok(), false)
            << c.name;
        EXPECT_FALSE(fs::exists(dir / "out" / "date.bin")) << c.name;
    }
    writeFile(dir / "bad.sal7z", "nu e arhiva");
    std::vector<ArchiveEntry> none;
    EXPECT_EQ(zip.list((dir / "bad.sal7z").string(), "parola", none).error, ArchiveError::Damaged);
    EXPECT_EQ(zip.list((dir / "lipsa.sal7z").string(), "parola", none).error, ArchiveError::NotFound);
    EXPECT_EQ(zip.create((dir / "x.sal7z").string(), {(dir / "lipsa.bin").string()}, "parola").error,
              ArchiveError::NotFound);
    EXPECT_EQ(SevenZip("7zz-absent").create((dir / "x.sal7z").string(), {(dir / "date.bin").string()}, "p").error,
              ArchiveError::ProgramMissing);
    EXPECT_EQ(zip.create((dir / "x.sal7z").string(), {(dir / "date.bin").string()}, "").ok(), false);
    EXPECT_EQ(zip.create((dir / "x.sal7z").string(), {(dir / "date.bin").string()}, "a\nb").ok(), false);

    // A cancel ends 7zz and leaves no half-written archive.
    zip.setProgress([](std::uint64_t, std::uint64_t) { return false; });
    std::string big;
    for (int i = 0; i < 60000000; ++i)
        big += static_cast<char>((i * 2654435761u) >> 24);
    writeFile(dir / "mare.bin", big);
    EXPECT_EQ(zip.create((dir / "mare.sal7z").string(), {(dir / "mare.bin").string()}, "parola").error,
              ArchiveError::Cancelled);
    EXPECT_FALSE(fs::exists(dir / "mare.sal7z"));
}

TEST(SevenZipLayer, TheArchivePasswordIsASettingWithTheOldDefault)
{
    rr::data::SalariiDocument xml;
    EXPECT_EQ(ArchivePassword(xml), "pelt_kamrod");
    xml.setValue("aplicatie/parolaArhiva", "alta parola");
    EXPECT_EQ(ArchivePassword(xml), "alta parola");
}

// ---- names and the completeness check ------------------------------------------------------

TEST(BackupNames, ThePatternOfTheArchiveName)
{
    std::tm tm{};
    tm.tm_year = 2022 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 31;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    tm.tm_sec = 33;
    tm.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    EXPECT_EQ(BackupFileName("ALFA SRL", 2022, 3, 22, 68, when),
              "salarizare-ALFA_SRL_2022.03_v22.68-31.05.2022-14_05_33.sal7z");
    EXPECT_EQ(BackupFileName("ALFA S.R.L.", 2022, 12, 22, 8, when),
              "salarizare-ALFA_S_R_L__2022.12_v22.8-31.05.2022-14_05_33.sal7z");
    const std::string odd = BackupFileName("Ăîș/..\\x", 2009, 1, 1, 0, when);
    EXPECT_EQ(odd, "salarizare-_______x_2009.01_v1.0-31.05.2022-14_05_33.sal7z");
}

TEST(BackupNames, ADumpIsCompleteOnlyWithItsEndMarkerAtItsEnd)
{
    const fs::path dir = freshFolder("complete");
    const std::string marker = "--\r\n-- PostgreSQL database dump complete\r\n--\r\n";
    struct Case {
        std::string name;
        std::string text;
        bool complete;
    };
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "--\n";
    const std::string longBody(10000, 'x');
    for (const Case& c : {Case{"short with marker", "--salarii0001\r\n" + marker, true},
                          Case{"exactly 100 lines, no marker", hundred, false},
                          Case{"marker in another letter case", hundred + "-- postgresql DATABASE dump COMPLETE\n", true},
                          Case{"marker too far from the end", marker + longBody, false},
                          Case{"long with marker at the end", longBody + "\n" + marker, true},
                          Case{"empty", "", false}}) {
        writeFile(dir / "d.sql", c.text);
        EXPECT_EQ(DumpIsComplete((dir / "d.sql").string()), c.complete) << c.name;
    }
    EXPECT_FALSE(DumpIsComplete((dir / "lipsa.sql").string()));
}

// ---- the in-program dump --------------------------------------------------------------------

TEST_F(Backup, TheInProgramDumpReadsBackEveryTableIdentically)
{
    auto& db = company->dm().db;
    const auto before = tableChecksums(db);
    const std::string file = (temp / "dump.sql").string();
    DumpHooks hooks;
    std::atomic<std::uint64_t> counter{0};
    hooks.progress = &counter;
    int batches = 0;
    hooks.keepGoing = [&] {
        ++batches;
        return true;
    };
    ASSERT_TRUE(DumpCompanySchema(db, file, schema(), "--antet\r\n", hooks)) << ::testing::PrintToString(dialogs.texts());
    const std::string dump = readFile(file);
    EXPECT_EQ(dump.rfind("--antet\r\nSET search_path = " + schema() + ", pg_catalog;\r\n", 0), 0u);
    EXPECT_NE(dump.find("INSERT INTO personal ("), std::string::npos);
    EXPECT_NE(dump.find("'O''Brien'"), std::string::npos);
    EXPECT_NE(dump.find("ALTER TABLE personal DISABLE TRIGGER ALL;\r\n"), std::string::npos);
    EXPECT_NE(dump.find("SELECT pg_catalog.setval('personal_id_seq', "), std::string::npos);
    const std::string end = "\r\n--\r\n-- PostgreSQL database dump complete\r\n--\r\n";
    EXPECT_EQ(dump.substr(dump.size() - end.size()), end);
    EXPECT_TRUE(DumpIsComplete(file));
    EXPECT_GT(batches, 3); // 650 employees: batches of 300, 300, 50 and an empty one
    EXPECT_GT(counter.load(), 650u);
    EXPECT_EQ(checksumsAfterLoading(dump), before);
    EXPECT_EQ(tableChecksums(db), before);
}

// ---- the backup -----------------------------------------------------------------------------

TEST_F(Backup, AnAutomaticBackupHoldsTheHeaderAndEveryTableAndLeavesNoClearDump)
{
    auto& db = company->dm().db;
    const auto before = tableChecksums(db);
    const long long oldLog = company->count("log", "data < now() - interval '6 month'");
    ASSERT_GE(oldLog, 1);
    auto b = backup();
    std::vector<BackupPhase> phases;
    b->onPhase = [&](BackupPhase p, const std::string&, std::uint64_t) { phases.push_back(p); };
    ASSERT_EQ(b->SaveBackup(true), BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts()); // no success message
    EXPECT_EQ(phases, (std::vector<BackupPhase>{BackupPhase::Dump, BackupPhase::Pack}));
    EXPECT_EQ(b->usedProducer(), DumpProducer::InProgram); // a server of version 10 or later
    EXPECT_EQ(fs::path(b->archivePath()).parent_path(), work / "backup");
    EXPECT_EQ(b->targetPath(), b->archivePath());
    EXPECT_EQ(fs::path(b->archivePath()).filename().string().rfind("salarizare-ALFA_S_R_L_______", 0), 0u)
        << b->archivePath();
    EXPECT_TRUE(filesIn(temp).empty());
    EXPECT_FALSE(fs::exists(b->dumpPath()));
    EXPECT_EQ(company->count("log", "data < now() - interval '6 month'"), 0); // purged after a complete backup
    EXPECT_GE(company->count("log"), 1);

    const auto x = extractDump(b->archivePath(), "pelt_kamrod");
    ASSERT_TRUE(x.result.ok()) << x.result.message;
    const auto head = lines(x.dump, 5);
    ASSERT_EQ(head.size(), 5u);
    EXPECT_EQ(head[0], "--" + schema() + "\r");
    EXPECT_EQ(head[1].rfind("update scheme_salarii set numefirma ='ALFA S.R.L. ''Ă'' \\', directorgeneral = '", 0),
              0u)
        << head[1];
    EXPECT_NE(head[1].find("', judet = 'Iași', "), std::string::npos);
    EXPECT_NE(head[1].find("', lichidareainluna = 'True', "), std::string::npos);
    EXPECT_NE(head[1].find("', anul = '" + std::to_string(company->dm().anulCurent) + "', "), std::string::npos);
    EXPECT_NE(head[1].find("', gdpr = '$pbkdf2-sha256$"), std::string::npos);
    EXPECT_EQ(head[1].substr(head[1].size() - 14), "' where id = \r");
    EXPECT_EQ(head[2], "--\r");
    EXPECT_EQ(head[3], "--versiune=" +
                           std::to_string(company->dm().versiuneMajor * 10000 + company->dm().versiuneMinor) + "\r");
    const std::string stamp = company->scalar("select gdpr from public.scheme_salarii where nume='" + schema() + "'");
    EXPECT_EQ(head[4], "--gdpr=" + stamp + "\r");
    EXPECT_TRUE(verifyBackupStamp(head[4].substr(7, head[4].size() - 8), "parola salvare"));
    EXPECT_EQ(checksumsAfterLoading(x.dump), before);

    // Another password opens nothing.
    EXPECT_EQ(extractDump(b->archivePath(), "pelt_kamrod2").result.error, ArchiveError::WrongPassword);
    EXPECT_EQ(extractDump(b->archivePath(), "parola salvare").result.error, ArchiveError::WrongPassword);
}

TEST_F(Backup, PgDumpWritesTheBodyWithThePasswordNeverOnACommandLine)
{
    const char* group = std::getenv("RIRADUR_TEST_PASSWORD_GROUP");
    if (!group)
        GTEST_SKIP() << "the test server has no group of roles that must give a password";
    auto& db = company->setupDb();
    const std::string role = "rr_backup_pw_" + std::to_string(::getpid());
    const std::string dbPassword = "dbParola'x\"7";
    db.exec("do $$ begin create role " + db.quoteIdentifier(group) +
            " nologin; exception when duplicate_object or unique_violation then null; end $$");
    db.exec("create role " + db.quoteIdentifier(role) + " login superuser password " + db.quoteLiteral(dbPassword) +
            " in role " + db.quoteIdentifier(group));
    struct DropRole {
        rr::data::Connection& db;
        std::string role;
        ~DropRole()
        {
            try {
                db.exec("drop role " + db.quoteIdentifier(role));
            } catch (...) {
            }
        }
    } dropRole{db, role};
    const auto savedParams = db.params;
    struct Restore {
        rr::data::Connection& db;
        rr::data::ConnectionParams p;
        ~Restore() { db.params = p; }
    } restore{db, savedParams};
    db.params.user = role;
    db.params.password = dbPassword;
    db.params.host = "127.0.0.1";
    ::unsetenv("PGPASSWORD");

    const auto before = tableChecksums(db);
    auto b = backup();
    b->producer = DumpProducer::PgDump;
    b->pgDumpProgram = "/usr/bin/pg_dump";
    b->archivePassword = "arhiva-Secreta_91";

    // Every command line and environment of pg_dump and 7zz while they run.
    std::atomic<bool> stop{false};
    std::mutex m;
    std::set<std::string> programs;
    std::vector<std::string> leaks;
    std::thread sampler([&] {
        while (!stop) {
            for (const auto& e : fs::directory_iterator("/proc")) {
                const std::string pid = e.path().filename().string();
                if (pid.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                const std::string cmd = readFile(e.path() / "cmdline");
                if (cmd.find("pg_dump") == std::string::npos && cmd.find("7zz") == std::string::npos)
                    continue;
                const std::string env = readFile(e.path() / "environ");
                std::lock_guard<std::mutex> g(m);
                programs.insert(cmd.substr(0, cmd.find('\0')));
                for (const std::string& secret : {dbPassword, std::string("arhiva-Secreta_91")})
                    if (cmd.find(secret) != std::string::npos || env.find(secret) != std::string::npos)
                        leaks.push_back(cmd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto outcome = b->SaveBackup(true);
    stop = true;
    sampler.join();
    ASSERT_EQ(outcome, BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(b->usedProducer(), DumpProducer::PgDump);
    EXPECT_TRUE(leaks.empty()) << ::testing::PrintToString(leaks);
    // (/usr/bin/pg_dump is Debian's wrapper, which starts the server version's pg_dump.)
    EXPECT_TRUE(programs.count("/usr/lib/postgresql/15/bin/pg_dump") || programs.count("/usr/bin/pg_dump"))
        << ::testing::PrintToString(programs);
    EXPECT_EQ(programs.count("7zz"), 1u) << ::testing::PrintToString(programs);
    EXPECT_TRUE(filesIn(temp).empty());

    const auto x = extractDump(b->archivePath(), "arhiva-Secreta_91");
    ASSERT_TRUE(x.result.ok()) << x.result.message;
    if (std::getenv("RR_SHOW_DUMP"))
        std::cout << x.dump.substr(0, 3000) << "\n...\n" << x.dump.substr(x.dump.size() - 600) << "\n";
    EXPECT_EQ(lines(x.dump, 1)[0], "--" + schema() + "\r");
    EXPECT_NE(x.dump.find("-- PostgreSQL database dump complete"), std::string::npos);
    EXPECT_EQ(x.dump.find(dbPassword), std::string::npos);
    db.params = savedParams;
    EXPECT_EQ(checksumsAfterLoading(x.dump), before);
    EXPECT_EQ(extractDump(b->archivePath(), "pelt_kamrod").result.error, ArchiveError::WrongPassword);
}

TEST_F(Backup, AMissingPgDumpFallsBackToTheInProgramDumpWithOneHeader)
{
    auto b = backup();
    b->producer = DumpProducer::PgDump;
    b->pgDumpProgram = (work / "pg_dump_9_4" / "pg_dump").string();
    ASSERT_EQ(b->SaveBackup(true), BackupOutcome::Made);
    EXPECT_EQ(b->usedProducer(), DumpProducer::InProgram);
    const auto x = extractDump(b->archivePath(), "pelt_kamrod");
    ASSERT_TRUE(x.result.ok());
    EXPECT_EQ(x.dump.find("--versiune="), x.dump.rfind("--versiune="));
}

TEST_F(Backup, FailuresAndCancelsLeaveNoClearDumpAndNoArchive)
{
    struct Case {
        std::string name;
        BackupPhase phase;
        bool cancel; // else a failure is thrown
        BackupOutcome outcome;
    };
    for (const Case& c : {Case{"failure while dumping", BackupPhase::Dump, false, BackupOutcome::Failed},
                          Case{"cancel while dumping", BackupPhase::Dump, true, BackupOutcome::Declined},
                          Case{"failure while packing", BackupPhase::Pack, false, BackupOutcome::Failed},
                          Case{"cancel while packing", BackupPhase::Pack, true, BackupOutcome::Declined}}) {
        // A large text keeps 7zz at work long enough to be interrupted.
        std::string big;
        for (int i = 0; i < 40000000; ++i)
            big += static_cast<char>('a' + ((static_cast<unsigned>(i) * 2654435761u) >> 27) % 26);
        company->setupDb().execParams("insert into " + company->prefix() + "log (myjson, acces) values ($1, 'mare')",
                                    {rr::data::Value(big)});
        dialogs.clear();
        work = freshFolder("work");
        temp = freshFolder("temp");
        company->exec("insert into :schema.log (myjson, data) values ('{}', now() - interval '1 year')");
        auto b = backup();
        bool sawDump = false;
        b->onProgress = [&](BackupPhase p, std::uint64_t) {
            if (p == BackupPhase::Dump && !filesIn(temp).empty())
                sawDump = true;
            if (p != c.phase)
                return true;
            if (c.cancel)
                return false;
            throw std::runtime_error("esec injectat");
        };
        EXPECT_EQ(b->SaveBackup(true), c.outcome) << c.name;
        company->exec("delete from :schema.log where acces='mare'");
        EXPECT_TRUE(sawDump || c.phase == BackupPhase::Pack) << c.name;
        EXPECT_TRUE(filesIn(temp).empty()) << c.name << ": " << ::testing::PrintToString(filesIn(temp));
        EXPECT_TRUE(filesIn(work / "backup").empty()) << c.name;
        EXPECT_GE(company->count("log", "data < now() - interval '6 month'"), 1) << c.name; // no purge
        if (c.cancel)
            EXPECT_TRUE(dialogs.texts().empty()) << c.name;
        else
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Eroare salvare baza de date!!!\nesec injectat"}))
                << c.name;
    }
}

TEST_F(Backup, SaveBackupTellsMadeDeclinedOrFailed)
{
    // Manual: the dialog proposes the name; the archive is copied where the user chose.
    const fs::path elsewhere = freshFolder("elsewhere");
    auto b = backup();
    std::string proposed;
    b->chooseTarget = [&](const std::string& name) -> std::optional<std::string> {
        proposed = name;
        return (elsewhere / name).string();
    };
    ASSERT_EQ(b->SaveBackup(false), BackupOutcome::Made);
    EXPECT_EQ(proposed, fs::path(b->archivePath()).filename().string());
    EXPECT_TRUE(fs::exists(b->archivePath()));
    EXPECT_EQ(readFile(elsewhere / proposed), readFile(b->archivePath()));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Salvarea s-a incheiat cu succes!!!"}));

    // Declined: the dialog cancelled; the overwrite question answered no.
    dialogs.clear();
    b->chooseTarget = [](const std::string&) { return std::optional<std::string>(); };
    EXPECT_EQ(b->SaveBackup(false), BackupOutcome::Declined);
    EXPECT_TRUE(dialogs.texts().empty());
    b->now = std::chrono::system_clock::now() + std::chrono::hours(1); // a name of its own
    b->chooseTarget = {};
    ASSERT_EQ(b->SaveBackup(true), BackupOutcome::Made);
    dialogs.answer({false});
    EXPECT_EQ(b->SaveBackup(true), BackupOutcome::Declined);
    EXPECT_EQ(dialogs.texts().back(),
              "SALVARE DATE\nFisierul " + b->archivePath() + " exista!\nDoriti sa-l suprascrieti?");
    dialogs.answer({true});
    EXPECT_EQ(b->SaveBackup(true), BackupOutcome::Made);
    EXPECT_TRUE(dialogs.allAnswered());

    // Failed: a visitor; 7zz missing (with no file of personal data left).
    dialogs.clear();
    auto& dm = company->dm();
    const bool guest = dm.guest, admin = dm.administrare;
    dm.guest = true;
    dm.administrare = false;
    EXPECT_EQ(backup()->SaveBackup(true), BackupOutcome::Failed);
    dm.guest = guest;
    dm.administrare = admin;
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    dialogs.clear();
    auto missing = backup();
    missing->sevenZipProgram = "7zz-absent";
    EXPECT_EQ(missing->SaveBackup(true), BackupOutcome::Failed);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind("Programul 7zz-absent nu a fost gasit! - ", 0), 0u) << dialogs.texts()[0];
    EXPECT_TRUE(filesIn(temp).empty());
}
