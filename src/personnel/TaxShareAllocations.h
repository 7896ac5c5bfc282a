#pragma once
// The allocations of the redirected income-tax share (`asigurat_e4_leg`): which employee gives
// part of his tax of a month to which beneficiary (`asigurat_e4`). The modules menu's
// "Beneficiari sume din impozit" allocates, lists, cancels and copies them; the declaration
// writes their amounts (`suma`).
//
// Every write is one transaction with bound values, whole or nothing: an allocation adds a row
// for each chosen person who has none for the beneficiary and month (or none at all, when two
// workstations allocate at once: a lock on the company's allocations orders them); a
// cancellation deletes the chosen persons' rows of the month; a copy replaces the month's rows
// with the previous month's in the same transaction. Persons are taken by id.

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::personnel {

inline constexpr const char* kTaxShareFromJune2020 = "Optiunea este valabila din 06.2020 !!!";
inline constexpr const char* kNoTaxShareBeneficiaries = "Nu exista beneficiari inregistrati!";
inline constexpr const char* kTaxShareAllocated =
    "Repartizarea a fost facuta cu succes !\n\rSuma aferenta se va calcula dupa generare declaratiei 112.";
inline constexpr const char* kTaxShareListNote = "Sumele repartizate vor fi calculate dupa generarea declaratie 112!";
inline constexpr const char* kNoTaxShareInMonth = "Nu exista repartizare in luna curenta!";
inline constexpr const char* kCancelTaxShareQuestion =
    "Doriti sa anulati toate repartizarile din luna pentru persoanele selectate?";
inline constexpr const char* kTaxShareCancelled = "Anularea repartizarilor a fost facuta cu succes !";
inline constexpr const char* kNoTaxShareLastMonth = "Nu exista repartizari in luna precedenta!";
inline constexpr const char* kUnknownChoice = "Alegere necunoscuta !!!";
// the two lists (report definitions of `rapoarte`)
inline constexpr const char* kTaxShareList = "lista_e4_v20200714";
inline constexpr const char* kTaxShareGroupList = "lista_e4_group_v20200714";

// The menu is open from the working period June 2020 on.
bool TaxSharePeriodOpen(int month, int year);

// Whether the company has any beneficiary.
bool HasTaxShareBeneficiaries(rr::data::Tdm& dm);

// Allocates the beneficiary to the persons (ids of `personal`) for the working month; returns
// the rows added. One transaction.
int AllocateTaxShare(rr::data::Tdm& dm, long long beneficiary, const std::vector<long long>& persons);

// Deletes the working month's allocations of the persons; returns the rows deleted. One
// transaction.
int CancelTaxShare(rr::data::Tdm& dm, const std::vector<long long>& persons);

// Replaces the working month's allocations with those of the month before; nothing (and no
// change) when that month has none, else the rows copied. One transaction.
std::optional<int> CopyPreviousTaxShare(rr::data::Tdm& dm);

// The text told after a copy of n rows.
std::string TaxShareCopiedText(int rows);

// The month's allocations for the lists (columns cnp, nume, identificator, suma): by
// beneficiary (byBeneficiary) or by employee. Parameters :luna and :anul.
std::string TaxShareListSql(const std::string& prefix, bool byBeneficiary);

} // namespace rr::personnel
