#pragma once
// The month's declaration of the commission owed to the territorial labour inspectorate: the
// staff count, the wage fund and the commission worked out from the pay of the sections of
// employees, the declaration as one line of 47 comma-separated fields, its checker, and the
// month's IM file of a folder, one line per employer (Windows-1250, CR LF after each line).
// No window here.
//
// The line has no escape: BuildItmLine refuses a value holding a comma or a double quote, a
// company whose county names no county, and a box that is not a whole number, each naming the
// field. The file is written whole under a temporary name and renamed over the old one, so a
// failure leaves it as it was; the other employers' lines are kept byte for byte.

#include "ground/Decimal.h"

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// The commission of a fund at a percent: fund x percent / 100 rounded half up, exactly; 1 when
// that gives 0 on a fund and a percent that are not 0.
long long ItmCommission(long long fund, rr::Decimal percent);

// What the dialog proposes when it is shown.
struct ItmFigures {
    long long staff = 0, fund = 0, commission = 0;
    rr::Decimal percent;
};
// The month's percent (0.75 without a parameters row) and the sums over the pay rows of the
// sections whose kind is 1: each row one employee, gross + technical-unemployment pay - the
// fund's sick pay - maternity - profit shares.
ItmFigures ComputeItm(rr::data::Tdm& dm);

// Everything the line is made of.
struct ItmLineInputs {
    int luna = 1, anul = 2009;
    std::string cui;   // trimmed, a leading "RO" dropped
    int prefix = 0, sufix = 0;
    std::string numefirma, countyCode, localitate, strada, nr, bloc, scara, apartament, codpostal, telefon, email, banca,
        cont;
    int sector = 0;
    bool rectificativa = false;
    rr::Decimal percent;
    std::string staff, fund, owed, paid;   // the four boxes as typed
    std::string nrep = " ", prep = " ", frep = " ";
};
// The inputs of the open company and month; the boxes and the rectification tick are the
// caller's. Throws DbError naming the field when the company's county names no county.
ItmLineInputs ReadItmLineInputs(rr::data::Tdm& dm);

// The line; throws DbError naming the field for a value with a comma or a double quote and for
// a box that is not a whole number.
std::string BuildItmLine(const ItmLineInputs& in);

// The 47 values of a line as the checker keeps them (field 1 and 7 their two digits, field 2
// its four, other quoted fields without their quotes, bare fields whole).
using ItmFieldValues = std::array<std::string, 47>;

// Whether every character is a digit or '-' (the empty text passes).
bool IsDigitsOrDash(std::string_view text);
// A county number 0 to 41 or 47.
bool CheckCountyCode(std::string_view text);
// The check digit of a company fiscal code (up to 10 digits) or a personal code (13 digits).
bool CheckFiscalCodeDigit(std::string_view text);

// Checks a line field by field (widths in characters), keeping each accepted field's value in
// `values`. A field that fails its rule is told through `message` (at most once); a line of the
// wrong structure is written to `diagnostics`. Returns whether all 47 fields were accepted.
bool CheckItmLine(const std::string& line, ItmFieldValues& values, const std::function<void(const std::string&)>& message,
                  std::ostream& diagnostics);

// Every field of a line as the checker would keep it, whatever its rules say (the print's
// labels come from the line just built).
ItmFieldValues SplitItmLine(const std::string& line);

// "IM202205.txt" for May 2022.
std::string ItmFileName(int anul, int luna);
// Saves the line into the month's IM file of the folder: the line of the same month, year and
// fiscal code replaced in place, else appended; throws DbError when the file cannot be read or
// written (the file then as it was).
void SaveItmLine(const std::string& folder, int luna, int anul, const std::string& cui, const std::string& line);

} // namespace rr::declarations::insurance
