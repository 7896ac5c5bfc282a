#pragma once
// Routines of the shared unit that work on datasets and the open company's tables.

#include "data/Dataset.h"

#include <string>
#include <vector>

namespace rr::data {

// The field's current value written as a PostgreSQL literal: NULL; digits for integers;
// true/false; numbers with "." unquoted; dates 'yyyy-mm-dd', times 'hh:mm:ss', date and time
// together (with .mmm when the second has a fraction); every other kind as a quoted text with
// its apostrophes doubled (backslashes stay as they are: the server keeps standard strings).
std::string FieldToSqlLiteral(const Field& field);

// Whether a row of the open company's table has the value in the column, compared in upper
// case by the server. The value is bound, never joined into the text; the schema prefix,
// table and column names are checked before they are.
bool ValueExists(Connection& db, const std::string& prefixSchema, const std::string& table, const std::string& column,
                 const std::string& value);

// The empty numbers of the columns of a table (its name with its schema) set to 0 in one
// statement: each row with an empty one written once, all of them at a time. `where` narrows
// the rows, its parameters bound; the columns are quoted. How many numbers it filled.
long long ZeroEmptyNumbers(Connection& db, const std::string& table, const std::vector<std::string>& columns,
                           const std::string& where = "true", const std::vector<Value>& params = {});

// A company schema name: "salarii" followed by four or more digits.
bool isCompanySchemaName(std::string_view name);

class Tdm;

// What a refused write tells the user.
inline constexpr const char* kNoRightsMessage = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
// A visitor (a guest without the administration right) may look, not write.
bool IsVisitor(const Tdm& dm);
// Tells a visitor kNoRightsMessage and returns true; false, silently, for anybody else.
bool RefusedToVisitor(const Tdm& dm);

} // namespace rr::data
