#pragma once
// The seniority brackets (transev: years of service from "De la", included, to "pana la",
// excluded, with the seniority-bonus percent and the rest-leave days) and the two bonus types
// of the working month's parameters: the seniority bonus and, for sector types 1 and 3, the
// stability bonus. Opened from the special-operations menu ("Transe vechime").
//
// A bracket is confirmed only when it overlaps no other one and is not reversed: Enter in the
// last field tests it and so does every confirmation, for a new bracket, an edited one and the
// first one alike ("Atentie la intervale").
//
// The month's parameters row stays in edit while the form is open (the two combos edit it) and
// is posted when the form closes.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfTranseVechime; }

namespace rr::reference {

class TfTranseVechime : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfTranseVechime(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfTranseVechime() override;

    Ui::TfTranseVechime* ui() const { return ui_.get(); }

    // The bracket being entered, from the typed bounds, against the stored ones; a refusal
    // shows its message and puts the focus back on "De la".
    bool CheckBracket();

protected:
    void beforeAction(QAbstractButton*) override;
    void afterAction(QAbstractButton*) override;
    void beforePost() override;
    bool fieldEnter(QWidget* w) override;
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void JvXPButton1Click();
    void SpeedButton1Click();
    // The typed bounds; a text that is not a whole number is told and gives nothing.
    bool typedBounds(int& dela, int& panala, std::string& error) const;

    std::unique_ptr<Ui::TfTranseVechime> ui_;
};

} // namespace rr::reference
