#pragma once
// The record files of a company folder of the first DOS payroll program (Orben): nine files of
// fixed-length records, little-endian numbers, texts in fixed rooms ending at the first zero
// byte, dates as dd.mm.yyyy texts. They are read whole, indexed by the employee key and checked
// before anything is written: a required file missing, a length that is not a whole number of
// records, a short benef.sta, a month outside 1..12 or an employee key without its ff1.sat or
// xpersona.sat record refuse the folder; what will not be taken as it stands (a person of no
// section, a date that is not a date, a missing banks or pay-day file) is listed for the user.
//
// Texts are decoded from the DOS code page (app.ini, section Configurari, key CodPaginaDOS;
// IBM852 by default) to UTF-8.

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::exchange {

inline constexpr const char* kOrbenCodePageKey = "CodPaginaDOS";
inline constexpr const char* kOrbenDefaultCodePage = "IBM852";

// The record lengths.
inline constexpr int kBenefMinLength = 765, kSectieRecord = 33, kPersonalRecord = 573, kFf1Record = 856,
                     kXpersonaRecord = 600, kIntretinRecord = 466, kCodcaseRecord = 267, kHouseSlots = 19;

// A folder that cannot be taken over; the text names the file and, where there is one, the person.
class OrbenFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A calendar date read from a dd.mm.yyyy text.
struct OrbenDate {
    int day = 0, month = 0, year = 0;
    std::string iso() const;   // yyyy-mm-dd
};

// The company record (benef.sta).
struct OrbenCompany {
    std::string numefirma, localitate, judet, cui, strada, nr, bloc, scara, apartament, registrucomertului, telefon,
        etaj, email, caen;
    int anul = 0, luna = 0;
};

struct OrbenSection {   // sectie.sat
    int code = 0;
    std::string denumire;
    int kind = 0;
};

struct OrbenPerson {    // personal.sat
    int section = 0;
    int marca = 0;
    std::string functia;
    int tarifar = 0, primaneta = 0, primabruta = 0, avans = 0, cassperantd = 0, cassperantv = 0;
    int orelucrate = 0, orenemotivate = 0, oresup1 = 0, oresup2 = 0, zileco = 0, zilecfs = 0;
    bool arefunctiedebaza = false, pensionar = false;
    int house = 0;      // signed index of codcase.sat
    int key = 0;
    std::array<int, 12> zc{}, zl{};
    int orepezi = 0;    // truncated toward zero
    std::array<long long, 12> bazacm{};   // truncated toward zero
    std::array<int, 3> bazaco{}, zco{};
    int indcs = 0;
};

struct OrbenMonth { int tb = 0, venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0; };

struct OrbenIdentity {  // ff1.sat
    std::string nume, prenume, cnp, seriabi, numarulbi, localitate, judet, strada, nr, bloc, scara, etaj, ap, sector,
        codpostal;
    std::string angajare, plecare;   // the raw date texts
    int key = 0;
    std::array<OrbenMonth, 12> months{};
    bool handicapat = false;
};

struct OrbenBase {      // xpersona.sat
    int key = 0;
    std::array<int, 12> luna{}, anul{};
};

struct OrbenDependant { // intretin.sat
    std::string nume, prenume, cnp, start, localitate, judet, strada, nr, bloc, etaj, ap, codpostal;
    bool faraCass = false;   // the byte "does not report to the health-insurance house"
    int key = 0;
    int relation = 0;
    std::array<float, 12> care{};
};

struct OrbenHouse {     // codcase.sat; an empty abbreviation marks an empty slot
    std::string abreviere, denumire, oras, strada, nr, judet, telefon, fax, reprezentant, executiv, juridic;
};

struct OrbenBanks {     // banci.sat: a field is there only while the file lasts
    std::array<std::optional<std::string>, 3> b, f, c;
};

struct OrbenPayDay {    // cnpa.sat
    int ziua = 30;
    std::optional<int> luna;   // none: the file ends before it (the working month)
};

// A folder read whole.
struct OrbenFolder {
    std::string folder;
    OrbenCompany company;
    std::vector<OrbenSection> sections;
    std::vector<OrbenPerson> persons;
    std::vector<OrbenIdentity> identities;   // in file order
    std::vector<OrbenBase> bases;
    std::vector<OrbenDependant> dependants;
    std::array<OrbenHouse, kHouseSlots> houses{};
    std::optional<OrbenBanks> banks;         // none: no banci.sat
    std::optional<OrbenPayDay> payDay;       // none: no cnpa.sat
    std::map<int, size_t> identityByKey, baseByKey;   // the first record of each key
    // What will not be taken as it stands, one line each.
    std::vector<std::string> notes;
};

// Reads and checks the folder; throws OrbenFileError.
OrbenFolder ReadOrbenFolder(const std::string& folder, const std::string& codePage = kOrbenDefaultCodePage);

// The decoding rules, for the readers and their tests.
// A date text: days, months and years at characters 1-2, 4-5, 7-10; nothing when they are not
// digits or make no calendar date (year 0 included).
std::optional<OrbenDate> ParseOrbenDate(const std::string& text);
// A personal numeric code held as a number: up to 15 significant digits, no point or exponent.
std::string OrbenCnpText(double value);

// The full path of a file of the folder.
std::string OrbenPath(const std::string& folder, const char* file);

} // namespace rr::exchange
