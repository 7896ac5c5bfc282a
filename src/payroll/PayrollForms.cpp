#include "payroll/PayrollForms.h"

#include "attendance/AttendanceForms.h"
#include "attendance/AttendanceSheetForms.h"
#include "attendance/TfAcord.h"
#include "attendance/TfPontajSalarizare.h"
#include "data/Tdm.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/PayRun.h"
#include "payroll/TfAlteSume.h"
#include "payroll/TfIntrebare.h"
#include "payroll/TfIntrebareStat.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfTipPersonal.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfMeniuPersonal.h"
#include "personnel/TfPersoanaRetineri.h"
#include "personnel/TfPrime.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/Tfofo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QPointer>

#include <memory>

namespace rr::payroll {

PayrollForms& payrollForms()
{
    static PayrollForms forms;
    return forms;
}

void ConnectPayRun(PayRun& run, const PayRunWindows& w, std::function<QWidget*()> covered)
{
    auto accepted = [](QDialog* form) { return form && ShowFormModal(*form) == QDialog::Accepted; };
    PayRunPrompts& p = run.prompts;
    p.statementKind = [w, accepted]() -> std::optional<int> {
        if (!accepted(w.fIntrebareStat)) return std::nullopt;
        return w.fIntrebareStat->itemIndex();
    };
    p.summaryKind = [w, accepted](bool basic) -> std::optional<int> {
        if (!w.fIntrebare) return std::nullopt;
        w.fIntrebare->BasicChoicesOnly = basic;
        if (!accepted(w.fIntrebare)) return std::nullopt;
        return w.fIntrebare->itemIndex();
    };
    p.staffType = [w, accepted]() -> std::optional<int> {
        if (!accepted(w.fTipPersonal)) return std::nullopt;
        return w.fTipPersonal->itemIndex();
    };
    p.sections = [w, accepted]() -> std::optional<std::vector<long long>> {
        if (!accepted(w.fCereSectii)) return std::nullopt;
        return w.fCereSectii->chosenIds();
    };
    p.persons = [w, accepted]() -> std::optional<std::vector<long long>> {
        if (!w.fCereSalariat) return std::nullopt;
        w.fCereSalariat->DeclarationMode = false;
        if (!accepted(w.fCereSalariat)) return std::nullopt;
        return w.fCereSalariat->chosenIds();
    };
    run.preview = [](rr::preview::Report& report) { return rr::preview::PreviewReport(report); };
    run.underOverlay = [covered](const std::function<void()>& step) {
        rr::preview::OverForm busy(rr::preview::Overlay(), covered ? covered() : nullptr);
        step();
    };
    run.underWaitWindow = [](const std::function<void()>& step) {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        step();
    };
}

void RegisterPayrollForms()
{
    PayrollForms& f = payrollForms();
    RegisterForm(4400, "TfIntrebare", [&f](QWidget* main) { f.fIntrebare = new TfIntrebare(main); });
    RegisterForm(4410, "TfIntrebareStat", [&f](QWidget* main) {
        f.fIntrebareStat = new TfIntrebareStat(main);
    });
    RegisterForm(4420, "TfTipPersonal", [&f](QWidget* main) { f.fTipPersonal = new TfTipPersonal(main); });
    RegisterOtherStatementsForms();
    RegisterForm(4450, "TfLichidare", [&f](QWidget* main) {
        rr::data::DataModules& m = *rr::program().modules;
        auto& r = rr::reference::referenceForms();
        auto& pf = rr::personnel::personnelForms();
        auto& af = rr::attendance::attendanceForms();
        static std::unique_ptr<PayRun> run;
        run = std::make_unique<PayRun>(m.dm(), m.createExtra(), &m.createFluturas());
        f.payRun = run.get();
        TfLichidare::Openers o;
        o.fSelSectie = r.fSelSectie;
        if (af.fPontajSalarizare) o.pontajSalarizare = [&af] { af.fPontajSalarizare->ShowForSection(); };
        if (af.fAcord) o.acord = [&af] { ShowFormModal(*af.fAcord); };
        if (pf.fPersoanaRetineri) o.persoanaRetineri = [&pf] { ShowFormModal(*pf.fPersoanaRetineri); };
        if (pf.fPrime) o.prime = [&pf] { ShowFormModal(*pf.fPrime); };
        if (pf.fMeniuPersonal) o.meniuPersonal = [&pf] { ShowFormModal(*pf.fMeniuPersonal); };
        auto& of = otherStatementsForms();
        o.other = of.other;
        if (of.fAlteSume) o.alteSume = [&of](long long section) { of.fAlteSume->ShowForSection(section); };
        f.fLichidare = new TfLichidare(m.dm(), *f.payRun, std::move(o), main);
        QPointer<TfLichidare> menu = f.fLichidare;
        ConnectPayRun(*f.payRun, {f.fIntrebare, f.fIntrebareStat, f.fTipPersonal, r.fCereSectii, r.fCereSalariat},
                      [menu]() -> QWidget* { return menu.data(); });
        if (of.other) ConnectOtherStatements(*of.other, [menu]() -> QWidget* { return menu.data(); });
        // "Pontaj prezenta": the daily attendance sheet of a section, when it is there.
        if (rr::attendance::attendanceSheetForms().fPontajPrezenta)
            f.fLichidare->setAction(f.fLichidare->button("F"), [&m, menu] {
                rr::attendance::ShowAttendanceSheetForSection(m.dm(), menu.data());
            });
    });
    RegisterMainMenu(2, [&f]() -> QDialog* { return f.fLichidare; });
}

} // namespace rr::payroll
