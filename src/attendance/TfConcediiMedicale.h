#pragma once
// The certificate window "Certificate concedii medicale": one medical-leave certificate of the
// person whose pay line is current in the timesheet, edited in the row of tConcediiMedicale
// that the timesheet put into insert or edit state. The window never saves the row: "&De acord"
// gives the result OK after its checks, "A&nuleaza" and Esc cancel; the timesheet posts or
// cancels.
//
// Whenever a date, the code or the initial certificate changes (however the date was typed),
// the working days of the period are counted, the base of the month the leave starts in is
// read again and the split of the days is proposed: the unpaid first day, the employer's days
// and the fund's (or the accident columns), by the rules of the certificate's own period; a
// split the clerk typed stays, with a warning while it does not add up. The period is refused
// (across a month end, end before start) only when the end date is left or on confirmation.
// "   Calcul concediu !" prices the days by the rate of the code and the daily average of the
// months before the month the leave starts in.

#include <QDateEdit>
#include <QPointer>
#include <QString>

#include "ground/Decimal.h"
#include "ground/ui/BaseDialog.h"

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
    // The sick-pay base window for the certificate's person ("Medie zilnica pentru calcul: ",
    // and "Stagiu de cotizare..." when the base has no months), then the base read again.
    void ShowSickPayBase();
    // Before paid days are priced: without a daily average (no base months: a new
    // installation, a new hire) the clerk is asked to type the six base months and the base
    // window is opened; true when there is an average to price them with (or nothing to pay).
    bool BaseForAmounts();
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
    // The daily average the amounts are priced with (the initial certificate's, the suggested
    // one of another month, or this month's base).
    rr::Decimal averageForAmounts() const;
    std::string codeText() const;
    void fillBaseMonths();
    // The split proposed for the row's period, code and episode into its five day columns.
    void proposeSplit();
    void updateSplitWarning();
    // The base of the month the leave starts in (the daily average, the base and its days);
    // an initial certificate being edited takes them.
    void refreshBase(bool atShow);
    // A date, the code or the initial certificate changed: the days counted, the base read
    // again and, unless the clerk typed his own, the split proposed.
    void periodChanged();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfConcediiMedicale> ui_;
    bool loading_ = false;
    bool splitEdited_ = false;   // the clerk typed the split himself
    // The date edit reached from the keyboard and not typed into yet: its first digit goes to
    // the day.
    QPointer<QDateEdit> dayFirst_;
};

} // namespace rr::attendance
