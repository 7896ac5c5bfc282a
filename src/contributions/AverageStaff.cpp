#include "contributions/AverageStaff.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "statements/StatementLayouts.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace rr::contributions {

using rr::Decimal;
using rr::data::Tdm;
using rr::data::Value;

namespace {

int DaysOf(int anul, int luna)
{
    using namespace std::chrono;
    return static_cast<int>(unsigned(year_month_day_last(year(anul), month_day_last(month(unsigned(luna)))).day()));
}

std::pair<int, int> PreviousMonth(int anul, int luna)
{
    return luna == 1 ? std::pair{anul - 1, 12} : std::pair{anul, luna - 1};
}

// "{1,2,3}": a list of ids as one bound array parameter.
std::string IdArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "}";
}

std::string CausalColumns(const std::string& alias)
{
    std::string out;
    for (int d = 1; d <= 31; ++d) out += ", " + alias + "causal_" + std::to_string(d);
    return out;
}

// A person's share of a full-time norm, as the exact pair (orepezi, orenormale) in raw
// ten-thousandths; (1, 1) for a full norm or more; nothing when it counts 0.
using Share = std::pair<std::int64_t, std::int64_t>;
std::optional<Share> ShareOf(const std::string& orepezi, const std::string& orenormale)
{
    const auto p = Decimal::parse(orepezi), q = Decimal::parse(orenormale);
    if (!p || !q || q->raw() <= 0 || p->raw() <= 0) return std::nullopt;
    if (p->raw() >= q->raw()) return Share{1, 1};
    return Share{p->raw(), q->raw()};
}

// Units of 10^-12 for the sum of count x share over the shares: one rounding per share.
constexpr __int128 kUnit = 1'000'000'000'000;
__int128 Units(const std::map<Share, long long>& counts)
{
    __int128 units = 0;
    for (const auto& [share, n] : counts)
        units += (static_cast<__int128>(n) * share.first * kUnit + share.second / 2) / share.second;
    return units;
}
// units / divisor, rounded half-up to `decimals` (at most 4) as a Decimal.
Decimal FromUnits(__int128 units, long long divisor, int decimals)
{
    __int128 step = kUnit;
    for (int i = 0; i < decimals; ++i) step /= 10;
    const __int128 den = step * divisor;
    const __int128 q = (units + den / 2) / den;   // units are never negative
    std::int64_t raw = static_cast<std::int64_t>(q);
    for (int i = decimals; i < Decimal::kScale; ++i) raw *= 10;
    return Decimal::fromRaw(raw);
}

enum class Kind { Worked, Rest, Other };
Kind KindOf(const std::string& code)
{
    if (IsWorkedOrPaidCode(code)) return Kind::Worked;
    if (IsRestDayCode(code)) return Kind::Rest;
    return Kind::Other;
}

} // namespace

bool IsWorkedOrPaidCode(const std::string& code)
{
    return code == "LUC" || code == "CO" || code == "IR" || code == "ZL";
}

bool IsRestDayCode(const std::string& code)
{
    return code == "SL" || code == "S" || code == "D" || code == "LI";
}

std::string AverageStaffText(Decimal average)
{
    const std::string fixed = average.toString(3);
    return fixed.size() >= 8 ? fixed : std::string(8 - fixed.size(), ' ') + fixed;
}

std::string WeekdayName(int anul, int luna, int zi)
{
    using namespace std::chrono;
    static const char* const names[] = {"Duminica", "Luni", "Marti", "Miercuri", "Joi", "Vineri", "Sambata"};
    const weekday w{sys_days{year(anul) / month(unsigned(luna)) / day(unsigned(zi))}};
    return names[w.c_encoding()];
}

AverageStaff ComputeAverageStaff(Tdm& dm, const std::vector<long long>& sections)
{
    AverageStaff out;
    out.luna = dm.lunaCurenta;
    out.anul = dm.anulCurent;
    out.days = DaysOf(out.anul, out.luna);
    if (sections.empty()) {
        out.message = kChooseASection;
        return out;
    }
    const std::string& prefix = dm.prefixSchema;
    const std::string ids = IdArray(sections);
    std::string sql = "select pr.idpers, p.orepezi, p.orenormale" + CausalColumns("pr.") + " from " + prefix +
                      "prezenta as pr join " + prefix + "personal as p on p.id = pr.idpers"
                      " where pr.luna = $1 and pr.anul = $2 and ";
    sql += dm.Corvela ? "pr.idpers in (select id from " + prefix + "personal where idsectie = any($3::integer[]))"
                      : "pr.idsect = any($3::integer[])";
    sql += " order by pr.id";
    const rr::data::Result rows = dm.db.execParams(sql, {out.luna, out.anul, ids});

    struct Row {
        long long idpers;
        std::optional<Share> share;
        std::array<Kind, 31> kinds;
    };
    std::vector<Row> people;
    people.reserve(rows.rows());
    std::set<long long> lookBack;   // persons whose month begins with a rest day
    for (int i = 0; i < rows.rows(); ++i) {
        Row r{std::stoll(rows.text(i, 0)), ShareOf(rows.text(i, 1), rows.text(i, 2)), {}};
        for (int d = 0; d < 31; ++d) r.kinds[d] = KindOf(rows.text(i, 3 + d));
        if (r.share && r.kinds[0] == Kind::Rest) lookBack.insert(r.idpers);
        people.push_back(std::move(r));
    }

    // What the days before the 1st carry into the month's first rest days: the kind of the
    // nearest earlier day that is not a rest day (Other when the person has no row there).
    std::map<long long, Kind> carried;
    auto [anul, luna] = PreviousMonth(out.anul, out.luna);
    const std::string earlierSql = "select distinct on (idpers) idpers" + CausalColumns("") + " from " + prefix +
                                   "prezenta where luna = $1 and anul = $2 and idpers = any($3::integer[])"
                                   " order by idpers, id";
    while (!lookBack.empty()) {
        const rr::data::Result earlier =
            dm.db.execParams(earlierSql, {luna, anul, IdArray({lookBack.begin(), lookBack.end()})});
        const int n = DaysOf(anul, luna);
        std::set<long long> open;
        for (int i = 0; i < earlier.rows(); ++i) {
            const long long idpers = std::stoll(earlier.text(i, 0));
            std::optional<Kind> found;
            for (int d = n; d >= 1 && !found; --d)
                if (const Kind k = KindOf(earlier.text(i, d)); k != Kind::Rest) found = k;
            if (found) carried[idpers] = *found;
            else open.insert(idpers);   // rest days all month long: one month further back
        }
        lookBack = std::move(open);   // a person without a row there carries nothing
        std::tie(anul, luna) = PreviousMonth(anul, luna);
    }

    std::array<std::map<Share, long long>, 31> perDay;
    std::map<Share, long long> perMonth;
    for (const Row& r : people) {
        if (!r.share) continue;
        const auto it = carried.find(r.idpers);
        Kind last = it == carried.end() ? Kind::Other : it->second;
        for (int d = 0; d < out.days; ++d) {
            const Kind k = r.kinds[d];
            if (k != Kind::Rest) last = k;
            if (last == Kind::Worked) {
                ++perDay[d][*r.share];
                ++perMonth[*r.share];
            }
        }
    }
    for (int d = 0; d < out.days; ++d) out.dayTotals[d] = FromUnits(Units(perDay[d]), 1, 4);
    out.average = FromUnits(Units(perMonth), out.days, 3);
    out.text = AverageStaffText(out.average);
    out.computed = true;
    return out;
}

bool StoreAverageStaff(Tdm& dm, Decimal value)
{
    if (rr::data::RefusedToVisitor(dm)) return false;
    const rr::data::Result r = dm.db.execParams(
        "update " + dm.prefixSchema + "parametri set nr_mediu = $1 where luna = $2 and anul = $3",
        {value.round(3), dm.lunaCurenta, dm.anulCurent});
    if (dm.tParametrii.active()) dm.tParametrii.refresh();
    return r.affectedRows() > 0;
}

// ---- the breakdown report

namespace {
constexpr double kLineHeight = 6.6;
constexpr double kFirstLine = 34;
} // namespace

TqrCalculNumarMediu::TqrCalculNumarMediu() : Report("qrCalculNumarMediu")
{
    using rr::preview::Rect;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait);
    const double width = page().usableWidth();
    const double height = page().height() - page().marginTop - page().marginBottom;
    auto& band = title(height);
    band.name = "QRBand1";
    band.label("QRDBText1", {0, 4, width, 6}, {}).size(12).bold().center();
    band.label("QRLabel32", {10, 14, 90, 6}, {}).size(10);
    band.label("angajati", {0, 21, width, 7}, "Desfasurator calcul numar mediu angajati").size(12).bold().center();
    for (int d = 1; d <= 31; ++d) {
        const double y = kFirstLine + (d - 1) * kLineHeight;
        const std::string n = std::to_string(d);
        band.label("QRLabel" + n, {30, y, 12, 5.5}, n).size(10).bold().right();
        band.label("z" + n, {48, y, 40, 5.5}, {}).size(10).bold();
        band.label("n" + n, {100, y, 40, 5.5}, {}).size(10).right();
    }
    const double below = kFirstLine + 31 * kLineHeight + 3;
    band.hline(30, below, 110, 0.3);
    band.label("QRLabel33", {48, below + 2, 50, 6}, "Numar mediu").size(10).bold();
    band.label("QRLabel34", {100, below + 2, 40, 6}, {}).size(10).bold().right();
    band.beforePrint = [this](rr::preview::Band& b, rr::preview::Context&, bool&) {
        for (int d = 1; d <= 31; ++d) {
            rr::preview::Element* z = b.find("z" + std::to_string(d));
            rr::preview::Element* n = b.find("n" + std::to_string(d));
            const bool inMonth = d <= days;
            z->visible = n->visible = inMonth;
            if (!inMonth) continue;
            z->text = WeekdayName(anul, luna, d);
            n->text = DayTotals[d - 1].toString();
        }
    };
}

void TqrCalculNumarMediu::apply(const AverageStaff& staff, const std::string& companyName,
                                const std::string& monthName)
{
    DayTotals = staff.dayTotals;
    luna = staff.luna;
    anul = staff.anul;
    days = staff.days;
    label("QRDBText1").text = companyName;
    label("QRLabel32").text = monthName + " " + std::to_string(staff.anul);
    label("QRLabel34").text = staff.text;
}

AverageStaff CalculateAverageStaff(Tdm& dm, const std::vector<long long>& sections, TqrCalculNumarMediu& report,
                                   const std::function<void(rr::preview::Report&)>& preview)
{
    AverageStaff staff = ComputeAverageStaff(dm, sections);
    if (!staff.computed) {
        rr::dialogs().information(staff.message);
        return staff;
    }
    if (!StoreAverageStaff(dm, staff.average)) return staff;
    if (!rr::dialogs().askYesNo(kAverageStaffQuestion, "ATENTIE!")) return staff;
    ShowAverageStaffReport(dm, staff, preview, report);
    return staff;
}

TqrCalculNumarMediu& qrCalculNumarMediu()
{
    static TqrCalculNumarMediu report;
    return report;
}

void ShowAverageStaffReport(Tdm& dm, const AverageStaff& staff,
                            const std::function<void(rr::preview::Report&)>& preview, TqrCalculNumarMediu& report)
{
    const std::string company = rr::statements::CompanyNameOf(dm);
    const std::string month = staff.luna >= 1 && staff.luna <= 12 ? dm.numeLuni[staff.luna] : std::string{};
    report.apply(staff, company, month);
    if (preview) preview(report);
}

} // namespace rr::contributions
