#pragma once
// The arithmetic of team piece-rate pay ("acord"): each member's pay for the hours worked, the
// coefficient K of a team (its labour value over its members' pay) and the amounts the transfer
// writes into a pay line. Exact: norms are fractions, K counts hundred-thousandths, and every
// rounding to whole lei is the program's one rounding (halves away from zero).
//
// Two variants share it: the organisation tree and the teams form ("brask"). They differ in
// the norm of a member paid at the average monthly norm (the tree takes the month's average
// norm, the teams form a day of eight hours of it) and in the fall-back norm when the norm
// comes out 0. A member not paid at the average norm has the norm the pay run uses: the
// month's working days times the member's hours a day, not scaled again.

#include "ground/Decimal.h"

#include <optional>
#include <string>

namespace rr::reference {

enum class KVariant { Tree, Brask };

// The average monthly norm used when a member's norm comes out 0.
inline constexpr const char* kFallbackNorm = "168.67";

// One member with the pay line of the working month.
struct KMember {
    long long idpers = 0;
    std::string nume;                  // "NUME PRENUME", for the messages
    std::optional<bool> laMedie;       // tarifarlamedie; empty when not set
    rr::Decimal orepezi, orenormale;   // hours a day of the contract and of a full-time day
    rr::Decimal tarifar, orelucrate;   // tariff and hours worked of the pay line
};

// The month's figures: working days and the average norm (empty when not set).
struct KMonth {
    long long zilelucratoare = 0;
    std::optional<rr::Decimal> normamedie;
};

// A norm in hours as an exact fraction num / den (den > 0).
struct Norm {
    long long num = 0, den = 1;
    bool isZero() const { return num == 0; }
    // "84", "168.67", "84.335" (up to ten decimals, then rounded half-up).
    std::string toString() const;
};

// Whether the member can be computed: hours a day and of a full-time day both above 0.
bool MemberComputable(const KMember& m);

// The member's norm (MemberComputable must hold, else std::invalid_argument).
Norm MemberNorm(KVariant variant, const KMember& m, const KMonth& month);

// The member's pay for the hours worked: tariff and hours rounded to whole numbers, then
// tariff x hours / norm rounded to whole lei.
long long MemberAmount(KVariant variant, const KMember& m, const KMonth& month);

// A coefficient K in hundred-thousandths (K = units / 100000).
struct KValue {
    long long units = 0;
    // "2.00000", "1.23457"
    std::string toString() const;
};

// K of a labour value over the sum of the members' pay: value / sum rounded half-up to five
// decimals; nothing when the sum is 0.
std::optional<KValue> TeamK(rr::Decimal labourValue, long long sumOfAmounts);

// An exact decimal as the server gives it (any number of decimals up to 18): K as stored.
struct ExactNumber {
    __int128 num = 0;   // value = num / 10^scale
    int scale = 0;
    static std::optional<ExactNumber> parse(const std::string& text);
    static ExactNumber zero() { return {}; }
};

// The realisation percent of a pay line: 100 x K rounded to a whole number.
long long RealisationPercent(const ExactNumber& k);

// The piece-rate amount of a pay line not paid at the average norm: tariff x K, rounded.
long long PieceRateAmount(rr::Decimal tarifar, const ExactNumber& k);
// The same at the average norm: tariff x working days x hours a day / average norm x K,
// rounded (the average norm must not be 0: std::invalid_argument).
long long PieceRateAmountAtAverage(rr::Decimal tarifar, long long zilelucratoare, rr::Decimal orepezi,
                                   rr::Decimal normamedie, const ExactNumber& k);

} // namespace rr::reference
