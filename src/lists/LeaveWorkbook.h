#pragma once
// The medical-leave summary of the working month as an .xlsx workbook for the health-insurance
// house, written directly (no spreadsheet program): the company's identity in rows 2 to 7, the
// title in B9, the captions in row 10, one row per certificate from row 11, then the notes and
// signatures. The layout is in docs/lists.md.

#include <string>

namespace rr::data {
class Result;
class Tdm;
}

namespace rr::lists {

// The name the workbook is saved under: the chosen name, with ".xlsx" appended when its last
// four characters are not exactly "xlsx" (case counts).
std::string XlsxFileName(const std::string& chosen);

// The company's address of the header: "Str." and the street, ", Nr. " or " Nr. " and the
// number, " bl.", " sc.", " et.", " ap." and their values, ", " and the town; a part that is
// empty (or "0", but for the street and the town) is left out.
struct CompanyAddress {
    std::string strada, nr, bloc, scara, etaj, apartament, localitate;
};
std::string CompanyAddressText(const CompanyAddress& a);

struct LeaveWorkbookResult {
    std::string error;   // empty when the workbook was saved
    int certificates = 0;
};

// Writes the workbook of the working month's certificates at `path`: into a new file beside it,
// renamed over it only when whole, so that a failure leaves a file already there as it was.
LeaveWorkbookResult WriteLeaveWorkbook(rr::data::Tdm& dm, const std::string& path);

// The certificates of the working month as the workbook lists them, by id: the person (numetot,
// cnp), the columns of concediimedicale the workbook shows and `procent`, the certificate's rate
// by its own period as the sick-pay engine takes it (reguli_cm).
rr::data::Result ReadLeaveWorkbookRows(rr::data::Tdm& dm);

} // namespace rr::lists
