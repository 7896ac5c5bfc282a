#pragma once
// The standard pay register of a section (or a project): the company lines t1..t3, the month
// (QRLabel2) and year (QRLabel203), the section's total caption (QRLabel49), the section and
// period line of the foot (QRLabel157), the edit line (QRLabel163), the parent-leave captions
// (parinte1, parinte2) and their total L192020_total, the print date Datal and the signature
// block (certifica, QRLabel12..14). Rows: calcul_stat of the section.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrStatLichidare : public PayRegister {
public:
    explicit TqrStatLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The rows of the register: calcul_stat of the company of the prefix ("salarii0001."),
    // with the parameters :idsectie, :luna, :anul, :ordonare ($1..$4).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
