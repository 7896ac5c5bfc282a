#pragma once
// The informative list of the yearly return: the tax withheld at source from the persons of
// the civil-contract register in the working year, one line per person (kind of income,
// payment regime, the year's base and tax), the totals at the end; A4 landscape. The labels
// QRLabel2 (company name), QRLabel3 (year), QRLabel19 and QRLabel20 (the totals) are the
// caller's to set.

#include "preview/Report.h"

#include <string>

namespace rr::data { class Query; class Tdm; }

namespace rr::declarations::d205 {

// The list's query over the open company's register and the year's payments (parameter
// :anul): rows ordered by the kind's text (persons of a kind without one last), then the
// full name, then the first name.
std::string InformativeListSql(const std::string& prefixSchema);
// Its totals (nulls as 0) over the same rows.
std::string InformativeTotalsSql(const std::string& prefixSchema);

class Tqr2052 : public rr::preview::Report {
public:
    explicit Tqr2052(rr::data::Dataset* rows = nullptr);
};

} // namespace rr::declarations::d205
