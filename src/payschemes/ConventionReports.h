#pragma once
// The printed forms of the persons paid outside the payroll, over the rows of calcul_stat_dda
// (the scratch query qManevra while they print):
//   TqrStat_dda    the statement "Stat plata" (A4 landscape): one line per person, the totals
//                  and the signature block; labels numefirma, QRLabel2 (month - year), QRLabel18
//                  (the convention section, enabled only when sections are used);
//   TqrFlut_dda    one payslip per person (A4 portrait), each with its signature block (labels
//                  certifica, S1, S2, S3);
//   TqrCnp_eronat  "CNP-uri incorecte": the persons whose personal code fails check_cui
//                  (fields nume, cnp and denumire, the section; its caption QRLabel10 and column
//                  QRDBText1 may be disabled by the caller).

#include "statements/StatementLayouts.h"

namespace rr::payschemes {

class TqrStat_dda : public rr::statements::ColumnStatement {
public:
    TqrStat_dda(rr::data::Tdm& dm, rr::data::Dataset* rows);
    static constexpr int kSignatureWidth = 130;
};

class TqrFlut_dda : public rr::preview::Report {
public:
    TqrFlut_dda(rr::data::Tdm& dm, rr::data::Dataset* rows);
    static constexpr int kSignatureWidth = 90;

private:
    rr::data::Tdm& dm_;
};

class TqrCnp_eronat : public rr::preview::Report {
public:
    TqrCnp_eronat(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

// The statement's query of the working month: only the section given (sections in use), and
// ordered by name when the setting sortareliste is 0.
std::string ConventionStatementSql(rr::data::Tdm& dm, std::optional<long long> section);
// The invalid personal codes of the persons.
std::string InvalidCnpSql(rr::data::Tdm& dm);

} // namespace rr::payschemes
