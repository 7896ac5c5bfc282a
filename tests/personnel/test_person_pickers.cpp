// The small personnel dialogs: the person picker (one person, several, cancel, browsing the
// fiscal sheets), the work schedule written into the employee's pending edit and saved by the
// record's own post, and the insured-person categories picker.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfNomenclator5.h"
#include "personnel/TfProgramDeLucru.h"
#include "personnel/TfSelPersoane.h"
#include "reference/TNav.h"
#include "ui_TfNomenclator5.h"
#include "ui_TfProgramDeLucru.h"
#include "ui_TfSelPersoane.h"

#include <QItemSelectionModel>
#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::personnel;
using rr::test::key;
using rr::test::type;

namespace {

class PickersTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        section = co().addSection("ATELIER");
        other = co().addSection("BIROU");
        ids = co().addEmployees(section, 3);
        co().addEmployees(other, 2);
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
    }
    void TearDown() override
    {
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter("");
        dm().guest = false;
        dm().administrare = administrare;
        CompanyWindowTest::TearDown();
    }
    void filterSection()
    {
        ASSERT_TRUE(dm().tSectii.locate("id", {section}));
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm().tPersonal.setFiltered(true);
    }
    long long section = 0, other = 0;
    std::vector<long long> ids;
    bool administrare = false;
};

TEST_F(PickersTest, PersonPickerSingleMultipleAndCancel)
{
    filterSection();
    TfSelPersoane picker(dm());
    picker.PickMode = 1;
    struct Case {
        const char* what;
        std::function<void()> steps;
        int result;
        long long id;
        std::vector<long long> chosen;
    };
    auto grid = [&] { return picker.ui()->VeskoGrid1; };
    const Case cases[] = {
        {"Enter on the first row", [&] { key(Qt::Key_Return); }, QDialog::Accepted, ids[0], {ids[0]}},
        {"down, Enter", [&] { key(Qt::Key_Down); key(Qt::Key_Return); }, QDialog::Accepted, ids[1], {ids[1]}},
        {"rows 1 and 3 marked",
         [&] {
             auto* sel = grid()->selectionModel();
             sel->select(grid()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
             sel->select(grid()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
             key(Qt::Key_Return);
         },
         QDialog::Accepted, ids[0], {ids[0], ids[2]}},
        {"Esc", [&] { key(Qt::Key_Down); key(Qt::Key_Escape); }, QDialog::Rejected, 0, {}},
    };
    for (const Case& c : cases) {
        const int result = rr::test::runModal(picker, [&] {
            EXPECT_EQ(picker.windowTitle(), "Selectie pesoane sectia ATELIER") << c.what;
            EXPECT_EQ(dm().tPersonal.recNo(), 1) << c.what << ": the list starts on its first person";
            grid()->setFocus();
            c.steps();
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(picker.chosenId(), c.id) << c.what;
        EXPECT_EQ(picker.chosenIds(), c.chosen) << c.what;
        EXPECT_TRUE(dm().tPersonal.filtered()) << "the picker changes no filter";
        EXPECT_EQ(dm().tPersonal.recordCount(), 3);
    }

    // An empty section: Enter still closes with OK, with no person chosen.
    dm().tPersonal.setFilter("idsectie = '0'");
    const int result = rr::test::runModal(picker, [&] {
        rr::test::screenshot(picker, "TfSelPersoane_empty");
        grid()->setFocus();
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.chosenId(), 0);
    EXPECT_TRUE(picker.chosenIds().empty());
}

TEST_F(PickersTest, PersonPickerBrowsesTheFiscalSheets)
{
    co().exec("update :schema.personal set arefunctiedebaza = false where id = " + std::to_string(ids[1]));
    dm().tPersonal.refresh();
    filterSection();
    TfSelPersoane picker(dm());
    std::vector<std::string> opened;
    picker.openFisaFiscala = [&] { opened.push_back("base " + dm().tPersonal.field("nume").asString()); };
    picker.openFisaFiscala2 = [&] { opened.push_back("other " + dm().tPersonal.field("nume").asString()); };
    picker.PickMode = 0;
    const int result = rr::test::runModal(picker, [&] {
        rr::test::screenshot(picker, "TfSelPersoane");
        picker.ui()->VeskoGrid1->setFocus();
        key(Qt::Key_Return);
        EXPECT_TRUE(picker.isVisible());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_TRUE(picker.isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(opened, (std::vector<std::string>{"base NUME1", "other NUME2", "base NUME3"}));
    // Any other mode: Enter does nothing.
    picker.PickMode = 5;
    opened.clear();
    rr::test::runModal(picker, [&] {
        picker.ui()->VeskoGrid1->setFocus();
        key(Qt::Key_Return);
        EXPECT_TRUE(picker.isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(opened.empty());
}

TEST_F(PickersTest, WorkScheduleGoesIntoThePendingEditAndIsSavedByThePost)
{
    const long long P = ids[0];
    ASSERT_TRUE(dm().tPersonal.locate("id", {P}));
    TfProgramDeLucru form(dm());
    auto* u = form.ui();
    dm().tPersonal.edit();
    const int result = rr::test::runModal(form, [&] {
        rr::test::screenshot(form, "TfProgramDeLucru");
        EXPECT_EQ(QApplication::focusWidget(), u->luni);
        u->sambata->click();
        u->vineri->click();
        u->i1->setFocus();
        u->i1->selectAll();
        type("7");
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), u->mi1) << "Enter moves to the next field";
        type("30");
        u->i3->setFocus();
        type("25");   // not tested: an hour above 23 is taken as typed
        u->btnDeAcord->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_TRUE(dm().tPersonal.isEditing()) << "the dialog neither posts nor cancels";
    auto stored = [&](const char* col) { return co().scalar(std::string("select ") + col + " from :schema.personal where id = $1", {P}); };
    EXPECT_EQ(stored("sambata"), "f");
    dm().tPersonal.post();
    const std::pair<const char*, const char*> want[] = {{"luni", "t"},  {"vineri", "f"}, {"sambata", "t"}, {"duminica", "f"},
                                                        {"i1", "7"},    {"mi1", "30"},   {"s1", "16"},     {"i3", "25"}};
    for (const auto& [col, value] : want) EXPECT_EQ(stored(col), value) << col;

    // Esc after a change: the change stays pending; the record's cancel drops it.
    dm().tPersonal.edit();
    rr::test::runModal(form, [&] {
        u->s1->setFocus();
        u->s1->selectAll();
        type("18");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dm().tPersonal.field("s1").asInteger(), 18);
    dm().tPersonal.cancel();
    EXPECT_EQ(stored("s1"), "16");

    // Not in edit (and for a visitor) the fields only show.
    dm().guest = true;
    dm().administrare = false;
    dialogs.clear();
    rr::test::runModal(form, [&] {
        EXPECT_FALSE(u->luni->isEnabled());
        EXPECT_FALSE(u->i1->isEnabled());
        u->btnDeAcord->click();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
}

TEST_F(PickersTest, InsuredCategoriesPicker)
{
    TfNomenclator5 picker(dm());
    auto* g = picker.ui()->sg1;
    EXPECT_EQ(picker.windowTitle(), "Nomenclator5");
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "COD");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "   EXPLICATIE");
    QStringList codes;
    for (int r = 0; r < g->rowCount(); ++r) codes << g->item(r, 0)->text();
    EXPECT_EQ(codes.join(","), "1,8,3,9,10,11,12,13,14,15,16,17,18,19,20,4,5,6,21,22,25,26,27,28");
    EXPECT_EQ(g->item(4, 1)->text(), "Consilierii locali, consilierii judeteni si ai municipului Bucuresti.");
    EXPECT_EQ(g->rowHeight(0), 30);

    // Row 22 of the grid counting its header is code 26; Enter chooses it and the record gets it.
    const long long P = ids[0];
    ASSERT_TRUE(dm().tPersonal.locate("id", {P}));
    dm().tPersonal.edit();
    bool chosen = false;
    QTimer::singleShot(0, &picker, [&] {
        picker.activateWindow();
        rr::test::settle();
        EXPECT_TRUE(picker.isMaximized());
        EXPECT_EQ(g->columnWidth(1), picker.width() - 100);
        rr::test::screenshot(picker, "TfNomenclator5");
        g->setFocus();
        for (int i = 0; i < 21; ++i) key(Qt::Key_Down);
        key(Qt::Key_Return);
        if (picker.isVisible()) {
            ADD_FAILURE() << "the picker stayed open";
            picker.done(QDialog::Rejected);
        }
    });
    chosen = picker.ChooseInto(dm().tPersonal);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(picker.chosenCode(), "26");
    dm().tPersonal.post();
    EXPECT_EQ(co().scalar("select tip_asigurat from :schema.personal where id = $1", {P}), "26");

    // Esc leaves the category as it was; the current row stays where the last choice left it.
    dm().tPersonal.edit();
    QTimer::singleShot(0, &picker, [&] {
        picker.activateWindow();
        rr::test::settle();
        EXPECT_EQ(g->currentRow(), 21);
        g->setFocus();
        key(Qt::Key_Up);
        key(Qt::Key_Escape);
        if (picker.isVisible()) {
            ADD_FAILURE() << "the picker stayed open";
            picker.done(QDialog::Rejected);
        }
    });
    EXPECT_FALSE(picker.ChooseInto(dm().tPersonal));
    EXPECT_EQ(dm().tPersonal.field("tip_asigurat").asInteger(), 26);
    dm().tPersonal.cancel();

    // "Selecteaza" on the last row.
    const int result = rr::test::runModal(picker, [&] {
        g->setCurrentCell(23, 0);
        picker.ui()->btnSelecteaza->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.chosenCode(), "28");

    // A visitor is refused before the picker shows.
    dm().guest = true;
    dm().administrare = false;
    dialogs.clear();
    EXPECT_FALSE(picker.ChooseInto(dm().tPersonal));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
}

} // namespace
