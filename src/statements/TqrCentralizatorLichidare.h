#pragma once
// The summary of the month's pay statements: one row per section (by function: per staff
// type; by work point: per work point), the grand total and the signature block; the period
// text QRLabel2 and the print date Datal. Rows: calcul_centralizator.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrCentralizatorLichidare : public PaySummary {
public:
    explicit TqrCentralizatorLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_centralizator of the month, parameters :luna, :anul, :functie ($1..$3).
    static std::string sql(const std::string& prefixSchema);
    // The same for the sections of :sectii (an integer array, "{3,5}"): :luna, :anul, :functie, :sectii.
    static std::string sqlSections(const std::string& prefixSchema);
    // The sums of the sections of each work point, one row per work point that has sections
    // (`nume` the work point), ordered by its name: parameters :luna, :anul.
    static std::string sqlWorkPoints(const std::string& prefixSchema);
};

} // namespace rr::statements
