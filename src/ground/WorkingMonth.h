#pragma once
// The working month as the generic prompts need it, given by the caller that knows the company
// (the data module above): its number and its working days.

#include <functional>

namespace rr {

struct WorkingMonth {
    std::function<int()> month;         // the working month, 1 to 12
    std::function<int()> workingDays;   // its working days (may throw)
};

} // namespace rr
