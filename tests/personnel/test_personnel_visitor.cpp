// The windows of the beneficiaries and of the salary conversion at a visitor's workstation: the
// visitor views and prints, and every write is refused before it reaches the server (which
// would refuse it too).

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "personnel/TfE4.h"
#include "personnel/TfModificari20172018.h"
#include "reference/TNav.h"

using namespace rr::personnel;
using rr::reference::TNav;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);

class VisitorTest : public rr::test::CompanyWindowTest {};

TEST_F(VisitorTest, TheBeneficiariesAreViewedNeverWritten)
{
    co().setupDb().exec("insert into " + co().prefix() + "asigurat_e4 (identificator, este_ctr, cota) values ('ALFA', false, 2)");
    dm().qe4.active() ? dm().qe4.refresh() : dm().qe4.open();
    TfE4 editor(dm());
    rr::test::showInFront(editor);
    for (int b : {TNav::Adauga, TNav::Modifica, TNav::Sterge}) {
        dialogs.clear();
        editor.nav().ButtonClick(b);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage}) << b;
        EXPECT_FALSE(dm().qe4.isEditing());
    }
    EXPECT_EQ(co().count("asigurat_e4"), 1);
    editor.done(0);
}

TEST_F(VisitorTest, TheConversionIsListedNeverComputed)
{
    const long long s = co().addSection("ATELIER");
    const auto people = co().addEmployees(s, 1);
    co().setupDb().exec("insert into " + co().prefix() + "modificari20172018 (idpers, sb2017, net2017) values (" +
                        std::to_string(people[0]) + ", 3000, 2017)");
    TfModificari20172018 w(dm());
    int previews = 0;
    w.preview = [&](rr::preview::Report& r) {
        r.prepare();
        ++previews;
    };
    w.OpenSection(s, "ATELIER");
    EXPECT_TRUE(dialogs.allAnswered());   // no fill offered
    EXPECT_EQ(dm().qManevra.recordCount(), 1);
    for (auto step : {&TfModificari20172018::Calculeaza, &TfModificari20172018::Recalculeaza, &TfModificari20172018::Sterge,
                      &TfModificari20172018::ModificaDate2017}) {
        dialogs.clear();
        (w.*step)();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
    }
    w.Listeaza();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(co().scalar("select coalesce(sb2018::text, '-') from :schema.modificari20172018"), "-");
    EXPECT_EQ(co().count("modificari20172018"), 1);
}

} // namespace
