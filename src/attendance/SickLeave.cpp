#include "attendance/SickLeave.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Value;

namespace {

long long wholeOf(const rr::data::Result& r, int row, int col)
{
    if (r.isNull(row, col)) return 0;
    return std::atoll(r.rawValue(row, col));
}

Decimal decimalOf(const std::string& text) { return Decimal::parse(text).value_or(Decimal()); }

// The code as the table keeps it: two digits ("1" is "01").
std::string codeKey(const std::string& cod)
{
    std::string t = cod;
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    if (t.size() == 1) t = "0" + t;
    return t;
}

} // namespace

int DaysInMonth(int year, int month)
{
    using namespace std::chrono;
    if (month < 1 || month > 12) return 0;
    const year_month_day_last last{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::last};
    return int(unsigned(last.day()));
}

bool IsCalendarDate(const Date& d)
{
    return d.year > 0 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

std::optional<std::string> CheckCertificatePeriod(const std::optional<Date>& dela, const std::optional<Date>& panala)
{
    if (!dela || !panala || !IsCalendarDate(*dela) || !IsCalendarDate(*panala)) return std::string(kCertificateDatesMissing);
    if (*panala < *dela) return std::string(kCertificateEndsBeforeStart);
    if (dela->year != panala->year || dela->month != panala->month) return std::string(kCertificateCrossesMonth);
    return std::nullopt;
}

int CertificateWorkingDays(rr::data::Tdm& dm, const Date& dela, const Date& panala)
{
    if (CheckCertificatePeriod(dela, panala)) return 0;
    auto r = dm.db.execParams("select " + dm.prefixSchema + "zile_lucratoare($1::date, $2::date)", {dela, panala});
    return int(wholeOf(r, 0, 0));
}

std::optional<std::pair<int, int>> FirstOverlap(const std::vector<CertificatePeriod>& periods)
{
    for (size_t i = 0; i < periods.size(); ++i)
        for (size_t j = i + 1; j < periods.size(); ++j)
            if (periods[j].dela <= periods[i].panala && periods[i].dela <= periods[j].panala)
                return std::pair<int, int>(int(i), int(j));
    return std::nullopt;
}

namespace {
// The certificate's facts as the rules and the split of the company schema take them.
std::vector<Value> factParams(const CertificateFacts& c)
{
    std::vector<Value> v;
    v.reserve(11);
    v.emplace_back(c.id);
    v.emplace_back(c.idpers);
    v.emplace_back(codeKey(c.cod));
    v.emplace_back(c.cu80);
    v.emplace_back(c.initial);
    v.emplace_back(c.seriei);
    v.emplace_back(c.numari);
    v.emplace_back(c.dela);
    v.emplace_back(c.panala);
    v.emplace_back(c.spitalizare);
    return v;
}
constexpr const char* kFactArgs = "($1::integer, $2::integer, $3::text, $4::boolean, $5::boolean, $6::text, $7::text, "
                                  "$8::date, $9::date, $10::boolean";
} // namespace

CertificateRules RulesOf(rr::data::Tdm& dm, const CertificateFacts& c)
{
    // The rules of the certificate's own period, code and episode (reguli_cm).
    auto r = dm.db.execParams("select procent, zile_unitate, accident, neplatite, unitate, anterioare, zile_anterioare, episod "
                              "from " + dm.prefixSchema + "reguli_cm" + kFactArgs + ")",
                              factParams(c));
    CertificateRules rules;
    if (r.rows() == 0) return rules;
    rules.known = !r.isNull(0, 0);
    rules.percent = decimalOf(r.text(0, 0));
    rules.employerBearsFirstDays = r.text(0, 1) == "t";
    rules.accident = r.text(0, 2) == "t";
    rules.unpaidDaysOfEpisode = int(wholeOf(r, 0, 3));
    rules.employerDaysOfEpisode = int(wholeOf(r, 0, 4));
    const long long earlier = wholeOf(r, 0, 5);
    rules.chainDaysBefore = int(wholeOf(r, 0, 6));
    rules.episodeCalendarDays = int(wholeOf(r, 0, 7));
    // A continuation whose earlier certificates are not found is no start of an episode: its
    // first days were borne before.
    if (!c.initial && earlier == 0)
        rules.chainDaysBefore = std::max(rules.chainDaysBefore, rules.unpaidDaysOfEpisode + rules.employerDaysOfEpisode);
    return rules;
}

DaySplit ProposeSplit(rr::data::Tdm& dm, const CertificateFacts& c)
{
    DaySplit d;
    if (c.nrzile <= 0) return d;
    std::vector<Value> params = factParams(c);
    params.emplace_back(c.nrzile);
    auto r = dm.db.execParams("select neplatit, zilecmu, zilecma, zilecmru, zilecmr from " + dm.prefixSchema + "impartire_cm" +
                                  kFactArgs + ", $11::integer)",
                              params);
    if (r.rows() == 0) {
        d.fund = c.nrzile;
        return d;
    }
    d.unpaid = int(wholeOf(r, 0, 0));
    d.employer = int(wholeOf(r, 0, 1));
    d.fund = int(wholeOf(r, 0, 2));
    d.accidentEmployer = int(wholeOf(r, 0, 3));
    d.accidentFund = int(wholeOf(r, 0, 4));
    return d;
}

Decimal RoundAverage(rr::data::Tdm& dm, const std::string& averageText)
{
    const bool before2011 = dm.anulCurent < 2011 || (dm.anulCurent == 2011 && dm.lunaCurenta < 3);
    auto r = dm.db.execParams("select round(coalesce(nullif($1::text, '')::numeric, 0), $2)::text",
                              {averageText, before2011 ? 4 : 2});
    return decimalOf(r.text(0, 0));
}

AverageBase AverageBefore(rr::data::Tdm& dm, long long idpers, int luna, int anul)
{
    AverageBase b;
    auto r = dm.db.execParams("select mediecm::text, bazacm, zilecm from " + dm.prefixSchema + "calcul_mediecocm($1, $2, $3)",
                              {idpers, luna, anul});
    if (r.rows() == 0) return b;
    b.medie = RoundAverage(dm, r.text(0, 0));
    b.baza = wholeOf(r, 0, 1);
    b.zile = std::atoll(r.text(0, 2).c_str());
    return b;
}

Amounts AmountsOf(rr::data::Tdm& dm, const DaySplit& days, const Decimal& medie, const Decimal& percent)
{
    const std::string& s = dm.prefixSchema;
    auto r = dm.db.execParams(
        "select " + s + "rotunjire_lei($1::numeric * $5::numeric * $6::numeric / 100, m.r), "
        + s + "rotunjire_lei($2::numeric * $5::numeric * $6::numeric / 100, m.r), "
        + s + "rotunjire_lei($3::numeric * $5::numeric * $6::numeric / 100, m.r), "
        + s + "rotunjire_lei($4::numeric * $5::numeric * $6::numeric / 100, m.r) "
        "from (select coalesce((select mod_rotunjire from " + s + "parametri where luna = $7 and anul = $8 limit 1), "
        "'half-up') as r) m",
        {days.employer, days.fund, days.accidentEmployer, days.accidentFund, medie, percent, dm.lunaCurenta, dm.anulCurent});
    Amounts a;
    a.employer = wholeOf(r, 0, 0);
    a.fund = wholeOf(r, 0, 1);
    a.accidentEmployer = wholeOf(r, 0, 2);
    a.accidentFund = wholeOf(r, 0, 3);
    return a;
}

bool NeedsContributionPeriod(const std::string& cod)
{
    static const char* const kWithout[] = {"05", "06", "12", "14", "15", "16", "51"};
    const std::string k = codeKey(cod);
    return std::none_of(std::begin(kWithout), std::end(kWithout), [&](const char* c) { return k == c; });
}

std::vector<BaseMonth> RecordMonthsBefore(rr::data::Tdm& dm, long long idpers, int luna, int anul)
{
    // each month's base as the sick-pay base takes it (luni_baza_cm: capped at twelve minimum
    // wages of its month)
    auto r = dm.db.execParams("select luna, anul, zile, trunc(baza)::bigint from " + dm.prefixSchema +
                                  "luni_baza_cm($1, $2, $3) where vechime between 1 and 12 order by vechime limit 12",
                              {idpers, luna, anul});
    std::vector<BaseMonth> months;
    for (int i = 0; i < r.rows(); ++i)
        months.push_back({int(wholeOf(r, i, 0)), int(wholeOf(r, i, 1)), int(wholeOf(r, i, 2)), wholeOf(r, i, 3)});
    return months;
}

bool ContributionPeriodComplete(rr::data::Tdm& dm, long long idpers, int luna, int anul)
{
    int months = 0;
    for (const BaseMonth& m : RecordMonthsBefore(dm, idpers, luna, anul))
        if (m.zile > 0) ++months;
    return months >= 6;
}

int BaseMonthsLimit(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select coalesce(medie_cm_fara_imprumut, false) from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 limit 1",
                              {dm.lunaCurenta, dm.anulCurent});
    return r.rows() > 0 && r.text(0, 0) == "t" ? 6 : 12;
}

void WriteBaseMonths(rr::data::Dataset& certificate, const BaseMonths& months)
{
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i + 1);
        const BaseMonth& m = months[size_t(i)];
        certificate.field("l" + n) = rr::data::Value(m.luna);
        certificate.field("a" + n) = rr::data::Value(m.anul);
        certificate.field("zile" + n) = rr::data::Value(m.zile);
        certificate.field("baza" + n) = rr::data::Value(m.baza);
    }
}

BaseMonths FillBaseMonths(const std::vector<BaseMonth>& source, long long neededDays, int limit)
{
    BaseMonths out{};
    long long taken = 0;
    bool full = false;
    for (int j = 1; j <= 12; ++j) {
        const BaseMonth src = j <= int(source.size()) ? source[size_t(j - 1)] : BaseMonth{};
        BaseMonth& dst = out[size_t(j - 1)];
        if (full || j > limit) continue;
        const long long z = src.zile;
        if (taken + z > neededDays) {
            const long long rest = neededDays - taken;
            full = true;
            if (rest < 1 || z <= 0) continue;
            dst = {src.luna, src.anul, int(rest), src.baza * rest / z};
        } else {
            taken += z;
            dst = src;
        }
    }
    return out;
}

std::optional<InitialCertificate> FindInitialCertificate(rr::data::Tdm& dm, long long idpers, const std::string& serie,
                                                         const std::string& numar)
{
    std::string cols;
    for (const char* p : {"l", "a", "zile", "baza"})
        for (int i = 1; i <= 12; ++i) cols += std::string(", ") + p + std::to_string(i);
    auto r = dm.db.execParams("select id, serie, numar, dela, luna, anul, medie::text, baza_calc, zi_bz_calc" + cols +
                                  " from " + dm.prefixSchema +
                                  "concediimedicale where idpers = $1 and trim(serie) = trim($2::text) "
                                  "and trim(numar) = trim($3::text) order by id limit 1",
                              {idpers, serie, numar});
    if (r.rows() == 0) return std::nullopt;
    InitialCertificate c;
    c.id = wholeOf(r, 0, 0);
    c.serie = r.text(0, 1);
    c.numar = r.text(0, 2);
    if (!r.isNull(0, 3)) c.dela = rr::data::parseDate(r.text(0, 3));
    c.luna = int(wholeOf(r, 0, 4));
    c.anul = int(wholeOf(r, 0, 5));
    c.medie = r.text(0, 6);
    c.bazaCalc = wholeOf(r, 0, 7);
    c.ziBzCalc = wholeOf(r, 0, 8);
    for (int i = 0; i < 12; ++i)
        c.months.push_back({int(wholeOf(r, 0, 9 + i)), int(wholeOf(r, 0, 21 + i)), int(wholeOf(r, 0, 33 + i)),
                            wholeOf(r, 0, 45 + i)});
    return c;
}

CertificateProposal ProposeCertificate(rr::data::Tdm& dm, const CertificateFacts& c)
{
    CertificateProposal p;
    p.rules = RulesOf(dm, c);
    p.days = ProposeSplit(dm, c);
    int baseLuna = c.dela.month, baseAnul = c.dela.year;
    std::optional<InitialCertificate> initial;
    if (!c.initial && !c.numari.empty()) initial = FindInitialCertificate(dm, c.idpers, c.seriei, c.numari);
    if (initial) {
        // A continuation is paid at the average of its initial certificate.
        p.base.medie = decimalOf(initial->medie);
        p.base.baza = initial->bazaCalc;
        p.base.zile = initial->ziBzCalc;
        if (initial->dela) {
            baseLuna = initial->dela->month;
            baseAnul = initial->dela->year;
        }
    } else {
        p.base = AverageBefore(dm, c.idpers, baseLuna, baseAnul);
    }
    p.contributionMissing = NeedsContributionPeriod(c.cod) && !ContributionPeriodComplete(dm, c.idpers, baseLuna, baseAnul);
    p.amounts = AmountsOf(dm, p.days, p.base.medie, p.rules.percent);
    return p;
}

MonthAverageProposal ProposeMonthAverage(rr::data::Tdm& dm, long long tarifar, int day)
{
    MonthAverageProposal p;
    p.days = dm.CountWorkingDays(dm.anulCurent, dm.lunaCurenta, false, day);
    // the rate and the average to the ban, half away from zero on the exact quotient
    auto r = dm.db.execParams(
        "select r.rate::text, trunc($2::numeric * r.rate + 0.5)::text, "
        "(case when $2 > 0 then round(trunc($2::numeric * r.rate + 0.5) / $2, 2) else r.rate end)::text "
        "from (select coalesce(round($1::numeric / nullif((select zilelucratoare from " + dm.prefixSchema +
            "parametri where luna = $3 and anul = $4 limit 1), 0), 2), 0) as rate) r",
        {tarifar, p.days, dm.lunaCurenta, dm.anulCurent});
    p.dailyRate = decimalOf(r.text(0, 0));
    p.baza = std::atoll(r.text(0, 1).c_str());
    p.medie = decimalOf(r.text(0, 2));
    return p;
}

long long BaseOfDays(int days, const Decimal& average)
{
    const Decimal v = Decimal::fromInt(days) * average + Decimal::fromRaw(Decimal::kOne / 2);
    return v.raw() / Decimal::kOne;   // truncated toward zero
}

namespace {
std::string trimmed(std::string t)
{
    t.erase(0, t.find_first_not_of(" \t"));
    t.erase(t.find_last_not_of(" \t") + 1);
    return t;
}
} // namespace

std::optional<Decimal> AverageAnswer(const std::string& text)
{
    std::string t = trimmed(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty() || t.find_first_of("eE") != std::string::npos) return std::nullopt;
    return Decimal::parse(t);
}

std::optional<int> DaysAnswer(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

} // namespace rr::attendance
