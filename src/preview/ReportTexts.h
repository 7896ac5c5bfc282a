#pragma once
// Texts that the print commands put into the headers and footers of their reports.

#include <string>

namespace rr::data {
class Tdm;
}

namespace rr::preview {

// The period label of statements, summaries, payslips and lists: the month's name, " - ",
// the year ("Martie - 2024").
std::string PeriodText(const std::string& monthName, int year);
std::string PeriodText(const rr::data::Tdm& dm);   // the working month and year

// The footer label of the pay statements: "Editat cu Pellicor Varnelt versiunea 24.3".
std::string EditLine(int versiuneMajor, int versiuneMinor);
std::string EditLine(const rr::data::Tdm& dm);

// The words of the legal-form codes of a company row (`prefix` 1 to 13, `sufix` 1 to 5);
// any other code, 0 ("Altele") among them, gives the empty text.
std::string LegalFormPrefix(int code);
std::string LegalFormSuffix(int code);

// The company title of printed headers: prefix word, a blank, the company's name, a blank,
// suffix word ("S.C. Alfa S.R.L."). The blanks stay when a word is empty.
std::string CompanyTitle(int prefixCode, const std::string& numefirma, int sufixCode);

} // namespace rr::preview
