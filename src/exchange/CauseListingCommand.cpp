#include "exchange/CauseListingCommand.h"

#include "attendance/AttendanceSheetTools.h"
#include "exchange/TfSelCausale.h"
#include "attendance/TqrListaCausala.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/CauseListing.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QProgressBar>

namespace rr::exchange {

void ListAttendanceByCause(rr::data::Tdm& dm, TfSelCausale& picker, QProgressBar* progress)
{
    struct HideBar {
        QProgressBar* bar;
        ~HideBar()
        {
            if (bar) bar->hide();
        }
    } hide{progress};
    try {
        const std::string path = AttendanceAccessPath(dm);
        // The database is read before anything else: a failure leaves arhiva untouched.
        picker.SetCauses(ReadOutsideCauses(path));
        if (rr::ShowFormModal(picker) != QDialog::Accepted) return;
        const auto cause = picker.Chosen();
        if (!cause) return;
        const std::string site = rr::attendance::CurrentSheetUnit(dm).name;
        int unreadable = 0;
        auto step = [progress](int done, int total) {
            if (!progress) return;
            progress->setRange(0, total);
            progress->setValue(done);
            progress->show();
            QApplication::processEvents();
        };
        auto& rows = dm.qManevra;
        struct Closer {
            rr::data::Query& q;
            ~Closer() { q.close(); }
        } closer{rows};
        // The table is opened before arhiva is touched, and a row that cannot be read rolls the
        // listing back: a failure leaves arhiva as it was.
        ListCauseRecords(dm, path, dm.anulCurent, dm.lunaCurenta, site, cause->codice, rows, &unreadable,
                                       step);
        rr::attendance::TqrListaCausala report(&rows);
        report.fillFrom(dm, cause->codice + " - " + cause->descrizione, site);
        if (auto& hook = rr::attendance::attendanceToolsHooks().preview) hook(report);
        else rr::preview::PreviewReport(report);
        // What the listing could not count is told, not dropped unseen.
        if (unreadable > 0)
            rr::dialogs().warning(std::to_string(unreadable) +
                                  " inregistrari ale causalei nu au fost listate: data sau valoarea nu se pot citi.");
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::exchange
