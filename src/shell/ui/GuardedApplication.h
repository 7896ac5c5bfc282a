#pragma once
// The program's application object: an error that no window caught (a server that refuses a
// statement, a file that cannot be read) is shown to the clerk as an error message and the
// program goes on, instead of ending at once with the clerk's unsaved work.

#include <QApplication>

namespace rr {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace rr
