#include "declarations/insurance/ui/InsuranceForms.h"

#include "declarations/insurance/ui/TfConcediiRectificate.h"
#include "declarations/insurance/ui/TfCumulFirme.h"
#include "declarations/insurance/Cumulation.h"
#include "declarations/insurance/CumulatedContributions.h"
#include "declarations/insurance/ui/TfDecItm.h"
#include "declarations/insurance/ui/TfPensii.h"
#include "declarations/insurance/ui/TfPersRec.h"
#include "declarations/insurance/ui/TfRectificativa.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/insurance/ui/TfSanatate.h"
#include "declarations/insurance/ui/TfSomaj.h"
#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/taxcards/ui/TaxCardForms.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "data/DataModules.h"
#include "payroll/RunSupport.h"
#include "personnel/PersonnelForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "preview/ui/PreviewForms.h"
#include "personnel/TfMeniuPersonal.h"
#include "ground/Installation.h"
#include "shell/ui/FileDialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QPointer>

namespace rr::declarations::insurance {

TfRaportari* fRaportari = nullptr;
TfSomaj* fSomaj = nullptr;
TfPensii* fPensii = nullptr;
TfDecItm* fDecItm = nullptr;
TfPersRec* fPersRec = nullptr;
TfRectificativa* fRectificativa = nullptr;
TfConcediiRectificate* fConcediiRectificate = nullptr;
TfSanatate* fSanatate = nullptr;
TfCumulFirme* fCumulFirme = nullptr;

namespace {

// The chooser of a save's folder and the preview of a printed annex, as every declaration form
// of the menu has them.
template <class Form>
void AskFolderAndPreview(Form* form)
{
    form->askFolder = [form]() -> std::optional<std::string> {
        const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString());
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    form->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
}

} // namespace

void OpenRectifications()
{
    auto* picker = rr::reference::referenceForms().fSelSectie;
    if (!picker || !fPersRec) return;
    rr::data::Tdm& dm = rr::program().dm();
    rr::payroll::SectionFilter filter(dm);   // off again on every way out
    // the chooser by itself, not through the usage log
    if (picker->exec() != QDialog::Accepted) return;
    filter.set(picker->chosenId());
    ShowFormModal(*fPersRec);
}

void RegisterInsuranceForms()
{
    RegisterForm(4660, "TfSomaj", [](QWidget* main) {
        auto* form = new TfSomaj(rr::program().dm(), main);
        form->templateFolder = rr::installationFile("data");
        AskFolderAndPreview(form);
        fSomaj = form;
    });
    RegisterForm(4672, "TfPensii", [](QWidget* main) {
        auto* form = new TfPensii(rr::program().dm(), main);
        form->templateFolder = rr::installationFile("data");
        AskFolderAndPreview(form);
        fPensii = form;
    });
    RegisterForm(4673, "TfDecItm", [](QWidget* main) {
        auto* form = new TfDecItm(rr::program().dm(), main);
        AskFolderAndPreview(form);
        fDecItm = form;
    });
    RegisterForm(4661, "TfConcediiRectificate", [](QWidget* main) {
        fConcediiRectificate = new TfConcediiRectificate(rr::program().dm(), main);
    });
    RegisterForm(4662, "TfRectificativa", [](QWidget* main) {
        fRectificativa = new TfRectificativa(rr::program().dm(), fConcediiRectificate, main);
    });
    RegisterForm(4663, "TfPersRec", [](QWidget* main) { fPersRec = new TfPersRec(rr::program().dm(), fRectificativa, main); });
    RegisterForm(4670, "TfSanatate", [](QWidget* main) {
        auto* form = new TfSanatate(rr::program().dm(), main);
        form->templateFolder = rr::installationFile("data");
        AskFolderAndPreview(form);
        if (!rr::program().formatDataScurtSistem.isEmpty())
            form->shortDateFormat = rr::program().formatDataScurtSistem.toStdString();
        fSanatate = form;
    });
    RegisterForm(4676, "TfCumulFirme", [](QWidget* main) {
        auto* form = new TfCumulFirme(rr::program().dm(), rr::program().modules->extra_dm(), main);
        form->templateFolder = rr::installationFile("data");
        form->askFolder = [form]() -> std::optional<std::string> {
            const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString());
            if (folder.isEmpty()) return std::nullopt;
            return folder.toStdString();
        };
        form->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        form->showContributions = [](const CumulationRun& run) {
            ShowCumulatedContributions(rr::program().dm(), run.viramente,
                                       [](rr::preview::Report& report) { rr::preview::PreviewReport(report); });
        };
        fCumulFirme = form;
    });
    // after the forms its buttons open
    RegisterForm(4690, "TfRaportari", [](QWidget* main) {
        TfRaportari::Openers o;
        if (fSomaj) o.somaj = [] { if (fSomaj) ShowFormModal(*fSomaj); };
        if (fPensii) o.pensii = [] { if (fPensii) ShowFormModal(*fPensii); };
        if (fDecItm) o.itm = [] { if (fDecItm) ShowFormModal(*fDecItm); };
        if (fSanatate) o.sanatate = [] { ShowFormModal(*fSanatate); };
        if (fCumulFirme) o.cumul = [] { ShowFormModal(*fCumulFirme); };
        if (fPersRec && rr::reference::referenceForms().fSelSectie) o.rectificari = [] { OpenRectifications(); };
        if (taxcards::fFiseFiscale) o.fiseFiscale = [] { ShowFormModal(*taxcards::fFiseFiscale); };
        if (rr::declarations::d112::fDeclUnica)
            o.declUnica = [] { ShowFormModal(*rr::declarations::d112::fDeclUnica); };
        auto& pf = rr::personnel::personnelForms();
        if (pf.fMeniuPersonal) o.meniuPersonal = [&pf] { ShowFormModal(*pf.fMeniuPersonal); };
        fRaportari = new TfRaportari(std::move(o), main);
    });
    RegisterMainMenu(4, []() -> QDialog* { return fRaportari; });
}

} // namespace rr::declarations::insurance
