#pragma once
// The month close form behind the main window's button 8 ("Deschidere luna").

namespace rr::payroll {

class TfDescluna;

TfDescluna*& fDescluna();

// Registers the month close form with the start-up's creation list and with button 8.
void RegisterMonthCloseForms();

} // namespace rr::payroll
