#include "payroll/AdvanceForms.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "payroll/Advance.h"
#include "payroll/AdvanceRun.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/PayrunOperationsForms.h"
#include "payroll/TfActualizareAvans.h"
#include "payroll/TfAvans.h"
#include "ground/ui/TfCereValoare.h"
#include "payroll/TfOreAvans.h"
#include "payroll/TfSelProiect.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfMeniuPersonal.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include "ui_TfCereValoare.h"

#include <memory>

namespace rr::payroll {

AdvanceForms& advanceForms()
{
    static AdvanceForms forms;
    return forms;
}

namespace {

rr::data::Tdm& dm() { return rr::program().modules->dm(); }

void connectRun(AdvanceRun& run)
{
    auto& r = rr::reference::referenceForms();
    AdvancePrompts& p = run.prompts;
    p.sections = [&r]() -> std::optional<std::vector<long long>> {
        if (!r.fCereSectii || ShowFormModal(*r.fCereSectii) != QDialog::Accepted) return std::nullopt;
        return r.fCereSectii->chosenIds();
    };
    p.payment = []() -> std::optional<int> {
        auto* q = rr::preview::fAltaIntrebare;
        if (!q) return std::nullopt;
        q->setItems({"oricare", "doar prin casierie", "doar prin banca"});
        if (ShowFormModal(*q) != QDialog::Accepted) return std::nullopt;
        return q->itemIndex();
    };
    p.holidayDay = []() -> std::optional<long long> {
        TfCereValoare* prompt = payrunOperationForms().fCereValoare;
        if (!prompt) return std::nullopt;
        prompt->WorkedDaysMode = false;
        prompt->LeaveDaysMode = 0;
        prompt->MonthMode = 0;
        prompt->ui()->Label1->setText(QStringLiteral("Ziua acordarii avans odihna"));
        if (ShowFormModal(*prompt) != QDialog::Accepted) return std::nullopt;
        return prompt->value();
    };
    p.project = []() -> std::optional<AdvancePrompts::Project> {
        TfSelProiect* picker = otherStatementsForms().fSelProiect;
        if (!picker || ShowFormModal(*picker) != QDialog::Accepted) return std::nullopt;
        return AdvancePrompts::Project{picker->chosenId(), picker->chosenName()};
    };
    run.preview = [](rr::preview::Report& report) { return rr::preview::PreviewReport(report); };
}

} // namespace

void RegisterAdvanceForms()
{
    AdvanceForms& f = advanceForms();
    RegisterForm(4470, "AdvanceRun", [&f](QWidget*) {
        static std::unique_ptr<AdvanceRun> run;
        run = std::make_unique<AdvanceRun>(dm(), rr::program().modules->createExtra());
        f.run = run.get();
        connectRun(*f.run);
    });
    RegisterForm(4472, "TfOreAvans", [&f](QWidget* main) { f.fOreAvans = new TfOreAvans(dm(), main); });
    RegisterForm(4474, "TfActualizareAvans", [&f](QWidget* main) {
        f.fActualizareAvans = new TfActualizareAvans(dm(), *f.run, main);
        f.fActualizareAvans->fOreAvans = f.fOreAvans;
        f.fActualizareAvans->choosePersons = []() -> std::optional<std::vector<long long>> {
            auto* chooser = rr::reference::referenceForms().fCereSalariat;
            if (!chooser) return std::nullopt;
            chooser->DeclarationMode = false;
            if (ShowFormModal(*chooser) != QDialog::Accepted) return std::nullopt;
            return chooser->chosenIds();
        };
        // The per-employee window's "&Avans": the entry over the person's section.
        if (auto* menu = rr::personnel::personnelForms().fMeniuPersonal) {
            menu->openers.avans = [&f] {
                if (rr::data::RefusedToVisitor(dm())) return;
                ShowFormModal(*f.fActualizareAvans);
            };
            menu->UpdateItems();
        }
    });
    RegisterForm(4476, "TfAvans", [&f](QWidget* main) {
        auto& pf = rr::personnel::personnelForms();
        TfAvans::Openers o;
        o.fSelSectie = rr::reference::referenceForms().fSelSectie;
        o.actualizareAvans = [&f] { ShowFormModal(*f.fActualizareAvans); };
        if (pf.fMeniuPersonal) o.meniuPersonal = [&pf] { ShowFormModal(*pf.fMeniuPersonal); };
        o.projects = otherStatementsForms().fSelProiect != nullptr;
        f.fAvans = new TfAvans(dm(), *f.run, std::move(o), main);
    });
    RegisterMainMenu(1, [&f]() -> QDialog* { return f.fAvans; });
}

} // namespace rr::payroll
