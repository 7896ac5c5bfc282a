// The bonus statement as a visitor's own server role: the statement prints, the transfer of the
// net bonus is not offered, and nothing is written.

#include "lists/ListCommands.h"
#include "lists/SupportLists.h"

#include "data/DataModule.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "support/WindowTesting.h"

namespace {

[[maybe_unused]] const bool kAsVisitor = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);

class VisitorListsTest : public rr::test::CompanyWindowTest {};

TEST_F(VisitorListsTest, AVisitorGetsTheBonusStatementWithoutTheTransfer)
{
    const rr::test::PayCompany pay = co().addPayCompany();
    dm().tSectii.refresh();
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    const std::string before = co().scalar("select string_agg(primaneta::text, ',' order by id) from :schema.salarizare");
    rr::lists::ListCommands run(dm(), co().modules().extra_dm());
    std::vector<std::string> questions;
    int rows = -1;
    run.prompts.sections = [&] { return std::optional<std::vector<long long>>(std::vector<long long>{pay.sections[0]}); };
    run.prompts.payment = [] { return std::optional<int>(0); };
    run.prompts.yesNo = [&](const std::string& q) {
        questions.push_back(q);
        return true;
    };
    run.preview = [&](rr::preview::Report& r) {
        rows = r.dataset()->recordCount();
        return 1;
    };
    dm().settings.PrimeAvans = true;
    run.StatPrime();
    dm().settings.PrimeAvans = false;
    EXPECT_TRUE(questions.empty());
    EXPECT_GT(rows, 0);
    EXPECT_EQ(co().scalar("select string_agg(primaneta::text, ',' order by id) from :schema.salarizare"), before);
}

TEST_F(VisitorListsTest, AVisitorIsRefusedTheResetOfTheCollectedMark)
{
    co().addPayCompany({1, 2});
    co().exec("update :schema.salarizare set zile_st = 3, suma_st = 300, incasat_st = true");
    rr::lists::SupportLists lists(dm());
    std::vector<std::string> said, questions;
    lists.prompts.choose = [](const std::vector<std::string>&, std::string*) { return std::optional<int>(3); };
    lists.prompts.yesNo = [&](const std::string& q) {
        questions.push_back(q);
        return true;
    };
    lists.prompts.message = [&](const std::string& t) { said.push_back(t); };
    lists.Oug30();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(said, std::vector<std::string>{rr::lists::kResetRefused});
    EXPECT_EQ(co().count("salarizare", "not incasat_st"), 0);
}

} // namespace
