#pragma once
// The whole-company takeover from a tax-card dBASE file, without windows: the open company's
// employees replaced by the persons of the file's cards of kind 1 (the basic function) and 2
// (another card), all in one new section "SALARIATI" and one new health house "casa
// sanatate"; each card an employee with the twelve pay lines of the working year, the monthly
// slots of the leave bases and the co-insured persons; the counties and localities of the
// addresses added to the company's lists when missing.
//
// The file is read and checked whole first (every field it needs, by name in any letter
// case); the writing is one transaction under the company lock of the works that move a whole
// company, by a program administrator only (the server checks it). Any error rolls everything
// back and names the step, the person and the server's text.

#include "exchange/OrbenTakeover.h"   // TakeoverError, TakeoverProgress, kRestartNeeded

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kTaxCardFirstQuestion = "Doriti PRELUAREA datelor din FF?";
inline constexpr const char* kTaxCardSecondQuestion = "Se vor sterge datele din schema curenta !!!";

// The eight components of a card's address, each after its marker ("jud.", "loc.", "str.",
// "nr.", "bl.", "sc.", "et.", "ap.") up to the next comma; the street keeps the blank after
// "str.", the five short ones lose the blank after their point. A missing marker gives an
// empty component; a component without a closing comma runs to the end of the text.
struct TaxCardAddress {
    std::string judet, localitate, strada, nr, bloc, scara, etaj, ap;
};
TaxCardAddress ParseTaxCardAddress(const std::string& adresa);

struct TaxCardDate {
    int year = 0, month = 0, day = 0;
};

struct TaxCard {
    int row = 0;        // in the file
    int tip = 0;        // 1 or 2
    std::string nume, prenume, cnp;
    std::optional<TaxCardDate> angajare, plecare;
    TaxCardAddress address;
    std::array<long long, 12> vbrut{}, dedu{}, impozit{};
    std::vector<std::string> coinsured;   // the CNPs of two characters and more
};

// The cards of kind 1 and 2, in the file's order. Throws TakeoverError naming the fields the
// file lacks, or the file that cannot be opened.
std::vector<TaxCard> ReadTaxCardFile(const std::string& path);

struct TaxCardResult {
    int persons = 0, coinsured = 0;
};

TaxCardResult TakeOverTaxCards(rr::data::Tdm& dm, const std::vector<TaxCard>& cards,
                               const TakeoverProgress& progress = {});

} // namespace rr::exchange
