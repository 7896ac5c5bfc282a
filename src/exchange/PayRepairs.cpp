/*
 * Corrects pay data already stored in the company's tables, by set-wide SQL updates. Each repair
 * opens its own transaction, adds up the affected rows and commits; an exception before the commit
 * leaves the tables as they were. Two of the repairs then reopen the datasets that show the
 * changed tables, outside the transaction.
 */
#include "exchange/PayRepairs.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <string>

namespace rr::exchange {

using rr::data::Value;

namespace {

int Changed(const rr::data::Result& r) { return static_cast<int>(r.affectedRows()); }

// Reads a dataset again after a repair. Errors are swallowed because the repair is already
// committed by then, and a failed reload must not be reported as a failed repair.
void Reopen(rr::data::Dataset& ds)
{
    try {
        if (ds.active()) ds.close();
        ds.open();
    } catch (const std::exception&) {
    }
}

} // namespace

// Runs one update for each of the twelve month slots, so a row with two slots exchanged counts
// twice in the result. A second run finds nothing to exchange.
int CheckSickPayBases(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    int changed = 0;
    {
        rr::data::Transaction tx(dm.db);
        for (int k = 1; k <= 12; ++k) {
            // For k = 3 the columns are zc3, zl3 and bazacm3. SQL takes the right-hand sides from
            // the old row, so the two day counts swap without a temporary: 12 and 10 become 10 and
            // 12. A base of 7200.4 stays, 7201 becomes 7200. Slots with a null day count are not
            // touched.
            const std::string n = std::to_string(k), zc = "zc" + n, zl = "zl" + n, base = "bazacm" + n;
            // Whole days compared; the base rounded half to even is above the ceiling exactly
            // when it is above the ceiling and a half.
            changed += Changed(dm.db.execParams(
                "update " + p + "bazacalcul set " + zc + " = " + zl + ", " + zl + " = " + zc + ", " + base +
                    " = case when " + base + " > $1::numeric + 0.5 then $1 else " + base + " end where round(" + zc +
                    "::numeric) > round(" + zl + "::numeric)",
                {Value(kSickPayBaseCeiling)}));
        }
        tx.commit();
    }
    Reopen(dm.tBazaCm);
    return changed;
}

// ValidateBonuses2010 does not test this itself.
bool BonusValidationApplies(const rr::data::Tdm& dm) { return dm.anulCurent == 2010; }

int ValidateBonuses2010(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    int changed = 0;
    {
        rr::data::Transaction tx(dm.db);
        // Must come before the update of January 2010 rows; "set local" ends with the transaction,
        // so the switch does not stay on for the connection.
        dm.db.exec("set local riradur.istoric = 'on'");
        // When December holds several rows of the same person and kind, the one with the lowest id
        // supplies the percentage.
        changed += Changed(dm.db.exec(
            "update " + p + "persoanesporuri ps set procent = d.procent from " + p +
            "persoanesporuri d where ps.luna = 1 and ps.anul = 2010 and ps.idspor in (select id from " + p +
            "sporuri where lower(denumire) like '%diri%') and d.id = (select min(d2.id) from " + p +
            "persoanesporuri d2 where d2.idpers = ps.idpers and d2.idspor = ps.idspor and d2.luna = 12 and "
            "d2.anul = 2009)"));
        changed += Changed(dm.db.exec(
            "insert into " + p +
            "sporuri (denumire, permanent, modcalcul, intralaco, intralaplora, intralacumul, innouabaza) select "
            "'Compensatie', false, 0, false, false, false, false where not exists (select 1 from " + p +
            "sporuri where denumire = 'Compensatie')"));
        // The coalesce turns a null name into false. Together with "is distinct from" below, only
        // kinds whose flag really differs, or is null, are written and counted.
        const std::string renewed = "coalesce(lower(denumire) like '%conduc%' or lower(denumire) like '%vech%' or "
                                    "lower(denumire) like '%stab%', false)";
        changed += Changed(dm.db.exec("update " + p + "sporuri set innouabaza = " + renewed +
                                      " where innouabaza is distinct from " + renewed));
        // Last, the check of the month's bonus rows (sql/functions/validare_sporuri.sql), with
        // the working month and year; its count is the rows it removed or completed.
        changed += std::stoi(dm.db.execParams("select * from " + p + "validare_sporuri($1, $2)",
                                              {Value(dm.lunaCurenta), Value(dm.anulCurent)})
                                 .scalar()
                                 .value_or("0"));
        tx.commit();
    }
    Reopen(dm.tSporuri);
    Reopen(dm.tPersoaneSporuri);
    return changed;
}

// Joins each pay line to the lowest-id December 2009 line of the same person. Lines without a
// match are neither changed nor counted.
int CopyBaseSalary2009(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    const int changed = Changed(dm.db.execParams(
        "update " + p + "salarizare s set baza2009 = d.salbaza from " + p +
            "salarizare d where s.luna = $1 and s.anul = $2 and d.id = (select min(d2.id) from " + p +
            "salarizare d2 where d2.idpers = s.idpers and d2.luna = 12 and d2.anul = 2009)",
        {Value(dm.lunaCurenta), Value(dm.anulCurent)}));
    tx.commit();
    return changed;
}

} // namespace rr::exchange
