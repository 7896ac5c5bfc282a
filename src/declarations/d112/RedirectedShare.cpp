#include "declarations/d112/RedirectedShare.h"

#include "declarations/d112/PayLine.h"
#include "declarations/d112/WholeAttribute.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "preview/ReportTexts.h"

#include <cstdio>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

std::optional<std::string> textOf(const rr::data::Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    std::string t = rr::preview::TrimReportWord(r.text(row, col));
    if (t.empty()) return std::nullopt;
    return t;
}

std::int64_t wholeAttribute(pugi::xml_node node, std::string_view name) { return WholeAttribute(node, name).value_or(0); }

} // namespace

std::unordered_map<std::string, std::vector<TaxShareBeneficiary>> ReadTaxShareAllocations(rr::data::Connection& db,
                                                                                          const std::string& prefix,
                                                                                          const Period& period)
{
    std::unordered_map<std::string, std::vector<TaxShareBeneficiary>> out;
    if (period.before(2020, 6)) return out;
    const rr::data::Result r = db.execParams(
        "select leg.cnppers, e4.id, coalesce(e4.este_ctr, false), coalesce(e4.cota, 0), e4.cnp_ctr, e4.nr_ctr, e4.data_ctr, e4.den, "
        "e4.cui from " + prefix + "asigurat_e4 as e4 join " + prefix +
            "asigurat_e4_leg as leg on leg.ide4 = e4.id where leg.luna = $1 and leg.anul = $2 and leg.cnppers is not null "
            "order by leg.cnppers, leg.id",
        {period.month, period.year});
    for (int i = 0; i < r.rows(); ++i) {
        std::vector<TaxShareBeneficiary>& list = out[r.text(i, 0)];
        if (list.size() >= kMaxTaxShareBeneficiaries) continue;
        TaxShareBeneficiary b;
        b.id = std::stoll(r.text(i, 1));
        b.contract = rr::data::isBooleanTrueText(r.text(i, 2));
        b.share = rr::Decimal::parse(r.text(i, 3)).value_or(rr::Decimal());
        if (b.contract) {
            b.contractCnp = textOf(r, i, 4);
            b.contractNo = textOf(r, i, 5);
            if (const auto d = textOf(r, i, 6); d && d->size() >= 10) {
                int y = 0, m = 0, day = 0;
                if (std::sscanf(d->c_str(), "%d-%d-%d", &y, &m, &day) == 3) b.contractDate = DeclarationDate{day, m, y};
            }
        } else {
            b.name = textOf(r, i, 7);
            b.fiscalCode = textOf(r, i, 8);
        }
        list.push_back(std::move(b));
    }
    return out;
}

rr::Decimal ShareTotal(const std::vector<TaxShareBeneficiary>& beneficiaries)
{
    rr::Decimal total;
    for (const TaxShareBeneficiary& b : beneficiaries) total += b.share;
    return total;
}

std::string ShareTotalMessage(const std::string& personName)
{
    return "Pentru salariatul " + personName + " nu trebuie sa depaseasca cota de 3.5 pentru E4!";
}

std::int64_t TaxShareAmount(std::int64_t tax, const rr::Decimal& share)
{
    if (tax < 1 || share <= rr::Decimal()) return 0;
    return RoundedQuotient(tax * share.raw(), 100 * rr::Decimal::kOne);
}

TaxShareWritten WriteSectionsE4(const DeclarationDocument& document, pugi::xml_node insured,
                                const std::vector<TaxShareBeneficiary>& beneficiaries)
{
    TaxShareWritten out;
    if (beneficiaries.empty()) return out;
    while (document.removeChild(insured, "asiguratE4")) {
    }
    const std::int64_t tax = wholeAttribute(insured, "Timp_E3");
    std::int64_t total = 0;
    for (const TaxShareBeneficiary& b : beneficiaries) {
        pugi::xml_node e = document.append(insured, "asiguratE4");
        const std::int64_t amount = TaxShareAmount(tax, b.share);
        if (amount >= 1) {
            total += amount;
            out.amounts.emplace_back(b.id, amount);
        }
        if (b.contract) {
            D::set(e, "cnp_ctr", b.contractCnp);
            D::set(e, "nr_ctr", b.contractNo);
            D::set(e, "data_ctr", b.contractDate);
            D::set(e, "cota_ctr", std::optional<rr::Decimal>(b.share));
            D::set(e, "suma_ctr", std::optional<std::int64_t>(amount));
        } else {
            D::set(e, "den", b.name);
            D::set(e, "cui", b.fiscalCode);
            D::set(e, "cota", std::optional<rr::Decimal>(b.share));
            D::set(e, "suma", std::optional<std::int64_t>(amount));
        }
    }
    const std::int64_t previous = wholeAttribute(insured, "Tsuma_E4");
    D::set(insured, "Tsuma_E4", std::optional<std::int64_t>(total));
    out.change = total - previous;
    return out;
}

} // namespace rr::declarations::d112
