#pragma once
// The certificates of the certificates window that print through report definitions (the
// folder `rapoarte`), without windows: what each one reads of the company's tables and hands
// to its report as rows and variables. Every statement binds its values; where a certificate
// covers several months one statement reads them all.
//
//   family doctor          adeverinta_medic_familie_v20200402   FamilyDoctorLeaves
//   sick-leave base        AdevBazaCM                           SickLeaveBaseMonths
//   unemployment           anexa7somaj_v20200327                CollectSuspensionPeriods,
//                                                               UnemploymentMonths
//   net income             adeverinta_venit_v20200914           NetIncomeMonths
//   mutual-aid fund        adevCAR_ULBO_v20201126               MutualAidMonths

#include "data/Connection.h"
#include "personnel/PersonnelDocuments.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::personnel::certificates {

// "Ianuarie" .. "Decembrie"; a number outside 1..12 gives its decimal text.
std::string MonthName(int month);
// A numeric text as a whole number, halves away from zero; empty or not a number gives 0.
long long WholeAmount(const std::string& numeric);

// The employee's locality and its county in the company's tables, each nullopt when not found
// (the county also when the locality is not).
struct FoundPlace {
    std::optional<std::string> localitate, judet;
};
FoundPlace LookUpPlace(rr::data::Connection& db, const std::string& prefixSchema, const documents::Row& employee);

// ---- family-doctor certificate

// The same day `months` months before an ISO date, the month's last day when it has no such
// day (29 February 2024 less 12 months is 28 February 2023).
std::string MonthsBefore(const std::string& isoDate, int months);
// A leave code as listed: a whole number below 1 counts as 1 ("01" and "00" give "1"); a code
// that is not a whole number is listed as stored.
std::string LeaveCodeText(const std::string& code);
struct DoctorLeave {
    std::string ci;
    long long nzcm = 0;   // calendar days, panala - dela + 1
    std::string sn;       // "serie numar/diagnostic/dd.mm.yyyy", two blanks without a diagnostic
};
struct DoctorLeaves {
    std::vector<DoctorLeave> rows;   // latest last day first; one blank row (" ", 0, " ") without a leave
    long long total = 0;
    std::string start;               // the first day of the period (ISO)
};
// The medical leaves that begin from the same day 12 or 24 months before the reference date up
// to the reference date, both included.
DoctorLeaves FamilyDoctorLeaves(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                const std::string& isoReference, int months);
// The report variables param1..param15 of the certificate (index 0 is param1): name, CNP, the
// identity document ("...." for a type not found), the locality ("........." not found), the
// street parts, the county ("........"), the total days and the reference date as printed.
std::vector<std::string> FamilyDoctorVariables(rr::data::Connection& db, const std::string& prefixSchema,
                                               const documents::Row& employee, long long total,
                                               const std::string& isoReference);

// ---- sick-leave contribution period certificate

// Whether the leaving date (ISO, "" for none) falls in the working month of the working year.
bool LeavesInMonth(const std::string& isoLeaving, int luna, int anul);
struct BaseMonth {
    std::string anul;
    std::string luna;    // the month's name
    long long zl = 0, zc = 0, baza = 0, zilecm = 0;
};
// The twelve months of the person's calculation base (bazacalcul), the most recent first,
// empty slots (a year of 0 or none) left out, each with the medical-leave days of the person
// in it (every code). includeWorking: the working month first, from the section's pay
// calculation (calcul_stat), then the eleven most recent months of the base. nullopt when the
// person has no row in the base (or, with the working month, no row of the calculation).
std::optional<std::vector<BaseMonth>> SickLeaveBaseMonths(rr::data::Connection& db, const std::string& prefixSchema,
                                                          long long idpers, bool includeWorking, long long idsectie,
                                                          int luna, int anul);

// ---- unemployment certificate

struct SuspensionRow {
    std::string ds, dis, ms;
    long long nrzl = 0;
};
struct SuspensionPeriods {
    std::vector<SuspensionRow> rows;   // one blank row when no suspension day was found
    int suggested = 0;                 // the length proposed, in months
    int limit = 0;                     // the limit, lowered to the months with a pay line
    int monthsWithPay = 0;
};
// The walk back from (month, year) over limit + 1 months of the person's pay lines: for each
// month the rows of its kinds of suspension (secondment without a secondment of another kind
// than 2 over the month, unpaid leave, technical unemployment, child raising, paternal leave
// that suspends, unexcused days = unexcused hours / hours a day, medical leave paid by the
// insurance). Part-time (0 < orepezi < 8) starts the extra months at 24; orepezi 0 or none
// counts as full-time and gives no unexcused days. Suggested = 12 + months with suspension
// days, at most the months with a pay line (and then the limit too). One statement reads the
// months.
SuspensionPeriods CollectSuspensionPeriods(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                           std::optional<double> orepezi, int month, int year, int limit);

// Where the walk and the contribution months start for a leaving date: the leaving month;
// left on the 1st of the working month (year compared too), the month before, and the message
// is due.
struct UnemploymentStart {
    int month = 0, year = 0;
    bool firstDay = false;
};
UnemploymentStart UnemploymentStartOf(const std::string& isoLeaving, int luna, int anul);
inline constexpr const char* kNoLeavingDate = " Persoana selectata nu are data plecarii inregistrata la 5.2.";
inline constexpr const char* kFirstDayOfMonth =
    " Pentru ca ziua de incetare a contractului este prima zi a lunii,\n\r deci luna curenta nu se va lua in calcul";
inline constexpr const char* kNoContributionRows =
    " Nu exista inregistrari sau \n\r declaratiile nu sunt inregistrate in arhiva";
inline constexpr const char* kNoContract = " Nu este inregistat contractul la 3.1. Personal >> Date personale";

struct ContributionMonth {
    int luna = 0, an = 0;
    std::string bc, bcis, nrdec, nv;
};
// The newest pay lines up to the start month (see UnemploymentStartOf), at most `limit` of
// them, newest first, with the month's declaration number (one per month, the latest stored).
std::vector<ContributionMonth> UnemploymentMonths(rr::data::Connection& db, const std::string& prefixSchema,
                                                  long long idpers, const UnemploymentStart& start, int limit);
// The kind of income of a pay line by its technical-unemployment sum and unemployment base.
std::string IncomeKind(const std::string& sumaSt, const std::string& bazaSomaj);
// The contract's date as read: nullopt when it cannot be read as a date, "" for none.
std::optional<std::string> ContractDate(const std::string& serieContract);

// ---- net income certificate

struct PeriodKeys {
    int start = 0;   // a pay line belongs when anul*100+luna > start ...
    int end = 0;     // ... and <= end
};
// The N months that end with the working month.
PeriodKeys NetIncomePeriod(int months, int luna, int anul);
// The N months that end with the month before the working month.
PeriodKeys MutualAidPeriod(int months, int luna, int anul);

struct IncomeMonthRow {
    int luna = 0, anul = 0;
    std::string nume_luna;
    long long salbrut = 0, deducere = 0, altededuceri = 0, venitdebaza = 0, impozit = 0, salnet = 0;
    long long vb_st = 0, b_imp_st = 0, imp_st = 0, vn_st = 0, v_bon_masa = 0;
};
// A JSON value that is not a number, named by its month and key.
class BadJsonValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A whole number of a flat JSON object's key: absent, null or empty 0, a decimal rounded
// halves away from zero; throws BadJsonValue for a text that is not a number.
long long JsonWhole(const std::string& json, const std::string& key, const std::string& monthName);
// The pay lines of the period, year then month, with the technical-unemployment figures of
// myjson (0 when suma_st is 0 or less) and the meal tickets' value.
std::vector<IncomeMonthRow> NetIncomeMonths(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                            const PeriodKeys& keys);
inline constexpr const char* kNoRows = "Atentie! Nu exista inregistrari";

// ---- mutual-aid fund certificate

// Net pay and tickets of the period: v_bon_masa = numartichete x tichetbrut of that month's
// parameters (the working month's when the month has none), 0 without tickets.
std::vector<IncomeMonthRow> MutualAidMonths(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                            const PeriodKeys& keys, int luna, int anul);
// The base pay of the working month's pay line, nullopt without one.
std::optional<std::string> WorkingMonthBasePay(rr::data::Connection& db, const std::string& prefixSchema,
                                               long long idpers, int luna, int anul);
inline constexpr const char* kNotOnLayOffList = "nu se afla pe lista de disponibilizati";
inline constexpr const char* kOnLayOffList = "se afla pe lista de disponibilizati";
// "determinata (data expirarii d/m/yyyy)" for a fixed-term contract, "nedeterminata" otherwise.
std::string ContractKind(const documents::Row& employee);

// ---- net income certificate, text form

// "Adresa: " and the company's address (locality, street parts, then the sector of Bucharest
// or the county), "" when the address is empty.
std::string CompanyAddressSentence(const documents::Row& company);
// "Prin prezenta se adevereste ca Dl/Dna ... este salariatul/salariata societatii noastre."
std::string PersonSentence(const documents::Row& employee, const std::optional<std::string>& localitate,
                           const std::optional<std::string>& judet);
// The company's name with its legal-form words, trimmed.
std::string CompanyLine(const documents::Row& company);
// The month lines of the text form, year then month: with all, the month name and every column
// of the pay lines; otherwise nume, prenume, nume_luna and the printed amounts.
rr::data::Result TextFormRows(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                              const PeriodKeys& keys, bool all);

} // namespace rr::personnel::certificates
