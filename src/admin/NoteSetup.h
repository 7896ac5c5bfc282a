#pragma once
// The set-up of the accounting notes, without windows: the note types (note) saved with their
// note lines and deleted with what hangs on them. Each step is one transaction: whole or
// nothing. A visitor is refused with the rights message (the server refuses too).
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::admin {

// Saves a note type (a new one when id is empty) and, when the working month's notes are split
// (notedefalcate), gives it one note line per obligation it lacks: the obligation's accounts,
// id_sectie the type's id, amount 0. A failing line refuses the whole save and is thrown with
// the server's message. Returns the type's id (nothing when refused).
std::optional<long long> SaveNoteType(rr::data::Tdm& dm, std::optional<long long> id, const std::string& cod,
                                      const std::string& denumire);

// Deletes a note type with the persons' shares in it, their intervals and its note lines.
// False when refused.
bool DeleteNoteType(rr::data::Tdm& dm, long long id);

// Whether the working month's notes are split by note types.
bool NotesSplit(rr::data::Tdm& dm);

inline constexpr const char* kAskInitialiseNotes = "Doriti initializarea notelor contabile?";

// "Initializare note contabile": every note line goes and the lines are made again from the
// obligations: one per obligation with id_sectie -1, or, when the notes are split, one per note
// type and obligation. For the pay regime 9 (mutual-aid funds) the script note_car.sql of the
// installation folder runs first (its first line is not run; ":schema." stands for the schema
// prefix, ":schema," for the bare schema name, ":luna" and ":anul" for the working month and
// year), then every deduction kind without an obligation gets one (accounts 421 and 4282, the
// next identificator) and each deduction obligation its lines of note types 1 and 2, and every
// employee without a share in note type 1 or 2 gets 100 % in type 2 when the employee's
// section is of kind 2, else in type 1. Companies that are not VAT payers and of the type
// "Altele" get their budget lines from the accounting schema of app.ini's schemacontabilitate
// when it exists. All in one transaction: a failing line of note_car.sql rolls everything back
// and is thrown naming the line. A company without any obligation (a new one) first gets the
// standard obligations of RebuildObligations. Returns the messages to tell (a budget schema
// lacking its tables, then the summary of what was made); nothing when refused.
struct NoteInitialisation {
    bool done = false;
    int lines = 0;               // the note lines made
    int obligations = 0;         // the obligations they were made from
    int obligationsMade = 0;     // the standard obligations made first (0: there were some)
    bool split = false;          // one line per note type and obligation
    int noteTypes = 0;           // the note types, when split
    std::vector<std::string> messages;
};
NoteInitialisation InitialiseNotes(rr::data::Tdm& dm);

// What the initialisation made, and what to do when it made no line.
std::string InitialisationSummary(const NoteInitialisation& done);

// A line of note_car.sql with its placeholders replaced.
std::string NoteCarLine(std::string line, const std::string& schema, int luna, int anul);

} // namespace rr::admin
