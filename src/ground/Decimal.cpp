#include "ground/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rr {
namespace {

__extension__ using Wide = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The range is kept symmetric (INT64_MIN is left out), so negation never overflows.
std::int64_t checked(Wide v, const char* what)
{
    if (v > kMax || v < -static_cast<Wide>(kMax)) throw std::overflow_error(std::string("Decimal overflow in ") + what);
    return static_cast<std::int64_t>(v);
}

// n / d rounded half away from zero.
Wide roundedDivide(Wide n, Wide d)
{
    Wide q = n / d;
    const Wide r = n % d;
    const Wide absR = r < 0 ? -r : r;
    const Wide absD = d < 0 ? -d : d;
    if (absR != 0 && absR >= absD - absR) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

Wide powerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

std::string digitsOf(std::uint64_t v)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

Decimal Decimal::fromRaw(std::int64_t raw)
{
    return Decimal(checked(raw, "fromRaw"));
}

Decimal Decimal::fromInt(std::int64_t value)
{
    return Decimal(checked(static_cast<Wide>(value) * kOne, "fromInt"));
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string digits; // integer and fraction digits together, leading zeros dropped
    std::size_t seen = 0;
    long long fractionDigits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++seen)
        if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i, ++seen, ++fractionDigits)
            if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
    }
    if (seen == 0) return std::nullopt;

    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == n || !isDigit(text[i])) return std::nullopt;
        for (; i < n && isDigit(text[i]); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    if (digits.empty()) return Decimal();

    // value = digits * 10^shift, in ten-thousandths
    const long long shift = exponent - fractionDigits + kScale;
    const long long kept = static_cast<long long>(digits.size()) + std::min(shift, 0LL);
    Wide v = 0;
    for (long long k = 0; k < kept; ++k) {
        v = v * 10 + (digits[static_cast<std::size_t>(k)] - '0');
        if (v > kMax) return std::nullopt;
    }
    if (shift > 0) {
        for (long long k = 0; k < shift; ++k) {
            v *= 10;
            if (v > kMax) return std::nullopt;
        }
    } else if (kept >= 0 && kept < static_cast<long long>(digits.size())) {
        // The first dropped digit decides: half-up, away from zero.
        if (digits[static_cast<std::size_t>(kept)] >= '5') ++v;
        if (v > kMax) return std::nullopt;
    }
    return Decimal(static_cast<std::int64_t>(negative ? -v : v));
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) throw std::overflow_error("Decimal overflow in fromDouble: value is not finite");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto parsed = parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    if (!parsed) throw std::overflow_error("Decimal overflow in fromDouble");
    return *parsed;
}

double Decimal::toDouble() const
{
    return static_cast<double>(raw_) / static_cast<double>(kOne);
}

std::string Decimal::toString() const
{
    const std::uint64_t magnitude = raw_ < 0 ? static_cast<std::uint64_t>(-raw_) : static_cast<std::uint64_t>(raw_);
    std::string out = raw_ < 0 ? "-" : "";
    out += digitsOf(magnitude / kOne);
    std::uint64_t fraction = magnitude % kOne;
    if (fraction != 0) {
        std::string decimals = digitsOf(fraction);
        decimals.insert(0, kScale - decimals.size(), '0');
        decimals.erase(decimals.find_last_not_of('0') + 1);
        out += '.';
        out += decimals;
    }
    return out;
}

std::string Decimal::toString(int decimals) const
{
    if (decimals < 0) throw std::invalid_argument("Decimal::toString: negative number of decimals");
    const Decimal rounded = round(decimals);
    const std::int64_t r = rounded.raw_;
    const std::uint64_t magnitude = r < 0 ? static_cast<std::uint64_t>(-r) : static_cast<std::uint64_t>(r);
    std::string out = r < 0 ? "-" : "";
    out += digitsOf(magnitude / kOne);
    if (decimals > 0) {
        std::string fraction = digitsOf(magnitude % kOne);
        fraction.insert(0, kScale - fraction.size(), '0');
        if (decimals < kScale) fraction.resize(static_cast<std::size_t>(decimals));
        else fraction.append(static_cast<std::size_t>(decimals - kScale), '0');
        out += '.';
        out += fraction;
    }
    return out;
}

Decimal Decimal::round(int decimals) const
{
    if (decimals >= kScale) return *this;
    // 10^19 is beyond half the range: everything rounds to zero (also for the most negative
    // counts, whose difference below would overflow).
    if (decimals <= kScale - 20) return Decimal();
    const int drop = kScale - decimals;
    // 10^19 is beyond half the range: everything rounds to zero.
    if (drop >= 20) return Decimal();
    const Wide unit = powerOfTen(drop);
    return Decimal(checked(roundedDivide(raw_, unit) * unit, "round"));
}

Decimal operator+(Decimal a, Decimal b)
{
    return Decimal(checked(static_cast<Wide>(a.raw_) + b.raw_, "addition"));
}

Decimal operator-(Decimal a, Decimal b)
{
    return Decimal(checked(static_cast<Wide>(a.raw_) - b.raw_, "subtraction"));
}

Decimal operator*(Decimal a, Decimal b)
{
    return Decimal(checked(roundedDivide(static_cast<Wide>(a.raw_) * b.raw_, Decimal::kOne), "multiplication"));
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.raw_ == 0) throw std::overflow_error("Decimal division by zero");
    return Decimal(checked(roundedDivide(static_cast<Wide>(a.raw_) * Decimal::kOne, b.raw_), "division"));
}

std::optional<Decimal> ParsePercent(const std::string& text)
{
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos) return std::nullopt;
    const std::string t = text.substr(a, b - a + 1);
    // Digits with at most one "." and an optional sign; no exponent, no blanks inside.
    bool digit = false, point = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else if ((c == '-' || c == '+') && i == 0) continue;
        else return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return Decimal::parse(t[0] == '+' ? t.substr(1) : t);
}

} // namespace rr
