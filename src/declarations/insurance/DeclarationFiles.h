#pragma once
// The dBASE files of the insurance declarations. Each file is a copy of its template of the
// data folder, filled beside its target (a work file in the chosen folder), every file field
// from the row's column of the same name, without regard to case, the header dated with the
// save date. The targets are replaced together only when every file of the set is whole: a
// failure removes the work files and leaves the folder's old declaration. The installed
// templates are never written.

#include "data/Value.h"
#include "ground/Decimal.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::insurance {

// A row of a table by lower-case column name (absent or null: not written).
using Row = std::map<std::string, rr::data::Value>;

struct DeclarationFile {
    std::string templatePath;   // the installed template
    std::string target;         // the file's name in the chosen folder
    std::vector<Row> rows;
    std::function<void(Row&)> adjust;   // applied to a copy of each row before it is written
    // When set, a value that its field cannot take (a number too wide for its column, a date
    // that is no date) stops the save with this message, before any file is replaced.
    std::function<std::string(const Row& row, const std::string& field)> refusal;
};

// Writes every file into the folder; throws DbError when one cannot be made, leaving the
// folder's old files in place.
void WriteDeclarationFiles(const std::vector<DeclarationFile>& files, const std::string& folder);

// The text a value takes in a file (a floating value as its nearest whole number).
std::string DeclarationValueText(const rr::data::Value& v);
// A value as a number (null and a blank text are 0); a text that is no number throws DbError.
rr::Decimal DeclarationDecimal(const rr::data::Value& v);
// The same, rounded to a whole number.
long long DeclarationWhole(const rr::data::Value& v);
// The text of a row's column as a file takes it; empty when the row has no such column.
std::string RowValueText(const Row& row, const char* column);

// Appends the text as a JSON string (quotes and backslashes escaped, control characters as
// \u00XX).
void AppendJsonText(std::string& out, const std::string& text);
// The rows as one JSON array of objects, for one statement that reads them back with
// json_populate_recordset or json_to_recordset from a single bound value (instead of a bound
// parameter a value, in statements of a few hundred rows each). Each value is the text `text`
// gives it; a null value, and one `text` gives nothing for, is left out of its object.
std::string RowsAsJson(const std::vector<Row>& rows,
                       const std::function<std::optional<std::string>(const rr::data::Value&)>& text);

// A column the rows are written into, with the type its values are read as.
struct TypedColumn {
    const char* name;
    const char* type;
};
// Inserts the rows into the table in one statement, from one bound JSON document of them
// (RowsAsJson): each value the text it is bound as, read through its column's type, then taken
// into the table's column; the rows in their order. Nothing is sent for no rows.
void InsertRowsAsJson(rr::data::Connection& db, const std::string& table, const std::vector<TypedColumn>& columns,
                      const std::vector<Row>& rows);

} // namespace rr::declarations::insurance
