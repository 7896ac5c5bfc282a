#include "declarations/taxcards/ui/TaxCardForms.h"

#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfErori.h"
#include "declarations/d205/ui/D205Forms.h"

#include "personnel/PersonnelForms.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "reference/ReferenceForms.h"
#include "shell/ui/FileDialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::declarations::taxcards {

TfFiseFiscale* fFiseFiscale = nullptr;

void RegisterTaxCardForms()
{
    // after the choosers it asks with, before the reporting menu
    RegisterForm(4674, "TfFiseFiscale", [](QWidget* main) {
        auto& rf = rr::reference::referenceForms();
        TfFiseFiscale::Choosers c{rf.fCereSectii, rf.fCereSalariat, rf.fSelSectie, rr::personnel::personnelForms().fSelPersoane};
        auto* form = new TfFiseFiscale(rr::program().dm(), rr::program().modules->extra_dm(), c, main);
        form->askFolder = [form]() -> std::optional<std::string> {
            const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString());
            if (folder.isEmpty()) return std::nullopt;
            return folder.toStdString();
        };
        form->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        form->decl205 = rr::declarations::d205::fDecl205;
        form->showErrors = [](const std::string& caption, const std::vector<std::string>& lines) {
            if (auto* w = rr::declarations::d112::fErori) {
                w->fill(caption, lines);
                rr::ShowFormModal(*w);
            }
        };
        form->waitWindow = [](bool shown) {
            rr::preview::TfAsteptati& w = rr::preview::WaitWindowForm();
            if (shown) w.showNow(); else w.close();
        };
        fFiseFiscale = form;
    });
}

} // namespace rr::declarations::taxcards
