#include "attendance/AttendanceSheetForms.h"

#include "ui_TfPontajPrezenta.h"

#include "attendance/AttendanceSheetTools.h"
#include "attendance/TfCerePersoane.h"
#include "attendance/TfSelSectieCorvel.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfRepartizareCentruCost.h"
#include "reference/TfSelSectie.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

namespace rr::attendance {

AttendanceSheetForms& attendanceSheetForms()
{
    static AttendanceSheetForms forms;
    return forms;
}

namespace {
rr::data::Tdm& dm() { return rr::program().dm(); }
} // namespace

void RegisterAttendanceSheetForms()
{
    AttendanceSheetForms& a = attendanceSheetForms();
    RegisterForm(4294, "TfPontajPrezenta", [&a](QWidget* main) { a.fPontajPrezenta = new TfPontajPrezenta(dm(), main); });
    RegisterForm(4295, "TfMeniuPrezenta", [&a](QWidget*) {
        auto* menu = new TfMeniuPrezenta(dm(), a.fPontajPrezenta);
        a.fMeniuPrezenta = menu;
        menu->sheet = a.fPontajPrezenta;
        menu->question = rr::preview::fAltaIntrebare;
        if (a.fPontajPrezenta)
            a.fPontajPrezenta->openMenu = [menu] {
                // Shown directly, without usage-log rows, when it is not already showing.
                if (!menu->isVisible()) menu->exec();
            };
    });
    RegisterForm(4297, "TfSelSectieCorvel", [&a](QWidget* main) { a.fSelSectieCorvel = new TfSelSectieCorvel(dm(), main); });
    RegisterForm(4296, "TfCerePersoane", [&a](QWidget* main) {
        a.fCerePersoane = new TfCerePersoane(dm(), main);
        // The sheet's tools: the per-day detail and the menu's commands.
        TfPontajPrezenta* sheet = a.fPontajPrezenta;
        TfMeniuPrezenta* menu = a.fMeniuPrezenta;
        if (!sheet || !menu) return;
        sheet->dayDetail = [sheet](int day) {
            ShowDayDetail(dm(), sheet, day, sheet->ui()->CheckBox1->isChecked(), [sheet] { sheet->DayEditPosting = true; },
                          [sheet] { sheet->DayEditPosting = false; });
        };
        auto& o = menu->openers;
        o.intervals = [menu, &a] { FillByIntervals(dm(), menu, [&a] { return a.fCerePersoane->Choose(); }); };
        o.anomalies = [menu, &a] {
            // Under the Corvela switch the checks follow, shown directly (no usage-log rows).
            ShowAttendanceAnomalies(dm(), menu, [&a] {
                if (a.furtherAnomalyChecks) a.furtherAnomalyChecks();
            });
        };
        o.allRows = [menu] { ShowAllAttendanceRows(dm(), menu); };
        o.filledSheet = [menu] { PrintFilledAttendanceSheet(dm(), menu); };
        o.blankSheet = [menu] { PrintBlankAttendanceSheet(dm(), menu); };
        o.attendanceBook = [menu] { PrintAttendanceBook(dm(), menu); };
        o.leaveAnomalies = [menu] { PrintLeaveAnomalies(dm(), menu); };
        if (auto* split = rr::reference::referenceForms().fRepartizareCentruCost)
            o.costCentres = [split] {
                // The person of the sheet's current row.
                auto& rows = dm().extra_dm->tPrezenta;
                if (!rows.active() || rows.isEmpty()) return;
                const long long idpers = rows.field("idpers").asLargeInt();
                if (idpers <= 0) return;
                if (dm().tPersonal.active()) dm().tPersonal.locate("id", {idpers});
                split->setPerson(idpers);
                rr::ShowFormModal(*split);
            };
        menu->UpdateButtons();
    });
}

void ShowAttendanceSheetForSection(rr::data::Tdm& d, QWidget*)
{
    AttendanceSheetForms& a = attendanceSheetForms();
    auto* picker = rr::reference::referenceForms().fSelSectie;
    if (!a.fPontajPrezenta || !picker) return;
    auto& rows = d.extra_dm->tPrezenta;
    auto& contracts = d.tContrateCercetare;
    try {
        rows.open();
        contracts.open();
        if (d.Corvela && a.fSelSectieCorvel) {
            if (rr::ShowFormModal(*a.fSelSectieCorvel) == QDialog::Accepted && a.fSelSectieCorvel->chosenId() > 0) {
                rows.setFilter("idsect = '" + std::to_string(a.fSelSectieCorvel->chosenId()) +
                               "' and luna  = " + std::to_string(d.lunaCurenta) + " and anul = " +
                               std::to_string(d.anulCurent) + " and plecat = false");
                rows.setFiltered(true);
                rr::ShowFormModal(*a.fPontajPrezenta);
            }
        } else {
        picker->KeepPosition = true;
        const int result = rr::ShowFormModal(*picker);
        picker->KeepPosition = false;
        if (result == QDialog::Accepted && picker->chosenId() > 0) {
            const long long section = picker->chosenId();
            if (d.tSectii.active()) d.tSectii.locate("id", {section});
            rows.setFilter("idsect = '" + std::to_string(section) + "' and luna  = " + std::to_string(d.lunaCurenta) +
                           " and anul = " + std::to_string(d.anulCurent));
            rows.setFiltered(true);
            rr::ShowFormModal(*a.fPontajPrezenta);
        }
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    rows.setFiltered(false);
    rows.setFilter({});
    rows.close();
    contracts.close();
}

} // namespace rr::attendance
