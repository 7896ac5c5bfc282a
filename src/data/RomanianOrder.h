#pragma once
// Names in the Romanian alphabet's order whatever the server's collation (a, ă, â, b, ... i, î,
// ... s, ș, t, ț, ...: Caraș-Severin, Călărași, Cluj, Covasna; Sibiu, Suceava, Șimleu, Ștei,
// Târgu Jiu): in the key each of those letters gets a digit after it that orders it among its
// kin, the capitals are made small first (the server's own lower() of a C collation leaves the
// Romanian ones alone), and the cedilla and comma letters are one. The name itself follows the
// key, so names of one key keep a fixed order.

#include <string>

namespace rr::data {

// The ORDER BY list for a text column (a plain column name).
inline std::string RomanianOrder(const std::string& column)
{
    return "replace(replace(replace(replace(replace(replace(replace(replace(replace(replace("
           "replace(lower(translate(" + column + ", 'ĂÂÎȘŞȚŢ', 'ăâîșşțţ')), 'a', 'a0'), 'ă', 'a1'), "
           "'â', 'a2'), 'i', 'i0'), 'î', 'i1'), 's', 's0'), 'ș', 's1'), 'ş', 's1'), 't', 't0'), "
           "'ț', 't1'), 'ţ', 't1'), " + column;
}

} // namespace rr::data
