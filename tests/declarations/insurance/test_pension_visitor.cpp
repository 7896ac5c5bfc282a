// A visitor's pension declaration and labour-inspectorate declaration: the run is computed and
// nothing is written (no month row made, the person rows left as they were); the forms show
// the figures and the annexes, refuse the saves, and their edits are read-only.

#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/ui/TfDecItm.h"
#include "declarations/insurance/ui/TfPensii.h"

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
class VisitorPension : public CompanyWindowTest {};
} // namespace

TEST_F(VisitorPension, ComputedNeverWrittenAndTheSavesRefused)
{
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    co().exec("update :schema.parametri set zilelucratoare = 21 where luna = 1 and anul = 2021;");
    dm().setWorkingMonth(1, 2021);
    co().addPayCompany();
    co().setupDb().execParams("update public.scheme_salarii set cui = '1234567' where id = $1", {dm().idFirma});
    co().exec("insert into :schema.a11 (nume) values ('RAMANE');");
    const PensionRun run = FillPensionAnnexes(dm(), false, false);
    EXPECT_FALSE(run.a11.empty());
    EXPECT_EQ(co().count("a11"), 1);
    EXPECT_EQ(co().count("a12"), 0);

    TfPensii form(dm());
    int previews = 0;
    form.preview = [&](rr::preview::Report&) { ++previews; };
    bool asked = false;
    form.askFolder = [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    runModal(form, [&] {
        EXPECT_TRUE(form.edits.at("sumait")->isReadOnly());
        form.JvXPButton1Click();
        form.JvXPButton2Click();
        form.JvXPButton3Click();
        form.reject();
    });
    TfDecItm itm(dm());
    itm.askFolder = [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    runModal(itm, [&] {
        EXPECT_TRUE(itm.m1->isReadOnly());
        itm.JvXPButton2Click();
        itm.reject();
    });
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kNoRightsMessage, rr::data::kNoRightsMessage}));
    EXPECT_EQ(co().count("a12"), 0);
    EXPECT_EQ(co().count("a11"), 1);
}
