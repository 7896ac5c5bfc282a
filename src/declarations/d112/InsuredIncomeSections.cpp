#include "declarations/d112/InsuredIncomeSections.h"
#include "declarations/d112/WholeAttribute.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

void setWhole(pugi::xml_node n, std::string_view name, std::int64_t value) { D::set(n, name, std::optional<std::int64_t>(value)); }

// The whole number of an attribute; 0 when absent or not a whole number.
std::int64_t wholeAttribute(pugi::xml_node node, std::string_view name) { return WholeAttribute(node, name).value_or(0); }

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

std::int64_t UntaxedPartOfTheGross(const PayLine& l, const Period& p)
{
    if (p.fromYear(2018)) return l.whole("medicale_fara_impozit") + l.whole("suma_neimpozabila");
    return l.whole("suma_cml") + l.jsonWhole("suma_riscmaternal") + l.whole("suma_ingrijire_copil");
}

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
    const std::int64_t leave = UntaxedPartOfTheGross(l, run.period) - l.whole("diferenta_cas");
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

        // the court decisions move to E2; the line's other sums stay in E1, which holds them
        e2[1] += o.courtGross;
        e2[2] += o.courtContrib;
        e2[3] += o.courtTaxBase;
        if (courtSumsDeclared || sp.hasPrevSt) {
            pugi::xml_node f = run.document.append(insured, "asiguratE2");
            setWhole(f, "E2_1", e2[1] + sp.prevStGross);
            setWhole(f, "E2_2", e2[2] + sp.prevStContrib);
            setWhole(f, "E2_3", e2[3] + sp.prevStTaxBase);
            setWhole(f, "E2_4", e2[4] + o.courtTax + sp.prevStTax0);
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

// ----------------------------------------------------------------------------------- E3

namespace rr::declarations::d112 {

namespace {

constexpr int kIncomeSlots = 50;

std::string e3(int n) { return "E3_" + std::to_string(n); }

void setE3(pugi::xml_node e, int n, std::int64_t value) { setWhole(e, e3(n), value); }
void setE3(pugi::xml_node e, int n, const char* text) { D::set(e, e3(n), text); }

// The tax of a base at the month's rate, rounded to whole lei.
std::int64_t taxAtRate(const rr::Decimal& rate, std::int64_t base)
{
    return Rounded(rate * rr::Decimal::fromInt(base) / rr::Decimal::fromInt(100));
}

// The person's income tax reported so far.
void addReportedTax(pugi::xml_node insured, std::int64_t delta)
{
    if (!D::has(insured, "Timp_E3")) return;
    setWhole(insured, "Timp_E3", wholeAttribute(insured, "Timp_E3") + delta);
}

std::string monthText(int month, int year)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%4d", month, year);
    return buffer;
}

// What one line's E3 elements share.
struct IncomeLine {
    InsuredRun& run;
    pugi::xml_node insured;
    const PayLine& l;
    const SpecialRegimes& sp;
    const PersonFacts& f;
    LineSections& sections;
    std::int64_t reason = 0, tipAsigurat = 0;
    bool base = false;
    std::string letter;
    // the other sums' totals the salary's element takes out: gross, contributions, tax (court
    // decisions aside), the exempt income of E3_18 and that of E3_23 to E3_29 at the gross
    std::int64_t otherGross = 0, otherContrib = 0, otherTax = 0, otherExempt18 = 0, otherExemptGross = 0;

    pugi::xml_node append() const { return run.document.append(insured, "asiguratE3"); }
    void exempt(bool construction, std::int64_t amount)
    {
        (construction ? sections.exemptTaxConstruction : sections.exemptTaxOther) += amount;
        run.totals.exemptTaxTotal += amount;
    }
};

// The first two E3 elements of the person's earlier lines, moved behind the new E1 and E2: the
// second first, each with its attributes in their numbered order.
void moveEarlierIncomeSections(InsuredRun& run, pugi::xml_node insured)
{
    using Slots = std::array<std::optional<std::string>, kIncomeSlots + 1>;
    auto take = [&](Slots& slots) {
        const pugi::xml_node old = run.document.child(insured, "asiguratE3");
        if (!old) return false;
        for (int n = 1; n <= kIncomeSlots; ++n) slots[static_cast<std::size_t>(n)] = D::get(old, e3(n));
        run.document.removeChild(insured, "asiguratE3");
        return true;
    };
    auto put = [&](const Slots& slots) {
        pugi::xml_node e = run.document.append(insured, "asiguratE3");
        for (int n = 1; n <= kIncomeSlots; ++n)
            if (const auto& v = slots[static_cast<std::size_t>(n)]; v && !v->empty()) D::set(e, e3(n), *v);
    };
    Slots first, second;
    if (!take(first)) return;
    if (take(second)) put(second);
    put(first);
}

void writeOtherIncomeRows(IncomeLine& x)
{
    const Period& p = x.run.period;
    const bool courtSums = x.f.otherIncome.courtTax >= 1 || x.f.otherIncome.courtContrib >= 1;
    for (const OtherIncomeRow& o : x.f.otherIncome.rows) {
        const std::int64_t contrib = o.somaj + o.pensie + o.sanatate;
        pugi::xml_node e = x.append();
        D::set(e, "E3_1", x.letter);
        setE3(e, 2, x.tipAsigurat);
        setE3(e, 3, x.base && !courtSums ? "1" : "2");
        // a sum whose period ended before the month belongs to an earlier period; one without
        // an end to the month
        const bool earlier = o.anSfarsit > 0 && o.lunaSfarsit > 0 &&
                             o.anSfarsit * 100 + o.lunaSfarsit < p.year * 100 + p.month;
        setE3(e, 4, earlier ? "A" : "P");
        if (earlier) {
            const bool hasStart = o.anStart > 0 && o.lunaStart > 0;
            D::set(e, "E3_5", monthText(hasStart ? o.lunaStart : o.lunaSfarsit, hasStart ? o.anStart : o.anSfarsit));
            D::set(e, "E3_6", monthText(o.lunaSfarsit, o.anSfarsit));
            setE3(e, 7, o.tip);
        }
        setE3(e, 8, o.suma);
        setE3(e, 9, contrib);
        setE3(e, 14, o.tip == 10 || o.impozit == 0 ? o.venitbazacalcul : o.suma - contrib);
        setE3(e, 15, o.impozit);
        if (p.from(2019, 4)) addReportedTax(x.insured, o.impozit);
        setE3(e, 16, o.tip == 10 ? o.restplata : o.suma - contrib - o.impozit);
        if (p.fromYear(2018)) setE3(e, 18, x.reason != 0 ? o.suma : 0);
        if (p.fromYear(2019)) {
            setE3(e, 19, "0");
            setE3(e, 18, "0");
            setE3(e, 21, "0");
        } else if (p.fromYear(2018) && x.reason != 0) {
            x.otherExempt18 += o.suma;
        }
        if (p.from(2019, 4)) setE3(e, 23, x.reason != 0 && x.reason != 7 ? o.suma : 0);
        if (p.from(2019, 4) && p.before(2019, 10) && x.reason != 0 && x.reason != 7) x.otherExemptGross += o.suma;
        if (p.from(2019, 10)) {
            switch (x.reason) {
            case 1:
                setE3(e, 23, o.suma - contrib);
                setE3(e, 24, taxAtRate(x.run.month.procentimpozit, o.suma - contrib));
                break;
            case 2:
                setE3(e, 25, o.suma);
                setE3(e, 26, o.impozit);
                x.otherExemptGross += o.suma;
                break;
            case 3:
                setE3(e, 27, o.suma);
                setE3(e, 28, o.impozit);
                x.otherExemptGross += o.suma;
                break;
            case 4:
                setE3(e, 29, o.suma);
                setE3(e, 30, o.impozit);
                x.otherExemptGross += o.suma;
                break;
            default: break;
            }
        }
        x.otherGross += o.suma;
        x.otherContrib += contrib;
        if (o.tip != 10) x.otherTax += o.impozit;
    }
}

void writeSpecialRegimeRows(IncomeLine& x)
{
    const Period& p = x.run.period;
    const SpecialRegimes& sp = x.sp;
    struct Regime {
        const char* type;
        std::int64_t gross, contrib, deduction, taxBase, tax, net;
        std::optional<std::pair<std::int64_t, std::int64_t>> exempt;   // reason 7: the exempt base and tax
    };
    auto write = [&](const Regime& r) {
        pugi::xml_node e = x.append();
        setE3(e, 1, "B");
        setE3(e, 2, r.type);
        setE3(e, 3, x.base ? "1" : "2");
        setE3(e, 4, "P");
        setE3(e, 8, r.gross);
        setE3(e, 9, r.contrib);
        if (x.base) {
            setE3(e, 12, r.deduction);
            setE3(e, 11, x.l.whole("valoarecuponpensie"));
        }
        setE3(e, 14, r.taxBase);
        setE3(e, 15, r.tax);
        setE3(e, 16, r.net);
        if (x.reason == 7 && r.exempt) {
            setE3(e, 18, r.exempt->first);
            setE3(e, 21, r.exempt->second);
        }
        return e;
    };
    if (sp.hasOug132) {
        pugi::xml_node e = write({x.tipAsigurat == 27 ? "38" : "37", sp.oug132Gross, sp.oug132Contrib, sp.oug132Deduction,
                                  sp.oug132TaxBase, sp.oug132Tax, sp.oug132Net,
                                  std::make_pair(sp.oug132ExemptBase, sp.oug132ExemptTax)});
        if (x.reason == 1) {
            setE3(e, 23, x.l.jsonWhole("venitScutit132"));
            const std::int64_t exemptTax = x.l.jsonWhole("impScutit132");
            x.exempt(false, exemptTax);
            setE3(e, 24, exemptTax);
        }
        if (p.fromYear(2021)) addReportedTax(x.insured, -sp.oug132Tax);
    }
    if (sp.hasLaw19) {
        write({p.from(2020, 10) ? "39" : "31", sp.law19Gross, sp.law19Contrib, sp.law19Deduction, sp.law19TaxBase, sp.law19Tax,
               sp.law19Net, std::make_pair(sp.law19ExemptBase, sp.law19ExemptTax)});
        if (p.fromYear(2021)) addReportedTax(x.insured, -sp.law19Tax);
    }
    if (sp.hasSts) {
        write({"33", sp.stsGross, sp.stsContrib, sp.stsDeduction, sp.stsTaxBase, sp.stsTax, sp.stsNet, std::nullopt});
        if (p.fromYear(2021)) addReportedTax(x.insured, -sp.stsTax);
    }
    if (sp.hasPrevSt) {
        for (int k = 1; k <= x.run.earlierUnemploymentMonths && k <= 2; ++k) {
            if (k == 1 && x.run.earlierUnemploymentSecondOnly) continue;
            const EarlierUnemployment& m = sp.prevSt[static_cast<std::size_t>(k)];
            if (m.gross < 1) continue;
            pugi::xml_node e = x.append();
            setE3(e, 1, "B");
            setE3(e, 2, x.tipAsigurat == 27 ? "35" : "32");
            setE3(e, 3, "2");
            setE3(e, 4, "A");
            setE3(e, 7, "70");
            setE3(e, 8, m.gross);
            setE3(e, 9, m.contrib);
            setE3(e, 14, m.taxBase);
            setE3(e, 15, m.tax);
            setE3(e, 16, m.net);
            D::set(e, "E3_37", m.period);
            setE3(e, 38, m.days);
            setE3(e, 39, m.gross);
            setE3(e, 40, m.cas);
            setE3(e, 41, m.gross);
            setE3(e, 42, m.cass);
        }
        if (p.beforeYear(2021)) addReportedTax(x.insured, sp.prevStTax0);
    }
}

// The income tax of the construction regime's gross: the month's rate on the gross less the
// deduction (the bracket's for the dependants; from 2020 the line's own), the contributions,
// the union fee and the occupational pension; never below 0.
std::int64_t constructionTax(const IncomeLine& x)
{
    const PayLine& l = x.l;
    const std::int64_t gross = l.whole("salbrut") + l.whole("valoare_tichete") + l.whole("tichete_vacanta");
    std::int64_t deduction = 0;
    if (x.f.brackets) {
        const std::size_t dependants = static_cast<std::size_t>(std::clamp<std::int64_t>(x.f.dependants, 0, 4));
        for (const DeductionBracket& b : *x.f.brackets)
            if (b.dela <= gross && gross <= b.panala) {
                deduction = b.deduction[dependants];
                break;
            }
    }
    if (x.run.period.fromYear(2020)) deduction = l.whole("deducere");
    const std::int64_t base = gross - deduction - l.whole("somaj") - l.whole("cas") - l.whole("cass") - l.whole("sindicat") -
                              l.whole("pensieocupationala");
    return std::max<std::int64_t>(0, taxAtRate(x.run.month.procentimpozit, base));
}

void writeMainIncomeRow(IncomeLine& x)
{
    const Period& p = x.run.period;
    const PayLine& l = x.l;
    const SpecialRegimes& sp = x.sp;
    const MonthParameters& m = x.run.month;
    const std::int64_t salbrut = l.whole("salbrut"), tichete = l.whole("valoare_tichete"), vacanta = l.whole("tichete_vacanta"),
                       stimulente = l.whole("stimulente"), somaj = l.whole("somaj"), cas = l.whole("cas"), cass = l.whole("cass"),
                       deducere = l.whole("deducere"), sindicat = l.whole("sindicat"), pensie = l.whole("pensieocupationala"),
                       impozit = l.whole("impozit"), restituite = l.whole("tichete_restituite"),
                       diferentaCas = l.whole("diferenta_cas"), ingrijire = l.whole("suma_ingrijire_copil"),
                       cml = l.whole("suma_cml"), riskMaternal = l.jsonWhole("suma_riscmaternal"),
                       venitScutit = l.jsonWhole("venitScutit"), impScutit = l.jsonWhole("impScutit");

    pugi::xml_node e = x.append();
    D::set(e, "E3_1", x.letter);
    setE3(e, 2, x.tipAsigurat);
    setE3(e, 3, x.base ? "1" : "2");
    setE3(e, 4, "P");
    setE3(e, 8, salbrut + tichete + stimulente - x.otherGross - sp.law19Gross - sp.stsGross - sp.oug132Gross);
    setE3(e, 9, somaj + cas + cass - x.otherContrib - sp.law19Contrib - sp.stsContrib - sp.oug132Contrib);
    setE3(e, 10, tichete + vacanta);
    if (x.base) {
        setE3(e, 11, l.whole("valoarecuponpensie"));
        setE3(e, 12, deducere - sp.law19Deduction - sp.stsDeduction - sp.oug132Deduction);
        setE3(e, 13, sindicat + pensie);
    }
    // 1. the taxable base
    std::int64_t taxBase = salbrut + tichete + l.whole("tichete_cadou_salariati") + l.whole("tichete_cadou_impo") + stimulente +
                           vacanta - restituite;
    taxBase += diferentaCas - UntaxedPartOfTheGross(l, p);
    taxBase -= somaj + cas + cass + deducere + sindicat + pensie;
    taxBase -= x.otherGross - x.otherContrib;
    taxBase -= venitScutit + l.jsonWhole("cm_dinaltaluna_venitbaza");
    taxBase -= sp.law19TaxBase + sp.stsTaxBase + sp.oug132TaxBase + sp.oug132ExemptBase;
    if (!m.contributii_la_diurna) taxBase += l.whole("diferentediurna");
    if (taxBase < 0 || !l.flag("platesteimpozit")) taxBase = 0;
    setE3(e, 14, taxBase);
    // 2. the tax
    setE3(e, 15, impozit - x.otherTax - sp.law19Tax - sp.stsTax - sp.oug132Tax);
    if (p.from(2019, 4)) addReportedTax(x.insured, impozit - x.otherTax);
    // 3. the net income: the line's less the other sums' (their gross less their contributions
    // and the tax the line holds of them; a court decision's tax is not in the line)
    const std::int64_t net = salbrut + (m.sei_tichete ? tichete : 0) + vacanta + stimulente - somaj - cas - cass - impozit -
                             (x.otherGross - x.otherContrib - x.otherTax) - sp.law19Net - sp.stsNet - sp.oug132Net;
    setE3(e, 16, std::max<std::int64_t>(0, net));
    // 4. the exempt income
    if (p.fromYear(2018)) {
        if (x.reason == 0)
            setE3(e, 18, "0");
        else if (x.reason == 7 && p.from(2019, 7))
            setE3(e, 18, venitScutit - sp.oug132ExemptBase - sp.law19ExemptBase);
        else if (p.before(2019, 10))
            setE3(e, 18, salbrut + tichete + vacanta + diferentaCas - ingrijire - riskMaternal - cml - pensie - x.otherExempt18);
    }
    if (p.fromYear(2019) && p.before(2019, 10)) setE3(e, 19, "0");
    if (p.fromYear(2019) && restituite >= 1) setE3(e, 20, restituite);
    // 5. and 6. the construction regime
    if (p.fromYear(2019)) {
        if (x.reason == 7) {
            const std::int64_t tax = constructionTax(x);
            if (p.before(2019, 7))
                setE3(e, 21, tax);
            else if (p.exactly(2019, 7))
                setE3(e, 21, l.jsonWhole("impConstr_1") + l.jsonWhole("impConstr_2") + impScutit);
            else
                setE3(e, 21, tax - impozit - sp.oug132ExemptTax - sp.law19ExemptTax);
            if (p.exactly(2019, 7)) {
                if (l.jsonCondition("condConstr1")) {
                    setE3(e, 33, l.jsonWhole("vbar_1"));
                    setE3(e, 35, l.jsonWhole("impConstr_1"));
                }
                if (l.jsonCondition("condConstr2")) {
                    setE3(e, 34, l.jsonWhole("vbar_2") - l.jsonWhole("tcpl"));
                    setE3(e, 36, l.jsonWhole("impConstr_2"));
                }
                if (x.tipAsigurat == 4 || x.tipAsigurat == 6) {
                    setE3(e, 34, venitScutit);
                    setE3(e, 36, impScutit);
                }
            }
            x.exempt(true, tax - impozit);
        } else {
            setE3(e, 21, "0");
        }
    }
    // 7. reasons 1 to 4
    if (p.fromYear(2019)) {
        // the line's exempt gross less the other sums' elements report at their gross
        const std::int64_t gross2 = salbrut + tichete + vacanta + diferentaCas - ingrijire - cml - pensie - x.otherExemptGross;
        if (p.from(2019, 10)) {
            int income = 0;
            std::int64_t exemptIncome = gross2;
            switch (x.reason) {
            case 1:
                income = 23;
                exemptIncome = venitScutit;
                break;
            case 2: income = 25; break;
            case 3:
                income = 27;
                if (l.flag("platesteimpozit") && l.whole("orecercetare") >= 1) exemptIncome = venitScutit;
                break;
            case 4: income = 29; break;
            default: break;
            }
            if (income != 0) {
                setE3(e, income, exemptIncome);
                x.exempt(false, impScutit);
                setE3(e, income + 1, impScutit);
            }
        } else if (p.from(2019, 4)) {
            setE3(e, 23, x.reason != 0 && x.reason != 7 ? gross2 : 0);
        }
    }
    // 8. the month's bonuses of kinds 43 and 69
    if (p.from(2020, 3)) {
        if (x.f.bonus43) setE3(e, 43, *x.f.bonus43);
        if (x.f.bonus69) setE3(e, 44, *x.f.bonus69);
    }
}

} // namespace

void WriteIncomeSections(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const SpecialRegimes& special,
                         const PersonFacts& facts, LineSections& sections)
{
    if (run.period.beforeYear(2014)) return;
    IncomeLine x{run,
                 insured,
                 l,
                 special,
                 facts,
                 sections,
                 l.whole("motiv_scutire_impozit"),
                 l.whole("tip_asigurat"),
                 l.flag("arefunctiedebaza"),
                 sections.reportsSectionC ? "C" : sections.reportsSectionA ? "A" : "B",
                 0,
                 0,
                 0,
                 0,
                 0};
    moveEarlierIncomeSections(run, insured);
    writeOtherIncomeRows(x);
    writeSpecialRegimeRows(x);
    writeMainIncomeRow(x);
}

} // namespace rr::declarations::d112
