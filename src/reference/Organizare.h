#pragma once
// The company's organisation below the sections: compartments ("compartimente") of a section,
// work teams ("formatii") of a compartment, the persons placed in them, the direct teams linked
// to a compartment or an indirect team, and the team piece-rate commands: K of the direct
// teams, K of the indirect units, the transfer of K into the working month's pay lines, the
// labour-value import and the check list. No window code.
//
// Every command works on whole sets (one read, one write per table) and runs in one
// transaction: when a step fails, nothing of the command stays and OrganizareError names the
// step and carries the server's message. A command that would divide by zero refuses before
// writing anything, naming the persons or the month.

#include "data/Value.h"
#include "reference/TeamK.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Connection; class Tdm; }

namespace rr::reference {

class OrganizareError : public std::runtime_error {
public:
    OrganizareError(std::string step, const std::string& message)
        : std::runtime_error(step + ": " + message), step_(std::move(step)) {}
    const std::string& step() const { return step_; }

private:
    std::string step_;
};

// Where the commands work: the connection, the company's schema prefix ("salarii0001.") and
// its working month.
struct OrgScope {
    rr::data::Connection& db;
    std::string prefix;
    int luna = 0, anul = 0;
    static OrgScope of(rr::data::Tdm& dm);
};

// Test hook: runs before each writing step of a command with the step's name; a throw from
// it fails the command there.
extern std::function<void(const std::string& step)>* OrganizareStepHook;

// --- The piece-rate commands ---

struct KResult {
    int written = 0;    // rows whose k was written
};

// K of every direct team from its members' pay lines of the working month, the team's chief
// left out of his own team. A team without such members keeps its K. Tree: teams whose tip is
// 0 or empty; teams form: tip 0.
KResult ComputeDirectK(const OrgScope& s, KVariant variant);

// The tree's common K of the indirect teams (tip 1): the labour value of the direct teams (tip
// 0) over the pay of their members, every chief of a direct team left out; 0 without members.
// Returns that K.
KValue ComputeIndirectKTree(const OrgScope& s);

// The teams form's K of every compartment and of every indirect team from the direct teams
// linked to it: their labour value over the pay of their members, every chief of a direct team
// left out; 0 without members.
KResult ComputeIndirectKBrask(const OrgScope& s);

// The transfer into the working month's pay lines: realisation percent (100 x K) and
// piece-rate amount of each line from the K of the person's team (the teams form: of the
// compartment for a person placed there without a team). Refuses, writing nothing, when an
// average-norm person carries a K and the month's average norm is empty or 0. Returns the pay
// lines written.
int TransferK(const OrgScope& s, KVariant variant);

// --- The labour-value import ---

struct ImportRecord {
    std::string cod;
    std::optional<rr::Decimal> manopera;   // empty: the record is passed over
};
struct ImportResult {
    int teams = 0;                       // teams whose labour value was set
    int skipped = 0;                     // records without a value
    std::vector<std::string> unmatched;  // codes (in file order) that match no team
};
// Sets valoare_manopera of the teams whose cod is the record's code (exact text, case
// included); of a code given twice the later record wins.
ImportResult ImportLabourValues(const OrgScope& s, const std::vector<ImportRecord>& records);
// Reads cod and manopera of a dBASE file through the dBASE layer (throws DbError when the
// file cannot be read or lacks one of the two fields).
std::vector<ImportRecord> ReadLabourValueFile(const std::string& path);
// "Valori importate: 3 formatii. Coduri negasite: X1, X2" (the second sentence only when
// some codes matched none).
std::string ImportSummary(const ImportResult& r);

// --- The check list ---

struct KCheckRow {
    long long idformatie = 0;
    std::string denumire;          // the team's name
    std::string nume;              // "NUME PRENUME"
    rr::Decimal orelucrate, tarifar, orepezi, orenormale;
    std::optional<long long> seflucrat;   // the member's pay for the hours worked, as K counts it
    std::optional<rr::Decimal> valoareManopera;   // the team's labour value
};
// Every person of a team with a pay line of the working month (chiefs included), ordered by
// team id and surname; a member whose hours a day are missing has no seflucrat.
std::vector<KCheckRow> KCheckRows(const OrgScope& s, KVariant variant);

// --- The organisation's rows ---

enum class OrgLevel { Compartment, Team };

struct OrgRow {
    long long id = 0;
    long long parent = 0;   // idsectie of a compartment, idcompartiment of a team
    std::string denumire, cod, codc;
    std::optional<long long> tip, idsef;
    std::optional<rr::Decimal> valoareManopera;
    std::optional<std::string> k;
};
std::vector<OrgRow> Compartments(const OrgScope& s);   // every compartment, by id
std::vector<OrgRow> Teams(const OrgScope& s);          // every team, by id

// Whether another row of the level under the same parent has exactly this name.
bool NameTaken(const OrgScope& s, OrgLevel level, long long parent, const std::string& name, long long exceptId = 0);
// Adds a row and returns its id.
long long AddOrgRow(const OrgScope& s, OrgLevel level, long long parent, const std::string& denumire,
                    const std::string& cod, const std::string& codc, int tip);
// Given the row as it was read (`was`), these two refuse with rr::data::RowChangedError when
// another workstation has changed those columns since: nothing is overwritten unseen.
void RenameOrgRow(const OrgScope& s, OrgLevel level, long long id, const std::string& denumire, const std::string& cod,
                  const std::string& codc, int tip, const OrgRow* was = nullptr);
// Labour value, K (text of a number or empty) and chief (empty: none) of a row.
void SetOrgValues(const OrgScope& s, OrgLevel level, long long id, std::optional<rr::Decimal> valoare,
                  const std::optional<std::string>& k, std::optional<long long> idsef, const OrgRow* was = nullptr);

// The teams form's edits: a compartment's name; a team's name, code, compartment, kind and chief;
// a team's labour value.
// (given the row as read, changed meanwhile elsewhere: rr::data::RowChangedError, nothing written)
void SetCompartmentName(const OrgScope& s, long long id, const std::string& denumire, const OrgRow* was = nullptr);
void UpdateTeam(const OrgScope& s, long long id, const std::string& denumire, const std::string& cod, long long idcompartiment,
                int tip, std::optional<long long> idsef, const OrgRow* was = nullptr);
void SetLabourValue(const OrgScope& s, long long teamId, std::optional<rr::Decimal> valoare);

// What a delete takes with it: the compartment's teams, the persons placed in the deleted rows
// (their link becomes -1) and the link rows naming them.
struct DeleteScope {
    int teams = 0, persons = 0, links = 0;
};
DeleteScope DeleteExtent(const OrgScope& s, OrgLevel level, long long id);
// "Se sterg si 2 formatii; 5 persoane raman fara compartiment sau formatie; se sterg 3 legaturi."
// (empty when nothing goes with it)
std::string DeleteExtentText(const DeleteScope& d);
// Deletes the row with all of DeleteExtent, in one transaction.
DeleteScope DeleteOrgRow(const OrgScope& s, OrgLevel level, long long id);

// --- The teams form's placements and links ---

// Places a person directly in a compartment (team link -1) or in a team (compartment link -1).
void PlacePerson(const OrgScope& s, OrgLevel level, long long idpers, long long id);
// Takes a person out of the compartment or team (only that link becomes -1).
void TakeOutPerson(const OrgScope& s, OrgLevel level, long long idpers);
// Links a direct team to an indirect team (owner a team) or a compartment; false when that
// link exists already ("Formatie deja adaugata!!!").
bool AddDirectLink(const OrgScope& s, OrgLevel owner, long long ownerId, long long iddirecti);
void RemoveDirectLink(const OrgScope& s, OrgLevel owner, long long linkId);
// Sets or clears (-1) the chief of a team.
void SetTeamChief(const OrgScope& s, long long teamId, long long idsef);

inline constexpr const char* kTeamAlreadyLinked = "Formatie deja adaugata!!!";

} // namespace rr::reference
