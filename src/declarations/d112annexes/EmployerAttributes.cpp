/*
 * Stores the attributes of the declaration's top elements as ordered rows, then turns those rows
 * back into select statements for the report. The writer has to run first, in the transaction that
 * later reads, because both builders see just what the table holds at that moment. They read by
 * ascending id, so the document's order decides the order of the columns. Attribute names become
 * quoted column names and attribute values become numbered parameters.
 */
#include "declarations/d112annexes/EmployerAttributes.h"

#include "declarations/d112/DeclarationDocument.h"
#include "data/ArrayLiteral.h"
#include "data/Connection.h"

#include <algorithm>
#include <cctype>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;

namespace {

std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Row {
    std::string tip, att, val;
};

// Stores the value first and names it by the new count, so the third value becomes "cast(:p3 as
// text)"; the cast gives the bare parameter a column type.
std::string param(BoundSql& b, const std::string& value)
{
    b.values.push_back(value);
    return "cast(:p" + std::to_string(b.values.size()) + " as text)";
}

} // namespace

long long WriteEmployerAttributeRows(rr::data::Connection& db, const std::string& prefix, pugi::xml_node root)
{
    std::vector<Row> rows;
    auto element = [&](pugi::xml_node e, const std::string& name) {
        rows.push_back({"angajator", name, "..."});
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) rows.push_back({name, a.name(), a.value()});
    };
    // Any other root leaves `rows` empty, yet the table is still emptied below and the result is
    // 0.
    if (DeclarationDocument::localName(root) == "declaratieUnica") {
        element(root, "declaratieUnica");
        pugi::xml_node employer = root.first_child();
        while (employer && employer.type() != pugi::node_element) employer = employer.next_sibling();
        // Just the first element under the root is looked at; if it is not the employer, the
        // root's own rows are all that is written.
        if (employer && DeclarationDocument::localName(employer) == "angajator") {
            element(employer, "angajator");
            for (pugi::xml_node c = employer.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) element(c, std::string(DeclarationDocument::localName(c)));
        }
    }
    db.exec("lock table " + prefix + "dec112angajator in exclusive mode");
    db.exec("delete from " + prefix + "dec112angajator");
    // The three arrays are filled together because unnest pairs them by position.
    std::vector<std::string> tips, atts, vals;
    for (const Row& r : rows) {
        tips.push_back(r.tip);
        atts.push_back(r.att);
        vals.push_back(r.val);
    }
    // one statement, the rows in their order (ordinality keeps it for the serial key)
    db.execParams("insert into " + prefix + "dec112angajator (idang, tipang, att, val) select 1, t, a, v from"
                  " unnest($1::text[], $2::text[], $3::text[]) with ordinality as r(t, a, v, n) order by n",
                  {rr::data::TextArrayLiteral(tips), rr::data::TextArrayLiteral(atts), rr::data::TextArrayLiteral(vals)});
    return static_cast<long long>(rows.size());
}

BoundSql FlattenAttributeRows(rr::data::Connection& db, const std::string& prefix, const std::vector<std::string>& elements)
{
    const rr::data::Result r = db.execParams("select att, val from " + prefix + "dec112angajator where tipang = any($1::text[]) order by id",
                                             {rr::data::TextArrayLiteral(elements)});
    BoundSql out;
    out.sql = "select ";
    // An attribute B_cnp with value 12 adds `cast(:p1 as text) as "b_cnp", `. Each column ends in
    // a comma, so the constant after the loop completes the list and keeps the statement valid
    // with no rows.
    for (int i = 0; i < r.rows(); ++i) out.sql += param(out, r.text(i, 1)) + " as " + db.quoteIdentifier(lower(r.text(i, 0))) + ", ";
    out.sql += "0 as terminat";
    return out;
}

BoundSql WorkPointRows(rr::data::Connection& db, const std::string& prefix)
{
    const rr::data::Result r = db.execParams("select att, val from " + prefix + "dec112angajator where tipang = 'angajatorF2' order by id", {});
    BoundSql out;
    std::vector<std::string> selects;
    std::string current;
    bool open = false;
    // F2_cif opens a select and F2_deplata closes and keeps it; rows outside such a pair are
    // skipped. Parameter numbers run on across the selects, so each value keeps its own name in
    // the union.
    for (int i = 0; i < r.rows(); ++i) {
        const std::string att = r.text(i, 0);
        if (att == "F2_cif") {
            current = "select ";
            open = true;
        } else if (!open) {
            continue;
        } else {
            current += ", ";
        }
        current += param(out, r.text(i, 1)) + " as " + db.quoteIdentifier(lower(att));
        if (att == "F2_deplata") {
            selects.push_back(current);
            open = false;
        }
    }
    if (selects.empty()) {
        out.sql = "select 0 as terminat";
        return out;
    }
    // A plain union merges identical rows and needs the same number of columns in each select.
    for (std::size_t i = 0; i < selects.size(); ++i) out.sql += (i ? " union " : "") + selects[i];
    return out;
}

} // namespace rr::declarations::d112annexes
