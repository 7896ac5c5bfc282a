#pragma once
// The printed forms of the salary advance of the working month:
//
//   TqrStatAvans          "STAT PLATA AVANS": the advance of each person of one section (or one
//                         project), less the deductions taken from the advance, split into the
//                         card part and the cash part, with the totals and the signature block;
//   TqrFluturasAvans      the advance payslips, one framed slip per person, to be cut apart;
//   TqrCentralizatorAvans "CENTRALIZATOR AVANS": one line of sums per section, the grand total;
//   TqrAvansCo            "STAT PLATA AVANS CONCEDIU ODIHNA": the holiday-pay advances of the
//                         working month and the three months after it.
//
// The deduction columns are the first four kinds of deduction marked as taken from the advance
// (`dinavans`), in ascending id; a missing kind leaves its column without heading or values.
// Each form names its rows' query (sql()); every amount is an exact decimal.

#include "preview/Report.h"
#include "statements/StatementLayouts.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::statements {

// The names of the deduction kinds taken from the advance, in ascending id (all of them).
std::vector<std::string> AdvanceDeductionNames(rr::data::Tdm& dm);

// Which persons of the section the pay sheet lists.
enum class AdvancePayment { Any, CashOnly, BankOnly };

class TqrStatAvans : public ColumnStatement {
public:
    TqrStatAvans(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The advance rows of the working month for one section (parameter :idsectie), the persons
    // whose `avans` is greater than the parameter :cat: nume, prenume, marca, functia, tarifar,
    // avans, oreavans; cardavans (the sum of sumaavans of the person's accounts of the month
    // that name a bank, 0 without an account); ret1..ret4 (the month's deductions of the first
    // four advance kinds, two rows of one kind adding up); restavans (avans less the four
    // deductions); casierie (restavans less cardavans); nr (the persons of the section whose
    // restavans or cardavans is below 0, counted before the payment condition). "Doar prin
    // casierie" keeps the persons whose casierie is above 0, "doar prin banca" those whose
    // cardavans is above 0. Ordered by `ordine` (byOrdine) or by name.
    static std::string sql(const rr::data::Tdm& dm, AdvancePayment payment, bool byOrdine);
    // The rows of one project from stat_avans_procent (parameter :idproiect), with restavans
    // and casierie added.
    static std::string projectSql(const rr::data::Tdm& dm);
};

class TqrFluturasAvans : public rr::preview::Report {
public:
    // Rows as TqrStatAvans::sql.
    TqrFluturasAvans(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

class TqrCentralizatorAvans : public rr::preview::Report {
public:
    TqrCentralizatorAvans(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // Every person with a pay line of the working month in a section whose tip is above 0:
    // denumire, idsectie, codsectie (the section's cod, 0 when empty), avans, cardavans,
    // ret1..ret4 and numerar (avans less the deductions and the card part). Sections by name
    // (parameter :ordonare 1) or by code (0), a section's rows together.
    static std::string sql(const rr::data::Tdm& dm);

    static constexpr int kSignatureWidth = 90;
    // The row counter of the section lines (set to 0 before every layout).
    int rowCounter = 0;

private:
    rr::data::Tdm& dm_;
};

class TqrAvansCo : public ColumnStatement {
public:
    TqrAvansCo(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The persons of active sections with a pay line of the working month and holiday days in
    // it or in the three months after it: nume, prenume, functia, sectia, zileco..zileco3,
    // avansco..avansco3, avanscox (their sum), cardavansco (avansco of the person's first
    // account of the month by id, 0 without one), restavans (avanscox less cardavansco).
    // withDay: only the day of granting given as parameter :ziua; onlyAdvances: only persons
    // with a holiday advance. Ordered by section name, then `ordine` (byOrdine) or name.
    static std::string sql(const rr::data::Tdm& dm, bool withDay, bool onlyAdvances, bool byOrdine);
};

} // namespace rr::statements
