// The backups' own password through the program's windows: chosen in the password prompt,
// typed twice, at the first manual backup of an administrator; the archives then open with it
// and not with the shipped one; another installation restores such an archive once its password
// is typed in the restore's prompt.
#include "PasswordPrompts.h"
#include "admin/BackupWindow.h"
#include "admin/CompanyBackupPassword.h"
#include "admin/CompanyRestore.h"
#include "admin/CompanyRestoreSteps.h"
#include "admin/SevenZip.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

// The backup's password is an administrator's.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

namespace fs = std::filesystem;
using rr::admin::BackupOutcome;
using rr::admin::RestoreOutcome;
using rr::test::PasswordPrompts;

namespace {

using Answers = std::vector<std::optional<std::string>>;

unsigned modeOf(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// 7-Zip itself tests the archive with the password: true when every entry checks.
bool opensWith(const fs::path& archive, const std::string& password)
{
    QProcess p;
    p.start("7zz", {"t", "-bso0", "-bse0", "-p" + QString::fromStdString(password), QString::fromStdString(archive.string())});
    if (!p.waitForFinished(60000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::size_t filesIn(const fs::path& folder)
{
    if (!fs::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class BackupPasswordTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        data = fs::path(root.path().toStdString()) / "date";
        chosen = fs::path(root.path().toStdString()) / "ales";
        fs::create_directories(chosen);
        ::setenv("RIRADUR_USER_DIR", data.c_str(), 1);
        co().exec("update public.scheme_salarii set gdpr = null where id = " + dm().idFirma);
        co().exec("insert into :schema.sectii (id, denumire) values (1, 'SALVATA')");
    }
    void TearDown() override
    {
        ::unsetenv("RIRADUR_USER_DIR");
        CompanyWindowTest::TearDown();
    }

    // The manual backup as the menu runs it, into the folder `chosen`.
    BackupOutcome manualBackup(std::string* archiveName = nullptr)
    {
        return rr::admin::SaveBackup(dm(), nullptr, false, {}, [&](const std::string& name) -> std::optional<std::string> {
            if (archiveName) *archiveName = name;
            return (chosen / name).string();
        });
    }

    std::string sections() { return co().scalar("select string_agg(denumire, '|' order by id) from :schema.sectii"); }
    fs::path passwordFile() const { return data / "parola-salvare"; }

    QTemporaryDir root;
    fs::path data, chosen;
};

TEST_F(BackupPasswordTest, AChoiceGivenUpWritesNothing)
{
    const std::string choose = rr::admin::kChoosePasswordCaption, confirm = rr::admin::kConfirmPasswordCaption;
    struct Case {
        const char* what;
        Answers typed;
        std::vector<std::string> captions;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"two texts that differ", {std::string("Firma 92"), std::string("Firma 29")}, {choose, confirm},
         {"Parolele nu coincid."}},
        {"an empty text", {std::string()}, {choose}, {}},
        {"the first prompt cancelled", {std::nullopt}, {choose}, {}},
        {"the confirmation cancelled", {std::string("Firma 92"), std::nullopt}, {choose, confirm}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        PasswordPrompts prompts(c.typed);
        EXPECT_EQ(manualBackup(), BackupOutcome::Declined);
        EXPECT_EQ(prompts.captions(), c.captions);
        EXPECT_EQ(prompts.extra(), 0);
        EXPECT_EQ(dialogs.texts(), c.said);
        EXPECT_FALSE(fs::exists(passwordFile()));
        EXPECT_EQ(filesIn(chosen), 0u);
        EXPECT_EQ(filesIn(data / "backup"), 0u);
    }
}

TEST_F(BackupPasswordTest, TheFirstManualBackupAsksThePasswordAndAnotherInstallationRestoresOnceItIsTyped)
{
    const std::string own = "Firma 92 #a";
    std::string name;
    {
        PasswordPrompts prompts({own, own}, "backup_password_prompt");
        ASSERT_EQ(manualBackup(&name), BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(prompts.captions(),
                  (std::vector<std::string>{rr::admin::kChoosePasswordCaption, rr::admin::kConfirmPasswordCaption}));
    }
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Salvarea s-a incheiat cu succes!!!"}));
    EXPECT_EQ(modeOf(passwordFile()), 0600u);
    EXPECT_EQ(bytesOf(passwordFile()), own + "\n");
    const fs::path archive = chosen / name;
    for (const fs::path& a : {archive, data / "backup" / name}) {
        SCOPED_TRACE(a.string());
        EXPECT_EQ(modeOf(a), 0600u);
        EXPECT_TRUE(opensWith(a, own));
        EXPECT_FALSE(opensWith(a, rr::admin::kDefaultArchivePassword));
    }

    // The next manual backup takes the kept password without a question.
    {
        dialogs.clear();
        sleep(1);   // a name of its own (the name carries the second)
        PasswordPrompts prompts({});
        std::string second;
        ASSERT_EQ(manualBackup(&second), BackupOutcome::Made);
        EXPECT_TRUE(prompts.captions().empty());
        EXPECT_TRUE(opensWith(chosen / second, own));
    }

    // Another installation: a password of its own kept, the archive's unknown to it.
    rr::admin::WriteBackupPassword(passwordFile().string(), "a noastra");
    co().exec("update :schema.sectii set denumire = 'SCHIMBATA' where id = 1");
    const std::string askCaption = "Introduceti parola bazei de date";
    struct Case {
        const char* what;
        Answers typed;
        RestoreOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"the prompt cancelled", {std::nullopt}, RestoreOutcome::Corrupt},
        {"a wrong password, then cancelled", {std::string("gresita"), std::nullopt}, RestoreOutcome::Corrupt},
        {"the archive's password typed", {own}, RestoreOutcome::Restored},
    };
    QTemporaryDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        dialogs.answer({true, false, true});
        rr::admin::RestoreSteps steps = rr::admin::DefaultRestoreSteps();
        steps.chooseArchive = [&](QWidget*) { return std::optional<std::string>(archive.string()); };
        steps.options.tempFolder = work.path().toStdString();
        PasswordPrompts prompts(c.typed, c.outcome == RestoreOutcome::Restored ? "restore_archive_password_prompt" : "");
        const auto r = rr::admin::VeskoButton11Click(nullptr, co().modules(), steps);
        EXPECT_EQ(r.outcome, c.outcome) << r.message;
        EXPECT_EQ(prompts.captions(), std::vector<std::string>(c.typed.size(), askCaption));
        EXPECT_TRUE(prompts.fieldsWereEmpty());
        EXPECT_EQ(prompts.extra(), 0);
        if (c.outcome == RestoreOutcome::Restored) {
            EXPECT_EQ(sections(), "SALVATA");
        } else {
            EXPECT_EQ(sections(), "SCHIMBATA");
            ASSERT_FALSE(dialogs.texts().empty());
            EXPECT_EQ(dialogs.texts().back(), rr::admin::kRestoreWrongPasswordOrCorrupt);
        }
        EXPECT_TRUE(QDir(work.path()).isEmpty());
        for (const std::string& t : dialogs.texts()) EXPECT_EQ(t.find(own), std::string::npos) << t;
    }
    // The restore keeps this installation's own password.
    EXPECT_EQ(bytesOf(passwordFile()), "a noastra\n");
}

} // namespace
