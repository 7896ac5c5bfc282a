#include "data/rules/AttendanceTotals.h"

#include <chrono>

namespace rr::data {

namespace {

// Monday to Friday of a day of the month (false for a day past its end).
bool isWeekday(int year, int month, int day)
{
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    return ymd.ok() && weekday{sys_days{ymd}}.iso_encoding() <= 5;
}

// Where the hours of a day's code count.
struct Bucket {
    const char* code;
    const char* column;
};
constexpr Bucket kBuckets[] = {
    {"LUC", "total_lucrate_norma"}, {"REC", "total_lucrate_norma"}, {"CO", "co"}, {"ST", "st"}, {"BO", "bo"},
    {"LEH", "lehuzie"}, {"MT", "lehuzie"}, {"CC", "cc"}, {"CFS", "cfs"}, {"OSD", "oresd"},
    {"IN", "invoire_neretribuita"}, {"IR", "invoire_retribuita"}, {"NL", "orenel"}, {"FC", "orenel"},
    {"L19", "ore_lg192020"}, {"DET", "ore_det"}, {"N", "orenemotivate"}};
constexpr const char* kCounted[] = {"total_lucrate_norma", "co", "st", "bo", "lehuzie", "cc", "cfs", "oresd",
                                    "invoire_neretribuita", "invoire_retribuita", "orenel", "ore_lg192020",
                                    "ore_det", "orenemotivate"};
constexpr const char* kNotWorked[] = {"co", "bo", "lehuzie", "cc", "orenemotivate", "orenel", "st", "cfs",
                                      "ore_lg192020", "ore_det"};

} // namespace

std::map<std::string, rr::Decimal> CountAttendanceTotals(const AttendanceDays& days, int year, int month,
                                                         const AttendanceNorm& norm,
                                                         std::optional<rr::Decimal> workedByNorm)
{
    std::map<std::string, rr::Decimal> t;
    for (const char* c : kCounted) t[c] = rr::Decimal();
    for (std::size_t d = 1; d <= 31; ++d) {
        const std::string& code = days.codes[d];
        for (const Bucket& b : kBuckets)
            if (code == b.code) t[b.column] += days.hours[d];
        if (code == "FC" && norm.hoursADay && !norm.uneven && days.hours[d] == rr::Decimal() &&
            isWeekday(year, month, int(d)))
            t["orenel"] += *norm.hoursADay;
    }
    if (workedByNorm) t["total_lucrate_norma"] = *workedByNorm;
    rr::Decimal notWorked;
    for (const char* c : kNotWorked) notWorked += t[c];
    t["total_nelucrate"] = notWorked;
    t["total_lucrate"] = t["total_lucrate_norma"] + days.suplim1 + days.stop + t["oresd"] + days.suplim2;
    return t;
}

} // namespace rr::data
