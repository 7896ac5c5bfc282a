#pragma once
// The set-up of the accounting notes, without windows: the note types (note) saved with their
// note lines and deleted with what hangs on them. Each step is one transaction: whole or
// nothing. A visitor is refused with the rights message (the server refuses too).
#include <optional>
#include <string>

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

} // namespace rr::admin
