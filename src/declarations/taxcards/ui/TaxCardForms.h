#pragma once
// The tax-card menu, created once at start-up before the reporting menu that opens it.

namespace rr::declarations::taxcards {

class TfFiseFiscale;
extern TfFiseFiscale* fFiseFiscale;

void RegisterTaxCardForms();

} // namespace rr::declarations::taxcards
