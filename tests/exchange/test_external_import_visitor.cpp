// The import form as a visitor: every import button is refused with the program's one message
// and nothing is written.

#include "support/WindowTesting.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/TfPreluareDateExterne.h"

namespace {

[[maybe_unused]] const bool kAsVisitor = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);

class ImportVisitorTest : public rr::test::CompanyWindowTest {};

TEST_F(ImportVisitorTest, EveryImportIsRefused)
{
    const std::string before = co().scalar("select md5(coalesce(string_agg(s::text, ','), '')) from :schema.salarizare s");
    rr::exchange::TfPreluareDateExterne form(dm());
    rr::test::runModal(form, [&] {
        dialogs.clear();
        form.importDbf();
        form.importCsv();
        form.importConventions();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>(3, rr::data::kNoRightsMessage)));
        form.reject();
    });
    EXPECT_EQ(co().scalar("select md5(coalesce(string_agg(s::text, ','), '')) from :schema.salarizare s"), before);
}

} // namespace
