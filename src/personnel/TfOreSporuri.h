#pragma once
// "Calcul sporuri": the bonus types, and for the current person of the timesheet (the current
// pay line of qSalarizare) the row of the current type in the working month: its percent,
// amount and hours are shown only when the person has that bonus in the month (gasitSpor, set
// by the record rule of the bonus types). Enter edits that row, "De acord" saves it.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfOreSporuri; }

namespace rr::personnel {

class TfOreSporuri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfOreSporuri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfOreSporuri() override;

    Ui::TfOreSporuri* ui() const { return ui_.get(); }
    bool GasitSpor() const { return gasitSpor; }

    void EditBonus();     // Enter in the list
    void SaveBonus();     // "De acord"
    void CancelBonus();   // "Renunta"
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateButtons();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfOreSporuri> ui_;
    bool gasitSpor = false;
};

} // namespace rr::personnel
