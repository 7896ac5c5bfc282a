#pragma once
// The statements of the lists menu over one pay component and over the year: the split pay
// statement (TqrStatDefalcat, and TqrStatDefalcatBanci grouped by bank) and the salary
// evolution of the year (TqrEvolutieSalarii).

#include "statements/StatementLayouts.h"

namespace rr::statements {

// The split pay statement: per row "Nr.crt.", marca, nume, cnp, brut ("Total"), tlucrat
// ("Lucrat"), todihna ("Odihna"), cas ("Pensie"), cass ("CASS"), deducere, impozit, rest, the
// totals of brut, tlucrat, todihna, cas, cass, impozit and rest. The opener fills numefirma,
// QRLabel1 (the component), QRLabel2 (the period) and QRLabel104 (the section).
class TqrStatDefalcat : public ColumnStatement {
public:
    TqrStatDefalcat(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

// The same with the account ("Cont"), grouped by bank (banca) with the bank's name over its
// rows and a "Total" line of the same sums under them. The opener fills numefirma, QRLabel1
// and QRLabel2.
class TqrStatDefalcatBanci : public ColumnStatement {
public:
    TqrStatDefalcatBanci(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

// The salary evolution of the year of a section, landscape: per row nume and functie, for each
// month 1..12 incadrare<m> over brut<m>, their sums over the year; the sums of every column.
// The opener fills QRLabel1 (the company), QRLabel2 (the year) and QRLabel22 (the section).
class TqrEvolutieSalarii : public rr::preview::Report {
public:
    TqrEvolutieSalarii(rr::data::Tdm& dm, rr::data::Dataset* rows);

private:
    rr::data::Tdm& dm_;
};

} // namespace rr::statements
