#pragma once
// How every personnel document is reviewed and printed (PrintDocument): the filled text is
// written to its working file in the user's own work folder (owner-only), shown full screen in
// the review dialog fFisa for a last correction, and, when the user agrees, the corrected text
// is written back to the working file and printed through the document report qAdeverinta in
// the program's preview, with the company header or without it. Cancel prints nothing and
// leaves the filled text in the working file.

#include "personnel/PersonnelDocuments.h"

#include <filesystem>
#include <functional>
#include <string>

namespace rr::preview { class Report; }

namespace rr::personnel {

class TfFisa;
class TqAdeverinta;

// The long-lived review dialog and document report (created on first use when the start-up
// has not created them, as in tools and tests).
TfFisa& ReviewForm();
TqAdeverinta& DocumentReport();

// The working files of the documents.
inline constexpr const char* kWorkingFile = "raport.rtf";
inline constexpr const char* kCertificateWorkingFile = "adeverintav.rtf";

// True when the user agreed and the document went to the preview. Throws std::runtime_error
// when the working file cannot be written (before the dialog shows).
bool PrintDocument(const std::string& filledRtf, const std::string& workingFile,
                   const documents::Row& company, bool withHeader);
// The same through a report of the caller's: load gets the reviewed text of the working file
// and prepares the report, which then goes to the preview.
bool PrintDocument(const std::string& filledRtf, const std::string& workingFile, rr::preview::Report& report,
                   const std::function<void(const std::string& reviewedRtf)>& load);

} // namespace rr::personnel
