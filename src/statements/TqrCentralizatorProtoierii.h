#pragma once
// The summary of the deaneries by staff type: the company name numefirma, the period text
// QRLabel2, the staff type QRLabel12 ("TOTAL", "CLER", "NECLER"), the signers popa1 and popa2,
// the edit line `program` and the print date Datal. Rows: calcul_centralizator with the staff
// type.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrCentralizatorProtoierii : public PaySummary {
public:
    explicit TqrCentralizatorProtoierii(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_centralizator(:luna, :anul, false, :tip) ($1..$3; :tip 0 all, 1 clergy, 2 the others).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
