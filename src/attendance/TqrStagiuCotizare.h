#pragma once
// The contribution-period statement: on one A4 page, an employee's twelve months of
// contribution (month, year, days, base), the daily average worked out from them and the
// indemnity lines of a certificate (days and amounts borne by the employer and by the fund),
// with the signature block. Two callers fill its one row: the sick-pay base window ("Stagiu de
// cotizare": the record alone, the certificate lines blank) and the certificates of the
// timesheet ("Baza de calcul").

#include "preview/Report.h"

#include <string>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

class TqrStagiuCotizare : public rr::preview::Report {
public:
    TqrStagiuCotizare();

    // The title put before the employee's name.
    std::string titlu;

    // Fills the page from the open company, the input row (its current row: tip, zile, cod,
    // l1..l12, a1..a12, zile1..zile12, baza1..baza12, baza_calc, zi_bz_calc, medie and, when
    // present, the indemnity columns) and the employee: his name from the current pay line of
    // qSalarizare when it is his, otherwise from his own record.
    void fill(rr::data::Tdm& dm, rr::data::Dataset& row, long long idpers);

    // The average as printed: rounded half up to four decimals, shortest form ("123.4568", "100").
    static std::string AverageText(const std::string& medie);

    // The select of the base window's row for :idpers: the whole bazacalcul row with the
    // report's columns (blank texts, zero average).
    static std::string BaseRecordSql(const std::string& prefixSchema);

    static constexpr int kSignatureWidth = 90;
};

} // namespace rr::attendance
