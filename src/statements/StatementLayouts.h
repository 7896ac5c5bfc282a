#pragma once
// The shared layouts of the pay statements, their summaries and the payslips. Every printed
// form of the pay run is one of these with its own header, paper and labels:
//
//   PayRegister   the wide pay register: one block of two lines per person (identity, hours
//                 and days, gross parts, bonuses, contributions, tax, deductions, advance,
//                 net), optionally the person's bonus and deduction lines under it, totals per
//                 section and at the end, the signature block at the foot;
//   PaySummary    the same columns as sums, one row per row of the summary query (a section, a
//                 staff type, a work point), the grand total and the signature block;
//   PayslipLayout one small framed block per person, several to a page: the person, the days
//                 and hours, the gross parts, the contributions, the tax, the deductions and
//                 what is paid; optionally every bonus and deduction line;
//   ColumnStatement a plain list of named columns with totals and the signature block (the
//                 statements of other sums and of bonuses build on it).
//
// The amount columns are read from the rows of calcul_stat or calcul_centralizator; a column
// a query does not have (the work-point sums lack some) prints as empty and counts as zero.
// Every amount is an exact decimal.

#include "preview/Report.h"
#include "ground/Decimal.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rr::data {
class Tdm;
class Dataset;
}

namespace rr::statements {

using rr::preview::Report;

// The parent-leave caption of the working period: "110/2021 z/brt/net" from October 2021 on,
// "147/2020 z/brt/net" from October 2020 on, "L19/2020 z/brt/net" before.
std::string ParentLeaveCaption(int luna, int anul);

// The company lines of the statements' header, from the open company's row of the company
// list: "Sediu: <localitate> str. <strada>" with " nr. ", " bloc ", " sc. ", " ap. ", " jud. "
// and their fields when filled; "CUI <cui>  Reg.comert <registrucomertului>"; "cod ITM <coditm>".
struct CompanyLines {
    std::string address, registration, inspectorate;
};
CompanyLines CompanyLinesOf(rr::data::Tdm& dm);

// The company title of the headers (legal-form prefix, name, suffix) of the open company.
std::string CompanyTitleOf(rr::data::Tdm& dm);
// The open company's name as the company list has it (empty when there is no company row).
std::string CompanyNameOf(rr::data::Tdm& dm);
// Puts the company's name into the report's label `numefirma` when it is there and empty.
void FillCompanyName(Report& report, rr::data::Tdm& dm);

// One bonus or deduction line of a person.
struct DetailLine {
    std::string denumire;
    rr::Decimal suma;
    bool deduction = false;
};
// The bonus lines (calcul_sporuri, amounts of the month) and the deduction lines
// (calcul_retineri, amounts withheld) of the persons of the rows, by `idpers`, in one query;
// lines of zero are left out. The rows must be calcul_stat rows; the dataset's cursor is left
// on its first row.
std::unordered_map<long long, std::vector<DetailLine>> ReadDetailLines(rr::data::Tdm& dm, rr::data::Dataset& rows);

// The bonus lines of the difference statement of the persons of the rows (calcul_stat_diferente
// rows), by `idpers`: calcul_sporuri_diferenta against the compared company's schema.
std::unordered_map<long long, std::vector<DetailLine>> ReadDifferenceLines(rr::data::Tdm& dm, rr::data::Dataset& rows,
                                                                         const std::string& compareSchema);

// The parent-leave days and amounts of the working month's pay lines (salarizare), by `idpers`,
// only for the persons that have any.
struct ParentLeave {
    rr::Decimal zile, suma;
};
std::unordered_map<long long, ParentLeave> ReadParentLeave(rr::data::Tdm& dm);

// An amount of the current row, zero when the query has no such column or the value is null.
// Which columns the dataset has is looked up once per layout: the forms call ForgetColumns()
// when a layout starts (a dataset may be opened on another text between two layouts).
rr::Decimal AmountOf(rr::preview::Context& c, const std::string& column);
void ForgetColumns();

// One cell of the two-line pay columns: a title and an amount (a column, or the sum of
// several columns, e.g. "suma_cmu+suma_cma").
struct PayCell {
    std::string title;
    std::string columns;   // "salbrut", or "sporuri1+sporuri2"
    int decimals = 0;      // 0 for whole lei and counts, 2 for hours and days
};
// A column of the register: the upper and the lower cell.
struct PayColumn {
    PayCell top, bottom;
    double width;
};
// The columns of the pay register and of its summaries, in their order.
const std::vector<PayColumn>& PayColumns();
// The columns of the summaries: the register's, then the employer's CAM and its CAS and CASS
// on the minimum base of part-time contracts.
const std::vector<PayColumn>& SummaryPayColumns();
// The columns of a cell: "suma_cmu+suma_cma" gives suma_cmu and suma_cma.
std::vector<std::string> SplitColumns(const std::string& text);

// The base of the pay registers. The derived form fills the title band (its header labels)
// and may add page-footer labels; this class lays out the column titles, the person's two
// lines, the detail lines, the section groups with their totals, the grand total with the
// parent-leave total and the signature block.
class PayRegister : public Report {
public:
    struct Options {
        rr::preview::PaperSize paper = rr::preview::PaperSize::A4;   // always landscape
        double titleHeight = 30;
        std::string sectionTotalLabel = "QRLabel49";   // the caption of the section's total
        bool signatureBlock = true;
        bool parentLeave = true;                        // the "z/brt" column and its total
        std::string parentCaptionLabel = "parinte1";    // its column title
        std::string parentCaptionLabel2 = "parinte2";   // its total's caption
        std::string parentTotalLabel = "L192020_total";
        std::string editLineLabel = "QRLabel163";       // printed in the page footer
    };

    PayRegister(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options);

    // Each person's bonus and deduction lines under the person's block.
    bool ShowDetails = false;
    // The difference statement: the captions say "diferente"; the bonus lines come from
    // calcul_sporuri_diferenta against CompareSchema.
    bool DifferenceMode = false;
    std::string CompareSchema;
    // The parent-leave counters shown "parinteA/parinteB" in the total: the days and the whole
    // lei of parent leave of the statement's persons. Set to 0 by the caller; the form counts
    // them at the start of every layout and sets them to 0 again when the layout is done.
    int parinteA = 0, parinteB = 0;

    // The line width of the signature block, in characters.
    static constexpr int kSignatureWidth = 130;

    double width() const { return width_; }

protected:
    rr::data::Tdm& dm_;
    Options options_;
    double width_ = 0;

    // Adds the print date `Datal` ("Listat la ..."), visible by the setting DataPeListe.
    void addPrintDate(rr::preview::Band& band, rr::preview::Rect r);

private:
    void layOut();
    void beforeLayout();
    std::unordered_map<long long, std::vector<DetailLine>> details_;
    std::unordered_map<long long, ParentLeave> parentLeave_;
};

// The base of the summaries: one row per summary row (`denumire`, or `nume` for the work
// points; `nrpersoane` under it), the pay columns as sums, the grand total and the signature
// block (line width 90).
class PaySummary : public Report {
public:
    struct Options {
        rr::preview::PaperSize paper = rr::preview::PaperSize::A4;   // always landscape
        double titleHeight = 26;
        bool signatureBlock = true;
        std::string editLineLabel;   // a page-footer label with the edit line, when named
        int extraTotalRows = 0;      // rows of totals the form adds under the grand total
    };
    PaySummary(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options);

    static constexpr int kSignatureWidth = 90;
    double width() const { return width_; }

protected:
    rr::data::Tdm& dm_;
    Options options_;
    double width_ = 0;
    void addPrintDate(rr::preview::Band& band, rr::preview::Rect r);
    // The columns of each amount cell, in the order of the cells (top and bottom of each column).
    std::vector<std::vector<std::string>> cellColumns() const;
    // A row of totals under the grand total (index from 0): the caption and each cell's amount.
    void addTotalRow(int index, std::string caption, std::function<rr::Decimal(size_t cell)> amount);

private:
    std::vector<rr::preview::Rect> cellRects_;
    std::vector<std::vector<std::string>> cellKeys_;
    std::vector<int> cellDecimals_;
};

// The base of the payslips: each person's slip, a framed block of the full width, with the
// header labels the derived form names. The slips follow each other down the page.
class PayslipLayout : public Report {
public:
    struct Options {
        std::string periodLabel = "QRLabel3";   // the period text, or the month name
        std::string yearLabel;                  // " - " and the year, when named
        std::string parentLabel;                // the parent-leave caption, when named
        std::string title = "FLUTURAS DE SALARIU";
        bool hourlyPosts = false;               // the university lines: hourly pay and cumulated posts
    };
    PayslipLayout(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options);

    // Every bonus and deduction line of the person (the slip grows with them).
    bool ShowDetails = false;

    double width() const { return width_; }

protected:
    rr::data::Tdm& dm_;
    Options options_;
    double width_ = 0;

private:
    std::unordered_map<long long, std::vector<DetailLine>> details_;
    std::unordered_map<long long, ParentLeave> parentLeave_;
};

// A plain statement of named columns: a title band the derived form fills, the columns, the
// totals of the columns named, and the signature block.
class ColumnStatement : public Report {
public:
    ColumnStatement(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows,
                    std::vector<rr::preview::Column> columns, std::vector<std::string> totals,
                    rr::preview::Orientation orientation = rr::preview::Orientation::Landscape,
                    double titleHeight = 26);

    static constexpr int kSignatureWidth = 130;
    double width() const { return width_; }

protected:
    rr::data::Tdm& dm_;
    double width_ = 0;
};

// The print date `Datal` ("Listat la " and the date and time) of the lists, right-aligned.
rr::preview::Element& AddPrintDate(rr::preview::Band& band, rr::preview::Rect r);

// Runs `more` after the report's own preparation of its labels, at every layout.
void ChainBeforePrint(Report& report, std::function<void()> more);

} // namespace rr::statements
