#pragma once
// A write into a closed month. Once the month close has moved a company on, the server refuses
// every write of the pay data of an earlier month (SQLSTATE RRL01, whichever workstation makes
// it): a workstation still on the old month learns it at its next save. The generic save paths
// (the record navigator, ReportSaveError below) tell the user the server's message and offer to
// re-read the company's working month.

#include "data/Value.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {

class Tdm;
class Connection;

inline constexpr const char* kSqlStateClosedMonth = "RRL01";
inline constexpr const char* kRereadWorkingMonthQuestion = "Doriti recitirea lunii de lucru a firmei?";

// The lock order of the month tables' writers and the month close: the company row first, then
// the rows. A writer that locks pay lines itself (select ... for update) before it writes calls
// this first, in the same transaction: it holds the company's row of public.scheme_salarii FOR
// SHARE to the end of the transaction (luna_inchisa_firma), as the guard of every write does and
// as the close holds it FOR UPDATE from its start, so a writer during a close waits for the close
// instead of deadlocking with it. prefixSchema: the company's "salariiNNNN." prefix.
void HoldCompanyMonth(Connection& db, const std::string& prefixSchema);

// The server's text of a closed-month refusal ("Luna 3/2026 este inchisa: ..."), or nothing
// when e is another error.
std::optional<std::string> ClosedMonthMessage(const std::exception& e);
inline bool IsClosedMonth(const std::exception& e) { return ClosedMonthMessage(e).has_value(); }

// For a closed-month refusal: shows its message, asks kRereadWorkingMonthQuestion and, on yes,
// runs dm.rereadWorkingMonth. Returns false, telling nothing, for any other error.
bool TellClosedMonth(Tdm& dm, const std::exception& e);

// Rows of the closed months that a delete would take with it: the earliest month they stand
// in, how many there are, and the company's working month (every month before it is closed).
struct ClosedMonthUse {
    int luna = 0, anul = 0;
    long long rows = 0;
    int lunaFirma = 0, anulFirma = 0;
    // "3/2024"
    std::string since() const { return std::to_string(luna) + "/" + std::to_string(anul); }
    std::string working() const { return std::to_string(lunaFirma) + "/" + std::to_string(anulFirma); }
    // "din luna 3/2024 (12 inregistrari), iar firma lucreaza in luna 6/2024. Lunile inchise nu se modifica."
    std::string account() const
    {
        return "din luna " + since() + " (" + std::to_string(rows) + (rows == 1 ? " inregistrare" : " inregistrari") +
               "), iar firma lucreaza in luna " + working() + ". Lunile inchise nu se modifica.";
    }
};

// The month tables' rows, chosen by `where` over each table (bound parameters $1...), that stand
// in a closed month of the open company; nothing when there are none or no month is closed.
// `tables` are the month tables (those carrying luna and anul) to look in.
std::optional<ClosedMonthUse> FindClosedMonthUse(Tdm& dm, const std::vector<std::string>& tables, const std::string& where,
                                                 const std::vector<Value>& params);

// The month tables that hold a person's rows (salarizare, persoanesporuri, ...), whose rows go
// with the person.
const std::vector<std::string>& PersonMonthTables();

// The report of a failed save: a closed-month refusal as TellClosedMonth tells it, any other
// error by its text.
void ReportSaveError(Tdm& dm, const std::exception& e);

} // namespace rr::data
