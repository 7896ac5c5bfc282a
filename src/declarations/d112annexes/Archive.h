#pragma once
// The archive of the submitted monthly declarations (table `declaratii`: one row per month and
// year with the number and date of the declaration as free text), and the recompute of the
// unemployment base of a month's pay lines that the archive offers for the years before 2019.

#include <optional>
#include <string>

namespace rr::data { class Connection; }

namespace rr::declarations::d112annexes {

inline constexpr const char* kMonthTaken = "Luna si anul mai exista !!!";
inline constexpr const char* kDeleteArchiveQuestion = "Sigur doriti sa stergeti?";

// True when the archive holds a row of that month and year other than the row `except` (the
// row being changed; none for a new one).
bool ArchiveMonthTaken(rr::data::Connection& db, const std::string& prefix, int luna, int anul, std::optional<long long> except = {});

// For every pay line of the month: baza_somaj = salbrut + ajutorunitate - suma_cml - suma_cma -
// suma_cmr + stimulente - participarelaprofit - sumapsiho (an empty amount counts as 0), then
// contrib_somaj_unitate = round(baza_somaj x rate / 100) with the month's employer rate of
// `parametri` (0 without the month's row). One transaction with the rate bound: a failure (a
// closed month among them) throws the server's message and changes nothing. Returns the lines.
long long RecomputeUnemploymentBase(rr::data::Connection& db, const std::string& prefix, int luna, int anul);

} // namespace rr::declarations::d112annexes
