#pragma once
// "Meniu": the options menu of the daily attendance sheet, a column of sixteen buttons shown
// over the sheet (F11). This form runs the initialisation of the sheet (full and add mode),
// the take-over of its totals into the pay lines and the meal tickets from it; the other
// buttons run the commands their openers give and stay visibly disabled while unset (the
// cost-centre split is not built yet).

#include "ground/ui/BaseDialog.h"

#include <QPushButton>

#include <functional>
#include <memory>
#include <vector>

namespace Ui { class TfMeniuPrezenta; }
namespace rr::data { class Tdm; }
namespace rr::preview { class TfAltaIntrebare; }

namespace rr::attendance {

class TfPontajPrezenta;

class TfMeniuPrezenta : public rr::BaseDialog {
    Q_OBJECT
public:
    TfMeniuPrezenta(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfMeniuPrezenta() override;
    Ui::TfMeniuPrezenta* ui() const { return ui_.get(); }

    // The sheet the menu works on and the choice dialog of the initialisation.
    TfPontajPrezenta* sheet = nullptr;
    rr::preview::TfAltaIntrebare* question = nullptr;

    // The commands of the other buttons; unset: the button is disabled. Each opener runs with
    // the menu still shown; the menu refreshes the sheet's grid afterwards.
    struct Openers {
        std::function<void()> intervals;        // JvXPButton13 "Pontaj pe intervale"
        std::function<void()> anomalies;        // JvXPButton2  "Afiseaza doar anomalii &prezenta"
        std::function<void()> allRows;          // JvXPButton3  "&Afiseaza toti salariatii"
        std::function<void()> filledSheet;      // JvXPButton6  "&Listeaza foaie de prezenta completata"
        std::function<void()> blankSheet;       // JvXPButton8  "Listeaza foaie de prezenta necompletata"
        std::function<void()> attendanceBook;   // JvXPButton16 "Listeaza foaie de prezenta cu intervale orare"
        std::function<void()> leaveAnomalies;   // JvXPButton7  "Listeaza anomalii concedii"
        std::function<void()> costCentres;      // JvXPButton12 "&Setare centre de cost"
        std::function<void()> exportHours;      // JvXPButton9  (with the Corvela switch only)
        std::function<void()> causeListing;     // JvXPButton10 (with the Corvela switch only)
        std::function<void()> exportPersons;    // JvXPButton14
        std::function<void()> importHours;      // JvXPButton15
    } openers;
    // Enables the buttons by their openers (and the switches); called on every show.
    void UpdateButtons();

    // The commands of this form.
    void InitialiseSheet(bool fullMode);
    void TakeOver();
    void CountTickets();

    // The ids of the rows the sheet shows, first to last.
    std::vector<long long> ShownRowIds();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run(const std::function<void()>& opener, bool closeAfter);
    void backToSheet();
    bool refused();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfMeniuPrezenta> ui_;
};

} // namespace rr::attendance
