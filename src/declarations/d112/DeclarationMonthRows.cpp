#include "declarations/d112/DeclarationMonthRows.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <string>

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
    // The subsidies the form shows, each at 0.
    static const char* const kSubsidies[] = {"sub80rec",   "sub80res",   "sub85rec",   "sub85res",   "sub58rec",
                                             "sub58res",   "sub116rec",  "sub116res",  "red9394rec", "red9394res",
                                             "sub17arec",  "sub17ares",  "sub17brec",  "sub17bres",  "sub172rec",
                                             "sub172res",  "sub335rec",  "sub335res",  "sc80144rec", "sc80144res",
                                             "sc85144rec", "sc85144res"};
    std::string columns, zeros;
    for (const char* c : kSubsidies) {
        columns += std::string(", ") + c;
        zeros += ", 0";
    }
    const rr::data::Result c = dm.db.execParams("insert into " + p + "cap2 (ld, ad" + columns + ") select $1, $2" + zeros +
                                                    " where not exists (select 1 from " + p +
                                                    "cap2 where ld = $1 and ad = $2)",
                                                {month, year});
    tx.commit();
    return int(a.affectedRows() + c.affectedRows());
}

} // namespace rr::declarations::d112
