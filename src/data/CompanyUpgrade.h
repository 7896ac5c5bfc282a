#pragma once
// Brings a company's schema up to the program's version from update.xml: every entry of
// sql/postgresql/inscheme newer than the company's stamp, in document order, each run as one
// text together with its stamp in public.scheme_salarii; then the parameter-defaults script.

#include "data/Tdm.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace rr::data {

// update.xml holds an entry newer than the program: the program must end (the message has
// been shown).
class ProgramMustEnd : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The company needs entries of update.xml, and the connected user may not apply them: the
// company's tables belong to the administrators' group. Nothing was applied.
class UpgradeRefused : public DbError {
public:
    using DbError::DbError;
};

inline constexpr const char* kUpgradeNeedsAdministrator =
    "Firma trebuie actualizata la versiunea programului; deschideti-o o data cu un utilizator administrator.";

// The role group that owns the company schemas and everything in them; the administrators are
// its members. The program acts as it where it creates company objects, so that they belong to
// the group and not to the user who happened to make them.
inline constexpr const char* kOwnerGroup = "varnelt";

// What the connected user may do as the owner group, as the server says.
struct OwnerGroupAccess {
    bool exists = false;          // the server has the group
    bool member = false;          // the session's user may act as it (a member, or a superuser)
    bool createsSchemas = false;  // the group may create schemas in this database
};
OwnerGroupAccess ReadOwnerGroupAccess(Connection& db);

// Acts as the owner group (SET ROLE) from construction to destruction when `act` is true; with
// `local`, only until the end of the transaction that is open.
class ActingAsOwnerGroup {
public:
    ActingAsOwnerGroup(Connection& db, bool act, bool local = false);
    ~ActingAsOwnerGroup();
    ActingAsOwnerGroup(const ActingAsOwnerGroup&) = delete;
    ActingAsOwnerGroup& operator=(const ActingAsOwnerGroup&) = delete;
    bool acting() const { return acting_; }

private:
    Connection& db_;
    bool acting_ = false;
    bool local_ = false;
};

struct UpgradeHooks {
    std::function<void(const std::string&)> progress;   // the monitor's label text
    std::function<void()> processEvents;
};

// Works on the company `companyId` of public.scheme_salarii (its `nume` is the schema).
// dm.versiuneMajor/versiuneMinor hold the program's version on entry and on exit.
// Two workstations opening the same company take turns: the second waits for the first and
// then finds the schema current, so no entry is ever applied twice.
// The entries are applied by an administrator: a user whose rights are those of a clerk or a
// visitor, or whom the server does not let act as the owner of the company's schema, is
// refused with UpgradeRefused (kUpgradeNeedsAdministrator) before anything runs. When the
// schema belongs to the owner group, the entries and the parameter script run as that group.
// Throws DbError when a critical entry fails or the file is missing or malformed, and
// ProgramMustEnd when the file is newer than the program.
void UpgradeCompanyDatabase(Tdm& dm, int companyId, const std::string& updateXmlPath, const UpgradeHooks& hooks = {});

// The public scripts principal, principal_1..3 of update.xml, for the company monitor.
std::vector<std::string> PublicScripts(const std::string& updateXmlPath);

} // namespace rr::data
