#pragma once
// The bulk commands of the special-operations menu over the working month, without windows:
// the seniority recalculation and its bonus, the salary indexation, and the gross amounts of
// the bonuses granted as net amounts. Each checks what it was given before anything is written
// and writes in one transaction: either every person gets the command's values or, when one
// write fails, nothing changes and the result names the step, the person and the server's
// text. Each says what it changed and whom it left out (naming the person). A visitor is
// refused every command (the server refuses his writes too).

#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::admin {

struct BulkResult {
    bool done = false;                  // false: refused or failed, nothing was written
    std::string refusal;                // why, when not done
    long long changed = 0;              // rows changed
    long long created = 0;              // rows created
    std::vector<std::string> skipped;   // one line per person left out, naming him
    std::vector<std::string> notes;     // what else the user should know
    // The closing message: what was changed, then who was left out.
    std::string report(const std::string& what) const;
};

// Called with the work done so far and the whole (persons, or rounds of the search).
using BulkProgress = std::function<void(long long done, long long total)>;

inline constexpr const char* kAskSeniority = "Calculati vechimea la toate persoanele?";
inline constexpr const char* kAskSure = "Sigur?";
inline constexpr const char* kAskSeniorityBonus = "Recalculati sporul de vechime la toate persoanele?";
inline constexpr const char* kNoSeniorityBonus = "Atentie! Nu ati setat sporul de vechime!!";
inline constexpr const char* kAskIndexGrid = "Indexati si baza pt. plata cu ora (grila)?";
inline constexpr const char* kBadIndexPercent = "Valoare erontata !";
inline constexpr const char* kAskNetBonuses = "Calculati sporuri brute in functie de sume nete la toate persoanele?";

// ---- Seniority

// The years and months of seniority in the working month (Y, M) of a person hired in (y, m);
// nullopt when hired after the working month.
std::optional<std::pair<int, int>> SeniorityAt(int y, int m, int Y, int M);

// Phase 1: every employee's vechime_aa / vechime_ll from his hire date as of the working month.
// A person without a hire date, or hired after the working month, is left out and listed.
BulkResult RecalculateSeniority(rr::data::Tdm& dm, const BulkProgress& progress = {});

// Phase 2: the seniority bonus of the working month (the kind `idsporvechime` of the month's
// parameters) at the percent of the first bracket that holds the person's vechime_aa (the
// month close's rule): the person's row of the month gets the percent (its fixed amount kept),
// or one is made; a bracket of 0 % or none leaves the person as he is.
BulkResult GrantSeniorityBonus(rr::data::Tdm& dm, const BulkProgress& progress = {});

// ---- Salary indexation

// The percent typed: the program's percent parser, from 1 to 100 (both accepted).
std::optional<rr::Decimal> ParseIndexPercent(const std::string& text);

// v raised by p %: the increment v x p / 100, in exact decimal, raised to the next whole leu.
long long IndexedAmount(long long v, rr::Decimal p);

struct SalaryIndexation {
    std::string percent;                // as typed
    bool grid = false;                  // bazaplora raised too
    std::vector<long long> sections;    // the ticked sections
    std::vector<long long> persons;     // one section: the ticked persons
};

// tarifar (and bazaplora) of the working month's pay lines of the chosen persons (one section)
// or of every person of the sections (two or more). A person without a pay line is listed. The
// salarizare right is refused, as the visitor is.
BulkResult IndexSalaries(rr::data::Tdm& dm, const SalaryIndexation& in, const BulkProgress& progress = {});

// ---- Gross amounts of the net bonuses

// X split over rows of net amounts `nets` (in id order) summing to M: each but the last gets
// trunc(net / M x X + 0.5), the last the remainder.
std::vector<long long> SplitGross(const std::vector<rr::Decimal>& nets, long long X);

// For every person with bonuses of net kinds in the working month: the gross total X whose pay
// (as the pay calculation computes it) is the net without those bonuses plus their net sum M,
// split over his rows (their suma, procent 0). The search is a bisection over whole lei; every
// round prices the trial amounts of all persons still searched with one pay calculation, in a
// savepoint rolled back. A person without an exact gross keeps his rows and is listed with the
// nearest gross below and above and their nets; a person without a pay line, or with a net
// kind that is not a fixed amount, is listed and left alone.
BulkResult GrossFromNetBonuses(rr::data::Tdm& dm, const BulkProgress& progress = {}, int* rounds = nullptr);

} // namespace rr::admin
