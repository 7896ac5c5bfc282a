/*
 * Replaces the open company's data with that of a folder already read into memory. TakeOverOrben
 * builds a Writer and hands it to RunTakeover; the Writer's run() empties the tables, then writes
 * company, health houses, sections with their employees, pay, bases and dependants. The order
 * matters, since later steps need ids made by earlier ones: a section's id goes into its
 * employees, and the employees' ids, kept in `written`, go into the pay and base rows. Pay lines
 * and bases are gathered into arrays and written for the whole staff together.
 */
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

// A counter rather than a flag, so scopes may nest: preluareInCurs returns to its former value
// only when the outermost scope ends, also when an exception ends it.
TakeoverScope::TakeoverScope(rr::data::Tdm& dm) : dm_(dm) { ++dm_.preluareInCurs; }
TakeoverScope::~TakeoverScope() { --dm_.preluareInCurs; }

// Reads app.ini again at each call. A missing key and an empty one give the same result, the
// default page.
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

    // `step` is set before each piece of work, so that a failure can be reported with the piece it
    // happened in.
    void run() override
    {
        begin({std::begin(kEmptied), std::end(kEmptied)});
        readWidths({"casesanatate", "sectii", "functii", "judete", "localitati", "personal", "coasigurati"});

        step = "stergerea datelor";
        // The condition "true" selects every employee. This goes before the loop, while the rows
        // of personal are still there to find the employees by.
        dm.DeleteEmployees("true", {});
        for (const char* t : kEmptied) db.exec("delete from " + p + t);

        step = "datele firmei";
        company();
        // The working month moves to the folder's month before any employee is made, because the
        // pay lines written below belong to that month.
        dm.setWorkingMonth(f.company.luna, f.company.anul);
        result.luna = f.company.luna;
        result.anul = f.company.anul;

        step = "casele de sanatate";
        result.houses = houses(f.houses, true, false);
        step = "sectii si salariati";
        loadCatalogues();
        // The rows of personal were deleted by direct SQL, so the dataset is read again before
        // employees are appended.
        dm.tPersonal.refresh();
        // The id returned by the first callback is the section the second one receives for its
        // persons.
        sectionsAndPersons(f.sections, f.persons, [&](const OrbenSection& s) { return section_(s); },
                           [&](const OrbenSection&, long long section, const OrbenPerson& x) { employee(section, x); });
        step = "liniile de stat si bazele de calcul";
        // Has to follow sectionsAndPersons, which fills `written` through employee().
        payAndBases();
        step = "persoanele in intretinere";
        result.dependants = dependantsOfEmployees(f.dependants, [&](const OrbenDependant& d, long long owner) {
            const long long localityId = locality(d.localitate, county(d.judet));
            // Stays null when the start date cannot be parsed; the dependant is still added.
            Value start;
            if (auto s = ParseOrbenDate(d.start)) start = Value(rr::data::Date{s->year, s->month, s->day});
            addDependant(d, owner, Value(localityId), start, f.company.luna);
        });
        finish(f.company.luna, f.company.anul, f.company.caen);
    }

    OrbenTakeoverResult result;

private:
    void company() { companyRow(f.company, f.banks, f.payDay); }

    // Inserts a section and returns its new id. Kind 4 becomes tip 0, kinds 5 and 6 become tip 2,
    // and any other kind keeps tip 1.
    long long section_(const OrbenSection& s)
    {
        int tip = 1;
        bool impozit10 = false;
        if (s.kind == 4) tip = 0;
        if (s.kind == 5 || s.kind == 6) tip = 2;
        if (s.kind == 5) impozit10 = true;
        // The impozit10 column is named for kind 5 only, giving "(denumire, tip, impozit10) values
        // ($1, $2, true)"; for the other kinds it is left to the table's default.
        const std::string sql = "insert into " + p + "sectii (denumire, tip" + (impozit10 ? ", impozit10" : "") +
                                ") values ($1, $2" + (impozit10 ? ", true" : "") + ")";
        ++result.sections;
        return insertId(sql, {fit("sectii", "denumire", s.denumire), Value(tip)});
    }

    // Makes one employee and remembers the new id with the folder's records for payAndBases().
    // Identity and base are found through the person's key, so each person needs an entry in both
    // key maps.
    void employee(long long section, const OrbenPerson& x)
    {
        const OrbenIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        const OrbenBase& base = f.bases.at(f.baseByKey.at(x.key));
        // Set before the lookups and the insert below, so that an error in any of them can name
        // this employee.
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        const long long functionId = function(x.functia);
        const long long localityId = locality(id.localitate, county(id.judet));
        const long long pid = appendEmployee(section, id, x, functionId, Value(localityId), [&](rr::data::Table& t) {
            t.field("tipcadru") = 0;
            t.field("tip_asigurat") = 1;
            t.field("indcs") = x.indcs;
            auto date = [&](const char* column, const std::string& v) {
                // The year is the last four of ten characters. A date such as "00.00.0000"
                // therefore leaves the column unset instead of reaching the parser.
                if (v.size() != 10 || v.substr(6, 4) == "0000") return;
                if (auto d = ParseOrbenDate(v)) t.field(column) = Value(rr::data::Date{d->year, d->month, d->day});
            };
            date("dataangajarii", id.angajare);
            date("dataplecarii", id.plecare);
        });
        written.push_back({pid, &x, &id, &base});
        ++result.persons;
    }

    // The pay lines and the calculation bases of the employees made, a statement for all of
    // them each: the month's line the employee rules made (added when missing), the tax lines of
    // the earlier months of the year (the latest first), and the base row.
    void payAndBases()
    {
        if (written.empty()) return;
        // One array for the employee ids and one for each of the twelve values, all filled in the
        // same employee order.
        std::vector<IntArray> pay(13);
        for (const Written& w : written) {
            const OrbenPerson& x = *w.x;
            // The order must match the column names given to monthPayLines below: values[0] goes
            // to pay[1] as tarifar, values[11] to pay[12] as cassperantv.
            const int values[] = {x.tarifar, x.orelucrate, x.orenemotivate, x.zileco, x.zilecfs, x.primabruta,
                                  x.primaneta, x.avans, x.oresup1, x.oresup2, x.cassperantd, x.cassperantv};
            pay[0].add(w.id);
            for (size_t i = 0; i < std::size(values); ++i) pay[i + 1].add(values[i]);
        }
        monthPayLines({"tarifar", "orelucrate", "orenemotivate", "zileco", "zilecfs", "primabruta", "primaneta", "avans",
                       "oresup1", "oresup2", "cassperantd", "cassperantv"},
                      pay, f.company.luna, f.company.anul);

        // A January takeover has no earlier months, so it adds no such lines.
        if (f.company.luna > 1) {
            std::vector<IntArray> lines(7);
            for (const Written& w : written)
                for (int m = f.company.luna - 1; m >= 1; --m) {
                    // months is indexed from 0. With luna 4 the loop takes m = 3, 2, 1 and reads
                    // months[2], months[1], months[0].
                    const OrbenMonth& e = w.identity->months[m - 1];
                    const long long values[] = {m, w.id, e.tb, e.venitnet, e.deducere, e.venitdebaza, e.impozit};
                    for (size_t i = 0; i < std::size(values); ++i) lines[i].add(values[i]);
                }
            addPayLines({"tb", "venitnet", "deducere", "venitdebaza", "impozit"}, lines, f.company.anul);
        }

        std::vector<BaseRow> rows;
        for (const Written& w : written) rows.push_back(BaseRowOf(w.id, *w.x, *w.base));
        baseRows(rows, true);
    }

    // Held by reference, and `written` points into its records, so the folder must outlive the
    // Writer.
    const OrbenFolder& f;
    struct Written {
        long long id;
        const OrbenPerson* x;
        const OrbenIdentity* identity;
        const OrbenBase* base;
    };
    std::vector<Written> written;     // the employees made, in order
};

} // namespace

// The result is read only after RunTakeover returns; when it throws, the caller gets no counts.
OrbenTakeoverResult TakeOverOrben(rr::data::Tdm& dm, const OrbenFolder& folder, const TakeoverProgress& progress)
{
    Writer w(dm, folder, progress);
    RunTakeover(dm, w);
    return w.result;
}

} // namespace rr::exchange
