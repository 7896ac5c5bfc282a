#pragma once
// The closing lines of an import's summary: what it passed over, the first 30 of them named;
// and a file's value as a message quotes it, cut to a readable length.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rr::exchange {

// A titled list of named things: the title with their number, then the first 30 of them, one a
// line; empty when there is none.
inline std::string NamedListText(const std::string& title, const std::vector<std::string>& items)
{
    if (items.empty()) return {};
    std::string text = "\n" + title + " " + std::to_string(items.size()) + ":";
    const std::size_t shown = std::min<std::size_t>(items.size(), 30);
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + items[i];
    if (shown < items.size()) text += "\n... si inca " + std::to_string(items.size() - shown);
    return text;
}

inline std::string PassedOverText(const std::vector<std::string>& passedOver)
{
    return NamedListText("Au fost sarite", passedOver);
}

// The characters a message shows of a value taken from a file.
inline constexpr std::size_t kQuotedCharacters = 60;

// The characters a message shows of the server's words about a value it refused (which quote
// the value).
inline constexpr std::size_t kServerCharacters = 300;

// A value of a file as a message shows it: whole when it has at most `limit` characters,
// otherwise its first ones followed by "..." (a UTF-8 character is never cut in two).
inline std::string QuotedValue(std::string_view value, std::size_t limit = kQuotedCharacters)
{
    std::size_t characters = 0, at = 0;
    while (at < value.size()) {
        if (characters == limit) return std::string(value.substr(0, at)) + "...";
        ++at;
        while (at < value.size() && (static_cast<unsigned char>(value[at]) & 0xC0) == 0x80) ++at;
        ++characters;
    }
    return std::string(value);
}

// A text without the UTF-8 byte-order mark that a spreadsheet's "CSV UTF-8" puts before it.
inline std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

} // namespace rr::exchange
