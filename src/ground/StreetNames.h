#pragma once
// The street of an address as the program writes it after its own "Str." (the company's, a
// person's, a house's): a street typed with its kind ("Str. Memorandumului", "Bd. Eroilor",
// "Calea Victoriei") keeps it, and the program's "Str." is left out, so the address never reads
// "Str. Str. Memorandumului" nor "Str. Bd. Eroilor".

#include <string>
#include <string_view>

namespace rr {

// The typed street begins with the word of a kind of street: "Str.", "Strada", "Bd.",
// "B-dul", "Bulevardul", "Calea", "Aleea", "Al.", "Sos.", "Șoseaua", "Piața", "P-ța", "Splaiul",
// "Spl.", "Intrarea", "Intr.", "Drumul", "Fundătura", "Prelungirea", "Prel.", "Pasajul",
// "Stradela", "Str-la", "Ulița" (any case, with or without diacritics, the point optional).
bool StreetNamesItsKind(std::string_view street);

// `prefix` followed by the street: the prefix holds the program's "Str." (", Str. ", "Str.",
// " str. "); when the typed street already names its kind, that word and the blanks after it
// leave the prefix ("Str. Bd. Eroilor" becomes "Bd. Eroilor", ", Str. Str. X" ", Str. X"). An
// empty (or blank) street gives an empty text.
std::string StreetWithPrefix(std::string_view prefix, std::string_view street);

} // namespace rr
