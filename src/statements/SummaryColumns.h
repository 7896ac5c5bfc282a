#pragma once
// The columns summed per work point by the summary of the work points, in their order.

#include <vector>

namespace rr::statements {

const std::vector<const char*>& WorkPointSumColumns();

} // namespace rr::statements
