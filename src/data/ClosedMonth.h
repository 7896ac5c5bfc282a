#pragma once
// A write into a closed month. Once the month close has moved a company on, the server refuses
// every write of the pay data of an earlier month (SQLSTATE RRL01, whichever workstation makes
// it): a workstation still on the old month learns it at its next save. The generic save paths
// (the record navigator, ReportSaveError below) tell the user the server's message and offer to
// re-read the company's working month.

#include <exception>
#include <optional>
#include <string>

namespace rr::data {

class Tdm;

inline constexpr const char* kSqlStateClosedMonth = "RRL01";
inline constexpr const char* kRereadWorkingMonthQuestion = "Doriti recitirea lunii de lucru a firmei?";

// The server's text of a closed-month refusal ("Luna 3/2026 este inchisa: ..."), or nothing
// when e is another error.
std::optional<std::string> ClosedMonthMessage(const std::exception& e);
inline bool IsClosedMonth(const std::exception& e) { return ClosedMonthMessage(e).has_value(); }

// For a closed-month refusal: shows its message, asks kRereadWorkingMonthQuestion and, on yes,
// runs dm.rereadWorkingMonth. Returns false, telling nothing, for any other error.
bool TellClosedMonth(Tdm& dm, const std::exception& e);

// The report of a failed save: a closed-month refusal as TellClosedMonth tells it, any other
// error by its text.
void ReportSaveError(Tdm& dm, const std::exception& e);

} // namespace rr::data
