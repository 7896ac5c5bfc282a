#pragma once
// The usage log: rows in the open company's table `log` (acces, tip, myjson), written only
// when that table exists in the connection's current schema. A failure of the log never
// reaches the user or the work being logged.

#include <string>

namespace rr::data {

class Tdm;

// The central data module of the running program (set when it is created), for the routines
// that every part calls without one at hand.
Tdm* currentDm();
void setCurrentDm(Tdm* dm);

// acces is the name without its leading "f" (a form's name), except "fofo" and names of one
// character, which stay whole; tip the event; myjson "{}".
void LogUsage(Tdm& dm, const std::string& name, const std::string& event);
// acces is the name as given; myjson the one pair {"key":"value"} (both cleaned).
void LogUsageValue(Tdm& dm, const std::string& name, const std::string& event, const std::string& key,
                   const std::string& value);
// The same through the running program's module (nothing when there is none).
void LogUsage(const std::string& name, const std::string& event);
void LogUsageValue(const std::string& name, const std::string& event, const std::string& key,
                   const std::string& value);

// What LogUsage records as `acces` for a name.
std::string UsageName(const std::string& name);

} // namespace rr::data
