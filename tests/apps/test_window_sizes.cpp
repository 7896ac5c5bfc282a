// Every window of the program fits a 1366x768 screen, or scrolls: each long-lived form the
// subsystems register, and each menu of the main window, shown on a screen of that size as the
// program's start-up creates them, is no larger than the screen's room for a window (the screen
// less a title bar), and the smallest size its layout allows is no larger either; a maximized
// menu is given the screen. A form whose content is larger scrolls it (the base dialog puts it
// into a scroll area when it is shown). The monthly declaration's form fits as it is, its
// buttons in view; its screenshot is kept.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "apps/mirabec/EveryForm.h"
#include "ground/ui/BaseDialog.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QAbstractItemView>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>
#include <set>
#include <iostream>
#include <sstream>

namespace {

// The screen (the test's screen has no task bar: its work area is the whole screen), less the
// title bar: what a window's own area has.
constexpr int kScreenWidth = 1366, kScreenHeight = 768;
constexpr int kRoomWidth = kScreenWidth, kRoomHeight = kScreenHeight - rr::kTitleBarHeight;

// Every subsystem's forms, as the program's start-up registers them.
void RegisterAll() { rr::apps::RegisterEveryForm(); }

const bool asAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

// A window's content scrolls when a scroll area holds it (directly under the window or under
// the window's one central widget).
bool scrolls(QWidget& w)
{
    for (QScrollArea* area : w.findChildren<QScrollArea*>()) {
        if (qobject_cast<QAbstractItemView*>(area)) continue;
        if (area->widget() && area->window() == &w && area->width() >= w.width() / 2) return true;
    }
    return false;
}

struct Measure {
    std::string name;
    QSize shown, smallest;
    bool scrolls = false;
    bool maximized = false;   // the window manager gives it the screen
};

Measure measure(QWidget& w, const std::string& name, bool show = true)
{
    if (!show) {   // the main window's first show is the program's start-up: measured as it stands
        w.ensurePolished();
        return {name, w.size().expandedTo(w.minimumSize()), w.minimumSize().expandedTo(w.minimumSizeHint()), scrolls(w)};
    }
    if (qEnvironmentVariableIsSet("RIRADUR_SIZES_TRACE")) std::cerr << "showing " << name << std::endl;
    w.show();
    rr::test::settle();
    Measure m{name, w.size(), w.minimumSize().expandedTo(w.layout() ? w.layout()->totalMinimumSize() : QSize()),
              scrolls(w), bool(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))};
    // the monthly declaration's form, the widest of them, as the user sees it
    if (name.find("TfDeclUnica") != std::string::npos) {
        rr::test::screenshot(w, "TfDeclUnica-1366x768");
        // its buttons stand in the window, none behind a scroll
        for (const char* button : {"JvXPButton1", "JvXPButton2", "JvXPButton3", "JvXPButton7", "j4", "Button2", "Button1"}) {
            auto* b = w.findChild<QPushButton*>(button);
            EXPECT_NE(b, nullptr) << button;
            if (!b) continue;
            const QRect at(b->mapTo(&w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(w.rect().contains(at)) << button << " at " << at.x() << "," << at.y();
            EXPECT_TRUE(b->isVisible()) << button;
        }
        EXPECT_EQ(w.findChild<QScrollArea*>("scrollToFit"), nullptr) << "the declaration's form fits as it is";
    }
    w.hide();
    rr::test::settle();
    return m;
}

std::string tooLarge(const std::vector<Measure>& all)
{
    std::ostringstream out;
    for (const auto& m : all) {
        const bool fits = m.maximized || (m.shown.width() <= kRoomWidth && m.shown.height() <= kRoomHeight &&
                                          m.smallest.width() <= kRoomWidth && m.smallest.height() <= kRoomHeight);
        if (!fits)
            out << m.name << " shown " << m.shown.width() << "x" << m.shown.height() << ", smallest "
                << m.smallest.width() << "x" << m.smallest.height() << (m.scrolls ? " (scrolls)" : "") << "\n";
    }
    return out.str();
}

} // namespace

TEST(WindowSizes, TheScreenIsTheUsersScreen)
{
    ASSERT_TRUE(asAdministrator);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry().size(), QSize(kScreenWidth, kScreenHeight))
        << "the test's screen is set by QT_QPA_PLATFORM's configuration file";
}

TEST(WindowSizes, EveryRegisteredFormAndMenuFitsTheScreen)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::RunningProgram program(rr::test::company(), RegisterAll);
    QWidget* main = rr::program().fMain;
    ASSERT_NE(main, nullptr);

    std::vector<Measure> all;
    std::set<QWidget*> seen;
    all.push_back(measure(*main, "TfMain", false));
    seen.insert(main);

    // the registered forms: the windows the start-up created behind the main window
    std::vector<QWidget*> windows;
    for (QWidget* w : main->findChildren<QWidget*>())
        if (w->isWindow() && !qobject_cast<QMenu*>(w)) windows.push_back(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && !qobject_cast<QMenu*>(w)) windows.push_back(w);
    for (QWidget* w : windows) {
        if (!seen.insert(w).second) continue;
        std::string name = w->metaObject()->className();
        if (name.rfind("Q", 0) == 0) continue;   // Qt's own helper windows
        if (!w->objectName().isEmpty() && name.find(w->objectName().toStdString()) == std::string::npos)
            name += " " + w->objectName().toStdString();
        all.push_back(measure(*w, name));
    }
    // every registered form class that is a window was found (by its class, its object name or
    // its instance name; a registered name may differ from its class by an underscore)
    auto plain = [](std::string n) {
        if (const auto at = n.rfind("::"); at != std::string::npos) n = n.substr(at + 2);
        n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
        return n;
    };
    std::set<std::string> names;
    for (QWidget* w : windows) {
        names.insert(plain(w->metaObject()->className()));
        const std::string object = w->objectName().toStdString();
        names.insert(plain(object));
        if (!object.empty() && object[0] == 'f') names.insert(plain("T" + object));   // the instance, "fOreAvans"
    }
    // registrations that wire forms together and create no window of their own
    const std::set<std::string> wiring = {"TfModuleDeductionPicker"};
    for (const auto& entry : rr::RegisteredForms()) {
        const std::string& cls = entry.className;
        if (cls.rfind("Tf", 0) != 0 || wiring.count(cls)) continue;
        EXPECT_TRUE(names.count(plain(cls))) << cls << " is registered but no window of it was found";
    }
    EXPECT_GT(all.size(), 50u);

    // the menus of the main window's buttons
    for (int button = 1; button <= 9; ++button) {
        auto make = rr::MainMenu(button);
        if (!make) continue;
        QDialog* menu = make();
        if (!menu || !seen.insert(menu).second) continue;   // the menus are long-lived forms
        all.push_back(measure(*menu, std::string(menu->metaObject()->className()) + " (menu " +
                                         std::to_string(button) + ")"));
    }

    for (const auto& m : all)
        std::cout << m.name << " " << m.shown.width() << "x" << m.shown.height() << " min " << m.smallest.width()
                  << "x" << m.smallest.height() << (m.scrolls ? " scrolls" : "") << (m.maximized ? " maximized" : "")
                  << "\n";
    EXPECT_EQ(tooLarge(all), "");
}
