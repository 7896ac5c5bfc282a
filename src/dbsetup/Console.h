#pragma once
// Where tesvand writes and asks: standard output carries only the usage text and the
// announcement of a new database; every other message goes to standard error, one line
// (or one server text) per message. Passwords are asked only when a terminal is attached.

#include <optional>
#include <string>

namespace rr::dbsetup {

class Console {
public:
    virtual ~Console() = default;
    // Standard output, as it stands (no line break added).
    virtual void out(const std::string& text) = 0;
    // One message to standard error; the line break is added.
    virtual void error(const std::string& message) = 0;
    // Whether a person at a terminal can be asked for a password.
    virtual bool interactive() const = 0;
    // Asks for a password without echo; nullopt when nothing could be read.
    virtual std::optional<std::string> askPassword(const std::string& prompt) = 0;
};

} // namespace rr::dbsetup
