#pragma once
// The pay register of the deaneries: the company name numefirma, the period text QRLabel2,
// the three signers QRLabel92, QRLabel93, QRLabel99 (their captions from app.ini), the edit
// line `program` and the print date Datal. Rows: calcul_stat.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrStatLichidareProtoierii : public PayRegister {
public:
    explicit TqrStatLichidareProtoierii(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
