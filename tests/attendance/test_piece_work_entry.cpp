// "Operatii acord" on the test server as a payroll clerk: the person's rows of the month, the
// entry of a row with its refusals, Esc, the captions and the deletion after a question.

#include "attendance/TfAcord.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ui_TfAcord.h"

#include "support/WindowTesting.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace rr::attendance;
using rr::data::Value;

namespace {

#ifndef RR_PIECE_WORK_AS_VISITOR
// Initialisers at namespace scope run before the tests, so the user kind is settled for the whole
// binary; nothing reads the constant afterwards. The clerk's tests and the visitor's therefore
// need separate builds, chosen by the macro.
[[maybe_unused]] const bool kAsClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);
#else
[[maybe_unused]] const bool kAsClerk = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);
#endif

// Calls the rule directly, without a window or database rows. An empty fault means the entry is
// accepted, and a refusal must match its message exactly.
TEST(PieceWorkRules, TheEntryIsCheckedBeforeItIsWritten)
{
    // lastDay is the length of the month, so day 31 passes with 31 and is refused with 30. Spaces
    // around the day are accepted, but letters in it are not. Pieces must be a whole number from
    // 0; eleven nines no longer fit in 32 bits and are refused too.
    struct Case {
        const char* day;
        bool operation;
        const char* pieces;
        int lastDay;
        std::string fault;
    } cases[] = {
        {"1", true, "0", 30, ""},
        {" 30 ", true, "12", 30, ""},
        {"31", true, "5", 31, ""},
        {"5", false, "5", 31, kAcordNoOperation},
        {"32", true, "5", 31, AcordBadDayMessage(31)},
        {"31", true, "5", 30, AcordBadDayMessage(30)},
        {"0", true, "5", 30, AcordBadDayMessage(30)},
        {"", true, "5", 30, AcordBadDayMessage(30)},
        {"2a", true, "5", 30, AcordBadDayMessage(30)},
        {"3", true, "-1", 30, kAcordBadPieces},
        {"3", true, "1.5", 30, kAcordBadPieces},
        {"3", true, "", 30, kAcordBadPieces},
        {"3", true, "99999999999", 30, kAcordBadPieces},
    };
    // Any id would do for a chosen operation, here 1; a missing one is passed as an empty
    // optional. The day and pieces are printed because all the cases share this one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(AcordEntryFault(c.day, c.operation ? std::optional<long long>(1) : std::nullopt, c.pieces, c.lastDay), c.fault)
            << c.day << " / " << c.pieces;
}

class PieceWorkEntry : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so nothing is judged under a
        // company opened without a role.
        ASSERT_FALSE(co().role().empty());
        // The refusal of day 31, the rows from addRow and the filter in stored() all rest on this
        // month, so they have to change together.
        dm().setWorkingMonth(4, 2024);   // April: 30 days
        section = co().addSection("ATELIER ACORD");
        people = co().addEmployees(section, 3);
        // The rows point to operations through idoperatie, so they are emptied before the
        // operations.
        co().exec("delete from :schema.acord");
        co().exec("delete from :schema.operatii");
        // The order matters: ops is read back by id, so ops[0] is TAIERE and ops[4] is CONTROL,
        // and the tests use the same positions in the selector.
        for (const char* name : {"TAIERE", "CUSUT", "CALCAT", "AMBALARE", "CONTROL"})
            co().setupDb().execParams("insert into " + co().prefix() + "operatii (denumire, valoare) values ($1, 1)",
                                      {std::string(name)});
        // The ids come from the server and are read back, not assumed to start at 1.
        ops = {};
        auto r = co().setupDb().exec("select id from " + co().prefix() + "operatii order by id");
        for (int i = 0; i < r.rows(); ++i) ops.push_back(std::stoll(r.text(i, 0)));
        // The second person's three rows of the month (out of day order), one of March.
        addRow(people[1], ops[4], 9, 3);
        // Days 9, 2 and 5 are inserted in that order, so a list reading 2, 5, 9 shows sorting by
        // day and not by insertion.
        addRow(people[1], ops[0], 2, 10);
        addRow(people[1], ops[2], 5, 7);
        // A row of the same person in another month: it must not show in the April list, and it
        // must survive the deletion test.
        co().exec("insert into :schema.acord (idpers, idoperatie, luna, anul, ziua, bucati) values (" +
                  std::to_string(people[1]) + ", " + std::to_string(ops[1]) + ", 3, 2024, 1, 1)");
        // As the pay-run menu opens it: the section's people.
        auto& p = dm().tPersonal;
        if (!p.active()) p.open();
        // The employees were just added by SQL, so the table is read again before it is filtered.
        p.refresh();
        p.setFilter("idsectie = '" + std::to_string(section) + "'");
        p.setFiltered(true);
        // The tests start from people[0], the person without any rows, whose name appears as NUME1
        // PRENUME1.
        p.first();
    }
    void TearDown() override
    {
        // The filter names this test's section, so it is taken off before the base class finishes
        // its own clean-up.
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        CompanyWindowTest::TearDown();
    }
    // Writes straight into the table, past the window's checks, with month 4 of 2024 fixed to
    // match the working month.
    void addRow(long long who, long long op, int day, int pieces)
    {
        co().exec("insert into :schema.acord (idpers, idoperatie, luna, anul, ziua, bucati) values (" + std::to_string(who) +
                  ", " + std::to_string(op) + ", 4, 2024, " + std::to_string(day) + ", " + std::to_string(pieces) + ")");
    }
    // The lines of the list: "day operation pieces".
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        auto& q = dm().qAcord;
        // A closed query also gives an empty list, so an empty result alone doesn't tell a closed
        // query from a person without rows.
        if (!q.active()) return out;
        // The walk moves the window's own cursor and leaves it at the end; a test that needs a
        // current row must position it again after calling this.
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field("ziua").asString() + " " + q.field("operatia").asString() + " " + q.field("cantitate").asString());
        return out;
    }
    std::string stored(long long who)
    {
        // Reads the table itself, not the window's query, so it shows what was really written.
        // string_agg gives null over no rows, which coalesce turns into an empty string; rows of
        // other months are left out.
        return co().scalar("select coalesce(string_agg(a.ziua || ' ' || o.denumire || ' ' || a.bucati, ', ' order by a.ziua, a.id), '') "
                           "from :schema.acord a join :schema.operatii o on o.id = a.idoperatie where a.idpers = " +
                           std::to_string(who) + " and a.luna = 4 and a.anul = 2024");
    }
    // The text goes in as key presses to the focused field, so focus comes first. The old text is
    // removed because a new row opens with day 1, and 12 typed beside it would make three digits.
    void typeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        e->clear();
        rr::test::type(text);
    }
    void toPerson(int i)
    {
        auto& p = dm().tPersonal;
        // A fatal failure here leaves only this helper, not the calling test. The index counts
        // from 0, so toPerson(1) is NUME2.
        ASSERT_TRUE(p.locate("id", {Value(people[i])}));
        // Lets the window catch up with the new person before the list or the caption is read.
        rr::test::settle();
    }

    long long section = 0;
    std::vector<long long> people;
    std::vector<long long> ops;
};

#ifndef RR_PIECE_WORK_AS_VISITOR

TEST_F(PieceWorkEntry, APersonWithoutRowsGetsANewRowInDayOrderWithItsOwnOperation)
{
    TfAcord form(dm());
    rr::test::runModal(form, [&] {
        auto* ui = form.ui();
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(ui->panelEditare->isVisible());
        EXPECT_EQ(form.windowTitle(), "Operatii acord pentru pentru : NUME1 PRENUME1");
        EXPECT_EQ(ui->operatia->count(), 5);
        rr::test::screenshot(form, "TfAcord-empty");
        ui->dbg_acord->setFocus();
        // Insert is pressed with the list focused; the second row below goes through the button,
        // so both ways into the entry are covered.
        rr::test::key(Qt::Key_Insert);
        EXPECT_TRUE(form.entryMode());
        EXPECT_TRUE(ui->panelEditare->isVisible());
        // With the persons grid disabled, the person can't be changed while a row is half entered.
        EXPECT_FALSE(ui->dbg_persoane->isEnabled());
        EXPECT_EQ(ui->ziua->text(), "1");
        EXPECT_EQ(ui->bucati->text(), "0");
        EXPECT_EQ(form.windowTitle(), "Adauga operatii acord");
        EXPECT_EQ(QApplication::focusWidget(), ui->ziua);
        typeInto(ui->ziua, "12");
        // Return leads from the day to the operation, then to the pieces, and in the pieces it
        // saves the row.
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ui->operatia);
        // Index 3 is AMBALARE because the selector follows the order of insertion; sorted by name,
        // it would be CUSUT.
        ui->operatia->setCurrentIndex(3);   // AMBALARE
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ui->bucati);
        typeInto(ui->bucati, "40");
        rr::test::screenshot(form, "TfAcord-entry");
        rr::test::key(Qt::Key_Return);   // "Ok"
        EXPECT_FALSE(form.entryMode());
        EXPECT_EQ(lines(), std::vector<std::string>{"12 AMBALARE 40"});
        // The panel stays visible but disabled once the person has a row, whereas with an empty
        // list it was hidden.
        EXPECT_TRUE(ui->panelEditare->isVisible());
        EXPECT_FALSE(ui->panelEditare->isEnabled());
        EXPECT_EQ(form.windowTitle(), "Operatii acord pentru pentru : NUME1 PRENUME1");
        // Another row before it in the month: the list in day order.
        ui->Adauga->click();
        typeInto(ui->ziua, "3");
        ui->operatia->setCurrentIndex(1);
        typeInto(ui->bucati, "8");
        ui->Ok->click();
        EXPECT_EQ(lines(), (std::vector<std::string>{"3 CUSUT 8", "12 AMBALARE 40"}));
        form.reject();
    });
    EXPECT_EQ(stored(people[0]), "3 CUSUT 8, 12 AMBALARE 40");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();
}

TEST_F(PieceWorkEntry, ThreeRowsOfFiveOperationsGiveThreeLinesAndEscCancels)
{
    TfAcord form(dm());
    rr::test::runModal(form, [&] {
        auto* ui = form.ui();
        toPerson(1);
        EXPECT_EQ(lines(), (std::vector<std::string>{"2 TAIERE 10", "5 CALCAT 7", "9 CONTROL 3"}));
        EXPECT_EQ(form.windowTitle(), "Operatii acord pentru pentru : NUME2 PRENUME2");
        EXPECT_TRUE(ui->panelEditare->isVisible());
        EXPECT_FALSE(ui->panelEditare->isEnabled());
        rr::test::screenshot(form, "TfAcord-rows");
        // Esc in the quantity cancels the new row; Esc in the day edit too.
        ui->Adauga->click();
        ui->operatia->setCurrentIndex(0);
        typeInto(ui->bucati, "77");
        // During an entry Esc ends only the entry: the window must stay open and the three rows
        // unchanged.
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(form.entryMode());
        EXPECT_TRUE(form.isVisible());
        ui->Adauga->click();
        ui->ziua->setFocus();
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(form.entryMode());
        EXPECT_EQ(lines().size(), 3u);
        // Back to the first person: his (empty) list and the panel hidden.
        toPerson(0);
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(ui->panelEditare->isVisible());
        EXPECT_EQ(form.windowTitle(), "Operatii acord pentru pentru : NUME1 PRENUME1");
        // Enter in the persons grid goes to the list, Esc in the list back, Esc there closes.
        ui->dbg_persoane->setFocus();
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ui->dbg_acord);
        rr::test::key(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), ui->dbg_persoane);
        EXPECT_TRUE(form.isVisible());
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(stored(people[1]), "2 TAIERE 10, 5 CALCAT 7, 9 CONTROL 3");
}

TEST_F(PieceWorkEntry, TheRefusedRowsStayInTheEntryUnsaved)
{
    TfAcord form(dm());
    struct Case {
        int op;   // index in the selector, -1 none
        const char* day;
        const char* pieces;
        std::string message;
    } cases[] = {
        {-1, "4", "5", kAcordNoOperation},
        {0, "32", "5", AcordBadDayMessage(30)},
        {0, "31", "5", AcordBadDayMessage(30)},   // April
        {0, "4", "-1", kAcordBadPieces},
        {0, "4", "2.5", kAcordBadPieces},
    };
    // Each case opens a new entry and cancels it, so the values of one refusal don't carry over
    // into the next.
    rr::test::runModal(form, [&] {
        auto* ui = form.ui();
        for (const Case& c : cases) {
            // Cleared for each case, so that exactly one message can be counted for the single
            // press of Ok.
            dialogs.clear();
            ui->Adauga->click();
            ASSERT_TRUE(form.entryMode());
            // Index -1 leaves a combo box without a selection, which gives the case with no
            // operation.
            ui->operatia->setCurrentIndex(c.op);
            typeInto(ui->ziua, c.day);
            typeInto(ui->bucati, c.pieces);
            ui->Ok->click();
            EXPECT_TRUE(form.entryMode()) << c.day << " " << c.pieces;
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.day << " " << c.pieces;
            EXPECT_EQ(dialogs.shown()[0].text, c.message);
            ui->Anuleaza->click();
            EXPECT_FALSE(form.entryMode());
        }
        form.reject();
    });
    EXPECT_EQ(stored(people[0]), "");
    // Looks at the whole table, not just this person's rows; the rows made in SetUp meet all three
    // conditions, so a single bad row would show.
    EXPECT_EQ(co().scalar("select count(*) from :schema.acord where idoperatie is null or ziua > 30 or bucati < 0"), "0");
}

TEST_F(PieceWorkEntry, DeleteAsksAndTakesOnlyThePersonsRow)
{
    TfAcord form(dm());
    rr::test::runModal(form, [&] {
        auto* ui = form.ui();
        toPerson(1);
        ASSERT_EQ(lines().size(), 3u);
        // lines() left the cursor at the end, so the row to delete is chosen again: the second in
        // day order is day 5.
        dm().qAcord.first();
        dm().qAcord.next();   // 5 CALCAT 7
        rr::test::settle();
        // The answer must be queued before the key is pressed, because the question is asked while
        // the key is being handled.
        dialogs.answer({false});
        ui->dbg_acord->setFocus();
        rr::test::key(Qt::Key_Delete);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, kAcordDeleteQuestion);
        EXPECT_EQ(dialogs.shown().back().caption, "ATENTIE!");
        EXPECT_EQ(lines().size(), 3u);
        // Counting the lines moved the cursor again; without these two steps the confirmed
        // deletion would not act on day 5.
        dm().qAcord.first();
        dm().qAcord.next();
        dialogs.answer({true});
        ui->Sterge->click();
        EXPECT_EQ(lines(), (std::vector<std::string>{"2 TAIERE 10", "9 CONTROL 3"}));
        form.reject();
    });
    EXPECT_EQ(stored(people[1]), "2 TAIERE 10, 9 CONTROL 3");
    // The row of March stays.
    EXPECT_EQ(co().scalar("select count(*) from :schema.acord where luna = 3"), "1");
}

TEST_F(PieceWorkEntry, WithoutOperationsTheWindowWarnsAndOpens)
{
    // Emptied before the form is built, so that it opens with no operations to offer.
    co().exec("delete from :schema.acord; delete from :schema.operatii");
    TfAcord form(dm());
    rr::test::runModal(form, [&] {
        EXPECT_EQ(form.ui()->operatia->count(), 0);
        form.ui()->Adauga->click();
        form.ui()->Ok->click();   // no operation can be chosen
        EXPECT_TRUE(form.entryMode());
        form.reject();
    });
    // Guards the two indexes below: the first message comes from opening the window, the second
    // from pressing Ok without an operation.
    ASSERT_GE(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, kAcordNoOperations);
    EXPECT_EQ(dialogs.shown()[1].text, kAcordNoOperation);
}

#else

TEST_F(PieceWorkEntry, AVisitorIsRefusedEveryWrite)
{
    TfAcord form(dm());
    rr::test::runModal(form, [&] {
        auto* ui = form.ui();
        toPerson(1);
        EXPECT_EQ(lines().size(), 3u);   // the visitor sees the rows
        // The refusal comes on the click itself, before any entry opens. Adding and deleting give
        // one message each, hence the two texts expected at the end.
        ui->Adauga->click();
        EXPECT_FALSE(form.entryMode());
        ui->Sterge->click();
        EXPECT_EQ(lines().size(), 3u);
        form.reject();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kNoRightsMessage, rr::data::kNoRightsMessage}));
    // The server refuses the visitor's own writes too.
    EXPECT_ANY_THROW(dm().db.exec("delete from " + dm().prefixSchema + "acord"));
    // Three April rows and the one of March from SetUp: neither the window nor the direct delete
    // removed anything.
    EXPECT_EQ(co().scalar("select count(*) from :schema.acord"), "4");
}

#endif

} // namespace
