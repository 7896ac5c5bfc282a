#include "payschemes/ConventionForms.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/ModuleMenu.h"
#include "payschemes/Conventions.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfCaseSanatate.h"
#include "ground/ui/BaseDialog.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

// ---------------------------------------------------------------- registration

ConventionForms& conventionForms()
{
    static ConventionForms forms;
    return forms;
}

void OpenConventionPersons(rr::data::Tdm& dm, ConventionForms& forms)
{
    if (!forms.fdda) return;
    bool sections = false;
    BaseDialog::Guard([&] {
        if (!dm.tSectiiConventii.active()) dm.tSectiiConventii.open();
        else dm.tSectiiConventii.refresh();
        sections = UseConventionSections(dm);
    });
    if (sections && forms.fSelSectiiConventii) {
        if (ShowFormModal(*forms.fSelSectiiConventii) != QDialog::Accepted || dm.tSectiiConventii.isEmpty()) return;
        const long long id = dm.tSectiiConventii.field("id").asLargeInt();
        forms.fdda->setSection(id, dm.tSectiiConventii.field("denumire").asString());
        dm.tdda.setFilter("idsectie = " + std::to_string(id));
        dm.tdda.setFiltered(true);
        ShowFormModal(*forms.fdda);
        dm.tdda.setFilter("");
        dm.tdda.setFiltered(false);
        forms.fdda->setSection(std::nullopt, {});
        return;
    }
    dm.tdda.setFilter("");
    dm.tdda.setFiltered(false);
    forms.fdda->setSection(std::nullopt, {});
    ShowFormModal(*forms.fdda);
}

void RegisterConventionForms()
{
    RegisterForm(4620, "TfDateAn", [](QWidget* main) { conventionForms().fDateAn = new TfDateAn(rr::program().dm(), main); });
    RegisterForm(4621, "TfSelSectiiConventii", [](QWidget* main) {
        conventionForms().fSelSectiiConventii = new TfSelSectiiConventii(rr::program().dm(), main);
    });
    RegisterForm(4622, "TfSectiiConventii", [](QWidget* main) {
        conventionForms().fSectiiConventii = new TfSectiiConventii(rr::program().dm(), main);
    });
    RegisterForm(4623, "Tfdda", [](QWidget* main) {
        auto& f = conventionForms();
        auto& r = rr::reference::referenceForms();
        Tfdda::Forms forms{f.fDateAn, r.fActualizareBanciForm, r.fCaseSanatate};
        f.fdda = new Tfdda(rr::program().dm(), forms, main);
        if (auto* menu = rr::TheModuleMenu())
            menu->setConventionOpeners([&f] { OpenConventionPersons(rr::program().dm(), f); },
                                       [&f] { if (f.fSectiiConventii) ShowFormModal(*f.fSectiiConventii); });
    });
}

} // namespace rr::payschemes
