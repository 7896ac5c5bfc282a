#pragma once
// The client payslips of university companies, with the hourly pay and the cumulated posts;
// the period from the working month (the caller fills nothing). Rows: calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrFlutDunmere : public PayslipLayout {
public:
    explicit TqrFlutDunmere(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_stat of a section: :idsectie, :luna, :anul, :ordonare ($1..$4).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
