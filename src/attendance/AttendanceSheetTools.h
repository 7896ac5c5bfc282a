#pragma once
// The attendance sheet's tools: the anomaly and all-rows filters, the printed sheets (filled in
// and blank), the leave anomalies, the fill by intervals, the per-day detail, the attendance
// book with the day intervals and the public-holiday calendar.
//
// Each entry works on the report module's tPrezenta as the attendance sheet leaves it (filtered
// to the section, or contract, and the working month) and on the current row of tSectii (or of
// tContrateCercetare under the Corvela switch). The sheet's options menu calls them; the menu
// refreshes and focuses its grid afterwards and closes itself where the command says so.
//
// Non-window logic is in AttendanceTools.h (attendance_core); this header is the window layer.

#include "attendance/AttendanceTools.h"

#include <functional>
#include <optional>

class QWidget;

namespace rr::data {
class Tdm;
}
namespace rr::preview {
class Report;
}

namespace rr::attendance {

// Test seams of the print commands: when set, `preview` receives the prepared report instead of
// the preview window (its return value is ignored).
struct AttendanceToolsHooks {
    std::function<int(rr::preview::Report&)> preview;
};
AttendanceToolsHooks& attendanceToolsHooks();

// "Afiseaza doar anomalii &prezenta": tPrezenta keeps only the rows whose totals do not add up
// (the norm with each person's own hours a day). Under the Corvela switch `furtherChecks` (the
// check dialog of that variant), when set, is called after the filter.
void ShowAttendanceAnomalies(rr::data::Tdm& dm, QWidget* parent, const std::function<void()>& furtherChecks = {});
// "&Afiseaza toti salariatii": tPrezenta shows every row of the unit and month again.
void ShowAllAttendanceRows(rr::data::Tdm& dm, QWidget* parent);

// "&Listeaza foaie de prezenta completata" and "Listeaza foaie de prezenta necompletata".
void PrintFilledAttendanceSheet(rr::data::Tdm& dm, QWidget* parent);
void PrintBlankAttendanceSheet(rr::data::Tdm& dm, QWidget* parent);
// "Listeaza anomalii concedii".
void PrintLeaveAnomalies(rr::data::Tdm& dm, QWidget* parent);
// "Listeaza foaie de prezenta cu intervale orare".
void PrintAttendanceBook(rr::data::Tdm& dm, QWidget* parent);

// "Pontaj pe intervale". `pick` shows the person picker (TfCerePersoane) over tPrezenta and
// returns the choice, nothing when cancelled. The whole fill runs in one transaction; tPrezenta
// goes back to the row it stood on. A visitor is refused.
void FillByIntervals(rr::data::Tdm& dm, QWidget* parent, const std::function<std::optional<IntervalFill>()>& pick);

// The per-day edit of the sheet (F12 / "Editare prezenta pe zi") for the current tPrezenta row
// and day `day`: positions tPersonal, edits or appends the person's justificari row of the day,
// shows TfJustificare, then posts (and with `recalcTotals` rewrites the day's hours and the
// row's detail totals, in one transaction) or cancels. `beforeRowPost` / `afterRowPost`, when
// set, run around the attendance row's post (the sheet marks its day-edit posting there).
// True when the detail was accepted.
bool ShowDayDetail(rr::data::Tdm& dm, QWidget* parent, int day, bool recalcTotals,
                   const std::function<void()>& beforeRowPost = {}, const std::function<void()>& afterRowPost = {});

// "Sarbatori legale": the public-holiday calendar over public.zile_sarbatori.
void ShowHolidayCalendar(rr::data::Tdm& dm, QWidget* parent);

} // namespace rr::attendance
