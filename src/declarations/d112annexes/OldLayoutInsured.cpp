#include "declarations/d112annexes/OldLayoutInsured.h"

#include "declarations/d112/DeclarationDocument.h"
#include "data/ArrayLiteral.h"
#include "data/Connection.h"

#include <optional>
#include <string_view>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;

namespace {

// The person's identity: attribute → column.
const char* const kIdentity[][2] = {{"idAsig", "idasig"},   {"cnpAsig", "cnpasig"}, {"numeAsig", "numeasig"}, {"prenAsig", "prenasig"},
                                    {"cnpAnt", "cnpant"},   {"numeAnt", "numeant"}, {"prenAnt", "prenant"},   {"dataAng", "dataang"},
                                    {"dataSf", "datasf"},   {"casaSn", "casasn"},   {"asigCI", "asigci"},     {"asigSO", "asigso"}};

const std::vector<std::string> kCoInsured = {"sot_cnp",          "sot_nume",     "sot_prenume",   "parinte1_cnp",    "parinte1_nume",
                                             "parinte1_prenume", "parinte2_cnp", "parinte2_nume", "parinte2_prenume"};

std::vector<std::string> numbered(const std::string& stem, int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The attributes of each section element (the column is the name in lower case).
const std::vector<std::string>& attributesA()
{
    static const std::vector<std::string> v = join({numbered("A_", 1, 14), {"A_20"}});
    return v;
}
const std::vector<std::string>& attributesB1()
{
    static const std::vector<std::string> v = join({numbered("B1_", 1, 10), {"B1_15"}});
    return v;
}
const std::vector<std::string>& attributesB11()
{
    static const std::vector<std::string> v = {"B11_1", "B11_2", "B11_3", "B11_41", "B11_42", "B11_43", "B11_5", "B11_6", "B11_71", "B11_72", "B11_73"};
    return v;
}
const std::vector<std::string>& attributesB2()
{
    static const std::vector<std::string> v = join({numbered("B2_", 1, 5), {"B2_6", "B2_6i", "B2_6f", "B2_7", "B2_7i", "B2_7f"}});
    return v;
}
const std::vector<std::string>& attributesB3()
{
    static const std::vector<std::string> v = numbered("B3_", 1, 13);
    return v;
}
const std::vector<std::string>& attributesB4()
{
    static const std::vector<std::string> v = join({numbered("B4_", 1, 8), {"B4_14"}});
    return v;
}
const std::vector<std::string>& attributesC()
{
    static const std::vector<std::string> v = join({numbered("C_", 1, 11), {"C_17", "C_18", "C_19"}});
    return v;
}
const std::vector<std::string>& attributesD()
{
    static const std::vector<std::string> v = join({numbered("D_", 1, 21), {"D_23", "Data_CMI"}});
    return v;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Blanks (and control characters) at both ends removed.
std::string trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> identityColumns()
{
    std::vector<std::string> out;
    for (const auto& m : kIdentity) out.push_back(m[1]);
    return out;
}

std::vector<std::string> lowered(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(lower(n));
    return out;
}

bool isElement(pugi::xml_node n, std::string_view name) { return n.type() == pugi::node_element && DeclarationDocument::localName(n) == name; }

pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isElement(c, name)) return c;
    return {};
}

pugi::xml_node nextElement(pugi::xml_node n)
{
    for (n = n.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

// The listed attributes present on the element into the row, trimmed when asked.
void copy(pugi::xml_node e, const std::vector<std::string>& attributes, SectionRow& row, bool trim = false)
{
    for (const std::string& name : attributes)
        if (const pugi::xml_attribute a = e.attribute(name.c_str())) row[lower(name)] = trim ? trimmed(a.value()) : std::string(a.value());
}

void identity(pugi::xml_node person, SectionRow& row, bool withKey)
{
    for (const auto& m : kIdentity) {
        if (!withKey && std::string_view(m[0]) == "idAsig") continue;
        if (const pugi::xml_attribute a = person.attribute(m[0])) row[m[1]] = a.value();
    }
}

void coInsured(pugi::xml_node person, SectionRow& row)
{
    pugi::xml_node e = firstChild(person, "coAsigurati");
    for (int i = 0; i < 3 && e; ++i, e = nextElement(e)) {
        const pugi::xml_attribute tip = e.attribute("tip");
        if (!tip) continue;
        std::string stem;
        if (std::string_view(tip.value()) == "S") {
            stem = "sot_";
        } else if (i == 0) {
            stem = "parinte1_";
        } else {
            const auto first = row.find("parinte1_cnp");
            stem = first != row.end() && !first->second.empty() ? "parinte2_" : "parinte1_";
        }
        for (const char* part : {"cnp", "nume", "prenume"})
            if (const pugi::xml_attribute a = e.attribute(part)) row[stem + part] = a.value();
    }
}

std::string tableOf(char section)
{
    return std::string("asigurat") + section;
}

void insertRows(rr::data::Connection& db, const std::string& prefix, char section, const std::vector<SectionRow>& rows)
{
    if (rows.empty()) return;
    const std::vector<std::string>& columns = OldLayoutColumns(section);
    std::string names, arrays;
    std::vector<rr::data::Value> values;
    values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::vector<std::optional<std::string>> column;
        column.reserve(rows.size());
        for (const SectionRow& r : rows) {
            const auto v = r.find(columns[i]);
            column.push_back(v == r.end() ? std::nullopt : std::optional<std::string>(v->second));
        }
        values.emplace_back(rr::data::TextArrayLiteral(column));
        names += (i ? ", " : "") + columns[i];
        arrays += (i ? ", $" : "$") + std::to_string(i + 1) + "::text[]";
    }
    db.execParams("insert into " + prefix + tableOf(section) + " (" + names + ") select * from unnest(" + arrays + ")", values);
}

} // namespace

const std::vector<std::string>& OldLayoutColumns(char section)
{
    static const std::vector<std::string> a =
        join({identityColumns(), {"asigscu"}, kCoInsured, lowered(attributesA())});
    static const std::vector<std::string> b = join({identityColumns(), {"asigscu"}, kCoInsured, lowered(attributesB1()), lowered(attributesB11()),
                                                    lowered(attributesB2()), lowered(attributesB3()), lowered(attributesB4())});
    static const std::vector<std::string> c = join({identityColumns(), kCoInsured, lowered(attributesC())});
    static const std::vector<std::string> d = join({{"idasig"}, lowered(attributesD())});
    switch (section) {
    case 'a': return a;
    case 'b': return b;
    case 'c': return c;
    default: return d;
    }
}

OldLayoutInsured ReadOldLayoutInsured(pugi::xml_node root)
{
    OldLayoutInsured out;
    // the section columns of a section B row, from b1_1 on
    std::vector<std::string> sectionB;
    for (const std::string& col : OldLayoutColumns('b'))
        if (col.rfind("b", 0) == 0 && col.size() > 1 && col[1] >= '0' && col[1] <= '9') sectionB.push_back(col);
    for (pugi::xml_node person = root.first_child(); person; person = person.next_sibling()) {
        if (!isElement(person, "asigurat")) continue;
        if (const pugi::xml_node c = firstChild(person, "asiguratC")) {
            SectionRow row;
            identity(person, row, true);
            coInsured(person, row);
            copy(c, attributesC(), row);
            out.c.push_back(std::move(row));
            continue;
        }
        if (const pugi::xml_node a = firstChild(person, "asiguratA")) {
            SectionRow row;
            identity(person, row, true);
            const pugi::xml_attribute scu = person.attribute("asigScu");
            row["asigscu"] = scu ? scu.value() : "0";
            copy(a, attributesA(), row, true);
            coInsured(person, row);
            out.a.push_back(std::move(row));
            continue;
        }
        SectionRow row;
        for (const std::string& col : sectionB) row[col] = "0";
        const pugi::xml_attribute id = person.attribute("idAsig");
        const std::string key = id ? id.value() : "0";
        row["idasig"] = key;
        identity(person, row, false);
        if (const pugi::xml_attribute scu = person.attribute("asigScu")) row["asigscu"] = scu.value();
        coInsured(person, row);
        for (pugi::xml_node s = person.first_child(); s; s = s.next_sibling()) {
            if (s.type() != pugi::node_element) continue;
            const std::string_view name = DeclarationDocument::localName(s);
            if (name == "asiguratB1") {
                copy(s, attributesB1(), row);
                if (const pugi::xml_node b11 = firstChild(s, "asiguratB11")) copy(b11, attributesB11(), row);
            } else if (name == "asiguratB4") {
                copy(s, attributesB4(), row);
            } else if (name == "asiguratB3") {
                copy(s, attributesB3(), row);
            } else if (name == "asiguratB2") {
                copy(s, attributesB2(), row);
            } else if (name == "asiguratD") {
                SectionRow leave;
                leave["idasig"] = key;
                copy(s, attributesD(), leave);
                out.d.push_back(std::move(leave));
            }
        }
        out.b.push_back(std::move(row));
    }
    return out;
}

void EmptyOldLayoutTables(rr::data::Connection& db, const std::string& prefix)
{
    db.exec("lock table " + prefix + "asigurata, " + prefix + "asiguratb, " + prefix + "asiguratc, " + prefix + "asiguratd in exclusive mode");
    for (char s : {'a', 'b', 'c', 'd'}) db.exec("delete from " + prefix + tableOf(s));
}

void WriteOldLayoutInsured(rr::data::Connection& db, const std::string& prefix, const OldLayoutInsured& rows)
{
    EmptyOldLayoutTables(db, prefix);
    insertRows(db, prefix, 'a', rows.a);
    insertRows(db, prefix, 'b', rows.b);
    insertRows(db, prefix, 'c', rows.c);
    insertRows(db, prefix, 'd', rows.d);
}

} // namespace rr::declarations::d112annexes
