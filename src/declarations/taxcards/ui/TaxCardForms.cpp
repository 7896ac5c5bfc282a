#include "declarations/taxcards/ui/TaxCardForms.h"

#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "personnel/PersonnelForms.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "shell/ui/FileDialogs.h"
#include "shell/ui/FormRegistry.h"
#include "shell/ui/Program.h"

namespace rr::declarations::taxcards {

TfFiseFiscale* fFiseFiscale = nullptr;

void RegisterTaxCardForms()
{
    // after the choosers it asks with, before the reporting menu
    RegisterForm(4670, "TfFiseFiscale", [](QWidget* main) {
        auto& rf = rr::reference::referenceForms();
        TfFiseFiscale::Choosers c{rf.fCereSectii, rf.fCereSalariat, rf.fSelSectie, rr::personnel::personnelForms().fSelPersoane};
        auto* form = new TfFiseFiscale(rr::program().dm(), rr::program().modules->extra_dm(), c, main);
        form->askFolder = [form]() -> std::optional<std::string> {
            const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString());
            if (folder.isEmpty()) return std::nullopt;
            return folder.toStdString();
        };
        form->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        fFiseFiscale = form;
    });
}

} // namespace rr::declarations::taxcards
