// The section picker, the multi-section chooser and the person multi-select: what each returns
// for one, several and no chosen rows, and the flags and the keys their callers rely on.

#include "declarations/d112annexes/InsuredPages.h"
#include "support/WindowTesting.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfActualizareSectii.h"
#include "reference/TfCereSalariat.h"
#include "preview/Report.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "shell/ui/Program.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfCereSectii.h"
#include "ui_TfSelSectie.h"

#include <QListWidget>
#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::reference;
using rr::data::Value;
using rr::test::key;
using rr::test::runModal;

namespace {

class PickersTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // In name order: ACTIVA (1), ARHIVA (0), CAR (2), FARA (no kind), ZETA (1).
        activa = co().addSection("ACTIVA", 1);
        arhiva = co().addSection("ARHIVA", 0);
        car = co().addSection("CAR", 2);
        co().exec("insert into :schema.sectii (denumire) values ('FARA')");
        fara = std::stoll(co().scalar("select id from :schema.sectii where denumire = 'FARA'"));
        zeta = co().addSection("ZETA", 1);
        dm().tSectii.refresh();
    }
    // The names tSectii lists.
    std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        auto& s = dm().tSectii;
        const int at = s.recNo();
        for (s.first(); !s.eof(); s.next()) out.push_back(s.field("denumire").asString());
        s.setRecNo(at);
        return out;
    }
    std::vector<std::string> selectat()
    {
        std::vector<std::string> out;
        auto r = dm().db.exec("select denumire from " + co().prefix() + "sectii where selectat order by denumire");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }
    long long activa = 0, arhiva = 0, car = 0, fara = 0, zeta = 0;
};

using Names = std::vector<std::string>;

TEST_F(PickersTest, TheSectionPickerChoosesOneSectionAndBindsThePayLines)
{
    TfSelSectie picker(dm());
    struct Case {
        const char* what;
        bool activeOnly;
        std::function<void()> steps;
        int result;
        long long chosen;
        Names shown;   // what tSectii listed while the picker was open
    };
    Names shown;
    auto look = [&] { shown = listed(); };
    const Case cases[] = {
        {"Enter on the first", false, [&] { look(); key(Qt::Key_Return); }, QDialog::Accepted, activa,
         {"ACTIVA", "ARHIVA", "CAR", "FARA", "ZETA"}},
        {"active only, the second", true, [&] { look(); key(Qt::Key_Down); key(Qt::Key_Return); }, QDialog::Accepted, car,
         {"ACTIVA", "CAR", "ZETA"}},
        {"double click on the last", true,
         [&] { look(); dm().tSectii.last(); emit picker.ui()->dbg->OnDblClick(); }, QDialog::Accepted, zeta,
         {"ACTIVA", "CAR", "ZETA"}},
        {"Esc", false, [&] { look(); key(Qt::Key_Down); key(Qt::Key_Escape); }, QDialog::Rejected, 0,
         {"ACTIVA", "ARHIVA", "CAR", "FARA", "ZETA"}},
    };
    long long bound = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker.ActiveOnly = c.activeOnly;
        EXPECT_EQ(runModal(picker, c.steps), c.result);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(picker.chosenId(), c.chosen);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), c.chosen) << "the chosen section stays current";
            bound = c.chosen;
        }
        // qSalarizare stays on the last section chosen, also after Esc.
        EXPECT_EQ(dm().qSalarizare.paramByName("idsectie").value().toParamText(), std::to_string(bound));
        EXPECT_EQ(listed().size(), 5u) << "every section is listed again once the picker closed";
        EXPECT_EQ(picker.ActiveOnly, c.activeOnly) << "the flag stays as the caller set it";
    }
}

TEST_F(PickersTest, ThePayLinesOfTheChosenSectionAreRead)
{
    const auto people = co().addEmployees(zeta, 2);
    co().addEmployees(activa, 1);
    TfSelSectie picker(dm());
    runModal(picker, [&] { dm().tSectii.locate("id", {Value(zeta)}); key(Qt::Key_Return); });
    ASSERT_TRUE(dm().qSalarizare.active());
    EXPECT_EQ(dm().qSalarizare.recordCount(), 2);
    EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), people[0]);
}

// A server error while the chosen section's pay lines are read is told; the picker stays open.
TEST_F(PickersTest, AFailedReadingOfThePayLinesIsToldAndThePickerStays)
{
    co().addEmployees(zeta, 1);
    TfSelSectie picker(dm());
    dm().qSalarizare.close();
    co().exec("alter table :schema.salarizare rename to salarizare_ascunsa");
    bool stayed = false;
    const int result = runModal(picker, [&] {
        dm().tSectii.locate("id", {Value(zeta)});
        key(Qt::Key_Return);
        stayed = picker.isVisible();
        co().exec("alter table :schema.salarizare_ascunsa rename to salarizare");
        key(Qt::Key_Return);   // the second try goes through
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[0].text.find("salarizare"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.chosenId(), zeta);
}

// A failed write of the ticks is told and the chooser does not confirm with ticks it could not
// store; a cancel closes it with none.
TEST_F(PickersTest, AFailedWriteOfTheTicksKeepsTheChooserOpen)
{
    TfCereSectii chooser(dm());
    co().exec("create function :schema.test_refuz() returns trigger language plpgsql as $$ begin "
              "raise exception 'selectat refuzat'; end $$; "
              "create trigger test_refuz before update of selectat on :schema.sectii for each row "
              "when (new.selectat) execute function :schema.test_refuz()");
    bool stayed = false;
    const int result = runModal(chooser, [&] {
        chooser.ui()->jclb->item(0)->setCheckState(Qt::Checked);
        key(Qt::Key_Return);
        stayed = chooser.isVisible();
        key(Qt::Key_Escape);
    });
    co().exec("drop trigger test_refuz on :schema.sectii; drop function :schema.test_refuz()");
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_NE(dialogs.shown()[0].text.find("selectat refuzat"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(chooser.chosenIds().empty());
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

TEST_F(PickersTest, KeepPositionOpensOnTheCurrentSectionForOneShowOnly)
{
    TfSelSectie picker(dm());
    long long current = 0;
    auto steps = [&] {
        current = dm().tSectii.field("id").asLargeInt();
        key(Qt::Key_Escape);
    };
    ASSERT_TRUE(dm().tSectii.locate("id", {Value(car)}));
    picker.KeepPosition = true;
    runModal(picker, steps);
    EXPECT_EQ(current, car);
    EXPECT_FALSE(picker.KeepPosition);
    runModal(picker, steps);
    EXPECT_EQ(current, activa);
}

TEST_F(PickersTest, InsertAddsASectionThroughTheEditorAndLeavesItCurrent)
{
    TfActualizareSectii editor(dm());
    TfSelSectie picker(dm());
    picker.setSectionsEditor(&editor);
    long long chosen = -1;
    const int result = runModal(picker, [&] {
        // The editor opens in its add mode; the name typed, De acord closes it.
        QTimer::singleShot(0, &editor, [&] {
            rr::test::settle();
            rr::test::type("NOUA");
            editor.nav().ClickPost();
        });
        key(Qt::Key_Insert);
        EXPECT_TRUE(picker.isVisible()) << "the picker stays open";
        EXPECT_EQ(dm().tSectii.field("denumire").asString(), "NOUA");
        key(Qt::Key_Return);
        chosen = picker.chosenId();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chosen, std::stoll(co().scalar("select id from :schema.sectii where denumire = 'NOUA'")));
}

TEST_F(PickersTest, AnEmptyListClosesThePickerWithCancel)
{
    co().exec("delete from :schema.sectii");
    dm().tSectii.refresh();
    TfSelSectie picker(dm());
    EXPECT_EQ(runModal(picker, [&] { key(Qt::Key_Return); }), QDialog::Rejected);
    EXPECT_EQ(picker.chosenId(), 0);
}

TEST_F(PickersTest, TheChooserGivesTheTickedSectionsInTicksSelectatAndIds)
{
    TfCereSectii chooser(dm());
    auto* list = chooser.ui()->jclb;
    struct Case {
        const char* what;
        bool all;
        std::function<void()> steps;
        int result;
        Names items;
        std::vector<long long> ids;
        Names selectat;
    };
    auto tick = [&](int row) { list->item(row)->setCheckState(Qt::Checked); };
    const Case cases[] = {
        {"Enter ticks the focused one", false, [&] { key(Qt::Key_Down); key(Qt::Key_Return); }, QDialog::Accepted,
         {"ACTIVA", "CAR", "ZETA"}, {car}, {"CAR"}},
        {"several", false, [&] { tick(0); tick(2); key(Qt::Key_Return); }, QDialog::Accepted,
         {"ACTIVA", "CAR", "ZETA"}, {activa, zeta}, {"ACTIVA", "ZETA"}},
        {"keypad star ticks all", false, [&] { key(Qt::Key_Asterisk, "*", Qt::KeypadModifier); key(Qt::Key_Return); },
         QDialog::Accepted, {"ACTIVA", "CAR", "ZETA"}, {activa, car, zeta}, {"ACTIVA", "CAR", "ZETA"}},
        {"keypad minus clears all", false,
         [&] {
             key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
             key(Qt::Key_Minus, "-", Qt::KeypadModifier);
             key(Qt::Key_Space, " ");
             key(Qt::Key_Escape);
         },
         QDialog::Rejected, {"ACTIVA", "CAR", "ZETA"}, {}, {"ACTIVA"}},
        {"cancelled after ticks", false, [&] { tick(1); tick(2); key(Qt::Key_Escape); }, QDialog::Rejected,
         {"ACTIVA", "CAR", "ZETA"}, {}, {"CAR", "ZETA"}},
        {"all sections (Enter ticks the first too)", true, [&] { tick(1); tick(3); key(Qt::Key_Return); },
         QDialog::Accepted, {"ACTIVA", "ARHIVA", "CAR", "FARA", "ZETA"}, {activa, arhiva, fara},
         {"ACTIVA", "ARHIVA", "FARA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooser.AllSections = c.all;
        Names items;
        const int result = runModal(chooser, [&] {
            for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
            EXPECT_TRUE(selectat().empty()) << "cleared when the chooser shows";
            c.steps();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(chooser.chosenIds(), c.ids);
        EXPECT_EQ(selectat(), c.selectat);
        EXPECT_EQ(dm().db.transactionDepth(), 0);
        // The callers' walk: index i over the listed sections, and the sections' own column.
        auto& s = dm().tSectii;
        std::vector<long long> walked;
        int i = 0;
        for (s.first(); !s.eof(); s.next()) {
            if (!c.all && s.field("tip").asInteger() == 0) continue;
            const int at = std::min(i++, list->count() - 1);
            if (list->item(at)->checkState() == Qt::Checked) walked.push_back(s.field("id").asLargeInt());
        }
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(walked, c.ids);
        }
    }
    chooser.AllSections = false;
}

TEST_F(PickersTest, AVisitorChoosesWithoutWriting)
{
    co().exec("update :schema.sectii set selectat = true where denumire = 'ZETA'");
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    TfCereSectii chooser(dm());
    const int result = runModal(chooser, [&] { key(Qt::Key_Down); key(Qt::Key_Return); });
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chooser.chosenIds(), (std::vector<long long>{car}));
    EXPECT_EQ(selectat(), (Names{"ZETA"})) << "nothing written";
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(PickersTest, EnterOnAnEmptyChooserDoesNothing)
{
    co().exec("update :schema.sectii set tip = 0");
    dm().tSectii.refresh();
    TfCereSectii chooser(dm());
    runModal(chooser, [&] {
        key(Qt::Key_Return);
        EXPECT_TRUE(chooser.isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(chooser.chosenIds().empty());
}

TEST_F(PickersTest, ALongListIsCoveredWhileItFillsAndWhileTheTicksAreStored)
{
    for (int i = 0; i < 8; ++i) co().addSection("S" + std::to_string(i));
    dm().tSectii.refresh();
    std::vector<std::string> events;
    auto& prg = rr::program();
    prg.coverForm = [&](QWidget* w) { events.push_back("cover " + w->objectName().toStdString()); };
    prg.uncoverForm = [&](QWidget* w) { events.push_back("uncover " + w->objectName().toStdString()); };
    TfCereSectii chooser(dm());
    runModal(chooser, [&] { key(Qt::Key_Return); });
    prg.coverForm = nullptr;
    prg.uncoverForm = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"cover fCereSectii", "uncover fCereSectii", "cover fCereSectii",
                                                "uncover fCereSectii"}));
    // Ten sections or fewer: no overlay.
    co().exec("delete from :schema.sectii where denumire like 'S%'");
    dm().tSectii.refresh();
    events.clear();
    prg.coverForm = [&](QWidget*) { events.push_back("cover"); };
    runModal(chooser, [&] { key(Qt::Key_Escape); });
    prg.coverForm = nullptr;
    EXPECT_TRUE(events.empty());
}

TEST_F(PickersTest, ThePersonSelectionReturnsTheTickedPersonsInTheirOrder)
{
    const auto people = co().addEmployees(activa, 4);
    co().addEmployees(zeta, 2);
    dm().tPersonal.refresh();
    dm().tPersonal.setFilter("idsectie = '" + std::to_string(activa) + "'");
    dm().tPersonal.setFiltered(true);
    TfCereSalariat chooser(dm());
    auto* list = chooser.ui()->jclb;
    struct Case {
        const char* what;
        std::function<void()> steps;
        int result;
        std::vector<long long> ids;
    };
    const Case cases[] = {
        {"Enter on the focused", [&] { key(Qt::Key_Down); key(Qt::Key_Return); }, QDialog::Accepted, {people[1]}},
        {"star ticks all, Enter keeps them", [&] { key(Qt::Key_Asterisk, "*", Qt::KeypadModifier); key(Qt::Key_Return); },
         QDialog::Accepted, people},
        {"Space ticks one", [&] { key(Qt::Key_Space, " "); key(Qt::Key_Down); key(Qt::Key_Down); key(Qt::Key_Return); },
         QDialog::Accepted, {people[0], people[2]}},
        {"Esc", [&] { key(Qt::Key_Asterisk, "*", Qt::KeypadModifier); key(Qt::Key_Escape); }, QDialog::Rejected, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooser.DeclarationMode = false;
        Names items;
        bool buttonsShown = true;
        const int result = runModal(chooser, [&] {
            for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
            buttonsShown = chooser.ui()->listeaza->isVisible() || chooser.ui()->listeaza1->isVisible();
            c.steps();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(items, (Names{"NUME1 PRENUME1", "NUME2 PRENUME2", "NUME3 PRENUME3", "NUME4 PRENUME4"}));
        EXPECT_FALSE(buttonsShown);
        EXPECT_EQ(chooser.chosenIds(), c.ids);
        EXPECT_EQ(dm().tPersonal.recNo(), 1) << "back on the first person";
    }
    rr::test::showInFront(chooser);
    rr::test::screenshot(chooser, "cere_salariat");
    chooser.hide();
    dm().tPersonal.setFiltered(false);
    dm().tPersonal.setFilter({});
}

TEST_F(PickersTest, TheDeclarationModeTicksAndPreviewsOnEnter)
{
    co().exec("insert into :schema.asiguratb (idasig, numeasig, prenasig) values ('1', 'POP', 'ION'), ('2', 'RUS', 'ANA')");
    auto& extra = co().modules().extra_dm();
    if (extra.tAsiguratb.active()) extra.tAsiguratb.refresh();
    TfCereSalariat chooser(dm(), &extra);
    chooser.DeclarationMode = true;
    chooser.sectionBPages = rr::declarations::d112annexes::SectionBPagesFor(dm());
    std::vector<std::string> previewed;
    chooser.preview = [&](rr::preview::Report& r) {
        previewed.push_back(r.name() + ":" + extra.tAsiguratb.field("numeasig").asString());
    };
    chooser.print = [&](rr::preview::Report&) { ADD_FAILURE() << "nothing goes to the printer"; };
    Names items;
    runModal(chooser, [&] {
        for (int i = 0; i < chooser.ui()->jclb->count(); ++i) items.push_back(chooser.ui()->jclb->item(i)->text().toStdString());
        EXPECT_TRUE(chooser.ui()->listeaza->isVisible());
        EXPECT_TRUE(chooser.ui()->listeaza1->isVisible());
        EXPECT_TRUE(chooser.ui()->listeaza->isEnabled());
        EXPECT_TRUE(chooser.ui()->listeaza1->isEnabled());
        rr::test::screenshot(chooser, "cere_salariat_declaratie");
        key(Qt::Key_Return);
        EXPECT_TRUE(chooser.isVisible()) << "Enter previews and the dialog stays";
        EXPECT_EQ(chooser.ui()->jclb->item(0)->checkState(), Qt::Checked);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(items, (Names{"POP ION", "RUS ANA"}));
    const bool layout2018 = dm().anulCurent >= 2018;
    EXPECT_EQ(previewed, (std::vector<std::string>{std::string(layout2018 ? "qPagina5" : "qPagina5_2017") + ":POP",
                                                   std::string(layout2018 ? "qPagina6" : "qPagina6_2017") + ":POP"}));
    chooser.DeclarationMode = false;
    if (extra.tAsiguratb.active()) extra.tAsiguratb.close();
    if (extra.tAsiguratd.active()) extra.tAsiguratd.close();
}

TEST_F(PickersTest, Screenshots)
{
    TfSelSectie picker(dm());
    TfCereSectii chooser(dm());
    runModal(picker, [&] { rr::test::screenshot(picker, "sel_sectie"); key(Qt::Key_Escape); });
    runModal(chooser, [&] {
        chooser.ui()->jclb->item(1)->setCheckState(Qt::Checked);
        rr::test::screenshot(chooser, "cere_sectii");
        key(Qt::Key_Escape);
    });
}

} // namespace
