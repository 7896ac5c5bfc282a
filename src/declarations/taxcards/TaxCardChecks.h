#pragma once
// The checks and corrections of the working year's pay lines before the tax cards are made,
// without window code.
//
// The checks: the persons whose pay lines carry amounts in months outside their activity (the
// months-of-activity rule of TaxCards.h), the persons outside the base function without an
// income type, the persons with a negative deduction, base or tax, each found row in the
// temporary table `verif` of the connection (FillTaxCardChecks); and the employees whose
// personal numeric code check_cui rejects (InvalidEmployeeCnpSql).
//
// The tax list: the income and the tax of the filing employees month by month up to the
// working month, by section, for the whole company, or with the civil-contract payments.
//
// The corrections of the working year's pay lines, each in one transaction (whole or nothing;
// a refusal of the closed-month guard refuses it all): the completion turns the empty numeric
// values of the pay lines into 0 and recomputes their gross income, and writes nothing else (no
// column of the employees); the clearing empties the tax-card amounts of
// the months outside activity and the other deductions of the persons outside the base
// function. Only rows whose values change are written; other years are never touched. Both are
// tax-card writers (MarkTaxCardWriter): the closed months of the working year take them.

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Connection; class Tdm; }

namespace rr::declarations::taxcards {

// The condition "pay line `line` lies in a month of `year` outside the activity of `person`".
std::string OutsideActivitySql(int year, const std::string& person = "p", const std::string& line = "s");

// The rows of the three checks (situatia 1 to 3, denumire, nume), by check, then by person.
std::string TaxCardChecksSql(const std::string& prefixSchema, int year);
// Employees whose code check_cui rejects: nume, cnp, denumire, by section and name.
std::string InvalidEmployeeCnpSql(const std::string& prefixSchema);

// `verif` (dropped first when a failed run left it) filled by the three checks, one row per
// person and situation; returns its rows. DropVerif drops it when there.
long long FillTaxCardChecks(rr::data::Connection& db, const std::string& prefixSchema, int year);
void DropVerif(rr::data::Connection& db);
// The rows of `verif` in the order they were found.
inline constexpr const char* kVerifSql = "select * from pg_temp.verif order by ctid";

enum class TaxListKind { BySection, WithConventions, Company };
// The rows of the tax list: impozit, venitnet, venitdebaza, tb, luna, den_luna, anul, idsectie,
// denumire, for the months 1 to `month` of `year`.
std::string TaxListSql(const std::string& prefixSchema, int month, int year, TaxListKind kind);

// The numeric columns that the completion makes 0 when empty: those of `salarizare`, none whose
// name contains "id". The employees' columns (`personal`) are never the completion's.
struct CompletionColumns {
    std::vector<std::string> salarizare;
};
CompletionColumns LoadCompletionColumns(rr::data::Connection& db, const std::string& prefixSchema);

// The untaxed sick pay that the completion takes off the gross of a pay line: maternity
// (suma_cml); the whole of the untaxed indemnities (medicale_fara_impozit: maternity, child
// care and maternal risk) where the pay line holds that column, maternity alone on a line frozen
// without it. payLineColumns: the numeric columns of `salarizare` (LoadCompletionColumns).
std::string UntaxedSickPaySql(const std::vector<std::string>& payLineColumns);

// Marks the open transaction as a tax-card writer's: the closed-month guard lets it change the
// tax-card columns of the working year's pay lines (tb, venitnet, deducere, altededuceri,
// venitdebaza, impozit, salnet; a null made 0 anywhere counts as no change) and insert lines
// holding only their keys and those columns; every other write of a closed month stays refused.
void MarkTaxCardWriter(rr::data::Connection& db);

// Progress: steps done of the total.
using CorrectionProgress = std::function<void(int done, int total)>;
// Both throw (and leave every row as it was) on a failure; a visitor is refused. They return
// the pay lines changed.
long long CompleteGrossIncome(rr::data::Tdm& dm, const CorrectionProgress& progress = {});
long long ClearOutsideActivity(rr::data::Tdm& dm, const CorrectionProgress& progress = {});

// The bordereau of the tax cards: its rows (id, nume, arefunctiedebaza, cnp, impozit, rectf, by
// name) and what its labels show. The yearly tax of a row is the card's: the months' tax in
// whole lei, summed.
std::string BordereauSql(const std::string& prefixSchema, int year);
struct Bordereau {
    std::string cui, numefirma, adresa, telefon, anul;
    long long cardsAtBase = 0, cardsOutside = 0;
    long long taxAtBase = 0, taxOutside = 0;   // the sums of the rows' yearly tax
    std::string signatory, function;
};
// The employer's address of the bordereau: county, locality, then each piece that is not empty
// after its prefix.
std::string BordereauAddress(const std::vector<std::string>& pieces);
Bordereau LoadBordereau(rr::data::Connection& db, const std::string& prefixSchema, const std::string& idFirma, int year);

} // namespace rr::declarations::taxcards
