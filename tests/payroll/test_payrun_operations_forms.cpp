// The prompts of the pay-run commands that write the month, shown offscreen with values typed
// into them, and the commands run from their menu functions over a real company: questions
// answered through the dialog service, prompts and choosers driven while they are shown.

#include "payroll/PayrunOperations.h"
#include "payroll/PayrunOperationsForms.h"
#include "ground/ui/TfCerePerioada.h"
#include "payroll/TfCereProcent.h"
#include "ground/ui/TfCereValoare.h"
#include "payroll/TfProcentPenalizari.h"
#include "ui_TfCerePerioada.h"
#include "ui_TfCereProcent.h"
#include "ui_TfCereSectii.h"
#include "ui_TfCereValoare.h"
#include "ui_TfProcentPenalizari.h"

#include "data/Tdm.h"
#include "reference/TfCereSectii.h"
#include "support/WindowTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

using namespace rr::payroll;
using rr::TfCerePerioada;
using rr::TfCereValoare;
using rr::data::Value;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;
using rr::test::settle;
using rr::test::type;

// Runs the steps once the widget that find() gives is on screen (a modal prompt a command opens).
void whenShown(std::function<QWidget*()> find, std::function<void()> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, find, steps] {
        QWidget* w = find();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        w->activateWindow();
        settle();
        steps();
    });
    timer->start();
}

// Replaces the text of an edit by typing it.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    settle();
    if (text.startsWith('-')) {
        key(Qt::Key_Minus, "-");
        type(text.mid(1));
    } else if (text.contains('.')) {
        const int point = int(text.indexOf('.'));
        type(text.left(point));
        key(Qt::Key_Period, ".");
        type(text.mid(point + 1));
    } else {
        type(text);
    }
}

class PayrunOperationFormsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({2, 3, 0, 0});
        m = dm().lunaCurenta;
        y = dm().anulCurent;
        co().scalar("update :schema.parametri set zilelucratoare = 21, tipsalarizare = 0 where luna = $1 and anul = $2", {m, y});
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().lunaCurenta = m;
        CompanyWindowTest::TearDown();
    }
    std::string line(long long id, const std::string& column)
    {
        return co().scalar("select " + column + " from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {id, m, y});
    }
    // The section chooser the commands use: the first section ticked with Enter.
    void chooseFirstSection()
    {
        whenShown([] { return static_cast<QWidget*>(payrunOperationForms().fCereSectii); }, [] {
            auto* list = payrunOperationForms().fCereSectii->ui()->jclb;
            list->setFocus(Qt::OtherFocusReason);
            list->setCurrentRow(0);
            key(Qt::Key_Return);
        });
    }

    rr::test::PayCompany pay;
    int m = 0, y = 0;
};

TEST_F(PayrunOperationFormsTest, ValuePromptAcceptsWholeNumbersWithinTheMonth)
{
    TfCereValoare form(WorkingMonthOf(dm()));
    const int luna = dm().lunaCurenta;
    struct Case {
        int leave, month;
        bool worked;
        int luna;                 // the working month while it shows
        const char* prompt;       // Label1 when shown
        const char* shown;        // the edit's text when shown
        const char* typed;
        bool accepted;
        std::vector<std::string> messages;
        int value;
    };
    const std::vector<Case> cases = {
        {0, 0, true, luna, "Numar zile lucrate", "21", "21", true, {}, 21},
        {0, 0, true, luna, "Numar zile lucrate", "21", "5", true, {}, 5},
        {0, 0, true, luna, "Numar zile lucrate", "21", "22", false, {kBadValueText}, 0},
        {1, 0, false, luna, "Numar zile concediu odihna", "0", "22", false, {kBadValueText}, 0},
        {1, 0, true, luna, "Numar zile lucrate", "21", "21", true, {}, 21},   // the worked days' prompt wins
        {1, 0, false, luna, "Numar zile concediu odihna", "0", "abc", false, {kNotANumberText}, 0},
        {1, 0, false, luna, "Numar zile concediu odihna", "0", "-3", false, {}, 0},   // refused silently
        {0, 1, false, 7, "Luna pana la care se face preluare", "6", "12", true, {}, 12},
        {0, 1, false, 7, "Luna pana la care se face preluare", "6", "0", false, {kBadValueText}, 0},
        {0, 1, false, 7, "Luna pana la care se face preluare", "6", "13", false, {kBadValueText}, 0},
        {0, 1, false, 1, "Luna pana la care se face preluare", "0", "x", false, {kNotANumberText, kBadValueText}, 0},
        {0, 0, false, luna, "Ziua", "0", "0", true, {}, 0},   // no mode: any number from 0
        {0, 0, false, luna, "Ziua", "0", "40", true, {}, 40},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prompt) + " " + c.typed);
        dialogs.clear();
        form.LeaveDaysMode = c.leave;
        form.MonthMode = c.month;
        form.WorkedDaysMode = c.worked;
        form.ui()->Label1->setText("Ziua");
        dm().lunaCurenta = c.luna;
        bool stayed = false;
        const int result = runModal(form, [&] {
            EXPECT_EQ(form.ui()->Label1->text(), QString(c.prompt));
            EXPECT_EQ(form.ui()->Edit1->text(), QString(c.shown));
            if (shot++ == 0) screenshot(form, "TfCereValoare");
            typeInto(form.ui()->Edit1, c.typed);
            key(Qt::Key_Return);
            stayed = form.isVisible();
            if (stayed) key(Qt::Key_Escape);
        });
        dm().lunaCurenta = luna;
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(stayed, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(form.value(), c.value);
        }
        EXPECT_EQ(dialogs.texts(), c.messages);
    }
}

TEST_F(PayrunOperationFormsTest, PeriodPromptListsTheMonthsUpToTheWorkingOne)
{
    dm().lunaCurenta = 6;
    TfCerePerioada form(WorkingMonthOf(dm()));
    auto& ui = *form.ui();
    // A period ending before it starts is not accepted; a bad percent is refused with a message.
    int result = runModal(form, [&] {
        ASSERT_EQ(ui.luna1->count(), 6);
        EXPECT_EQ(ui.luna1->itemText(0).toStdString(), dm().numeLuni[1]);
        EXPECT_EQ(ui.luna2->currentIndex(), 5);
        EXPECT_EQ(ui.luna1->currentIndex(), 5);
        EXPECT_EQ(ui.procent->text(), "2");
        EXPECT_TRUE(ui.procent->isVisible());
        screenshot(form, "TfCerePerioada");
        ui.luna2->setCurrentIndex(2);
        ui.JvXPButton1->click();
        settle();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ui.luna1);
        ui.luna1->setCurrentIndex(1);
        typeInto(ui.procent, "abc");
        ui.JvXPButton1->click();
        settle();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ui.procent);
        typeInto(ui.procent, "12.5");
        ui.JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.fromMonth(), 2);
    EXPECT_EQ(form.toMonth(), 3);
    EXPECT_EQ(form.percent(), "12.5");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNotANumberText});

    // January: one month in each list. March: March to February refused, March to March taken.
    dm().lunaCurenta = 1;
    form.HidePercent = true;
    result = runModal(form, [&] {
        EXPECT_EQ(ui.luna1->count(), 1);
        EXPECT_EQ(ui.luna2->count(), 1);
        EXPECT_EQ(ui.luna1->itemText(0).toStdString(), dm().numeLuni[1]);
        ui.JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.fromMonth(), 1);
    dm().lunaCurenta = 3;
    result = runModal(form, [&] {
        ui.luna2->setCurrentIndex(1);
        ui.JvXPButton1->click();
        settle();
        EXPECT_TRUE(form.isVisible());
        ui.luna2->setCurrentIndex(2);
        ui.JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.fromMonth(), 3);
    EXPECT_EQ(form.toMonth(), 3);
    dm().lunaCurenta = 6;

    // Without the percent, and with Esc.
    form.HidePercent = true;
    result = runModal(form, [&] {
        EXPECT_FALSE(ui.procent->isVisible());
        EXPECT_FALSE(ui.Label3->isVisible());
        EXPECT_EQ(ui.luna1->currentIndex(), 5);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(PayrunOperationFormsTest, PenaltiesPromptChecksEachFieldWhenLeftAndKeepsItsValues)
{
    TfProcentPenalizari form;
    auto& ui = *form.ui();
    int result = runModal(form, [&] {
        EXPECT_EQ(ui.Edit1->text(), "25");
        EXPECT_EQ(ui.Edit2->text(), "0");
        EXPECT_EQ(ui.Edit3->text(), "15");
        EXPECT_FALSE(ui.CheckBox1->isChecked());
        EXPECT_EQ(ui.CheckBox1->layoutDirection(), Qt::RightToLeft);
        screenshot(form, "TfProcentPenalizari");
        typeInto(ui.Edit3, "abc");
        ui.Edit1->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(ui.Edit3->text(), "0");
        EXPECT_EQ(ui.Edit1->text(), "25");
        typeInto(ui.Edit2, "3");
        ui.CheckBox1->setChecked(true);
        typeInto(ui.Edit3, "7.5");
        ui.JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNotANumberText});
    EXPECT_EQ(form.days(), "3");
    EXPECT_TRUE(form.onGross());
    EXPECT_EQ(form.increasePercent(), "7.5");
    // The values stay for the next use; Esc cancels.
    result = runModal(form, [&] {
        EXPECT_EQ(ui.Edit2->text(), "3");
        EXPECT_EQ(ui.Edit3->text(), "7.5");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(PayrunOperationFormsTest, PercentPromptStartsAtZeroAndRefusesText)
{
    TfCereProcent form;
    const int result = runModal(form, [&] {
        EXPECT_EQ(form.ui()->Edit1->text(), "0");
        screenshot(form, "TfCereProcent");
        typeInto(form.ui()->Edit1, "abc");
        key(Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        typeInto(form.ui()->Edit1, "12.5");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.percent(), "12.5");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNotANumberText});
    runModal(form, [&] {
        EXPECT_EQ(form.ui()->Edit1->text(), "0");
        key(Qt::Key_Escape);
    });
}

TEST_F(PayrunOperationFormsTest, TheMenuCommandsAskThenWriteTheChosenSection)
{
    QWidget menu;
    rr::test::showInFront(menu);
    const auto& p = pay.people;   // section 1: p[0..2]
    co().scalar("update :schema.personal set orepezi = 7.5 where id = $1", {p[1]});

    // "Initializare pontaj": two questions, the days (the month's 21, as shown), the sections.
    dialogs.answer({true, true});
    whenShown([] { return static_cast<QWidget*>(payrunOperationForms().fCereValoare); }, [] {
        EXPECT_EQ(payrunOperationForms().fCereValoare->ui()->Edit1->text(), "21");
        key(Qt::Key_Return);
    });
    chooseFirstSection();
    RunTimesheetInitialisation(dm(), &menu);
    EXPECT_EQ(line(p[0], "orelucrate"), "168");
    EXPECT_EQ(line(p[1], "orelucrate"), "158");
    EXPECT_EQ(co().count("prezenta", "luna = $1 and anul = $2", {m, y}), 3);
    // It ends with what it did: the three pay lines of the section and their sheets.
    EXPECT_EQ(dialogs.texts().back(), "Initializarea pontajului s-a incheiat: orele lucrate completate pe 3 linii de "
                                      "salarizare, 3 foi de prezenta refacute goale.");

    // "Initializare penalizari/diminuari": 3 days of the prompt over the first section.
    dialogs.clear();
    dialogs.answer({true, true});
    whenShown([] { return static_cast<QWidget*>(payrunOperationForms().fProcentPenalizari); }, [] {
        auto& ui = *payrunOperationForms().fProcentPenalizari->ui();
        typeInto(ui.Edit2, "3");
        ui.JvXPButton1->click();
    });
    chooseFirstSection();
    RunPenaltiesInitialisation(dm(), &menu);
    EXPECT_EQ(line(p[0], "concat_ws('/', penalizari_procent, ore_penalizate, majorare_15)"), "25/24/15");
    EXPECT_EQ(line(p[1], "ore_penalizate"), "22");
    EXPECT_EQ(line(p[3], "ore_penalizate"), "0");   // second section

    // "Acord / sectie": the sections, then the percent; a person without hours a day is named.
    dialogs.clear();
    co().scalar("update :schema.personal set orepezi = 0 where id = $1", {p[2]});
    co().scalar("update :schema.salarizare set tarifar = 3000 where idpers = $1 and luna = $2 and anul = $3", {p[0], m, y});
    chooseFirstSection();
    whenShown([] { return static_cast<QWidget*>(payrunOperationForms().fCereProcent); }, [] {
        typeInto(payrunOperationForms().fCereProcent->ui()->Edit1, "20");
        key(Qt::Key_Return);
    });
    RunPieceWorkPerSection(dm(), &menu);
    EXPECT_EQ(line(p[0], "concat_ws('/', procrealizari, sumaacord)"), "20/600");
    const std::string who =
        co().scalar("select nume || ' ' || prenume || ' (marca ' || marca || ')' from :schema.personal where id = $1", {p[2]});
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{who + ": numarul de ore pe zi este 0, nu i s-a calculat acordul."});

    // Cancelling the first question writes nothing and asks nothing more.
    dialogs.clear();
    dialogs.answer({false});
    const std::string before = line(p[0], "orelucrate");
    co().scalar("update :schema.salarizare set orelucrate = 1 where idpers = $1 and luna = $2 and anul = $3", {p[0], m, y});
    RunTimesheetInitialisation(dm(), &menu);
    EXPECT_EQ(line(p[0], "orelucrate"), "1");
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PayrunOperationFormsTest, TheVisitorIsRefusedBeforeAnyQuestion)
{
    const bool administers = dm().administrare;
    dm().administrare = false;
    dm().guest = true;
    QWidget menu;
    for (auto* command : {&RunTimesheetInitialisation, &RunBonusCalculation, &RunPenaltiesInitialisation,
                          &RunPieceWorkPerSection}) {
        dialogs.clear();
        command(dm(), &menu);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoRightsText});
    }
    dm().administrare = administers;
}

} // namespace
