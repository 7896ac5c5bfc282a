#pragma once
// The window steps of the company backup: the save dialog "Salvare baza de date" and the
// progress window (the status label above the progress bar) shown while the backup runs.
// The sequence itself is CompanyBackup's; this puts windows on its hooks.

#include "admin/CompanyBackup.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace rr::controls { class TGProgressBar; }
namespace rr::data { class Tdm; }

namespace rr::admin {

// The progress of a backup: `text` ("Astept datele din server...", then
// "Asteptati se comprima ......") over the bar `pb`, refreshed from the backup's progress
// counter about every 100 ms while the rest of the program stays responsive.
class BackupProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupProgressWindow(QWidget* parent = nullptr);

    // Puts the window on the backup's phase and progress hooks (it shows itself at the
    // first phase).
    void attach(CompanyBackup& backup);

    QLabel* text() const { return text_; }
    rr::controls::TGProgressBar* pb() const { return pb_; }

private:
    QLabel* text_ = nullptr;
    rr::controls::TGProgressBar* pb_ = nullptr;
};

// The save dialog: title "Salvare baza de date", filter "Arhiva Salarizare (*.sal7z)",
// extension ".sal7z", in the current folder, proposing the file name; the chosen full path,
// or nullopt when cancelled.
std::optional<std::string> ChooseBackupTarget(QWidget* parent, const std::string& proposedName);

// The captions of the two prompts that choose the backups' password, and the warning when the
// two texts differ.
inline constexpr const char* kChoosePasswordCaption = "Alegeti parola salvarilor firmei";
inline constexpr const char* kConfirmPasswordCaption = "Confirmati parola salvarilor";
inline constexpr const char* kPasswordsDifferText = "Parolele nu coincid.";

// The backups' password typed twice in the password prompt (TfParolaBaza): first
// kChoosePasswordCaption, then kConfirmPasswordCaption. nullopt when either prompt is cancelled
// or the first text is empty (the second is then not asked), and when the two texts differ
// (after the warning kPasswordsDifferText): the caller gives up and keeps nothing.
std::optional<std::string> ChooseBackupPassword(QWidget* parent);

// The backup of the open company with its windows: manual (the save dialog, the password
// prompts of the first manual backup by an administrator, the progress window, the messages) or automatic for the month close (no dialog, no progress window, no
// success message). statusText receives the main window's scrolling text; chooseTarget
// replaces the save dialog (tests).
BackupOutcome SaveBackup(rr::data::Tdm& dm, QWidget* parent, bool automatic,
                         std::function<void(const std::string&)> statusText = {},
                         std::function<std::optional<std::string>(const std::string&)> chooseTarget = {});

} // namespace rr::admin
