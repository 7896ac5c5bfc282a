#pragma once
// The reporting menu behind the main window's "Raportari" and the unemployment declaration
// form it opens, created once at start-up.

namespace rr::declarations::insurance {

class TfRaportari;
extern TfRaportari* fRaportari;
class TfSomaj;
extern TfSomaj* fSomaj;

void RegisterInsuranceForms();

} // namespace rr::declarations::insurance
