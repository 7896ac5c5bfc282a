/*
 * Supplies the shared parts of a payroll takeover: locks, lookups that add what is missing, bulk
 * writes of pay lines and bases, the company row and the closing steps. A concrete writer calls
 * them from its run() method, starting with begin(), and RunTakeover wraps that run in one
 * transaction and reports failures. Counties, localities, functions, banks and houses are kept in
 * maps by folded name, so repeated names meet the same row without another query. The maps must be
 * loaded before the lookups and are extended whenever a row is added. The step and person fields
 * are kept up to date on the way because the error message is built from them.
 */
#include "exchange/TakeoverFrame.h"

#include "admin/ParametriiDefaults.h"
#include "data/CompanyWorkLock.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/DosRecords.h"
#include "exchange/TimpraTakeover.h"

#include <QString>

#include <map>
#include <set>

namespace rr::exchange {

using rr::data::Value;

// The prefix p is put straight in front of table names in the SQL, so it must already contain the
// separator. The caseless flag decides whether names differing only in letter case share one
// catalogue row.
TakeoverWriter::TakeoverWriter(rr::data::Tdm& dm, const TakeoverProgress& progress, bool caseless)
    : dm(dm), db(dm.db), p(dm.prefixSchema), progress(progress), caseless_(caseless)
{
}

// Must run inside a transaction and before any write: the row lock, the table locks and the "set
// local" settings all last only until the transaction ends. The table list may not be empty, or
// the lock statement is not valid SQL.
void TakeoverWriter::begin(const std::vector<std::string>& tables)
{
    step = "drepturi";
    db.exec("select " + p + "drepturi_cere('administrare')");
    step = "blocarea firmei";
    companyId = std::stoll(dm.idFirma);
    // Does not wait: if the lock is held elsewhere, the run stops at once with its own message.
    if (!rr::data::TryCompanyWorkLock(db, companyId)) throw TakeoverError(kTakeoverRunningElsewhere, step, {}, {});
    // Waiting for the company row or the tables fails after ten seconds instead of hanging behind
    // somebody's open transaction.
    db.exec("set local lock_timeout = '10s'");
    db.execParams("select id from public.scheme_salarii where id = $1 for update", {Value(companyId)});
    std::string list;
    for (const auto& t : tables) list += (list.empty() ? "" : ", ") + p + t;
    // Exclusive mode lets other sessions go on with plain reads but blocks their writes until the
    // takeover commits or rolls back.
    db.exec("lock table " + list + " in exclusive mode");
    // Zero switches the limit off again, so the ten seconds apply only to taking the locks above.
    db.exec("set local lock_timeout = 0");
    // The takeover writes the earlier months of the year too.
    db.exec("set local riradur.istoric = 'on'");
}

// Loads the declared text lengths that fit() cuts to. The company row's table is added whatever
// the caller lists, since companyRow needs it. Call it before the first fit(), because a table not
// loaded here has its texts passed on uncut.
void TakeoverWriter::readWidths(const std::vector<std::string>& tables)
{
    std::string list;
    for (const auto& t : tables) list += std::string(list.empty() ? "" : ",") + t;
    // Columns without a declared maximum are filtered out, so fit() finds no width for them and
    // leaves their text whole.
    auto r = db.execParams("select table_name, column_name, character_maximum_length from information_schema.columns "
                           "where ((table_schema = $1 and table_name = any(string_to_array($2, ','))) or "
                           "(table_schema = 'public' and table_name = 'scheme_salarii')) and "
                           "character_maximum_length is not null",
                           {Value(dm.numeSchema), Value(list)});
    for (int i = 0; i < r.rows(); ++i) widths_[r.text(i, 0) + "." + r.text(i, 1)] = std::stoi(r.text(i, 2));
}

// Cuts by characters and not by bytes: for a width of 5, "Ștefan" becomes "Ștefa", although its
// first letter takes two bytes in UTF-8. Shorter texts and columns with no known width pass
// unchanged.
Value TakeoverWriter::fit(const std::string& table, const char* column, const std::string& text) const
{
    auto w = widths_.find(table + "." + column);
    if (w == widths_.end()) return Value(text);
    const QString s = QString::fromStdString(text);
    return Value(s.size() > w->second ? s.left(w->second).toStdString() : text);
}

// The statement must be an insert of one row into a table with an id column, and must not have a
// returning clause of its own.
long long TakeoverWriter::insertId(const std::string& sql, const std::vector<Value>& params)
{
    return std::stoll(db.execParams(sql + " returning id", params).scalar().value());
}

std::string TakeoverWriter::key(const std::string& name) const
{
    return caseless_ ? QString::fromStdString(name).toLower().toStdString() : name;
}

// Used for counties, localities and health house abbreviations. Storing and searching must both go
// through it, or a name would miss its own row.
std::string TakeoverWriter::placeKey(const std::string& name) const { return PlaceNameKey(name, caseless_); }

// Reads the tables only once per writer. Later calls do nothing, which is enough because
// function(), county() and locality() put their new rows into the maps themselves.
void TakeoverWriter::loadCatalogues()
{
    if (cataloguesLoaded_) return;
    cataloguesLoaded_ = true;
    // Ordered by id, and emplace keeps the first entry: if rows 3 and 9 have the same folded name,
    // people are pointed at row 3.
    auto r = db.exec("select id, denumire from " + p + "functii where denumire is not null order by id");
    for (int i = 0; i < r.rows(); ++i) functions_.emplace(key(r.text(i, 1)), std::stoll(r.text(i, 0)));
    // Counties and localities under their folded names: the first row of a name stands for it.
    auto places = [&](const std::string& sql, std::map<std::string, Place>& into) {
        auto rows = db.exec(sql);
        for (int i = 0; i < rows.rows(); ++i) into.emplace(placeKey(rows.text(i, 1)), Place{std::stoll(rows.text(i, 0)), rows.text(i, 1)});
    };
    places("select id, nume from " + p + "judete where nume is not null order by id", counties_);
    places("select id, nume from " + p + "localitati where nume is not null order by id", localities_);
}

// Prefers the spelling stored in the table over the one in the source. An unknown name is only
// converted and returned; no row is added.
std::string TakeoverWriter::placeName(const std::map<std::string, Place>& places, const std::string& name) const
{
    if (auto i = places.find(placeKey(name)); i != places.end()) return i->second.nume;
    return CommaLetters(name);
}

// Finds the function by folded name or adds it. The catalogues must be loaded first, or an
// existing function would be added again.
long long TakeoverWriter::function(const std::string& name)
{
    if (auto i = functions_.find(key(name)); i != functions_.end()) return i->second;
    const long long id =
        insertId("insert into " + p + "functii (denumire, conducere) values ($1, false)", {fit("functii", "denumire", name)});
    // The key comes from the full name and not from the text cut to the column, so the same long
    // name finds this row again later in the run.
    functions_.emplace(key(name), id);
    return id;
}

// Looks up without adding, for callers that have another county to fall back on.
std::optional<long long> TakeoverWriter::findCounty(const std::string& name) const
{
    if (auto i = counties_.find(placeKey(name)); i != counties_.end()) return i->second.id;
    return std::nullopt;
}

long long TakeoverWriter::county(const std::string& name)
{
    if (auto id = findCounty(name)) return *id;
    const std::string written = CommaLetters(name);
    const long long id = insertId("insert into " + p + "judete (nume, idtara) values ($1, 1)", {fit("judete", "nume", written)});
    // Stored under the key of the source name but with the spelling that was written, so that
    // placeName() later gives the company row the same spelling.
    counties_.emplace(placeKey(name), Place{id, written});
    return id;
}

std::optional<long long> TakeoverWriter::findLocality(const std::string& name) const
{
    if (auto i = localities_.find(placeKey(name)); i != localities_.end()) return i->second.id;
    return std::nullopt;
}

// The name alone decides the match. The county is used only when a row is added, so a locality
// already present keeps the county it has; without a county the new row gets a null.
long long TakeoverWriter::locality(const std::string& name, std::optional<long long> countyId)
{
    if (auto id = findLocality(name)) return *id;
    const std::string written = CommaLetters(name);
    const long long id = insertId("insert into " + p + "localitati (nume, idjudet) values ($1, $2)",
                                  {fit("localitati", "nume", written), countyId ? Value(*countyId) : Value()});
    localities_.emplace(placeKey(name), Place{id, written});
    return id;
}

// Writes the used slots and returns how many. It also keeps the records and the new ids, so it
// must run before houseOfSlot() is asked for anything.
int TakeoverWriter::houses(const std::array<OrbenHouse, kHouseSlots>& records, bool slot0IsSeat, bool contract)
{
    houseSlots_ = records;
    // The first day of the month open at the time of the call, so a caller that wants the old
    // month must call this before changing it.
    const Value contractStart = Value(rr::data::Date{dm.anulCurent, dm.lunaCurenta, 1});
    int written = 0;
    for (int i = 0; i < kHouseSlots; ++i) {
        const OrbenHouse& h = records[size_t(i)];
        // A slot without an abbreviation counts as unused: no row, no lookup key, and not counted
        // in the result.
        if (h.abreviere.empty()) continue;
        const std::string t = "casesanatate";
        std::vector<Value> v = {fit(t, "abreviere", h.abreviere), fit(t, "denumire", h.denumire), fit(t, "oras", h.oras),
                                fit(t, "strada", h.strada), fit(t, "nr", h.nr), fit(t, "judet", h.judet),
                                fit(t, "telefon", h.telefon), fit(t, "fax", h.fax), fit(t, "reprezentant", h.reprezentant),
                                fit(t, "executiv", h.executiv), fit(t, "juridic", h.juridic), Value(slot0IsSeat && i == 0)};
        // The thirteenth value goes in only together with the extra columns in the SQL below. The
        // three conditions on contract must agree, or the number of parameters would not match.
        if (contract) v.push_back(contractStart);
        const long long id = insertId(
            "insert into " + p +
                "casesanatate (abreviere, denumire, oras, strada, nr, judet, telefon, fax, reprezentant, executiv, "
                "juridic, sediu" + (contract ? ", casigvirat, data_contract" : "") +
                ") values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12" + (contract ? ", true, $13" : "") + ")",
            v);
        // If two slots share an abbreviation, both rows are inserted but the abbreviation leads to
        // the first.
        houseByAbbreviation_.emplace(placeKey(h.abreviere), id);
        if (i == 0) slot0_ = id;
        ++written;
    }
    return written;
}

// Goes through the abbreviation and not the slot number, so slots with the same abbreviation give
// the same house. A number outside the range is treated as slot 0.
std::optional<long long> TakeoverWriter::houseOfSlot(int slot) const
{
    if (slot < 0 || slot >= kHouseSlots) slot = 0;
    const std::string abbreviation = placeKey(houseSlots_[size_t(slot)].abreviere);
    if (auto h = houseByAbbreviation_.find(abbreviation); !abbreviation.empty() && h != houseByAbbreviation_.end())
        return h->second;
    // The fallback for an unused slot is the house of slot 0, which is itself empty if that slot
    // had no abbreviation.
    return slot0_;
}

// Makes sure there is at least one county and one locality, and adds nothing to a table that
// already has rows. Expects the catalogues to be loaded.
void TakeoverWriter::defaultPlace()
{
    const auto [countyName, townName] = DefaultCountyAndTown(dm);
    auto any = db.exec("select id from " + p + "judete order by id limit 1");
    std::optional<long long> countyId;
    if (any.rows() == 0) countyId = county(countyName);
    else countyId = findCounty(countyName).value_or(std::stoll(any.text(0, 0)));
    auto town = db.exec("select 1 from " + p + "localitati limit 1");
    if (town.rows() == 0) locality(townName, countyId);
}

// Bank names are folded to lower case whatever the caseless flag says, and bank() folds the same
// way. On equal names the smallest id wins.
void TakeoverWriter::loadBanks()
{
    auto r = db.exec("select id, denumire from " + p + "banci order by id");
    for (int i = 0; i < r.rows(); ++i)
        banks_.emplace(QString::fromStdString(r.text(i, 1)).toLower().toStdString(), std::stoll(r.text(i, 0)));
}

// The layout is written only for a new bank. One already in the table keeps its own tip_raportare
// even if the caller passes another.
long long TakeoverWriter::bank(const std::string& name, int layout)
{
    const std::string key = QString::fromStdString(name).toLower().toStdString();
    if (auto i = banks_.find(key); i != banks_.end()) return i->second;
    const long long id =
        insertId("insert into " + p + "banci (denumire, tip_raportare) values ($1, $2)", {Value(name), Value(layout)});
    banks_.emplace(key, id);
    return id;
}

// The work point is the first by id whose fiscal code, trimmed, equals the one given; if none
// matches, id_punctlucru is set to 0 and not to null.
long long TakeoverWriter::sectionAtWorkPoint(const std::string& denumire, int tip, const std::string& cui)
{
    return insertId("insert into " + p +
                        "sectii (denumire, tip, intraoug144, id_punctlucru) values ($1, $2, false, coalesce((select "
                        "id from " + p + "punctelucru where trim(codfiscal) = $3 order by id limit 1), 0))",
                    {fit("sectii", "denumire", denumire), Value(tip), Value(cui)});
}

// Writes one month for many employees. The first array holds the employee ids and the rest follow
// the names, so there must be one more array than names.
void TakeoverWriter::monthPayLines(const std::vector<std::string>& names, const std::vector<IntArray>& columns, int luna,
                                   int anul)
{
    std::vector<Value> v;
    for (const IntArray& arr : columns) v.push_back(arr.value());
    v.push_back(Value(luna));
    v.push_back(Value(anul));
    std::string unnest = "unnest(", list = "idpers", sets, values;
    for (size_t i = 0; i < columns.size(); ++i)
        unnest += std::string(i ? ", " : "") + "$" + std::to_string(i + 1) + "::bigint[]";
    for (const auto& n : names) {
        list += ", " + n;
        sets += (sets.empty() ? "" : ", ") + n + " = v." + n;
        values += ", v." + n;
    }
    unnest += ") as v(" + list + ")";
    // The month and year come after the arrays: with two names there are three arrays, $1 to $3,
    // so the month is $4 and the year $5.
    const std::string ml = "$" + std::to_string(columns.size() + 1), ma = "$" + std::to_string(columns.size() + 2);
    // Existing lines are updated before missing ones are inserted, so the new lines are written
    // only once. If an employee has several lines in the month, all of them are updated.
    db.execParams("update " + p + "salarizare s set " + sets + " from " + unnest +
                      " where s.idpers = v.idpers and s.luna = " + ml + " and s.anul = " + ma,
                  v);
    db.execParams("insert into " + p + "salarizare (luna, anul, " + list + ") select " + ml + ", " + ma + ", v.idpers" +
                      values + " from " + unnest + " where not exists (select 1 from " + p +
                      "salarizare s where s.idpers = v.idpers and s.luna = " + ml + " and s.anul = " + ma + ")",
                  v);
}

// Inserts lines for several months of one year. The arrays are the month, the employee id, then
// one per name. It does not look for existing lines, so the caller must know there are none.
void TakeoverWriter::addPayLines(const std::vector<std::string>& names, const std::vector<IntArray>& columns, int anul)
{
    std::vector<std::string> all = {"luna", "idpers"};
    all.insert(all.end(), names.begin(), names.end());
    std::string list, values;
    for (const auto& n : names) {
        list += ", " + n;
        values += ", v." + n;
    }
    // The numbers without a default of their own are written 0 at once, as the finishing step
    // would fill them: the year's lines are then not written a second time.
    const std::set<std::string> given(all.begin(), all.end());
    // Skips columns that have a default, the year and the columns the caller supplies; naming one
    // of those twice would make the insert fail.
    for (const ZeroedColumn& z : zeroedColumns())
        if (z.table == "salarizare" && !z.hasDefault && z.column != "anul" && !given.count(z.column)) {
            list += ", " + db.quoteIdentifier(z.column);
            values += ", 0";
        }
    std::vector<Value> v;
    for (const IntArray& arr : columns) v.push_back(arr.value());
    v.push_back(Value(anul));
    // The year is the last parameter, so its number equals the count of values: nine arrays make
    // it $10. Ordering by n inserts the lines in the order the caller added them.
    db.execParams("insert into " + p + "salarizare (luna, anul, idpers" + list + ") select v.luna, $" +
                      std::to_string(v.size()) + ", v.idpers" + values + " from " + UnnestOf(all, 1) + " order by v.n",
                  v);
}

// Writes the calculation bases, one row per employee. With periods false the month and year of
// each base are left out, both from the names and from the values.
void TakeoverWriter::baseRows(const std::vector<BaseRow>& rows, bool periods)
{
    if (rows.empty()) return;
    // This order is the contract with the loop below, which fills the arrays by position. With
    // periods there are 1 + 12 * 5 + 3 * 2 = 67 names, without them 43.
    std::vector<std::string> names = {"idpers"};
    for (int k = 1; k <= 12; ++k)
        for (const char* stem : {"bazacm", "luna", "anul", "zl", "zc"})
            if (periods || (std::string(stem) != "luna" && std::string(stem) != "anul"))
                names.push_back(stem + std::to_string(k));
    for (int j = 1; j <= 3; ++j)
        for (const char* stem : {"bazaco", "zco"}) names.push_back(stem + std::to_string(j));
    std::vector<IntArray> cols(names.size());
    for (const BaseRow& r : rows) {
        // The counter runs through the arrays in the same order as the names, so a field added in
        // one loop must be added at the same place in the other.
        size_t c = 0;
        cols[c++].add(r.id);
        for (size_t k = 0; k < 12; ++k) {
            cols[c++].add(r.bazacm[k]);
            if (periods) {
                cols[c++].add(r.luna[k]);
                cols[c++].add(r.anul[k]);
            }
            cols[c++].add(r.zl[k]);
            cols[c++].add(r.zc[k]);
        }
        for (size_t j = 0; j < 3; ++j) {
            cols[c++].add(r.bazaco[j]);
            cols[c++].add(r.zco[j]);
        }
    }
    std::vector<Value> v;
    for (const IntArray& a : cols) v.push_back(a.value());
    std::string sets;
    // Starts at 1 because the first name, idpers, is the match key and is not itself set.
    for (size_t i = 1; i < names.size(); ++i) sets += (i > 1 ? ", " : "") + names[i] + " = v." + names[i];
    // Gives each employee without a row an empty one, so the update below reaches them all.
    db.execParams("insert into " + p + "bazacalcul (idpers) select v.idpers from unnest($1::bigint[]) as v(idpers) "
                  "where not exists (select 1 from " + p + "bazacalcul b where b.idpers = v.idpers)",
                  {cols[0].value()});
    db.execParams("update " + p + "bazacalcul b set " + sets + " from " + UnnestOf(names, 1) + " where b.idpers = v.idpers",
                  v);
}

// Finds or adds the bank first, because the account row needs its id. Each call adds a row; an
// existing account for the same month is not looked for.
void TakeoverWriter::account(long long id, int luna, int anul, const std::string& simbol, const std::string& nrCont,
                             const std::string& bankName, int layout)
{
    const long long idBank = bank(bankName, layout);
    db.execParams("insert into " + p +
                      "conturilabanci (idpers, luna, anul, simbol, nr_cont, idbanca) values ($1, $2, $3, $4, $5, $6)",
                  {Value(id), Value(luna), Value(anul), fit("conturilabanci", "simbol", simbol),
                   fit("conturilabanci", "nr_cont", nrCont), Value(idBank)});
}

// Matches dependants to employees by the source key and leaves the insert to the caller's
// function. A dependant whose owner is not in the map is skipped, and only those passed on are
// counted.
int TakeoverWriter::dependantsOfEmployees(const std::vector<OrbenDependant>& list,
                                          const std::function<void(const OrbenDependant&, long long)>& write)
{
    int written = 0;
    for (const OrbenDependant& d : list) {
        auto owner = byKey.find(d.key);
        if (owner == byKey.end()) continue;
        person = d.nume + " " + d.prenume;
        write(d, owner->second);
        ++written;
    }
    person.clear();
    return written;
}

// The month must be from 1 to 12, as it picks the care value at luna - 1. The locality and the
// start may be null values and are then stored as such.
void TakeoverWriter::addDependant(const OrbenDependant& d, long long owner, const Value& localityId, const Value& start,
                                  int luna)
{
    const std::string t = "coasigurati";
    db.execParams("insert into " + p +
                      "coasigurati (nume, prenume, tip, strada, nr, bloc, etaj, ap, codpostal, idpers, cnp, "
                      "startintretinere, idlocalitate, seraporteazalacass, esteinintretinere) values ($1, $2, $3, $4, $5, "
                      "$6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
                  {fit(t, "nume", d.nume), fit(t, "prenume", d.prenume), DependantKind(d.relation),
                   fit(t, "strada", d.strada), fit(t, "nr", d.nr), fit(t, "bloc", d.bloc), fit(t, "etaj", d.etaj),
                   fit(t, "ap", d.ap), fit(t, "codpostal", d.codpostal), Value(owner), fit(t, "cnp", d.cnp), start,
                   localityId, Value(!d.faraCass), Value(d.care[size_t(luna - 1)] != 0.0f)});
}

// The source numbers do not match the table's: 1 and 2 both become kind 2, and 3 becomes 0. An
// unknown relation gives a null, which keeps it apart from the real kind 0.
Value DependantKind(int relation)
{
    if (relation == 0) return Value(1);
    if (relation == 1 || relation == 2) return Value(2);
    if (relation == 3) return Value(0);
    return Value();
}

// Builds a single update from the columns that have something to say. It needs companyId from
// begin() and the text widths from readWidths().
void TakeoverWriter::companyRow(const OrbenCompany& c, const std::optional<OrbenBanks>& banks,
                                const std::optional<OrbenPayDay>& payDay)
{
    std::vector<std::string> sets;
    std::vector<Value> v;
    auto set = [&](const char* column, const Value& value) {
        // The value is added before its number is taken, so the size of the list is the right
        // parameter number: the first column gets $1.
        v.push_back(value);
        sets.push_back(std::string(column) + " = $" + std::to_string(v.size()));
    };
    const std::string table = "scheme_salarii";
    auto text = [&](const char* column, const std::string& t) {
        const Value fitted = fit(table, column, t);
        set(column, fitted);
    };
    text("numefirma", c.numefirma);
    set("anul", Value(c.anul));
    set("luna", Value(c.luna));
    // The county and town as the company's lists spell them, so that a look-up by name finds
    // the row (and its code) the takeover's people point at.
    loadCatalogues();
    text("localitate", placeName(localities_, c.localitate));
    text("judet", placeName(counties_, c.judet));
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
    if (banks) {
        static const char* names[3][3] = {{"b1", "f1", "c1"}, {"b2", "f2", "c2"}, {"b3", "f3", "c3"}};
        for (int g = 0; g < 3; ++g) {
            // An absent text is left out of the update, so the company keeps what it had; a
            // present but empty one overwrites it.
            if (banks->b[g]) text(names[g][0], *banks->b[g]);
            if (banks->f[g]) text(names[g][1], *banks->f[g]);
            if (banks->c[g]) text(names[g][2], *banks->c[g]);
        }
    }
    // Without a month of its own, the pay day counts as falling in the working month. For a
    // company in month 5, a pay month of 5 or none gives true, and 6 gives false.
    if (payDay) {
        set("ziualichidarii", Value(payDay->ziua));
        set("lichidareainluna", Value(payDay->luna.value_or(c.luna) == c.luna));
    }
    // Added last, so that its number is the size of the list and the numbers already given to the
    // columns stay valid.
    v.emplace_back(companyId);
    std::string sql = "update public.scheme_salarii set ";
    for (size_t i = 0; i < sets.size(); ++i) sql += (i ? ", " : "") + sets[i];
    db.execParams(sql + " where id = $" + std::to_string(v.size()), v);
}

// The closing steps, to be called after all pay lines and employees are written, since it fills
// the numbers they left empty.
void TakeoverWriter::finish(int luna, int anul, const std::string& caen)
{
    step = "parametrii lunii";
    // The month's parameter row must exist before the later steps, because the update with the
    // CAEN code changes only a row already there.
    db.execParams("insert into " + p + "parametri (luna, anul) select $1, $2 where not exists (select 1 from " + p +
                      "parametri where luna = $1 and anul = $2)",
                  {Value(luna), Value(anul)});

    // Empty numbers of the pay lines and of the employees to zero, each column in its own table.
    // One statement a table, each row with an empty number written once: a statement per
    // column rewrote every pay line of the year some 150 times, and once the lines outgrew the
    // server's buffers each pass read them all again.
    step = "sume necompletate";
    std::map<std::string, std::vector<std::string>> zeroed;   // table: its columns
    for (const ZeroedColumn& z : zeroedColumns()) zeroed[z.table].push_back(z.column);
    for (const auto& [table, columns] : zeroed) rr::data::ZeroEmptyNumbers(db, p + table, columns);

    step = "valorile implicite ale parametrilor";
    rr::admin::ApplyDefaultValues(dm, false, true);

    step = "codul CAEN";
    // A source without a code ends here; the parameters then keep the defaults applied above.
    if (caen.empty()) return;
    auto code = db.execParams("select id, tarif from public.caen where caen = $1 limit 1", {Value(caen)});
    // An unknown code, or one whose row has no id or id 0, leaves the parameters untouched.
    if (code.rows() == 0 || code.isNull(0, 0) || std::stoll(code.text(0, 0)) == 0) return;
    // A code without a tariff still gets written, with a null percent beside it.
    db.execParams("update " + p + "parametri set procentfambp = $1::numeric, caen = $2 where luna = $3 and anul = $4",
                  {code.isNull(0, 1) ? Value() : Value(code.text(0, 1)), Value(caen), Value(luna), Value(anul)});
}

// Lists the numeric columns of the pay and employee tables, read once and then kept. addPayLines()
// and finish() both use this list, so the columns zeroed at insert and those zeroed at the end
// agree.
const std::vector<TakeoverWriter::ZeroedColumn>& TakeoverWriter::zeroedColumns()
{
    if (zeroed_) return *zeroed_;
    // Any column with "id" somewhere in its name is left out, so references such as idpers stay
    // null and are not turned into 0. The descending order puts salarizare before personal, which
    // the loop below relies on.
    auto r = db.execParams("select c.relname, a.attname, a.atthasdef from pg_attribute a join pg_class c on c.oid = "
                           "a.attrelid join pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and c.relname in "
                           "('salarizare', 'personal') and a.attnum > 0 and not a.attisdropped and a.atttypid in "
                           "('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype, "
                           "'float8'::regtype, 'numeric'::regtype) and position('id' in a.attname) = 0 "
                           "order by c.relname desc, a.attnum",
                           {Value(dm.numeSchema)});
    std::vector<ZeroedColumn> out;
    std::set<std::string> inPay;
    for (int i = 0; i < r.rows(); ++i) {
        const std::string table = r.text(i, 0), column = r.text(i, 1);
        // A column name found in both tables is listed for the pay table alone; the column of that
        // name in personal is not zeroed.
        if (table == "salarizare") inPay.insert(column);
        else if (inPay.count(column)) continue;
        out.push_back({table, column, r.text(i, 2) == "t"});
    }
    zeroed_ = std::move(out);
    return *zeroed_;
}

// Lets several parallel arrays be read as one table. For idpers and tarifar from 1 it gives
// "unnest($1::bigint[], $2::bigint[]) with ordinality as v(idpers, tarifar, n)". The arrays are
// paired by position, and n numbers the rows from 1 in that order.
std::string UnnestOf(const std::vector<std::string>& names, size_t firstParam)
{
    std::string params, columns;
    for (size_t i = 0; i < names.size(); ++i) {
        params += std::string(i ? ", " : "") + "$" + std::to_string(firstParam + i) + "::bigint[]";
        columns += names[i] + ", ";
    }
    return "unnest(" + params + ") with ordinality as v(" + columns + "n)";
}

namespace {

// The datasets read again after a takeover that did not happen.
void Reread(rr::data::Tdm& dm)
{
    // Errors here are dropped on purpose: this runs while another failure is being handled, and
    // that one must reach the user.
    try {
        for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm.tPersonal), static_cast<rr::data::Dataset*>(&dm.tSectii)})
            if (ds->active()) ds->refresh();
        // Unlike the two datasets above, the parameters are opened if they were closed.
        if (dm.tParametrii.active()) dm.tParametrii.refresh();
        else dm.tParametrii.open();
    } catch (const std::exception&) {
    }
}

} // namespace

// Runs a writer whole or not at all. Whatever goes wrong leaves here as a TakeoverError when it is
// a standard exception, after the old working month is set and the datasets are read again.
void RunTakeover(rr::data::Tdm& dm, TakeoverWriter& w)
{
    // Taken before the run, because a writer may change the working month in memory, and rolling
    // back the database does not undo that.
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    TakeoverScope scope(dm);
    try {
        // Declared inside the try block, so it is already destroyed when a handler starts and the
        // rereading below happens after it.
        rr::data::Transaction tx(dm.db);
        w.run();
        tx.commit();
    } catch (const TakeoverError&) {
        // Such an error already has its full message, so it is passed on unchanged once the state
        // is restored.
        dm.setWorkingMonth(luna, anul);
        Reread(dm);
        throw;
    } catch (const std::exception& e) {
        // The failure may have come in the middle of an employee's edit, which must be dropped
        // before the dataset can be refreshed. An error from the cancel itself is ignored so as
        // not to hide the first one.
        if (dm.tPersonal.isEditing()) {
            try {
                dm.tPersonal.cancel();
            } catch (const std::exception&) {
            }
        }
        dm.setWorkingMonth(luna, anul);
        Reread(dm);
        // The step and person are those the writer had set last, which is why the steps keep them
        // current and clear the person when they move on to bulk work.
        std::string text = "Preluarea nu s-a facut; datele firmei au ramas neschimbate.\nPasul: " + w.step;
        if (!w.person.empty()) text += "\nPersoana: " + w.person;
        text += "\n" + std::string(e.what());
        throw TakeoverError(text, w.step, w.person, e.what());
    }
}

} // namespace rr::exchange
