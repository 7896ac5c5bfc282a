#pragma once
// Ties a window to the registry of active forms that the record rules ask: the form joins under
// its global name with a handler that answers for it, is the active form while it is shown
// (the form that was active before becomes it again when it hides) and leaves when destroyed.

#include <QObject>

#include "data/rules/ActiveForms.h"

#include <string>

class QWidget;

namespace rr {

class ActiveFormLink : public QObject {
public:
    ActiveFormLink(QWidget* form, std::string name, rr::data::ActiveForms::Handler handler = {});
    ~ActiveFormLink() override;
    const std::string& name() const { return name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string name_, previous_;
};

} // namespace rr
