/*
 * Reads a DBF file of yearly tax cards and replaces a company's staff data with it. Reading and
 * writing are separate: ReadTaxCardFile checks the fields and turns the records into TaxCard
 * values without touching the database, and TakeOverTaxCards writes them through a Writer in one
 * transaction. The Writer locks and empties the tables, posts the employees one by one, then adds
 * pay lines, calculation bases and co-insured persons as whole arrays. Those last steps pair
 * ids[i] with cards[i], so they must follow the employee loop. A failure leaves through a
 * TakeoverError after the open datasets are reread.
 */
#include "exchange/TaxCardTakeover.h"

#include "data/CompanyWorkLock.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "exchange/DosRecords.h"
#include "exchange/ExternalImport.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

namespace rr::exchange {

using rr::data::Value;

namespace {

// Cuts blanks, control characters and zero bytes from both ends. The cast to unsigned matters
// where char is signed: a byte of an accented letter, 0x80 or above, would otherwise be negative,
// compare below the space and be cut too.
std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// A number of the file made whole: to the nearest, a half to the even neighbour; empty is 0.
long long Whole(rr::data::DbfTable& t, const std::string& field)
{
    auto f = t.field(field);
    if (f.isNull()) return 0;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return (long long)std::nearbyint(f.asFloat());
}

// No date comes back for an empty text, another layout or a part out of range; the writer then
// leaves the employee's field alone. "05.03.2008" gives year 2008, month 3, day 5.
std::optional<TaxCardDate> DateOf(rr::data::DbfTable& t, const std::string& field)
{
    const std::string v = Trim(t.field(field).asString());
    // A date field reads as yyyy-mm-dd; a text field may hold dd.mm.yyyy.
    int y = 0, m = 0, d = 0;
    if (v.size() == 10 && v[4] == '-' && v[7] == '-') {
        y = std::atoi(v.substr(0, 4).c_str());
        m = std::atoi(v.substr(5, 2).c_str());
        d = std::atoi(v.substr(8, 2).c_str());
    } else if (v.size() == 10 && v[2] == '.' && v[5] == '.') {
        d = std::atoi(v.substr(0, 2).c_str());
        m = std::atoi(v.substr(3, 2).c_str());
        y = std::atoi(v.substr(6, 4).c_str());
    } else {
        return std::nullopt;
    }
    // atoi gives 0 for a part that does not start with a number, so letters in a well-shaped text
    // are refused here as well.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    return TaxCardDate{y, m, d};
}

// The fields ReadTaxCardFile reads by name, 49 in all: 6 single ones, 3 stems for 12 months and 7
// co-insured numbers. A field newly read there belongs here too, so that its absence is reported
// before any record is read.
std::vector<std::string> RequiredFields()
{
    std::vector<std::string> out{"tip", "denumire", "cod", "data_angaj", "data_incet", "adresa"};
    for (const char* stem : {"vbrut_", "dedu_", "impozit_"})
        for (int m = 1; m <= 12; ++m) out.push_back(stem + std::to_string(m));
    for (int i = 1; i <= 7; ++i) out.push_back("cnp_" + std::to_string(i));
    return out;
}

// The tables emptied, in order (the employees' other rows go with them first).
constexpr const char* kEmptied[] = {"personal",   "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                                    "bazacalcul", "studii",     "sectii",           "casesanatate"};

// Builds the text of a PostgreSQL array, so that a statement takes one parameter per column
// however many rows there are. Adding 4 and 7 gives "{4,7}"; with nothing added the value is "{}",
// an empty array.
struct Array {
    std::string text;
    void add(long long v) { text += (text.empty() ? "" : ",") + std::to_string(v); }
    Value value() const { return Value("{" + text + "}"); }
};

// One run of the takeover, to be used once: ids and result only grow. It keeps references to the
// data module, the cards and the progress callback, which must outlive it. run() needs an open
// transaction, since its table locks, "set local" settings and "on commit drop" tables last only
// as long as that.
class Writer {
public:
    Writer(rr::data::Tdm& dm, const std::vector<TaxCard>& cards, const TakeoverProgress& progress)
        : dm(dm), db(dm.db), cards(cards), p(dm.prefixSchema), progress(progress) {}

    TaxCardResult run()
    {
        // Set before each stage, so that the caller's error text can name the stage that failed.
        step = "drepturi";
        db.exec("select " + p + "drepturi_cere('administrare')");
        step = "blocarea firmei";
        if (!rr::data::TryCompanyWorkLock(db, std::stoll(dm.idFirma)))
            throw TakeoverError(kTakeoverRunningElsewhere, step, {}, {});
        // Waiting for another session's table lock ends in an error after ten seconds instead of
        // hanging; the limit covers the lock statement alone and is lifted right after it.
        db.exec("set local lock_timeout = '10s'");
        std::string tables;
        for (const char* t : kEmptied) tables += std::string(tables.empty() ? "" : ", ") + p + t;
        // Exclusive mode still lets other sessions read these tables, but not write them or lock
        // rows in them until the transaction ends.
        db.exec("lock table " + tables + " in exclusive mode");
        db.exec("set local lock_timeout = 0");
        // The pay lines of the months before the working month are written too.
        db.exec("set local riradur.istoric = 'on'");

        step = "stergerea datelor";
        dm.DeleteEmployees("true", {});
        for (const char* t : kEmptied) db.exec("delete from " + p + t);

        step = "sectia si casa de sanatate";
        auto& sections = dm.tSectii;
        // The rows were deleted by direct statements, which an already open dataset has not seen,
        // so it is reread before the append.
        if (sections.active()) sections.refresh();
        else sections.open();
        sections.append();
        sections.field("denumire") = Value("SALARIATI");
        sections.post();
        // Read after the post, when the row has its id; each employee below is placed in this one
        // section and, likewise, in the one health house.
        const long long section = sections.field("id").asLargeInt();
        auto& houses = dm.tCaseAsigurari;
        if (houses.active()) houses.refresh();
        else houses.open();
        houses.append();
        houses.field("denumire") = Value("casa sanatate");
        houses.post();
        const long long house = houses.field("id").asLargeInt();

        step = "zilele lucratoare";
        const int Y = dm.anulCurent;
        auto r = db.execParams("select luna, coalesce(zilelucratoare, 0)::integer from zilelucratoare where anul = $1",
                               {Value(Y)});
        for (int i = 0; i < r.rows(); ++i) {
            const int m = std::atoi(r.rawValue(i, 0));
            // Index 0 is January. A month without a row keeps the 0 the array starts with, and
            // bases() then writes 0 days for it.
            if (m >= 1 && m <= 12) workingDays[m - 1] = std::atoi(r.rawValue(i, 1));
        }
        loadCatalogues();

        step = "salariati";
        if (dm.tPersonal.active()) dm.tPersonal.refresh();
        else dm.tPersonal.open();
        // Staff numbers are given afresh, 1, 2, 3 and so on, in the order of the cards.
        long long marca = 1;
        int done = 0;
        for (const TaxCard& c : cards) {
            // Named before any work for the card, so that an error in its county or locality also
            // points to the person and the file row.
            person = c.nume + " " + c.prenume + " (randul " + std::to_string(c.row) + ")";
            locality(c.address.judet, c.address.localitate);
            auto& t = dm.tPersonal;
            t.append();
            t.field("idsectie") = Value(section);
            t.field("nume") = Value(c.nume);
            t.field("prenume") = Value(c.prenume);
            t.field("marca") = Value(std::to_string(marca++));
            t.field("idcasaasigurari") = Value(house);
            for (const char* f : {"pensionar", "tarifarlamedie", "inacord", "efunctionarpublic", "handicapat", "starecivila",
                                  "permisa", "permisb", "permisc", "permisd", "permise", "engleza", "franceza", "germana",
                                  "italiana", "rusa"})
                t.field(f) = false;
            for (const char* f : {"platestesomaj", "platestecas", "platestecass", "platesteimpozit"}) t.field(f) = true;
            // Type 1 sets the flag and type 2 clears it; the reader lets no other type through.
            t.field("arefunctiedebaza") = c.tip == 1;
            t.field("orepezi") = 8;
            t.field("orenormale") = 8;
            t.field("tipcadru") = 0;
            t.field("nrcopii") = 0;
            t.field("grupamunca") = 3;
            // An empty hire date keeps the insert rule's; an empty leaving date stays empty.
            if (c.angajare) t.field("dataangajarii") = Value(rr::data::Date{c.angajare->year, c.angajare->month, c.angajare->day});
            if (c.plecare) t.field("dataplecarii") = Value(rr::data::Date{c.plecare->year, c.plecare->month, c.plecare->day});
            t.field("cnp") = Value(c.cnp);
            t.field("strada") = Value(c.address.strada);
            t.field("nr") = Value(c.address.nr);
            t.field("bloc") = Value(c.address.bloc);
            t.field("scara") = Value(c.address.scara);
            t.field("etaj") = Value(c.address.etaj);
            t.field("ap") = Value(c.address.ap);
            t.post();
            // One id for each card, in card order. Skipping a card in this loop without skipping
            // it in cards would give the later persons someone else's amounts.
            ids.push_back(t.field("id").asLargeInt());
            ++result.persons;
            ++done;
            if (progress) progress(done, int(cards.size()));
        }
        // The remaining steps write everybody at once; without this an error in them would be
        // blamed on the last employee.
        person.clear();
        step = "liniile de stat";
        // Comes after the posts because posting an employee may already have made the working
        // month's line, which is then updated rather than doubled.
        payLines();
        step = "bazele de calcul";
        bases();
        step = "coasigurati";
        coinsured();
        return result;
    }

    std::string step, person;

private:
    void loadCatalogues()
    {
        // emplace keeps the first row of a key, so where several names differ only in what
        // PlaceNameKey ignores, the first by name and then by id is the one used.
        auto load = [&](const std::string& sql, std::map<std::string, long long>& into) {
            auto r = db.exec(sql);
            for (int i = 0; i < r.rows(); ++i) into.emplace(PlaceNameKey(r.text(i, 1), true), std::stoll(r.text(i, 0)));
        };
        load("select id, nume from " + p + "judete where nume is not null order by nume, id", counties);
        load("select id, nume from " + p + "localitati where nume is not null order by nume, id", localities);
    }

    // Adds the returning clause itself, so the statement passed must be an insert of one row
    // without such a clause.
    long long insertId(const std::string& sql, const std::vector<Value>& params)
    {
        return std::stoll(db.execParams(sql + " returning id", params).scalar().value());
    }

    // The address's county found or added, then its locality found or added in that county.
    void locality(const std::string& judet, const std::string& localitate)
    {
        // Matched with cedilla and comma letters as one and in any letter case; a new one is
        // written with comma letters.
        const std::string county = CommaLetters(Trim(judet)), name = CommaLetters(Trim(localitate));
        long long countyId;
        if (auto i = counties.find(PlaceNameKey(county, true)); i != counties.end()) {
            countyId = i->second;
        } else {
            countyId = insertId("insert into " + p + "judete (nume, idtara) values ($1, 1)", {Value(county)});
            // Remembered at once, so the next card with the same county finds it instead of
            // inserting it again.
            counties.emplace(PlaceNameKey(county, true), countyId);
        }
        if (localities.count(PlaceNameKey(name, true))) return;
        localities.emplace(PlaceNameKey(name, true),
                           insertId("insert into " + p + "localitati (nume, idjudet) values ($1, $2)", {Value(name), Value(countyId)}));
    }

    // Twelve lines a person: the working month's (the one the employee rules made, added when
    // missing) updated, the other eleven added.
    void payLines()
    {
        if (ids.empty()) return;
        Array id, month, tarifar, deducere, impozit;
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (int m = 1; m <= 12; ++m) {
                // The rows run person by person, January to December, and their ordinal becomes n:
                // March of the second person is row 12 + 3 = 15.
                id.add(ids[i]);
                month.add(m);
                tarifar.add(cards[i].vbrut[m - 1]);
                deducere.add(cards[i].dedu[m - 1]);
                impozit.add(cards[i].impozit[m - 1]);
            }
        // Into a work table of the transaction, whose statistics let the server join it by hash.
        db.exec("create temporary table rr_fisa_linii (idpers bigint, luna int, tarifar bigint, deducere bigint, "
                "impozit bigint, n bigint) on commit drop");
        // Columns are matched by position: the five arrays, then the ordinality, must stay in the
        // order of the work table's columns.
        db.execParams("insert into rr_fisa_linii select * from unnest($1::bigint[], $2::int[], $3::bigint[], "
                      "$4::bigint[], $5::bigint[]) with ordinality",
                      {id.value(), month.value(), tarifar.value(), deducere.value(), impozit.value()});
        db.exec("analyze rr_fisa_linii");
        const std::vector<Value> v{Value(dm.lunaCurenta), Value(dm.anulCurent)};
        // The gross amount goes into both tarifar and venitnet, and the base is gross less
        // deduction: 3000 with a deduction of 300 gives 2700.
        db.execParams("update " + p + "salarizare s set tarifar = v.tarifar, venitnet = v.tarifar, deducere = v.deducere, "
                      "venitdebaza = v.tarifar - v.deducere, impozit = v.impozit from rr_fisa_linii v "
                      "where v.luna = $1 and s.idpers = v.idpers and s.luna = $1 and s.anul = $2",
                      v);
        // The join looks only for a line in the working month, and the last condition lets that
        // month through only where none was found; the other months pass regardless, which relies
        // on the table having been emptied. As the join is by employee alone, "distinct" keeps a
        // second line of that month from doubling the person's other months.
        db.execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar, venitnet, deducere, venitdebaza, "
                      "impozit) select v.idpers, v.luna, $2, v.tarifar, v.tarifar, v.deducere, v.tarifar - v.deducere, "
                      "v.impozit from rr_fisa_linii v left join (select distinct idpers from " + p +
                      "salarizare where luna = $1 and anul = $2) m on m.idpers = v.idpers "
                      "where v.luna <> $1 or m.idpers is null order by v.n",
                      v);
    }

    // Sick-leave slot k holds month W - k + 1 (k = 1..W); holiday slots 2 and 3 the months
    // W - 1 and W - 2 when they are in the year, with their working days.
    void bases()
    {
        if (ids.empty()) return;
        // With working month 3, sick-leave slots 1, 2, 3 hold March, February, January, and
        // holiday slots 2 and 3 hold February and January. With month 2, holiday slot 3 would fall
        // on month 0 and is left out.
        const int W = dm.lunaCurenta, Y = dm.anulCurent;
        std::vector<std::string> names;
        for (int k = 1; k <= W; ++k)
            for (const char* stem : {"bazacm", "luna", "anul", "zl", "zc"}) names.push_back(stem + std::to_string(k));
        for (int d = 2; d <= 3; ++d)
            if (W - d + 1 >= 1)
                for (const char* stem : {"bazaco", "zco"}) names.push_back(stem + std::to_string(d));
        // One array for the employee ids, then one per name. Month 3 makes 15 sick-leave and 4
        // holiday names, so 20 arrays.
        std::vector<Array> cols(1 + names.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            cols[0].add(ids[i]);
            // c walks the arrays in the order the names were pushed. Both loops must keep the same
            // order and the same test for months before January, or values land under another
            // column's name.
            std::size_t c = 1;
            for (int k = 1; k <= W; ++k) {
                const int m = W - k + 1;
                cols[c++].add(cards[i].vbrut[m - 1]);
                cols[c++].add(m);
                cols[c++].add(Y);
                cols[c++].add(workingDays[m - 1]);
                cols[c++].add(workingDays[m - 1]);
            }
            for (int d = 2; d <= 3; ++d) {
                const int m = W - d + 1;
                if (m < 1) continue;
                cols[c++].add(cards[i].vbrut[m - 1]);
                cols[c++].add(workingDays[m - 1]);
            }
        }
        std::vector<Value> v;
        for (const Array& a : cols) v.push_back(a.value());
        std::string unnest = "unnest(", columns = "idpers bigint", sets;
        for (std::size_t i = 0; i < cols.size(); ++i) unnest += std::string(i ? ", " : "") + "$" + std::to_string(i + 1) + "::bigint[]";
        for (const auto& n : names) {
            columns += ", " + n + " bigint";
            sets += (sets.empty() ? "" : ", ") + n + " = v." + n;
        }
        unnest += ")";
        db.exec("create temporary table rr_fisa_baze (" + columns + ") on commit drop");
        db.execParams("insert into rr_fisa_baze select * from " + unnest, v);
        db.exec("analyze rr_fisa_baze");
        // Employees without a base row get one first, since the update below reaches only existing
        // rows. It sets just the slots named above; the others keep what the row already holds.
        db.exec("insert into " + p + "bazacalcul (idpers) select v.idpers from rr_fisa_baze v left join " + p +
                "bazacalcul b on b.idpers = v.idpers where b.idpers is null");
        db.exec("update " + p + "bazacalcul b set " + sets + " from rr_fisa_baze v where b.idpers = v.idpers");
    }

    // As the co-insured rows' insert rule gives them: not reported for health insurance, dependent.
    void coinsured()
    {
        Array id;
        std::vector<std::string> cnps;
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (const std::string& c : cards[i].coinsured) {
                id.add(ids[i]);
                cnps.push_back(c);
            }
        // No co-insured persons means nothing to insert, and result.coinsured stays as it was.
        if (cnps.empty()) return;
        std::string cnpArray = "{";
        for (std::size_t i = 0; i < cnps.size(); ++i) {
            cnpArray += (i ? ",\"" : "\"");
            for (char ch : cnps[i]) {
                // Each number is quoted inside the array text, so a quote or backslash in it needs
                // a backslash before it; a comma or brace needs nothing more.
                if (ch == '"' || ch == '\\') cnpArray += '\\';
                cnpArray += ch;
            }
            cnpArray += '"';
        }
        cnpArray += "}";
        db.execParams("insert into " + p + "coasigurati (idpers, nume, cnp, seraporteazalacass, esteinintretinere) "
                      "select v.idpers, 'Coasigurat', v.cnp, false, true from unnest($1::bigint[], $2::text[]) "
                      "with ordinality as v(idpers, cnp, n) order by v.n",
                      {id.value(), Value(cnpArray)});
        result.coinsured = int(cnps.size());
    }

    rr::data::Tdm& dm;
    rr::data::Connection& db;
    const std::vector<TaxCard>& cards;
    const std::string p;
    const TakeoverProgress& progress;
    std::array<int, 12> workingDays{};
    // Ids by PlaceNameKey, filled by loadCatalogues and extended by locality() with each row it
    // inserts.
    std::map<std::string, long long> counties, localities;
    std::vector<long long> ids;   // the employee of each card
    TaxCardResult result;
};

// Brings the open datasets back in line with the database after a failed run: a row still being
// edited is dropped, then the rows are read again. Each dataset has its own try, so a failure in
// one does not stop the others or replace the error being reported.
void Reread(rr::data::Tdm& dm)
{
    for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm.tPersonal), static_cast<rr::data::Dataset*>(&dm.tSectii),
                                  static_cast<rr::data::Dataset*>(&dm.tCaseAsigurari)}) {
        try {
            if (ds->isEditing()) ds->cancel();
            if (ds->active()) ds->refresh();
        } catch (const std::exception&) {
        }
    }
}

} // namespace

// Each part runs from its marker to the next comma or the end of the text; a marker that is absent
// gives an empty part. "jud.Cluj,loc.Turda" gives the county Cluj, the locality Turda and six
// empty parts.
TaxCardAddress ParseTaxCardAddress(const std::string& adresa)
{
    auto component = [&](const char* marker) -> std::string {
        const std::size_t at = adresa.find(marker);
        if (at == std::string::npos) return {};
        const std::size_t from = at + 4;
        if (from >= adresa.size()) return {};
        const std::size_t comma = adresa.find(',', from);
        return adresa.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    };
    // Filled by position, so this order must follow the order of the members in TaxCardAddress.
    return {component("jud."), component("loc."), component("str."), component("nr."),
            component("bl."),  component("sc."),  component("et."),  component("ap.")};
}

std::vector<TaxCard> ReadTaxCardFile(const std::string& path)
{
    const auto [folder, name] = FolderAndName(path);
    rr::data::DbfTable t("tDate", name, folder);
    try {
        t.open();
    } catch (const std::exception& e) {
        throw TakeoverError(NotOpenedText(path), "deschiderea fisierului", {}, e.what());
    }
    std::string missing;
    // All absent fields are gathered before the error is thrown, so one attempt shows the whole
    // list.
    for (const std::string& f : RequiredFields())
        if (!t.hasField(f)) missing += (missing.empty() ? "" : ", ") + f;
    if (!missing.empty())
        throw TakeoverError("Fisierul " + path + " nu are campurile: " + missing +
                                ".\nPreluarea nu s-a facut; datele firmei au ramas neschimbate.",
                            "verificarea fisierului", {}, {});
    std::vector<TaxCard> out;
    int row = 0;
    for (t.first(); !t.eof(); t.next()) {
        // Counted before the type test, so the number kept is the record's place among all those
        // read: if record 2 is skipped, the next card still says 3.
        ++row;
        const long long tip = Whole(t, "tip");
        if (tip != 1 && tip != 2) continue;
        TaxCard c;
        c.row = row;
        c.tip = int(tip);
        const std::string name = t.field("denumire").asString();
        // Split at the first blank: "POPESCU ION DAN" gives POPESCU and ION DAN. Without a blank
        // the whole text is the surname and the first name is empty.
        const std::size_t blank = name.find(' ');
        c.nume = name.substr(0, blank);
        c.prenume = blank == std::string::npos ? std::string() : name.substr(blank + 1);
        c.cnp = t.field("cod").asString();
        c.angajare = DateOf(t, "data_angaj");
        c.plecare = DateOf(t, "data_incet");
        c.address = ParseTaxCardAddress(t.field("adresa").asString());
        for (int m = 1; m <= 12; ++m) {
            c.vbrut[m - 1] = Whole(t, "vbrut_" + std::to_string(m));
            c.dedu[m - 1] = Whole(t, "dedu_" + std::to_string(m));
            c.impozit[m - 1] = Whole(t, "impozit_" + std::to_string(m));
        }
        for (int i = 1; i <= 7; ++i) {
            const std::string v = t.field("cnp_" + std::to_string(i)).asString();
            // An empty or one-character value counts as no co-insured person.
            if (v.size() >= 2) c.coinsured.push_back(v);
        }
        out.push_back(std::move(c));
    }
    return out;
}

TaxCardResult TakeOverTaxCards(rr::data::Tdm& dm, const std::vector<TaxCard>& cards, const TakeoverProgress& progress)
{
    TakeoverScope scope(dm);
    // Declared outside the try block because the handlers below read its step and person.
    Writer w(dm, cards, progress);
    try {
        // Local to the try block, so on an error it is destroyed uncommitted before a handler
        // runs, and Reread then sees the tables without this run's rows. An exception from the
        // progress callback takes the same way out.
        rr::data::Transaction tx(dm.db);
        TaxCardResult r = w.run();
        tx.commit();
        // Already carries its full message, so it is passed on as it is; other exceptions are
        // wrapped below with the step, the person if one was being written, and the error's own
        // text.
        return r;
    } catch (const TakeoverError&) {
        Reread(dm);
        throw;
    } catch (const std::exception& e) {
        Reread(dm);
        std::string text = "Preluarea nu s-a facut; datele firmei au ramas neschimbate.\nPasul: " + w.step;
        if (!w.person.empty()) text += "\nPersoana: " + w.person;
        text += "\n" + std::string(e.what());
        throw TakeoverError(text, w.step, w.person, e.what());
    }
}

} // namespace rr::exchange
