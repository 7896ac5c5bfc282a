#pragma once
// The month's sheet of medical-leave pay ("Stat concedii medicale"): one line per employee with
// leave in the working month, section by section, with the leave days and the indemnities by
// who bears them (employer, health-insurance fund, work-accident fund; the unpaid first day),
// the gross, the contributions, the income tax, the deductions withheld from the sick pay and
// the remainder; section totals, the grand total and the signature block. With the setting
// DetaliiStat every line and total also lists the deduction kinds with their amounts.

#include "preview/Report.h"

#include <map>
#include <string>
#include <vector>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

class TqrStatMedicale : public rr::preview::Report {
public:
    // rows: the stored function's rows with their section (sql()).
    explicit TqrStatMedicale(rr::data::Dataset* rows = nullptr);

    // Only the leave borne by the insurance funds: the employer's columns stay blank.
    bool doarAsigurari = false;
    // The section of the detail line printed last.
    long long idSectieCurenta = 0;

    // The sheet's query: the rows of calcul_stat_medicale (or calcul_stat_medicale_asigurari)
    // of the month with their section's columns, in the function's order.
    static std::string sql(const std::string& prefixSchema, int luna, int anul, bool doarAsigurari);

    // Fills the title (company, month, year), the signature block and, with detaliiStat, the
    // deduction kinds and their amounts of every line and total; lays the bands out for it.
    // The dataset must be open.
    void fillFrom(rr::data::Tdm& dm, rr::data::Dataset& deductionKinds, bool detaliiStat);

    // The deductions withheld from a person's sick pay (R of his line): 0 without DetaliiStat.
    long long DeductionsOf(long long idpers) const;
    // The height (mm) of the detail band and of the group footer for N deduction kinds.
    static double DetailHeight(bool detaliiStat, int kinds);

    static constexpr int kMaxKinds = 15;
    static constexpr int kSignatureWidth = 130;

private:
    struct Kind {
        long long id = 0;
        std::string denumire;
    };
    void setDeductionLabels(const std::string& prefix, const std::function<std::optional<long long>(long long)>& amountOf,
                            bool italicWhenMissing);

    bool detalii_ = false;
    std::vector<Kind> kinds_;
    std::map<long long, std::map<long long, long long>> perPerson_;    // idpers -> kind -> amount
    std::map<long long, std::map<long long, long long>> perSection_;   // idsectie -> kind -> amount
    std::map<long long, long long> overall_;                            // kind -> amount
};

} // namespace rr::attendance
