#pragma once
// The filter texts of the datasets: "idsectie = '5'", "idsect = '3' and luna = 2 and anul = 2024",
// "(declaratie = '0') and nume = 'ION*'", "plecat is null", "not (tip <> 1)".
// Comparisons: = <> != < > <= >=; "and", "or", "not", parentheses; "is [not] null".
// A "*" inside a quoted text compared with = or <> matches any run of characters.
// Numbers compare as numbers on numeric columns (exactly, see compareNumberTexts), booleans as
// booleans, other values as text.
// A text longer than kMaxFilterLength characters, or nested (parentheses, "not") deeper than
// kMaxFilterDepth, is refused like any text the parser cannot read.

#include "data/Dataset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {

inline constexpr size_t kMaxFilterLength = 65536;
inline constexpr int kMaxFilterDepth = 100;

struct FilterNode {
    enum class Kind { And, Or, Not, Compare, IsNull, Constant };
    Kind kind = Kind::Constant;
    std::vector<std::shared_ptr<FilterNode>> children;   // And, Or: two or more; Not: one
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

// Compares two number texts exactly, digit by digit, as the server orders the numbers:
// "-12.50", "0012.5", "12345678901234567890.123456", "1.5e+20", ".5", "+3", and the server's
// "NaN", "Infinity" and "-Infinity" (NaN after every number, equal to itself). Blanks around a
// text are ignored. <0, 0 or >0; nullopt when either text is not a number. The filters,
// Locate, Lookup and the sort of the datasets all compare numbers with it.
std::optional<int> compareNumberTexts(std::string_view a, std::string_view b);

// Lower case of the letters the program's texts use (ASCII and the Romanian letters).
std::string lowerForCompare(std::string_view s);

} // namespace rr::data
