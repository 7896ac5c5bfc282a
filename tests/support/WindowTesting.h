#pragma once
// What the tests of the windows share: one open company for the test program, the
// scripted answers of the dialog service, keys sent to the focused widget, and a modal form run
// with steps taken while it is shown.

#include "support/CompanyFixture.h"
#include "ground/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace rr::test {

// The company of the test program, made at its first use and dropped at its end.
OpenCompany& company();
// The kind of user the company is opened as (the superuser unless a test program says so,
// before its first use of company(), e.g. from a namespace-scope initializer).
bool UseCompanyAs(UserKind kind);

inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void key(int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w, &press);
    }
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(w, &release);
    }
    settle();
}

// Types letters, digits, blanks and the signs of dates and numbers into the focused widget.
inline void type(const QString& text)
{
    for (QChar c : text) {
        int k = Qt::Key_unknown;
        if (c.isLetter() && c.unicode() < 128) k = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit()) k = Qt::Key_0 + (c.unicode() - '0');
        else if (c == ' ') k = Qt::Key_Space;
        else if (c == '/') k = Qt::Key_Slash;
        else if (c == '.') k = Qt::Key_Period;
        else if (c == '-') k = Qt::Key_Minus;
        key(k, QString(c));
    }
}

// Brings a shown window to the front and waits until it is the active window, the one that
// gets the keys and the focus (a loaded machine may take a while): at most limitMs, after
// which the steps go on as they would have (false).
inline bool waitInFront(QWidget& w, int limitMs = 15000)
{
    if (!w.isActiveWindow()) w.activateWindow();
    const bool active = QTest::qWaitFor([&w] { return w.isActiveWindow(); }, limitMs);
    settle();
    return active;
}

// Waits, up to limitMs, until ready() holds, the events of the program handled meanwhile.
inline bool waitUntil(const std::function<bool()>& ready, int limitMs = 15000)
{
    return QTest::qWaitFor(ready, limitMs);
}

// Shows the form modally and runs the steps while it is shown; a form still open after them is
// closed (and the test told). Returns the modal result.
inline int runModal(QDialog& form, const std::function<void()>& steps, bool expectClosed = true)
{
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        waitInFront(form);
        steps();
        ran = true;
        settle();
        if (form.isVisible()) {
            if (expectClosed) ADD_FAILURE() << "the form stayed open";
            form.done(QDialog::Rejected);
        }
    });
    const int result = form.exec();
    EXPECT_TRUE(ran);
    return result;
}

// Runs action once the modal window that test accepts is shown and in front (the active
// window, waited for as waitInFront does); the watch ends when the returned pointer's timer is
// deleted, which it is once the action is over (not before: the waits handle deferred deletes).
// A step that throws, or fails fatally (an ASSERT returns early), closes the window instead of
// leaving it waiting for ever.
inline QPointer<QTimer> whenModal(std::function<bool(QWidget*)> test, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, test, action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !test(w)) return;
        timer->stop();
        waitInFront(*w);
        try {
            action(w);
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && ::testing::Test::HasFatalFailure())
                d->reject();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "thrown: " << e.what();
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
        }
        timer->deleteLater();
    });
    timer->start();
    return timer;
}

// Runs the steps on the modal window of type W as soon as it is shown and in front; closes it if
// they leave it open (the test told when it never shows, within a limit generous enough for a
// loaded machine).
template <class W>
inline void whenShown(std::function<void(W&)> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, steps] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (++*tries > 1500) {   // 30 s
                ADD_FAILURE() << "the window was not shown";
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        waitInFront(*w);
        steps(*w);
        rr::test::settle();
        if (w->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            static_cast<QDialog*>(w)->done(QDialog::Rejected);
        }
        timer->deleteLater();
    });
    timer->start();
}

// A left click in the middle of a widget, pressed and released as the mouse sends them.
inline void mouseClick(QWidget& w)
{
    const QPointF at = w.rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&w, &release);
}

// Shows a form (not modally) in front, as a user sees it.
inline void showInFront(QWidget& w)
{
    w.show();
    w.activateWindow();
    w.raise();
    settle();
}

// Keeps a screenshot of a window for the developer to look at: in the folder RIRADUR_SCREENSHOTS
// names, else in "screenshots" of the test's output folder (its working folder under ctest).
inline void screenshot(QWidget& w, const std::string& name)
{
    QString folder = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (folder.isEmpty()) folder = QDir::currentPath() + "/screenshots";
    QDir().mkpath(folder);
    settle();
    w.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

// A test over the company: its tables emptied first, questions answered from a script.
class CompanyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company().reset();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
    }
    void TearDown() override { guard_.reset(); }

    OpenCompany& co() { return company(); }
    rr::data::Tdm& dm() { return company().dm(); }

    rr::ScriptedDialogs dialogs;

private:
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

} // namespace rr::test
