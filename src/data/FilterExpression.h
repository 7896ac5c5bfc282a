#pragma once
// The filter texts of the datasets: "idsectie = '5'", "idsect = '3' and luna = 2 and anul = 2024",
// "(declaratie = '0') and nume = 'ION*'", "plecat is null", "not (tip <> 1)".
// Comparisons: = <> != < > <= >=; "and", "or", "not", parentheses; "is [not] null".
// A "*" inside a quoted text compared with = or <> matches any run of characters.
// Numbers compare as numbers on numeric columns, booleans as booleans, other values as text.

#include "data/Dataset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {

struct FilterNode {
    enum class Kind { And, Or, Not, Compare, IsNull, Constant };
    Kind kind = Kind::Constant;
    std::vector<std::shared_ptr<FilterNode>> children;
    std::string field;                  // Compare, IsNull
    std::string op;                     // Compare
    std::optional<std::string> literal; // Compare (nullopt: NULL)
    bool quoted = false;                // the literal was a quoted text
    bool negate = false;                // IsNull: "is not null"
    bool constant = true;
};

struct FilterContext {
    std::function<int(const std::string&)> fieldIndex;
    std::function<std::optional<std::string>(int)> value;
    std::function<FieldType(int)> type;
    bool caseInsensitive = false;
};

// Throws DbError with the position for a text it cannot read.
std::shared_ptr<FilterNode> parseFilterExpression(const std::string& text);
// Throws DbError for a field the dataset does not have.
bool evaluateFilter(const FilterNode& node, const FilterContext& ctx);

// Lower case of the letters the program's texts use (ASCII and the Romanian letters).
std::string lowerForCompare(std::string_view s);

} // namespace rr::data
