#pragma once
// The pay-run commands that write the working month, without windows: timesheet
// initialisation, bonus calculation, penalties and reductions initialisation and piece-work
// per section. Each takes what the user chose and typed, checks it before anything is
// written, and writes in one transaction: either every person of the chosen sections gets the
// command's values or, when one of them fails, nothing at all changes and the result names the
// person.
//
// Only the people employed in the working month are written: hired on or before its last day
// and not gone before its first. Their norm is the working days between the later of the hire
// date and the month's first day and the earlier of the leaving date and its last day, times
// their hours a day. Whole-lei amounts are rounded the one way of the program (rotunjire_lei,
// halves away from zero, also below zero).

#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "ground/WorkingMonth.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::payroll {

inline constexpr const char* kNoRightsText = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
using rr::kNotANumberText;   // ground/Dialogs.h
using rr::kBadValueText;

// What a command did.
struct OperationResult {
    bool done = false;                  // false: refused or failed, nothing was written
    std::string refusal;                // why, when not done (the message for the user)
    int payLines = 0;                   // pay lines written (created or changed)
    int payLinesCreated = 0;            // of which created
    int attendanceRows = 0;             // attendance sheets written (timesheet initialisation)
    std::vector<std::string> skipped;   // one message per person left out, naming the person
};

// Whether the user may run a command that writes (a visitor may not).
bool MayWrite(const rr::data::Tdm& dm);

// Whole lei, halves away from zero: 2.5 gives 3, -2.5 gives -3 (the rule of rotunjire_lei).
long long RoundLei(rr::Decimal amount);

using rr::ParsePercent;   // ground/Decimal.h

// The working days of the working month's parameters row (0 without a row).
int MonthWorkingDays(rr::data::Tdm& dm);
// The working month of the data module and its working days, for the generic prompts.
rr::WorkingMonth WorkingMonthOf(rr::data::Tdm& dm);
// The pay regime of the working month (tipsalarizare; 0 without a row).
int MonthPayRegime(rr::data::Tdm& dm);

// ---- Timesheet initialisation ("Initializare pontaj")

struct TimesheetInitialisation {
    int days = 0;                         // days credited as worked, 0 to the month's working days
    std::optional<int> holidayDays;       // the holiday case: holiday days of the teaching staff
    std::vector<long long> sections;      // the ticked sections
};

// The message the initialisation ends with: the pay lines whose hours were set (and of them
// those made), the attendance sheets made again.
std::string TimesheetInitialisationMessage(const OperationResult& r);

// Whether the holiday question is asked: the education or university regime (1, 3) in
// January, June, July, August or December.
bool HolidayQuestionApplies(rr::data::Tdm& dm);

// For every person employed in the month in the sections: the month's attendance sheet made
// again empty (none is made with the Corvela switch; the section's sheets of the month are
// deleted in every case) and the pay line's hours worked set to the credited days times the
// hours a day, whole hours. A person employed only part of the month is credited at most the
// working days of his employment. In the holiday case the teaching staff get the norm less the
// holiday days as hours and the holiday days as zileco. With the Corvela switch the
// piece-workers also get their piece-work minutes, yield threshold and output bonus; one whose
// hours a day are 0 gets none of those, with a message.
OperationResult InitialiseTimesheet(rr::data::Tdm& dm, const TimesheetInitialisation& in);

// ---- Bonus calculation ("Calcul prime")

struct BonusCalculation {
    int fromMonth = 1;                    // the period, months of the working year
    int toMonth = 1;                      // not after the working month, not before fromMonth
    std::string percent = "2";            // as typed
    std::vector<long long> sections;      // the ticked sections
    std::vector<long long> persons;       // one section: the ticked persons (empty: all of them)
};

// For every person of the sections with a pay line of the working month: the bonus on what he
// earned over the period (the live calculation for the working month, the stored pay lines for
// the months before it), written as primabruta; with the PrimeAvans setting also its
// contributions, tax and net. With the regime 2 a pay line's own achievement percent, when
// above 0, takes the place of the one typed.
OperationResult CalculateBonus(rr::data::Tdm& dm, const BonusCalculation& in);

// ---- Penalties and reductions initialisation ("Initializare penalizari/diminuari")

struct PenaltiesInitialisation {
    std::string reductionPercent = "25";  // penalizari_procent
    std::string days = "0";               // penalised days, a whole number
    bool onGross = false;                 // penalizarilabaza
    std::string increasePercent = "15";   // majorare_15
    std::vector<long long> sections;
};

// The four inputs written on the pay line of every person employed in the month in the
// sections; the penalised hours are the days times the hours a day, truncated.
OperationResult InitialisePenalties(rr::data::Tdm& dm, const PenaltiesInitialisation& in);

// ---- Piece-work per section ("Acord / sectie")

struct PieceWorkPerSection {
    std::string percent = "0";            // achievement percent, as typed
    std::vector<long long> sections;
};

// For every person employed in the month in the sections: procrealizari = the percent and
// sumaacord = hours worked x rate x percent / (hours a day x the month's working days x 100),
// whole lei; the month's working days count 21 when the parameters give none. A person whose
// hours a day are 0 is left out, with a message.
OperationResult CalculatePieceWork(rr::data::Tdm& dm, const PieceWorkPerSection& in);

} // namespace rr::payroll
