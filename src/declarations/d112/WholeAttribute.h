#pragma once
// The whole number an attribute of a declaration's element holds, as the sections that total
// or read back written figures take it (internal to the declaration's library).

#include "declarations/d112/DeclarationDocument.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr::declarations::d112 {

// The attribute's whole number; nothing when it is absent, empty or not a whole number.
inline std::optional<std::int64_t> WholeAttribute(pugi::xml_node node, std::string_view name)
{
    const auto v = DeclarationDocument::get(node, name);
    if (!v || v->empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*v, &used);
        if (used != v->size()) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace rr::declarations::d112
