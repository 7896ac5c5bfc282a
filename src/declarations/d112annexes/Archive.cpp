/*
 * Checks whether a month is already archived and recomputes a month's unemployment amounts, both
 * directly in SQL. The table prefix is joined into the statement text, while month, year, id and
 * rate are bound.
 */
#include "declarations/d112annexes/Archive.h"

#include "data/Connection.h"

namespace rr::declarations::d112annexes {

bool ArchiveMonthTaken(rr::data::Connection& db, const std::string& prefix, int luna, int anul, std::optional<long long> except)
{
    // Without `except` a null is bound, so the last condition holds for every row; with id 7, row
    // 7 is left out of the count.
    const rr::data::Result r =
        db.execParams("select count(*) from " + prefix + "declaratii where luna = $1 and anul = $2 and ($3::bigint is null or id <> $3::bigint)",
                      {luna, anul, except ? rr::data::Value(*except) : rr::data::Value()});
    return r.rows() > 0 && r.text(0, 0) != "0";
}

long long RecomputeUnemploymentBase(rr::data::Connection& db, const std::string& prefix, int luna, int anul)
{
    rr::data::Transaction t(db);
    const rr::data::Result lines = db.execParams(
        "update " + prefix + "salarizare set baza_somaj = coalesce(salbrut, 0) + coalesce(ajutorunitate, 0) - coalesce(suma_cml, 0)"
        " - coalesce(suma_cma, 0) - coalesce(suma_cmr, 0) + coalesce(stimulente, 0) - coalesce(participarelaprofit, 0)"
        " - coalesce(sumapsiho, 0) where luna = $1 and anul = $2",
        {luna, anul});
    const rr::data::Result rate =
        db.execParams("select coalesce(procentsomajangajator, 0)::numeric from " + prefix + "parametri where luna = $1 and anul = $2 limit 1",
                      {luna, anul});
    const std::string percent = rate.rows() > 0 ? rate.text(0, 0) : "0";
    // Reads the baza_somaj set by the first update, so it has to run second: a base of 3333 at
    // rate 0.5 gives 16.665, rounded to 17.
    db.execParams("update " + prefix + "salarizare set contrib_somaj_unitate = round(baza_somaj * $3::numeric / 100.0) where luna = $1 and anul = $2",
                  {luna, anul, percent});
    t.commit();
    return lines.affectedRows();
}

} // namespace rr::declarations::d112annexes
