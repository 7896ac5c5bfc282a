#include "personnel/BonusGrossToNet.h"

#include <cstdint>

namespace rr::personnel {

rr::Decimal WholeLeiOfPercent(rr::Decimal percent, rr::Decimal amount)
{
    // percent x amount is exact at four decimals when the amount is whole; the division by
    // 100 and the rounding are done once, on the raw ten-thousandths.
    const std::int64_t raw = (percent * amount).raw();
    constexpr std::int64_t unit = 100 * rr::Decimal::kOne;
    std::int64_t whole = raw / unit;
    const std::int64_t rest = raw % unit;
    if (rest * 2 >= unit) ++whole;
    else if (rest * 2 <= -unit) --whole;
    return rr::Decimal::fromInt(whole);
}

BonusNet ComputeBonusNet(rr::Decimal primabruta, const BonusSwitches& who, const BonusPercents& rates)
{
    BonusNet r;
    r.primabruta = primabruta.round(0);
    const rr::Decimal zero;
    auto contribution = [&](bool pays, rr::Decimal percent) {
        if (!pays) return zero;
        rr::Decimal v = WholeLeiOfPercent(percent, r.primabruta);
        // At least 1 leu of a contribution the person pays at a positive rate.
        if (v == zero && r.primabruta > zero && percent > zero) v = rr::Decimal::fromInt(1);
        return v;
    };
    r.prima_somaj = contribution(who.platestesomaj, rates.somaj);
    r.prima_cas = contribution(who.platestecas, rates.cas);
    r.prima_sanatate = contribution(who.platestecass, rates.cass);
    if (who.platesteimpozit) {
        const rr::Decimal base = r.primabruta - r.prima_somaj - r.prima_cas - r.prima_sanatate;
        r.prima_impozit = WholeLeiOfPercent(rates.impozit, base);
    }
    r.primaneta = r.primabruta - r.prima_cas - r.prima_sanatate - r.prima_somaj - r.prima_impozit;
    return r;
}

} // namespace rr::personnel
