// The calculation bases of the bonuses: the circular check over a table of base definitions
// (on the server and through the bases editor), and the editor's components: a new base and a
// bonus type still being added are stored before their components, candidates never offer the
// bonus type itself, ">>" and "<<" move a type between the lists at once, and closing the
// editor leaves the components unfiltered.

#include "support/WindowTesting.h"

#include "controls/DbLookupListBox.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/BonusBases.h"
#include "reference/TfBazeCalcul.h"
#include "ui_TfBazeCalcul.h"

#include <QPushButton>

#include <map>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::reference;
using rr::test::key;
using rr::test::type;

namespace {

class BonusBasesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        editor = std::make_unique<TfBazeCalcul>(dm());
    }
    void TearDown() override
    {
        if (editor->isVisible()) editor->done(0);
        editor.reset();
        CompanyWindowTest::TearDown();
    }

    long long addBase(const std::string& name)
    {
        return std::stoll(co().scalar("insert into :schema.bazesporuri (denumire) values ($1) returning id", {name}));
    }
    long long addType(const std::string& name, rr::data::Value base = {})
    {
        return std::stoll(co().scalar("insert into :schema.sporuri (denumire, idbazacalcul, modcalcul) values ($1, $2, 0) returning id",
                                      {name, base}));
    }
    void addPart(long long base, long long type, const std::string& name)
    {
        co().scalar("insert into :schema.bazelasporuri (idbaza, idspor, denumire) values ($1, $2, $3) returning id",
                    {base, type, name});
    }
    void reread()
    {
        for (auto* ds : {&dm().tSporuri, &dm().tBazeSporuri, &dm().tBazeLaSporuri}) ds->active() ? ds->refresh() : ds->open();
    }
    std::vector<std::string> listTexts(QAbstractItemView* v)
    {
        std::vector<std::string> out;
        for (int r = 0; r < v->model()->rowCount(); ++r) out.push_back(v->model()->index(r, 0).data().toString().toStdString());
        return out;
    }

    std::unique_ptr<TfBazeCalcul> editor;
};

// One definition of bases: bonus types with the base each is computed on ("" none, "?" a base
// that no longer exists), the bases with their components, the type the check starts from and
// the circle expected (the types along it, the first repeated at the end; empty: none).
struct Definition {
    const char* what;
    std::vector<std::pair<std::string, std::string>> types;
    std::vector<std::pair<std::string, std::vector<std::string>>> bases;
    std::string start;
    std::vector<std::string> circle;
};

TEST_F(BonusBasesTest, TheCircularCheckFindsEveryCircleAndAcceptsTheRest)
{
    const Definition cases[] = {
        {"through the type itself", {{"S", "A"}, {"X", "B"}}, {{"A", {"X"}}, {"B", {"S"}}}, "S", {"S", "X", "S"}},
        {"not through the type: X in its own base", {{"S", "A"}, {"X", "B"}}, {{"A", {"X"}}, {"B", {"X"}}}, "S", {"X", "X"}},
        {"the type in its own base", {{"S", "A"}}, {{"A", {"S"}}}, "S", {"S", "S"}},
        {"two bases holding each other's types", {{"S", "A"}, {"X", "B"}, {"Y", "C"}},
         {{"A", {"X"}}, {"B", {"Y"}}, {"C", {"X"}}}, "S", {"X", "Y", "X"}},
        {"a circle elsewhere in the company", {{"S", ""}, {"P", "C"}, {"Q", "D"}}, {{"C", {"Q"}}, {"D", {"P"}}}, "S",
         {"P", "Q", "P"}},
        {"a chain without a circle", {{"S", "A"}, {"X", "B"}, {"Y", ""}}, {{"A", {"X"}}, {"B", {"Y"}}}, "S", {}},
        {"two roads to one type", {{"S", "A"}, {"X", "B"}, {"Y", "B"}, {"Z", ""}},
         {{"A", {"X", "Y"}}, {"B", {"Z"}}}, "S", {}},
        {"a base that no longer exists", {{"S", "?"}, {"X", "A"}}, {{"A", {"Z"}}}, "S", {}},
        {"a type without a base", {{"S", ""}}, {{"A", {"S"}}}, "S", {}},
    };
    rr::test::showInFront(*editor);
    for (const Definition& c : cases) {
        co().exec("truncate :schema.sporuri, :schema.bazesporuri, :schema.bazelasporuri restart identity");
        std::map<std::string, long long> base, bonus;
        std::map<long long, std::string> nameOf;
        for (const auto& [name, parts] : c.bases) base[name] = addBase(name);
        for (const auto& [name, on] : c.types) {
            rr::data::Value b;
            if (on == "?") b = 999;
            else if (!on.empty()) b = base.at(on);
            bonus[name] = addType(name, b);
            nameOf[bonus[name]] = name;
        }
        for (const auto& [name, parts] : c.bases)
            for (const auto& p : parts) {
                if (!bonus.count(p)) bonus[p] = addType(p), nameOf[bonus[p]] = p;
                addPart(base.at(name), bonus.at(p), p);
            }
        // The walk itself.
        auto found = FindCircularLink(ReadBonusBases(dm().db, dm().prefixSchema), bonus.at(c.start));
        std::vector<std::string> circle;
        if (found)
            for (long long t : *found) circle.push_back(nameOf.at(t));
        EXPECT_EQ(circle, c.circle) << c.what;

        // The editor's button, from the bonus type current in tSporuri; every dataset keeps its row.
        reread();
        ASSERT_TRUE(dm().tSporuri.locate("id", {bonus.at(c.start)})) << c.what;
        dm().tBazeSporuri.last();
        editor->RefreshComponents();
        const int baseRow = dm().tBazeSporuri.recNo(), partRow = dm().tBazeLaSporuri.recNo();
        dialogs.clear();
        editor->sb3Click();
        if (c.circle.empty()) {
            EXPECT_TRUE(dialogs.shown().empty()) << c.what;
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
            // The message names the bonus types of the circle, in its order.
            EXPECT_EQ(dialogs.shown()[0].text, CircularLinksMessage(c.circle));
            EXPECT_EQ(dialogs.shown()[0].caption, "Atentie");
        }
        EXPECT_EQ(dm().tSporuri.field("id").asLargeInt(), bonus.at(c.start)) << c.what;
        EXPECT_EQ(dm().tBazeSporuri.recNo(), baseRow) << c.what;
        EXPECT_EQ(dm().tBazeLaSporuri.recNo(), partRow) << c.what;
    }
}

TEST_F(BonusBasesTest, TheCheckCountsTheBaseTheBonusRowShowsNow)
{
    // The bonus types editor is changing S's base to one that holds S: the check sees it
    // before it is stored.
    const long long a = addBase("A");
    const long long s = addType("S");
    addPart(a, s, "S");
    reread();
    ASSERT_TRUE(dm().tSporuri.locate("id", {s}));
    EXPECT_FALSE(editor->CheckCircularLinks());
    dm().tSporuri.edit();
    dm().tSporuri.field("idbazacalcul") = a;
    EXPECT_TRUE(editor->CheckCircularLinks());
    dm().tSporuri.cancel();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{CircularLinksMessage({"S", "S"})});
    EXPECT_EQ(dialogs.texts()[0], "Legaturile circulare nu sunt admise!\nSporurile care formeaza cercul: S -> S");
}

TEST_F(BonusBasesTest, ComponentsOfANewBaseAreAddedAndRemovedAtOnce)
{
    const long long s = addType("SALARIUL MERIT");
    const long long x = addType("INDEM. CONDUCERE");
    const long long y = addType("SPOR VECHIME");
    reread();
    ASSERT_TRUE(dm().tSporuri.locate("id", {s}));
    rr::test::showInFront(*editor);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_FALSE(editor->ui()->Panel1->isVisible());
    EXPECT_EQ(editor->height(), 320);
    key(Qt::Key_Insert);
    type("Baza merit");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->Button1);
    key(Qt::Key_Return);   // "Componenta": the new base is stored first
    EXPECT_TRUE(editor->componentsShown());
    EXPECT_TRUE(editor->ui()->Panel1->isVisible());
    EXPECT_EQ(editor->height(), 452);
    EXPECT_EQ(editor->ui()->panel->height(), 199);
    EXPECT_EQ(co().scalar("select denumire from :schema.bazesporuri"), "Baza merit");
    EXPECT_EQ(dm().tBazeSporuri.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(dm().tBazeSporuri.field("denumire").asString(), "Baza merit");
    // The bonus type in question is never a candidate.
    EXPECT_EQ(listTexts(editor->ui()->DBLookupListBox1), (std::vector<std::string>{"INDEM. CONDUCERE", "SPOR VECHIME"}));
    EXPECT_TRUE(listTexts(editor->ui()->DBLookupListBox2).empty());
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBLookupListBox1);
    key(Qt::Key_Space);    // ">>" on the first candidate
    EXPECT_EQ(listTexts(editor->ui()->DBLookupListBox1), std::vector<std::string>{"SPOR VECHIME"});
    EXPECT_EQ(listTexts(editor->ui()->DBLookupListBox2), std::vector<std::string>{"INDEM. CONDUCERE"});
    editor->sb1Click();
    EXPECT_TRUE(listTexts(editor->ui()->DBLookupListBox1).empty());
    editor->sb1Click();    // nothing left to add: ignored
    EXPECT_EQ(co().count("bazelasporuri"), 2);
    rr::test::screenshot(*editor, "TfBazeCalcul_components");
    EXPECT_EQ(co().count("bazelasporuri", "idbaza = (select id from :schema.bazesporuri) and idspor = $1 and denumire = $2",
                         {x, "INDEM. CONDUCERE"}), 1);
    // "<<" on the component under the cursor, without a question.
    editor->ui()->DBLookupListBox2->setFocus();
    ASSERT_TRUE(dm().tBazeLaSporuri.locate("idspor", {y}));
    key(Qt::Key_Delete);
    EXPECT_EQ(co().count("bazelasporuri"), 1);
    EXPECT_EQ(listTexts(editor->ui()->DBLookupListBox1), std::vector<std::string>{"SPOR VECHIME"});
    EXPECT_TRUE(dialogs.shown().empty());
    // Esc in a list closes the components and returns to browsing.
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->componentsShown());
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(editor->height(), 320);
    rr::test::screenshot(*editor, "TfBazeCalcul");
    editor->done(0);
    // Closed, the components are seen whole again.
    EXPECT_FALSE(dm().tBazeLaSporuri.filtered());
    EXPECT_EQ(dm().tBazeLaSporuri.filter(), "");
}

TEST_F(BonusBasesTest, ABonusTypeStillBeingAddedIsStoredAndKeptInEdit)
{
    addType("SPOR A");
    reread();
    dm().tSporuri.append();
    dm().tSporuri.field("denumire") = "SPOR NOU";
    // As the base lookup of the bonus types editor opens it.
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        editor->Button1Click();
        EXPECT_EQ(dm().tSporuri.state(), rr::data::DatasetState::Edit);
        EXPECT_EQ(dm().tSporuri.field("denumire").asString(), "SPOR NOU");
        EXPECT_EQ(co().count("sporuri", "denumire = 'SPOR NOU'"), 1);
        EXPECT_EQ(listTexts(editor->ui()->DBLookupListBox1), std::vector<std::string>{"SPOR A"});
        // Closing the components cancels the base's pending change: the add mode ends with the
        // name it was given.
        editor->Button1Click();
    });
    EXPECT_EQ(editor->AddNew("BAZA NOUA"), "BAZA NOUA");
    EXPECT_EQ(co().scalar("select denumire from :schema.bazesporuri"), "BAZA NOUA");
    dm().tSporuri.cancel();
}

TEST_F(BonusBasesTest, ADuplicateBaseNameIsRefused)
{
    addBase("Baza merit");
    reread();
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("BAZA MERIT");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Inregistrarea introdusa mai exista !!!"});
    EXPECT_EQ(dm().tBazeSporuri.state(), rr::data::DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBEdit1);
    key(Qt::Key_Escape);
    EXPECT_EQ(co().count("bazesporuri"), 1);
}

TEST_F(BonusBasesTest, AVisitorIsRefusedTheComponents)
{
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    reread();
    // The base lookup's add mode opens the fields; the navigator refuses the new row and
    // "Componenta" refuses to store anything.
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        editor->Button1Click();
        EXPECT_FALSE(editor->componentsShown());
        editor->done(0);
    });
    EXPECT_EQ(editor->AddNew("BAZA"), "BAZA");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, kNoRightsMessage));
    EXPECT_EQ(co().count("bazesporuri"), 0);
    dm().guest = false;
    dm().administrare = admin;
}

} // namespace
