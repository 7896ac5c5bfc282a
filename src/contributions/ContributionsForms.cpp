#include "contributions/ContributionsForms.h"

#include "contributions/TfExportNoteContabile.h"
#include "contributions/TfNote.h"
#include "contributions/TfOpeuri.h"
#include "contributions/TfOrdinePlata.h"
#include "admin/AdminForms.h"
#include "admin/TfOperatiiSpeciale.h"
#include "controls/TVeskoButton.h"
#include "contributions/TfProiecteIntervale.h"
#include "contributions/TfRepartizareNote.h"
#include "contributions/TfViramente.h"
#include "data/DataModules.h"
#include "payroll/PayrollForms.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfSelProiect.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfPersonalDrepturiBanesti.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QPointer>

namespace rr::contributions {

ContributionsForms& contributionsForms()
{
    static ContributionsForms forms;
    return forms;
}

void RegisterContributionsForms()
{
    RegisterForm(4630, "TfViramente", [](QWidget* main) {
        auto* form = new TfViramente(rr::program().dm(), rr::program().modules->extra_dm(), main);
        form->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        form->chooseHandicapAt3000 = [](const std::string& minimumWage) {
            auto* question = rr::preview::fAltaIntrebare;
            if (!question) return false;
            question->clearItems();
            question->addItem("Fond handicap calculat la 3000");
            question->addItem(QString::fromStdString("Fond handicap calculat la " + minimumWage));
            ShowFormModal(*question);
            const bool at3000 = question->itemIndex() == 0;
            question->clearItems();
            return at3000;
        };
        form->askFolder = [form] { return AskFolder(form); };
        auto* exportDialog = new TfExportNoteContabile(main);
        contributionsForms().fExportNoteContabile = exportDialog;
        form->askNoteExport = [exportDialog](const std::string& code) -> std::optional<TfViramente::NoteExport> {
            exportDialog->Prepare(code);
            if (ShowFormModal(*exportDialog) != QDialog::Accepted) return std::nullopt;
            const QDate d = exportDialog->date();
            return TfViramente::NoteExport{exportDialog->companyCode(), d.day(), d.month(), d.year()};
        };
        if (auto* picker = rr::payroll::otherStatementsForms().fSelProiect)
            form->pickNoteType = [picker]() -> std::optional<TfViramente::NoteType> {
                // Shown by itself: no usage-log rows.
                if (picker->exec() != QDialog::Accepted || picker->chosenId() <= 0) return std::nullopt;
                return TfViramente::NoteType{picker->chosenId(), picker->chosenName()};
            };
        auto* entry = new TfOpeuri(rr::program().dm(), main);
        auto* date = new TfSelData(rr::program().dm(), main);
        auto* orders = new TfOrdinePlata(rr::program().dm(), *entry, *date, main);
        orders->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        contributionsForms().fOrdinePlata = orders;
        form->openPaymentOrders = [orders] { ShowFormModal(*orders); };
        contributionsForms().fViramente = form;
        if (rr::payroll::TfLichidare* menu = rr::payroll::payrollForms().fLichidare) PutBehindPayRunMenu(*form, *menu);
    });
    // "Configurare note contabile" of the special-operations menu (created before).
    RegisterForm(4640, "TfNote", [](QWidget* main) {
        auto* form = new TfNote(rr::program().dm(), main);
        contributionsForms().fNote = form;
        if (rr::admin::TfOperatiiSpeciale* menu = rr::admin::fOperatiiSpeciale()) PutBehindSpecialOperations(*form, *menu);
    });
    // A person's shares in the note types, opened by the pay-rights window (created before).
    RegisterForm(4635, "TfRepartizareNote", [](QWidget* main) {
        auto* shares = new TfRepartizareNote(rr::program().dm(), main);
        auto* intervals = new TfProiecteIntervale(rr::program().dm(), main);
        contributionsForms().fRepartizareNote = shares;
        contributionsForms().fProiecteIntervale = intervals;
        if (auto* rights = rr::personnel::personnelForms().fPersonalDrepturiBanesti) PutBehindPayRights(*shares, *intervals, *rights);
    });
}

void PutBehindPayRights(TfRepartizareNote& shares, TfProiecteIntervale& intervals,
                        rr::personnel::TfPersonalDrepturiBanesti& rights)
{
    QPointer<TfRepartizareNote> s = &shares;
    QPointer<TfProiecteIntervale> i = &intervals;
    rights.openRepartizareNote = [s](rr::Decimal bound, bool modificare) { return s && s->Edit(bound, modificare); };
    rights.openProiecteIntervale = [i](rr::Decimal bound, bool adaugare) { return i && i->Edit(bound, adaugare); };
    rights.saveIntervals = [i](long long id) {
        if (i) i->SaveIntervals(id);
    };
}

void PutBehindSpecialOperations(TfNote& form, rr::admin::TfOperatiiSpeciale& menu)
{
    QPointer<TfNote> f = &form;
    menu.setAction(menu.button("9"), [f] {
        if (!f) return;
        if (!rr::BaseDialog::Guard([f] { f->Prepare(); })) return;
        ShowFormModal(*f);
    });
}

void PutBehindPayRunMenu(TfViramente& form, rr::payroll::TfLichidare& menu)
{
    QPointer<TfViramente> f = &form;
    menu.setAction(menu.button("8"), [f] {
        if (f) ShowFormModal(*f);
    });
}

} // namespace rr::contributions
