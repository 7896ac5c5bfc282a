#include "attendance/AttendanceTools.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "data/rules/AttendanceTotals.h"

#include <chrono>
#include <map>
#include <stdexcept>

namespace rr::attendance {

using rr::data::Dataset;
using rr::data::Tdm;
using rr::data::Value;

namespace {

rr::data::Textra_dm& extra(Tdm& dm)
{
    if (!dm.extra_dm) throw std::runtime_error("Modulul de date al prezentei nu este deschis");
    return *dm.extra_dm;
}

long long number(Dataset& ds, const std::string& column) { return ds.field(column).asLargeInt(); }
// Hours as the sheet keeps them: exact decimals (0 for an empty cell).
rr::Decimal hoursOf(Dataset& ds, const std::string& column) { return ds.field(column).asDecimal(); }

long long wholeNumber(const std::optional<std::string>& text)
{
    auto d = text ? rr::Decimal::parse(*text) : std::nullopt;
    return d ? d->round(0).raw() / rr::Decimal::kOne : 0;
}

// The working day of every person, by id: the exact hours a day (a person of 7.5 hours a day
// keeps his half hour) and whether the norm is uneven.
struct WorkingDay {
    rr::Decimal hours = rr::Decimal::fromInt(8);
    bool uneven = false;
};
std::map<long long, WorkingDay> HoursADay(Tdm& dm)
{
    std::map<long long, WorkingDay> out;
    auto r = dm.db.execParams("select id, coalesce(orepezi, 0)::text, coalesce(norma_inegala, false) from " +
                                  dm.prefixSchema + "personal",
                              {});
    for (int i = 0; i < r.rows(); ++i)
        out[std::atoll(r.rawValue(i, 0))] = {rr::Decimal::parse(r.text(i, 1)).value_or(rr::Decimal()), r.text(i, 2) == "t"};
    return out;
}

WorkingDay HoursOf(const std::map<long long, WorkingDay>& hours, long long idpers)
{
    auto it = hours.find(idpers);
    return it == hours.end() ? WorkingDay{} : it->second;
}

int WorkingDaysOfMonth(Tdm& dm)
{
    auto r = dm.db.execParams("select zilelucratoare from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2",
                              {dm.lunaCurenta, dm.anulCurent});
    return r.empty() ? 0 : int(wholeNumber(r.value(0, 0)));
}

std::string Text(long long v) { return std::to_string(v); }

} // namespace

int IsoWeekday(int year, int month, int day)
{
    using namespace std::chrono;
    return int(weekday{sys_days{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(unsigned(day))}}
                   .iso_encoding());
}

const std::vector<std::string>& IntervalFillCodes()
{
    static const std::vector<std::string> codes{"CFS", "CO", "BO", "CC", "ST"};
    return codes;
}

SheetUnit CurrentSheetUnit(Tdm& dm)
{
    SheetUnit u;
    Dataset& ds = dm.Corvela ? static_cast<Dataset&>(dm.tContrateCercetare) : static_cast<Dataset&>(dm.tSectii);
    if (!ds.active() || ds.isEmpty()) return u;
    u.id = ds.field("id").asLargeInt();
    u.name = ds.field(dm.Corvela ? "numar" : "denumire").asString();
    return u;
}

std::string AnomalyFilterText(Tdm& dm, long long unitId)
{
    return "idsect = '" + Text(unitId) + "' and luna  = " + Text(dm.lunaCurenta) + "  and anul  = " + Text(dm.anulCurent);
}

std::string AllRowsFilterText(Tdm& dm, long long unitId)
{
    return AnomalyFilterText(dm, unitId) + (dm.Corvela ? " and plecat = false" : "");
}

void ApplyAnomalyFilter(Tdm& dm)
{
    Dataset& p = extra(dm).tPrezenta;
    const long long unit = CurrentSheetUnit(dm).id;
    const int workingDays = WorkingDaysOfMonth(dm);
    auto hours = std::make_shared<std::map<long long, WorkingDay>>(HoursADay(dm));
    const bool corvela = dm.Corvela;
    // The row's worked total against its parts, and its norm hours with the leave and the
    // non-worked hours against the month's norm of the person (working days x own hours a day).
    p.setFilter(AnomalyFilterText(dm, unit));
    p.setFilterFunction([hours, workingDays, corvela](Dataset& row) {
        auto n = [&](const char* c) { return hoursOf(row, c); };
        const rr::Decimal norma = n("total_lucrate_norma");
        if (n("total_lucrate") != norma + n("suplim1") + n("stopproductie") + n("oresd") + n("suplim2")) return true;
        const rr::Decimal norm = rr::Decimal::fromInt(workingDays) * HoursOf(*hours, number(row, "idpers")).hours;
        rr::Decimal complete = norma + n("total_nelucrate");
        if (!corvela) complete += n("invoire_retribuita") + n("invoire_neretribuita");
        return complete != norm;
    });
    p.setFiltered(true);
    p.first();
}

void ApplyAllRowsFilter(Tdm& dm)
{
    Dataset& p = extra(dm).tPrezenta;
    p.setFilterFunction({});
    p.setFilter(AllRowsFilterText(dm, CurrentSheetUnit(dm).id));
    p.setFiltered(true);
    p.first();
}

int FillIntervals(Tdm& dm, const IntervalFill& choice)
{
    Dataset& p = extra(dm).tPrezenta;
    struct Row {
        long long id, idpers;
        rr::data::AttendanceDays days;
    };
    const int kept = p.recNo();
    std::vector<Row> rows;
    int i = 0;
    for (p.first(); !p.eof(); p.next(), ++i) {
        if (std::size_t(i) >= choice.ticked.size() || !choice.ticked[std::size_t(i)]) continue;
        Row r{number(p, "id"), number(p, "idpers"), {}};
        r.days.suplim1 = hoursOf(p, "suplim1");
        r.days.stop = hoursOf(p, "stopproductie");
        r.days.suplim2 = hoursOf(p, "suplim2");
        for (int d = 1; d <= 31; ++d) {
            r.days.codes[std::size_t(d)] = p.field("causal_" + std::to_string(d)).asString();
            r.days.hours[std::size_t(d)] = hoursOf(p, "minute_" + std::to_string(d));
        }
        rows.push_back(std::move(r));
    }
    if (rows.empty()) {
        if (kept > 0) p.setRecNo(kept);
        return 0;
    }

    const auto hoursADay = HoursADay(dm);
    const int days = DaysInMonth(dm.anulCurent, dm.lunaCurenta);
    const std::string just = dm.prefixSchema + "justificari";
    {
        // Every ticked person, or none.
        rr::data::Transaction tx(dm.db);
        for (Row& r : rows) {
            const WorkingDay wd = HoursOf(hoursADay, r.idpers);
            const rr::Decimal h = wd.hours;
            for (int d = 1; d <= days; ++d) {
                const rr::data::Date day{dm.anulCurent, dm.lunaCurenta, d};
                const std::string& c = r.days.codes[std::size_t(d)];
                if (day < choice.first || choice.last < day || c == "S" || c == "D" || c == "SL") continue;
                r.days.codes[std::size_t(d)] = choice.code;
                r.days.hours[std::size_t(d)] = h;
                auto u = dm.db.execParams("update " + just +
                                              " set lucr = 0, suplim1 = 0, suplim2 = 0, nem = 0, noapte = 0, ivr = 0, "
                                              "stp = 0 where idpers = $1 and ziua = $2",
                                          {r.idpers, d});
                if (u.affectedRows() == 0)
                    dm.db.execParams("insert into " + just +
                                         " (idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                                         "values ($1, $2, 0, 0, 0, 0, 0, 0, 0)",
                                     {r.idpers, d});
            }
            const auto totals = rr::data::CountAttendanceTotals(r.days, dm.anulCurent, dm.lunaCurenta, {wd.hours, wd.uneven});
            std::string sql = "update " + dm.prefixSchema + "prezenta set ";
            std::vector<Value> params;
            auto add = [&](const std::string& column, Value v) {
                params.push_back(std::move(v));
                if (params.size() > 1) sql += ", ";
                sql += column + " = $" + std::to_string(params.size());
            };
            for (int d = 1; d <= days; ++d) {
                add("causal_" + std::to_string(d), r.days.codes[std::size_t(d)]);
                add("minute_" + std::to_string(d), r.days.hours[std::size_t(d)]);
            }
            for (const auto& [column, v] : totals) add(column, v);
            sql += " where id = $" + std::to_string(params.size() + 1);
            params.emplace_back(std::to_string(r.id));
            dm.db.execParams(sql, params);
        }
        tx.commit();
    }
    p.refresh();
    if (dm.tJustificari.active()) dm.tJustificari.refresh();
    if (kept > 0 && kept <= p.recordCount()) p.setRecNo(kept);
    return int(rows.size());
}

void ApplyDayDetailTotals(Tdm& dm, Dataset& row, long long idpers, int day)
{
    auto sums = dm.db.execParams(
        "select null2numeric(sum(lucr)) as lucr, null2numeric(sum(suplim1)) as suplim1, null2numeric(sum(suplim2)) as "
        "suplim2, null2numeric(sum(noapte)) as noapte, null2numeric(sum(stp)) as stp, null2numeric(sum(nem)) as nem, "
        "null2numeric(sum(ivr)) as ivr, null2numeric(sum(case when ziua = $2 then coalesce(lucr,0) + coalesce(suplim1,0) "
        "+ coalesce(suplim2,0) end)) as ziua from " +
            dm.prefixSchema + "justificari where idpers = $1",
        {idpers, day});
    auto v = [&](const char* c) {
        auto text = sums.value(0, sums.columnIndex(c));
        return Value(text ? rr::Decimal::parse(*text).value_or(rr::Decimal()) : rr::Decimal());
    };
    row.edit();
    row.field("minute_" + std::to_string(day)) = v("ziua");
    row.field("total_lucrate_norma") = v("lucr");
    row.field("suplim1") = v("suplim1");
    row.field("suplim2") = v("suplim2");
    row.field("noapte") = v("noapte");
    row.field("stopproductie") = v("stp");
    row.field("invoire_neretribuita") = v("nem");
    row.field("invoire_retribuita") = v("ivr");
}

bool IsHoliday(Tdm& dm, int year, int month, int day)
{
    return !dm.db
                .execParams("select 1 from public.zile_sarbatori where data = make_date($1, $2, $3) and sarbatoare = true",
                            {year, month, day})
                .empty();
}

void AddHoliday(Tdm& dm, int year, int month, int day)
{
    // A date the table holds as no holiday becomes one.
    dm.db.execParams("insert into public.zile_sarbatori (data, sarbatoare) values (make_date($1, $2, $3), true) "
                     "on conflict (data) do update set sarbatoare = true",
                     {year, month, day});
}

void RemoveHoliday(Tdm& dm, int year, int month, int day)
{
    dm.db.execParams("delete from public.zile_sarbatori where data = make_date($1, $2, $3)", {year, month, day});
}

std::vector<int> HolidaysOfMonth(Tdm& dm, int year, int month)
{
    std::vector<int> out;
    auto r = dm.db.execParams("select extract(day from data)::integer from public.zile_sarbatori where data >= "
                              "make_date($1, $2, 1) and data < make_date($1, $2, 1) + interval '1 month' and "
                              "sarbatoare = true order by data",
                              {year, month});
    for (int i = 0; i < r.rows(); ++i) out.push_back(std::atoi(r.rawValue(i, 0)));
    return out;
}

MonthGrid CalendarGrid(int year, int month)
{
    MonthGrid g{};
    int row = 1;
    const int days = DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        const int col = IsoWeekday(year, month, d);
        g[std::size_t(row)][std::size_t(col)] = d;
        if (col == 7) ++row;
    }
    return g;
}

std::array<DayShade, 32> DayShades(int year, int month)
{
    std::array<DayShade, 32> s{};
    s.fill(DayShade::White);
    const int days = DaysInMonth(year, month);
    for (int d = 1; d <= 31; ++d) {
        if (d > days) s[std::size_t(d)] = DayShade::Red;
        else if (IsoWeekday(year, month, d) >= 6) s[std::size_t(d)] = DayShade::Silver;
    }
    return s;
}

} // namespace rr::attendance
