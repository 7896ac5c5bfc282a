#include "payschemes/SocialAidForms.h"

#include "data/Tdm.h"
#include "ground/ModuleMenu.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/OtherStatements.h"
#include "payroll/TfSelProiect.h"
#include "payschemes/TfAlteState.h"
#include "payschemes/TfStimulente.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCaseSanatate.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QLabel>

namespace rr::payschemes {

// ---------------------------------------------------------------- registration

SocialForms& socialForms()
{
    static SocialForms forms;
    return forms;
}

void RegisterSocialForms()
{
    // The incentives editor and the other payrolls' choice of the pay-run menu's other
    // statements, created in the pay run's order (after its work-point picker).
    auto& other = rr::payroll::otherStatementsForms();
    RegisterForm(4445, "TfStimulente", [&other](QWidget* main) {
        other.fStimulente = new TfStimulente(rr::program().dm(), main);
        other.openIncentives = [&other] {
            if (other.fStimulente) rr::ShowFormModal(*other.fStimulente);
        };
    });
    RegisterForm(4446, "TfAlteState", [&other](QWidget* main) {
        other.fAlteState = new TfAlteState(rr::program().dm(), main);
        other.fAlteState->pickWorkPoint = [&other]() -> std::optional<std::pair<long long, std::string>> {
            if (!other.fSelPunctLucru || rr::ShowFormModal(*other.fSelPunctLucru) != QDialog::Accepted) return std::nullopt;
            return std::make_pair(other.fSelPunctLucru->chosenId(), other.fSelPunctLucru->chosenName());
        };
        other.chooseOtherPayroll = [&other]() -> std::optional<rr::payroll::OtherPayrollChoice> {
            if (!other.fAlteState || rr::ShowFormModal(*other.fAlteState) != QDialog::Accepted) return std::nullopt;
            return other.fAlteState->choice();
        };
    });
    RegisterForm(4616, "TfCoasigurati_sociali", [](QWidget* main) {
        socialForms().fCoasigurati_sociali = new TfCoasigurati_sociali(rr::program().dm(), main);
    });
    RegisterForm(4617, "TfAjutorSocial", [](QWidget* main) {
        auto& s = socialForms();
        s.fAjutorSocial = new TfAjutorSocial(rr::program().dm(), s.fCoasigurati_sociali,
                                             rr::reference::referenceForms().fCaseSanatate, main);
    });
    RegisterForm(4618, "TfStatSocial", [](QWidget* main) { socialForms().fStatSocial = new TfStatSocial(rr::program().dm(), main); });
    RegisterForm(4619, "TfModulAjutorSocial", [](QWidget* main) {
        auto& s = socialForms();
        s.fModulAjutorSocial = new TfModulAjutorSocial(rr::program().dm(), {s.fAjutorSocial, s.fStatSocial}, main);
        if (auto* menu = rr::TheModuleMenu()) menu->setAjutorSocialOpener([&s] { rr::ShowFormModal(*s.fModulAjutorSocial); });
    });
    RegisterForm(4625, "Tfdefalcarestimulente", [](QWidget* main) {
        auto& s = socialForms();
        s.fdefalcarestimulente = new Tfdefalcarestimulente(rr::program().dm(), main);
        if (auto* incentives = rr::payroll::otherStatementsForms().fStimulente)
            incentives->splitIncentives = [&s](const std::string& name) {
                s.fdefalcarestimulente->numepersoana->setText(QString::fromStdString(name));
                rr::ShowFormModal(*s.fdefalcarestimulente);
            };
    });
    RegisterForm(4626, "TfContracteCercetare", [](QWidget* main) {
        socialForms().fContracteCercetare = new TfContracteCercetare(rr::program().dm(), main);
    });
    RegisterForm(4627, "TfCereZiua", [](QWidget* main) {
        auto& s = socialForms();
        s.fCereZiua = new TfCereZiua(rr::program().dm(), s.fContracteCercetare, main);
        // "Stat plata sume cercetare" asks per contract or per day first.
        if (auto* run = rr::payroll::otherStatementsForms().other)
            run->prompts.researchOption = [&s]() -> std::optional<std::string> {
                if (rr::ShowFormModal(*s.fCereZiua) != QDialog::Accepted) return std::nullopt;
                return s.fCereZiua->heading();
            };
    });
}

} // namespace rr::payschemes
