#pragma once
// The month's piece-work figures from the time system's dBASE file min.dbf (under the Corvela
// switch): each person's piece-work, time-work and normed minutes, the break minutes, the
// efficiency (the file's or recomputed from the attendance sheet) and the efficiency bonus of
// the period's rule go into the person's pay line of the working month. The file is read and
// checked whole first; the pay lines are written in one transaction, all or nothing.

#include "exchange/AttendanceImport.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

// x made whole: half and more up (toward zero for negatives, as the time system does).
long long RoundedWhole(double x);

// Break minutes: 20 for each day's worth of hours worked outside time-work.
long long BreakMinutes(double orelucrate, double orelucrateRegie, double orepezi);

// The efficiency bonus of a month on the base S, for the efficiency r in percent.
// Before September 2010: 10% when r is above the threshold, doubled for `bonusDublu`; from
// September 2010 by r and `normaprescolar`; from February 2017 10% at 90..100 and 15% from 100.
long long EfficiencyBonus(int year, int month, double r, double threshold, bool bonusDublu, int normaprescolar,
                          double base);

struct PieceWorkOutcome {
    int applied = 0;                        // file rows applied to a pay line
    std::vector<std::string> passedOver;    // each row passed over, named
};

// The folder of min.dbf: app.ini, section Configurari, key Mindbf ("" the current folder).
std::string MinDbfFolder(const rr::data::Tdm& dm);

inline constexpr const char* kNoMinDbf = "Nu gasesc min.dbf!";

// Applies the working month's rows of `folder`/min.dbf. `recompute`: the efficiency from the
// attendance sheet's worked hours. Throws ImportError.
PieceWorkOutcome ImportPieceWork(rr::data::Tdm& dm, const std::string& folder, bool recompute);

std::string PieceWorkSummary(const PieceWorkOutcome& outcome);

} // namespace rr::exchange
