#include "admin/DataRepairs.h"

#include "admin/BulkSupport.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"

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

std::string TextArray(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        out += i ? "," : "";
        out += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// The repairs that write the pay data of closed months: an administrator's, as a writer of
// history (the server's closed-month guard lets only administrators pass so).
bool RefuseNonAdministrator(const Tdm& dm, BulkResult& r)
{
    if (dm.administrare) return false;
    r.refusal = rr::data::kNoRightsMessage;
    return true;
}

std::function<void()> AsHistoryWriter(Tdm& dm)
{
    return [&dm] { dm.db.exec("set local riradur.istoric = 'on'"); };
}

std::string SchemaName(const Tdm& dm)
{
    std::string s = dm.prefixSchema;
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The null-to-0 update of the numeric columns of a table; `where` narrows the rows. The empty
// numbers it filled are counted.
void ZeroNulls(Tdm& dm, const std::string& table, const std::vector<std::string>& columns, const std::string& where,
               const std::vector<Value>& params, BulkResult& out)
{
    out.changed += rr::data::ZeroEmptyNumbers(dm.db, dm.prefixSchema + table, columns, where, params);
}

} // namespace

std::vector<std::string> NumericColumns(Tdm& dm, const std::string& table)
{
    auto r = dm.db.execParams(
        "select a.attname from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid "
        "join pg_catalog.pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and c.relname = $2 "
        "and a.attnum > 0 and not a.attisdropped and a.atttypid in ('int2'::regtype, 'int4'::regtype, "
        "'numeric'::regtype, 'float4'::regtype, 'float8'::regtype) and strpos(a.attname, 'id') = 0 order by a.attnum",
        {SchemaName(dm), table});
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
    return out;
}

// ---- A

BulkResult RepairNullPayFields(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r) || RefuseNonAdministrator(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const std::vector<std::string> pay = NumericColumns(dm, "salarizare");
    const std::vector<std::string> people = NumericColumns(dm, "personal");
    long long trimmed = 0, deleted = 0;
    RunWhole(
        dm,
        {{"campurile nule din salarizare", [&](const Value&, BulkResult& out) { ZeroNulls(dm, "salarizare", pay, "true", {}, out); }},
         {"campurile nule din personal", [&](const Value&, BulkResult& out) { ZeroNulls(dm, "personal", people, "true", {}, out); }},
         {"cotele din notele contabile", [&](const Value&, BulkResult&) {
              auto rows = dm.db.exec("select pn.id, pn.idpers, coalesce(pn.procent, 0)::text, pn.procent is null, "
                                     "exists (select 1 from " + p + "note n where n.id = pn.idnota) from " + p +
                                     "persoane_note pn order by pn.idpers nulls last, pn.id");
              std::vector<long long> drop, keepIds;
              std::vector<std::string> keepPct;
              std::string person = "\x01";
              rr::Decimal total;
              const rr::Decimal hundred = rr::Decimal::fromInt(100);
              for (int i = 0; i < rows.rows(); ++i) {
                  const long long id = std::stoll(rows.text(i, 0));
                  if (rows.text(i, 1) != person) {
                      person = rows.text(i, 1);
                      total = {};
                  }
                  if (!rr::data::isBooleanTrueText(rows.text(i, 4)) || total >= hundred) {
                      drop.push_back(id);
                      continue;
                  }
                  rr::Decimal pct = rr::Decimal::parse(rows.text(i, 2)).value_or(rr::Decimal{});
                  bool write = rr::data::isBooleanTrueText(rows.text(i, 3));
                  if (total + pct > hundred) {
                      pct = hundred - total;
                      write = true;
                  }
                  total += pct;
                  if (write) {
                      keepIds.push_back(id);
                      keepPct.push_back(pct.toString());
                  }
              }
              if (!drop.empty()) {
                  dm.db.execParams("delete from " + p + "proiecte_intervale where id_persoane_note = any($1::int[])",
                                   {IdArray(drop)});
                  deleted += dm.db.execParams("delete from " + p + "persoane_note where id = any($1::int[])", {IdArray(drop)})
                                 .affectedRows();
              }
              if (!keepIds.empty())
                  trimmed += dm.db.execParams("update " + p + "persoane_note pn set procent = x.p from unnest($1::int[], "
                                              "$2::numeric[]) as x (id, p) where pn.id = x.id",
                                              {IdArray(keepIds), TextArray(keepPct)})
                                 .affectedRows();
          }}},
        {}, r, AsHistoryWriter(dm));
    if (r.done) {
        r.notes.push_back("Campuri completate cu 0: " + std::to_string(r.changed) + ".");
        r.notes.push_back("Cote din notele contabile corectate: " + std::to_string(trimmed) + ", sterse: " +
                          std::to_string(deleted) + ".");
    }
    return r;
}

// ---- B

BulkResult RepairNullDeductions(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    const std::vector<std::string> columns = NumericColumns(dm, "persoaneretineri");
    // Anybody but an administrator repairs only the months not closed.
    const std::string where = dm.administrare ? "true" : "(anul > $1 or (anul = $1 and luna >= $2))";
    const std::vector<Value> params =
        dm.administrare ? std::vector<Value>{} : std::vector<Value>{Value(dm.anulCurent), Value(dm.lunaCurenta)};
    RunWhole(dm, {{"campurile nule din retineri", [&](const Value&, BulkResult& out) {
                       ZeroNulls(dm, "persoaneretineri", columns, where, params, out);
                   }}},
             {}, r, dm.administrare ? AsHistoryWriter(dm) : std::function<void()>{});
    if (r.done) {
        r.notes.push_back("Campuri completate cu 0: " + std::to_string(r.changed) + ".");
        if (!dm.administrare) r.notes.push_back("Lunile inchise au ramas neschimbate.");
    }
    return r;
}

// ---- C

BulkResult RemoveDuplicatePayLines(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r) || RefuseNonAdministrator(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const std::string dup = "select s.id, s.idpers, s.luna from " + p + "salarizare s join " + p +
                            "personal pe on pe.id = s.idpers where s.anul = $1 and ($2::int is null or s.idpers = $2::int) "
                            "and exists (select 1 from " + p + "salarizare k where k.idpers = s.idpers and "
                            "k.luna = s.luna and k.anul = s.anul and k.id < s.id)";
    auto listed = dm.db.execParams("select " + PersonNameSql("pe") + ", d.luna, count(*) from (" + dup + ") d join " + p +
                                       "personal pe on pe.id = d.idpers group by 1, d.luna, pe.nume, pe.prenume, pe.id "
                                       "order by pe.nume, pe.prenume, pe.id, d.luna",
                                   {dm.anulCurent, Null{}});
    std::vector<Person> people;
    {
        auto who = dm.db.execParams("select distinct pe.id, " + PersonNameSql("pe") + " from (" + dup + ") d join " + p +
                                        "personal pe on pe.id = d.idpers",
                                    {dm.anulCurent, Null{}});
        for (int i = 0; i < who.rows(); ++i) people.push_back({std::stoll(who.text(i, 0)), who.text(i, 1)});
    }
    RunWhole(dm, {{"stergerea liniilor duplicate", [&](const Value& one, BulkResult& out) {
                       out.changed += dm.db.execParams("delete from " + p + "salarizare where id in (select id from (" +
                                                           dup + ") d)",
                                                       {dm.anulCurent, one})
                                          .affectedRows();
                   }}},
             [&] { return people; }, r, AsHistoryWriter(dm));
    if (r.done)
        for (int i = 0; i < listed.rows(); ++i)
            r.notes.push_back(listed.text(i, 0) + ": luna " + listed.text(i, 1) + ", " + listed.text(i, 2) +
                              (listed.text(i, 2) == "1" ? " linie stearsa." : " linii sterse."));
    return r;
}

// ---- D

BulkResult ClearCumulationFolders(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    RunWhole(dm, {{"directoarele de cumul", [&](const Value&, BulkResult& out) {
                       out.changed += dm.db.exec("delete from " + dm.prefixSchema + "directoare").affectedRows();
                   }}},
             {}, r);
    return r;
}

// ---- E

BulkResult ScheduleFromEight(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    const std::string& p = dm.prefixSchema;
    const std::string even = "p.norma_inegala = false";
    const std::string fits = "p.orepezi > 0 and p.orepezi <= 16";
    auto unfit = dm.db.exec("select " + PersonNameSql("p") + ", coalesce(p.orepezi::text, '') from " + p + "personal p where " +
                            even + " and not coalesce(" + fits + ", false) order by p.nume, p.prenume, p.id");
    for (int i = 0; i < unfit.rows(); ++i)
        r.skipped.push_back(unfit.text(i, 0) + ": ore pe zi \"" + unfit.text(i, 1) +
                            "\", primul interval a ramas neschimbat.");
    const People who = [&] {
        auto people = dm.db.exec("select p.id, " + PersonNameSql("p") + " from " + p + "personal p order by p.id");
        std::vector<Person> out;
        for (int i = 0; i < people.rows(); ++i) out.push_back({std::stoll(people.text(i, 0)), people.text(i, 1)});
        return out;
    };
    const std::string one = " and ($1::int is null or p.id = $1::int)";
    RunWhole(dm,
             {{"primul interval de lucru", [&](const Value& person, BulkResult& out) {
                   // The end: 8 + the whole hours, and the minutes of the fraction (7.5 hours: 15:30).
                   out.changed += dm.db.execParams("update " + p + "personal p set i1 = 8, mi1 = 0, s1 = 8 + trunc(p.orepezi)::int, "
                                                   "ms1 = round((p.orepezi - trunc(p.orepezi)) * 60)::int where " + even +
                                                   " and " + fits + one,
                                                   {person})
                                      .affectedRows();
               }},
              {"al doilea si al treilea interval", [&](const Value& person, BulkResult&) {
                   dm.db.execParams("update " + p + "personal p set i2 = 0, s2 = 0, i3 = 0, s3 = 0 where true" + one, {person});
               }}},
             who, r);
    return r;
}

// ---- F

BulkResult TascaNormal(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    RunWhole(dm, {{"tasca", [&](const Value&, BulkResult& out) {
                       out.changed += dm.db.exec("update " + dm.prefixSchema + "personal set tasca = 1").affectedRows();
                   }}},
             {}, r);
    return r;
}

// ---- G, H, I

BulkResult ResetAttendanceCauses(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    std::vector<std::string> kept;
    RunWhole(dm, {{"explicatiile din prezenta", [&](const Value&, BulkResult&) {
                       auto k = dm.db.exec("select unnest(" + dm.prefixSchema + "repunere_causale())");
                       kept.clear();
                       for (int i = 0; i < k.rows(); ++i) kept.push_back(k.text(i, 0));
                   }}},
             {}, r);
    if (r.done && !kept.empty()) {
        std::string text = "Au ramas si explicatiile folosite in prezenta care lipsesc din lista programului:";
        for (const std::string& k : kept) text += "\n" + k;
        r.notes.push_back(text);
    }
    return r;
}

BulkResult ResetPayslipLabels(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r)) return r;
    RunWhole(dm, {{"corespondentele fluturasilor", [&](const Value&, BulkResult& out) {
                       out.created += std::stoll(*dm.db.exec("select " + dm.prefixSchema + "repunere_corespondente()").scalar());
                   }}},
             {}, r);
    return r;
}

BulkResult ResetWorkingDays(Tdm& dm)
{
    BulkResult r;
    if (RefuseVisitor(dm, r) || RefuseNonAdministrator(dm, r)) return r;
    RunWhole(dm, {{"zilele lucratoare 2013-2022", [&](const Value&, BulkResult& out) {
                       out.created += std::stoll(*dm.db.exec("select " + dm.prefixSchema + "repunere_zile_lucratoare()").scalar());
                   }}},
             {}, r);
    return r;
}

} // namespace rr::admin
