// A visitor may look at the organisation tree and its check list but changes nothing: every
// command that writes is refused with the rights message before it asks or writes anything.

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "reference/Organizare.h"
#include "reference/TfCereDenumire.h"
#include "reference/TfOrganizare.h"
#include "reference/TfBrask.h"
#include "data/Textra_dm.h"
#include "ui_TfBrask.h"
#include "ui_TfOrganizare.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace rr::reference;

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);

namespace {

class OrganizareVisitorTest : public rr::test::CompanyWindowTest {};

TEST_F(OrganizareVisitorTest, EveryWritingCommandIsRefused)
{
    const long long s = co().addSection("SECTIA V");
    co().exec("insert into :schema.compartimente (idsectie, denumire) values (" + std::to_string(s) + ", 'C');"
              "insert into :schema.formatii (idcompartiment, denumire, tip, valoare_manopera) select id, 'F', 0, 5 from "
              ":schema.compartimente");
    TfCereDenumire names;
    TfOrganizare tree(dm());
    tree.setDialogs(&names, nullptr, nullptr);
    tree.chooseImportFile = [] { return QString("/nu/exista.dbf"); };
    const std::string before = co().scalar("select md5(string_agg(f::text, '|')) from :schema.formatii as f");
    rr::test::runModal(tree, [&] {
        auto* tv = tree.ui()->tv;
        ASSERT_EQ(tv->topLevelItemCount(), 1);
        QTreeWidgetItem* team = tv->topLevelItem(0)->child(0)->child(0);
        team->setSelected(true);
        tree.tvClick();
        for (QPushButton* b : {tree.ui()->b2, tree.ui()->b4, tree.ui()->b5, tree.ui()->JvXPButton1, tree.ui()->b3,
                               tree.ui()->JvXPButton2, tree.ui()->b7}) {
            dialogs.clear();
            b->click();
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}))
                << b->objectName().toStdString();
        }
        tv->topLevelItem(0)->setSelected(true);
        team->setSelected(false);
        tree.tvClick();
        dialogs.clear();
        tree.ui()->b1->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
        tree.ui()->b6->click();
    });
    EXPECT_EQ(co().scalar("select md5(string_agg(f::text, '|')) from :schema.formatii as f"), before);
}

TEST_F(OrganizareVisitorTest, TheTeamsFormRefusesTooAndAsksNothing)
{
    const long long s = co().addSection("SECTIA V");
    co().exec("insert into :schema.compartimente (idsectie, denumire) values (" + std::to_string(s) + ", 'C');"
              "insert into :schema.formatii (idcompartiment, denumire, tip, valoare_manopera) select id, 'F', 0, 5 from "
              ":schema.compartimente");
    dm().tSectii.refresh();
    TfBrask form(dm(), co().modules().extra_dm());
    const std::string before = co().scalar("select md5(string_agg(f::text, '|')) from :schema.formatii as f");
    rr::test::runModal(form, [&] {
        ASSERT_TRUE(dm().tSectii.locate("id", {rr::data::Value(s)}));
        rr::test::settle();
        for (QPushButton* b : {form.ui()->JvXPButton6, form.ui()->JvXPButton3, form.ui()->JvXPButton12, form.ui()->JvXPButton14,
                               form.ui()->b3, form.ui()->JvXPButton15, form.ui()->JvXPButton11}) {
            dialogs.clear();
            b->click();
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}))
                << b->objectName().toStdString();
        }
        form.reject();
    });
    EXPECT_EQ(co().scalar("select md5(string_agg(f::text, '|')) from :schema.formatii as f"), before);
}

} // namespace
