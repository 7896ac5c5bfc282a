#pragma once
// The whole-company takeover from a folder of the schools edition of the first DOS payroll
// program, without windows: the open company's staff and pay replaced by those of the folder
// read by ReadSchoolsFolder - health houses, the default county and town, sections, employees
// with identity, address, function, locality and health house, the month's pay line, the pay
// lines of the earlier months of the year from the monthly archives and the tax sheets, the
// bonuses and union dues of the education scheme, the calculation bases, bank and account,
// dependants, the company's identity, banks and pay day, its working month and the month's
// parameters with the law's values.
//
// The bonuses and the dues point at the kinds of the education scheme by their ids: before
// anything changes, those ids must carry that scheme's kinds by name, else the run is refused.
//
// It runs on the takeover frame (TakeoverFrame.h): one transaction, the company lock, a program
// administrator only, whole or nothing.
//
// TakeOverSchoolsArchives fills the earlier months of the working year of the employees already
// in the company from the archives and tax sheets, up to a month the user gives: employees
// matched by their personnel number, pay lines found by key or added, only the archive and tax
// columns written; one transaction under the history switch, a program administrator only.

#include "exchange/OrbenTakeover.h"
#include "exchange/SchoolsFiles.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kSchoolsFirstQuestion = "Doriti PRELUAREA datelor din Orben scoli-VORNA - Varnelt (DOS)?";
inline constexpr const char* kSchoolsFolderStart = "c:\\";
inline constexpr const char* kSchoolsNeedEducationScheme =
    "Preluarea din Orben scoli foloseste sporurile si retinerea schemei de invatamant. Incarcati intai schema "
    "sporuri invatamant (tasta 5) intr-o firma fara sporuri si retineri.";
inline constexpr const char* kArchivesFirstQuestion =
    "Doriti PRELUAREA arhivalor si a fiselor fiscale din Orben scoli-VORNA - Varnelt (DOS)?";
inline constexpr const char* kArchivesSecondQuestion = "Se vor sterge datele arhivelor din schema curenta !!!";

struct SchoolsTakeoverResult {
    int sections = 0, persons = 0, dependants = 0, houses = 0;
    int luna = 0, anul = 0;
};

// Writes the folder into the open company; throws TakeoverError with nothing written.
SchoolsTakeoverResult TakeOverSchools(rr::data::Tdm& dm, const SchoolsFolder& folder,
                                      const TakeoverProgress& progress = {});

struct SchoolsArchivesResult {
    int persons = 0, lines = 0;
    std::vector<std::string> notes;   // the employees matched with nobody
};

// Writes the archives into the staff; throws TakeoverError with nothing written.
SchoolsArchivesResult TakeOverSchoolsArchives(rr::data::Tdm& dm, const SchoolsArchiveFolder& folder,
                                              const TakeoverProgress& progress = {});

} // namespace rr::exchange
