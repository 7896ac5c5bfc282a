#pragma once
// The income sections of an insured person, from 2014: E1, the income and tax of the base
// contract, and E2, the income outside it (the other contracts, the court-decision sums moved
// out of the base contract, the technical unemployment of earlier months). One E1 and one E2 per
// person: every line of the person reads the element written so far, removes it and writes it
// again with its own figures added, so the sections end after the person's other sections.
// E3, one element per income of each line with its contributions, taxable base, tax, net amount
// and tax exemptions.
//
// The figures are the pay engine's: the columns of the line, its JSON text, the special regimes
// of the line, the person's other sums of the month as `stat_alte_sume` gives them, and for E3
// the month's tax rate, the deduction brackets, the dependants and the month's bonuses.

#include "declarations/d112/InsuredPerson.h"

namespace rr::declarations::d112 {

// What the taxable base of a line (E1_6, E2_3, the salary's E3_14) leaves out of its gross:
// from 2018 the untaxed sick pay (`medicale_fara_impozit`: maternity, child care, maternal
// risk, Codul fiscal art. 62 lit. c)) and the tax-free slice of a minimum-wage contract
// (`suma_neimpozabila`, OUG 168/2022 art. XXXVII), as the engine's `venitdebaza` leaves them
// out; before 2018 the maternity, child-care and maternal-risk amounts of the line. The
// employee's contributions on the untaxed sick pay (`diferenta_cas`) are added back by the
// caller: the taxable base does not deduct them.
std::int64_t UntaxedPartOfTheGross(const PayLine& line, const Period& period);

// E1 and E2 of the line, from 2014 (nothing before).
void WriteSectionsE1E2(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const SpecialRegimes& special,
                       const OtherIncome& other);

// E3 of the line, from 2014 (nothing before), after its E1 and E2: one element per income, in
// this order: the first two E3 elements of the person's earlier lines moved behind the new E1
// and E2 (the second before the first), one element per other sum, one per special regime and
// per earlier month of technical unemployment reported, and last the salary's own, which takes
// out what the others report. The person's `Timp_E3` follows the tax reported; the tax exempted
// goes to the run total and to the line's sections (for its work point).
void WriteIncomeSections(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const SpecialRegimes& special,
                         const PersonFacts& facts, LineSections& sections);

} // namespace rr::declarations::d112
