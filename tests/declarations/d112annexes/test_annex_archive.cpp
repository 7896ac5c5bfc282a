// "Arhiva" of the form "Declaratia 112", offscreen, as a payroll clerk's workstation: the
// archive newest first, "Adauga" with the working month, a month and year already held refused
// for a new row and for a changed one, "Sterge" asked first; "Calcul!" of the years before
// 2019 on the month of the current row (950 from 1000 - 100 + 50, 5 at 0.5 %, every term of
// the base on a second line, 0 without the month's parameters), in one transaction (a fault
// injected into its second statement and a closed month leave the pay lines as they were),
// hidden from 2019.

#include "declarations/d112/ui/TfArhiva.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112annexes/Archive.h"

#include "../d112/D112Testing.h"

#include "data/Textra_dm.h"
#include "support/WindowTesting.h"

#include "ui_TfArhiva.h"
#include "ui_TfDeclUnica.h"

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

std::unique_ptr<Workstation> clerkStation;
Workstation& clerk()
{
    if (!clerkStation) clerkStation = std::make_unique<Workstation>(rr::test::company(), "salarizare");
    return *clerkStation;
}

class Archive : public CompanyWindowTest {
protected:
    static void TearDownTestSuite() { clerkStation.reset(); }
    void SetUp() override
    {
        clerk();
        CompanyWindowTest::SetUp();
        co().exec("delete from :schema.declaratii;"
                  "insert into :schema.declaratii (luna, anul, declaratia) values (1, 2017, 'D1'), (12, 2017, 'D2'), (3, 2018, 'D3'), (1, 2018, 'D4');");
    }
    rr::data::Tdm& dm() { return clerk().dm(); }
    // Opens the archive as the declaration form's "Arhiva" does and runs the steps in it.
    void inArchive(const std::function<void(TfArhiva&)>& steps)
    {
        TfDeclUnica form(dm(), clerk().modules().extra_dm());
        bool seen = false;
        runModal(form, [&] {
            EXPECT_TRUE(form.ui()->Button1->isEnabled());
            rr::test::whenShown<TfArhiva>([&](TfArhiva& a) {
                seen = true;
                steps(a);
                if (a.isVisible()) a.reject();
            });
            form.ui()->Button1->click();
            form.ui()->j4->click();
        });
        EXPECT_TRUE(seen);
        EXPECT_FALSE(dm().tArhiva.active()) << "the form closes the archive's dataset";
    }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        auto& t = dm().tArhiva;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.field("luna").asString() + "/" + t.field("anul").asString());
        return out;
    }
    std::string line(const std::string& where)
    {
        return co().scalar("select baza_somaj::text || '/' || contrib_somaj_unitate::text from :schema.salarizare where " + where);
    }
};

} // namespace

TEST_F(Archive, NewestFirstAndOneRowPerMonthForNewAndChangedRows)
{
    dm().setWorkingMonth(3, 2018);
    inArchive([&](TfArhiva& a) {
        auto* ui = a.ui();
        EXPECT_EQ(a.windowTitle(), "Arhiva");
        EXPECT_EQ(rows(), (std::vector<std::string>{"3/2018", "1/2018", "12/2017", "1/2017"}));
        EXPECT_TRUE(ui->JvXPButton6->isVisible()) << "Calcul! before 2019";
        EXPECT_FALSE(ui->Panel2->isEnabled());
        // "Adauga" proposes the working month, which is there already
        ui->JvXPButton1->click();
        ASSERT_TRUE(a.editing());
        EXPECT_TRUE(a.adding());
        EXPECT_EQ(ui->JvDBComboBox1->currentText(), "Martie");
        EXPECT_EQ(ui->JvDBSpinEdit1->text(), "2018");
        rr::test::screenshot(a, "TfArhiva");
        ui->JvXPButton4->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Luna si anul mai exista !!!"});
        EXPECT_FALSE(a.editing());
        EXPECT_EQ(co().count("declaratii", "luna = 3 and anul = 2018"), 1);
        // a changed row may not take a month another row holds
        ASSERT_TRUE(dm().tArhiva.locate("luna;anul", {1, 2018}));
        ui->dbg_arhiva->setFocus();
        rr::test::key(Qt::Key_Return);
        ASSERT_TRUE(a.editing());
        EXPECT_FALSE(a.adding());
        dm().tArhiva.field("luna") = 12;
        dm().tArhiva.field("anul") = 2017;
        ui->JvXPButton4->click();
        EXPECT_EQ(dialogs.texts().size(), 2u);
        EXPECT_EQ(co().count("declaratii", "luna = 12 and anul = 2017"), 1);
        EXPECT_EQ(co().count("declaratii", "luna = 1 and anul = 2018 and declaratia = 'D4'"), 1);
        // its own month and a new text are kept
        ASSERT_TRUE(dm().tArhiva.locate("luna;anul", {1, 2018}));
        ui->JvXPButton2->click();
        ui->DBEdit1->setFocus();
        ui->DBEdit1->selectAll();
        rr::test::type("nr. 77 din 25.02.2018");
        ui->JvXPButton4->click();
        EXPECT_EQ(co().scalar("select declaratia from :schema.declaratii where luna = 1 and anul = 2018"), "nr. 77 din 25.02.2018");
        // a month of its own is added (Insert in the list); Esc in a field drops a change
        ui->dbg_arhiva->setFocus();
        rr::test::key(Qt::Key_Insert);
        ASSERT_TRUE(a.adding());
        dm().tArhiva.field("luna") = 4;
        ui->DBEdit1->setFocus();
        rr::test::type("nr. 9");
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(a.editing());
        EXPECT_EQ(co().count("declaratii", "luna = 4 and anul = 2018"), 0);
        ui->JvXPButton1->click();
        dm().tArhiva.field("luna") = 4;
        dm().tArhiva.field("declaratia") = "nr. 9";
        ui->JvXPButton4->click();
        EXPECT_EQ(co().count("declaratii", "luna = 4 and anul = 2018"), 1);
        EXPECT_EQ(rows().front(), "4/2018");
        // "Sterge" asks; No keeps the row, Yes deletes it
        ASSERT_TRUE(dm().tArhiva.locate("luna;anul", {1, 2017}));
        dialogs.answer({false, true});
        ui->JvXPButton3->click();
        EXPECT_EQ(dialogs.texts().back(), "Sigur doriti sa stergeti?");
        EXPECT_EQ(co().count("declaratii", "luna = 1 and anul = 2017"), 1);
        ui->dbg_arhiva->setFocus();
        rr::test::key(Qt::Key_Delete);
        EXPECT_EQ(co().count("declaratii", "luna = 1 and anul = 2017"), 0);
        ui->dbg_arhiva->setFocus();
        rr::test::key(Qt::Key_Escape);
    });
}

TEST_F(Archive, CalculRecomputesTheMonthOfTheRowInOneTransaction)
{
    rr::data::Connection& su = co().setupDb();
    const std::string schema = co().prefix().substr(0, co().prefix().size() - 1);
    const std::string month = co().scalar("select luna || '/' || anul from public.scheme_salarii where nume = $1", {schema});
    // the pay lines written while the company works in January 2017, then it moves to January
    // 2018: December 2017 is closed
    su.execParams("update public.scheme_salarii set luna = 1, anul = 2017 where nume = $1", {schema});
    co().exec("delete from :schema.salarizare where idpers between 990001 and 990009;"
              "delete from :schema.parametri where (luna, anul) in ((5, 2018), (6, 2018), (7, 2018));"
              "insert into :schema.parametri (luna, anul, procentsomajangajator) values (5, 2018, 0.5), (7, 2018, 0.5);"
              "insert into :schema.salarizare (idpers, luna, anul, salbrut, suma_cml, stimulente, baza_somaj, contrib_somaj_unitate) values"
              " (990001, 5, 2018, 1000, 100, 50, 1, 1), (990003, 6, 2018, 3000, 0, 0, 1, 1), (990004, 7, 2018, 700, 0, 0, 123, 9),"
              " (990005, 12, 2017, 500, 0, 0, 11, 2), (990006, 4, 2018, 800, 0, 0, 12, 3);"
              "insert into :schema.salarizare (idpers, luna, anul, salbrut, ajutorunitate, suma_cml, suma_cma, suma_cmr, stimulente,"
              " participarelaprofit, sumapsiho) values (990002, 5, 2018, 2000, 10, 1, 2, 3, 4, 5, 6);"
              "insert into :schema.declaratii (luna, anul, declaratia) values (5, 2018, 'D5'), (6, 2018, 'D6'), (7, 2018, 'D7');"
              // a fault in the second statement of the recompute, in July only
              "create or replace function :schema.rr_test_fault() returns trigger language plpgsql as $f$ begin"
              " if new.luna = 7 and new.contrib_somaj_unitate is distinct from old.contrib_somaj_unitate then"
              " raise exception 'eroare injectata'; end if; return new; end $f$;"
              "create trigger rr_test_fault before update on :schema.salarizare for each row execute function :schema.rr_test_fault();");
    su.execParams("update public.scheme_salarii set luna = 1, anul = 2018 where nume = $1", {schema});
    dm().setWorkingMonth(4, 2018);
    inArchive([&](TfArhiva& a) {
        auto* ui = a.ui();
        for (const std::pair<int, int>& m : {std::pair{5, 2018}, {6, 2018}, {7, 2018}, {12, 2017}}) {
            ASSERT_TRUE(dm().tArhiva.locate("luna;anul", {m.first, m.second}));
            ui->JvXPButton6->click();
        }
    });
    co().exec("drop trigger rr_test_fault on :schema.salarizare; drop function :schema.rr_test_fault();");
    su.execParams("update public.scheme_salarii set luna = $2, anul = $3 where nume = $1",
                  {schema, std::stoi(month.substr(0, month.find('/'))), std::stoi(month.substr(month.find('/') + 1))});
    EXPECT_EQ(line("idpers = 990001"), "950/5") << "4.75 rounded";
    EXPECT_EQ(line("idpers = 990002"), "1997/10") << "9.985 rounded";
    EXPECT_EQ(line("idpers = 990003"), "3000/0") << "no parameters row for June";
    EXPECT_EQ(line("idpers = 990004"), "123/9") << "the fault undid the base too";
    EXPECT_EQ(line("idpers = 990005"), "11/2") << "a closed month is refused";
    EXPECT_EQ(line("idpers = 990006"), "12/3") << "the working month is not the row's";
    ASSERT_EQ(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_NE(dialogs.texts()[0].find("eroare injectata"), std::string::npos) << dialogs.texts()[0];
    EXPECT_NE(dialogs.texts()[1].find("Luna 12/2017 este inchisa"), std::string::npos) << dialogs.texts()[1];
    su.execParams("update public.scheme_salarii set luna = 1, anul = 2017 where nume = $1", {schema});
    co().exec("delete from :schema.salarizare where idpers between 990001 and 990009;");
    su.execParams("update public.scheme_salarii set luna = $2, anul = $3 where nume = $1",
                  {schema, std::stoi(month.substr(0, month.find('/'))), std::stoi(month.substr(month.find('/') + 1))});
}

TEST_F(Archive, CalculIsHiddenFrom2019)
{
    dm().setWorkingMonth(1, 2019);
    inArchive([&](TfArhiva& a) {
        EXPECT_FALSE(a.ui()->JvXPButton6->isVisible());
        EXPECT_EQ(rows().size(), 4u);
    });
}
