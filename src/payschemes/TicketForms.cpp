#include "payschemes/TicketForms.h"

#include "ground/ModuleMenu.h"
#include "payschemes/TfSerii.h"
#include "payschemes/TfTichete.h"
#include "payschemes/TfTicheteEcran.h"
#include "reference/ReferenceForms.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

TicketForms& ticketForms()
{
    static TicketForms forms;
    return forms;
}

void RegisterTicketForms()
{
    RegisterForm(4610, "TfSerii", [](QWidget* main) { ticketForms().fSerii = new TfSerii(main); });
    RegisterForm(4611, "TfTichete", [](QWidget* main) { ticketForms().fTichete = new TfTichete(rr::program().dm(), main); });
    RegisterForm(4612, "TfTicheteEcran", [](QWidget* main) {
        auto& t = ticketForms();
        auto& r = rr::reference::referenceForms();
        TfTicheteEcran::Forms forms{r.fSelSectie, r.fCereSectii, r.fCereSalariat, t.fTichete, t.fSerii};
        t.fTicheteEcran = new TfTicheteEcran(rr::program().dm(), forms, main);
        if (auto* menu = rr::TheModuleMenu()) menu->setTicheteOpener([&t] { ShowFormModal(*t.fTicheteEcran); });
    });
}

} // namespace rr::payschemes
