// What each kind of user may do, held by the server: every operation run through the program
// as a login role of a visitor, a personnel clerk, a payroll clerk and a program administrator
// (made through the users' administration), and the statement it sends tried as plain SQL by
// the same role. Allowed ones succeed on the server; refused ones are refused by the server too.
// Then the administrator's reach over roles, and a month close against a second workstation.

#include "admin/CompanyBackup.h"
#include "admin/CompanyRestore.h"
#include "admin/SevenZip.h"
#include "admin/UserAdministration.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "payroll/MonthClose.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using rr::data::Connection;
using rr::data::Value;
using rr::test::OpenCompany;
using rr::test::UserKind;

namespace {

const char* nameOf(UserKind k)
{
    switch (k) {
    case UserKind::Visitor: return "Visitor";
    case UserKind::PersonnelClerk: return "PersonnelClerk";
    case UserKind::PayrollClerk: return "PayrollClerk";
    case UserKind::Administrator: return "Administrator";
    case UserKind::Superuser: break;
    }
    return "Superuser";
}

// What `sql` does for the user of `db`, in a transaction rolled back: "ok" or the SQLSTATE.
std::string attempt(Connection& db, const std::string& sql)
{
    rr::data::Transaction tx(db);
    try {
        db.exec(sql);
        return "ok";
    } catch (const rr::data::DbError& e) {
        return e.sqlState();
    }
}

std::string withSchema(std::string sql, const std::string& prefix)
{
    for (auto at = sql.find(":schema."); at != std::string::npos; at = sql.find(":schema.", at + prefix.size()))
        sql.replace(at, 8, prefix);
    return sql;
}

fs::path freshFolder(const std::string& stem)
{
    const fs::path p = fs::temp_directory_path() / ("rr-rights-" + stem + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct Operation {
    const char* name;
    std::set<UserKind> allowed;
    // Through the program: true when it was carried out.
    std::function<bool(OpenCompany&)> program;
    // The statement it sends, as plain SQL (":schema." for the company); empty for none.
    std::string sql;
};

class ServerRights : public ::testing::TestWithParam<UserKind> {
protected:
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

const std::set<UserKind> kEveryone{UserKind::Visitor, UserKind::PersonnelClerk, UserKind::PayrollClerk,
                                   UserKind::Administrator};
const std::set<UserKind> kWriters{UserKind::PersonnelClerk, UserKind::PayrollClerk, UserKind::Administrator};
const std::set<UserKind> kAdministrator{UserKind::Administrator};
const std::set<UserKind> kClosers{UserKind::PersonnelClerk, UserKind::Administrator};

// A statement sent by the program, as the role: true when the server carried it out.
bool sends(OpenCompany& c, const std::string& sql)
{
    return attempt(c.dm().db, withSchema(sql, c.prefix())) == "ok";
}

std::vector<Operation> operations(const fs::path& work)
{
    const std::string month = "luna = (select luna from public.scheme_salarii where nume = current_schema()) and "
                              "anul = (select anul from public.scheme_salarii where nume = current_schema())";
    std::vector<Operation> ops = {
        {"open a company", kEveryone,
         [](OpenCompany& c) {
             // The fixture opened it as the role; the opening logged it.
             rr::data::LogUsage(c.dm(), "fProba", "SHOW");
             return c.count("log", "acces = 'Proba'") == 1;
         },
         "select :schema.jurnal_scrie('Proba', 'SHOW', '{}'); select :schema.parametri_luna_lucru('{}', false, false, "
         "false); select * from :schema.parametri_deschidere()"},
        {"enter a timesheet line", kWriters, {},
         "update :schema.salarizare set orelucrate = orelucrate + 8 where " + month},
        {"pay run", kWriters, {},
         "update :schema.salarizare s set bonus = coalesce(s.bonus, 0) where " + month},
        {"backup", kWriters,
         [work](OpenCompany& c) {
             rr::admin::CompanyBackup b(c.dm());
             b.workingFolder = (work / "lucru").string();
             b.temporaryFolder = (work / "tmp").string();
             return b.SaveBackup(true) == rr::admin::BackupOutcome::Made;
         },
         "select last_value from :schema.personal_id_seq"},
        {"restore", kAdministrator,
         [work](OpenCompany& c) {
             rr::admin::RestoreOptions o;
             std::error_code ec;
             for (const auto& e : fs::directory_iterator(work / "lucru" / "backup", ec)) o.archivePath = e.path().string();
             o.archivePassword = rr::admin::kDefaultArchivePassword;
             o.tempFolder = (work / "tmp").string();
             return rr::admin::restoreCompany(c.modules(), o).outcome == rr::admin::RestoreOutcome::Restored;
         },
         // Writing history: a past month, as the restore writes it.
         "set local riradur.istoric = 'on'; insert into :schema.salarizare (idpers, luna, anul) "
         "select min(id), 1, 2001 from :schema.personal"},
        {"company data save", kWriters,
         [](OpenCompany& c) {
             auto& m = c.dm().tMonitor;
             m.edit();
             m.field("numefirma").setValue(Value("FIRMA PROBA"));
             try {
                 m.post();
                 return true;
             } catch (const std::exception& e) {
                 std::cerr << "company data save: " << e.what() << "\n";
                 m.cancel();
                 return false;
             }
         },
         "update public.scheme_salarii set numefirma = numefirma, cui = cui, gdpr = gdpr where nume = current_schema()"},
        {"working month change", kAdministrator,
         [](OpenCompany& c) {
             return sends(c, "select :schema.luna_lucru_schimba(" + std::to_string(c.dm().lunaCurenta) + ", " +
                                 std::to_string(c.dm().anulCurent) + ")");
         },
         "update public.scheme_salarii set luna = luna, anul = anul where nume = current_schema()"},
        {"users window", kAdministrator,
         [](OpenCompany& c) {
             rr::admin::UserAdministration ua(c.dm().db, c.dm().administrare);
             const std::string name = "rrt_nou_" + std::to_string(::getpid());
             try {
                 ua.createUser(name, "parola", {false, false, false, true});
                 ua.dropUser(name);
                 return true;
             } catch (const std::exception&) {
                 return false;
             }
         },
         "select public.utilizator_creeaza('rrt_sql_" + std::to_string(::getpid()) +
             "', 'SCRAM-SHA-256$4096:c2FsdA==$c3RvcmVk:c2VydmVy', false, false, false, true)"},
    };
    // Each reference editor writes its own table.
    for (const char* table : {"sectii", "banci", "sporuri", "retineri", "functii", "casesanatate"})
        ops.push_back({table, kWriters, {},
                       std::string("insert into :schema.") + table + " (denumire) values ('PROBA'); delete from :schema." +
                           table + " where denumire = 'PROBA'"});
    // Last: the close moves the company to the next month.
    ops.push_back({"month close", kClosers,
                   [](OpenCompany& c) {
                       try {
                           rr::payroll::MonthClose(rr::payroll::MonthCloseInputOf(c.dm())).run();
                           return true;
                       } catch (const rr::payroll::MonthCloseError&) {
                           return false;
                       }
                   },
                   "select * from :schema.inchidere_luna_muta((select luna from public.scheme_salarii where nume = "
                   "current_schema()), (select anul from public.scheme_salarii where nume = current_schema()))"});
    return ops;
}

TEST_P(ServerRights, EachOperationIsAllowedOrRefusedByTheServerAsTheRightsSay)
{
    const UserKind kind = GetParam();
    const fs::path work = freshFolder(nameOf(kind));
    OpenCompany c("srvrights", rr::test::kDefaultAppIni, kind);
    c.addPayCompany({1, 3});
    for (const Operation& op : operations(work)) {
        SCOPED_TRACE(op.name);
        const bool allowed = op.allowed.count(kind) > 0;
        if (!op.sql.empty()) {
            const std::string got = attempt(c.dm().db, withSchema(op.sql, c.prefix()));
            if (allowed) {
                EXPECT_EQ(got, "ok");
            } else {
                EXPECT_TRUE(got == "42501" || got == "RRL01") << "the server let it through: " << got;
            }
        }
        if (op.program) {
            EXPECT_EQ(op.program(c), allowed) << ::testing::PrintToString(dialogs.texts());
        }
        dialogs.clear();
    }
    // Nobody gets a role of the server's own through plain SQL.
    for (const char* sql : {"create role rrt_sql_rol", "grant pg_execute_server_program to session_user",
                            "alter role session_user createrole"})
        EXPECT_EQ(attempt(c.dm().db, sql), "42501") << sql;
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerRights,
                         ::testing::Values(UserKind::Visitor, UserKind::PersonnelClerk, UserKind::PayrollClerk,
                                           UserKind::Administrator),
                         [](const ::testing::TestParamInfo<UserKind>& i) { return std::string(nameOf(i.param)); });

// An administrator made by the program administers the program's users and nothing else.
TEST(AdministratorReach, OnlyTheProgramsGroupsAndLoginRoles)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    OpenCompany c("adminreach", rr::test::kDefaultAppIni, UserKind::Administrator);
    Connection& db = c.dm().db;
    EXPECT_EQ(c.scalar("select rolcreaterole::text || rolsuper::text from pg_roles where rolname = $1", {c.role()}),
              "falsefalse");
    // A role of another application, and one of the program's that is also a member of another role.
    const std::string foreign = "rrt_strain_" + std::to_string(::getpid());
    const std::string mixed = "rrt_amestec_" + std::to_string(::getpid());
    auto& su = c.setupDb();
    su.exec("create role " + su.quoteIdentifier(foreign) + " login");
    su.exec("create role " + su.quoteIdentifier(mixed) + " login in role varneltvizualizare, pg_read_server_files");
    const std::string digest = rr::admin::scramPassword(db, foreign, "preluat");
    const std::vector<std::string> refused = {
        "grant pg_execute_server_program to " + db.quoteIdentifier(c.role()),
        "grant pg_read_server_files to " + db.quoteIdentifier(c.role()),
        "alter role " + db.quoteIdentifier(foreign) + " password 'x'",
        "select public.utilizator_parola('" + foreign + "', '" + digest + "')",
        "select public.utilizator_drepturi('" + foreign + "', true, false, false, false)",
        "select public.utilizator_sterge('" + foreign + "')",
        "select public.utilizator_redenumeste('" + foreign + "', 'rrt_alt_nume')",
        "select public.utilizator_parola('" + mixed + "', '" + digest + "')",
        "select public.utilizator_drepturi('postgres', false, false, false, true)",
        "select public.utilizator_drepturi('" + c.role() + "', true, false, false, false)",
        "select public.utilizator_creeaza('pg_proba', '" + digest + "', true, false, false, false)",
        "select public.utilizator_creeaza('rrt_clar', 'parola in clar', true, false, false, false)",
        "select public.utilizator_pune_grupuri('" + foreign + "', true, false, false, false)",
    };
    for (const auto& sql : refused) EXPECT_EQ(attempt(db, sql), "42501") << sql;
    // What the functions make is a plain login role of the program's groups.
    const std::string made = "rrt_facut_" + std::to_string(::getpid());
    EXPECT_EQ(attempt(db, "select public.utilizator_creeaza('" + made + "', '" + digest + "', true, false, false, false)"),
              "ok");
    rr::admin::UserAdministration(db, true).createUser(made, "p", {true, false, false, false});
    EXPECT_EQ(c.scalar("select string_agg(g.rolname, ',' order by g.rolname) from pg_auth_members m join pg_roles g on "
                       "g.oid = m.roleid join pg_roles u on u.oid = m.member where u.rolname = $1",
                       {made}),
              "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
    EXPECT_EQ(c.scalar("select (rolcreaterole or rolsuper or rolcreatedb or rolreplication or rolbypassrls)::text "
                       "from pg_roles where rolname = $1",
                       {made}),
              "false");
    rr::admin::UserAdministration(db, true).dropUser(made);
    for (const auto& r : {foreign, mixed}) su.exec("drop role " + su.quoteIdentifier(r));
}

// A write of the closing month from another workstation waits for the close, and is refused as a
// write to a closed month once the close has committed.
TEST(CloseAgainstAWorkstation, AWriteOfTheClosingMonthWaitsAndIsThenRefused)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    OpenCompany c("closewait", rr::test::kDefaultAppIni, UserKind::PersonnelClerk);
    const auto pay = c.addPayCompany({1, 3});
    const int luna = c.dm().lunaCurenta, anul = c.dm().anulCurent;
    Connection other;
    other.open(c.userParams());
    const std::string write = "update " + c.prefix() + "salarizare set orelucrate = 1 where idpers = " +
                              std::to_string(pay.people[0]) + " and luna = " + std::to_string(luna) +
                              " and anul = " + std::to_string(anul);
    const std::string before = c.scalar("select orelucrate::text from :schema.salarizare where idpers = $1 and "
                                        "luna = $2 and anul = $3",
                                        {pay.people[0], luna, anul});

    std::promise<void> locked, release;
    auto released = release.get_future().share();
    rr::payroll::MonthClose close(rr::payroll::MonthCloseInputOf(c.dm()));
    bool signalled = false;
    close.progress = [&](const rr::payroll::MonthCloseProgress& p) {
        if (p.step == 1 && !signalled) {   // the company row is held from here on
            signalled = true;
            locked.set_value();
            released.wait();
        }
    };
    auto closing = std::async(std::launch::async, [&] { return close.run(); });
    locked.get_future().wait();
    auto writing = std::async(std::launch::async, [&] {
        try {
            other.exec(write);
            return std::string("ok");
        } catch (const rr::data::DbError& e) {
            return e.sqlState() + " " + e.what();
        }
    });
    EXPECT_EQ(writing.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "the write waits";
    release.set_value();
    const auto result = closing.get();
    EXPECT_EQ(result.luna, luna == 12 ? 1 : luna + 1);
    const std::string written = writing.get();
    EXPECT_EQ(written.substr(0, 5), "RRL01") << written;
    EXPECT_NE(written.find("este inchisa"), std::string::npos) << written;
    EXPECT_EQ(c.scalar("select orelucrate::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                       {pay.people[0], luna, anul}),
              before)
        << "nothing of the write stays in the closed month";
}

} // namespace

namespace {

// The month's row a visitor's opening makes takes the law's values, never the workstation's own.
TEST(OpeningWrites, AVisitorsMonthRowTakesTheLawsValues)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    for (const UserKind kind : {UserKind::Visitor, UserKind::PersonnelClerk}) {
        SCOPED_TRACE(nameOf(kind));
        OpenCompany c("openingrow", rr::test::kDefaultAppIni, kind);
        const std::vector<Value> month{c.dm().lunaCurenta, c.dm().anulCurent};
        c.setupDb().execParams("delete from " + c.prefix() + "parametri where luna = $1 and anul = $2", month);
        c.dm().db.exec("select " + c.prefix() + "parametri_luna_lucru('{\"OSP\": \"33\"}', false, false, false)");
        EXPECT_EQ(c.count("parametri", "luna = $1 and anul = $2", month), 1);
        EXPECT_EQ(c.scalar("select (procentorastop = 33)::text from :schema.parametri where luna = $1 and anul = $2",
                           month),
                  kind == UserKind::Visitor ? "false" : "true");
    }
}

} // namespace
