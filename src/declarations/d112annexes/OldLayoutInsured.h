#pragma once
// The insured persons of a saved declaration in the tables of the annex of the periods before
// 2019: one row per person of section A (`asigurata`), section B (`asiguratb`) or section C
// (`asiguratc`), and one row per medical-leave element of a section B person (`asiguratd`,
// linked by `idasig`). Every value is the attribute's text as the file gives it.
//
// Per person (each direct `asigurat` child of the root, in document order):
//  - with an `asiguratC` child: a section C row from the first one, nothing else of the person;
//  - else with an `asiguratA` child: a section A row; `asigscu` "0" without `asigScu`, the
//    `a_` values with the blanks at both ends removed; its `asiguratD` elements are not read;
//  - else a section B row, whose section columns (`b1_1` on) start as "0": each `asiguratB1`
//    (with the first `asiguratB11` inside it), `asiguratB2`, `asiguratB3`, `asiguratB4` child
//    writes its values over the earlier ones; each `asiguratD` child is a row of `asiguratd`.
//    A person without `idAsig` takes the key "0" for both, as in the view from 2019.
// Identity values are written only when present; `D_22` and any attribute not listed are not
// read. The co-insured come from the first `coAsigurati` child and the two elements after it:
// `tip` "S" is the spouse, another `tip` the first parent, and on the second or third element
// the second parent once the first parent's CNP is not empty.
//
// The tables are refilled in the caller's transaction under an exclusive lock of the four, one
// insert per table with the values bound: another workstation's view waits for the commit, so
// what a view reads inside its transaction is its own file.

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::d112annexes {

// One row: column → value; a column absent from the map is left empty (null).
using SectionRow = std::map<std::string, std::string>;

struct OldLayoutInsured {
    std::vector<SectionRow> a, b, c, d;   // asigurata, asiguratb, asiguratc, asiguratd
};

// The four tables' columns, in their order.
const std::vector<std::string>& OldLayoutColumns(char section);   // 'a', 'b', 'c' or 'd'

// Reads the persons of the declaration's root element (nothing is written).
OldLayoutInsured ReadOldLayoutInsured(pugi::xml_node root);

// Locks the four tables in exclusive mode and empties them (in the caller's transaction).
void EmptyOldLayoutTables(rr::data::Connection& db, const std::string& prefix);

// EmptyOldLayoutTables, then the rows, one statement per table that has rows.
void WriteOldLayoutInsured(rr::data::Connection& db, const std::string& prefix, const OldLayoutInsured& rows);

} // namespace rr::declarations::d112annexes
