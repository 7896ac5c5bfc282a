#include "attendance/HolidaySpread.h"

#include "data/Connection.h"

namespace rr::attendance {

using rr::Decimal;
using rr::data::Tdm;
using rr::data::Value;

SpreadMonth SpreadRowMonth(int luna, int anul, int k)
{
    const int index = (luna - 1) + k;
    return {index % 12 + 1, anul + index / 12};
}

std::string SpreadRowLabel(const Tdm& dm, int luna, int anul, int k)
{
    const SpreadMonth m = SpreadRowMonth(luna, anul, k);
    return dm.numeLuni.at(std::size_t(m.luna)) + " " + std::to_string(m.anul);
}

long long KeptDeductions(Tdm& dm, long long idpers, int luna, int anul, Decimal tarifar)
{
    auto r = dm.db.execParams("select coalesce(r.einprocent, false), coalesce(nullif(pr.procent, 0), r.procent, 0), coalesce(pr.suma, 0) from " +
                                  dm.prefixSchema + "persoaneretineri as pr, " + dm.prefixSchema +
                                  "retineri as r where pr.idpers = $1 and pr.luna = $2 and pr.anul = $3 "
                                  "and pr.idretinere = r.id and r.sepastreaza = 't'",
                              {idpers, luna, anul});
    long long total = 0;
    for (int i = 0; i < r.rows(); ++i) {
        if (rr::data::isBooleanTrueText(r.text(i, 0)))
            total += RoundWhole(tarifar * Decimal::parse(r.text(i, 1)).value_or(Decimal{}) / Decimal::fromInt(100));
        else
            total += RoundWhole(Decimal::parse(r.text(i, 2)).value_or(Decimal{}));
    }
    return total;
}

std::optional<Decimal> DailyHolidayPay(Tdm& dm, long long payLineId, long long total,
                                       std::vector<PayLineValue> pending, long long& zileco)
{
    auto key = ReadPayLineKey(dm, payLineId);
    if (!key) return std::nullopt;
    if (zileco == 0) zileco = total;
    std::erase_if(pending, [](const PayLineValue& v) { return v.column == "zileco" || v.column == "sumaco"; });
    pending.push_back({"zileco", Value(zileco)});
    pending.push_back({"sumaco", Value(0LL)});
    auto row = CalculateWithPayLine(dm, *key, pending);
    if (!row || zileco == 0) return std::nullopt;
    return DecimalOf(*row, "sumaco") / Decimal::fromInt(zileco);
}

std::optional<SpreadRowAmounts> SpreadRow(long long days, Decimal medieZilnicaCo, long long retineriPastrate,
                                          int workingDays, int anulCurent)
{
    if (workingDays <= 0) return std::nullopt;
    SpreadRowAmounts a;
    a.brut = RoundWhole(Decimal::fromInt(days) * medieZilnicaCo);
    const long long share = days * retineriPastrate / workingDays;
    const Decimal factor = *Decimal::parse(anulCurent >= 2018 ? "0.585" : "0.7014");
    a.avans = RoundWhole(Decimal::fromInt(a.brut) * factor) - share;
    return a;
}

} // namespace rr::attendance
