#include "declarations/d112/InsuredIncomeSections.h"

#include <array>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

void setWhole(pugi::xml_node n, std::string_view name, std::int64_t value) { D::set(n, name, std::optional<std::int64_t>(value)); }

// The whole number of an attribute; 0 when absent or not a whole number.
std::int64_t wholeAttribute(pugi::xml_node node, std::string_view name)
{
    const auto v = D::get(node, name);
    if (!v || v->empty()) return 0;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*v, &used);
        return used == v->size() ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The values of an earlier element (slot 1 for attribute 1), removed from the person; false
// when there was none.
template <std::size_t N>
bool takePrevious(InsuredRun& run, pugi::xml_node insured, const char* section, const char* prefix,
                  std::array<std::int64_t, N + 1>& values)
{
    const pugi::xml_node old = run.document.child(insured, section);
    if (!old) return false;
    for (std::size_t k = 1; k <= N; ++k) values[k] = wholeAttribute(old, std::string(prefix) + std::to_string(k));
    run.document.removeChild(insured, section);
    return true;
}

template <std::size_t N>
void writeAll(InsuredRun& run, pugi::xml_node insured, const char* section, const char* prefix,
              const std::array<std::int64_t, N + 1>& values)
{
    pugi::xml_node e = run.document.append(insured, section);
    for (std::size_t k = 1; k <= N; ++k) setWhole(e, std::string(prefix) + std::to_string(k), values[k]);
}

} // namespace

void WriteSectionsE1E2(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const SpecialRegimes& sp,
                       const OtherIncome& o)
{
    if (run.period.beforeYear(2014)) return;
    std::array<std::int64_t, 8> e1{};
    std::array<std::int64_t, 5> e2{};
    const bool hadE1 = takePrevious<7>(run, insured, "asiguratE1", "E1_", e1);
    const bool hadE2 = takePrevious<4>(run, insured, "asiguratE2", "E2_", e2);
    const bool courtSumsDeclared = o.courtTax >= 1 || o.courtContrib >= 1;

    const std::int64_t salbrut = l.whole("salbrut"), tichete = l.whole("valoare_tichete"), stimulente = l.whole("stimulente"),
                       somaj = l.whole("somaj"), cas = l.whole("cas"), cass = l.whole("cass"), impozit = l.whole("impozit"),
                       cadouSalariati = l.whole("tichete_cadou_salariati"), cadouImpo = l.whole("tichete_cadou_impo"),
                       venitScutit = l.jsonWhole("venitScutit");
    const std::int64_t leave = l.whole("suma_cml") + l.jsonWhole("suma_riscmaternal") + l.whole("suma_ingrijire_copil") -
                               l.whole("diferenta_cas");
    const std::int64_t contributions = somaj + cas + cass;

    if (l.flag("arefunctiedebaza")) {
        std::int64_t taxBase = salbrut + tichete + l.whole("tichete_vacanta") - l.whole("tichete_restituite") + stimulente +
                               cadouSalariati + cadouImpo - leave - l.whole("pensieocupationala") - contributions -
                               l.whole("deducere") - l.whole("sindicat") - venitScutit;
        if (!l.flag("platesteimpozit") || taxBase < 0) taxBase = 0;
        pugi::xml_node e = run.document.append(insured, "asiguratE1");
        setWhole(e, "E1_1", tichete + e1[1] + salbrut + stimulente - o.courtGross);
        setWhole(e, "E1_2", somaj + e1[2] + cas + cass - o.courtContrib);
        setWhole(e, "E1_3", l.whole("valoarecuponpensie") + e1[3]);
        setWhole(e, "E1_4", l.whole("deducere") + e1[4]);
        setWhole(e, "E1_5", l.whole("sindicat") + e1[5] + l.whole("pensieocupationala"));
        setWhole(e, "E1_6", e1[6] + taxBase - (o.courtGross - o.courtContrib));
        setWhole(e, "E1_7", impozit + e1[7]);

        e2[1] += o.courtGross;
        e2[2] += o.courtContrib;
        e2[3] += o.courtTaxBase;
        if (courtSumsDeclared || sp.hasPrevSt) {
            pugi::xml_node f = run.document.append(insured, "asiguratE2");
            setWhole(f, "E2_1", e2[1] + o.firstSum + sp.prevStGross);
            setWhole(f, "E2_2", e2[2] + o.firstContrib + sp.prevStContrib);
            setWhole(f, "E2_3", o.firstSum - o.firstContrib + e2[3] + sp.prevStTaxBase);
            setWhole(f, "E2_4", e2[4] + o.firstTax + o.courtTax + sp.prevStTax0);
        } else if (hadE2) {
            writeAll<4>(run, insured, "asiguratE2", "E2_", e2);
        }
        return;
    }

    if (hadE1) writeAll<7>(run, insured, "asiguratE1", "E1_", e1);
    const std::int64_t otherTaxBase = salbrut + tichete + stimulente + cadouImpo + cadouSalariati - leave - contributions -
                                      (o.courtGross - o.courtContrib) + sp.prevStTaxBase;
    pugi::xml_node f = run.document.append(insured, "asiguratE2");
    setWhole(f, "E2_1", salbrut + e2[1] + sp.prevStGross + tichete + stimulente);
    setWhole(f, "E2_2", somaj + e2[2] + sp.prevStContrib + cas + cass);
    if (l.flag("platesteimpozit"))
        setWhole(f, "E2_3", e2[3] + otherTaxBase + o.courtTaxBase - venitScutit);
    else
        D::set(f, "E2_3", "0");
    setWhole(f, "E2_4", impozit + e2[4] + sp.prevStTax0);
}

} // namespace rr::declarations::d112
