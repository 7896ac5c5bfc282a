#include "declarations/d112/LineValues.h"

#include <algorithm>
#include <cstdio>

namespace rr::declarations::d112 {

namespace {

// Hours over the hours of a day (a decimal), cut toward zero.
std::int64_t cutDays(std::int64_t hours, const rr::Decimal& perDay) { return CutQuotient(hours * 10000, perDay.raw()); }

int groupSlot(std::int64_t grupamunca) { return grupamunca == 1 ? 0 : grupamunca == 2 ? 1 : 2; }

} // namespace

WorkingValues ComputeLineValues(const PayLine& l, const MonthParameters& p, const Period& period, const LineContext& c,
                                const SpecialRegimes& special, RunTotals& t)
{
    WorkingValues v;
    v.sectionType = c.sectionType;
    const rr::Decimal orepezi = l.number("orepezi");
    const std::int64_t orepeziWhole = Rounded(orepezi);
    const std::int64_t tip = l.whole("tip_asigurat"), motiv = l.whole("motiv_scutire_impozit");
    const std::int64_t hours4 = l.whole("orelucrate") + l.whole("oreinvoire") + l.whole("ore_invoire_retribuite") +
                                l.whole("ore_reducere");
    const std::int64_t stop = l.whole("orestopproductie");
    const bool stopCounts = period.fromYear(2020) ? stop >= 1 && l.jsonWhole("condstpprod") != 0 : true;

    // Worked days.
    v.workedDays = cutDays(hours4, orepezi) + l.whole("zileco") + l.whole("zlp");
    if (stopCounts) v.workedDays += cutDays(stop, orepezi);
    if (l.flag("zlp_suspendare")) v.workedDays -= l.whole("zlp");

    // The May 2011 bonus, the death aid.
    if (p.tipsalarizare == 1 && period.exactly(2011, 5)) v.may2011Bonus = l.whole("bonus");
    if (const std::int64_t aid = l.whole("ajutordeces"); aid != 0) {
        ++t.deathCount;
        t.deathAidTotal += aid;
    }

    // The minimum wage, the particular ones of the types 25 and 26 from 2019.
    v.minimumWage = p.salminim;
    if (period.fromYear(2019)) {
        if (tip == 25 && p.salminim_constructii > 0) v.minimumWage = p.salminim_constructii;
        if (tip == 26 && p.salminim_studii_superioare > 0) v.minimumWage = p.salminim_studii_superioare;
    }
    const bool floorApplies = period.from(2017, 8) && l.whole("exceptie_4") == 0;
    auto floor = [&]() -> std::int64_t {
        v.workedDays = std::min(v.workedDays, p.zilelucratoare);
        if (l.flag("profesorconsultant")) {
            const std::int64_t hours = l.whole("orelucrate") + stop + l.whole("ore_invoire_retribuite") +
                                       l.whole("oreinvoire") + l.whole("ore_reducere");
            return RoundedQuotient(hours * v.minimumWage, l.whole("orenormale"));
        }
        return RoundedQuotient(v.minimumWage * v.workedDays, p.zilelucratoare);
    };

    // `salbrut` holds every amount of the month once, the company aid (`ajutorunitate`), the
    // profit share and the sick pay among them; the incentives (`stimulente`) and the taxable
    // gift tickets are outside it.
    const std::int64_t salbrut = l.whole("salbrut"), stimulente = l.whole("stimulente"), cadouImpo = l.whole("tichete_cadou_impo"),
                       cma = l.whole("suma_cma"), cmr = l.whole("suma_cmr"), cml = l.whole("suma_cml"),
                       cmu = l.whole("suma_cmu"), cmru = l.whole("suma_cmru"), profit = l.whole("participarelaprofit"),
                       sumaSt = l.whole("suma_st");
    // The months the pay engine serves: every base is the engine's own column.
    const bool engineBases = period.fromYear(2018);
    const bool collectedSt = period.from(2020, 3) && sumaSt != 0 && l.jsonWhole("incasat_st") != 0;
    // The minimum base of the contributions is compared with the engine's bases, which leave
    // the tax-free slice out: the slice is no shortfall (the engine's cas_angajator likewise).
    const std::int64_t slice = engineBases ? l.whole("suma_neimpozabila") : 0;

    // The health base: from 2018 the engine's (`baza_sanatate`, the tax-free slice left out, the
    // company aid, the profit share and the sick pay as the month takes them, held once); before
    // 2018 the gross of the line less the fund's leave.
    if (l.flag("platestecass")) {
        if (engineBases) {
            v.cassBase = l.whole("baza_sanatate");
            std::int64_t floored = v.cassBase;
            if (floorApplies) floored = std::max(floored, floor() - slice);
            t.cassEmployerBaseTotal += floored;
        } else {
            const std::int64_t sum = salbrut + stimulente + cadouImpo - cma - cmr - cml - profit;
            std::int64_t floored = sum;
            if (floorApplies) floored = std::max(floored, floor());
            t.cassEmployerBaseTotal += floored;
            v.cassBase = sum;
            if (p.sanatate_profit || p.participare) {
                t.cassEmployerBaseTotal += profit;
                v.cassBase += profit;
            }
        }
    }

    // The pension base and its medical-leave part. From 2018 the engine's `baza_cas` (the slice
    // left out), split: the leave part is the sick pay the engine holds in it, the health
    // insurance's (`plusbazacas`) and the work-accident indemnities (`suma_cmr`, `suma_cmru`),
    // and the pay part the rest, so that the two parts are the base the engine's `cas` was
    // taken on. Before 2018 the line's gross and the leave base of its period.
    const bool paysCas = l.flag("platestecas") && tip != 19;
    if (engineBases)
        v.medicalLeaveBase = paysCas ? l.whole("plusbazacas") + cmr + cmru : 0;
    else
        v.medicalLeaveBase = l.whole("plusbazacas");
    if (v.medicalLeaveBase != 0) v.medicalLeaveBase += c.debitB37;
    v.exemptHealthDebit = motiv == 7 ? c.debitSanatate : 0;

    const bool externalOfType7 = p.tipsalarizare == 7 && l.flag("angajatextern");
    if (paysCas) {
        if (engineBases) {
            v.casBase = l.whole("baza_cas") - l.whole("plusbazacas") - cmr - cmru;
        } else {
            v.casBase = salbrut + stimulente - cmu - cma - cmr - cmru - cml - profit + cadouImpo;
            if (p.participare) v.casBase += profit;
            if (p.cas_la_cadou && period.beforeYear(2016))
                v.casBase += l.whole("tichete_cadou") + l.whole("tichete_cadou_salariati");
        }
        if (!externalOfType7) {
            if (collectedSt) v.casBase -= sumaSt;
            std::int64_t floored = v.casBase;
            if (floorApplies && l.whole("scutireog6") != v.casBase) floored = std::max(floored, floor() - slice);
            const int slot = groupSlot(l.whole("grupamunca"));
            t.casBaseFlooredByGroup[slot] += floored;
            t.payBaseByGroup[slot] += v.casBase;
            t.leaveBaseByGroup[slot] += v.medicalLeaveBase;
            if (collectedSt) {
                t.casBaseFlooredByGroup[2] += sumaSt;
                t.payBaseByGroup[2] += sumaSt;
            }
        }
        if (c.sectionType == 2 && period.from(2011, 7) && period.beforeYear(2012) && p.indemnizatiifarafambp)
            t.noFambpBaseTotal += v.casBase + v.medicalLeaveBase;
    }
    if (period.fromYear(2012) && !l.flag("plateste_fambp") && p.tipsalarizare != 7)
        t.noFambpBaseTotal += v.casBase + v.medicalLeaveBase;

    // The gross income, the work-insurance base of the line: from 2018 the engine's `baza_cam`
    // (the slice, the allowance the state paid and the profit share outside the month's switch
    // left out, the incentives carrying CAM and the sick pay as the month takes them in, 0 for
    // the insured types without it); before 2018 the line's gross less the fund's leave.
    if (engineBases) {
        v.grossIncome = l.whole("baza_cam");
    } else {
        v.grossIncome = salbrut + cadouImpo + stimulente - cma - cmr - cml - profit;
        if (p.participare) v.grossIncome += profit;
    }
    if (tip == 3 || tip == 4 || tip == 20) v.grossIncome = 0;

    // The insured hours.
    v.insuredHours = hours4 + (l.whole("zlp") + l.whole("zileco") + l.whole("zilecmu") + l.whole("zilecmriscu") +
                               l.whole("orel329")) * orepeziWhole;
    if (stopCounts) v.insuredHours += stop;
    if (l.flag("zlp_suspendare")) v.insuredHours -= l.whole("zlp") * orepeziWhole;
    if (!p.suspendare_cfs) v.insuredHours += l.whole("zilecfs") * orepeziWhole;
    if (!p.suspendare_nemotivate) v.insuredHours += l.whole("orenemotivate");

    // The run sums.
    t.cmrLeaveTotal += cmr;
    t.cmruLeaveTotal += cmru;
    t.diurnaDifferenceTotal += l.whole("diferentediurna");
    if (l.whole("sumapsiho") >= 1 && tip == 5) t.holidayBonusTotal += l.whole("primavacanta");

    // The tax of the line (with the other sums it holds, court decisions aside) and of its
    // first court-decision sum.
    const std::int64_t tax = l.whole("impozit");
    t.wageTaxTotal += tax + c.otherSumsTax + special.prevStTax0;
    v.workPointTax = tax + c.otherSumsTax + special.prevStTax0;

    // The contribution totals.
    if (!externalOfType7) {
        const bool constructionExempt = (period.fromYear(2019) && period.before(2019, 7) && motiv == 7) ||
                                        (period.from(2019, 7) && tip == 25);
        (constructionExempt ? t.constructionCasTotal : t.individualCasTotal) += l.whole("cas") + l.whole("cas_angajator");
    }
    t.individualCassTotal += l.whole("cass") + l.whole("cass_angajator") - v.exemptHealthDebit;
    t.employerPaidCassTotal += l.whole("cass1_angajator");
    v.riskMaternalAmount = l.jsonWhole("suma_riscmaternal");
    return v;
}

std::vector<std::pair<int, Period>> EarlierUnemploymentMonths(const Period& period, int months, bool secondOnly)
{
    std::vector<std::pair<int, Period>> out;
    for (int k = 1; k <= months && k <= 2; ++k) {
        if (k == 1 && secondOnly) continue;
        out.emplace_back(k, period.back(k));
        if (period.exactly(2020, 4)) break;
    }
    return out;
}

SpecialRegimes ReadSpecialRegimes(const PayLine& l, const Period& period, const RegimeLookups& found)
{
    SpecialRegimes s;
    const std::int64_t orepezi = Rounded(l.number("orepezi"));
    const bool exemptReason = l.whole("motiv_scutire_impozit") == 7;

    if (period.from(2020, 4)) {
        if (l.jsonWhole("suma_lg192020") >= 1) {
            s.hasLaw19 = true;
            s.law19Gross = l.jsonWhole("suma_lg192020");
            s.law19Cas = l.jsonWhole("cas_lg192020");
            s.law19Contrib = s.law19Cas + l.jsonWhole("cass_lg192020");
            s.law19Deduction = l.jsonWhole("dedeq_lg192020");
            s.law19Tax = l.jsonWhole("imp_lg192020");
            s.law19Net = l.jsonWhole("net_lg192020");
            s.law19Days = l.jsonWhole("zile_lg192020");
            if (s.law19Tax >= 1) s.law19TaxBase = s.law19Gross - s.law19Contrib - s.law19Deduction;
            s.law19Hours = orepezi * s.law19Days;
            if (exemptReason && l.jsonCondition("conditieVFC147")) {
                s.law19ExemptBase = s.law19Gross - s.law19Contrib;
                s.law19ExemptTax = l.jsonWhole("imp_lg192020_scutit");
            }
        }
        if (l.jsonWhole("suma_sts") >= 1) {
            s.hasSts = true;
            s.stsGross = l.jsonWhole("suma_sts");
            s.stsCas = l.jsonWhole("cas_sts");
            s.stsContrib = s.stsCas + l.jsonWhole("cass_sts");
            s.stsDeduction = l.jsonWhole("dedeq_sts");
            s.stsTax = l.jsonWhole("imp_sts");
            s.stsNet = l.jsonWhole("net_sts");
            s.stsDays = l.jsonWhole("zile_sts");
            if (s.stsTax >= 1) s.stsTaxBase = s.stsGross - s.stsContrib - s.stsDeduction;
            s.stsHours = orepezi * s.stsDays;
        }
    }

    // The earlier months: 25 % pension, 10 % health, 10 % tax of the rest, each rounded.
    for (int k = 1; k <= 2; ++k) {
        const auto& month = found.earlierUnemployment[static_cast<std::size_t>(k)];
        if (!month) continue;
        EarlierUnemployment& e = s.prevSt[static_cast<std::size_t>(k)];
        s.hasPrevSt = true;
        e.gross = month->first;
        e.cas = RoundedQuotient(e.gross * 25, 100);
        e.cass = RoundedQuotient(e.gross * 10, 100);
        e.contrib = e.cas + e.cass;
        e.taxBase = e.gross - e.cas - e.cass;
        e.tax = RoundedQuotient(e.taxBase * 10, 100);
        e.net = e.taxBase - e.tax;
        e.days = month->second;
        const Period p = period.back(k);
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%04d", p.month, p.year);
        e.period = text;
        s.prevStGross += e.gross;
        s.prevStCas += e.cas;
        s.prevStCass += e.cass;
        s.prevStContrib += e.contrib;
        s.prevStTaxBase += e.taxBase;
        s.prevStTax0 += e.tax;
        s.prevStNet += e.net;
    }
    s.prevSt[0] = {s.prevStGross, s.prevStCas, s.prevStCass, s.prevStContrib, s.prevStTaxBase, s.prevStTax0, s.prevStNet, 0, " "};

    if (period.from(2020, 10)) {
        s.oug132NormLabel = "P";
        if (l.jsonWhole("iforesp_oug132") != 0) {
            s.hasOug132 = true;
            s.oug132Hours = l.whole("orestopproductie");
            s.oug132Days = l.jsonWhole("zile_oug132");
            s.oug132Gross = l.jsonWhole("suma_oug132");
            s.oug132Cas = l.jsonWhole("cas_oug132");
            s.oug132Contrib = s.oug132Cas + l.jsonWhole("cass_oug132");
            s.oug132Deduction = l.jsonWhole("dedeq_oug132");
            s.oug132Tax = l.jsonWhole("imp_oug132");
            s.oug132Net = l.jsonWhole("net_oug132");
            if (s.oug132Tax >= 1) s.oug132TaxBase = s.oug132Gross - s.oug132Contrib - s.oug132Deduction;
            if (exemptReason && l.jsonCondition("conditieVFC132")) {
                s.oug132ExemptBase = s.oug132Gross - s.oug132Contrib;
                s.oug132ExemptTax = l.jsonWhole("imp_oug132_scutit");
            }
            if (found.decisionNorm) s.oug132NormLabel += *found.decisionNorm;
        }
    }
    return s;
}

} // namespace rr::declarations::d112
