#pragma once
// The redirected share of the income tax in the declaration, from June 2020: the beneficiaries
// allocated to an employee for the month (`asigurat_e4_leg` joined with `asigurat_e4` of the
// line's schema) and the person's sections E4, one per beneficiary, with the amount taken from
// the income tax the person's sections reported so far (`Timp_E3`).
//
// Shares are exact decimals (the column is numeric): they are added and compared without
// binary floating point, so 1.2 % + 2.3 % is 3.5 and raises no message. The amount is the one
// whole-lei rounding of `Timp_E3` x share / 100.
//
// The run writes nothing while it builds: the amounts of the allocations come back to the
// person loop, which keeps them for the save.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"

#include "ground/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::declarations::d112 {

// One beneficiary allocated to an employee for the month.
struct TaxShareBeneficiary {
    long long id = 0;          // `asigurat_e4`.`id` (the allocation's `ide4`)
    bool contract = false;     // a private scholarship contract, else an entity
    rr::Decimal share;         // `cota`, percent of the income tax
    std::optional<std::string> contractCnp, contractNo, name, fiscalCode;
    std::optional<DeclarationDate> contractDate;
};

// At most this many beneficiaries of a pay line are declared; later ones are ignored.
inline constexpr std::size_t kMaxTaxShareBeneficiaries = 10;
// The most the shares of one employee may add up to, in percent.
inline const rr::Decimal kMaxTaxShareTotal = rr::Decimal::fromRaw(35000);

// The month's allocations of a schema (prefix with its "."), by the employee's code as it is
// stored, each employee's beneficiaries in the order they were allocated (at most ten). Nothing
// before June 2020.
std::unordered_map<std::string, std::vector<TaxShareBeneficiary>> ReadTaxShareAllocations(rr::data::Connection& db,
                                                                                          const std::string& prefix,
                                                                                          const Period& period);

// The total of the shares, exact.
rr::Decimal ShareTotal(const std::vector<TaxShareBeneficiary>& beneficiaries);

// The warning of a pay line whose shares add up to more than 3.5.
std::string ShareTotalMessage(const std::string& personName);

// What the sections E4 of a line leave: the person's new total less the previous one, and the
// amount of every beneficiary whose amount is at least 1 (its id, the amount).
struct TaxShareWritten {
    std::int64_t change = 0;
    std::vector<std::pair<long long, std::int64_t>> amounts;
};

// The whole-lei amount of a share of a tax (0 for a tax below 1 or a share not above 0).
std::int64_t TaxShareAmount(std::int64_t tax, const rr::Decimal& share);

// The person's sections E4 for the line: the earlier lines' E4 removed, one section per
// beneficiary written at the end, `Tsuma_E4` set to the new total. Nothing when the list is
// empty.
TaxShareWritten WriteSectionsE4(const DeclarationDocument& document, pugi::xml_node insured,
                                const std::vector<TaxShareBeneficiary>& beneficiaries);

} // namespace rr::declarations::d112
