#pragma once
// Window tests without a display: one application for the test binary, a window brought to
// the front so the focus behaves as on a desktop, and keys sent the way a keyboard sends
// them (the press to the widget with the focus, the release to the widget that has the
// focus after the press).

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <ostream>
#include <string>

// Readable QStrings in the tests' messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace rr::test {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "controls-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void bringToFront(QWidget& w)
{
    app();
    w.show();
    w.activateWindow();
    w.raise();
    settle();
}

inline void sendKey(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
    }
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(w, &release);
    }
}

inline int keyOfChar(QChar c)
{
    if (c.isLetter() && c.unicode() < 128) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c.isDigit()) return Qt::Key_0 + (c.unicode() - '0');
    if (c == ' ') return Qt::Key_Space;
    return Qt::Key_unknown;
}

inline void typeText(const QString& text)
{
    for (QChar c : text) sendKey(keyOfChar(c), QString(c));
}

// "po{Down}{Enter}": characters are typed, names in braces are keys.
inline void typeScript(const QString& script)
{
    for (int i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            typeText(QString(script[i]));
            continue;
        }
        const int end = script.indexOf('}', i);
        const QString name = script.mid(i + 1, end - i - 1);
        i = end;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        QString key = name;
        if (key.startsWith("Shift+")) {
            mods = Qt::ShiftModifier;
            key = key.mid(6);
        }
        if (key == "Down") sendKey(Qt::Key_Down, {}, mods);
        else if (key == "Up") sendKey(Qt::Key_Up, {}, mods);
        else if (key == "Home") sendKey(Qt::Key_Home, {}, mods);
        else if (key == "End") sendKey(Qt::Key_End, {}, mods);
        else if (key == "PgDn") sendKey(Qt::Key_PageDown, {}, mods);
        else if (key == "PgUp") sendKey(Qt::Key_PageUp, {}, mods);
        else if (key == "Enter") sendKey(Qt::Key_Return, "\r", mods);
        else if (key == "Esc") sendKey(Qt::Key_Escape, QString(QChar(27)), mods);
        else if (key == "BS") sendKey(Qt::Key_Backspace, QString(QChar(8)), mods);
        else if (key == "Tab") sendKey(Qt::Key_Tab, "\t", mods);
        else if (key == "Backtick") sendKey(Qt::Key_QuoteLeft, "`", mods);
        else sendKey(Qt::Key_unknown, key, mods);   // one character, as {ș}
    }
}

} // namespace rr::test
