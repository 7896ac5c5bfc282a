#include "ground/JsonText.h"

#include "ground/Define.h"

#include <optional>
#include <stdexcept>

namespace rr {
namespace {

// Where the value of a key lies: the positions of its opening and closing quotes.
struct ValueSpan {
    std::size_t open;
    std::size_t close;
};

// Walks the object from its first character to the one before the last. Only a "," lets a
// new key open, so a value equal to the key is never taken for it; the first match wins.
std::optional<ValueSpan> findKey(std::string_view object, std::string_view key)
{
    constexpr std::size_t unset = std::string_view::npos;
    std::size_t keyOpen = unset, keyClose = unset, valueOpen = unset;
    if (object.size() < 2) return std::nullopt;
    const std::size_t end = object.size() - 1;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = object[i];
        if (c == ',') {
            keyOpen = keyClose = valueOpen = unset;
        } else if (c == '"') {
            if (valueOpen != unset) return ValueSpan{valueOpen, i};
            if (keyOpen == unset) {
                keyOpen = i;
            } else if (keyClose == unset) {
                keyClose = i;
                if (object.substr(keyOpen + 1, keyClose - keyOpen - 1) == key) {
                    valueOpen = i + 2; // past the ":"
                    i = valueOpen;     // the walk goes on after the value's opening quote
                }
            }
            // Other quotes, after a key that did not match, wait for the next ",".
        }
    }
    return std::nullopt;
}

std::string addCleanPair(std::string_view object, const std::string& key, const std::string& value)
{
    if (object.size() < 2) object = "{}";
    std::string out(object.substr(0, object.size() - 1));
    if (object.size() > 2) out += ',';
    out += '"';
    out += key;
    out += "\":\"";
    out += value;
    out += "\"}";
    return out;
}

std::string replaceAt(std::string_view object, const ValueSpan& span, const std::string& value)
{
    std::string out(object.substr(0, span.open + 1));
    out += value;
    out += object.substr(span.close);
    return out;
}

} // namespace

std::string JsonCleanText(std::string_view text)
{
    std::string out = FoldDiacritics(text);
    for (char& c : out) {
        if (c == '"' || c == ':' || c == '{' || c == '}') c = '^';
        else if (c == ',') c = '.';
    }
    return out;
}

std::string JsonAddPair(std::string_view object, std::string_view key, std::string_view value)
{
    return addCleanPair(object, JsonCleanText(key), JsonCleanText(value));
}

std::string JsonGetValue(std::string_view object, std::string_view key)
{
    const auto span = findKey(object, JsonCleanText(key));
    if (!span) return {};
    return std::string(object.substr(span->open + 1, span->close - span->open - 1));
}

std::string JsonReplaceValue(std::string_view object, std::string_view key, std::string_view value)
{
    const std::string cleanKey = JsonCleanText(key);
    const auto span = findKey(object, cleanKey);
    if (!span) throw std::invalid_argument("JsonReplaceValue: the key \"" + cleanKey + "\" is not in the object");
    return replaceAt(object, *span, JsonCleanText(value));
}

std::string JsonSetValue(std::string_view object, std::string_view key, std::string_view value)
{
    const std::string cleanKey = JsonCleanText(key);
    const std::string cleanValue = JsonCleanText(value);
    if (const auto span = findKey(object, cleanKey)) return replaceAt(object, *span, cleanValue);
    return addCleanPair(object, cleanKey, cleanValue);
}

} // namespace rr
