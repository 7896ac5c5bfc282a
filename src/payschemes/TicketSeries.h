#pragma once
// The meal tickets of the working month: the series (one printed ticket number a row of
// `tichete`, tied to a pay line and marked as advance or liquidation ticket), written one pay
// line at a time from a start number, handed out in bulk from a range by the stored function
// generare_serii_tichete, cancelled in bulk; the ticket counts filled from the hours worked;
// the series of a pay line written as runs for the printed lists. No window code.

#include "data/Value.h"
#include "ground/Decimal.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::payschemes {

inline constexpr const char* kTicketsNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// True (after telling the user) when the open company's user is a visitor, who writes nothing.
bool RefuseVisitor(rr::data::Tdm& dm);

// The number a series is counted by in the runs of the lists: the digits at the end of its
// last six characters (of the whole text when shorter); none when it does not end in a digit.
std::optional<long long> SeriesNumber(const std::string& serie);

// The series cut into runs of consecutive numbers, in the order given: each run written as its
// first series, or first + "-" + last when it holds more than one, the runs joined by ", "
// ("000041-000043, 000047"). A series without a number is a run of its own.
std::string SeriesRuns(const std::vector<std::string>& series);

// The series of a pay line of one kind in the order they were written.
std::vector<std::string> ReadSeries(rr::data::Tdm& dm, long long payLineId, bool deAvans);

// "Genereaza!" for one pay line with its ticket counts (as the window holds them): the kind is
// the advance when numartichete is 0, else the liquidation; its series of that kind are
// replaced by start, start + 1, ... (as many as nrtichete_avans for the advance, numartichete
// for the liquidation), written as plain numbers, all in one transaction. A start that is not
// a whole number throws std::invalid_argument(NotANumberMessage) before anything is deleted.
// Returns the number of series written.
int GenerateFromStart(rr::data::Tdm& dm, long long payLineId, long long numartichete, long long nrticheteAvans,
                      const std::string& start);
std::string NotANumberMessage(const std::string& text);

// The choice of the bulk commands: persons, or sections (only one of them is filled).
struct TicketTargets {
    std::vector<long long> sections;
    std::vector<long long> persons;
    bool empty() const { return sections.empty() && persons.empty(); }
};

// The array literal of ids the stored function and the cancellation take: "{3,7}", "{}".
std::string IdArray(const std::vector<long long>& ids);

// The last argument of generare_serii_tichete: "ordine" when the lists are ordered by the
// people's list order (sortareliste 1), else "nume".
std::string TicketOrder(rr::data::Tdm& dm);

// One range of the bulk distribution of the working month (generare_serii_tichete); further is
// false for the first range and true for the ranges after one that ran out. Returns `final`:
// false when the range ran out before every chosen pay line had its tickets.
bool GenerateSeriesRange(rr::data::Tdm& dm, const std::string& dela, const std::string& panala, bool deAvans,
                         const TicketTargets& targets, bool further);

// Deletes the series of one kind of the working month's pay lines of the chosen people or
// sections, in one transaction; returns the rows deleted.
long long CancelSeries(rr::data::Tdm& dm, bool deAvans, const TicketTargets& targets);

// "Completeaza numar tichete": for every pay line of the working month of the section's people,
// numartichete = orelucrate div orepezi - ziledelegatie (whole numbers, never below 0; 0 when
// orepezi is 0), in one transaction. Returns the lines written.
long long FillTicketCounts(rr::data::Tdm& dm, long long sectionId);

// The lei value of withheld tickets: count x ticket value rounded to whole lei (3 x 9.57 = 29).
long long TicketsInLei(long long count, const rr::Decimal& tichetbrut);

// The gross value of one ticket of the working month (tichetbrut of its parameters row).
rr::Decimal TicketValue(rr::data::Tdm& dm);

} // namespace rr::payschemes
