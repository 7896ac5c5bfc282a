#pragma once
// The employer's sections of the declaration, appended to `angajator` in the order of the
// format: one A per declared obligation row and the total to pay, B, C1 to C7, D and E1 for
// the contractors, F1 for the seat and one F2 for each fiscal code of work points other than its
// own, and one G for each deceased person of the month when the month has a death aid. The
// writers only read what the run gathered (the totals, the employer's contributions, the
// obligation rows, the form's figures, the work points' sums and the deceased persons).

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/FinalPass.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/Obligations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr::declarations::d112 {

// The form's figures of section B and of the work-accident lines of C3 are in
// EmployerFormFields; the sum the A sections add up to.
std::int64_t WriteEmployerSectionA(const DeclarationDocument& document, const Period& period,
                                   const std::vector<ObligationRow>& rows, const RunTotals& totals);

void WriteEmployerSectionB(const DeclarationDocument& document, const Period& period, const FinalCounts& counts,
                           const RunTotals& totals, const EmployerContributions& c, const EmployerFormFields& form);

// deceasedCount: the month's rows of `decedati` (read from October 2017 on).
void WriteEmployerSectionsC(const DeclarationDocument& document, const Period& period, const RunTotals& totals,
                            const EmployerContributions& c, const EmployerFormFields& form, std::int64_t deceasedCount);

// A work point with the tax sums of the run and the clerk's figures of the table.
struct WorkPointTax {
    std::optional<std::string> codfiscal;
    std::int64_t impozit = 0, impozitzilieri = 0, scutireImpozitConstructii = 0, scutireImpozitDiv = 0,
                 deducereImpozitSportivi = 0, deducereImpozitE4 = 0;
};

// One deceased person of the month.
struct DeceasedPerson {
    std::string cnp, nume, certificat, cnpBeneficiar, beneficiar;
    std::optional<DeclarationDate> dataDeces;
    std::int64_t cuantum = 0;
};

// D and E1; F1 and F2 of the work points against the company's fiscal code: F1 the points
// without a code of their own or with the company's, one F2 per other code in the order the
// codes first come, the amounts of the points of one code summed; G of the deceased persons.
void WriteEmployerSectionsDToG(const DeclarationDocument& document, const Period& period, const RunTotals& totals,
                               const EmployerContributions& c, const std::vector<WorkPointTax>& workPoints,
                               const std::string& companyCode, const std::vector<DeceasedPerson>& deceased);

} // namespace rr::declarations::d112
