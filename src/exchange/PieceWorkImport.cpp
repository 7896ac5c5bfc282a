/*
 * Brings the month's piece-work figures from min.dbf into the pay lines. ImportPieceWork first
 * reads everything it needs into memory: the month's parameters, the file's rows, the employees,
 * their pay lines and, if asked, their time sheets. It then works out one update for each pay
 * line, using BreakMinutes and EfficiencyBonus, and collects a message for each row it cannot
 * place. The updates go out in a single statement inside one transaction, with a line-by-line
 * retry that serves only to find which person the server refused. PieceWorkSummary turns the
 * outcome into text.
 */
#include "exchange/PieceWorkImport.h"
#include "exchange/ExchangeSql.h"
#include "exchange/PassedOver.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace rr::exchange {

using namespace rr::exchange::detail;

using rr::data::Value;

// Halves go up for positive amounts: 2.5 gives 3, 2.4 gives 2.
long long RoundedWhole(double x) { return (long long)std::trunc(x + 0.5); }

// Twenty minutes for each full working day outside regie: 168 hours with 8 of regie at 8 hours a
// day give 160 * 20 / 8 = 400. orepezi must not be 0; ImportPieceWork passes such employees over
// before calling.
long long BreakMinutes(double orelucrate, double orelucrateRegie, double orepezi)
{
    return RoundedWhole((orelucrate - orelucrateRegie) * 20.0 / orepezi);
}

// The month picks one of three rules: up to August 2010, September 2010 to January 2017, and from
// February 2017. The threshold and bonusDublu count only in the first, normaprescolar only in the
// second.
long long EfficiencyBonus(int year, int month, double r, double threshold, bool bonusDublu, int normaprescolar,
                          double base)
{
    if (year < 2010 || (year == 2010 && month < 9)) {
        // The threshold must be exceeded; an efficiency equal to it earns nothing.
        if (!(r > threshold)) return 0;
        const long long b = RoundedWhole(base * 0.1);
        // Doubled after rounding: a base of 1234 gives 123, then 246, where rounding the doubled
        // amount would give 247.
        return bonusDublu ? 2 * b : b;
    }
    if (year > 2017 || (year == 2017 && month >= 2)) {
        if (r >= 100) return RoundedWhole(base * 0.15);
        if (r >= 90) return RoundedWhole(base * 0.1);
        return 0;
    }
    // For a base of 2000 and r = 95 the bonus is 400, or 300 when normaprescolar is 1. From 80 to
    // below 90 the rate is the same for both.
    double rate = 0;
    if (r >= 100) rate = normaprescolar == 1 ? 0.2 : 0.3;
    else if (r >= 90) rate = normaprescolar == 1 ? 0.15 : 0.2;
    else if (r >= 80) rate = 0.1;
    return rate == 0 ? 0 : RoundedWhole(base * rate);
}

// Gives an empty text when app.ini has no such entry. The program's own folder is used when the
// data module names none.
std::string MinDbfFolder(const rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    return ini.readString(rr::data::kConfigSection, "Mindbf", "");
}

namespace {

// A record of the file, with valminac and min_norm already rounded to whole numbers; `line` is
// kept for the messages.
struct MinRow {
    int line = 0;
    std::string marca;
    double minAcord = 0, minRegie = 0, randament = 0;
    long long valminac = 0, minNorm = 0;
};

struct Person {
    long long id = 0;
    std::string name;
    double orepezi = 0;
    bool bonusDublu = false;
    int normaprescolar = 0;
};

// Reads the raw text of a number. The queries here coalesce their numeric columns, so a null does
// not reach it from them.
double Num(const rr::data::Result& r, int row, int col) { return std::atof(r.rawValue(row, col)); }

} // namespace

// With `recompute` the stored efficiency comes from the time sheet's hours instead of the file.
// Throws ImportError when the month has no working days, the file cannot be read or a line cannot
// be written; rows that match no usable employee are only listed in the outcome.
PieceWorkOutcome ImportPieceWork(rr::data::Tdm& dm, const std::string& folder, bool recompute)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    const std::string& p = dm.prefixSchema;
    auto par = dm.db.execParams("select coalesce(zilelucratoare, 0)::integer, coalesce(prag_randament, 0)::float8 from " +
                                    p + "parametri where luna = $1 and anul = $2",
                                {month, year});
    // A month without a parameters row and one with a null or zero count both stop the import
    // here. The count is a divisor further down.
    const int workingDays = par.empty() ? 0 : std::atoi(par.rawValue(0, 0));
    const double threshold = par.empty() ? 0 : Num(par, 0, 1);
    if (workingDays == 0) throw ImportError(kNoMonthNorm);

    // The file, read whole; only the rows of the working month count.
    std::vector<MinRow> rows;
    {
        rr::data::DbfTable file("min", "min.dbf", folder);
        try {
            file.open();
            int line = 0;
            for (file.first(); !file.eof(); file.next()) {
                // Counted before the month test, so the number in a message is the record's
                // position among all those read, not among those kept.
                ++line;
                if (file.field("luna").asInteger() != month || file.field("anul").asInteger() != year) continue;
                MinRow r;
                r.line = line;
                r.marca = file.field("marca").asString();
                r.minAcord = file.field("min_acord").asFloat();
                r.minRegie = file.field("min_regie").asFloat();
                r.randament = file.field("randament").asFloat();
                r.valminac = RoundedWhole(file.field("valminac").asFloat());
                r.minNorm = RoundedWhole(file.field("min_norm").asFloat());
                rows.push_back(std::move(r));
            }
        } catch (const std::exception&) {
            // A file that cannot be opened and one lacking an expected column end in the same
            // message.
            throw ImportError(kNoMinDbf);
        }
    }

    // Every employee, by personnel number without regard to case.
    std::map<std::string, Person> people;
    {
        auto r = dm.db.exec("select id, lower(trim(coalesce(marca, ''))), coalesce(nume, '') || ' ' || coalesce(prenume, ''), "
                            "coalesce(orepezi, 0)::float8, coalesce(bonus_dublu, false), "
                            "coalesce(normaprescolar, 0)::integer from " + p + "personal order by id");
        for (int i = 0; i < r.rows(); ++i) {
            const std::string key = r.text(i, 1);
            // The rows come ordered by id, so when two employees share a personnel number the one
            // with the lower id keeps it.
            if (people.count(key)) continue;
            people[key] = {std::atoll(r.rawValue(i, 0)), r.text(i, 2), Num(r, i, 3), r.text(i, 4) == "t",
                           std::atoi(r.rawValue(i, 5))};
        }
    }

    // The month's pay lines with their pay for time (as the pay calculation takes it), read once.
    struct PayLine {
        long long id = 0;
        double orelucrate = 0, orelucrateRegie = 0;
        long long salbaza = 0;
    };
    std::map<long long, PayLine> lines;
    {
        // "distinct on" with this ordering keeps the lowest-id line of each employee. The base
        // salary is computed by the database function with the month's own norm and rounding mode.
        auto r = dm.db.execParams("select distinct on (s.idpers) s.idpers, s.id, coalesce(s.orelucrate, 0)::float8, "
                                  "coalesce(s.orelucrate_regie, 0)::float8, " +
                                      p + "salariu_baza(coalesce(s.tarifar, 0), coalesce(s.orelucrate, 0), "
                                      "coalesce(s.ore_invoire_retribuite, 0), coalesce(s.zlp, 0), coalesce(e.orepezi, 0), "
                                      "m.zilelucratoare, m.mod_rotunjire)::float8 from " +
                                      p + "salarizare s join " + p + "personal e on e.id = s.idpers join " + p +
                                      "parametri m on m.luna = s.luna and m.anul = s.anul "
                                      "where s.luna = $1 and s.anul = $2 order by s.idpers, s.id",
                                  {month, year});
        for (int i = 0; i < r.rows(); ++i)
            lines[std::atoll(r.rawValue(i, 0))] = {std::atoll(r.rawValue(i, 1)), Num(r, i, 2), Num(r, i, 3),
                                                   (long long)Num(r, i, 4)};
    }
    // Filled only when recomputing; an employee without a sheet is later taken as having 0 hours.
    std::map<long long, double> sheetHours;
    if (recompute) {
        auto r = dm.db.execParams("select distinct on (idpers) idpers, coalesce(total_lucrate, 0)::float8 + "
                                  "coalesce(suplimneplatite_, 0)::float8 from " + p +
                                      "prezenta where luna = $1 and anul = $2 order by idpers, id",
                                  {month, year});
        for (int i = 0; i < r.rows(); ++i) sheetHours[std::atoll(r.rawValue(i, 0))] = Num(r, i, 1);
    }
    // Each row's figures; a later row of the same pay line takes its place.
    struct LineUpdate {
        long long lineId = 0;
        double minAcord = 0, minRegie = 0;
        long long pause = 0, bonus = 0, minNorm = 0, valminac = 0;
        // Empty means that the efficiency already stored in the pay line is kept.
        std::optional<double> efficiency;
        std::string who;
    };
    std::vector<LineUpdate> updates;
    // Position in `updates` by pay line id. It keeps each line to a single entry, which the bulk
    // update relies on: with two source rows for one target, PostgreSQL applies just one of them,
    // and which one is not predictable.
    std::map<long long, std::size_t> updateOf;
    PieceWorkOutcome outcome;
    for (const MinRow& row : rows) {
        // Spaces are cut at both ends and letters lowered, to match the key the query built with
        // lower(trim()).
        std::string trimmed = row.marca;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
        std::string key;
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold for bytes above 127.
        for (char c : trimmed) key += char(std::tolower(static_cast<unsigned char>(c)));
        const std::string where = "Randul " + std::to_string(row.line) + " (marca " + trimmed + "): ";
        auto it = people.find(key);
        if (it == people.end()) {
            outcome.passedOver.push_back(where + "nu este a niciunui salariat");
            continue;
        }
        const Person& person = it->second;
        // The hours per day divide in BreakMinutes and in the norm below, so zero has to be turned
        // away first.
        if (person.orepezi == 0) {
            outcome.passedOver.push_back(where + person.name + " nu are ore pe zi");
            continue;
        }
        auto line = lines.find(person.id);
        if (line == lines.end()) {
            outcome.passedOver.push_back(where + person.name + " nu are linie de salarizare in luna");
            continue;
        }
        LineUpdate u;
        u.lineId = line->second.id;
        u.pause = BreakMinutes(line->second.orelucrate, line->second.orelucrateRegie, person.orepezi);
        u.efficiency = row.randament;
        if (recompute) {
            auto t = sheetHours.find(person.id);
            const double hours = t == sheetHours.end() ? 0 : t->second;
            // For 8280 minutes over 160 hours this is 828000 / 9200 = 90. Without hours there is
            // nothing to divide by, and the stored value stays.
            u.efficiency = hours != 0 ? std::optional<double>(row.minAcord * 100.0 / (hours * 57.5)) : std::nullopt;
        }
        const long long salbaza = line->second.salbaza;
        // The month's norm in minutes: 8 hours over 21 days give 10080.
        const double norm = person.orepezi * workingDays * 60.0;
        // The share of the base salary for the regie minutes: 2016 * 480 / 10080 = 96. The next
        // line does the same for the breaks, where 400 minutes give 80. With a valminac of 1824
        // the bonus base is then 2000.
        const long long g = RoundedWhole(double(salbaza) * row.minRegie / norm);
        const long long pv = RoundedWhole(double(salbaza) * double(u.pause) / norm);
        const double base = double(row.valminac + g + pv);
        // The bonus goes by the file's own randament in both modes.
        u.bonus = EfficiencyBonus(year, month, row.randament, threshold, person.bonusDublu, person.normaprescolar, base);
        u.minAcord = row.minAcord;
        u.minRegie = row.minRegie;
        u.minNorm = row.minNorm;
        u.valminac = row.valminac;
        u.who = person.name + " (marca " + trimmed + ")";
        // emplace leaves an existing entry alone and returns it, so `at` gives the place to
        // overwrite when the line was met before. The last row wins but keeps the first one's
        // position.
        auto [at, fresh] = updateOf.emplace(u.lineId, updates.size());
        if (fresh) updates.push_back(std::move(u));
        else updates[at->second] = std::move(u);
        // Counts rows of the file, including those replaced by a later row for the same pay line.
        ++outcome.applied;
    }

    // The one-line form of the bulk statement below, used after that has failed. Both must set the
    // same columns in the same way, or the retry would not meet the same refusal.
    const std::string single = "update " + p +
                               "salarizare set min_acord = $1, min_regie = $2, min_pauza = $3, "
                               "randament = coalesce($4::numeric, randament), bonus = $5, min_norm = $6, "
                               "val_min_acord = $7 where id = $8";
    auto one = [&](const LineUpdate& u) {
        dm.db.execParams(single, {u.minAcord, u.minRegie, u.pause,
                                  u.efficiency ? Value(*u.efficiency) : Value(), u.bonus, u.minNorm, u.valminac,
                                  u.lineId});
    };
    rr::data::Transaction tx(dm.db);
    LockImports(dm);
    // The lines are found by their ids, one index probe each: hashing the whole pay-line table
    // instead costs a read of every month the company has kept (the tables are in the server's
    // memory while the month is worked on, as the pay calculation assumes too)
    dm.db.exec("set local random_page_cost = 1.1");
    // Every pay line by one statement; when the server refuses it, the lines one by one name
    // the person it refused.
    std::vector<std::optional<std::string>> ids, acord, regie, pauza, randament, bonus, norm, valoare;
    // Every array gets one entry for each update, since unnest pairs them by position.
    for (const LineUpdate& u : updates) {
        ids.emplace_back(std::to_string(u.lineId));
        acord.emplace_back(NumberText(u.minAcord));
        regie.emplace_back(NumberText(u.minRegie));
        pauza.emplace_back(std::to_string(u.pause));
        // A null is pushed rather than nothing, which keeps the later entries in step with their
        // ids.
        randament.push_back(u.efficiency ? std::optional<std::string>(NumberText(*u.efficiency)) : std::nullopt);
        bonus.emplace_back(std::to_string(u.bonus));
        norm.emplace_back(std::to_string(u.minNorm));
        valoare.emplace_back(std::to_string(u.valminac));
    }
    // After an error PostgreSQL refuses further statements in the transaction until it is rolled
    // back to a savepoint; without this one the retry could not run.
    dm.db.exec("savepoint preluare_min");
    try {
        dm.db.execParams("update " + p +
                             "salarizare s set min_acord = u.a, min_regie = u.r, min_pauza = u.pz, "
                             "randament = coalesce(u.rd, s.randament), bonus = u.b, min_norm = u.mn, "
                             "val_min_acord = u.v from unnest($1::bigint[], $2::numeric[], $3::numeric[], $4::bigint[], "
                             "$5::numeric[], $6::bigint[], $7::bigint[], $8::bigint[]) as u(id, a, r, pz, rd, b, mn, v) "
                             "where s.id = u.id",
                         {OptionalTextArray(ids), OptionalTextArray(acord), OptionalTextArray(regie),
                          OptionalTextArray(pauza), OptionalTextArray(randament), OptionalTextArray(bonus),
                          OptionalTextArray(norm), OptionalTextArray(valoare)});
    } catch (const rr::data::DbError& bulk) {
        dm.db.exec("rollback to savepoint preluare_min");
        // The first line the server refuses ends the loop with that person's name and the server's
        // text.
        for (const LineUpdate& u : updates) {
            try {
                one(u);
            } catch (const rr::data::DbError& e) {
                throw ImportError("Linia de salarizare a salariatului " + u.who +
                                  " nu a putut fi scrisa; nu s-a schimbat nimic.\n" + e.what());
            }
        }
        // Reached when each line passed by itself although the bulk statement failed. The import
        // still fails, and the lines just written are not kept because the commit is never
        // reached.
        throw ImportError(std::string("Liniile de salarizare nu au putut fi scrise; nu s-a schimbat nimic.\n") +
                          bulk.what());
    }
    tx.commit();
    return outcome;
}

// Gives the number of rows applied, followed by the list of rows passed over, if there are any.
std::string PieceWorkSummary(const PieceWorkOutcome& outcome)
{
    std::string text = "Au fost preluate " + std::to_string(outcome.applied) + " randuri din min.dbf.";
    return text + PassedOverText(outcome.passedOver);
}

} // namespace rr::exchange
