#pragma once
// The payslips of university companies, with the hourly pay and the cumulated posts; the
// period from the working month (the caller fills nothing). Rows: prepare_fluturasi_ostrevan.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrFlutOstrevan : public PayslipLayout {
public:
    explicit TqrFlutOstrevan(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // prepare_fluturasi_ostrevan: :luna, :anul, :idsectie, :ordonare ($1..$4).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
