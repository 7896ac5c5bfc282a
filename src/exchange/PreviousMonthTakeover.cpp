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
    // The run once, in a work table of this transaction, each row with its place in the run.
    db.exec("drop table if exists pg_temp.rr_luna_precedenta");
    db.execParams("create temporary table rr_luna_precedenta on commit drop as select * from " +
                      db.quoteIdentifier(sourceSchema) + ".calcul_stat(0, $1, $2, 0, 0, 1) with ordinality as r",
                  {Value(s), Value(a)});
    auto run = db.exec("select * from pg_temp.rr_luna_precedenta order by ordinality");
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
    std::string setSql;
    const int last = run.columns() - 1;   // the place in the run, added above
    for (int i = 1; i < last; ++i) {
        const std::string name = run.columnName(i);
        if (name == "id" || !payColumns.count(name) || renamedTargets.count(name)) continue;
        const std::string q = db.quoteIdentifier(name);
        setSql += (setSql.empty() ? "" : ", ") + q + " = r." + q;
    }
    for (auto [from, to] : renamed)
        if (run.columnIndex(from) >= 0 && payColumns.count(to))
            setSql += (setSql.empty() ? "" : ", ") + std::string(to) + " = round(r." + from + "::float8)";
    const int d = MonthDistance(s, a, dm.lunaCurenta, dm.anulCurent);
    out.rows = run.rows();

    // The pay lines: a line of the month, found by key in the table, for every employee of the
    // run who has none; then the run's last row of each person copied into the person's first line.
    const std::string sa = std::to_string(s), aa = std::to_string(a);
    const std::string lineOf = "(select min(l.id) from " + p + "salarizare l where l.idpers = r.idpers and l.luna = " + sa +
                               " and l.anul = " + aa + ")";
    db.exec("insert into " + p + "salarizare (luna, anul, idpers) select " + sa + ", " + aa +
            ", x.idpers from (select distinct idpers from pg_temp.rr_luna_precedenta where idpers is not null) x where "
            "exists (select 1 from " + p + "personal e where e.id = x.idpers) and not exists (select 1 from " + p +
            "salarizare l where l.idpers = x.idpers and l.luna = " + sa + " and l.anul = " + aa + ")");
    const std::string latest = "(select distinct on (idpers) * from pg_temp.rr_luna_precedenta where idpers is not null "
                               "order by idpers, ordinality desc) r";
    if (!setSql.empty())
        out.payLines = int(db.exec("update " + p + "salarizare s set " + setSql + " from " + latest + " where s.id = " + lineOf)
                               .affectedRows());
    {
        auto none = db.exec("select distinct r.idpers from pg_temp.rr_luna_precedenta r where r.idpers is not null and " +
                            lineOf + " is null order by 1");
        for (int i = 0; i < none.rows(); ++i)
            out.notes.push_back("Persoana cu id " + none.text(i, 0) + " nu este salariat al firmei: nu primeste linie de stat.");
    }

    // The bases: the figures of each person's last row of the run, written in one statement
    // into the slot labelled with the month.
    std::map<long long, int> lastRow;
    for (int row = 0; row < run.rows(); ++row)
        if (!run.isNull(row, idpers)) lastRow[std::stoll(run.text(row, idpers))] = row;
    std::string ids, gross, normed, counted, holiday;
    for (const auto& [person, row] : lastRow) {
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
            continue;
        }
        auto add = [](std::string& list, long long v) { list += (list.empty() ? "" : ",") + std::to_string(v); };
        add(ids, person);
        add(gross, f.g + f.p);
        add(normed, f.n);
        add(counted, f.c);
        add(holiday, static_cast<long long>(Whole(Number(run, row, cBazaco))));
    }
    if (!ids.empty()) {
        std::string slot = "case";
        for (int k = 1; k <= 12; ++k)
            slot += " when x.luna" + std::to_string(k) + " = " + sa + " and x.anul" + std::to_string(k) + " = " + aa + " then " +
                    std::to_string(k);
        slot += " else 0 end";
        std::string sets;
        for (int k = 1; k <= 12; ++k) {
            const std::string ks = std::to_string(k);
            sets += std::string(sets.empty() ? "" : ", ") + "bazacm" + ks + " = case when k.k = " + ks + " then k.g else bazacm" +
                    ks + " end, zl" + ks + " = case when k.k = " + ks + " then k.n else zl" + ks + " end, zc" + ks +
                    " = case when k.k = " + ks + " then k.c else zc" + ks + " end";
        }
        if (d >= 1 && d <= 3) sets += ", bazaco" + std::to_string(d) + " = k.h, zco" + std::to_string(d) + " = k.n";
        out.bases = int(db.execParams("update " + p + "bazacalcul b set " + sets +
                                          " from (select x.id as bid, v.g, v.n, v.c, v.h, " + slot + " as k from " + p +
                                          "bazacalcul x join unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[], "
                                          "$5::bigint[]) as v(idpers, g, n, c, h) on x.idpers = v.idpers) k "
                                          "where b.id = k.bid and k.k > 0",
                                      {Value("{" + ids + "}"), Value("{" + gross + "}"), Value("{" + normed + "}"),
                                       Value("{" + counted + "}"), Value("{" + holiday + "}")})
                              .affectedRows());
    }
    if (progress) progress(run.rows(), run.rows());
    tx.commit();
    return out;
}

} // namespace rr::exchange
