#pragma once
// The payslips of the client variant: the period text QRLabel3. Rows: calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrFluturasLichidateUniv : public PayslipLayout {
public:
    explicit TqrFluturasLichidateUniv(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
