#pragma once
// The pay-run menu's commands that write the working month, each one call for its button:
// the questions and prompts, the section (and person) choosers, then the command under the
// busy overlay or the wait window, then its messages. A visitor is refused before anything is
// asked. The prompts they use are long-lived forms created once at start-up.
//
//   "Initializare pontaj" (key 0)               RunTimesheetInitialisation
//   "Calcul prime" (key B)                      RunBonusCalculation
//   "Initializare penalizari/diminuari" (key I) RunPenaltiesInitialisation
//   "Acord / sectie" (key J)                    RunPieceWorkPerSection

class QWidget;

namespace rr { class TfCereValoare; class TfCerePerioada; }
namespace rr::data { class Tdm; }
namespace rr::reference { class TfCereSectii; class TfCereSalariat; }

namespace rr::payroll {

class TfProcentPenalizari;
class TfCereProcent;

struct PayrunOperationForms {
    TfCereValoare* fCereValoare = nullptr;
    TfCerePerioada* fCerePerioada = nullptr;
    TfProcentPenalizari* fProcentPenalizari = nullptr;
    TfCereProcent* fCereProcent = nullptr;
    // The choosers of the reference data (none: taken from the reference forms, or made on
    // first use).
    rr::reference::TfCereSectii* fCereSectii = nullptr;
    rr::reference::TfCereSalariat* fCereSalariat = nullptr;
};

// The prompts as created at start-up; a command finding one missing creates it over its parent.
PayrunOperationForms& payrunOperationForms();

// Registers the prompts with the start-up's creation of the long-lived forms (orders 4455-4458).
void RegisterPayrunOperationForms();

void RunTimesheetInitialisation(rr::data::Tdm& dm, QWidget* parent);
void RunBonusCalculation(rr::data::Tdm& dm, QWidget* parent);
void RunPenaltiesInitialisation(rr::data::Tdm& dm, QWidget* parent);
void RunPieceWorkPerSection(rr::data::Tdm& dm, QWidget* parent);

} // namespace rr::payroll
