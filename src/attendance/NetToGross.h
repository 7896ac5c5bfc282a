#pragma once
// The net-to-gross search of the timesheet: the gross achievement amount (sumaacord,
// "Realizari brute") that makes the month's net pay of a pay line equal a goal. Every trial
// gross goes through the pay calculation calcul_stat itself, on the pay line with the clerk's
// pending values, inside a savepoint that is rolled back: the law is computed in one place
// (people who do not pay a contribution or the tax are spared it there), and the stored pay
// line is never changed by the search. The caller writes the gross found into the pay line
// being edited; the clerk's confirmation saves it.

#include "attendance/PayCalculationTrial.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::attendance {

enum class NetToGrossKind {
    NetTarget,    // "Relizari nete": the net pay wanted
    NetAddition,  // "Adaos net": the net to add to the current net pay
};

struct NetToGrossResult {
    enum class Status {
        Found,          // `gross` gives the goal exactly; write it
        NoExactGross,   // no whole gross gives the goal: nothing is written, see below/above
        NotPositive,    // only a gross of 0 or less reaches the goal (and that may not be written)
        NegativeAddition,  // the addition would lower the gross, and AdaosNegativ is off
        NoCalculation,  // the pay calculation has no row for the person: nothing computed
    };
    Status status = Status::NoCalculation;
    long long goal = 0;          // the net looked for
    long long currentNet = 0;    // the net of the pay line as it stands
    long long currentGross = 0;  // its sumaacord as it stands
    long long gross = 0;         // Found: the sumaacord to write
    // NoExactGross: the nearest gross whose net is below the goal and the nearest above it.
    std::optional<long long> below, above;
    std::optional<long long> netBelow, netAbove;
    int trials = 0;              // calls of the pay calculation
};

// The search for the pay line `payLineId`. `pending` holds the values typed on the line and not
// yet saved (sumaacord among them is ignored: it is what is searched). T is the goal (net
// target) or the net to add (net addition). An addition that lowers the gross (and a gross
// below 0) is allowed only with `allowNegative` (the AdaosNegativ setting). With
// `netWithoutLeave` (the NetBrutFaraConcedii setting) the net target is the net of the line
// without its holiday pay, paid free days and sick pay; the addition always counts them.
NetToGrossResult FindGrossForNet(rr::data::Tdm& dm, long long payLineId, long long T, NetToGrossKind kind,
                                 const std::vector<PayLineValue>& pending = {}, bool allowNegative = false,
                                 bool netWithoutLeave = false);

// The goal typed in the edit: a whole number, or nullopt (the caller says "Valoare eronata !!!").
std::optional<long long> ParseNetGoal(const std::string& text);

// The texts the window shows.
inline constexpr const char* kNetGoalInvalid = "Valoare eronata !!!";
inline constexpr const char* kNetBelowCurrent = "Salariul net este mai mic decat valoarea specificata !";
// The message for a result that writes nothing ("" for Found).
std::string NetToGrossMessage(const NetToGrossResult& r);

// The whole handler of Enter in "Relizari nete" / "Adaos net" over the pay line being edited
// in `paylines` (qSalarizare): the goal text checked ("Valoare eronata !!!"), the warning of a
// net target below the current net, the search on the line as typed (nothing is saved), and the
// gross found written into the edited row's sumaacord (saved only when the clerk confirms); a
// search that finds nothing to write says why. The AdaosNegativ and NetBrutFaraConcedii
// settings of dm apply.
enum class NetToGrossStep {
    Refused,    // not a whole number: the focus stays
    NextField,  // 0, or the search ran: the caller moves the focus on
};
NetToGrossStep RunNetToGross(rr::data::Tdm& dm, rr::data::Dataset& paylines, const std::string& text,
                             NetToGrossKind kind, NetToGrossResult* result = nullptr);

} // namespace rr::attendance
