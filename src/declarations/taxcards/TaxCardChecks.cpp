#include "declarations/taxcards/TaxCardChecks.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "declarations/taxcards/TaxCards.h"

#include <algorithm>

namespace rr::declarations::taxcards {

using rr::data::DbError;

namespace {

const char* const kMonthNames =
    "(case luna when 1 then 'Ianuarie' when 2 then 'Februarie' when 3 then 'Martie' when 4 then 'Aprilie' "
    "when 5 then 'Mai' when 6 then 'Iunie' when 7 then 'Iulie' when 8 then 'August' when 9 then 'Septembrie' "
    "when 10 then 'Octombrie' when 11 then 'Noiembrie' when 12 then 'Decembrie' end)";

void refuseVisitor(const rr::data::Tdm& dm)
{
    if (rr::data::IsVisitor(dm)) throw DbError(rr::data::kNoRightsMessage);
}

std::string ident(rr::data::Connection& db, const std::string& name) { return db.quoteIdentifier(name); }

} // namespace

std::string OutsideActivitySql(int year, const std::string& person, const std::string& line)
{
    const std::string y = std::to_string(year);
    const std::string hired = person + ".dataangajarii", left = person + ".dataplecarii";
    // A hiring in the year: the months before it; a hiring after the year: every month; a
    // leaving in the year: the months after it. The zero date lies before every year.
    return "((" + hired + " is not null and (extract(year from " + hired + ") > " + y + " or (extract(year from " +
           hired + ") = " + y + " and " + line + ".luna < extract(month from " + hired + ")))) or (" + left +
           " is not null and extract(year from " + left + ") = " + y + " and " + line + ".luna > extract(month from " +
           left + ")))";
}

std::string TaxCardChecksSql(const std::string& p, int year)
{
    const std::string y = std::to_string(year);
    // the year's pay lines in one pass: per person the amounts outside activity and whether a
    // line is negative
    return "with linii as (select s.idpers, sum(case when " + OutsideActivitySql(year) +
           " then coalesce(s.venitdebaza,0)+coalesce(s.impozit,0)+coalesce(s.deducere,0) else 0 end) as afara, "
           "bool_or(s.deducere<0 or s.venitdebaza<0 or s.impozit<0) as negativ from " + p + "salarizare as s join " + p +
           "personal as p on p.id=s.idpers where s.anul=" + y +
           " group by s.idpers) "
           "select c.situatia, sect.denumire, c.nume from (" +
           "select 1 as situatia, p.id, p.idsectie, p.nume||' '||p.prenume as nume from " + p +
           "personal as p join linii on linii.idpers=p.id where linii.afara>0 "
           "union all select 2, p.id, p.idsectie, p.nume||' '||p.prenume from " + p +
           "personal as p where p.arefunctiedebaza='f' and p.tipvenitff2 is null "
           "union all select 3, p.id, p.idsectie, p.nume from " + p +
           "personal as p join linii on linii.idpers=p.id where linii.negativ) as c join " + p +
           "sectii as sect on sect.id=c.idsectie order by c.situatia, c.id";
}

std::string InvalidEmployeeCnpSql(const std::string& p)
{
    return "select nume||' '||prenume as nume,cnp,denumire from " + p + "personal as p," + p +
           "sectii as s where (select * from " + p + "check_cui(cnp))='f' and p.idsectie=s.id order by denumire,nume";
}

void DropVerif(rr::data::Connection& db) { db.exec("drop table if exists pg_temp.verif"); }

long long FillTaxCardChecks(rr::data::Connection& db, const std::string& prefixSchema, int year)
{
    DropVerif(db);
    db.exec("create temporary table verif (id smallint, sectia varchar(50), nume varchar(50), suma varchar(1), "
            "venit varchar(1), negativ varchar(1))");
    return db.exec("insert into pg_temp.verif (sectia, nume, suma, venit, negativ) select left(denumire, 50), "
                   "left(nume, 50), case when situatia = 1 then 'X' end, case when situatia = 2 then 'X' end, "
                   "case when situatia = 3 then 'X' end from (" + TaxCardChecksSql(prefixSchema, year) + ") as c")
        .affectedRows();
}

std::string TaxListSql(const std::string& p, int month, int year, TaxListKind kind)
{
    const std::string m = std::to_string(month), y = std::to_string(year);
    const std::string sums = "sum(tb) as tb, sum(venitnet) as venitnet, sum(venitdebaza) as venitdebaza, "
                             "sum(impozit) as impozit, luna, anul";
    const std::string columns = "select cast(impozit as numeric) as impozit, cast(venitnet as numeric) as venitnet, "
                                "cast(venitdebaza as numeric) as venitdebaza, cast(tb as numeric) as tb, luna, " +
                                std::string(kMonthNames) + " as den_luna, anul, ";
    switch (kind) {
    case TaxListKind::BySection:
        return columns + "idsectie, denumire from (select " + sums + ", sect.id as idsectie from " + p +
               "salarizare as sal, " + p + "personal as pers, " + p +
               "sectii as sect where pers.id=sal.idpers and pers.idsectie=sect.id and pers.sedepuneff='t' and luna<=" + m +
               " and anul=" + y + " group by luna, anul, sect.id) as qry_impozit, " + p +
               "sectii as sect where sect.id=qry_impozit.idsectie order by idsectie, luna, anul";
    case TaxListKind::WithConventions:
        return columns + "0 as idsectie, ' ' as denumire from (select " + sums +
               " from ((select s.impozit, s.venitnet, s.venitdebaza, s.luna, s.anul, s.tb from " + p + "salarizare as s, " +
               p + "personal as p where s.idpers=p.id and s.luna<=" + m + " and s.anul=" + y +
               " and p.sedepuneff='t') union all (select s.impozit, s.bazaimpozit, s.bazaimpozit, s.luna, s.anul, s.venit "
               "from " + p + "sdda as s, " + p + "dda as p where s.luna<=" + m + " and s.anul=" + y +
               " and s.idpers=p.id)) as foo group by luna, anul) as qry_impozit order by luna, anul";
    case TaxListKind::Company:
        break;
    }
    return columns + "0 as idsectie, ' ' as denumire from (select " + sums + " from " + p + "salarizare as sal, " + p +
           "personal as p where luna<=" + m + " and anul=" + y +
           " and sal.idpers=p.id and p.sedepuneff='t' group by luna, anul) as qry_impozit order by luna, anul";
}

void MarkTaxCardWriter(rr::data::Connection& db) { db.exec("set local riradur.fisa_fiscala = 'on'"); }

CompletionColumns LoadCompletionColumns(rr::data::Connection& db, const std::string& p)
{
    auto numeric = [&db](const std::string& table) {
        std::vector<std::string> out;
        const rr::data::Result r = db.execParams(
            "select attname from pg_attribute where attrelid = $1::regclass and attnum > 0 and not attisdropped "
            "and atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype, "
            "'float8'::regtype, 'numeric'::regtype) and position('id' in lower(attname)) = 0 order by attnum",
            {table});
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    };
    CompletionColumns c;
    c.salarizare = numeric(p + "salarizare");
    return c;
}

std::string UntaxedSickPaySql(const std::vector<std::string>& payLineColumns)
{
    // The gross holds the sick pay of every payer once (docs/payroll.md, "One meaning per
    // column"); maternity (suma_cml) is apart from the fund's other sick pay and untaxed.
    // medicale_fara_impozit, the untaxed indemnities of maternity, child care and maternal risk
    // together, contains suma_cml: it is taken instead when the pay line holds it, and a line
    // frozen before it was held (0 there, as every line without untaxed sick pay) still gives
    // its maternity.
    const bool whole = std::find(payLineColumns.begin(), payLineColumns.end(), "medicale_fara_impozit") != payLineColumns.end();
    return whole ? "(case when coalesce(medicale_fara_impozit,0)<>0 then medicale_fara_impozit else coalesce(suma_cml,0) end)"
                 : "coalesce(suma_cml,0)";
}

long long CompleteGrossIncome(rr::data::Tdm& dm, const CorrectionProgress& progress)
{
    refuseVisitor(dm);
    rr::data::Connection& db = dm.db;
    const std::string& p = dm.prefixSchema;
    const std::string y = std::to_string(dm.anulCurent);
    rr::data::Transaction tx(db);
    MarkTaxCardWriter(db);
    const CompletionColumns c = LoadCompletionColumns(db, p);
    if (progress) progress(0, 2);
    long long changed = 0;
    // The pay lines' empty amounts of the year; the employees' own columns are not the
    // question's (an empty income type is what "Verificare fise" looks for).
    if (!c.salarizare.empty()) {
        std::string set, any;
        for (const std::string& name : c.salarizare) {
            const std::string q = ident(db, name);
            set += (set.empty() ? "" : ", ") + q + " = coalesce(" + q + ", 0)";
            any += (any.empty() ? "" : " or ") + q + " is null";
        }
        changed += db.exec("update " + p + "salarizare set " + set + " where (" + any + ") and anul = " + y).affectedRows();
    }
    if (progress) progress(1, 2);
    const std::string gross = "coalesce(salbrut,0)+coalesce(stimulente,0)+coalesce(venitaltaunitate,0)-" +
                              UntaxedSickPaySql(c.salarizare) +
                              "+coalesce(valoare_tichete,0)+coalesce(tichete_cadou_salariati,0)";
    changed += db.exec("update " + p + "salarizare set tb = " + gross + " where anul = " + y + " and tb is distinct from " +
                       gross)
                   .affectedRows();
    if (progress) progress(2, 2);
    tx.commit();
    return changed;
}

long long ClearOutsideActivity(rr::data::Tdm& dm, const CorrectionProgress& progress)
{
    refuseVisitor(dm);
    rr::data::Connection& db = dm.db;
    const std::string& p = dm.prefixSchema;
    const int year = dm.anulCurent;
    const std::string y = std::to_string(year);
    rr::data::Transaction tx(db);
    MarkTaxCardWriter(db);
    if (progress) progress(0, 2);
    const std::string amounts[] = {"tb", "venitnet", "deducere", "altededuceri", "venitdebaza", "impozit"};
    std::string set, nonZero;
    for (const std::string& a : amounts) {
        set += (set.empty() ? "" : ", ") + a + " = 0";
        nonZero += (nonZero.empty() ? "" : " or ") + a + " is distinct from 0";
    }
    long long changed = db.exec("update " + p + "salarizare as s set " + set + " from " + p +
                                "personal as p where s.idpers = p.id and s.anul = " + y + " and " +
                                OutsideActivitySql(year) + " and (" + nonZero + ")")
                            .affectedRows();
    if (progress) progress(1, 2);
    changed += db.exec("update " + p + "salarizare set altededuceri = 0 where anul = " + y +
                       " and altededuceri is distinct from 0 and idpers in (select id from " + p +
                       "personal where arefunctiedebaza = 'f')")
                   .affectedRows();
    if (progress) progress(2, 2);
    tx.commit();
    return changed;
}

namespace {
// A filing employee's tax of the year as the card gives it: the months' tax in whole lei,
// summed (LoadPayLineYears reads the same lines the same way); none without a pay line.
std::string yearTaxSql(const std::string& p, int year)
{
    return "(select sum(" + p + "rotunjire_lei(impozit)) from " + p + "salarizare where idpers=p.id and anul=" +
           std::to_string(year) + " and luna between 1 and 12)";
}
} // namespace

std::string BordereauSql(const std::string& p, int year)
{
    return "select id, nume||' '||prenume as nume, arefunctiedebaza, cnp, " + yearTaxSql(p, year) +
           " as impozit, (case when exists (select 1 from " + p +
           "rectificari where idpers=p.id and rectfiscala='t') then 0 else 1 end) as rectf from " + p +
           "personal as p where p.sedepuneff='t' order by nume, id";
}

std::string BordereauAddress(const std::vector<std::string>& pieces)
{
    static const char* const prefixes[] = {" Str.", " nr.", " bl.", " sc.", " et.", " ap.", "  cod postal ", " tel.",
                                           "  e-mail:"};
    std::string out = (pieces.size() > 0 ? pieces[0] : "") + " " + (pieces.size() > 1 ? pieces[1] : "");
    for (std::size_t k = 2; k < pieces.size() && k - 2 < std::size(prefixes); ++k)
        if (!pieces[k].empty()) out += rr::StreetWithPrefix(prefixes[k - 2], pieces[k]);
    return out;
}

Bordereau LoadBordereau(rr::data::Connection& db, const std::string& p, const std::string& idFirma, int year)
{
    Bordereau b;
    const rr::data::Result co = db.execParams(
        "select coalesce(cui,''), coalesce(numefirma,''), coalesce(telefon,''), coalesce(judet,''), coalesce(localitate,''), "
        "coalesce(strada,''), coalesce(nr,''), coalesce(bloc,''), coalesce(scara,''), coalesce(etaj,''), "
        "coalesce(apartament,''), coalesce(codpostal,''), coalesce(telefon,''), coalesce(email,''), anul "
        "from public.scheme_salarii where id = $1",
        {idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    b.cui = co.text(0, 0);
    b.numefirma = co.text(0, 1);
    b.telefon = co.text(0, 2);
    std::vector<std::string> pieces;
    for (int k = 3; k <= 13; ++k) pieces.push_back(co.text(0, k));
    b.adresa = BordereauAddress(pieces);
    b.anul = co.text(0, 14);
    const rr::data::Result t = db.exec(
        "select coalesce(arefunctiedebaza, false), count(*), coalesce(sum(impozit), 0) from (select p.arefunctiedebaza, " +
        yearTaxSql(p, year) + " as impozit from " + p + "personal as p where p.sedepuneff='t') as foo group by 1");
    for (int i = 0; i < t.rows(); ++i) {
        const bool base = rr::data::isBooleanTrueText(t.text(i, 0));
        (base ? b.cardsAtBase : b.cardsOutside) += std::stoll(t.text(i, 1));
        (base ? b.taxAtBase : b.taxOutside) += WholeLei(t.text(i, 2));
    }
    if (const std::optional<TaxCardSignatory> s = LoadTaxCardSignatory(db, p)) {
        b.signatory = s->nume;
        b.function = s->functia;
    }
    return b;
}

} // namespace rr::declarations::taxcards
