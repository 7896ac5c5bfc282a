#pragma once
// The meal-ticket compensation of a pay line (under the Corvela switch): an employee whose
// gross of the month without medical leave is below the minimum wage prorated to the paid
// hours gives up meal tickets for the shortfall; the tickets withheld are paid as their gross
// value. Redone after every save of the pay line: by the timesheet when a line is confirmed,
// by the bonus and other-rights windows after they save.

#include "data/Tdm.h"
#include "ground/Decimal.h"

#include <optional>
#include <string>

namespace rr::attendance {

struct TicketCompensationInputs {
    // the pay line
    long long numartichete = 0, tichete_retinute = 0, nrtichete_avans = 0;
    rr::Decimal orepezi, orelucrate;
    long long zileco = 0, zlp = 0, oreinvoire = 0;
    // the month parameters
    long long salminim = 0, zilelucratoare = 0;
    rr::Decimal tichetbrut;
    // the pay calculation: the gross without medical leave and earlier compensation (Gm)
    long long grossWithoutLeave = 0;
};

struct TicketCompensationSplit {
    enum class Status {
        Written,        // write the four columns below
        AdvanceTooBig,  // fewer tickets left than given with the advance: nothing written
        NoNorm,         // working days or hours a day are 0: nothing written
        NoTicketValue,  // a shortfall but no gross value of a ticket: nothing written
    };
    Status status = Status::Written;
    long long proratedMinimum = 0;       // Mn
    long long numartichete = 0;
    long long tichete_retinute = 0;
    long long suma_tichete_compensate = 0;
    long long suma_compensare_n = 0;
};

// The split, from the values it reads.
TicketCompensationSplit ComputeTicketCompensation(const TicketCompensationInputs& in);

// The messages of the splits that write nothing for a fault of the data.
inline constexpr const char* kTicketNoNorm =
    "Compensarea tichetelor nu se poate calcula: zilele lucratoare ale lunii sau orele pe zi ale salariatului sunt 0.";
inline constexpr const char* kTicketNoValue =
    "Compensarea tichetelor nu se poate calcula: valoarea bruta a tichetului din parametrii lunii este 0.";

enum class TicketCompensationOutcome {
    SwitchOff,      // the Corvela switch is off: nothing done
    NoPayLine,      // no such pay line, or the calculation has no row for the person
    Written,
    AdvanceTooBig,
    NoNorm,         // with kTicketNoNorm shown
    NoTicketValue,  // with kTicketNoValue shown
};

// Redoes the split of the stored pay line `payLineId` and saves it (one transaction); the
// caller re-reads its pay-line dataset afterwards. A data fault is told through rr::dialogs().
TicketCompensationOutcome RecalcTicketCompensation(rr::data::Tdm& dm, long long payLineId);

} // namespace rr::attendance
