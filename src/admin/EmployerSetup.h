#pragma once
// What the monthly declaration needs of the employer that a new company does not have yet,
// asked where the clerk meets it: the health-insurance house of the company's seat ("Casa de
// baza"), proposed from the company's county, and the month's CAEN code. The company data
// propose the house when the county is saved; the declaration asks both before it runs.

#include <functional>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::admin {

// A house of the company's list.
struct SeatHouse {
    long long id = 0;
    std::string denumire;
};

// The company's county as the company data store it (scheme_salarii.judet, trimmed).
std::string CompanyCounty(rr::data::Tdm& dm);

// The house marked as the seat's, if any.
std::optional<SeatHouse> MarkedSeatHouse(rr::data::Tdm& dm);

// The house of a county: the house whose abbreviation is the county's letter code, else the
// one whose county is the county's name written the same in capitals. Nothing for no county,
// an unknown county or a county of more than one house.
std::optional<SeatHouse> CountyHouse(rr::data::Tdm& dm, const std::string& county);

// When no house is marked as the seat's: proposes the house of the company's county and marks
// it when the clerk agrees; without a county or its house, or after a No, tells where the mark
// is set. True when a house is marked (already or now). A visitor is asked nothing.
bool ConfirmSeatHouse(rr::data::Tdm& dm);

// The CAEN code of the working month's parameters, trimmed ("" when none).
std::string MonthCaen(rr::data::Tdm& dm);

// A typed CAEN code as stored: four digits (blanks dropped); nothing for another text.
std::optional<std::string> CleanCaen(const std::string& typed);

// When the working month's parameters have no CAEN code: asks for the code of the company's
// main activity (askCode shows the question and returns what was typed, nothing on cancel),
// again after a text that is not four digits or a code missing from the CAEN list (when the
// server has the list), and stores it in the working month's row and in the later months'
// rows that have none. True when the month has a code (already or now).
bool ConfirmMonthCaen(rr::data::Tdm& dm, const std::function<std::optional<std::string>(const std::string& question)>& askCode);

// The question shown in the program's question window (the window's note is two short lines).
std::optional<std::string> AskCaenInQuestionWindow(const std::string& question);

// Both of the above, as the monthly declaration asks them before it runs.
bool EmployerReadyForDeclaration(rr::data::Tdm& dm);

inline constexpr const char* kCaenQuestion = "Declaratia 112 cere codul CAEN al\nactivitatii principale a firmei.";
inline constexpr const char* kCaenNotFourDigits = "Codul CAEN are 4 cifre (de ex. 6201).\nScrieti-l din nou.";
inline constexpr const char* kCaenMissing =
    "Declaratia 112 nu se poate genera fara codul CAEN al activitatii principale. Il puteti completa si in "
    "\"Parametrii aplicatiei\" (\"Operatii speciale\"), la \"Cod C.A.E.N.\".";

} // namespace rr::admin
