#pragma once
// "Listare prezenta /causal (tip de ore)" of the attendance sheet's options menu (under the
// Corvela switch): the time system's causes read from its Access database (a failure stops with
// "Conectarea a esuat!" and the reason before anything is written), one chosen in the cause
// picker ("Renunta" prints nothing), then the month's records of that cause at the sheet's
// current site listed person by person and day by day (CauseListing.h), the sheet's
// progress bar showing the copy.

class QProgressBar;

namespace rr::data { class Tdm; }

namespace rr::exchange {

class TfSelCausale;

void ListAttendanceByCause(rr::data::Tdm& dm, TfSelCausale& picker, QProgressBar* progress);

} // namespace rr::exchange
