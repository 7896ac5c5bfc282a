#pragma once
// What the period pickers do, without their windows: the other periods of the same company
// (rows of the company list with the same fiscal code) before or after the working month, and
// the months of the open company's parameters with the deletion of one.

#include "data/Tdm.h"

namespace rr::shell {

// Opens dm.qManevra2 on the periods of the open company's fiscal code: with `later`, those
// after the company row's own month and year; otherwise those before the working period.
void OpenOtherPeriods(rr::data::Tdm& dm, bool later);

// Opens dm.qManevra on the months of the open company's parameters, on the latest one.
void OpenWorkingMonths(rr::data::Tdm& dm);

// Why the connected role may not delete a working month ("" when it may): the visitor only
// looks.
std::string WorkingMonthDeleteRefusal(const rr::data::Tdm& dm);

// Deletes the month of the current row of dm.qManevra (the caller has asked twice); when no
// month is left, June 2007 is made and becomes the working month. Returns the month and year
// chosen (the deleted one, or June 2007).
std::pair<int, int> DeleteWorkingMonth(rr::data::Tdm& dm);

} // namespace rr::shell
