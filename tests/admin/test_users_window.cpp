// The users window: a user added with its rights, its rights changed, removed; the own role
// and a non-administrator refused.
#include "admin/TfUtilizatori.h"

#include "admin/UserAdministration.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include "ui_TfUtilizatori.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace rr::admin;
using rr::data::Value;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;
using rr::test::settle;

namespace {

class UsersWindow : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        saved_ = dm().administrare;
        dm().administrare = true;
        name_ = "Ut \"w' " + std::to_string(::getpid());
        drop();
    }
    void TearDown() override
    {
        drop();
        dm().administrare = saved_;
        CompanyWindowTest::TearDown();
    }
    void drop()
    {
        rr::test::company().setupDb().exec("drop role if exists " + rr::test::company().setupDb().quoteIdentifier(name_));
        rr::test::company().setupDb().execParams("delete from public.utilizatori where nume = $1", {Value(name_)});
    }
    std::string groups()
    {
        return co().scalar("select coalesce(string_agg(g.rolname, ',' order by g.rolname), '') "
                           "from pg_auth_members m join pg_roles g on g.oid = m.roleid "
                           "join pg_roles u on u.oid = m.member where u.rolname = $1 and g.rolname like 'varnelt%'",
                           {Value(name_)});
    }
    bool roleExists() { return co().scalar("select count(*) from pg_roles where rolname = $1", {Value(name_)}) == "1"; }

    bool saved_ = false;
    std::string name_;
};

} // namespace

TEST_F(UsersWindow, AddChangeAndRemoveAUser)
{
    TfUtilizatori form(dm());
    runModal(form, [&] {
        auto* ui = form.ui();
        EXPECT_TRUE(ui->dbg->hasFocus());
        EXPECT_FALSE(ui->panel->isVisible());
        key(Qt::Key_Insert);
        ASSERT_TRUE(form.adding());
        EXPECT_TRUE(ui->panel->isVisible());
        EXPECT_TRUE(ui->nume->hasFocus());
        EXPECT_EQ(form.windowTitle(), " ");
        ui->nume->setText(QString::fromStdString(name_));
        ui->parola->setText("p'a\\s");
        ui->reparola->setText("p'a\\s");
        ui->c2->setChecked(true);
        screenshot(form, "TfUtilizatori-add");
        key(Qt::Key_F12);
        EXPECT_FALSE(form.adding());
        EXPECT_FALSE(ui->panel->isVisible());
        EXPECT_EQ(form.windowTitle(), "Insert/Delete pentru a adauga/sterge un utilizator");
        EXPECT_TRUE(roleExists());
        EXPECT_EQ(groups(), "varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
        ASSERT_EQ(dm().tUtilizatori.field("nume").asString(), name_) << "the list stands on the new user";
        EXPECT_TRUE(dm().tUtilizatori.field("salarizare").asBoolean());

        // Enter: the rights only; Administrare clears the clerk rights.
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(form.modifying());
        EXPECT_FALSE(ui->nume->isEnabled());
        EXPECT_FALSE(ui->parola->isEnabled());
        EXPECT_TRUE(ui->c2->isChecked());
        ui->c1->setChecked(true);
        EXPECT_FALSE(ui->c2->isChecked());
        EXPECT_FALSE(ui->c2->isEnabled());
        screenshot(form, "TfUtilizatori-modify");
        ui->jx1->click();
        settle();
        EXPECT_FALSE(form.modifying());
        EXPECT_EQ(groups(), "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
        EXPECT_EQ(co().scalar("select administrare::text || salarizare::text from public.utilizatori where nume = $1",
                              {Value(name_)}),
                  "truefalse");

        // Delete asks twice; a No keeps the user.
        ui->dbg->setFocus();
        dialogs.answer({true, false});
        key(Qt::Key_Delete);
        EXPECT_TRUE(roleExists());
        dialogs.answer({true, true});
        key(Qt::Key_Delete);
        EXPECT_FALSE(roleExists());
        EXPECT_EQ(co().scalar("select count(*) from public.utilizatori where nume = $1", {Value(name_)}), "0");
        screenshot(form, "TfUtilizatori-list");
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea utilizatorului curent?", "SIGUR ?",
                                                        "Doriti stergerea utilizatorului curent?", "SIGUR ?"}));
}

TEST_F(UsersWindow, TheOwnRoleAndANonAdministratorAreRefused)
{
    TfUtilizatori form(dm());
    runModal(form, [&] {
        auto* ui = form.ui();
        const std::string self = dm().db.exec("select session_user::text").scalar().value_or("");
        ASSERT_TRUE(dm().tUtilizatori.locate("nume", {Value(self)}));
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        EXPECT_FALSE(form.modifying());
        key(Qt::Key_Delete);
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kUsersNoCurrentChange, kUsersNoCurrentDelete}));

        // Without administration the add is refused and the panel stays for another try.
        dialogs.clear();
        dm().administrare = false;
        key(Qt::Key_Insert);
        ui->nume->setText(QString::fromStdString(name_));
        ui->parola->setText("x");
        ui->reparola->setText("x");
        ui->jx1->click();
        settle();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kUsersNoRights}));
        EXPECT_TRUE(form.adding());
        EXPECT_FALSE(roleExists());
        key(Qt::Key_Escape);
        EXPECT_FALSE(form.adding());
        EXPECT_FALSE(ui->panel->isVisible());
        key(Qt::Key_Escape);
    });
}

// ---------------------------------------------------------------- the role list

#include "admin/TfActualizareUtilizatori.h"
#include "reference/TNav.h"

#include "ui_TfActualizareUtilizatori.h"

#include <QPushButton>

// The window as a user of it works: a program administrator.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

using rr::reference::TNav;

TEST_F(UsersWindow, RolesAreAddedRenamedHiddenAndRemoved)
{
    const std::string renamed = name_ + " Nou";
    struct DropRenamed {
        rr::data::Connection& db;
        std::string name;
        ~DropRenamed()
        {
            db.exec("drop role if exists " + db.quoteIdentifier(name));
            db.execParams("delete from public.utilizatori where nume = $1", {Value(name)});
        }
    } dropRenamed{rr::test::company().setupDb(), renamed};
    TfActualizareUtilizatori form(dm());
    runModal(form, [&] {
        auto* ui = form.ui();
        auto& nav = form.nav();
        EXPECT_TRUE(ui->dbg1->hasFocus());
        EXPECT_FALSE(ui->panel->isEnabled());
        ASSERT_TRUE(form.qTemp().locate("nume", {Value("postgres")}));

        key(Qt::Key_Insert);
        ASSERT_EQ(form.qTemp().state(), rr::data::DatasetState::Insert);
        EXPECT_TRUE(ui->panel->isEnabled());
        EXPECT_TRUE(ui->administrator->isChecked());
        EXPECT_TRUE(ui->access->isChecked());
        EXPECT_FALSE(nav.Buttons[TNav::DeAcord]->isEnabled());
        ui->DBEdit1->setText(QString::fromStdString(name_));
        ui->psw1->setText("x'y\\");
        ui->psw2->setText("x'y");
        EXPECT_FALSE(nav.Buttons[TNav::DeAcord]->isEnabled()) << "the repeat differs";
        ui->psw2->setText("x'y\\");
        EXPECT_TRUE(nav.Buttons[TNav::DeAcord]->isEnabled());
        screenshot(form, "TfActualizareUtilizatori-add");
        nav.Buttons[TNav::DeAcord]->click();
        settle();
        EXPECT_FALSE(form.qTemp().isEditing());
        EXPECT_FALSE(ui->panel->isEnabled());
        ASSERT_TRUE(roleExists());
        EXPECT_EQ(co().scalar("select administrare::text || guest::text from public.utilizatori where nume = $1",
                              {Value(name_)}),
                  "truefalse");
        EXPECT_EQ(groups(), "varnelt,varneltinserare,varneltmodificare,varneltstergere,varneltvizualizare");
        ASSERT_EQ(form.qTemp().field("nume").asString(), name_);
        // "Administrator?" is the membership of the administrators' group: no create-role attribute.
        EXPECT_TRUE(form.qTemp().field("este_administrator").asBoolean());
        EXPECT_EQ(co().scalar("select rolcreaterole::text from pg_roles where rolname = $1", {Value(name_)}), "false");
        screenshot(form, "TfActualizareUtilizatori-administrator");

        // Modifica: a new name, no longer an administrator, no access to the company; the
        // password shown is the server's mask and stays unchanged.
        ui->dbg1->setFocus();
        key(Qt::Key_Return);
        ASSERT_EQ(form.qTemp().state(), rr::data::DatasetState::Edit);
        EXPECT_TRUE(ui->DBEdit1->isEnabled());
        ui->DBEdit1->setText(QString::fromStdString(renamed));
        ui->administrator->setChecked(false);
        ui->access->setChecked(false);
        EXPECT_TRUE(nav.Buttons[TNav::DeAcord]->isEnabled());
        screenshot(form, "TfActualizareUtilizatori-modify");
        nav.Buttons[TNav::DeAcord]->click();
        settle();
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
        EXPECT_FALSE(roleExists());
        EXPECT_EQ(co().scalar("select rolcreaterole::text from pg_roles where rolname = $1", {Value(renamed)}), "false");
        EXPECT_EQ(co().scalar("select guest::text || administrare::text from public.utilizatori where nume = $1",
                              {Value(renamed)}),
                  "truefalse");
        EXPECT_EQ(co().scalar("select count(*) from public.scheme_salarii s, unnest(s.black_list) b where b = $1::name",
                              {Value(renamed)}),
                  "1");
        ASSERT_TRUE(form.qTemp().locate("nume", {Value(renamed)}));
        EXPECT_FALSE(form.qTemp().field("acces").asBoolean());

        // A protected role: Del does nothing; Sterge asks and drops nothing; its name is locked.
        ASSERT_TRUE(form.qTemp().locate("nume", {Value("postgres")}));
        ui->dbg1->setFocus();
        key(Qt::Key_Delete);
        EXPECT_TRUE(dialogs.texts().empty());
        dialogs.answer({true, true});
        nav.Buttons[TNav::Sterge]->click();
        settle();
        EXPECT_EQ(co().scalar("select count(*) from pg_roles where rolname = 'postgres'"), "1");
        ui->dbg1->setFocus();
        key(Qt::Key_Return);
        EXPECT_FALSE(ui->DBEdit1->isEnabled());
        key(Qt::Key_Escape);
        EXPECT_FALSE(form.qTemp().isEditing());

        // Sterge on the renamed role: role, row and black_list entry gone.
        ASSERT_TRUE(form.qTemp().locate("nume", {Value(renamed)}));
        dialogs.answer({true, true});
        nav.Buttons[TNav::Sterge]->click();
        settle();
        EXPECT_EQ(co().scalar("select count(*) from pg_roles where rolname = $1", {Value(renamed)}), "0");
        EXPECT_EQ(co().scalar("select count(*) from public.utilizatori where nume = $1", {Value(renamed)}), "0");
        EXPECT_EQ(co().scalar("select count(*) from public.scheme_salarii s, unnest(s.black_list) b where b = $1::name",
                              {Value(renamed)}),
                  "0");
        EXPECT_FALSE(form.qTemp().locate("nume", {Value(renamed)}));
        screenshot(form, "TfActualizareUtilizatori-list");
        ui->dbg1->setFocus();
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(UsersWindow, LeavingTheNameOrTheRepeatChecksThem)
{
    TfActualizareUtilizatori form(dm());
    runModal(form, [&] {
        auto* ui = form.ui();
        key(Qt::Key_Insert);
        ASSERT_TRUE(ui->DBEdit1->hasFocus());
        ui->DBEdit1->setText("postgres");
        ui->psw1->setFocus();
        settle();
        EXPECT_TRUE(ui->DBEdit1->hasFocus());
        ui->DBEdit1->clear();
        ui->psw1->setFocus();
        settle();
        EXPECT_TRUE(ui->DBEdit1->hasFocus());
        ui->DBEdit1->setText(QString::fromStdString(name_));
        ui->psw1->setFocus();
        settle();
        EXPECT_TRUE(ui->psw1->hasFocus());
        ui->psw1->setText("a");
        ui->psw2->setFocus();
        ui->psw2->setText("b");
        ui->access->setFocus();
        settle();
        EXPECT_TRUE(ui->psw1->hasFocus());
        EXPECT_FALSE(form.nav().Buttons[TNav::DeAcord]->isEnabled());
        key(Qt::Key_Escape);
        EXPECT_FALSE(form.qTemp().isEditing());
        EXPECT_FALSE(roleExists());
        ui->dbg1->setFocus();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kUsersExists, "Introduceti un nume pentru utilizator!",
                                                        "Parola nu corspunde!"}));
}
