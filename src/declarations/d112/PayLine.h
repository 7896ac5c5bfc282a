#pragma once
// One pay line of the month as the declaration reads it: a row of a company schema's
// `calcul_stat` (one contract of one person), with the readings the declaration applies to its
// columns and to the keys of its JSON text. The run reads the rows of a schema once; tests give
// the columns by name.
//
// Readings: a whole number is the column rounded to the nearest whole number, halves away from
// zero (a null or absent column gives 0); a flag is true for the server's true texts; a JSON
// amount is a whole decimal number (absent or empty gives 0, anything else stops the run naming
// the person and the key); a JSON condition holds only for "t".

#include "ground/Decimal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rr::data { class Result; }

namespace rr::declarations::d112 {

// A pay line's value that cannot be read as the declaration needs it.
struct PayLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PayLine {
public:
    // The column places of a result, made once per schema.
    // Looked up by a column's name as given (no string made for each lookup).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Columns = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    static std::shared_ptr<const Columns> columnsOf(const rr::data::Result& r);

    PayLine() = default;
    PayLine(const rr::data::Result& r, int row, std::shared_ptr<const Columns> columns);
    // A line from named values (the texts as the server gives them).
    explicit PayLine(std::map<std::string, std::string> values);

    // The column's text, nothing for a null or absent column. The text is the server's: it
    // leaves out what `include` added.
    std::optional<std::string_view> raw(std::string_view column) const;
    std::string text(std::string_view column) const;
    std::int64_t whole(std::string_view column) const;
    rr::Decimal number(std::string_view column) const;
    bool flag(std::string_view column) const;

    // The JSON text and its keys.
    const std::string& json() const { return json_; }
    std::int64_t jsonWhole(std::string_view key) const;
    bool jsonCondition(std::string_view key) const;
    rr::Decimal jsonNumber(std::string_view key) const;

    // Adds whole lei to a column's readings (its number and its whole number, the column read
    // as before and the amount added), for every later read: the declaration's view of the
    // month holds what the pay engine pays apart (IncludeOtherSums).
    void include(std::string_view column, std::int64_t amount);

    // "NUME PRENUME", trimmed, for messages.
    std::string personName() const;
    // The personal code as read, and trimmed.
    std::string cnp() const { return text("cnp"); }

private:
    const rr::data::Result* result_ = nullptr;
    int row_ = 0;
    std::shared_ptr<const Columns> columns_;
    std::map<std::string, std::string, std::less<>> values_;
    std::string json_;
    std::vector<std::pair<std::string, std::int64_t>> included_;
    std::int64_t included(std::string_view column) const;
    rr::Decimal columnNumber(std::string_view column) const;
};

// Whole-lei arithmetic of the declaration on exact values.
// The quotient rounded to the nearest whole number, halves away from zero; 0 for a divisor 0.
std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator);
// The quotient cut toward zero; 0 for a divisor 0.
std::int64_t CutQuotient(std::int64_t numerator, std::int64_t denominator);
// A decimal rounded to whole, halves away from zero; cut toward zero.
std::int64_t Rounded(const rr::Decimal& d);
std::int64_t Cut(const rr::Decimal& d);

} // namespace rr::declarations::d112
