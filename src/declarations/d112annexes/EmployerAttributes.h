#pragma once
// The employer's part of the saved declaration as rows of `dec112angajator` (idang 1; a marker
// row (1, "angajator", element, "...") announces the root, the employer and each of its
// children, then one row per attribute, element by element in document order) and the two
// result sets the employer's report templates read besides those rows: the summary row (one
// column per attribute row of the named elements, named by the attribute in lower case, then
// `terminat` = 0) and the work-point rows (one per angajatorF2, from its F2_cif to its
// F2_deplata, joined by a union; one row `terminat` = 0 without any).
//
// The rows are written with bound values in one transaction that the caller holds, after a
// lock of the table: two workstations viewing at once each read back their own file.

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::d112annexes {

// Empties dec112angajator and writes the rows of the document; the caller's transaction holds
// the table's lock until the rows are read. Returns the rows written.
long long WriteEmployerAttributeRows(rr::data::Connection& db, const std::string& prefix, pugi::xml_node root);

// A statement and its values, named :p1, :p2 ... in order.
struct BoundSql {
    std::string sql;
    std::vector<std::string> values;
};

// The summary row over the rows of dec112angajator whose element is one of `elements`, in the
// table's order: column names are quoted identifiers, values bound.
BoundSql FlattenAttributeRows(rr::data::Connection& db, const std::string& prefix, const std::vector<std::string>& elements);
// The work-point rows of the angajatorF2 elements.
BoundSql WorkPointRows(rr::data::Connection& db, const std::string& prefix);

} // namespace rr::declarations::d112annexes
