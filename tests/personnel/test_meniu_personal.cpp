// The per-employee window "Cauta Salariat": the lookup by personnel number and by name, the
// Enter-selection and the detail sheet on a second Enter, the items calling their editors'
// openers on the chosen person with the datasets prepared and returning to the person
// afterwards, the items without an opener disabled, the rights of the salary clerk and of
// the visitor, and the photo handed to the personal data.

#include "support/WindowTesting.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfArataPersoana.h"
#include "personnel/TfMeniuPersonal.h"
#include "reference/TNav.h"
#include "ui_TfArataPersoana.h"
#include "ui_TfMeniuPersonal.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::personnel;
using rr::test::key;
using rr::test::type;

namespace {

class MeniuPersonalTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        s1 = co().addSection("ATELIER");
        s2 = co().addSection("BIROU");
        ids = co().addEmployees(s1, 2);
        auto more = co().addEmployees(s2, 2);
        ids.insert(ids.end(), more.begin(), more.end());
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tPersonal.first();
        form = std::make_unique<TfMeniuPersonal>(dm());
        form->setDetailSheet(&sheet());
    }
    void TearDown() override
    {
        form.reset();
        sheet_.reset();
        dm().guest = dm().salarizare = false;
        dm().administrare = administrare;
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter("");
        CompanyWindowTest::TearDown();
    }
    TfArataPersoana& sheet()
    {
        if (!sheet_) sheet_ = std::make_unique<TfArataPersoana>(dm());
        return *sheet_;
    }
    long long currentId() { return dm().tPersonal.field("id").asLargeInt(); }
    void showForm()
    {
        rr::test::showInFront(*form);
        form->ui()->dbg->setFocus();
        rr::test::settle();
    }
    // Selects the person with the id by Enter in the grid.
    void select(long long id)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {id}));
        form->ui()->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_EQ(form->SelectedPersonId(), id);
    }

    bool administrare = false;
    long long s1 = 0, s2 = 0;
    std::vector<long long> ids;   // NUME1, NUME2 in ATELIER; NUME3, NUME4 in BIROU
    std::unique_ptr<TfArataPersoana> sheet_;
    std::unique_ptr<TfMeniuPersonal> form;
};

TEST_F(MeniuPersonalTest, FindsByMarcaAndReportsAnUnknownOne)
{
    showForm();
    EXPECT_EQ(form->ui()->Edit1->text(), "1");   // the current person's marca at show
    struct Case {
        const char* typed;
        long long expectedId;       // 0: not found, the cursor stays
        bool message;
    };
    const Case cases[] = {{"3", ids[2], false}, {"99", ids[2], true}, {"", ids[2], true}, {"4", ids[3], false},
                          {" 4", ids[3], true}};
    for (const Case& c : cases) {
        dialogs.clear();
        form->ui()->Edit1->setFocus();
        form->ui()->Edit1->setText(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(currentId(), c.expectedId) << c.typed;
        EXPECT_EQ(dialogs.texts(), c.message ? std::vector<std::string>{"Marca inexistenta!!!"} : std::vector<std::string>{})
            << c.typed;
        if (!c.message) {
            EXPECT_EQ(form->ui()->Edit1->text(), c.typed);
        }
        EXPECT_EQ(QApplication::focusWidget(), form->ui()->Edit1) << "Enter looks up, the focus stays";
    }
    // The button does the same.
    form->ui()->Edit1->setText("2");
    form->ui()->SpeedButton1->click();
    EXPECT_EQ(currentId(), ids[1]);
    rr::test::screenshot(*form, "TfMeniuPersonal");
}

TEST_F(MeniuPersonalTest, FindsByNameSelectsAndOpensTheDetailSheet)
{
    showForm();
    EXPECT_FALSE(form->BarExpanded());
    type("NUME3");
    key(Qt::Key_Return);   // closes the search box on the found row
    EXPECT_EQ(currentId(), ids[2]);
    // The record rules copy the marca of the current person into Edit1 while the window is in front.
    EXPECT_EQ(form->ui()->Edit1->text(), "3");
    form->ui()->dbg->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(form->SelectedPersonId(), ids[2]);
    EXPECT_TRUE(form->PersonSelected());
    EXPECT_TRUE(form->BarExpanded());
    EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), s2);
    rr::test::screenshot(*form, "TfMeniuPersonal_selected");

    // Arrow keys collapse the bar, the selection stays: Enter opens the sheet of the row moved to.
    key(Qt::Key_Down);
    EXPECT_FALSE(form->BarExpanded());
    EXPECT_TRUE(form->PersonSelected());
    QString shown;
    bool wasVisible = false;
    QTimer::singleShot(0, &sheet(), [&] {
        wasVisible = sheet().isVisible();
        shown = sheet().ui()->Label1->text();
        sheet().done(0);
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(shown, "NUME4  PRENUME4");
    EXPECT_FALSE(form->PersonSelected());
    EXPECT_EQ(form->SelectedPersonId(), ids[2]);
    // A third Enter selects again.
    form->activateWindow();
    form->ui()->dbg->setFocus();
    rr::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), form->ui()->dbg) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
    key(Qt::Key_Return);
    EXPECT_TRUE(form->PersonSelected());
    EXPECT_EQ(form->SelectedPersonId(), ids[3]);
    EXPECT_TRUE(form->BarExpanded());
    // Esc in the grid closes the window.
    form->ui()->dbg->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MeniuPersonalTest, ItemsWithoutOpenerAreDisabled)
{
    showForm();
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(form->item(i)->isEnabled()) << i;
    form->openers.pontaj = [] {};
    form->openers.retineri = [] {};
    form->UpdateItems();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(form->item(i)->isEnabled(), i == 3 || i == 8) << i;
    // A disabled item does nothing when run.
    bool called = false;
    form->openers.prime = nullptr;
    form->RunOperation(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MeniuPersonalTest, ItemsCallTheirOpenersOnTheChosenPerson)
{
    // What each opener saw: the current person, the filter of tPersonal, the pay line.
    struct Seen {
        long long person = 0;
        bool filtered = false;
        int rows = 0;
        long long payLinePerson = 0;
        bool payLineEditing = false;
        bool personEditing = false;
        long long section = 0;
    };
    Seen seen;
    int calls = 0;
    auto look = [&] {
        ++calls;
        auto& p = dm().tPersonal;
        seen.person = p.field("id").asLargeInt();
        seen.filtered = p.filtered() && !p.filter().empty();
        seen.rows = p.recordCount();
        seen.personEditing = p.isEditing();
        seen.section = dm().tSectii.field("id").asLargeInt();
        auto& q = dm().qSalarizare;
        seen.payLinePerson = q.active() && !q.isEmpty() ? q.field("idpers").asLargeInt() : 0;
        seen.payLineEditing = q.isEditing();
        // The editor leaves nothing pending.
        if (q.isEditing()) q.cancel();
        if (p.isEditing()) p.cancel();
    };
    std::string listField;
    form->openers.datesalarizare = [&](rr::data::DataSource&, const std::string& field) { listField = field; look(); };
    form->openers.cv = [&](const QImage&) { look(); };
    for (auto* o : {&form->openers.drepturiBanesti, &form->openers.pontaj, &form->openers.avans, &form->openers.prime,
                    &form->openers.alteDrepturi, &form->openers.schimbaSectia, &form->openers.retineri})
        *o = look;
    showForm();
    select(ids[2]);

    struct Case {
        int item;
        bool filtered;         // tPersonal restricted to the person's section (2 rows)
        bool payLine;          // the section's pay lines on the person, in edit
        bool personEditing;
    };
    const Case cases[] = {{0, true, false, false}, {1, true, false, true},  {2, false, true, false},
                          {3, false, true, false}, {4, true, false, false}, {5, false, true, false},
                          {6, false, true, false}, {7, false, false, true}, {8, false, true, false}};
    for (const Case& c : cases) {
        seen = {};
        calls = 0;
        // The cursor is elsewhere when the item runs: it works on the current row and comes back.
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[3]}));
        form->RunOperation(c.item);
        ASSERT_EQ(calls, 1) << c.item;
        EXPECT_EQ(seen.person, ids[3]) << c.item;
        EXPECT_EQ(seen.filtered, c.filtered) << c.item;
        if (c.filtered) {
            EXPECT_EQ(seen.rows, 2) << c.item;
        }
        EXPECT_EQ(seen.section, s2) << c.item;
        EXPECT_EQ(seen.payLinePerson == ids[3] && seen.payLineEditing, c.payLine) << c.item;
        EXPECT_EQ(seen.personEditing, c.personEditing) << c.item;
        // Afterwards: back on the selected person, tPersonal unfiltered.
        EXPECT_EQ(currentId(), ids[2]) << c.item;
        EXPECT_FALSE(dm().tPersonal.filtered()) << c.item;
        EXPECT_EQ(dm().tPersonal.filter(), "") << c.item;
        EXPECT_EQ(dm().tPersonal.recordCount(), 4) << c.item;
    }
    EXPECT_EQ(listField, "denumire");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MeniuPersonalTest, TransferLocatesTheNewSection)
{
    form->openers.schimbaSectia = [&] {
        dm().tPersonal.field("idsectie") = s1;
        dm().tPersonal.post();
    };
    showForm();
    select(ids[2]);
    form->RunOperation(7);
    EXPECT_EQ(co().scalar("select idsectie from :schema.personal where id = $1", {ids[2]}), std::to_string(s1));
    EXPECT_EQ(dm().tSectii.field("id").asLargeInt(), s1);
    EXPECT_EQ(currentId(), ids[2]);
}

TEST_F(MeniuPersonalTest, RightsOfTheSalaryClerkAndOfTheVisitor)
{
    std::vector<int> called;
    form->openers.datesalarizare = [&](rr::data::DataSource&, const std::string&) { called.push_back(0); };
    form->openers.cv = [&](const QImage&) { called.push_back(1); };
    form->openers.drepturiBanesti = [&] { called.push_back(2); };
    form->openers.prime = [&] { called.push_back(5); if (dm().qSalarizare.isEditing()) dm().qSalarizare.cancel(); };
    form->openers.schimbaSectia = [&] { called.push_back(7); dm().tPersonal.cancel(); };
    showForm();
    select(ids[0]);

    dm().salarizare = true;   // the items 0 to 2 test it; the others do not
    for (int i : {0, 1, 2, 5, 7}) form->RunOperation(i);
    EXPECT_EQ(called, (std::vector<int>{5, 7}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, rr::reference::kNoRightsMessage));

    dm().salarizare = false;
    dm().guest = true;        // the visitor may open no editor that writes
    dm().administrare = false;
    called.clear();
    dialogs.clear();
    for (int i : {0, 1, 2, 5, 7}) form->RunOperation(i);
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(5, rr::reference::kNoRightsMessage));
    EXPECT_FALSE(dm().tPersonal.isEditing());
    EXPECT_FALSE(dm().tPersonal.filtered());
    // The detail sheet only shows.
    bool opened = false;
    QTimer::singleShot(0, &sheet(), [&] { opened = sheet().isVisible(); sheet().done(0); });
    form->ui()->JvXPButton1->click();
    EXPECT_TRUE(opened);
}

TEST_F(MeniuPersonalTest, PhotoOfThePersonalData)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    struct Case {
        const char* what;
        std::string poza;
        bool image;
        bool message;
    };
    const Case cases[] = {{"a picture", jpeg.toBase64().toStdString(), true, false},
                          {"ten characters or fewer", "QUJDREVGRw", false, false},
                          {"not Base64", "!!!!not a picture at all!!!!", false, true},
                          {"Base64 of no picture", QByteArray("no picture in here at all").toBase64().toStdString(), false, true}};
    QImage got;
    form->openers.cv = [&](const QImage& photo) { got = photo; dm().tPersonal.cancel(); };
    showForm();
    select(ids[0]);
    for (const Case& c : cases) {
        co().exec("update :schema.personal set poza = '" + c.poza + "' where id = " + std::to_string(ids[0]));
        dm().tPersonal.refresh();
        dialogs.clear();
        got = QImage(1, 1, QImage::Format_RGB32);
        form->RunOperation(1);
        EXPECT_EQ(!got.isNull(), c.image) << c.what;
        EXPECT_EQ(dialogs.texts().size(), c.message ? 1u : 0u) << c.what;
        if (c.image) {
            EXPECT_EQ(got.size(), QSize(8, 8));
        }
    }
}

} // namespace
