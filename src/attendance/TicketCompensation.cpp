#include "attendance/TicketCompensation.h"

#include "attendance/PayCalculationTrial.h"
#include "data/ClosedMonth.h"
#include "data/Connection.h"
#include "ground/Dialogs.h"

#include <algorithm>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Tdm;
using rr::data::Value;

TicketCompensationSplit ComputeTicketCompensation(const TicketCompensationInputs& in)
{
    using S = TicketCompensationSplit::Status;
    TicketCompensationSplit out;
    long long Q = in.numartichete + in.tichete_retinute + in.nrtichete_avans;
    const Decimal norm = Decimal::fromInt(in.zilelucratoare) * in.orepezi;
    if (in.zilelucratoare <= 0 || in.orepezi <= Decimal{} || norm <= Decimal{}) {
        out.status = S::NoNorm;
        return out;
    }
    const long long H = TruncateWhole(in.orelucrate + Decimal::fromInt(in.zileco + in.zlp) * in.orepezi +
                                      Decimal::fromInt(in.oreinvoire));
    const long long Mn = TruncateWhole(Decimal::fromInt(in.salminim) * Decimal::fromInt(H) / norm);
    out.proratedMinimum = Mn;
    const long long Gm = in.grossWithoutLeave;
    long long W = 0;
    if (Gm < Mn) {
        if (in.tichetbrut <= Decimal{}) {
            out.status = S::NoTicketValue;
            return out;
        }
        W = std::min(Q, RoundWhole(Decimal::fromInt(Mn - Gm) / in.tichetbrut));
        Q -= W;
    }
    if (Q < in.nrtichete_avans) {
        out.status = S::AdvanceTooBig;
        return out;
    }
    out.numartichete = Q - in.nrtichete_avans;
    out.tichete_retinute = W;
    out.suma_tichete_compensate = RoundWhole(in.tichetbrut * Decimal::fromInt(W));
    out.suma_compensare_n = Gm < Mn ? Mn - Gm : 0;
    return out;
}

namespace {

long long wholeText(const rr::data::Result& r, int col)
{
    return RoundWhole(Decimal::parse(r.text(0, col)).value_or(Decimal{}));
}
Decimal decimalText(const rr::data::Result& r, int col)
{
    return Decimal::parse(r.text(0, col)).value_or(Decimal{});
}

} // namespace

TicketCompensationOutcome RecalcTicketCompensation(Tdm& dm, long long payLineId)
{
    using O = TicketCompensationOutcome;
    if (!dm.Corvela) return O::SwitchOff;
    rr::data::Transaction tx(dm.db);
    // the company row before the pay line, as the month close takes them
    rr::data::HoldCompanyMonth(dm.db, dm.prefixSchema);
    auto r = dm.db.execParams(
        "select coalesce(sa.numartichete, 0), coalesce(sa.tichete_retinute, 0), coalesce(sa.nrtichete_avans, 0), "
        "coalesce(pe.orepezi, 0), coalesce(sa.orelucrate, 0), coalesce(sa.zileco, 0), coalesce(sa.zlp, 0), "
        "coalesce(sa.oreinvoire, 0), coalesce(pa.salminim, 0), coalesce(pa.zilelucratoare, 0), "
        "coalesce(pa.tichetbrut, 0) "
        "from " + dm.prefixSchema + "salarizare sa join " + dm.prefixSchema + "personal pe on pe.id = sa.idpers "
        "left join " + dm.prefixSchema + "parametri pa on pa.luna = sa.luna and pa.anul = sa.anul "
        "where sa.id = $1 for update of sa",
        {payLineId});
    if (r.rows() == 0) return O::NoPayLine;
    TicketCompensationInputs in;
    in.numartichete = wholeText(r, 0);
    in.tichete_retinute = wholeText(r, 1);
    in.nrtichete_avans = wholeText(r, 2);
    in.orepezi = decimalText(r, 3);
    in.orelucrate = decimalText(r, 4);
    in.zileco = wholeText(r, 5);
    in.zlp = wholeText(r, 6);
    in.oreinvoire = wholeText(r, 7);
    in.salminim = wholeText(r, 8);
    in.zilelucratoare = wholeText(r, 9);
    in.tichetbrut = decimalText(r, 10);

    auto key = ReadPayLineKey(dm, payLineId);
    if (!key) return O::NoPayLine;
    auto calc = CalculateWithPayLine(dm, *key, {});
    if (!calc) return O::NoPayLine;
    // The gross without medical leave and without an earlier compensation: calcul_stat's salbrut
    // pays the compensation of the tickets, so the earlier one comes off (else every run would
    // find a smaller shortfall than the last).
    in.grossWithoutLeave = WholeLei(*calc, "salbrut") - WholeLei(*calc, "suma_cmu") - WholeLei(*calc, "suma_cmru") -
                           WholeLei(*calc, "suma_cma") - WholeLei(*calc, "suma_cml") - WholeLei(*calc, "suma_cmr") -
                           WholeLei(*calc, "suma_tichete_compensate");

    const TicketCompensationSplit s = ComputeTicketCompensation(in);
    switch (s.status) {
    case TicketCompensationSplit::Status::NoNorm:
        rr::dialogs().warning(kTicketNoNorm, "ATENTIE!");
        return O::NoNorm;
    case TicketCompensationSplit::Status::NoTicketValue:
        rr::dialogs().warning(kTicketNoValue, "ATENTIE!");
        return O::NoTicketValue;
    case TicketCompensationSplit::Status::AdvanceTooBig:
        return O::AdvanceTooBig;
    case TicketCompensationSplit::Status::Written:
        break;
    }
    dm.db.execParams("update " + dm.prefixSchema +
                         "salarizare set numartichete = $1, tichete_retinute = $2, suma_tichete_compensate = $3, "
                         "suma_compensare_n = $4 where id = $5",
                     {s.numartichete, s.tichete_retinute, s.suma_tichete_compensate, s.suma_compensare_n, payLineId});
    tx.commit();
    return O::Written;
}

} // namespace rr::attendance
