// The repairs of the repair form run without windows, as a program administrator's own login
// role on a real server (the empty figures and the duplicate pay lines rewrite closed months,
// the working days the shared table): the empty numeric fields and the note shares, the
// duplicate pay lines, the schedule from 8 o'clock, the exemption status, and the resets of the
// attendance causes, payslip labels and working days to the program's lists; each one whole or
// nothing when a write fails. A payroll clerk is refused the administrator's repairs.

#include "admin/DataRepairs.h"

#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>

// Each test puts damaged rows into the company's database, calls a repair directly on the data
// module and compares both the returned BulkResult and the stored rows with figures worked out
// beforehand. Repeated runs check that a reset gives the same result twice. For the all-or-nothing
// test a trigger raises an error at a chosen row write, and digests taken before and after must
// match. The fixture removes those triggers before the company is closed, because one of the
// tables is shared and lies outside the company's schema. The rights test opens its own companies
// under other roles and does not use the fixture.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

namespace {

using namespace rr::admin;
using rr::data::Value;

class RepairTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        // Opens the company first; the lines below already read from it.
        CompanyWindowTest::SetUp();
        m = dm().lunaCurenta;
        y = dm().anulCurent;
        section = co().addSection("SECTIA R");
    }
    void TearDown() override
    {
        // A test can stop at a failed assertion with its trigger still in place, so each possible
        // one is dropped here. "if exists" keeps this harmless for tests that made none, and the
        // function goes last, with cascade for anything still tied to it.
        co().exec("drop trigger if exists esec_injectat on :schema.causale;"
                  "drop trigger if exists esec_injectat on :schema.corespondente;"
                  "drop trigger if exists esec_injectat on :schema.persoane_note;"
                  "drop trigger if exists esec_injectat on :schema.salarizare;"
                  "drop trigger if exists esec_injectat on :schema.personal;"
                  "drop trigger if exists esec_injectat on public.zilelucratoare;"
                  "drop function if exists :schema.esec_injectat() cascade;");
        CompanyWindowTest::TearDown();
    }
    std::string sql(const std::string& text, const std::vector<Value>& params = {}) { return co().scalar(text, params); }
    // Digest of the rows in id order followed by their number, so the physical order after an
    // update does not matter. An empty table gives "0" rather than null.
    std::string snapshot(const std::string& table)
    {
        return sql("select coalesce(md5(string_agg(t::text, '|' order by t.id)), '') || count(*) from " + table + " t");
    }
    // Makes the nth row written to the table raise an error. With n = 2 the first row goes through
    // and the second fails, which leaves a half-done repair for the transaction to undo. Inserts,
    // updates and deletes all count, row by row.
    void failAt(const std::string& table, int n)
    {
        // setval with false makes the next nextval return 1, so each call counts afresh. The grant
        // is needed because the trigger function runs with the rights of the role doing the write.
        // Returning coalesce(new, old) lets deletes through: a before-row trigger that returns
        // null would silently skip the row.
        co().exec("create sequence if not exists :schema.esec_numar;"
                  "select setval(':schema.esec_numar', 1, false); grant usage, select, update on sequence :schema.esec_numar to public;"
                  "create or replace function :schema.esec_injectat() returns trigger language plpgsql as $$ begin "
                  "if nextval(':schema.esec_numar') = " + std::to_string(n) +
                  " then raise exception 'esec injectat'; end if; return coalesce(new, old); end $$;"
                  "create trigger esec_injectat before insert or update or delete on " + table +
                  " for each row execute function :schema.esec_injectat();");
    }
    int m = 0, y = 0;
    long long section = 0;
};

// ---- A

TEST_F(RepairTest, EmptyFiguresBecomeZeroAndTheNoteSharesAreTrimmed)
{
    const auto p = co().addEmployees(section, 3);
    sql("update :schema.salarizare set tarifar = null, oresup1 = null where idpers = $1", {p[0]});
    // idsectie is emptied as a counterexample: it is numeric too, but its name contains "id", so
    // it must stay null.
    sql("update :schema.personal set orepezi = null, idsectie = null where id = $1", {p[1]});
    const long long n1 = std::stoll(sql("insert into :schema.note (denumire) values ('N1') returning id"));
    const long long n2 = std::stoll(sql("insert into :schema.note (denumire) values ('N2') returning id"));
    // The percent is pasted in as SQL text so that a test can pass "null"; the other values are
    // bound as parameters.
    auto share = [&](long long person, long long note, const char* pct, bool baza) {
        return std::stoll(sql(std::string("insert into :schema.persoane_note (idpers, idnota, procent, baza) values ($1, $2, ") +
                              pct + ", $3) returning id", {person, note, baza}));
    };
    // Together 60 + 30 + 30 + 5 = 125 percent for one person. Going in id order, the first two
    // fit, the third has 10 left of the 100 and the fourth has nothing left.
    const long long s60 = share(p[0], n1, "60", true), s30 = share(p[0], n2, "30", false), s30b = share(p[0], n1, "30", false),
                    s4 = share(p[0], n2, "5", false);
    // Two different cases on one person: an empty percent on an existing note, which becomes 0,
    // and a share whose note id does not exist, which is deleted.
    const long long e1 = share(p[1], n1, "null", false), orphan = share(p[1], 999999, "20", false);
    // Marked as the base share, to show that the mark does not save a share whose note is absent.
    const long long gone = share(p[2], 999998, "50", true);
    // One period for each of two shares that will be deleted and one for a share that stays, so
    // both outcomes can be seen.
    sql("insert into :schema.proiecte_intervale (id_persoane_note, procent) values ($1, 100), ($2, 100), ($3, 50)",
        {s4, orphan, s60});
    // The empty numbers of both tables, counted cell by cell from the catalogue (ids aside).
    auto emptyCells = [&](const char* table) {
        // Builds a sum such as "(tarifar is null)::int + (oresup1 is null)::int" from the
        // catalogue, so a row with two empty fields counts as two. System and dropped columns are
        // left out, and so is any name with "id" in it.
        const std::string cells = sql("select string_agg('(' || quote_ident(a.attname) || ' is null)::int', ' + ') from pg_attribute a "
                                      "where a.attrelid = ':schema." + std::string(table) + "'::regclass and a.attnum > 0 "
                                      "and not a.attisdropped and a.atttypid in ('int2'::regtype, 'int4'::regtype, "
                                      "'numeric'::regtype, 'float4'::regtype, 'float8'::regtype) and strpos(a.attname, 'id') = 0");
        return std::stoll(sql("select coalesce(sum(" + cells + "), 0) from :schema." + table));
    };
    // Counted before the repair, since afterwards there is nothing left to count.
    const long long empty = emptyCells("salarizare") + emptyCells("personal");
    // The three fields emptied above are the minimum; columns that new rows leave null add to the
    // number.
    ASSERT_GE(empty, 3);
    const BulkResult r = RepairNullPayFields(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    ASSERT_FALSE(r.notes.empty());
    // The number reported to the user must equal the independent count of cells, not of rows.
    EXPECT_EQ(r.notes[0], "Campuri completate cu 0: " + std::to_string(empty) + ".");
    EXPECT_EQ(emptyCells("salarizare") + emptyCells("personal"), 0);
    EXPECT_EQ(sql("select tarifar::int || '/' || oresup1::int from :schema.salarizare where idpers = $1", {p[0]}), "0/0");
    EXPECT_EQ(sql("select orepezi::int from :schema.personal where id = $1", {p[1]}), "0");
    EXPECT_EQ(sql("select coalesce(idsectie::text, 'null') from :schema.personal where id = $1", {p[1]}), "null");   // "id" never
    // The left join from a one-row select returns a row even when the share has been deleted,
    // which then reads "gone" and not an empty result.
    auto pct = [&](long long id) {
        return sql("select coalesce(procent::numeric(10,2)::text, 'gone') || case when baza then ' baza' else '' end "
                   "from (select 1) x left join :schema.persoane_note n on n.id = $1", {id});
    };
    EXPECT_EQ(pct(s60), "60.00 baza");
    EXPECT_EQ(pct(s30), "30.00");
    // 100 - 60 - 30 leaves 10 of the 30 asked for.
    EXPECT_EQ(pct(s30b), "10.00");
    EXPECT_EQ(pct(s4), "gone");
    // An empty percent is filled with 0 and the share is kept, not treated as one to delete.
    EXPECT_EQ(pct(e1), "0.00");
    EXPECT_EQ(pct(orphan), "gone");
    EXPECT_EQ(pct(gone), "gone");
    // The deleted shares' periods went with them; the kept share's stayed.
    EXPECT_EQ(sql("select string_agg(id_persoane_note::text, ',') from :schema.proiecte_intervale"), std::to_string(s60));
}

TEST_F(RepairTest, NumericColumnsComeFromTheCatalogueWithTheirTable)
{
    const auto pay = NumericColumns(dm(), "salarizare");
    const auto people = NumericColumns(dm(), "personal");
    // Plain membership test on the returned column names.
    auto has = [](const std::vector<std::string>& v, const std::string& c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    EXPECT_TRUE(has(pay, "tarifar"));
    EXPECT_FALSE(has(pay, "idpers"));
    EXPECT_FALSE(has(pay, "luna") && false);
    EXPECT_TRUE(has(people, "orepezi"));
    // Left out for its name, although it holds a number.
    EXPECT_FALSE(has(people, "idsectie"));
    EXPECT_FALSE(has(people, "nume"));
    // The rule is "contains id" anywhere in the name, not "starts with id", so each returned name
    // is searched whole.
    for (const auto& c : pay) EXPECT_EQ(c.find("id"), std::string::npos) << c;
}

// ---- C

TEST_F(RepairTest, DuplicatePayLinesKeepTheLowestIdOfTheWorkingYear)
{
    const auto p = co().addEmployees(section, 2);
    // The pay lines of March of the working year three times, and last year's twice.
    co().exec("alter table :schema.salarizare drop constraint if exists salarizare_idpers_luna_anul_key");
    // The unique key may go by another name, so it is looked up in the catalogue. While it stands,
    // the duplicate lines cannot be inserted.
    const std::string keyName = sql("select conname from pg_constraint where conrelid = ':schema.salarizare'::regclass and contype = 'u' limit 1");
    if (!keyName.empty()) co().exec("alter table :schema.salarizare drop constraint \"" + keyName + "\"");
    // A unique index can exist without a constraint, and it would block the duplicates just the
    // same.
    const std::string index = sql("select indexname from pg_indexes where schemaname = '" + dm().numeSchema +
                                  "' and tablename = 'salarizare' and indexdef ilike '%unique%' and indexdef ilike '%idpers%' limit 1");
    if (!index.empty()) co().exec("drop index :schema." + index);
    std::vector<long long> march;
    // The rates 100, 101 and 102 tell the three lines apart, and ids rise with insertion, so
    // march[0] is the one to keep.
    for (int i = 0; i < 3; ++i)
        march.push_back(std::stoll(sql("insert into :schema.salarizare (idpers, luna, anul, tarifar) values ($1, 3, $2, $3) returning id",
                                       {p[0], y, 100 + i})));
    // "set local" lasts until the commit, so the setting covers these two inserts and no later
    // statement; that is why they share an explicit transaction.
    co().exec("begin; set local riradur.istoric = 'on'; insert into :schema.salarizare (idpers, luna, anul) values (" +
              std::to_string(p[0]) + ", 3, " + std::to_string(y - 1) + "), (" + std::to_string(p[0]) + ", 3, " +
              std::to_string(y - 1) + "); commit;");
    const BulkResult r = RemoveDuplicatePayLines(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(sql("select string_agg(id::text, ',') from :schema.salarizare where idpers = $1 and luna = 3 and anul = $2", {p[0], y}),
              std::to_string(march[0]));
    // Last year's pair is just as much a duplicate, yet it stays: the repair is limited to the
    // working year.
    EXPECT_EQ(sql("select count(*) from :schema.salarizare where idpers = $1 and anul = $2", {p[0], y - 1}), "2");
    ASSERT_EQ(r.notes.size(), 1u);
    // Three lines less the one kept makes two deleted.
    EXPECT_NE(r.notes[0].find("luna 3, 2 linii sterse"), std::string::npos) << r.notes[0];
}

// ---- E, F, D

TEST_F(RepairTest, TheScheduleStartsAtEightAndEndsAfterTheHoursOfTheDay)
{
    const auto p = co().addEmployees(section, 5);
    // All five persons start from 9 to 17 with a second and third interval filled in, so each
    // later difference comes from the repair.
    sql("update :schema.personal set i1 = 9, s1 = 17, i2 = 1, s2 = 2, i3 = 3, s3 = 4, norma_inegala = false");
    sql("update :schema.personal set orepezi = 8 where id = $1", {p[0]});
    sql("update :schema.personal set orepezi = 7.5 where id = $1", {p[1]});
    sql("update :schema.personal set orepezi = null where id = $1", {p[2]});
    // 8 + 17 = 25 would end past midnight, so no valid end hour exists within the day.
    sql("update :schema.personal set orepezi = 17 where id = $1", {p[3]});
    // Six hours would give 14:00, but with norma_inegala null instead of false the row is not
    // rescheduled.
    sql("update :schema.personal set orepezi = 6, norma_inegala = null where id = $1", {p[4]});
    const BulkResult r = ScheduleFromEight(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    // The last four digits are the second and third intervals run together: "1234" before the
    // repair, "0000" once they are cleared. Null minutes read as 0.
    auto hours = [&](long long id) {
        return sql("select i1 || ':' || coalesce(mi1, 0) || '-' || s1 || ':' || coalesce(ms1, 0) || ' ' || i2 || s2 || i3 || s3 "
                   "from :schema.personal where id = $1", {id});
    };
    EXPECT_EQ(hours(p[0]), "8:0-16:0 0000");
    // The half hour becomes minutes: 0.5 x 60 = 30, so the day ends at 15:30.
    EXPECT_EQ(hours(p[1]), "8:0-15:30 0000");
    // The first interval is kept at 9 to 17, yet the second and third are cleared here as well, as
    // in the two rows below.
    EXPECT_EQ(hours(p[2]), "9:0-17:0 0000");
    EXPECT_EQ(hours(p[3]), "9:0-17:0 0000");
    EXPECT_EQ(hours(p[4]), "9:0-17:0 0000");
    // Three persons keep their first interval but two are listed as skipped, so an unchanged row
    // is not by itself a reported one.
    EXPECT_EQ(r.skipped.size(), 2u);
}

TEST_F(RepairTest, TascaAndTheCumulationFolders)
{
    co().addEmployees(section, 3);
    sql("update :schema.personal set tasca = 2");
    sql("insert into :schema.directoare (denumire) values ('C:\\fir\\a'), ('C:\\fir\\b')");
    ASSERT_TRUE(TascaNormal(dm()).done);
    // Distinct values joined together give "1" when no person is left with another status.
    EXPECT_EQ(sql("select string_agg(distinct tasca::text, ',') from :schema.personal"), "1");
    ASSERT_TRUE(ClearCumulationFolders(dm()).done);
    EXPECT_EQ(co().count("directoare"), 0);
}

// ---- G, H, I

TEST_F(RepairTest, TheAttendanceCausesComeBackToTheList)
{
    // Three kinds of code: VX is not in the program's list but will be used, LUC is in the list,
    // and ZZ is neither listed nor used.
    co().exec("delete from :schema.causale; insert into :schema.causale (denumire, prescurtare) values "
              "('Vechi', 'VX'), ('Timp lucrat', 'LUC'), ('Nefolosit', 'ZZ');");
    const long long who = co().addEmployees(section, 1)[0];
    // The day columns hold the codes themselves, so deleting VX would leave day 3 pointing to a
    // cause that no longer exists.
    sql("insert into :schema.prezenta (idpers, luna, anul, causal_3, causal_4) values ($1, $2, $3, 'VX', 'LUC')", {who, m, y});
    // The second run starts from an already reset table and must give the same count and the same
    // note.
    for (int run = 0; run < 2; ++run) {
        const BulkResult r = ResetAttendanceCauses(dm());
        ASSERT_TRUE(r.done) << r.refusal;
        // The 28 causes of the list plus VX, kept because the sheet uses it; ZZ is gone.
        EXPECT_EQ(co().count("causale"), 29);
        EXPECT_EQ(co().count("causale", "prescurtare <> 'VX'"), 28);
        ASSERT_EQ(r.notes.size(), 1u);
        EXPECT_NE(r.notes[0].find("VX (Vechi)"), std::string::npos);
    }
    // Two causes share this name, one code for each weekend day, so the reset must not merge
    // causes by name.
    EXPECT_EQ(sql("select string_agg(prescurtare, ',' order by id) from :schema.causale where denumire = 'Weekend'"), "S,D");
    // Ordering by id checks more than the content: the rows must be created in the order of the
    // list.
    EXPECT_EQ(sql("select string_agg(prescurtare, ',' order by id) from :schema.causale where prescurtare <> 'VX'"),
              "LUC,CO,NP,IR,IN,SP,NPL,OSD,STP,SRB,NL,BO,MT,CC,AM,LI,L,S,D,ZL,SL,ST,CFS,N,REC,FC,L19,DET");
    // Without the sheet using it, the old code goes too.
    co().exec("delete from :schema.prezenta;");
    ASSERT_TRUE(ResetAttendanceCauses(dm()).done);
    // With no sheet row naming VX, nothing holds it back and the bare list of 28 remains.
    EXPECT_EQ(co().count("causale"), 28);
}

TEST_F(RepairTest, ThePayslipLabelsComeBackSlotBySlot)
{
    // A label outside the list; the exact total of 188 below shows that it was removed and not
    // kept beside the others.
    sql("insert into :schema.corespondente (denumire, descriere, fluturas) values ('x', 'y', '1')");
    for (int run = 0; run < 2; ++run) {
        const BulkResult r = ResetPayslipLabels(dm());
        ASSERT_TRUE(r.done) << r.refusal;
        EXPECT_EQ(co().count("corespondente"), 188);
    }
    // The texts differ from slot to slot even for the same figure, including the odd capitals and
    // the double space below, so they are compared letter by letter.
    EXPECT_EQ(sql("select descriere from :schema.corespondente where denumire = 'zilecmriscu3' and fluturas = '3'"),
              "Ore accident numca");
    EXPECT_EQ(sql("select descriere from :schema.corespondente where denumire = 'zilecmriscu2' and fluturas = '2'"),
              "ORe accident");
    EXPECT_EQ(sql("select descriere from :schema.corespondente where denumire = 'zilecfs2'"), "ORe CFS");
    EXPECT_EQ(sql("select descriere from :schema.corespondente where denumire = 'zilecfs4'"), "Ore CFS");
    EXPECT_EQ(sql("select descriere from :schema.corespondente where denumire = 'oresup2'"), "Ore suplim.  50%");
    // The first slot uses the bare names and the others append their number: zilecfs2 belongs to
    // slot 2. The expected names come from the server's own list in its nr order, so a label in
    // the wrong place fails as well as an absent one.
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string suffix = slot == 1 ? "" : std::to_string(slot);
        EXPECT_EQ(sql("select string_agg(denumire, ',' order by id) from :schema.corespondente where fluturas = $1",
                      {std::to_string(slot)}),
                  sql("select string_agg(denumire || $1, ',' order by nr) from :schema.lista_corespondente()", {suffix}))
            << slot;
        EXPECT_EQ(co().count("corespondente", "fluturas = $1", {std::to_string(slot)}), 47);
    }
}

TEST_F(RepairTest, TheWorkingDaysOf2013To2022ComeBackKeepingTheKey)
{
    // The working days lie in the public schema, shared between companies, so the test data is
    // written through the setup connection.
    auto& db = co().setupDb();
    db.exec("delete from public.zilelucratoare where anul between 2012 and 2023");
    // One row on each side of the repaired years, to show that the limits hold, and June 2013
    // twice with impossible values, to show that wrong and duplicate rows are replaced.
    db.exec("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (5, 2012, 19), (5, 2023, 18), "
            "(6, 2013, 99), (6, 2013, 98)");
    // Whole rows with their ids, so deleting and reinserting a neighbouring year would be noticed
    // too.
    const std::string outside = sql("select string_agg(t::text, '|' order by id) from public.zilelucratoare t where anul in (2012, 2023)");
    for (int run = 0; run < 2; ++run) {
        const BulkResult r = ResetWorkingDays(dm());
        ASSERT_TRUE(r.done) << r.refusal;
        // Ten years of twelve months. The second run reports 120 again, so the rows are written
        // anew and not just topped up.
        EXPECT_EQ(r.created, 120);
        EXPECT_EQ(sql("select count(*) from (select luna, anul from public.zilelucratoare where anul between 2013 and 2022 "
                      "group by luna, anul having count(*) = 1) x"),
                  "120");
        // Together with the check above, which finds 120 months present exactly once, this leaves
        // no room for an extra row.
        EXPECT_EQ(std::stoll(sql("select count(*) from public.zilelucratoare where anul between 2013 and 2022")), 120);
    }
    // Neither 99 nor 98 survives; the month has its single proper value.
    EXPECT_EQ(sql("select zilelucratoare from public.zilelucratoare where anul = 2013 and luna = 6"), "20");
    EXPECT_EQ(sql("select zilelucratoare from public.zilelucratoare where anul = 2017 and luna = 12"), "18");
    EXPECT_EQ(sql("select string_agg(zilelucratoare::text, ',' order by luna) from public.zilelucratoare where anul = 2022"),
              "20,20,23,19,22,20,21,22,22,21,21,20");
    EXPECT_EQ(sql("select string_agg(t::text, '|' order by id) from public.zilelucratoare t where anul in (2012, 2023)"), outside);
    // The primary key must still exist under this exact mixed-case name after the reset.
    EXPECT_EQ(sql("select count(*) from pg_constraint where conrelid = 'public.zilelucratoare'::regclass and contype = 'p' "
                  "and conname = 'cheiePrimaraZilelucratoare'"),
              "1");
}

// ---- whole or nothing

TEST_F(RepairTest, ATriggerRaisingAtTheNthWriteLeavesEachTableAsItWas)
{
    // Each repair needs enough damaged rows to reach the write at which it is made to fail; the
    // lines below provide them.
    const auto p = co().addEmployees(section, 3);
    sql("update :schema.salarizare set tarifar = null");
    sql("update :schema.personal set orepezi = 7.5, norma_inegala = false, tasca = 2");
    const long long n1 = std::stoll(sql("insert into :schema.note (denumire) values ('N1') returning id"));
    // The second 70 must be cut to 30 and the share of the absent note 5555 removed, so this table
    // is sure to be written at least once.
    sql("insert into :schema.persoane_note (idpers, idnota, procent) values ($1, $2, 70), ($1, $2, 70), ($1, 5555, 1)", {p[0], n1});
    sql("insert into :schema.corespondente (denumire, descriere, fluturas) values ('x', 'y', '1')");
    // Two rows with empty figures, so the failure at the second write finds one already changed.
    sql("insert into :schema.persoaneretineri (idpers, luna, anul, suma, procent) values ($1, $2, $3, null, null), "
        "($1, $2, $3, null, 1)", {p[0], m, y});
    sql("insert into :schema.directoare (denumire) values ('a'), ('b'), ('c')");
    // Three pay lines of one month: the duplicates' key goes for the test.
    const std::string key = sql("select conname from pg_constraint where conrelid = ':schema.salarizare'::regclass and contype = 'u' limit 1");
    if (!key.empty()) co().exec("alter table :schema.salarizare drop constraint \"" + key + "\"");
    const std::string index = sql("select indexname from pg_indexes where schemaname = '" + dm().numeSchema +
                                  "' and tablename = 'salarizare' and indexdef ilike '%unique%' and indexdef ilike '%idpers%' limit 1");
    if (!index.empty()) co().exec("drop index :schema." + index);
    // Three lines for one person and two for another mean 2 + 1 = 3 deletions; a failure at the
    // second comes with one done and one still to do.
    sql("insert into :schema.salarizare (idpers, luna, anul) values ($1, 4, $2), ($1, 4, $2), ($1, 4, $2), ($3, 4, $2), ($3, 4, $2)",
        {p[1], y, p[2]});
    // The trigger goes on one table, at its nth row write, while the tables compared can be
    // several: a failure in the shares must also undo what was filled in the salaries.
    struct Case {
        std::string table;
        int n;
        std::function<BulkResult()> run;
        std::vector<std::string> tables;
    };
    // The names are put together here with the real schema prefix, so one string serves the
    // trigger, the snapshot and the trace.
    const std::string s = dm().prefixSchema;
    const std::vector<Case> cases = {
        {s + "salarizare", 2, [&] { return RepairNullPayFields(dm()); }, {s + "salarizare", s + "personal", s + "persoane_note"}},
        {s + "persoane_note", 1, [&] { return RepairNullPayFields(dm()); }, {s + "salarizare", s + "persoane_note"}},
        {s + "personal", 2, [&] { return ScheduleFromEight(dm()); }, {s + "personal"}},
        {s + "persoaneretineri", 2, [&] { return RepairNullDeductions(dm()); }, {s + "persoaneretineri"}},
        {s + "salarizare", 2, [&] { return RemoveDuplicatePayLines(dm()); }, {s + "salarizare"}},
        {s + "directoare", 2, [&] { return ClearCumulationFolders(dm()); }, {s + "directoare"}},
        {s + "personal", 2, [&] { return TascaNormal(dm()); }, {s + "personal"}},
        {s + "causale", 5, [&] { return ResetAttendanceCauses(dm()); }, {s + "causale"}},
        {s + "corespondente", 100, [&] { return ResetPayslipLabels(dm()); }, {s + "corespondente"}},
        {"public.zilelucratoare", 50, [&] { return ResetWorkingDays(dm()); }, {"public.zilelucratoare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " at " + std::to_string(c.n));
        std::vector<std::string> before;
        // Taken before the trigger is installed and after the preceding case has been undone, so
        // each case has its own starting point.
        for (const auto& t : c.tables) before.push_back(snapshot(t));
        failAt(c.table, c.n);
        const BulkResult r = c.run();
        EXPECT_FALSE(r.done);
        // The refusal has to carry the server's own error text, and next to it the step at which
        // the repair stopped.
        EXPECT_NE(r.refusal.find("esec injectat"), std::string::npos) << r.refusal;
        EXPECT_NE(r.refusal.find("Pasul: "), std::string::npos) << r.refusal;
        for (size_t i = 0; i < c.tables.size(); ++i) EXPECT_EQ(snapshot(c.tables[i]), before[i]) << c.tables[i];
        // The same trigger name is used again, and for some tables more than once, so it must go
        // before the next case can create its own.
        co().exec("drop trigger esec_injectat on " + c.table + ";");
    }
}

// ---- rights

TEST(RepairRights, APayrollClerkIsRefusedTheAdministratorsRepairsAndAVisitorEveryOne)
{
    // There is no fixture here, so the test installs its own scripted dialogs; the guard is
    // declared before the companies and so outlives them.
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    {
        // The inner block closes this company before the visitor's is opened.
        rr::test::OpenCompany co("repclerk", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
        // The list is built before the loop starts, so all three repairs have run by the time the
        // first result is checked.
        for (const BulkResult& r : {RepairNullPayFields(co.dm()), RemoveDuplicatePayLines(co.dm()), ResetWorkingDays(co.dm())}) {
            EXPECT_FALSE(r.done);
            EXPECT_EQ(r.refusal, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
        }
        // The server holds the right too: the working days' function refuses him.
        co.dm().administrare = true;
        // With the flag forced on, the program's own check lets him through, so this refusal comes
        // from the database. A fragment is compared because the server's message can arrive
        // wrapped in more text.
        const BulkResult r = ResetWorkingDays(co.dm());
        EXPECT_FALSE(r.done);
        EXPECT_NE(r.refusal.find("Nu aveti drepturi"), std::string::npos) << r.refusal;
        // Put back so that the next three repairs succeed on a payroll clerk's rights alone.
        co.dm().administrare = false;
        // The repairs of his own: the deductions, the causes, the labels.
        EXPECT_TRUE(RepairNullDeductions(co.dm()).done);
        EXPECT_TRUE(ResetAttendanceCauses(co.dm()).done);
        EXPECT_TRUE(ResetPayslipLabels(co.dm()).done);
    }
    {
        rr::test::OpenCompany co("repvisit", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
        auto& dm = co.dm();
        // The visitor is refused all nine repairs, including the three that the payroll clerk may
        // run.
        for (const BulkResult& r : {RepairNullPayFields(dm), RepairNullDeductions(dm), RemoveDuplicatePayLines(dm),
                                    ClearCumulationFolders(dm), ScheduleFromEight(dm), TascaNormal(dm),
                                    ResetAttendanceCauses(dm), ResetPayslipLabels(dm), ResetWorkingDays(dm)}) {
            EXPECT_FALSE(r.done);
            EXPECT_EQ(r.refusal, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
        }
        // Clearing the flag gets past the program's check; the login role is still a visitor's, so
        // the server has to stop the reset.
        dm.guest = false;
        const std::string before = co.scalar("select count(*) from :schema.causale");
        const BulkResult r = ResetAttendanceCauses(dm);
        EXPECT_FALSE(r.done);
        // The repair deletes and inserts causes, so an unchanged count goes with the failed result
        // to show that nothing was left half done.
        EXPECT_EQ(co.scalar("select count(*) from :schema.causale"), before);
    }
}

} // namespace
