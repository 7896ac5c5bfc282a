#pragma once
// The amounts of the plain accounting note: for each obligation (obligatii) the `suma` of its
// note line of the whole company (note_cont with id_sectie = -1), from a contributions run.
#include "contributions/Contributions.h"

#include <optional>

namespace rr::data { class Tdm; }

namespace rr::contributions {

// The obligation of the death grant ("Ajutor de deces", 4315 = 423): the grant the employer
// pays with the pay on behalf of the social insurance and takes off the CAS it owes, until
// December 2017; from January 2018 the pension house pays it and the line gets 0.
inline constexpr int kDeathGrantIdentificator = 20;
// The obligation of a death grant the employer pays with the pay from January 2018, when the
// pension house pays the social insurance's grant and the employer recovers nothing: its own
// expense, "Ajutor de deces suportat de unitate" (6458 = 423), so that 423 still holds what the
// rest to pay holds.
inline constexpr int kOwnDeathGrantIdentificator = 21;

// Writes the note lines' amounts, whole lei (halves away from zero), all in one transaction:
// by the obligation's identificator (1 gross pay fund, the gross less the sick pay; 2
// employees' CAS, 3 employees' CASS, 4 income tax, each less its part on sick pay; 7 the
// employer's sick pay, suma_cmu + suma_cmru; 8 the insurance funds' sick pay, suma_cma +
// suma_cml + suma_cmr; 9 and 10 CAS and tax on sick pay; 11 the employer's CAS owed before the
// death grant, 12 the employer's CASS, 13 CAM, 14 handicap fund, 19 what was paid before the
// pay (advances, holiday advances, the bonus net paid with the advance), 20 the death grant
// recovered from the CAS (until December 2017), 21 the death grant the employer bears (from 2018);
// any other identificator keeps its amount), or, for an obligation tied to a deduction kind
// (id_retinere <> -1), that kind's total of the month (0 when nobody owes it this month). An
// obligation without a line is skipped. Returns the number of lines written.
//
// The caller computes the note this way only when the month's notedefalcate is off (the note
// by note types is computed elsewhere): with notedefalcate on, or a run that computed nothing,
// nothing is written and the result is 0. A visitor is refused with the rights message (0).
// With farahandicapati set for the month the handicap-fund line gets 0, as the contributions
// list shows it. A server error rolls every line back and is thrown.
int WriteNoteLines(rr::data::Tdm& dm, const ContributionResult& r);

// The note by note types, for a month whose notedefalcate is on: for every note type (note, by
// id) the contributions computation of its share-scaled pay lines (ComputeNoteType) gives the
// amounts of its lines (note_cont with id_sectie = the note type's id) by the same identificator
// mapping as the plain note; a deduction's line takes the kind's total over the persons with a
// share in the note type (calcul_total_retineri_nota), 0 when there is none. The handicap fund
// is owed once, by the company: on the first note type (lowest id), 0 on the others.
// Lines are never created: a missing one stays missing. A month of 0 working days changes
// nothing (computed false). Reads and writes in one transaction: a server error leaves every
// line as it was and is thrown. A visitor is refused with the rights message.
struct NoteByTypesResult {
    bool computed = false;
    int written = 0;
    int noteTypes = 0;
};
NoteByTypesResult ComputeByNotes(rr::data::Tdm& dm, bool handicapAt3000 = false);

// The plain note of the whole company: the computation of every section (of a kind other than
// 0) and WriteNoteLines, in one transaction. Returns the lines written (0 for a month of 0
// working days, a visitor refused with the rights message).
int ComputePlainNote(rr::data::Tdm& dm, bool handicapAt3000 = false);

// The note of the working month as its notedefalcate says: by note types or plain.
// Returns whether the note is split by note types.
bool ComputeNote(rr::data::Tdm& dm, bool handicapAt3000 = false);

// The amount of a standard obligation's line from a run, or nothing when the line keeps its
// amount (identificators 5, 6 and the unknown ones). Every amount is 0 or more: lines 1, 7
// and 8 hold the gross once, and the death grant is its own line instead of lowering line 11.
std::optional<rr::Decimal> StandardNoteAmount(int identificator, const ContributionResult& r);

} // namespace rr::contributions
