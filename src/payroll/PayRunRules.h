#pragma once
// What the pay-run commands decide before they print: which sections a run covers, which
// report form a statement, a summary or a payslip takes by the workstation's switches and the
// company's sector type, the empty-timesheet check of a section, and the checks of a second
// company schema. No window here: the commands and their tests share these.

#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Connection;
class Tdm;
}

namespace rr::payroll {

// The sector type and the second schema of the working month's parameters row.
struct WorkingParameters {
    int tipsalarizare = 0;
    std::string schemacealalta;
};
WorkingParameters ReadWorkingParameters(rr::data::Tdm& dm);

// Education companies (sector type 1) in May 2011 print their own one-off layouts.
bool IsMay2011(int tipsalarizare, int luna, int anul);
// ... and, for the summary and the payslips, only when they cumulate a second schema's pay
// (its name, trimmed, longer than 10 characters).
bool CumulatesSecondSchema(const WorkingParameters& p, int luna, int anul);

// The pay register's form: the client variant's A3 register under the Corvela switch, else the
// deaneries' register for sector type 8, else the standard one.
enum class StatementForm { Standard, UnivA3, Protoierii };
StatementForm StatementFormFor(bool corvela, int tipsalarizare);

// The summary's form (general, selective, by staff type and by work point): the A3 summary
// under the Corvela switch; otherwise the May 2011 summary for the kinds 0 to 2 of a company
// that cumulates a second schema in that month, else the standard one.
enum class SummaryForm { Standard, UnivA3, Mai };
SummaryForm SummaryFormFor(bool corvela, const WorkingParameters& p, int luna, int anul, bool workPoints);

// The payslip's form.
enum class PayslipForm { Standard, Univ, Mai, Ostrevan, Dunmere };
PayslipForm PayslipFormFor(bool corvela, bool dunmere, const WorkingParameters& p, int luna, int anul);

// Ids as the text of an integer array ("{3,5}"), bound where the queries take :sectii or
// :persoane.
std::string IdArray(const std::vector<long long>& ids);

// A section of a run, in the order of tSectii.
struct RunSection {
    long long id = 0;
    std::string denumire;
};
// The chosen sections (ids from the multi-section chooser) in the order of tSectii, leaving out
// the passive ones (kind 0) and ids that are not sections.
std::vector<RunSection> SectionsOfRun(rr::data::Tdm& dm, const std::vector<long long>& chosen);

// The persons of the section whose working month holds nothing at all: no hour, day or amount
// of work, leave, absence or medical certificate. A field left empty counts as 0. Ordered by
// id; parameter :idsectie.
std::string EmptyTimesheetSql(const rr::data::Tdm& dm);
// "Pontaj incomplet la NUME PRENUME" for the first such person of the section, or nothing.
std::optional<std::string> EmptyTimesheetWarning(rr::data::Tdm& dm, long long sectionId);

// The second company schema named by the parameters row, accepted only when it is the schema
// of a company of the company list (public.scheme_salarii) and a company schema name.
std::optional<std::string> SecondCompanySchema(rr::data::Connection& db, const std::string& schemacealalta);

// Whether the open company's reports are offered in English too: its setting traducereRapoarte
// of the pay run or comutatorLimbaRapoarte of its lists is "1".
bool ReportsTranslated(rr::data::Tdm& dm);

// A column of the open company's row of the company list (public.scheme_salarii), "" when the
// row or the column is missing: coditm (the inspectorate code), numefirma...
std::string CompanyRowText(rr::data::Tdm& dm, const std::string& column);

// A key of the section Configurari of app.ini, read afresh from the installation folder.
std::string AppIniValue(const rr::data::Tdm& dm, const std::string& key, const std::string& fallback = {});

} // namespace rr::payroll
