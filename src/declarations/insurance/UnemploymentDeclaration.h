#pragma once
// The month's declaration to the unemployment fund: chapter 1, one record per insured contract
// (and per person paid under a civil convention or for authors' rights), and chapter 2, the
// employer's identity, totals and subsidies. The figures are read from the pay engine
// (`calcul_stat`, `calcul_stat_dda`), never computed again here; the declaration's own
// arithmetic (sums, the employer's contribution, the counts, the rest to pay) is
// ComputeUnemployment's, which needs no server.
//
// FillUnemploymentAnnexes runs the whole declaration in one transaction under a lock of the
// company's declaration: it empties `cap1` and writes the run's rows, writes the computed
// columns of the month's `cap2` row (made first, by the routine the monthly declaration form
// shares), and returns the run's rows, which the print and the save use, so two workstations
// never mix their runs in one file. A visitor's run is computed and rolled back. An error
// leaves both tables as they were.
//
// SaveUnemploymentFiles fills cap1.dbf and cap2.dbf from a run: each file field from the
// column of the same name, without regard to case, into new files beside the chosen ones,
// renamed into place only when both are whole.

#include "data/Value.h"
#include "declarations/insurance/DeclarationFiles.h"
#include "declarations/insurance/Rounding.h"
#include "ground/Decimal.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// One row of `calcul_stat` as the declaration reads it; the hours exact as the engine gives them
// (`norma_somaj` the insured hours of the month: the worked hours of NOEL).
struct UnemploymentPayRow {
    long long idpers = 0;
    std::string cnp, nume, prenume;
    bool platestesomaj = false;
    long long somaj = 0;
    bool efunctionarpublic = false;
    int tasca = 0;
    long long baza_somaj = 0;
    rr::Decimal norma_somaj, oreinvoire, orepezi, orenorma, zile_st;
};

// One row of `calcul_stat_dda` with a pension contribution.
struct UnemploymentConventionRow {
    std::string cnp, nume, prenume;
    int tip = 0;
    long long zile = 0, baza = 0, somaj = 0;
};

// A rectification of a person (`rectificari`).
struct UnemploymentRectification {
    bool rectsomaj = false;
    std::string tipm;
};

struct UnemploymentInputs {
    int luna = 1, anul = 2009;
    int zilelucratoare = 0;
    long long salminim = 0;
    rr::Decimal procentsomajangajator, procentgarantare, procentsomajangajat;
    bool asiguratUnic = false;      // AsiguratUnicLaSomaj
    bool sumeNule = false;          // DeclaratieSomajSumeNule
    bool halvik = false;            // worked hours less the hours of leave of absence
    bool rectifying = false;
    std::vector<std::vector<UnemploymentPayRow>> sections;   // in the order of the sections
    std::vector<UnemploymentConventionRow> conventions;
    std::map<long long, UnemploymentRectification> rectifications;   // by idpers
    // The entered subsidy columns of the month's `cap2` row (names in lower case).
    std::map<std::string, long long> subsidies;
    std::function<void(const std::string&)> progress;   // the person's name as each is listed
};

struct UnemploymentFigures {
    std::vector<Row> cap1;   // in the declaration's order
    Row cap2;                // the computed columns of the month's row
};

// The contributions are PercentOf (Rounding.h): base x percent / 100 in whole lei, halves away
// from zero. The contract type code ("1", "10", "11", "2", "3", "4"; "" when none applies).
std::string ContractTypeCode(rr::Decimal orepezi, rr::Decimal orenorma);

UnemploymentFigures ComputeUnemployment(const UnemploymentInputs& in);

// The employer's contributions of the month's row from its two bases (1 at least on a base that
// is not 0; the second group pays the guarantee share too), its exemption `sca` and the subsidy
// columns (names in lower case): fs1, fs2, cad1, cad2, tcad, ssrr, sca, rp and ri.
void UnemploymentEmployerContributions(long long fs1, long long fs2, long long sca,
                                       const std::map<std::string, long long>& subsidies, rr::Decimal procentsomajangajator,
                                       rr::Decimal procentgarantare, Row& e);

// The run of one declaration: the rows written, or, for a visitor, computed only.
struct UnemploymentRun {
    std::vector<Row> cap1;
    Row cap2;   // the month's whole row after the run (entered and computed columns)
    std::string cui;   // the company's trimmed fiscal code, "RO" dropped
};

// Refusals, before anything is written, name the person or value.
UnemploymentRun FillUnemploymentAnnexes(rr::data::Tdm& dm, bool rectifying,
                                        const std::function<void(const std::string&)>& progress = {});

// The telephone as the file's number: its digits read as one number, empty when there are
// none or more than 9.
std::optional<long long> TelephoneNumber(const std::string& telefon, std::size_t maxDigits = 9);

// Writes cap1.dbf and cap2.dbf into the folder from the templates of the data folder; throws
// DbError when a file cannot be made, leaving the folder's old files in place.
void SaveUnemploymentFiles(const UnemploymentRun& run, const std::string& templateFolder, const std::string& folder);

} // namespace rr::declarations::insurance
