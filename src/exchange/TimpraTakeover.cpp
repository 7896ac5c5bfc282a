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
        sectionsAndPersons(f.sections, f.persons, [&](const TimpraSection& s) { return section_(s); },
                           [&](const TimpraSection& s, long long section, const TimpraPerson& x) {
                               if (s.kind == kTimpraConventionKind) convention(x);
                               else employee(section, x);
                           });

        step = "liniile de stat si bazele de calcul";
        payAndBases();
        step = "conturile la banci";
        accounts();
        step = "sporurile persoanelor";
        personBonuses();
        step = "persoanele in intretinere";
        result.dependants = dependantsOfEmployees(f.dependants, [&](const OrbenDependant& d, long long owner) {
            const Value localityId = place(d.judet, d.localitate);
            const auto start = DateOf(d.start);
            addDependant(d, owner, localityId, start ? Value(*start) : Value(), f.company.luna);
        });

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
        return sectionAtWorkPoint(s.denumire, s.kind == 5 ? 0 : 1, f.company.cui);
    }

    void employee(long long section, const TimpraPerson& x)
    {
        const TimpraIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        const TimpraBase& base = f.bases.at(f.baseByKey.at(x.key));
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        const long long functionId = function(x.functia);
        const Value localityId = place(id.judet, id.localitate);
        const long long pid = appendEmployee(section, id, x, functionId, localityId, [&](rr::data::Table& t) {
            t.field("tipcadru") = 0;
            t.field("tip_asigurat") = 1;
            t.field("indcs") = x.indcs;
            auto date = [&](const char* column, const std::string& v) {
                if (!TimpraDateIsGiven(v)) return;
                if (auto d = DateOf(v)) t.field(column) = Value(*d);
            };
            date("dataangajarii", id.angajare);
            date("dataplecarii", id.plecare);
        });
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
        std::vector<IntArray> pay(21);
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
        monthPayLines({"tarifar", "orelucrate", "orenemotivate", "zileco", "zilecfs", "primabruta", "primaneta", "avans",
                       "oresup1", "oresup2", "cassperantd", "cassperantv", "salbrut", "suma_cml", "tb", "venitnet",
                       "deducere", "venitdebaza", "impozit", "altededuceri"},
                      pay, M, Y);

        if (M > 1) {
            std::vector<IntArray> lines(8);
            for (const Written& w : written)
                for (int m = M - 1; m >= 1; --m) {
                    const TimpraMonth& e = w.identity->months[size_t(m - 1)];
                    const long long values[] = {m,         w.id,          e.tb,      e.venitnet,
                                                e.deducere, e.venitdebaza, e.impozit, e.altededuceri};
                    for (size_t i = 0; i < std::size(values); ++i) lines[i].add(values[i]);
                }
            addPayLines({"tb", "venitnet", "deducere", "venitdebaza", "impozit", "altededuceri"}, lines, Y);
        }

        std::vector<BaseRow> rows;
        for (const Written& w : written) rows.push_back(BaseRowOf(w.id, *w.base, *w.base));
        baseRows(rows, true);
    }

    void accounts()
    {
        for (const Written& w : written) {
            if (w.base->bank == 0) continue;
            person = w.identity->nume + " " + w.identity->prenume;
            const TimpraBank b = TimpraBankOfCode(w.base->bank);
            account(w.id, f.company.luna, f.company.anul, w.base->simbol, w.base->nr_cont, b.denumire, b.tipRaportare);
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

    const TimpraFolder& f;
    std::array<long long, kTimpraBonusSlots> bonusSlots{};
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
