#pragma once
// Cost centres and each employee's periods booked to them (repartizare_centre), without
// windows: the colour texts of the centres, the day grid of a person's working month, and the
// copy of a person's periods to the other persons of the section or of the team.
//
// Colour texts are written as the centres have always stored them: the name of a standard
// colour ("clRed") or the colour as eight hexadecimal digits after "$", blue first
// ("$00BBGGRR"); a decimal number is read too. A colour is held here as that 0x00BBGGRR value.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"

namespace rr::data { class Connection; }

namespace rr::reference {

// The colour of a colour text; nullopt for a text that names no colour (empty included).
std::optional<std::uint32_t> ColourFromText(std::string_view text);
// The colour text of a colour: its standard name when it has one, else "$00BBGGRR".
std::string ColourToText(std::uint32_t bgr);
// The colour from red, green and blue (0..255 each), and back.
constexpr std::uint32_t ColourFromRgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }
constexpr int ColourRed(std::uint32_t c) { return int(c & 0xff); }
constexpr int ColourGreen(std::uint32_t c) { return int(c >> 8 & 0xff); }
constexpr int ColourBlue(std::uint32_t c) { return int(c >> 16 & 0xff); }

// One period of a person: the split row, its centre with the centre's name and colour text.
struct CostPeriod {
    long long id = 0;
    long long idcentru = 0;
    std::string denumire;
    std::string culoare;
    rr::data::Date start, end;   // end included
};

// The colour of one day column of the grid, by precedence: weekend (red), public holiday
// (blue), the centre of the last period marking the day, none (white).
struct DayColour {
    enum Kind { White, Centre, Holiday, Weekend } kind = White;
    std::uint32_t bgr = 0xffffff;   // the centre's colour when kind is Centre
};

struct DayGrid {
    int days = 0;   // of the month
    struct Row {
        long long id = 0, idcentru = 0;
        std::string denumire;
        std::array<bool, 31> marked{};   // day d at d - 1
    };
    std::vector<Row> rows;
    std::array<DayColour, 31> columns{};   // day d at d - 1; columns after the month's last day stay white
};

// The grid of a month (1..12 of a year) for the periods given in the order they are read
// (start date, then id), each clipped to the month; holidays are day numbers of the month.
// A period wholly outside the month gives no row.
DayGrid BuildDayGrid(int month, int year, const std::vector<CostPeriod>& periods, const std::set<int>& holidays);

// The person's periods that overlap the month, by start date then id, with their centres.
std::vector<CostPeriod> ReadPeriods(rr::data::Connection& db, const std::string& schemaPrefix, long long idpers,
                                    int month, int year);
// The public holidays of the month as day numbers.
std::set<int> ReadHolidays(rr::data::Connection& db, int month, int year);

// The persons a person's periods are copied to: the others of the person's section, or of the
// person's team (none when the person has no team).
enum class CopyScope { Section, Team };
std::vector<long long> CopyTargets(rr::data::Connection& db, const std::string& schemaPrefix, long long idpers,
                                   CopyScope scope);
// Replaces every period of the targets by copies of the person's periods (every month, with
// their hours), in one transaction: all of it or nothing. Returns the rows written.
long long CopyPeriods(rr::data::Connection& db, const std::string& schemaPrefix, long long idpers, CopyScope scope);

} // namespace rr::reference
