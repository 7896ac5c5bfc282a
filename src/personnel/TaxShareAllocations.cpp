#include "personnel/TaxShareAllocations.h"

#include "data/Connection.h"
#include "data/Tdm.h"

namespace rr::personnel {

namespace {

using rr::data::Value;

std::string idArray(const std::vector<long long>& ids)
{
    std::string s = "{";
    for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "}";
}

// Orders the writes of two workstations on the company's allocations.
void lock(rr::data::Tdm& dm) { dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {dm.prefixSchema + "asigurat_e4_leg"}); }

} // namespace

bool TaxSharePeriodOpen(int month, int year) { return year > 2020 || (year == 2020 && month >= 6); }

bool HasTaxShareBeneficiaries(rr::data::Tdm& dm)
{
    const auto r = dm.db.exec("select exists (select 1 from " + dm.prefixSchema + "asigurat_e4)");
    return rr::data::isBooleanTrueText(r.text(0, 0));
}

int AllocateTaxShare(rr::data::Tdm& dm, long long beneficiary, const std::vector<long long>& persons)
{
    if (persons.empty()) return 0;
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    lock(dm);
    const auto r = dm.db.execParams(
        "insert into " + p + "asigurat_e4_leg (cnppers, ide4, luna, anul) select distinct pers.cnp, $1::int, $2::int, $3::int from " + p +
            "personal as pers where pers.id = any($4::int[]) and pers.cnp is not null and not exists (select 1 from " + p +
            "asigurat_e4_leg as leg where leg.cnppers = pers.cnp and leg.ide4 = $1 and leg.luna = $2 and leg.anul = $3)",
        {Value(beneficiary), Value(dm.lunaCurenta), Value(dm.anulCurent), Value(idArray(persons))});
    tx.commit();
    return int(r.affectedRows());
}

int CancelTaxShare(rr::data::Tdm& dm, const std::vector<long long>& persons)
{
    if (persons.empty()) return 0;
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    lock(dm);
    const auto r = dm.db.execParams("delete from " + p + "asigurat_e4_leg as leg where leg.luna = $1 and leg.anul = $2 and "
                                                     "leg.cnppers in (select pers.cnp from " + p +
                                        "personal as pers where pers.id = any($3::int[]))",
                                    {Value(dm.lunaCurenta), Value(dm.anulCurent), Value(idArray(persons))});
    tx.commit();
    return int(r.affectedRows());
}

std::optional<int> CopyPreviousTaxShare(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    const int month = dm.lunaCurenta == 1 ? 12 : dm.lunaCurenta - 1;
    const int year = dm.lunaCurenta == 1 ? dm.anulCurent - 1 : dm.anulCurent;
    rr::data::Transaction tx(dm.db);
    lock(dm);
    const auto previous = dm.db.execParams("select count(*) from " + p + "asigurat_e4_leg where luna = $1 and anul = $2",
                                           {Value(month), Value(year)});
    if (std::stoll(previous.text(0, 0)) == 0) return std::nullopt;
    dm.db.execParams("delete from " + p + "asigurat_e4_leg where luna = $1 and anul = $2", {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    const auto r = dm.db.execParams("insert into " + p + "asigurat_e4_leg (cnppers, ide4, luna, anul) select cnppers, ide4, $3::int, "
                                                     "$4::int from " + p + "asigurat_e4_leg where luna = $1 and anul = $2 order by id",
                                    {Value(month), Value(year), Value(dm.lunaCurenta), Value(dm.anulCurent)});
    tx.commit();
    return int(r.affectedRows());
}

std::string TaxShareCopiedText(int rows) { return "Au fost preluate " + std::to_string(rows) + " repartizari din luna precedenta!"; }

std::string TaxShareListSql(const std::string& p, bool byBeneficiary)
{
    return "select distinct pers.cnp, pers.nume || ' ' || pers.prenume as nume, e4.identificator, leg.suma from " + p +
           "asigurat_e4 as e4, " + p + "asigurat_e4_leg as leg, " + p +
           "personal as pers where leg.luna = :luna and leg.anul = :anul and leg.ide4 = e4.id and pers.cnp = leg.cnppers " +
           (byBeneficiary ? "order by identificator, nume" : "order by nume, identificator");
}

} // namespace rr::personnel
