#pragma once
// The month's rows the declaration form edits: the turnover and leave figures of `a12` and the
// subsidies of `cap2`, one row each for the working month. A missing row is made with its
// counters and sums at zero, once even when two workstations open the form together: the
// check and the insert run in one transaction under a lock of the company's own.

namespace rr::data { class Tdm; }

namespace rr::declarations::d112 {

// Makes the month's `a12` and `cap2` rows when they are missing; returns how many it made.
int EnsureDeclarationMonthRows(rr::data::Tdm& dm, int month, int year);

} // namespace rr::declarations::d112
