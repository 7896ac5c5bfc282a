#pragma once
// The A3 summary of the client variant: the rows of the standard summary on A3 paper, the
// period text QRLabel2, the print date Datal and the signature block.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrCentralizatorLichidareUnivA3 : public PaySummary {
public:
    explicit TqrCentralizatorLichidareUnivA3(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
