#pragma once
// Values of an outside file copied into the open company by a mapping the clerk chooses on the
// import form: a dBASE file into the working month's pay lines and the employees' records, or
// into the convention beneficiaries and their month's payments; a delimited text file into
// the working month's pay lines. The mapping (positions in the form's lists) lives in app.ini,
// section Configurari.
//
// Every import reads and checks its whole file first and writes in one transaction: a row or
// line that cannot be written refuses the file, names the row or line and the column, and
// leaves the company as it was. Column names are checked against the table's columns and
// quoted; values are bound. Nothing here needs a window.

#include "exchange/AttendanceImport.h"   // ImportError

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

// ---- the file

enum class ImportFileKind { Dbf, Csv, Unknown };

// By the extension of the file name, letter case ignored.
ImportFileKind ImportFileKindOf(const std::string& path);

// The folder and the file name of a path, split by the platform's separator (the folder is
// empty for a bare name).
std::pair<std::string, std::string> FolderAndName(const std::string& path);

// The message for a file that cannot be opened: the path followed by " nu se poate deschide!".
std::string NotOpenedText(const std::string& path);

// The field names of a dBASE file in the file's order, from its header alone. Throws
// ImportError: NotOpenedText when it is not a dBASE file or cannot be read, the damage named
// when its header does not agree with its size.
std::vector<std::string> DbfFieldNames(const std::string& path);

// ---- the mapping

inline constexpr const char* kDefaultImportPath = "c:\\Program Files\\Varnelt\\Riradur\\salarii.dbf";
inline constexpr int kPayRows = 10;          // rows 1-8 pay line, 9-10 employee
inline constexpr int kEmployeeRowsFrom = 8;  // index of row 9
inline constexpr int kConventionRows = 5;
inline constexpr int kPaymentRows = 2;
inline constexpr int kCsvRows = 25;

// The choices of the form, as positions in its lists (-1: no item chosen).
struct ImportMapping {
    std::string cale = kDefaultImportPath;          // CalePreluare
    int linkField = 0;                              // Preluare1
    std::array<int, kPayRows> payTarget{};          // PreluareS1-10
    std::array<int, kPayRows> paySource{};          // PreluareI1-10
    std::array<bool, kPayRows> payTicked{};         // Camp1-10
    std::array<int, kConventionRows> convTarget{};  // PreluareI11-15
    std::array<int, kConventionRows> convSource{};  // PreluareS11-15
    std::array<bool, kConventionRows> convTicked{}; // Camp11-15
    std::array<int, kPaymentRows> sumTarget{};      // PreluareI16-17
    std::array<int, kPaymentRows> sumSource{};      // PreluareS16-17
    std::array<bool, kPaymentRows> sumTicked{};     // Camp16-17
    std::array<int, kCsvRows> csvTarget{};          // PreluareCSV1-25
    std::array<bool, kCsvRows> csvTicked{};         // CampCSV1-25
};

// app.ini of the installation.
std::string ImportIniPath(const rr::data::Tdm& dm);

// A saved position: a missing key is 0, a whole number is itself, anything else -1 (no choice).
int MappingPosition(const std::optional<std::string>& value);

ImportMapping ReadImportMapping(const std::string& iniPath);
// Each import writes its own keys; false when app.ini could not be written.
bool SaveDbfMapping(const std::string& iniPath, const ImportMapping& m);
bool SaveCsvMapping(const std::string& iniPath, const ImportMapping& m);
bool SaveConventionMapping(const std::string& iniPath, const ImportMapping& m);

// ---- the lists of the form

const std::vector<std::string>& EmployeeTextColumns();   // rows 9 and 10
const std::vector<std::string>& ConventionColumns();     // nume, prenume, cnp, deducere, tip
const std::vector<std::string>& PaymentColumns();        // zile, venit
const std::vector<std::string>& FixedPayColumns();       // avans, primabruta, salariul13, tarifar
// The pay line's columns from the fifth on, in the table's order.
std::vector<std::string> PayLineColumns(rr::data::Tdm& dm);

// ---- the imports

// One ticked row: its number on the form, the database column and the file's field (for the
// CSV rows the field is unused: the row's number is the place of its value).
struct MappedRow {
    int row = 0;
    std::string column;
    std::string field;
};

struct DbfImportRequest {
    std::string linkKey;     // "marca" or "cnp"; empty: not chosen
    std::string linkField;   // the file's field; empty: not chosen
    std::vector<MappedRow> payLine;    // ticked rows 1-8, in row order
    std::vector<MappedRow> employee;   // ticked rows 9-10
};

struct CsvImportRequest {
    char separator = ',';
    std::vector<MappedRow> places;   // ticked rows 1-25, in row order
};

struct ConventionImportRequest {
    std::vector<MappedRow> person;    // ticked convention rows 1-5
    std::vector<MappedRow> payment;   // ticked payment rows 1-2
};

struct ImportOutcome {
    int written = 0;                       // rows or lines written
    std::vector<std::string> passedOver;   // each one passed over, named
    // CSV: each line written that holds values past the last ticked row (not taken), named.
    std::vector<std::string> extraValues;
};

// Called after each row or line gone through: (done, total).
using ImportProgress = std::function<void(int done, int total)>;

// The closing message: rows written and passed over, then the lines with values not taken.
std::string ImportOutcomeText(const ImportOutcome& outcome);

// The values of one line: blanks and control characters around a value are dropped, a value
// in double quotes may hold the separator and blanks (a doubled quote is one quote), any
// other value ends at the separator or at a blank; a separator at the end adds an empty value.
std::vector<std::string> SplitImportLine(std::string_view line, char separator);

// Refusals found before the file is read (no link key, a ticked row without its choice...);
// throw ImportError.
void CheckDbfRequest(const DbfImportRequest& request);
void CheckCsvRequest(const CsvImportRequest& request);
void CheckConventionRequest(const ConventionImportRequest& request);

// The working month's pay lines (rows 1-8) and the employees' records (rows 9-10) from the
// dBASE file; each row finds the first employee in the order of names whose key equals the
// row's link value, letter case ignored. Throws ImportError.
ImportOutcome ImportDbfPayLines(rr::data::Tdm& dm, const std::string& path, const DbfImportRequest& request,
                                const ImportProgress& progress = {});

// The working month's pay lines from the text file: place 0 the employee's id, place n the
// value of row n. A UTF-8 byte-order mark at the start is passed over; a first line that does
// not begin with a whole number is a header. A line with values past the last ticked row is
// written and named in extraValues. Throws ImportError, quoting at most 60 characters of a value.
ImportOutcome ImportCsvPayLines(rr::data::Tdm& dm, const std::string& path, const CsvImportRequest& request,
                                const ImportProgress& progress = {});

// True when the payments of the conventions hold months other than the working month.
bool ConventionPaymentsOfOtherMonths(rr::data::Tdm& dm);

// Replaces every convention beneficiary and payment by the file's rows: one beneficiary and
// one payment of the working month per row. Throws ImportError.
ImportOutcome ImportConventions(rr::data::Tdm& dm, const std::string& path, const ConventionImportRequest& request,
                                const ImportProgress& progress = {});

inline constexpr const char* kImportQuestion = "Doriti preluarea datelor?";
inline constexpr const char* kConventionQuestion = "Doriti preluarea datelor despre cc si dda?";
inline constexpr const char* kOtherMonthsQuestion =
    "Platile conventiilor din alte luni decat luna de lucru vor fi sterse si ele. Continuati?";

} // namespace rr::exchange
