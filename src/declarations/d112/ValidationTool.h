#pragma once
// The tax authority's tool around a saved declaration: its validator, which writes its verdict
// into "eroare.txt" of the declaration's folder, its PDF application, which the clerk drives
// in its own window, and the kind of declaration it is told through the "tipDeclaratie=" line
// of its "dist/config/config.properties". The tools are outside programs named by app.ini;
// they are started through the child-process runner with an argument vector (no command
// interpreter reads a command line) in the installation folder, and this program's own current
// folder never changes. Beside them: the error lines of a verdict named by person, the clean-up
// of the tool's old runtime folder once per program run, and the CD burner of the PDF.
//
// No window code: the form gives a pump that keeps its window drawn while a tool runs, and the
// error window through ValidationHost; messages go through the dialog service.

#include "data/AnafToolKeys.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::declarations::d112 {

// ------------------------------------------------------------------------------ settings

// The app.ini keys of the tool's commands and their defaults (data/AnafToolKeys.h).
using rr::data::kPdfToolDefault;
using rr::data::kPdfToolKey;
using rr::data::kValidatorDefault;
using rr::data::kValidatorKey;
using rr::data::kYearlyValidatorDefault;
using rr::data::kYearlyValidatorKey;

struct ToolSettings {
    std::string installationFolder;   // the children's folder, where "dist" and "data" lie
    std::string validator, pdfTool;   // absolute paths
    std::string yearlyValidator;      // the yearly return's, absolute
    std::string runtimeVersion = "1.6";
};

// The commands (the yearly validator's too) and "Versiune Java" ("1.6" when absent) from the app.ini of the folder.
ToolSettings ReadToolSettings(const std::string& installationFolder);

// ------------------------------------------------------------------------------ verdict

inline constexpr const char* kResultFile = "eroare.txt";

// The lines of a text file, each without its line end (LF, CR LF or CR); nothing when the file
// does not exist or cannot be read. A last line without its end counts; a final line end adds
// no empty line.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

enum class Verdict { NoVerdict, Valid, Errors };

// No file, or a file without a line that is not blank: no verdict. A first line exactly "ok"
// (case, blanks and all): valid. Anything else: errors.
Verdict ProcessValidationResult(const std::optional<std::vector<std::string>>& lines);

// --------------------------------------------------------------------------- error lines

inline constexpr const char* kIdAsigMarker = "[idAsig =";

// The lines of a verdict for the error window: a line holding "[idAsig =" N "]" (N trimmed,
// the first "]" after the marker) of a person of the declaration file becomes "Eroare la " +
// surname + " " + first name + " " + the line from its third character; every other line stays
// as it is. The persons are indexed by their "idAsig" once (the first element of a number
// counts). A declaration that cannot be read gives a first line that says so, then the lines
// unchanged.
std::vector<std::string> ListValidationErrors(const std::vector<std::string>& lines, const std::string& declarationPath);

inline constexpr const char* kNamesUnreadable = "Numele asiguratilor nu au putut fi citite din declaratia ";

// ---------------------------------------------------------------------- properties file

// "dist/config/config.properties" under the installation folder.
std::string ToolPropertiesPath(const std::string& installationFolder);

// The properties' text with the first line that begins with "tipDeclaratie=" moved to the end
// as "tipDeclaratie=" + kind; every line ends in CR LF. No such line: the lines unchanged.
std::string RewriteDeclarationType(const std::string& content, const std::string& kind);

// Rewrites the file through a temporary file in its folder. False (error says why, the file
// left as it was) when it cannot be read or written.
bool SetToolDeclarationType(const std::string& propertiesPath, const std::string& kind, std::string& error);

// -------------------------------------------------------------------------- the tools

struct ToolRun {
    bool started = false;
    int exitCode = -1;
    std::string output;    // what the child wrote (its last 4000 characters)
    std::string message;   // why it did not start
};

// What is said when the validator left no verdict in the result file (read: whether the file
// was there to read): the file, what follows for the declaration (outcome, a sentence), the
// validator's exit code when not 0 and the end of what it printed.
std::string NoVerdictMessage(const std::string& result, bool read, const std::string& outcome, const ToolRun& run);

// Runs the program with the arguments in the folder and waits for its end, calling pump
// between looks (the window stays drawn). A path that names no executable file is not
// started.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                const std::function<void()>& pump);

// "data/odc/jre1.8.0_201" under the installation folder.
std::string ToolCleanupFolder(const std::string& installationFolder);

// Removes the clean-up folder on a worker thread the first time it is called in this program
// run (the data module's flag), and returns once the worker has ended, pumping meanwhile;
// later calls return at once. Every failure of the removal is ignored.
void CleanToolFolderOnce(rr::data::Tdm& dm, const std::string& installationFolder, const std::function<void()>& pump);

// ------------------------------------------------------------------------ the whole step

class ValidationHost {
public:
    virtual ~ValidationHost() = default;
    // Keeps the window drawn while a tool runs.
    virtual void pump() {}
    // Shows the error window with the caption and lines; returns when it is closed.
    virtual void showErrors(const std::string& caption, const std::vector<std::string>& lines) = 0;
};

struct ValidationOutcome {
    Verdict verdict = Verdict::NoVerdict;
    bool validatorRan = false;
    bool pdfToolRan = false;
    bool pdfMade = false;   // the PDF lies beside the declaration after the PDF tool returned
    std::string pdf;        // its path
};

inline constexpr const char* kValidOk =
    "                                            Validare OK!\n"
    "                 Se va porni aplicatia MF de generare a fiserului PDF.\n"
    "Apasati pe <<validare + creare PDF >> apoi inchideti aplicatia MF.";
inline constexpr const char* kErrorsCaption = "Erori declaratia 112";
inline constexpr const char* kLaunchAnyway = "Exista erori si/sau atentionari.\n Lansati DukIntergator?";

// The end of a run: the stale verdict removed, the clean-up, the validator on the folder's
// file, then the PDF step or the error list (and the PDF step when the clerk asks for it).
ValidationOutcome ValidateDeclaration(rr::data::Tdm& dm, const ToolSettings& tools, const std::string& declarationFile,
                                      ValidationHost& host);

// The PDF of a declaration file: the same name with ".pdf".
std::string PdfPathFor(const std::string& declarationFile);

// ------------------------------------------------------------------------ the CD burner

// The per-user setting of CDBurnerXP: the value "AppPath" of "\Software\Canneverbe
// Limited\CDBurnerXP", the burner's folder.
inline constexpr const char* kBurnerKey = "\\Software\\Canneverbe Limited\\CDBurnerXP";
inline constexpr const char* kBurnerValue = "AppPath";
#ifdef _WIN32
inline constexpr const char* kBurnerProgram = "cdbxpcmd.exe";
#else
inline constexpr const char* kBurnerProgram = "cdbxpcmd";
#endif
inline constexpr const char* kBurnerMissing = "Pentru a putea inscriptiona CD-ul trebuie sa aveti instalat CDBurnerXP.";
inline constexpr const char* kBurnOk = "Salvarea efectuata cu succes!";
inline constexpr const char* kBurnFailed = "Salvarea nu a putut fi efectuata!";

// The burner's arguments for the PDF, one by one.
std::vector<std::string> BurnerArguments(const std::string& pdf);

// Burns the PDF with the burner of the folder (empty: not installed) and tells the outcome;
// true when the burner ended with 0.
bool BurnPdfToCd(const std::string& burnerFolder, const std::string& pdf, const std::function<void()>& pump);

} // namespace rr::declarations::d112
