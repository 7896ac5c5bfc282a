#pragma once
// The persons paid outside the payroll (table `dda`: civil conventions, authors' rights and the
// other income types) and their monthly payments (`sdda`), without windows: the income types
// and their rules on a person's row, the search of a gross amount from a net one, the steps
// that change several rows (each in one transaction), the year tax data, the import and export
// of the payments file and the convention sections. The arithmetic of a payment is the
// server's, written once (calcul_dda, read through calcul_stat_dda and calcul_plata_dda); see docs/conventions.md.

#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class Dataset; }

namespace rr::payschemes {

// The captions of the income types 1 to 16, in their order (index 0 is type 1).
const std::vector<std::string>& IncomeTypeCaptions();

// The working period is May 2019 or later.
bool FromMay2019(int luna, int anul);

// The defaults of a type on the person's row in edit: tip, no unemployment contribution,
// pension and health contributions, tax 10 %, no deduction, final tax.
void ResetIncomeDefaults(rr::data::Dataset& tdda, int tip);

// The rules of a type chosen in the form on the person's row in edit. Returns whether the
// pension-ceiling amount is shown afterwards (nullopt: its visibility stays as it was).
std::optional<bool> ApplyTypeChoice(rr::data::Dataset& tdda, int tip, int luna, int anul);
// Whether the pension-ceiling amount is shown for a type (nullopt: unchanged).
std::optional<bool> PensionAmountShown(int tip, int luna, int anul);

// Sections are used: the company has convention sections and the working month's parameter
// folosescsectiiconventii is on.
bool UseConventionSections(rr::data::Tdm& dm);

// The person's gross amount of the working month that nets exactly `net` by the statement's own
// arithmetic, searched as the form searches it; nullopt when no gross nets it.
std::optional<long long> GrossFromNet(rr::data::Tdm& dm, long long idpers, long long net);

// A payment row of the working month for a new person: 1 day, 0 lei, and for type 16 the
// previous month as the month of the income.
void AddFirstPayment(rr::data::Tdm& dm, long long idpers);

// Payment rows whose person is gone; the count removed.
long long PurgeOrphanPayments(rr::data::Tdm& dm);

// The other person with the same personal code ("Cnp existent la NUME PRENUME"), leaving out
// the person `self` (0: none).
std::optional<std::string> CnpUsedElsewhere(rr::data::Tdm& dm, const std::string& cnp, long long self);

// A person with every payment of every month; one transaction.
void DeletePerson(rr::data::Tdm& dm, long long idpers);
// Every person (of the section, when given) with their payments; one transaction.
void DeleteAllPersons(rr::data::Tdm& dm, std::optional<long long> section);

// The error of a step that stopped: nothing of it was written.
class ConventionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Recalcul valori": each month from January to the working month gets the amounts of the
// statement (deduction, contributions, tax base, tax, net, cash) into its payment rows; one
// transaction, stopped at the first month that fails (ConventionError naming it). `progress`
// is told each month before it is computed.
void RecalculateYear(rr::data::Tdm& dm, const std::function<void(int luna)>& progress = {});

// The year tax data of a person: per month from January to the working month the tax base and
// the tax of its payment row (nullopt when the month has no row), and the dividends.
struct YearTaxData {
    std::vector<std::optional<std::pair<long long, long long>>> months;   // [0] is January
    rr::Decimal dividDistribuite, dividPlatite;
};
YearTaxData ReadYearTaxData(rr::data::Tdm& dm, long long idpers);
// Writes the months given (a missing month's row is made) and the dividends; one transaction.
void SaveYearTaxData(rr::data::Tdm& dm, long long idpers, const std::vector<std::pair<long long, long long>>& months,
                     const rr::Decimal& dividDistribuite, const rr::Decimal& dividPlatite);

// ---- the payments file
// The fields of one line: blanks and control characters before a field are skipped; a field
// that begins with a double quote runs to its closing quote (a doubled quote is one quote);
// any other field runs to the next ";" (blanks inside it belong to it); a ";" at the end gives
// an empty last field. Every field is trimmed of blanks.
std::vector<std::string> SplitPaymentLine(const std::string& line);

// The import's description, asked before the file is chosen.
const std::string& ImportQuestion();

struct ImportResult {
    int lines = 0;          // lines read
    int newPersons = 0;
    int newPayments = 0;
    int updatedPayments = 0;
};
// Reads the file (Windows-1250, lines ended by CR LF, LF or CR) and takes its persons and
// payments, all in one transaction; the first bad line stops it with ConventionError (line
// number, field), nothing written. An unreadable file gives nullopt, nothing written.
std::optional<ImportResult> ImportPayments(rr::data::Tdm& dm, const std::string& path);
// The same from the file's bytes.
ImportResult ImportPaymentBytes(rr::data::Tdm& dm, const std::string& bytes);

// The working month's payments as the file's lines (Windows-1250, CR LF after each line).
std::string ExportPaymentBytes(rr::data::Tdm& dm);
// Writes them into "export.txt" of the folder, beside and renamed over the old one; the path
// written. ConventionError when it could not (the old file stays whole).
std::string ExportPayments(rr::data::Tdm& dm, const std::string& folder);
// The folder the export offers first: app.ini [Configurari] FolderExportConventii, else the
// platform's default ("c:\fir\fir01" on Windows, the home folder's "fir/fir01" elsewhere).
std::string DefaultExportFolder(rr::data::Tdm& dm);

// ---- the convention sections
// Persons whose section id matches no section go, per such id k, into a section
// "STAT INITIAL k" (made once); under a lock of the company, one transaction. Only when sections
// are used. The number of ids adopted.
int AdoptOrphanPersons(rr::data::Tdm& dm);
// The section's persons (count).
long long PersonsOfSection(rr::data::Tdm& dm, long long section);
// The section with its persons and their payments; one transaction.
void DeleteSection(rr::data::Tdm& dm, long long section);

} // namespace rr::payschemes
