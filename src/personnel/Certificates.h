#pragma once
// The certificates of the certificates window without windows: what each certificate's
// template is filled with, and the pictures of the firm header the certificate reports print
// above the text.

#include "personnel/PersonnelDocuments.h"

#include <QImage>

#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::personnel::certificates {

// The employee certificate: its template and the working file it is reviewed in.
inline constexpr const char* kEmployeeTemplate = "adeverintas.rtf";
inline constexpr const char* kEmployeeWorkingFile = "adeverintasv.rtf";

// The occupation printed on a certificate: the employee's `cor` trimmed; a code of fewer than
// 2 characters gives `functia`, a longer one the `denumire` of its row in `cor`, or the empty
// text when it has none.
std::string Occupation(rr::data::Connection& db, const documents::Row& employee);

// The employee certificate's placeholders, each filling the first remaining occurrence: v01
// the name, v02 the CNP, v03-v06 the identity card (series, number, issued by, date), v05 once
// more for its second occurrence, v07 the occupation, v11 the general manager, v08
// "determinata" / "nedeterminata" by the fixed-term flag (null counts as not fixed-term).
documents::DocumentFill EmployeeCertificateFill(const documents::Row& employee, const documents::Row& company,
                                                const std::string& occupation);

// The pictures of the firm header, from the working month's row of parametri: a text of fewer
// than 11 characters gives no picture; one that is not a Base64 Windows bitmap gives no
// picture and its message ("Eroare afisare Sigla", "Eroare afisare Poza ISO") in errors.
struct FirmPictures {
    QImage sigla;
    QImage iso;
    std::vector<std::string> errors;
};
inline constexpr const char* kBadLogo = "Eroare afisare Sigla";
inline constexpr const char* kBadIsoMark = "Eroare afisare Poza ISO";
FirmPictures DecodeFirmPictures(const std::string& sigla, const std::string& iso);

} // namespace rr::personnel::certificates
