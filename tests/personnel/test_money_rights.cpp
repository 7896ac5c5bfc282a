// The money-rights windows of the pay lines: bonuses of the month added, changed and deleted;
// a bank account of the working month; the salary class setting the base pay; a deduction; the
// bonus-hours dialog showing its fields only for a bonus the person has; the gross-to-net of a
// bonus; the other rights; the note split; the minimum-pay page; and the visitor refused.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/BonusGrossToNet.h"
#include "personnel/DetailRows.h"
#include "personnel/TfAlteDrepturi.h"
#include "personnel/TfContBancar.h"
#include "personnel/TfMinim.h"
#include "personnel/TfOreSporuri.h"
#include "personnel/TfPersoanaRetineri.h"
#include "personnel/TfPersonalDrepturiBanesti.h"
#include "personnel/TfPrime.h"
#include "reference/TNav.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfSelSporuri.h"
#include "ui_TfAlteDrepturi.h"
#include "ui_TfContBancar.h"
#include "ui_TfMinim.h"
#include "ui_TfOreSporuri.h"
#include "ui_TfPersoanaRetineri.h"
#include "ui_TfPersonalDrepturiBanesti.h"
#include "ui_TfPrime.h"
#include "ui_TfSelSporuri.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextBrowser>

using namespace rr::personnel;
using rr::Decimal;
using rr::reference::TNav;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;
using rr::test::type;

namespace {

// The money-rights windows are a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The parse result is dereferenced without a check, so pass only well-formed number texts. A
// malformed one has no value to read.
Decimal dec(const char* s) { return *Decimal::parse(s); }

// ---------------------------------------------------------------- the arithmetic alone

TEST(BonusGrossToNet, WholeLeiFromTheExactProduct)
{
    // The numbers are kept as text so that Decimal gets exactly the digits written, such as
    // 33.3333, without a trip through a binary double that could push a half to the wrong side.
    struct Case {
        const char *percent, *amount, *expected;
    } cases[] = {
        {"25", "1235", "309"},    // 308.75
        {"10", "1235", "124"},    // 123.5: the half goes up
        {"10", "1234", "123"},    // 123.4
        {"0.5", "50", "0"},       // 0.25
        {"10", "-5", "-1"},       // -0.5: halves away from zero
        {"33.3333", "3", "1"},    // 0.999999
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeLeiOfPercent(dec(c.percent), dec(c.amount)), dec(c.expected)) << c.percent << " x " << c.amount;
}

TEST(BonusGrossToNet, ContributionsTaxAndNet)
{
    // The rates stand in the order unemployment, CAS, CASS, tax, the same order as the switches in
    // BonusSwitches. In the rows below, {false, true, true, true} therefore means that only
    // unemployment is not paid.
    const BonusPercents today{dec("0"), dec("25"), dec("10"), dec("10")};
    const BonusPercents old{dec("0.5"), dec("10.5"), dec("5.5"), dec("16")};
    struct Case {
        const char* gross;
        BonusSwitches who;
        BonusPercents rates;
        // Each contribution is rounded to whole lei on its own, and the tax base is the gross less
        // the rounded amounts: 1235 - 309 - 124 = 802. The net is that base less the rounded tax,
        // 802 - 80 = 722. The minimum of 1 leu holds for a contribution with a rate above zero,
        // not for the tax.
        const char *somaj, *cas, *cass, *impozit, *net;
    } cases[] = {
        // 1235: CAS 308.75 -> 309, CASS 123.5 -> 124, tax 10 % of 802 = 80.2 -> 80, net 722.
        {"1235", {false, true, true, true}, today, "0", "309", "124", "80", "722"},
        // An unemployment switch at a rate of 0 adds nothing (no minimum of 1 on a zero rate).
        {"1235", {true, true, true, true}, today, "0", "309", "124", "80", "722"},
        // 50 at 0.5 % is 0.25: raised to 1 leu; CAS 5.25 -> 5; CASS 2.75 -> 3; tax 16 % of 41 = 6.56 -> 7.
        {"50", {true, true, true, true}, old, "1", "5", "3", "7", "34"},
        // Nothing paid: the net is the gross.
        {"700", {false, false, false, false}, today, "0", "0", "0", "0", "700"},
        // A tax that computes to 0 stays 0: 2 lei, CAS 0.5 -> 1, CASS 0.2 -> 1 (minimum), tax 0.
        {"2", {false, true, true, true}, today, "0", "1", "1", "0", "0"},
    };
    // The gross is added to the message of the amount checks, so a failure can be traced to its
    // row. Two rows share the gross 1235 and differ only in the unemployment switch.
    for (const auto& c : cases) {
        const BonusNet r = ComputeBonusNet(dec(c.gross), c.who, c.rates);
        EXPECT_EQ(r.primabruta, dec(c.gross));
        EXPECT_EQ(r.prima_somaj, dec(c.somaj)) << c.gross;
        EXPECT_EQ(r.prima_cas, dec(c.cas)) << c.gross;
        EXPECT_EQ(r.prima_sanatate, dec(c.cass)) << c.gross;
        EXPECT_EQ(r.prima_impozit, dec(c.impozit)) << c.gross;
        EXPECT_EQ(r.primaneta, dec(c.net)) << c.gross;
    }
}

// The page is built from the minimum pay alone, so it can be checked without a company or a
// window. The trailing "<" in the searched texts pins the end of the number: 2470 followed by
// another digit would not match.
TEST(MinimumPayPage, ValuesOfTheCoefficients)
{
    const QString p1900 = TfMinim::Page(1900);
    for (const char* v : {"SalMinim=1900<", "SalMinim=2470<", "SalMinim=2375<", "SalMinim=2850<", "SalMinim=3800<"})
        EXPECT_TRUE(p1900.contains(v)) << v;
    // 2280 is 1900 x 1.2, and two rows of the page carry that value, so a plain contains() would
    // miss the loss of one of them.
    EXPECT_EQ(p1900.count("SalMinim=2280<"), 2);
    // 1125 x 1.3 is 1462.5 and the page shows 1462. The half does not go up here, unlike in the
    // bonus arithmetic, so the two roundings must not be merged into one helper.
    EXPECT_TRUE(TfMinim::Page(1125).contains("scoala de maistri=1,3<i>SalMinim=1462<"));
    EXPECT_TRUE(p1900.startsWith("<html><body><align=center><b>Coeficientii minimi de ierarhizare"));
    EXPECT_TRUE(p1900.endsWith("</table></body></html>"));
}

// ---------------------------------------------------------------- the windows

class MoneyRightsTest : public rr::test::CompanyWindowTest {
protected:
    // Gives each window test the same start: one section with two employees who pay all the
    // contributions and the tax, and the pay-line query placed on the first of them. The order
    // matters: rows are written first, datasets are read again next, and the section is bound
    // last.
    void SetUp() override
    {
        // The base class goes first because co() and dm(), used in all the steps below, belong to
        // the company it prepares.
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 2);
        // There is no where clause, so both employees get the four switches. A test that needs a
        // person without one of them turns it off afterwards, as BonusGrossToNetOnThePayLine does.
        co().exec("update :schema.personal set platestesomaj = true, platestecas = true, platestecass = true, "
                  "platesteimpozit = true");
        // The rows above were written by direct SQL, behind the back of the datasets, so these are
        // read again before a window uses them.
        dm().tPersonal.refresh();
        dm().tSalarizare.refresh();
        dm().tPersoaneSporuri.refresh();
        dm().tPersoaneRetineri.refresh();
        dm().tConturiLaBanci.refresh();
        dm().tPersoaneNote.refresh();
        bindSection();
    }
    // The visitor flag is dropped here and not only at the end of the test that sets it, so it
    // cannot reach the next test. It happens before the base class takes the company down.
    void TearDown() override
    {
        dm().guest = false;
        CompanyWindowTest::TearDown();
    }
    // What the section picker does on OK.
    void bindSection()
    {
        // The parameter is set before the query runs, whether that is a first open or a refresh. A
        // call after direct SQL also serves to read the pay lines again. Ending on first()
        // matters: the tests count on people[0] being current, and on last() leading to people[1].
        auto& q = dm().qSalarizare;
        q.paramByName("idsectie") = section;
        if (q.active()) q.refresh();
        else q.open();
        q.first();
    }
    // Gives the tail of a where clause, starting with " and", so the SQL before it must already
    // hold a condition. Checks that use it see the rows of the working month only, for example "
    // and luna = 3 and anul = 2024".
    std::string month() { return " and luna = " + std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent); }
    // The id of employee 0 or 1 as text, ready to be joined into SQL. The index is not checked.
    std::string who(int i) const { return std::to_string(people[i]); }
    // The statement must return one whole number, normally through "returning id". The scalar
    // comes back as text, and stoll throws if it does not start with a number.
    long long insertId(const std::string& sql)
    {
        return std::stoll(co().scalar(sql));
    }
    // Fails when the button is disabled, because QPushButton::click() would then silently do
    // nothing and a later check would fail for no visible reason. ASSERT leaves only this helper,
    // so the calling test goes on. The settle() lets the effects of the click arrive before the
    // caller looks at them.
    void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
        rr::test::settle();
    }

    // The section id is set in SetUp and read by bindSection, so it must be filled before the
    // first bind.
    long long section = 0;
    // The ids are in the order of creation: people[0] is NUME1 PRENUME1 on the first pay line,
    // people[1] is NUME2 PRENUME2 on the last one.
    std::vector<long long> people;
};

// Takes one bonus row through its whole life in the same open window, checking the database after
// each save and not just the fields on screen. Two kinds are created so that the change step can
// move the row from one to the other.
TEST_F(MoneyRightsTest, BonusAddedChangedAndDeleted)
{
    const long long hours = insertId("insert into :schema.sporuri (denumire) values ('SPOR ORE') returning id");
    const long long night = insertId("insert into :schema.sporuri (denumire) values ('SPOR NOAPTE') returning id");
    dm().tSporuri.refresh();
    TfPersonalDrepturiBanesti form(dm());
    rr::reference::TfSelSporuri picker(dm());
    // The pay-line window opens the picker it is handed here, so the test keeps a pointer to it
    // and can drive it while it is open.
    form.setBonusPicker(&picker);
    auto* ui = form.ui();
    // The body runs while the window is open in its modal loop, and the closing form.reject() is
    // what ends that loop. The other window tests follow the same pattern.
    runModal(form, [&] {
        // The picker offers the kinds; Enter on "SPOR NOAPTE" chooses it.
        QTimer::singleShot(0, &picker, [&] {
            rr::test::settle();
            ASSERT_TRUE(dm().tSporuri.locate("id", {night}));
            picker.ui()->dbg->setFocus();
            key(Qt::Key_Return);
        });
        // This click returns only after the picker has closed, so the steps for the picker had to
        // be queued beforehand with the single shot. Queued after the click, they would never get
        // the chance to run.
        click(ui->btnAdaugaSpor);
        ASSERT_TRUE(dm().tPersoaneSporuri.isEditing());
        // After the choice the new row is in edit and the cursor waits in the percent field, so
        // the clerk can type at once.
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit7);
        ui->DBEdit7->selectAll();
        type("15");
        screenshot(form, "TfPersonalDrepturiBanesti-bonus");
        click(ui->btnSalveazaSpor);
        // The stored row shows three things beyond the typed 15: the kind comes from the picker,
        // the untouched amount is 0 and not null (a null would empty the whole joined text), and
        // the date of change is set to today.
        EXPECT_EQ(co().scalar("select idspor || ' ' || procent || ' ' || suma || ' ' || (datamodificarii = current_date) "
                              "from :schema.persoanesporuri where idpers = " + who(0) + month()),
                  std::to_string(night) + " 15 0 true");
        // The list under the pay line is a separate query, so its single row proves that the save
        // also read it again.
        ASSERT_EQ(dm().qPersoaneSporuri.recordCount(), 1);
        EXPECT_EQ(dm().qPersoaneSporuri.field("denumire").asString(), "SPOR NOAPTE");

        // Changed: the amount and the kind (chosen in the panel's list).
        click(ui->btnModificaSpor);
        ui->DBEdit8->setFocus();
        ui->DBEdit8->selectAll();
        type("200");
        const int index = ui->DBLookupComboBox1->findText("SPOR ORE");
        ASSERT_GE(index, 0);
        ui->DBLookupComboBox1->setCurrentIndex(index);
        // Setting the index from code does not emit activated(); Qt sends it only for a choice by
        // the user. It is emitted by hand so that the window reacts as to a real choice.
        emit ui->DBLookupComboBox1->activated(index);
        ui->DBEdit9->setFocus();
        key(Qt::Key_Return);   // Enter in the last field saves
        EXPECT_EQ(co().scalar("select idspor || ' ' || suma from :schema.persoanesporuri where idpers = " + who(0) + month()),
                  std::to_string(hours) + " 200");
        // A disabled panel shows that the save ended the edit and the window is back to browsing.
        EXPECT_FALSE(ui->panelSporuri->isEnabled());

        // Deleted after both questions; the other person has none.
        dialogs.answer({true, true});
        click(ui->btnStergeSpor);
        EXPECT_EQ(co().count("persoanesporuri"), 0);
        // Both queued answers must be used up. If the window asked just one question, the row
        // could still be gone, and only this check would notice.
        EXPECT_TRUE(dialogs.allAnswered());
        form.reject();
    });
}

// Follows an account from the second pay line into the account window and back: the person comes
// from the current pay line, the month from the working month, and the list of the pay line must
// show the result afterwards.
TEST_F(MoneyRightsTest, BankAccountOfTheWorkingMonth)
{
    co().exec("insert into :schema.banci (denumire, ordine) values ('BCR', 1), ('ING', 2)");
    // An account of the month before is not the working month's.
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont) select " + who(1) +
              ", 12, " + std::to_string(dm().anulCurent - 1) + ", id, 'VECHI', 'RO00' from :schema.banci where denumire = 'BCR'");
    dm().tConturiLaBanci.refresh();
    TfPersonalDrepturiBanesti form(dm());
    TfContBancar accounts(dm());
    form.setBankAccountForm(&accounts);
    auto* ui = form.ui();
    auto* aui = accounts.ui();
    runModal(form, [&] {
        // The person is chosen before the account window is opened, since its title and its rows
        // depend on the current pay line.
        dm().qSalarizare.last();   // the second person
        QTimer::singleShot(0, &accounts, [&] {
            rr::test::settle();
            EXPECT_EQ(accounts.windowTitle(), "Cont bancar personal - NUME2 PRENUME2");
            // The December account of the year before belongs to this same person, so an empty
            // list shows that the window narrows the rows by month and not only by person.
            EXPECT_EQ(dm().tConturiLaBanci.recordCount(), 0);
            accounts.nav().PressButton(TNav::Adauga);
            EXPECT_EQ(QApplication::focusWidget(), aui->ODBAutoCompletitionEdit1);
            // The bank list opens only when typed into; until then the account fields show.
            ASSERT_NE(aui->ODBAutoCompletitionEdit1->dropDownGrid(), nullptr);
            EXPECT_FALSE(aui->ODBAutoCompletitionEdit1->dropDownGrid()->isVisible());
            // "IN" matches ING and not BCR. Enter takes the match and moves on to the symbol
            // field.
            type("IN");
            EXPECT_TRUE(aui->ODBAutoCompletitionEdit1->dropDownGrid()->isVisible());
            key(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), aui->DBEdit1);
            type("RO49AAAA1B31007593840000");
            key(Qt::Key_Return);
            // Typed in small letters but stored as "CARD SALARIU": the expected text below checks
            // the capitals of this field too.
            type("card salariu");
            screenshot(accounts, "TfContBancar");
            key(Qt::Key_Return);   // the last field posts
            EXPECT_EQ(dm().tConturiLaBanci.state(), rr::data::DatasetState::Browse);
            accounts.reject();
        });
        click(ui->btnConturi);
        EXPECT_EQ(co().scalar("select b.denumire || ' ' || c.simbol || ' ' || c.nr_cont from :schema.conturilabanci c, "
                              ":schema.banci b where b.id = c.idbanca and c.idpers = " + who(1) + month()),
                  "ING RO49AAAA1B31007593840000 CARD SALARIU");
        // The count has no condition on the person, so it also proves that nothing was written for
        // the other employee in the working month.
        EXPECT_EQ(co().count("conturilabanci", "luna = $1 and anul = $2", {dm().lunaCurenta, dm().anulCurent}), 1);
        // The account window filters the shared dataset while it is open. A filter left on would
        // hide rows from the next user of that dataset.
        EXPECT_FALSE(dm().tConturiLaBanci.filtered());
        // The list of the pay line shows it.
        ASSERT_EQ(dm().qPersoaneConturi.recordCount(), 1);
        EXPECT_EQ(dm().qPersoaneConturi.field("simbol").asString(), "RO49AAAA1B31007593840000");
        screenshot(form, "TfPersonalDrepturiBanesti");
        form.reject();
    });
}

// The list of banks starts empty, so the first typed letter already matches nothing and leads to
// the banks editor. The account being entered has to survive that detour and take the new bank.
TEST_F(MoneyRightsTest, BankNotInTheListIsAddedThroughTheBanksEditor)
{
    TfContBancar accounts(dm());
    rr::reference::TfActualizareBanciForm banks(dm());
    accounts.setBanksEditor(&banks);
    accounts.SetPerson(people[0]);
    auto* aui = accounts.ui();
    runModal(accounts, [&] {
        accounts.nav().PressButton(TNav::Adauga);
        // The banks editor opens on a new bank named as typed; its confirmation stores it.
        QTimer::singleShot(0, &banks, [&] {
            rr::test::settle();
            EXPECT_EQ(dm().tBanci.state(), rr::data::DatasetState::Insert);
            banks.nav().ClickPost();
        });
        // Typing opens the banks editor in a nested modal loop, so its steps are queued above
        // before this key is sent.
        type("T");
        rr::test::settle();
        EXPECT_EQ(co().scalar("select denumire from :schema.banci"), "T");
        aui->ODBAutoCompletitionEdit1->setFocus();
        key(Qt::Key_Return);
        aui->DBEdit1->setFocus();
        type("RO66BACX0000001234567890");
        aui->DBEdit2->setFocus();
        type("RO11");
        key(Qt::Key_Return);
        EXPECT_EQ(co().scalar("select b.denumire || ' ' || c.nr_cont || ' ' || c.luna from :schema.conturilabanci c, "
                              ":schema.banci b where b.id = c.idbanca and c.idpers = " + who(0)),
                  "T RO11 " + std::to_string(dm().lunaCurenta));
        // Without a bank the account is refused.
        accounts.nav().PressButton(TNav::Adauga);
        accounts.nav().ClickPost();
        EXPECT_EQ(dialogs.texts().back(), "Selectati banca !");
        EXPECT_EQ(co().count("conturilabanci"), 1);
        // Two calls are needed: the first gives up the refused row that is still in insert, the
        // second closes the window.
        accounts.reject();
        accounts.reject();
    });
}

// A server error while the bank list is read again after the add is told; the account window
// stays, with the typed letter taken back, and nothing escapes the event loop.
TEST_F(MoneyRightsTest, AFailedReadingOfTheBanksAfterAnAddIsTold)
{
    TfContBancar accounts(dm());
    rr::reference::TfActualizareBanciForm banks(dm());
    accounts.setBanksEditor(&banks);
    accounts.SetPerson(people[0]);
    // Read inside the modal loop but checked after it, when the window is closed anyway, so the
    // value must live outside the lambda.
    bool stayed = false;
    runModal(accounts, [&] {
        accounts.nav().PressButton(TNav::Adauga);
        QTimer::singleShot(0, &banks, [&] {
            rr::test::settle();
            // The bank is posted first and the table renamed only then. In this order the add
            // succeeds and just the reading that follows hits a missing table.
            banks.nav().ClickPost();
            co().exec("alter table :schema.banci rename to banci_ascunse");
        });
        type("Q");
        rr::test::settle();
        stayed = accounts.isVisible();
        // The table gets its name back before the window is closed, because the check of the
        // stored bank at the end reads it again.
        co().exec("alter table :schema.banci_ascunse rename to banci");
        EXPECT_EQ(accounts.ui()->ODBAutoCompletitionEdit1->text(), "");
        accounts.nav().ClickCancel();
        accounts.reject();
    });
    EXPECT_TRUE(stayed);
    bool told = false;
    // All the dialogs shown are searched, not just the last. The server's message about a missing
    // table names it, so "banci" in an error dialog ties the message to this failure.
    for (const auto& d : dialogs.shown())
        told = told || (d.kind == rr::DialogKind::Error && d.text.find("banci") != std::string::npos);
    EXPECT_TRUE(told) << ::testing::PrintToString(dialogs.texts());
    // The failed reading does not undo the add: the new bank stays stored.
    EXPECT_EQ(co().scalar("select denumire from :schema.banci"), "Q");
}

TEST_F(MoneyRightsTest, AccountSymbolIsRequiredAndCheckedAsAnIban)
{
    co().exec("insert into :schema.banci (denumire, ordine) values ('BCR', 1)");
    TfContBancar accounts(dm());
    accounts.SetPerson(people[0]);
    auto* aui = accounts.ui();
    // Counts on each call, so the same lambda gives 0 after the refusals and 1, then 2, after the
    // saves.
    auto stored = [&] { return co().count("conturilabanci", "idpers = " + who(0)); };
    runModal(accounts, [&] {
        accounts.nav().PressButton(TNav::Adauga);
        type("BC");
        key(Qt::Key_Return);
        // No symbol: refused, whatever "Nr /ID cont" holds.
        aui->DBEdit2->setFocus();
        type("RO49AAAA1B31007593840000");
        accounts.nav().ClickPost();
        EXPECT_EQ(dialogs.texts().back(), TfContBancar::kSymbolRequired);
        EXPECT_EQ(stored(), 0);
        aui->DBEdit1->setFocus();
        // A symbol whose check digits are wrong: asked, "No" keeps the edit, "Yes" saves it.
        type("Card salariu");
        // The answer is queued before the post, because the question is asked while ClickPost is
        // still running.
        dialogs.answer({false});
        accounts.nav().ClickPost();
        EXPECT_EQ(dialogs.texts().back(), TfContBancar::NotAnIbanQuestion("Card salariu"));
        // "No" must not lose the typed data: the row is still in insert, and the next ClickPost
        // saves it without typing anything again.
        EXPECT_EQ(dm().tConturiLaBanci.state(), rr::data::DatasetState::Insert);
        EXPECT_EQ(stored(), 0);
        screenshot(accounts, "TfContBancar-symbol");
        dialogs.answer({true});
        accounts.nav().ClickPost();
        EXPECT_EQ(stored(), 1);
        // A valid IBAN is saved without a word.
        const auto asked = dialogs.texts().size();
        accounts.nav().PressButton(TNav::Adauga);
        type("BC");
        key(Qt::Key_Return);
        aui->DBEdit1->setFocus();
        type("ro66 bacx 0000 0012 3456 7890");
        accounts.nav().ClickPost();
        EXPECT_EQ(dialogs.texts().size(), asked);
        EXPECT_EQ(stored(), 2);
        // stored as the bank files carry it: no blanks, capitals; a symbol that is no IBAN in
        // shape keeps its inner blanks
        EXPECT_EQ(co().scalar("select string_agg(simbol, '|' order by id) from :schema.conturilabanci where idpers = " +
                              who(0)),
                  "Card salariu|RO66BACX0000001234567890");
        accounts.reject();
    });
}

// Moving between pay lines must bring the lists of the new person. In the second half the window
// is opened for one person only and has to stay on that person's line.
TEST_F(MoneyRightsTest, SinglePersonAndTheListsFollowThePayLine)
{
    const long long a = insertId("insert into :schema.sporuri (denumire) values ('A SPOR') returning id");
    // Only the second person gets a bonus, so the two pay lines give different lists: none, then
    // one row.
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent) values (" + who(1) + ", " +
              std::to_string(a) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ", 10)");
    TfPersonalDrepturiBanesti form(dm());
    runModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Actualizare drepturi banesti");
        EXPECT_EQ(dm().qPersoaneSporuri.recordCount(), 0);   // the first person has none
        dm().qSalarizare.last();
        ASSERT_EQ(dm().qPersoaneSporuri.recordCount(), 1);
        EXPECT_EQ(dm().qPersoaneSporuri.field("denumire").asString(), "A SPOR");
        EXPECT_TRUE(form.ui()->btnModificaSpor->isEnabled());
        form.reject();
    });
    // The current line is still the second one from the run above, and that is the person the
    // title names. The window then opens with the line already in edit and the grid disabled, so
    // the clerk cannot wander to somebody else.
    form.SetSinglePerson(true);
    runModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Actualizare drepturi banesti pentru : NUME2 PRENUME2");
        EXPECT_EQ(dm().qSalarizare.state(), rr::data::DatasetState::Edit);
        EXPECT_FALSE(form.ui()->dbg->isEnabled());
        EXPECT_TRUE(form.ui()->panel->isEnabled());
        // The line was opened in edit, so the first call gives up the edit and the second one
        // closes the window.
        form.reject();
        form.reject();
    });
}

TEST_F(MoneyRightsTest, SalaryClassSetsTheBasePay)
{
    // The pay of CLASA 11 ends in exactly .5, to show which way a half goes: 3700.5 becomes 3701.
    co().exec("insert into :schema.clase (denumire, salariul) values ('CLASA 10', 3250.4), ('CLASA 11', 3700.5)");
    TfPersonalDrepturiBanesti form(dm());
    auto* ui = form.ui();
    runModal(form, [&] {
        form.nav().PressButton(TNav::Modifica);
        ASSERT_EQ(dm().qSalarizare.state(), rr::data::DatasetState::Edit);
        ui->cbClasa->setFocus();
        // Matched by its beginning, so the item may carry more text after the name of the class.
        // The index alone changes nothing yet; the Enter that follows puts the pay of the class
        // into the line.
        ui->cbClasa->setCurrentIndex(ui->cbClasa->findText("CLASA 11", Qt::MatchStartsWith));
        key(Qt::Key_Return);
        EXPECT_EQ(dm().qSalarizare.field("tarifar").asInteger(), 3701);   // 3700.5, the half up
        form.nav().ClickPost();
        // The value was already right in the edited row; this checks that it also reached the
        // table after the post.
        EXPECT_EQ(co().scalar("select tarifar from :schema.salarizare where idpers = " + who(0) + month()), "3701");
        form.reject();
    });
}

TEST_F(MoneyRightsTest, DeductionAdded)
{
    co().exec("insert into :schema.retineri (denumire, esalonat) values ('CHIRIE', true), ('POPRIRE', false)");
    dm().tRetineri.refresh();
    TfPersoanaRetineri form(dm());
    auto* ui = form.ui();
    // The pay line is chosen before the window opens, to prove that the window stays on it instead
    // of going back to the first.
    dm().qSalarizare.last();
    runModal(form, [&] {
        // Opened on the current pay line.
        EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), people[1]);
        click(ui->btnAdauga);
        const int index = ui->DBLookupComboBox1->findText("CHIRIE");
        ASSERT_GE(index, 0);
        ui->DBLookupComboBox1->setCurrentIndex(index);
        emit ui->DBLookupComboBox1->activated(index);
        // The three fields map to the stored columns in this order: DBEdit2 is suma, DBEdit3 is
        // sumaramasa and DBEdit4 is sumaesalonataluna. Enter in the last one saves the row.
        ui->DBEdit2->setFocus();
        ui->DBEdit2->selectAll();
        type("150");
        ui->DBEdit3->setFocus();
        ui->DBEdit3->selectAll();
        type("1200");
        ui->DBEdit4->setFocus();
        ui->DBEdit4->selectAll();
        type("150");
        screenshot(form, "TfPersoanaRetineri");
        key(Qt::Key_Return);
        EXPECT_EQ(co().scalar("select r.denumire || ' ' || p.suma || ' ' || p.sumaramasa || ' ' || p.sumaesalonataluna "
                              "from :schema.persoaneretineri p, :schema.retineri r where r.id = p.idretinere and p.idpers = " +
                              who(1) + month()),
                  "CHIRIE 150 1200 150");
        ASSERT_EQ(dm().qPersoaneRetineri.recordCount(), 1);
        // A row without a kind is refused and stays pending.
        click(ui->btnAdauga);
        click(ui->btnSalveaza);
        EXPECT_EQ(dialogs.texts().back(), "Selectati retinerea !");
        // The refusal must keep the new row open, so the clerk can still choose a kind. It is
        // given up by the first reject() below, which leaves the window open; the second closes
        // it.
        EXPECT_TRUE(form.deductions().pending());
        form.reject();   // Esc gives up the pending row first
        EXPECT_FALSE(form.deductions().pending());
        EXPECT_EQ(co().count("persoaneretineri"), 1);
        form.reject();
    });
}

// The grid lists all kinds of bonus, while the fields belong to the row the person has for the
// current kind. Moving from one kind to another must therefore show or hide the fields and block
// the edit when there is no row.
TEST_F(MoneyRightsTest, BonusHoursShowOnlyABonusThePersonHas)
{
    const long long a = insertId("insert into :schema.sporuri (denumire, modcalcul) values ('A SPOR ORE', 1) returning id");
    const long long b = insertId("insert into :schema.sporuri (denumire) values ('B SPOR') returning id");
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, nrore) values (" + who(0) + ", " +
              std::to_string(a) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ", 10, 4)");
    dm().tSporuri.refresh();
    // Puts the grid on "A SPOR ORE", the kind the person has, before the window is shown, because
    // the show handler looks at the current kind.
    dm().tSporuri.first();
    TfOreSporuri form(dm());
    auto* ui = form.ui();
    runModal(form, [&] {
        // The show handler asked the rule about the first kind, which the person has.
        EXPECT_TRUE(form.GasitSpor());
        for (QWidget* w : {static_cast<QWidget*>(ui->DBEdit1), static_cast<QWidget*>(ui->DBEdit2), static_cast<QWidget*>(ui->DBEdit3)})
            EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(ui->DBEdit3->text(), "4");
        screenshot(form, "TfOreSporuri-found");
        ASSERT_TRUE(dm().tSporuri.locate("id", {b}));
        // The call answers for the kind that is current now. "B SPOR" exists as a kind, but the
        // person has no row of it, so the fields go away.
        EXPECT_FALSE(form.GasitSpor());
        for (QWidget* w : {static_cast<QWidget*>(ui->DBEdit1), static_cast<QWidget*>(ui->DBEdit2), static_cast<QWidget*>(ui->DBEdit3)})
            EXPECT_FALSE(w->isVisible());
        screenshot(form, "TfOreSporuri-notfound");
        ui->dbg->setFocus();
        key(Qt::Key_Return);   // nothing to edit
        EXPECT_FALSE(dm().tPersoaneSporuri.isEditing());

        ASSERT_TRUE(dm().tSporuri.locate("id", {a}));
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(dm().tPersoaneSporuri.isEditing());
        ui->DBEdit3->setFocus();
        ui->DBEdit3->selectAll();
        type("12");
        click(ui->btnDeAcord);
        // Only the hours went from 4 to 12. The percent, not touched in this window, keeps its 10.
        EXPECT_EQ(co().scalar("select nrore || ' ' || procent from :schema.persoanesporuri"), "12 10");
        form.reject();
    });
}

// Repeats the first row of the arithmetic test through the window: the rates come from the
// parameters, the switches from the person and the gross from the pay line. The amounts must be
// the same 309, 124, 80 and 722.
TEST_F(MoneyRightsTest, BonusGrossToNetOnThePayLine)
{
    co().exec("update :schema.parametri set procentsomajangajat = 0, procentcasangajat = 25, procentcassangajat = 10, "
              "procentimpozit = 10");
    co().exec("update :schema.personal set platestesomaj = false where id = " + who(0));
    dm().tParametrii.refresh();
    // The pay lines are read again after the SQL above and the cursor returns to the first person,
    // whose unemployment switch was just turned off.
    bindSection();
    TfPrime form(dm());
    int recalcs = 0;
    // Stands in for the recalculation the window calls after a save. It looks into the database
    // from inside the call, which proves the order: the line is stored first, then the
    // compensation is worked out.
    form.recalcTicketCompensation = [&] {
        ++recalcs;
        // The pay line is stored before the compensation reads it.
        EXPECT_EQ(co().scalar("select primabruta from :schema.salarizare where idpers = " + who(0) + month()), "1235");
    };
    auto* ui = form.ui();
    runModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Prime");
        form.nav().PressButton(TNav::Modifica);
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit1);
        ui->DBEdit1->selectAll();
        type("1235");
        screenshot(form, "TfPrime");
        key(Qt::Key_Return);   // computed and saved
        EXPECT_EQ(co().scalar("select prima_somaj || ' ' || prima_cas || ' ' || prima_sanatate || ' ' || prima_impozit || ' ' || "
                              "primaneta from :schema.salarizare where idpers = " + who(0) + month()),
                  "0 309 124 80 722");
        // One save must give one call; Enter both computes and saves, so a second call could
        // easily slip in.
        EXPECT_EQ(recalcs, 1);
        EXPECT_EQ(ui->DBEdit6->text(), "722");
        form.reject();
    });
    // From the per-employee window: the person named, the pay line in edit.
    dm().qSalarizare.last();
    form.SetSinglePerson(true);
    runModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Prime pentru : NUME2 PRENUME2");
        EXPECT_EQ(dm().qSalarizare.state(), rr::data::DatasetState::Edit);
        EXPECT_FALSE(ui->dbg->isEnabled());
        form.reject();   // gives up the edit
        form.reject();
    });
}

// In the single-person mode the line is already in edit when the window opens, so the fields can
// be typed into at once. DBEdit2 is stored as tichete_vacanta and DBEdit4 as tichete_cadou_impo.
TEST_F(MoneyRightsTest, OtherRightsSaved)
{
    TfAlteDrepturi form(dm());
    int recalcs = 0;
    form.recalcTicketCompensation = [&] { ++recalcs; };
    auto* ui = form.ui();
    form.SetSinglePerson(true);
    runModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Alte drepturi pentru : NUME1 PRENUME1");
        ui->DBEdit2->setFocus();
        ui->DBEdit2->selectAll();
        type("450");
        ui->DBEdit4->setFocus();
        ui->DBEdit4->selectAll();
        type("300");
        screenshot(form, "TfAlteDrepturi");
        key(Qt::Key_Return);
        EXPECT_EQ(co().scalar("select tichete_vacanta || ' ' || tichete_cadou_impo from :schema.salarizare where idpers = " +
                              who(0) + month()),
                  "450 300");
        EXPECT_EQ(recalcs, 1);
        form.reject();
    });
}

// The shares of a person's pay on several notes must not pass 100 in all. The test replaces the
// note-split window with a callback and checks which bound the form passes to it and what the form
// stores after an OK.
TEST_F(MoneyRightsTest, NoteSplitShares)
{
    const long long n1 = insertId("insert into :schema.note (cod, denumire) values ('N1', 'NOTA 1') returning id");
    const long long n2 = insertId("insert into :schema.note (cod, denumire) values ('N2', 'NOTA 2') returning id");
    TfPersonalDrepturiBanesti form(dm());
    auto* ui = form.ui();
    std::vector<std::string> calls;
    runModal(form, [&] {
        // Without the note-split window the buttons stay disabled.
        EXPECT_FALSE(ui->bn1->isEnabled());
        EXPECT_FALSE(ui->bn2->isEnabled());
        form.reject();
    });
    // Together with percentOnOk it steers the replaced window. Both are captured by reference, so
    // changing them between clicks changes the next answer.
    long long chosen = n1;
    std::string percentOnOk;
    // Plays a window closed with OK: it notes the call, puts the chosen note into the pending row
    // and returns true. With percentOnOk empty the percent offered by the form stays, which is how
    // the rest, 100 or 40, gets stored.
    form.openRepartizareNote = [&](Decimal bound, bool modificare) {
        calls.push_back(bound.toString() + (modificare ? " modifica" : " nou"));
        auto& t = dm().tPersoaneNote;
        t.field("idnota") = chosen;
        if (!percentOnOk.empty()) t.field("procent") = dec(percentOnOk.c_str());
        return true;
    };
    runModal(form, [&] {
        // The whole pay on the first note: the base row.
        click(ui->bn1);
        EXPECT_EQ(co().scalar("select procent || ' ' || baza from :schema.persoane_note where idpers = " + who(0)), "100 true");
        // Nothing left to split: the window is not opened.
        click(ui->bn1);
        EXPECT_EQ(co().count("persoane_note"), 1);
        // Changed to 60 %; then 40 % on the second note.
        percentOnOk = "60";
        // Changes the current row. The bound is still 100, since no other note takes a share;
        // after 60 is stored, the next new row can have at most 100 - 60 = 40.
        click(ui->bn2);
        chosen = n2;
        percentOnOk.clear();
        click(ui->bn1);
        // The first row keeps its mark as base after the change, and the second one is added
        // without it.
        EXPECT_EQ(co().scalar("select string_agg(idnota || ':' || procent || ':' || baza, ' ' order by id) from :schema.persoane_note"),
                  std::to_string(n1) + ":60:true " + std::to_string(n2) + ":40:false");
        EXPECT_EQ(dm().qPersoaneNote.recordCount(), 2);
        form.reject();
    });
    // Four clicks on the buttons but three calls: the one made with 100 % already shared out never
    // reached the window. The texts also pin each bound and whether the call was for a new row or
    // a change.
    EXPECT_EQ(calls, (std::vector<std::string>{"100 nou", "100 modifica", "40 nou"}));
}

TEST_F(MoneyRightsTest, MinimumPayWindow)
{
    // With 1125 the coefficient 1.3 gives 1462.5, shown as 1462, a value that the window can have
    // only from the stored parameter.
    co().exec("update :schema.parametri set salminim = 1125");
    dm().tParametrii.refresh();
    TfPersonalDrepturiBanesti form(dm());
    TfMinim minim(dm());
    form.setMinimumPayForm(&minim);
    runModal(form, [&] {
        QTimer::singleShot(0, &minim, [&] {
            rr::test::settle();
            // Plain text has no tags, so the number is searched here without the "<" used in the
            // check of the raw page.
            EXPECT_TRUE(minim.ui()->html->toPlainText().contains("SalMinim=1462"));
            screenshot(minim, "TfMinim");
            minim.ui()->html->setFocus();
            key(Qt::Key_Escape);   // Esc closes from the viewer
        });
        click(form.ui()->btnMinim);
        EXPECT_FALSE(minim.isVisible());
        form.reject();
    });
}

// Tries the writes of five windows as a visitor. Each attempt must show the message of missing
// rights, and at the end the tables must be as they were before.
TEST_F(MoneyRightsTest, VisitorIsRefusedEveryWrite)
{
    const long long a = insertId("insert into :schema.sporuri (denumire) values ('A SPOR') returning id");
    // The person gets a real bonus, and a note exists too, so each attempt has something to work
    // on and a refusal can come only from the rights.
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent) values (" + who(0) + ", " +
              std::to_string(a) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ", 10)");
    co().exec("insert into :schema.note (cod, denumire) values ('N1', 'NOTA 1')");
    dm().tSporuri.refresh();
    dm().tSporuri.first();
    // Kept to be put back on the last line, since TearDown resets only the visitor flag. A failed
    // ASSERT in the lambdas below leaves just that lambda, so the last line is still reached.
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    const std::string refused = rr::reference::kNoRightsMessage;
    // Clears the dialogs after each check, so the next attempt has to bring its own message and
    // cannot pass on an old one. The ASSERT comes first because back() on an empty list is
    // undefined.
    auto refusedOnce = [&](const char* what) {
        ASSERT_FALSE(dialogs.texts().empty()) << what;
        EXPECT_EQ(dialogs.texts().back(), refused) << what;
        dialogs.clear();
    };
    {
        TfPersonalDrepturiBanesti form(dm());
        // Without this callback the note buttons are disabled and the split would stop for that
        // reason. With it, the rights are what is left to refuse the click.
        form.openRepartizareNote = [](Decimal, bool) { return true; };
        runModal(form, [&] {
            // Clicked directly, without the helper. Since click() does nothing on a disabled
            // button, the message also shows that the button stays enabled for a visitor and the
            // refusal comes after the click.
            form.ui()->btnAdaugaSpor->click();
            refusedOnce("add bonus");
            form.ui()->btnModificaSpor->click();
            refusedOnce("change bonus");
            form.ui()->btnStergeSpor->click();
            refusedOnce("delete bonus");
            form.bn1Click();
            refusedOnce("note split");
            form.nav().ButtonClick(TNav::Modifica);
            refusedOnce("pay line");
            EXPECT_FALSE(dm().qSalarizare.isEditing());
            form.reject();
        });
    }
    {
        TfPersoanaRetineri form(dm());
        runModal(form, [&] {
            form.ui()->btnAdauga->click();
            refusedOnce("deduction");
            form.reject();
        });
    }
    {
        TfOreSporuri form(dm());
        runModal(form, [&] {
            // The person must have the current kind; otherwise there would be nothing to edit, and
            // the missing edit would say nothing about the rights.
            ASSERT_TRUE(form.GasitSpor());
            form.EditBonus();
            refusedOnce("bonus hours");
            EXPECT_FALSE(dm().tPersoaneSporuri.isEditing());
            form.reject();
        });
    }
    {
        TfPrime form(dm());
        runModal(form, [&] {
            form.nav().ButtonClick(TNav::Modifica);
            refusedOnce("bonus");
            form.reject();
        });
    }
    {
        TfContBancar form(dm());
        form.SetPerson(people[0]);
        runModal(form, [&] {
            form.nav().ButtonClick(TNav::Adauga);
            refusedOnce("bank account");
            form.reject();
        });
    }
    // The messages alone do not prove that nothing was written, so the tables are counted: the
    // prepared bonus survives the delete, and no deduction, note or account was added.
    EXPECT_EQ(co().count("persoanesporuri"), 1);
    EXPECT_EQ(co().count("persoaneretineri"), 0);
    EXPECT_EQ(co().count("persoane_note"), 0);
    EXPECT_EQ(co().count("conturilabanci"), 0);
    EXPECT_EQ(co().scalar("select nrore from :schema.persoanesporuri"), "0");
    dm().administrare = admin;
}

} // namespace
