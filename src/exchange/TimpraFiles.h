#pragma once
// The record files of a company folder of the second DOS payroll program (the salaries program):
// sectie.sat, personal.sat, ff1.sat, xpersona.sat, intretin.sat, benef.sta, codcase.sat and
// firma.sat always, sporuri.sat and persspor.sat when the bonuses are taken, banci.sat and
// cnpa.sat when present. They are read whole with the shared DOS reading rules and checked
// before anything is written: a required file missing, a length that is not a whole number of
// records, a short benef.sta or firma.sat, a working month outside 1..12, two sections of one
// number, or a person's key without its ff1.sat or xpersona.sat record refuse the folder; what
// will not be taken as it stands (a person of no section, a date that is not a date, a bonus
// kind beyond the eighteenth, a missing banks or pay-day file) is listed for the user.

#include "exchange/OrbenFiles.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::exchange {

inline constexpr int kTimpraSectieRecord = 77, kTimpraPersonalRecord = 640, kTimpraFf1Record = 907,
                     kTimpraXpersonaRecord = 916, kTimpraIntretinRecord = 470, kTimpraPerssporRecord = 337,
                     kTimpraSporuriRecord = 40, kTimpraFirmaLength = 350, kTimpraBenefMinLength = 176;
// Bonus slots: the kinds of sporuri.sat take 0..17, "Sp. conducere" 18 and "Sp. vechime" 19.
inline constexpr int kTimpraBonusSlots = 20, kTimpraFileBonusSlots = 18;
inline constexpr int kTimpraConventionKind = 7;

struct TimpraSection {      // sectie.sat
    int code = 0;
    std::string denumire;
    int kind = 0;           // signed
};

struct TimpraPerson {       // personal.sat
    int section = 0, marca = 0;
    std::string functia;
    int tarifar = 0, orepezi = 0, primaneta = 0, impozit = 0, primabruta = 0, orelucrate = 0, sanatate = 0,
        orenemotivate = 0, salbrut = 0, oresup1 = 0, oresup2 = 0, avans = 0, zileco = 0, somaj = 0, house = 0,
        pensie = 0, key = 0, suma_cml = 0, zilecfs = 0, indcs = 0;
    bool pensionar = false, arefunctiedebaza = false;
};

struct TimpraMonth { int tb = 0, venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0, altededuceri = 0; };

struct TimpraIdentity {     // ff1.sat
    std::string nume, prenume, cnp, seriabi, numarulbi, localitate, judet, strada, nr, bloc, scara, etaj, ap, sector,
        codpostal;
    std::string angajare, plecare;   // the date texts as read
    int key = 0;
    std::array<TimpraMonth, 12> months{};
    bool handicapat = false;
};

struct TimpraBase {         // xpersona.sat
    int key = 0;
    std::array<int, 3> zco{}, bazaco{};
    std::string simbol, nr_cont;
    int bank = 0;
    std::array<int, 12> zc{}, zl{}, luna{}, anul{};
    std::array<long long, 12> bazacm{};
    int cassperantd = 0, cassperantv = 0;
};

struct TimpraBonuses {      // persspor.sat
    int key = 0;
    std::array<float, kTimpraBonusSlots> procent{};
    std::array<int, kTimpraBonusSlots> suma{};
};

struct TimpraBonusKind {    // sporuri.sat
    std::string denumire;
    bool permanent = false;
};

// A bank of the bank-code table: its name and the layout of its payment file.
struct TimpraBank {
    std::string denumire;
    int tipRaportare = 0;
};
// Code 0 has no bank; 13 and above the empty name with layout 0.
TimpraBank TimpraBankOfCode(int code);

// A folder read whole.
struct TimpraFolder {
    std::string folder;
    bool bonuses = false;
    OrbenCompany company;    // firma.sat, with the working month of benef.sta
    std::vector<TimpraSection> sections;
    std::vector<TimpraPerson> persons;
    std::vector<TimpraIdentity> identities;
    std::vector<TimpraBase> bases;
    std::vector<OrbenDependant> dependants;   // intretin.sat keeps the first program's layout
    std::vector<TimpraBonuses> bonusRecords;
    std::vector<TimpraBonusKind> bonusKinds;   // the records of 3 characters or more
    std::array<OrbenHouse, kHouseSlots> houses{};
    std::optional<OrbenBanks> banks;
    std::optional<OrbenPayDay> payDay;
    std::map<int, size_t> identityByKey, baseByKey, bonusesByKey;   // the first record of each key
    std::vector<std::string> notes;
};

// Reads and checks the folder; throws OrbenFileError.
TimpraFolder ReadTimpraFolder(const std::string& folder, bool bonuses,
                              const std::string& codePage = kOrbenDefaultCodePage);

// The hire and leaving dates: a text whose trimmed length is 10 and whose day is not 0 is a date
// to take (nothing else is looked at); then the date, or nothing when it is not one.
bool TimpraDateIsGiven(const std::string& text);

} // namespace rr::exchange
