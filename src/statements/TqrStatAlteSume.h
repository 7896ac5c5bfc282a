#pragma once
// The statement of other sums: one line per sum of the kind chosen (court decisions, bonuses,
// the thirteenth salary, arrears...) or per research sum of a section, with its contributions,
// tax, net, the period it belongs to, the part paid on cards and the advance; the totals of the
// amounts and the signature block. Header labels filled by the caller: numefirma (the company
// title), QRLabel1 ("Stat plata " and the kind), QRLabel2 (month - year), QRLabel104 ("Sectia: "
// and the section, or empty); the print date Datal.

#include "statements/StatementLayouts.h"

namespace rr::statements {

class TqrStatAlteSume : public ColumnStatement {
public:
    explicit TqrStatAlteSume(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The other sums of a kind (:tip, -1 every kind) of the month for a section (:idsectie, -1
    // the whole company); parameters :luna, :anul, :tip, :idsectie.
    static std::string sql(const std::string& prefixSchema);
    // The research sums of a section in the month: parameters :idsectie, :luna, :anul.
    static std::string sqlCercetare(const std::string& prefixSchema);
};

} // namespace rr::statements
