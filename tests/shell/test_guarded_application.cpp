// An error no window caught: the clerk is shown its text and the program goes on with the
// next event, instead of ending at once.

#include "ground/Dialogs.h"
#include "shell/ui/GuardedApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

class Refusing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        if (handled == 1) throw std::runtime_error("ERROR:  permission denied for table personal");
        return true;
    }
};

} // namespace

TEST(GuardedApplication, AnUncaughtErrorIsShownAndTheProgramGoesOn)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_guarded_application";
    char* argv[] = {name, nullptr};
    rr::GuardedApplication app(argc, argv);
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);

    Refusing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.handled, 2) << "the event after the failed one is handled";
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_EQ(dialogs.shown()[0].text, "ERROR:  permission denied for table personal");
}
