#pragma once
// "Verificare declaratie": the printed list of a declaration's checks (A4 portrait), one line per
// finding: the number, the name, the code, what is wrong and how it is treated ("REFUZAT",
// "INTREBARE", "Se depune" or "Nu se depune" for the persons without income of the year). Its
// rows are its own (a memory dataset filled from the list); labels numefirma and declaratia.

#include "declarations/DeclarationChecks.h"

#include "preview/Report.h"

#include <memory>

namespace rr::data { class MemoryDataset; }

namespace rr::declarations {

class TqrVerificareDeclaratie : public rr::preview::Report {
public:
    explicit TqrVerificareDeclaratie(const CheckList& list);
    ~TqrVerificareDeclaratie() override;

    // The treatment column's text of a finding.
    static std::string Treatment(const CheckFinding& f);

private:
    std::unique_ptr<rr::data::MemoryDataset> rows_;
};

} // namespace rr::declarations
