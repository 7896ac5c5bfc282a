#include "declarations/d112/DeclarationMonthRows.h"

#include "data/Connection.h"
#include "data/Tdm.h"

namespace rr::declarations::d112 {

int EnsureDeclarationMonthRows(rr::data::Tdm& dm, int month, int year)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "declaratie112"});
    const rr::data::Result a = dm.db.execParams(
        "insert into " + p +
            "a12 (ln, an, sumad, nrcazit, nrcaztt, nrcazrt, nrcazcc, nrppit, nrpptt, nrpprt, nrppcc, sumait, sumatt, sumart, "
            "sumacc, fambpv, tsumait, tsumatt, tsumart, tsumacc, tbass, tbass_n, tbass_d, tbass_s, casan_cm, contr_cm, "
            "impozitzilieri) select $1, $2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "
            "where not exists (select 1 from " + p + "a12 where ln = $1 and an = $2)",
        {month, year});
    const rr::data::Result c = dm.db.execParams("insert into " + p + "cap2 (ld, ad) select $1, $2 where not exists (select 1 from " +
                                                    p + "cap2 where ld = $1 and ad = $2)",
                                                {month, year});
    tx.commit();
    return int(a.affectedRows() + c.affectedRows());
}

} // namespace rr::declarations::d112
