#pragma once
// Texts that the print commands put into the headers and footers of their reports, and the
// English words of the company table `translate` for the RO/EN switch of the preview and the
// headers of the data exports.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rr::data {
class Connection;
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

class Report;

// A word as the translation compares it: blanks and control characters removed at both ends.
std::string TrimReportWord(std::string_view word);

// The rows of the company table `translate` for one language (`cuvant` the Romanian caption
// or column name, `traducere` its translation). Words are compared trimmed and without regard
// to the case of letters (Romanian letters included); when several rows match, the first one
// read wins, and the rows are read in the order they were entered.
class ReportDictionary {
public:
    ReportDictionary() = default;   // no rows: nothing translates
    // Reads the rows of `limba` = language from the company's table. The schema prefix is the
    // open company's ("salarii0001."); another name is refused with rr::data::DbError.
    static ReportDictionary load(rr::data::Connection& db, const std::string& prefixSchema,
                                 const std::string& language = "EN");
    void add(std::string cuvant, std::string traducere);

    // The translation of a Romanian word, or nullptr.
    const std::string* translationOf(std::string_view word) const;
    // The Romanian word of a translation, or nullptr.
    const std::string* originalOf(std::string_view translation) const;
    // The translation of the word, else the word trimmed (the export headers).
    std::string translateWord(std::string_view word) const;
    bool empty() const { return rows_.empty(); }

private:
    struct Row {
        std::string cuvant, traducere;
    };
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> byWord_, byTranslation_;   // folded text -> first row
};

// Gives the static labels of the report their English captions (toEnglish) or their Romanian
// ones back; a caption without a matching row stays as it is. Returns the labels changed.
int TranslateReportCaptions(Report& report, const ReportDictionary& words, bool toEnglish);

} // namespace rr::preview
