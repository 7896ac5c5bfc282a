#include "exchange/AttendanceSheetExchange.h"

#include "attendance/AttendanceSheetForms.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "exchange/AttendanceExchangeCommands.h"
#include "exchange/CauseListingCommand.h"
#include "exchange/TfIntrebareCorvela.h"
#include "exchange/TfSelCausale.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"

namespace rr::exchange {

AttendanceSheetExchangeForms& attendanceSheetExchangeForms()
{
    static AttendanceSheetExchangeForms forms;
    return forms;
}

namespace {
rr::data::Tdm& dm() { return rr::program().dm(); }
} // namespace

void RegisterAttendanceSheetExchangeForms()
{
    AttendanceSheetExchangeForms& x = attendanceSheetExchangeForms();
    RegisterForm(4298, "TfIntrebareCorvela", [&x](QWidget* main) { x.fIntrebareCorvela = new TfIntrebareCorvela(dm(), main); });
    RegisterForm(4299, "TfSelCausale", [&x](QWidget* main) {
        x.fSelCausale = new TfSelCausale(main);
        auto& a = rr::attendance::attendanceSheetForms();
        rr::attendance::TfMeniuPrezenta* menu = a.fMeniuPrezenta;
        rr::attendance::TfPontajPrezenta* sheet = a.fPontajPrezenta;
        // Under the Corvela switch the checks follow the anomaly filter, shown directly (no
        // usage-log rows).
        a.furtherAnomalyChecks = [&x] {
            if (x.fIntrebareCorvela) x.fIntrebareCorvela->exec();
        };
        if (!menu || !sheet) return;
        auto& o = menu->openers;
        o.exportPersons = [menu] { ExportPersons(dm(), menu); };
        o.importHours = [menu] { ImportHours(dm(), menu); };
        o.exportHours = [menu] { ExportHoursCount(dm(), menu); };
        o.causeListing = [&x, sheet] {
            if (x.fSelCausale) ListAttendanceByCause(dm(), *x.fSelCausale, sheet->progressBar());
        };
        menu->UpdateButtons();
    });
}

} // namespace rr::exchange
