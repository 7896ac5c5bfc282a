#pragma once
// The contributions form "Viramente", created once at start-up after the pay-run menu, whose
// button 8 "Lista viramente" opens it.

namespace rr::payroll { class TfLichidare; }
namespace rr::personnel { class TfPersonalDrepturiBanesti; }
namespace rr::admin { class TfOperatiiSpeciale; }

namespace rr::contributions {

class TfViramente;
class TfExportNoteContabile;
class TfRepartizareNote;
class TfNote;
class TfProiecteIntervale;
class TfOrdinePlata;

struct ContributionsForms {
    TfViramente* fViramente = nullptr;
    TfExportNoteContabile* fExportNoteContabile = nullptr;
    TfRepartizareNote* fRepartizareNote = nullptr;
    TfNote* fNote = nullptr;
    TfProiecteIntervale* fProiecteIntervale = nullptr;
    TfOrdinePlata* fOrdinePlata = nullptr;   // the payment-order register, with its dialogs
};
ContributionsForms& contributionsForms();

void RegisterContributionsForms();

// The note-line editor behind the special-operations menu's "Configurare note contabile".
void PutBehindSpecialOperations(TfNote& form, rr::admin::TfOperatiiSpeciale& menu);

// The share dialogs behind the pay-rights window's note-split buttons.
void PutBehindPayRights(TfRepartizareNote& shares, TfProiecteIntervale& intervals,
                        rr::personnel::TfPersonalDrepturiBanesti& rights);

// Puts the form behind the pay-run menu's button 8 "Lista viramente".
void PutBehindPayRunMenu(TfViramente& form, rr::payroll::TfLichidare& menu);

} // namespace rr::contributions
