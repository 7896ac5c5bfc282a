#pragma once
// The contributions form "Viramente", created once at start-up after the pay-run menu, whose
// button 8 "Lista viramente" opens it.

namespace rr::payroll { class TfLichidare; }

namespace rr::contributions {

class TfViramente;
class TfExportNoteContabile;

struct ContributionsForms {
    TfViramente* fViramente = nullptr;
    TfExportNoteContabile* fExportNoteContabile = nullptr;
};
ContributionsForms& contributionsForms();

void RegisterContributionsForms();

// Puts the form behind the pay-run menu's button 8 "Lista viramente".
void PutBehindPayRunMenu(TfViramente& form, rr::payroll::TfLichidare& menu);

} // namespace rr::contributions
