#pragma once
// The insured persons of the saved declaration, rebuilt in the format's order. While the run
// builds the document, a person's sections pile up in whatever order the stages reach them;
// the file carries every `asigurat` (in the order the persons were met, after `angajator` and
// whatever else the root holds) with its own attributes in one fixed order and its sections in
// the declared order, each with the attributes the format knows for it and nothing else. The
// `asiguratB11` elements of a B1 line come with it, nested under it. The root's attributes and
// its other children stay as they are.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"

#include <string>
#include <vector>

namespace rr::declarations::d112 {

struct SectionLayout {
    std::string name;                  // "asiguratB1"
    int numbered = 0;                  // B1_1 .. B1_<numbered>
    std::vector<std::string> named;    // carried after the numbered ones, in this order
};

// The sections of an `asigurat`, in the declared order.
const std::vector<SectionLayout>& InsuredSectionOrder();
// The sections nested under B1 lines.
const SectionLayout& NestedB11Layout();
// The person's own attributes for the period, in order.
std::vector<std::string> InsuredAttributes(const Period& period);

// The rebuilt document: a copy of source with every `asigurat` rebuilt as above.
void MergeInsuredSections(const DeclarationDocument& source, DeclarationDocument& target, const Period& period);

} // namespace rr::declarations::d112
