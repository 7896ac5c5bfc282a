#include "attendance/NetToGross.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "ground/Dialogs.h"

#include <cctype>
#include <charconv>

namespace rr::attendance {

using rr::data::Tdm;

namespace {

// The largest gross the search tries (a guard against a net that never grows).
constexpr long long kGrossLimit = 100'000'000;

class Trials {
public:
    Trials(Tdm& dm, const PayLineKey& key, std::vector<PayLineValue> pending, bool withoutLeave)
        : dm_(dm), key_(key), values_(std::move(pending)), withoutLeave_(withoutLeave)
    {
        values_.push_back({"sumaacord", rr::data::Value(0LL)});
    }
    // The net with sumaacord = V; nullopt when the calculation has no row.
    std::optional<long long> net(long long V)
    {
        ++count;
        values_.back().value = rr::data::Value(V);
        auto row = CalculateWithPayLine(dm_, key_, values_, withoutLeave_);
        if (!row) return std::nullopt;
        return WholeLei(*row, "salnet");
    }
    int count = 0;

private:
    Tdm& dm_;
    PayLineKey key_;
    std::vector<PayLineValue> values_;
    bool withoutLeave_ = false;
};

} // namespace

std::optional<long long> ParseNetGoal(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    const char* first = text.data() + b;
    if (*first == '+') ++first;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
    if (ec != std::errc() || ptr != text.data() + e) return std::nullopt;
    return v;
}

NetToGrossResult FindGrossForNet(Tdm& dm, long long payLineId, long long T, NetToGrossKind kind,
                                 const std::vector<PayLineValue>& pending, bool allowNegative, bool netWithoutLeave)
{
    NetToGrossResult out;
    auto key = ReadPayLineKey(dm, payLineId);
    if (!key) return out;
    std::vector<PayLineValue> values;
    for (const PayLineValue& v : pending)
        if (v.column != "sumaacord") values.push_back(v);

    // One transaction around the whole search; each trial is a savepoint inside it, and the
    // transaction itself is rolled back at the end.
    rr::data::Transaction search(dm.db);
    // The net target may be the net of the line without its leave pay (holiday pay, paid free
    // days, sick pay): the net is then measured so for the line as it stands and every trial.
    const bool withoutLeave = kind == NetToGrossKind::NetTarget && netWithoutLeave;
    {
        auto now = CalculateWithPayLine(dm, *key, pending, withoutLeave);
        if (!now) return out;
        out.currentNet = WholeLei(*now, "salnet");
        out.currentGross = WholeLei(*now, "sumaacord");
    }
    out.goal = kind == NetToGrossKind::NetTarget ? T : out.currentNet + T;
    const bool negativeAllowed = kind == NetToGrossKind::NetAddition && allowNegative;
    // An addition that takes net away lowers the gross: only with the setting.
    if (kind == NetToGrossKind::NetAddition && !allowNegative && T < 0) {
        out.status = NetToGrossResult::Status::NegativeAddition;
        return out;
    }

    Trials trials(dm, *key, values, withoutLeave);
    auto finish = [&](NetToGrossResult::Status s) {
        out.status = s;
        out.trials = trials.count;
        return out;
    };

    // A bracket lo < hi with net(lo) < goal <= net(hi).
    long long hi = std::max<long long>(1000, 2 * out.goal);
    std::optional<long long> netHi = trials.net(hi);
    if (!netHi) return finish(NetToGrossResult::Status::NoCalculation);
    while (*netHi < out.goal && hi < kGrossLimit) {
        hi = std::min(kGrossLimit, hi * 2);
        netHi = trials.net(hi);
        if (!netHi) return finish(NetToGrossResult::Status::NoCalculation);
    }
    if (*netHi < out.goal) {
        out.below = hi;
        out.netBelow = *netHi;
        return finish(NetToGrossResult::Status::NoExactGross);
    }
    long long lo = 0;
    std::optional<long long> netLo = trials.net(lo);
    if (!netLo) return finish(NetToGrossResult::Status::NoCalculation);
    if (*netLo >= out.goal) {
        if (!negativeAllowed) return finish(NetToGrossResult::Status::NotPositive);
        long long stepDown = 1000;
        while (*netLo >= out.goal && lo > -kGrossLimit) {
            hi = lo;
            netHi = netLo;
            lo = std::max(-kGrossLimit, lo - stepDown);
            stepDown *= 2;
            netLo = trials.net(lo);
            if (!netLo) return finish(NetToGrossResult::Status::NoCalculation);
        }
        if (*netLo >= out.goal) {
            out.above = lo;
            out.netAbove = *netLo;
            return finish(NetToGrossResult::Status::NoExactGross);
        }
    }
    // Halving the bracket down to one leu. The net does not always grow with the gross: it
    // falls by about a leu where the personal deduction steps down, and by far more (about
    // 125 lei in 2025) where the gross passes the ceiling of the minimum wage's tax-free
    // slice. The gross kept is still one whose own net is checked against the goal below, so
    // what is written is exact; only a second gross with the same net may be missed.
    while (hi - lo > 1) {
        const long long mid = lo + (hi - lo) / 2;
        auto n = trials.net(mid);
        if (!n) return finish(NetToGrossResult::Status::NoCalculation);
        if (*n >= out.goal) {
            hi = mid;
            netHi = n;
        } else {
            lo = mid;
            netLo = n;
        }
    }
    if (*netHi == out.goal) {
        if (hi <= 0 && !negativeAllowed) return finish(NetToGrossResult::Status::NotPositive);
        if (kind == NetToGrossKind::NetAddition && !allowNegative && hi < out.currentGross) {
            out.gross = hi;
            return finish(NetToGrossResult::Status::NegativeAddition);
        }
        out.gross = hi;
        return finish(NetToGrossResult::Status::Found);
    }
    out.below = lo;
    out.netBelow = *netLo;
    out.above = hi;
    out.netAbove = *netHi;
    return finish(NetToGrossResult::Status::NoExactGross);
}

std::string NetToGrossMessage(const NetToGrossResult& r)
{
    using S = NetToGrossResult::Status;
    switch (r.status) {
    case S::Found:
        return {};
    case S::NoCalculation:
        return "Calculul salariului nu are un rand pentru aceasta persoana; nu s-a scris nimic.";
    case S::NegativeAddition:
        return "Adaosul net " + std::to_string(r.goal - r.currentNet) +
               " micsoreaza realizarile brute; fara optiunea de adaos negativ nu s-a scris nimic.";
    case S::NotPositive:
        return "Netul " + std::to_string(r.goal) +
               " se obtine doar cu realizari brute de 0 sau mai mici; nu s-a scris nimic.";
    case S::NoExactGross: {
        std::string text = "Nicio suma bruta nu da exact netul " + std::to_string(r.goal) + "; nu s-a scris nimic.";
        if (r.below)
            text += "\nCea mai apropiata suma mai mica: " + std::to_string(*r.below) + " (net " +
                    std::to_string(*r.netBelow) + ").";
        if (r.above)
            text += "\nCea mai apropiata suma mai mare: " + std::to_string(*r.above) + " (net " +
                    std::to_string(*r.netAbove) + ").";
        return text;
    }
    }
    return {};
}

NetToGrossStep RunNetToGross(Tdm& dm, rr::data::Dataset& paylines, const std::string& text, NetToGrossKind kind,
                             NetToGrossResult* result)
{
    const auto T = ParseNetGoal(text);
    if (!T) {
        rr::dialogs().warning(kNetGoalInvalid);
        return NetToGrossStep::Refused;
    }
    if (*T == 0) return NetToGrossStep::NextField;
    const auto id = CurrentPayLineId(dm, paylines);
    if (!id) return NetToGrossStep::NextField;
    if (!paylines.isEditing()) paylines.edit();
    NetToGrossResult r;
    try {
        r = FindGrossForNet(dm, *id, *T, kind, PendingPayLineValues(dm, paylines), dm.settings.AdaosNegativ,
                            dm.settings.NetBrutFaraConcedii);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return NetToGrossStep::NextField;
    }
    if (kind == NetToGrossKind::NetTarget && r.status != NetToGrossResult::Status::NoCalculation && *T < r.currentNet)
        rr::dialogs().warning(kNetBelowCurrent);
    if (r.status == NetToGrossResult::Status::Found) paylines.field("sumaacord").setValue(rr::data::Value(r.gross));
    else rr::dialogs().information(NetToGrossMessage(r));
    if (result) *result = r;
    return NetToGrossStep::NextField;
}

} // namespace rr::attendance
