#pragma once
// "CENTRALIZATOR SPORURI": the month's bonuses by section (or by staff type) and bonus kind,
// with the number of persons and the amount, each section's total and the grand total. The
// caller fills QRLabel3 (the period text); Datal is the print date.

#include "preview/Report.h"

#include <string>
#include <unordered_map>

namespace rr::data { class Tdm; }

namespace rr::statements {

class TqrDetaliiSporuri : public rr::preview::Report {
public:
    TqrDetaliiSporuri(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // calcul_desfasurator_sporuri of the month: parameters :luna, :anul, :functie.
    static std::string sql(const std::string& prefixSchema);
    // The same by section for the sections of :sectii (an integer array): :luna, :anul, :sectii.
    static std::string sqlSections(const std::string& prefixSchema);

private:
    rr::data::Tdm& dm_;
};

} // namespace rr::statements
