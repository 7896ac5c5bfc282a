#include "contributions/NoteTypeList.h"

#include "contributions/ContributionsList.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "statements/StatementLayouts.h"

#include <memory>
#include <stdexcept>

namespace rr::contributions {

namespace {
bool IsZero(Decimal d) { return d.raw() == 0; }
} // namespace

ConventionTotals ReadConventionTotals(rr::data::Tdm& dm, int luna, int anul)
{
    ConventionTotals out;
    const rr::data::Result c = dm.db.execParams(
        "select count(idpers), coalesce(sum(somaj), 0), coalesce(sum(cas), 0), coalesce(sum(cass), 0), "
        "coalesce(sum(impozit), 0) from " + dm.prefixSchema + "calcul_stat_dda($1, $2)",
        {luna, anul});
    auto at = [&](int col) { return Decimal::parse(c.text(0, col)).value_or(Decimal{}); };
    out.numar = std::stoi(c.text(0, 0));
    out.somaj = at(1);
    out.cas = at(2);
    out.cass = at(3);
    out.impozit = at(4);
    return out;
}

ContributionResult ComputeNoteTypeList(rr::data::Tdm& dm, long long idnota)
{
    const MonthRates rates = ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent);
    try {
        ContributionResult r = ComputeNoteType(dm, idnota, rates);
        if (r.computed) r.conventions = ReadConventionTotals(dm, rates.luna, rates.anul);
        return r;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(kNoteTypeFailed) + e.what());
    }
}

bool ShowNoteTypeList(rr::data::Tdm& dm, long long idnota, const std::string& denumire,
                      const std::function<void(rr::preview::Report&)>& preview, ContributionResult* computed)
{
    ContributionResult r = ComputeNoteTypeList(dm, idnota);
    if (computed) *computed = r;
    if (!r.computed || IsZero(r.rates.zileLucratoare)) return false;
    std::unique_ptr<ContributionsListReport> report;
    if (r.rates.anul > 2017) report = std::make_unique<TqrViramenteNoi>(dm);
    else report = std::make_unique<TqrViramente>(dm);
    LabelTexts labels;
    const int luna = r.rates.luna;
    labels.text = ListLabels(r, luna >= 1 && luna <= 12 ? dm.numeLuni[static_cast<std::size_t>(luna)] : std::string(),
                             &labels.disabled);
    const LabelTexts gross = GrossPayLine(r.bases, r.rates.tipsalarizare);
    labels.text.insert(gross.text.begin(), gross.text.end());
    labels.disabled.insert(gross.disabled.begin(), gross.disabled.end());
    labels.text["QRDBText2"] = rr::statements::CompanyTitleOf(dm);
    labels.text["QRLabel45"] = "Proiect: " + denumire;
    // No card transfers in this list.
    for (const char* card : {"QRLabel85", "QRLabel86", "QRLabel87", "QRLabel88", "QRLabel89", "QRLabel90", "lichidare",
                             "avans", "prime", "stim", "sal13"})
        labels.disabled.insert(card);
    const Decimal totalViramente = *Decimal::parse(labels.text.at("TGENERAL"));
    report->Fill(labels, {}, totalViramente);
    preview(*report);
    return true;
}

} // namespace rr::contributions
