#pragma once
// "Stimulente": the persons of the chosen section with their pay line of the working month
// (qSalarizare) and its six incentive amounts, read-only. Enter on a person starts the editing
// of the pay line (refused to a visitor); "Defalcare Stimulente" (from March 2020) opens the
// split of the person's incentives into rows and writes their sums into the pay line, which is
// then saved; "&De acord (F12)" saves, "A&nuleaza (Esc)" drops the changes. Closing reads the
// pay lines tSalarizare again.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
namespace rr::data { class Tdm; }
namespace Ui { class TfStimulente; }

namespace rr::payschemes {

class TfStimulente : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfStimulente(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfStimulente() override;

    // The split form over qstimulente (open on the person and the month), with its label
    // "Persoana: NUME PRENUME"; it stores the rows it confirms before it returns.
    std::function<void(const std::string& numepersoana)> splitIncentives;

    // The actions (also for the tests).
    void Edit();            // Enter on the list
    void Defalcare();       // "Defalcare Stimulente"
    void DeAcord();         // "&De acord (F12)"
    void Anuleaza();        // "A&nuleaza (Esc)"
    bool editing() const { return editing_; }
    // Closing drops a change not saved and reads the pay lines tSalarizare again.
    void done(int result) override;

    Ui::TfStimulente* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    void listKey(QKeyEvent* event);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfStimulente> ui_;
    bool editing_ = false;
};

} // namespace rr::payschemes
