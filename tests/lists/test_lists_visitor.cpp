// The bonus statement as a visitor's own server role: the statement prints, the transfer of the
// net bonus is not offered, and nothing is written.

#include "lists/ListCommands.h"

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

} // namespace
