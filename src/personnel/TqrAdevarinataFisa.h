#pragma once
// The text form of the net income certificate (qrAdevarinataFisa): the employer's three lines,
// the certificate's title, the person sentence and the period line filled by the caller, one
// bold line per month of pay (month, gross pay, personal deduction, other deductions, tax base,
// tax, net pay) and the totals, the purpose line and the legal representative.

#include "data/Connection.h"
#include "preview/Report.h"

#include <memory>
#include <string>

namespace rr::data { class MemoryDataset; }

namespace rr::personnel {

class TqrAdevarinataFisa : public rr::preview::Report {
public:
    TqrAdevarinataFisa();
    ~TqrAdevarinataFisa() override;

    // The month lines: every column of the result, the six amounts as numbers.
    void setRows(const rr::data::Result& rows);
    rr::data::MemoryDataset* rows() const { return rows_.get(); }

private:
    std::unique_ptr<rr::data::MemoryDataset> rows_;
};

} // namespace rr::personnel
