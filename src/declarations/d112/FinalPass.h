#pragma once
// The final pass over the insured elements, once every person of the month is complete: the
// counts and the gross pay the employer's section B and the employer's contributions read.
// It reads the document and changes nothing.
//
// - insuredPersonCount: the distinct persons insured for unemployment, as the person loop
//   counted them, lowered by one for every person whose first qualifying B1 is of type 32 or
//   35 with no B1_2;
// - healthInsuredCount: the persons insured for medical leave (asigCI "1");
// - pensionInsuredCount: the persons owing the pension contribution;
// - employeeCount: the persons whose section A or B1 carries an employee type;
// - grossPayTotal: the gross pay of the persons insured for medical leave.
//
// A person with a section A is counted from it alone; otherwise from the B sections in
// document order, the leave flag taken as it stands when each section is met.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"

#include <cstdint>

namespace rr::declarations::d112 {

struct FinalCounts {
    std::int64_t insuredPersonCount = 0, healthInsuredCount = 0, pensionInsuredCount = 0, employeeCount = 0,
                 grossPayTotal = 0;
    friend bool operator==(const FinalCounts&, const FinalCounts&) = default;
};

// The pass over the root's `asigurat` children; insuredPersonCount starts at the count given.
FinalCounts CountInsured(const DeclarationDocument& document, const Period& period, std::int64_t insuredPersonCount);

} // namespace rr::declarations::d112
