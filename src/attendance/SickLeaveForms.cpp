#include "attendance/SickLeaveForms.h"

#include "attendance/AttendanceForms.h"
#include "attendance/TfCertificatInitial.h"
#include "attendance/TfConcediiMedicale.h"
#include "attendance/TfPontajSalarizare.h"
#include "attendance/TfSelCoduriBoli.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"

namespace rr::attendance {

SickLeaveForms& sickLeaveForms()
{
    static SickLeaveForms forms;
    return forms;
}

void RegisterSickLeaveForms()
{
    SickLeaveForms& f = sickLeaveForms();
    RegisterForm(4291, "TfSelCoduriBoli", [&f](QWidget* main) { f.fSelCoduriBoli = new TfSelCoduriBoli(rr::program().dm(), main); });
    RegisterForm(4292, "TfCertificatInitial",
                 [&f](QWidget* main) { f.fCertificatInitial = new TfCertificatInitial(rr::program().dm(), main); });
    RegisterForm(4293, "TfConcediiMedicale", [&f](QWidget* main) {
        auto* w = new TfConcediiMedicale(rr::program().dm(), main);
        f.fConcediiMedicale = w;
        w->initialWindow = f.fCertificatInitial;
        w->codePicker = f.fSelCoduriBoli;
        if (TfPontajSalarizare* timesheet = attendanceForms().fPontajSalarizare) timesheet->certificateWindow = w;
    });
}

} // namespace rr::attendance
