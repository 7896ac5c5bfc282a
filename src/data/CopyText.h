#pragma once
// A text as COPY's text format carries it (COPY ... FROM STDIN through Connection::copyIn): its
// backslashes, tabs and line ends escaped, everything else as it is.

#include <string>
#include <string_view>

namespace rr::data {

inline void AppendCopyText(std::string& out, std::string_view text)
{
    // The runs between the characters to escape are appended whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escaped = nullptr;
        switch (text[i]) {
        case '\\': escaped = "\\\\"; break;
        case '\t': escaped = "\\t"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        default: continue;
        }
        out.append(text.data() + from, i - from);
        out.append(escaped, 2);
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

} // namespace rr::data
