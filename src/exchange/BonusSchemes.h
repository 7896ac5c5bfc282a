#pragma once
// The ready-made bonus schemes of the takeovers menu, without windows: the bonus kinds
// (sporuri), the bases of the bonuses (bazesporuri), the links saying which kinds a base
// includes (bazelasporuri) and, for the education scheme, the union dues (retineri), given in
// full as fixed data with their ids. A scheme belongs to one sector type of the company (the
// working month's parametri.tipsalarizare) and goes only into a company without bonus kinds
// (the education scheme: without deduction kinds either).
//
// The rows of all four tables and their id sequences are written in one transaction: a scheme
// is loaded whole or not at all. The sequences are named with the company's schema, so the
// connection's search path is left as the company opening set it.

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

enum class BonusScheme { Education, MutualAidFund, Hospital, Budget };

inline constexpr const char* kOtherSectorType = "Alt tip de unitate!";
inline constexpr const char* kBonusesAndDeductionsExist =
    "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!";
inline constexpr const char* kBonusesExist = "Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!";

// The fixed rows of a scheme.
struct SchemeBonus {
    int id;
    const char* denumire;
    bool permanent;
    std::optional<int> idbazacalcul;
    bool intralaco, intralaplora, intralacumul;
};
struct SchemeBase {
    int id;
    const char* denumire;
};
struct SchemeLink {
    int id, idbaza, idspor;
    const char* denumire;
};
struct SchemeDeduction {
    int id;
    const char* denumire;
    bool edesindicat;
    int seaplicala;
    bool dreptnet, sepastreaza, apare;
    int prioritate;
    bool dinavans;
};
struct BonusSchemeRows {
    const char* question;
    int sectorType;
    std::vector<SchemeBonus> bonuses;
    std::vector<SchemeBase> bases;   // in the order they are written
    std::vector<SchemeLink> links;
    std::vector<SchemeDeduction> deductions;
};

const BonusSchemeRows& BonusSchemeOf(BonusScheme scheme);

// Why the scheme does not go into the open company (existing kinds, another sector type), or
// nothing when it may be loaded.
std::optional<std::string> BonusSchemeRefusal(rr::data::Tdm& dm, BonusScheme scheme);

// Writes the scheme in one transaction and reads the four tables' datasets again; a refusal
// or a server error throws with nothing written.
void LoadBonusScheme(rr::data::Tdm& dm, BonusScheme scheme);

} // namespace rr::exchange
