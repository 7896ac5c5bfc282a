#pragma once
// The personnel documents without windows: the texts a document takes from the company and
// the employee, the values of each template's placeholders (decisions, contract addenda, the
// generated new-salary addenda), the checks of a decision, the generation of a section's
// addenda, and the working files the documents are reviewed in.

#include "controls/Rtf.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data {
class Connection;
class Dataset;
}

namespace rr::personnel::documents {

// A row as texts by lower-case column name ("" for null or a column the row lacks).
class Row {
public:
    Row() = default;
    explicit Row(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    static Row current(rr::data::Dataset& ds);
    const std::string& operator[](const std::string& name) const;
    void set(const std::string& name, std::string value) { values_[name] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

// The first row of a statement with bound parameters, nullopt when there is none.
std::optional<Row> FirstRow(rr::data::Connection& db, const std::string& sql, const std::vector<std::string>& params);

// "prefix numefirma sufix": the legal-form words of the codes 1-13 and 1-5; a code without a
// word (0 "Altele", empty, beyond the list) gives no word and no blank.
std::string CompanyDisplayName(const Row& company);
// "localitate Str. strada nr.nr" always, then ", bl.", ", sc.", ", et.", ", ap." and ", judet"
// each only when filled.
std::string CompanyAddressLine(const Row& company);
// The address of the company header: "Str." and the street, " Nr. " and the number (after a
// comma when a street stands before it), ", Tel. " and the telephone, each only when filled.
std::string CompanyHeaderAddress(const Row& company);
// "localitatea <name>", the filled street parts, " judet <county>"; a locality or county not
// found leaves its words out.
std::string EmployeeAddressLine(const Row& employee, const std::string& localitate, const std::string& judet);
// The names of an employee's locality and of its county in the company's tables ("" for one
// not found).
struct Place {
    std::string localitate;
    std::string judet;
};
Place EmployeePlace(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee);
// A table of the company's schema, quoted for a statement.
std::string QualifiedTable(rr::data::Connection& db, const std::string& prefixSchema, const std::string& table);
// The same, looking the locality and its county up in the company's tables.
std::string EmployeeAddressLine(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee);

// A server date ("2020-04-01") as the documents write it ("1/4/2020"); "" stays "".
std::string DateText(const std::string& isoDate);
// A numeric text without trailing zeros ("2080.0000" gives "2080").
std::string AmountText(const std::string& numeric);

// The kinds of decision; the pay and the declarations select rows by these texts.
inline constexpr const char* kSomajTehnic = "Somaj tehnic";
inline constexpr const char* kSuspendare = "Suspendare";
inline constexpr const char* kIncetare = "Incetare";
inline constexpr const char* kOug132 = "OUG 132/2020";
const std::vector<std::string>& DecisionKinds();

// Why a decision cannot be saved ("" when it can): a kind that is none of the four, a period
// not whole (end before start, or missing; the start alone for a termination), an OUG 132/2020
// norm outside 1-7.
std::string DecisionProblem(const Row& decision);
// The row as it is saved: a decision of another kind than technical unemployment keeps no
// header of its own (nr_dc and activitate_suspendata empty, data_dc the first day of the
// working month).
void PrepareDecision(Row& decision, int luna, int anul);
// The days field when the user enters it: 0 (or empty) gives the days of the period, any
// other number stays.
std::string DaysOnEntering(const std::string& current, const std::string& isoStart, const std::string& isoEnd);
// Saves a decision (a new one when its id is empty) after the checks above, every value bound;
// its id. Throws std::invalid_argument with the check's text when it cannot be saved.
long long SaveDecision(rr::data::Connection& db, const std::string& prefixSchema, Row decision, int luna, int anul);
// An employee's decisions in the company's own schema, by date.
std::vector<Row> Decisions(rr::data::Connection& db, const std::string& prefixSchema, long long idpers);
// Deletes one decision of the company (bound id).
void DeleteDecision(rr::data::Connection& db, const std::string& prefixSchema, long long id);

// Why an addendum cannot be saved ("" when it can): the salaries, when filled, are numbers.
std::string AddendumProblem(const Row& addendum);
// Saves an addendum typed by hand (a new one when its id is empty), every value bound; the
// month, year and generated mark of a stored row stay as they are. Its id; throws
// std::invalid_argument with the check's text.
long long SaveAddendum(rr::data::Connection& db, const std::string& prefixSchema, const Row& addendum);
void DeleteAddendum(rr::data::Connection& db, const std::string& prefixSchema, long long id);

// The month's parameters row (parametri), nullopt without one.
std::optional<Row> MonthParameters(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul);

// The employees of a section with a pay line in the month, by name: every column of personal,
// the pay line's tarifar and data_act, the date of the month's generated addendum ("" without
// one).
std::vector<Row> SectionPayLines(rr::data::Connection& db, const std::string& prefixSchema, long long idsectie,
                                 int luna, int anul);
// The line of the generator's list: "%-40s %13s %10s" of the name, the CNP and the generated
// addendum's date (a blank without one, or for a date not after 2000).
std::string GeneratorLine(const Row& employee);
// The generated addendum of an employee in the month, nullopt without one.
std::optional<Row> GeneratedAddendum(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                     int luna, int anul);
// Whether a base pay, rounded to a whole number (half up), equals the whole number typed
// (blanks around it ignored); false when the text is not a whole number.
bool PaidTheOldSalary(const std::string& tarifar, const std::string& typed);

// Days from start to end, both included (0 when a date is missing or the end is earlier).
int PeriodDays(const std::string& isoStart, const std::string& isoEnd);

// The occupation of a code in the shared table cor: title and code, nullopt when the code is
// not a number or has no row.
struct Occupation {
    std::string denumire;
    std::string cod;
};
std::optional<Occupation> FindOccupation(rr::data::Connection& db, const std::string& code);

// A document ready to fill: its template's file name in the data folder and its placeholders.
struct DocumentFill {
    std::string templateName;
    std::vector<rr::controls::rtf::Placeholder> placeholders;
};

DocumentFill DecisionFill(const Row& decision, const Row& employee, const Row& company,
                          const std::optional<Occupation>& occupation);
// procentcomisionitm: the working month's text, compared as an exact decimal with 0.75.
DocumentFill AddendumFill(const Row& addendum, const Row& employee, const Row& company,
                          const std::string& employeeAddress, const std::string& procentcomisionitm);
DocumentFill GeneratedAddendumFill(const Row& addendum, const Row& employee, const Row& company,
                                   const std::string& employeeAddress);

// The template read whole and filled; a missing template throws std::runtime_error naming it.
std::string FillTemplate(const std::filesystem::path& dataFolder, const DocumentFill& fill);

// The user's own folder for the working files of the documents (created owner-only).
std::filesystem::path WorkFolder();
// Writes a working file there (owner-only, replacing it); its path. Throws std::runtime_error.
std::filesystem::path WriteWorkingFile(const std::string& name, const std::string& rtf);

// The generation of a section's new-salary addenda.
struct GenerationInput {
    std::string data;           // "Act aditional din data", yyyy-mm-dd
    std::string dela;           // "incepand cu", yyyy-mm-dd
    std::string salariuNou;     // "salariul nou" as typed
    std::string conformcu;      // "temei legal", trimmed here
    bool changePay = true;      // "operez modificarea si in salarizare"
};

class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether "salariul nou" is a whole number above 0.
bool ValidNewSalary(const std::string& text);

// One transaction for all the employees (all or none): each employee's generated addendum of
// the month replaced (the replaced one's old salary kept), and with changePay the base pay of
// the month's pay line set. progress(done, total) runs between batches. A refusal of the
// server rolls everything back and throws GenerationError naming the employee it stopped at.
int GenerateAddenda(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul,
                    const std::vector<long long>& employees, const GenerationInput& input,
                    const std::function<void(int, int)>& progress = {});

} // namespace rr::personnel::documents
