#pragma once
// The form of the monthly declaration, created once at start-up and opened from the
// contributions form's "Declaratie unica 112" (and, when it comes, from the reporting menu),
// the validator's error window it fills, the deceased persons' form, the archive and the old
// layout's annex 1.2 listing it opens, the active persons' picker of its insured persons' annex
// (created after the form and given to it), and the cumulation folders editor opened from the
// settings form's "Directoare Cumul".

namespace rr::declarations::d112 {

class TfDeclUnica;
extern TfDeclUnica* fDeclUnica;
class TfDirectoareCumul;
extern TfDirectoareCumul* fDirectoareCumul;
class TfErori;
extern TfErori* fErori;
class TfDecedati;
extern TfDecedati* fDecedati;
class TfArhiva;
extern TfArhiva* fArhiva;
class TfAnexa12;
extern TfAnexa12* fAnexa12;
class TfCerePersoaneActive;
extern TfCerePersoaneActive* fCerePersoaneActive;

void RegisterDeclarationForms();

} // namespace rr::declarations::d112
