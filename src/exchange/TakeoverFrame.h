#pragma once
// The frame of the whole-company takeovers from the DOS programs' folders, without windows:
// what every such takeover does around its own files. It opens with the server's rights check,
// the company lock of the works that move a whole company, the company row held and the emptied
// tables locked, and the closed-month guard opened for the transaction alone; it writes the
// catalogues (functions, counties, localities, kept in memory), the company row, the month's
// parameters row, empty numbers set to 0, the default parameters and the activity code's rate.
// RunTakeover runs a writer inside one transaction: any error rolls everything back, gives the
// program back its working month and names the step, the person and the server's text.

#include "exchange/OrbenFiles.h"
#include "exchange/OrbenTakeover.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Tdm.h"
#include "data/Value.h"

namespace rr::data {
class Connection;
} // namespace rr::data

namespace rr::exchange {

// A whole-number array parameter of a statement ("{1,2,3}").
struct IntArray {
    std::string text;
    void add(long long v) { text += (text.empty() ? "" : ",") + std::to_string(v); }
    void add(const std::optional<long long>& v) { v ? add(*v) : (void)(text += (text.empty() ? "" : ",") + std::string("NULL")); }
    rr::data::Value value() const { return rr::data::Value("{" + text + "}"); }
};

// The calculation-base row of an employee: the sick-leave bases with their days (and, where the
// program keeps them, the month and year of each base) and the holiday bases with their days.
struct BaseRow {
    long long id = 0;
    std::array<long long, 12> bazacm{}, luna{}, anul{}, zl{}, zc{};
    std::array<long long, 3> bazaco{}, zco{};
};

// The row of an employee from its bases and days (anything with bazacm, zl, zc, bazaco, zco),
// and with the month and year of each base from periods (luna, anul) where there are some.
template <class Bases>
BaseRow BaseRowOf(long long id, const Bases& b)
{
    BaseRow r;
    r.id = id;
    for (size_t k = 0; k < 12; ++k) {
        r.bazacm[k] = b.bazacm[k];
        r.zl[k] = b.zl[k];
        r.zc[k] = b.zc[k];
    }
    for (size_t j = 0; j < 3; ++j) {
        r.bazaco[j] = b.bazaco[j];
        r.zco[j] = b.zco[j];
    }
    return r;
}
template <class Bases, class Periods>
BaseRow BaseRowOf(long long id, const Bases& b, const Periods& periods)
{
    BaseRow r = BaseRowOf(id, b);
    for (size_t k = 0; k < 12; ++k) {
        r.luna[k] = periods.luna[k];
        r.anul[k] = periods.anul[k];
    }
    return r;
}

// The relation of a dependant as the DOS programs number it, as a dependant kind (none: any other).
rr::data::Value DependantKind(int relation);

class TakeoverWriter {
public:
    TakeoverWriter(rr::data::Tdm& dm, const TakeoverProgress& progress, bool caseless);
    virtual ~TakeoverWriter() = default;

    // The whole writing, inside the transaction RunTakeover opened.
    virtual void run() = 0;

    std::string step, person;

protected:
    // Rights, company lock, company row held, the tables locked (then emptied by the caller).
    void begin(const std::vector<std::string>& tables);
    // A text cut to its column's width (in characters); readWidths first.
    void readWidths(const std::vector<std::string>& tables);
    rr::data::Value fit(const std::string& table, const char* column, const std::string& text) const;
    long long insertId(const std::string& sql, const std::vector<rr::data::Value>& params);

    // The catalogues: read once, matched whole (ignoring letter case when the writer says so;
    // counties, localities and house abbreviations also with cedilla and comma letters as one,
    // PlaceNameKey; a new county or locality written with comma letters).
    void loadCatalogues();
    long long function(const std::string& name);
    std::optional<long long> findCounty(const std::string& name) const;
    long long county(const std::string& name);
    std::optional<long long> findLocality(const std::string& name) const;
    long long locality(const std::string& name, std::optional<long long> countyId);

    // The houses of the folder's 19 slots (an empty abbreviation is no house), slot 0's the
    // seat when the writer says so; with the contract (the insert rule's values: signed, from
    // the first day of the working month) when it says so; how many were written. Abbreviations
    // are matched as the catalogues are.
    int houses(const std::array<OrbenHouse, kHouseSlots>& records, bool slot0IsSeat, bool contract = true);
    // The house of an employee's slot number: a number outside 0..18 is slot 0; an empty slot or
    // one whose house was not written gives slot 0's house (none when there is none).
    std::optional<long long> houseOfSlot(int slot) const;
    // The installation's default county when the company has none, its default town when it
    // has no locality.
    void defaultPlace();
    // The banks, matched by name ignoring letter case; a new one gets its payment layout.
    void loadBanks();
    long long bank(const std::string& name, int layout);

    // A section placed at the work point of the company's fiscal code (0 when there is none).
    long long sectionAtWorkPoint(const std::string& denumire, int tip, const std::string& cui);

    // Each section written by onSection(s), then its persons in file order by onPerson(s,
    // section id, x), the progress told after each person.
    template <class Sections, class Persons, class OnSection, class OnPerson>
    void sectionsAndPersons(const Sections& sections, const Persons& persons, OnSection onSection, OnPerson onPerson)
    {
        int total = 0;
        for (const auto& s : sections)
            for (const auto& x : persons)
                if (x.section == s.code) ++total;
        int done = 0;
        for (const auto& s : sections) {
            person.clear();
            const long long section = onSection(s);
            for (const auto& x : persons) {
                if (x.section != s.code) continue;
                onPerson(s, section, x);
                ++done;
                if (progress) progress(done, total);
            }
        }
        person.clear();
    }

    // An employee appended to the staff and posted (the employee rules make its month's pay line
    // and base row): the identity's texts and number, the function, the locality and the health
    // house of its slot, the insurance flags and a new employee's defaults; more(table) sets the
    // program's own fields. The employee made of the key is kept (the first); its id.
    template <class Identity, class Person, class More>
    long long appendEmployee(long long section, const Identity& id, const Person& x, long long functionId,
                             const rr::data::Value& localityId, More more)
    {
        using rr::data::Value;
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
        t.field("efunctionarpublic") = false;
        t.field("cnp") = Value(id.cnp);
        t.field("idlocalitate") = localityId;
        t.field("nrcopii") = 0;
        for (const char* c : {"permisa", "permisb", "permisc", "permisd", "permise", "engleza", "franceza", "germana",
                              "italiana", "rusa", "starecivila", "tarifarlamedie", "inacord"})
            t.field(c) = false;
        t.field("grupamunca") = 3;
        t.field("handicapat") = id.handicapat;
        const std::optional<long long> house = houseOfSlot(x.house);
        t.field("idcasaasigurari") = house ? Value(*house) : Value();
        more(t);
        t.post();
        const long long pid = t.field("id").asLargeInt();
        byKey.emplace(x.key, pid);
        return pid;
    }

    // The month's pay line of each employee made (ids in columns[0], then one array per name):
    // the line the employee rules made set, one added where it is missing.
    void monthPayLines(const std::vector<std::string>& names, const std::vector<IntArray>& columns, int luna, int anul);
    // Pay lines added in the arrays' order: the month and the employee in columns[0] and [1],
    // then one array per name, all of the year given.
    void addPayLines(const std::vector<std::string>& names, const std::vector<IntArray>& columns, int anul);
    // The base rows the rules made (added when missing) set from the rows; with the month and
    // year of each sick-leave base when the program keeps them.
    void baseRows(const std::vector<BaseRow>& rows, bool periods);
    // A bank account of an employee in the month, at the bank of that name (made with its
    // payment layout when new).
    void account(long long id, int luna, int anul, const std::string& simbol, const std::string& nrCont,
                 const std::string& bankName, int layout);
    // The dependants of the employees made, write(d, owner id) for each whose key is one of
    // theirs, the person named; how many.
    int dependantsOfEmployees(const std::vector<OrbenDependant>& list,
                              const std::function<void(const OrbenDependant&, long long)>& write);
    // A dependant with its address: the kind of its relation, cared for in the month when the
    // month's care figure is not 0.
    void addDependant(const OrbenDependant& d, long long owner, const rr::data::Value& localityId,
                      const rr::data::Value& start, int luna);

    // The company row: identity, working month, banks and pay day.
    void companyRow(const OrbenCompany& c, const std::optional<OrbenBanks>& banks,
                    const std::optional<OrbenPayDay>& payDay);
    // The finishing steps: the month's parameters row, empty numbers to 0, the default
    // parameters (a failing script fails the takeover), the activity code's rate.
    void finish(int luna, int anul, const std::string& caen);

    rr::data::Tdm& dm;
    rr::data::Connection& db;
    const std::string p;
    const TakeoverProgress& progress;
    long long companyId = 0;
    std::map<int, long long> byKey;   // the employee made of each key (the first)

private:
    // The numbers the finishing step fills with 0 when empty: numeric columns of the pay lines,
    // then of the employees (those named as one of the pay lines left out), no "id" in their
    // names; whether the column has a default of its own.
    struct ZeroedColumn {
        std::string table, column;
        bool hasDefault = false;
    };
    const std::vector<ZeroedColumn>& zeroedColumns();
    std::optional<std::vector<ZeroedColumn>> zeroed_;
    // A county or locality of the lists: its id and its name as the row spells it.
    struct Place {
        long long id = 0;
        std::string nume;
    };
    std::string key(const std::string& name) const;
    std::string placeKey(const std::string& name) const;
    // The name of the row found for name, else name with comma letters.
    std::string placeName(const std::map<std::string, Place>& places, const std::string& name) const;

    bool caseless_;
    bool cataloguesLoaded_ = false;
    std::array<OrbenHouse, kHouseSlots> houseSlots_{};
    std::map<std::string, long long> houseByAbbreviation_, banks_;
    std::optional<long long> slot0_;
    std::map<std::string, int> widths_;
    std::map<std::string, long long> functions_;
    std::map<std::string, Place> counties_, localities_;
};

// "unnest($k::bigint[], ...) with ordinality as v(names..., n)": the arrays of a set-based
// statement from parameter k on, one column each, their rows numbered in n.
std::string UnnestOf(const std::vector<std::string>& names, size_t firstParam);

// Runs the writer in one transaction of the data module's connection, inside the takeover
// scope; throws TakeoverError with nothing written.
void RunTakeover(rr::data::Tdm& dm, TakeoverWriter& writer);

} // namespace rr::exchange
