#pragma once
// The pay calculation of one pay line as it would be with some of its columns changed: the
// columns are set and calcul_stat read inside a savepoint that is rolled back, so the stored
// pay line is left exactly as it was whatever happens afterwards (the clerk may still cancel).

#include "data/Tdm.h"
#include "data/Value.h"
#include "ground/Decimal.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::attendance {

// One column of the pay line (table salarizare) and the value it takes for the trial.
struct PayLineValue {
    std::string column;
    rr::data::Value value;
};

// The pay line's person and month.
struct PayLineKey {
    long long id = 0;
    long long idpers = 0;
    int luna = 0;
    int anul = 0;
};

// The key of a stored pay line; nullopt when there is no such line.
std::optional<PayLineKey> ReadPayLineKey(rr::data::Tdm& dm, long long payLineId);

// The calcul_stat row of the pay line's person, column name -> text, computed with `values`
// set on the pay line first; nullopt when the calculation gives no row for the person. With
// `withoutLeave` the line is computed without its holiday pay, paid free days and sick pay
// (the month's certificates left out). The trial never changes stored data. Throws DbError on
// a database error.
std::optional<std::map<std::string, std::string>> CalculateWithPayLine(rr::data::Tdm& dm, const PayLineKey& key,
                                                                       const std::vector<PayLineValue>& values,
                                                                       bool withoutLeave = false);

// The id of the current pay line of a dataset over the pay lines (qSalarizare: the salarizare
// column id; tSalarizare: id); nullopt when there is no current row.
std::optional<long long> CurrentPayLineId(rr::data::Tdm& dm, rr::data::Dataset& paylines);

// The values of the pay line being edited in `paylines` (a query over personal and salarizare,
// such as qSalarizare, whose salarizare columns come last) that differ from the stored ones:
// what a trial must set to compute the line as the clerk sees it. Empty when not editing.
std::vector<PayLineValue> PendingPayLineValues(rr::data::Tdm& dm, rr::data::Dataset& paylines);

// Whole lei from the text of a calculation column ("" and non-numbers count 0).
long long WholeLei(const std::map<std::string, std::string>& row, const std::string& column);
rr::Decimal DecimalOf(const std::map<std::string, std::string>& row, const std::string& column);

// x made whole: halves away from zero (the program's one whole-lei rounding).
long long RoundWhole(rr::Decimal x);
// x with its fraction dropped (toward zero).
long long TruncateWhole(rr::Decimal x);

} // namespace rr::attendance
