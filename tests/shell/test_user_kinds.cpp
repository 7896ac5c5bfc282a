// The test fixture's companies opened as a login role of each kind of user: the role is made
// as the users window makes one, the data modules work as it, the setting-up helpers as the
// superuser, and the role is gone with the fixture.

#include "support/CompanyFixture.h"
#include "support/TestServer.h"

#include "data/Connection.h"

#include <gtest/gtest.h>

using rr::test::OpenCompany;
using rr::test::UserKind;

namespace {

struct KindCase {
    UserKind kind;
    const char* flags;   // administrare, salarizare, personal, guest as the opening read them
    const char* groups;  // the program's groups the role is a member of
};

class UserKindTest : public ::testing::TestWithParam<KindCase> {};

std::string roleScalar(const std::string& sql, const std::string& role)
{
    rr::data::Connection db;
    db.open(rr::test::serverParams());
    return db.execParams(sql, {role}).scalar().value_or("<none>");
}

TEST_P(UserKindTest, TheDataModulesWorkAsTheRoleAndTheSetUpAsTheSuperuser)
{
    const KindCase c = GetParam();
    std::string role;
    {
        OpenCompany company("userkinds", rr::test::kDefaultAppIni, c.kind);
        role = company.role();
        auto& dm = company.dm();
        const std::string session = dm.db.exec("select session_user::text").scalar().value_or("");
        if (c.kind == UserKind::Superuser) {
            EXPECT_TRUE(role.empty());
            EXPECT_EQ(session, rr::test::serverParams().user);
            EXPECT_EQ(&company.setupDb(), &dm.db) << "the default kind keeps one connection";
        } else {
            EXPECT_EQ(session, role);
            EXPECT_NE(&company.setupDb(), &dm.db);
            EXPECT_EQ(company.setupDb().exec("select session_user::text").scalar().value_or(""),
                      rr::test::serverParams().user);
            EXPECT_EQ(company.scalar("select rolsuper::text || rolcreatedb::text from pg_roles where rolname = $1",
                                     {role}),
                      "falsefalse");
            EXPECT_EQ(company.scalar("select string_agg(g.rolname, ',' order by g.rolname) from pg_auth_members m "
                                     "join pg_roles g on g.oid = m.roleid join pg_roles u on u.oid = m.member "
                                     "where u.rolname = $1",
                                     {role}),
                      c.groups);
            EXPECT_EQ(company.scalar("select count(*) from public.utilizatori where nume = $1", {role}), "1");
        }
        EXPECT_EQ(std::string(dm.administrare ? "1" : "0") + (dm.salarizare ? "1" : "0") + (dm.personal ? "1" : "0") +
                      (dm.guest ? "1" : "0"),
                  c.flags);
        // The company is open in its working month, and the helpers write whatever the role may.
        EXPECT_FALSE(dm.numeSchema.empty());
        const auto pay = company.addPayCompany({1, 3});
        ASSERT_EQ(pay.people.size(), 3u);
        EXPECT_EQ(dm.db.exec("select count(*) from " + company.prefix() + "personal").scalar().value_or(""), "3")
            << "the role reads what the superuser wrote";
        company.reset();
        EXPECT_EQ(company.count("personal"), 0);
    }
    if (!role.empty()) {
        EXPECT_EQ(roleScalar("select count(*) from pg_roles where rolname = $1", role), "0") << "dropped at the end";
    }
}

const KindCase kCases[] = {
    {UserKind::Superuser, "1000", ""},
    {UserKind::Visitor, "0001", "varneltvizualizare"},
    {UserKind::PersonnelClerk, "0010", "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
    {UserKind::PayrollClerk, "0100", "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
    {UserKind::Administrator, "1000", "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare"},
};

std::string caseName(const ::testing::TestParamInfo<KindCase>& info)
{
    static const char* const names[] = {"Superuser", "Visitor", "PersonnelClerk", "PayrollClerk", "Administrator"};
    return names[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, UserKindTest, ::testing::ValuesIn(kCases), caseName);

} // namespace
