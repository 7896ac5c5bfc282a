#pragma once
// The printed form of the labour-inspectorate declaration, "DECLARATIE fiscala privind
// stabilirea comisionului": one A4 portrait page whose labels FillItmReport fills from the
// fields of the line just built and the company's county.

#include "declarations/insurance/ItmDeclaration.h"
#include "preview/Report.h"

#include <array>
#include <string>

namespace rr::declarations::insurance {

class TrLunff : public rr::preview::Report {
public:
    TrLunff();
};

// The printed company name: the prefix text, the name, the suffix text (two blanks on each side
// of the name for codes 1 and more); a code outside the tables gives a blank.
std::string ItmCompanyName(int prefix, const std::string& name, int sufix);

// Fills the labels of the form from the line's values; monthNames 1 to 12. Returns false when
// it stopped at a value it could not convert (later labels keep their texts).
bool FillItmReport(TrLunff& report, const ItmFieldValues& values, const std::string& judet,
                   const std::array<std::string, 13>& monthNames);

} // namespace rr::declarations::insurance
