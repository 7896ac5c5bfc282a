#include "payschemes/Incentives.h"

#include "data/Tdm.h"

namespace rr::payschemes {

bool IncentiveSplitOffered(int luna, int anul) { return (anul == 2020 && luna >= 3) || anul > 2020; }

IncentiveSums SumIncentiveRows(rr::data::Tdm& dm, long long idpers)
{
    auto r = dm.db.execParams(
        "select coalesce(sum(round(coalesce(suma_bruta,0))),0), coalesce(sum(round(coalesce(suma_cas,0))),0), "
        "coalesce(sum(round(coalesce(suma_cass,0))),0), coalesce(sum(round(coalesce(suma_imp,0))),0), "
        "coalesce(sum(round(coalesce(suma_neta,0))),0) from " + dm.prefixSchema +
            "stimulente where idpers = $1 and luna = $2 and anul = $3",
        {rr::data::Value(idpers), rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
    IncentiveSums s;
    if (r.rows() == 0) return s;
    s.bruta = std::stoll(r.text(0, 0));
    s.cas = std::stoll(r.text(0, 1));
    s.cass = std::stoll(r.text(0, 2));
    s.imp = std::stoll(r.text(0, 3));
    s.neta = std::stoll(r.text(0, 4));
    return s;
}

} // namespace rr::payschemes
