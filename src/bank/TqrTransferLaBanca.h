#pragma once
// The bank borderou: the printed list of one transfer to one bank over the rows of the transfer
// query (qTransferaLaBanca), A4 portrait, printed also when empty. One line per person and
// account (number, name, CNP, account, the second account number, the amount, the commission
// and the line's total), grouped by section with the section's sums, the report's sums, the
// bank's collecting account, the signature block and the print date.
//
// Labels filled by Prepare: numefirma, luna ("Martie - 2024"), banca (the bank's name),
// finantare (emptied), QRLabel5 (the amount head), cont_banca; the commission columns and sums
// show only when the company bears the commission, the column "Nr./ID Cont" only for the banks
// of layout 6. A person whose section was deleted is listed under an empty section header.

#include "statements/StatementLayouts.h"

#include <string>
#include <unordered_map>

namespace rr::bank {

class TqrTransferLaBanca : public rr::statements::ColumnStatement {
public:
    TqrTransferLaBanca(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // Sets every label and switch of one print: the kind of sum (its amount head), the bank's
    // layout, name and collecting account, and whether the commission is shown.
    void Prepare(int kind, int tipRaportare, bool comision, const std::string& bank, const std::string& contBanca);

    // The amount head of a kind for a bank of that layout.
    static std::string AmountHead(int kind, int tipRaportare);

private:
    std::unordered_map<long long, std::string> sections_;
};

} // namespace rr::bank
