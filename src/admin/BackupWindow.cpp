#include "admin/BackupWindow.h"

#include "admin/TfParolaBaza.h"
#include "controls/TGProgressBar.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "shell/ui/FileDialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>

#include <QDir>

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace rr::admin {

BackupProgressWindow::BackupProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("BackupProgressWindow");
    setWindowTitle("Salvare banca date");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName("text");
    text_->setAlignment(Qt::AlignCenter);
    pb_ = new rr::controls::TGProgressBar(this);
    pb_->setObjectName("pb");
    pb_->setTextOption(rr::controls::TGProgressBar::toCaption);
    pb_->SetCaption("Salvare");
    pb_->setMinimumHeight(22);
    layout->addWidget(text_);
    layout->addWidget(pb_);
    setMinimumWidth(460);
}

void BackupProgressWindow::attach(CompanyBackup& backup)
{
    backup.onPhase = [this](BackupPhase, const std::string& caption, std::uint64_t maximum) {
        text_->setText(QString::fromStdString(caption));
        pb_->SetPos(0);
        pb_->SetMax(static_cast<qint64>(maximum));
        if (!isVisible())
            show();
        QApplication::processEvents();
    };
    backup.onProgress = [this](BackupPhase, std::uint64_t counter) {
        pb_->SetPos(static_cast<qint64>(std::min<std::uint64_t>(counter, static_cast<std::uint64_t>(pb_->max()))));
        QApplication::processEvents();
        return true;
    };
}

std::optional<std::string> ChooseBackupTarget(QWidget* parent, const std::string& proposedName)
{
    // It opens in the folder of the backup's first copy, the user's own.
    const QString folder = QDir(QString::fromStdString(rr::userDataDir())).filePath("backup");
    QFileDialog dialog(parent, "Salvare baza de date", folder, "Arhiva Salarizare (*.sal7z)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("sal7z");
    // The overwrite question is the backup's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(QString::fromStdString(proposedName));
    rr::PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> ChooseBackupPassword(QWidget* parent)
{
    const auto ask = [parent](const char* caption) -> std::optional<QString> {
        TfParolaBaza prompt(parent);
        prompt.setCaption(QString::fromUtf8(caption));
        if (rr::ShowFormModal(prompt) != QDialog::Accepted) return std::nullopt;
        return prompt.password();
    };
    const std::optional<QString> first = ask(kChoosePasswordCaption);
    if (!first || first->isEmpty()) return std::nullopt;
    const std::optional<QString> second = ask(kConfirmPasswordCaption);
    if (!second) return std::nullopt;
    if (*second != *first) {
        rr::dialogs().warning(kPasswordsDifferText);
        return std::nullopt;
    }
    return first->toStdString();
}

BackupOutcome SaveBackup(rr::data::Tdm& dm, QWidget* parent, bool automatic,
                         std::function<void(const std::string&)> statusText,
                         std::function<std::optional<std::string>(const std::string&)> chooseTarget)
{
    CompanyBackup backup(dm);
    backup.onStatus = std::move(statusText);
    backup.chooseTarget = chooseTarget ? std::move(chooseTarget)
                                       : [parent](const std::string& name) { return ChooseBackupTarget(parent, name); };
    if (automatic)
        return backup.SaveBackup(true);
    // Asked only while no password of the backups is kept, and of an administrator alone.
    backup.choosePassword = [parent] { return ChooseBackupPassword(parent); };
    BackupProgressWindow window(parent);
    window.attach(backup);
    const BackupOutcome outcome = backup.SaveBackup(false);
    window.hide();
    return outcome;
}

} // namespace rr::admin
