#pragma once
// The transfer of an employee to another section ("Transfer", fSchimbaSectia): the section is
// chosen in the grid of sections and "De acord" writes it into the employee's record, which
// the form saves itself (in one transaction with whatever the record rules write with it);
// "Renunta" gives the transfer up. The sections grid is then left on the employee's section.
// In single-person mode (opened from the per-employee window) the person list is disabled.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfSchimbaSectia; }
namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfSchimbaSectia : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSchimbaSectia(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSchimbaSectia() override;

    Ui::TfSchimbaSectia* ui() const { return ui_.get(); }

    void setSinglePerson(bool on) { singlePerson_ = on; }
    bool singlePerson() const { return singlePerson_; }

    // "&De acord": the current employee moved to the current section; false when refused or
    // when the record could not be saved (the record is then as it was).
    bool DeAcord();
    // "Re&nunta".
    void Renunta();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSchimbaSectia> ui_;
    bool singlePerson_ = false;
};

} // namespace rr::personnel
