#include "payroll/PayrunOperationsForms.h"

#include "ui_TfCereValoare.h"

#include "data/Tdm.h"
#include "payroll/PayrollForms.h"
#include "payroll/PayrunOperations.h"
#include "ground/ui/TfCerePerioada.h"
#include "payroll/TfCereProcent.h"
#include "ground/ui/TfCereValoare.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfProcentPenalizari.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/Tfofo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QDialog>

#include <optional>

namespace rr::payroll {

using rr::data::Tdm;

PayrunOperationForms& payrunOperationForms()
{
    static PayrunOperationForms forms;
    return forms;
}

void RegisterPayrunOperationForms()
{
    auto dm = []() -> Tdm& { return rr::program().dm(); };
    PayrunOperationForms& f = payrunOperationForms();
    RegisterForm(4455, "TfCereValoare", [&f, dm](QWidget* main) { f.fCereValoare = new TfCereValoare(WorkingMonthOf(dm()), main); });
    RegisterForm(4456, "TfCerePerioada", [&f, dm](QWidget* main) { f.fCerePerioada = new TfCerePerioada(WorkingMonthOf(dm()), main); });
    RegisterForm(4457, "TfProcentPenalizari", [&f](QWidget* main) { f.fProcentPenalizari = new TfProcentPenalizari(main); });
    RegisterForm(4458, "TfCereProcent", [&f, dm](QWidget* main) {
        f.fCereProcent = new TfCereProcent(main);
        // The pay-run menu (created before the prompts) gets its four writing commands.
        TfLichidare* menu = payrollForms().fLichidare;
        if (!menu) return;
        const std::pair<const char*, void (*)(Tdm&, QWidget*)> commands[] = {
            {"0", RunTimesheetInitialisation},
            {"B", RunBonusCalculation},
            {"I", RunPenaltiesInitialisation},
            {"J", RunPieceWorkPerSection},
        };
        for (const auto& [key, run] : commands)
            menu->setAction(menu->button(key), [menu, dm, run] { run(dm(), menu); });
    });
}

namespace {

TfCereValoare& valuePrompt(Tdm& dm, QWidget* parent)
{
    auto& f = payrunOperationForms();
    if (!f.fCereValoare) f.fCereValoare = new TfCereValoare(WorkingMonthOf(dm), parent);
    return *f.fCereValoare;
}

rr::reference::TfCereSectii& sectionChooser(Tdm& dm, QWidget* parent)
{
    auto& f = payrunOperationForms();
    if (!f.fCereSectii) f.fCereSectii = rr::reference::referenceForms().fCereSectii;
    if (!f.fCereSectii) f.fCereSectii = new rr::reference::TfCereSectii(dm, parent);
    return *f.fCereSectii;
}

rr::reference::TfCereSalariat& personChooser(Tdm& dm, QWidget* parent)
{
    auto& f = payrunOperationForms();
    if (!f.fCereSalariat) f.fCereSalariat = rr::reference::referenceForms().fCereSalariat;
    if (!f.fCereSalariat) f.fCereSalariat = new rr::reference::TfCereSalariat(dm, nullptr, parent);
    return *f.fCereSalariat;
}

bool Refused(Tdm& dm)
{
    if (MayWrite(dm)) return false;
    rr::dialogs().information(kNoRightsText);
    return true;
}

// The ticked sections after OK (none after Cancel).
std::optional<std::vector<long long>> ChooseSections(Tdm& dm, QWidget* parent)
{
    auto& chooser = sectionChooser(dm, parent);
    chooser.AllSections = false;
    if (ShowFormModal(chooser) != QDialog::Accepted) return std::nullopt;
    return chooser.chosenIds();
}

// What the command did that the user must know: why nothing was written, who was left out.
void Tell(const OperationResult& r)
{
    if (!r.done) {
        if (!r.refusal.empty()) rr::dialogs().warning(r.refusal, "ATENTIE!");
        return;
    }
    if (r.skipped.empty()) return;
    std::string text;
    for (const std::string& s : r.skipped) text += (text.empty() ? "" : "\n") + s;
    rr::dialogs().information(text);
}

// A command that ends with a message of what it did, then the persons it left out.
void TellDone(const OperationResult& r, const std::string& summary)
{
    if (!r.done) {
        Tell(r);
        return;
    }
    std::string text = summary;
    for (const std::string& s : r.skipped) text += "\n" + s;
    rr::dialogs().information(text);
}

void Reread(rr::data::Dataset& ds)
{
    try {
        if (ds.active()) ds.close();
        ds.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

// Runs the command under the busy overlay over the menu.
OperationResult Covered(QWidget* parent, const std::function<OperationResult()>& command)
{
    rr::preview::OverForm cover(rr::preview::Overlay(), parent);
    return command();
}

} // namespace

void RunTimesheetInitialisation(Tdm& dm, QWidget* parent)
{
    if (Refused(dm)) return;
    auto& d = rr::dialogs();
    if (!d.askYesNo("Aceasta operatie are ca efect completarea orelor lucrate la nivelul orelor normate. Doriti "
                    "intializarea pontajului?",
                    "ATENTIE!") ||
        !d.askYesNo("SIGUR ?", "ATENTIE!")) {
        Reread(dm.tSalarizare);
        Reread(dm.tPersonal);
        return;
    }
    TimesheetInitialisation in;
    auto& prompt = valuePrompt(dm, parent);
    prompt.WorkedDaysMode = true;
    prompt.LeaveDaysMode = 0;
    prompt.MonthMode = 0;
    if (ShowFormModal(prompt) != QDialog::Accepted) return;
    in.days = prompt.value();

    if (HolidayQuestionApplies(dm) &&
        d.askYesNo("Initializati si zile de concediu de odihna pentru personalul didactic?", "ATENTIE!")) {
        prompt.WorkedDaysMode = false;
        prompt.LeaveDaysMode = 1;
        prompt.MonthMode = 0;
        if (ShowFormModal(prompt) == QDialog::Accepted) in.holidayDays = prompt.value();
    }
    if (auto sections = ChooseSections(dm, parent)) {
        in.sections = *sections;
        const OperationResult r = Covered(parent, [&] { return InitialiseTimesheet(dm, in); });
        TellDone(r, TimesheetInitialisationMessage(r));
    }
    Reread(dm.tSalarizare);
    Reread(dm.tPersonal);
}

void RunBonusCalculation(Tdm& dm, QWidget* parent)
{
    if (Refused(dm)) return;
    auto& f = payrunOperationForms();
    if (!f.fCerePerioada) f.fCerePerioada = new TfCerePerioada(WorkingMonthOf(dm), parent);
    TfCerePerioada& period = *f.fCerePerioada;
    period.HidePercent = false;
    if (ShowFormModal(period) != QDialog::Accepted) return;
    BonusCalculation in;
    in.fromMonth = period.fromMonth();
    in.toMonth = period.toMonth();
    in.percent = period.percent().toStdString();
    auto sections = ChooseSections(dm, parent);
    if (!sections) return;
    in.sections = *sections;
    if (in.sections.size() == 1) {
        // One section: its persons to choose from, tPersonal filtered to it while the chooser is open.
        auto& people = dm.tPersonal;
        people.setFilter("idsectie = '" + std::to_string(in.sections[0]) + "'");
        people.setFiltered(true);
        auto& chooser = personChooser(dm, parent);
        chooser.DeclarationMode = false;
        const bool chosen = ShowFormModal(chooser) == QDialog::Accepted;
        people.setFiltered(false);
        people.setFilter("");
        if (!chosen) return;
        in.persons = chooser.chosenIds();
        if (in.persons.empty()) return;
    }
    Tell(Covered(parent, [&] { return CalculateBonus(dm, in); }));
    Reread(dm.tSalarizare);
}

void RunPenaltiesInitialisation(Tdm& dm, QWidget* parent)
{
    if (Refused(dm)) return;
    auto& d = rr::dialogs();
    if (!d.askYesNo("Aceasta operatie are ca efect initializarea procentului si orelor pentru penalizare/diminuare "
                    "si (sau) majorare. Continuati?",
                    "ATENTIE!") ||
        !d.askYesNo("SIGUR ?", "ATENTIE!")) {
        Reread(dm.tSalarizare);
        return;
    }
    auto& f = payrunOperationForms();
    if (!f.fProcentPenalizari) f.fProcentPenalizari = new TfProcentPenalizari(parent);
    TfProcentPenalizari& prompt = *f.fProcentPenalizari;
    if (ShowFormModal(prompt) != QDialog::Accepted) return;
    if (auto sections = ChooseSections(dm, parent)) {
        PenaltiesInitialisation in{prompt.reductionPercent().toStdString(), prompt.days().toStdString(),
                                   prompt.onGross(), prompt.increasePercent().toStdString(), *sections};
        Tell(Covered(parent, [&] { return InitialisePenalties(dm, in); }));
    }
    Reread(dm.tSalarizare);
}

void RunPieceWorkPerSection(Tdm& dm, QWidget* parent)
{
    if (Refused(dm)) return;
    auto sections = ChooseSections(dm, parent);
    if (!sections) {
        Reread(dm.tSalarizare);
        return;
    }
    auto& f = payrunOperationForms();
    if (!f.fCereProcent) f.fCereProcent = new TfCereProcent(parent);
    if (ShowFormModal(*f.fCereProcent) != QDialog::Accepted) return;
    const PieceWorkPerSection in{f.fCereProcent->percent().toStdString(), *sections};
    OperationResult r;
    {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        r = CalculatePieceWork(dm, in);
    }
    Tell(r);
    Reread(dm.tSalarizare);
}

} // namespace rr::payroll
