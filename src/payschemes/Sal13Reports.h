#pragma once
// The printed forms of the thirteenth salary, on the shared column statement (its totals and
// its signature block, line width 130):
//
//   TqrDesfasurator        "Desfasurator": the twelve bases of a section's employees
//                          (calcul_date_sal13), their total and the premium at the percent
//                          of the prompt (Sal13Premium), with the column totals;
//   TqrStatSal13           "Stat de plata salariul13": the sheet of a section
//                          (calcul_stat_sal13) with a place to sign;
//   TqrFluturasSal13       the payslips of the same rows, one framed block per person;
//   TqrCentralizator_sal13 "Centralizator state de plata salariul13": the sheet summed by
//                          section (calcul_centralizator_sal13) and the block
//                          "Viramente unitate:" of the employer contributions on the five
//                          bases the opener sets.
//
// Amounts are whole lei and print without grouping, as every number of the program.

#include "ground/Decimal.h"
#include "statements/StatementLayouts.h"

#include <array>
#include <string>

namespace rr::payschemes {

class TqrDesfasurator : public rr::statements::ColumnStatement {
public:
    TqrDesfasurator(rr::data::Tdm& dm, rr::data::Dataset* rows);
    // The prompt's percent (set by the opener before the preview) and the section's name.
    long long procent = 100;
    std::string sectie;
    // The running sum of the printed premiums: 0 at the start of every layout.
    long long TotalPrima = 0;
};

class TqrStatSal13 : public rr::statements::ColumnStatement {
public:
    TqrStatSal13(rr::data::Tdm& dm, rr::data::Dataset* rows);
    // The label `sect`: the section's name.
    std::string sect;
};

class TqrFluturasSal13 : public rr::preview::Report {
public:
    TqrFluturasSal13(rr::data::Tdm& dm, rr::data::Dataset* rows);
    // The label QRLabel7: the month's name, a blank and the year.
    std::string perioada;

private:
    rr::data::Tdm& dm_;
};

// An employer line of the summary: its caption, the base it is taken on and the rates added up.
struct Sal13EmployerLine {
    const char* caption;
    const char* rateLabel;
    const char* baseLabel;   // "" when the line prints no base
    const char* amountLabel;
    // 'C' contract staff, 'F' civil servants, '1' '2' '3' the work groups, 'T' C + F; from 2018
    // 'M' the CAM base, 'K' the construction employees' CAM base
    char base;
    std::array<const char*, 2> rates;   // parametri columns (the second may be null)
};
// The employer's contributions by period (docs/sal13.md): until December 2017 unemployment,
// pension, health, sick leave, the labour inspectorate, the guarantee fund and work accidents;
// from January 2018 the work insurance contribution (CAM) and the pension contribution of the
// particular and special working conditions, which alone remained the employer's.
extern const std::array<Sal13EmployerLine, 10> kSal13EmployerLines;
extern const std::array<Sal13EmployerLine, 4> kSal13EmployerLines2018;

class TqrCentralizator_sal13 : public rr::statements::ColumnStatement {
public:
    TqrCentralizator_sal13(rr::data::Tdm& dm, rr::data::Dataset* rows);
    long long BrutContracte = 0, BrutFunctionari = 0, BrutGrupa1 = 0, BrutGrupa2 = 0, BrutGrupa3 = 0;
    // The CAM bases of the months from 2018 (Sal13Totals::cam and camConstructii).
    long long BazaCam = 0, BazaCamConstructii = 0;

    // base x rate x 0.01, plus 0.5, the fraction dropped.
    static long long Share(long long base, rr::Decimal rate);

private:
    void fillEmployerBlock();
};

} // namespace rr::payschemes
