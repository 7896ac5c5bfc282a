/*
 * Loads the links between bonus types and calculation bases into memory and searches them for a
 * circle. ReadBonusBases fills the graph with three queries; FindCircularLink then works on that
 * graph alone, stepping through next from a type to its base and on to the types that base
 * contains.
 */
#include "reference/BonusBases.h"

#include "data/Connection.h"

#include <utility>

namespace rr::reference {

BonusBaseGraph ReadBonusBases(rr::data::Connection& db, const std::string& prefix)
{
    BonusBaseGraph g;
    auto types = db.exec("select id, idbazacalcul from " + prefix + "sporuri where idbazacalcul is not null");
    for (int i = 0; i < types.rows(); ++i) g.baseOf[std::stoll(types.text(i, 0))] = std::stoll(types.text(i, 1));
    auto bases = db.exec("select id from " + prefix + "bazesporuri");
    for (int i = 0; i < bases.rows(); ++i) g.bases.insert(std::stoll(bases.text(i, 0)));
    // The null filters keep empty text away from stoll, and the order by id fixes the order in
    // which the walk meets the components.
    auto parts = db.exec("select idbaza, idspor from " + prefix +
                         "bazelasporuri where idbaza is not null and idspor is not null order by id");
    for (int i = 0; i < parts.rows(); ++i)
        g.components[std::stoll(parts.text(i, 0))].push_back(std::stoll(parts.text(i, 1)));
    return g;
}

namespace {

const std::vector<long long>& next(const BonusBaseGraph& g, long long type)
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<long long> none;
    auto base = g.baseOf.find(type);
    if (base == g.baseOf.end() || base->second == 0 || !g.bases.count(base->second)) return none;
    auto parts = g.components.find(base->second);
    return parts == g.components.end() ? none : parts->second;
}

} // namespace

std::optional<std::vector<long long>> FindCircularLink(const BonusBaseGraph& g, std::optional<long long> start)
{
    enum Mark { OnPath = 1, Done = 2 };
    std::map<long long, int> mark;
    // Depth first from one type, without recursion: the path walked so far and, for each type
    // on it, the next of its base's components to look at.
    auto walk = [&](long long from) -> std::optional<std::vector<long long>> {
        if (mark.count(from)) return std::nullopt;
        std::vector<std::pair<long long, size_t>> path{{from, 0}};
        mark[from] = OnPath;
        while (!path.empty()) {
            // Both names refer into the last path entry and go stale when the path grows, so
            // nothing may use them after emplace_back.
            auto& [type, at] = path.back();
            const auto& parts = next(g, type);
            if (at == parts.size()) {
                mark[type] = Done;
                path.pop_back();
                continue;
            }
            const long long part = parts[at++];
            // A part already Done is passed over: its whole reach was walked without finding a
            // circle.
            auto seen = mark.find(part);
            if (seen == mark.end()) {
                mark[part] = OnPath;
                path.emplace_back(part, 0);
            } else if (seen->second == OnPath) {
                // The lead-in is cut off: with path 5, 1, 2 and part 1 the circle is {1, 2, 1}.
                std::vector<long long> circle;
                size_t i = 0;
                while (path[i].first != part) ++i;
                for (; i < path.size(); ++i) circle.push_back(path[i].first);
                circle.push_back(part);
                return circle;
            }
        }
        return std::nullopt;
    };
    if (start)
        if (auto c = walk(*start)) return c;
    for (const auto& [type, base] : g.baseOf)
        if (auto c = walk(type)) return c;
    return std::nullopt;
}

} // namespace rr::reference
