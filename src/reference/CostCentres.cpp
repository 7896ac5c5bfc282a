/*
 * Turns colour texts into colour values and back, lays a person's cost centre periods over the
 * days of a month, and copies those periods to colleagues. ReadPeriods and ReadHolidays supply
 * what BuildDayGrid needs, and BuildDayGrid itself does no database work. CopyTargets and
 * CopyPeriods share one select for the persons concerned, so the list shown and the rows replaced
 * follow the same rule.
 */
#include "reference/CostCentres.h"

#include "data/Connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace rr::reference {

namespace {

struct NamedColour {
    const char* name;
    std::uint32_t bgr;
};

// The standard colours by their names, as the colour texts write them.
constexpr NamedColour kNamed[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

bool sameLetters(std::string_view a, std::string_view b)
{
    // The casts matter because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int monthDays(int year, int month)
{
    using namespace std::chrono;
    // The calendar type handles leap years: February 2024 gives 29, February 2023 gives 28.
    return int(unsigned(year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(unsigned(month)))).day()));
}

long long dayIndex(const rr::data::Date& d)
{
    using namespace std::chrono;
    // Days counted from 1 January 1970, so dates of different months can be compared and
    // subtracted as plain numbers.
    return sys_days(year_month_day(std::chrono::year(d.year), std::chrono::month(unsigned(d.month)), std::chrono::day(unsigned(d.day))))
        .time_since_epoch()
        .count();
}

rr::data::Date parseDate(const std::string& iso)
{
    rr::data::Date d;
    // Expects year-month-day; a part that sscanf cannot read keeps the value the Date started
    // with.
    std::sscanf(iso.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return d;
}

} // namespace

// Names are tried first, in any letter case, then "$" or "0x" hexadecimal, then decimal. So
// "CLRED", "$000000FF" and "255" all give 0x0000FF. Only spaces are trimmed.
std::optional<std::uint32_t> ColourFromText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (const NamedColour& c : kNamed)
        if (sameLetters(text, c.name)) return c.bgr;
    int base = 10;
    if (text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // A lone "$" ends here as empty. The length limits also keep v far from overflow: ten decimal
    // digits reach at most 9999999999.
    if (text.empty() || text.size() > (base == 16 ? 8u : 10u)) return std::nullopt;
    unsigned long long v = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else return std::nullopt;
        v = v * unsigned(base) + unsigned(digit);
    }
    // Only plain colours: the high byte names system colours and palette entries.
    if (v > 0xFFFFFFu || (v >> 24) != 0) return std::nullopt;
    return std::uint32_t(v);
}

std::string ColourToText(std::uint32_t bgr)
{
    // Dropping the high byte keeps the text readable by ColourFromText, which refuses values above
    // 0xFFFFFF. For example 0x123456 becomes "$00123456".
    bgr &= 0xFFFFFFu;
    for (const NamedColour& c : kNamed)
        if (c.bgr == bgr) return c.name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", unsigned(bgr));
    return text;
}

// The columns are painted in rising precedence, each pass overwriting the one before: centres,
// then holidays, then weekends. Changing the order of the passes changes which colour wins. The
// month must be 1 to 12.
DayGrid BuildDayGrid(int month, int year, const std::vector<CostPeriod>& periods, const std::set<int>& holidays)
{
    DayGrid grid;
    grid.days = monthDays(year, month);
    const long long first = dayIndex({year, month, 1});
    const long long last = first + grid.days - 1;
    for (const CostPeriod& p : periods) {
        // Clipping keeps the array index within the month. A period from 28 March to 3 April, seen
        // in April, runs from first to first + 2 and marks indexes 0 to 2.
        const long long from = std::max(first, dayIndex(p.start));
        const long long to = std::min(last, dayIndex(p.end));
        if (from > to) continue;
        DayGrid::Row row;
        row.id = p.id;
        row.idcentru = p.idcentru;
        row.denumire = p.denumire;
        // A centre without a readable colour still marks its row, but leaves the column as an
        // earlier period painted it.
        const std::optional<std::uint32_t> colour = ColourFromText(p.culoare);
        for (long long d = from; d <= to; ++d) {
            const int day = int(d - first);
            row.marked[std::size_t(day)] = true;
            if (colour) grid.columns[std::size_t(day)] = {DayColour::Centre, *colour};
        }
        grid.rows.push_back(std::move(row));
    }
    // Day numbers outside the month are ignored, which keeps the index inside the array.
    for (int day : holidays)
        if (day >= 1 && day <= grid.days) grid.columns[std::size_t(day - 1)] = {DayColour::Holiday, ColourFromRgb(0, 0, 255)};
    using namespace std::chrono;
    const unsigned firstWeekday =
        weekday(sys_days(year_month_day(std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(1))))
            .c_encoding();   // 0 Sunday .. 6 Saturday
    for (int day = 1; day <= grid.days; ++day) {
        // With the first on a Friday (5), day 2 gives 6, Saturday, and day 3 gives (5 + 2) % 7 =
        // 0, Sunday.
        const unsigned wd = (firstWeekday + unsigned(day - 1)) % 7;
        if (wd == 0 || wd == 6) grid.columns[std::size_t(day - 1)] = {DayColour::Weekend, ColourFromRgb(255, 0, 0)};
    }
    return grid;
}

std::vector<CostPeriod> ReadPeriods(rr::data::Connection& db, const std::string& s, long long idpers, int month, int year)
{
    // The left join keeps a period whose centre is missing, with empty name and colour. Two ranges
    // overlap when each starts no later than the other ends, hence the two date tests. The order
    // matters to BuildDayGrid, where the later period takes the day's column.
    const rr::data::Result r = db.execParams(
        "select r.id, coalesce(r.idcentru, 0), coalesce(c.denumire, ''), coalesce(c.culoare, ''), r.data_start, "
        "r.data_sfarsit from " + s + "repartizare_centre r left join " + s + "centre_cost c on c.id = r.idcentru "
        "where r.idpers = $1 and r.data_start is not null and r.data_sfarsit is not null "
        "and r.data_start <= (make_date($2, $3, 1) + interval '1 month' - interval '1 day')::date "
        "and r.data_sfarsit >= make_date($2, $3, 1) order by r.data_start, r.id",
        {idpers, year, month});
    std::vector<CostPeriod> periods;
    periods.reserve(std::size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        CostPeriod p;
        p.id = std::stoll(r.text(i, 0));
        p.idcentru = std::stoll(r.text(i, 1));
        p.denumire = r.text(i, 2);
        p.culoare = r.text(i, 3);
        p.start = parseDate(r.text(i, 4));
        p.end = parseDate(r.text(i, 5));
        periods.push_back(std::move(p));
    }
    return periods;
}

std::set<int> ReadHolidays(rr::data::Connection& db, int month, int year)
{
    // The upper bound is the first day of the next month, excluded, so the month's length need not
    // be known.
    const rr::data::Result r = db.execParams(
        "select extract(day from data)::int from public.zile_sarbatori where sarbatoare is true and data >= "
        "make_date($1, $2, 1) and data < make_date($1, $2, 1) + interval '1 month'",
        {year, month});
    std::set<int> days;
    for (int i = 0; i < r.rows(); ++i) days.insert(std::stoi(r.text(i, 0)));
    return days;
}

namespace {

// The persons of the scope, as a select of their ids ($1: the person).
std::string targetsSelect(const std::string& s, CopyScope scope)
{
    // The person is left out of the result, which CopyPeriods relies on. A person with a null
    // section matches nobody, since null equals nothing in SQL.
    if (scope == CopyScope::Section)
        return "select o.id from " + s + "personal o join " + s + "personal p on p.id = $1 "
               "where o.idsectie = p.idsectie and o.id <> p.id";
    // The test above 0 keeps out null and -1, the value written for a person without a team;
    // otherwise all persons without a team would count as one.
    return "select o.id from " + s + "personal o join " + s + "personal p on p.id = $1 "
           "where coalesce(p.idformatie, 0) > 0 and o.idformatie = p.idformatie and o.id <> p.id";
}

} // namespace

std::vector<long long> CopyTargets(rr::data::Connection& db, const std::string& s, long long idpers, CopyScope scope)
{
    const rr::data::Result r = db.execParams(targetsSelect(s, scope) + " order by o.id", {idpers});
    std::vector<long long> ids;
    for (int i = 0; i < r.rows(); ++i) ids.push_back(std::stoll(r.text(i, 0)));
    return ids;
}

long long CopyPeriods(rr::data::Connection& db, const std::string& s, long long idpers, CopyScope scope)
{
    rr::data::Transaction tx(db);
    const std::string targets = targetsSelect(s, scope);
    // The source person is never among the targets, so the rows to copy survive this delete. When
    // that person has no periods, the targets are left with none and the result is 0.
    db.execParams("delete from " + s + "repartizare_centre where idpers in (" + targets + ")", {idpers});
    // The cross join pairs each target with each source period: 3 targets and 2 periods give 6
    // rows.
    const rr::data::Result written = db.execParams(
        "insert into " + s + "repartizare_centre (idpers, data_start, data_sfarsit, ore_start, ore_sfarsit, idcentru) "
        "select t.id, r.data_start, r.data_sfarsit, r.ore_start, r.ore_sfarsit, r.idcentru from (" + targets +
            ") t cross join " + s + "repartizare_centre r where r.idpers = $1 order by t.id, r.data_start, r.id",
        {idpers});
    tx.commit();
    return written.affectedRows();
}

} // namespace rr::reference
