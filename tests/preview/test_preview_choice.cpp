// The choice dialog: its layout for what the caller made visible, its keys and results, the
// texts it gives back, and its state between uses.

#include "PreviewTestSupport.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cctype>

using namespace rr::preview;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QApplication>);

namespace {

std::string caseName(std::string n)
{
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// Shows the dialog as the callers do and runs the script once it is up; returns the modal result.
int ask(TfAltaIntrebare& d, const std::function<void(TfAltaIntrebare&)>& script)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        script(d);
        if (d.isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            d.done(0);
        }
    });
    const int result = rr::ShowFormModal(d);
    EXPECT_TRUE(ran);
    return result;
}

struct LayoutCase {
    const char* name;
    int items;
    bool note;
    int inputs;
    int optionsHeight, noteHeight, inputsHeight, outerHeight;
    const char* focused;   // object name of the widget with the focus
    friend std::ostream& operator<<(std::ostream& o, const LayoutCase& c) { return o << c.name; }
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(Layout, DialogSizesItselfToWhatTheCallerShows)
{
    const LayoutCase& c = GetParam();
    TfAltaIntrebare d;
    d.clearItems();
    for (int i = 0; i < c.items; ++i) d.addItem(QStringLiteral("Varianta %1").arg(i + 1));
    if (c.note) {
        d.def->setText("Atentie:\ncitire");
        d.def->setVisible(true);
    }
    QLineEdit* inputs[] = {d.TXT, d.TXT2, d.TXT3};
    for (int i = 0; i < c.inputs; ++i) {
        inputs[i]->setText("Data");
        inputs[i]->setVisible(true);
    }
    ask(d, [&](TfAltaIntrebare& shown) {
        EXPECT_EQ(shown.rg1->height(), c.optionsHeight);
        EXPECT_EQ(shown.PanelDef->height(), c.noteHeight);
        EXPECT_EQ(shown.PanelTXT->height(), c.inputsHeight);
        EXPECT_EQ(shown.Panel1->height(), 53);
        EXPECT_EQ(shown.outerHeight(), c.outerHeight);
        EXPECT_EQ(shown.frameGeometry().height(), c.outerHeight);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused);
        if (c.items) {
            EXPECT_EQ(shown.itemIndex(), 0);
        }
        shown.j2->click();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout,
                         ::testing::Values(LayoutCase{"three options", 3, false, 0, 120, 0, 0, 213, "rg1_0"},
                                           LayoutCase{"two inputs", 0, false, 2, 0, 0, 80, 173, "TXT"},
                                           LayoutCase{"note and an option", 1, true, 0, 40, 40, 0, 173, "rg1_0"},
                                           LayoutCase{"everything", 2, true, 3, 80, 40, 120, 333, "rg1_0"}),
                         [](const auto& info) { return caseName(info.param.name); });

namespace {

struct AnswerCase {
    const char* name;
    std::function<void(TfAltaIntrebare&)> answer;
    int result;
    friend std::ostream& operator<<(std::ostream& o, const AnswerCase& c) { return o << c.name; }
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

} // namespace

TEST_P(Answers, EnterMeansOkEscapeMeansCancelAndTheTextsComeBackEitherWay)
{
    TfAltaIntrebare d;
    d.setItems({"Lista", "Stat"});
    d.TXT->setText("Nr. de inregistrare");
    d.TXT->show();
    d.TXT2->setText("Data");
    d.TXT2->show();
    const int result = ask(d, [&](TfAltaIntrebare& shown) {
        shown.TXT->setText("123");
        shown.TXT2->setText("1/3/2024");
        GetParam().answer(shown);
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(d.valoareTXT, "123");
    EXPECT_EQ(d.valoareTXT2, "1/3/2024");
    EXPECT_EQ(d.valoareTXT3, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        AnswerCase{"enter in the first input", [](TfAltaIntrebare& d) { QTest::keyClick(d.TXT, Qt::Key_Return); },
                   TfAltaIntrebare::kOk},
        AnswerCase{"keypad enter in the second", [](TfAltaIntrebare& d) { QTest::keyClick(d.TXT2, Qt::Key_Enter); },
                   TfAltaIntrebare::kOk},
        AnswerCase{"enter on an option",
                   [](TfAltaIntrebare& d) { QTest::keyClick(d.findChild<QRadioButton*>("rg1_1"), Qt::Key_Return); },
                   TfAltaIntrebare::kOk},
        AnswerCase{"button de acord", [](TfAltaIntrebare& d) { d.j1->click(); }, TfAltaIntrebare::kOk},
        AnswerCase{"escape in an input", [](TfAltaIntrebare& d) { QTest::keyClick(d.TXT2, Qt::Key_Escape); },
                   TfAltaIntrebare::kCancel},
        AnswerCase{"escape on an option",
                   [](TfAltaIntrebare& d) { QTest::keyClick(d.findChild<QRadioButton*>("rg1_0"), Qt::Key_Escape); },
                   TfAltaIntrebare::kCancel},
        AnswerCase{"button anuleaza", [](TfAltaIntrebare& d) { d.j2->click(); }, TfAltaIntrebare::kCancel},
        AnswerCase{"close box", [](TfAltaIntrebare& d) { d.close(); }, TfAltaIntrebare::kCancel}),
    [](const auto& info) { return caseName(info.param.name); });

TEST(ChoiceDialog, ClickInAnInputLeavesABlankBeforeWhatIsTyped)
{
    TfAltaIntrebare d;
    d.clearItems();
    d.TXT->setText("Data");
    d.TXT->show();
    ask(d, [](TfAltaIntrebare& shown) {
        QTest::mouseClick(shown.TXT, Qt::LeftButton);
        EXPECT_EQ(shown.TXT->text(), " ");
        QTest::keyClicks(shown.TXT, "12");
        QTest::keyClick(shown.TXT, Qt::Key_Return);
    });
    EXPECT_EQ(d.valoareTXT, " 12") << "the blank stays unless the user deletes it";
}

TEST(ChoiceDialog, NextUseStartsFromTheDesignAndTheFirstOption)
{
    TfAltaIntrebare d;
    d.setItems({"Unu", "Doi", "Trei"});
    d.setWindowTitle("Adeverinta");
    d.def->setText("Completati");
    d.def->show();
    for (auto [label, input] : {std::pair{d.TXTLabel, d.TXT}, {d.TXT2Label, d.TXT2}, {d.TXT3Label, d.TXT3}}) {
        label->setText("Camp");
        label->show();
        input->setText("x");
        input->show();
    }
    ask(d, [](TfAltaIntrebare& shown) {
        shown.setItemIndex(2);
        shown.j1->click();
    });
    EXPECT_EQ(d.itemIndex(), 2) << "the caller reads the choice after the show";

    d.setItems({"Unu", "Doi", "Trei"});
    ask(d, [](TfAltaIntrebare& shown) {
        EXPECT_EQ(shown.windowTitle(), "Intrebare");
        EXPECT_TRUE(shown.def->isHidden());
        EXPECT_EQ(shown.def->text(), "");
        for (QLabel* l : {shown.TXTLabel, shown.TXT2Label, shown.TXT3Label}) {
            EXPECT_TRUE(l->isHidden());
            EXPECT_EQ(l->text(), "");
        }
        for (QLineEdit* e : {shown.TXT, shown.TXT2, shown.TXT3}) EXPECT_TRUE(e->isHidden());
        EXPECT_EQ(shown.itemIndex(), 0) << "the first option again, whatever was chosen before";
        EXPECT_EQ(shown.PanelTXT->height(), 0);
        shown.j2->click();
    });
}
