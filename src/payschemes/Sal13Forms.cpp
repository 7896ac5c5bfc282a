#include "payschemes/Sal13Forms.h"

#include "ground/ModuleMenu.h"
#include "payroll/PayrunOperationsForms.h"
#include "payschemes/TfModulSal13.h"
#include "payschemes/TfProcentAn.h"
#include "payschemes/TfSal13.h"
#include "reference/ReferenceForms.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

Sal13Forms& sal13Forms()
{
    static Sal13Forms forms;
    return forms;
}

void RegisterSal13Forms()
{
    RegisterForm(4613, "TfProcentAn", [](QWidget* main) { sal13Forms().fProcentAn = new TfProcentAn(rr::program().dm(), main); });
    RegisterForm(4614, "TfSal13", [](QWidget* main) { sal13Forms().fSal13 = new TfSal13(rr::program().dm(), main); });
    RegisterForm(4615, "TfModulSal13", [](QWidget* main) {
        auto& s = sal13Forms();
        auto& r = rr::reference::referenceForms();
        TfModulSal13::Forms forms{r.fSelSectie, r.fCereSectii, rr::payroll::payrunOperationForms().fCerePerioada, s.fSal13,
                                  s.fProcentAn};
        s.fModulSal13 = new TfModulSal13(rr::program().dm(), forms, main);
        if (auto* menu = rr::TheModuleMenu()) menu->setSal13Opener([&s] { ShowFormModal(*s.fModulSal13); });
    });
}

} // namespace rr::payschemes
