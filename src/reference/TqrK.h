#pragma once
// "Calcul K": the check list of the team coefficients, team by team every member's hours
// worked, tariff, norm and pay for the hours worked (as K counts it), with the team's totals
// and labour value, and the totals of the whole list.

#include "preview/Report.h"
#include "reference/Organizare.h"

#include <memory>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }

namespace rr::reference {

class TqrK : public rr::preview::Report {
public:
    TqrK();
    ~TqrK() override;

    // The rows to list and the title labels: the company's name and the period.
    void Fill(std::vector<KCheckRow> rows, const std::string& company, const std::string& period);

private:
    std::unique_ptr<rr::data::MemoryDataset> data_;
    std::vector<KCheckRow> rows_;
};

// The check list of the working month in the variant's arithmetic, filled and ready to preview.
std::unique_ptr<TqrK> MakeKCheckReport(rr::data::Tdm& dm, KVariant variant);

} // namespace rr::reference
