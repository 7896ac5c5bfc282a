#pragma once
// The certificates window (fAdeverinte, "Listare adeverinte"): the employees of the section the
// opener filtered to, in the grid `dbg`, and under them the choices of certificate, the months
// edit, the reference date and the one command "&Listeaza", which makes the chosen certificate
// for the grid's current employee: five filled from templates and reviewed before the print,
// five printed through report definitions (rapoarte) from the memory tables below.
//
// The command's guard: while a certificate is being made (its dialogs open) a second click does
// nothing; the guard is released on every way out, a cancel, a refusal or an error.
//
// Keys: Enter in the grid is the choice mode (caption "Adeverinta pentru : " and the name, focus
// on the first choice), Esc closes; on a choice or the command Enter moves on as Tab does and
// Esc is the list mode again.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "personnel/PersonnelDocuments.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

class QDateEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace rr::data { class Tdm; class MemoryDataset; }
namespace rr::controls { class VeskoGrid; }

namespace rr::preview { class TfAltaIntrebare; class ReportRunner; }

namespace rr::personnel {

// The registration questions of the designed certificates, on the choice dialog without
// options: "Nr. de inregistrare", "Data" and, for the net income certificate, "a-i servi la
// ...." stand in its inputs as prompts. However the dialog closes, a text changed from its
// prompt is the report's param16, param17, param18; one left as its prompt gives "".
struct Registration {
    std::string param16, param17, param18;
};
Registration AskRegistration(rr::preview::TfAltaIntrebare& question, bool withPurpose);

class TqAdeverinta;
class TqAdeverintaVenit;
class TfZileCM;
class TfSelCateLuni;
class TqrAdevarinataFisa;

class TfAdeverinte : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfAdeverinte(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAdeverinte() override;

    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    // salariat, venit, cm, co, medic, sanatate, fisa, stagiucotizare, adev_somaj, adev_car
    QRadioButton* choice(const char* name) const;
    QPushButton* b1() const { return b1_; }
    QSpinBox* months() const { return months_; }
    QDateEdit* referenceDate() const { return referenceDate_; }
    // The command's guard: 0 idle, 1 while a certificate is being made.
    int guard() const { return guard_; }

    void b1Click();
    void SetChoiceMode(bool choice);

    // The report forms of the certificates.
    TqAdeverinta& qAdeverintaSalariat();
    TqAdeverintaVenit& qAdeverintaVenit();
    // The leave-days prompt of the leave request (it keeps its texts between uses).
    TfZileCM& fZileCM();
    // The months picker of the family-doctor certificate.
    TfSelCateLuni& fSelCateLuni();
    // The text form of the net income certificate.
    TqrAdevarinataFisa& qrAdevarinataFisa();
    // The choice dialog of the designed certificates: questionDialog when set, else the
    // program's fAltaIntrebare (one of the window's own without it).
    rr::preview::TfAltaIntrebare* questionDialog = nullptr;
    rr::preview::TfAltaIntrebare& question();
    // The report runner: runner when set, else the program's fPreview.
    rr::preview::ReportRunner* runner = nullptr;

    // The memory tables of the designed certificates, as the last run left them.
    rr::data::MemoryDataset& memDataAngajat() { return *memDataAngajat_; }
    rr::data::MemoryDataset& memDataStagiuCM() { return *memDataStagiuCM_; }
    rr::data::MemoryDataset& datesuspendare() { return *datesuspendare_; }
    rr::data::MemoryDataset& memmedfam() { return *memmedfam_; }
    rr::data::MemoryDataset& memDataVenit() { return *memDataVenit_; }
    // The contribution months of the unemployment certificate, as the last run left them.
    rr::data::MemoryDataset& contributionMonths() { return *contributionMonths_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    documents::Row company();
    std::filesystem::path dataFolder() const;
    void employeeCertificate();
    void incomeCertificate();
    void healthCertificate();
    void leaveRequest();
    void insuredCertificate();
    void familyDoctorCertificate();
    void sickLeaveBaseCertificate();
    void unemploymentCertificate();
    void netIncomeCertificate();
    void netIncomeTextForm(const documents::Row& employee, int months);
    void mutualAidCertificate();
    rr::preview::ReportRunner& reportRunner();
    // memDataAngajat emptied and given the employee's identity row.
    void fillIdentity(const documents::Row& employee);
    documents::Row currentEmployee();
    // The firm header's pictures of the working month (their errors shown).
    void loadWithPictures(TqAdeverinta& report, const std::string& rtf, const documents::Row& firm);

    rr::data::Tdm& dm_;
    rr::controls::VeskoGrid* dbg_ = nullptr;
    QPushButton* b1_ = nullptr;
    QPushButton* close_ = nullptr;
    QSpinBox* months_ = nullptr;
    QDateEdit* referenceDate_ = nullptr;
    int guard_ = 0;
    std::unique_ptr<TqAdeverinta> qAdeverintaSalariat_;
    std::unique_ptr<TqAdeverintaVenit> qAdeverintaVenit_;
    TfZileCM* fZileCM_ = nullptr;
    TfSelCateLuni* fSelCateLuni_ = nullptr;
    rr::preview::TfAltaIntrebare* ownQuestion_ = nullptr;
    std::unique_ptr<TqrAdevarinataFisa> qrAdevarinataFisa_;
    std::unique_ptr<rr::data::MemoryDataset> memDataAngajat_, memDataStagiuCM_, datesuspendare_, memmedfam_, memDataVenit_,
        contributionMonths_;
};

} // namespace rr::personnel
