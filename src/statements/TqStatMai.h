#pragma once
// The pay register of May 2011 (education companies that cumulate a second schema's pay):
// the standard register's columns with the title of that month, the period text QRLabel2,
// QRLabel49, QRLabel157, QRLabel163, the print date Datal and the signature block. Rows:
// calcul_stat.

#include "statements/StatementLayouts.h"

#include <array>

namespace rr::statements {

class TqStatMai : public PayRegister {
public:
    explicit TqStatMai(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The ten running totals, whole lei, in this order: tarifar, salbrut, cas, cass, impozit,
    // salnet, retineri, avans, restplata, restplata_cu_card. Set to 0 by the caller; the form
    // sums the rows once at each layout and prints them in its summary, each after its caption.
    std::array<long long, 10> totaluri{};
    static const std::array<const char*, 10>& totalColumns();
    static const std::array<const char*, 10>& totalCaptions();
};

} // namespace rr::statements
