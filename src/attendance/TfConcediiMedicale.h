#pragma once
// The certificate window "Certificate concedii medicale": one medical-leave certificate of the
// person whose pay line is current in the timesheet, edited in the row of tConcediiMedicale
// that the timesheet put into insert or edit state. The window never saves the row: "&De acord"
// gives the result OK after its checks, "A&nuleaza" and Esc cancel; the timesheet posts or
// cancels.
//
// Leaving the end date counts the working days of the period (a period across a month end is
// refused: the rest of an illness goes on a continuation certificate) and proposes the split
// of those days: the unpaid first day, the employer's days and the fund's, by the rules of the
// certificate's period; the clerk may change it. "   Calcul concediu !" prices the days by the
// rate of the code and the daily average of the months before the certificate.

#include <QString>

#include "shell/Decimal.h"
#include "shell/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }
namespace rr::preview { class TfAltaIntrebare; }
namespace Ui { class TfConcediiMedicale; }

namespace rr::attendance {

class TfCertificatInitial;
class TfSelCoduriBoli;

class TfConcediiMedicale : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfConcediiMedicale(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfConcediiMedicale() override;

    // The windows opened from here (set by the registration; a button without its window does
    // nothing) and the sick-pay base window of "Medie zilnica pentru calcul: ".
    TfCertificatInitial* initialWindow = nullptr;
    TfSelCoduriBoli* codePicker = nullptr;
    std::function<void()> showSickPayBase;
    // The question dialog of "Medie zilnica in luna: " (the program's own when not set).
    rr::preview::TfAltaIntrebare* questionDialog = nullptr;

    // The window's state, set anew at every show.
    rr::Decimal medieCalcul;
    long long bazaCalcul = 0;
    long long zileBaza = 0;
    long long bazaLaDeschidere = 0;
    rr::Decimal procentIndemnizatie;   // share of the base (0.75 for 75 %)
    int esteAfisat = 0;

    // The rate of the allowance code by the certificate's period (coduri_indemnizatie).
    void SetRateByCode();
    // The four amounts from the days entered; false (nothing changed) when the paid and unpaid
    // days exceed the certificate's days.
    bool ComputeAmounts();
    void ShowMonthAverageLink();
    // Leaving the allowance code, the end date and the grant date.
    void CodeLeft();
    // False when the period is refused (the message told the clerk why).
    bool EndDateLeft();
    void GrantDateLeft();
    // "&De acord": the checks, then OK.
    void Confirm();
    // "Verifica ..." beside the emergency code (true) or the infectious-disease code (false).
    void PickDiseaseCode(bool emergency);
    // "&Concediu       initial".
    void ShowInitialCertificate();
    // "Medie zilnica in luna: ": the daily average and the contribution days of a person hired
    // this month, proposed from the pay line's rate and the working days before the
    // certificate, as the clerk confirms them.
    void MonthAverageDialog();

    Ui::TfConcediiMedicale* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindControls();
    void loadDates();
    void updateAverageLabels();
    void updateInitialButton();
    int codeNumber(bool* ok = nullptr) const;
    std::string codeText() const;
    void fillBaseMonths();
    bool proposeSplitIfNew(int previousDays);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfConcediiMedicale> ui_;
    bool loading_ = false;
};

} // namespace rr::attendance
