#pragma once
// The checks of the outside time system's attendance (under the Corvela switch): four lists of
// the working month by section, each on the banded report engine.
//   1 time-work persons with piece-work or time-work minutes,
//   2 piece-workers with hours worked and no piece-work minutes,
//   3 persons of a leavers' section with minutes or time-work hours,
//   4 piece-workers of the working sections whose personnel number min.dbf does not list.
// A minute or an hour left empty counts as 0. Check 4 sends the numbers of min.dbf as one array
// parameter and compares them as the min.dbf import does (blanks trimmed, case ignored); a row
// of the file without a number matches nobody and hides nobody.

#include "preview/Report.h"

#include <string>
#include <vector>

namespace rr::data {
class Dataset;
class Tdm;
} // namespace rr::data

namespace rr::exchange {

// The rows of check 1, 2 or 3: idsectie, sectia (the section's denumire), cod, nume, prenume,
// marca, min_acord, min_regie, min_pauza, orelucrate_regie, orelucrate, by section (cod,
// denumire) and name. Parameters :luna, :anul.
std::string CorvelaCheckSql(int check, const std::string& prefixSchema);

// The rows of check 4 (idsectie, sectia, cod, nume, prenume, marca); parameter :marci, the
// numbers of min.dbf as a text array literal.
std::string MissingFromMinDbfSql(const std::string& prefixSchema);

// The personnel numbers of every row of `folder`/min.dbf, as the file holds them. Throws
// std::runtime_error(kNoMinDbf) when the file cannot be read.
std::vector<std::string> MinDbfNumbers(const std::string& folder);

// The list of check 1..4 (qrAnomaliiCorvela1..4).
class TqrAnomaliiCorvela : public rr::preview::Report {
public:
    TqrAnomaliiCorvela(int check, rr::data::Dataset* rows);
    int check() const { return check_; }
    // The company, the month label and the print date (always for check 3, else DataPeListe).
    void fillFrom(rr::data::Tdm& dm);

private:
    int check_;
};

// Runs check 1..4 on the working month and previews its list (through the attendance tools'
// preview hook when set). An empty list shows nothing. Errors reach the caller.
void RunCorvelaCheck(rr::data::Tdm& dm, int check);

} // namespace rr::exchange
