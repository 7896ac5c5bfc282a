#pragma once
// The rebuild of the obligations nomenclature of the open company: every row of `obligatii`
// goes, the fifteen default obligations come back in their order, then one obligation for
// each deduction definition (its name, its id, accounts 421 / 4281, no identifier). The whole
// rebuild is one transaction: a statement the server refuses leaves the obligations as they
// were, and the server's message goes to the caller.

#include <vector>

namespace rr::data {
class Tdm;
}

namespace rr::admin {

struct DefaultObligation {
    const char* nume;
    int id_retinere;      // -1: the obligation belongs to no deduction
    const char* contd;
    const char* contc;
    int identificator;
};

// The fifteen default obligations, in the order they are inserted.
const std::vector<DefaultObligation>& DefaultObligations();

// Rebuilds the nomenclature. The obligations dataset is closed during the rebuild and opened
// again afterwards, also when the rebuild failed.
void RebuildObligations(rr::data::Tdm& dm);

} // namespace rr::admin
