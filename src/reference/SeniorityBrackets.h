#pragma once
// The seniority brackets (transev): years of service from `dela` (included) to `panala`
// (excluded). The month close takes the first bracket that holds the years, so brackets must
// not overlap: a bracket is sound when its lower bound is not negative, its upper bound is not
// below its lower one, and it shares no year with any other bracket (consecutive brackets share
// their bound, 0 to 3 and 3 to 5). The check holds for a new bracket, an edited one (against
// the others) and the first one alike.

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::reference {

struct SeniorityBracket {
    long long id = 0;
    int dela = 0;
    int panala = 0;
};

// True when the bracket dela..panala fits among the stored ones; the stored bracket with the
// id `edited` (the one being changed) is left out of the comparison.
bool BracketFits(const std::vector<SeniorityBracket>& stored, std::optional<long long> edited, int dela, int panala);

// The company's brackets as stored (a null bound reads as 0).
std::vector<SeniorityBracket> ReadBrackets(rr::data::Connection& db, const std::string& prefixSchema);

// The seniority bonus percent of `years` (an SQL expression) as SQL: the first bracket of
// transev, by id, with dela <= years < panala; 0 without one. The month close and the seniority
// recalculation both take it from here.
std::string SeniorityPercentSql(const std::string& prefix, const std::string& years);

} // namespace rr::reference
