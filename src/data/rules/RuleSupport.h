#pragma once
// Small helpers shared by the record rules of the data modules.

#include "data/Dataset.h"
#include "data/rules/ActiveForms.h"

#include <optional>
#include <string>
#include <string_view>

namespace rr::data::rules {

// Day 1 of the working month: the date new rows get.
inline Date firstOfMonth(int anul, int luna) { return Date{anul, luna, 1}; }

// Whether a column's name contains "id" anywhere (such columns are references, never zeroed).
bool nameContainsId(std::string_view name);

// The current row's value of a column, null when the dataset is closed, has no current row
// or no such column.
Value currentValue(Dataset& ds, std::string_view column);
std::optional<long long> currentId(Dataset& ds, std::string_view column = "id");

// Sets the listed columns of the row in edit to one value.
void setAll(Dataset& ds, std::initializer_list<const char*> columns, const Value& v);

// Closes a query, sets its parameters and opens it again.
void reopen(Query& q, std::initializer_list<std::pair<const char*, Value>> params);

// Deletes the rows of a table that belong to a key, inside the caller's transaction:
// "delete from {prefix}{table} where {column} = $1".
void deleteWhere(Connection& db, const std::string& prefix, const char* table, const char* column, const Value& key);

} // namespace rr::data::rules
