#include "exchange/OrbenTakeover.h"

#include "admin/ParametriiDefaults.h"
#include "data/CompanyWorkLock.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Settings.h"
#include "data/Tdm.h"

#include <QString>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace rr::exchange {

using rr::data::Value;

TakeoverScope::TakeoverScope(rr::data::Tdm& dm) : dm_(dm) { ++dm_.preluareInCurs; }
TakeoverScope::~TakeoverScope() { --dm_.preluareInCurs; }

std::string OrbenCodePage(const rr::data::Tdm& dm)
{
    const rr::data::IniFile ini((fs::path(dm.installationFolder) / "app.ini").string());
    const std::string page = ini.readString("Configurari", kOrbenCodePageKey, "");
    return page.empty() ? std::string(kOrbenDefaultCodePage) : page;
}

namespace {

// The tables the takeover empties, in order (the employees' other rows go with them first).
constexpr const char* kEmptied[] = {"personal",  "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                                    "bazacalcul", "studii",     "sectii",           "casesanatate"};

class Writer {
public:
    Writer(rr::data::Tdm& dm, const OrbenFolder& f, const TakeoverProgress& progress)
        : dm(dm), db(dm.db), f(f), p(dm.prefixSchema), progress(progress) {}

    OrbenTakeoverResult run()
    {
        step = "drepturi";
        db.exec("select " + p + "drepturi_cere('administrare')");
        step = "blocarea firmei";
        companyId = std::stoll(dm.idFirma);
        if (!rr::data::TryCompanyWorkLock(db, companyId))
            throw TakeoverError(kTakeoverRunningElsewhere, step, {}, {});
        db.exec("set local lock_timeout = '10s'");
        db.execParams("select id from public.scheme_salarii where id = $1 for update", {Value(companyId)});
        std::string tables;
        for (const char* t : kEmptied) tables += std::string(tables.empty() ? "" : ", ") + p + t;
        db.exec("lock table " + tables + " in exclusive mode");
        db.exec("set local lock_timeout = 0");
        // The takeover writes the earlier months of the year too.
        db.exec("set local riradur.istoric = 'on'");
        readWidths();

        step = "stergerea datelor";
        dm.DeleteEmployees("true", {});
        for (const char* t : kEmptied) db.exec("delete from " + p + t);

        step = "datele firmei";
        company();
        dm.setWorkingMonth(f.company.luna, f.company.anul);
        result.luna = f.company.luna;
        result.anul = f.company.anul;

        step = "casele de sanatate";
        houses();
        step = "sectii si salariati";
        loadCatalogues();
        dm.tPersonal.refresh();
        int total = 0;
        for (const auto& s : f.sections)
            for (const auto& x : f.persons)
                if (x.section == s.code) ++total;
        int done = 0;
        for (const auto& s : f.sections) {
            person.clear();
            const long long section = section_(s);
            for (const auto& x : f.persons) {
                if (x.section != s.code) continue;
                employee(section, x);
                ++done;
                if (progress) progress(done, total);
            }
        }
        person.clear();
        step = "liniile de stat si bazele de calcul";
        payAndBases();
        step = "persoanele in intretinere";
        dependants();
        step = "parametrii lunii";
        db.execParams("insert into " + p + "parametri (luna, anul) select $1, $2 where not exists (select 1 from " + p +
                          "parametri where luna = $1 and anul = $2)",
                      {Value(f.company.luna), Value(f.company.anul)});
        step = "sume necompletate";
        zeroEmptyNumbers();
        step = "valorile implicite ale parametrilor";
        rr::admin::ApplyDefaultValues(dm, false, true);
        step = "codul CAEN";
        activityCode();
        return result;
    }

    std::string step, person;

private:
    // ---- text widths of the columns written
    void readWidths()
    {
        auto r = db.execParams("select table_name, column_name, character_maximum_length from information_schema.columns "
                               "where ((table_schema = $1 and table_name in ('casesanatate', 'sectii', 'functii', "
                               "'judete', 'localitati', 'personal', 'coasigurati')) or (table_schema = 'public' and "
                               "table_name = 'scheme_salarii')) and character_maximum_length is not null",
                               {Value(dm.numeSchema)});
        for (int i = 0; i < r.rows(); ++i) widths[r.text(i, 0) + "." + r.text(i, 1)] = std::stoi(r.text(i, 2));
    }
    // A text cut to its column's width (in characters).
    Value fit(const char* table, const char* column, const std::string& text) const
    {
        auto w = widths.find(std::string(table) + "." + column);
        if (w == widths.end()) return Value(text);
        const QString s = QString::fromStdString(text);
        return Value(s.size() > w->second ? s.left(w->second).toStdString() : text);
    }

    long long insertId(const std::string& sql, const std::vector<Value>& params)
    {
        return std::stoll(db.execParams(sql + " returning id", params).scalar().value());
    }

    // ---- the company row: identity, month, banks, pay day
    void company()
    {
        const OrbenCompany& c = f.company;
        std::vector<std::string> sets;
        std::vector<Value> v;
        auto set = [&](const char* column, Value value) {
            v.push_back(std::move(value));
            sets.push_back(std::string(column) + " = $" + std::to_string(v.size()));
        };
        auto text = [&](const char* column, const std::string& t) { set(column, fit("scheme_salarii", column, t)); };
        text("numefirma", c.numefirma);
        set("anul", Value(c.anul));
        set("luna", Value(c.luna));
        text("localitate", c.localitate);
        text("judet", c.judet);
        text("cui", c.cui);
        text("strada", c.strada);
        text("nr", c.nr);
        text("bloc", c.bloc);
        text("scara", c.scara);
        text("apartament", c.apartament);
        text("registrucomertului", c.registrucomertului);
        text("telefon", c.telefon);
        text("etaj", c.etaj);
        text("email", c.email);
        if (f.banks) {
            static const char* names[3][3] = {{"b1", "f1", "c1"}, {"b2", "f2", "c2"}, {"b3", "f3", "c3"}};
            for (int g = 0; g < 3; ++g) {
                if (f.banks->b[g]) text(names[g][0], *f.banks->b[g]);
                if (f.banks->f[g]) text(names[g][1], *f.banks->f[g]);
                if (f.banks->c[g]) text(names[g][2], *f.banks->c[g]);
            }
        }
        if (f.payDay) {
            set("ziualichidarii", Value(f.payDay->ziua));
            set("lichidareainluna", Value(f.payDay->luna.value_or(c.luna) == c.luna));
        }
        v.push_back(Value(companyId));
        std::string sql = "update public.scheme_salarii set ";
        for (size_t i = 0; i < sets.size(); ++i) sql += (i ? ", " : "") + sets[i];
        db.execParams(sql + " where id = $" + std::to_string(v.size()), v);
    }

    void houses()
    {
        for (int i = 0; i < kHouseSlots; ++i) {
            const OrbenHouse& h = f.houses[i];
            if (h.abreviere.empty()) continue;
            const long long id = insertId(
                "insert into " + p +
                    "casesanatate (abreviere, denumire, oras, strada, nr, judet, telefon, fax, reprezentant, executiv, "
                    "juridic, sediu) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
                {fit("casesanatate", "abreviere", h.abreviere), fit("casesanatate", "denumire", h.denumire),
                 fit("casesanatate", "oras", h.oras), fit("casesanatate", "strada", h.strada),
                 fit("casesanatate", "nr", h.nr), fit("casesanatate", "judet", h.judet),
                 fit("casesanatate", "telefon", h.telefon), fit("casesanatate", "fax", h.fax),
                 fit("casesanatate", "reprezentant", h.reprezentant), fit("casesanatate", "executiv", h.executiv),
                 fit("casesanatate", "juridic", h.juridic), Value(i == 0)});
            houseByAbbreviation.emplace(h.abreviere, id);
            if (i == 0) slot0 = id;
            ++result.houses;
        }
    }

    void loadCatalogues()
    {
        auto load = [&](const std::string& sql, std::map<std::string, long long>& into) {
            auto r = db.exec(sql);
            for (int i = 0; i < r.rows(); ++i) into.emplace(r.text(i, 1), std::stoll(r.text(i, 0)));
        };
        load("select id, denumire from " + p + "functii where denumire is not null order by id", functions);
        load("select id, nume from " + p + "judete where nume is not null order by id", counties);
        load("select id, nume from " + p + "localitati where nume is not null order by id", localities);
    }

    long long function(const std::string& name)
    {
        if (auto i = functions.find(name); i != functions.end()) return i->second;
        const long long id = insertId("insert into " + p + "functii (denumire, conducere) values ($1, false)",
                                      {fit("functii", "denumire", name)});
        functions.emplace(name, id);
        return id;
    }

    long long locality(const std::string& county, const std::string& name)
    {
        long long countyId;
        if (auto i = counties.find(county); i != counties.end()) {
            countyId = i->second;
        } else {
            countyId = insertId("insert into " + p + "judete (nume, idtara) values ($1, 1)", {fit("judete", "nume", county)});
            counties.emplace(county, countyId);
        }
        if (auto i = localities.find(name); i != localities.end()) return i->second;
        const long long id = insertId("insert into " + p + "localitati (nume, idjudet) values ($1, $2)",
                                      {fit("localitati", "nume", name), Value(countyId)});
        localities.emplace(name, id);
        return id;
    }

    long long section_(const OrbenSection& s)
    {
        int tip = 1;
        bool impozit10 = false;
        if (s.kind == 4) tip = 0;
        if (s.kind == 5 || s.kind == 6) tip = 2;
        if (s.kind == 5) impozit10 = true;
        const std::string sql = "insert into " + p + "sectii (denumire, tip" + (impozit10 ? ", impozit10" : "") +
                                ") values ($1, $2" + (impozit10 ? ", true" : "") + ")";
        ++result.sections;
        return insertId(sql, {fit("sectii", "denumire", s.denumire), Value(tip)});
    }

    void employee(long long section, const OrbenPerson& x)
    {
        const OrbenIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        const OrbenBase& base = f.bases.at(f.baseByKey.at(x.key));
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        const long long functionId = function(x.functia);
        const long long localityId = locality(id.judet, id.localitate);

        auto& t = dm.tPersonal;
        t.append();
        auto text = [&](const char* column, const std::string& v) { t.field(column) = fit("personal", column, v); };
        t.field("idsectie") = Value(section);
        text("nume", id.nume);
        text("prenume", id.prenume);
        t.field("tipcadru") = 0;
        text("functia", x.functia);
        t.field("id_functie") = Value(std::to_string(functionId));
        text("seriabi", id.seriabi);
        text("numarulbi", id.numarulbi);
        text("strada", id.strada);
        text("nr", id.nr);
        text("bloc", id.bloc);
        text("scara", id.scara);
        text("etaj", id.etaj);
        text("ap", id.ap);
        text("sector", id.sector);
        text("codpostal", id.codpostal);
        t.field("marca") = Value(std::to_string(x.marca));
        t.field("pensionar") = x.pensionar;
        t.field("arefunctiedebaza") = x.arefunctiedebaza;
        for (const char* c : {"platestesomaj", "platestecas", "platestecass", "platesteimpozit"}) t.field(c) = true;
        t.field("orepezi") = x.orepezi;
        t.field("orenormale") = 8;
        t.field("tip_asigurat") = 1;
        auto date = [&](const char* column, const std::string& v) {
            if (v.size() != 10 || v.substr(6, 4) == "0000") return;
            if (auto d = ParseOrbenDate(v)) t.field(column) = Value(rr::data::Date{d->year, d->month, d->day});
        };
        date("dataangajarii", id.angajare);
        date("dataplecarii", id.plecare);
        t.field("efunctionarpublic") = false;
        t.field("cnp") = Value(id.cnp);
        t.field("idlocalitate") = Value(localityId);
        t.field("nrcopii") = 0;
        for (const char* c : {"permisa", "permisb", "permisc", "permisd", "permise", "engleza", "franceza", "germana",
                              "italiana", "rusa", "starecivila", "tarifarlamedie", "inacord"})
            t.field(c) = false;
        t.field("grupamunca") = 3;
        t.field("handicapat") = id.handicapat;
        t.field("indcs") = x.indcs;
        const int slot = x.house < 0 || x.house >= kHouseSlots ? 0 : x.house;
        std::optional<long long> house;
        if (auto h = houseByAbbreviation.find(f.houses[slot].abreviere);
            !f.houses[slot].abreviere.empty() && h != houseByAbbreviation.end())
            house = h->second;
        else
            house = slot0;
        t.field("idcasaasigurari") = house ? Value(*house) : Value();
        t.post();
        const long long pid = t.field("id").asLargeInt();
        byKey.emplace(x.key, pid);

        written.push_back({pid, &x, &id, &base});
        ++result.persons;
    }


    // A whole-number array parameter.
    struct Array {
        std::string text;
        void add(long long v) { text += (text.empty() ? "" : ",") + std::to_string(v); }
        Value value() const { return Value("{" + text + "}"); }
    };

    // The pay lines and the calculation bases of the employees made, a statement for all of
    // them each: the month's line the employee rules made (added when missing), the tax lines of
    // the earlier months of the year (the latest first), and the base row.
    void payAndBases()
    {
        if (written.empty()) return;
        const char* payNames[] = {"tarifar", "orelucrate", "orenemotivate", "zileco", "zilecfs", "primabruta", "primaneta",
                                  "avans", "oresup1", "oresup2", "cassperantd", "cassperantv"};
        std::vector<Array> pay(1 + std::size(payNames));
        for (const Written& w : written) {
            const OrbenPerson& x = *w.x;
            const int values[] = {x.tarifar, x.orelucrate, x.orenemotivate, x.zileco, x.zilecfs, x.primabruta,
                                  x.primaneta, x.avans, x.oresup1, x.oresup2, x.cassperantd, x.cassperantv};
            pay[0].add(w.id);
            for (size_t i = 0; i < std::size(values); ++i) pay[i + 1].add(values[i]);
        }
        std::vector<Value> v;
        for (const Array& arr : pay) v.push_back(arr.value());
        v.push_back(Value(f.company.luna));
        v.push_back(Value(f.company.anul));
        std::string unnest = "unnest(", columns = "idpers", sets, list;
        for (size_t i = 0; i < pay.size(); ++i) unnest += std::string(i ? ", " : "") + "$" + std::to_string(i + 1) + "::bigint[]";
        for (const char* n : payNames) {
            columns += std::string(", ") + n;
            sets += std::string(sets.empty() ? "" : ", ") + n + " = v." + n;
            list += std::string(", v.") + n;
        }
        unnest += ") as v(" + columns + ")";
        const std::string ml = "$" + std::to_string(pay.size() + 1), ma = "$" + std::to_string(pay.size() + 2);
        db.execParams("update " + p + "salarizare s set " + sets + " from " + unnest + " where s.idpers = v.idpers and s.luna = " +
                          ml + " and s.anul = " + ma,
                      v);
        db.execParams("insert into " + p + "salarizare (luna, anul, " + columns + ") select " + ml + ", " + ma + ", v.idpers" +
                          list + " from " + unnest + " where not exists (select 1 from " + p +
                          "salarizare s where s.idpers = v.idpers and s.luna = " + ml + " and s.anul = " + ma + ")",
                      v);

        if (f.company.luna > 1) {
            Array ids, months, tb, net, ded, base, tax;
            for (const Written& w : written)
                for (int m = f.company.luna - 1; m >= 1; --m) {
                    const OrbenMonth& e = w.identity->months[m - 1];
                    ids.add(w.id);
                    months.add(m);
                    tb.add(e.tb);
                    net.add(e.venitnet);
                    ded.add(e.deducere);
                    base.add(e.venitdebaza);
                    tax.add(e.impozit);
                }
            db.execParams("insert into " + p +
                              "salarizare (luna, anul, idpers, tb, venitnet, deducere, venitdebaza, impozit) select v.luna, "
                              "$8, v.idpers, v.tb, v.venitnet, v.deducere, v.venitdebaza, v.impozit from unnest($1::int[], "
                              "$2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[], $6::bigint[], $7::bigint[]) with "
                              "ordinality as v(luna, idpers, tb, venitnet, deducere, venitdebaza, impozit, n) order by v.n",
                          {months.value(), ids.value(), tb.value(), net.value(), ded.value(), base.value(), tax.value(),
                           Value(f.company.anul)});
        }

        // The base rows the rules made (added when missing).
        std::vector<std::string> names;
        for (int k = 1; k <= 12; ++k)
            for (const char* stem : {"bazacm", "luna", "anul", "zl", "zc"}) names.push_back(stem + std::to_string(k));
        for (int j = 1; j <= 3; ++j)
            for (const char* stem : {"bazaco", "zco"}) names.push_back(stem + std::to_string(j));
        std::vector<Array> cols(1 + names.size());
        for (const Written& w : written) {
            const OrbenPerson& x = *w.x;
            cols[0].add(w.id);
            size_t c = 1;
            for (int k = 0; k < 12; ++k) {
                cols[c++].add(x.bazacm[k]);
                cols[c++].add(w.base->luna[k]);
                cols[c++].add(w.base->anul[k]);
                cols[c++].add(x.zl[k]);
                cols[c++].add(x.zc[k]);
            }
            for (int j = 0; j < 3; ++j) {
                cols[c++].add(x.bazaco[j]);
                cols[c++].add(x.zco[j]);
            }
        }
        std::vector<Value> bv;
        for (const Array& arr : cols) bv.push_back(arr.value());
        std::string bunnest = "unnest(", bcolumns = "idpers", bsets;
        for (size_t i = 0; i < cols.size(); ++i) bunnest += std::string(i ? ", " : "") + "$" + std::to_string(i + 1) + "::bigint[]";
        for (const auto& n : names) {
            bcolumns += ", " + n;
            bsets += (bsets.empty() ? "" : ", ") + n + " = v." + n;
        }
        bunnest += ") as v(" + bcolumns + ")";
        db.execParams("insert into " + p + "bazacalcul (idpers) select v.idpers from unnest($1::bigint[]) as v(idpers) "
                      "where not exists (select 1 from " + p + "bazacalcul b where b.idpers = v.idpers)",
                      {cols[0].value()});
        db.execParams("update " + p + "bazacalcul b set " + bsets + " from " + bunnest + " where b.idpers = v.idpers", bv);
    }

    void dependants()
    {
        for (const OrbenDependant& d : f.dependants) {
            auto owner = byKey.find(d.key);
            if (owner == byKey.end()) continue;
            person = d.nume + " " + d.prenume;
            const long long localityId = locality(d.judet, d.localitate);
            Value tip;
            if (d.relation == 0) tip = Value(1);
            else if (d.relation == 1 || d.relation == 2) tip = Value(2);
            else if (d.relation == 3) tip = Value(0);
            Value start;
            if (auto s = ParseOrbenDate(d.start)) start = Value(rr::data::Date{s->year, s->month, s->day});
            db.execParams(
                "insert into " + p +
                    "coasigurati (nume, prenume, tip, strada, nr, bloc, etaj, ap, codpostal, idpers, cnp, "
                    "startintretinere, idlocalitate, seraporteazalacass, esteinintretinere) values ($1, $2, $3, $4, $5, "
                    "$6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
                {fit("coasigurati", "nume", d.nume), fit("coasigurati", "prenume", d.prenume), tip,
                 fit("coasigurati", "strada", d.strada), fit("coasigurati", "nr", d.nr),
                 fit("coasigurati", "bloc", d.bloc), fit("coasigurati", "etaj", d.etaj),
                 fit("coasigurati", "ap", d.ap), fit("coasigurati", "codpostal", d.codpostal), Value(owner->second),
                 fit("coasigurati", "cnp", d.cnp), start, Value(localityId), Value(!d.faraCass),
                 Value(d.care[f.company.luna - 1] != 0.0f)});
            ++result.dependants;
        }
        person.clear();
    }

    // Empty numbers of the pay lines and of the employees to zero, each column in its own table.
    void zeroEmptyNumbers()
    {
        auto r = db.execParams("select c.relname, a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
                               "join pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and c.relname in "
                               "('salarizare', 'personal') and a.attnum > 0 and not a.attisdropped and a.atttypid in "
                               "('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype, "
                               "'float8'::regtype, 'numeric'::regtype) and position('id' in a.attname) = 0 "
                               "order by c.relname desc, a.attnum",
                               {Value(dm.numeSchema)});
        std::set<std::string> inPay;
        for (int i = 0; i < r.rows(); ++i) {
            const std::string table = r.text(i, 0), column = r.text(i, 1);
            if (table == "salarizare") inPay.insert(column);
            else if (inPay.count(column)) continue;
            const std::string c = db.quoteIdentifier(column);
            db.exec("update " + p + table + " set " + c + " = 0 where " + c + " is null");
        }
    }

    void activityCode()
    {
        if (f.company.caen.empty()) return;
        auto r = db.execParams("select id, tarif from public.caen where caen = $1 limit 1", {Value(f.company.caen)});
        if (r.rows() == 0 || r.isNull(0, 0) || std::stoll(r.text(0, 0)) == 0) return;
        db.execParams("update " + p + "parametri set procentfambp = $1::numeric, caen = $2 where luna = $3 and anul = $4",
                      {r.isNull(0, 1) ? Value() : Value(r.text(0, 1)), Value(f.company.caen), Value(f.company.luna),
                       Value(f.company.anul)});
    }

    rr::data::Tdm& dm;
    rr::data::Connection& db;
    const OrbenFolder& f;
    const std::string p;
    const TakeoverProgress& progress;
    long long companyId = 0;
    std::map<std::string, int> widths;
    std::map<std::string, long long> houseByAbbreviation, functions, counties, localities;
    std::optional<long long> slot0;
    std::map<int, long long> byKey;   // the employee made of each key (the first)
    struct Written {
        long long id;
        const OrbenPerson* x;
        const OrbenIdentity* identity;
        const OrbenBase* base;
    };
    std::vector<Written> written;     // the employees made, in order
    OrbenTakeoverResult result;
};

// The datasets read again after a takeover that did not happen.
void Reread(rr::data::Tdm& dm)
{
    try {
        for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm.tPersonal), static_cast<rr::data::Dataset*>(&dm.tSectii)})
            if (ds->active()) ds->refresh();
        if (dm.tParametrii.active()) dm.tParametrii.refresh();
        else dm.tParametrii.open();
    } catch (const std::exception&) {
    }
}

} // namespace

OrbenTakeoverResult TakeOverOrben(rr::data::Tdm& dm, const OrbenFolder& folder, const TakeoverProgress& progress)
{
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    TakeoverScope scope(dm);
    Writer w(dm, folder, progress);
    try {
        rr::data::Transaction tx(dm.db);
        OrbenTakeoverResult r = w.run();
        tx.commit();
        return r;
    } catch (const TakeoverError&) {
        dm.setWorkingMonth(luna, anul);
        Reread(dm);
        throw;
    } catch (const std::exception& e) {
        if (dm.tPersonal.isEditing()) {
            try {
                dm.tPersonal.cancel();
            } catch (const std::exception&) {
            }
        }
        dm.setWorkingMonth(luna, anul);
        Reread(dm);
        std::string text = "Preluarea nu s-a facut; datele firmei au ramas neschimbate.\nPasul: " + w.step;
        if (!w.person.empty()) text += "\nPersoana: " + w.person;
        text += "\n" + std::string(e.what());
        throw TakeoverError(text, w.step, w.person, e.what());
    }
}

} // namespace rr::exchange
