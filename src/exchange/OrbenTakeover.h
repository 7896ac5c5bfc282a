#pragma once
// The whole-company takeover from a folder of the first DOS payroll program, without windows:
// the open company's staff, pay and organisation replaced by those of the folder read by
// ReadOrbenFolder - sections, health houses, employees with identity, address, function,
// health house and the month's pay, the tax lines of the earlier months of the year, the
// calculation bases, dependants, the company's identity, banks and pay day, its working month
// and the month's parameters.
//
// Everything is written in one transaction on the data module's connection, under the company
// lock of the works that move a whole company (a month close or a second takeover is refused),
// by a program administrator only (the server checks it), with the closed-month guard opened
// for this transaction alone. Any error rolls everything back, gives the program back its
// working month and names the step, the person and the server's text.

#include "exchange/OrbenFiles.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kTakeoverRunningElsewhere = "Preluarea datelor este in curs pe alt calculator!";
inline constexpr const char* kRestartNeeded = "Aplicatia trebuie repornita.";
inline constexpr const char* kOrbenFirstQuestion = "Doriti PRELUAREA datelor din Orben - Varnelt (DOS)?";
inline constexpr const char* kOrbenSecondQuestion = "Se vor sterge datele din schema curenta !!!";

// A takeover that did not happen: nothing of it was written.
class TakeoverError : public std::runtime_error {
public:
    TakeoverError(const std::string& text, std::string step, std::string person, std::string serverMessage)
        : std::runtime_error(text), step_(std::move(step)), person_(std::move(person)),
          serverMessage_(std::move(serverMessage)) {}
    const std::string& step() const { return step_; }
    const std::string& person() const { return person_; }
    const std::string& serverMessage() const { return serverMessage_; }

private:
    std::string step_, person_, serverMessage_;
};

struct OrbenTakeoverResult {
    int sections = 0, persons = 0, dependants = 0, houses = 0;
    int luna = 0, anul = 0;   // the company's working month now
};

// Called after each person written: (persons done, persons to take).
using TakeoverProgress = std::function<void(int done, int total)>;

// The DOS code page of the installation's app.ini (Configurari / CodPaginaDOS; IBM852).
std::string OrbenCodePage(const rr::data::Tdm& dm);

// Writes the folder into the open company; throws TakeoverError with nothing written.
OrbenTakeoverResult TakeOverOrben(rr::data::Tdm& dm, const OrbenFolder& folder, const TakeoverProgress& progress = {});

// The scope of a data takeover's writing: the employee rules leave the personnel number to it.
class TakeoverScope {
public:
    explicit TakeoverScope(rr::data::Tdm& dm);
    ~TakeoverScope();
    TakeoverScope(const TakeoverScope&) = delete;
    TakeoverScope& operator=(const TakeoverScope&) = delete;

private:
    rr::data::Tdm& dm_;
};

} // namespace rr::exchange
