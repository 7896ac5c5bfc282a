#include "shell/ui/GuardedApplication.h"

#include "ground/Dialogs.h"

#include <exception>
#include <string>

namespace rr {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    std::string text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Eroare necunoscuta.";
    }
    // Shown outside the handler that failed, once it has unwound.
    try {
        dialogs().error(text);
    } catch (...) {
    }
    return false;
}

} // namespace rr
