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

struct AttendanceSheetForms {
    TfPontajPrezenta* fPontajPrezenta = nullptr;
    TfMeniuPrezenta* fMeniuPrezenta = nullptr;
    TfCerePersoane* fCerePersoane = nullptr;
};

AttendanceSheetForms& attendanceSheetForms();

// Registers the forms (creation orders 4294 to 4296) and wires the sheet to its menu.
void RegisterAttendanceSheetForms();

// "Pontaj prezenta": the section picker (on the current section), then the sheet of that
// section's rows of the working month; afterwards tPrezenta is unfiltered and closed.
void ShowAttendanceSheetForSection(rr::data::Tdm& dm, QWidget* parent);

} // namespace rr::attendance
