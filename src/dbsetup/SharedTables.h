#pragma once
// The shared tables of the schema public that every installation holds: the activity
// classes (caen), the treasury units (trezorerii), the occupations (cor), the working days
// per month (zilelucratoare), the disease codes of medical leave (coduriboli), the company
// list (scheme_salarii), the holidays (sarbatori) and the users (utilizatori).
// Each table's creation and its seed rows live here, in the order tesvand sets them up.

#include <optional>
#include <string>
#include <vector>

namespace rr::dbsetup {

struct SeedColumn {
    std::string name;
    std::string type;   // the SQL type the bound value is cast to
    bool text = false;  // fitted to the database's encoding
};

enum class SeedKind {
    None,        // created empty
    File,        // rows from a CSV file of the installation's data folder
    WorkingDays, // the built-in grid of working days, January 2001 to December 2018
    Statements,  // fixed statements run as one request
};

struct SharedTable {
    std::string name;         // in schema public
    std::string createSql;    // one request; a second statement sets the owner
    SeedKind seed = SeedKind::None;
    std::string seedFile;     // SeedKind::File: file name in the data folder
    std::vector<SeedColumn> columns;  // File and WorkingDays: the columns of the INSERT
    std::string seedSql;      // SeedKind::Statements
};

// The eight tables in their order of creation.
const std::vector<SharedTable>& sharedTables();

// The rows of zilelucratoare in the column order of its seed (luna, anul, zilelucratoare,
// id), id = (year - 2001) * 12 + month.
std::vector<std::vector<std::optional<std::string>>> workingDaysRows();

} // namespace rr::dbsetup
