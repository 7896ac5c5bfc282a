#pragma once
// Inside the exchange imports: the texts of the set-based writes (COPY's text format, array
// literals of bound parameters) and the row a refused COPY names.

#include "data/ArrayLiteral.h"
#include "data/CopyText.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::exchange::detail {

// A text as COPY's text format carries it.
using rr::data::AppendCopyText;

// A number's text for the server: 15 significant digits, the form of printf's "%.15g" in the C
// locale, whatever the program's locale says of the decimal point.
inline std::string NumberText(double v)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
    return std::string(text, end.ptr);
}

// The line of the COPY data a refused COPY names in its context ("COPY prezenta, line 3"); 0
// when it names none.
inline std::size_t CopyLineOf(const std::string& context)
{
    const std::string mark = "COPY ";
    std::size_t at = context.rfind(mark), line = 0;
    if (at == std::string::npos) return 0;
    const std::size_t l = context.find(", line ", at);
    if (l == std::string::npos) return 0;
    for (std::size_t i = l + 7; i < context.size() && std::isdigit(static_cast<unsigned char>(context[i])); ++i)
        line = line * 10 + std::size_t(context[i] - '0');
    return line;
}

// A PostgreSQL array literal of texts (every element quoted).
inline std::string TextArray(const std::vector<std::string>& items) { return rr::data::TextArrayLiteral(items); }

// The same with null elements.
inline std::string OptionalTextArray(const std::vector<std::optional<std::string>>& items)
{
    return rr::data::TextArrayLiteral(items);
}

} // namespace rr::exchange::detail
