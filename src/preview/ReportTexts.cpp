#include "preview/ReportTexts.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <QString>

#include <array>

namespace rr::preview {

std::string PeriodText(const std::string& monthName, int year) { return monthName + " - " + std::to_string(year); }

std::string PeriodText(const rr::data::Tdm& dm)
{
    const int luna = dm.lunaCurenta;
    const std::string name = luna >= 1 && luna <= 12 ? dm.numeLuni[size_t(luna)] : std::string();
    return PeriodText(name, dm.anulCurent);
}

std::string EditLine(int versiuneMajor, int versiuneMinor)
{
    return "Editat cu Pellicor Varnelt versiunea " + std::to_string(versiuneMajor) + "." + std::to_string(versiuneMinor);
}

std::string EditLine(const rr::data::Tdm& dm) { return EditLine(dm.versiuneMajor, dm.versiuneMinor); }

namespace {
constexpr std::array<const char*, 13> kPrefixes = {
    "S.C.", "P.F.", "P.F.A.", "A.F.", "O.N.G./Asociatie", "O.N.G./Fundatie", "Asociatie locatari",
    "Asociatie proprietari", "Cabinet individual", "S.C.A.", "Asociatie agricola", "Asociatie cooperatista", "Banca"};
constexpr std::array<const char*, 5> kSuffixes = {"S.R.L.", "S.A.", "S.N.C.", "S.C.S.", "S.C.A."};
} // namespace

std::string LegalFormPrefix(int code)
{
    return code >= 1 && code <= int(kPrefixes.size()) ? kPrefixes[size_t(code - 1)] : "";
}

std::string LegalFormSuffix(int code)
{
    return code >= 1 && code <= int(kSuffixes.size()) ? kSuffixes[size_t(code - 1)] : "";
}

std::string CompanyTitle(int prefixCode, const std::string& numefirma, int sufixCode)
{
    return LegalFormPrefix(prefixCode) + " " + numefirma + " " + LegalFormSuffix(sufixCode);
}

// ------------------------------------------------------------------ translations

namespace {
// The text compared: trimmed, letters case-folded.
std::string folded(std::string_view word)
{
    const std::string t = TrimReportWord(word);
    return QString::fromUtf8(t.data(), qsizetype(t.size())).toCaseFolded().toStdString();
}
} // namespace

std::string TrimReportWord(std::string_view word)
{
    size_t b = 0, e = word.size();
    while (b < e && static_cast<unsigned char>(word[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(word[e - 1]) <= ' ') --e;
    return std::string(word.substr(b, e - b));
}

ReportDictionary ReportDictionary::load(rr::data::Connection& db, const std::string& prefixSchema,
                                        const std::string& language)
{
    std::string schema = prefixSchema;
    if (!schema.empty() && schema.back() == '.') schema.pop_back();
    if (!rr::data::isCompanySchemaName(schema))
        throw rr::data::DbError("'" + schema + "' is not the schema of a company");
    ReportDictionary words;
    auto r = db.execParams("select cuvant, traducere from " + db.quoteIdentifier(schema) +
                               ".translate where limba = $1 order by id",
                           {language});
    for (int i = 0; i < r.rows(); ++i) words.add(r.text(i, 0), r.text(i, 1));
    return words;
}

void ReportDictionary::add(std::string cuvant, std::string traducere)
{
    byWord_.emplace(folded(cuvant), rows_.size());
    byTranslation_.emplace(folded(traducere), rows_.size());
    rows_.push_back({std::move(cuvant), std::move(traducere)});
}

const std::string* ReportDictionary::translationOf(std::string_view word) const
{
    auto it = byWord_.find(folded(word));
    return it == byWord_.end() ? nullptr : &rows_[it->second].traducere;
}

const std::string* ReportDictionary::originalOf(std::string_view translation) const
{
    auto it = byTranslation_.find(folded(translation));
    return it == byTranslation_.end() ? nullptr : &rows_[it->second].cuvant;
}

std::string ReportDictionary::translateWord(std::string_view word) const
{
    const std::string* t = translationOf(word);
    return t ? *t : TrimReportWord(word);
}

int TranslateReportCaptions(Report& report, const ReportDictionary& words, bool toEnglish)
{
    int changed = 0;
    for (Element* label : report.labels()) {
        const std::string* to = toEnglish ? words.translationOf(label->text) : words.originalOf(label->text);
        if (to && *to != label->text) {
            label->text = *to;
            ++changed;
        }
    }
    return changed;
}

} // namespace rr::preview
