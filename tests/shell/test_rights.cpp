// The rights the server holds: the role groups, the users' memberships that the set-up tool
// gives from `utilizatori`, and what each kind of user may do on the company schemas and the
// shared tables, with login roles of this test's own (dropped at the end) working through the
// program's own routines: the company monitor and the upgrade of a company.

#include "data/CompanyUpgrade.h"
#include "data/UsageLog.h"
#include "dbsetup/Setup.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "support/PreparedServer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

using namespace rr::data;

namespace {

using rr::test::QuietConsole;

std::string scalar(Connection& db, const std::string& sql) { return db.exec(sql).scalar().value_or("<null>"); }

// The login roles of this run, one per kind of user, each named in `utilizatori` with its rights.
struct User {
    std::string kind;
    bool administrare, salarizare, personal, guest;
};
const std::vector<User>& users()
{
    static const std::vector<User> all = {
        {"vizitator", false, false, false, true},
        {"salarizare", false, true, false, false},
        {"personal", false, false, true, false},
        {"admin", true, false, false, false},
        // makes a company and is dropped afterwards
        {"autor", true, false, false, false},
    };
    return all;
}
std::string roleOf(const std::string& kind) { return "rrt_rights_" + std::to_string(::getpid()) + "_" + kind; }

// One workstation: the installation folder, the three data modules connected as `role` (the
// server's own user when empty) with the start-up's preparation of the server, the monitor.
class Workstation {
public:
    Workstation(const std::string& database, const std::string& role)
        : install_("rights", "[Configurari]\nfirma=0\n"), modules_(install_.path().string())
    {
        Tdm& dm = modules_.dm();
        dm.versiuneMajor = rr::kVersionMajor;
        dm.versiuneMinor = rr::kVersionMinor;
        auto p = rr::test::serverParams(database);
        if (!role.empty()) p.user = role;
        dm.db.open(p);
        rr::shell::PrepareServer(dm);
        monitor = std::make_unique<rr::shell::CompanyMonitor>(modules_, install_.file("app.ini"), install_.file("update.xml"));
    }
    ~Workstation()
    {
        monitor.reset();
        modules_.dm().xmlSalarii.discardChanges();
    }
    Tdm& dm() { return modules_.dm(); }
    DataModules& modules() { return modules_; }
    const rr::test::InstallationFolder& install() const { return install_; }
    std::unique_ptr<rr::shell::CompanyMonitor> monitor;

private:
    rr::test::InstallationFolder install_;
    DataModules modules_;
};

class RightsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<rr::test::PreparedDatabase>("rights");
        Connection db;
        db.open(database->params());
        for (const auto& u : users()) {
            db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(roleOf(u.kind)));
            db.exec("CREATE ROLE " + db.quoteIdentifier(roleOf(u.kind)) + " LOGIN");
            db.execParams("INSERT INTO utilizatori (nume, administrare, salarizare, personal, guest) VALUES ($1, $2, $3, $4, $5)",
                          {roleOf(u.kind), u.administrare, u.salarizare, u.personal, u.guest});
        }
        // The memberships of the rights, as the set-up tool gives them.
        QuietConsole console;
        rr::dbsetup::Setup setup(rr::test::NamedModeSettings(database->name()), {}, console);
        setup.dm.connect(database->name());
        setup.grantMemberships();
        membershipsStep = setup.reports().back().outcome;
    }
    static void TearDownTestSuite()
    {
        Connection db;
        db.open(rr::test::serverParams());
        for (const auto& u : users()) {
            try {
                db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(roleOf(u.kind)));
            } catch (const DbError& e) {
                ADD_FAILURE() << roleOf(u.kind) << ": " << e.what();
            }
        }
        database.reset();
    }
    void SetUp() override
    {
        admin.open(database->params());
        admin.exec("DO $$ DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace WHERE nspname LIKE 'salarii%' "
                   "LOOP EXECUTE format('DROP SCHEMA %I CASCADE', s); END LOOP; END $$;"
                   "DELETE FROM public.scheme_salarii; ALTER SEQUENCE public.scheme_salarii_id_seq RESTART;");
    }

    // A company made and opened (so upgraded) by the given user; returns its schema.
    static std::string openedCompany(Workstation& w)
    {
        rr::ScriptedDialogs dialogs;
        rr::DialogServiceGuard guard(&dialogs);
        w.monitor->show();
        dialogs.answer({true});
        EXPECT_TRUE(w.monitor->add()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_TRUE(w.monitor->open()) << ::testing::PrintToString(dialogs.texts());
        rr::shell::PrepareWorkingMonth(w.modules());
        return w.dm().numeSchema;
    }

    // Objects of the schema that do not belong to varnelt, the schema itself included.
    std::string notOwnedByTheGroup(const std::string& schema)
    {
        return scalar(admin, "SELECT count(*) FROM (SELECT nspowner AS o FROM pg_namespace WHERE nspname = '" + schema +
                                 "' UNION ALL SELECT relowner FROM pg_class WHERE relnamespace = '" + schema +
                                 "'::regnamespace UNION ALL SELECT proowner FROM pg_proc WHERE pronamespace = '" + schema +
                                 "'::regnamespace) x WHERE o <> 'varnelt'::regrole");
    }

    static inline std::unique_ptr<rr::test::PreparedDatabase> database;
    static inline rr::dbsetup::Outcome membershipsStep = rr::dbsetup::Outcome::Failed;
    Connection admin;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

// What `sql` does for the user connected on `db`: "ok", or the SQLSTATE of the refusal.
std::string attempt(Connection& db, const std::string& sql)
{
    Transaction tx(db);
    try {
        db.exec(sql);
        return "ok";
    } catch (const DbError& e) {
        return e.sqlState();
    }
}

} // namespace

TEST_F(RightsTest, EachRightMakesTheUserAMemberOfItsGroups)
{
    EXPECT_EQ(membershipsStep, rr::dbsetup::Outcome::Done);
    const std::map<std::string, std::string> expected = {
        {"vizitator", "varneltvizualizare"},
        {"salarizare", "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
        {"personal", "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
        {"admin", "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
        {"autor", "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
    };
    for (const auto& [kind, groups] : expected) {
        EXPECT_EQ(scalar(admin, "SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM pg_auth_members m "
                                "JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles u ON u.oid = m.member "
                                "WHERE u.rolname = '" + roleOf(kind) + "'"),
                  groups)
            << kind;
        EXPECT_EQ(scalar(admin, "SELECT rolsuper::text FROM pg_roles WHERE rolname = '" + roleOf(kind) + "'"), "false");
    }
    // Given once: the step finds them in place.
    QuietConsole console;
    rr::dbsetup::Setup again(rr::test::NamedModeSettings(database->name()), {}, console);
    again.dm.connect(database->name());
    again.grantMemberships();
    EXPECT_EQ(again.reports().back().outcome, rr::dbsetup::Outcome::InPlace) << again.reports().back().message;
}

TEST_F(RightsTest, AVisitorReadsAndOpensButTheServerRefusesItsWrites)
{
    Workstation owner(database->name(), "");
    const std::string schema = openedCompany(owner);
    ASSERT_EQ(schema, "salarii0001");

    Workstation visitor(database->name(), roleOf("vizitator"));
    ASSERT_TRUE(visitor.dm().guest);
    visitor.monitor->show();
    EXPECT_EQ(visitor.dm().tMonitor.recordCount(), 1) << "the company list is readable";
    // The opening writes its usage rows and the month's parameters through the server's
    // routines for them.
    ASSERT_TRUE(visitor.monitor->open()) << ::testing::PrintToString(dialogs.texts());
    rr::shell::PrepareWorkingMonth(visitor.modules());
    for (const auto& shown : dialogs.shown()) EXPECT_EQ(shown.kind, rr::DialogKind::Information) << shown.text;
    LogUsage(visitor.dm(), "fVizita", "SHOW");
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM salarii0001.log WHERE acces = 'Vizita'"), "1");

    Connection& db = visitor.dm().db;
    struct Case {
        std::string sql, outcome;
    };
    const std::vector<Case> cases = {
        {"SELECT count(*) FROM public.scheme_salarii", "ok"},
        {"SELECT count(*) FROM salarii0001.personal", "ok"},
        {"SELECT count(*) FROM public.caen", "ok"},
        {"INSERT INTO salarii0001.personal (marca, nume) VALUES ('901', 'VIZITATOR')", "42501"},
        {"UPDATE salarii0001.personal SET nume = 'X'", "42501"},
        {"UPDATE salarii0001.parametri SET numeluna = numeluna", "42501"},
        {"DELETE FROM salarii0001.impozitar", "42501"},
        {"INSERT INTO salarii0001.log (acces, tip) VALUES ('x', 'y')", "42501"},
        {"INSERT INTO public.caen (caen, descriere) VALUES ('9998', 'x')", "42501"},
        {"UPDATE public.scheme_salarii SET numefirma = 'ALTA'", "42501"},
        {"UPDATE public.scheme_salarii SET luna = luna, anul = anul", "42501"},
        {"SELECT salarii0001.luna_lucru_schimba(1, 2020)", "42501"},
        {"SELECT * FROM salarii0001.inchidere_luna_blocheaza()", "42501"},
        {"UPDATE public.utilizatori SET administrare = true", "42501"},
        {"DELETE FROM salarii0001.parametri", "42501"},
        // the emptying of the listing by cause's table asks for the clerks' rights on it
        {"SELECT salarii0001.golire_arhiva()", "42501"},
        {"TRUNCATE salarii0001.arhiva", "42501"},
    };
    for (const auto& c : cases) EXPECT_EQ(attempt(db, c.sql), c.outcome) << c.sql;
}

TEST_F(RightsTest, AClerkWritesPayLinesButNotTheSchemaNorTheUsers)
{
    Workstation owner(database->name(), "");
    openedCompany(owner);

    Workstation clerk(database->name(), roleOf("salarizare"));
    ASSERT_TRUE(clerk.dm().salarizare);
    clerk.monitor->show();
    ASSERT_TRUE(clerk.monitor->open()) << ::testing::PrintToString(dialogs.texts());
    Connection& db = clerk.dm().db;
    const std::string person =
        db.exec("INSERT INTO salarii0001.personal (marca, nume, prenume) VALUES ('7', 'POP', 'ION') RETURNING id").scalar().value_or("");
    ASSERT_FALSE(person.empty());
    struct Case {
        std::string sql, outcome;
    };
    const std::vector<Case> cases = {
        {"INSERT INTO salarii0001.salarizare (idpers, luna, anul) VALUES (" + person + ", 1, 2021)", "ok"},
        {"UPDATE salarii0001.salarizare SET orelucrate = 168 WHERE idpers = " + person, "ok"},
        {"DELETE FROM salarii0001.salarizare WHERE idpers = " + person, "ok"},
        {"DROP SCHEMA salarii0001 CASCADE", "42501"},
        {"DROP TABLE salarii0001.salarizare", "42501"},
        {"ALTER TABLE salarii0001.salarizare ADD COLUMN alta integer", "42501"},
        {"CREATE SCHEMA salarii0099", "42501"},
        {"UPDATE public.utilizatori SET administrare = true WHERE nume = session_user", "42501"},
        {"INSERT INTO public.utilizatori (nume, administrare) VALUES ('altul', true)", "42501"},
        {"DELETE FROM public.scheme_salarii", "42501"},
        // arhiva is emptied with TRUNCATE through its function only
        {"INSERT INTO salarii0001.arhiva (marca, data, minute) VALUES ('001000007', '2021-01-04', 60)", "ok"},
        {"SELECT salarii0001.golire_arhiva()", "ok"},
        {"TRUNCATE salarii0001.arhiva", "42501"},
        {"TRUNCATE salarii0001.salarizare", "42501"},
    };
    for (const auto& c : cases) EXPECT_EQ(attempt(db, c.sql), c.outcome) << c.sql;

    // Deleting the company is the administrators' own; so is making one.
    dialogs.clear();
    EXPECT_FALSE(clerk.monitor->remove());
    EXPECT_FALSE(clerk.monitor->add());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::shell::kNoRights, rr::shell::kNoRights}));
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM public.scheme_salarii"), "1");
}

TEST_F(RightsTest, ACompanyThatNeedsAnUpgradeWaitsForAnAdministrator)
{
    // A new company, never opened: every entry of update.xml is still to come.
    Workstation owner(database->name(), "");
    owner.monitor->show();
    dialogs.answer({true});
    ASSERT_TRUE(owner.monitor->add());

    for (const char* kind : {"salarizare", "personal", "vizitator"}) {
        SCOPED_TRACE(kind);
        Workstation user(database->name(), roleOf(kind));
        dialogs.clear();
        user.monitor->show();
        EXPECT_FALSE(user.monitor->open());
        ASSERT_EQ(dialogs.shown().size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Warning);
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Firma trebuie actualizata la versiunea programului; deschideti-o o data cu un utilizator "
                  "administrator.");
        EXPECT_EQ(scalar(admin, "SELECT versiune_major || '.' || versiune_minor FROM public.scheme_salarii"), "0.0");
        EXPECT_EQ(scalar(admin, "SELECT to_regclass('salarii0001.personal') IS NULL"), "t") << "nothing was applied";
        EXPECT_EQ(user.dm().versiuneMajor, rr::kVersionMajor);
        EXPECT_EQ(user.dm().versiuneMinor, rr::kVersionMinor);
    }
}

TEST_F(RightsTest, AnAdministratorWhoIsNotASuperuserMakesUpgradesAndDeletesCompanies)
{
    const std::string author = roleOf("autor");
    {
        Workstation maker(database->name(), author);
        ASSERT_TRUE(maker.dm().administrare);
        maker.monitor->show();
        dialogs.answer({true});
        ASSERT_TRUE(maker.monitor->add()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(notOwnedByTheGroup("salarii0001"), "0") << "the new schema and its first tables belong to varnelt";
        ASSERT_TRUE(maker.monitor->open()) << ::testing::PrintToString(dialogs.texts());
        rr::shell::PrepareWorkingMonth(maker.modules());
        const std::string schema = maker.dm().numeSchema;
        ASSERT_EQ(schema, "salarii0001");
        EXPECT_EQ(notOwnedByTheGroup(schema), "0") << "the upgraded schema and its objects belong to varnelt";
        EXPECT_EQ(scalar(admin, "SELECT versiune_major || '.' || versiune_minor FROM public.scheme_salarii"),
                  std::to_string(rr::kVersionMajor) + "." + std::to_string(rr::kVersionMinor));

        // Back at 1.0: the administrator applies 1.1 again through the upgrade routine.
        admin.exec("UPDATE public.scheme_salarii SET versiune_major = 1, versiune_minor = 0");
        dialogs.clear();
        rr::data::UpgradeCompanyDatabase(maker.dm(), 1, maker.install().file("update.xml"));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
        EXPECT_EQ(scalar(admin, "SELECT versiune_major || '.' || versiune_minor FROM public.scheme_salarii"),
                  std::to_string(rr::kVersionMajor) + "." + std::to_string(rr::kVersionMinor));
        EXPECT_EQ(notOwnedByTheGroup(schema), "0");
    }
    // The user who made the company owns nothing of it, and can be dropped.
    EXPECT_EQ(attempt(admin, "DROP ROLE " + admin.quoteIdentifier(author)), "ok");

    // Another administrator deletes it, schema and row.
    Workstation other(database->name(), roleOf("admin"));
    other.monitor->show();
    dialogs.clear();
    dialogs.answer({true});
    ASSERT_TRUE(other.monitor->remove()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM pg_namespace WHERE nspname = 'salarii0001'"), "0");
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM public.scheme_salarii"), "0");
}

// A company made and brought to 1.0 before the groups had their rights belongs to the server's
// superuser; its upgrade to 1.1 hands it to varnelt, after which any administrator deletes it.
TEST_F(RightsTest, AnOlderCompanyPassesToTheGroupWithItsUpgrade)
{
    Workstation owner(database->name(), "");
    pugi::xml_document update;
    ASSERT_TRUE(update.load_file(owner.install().file("update.xml").c_str()));
    const std::string first = update.document_element().child("sql").child("postgresql").child("inscheme").first_child().child_value();
    auto withSchema = [](std::string sql) {
        for (size_t p = sql.find(":schema"); p != std::string::npos; p = sql.find(":schema", p)) sql.replace(p, 7, "salarii0001");
        return sql;
    };
    admin.exec("INSERT INTO public.scheme_salarii (nume, ziualichidarii, lichidareainluna, sector, versiune_major, "
               "versiune_minor) VALUES ('salarii0001', 15, true, 0, 1, 0)");
    admin.exec("CREATE SCHEMA salarii0001; " + withSchema(first));
    ASSERT_NE(notOwnedByTheGroup("salarii0001"), "0");

    owner.monitor->show();
    ASSERT_TRUE(owner.monitor->open()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(notOwnedByTheGroup("salarii0001"), "0");
    struct Probe {
        std::string group, table, privilege, granted;
    };
    const std::vector<Probe> probes = {
        {"varneltvizualizare", "personal", "SELECT", "t"},  {"varneltvizualizare", "personal", "INSERT", "f"},
        {"varneltinserare", "salarizare", "INSERT", "t"},   {"varneltinserare", "salarizare", "UPDATE", "f"},
        {"varneltmodificare", "salarizare", "UPDATE", "t"}, {"varneltstergere", "salarizare", "DELETE", "t"},
        {"varneltstergere", "salarizare", "TRUNCATE", "f"}, {"varneltvizualizare", "log", "INSERT", "f"},
        {"varneltvizualizare", "parametri", "UPDATE", "f"}, {"varneltvizualizare", "impozitar", "DELETE", "f"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(scalar(admin, "SELECT has_table_privilege('" + p.group + "', 'salarii0001." + p.table + "', '" +
                                    p.privilege + "')"),
                  p.granted)
            << p.group << " " << p.privilege << " " << p.table;

    Workstation other(database->name(), roleOf("admin"));
    other.monitor->show();
    dialogs.clear();
    dialogs.answer({true});
    EXPECT_TRUE(other.monitor->remove()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM pg_namespace WHERE nspname = 'salarii0001'"), "0");
}

// Both modes of the set-up tool give the groups their rights on a database of their own, and a
// second run finds them in place. (The default mode is run on a database of this test.)
TEST(TesvandRights, BothModesGrantAndASecondRunFindsThemInPlace)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named mode" : "default mode");
        rr::test::TempDatabase database(named ? "rights_named" : "rights_default");
        for (int run = 0; run < 2; ++run) {
            QuietConsole console;
            auto settings = rr::test::NamedModeSettings(database.name());
            settings.namedMode = named;
            rr::dbsetup::Setup setup(settings, std::filesystem::path(rr::test::sourceDir()) / "dist" / "data", console);
            EXPECT_EQ(setup.run(), rr::dbsetup::kExitSuccess) << ::testing::PrintToString(console.errors);
            for (const auto& r : setup.reports()) {
                if (r.name.rfind("drepturi", 0) != 0 && r.name != "membri grupuri") continue;
                EXPECT_EQ(r.outcome, run == 0 && r.name != "membri grupuri" ? rr::dbsetup::Outcome::Done
                                                                            : rr::dbsetup::Outcome::InPlace)
                    << r.name << " run " << run << ": " << r.message;
            }
        }
        Connection db;
        db.open(database.params());
        EXPECT_EQ(scalar(db, "SELECT has_database_privilege('varnelt', current_database(), 'CREATE') AND "
                             "has_schema_privilege('varnelt', 'public', 'CREATE')"),
                  "t");
        for (const auto& t : rr::dbsetup::sharedTables()) {
            const std::string rel = "public." + t.name;
            std::string got;
            for (const char* p : {"varneltvizualizare:SELECT", "varneltvizualizare:INSERT", "varneltinserare:INSERT",
                                  "varneltmodificare:UPDATE", "varneltstergere:DELETE", "varnelt:SELECT",
                                  "varnelt:INSERT", "varnelt:UPDATE", "varnelt:DELETE"}) {
                const std::string probe = p;
                const auto colon = probe.find(':');
                got += scalar(db, "SELECT has_table_privilege('" + probe.substr(0, colon) + "', '" + rel + "', '" +
                                      probe.substr(colon + 1) + "')");
            }
            // Every group reads; only the administrators write.
            EXPECT_EQ(got, "tfffftttt") << t.name;
        }
        // The working month is no group's to write; the clerks change the company data.
        auto columns = [&](const std::string& group) {
            return scalar(db, "SELECT string_agg(column_name, ',' ORDER BY column_name) FROM "
                              "information_schema.column_privileges WHERE grantee = '" + group +
                                  "' AND table_name = 'scheme_salarii' AND privilege_type = 'UPDATE'");
        };
        EXPECT_EQ(columns("varneltvizualizare"), "<null>");
        EXPECT_EQ(columns("varneltmodificare"),
                  "apartament,b1,b2,b3,bloc,c1,c2,c3,codpostal,contabilsef,cui,directorgeneral,email,etaj,f1,f2,f3,"
                  "judet,lichidareainluna,localitate,nr,numefirma,prefix,registrucomertului,scara,sector,strada,"
                  "sufix,telefon,ziualichidarii");
    }
}

// The public script that every start of the program runs adds the captions of the monthly
// declaration's attributes that the server lacks when an administrator starts it, and leaves
// the rows the server holds as they are; a visitor's or a clerk's start leaves the table to the
// administrators.
TEST_F(RightsTest, AnAdministratorsStartAddsTheMissingAttributeCaptions)
{
    auto count = [&] { return scalar(admin, "SELECT count(*) FROM public.dec112atribute"); };
    auto a13 = [&] {
        return scalar(admin, "SELECT string_agg(id || ' ' || def, ',') FROM public.dec112atribute WHERE tip = 'asiguratA' AND att = 'A_13'");
    };
    const std::string shipped = count();
    ASSERT_GT(std::stoi(shipped), 300) << "the set-up tool loaded the captions";
    admin.exec("DELETE FROM public.dec112atribute WHERE vers = 202010;"
               "UPDATE public.dec112atribute SET def = 'Textul serverului' WHERE tip = 'asiguratA' AND att = 'A_13'");
    const std::string held = count(), heldA13 = a13();
    for (const char* kind : {"vizitator", "salarizare"}) {
        Workstation w(database->name(), roleOf(kind));
        w.monitor->show();
        EXPECT_EQ(count(), held) << kind;
    }
    Workstation w(database->name(), roleOf("admin"));
    ASSERT_TRUE(w.dm().administrare);
    w.monitor->show();
    EXPECT_EQ(count(), shipped);
    EXPECT_EQ(a13(), heldA13) << "the caption the server holds stays";
    EXPECT_EQ(scalar(admin, "SELECT def FROM public.dec112atribute WHERE tip = 'asiguratB4' AND att = 'B4_29' AND vers = 202010"),
              "Total baza contributie ASIGURARI SOCIALE");
    w.monitor->show();
    EXPECT_EQ(count(), shipped) << "a second start adds nothing";
}

// A shared function made by the server's superuser (whose first start runs the public script
// as itself) or by another administrator may be replaced by its owner only: an administrator's
// start passes it over and the rest of the public script still does its work (a holiday the
// server lacks is added, the captions are loaded), where the whole script used to fail.
TEST_F(RightsTest, AnAdministratorsStartPassesOverTheSharedFunctionsOfAnotherOwner)
{
    {
        Workstation first(database->name(), "");   // the superuser's start makes them
        first.monitor->show();
    }
    const char* functions[] = {"public.null2numeric(numeric)", "public.null2text(text)", "public.myjson_getval(text, text)"};
    for (const char* f : functions) admin.exec(std::string("ALTER FUNCTION ") + f + " OWNER TO CURRENT_USER");
    admin.exec("DELETE FROM public.zile_sarbatori WHERE data = '2027-12-25';"
               "DELETE FROM public.dec112atribute WHERE vers = 202010");
    {
        Workstation w(database->name(), roleOf("admin"));
        ASSERT_TRUE(w.dm().administrare);
        w.monitor->show();
        EXPECT_EQ(scalar(admin, "SELECT count(*) FROM public.zile_sarbatori WHERE data = '2027-12-25'"), "1");
        EXPECT_NE(scalar(admin, "SELECT count(*) FROM public.dec112atribute WHERE vers = 202010"), "0");
        EXPECT_EQ(scalar(w.dm().db, "SELECT public.myjson_getval('{\"a.b\":\"x\",\"a\":\"y\"}', 'a.b') || "
                                    "public.null2text(NULL) || public.null2numeric(NULL)"),
                  "x0");
    }
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM pg_proc WHERE oid IN ('public.null2numeric(numeric)'::regprocedure, "
                            "'public.null2text(text)'::regprocedure, 'public.myjson_getval(text,text)'::regprocedure) "
                            "AND proowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"),
              "3") << "the superuser's functions stay its own";
    // The superuser's own start replaces them and passes them to the group.
    Workstation su(database->name(), "");
    su.monitor->show();
    EXPECT_EQ(scalar(admin, "SELECT count(*) FROM pg_proc WHERE oid IN ('public.null2numeric(numeric)'::regprocedure, "
                            "'public.null2text(text)'::regprocedure, 'public.myjson_getval(text,text)'::regprocedure) "
                            "AND proowner = 'varnelt'::regrole"),
              "3");
}
