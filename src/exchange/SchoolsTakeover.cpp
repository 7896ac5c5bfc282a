/*
 * Replaces the open company's staff with a folder already read into memory, or fills earlier
 * months of pay lines for staff already there. Two writers hold the work, and the two functions at
 * the end hand them to RunTakeover, which supplies the transaction and the error text. The first
 * writer goes parents first: houses, places, sections and people, then rows that need an employee
 * id. Those later steps walk the list of written employees and mostly send their numbers as
 * parallel arrays in one statement per table. The second matches employees by personnel number and
 * changes only columns for which it has a source.
 */
#include "exchange/SchoolsTakeover.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/BonusSchemes.h"
#include "exchange/TakeoverFrame.h"

#include <QString>

#include <charconv>
#include <map>
#include <set>

namespace rr::exchange {

using rr::data::Value;

namespace {

// The tables emptied, in order (the employees' other rows go with them first).
const std::vector<std::string> kEmptied = {"personal",   "salarizare", "persoaneretineri", "persoanesporuri",
                                           "coasigurati", "bazacalcul", "studii",          "sectii",
                                           "casesanatate"};
// Longer than the emptied list: accounts and banks are written through these tables, while the
// bonus and deduction kinds are only read. Locking the kinds keeps the names checked at the start
// true until the rows pointing at them are inserted.
const std::vector<std::string> kLocked = {"personal",     "salarizare",     "persoaneretineri", "persoanesporuri",
                                          "coasigurati",  "bazacalcul",     "studii",           "sectii",
                                          "casesanatate", "conturilabanci", "banci",            "sporuri",
                                          "retineri"};

// The ids the employees' bonuses and dues point at.
const std::set<int> kBonusIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14};

// Gives no date both for a text that counts as not given and for one that cannot be parsed, so
// callers simply leave the field alone in either case.
std::optional<rr::data::Date> DateOf(const std::string& text)
{
    if (!SchoolsDateIsGiven(text)) return std::nullopt;
    if (auto d = ParseOrbenDate(text)) return rr::data::Date{d->year, d->month, d->day};
    return std::nullopt;
}

// Holds the run for a whole folder. The folder is kept by reference and the list of written
// employees points into it, so the folder must outlive the writer and stay unchanged.
class Writer : public TakeoverWriter {
public:
    Writer(rr::data::Tdm& dm, const SchoolsFolder& f, const TakeoverProgress& progress)
        : TakeoverWriter(dm, progress, true), f(f) {}

    // The order of the steps matters: the scheme check comes before the first delete, widths
    // before the first text is cut to size, and employees before anything that carries their ids.
    void run() override
    {
        begin(kLocked);
        step = "schema sporuri invatamant";
        educationScheme();
        readWidths({"casesanatate", "sectii", "functii", "judete", "localitati", "personal", "coasigurati", "banci",
                    "conturilabanci"});

        step = "stergerea datelor";
        dm.DeleteEmployees("true", {});
        for (const auto& t : kEmptied) db.exec("delete from " + p + t);

        // The houses carry the contract month of the company as it was opened.
        step = "casele de sanatate";
        result.houses = houses(f.houses, false);

        step = "luna de lucru";
        // From here on the later steps write under the folder's own month and year. RunTakeover
        // remembers the month that was open and puts it back if a later step fails.
        M = f.company.luna;
        Y = f.company.anul;
        dm.setWorkingMonth(M, Y);
        result.luna = M;
        result.anul = Y;

        step = "judetul si localitatea implicite";
        // Must come before the default place: defaultPlace looks the county up in the loaded maps,
        // and with empty maps it would miss an existing county and settle for the first row.
        loadCatalogues();
        defaultPlace();

        step = "sectii si persoane";
        // The bank map must be filled before the accounts step, or banks already in the table
        // would be added a second time.
        loadBanks();
        dm.tPersonal.refresh();
        sectionsAndPersons(f.sections, f.persons, [&](const SchoolsSection& s) { return section_(s); },
                           [&](const SchoolsSection&, long long section, const SchoolsPerson& x) { employee(section, x); });

        step = "liniile de stat";
        payLines();
        step = "bazele de calcul";
        bases();
        step = "conturile la banci";
        accounts();
        step = "sporurile si retinerile persoanelor";
        sharesOfPersons();
        step = "persoanele in intretinere";
        // The monthly care values are indexed from zero, so working month 3 reads care[2];
        // anything other than 0 marks the dependant as in care. Dependants whose owner was not
        // taken over are skipped and not counted.
        result.dependants = dependantsOfEmployees(f.dependants, [&](const OrbenDependant& d, long long owner) {
            const std::string t = "coasigurati";
            db.execParams("insert into " + p +
                              "coasigurati (nume, prenume, tip, idpers, cnp, seraporteazalacass, esteinintretinere) "
                              "values ($1, $2, $3, $4, $5, $6, $7)",
                          {fit(t, "nume", d.nume), fit(t, "prenume", d.prenume), DependantKind(d.relation), Value(owner),
                           fit(t, "cnp", d.cnp), Value(!d.faraCass), Value(d.care[size_t(M - 1)] != 0.0f)});
        });

        step = "datele firmei";
        // Comes after the people so that the counties and localities added for them are already in
        // the maps from which the company's own place names are spelled.
        companyRow(f.company, f.banks, f.payDay);
        finish(M, Y, {});
    }

    SchoolsTakeoverResult result;

private:
    // The bonus ids and deduction 1 must carry the education scheme's kinds.
    void educationScheme()
    {
        // Names are compared exactly, letter case included. An id that is absent and an id
        // carrying another name both refuse the run; a null name is read as an empty text and so
        // compared like any other.
        const BonusSchemeRows& scheme = BonusSchemeOf(BonusScheme::Education);
        std::map<long long, std::string> kinds, deductions;
        auto r = db.exec("select id, coalesce(denumire, '') from " + p + "sporuri");
        for (int i = 0; i < r.rows(); ++i) kinds.emplace(std::stoll(r.text(i, 0)), r.text(i, 1));
        r = db.exec("select id, coalesce(denumire, '') from " + p + "retineri");
        for (int i = 0; i < r.rows(); ++i) deductions.emplace(std::stoll(r.text(i, 0)), r.text(i, 1));
        bool ok = true;
        // Scheme bonuses outside the used ids are passed over, so the company may have changed or
        // removed those without blocking the takeover. The deductions below are checked in full.
        for (const SchemeBonus& b : scheme.bonuses)
            if (kBonusIds.count(b.id)) {
                auto k = kinds.find(b.id);
                ok = ok && k != kinds.end() && k->second == b.denumire;
            }
        for (const SchemeDeduction& d : scheme.deductions) {
            auto k = deductions.find(d.id);
            ok = ok && k != deductions.end() && k->second == d.denumire;
        }
        // Thrown only after both lists are examined and before any row is deleted; the error
        // carries neither a person nor a technical detail.
        if (!ok) throw TakeoverError(kSchoolsNeedEducationScheme, step, {}, {});
    }

    long long section_(const SchoolsSection& s)
    {
        ++result.sections;
        // Out-of-staff sections get tip 0 and the rest tip 1. The company's fiscal code picks the
        // work point the section is attached to.
        return sectionAtWorkPoint(s.denumire, s.kind == kSchoolsOutOfStaffKind ? 0 : 1, f.company.cui);
    }

    void employee(long long section, const SchoolsPerson& x)
    {
        // Both at() calls throw when the person's key has no identity record. That ends the whole
        // run, and RunTakeover turns it into a TakeoverError; no employee is written without an
        // identity.
        const SchoolsIdentity& id = f.identities.at(f.identityByKey.at(x.key));
        // Kept only for the error text: if a statement below fails, the message names this
        // employee.
        person = id.nume + " " + id.prenume + " (marca " + std::to_string(x.marca) + ")";
        const long long functionId = function(x.functia);
        // The county is found or added whatever its text; the locality, with the county, when
        // it has a name.
        const long long countyId = county(id.judet);
        // An empty locality name gives a null reference instead of a nameless row in the
        // localities table.
        const Value localityId = id.localitate.empty() ? Value() : Value(locality(id.localitate, countyId));
        const long long pid = appendEmployee(section, id, x, functionId, localityId, [&](rr::data::Table& t) {
            t.field("tipcadru") = SchoolsTipCadru(x.staffCode);
            // The two dates are set only when they could be read; otherwise the field keeps
            // whatever the new row already holds.
            if (auto d = DateOf(id.angajare)) t.field("dataangajarii") = Value(*d);
            if (auto d = DateOf(id.plecare)) t.field("dataplecarii") = Value(*d);
            t.field("normaliceal") = Value(x.normaliceal);
        });
        // Stores addresses, not copies, so x and id must be elements of the folder itself. The
        // returned id ties the later rows to this employee.
        written.push_back({pid, &x, &id});
        ++result.persons;
    }

    // The month's pay line the employee rules made (found by key in the table, added when
    // missing), then the lines of the earlier months from the archives and the tax sheets.
    void payLines()
    {
        // With nobody written there is no pay line to make, and the statements below would run on
        // empty arrays.
        if (written.empty()) return;
        IntArray ids, tarifar, ore, baza;
        for (const Written& w : written) {
            const SchoolsPerson& x = *w.x;
            ids.add(w.id);
            tarifar.add(x.tarifar);
            ore.add(x.orelucrate);
            // The first non-zero amount wins: bazaIntai, then bazaAlta, then the tariff. With 0, 0
            // and 3000 the base is 3000; with 0, 2500 and 3000 it is 2500.
            baza.add(x.bazaIntai != 0 ? x.bazaIntai : x.bazaAlta != 0 ? x.bazaAlta : x.tarifar);
        }
        // The four arrays take parameters $1 to $4, which is why the month is $5 and the year $6
        // in both statements. Adding an array here shifts those numbers.
        const std::string v = UnnestOf({"idpers", "tarifar", "orelucrate", "baza"}, 1);
        const std::vector<Value> month = {ids.value(), tarifar.value(), ore.value(), baza.value(), Value(M), Value(Y)};
        // Adds a line only for employees who have none in the month, so that the update after it
        // finds a line for each of them.
        db.execParams("insert into " + p + "salarizare (idpers, luna, anul) select v.idpers, $5, $6 from " + v +
                          " where not exists (select 1 from " + p +
                          "salarizare s where s.idpers = v.idpers and s.luna = $5 and s.anul = $6) order by v.n",
                      month);
        // If an employee has several lines in the month, only the one with the smallest id is
        // written; the others keep their values.
        db.execParams("update " + p + "salarizare s set tarifar = v.tarifar, orelucrate = v.orelucrate, bazaplora = "
                          "v.baza, bazacumul = v.baza from " + v + " where s.id = (select min(s2.id) from " + p +
                          "salarizare s2 where s2.idpers = v.idpers and s2.luna = $5 and s2.anul = $6)",
                      month);

        // A January takeover has no earlier months in the year.
        if (M < 2) return;
        IntArray lids, months, salbaza, salbrut, tb, net, ded, base, tax;
        for (const Written& w : written)
            for (int m = M - 1; m >= 1; --m) {
                const SchoolsMonth& e = w.identity->months[size_t(m - 1)];
                lids.add(w.id);
                months.add(m);
                // Both stay empty when the month has no archive or the archive lacks this person.
                // The tax sheet's numbers are added regardless, so the line is still made.
                std::optional<long long> sb, sr;
                if (const auto& archive = f.archives[size_t(m - 1)]) {
                    if (auto a = archive->find(w.x->key); a != archive->end()) {
                        sb = a->second.salbaza;
                        sr = a->second.salbrut;
                    }
                }
                salbaza.add(sb);
                salbrut.add(sr);
                tb.add(e.tb);
                net.add(e.venitnet);
                ded.add(e.deducere);
                base.add(e.venitdebaza);
                tax.add(e.impozit);
            }
        // The month array comes first and the employee ids second, as addPayLines expects, then
        // one array per name in the same order. That method inserts without looking for existing
        // lines, which works here because the pay table was emptied earlier in the run.
        addPayLines({"salbaza", "salbrut", "tb", "venitnet", "deducere", "venitdebaza", "impozit"},
                    {months, lids, salbaza, salbrut, tb, net, ded, base, tax}, Y);
    }

    void bases()
    {
        std::vector<BaseRow> rows;
        for (const Written& w : written) rows.push_back(BaseRowOf(w.id, *w.x));
        // The false leaves out the luna and anul columns of the twelve bases, so an update of an
        // existing row does not touch them.
        baseRows(rows, false);
    }

    void accounts()
    {
        for (const Written& w : written) {
            // Code 0 means no bank, so no account row is made for that employee.
            if (w.x->bank == 0) continue;
            person = w.identity->nume + " " + w.identity->prenume;
            const SchoolsBank b = SchoolsBankOfCode(w.x->bank);
            account(w.id, M, Y, w.x->simbol, w.x->nr_cont, b.denumire, b.tipRaportare);
        }
        // Without this, an error in a later step would name the last employee handled here.
        person.clear();
    }

    void sharesOfPersons()
    {
        // Two sets of parallel arrays: three entries for each bonus, two for each union due. The
        // entries of a set must be added together, since the database pairs them by position.
        IntArray ids, kinds, percents, dids, dpercents;
        for (const Written& w : written) {
            for (const SchoolsShare& s : w.x->bonuses) {
                ids.add(w.id);
                kinds.add(s.id);
                percents.add(s.procent);
            }
            // Tests presence and not size: a percent of 0 that is present still makes a row, and
            // only an absent one is skipped.
            if (w.x->sindicat) {
                dids.add(w.id);
                dpercents.add(*w.x->sindicat);
            }
        }
        if (!ids.text.empty())
            db.execParams("insert into " + p +
                              "persoanesporuri (idpers, idspor, procent, luna, anul) select v.idpers, v.idspor, "
                              "v.procent, $4, $5 from " + UnnestOf({"idpers", "idspor", "procent"}, 1) + " order by v.n",
                          {ids.value(), kinds.value(), percents.value(), Value(M), Value(Y)});
        // The deduction id is the fixed 1 whose name educationScheme has checked, so no array of
        // kinds is needed. With two arrays, the month and year become $3 and $4, not $4 and $5 as
        // above.
        if (!dids.text.empty())
            db.execParams("insert into " + p +
                              "persoaneretineri (idpers, idretinere, procent, luna, anul) select v.idpers, 1, "
                              "v.procent, $3, $4 from " + UnnestOf({"idpers", "procent"}, 1) + " order by v.n",
                          {dids.value(), dpercents.value(), Value(M), Value(Y)});
    }

    const SchoolsFolder& f;
    // Zero until run() takes them from the folder. The steps that index by M - 1 therefore cannot
    // run before that point.
    int M = 0, Y = 0;
    // One employee already in the table: the new id with the two source records the later steps
    // still need.
    struct Written {
        long long id;
        const SchoolsPerson* x;
        const SchoolsIdentity* identity;
    };
    std::vector<Written> written;
};

// A personnel number that is a whole number, as the employee file holds it.
std::optional<int> WholeNumber(const std::string& text)
{
    // Blanks around the number are dropped because from_chars does not skip them; after that the
    // whole text must be digits, with an optional minus sign.
    const std::string t = QString::fromStdString(text).trimmed().toStdString();
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must use up the whole text: " 12 " gives 12, while "12a", an empty text and a
    // number too large for int all give nothing.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Fills earlier months for staff already in the company. It deletes nothing and adds no employee;
// pay lines are added where missing and otherwise changed column by column, according to which
// source had the month.
class ArchiveWriter : public TakeoverWriter {
public:
    ArchiveWriter(rr::data::Tdm& dm, const SchoolsArchiveFolder& f, const TakeoverProgress& progress)
        : TakeoverWriter(dm, progress, true), f(f) {}

    void run() override
    {
        begin({"salarizare"});
        step = "arhivele";
        // The year is the company's working year, which this run leaves as it is, unlike the full
        // takeover.
        const int Y = dm.anulCurent;
        auto staff = db.exec("select id, coalesce(marca, ''), coalesce(nume, ''), coalesce(prenume, '') from " + p +
                             "personal order by nume, prenume, id");
        IntArray ids, months, arch, salbaza, tax, withTb, tb, net, ded, base, imp;
        for (int i = 0; i < staff.rows(); ++i) {
            if (progress) progress(i + 1, staff.rows());
            const long long pid = std::stoll(staff.text(i, 0));
            const std::string marca = staff.text(i, 1);
            person = staff.text(i, 2) + " " + staff.text(i, 3);
            const auto number = WholeNumber(marca);
            // Such an employee cannot be matched by number. The run goes on and leaves a note for
            // the user, since one odd number is no reason to refuse the rest.
            if (!number) {
                result.notes.push_back("Salariatul " + person + " are marca \"" + marca +
                                       "\", care nu este un numar intreg: nu se preia.");
                continue;
            }
            auto rec = f.personByMarca.find(*number);
            if (rec == f.personByMarca.end()) continue;
            const SchoolsPerson& x = f.persons[rec->second];
            auto idx = f.identityByKey.find(x.key);
            // Null when the person has no tax sheet. The archive figures can still be written, so
            // this does not skip the employee.
            const SchoolsIdentity* sheet = idx == f.identityByKey.end() ? nullptr : &f.identities[idx->second];
            ++result.persons;
            // From upTo down to month 1, each month giving one entry in all eleven arrays, even if
            // neither source knows it; a pay line is then still ensured for that month.
            for (int m = f.upTo; m >= 1; --m) {
                std::optional<SchoolsArchived> a;
                if (const auto& archive = f.archives[size_t(m - 1)])
                    if (auto r = archive->find(x.key); r != archive->end()) a = r->second;
                const SchoolsMonth e = sheet ? sheet->months[size_t(m - 1)] : SchoolsMonth{};
                ids.add(pid);
                months.add(m);
                // The flags arh, fisa and cutb tell the update which values are real. Where a flag
                // is 0, the zeros added beside it only keep the arrays equally long and never
                // reach an existing line.
                arch.add(a ? 1 : 0);
                salbaza.add(a ? a->salbaza : 0);
                tax.add(sheet ? 1 : 0);
                withTb.add(sheet && a ? 1 : 0);
                // The gross pay plus three further amounts: 2000, 100, 0 and 50 give 2150. The
                // cast makes the whole sum run in long long. It is written only when a tax sheet
                // exists too.
                tb.add(a ? (long long)a->salbrut + a->a672 + a->a676 + a->a707 : 0);
                net.add(e.venitnet);
                ded.add(e.deducere);
                base.add(e.venitdebaza);
                imp.add(e.impozit);
                ++result.lines;
            }
        }
        // The statements below cover all employees at once, so a failure there must not be blamed
        // on the last one read.
        person.clear();
        if (ids.text.empty()) return;
        // The order must follow the name list below exactly: eleven arrays as $1 to $11, then the
        // year as $12.
        const std::vector<Value> v = {ids.value(), months.value(), arch.value(), salbaza.value(), tax.value(),
                                      withTb.value(), tb.value(),  net.value(),    ded.value(),  base.value(),
                                      imp.value(),  Value(Y)};
        const std::string u = UnnestOf({"idpers", "luna", "arh", "salbaza", "fisa", "cutb", "tb", "venitnet", "deducere",
                                        "venitdebaza", "impozit"},
                                       1);
        step = "liniile de stat";
        db.execParams("insert into " + p + "salarizare (idpers, luna, anul) select v.idpers, v.luna, $12 from " + u +
                          " where not exists (select 1 from " + p +
                          "salarizare s where s.idpers = v.idpers and s.luna = v.luna and s.anul = $12) order by v.n",
                      v);
        // Each column is replaced only under its flag and otherwise set to its own value. A person
        // with an archive but no tax sheet gets salbaza and salbazalucrat, while tb and the four
        // tax columns stay as they were. Of several lines for a month, the one with the smallest
        // id is changed.
        db.execParams("update " + p +
                          "salarizare s set salbaza = case when v.arh = 1 then v.salbaza else s.salbaza end, "
                          "salbazalucrat = case when v.arh = 1 then v.salbaza else s.salbazalucrat end, "
                          "tb = case when v.cutb = 1 then v.tb else s.tb end, "
                          "venitnet = case when v.fisa = 1 then v.venitnet else s.venitnet end, "
                          "deducere = case when v.fisa = 1 then v.deducere else s.deducere end, "
                          "venitdebaza = case when v.fisa = 1 then v.venitdebaza else s.venitdebaza end, "
                          "impozit = case when v.fisa = 1 then v.impozit else s.impozit end from " + u +
                          " where s.id = (select min(s2.id) from " + p +
                          "salarizare s2 where s2.idpers = v.idpers and s2.luna = v.luna and s2.anul = $12)",
                      v);
    }

    SchoolsArchivesResult result;

private:
    const SchoolsArchiveFolder& f;
};

} // namespace

// The result is returned only if RunTakeover comes back, that is after the commit; on failure the
// exception leaves and the counts are lost with the writer.
SchoolsTakeoverResult TakeOverSchools(rr::data::Tdm& dm, const SchoolsFolder& folder, const TakeoverProgress& progress)
{
    Writer w(dm, folder, progress);
    RunTakeover(dm, w);
    return w.result;
}

// Runs under the same frame as the full takeover, so a failure in any month undoes the lines of
// all months.
SchoolsArchivesResult TakeOverSchoolsArchives(rr::data::Tdm& dm, const SchoolsArchiveFolder& folder,
                                              const TakeoverProgress& progress)
{
    ArchiveWriter w(dm, folder, progress);
    RunTakeover(dm, w);
    return w.result;
}

} // namespace rr::exchange
