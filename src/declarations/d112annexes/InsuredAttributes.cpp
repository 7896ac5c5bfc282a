#include "declarations/d112annexes/InsuredAttributes.h"

#include "declarations/d112/DeclarationDocument.h"
#include "data/Connection.h"
#include "data/CopyText.h"

#include <vector>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;

namespace {

struct Row {
    std::string key, tip, att, val;
};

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
    // the rows in their order (COPY keeps it for the serial key), in COPY's text format
    std::string data;
    for (const Row& r : rows) {
        rr::data::AppendCopyText(data, r.key);
        data += '\t';
        rr::data::AppendCopyText(data, r.tip);
        data += '\t';
        rr::data::AppendCopyText(data, r.att);
        data += '\t';
        rr::data::AppendCopyText(data, r.val);
        data += '\n';
    }
    db.copyIn("copy " + prefix + "dec112asigurat (idasig, tipasig, att, val) from stdin");
    db.putCopyData(data);
    db.endCopy();
    out.rows = static_cast<long long>(rows.size());
    return out;
}

BoundSql InsuredViewQuery(const std::string& prefix, LeaveFilter filter, int version)
{
    BoundSql b;
    b.values.push_back(std::to_string(version));
    // each row with the caption of its element and attribute of the greatest version not above
    // the declaration's (the last one entered among equals), joined once for all the rows
    b.sql = "select c.def, asig.* from " + prefix + "dec112asigurat as asig left join (select distinct on (tip, att) tip, att, def"
            " from public.dec112atribute where vers <= cast(:p1 as integer) order by tip, att, vers desc, id desc) as c"
            " on c.tip = asig.tipasig and c.att = asig.att";
    const std::string withLeave = "(select distinct idasig from " + prefix + "dec112asigurat where tipasig='asiguratD')";
    if (filter == LeaveFilter::WithoutMedicalLeave) b.sql += " where idasig not in" + withLeave;
    else if (filter == LeaveFilter::OnlyMedicalLeave) b.sql += " where idasig in" + withLeave;
    b.sql += " order by asig.id";
    return b;
}

} // namespace rr::declarations::d112annexes
