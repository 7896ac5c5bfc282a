#pragma once
// The list of contributions owed for the month ("Lista viramente"): the texts of its labels
// from one computation (ContributionResult), the gross-pay line, the deduction lines, and the
// two printed layouts: TqrViramente for the months up to 2017 and TqrViramenteNoi from 2018.
//
// The texts are computed by pure functions, so the figures are tested without a server; the
// layouts only place them. A layout is made anew for every list and handed to the caller's
// preview; its grand total is fixed when it is made, so printing after previewing gives the
// same "TOTAL GENERAL".
#include "contributions/Contributions.h"
#include "preview/Report.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }

namespace rr::contributions {

using rr::preview::Report;

// The scope of the list: the index of the contributions form's option group (0..4; 3 the work
// points, 4 the cost centres) and the name of the work point or cost centre, printed under the
// company name only for the scopes 3 and 4.
struct ListScope {
    int scope = 0;
    std::string scopeName;
};

// The label texts of the list and the labels that do not print.
struct LabelTexts {
    std::map<std::string, std::string> text;
    std::set<std::string> disabled;
};

// A rate as the list prints it: its decimal text and "%" ("2.25%").
std::string PercentText(Decimal rate);
// An amount as the list prints it: whole lei, halves away from zero.
std::string WholeText(Decimal amount);

// Every contribution label of the list for the result's working year (the 2018 layout after
// 2017, the older one up to 2017): captions, rates, bases, amounts, "q81" (the unit's total)
// and "TGENERAL" (q81 + s5 + c3 + cv4). monthName is the working month's name ("Mai").
// Disabled: the cap warning "plafon" unless the cap was exceeded, the handicap labels when the
// month has no handicap fund (and "QRLabel67", the "/2", from September 2017 on).
std::map<std::string, std::string> ListLabels(const ContributionResult& r, const std::string& monthName,
                                              std::set<std::string>* disabled = nullptr);

// The gross-pay line: "incadrare", "co", "cm", "cma", "prima", "spor", "alte_dr", "penalizari",
// "pl_ora", "cumul", "brut". The hourly pay and the cumulated posts print only when
// tipsalarizare is 1; otherwise their captions and values are disabled and they count 0 in
// "alte_dr", which is never negative.
LabelTexts GrossPayLine(const ContributionBases& bases, int tipsalarizare);

// The card sums line ("lichidare", "avans", "prime", "stim", "sal13"), whole lei.
std::map<std::string, std::string> CardSumsLabels(const CardSums& sums);

// One deduction kind of the list with its month total.
struct DeductionLine {
    long long idretinere = 0;
    std::string denumire;
    Decimal total;
};

// The deduction kinds shown on lists and not taken from the advance, with their month totals
// (calcul_total_retinere_viramente of the working month; costCentre 0 the whole company), in
// the function's order.
std::vector<DeductionLine> ReadListDeductions(rr::data::Tdm& dm, long long costCentre);

// The printed list. Fill() sets every label before the preview; the report reads nothing
// itself except the signature block and the print-date setting at each preparation.
class ContributionsListReport : public Report {
public:
    ContributionsListReport(std::string name, rr::data::Tdm& dm, bool from2018);
    ~ContributionsListReport() override;

    // The labels, the deduction lines and the grand total of contributions (totalViramente).
    void Fill(const LabelTexts& labels, std::vector<DeductionLine> lines, Decimal totalViramente);

    bool from2018() const { return from2018_; }
    Decimal totalViramente() const { return totalViramente_; }
    // The sum of the printed deduction lines of the last preparation.
    Decimal totalRetineri() const { return totalRetineri_; }

    // The line width of the signature block, in characters.
    static constexpr int kSignatureWidth = 90;

private:
    void layOut();
    rr::data::Tdm& dm_;
    bool from2018_;
    std::unique_ptr<rr::data::MemoryDataset> rows_;
    std::vector<DeductionLine> lines_;
    Decimal totalViramente_, totalRetineri_;
};

// The layout up to 2017.
class TqrViramente : public ContributionsListReport {
public:
    explicit TqrViramente(rr::data::Tdm& dm) : ContributionsListReport("qrViramente", dm, false) {}
};
// The layout from 2018.
class TqrViramenteNoi : public ContributionsListReport {
public:
    explicit TqrViramenteNoi(rr::data::Tdm& dm) : ContributionsListReport("qrViramenteNoi", dm, true) {}
};

// Makes the list of the computed result anew (the layout of its working year, its labels, the
// deduction lines of its cost centre, the card sums of its sections) and hands it to preview.
// Returns false and shows nothing when the result was not computed (a message is set, or the
// month has no working days): the caller tells the user. When no deduction kind qualifies the
// list still prints, without deduction lines.
bool ShowContributionsList(rr::data::Tdm& dm, const ContributionResult& r, const ListScope& scope,
                           const std::function<void(Report&)>& preview);
// The same list with the card sums and the deduction lines given (a list not made of the
// company's own sections, such as a group's).
bool ShowListOf(rr::data::Tdm& dm, const ContributionResult& r, const ListScope& scope, const CardSums& cards,
                std::vector<DeductionLine> deductions, const std::function<void(Report&)>& preview);

} // namespace rr::contributions
