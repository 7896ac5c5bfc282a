#pragma once
#include <stdexcept>
#include <string>

namespace rr::data {

// The SQLSTATE a failed connection carries when the server refused the password (or asked for
// one that was not given); other failures to connect carry "08001".
inline constexpr const char* kSqlStatePasswordRefused = "28P01";

// An error reported by the server or by the client library. what() carries the server's
// message (primary text; detail and hint follow on their own lines when the server gave them).
class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, std::string sqlState = {}, std::string context = {})
        : std::runtime_error(message), sqlState_(std::move(sqlState)), context_(std::move(context)) {}
    // The five-character SQLSTATE, empty for client-side failures (no connection...).
    const std::string& sqlState() const { return sqlState_; }
    // The server's context lines ("COPY personal, line 3, column id: ..."), empty when none.
    const std::string& context() const { return context_; }

private:
    std::string sqlState_;
    std::string context_;
};

// Thrown from a Before* event to cancel the operation quietly (no message to the user).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace rr::data
