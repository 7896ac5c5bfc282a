#pragma once
// The standard payslips: the month QRLabel3, the year QRLabel34 (" - 2024"), the parent-leave
// caption `parinte`; with ShowDetails every bonus and deduction line of the person. Rows:
// calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrFluturasLichidare : public PayslipLayout {
public:
    explicit TqrFluturasLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_stat of a section: :idsectie, :luna, :anul, :ordonare ($1..$4).
    static std::string sql(const std::string& prefixSchema);
    // The persons of :persoane (an integer array, "{12,14}") of the section, in the order of
    // their names: :idsectie, :luna, :anul, :persoane.
    static std::string sqlPersons(const std::string& prefixSchema);
};

} // namespace rr::statements
