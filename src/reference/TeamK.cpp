#include "reference/TeamK.h"

#include <stdexcept>

namespace rr::reference {

namespace {

using Wide = __int128;

// num / den rounded to a whole number, halves away from zero (den != 0).
Wide divideRounded(Wide num, Wide den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const Wide a = negative ? -num : num;
    const Wide q = (2 * a + den) / (2 * den);
    return negative ? -q : q;
}

long long narrow(Wide v, const char* what)
{
    if (v > Wide(INT64_MAX) || v < -Wide(INT64_MAX)) throw std::overflow_error(std::string(what) + ": out of range");
    return static_cast<long long>(v);
}

long long wholeOf(rr::Decimal d) { return d.round(0).raw() / rr::Decimal::kOne; }

Wide pow10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

std::string wideText(Wide v)
{
    if (v == 0) return "0";
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return negative ? "-" + s : s;
}

// value = units / 10^decimals as text, trailing zeros kept when keepZeros.
std::string scaledText(Wide units, int decimals, bool keepZeros)
{
    const bool negative = units < 0;
    if (negative) units = -units;
    const Wide p = pow10(decimals);
    std::string whole = wideText(units / p);
    std::string frac = wideText(units % p);
    frac.insert(frac.begin(), std::size_t(decimals) - frac.size(), '0');
    if (!keepZeros)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string s = frac.empty() ? whole : whole + "." + frac;
    return negative && units != 0 ? "-" + s : s;
}

Norm reduce(Wide num, Wide den)
{
    Wide a = num < 0 ? -num : num, b = den;
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    if (a > 1) {
        num /= a;
        den /= a;
    }
    return {narrow(num, "norm"), narrow(den, "norm")};
}

} // namespace

std::string Norm::toString() const
{
    return scaledText(divideRounded(Wide(num) * pow10(10), den), 10, false);
}

bool MemberComputable(const KMember& m) { return m.orepezi.raw() > 0 && m.orenormale.raw() > 0; }

Norm MemberNorm(KVariant variant, const KMember& m, const KMonth& month)
{
    if (!MemberComputable(m)) throw std::invalid_argument("member without hours a day: " + m.nume);
    const Wide one = rr::Decimal::kOne;
    const Wide op = m.orepezi.raw(), on = m.orenormale.raw();
    const Wide fallback = rr::Decimal::parse(kFallbackNorm)->raw();
    const bool laMedie = m.laMedie.value_or(false);
    if (!laMedie) {
        // the pay run's norm: working days x hours a day
        const Wide n = Wide(month.zilelucratoare) * op;
        if (n != 0) return reduce(n, one);
        // none: the fall-back month for a full-time day, scaled to the member's day
        if (variant == KVariant::Tree) return reduce(op * fallback, on * one);
        return reduce(op * fallback, 8 * one * one);
    }
    const Wide nm = month.normamedie ? month.normamedie->raw() : 0;
    const Wide base = nm != 0 ? nm : fallback;
    // the tree scales the month's norm by hours a day over the full-time day; the teams form
    // takes a day of eight hours of it
    if (variant == KVariant::Tree) return reduce(op * base, on * one);
    return reduce(op * base, 8 * one * one);
}

long long MemberAmount(KVariant variant, const KMember& m, const KMonth& month)
{
    const Norm n = MemberNorm(variant, m, month);
    const Wide t = wholeOf(m.tarifar), h = wholeOf(m.orelucrate);
    return narrow(divideRounded(t * h * n.den, n.num), "member amount");
}

std::string KValue::toString() const { return scaledText(units, 5, true); }

std::optional<KValue> TeamK(rr::Decimal labourValue, long long sumOfAmounts)
{
    if (sumOfAmounts == 0) return std::nullopt;
    // value / sum in hundred-thousandths: raw (ten-thousandths) x 10 / sum
    return KValue{narrow(divideRounded(Wide(labourValue.raw()) * 10, sumOfAmounts), "K")};
}

std::optional<ExactNumber> ExactNumber::parse(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    ExactNumber x;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (point) {
            if (x.scale == 18) continue;   // beyond 18 decimals: dropped
            ++x.scale;
        }
        x.num = x.num * 10 + (c - '0');
        if (x.num > Wide(INT64_MAX) * 1000) return std::nullopt;
    }
    if (!digits) return std::nullopt;
    if (negative) x.num = -x.num;
    return x;
}

long long RealisationPercent(const ExactNumber& k)
{
    return narrow(divideRounded(k.num * 100, pow10(k.scale)), "realisation percent");
}

long long PieceRateAmount(rr::Decimal tarifar, const ExactNumber& k)
{
    return narrow(divideRounded(Wide(tarifar.raw()) * k.num, pow10(k.scale) * rr::Decimal::kOne), "piece-rate amount");
}

long long PieceRateAmountAtAverage(rr::Decimal tarifar, long long zilelucratoare, rr::Decimal orepezi,
                                   rr::Decimal normamedie, const ExactNumber& k)
{
    if (normamedie.raw() == 0) throw std::invalid_argument("average norm 0");
    // (t/1e4) x z x (op/1e4) / (nm/1e4) x k/10^s = t x z x op x k / (nm x 1e4 x 10^s)
    const Wide num = Wide(tarifar.raw()) * zilelucratoare * orepezi.raw() * k.num;
    const Wide den = Wide(normamedie.raw()) * rr::Decimal::kOne * pow10(k.scale);
    return narrow(divideRounded(num, den), "piece-rate amount");
}

} // namespace rr::reference
