// The users' administration on a real server: roles made, renamed, given a password and dropped
// with their rights rows and black_list entries; the rights held by the server itself.
#include "admin/UserAdministration.h"

#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <unistd.h>

using namespace rr::admin;
using rr::data::Value;

namespace {

// Set once by the environment before the first test and cleared after the last, so a test may use
// it without a null check, but static initialisers may not.
rr::test::OpenCompany* company = nullptr;

// One company stays open for the whole run. Its roles and table rows therefore outlive a single
// test, which is why the fixture clears away by name what each test made.
class UsersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("users", rr::test::kDefaultAppIni, rr::test::UserKind::Administrator); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
// GoogleTest takes ownership of the environment, so it is not deleted here. The variable exists
// only to make the registration run during static initialisation, before the tests start.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UsersEnvironment);

std::string groupOfPasswords()
{
    // getenv gives null when the variable is unset. That becomes an empty string, which login()
    // reports as a test failure.
    const char* g = std::getenv("RIRADUR_TEST_PASSWORD_GROUP");
    return g ? g : "";
}

class Users : public ::testing::Test {
protected:
    rr::data::Connection& db() { return company->dm().db; }
    // The superuser's connection, for what the test itself sets up and clears.
    rr::data::Connection& setup() { return company->setupDb(); }
    std::string schema() { return company->dm().numeSchema; }

    // A name of this run; dropped (with its row) after the test whatever happened.
    std::string role(const std::string& stem)
    {
        // The process id keeps runs side by side on one server apart: stem "esuat" in process 4321
        // gives "esuat_4321". The name is recorded before any role exists, so a creation that
        // fails halfway is cleaned up too.
        std::string name = stem + "_" + std::to_string(::getpid());
        made_.push_back(name);
        return name;
    }
    void TearDown() override
    {
        for (const auto& name : made_) {
            // A role that cannot be dropped must not stop the loop: its row, its black_list
            // entries and the remaining names still have to be cleared. Names that were never
            // created pass through harmlessly, since the drop says "if exists" and the other
            // statements match nothing.
            try {
                setup().exec("drop role if exists " + setup().quoteIdentifier(name));
            } catch (...) {
            }
            setup().execParams("delete from public.utilizatori where nume = $1", {Value(name)});
            setup().execParams("update public.scheme_salarii set black_list = array_remove(black_list, $1::name)",
                            {Value(name)});
        }
    }

    // A second connection to the company's database as `user`, made to give its password (the
    // test server's rule for the members of its password group). The role is a member of that
    // group only while it logs in: the server's users' administration changes only roles that
    // belong to the program's groups alone.
    std::unique_ptr<rr::data::Connection> login(const std::string& user, const std::string& password)
    {
        const std::string g = groupOfPasswords();
        EXPECT_FALSE(g.empty()) << "the test server has no group of roles that must give a password";
        // PostgreSQL has no "create role if not exists", so the block swallows the error for a
        // role already there. unique_violation covers two sessions creating the group at the same
        // moment.
        setup().exec("do $$ begin create role " + setup().quoteIdentifier(g) +
                  " nologin; exception when duplicate_object or unique_violation then null; end $$");
        setup().exec("grant " + setup().quoteIdentifier(g) + " to " + setup().quoteIdentifier(user));
        // Revokes the membership on every way out, including when open() throws. It is declared
        // after the grant, so it runs only once the grant has succeeded, and after g, so its
        // references are still valid in the destructor. The returned connection stays usable,
        // because membership matters to the login rule only while connecting.
        struct Leave {
            Users& t;
            const std::string& g;
            const std::string& user;
            ~Leave() { t.setup().exec("revoke " + t.setup().quoteIdentifier(g) + " from " + t.setup().quoteIdentifier(user)); }
        } leave{*this, g, user};
        auto c = std::make_unique<rr::data::Connection>();
        // A copy, so changing the user and password leaves the fixture's own connection settings
        // alone.
        auto p = db().params;
        p.user = user;
        p.password = password;
        // A numeric host forces TCP instead of the local socket, so the server applies its host
        // authentication rules.
        p.host = "127.0.0.1";
        p.applicationName = "test_users";
        c->open(p);
        return c;
    }
    bool canLogin(const std::string& user, const std::string& password)
    {
        try {
            auto c = login(user, password);
            // Asking the server for session_user proves that the session belongs to this role, not
            // merely that some connection opened. A refused password arrives as an exception and
            // becomes false.
            return c->exec("select session_user::text").scalar().value_or("") == user;
        } catch (const std::exception&) {
            return false;
        }
    }

    long long rowsOf(const std::string& name)
    {
        return std::stoll(company->scalar("select count(*) from public.utilizatori where nume = $1", {Value(name)}));
    }
    // Unnesting gives one row for each array element, so a name listed twice within one company
    // counts as 2. That is what lets a result of 1 prove that hiding a user twice adds no
    // duplicate.
    long long blackListed(const std::string& name)
    {
        return std::stoll(company->scalar("select count(*) from public.scheme_salarii s, unnest(s.black_list) b "
                                          "where b = $1::name",
                                          {Value(name)}));
    }
    // Joins four flags in a fixed order: superuser, create database, create role, login.
    // "falsefalsefalsetrue" is thus a plain role that can do nothing special except log in.
    std::string attributes(const std::string& name)
    {
        return company->scalar("select rolsuper::text || rolcreatedb::text || rolcreaterole::text || "
                               "rolcanlogin::text from pg_roles where rolname = $1",
                               {Value(name)});
    }
    // Lists direct memberships only, sorted by name so that the result can be compared as one
    // string. Groups outside the varnelt prefix are left out, and a role with none gives an empty
    // string.
    std::string groups(const std::string& name)
    {
        return company->scalar("select coalesce(string_agg(g.rolname, ',' order by g.rolname), '') "
                               "from pg_auth_members m join pg_roles g on g.oid = m.roleid "
                               "join pg_roles u on u.oid = m.member where u.rolname = $1 and g.rolname like 'varnelt%'",
                               {Value(name)});
    }

    std::vector<std::string> made_;
};

// Turns a refusal into its message, so that a test can tell which rule stopped the call. Only
// UserAdminError is caught; a database error passes through and fails the test.
std::string expectRefusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const UserAdminError& e) {
        return e.what();
    }
    return "(no refusal)";
}

} // namespace

TEST_F(Users, AQuotedNameAndPasswordGoThroughTheWholeLife)
{
    UserAdministration ua(db(), true);
    // The double quote, the space and the capital survive only in a quoted identifier with the
    // inner quote doubled: A"b c must be sent as "A""b c", followed by the process id inside the
    // quotes.
    const std::string name = role("A\"b c");
    const std::string renamed = role("Nou \\ \"X'");
    const std::string password = "x'y\\";
    // The second flag alone gives all four clerk groups but not varnelt itself, which belongs to
    // the administrator.
    ua.createUser(name, password, {false, true, false, false});
    EXPECT_EQ(rowsOf(name), 1);
    EXPECT_EQ(attributes(name), "falsefalsefalsetrue");
    EXPECT_EQ(groups(name), "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
    EXPECT_TRUE(canLogin(name, password));
    // The same password without its final backslash must fail, which shows that the backslash was
    // stored as part of the password and not lost in escaping.
    EXPECT_FALSE(canLogin(name, "x'y"));

    // Hidden from the company twice: it stands there once.
    ua.setCompanyAccess(name, schema(), false);
    ua.setCompanyAccess(name, schema(), false);
    EXPECT_EQ(blackListed(name), 1);
    EXPECT_FALSE(ua.hasCompanyAccess(name, schema()));

    // A rename has to reach three places together: the server role, the row in utilizatori and the
    // black_list entries. The checks below look for the old name gone and the new one present.
    ua.renameUser(name, renamed);
    EXPECT_EQ(rowsOf(name), 0);
    EXPECT_EQ(rowsOf(renamed), 1);
    EXPECT_EQ(blackListed(name), 0);
    EXPECT_EQ(blackListed(renamed), 1);
    UserRights r;
    ASSERT_TRUE(ua.readRights(renamed, r));
    EXPECT_EQ(r, (UserRights{false, true, false, false}));
    // A SCRAM verifier does not depend on the role name. An MD5 one is salted with it, and
    // PostgreSQL clears it on rename.
    EXPECT_TRUE(canLogin(renamed, password)) << "the SCRAM password survives the rename";

    ua.setPassword(renamed, "nou \"P' \\2");
    EXPECT_TRUE(canLogin(renamed, "nou \"P' \\2"));
    EXPECT_FALSE(canLogin(renamed, password));

    ua.setCompanyAccess(renamed, schema(), true);
    EXPECT_TRUE(ua.hasCompanyAccess(renamed, schema()));
    // Hidden again so that the drop has a black_list entry to remove; otherwise the final count of
    // 0 would prove nothing.
    ua.setCompanyAccess(renamed, schema(), false);
    ua.dropUser(renamed);
    EXPECT_FALSE(ua.roleExists(renamed));
    EXPECT_EQ(rowsOf(renamed), 0);
    EXPECT_EQ(blackListed(renamed), 0);
}

TEST_F(Users, RightsGiveTheGroupsAndChangeThemTogether)
{
    UserAdministration ua(db(), true);
    const std::string name = role("drepturi");
    // The administrator flag overrides the others: {true, true, true, false} is read back as
    // {true, false, false, false}, while the role still joins the clerk groups as well as varnelt.
    ua.createUser(name, "p", {true, true, true, false});
    UserRights r;
    ASSERT_TRUE(ua.readRights(name, r));
    EXPECT_EQ(r, (UserRights{true, false, false, false})) << "an administrator holds no clerk right";
    EXPECT_EQ(attributes(name), "falsefalsefalsetrue") << "an administrator needs no create-role attribute";
    EXPECT_EQ(groups(name), "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");

    // Going from administrator to visitor must take groups away as well as grant them: five
    // memberships shrink to varneltvizualizare alone.
    ua.changeRights(name, {false, false, false, true});
    ASSERT_TRUE(ua.readRights(name, r));
    EXPECT_EQ(r, (UserRights{false, false, false, true}));
    EXPECT_EQ(attributes(name), "falsefalsefalsetrue");
    EXPECT_EQ(groups(name), "varneltvizualizare");

    ua.changeRights(name, {false, false, true, false});
    EXPECT_EQ(groups(name), "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");

    // A change that fails leaves rights and groups as they were.
    setup().exec("create table public.users_lock_probe (x int)");
    setup().exec("create or replace function public.users_refuse() returns trigger language plpgsql as "
              "$$ begin raise exception 'refuzat'; end $$");
    // The trigger makes the update of the rights row fail inside the server, so the group changes
    // belonging to the same call must be undone with it.
    setup().exec("create trigger users_refuse before update on public.utilizatori for each row "
              "execute function public.users_refuse()");
    // An EXPECT and not an ASSERT, so the test goes on to remove the trigger even when nothing was
    // thrown. Left behind, it would block every later update of utilizatori.
    EXPECT_ANY_THROW(ua.changeRights(name, {true, false, false, false}));
    // The trigger goes first, because PostgreSQL refuses to drop a function that a trigger still
    // uses.
    setup().exec("drop trigger users_refuse on public.utilizatori; drop function public.users_refuse(); "
              "drop table public.users_lock_probe");
    ASSERT_TRUE(ua.readRights(name, r));
    EXPECT_EQ(r, (UserRights{false, false, true, false}));
    EXPECT_EQ(groups(name), "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
}

TEST_F(Users, ACreationThatFailsLeavesNoRoleAndNoRow)
{
    UserAdministration ua(db(), true);
    const std::string name = role("esuat");
    setup().exec("create or replace function public.users_refuse() returns trigger language plpgsql as "
              "$$ begin raise exception 'refuzat'; end $$");
    setup().exec("create trigger users_refuse before insert on public.utilizatori for each row "
              "execute function public.users_refuse()");
    // Creating a role is transactional in PostgreSQL, so when the insert of the rights row is
    // refused, a role created in the same transaction disappears with it.
    EXPECT_ANY_THROW(ua.createUser(name, "p", {false, true, false, false}));
    setup().exec("drop trigger users_refuse on public.utilizatori; drop function public.users_refuse()");
    EXPECT_FALSE(ua.roleExists(name));
    EXPECT_EQ(rowsOf(name), 0);
}

TEST_F(Users, TheServerHoldsTheVisitorAndTheClerkToTheirRights)
{
    UserAdministration ua(db(), true);
    const std::string visitor = role("vizitator");
    const std::string clerk = role("Functionar");
    ua.createUser(visitor, "v1", {false, false, false, true});
    ua.createUser(clerk, "c1", {false, true, false, false});
    const long long section = company->addSection("USERS");
    const auto ids = company->addEmployees(section, 1);
    const std::string table = company->prefix() + "salarizare";

    auto v = login(visitor, "v1");
    EXPECT_EQ(v->execParams("select count(*) from " + table + " where idpers = $1", {Value(ids[0])}).scalar(), "1");
    try {
        v->execParams("update " + table + " set orelucrate = 8 where idpers = $1", {Value(ids[0])});
        ADD_FAILURE() << "the visitor wrote a pay line";
    } catch (const rr::data::DbError& e) {
        // The message is checked because DbError alone could also mean a mistyped column or table;
        // only this text shows that missing rights stopped the update.
        EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
    }

    auto c = login(clerk, "c1");
    auto r = c->execParams("update " + table + " set orelucrate = 168 where idpers = $1", {Value(ids[0])});
    EXPECT_EQ(r.affectedRows(), 1);
    // Read back outside the clerk's own connection, so the value counts only if the update was
    // really committed.
    EXPECT_EQ(company->scalar("select orelucrate::text from " + table + " where idpers = $1", {Value(ids[0])}), "168");
    // Dropping a schema takes ownership of it, which the clerk's groups do not give. The count
    // that follows confirms that the schema still stands.
    EXPECT_THROW(c->exec("drop schema " + db().quoteIdentifier(schema()) + " cascade"), rr::data::DbError);
    EXPECT_EQ(company->scalar("select count(*) from pg_namespace where nspname = $1", {Value(schema())}), "1");
    EXPECT_THROW(c->exec("create role " + c->quoteIdentifier(clerk + "x")), rr::data::DbError);
    company->reset();
}

TEST_F(Users, ProtectedRolesAndRefusals)
{
    UserAdministration ua(db(), true);
    const std::string self = ua.sessionUser();
    ASSERT_FALSE(self.empty());
    const std::string gestiune = company->scalar("select count(*) from pg_roles where rolname = 'gestiune'");
    struct Case {
        std::string name;
        std::string dropMessage, renameMessage;
    };
    // The expected message for the session's own role depends on who runs the tests: protection by
    // name is reported before the rule about the current user, so a session as postgres gets
    // kUsersProtected in both columns.
    const std::vector<Case> cases{
        {"postgres", kUsersProtected, kUsersProtected},
        {"gestiune", kUsersProtected, kUsersProtected},
        {self, self == "postgres" ? kUsersProtected : kUsersNoCurrentDelete,
         self == "postgres" ? kUsersProtected : kUsersNoCurrentChange},
    };
    const std::string target = role("tinta");
    for (const auto& c : cases) {
        EXPECT_TRUE(ua.isProtected(c.name)) << c.name;
        EXPECT_EQ(expectRefusal([&] { ua.dropUser(c.name); }), c.dropMessage) << c.name;
        EXPECT_EQ(expectRefusal([&] { ua.renameUser(c.name, target); }), c.renameMessage) << c.name;
        // Only the fact of a refusal is required here, whichever message it carries.
        EXPECT_NE(expectRefusal([&] { ua.changeRights(c.name, {false, false, false, true}); }), "(no refusal)");
    }
    EXPECT_FALSE(ua.roleExists(target));
    EXPECT_EQ(company->scalar("select rolname from pg_roles where rolname = 'postgres'"), "postgres");

    // A connected role that is not postgres is protected by its own name.
    const std::string other = role("conectat");
    ua.createUser(other, "o1", {true, false, false, false});
    auto c = login(other, "o1");
    // Passing true gives this object administrator rights, so the refusals below can come only
    // from the role acting on itself.
    UserAdministration asOther(*c, true);
    EXPECT_EQ(expectRefusal([&] { asOther.dropUser(other); }), kUsersNoCurrentDelete);
    EXPECT_EQ(expectRefusal([&] { asOther.renameUser(other, target); }), kUsersNoCurrentChange);
    EXPECT_EQ(expectRefusal([&] { asOther.setCompanyAccess(other, schema(), false); }), kUsersNoCurrentChange);
    EXPECT_TRUE(ua.roleExists(other));

    // Names: empty, taken, too long; an empty password.
    EXPECT_EQ(expectRefusal([&] { ua.createUser("", "p", {}); }), kUsersEmptyName);
    EXPECT_EQ(expectRefusal([&] { ua.createUser(other, "p", {}); }), kUsersExists);
    // 51 characters still fit PostgreSQL's usual limit of 63 bytes, so this refusal is the
    // program's own and not the server's.
    EXPECT_EQ(expectRefusal([&] { ua.createUser(std::string(51, 'n'), "p", {}); }), kUsersNameTooLong);
    EXPECT_EQ(expectRefusal([&] { ua.createUser(target, "", {}); }), kUsersEmptyPassword);
    EXPECT_EQ(expectRefusal([&] { ua.renameUser(other, "postgres"); }), kUsersExists);
    EXPECT_FALSE(ua.roleExists(target));
}

TEST_F(Users, ANonAdministratorIsRefusedEveryChange)
{
    UserAdministration admin(db(), true);
    const std::string name = role("existent");
    admin.createUser(name, "p", {false, true, false, false});
    // The same connection as admin with only the flag changed: the server would still permit these
    // changes, so each refusal must come from the program's own check.
    UserAdministration ua(db(), false);
    const std::string other = role("alt");
    for (const auto& f : std::vector<std::function<void()>>{
             [&] { ua.createUser(other, "p", {}); },
             [&] { ua.changeRights(name, {true, false, false, false}); },
             [&] { ua.renameUser(name, other); },
             [&] { ua.setPassword(name, "q"); },
             [&] { ua.dropUser(name); },
             [&] { ua.setCompanyAccess(name, schema(), false); },
         })
        EXPECT_EQ(expectRefusal(f), kUsersNoRights);
    // Reading stays open without administrator rights: roleExists and readRights answer on the
    // same object that refused every change.
    EXPECT_TRUE(ua.roleExists(name));
    EXPECT_FALSE(ua.roleExists(other));
    UserRights r;
    ASSERT_TRUE(ua.readRights(name, r));
    EXPECT_EQ(r, (UserRights{false, true, false, false}));
}
