#pragma once
// The reporting menu behind the main window's "Raportari" and the unemployment declaration
// form it opens, created once at start-up.

namespace rr::declarations::insurance {

class TfRaportari;
extern TfRaportari* fRaportari;
class TfSomaj;
extern TfSomaj* fSomaj;
class TfPensii;
extern TfPensii* fPensii;
class TfDecItm;
extern TfDecItm* fDecItm;

class TfPersRec;
extern TfPersRec* fPersRec;
class TfRectificativa;
extern TfRectificativa* fRectificativa;
class TfConcediiRectificate;
extern TfConcediiRectificate* fConcediiRectificate;
class TfSanatate;
extern TfSanatate* fSanatate;
class TfCumulFirme;
extern TfCumulFirme* fCumulFirme;

// "Rectificari": the section chooser, then the picker over that section's employees (the
// employees dataset filtered while it is open, unfiltered after in every case).
void OpenRectifications();

void RegisterInsuranceForms();

} // namespace rr::declarations::insurance
