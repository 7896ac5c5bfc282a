#pragma once
// The one whole-lei rounding of the insurance declarations: the exact value rounded once,
// halves away from zero (2.50 gives 3, -2.50 gives -3), never through binary floating point.

#include "data/DbError.h"
#include "ground/Decimal.h"

namespace rr::declarations::insurance {

// Whole lei of an exact amount.
inline long long WholeLei(rr::Decimal x) { return x.round(0).raw() / rr::Decimal::kOne; }

// Whole lei of the exact quotient; a zero denominator throws DbError.
inline long long RoundedQuotient(rr::Decimal numerator, rr::Decimal denominator)
{
    if (denominator == rr::Decimal()) throw rr::data::DbError("Impartire la zero");
    __int128 n = numerator.raw(), d = denominator.raw();
    const bool negative = (n < 0) != (d < 0);
    if (n < 0) n = -n;
    if (d < 0) d = -d;
    const __int128 q = (2 * n + d) / (2 * d);
    return (long long)(negative ? -q : q);
}

// Whole lei of base x percent / 100, the product taken whole before the one rounding (5 500 at
// 0.7 % gives 38.5, so 39).
inline long long PercentOf(rr::Decimal base, rr::Decimal percent)
{
    __int128 n = __int128(base.raw()) * percent.raw();   // ten-thousandths squared
    const __int128 d = __int128(100) * rr::Decimal::kOne * rr::Decimal::kOne;
    const bool negative = n < 0;
    if (negative) n = -n;
    const __int128 q = (2 * n + d) / (2 * d);
    return (long long)(negative ? -q : q);
}
inline long long PercentOf(long long base, rr::Decimal percent) { return PercentOf(rr::Decimal::fromInt(base), percent); }

} // namespace rr::declarations::insurance
