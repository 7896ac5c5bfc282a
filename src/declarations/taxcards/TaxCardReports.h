#pragma once
// The printed forms of the tax-card menu's checks and lists:
//   TqrVerificareFise       "Raport verificare corectitudine date din fisele fiscale" (A4
//                           portrait) over the rows of `verif`: section, name and the marks of
//                           the three situations; label numefirma;
//   TqrListaImpozit         "IMPOZIT PE SALARII" (Letter portrait): month by month, grouped by
//                           idsectie with the section's sums, and the TOTAL; label numefirma;
//   TqrBorderouFiseFiscale  the bordereau of the tax cards (A4 portrait): one line per card with
//                           its marks under 1 (base function), 2 (outside it) and 3 (rectified,
//                           rectf 0), the totals by kind; the caller fills the labels cui,
//                           numefirma, adresa, pers, telefon, anul, nr_are, impozit_are,
//                           nr_afara, impozit_afara, QRLabel28, QRLabel27, nume, functia.

#include "preview/Report.h"

namespace rr::declarations::taxcards {

class TqrVerificareFise : public rr::preview::Report {
public:
    explicit TqrVerificareFise(rr::data::Dataset* verif);
};

class TqrListaImpozit : public rr::preview::Report {
public:
    explicit TqrListaImpozit(rr::data::Dataset* rows);
};

class TqrBorderouFiseFiscale : public rr::preview::Report {
public:
    explicit TqrBorderouFiseFiscale(rr::data::Dataset* rows);
};

} // namespace rr::declarations::taxcards
