#pragma once
// The 2017-2018 salary conversion without windows: for each employee of modificari20172018
// the 2018 gross that leaves him the 2017 net (the 2018 contributions: pension 25 %, health
// 10 %, no unemployment), found by a search on the net in whole lei, with the personal
// deduction of the company's 2018 table (impozitar) and a floor of the 1900 lei minimum in
// proportion to the contract's hours.
//
// Amounts are whole lei: R(x, p) = x * p / 100 + 0.5, truncated toward zero. The tax is never
// negative (a deduction above the amount gives 0). An employee whose net no gross reaches
// within the search, or whose full-time day (orenormale) is 0 so that no minimum exists, keeps
// his row and is named in the outcome. A run writes every row in one transaction, or none.
//
// The rows come from the month close's frozen December 2017 pay lines: FillFromDecember2017
// adds the missing rows of a section's employees and never overwrites one.

#include "personnel/PersonnelDocuments.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::personnel::conversion {

long long R(long long x, long long percent);

struct DeductionBracket {
    long long dela = 0, panala = 0;
    long long d[5] = {0, 0, 0, 0, 0};
};
// The 2018 rows of the company's deduction table (those in force on 1 January 2018), read once.
std::vector<DeductionBracket> Deductions2018(rr::data::Connection& db, const std::string& prefixSchema);

struct Employee {
    long long idpers = 0;
    std::string name;
    long long net2017 = 0;
    bool cas = true, cass = true, tax = true, mainJob = true;
    double orepezi = 8, orenormale = 8;
    int dependants = 0;
};

struct Figures {
    long long sb2018 = 0, pensie2018 = 0, sanatate2018 = 0, deducere2018 = 0, impozit2018 = 0, net2018 = 0;
};

enum class Outcome { Found, NotReached, NoMinimum };
struct Result {
    Outcome outcome = Outcome::NotReached;
    Figures figures;
};

Result Compute(const Employee& e, const std::vector<DeductionBracket>& table);

// The rows of a section (every row of the table when idsectie < 0), or of one person, with
// what the computation needs, by name.
std::vector<Employee> ConversionRows(rr::data::Connection& db, const std::string& prefixSchema, long long idsectie,
                                     std::optional<long long> idpers = std::nullopt);

struct RunOutcome {
    int written = 0;
    std::vector<std::string> notReached;   // names of those who kept their rows
};
// Computes the rows and writes them in one transaction (whole or nothing); progress(done, total)
// runs while computing and may process the window's events. beforeWrite (tests) runs inside
// the transaction after that many rows were written.
RunOutcome ComputeAndWrite(rr::data::Connection& db, const std::string& prefixSchema, const std::vector<Employee>& rows,
                           const std::function<void(int, int)>& progress = {},
                           const std::function<void(int written)>& afterEachWrite = {});

// Adds the missing rows of the section's employees from their December 2017 pay line (gross,
// unemployment, pension, health, deduction, tax, net), in one transaction; the number added.
int FillFromDecember2017(rr::data::Connection& db, const std::string& prefixSchema, long long idsectie);
// How many of the section's employees have a December 2017 pay line and no row yet.
int MissingRows(rr::data::Connection& db, const std::string& prefixSchema, long long idsectie);

// The list of the window: rows of the section joined to the employee record.
std::string ListSql(const std::string& prefixSchema);

inline constexpr const char* kAddendumTemplate = "act_aditional2018.rtf";
// The addendum's placeholders ([V1]-[V6] every occurrence, [V7]-[V12] the first).
documents::DocumentFill AddendumFill(const documents::Row& company, const documents::Row& row,
                                     const std::string& employeeAddress);

} // namespace rr::personnel::conversion
