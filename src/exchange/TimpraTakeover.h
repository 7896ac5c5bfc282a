#pragma once
// The whole-company takeover from a folder of the second DOS payroll program, without windows:
// the open company's staff, pay, bonuses and organisation replaced by those of the folder read
// by ReadTimpraFolder - health houses, bonus kinds (when taken), the default county and town,
// sections, employees with identity, address, function, locality and health house, the month's
// pay line and the tax lines of the earlier months, the calculation bases, bank and account,
// the month's bonuses, the persons of convention sections as beneficiaries with the month's
// payment, dependants, the company's identity, banks and pay day, its working month and the
// month's parameters with the work-accident rate of its activity code.
//
// It runs on the takeover frame (TakeoverFrame.h): one transaction, the company lock, a program
// administrator only, whole or nothing.

#include "exchange/OrbenTakeover.h"
#include "exchange/TimpraFiles.h"

#include <string>
#include <utility>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kTimpraFirstQuestion = "Doriti PRELUAREA datelor din Timpra - Varnelt (DOS)?";
inline constexpr const char* kTimpraBonusQuestion = "Dorit preluare sporuri (doar din SPORURI MULTIPLE)?";
inline constexpr const char* kTimpraFolderStart = "c:\\fir\\salarii";
// The county and town given to a company that has none (app.ini, section Configurari).
inline constexpr const char* kDefaultCountyKey = "JudetImplicit";
inline constexpr const char* kDefaultTownKey = "LocalitateImplicita";
inline constexpr const char* kDefaultCounty = "Bucuresti";
inline constexpr const char* kDefaultTown = "Bucuresti";

struct TimpraTakeoverResult {
    int sections = 0, persons = 0, conventions = 0, dependants = 0, houses = 0, bonusKinds = 0;
    int luna = 0, anul = 0;
};

// The default county and town of the installation's app.ini.
std::pair<std::string, std::string> DefaultCountyAndTown(const rr::data::Tdm& dm);

// Writes the folder into the open company; throws TakeoverError with nothing written.
TimpraTakeoverResult TakeOverTimpra(rr::data::Tdm& dm, const TimpraFolder& folder,
                                    const TakeoverProgress& progress = {});

} // namespace rr::exchange
