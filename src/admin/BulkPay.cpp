#include "admin/BulkPay.h"

#include "admin/BulkSupport.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "reference/SeniorityBrackets.h"

#include <algorithm>
#include <map>

namespace rr::admin {

using rr::data::Null;
using rr::data::Tdm;
using rr::data::Value;
using namespace rr::admin::bulk;

namespace {

std::string IdArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "}";
}

long long WholeOf(const std::string& text)
{
    auto d = rr::Decimal::parse(text);
    if (!d) return 0;
    return d->round(0).raw() / rr::Decimal::kOne;
}

std::vector<Person> PeopleOf(Tdm& dm, const std::string& where, const std::vector<Value>& params)
{
    auto r = dm.db.execParams("select p.id, " + PersonNameSql("p") + " from " + dm.prefixSchema + "personal p where " +
                                  where + " order by p.nume, p.prenume, p.id",
                              params);
    std::vector<Person> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back({std::stoll(r.text(i, 0)), r.text(i, 1)});
    return out;
}

// The employees hired after the working month ($1 month, $2 year), who have no seniority yet.
const char* kHiredLater = "p.dataangajarii is not null and (extract(year from p.dataangajarii)::int > $2::int or "
                          "(extract(year from p.dataangajarii)::int = $2::int and extract(month from p.dataangajarii)::int > $1::int))";

void Report(const BulkProgress& progress, long long done, long long total)
{
    if (progress) progress(done, total);
}

} // namespace

// ---- Seniority

std::optional<std::pair<int, int>> SeniorityAt(int y, int m, int Y, int M)
{
    if (y > Y || (y == Y && m > M)) return std::nullopt;
    int years = Y - y, months = 0;
    if (M < m) {
        months = M - m + 12;
        if (years > 0) --years;
    } else {
        months = M - m;
    }
    return std::pair{years, months};
}

BulkResult RecalculateSeniority(Tdm& dm, const BulkProgress& progress)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const int M = dm.lunaCurenta, Y = dm.anulCurent;
    for (const Person& who : PeopleOf(dm, "p.dataangajarii is null", {}))
        r.skipped.push_back(who.name + ": nu are data angajarii.");
    auto later = dm.db.execParams("select " + PersonNameSql("p") + ", to_char(p.dataangajarii, 'DD.MM.YYYY') from " + p +
                                      "personal p where " + kHiredLater + " order by p.nume, p.prenume, p.id",
                                  {M, Y});
    for (int i = 0; i < later.rows(); ++i)
        r.skipped.push_back(later.text(i, 0) + ": angajat la " + later.text(i, 1) + ", dupa luna de lucru.");
    const People people = [&] {
        return PeopleOf(dm, "p.dataangajarii is not null and not (" + std::string(kHiredLater) + ")", {M, Y});
    };
    Report(progress, 0, 1);
    const std::string update =
        "update " + p + "personal p set vechime_aa = v.aa, vechime_ll = v.ll from (select e.id, "
        "($2::int - e.y) - case when $1::int < e.m and $2::int - e.y > 0 then 1 else 0 end as aa, "
        "case when $1::int < e.m then $1::int - e.m + 12 else $1::int - e.m end as ll from (select p.id, "
        "extract(year from p.dataangajarii)::int as y, extract(month from p.dataangajarii)::int as m from " + p +
        "personal p where p.dataangajarii is not null and not (" + kHiredLater + ") and ($3::int is null or p.id = $3::int)) e) v "
        "where p.id = v.id";
    RunWhole(dm, {{"vechimea (ani si luni)", [&](const Value& who, BulkResult& out) {
                       out.changed += dm.db.execParams(update, {M, Y, who}).affectedRows();
                   }}},
             people, r);
    Report(progress, 1, 1);
    return r;
}

BulkResult GrantSeniorityBonus(Tdm& dm, const BulkProgress& progress)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const int M = dm.lunaCurenta, Y = dm.anulCurent;
    auto params = dm.db.execParams("select coalesce(idsporvechime, 0) from " + p +
                                       "parametri where luna = $1 and anul = $2 order by id limit 1",
                                   {M, Y});
    if (params.rows() == 0) {
        r.refusal = "Luna de lucru nu are parametri; nu s-a modificat nimic.";
        return r;
    }
    const long long kind = std::stoll(params.text(0, 0));
    if (kind <= 0) {
        r.refusal = kNoSeniorityBonus;
        return r;
    }
    auto later = dm.db.execParams("select " + PersonNameSql("p") + " from " + p + "personal p where " + kHiredLater +
                                      " order by p.nume, p.prenume, p.id",
                                  {M, Y});
    for (int i = 0; i < later.rows(); ++i) r.skipped.push_back(later.text(i, 0) + ": angajat dupa luna de lucru.");
    const People people = [&] { return PeopleOf(dm, "not (" + std::string(kHiredLater) + ")", {M, Y}); };
    Report(progress, 0, 1);
    // Every person with the percent of his bracket ($4: one person or all): his rows of the month
    // get it, or one is made. Each person's rows are looked up by his index (the fenced lateral
    // step runs once a person), and the update then goes by the rows' own ids: the plan no longer
    // rests on the statistics of the bonus rows, which know nothing of a month or kind newer than
    // the last analysis. On such estimates (one row where there are thousands) the earlier form
    // joined every row against every person, 10,000 x 10,000 for a company of 10,000 (14 s instead
    // of 0.15 s). The existence test reads the rows as they were before the statement, which the
    // update does not change.
    const std::string sql =
        "with w as materialized (select p.id, e.sid, " + rr::reference::SeniorityPercentSql(p, "p.vechime_aa") + " as pv from " + p +
        "personal p left join lateral (select s.id as sid from " + p + "persoanesporuri s where s.idpers = p.id and "
        "s.luna = $1 and s.anul = $2 and s.idspor = $3 offset 0) e on true "
        "where not (" + kHiredLater + ") and ($4::int is null or p.id = $4::int)), "
        "u as (update " + p + "persoanesporuri s set procent = w.pv from w where w.pv > 0 and s.id = w.sid returning 1), "
        "i as (insert into " + p + "persoanesporuri (idpers, luna, anul, idspor, procent, suma) "
        "select w.id, $1, $2, $3, w.pv, 0 from w where w.pv > 0 and w.sid is null order by w.id returning 1) "
        "select (select count(*) from u), (select count(*) from i)";
    RunWhole(dm, {{"sporul de vechime", [&](const Value& one, BulkResult& out) {
                       auto n = dm.db.execParams(sql, {M, Y, kind, one});
                       out.changed += std::stoll(n.text(0, 0));
                       out.created += std::stoll(n.text(0, 1));
                   }}},
             people, r);
    Report(progress, 1, 1);
    return r;
}

// ---- Salary indexation

std::optional<rr::Decimal> ParseIndexPercent(const std::string& text)
{
    auto v = rr::ParsePercent(text);
    if (!v || *v < rr::Decimal::fromInt(1) || *v > rr::Decimal::fromInt(100)) return std::nullopt;
    return v;
}

long long IndexedAmount(long long v, rr::Decimal p)
{
    // v x p / 100 exactly: p is held in 1/kOne, so the increment is v x raw / (100 x kOne).
    const __int128 num = __int128(v) * p.raw();
    const __int128 den = __int128(100) * rr::Decimal::kOne;
    __int128 inc = num / den;
    if (num % den != 0 && num > 0) ++inc;   // raised to the next whole leu
    return v + static_cast<long long>(inc);
}

BulkResult IndexSalaries(Tdm& dm, const SalaryIndexation& in, const BulkProgress& progress)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    if (dm.salarizare) {
        r.refusal = rr::data::kNoRightsMessage;
        return r;
    }
    // The rights as the server holds them, whatever the program was told at login.
    if (rr::data::isBooleanTrueText(
            dm.db.exec("select coalesce((select d.salarizare from " + dm.prefixSchema + "drepturi_sesiune() d), false)")
                .scalar()
                .value_or(""))) {
        r.refusal = rr::data::kNoRightsMessage;
        return r;
    }
    auto pct = ParseIndexPercent(in.percent);
    if (!pct) {
        r.refusal = kBadIndexPercent;
        return r;
    }
    const std::string& p = dm.prefixSchema;
    const int M = dm.lunaCurenta, Y = dm.anulCurent;
    // Only sections of a kind other than 0 take part.
    std::vector<long long> sections;
    {
        auto s = dm.db.execParams("select id from " + p + "sectii where id = any($1::int[]) and coalesce(tip, 0) <> 0 "
                                  "order by array_position($1::int[], id)",
                                  {IdArray(in.sections)});
        for (int i = 0; i < s.rows(); ++i) sections.push_back(std::stoll(s.text(i, 0)));
    }
    if (sections.empty()) {
        r.refusal = "Nu a fost selectata nicio sectie.";
        return r;
    }
    std::vector<Person> people;
    if (sections.size() == 1) {
        if (in.persons.empty()) {
            r.refusal = "Nu a fost selectata nicio persoana.";
            return r;
        }
        people = PeopleOf(dm, "p.id = any($1::int[]) and p.idsectie = $2", {IdArray(in.persons), sections[0]});
    } else {
        people = PeopleOf(dm, "p.idsectie = any($1::int[])", {IdArray(sections)});
    }
    std::vector<long long> ids;
    for (const Person& who : people) ids.push_back(who.id);
    auto missing = dm.db.execParams("select " + PersonNameSql("p") + " from " + p + "personal p where p.id = any($1::int[]) "
                                    "and not exists (select 1 from " + p + "salarizare s where s.idpers = p.id and "
                                    "s.luna = $2 and s.anul = $3) order by p.nume, p.prenume, p.id",
                                    {IdArray(ids), M, Y});
    for (int i = 0; i < missing.rows(); ++i)
        r.skipped.push_back(missing.text(i, 0) + ": nu are linie de salarizare in luna de lucru.");
    Report(progress, 0, long(people.size()));
    auto raised = [](const std::string& col) {
        return col + " = case when coalesce(s." + col + ", 0) > 0 then s." + col + " + ceil(s." + col +
               " * $4::numeric / 100) else s." + col + " end";
    };
    const std::string update = "update " + p + "salarizare s set " + raised("tarifar") +
                               (in.grid ? ", " + raised("bazaplora") : std::string()) +
                               " where s.luna = $1 and s.anul = $2 and s.idpers = any($3::int[]) and "
                               "($5::int is null or s.idpers = $5::int)";
    RunWhole(dm, {{"salariul de baza indexat", [&](const Value& one, BulkResult& out) {
                       out.changed += dm.db.execParams(update, {M, Y, IdArray(ids), pct->toString(), one}).affectedRows();
                   }}},
             [&] { return people; }, r);
    Report(progress, long(people.size()), long(people.size()));
    return r;
}

// ---- Gross amounts of the net bonuses

std::vector<long long> SplitGross(const std::vector<rr::Decimal>& nets, long long X)
{
    std::vector<long long> out(nets.size(), 0);
    if (nets.empty()) return out;
    __int128 M = 0;
    for (const rr::Decimal& n : nets) M += n.raw();
    long long given = 0;
    for (size_t i = 0; i + 1 < nets.size(); ++i) {
        long long g = 0;
        if (M != 0) {
            // trunc(net / M x X + 0.5), toward zero
            const __int128 num = __int128(nets[i].raw()) * X * 2 + M;
            const __int128 den = M * 2;
            g = static_cast<long long>(num / den);
        }
        out[i] = g;
        given += g;
    }
    out.back() = X - given;
    return out;
}

namespace {

constexpr long long kGrossLimit = 100'000'000;

struct NetPerson {
    long long id = 0;
    std::string name;
    std::vector<long long> rows;        // persoanesporuri ids, in id order
    std::vector<rr::Decimal> nets;
    long long M = 0;
    long long target = 0;
    long long lo = 0, netLo = 0;
    std::optional<long long> hi;
    long long netHi = 0;
    bool searching = true;
    std::optional<long long> gross;     // found
};

} // namespace

BulkResult GrossFromNetBonuses(Tdm& dm, const BulkProgress& progress, int* rounds)
{
    BulkResult r;
    if (rounds) *rounds = 0;
    if (RefuseVisitor(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const int M = dm.lunaCurenta, Y = dm.anulCurent;
    auto rows = dm.db.execParams(
        "select ps.id, ps.idpers, coalesce(ps.net, 0)::text, coalesce(sp.modcalcul, 0), " + PersonNameSql("pe") +
            ", exists (select 1 from " + p + "salarizare s where s.idpers = ps.idpers and s.luna = $1 and s.anul = $2), "
            "coalesce(sp.denumire, '') from " + p + "persoanesporuri ps join " + p + "sporuri sp on sp.id = ps.idspor and "
            "sp.sume_nete join " + p + "personal pe on pe.id = ps.idpers where ps.luna = $1 and ps.anul = $2 "
            "order by pe.nume, pe.prenume, ps.idpers, ps.id",
        {M, Y});
    std::vector<NetPerson> all;
    std::map<long long, std::string> leftOut;   // person -> why
    for (int i = 0; i < rows.rows(); ++i) {
        const long long idpers = std::stoll(rows.text(i, 1));
        if (all.empty() || all.back().id != idpers) {
            NetPerson who;
            who.id = idpers;
            who.name = rows.text(i, 4);
            all.push_back(std::move(who));
        }
        NetPerson& who = all.back();
        who.rows.push_back(std::stoll(rows.text(i, 0)));
        who.nets.push_back(rr::Decimal::parse(rows.text(i, 2)).value_or(rr::Decimal{}));
        if (!rr::data::isBooleanTrueText(rows.text(i, 5)))
            leftOut[idpers] = "nu are linie de salarizare in luna de lucru.";
        else if (std::stoi(rows.text(i, 3)) != 2 && !leftOut.count(idpers))
            leftOut[idpers] = "sporul \"" + rows.text(i, 6) + "\" nu este o suma fixa, calculul nu ii citeste suma.";
    }
    std::vector<NetPerson*> search;
    std::vector<NetPerson*> zero;
    for (NetPerson& who : all) {
        rr::Decimal sum;
        for (const rr::Decimal& n : who.nets) sum += n;
        who.M = sum.round(0).raw() / rr::Decimal::kOne;
        if (auto it = leftOut.find(who.id); it != leftOut.end()) {
            r.skipped.push_back(who.name + ": " + it->second);
            continue;
        }
        if (who.M < 0) {
            r.skipped.push_back(who.name + ": suma neta " + std::to_string(who.M) + " este negativa.");
            continue;
        }
        (who.M == 0 ? zero : search).push_back(&who);
    }

    // The search: rounds of trials, each one statement setting every trial amount and one pay
    // calculation reading every net, inside a savepoint rolled back.
    int round = 0;
    auto price = [&](const std::vector<std::pair<NetPerson*, long long>>& trials) {
        std::vector<long long> ids, amounts;
        for (const auto& [who, X] : trials) {
            const std::vector<long long> g = SplitGross(who->nets, X);
            for (size_t k = 0; k < g.size(); ++k) {
                ids.push_back(who->rows[k]);
                amounts.push_back(g[k]);
            }
        }
        std::map<long long, long long> nets;
        rr::data::Transaction trial(dm.db);
        dm.db.execParams("update " + p + "persoanesporuri s set suma = x.g, procent = 0 from unnest($1::int[], "
                         "$2::bigint[]) as x (id, g) where s.id = x.id",
                         {IdArray(ids), IdArray(amounts)});
        auto calc = dm.db.execParams("select idpers, salnet from " + p + "calcul_stat(0, $1, $2, 0, 0, 1)", {M, Y});
        for (int i = 0; i < calc.rows(); ++i) {
            if (calc.isNull(i, 0)) continue;
            nets.emplace(std::stoll(calc.text(i, 0)), WholeOf(calc.text(i, 1)));
        }
        ++round;
        return nets;   // the trial is rolled back
    };
    try {
        rr::data::Transaction reading(dm.db);
        if (!search.empty()) {
            std::vector<std::pair<NetPerson*, long long>> trials;
            for (NetPerson* who : search) trials.push_back({who, 0});
            auto nets = price(trials);
            for (NetPerson* who : search) {
                auto it = nets.find(who->id);
                if (it == nets.end()) {
                    who->searching = false;
                    leftOut[who->id] = "calculul salariului nu are un rand pentru el.";
                    continue;
                }
                who->netLo = it->second;
                who->target = it->second + who->M;
            }
        }
        const long long expected = 25;
        for (;;) {
            std::vector<std::pair<NetPerson*, long long>> trials;
            for (NetPerson* who : search) {
                if (!who->searching) continue;
                if (!who->hi) trials.push_back({who, std::max<long long>(1000, who->lo == 0 ? 2 * who->M : 2 * who->lo)});
                else if (*who->hi - who->lo > 1) trials.push_back({who, who->lo + (*who->hi - who->lo) / 2});
                else who->searching = false;
            }
            if (trials.empty()) break;
            Report(progress, round, std::max<long long>(expected, round + 1));
            auto nets = price(trials);
            for (const auto& [who, X] : trials) {
                auto it = nets.find(who->id);
                if (it == nets.end()) {
                    who->searching = false;
                    leftOut[who->id] = "calculul salariului nu are un rand pentru el.";
                    continue;
                }
                const long long n = it->second;
                if (!who->hi) {
                    if (n >= who->target) {
                        who->hi = X;
                        who->netHi = n;
                    } else {
                        who->lo = X;
                        who->netLo = n;
                        if (X >= kGrossLimit) who->searching = false;
                    }
                } else if (n >= who->target) {
                    who->hi = X;
                    who->netHi = n;
                } else {
                    who->lo = X;
                    who->netLo = n;
                }
            }
        }
    } catch (const std::exception& e) {
        r.refusal = std::string(kCancelledText) + "\nPasul: calculul sumelor brute\n" + ServerText(e);
        return r;
    }
    if (rounds) *rounds = round;

    std::vector<Person> people;
    std::vector<long long> writeIds, writeAmounts;
    for (NetPerson* who : zero) {
        // No net to pay: the kinds' gross amounts are 0.
        people.push_back({who->id, who->name});
        for (long long id : who->rows) {
            writeIds.push_back(id);
            writeAmounts.push_back(0);
        }
    }
    for (NetPerson* who : search) {
        if (auto it = leftOut.find(who->id); it != leftOut.end()) {
            r.skipped.push_back(who->name + ": " + it->second);
            continue;
        }
        if (who->hi && who->netHi == who->target) {
            who->gross = *who->hi;
            people.push_back({who->id, who->name});
            const std::vector<long long> g = SplitGross(who->nets, *who->gross);
            for (size_t k = 0; k < g.size(); ++k) {
                writeIds.push_back(who->rows[k]);
                writeAmounts.push_back(g[k]);
            }
            continue;
        }
        std::string text = who->name + ": nicio suma bruta nu da exact netul " + std::to_string(who->target) +
                           " (net fara sporuri " + std::to_string(who->target - who->M) + " + " + std::to_string(who->M) +
                           "); sporurile au ramas neschimbate.";
        text += " Cea mai apropiata suma mai mica: " + std::to_string(who->lo) + " (net " + std::to_string(who->netLo) + ").";
        if (who->hi)
            text += " Cea mai apropiata suma mai mare: " + std::to_string(*who->hi) + " (net " + std::to_string(who->netHi) + ").";
        r.skipped.push_back(text);
    }
    const std::string update = "update " + p + "persoanesporuri s set suma = x.g, procent = 0 from unnest($1::int[], "
                               "$2::bigint[]) as x (id, g) where s.id = x.id and ($3::int is null or s.idpers = $3::int)";
    RunWhole(dm, {{"sumele brute ale sporurilor nete", [&](const Value& one, BulkResult& out) {
                       out.changed += dm.db.execParams(update, {IdArray(writeIds), IdArray(writeAmounts), one}).affectedRows();
                   }}},
             [&] { return people; }, r);
    if (r.done)
        r.notes.push_back("Persoane cu sporuri nete calculate: " + std::to_string(people.size()) + ", in " +
                          std::to_string(round) + " calcule ale statului.");
    Report(progress, round, round);
    return r;
}

} // namespace rr::admin
