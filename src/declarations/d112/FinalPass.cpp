/*
 * Walks the persons under the document root once and builds up the section B figures in a local
 * FinalCounts, which is returned by value. Every person starts with a leave flag from asigCI and
 * two marks, qualifying B1 and employee, which the child sections then change. A section A settles
 * the person at once, while without one the children are walked in document order. That order
 * matters: a B1 line that clears the leave flag must come before the B3 and B4 sections whose
 * amounts depend on it.
 */
#include "declarations/d112/FinalPass.h"

#include "declarations/d112/PayLine.h"

#include <algorithm>
#include <array>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

// An attribute read as a number (its whole part; 0 when absent or no number).
std::int64_t number(pugi::xml_node node, const char* name)
{
    const auto v = D::get(node, name);
    if (!v) return 0;
    const auto d = rr::Decimal::parse(*v);
    return d ? Cut(*d) : 0;
}

bool named(pugi::xml_node n, std::string_view name) { return n.type() == pugi::node_element && D::localName(n) == name; }

template <std::size_t N>
bool among(std::int64_t v, const std::array<std::int64_t, N>& list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

constexpr std::array<std::int64_t, 8> kEmployeeTypesA = {1, 2, 8, 10, 25, 26, 27, 28};
constexpr std::array<std::int64_t, 12> kEmployeeTypesB1 = {1, 2, 8, 10, 25, 26, 27, 31, 33, 37, 38, 39};

// The first B11 child of a section whose B11_1 is "2", or an empty node.
pugi::xml_node returnedLeave(const DeclarationDocument& document, pugi::xml_node section)
{
    const pugi::xml_node b11 = document.child(section, "asiguratB11");
    if (b11 && D::get(b11, "B11_1").value_or("") == "2") return b11;
    return {};
}

} // namespace

FinalCounts CountInsured(const DeclarationDocument& document, const Period& period, std::int64_t insuredPersonCount)
{
    FinalCounts c;
    c.insuredPersonCount = insuredPersonCount;
    const bool early = period.before(2017, 10);
    // Before October 2017 types 4, 5 and everything from 7 up lose the leave, so type 25 does and
    // type 6 does not. From October 2017 on no type does.
    auto losesLeave = [&](std::int64_t type) { return type > 3 && type != 6 && early; };
    for (pugi::xml_node person = document.root().first_child(); person; person = person.next_sibling()) {
        if (!named(person, "asigurat")) continue;
        bool leave = D::get(person, "asigCI").value_or("") == "1";
        bool qualifyingB1 = false, employee = false;
        if (const pugi::xml_node a = document.child(person, "asiguratA")) {
            if (number(a, "A_14") > 0) ++c.pensionInsuredCount;
            // A section A without a type cannot keep the leave flag, whatever asigCI says.
            if (!D::has(a, "A_1")) leave = false;
            const std::int64_t type = number(a, "A_1");
            if (losesLeave(type)) {
                leave = false;
            } else if (leave && D::has(a, early ? "A_20" : "A_11")) {
                c.grossPayTotal += number(a, "A_11");
            }
            if (leave) ++c.healthInsuredCount;
            if (among(type, kEmployeeTypesA)) ++c.employeeCount;
            continue;
        }
        for (pugi::xml_node s = person.first_child(); s; s = s.next_sibling()) {
            if (s.type() != pugi::node_element) continue;
            if (D::has(s, "B1_1")) {
                const std::int64_t type = number(s, "B1_1");
                // The flag is not set again by a later line, so one losing B1 shuts out the
                // amounts of the sections after it.
                if (losesLeave(type))
                    leave = false;
                else
                    qualifyingB1 = true;
                // The mark keeps a person with several employee lines at one in the count.
                if (among(type, kEmployeeTypesB1) && !employee) {
                    ++c.employeeCount;
                    employee = true;
                }
                // An employee line met earlier prevents the lowering, and an absent B1_2 reads as
                // 0.
                if ((type == 32 || type == 35) && !employee && number(s, "B1_2") == 0) --c.insuredPersonCount;
            }
            if (named(s, "asiguratB1")) {
                // Both figures are lowered here whatever the leave flag, unlike under B2.
                if (const pugi::xml_node b11 = returnedLeave(document, s)) {
                    c.grossPayTotal -= number(b11, "B11_3");
                    --c.pensionInsuredCount;
                }
            } else if (named(s, "asiguratB4")) {
                if (leave && D::has(s, "B4_5")) c.grossPayTotal += number(s, "B4_5");
                if (number(s, "B4_20") > 0 || number(s, "B4_27") > 0 || number(s, "B4_8") > 0) ++c.pensionInsuredCount;
            } else if (named(s, "asiguratB3")) {
                if (leave) {
                    c.grossPayTotal += number(s, "B3_12");
                    if (period.beforeYear(2018)) c.grossPayTotal += number(s, "B3_10");
                }
            } else if (named(s, "asiguratB2")) {
                if (leave)
                    if (const pugi::xml_node b11 = returnedLeave(document, s)) c.grossPayTotal -= number(b11, "B11_3");
            }
        }
        // Decided only after the walk, because a later section can still clear the flag.
        if (qualifyingB1 && leave && employee) ++c.healthInsuredCount;
    }
    return c;
}

} // namespace rr::declarations::d112
