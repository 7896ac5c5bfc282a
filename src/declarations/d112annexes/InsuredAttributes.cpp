#include "declarations/d112annexes/InsuredAttributes.h"

#include "declarations/d112/DeclarationDocument.h"
#include "data/Connection.h"

#include <vector>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;

namespace {

struct Row {
    std::string key, tip, att, val;
};

std::string arrayLiteral(const std::vector<std::string>& values)
{
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : values[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + '}';
}

void personRows(pugi::xml_node person, std::vector<Row>& rows)
{
    const pugi::xml_attribute id = person.attribute("idAsig");
    const std::string key = id ? id.value() : "0";
    for (pugi::xml_attribute a = person.first_attribute(); a; a = a.next_attribute()) {
        if (std::string_view(a.name()) == "idAsig") rows.push_back({key, "asigurat", "asigurat", "..."});
        rows.push_back({key, "asigurat", a.name(), a.value()});
    }
    for (pugi::xml_node s = person.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element) continue;
        const std::string section(DeclarationDocument::localName(s));
        rows.push_back({key, "asigurat", section, "..."});
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) rows.push_back({key, section, a.name(), a.value()});
    }
}

} // namespace

InsuredRowsWritten WriteInsuredAttributeRows(rr::data::Connection& db, const std::string& prefix, pugi::xml_node root,
                                             const std::optional<std::string>& chosenCnp)
{
    std::vector<Row> rows;
    InsuredRowsWritten out;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || DeclarationDocument::localName(c) != "asigurat") continue;
        if (chosenCnp) rows.clear();
        personRows(c, rows);
        if (chosenCnp && *chosenCnp == c.attribute("cnpAsig").value()) {
            out.chosenFound = true;
            break;
        }
    }
    db.exec("lock table " + prefix + "dec112asigurat in exclusive mode");
    db.exec("delete from " + prefix + "dec112asigurat");
    std::vector<std::string> keys, tips, atts, vals;
    for (const Row& r : rows) {
        keys.push_back(r.key);
        tips.push_back(r.tip);
        atts.push_back(r.att);
        vals.push_back(r.val);
    }
    // one statement, the rows in their order (ordinality keeps it for the serial key)
    db.execParams("insert into " + prefix + "dec112asigurat (idasig, tipasig, att, val) select k, t, a, v from"
                  " unnest($1::text[], $2::text[], $3::text[], $4::text[]) with ordinality as r(k, t, a, v, n) order by n",
                  {arrayLiteral(keys), arrayLiteral(tips), arrayLiteral(atts), arrayLiteral(vals)});
    out.rows = static_cast<long long>(rows.size());
    return out;
}

BoundSql InsuredViewQuery(const std::string& prefix, LeaveFilter filter, int version)
{
    BoundSql b;
    b.values.push_back(std::to_string(version));
    b.sql = "select (select def from public.dec112atribute as a where a.tip=asig.tipasig and a.att=asig.att and vers <= cast(:p1 as integer)"
            " order by vers desc limit 1) as def,* from " + prefix + "dec112asigurat as asig";
    const std::string withLeave = "(select distinct idasig from " + prefix + "dec112asigurat where tipasig='asiguratD')";
    if (filter == LeaveFilter::WithoutMedicalLeave) b.sql += " where idasig not in" + withLeave;
    else if (filter == LeaveFilter::OnlyMedicalLeave) b.sql += " where idasig in" + withLeave;
    b.sql += " order by asig.id";
    return b;
}

} // namespace rr::declarations::d112annexes
