#include "attendance/LeaveReports.h"

#include "attendance/TqrConcediiMedicale.h"
#include "attendance/TqrStagiuCotizare.h"
#include "attendance/TqrStatMedicale.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"

namespace rr::attendance {

namespace {

// Closes a dataset on every way out.
struct Closing {
    rr::data::Dataset& ds;
    ~Closing()
    {
        try {
            ds.close();
        } catch (...) {
        }
    }
};

} // namespace

void PrintCertificateSummary(rr::data::Tdm& dm, const ShowReport& show)
{
    auto& q = dm.qManevra;
    q.close();
    q.setSql(TqrConcediiMedicale::sql(dm.prefixSchema));
    q.paramByName("luna") = dm.lunaCurenta;
    q.paramByName("anul") = dm.anulCurent;
    q.open();
    Closing closing{q};
    TqrConcediiMedicale report(&q);
    report.fillFrom(dm);
    show(report);
}

void PrintContributionRecord(rr::data::Tdm& dm, long long idpers, const ShowReport& show)
{
    rr::dialogs().information("Se poate lista de la 3.5. Adeverinte intr-un format actualizat");
    auto& q = dm.qManevra;
    q.close();
    q.setSql(TqrStagiuCotizare::BaseRecordSql(dm.prefixSchema));
    q.paramByName("idpers") = idpers;
    q.open();
    Closing closing{q};
    auto& s = dm.qSalarizare;
    if (s.active() && !s.isEmpty()) s.locate("idpers", {idpers});
    TqrStagiuCotizare report;
    report.titlu = "Stagiu de cotizare";
    q.first();
    report.fill(dm, q, idpers);
    show(report);
}

void PrintSickPaySheet(rr::data::Tdm& dm, rr::data::Textra_dm& extra, bool doarAsigurari, const ShowReport& show)
{
    auto& q = extra.qCalculStatMedicale;
    const std::string designed = q.sql();
    struct Restore {
        rr::data::Query& ds;
        std::string text;
        ~Restore()
        {
            try {
                ds.close();
                ds.setSql(text);
            } catch (...) {
            }
        }
    } restore{q, designed};
    q.close();
    q.setSql(TqrStatMedicale::sql(dm.prefixSchema, dm.lunaCurenta, dm.anulCurent, doarAsigurari));
    q.open();
    TqrStatMedicale report(&q);
    report.doarAsigurari = doarAsigurari;
    report.fillFrom(dm, extra.qRetineriLichidare, dm.settings.DetaliiStat);
    show(report);
}

} // namespace rr::attendance
