#pragma once
// The generation of the working month's single declaration (`BuildDeclaration112`): one run
// through a fixed list of named stages, each reading and adding to the run state, the last
// saving the file.
//
// The run writes nothing to the database while it builds: what it would write (the tax sums
// of the work points) is kept in the run state, where later stages read it, and applied in
// one transaction once both files are written under temporary names, owner-only
// (DeclarationFiles.h; the tax sums of the work points, the redirected-share amounts and the
// cells of the obligation rows); the files take their names only after the commit. A cancel, an
// error in a stage or a failed save leaves every row and both files as they were, and the clerk
// is told the stage, the person when there is one, and the server's message; a file that cannot
// take its name after the commit is named to the clerk, its old file left and its temporary
// removed.
//
// Questions go through the dialog service (rr::dialogs()); the choice of the look-back
// months, the output folder and the wait window through the host the window gives.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/FinalPass.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/Obligations.h"

#include "ground/Decimal.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::declarations { struct CheckList; }

namespace rr::declarations::d112 {

// What the run asks of the window that started it.
class RunHost {
public:
    virtual ~RunHost() = default;
    // The wait window, shown while the run builds.
    virtual void begin() {}
    virtual void progress(const std::string& /*stage*/) {}
    virtual void end() {}
    // One of the options; nothing when the clerk cancelled, -1 when none was marked.
    virtual std::optional<int> choose(const std::vector<std::string>& options) = 0;
    // The output folder, starting at initial; nothing when the clerk cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& initial) = 0;
};

struct RunOptions {
    bool corrective = false;            // "Declaratie rectificativa"
    std::string correctiveType;         // the chosen entry of the corrective types, "" for none
    std::string outputFolder;           // where the folder dialog starts
};

// The tax sums of one work point that the run sets in `punctelucru`.
struct WorkPointSums {
    std::int64_t impozit = 0, scutireImpozitConstructii = 0, scutireImpozitDiv = 0, deducereImpozitE4 = 0;
};

struct RunState {
    Period period;
    // the month's parameters (the start values stand until the parameters are read)
    int zilelucratoare = 21, salminim = 390, salmediu = 1270;
    rr::Decimal procentcam, procentsomajangajator, procentcassangajator, procentcassangajat, procentfambp, debit_fambp,
        procentcci, procentgarantare, procentcasangajator, procentcasgrupa1, procentcasgrupa2;
    bool participare = false;
    // the workstation
    std::string exeFolder;
    std::string runtimeVersion = "1.6";
    bool CamConstr225 = false;
    bool uncappedContributions = true;
    // the company asks whether April 2016 is declared with the caps
    bool askCappedContributions = false;
    // the company setting: a whole month of work-accident leave keeps its base out of B4_3
    bool omitCasBaseInB4_3 = false;
    Period previousPeriod;
    bool constructionRegime = false;
    int nextIdAsig = 1;
    int prevStMonths = 0;
    bool prevStSecondOnly = false;
    bool stCollectedInMonth = false;
    std::string personsWithoutDecision;
    // the open company's prefix first, then the quoted prefixes of the schemas cumulated with it
    std::vector<std::string> schemaPrefixes;
    // the month's parameters the pay lines are read with, the run totals
    MonthParameters pay;
    RunTotals totals;
    // the codes of the new persons insured for unemployment (not of insured type 19), for the
    // day labourers' count
    std::vector<std::string> unemploymentCodes;
    // the `asigurat` of every trimmed code, the work point of the last pay line, the lines read
    std::unordered_map<std::string, pugi::xml_node> insuredByCode;
    std::int64_t lastWorkPointId = 0;
    // the work point of the open company's last pay line (0 when it had none)
    std::int64_t lastOpenWorkPointId = 0;
    int payLines = 0;
    // the amounts of the month's redirected-share allocations, by schema (in the order of
    // schemaPrefixes): the employee's code as stored and the beneficiary's id, the amount; the
    // save sets every allocation of the month of each schema to 0 and then these
    std::vector<std::map<std::pair<std::string, long long>, std::int64_t>> taxShareAmounts;
    // the final pass over the insured elements
    FinalCounts counts;
    // the employer's part: what the clerk typed on the form, the employer's contributions and
    // the obligation rows with the cells the run sets (applied with the saved file)
    EmployerFormFields form;
    EmployerContributions employerContributions;
    std::vector<ObligationRow> obligations;
    // the run's writes: the sums of every work point of the company, applied at the end
    std::map<long long, WorkPointSums> workPoints;
    // the same sums of the cumulated companies' lines, by the fiscal code they are declared
    // under (their work point's own code, else their company's): section F only, never written
    // to a listed company's table
    std::map<std::string, WorkPointSums> cumulatedTaxByCode;
    // the same sums of the lines of sections without a work point (or with one no longer in the
    // table), of any company: the seat's, section F's F1 when the declaration has a section F
    WorkPointSums seatWithoutWorkPoint;
    // the person the stage is at, for the message of an error ("" outside the persons)
    std::string currentPerson;
    // the time the persons' stage spent on the income sections: their reads and their writing
    std::chrono::nanoseconds incomeSectionsTime{};
    // the time the persons' stage spent on the redirected share: the allocations' reads and E4
    std::chrono::nanoseconds taxShareTime{};

    DeclarationDocument document;
    pugi::xml_node root, employer;
};

struct RunResult {
    enum class Outcome { Saved, Cancelled, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    std::string file;          // the declaration file, when saved
    std::string workingCopy;   // the working copy, when saved
    std::string message;       // what the clerk was told last
};

class Declaration112Run {
public:
    Declaration112Run(rr::data::Tdm& dm, rr::data::Textra_dm& extra, RunHost& host);

    struct Stage {
        std::string name;
        std::function<void(RunState&)> body;
    };
    const std::vector<Stage>& stages() const { return stages_; }

    RunResult run(const RunOptions& options);

    // The review of the month's checks (CheckMonthDeclaration), run before anything is written
    // or posted: false stops the run (Refused when a finding is refused, else Cancelled) with
    // nothing written. None: no checks.
    std::function<bool(rr::declarations::CheckList&)> review;

    // The state of the last run (tests read it).
    const RunState& state() const { return *state_; }

    static constexpr const char* kNoParameters =
        "Luna de lucru nu are parametrii lunii sau are 0 zile lucratoare: declaratia nu se poate genera. "
        "Completati parametrii lunii si reveniti.";
    static constexpr const char* kNoSeatHouse =
        "Nicio casa de asigurari de sanatate nu este marcata ca sediu al angajatorului: declaratia nu se poate genera.";
    static constexpr const char* kBadFiscalCode =
        "Codul fiscal al firmei contine / sau \\ si nu poate intra in numele fisierului declaratiei.";
    static constexpr const char* kCappedQuestion = "Doriti calcul contributii plafonat?";
    static constexpr const char* kStCollected =
        "Atentie!!! \n\rExista persoane cu somajul tehnic incasat in luna. \n\rSomajul tehnic se va raporta automat luna "
        "urmatoare.";

private:
    RunResult fail(RunResult::Outcome outcome, const std::string& message, bool error);
    // the stages
    void monthParameters(RunState& s);
    void workstation(RunState& s);
    void cappedContributions(RunState& s);
    void loadTemplate(RunState& s);
    void rootAttributes(RunState& s);
    void employerHeader(RunState& s);
    void counters(RunState& s);
    void lookBack(RunState& s);
    void persons(RunState& s);
    void outsideIncome(RunState& s);
    void finalPass(RunState& s);
    void employerAmounts(RunState& s);
    void employerSections(RunState& s);
    // the save: the folder, the files, the writes; nothing (after a message) when not saved
    RunResult save(RunState& s);
    void applyWrites(RunState& s);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    RunHost& host_;
    std::vector<Stage> stages_;
    std::unique_ptr<RunState> state_ = std::make_unique<RunState>();
    RunOptions options_;
    bool cancelled_ = false;
};

// The file name of the month's declaration: "d112_<CUI>_<YYYY>_<MM>.xml".
std::string DeclarationFileName(const std::string& cui, const Period& period);

// A stage refused the run with a message for the clerk (not an error of the program).
struct RunRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace rr::declarations::d112
