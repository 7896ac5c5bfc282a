#pragma once
// The windows that change amounts of the current pay line of qSalarizare (the bonuses, the
// other rights): the list of the section's pay lines with the navigator ("Modifica", "De
// acord", "Renunta"; pay lines are neither added nor deleted here), the amounts panel, and after
// a saved pay line the ticket compensation of the timesheet. In the single-person mode the list
// is disabled, the caption names the person and the pay line opens in edit.

#include "reference/ReferenceEditor.h"

#include <functional>

namespace rr::personnel {

class PayLineRightsEditor : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    PayLineRightsEditor(rr::data::Tdm& dm, std::string formName, QString listCaption, QString personCaption,
                        QWidget* parent);

    // The single-person mode of the per-employee window, for the next shows.
    void SetSinglePerson(bool on) { singlePerson_ = on; }
    bool singlePerson() const { return singlePerson_; }
    // The timesheet's ticket compensation of the current pay line, run after it was saved.
    std::function<void()> recalcTicketCompensation;

protected:
    void showEvent(QShowEvent* event) override;
    void afterPost() override;
    void afterAction(QAbstractButton*) override;

private:
    QString listCaption_, personCaption_;
    bool singlePerson_ = false;
};

} // namespace rr::personnel
