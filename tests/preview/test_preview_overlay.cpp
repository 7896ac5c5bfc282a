// The busy overlay over a form (its clicks and hot keys off while the overlay is up, back after)
// and the wait window.

#include "PreviewTestSupport.h"
#include "preview/ui/BusyAnimation.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/Tfofo.h"
#include "ground/ui/MessageBoxDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace rr::preview;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QApplication>);

namespace {

// A form with a button and two action lists, one of them suspended at design.
class Form : public QDialog {
public:
    Form()
    {
        button = new QPushButton("Calcul", this);
        button->setGeometry(10, 10, 100, 30);
        connect(button, &QPushButton::clicked, [this] { ++clicks; });
        hotKeys = new QActionGroup(this);
        suspended = new QActionGroup(this);
        run = new QAction("Ruleaza", hotKeys);
        run->setShortcut(QKeySequence(Qt::Key_F5));
        addAction(run);
        connect(run, &QAction::triggered, [this] { ++hotKeyRuns; });
        auto* other = new QAction("Altceva", suspended);
        addAction(other);
        suspended->setEnabled(false);
        SetFormTag(this, 7);
        SetFormTag(hotKeys, 3);
        SetFormTag(suspended, 5);
        resize(200, 100);
    }

    // What a user's click on the form and its hot key pressed in another window reach now.
    void useIt(QWidget& elsewhere)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        elsewhere.activateWindow();
        QApplication::setActiveWindow(&elsewhere);
        QTest::keyClick(&elsewhere, Qt::Key_F5);
    }

    QPushButton* button;
    QActionGroup* hotKeys;
    QActionGroup* suspended;
    QAction* run;
    int clicks = 0;
    int hotKeyRuns = 0;
};

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        // The hot key also works from another window (a menu of the main window, say), where
        // the covered form being disabled does not stop it: only its list being suspended does.
        elsewhere.addAction(form.run);
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    Form form;
    QWidget elsewhere;
    Tfofo fofo;
};

} // namespace

TEST_F(OverlayTest, CoveredFormIgnoresClicksAndHotKeysUntilItIsGivenBack)
{
    ShowOverForm(fofo, &form);
    EXPECT_TRUE(fofo.isVisible());
    EXPECT_EQ(fofo.formaAcoperita(), &form);
    EXPECT_EQ(FormTag(&form), 107);
    EXPECT_EQ(FormTag(form.hotKeys), 103);
    form.useIt(elsewhere);
    EXPECT_EQ(form.clicks, 0);
    EXPECT_EQ(form.hotKeyRuns, 0);

    HideOverForm(fofo, &form);
    EXPECT_FALSE(fofo.isVisible());
    EXPECT_EQ(fofo.formaAcoperita(), nullptr);
    EXPECT_EQ(FormTag(&form), 7);
    EXPECT_EQ(FormTag(form.hotKeys), 3);
    form.useIt(elsewhere);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.hotKeyRuns, 1);
}

TEST_F(OverlayTest, ActionListSuspendedBeforeStaysSuspended)
{
    ShowOverForm(fofo, &form);
    EXPECT_EQ(FormTag(form.suspended), 5) << "the overlay did not suspend it, so it does not mark it";
    HideOverForm(fofo, &form);
    EXPECT_FALSE(form.suspended->isEnabled());
    EXPECT_EQ(FormTag(form.suspended), 5);
    EXPECT_TRUE(form.hotKeys->isEnabled());
}

TEST_F(OverlayTest, CallsDoNotNest)
{
    ShowOverForm(fofo, &form);
    ShowOverForm(fofo, &form);
    EXPECT_EQ(FormTag(&form), 207);
    EXPECT_EQ(FormTag(form.hotKeys), 103) << "a suspended list is not suspended again";

    HideOverForm(fofo, &form);
    EXPECT_FALSE(fofo.isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(form.hotKeys->isEnabled());
    EXPECT_EQ(FormTag(&form), 107);

    HideOverForm(fofo, &form);
    EXPECT_EQ(FormTag(&form), 7);
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(OverlayTest, GivingBackAFormThatWasNotCoveredLeavesItAlone)
{
    form.setEnabled(false);
    HideOverForm(fofo, &form);
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(FormTag(&form), 7);
    EXPECT_FALSE(fofo.isVisible());
}

TEST_F(OverlayTest, ClosingTheOverlayAnotherWayGivesTheFormBack)
{
    ShowOverForm(fofo, &form);
    fofo.close();
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(FormTag(&form), 7);
    EXPECT_TRUE(form.hotKeys->isEnabled());
    EXPECT_EQ(FormTag(form.hotKeys), 3);
}

TEST_F(OverlayTest, OverlayWithoutAForm)
{
    QObject notAForm;
    ShowOverForm(fofo, &notAForm);
    EXPECT_TRUE(fofo.isVisible());
    EXPECT_EQ(fofo.formaAcoperita(), nullptr);
    HideOverForm(fofo, &notAForm);
    EXPECT_FALSE(fofo.isVisible());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(OverlayTest, GuardGivesTheFormBackWhenTheJobFails)
{
    try {
        OverForm busy(fofo, &form);
        EXPECT_FALSE(form.isEnabled());
        throw std::runtime_error("the job failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(fofo.isVisible());
}

// A message or a question asked while a form is covered comes above everything: the overlay
// steps aside while it is on screen (nothing of it is drawn over the text), and comes back
// over the still covered form when the user has answered.
TEST_F(OverlayTest, AMessageShownWhileCoveredIsAboveTheOverlay)
{
    rr::MessageBoxDialogs messages(&form);
    ShowOverForm(fofo, &form);
    ASSERT_TRUE(fofo.isVisible());

    bool overlayHidden = false, boxSeen = false;
    QString boxText;
    auto answer = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(50, [&, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxSeen = box->isVisible();
            boxText = box->text();
            overlayHidden = !fofo.isVisible() && fofo.steppedAside();
            box->button(button)->click();
        });
    };
    answer(QMessageBox::Yes);
    EXPECT_TRUE(messages.askYesNo("Continuati calculul?"));
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(boxText, "Continuati calculul?");
    EXPECT_TRUE(overlayHidden) << "the question would be drawn under the spinner";
    EXPECT_TRUE(fofo.isVisible()) << "back over the form once answered";
    EXPECT_FALSE(fofo.steppedAside());
    EXPECT_FALSE(form.isEnabled()) << "the form stays covered while the job runs";

    // The job ends while its last message is on screen: the overlay does not come back.
    QTimer::singleShot(20, [&] { HideOverForm(fofo, &form); });
    answer(QMessageBox::Ok);
    messages.information("Calcul terminat");
    EXPECT_TRUE(overlayHidden);
    EXPECT_FALSE(fofo.isVisible());
    EXPECT_TRUE(form.isEnabled());
}

TEST(WaitWindow, ShowsItsTextsAroundTheAnimationTheLastCallerLeft)
{
    TfAsteptati wait;
    {
        WaitWindow shown(wait);
        EXPECT_TRUE(wait.isVisible());
        EXPECT_EQ(wait.Label1->text(), "Asteptati!");
        EXPECT_EQ(wait.Label2->text(), "Se proceseaza datele ...");
        EXPECT_LT(wait.Label1->geometry().bottom(), wait.jga1->geometry().top() + 1);
        EXPECT_LT(wait.jga1->geometry().bottom(), wait.Label2->geometry().top() + 1);
        EXPECT_TRUE(wait.jga1->isVisible());
        EXPECT_TRUE(wait.jga1->animating());
        EXPECT_FALSE(wait.jga2->isVisible());
    }
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(wait.jga1->animating()) << "no animation runs while the window is down";

    // A caller that wants the large animation and does not switch back.
    wait.jga1->hide();
    wait.jga2->show();
    { WaitWindow shown(wait); }
    WaitWindow next(wait);
    EXPECT_TRUE(wait.jga2->isVisible());
    EXPECT_FALSE(wait.jga1->isVisible());
}
