#pragma once
// The Ord.4/2017 declarations of the employees who earn income at another unit (their pay line
// of the month marked exceptie_4 = 5): who they are, each one's address, and the fill of the
// template declaratie.rtf ([V1] name, [V2] address, [V3] and [V4] identity card series and
// number, [V5] CNP, [V6] the month, [V7] today; each placeholder's first occurrence).

#include "personnel/PersonnelDocuments.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::personnel::declarations {

inline constexpr const char* kTemplate = "declaratie.rtf";
inline constexpr const char* kNobody = "Nu sunt persoane care sa realizeze venituri in alta unitate!";

// The people of the working month's declarations, by name (every column of personal).
std::vector<documents::Row> PeopleOfTheMonth(rr::data::Connection& db, const std::string& prefixSchema, int luna,
                                             int anul);
// "<locality>, " when the locality is found, then "str. ", " nr. ", " bl. ", " ap. " each with
// its column when filled.
std::string DeclarationAddress(const documents::Row& person, const std::optional<std::string>& locality);
// today: the date as the documents write it ("d/m/yyyy").
documents::DocumentFill DeclarationFill(const documents::Row& person, const std::string& address, int luna, int anul,
                                        const std::string& today);

} // namespace rr::personnel::declarations
