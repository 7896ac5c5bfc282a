// The work points (punctelucru) and the piece-work operations (operatii): the fiscal-code
// check that tells but does not block, the amounts kept, two work points of one name, the add
// mode of the sections editor's lookup; an operation without a section, a duplicate operation
// name refused whatever its letter case, and a value that is not a number refused by the server
// with the typed row kept.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfActualizareOperatii.h"
#include "reference/TfActualizarePuncteLucru.h"
#include "ui_TfActualizareOperatii.h"
#include "ui_TfActualizarePuncteLucru.h"

#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::reference;
using rr::data::DatasetState;
using rr::test::key;
using rr::test::type;

namespace {

// Types a number, its point included.
void typeNumber(const QString& text)
{
    for (QChar c : text) {
        if (c == '.') key(Qt::Key_Period, ".");
        else type(QString(c));
    }
}

class WorkPointsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().tPuncteLucru.refresh();
        editor = std::make_unique<TfActualizarePuncteLucru>(dm());
    }
    void TearDown() override
    {
        editor.reset();
        CompanyWindowTest::TearDown();
    }
    QWidget* focus() { return QApplication::focusWidget(); }

    std::unique_ptr<TfActualizarePuncteLucru> editor;
};

TEST_F(WorkPointsTest, AWrongFiscalCodeIsToldWhenLeftAndStoredAnyway)
{
    struct Case {
        const char* code;
        bool told;
    };
    const Case cases[] = {
        {"", true},                 // an empty code fails the check too
        {"18547291", true},         // wrong check digit
        {"RO18547290", true},       // letters are not a code
        {"18547290", false},
        {"1800101221144", false},   // a personal numeric code that passes its own check
        {"1800101221145", true},
    };
    rr::test::showInFront(*editor);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        dialogs.clear();
        key(Qt::Key_Insert);
        type("punct");
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), editor->ui()->DBEdit2);
        type(c.code);
        EXPECT_TRUE(dialogs.texts().empty()) << "told before the field was left";
        key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), c.told ? std::vector<std::string>{"C.U.I. incorect!!"} : std::vector<std::string>{});
        // The check does not block: the focus moved on and the row is confirmed.
        EXPECT_EQ(focus(), editor->ui()->DBEdit3);
        editor->nav().PressButton(TNav::DeAcord);
        EXPECT_EQ(dm().tPuncteLucru.state(), DatasetState::Browse);
        EXPECT_EQ(co().scalar("select coalesce(codfiscal, '') from :schema.punctelucru order by id desc limit 1"), c.code);
        EXPECT_EQ(dialogs.texts().size(), c.told ? 1u : 0u) << "told again at the post";
    }
    // Two work points with the same name are both accepted: no duplicate test.
    EXPECT_EQ(co().count("punctelucru", "denumire = 'PUNCT'"), long(std::size(cases)));
    // Giving the row up is not a check of the code.
    dialogs.clear();
    key(Qt::Key_Insert);
    key(Qt::Key_Return);
    type("1");
    key(Qt::Key_Escape);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(dm().tPuncteLucru.state(), DatasetState::Browse);
}

TEST_F(WorkPointsTest, EnterThroughTheFieldsStoresTheAmounts)
{
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("sediu cluj");
    key(Qt::Key_Return);
    type("18547290");
    key(Qt::Key_Return);
    for (const char* amount : {"150", "20", "35", "40", "55"}) {
        typeNumber(amount);
        key(Qt::Key_Return);
    }
    EXPECT_EQ(dm().tPuncteLucru.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select denumire || '|' || codfiscal || '|' || impozitzilieri || '|' || deducere_impozit_sportivi || "
                          "'|' || scutire_impozit_constructii || '|' || scutire_impozit_div || '|' || deducere_impozit_e4 "
                          "from :schema.punctelucru"),
              "SEDIU CLUJ|18547290|150|20|35|40|55");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
    key(Qt::Key_Return);
    rr::test::screenshot(*editor, "punctelucru");
    editor->nav().PressButton(TNav::Renunta);
}

// Amounts with bani: typed through the fields, stored to the ban, shown again by the fields;
// the tax the declaration writes (`impozit`, not shown) keeps its bani when the row is edited.
TEST_F(WorkPointsTest, AmountsWithBaniAreStoredAndShownAgain)
{
    co().exec("insert into :schema.punctelucru (denumire, codfiscal, impozit, impozitzilieri) "
              "values ('SEDIU', '18547290', 1234.56, 10)");
    dm().tPuncteLucru.refresh();
    rr::test::showInFront(*editor);
    ASSERT_TRUE(dm().tPuncteLucru.locate("denumire", {rr::data::Value("SEDIU")}));
    key(Qt::Key_Return);   // Enter in the list edits the row
    ASSERT_EQ(dm().tPuncteLucru.state(), DatasetState::Edit);
    auto* ui = editor->ui();
    ui->DBEdit3->setFocus();
    const QString amounts[] = {"150.25", "20.5", "35.01", "0.99", "1055.75"};
    rr::controls::DbEdit* edits[] = {ui->DBEdit3, ui->DBEdit4, ui->DBEdit5, ui->DBEdit6, ui->DBEdit7};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        ASSERT_EQ(focus(), edits[i]);   // Enter moves from one amount to the next
        edits[i]->selectAll();
        typeNumber(amounts[i]);
        key(Qt::Key_Return);
    }
    EXPECT_EQ(dm().tPuncteLucru.state(), DatasetState::Browse);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(co().scalar("select impozitzilieri || '|' || deducere_impozit_sportivi || '|' || scutire_impozit_constructii || "
                          "'|' || scutire_impozit_div || '|' || deducere_impozit_e4 || '|' || impozit "
                          "from :schema.punctelucru where denumire = 'SEDIU'"),
              "150.25|20.5|35.01|0.99|1055.75|1234.56");
    // read again from the server, the fields show what was typed
    dm().tPuncteLucru.refresh();
    ASSERT_TRUE(dm().tPuncteLucru.locate("denumire", {rr::data::Value("SEDIU")}));
    rr::test::settle();
    for (std::size_t i = 0; i < std::size(edits); ++i)
        EXPECT_EQ(edits[i]->text().toDouble(), amounts[i].toDouble()) << edits[i]->text().toStdString();
    EXPECT_EQ(dm().tPuncteLucru.field("impozit").asString(), "1234.56");
    rr::test::screenshot(*editor, "punctelucru-bani");
}

TEST_F(WorkPointsTest, TheAddModeOfTheSectionsLookupReturnsThePostedNameOrTheGivenOne)
{
    co().exec("insert into :schema.punctelucru (denumire, codfiscal) values ('ZALAU', '18547290'), ('ARAD', '14399840')");
    dm().tPuncteLucru.refresh();
    rr::test::runModal(*editor, [] {}, false);   // a first show, as the program's forms have had
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        EXPECT_EQ(editor->ui()->DBEdit1->text(), "DEVA");
        key(Qt::Key_Return);
        type("14399840");
        key(Qt::Key_Return);
        editor->nav().PressButton(TNav::DeAcord);
    });
    EXPECT_EQ(editor->AddNew("DEVA"), "DEVA");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(co().scalar("select codfiscal from :schema.punctelucru where denumire = 'DEVA'"), "14399840");
    // Read again and left on the last row, the one just added.
    EXPECT_EQ(dm().tPuncteLucru.recNo(), dm().tPuncteLucru.recordCount());
    EXPECT_EQ(dm().tPuncteLucru.field("denumire").asString(), "DEVA");
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        type("X");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(editor->AddNew("ORADEA"), "ORADEA");
    EXPECT_EQ(co().count("punctelucru"), 3);
}

class OperationsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        section = co().addSection("TURNATORIE");
        dm().tSectii.refresh();
        dm().tOperatii.refresh();
        editor = std::make_unique<TfActualizareOperatii>(dm());
    }
    void TearDown() override
    {
        editor.reset();
        CompanyWindowTest::TearDown();
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    std::string buttons()
    {
        std::string s;
        for (auto* b : editor->nav().Buttons) s += b->isEnabled() ? '1' : '0';
        return s;
    }

    long long section = 0;
    std::unique_ptr<TfActualizareOperatii> editor;
};

TEST_F(OperationsTest, AnOperationIsStoredWithOrWithoutItsSection)
{
    rr::test::showInFront(*editor);
    // The fields are closed until the user asks to edit, also on the first show.
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
    struct Case {
        const char* name;
        const char* value;
        bool withSection;
        const char* stored;
    };
    const Case cases[] = {
        {"Debavurare", "12.5", false, "Debavurare|12.5|"},
        {"Sablare", "7", true, "Sablare|7|TURNATORIE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(Qt::Key_Insert);
        type(c.name);
        key(Qt::Key_Return);
        EXPECT_EQ(focus(), editor->ui()->DBEdit2);
        typeNumber(c.value);
        key(Qt::Key_Return);
        EXPECT_EQ(focus(), editor->ui()->DBLookupComboBox1);
        auto* combo = editor->ui()->DBLookupComboBox1;
        if (c.withSection) {
            combo->setCurrentIndex(combo->findText("TURNATORIE"));
            emit combo->activated(combo->currentIndex());
        }
        key(Qt::Key_Return);
        EXPECT_EQ(dm().tOperatii.state(), DatasetState::Browse);
        EXPECT_EQ(co().scalar("select o.denumire || '|' || o.valoare || '|' || coalesce(s.denumire, '') from :schema.operatii o "
                              "left join :schema.sectii s on s.id = o.idsectie where o.denumire = $1",
                              {std::string(c.name)}),
                  c.stored);
    }
    // The operation without a section shows none.
    ASSERT_TRUE(dm().tOperatii.locate("denumire", {std::string("Debavurare")}));
    rr::test::settle();
    EXPECT_EQ(editor->ui()->DBLookupComboBox1->currentText(), "");
    EXPECT_TRUE(dialogs.texts().empty());
    rr::test::screenshot(*editor, "operatii");
}

TEST_F(OperationsTest, ADuplicateNameIsRefusedWhateverItsLetterCaseOnlyWhileAdding)
{
    co().exec("insert into :schema.operatii (denumire, valoare) values ('Sablare', 3), ('Vopsire', 4)");
    dm().tOperatii.refresh();
    rr::test::showInFront(*editor);
    for (QWidget* at : {static_cast<QWidget*>(editor->ui()->DBEdit1), static_cast<QWidget*>(editor->ui()->DBEdit2)}) {
        dialogs.clear();
        key(Qt::Key_Insert);
        type("SABLARE");
        at->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Inregistrarea introdusa mai exista !!!"}));
        EXPECT_EQ(dm().tOperatii.state(), DatasetState::Insert);
        EXPECT_EQ(focus(), editor->ui()->DBEdit1);
        editor->nav().PressButton(TNav::Renunta);
    }
    // Renaming an existing operation to a taken name is not tested.
    dialogs.clear();
    ASSERT_TRUE(dm().tOperatii.locate("denumire", {std::string("Vopsire")}));
    key(Qt::Key_Return);
    editor->ui()->DBEdit1->clear();
    type("sablare");
    for (int i = 0; i < 3; ++i) key(Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(dm().tOperatii.state(), DatasetState::Browse);
    EXPECT_EQ(co().count("operatii", "upper(denumire) = 'SABLARE'"), 2);
}

TEST_F(OperationsTest, AValueThatIsNotANumberIsRefusedAndTheRowKept)
{
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("Polizare");
    key(Qt::Key_Return);
    type("doi");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[0].text.find("numeric"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(dm().tOperatii.state(), DatasetState::Insert);
    EXPECT_EQ(editor->ui()->DBEdit1->text(), "Polizare");
    EXPECT_EQ(editor->ui()->DBEdit2->text(), "doi");
    EXPECT_TRUE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(buttons(), "000110");
    EXPECT_EQ(co().count("operatii"), 0);
    // Corrected, the same row goes through.
    editor->ui()->DBEdit2->setFocus();
    editor->ui()->DBEdit2->clear();
    type("2");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(dm().tOperatii.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select denumire || '|' || valoare from :schema.operatii"), "Polizare|2");
}

} // namespace
