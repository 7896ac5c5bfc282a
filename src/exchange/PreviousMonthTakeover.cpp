#include "exchange/PreviousMonthTakeover.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace rr::exchange {

using rr::data::Value;

namespace {

// A value read as a whole number: to the nearest, a half to the even neighbour; empty is 0.
double Whole(double v) { return std::nearbyint(v); }

double Number(const rr::data::Result& r, int row, int col)
{
    if (col < 0 || r.isNull(row, col)) return 0;
    const std::string t = r.text(row, col);
    if (t == "t" || t == "true") return 1;
    if (t == "f" || t == "false") return 0;
    try {
        return std::stod(t);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

int MonthDistance(int luna, int anul, int lunaCurenta, int anulCurent)
{
    return (anulCurent * 12 + lunaCurenta) - (anul * 12 + luna);
}

PreviousMonthFigures PreviousMonthFiguresOf(const PreviousMonthRow& r, double m)
{
    PreviousMonthFigures f;
    const double orepeziWhole = Whole(r.orepezi);
    if (orepeziWhole == 0 || r.orepezi == 0) return f;
    f.n = static_cast<long long>(std::trunc(Whole(r.orenormale) / orepeziWhole));
    f.c = static_cast<long long>(std::trunc((Whole(r.orelucrate) + Whole(r.ore_invoire_retribuite)) / r.orepezi)) +
          static_cast<long long>(Whole(r.zileco) + Whole(r.zilecmu) + Whole(r.zilecmbfunass) + Whole(r.zilecmfambp) +
                                 Whole(r.zilecmriscu) + Whole(r.zlp) + Whole(r.zile_crestere_copil));
    if (f.n == 0) return f;
    const double n = double(f.n);
    f.p = static_cast<long long>(std::trunc(Whole(r.zile_crestere_copil) * m / n + 0.5));
    const double ceiling = 12 * m / n;
    if (r.salbrut / n > ceiling)
        f.g = static_cast<long long>(std::trunc(double(f.c) * ceiling + 0.5));
    else
        f.g = static_cast<long long>(Whole(r.salbrut));
    return f;
}

PreviousMonthResult TakePreviousMonth(rr::data::Tdm& dm, const std::string& sourceSchema,
                                      const std::function<void(int, int)>& progress)
{
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    PreviousMonthResult out;
    rr::data::Transaction tx(db);
    // The source: a company of the list with the open company's fiscal code, in an earlier month.
    auto src = db.execParams(
        "select s.luna, s.anul from public.scheme_salarii s, public.scheme_salarii o where s.nume = $1 and o.id = $2 "
        "and s.id <> o.id and coalesce(s.cui, '') = coalesce(o.cui, '') and s.luna between 1 and 12 and "
        "s.anul * 100 + s.luna < $3 order by s.id limit 1",
        {Value(sourceSchema), Value(std::stoll(dm.idFirma)), Value(dm.anulCurent * 100 + dm.lunaCurenta)});
    if (src.rows() == 0 || sourceSchema == dm.numeSchema) throw std::runtime_error(kPreviousMonthSourceRefused);
    const int s = std::stoi(src.text(0, 0)), a = std::stoi(src.text(0, 1));
    // An earlier month of the open company: its pay lines are history.
    db.exec("set local riradur.istoric = 'on'");

    const double m = Number(db.execParams("select salminim from " + p + "parametri where luna = $1 and anul = $2 limit 1",
                                          {Value(dm.lunaCurenta), Value(dm.anulCurent)}),
                            0, 0);
    std::set<std::string> payColumns;
    {
        auto c = db.execParams("select a.attname from pg_attribute a where a.attrelid = $1::regclass and a.attnum > 0 "
                               "and not a.attisdropped",
                               {p + "salarizare"});
        for (int i = 0; i < c.rows(); ++i) payColumns.insert(c.text(i, 0));
    }
    auto run = db.execParams("select * from " + db.quoteIdentifier(sourceSchema) +
                                 ".calcul_stat(0, $1, $2, 0, 0, 1)",
                             {Value(s), Value(a)});
    const int idpers = run.columnIndex("idpers");
    if (idpers < 0) throw std::runtime_error("Statul de plata al sursei nu are coloana idpers.");
    auto col = [&](const char* name) {
        const int i = run.columnIndex(name);
        if (i < 0) throw std::runtime_error(std::string("Statul de plata al sursei nu are coloana ") + name + ".");
        return i;
    };
    const int cOrenormale = col("orenormale"), cOrepezi = col("orepezi"), cOrelucrate = col("orelucrate"),
              cInvoire = col("ore_invoire_retribuite"), cZileco = col("zileco"), cZilecmu = col("zilecmu"),
              cFunass = col("zilecmbfunass"), cFambp = col("zilecmfambp"), cRiscu = col("zilecmriscu"),
              cZlp = col("zlp"), cCopil = col("zile_crestere_copil"), cSalbrut = col("salbrut"), cBazaco = col("bazaco");
    // The copied columns: from the second on, those the pay line has (never its own id); a
    // column the renamed ones below fill takes their value instead (one assignment each).
    const std::pair<const char*, const char*> renamed[] = {{"sporuri1", "spor1"},
                                                           {"sporuri2", "spor2"},
                                                           {"sumaoresuplim", "sumaoresuplimentare"},
                                                           {"salbazalucrat", "salbaza"},
                                                           {"pensieocupationala", "pensiiocupationale"}};
    std::set<std::string> renamedTargets;
    for (auto [from, to] : renamed)
        if (run.columnIndex(from) >= 0 && payColumns.count(to)) renamedTargets.insert(to);
    std::vector<std::pair<int, std::string>> copied;
    for (int i = 1; i < run.columns(); ++i) {
        const std::string name = run.columnName(i);
        if (name != "id" && payColumns.count(name) && !renamedTargets.count(name)) copied.emplace_back(i, name);
    }
    std::string setSql;
    int params = 0;
    for (const auto& [i, name] : copied) {
        setSql += (params ? ", " : "") + db.quoteIdentifier(name) + " = $";
        setSql += std::to_string(++params);
    }
    std::vector<std::pair<int, std::string>> wholeCopied;
    for (auto [from, to] : renamed) {
        const int i = run.columnIndex(from);
        if (i < 0 || !payColumns.count(to)) continue;
        wholeCopied.emplace_back(i, to);
        setSql += (params ? ", " : "") + std::string(to) + " = $";
        setSql += std::to_string(++params);
    }
    const int d = MonthDistance(s, a, dm.lunaCurenta, dm.anulCurent);

    out.rows = run.rows();
    for (int row = 0; row < run.rows(); ++row) {
        if (run.isNull(row, idpers)) continue;
        const long long person = std::stoll(run.text(row, idpers));
        // The pay line of the month, by its key in the table.
        std::optional<long long> line;
        auto found = db.execParams("select id from " + p + "salarizare where idpers = $1 and luna = $2 and anul = $3 order by id limit 1",
                                   {Value(person), Value(s), Value(a)});
        if (found.rows() > 0) {
            line = std::stoll(found.text(0, 0));
        } else if (db.execParams("select 1 from " + p + "personal where id = $1", {Value(person)}).rows() > 0) {
            line = std::stoll(db.execParams("insert into " + p + "salarizare (luna, anul, idpers) values ($1, $2, $3) returning id",
                                            {Value(s), Value(a), Value(person)})
                                  .scalar()
                                  .value());
        }
        if (!line) {
            out.notes.push_back("Persoana cu id " + std::to_string(person) + " nu este salariat al firmei: nu primeste linie de stat.");
            if (progress) progress(row + 1, run.rows());
            continue;
        }
        if (params > 0) {
            std::vector<Value> v;
            for (const auto& [i, name] : copied) v.emplace_back(run.value(row, i));
            for (const auto& [i, name] : wholeCopied)
                v.push_back(Value(static_cast<long long>(Whole(Number(run, row, i)))));
            v.push_back(Value(*line));
            db.execParams("update " + p + "salarizare set " + setSql + " where id = $" + std::to_string(v.size()), v);
        }
        ++out.payLines;

        PreviousMonthRow r;
        r.orenormale = Number(run, row, cOrenormale);
        r.orepezi = Number(run, row, cOrepezi);
        r.orelucrate = Number(run, row, cOrelucrate);
        r.ore_invoire_retribuite = Number(run, row, cInvoire);
        r.zileco = Number(run, row, cZileco);
        r.zilecmu = Number(run, row, cZilecmu);
        r.zilecmbfunass = Number(run, row, cFunass);
        r.zilecmfambp = Number(run, row, cFambp);
        r.zilecmriscu = Number(run, row, cRiscu);
        r.zlp = Number(run, row, cZlp);
        r.zile_crestere_copil = Number(run, row, cCopil);
        r.salbrut = Number(run, row, cSalbrut);
        const PreviousMonthFigures f = PreviousMonthFiguresOf(r, m);
        if (f.n == 0) {
            out.notes.push_back("Persoana cu id " + std::to_string(person) +
                                " are ore pe zi sau zile normate 0: bazele de calcul raman neschimbate.");
        } else {
            std::string slotSql = "select case";
            for (int k = 1; k <= 12; ++k)
                slotSql += " when luna" + std::to_string(k) + " = $2 and anul" + std::to_string(k) + " = $3 then " + std::to_string(k);
            slotSql += " else 0 end from " + p + "bazacalcul where idpers = $1 order by id limit 1";
            auto slot = db.execParams(slotSql, {Value(person), Value(s), Value(a)});
            const int k = slot.rows() > 0 && !slot.isNull(0, 0) ? std::stoi(slot.text(0, 0)) : 0;
            if (k > 0) {
                const std::string ks = std::to_string(k);
                std::string sql = "update " + p + "bazacalcul set bazacm" + ks + " = $1, zl" + ks + " = $2, zc" + ks + " = $3";
                std::vector<Value> v = {Value(f.g + f.p), Value(f.n), Value(f.c)};
                if (d >= 1 && d <= 3) {
                    sql += ", bazaco" + std::to_string(d) + " = $4, zco" + std::to_string(d) + " = $5";
                    v.push_back(Value(static_cast<long long>(Whole(Number(run, row, cBazaco)))));
                    v.push_back(Value(f.n));
                }
                v.push_back(Value(person));
                db.execParams(sql + " where idpers = $" + std::to_string(v.size()), v);
                ++out.bases;
            }
        }
        if (progress) progress(row + 1, run.rows());
    }
    tx.commit();
    return out;
}

} // namespace rr::exchange
