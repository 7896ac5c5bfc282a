#pragma once
// The B sections of an insured person, for a pay line that is reported neither in A nor in C:
// the contract lines `asiguratB1` (with the exempt and technical-unemployment bases
// `asiguratB11` nested under the line they belong to, a second line for a whole month of
// work-accident leave and one line per special regime), the days and amounts of the month
// `asiguratB2` and the contributions `asiguratB4` (with the construction split `asiguratB41`),
// each one per person holding the sums of all the person's lines, a medical-leave line
// `asiguratB3` per line with leave, and one `asiguratD` per medical-leave certificate.
//
// Every figure comes from the pay engine's line, its working values, its special regimes and
// the certificates the run read; a quotient by a divisor of 0 counts 0. The routines are
// called in the order below, once per line, and add to the run totals.

#include "declarations/d112/InsuredPerson.h"

namespace rr::declarations::d112 {

// What the B sections of one line hand on to each other.
struct BLineValues {
    std::int64_t secondmentDays = 0, secondmentHours = 0, stBaseB1 = 0;
    bool fullMonthLeave = false;
    std::int64_t grossIncome = 0;   // the line's, lowered by an OUG 132 line of type 38
    std::int64_t otherDays = 0, medicalDays = 0, prevB3Days = 0;
};

// The norm text of B1_3: "N", "P<hours>" or "P1".
std::string NormText(const PayLine& line);

void WriteSectionsB1B11(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                        const SpecialRegimes& special, BLineValues& b);
// The medical-leave days of the person's first B3 already written.
std::int64_t PreviousB3Days(const InsuredRun& run, pugi::xml_node insured);
void WriteSectionB2(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    const SpecialRegimes& special, BLineValues& b);
void WriteSectionB3(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    bool hasMonthMedicalLeave, BLineValues& b);
void WriteSectionB4(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    const SpecialRegimes& special, BLineValues& b);
// One `asiguratD` per certificate (codes "02", "03", "04" and "11" skipped); a code that is no
// whole number stops the run (PayLineError) naming the person and the certificate.
void WriteLeaveCertificates(InsuredRun& run, pugi::xml_node insured, const PayLine& line,
                            const std::vector<LeaveCertificate>& certificates);

// All of them in order.
void WriteBSections(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    const SpecialRegimes& special, const PersonFacts& facts);

} // namespace rr::declarations::d112
