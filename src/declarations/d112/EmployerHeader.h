#pragma once
// The employer element `angajator` of the declaration: identity, addresses and contacts, the
// house of the seat, the work-insurance or work-accident flags and, in the construction
// regime, the turnover of this year and of the last. The facts come from the company row, the
// month's parameters, the seat's health-insurance house and the month's turnover row; the
// element is appended as the root's last child and the run keeps the node it appended.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"

#include "ground/Decimal.h"

#include <optional>
#include <string_view>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::declarations::d112 {

struct Turnover {
    rr::Decimal total, construction, share;               // cifra_afaceri, _constructii, pondere_
    rr::Decimal totalLastYear, constructionLastYear, shareLastYear;   // cifaf1_a, cifaf2_a, pond1_a
};

struct EmployerFacts {
    // the company row
    std::string cui, registrucomertului, numefirma;
    int prefix = 0, sufix = 0;
    std::string localitate, strada, nr, bloc, scara, etaj, apartament, judet;
    int sector = 0;
    std::string telefon, email;
    // the month's parameters
    std::string caen, caencSec;
    rr::Decimal procentcam, procentfambp;
    bool intraOUG144 = false;
    // abreviere of the house marked as the seat
    std::string seatHouse;
    Turnover turnover;
};

// "Loc, Str. X, nr. 1, ..., sector 3 BUCURESTI" or "..., Judet: J": trimmed.
std::string EmployerAddress(const EmployerFacts& f);
// The risk rate cut (not rounded) to three decimals: 0.2855 gives "0.285".
std::string RiskRateText(const rr::Decimal& rate);

// Appends `angajator` to the root and writes its attributes; returns the element. The run's
// construction regime is f.intraOUG144 from 2019 on (ConstructionRegime).
pugi::xml_node WriteEmployerHeader(DeclarationDocument& doc, const Period& period, const EmployerFacts& f);

// The employer's fiscal code as the declaration carries it (its `cif` and its file's name): the
// digits of the code, without the "RO" of a VAT payer that the company data may hold, which the
// format does not take.
std::string DeclaredFiscalCode(std::string_view cui);
bool ConstructionRegime(const Period& period, const EmployerFacts& f);

// A construction share in percent with two decimals, halves away from zero; 0 for a total of 0.
rr::Decimal ConstructionShare(const rr::Decimal& construction, const rr::Decimal& total);

// What the employer header needs, read from the open company: its row of the company list,
// the month's parameters (a missing row leaves the month's facts empty), the house whose
// `sediu` is true (none: seatHouse empty and found false) and the month's turnover row.
struct EmployerRead {
    EmployerFacts facts;
    bool seatFound = false;
};
EmployerRead ReadEmployerFacts(rr::data::Tdm& dm, const Period& period);

} // namespace rr::declarations::d112
