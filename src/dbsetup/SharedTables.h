#pragma once
// The shared tables of the schema public that every installation holds: the activity
// classes (caen), the treasury units (trezorerii), the occupations (cor), the working days
// per month (zilelucratoare), the disease codes of medical leave (coduriboli), the company
// list (scheme_salarii), the holidays (sarbatori), the users (utilizatori) and the captions of
// the monthly declaration's attributes (dec112atribute).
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
    MissingRows, // statements that add the rows the table lacks, run on every preparation
};

struct SharedTable {
    std::string name;         // in schema public
    std::string createSql;    // one request; a second statement sets the owner
    SeedKind seed = SeedKind::None;
    std::string seedFile;     // SeedKind::File: file name in the data folder
    std::vector<SeedColumn> columns;  // File and WorkingDays: the columns of the INSERT
    std::string seedSql;      // SeedKind::Statements and MissingRows
};

// The nine tables in their order of creation.
const std::vector<SharedTable>& sharedTables();

// The statements that add to public.dec112atribute the captions it lacks, keyed by element,
// attribute and version (sql/public/dec112atribute.sql, which the public script runs too).
const char* attributeCaptionsSql();

// The rows of zilelucratoare in the column order of its seed (luna, anul, zilelucratoare,
// id), id = (year - 2001) * 12 + month.
std::vector<std::vector<std::optional<std::string>>> workingDaysRows();

} // namespace rr::dbsetup
