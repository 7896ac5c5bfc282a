#pragma once
// The list of one deduction: one line per person who owes it, grouped by section (or by staff
// type) with the amount to withhold, the amount withheld and what is carried to the next month
// ("Debit luna urmatoare": the column title QRLabel8, the line QRExpr5, the section's total
// QRExpr8 and the grand total QRExpr3, shown or hidden together by SetDebitColumn). Labels
// filled by the caller: QRLabel2 (the period text), QRLabel10 (the deduction's name) and lm
// (designed "medicale asigurari", enabled and captioned by the caller).

#include "preview/Report.h"

#include <string>
#include <unordered_map>

namespace rr::data { class Tdm; }

namespace rr::statements {

class TqrBorderouRetineri : public rr::preview::Report {
public:
    TqrBorderouRetineri(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // Shows or hides the four parts of the debit column.
    void SetDebitColumn(bool shown);
    // Whether the groups are staff types (the deduction list by staff type).
    bool ByStaffType = false;

    // calcul_borderou_retinere of the month: parameters :luna, :anul, :idretinere, :functie,
    // :proportie.
    static std::string sql(const std::string& prefixSchema);
    // The same for the sections of :sectii (an integer array): :luna, :anul, :idretinere,
    // :proportie, :sectii.
    static std::string sqlSections(const std::string& prefixSchema);
    // The rows of the sections of one work point: :luna, :anul, :idretinere, :id_punctlucru.
    static std::string sqlWorkPoint(const std::string& prefixSchema);

private:
    rr::data::Tdm& dm_;
    std::unordered_map<long long, std::string> sections_;
};

} // namespace rr::statements
