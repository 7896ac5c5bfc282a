#pragma once
// One run of tesvand: the login, then the default mode (database varnelt, role groups,
// operator role, languages, shared tables) or the named mode (the named database with its
// encoding, the role groups that are missing, languages, shared tables). Both modes end with
// the groups' rights in the database and the group memberships of the users it lists.
//
// Rights: the group varnelt (the administrators) may create the company schemas in the
// database and the shared objects in public, and reads and writes every shared table; the
// group varneltvizualizare reads them, and may write the working month of the company list,
// which every user's opening of a company writes. The company schemas get their rights from
// the installation files (update.xml, salarii.xml). A user of `utilizatori` whose role exists
// is made a member of the groups of its rights: guest of varneltvizualizare; personal and
// salarizare of varneltvizualizare, varneltinserare, varneltmodificare, varneltstergere;
// administrare of those four and varnelt. A membership is only ever added.
//
// Every step first looks whether what it makes is there already, and then leaves it alone;
// so a second run on a prepared server changes nothing and succeeds. A step that fails is
// told on standard error with the server's text, the next step follows, and the run ends
// with a non-zero exit code.

#include "dbsetup/CommandLine.h"
#include "dbsetup/Console.h"
#include "dbsetup/SharedTables.h"
#include "dbsetup/Tdm.h"
#include "dbsetup/TextFitter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::dbsetup {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitStepFailed = 1;    // connected, but a step failed
inline constexpr int kExitNoConnection = 2;  // the login failed: nothing was done
inline constexpr int kExitBadArguments = 2;  // the command line was refused: nothing was done

// The environment variable that may hold the password of `gestiune`.
inline constexpr const char* kGestiunePasswordVariable = "TESVAND_GESTIUNE_PASSWORD";

// The five role groups of the payroll program, the owner group varnelt first.
const std::vector<std::string>& roleGroups();
// The groups of the four rights of `utilizatori`, in the order of roleGroups().
std::vector<std::string> groupsOfRights(bool administrare, bool salarizare, bool personal, bool guest);
// The columns of the company list that a clerk may change (the company window), the working
// month and year not among them: those move only through the server's functions.
const std::vector<std::string>& companyDataColumns();
// The SQL of the server's functions of the users' administration (sql/public/utilizatori.sql).
const char* userFunctionsSql();
// The procedural languages, in their order.
const std::vector<std::string>& languages();

enum class Outcome {
    Done,     // made now
    InPlace,  // there already, left alone
    Skipped,  // cannot be made here, by design (a language the server lacks, no password)
    Failed,
};

struct StepReport {
    std::string name;
    Outcome outcome;
    std::string message;  // Failed: the server's text; Skipped: the reason
};

// Thrown by a step's action that cannot be carried out here without this being a fault.
class StepSkipped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a step's action that found nothing to do: what it makes was all there. Its
// transaction is rolled back and the step counts as in place.
class StepFoundInPlace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Setup {
public:
    // dataDir: the installation's data folder with the seed files.
    Setup(RunSettings settings, std::filesystem::path dataDir, Console& console);

    // The whole run; returns the exit code.
    int run();

    // The parts of a run, in their order. Each records its steps in reports().
    bool logIn();           // connects to the database "postgres"
    bool createDatabase();  // settings.database with settings.encoding
    bool openDatabase();    // reconnects to settings.database
    void createGroups();
    void createOperatorRole();
    void createLanguages();
    void createLanguage(const std::string& name);
    void createSharedTables();
    void grantDatabaseRights();                      // the database and the schema public
    void grantTableRights(const SharedTable& table);
    void grantMemberships();                         // the users of `utilizatori`
    void createUserFunctions();                      // the users' administration on the server
    void dropAdministratorsRoleRights();             // no CREATEROLE for the program's administrators

    Tdm dm;

    const RunSettings& settings() const { return settings_; }
    const std::vector<StepReport>& reports() const { return reports_; }
    bool anyFailed() const;
    int exitCode() const { return anyFailed() ? kExitStepFailed : kExitSuccess; }

private:
    // Runs one step: nothing when inPlace() says it is there, else action(), in a
    // transaction of its own unless the statement cannot run in one.
    Outcome step(const std::string& name, const std::function<bool()>& inPlace,
                 const std::function<void()>& action, bool transactional = true);
    void record(const std::string& name, Outcome outcome, const std::string& message = {});

    bool roleExists(const std::string& role);
    // One step that runs the statements `missing` returns, in place when it returns none.
    void grantStep(const std::string& name, const std::function<std::vector<std::string>()>& missing);
    void seedTable(const SharedTable& table);
    void addMissingRows(const SharedTable& table);
    void insertRows(const SharedTable& table, const std::vector<std::vector<std::optional<std::string>>>& rows);
    TextFitter& fitter();

    RunSettings settings_;
    std::filesystem::path dataDir_;
    Console& console_;
    std::unique_ptr<TextFitter> fitter_;
    std::vector<StepReport> reports_;
};

// What the process gives the run besides its arguments.
struct RunEnvironment {
    std::filesystem::path dataDir;       // the installation's data folder
    std::string gestiunePassword;        // from kGestiunePasswordVariable; the option wins
};

// The whole program: reads the command line, writes the usage text or runs the set-up.
int runTesvand(const std::vector<std::string>& args, const RunEnvironment& env, Console& console);

} // namespace rr::dbsetup
