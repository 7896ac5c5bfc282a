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

struct UpgradeHooks {
    std::function<void(const std::string&)> progress;   // the monitor's label text
    std::function<void()> processEvents;
};

// Works on the company `companyId` of public.scheme_salarii (its `nume` is the schema).
// dm.versiuneMajor/versiuneMinor hold the program's version on entry and on exit.
// Two workstations opening the same company take turns: the second waits for the first and
// then finds the schema current, so no entry is ever applied twice.
// Throws DbError when a critical entry fails or the file is missing or malformed, and
// ProgramMustEnd when the file is newer than the program.
void UpgradeCompanyDatabase(Tdm& dm, int companyId, const std::string& updateXmlPath, const UpgradeHooks& hooks = {});

// The public scripts principal, principal_1..3 of update.xml, for the company monitor.
std::vector<std::string> PublicScripts(const std::string& updateXmlPath);

} // namespace rr::data
