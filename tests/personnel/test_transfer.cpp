// The transfer of an employee to another section: the record saved by the window with the new
// section and the pay line kept, the sections left on the new one, "Renunta" and a refused
// save leaving the data as they were, the visitor refused, and single-person mode.

#include "support/WindowTesting.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfSchimbaSectia.h"
#include "reference/TNav.h"
#include "ui_TfSchimbaSectia.h"

#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using rr::personnel::TfSchimbaSectia;

namespace {

class TransferTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        from = co().addSection("ATELIER");
        to = co().addSection("BIROU");
        ids = co().addEmployees(from, 2);
        payLine = co().scalar("select id from :schema.salarizare where idpers = $1", {ids[0]});
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        // As the per-employee window leaves things: the section's people, the person in edit.
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(from) + "'");
        dm().tPersonal.setFiltered(true);
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
        dm().tPersonal.edit();
        form = std::make_unique<TfSchimbaSectia>(dm());
    }
    void TearDown() override
    {
        form.reset();
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        dm().guest = false;
        CompanyWindowTest::TearDown();
    }
    std::string sectionOf(long long id)
    {
        return co().scalar("select idsectie from :schema.personal where id = $1", {id});
    }

    long long from = 0, to = 0;
    std::vector<long long> ids;
    std::string payLine;
    std::unique_ptr<TfSchimbaSectia> form;
};

TEST_F(TransferTest, DeAcordMovesThePersonAndKeepsThePayLine)
{
    const int result = rr::test::runModal(*form, [&] {
        EXPECT_EQ(form->windowTitle(), "Transfer");
        // The sections start on the person's own.
        EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), from);
        EXPECT_EQ(QApplication::focusWidget(), form->ui()->dbgSectii);
        ASSERT_TRUE(dm().tSectii.locate("id", {to}));
        rr::test::screenshot(*form, "transfer");
        form->ui()->btnDeAcord->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(to));
    EXPECT_EQ(sectionOf(ids[1]), std::to_string(from));
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), to);
    // The month's pay line is the same row, still the person's.
    EXPECT_EQ(co().scalar("select id from :schema.salarizare where idpers = $1", {ids[0]}), payLine);
    EXPECT_EQ(co().count("salarizare"), 2);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TransferTest, RenuntaAndARefusedSaveLeaveTheDataAsTheyWere)
{
    // Renunta (and Esc) give the transfer up.
    int result = rr::test::runModal(*form, [&] {
        dm().tSectii.locate("id", {to});
        form->ui()->btnRenunta->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(from));
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    dm().tPersonal.edit();
    result = rr::test::runModal(*form, [&] {
        dm().tSectii.locate("id", {to});
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(from));

    // The server refuses the save: the error is shown and nothing of the transfer stays.
    co().exec("create function :schema.no_transfer() returns trigger language plpgsql as $$ begin "
              "raise exception 'transfer refuzat'; end $$");
    co().exec("create trigger no_transfer before update on :schema.personal for each row execute function "
              ":schema.no_transfer()");
    dm().tPersonal.edit();
    result = rr::test::runModal(*form, [&] {
        dm().tSectii.locate("id", {to});
        form->ui()->btnDeAcord->click();
    }, false);
    co().exec("drop trigger no_transfer on :schema.personal; drop function :schema.no_transfer()");
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[0].text.find("transfer refuzat"), std::string::npos);
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(from));
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(dm().tPersonal.field("idsectie").asLargeInt(), from);
    EXPECT_EQ(co().scalar("select id from :schema.salarizare where idpers = $1", {ids[0]}), payLine);
}

TEST_F(TransferTest, AVisitorIsRefused)
{
    const bool admin = dm().administrare;
    dm().administrare = false;
    dm().guest = true;
    rr::test::runModal(*form, [&] {
        dm().tSectii.locate("id", {to});
        form->ui()->btnDeAcord->click();
        EXPECT_TRUE(form->isVisible());
        form->ui()->btnRenunta->click();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(from));
    dm().administrare = admin;
}

TEST_F(TransferTest, SinglePersonModeOffersOnlyTheSections)
{
    form->setSinglePerson(true);
    rr::test::runModal(*form, [&] {
        EXPECT_FALSE(form->ui()->dbg->isEnabled());
        EXPECT_TRUE(form->ui()->dbgSectii->isEnabled());
        EXPECT_TRUE(form->ui()->btnDeAcord->isEnabled());
        EXPECT_TRUE(form->ui()->btnRenunta->isEnabled());
        dm().tSectii.locate("id", {to});
        rr::test::key(Qt::Key_Return);   // Enter in the sections grid confirms
    });
    EXPECT_EQ(sectionOf(ids[0]), std::to_string(to));
    // List mode: the person list can be used.
    form->setSinglePerson(false);
    dm().tPersonal.setFiltered(false);
    dm().tPersonal.edit();
    rr::test::runModal(*form, [&] {
        EXPECT_TRUE(form->ui()->dbg->isEnabled());
        form->ui()->btnRenunta->click();
    });
}

} // namespace
