#include "payroll/OtherPayrolls.h"

namespace rr::payroll {

std::string MonthLine(const std::string& monthName, int year)
{
    return "pentru luna " + monthName + " " + std::to_string(year);
}

std::string TitleOf(Listing listing, WorkKind kind, const std::string& workPointName)
{
    switch (listing) {
    case Listing::Statements:
        switch (kind) {
        case WorkKind::HourlyPay: return "STAT PLATA  CU ORA";
        case WorkKind::DistanceLearning: return "STAT I.D.D.";
        case WorkKind::Cumulated: return {};
        }
        break;
    case Listing::GeneralSummary:
        switch (kind) {
        case WorkKind::HourlyPay: return "CENTRALIZATOR GENERAL PLATA CU ORA ";
        case WorkKind::DistanceLearning: return "CENTRALIZATOR GENERAL I.D.D. ";
        case WorkKind::Cumulated: return "CENTRALIZATOR GENERAL ORE CUMUL";
        }
        break;
    case Listing::WorkPointSummary:
        switch (kind) {
        case WorkKind::HourlyPay: return "CENTRALIZATOR PLATA CU ORA - " + workPointName;
        case WorkKind::DistanceLearning: return "CENTRALIZATOR I.D.D. - " + workPointName;
        case WorkKind::Cumulated: return "CENTRALIZATOR ORE CUMUL - " + workPointName;
        }
        break;
    }
    return {};
}

OtherPayrollChoice MakeChoice(Listing listing, WorkKind kind, const std::string& monthName, int year,
                              std::optional<long long> workPoint, const std::string& workPointName)
{
    OtherPayrollChoice c;
    c.listing = listing;
    c.kind = kind;
    c.workPoint = listing == Listing::WorkPointSummary ? workPoint : std::nullopt;
    c.workPointName = workPointName;
    c.CumulChosen = kind == WorkKind::Cumulated;
    c.title = TitleOf(listing, kind, workPointName);
    c.monthLine = MonthLine(monthName, year);
    return c;
}

} // namespace rr::payroll
