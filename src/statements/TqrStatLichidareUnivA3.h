#pragma once
// The A3 pay register of the client variant: the company lines t1..t3 (the address with its
// county), the period text QRLabel2, the section's total caption QRLabel49, the print date
// Datal, the parent-leave total L192020_total and the signature block. Rows: calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrStatLichidareUnivA3 : public PayRegister {
public:
    explicit TqrStatLichidareUnivA3(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
