#pragma once
// The contributions form "Viramente", created once at start-up after the pay-run menu, whose
// button 8 "Lista viramente" opens it.

namespace rr::contributions {

class TfViramente;

struct ContributionsForms {
    TfViramente* fViramente = nullptr;
};
ContributionsForms& contributionsForms();

void RegisterContributionsForms();

} // namespace rr::contributions
