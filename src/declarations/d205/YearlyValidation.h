#pragma once
// The tax authority's tool around a saved yearly return, through the same pieces as the
// monthly declaration's (the settings, the child-process runner with an argument vector in the
// installation folder, the verdict, the properties file): the validator of the yearly return,
// then on "ok" the message and the PDF tool with "tipDeclaratie=D205", otherwise the error
// window "Erori declaratia 205" with every line about a beneficiary named by him.

#include "declarations/d112/ValidationTool.h"

#include <string>
#include <vector>

namespace rr::declarations::d205 {

inline constexpr const char* kErrorsCaption = "Erori declaratia 205";
inline constexpr const char* kDeclarationKind = "D205";

// The verdict's lines for the error window: a line holding "benef (" N ")" (N trimmed, a whole
// number, the first ")" after the marker) whose N-th "benef" element (from 1, among the root's
// children, in document order) has a name becomes "Eroare la " + its den1 + " " + the line from
// its third character; every other line stays as it is. A return that cannot be read gives a
// first line that says so, then the lines unchanged.
std::vector<std::string> ListReturnErrors(const std::vector<std::string>& lines, const std::string& returnPath);

class YearlyValidationHost {
public:
    virtual ~YearlyValidationHost() = default;
    // Keeps the windows drawn while a tool runs.
    virtual void pump() {}
    // The wait window, shown while a tool runs.
    virtual void waiting(bool /*shown*/) {}
    virtual void showErrors(const std::string& caption, const std::vector<std::string>& lines) = 0;
};

struct YearlyValidationOutcome {
    rr::declarations::d112::Verdict verdict = rr::declarations::d112::Verdict::NoVerdict;
    bool validatorRan = false;
    bool pdfToolRan = false;
};

// The stale verdict removed, the validator (the output folder, the file name, the runtime
// version), the verdict: none is told naming the file (missing or empty) or the validator
// that could not start; "ok" gives the message, the properties file's kind (a failure is told
// and the PDF tool still starts) and the PDF tool with the same three arguments; anything else
// the error window. The saved return stays in every case.
YearlyValidationOutcome ValidateReturn(const rr::declarations::d112::ToolSettings& tools, const std::string& returnFile,
                                       YearlyValidationHost& host);

} // namespace rr::declarations::d205
