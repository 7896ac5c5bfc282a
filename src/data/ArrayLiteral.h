#pragma once
// A PostgreSQL array literal of texts, for a bound parameter (`$n::text[]`): every element
// quoted, its quotes and backslashes escaped; an absent element of the second form is NULL.

#include <optional>
#include <string>
#include <vector>

namespace rr::data {

inline std::string TextArrayLiteral(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char ch : items[i]) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + '}';
}

inline std::string TextArrayLiteral(const std::vector<std::optional<std::string>>& items)
{
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        if (!items[i]) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (char ch : *items[i]) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + '}';
}

} // namespace rr::data
