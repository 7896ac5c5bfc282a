#pragma once
// The takeover of an earlier period, without windows: the computed pay run of another company
// of the company list with the open company's fiscal code, in a working month before the open
// company's, taken into that month's pay lines of the open company and into the calculation
// bases (the sick-leave slot labelled with that month, and the holiday slot of its distance in
// months when it is 1 to 3). One transaction: all of it, or nothing.

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kPreviousMonthSourceRefused =
    "Schema aleasa nu este o perioada anterioara a firmei deschise (acelasi cod fiscal, o luna de lucru mai veche)!";

// The figures of one person of the pay run (the rules of the bases).
struct PreviousMonthFigures {
    long long n = 0;   // normed days
    long long c = 0;   // counted days
    long long p = 0;   // the child-care part of the gross income
    long long g = 0;   // the gross income, capped at 12 minimum wages a month
};

// The pay run's values read as the rules of the bases read them.
struct PreviousMonthRow {
    double orenormale = 0, orepezi = 0, orelucrate = 0, ore_invoire_retribuite = 0;
    double zileco = 0, zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0, zlp = 0,
           zile_crestere_copil = 0;
    double salbrut = 0;
};
// M is the working month's minimum wage. N of 0 (hours per day of 0 included) gives n = 0.
PreviousMonthFigures PreviousMonthFiguresOf(const PreviousMonthRow& row, double minimumWage);

// The months from (luna, anul) to the working month (lunaCurenta, anulCurent), years counted.
int MonthDistance(int luna, int anul, int lunaCurenta, int anulCurent);

struct PreviousMonthResult {
    int rows = 0;           // persons of the pay run
    int payLines = 0;       // pay lines written (updated or added)
    int bases = 0;          // calculation bases written
    std::vector<std::string> notes;   // persons whose bases were kept, and why
};

// Takes the period of the company whose schema is `sourceSchema`; throws with nothing written
// when it is not an earlier period of the open company or when any statement fails.
PreviousMonthResult TakePreviousMonth(rr::data::Tdm& dm, const std::string& sourceSchema,
                                      const std::function<void(int done, int total)>& progress = {});

} // namespace rr::exchange
