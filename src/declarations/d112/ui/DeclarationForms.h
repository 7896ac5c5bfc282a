#pragma once
// The form of the monthly declaration, created once at start-up and opened from the
// contributions form's "Declaratie unica 112" (and, when it comes, from the reporting menu).

namespace rr::declarations::d112 {

class TfDeclUnica;
extern TfDeclUnica* fDeclUnica;

void RegisterDeclarationForms();

} // namespace rr::declarations::d112
