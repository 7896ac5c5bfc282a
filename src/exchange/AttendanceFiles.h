#pragma once
// The attendance sheet exchanged with other programs through files (the attendance-sheet
// menu's "Export persoane", "Import ore" and, under the Corvela switch, "Export numar ore"):
//
// - the sheet file "Pontaj-MM-YYYY.txt": a header of the sheet's field names, then one line per
//   shown row, each value followed by ";", Windows-1250, CR LF; with it "Sarbatori.txt", the
//   month, the year and the day of each public holiday of the month (the calendar's own
//   holidays, as the sheet's initialisation takes them);
// - the completed file "Pontaj_completat-MM-YYYY.<ext>" made outside this program: per line
//   the personnel number, then each day's hours and code, then the totals; read and checked
//   whole, then written in one transaction;
// - the hours table "ore.dbf" (our template data/ore.dbf): each attendance row of the month
//   with its worked hours.
//
// Files are built aside and replace the old ones only when whole. No window here: the menu
// asks, chooses the folder or file and shows the outcome.

#include "exchange/AttendanceImport.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

// "Pontaj-05-2022.txt" for May 2022.
std::string SheetFileName(int month, int year);
inline constexpr const char* kHolidaysFileName = "Sarbatori.txt";

// The header names of the sheet file, in their fixed order: the attendance dataset's fields
// from its second one (day 1's code is not a column of its own: it travels as causal_x1).
const std::vector<std::string>& SheetFileColumns();

inline constexpr const char* kSheetSaveError = "Eroare la salvarea fisierului !!!";

struct SheetExportOutcome {
    std::string sheetPath, holidaysPath;
    int rows = 0;
    int holidays = 0;
};

// Writes the rows with these ids (prezenta.id), in this order, to SheetFileName(...) in
// `folder`, and Sarbatori.txt beside it. Real numbers are written with `decimalSeparator`
// (the workstation's). Throws ImportError (kSheetSaveError and the reason) when a file cannot
// be written; the folder then keeps its old files.
SheetExportOutcome ExportAttendanceSheet(rr::data::Tdm& dm, const std::string& folder,
                                         const std::vector<long long>& rowIds, const std::string& decimalSeparator);

inline constexpr const char* kBadCompletedFileName = "Nume fisier incorect!!!";
inline constexpr const char* kCompletedFileMark = "Pontaj_completat";

// Whether the file's own name (not its folder) is a completed sheet of the month: it contains
// "Pontaj_completat" and ends in "-MM-YYYY" before its extension.
bool CompletedFileNameFits(const std::string& path, int month, int year);

struct HoursImportOutcome {
    int lines = 0;                         // lines applied to a row of the month
    int rows = 0;                          // attendance rows written
    std::vector<std::string> passedOver;   // each line passed over, named
};

// Reads the completed file back into the working month's attendance rows of each personnel
// number: the day codes and hours and the nine totals. A wrong name refuses with
// kBadCompletedFileName; a file that cannot be read, a line with hours outside 0..24, a total
// that is not a whole number, or a line with too few fields refuses the file naming the line;
// nothing is written then. A header line and a line of a number with no row of the month are
// passed over and named. Throws ImportError.
HoursImportOutcome ImportCompletedSheet(rr::data::Tdm& dm, const std::string& path);

std::string HoursImportSummary(const HoursImportOutcome& outcome);

inline constexpr const char* kHoursTableName = "ore.dbf";

// The template of the hours table: data/ore.dbf of the installation folder.
std::string HoursTableTemplate(const rr::data::Tdm& dm);

// Writes every attendance row of the working month (all units, in the sheet's order by name)
// to ore.dbf in `folder`, made from `templatePath`: marca as a whole number, t31 = worked hours
// + unpaid overtime hours, nume, prenume, luna, anul. A personnel number that is not a whole
// number refuses the export naming the person; nothing is written then. Returns the records
// written. Throws ImportError.
int ExportHoursTable(rr::data::Tdm& dm, const std::string& folder, const std::string& templatePath);

} // namespace rr::exchange
