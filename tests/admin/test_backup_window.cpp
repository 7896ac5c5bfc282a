// The window steps of the backup: the progress window over a running backup, the manual
// backup with its success message and the automatic one without windows.
#include "admin/BackupWindow.h"

#include "controls/TGProgressBar.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

// The window as a user of it works: a personnel clerk.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

namespace fs = std::filesystem;
using namespace rr::admin;

namespace {

// Runs the test in a fresh current folder, with a user's data folder of its own beside it (the
// backup folder is made under that one).
struct InFolder {
    fs::path previous = fs::current_path();
    fs::path folder;
    fs::path data;
    explicit InFolder(const std::string& name)
    {
        folder = fs::temp_directory_path() / ("rr_backup_window_" + std::to_string(::getpid())) / name;
        data = folder.parent_path() / (name + "_date");
        fs::remove_all(folder);
        fs::remove_all(data);
        fs::create_directories(folder);
        fs::current_path(folder);
        ::setenv("RIRADUR_USER_DIR", data.c_str(), 1);
    }
    ~InFolder()
    {
        ::unsetenv("RIRADUR_USER_DIR");
        fs::current_path(previous);
        std::error_code ec2;
        fs::remove_all(data, ec2);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

class BackupWindow : public rr::test::CompanyWindowTest {};

} // namespace

TEST_F(BackupWindow, TheProgressWindowFollowsTheDumpAndThePacking)
{
    InFolder here("progress");
    // Enough rows for the dump to reach several batches.
    co().addEmployees(co().addSection("PRODUCTIE"), 2000);
    CompanyBackup backup(dm());
    backup.temporaryFolder = (here.folder / "tmp").string();
    BackupProgressWindow window;
    window.attach(backup);
    auto progress = backup.onProgress;
    std::map<BackupPhase, std::string> texts;
    std::map<BackupPhase, qint64> maxima;
    bool shot = false;
    backup.onProgress = [&](BackupPhase phase, std::uint64_t counter) {
        const bool goOn = progress(phase, counter);
        texts[phase] = window.text()->text().toStdString();
        maxima[phase] = window.pb()->max();
        EXPECT_TRUE(window.isVisible());
        EXPECT_LE(window.pb()->pos(), window.pb()->max());
        if (phase == BackupPhase::Dump && !shot && counter > 300) {
            rr::test::screenshot(window, "backup_progress");
            shot = true;
        }
        return goOn;
    };
    ASSERT_EQ(backup.SaveBackup(true), BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(texts[BackupPhase::Dump], "Astept datele din server...");
    EXPECT_GE(maxima[BackupPhase::Dump], 2000 * 2); // size_of_schema: the rows of the company
    ASSERT_TRUE(texts.count(BackupPhase::Pack)); // 7zz reports its end at least
    EXPECT_EQ(texts[BackupPhase::Pack], "Asteptati se comprima ......");
    EXPECT_GT(maxima[BackupPhase::Pack], 100000); // the dump file's size
    EXPECT_TRUE(fs::is_empty(here.folder / "tmp"));
}

TEST_F(BackupWindow, ManualBackupCopiesWhereChosenAndSaysSo)
{
    InFolder here("manual");
    std::vector<std::string> status;
    std::string proposed;
    const fs::path chosen = here.folder / "ales";
    fs::create_directories(chosen);
    const auto outcome = SaveBackup(
        dm(), nullptr, false, [&](const std::string& s) { status.push_back(s); },
        [&](const std::string& name) -> std::optional<std::string> {
            proposed = name;
            return (chosen / name).string();
        });
    ASSERT_EQ(outcome, BackupOutcome::Made) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(fs::exists(chosen / proposed));
    // The first copy is in the user's data folder; the folder the program was started from
    // gets nothing.
    EXPECT_TRUE(fs::exists(here.data / "backup" / proposed));
    EXPECT_FALSE(fs::exists(here.folder / "backup"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Salvarea s-a incheiat cu succes!!!"}));
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front(), "Va rog asteptati!! Se salveaza baza de date!");

    dialogs.clear();
    EXPECT_EQ(SaveBackup(dm(), nullptr, false, {}, [](const std::string&) { return std::optional<std::string>(); }),
              BackupOutcome::Declined);
    EXPECT_TRUE(dialogs.texts().empty());

    // The month close: nothing asked, nothing said, the archive in the backup folder.
    const auto before = std::distance(fs::directory_iterator(here.data / "backup"), fs::directory_iterator());
    sleep(1); // a name of its own (the name carries the second)
    EXPECT_EQ(SaveBackup(dm(), nullptr, true), BackupOutcome::Made);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(here.data / "backup"), fs::directory_iterator()), before + 1);
}
