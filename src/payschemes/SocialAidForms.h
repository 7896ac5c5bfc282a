#pragma once
// The windows of the social aid paid to beneficiaries outside the payroll, the incentive split
// of an employee and the research contracts, each in its own files:
//   TfModulAjutorSocial    the social-aid menu of the modules menu (key 1): 1 the beneficiaries,
//                          2 the month's amounts, 3 the statement;
//   TfAjutorSocial         "AjutorSocial": the beneficiaries on the reference editor pattern, with
//                          the co-insured persons of the beneficiary being edited;
//   TfCoasigurati_sociali  "Coasigurati ajutor social": one co-insured person;
//   TfStatSocial           "StatSocial": the month's percentage, the recompute, one
//                          beneficiary's amounts and the transfer to card;
//   Tfdefalcarestimulente  "Actualizare Stimulente": the incentive rows of one employee and month,
//                          opened by "Defalcare Stimulente" of the incentives window;
//   TfContracteCercetare   "Contracte cercetare": the research contracts;
//   TfCereZiua             "Optiuni stat sume cercetare": the research statement's options.
// Here they are created once at start-up and joined to the windows that open them. The work of
// several rows is in SocialAid.h (no window code); a visitor changes nothing.

#include "payschemes/TfAjutorSocial.h"
#include "payschemes/TfCereZiua.h"
#include "payschemes/TfCoasigurati_sociali.h"
#include "payschemes/TfContracteCercetare.h"
#include "payschemes/TfModulAjutorSocial.h"
#include "payschemes/TfStatSocial.h"
#include "payschemes/Tfdefalcarestimulente.h"

namespace rr::payschemes {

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
