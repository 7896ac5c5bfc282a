#pragma once
// The long-lived forms of the pay run, each created once at start-up, and their registration:
// the pay-run menu "Lichidare" behind the main window's button 2 with the three questions its
// commands ask (the summary kind, the statement kind, the staff type).

#include <functional>

class QWidget;

namespace rr::reference {
class TfCereSectii;
class TfCereSalariat;
}

namespace rr::payroll {

class PayRun;
class TfIntrebare;
class TfIntrebareStat;
class TfTipPersonal;
class TfLichidare;

struct PayrollForms {
    TfIntrebare* fIntrebare = nullptr;
    TfIntrebareStat* fIntrebareStat = nullptr;
    TfTipPersonal* fTipPersonal = nullptr;
    TfLichidare* fLichidare = nullptr;
    PayRun* payRun = nullptr;   // the commands behind the menu's print buttons
};

PayrollForms& payrollForms();

// Registers the forms (creation order 4400 to 4450, after the reference, personnel and
// timesheet forms the menu opens) and the menu with the main window's button 2.
void RegisterPayrollForms();

// The windows that answer the pay run's questions; `covered` is the form the busy overlay
// covers while a section's pay is computed. Every preview goes to the program's preview.
struct PayRunWindows {
    TfIntrebare* fIntrebare = nullptr;
    TfIntrebareStat* fIntrebareStat = nullptr;
    TfTipPersonal* fTipPersonal = nullptr;
    rr::reference::TfCereSectii* fCereSectii = nullptr;
    rr::reference::TfCereSalariat* fCereSalariat = nullptr;
};
void ConnectPayRun(PayRun& run, const PayRunWindows& windows, std::function<QWidget*()> covered);

} // namespace rr::payroll
