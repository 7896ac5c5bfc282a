// The sections editor: deleting a section with people (kept, or deleted with everything that
// belongs to them, all in one transaction with the section), the construction-sector rule
// after a post, a section refused without a kind, the 10% taxation box by kind, and the
// duplicate name.

#include "support/MonthCloseTesting.h"
#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/ClosedMonth.h"
#include "data/Tdm.h"
#include "reference/TfActualizarePuncteLucru.h"
#include "reference/TfActualizareSectii.h"
#include "ui_TfActualizareSectii.h"

#include <QPushButton>

#include <map>

using namespace rr::reference;
using rr::data::DatasetState;
using rr::data::Value;
using rr::test::key;
using rr::test::type;

namespace {

// The windows are a clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

// One row template: fill() joins schema prefix, table name and this text into one insert
// statement, so the text has to begin with the column list. rowsOf() filters the same tables by
// idpers, which means an entry added here needs that column.
struct Dependant {
    const char* table;
    const char* insert;   // $1 the employee
};
// A row in every table that belongs to an employee.
const Dependant kDependants[] = {
    {"salarizare", "(idpers, luna, anul) values ($1, 11, 2020)"},
    {"persoaneretineri", "(idpers, luna, anul) values ($1, 12, 2020)"},
    {"persoanesporuri", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"conturilabanci", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"coasigurati", "(idpers) values ($1)"},
    {"bazacalcul", "(idpers) values ($1)"},
    {"studii", "(idpers) values ($1)"},
    {"responsabili", "(idpers, declaratie) values ($1, 0)"},
    {"concediimedicale", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"acord", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"personal_decizii", "(idpers) values ($1)"},
    {"prezenta", "(idpers, luna, anul) values ($1, 1, 2021)"},
    {"justificari", "(idpers, ziua) values ($1, 4)"},
    {"detasat", "(idpers) values ($1)"},
    {"persoane_note", "(idpers) values ($1)"},
    {"perseval", "(idpers) values ($1)"},
};

// Holds the editor under test and the two seeded sections. The delete tests share one pattern:
// seed, count the people's rows with rowsOf(), press the delete button through deleteSection(),
// then count again and compare.
class SectionsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the statements below already use co() and
        // dm().
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        editor = std::make_unique<TfActualizareSectii>(dm());
    }
    void TearDown() override
    {
        // The editor was built on dm(), so it is destroyed before the base class takes the company
        // down.
        editor.reset();
        CompanyWindowTest::TearDown();
    }

    void fill(long long id)
    {
        // The direct rows go in first. The two inserts after the loop select their parents from
        // salarizare and persoane_note, so run any earlier they would miss the rows added here,
        // and an insert from an empty select adds nothing without failing.
        for (const auto& d : kDependants)
            dm().db.execParams("insert into " + co().prefix() + d.table + " " + d.insert, {Value(id)});
        // One ticket per pay line of the employee. The series is built from the pay line's id, for
        // example AB17 for id 17, so two lines get different series.
        dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie) select id, 'AB' || id from " +
                               co().prefix() + "salarizare where idpers = $1",
                           {Value(id)});
        dm().db.execParams("insert into " + co().prefix() + "proiecte_intervale (id_persoane_note) select id from " +
                               co().prefix() + "persoane_note where idpers = $1",
                           {Value(id)});
    }
    // The rows of the employees left in each table.
    std::map<std::string, long long> rowsOf(const std::vector<long long>& ids)
    {
        // Counts are added up over the ids given. A missing key starts at 0 in the map, so for the
        // two people of section A the entry for "studii" ends at 2. Two such maps can be compared
        // whole, before and after a command.
        std::map<std::string, long long> out;
        for (long long id : ids) {
            for (const auto& d : kDependants) out[d.table] += co().count(d.table, "idpers = $1", {Value(id)});
            // tichete is reached through salarizare and proiecte_intervale through persoane_note,
            // the same parents fill() uses, since these two tables are tied to the employee by the
            // parent's id.
            out["tichete"] += co().count(
                "tichete", "idsalarizare in (select id from " + co().prefix() + "salarizare where idpers = $1)", {Value(id)});
            out["proiecte_intervale"] += co().count(
                "proiecte_intervale",
                "id_persoane_note in (select id from " + co().prefix() + "persoane_note where idpers = $1)", {Value(id)});
            out["personal"] += co().count("personal", "id = $1", {Value(id)});
        }
        return out;
    }
    // Two sections with people and all their rows: "A" (two persons) and "B" (one).
    void twoSections()
    {
        a = co().addSection("A");
        b = co().addSection("B");
        peopleA = co().addEmployees(a, 2);
        peopleB = co().addEmployees(b, 1);
        // The rows of B are the control group: a delete that reaches beyond its own section shows
        // up as a change in rowsOf(peopleB).
        for (long long id : peopleA) fill(id);
        for (long long id : peopleB) fill(id);
        // Both datasets are read again so that the locate() calls made later by the tests can find
        // the rows just added.
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
    }
    // The answers are given in the order the questions appear: the delete confirmation, "SIGUR ?",
    // and, for a section with people, whether to keep them. {true, true, false} therefore confirms
    // twice and gives the people up, while an empty list is for a delete expected to ask nothing.
    void deleteSection(long long id, std::initializer_list<bool> answers)
    {
        rr::test::showInFront(*editor);
        // The button acts on the current record, so the section has to be located first. A failed
        // ASSERT leaves this helper but not the calling test, and it needs the helper to return
        // void.
        ASSERT_TRUE(dm().tSectii.locate("id", {Value(id)}));
        // The answers are queued before the press because the dialogs come up while PressButton()
        // is still running.
        dialogs.answer(answers);
        editor->nav().PressButton(TNav::Sterge);
    }
    std::vector<std::string> logRows()
    {
        std::vector<std::string> out;
        // Access and type are joined with a space so that a test can compare one string per row.
        // Ordering by id gives the rows in the order of their ids, not in whatever order the
        // server returns them.
        auto r = dm().db.exec("select acces || ' ' || tip from " + co().prefix() + "log order by id");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }

    std::unique_ptr<TfActualizareSectii> editor;
    long long a = 0, b = 0;
    std::vector<long long> peopleA, peopleB;
};

TEST_F(SectionsTest, KeepingThePeopleKeepsTheSectionAndEverything)
{
    twoSections();
    const auto before = rowsOf(peopleA);
    // The third true answers the question about keeping the people with yes, and that turns the
    // whole delete into a refusal: section, people and dependent rows have to stay, although the
    // first two questions were confirmed.
    deleteSection(a, {true, true, true});
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts().back(), "Sectia aceasta are persoane care se vor sterge.\nDoriti pastrarea acestora ?");
    EXPECT_EQ(rowsOf(peopleA), before);
    EXPECT_EQ(co().count("sectii", "id = $1", {Value(a)}), 1);
    EXPECT_TRUE(dm().tSectii.locate("id", {Value(a)}));
    EXPECT_TRUE(logRows().empty()) << "no usage-log row for a refused delete";
}

TEST_F(SectionsTest, NotKeepingThePeopleDeletesThemWithAllTheirRowsAndTheSection)
{
    twoSections();
    const auto othersBefore = rowsOf(peopleB);
    // Checks the starting point: a table with no rows before the delete would make the zero
    // expected afterwards meaningless. It is an ASSERT, so the test stops here if fill() has
    // missed a table.
    for (const auto& [table, n] : rowsOf(peopleA)) ASSERT_GT(n, 0) << table;
    deleteSection(a, {true, true, false});
    EXPECT_TRUE(dialogs.allAnswered());
    for (const auto& [table, n] : rowsOf(peopleA)) EXPECT_EQ(n, 0) << table;
    EXPECT_EQ(rowsOf(peopleB), othersBefore) << "the other section's people are untouched";
    EXPECT_EQ(co().count("sectii", "id = $1", {Value(a)}), 0);
    EXPECT_EQ(co().count("sectii", "id = $1", {Value(b)}), 1);
    EXPECT_FALSE(dm().tSectii.locate("id", {Value(a)}));
    EXPECT_FALSE(dm().tPersonal.locate("id", {Value(peopleA[0])}));
    const auto rows = logRows();
    // One log row for the whole operation: the section's delete is logged, while the people and
    // dependent rows that went with it add no rows of their own.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "tSectii id=" + std::to_string(a) + "|Del");
    // Depth 0 means that the transaction around the delete has been closed and nothing is left
    // open on the connection.
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

// In a company whose month 2/2021 the month close has closed: people with rows of the closed
// months are not deleted with their section, and the refusal says why before anything is asked
// or written.
TEST_F(SectionsTest, PeopleWithRowsOfAClosedMonthAreNotDeletedWithTheirSection)
{
    twoSections();   // rows of 11/2020 and 1/2021
    // A section whose person has rows of the working month only.
    const long long c = co().addSection("C");
    // The new employee's rows in the month tables are cleared first, so that the 3/2021 pay line
    // inserted below is the one month row left. Any row of an earlier month would bring this
    // person under the same refusal as the people of A.
    const auto peopleC = co().addEmployees(c, 1);
    for (const auto& table : rr::data::PersonMonthTables())
        co().exec("delete from :schema." + table + " where idpers = " + std::to_string(peopleC[0]));
    co().exec("insert into :schema.salarizare (idpers, luna, anul) values (" + std::to_string(peopleC[0]) + ", 3, 2021)");
    // Closing 2/2021 moves the working month to 3/2021, which the next line confirms. From here on
    // the 11/2020, 12/2020 and 1/2021 rows written by fill() belong to closed months.
    rr::test::CloseMonthOf(co(), 2, 2021);
    ASSERT_EQ(dm().lunaCurenta, 3);
    dm().tSectii.refresh();
    const auto before = rowsOf(peopleA);
    // No answers are queued, since the refusal has to come before the first question. The single
    // dialog text checked next is the refusal itself.
    deleteSection(a, {});
    ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    const std::string refusal = dialogs.texts().back();
    // rfind() with position 0 tests for a prefix, so the text after the opening bracket is left
    // free. 11/2020 is the earliest month in kDependants, from the salarizare entry; changing that
    // entry changes this message.
    EXPECT_EQ(refusal.rfind("Persoanele sectiei \"A\" nu pot fi sterse: au date in lunile inchise, din luna 11/2020 (", 0), 0u)
        << refusal;
    EXPECT_NE(refusal.find("iar firma lucreaza in luna 3/2021"), std::string::npos) << refusal;
    EXPECT_EQ(dialogs.texts().back().find("recitirea"), std::string::npos);
    EXPECT_EQ(rowsOf(peopleA), before);
    EXPECT_EQ(co().count("sectii", "id = $1", {Value(a)}), 1);
    EXPECT_TRUE(logRows().empty());
    EXPECT_EQ(dm().db.transactionDepth(), 0);

    // People whose rows are all of the working month go with their section.
    dialogs.clear();
    dm().tSectii.refresh();
    // The same closed month does not stop section C, whose person has a pay line of 3/2021 alone.
    // The usual three questions are back.
    deleteSection(c, {true, true, false});
    EXPECT_EQ(co().count("sectii", "id = $1", {Value(c)}), 0);
    EXPECT_EQ(co().count("salarizare", "idpers = $1", {Value(peopleC[0])}), 0);
}

TEST_F(SectionsTest, ASectionWithoutPeopleGoesAfterTheTwoQuestionsOnly)
{
    const long long empty = co().addSection("GOALA");
    dm().tSectii.refresh();
    // Two answers are enough: with nobody in the section the question about keeping people is not
    // asked. The text comparison below also fixes the order of the two questions.
    deleteSection(empty, {true, true});
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(co().count("sectii"), 0);
}

TEST_F(SectionsTest, AFailureAnywhereInTheDeleteLeavesTheSectionAndItsPeople)
{
    twoSections();
    // In the middle of the people's rows, at the people themselves, and at the section row.
    for (const char* table : {"justificari", "personal", "sectii"}) {
        SCOPED_TRACE(table);
        // Taken again in each round, so the comparison after the failed delete is made with the
        // state just before it. The rounds can share one set of people because a failed delete has
        // to leave them in place.
        const auto before = rowsOf(peopleA);
        // The trigger raises an exception for any row deleted from the chosen table, so the delete
        // breaks at that table. Rows already removed in the same transaction have to come back
        // with it.
        co().exec(std::string("create function :schema.refuz() returns trigger language plpgsql as "
                              "$$ begin raise exception 'stergere refuzata'; end $$;"
                              "create trigger refuz before delete on :schema.") +
                  table + " for each row execute function :schema.refuz()");
        dialogs.clear();
        deleteSection(a, {true, true, false});
        // Removed before the assertions, so that a failing one cannot leave the trigger behind and
        // the next round can create the same names again. The trigger goes first because it
        // depends on the function.
        co().exec(std::string("drop trigger refuz on :schema.") + table + "; drop function :schema.refuz()");
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().kind, rr::DialogKind::Error);
        EXPECT_NE(dialogs.shown().back().text.find("stergere refuzata"), std::string::npos);
        EXPECT_EQ(rowsOf(peopleA), before);
        EXPECT_EQ(co().count("sectii", "id = $1", {Value(a)}), 1);
        EXPECT_TRUE(dm().tSectii.locate("id", {Value(a)})) << "still listed";
        EXPECT_EQ(dm().db.transactionDepth(), 0);
        EXPECT_TRUE(logRows().empty());
        // Hidden so that the next round starts from a closed window; deleteSection() shows it
        // again.
        editor->hide();
    }
}

TEST_F(SectionsTest, TheConstructionSectorFlagSetsTheInsuredTypeOfThePeople)
{
    const long long s = co().addSection("SANTIER");
    const auto people = co().addEmployees(s, 3);
    const long long other = co().addSection("ALTA");
    const auto outsider = co().addEmployees(other, 1);
    // 3 is neither 25 nor 1, the two values the flag writes, so a changed person is told apart
    // from an untouched one. The outsider in the other section has to keep the 3 throughout.
    co().exec("update :schema.personal set tip_asigurat = 3");
    dm().tSectii.refresh();
    rr::test::showInFront(*editor);
    struct Case {
        bool tick;
        const char* type;      // every person's tip_asigurat after the post
        const char* message;   // "" for none
    };
    // The order of the cases matters, because they run on the same section and each starts from
    // the flag the previous one stored. The second repeats the tick to show that a post with an
    // unchanged flag changes nobody and shows no message.
    const Case cases[] = {
        {true, "25",
         "La tot personalul din sectie s-a modificat tip asigurat in salariat in domeniul constructiilor conform art.60 "
         "pct.5 din codul fiscal!"},
        {true, "25", ""},   // unchanged flag: nothing happens
        {false, "1",
         "La tot personalul din sectie s-a modificat tip asigurat in salariat, si daca nu au calitatea de salariat "
         "trebuie modificat manual in prelucrarea -> 5.2.!"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        ASSERT_TRUE(dm().tSectii.locate("id", {Value(s)}));
        editor->nav().PressButton(TNav::Modifica);
        ASSERT_EQ(dm().tSectii.state(), DatasetState::Edit);
        // A click toggles the box, so it is clicked just when its state differs from the wanted
        // one. In the second case there is no click and the record is posted as it was.
        if (editor->ui()->DBCheckBox1->isChecked() != c.tick) editor->ui()->DBCheckBox1->click();
        editor->nav().ClickPost();
        ASSERT_EQ(dm().tSectii.state(), DatasetState::Browse);
        EXPECT_EQ(co().count("personal", "idsectie = $1 and tip_asigurat = $2", {Value(s), Value(c.type)}),
                  (long long)people.size())
            << c.type;
        EXPECT_EQ(co().scalar("select tip_asigurat from :schema.personal where id = $1", {Value(outsider[0])}), "3");
        EXPECT_EQ(dialogs.texts(), c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // Ticked while adding a new section: nobody changes.
    dialogs.clear();
    editor->nav().PressButton(TNav::Adauga);
    type("NOUA");
    editor->ui()->DBCheckBox1->click();
    editor->nav().ClickPost();
    EXPECT_EQ(dm().tSectii.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select intraoug144 from :schema.sectii where denumire = 'NOUA'"), "t");
    EXPECT_TRUE(dialogs.texts().empty());
    // The last case left the three people of SANTIER at 1 and the outsider at 3. A count of three
    // over the whole company shows that ticking the flag on a new section has moved nobody.
    EXPECT_EQ(co().count("personal", "tip_asigurat = 1"), (long long)people.size());
}

TEST_F(SectionsTest, ASectionIsNeverStoredWithoutAKind)
{
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    ASSERT_EQ(dm().tSectii.state(), DatasetState::Insert);
    EXPECT_EQ(dm().tSectii.field("tip").asString(), "1") << "a new section starts as employees";
    type("FARATIP");
    // Takes away the preset kind to reach the refusal. The checks after the post show that the
    // record stays in Insert with the typed name intact, so the clerk can choose a kind and post
    // again.
    dm().tSectii.field("tip").setNull();
    editor->nav().ClickPost();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kSectionWithoutKind}));
    EXPECT_EQ(dm().tSectii.state(), DatasetState::Insert);
    EXPECT_EQ(editor->ui()->DBEdit1->text(), "FARATIP");
    EXPECT_TRUE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(co().count("sectii"), 0);
    // A kind chosen, the section goes in.
    auto* kind = editor->ui()->JvDBComboBox1;
    kind->setCurrentIndex(kind->findText("Angajati pasivi"));
    // In Qt, setCurrentIndex() does not emit activated(), which stands for a choice made by the
    // user. The test emits it to let the form react as it would to a real choice.
    emit kind->activated(kind->currentIndex());
    editor->nav().ClickPost();
    EXPECT_EQ(dm().tSectii.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select tip from :schema.sectii where denumire = 'FARATIP'"), "0");
}

TEST_F(SectionsTest, TheTaxBoxShowsForIndemnitiesOnly)
{
    co().addSection("CAR", 2);
    co().addSection("SALARIATI", 1);
    dm().tSectii.refresh();
    rr::test::showInFront(*editor);
    // Moving in the list: the record rules ask the form.
    ASSERT_TRUE(dm().tSectii.locate("denumire", {Value("CAR")}));
    // isVisibleTo() tells whether the box would show once the editor is shown, so the result
    // depends on the form's own show and hide calls and not on the state of the window on screen.
    EXPECT_TRUE(editor->ui()->cb1->isVisibleTo(editor.get()));
    ASSERT_TRUE(dm().tSectii.locate("denumire", {Value("SALARIATI")}));
    EXPECT_FALSE(editor->ui()->cb1->isVisibleTo(editor.get()));
    // Enter on the kind while editing.
    key(Qt::Key_Return);
    ASSERT_EQ(dm().tSectii.state(), DatasetState::Edit);
    auto* kind = editor->ui()->JvDBComboBox1;
    // Goes through the form's own list of kinds, so a kind added there is checked here too. The
    // box is expected for value "2" and hidden for the others.
    for (const auto& [caption, value] : TfActualizareSectii::kinds()) {
        kind->setFocus();
        kind->setCurrentIndex(kind->findText(caption));
        emit kind->activated(kind->currentIndex());
        key(Qt::Key_Return);
        EXPECT_EQ(editor->ui()->cb1->isVisibleTo(editor.get()), value == "2") << caption.toStdString();
    }
    // The loop may end on another kind, so the indemnities are chosen once more. With the box
    // visible, Enter has to stop on it instead of passing to the next field.
    kind->setFocus();
    kind->setCurrentIndex(kind->findText("Indemnizatii (CAR)"));
    emit kind->activated(kind->currentIndex());
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->cb1);
    rr::test::screenshot(*editor, "sectii");
    editor->nav().ClickCancel();
}

TEST_F(SectionsTest, EnterThroughTheFieldsStoresANewSectionWithANewWorkPoint)
{
    TfActualizarePuncteLucru points(dm());
    editor->setWorkPointsEditor(&points);
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("NOUA");
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), editor->ui()->ODBAutoCompletitionEdit1);
    // A work point not in the list: its editor opens on it, De acord stores it and the lookup
    // shows it.
    QTimer::singleShot(0, &points, [&] {
        // This runs from the event loop while type("P") below is still at work with the work
        // point's editor open. That is why the timer is set before the typing: nothing else would
        // press the post button.
        rr::test::settle();
        points.nav().ClickPost();
    });
    type("P");
    EXPECT_FALSE(points.isVisible());
    // The offscreen platform gives the activation back to no window after a nested one.
    rr::test::showInFront(*editor);
    editor->ui()->ODBAutoCompletitionEdit1->setFocus();
    EXPECT_EQ(editor->ui()->ODBAutoCompletitionEdit1->text(), "P");
    const std::string point = co().scalar("select id from :schema.punctelucru where denumire = 'P'");
    ASSERT_FALSE(point.empty());
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->JvDBComboBox1);
    key(Qt::Key_Return);   // employees: no 10% taxation box
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBEdit2);
    type("7");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBCheckBox1);
    key(Qt::Key_Return);   // the last field: stored
    EXPECT_EQ(dm().tSectii.state(), DatasetState::Browse);
    // The whole record is compared as one string. In SQL a null operand makes the concatenation
    // null, so a single unset column fails the check. The flag reads "false" here because it is
    // cast to text, while a boolean selected on its own arrives as "t" or "f".
    EXPECT_EQ(co().scalar("select denumire || '/' || tip || '/' || cod || '/' || id_punctlucru || '/' || intraoug144 "
                          "from :schema.sectii"),
              "NOUA/1/7/" + point + "/false");
}

TEST_F(SectionsTest, ADuplicateNameIsRefused)
{
    co().addSection("Productie");
    dm().tSectii.refresh();
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    // Differs from the stored "Productie" in its first letter's case, so the check has to ignore
    // case. The refusal comes on leaving the name field with Enter, before any post, and the focus
    // stays in the field.
    type("productie");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Sectia introdusa mai exista !!!"}));
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBEdit1);
    EXPECT_EQ(dm().tSectii.state(), DatasetState::Insert);
    editor->nav().ClickCancel();
}

} // namespace
