#include "attendance/LeaveBases.h"

#include "data/Tdm.h"

#include <cstdio>
#include <optional>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Value;

namespace {

Decimal dec(const std::optional<std::string>& text)
{
    if (!text) return Decimal();
    return Decimal::parse(*text).value_or(Decimal());
}

// A whole number from a server text (amounts and counts are whole; a fraction rounds half up).
long long whole(const std::optional<std::string>& text) { return dec(text).round(0).raw() / Decimal::kOne; }
bool flag(const std::optional<std::string>& text) { return text && (*text == "t" || *text == "true"); }

std::string k(const char* column, int slot) { return column + std::to_string(slot); }

} // namespace

YearMonth MonthBefore(YearMonth m)
{
    if (m.luna <= 1) return {12, m.anul - 1};
    return {m.luna - 1, m.anul};
}

bool IncentivesFromTable(YearMonth slot) { return slot.anul > 2020 || (slot.anul == 2020 && slot.luna >= 3); }

SickBaseSlot ComputeSickBaseSlot(const SickBaseInputs& in)
{
    SickBaseSlot out;
    long long days = 0;
    if (in.orepezi > Decimal()) days = (in.hours / in.orepezi).round(0).raw() / Decimal::kOne;
    days += in.dayCounts;
    if (in.workingDays > 0 && days > in.workingDays) days = in.workingDays;
    out.zc = days;
    out.zl = in.workingDays;

    long long gross = in.salbrut;
    if (in.workingYear >= 2020 && in.zileSt != 0 && in.incasatSt) gross -= in.sumaSt;
    out.baza = gross + in.incentives;
    const bool share = in.zileSt != 0 && (in.slot.anul >= 2020 || !in.csSt);
    if (share && in.workingDays > 0)
        out.baza += (Decimal::fromInt(in.zileSt) * Decimal::fromInt(in.salminim) / Decimal::fromInt(in.workingDays))
                        .round(0)
                        .raw() /
                    Decimal::kOne;
    return out;
}

void EnsureBaseRow(rr::data::Tdm& dm, long long idpers)
{
    dm.db.execParams("insert into " + dm.prefixSchema + "bazacalcul (idpers) values ($1) on conflict (idpers) do nothing",
                     {Value(idpers)});
}

int TakeOverSickBase(rr::data::Tdm& dm, rr::data::Dataset& base, long long idpers)
{
    const std::string& s = dm.prefixSchema;
    auto person = dm.db.execParams("select orepezi::numeric::text, to_char(dataangajarii, 'YYYYMM') from " + s +
                                       "personal where id = $1",
                                   {Value(idpers)});
    if (person.empty()) return 0;
    const Decimal orepezi = dec(person.value(0, 0));
    const std::string hired = person.value(0, 1).value_or("");

    int filled = 0;
    YearMonth m{dm.lunaCurenta, dm.anulCurent};
    for (int slot = 1; slot <= 12; ++slot) {
        m = MonthBefore(m);
        auto line = dm.db.execParams(
            "select coalesce(orelucrate, 0) + coalesce(ore_invoire_retribuite, 0) + coalesce(orestopproductie, 0), "
            "coalesce(round(zileco), 0) + coalesce(round(zilecmu), 0) + coalesce(round(zilecmbfunass), 0) + "
            "coalesce(round(zilecmfambp), 0) + coalesce(round(zilecmriscu), 0) + coalesce(round(zlp), 0) + "
            "coalesce(round(zile_st), 0) + coalesce(round(zile_crestere_copil), 0) + coalesce(round(zile_detasare), 0) + "
            "coalesce(round(zile_lg192020), 0), "
            "salbrut, zile_st, suma_st, incasat_st, cs_st, stimulente from " +
                s + "salarizare where idpers = $1 and luna = $2 and anul = $3 order by id limit 1",
            {Value(idpers), Value(m.luna), Value(m.anul)});
        if (line.empty()) continue;
        auto month = dm.db.execParams("select zilelucratoare, salminim from " + s + "parametri where luna = $1 and anul = $2",
                                      {Value(m.luna), Value(m.anul)});
        SickBaseInputs in;
        in.slot = m;
        in.workingYear = dm.anulCurent;
        in.hours = dec(line.value(0, 0));
        in.orepezi = orepezi;
        in.dayCounts = whole(line.value(0, 1));
        in.salbrut = whole(line.value(0, 2));
        in.zileSt = whole(line.value(0, 3));
        in.sumaSt = whole(line.value(0, 4));
        in.incasatSt = flag(line.value(0, 5));
        in.csSt = flag(line.value(0, 6));
        if (!month.empty()) {
            in.workingDays = whole(month.value(0, 0));
            in.salminim = whole(month.value(0, 1));
        }
        if (IncentivesFromTable(m)) {
            auto sum = dm.db.execParams("select coalesce(sum(suma_bruta), 0) from " + s +
                                            "stimulente where idpers = $1 and luna = $2 and anul = $3 and plata_cam = 't'",
                                        {Value(idpers), Value(m.luna), Value(m.anul)});
            in.incentives = whole(sum.scalar());
        } else {
            in.incentives = whole(line.value(0, 7));
        }
        const SickBaseSlot out = ComputeSickBaseSlot(in);
        base.field(k("luna", slot)) = Value(m.luna);
        base.field(k("anul", slot)) = Value(m.anul);
        // the month's income as the sick-pay base takes it: at most twelve minimum wages of it
        auto capped = dm.db.execParams("select trunc(" + s + "baza_cm_plafonata($1::numeric, $2, $3))::bigint",
                                       {Value(out.baza), Value(m.luna), Value(m.anul)});
        base.field(k("bazacm", slot)) = Value(whole(capped.scalar()));
        base.field(k("zc", slot)) = Value(out.zc);
        base.field(k("zl", slot)) = Value(out.zl);
        ++filled;
        char ym[16];
        std::snprintf(ym, sizeof ym, "%04d%02d", m.anul, m.luna);
        if (hired == ym) break;
    }
    return filled;
}

int TakeOverHolidayBase(rr::data::Tdm& dm, rr::data::Dataset& base, long long idpers)
{
    const std::string& s = dm.prefixSchema;
    int filled = 0;
    YearMonth m{dm.lunaCurenta, dm.anulCurent};
    for (int slot = 1; slot <= 3; ++slot) {
        m = MonthBefore(m);
        auto line = dm.db.execParams("select sa.bazaco, p.zilelucratoare from " + s + "salarizare sa left join " + s +
                                         "parametri p on p.luna = sa.luna and p.anul = sa.anul "
                                         "where sa.idpers = $1 and sa.luna = $2 and sa.anul = $3 order by sa.id limit 1",
                                     {Value(idpers), Value(m.luna), Value(m.anul)});
        if (line.empty()) continue;
        base.field(k("bazaco", slot)) = Value(whole(line.value(0, 0)));
        base.field(k("zco", slot)) = Value(whole(line.value(0, 1)));
        ++filled;
    }
    return filled;
}

} // namespace rr::attendance
