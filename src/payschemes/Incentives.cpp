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

namespace {

long long percentOf(long long base, const rr::Decimal& rate)
{
    const rr::Decimal v = (rr::Decimal::fromInt(base) * rate / rr::Decimal::fromInt(100)).round(0);
    return v.raw() / rr::Decimal::kOne;
}

} // namespace

IncentiveAmounts ComputeIncentiveRow(long long gross, bool plataCas, bool plataCass, bool plataImp,
                                     const IncentiveRates& rates)
{
    IncentiveAmounts a;
    a.cas = plataCas ? percentOf(gross, rates.cas) : 0;
    a.cass = plataCass ? percentOf(gross, rates.cass) : 0;
    a.imp = plataImp ? percentOf(gross - a.cas - a.cass, rates.imp) : 0;
    a.neta = gross - a.cas - a.cass - a.imp;
    return a;
}

IncentiveRates IncentiveRatesOf(rr::data::Tdm& dm)
{
    IncentiveRates r;
    auto q = dm.db.execParams("select coalesce(procentcasangajat, 0), coalesce(procentcassangajat, 0), "
                              "coalesce(procentimpozit, 0) from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 limit 1",
                              {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
    if (q.rows() == 0) return r;
    r.cas = rr::Decimal::parse(q.text(0, 0)).value_or(rr::Decimal());
    r.cass = rr::Decimal::parse(q.text(0, 1)).value_or(rr::Decimal());
    r.imp = rr::Decimal::parse(q.text(0, 2)).value_or(rr::Decimal());
    return r;
}

} // namespace rr::payschemes
