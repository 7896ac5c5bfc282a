#pragma once
// The statements of the bonuses and of the incentives of the working month, one family on the
// shared column statement: a pay statement per section that the employees sign (one row per
// person: the gross, unemployment, pension and health contributions, the tax, the net, the
// part on cards, the rest paid in cash and a signature column) and a summary of the company by
// section that adds, under "Viramente", the employer contributions owed on the total gross.
// The rows are the engine's (calcul_stat_suma, calcul_centralizator_prime,
// calcul_stat_stimulente, calcul_centralizator_stimulente, or the pay lines); "Rest plata" is
// the row's net less its card part, its total the total net less the total card part.
//
// Labels the opener fills: QRLabel9 (the period), on the pay statements QRLabel2 (the section);
// the title is `titlu` on the bonus statement, QRLabel1 on the others; the print date Datal
// shows when DataPeListe is on.

#include "ground/Decimal.h"
#include "statements/StatementLayouts.h"

#include <array>
#include <string>

namespace rr::payschemes {

// Which amounts a statement of the family prints: the bonus columns (prima, prima_somaj, ...)
// or the incentive columns (stimulente, stimulente_somaj, ...).
enum class BonusKind { Prime, Stimulente };

// An employer contribution of the summaries: rate percent of the total gross B, plus 0.5, the
// fraction dropped (B 10001 at 0.25 % gives 25, B 10300 at 0.25 % gives 26).
rr::Decimal EmployerShare(rr::Decimal rate, long long total);

// The lines of the "Viramente" block: label, rate column of the month's parametri, names of
// the percent and amount labels. C.A.M. (the employer's work-insurance contribution from 2018)
// is the last.
struct EmployerLine {
    const char* label;
    const char* rate;
    const char* percentLabel;
    const char* amountLabel;
};
extern const std::array<EmployerLine, 8> kEmployerLines;

// The pay statement of one section: TqrStatPrime ("STAT PLATA PRIME") or TqrStatStimulente
// ("STAT PLATA STIMULENTE").
class BonusStatement : public rr::statements::ColumnStatement {
public:
    BonusStatement(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows);
    BonusKind kind() const { return kind_; }

private:
    BonusKind kind_;
};

// The summary by section: TqrCentralizatorPrime ("CENTRALIZATOR PRIME") or
// TqrCentralizatorStimulente ("CENTRALIZATOR STIMULENTE"). The total gross B of the employer
// block is read from the stored summary of the working month (also when the opener has given
// the rows another text); the percents are the month's parametri.
class BonusSummary : public rr::statements::ColumnStatement {
public:
    BonusSummary(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows);
    BonusKind kind() const { return kind_; }
    // The total gross B of the working month the block was last filled with.
    long long total() const { return total_; }

    // The query of B: "select sum(prima) as total from <schema>calcul_centralizator_prime(m,y,0,0,0);"
    // or "select sum(stimulente) as total from <schema>calcul_centralizator_stimulente(m,y);".
    static std::string TotalSql(BonusKind kind, const std::string& prefixSchema, int luna, int anul);

private:
    void fillEmployerBlock();

    BonusKind kind_;
    long long total_ = 0;
};

// The payslips, one small block per row, several to a page (A4 portrait): TqrFluturasPrime on
// the bonus rows, TqrFluturasStimulente on the incentive rows. The company, the period QRLabel7
// (filled by the opener), the name, personnel number and function, the gross, the health
// contribution, the tax, the net ("Rest de plata") and the card part, and the cut line
// "Decupati aici". Whole numbers print without grouping, as every number of the program.
class BonusPayslip : public rr::preview::Report {
public:
    BonusPayslip(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows);
    BonusKind kind() const { return kind_; }

private:
    rr::data::Tdm& dm_;
    BonusKind kind_;
};

} // namespace rr::payschemes
