#pragma once
// The mutual-aid fund (CAR) exchange file: one deduction of the working month, one person a
// line of two fixed-width fields, the personnel number in characters 1 to 6 and the amount in
// characters 7 to 14, both whole numbers right-aligned behind blanks ("%6d%8d"), Windows-1250,
// every line ended by CR LF. The export writes the amounts the month's pay withholds; the
// import puts the fund's amounts back as the month's rows of that deduction.

#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kCarFileName = "wok.ret";

// Refused or failed, with the message the clerk is shown; nothing was written or changed.
class CarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of the file for the deduction (without line ends). Throws CarError naming the
// person when a personnel number is not a whole number or is wider than 6 digits, or an
// amount wider than 8 characters.
std::vector<std::string> CarExportLines(rr::data::Tdm& dm, long long idretinere);

struct CarImportResult {
    int imported = 0;                    // persons whose deduction was set
    std::vector<std::string> unmatched;  // personnel numbers of the file that match nobody
};

// Reads the whole file and checks it first (a line whose amount is not a number refuses the
// file, naming its line); then, in one transaction, every person the file names gets exactly
// one row of the deduction in the working month (procent 0, the amount of the person's last
// line). A personnel number is matched as written, else by its numeric value when exactly one
// person has that value. Throws CarError; on any failure nothing is changed.
CarImportResult CarImport(rr::data::Tdm& dm, long long idretinere, const std::string& path);

// The closing message of an import that left lines unmatched ("" when every line matched).
std::string CarImportMessage(const CarImportResult& result);

} // namespace rr::exchange
