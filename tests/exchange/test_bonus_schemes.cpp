// The ready-made bonus schemes of the takeovers menu on the real server, as a payroll clerk who
// keeps the company's bonus kinds: each scheme's rows against the tables transcribed here, the
// next ids after it, the refusals by sector type and by existing kinds, and a scheme that cannot
// be written whole leaving all four tables as they were.

#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/BonusSchemes.h"
#include "exchange/TfModulPreluari.h"

#include <QtTest/QTest>

using namespace rr::exchange;

namespace {

// Evaluated while the globals are initialised, before any test body runs, so the clerk is already
// chosen when a fixture asks for its company. The constant itself is not read.
[[maybe_unused]] const bool kAsClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The rows as the scheme tables give them: id|denumire|permanent|modcalcul|idbazacalcul|intralaco|
// intralaplora|intralacumul, then the bases id|denumire|prioritate, the links id|idbaza|idspor|
// denumire and the deductions.
const char* kEducationBonuses =
    "1|Indem. conducere|t|0|-|t|f|f;2|Spor special|t|0|-|t|t|t;3|Gradatie de merit|t|0|-|t|t|t;"
    "4|Salariul merit|t|0|1|t|t|t;5|Indem dirig,educ|t|0|2|t|f|f;6|Spor vechime|f|0|3|t|f|f;"
    "7|Spor zona|f|0|-|t|t|t;8|Titlu stiintific|f|0|3|t|t|t;9|Practica pedag.|f|0|-|t|f|f;"
    "10|Cond. periculoase|f|0|3|t|f|f;11|Predare simult.|f|0|3|t|f|f;12|Stabilitate|t|0|4|t|f|f;"
    "13|Viza CFP|f|0|3|t|f|f;14|Spor calculator|f|0|3|f|f|f";
// The last field is the priority, with "-" for null. Column five of the bonuses points at these
// ids: Spor vechime has 3, so it is calculated on Salariul de baza.
const char* kEducationBases = "1|Baza merit|-;2|Baza dirigentie|-;3|Salariul de baza|-;4|Baza stabilitate|-";
// Each link puts one bonus into one base and repeats the bonus's name: "2|2|4|Salariul merit" is
// link 2, base 2 (Baza dirigentie), bonus 4.
const char* kEducationLinks =
    "1|1|1|Indem. conducere;2|2|4|Salariul merit;3|2|1|Indem. conducere;4|3|1|Indem. conducere;"
    "5|3|4|Salariul merit;6|2|3|Gradatie de merit;7|3|5|Indem dirig,educ;8|3|3|Gradatie de merit;"
    "9|2|2|Spor special;10|1|2|Spor special;11|3|2|Spor special;12|4|2|Spor special;"
    "13|4|3|Gradatie de merit;14|4|1|Indem. conducere;15|3|12|Stabilitate;16|4|4|Salariul merit";
// After the name come edesindicat, seaplicala, dreptnet, sepastreaza, apare, prioritate and
// dinavans, in the order deductions() selects them.
const char* kEducationDeduction = "1|Sindicat|t|0|f|t|t|0|f";
const char* kFundBonuses =
    "1|Indemn.conducere|t|0|-|t|f|f;2|Sp.stabilitate|f|0|1|t|f|f;3|Sp.numarat bani|f|0|1|t|f|f;"
    "4|Sp.relatii publice|f|0|1|t|f|f;5|Sp. calculator|f|0|1|t|f|f;6|Sp.confidentialitate|f|0|1|t|f|f;"
    "7|Sp.vechime|f|0|1|t|f|f";
const char* kHospitalBonuses =
    "1|Ind.conducere|t|0|-|t|f|f;2|Sal.merit|t|0|1|t|f|f;3|Sp. 8a|f|0|2|t|f|f;4|Sp. 8b|f|0|2|t|f|f;"
    "5|Sp. 8c|f|0|2|t|f|f;6|Sp. 8d|f|0|2|t|f|f;7|Sp. 8e|f|0|2|t|f|f;8|Spor vechime|f|0|2|t|f|f";
const char* kBudgetBonuses =
    "1|Ind.conducere|t|0|-|t|f|f;2|Sp.complexitate|t|0|1|t|f|f;3|Cond.speciale|f|0|2|t|f|f;"
    "4|Sp.mobilitate|f|0|2|t|f|f;5|Sp.dificultate|f|0|2|t|f|f;6|Sp.loialitate|f|0|2|t|f|f;"
    "7|Sp.penibilitate|f|0|2|t|f|f;8|Sp.vechime|f|0|2|t|f|f";

// Sets the sector type, presses a scheme's key on a real form and compares whole tables as text,
// so an extra, missing or altered row shows up as a different string.
class BonusSchemesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The schemes refuse to run over existing kinds, so each test must begin with the four
        // tables empty.
        co().exec("delete from :schema.bazelasporuri; delete from :schema.bazesporuri; delete from :schema.sporuri; "
                  "delete from :schema.retineri;");
    }

    void sectorType(int type)
    {
        // The update below changes nothing if the current month has no row in parametri, so one is
        // added first. An existing row is kept.
        co().setupDb().execParams("insert into " + co().prefix() + "parametri (luna, anul) select $1, $2 where not exists "
                                  "(select 1 from " + co().prefix() + "parametri where luna = $1 and anul = $2)",
                                  {dm().lunaCurenta, dm().anulCurent});
        // The type is written only for the working month and year; it is the third parameter,
        // hence $3 ahead of $1 and $2 in the text.
        co().setupDb().execParams("update " + co().prefix() + "parametri set tipsalarizare = $3 where luna = $1 and anul = $2",
                                  {dm().lunaCurenta, dm().anulCurent, type});
    }

    // Presses the scheme's key on the takeovers form, answering the question as given.
    void press(Qt::Key k, bool ok = true)
    {
        // A new form for each press, so nothing a form remembers can carry over to the next one.
        TfModulPreluari form(dm());
        // The answer is queued before the form runs, because the question comes up inside the
        // modal loop, where the test cannot step in.
        dialogs.answer({ok});
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, k);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
    }

    // The inner query must give the columns id and r. Ordering by the number keeps 10 after 9, and
    // coalesce turns the null that string_agg gives for no rows into an empty string.
    std::string rows(const std::string& sql) { return co().scalar("select coalesce(string_agg(r, ';' order by id), '') from (" + sql + ") x"); }
    std::string bonuses()
    {
        // concat_ws drops null arguments, which would shift the later fields, so a null
        // idbazacalcul is written as "-". A null flag reads as "f", the same as false.
        return rows("select id, concat_ws('|', id, denumire, case when permanent then 't' else 'f' end, modcalcul, "
                    "coalesce(idbazacalcul::text, '-'), case when intralaco then 't' else 'f' end, case when intralaplora "
                    "then 't' else 'f' end, case when intralacumul then 't' else 'f' end) r from " + co().prefix() + "sporuri");
    }
    std::string bases()
    {
        return rows("select id, concat_ws('|', id, denumire, coalesce(prioritate::text, '-')) r from " + co().prefix() + "bazesporuri");
    }
    std::string links()
    {
        return rows("select id, concat_ws('|', id, idbaza, idspor, denumire) r from " + co().prefix() + "bazelasporuri");
    }
    std::string deductions()
    {
        return rows("select id, concat_ws('|', id, denumire, case when edesindicat then 't' else 'f' end, seaplicala, "
                    "case when dreptnet then 't' else 'f' end, case when sepastreaza then 't' else 'f' end, case when "
                    "apare then 't' else 'f' end, prioritate, case when dinavans then 't' else 'f' end) r from " +
                    co().prefix() + "retineri");
    }
    // Four empty tables give "###": three separators with nothing between them.
    std::string digest() { return bonuses() + "#" + bases() + "#" + links() + "#" + deductions(); }
    // Where the four sequences stand.
    std::string sequenceStates()
    {
        // last_value alone cannot tell an unused sequence standing at 1 from one that has already
        // handed out 1; is_called can.
        std::string out;
        for (const char* t : {"sporuri", "bazesporuri", "bazelasporuri", "retineri"})
            out += co().scalar("select last_value || ':' || is_called from " +
                               co().scalar("select pg_get_serial_sequence($1, 'id')", {co().prefix() + t})) + ",";
        return out;
    }
    // The id the next row of a table gets from its sequence (the row taken out again).
    std::string nextId(const std::string& table)
    {
        // The rollback removes the row but not the step of the sequence, so each call uses up an
        // id and a second call would give the next number.
        auto& db = co().setupDb();
        db.exec("begin");
        const std::string id = db.exec("insert into " + co().prefix() + table + " default values returning id").scalar().value_or("");
        db.exec("rollback");
        return id;
    }
};

TEST_F(BonusSchemesTest, EachSchemeHasTheRowsOfItsTables)
{
    {
        TfModulPreluari form(dm());
        // A maximised window would not keep the fixed size asked for next, and the screenshot
        // would vary with the screen.
        form.setWindowState(Qt::WindowNoState);
        form.resize(1008, 729);
        rr::test::showInFront(form);
        for (const char* k : {"5", "7", "9", "B"}) EXPECT_TRUE(form.button(k)->isEnabled()) << k;
        rr::test::screenshot(form, "preluari-scoli");
        form.hide();
    }

    sectorType(1);
    press(Qt::Key_5, false);   // Cancel: nothing
    EXPECT_EQ(digest(), "###");
    dialogs.clear();
    press(Qt::Key_5);
    // The whole list is compared, so a message after the question would fail here too.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti configurarea automata a schemei de calcul sporuri invatamant?"}));
    EXPECT_EQ(bonuses(), kEducationBonuses);
    EXPECT_EQ(bases(), kEducationBases);
    EXPECT_EQ(links(), kEducationLinks);
    EXPECT_EQ(deductions(), kEducationDeduction);
    // One past the highest id of each table: 14 bonuses, 4 bases, 16 links and 1 deduction.
    EXPECT_EQ(nextId("sporuri"), "15");
    EXPECT_EQ(nextId("bazesporuri"), "5");
    EXPECT_EQ(nextId("bazelasporuri"), "17");
    EXPECT_EQ(nextId("retineri"), "2");
    // The connection's search path is the company's still: the shared tables without a prefix.
    EXPECT_NO_THROW(dm().db.exec("select count(*) from caen"));
    EXPECT_NO_THROW(dm().db.exec("select count(*) from zilelucratoare"));
    // The test does not refresh tSporuri itself, so 14 shows that the data module's own dataset
    // already sees the new rows.
    EXPECT_EQ(dm().tSporuri.recordCount(), 14);
    // A second run is refused: kinds exist.
    dialogs.clear();
    press(Qt::Key_5);
    // The doubled space belongs to the expected text. This scheme also writes a deduction, so its
    // refusal names deductions as well as bonuses.
    EXPECT_EQ(dialogs.texts().back(), "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!");

    struct Case { Qt::Key key; int type; const char* bonuses; const char* bases; const char* links; };
    // Keys 7 and 9 share sector type 0, so the key alone decides which of the two schemes is
    // written.
    const Case cases[] = {
        {Qt::Key_7, 0, kFundBonuses, "1|Sal.baza|-", "1|1|1|Indemn.conducere"},
        {Qt::Key_B, 2, kHospitalBonuses, "1|Baza merit|-;2|Sal baza|-",
         "1|1|1|Ind.conducere;2|2|1|Ind.conducere;3|2|2|Sal.merit"},
        {Qt::Key_9, 0, kBudgetBonuses, "1|Baza conducere|-;2|Sal baza|-",
         "1|1|1|Ind.conducere;2|2|1|Ind.conducere;3|2|2|Sp.complexitate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonuses);
        // The deduction gets an explicit id, 7, which does not come from the sequence, and stays
        // in place to show that these three schemes run despite it.
        co().exec("delete from :schema.bazelasporuri; delete from :schema.bazesporuri; delete from :schema.sporuri; "
                  "delete from :schema.retineri; insert into :schema.retineri (id, denumire) values (7, 'ALTA');");
        sectorType(c.type);
        dialogs.clear();
        press(c.key);
        EXPECT_EQ(dialogs.texts().size(), 1u);   // the question only
        EXPECT_EQ(bonuses(), c.bonuses);
        EXPECT_EQ(bases(), c.bases);
        EXPECT_EQ(links(), c.links);
        EXPECT_EQ(deductions(), "7|ALTA|f|0|f|f|t|0|f");   // existing deductions ignored, untouched
        const int kinds = c.key == Qt::Key_7 ? 7 : 8;
        // The sequence has to be set back as well as forward: after the 14 education rows and the
        // probe that took 15, the fund scheme's 7 rows must be followed by 8.
        EXPECT_EQ(nextId("sporuri"), std::to_string(kinds + 1));
        // Refused once kinds exist.
        dialogs.clear();
        press(c.key);
        EXPECT_EQ(dialogs.texts().back(), "Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!");
    }
}

TEST_F(BonusSchemesTest, RefusalsAndAFailureLeaveTheTablesAsTheyWere)
{
    // Sector types of no scheme, and each scheme's other types.
    struct Case { Qt::Key key; int type; } refused[] = {
        {Qt::Key_5, 3}, {Qt::Key_7, 3}, {Qt::Key_9, 3}, {Qt::Key_B, 3}, {Qt::Key_5, 4}, {Qt::Key_7, 4},
        {Qt::Key_9, 4}, {Qt::Key_B, 4}, {Qt::Key_5, 9}, {Qt::Key_7, 9}, {Qt::Key_9, 9}, {Qt::Key_B, 9},
        {Qt::Key_5, 0}, {Qt::Key_7, 1}, {Qt::Key_9, 2}, {Qt::Key_B, 0}};
    // Types 3, 4 and 9 are tried with all four keys, then each key once with a type that belongs
    // to another scheme.
    for (const Case& c : refused) {
        sectorType(c.type);
        dialogs.clear();
        press(c.key);
        // Two dialogs, because the sector type is checked only after the question is answered.
        // ASSERT stops the test before index 1 is read from a shorter list.
        ASSERT_EQ(dialogs.texts().size(), 2u) << c.type;
        EXPECT_EQ(dialogs.texts()[1], "Alt tip de unitate!") << c.type;
        EXPECT_EQ(digest(), "###");
    }
    // The education scheme with deductions but no bonuses.
    co().exec("insert into :schema.retineri (denumire) values ('CAR')");
    // The id comes from the sequence, whose position depends on earlier runs, so the state is
    // recorded rather than spelled out.
    const std::string withDeduction = digest();
    // Type 1 is the one this scheme accepts, so the refusal can come only from the deduction.
    sectorType(1);
    dialogs.clear();
    press(Qt::Key_5);
    EXPECT_EQ(dialogs.texts().back(), "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!");
    EXPECT_EQ(digest(), withDeduction);
    co().exec("delete from :schema.retineri");

    // A link id already there while there are no bonus kinds: all four tables as they were,
    // the sequences too.
    co().exec("insert into :schema.bazelasporuri (id, idbaza, idspor, denumire) values (9, 1, 1, 'ORFAN')");
    // The scheme's links run from 1 to 16, so its own link 9 collides with this row. The sequences
    // need their own check, since a rollback does not undo nextval or setval.
    const std::string before = digest(), sequences = sequenceStates();
    dialogs.clear();
    press(Qt::Key_5);
    ASSERT_EQ(dialogs.texts().size(), 2u);
    // Only the table's name is looked for; the rest of the message is left open.
    EXPECT_NE(dialogs.texts()[1].find("bazelasporuri"), std::string::npos) << dialogs.texts()[1];
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(sequenceStates(), sequences);
    co().exec("delete from :schema.bazelasporuri");

    // A trigger failing at the third base written: nothing.
    co().exec("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; "
              "create function :schema.t_fail() returns trigger language plpgsql as $$ begin if nextval('" +
              co().prefix() + "t_cnt') >= 3 then raise exception 'oprit de test'; end if; return new; end $$; "
              "create trigger t_fail before insert on :schema.bazesporuri for each row execute function :schema.t_fail();");
    // The trigger function runs with the rights of whoever inserts, which is why the clerk needs
    // the grant on the counter.
    sectorType(2);
    dialogs.clear();
    press(Qt::Key_B);   // two bases: passes the trigger; the budget scheme after it fails at 3
    EXPECT_EQ(bases(), "1|Baza merit|-;2|Sal baza|-");
    // Deleting the rows does not turn the counter back: the hospital's bases drew 1 and 2, so the
    // budget scheme's first base draws 3 and fails.
    co().exec("delete from :schema.bazelasporuri; delete from :schema.bazesporuri; delete from :schema.sporuri;");
    const std::string empty = digest();
    sectorType(0);
    dialogs.clear();
    press(Qt::Key_9);
    // Dropped before the assertions, as a failed ASSERT leaves the test at once and the trigger
    // would stay on the table. The trigger goes first because it depends on the function.
    co().exec("drop trigger t_fail on :schema.bazesporuri; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(dialogs.texts()[1].find("oprit de test"), std::string::npos) << dialogs.texts()[1];
    EXPECT_EQ(digest(), empty);
}

// A visitor is refused by the form before the question, and by the server when the scheme is
// written all the same.
TEST(BonusSchemesRights, AVisitorIsRefused)
{
    rr::test::OpenCompany visitor("schemevisitor", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
    visitor.exec("delete from :schema.bazelasporuri; delete from :schema.bazesporuri; delete from :schema.sporuri; "
                 "delete from :schema.retineri;");
    // With the education scheme's own sector type, the refusal cannot be put down to the type of
    // unit.
    visitor.setupDb().execParams("update " + visitor.prefix() + "parametri set tipsalarizare = 1 where luna = $1 and anul = $2",
                                 {visitor.dm().lunaCurenta, visitor.dm().anulCurent});
    rr::ScriptedDialogs dialogs;
    // Declared after the dialogs, so it is destroyed before the object it points to.
    rr::DialogServiceGuard guard(&dialogs);
    {
        TfModulPreluari form(visitor.dm());
        // A yes is ready even though no question should come: if one did, the scheme would go
        // ahead and the checks below would notice.
        dialogs.answer({true});
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, Qt::Key_5);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
    }
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0], "Doriti configurarea automata a schemei de calcul sporuri invatamant?");
    // Called directly, past the form, so that the refusal has to come from below it; the two
    // counts then show that nothing was written.
    EXPECT_THROW(LoadBonusScheme(visitor.dm(), BonusScheme::Education), std::exception);
    EXPECT_EQ(visitor.count("sporuri"), 0);
    EXPECT_EQ(visitor.count("retineri"), 0);
}

} // namespace
