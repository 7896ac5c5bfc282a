/*
 * Copies the employer's attributes from the declaration's XML into the named text slots of a
 * report page. Each fill first blanks the page's slots, then walks that page's map, which pairs an
 * attribute with one slot per layout. The older second page gets a further pass for the subsidy
 * rows, whose slots are computed from a code instead of being listed. The same slot names mean
 * different things on the two pages, so a page has to be filled by its own function and with the
 * flag of the layout it was built in.
 */
#include "declarations/d112annexes/EmployerPageFill.h"

#include "declarations/d112/DeclarationDocument.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;

namespace {

// The first child of that local name (the file's namespace prefix, if any, aside).
pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name)
{
    // Text and comment nodes are skipped, and with several children of the same name the first one
    // wins.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && DeclarationDocument::localName(c) == name) return c;
    // The empty node tests false, which `walk` uses to pass over an absent element.
    return {};
}

// A name the page does not have is ignored. This lets one loop over l1 to l59 serve pages that
// lack some of the numbers, but a mistyped slot name also goes by without a sign.
void setSlot(rr::preview::Report& page, const char* slot, std::string text)
{
    if (rr::preview::Element* e = page.findElement(slot)) e->text = std::move(text);
}

// Every "l1" to "l59" the page has, then the named extras, take one blank.
void clearSlots(rr::preview::Report& page, std::initializer_list<const char*> extras)
{
    for (int i = 1; i <= 59; ++i) setSlot(page, ("l" + std::to_string(i)).c_str(), " ");
    for (const char* e : extras) setSlot(page, e, " ");
}

// Expects a page whose slots are already cleared, since several cases below write nothing and rely
// on the blank. One map serves both layouts: with `layout2018` set, l8 is filled from datCAM and
// the `dat` row is skipped for its null slot; without it, the reverse happens.
void walk(rr::preview::Report& page, pugi::xml_node employer, bool layout2018, const std::vector<SlotMap>& map)
{
    for (const SlotMap& m : map) {
        const char* slot = layout2018 ? m.slot2018 : m.slotOlder;
        if (!slot) continue;
        const pugi::xml_node element = std::string_view(m.element) == "angajator" ? employer : firstChild(employer, m.element);
        if (!element) continue;
        const pugi::xml_attribute a = element.attribute(m.attribute);
        // With the attribute absent, Text and Flag keep the blank from the clearing, while the
        // other two rules write their own replacement.
        if (!a) {
            if (m.rule == SlotRule::TextOrEmpty) setSlot(page, slot, "");
            if (m.rule == SlotRule::FlagOrBlank) setSlot(page, slot, " ");
            continue;
        }
        const std::string value = a.value();
        const bool flag = m.rule == SlotRule::Flag || m.rule == SlotRule::FlagOrBlank;
        // The comparison is on the exact text, so " 1", "01" and an empty value all give "N".
        setSlot(page, slot, flag ? std::string(value == "1" ? "D" : "N") : value);
    }
}

// A whole number of the subsidy rows: an absent or unreadable attribute counts as 0.
long long wholeNumber(pugi::xml_node node, const char* name)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(a.value(), &end, 10);
    // The whole text has to be a number: "12" gives 12, while "12x" and "12.5" stop early and give
    // 0. An empty text also gives 0.
    return end && *end == '\0' ? v : 0;
}

} // namespace

const std::vector<SlotMap>& EmployerPage1Map()
{
    using R = SlotRule;
    // Built once, on the first call, and shared by reference afterwards. The two slot columns are
    // the 2018 layout first, then the older one; a row without a rule is Text. Within one layout
    // no slot appears twice, so the order of the rows does not affect the result. Across layouts a
    // slot can change its source: l59 takes C2_140 in 2018 and C2_130 before.
    static const std::vector<SlotMap> map = {
        {"angajator", "rgCom", "l1", "l1"},
        {"angajator", "caen", "l2", "l2"},
        {"angajator", "adrSoc", "l3", "l3"},
        {"angajator", "telSoc", "l4", "l4"},
        {"angajator", "mailFisc", "l6", "l6"},
        {"angajator", "casaAng", "l7", "l7"},
        {"angajator", "tRisc", nullptr, "l5"},
        {"angajator", "dat", nullptr, "l8", R::Flag},
        {"angajator", "datCAM", "l8", nullptr, R::Flag},
        {"angajator", "cifAf1", "ca", nullptr, R::TextOrEmpty},
        {"angajator", "cifAf2", "cac", nullptr, R::TextOrEmpty},
        {"angajator", "pond1", "pondere", nullptr, R::TextOrEmpty},
        {"angajator", "bifa_CAM", "intraOUG144", nullptr, R::FlagOrBlank},
        {"angajatorB", "B_cnp", "l9", "l9"},
        {"angajatorB", "B_sanatate", "l10", "l10"},
        {"angajatorB", "B_pensie", "l11", "l11"},
        {"angajatorB", "B_brutSalarii", "l12", "l12"},
        {"angajatorB", "B_sal", "l120", "l120"},
        {"angajatorC1", "C1_11", "l13", "l13"},
        {"angajatorC1", "C1_21", "l14", "l14"},
        {"angajatorC1", "C1_31", "l15", "l15"},
        {"angajatorC1", "C1_T1", "l16", "l16"},
        {"angajatorC1", "C1_12", "l17", "l17"},
        {"angajatorC1", "C1_22", "l18", "l18"},
        {"angajatorC1", "C1_32", "l19", "l19"},
        {"angajatorC1", "C1_T2", "l20", "l20"},
        {"angajatorC1", "C1_13", nullptr, "l21"},
        {"angajatorC1", "C1_23", "l22", "l22"},
        {"angajatorC1", "C1_33", "l23", "l23"},
        {"angajatorC1", "C1_T", "l24", "l24"},
        {"angajatorC1", "C1_T3", "l25", "l25"},
        {"angajatorC1", "C1_5", "l26", "l26"},
        {"angajatorC1", "C1_6", nullptr, "l27"},
        {"angajatorC1", "C1_7", "l28", "l28"},
        {"angajatorC2", "C2_11", "l29", "l29"},
        {"angajatorC2", "C2_21", "l30", "l30"},
        {"angajatorC2", "C2_31", "l31", "l31"},
        {"angajatorC2", "C2_41", "l32", "l32"},
        {"angajatorC2", "C2_51", "l34", "l34"},
        {"angajatorC2", "C2_12", "l35", "l35"},
        {"angajatorC2", "C2_22", "l36", "l36"},
        {"angajatorC2", "C2_32", "l37", "l37"},
        {"angajatorC2", "C2_42", "l38", "l38"},
        {"angajatorC2", "C2_52", "l39", "l39"},
        {"angajatorC2", "C2_13", "l40", "l40"},
        {"angajatorC2", "C2_14", "l41", "l41"},
        {"angajatorC2", "C2_24", "l42", "l42"},
        {"angajatorC2", "C2_34", "l43", "l43"},
        {"angajatorC2", "C2_44", "l44", "l44"},
        {"angajatorC2", "C2_54", "l45", "l45"},
        {"angajatorC2", "C2_15", "l46", "l46"},
        {"angajatorC2", "C2_16", "l47", "l47"},
        {"angajatorC2", "C2_26", "l48", "l48"},
        {"angajatorC2", "C2_36", "l49", "l49"},
        {"angajatorC2", "C2_46", "l50", "l50"},
        {"angajatorC2", "C2_56", "l51", "l51"},
        {"angajatorC2", "C2_T6", "l52", "l52"},
        {"angajatorC2", "C2_7", nullptr, "l53"},
        {"angajatorC2", "C2_8", nullptr, "l54"},
        {"angajatorC2", "C2_9", nullptr, "l55"},
        {"angajatorC2", "C2_10", "l56", "l56"},
        {"angajatorC2", "C2_110", nullptr, "l57"},
        {"angajatorC2", "C2_120", nullptr, "l58"},
        {"angajatorC2", "C2_130", nullptr, "l59"},
        {"angajatorC2", "C2_140", "l59", nullptr},
    };
    return map;
}

const std::vector<SlotMap>& EmployerPage2Map()
{
    // For the older layout l22 to l41, l53 and l54 are left out here, because the subsidy pass in
    // `FillEmployerPage2` writes them. The element angajatorC5 is read through this map in the
    // 2018 layout alone, for C5_baza and C5_ct.
    static const std::vector<SlotMap> map = {
        {"angajatorC3", "C3_11", "l1", "l1"},
        {"angajatorC3", "C3_21", "l2", "l2"},
        {"angajatorC3", "C3_31", "l3", "l3"},
        {"angajatorC3", "C3_41", "l4", "l4"},
        {"angajatorC3", "C3_12", "l5", "l5"},
        {"angajatorC3", "C3_22", "l6", "l6"},
        {"angajatorC3", "C3_32", "l7", "l7"},
        {"angajatorC3", "C3_42", "l8", "l8"},
        {"angajatorC3", "C3_13", "l9", "l9"},
        {"angajatorC3", "C3_23", "l10", "l10"},
        {"angajatorC3", "C3_33", "l11", "l11"},
        {"angajatorC3", "C3_43", "l12", "l12"},
        {"angajatorC3", "C3_total", "l13", "l13"},
        {"angajatorC3", "C3_14", "l14", "l14"},
        {"angajatorC3", "C3_24", "l15", "l15"},
        {"angajatorC3", "C3_34", "l16", "l16"},
        {"angajatorC3", "C3_44", "l17", "l17"},
        {"angajatorC3", "C3_suma", "l18", "l18"},
        {"angajatorC3", "C3_aj_nr", nullptr, "l19"},
        {"angajatorC3", "C3_aj_suma", nullptr, "l20"},
        {"angajatorC4", "C4_baza", "l211", nullptr},
        {"angajatorC4", "C4_ct", "l21", nullptr},
        {"angajatorC4", "C4_scutitaSo", nullptr, "l21"},
        {"angajatorC5", "C5_baza", "baza_camc", nullptr},
        {"angajatorC5", "C5_ct", "camc", nullptr},
        {"angajatorC6", "C6_baza", nullptr, "l42"},
        {"angajatorC6", "C6_ct", nullptr, "l44"},
        {"angajatorC7", "C7_baza", nullptr, "l43"},
        {"angajatorC7", "C7_ct", nullptr, "l45"},
        {"angajatorD", "D1", nullptr, "l46"},
        {"angajatorD", "D2", "l47", "l47"},
        {"angajatorD", "D3", "l48", "l48"},
        {"angajatorD", "D4", nullptr, "l49"},
        {"angajatorE1", "E1_venit", "l50", "l50"},
        {"angajatorE1", "E1_baza", "l51", "l51"},
        {"angajatorE1", "E1_ct", nullptr, "l52"},
    };
    return map;
}

void FillEmployerPage1(rr::preview::Report& page, pugi::xml_node employer, bool layout2018)
{
    // l120 lies outside the cleared range and has to be named. The slots ca, cac, pondere and
    // intraOUG144 are not cleared, but their rules write even for an absent attribute, so any
    // employer element replaces their old text.
    clearSlots(page, {"l120"});
    walk(page, employer, layout2018, EmployerPage1Map());
}

void FillEmployerPage2(rr::preview::Report& page, pugi::xml_node employer, bool layout2018)
{
    // These three names exist outside l1 to l59; without them here, an employer lacking
    // angajatorC4 or angajatorC5 would show the previous listing's amounts.
    if (layout2018)
        clearSlots(page, {"l211", "baza_camc", "camc"});
    else
        clearSlots(page, {});
    walk(page, employer, layout2018, EmployerPage2Map());
    if (layout2018) return;
    // The older layout's subsidy rows, one element each, in document order: a later row of the
    // same code overwrites an earlier one; a code outside 1 to 11 writes nothing.
    for (pugi::xml_node c = employer.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || DeclarationDocument::localName(c) != "angajatorC5") continue;
        const long long code = wholeNumber(c, "C5_subv");
        // The amounts are parsed and printed again, unlike the mapped values: "007" shows as "7",
        // and an absent amount shows as "0", not as a blank.
        const long long taken = wholeNumber(c, "C5_recuperat"), refund = wholeNumber(c, "C5_restituit");
        // Code 1 goes to l22 and l32, code 10 to l31 and l41. Code 11 would land on l32 and l42,
        // which belong to code 1 and to C6_baza, hence its separate pair.
        if (code >= 1 && code <= 10) {
            setSlot(page, ("l" + std::to_string(code + 21)).c_str(), std::to_string(taken));
            setSlot(page, ("l" + std::to_string(code + 31)).c_str(), std::to_string(refund));
        } else if (code == 11) {
            setSlot(page, "l53", std::to_string(taken));
            setSlot(page, "l54", std::to_string(refund));
        }
    }
}

} // namespace rr::declarations::d112annexes
