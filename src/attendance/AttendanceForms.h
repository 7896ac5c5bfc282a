#pragma once
// The long-lived forms of the timesheet and their registration: the timesheet of the working
// month (for one person from "Cauta Salariat", for a section from the pay-run menu when it
// comes) with its checks, searches and the holiday-pay spread, and the ticket compensation the
// employee's bonus windows run after they save.

namespace rr::attendance {

class TfPontajSalarizare;
class TfEsalonareCo;

struct AttendanceForms {
    TfPontajSalarizare* fPontajSalarizare = nullptr;
    TfEsalonareCo* fEsalonareCo = nullptr;
};

AttendanceForms& attendanceForms();

// Registers the forms (after the personnel forms they are opened from) and wires them.
void RegisterAttendanceForms();

} // namespace rr::attendance
