#include "personnel/PayLineRightsEditor.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QPushButton>

namespace rr::personnel {

using rr::reference::TNav;

PayLineRightsEditor::PayLineRightsEditor(rr::data::Tdm& dm, std::string formName, QString listCaption,
                                         QString personCaption, QWidget* parent)
    : ReferenceEditor(dm, dm.qSalarizare, std::move(formName), "qSalarizare", parent),
      listCaption_(std::move(listCaption)), personCaption_(std::move(personCaption))
{
    nav().OnStateChange = [this] {
        nav().Buttons[TNav::Adauga]->setEnabled(false);
        nav().Buttons[TNav::Sterge]->setEnabled(false);
    };
}

void PayLineRightsEditor::showEvent(QShowEvent* event)
{
    ReferenceEditor::showEvent(event);
    auto& q = dm().qSalarizare;
    if (singlePerson_) {
        if (list()) list()->setEnabled(false);
        if (q.active() && !q.isEmpty())
            setWindowTitle(personCaption_ + QString::fromStdString(q.field("nume").asString() + " " +
                                                                   q.field("prenume").asString()));
        if (!q.isEditing()) nav().PressButton(TNav::Modifica);
    } else {
        setWindowTitle(listCaption_);
    }
}

void PayLineRightsEditor::afterPost()
{
    // The pay line is stored; the compensation reads it, then the list is read again.
    if (recalcTicketCompensation) {
        try {
            recalcTicketCompensation();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
}

void PayLineRightsEditor::afterAction(QAbstractButton* button)
{
    auto& q = dm().qSalarizare;
    if (button == static_cast<QAbstractButton*>(nav().Buttons[TNav::DeAcord]) && recalcTicketCompensation && q.active() && !q.isEditing()) {
        try {
            q.refresh();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    if (singlePerson_ && list()) list()->setEnabled(false);
}

} // namespace rr::personnel
