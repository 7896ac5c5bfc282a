#pragma once
// "TOTAL GENERAL STATE": the totals of the sections whose statements were just printed, one
// row per section and their sum, with the signature block. Rows: calcul_centralizator
// narrowed to those sections. The caller fills no label.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrStatLichidareTotal : public PaySummary {
public:
    explicit TqrStatLichidareTotal(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_centralizator of the month for the sections of :sectii (an integer array, e.g.
    // "{3,5}"), with the parameters :luna, :anul, :sectii ($1..$3).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
