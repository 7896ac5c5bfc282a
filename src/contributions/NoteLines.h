#pragma once
// The amounts of the plain accounting note: for each obligation (obligatii) the `suma` of its
// note line of the whole company (note_cont with id_sectie = -1), from a contributions run.
#include "contributions/Contributions.h"

namespace rr::data { class Tdm; }

namespace rr::contributions {

// Writes the note lines' amounts, whole lei (halves away from zero), all in one transaction:
// by the obligation's identificator (1 gross pay fund, 2 employees' CAS, 3 employees' CASS,
// 4 income tax, 7 employer's sick pay, 8 sick pay from the insurance, 9 and 10 CAS and tax on
// sick pay, 11 and 12 the employer's CAS and CASS, 13 CAM, 14 handicap fund, 19 advances; any
// other identificator keeps its amount), or, for an obligation tied to a deduction kind
// (id_retinere <> -1), that kind's total of the month. An obligation without a line is
// skipped. Returns the number of lines written.
//
// The caller computes the note this way only when the month's notedefalcate is off (the note
// by note types is computed elsewhere): with notedefalcate on, or a run that computed nothing,
// nothing is written and the result is 0. A visitor is refused with the rights message (0).
// With farahandicapati set for the month the handicap-fund line gets 0, as the contributions
// list shows it. A server error rolls every line back and is thrown.
int WriteNoteLines(rr::data::Tdm& dm, const ContributionResult& r);

} // namespace rr::contributions
