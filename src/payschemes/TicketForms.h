#pragma once
// The meal-ticket windows of the program, created once at start-up after the modules menu:
// the series prompt, the tickets of each employee and the meal-ticket menu, which the modules
// menu's "Tichete" opens.

namespace rr::payschemes {

class TfSerii;
class TfTichete;
class TfTicheteEcran;

struct TicketForms {
    TfSerii* fSerii = nullptr;
    TfTichete* fTichete = nullptr;
    TfTicheteEcran* fTicheteEcran = nullptr;
};
TicketForms& ticketForms();

void RegisterTicketForms();

} // namespace rr::payschemes
