#pragma once
// The month's attendance taken over from the outside time system (under the Corvela switch):
// its records (one cause of one person and day, with minutes, work profile and site) are
// folded into one attendance row per employee, and the whole month is written in one
// transaction: the work table `risultati`, the sites in `contracte_cercetare` (a code already
// listed keeps its row and id, new codes are added, none removed) and the month's `prezenta`
// rows. The source is read and checked whole before anything is written; a missing source, a
// month without its norm, a source without any record of the working month (the sheet is not
// emptied) or a failing write leaves every table as it was. A value a message quotes is cut to
// 60 characters.
//
// No window here: the modules menu asks, shows the outcome and names what was passed over.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

// Splits one line of an exchange file into its fields. Fields are separated by `separator`;
// outside double quotes a blank (or a control character) also ends a value, and blanks around
// a separator are passed over; a value in double quotes loses them, a doubled quote inside
// standing for one; an empty value between two separators is a field.
std::vector<std::string> SplitExchangeLine(std::string_view line, char separator = ',');
// The same into `fields` (its strings reused: for a file read line by line).
void SplitExchangeLine(std::string_view line, char separator, std::vector<std::string>& fields);

// One record of the time system: a cause of a person on a day of the working month.
struct CauseRecord {
    int day = 1;                 // 1..31
    int cause = 0;
    double minutes = 0;
    bool overtimeProfile = false;   // the work profile counts overtime against the norm
};

// One row of the time system's Access database: a person's day with up to ten causes, the
// first deciding the day's code.
struct AttendanceSourceRow {
    int day = 1;
    bool overtimeProfile = false;
    std::vector<std::pair<int, double>> causes;   // cause, minutes
};

// The attendance row of a person for the month, as the sheet keeps it.
struct AttendanceMonthRow {
    std::array<int, 32> hours{};           // index 1..31
    std::array<std::string, 32> codes{};   // index 1..31
    int noapte = 0, invoire_retribuita = 0, invoire_neretribuita = 0, suplim1 = 0, suplim2 = 0, oresd = 0,
        suplimneplatite = 0, orenel = 0, orenemotivate = 0, stopproductie = 0, co = 0, cc = 0, bo = 0,
        lehuzie = 0, ore_lg192020 = 0, cfs = 0, total_lucrate = 0, total_lucrate_norma = 0, total_nelucrate = 0;
    double suplimneplatite_ = 0;
};

// Whether a work-profile code counts overtime against the norm (213, 301, 302, 303, 308).
bool IsOvertimeProfile(std::string_view profile);

// Folds the records of one person (in the order of day, then cause) into the month's row.
// `norm` is the month's norm in hours.
AttendanceMonthRow FoldAttendance(const std::vector<CauseRecord>& records, int year, int month, double norm);

// The same for the rows of the Access database, in the order it returns them: every row runs
// the day step, and a day's worked hours count once, from its final worked minutes.
AttendanceMonthRow FoldAccessAttendance(const std::vector<AttendanceSourceRow>& rows, int year, int month, double norm);

// A source that cannot be read, a month without its norm, another import running, or a
// write refused (the person named): nothing was changed.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AttendanceImportOutcome {
    int employees = 0;                 // attendance rows written
    int records = 0;                   // records of the month taken into `risultati`
    std::vector<std::string> passedOver;   // each line or person passed over, named
};

// Only one import of a company at a time, on any workstation: a lock held by the open
// transaction until it ends. Throws ImportError when another one holds it.
void LockImports(rr::data::Tdm& dm);

inline constexpr const char* kNoMonthNorm = "Trebuie sa stabiliti mai intai norma lunii!";

// The CSV file's path: app.ini, section Configurari, key RisultatiCsv; by default
// "c:\risultati.csv" on Windows and "risultati.csv" in the installation folder elsewhere.
std::string AttendanceCsvPath(const rr::data::Tdm& dm);

// Takes the working month's attendance from the time system's CSV file (a UTF-8 byte-order
// mark at its start passed over). Throws ImportError, also when no line is of the working month.
AttendanceImportOutcome ImportAttendanceCsv(rr::data::Tdm& dm, const std::string& path);

// The Access database of the time system: app.ini, section Configurari, key Risultati
// (default "Prezenta.mdb"; a relative path is taken in the installation folder), read through
// mdbtools' library (see AccessDatabase.h).
std::string AttendanceAccessPath(const rr::data::Tdm& dm);

inline constexpr const char* kAccessNotOpened = "Conectarea a esuat!";

// Takes the working month's attendance from the table `risultati` of the Access database
// (one row per person and day, causes and minutes in the slots 0..9), read once whole and
// grouped by badge code ("001" and the personnel number in six digits). What is passed over is
// named by the record's number in the table. Throws ImportError, also when no record is of the
// working month.
AttendanceImportOutcome ImportAttendanceAccess(rr::data::Tdm& dm, const std::string& path);

// The closing message of an import: what was written and each thing passed over.
std::string ImportSummary(const AttendanceImportOutcome& outcome);

} // namespace rr::exchange
