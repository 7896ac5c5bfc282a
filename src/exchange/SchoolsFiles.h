#pragma once
// The record files of a company folder of the schools edition of the first DOS payroll program:
// sectie.dat, personal.dat, ff1.dat, xpersona.dat, intretin.dat, benef.sta, codcase.dat and
// firma.dat always, the monthly archives arhiva01.dat .. arhiva12.dat of the months before the
// working one, banci.dat and cnpa.dat when present. They are read whole with the shared DOS
// reading rules (each archive once, indexed by the employee key) and checked before anything is
// written: a required file missing, a length that is not a whole number of records, a short
// benef.sta or firma.dat, a working month outside 1..12, two sections of one code, or an
// employee's key without its ff1.dat record refuse the folder; what will not be taken as it
// stands (a person of no section, a date that is not a date, a missing archive, banks or
// pay-day file) is listed for the user.
//
// The same employee file, tax sheets and archives serve the takeover of the archives into the
// staff already in the company (ReadSchoolsArchives).

#include "exchange/OrbenFiles.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr::exchange {

inline constexpr int kSchoolsSectieRecord = 36, kSchoolsPersonalRecord = 963, kSchoolsFf1Record = 1346,
                     kSchoolsXpersonaRecord = 559, kSchoolsIntretinRecord = 159, kSchoolsFirmaLength = 250,
                     kSchoolsBenefMinLength = 176;
// The section kind whose sections are not counted in the staff ("tip" 0).
inline constexpr int kSchoolsOutOfStaffKind = 3;

struct SchoolsSection {      // sectie.dat
    std::string code, denumire;
    int kind = 0;             // signed
};

// A bonus or the union dues of an employee's record: the kind's id and its percentage.
struct SchoolsShare {
    int id = 0;
    long long procent = 0;
};

struct SchoolsPerson {       // personal.dat (and the archives' records)
    std::string section, functia, simbol, nr_cont;
    int marca = 0, key = 0, house = 0, bank = 0;
    bool pensionar = false, arefunctiedebaza = false;
    int staffCode = 0, orepezi = 0, orelucrate = 0;
    long long normaliceal = 0;
    int tarifar = 0, bazaAlta = 0, bazaIntai = 0;   // 215, 219 and 795
    std::vector<SchoolsShare> bonuses;              // in the order of the record's fields
    std::optional<long long> sindicat;              // the union dues' percentage, when not 0
    std::array<int, 12> zl{}, zc{}, bazacm{};
    std::array<int, 3> bazaco{}, zco{};
};

struct SchoolsMonth { int venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0, tb = 0; };

struct SchoolsIdentity {     // ff1.dat
    std::string nume, prenume, cnp, seriabi, numarulbi, localitate, judet, strada, nr, bloc, scara, etaj, ap, sector,
        codpostal;
    std::string angajare, plecare;   // the date texts as read
    int key = 0;
    std::array<SchoolsMonth, 12> months{};
    bool handicapat = false;
};

// What an archive holds of an employee in its month.
struct SchoolsArchived {
    int salbrut = 0, salbaza = 0, a672 = 0, a676 = 0, a707 = 0;
};
// The archives of months 1..12, each indexed by the employee key (its first record); none:
// the month's file is not in the folder.
using SchoolsArchives = std::array<std::optional<std::map<int, SchoolsArchived>>, 12>;

// A folder read whole.
struct SchoolsFolder {
    std::string folder;
    OrbenCompany company;    // firma.dat, with the working month of benef.sta
    std::vector<SchoolsSection> sections;
    std::vector<SchoolsPerson> persons;
    std::vector<SchoolsIdentity> identities;
    std::vector<OrbenDependant> dependants;
    std::array<OrbenHouse, kHouseSlots> houses{};
    std::optional<OrbenBanks> banks;
    std::optional<OrbenPayDay> payDay;
    SchoolsArchives archives;
    std::map<int, size_t> identityByKey;   // the first record of each key
    std::vector<std::string> notes;
};

// Reads and checks the folder; throws OrbenFileError.
SchoolsFolder ReadSchoolsFolder(const std::string& folder, const std::string& codePage = kOrbenDefaultCodePage);

// The employee file, the tax sheets and the archives of months 1..upTo, for the staff already in
// the company; throws OrbenFileError for a missing employee file or tax-sheet file.
struct SchoolsArchiveFolder {
    std::string folder;
    int upTo = 0;
    std::vector<SchoolsPerson> persons;
    std::vector<SchoolsIdentity> identities;
    std::map<int, size_t> personByMarca, identityByKey;   // the first record of each
    SchoolsArchives archives;
    std::vector<std::string> notes;   // the archives missing
};
SchoolsArchiveFolder ReadSchoolsArchives(const std::string& folder, int upTo,
                                         const std::string& codePage = kOrbenDefaultCodePage);

// The hire and leaving dates: a text of exactly 10 characters whose characters 7-10 are not the
// number 0 is a date to take (a year that is no number counts as given and then is no date).
bool SchoolsDateIsGiven(const std::string& text);
// The staff category of a staff code: below 6 1, 6 0, 7 2, above 7 0.
int SchoolsTipCadru(int staffCode);

// A bank of the schools edition's bank codes: its name and the layout of its payment file.
struct SchoolsBank {
    std::string denumire;
    int tipRaportare = 0;
};
// Code 0 has no bank; a code outside 1..6 the empty name with layout 0.
SchoolsBank SchoolsBankOfCode(int code);

// "arhivaNN.dat" of a month.
std::string SchoolsArchiveName(int month);

} // namespace rr::exchange
