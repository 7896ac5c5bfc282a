#pragma once
// The text exports of the modules menu, without windows: the database export salarizare.txt
// (the month's pay data of every employee, the columns and blocks chosen in export.ini), the
// cumulated export salarizare_cumulat.txt (21 figures of every month of the year so far) and
// the contributions export salarizare_contributii.txt (the contribution days, bases and
// amounts of the month and the five before it).
//
// Every file is Windows-1250 (ș ț become ş ţ), every line (the header too) ends in ";" and
// CR LF, no quoting. The lines are built whole, section by section, then written under a
// temporary name beside the target and renamed over it, so a failed export leaves the old
// file as it was. The figures come from the server as numeric text, never through double.

#include "exchange/ExportChoice.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kExportSaveError = "Eroare la salvarea fisierului !!!";
inline constexpr const char* kDatabaseExportFile = "salarizare.txt";
inline constexpr const char* kCumulatedExportFile = "salarizare_cumulat.txt";
inline constexpr const char* kContributionsExportFile = "salarizare_contributii.txt";

// An export refused or failed, with the message the clerk is shown; nothing was written.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called after each section: sections done, sections in all.
using ExportProgress = std::function<void(int, int)>;

// The lines (UTF-8, without line ends) of salarizare.txt. Throws ExportError for a name of
// export.ini that the section queries lack and for a myjson_ value that is not a number.
std::vector<std::string> DatabaseExportLines(rr::data::Tdm& dm, const ExportChoice& choice,
                                             const ExportProgress& progress = {});
// The lines of salarizare_cumulat.txt.
std::vector<std::string> CumulatedExportLines(rr::data::Tdm& dm, const ExportProgress& progress = {});
// The lines of salarizare_contributii.txt.
std::vector<std::string> ContributionsExportLines(rr::data::Tdm& dm, const ExportProgress& progress = {});

// Writes the lines, in Windows-1250 and each followed by CR LF, as `name` in the folder;
// returns the path. Throws ExportError(kExportSaveError) when the file cannot be written.
std::string WriteExportFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines);

// A field as the exports write it: ";" becomes "," and a line break a blank.
std::string ExportField(std::string_view text);

} // namespace rr::exchange
