#pragma once
// The income sections of an insured person, from 2014: E1, the income and tax of the base
// contract, and E2, the income outside it (the other contracts, the court-decision sums moved
// out of the base contract, the technical unemployment of earlier months). One E1 and one E2 per
// person: every line of the person reads the element written so far, removes it and writes it
// again with its own figures added, so the sections end after the person's other sections.
//
// The figures are the pay engine's: the columns of the line, its JSON text, the special regimes
// of the line and the person's other sums of the month as `stat_alte_sume` gives them.

#include "declarations/d112/InsuredPerson.h"

namespace rr::declarations::d112 {

// E1 and E2 of the line, from 2014 (nothing before).
void WriteSectionsE1E2(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const SpecialRegimes& special,
                       const OtherIncome& other);

} // namespace rr::declarations::d112
