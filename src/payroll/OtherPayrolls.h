#pragma once
// The other payrolls of universities (hourly pay, cumulated posts, distance learning): what the
// choice of a listing and a kind of work means for the sheets and summaries that print them.
// The choice form TfAlteState makes one OtherPayrollChoice; the pay-run menu prints from it.

#include <optional>
#include <string>

namespace rr::payroll {

// The kinds of work, as the stored functions number them.
enum class WorkKind { HourlyPay = 0, Cumulated = 1, DistanceLearning = 2 };

// The listings of the choice form's option buttons r1, r2, r3.
enum class Listing { Statements, GeneralSummary, WorkPointSummary };

struct OtherPayrollChoice {
    Listing listing = Listing::Statements;
    WorkKind kind = WorkKind::HourlyPay;
    std::optional<long long> workPoint;   // the work-point summary: the work point's id
    std::string workPointName;
    bool CumulChosen = false;             // the cumulated-post sheets and summaries
    // The sheet's or summary's title (empty: the cumulated-post sheet keeps its own) and the
    // month line "pentru luna <month> <year>".
    std::string title;
    std::string monthLine;
};

// The month line: "pentru luna " + the month's name + " " + the year.
std::string MonthLine(const std::string& monthName, int year);

// The titles by listing and kind: "STAT PLATA  CU ORA", "STAT I.D.D." (the cumulated-post sheet
// keeps its own: empty); "CENTRALIZATOR GENERAL PLATA CU ORA ", "CENTRALIZATOR GENERAL I.D.D. ",
// "CENTRALIZATOR GENERAL ORE CUMUL"; "CENTRALIZATOR PLATA CU ORA - ", "CENTRALIZATOR I.D.D. - ",
// "CENTRALIZATOR ORE CUMUL - " followed by the work point's name.
std::string TitleOf(Listing listing, WorkKind kind, const std::string& workPointName = {});

// The whole choice for a listing and kind of the working month.
OtherPayrollChoice MakeChoice(Listing listing, WorkKind kind, const std::string& monthName, int year,
                              std::optional<long long> workPoint = std::nullopt, const std::string& workPointName = {});

} // namespace rr::payroll
