// The installation files of the company schema: what the build writes into dist/, and a company
// created and upgraded from them on the test server the way the program does it.

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using rr::data::Connection;
using rr::data::DbError;

// The one company schema these tests build. The queries below spell salarii0007 out in their own
// text, so the name has to change in both places together.
const std::string kSchema = "salarii0007";

// Read in binary, so line ends stay as they are on disk and the text can be searched for byte by
// byte. A file that cannot be opened gives an empty string, not an error.
std::string readSource(const std::string& relative)
{
    std::ifstream in(rr::test::sourceDir() + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the first column of the first row, so the query has to return one. A text that does not
// begin with a number makes std::stol throw, which fails the test.
long count(Connection& db, const std::string& sql)
{
    return std::stol(db.exec(sql).text(0, 0));
}

TEST(ShippedFiles, EntriesAreInAscendingOrderAndNoneIsNewerThanTheProgram)
{
    rr::test::ShippedSchema shipped;
    ASSERT_FALSE(shipped.entries().empty());
    // Major and minor are folded into one number so that versions compare as numbers and not as
    // text: 1.9 becomes 10009 and 1.10 becomes 10010, which is the later one.
    long program = RIRADUR_VERSION_MAJOR * 10000L + RIRADUR_VERSION_MINOR;
    long previous = -1;
    for (const auto& e : shipped.entries()) {
        long v = e.major * 10000L + e.minor;
        // Strictly greater, so two entries of the same version fail as well as two in the wrong
        // order. The start at -1 lets even a version 0.0 come first.
        EXPECT_GT(v, previous) << e.major << "." << e.minor;
        EXPECT_LE(v, program) << e.major << "." << e.minor;
        // The upgrade test below compares the stamped versiune_text with the first 25 characters
        // of the label; a label within the limit is stamped whole. size() counts bytes, so a
        // letter with a diacritic in UTF-8 takes more than one.
        EXPECT_LE(e.label.size(), 25u) << e.label;
        previous = v;
    }
    EXPECT_FALSE(shipped.params().empty());
}

// The texts come back from the XML exactly as the SQL files hold them: comparisons (<, <=, <>)
// and quotes survive the escaping.
TEST(ShippedFiles, ScriptsAreTheSourcesUnchanged)
{
    rr::test::ShippedSchema shipped;
    const std::string& newest = shipped.entries().back().sql;
    for (const char* f : {"sql/functions/calcul_stat.sql", "sql/functions/calcul_concedii.sql"}) {
        std::string source = readSource(f);
        // An empty text is found in any string, so without this stop an unread source would pass
        // the search below.
        ASSERT_FALSE(source.empty()) << f;
        EXPECT_NE(newest.find(source), std::string::npos) << f << " rides on the newest entry";
    }
    // The law values are looked for in the first entry, unlike the functions, which are looked for
    // in the last.
    const std::string first = readSource("sql/data/valori_legale.sql");
    EXPECT_NE(shipped.entries().front().sql.find(first), std::string::npos);
    EXPECT_NE(shipped.scheme().find(readSource("sql/scheme/schema.sql")), std::string::npos);
    EXPECT_NE(shipped.principal().find(readSource("sql/public/principal.sql")), std::string::npos);
}

// Each test gets a temporary database of its own, with the public part prepared and one company
// created in it but not upgraded. A test that needs the full schema calls upgrade itself; the
// others apply single entries by hand to see the states in between.
class InstalledCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(database.params());
        shipped.preparePublic(db);
        // The id of the company's row in public.scheme_salarii, where the tests read and set its
        // version stamp and its working month.
        companyId = shipped.createCompany(db, kSchema);
    }

    // The statements of one version's entry, without the functions that ride on the newest.
    std::string Migration(int version)
    {
        // The version is given as major * 100 + minor, so 108 is 1.8. The text is cut at the first
        // functions marker; an entry without one is kept whole, since find then gives npos and
        // substr runs to the end.
        for (const auto& e : shipped.entries())
            if (e.major * 100 + e.minor == version)
                return rr::test::withSchema(e.sql.substr(0, e.sql.find("-- functions/")), kSchema);
        // ADD_FAILURE marks the test as failed but does not leave it, and the ASSERT macros cannot
        // be used in a function that returns a value, so an empty text goes back to the caller.
        ADD_FAILURE() << "no entry of version " << version;
        return {};
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so db
    // goes while its database still exists.
    rr::test::TempDatabase database{"install"};
    Connection db;
    rr::test::ShippedSchema shipped;
    int companyId = 0;
};

TEST_F(InstalledCompany, NewCompanyScriptGivesASchemaWithParameters)
{
    EXPECT_EQ(count(db, "select count(*) from pg_namespace where nspname = 'salarii0007'"), 1);
    // Counting rows proves that the table is there, as a missing one would throw; it starts with
    // no month in it.
    EXPECT_EQ(count(db, "select count(*) from salarii0007.parametri"), 0);
}

TEST_F(InstalledCompany, UpgradeFromVersionZeroBuildsTheWholeSchemaAndStampsIt)
{
    // upgrade returns how many entries it applied. A new company stands below the first version,
    // so the count is that of all entries; the second call below finds the stamp at the newest and
    // applies none.
    EXPECT_EQ(shipped.upgrade(db, kSchema), int(shipped.entries().size()));
    auto row = db.execParams("select versiune_major, versiune_minor, versiune_text from public.scheme_salarii "
                             "where id = $1", {companyId});
    EXPECT_EQ(std::stoi(row.text(0, 0)), shipped.entries().back().major);
    EXPECT_EQ(std::stoi(row.text(0, 1)), shipped.entries().back().minor);
    EXPECT_EQ(row.text(0, 2), shipped.entries().back().label.substr(0, 25));
    // nothing is newer now
    EXPECT_EQ(shipped.upgrade(db, kSchema), 0);

    // every table that the restore empties exists
    const char* tables[] = {
        "nationalitate", "cetatenii", "a11", "a12", "a3a", "a3b", "a3c", "acord", "ajutor_social",
        "coasigurati_sociali", "banci", "bazacalcul", "bazelasporuri", "bazesporuri", "cap1", "cap2",
        "casesanatate", "cm1", "cm2", "coasigurati", "concediimedicale", "conturi", "conturilabanci", "d100",
        "d102", "functii", "judete", "localitati", "note_cont", "obligatii", "operatii", "opeuri", "opsanatate",
        "parametri", "persoaneretineri", "persoanesporuri", "personal", "rectificari", "responsabili",
        "retineri", "salarizare", "personal_decizii", "sectii", "sporuri", "stat_social", "statii", "studii",
        "tari", "tichete", "transev", "causale", "justificari", "centre_cost", "repartizare_centre",
        "note_bugetare", "ff", "persoane_note", "cercetare", "contracte_cercetare", "trepte_ierarhice",
        "punctelucru", "criterii", "perseval", "evaluari", "posturi", "personal_recrutat", "categorii",
        "cumulsialtele", "prezenta", "compartimente", "formatii", "export", "tip_act_identitate",
        "directoare", "corespondente", "arhiva", "personal_acte_aditionale", "dda", "sdda",
        "sectii_conventii", "note", "asigurata", "asiguratb", "asiguratc", "asiguratd", "temeiuri_legale"};
    std::set<std::string> present;
    auto r = db.exec("select tablename from pg_tables where schemaname = 'salarii0007'");
    for (int i = 0; i < r.rows(); ++i) present.insert(r.text(i, 0));
    // EXPECT and not ASSERT, so one run names all the missing tables and not just the first.
    for (const char* t : tables) EXPECT_TRUE(present.count(t)) << t;
    // The length is written out so that a name lost from the list, or added to it, does not go
    // unnoticed.
    EXPECT_EQ(std::size(tables), 86u);
}

// Two workstations opening the same company at once may both apply an entry: the second run
// changes nothing and fails on nothing.
TEST_F(InstalledCompany, AnEntryAppliedTwiceChangesNothing)
{
    shipped.upgrade(db, kSchema);
    // Three tables that the entries fill with rows. A plain insert, run again, would either double
    // them or stop on a key, so their counts show whether the scripts allow for rows already
    // there.
    long values = count(db, "select count(*) from salarii0007.valori_legale");
    long deductions = count(db, "select count(*) from salarii0007.impozitar");
    long codes = count(db, "select count(*) from salarii0007.coduri_indemnizatie");
    // Run directly, because upgrade would look at the stamp and apply nothing. The functions
    // carried by the newest entry are created again too.
    for (const auto& e : shipped.entries()) db.exec(rr::test::withSchema(e.sql, kSchema));
    EXPECT_EQ(count(db, "select count(*) from salarii0007.valori_legale"), values);
    EXPECT_EQ(count(db, "select count(*) from salarii0007.impozitar"), deductions);
    EXPECT_EQ(count(db, "select count(*) from salarii0007.coduri_indemnizatie"), codes);
    EXPECT_EQ(deductions, 34);
}

// A personnel number of one employee: the upgrade to 1.1 adds the unique index where no two
// employees share a number (empty numbers never count), and otherwise says which numbers are
// shared and leaves the company as it was.
TEST_F(InstalledCompany, PersonnelNumbersAreMadeUniqueWhereTheyAlreadyAre)
{
    const auto& entries = shipped.entries();
    const auto v11 = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.major == 1 && e.minor == 1; });
    ASSERT_NE(v11, entries.end());
    const std::string v10 = rr::test::withSchema(entries.front().sql, kSchema);
    // Only the part of 1.1 before the marker is kept, the one that deals with personnel numbers.
    // It is run by hand after 1.0, so that employees can be put in between the two versions.
    const std::string marca = rr::test::withSchema(v11->sql.substr(0, v11->sql.find("-- versions/1.1-drepturi.sql")), kSchema);
    const char* hasIndex = "select count(*) from pg_indexes where schemaname = 'salarii0007' and indexname = 'personal_marca_unica'";
    db.exec(v10);

    // shared numbers: reported, no index, nothing refused
    db.exec("insert into salarii0007.personal (marca, nume) values ('7', 'A'), ('7', 'B'), ('9', 'C'), ('9', 'D'), "
            "('', 'E'), ('', 'F'), (null, 'G')");
    // Empties the list of warnings gathered so far, so the next check sees only what the entry
    // itself says.
    db.takeWarnings();
    db.exec(marca);
    // One warning holds all the shared numbers, each with its count of employees. The two empty
    // numbers and the null one are in the table but not in the message.
    EXPECT_EQ(db.takeWarnings(), std::vector<std::string>{
        "Marci date mai multor salariati: 7 (2 salariati), 9 (2 salariati). Corectati-le in fisa salariatului."});
    EXPECT_EQ(count(db, hasIndex), 0);

    // told apart: the entry adds the index, which then refuses a shared number but not an empty one
    db.exec("update salarii0007.personal set marca = '8' where nume = 'B'; "
            "update salarii0007.personal set marca = '10' where nume = 'D'");
    // The same text again: with the numbers now 7, 8, 9 and 10 it has nothing to report and
    // creates the index.
    db.exec(marca);
    EXPECT_TRUE(db.takeWarnings().empty());
    EXPECT_EQ(count(db, hasIndex), 1);
    EXPECT_THROW(db.exec("insert into salarii0007.personal (marca, nume) values ('7', 'H')"), rr::data::DbError);
    // E and F already have an empty number, so this third one shows that the index leaves empty
    // numbers out.
    db.exec("insert into salarii0007.personal (marca, nume) values ('', 'I')");
}

TEST_F(InstalledCompany, OnePayLinePerPersonAndMonthAndOneParametersRowPerMonth)
{
    shipped.upgrade(db, kSchema);
    db.exec("insert into salarii0007.salarizare (idpers, luna, anul) values (1, 5, 2024)");
    // Caught by hand and not with EXPECT_THROW, because the code of the error matters: 23505 is
    // PostgreSQL's unique violation, while another error would mean the line was refused for a
    // different reason.
    try {
        db.exec("insert into salarii0007.salarizare (idpers, luna, anul) values (1, 5, 2024)");
        FAIL() << "a second pay line was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
    db.exec("insert into salarii0007.bazacalcul (idpers) values (1)");
    EXPECT_THROW(db.exec("insert into salarii0007.bazacalcul (idpers) values (1)"), DbError);
    db.exec("insert into salarii0007.parametri (luna, anul) values (5, 2024)");
    EXPECT_THROW(db.exec("insert into salarii0007.parametri (luna, anul) values (5, 2024)"), DbError);
}

// Every value of the law table names a parametri column and converts to its type.
TEST_F(InstalledCompany, EveryLawValueFitsItsParametersColumn)
{
    shipped.upgrade(db, kSchema);
    // string_agg over no rows gives null, so null means that every name was found; otherwise the
    // text lists the names without a column and becomes the failure message.
    auto missing = db.exec("select string_agg(distinct coloana, ', ') from salarii0007.valori_legale v "
                           "where not exists (select 1 from information_schema.columns c "
                           "where c.table_schema = 'salarii0007' and c.table_name = 'parametri' "
                           "and c.column_name = v.coloana)");
    EXPECT_TRUE(missing.isNull(0, 0)) << missing.text(0, 0);
    // one month of each period that starts a row: the defaults are written without an error
    auto starts = db.exec("select distinct extract(month from valabil_dela)::int, extract(year from valabil_dela)::int "
                          "from salarii0007.valori_legale where valabil_dela > date '1900-01-01'");
    // Each start month is passed through parametri_implicite, which has to turn the stored values
    // into the types of the columns. A value that does not convert throws here, and the message
    // gives its month and year.
    for (int i = 0; i < starts.rows(); ++i)
        EXPECT_NO_THROW(db.execParams("select * from salarii0007.parametri_implicite($1, $2)",
                                      {starts.text(i, 0), starts.text(i, 1)}))
            << starts.text(i, 0) << "/" << starts.text(i, 1);
}

TEST_F(InstalledCompany, EmptySchemaEmptiesEveryTableAndSizeCountsTheRows)
{
    shipped.upgrade(db, kSchema);
    long rows = std::stol(db.exec("select size_of_schema from salarii0007.size_of_schema('salarii0007')").text(0, 0));
    // The tables that hold rows right after an upgrade. The sum has to match exactly, so an entry
    // that fills a further table needs that table added here.
    long expected = count(db, "select count(*) from salarii0007.valori_legale") +
                    count(db, "select count(*) from salarii0007.impozitar") +
                    count(db, "select count(*) from salarii0007.coduri_indemnizatie") +
                    count(db, "select count(*) from salarii0007.causale") +
                    count(db, "select count(*) from salarii0007.translate") +
                    count(db, "select count(*) from salarii0007.banci") +
                    count(db, "select count(*) from salarii0007.casesanatate") +
                    count(db, "select count(*) from salarii0007.judete");
    EXPECT_EQ(rows, expected);
    db.exec("select salarii0007.empty_schema('salarii0007')");
    EXPECT_EQ(std::stol(db.exec("select * from salarii0007.size_of_schema('salarii0007')").text(0, 0)), 0);
    // The function empties whatever schema it is named, so it has to refuse public, where the list
    // of companies is kept.
    EXPECT_THROW(db.exec("select salarii0007.empty_schema('public')"), DbError);
}

// The lines of closed months where the month close froze maternity inside the fund's suma_cma
// (before 1.8) lose it there, once; a line typed by hand and the open month keep theirs, and the
// closed months stay guarded afterwards.
TEST_F(InstalledCompany, TheUpgradeTakesFrozenMaternityOutOfTheFundsSickPay)
{
    shipped.upgrade(db, kSchema);
    const std::string migration = Migration(108);
    // Makes sure the text left after the cut still holds the subtraction; without it the checks
    // below would be testing nothing.
    ASSERT_NE(migration.find("suma_cma - s.suma_cml"), std::string::npos);

    // June 2025 becomes the working month, so the March lines below belong to a closed month and
    // the June line to the open one.
    db.execParams("update public.scheme_salarii set luna = 6, anul = 2025 where id = $1", {companyId});
    // Lines of a closed month are refused unless riradur.istoric is on; set local keeps it on only
    // until the commit. Person 1 has a leave of code 08 in both months, person 2 has none, which
    // is what tells the frozen sum from the typed one.
    db.exec("begin; set local riradur.istoric = 'on';"
            "insert into salarii0007.personal (id, nume) values (1, 'FROZEN'), (2, 'TYPED');"
            "insert into salarii0007.salarizare (idpers, luna, anul, suma_cma, suma_cml) values "
            "(1, 3, 2025, 1350, 850), (2, 3, 2025, 500, 850), (1, 6, 2025, 1350, 850);"
            "insert into salarii0007.concediimedicale (idpers, luna, anul, cod, dela, panala) values "
            "(1, 3, 2025, '08', date '2025-03-03', date '2025-03-07'), (1, 6, 2025, '08', date '2025-06-02', date '2025-06-06');"
            "commit;");
    auto lines = [&] {
        return db.exec("select string_agg(idpers || '/' || luna || ': ' || suma_cma || ' ' || suma_cml, ', ' "
                       "order by idpers, luna) from salarii0007.salarizare").text(0, 0);
    };
    // as the upgrade applies it: the entry and its stamp in one text
    db.execParams("update public.scheme_salarii set versiune_major = 1, versiune_minor = 7 where id = $1", {companyId});
    db.exec(migration + "; update public.scheme_salarii set versiune_minor = 8 where id = " + std::to_string(companyId));
    // Only person 1's March line changes: 1350 - 850 = 500. June keeps 1350 because the month is
    // open, and person 2 keeps the 500 typed in.
    EXPECT_EQ(lines(), "1/3: 500 850, 1/6: 1350 850, 2/3: 500 850");
    // 2000 is well above the 850 of maternity, so a second subtraction would show as 1150.
    db.exec("begin; set local riradur.istoric = 'on'; update salarii0007.salarizare set suma_cma = 2000 "
            "where idpers = 1 and luna = 3; commit;");
    db.exec(migration);
    EXPECT_EQ(lines(), "1/3: 2000 850, 1/6: 1350 850, 2/3: 500 850") << "applied again, it takes nothing";

    // The death grant's line: added beside each note's line of the employer's CAS, once.
    auto grant = [&] {
        // Each obligation is written as its number, its accounts and the section of its note line,
        // or a dash where it has none. The outer coalesce turns no obligations at all into an
        // empty text.
        return db.exec("select coalesce(string_agg(o.identificator || ' ' || o.contd || '=' || o.contc || ' ' || "
                       "coalesce(nc.id_sectie::text, '-'), ', ' order by o.identificator, nc.id_sectie), '') "
                       "from salarii0007.obligatii o left join salarii0007.note_cont nc on nc.id_oblig = o.id "
                       "where o.identificator in (11, 20)").text(0, 0);
    };
    db.exec("delete from salarii0007.note_cont; delete from salarii0007.obligatii");
    db.exec(migration);
    EXPECT_EQ(grant(), "") << "a company without the standard obligations";
    db.exec("insert into salarii0007.obligatii (id, nume, id_retinere, identificator, contd, contc) values "
            "(11, 'Contributia unitatii la C.A.S.', -1, 11, '6451', '4315');"
            "insert into salarii0007.note_cont (id_oblig, id_sectie, contd, contc, suma) values (11, 1, '6451', '4315', 0), "
            "(11, 2, '6451', '4315', 0)");
    db.exec(migration);
    db.exec(migration);
    EXPECT_EQ(grant(), "11 6451=4315 1, 11 6451=4315 2, 20 4315=423 1, 20 4315=423 2");
    try {
        // Without riradur.istoric the guard refuses the change with the schema's own error code,
        // RRL01, which shows that the migration left it in force.
        db.exec("update salarii0007.salarizare set suma_cma = 0 where luna = 3 and anul = 2025");
        FAIL() << "a closed month was changed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "RRL01");
    }
}

// From 2018 a death grant still paid with the pay is the employer's own expense: its line (6458 =
// 423) is added beside each note's line of the employer's CAS, once; the seeded banks whose card
// service has one payment-file layout get it, and a layout already chosen is kept.
TEST_F(InstalledCompany, TheUpgradeTo19AddsTheEmployersDeathGrantLineAndTheBanksLayouts)
{
    shipped.upgrade(db, kSchema);
    const auto& last = shipped.entries().back();
    // At least 1.9 and not exactly it, so the test still holds when later versions are added.
    ASSERT_GE(last.major * 100 + last.minor, 109);
    const std::string migration = Migration(109);
    auto grant = [&] {
        return db.exec("select coalesce(string_agg(o.identificator || ' ' || o.contd || '=' || o.contc || ' ' || "
                       "coalesce(nc.id_sectie::text, '-'), ', ' order by o.identificator, nc.id_sectie), '') "
                       "from salarii0007.obligatii o left join salarii0007.note_cont nc on nc.id_oblig = o.id "
                       "where o.identificator in (11, 21)").text(0, 0);
    };
    db.exec("delete from salarii0007.note_cont; delete from salarii0007.obligatii");
    db.exec(migration);
    EXPECT_EQ(grant(), "") << "a company without the standard obligations";
    db.exec("insert into salarii0007.obligatii (id, nume, id_retinere, identificator, contd, contc) values "
            "(11, 'Contributia unitatii la C.A.S.', -1, 11, '6451', '4315');"
            "insert into salarii0007.note_cont (id_oblig, id_sectie, contd, contc, suma) values (11, 1, '6451', '4315', 0), "
            "(11, 2, '6451', '4315', 0)");
    db.exec(migration);
    db.exec(migration);
    // As with 1.8, one new line for each section, here number 21 on accounts 6458=423, and none
    // added by the second run.
    EXPECT_EQ(grant(), "11 6451=4315 1, 11 6451=4315 2, 21 6458=423 1, 21 6458=423 2");

    auto layouts = [&] {
        return db.exec("select string_agg(denumire || ' ' || coalesce(tip_raportare::text, '-'), ', ' order by denumire) "
                       "from salarii0007.banci where denumire in ('ING BANK N.V., BUCHAREST BRANCH', 'CEC BANK-S.A.', "
                       "'UNICREDIT BANK SA')").text(0, 0);
    };
    // Null means no layout chosen, while 0 is a layout like the others. All banks are set to null
    // and one to 0, so the run has to fill the first kind and leave the second: the result shows 1
    // and 8 filled in and the 0 kept.
    db.exec("update salarii0007.banci set tip_raportare = null; "
            "update salarii0007.banci set tip_raportare = 0 where denumire = 'CEC BANK-S.A.'");
    db.exec(migration);
    EXPECT_EQ(layouts(), "CEC BANK-S.A. 0, ING BANK N.V., BUCHAREST BRANCH 1, UNICREDIT BANK SA 8");
}

} // namespace
