// The backup and the restore as a program administrator, against what happens around them: a
// second workstation committing while the backup reads (the backup restores to one moment),
// the clear dump's mode while it exists, a backup and a restore killed with SIGKILL (no clear
// dump after the next start, no archive under a backup's name), and damaged archives and a
// wrong password, each told without naming a cause that is not the true one.

#include "admin/CompanyBackup.h"
#include "admin/CompanyRestore.h"
#include "admin/PrivateFolder.h"
#include "admin/SevenZip.h"
#include "data/DataModules.h"
#include "data/Tdm.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rr::admin;
using rr::test::OpenCompany;
using rr::test::UserKind;

namespace {

OpenCompany* company = nullptr;
fs::path work;

class SafetyEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        rr::ScriptedDialogs quiet;
        rr::DialogServiceGuard guard(&quiet);
        company = new OpenCompany("bksafety", rr::test::kDefaultAppIni, UserKind::Administrator);
        company->addPayCompany({2, 5});
        // A dump of some megabytes: the packing takes long enough to be caught at it.
        company->exec("insert into :schema.log (myjson, acces) select string_agg(md5((i * 131 + k)::text), '') , 'mare' "
                      "from generate_series(1, 20000) i cross join generate_series(1, 24) k group by i");
        work = fs::temp_directory_path() / ("rr-bksafety-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override
    {
        delete company;
        company = nullptr;
        fs::remove_all(work);
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SafetyEnvironment);

fs::path lucru() { return work / "lucru"; }
fs::path temp() { return work / "tmp"; }

std::unique_ptr<CompanyBackup> backupOf(rr::data::Tdm& dm)
{
    auto b = std::make_unique<CompanyBackup>(dm);
    b->workingFolder = lucru().string();
    b->temporaryFolder = temp().string();
    b->producer = DumpProducer::InProgram;
    return b;
}

RestoreOptions restoreOptions(const std::string& archive, const std::string& password = kDefaultArchivePassword)
{
    RestoreOptions o;
    o.archivePath = archive;
    o.archivePassword = password;
    o.tempFolder = temp().string();
    return o;
}

// Every file under the folder, folders left out.
std::vector<std::string> filesUnder(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path().string());
    return out;
}

std::vector<std::string> archivesIn(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& f : filesUnder(folder))
        if (f.size() > 6 && f.compare(f.size() - 6, 6, ".sal7z") == 0) out.push_back(f);
    return out;
}

unsigned modeOf(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

class BackupSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(lucru());
        fs::remove_all(temp());
    }
    OpenCompany& co() { return *company; }
    long long people() { return co().count("personal"); }
    // Pay lines of the working month whose person is missing.
    long long orphanLines()
    {
        return std::stoll(co().scalar("select count(*) from :schema.salarizare s where not exists "
                                      "(select 1 from :schema.personal p where p.id = s.idpers)"));
    }
    std::string madeArchive()
    {
        auto b = backupOf(co().dm());
        EXPECT_EQ(b->SaveBackup(true), BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
        return b->archivePath();
    }

    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

TEST_F(BackupSafety, ABackupTakenWhileAnotherWorkstationCommitsRestoresToOneMoment)
{
    const long long before = people();
    ASSERT_EQ(orphanLines(), 0);
    auto& other = co().setupDb();
    auto b = backupOf(co().dm());
    int commits = 0;
    bool modeSeen = false;
    b->onProgress = [&](BackupPhase phase, std::uint64_t) {
        if (phase != BackupPhase::Dump) return true;
        if (!modeSeen && !b->dumpPath().empty()) {
            modeSeen = true;
            EXPECT_EQ(modeOf(b->dumpPath()), 0600u) << b->dumpPath();
            EXPECT_EQ(modeOf(fs::path(b->dumpPath()).parent_path().string()), 0700u);
            EXPECT_EQ(modeOf(fs::path(b->dumpPath()).parent_path().parent_path().string()), 0700u);
        }
        // A person and the person's pay line, committed together, while the tables are read.
        rr::data::Transaction tx(other);
        const std::string id = co().scalar("insert into :schema.personal (nume, prenume, marca) values ('NOU', 'NOU', $1) "
                                           "returning id",
                                           {"N" + std::to_string(commits)});
        co().exec("insert into :schema.salarizare (idpers, luna, anul) values (" + id + ", " +
                  std::to_string(co().dm().lunaCurenta) + ", " + std::to_string(co().dm().anulCurent) + ")");
        tx.commit();
        ++commits;
        return true;
    };
    ASSERT_EQ(b->SaveBackup(true), BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(modeSeen);
    EXPECT_GT(commits, 5);
    ASSERT_EQ(people(), before + commits);

    const RestoreResult r = restoreCompany(co().modules(), restoreOptions(b->archivePath()));
    ASSERT_EQ(r.outcome, RestoreOutcome::Restored) << r.message;
    EXPECT_EQ(people(), before) << "the company as it was when the backup began";
    EXPECT_EQ(orphanLines(), 0) << "no pay line without its person";
    EXPECT_TRUE(filesUnder(temp()).empty());
}

// The child runs `run` and tells the parent through the pipe when it has reached the point to be
// killed at; the parent then looks at the files, kills it with SIGKILL and waits for it.
template <class Run>
pid_t startChild(int (&fds)[2], Run run)
{
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        try {
            run(fds[1]);
        } catch (...) {
        }
        ::_exit(3);
    }
    ::close(fds[1]);
    return pid;
}

bool reached(int fd)
{
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, 120000) == 1 && ::read(fd, &c, 1) == 1;
}

// A workstation of its own, as the fixture's user, with the company open.
struct Workstation {
    Workstation()
        : modules(co_folder())
    {
        auto& dm = modules.dm();
        dm.versiuneMajor = rr::kVersionMajor;
        dm.versiuneMinor = rr::kVersionMinor;
        dm.db.open(company->userParams());
        rr::shell::PrepareServer(dm);
        monitor = std::make_unique<rr::shell::CompanyMonitor>(modules, co_folder() + "/app.ini", co_folder() + "/update.xml");
        monitor->show();
        if (!monitor->open()) throw std::runtime_error("not opened");
    }
    static std::string co_folder() { return company->folder(); }
    rr::data::DataModules modules;
    std::unique_ptr<rr::shell::CompanyMonitor> monitor;
};

TEST_F(BackupSafety, AKilledBackupLeavesNoClearDumpAfterTheNextStartAndNoArchiveUnderItsName)
{
    for (const BackupPhase phase : {BackupPhase::Dump, BackupPhase::Pack}) {
        SCOPED_TRACE(phase == BackupPhase::Dump ? "killed while dumping" : "killed while packing");
        fs::remove_all(lucru());
        int fds[2];
        const pid_t pid = startChild(fds, [phase](int fd) {
            rr::ScriptedDialogs quiet;
            rr::DialogServiceGuard guard(&quiet);
            Workstation w;
            auto b = backupOf(w.modules.dm());
            b->onProgress = [&](BackupPhase p, std::uint64_t) {
                if (p == phase) {
                    if (::write(fd, "x", 1) == 1) ::pause();
                }
                return true;
            };
            b->SaveBackup(true);
        });
        ASSERT_TRUE(reached(fds[0]));
        ::close(fds[0]);
        // The clear dump exists, owner-only, in the run's own folder.
        const auto dumps = filesUnder(temp());
        ASSERT_EQ(dumps.size(), 1u) << ::testing::PrintToString(dumps);
        EXPECT_EQ(modeOf(dumps[0]), 0600u);
        EXPECT_NE(dumps[0].find("/riradur-" + std::to_string(::getuid()) + "/" + std::to_string(pid) + "-"),
                  std::string::npos)
            << dumps[0];
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(archivesIn(lucru()).empty()) << ::testing::PrintToString(filesUnder(lucru()));

        // The next start: the run's folder, and a half-written archive of the killed run.
        EXPECT_EQ(RemoveAbandonedRuns(temp().string()), 1);
        EXPECT_TRUE(filesUnder(temp()).empty()) << ::testing::PrintToString(filesUnder(temp()));
        RemoveAbandonedArchives((lucru() / "backup").string());
        EXPECT_TRUE(filesUnder(lucru()).empty()) << ::testing::PrintToString(filesUnder(lucru()));
    }
}

// Only the half-written archives of processes that no longer run go; a backup still packing
// and every other file stay.
TEST(BackupLeftovers, OnlyTheArchivesOfEndedRunsAreRemovedAtTheStart)
{
    const fs::path folder = work / "leftovers";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // a process that has ended: a child that exits at once
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::vector<std::string> gone = {"Firma_2026_12.sal7z." + std::to_string(ended) + ".partial"};
    const std::vector<std::string> kept = {"Firma_2026_11.sal7z." + std::to_string(::getpid()) + ".partial",
                                           "Firma_2026_10.sal7z", "notes.partial", "Firma.sal7z.x12.partial"};
    for (const auto& names : {gone, kept})
        for (const auto& n : names) std::ofstream(folder / n) << "x";
    EXPECT_EQ(RemoveAbandonedArchives(folder.string()), 1);
    for (const auto& n : gone) EXPECT_FALSE(fs::exists(folder / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(folder / n)) << n;
    fs::remove_all(folder);
}

TEST_F(BackupSafety, AKilledRestoreLeavesNoClearDumpAfterTheNextStartAndTheCompanyAsItWas)
{
    const std::string archive = madeArchive();
    const long long before = people();
    int fds[2];
    const pid_t pid = startChild(fds, [&archive](int fd) {
        rr::ScriptedDialogs quiet;
        rr::DialogServiceGuard guard(&quiet);
        Workstation w;
        RestoreOptions o = restoreOptions(archive);
        bool told = false;
        o.progress = [&](std::uint64_t, std::uint64_t) {
            // Once the archive's contents are out in clear.
            if (!told && !filesUnder(temp()).empty()) {
                told = true;
                if (::write(fd, "x", 1) == 1) ::pause();
            }
        };
        restoreCompany(w.modules, o);
    });
    ASSERT_TRUE(reached(fds[0]));
    ::close(fds[0]);
    EXPECT_FALSE(filesUnder(temp()).empty()) << "the unpacked dump is there while the restore runs";
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(RemoveAbandonedRuns(temp().string()), 1);
    EXPECT_TRUE(filesUnder(temp()).empty()) << ::testing::PrintToString(filesUnder(temp()));
    EXPECT_EQ(people(), before);
}

// A running program's own folder, and another live process's, stay at a start.
TEST_F(BackupSafety, TheFoldersOfRunsStillGoingStay)
{
    PrivateRunFolder mine(temp().string());
    std::ofstream(mine.newFile("rrdump")) << "date";
    EXPECT_EQ(RemoveAbandonedRuns(temp().string()), 0);
    EXPECT_EQ(filesUnder(temp()).size(), 1u);
    // An owner-only file stays owner-only when it is opened again.
    const std::string f = mine.newFile("x");
    ::chmod(f.c_str(), 0644);
    std::FILE* again = OpenOwnerOnly(f);
    ASSERT_NE(again, nullptr);
    std::fclose(again);
    EXPECT_EQ(modeOf(f), 0600u);
}

TEST_F(BackupSafety, DamagedArchivesAndAWrongPasswordAreToldByTheirTrueCause)
{
    const std::string archive = madeArchive();
    const long long before = people();
    const auto size = fs::file_size(archive);
    ASSERT_GT(size, 100000u);
    const std::string truncated = (work / "scurta.sal7z").string();
    fs::copy_file(archive, truncated, fs::copy_options::overwrite_existing);
    fs::resize_file(truncated, size / 2);
    const std::string damaged = (work / "stricata.sal7z").string();
    fs::copy_file(archive, damaged, fs::copy_options::overwrite_existing);
    {
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        const std::string zeros(64, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    struct Case {
        const char* name;
        std::string path, password;
        ArchiveError error;         // what the archive layer's test says
        std::string mentions;       // what the restore's message names
        std::string neverMentions;  // a cause the message may not name
    };
    const std::vector<Case> cases = {
        {"truncated", truncated, kDefaultArchivePassword, ArchiveError::Damaged, "corupta", "Parola"},
        {"damaged in the middle", damaged, kDefaultArchivePassword, ArchiveError::Damaged, "deteriorata", "Parola"},
        {"wrong password", archive, "alta parola", ArchiveError::WrongPassword,
         "Parola arhivei este gresita sau arhiva este deteriorata", "corupta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SevenZip zip;
        const ArchiveResult tested = zip.test(c.path, c.password);
        EXPECT_EQ(tested.error, c.error) << tested.message;
        EXPECT_EQ(tested.message.find(c.error == ArchiveError::Damaged ? "Parola" : "corupta"), std::string::npos)
            << tested.message;
        const RestoreResult r = restoreCompany(co().modules(), restoreOptions(c.path, c.password));
        EXPECT_NE(r.outcome, RestoreOutcome::Restored);
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find(c.neverMentions), std::string::npos) << r.message;
        EXPECT_EQ(people(), before);
        EXPECT_TRUE(filesUnder(temp()).empty());
    }
    // The whole archive with its password is fine.
    EXPECT_TRUE(SevenZip().test(archive, kDefaultArchivePassword).ok());
}

} // namespace
