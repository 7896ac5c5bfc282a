#pragma once
// The restore as the special-operations menu runs it ("Restaurare banca date"): the right,
// the archive chosen in the open-file dialog, the three questions, the backup-password prompt
// and the messages around the window-free restore (CompanyRestore.h). The menu stays disabled
// while it runs; the interface is kept alive between the steps.

#include "admin/CompanyRestore.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace rr::data { class DataModules; }

namespace rr::admin {

// The installation's restore master password: the setting aplicatie/parolaRestaurare
// (attribute valoare) of salarii.xml; empty (no master password) unless an administrator sets it.
inline constexpr const char* kRestoreMasterPasswordSetting = "aplicatie/parolaRestaurare";

struct RestoreSteps {
    // The open-file dialog "Restaurare baza de date" (filter "Arhiva Salarizare|*.sal7z;*.sal");
    // nullopt when cancelled. Tests replace it.
    std::function<std::optional<std::string>(QWidget* parent)> chooseArchive;
    // The backup-password prompt TfParolaBaza shown modally; tests replace it.
    std::function<bool(QWidget* parent, std::string& password)> askPassword;
    // The rest of the options (the archive path, passwords and prompt are filled here).
    RestoreOptions options;
};

// The standard file dialog and prompt.
RestoreSteps DefaultRestoreSteps();

// The whole handler. Shows every message itself; returns the result (Declined when the
// dialog was cancelled or a question answered otherwise).
RestoreResult VeskoButton11Click(QWidget* menu, rr::data::DataModules& modules, RestoreSteps steps = DefaultRestoreSteps());

} // namespace rr::admin
