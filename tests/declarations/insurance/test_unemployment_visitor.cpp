// A visitor's unemployment declaration: the run is computed and nothing is written (no month
// row made, chapter 1 left as it was); the form shows the figures and the annexes, refuses the
// save, and its subsidy edits are read-only.

#include "declarations/insurance/UnemploymentDeclaration.h"
#include "declarations/insurance/ui/TfSomaj.h"

#include "support/WindowTesting.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <QLineEdit>
#include <QPushButton>

using namespace rr::declarations::insurance;
using namespace rr::test;

namespace {
const bool asVisitor = UseCompanyAs(UserKind::Visitor);
class VisitorDeclaration : public CompanyWindowTest {};
} // namespace

TEST_F(VisitorDeclaration, ComputedNeverWrittenAndTheSaveRefused)
{
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    co().exec("update :schema.parametri set zilelucratoare = 21, procentsomajangajator = 0.5, procentgarantare = 0.25, "
              "procentsomajangajat = 0.5 where luna = 1 and anul = 2021;");
    dm().setWorkingMonth(1, 2021);
    co().addPayCompany();
    co().setupDb().execParams("update public.scheme_salarii set cui = '1234567' where id = $1", {dm().idFirma});
    co().exec("insert into :schema.cap1 (nume) values ('RAMANE');");
    const UnemploymentRun run = FillUnemploymentAnnexes(dm(), false);
    EXPECT_FALSE(run.cap1.empty());
    EXPECT_EQ(co().count("cap1"), 1);
    EXPECT_EQ(co().count("cap2"), 0);

    TfSomaj form(dm());
    int previews = 0;
    form.preview = [&](rr::preview::Report&) { ++previews; };
    bool asked = false;
    form.askFolder = [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    runModal(form, [&] {
        EXPECT_TRUE(form.edits.at("sub80rec")->isReadOnly());
        form.JvXPButton1Click();
        form.JvXPButton2Click();
        form.JvXPButton3Click();
        form.reject();
    });
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::data::kNoRightsMessage});
    EXPECT_EQ(co().count("cap2"), 0);
}
