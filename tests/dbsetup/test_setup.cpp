// The steps of tesvand against the test server, in the named mode (a database of the
// test's own): the shared tables with their columns, keys, owners and seeds, the sequences,
// a second run, other encodings, tables made earlier by hand, the seed files, the languages
// and the operator role.

#include "DatabaseState.h"
#include "support/PreparedServer.h"

#include "dbsetup/Setup.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rr::dbsetup::Outcome;
using rr::dbsetup::RunSettings;
// (gtest's Test has a member named Setup, which hides the class in test bodies.)
using DbSetup = rr::dbsetup::Setup;

// Takes the place of the terminal: what the setup writes is collected for the checks, and password
// prompts are answered from a prepared queue. With the default values it behaves as a run without
// a terminal.
class RecordingConsole : public rr::dbsetup::Console {
public:
    std::string output;
    std::vector<std::string> errors;
    bool terminal = false;
    // Used up from the front, one for each prompt. An empty string here is a user pressing Enter,
    // which is not the same as an empty queue, where askPassword returns no value.
    std::deque<std::string> answers;
    std::vector<std::string> prompts;

    void out(const std::string& text) override { output += text; }
    void error(const std::string& message) override { errors.push_back(message); }
    bool interactive() const override { return terminal; }
    std::optional<std::string> askPassword(const std::string& prompt) override
    {
        // Recorded before the queue is looked at, so prompts.size() also counts a question that
        // got no answer.
        prompts.push_back(prompt);
        if (answers.empty()) return std::nullopt;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The settings come from the shared test helper, so that server and user are the test server's;
// only the encoding is set on top.
RunSettings namedSettings(const std::string& database, const std::string& encoding = "UTF8")
{
    RunSettings s = rr::test::NamedModeSettings(database);
    s.encoding = encoding;
    return s;
}

fs::path shippedData() { return fs::path(rr::test::sourceDir()) / "dist" / "data"; }

// Runs a query and gives its single value as text. A missing value becomes the text <null>, so it
// can be compared like any other: the table without a primary key is expected to give exactly
// that.
std::string scalar(rr::data::Connection& db, const std::string& sql)
{
    return db.exec(sql).scalar().value_or("<null>");
}

// Asks for both extensions by name and wants a count of 2; a server that offers just one of them
// counts as having none. It reads what is available for installing, not what a database has
// installed.
bool serverHasPlPerl()
{
    rr::data::Connection db;
    db.open(rr::test::serverParams());
    return scalar(db, "SELECT count(*) FROM pg_available_extensions WHERE name IN ('plperl', 'plperlu')") == "2";
}

// Messages other than the skips of a server without PL/Perl.
std::vector<std::string> unexpectedMessages(const RecordingConsole& console)
{
    // Static, so the server is asked once, at the first call, and the answer serves the rest of
    // the test program.
    static const bool plperl = serverHasPlPerl();
    std::vector<std::string> out;
    // The compared text stops after plperl without a closing quote, so the same prefix also covers
    // plperlu. On a server that has PL/Perl nothing is filtered out, and such a message then fails
    // the test.
    for (const auto& e : console.errors)
        if (plperl || e.rfind("tesvand: pasul \"creare limbaj plperl", 0) != 0) out.push_back(e);
    return out;
}

// Gives step name and message joined by a colon, in the order of the reports, so that a comparison
// with an empty list prints the cause when it fails. Skipped steps are not included.
std::vector<std::string> failures(const DbSetup& s)
{
    std::vector<std::string> out;
    for (const auto& r : s.reports())
        if (r.outcome == Outcome::Failed) out.push_back(r.name + ": " + r.message);
    return out;
}

// One database prepared once for the checks that only read it.
class PreparedDatabase : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the suite, not before each test. The
    // tests share one prepared database, so a test that writes to it has to undo its changes.
    static void SetUpTestSuite()
    {
        database = std::make_unique<rr::test::DatabaseToCreate>("tesvand");
        console = std::make_unique<RecordingConsole>();
        setup = std::make_unique<DbSetup>(namedSettings(database->name()), shippedData(), *console);
        exitCode = setup->run();
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: the setup was built with the console and worked in the
        // database, so it goes before both. PostgreSQL does not drop a database while a connection
        // to it is open.
        setup.reset();
        console.reset();
        database.reset();
    }
    // Each test opens a connection of its own, apart from the one the setup used, so what it reads
    // is what the run really committed.
    static std::unique_ptr<rr::data::Connection> open()
    {
        auto db = std::make_unique<rr::data::Connection>();
        db->open(rr::test::serverParams(database->name()));
        return db;
    }

    // Static because googletest makes a new fixture object for each test, while these must last
    // for the whole suite.
    static inline std::unique_ptr<rr::test::DatabaseToCreate> database;
    static inline std::unique_ptr<RecordingConsole> console;
    static inline std::unique_ptr<DbSetup> setup;
    // Starts at a value that is not success, so a run that never finished cannot look like exit
    // code 0.
    static inline int exitCode = -1;
};

TEST_F(PreparedDatabase, RunsEveryStepOfTheNamedModeInOrder)
{
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(failures(*setup), std::vector<std::string>{});
    EXPECT_EQ(unexpectedMessages(*console), std::vector<std::string>{});
    EXPECT_EQ(console->output, "");

    // The role groups that are missing, no operator role in this mode; the rights at the end.
    const std::string& db = database->name();
    // The whole list of step names is built here and compared at once, so a missing step, an extra
    // one and a changed order all fail. Names holding the database name are put together because
    // that name differs from run to run.
    std::vector<std::string> expected = {"creare baza de date " + db, "conectare la baza de date " + db};
    for (const auto& g : rr::dbsetup::roleGroups()) expected.push_back("creare grup " + g);
    for (const char* l : {"plpgsql", "plperl", "plperlu"}) expected.push_back(std::string("creare limbaj ") + l);
    // Each seeded table takes three steps in this order. The sequence can only be moved past the
    // seed ids once the rows are in.
    for (const char* t : {"caen", "trezorerii", "cor", "zilelucratoare", "coduriboli"}) {
        expected.push_back(std::string("creare tabela ") + t);
        expected.push_back(std::string("date initiale ") + t);
        expected.push_back(std::string("avansare secventa ") + t);
    }
    // These two tables get no seed, so creation is their only step; there are no ids for a
    // sequence to be moved past.
    for (const char* t : {"scheme_salarii", "sarbatori"}) expected.push_back(std::string("creare tabela ") + t);
    for (const char* t : {"utilizatori", "dec112atribute"})
        for (const char* s : {"creare tabela ", "date initiale ", "avansare secventa "})
            expected.push_back(std::string(s) + t);
    expected.push_back("drepturi baza de date " + db);
    // Taken from the tool's own list of shared tables, so a table added there is expected to get a
    // rights step as well, while the creation steps above are written out by hand.
    for (const auto& t : rr::dbsetup::sharedTables()) expected.push_back("drepturi " + t.name);
    expected.push_back("membri grupuri");
    expected.push_back("functii utilizatori");
    expected.push_back("fara createrole administratori");
    std::vector<std::string> names;
    for (const auto& r : setup->reports()) names.push_back(r.name);
    EXPECT_EQ(names, expected);

    auto owned = open();
    auto& c = *owned;
    EXPECT_EQ(scalar(c, "SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()"),
              "UTF8");
    const std::string languages = scalar(c, "SELECT string_agg(lanname, ',' ORDER BY lanname) FROM pg_language");
    // Besides the three languages of the tool, the list holds c, internal and sql, which
    // PostgreSQL has in every database. They are sorted by name, so the order of creation does not
    // matter.
    EXPECT_EQ(languages, serverHasPlPerl() ? "c,internal,plperl,plperlu,plpgsql,sql" : "c,internal,plpgsql,sql");
}

TEST_F(PreparedDatabase, TablesHaveTheirColumnsKeysAndOwners)
{
    // The expected state of one table as the catalog queries below print it: the columns in table
    // order, the primary key as name(column), and the owning role.
    struct Table {
        std::string name, columns, key, owner;
    };
    // Most tables belong to the role the test connects with, whatever its name is; sarbatori and
    // utilizatori are expected to belong to postgres even when another role runs the tool.
    const std::string user = rr::test::serverParams().user;
    // PostgreSQL does not store serial as a type: it becomes an integer, NOT NULL, with a default
    // from a sequence named table_column_seq. For caen the default reads
    // nextval('caen_id_seq'::regclass).
    auto serial = [](const std::string& t) {
        return "id integer NOT NULL DEFAULT nextval('" + t + "_id_seq'::regclass)";
    };
    const std::vector<Table> tables = {
        {"caen", serial("caen") + ", caen character varying(4), descriere character varying(200), tarif numeric(4,3)",
         "cheiePrimaraCaen(id)", user},
        {"trezorerii", serial("trezorerii") + ", cod integer, denumire character varying(70)",
         "cheiePrimaraTrezorerii(id)", user},
        {"cor", serial("cor") + ", cod integer, denumire character varying(200), parentid integer",
         "cheiePrimaraCor(id)", user},
        {"zilelucratoare", "luna smallint, anul smallint, zilelucratoare smallint, " + serial("zilelucratoare"),
         "cheiePrimaraZilelucratoare(id)", user},
        {"coduriboli",
         serial("coduriboli") +
             ", cod smallint, denumire character varying(300), tip boolean, tipnou integer DEFAULT 0, vers integer "
             "DEFAULT 0",
         "cheiePrimaraCoduriboli(id)", user},
        {"scheme_salarii",
         serial("scheme_salarii") +
             ", nume character varying(50) NOT NULL, numefirma character varying(50), directorgeneral character "
             "varying(50), contabilsef character varying(50), judet character varying(25), strada character "
             "varying(25), nr character varying(25), codpostal character varying(25), bloc character varying(10), "
             "scara character varying(10), etaj character varying(5), apartament character varying(3), telefon "
             "character varying(25), email character varying(25), iml character varying(50), localitate character "
             "varying(25), registrucomertului character varying(25), cui character varying(25), luna smallint "
             "DEFAULT 1, anul smallint DEFAULT 2009, versiune_major smallint DEFAULT 0, versiune_minor smallint "
             "DEFAULT 0, versiune_text character varying(25), ziualichidarii smallint, lichidareainluna boolean, b1 "
             "character varying(30), f1 character varying(30), c1 character varying(24), b2 character varying(30), "
             "c2 character varying(24), b3 character varying(30), f3 character varying(30), c3 character "
             "varying(24), f2 character varying(30), prefix smallint DEFAULT 0, sufix smallint DEFAULT 0, sector "
             "numeric(1,0) DEFAULT 0, black_list name[]",
         "cheieprimaraschemesalarii(id)", user},
        {"sarbatori", serial("sarbatori") + ", data date, sarbatoare boolean", "<null>", "postgres"},
        {"utilizatori",
         serial("utilizatori") +
             ", nume character varying(50), salarizare boolean DEFAULT false, personal boolean DEFAULT false, guest "
             "boolean DEFAULT false, administrare boolean DEFAULT false",
         "cheieprimarautilizatori(id)", "postgres"},
        {"dec112atribute", serial("dec112atribute") + ", tip text, att text, def text, vers integer DEFAULT 0",
         "dec112atribute_pkey(id)", user},
    };
    auto owned = open();
    auto& c = *owned;
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        // The cast to regclass makes the server look the name up and raise an error when the table
        // is missing, instead of letting the queries return nothing.
        const std::string rel = "'public." + t.name + "'::regclass";
        // Builds the column list from the catalog. attnum above 0 leaves out the system columns,
        // and dropped columns keep a row in pg_attribute, so they are excluded too. The coalesce
        // is needed because joining text with NULL gives NULL, and string_agg would then silently
        // leave out each column without a default.
        EXPECT_EQ(scalar(c, "SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
                            "CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END || "
                            "coalesce(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), ''), ', ' ORDER BY a.attnum) "
                            "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                            "WHERE a.attrelid = " + rel + " AND a.attnum > 0 AND NOT a.attisdropped"),
                  t.columns);
        // contype 'p' selects the primary key. For sarbatori no row is found, which scalar turns
        // into the expected <null>.
        EXPECT_EQ(scalar(c, "SELECT conname || '(' || (SELECT string_agg(attname, ',') FROM pg_attribute "
                            "WHERE attrelid = conrelid AND attnum = ANY(conkey)) || ')' "
                            "FROM pg_constraint WHERE conrelid = " + rel + " AND contype = 'p'"),
                  t.key);
        EXPECT_EQ(scalar(c, "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = " + rel), t.owner);
    }
}

TEST_F(PreparedDatabase, SeedsAreCompleteWithTheirTellingRows)
{
    auto owned = open();
    auto& c = *owned;
    // The number of rows, which is not always the highest id: trezorerii has 244 rows but its ids
    // go up to 350, so there are gaps in its numbering.
    const std::map<std::string, std::string> counts = {
        {"caen", "615"}, {"trezorerii", "244"}, {"cor", "4247"}, {"zilelucratoare", "216"},
        {"coduriboli", "211"}, {"scheme_salarii", "0"}, {"sarbatori", "0"}, {"utilizatori", "2"},
        {"dec112atribute", "416"},
    };
    for (const auto& [table, count] : counts)
        EXPECT_EQ(scalar(c, "SELECT count(*) FROM public." + table), count) << table;

    // One query that returns a single value, and that value as text. Several facts are joined in
    // one string so that one comparison covers them.
    struct Probe {
        std::string sql, expected;
    };
    // Queries that expect 0 count the rows breaking a rule. For caen the id must equal the number
    // of codes up to and including its own; for the working days, December 2018 gives (2018 -
    // 2001) * 12 + 12 = 216, which is also the number of rows. Years and months are joined as year
    // * 100 + month, so January 2001 reads 200101.
    const std::vector<Probe> probes = {
        // CAEN Rev. 2: one row per class, ids in the order of the code, rates not shipped.
        {"SELECT count(DISTINCT caen) || ' ' || min(caen) || ' ' || max(caen) || ' ' || count(tarif) FROM caen",
         "615 0111 9900 0"},
        {"SELECT id || ' ' || descriere FROM caen WHERE caen = '0111'",
         "1 Cultivarea cerealelor (exclusiv orez) plantelor leguminoase și a plantelor producătoare de semințe "
         "oleaginoase"},
        {"SELECT count(*) FROM caen WHERE id <> (SELECT count(*) FROM caen c2 WHERE c2.caen <= caen.caen)", "0"},
        // COR 2024: six-digit codes, each once, parentid never set.
        {"SELECT count(DISTINCT cod) || ' ' || min(cod) || ' ' || max(cod) || ' ' || count(parentid) FROM cor",
         "4247 111101 962913 0"},
        {"SELECT id || ' ' || denumire FROM cor WHERE cod = 111110",
         "10 presedinte Înalta Curte de Casatie si Justitie"},
        // The treasury units named: the first county, Bucharest and its sectors, the centre.
        {"SELECT string_agg(id || '/' || cod, ' ' ORDER BY id) FROM trezorerii "
         "WHERE id IN (1, 2, 13, 335, 343, 344, 345, 346, 347, 348, 349, 350)",
         "1/1 2/2 13/20 335/690 343/700 344/701 345/702 346/703 347/704 348/705 349/706 350/999"},
        {"SELECT rtrim(denumire) FROM trezorerii WHERE id = 350", " Trezoreria centrala"},
        {"SELECT rtrim(denumire) FROM trezorerii WHERE cod = 706", " Trezorerie operativa Sector 6"},
        // Working days: id = (year - 2001) * 12 + month, January 2001 to December 2018.
        {"SELECT count(*) FROM zilelucratoare WHERE id <> (anul - 2001) * 12 + luna", "0"},
        {"SELECT min(anul * 100 + luna) || '-' || max(anul * 100 + luna) FROM zilelucratoare", "200101-201812"},
        {"SELECT string_agg(zilelucratoare::text, ' ' ORDER BY luna) FROM zilelucratoare WHERE anul = 2008",
         "21 21 21 21 21 21 23 21 22 23 20 20"},
        {"SELECT zilelucratoare FROM zilelucratoare WHERE anul = 2017 AND luna = 12", "18"},
        {"SELECT sum(zilelucratoare) FROM zilelucratoare", "4598"},
        // Disease codes: the rows named, blank first and ";" last.
        {"SELECT string_agg(id || '/' || cod || '/' || tip || '/' || denumire, '|' ORDER BY id) FROM coduriboli "
         "WHERE id IN (1, 176, 211)",
         "1/1/true/ arsurile;|176/1/false/ amibiaza (dizenterie amibiana);|211/36/false/ infectia HIV;"},
        // Users: postgres administers, gestiune has no right.
        {"SELECT string_agg(concat_ws(',', id, nume, salarizare, personal, guest, administrare), ' ' ORDER BY id) "
         "FROM utilizatori",
         "1,postgres,f,f,f,t 2,gestiune,f,f,f,f"},
    };
    for (const auto& p : probes) EXPECT_EQ(scalar(c, p.sql), p.expected) << p.sql;
}

TEST_F(PreparedDatabase, SequencesStandPastTheSeedIds)
{
    // An insert that leaves the id out, and the id the sequence must then hand out.
    struct Case {
        std::string insert, id;
    };
    // The expected id is one more than the highest seeded id, not one more than the row count:
    // trezorerii has 244 rows, but its last id is 350, so the next is 351. A sequence left at its
    // start would hand out ids that the seed already uses.
    const std::vector<Case> cases = {
        {"INSERT INTO caen (caen) VALUES ('9999') RETURNING id", "616"},
        {"INSERT INTO trezorerii (cod) VALUES (1000) RETURNING id", "351"},
        {"INSERT INTO cor (cod) VALUES (999999) RETURNING id", "4248"},
        {"INSERT INTO zilelucratoare (luna, anul, zilelucratoare) VALUES (1, 2019, 21) RETURNING id", "217"},
        {"INSERT INTO coduriboli (cod, tip) VALUES (37, false) RETURNING id", "212"},
        {"INSERT INTO utilizatori (nume) VALUES ('ana') RETURNING id", "3"},
        {"INSERT INTO dec112atribute (tip, att, def, vers) VALUES ('x', 'y', 'z', 201901) RETURNING id", "417"},
    };
    auto owned = open();
    auto& c = *owned;
    for (const auto& k : cases) {
        // The rollback takes the new row away again, so the row counts stay true for the other
        // tests. PostgreSQL does not roll back nextval, so the number itself stays used.
        c.begin();
        EXPECT_EQ(scalar(c, k.insert), k.id) << k.insert;
        c.rollback();
    }
}

TEST_F(PreparedDatabase, SecondRunChangesNothing)
{
    // Taken just before the second run, so that only what this run does can make the two
    // fingerprints differ.
    const std::string before = rr::test::databaseFingerprint(database->name(), false);
    RecordingConsole again;
    DbSetup second(namedSettings(database->name()), shippedData(), again);
    EXPECT_EQ(second.run(), 0);
    EXPECT_EQ(unexpectedMessages(again), std::vector<std::string>{});
    for (const auto& r : second.reports()) {
        // The connection is a step of each run and leaves nothing behind in the database, so its
        // outcome is not held to InPlace.
        if (r.name.rfind("conectare", 0) == 0) continue;
        // A language the server lacks is skipped again; everything else is in place.
        if (r.outcome != Outcome::Skipped) {
            EXPECT_EQ(r.outcome, Outcome::InPlace) << r.name;
        }
    }
    // The outcomes are only what the tool says about itself; the fingerprint compares the database
    // before and after.
    EXPECT_EQ(rr::test::databaseFingerprint(database->name(), false), before);
}

// The public script the program runs at start gives the disease codes the family and version
// columns the disease-code picker reads: on a server prepared now (the columns there, the
// seeded rows without a family) and on one prepared before them (the columns missing). A
// family or version already set stays. Run inside a transaction that is rolled back.
TEST_F(PreparedDatabase, ThePublicScriptGivesTheDiseaseCodesTheirFamilies)
{
    std::ifstream in(std::filesystem::path(rr::test::sourceDir()) / "sql" / "public" / "principal.sql");
    // Reads the file unchanged, blanks and line breaks included. The extra parentheses around the
    // first argument keep the line from being parsed as a function declaration.
    const std::string principal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty string. Stopping here names that cause, instead
    // of letting the checks below fail on a script that did nothing.
    ASSERT_FALSE(principal.empty());
    auto owned = open();
    auto& c = *owned;
    // Gives one entry for each pair of family and version, written tipnou:vers:rows and sorted as
    // text. 2:0:36 means 36 rows of family 2 in version 0.
    const std::string families =
        "SELECT string_agg(k, ' ' ORDER BY k) FROM (SELECT tipnou || ':' || vers || ':' || count(*) AS k "
        "FROM coduriboli GROUP BY tipnou, vers) x";
    // Prints type and default of just the two columns, in table order. Both cases must end with
    // the same text, whether the columns were there before or the script had to add them.
    const std::string columns =
        "SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod) || coalesce(' DEFAULT ' || "
        "pg_get_expr(d.adbin, d.adrelid), ''), ', ' ORDER BY attnum) FROM pg_attribute a LEFT JOIN pg_attrdef d "
        "ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE a.attrelid = 'public.coduriboli'::regclass "
        "AND attname IN ('tipnou', 'vers') AND NOT attisdropped";
    // A starting state: the statement that brings the table there, or nothing when the table stays
    // as the tool prepared it.
    struct Case {
        std::string name, before;
    };
    const std::vector<Case> cases = {
        {"prepared now", ""},
        {"prepared before the columns", "ALTER TABLE coduriboli DROP COLUMN tipnou, DROP COLUMN vers"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.begin();
        // The counts by family can only be read while the columns exist, so only the first case
        // checks its starting point: all 211 seeded rows with both defaults.
        if (!k.before.empty()) c.exec(k.before);
        else EXPECT_EQ(scalar(c, families), "0:0:211");
        c.exec(principal);
        EXPECT_EQ(scalar(c, columns), "tipnou integer DEFAULT 0, vers integer DEFAULT 0");
        // 175 emergencies, 36 infectious diseases, all of the first version; the infectious
        // diseases also for allowance code 51
        EXPECT_EQ(scalar(c, families), "1:0:175 2:0:36 3:0:36");
        // a code of allowance code 51 and a later version keep theirs when the script runs again
        c.exec("INSERT INTO coduriboli (cod, denumire, tip, tipnou, vers) VALUES "
               "(901, 'izolare', false, 3, 0), (1, 'arsurile (2021)', true, 1, 202104)");
        // The second run must add nothing and overwrite nothing. Family 3 goes from 36 to 37 only
        // through the row 901 inserted above, and the row of version 202104 stays a group of its
        // own.
        c.exec(principal);
        EXPECT_EQ(scalar(c, families), "1:0:175 1:202104:1 2:0:36 3:0:37");
        // PostgreSQL rolls back table changes as well, so the dropped columns come back and the
        // next case starts from the prepared table.
        c.rollback();
    }
}

// A program administrator made by an earlier version, with the create-role attribute and the
// ADMIN OPTION on the program's groups, keeps its groups but loses both at the next run; a role
// that is not one of the program's users keeps its attributes.
TEST_F(PreparedDatabase, ARunTakesTheCreateRoleRightsFromTheOlderAdministrators)
{
    // Roles belong to the whole server, not to the test's database. The process number keeps test
    // programs running at the same time apart, and the DROP below clears what an interrupted run
    // with the same number left behind.
    const std::string pid = std::to_string(::getpid());
    const std::string admin = "rrt_oldadm_" + pid, stranger = "rrt_stranger_" + pid;
    auto owned = open();
    auto& c = *owned;
    // Both roles get the same attributes and the same grants. The row in utilizatori that follows
    // is the only difference between them, so it alone can explain a different result.
    for (const std::string& r : {admin, stranger}) {
        c.exec("DROP ROLE IF EXISTS " + c.quoteIdentifier(r));
        c.exec("CREATE ROLE " + c.quoteIdentifier(r) + " LOGIN CREATEROLE");
        c.exec("GRANT varnelt, varneltvizualizare TO " + c.quoteIdentifier(r) + " WITH ADMIN OPTION");
    }
    c.execParams("INSERT INTO public.utilizatori (nume, administrare) VALUES ($1, true)", {admin});
    // Writes a role as createrole:group=admin option, with the groups sorted by name, for example
    // true:varnelt=true. The joins are inner, so a role that belongs to no group gives no row and
    // therefore <null>.
    auto attributes = [&](const std::string& role) {
        return scalar(c, "SELECT u.rolcreaterole::text || ':' || string_agg(g.rolname || '=' || m.admin_option::text, ',' "
                         "ORDER BY g.rolname) FROM pg_roles u JOIN pg_auth_members m ON m.member = u.oid "
                         "JOIN pg_roles g ON g.oid = m.roleid WHERE u.rolname = " + c.quoteLiteral(role) +
                         " GROUP BY u.rolcreaterole");
    };
    // Confirms the starting point; without it the check after the run could pass although the
    // rights had never been there.
    ASSERT_EQ(attributes(admin), "true:varnelt=true,varneltvizualizare=true");

    RecordingConsole again;
    DbSetup second(namedSettings(database->name()), shippedData(), again);
    EXPECT_EQ(second.run(), 0);
    EXPECT_EQ(failures(second), std::vector<std::string>{});
    // (the run's group step gives the administrator every group of the program, none to administer)
    EXPECT_EQ(attributes(admin), "false:varnelt=false,varneltinserare=false,varneltmodificare=false,"
                                 "varneltstergere=false,varneltvizualizare=false");
    // The same role definition without a row in utilizatori: the run neither takes its rights nor
    // adds it to further groups.
    EXPECT_EQ(attributes(stranger), "true:varnelt=true,varneltvizualizare=true");

    // The database is shared by the suite and the roles by the server, so both are cleaned up by
    // hand; this test has no transaction that could be rolled back, since the second run works
    // through its own connection.
    c.execParams("DELETE FROM public.utilizatori WHERE nume = $1", {admin});
    for (const std::string& r : {admin, stranger}) c.exec("DROP ROLE IF EXISTS " + c.quoteIdentifier(r));
}

TEST(TesvandNamedMode, SeedTextsFitTheDatabaseEncoding)
{
    // An encoding with the two probe texts as they must read back from a database that uses it.
    struct Case {
        std::string encoding, caen0111, cor111110;
    };
    // SQL_ASCII means that PostgreSQL converts nothing and stores the bytes as sent, so the texts
    // of the seed file come back unchanged, comma-below letters included.
    const std::vector<Case> cases = {
        // Comma-below letters become the cedilla ones of the Romanian code pages.
        {"LATIN2", "Cultivarea cerealelor (exclusiv orez) plantelor leguminoase şi a plantelor producătoare de "
                   "seminţe oleaginoase",
         "presedinte Înalta Curte de Casatie si Justitie"},
        // Without them, the plain letters; Î is in Latin-1.
        {"LATIN1", "Cultivarea cerealelor (exclusiv orez) plantelor leguminoase si a plantelor producatoare de "
                   "seminte oleaginoase",
         "presedinte Înalta Curte de Casatie si Justitie"},
        {"SQL_ASCII", "Cultivarea cerealelor (exclusiv orez) plantelor leguminoase și a plantelor producătoare de "
                      "semințe oleaginoase",
         "presedinte Înalta Curte de Casatie si Justitie"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.encoding);
        // The encoding of a PostgreSQL database is fixed when it is created, so each case needs a
        // new one, made by the run itself.
        rr::test::DatabaseToCreate database("tesvand_enc");
        RecordingConsole console;
        DbSetup setup(namedSettings(database.name(), k.encoding), shippedData(), console);
        EXPECT_EQ(setup.run(), 0);
        EXPECT_EQ(failures(setup), std::vector<std::string>{});
        rr::data::Connection c;
        c.open(rr::test::serverParams(database.name()));
        EXPECT_EQ(scalar(c, "SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()"),
                  k.encoding);
        EXPECT_EQ(scalar(c, "SELECT descriere FROM caen WHERE caen = '0111'"), k.caen0111);
        EXPECT_EQ(scalar(c, "SELECT denumire FROM cor WHERE cod = 111110"), k.cor111110);
        // The full count shows that no row was lost or refused because of a letter the encoding
        // does not have.
        EXPECT_EQ(scalar(c, "SELECT count(*) FROM cor"), "4247");
    }
}

TEST(TesvandNamedMode, TablesMadeEarlierByHand)
{
    // Unlike the name handed out by DatabaseToCreate, this database is already there, so tables
    // can be put in before the tool runs.
    rr::test::TempDatabase database("tesvand_hand");
    {
        rr::data::Connection c;
        // The connection lives only inside this block and is closed before the setup starts.
        c.open(database.params());
        // caen as the tool makes it, but empty; cor with other columns; utilizatori with a
        // user of its own.
        c.exec("CREATE TABLE caen (id serial NOT NULL, caen varchar(4), descriere varchar(200), "
               "tarif numeric(4,3), CONSTRAINT \"cheiePrimaraCaen\" PRIMARY KEY (id));"
               "CREATE TABLE cor (id integer PRIMARY KEY, nume text);"
               "CREATE TABLE utilizatori (id serial PRIMARY KEY, nume varchar(50), salarizare boolean DEFAULT false, "
               "personal boolean DEFAULT false, guest boolean DEFAULT false, administrare boolean DEFAULT false);"
               "INSERT INTO utilizatori (id, nume) VALUES (5, 'ana');");
    }
    RecordingConsole console;
    DbSetup setup(namedSettings(database.name()), shippedData(), console);
    // A failed step does not end the run, but it does decide the exit code.
    EXPECT_EQ(setup.run(), rr::dbsetup::kExitStepFailed);

    // The one failure is told with the step and the server's text; the other steps went on.
    EXPECT_EQ(failures(setup), std::vector<std::string>{
                                   "date initiale cor: ERROR:  column \"cod\" of relation \"cor\" does not exist"});
    EXPECT_EQ(unexpectedMessages(console),
              std::vector<std::string>{
                  "tesvand: pasul \"date initiale cor\" a esuat: ERROR:  column \"cod\" of relation \"cor\" does "
                  "not exist"});

    rr::data::Connection c;
    c.open(database.params());
    // The table was there but empty, so it is seeded like a new one.
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM caen"), "615");
    // The seed failed on the missing column cod, and nothing of it stays behind. The three counts
    // and checks that follow belong to steps after this one and show that the run continued.
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM cor"), "0");
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM zilelucratoare"), "216");
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM coduriboli"), "211");
    // to_regclass gives NULL for a name that does not exist, where a cast to regclass would raise
    // an error.
    EXPECT_EQ(scalar(c, "SELECT to_regclass('public.sarbatori') IS NOT NULL"), "t");
    // A table with rows keeps them, and its sequence moves past them.
    EXPECT_EQ(scalar(c, "SELECT string_agg(id || ' ' || nume, ',') FROM utilizatori"), "5 ana");
    // The row ana was inserted with its id 5 written out, which does not move the sequence; left
    // alone it would hand out 1. After the run it stands past 5 and gives 6.
    EXPECT_EQ(scalar(c, "INSERT INTO utilizatori (nume) VALUES ('ion') RETURNING id"), "6");
}

TEST(TesvandNamedMode, SeedFilesComeFromTheDataFolder)
{
    // The process number keeps parallel runs apart, and the folder is emptied first so that files
    // of an earlier run cannot stand in for the one meant to be missing.
    const fs::path dir = fs::temp_directory_path() / ("rrt_tesvand_data_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // 600 good classes, then one whose code is too long: the whole seed is refused.
        std::ofstream caen(dir / "caen.csv");
        caen << "id,caen,descriere,tarif\n";
        // Codes 1001 to 1600 have four characters and fit varchar(4); the 12345 after them has
        // five. The bad row stands last, so 600 good rows have already gone by when it is refused.
        for (int i = 1; i <= 600; ++i) caen << i << "," << 1000 + i << ",Clasa " << i << ",0.500\n";
        caen << "601,12345,Prea lung,0.500\n";
        // Ids 7 and 9 leave a gap and do not start at 1, which shows that the ids come from the
        // file and not from the sequence. The comma inside the quotes must stay part of the name.
        std::ofstream(dir / "trezorerii.csv") << "id,cod,denumire\n7,42,\"Trezorerie, de proba\"\n9,43,Alta\n";
        std::ofstream(dir / "coduriboli.csv") << "id,cod,denumire,tip\n1,1,\" arsurile;\"\n";
        // cor.csv is missing.
    }
    rr::test::DatabaseToCreate database("tesvand_files");
    RecordingConsole console;
    DbSetup setup(namedSettings(database.name()), dir, console);
    EXPECT_EQ(setup.run(), rr::dbsetup::kExitStepFailed);

    const auto failed = failures(setup);
    // ASSERT, because the lines below read three elements by index; with fewer of them they would
    // read past the end.
    ASSERT_EQ(failed.size(), 3u) << ::testing::PrintToString(failed);
    // The three failures have three sources, in the order of the steps: the server refusing a
    // value, a file that is not there, and the reader refusing a malformed file.
    EXPECT_EQ(failed[0], "date initiale caen: ERROR:  value too long for type character varying(4)");
    EXPECT_EQ(failed[1], "date initiale cor: lipseste fisierul " + (dir / "cor.csv").string() +
                             " (dosarul data al instalarii; vezi variabila RIRADUR_HOME)");
    EXPECT_EQ(failed[2], "date initiale coduriboli: " + (dir / "coduriboli.csv").string() +
                             ", randul 2: 3 campuri in loc de 4");

    rr::data::Connection c;
    c.open(rr::test::serverParams(database.name()));
    // All or nothing: the 600 good classes are gone together with the bad one, so the table is
    // still empty and can be seeded in full by a later run.
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM caen"), "0");
    EXPECT_EQ(scalar(c, "SELECT string_agg(id || '/' || cod || '/' || denumire, '|' ORDER BY id) FROM trezorerii"),
              "7/42/Trezorerie, de proba|9/43/Alta");
    // The folder has no file for zilelucratoare or utilizatori, yet both are filled and neither is
    // among the failures: their rows do not depend on this folder.
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM zilelucratoare"), "216");
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM utilizatori"), "2");
    fs::remove_all(dir);
}

TEST(TesvandLanguages, LanguageTheServerLacksIsSkippedAndTheRunGoesOn)
{
    rr::test::TempDatabase database("tesvand_lang");
    RecordingConsole console;
    DbSetup setup(namedSettings(database.name()), shippedData(), console);
    // Here the steps are called one at a time instead of through run(), so the connection they
    // work on has to be opened first. Opened this way it adds no report, which is why exactly two
    // are expected below.
    setup.dm.connect(database.name());
    setup.createLanguage("plnotinstalled");
    setup.createLanguage("plpgsql");

    ASSERT_EQ(setup.reports().size(), 2u);
    EXPECT_EQ(setup.reports()[0].outcome, Outcome::Skipped);
    EXPECT_EQ(setup.reports()[1].outcome, Outcome::InPlace);
    // Only the skipped language is told to the user; one that is already in place gives a report
    // but no message.
    ASSERT_EQ(console.errors.size(), 1u);
    EXPECT_EQ(console.errors[0].rfind("tesvand: pasul \"creare limbaj plnotinstalled\" a fost sarit: serverul nu are "
                                      "limbajul plnotinstalled",
                                      0),
              0u)
        << console.errors[0];
    // A skipped step is not a failure, so the exit code stays 0.
    EXPECT_EQ(setup.exitCode(), 0);
}

TEST(TesvandOperatorRole, CreatedOnlyWithAPasswordGivenOrTyped)
{
    // One way of giving or not giving the password: by option or typed at a terminal, with the
    // outcome, the number of questions asked and a part of the message expected from it.
    struct Case {
        std::string label;
        std::string option;
        bool terminal;
        std::deque<std::string> answers;
        Outcome outcome;
        size_t prompts;
        std::string message;
    };
    // The option is used without any question. Typing takes two prompts because the password is
    // repeated, but a bare Enter at the first one ends the step, so that case expects 1 prompt and
    // not 2.
    const std::vector<Case> cases = {
        {"option", "Op-pass-1", false, {}, Outcome::Done, 0, ""},
        {"none, no terminal", "", false, {}, Outcome::Skipped, 0, "nu s-a dat o parola pentru rolul gestiune"},
        {"typed twice", "", true, {"Op-pass-2", "Op-pass-2"}, Outcome::Done, 2, ""},
        {"typed differently", "", true, {"Op-pass-3", "other"}, Outcome::Skipped, 2, "cele doua parole nu coincid"},
        {"Enter", "", true, {""}, Outcome::Skipped, 1, "nu s-a dat o parola pentru rolul gestiune"},
    };
    rr::data::Connection probe;
    probe.open(rr::test::serverParams());
    // The test has to see the role appear and, in other cases, stay absent. On a server that
    // already has it neither can be shown, so the test is skipped and the existing role is left
    // alone.
    if (scalar(probe, "SELECT count(*) FROM pg_roles WHERE rolname = 'gestiune'") != "0")
        GTEST_SKIP() << "the server has a role gestiune already";

    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        RecordingConsole console;
        console.terminal = k.terminal;
        console.answers = k.answers;
        // Roles are common to all databases of the server, so the postgres database serves and
        // none has to be created.
        RunSettings settings = namedSettings("postgres");
        settings.gestiunePassword = k.option;
        DbSetup setup(settings, shippedData(), console);
        setup.dm.connect("postgres");
        // A reference to the setup's own connection: the transaction opened here encloses what the
        // steps do, and the checks below see the role before it is committed, which another
        // connection could not.
        auto& db = setup.dm.db;
        // Roles belong to the whole server: everything here is rolled back.
        db.begin();
        // The groups come first, because the operator role becomes a member of varnelt, and a
        // grant needs that group to exist.
        setup.createGroups();
        setup.createOperatorRole();
        // Stops the test when there are no reports, since back() on an empty vector is undefined.
        ASSERT_FALSE(setup.reports().empty());
        const auto& last = setup.reports().back();
        EXPECT_EQ(last.name, "creare rol gestiune");
        EXPECT_EQ(last.outcome, k.outcome) << last.message;
        EXPECT_EQ(console.prompts.size(), k.prompts);
        if (k.outcome == Outcome::Done) {
            // concat_ws writes booleans as t and f: the role may log in, is no superuser, and may
            // create databases and roles.
            EXPECT_EQ(scalar(db, "SELECT concat_ws(',', rolcanlogin, rolsuper, rolcreatedb, rolcreaterole) "
                                 "FROM pg_roles WHERE rolname = 'gestiune'"),
                      "t,f,t,t");
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                 "JOIN pg_roles u ON u.oid = m.member WHERE g.rolname = 'varnelt' "
                                 "AND u.rolname = 'gestiune'"),
                      "1");
            // The server holds only the hash; the clear text never went into a statement.
            const std::string stored = scalar(db, "SELECT rolpassword FROM pg_authid WHERE rolname = 'gestiune'");
            EXPECT_EQ(stored.rfind("SCRAM-SHA-256$", 0), 0u) << stored;
            // Looks for the beginning that both accepted passwords have in common, so one check
            // serves the option case and the typed one.
            EXPECT_EQ(stored.find("Op-pass"), std::string::npos);
            EXPECT_EQ(console.errors, std::vector<std::string>{});
        } else {
            // A skipped step leaves no role behind, not even one without a password, and gives its
            // reason in a single message.
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM pg_roles WHERE rolname = 'gestiune'"), "0");
            ASSERT_EQ(console.errors.size(), 1u);
            EXPECT_NE(console.errors[0].find(k.message), std::string::npos) << console.errors[0];
        }
        EXPECT_EQ(setup.exitCode(), 0);
        // Takes back the role together with any groups just made, so the next case again starts on
        // a server without gestiune.
        db.rollback();
    }
}

} // namespace
