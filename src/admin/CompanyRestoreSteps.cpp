#include "admin/CompanyRestoreSteps.h"

#include "admin/CompanyBackupPassword.h"
#include "admin/SevenZip.h"
#include "admin/TfParolaBaza.h"
#include "data/DataModules.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QDir>
#include "shell/ui/FileDialogs.h"
#include <QWidget>

namespace rr::admin {

RestoreSteps DefaultRestoreSteps()
{
    RestoreSteps s;
    s.chooseArchive = [](QWidget* parent) -> std::optional<std::string> {
        const QString f = rr::OpenFileName(parent, QStringLiteral("Restaurare baza de date"),
                                         QStringLiteral("."), QStringLiteral("Arhiva Salarizare (*.sal7z *.sal)"));
        if (f.isEmpty()) return std::nullopt;
        return f.toStdString();
    };
    s.askPassword = [](QWidget* parent, std::string& password) {
        TfParolaBaza prompt(parent);
        const bool accepted = rr::ShowFormModal(prompt) == QDialog::Accepted;
        if (accepted) password = prompt.password().toStdString();
        return accepted;
    };
    return s;
}

RestoreResult VeskoButton11Click(QWidget* menu, rr::data::DataModules& modules, RestoreSteps steps)
{
    rr::data::Tdm& dm = modules.dm();
    RestoreResult declined;
    declined.outcome = RestoreOutcome::Declined;
    if (!dm.administrare) {
        rr::dialogs().warning(kRestoreNoRights);
        RestoreResult r;
        r.outcome = RestoreOutcome::NoRights;
        r.message = kRestoreNoRights;
        return r;
    }
    // The file dialog may change the process's folder: it is put back on every ending.
    const QString folder = QDir::currentPath();
    struct FolderBack {
        QString f;
        ~FolderBack() { QDir::setCurrent(f); }
    } back{folder};

    const std::optional<std::string> archive = steps.chooseArchive ? steps.chooseArchive(menu) : std::nullopt;
    if (!archive) return declined;
    if (!rr::dialogs().askYesNo("Sunteti sigur/a ca doriti sa restaurati baza de date selectata?")) return declined;
    if (rr::dialogs().askYesNo("Apasati NO pentru a continua!!!")) return declined;
    if (!rr::dialogs().askYesNo("Sunteti sigur/a ca doriti sa continuati restaurarea?")) return declined;

    RestoreOptions o = steps.options;
    o.archivePath = *archive;
    if (o.backupPassword.empty()) o.backupPassword = ReadBackupPassword(BackupPasswordPath());
    if (o.archivePassword.empty()) o.archivePassword = ArchivePassword(dm.xmlSalarii);
    if (o.masterPassword.empty()) o.masterPassword = dm.xmlSalarii.value(kRestoreMasterPasswordSetting);
    o.askBackupPassword = [&](std::string& password) {
        return steps.askPassword && steps.askPassword(menu, password);
    };
    // An archive that neither the backup's password nor the shipped one opens (another
    // installation's): its password is asked in the same prompt.
    o.askArchivePassword = o.askBackupPassword;
    auto keepAlive = o.progress;
    o.progress = [keepAlive](std::uint64_t done, std::uint64_t total) {
        if (keepAlive) keepAlive(done, total);
        QApplication::processEvents();
    };

    // The menu (its buttons and hot keys) is disabled while the restore runs.
    if (menu) menu->setEnabled(false);
    QApplication::processEvents();
    RestoreResult r = restoreCompany(modules, o);
    if (menu) {
        menu->setEnabled(true);
        menu->setFocus();
    }
    switch (r.outcome) {
    case RestoreOutcome::Restored:
        if (!r.message.empty()) rr::dialogs().warning(r.message);   // restored, but not read again
        break;
    case RestoreOutcome::Declined:
        break;
    case RestoreOutcome::NoRights:
    case RestoreOutcome::WrongPassword:
    case RestoreOutcome::NewerVersion:
    case RestoreOutcome::Incomplete:
    case RestoreOutcome::Corrupt:
        rr::dialogs().warning(r.message);
        break;
    case RestoreOutcome::ArchiveFailed:
    case RestoreOutcome::Refused:
    case RestoreOutcome::Failed:
        rr::dialogs().error(r.message);
        break;
    }
    return r;
}

} // namespace rr::admin
