#pragma once
// The timesheet "Pontaj": the persons of one section (qSalarizare) in the list and, for the
// chosen person, the pay line of the working month in the panel. Enter on a person opens the
// panel (edit mode); Enter moves through the fields running the correlation check and the field
// rules; "&De acord (F12)" saves the line with its usage-log row and the ticket compensation;
// "A&nuleaza (Esc)" discards what was typed (PayLineEditSession). The rules compute the line
// as typed without storing it, so what other windows save meanwhile ("Ore sporuri", the
// certificates) stays saved whatever the clerk does with the line.
//
// Opened for a section (the section picker bound qSalarizare to it) or for one person from the
// per-employee window (the window opens in edit mode on that person, the list disabled).
//
// The computations of other parts of the program are given by hooks that the start-up wires;
// a button whose hook is unset is disabled, an unset check does nothing.

#include "ground/ui/BaseDialog.h"

#include "attendance/CorrelationCheck.h"
#include "attendance/PayLineFieldRules.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QWidget;

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }
namespace Ui { class TfPontajSalarizare; }

namespace rr::attendance {

class TfConcediiMedicale;

class TfPontajSalarizare : public rr::BaseDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The correlation check of the hours against the norm: 0 correlated, 1 not, 2 also the
        // leaving date or the norm exceeded; nullopt when a field's text is not a number (the
        // check said so and the focus stays). quickNormCheck is its quick form at edit start.
        std::function<std::optional<int>()> correlationCheck;
        std::function<std::optional<int>()> quickNormCheck;
        // Enter in "Relizari nete" (Edit1) and "Adaos net" (Edit3): false when the text was
        // refused ("Valoare eronata !!!"), and the focus stays.
        std::function<bool()> netToGross;
        std::function<bool()> netAddition;
        std::function<void()> ticketCompensation;   // on confirm (RecalcTicketCompensation)
        std::function<void()> holidaySpread;     // "Esalonare CO"
        std::function<void()> bonusHours;        // "Ore sporuri"
    };
    Hooks hooks;

    // The medical certificates of the person (the list on the right): the certificate window
    // that adds and changes them (set by the registration; without it "&Adauga" and "&Modifica"
    // do nothing) and the viewer of "Listeaza baza de calcul" (the program's preview unless a
    // test gives another).
    TfConcediiMedicale* certificateWindow = nullptr;
    std::function<int(rr::preview::Report&)> showReport;

    // The summary of the person's certificates of the month by payer, with the overlap check;
    // its day total feeds the correlation check. Nothing while a certificate is being edited.
    void ShowMedicalLeaveSummary();
    // After a certificate was added or changed: the 90-day question of its chain.
    void CheckOver90Days();
    void AddCertificate();
    void ChangeCertificate();
    void DeleteCertificate();
    void PrintCertificateBase();
    long long MedicalDaysTotal() const { return medicalDaysTotal_; }
    QString MedicalLeaveSummaryHtml() const { return summaryHtml_; }

    explicit TfPontajSalarizare(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPontajSalarizare() override;

    // Shown modally over the section's pay lines that qSalarizare holds, in list mode.
    void ShowForSection();
    // Shown modally for one person (qSalarizare positioned on him), in edit mode.
    void ShowForPerson(long long idpers);
    // The single-person mode for the next shows (the per-employee window is showing).
    void SetSinglePerson(bool on) { singlePerson_ = on; }

    void SetEditMode(bool on);
    bool EditMode() const { return editMode_; }
    int CorrelationResult() const { return correlationResult_; }
    // "&De acord (F12)" and "A&nuleaza (Esc)".
    void Confirm();
    void Cancel();
    // Enables the buttons whose hooks are set (done at every show as well).
    void UpdateButtons();

    // Closing re-opens the twelve-month pay lines, so that other windows see the new values.
    void done(int result) override;

    Ui::TfPontajSalarizare* ui() const { return ui_.get(); }
    PayLineEditSession& session() { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void rereadCertificate();
    void bindFields();
    void applyShow();
    void enterInField(QWidget* field);
    void leaveField(QWidget* field);
    // Runs the check and shows its panels; false when a field's text was refused.
    bool runCorrelation(bool quick);
    void focusNext();
    void setPanelColour(int bgr);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfPontajSalarizare> ui_;
    PayLineEditSession session_;
    PayLineFieldRules rules_;
    bool editMode_ = false;
    bool singlePerson_ = false;
    int correlationResult_ = 0;
    CorrelationPanels panels_;
    void openCertificates();
    void updateCertificateButtons();
    bool certificateKey(QKeyEvent* k);

    long long medicalDaysTotal_ = 0;
    // the month's certificate days by payer, as the summary added them: unpaid, employer, fund,
    // accident employer, accident fund
    std::array<long long, 5> certificateDays_{};
    void carryCertificateDays();
    QString summaryHtml_;
    bool inRule_ = false;
    bool busyAdd_ = false;
    bool busyPrint_ = false;
};

} // namespace rr::attendance
