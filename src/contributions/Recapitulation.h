#pragma once
// The recapitulation of the month ("Afiseaza situatie recapitulativa"): one row of month totals
// of the pay engine over the ticked sections of the company or of one work point
// (calcul_recapitulatie, the sections given as an argument: two clerks printing different
// sections never meet), printed as TqrRecapitulatie (every pay indicator split into the time
// worked and the sick pay borne by the employer, "CM unitate", or by the fund, "CM asig.") and
// TqrRecapitulatie2 (the card amounts of each bank with the same split, the rest to pay, the
// signature block).
#include "preview/Report.h"
#include "ground/Decimal.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::contributions {

// What any scope but the whole company or a work point tells.
inline constexpr const char* kRecapScope = "Selectati <<Toate sectiile>> sau <<Punct de lucru/sursa finantare>> !";

// The one row of calcul_recapitulatie: numbers by column, and the names (dens*, denr*, denb*).
struct RecapRow {
    std::map<std::string, rr::Decimal> num;
    std::map<std::string, std::string> text;
    rr::Decimal operator[](const std::string& column) const;
    std::string name(const std::string& column) const;
};

// The month's row for the sections; workPoint -1 for the whole company, else a work point.
RecapRow ReadRecapitulation(rr::data::Tdm& dm, const std::vector<long long>& sections, long long workPoint);

// One printed line: the caption and the six columns "Total", "Timp lucrat", "TL + CM unitate",
// "Total med.", "CM unitate", "CM asig." (texts, as printed: "0" for the fixed zeros, empty
// where nothing prints).
struct RecapLine {
    std::string caption;
    std::array<std::string, 6> cells;
};
std::vector<RecapLine> RecapitulationLines(const RecapRow& r);
std::vector<RecapLine> CardRecapitulationLines(const RecapRow& r);

// Whether the "Alte drepturi" cells of the first three columns stay blank: the month of May 2011
// of a schools company (tipsalarizare 1) whose parameters name another schema (schemacealalta
// longer than 10 characters once trimmed), whose other rights were paid through that schema.
bool OtherRightsBlank(const std::string& schemacealalta, int luna, int anul, int tipsalarizare);

class TqrRecapitulatie : public rr::preview::Report {
public:
    TqrRecapitulatie(rr::data::Tdm& dm, const std::string& title, const std::vector<RecapLine>& lines,
                     const std::string& period, const std::string& sursa, bool signatures);
};

// Computes and shows both reports for the scope of the contributions form (0 all sections,
// 3 a work point; any other scope gives kRecapScope, returned, and shows nothing).
std::optional<std::string> ShowRecapitulation(rr::data::Tdm& dm, const std::vector<long long>& sections, int scope,
                                              long long workPoint, const std::string& workPointName,
                                              const std::function<void(rr::preview::Report&)>& preview);

} // namespace rr::contributions
