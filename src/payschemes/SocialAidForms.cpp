#include "payschemes/SocialAidForms.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/OtherStatements.h"
#include "payschemes/Incentives.h"
#include "payschemes/ResearchForms.h"
#include "payschemes/SocialAid.h"
#include "payschemes/TfStimulente.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "reference/TfCaseSanatate.h"
#include "shell/Define.h"
#include "shell/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::payschemes {

using rr::data::DatasetState;
using rr::data::Value;
using rr::reference::TNav;

// ---------------------------------------------------------------- TfModulAjutorSocial

TfModulAjutorSocial::TfModulAjutorSocial(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : MenuForm("Ajutor social", 3, parent), dm_(dm), forms_(forms)
{
    setObjectName("fModulAjutorSocial");
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    addButton("1", "Beneficiari ajutor social", [this] { VeskoButton8Click(); });
    addButton("2", "Sume ajutor social", [this] { VeskoButton1Click(); });
    addButton("3", "Borderou ajutor social", [this] { VeskoButton2Click(); });
}

void TfModulAjutorSocial::VeskoButton8Click()
{
    if (!forms_.fAjutorSocial) return;
    forms_.fAjutorSocial->fillBanks();
    rr::ShowFormModal(*forms_.fAjutorSocial);
}

void TfModulAjutorSocial::VeskoButton1Click()
{
    if (forms_.fStatSocial) rr::ShowFormModal(*forms_.fStatSocial);
}

void TfModulAjutorSocial::VeskoButton2Click()
{
    auto& q = dm_.qManevra;
    q.close();
    q.setSql(SocialAidStatementSql(dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent));
    if (!rr::BaseDialog::Guard([&] { q.open(); })) return;
    TqStatSocial r(dm_, &q);
    rr::BaseDialog::Guard([&] { r.fillLabels(); });
    if (showReport) showReport(r);
    q.close();
}

// ---------------------------------------------------------------- registration

SocialForms& socialForms()
{
    static SocialForms forms;
    return forms;
}

void RegisterSocialForms()
{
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
        if (auto* menu = rr::exchange::fModule()) menu->setAjutorSocialOpener([&s] { rr::ShowFormModal(*s.fModulAjutorSocial); });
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
