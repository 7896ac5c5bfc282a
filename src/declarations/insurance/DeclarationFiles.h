#pragma once
// The dBASE files of the declarations, filled from a run's rows: each file is a copy of its
// template from the data folder, made beside the target, filled through rr::data::DbfTable
// (every file field from the row's column of the same name, without regard to case; the
// header dated with the save date) and renamed into place only when every file of the
// declaration is whole. A failure removes the work files and leaves the folder's old
// declaration as it was; the templates themselves are never written.

#include "data/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rr::declarations::insurance {

// A row of a table by lower-case column name (absent or null: not written).
using Row = std::map<std::string, rr::data::Value>;

// One file of a declaration: its name ("cap1.dbf"), in the template folder and the target.
struct DeclarationFile {
    std::string name;
    std::vector<Row> rows;
    std::function<void(Row&)> adjust;   // applied to each row before it is written (may be empty)
};

// The text a file field receives for a value ("" for null; a binary fraction rounded whole).
std::string DeclarationValueText(const rr::data::Value& v);

// Writes the files into the folder; throws DbError when one cannot be made, leaving the
// folder's old files in place.
void SaveDeclarationFiles(const std::vector<DeclarationFile>& files, const std::string& templateFolder,
                          const std::string& folder);

} // namespace rr::declarations::insurance
