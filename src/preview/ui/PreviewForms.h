#pragma once
// The long-lived windows of the report preview subsystem, each created once at start-up, and
// the print commands of the two reports declared so far.

namespace rr::data {
class Tdm;
}

namespace rr::preview {

class Report;
class TfVeskoPreview;
class Tfofo;
class TfAsteptati;
class TfAltaIntrebare;
class TfPreview;

extern TfVeskoPreview* fVeskoPreview;
extern Tfofo* fofo;
extern TfAsteptati* fAsteptati;
extern TfAltaIntrebare* fAltaIntrebare;
// The window of the designed reports, the program's one report runner (RunReport).
extern TfPreview* fPreview;

// Registers the five windows with the start-up's creation of the long-lived forms
// (rr::CreateAllForms), at their places in the creation order.
void RegisterPreviewForms();

// The one call of every print command: the report in the program's preview window (created
// here when the start-up has not created it yet, as in tools and tests).
int PreviewReport(Report& report);

// The busy overlay and the wait window of the program, created on first use likewise.
Tfofo& Overlay();
// The window of the designed reports, likewise: RunReport(ReportRunnerForm(), "x.fr3", &q).
TfPreview& ReportRunnerForm();
TfAsteptati& WaitWindowForm();

// The company list of the monitor, over the central module's company list.
void PrintCompanyList(rr::data::Tdm& dm);
// The employees of the open company, section by section (one query for the whole company,
// under the wait window).
void PrintEmployeeList(rr::data::Tdm& dm);

} // namespace rr::preview
