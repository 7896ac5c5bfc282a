#pragma once
// rr::Decimal, the program's exact money type: a 64-bit integer counting ten-thousandths
// (four fractional digits). Every rounding is half-up, away from zero, as money is rounded
// on pay slips. Results outside the range (about ±922 337 203 685 477) and division by zero
// throw std::overflow_error.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000; // 10^kScale

    constexpr Decimal() = default;

    // The value raw / 10^4, as stored. The one value without a negative, INT64_MIN, is out of
    // range.
    static Decimal fromRaw(std::int64_t raw);
    static Decimal fromInt(std::int64_t value);

    // PostgreSQL numeric text: optional sign, digits, optional "." and digits (one side may be
    // empty: "5." and ".5"), optional exponent ("1.5e3"). More than four decimals round
    // half-up. "NaN", the empty text, anything else, or a value out of range: std::nullopt.
    static std::optional<Decimal> parse(std::string_view text);

    // The double's shortest round-trip text, rounded half-up at four decimals, so 2.675 gives
    // exactly 2.675 and 0.12345 gives 0.1235. Not finite or out of range: std::overflow_error.
    static Decimal fromDouble(double value);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;

    // Shortest form: "12.5", "-3", "0".
    std::string toString() const;
    // Fixed number of decimals (0 or more), rounded half-up: 2.675 with 2 gives "2.68";
    // more than four decimals pad with zeros. Negative decimals: std::invalid_argument.
    std::string toString(int decimals) const;

    // Rounded half-up (away from zero) to the given decimals; four or more leave it as it
    // is, a negative count rounds to tens, hundreds and so on.
    Decimal round(int decimals) const;

    Decimal operator-() const { return Decimal(-raw_); }
    Decimal operator+() const { return *this; }
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }

    friend constexpr auto operator<=>(const Decimal&, const Decimal&) = default;
    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;

private:
    constexpr explicit Decimal(std::int64_t raw) : raw_(raw) {}

    std::int64_t raw_ = 0;
};

// A percent as typed: a decimal number with "." ("10", "12.5"), an optional sign, no exponent
// and no blanks inside (blanks at both ends ignored); nullopt for anything else.
std::optional<Decimal> ParsePercent(const std::string& text);

} // namespace rr
