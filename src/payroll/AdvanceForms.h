#pragma once
// The long-lived forms of the salary advance, each created once at start-up, and their
// registration: the advance menu "Avans" behind the main window's button 1, the advance entry
// with its "Ore avans" dialog, and the per-employee window's "&Avans".

namespace rr::payroll {

class AdvanceRun;
class TfAvans;
class TfActualizareAvans;
class TfOreAvans;

struct AdvanceForms {
    TfAvans* fAvans = nullptr;
    TfActualizareAvans* fActualizareAvans = nullptr;
    TfOreAvans* fOreAvans = nullptr;
    AdvanceRun* run = nullptr;   // the print commands of the menu and the entry
};

AdvanceForms& advanceForms();

// Registers the forms (creation orders 4470 to 4479, after the pay run's prompts and pickers).
void RegisterAdvanceForms();

} // namespace rr::payroll
