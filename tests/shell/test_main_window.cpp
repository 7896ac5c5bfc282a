// The main window's parts: the menu button and its hot keys, the rights of the menu buttons,
// the registry of long-lived objects with the splash, and the shaped hint window.

#include "controls/TKelmarHint.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "shell/Startup.h"
#include "shell/ui/FormRegistry.h"
#include "shell/ui/TfSplash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <filesystem>

TEST(TVeskoButton, HotKeysClickOnceOnTheMainRowAndTheKeypad)
{
    QWidget form;
    auto* b3 = new rr::TVeskoButton(&form);
    auto* bA = new rr::TVeskoButton(&form);
    b3->setFirstCaption("3");
    bA->setFirstCaption("A");
    int clicks3 = 0, clicksA = 0;
    bool pressedDuringClick = false;
    QObject::connect(b3, &rr::TVeskoButton::clicked, [&] {
        ++clicks3;
        pressedDuringClick = b3->isPressed();
    });
    QObject::connect(bA, &rr::TVeskoButton::clicked, [&] { ++clicksA; });
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int threes, as;
    } cases[] = {
        {Qt::Key_3, Qt::NoModifier, 1, 0},
        {Qt::Key_3, Qt::KeypadModifier, 1, 0},
        {Qt::Key_A, Qt::NoModifier, 0, 1},
        {Qt::Key_4, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        clicks3 = clicksA = 0;
        QTest::keyClick(&form, c.key, c.modifiers);
        EXPECT_EQ(clicks3, c.threes) << int(c.key);
        EXPECT_EQ(clicksA, c.as) << int(c.key);
    }
    EXPECT_TRUE(pressedDuringClick) << "the face stays pressed while the click runs";
    EXPECT_FALSE(b3->isPressed());

    // A later first caption replaces the key; a disabled button does not answer.
    clicks3 = 0;
    b3->setFirstCaption("5");
    QTest::keyClick(&form, Qt::Key_3);
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(clicks3, 1);
    b3->setEnabled(false);
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(clicks3, 1);

    // The mouse: press shows it pressed, release inside clicks.
    clicks3 = 0;
    b3->setEnabled(true);
    b3->resize(120, 40);
    QTest::mousePress(b3, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b3->isPressed());
    QTest::mouseRelease(b3, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(b3->isPressed());
    EXPECT_EQ(clicks3, 1);
}

TEST(MainWindow, MenuButtonsFollowTheRights)
{
    const auto folder = std::filesystem::temp_directory_path() / ("rr-rights-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    rr::data::Tdm dm(folder.string());
    const std::string no = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
    struct Case {
        const char* who;
        bool administrare, salarizare, personal, guest;
        std::vector<int> refused;
    } cases[] = {
        {"no row in utilizatori", true, false, false, false, {}},
        {"personnel only", false, false, true, false, {1, 2, 4}},
        {"payroll only", false, true, false, false, {3, 8}},
        {"visitor", false, false, false, true, {8}},
    };
    for (const auto& c : cases) {
        dm.administrare = c.administrare;
        dm.salarizare = c.salarizare;
        dm.personal = c.personal;
        dm.guest = c.guest;
        std::vector<int> refused;
        for (int b = 1; b <= 9; ++b)
            if (rr::shell::MenuRefusal(b, dm) == no) refused.push_back(b);
        EXPECT_EQ(refused, c.refused) << c.who;
    }
    // "Lichidare" of a month without its parameters row (the table is not open here).
    dm.administrare = true;
    dm.personal = dm.salarizare = dm.guest = false;
    EXPECT_EQ(rr::shell::MenuRefusal(2, dm),
              "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
              "<<PARAMETRII APLICATIE>> (7-2)!");
    dm.xmlSalarii.discardChanges();
    std::filesystem::remove_all(folder);
}

TEST(MainWindow, EveryRegisteredObjectIsCreatedOnceBehindTheSplash)
{
    int created = 0;
    for (int i = 0; i < 313; ++i)
        rr::RegisterForm(100000 + i, "TfTest" + std::to_string(i), [&](QWidget*) { ++created; });
    EXPECT_THROW(rr::RegisterForm(1, "TfTest7", [](QWidget*) {}), std::logic_error);
    rr::TfSplash splash;
    splash.setSteps(313);
    std::vector<std::string> labels;
    rr::CreateAllForms(nullptr, [&](int done, int) {
        splash.step(done);
        labels.push_back(splash.label()->text().toStdString());
    });
    EXPECT_EQ(created, 313);
    ASSERT_EQ(labels.size(), 313u);
    EXPECT_EQ(labels.front(), "0%");
    EXPECT_EQ(labels[311], "99%");
    EXPECT_EQ(labels.back(), "100%");
    EXPECT_EQ(splash.bara()->value(), splash.bara()->maximum());
}

TEST(TKelmarHint, ShapedHintOnlyWhenEnabled)
{
    QWidget w;
    w.setToolTip("Operatii banca date");
    w.show();
    rr::TKelmarHint hint;
    hint.Shape = rr::TKelmarHint::ShapeKind::skRoundRectangle;
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(hint.window(), nullptr) << "disabled: the standard hint is used";
    hint.setEnabled(true);
    QApplication::sendEvent(&w, &tip);
    ASSERT_NE(hint.window(), nullptr);
    EXPECT_TRUE(hint.window()->isVisible());
    EXPECT_FALSE(hint.window()->mask().isEmpty()) << "the window is cut to its shape";
    hint.setEnabled(false);
    EXPECT_FALSE(hint.window()->isVisible());
}
