#include "exchange/OrbenTakeover.h"

#include "exchange/TakeoverFrame.h"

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

class Writer : public TakeoverWriter {
public:
    Writer(rr::data::Tdm& dm, const OrbenFolder& f, const TakeoverProgress& progress)
        : TakeoverWriter(dm, progress, false), f(f) {}

    void run() override
    {
        begin({std::begin(kEmptied), std::end(kEmptied)});
        readWidths({"casesanatate", "sectii", "functii", "judete", "localitati", "personal", "coasigurati"});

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
        finish(f.company.luna, f.company.anul, f.company.caen);
    }

    OrbenTakeoverResult result;

private:
    void company() { companyRow(f.company, f.banks, f.payDay); }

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
        const long long localityId = locality(id.localitate, county(id.judet));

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


    // The pay lines and the calculation bases of the employees made, a statement for all of
    // them each: the month's line the employee rules made (added when missing), the tax lines of
    // the earlier months of the year (the latest first), and the base row.
    void payAndBases()
    {
        if (written.empty()) return;
        const char* payNames[] = {"tarifar", "orelucrate", "orenemotivate", "zileco", "zilecfs", "primabruta", "primaneta",
                                  "avans", "oresup1", "oresup2", "cassperantd", "cassperantv"};
        std::vector<IntArray> pay(1 + std::size(payNames));
        for (const Written& w : written) {
            const OrbenPerson& x = *w.x;
            const int values[] = {x.tarifar, x.orelucrate, x.orenemotivate, x.zileco, x.zilecfs, x.primabruta,
                                  x.primaneta, x.avans, x.oresup1, x.oresup2, x.cassperantd, x.cassperantv};
            pay[0].add(w.id);
            for (size_t i = 0; i < std::size(values); ++i) pay[i + 1].add(values[i]);
        }
        std::vector<Value> v;
        for (const IntArray& arr : pay) v.push_back(arr.value());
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
            IntArray ids, months, tb, net, ded, base, tax;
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
        std::vector<IntArray> cols(1 + names.size());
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
        for (const IntArray& arr : cols) bv.push_back(arr.value());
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
            const long long localityId = locality(d.localitate, county(d.judet));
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

    const OrbenFolder& f;
    std::map<std::string, long long> houseByAbbreviation;
    std::optional<long long> slot0;
    std::map<int, long long> byKey;   // the employee made of each key (the first)
    struct Written {
        long long id;
        const OrbenPerson* x;
        const OrbenIdentity* identity;
        const OrbenBase* base;
    };
    std::vector<Written> written;     // the employees made, in order
};

} // namespace

OrbenTakeoverResult TakeOverOrben(rr::data::Tdm& dm, const OrbenFolder& folder, const TakeoverProgress& progress)
{
    Writer w(dm, folder, progress);
    RunTakeover(dm, w);
    return w.result;
}

} // namespace rr::exchange
