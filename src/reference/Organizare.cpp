/*
 * Computes K for teams and compartments from the members' pay lines of one month, carries it to
 * the pay lines, and maintains the compartments, teams, links and placements it depends on. The K
 * commands share a pattern: read the month, read the members, refuse if some cannot be computed,
 * sum their amounts, write the results. TransferK reads the stored K, so the Compute functions
 * must run before it for fresh values. Multi-step commands run in inTransaction, and most of their
 * database work goes through step, which names the failing part.
 */
#include "reference/Organizare.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

namespace rr::reference {

using rr::data::Connection;
using rr::data::Result;
using rr::data::Value;

// Null by default. When set, it is called with the step's name before the work of that step; an
// exception from it fails the step just as one from the work would.
std::function<void(const std::string& step)>* OrganizareStepHook = nullptr;

// Gathers the connection, schema prefix and working month, so the commands need nothing else from
// dm.
OrgScope OrgScope::of(rr::data::Tdm& dm) { return {dm.db, dm.prefixSchema, dm.lunaCurenta, dm.anulCurent}; }

namespace {

// Runs one step of a command: the hook, then the work; a failure becomes an OrganizareError
// naming the step (a refusal already one goes on as it is).
template <class F>
auto step(const std::string& name, F&& work) -> decltype(work())
{
    try {
        if (OrganizareStepHook && *OrganizareStepHook) (*OrganizareStepHook)(name);
        return work();
    } catch (const OrganizareError&) {
        // Without this clause the handler below would wrap the refusal again under this step's
        // name.
        throw;
    } catch (const std::exception& e) {
        throw OrganizareError(name, e.what());
    }
}

// A PostgreSQL array literal of texts: each element quoted, backslash and quote escaped.
std::string textArray(const std::vector<std::string>& items)
{
    // Quoting each element keeps commas, braces, empty texts and the word NULL as plain text. The
    // single item a"b becomes {"a\"b"}.
    std::string s = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') s += '\\';
            s += c;
        }
        s += '"';
    }
    return s + "}";
}

// Of numbers (their texts) or NULL.
std::string numberArray(const std::vector<std::optional<std::string>>& items)
{
    // The texts go in unescaped, so they must already be valid numbers. An empty optional becomes
    // the unquoted NULL that PostgreSQL reads as null: 1.5 and nothing give {1.5,NULL}.
    std::string s = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += items[i] ? *items[i] : "NULL";
    }
    return s + "}";
}

std::string idArray(const std::vector<long long>& ids)
{
    std::string s = "{";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(ids[i]);
    }
    return s + "}";
}

rr::Decimal dec(const Result& r, int row, int col)
{
    // Null and unreadable numbers both become a default Decimal; use optDec where null must stay
    // distinguishable.
    if (r.isNull(row, col)) return {};
    auto d = rr::Decimal::parse(r.rawValue(row, col));
    return d ? *d : rr::Decimal{};
}
std::optional<rr::Decimal> optDec(const Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    return rr::Decimal::parse(r.rawValue(row, col));
}
// Null reads as 0 here, whereas optNum keeps it apart. Text that does not begin with a number
// makes stoll throw.
long long num(const Result& r, int row, int col) { return r.isNull(row, col) ? 0 : std::stoll(r.rawValue(row, col)); }
std::optional<long long> optNum(const Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    return std::stoll(r.rawValue(row, col));
}

// The month's working days and average norm.
KMonth readMonth(const OrgScope& s)
{
    // The lowest id wins if the month has several rows. Without a row the caller gets a default
    // KMonth, and no error is raised here.
    Result r = s.db.execParams("select zilelucratoare, normamedie from " + s.prefix +
                                   "parametri where luna = $1 and anul = $2 order by id limit 1",
                               {s.luna, s.anul});
    KMonth m;
    if (r.rows() == 0) return m;
    m.zilelucratoare = num(r, 0, 0);
    m.normamedie = optDec(r, 0, 1);
    return m;
}

// The member columns every member query selects first, in this order (after its own leading
// columns): idpers, name, tarifarlamedie, orepezi, orenormale, tarifar, orelucrate.
const char* kMemberColumns =
    "pe.id, coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, ''), pe.tarifarlamedie, pe.orepezi, "
    "pe.orenormale, sal.tarifar, sal.orelucrate";

KMember memberAt(const Result& r, int row, int first)
{
    // first is the position of pe.id in the row, so each query can put its own columns in front.
    // The offsets follow the order of kMemberColumns; change the two together.
    KMember m;
    m.idpers = num(r, row, first);
    m.nume = r.text(row, first + 1);
    // A null flag leaves laMedie at its initial value instead of turning it into false.
    if (!r.isNull(row, first + 2)) m.laMedie = rr::data::isBooleanTrueText(r.rawValue(row, first + 2));
    m.orepezi = dec(r, row, first + 3);
    m.orenormale = dec(r, row, first + 4);
    m.tarifar = dec(r, row, first + 5);
    m.orelucrate = dec(r, row, first + 6);
    return m;
}

// Refuses the command when some member cannot be computed, naming them.
void requireComputable(const std::string& stepName, const std::vector<KMember>& members)
{
    // The set keeps a person from being named twice when the query returned several rows for them,
    // as happens when a team is linked to several owners.
    std::vector<std::string> bad;
    std::set<long long> seen;
    for (const KMember& m : members)
        if (!MemberComputable(m) && seen.insert(m.idpers).second) bad.push_back(m.nume);
    if (bad.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < bad.size(); ++i) names += (i ? ", " : "") + bad[i];
    throw OrganizareError(stepName, "Orele pe zi sau orele normale lipsesc sau sunt 0 la: " + names +
                                        ". K nu se poate calcula; nu s-a modificat nimic.");
}

// Writes k of the rows given (ids and K texts) in one statement.
int writeK(const OrgScope& s, const std::string& table, const std::vector<long long>& ids,
           const std::vector<std::optional<std::string>>& ks)
{
    // ids and ks are parallel: the K at a position belongs to the id at the same position. Rows
    // not listed keep their K, and an empty list sends no statement.
    if (ids.empty()) return 0;
    Result r = s.db.execParams("update " + s.prefix + table +
                                   " as t set k = v.k from unnest($1::integer[], $2::numeric[]) as v(id, k) where t.id = v.id",
                               {idArray(ids), numberArray(ks)});
    return int(r.affectedRows());
}

// The commit comes only after work has returned, so an exception leaves the transaction
// uncommitted. Work without a result needs its own branch because a void value cannot be held
// across the commit.
template <class F>
auto inTransaction(Connection& db, F&& work) -> decltype(work())
{
    rr::data::Transaction tx(db);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        tx.commit();
    } else {
        auto result = work();
        tx.commit();
        return result;
    }
}

// These names are pasted into SQL, which is possible because they come from the enum and not from
// input.
std::string tableOf(OrgLevel level) { return level == OrgLevel::Compartment ? "compartimente" : "formatii"; }
std::string parentOf(OrgLevel level) { return level == OrgLevel::Compartment ? "idsectie" : "idcompartiment"; }

} // namespace

// ---------------------------------------------------------------------------------------------

KResult ComputeDirectK(const OrgScope& s, KVariant variant)
{
    // The sums are made in memory from one row per member, then written in one statement.
    // Everything from reading the month to writing K happens in one transaction.
    return inTransaction(s.db, [&] {
        const KMonth month = step("Citirea parametrilor lunii", [&] { return readMonth(s); });
        // The tree form also counts a team with a null tip as direct; the other form wants an
        // explicit 0.
        const std::string direct = variant == KVariant::Tree ? "coalesce(f.tip, 0) = 0" : "f.tip = 0";
        Result r = step("Citirea membrilor formatiilor", [&] {
            // A team's chief is left out of that team's own sum only; someone who is chief of a
            // different team still counts as a member here. The inner join on the pay lines drops
            // members without one in this month.
            return s.db.execParams(
                "select f.id, f.valoare_manopera, " + std::string(kMemberColumns) + " from " + s.prefix + "formatii as f join " +
                    s.prefix + "personal as pe on pe.idformatie = f.id join " + s.prefix +
                    "salarizare as sal on sal.idpers = pe.id and sal.luna = $1 and sal.anul = $2 where " + direct +
                    " and not (coalesce(f.idsef, 0) > 0 and pe.id = f.idsef) order by f.id, pe.id",
                {s.luna, s.anul});
        });
        std::vector<KMember> members;
        members.reserve(r.rows());
        for (int i = 0; i < r.rows(); ++i) members.push_back(memberAt(r, i, 2));
        requireComputable("Calculul K", members);
        // The join repeats the team's value on each member row, so it is assigned while the
        // amounts are added. Two rows of team 5 with value 1000 and amounts 300 and 200 give value
        // 1000 and sum 500.
        std::map<long long, std::pair<rr::Decimal, long long>> teams;   // id: value, sum
        for (int i = 0; i < r.rows(); ++i) {
            auto& t = teams[num(r, i, 0)];
            t.first = dec(r, i, 1);
            t.second += MemberAmount(variant, members[i], month);
        }
        std::vector<long long> ids;
        std::vector<std::optional<std::string>> ks;
        // A team for which TeamK gives nothing is not written and keeps its stored K, as does a
        // team that returned no member row.
        for (const auto& [id, t] : teams)
            if (auto k = TeamK(t.first, t.second)) {
                ids.push_back(id);
                ks.push_back(k->toString());
            }
        KResult res;
        res.written = step("Scrierea K al formatiilor", [&] { return writeK(s, "formatii", ids, ks); });
        return res;
    });
}

KValue ComputeIndirectKTree(const OrgScope& s)
{
    // One K serves all teams with tip 1: the labour values of all teams with tip 0 are set against
    // the amounts of their members.
    return inTransaction(s.db, [&] {
        const KMonth month = step("Citirea parametrilor lunii", [&] { return readMonth(s); });
        Result r = step("Citirea membrilor formatiilor directe", [&] {
            // Unlike ComputeDirectK, this leaves out anyone who is chief of any direct team, not
            // just of their own.
            return s.db.execParams(
                "select " + std::string(kMemberColumns) + " from " + s.prefix + "personal as pe join " + s.prefix +
                    "salarizare as sal on sal.idpers = pe.id and sal.luna = $1 and sal.anul = $2 where pe.idformatie in "
                    "(select id from " + s.prefix + "formatii where tip = 0) and not exists (select 1 from " + s.prefix +
                    "formatii as x where x.tip = 0 and x.idsef = pe.id) order by pe.id",
                {s.luna, s.anul});
        });
        std::vector<KMember> members;
        for (int i = 0; i < r.rows(); ++i) members.push_back(memberAt(r, i, 0));
        requireComputable("Calculul K indirecti", members);
        long long sum = 0;
        for (const KMember& m : members) sum += MemberAmount(KVariant::Tree, m, month);
        // The total is read by a query of its own because joining it to the members would repeat a
        // team's value for each member.
        Result v = step("Citirea valorii manoperei", [&] {
            return s.db.exec("select coalesce(sum(valoare_manopera), 0) from " + s.prefix + "formatii where tip = 0");
        });
        // When TeamK gives nothing, a default KValue is written, so the indirect teams do not keep
        // the K of an earlier run.
        const KValue k = TeamK(dec(v, 0, 0), sum).value_or(KValue{});
        step("Scrierea K al formatiilor de indirecti", [&] {
            s.db.execParams("update " + s.prefix + "formatii set k = $1::numeric where tip = 1", {k.toString()});
            return 0;
        });
        return k;
    });
}

KResult ComputeIndirectKBrask(const OrgScope& s)
{
    // Works like ComputeIndirectKTree, but with a separate K for each owner, taken only from the
    // direct teams linked to it. A member of a team linked to two owners counts once for each of
    // them.
    return inTransaction(s.db, [&] {
        const KMonth month = step("Citirea parametrilor lunii", [&] { return readMonth(s); });
        // owners: 0 compartments, 1 indirect teams; each with its distinct linked teams
        const std::string links =
            "(select distinct 0 as kind, idcompartiment as owner, iddirecti from " + s.prefix +
            "compartimenteformatii union select distinct 1, ff.idindirecti, ff.iddirecti from " + s.prefix +
            "formatiiformatii as ff join " + s.prefix + "formatii as fi on fi.id = ff.idindirecti and fi.tip = 1)";
        Result r = step("Citirea membrilor formatiilor directe", [&] {
            return s.db.execParams(
                "select l.kind, l.owner, " + std::string(kMemberColumns) + " from " + links + " as l join " + s.prefix +
                    "personal as pe on pe.idformatie = l.iddirecti join " + s.prefix +
                    "salarizare as sal on sal.idpers = pe.id and sal.luna = $1 and sal.anul = $2 where not exists "
                    "(select 1 from " + s.prefix + "formatii as x where x.tip = 0 and x.idsef = pe.id) order by 1, 2, pe.id",
                {s.luna, s.anul});
        });
        // Grouped apart from the member rows: joined to them, the value of a team with three
        // members would be added three times.
        Result totals = step("Citirea valorii manoperei", [&] {
            return s.db.exec("select l.kind, l.owner, sum(coalesce(f.valoare_manopera, 0)) from " + links + " as l join " +
                             s.prefix + "formatii as f on f.id = l.iddirecti and f.tip = 0 group by 1, 2");
        });
        std::vector<KMember> members;
        for (int i = 0; i < r.rows(); ++i) members.push_back(memberAt(r, i, 2));
        requireComputable("Calculul K indirecti", members);
        // The key is kind and owner, the same pair that keys values below, so the two maps can be
        // matched.
        std::map<std::pair<long long, long long>, long long> sums;
        for (int i = 0; i < r.rows(); ++i) sums[{num(r, i, 0), num(r, i, 1)}] += MemberAmount(KVariant::Brask, members[i], month);
        std::map<std::pair<long long, long long>, rr::Decimal> values;
        for (int i = 0; i < totals.rows(); ++i) values[{num(totals, i, 0), num(totals, i, 1)}] = dec(totals, i, 2);
        std::vector<long long> ids[2];
        std::vector<std::optional<std::string>> ks[2];
        // The loop follows the owners that have members. An owner missing from values gets a
        // default Decimal through operator[], and its kind, 0 or 1, selects the list to write.
        for (const auto& [key, sum] : sums) {
            const KValue k = TeamK(values[key], sum).value_or(KValue{});
            ids[key.first].push_back(key.second);
            ks[key.first].push_back(k.toString());
        }
        KResult res;
        // The reset must come before writeK. It gives 0 to compartments without members in linked
        // teams, which the computed list does not contain. The written count covers only the
        // computed rows.
        step("Scrierea K al compartimentelor", [&] {
            s.db.exec("update " + s.prefix + "compartimente set k = 0");
            res.written += writeK(s, "compartimente", ids[0], ks[0]);
            return 0;
        });
        // The same reset and write for the indirect teams; the tip test keeps the K of direct
        // teams untouched.
        step("Scrierea K al formatiilor de indirecti", [&] {
            s.db.exec("update " + s.prefix + "formatii set k = 0 where tip = 1");
            res.written += writeK(s, "formatii", ids[1], ks[1]);
            return 0;
        });
        return res;
    });
}

int TransferK(const OrgScope& s, KVariant variant)
{
    // Each pay line of the month is rewritten, including lines whose person carries no K. The
    // amounts are all computed before the single update at the end.
    return inTransaction(s.db, [&] {
        const KMonth month = step("Citirea parametrilor lunii", [&] { return readMonth(s); });
        const bool brask = variant == KVariant::Brask;
        Result r = step("Citirea liniilor de salarizare", [&] {
            // The tree form selects two nulls in place of the compartment's id and K, so the
            // column numbers used below hold for both forms. A compartment is joined only for
            // persons with idformatie -1, so a team takes precedence.
            return s.db.execParams(
                "select s.id, s.tarifar, pe.tarifarlamedie, pe.orepezi, f.id, f.k, " +
                    std::string(brask ? "c.id, c.k" : "null, null") +
                    ", coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, '') from " + s.prefix + "salarizare as s left join " +
                    s.prefix + "personal as pe on pe.id = s.idpers left join " + s.prefix +
                    "formatii as f on f.id = pe.idformatie " +
                    (brask ? "left join " + s.prefix + "compartimente as c on c.id = pe.idcompartiment and pe.idformatie = -1 " : "") +
                    "where s.luna = $1 and s.anul = $2 order by s.id",
                {s.luna, s.anul});
        });
        // the average norm is needed by each average-norm person who carries a K
        std::vector<std::string> needNorm;
        // This pass runs before anything is written, so a missing norm is reported once, with the
        // number of persons it affects. Persons who carry no K do not need the norm.
        for (int i = 0; i < r.rows(); ++i) {
            const bool carries = !r.isNull(i, 4) || !r.isNull(i, 6);
            if (carries && !r.isNull(i, 2) && rr::data::isBooleanTrueText(r.rawValue(i, 2))) needNorm.push_back(r.text(i, 8));
        }
        if (!needNorm.empty() && (!month.normamedie || month.normamedie->raw() == 0))
            throw OrganizareError("Transferul K in pontaj",
                                  "Norma medie a lunii " + std::to_string(s.luna) + "/" + std::to_string(s.anul) +
                                      " lipseste sau este 0; ea trebuie la " + std::to_string(needNorm.size()) +
                                      (needNorm.size() == 1 ? " persoana" : " persoane") + " platite la norma medie (" +
                                      needNorm.front() + (needNorm.size() > 1 ? ", ..." : "") + "). Nu s-a modificat nimic.");
        std::vector<long long> ids;
        std::vector<std::optional<std::string>> percents, amounts;
        ids.reserve(r.rows());
        for (int i = 0; i < r.rows(); ++i) {
            ids.push_back(num(r, i, 0));
            const bool team = !r.isNull(i, 4), compartment = !team && !r.isNull(i, 6);
            // Columns 4 and 6 are the ids of the joined team and compartment; both null means the
            // left joins found neither.
            if (!team && !compartment) {
                // nobody's K: the tree leaves the percent empty, the teams form sets 0
                percents.push_back(brask ? std::optional<std::string>("0") : std::nullopt);
                amounts.push_back("0");
                continue;
            }
            // Column 5 is the team's K and column 7 the compartment's. A null or unreadable K
            // counts as zero, giving a computed line and not an empty one.
            const int kc = team ? 5 : 7;
            const ExactNumber k = r.isNull(i, kc) ? ExactNumber::zero()
                                                  : ExactNumber::parse(r.text(i, kc)).value_or(ExactNumber::zero());
            percents.push_back(std::to_string(RealisationPercent(k)));
            const rr::Decimal tarifar = dec(r, i, 1);
            // A null average-norm flag gives amount 0, although the percent was already set. The
            // next branch may dereference normamedie because the check above has refused the run
            // if such a person carries a K and the norm is missing or 0.
            if (r.isNull(i, 2)) amounts.push_back("0");
            else if (rr::data::isBooleanTrueText(r.rawValue(i, 2)))
                amounts.push_back(std::to_string(
                    PieceRateAmountAtAverage(tarifar, month.zilelucratoare, dec(r, i, 3), *month.normamedie, k)));
            else amounts.push_back(std::to_string(PieceRateAmount(tarifar, k)));
        }
        // The three arrays are filled together, one entry each per pay line, including the early
        // continue; a push left out would shift values onto other persons' lines.
        return step("Scrierea in liniile de salarizare", [&] {
            if (ids.empty()) return 0;
            Result w = s.db.execParams(
                "update " + s.prefix + "salarizare as s set procrealizari = v.p, sumaacord = v.a from unnest($1::integer[], "
                "$2::integer[], $3::numeric[]) as v(id, p, a) where s.id = v.id and s.luna = $4 and s.anul = $5",
                {idArray(ids), numberArray(percents), numberArray(amounts), s.luna, s.anul});
            return int(w.affectedRows());
        });
    });
}

// ---------------------------------------------------------------------------------------------

ImportResult ImportLabourValues(const OrgScope& s, const std::vector<ImportRecord>& records)
{
    // of a code given twice the later record wins; the order of first appearance is kept
    std::vector<std::string> codes;
    // Given A=10, B=20, A=30 in that order, codes holds A, B and the values sent are 30 and 20.
    // Sending a code once also avoids an update with two candidate rows for one team.
    std::unordered_map<std::string, std::string> value;
    ImportResult res;
    for (const ImportRecord& rec : records) {
        // A record without a value is counted but changes nothing: it neither clears the team's
        // value nor cancels an earlier record of the same code.
        if (!rec.manopera) {
            ++res.skipped;
            continue;
        }
        if (!value.count(rec.cod)) codes.push_back(rec.cod);
        value[rec.cod] = rec.manopera->toString();
    }
    if (codes.empty()) return res;
    std::vector<std::optional<std::string>> values;
    for (const std::string& c : codes) values.push_back(value[c]);
    return inTransaction(s.db, [&] {
        Result r = step("Importul valorilor manoperei", [&] {
            // One row comes back for each updated team, carrying the code that matched it.
            return s.db.execParams("update " + s.prefix +
                                       "formatii as f set valoare_manopera = v.m from unnest($1::text[], $2::numeric[]) as "
                                       "v(cod, m) where f.cod = v.cod returning v.cod",
                                   {textArray(codes), numberArray(values)});
        });
        // Teams sharing a code return it several times. The set reduces those to one for the
        // unmatched check, while res.teams counts each team.
        std::set<std::string> matched;
        for (int i = 0; i < r.rows(); ++i) matched.insert(r.text(i, 0));
        res.teams = r.rows();
        for (const std::string& c : codes)
            if (!matched.count(c)) res.unmatched.push_back(c);
        return res;
    });
}

std::vector<ImportRecord> ReadLabourValueFile(const std::string& path)
{
    // the folder and the file's name as the platform splits the path
    const std::filesystem::path file(path);
    rr::data::DbfTable table("tabel", file.filename().string(), file.parent_path().string());
    table.open();
    std::vector<ImportRecord> out;
    // Looked up before the loop so that a missing column is reported even when the table has no
    // records.
    auto cod = table.field("cod"), manopera = table.field("manopera");   // DbError when absent
    (void)cod;
    (void)manopera;
    for (table.first(); !table.eof(); table.next()) {
        ImportRecord rec;
        rec.cod = table.field("cod").asString();
        // A null value leaves manopera empty, which ImportLabourValues counts as skipped and does
        // not treat as 0.
        if (!table.field("manopera").isNull()) rec.manopera = table.field("manopera").asDecimal();
        out.push_back(std::move(rec));
    }
    table.close();
    return out;
}

std::string ImportSummary(const ImportResult& r)
{
    // With 1 team, 2 skipped records and the unknown code X the text is "Valori importate: 1
    // formatie. Inregistrari fara valoare: 2. Coduri negasite: X."
    std::string s = "Valori importate: " + std::to_string(r.teams) + (r.teams == 1 ? " formatie." : " formatii.");
    if (r.skipped) s += " Inregistrari fara valoare: " + std::to_string(r.skipped) + ".";
    if (!r.unmatched.empty()) {
        s += " Coduri negasite: ";
        for (std::size_t i = 0; i < r.unmatched.size(); ++i) s += (i ? ", " : "") + r.unmatched[i];
        s += ".";
    }
    return s;
}

// ---------------------------------------------------------------------------------------------

std::vector<KCheckRow> KCheckRows(const OrgScope& s, KVariant variant)
{
    const KMonth month = readMonth(s);
    // No filter on tip or chief here: persons whom the K computations leave out are listed too.
    // Persons without a team row or without a pay line in the month do not appear.
    Result r = s.db.execParams(
        "select f.id, f.denumire, f.valoare_manopera, " + std::string(kMemberColumns) + " from " + s.prefix +
            "personal as pe join " + s.prefix + "salarizare as sal on sal.idpers = pe.id and sal.luna = $1 and sal.anul = $2 join " +
            s.prefix + "formatii as f on f.id = pe.idformatie order by f.id, pe.nume, pe.prenume, pe.id",
        {s.luna, s.anul});
    std::vector<KCheckRow> rows;
    for (int i = 0; i < r.rows(); ++i) {
        const KMember m = memberAt(r, i, 3);
        KCheckRow row;
        row.idformatie = num(r, i, 0);
        row.denumire = r.text(i, 1);
        row.valoareManopera = optDec(r, i, 2);
        row.nume = m.nume;
        row.orelucrate = m.orelucrate;
        row.tarifar = m.tarifar;
        row.orepezi = m.orepezi;
        row.orenormale = m.orenormale;
        // A member who cannot be computed leaves seflucrat at its initial value and the row is
        // still listed, where the K commands would refuse the whole run.
        if (MemberComputable(m)) row.seflucrat = MemberAmount(variant, m, month);
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::vector<OrgRow> readRows(const OrgScope& s, OrgLevel level)
{
    // Both tables share these columns apart from the parent's name, so one reader serves both.
    // Null texts become empty, which the change checks in the update functions repeat with
    // coalesce.
    Result r = s.db.exec("select id, " + parentOf(level) +
                         ", coalesce(denumire, ''), coalesce(cod, ''), coalesce(codc, ''), tip, idsef, valoare_manopera, k from " +
                         s.prefix + tableOf(level) + " order by id");
    std::vector<OrgRow> rows;
    for (int i = 0; i < r.rows(); ++i) {
        OrgRow o;
        o.id = num(r, i, 0);
        o.parent = num(r, i, 1);
        o.denumire = r.text(i, 2);
        o.cod = r.text(i, 3);
        o.codc = r.text(i, 4);
        // tip, idsef and the labour value keep null apart from 0, because the rows read here later
        // serve as the was argument and are compared with the stored values.
        o.tip = optNum(r, i, 5);
        o.idsef = optNum(r, i, 6);
        o.valoareManopera = optDec(r, i, 7);
        o.k = r.value(i, 8);
        rows.push_back(std::move(o));
    }
    return rows;
}
} // namespace

std::vector<OrgRow> Compartments(const OrgScope& s) { return readRows(s, OrgLevel::Compartment); }
std::vector<OrgRow> Teams(const OrgScope& s) { return readRows(s, OrgLevel::Team); }

bool NameTaken(const OrgScope& s, OrgLevel level, long long parent, const std::string& name, long long exceptId)
{
    // The name must be free only within the same parent. Excluding exceptId lets a row being
    // edited keep its own name.
    Result r = s.db.execParams("select 1 from " + s.prefix + tableOf(level) + " where " + parentOf(level) +
                                   " = $1 and denumire = $2 and id <> $3 limit 1",
                               {parent, name, exceptId});
    return r.rows() > 0;
}

long long AddOrgRow(const OrgScope& s, OrgLevel level, long long parent, const std::string& denumire, const std::string& cod,
                    const std::string& codc, int tip)
{
    // The new id comes back from the insert itself, so no second query is needed to find the row.
    Result r = s.db.execParams("insert into " + s.prefix + tableOf(level) + " (" + parentOf(level) +
                                   ", denumire, cod, codc, tip) values ($1, $2, $3, $4, $5) returning id",
                               {parent, denumire, cod, codc, tip});
    return std::stoll(r.text(0, 0));
}

void RenameOrgRow(const OrgScope& s, OrgLevel level, long long id, const std::string& denumire, const std::string& cod,
                  const std::string& codc, int tip, const OrgRow* was)
{
    // With was given, the update matches only if the row still holds the values read earlier, so
    // another user's change is not overwritten. Without it, the id alone decides.
    std::string sql = "update " + s.prefix + tableOf(level) + " set denumire = $2, cod = $3, codc = $4, tip = $5 where id = $1";
    std::vector<Value> params{id, denumire, cod, codc, tip};
    if (was) {
        sql += " and coalesce(denumire, '') = $6 and coalesce(cod, '') = $7 and coalesce(codc, '') = $8 and tip is not distinct "
               "from $9::integer";
        // The order must follow the placeholders: the new values fill $1 to $5, these fill $6 to
        // $9.
        params.insert(params.end(), {was->denumire, was->cod, was->codc, Value(was->tip)});
    }
    // No affected row means the row is gone or, with was given, that one of the compared values
    // has changed; the two cases raise the same error.
    if (s.db.execParams(sql, params).affectedRows() == 0) throw rr::data::RowChangedError();
}

void SetOrgValues(const OrgScope& s, OrgLevel level, long long id, std::optional<rr::Decimal> valoare,
                  const std::optional<std::string>& k, std::optional<long long> idsef, const OrgRow* was)
{
    // The casts tell the server the type of parameters that may be null. An empty optional writes
    // null and so clears the column.
    std::string sql = "update " + s.prefix + tableOf(level) +
                      " set valoare_manopera = $2::numeric, k = $3::numeric, idsef = $4::integer where id = $1";
    std::vector<Value> params{id, Value(valoare), Value(k), Value(idsef)};
    if (was) {
        // A plain = is never true for two nulls, so a row whose value was empty and still is would
        // look changed; "is not distinct from" treats two nulls as equal.
        sql += " and valoare_manopera is not distinct from $5::numeric and k is not distinct from $6::numeric and idsef is not "
               "distinct from $7::integer";
        params.insert(params.end(), {Value(was->valoareManopera), Value(was->k), Value(was->idsef)});
    }
    if (s.db.execParams(sql, params).affectedRows() == 0) throw rr::data::RowChangedError();
}

void SetCompartmentName(const OrgScope& s, long long id, const std::string& denumire, const OrgRow* was)
{
    // Only the name is compared, so a change made meanwhile to the compartment's other columns
    // does not stop the rename.
    const std::string sql = "update " + s.prefix + "compartimente set denumire = $2 where id = $1";
    const Result r = was ? s.db.execParams(sql + " and coalesce(denumire, '') = $3", {id, denumire, was->denumire})
                         : s.db.execParams(sql, {id, denumire});
    if (r.affectedRows() == 0) throw rr::data::RowChangedError();
}

void UpdateTeam(const OrgScope& s, long long id, const std::string& denumire, const std::string& cod, long long idcompartiment,
                int tip, std::optional<long long> idsef, const OrgRow* was)
{
    // Also moves the team, since idcompartiment is among the columns set. The labour value and K
    // are neither written nor compared, so changing them elsewhere does not block this update.
    std::string sql = "update " + s.prefix +
                      "formatii set denumire = $2, cod = $3, idcompartiment = $4, tip = $5, idsef = $6::integer where id = $1";
    std::vector<Value> params{id, denumire, cod, idcompartiment, tip, Value(idsef)};
    if (was) {
        sql += " and coalesce(denumire, '') = $7 and coalesce(cod, '') = $8 and idcompartiment is not distinct from $9::integer "
               "and tip is not distinct from $10::integer and idsef is not distinct from $11::integer";
        // These fill $7 to $11, after the six new values; a column added to the update shifts the
        // numbers in the condition.
        params.insert(params.end(), {was->denumire, was->cod, was->parent, Value(was->tip), Value(was->idsef)});
    }
    if (s.db.execParams(sql, params).affectedRows() == 0) throw rr::data::RowChangedError();
}

void SetLabourValue(const OrgScope& s, long long teamId, std::optional<rr::Decimal> valoare)
{
    // An empty valoare stores null. This write makes no comparison with earlier values, unlike
    // SetOrgValues when it is given was.
    s.db.execParams("update " + s.prefix + "formatii set valoare_manopera = $2::numeric where id = $1", {teamId, Value(valoare)});
}

namespace {
// The teams a delete takes: a compartment's teams, or the team itself.
std::string teamsOf(const OrgScope& s, OrgLevel level)
{
    // The fragment uses $1, so each statement containing it must bind the id of the deleted
    // element as its first parameter.
    return level == OrgLevel::Compartment ? "(select id from " + s.prefix + "formatii where idcompartiment = $1)" : "(select $1::integer)";
}
} // namespace

DeleteScope DeleteExtent(const OrgScope& s, OrgLevel level, long long id)
{
    const std::string teams = teamsOf(s, level);
    // When a team is deleted, the compartment test must match nobody. The value -1 would not do:
    // it marks persons without a compartment, and all of them would be counted.
    const std::string c = level == OrgLevel::Compartment ? "$1" : "-2";
    // A person both in the compartment and in one of its teams satisfies the or once and counts
    // once. Links are added up over the two link tables.
    Result r = s.db.execParams(
        "select (select count(*) from " + s.prefix + "formatii where id in " + teams + "), (select count(*) from " + s.prefix +
            "personal where idcompartiment = " + c + " or idformatie in " + teams + "), (select count(*) from " + s.prefix +
            "compartimenteformatii where idcompartiment = " + c + " or iddirecti in " + teams + ") + (select count(*) from " +
            s.prefix + "formatiiformatii where idindirecti in " + teams + " or iddirecti in " + teams + ")",
        {id});
    DeleteScope d;
    // For a team the first count is the team itself, not something deleted along with it, so 0 is
    // reported.
    d.teams = level == OrgLevel::Compartment ? int(num(r, 0, 0)) : 0;
    d.persons = int(num(r, 0, 1));
    d.links = int(num(r, 0, 2));
    return d;
}

// For 2 teams, 1 person and no links the result is "Se sterg si 2 formatii; 1 persoana ramane fara
// compartiment sau formatie." With nothing affected the text is empty.
std::string DeleteExtentText(const DeleteScope& d)
{
    std::vector<std::string> parts;
    if (d.teams) parts.push_back("se sterg si " + std::to_string(d.teams) + (d.teams == 1 ? " formatie" : " formatii"));
    if (d.persons)
        parts.push_back(std::to_string(d.persons) + (d.persons == 1 ? " persoana ramane" : " persoane raman") +
                        " fara compartiment sau formatie");
    if (d.links) parts.push_back("se sterg " + std::to_string(d.links) + (d.links == 1 ? " legatura" : " legaturi") + " cu formatii directe");
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "; " : "") + parts[i];
    if (!s.empty()) {
        // The first part may begin with a number, which toupper leaves as it is.
        s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
        s += ".";
    }
    return s;
}

DeleteScope DeleteOrgRow(const OrgScope& s, OrgLevel level, long long id)
{
    return inTransaction(s.db, [&] {
        // Counted before the changes below, because afterwards the persons and links would no
        // longer match.
        const DeleteScope d = DeleteExtent(s, level, id);
        const std::string teams = teamsOf(s, level);
        const std::string c = level == OrgLevel::Compartment ? "$1" : "-2";
        // Persons and links are handled while the teams still exist: for a compartment, teams is a
        // subselect on formatii and would find nothing once those rows were deleted. The persons
        // stay in the table with -1 in the columns concerned.
        step("Persoanele din elementul sters", [&] {
            if (level == OrgLevel::Compartment)
                s.db.execParams("update " + s.prefix + "personal set idcompartiment = -1 where idcompartiment = $1", {id});
            s.db.execParams("update " + s.prefix + "personal set idformatie = -1 where idformatie in " + teams, {id});
            return 0;
        });
        step("Legaturile cu formatiile directe", [&] {
            s.db.execParams("delete from " + s.prefix + "compartimenteformatii where idcompartiment = " + c +
                                " or iddirecti in " + teams, {id});
            s.db.execParams("delete from " + s.prefix + "formatiiformatii where idindirecti in " + teams +
                                " or iddirecti in " + teams, {id});
            return 0;
        });
        step("Stergerea", [&] {
            // The compartment's teams go before the compartment itself, being found through its
            // id.
            s.db.execParams("delete from " + s.prefix + "formatii where id in " + teams, {id});
            if (level == OrgLevel::Compartment) s.db.execParams("delete from " + s.prefix + "compartimente where id = $1", {id});
            return 0;
        });
        return d;
    });
}

// ---------------------------------------------------------------------------------------------

void PlacePerson(const OrgScope& s, OrgLevel level, long long idpers, long long id)
{
    // Setting one level clears the other, so a person belongs either directly to a compartment or
    // to a team. TransferK depends on this: it uses a compartment's K only when idformatie is -1.
    if (level == OrgLevel::Compartment)
        s.db.execParams("update " + s.prefix + "personal set idcompartiment = $2, idformatie = -1 where id = $1", {idpers, id});
    else
        s.db.execParams("update " + s.prefix + "personal set idcompartiment = -1, idformatie = $2 where id = $1", {idpers, id});
}

void TakeOutPerson(const OrgScope& s, OrgLevel level, long long idpers)
{
    // Only the column of the given level is cleared; the other keeps its value.
    s.db.execParams("update " + s.prefix + "personal set " +
                        std::string(level == OrgLevel::Compartment ? "idcompartiment" : "idformatie") + " = -1 where id = $1",
                    {idpers});
}

bool AddDirectLink(const OrgScope& s, OrgLevel owner, long long ownerId, long long iddirecti)
{
    const std::string table = owner == OrgLevel::Compartment ? "compartimenteformatii" : "formatiiformatii";
    const std::string col = owner == OrgLevel::Compartment ? "idcompartiment" : "idindirecti";
    return inTransaction(s.db, [&] {
        // An existing link gives false and writes nothing, so the caller can tell a new link from
        // one already there.
        Result r = s.db.execParams("select 1 from " + s.prefix + table + " where " + col + " = $1 and iddirecti = $2", {ownerId, iddirecti});
        if (r.rows() > 0) return false;
        s.db.execParams("insert into " + s.prefix + table + " (" + col + ", iddirecti) values ($1, $2)", {ownerId, iddirecti});
        return true;
    });
}

void RemoveDirectLink(const OrgScope& s, OrgLevel owner, long long linkId)
{
    // linkId is the id of the row in the link table, not of the team or compartment it connects.
    s.db.execParams("delete from " + s.prefix +
                        (owner == OrgLevel::Compartment ? "compartimenteformatii" : "formatiiformatii") + " where id = $1",
                    {linkId});
}

void SetTeamChief(const OrgScope& s, long long teamId, long long idsef)
{
    // The choice of chief affects later K results, because ComputeDirectK leaves the chief out of
    // the team's sum. An idsef of 0 or less excludes nobody there.
    s.db.execParams("update " + s.prefix + "formatii set idsef = $2 where id = $1", {teamId, idsef});
}

} // namespace rr::reference
