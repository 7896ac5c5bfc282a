#pragma once
// The persons the open company pays outside the payroll, declared after its employees: day
// labourers and the beneficiaries of conventions, authors' rights and the other incomes of
// `dda`, as `calcul_stat_dda` of the open company gives them for the month (the companies listed
// for cumulation are not read here). Each row, in descending order of its income kind, either
// begins a new `asigurat` or is merged into the one of the same personal code (an employee, or a
// beneficiary of an earlier row):
//
// - a kind other than 14 adds a section C whose insured type comes from the kind; kind 15 takes
//   the pension ceilings of its period, kind 16 (OUG 3/2021) merges the earlier kind-16 section's
//   C_8, C_9, C_25 and C_26 into the new one;
// - a new day labourer (kind 14) gets a section A of fixed values; a day labourer who is
//   already declared is told to the clerk (the tax authority's validator refuses such a file),
//   and the section A he has is turned into two B1, a B2 and a B4 with the labourer's days,
//   base and pension contribution added;
// - from 2014 every row rebuilds the person's E1, E2 and first E3 at the end and adds its own E3;
//   a kind-16 row's income tax goes to the work point of the open company's last pay line.
//
// The routine is pure over the rows and the document; the stage reads the rows.

#include "declarations/d112/InsuredPerson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::d112 {

// One row of `calcul_stat_dda`, the amounts in whole lei.
struct OutsideIncomeRow {
    std::string cnp, nume, prenume;
    std::optional<DeclarationDate> dataangajarii, dataplecarii;
    std::int64_t tip = 0, idcasaasigurari = 0;
    bool platestesomaj = false, platestesanatate = false, platestepensie = false;
    std::int64_t somaj = 0, cas = 0, cass = 0, impozit = 0, baza = 0, baza_sanatate = 0, plafon_pensie = 0,
                 suma_plafon_pensie = 0, zile = 0, venit = 0, baza_impozit = 0, salnet = 0, tip_plata = 0, luna_venit = 0;
    // an empty `suma_plafon_pensie` is no ceiling (the statement's least() passes over it)
    bool suma_plafon_pensie_set = true;
};

// The base the statement took the row's CAS on: the contribution base `baza` under the person's
// pension ceiling (1 the minimum wage, 2 twelve of it, 3 `suma_plafon_pensie`), as calcul_dda.
std::int64_t OutsidePensionBase(const OutsideIncomeRow& row, std::int64_t minimumWage);

// The rows of the month the declaration takes: at least one of CAS, CASS or the income tax
// above 0, kinds 1 to 6, 8, 14, 15 and 16; no kinds 1, 2 and 8 in January and February 2018, no
// kind 1 from March 2018; kind descending (then by person).
std::vector<OutsideIncomeRow> ReadOutsideIncome(rr::data::Connection& db, const std::string& prefix, const Period& period);

// The message told when the month's statement withholds CAS or CASS on a row the period's
// declaration does not take (a kind it never reads, or kinds 1, 2 and 8 in January and February
// 2018): each such person with his kind and amounts, so no withheld contribution leaves the
// declaration unsaid; nullopt when there is none.
std::optional<std::string> UndeclaredContributionsMessage(rr::data::Connection& db, const std::string& prefix, const Period& period);

// The message told when, from 2018, rows the declaration takes carry a withheld CAS, CASS or
// income tax that no obligation row of the period's list holds: the list of 2018 on has rows for
// authors' rights and sports contracts (all three), the associations with a legal person (CASS),
// the rents of agricultural goods (CASS and tax), the day labourers (the tax, and the CAS from
// May 2019) and kind 16 (the salary rows), and the other kinds' rows only from March 2018; none
// for expertise (3), kinds 4 and 6. Each such person with his kind and the amounts left out, so
// that the clerk declares and pays them where their period says; nullopt when there is none, and
// before 2018.
std::optional<std::string> UncarriedAmountsMessage(const std::vector<OutsideIncomeRow>& rows, const Period& period);

// The five lines told when a day labourer is already in the declaration.
std::string DayLabourerAlsoEmployeeMessage();

// The insured-type code of a kind (C_1, and E3_2): "" for a kind that gets none.
std::string OutsideIncomeTypeCode(std::int64_t kind, const Period& period);

struct OutsideIncomeFacts {
    // the houses of the open company (`casesanatate`: id, abbreviation)
    const std::unordered_map<long long, std::string>* houses = nullptr;
    // the work point of the open company's last pay line, 0 when none
    std::int64_t workPointId = 0;
};

// What the rows leave besides the document and the run totals: the income tax of kind 16 for
// the work point.
struct OutsideIncomeWritten {
    std::int64_t workPointTax = 0;
    int repeatedDayLabourers = 0;
};

OutsideIncomeWritten WriteOutsideIncome(InsuredRun& run, const std::vector<OutsideIncomeRow>& rows, const OutsideIncomeFacts& facts);

} // namespace rr::declarations::d112
