#pragma once
// Pages 1 and 2 of the employer's annex filled from the saved declaration: each page's map is
// data (element, attribute, the slot of the 2018 layout and of the older one, the rule), walked
// in its order. A value is copied exactly as the file holds it (no trimming, no number
// formatting); an absent element leaves all its slots blank, an absent attribute its slot.

#include "preview/Report.h"

#include <pugixml.hpp>

#include <vector>

namespace rr::declarations::d112annexes {

enum class SlotRule {
    Text,          // the value as stored
    Flag,          // "D" for exactly "1", otherwise "N"
    TextOrEmpty,   // the value, or an empty caption when the attribute is absent
    FlagOrBlank,   // the flag, or one blank when the attribute is absent
};

struct SlotMap {
    const char* element;     // "angajator" itself, or one of its children
    const char* attribute;
    const char* slot2018;    // nullptr: the layout has no such row
    const char* slotOlder;
    SlotRule rule = SlotRule::Text;
};

// Sections A to C.2 (page 1) and C.3 to E.1 (page 2).
const std::vector<SlotMap>& EmployerPage1Map();
const std::vector<SlotMap>& EmployerPage2Map();

// Clears the page's slots, then writes the employer's values into them. `employer` is the
// angajator element of the declaration.
void FillEmployerPage1(rr::preview::Report& page, pugi::xml_node employer, bool layout2018);
void FillEmployerPage2(rr::preview::Report& page, pugi::xml_node employer, bool layout2018);

} // namespace rr::declarations::d112annexes
