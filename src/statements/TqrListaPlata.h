#pragma once
// "LISTA PLATA CASIERIE": the persons of the working month paid at the cashier's desk, grouped
// by section (the section's name from the company's sections), numbered over the whole list,
// each with the name, the personal code, the post, the amount paid in cash (the rest to pay
// less its card part, in whole lei) and a dotted line to sign on; "TOTAL" of each
// section, "Total general" and the signature block (90 characters wide, the last signer
// "Intocmit"). Labels filled by the caller: luna (the month's name) and anul (" - " and the
// year).

#include "preview/Report.h"

#include <string>
#include <unordered_map>

namespace rr::data { class Tdm; }

namespace rr::statements {

class TqrListaPlata : public rr::preview::Report {
public:
    TqrListaPlata(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The pay lines of the month with a cash part (restplata_numerar, the rest to pay less what
    // the month's card accounts hold): the person has no account row, or the accounts do not
    // hold the whole rest. Parameters :luna, :anul, :sectii (an integer array; empty: every
    // section) and :persoane (an integer array; empty: every person). Ordered by section id,
    // nume, prenume.
    static std::string sql(const std::string& prefixSchema);
    // The university list (every section): the pay lines of the persons whose accounts of the
    // month hold nothing to be paid (no row, or a sum of sumalichidare of 0), with the rest to
    // pay as the pay calculation gives it. Parameters :luna, :anul.
    static std::string sqlUniversity(const std::string& prefixSchema);

    // The width of the signature block, in characters.
    static constexpr int kSignatureWidth = 90;

private:
    rr::data::Tdm& dm_;
    std::unordered_map<long long, std::string> sections_;
};

} // namespace rr::statements
