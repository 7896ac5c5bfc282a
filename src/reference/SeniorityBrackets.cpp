#include "reference/SeniorityBrackets.h"

#include "data/Connection.h"

namespace rr::reference {

bool BracketFits(const std::vector<SeniorityBracket>& stored, std::optional<long long> edited, int dela, int panala)
{
    if (dela < 0 || panala < dela) return false;
    for (const SeniorityBracket& b : stored) {
        if (edited && b.id == *edited) continue;
        // Two brackets share a year when each starts before the other ends.
        if (dela < b.panala && b.dela < panala) return false;
    }
    return true;
}

std::vector<SeniorityBracket> ReadBrackets(rr::data::Connection& db, const std::string& prefixSchema)
{
    auto r = db.exec("select id, coalesce(dela, 0), coalesce(panala, 0) from " + prefixSchema + "transev order by id");
    std::vector<SeniorityBracket> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({std::stoll(r.text(i, 0)), std::stoi(r.text(i, 1)), std::stoi(r.text(i, 2))});
    return out;
}

std::string SeniorityPercentSql(const std::string& prefix, const std::string& years)
{
    return "coalesce((select t.procvech from " + prefix + "transev t where coalesce(t.dela, 0) <= coalesce(" + years +
           ", 0) and coalesce(t.panala, 0) > coalesce(" + years + ", 0) order by t.id limit 1), 0)";
}

} // namespace rr::reference
