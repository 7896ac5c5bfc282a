#pragma once
// The long-lived forms of the daily attendance sheet and their registration: the sheet
// TfPontajPrezenta, its options menu TfMeniuPrezenta and the person picker TfCerePersoane; and
// the pay-run menu's "Pontaj prezenta" (the section picker, the sheet of the chosen section).

class QWidget;

namespace rr::data { class Tdm; }

namespace rr::attendance {

class TfPontajPrezenta;
class TfMeniuPrezenta;
class TfCerePersoane;
class TfSelSectieCorvel;
class TfIntrebareCorvela;
class TfSelCausale;

struct AttendanceSheetForms {
    TfPontajPrezenta* fPontajPrezenta = nullptr;
    TfMeniuPrezenta* fMeniuPrezenta = nullptr;
    TfCerePersoane* fCerePersoane = nullptr;
    TfSelSectieCorvel* fSelSectieCorvel = nullptr;   // the site picker under the Corvela switch
    TfIntrebareCorvela* fIntrebareCorvela = nullptr; // the checks after the anomaly filter (Corvela)
    TfSelCausale* fSelCausale = nullptr;             // the cause picker of the listing by cause
};

AttendanceSheetForms& attendanceSheetForms();

// Registers the forms (creation orders 4294 to 4299) and wires the sheet to its menu.
void RegisterAttendanceSheetForms();

// "Pontaj prezenta": the section picker (on the current section), then the sheet of that
// section's rows of the working month; under the Corvela switch the site picker, then the
// site's rows of the month of people who have not left. Afterwards tPrezenta is unfiltered
// and closed.
void ShowAttendanceSheetForSection(rr::data::Tdm& dm, QWidget* parent);

} // namespace rr::attendance
