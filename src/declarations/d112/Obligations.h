#pragma once
// The month's budget obligations (table `d100`) and the employer's contributions they are
// filled from.
//
// - The row set of each period ("&Initializare"): the lists of the period as data in one
//   place, written in one transaction with bound values (the old rows stay when it fails).
// - ComputeEmployerContributions: the employer-level amounts of the month from the run totals,
//   the final counts and the month's parameters, on exact decimals; every whole-lei rounding is
//   the one rounding of the pay lines (halves away from zero).
// - FillObligationRows: the due and deductible cells of the rows the run computes, set on the
//   rows read at the start of the stage (the run applies them with the saved file). A row the
//   run must fill and the table lacks (never initialised, or holding another period's code) is
//   named, so the run can stop and ask for the initialisation.

#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/FinalPass.h"
#include "declarations/d112/LineValues.h"

#include "ground/Decimal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::d112 {

// One obligation row as the table holds it; the run's new cells beside the stored ones.
struct ObligationRow {
    long long id = 0;
    std::string rand, cod, denumire;
    bool valNul = false;
    std::int64_t sumaDatorata = 0, sumaDeductibila = 0;
    // what the run sets (nothing: the cell keeps its value)
    std::optional<std::int64_t> newDatorata, newDeductibila;
    std::int64_t datorata() const { return newDatorata.value_or(sumaDatorata); }
    std::int64_t deductibila() const { return newDeductibila.value_or(sumaDeductibila); }
};

// What of a person's withheld amounts an obligation row of income outside the payroll holds.
enum class OtherIncomePart { Cas, Cass, Tax };

// Whether the period's obligation rows hold that part of a kind of income outside the payroll
// (kinds 1 to 15, from the run's `otherIncome*` sums; from 2018 only, where the rows for authors'
// rights, associations, rents and sports contracts come in March). The day labourers (14) and
// kind 16 reach the salary rows through their own sums, not these.
bool OtherIncomeRowFrom2018(const Period& period, std::int64_t kind, OtherIncomePart part);

// The rows the initialisation writes for the period, in the order written (amounts 0).
std::vector<ObligationRow> ObligationList(const Period& period);

// "&Initializare": every row of `d100` goes and the period's rows come, with their amounts 0,
// in one transaction. A failure throws and leaves the old rows.
void InitialiseObligations(rr::data::Connection& db, const std::string& prefix, const Period& period);

// The rows of `d100` in `rand` order.
std::vector<ObligationRow> ReadObligationRows(rr::data::Connection& db, const std::string& prefix);

// What the clerk typed on the declaration form that the employer's part reads.
struct EmployerFormFields {
    std::int64_t impozitzilieri = 0, deducere_impozit_sportivi = 0, ajutordeces = 0;
    // the work-accident lines (accident, transfer, shorter time, retraining), each: cases,
    // days, from the accident fund, total
    std::array<std::array<std::int64_t, 4>, 4> accidentLines{};
    // the subsidy pairs (reclaimed, to be returned) in the order of SubsidyPairs()
    std::array<std::array<std::int64_t, 2>, 11> subsidies{};
};
// The pair of each slot of EmployerFormFields::subsidies: its columns and its code (0: none).
struct SubsidyPair {
    const char* reclaimed;
    const char* returned;
    int code;
};
const std::array<SubsidyPair, 11>& SubsidyPairs();

// The month's figures the contributions are computed with.
struct ContributionParameters {
    std::int64_t zilelucratoare = 21, salminim = 390, salmediu = 1270;
    rr::Decimal procentcam, procentsomajangajator, procentcassangajator, procentcassangajat, procentfambp, debit_fambp,
        procentcci, procentgarantare, procentcasangajator, procentcasgrupa1, procentcasgrupa2;
    bool contributiiLaDiurna = false;
    // the setting of the construction rate ("CamConstr225" "1"); the construction regime of
    // the month; April 2016 declared without the caps (the company asks and the clerk said No)
    bool camConstr225 = false, constructionRegime = false, uncappedApril2016 = false;
};

struct EmployerContributions {
    // by work group (group 1, group 2, normal conditions): whole lei from 2019, before it the
    // exact product
    std::array<rr::Decimal, 3> groupCas{};
    std::int64_t employerCasTotal = 0, contractorEmployerCas = 0, fambpMinWageBase = 0, fambpDue = 0;
    std::int64_t grossPayTotal = 0, cciBase = 0, cciDue = 0, cciOnCmr = 0;
    rr::Decimal contractorCci;
    std::int64_t cassEmployerDue = 0, cassOnCmr = 0, cassOnCmru = 0, unemploymentEmployerDue = 0,
                 contractorUnemploymentDue = 0, exemptUnemploymentDue = 0, guaranteeBaseTotal = 0, guaranteeDue = 0,
                 camDue = 0, camConstructionDue = 0;
    std::int64_t leaveFundTotal = 0, leaveReclaimed = 0, leaveToReclaim = 0, cciRemaining = 0, subsidiesReclaimedTotal = 0;
    // the month's figures with the form's added: the day labourers' tax, the death aids
    std::int64_t dayLabourerTaxTotal = 0, deathAidTotal = 0, deathCount = 0;
    friend bool operator==(const EmployerContributions&, const EmployerContributions&) = default;
};

EmployerContributions ComputeEmployerContributions(const Period& period, const RunTotals& totals, const FinalCounts& counts,
                                                   const ContributionParameters& parameters, const EmployerFormFields& form);

// Sets the run's cells on the rows; returns the `rand` of every row the period needs that the
// rows lack (or hold with another code), in the order needed, and then sets nothing.
std::vector<std::string> FillObligationRows(std::vector<ObligationRow>& rows, const Period& period, const RunTotals& totals,
                                            const EmployerContributions& c, const EmployerFormFields& form);

// What the clerk is told of the rows missing.
std::string MissingObligationsMessage(const std::vector<std::string>& missing);

// The `rand` of every row the run fills for the period that the table lacks (or holds with
// another code), as the run would name them; empty when the table is ready for the run.
std::vector<std::string> MissingObligationRows(rr::data::Connection& db, const std::string& prefix, const Period& period);

// What the declaration's window tells after it made the period's rows itself: a table that
// was empty (a new company), or one of another period's rows the clerk agreed to replace.
std::string ObligationsMadeMessage(const Period& period, std::size_t rows, bool replaced);
// The question before another period's rows are replaced (their typed amounts go).
std::string ReplaceObligationsQuestion(const Period& period, const std::vector<std::string>& missing);

// Writes the run's cells (bound, by id); the caller's transaction holds them.
void ApplyObligationRows(rr::data::Connection& db, const std::string& prefix, const std::vector<ObligationRow>& rows);

} // namespace rr::declarations::d112
