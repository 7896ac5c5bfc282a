#pragma once
// The long-lived forms of the administration and their registration: the special-operations
// menu behind the main window's button 7 (with the backup and restore of a company), the
// company data window, the password change behind the main window's user label, and the
// database-password prompt of the restore.

#include "admin/AdministrationForms.h"

namespace rr::admin {

class TfOperatiiSpeciale;
class LiveUpdate;

AdministrationForms& administrationForms();
TfOperatiiSpeciale*& fOperatiiSpeciale();
// The program updates of this run (made by the start-up, owned by the main window).
LiveUpdate*& liveUpdate();

// Registers the forms (after the reference forms the menu opens) and the menu.
void RegisterAdministrationForms();

} // namespace rr::admin
