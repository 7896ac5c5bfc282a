/*
 * Applies a one-time pay raise to chosen persons for the working month. The two public raise
 * functions differ in how they select persons and in whether September serves as a fallback; both
 * go through raise, which locks, checks, updates and records in one transaction. The marker keys
 * come from monthKey both there and in L285SettingKey, so the two must keep the same form.
 */
#include "reference/MajorareL285.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "reference/TNav.h"

namespace rr::reference {

using rr::data::Value;

namespace {

// An integer array parameter, "{1,2,3}".
std::string idArray(const std::vector<long long>& ids)
{
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "}";
}

// The start of the keys of a raised month; the person's id follows.
std::string monthKey(int anul, int luna)
{
    return "majorareL285_" + std::to_string(anul) + "_" + std::to_string(luna) + "_";
}

// The 2010 base pay of a person in month m, as a whole number (halves away from zero), or
// null when there is no pay line (or it holds none).
std::string referencePay(const std::string& p, int month)
{
    // The text refers to pe, so the enclosing query must give personal that alias. With several
    // pay lines the lowest id counts, and a pay of 0 becomes null so that coalesce can move on to
    // another month.
    return "nullif((select round(r.tarifar::numeric) from " + p + "salarizare as r where r.luna = " +
           std::to_string(month) + " and r.anul = 2010 and r.idpers = pe.id order by r.id limit 1), 0)";
}

// personsSql must yield person ids and use $1 for param, its only parameter.
void raise(rr::data::Tdm& dm, const std::string& personsSql, const Value& param, bool september)
{
    if (dm.guest && !dm.administrare) throw rr::data::DbError(kNoRightsMessage);
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    const Value luna(dm.lunaCurenta), anul(dm.anulCurent);
    const std::string keyPrefix = monthKey(dm.anulCurent, dm.lunaCurenta);

    rr::data::Transaction tx(db);
    // One run at a time in the company: the check of the raised months below holds.
    db.execParams("select pg_advisory_xact_lock(hashtext($1))", {Value(p + "majorareL285")});
    auto persons = db.execParams("select pe.id, trim(coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, '')) from " +
                                     p + "personal as pe where pe.id in (" + personsSql + ") order by pe.nume, pe.prenume",
                                 {param});
    // The ids are fixed here, so the check, both updates and the markers cover the same persons.
    std::vector<long long> ids;
    for (int r = 0; r < persons.rows(); ++r) ids.push_back(std::stoll(persons.text(r, 0)));
    if (ids.empty()) return;
    const Value who(idArray(ids));
    auto raised = db.execParams("select trim(coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, '')) from " + p +
                                    "personal as pe where pe.id = any($1::integer[]) and exists (select 1 from " + p +
                                    "alteconfigurari as a where a.nume = $2 || pe.id) order by pe.nume, pe.prenume",
                                {who, Value(keyPrefix)});
    if (raised.rows() > 0) {
        std::string names;
        for (int r = 0; r < raised.rows(); ++r) names += (r ? ", " : "") + raised.text(r, 0);
        throw L285AlreadyRaised("Majorarea conform Legii 285/2010 a fost deja aplicata in luna de lucru pentru: " + names +
                                ". Nu s-a modificat nimic.");
    }
    const std::string reference =
        september ? "coalesce(" + referencePay(p, 6) + ", " + referencePay(p, 9) + ")" : referencePay(p, 6);
    // A June pay of 1000 gives 862.5, stored as 863; 700 gives 603.75, rounded to 604 and lifted
    // to 670. The null test is essential: PostgreSQL's greatest ignores nulls and would set a
    // person without reference pay to 670.
    db.execParams("update " + p + "salarizare as sal set tarifar = greatest(670, ceil(ref.b - ref.b * 0.1375)) from "
                  "(select pe.id as idpers, " + reference + " as b from " + p +
                      "personal as pe where pe.id = any($3::integer[])) as ref "
                      "where sal.luna = $1 and sal.anul = $2 and sal.idpers = ref.idpers and ref.b is not null",
                  {luna, anul, who});
    // This step builds on the current amount, so running it twice would raise twice: 100 becomes
    // 115, then 133. The marker check above prevents that.
    db.execParams("update " + p + "persoanesporuri set suma = ceil(suma * 1.15) "
                  "where luna = $1 and anul = $2 and idpers = any($3::integer[])",
                  {luna, anul, who});
    // Written in the same transaction as the raise, so a marker exists only if the raise was
    // committed.
    db.execParams("insert into " + p + "alteconfigurari (nume, valoare) select $1 || x, 'da' from unnest($2::integer[]) as x",
                  {Value(keyPrefix), who});
    tx.commit();
}

} // namespace

std::string L285SettingKey(int anul, int luna, long long person)
{
    // For 2010, month 7 and person 42 the key is majorareL285_2010_7_42.
    return monthKey(anul, luna) + std::to_string(person);
}

void RaiseL285Persons(rr::data::Tdm& dm, const std::vector<long long>& persons)
{
    if (persons.empty()) return;
    raise(dm, "select unnest($1::integer[])", Value(idArray(persons)), true);
}

void RaiseL285Sections(rr::data::Tdm& dm, const std::vector<long long>& sections)
{
    if (sections.empty()) return;
    raise(dm, "select id from " + dm.prefixSchema + "personal where idsectie = any($1::integer[])", Value(idArray(sections)),
          false);
}

} // namespace rr::reference
