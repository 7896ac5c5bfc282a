// The secondment periods of an employee: the defaults of a new period, the kind deciding the
// panel and clearing the fiscal code or setting the state back to Romania, a period added
// through the navigator and read back from the database, the panel following the current row
// through the record rules, and the visitor refused.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/Tfdetasati.h"
#include "reference/TNav.h"
#include "ui_Tfdetasati.h"

#include <QDateEdit>
#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::personnel;
using rr::reference::TNav;
using rr::test::key;
using rr::test::type;

namespace {

class SecondmentTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        co().exec("delete from public.tari where cod in ('RO', 'DE')");
        co().exec("insert into public.tari (cod, denumire, dinue) values ('RO', 'ROMANIA', true), ('DE', 'GERMANIA', true)");
        const long long s = co().addSection("ATELIER");
        ids = co().addEmployees(s, 2);
        co().exec("update :schema.personal set platestecas = true, platestecass = false, platestesomaj = true where id = " +
                  std::to_string(ids[0]));
        dm().tPersonal.refresh();
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
        form = std::make_unique<Tfdetasati>(dm());
    }
    void TearDown() override
    {
        form.reset();
        co().exec("delete from public.tari where cod in ('RO', 'DE')");
        dm().guest = false;
        dm().administrare = administrare;
        CompanyWindowTest::TearDown();
    }
    // Chooses an item of a list as the user does.
    void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
        rr::test::settle();
    }
    std::string stored(const std::string& cols, long long id)
    {
        return co().scalar("select concat_ws('|', " + cols + ") from :schema.detasat where id = $1", {id});
    }

    bool administrare = false;
    std::vector<long long> ids;
    std::unique_ptr<Tfdetasati> form;
};

TEST_F(SecondmentTest, APeriodAddedAndReadBack)
{
    auto* u = form->ui();
    auto& q = dm().qdetasat;
    const std::string first = std::to_string(dm().anulCurent) + "-" + (dm().lunaCurenta < 10 ? "0" : "") +
                              std::to_string(dm().lunaCurenta) + "-01";
    const auto run = [&](const std::function<void()>& steps) {
        QTimer::singleShot(0, form.get(), [&] {
            form->activateWindow();
            rr::test::settle();
            steps();
            if (form->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                form->done(QDialog::Rejected);
            }
        });
        form->OpenForCurrentEmployee();
    };
    // An employee without periods: nothing to change or delete.
    run([&] {
        EXPECT_EQ(u->numedetasat->text(), "Detasat: NUME1 PRENUME1");
        EXPECT_TRUE(q.isEmpty());
        EXPECT_FALSE(form->nav().Buttons[TNav::Modifica]->isEnabled());
        EXPECT_FALSE(form->nav().Buttons[TNav::Sterge]->isEnabled());
        EXPECT_FALSE(u->panel->isEnabled());

        form->nav().PressButton(TNav::Adauga);
        ASSERT_EQ(q.state(), rr::data::DatasetState::Insert);
        EXPECT_TRUE(u->panel->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), u->cbDetasat);
        // The defaults of a new period.
        EXPECT_EQ(q.field("detasat").asInteger(), 1);
        EXPECT_EQ(rr::data::formatDate(q.field("datad1").asDate()), first);
        EXPECT_EQ(rr::data::formatDate(q.field("datad2").asDate()), first);
        EXPECT_EQ(q.field("stat_detasat").asString(), "RO");
        EXPECT_EQ(q.field("bifa_stat").asInteger(), 1);
        EXPECT_TRUE(q.field("acord_stat").asBoolean());
        EXPECT_TRUE(q.field("plata_cas").asBoolean());
        EXPECT_FALSE(q.field("plata_cass").asBoolean());
        EXPECT_TRUE(q.field("plata_cam").asBoolean());
        EXPECT_FALSE(u->panelx->isHidden());
        EXPECT_TRUE(u->panely->isHidden());
        EXPECT_EQ(u->dela->date(), QDate(dm().anulCurent, dm().lunaCurenta, 1));

        // A fiscal code typed, then kind 3: the code goes, the state panel shows.
        u->DBEdit1->setFocus();
        type("ro12345");
        EXPECT_EQ(q.field("cif_detasat").asString(), "RO12345");
        rr::test::screenshot(*form, "Tfdetasati_kind1");
        choose(u->cbDetasat, 2);
        EXPECT_EQ(q.field("detasat").asInteger(), 3);
        EXPECT_TRUE(q.field("cif_detasat").isNull());
        EXPECT_TRUE(u->panelx->isHidden());
        EXPECT_FALSE(u->panely->isHidden());
        // Another state of the list, kind 2 of state: then kind 2 brings Romania back.
        choose(u->dblTari, u->dblTari->findText("GERMANIA"));
        choose(u->cbBifaStat, 1);
        EXPECT_EQ(q.field("stat_detasat").asString(), "DE");
        EXPECT_EQ(q.field("bifa_stat").asInteger(), 2);
        choose(u->cbDetasat, 1);
        EXPECT_EQ(q.field("stat_detasat").asString(), "RO");
        EXPECT_EQ(q.field("bifa_stat").asInteger(), 1);
        EXPECT_FALSE(u->panelx->isHidden());
        // Kind 4 to Germany, until the 15th; saved.
        choose(u->cbDetasat, 3);
        choose(u->dblTari, u->dblTari->findText("GERMANIA"));
        u->panala->setDate(QDate(dm().anulCurent, dm().lunaCurenta, 15));
        rr::test::screenshot(*form, "Tfdetasati_kind4");
        form->nav().PressButton(TNav::DeAcord);
        EXPECT_EQ(q.state(), rr::data::DatasetState::Browse);
        EXPECT_FALSE(u->panel->isEnabled());

        // A second period inside Romania.
        form->nav().PressButton(TNav::Adauga);
        u->DBEdit1->setFocus();
        type("ro999");
        form->nav().PressButton(TNav::DeAcord);
        EXPECT_EQ(q.recordCount(), 2);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(q.active()) << "closed by the opener";
    EXPECT_FALSE(dm().qTari.active());

    const std::string idList = co().scalar("select string_agg(id::text, ',' order by id) from :schema.detasat where idpers = $1", {ids[0]});
    ASSERT_EQ(co().count("detasat"), 2);
    const long long firstId = std::stoll(co().scalar("select min(id) from :schema.detasat"));
    const long long secondId = std::stoll(co().scalar("select max(id) from :schema.detasat"));
    const std::string mid = std::to_string(dm().anulCurent) + "-" + (dm().lunaCurenta < 10 ? "0" : "") +
                            std::to_string(dm().lunaCurenta) + "-15";
    EXPECT_EQ(stored("idpers, detasat, cif_detasat, datad1, datad2, bifa_stat, stat_detasat, acord_stat, plata_cas, plata_cass, plata_cam", firstId),
              std::to_string(ids[0]) + "|4|" + first + "|" + mid + "|1|DE|t|t|f|t");
    EXPECT_EQ(stored("idpers, detasat, cif_detasat, stat_detasat", secondId), std::to_string(ids[0]) + "|1|RO999|RO");
    EXPECT_EQ(idList, std::to_string(firstId) + "," + std::to_string(secondId));

    // Moving through the list shows each row's panel (the record rules call the window).
    run([&] {
        form->ui()->dbg->setFocus();
        ASSERT_EQ(q.recordCount(), 2);
        q.first();
        rr::test::settle();
        const bool firstShowsState = !u->panely->isHidden() && u->panelx->isHidden();
        q.next();
        rr::test::settle();
        const bool secondShowsCode = !u->panelx->isHidden() && u->panely->isHidden();
        EXPECT_TRUE(firstShowsState);
        EXPECT_TRUE(secondShowsCode);
        EXPECT_TRUE(form->nav().Buttons[TNav::Modifica]->isEnabled());
        rr::test::screenshot(*form, "Tfdetasati_list");
        key(Qt::Key_Escape);
    });
    // The other employee has no periods.
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[1]}));
    run([&] {
        EXPECT_TRUE(q.isEmpty());
        key(Qt::Key_Escape);
    });
}

TEST_F(SecondmentTest, TheVisitorIsRefused)
{
    co().exec("insert into :schema.detasat (idpers, detasat) values (" + std::to_string(ids[0]) + ", 3)");
    dm().guest = true;
    dm().administrare = false;
    QTimer::singleShot(0, form.get(), [&] {
        form->activateWindow();
        rr::test::settle();
        form->nav().ButtonClick(TNav::Adauga);
        form->nav().ButtonClick(TNav::Modifica);
        EXPECT_FALSE(dm().qdetasat.isEditing());
        form->done(QDialog::Rejected);
    });
    form->OpenForCurrentEmployee();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, rr::reference::kNoRightsMessage));
    EXPECT_EQ(co().count("detasat"), 1);
}

} // namespace
