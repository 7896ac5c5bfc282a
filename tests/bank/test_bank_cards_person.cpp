// The card amounts person by person, offscreen over the shared pay company: the person mode,
// the account mode and the edit of one account row ("alte sume" included), the typed amounts,
// a refused save, the visitor, and the cards menu's "Modificare sume card".

#include "bank/CardFill.h"
#include "bank/TfCarduri.h"
#include "bank/TfCeTransferaAlteSume.h"
#include "bank/TfTransferPeCard.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include "ui_TfCeTransferaAlteSume.h"
#include "ui_TfTransferPeCard.h"

#include <QTimer>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::bank;
using rr::test::CompanyWindowTest;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;
using rr::test::settle;
using rr::test::type;

namespace {

class CardsPerPerson : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
        section = pay.sections[0];
        co().exec("update :schema.banci set ordine = 1 where id = " + id(pay.banks[0]));
        co().exec("update :schema.banci set ordine = 2 where id = " + id(pay.banks[1]));
        // A person of the first section with an account, given a second one in the other bank.
        who = std::stoll(co().scalar("select min(p.id)::text from :schema.personal p join :schema.conturilabanci c on "
                                     "c.idpers = p.id where p.idsectie = " + id(section)));
        nobody = std::stoll(co().scalar("select min(p.id)::text from :schema.personal p where p.idsectie = " + id(section) +
                                        " and not exists (select 1 from :schema.conturilabanci c where c.idpers = p.id)"));
        co().exec("update :schema.conturilabanci set idbanca = " + id(pay.banks[0]) +
                  ", simbol = 'RO11UNU', sumalichidare = 500 where idpers = " + id(who));
        co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, sumalichidare) values (" +
                  id(who) + ", " + id(dm().lunaCurenta) + ", " + id(dm().anulCurent) + ", " + id(pay.banks[1]) +
                  ", 'RO22DOI', 0)");
        second = std::stoll(co().scalar("select max(id)::text from :schema.conturilabanci where idpers = " + id(who)));
        if (dm().tConturiLaBanci.active()) dm().tConturiLaBanci.refresh();
        fAlte = std::make_unique<TfCeTransferaAlteSume>(dm());
        form = std::make_unique<TfTransferPeCard>(dm());
        form->fAlteSume = fAlte.get();
    }
    static std::string id(long long v) { return std::to_string(v); }
    std::string amount(const std::string& column, long long row)
    {
        return co().scalar("select coalesce(" + column + "::text, 'null') from :schema.conturilabanci where id = " + id(row));
    }
    std::string payLines() { return co().scalar("select md5(string_agg(s::text, ',' order by id)) from :schema.salarizare s"); }
    // Opens the window over the first section, as the cards menu does, and runs the steps.
    void run(const std::function<void()>& steps)
    {
        ModifyCardAmounts(dm(), [&]() -> std::optional<long long> { return section; }, [&] { runModal(*form, steps); });
    }
    // Person grid on `person`, Enter: account mode.
    void choose(long long person)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {person}));
        form->ui()->dbg->setFocus();
        key(Qt::Key_Return);
    }
    std::vector<QWidget*> editables() const
    {
        auto* u = form->ui();
        return {u->DBEdit1, u->DBEdit2, u->DBEdit3, u->DBEdit4, u->DBEdit5, u->DBEdit6, u->DBEdit7, u->alte, u->j1, u->j2};
    }
    void expectEditable(bool on)
    {
        for (QWidget* w : editables()) EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
    }
    // Types into the teaching-sums window through "alte sume"; closes it with Esc.
    void typeInOtherSums(const QString& text)
    {
        QTimer::singleShot(0, fAlte.get(), [&, text] {
            settle();
            EXPECT_TRUE(fAlte->ui()->DBEdit1->hasFocus());
            fAlte->ui()->DBEdit1->selectAll();
            type(text);
            screenshot(*fAlte, "TfCeTransferaAlteSume");
            key(Qt::Key_Escape);
        });
        form->ui()->alte->click();
        form->activateWindow();
        settle();
    }

    rr::test::PayCompany pay;
    long long section = 0, who = 0, nobody = 0, second = 0;
    std::unique_ptr<TfCeTransferaAlteSume> fAlte;
    std::unique_ptr<TfTransferPeCard> form;
};

TEST_F(CardsPerPerson, ModesAndTheEditOfTheSecondAccount)
{
    const std::string name = co().scalar("select nume || ' ' || prenume from :schema.personal where id = " + id(who));
    const std::string first = co().scalar("select min(id)::text from :schema.conturilabanci where idpers = " + id(who));
    const std::string linesBefore = payLines();
    dm().tSalarizare.setFilter("idpers = '0'");
    dm().tSalarizare.setFiltered(true);
    auto* u = form->ui();
    run([&] {
        // Person mode over the chosen section only.
        EXPECT_EQ(form->windowTitle(), "Transfer pe card");
        EXPECT_TRUE(u->dbg->hasFocus());
        EXPECT_FALSE(u->panel->isEnabled());
        EXPECT_FALSE(u->SumePanel->isVisible());
        EXPECT_EQ(dm().tPersonal.recordCount(), 4);
        EXPECT_EQ(dm().tPersonal.recNo(), 1);

        // Account mode: the accounts in bank order, nothing editable yet.
        choose(who);
        EXPECT_TRUE(form->AccountMode());
        EXPECT_EQ(form->windowTitle().toStdString(), "Transfer pe card pentru pentru : " + name);
        EXPECT_TRUE(u->conturi->hasFocus());
        EXPECT_FALSE(u->dbg->isEnabled());
        EXPECT_TRUE(u->panel->isEnabled());
        EXPECT_TRUE(u->SumePanel->isVisible());
        expectEditable(false);
        ASSERT_EQ(dm().qPersoaneConturi.recordCount(), 2);
        EXPECT_EQ(dm().qPersoaneConturi.field("simbol").asString(), "RO11UNU");
        EXPECT_EQ(u->DBEdit1->text(), "500");
        dm().qPersoaneConturi.next();
        EXPECT_EQ(dm().tConturiLaBanci.field("id").asLargeInt(), second) << "the table follows the accounts grid";
        EXPECT_EQ(u->DBEdit1->text(), "0");

        // Enter: the row in edit; Enter moves box to box; "alte sume" on the same row; F12 saves.
        key(Qt::Key_Return);
        expectEditable(true);
        EXPECT_TRUE(u->DBEdit1->hasFocus());
        type("1250");
        key(Qt::Key_Comma, ",");
        type("55");
        key(Qt::Key_Return);
        EXPECT_TRUE(u->DBEdit2->hasFocus());
        type("300");
        typeInOtherSums("40");
        screenshot(*form, "TfTransferPeCard");
        key(Qt::Key_F12);
        EXPECT_FALSE(form->Editing());
        expectEditable(false);
        EXPECT_TRUE(u->conturi->hasFocus());
        EXPECT_EQ(amount("sumalichidare", second), "1250.55");
        EXPECT_EQ(amount("sumaavans", second), "300");
        EXPECT_EQ(amount("suma_pl", second), "40");
        EXPECT_EQ(amount("sumalichidare", std::stoll(first)), "500");

        // Esc in a box drops every change since the edit began, the teaching sums included.
        key(Qt::Key_Return);
        type("9");
        typeInOtherSums("77");
        u->DBEdit3->setFocus();
        key(Qt::Key_Escape);
        EXPECT_FALSE(form->Editing());
        expectEditable(false);
        EXPECT_TRUE(u->conturi->hasFocus());
        EXPECT_EQ(u->DBEdit1->text(), "1250.55");
        EXPECT_EQ(amount("sumalichidare", second), "1250.55");
        EXPECT_EQ(amount("suma_pl", second), "40");

        // F12 does nothing outside an edit; Esc on the accounts grid: person mode.
        key(Qt::Key_F12);
        key(Qt::Key_Escape);
        EXPECT_FALSE(form->AccountMode());
        EXPECT_EQ(form->windowTitle(), "Transfer pe card");
        EXPECT_TRUE(u->dbg->isEnabled());
        EXPECT_FALSE(u->SumePanel->isVisible());

        // A person without an account: chosen, but the amounts panel goes and nothing edits.
        choose(nobody);
        EXPECT_TRUE(form->AccountMode());
        EXPECT_EQ(dm().qPersoaneConturi.recordCount(), 0);
        EXPECT_FALSE(u->SumePanel->isVisible());
        key(Qt::Key_Return);
        EXPECT_FALSE(form->Editing());
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);   // the person grid: the window closes
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    EXPECT_FALSE(dm().tSalarizare.filtered());
    EXPECT_EQ(dm().tSalarizare.filter(), "");
    EXPECT_EQ(payLines(), linesBefore) << "the pay lines are not touched";
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(CardsPerPerson, TypedAmountsAreStoredExactly)
{
    struct Case {
        std::vector<std::pair<int, QString>> keys;   // key, text
        std::string stored;
    };
    auto digits = [](const QString& s) {
        std::vector<std::pair<int, QString>> k;
        for (QChar c : s) {
            int code = c == ',' ? int(Qt::Key_Comma) : c == '.' ? int(Qt::Key_Period) : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A + (c.toUpper().unicode() - 'A');
            k.push_back({code, QString(c)});
        }
        return k;
    };
    const std::vector<Case> cases = {
        {digits("0,1"), "0.1"},        // no binary fraction on the way
        {digits("1234.5678"), "1234.5678"},
        {digits("12x3"), "123"},       // not a digit: refused by the box
        {digits("7,255,1"), "7.2551"}, // one decimal mark; at most four decimals
        {digits("15"), "15"},
    };
    auto* u = form->ui();
    run([&] {
        choose(who);
        dm().qPersoaneConturi.next();
        for (const Case& c : cases) {
            key(Qt::Key_Return);
            ASSERT_TRUE(form->Editing());
            u->DBEdit1->selectAll();
            for (const auto& [k, text] : c.keys) key(k, text);
            u->DBEdit2->setFocus();
            u->DBEdit2->selectAll();
            for (const auto& [k, text] : c.keys) key(k, text);
            u->j1->click();
            EXPECT_FALSE(form->Editing());
            EXPECT_EQ(amount("sumalichidare", second), c.stored);
            EXPECT_EQ(co().scalar("select (sumalichidare + sumaavans = 2 * " + c.stored +
                                  "::numeric)::text from :schema.conturilabanci where id = " + id(second)),
                      "true");
        }
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(CardsPerPerson, RefusedSaveStaysInEditAndTheVisitorIsRefused)
{
    co().exec("create or replace function :schema.refuza_cont() returns trigger language plpgsql as "
              "$$ begin raise exception 'cont blocat'; end $$");
    co().exec("create trigger refuza after update on :schema.conturilabanci for each row execute function "
              ":schema.refuza_cont()");
    auto* u = form->ui();
    run([&] {
        choose(who);
        key(Qt::Key_Return);
        type("800");
        key(Qt::Key_F12);
        EXPECT_TRUE(form->Editing()) << "the row stays in edit";
        EXPECT_TRUE(u->j1->isEnabled());
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_NE(dialogs.texts()[0].find("cont blocat"), std::string::npos) << dialogs.texts()[0];
        u->j2->click();
        EXPECT_FALSE(form->Editing());
        EXPECT_EQ(u->DBEdit1->text(), "500");
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
    });
    co().exec("drop trigger refuza on :schema.conturilabanci");
    co().exec("drop function :schema.refuza_cont()");
    EXPECT_EQ(co().count("conturilabanci", "idpers = " + id(who) + " and sumalichidare = 500"), 1);

    // A visitor sees the amounts but may not edit them.
    dialogs.clear();
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    run([&] {
        choose(who);
        key(Qt::Key_Return);
        EXPECT_FALSE(form->Editing());
        expectEditable(false);
        EXPECT_EQ(u->DBEdit1->text(), "500");
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
    });
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(co().count("conturilabanci", "idpers = " + id(who) + " and sumalichidare = 500"), 1);
}

TEST_F(CardsPerPerson, CardsMenuOpensTheWindowForTheChosenSection)
{
    TfCarduri menu({});
    EXPECT_FALSE(menu.button("3")->isEnabled());
    std::optional<long long> picked;   // the picker's answer
    int shown = 0;
    std::string filterSeen;
    menu.setModificareOpener([&] {
        ModifyCardAmounts(dm(), [&] { return picked; }, [&] {
            ++shown;
            filterSeen = dm().tPersonal.filter() + (dm().tPersonal.filtered() ? " on" : " off");
        });
    });
    EXPECT_TRUE(menu.button("3")->isEnabled());
    rr::test::showInFront(menu);
    auto press3 = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
        QApplication::sendEvent(&menu, &press);
        settle();
    };
    // Cancelled picker: no window, and a filter left by someone else goes too.
    dm().tPersonal.setFilter("idsectie = '999'");
    dm().tPersonal.setFiltered(true);
    press3();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    picked = pay.sections[1];
    press3();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(filterSeen, "idsectie = '" + id(pay.sections[1]) + "' on");
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    menu.close();
}

} // namespace
