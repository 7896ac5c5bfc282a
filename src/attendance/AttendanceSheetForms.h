#pragma once
// The long-lived forms of the daily attendance sheet and their registration: the sheet
// TfPontajPrezenta, its options menu TfMeniuPrezenta and the person picker TfCerePersoane; and
// the pay-run menu's "Pontaj prezenta" (the section picker, the sheet of the chosen section).

#include <functional>

class QWidget;

namespace rr::data { class Tdm; }

namespace rr::attendance {

class TfPontajPrezenta;
class TfMeniuPrezenta;
class TfCerePersoane;
class TfSelSectieCorvel;

struct AttendanceSheetForms {
    TfPontajPrezenta* fPontajPrezenta = nullptr;
    TfMeniuPrezenta* fMeniuPrezenta = nullptr;
    TfCerePersoane* fCerePersoane = nullptr;
    TfSelSectieCorvel* fSelSectieCorvel = nullptr;   // the site picker under the Corvela switch
    // The checks after the anomaly filter under the Corvela switch, and the menu's exchange
    // commands ("Export persoane", "Import ore", "Export numar ore", "Listare prezenta
    // /causal"): given by the exchange forms when they are created (exchange/AttendanceSheetExchange.h).
    std::function<void()> furtherAnomalyChecks;
};

AttendanceSheetForms& attendanceSheetForms();

// Registers the forms (creation orders 4294 to 4297) and wires the sheet to its menu.
void RegisterAttendanceSheetForms();

// "Pontaj prezenta": the section picker (on the current section), then the sheet of that
// section's rows of the working month; under the Corvela switch the site picker, then the
// site's rows of the month of people who have not left. Afterwards tPrezenta is unfiltered
// and closed.
void ShowAttendanceSheetForSection(rr::data::Tdm& dm, QWidget* parent);

} // namespace rr::attendance
