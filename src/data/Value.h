#pragma once
// A value as it travels to and from the server: null, or a typed C++ value that is sent as
// text and read back from the server's text form.

#include "ground/Decimal.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace rr::data {

struct Null {};

// Calendar date and date with time (seconds and milliseconds), as the server writes them.
struct Date {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Date&) const = default;
};
struct DateTime {
    Date date;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    auto operator<=>(const DateTime&) const = default;
};

class Value {
public:
    using Storage = std::variant<Null, bool, std::int64_t, double, rr::Decimal, std::string, Date, DateTime>;

    Value() = default;
    Value(Null) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(long v) : v_(std::int64_t(v)) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(double v) : v_(v) {}
    Value(rr::Decimal v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Date v) : v_(v) {}
    Value(DateTime v) : v_(v) {}
    template <class T>
    Value(const std::optional<T>& v) { if (v) *this = Value(*v); }

    bool isNull() const { return std::holds_alternative<Null>(v_); }
    const Storage& storage() const { return v_; }
    // The text the server receives for a parameter (nullopt for null): "true"/"false",
    // decimal digits, "." as the decimal point, ISO dates.
    std::optional<std::string> toParamText() const;
    // The type the server is told, chosen so that a bound value behaves as the same value
    // written as a literal would: texts and nulls are of unknown type (the server takes the
    // column's), whole numbers integer (bigint beyond its range), fractions and amounts
    // numeric, booleans boolean, dates date, dates with time timestamp.
    unsigned int typeOid() const;

private:
    Storage v_;
};

std::string formatDate(const Date& d);          // 2024-03-01
std::string formatDateTime(const DateTime& d);  // 2024-03-01 13:05:09[.250]
std::optional<Date> parseDate(std::string_view text);
std::optional<DateTime> parseDateTime(std::string_view text);

} // namespace rr::data
