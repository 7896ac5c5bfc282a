#pragma once
// The summary of May 2011: the month's summary rows and, at the foot, the totals of the
// second schema's summary (OtherRows, calcul_centralizator of that schema with kind 1) and the
// two added together; the period text QRLabel119 and the signature block.

#include "statements/StatementLayouts.h"

#include <array>

namespace rr::statements {

class TqrCentralizatorMai : public PaySummary {
public:
    explicit TqrCentralizatorMai(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The second schema's summary rows (the caller opens them with sqlOther()).
    rr::data::Dataset* OtherRows = nullptr;

    // The eight running totals, whole lei, of the second schema's rows in this order: salbrut,
    // cas, cass, impozit, salnet, retineri, restplata, restplata_cu_card. Set to 0 by the
    // caller; the form sums the second schema's rows into them once at each layout.
    std::array<long long, 8> totaluri{};
    static const std::array<const char*, 8>& totalColumns();

    // calcul_centralizator(:luna, :anul, false, 1) of the other company's schema, written as a
    // quoted identifier. The name must be a company schema ("salarii" and four or more digits);
    // another name throws rr::data::DbError.
    static std::string sqlOther(const std::string& schemaName);
};

} // namespace rr::statements
