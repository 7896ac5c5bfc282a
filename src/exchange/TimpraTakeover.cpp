#include "exchange/TimpraTakeover.h"

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "exchange/DosRecords.h"
#include "exchange/TakeoverFrame.h"

#include <QString>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace rr::exchange {

using rr::data::Value;

std::pair<std::string, std::string> DefaultCountyAndTown(const rr::data::Tdm& dm)
{
    const rr::data::IniFile ini((fs::path(dm.installationFolder) / "app.ini").string());
    std::string county = ini.readString("Configurari", kDefaultCountyKey, "");
    std::string town = ini.readString("Configurari", kDefaultTownKey, "");
    return {county.empty() ? std::string(kDefaultCounty) : county, town.empty() ? std::string(kDefaultTown) : town};
}

namespace {

// The tables emptied, in order (the employees' other rows go with them first; the links of the
// bonus kinds to their bases, and the beneficiaries with their months, before them).
const std::vector<std::string> kEmptied = {"personal",  "salarizare", "persoaneretineri", "persoanesporuri",
                                           "coasigurati", "bazacalcul", "studii",          "sectii",
                                           "casesanatate", "sporuri",   "localitati"};
const std::vector<std::string> kLocked = {"personal",     "salarizare", "persoaneretineri", "persoanesporuri",
                                          "coasigurati",  "bazacalcul", "studii",           "sectii",
                                          "casesanatate", "sporuri",    "localitati",       "dda",
                                          "sdda",         "bazelasporuri", "conturilabanci", "banci"};

bool LongEnough(const std::string& text) { return QString::fromStdString(text).size() >= 2; }

std::optional<rr::data::Date> DateOf(const std::string& text)
{
    if (auto d = ParseOrbenDate(TrimmedDosText(text))) return rr::data::Date{d->year, d->month, d->day};
    return std::nullopt;
}

class Writer : public TakeoverWriter {
public:
    Writer(rr::data::Tdm& dm, const TimpraFolder& f, const TakeoverProgress& progress)
        : TakeoverWriter(dm, progress, true), f(f) {}

    void run() override
    {
        begin(kLocked);
        readWidths({"casesanatate", "sectii", "functii", "judete", "localitati", "personal", "coasigurati", "dda",
                    "sporuri", "banci", "conturilabanci"});

        step = "stergerea datelor";
        dm.DeleteEmployees("true", {});
        db.exec("delete from " + p + "bazelasporuri where idspor in (select id from " + p + "sporuri)");
        db.exec("delete from " + p + "sdda");
        db.exec("delete from " + p + "dda");
        for (const auto& t : kEmptied) db.exec("delete from " + p + t);

        // The houses carry the contract month of the company as it was opened.
        step = "casele de sanatate";
        result.houses = houses(f.houses, true);

        step = "luna de lucru";
        const int M = f.company.luna, Y = f.company.anul;
        dm.setWorkingMonth(M, Y);
        result.luna = M;
        result.anul = Y;

        step = "sporurile";
        bonusKinds();

        step = "judetul si localitatea implicite";
        loadCatalogues();
        defaultPlace();

        step = "sectii si persoane";
        loadBanks();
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
                if (s.kind == kTimpraConventionKind) convention(x);
                else employee(section, x);
                ++done;
                if (progress) progress(done, total);
            }
        }
        person.clear();

        step = "liniile de stat si bazele de calcul";
        payAndBases();
        step = "conturile la banci";
        accounts();
        step = "sporurile persoanelor";
        personBonuses();
        step = "persoanele in intretinere";
        dependants();

        step = "datele firmei";
        companyRow(f.company, f.banks, f.payDay);
        finish(M, Y, f.company.caen);
    }

    TimpraTakeoverResult result;

private:
    long long bonusKind(const std::string& name, bool permanent)
    {
        ++result.bonusKinds;
        return insertId("insert into " + p +
                            "sporuri (denumire, permanent, intralaco, intralaplora, intralacumul, innouabaza, "
                            "labaza2009, sume_nete) values ($1, $2, true, false, false, false, false, false)",
                        {fit("sporuri", "denumire", name), Value(permanent)});
    }

    void bonusKinds()
    {
        bonusSlots.fill(-1);
        if (!f.bonuses) return;
        for (size_t i = 0; i < f.bonusKinds.size(); ++i) {
            const long long id = bonusKind(f.bonusKinds[i].denumire, f.bonusKinds[i].permanent);
            if (i < size_t(kTimpraFileBonusSlots)) bonusSlots[i] = id;
        }
        bonusSlots[18] = bonusKind("Sp. conducere", true);
        bonusSlots[19] = bonusKind("Sp. vechime", false);
    }

    // The locality of a county and town text; none when either text is shorter than 2.
    Value place(const std::string& countyText, const std::string& townText)
    {
        if (!LongEnough(countyText) || !LongEnough(townText)) return Value();
        return Value(locality(townText, county(countyText)));
    }

    long long section_(const TimpraSection& s)
    {
        ++result.sections;
        return insertId("insert into " + p +
                            "sectii (denumire, tip, intraoug144, id_punctlucru) values ($1, $2, false, coalesce((select "
                            "id from " + p + "punctelucru where trim(codfiscal) = $3 order by id limit 1), 0))",
                        {fit("sectii", "denumire", s.denumire), Value(s.kind == 5 ? 0 : 1), Value(f.company.cui)});
    }

    void employee(long long section, const TimpraPerson& x)
    {
        const TimpraIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        const TimpraBase& base = f.bases.at(f.baseByKey.at(x.key));
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        const long long functionId = function(x.functia);
        const Value localityId = place(id.judet, id.localitate);

        auto& t = dm.tPersonal;
        t.append();
        auto text = [&](const char* column, const std::string& v) { t.field(column) = fit("personal", column, v); };
        t.field("idsectie") = Value(section);
        text("nume", id.nume);
        text("prenume", id.prenume);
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
        for (const char* c : {"platestesomaj", "platestecas", "platestecass", "platesteimpozit"}) t.field(c) = true;
        t.field("arefunctiedebaza") = x.arefunctiedebaza;
        t.field("orepezi") = x.orepezi;
        t.field("orenormale") = 8;
        t.field("tipcadru") = 0;
        t.field("tip_asigurat") = 1;
        t.field("tarifarlamedie") = false;
        t.field("inacord") = false;
        auto date = [&](const char* column, const std::string& v) {
            if (!TimpraDateIsGiven(v)) return;
            if (auto d = DateOf(v)) t.field(column) = Value(*d);
        };
        date("dataangajarii", id.angajare);
        date("dataplecarii", id.plecare);
        t.field("efunctionarpublic") = false;
        t.field("cnp") = Value(id.cnp);
        t.field("idlocalitate") = localityId;
        t.field("nrcopii") = 0;
        for (const char* c : {"permisa", "permisb", "permisc", "permisd", "permise", "engleza", "franceza", "germana",
                              "italiana", "rusa", "starecivila"})
            t.field(c) = false;
        t.field("grupamunca") = 3;
        t.field("handicapat") = id.handicapat;
        t.field("indcs") = x.indcs;
        const std::optional<long long> house = houseOfSlot(x.house);
        t.field("idcasaasigurari") = house ? Value(*house) : Value();
        t.post();
        const long long pid = t.field("id").asLargeInt();
        byKey.emplace(x.key, pid);
        written.push_back({pid, &x, &id, &base});
        ++result.persons;
    }

    void convention(const TimpraPerson& x)
    {
        const TimpraIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        std::optional<rr::data::Date> hired;
        if (TimpraDateIsGiven(id.angajare)) hired = DateOf(id.angajare);
        const long long dda = insertId(
            "insert into " + p +
                "dda (nume, prenume, cnp, platestesomaj, platestepensie, platestesanatate, procentimpozit, deducere, "
                "tip, dataangajarii) values ($1, $2, $3, $4, $5, $6, $7, 0, 1, $8)",
            {Value(id.nume), Value(id.prenume), Value(id.cnp), Value(x.somaj != 0), Value(x.pensie != 0),
             Value(x.sanatate == 0), Value(x.impozit != 0 ? 16 : 0), hired ? Value(*hired) : Value()});
        db.execParams("insert into " + p + "sdda (idpers, luna, anul, zile, venit) values ($1, $2, $3, 1, $4)",
                      {Value(dda), Value(f.company.luna), Value(f.company.anul), Value(x.tarifar)});
        ++result.conventions;
    }

    // The employees' pay lines and bases, a statement for all of them each: the month's line
    // the employee rules made (added when missing), the tax lines of the earlier months of the
    // year (the latest first), and the base row.
    void payAndBases()
    {
        if (written.empty()) return;
        const int M = f.company.luna, Y = f.company.anul;
        const char* payNames[] = {"tarifar",  "orelucrate", "orenemotivate", "zileco",       "zilecfs",
                                  "primabruta", "primaneta", "avans",        "oresup1",      "oresup2",
                                  "cassperantd", "cassperantv", "salbrut",   "suma_cml",     "tb",
                                  "venitnet",  "deducere",   "venitdebaza",  "impozit",      "altededuceri"};
        std::vector<IntArray> pay(1 + std::size(payNames));
        for (const Written& w : written) {
            const TimpraPerson& x = *w.x;
            const TimpraMonth& e = w.identity->months[size_t(M - 1)];
            const long long values[] = {x.tarifar, x.orelucrate, x.orenemotivate, x.zileco,  x.zilecfs,
                                        x.primabruta, x.primaneta, x.avans,     x.oresup1,  x.oresup2,
                                        w.base->cassperantd, w.base->cassperantv, x.salbrut, x.suma_cml, e.tb,
                                        e.venitnet, e.deducere, e.venitdebaza, e.impozit, e.altededuceri};
            pay[0].add(w.id);
            for (size_t i = 0; i < std::size(values); ++i) pay[i + 1].add(values[i]);
        }
        std::vector<Value> v;
        for (const IntArray& arr : pay) v.push_back(arr.value());
        v.push_back(Value(M));
        v.push_back(Value(Y));
        std::string unnest = "unnest(", columns = "idpers", sets, list;
        for (size_t i = 0; i < pay.size(); ++i) unnest += std::string(i ? ", " : "") + "$" + std::to_string(i + 1) + "::bigint[]";
        for (const char* n : payNames) {
            columns += std::string(", ") + n;
            sets += std::string(sets.empty() ? "" : ", ") + n + " = v." + n;
            list += std::string(", v.") + n;
        }
        unnest += ") as v(" + columns + ")";
        const std::string ml = "$" + std::to_string(pay.size() + 1), ma = "$" + std::to_string(pay.size() + 2);
        db.execParams("update " + p + "salarizare s set " + sets + " from " + unnest +
                          " where s.idpers = v.idpers and s.luna = " + ml + " and s.anul = " + ma,
                      v);
        db.execParams("insert into " + p + "salarizare (luna, anul, " + columns + ") select " + ml + ", " + ma +
                          ", v.idpers" + list + " from " + unnest + " where not exists (select 1 from " + p +
                          "salarizare s where s.idpers = v.idpers and s.luna = " + ml + " and s.anul = " + ma + ")",
                      v);

        if (M > 1) {
            IntArray ids, months, tb, net, ded, base, tax, other;
            for (const Written& w : written)
                for (int m = M - 1; m >= 1; --m) {
                    const TimpraMonth& e = w.identity->months[size_t(m - 1)];
                    ids.add(w.id);
                    months.add(m);
                    tb.add(e.tb);
                    net.add(e.venitnet);
                    ded.add(e.deducere);
                    base.add(e.venitdebaza);
                    tax.add(e.impozit);
                    other.add(e.altededuceri);
                }
            db.execParams("insert into " + p +
                              "salarizare (luna, anul, idpers, tb, venitnet, deducere, venitdebaza, impozit, "
                              "altededuceri) select v.luna, $9, v.idpers, v.tb, v.venitnet, v.deducere, v.venitdebaza, "
                              "v.impozit, v.altededuceri from unnest($1::int[], $2::bigint[], $3::bigint[], "
                              "$4::bigint[], $5::bigint[], $6::bigint[], $7::bigint[], $8::bigint[]) with ordinality "
                              "as v(luna, idpers, tb, venitnet, deducere, venitdebaza, impozit, altededuceri, n) "
                              "order by v.n",
                          {months.value(), ids.value(), tb.value(), net.value(), ded.value(), base.value(), tax.value(),
                           other.value(), Value(Y)});
        }

        std::vector<std::string> names;
        for (int k = 1; k <= 12; ++k)
            for (const char* stem : {"bazacm", "luna", "anul", "zl", "zc"}) names.push_back(stem + std::to_string(k));
        for (int j = 1; j <= 3; ++j)
            for (const char* stem : {"bazaco", "zco"}) names.push_back(stem + std::to_string(j));
        std::vector<IntArray> cols(1 + names.size());
        for (const Written& w : written) {
            const TimpraBase& b = *w.base;
            cols[0].add(w.id);
            size_t c = 1;
            for (int k = 0; k < 12; ++k) {
                cols[c++].add(b.bazacm[k]);
                cols[c++].add(b.luna[k]);
                cols[c++].add(b.anul[k]);
                cols[c++].add(b.zl[k]);
                cols[c++].add(b.zc[k]);
            }
            for (int j = 0; j < 3; ++j) {
                cols[c++].add(b.bazaco[j]);
                cols[c++].add(b.zco[j]);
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

    void accounts()
    {
        for (const Written& w : written) {
            if (w.base->bank == 0) continue;
            person = w.identity->nume + " " + w.identity->prenume;
            const TimpraBank b = TimpraBankOfCode(w.base->bank);
            const long long idBank = bank(b.denumire, b.tipRaportare);
            db.execParams("insert into " + p +
                              "conturilabanci (idpers, luna, anul, simbol, nr_cont, idbanca) values ($1, $2, $3, $4, "
                              "$5, $6)",
                          {Value(w.id), Value(f.company.luna), Value(f.company.anul),
                           fit("conturilabanci", "simbol", w.base->simbol),
                           fit("conturilabanci", "nr_cont", w.base->nr_cont), Value(idBank)});
        }
        person.clear();
    }

    void personBonuses()
    {
        if (!f.bonuses) return;
        IntArray ids, kinds, percents, sums;
        for (const Written& w : written) {
            auto rec = f.bonusesByKey.find(w.x->key);
            if (rec == f.bonusesByKey.end()) continue;
            const TimpraBonuses& b = f.bonusRecords[rec->second];
            for (int i = 0; i < kTimpraBonusSlots; ++i) {
                if ((b.procent[i] == 0.0f && b.suma[i] == 0) || bonusSlots[i] < 1) continue;
                ids.add(w.id);
                kinds.add(bonusSlots[i]);
                percents.add(std::isfinite(b.procent[i]) ? static_cast<long long>(std::trunc(b.procent[i])) : 0);
                sums.add(b.suma[i]);
            }
        }
        if (ids.text.empty()) return;
        db.execParams("insert into " + p +
                          "persoanesporuri (idpers, idspor, procent, suma, luna, anul) select v.idpers, v.idspor, "
                          "v.procent, v.suma, $5, $6 from unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[]) "
                          "with ordinality as v(idpers, idspor, procent, suma, n) order by v.n",
                      {ids.value(), kinds.value(), percents.value(), sums.value(), Value(f.company.luna),
                       Value(f.company.anul)});
    }

    void dependants()
    {
        for (const OrbenDependant& d : f.dependants) {
            auto owner = byKey.find(d.key);
            if (owner == byKey.end()) continue;
            person = d.nume + " " + d.prenume;
            const Value localityId = place(d.judet, d.localitate);
            Value tip;
            if (d.relation == 0) tip = Value(1);
            else if (d.relation == 1 || d.relation == 2) tip = Value(2);
            else if (d.relation == 3) tip = Value(0);
            const auto start = DateOf(d.start);
            const std::string t = "coasigurati";
            db.execParams(
                "insert into " + p +
                    "coasigurati (nume, prenume, tip, strada, nr, bloc, etaj, ap, codpostal, idpers, cnp, "
                    "startintretinere, idlocalitate, seraporteazalacass, esteinintretinere) values ($1, $2, $3, $4, $5, "
                    "$6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
                {fit(t, "nume", d.nume), fit(t, "prenume", d.prenume), tip, fit(t, "strada", d.strada),
                 fit(t, "nr", d.nr), fit(t, "bloc", d.bloc), fit(t, "etaj", d.etaj), fit(t, "ap", d.ap),
                 fit(t, "codpostal", d.codpostal), Value(owner->second), fit(t, "cnp", d.cnp),
                 start ? Value(*start) : Value(), localityId, Value(!d.faraCass),
                 Value(d.care[size_t(f.company.luna - 1)] != 0.0f)});
            ++result.dependants;
        }
        person.clear();
    }

    const TimpraFolder& f;
    std::array<long long, kTimpraBonusSlots> bonusSlots{};
    std::map<int, long long> byKey;   // the employee made of each key (the first)
    struct Written {
        long long id;
        const TimpraPerson* x;
        const TimpraIdentity* identity;
        const TimpraBase* base;
    };
    std::vector<Written> written;
};

} // namespace

TimpraTakeoverResult TakeOverTimpra(rr::data::Tdm& dm, const TimpraFolder& folder, const TakeoverProgress& progress)
{
    Writer w(dm, folder, progress);
    RunTakeover(dm, w);
    return w.result;
}

} // namespace rr::exchange
