#pragma once
// The long-lived forms of the timesheet and their registration: the timesheet of the working
// month (for one person from "Cauta Salariat", for a section from the pay-run menu when it
// comes) with its checks, searches and the holiday-pay spread, and the ticket compensation the
// employee's bonus windows run after they save.

namespace rr::data { class Tdm; }
namespace rr::personnel { class TfOreSporuri; }

namespace rr::attendance {

class TfPontajSalarizare;
class TfEsalonareCo;
class TfAcord;

struct AttendanceForms {
    TfPontajSalarizare* fPontajSalarizare = nullptr;
    TfEsalonareCo* fEsalonareCo = nullptr;
    TfAcord* fAcord = nullptr;   // the piece-work of a section ("Operatii acord")
};

AttendanceForms& attendanceForms();

// Gives the timesheet its checks and searches over `dm`: the correlation check and its quick
// form, the two net-to-gross searches, the ticket compensation on confirm, the holiday-pay
// spread and the bonus-hours dialog (each when given). The registration wires the program's
// timesheet with it; the tests wire theirs the same way.
void WireTimesheet(TfPontajSalarizare& form, rr::data::Tdm& dm, TfEsalonareCo* spread,
                   rr::personnel::TfOreSporuri* bonusHours);

// Registers the forms (after the personnel forms they are opened from) and wires them.
void RegisterAttendanceForms();

} // namespace rr::attendance
