// The employee rules on a real company: a new employee's number, defaults, pay line and base;
// empty columns after a post; the delete of everything of an employee, all or nothing; the
// refresh of the form in front.

#include "test_rules_fixture.h"

#include "ground/Base64.h"
#include "ground/Define.h"

#include <filesystem>
#include <fstream>

using namespace rr::data;
using rr::test::FakeForm;
using rr::test::RulesTest;

namespace {

// The tests drive the rules through the dataset's own append, edit, post, cancel and remove, and
// then check the tables with SQL. Rows stored directly through setup() or storeEmployee() bypass
// those rules: they get no pay line and no base, and the dataset sees them only after a refresh.
class EmployeeRules : public RulesTest {
protected:
    Dataset& p() { return dm().tPersonal; }

    // A new employee typed and posted as the record form does.
    long long postNewEmployee(const std::string& nume)
    {
        p().append();
        p().field("nume") = nume;
        p().post();
        // The dataset still stands on the row just posted, so this is the id of the new employee.
        return p().field("id").asLargeInt();
    }
};

TEST_F(EmployeeRules, ProposedPersonnelNumber)
{
    // The proposal is the highest stored number plus one, so 1, 2 and 17 give 18 and the gap after
    // 2 is not filled. One stored number that is not numeric is enough to leave the proposal
    // empty.
    struct Case {
        std::vector<std::string> stored;
        const char* activeForm;
        std::string proposed;
        bool takeover = false;   // a data takeover writing
    } cases[] = {
        {{}, "", ""},                       // the first employee: the user types it
        {{"1", "2", "17"}, "", "18"},
        {{"1", "2", "17"}, "fPersonal", "18"},
        {{"1", "A7"}, "", ""},              // a number that is not a number: nothing, silently
        // The takeovers form in front proposes as any other; a takeover writing does not.
        {{"1", "2", "17"}, "fModulPreluari", "18"},
        {{"1", "2", "17"}, "fModulPreluari", "", true},
        {{"1", "2", "17"}, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored) + " " + c.activeForm);
        setup().exec("truncate " + prefix() + "personal");
        for (const auto& m : c.stored) storeEmployee("Ang " + m, m);
        p().refresh();
        activeForms().setActive(c.activeForm);
        if (*c.activeForm) form(c.activeForm);
        // The number is proposed during append(), so the takeover mark is needed only around that
        // call. It is cleared before the checks, so the next case does not inherit it.
        dm().preluareInCurs = c.takeover ? 1 : 0;
        p().append();
        dm().preluareInCurs = 0;
        EXPECT_EQ(p().field("marca").asString(), c.proposed);
        EXPECT_EQ(p().field("dataangajarii").asDate(), (Date{2021, 1, 1})) << "day 1 of the working month";
        // The mark lives from append() until the row is posted or cancelled; the post uses it to
        // tell a new employee from a changed one.
        EXPECT_TRUE(dm().persoanaNoua);
        p().cancel();
        EXPECT_FALSE(dm().persoanaNoua);
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(EmployeeRules, DefaultsOfANewEmployeeAndTheInsuredKindOfTheSection)
{
    for (bool oug144 : {false, true}) {
        SCOPED_TRACE(oug144);
        setup().execParams("insert into " + prefix() + "sectii (denumire, tip, intraoug144) values ('S', 1, $1)", {oug144});
        dm().tSectii.refresh();
        // The insured kind follows the section the dataset stands on. The search goes by the flag
        // because both passes insert a section with the same name.
        ASSERT_TRUE(dm().tSectii.locate("intraoug144", {oug144}));
        p().append();
        // text() keeps null apart from an empty text: without the flag the column must stay unset.
        EXPECT_EQ(p().field("tip_asigurat").text(), oug144 ? std::optional<std::string>("25") : std::nullopt);
        EXPECT_EQ(p().field("orepezi").asInteger(), 8);
        EXPECT_EQ(p().field("s1").asInteger(), 16);
        EXPECT_EQ(p().field("grupamunca").asInteger(), 3);
        EXPECT_EQ(p().field("tasca").asInteger(), 1);
        EXPECT_TRUE(p().field("vineri").asBoolean());
        // Null is ruled out separately, so that the next check proves a stored false and not
        // merely an unset column.
        EXPECT_FALSE(p().field("sambata").isNull());
        EXPECT_FALSE(p().field("sambata").asBoolean());
        EXPECT_TRUE(p().field("plateste_fambp").asBoolean());
        EXPECT_FALSE(p().field("norma_inegala").asBoolean());
        p().cancel();
    }
}

// A new employee starts insured at the house marked as the seat's ("Casa de baza"), the first
// of them by id; without a marked house, or while a takeover writes, at none.
TEST_F(EmployeeRules, ANewEmployeeStartsAtTheSeatsHouse)
{
    setup().exec("delete from " + prefix() + "casesanatate where denumire like 'CAS TEST %'");
    // Houses already in the table lose their mark, so only the ones inserted here can be chosen.
    setup().exec("update " + prefix() + "casesanatate set sediu = false");
    // Result rows count from 0, so text(1, 0) is the id of the second house inserted, CAS TEST B,
    // which is the first of the two marked ones.
    const std::string first = setup().exec("insert into " + prefix() + "casesanatate (denumire, sediu) values "
                                           "('CAS TEST A', false), ('CAS TEST B', true), ('CAS TEST C', true) returning id")
                                  .text(1, 0);
    struct Case {
        const char* what;
        std::string marked;   // the houses marked as the seat's
        bool takeover;
        std::optional<std::string> house;
    };
    const Case cases[] = {
        {"two marked: the first", "'CAS TEST B', 'CAS TEST C'", false, first},
        {"none marked", "''", false, std::nullopt},
        {"a takeover writing", "'CAS TEST B'", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is computed for every house in one statement, which also clears what the
        // previous case had marked.
        setup().exec("update " + prefix() + "casesanatate set sediu = denumire in (" + c.marked + ")");
        dm().preluareInCurs = c.takeover ? 1 : 0;
        p().append();
        dm().preluareInCurs = 0;
        EXPECT_EQ(p().field("idcasaasigurari").text(), c.house);
        p().cancel();
    }
    setup().exec("delete from " + prefix() + "casesanatate where denumire like 'CAS TEST %'");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EmployeeRules, ANewEmployeeGetsOnePayLineAndOneBaseAndNoEmptyColumns)
{
    // An employee numbered 1 already exists, so the new one must be given 2. This one was stored
    // directly and has no pay line, which is why a count of 1 below can only be the new
    // employee's.
    storeEmployee("Primul", "1");
    p().refresh();
    p().append();
    p().field("nume") = "Nou";
    p().post();
    const long long id = p().field("id").asLargeInt();
    EXPECT_FALSE(dm().persoanaNoua);
    EXPECT_EQ(dm().db.transactionDepth(), 0);

    EXPECT_EQ(scalar("select marca from " + prefix() + "personal where id = $1", {id}), "2");
    EXPECT_EQ(count("salarizare"), 1);
    // The pay line belongs to the working month, January 2021.
    EXPECT_EQ(count("salarizare", "idpers = $1 and luna = 1 and anul = 2021 and not profesorconsultant", {id}), 1);
    EXPECT_EQ(count("salarizare", "orelucrate = 0 and stimulente = 0 and zile_cml = 0 and scutireog6 = 0 and "
                                  "sumastopproducetie = 0"),
              1);
    EXPECT_EQ(count("bazacalcul"), 1);
    EXPECT_EQ(count("bazacalcul", "idpers = $1", {id}), 1);

    // Numbers and switches left empty read 0 and false; references and texts stay empty.
    const std::string row = "select %s from " + prefix() + "personal where id = $1";
    // Puts the column name into the query template and returns the value as text, with nullopt for
    // null, so that 0 and null can be told apart.
    auto column = [&](const char* c) {
        std::string sql = row;
        sql.replace(sql.find("%s"), 2, std::string(c) + "::text");
        auto r = setup().execParams(sql, {id});
        return r.value(0, 0);
    };
    // tip_asigurat shows when this happens: it can still be null after append() and becomes 0 only
    // with the post.
    for (const char* zero : {"vechime_aa", "normaprimar", "tip_asigurat", "zilecocuvenite"})
        EXPECT_EQ(column(zero), "0") << zero;
    // These must remain null: a 0 in a reference such as idsectie would point to a row instead of
    // saying that there is none.
    for (const char* empty : {"idsectie", "id_functie", "idlocalitate", "id_tip_act_identitate", "urban"})
        EXPECT_EQ(column(empty), std::nullopt) << empty;

    // An edit posts no second pay line, and its empty numbers become 0 as well.
    setup().execParams("update " + prefix() + "personal set vechime_ll = null, integrare = null where id = $1", {id});
    // The nulls were written directly to the table. Without this refresh the dataset would still
    // hold the zeros of the first post, and the edit would prove nothing about empty numbers.
    p().refresh();
    ASSERT_TRUE(p().locate("id", {id}));
    p().edit();
    p().field("prenume") = "Ion";
    p().post();
    EXPECT_EQ(count("salarizare"), 1);
    EXPECT_EQ(count("bazacalcul"), 1);
    EXPECT_EQ(column("vechime_ll"), "0");
    EXPECT_EQ(column("integrare"), "false") << "an empty switch";
}

TEST_F(EmployeeRules, ACancelledInsertLeavesNothingForTheNextPost)
{
    const long long id = storeEmployee("Vechi", "1");
    p().refresh();
    p().append();
    // Cancelling has to clear the new-employee mark that append() set; otherwise the edit below
    // would be taken for a new employee and add a pay line and a base for Vechi.
    p().cancel();
    ASSERT_TRUE(p().locate("id", {id}));
    p().edit();
    p().field("prenume") = "Ana";
    p().post();
    // Zero is right for an existing employee: the row was stored directly, and posting an edit
    // creates neither line.
    EXPECT_EQ(count("salarizare"), 0);
    EXPECT_EQ(count("bazacalcul"), 0);
}

TEST_F(EmployeeRules, TheProposedNumberTakenMeanwhileByAnotherWorkstation)
{
    for (const char* m : {"1", "2", "17"}) storeEmployee("Ang", m);
    p().refresh();
    p().append();
    ASSERT_EQ(p().field("marca").asString(), "18");
    // Another workstation stores number 18 before this post.
    Connection other;
    // A second connection to the same company plays the other workstation. Its insert is committed
    // at once, so the post below can see it.
    other.open(dm().db.params);
    other.exec("insert into " + prefix() + "personal (nume, marca) values ('Altul', '18')");
    p().field("nume") = "Nou";
    p().post();
    // A number that was only proposed is worked out again at the post: 18 is now taken, so the
    // employee gets 19 without a question. A typed number is treated differently and is refused if
    // somebody else has it.
    EXPECT_EQ(p().field("marca").asString(), "19");
    EXPECT_EQ(count("personal", "marca = '19' and nume = 'Nou'"), 1);

    // A number the user typed is kept as typed.
    p().append();
    p().field("nume") = "Ales";
    p().field("marca") = "500";
    p().post();
    EXPECT_EQ(count("personal", "marca = '500'"), 1);
}

TEST_F(EmployeeRules, AFailingPayLineUndoesTheNewEmployee)
{
    // The base is refused by a trigger, so the failure comes after the employee's own row has been
    // accepted.
    setup().exec("create function " + prefix() + "refuz() returns trigger language plpgsql as "
                 "$$ begin raise exception 'linie refuzata'; end $$;"
                 "create trigger refuz before insert on " + prefix() + "bazacalcul for each row execute function " +
                 prefix() + "refuz()");
    const long long before = count("personal");
    EXPECT_THROW(postNewEmployee("Nou"), DbError);
    setup().exec("drop trigger refuz on " + prefix() + "bazacalcul; drop function " + prefix() + "refuz()");
    EXPECT_EQ(dm().db.transactionDepth(), 0);
    EXPECT_EQ(count("personal"), before);
    // Employee, pay line and base stand or fall together, so no pay line may remain for an
    // employee who was not stored.
    EXPECT_EQ(count("salarizare"), 0);
    EXPECT_FALSE(p().locate("nume", {"Nou"})) << "the dataset shows what the server holds";
    EXPECT_FALSE(dm().persoanaNoua);
}

// A typed personnel number of another employee is refused before anything is written, for a
// new employee and for a changed one; the typed values stay for the user to mend.
TEST_F(EmployeeRules, APersonnelNumberOfAnotherEmployeeIsRefused)
{
    setup().exec("truncate " + prefix() + "personal");
    storeEmployee("Avram", "5");
    storeEmployee("Barbu", "6");
    p().refresh();
    // The text names the number and its present holder, so it depends on Avram being stored with 5
    // above.
    const std::string refused = "Marca 5 este data deja salariatului Avram! Alegeti alta marca.";

    p().append();
    p().field("nume") = "Cazan";
    p().field("marca") = "5";
    // The refusal arrives as Abort and not as DbError, because the rule stops the post itself
    // before the server gets the row.
    EXPECT_THROW(p().post(), Abort);
    EXPECT_EQ(p().state(), DatasetState::Insert);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refused});
    EXPECT_EQ(count("personal"), 2);
    // The same insert goes on: only the number is changed, and the name typed before the refusal
    // is still in the row.
    p().field("marca") = "7";
    p().post();
    EXPECT_EQ(count("personal", "marca = '7'"), 1);

    dialogs.clear();
    ASSERT_TRUE(p().locate("nume", {"Barbu"}));
    p().edit();
    // The check also covers an edit: Barbu has 6 and tries to take the number of Avram.
    p().field("marca") = "5";
    EXPECT_THROW(p().post(), Abort);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refused});
    p().cancel();
    // its own number, an empty one and another field: no question
    dialogs.clear();
    p().edit();
    p().field("prenume") = "Ion";
    p().post();
    p().edit();
    // An empty number counts as nobody's, so it is not compared with the others.
    p().field("marca") = "";
    p().post();
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EmployeeRules, ARowThatCannotBeStoredLeavesTheConnectionUsable)
{
    // The constraint makes the server refuse the employee's own row, unlike the failing pay line,
    // where a later insert is refused.
    setup().exec("alter table " + prefix() + "personal add constraint nume_cerut check (nume <> '')");
    p().append();
    p().field("nume") = "";
    // PostgreSQL accepts no further statement in a failed transaction until it is rolled back, so
    // the second post can succeed only if this failure has ended its transaction.
    EXPECT_THROW(p().post(), DbError);
    EXPECT_EQ(p().state(), DatasetState::Insert) << "the typed values stay";
    // Typed again and posted: stored with its pay line.
    p().field("nume") = "Bun";
    p().post();
    EXPECT_EQ(count("personal", "nume = 'Bun'"), 1);
    // Two attempts were posted, but only the one that was stored may leave a pay line.
    EXPECT_EQ(count("salarizare"), 1);
    // Failed, then cancelled: nothing stays open.
    p().append();
    p().field("nume") = "";
    EXPECT_THROW(p().post(), DbError);
    p().cancel();
    EXPECT_EQ(dm().db.transactionDepth(), 0);
    EXPECT_EQ(scalar("select 1"), "1");
    setup().exec("alter table " + prefix() + "personal drop constraint nume_cerut");
}

// Rows of an employee in every table that holds them, by its id.
struct Dependant {
    const char* table;
    // The text that follows the table name in the insert: the column list and the values.
    const char* insert;   // $1 the employee
};
// fill() and rowsOf() both walk this list, so a table added here is filled and counted without
// further code, provided it has an idpers column. Tables tied to the employee through another row,
// tichete and proiecte_intervale, are handled separately in both methods. The deduction is dated
// December 2020, outside the working month.
const Dependant kDependants[] = {
    {"salarizare", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"persoaneretineri", "(idpers, luna, anul) values ($1, 12, 2020)"},
    {"persoanesporuri", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"coasigurati", "(idpers) values ($1)"},
    {"bazacalcul", "(idpers) values ($1)"},
    {"studii", "(idpers) values ($1)"},
    {"conturilabanci", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"responsabili", "(idpers, declaratie) values ($1, 0)"},
    {"concediimedicale", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"acord", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"personal_decizii", "(idpers) values ($1)"},
    {"prezenta", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"justificari", "(idpers, ziua) values ($1, 4)"},
    {"personal_acte_aditionale", "(idpers) values ($1)"},
    {"rectificari", "(idpers) values ($1)"},
    {"detasat", "(idpers) values ($1)"},
    {"cercetare", "(idpers) values ($1)"},
    {"cumulsialtele", "(idpers) values ($1)"},
    {"alte_sume", "(idpers) values ($1)"},
    {"stimulente", "(idpers) values ($1)"},
    {"persoane_note", "(idpers) values ($1)"},
    {"repartizare_centre", "(idpers) values ($1)"},
    {"exceptii_og4", "(idpers) values ($1)"},
    {"modificari20172018", "(idpers) values ($1)"},
    {"perseval", "(idpers) values ($1)"},
};

class EmployeeDelete : public EmployeeRules {
protected:
    void fill(long long id)
    {
        // These rows come first, because the two inserts below select the ids of the pay lines and
        // notes created here.
        for (const auto& d : kDependants)
            setup().execParams("insert into " + prefix() + d.table + " " + d.insert, {id});
        // Adds one ticket for each pay line of the employee; the id in the series keeps the series
        // distinct.
        setup().execParams("insert into " + prefix() + "tichete (idsalarizare, serie) select id, 'AB' || id from " + prefix() +
                               "salarizare where idpers = $1",
                           {id});
        setup().execParams("insert into " + prefix() + "proiecte_intervale (id_persoane_note) select id from " + prefix() +
                               "persoane_note where idpers = $1",
                           {id});
    }
    // The rows of an employee left in each table, by table.
    std::map<std::string, long long> rowsOf(long long id)
    {
        std::map<std::string, long long> out;
        for (const auto& d : kDependants) out[d.table] = count(d.table, "idpers = $1", {id});
        // Tickets have no employee column here and are found through the pay line they belong to.
        out["tichete"] = count("tichete", "idsalarizare in (select id from " + prefix() + "salarizare where idpers = $1)", {id});
        out["proiecte_intervale"] = count(
            "proiecte_intervale", "id_persoane_note in (select id from " + prefix() + "persoane_note where idpers = $1)", {id});
        out["personal"] = count("personal", "id = $1", {id});
        return out;
    }
};

TEST_F(EmployeeDelete, RemovesEveryRowOfTheEmployeeAndNoOtherOne)
{
    const long long gone = storeEmployee("Pleaca", "1"), stays = storeEmployee("Ramane", "2");
    fill(gone);
    fill(stays);
    // A second pay line, from an earlier month, shows that the delete is not limited to the
    // working month.
    setup().execParams("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, 11, 2020)", {gone});
    const auto before = rowsOf(stays);
    p().refresh();
    ASSERT_TRUE(p().locate("id", {gone}));
    p().remove();
    for (const auto& [table, n] : rowsOf(gone)) EXPECT_EQ(n, 0) << table;
    // The whole map is compared, table by table, so a delete that reaches too far shows up in the
    // table where it happened.
    EXPECT_EQ(rowsOf(stays), before);
    EXPECT_FALSE(p().locate("id", {gone}));
    EXPECT_TRUE(dialogs.texts().empty()) << "the rule asks nothing";
}

TEST_F(EmployeeDelete, AFailureInTheMiddleLeavesEverythingAsItWas)
{
    const long long id = storeEmployee("Pleaca", "1");
    fill(id);
    const auto before = rowsOf(id);
    // A row trigger fires only if there is a row to delete; fill() has put one into justificari.
    // The tables emptied before that point must get their rows back.
    setup().exec("create function " + prefix() + "refuz() returns trigger language plpgsql as "
                 "$$ begin raise exception 'stergere refuzata'; end $$;"
                 "create trigger refuz before delete on " + prefix() + "justificari for each row execute function " +
                 prefix() + "refuz()");
    p().refresh();
    ASSERT_TRUE(p().locate("id", {id}));
    EXPECT_THROW(p().remove(), DbError);
    setup().exec("drop trigger refuz on " + prefix() + "justificari; drop function " + prefix() + "refuz()");
    EXPECT_EQ(rowsOf(id), before);
    EXPECT_TRUE(p().locate("id", {id})) << "the employee is still listed";
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

TEST_F(EmployeeRules, BeforePostFromTheRecordFormTakesTheSectionOnScreen)
{
    setup().exec("insert into " + prefix() + "sectii (denumire, tip) values ('A', 1), ('B', 1)");
    dm().tSectii.refresh();
    // The position of this dataset stands for the section shown on the screen, so the dataset must
    // stay on B until the last post.
    ASSERT_TRUE(dm().tSectii.locate("denumire", {"B"}));
    const long long b = dm().tSectii.field("id").asLargeInt();
    const long long id = storeEmployee("Ang", "1");
    setup().execParams("update " + prefix() + "personal set platesteimpozit = true, motiv_scutire_impozit = '3' where id = $1",
                       {id});
    p().refresh();
    ASSERT_TRUE(p().locate("id", {id}));

    // From another form: the section and the reason stay.
    activate("fCV");
    p().edit();
    p().field("prenume") = "X";
    p().post();
    // The section is still null, shown as a dash, and the reason is still 3, which together read
    // -3.
    EXPECT_EQ(scalar("select coalesce(idsectie::text, '-') || motiv_scutire_impozit from " + prefix() + "personal"), "-3");

    activate("fPersonal");
    p().edit();
    p().field("prenume") = "Y";
    p().post();
    // With the record form in front, the post takes the section from the current row of tSectii,
    // although only the first name was typed.
    EXPECT_EQ(scalar("select idsectie from " + prefix() + "personal"), std::to_string(b));
    // The row has platesteimpozit set, and the stored reason 3 is replaced by 0.
    EXPECT_EQ(scalar("select motiv_scutire_impozit from " + prefix() + "personal"), "0");
}

// ---------------------------------------------------------------- the form in front

TEST_F(EmployeeRules, TheMonthsPayLineOnScrollingByTheFormInFront)
{
    // A pay line is created on scrolling in two of these cases: with the record form while the
    // employee is being edited, and with fActualizareAvans even without editing. Merely browsing
    // in the other forms must not write anything.
    struct Case {
        const char* form;
        bool editing;
        long long linesAfter;
    } cases[] = {
        {"fPersonal", false, 0},
        {"fPersonal", true, 1},
        {"fActualizareAvans", false, 1},
        {"fTichete", false, 0},
        {"fMeniuPersonal", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.editing ? " editing" : ""));
        setup().exec("truncate " + prefix() + "personal, " + prefix() + "salarizare");
        const long long id = storeEmployee("Ang", "7");
        p().refresh();
        dm().tSalarizare.refresh();
        activeForms().setActive(c.form);
        // When no form is in front, fCV's fake is used only so that f refers to something; it is
        // not made active.
        FakeForm& f = form(*c.form ? c.form : "fCV");
        f.calls.clear();
        if (c.editing) p().edit();
        dm().tPersonalAfterScroll(p());   // as the forms call it when they come to the front
        // The line is counted after the cancel, so it must survive the employee's edit being given
        // up.
        if (c.editing) p().cancel();
        EXPECT_EQ(count("salarizare", "idpers = $1 and luna = 1 and anul = 2021", {id}), c.linesAfter);
        if (c.linesAfter) {
            EXPECT_EQ(count("salarizare", "orelucrate = 0 and normalunii = 0 and penalizari_suma = 0"), 1);
        }
        if (std::string(c.form) == "fTichete") {
            ASSERT_EQ(f.count("LoadTicketSeries"), 1);
            EXPECT_TRUE(f.calls[0].args.at(0).isNull()) << "no pay line: never another employee's";
        }
        if (std::string(c.form) == "fMeniuPersonal") {
            // The main form shows the personnel number of the employee reached, here 7.
            EXPECT_EQ(f.text("Edit1.Text"), "7");
        }
    }
}

TEST_F(EmployeeRules, TheTicketFormGetsTheEmployeesOwnPayLine)
{
    // The first employee's pay line is stored before that of the second, so code that took any
    // line of the month would hand over the wrong one.
    const long long other = storeEmployee("Altul", "1"), id = storeEmployee("Ang", "2"), none = storeEmployee("Nou", "3");
    setup().execParams("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, 1, 2021)", {other});
    const std::string line =
        scalar("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, 1, 2021) returning id", {id});
    dm().tSalarizare.refresh();
    p().refresh();
    // The form is made active before the search, because moving to another employee is what
    // triggers the loading, once per move.
    FakeForm& f = activate("fTichete");
    ASSERT_TRUE(p().locate("id", {id}));
    ASSERT_EQ(f.count("LoadTicketSeries"), 1);
    EXPECT_EQ(f.calls[0].args.at(0).toParamText(), line);
    // An employee without a pay line of the month gets none, not the line last positioned.
    ASSERT_TRUE(p().locate("id", {none}));
    ASSERT_EQ(f.count("LoadTicketSeries"), 2);
    EXPECT_TRUE(f.calls[1].args.at(0).isNull());
}

TEST_F(EmployeeRules, EveryEmployeeGetsOneCalculationBaseWithTheBaseFormsInFront)
{
    const long long id = storeEmployee("Ang", "1");
    p().refresh();
    dm().tBazaCm.refresh();
    // The employee has no base yet. The first form in front causes one to be created, and the
    // second must find that one instead of adding another.
    activate("fBazaCm");
    dm().tPersonalAfterScroll(p());
    activate("fBazaCo");
    dm().tPersonalAfterScroll(p());
    EXPECT_EQ(count("bazacalcul", "idpers = $1", {id}), 1);
    EXPECT_EQ(dm().tBazaCm.field("idpers").asLargeInt(), id) << "positioned on the employee's base";
}

TEST_F(EmployeeRules, ThePhotoReachesThePersonalDataFormThroughATemporaryFile)
{
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    const std::string picture("\xFF\xD8\xFF\xE0 not quite a JPEG \x00\x01", 24);
    const long long id = storeEmployee("Cu poza", "1");
    storeEmployee("Fara poza", "2");
    setup().execParams("update " + prefix() + "personal set poza = $1 where id = $2", {rr::Base64EncodeText(picture), id});
    p().refresh();
    FakeForm& f = activate("fCV");
    std::string path, read;
    // The file has to be read inside the call: it is already gone when locate() returns, as the
    // check on its existence below confirms.
    f.onCall = [&](const FakeForm::Call& c) {
        if (c.member != "poza.LoadFromFile") return;
        path = *c.args.at(0).toParamText();
        std::ifstream in(path, std::ios::binary);
        read.assign(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(p().locate("id", {id}));
    EXPECT_EQ(read, picture);
    // rfind() with position 0 can match only at the start, so this tests that the path begins with
    // the temporary folder.
    EXPECT_EQ(path.rfind(rr::TempPath(), 0), 0u) << path << " is in the user's temporary folder";
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file lives only while the form reads it";
    // The same move also hands the employee's id to the studies query.
    EXPECT_EQ(dm().studii.paramByName("id").value().toParamText(), std::to_string(id));

    f.calls.clear();
    ASSERT_TRUE(p().locate("nume", {"Fara poza"}));
    // The exact list of calls matters: the previous employee's picture is cleared and no file is
    // loaded.
    EXPECT_EQ(f.members(), std::vector<std::string>{"poza.Clear"});
}

TEST_F(EmployeeRules, DecisionsFollowTheEmployee)
{
    const long long a = storeEmployee("A", "1"), b = storeEmployee("B", "2");
    // A gets one decision and B two, so the counts below tell whose decisions are listed.
    setup().execParams("insert into " + prefix() + "personal_decizii (idpers, nr) values ($1, 'D1'), ($2, 'D2'), ($2, 'D3')",
                       {a, b});
    p().refresh();
    activate("fPersonalDecizii");
    ASSERT_TRUE(p().locate("id", {b}));
    // The query is not refreshed here; moving to the employee with the decisions form in front has
    // to do it.
    EXPECT_EQ(dm().qDecizii.recordCount(), 2);
    ASSERT_TRUE(p().locate("id", {a}));
    EXPECT_EQ(dm().qDecizii.recordCount(), 1);
}

TEST_F(EmployeeRules, TheRecordFormListsTheEmployeesCoinsuredAndNoneForANewRow)
{
    const long long id = storeEmployee("Ang", "1"), other = storeEmployee("Altul", "2");
    setup().execParams("insert into " + prefix() + "coasigurati (idpers, nume) values ($1, 'Copil'), ($2, 'Sot'), ($2, 'Fiu')",
                       {id, other});
    dm().tCoasigurati.refresh();
    p().refresh();
    activate("fPersonal");
    ASSERT_TRUE(p().locate("id", {other}));
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 2);
    ASSERT_TRUE(p().locate("id", {id}));
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 1);
    p().append();
    // A new row has no stored employee yet, so the list must be empty and not go on showing the
    // child of Ang.
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 0);
    p().cancel();
}

TEST_F(EmployeeRules, ANewRecruitGetsItsDefaults)
{
    dm().tPersonalRecrutat.append();
    // The text must be false and not null, so these switches are really filled in by append().
    for (const char* c : {"engleza", "rusa", "permise", "casatorit"}) EXPECT_EQ(dm().tPersonalRecrutat.field(c).text(), "false") << c;
    // The date is the first day of the working month, the same default an employee's dataangajarii
    // gets.
    EXPECT_EQ(dm().tPersonalRecrutat.field("data").asDate(), (Date{2021, 1, 1}));
    dm().tPersonalRecrutat.cancel();
}

} // namespace
