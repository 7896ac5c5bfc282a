#pragma once
// The printed fiscal sheet, the authority's form 210, of one tax card: a row of `dec210`
// (TaxCards.h) on an A4 portrait page, each card on a page of its own. The free labels `an`
// (the year), `are` / `nuare` (the mark of the base function or of a job outside it), `rec`
// (the mark of a rectifying sheet), `cod_a`, `nume`, `adresa` (the employer) and `numer`,
// `functie` (the signatory) are the caller's to set; unset, they print blank, except `numer`
// and `functie`, which read "nume" and "functia".

#include "preview/Report.h"

namespace rr::declarations::taxcards {

class TqrListareFisaFiscala : public rr::preview::Report {
public:
    explicit TqrListareFisaFiscala(rr::data::Dataset* dec210 = nullptr);
};

} // namespace rr::declarations::taxcards
