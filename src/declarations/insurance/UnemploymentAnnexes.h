#pragma once
// The printed annexes of the unemployment declaration, A4 landscape, from one run of the
// declaration (the rows it wrote, never read again from the tables): annex 1, the nominal list
// of chapter 1, with the heading and the note on every page, the lines numbered from 1 over
// every page and the totals once after the last line; annex 2, one page of the employer's data,
// totals and subsidies, with the company's IBAN and bank as they are now.

#include "declarations/insurance/UnemploymentDeclaration.h"
#include "preview/Report.h"

#include <memory>

namespace rr::data { class MemoryDataset; }

namespace rr::declarations::insurance {

class TqCap1 : public rr::preview::Report {
public:
    explicit TqCap1(const UnemploymentRun& run);
    ~TqCap1() override;

private:
    std::unique_ptr<rr::data::MemoryDataset> rows_;
};

class TqCap2 : public rr::preview::Report {
public:
    // iban, banca: the company's `c1` and `b1` now.
    TqCap2(const UnemploymentRun& run, const std::string& iban, const std::string& banca);
};

} // namespace rr::declarations::insurance
