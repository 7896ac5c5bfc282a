#pragma once
// The calculation bases of the bonuses seen as a graph over the bonus types: a bonus type
// computed on a base leads to every bonus type that base contains. A circle in that graph (a
// bonus type that ends up in its own base, directly or through other types and bases) is not
// allowed, whether or not it passes through the type the user is looking at. No windows here.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::reference {

struct BonusBaseGraph {
    std::map<long long, long long> baseOf;                    // bonus type -> its base (sporuri.idbazacalcul)
    std::set<long long> bases;                                // the bases that exist (bazesporuri)
    std::map<long long, std::vector<long long>> components;   // base -> its bonus types (bazelasporuri)
};

// The company's bases as the server holds them (prefix "salariiNNNN.").
BonusBaseGraph ReadBonusBases(rr::data::Connection& db, const std::string& prefix);

// A circle of the graph, as the bonus types along it with the first one repeated at the end
// ({7, 7}: type 7 is in its own base); nullopt when there is none. The walk starts from `start`
// (the type in question) and then covers every other type; a type without a base, or with a
// base that no longer exists, leads nowhere. Each type is examined once, so the walk ends
// whatever the graph.
std::optional<std::vector<long long>> FindCircularLink(const BonusBaseGraph& graph,
                                                       std::optional<long long> start = std::nullopt);

} // namespace rr::reference
