#pragma once
// Two small reports beside the contributions list:
//   - the pay reductions ("diminuari") of the chosen sections for the working month and the
//     employer contributions that fall on them, each with the accounting formula a publicly
//     funded institution books it under (TqrReducerileDovar);
//   - the persons whose CAS base was raised to the minimum base by a computation of the
//     contributions (TqrListaOg4), read from that computation's result.
// The chosen sections come in as an argument: nothing is marked in the sections table.
#include "contributions/Contributions.h"
#include "preview/Report.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }

namespace rr::contributions {

using rr::preview::Report;

struct ReductionTotals {
    bool computed = false;       // false: the month has no working days
    int luna = 0, anul = 0;
    // the reductions, each pay line's rounded to whole lei
    Decimal diminuariTotal, diminuariCas1, diminuariCas2, diminuariCas3, diminuariSomaj, diminuariCass,
            diminuariCci, diminuariFambp;
    Decimal procentfambp;
    // the contributions on them (base x rate x 0.01, whole lei, halves away from zero)
    Decimal somaj, casNormal, casParticular, casSpecial, sanatate, cci, fambp;
};

// One pay line's reduction into the sums (p already whole lei).
void AddReduction(ReductionTotals& t, Decimal p, bool platestecas, bool platestesomaj, bool platestecass, int grupamunca);
// The contributions on the sums at the month's rates.
void ComputeReductionAmounts(ReductionTotals& t, const MonthRates& rates);

// The reductions of the pay lines of the sections (calcul_stat of each), at the working
// month's rates (21 working days and rates 0 when the month has no parametri row).
ReductionTotals ComputeReductions(rr::data::Tdm& dm, const std::vector<long long>& sections);

// The labels of the reductions report: l1..l8 the amounts, l9 the FAMBP rate with "%",
// QRLabel17 the month and year.
std::map<std::string, std::string> ReductionLabels(const ReductionTotals& t, const std::string& monthName);

class TqrReducerileDovar : public Report {
public:
    explicit TqrReducerileDovar(rr::data::Tdm& dm);
    void Fill(const std::map<std::string, std::string>& labels);

private:
    rr::data::Tdm& dm_;
};

// Computes and shows the reductions report; false (nothing shown) when the month has no
// working days.
bool ShowReductions(rr::data::Tdm& dm, const std::vector<long long>& sections,
                    const std::function<void(Report&)>& preview);

// A person of the raised-base list.
struct RaisedBaseRow {
    long long idpers = 0, idsectie = 0;
    std::string sectie, nume, prenume, cnp, functia;
    Decimal sumaStat, sumaMajorata;
};

// The result's raised bases with the persons' data, by section name, then by name.
std::vector<RaisedBaseRow> ReadRaisedBases(rr::data::Tdm& dm, const ContributionResult& r);

class TqrListaOg4 : public Report {
public:
    explicit TqrListaOg4(rr::data::Tdm& dm);
    ~TqrListaOg4() override;
    void Fill(std::vector<RaisedBaseRow> rows);

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<rr::data::MemoryDataset> data_;
    std::vector<RaisedBaseRow> rows_;
};

// Shows the list of the persons whose base the computation raised; false (nothing shown) when
// there is none.
bool ShowRaisedBaseList(rr::data::Tdm& dm, const ContributionResult& r, const std::function<void(Report&)>& preview);

} // namespace rr::contributions
