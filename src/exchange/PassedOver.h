#pragma once
// The closing lines of an import's summary: what it passed over, the first 30 of them named.

#include <algorithm>
#include <string>
#include <vector>

namespace rr::exchange {

inline std::string PassedOverText(const std::vector<std::string>& passedOver)
{
    if (passedOver.empty()) return {};
    std::string text = "\nAu fost sarite " + std::to_string(passedOver.size()) + ":";
    const std::size_t shown = std::min<std::size_t>(passedOver.size(), 30);
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + passedOver[i];
    if (shown < passedOver.size()) text += "\n... si inca " + std::to_string(passedOver.size() - shown);
    return text;
}

} // namespace rr::exchange
