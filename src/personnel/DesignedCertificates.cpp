#include "personnel/DesignedCertificates.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/Value.h"
#include "ground/Decimal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace rr::personnel::certificates {

using documents::QualifiedTable;
using documents::Row;
using rr::data::Value;

namespace {

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::optional<long long> wholeNumber(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t at = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (at == t.size()) return std::nullopt;
    for (std::size_t i = at; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    if (t.size() > 18) return std::nullopt;
    return std::stoll(t);
}

std::optional<std::chrono::year_month_day> isoDay(const std::string& iso)
{
    int y = 0, m = 0, d = 0;
    if (iso.size() < 10 || std::sscanf(iso.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

std::string isoText(const std::chrono::year_month_day& d)
{
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return t;
}

std::string cell(const rr::data::Result& r, int row, const char* column)
{
    const int c = r.columnIndex(column);
    return c < 0 ? std::string() : r.text(row, c);
}

long long wholeCell(const rr::data::Result& r, int row, const char* column) { return WholeAmount(cell(r, row, column)); }

bool isTrue(const std::string& v) { return v == "t" || v == "true"; }

} // namespace

std::string MonthName(int month)
{
    static const char* const names[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                        "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    if (month < 1 || month > 12) return std::to_string(month);
    return names[month - 1];
}

long long WholeAmount(const std::string& numeric)
{
    const auto d = rr::Decimal::parse(trim(numeric));
    if (!d) return 0;
    return d->round(0).raw() / rr::Decimal::fromInt(1).raw();
}

FoundPlace LookUpPlace(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee)
{
    FoundPlace out;
    if (!wholeNumber(employee["idlocalitate"])) return out;
    const auto row = documents::FirstRow(
        db,
        "select l.nume as localitate, j.nume as judet, (j.id is not null)::text as found from " +
            QualifiedTable(db, prefixSchema, "localitati") + " l left join " + QualifiedTable(db, prefixSchema, "judete") +
            " j on j.id = l.idjudet where l.id = $1::integer",
        {trim(employee["idlocalitate"])});
    if (row) {
        out.localitate = (*row)["localitate"];
        if (isTrue((*row)["found"])) out.judet = (*row)["judet"];
    }
    return out;
}

// ---------------------------------------------------------------- family doctor

std::string MonthsBefore(const std::string& isoDate, int months)
{
    const auto d = isoDay(isoDate);
    if (!d) return {};
    const std::chrono::year_month ym = std::chrono::year_month(d->year(), d->month()) - std::chrono::months(months);
    const std::chrono::day last = std::chrono::year_month_day_last(ym.year(), std::chrono::month_day_last(ym.month())).day();
    return isoText({ym.year(), ym.month(), std::min(d->day(), last)});
}

std::string LeaveCodeText(const std::string& code)
{
    const auto n = wholeNumber(code);
    if (!n) return code;
    return std::to_string(*n < 1 ? 1 : *n);
}

DoctorLeaves FamilyDoctorLeaves(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                const std::string& isoReference, int months)
{
    DoctorLeaves out;
    out.start = MonthsBefore(isoReference, months);
    const rr::data::Result r = db.execParams(
        "select cod, (panala - dela + 1)::text as nzcm, serie, numar, cod_diagnostic, to_char(panala, 'DD.MM.YYYY') as sfarsit"
        " from " + QualifiedTable(db, prefixSchema, "concediimedicale") +
            " where idpers = $1::int and dela >= $2::date and dela <= $3::date order by panala desc, id",
        {Value(idpers), Value(out.start), Value(isoReference)});
    for (int i = 0; i < r.rows(); ++i) {
        DoctorLeave l;
        l.ci = LeaveCodeText(cell(r, i, "cod"));
        l.nzcm = wholeCell(r, i, "nzcm");
        const int diag = r.columnIndex("cod_diagnostic");
        l.sn = cell(r, i, "serie") + " " + cell(r, i, "numar") + "/" + (r.isNull(i, diag) ? "  " : r.text(i, diag)) + "/" +
               cell(r, i, "sfarsit");
        out.total += l.nzcm;
        out.rows.push_back(std::move(l));
    }
    if (out.rows.empty()) out.rows.push_back({" ", 0, " "});
    return out;
}

std::vector<std::string> FamilyDoctorVariables(rr::data::Connection& db, const std::string& prefixSchema,
                                               const Row& employee, long long total, const std::string& isoReference)
{
    std::string tip = "....", localitate = ".........", judet = "........";
    if (wholeNumber(employee["id_tip_act_identitate"])) {
        const auto row = documents::FirstRow(db,
                                             "select tip_act_identitate_denumire as d from " +
                                                 QualifiedTable(db, prefixSchema, "tip_act_identitate") + " where id = $1::integer",
                                             {trim(employee["id_tip_act_identitate"])});
        if (row) tip = (*row)["d"];
    }
    const FoundPlace place = LookUpPlace(db, prefixSchema, employee);
    if (place.localitate) localitate = *place.localitate;
    if (place.judet) judet = *place.judet;
    return {employee["nume"] + " " + employee["prenume"],
            employee["cnp"],
            tip,
            employee["seriabi"],
            employee["numarulbi"],
            employee["elibde"],
            documents::DateText(employee["elibla"]),
            localitate,
            employee["strada"],
            employee["nr"],
            employee["bloc"],
            employee["ap"],
            judet,
            std::to_string(total),
            documents::DateText(isoReference)};
}

// ---------------------------------------------------------------- sick-leave base

bool LeavesInMonth(const std::string& isoLeaving, int luna, int anul)
{
    const auto d = isoDay(isoLeaving.substr(0, std::min<std::size_t>(10, isoLeaving.size())));
    return d && unsigned(d->month()) == unsigned(luna) && int(d->year()) == anul;
}

std::optional<std::vector<BaseMonth>> SickLeaveBaseMonths(rr::data::Connection& db, const std::string& prefixSchema,
                                                          long long idpers, bool includeWorking, long long idsectie,
                                                          int luna, int anul)
{
    // Slot N of the listing: the columns it is read from.
    std::string sql = "select ";
    auto add = [&](const std::string& expr, const std::string& name) { sql += "(" + expr + ")::text as " + name + ", "; };
    for (int n = 1; n <= 12; ++n) {
        const std::string k = std::to_string(n), before = std::to_string(n - 1);
        if (includeWorking && n == 1) {
            add("$3::integer", "l1");
            add("$4::integer", "a1");
            add("cast((s.orelucrate + s.ore_invoire_retribuite) / nullif(s.orenorma, 0) as integer) + s.zileco"
                " + (case when s.zlp_suspendare is true then 0 else s.zlp end)",
                "zile1");
            add("cast(s.orenormale / nullif(s.orenorma, 0) as integer)", "zl1");
            add("s.salbrut", "baza1");
        } else if (includeWorking) {
            add("b.luna" + before, "l" + k);
            add("b.anul" + before, "a" + k);
            add("b.zc" + before, "zile" + k);
            add("b.zl" + before, "zl" + k);
            add("b.bazacm" + before, "baza" + k);
        } else {
            add("b.luna" + k, "l" + k);
            add("b.anul" + k, "a" + k);
            add("b.zc" + k, "zile" + k);
            add("b.zl" + k, "zl" + k);
            add("b.bazacm" + k, "baza" + k);
        }
    }
    sql += "b.idpers from " + QualifiedTable(db, prefixSchema, "bazacalcul") + " b";
    std::vector<Value> params{Value(idpers)};
    if (includeWorking) {
        sql += " cross join " + QualifiedTable(db, prefixSchema, "calcul_stat") +
               "($2::integer, $3::integer, $4::integer, $1::integer, 0, 1) s";
        params.insert(params.end(), {Value(idsectie), Value(luna), Value(anul)});
    }
    sql += " where b.idpers = $1";
    if (includeWorking) sql += " and s.idpers = $1";
    sql += " limit 1";
    const rr::data::Result r = db.execParams(sql, params);
    if (r.rows() == 0) return std::nullopt;
    // The medical-leave days of the person by month, read once.
    std::map<std::pair<long long, long long>, long long> sick;
    const rr::data::Result cm = db.execParams("select luna, anul, coalesce(sum(nrzile), 0)::text as z from " +
                                                  QualifiedTable(db, prefixSchema, "concediimedicale") +
                                                  " where idpers = $1 group by luna, anul",
                                              {Value(idpers)});
    for (int i = 0; i < cm.rows(); ++i)
        sick[{wholeCell(cm, i, "luna"), wholeCell(cm, i, "anul")}] = wholeCell(cm, i, "z");
    std::vector<BaseMonth> out;
    for (int n = 1; n <= 12; ++n) {
        const std::string k = std::to_string(n);
        const long long year = WholeAmount(cell(r, 0, ("a" + k).c_str()));
        if (year <= 0) continue;
        const long long month = WholeAmount(cell(r, 0, ("l" + k).c_str()));
        BaseMonth m;
        m.anul = std::to_string(year);
        m.luna = MonthName(int(month));
        m.zl = WholeAmount(cell(r, 0, ("zl" + k).c_str()));
        m.zc = WholeAmount(cell(r, 0, ("zile" + k).c_str()));
        m.baza = WholeAmount(cell(r, 0, ("baza" + k).c_str()));
        const auto s = sick.find({month, year});
        m.zilecm = s == sick.end() ? 0 : s->second;
        out.push_back(std::move(m));
    }
    return out;
}

// ---------------------------------------------------------------- unemployment

SuspensionPeriods CollectSuspensionPeriods(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                           std::optional<double> orepezi, int month, int year, int limit)
{
    SuspensionPeriods out;
    const bool fullTime = !orepezi || *orepezi <= 0 || *orepezi >= 8;
    int extra = fullTime ? 0 : 24;
    // The limit + 1 months of the walk, the start month first, with the pay line (if any), the
    // kind of the secondment over the month (if any) and the month's insured medical days.
    const rr::data::Result r = db.execParams(
        "with w as (select g as k, (make_date($2::int, $3::int, 1) - make_interval(months => g))::date as m"
        " from generate_series(0, $4::int) g)"
        " select w.k, extract(month from w.m)::int as luna, extract(year from w.m)::int as anul, (s.id is not null)::text as plata,"
        " s.zile_detasare::text as zile_detasare, s.zilecfs::text as zilecfs, s.zile_st::text as zile_st,"
        " s.zile_crestere_copil::text as zile_crestere_copil, s.zlp::text as zlp, (s.zlp_suspendare is true)::text as zlp_susp,"
        " s.orenemotivate::text as orenemotivate,"
        " (select d.detasat::text from " + QualifiedTable(db, prefixSchema, "detasat") +
            " d where d.idpers = $1 and d.datad1 <= (w.m + interval '1 month' - interval '1 day')::date and d.datad2 >= w.m"
            " order by d.id limit 1) as detasat,"
            " (select exists (select 1 from " + QualifiedTable(db, prefixSchema, "detasat") +
            " d where d.idpers = $1 and d.datad1 <= (w.m + interval '1 month' - interval '1 day')::date and d.datad2 >= w.m))::text"
            " as are_detasare,"
            " (select coalesce(sum(c.zilecma), 0)::text from " + QualifiedTable(db, prefixSchema, "concediimedicale") +
            " c where c.idpers = $1 and c.luna = extract(month from w.m) and c.anul = extract(year from w.m)) as zilecma"
            " from w left join lateral (select * from " + QualifiedTable(db, prefixSchema, "salarizare") +
            " x where x.idpers = $1 and x.luna = extract(month from w.m) and x.anul = extract(year from w.m)"
            " order by x.id limit 1) s on true order by w.k",
        {Value(idpers), Value(year), Value(month), Value(limit < 0 ? 0 : limit)});
    long long total = 0;
    for (int i = 0; i < r.rows(); ++i) {
        if (!isTrue(cell(r, i, "plata"))) continue;
        const std::string label = "   /" + cell(r, i, "luna") + "/" + cell(r, i, "anul");
        const long long before = total;
        auto addRow = [&](const char* kind, long long days) {
            total += days;
            out.rows.push_back({label, label, kind, days});
        };
        const long long detasare = WholeAmount(cell(r, i, "zile_detasare"));
        if (detasare > 0 && (!isTrue(cell(r, i, "are_detasare")) || cell(r, i, "detasat") == "2"))
            addRow("detasare", detasare);
        if (const long long d = WholeAmount(cell(r, i, "zilecfs")); d > 0) addRow("concediu fara plata", d);
        if (const long long d = WholeAmount(cell(r, i, "zile_st")); d > 0) addRow("somaj tehnic", d);
        if (const long long d = WholeAmount(cell(r, i, "zile_crestere_copil")); d > 0) addRow("zile crestere copil", d);
        if (const long long d = WholeAmount(cell(r, i, "zlp")); d > 0 && isTrue(cell(r, i, "zlp_susp")))
            addRow("concediu paternal", d);
        if (orepezi && *orepezi > 0) {
            const auto hours = rr::Decimal::parse(trim(cell(r, i, "orenemotivate")));
            if (hours) {
                const long long days = static_cast<long long>(hours->toDouble() / *orepezi);
                if (days > 0) addRow("zile nemotivate", days);
            }
        }
        if (const long long d = WholeAmount(cell(r, i, "zilecma")); d > 0) addRow("concediu medical din asigurari", d);
        ++out.monthsWithPay;
        if (total != before) ++extra;
    }
    out.limit = limit;
    out.suggested = extra + 12;
    if (out.suggested > out.monthsWithPay) out.suggested = out.limit = out.monthsWithPay;
    if (total == 0) out.rows.push_back({"   /   /   ", "   /   /   ", " ", 0});
    return out;
}

UnemploymentStart UnemploymentStartOf(const std::string& isoLeaving, int luna, int anul)
{
    UnemploymentStart s;
    const auto d = isoDay(isoLeaving.substr(0, std::min<std::size_t>(10, isoLeaving.size())));
    if (!d) return s;
    s.month = int(unsigned(d->month()));
    s.year = int(d->year());
    if (unsigned(d->day()) == 1 && s.month == luna && s.year == anul) {
        s.firstDay = true;
        if (--s.month < 1) {
            s.month = 12;
            --s.year;
        }
    }
    return s;
}

std::string IncomeKind(const std::string& sumaSt, const std::string& bazaSomaj)
{
    const rr::Decimal st = rr::Decimal::parse(trim(sumaSt)).value_or(rr::Decimal());
    const rr::Decimal baza = rr::Decimal::parse(trim(bazaSomaj)).value_or(rr::Decimal());
    const rr::Decimal zero;
    if (st > zero && baza > zero) return "Salariu brut + Somaj tehnic";
    if (st == zero && baza >= zero) return "Salariu brut";
    if (st > zero && baza == zero) return "Somaj tehnic";
    return {};
}

std::vector<ContributionMonth> UnemploymentMonths(rr::data::Connection& db, const std::string& prefixSchema,
                                                  long long idpers, const UnemploymentStart& start, int limit)
{
    const rr::data::Result r = db.execParams(
        "select s.luna, s.anul, s.baza_somaj::text as bc, (s.baza_somaj + s.suma_st)::text as bcis, s.suma_st::text as st,"
        " (select d.declaratia from " + QualifiedTable(db, prefixSchema, "declaratii") +
            " d where d.luna = s.luna and d.anul = s.anul order by d.id desc limit 1) as nrdec"
            " from " + QualifiedTable(db, prefixSchema, "salarizare") +
            " s where s.idpers = $1 and s.anul * 100 + s.luna <= $2::int order by s.anul desc, s.luna desc limit $3::int",
        {Value(idpers), Value(start.year * 100 + start.month), Value(limit < 0 ? 0 : limit)});
    std::vector<ContributionMonth> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({int(wholeCell(r, i, "luna")), int(wholeCell(r, i, "anul")), cell(r, i, "bc"), cell(r, i, "bcis"),
                       cell(r, i, "nrdec"), IncomeKind(cell(r, i, "st"), cell(r, i, "bc"))});
    return out;
}

std::optional<std::string> ContractDate(const std::string& serieContract)
{
    const std::string t = trim(serieContract);
    if (t.empty()) return std::string();
    int a = 0, b = 0, c = 0;
    char s1 = 0, s2 = 0;
    std::optional<std::chrono::year_month_day> d;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d", &a, &b, &c) == 3 && t.size() == 10)
        d = std::chrono::year_month_day{std::chrono::year(a), std::chrono::month(unsigned(b)), std::chrono::day(unsigned(c))};
    else if (std::sscanf(t.c_str(), "%2d%c%2d%c%4d", &a, &s1, &b, &s2, &c) == 5 && s1 == s2 && (s1 == '.' || s1 == '/'))
        d = std::chrono::year_month_day{std::chrono::year(c), std::chrono::month(unsigned(b)), std::chrono::day(unsigned(a))};
    if (!d || !d->ok()) return std::nullopt;
    if (int(d->year()) == 1899 && unsigned(d->month()) == 12 && unsigned(d->day()) == 30) return std::string();
    return t;
}

// ---------------------------------------------------------------- net income

PeriodKeys NetIncomePeriod(int months, int luna, int anul)
{
    int startYear = anul - months / 12, startMonth = luna - months % 12;
    if (startMonth < 1) {
        startMonth += 12;
        --startYear;
    }
    return {startYear * 100 + startMonth, anul * 100 + luna};
}

PeriodKeys MutualAidPeriod(int months, int luna, int anul)
{
    int startYear = anul - months / 12, startMonth = luna - months % 12 - 1;
    if (startMonth < 1) {
        startMonth += 12;
        --startYear;
    }
    return {startYear * 100 + startMonth, anul * 100 + luna - 1};
}

long long JsonWhole(const std::string& json, const std::string& key, const std::string& monthName)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!doc.isObject()) return 0;
    const QJsonValue v = doc.object().value(QString::fromStdString(key));
    if (v.isUndefined() || v.isNull()) return 0;
    if (v.isDouble()) return rr::Decimal::fromDouble(v.toDouble()).round(0).raw() / rr::Decimal::fromInt(1).raw();
    if (v.isString()) {
        const std::string t = trim(v.toString().toStdString());
        if (t.empty()) return 0;
        if (const auto d = rr::Decimal::parse(t)) return d->round(0).raw() / rr::Decimal::fromInt(1).raw();
    }
    throw BadJsonValue("Valoarea cheii " + key + " din luna " + monthName + " nu este un numar.");
}

std::vector<IncomeMonthRow> NetIncomeMonths(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                            const PeriodKeys& keys)
{
    const rr::data::Result r = db.execParams(
        "select luna, anul, salbrut::text as salbrut, deducere::text as deducere, altededuceri::text as altededuceri,"
        " venitdebaza::text as venitdebaza, impozit::text as impozit, salnet::text as salnet,"
        " valoare_tichete::text as valoare_tichete, myjson from " + QualifiedTable(db, prefixSchema, "salarizare") +
            " where idpers = $1 and anul * 100 + luna > $2 and anul * 100 + luna <= $3 order by anul, luna",
        {Value(idpers), Value(keys.start), Value(keys.end)});
    std::vector<IncomeMonthRow> out;
    for (int i = 0; i < r.rows(); ++i) {
        IncomeMonthRow m;
        m.luna = int(wholeCell(r, i, "luna"));
        m.anul = int(wholeCell(r, i, "anul"));
        m.nume_luna = MonthName(m.luna) + " " + std::to_string(m.anul);
        m.salbrut = wholeCell(r, i, "salbrut");
        m.deducere = wholeCell(r, i, "deducere");
        m.altededuceri = wholeCell(r, i, "altededuceri");
        m.venitdebaza = wholeCell(r, i, "venitdebaza");
        m.impozit = wholeCell(r, i, "impozit");
        m.salnet = wholeCell(r, i, "salnet");
        const std::string json = cell(r, i, "myjson");
        const long long st = JsonWhole(json, "suma_st", m.nume_luna);
        if (st > 0) {
            m.vb_st = st;
            m.b_imp_st = st - JsonWhole(json, "cas_st", m.nume_luna) - JsonWhole(json, "cass_st", m.nume_luna);
            m.imp_st = JsonWhole(json, "imp_st", m.nume_luna);
            m.vn_st = JsonWhole(json, "net_st", m.nume_luna);
        }
        m.v_bon_masa = wholeCell(r, i, "valoare_tichete");
        out.push_back(std::move(m));
    }
    return out;
}

// ---------------------------------------------------------------- mutual-aid fund

std::vector<IncomeMonthRow> MutualAidMonths(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                            const PeriodKeys& keys, int luna, int anul)
{
    const std::string parametri = QualifiedTable(db, prefixSchema, "parametri");
    const rr::data::Result r = db.execParams(
        "select s.luna, s.anul, s.salnet::text as salnet, s.numartichete::text as tichete,"
        " coalesce((select p.tichetbrut from " + parametri + " p where p.luna = s.luna and p.anul = s.anul limit 1),"
            " (select p.tichetbrut from " + parametri + " p where p.luna = $4 and p.anul = $5 limit 1))::text as valoare"
            " from " + QualifiedTable(db, prefixSchema, "salarizare") +
            " s where s.idpers = $1 and s.anul * 100 + s.luna > $2 and s.anul * 100 + s.luna <= $3 order by s.anul, s.luna",
        {Value(idpers), Value(keys.start), Value(keys.end), Value(luna), Value(anul)});
    std::vector<IncomeMonthRow> out;
    for (int i = 0; i < r.rows(); ++i) {
        IncomeMonthRow m;
        m.luna = int(wholeCell(r, i, "luna"));
        m.anul = int(wholeCell(r, i, "anul"));
        m.nume_luna = MonthName(m.luna) + " " + std::to_string(m.anul);
        m.salnet = wholeCell(r, i, "salnet");
        const long long tickets = wholeCell(r, i, "tichete");
        m.v_bon_masa = tickets > 0 ? tickets * wholeCell(r, i, "valoare") : 0;
        out.push_back(std::move(m));
    }
    return out;
}

std::optional<std::string> WorkingMonthBasePay(rr::data::Connection& db, const std::string& prefixSchema,
                                               long long idpers, int luna, int anul)
{
    const rr::data::Result r = db.execParams("select tarifar::text from " + QualifiedTable(db, prefixSchema, "salarizare") +
                                                 " where idpers = $1 and anul = $2 and luna = $3 order by id limit 1",
                                             {Value(idpers), Value(anul), Value(luna)});
    if (r.rows() == 0) return std::nullopt;
    return r.text(0, 0);
}

std::string ContractKind(const Row& employee)
{
    if (isTrue(employee["angajatperioadadeterminata"]))
        return "determinata (data expirarii " + documents::DateText(employee["dataexpirarii"]) + ")";
    return "nedeterminata";
}

// ---------------------------------------------------------------- text form

std::string CompanyLine(const Row& company) { return trim(documents::CompanyDisplayName(company)); }

std::string CompanyAddressSentence(const Row& company)
{
    std::string a = company["localitate"];
    const std::pair<const char*, const char*> parts[] = {{", Str. ", "strada"}, {", nr. ", "nr"},
                                                         {", bl. ", "bloc"},    {", sc. ", "scara"},
                                                         {", et. ", "etaj"},    {", ap. ", "apartament"}};
    for (const auto& [word, column] : parts)
        if (!company[column].empty()) a += rr::StreetWithPrefix(word, trim(company[column]));
    const auto sector = wholeNumber(company["sector"]);
    if (!sector || *sector <= 0) {
        if (!company["judet"].empty()) a += ", Judet: " + company["judet"];
    } else {
        a += ", sector " + trim(company["sector"]) + " BUCURESTI";
    }
    a = trim(a);
    return a.empty() ? std::string() : "Adresa: " + a;
}

std::string PersonSentence(const Row& employee, const std::optional<std::string>& localitate,
                           const std::optional<std::string>& judet)
{
    std::string s = "Prin prezenta se adevereste ca Dl/Dna " + employee["nume"] + " " + employee["prenume"] +
                    " posesor al BI/CI seria " + employee["seriabi"] + " nr. " + employee["numarulbi"];
    if (employee["elibde"].size() > 2) {
        s += " eliberat de " + employee["elibde"];
        const auto d = isoDay(employee["elibla"].substr(0, std::min<std::size_t>(10, employee["elibla"].size())));
        if (d && int(d->year()) > 1900) s += " la data de " + documents::DateText(employee["elibla"]);
    }
    s += ", CNP " + employee["cnp"] + " cu domiciliul in localitatea ";
    if (localitate) s += *localitate;
    s += " , str. " + employee["strada"] + ", nr. " + employee["nr"];
    const std::pair<const char*, const char*> parts[] = {{" bl. ", "bloc"}, {" sc. ", "scara"}, {" et. ", "etaj"}, {" ap. ", "ap"}};
    for (const auto& [word, column] : parts)
        if (!employee[column].empty()) s += word + employee[column];
    if (employee["sector"].empty()) {
        if (localitate && judet) s += " judet. " + *judet;
    } else {
        s += ", sector " + employee["sector"];
    }
    return s + " este salariatul/salariata societatii noastre.";
}

rr::data::Result TextFormRows(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                              const PeriodKeys& keys, bool all)
{
    std::string months = "(case";
    for (int m = 1; m <= 12; ++m) months += " when sal.luna = " + std::to_string(m) + " then '" + MonthName(m) + "'";
    months += " end) || ' ' || sal.anul as nume_luna";
    const std::string columns =
        all ? months + ", sal.*"
            : "per.nume, per.prenume, " + months +
                  ", sal.salbrut, sal.tb, sal.deducere, sal.altededuceri, sal.venitdebaza, sal.impozit, sal.salnet";
    return db.execParams("select " + columns + " from " + QualifiedTable(db, prefixSchema, "salarizare") + " sal join " +
                             QualifiedTable(db, prefixSchema, "personal") +
                             " per on per.id = sal.idpers where sal.idpers = $1 and sal.anul * 100 + sal.luna > $2::int"
                             " and sal.anul * 100 + sal.luna <= $3::int order by sal.anul, sal.luna",
                         {Value(idpers), Value(keys.start), Value(keys.end)});
}

} // namespace rr::personnel::certificates
