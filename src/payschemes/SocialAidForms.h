#pragma once
// The windows of the social aid paid to beneficiaries outside the payroll, and the incentive
// split of an employee:
//   TfModulAjutorSocial    the social-aid menu of the modules menu (key 1): 1 the beneficiaries,
//                          2 the month's amounts, 3 the statement;
//   TfAjutorSocial         "AjutorSocial": the beneficiaries on the reference editor pattern, with
//                          the co-insured persons of the beneficiary being edited;
//   TfCoasigurati_sociali  "Coasigurati ajutor social": one co-insured person;
//   TfStatSocial           "StatSocial": the month's percentage, the recompute, one
//                          beneficiary's amounts and the transfer to card;
//   Tfdefalcarestimulente  "Actualizare Stimulente": the incentive rows of one employee and month,
//                          opened by "Defalcare Stimulente" of the incentives window.
// The work of several rows is in SocialAid.h (no window code); a visitor changes nothing.

#include "payschemes/TfAjutorSocial.h"
#include "payschemes/TfCoasigurati_sociali.h"
#include "payschemes/TfStatSocial.h"
#include "payschemes/Tfdefalcarestimulente.h"
#include "reference/ReferenceEditor.h"
#include "shell/ui/BaseDialog.h"
#include "shell/ui/MenuForm.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QProgressBar;
class QFrame;
class QGroupBox;

namespace rr::data { class Tdm; }
namespace rr::controls {
class VeskoGrid;
class DbEdit;
class DbCheckBox;
class DbComboBox;
class TODBAutoCompletitionEdit;
}
namespace rr::preview { class Report; }
namespace rr::reference { class TNav; }

namespace rr::payschemes {

class TfContracteCercetare;
class TfCereZiua;

class TfModulAjutorSocial : public rr::MenuForm {
    Q_OBJECT
public:
    struct Forms {
        TfAjutorSocial* fAjutorSocial = nullptr;
        TfStatSocial* fStatSocial = nullptr;
    };
    TfModulAjutorSocial(rr::data::Tdm& dm, Forms forms, QWidget* parent = nullptr);

    // Receives the prepared statement (the preview by default; the tests keep it).
    std::function<void(rr::preview::Report&)> showReport;

    void VeskoButton8Click();   // 1 "Beneficiari ajutor social"
    void VeskoButton1Click();   // 2 "Sume ajutor social"
    void VeskoButton2Click();   // 3 "Borderou ajutor social"

private:
    rr::data::Tdm& dm_;
    Forms forms_;
};

// The windows, created once after the modules menu and the incentives window, which they give
// the opener of key 1 and the split of "Defalcare Stimulente".
struct SocialForms {
    TfCoasigurati_sociali* fCoasigurati_sociali = nullptr;
    TfAjutorSocial* fAjutorSocial = nullptr;
    TfStatSocial* fStatSocial = nullptr;
    TfModulAjutorSocial* fModulAjutorSocial = nullptr;
    Tfdefalcarestimulente* fdefalcarestimulente = nullptr;
    TfContracteCercetare* fContracteCercetare = nullptr;
    TfCereZiua* fCereZiua = nullptr;
};
SocialForms& socialForms();
void RegisterSocialForms();

} // namespace rr::payschemes
