#pragma once
// Small readers shared by the insurance declarations' computations (internal to this library):
// the trimmed text of a typed value, the check of a personal code's digits, and a row's column
// read as text or as a flag, a column the result lacks reading as empty.

#include "data/Connection.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rr::declarations::insurance::detail {

// The text without its leading and trailing blanks.
inline std::string trim(std::string s)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

// Whether the text is a whole number of at most 18 digits (a personal code, a count).
inline bool allDigits(const std::string& s)
{
    return !s.empty() && s.size() <= 18 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The column's text in the row; empty when the result has no such column.
inline std::string text(const rr::data::Result& r, int row, const char* column)
{
    const int c = r.columnIndex(column);
    return c < 0 ? std::string() : r.text(row, c);
}

// Whether the column holds a true boolean.
inline bool boolean(const rr::data::Result& r, int row, const char* column)
{
    return rr::data::isBooleanTrueText(text(r, row, column));
}

} // namespace rr::declarations::insurance::detail
