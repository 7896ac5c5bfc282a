#pragma once
// The printed annexes of the pension declaration (the official form "Anexe v. 10/2010"), A4
// landscape, from one run of the declaration (its rows, never read again from the tables):
// annex 1.1, the insured persons in four-line blocks, the column headings on the first page,
// every page closed by the notes and "Nr. fila:" with the page after "00000"; annex 1.2, the
// employer's front page and, on the next page, its back with the address and the signatory.
// The ticks are marks that print only when enabled: "initiala" or "rectificativa", and on
// annex 1.2 "DA" or "NU" of the work-accident contribution owed.

#include "declarations/insurance/PensionDeclaration.h"
#include "preview/Report.h"

#include <memory>
#include <optional>

namespace rr::data { class MemoryDataset; }

namespace rr::declarations::insurance {

class TqrAnexa11 : public rr::preview::Report {
public:
    TqrAnexa11(const PensionRun& run, bool corrective);
    ~TqrAnexa11() override;

private:
    std::unique_ptr<rr::data::MemoryDataset> rows_;
};

// The signatory of the declarations (declaration 1 of `responsabili`).
struct Signatory {
    std::string nume, prenume, functia;
};

class TqrAnexa12 : public rr::preview::Report {
public:
    // Without a signatory the slots print their underscores.
    TqrAnexa12(const PensionRun& run, bool corrective, const std::optional<Signatory>& signatory);
};

// The first signatory of declaration 1, if any.
std::optional<Signatory> ReadSignatory(rr::data::Tdm& dm);

} // namespace rr::declarations::insurance
