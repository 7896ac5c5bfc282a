#pragma once
// A small writer of Access (JET 4) database files for the tests and benchmarks: the header page
// with its encoded area, the catalogue table MSysObjects, one definition page per table, the data
// pages and the usage maps that lead a reader to them. Enough for mdbtools to list the tables and
// read their rows; no indexes, no long values, nothing the reader does not need.

#include <optional>
#include <string>
#include <vector>

namespace rr::test {

struct JetColumn {
    enum class Type { Text, Integer, Long, Double, Date, Ole };   // Ole: always NULL here
    std::string name;
    Type type = Type::Text;
    int chars = 50;   // a text column's length in characters
    // Text written in JET 4's compressed form, as Access writes it: 0xff 0xfe, then a byte for
    // each character below 0x100, a zero byte switching to two bytes a character and back.
    bool compressed = false;
};

// One cell: its text ("yyyy-mm-dd" for a date, digits for a number), or no value (NULL).
using JetCell = std::optional<std::string>;

struct JetTable {
    std::string name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<JetCell>> rows;
};

// Writes the tables to `path` (replacing the file). Throws std::runtime_error when a table does
// not fit the writer's limits (its definition in one page, its usage map in the map page).
void WriteJetDatabase(const std::string& path, const std::vector<JetTable>& tables);

// What mdbtools' own command-line tools read from a file, the independent check of the writer:
// the user tables as mdb-tables lists them one a line, and a table as mdb-export writes it
// (a heading line, then CSV rows; dates as yyyy-mm-dd). Each with the tool's exit status.
struct ToolOutput {
    int status = -1;
    std::string text;
};
ToolOutput MdbTables(const std::string& path);
ToolOutput MdbExport(const std::string& path, const std::string& table);

} // namespace rr::test
