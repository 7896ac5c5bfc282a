#pragma once
// The persons of the month: the pay lines of the open company and of the company schemas
// listed for cumulation (table `directoare`, at most its first five rows), one schema after
// the other, each line through its working values, its tax for the work point and its insured
// person. Every person appears once, begun by the first line of the code: the open company's
// lines first, then the listed schemas' in their order; within a schema a person's base
// contract first.
//
// A schema's lines are read with one query, and what the declaration asks of a person (the
// section, the debits, the court-decision sums, another contract, the month's medical leave,
// the secondments, the dependants, the corrective identity, the house, the previous month's
// pay) with one query per schema each, kept in maps by person or code.

#include "declarations/d112/DeclarationPeriod.h"

#include <string>
#include <vector>

namespace rr::data {
class Connection;
class Result;
} // namespace rr::data

namespace rr::declarations::d112 {

struct RunState;

// Why a name cannot be a schema to cumulate with ("" when it can): not "salarii" and four or
// more digits, not an existing schema, the open company's own, or listed already (others: the
// names already listed, trimmed).
std::string CumulationSchemaProblem(rr::data::Connection& db, const std::string& name, const std::string& openSchema,
                                    const std::vector<std::string>& others);

// The schemas the run reads after the open company's: the first five rows of `directoare`
// (by id), blank names and repeats (the open company's own included) skipped. A name that is no
// company schema, or one the user may not read, stops the run (RunRefused) naming it.
std::vector<std::string> CumulationSchemas(rr::data::Connection& db, const std::string& openSchema);

// The month's pay lines of one schema as the stage reads them: the engine's rows of the whole
// company, by personal code, the base contract first.
rr::data::Result ReadPersonsPayLines(rr::data::Connection& db, const std::string& prefix, int month, int year);

// The stage: the persons of every schema into the document, the run totals and the open
// company's work-point sums.
void ReadPersons(rr::data::Connection& db, RunState& s, bool corrective);

} // namespace rr::declarations::d112
