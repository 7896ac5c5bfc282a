#pragma once
// The employee file by period without windows: the period lists offered for a person (from
// his hire month to his leaving month or the working month), the month names, the income file
// TqrFisaSalariat (one line per month of his pay history with its totals, and with
// WithBreakdown the month's bonuses and deductions as the pay engine gives them), and the
// record card TqrFisaEvidenta (identity, address, identity card, civil status, the co-insured
// persons, studies, languages and function).
//
// The record card takes the birth date from the code (data_nasterii_cnp, every century) and the
// civil status from the code's sex digit: odd a man, even a woman, none for 9 or a code that is
// not one.

#include "data/Dataset.h"
#include "preview/Report.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rr::data { class Connection; class Tdm; }

namespace rr::personnel {

// 1 "Ianuarie" ... 12 "Decembrie"; a month is found again by its name (0 when not one).
const std::vector<std::string>& FileMonthNames();
int FileMonthNumber(const std::string& name);

struct YearMonth {
    int year = 0, month = 0;
};

// The lists of the period panel for a person hired at hire, gone at leave (month 0: still
// employed), in the working month; the entries preselected are the first of c1 and the last of c2.
struct PeriodLists {
    std::vector<int> c1an, c1luna, c2an, c2luna;
};
PeriodLists PeriodListsFor(YearMonth hire, YearMonth leave, YearMonth working);
// The months of "De la" for a year chosen there: from the hire month in the hire year (else
// January) to December, or to the month before the working month in the working year.
std::vector<int> StartMonthsFor(int year, YearMonth hire, YearMonth working);
// The months of "Pana la" for a year chosen there: to the working month in the working year.
std::vector<int> EndMonthsFor(int year, YearMonth working);

inline constexpr const char* kBadPeriod = "Atentie la selectarea datelor!!!!";
inline constexpr const char* kNoHistory = "Nu exista inregistrari";

// The income file's lines of the history dataset (extra_dm.qSalarizare, open) as bonus and
// deduction lines per month (year, month): from calcul_sporuri and calcul_retineri of that
// month over its pay line's figures.
struct FileDetailLine {
    std::string denumire;
    std::string suma;      // as the engine gives it
    bool deduction = false;
};
using MonthBreakdown = std::map<std::pair<int, int>, std::vector<FileDetailLine>>;
MonthBreakdown ReadMonthBreakdown(rr::data::Tdm& dm, rr::data::Dataset& history);

class TqrFisaSalariat : public rr::preview::Report {
public:
    explicit TqrFisaSalariat(rr::data::Tdm& dm);
    bool WithBreakdown = false;
    // The lines printed under each month while WithBreakdown is set.
    void setBreakdown(MonthBreakdown b) { breakdown_ = std::move(b); }
    // The person named in the title (set by the window).
    std::string personName;

private:
    rr::data::Tdm& dm_;
    MonthBreakdown breakdown_;
};

// The record card's two texts, the person's id bound as :idpers.
std::string RecordCardSql(const std::string& prefix);
std::string RecordCardLinesSql(const std::string& prefix);
inline constexpr const char* kStudiesSeparator = "STUDII SI SPECIALIZARI";

class TqrFisaEvidenta : public rr::preview::Report {
public:
    // card: the person's row (RecordCardSql); lines: the co-insured and studies (main dataset).
    TqrFisaEvidenta(rr::data::Tdm& dm, rr::data::Dataset& card, rr::data::Dataset& lines);

private:
    rr::data::Tdm& dm_;
    rr::data::Dataset& card_;
};

} // namespace rr::personnel
