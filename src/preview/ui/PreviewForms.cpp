#include "preview/ui/PreviewForms.h"

#include "data/Tdm.h"
#include "preview/reports/TqrListaFirme.h"
#include "preview/reports/TqrListaSalariati.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/TfVeskoPreview.h"
#include "preview/ui/Tfofo.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"

namespace rr::preview {

TfVeskoPreview* fVeskoPreview = nullptr;
Tfofo* fofo = nullptr;
TfAsteptati* fAsteptati = nullptr;
TfAltaIntrebare* fAltaIntrebare = nullptr;
TfPreview* fPreview = nullptr;

void RegisterPreviewForms()
{
    // Places in the creation order of the long-lived objects (ten per object, as the shell counts).
    rr::RegisterForm(1110, "TfAsteptati", [](QWidget* main) { fAsteptati = new TfAsteptati(main); });
    rr::RegisterForm(3050, "TfAltaIntrebare", [](QWidget* main) { fAltaIntrebare = new TfAltaIntrebare(main); });
    rr::RegisterForm(3060, "TfPreview", [](QWidget* main) { fPreview = new TfPreview(main); });
    rr::RegisterForm(3070, "Tfofo", [](QWidget* main) { fofo = new Tfofo(main); });
    rr::RegisterForm(3080, "TfVeskoPreview", [](QWidget* main) { fVeskoPreview = new TfVeskoPreview(main); });
}

int PreviewReport(Report& report)
{
    if (!fVeskoPreview) fVeskoPreview = new TfVeskoPreview();
    return PreviewReport(*fVeskoPreview, report);
}

Tfofo& Overlay()
{
    if (!fofo) fofo = new Tfofo();
    return *fofo;
}

TfPreview& ReportRunnerForm()
{
    if (!fPreview) fPreview = new TfPreview();
    return *fPreview;
}

TfAsteptati& WaitWindowForm()
{
    if (!fAsteptati) fAsteptati = new TfAsteptati();
    return *fAsteptati;
}

void PrintCompanyList(rr::data::Tdm& dm)
{
    if (!dm.tMonitor.active()) dm.tMonitor.open();
    TqrListaFirme report(&dm.tMonitor);
    PreviewReport(report);
}

void PrintEmployeeList(rr::data::Tdm& dm)
{
    auto& q = dm.qManevra;
    try {
        WaitWindow wait(WaitWindowForm());
        q.close();
        q.setSql(TqrListaSalariati::sql(dm.prefixSchema));
        q.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    TqrListaSalariati report(&q);
    report.fillFrom(dm);
    PreviewReport(report);
    q.close();
}

} // namespace rr::preview
