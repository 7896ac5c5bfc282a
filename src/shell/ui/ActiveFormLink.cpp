#include "shell/ui/ActiveFormLink.h"

#include <QEvent>
#include <QWidget>

namespace rr {

ActiveFormLink::ActiveFormLink(QWidget* form, std::string name, rr::data::ActiveForms::Handler handler)
    : QObject(form), name_(std::move(name))
{
    rr::data::activeForms().join(name_, std::move(handler));
    form->installEventFilter(this);
}

ActiveFormLink::~ActiveFormLink()
{
    auto& forms = rr::data::activeForms();
    if (forms.active() == name_) forms.setActive(previous_);
    forms.leave(name_);
}

bool ActiveFormLink::eventFilter(QObject* watched, QEvent* event)
{
    auto& forms = rr::data::activeForms();
    if (event->type() == QEvent::Show) {
        if (forms.active() != name_) previous_ = forms.active();
        forms.setActive(name_);
    } else if (event->type() == QEvent::Hide) {
        if (forms.active() == name_) forms.setActive(previous_);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rr
