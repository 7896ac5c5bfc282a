// A visitor's cumulation: the members' files are read and summed, nothing is written (the work
// tables, the month's rows and the working viramente.dbf as they were); the form prints the
// annexes and the group's list from the run, and its save is disabled and refused.

#include "declarations/insurance/Cumulation.h"
#include "declarations/insurance/CumulatedContributions.h"
#include "declarations/insurance/ui/TfCumulFirme.h"

#include "CumulationMembers.h"
#include "support/WindowTesting.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"

#include <QPushButton>
#include <QToolButton>

#include <filesystem>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asVisitor = UseCompanyAs(UserKind::Visitor);
class VisitorCumul : public CompanyWindowTest {};
} // namespace

TEST_F(VisitorCumul, SummedAndPrintedNeverWrittenAndTheSaveRefused)
{
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    co().exec("insert into :schema.parametri (luna, anul) select 3, 2021 where not exists "
              "(select 1 from :schema.parametri where luna = 3 and anul = 2021);"
              "update :schema.parametri set zilelucratoare = 21, procentsomajangajator = 0.5 where luna = 3 and anul = 2021;"
              "insert into :schema.a3a (nume) values ('RAMANE');");
    dm().setWorkingMonth(3, 2021);
    const fs::path members = fs::path(co().folder()) / "membri";
    fs::remove_all(members);
    WriteMember(members / "alfa", Member{}, 3, 2021);
    co().exec("delete from :schema.directoare;");
    co().setupDb().execParams("insert into " + co().prefix() + "directoare (denumire) values ($1)",
                              {(members / "alfa").string()});
    rr::data::Textra_dm& x = co().modules().createExtra();
    const bool hadWorking = fs::exists(x.tViramente.path());

    TfCumulFirme form(dm(), x);
    std::vector<std::string> previewed;
    form.preview = [&](rr::preview::Report& r) { previewed.push_back(r.name()); };
    form.showContributions = [&](const CumulationRun& run) {
        ShowCumulatedContributions(dm(), run.viramente, [&](rr::preview::Report& r) { previewed.push_back(r.name()); });
    };
    bool asked = false;
    form.askFolder = [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    runModal(form, [&] {
        form.j1Click();
        ASSERT_NE(form.run(), nullptr);
        EXPECT_EQ(form.run()->a3a.size(), 2u);
        EXPECT_TRUE(form.pensii->isEnabled());
        EXPECT_TRUE(form.b_vir->isEnabled());
        EXPECT_FALSE(form.b_salvare->isEnabled());
        EXPECT_TRUE(form.sanatate->isEnabled());
        form.actiuniItems0Click();
        form.actiuniItems3Click();
        form.JvXPBar1Items1Click();
        form.JvXPBar2Items1Click();
        form.b_virClick();
        form.b_salvareClick();
        form.reject();
    });
    EXPECT_EQ(previewed, (std::vector<std::string>{"qa3a", "qcma1", "qrAnexa12", "qCap2", "qrViramenteNoi"}));
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kNoRightsMessage}));
    EXPECT_EQ(co().count("a3a"), 1);
    EXPECT_EQ(co().count("a12"), 0);
    EXPECT_EQ(co().count("cap2"), 0);
    EXPECT_EQ(fs::exists(x.tViramente.path()), hadWorking);
}
