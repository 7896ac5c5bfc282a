#pragma once
// The payslips of May 2011: the period text QRLabel3. Rows: calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrFlutMai : public PayslipLayout {
public:
    explicit TqrFlutMai(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
