#include "exchange/ExchangeForms.h"

#include "admin/AdminForms.h"
#include "admin/TfIntegritate.h"
#include "exchange/TfModulPreluari.h"
#include "exchange/TfModule.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareCentreCost.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TfTrepteIerarhice.h"
#include "ground/ModuleMenu.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::exchange {

TfModule*& fModule()
{
    static TfModule* form = nullptr;
    return form;
}

void RegisterExchangeForms()
{
    RegisterForm(4600, "TfModule", [](QWidget* main) {
        auto& r = rr::reference::referenceForms();
        TfModule::Openers o;
        if (r.fFunctii) o.functii = [&r] { ShowFormModal(*r.fFunctii); };
        if (r.fGrila) o.grila = [&r] { ShowFormModal(*r.fGrila); };
        if (r.fActualizareLocalitati) o.localitati = [&r] { ShowFormModal(*r.fActualizareLocalitati); };
        if (r.fTrepteIerarhice) o.trepteIerarhice = [&r] { ShowFormModal(*r.fTrepteIerarhice); };
        if (r.fActualizareCentreCost) o.centreCost = [&r] { ShowFormModal(*r.fActualizareCentreCost); };
        o.meniuPersonal = r.openMeniuPersonal;
        fModule() = new TfModule(rr::program().dm(), std::move(o), main);
        // "Corectare date" of the takeover menu: the repair form.
        if (rr::admin::TfIntegritate* repairs = rr::admin::administrationForms().fIntegritate) {
            TfModulPreluari* takeover = fModule()->fModulPreluari();
            takeover->setAction(takeover->button("D"), [repairs] { ShowFormModal(*repairs); });
        }
    });
    RegisterMainMenu(9, []() -> QDialog* { return fModule(); });
    // The subsystems give the menu their windows through the ground's registry.
    RegisterModuleMenu([]() -> rr::ModuleMenu* { return fModule(); });
}

} // namespace rr::exchange
