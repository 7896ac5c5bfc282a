#pragma once
// The employee file window "Fisa salariat": the people of the section chosen before (tPersonal
// filtered) in a grid; Enter on one opens the period panel with the months he can be shown
// for, and "&Afiseaza" previews either his income file between two months (extra_dm's
// qSalarizare: the closed months as frozen, the working month as the pay engine computes it)
// or his record card. Esc in the panel returns to the grid, Esc in the grid closes.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "personnel/EmployeeFile.h"
#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QPushButton;
class QRadioButton;

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }

namespace rr::personnel {

class TfFisaSalariat : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfFisaSalariat(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfFisaSalariat() override;

    // How a report is shown (the program's preview unless a caller says otherwise).
    std::function<void(rr::preview::Report&)> preview;

    void SetPeriodMode(bool on);
    bool PeriodMode() const { return periodMode_; }
    // "&Afiseaza".
    void Show();

    rr::controls::VeskoGrid* dbg = nullptr;
    QFrame* panel = nullptr;
    QComboBox* c1an = nullptr;
    QComboBox* c1luna = nullptr;
    QComboBox* c2an = nullptr;
    QComboBox* c2luna = nullptr;
    QCheckBox* cb = nullptr;
    QPushButton* b1 = nullptr;
    QRadioButton* r_venit = nullptr;
    QRadioButton* r_evidenta = nullptr;

    TqrFisaSalariat& incomeReport() { return *income_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choosePerson();
    void startYearLeft();
    void endYearLeft();
    void showIncome();
    void showRecordCard();

    rr::data::Tdm& dm_;
    std::unique_ptr<TqrFisaSalariat> income_;
    std::unique_ptr<TqrFisaEvidenta> card_;
    bool periodMode_ = false;
    YearMonth hire_{}, working_{};
};

} // namespace rr::personnel
