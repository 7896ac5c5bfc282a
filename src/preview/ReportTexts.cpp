#include "preview/ReportTexts.h"

#include "data/Tdm.h"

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

} // namespace rr::preview
