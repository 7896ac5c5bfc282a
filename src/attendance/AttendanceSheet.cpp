#include "attendance/AttendanceSheet.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"

#include <map>
#include <stdexcept>

namespace rr::attendance {

using rr::data::Result;
using rr::data::Transaction;
using rr::data::Value;

namespace {

using namespace std::chrono;

std::optional<Date> parseDate(const std::optional<std::string>& text)
{
    if (!text || text->size() < 10) return std::nullopt;
    try {
        const int y = std::stoi(text->substr(0, 4)), m = std::stoi(text->substr(5, 2)), d = std::stoi(text->substr(8, 2));
        Date out{year{y}, month{unsigned(m)}, day{unsigned(d)}};
        if (out.ok()) return out;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool within(const Date& d, const Date& from, const Date& to) { return from <= d && d <= to; }

int inMonthDay(const std::optional<Date>& d, int y, int m)
{
    if (!d || int(d->year()) != y || unsigned(d->month()) != unsigned(m)) return 0;
    return int(unsigned(d->day()));
}

long long integer(const Result& r, int row, int col)
{
    auto v = r.value(row, col);
    if (!v) return 0;
    auto d = rr::Decimal::parse(*v);
    return d ? d->raw() / rr::Decimal::kOne : 0;   // truncated to whole units
}

bool boolean(const Result& r, int row, int col)
{
    auto v = r.value(row, col);
    return v && rr::data::isBooleanTrueText(*v);
}

void refuseVisitor(const rr::data::Tdm& dm)
{
    if (rr::data::IsVisitor(dm)) throw std::runtime_error(kSheetNoRights);
}

std::string idArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "}";
}

// The schedule columns copied into each per-day detail row.
constexpr const char* kSchedule[] = {"i1", "mi1", "s1", "ms1", "i2", "mi2", "s2", "ms2", "i3", "mi3", "s3", "ms3"};

int monthLength(int y, int m)
{
    return int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
}

} // namespace

PersonMonthPlan PlanPersonMonth(const PersonMonthInput& in)
{
    PersonMonthPlan plan;
    const int L = monthLength(in.year, in.month);
    const int hireDay = inMonthDay(in.hired, in.year, in.month);
    const int leaveDay = inMonthDay(in.left, in.year, in.month);
    // Leave counts on every day of its period, also when it began in the month before.
    const bool hasLeave = in.leaveFrom && in.leaveTo;
    const bool seconded = !in.secondments.empty();
    plan.days.resize(size_t(L));
    SheetTotals& t = plan.totals;

    for (int d = 1; d <= L; ++d) {
        const Date D{year{in.year}, month{unsigned(in.month)}, day{unsigned(d)}};
        const unsigned iso = weekday{sys_days{D}}.iso_encoding();   // 1 Monday .. 7 Sunday
        const bool holiday = in.holidays.count(d) > 0;
        const bool beforeHire = hireDay > 0 && d < hireDay;
        const bool fromLeaving = leaveDay > 0 && d >= leaveDay;
        const bool noContract = beforeHire || fromLeaving;
        SheetDay& day = plan.days[size_t(d - 1)];
        day.hours = in.blank || holiday ? rr::Decimal() : in.orepezi;

        if (iso >= 6) {
            const bool works = in.works[iso - 1];
            day.outsideSchedule = iso == 6 || !works;
            if (noContract) {
                day.code = "FC";
                day.hours = rr::Decimal();
            } else if (works) {
                day.code = "LUC";
                day.hours = in.orepezi;
            } else {
                day.code = iso == 6 ? "S" : "D";
                day.hours = rr::Decimal();
            }
        } else if (in.blank) {
            day.code.clear();
            day.hours = rr::Decimal();
        } else if (holiday) {
            day.code = "SL";
        } else if (noContract) {
            day.code = "FC";
            day.hours = rr::Decimal();
        } else if (hasLeave && within(D, *in.leaveFrom, *in.leaveTo)) {
            day.code = "CO";
        } else {
            bool done = false;
            if (seconded) {
                for (const auto& [from, to] : in.secondments)
                    if (within(D, from, to)) {
                        day.code = "DET";
                        done = true;
                        break;
                    }
            } else {
                for (const auto& [from, to] : in.certificates)
                    if (within(D, from, to)) {
                        day.code = "BO";
                        done = true;
                        break;
                    }
            }
            if (!done) {
                if (in.works[iso - 1]) {
                    day.code = "LUC";
                } else {
                    day.code = in.normaInegala ? "FC" : "LI";
                    day.hours = rr::Decimal();
                }
            }
        }

        if (day.hours != rr::Decimal() && day.code == "LUC") plan.workedDays.push_back(d);
        if (day.code == "LUC") t.total_lucrate_norma += day.hours;
        else if (day.code == "CO") t.co += day.hours;
        else if (day.code == "BO") t.bo += day.hours;
        else if (day.code == "NL") t.orenel += day.hours;
        if (!in.normaInegala && !day.outsideSchedule) {
            if (day.code == "FC" || day.code == "L19") t.orenel += in.orepezi;
            else if (day.code == "DET") t.ore_det += in.orepezi;
        }
    }
    return plan;
}

int InitialiseSheet(rr::data::Tdm& dm, long long section, bool fullMode, bool blank)
{
    refuseVisitor(dm);
    auto& db = dm.db;
    const std::string& s = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const int L = monthLength(anul, luna);
    int written = 0;

    Transaction tx(db);
    if (fullMode) {
        db.execParams("delete from " + s + "prezenta where luna = $1 and anul = $2 and idsect = $3", {luna, anul, section});
        db.execParams("delete from " + s + "justificari where idpers in (select id from " + s +
                          "personal where idsectie = $1)",
                      {section});
    }

    std::set<int> holidays;
    {
        Result h = db.execParams("select extract(day from data)::int from public.zile_sarbatori where data between "
                                 "make_date($1, $2, 1) and make_date($1, $2, $3) and sarbatoare is true",
                                 {anul, luna, L});
        for (int i = 0; i < h.rows(); ++i) holidays.insert(int(integer(h, i, 0)));
    }

    std::string persons =
        "select p.id, p.nume, p.prenume, p.marca, p.functia, p.idsectie, coalesce(p.orepezi, 0), "
        "p.norma_inegala, p.dataangajarii, p.dataplecarii, p.luni, p.marti, p.miercuri, p.joi, p.vineri, p.sambata, "
        "p.duminica, s.startco, s.sfarsitco, p.i1, p.mi1, p.s1, p.ms1, p.i2, p.mi2, p.s2, p.ms2, p.i3, p.mi3, p.s3, p.ms3 "
        "from " + s + "personal p join " + s + "salarizare s on s.idpers = p.id and s.luna = $1 and s.anul = $2 "
        "where p.idsectie = $3";
    if (!fullMode)
        persons += " and not exists (select 1 from " + s + "prezenta z where z.idpers = p.id and z.luna = $1 and "
                   "z.anul = $2 and z.idsect = $3)";
    persons += " order by p.nume, p.prenume, p.id";
    Result people = db.execParams(persons, {luna, anul, section});

    // The secondments of kind 2 and the certificates of the month, by person.
    std::map<long long, std::vector<std::pair<Date, Date>>> secondments, certificates;
    {
        Result r = db.execParams("select d.idpers, d.datad1, d.datad2 from " + s + "detasat d join " + s +
                                     "personal p on p.id = d.idpers where p.idsectie = $3 and d.detasat = 2 and "
                                     "d.datad1 <= make_date($1, $2, $4) and d.datad2 >= make_date($1, $2, 1)",
                                 {anul, luna, section, L});
        for (int i = 0; i < r.rows(); ++i) {
            auto a = parseDate(r.value(i, 1)), b = parseDate(r.value(i, 2));
            if (a && b) secondments[integer(r, i, 0)].emplace_back(*a, *b);
        }
        Result c = db.execParams("select c.idpers, c.dela, c.panala from " + s + "concediimedicale c join " + s +
                                     "personal p on p.id = c.idpers where p.idsectie = $3 and c.luna = $2 and c.anul = $1",
                                 {anul, luna, section});
        for (int i = 0; i < c.rows(); ++i) {
            auto a = parseDate(c.value(i, 1)), b = parseDate(c.value(i, 2));
            if (a && b) certificates[integer(c, i, 0)].emplace_back(*a, *b);
        }
    }

    // The insert of one row: the copied texts, the day cells of the month, the totals.
    std::string columns = "nume, prenume, marca, functia, idpers, idsect, luna, anul";
    for (int d = 1; d <= L; ++d) columns += ", minute_" + std::to_string(d) + ", causal_" + std::to_string(d);
    const char* totals[] = {"noapte", "invoire_retribuita", "invoire_neretribuita", "suplim1", "oresd", "suplim2",
                            "orenemotivate", "suplimneplatite", "stopproductie", "lehuzie", "cc", "st", "cfs",
                            "ore_lg192020", "orenel", "total_lucrate", "total_lucrate_norma", "co", "bo", "ore_det",
                            "total_nelucrate", "gresit"};
    for (const char* c : totals) columns += std::string(", ") + c;
    const int valueCount = 8 + 2 * L + int(std::size(totals));
    std::string marks;
    for (int i = 1; i <= valueCount; ++i) marks += (i > 1 ? ", $" : "$") + std::to_string(i);
    const std::string insertRow = "insert into " + s + "prezenta (" + columns + ") values (" + marks + ")";

    std::string detailColumns = "idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp, intarzieri";
    std::string detailValues = "$1, z, $2, 0, 0, 0, 0, 0, 0, 0";
    for (int i = 0; i < 12; ++i) {
        detailColumns += std::string(", ") + kSchedule[i];
        detailValues += ", $" + std::to_string(i + 4) + "::int";
    }
    const std::string insertDetails = "insert into " + s + "justificari (" + detailColumns + ") select " +
                                      detailValues + " from unnest($3::int[]) as z order by z";

    for (int i = 0; i < people.rows(); ++i) {
        const long long id = integer(people, i, 0);
        PersonMonthInput in;
        in.year = anul;
        in.month = luna;
        in.orepezi = rr::Decimal::parse(people.value(i, 6).value_or("0")).value_or(rr::Decimal());
        in.normaInegala = boolean(people, i, 7);
        in.hired = parseDate(people.value(i, 8));
        in.left = parseDate(people.value(i, 9));
        for (int w = 0; w < 7; ++w) in.works[size_t(w)] = boolean(people, i, 10 + w);
        in.leaveFrom = parseDate(people.value(i, 17));
        in.leaveTo = parseDate(people.value(i, 18));
        in.holidays = holidays;
        in.secondments = secondments[id];
        in.certificates = certificates[id];
        in.blank = blank;
        const PersonMonthPlan plan = PlanPersonMonth(in);
        const SheetTotals& t = plan.totals;

        std::vector<Value> v;
        v.reserve(size_t(valueCount));
        for (int c = 1; c <= 4; ++c) v.emplace_back(people.value(i, c));
        v.emplace_back(id);
        v.emplace_back(people.value(i, 5));
        v.emplace_back(luna);
        v.emplace_back(anul);
        for (const SheetDay& day : plan.days) {
            v.emplace_back(day.hours);
            v.emplace_back(day.code);
        }
        for (int z = 0; z < 14; ++z) v.emplace_back(0);   // noapte .. ore_lg192020
        v.emplace_back(t.orenel);
        v.emplace_back(t.totalLucrate());
        v.emplace_back(t.total_lucrate_norma);
        v.emplace_back(t.co);
        v.emplace_back(t.bo);
        v.emplace_back(t.ore_det);
        v.emplace_back(t.totalNelucrate());
        v.emplace_back(false);
        db.execParams(insertRow, v);

        if (!plan.workedDays.empty()) {
            std::vector<Value> dv{id, in.orepezi, idArray({plan.workedDays.begin(), plan.workedDays.end()})};
            for (int c = 19; c < 31; ++c) dv.emplace_back(people.value(i, c));
            if (!fullMode) db.execParams("delete from " + s + "justificari where idpers = $1", {id});
            db.execParams(insertDetails, dv);
        } else if (!fullMode) {
            db.execParams("delete from " + s + "justificari where idpers = $1", {id});
        }
        ++written;
    }
    tx.commit();
    return written;
}

int TakeOverAttendance(rr::data::Tdm& dm, const std::vector<long long>& rowIds)
{
    refuseVisitor(dm);
    if (rowIds.empty()) return 0;
    const std::string& s = dm.prefixSchema;
    // The divisor: the person's exact hours a day; 8 when the person is gone or has none. The
    // days are the whole days the hours make (one rounding: the quotient truncated).
    const std::string div = "(case when coalesce(pe.orepezi, 0) > 0 then pe.orepezi::numeric else 8 end)";
    auto days = [&](const std::string& column) { return "trunc(coalesce(p." + column + ", 0) / " + div + ")"; };
    const bool leaveAsDays = dm.Corvela || dm.Halvik;
    const std::string sql =
        "update " + s + "salarizare sa set "
        "orelucrate = coalesce(p.total_lucrate_norma, 0), "
        "orenoapte = coalesce(p.noapte, 0), "
        "oreinvoire = coalesce(p.invoire_neretribuita, 0), "
        "ore_invoire_retribuite = " + std::string(leaveAsDays ? "0" : "coalesce(p.invoire_retribuita, 0)") + ", "
        "zlp = " + (leaveAsDays ? days("invoire_retribuita") : std::string("0")) + ", "
        "oresup1 = coalesce(p.suplim1, 0), "
        "oresup2 = coalesce(p.suplim2, 0), "
        "oresd = coalesce(p.oresd, 0), "
        "orenemotivate = coalesce(p.orenemotivate, 0), "
        "zileco = " + days("co") + ", "
        "zilecfs = " + days("cfs") + ", "
        "zilenel = " + days("orenel") + ", "
        "zile_st = " + days(dm.Corvela ? "stopproductie" : "st") + ", "
        "zile_crestere_copil = " + days("cc") + ", "
        "ore_suplimentare_neplatite = coalesce(p.suplimneplatite, 0), "
        "orelucrate_regie = case when coalesce(pe.inacord, false) then sa.orelucrate_regie "
        "else coalesce(p.total_lucrate_norma, 0) end, "
        "zile_lg192020 = " + days("ore_lg192020") + ", "
        "zile_detasare = " + days("ore_det") + " "
        "from " + s + "prezenta p left join " + s + "personal pe on pe.id = p.idpers "
        "where p.id = any($1::int[]) and sa.idpers = p.idpers and sa.luna = $2 and sa.anul = $3";
    Transaction tx(dm.db);
    const long long n = dm.db.execParams(sql, {idArray(rowIds), dm.lunaCurenta, dm.anulCurent}).affectedRows();
    tx.commit();
    return int(n);
}

int TicketsFromDays(int y, int m, const std::vector<SheetDay>& days, int oreminimtichet, int zilelucratoare)
{
    const int L = monthLength(y, m);
    int tickets = 0;
    for (int d = 1; d <= L && d <= int(days.size()); ++d) {
        const Date D{year{y}, month{unsigned(m)}, day{unsigned(d)}};
        const unsigned iso = weekday{sys_days{D}}.iso_encoding();
        const SheetDay& day = days[size_t(d - 1)];
        if (iso <= 5 && day.code == "LUC" && day.hours >= rr::Decimal::fromInt(oreminimtichet)) ++tickets;
    }
    // The month's working days cap the count; an unknown (0) count caps nothing.
    if (zilelucratoare > 0 && zilelucratoare < tickets) tickets = zilelucratoare;
    return tickets;
}

int CountTicketsFromSheet(rr::data::Tdm& dm, const std::vector<long long>& rowIds)
{
    refuseVisitor(dm);
    if (rowIds.empty()) return 0;
    auto& db = dm.db;
    const std::string& s = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const int L = monthLength(anul, luna);

    Result par = db.execParams("select coalesce(oreminimtichet, 0), coalesce(zilelucratoare, 0), coalesce(salminim, 0), "
                               "coalesce(tichetbrut, 0) from " + s + "parametri where luna = $1 and anul = $2 "
                               "order by id limit 1",
                               {luna, anul});
    const int minHours = par.rows() ? int(integer(par, 0, 0)) : 0;
    const int workingDays = par.rows() ? int(integer(par, 0, 1)) : 0;
    const long long salminim = par.rows() ? integer(par, 0, 2) : 0;
    const rr::Decimal ticketValue = par.rows() ? rr::Decimal::parse(par.text(0, 3)).value_or(rr::Decimal()) : rr::Decimal();

    std::string cells = "p.id, p.idpers, coalesce(p.invoire_retribuita, 0), coalesce(p.invoire_neretribuita, 0), "
                        "coalesce(p.co, 0), coalesce(p.total_lucrate_norma, 0), pe.orepezi, pe.id";
    for (int d = 1; d <= L; ++d)
        cells += ", coalesce(p.minute_" + std::to_string(d) + ", 0), p.causal_" + std::to_string(d);
    Result rows = db.execParams("select " + cells + " from " + s + "prezenta p left join " + s +
                                    "personal pe on pe.id = p.idpers where p.id = any($1::int[]) order by p.nume, p.prenume, p.id",
                                {idArray(rowIds)});
    constexpr int kFirstDay = 8;

    int written = 0;
    Transaction tx(db);
    for (int i = 0; i < rows.rows(); ++i) {
        std::vector<SheetDay> days(static_cast<size_t>(L));
        for (int d = 0; d < L; ++d) {
            days[size_t(d)].hours = rr::Decimal::parse(rows.value(i, kFirstDay + 2 * d).value_or("0")).value_or(rr::Decimal());
            days[size_t(d)].code = rows.text(i, kFirstDay + 2 * d + 1);
        }
        long long tickets = TicketsFromDays(anul, luna, days, minHours, workingDays);
        long long withheld = 0, prorated = 0, net = 0;
        const long long idpers = integer(rows, i, 1);
        if (dm.Corvela) {
            // Hours a day: 8 unless the person is found.
            rr::Decimal perDay = rr::Decimal::fromInt(8);
            if (!rows.isNull(i, 7)) perDay = rr::Decimal::parse(rows.text(i, 6)).value_or(rr::Decimal());
            long long paid = integer(rows, i, 2) + integer(rows, i, 4) + integer(rows, i, 5);
            if (!dm.Halvik) paid += integer(rows, i, 3);
            const rr::Decimal divisor = rr::Decimal::fromInt(workingDays) * perDay;
            // No working days or no hours a day known: no prorated minimum, nothing withheld.
            if (divisor.raw() > 0)
                prorated = (rr::Decimal::fromInt(salminim) * rr::Decimal::fromInt(paid) / divisor).raw() / rr::Decimal::kOne;
            Result pay = db.execParams("select round(coalesce(salbrut, 0)), round(coalesce(suma_cmu, 0)), "
                                       "round(coalesce(suma_cmru, 0)), round(coalesce(suma_cma, 0)), "
                                       "round(coalesce(suma_cmr, 0)), round(coalesce(suma_cml, 0)), "
                                       "round(coalesce(suma_tichete_compensate, 0)) from " + s +
                                           "calcul_stat(-1, $1, $2, $3, 0, 1)",
                                       {luna, anul, idpers});
            if (pay.rows()) {
                net = integer(pay, 0, 0);
                for (int c = 1; c <= 6; ++c) net -= integer(pay, 0, c);
            }
            if (net < prorated && ticketValue.raw() > 0) {
                const rr::Decimal w = rr::Decimal::fromInt(prorated - net) / ticketValue + rr::Decimal::parse("0.5").value();
                withheld = w.raw() / rr::Decimal::kOne;
                tickets -= withheld;
            }
        }
        if (tickets < 0) tickets = 0;
        Result line = db.execParams("select id, coalesce(nrtichete_avans, 0) from " + s +
                                        "salarizare where idpers = $1 and luna = $2 and anul = $3 order by id limit 1",
                                    {idpers, luna, anul});
        if (!line.rows() || tickets < integer(line, 0, 1)) continue;
        const rr::Decimal compensated = ticketValue * rr::Decimal::fromInt(withheld) + rr::Decimal::parse("0.5").value();
        db.execParams("update " + s + "salarizare set numartichete = $2, tichete_retinute = $3, "
                          "suma_tichete_compensate = $4, suma_compensare_n = $5 where id = $1",
                      {integer(line, 0, 0), tickets - integer(line, 0, 1), withheld,
                       compensated.raw() / rr::Decimal::kOne, net < prorated ? prorated - net : 0});
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace rr::attendance
