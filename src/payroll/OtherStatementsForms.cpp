#include "payroll/OtherStatementsForms.h"

#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "payroll/OtherStatements.h"
#include "payroll/PayrollForms.h"
#include "payroll/TfAlteSume.h"
#include "payroll/TfIntrebare.h"
#include "payroll/TfSelAlteSume.h"
#include "payroll/TfSelProiect.h"
#include "payroll/TfSelRetineri.h"
#include "ground/ModuleMenu.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfAlteDrepturi.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/Tfofo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareCentreCost.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <memory>

namespace rr::payroll {

OtherStatementsForms& otherStatementsForms()
{
    static OtherStatementsForms forms;
    return forms;
}

void RegisterOtherStatementsForms()
{
    OtherStatementsForms& f = otherStatementsForms();
    auto dm = []() -> rr::data::Tdm& { return rr::program().modules->dm(); };
    RegisterForm(4440, "TfSelRetineri", [&f, dm](QWidget* main) { f.fSelRetineri = new TfSelRetineri(dm(), main); });
    RegisterForm(4441, "TfSelAlteSume", [&f](QWidget* main) { f.fSelAlteSume = new TfSelAlteSume(main); });
    RegisterForm(4442, "TfAlteSume", [&f, dm](QWidget* main) { f.fAlteSume = new TfAlteSume(dm(), main); });
    RegisterForm(4443, "TfSelProiect", [&f, dm](QWidget* main) { f.fSelProiect = new TfSelProiect(dm(), main); });
    RegisterForm(4444, "TfSelPunctLucru", [&f, dm](QWidget* main) { f.fSelPunctLucru = new TfSelPunctLucru(dm(), main); });
    RegisterForm(4448, "TfSelCentreCost", [&f](QWidget* main) {
        f.fSelCentreCost = new TfSelCentreCost(rr::program().modules->extra_dm(), main);
        if (auto* editor = rr::reference::referenceForms().fActualizareCentreCost)
            f.fSelCentreCost->onInsert = [editor] { ShowFormModal(*editor); };
    });
    // The incentives editor and the other payrolls' choice (4445, 4446) are the pay schemes'
    // (RegisterSocialForms), which give chooseOtherPayroll and openIncentives below.
    // The modules menu's mutual-aid fund buttons pick their deduction here (the menu comes later).
    RegisterForm(4605, "TfModuleDeductionPicker", [&f](QWidget*) {
        if (auto* menu = rr::TheModuleMenu())
            menu->setDeductionPicker([&f]() -> std::optional<long long> {
                if (!f.fSelRetineri || ShowFormModal(*f.fSelRetineri) != QDialog::Accepted) return std::nullopt;
                return f.fSelRetineri->chosenId();
            });
    });
    RegisterForm(4447, "OtherStatements", [&f](QWidget*) {
        rr::data::DataModules& m = *rr::program().modules;
        static std::unique_ptr<OtherStatements> run;
        run = std::make_unique<OtherStatements>(m.dm(), m.createExtra());
        f.other = run.get();
    });
}

void ConnectOtherStatements(OtherStatements& run, std::function<QWidget*()> covered)
{
    OtherStatementsForms& f = otherStatementsForms();
    auto& r = rr::reference::referenceForms();
    auto& pay = payrollForms();
    auto accepted = [](QDialog* form) { return form && ShowFormModal(*form) == QDialog::Accepted; };
    OtherStatementsPrompts& p = run.prompts;
    p.sections = [&r, accepted]() -> std::optional<std::vector<long long>> {
        if (!accepted(r.fCereSectii)) return std::nullopt;
        return r.fCereSectii->chosenIds();
    };
    p.persons = [&r, accepted]() -> std::optional<std::vector<long long>> {
        if (!r.fCereSalariat) return std::nullopt;
        r.fCereSalariat->DeclarationMode = false;
        if (!accepted(r.fCereSalariat)) return std::nullopt;
        return r.fCereSalariat->chosenIds();
    };
    p.section = [&r, accepted]() -> std::optional<long long> {
        if (!accepted(r.fSelSectie)) return std::nullopt;
        return r.fSelSectie->chosenId();
    };
    p.project = [&f, accepted]() -> std::optional<long long> {
        if (!accepted(f.fSelProiect)) return std::nullopt;
        return f.fSelProiect->chosenId();
    };
    p.workPoint = [&f, accepted]() -> std::optional<long long> {
        if (!accepted(f.fSelPunctLucru)) return std::nullopt;
        return f.fSelPunctLucru->chosenId();
    };
    p.deduction = [&f, accepted]() -> std::optional<long long> {
        if (!accepted(f.fSelRetineri)) return std::nullopt;
        return f.fSelRetineri->chosenId();
    };
    p.summaryKind = [&pay, accepted](bool basic) -> std::optional<int> {
        if (!pay.fIntrebare) return std::nullopt;
        pay.fIntrebare->BasicChoicesOnly = basic;
        if (!accepted(pay.fIntrebare)) return std::nullopt;
        return pay.fIntrebare->itemIndex();
    };
    p.choice = [](const std::vector<std::string>& items) -> std::optional<int> {
        rr::preview::TfAltaIntrebare* q = rr::preview::fAltaIntrebare;
        if (!q) return std::nullopt;
        QStringList list;
        for (const std::string& i : items) list << QString::fromStdString(i);
        q->setItems(list);
        if (ShowFormModal(*q) != rr::preview::TfAltaIntrebare::kOk) return std::nullopt;
        return q->itemIndex();
    };
    p.otherSums = [&f, accepted](const std::vector<std::string>& names) -> std::optional<OtherSumsAnswer> {
        if (!f.fSelAlteSume) return std::nullopt;
        f.fSelAlteSume->setSections(names);
        if (!accepted(f.fSelAlteSume)) return std::nullopt;
        return f.fSelAlteSume->answer();
    };
    p.otherPayrolls = [&f]() -> std::optional<rr::payroll::OtherPayrollChoice> {
        if (!f.chooseOtherPayroll) return std::nullopt;
        return f.chooseOtherPayroll();
    };
    run.preview = [](rr::preview::Report& report) { return rr::preview::PreviewReport(report); };
    run.runTicketList = [](const std::string& title, rr::data::Dataset& rows) {
        rr::preview::TfPreview& runner = rr::preview::ReportRunnerForm();
        runner.param1 = title;
        rr::data::LogUsage(rr::program().modules->dm(), "lista_tichete_vouchere", "ShowRaport");
        rr::preview::RunReport(runner, "lista_tichete_vouchere.fr3", &rows);
    };
    run.openIncentives = [&f] {
        if (f.openIncentives) f.openIncentives();
    };
    run.openOtherRights = [] {
        auto& pf = rr::personnel::personnelForms();
        if (pf.fAlteDrepturi) ShowFormModal(*pf.fAlteDrepturi);
    };
    run.underOverlay = [covered](const std::function<void()>& step) {
        rr::preview::OverForm busy(rr::preview::Overlay(), covered ? covered() : nullptr);
        step();
    };
    run.underWaitWindow = [](const std::function<void()>& step) {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        step();
    };
}

} // namespace rr::payroll
