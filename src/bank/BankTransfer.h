#pragma once
// What is paid to one bank: the rows of one kind of sum at the chosen bank in the working month
// (the query qTransferaLaBanca of the report module) and their total (the scratch query
// qManevra of the central module), which the borderou and the payment file read.
//
// Kinds (the options of the bank report window): 0 net pay, 1 advance, 2 bonuses (taxable and
// non-taxable together), 3 incentives, 4 holiday-pay advance, all from the account rows of the
// month; 6 to 12 the other sums of the month (alte_sume of tip 10, 20, 30, 40, 50, 60, 100), 6
// after its contributions and tax; kind 10, the thirteenth salary, also pays the card fill's
// sumasal13, one row per person with both added; 5 the card part of the persons paid outside the
// payroll; 13 the card part of the month's social aid (stat_social), into each beneficiary's own
// account at his own bank.
//
// Rows of kinds 0 to 4: nume, nnume, prenume, cnp, marca, idsectie, conventie, suma,
// [comision], cont, idbanca, nr_cont; of kinds 6 to 12: nume, cnp, marca, idsectie, conventie,
// suma, [comision, never for kind 6], cont, idbanca, nr_cont; ordered by the person's section,
// then family name; of kind 13: nume, cnp, marca (empty), idsectie (0), conventie (the
// beneficiary's account), suma, [comision], cont, idbanca, nr_cont (empty), by family name.
// Persons whose section was deleted are listed too (their idsectie names no
// section). A person is paid an other sum once: only on the first account (the bank's `ordine`,
// then the row's `id`), so only in the rows of that account's bank.

#include "bank/BankFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Textra_dm;
class Dataset;
}

namespace rr::bank {

inline constexpr int kTransferKinds = 14;

// The option captions of the kinds, in order.
const std::vector<std::string>& TransferKindCaptions();
// Whether the kind can be reported in this version.
bool TransferKindBuilt(int kind);
// The explanation of the payment of the kind ("Plata lichidare", ...).
std::string PaymentDetailsOf(int kind);

// The two texts of a kind, with the parameters :luna, :anul and :id (the bank).
struct TransferTexts {
    std::string rows, total;
};
TransferTexts TransferQueryTexts(const std::string& prefixSchema, int kind, bool comision);

// Sets the texts and the parameters (working month and year, the bank) of qTransferaLaBanca and
// qManevra, both closed; returns the kind's explanation of the payment.
std::string BuildBankTransferQuery(rr::data::Tdm& dm, rr::data::Textra_dm& extra, int kind, long long idbanca,
                                   bool comision);

// The rows of an open transfer query, first to last (the cursor is left at the end).
std::vector<TransferRow> ReadTransferRows(rr::data::Dataset& rows);

// The total of qManevra as built (opened and closed here); nullopt when it is empty.
std::optional<rr::Decimal> ReadTransferTotal(rr::data::Tdm& dm);

} // namespace rr::bank
