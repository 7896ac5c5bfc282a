#pragma once
// Flat JSON object texts: {"key":"value","key2":"value2"} with text values only, no blanks,
// no nesting and no escapes. Used by the usage log, the myjson columns of the monthly records
// and a few per-company settings.
//
// Every routine cleans its key and value with JsonCleanText, so keys and values never hold a
// quote, ":", "{", "}" or ","; the object text itself is taken as it is.

#include <string>
#include <string_view>

namespace rr {

// Folds the text to ASCII (FoldDiacritics), then turns every quote, ":", "{" and "}" into "^"
// and every "," into ".".
std::string JsonCleanText(std::string_view text);

// The object with the pair appended at its end. An empty object text counts as "{}".
std::string JsonAddPair(std::string_view object, std::string_view key, std::string_view value);

// The value of the first pair with that key; the empty text when the key is absent.
std::string JsonGetValue(std::string_view object, std::string_view key);

// The object with the value of the key's first pair replaced. The key must be present:
// otherwise std::invalid_argument.
std::string JsonReplaceValue(std::string_view object, std::string_view key, std::string_view value);

// The object with the key set: its value replaced when the key is present (also when the
// value is empty), else the pair appended.
std::string JsonSetValue(std::string_view object, std::string_view key, std::string_view value);

} // namespace rr
