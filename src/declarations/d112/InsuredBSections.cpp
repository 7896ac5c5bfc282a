/*
 * Turns one pay line of an insured person into the B sections and the leave certificates' D
 * elements, and adds the matching amounts to the run's totals. WriteBSections calls the writers in
 * a fixed order over one BLineValues, where the B1 writer leaves the gross income and secondment
 * hours, the B2 and B3 writers the other days and medical days, and the B4 writer reads them. A
 * person may have several pay lines: B1, B3 and D elements are appended, while B2, B4 and B41 are
 * read back, removed and written again with the sums. Passing the same line twice would therefore
 * count it twice.
 */
#include "declarations/d112/InsuredBSections.h"
#include "declarations/d112/WholeAttribute.h"

#include "preview/ReportTexts.h"

#include <array>
#include <map>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

void setWhole(pugi::xml_node n, std::string_view name, std::int64_t value) { D::set(n, name, std::optional<std::int64_t>(value)); }

// The whole number of an attribute; 0 when absent or not a whole number.
std::int64_t wholeAttribute(pugi::xml_node node, std::string_view name) { return WholeAttribute(node, name).value_or(0); }

// hours / hours a day (a decimal), cut toward zero; 0 for a day of 0 hours.
std::int64_t cutDays(std::int64_t hours, const rr::Decimal& orepezi)
{
    // Both operands are raw decimals of the same scale, so the scale cancels out: 170 hours at 8 a
    // day are 21.25, cut to 21.
    return CutQuotient(rr::Decimal::fromInt(hours).raw(), orepezi.raw());
}

// cut(hours / hours a day + days): the days alone for a day of 0 hours.
std::int64_t cutDaysPlus(std::int64_t hours, const rr::Decimal& orepezi, std::int64_t days)
{
    if (orepezi.raw() == 0) return days;
    // The days join the quotient before the cut, which matters when they are negative: 20 hours at
    // 8 a day with -3 days give -0.5, cut to 0, while cutting 2.5 first would give -1.
    return CutQuotient(rr::Decimal::fromInt(hours).raw() + days * orepezi.raw(), orepezi.raw());
}

// The slot of a work group in the totals by group: 1, 2, any other.
std::size_t groupSlot(std::int64_t group) { return group == 1 ? 0 : group == 2 ? 1 : 2; }

// The previous values of an element about to be replaced, by name (absent ones are 0).
std::map<std::string, std::int64_t, std::less<>> previousOf(pugi::xml_node node, std::initializer_list<std::string> names)
{
    std::map<std::string, std::int64_t, std::less<>> out;
    // Every name gets an entry even without a previous element, so the first line of a person adds
    // to 0 and needs no case of its own. The values must be read before the element is removed.
    for (const std::string& n : names) out[n] = node ? wholeAttribute(node, n) : 0;
    return out;
}

} // namespace

// The norm label of a line: "N" when the hours a day, rounded, equal the norm hours, otherwise "P"
// and the rounded hours. With a norm of 8, 7.6 hours give "N" and 4 give "P4". Less than one hour
// gives "P1", since rounding 0.4 would otherwise produce "P0".
std::string NormText(const PayLine& l)
{
    const rr::Decimal orepezi = l.number("orepezi");
    const std::int64_t whole = Rounded(orepezi);
    if (whole == l.whole("orenorma")) return "N";
    if (orepezi < rr::Decimal::fromInt(1)) return "P1";
    return "P" + std::to_string(whole);
}

// Appends the main B1 line, then a second one for a whole month of leave, the B11 bases and the
// special regimes' lines. It also fills the values of `b` that the later writers read: gross
// income, secondment days and hours, the base of the zile_st days and the whole-month mark.
void WriteSectionsB1B11(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v,
                        const SpecialRegimes& sp, BLineValues& b)
{
    const Period& p = run.period;
    const MonthParameters& m = run.month;
    RunTotals& t = run.totals;
    const std::int64_t tip = l.whole("tip_asigurat"), zl = m.zilelucratoare, group = l.whole("grupamunca");
    const rr::Decimal orepezi = l.number("orepezi");
    const bool pensioner = l.flag("pensionar"), paysUnemployment = l.flag("platestesomaj");
    // Rounded only after the multiplication: 6.67 hours over 21 days are 140.07, so 140, where
    // rounding the hours first would give 147.
    const std::int64_t normHours = Rounded(orepezi * rr::Decimal::fromInt(zl));
    const std::string norm = NormText(l);
    b.grossIncome = v.grossIncome;

    // 1-5. The main contract line.
    pugi::xml_node b1 = run.document.append(insured, "asiguratB1");
    setWhole(b1, "B1_1", tip);
    D::set(b1, "B1_2", pensioner ? "1" : "0");
    D::set(b1, "B1_3", norm);
    setWhole(b1, "B1_4", l.whole("orenorma"));
    b.secondmentDays = 0;
    b.secondmentHours = 0;
    if (p.fromYear(2018)) {
        // The three regimes' gross is taken off because it belongs to their own lines below.
        setWhole(b1, "B1_5", v.grossIncome - sp.law19Gross - sp.stsGross - sp.oug132Gross);
        if (p.fromYear(2020) && l.jsonWhole("sumdetcons") >= 1) b.secondmentDays = l.whole("zile_detasare");
        // B1_6 and B1_7 add up to the month's norm hours. With 8 hours a day and 21 days the norm
        // is 168, so 152 insured hours and one secondment day give 160 and 8. The secondment hours
        // stay in `b` because the worked days of B2 and B4 count them too.
        if (b.secondmentDays >= 1) b.secondmentHours = Rounded(orepezi) * b.secondmentDays;
        setWhole(b1, "B1_6", v.insuredHours + b.secondmentHours);
        setWhole(b1, "B1_7", normHours - (v.insuredHours + b.secondmentHours));
    } else {
        // WriteSectionB4 makes the same test again for B4_14, so a change here has to be made
        // there as well. Without the guarantee B1_5 stays 0.
        const bool guarantee = m.procentgarantare != rr::Decimal() && v.sectionType != 2 && tip != 4 && l.whole("tasca") != 2;
        std::int64_t old = 0;
        if (paysUnemployment && !l.flag("efunctionarpublic") && guarantee) {
            old = l.whole("baza_somaj");
        } else if (!paysUnemployment && pensioner && guarantee) {
            old = l.whole("salbrut") + l.whole("stimulente") - l.whole("suma_cml") - l.whole("suma_cma") -
                  l.whole("suma_cmr") - l.whole("prima8") - l.whole("sumapsiho");
            if (!m.participare) old -= l.whole("participarelaprofit");
        }
        setWhole(b1, "B1_5", old);
        setWhole(b1, "B1_6", l.whole("norma_somaj"));
        setWhole(b1, "B1_7", normHours - l.whole("norma_somaj"));
    }
    const std::int64_t zileSt = l.whole("zile_st");
    if (p.beforeYear(2020)) {
        D::set(b1, "B1_8", std::optional<rr::Decimal>(orepezi * rr::Decimal::fromInt(zileSt)));
        setWhole(b1, "B1_9", zileSt);
    }
    // Multiplied before it is divided, so only the result is rounded: 5 days at a minimum wage of
    // 2000 in a month of 21 days give 476.19, so 476. The B11 line and B4_3 use this same figure.
    b.stBaseB1 = RoundedQuotient(zileSt * v.minimumWage, zl);
    std::int64_t base = l.whole("baza_somaj");
    // The regimes' lines carry these amounts in their own B1_10 under the same condition, so
    // leaving them in the base would declare them twice.
    if (paysUnemployment) base -= sp.oug132Gross + sp.law19Gross + sp.stsGross;
    const std::int64_t leaveDays = l.whole("zilecmu") + l.whole("zilecmriscu") + l.whole("zilecmbfunass") + l.whole("zilecmfambp");
    std::int64_t b10 = base;
    // Days in zile_st decide first: before 2020 their own base replaces the unemployment base,
    // from 2020 the latter stays. Only without such days can a month filled entirely by leave take
    // the leave amounts instead, and the pension base joins them when at least one of the days is
    // in zilecmu or zilecmriscu.
    if (zileSt != 0) {
        b10 = p.fromYear(2020) ? base : b.stBaseB1;
    } else if (paysUnemployment && leaveDays == zl) {
        b10 = l.whole("suma_cmu") + l.whole("suma_cmru");
        if (l.whole("zilecmu") + l.whole("zilecmriscu") >= 1) b10 += v.casBase;
    }
    setWhole(b1, "B1_10", b10);
    setWhole(b1, "B1_15", p.fromYear(2019) ? cutDays(v.insuredHours, orepezi) + b.secondmentDays : cutDays(l.whole("norma_somaj"), orepezi));

    // 6. A whole month of work-accident leave.
    b.fullMonthLeave = false;
    pugi::xml_node last = b1;
    // The two kinds of leave days must fill the month exactly: in a month of 21 days, 15 and 6
    // qualify, 15 and 5 do not. The mark set here makes WriteSectionB4 add the same pension base
    // to B4_3, unless the run says to omit it. The B11 lines then go under this second element.
    if (l.whole("zilecmbfunass") + l.whole("zilecmfambp") == zl && v.casBase - l.whole("primabruta") > 0 && tip != 25) {
        pugi::xml_node second = run.document.append(insured, "asiguratB1");
        setWhole(second, "B1_1", tip);
        D::set(second, "B1_2", "0");
        D::set(second, "B1_3", "N");
        D::set(second, "B1_4", "8");
        D::set(second, "B1_5", "0");
        D::set(second, "B1_6", "1");
        D::set(second, "B1_7", "0");
        D::set(second, "B1_8", "0");
        D::set(second, "B1_9", "0");
        setWhole(second, "B1_10", v.casBase);
        D::set(second, "B1_15", "0");
        b.fullMonthLeave = true;
        last = second;
    }

    // 7. The exempt and technical-unemployment bases, under the line written last.
    const char* byGroup4 = group == 1 ? "B11_43" : group == 2 ? "B11_42" : "B11_41";
    const char* byGroup7 = group == 1 ? "B11_73" : group == 2 ? "B11_72" : "B11_71";
    // This B11 line has to come before the others, because CountInsured looks only at the first
    // one of a section and acts on it when B11_1 is "2". It then takes B11_3 off the gross pay, so
    // the amount written here also reaches the employer's section B.
    if (l.whole("tasca") == 2) {
        pugi::xml_node k = run.document.append(last, "asiguratB11");
        D::set(k, "B11_1", "2");
        if (p.beforeYear(2018)) setWhole(k, "B11_2", l.whole("baza_somaj"));
        setWhole(k, "B11_3", v.casBase);
        // From 2018 group 3 has no exempt base by group, so its slot in the totals is not raised
        // here, while the two general totals below still are.
        if (group == 1 || group == 2 || (group == 3 && p.beforeYear(2018))) {
            setWhole(k, byGroup4, v.casBase);
            t.exemptBaseByGroup[groupSlot(group)] += v.casBase;
        }
        if (p.beforeYear(2018)) D::set(k, "B11_5", "0");
        D::set(k, "B11_6", "0");
        if ((group == 1 || group == 2) && p.beforeYear(2018)) D::set(k, byGroup7, "0");
        if (group == 3) D::set(k, "B11_71", "0");
        t.exemptUnemploymentBaseTotal += l.whole("baza_somaj");
        t.exemptCassBaseTotal += v.casBase;
    }
    if (zileSt != 0 && p.beforeYear(2020)) {
        pugi::xml_node k = run.document.append(last, "asiguratB11");
        D::set(k, "B11_1", "1");
        D::set(k, "B11_2", "0");
        setWhole(k, "B11_3", b.stBaseB1);
        D::set(k, byGroup4, "0");
        setWhole(k, "B11_5", b.stBaseB1);
        setWhole(k, "B11_6", b.stBaseB1);
        D::set(k, byGroup7, "0");
        t.stBaseTotal += b.stBaseB1;
    }
    // The amount enters two totals, the general one and that of the work group. The group total is
    // shared with the tasca 2 line above, so a pay line having both adds twice to the same slot,
    // once for each amount.
    if (const std::int64_t exempt = l.whole("scutireog6"); exempt != 0) {
        pugi::xml_node k = run.document.append(last, "asiguratB11");
        D::set(k, "B11_1", "3");
        setWhole(k, byGroup4, exempt);
        t.exemptFambpBaseTotal += exempt;
        t.exemptBaseByGroup[groupSlot(group)] += exempt;
    }

    // 8. One line per special regime.
    auto regime = [&](const char* type, const std::string& normText) {
        // The shared start of a regime line. The norm label is a parameter because the OUG 132
        // line brings its own, while the other regimes repeat that of the main line.
        pugi::xml_node r = run.document.append(insured, "asiguratB1");
        D::set(r, "B1_1", type);
        D::set(r, "B1_2", pensioner ? "1" : "0");
        D::set(r, "B1_3", normText);
        setWhole(r, "B1_4", l.whole("orenorma"));
        return r;
    };
    if (sp.hasLaw19) {
        // Types 31 and 39 both count as employee types in CountInsured, but the main line comes
        // first and has normally set the employee mark when its own type is one, so the person is
        // still counted once.
        pugi::xml_node r = regime(p.from(2020, 10) ? "39" : "31", norm);
        setWhole(r, "B1_5", sp.law19Gross);
        // Before October 2020 B1_7 is written only when the regime covers every working day of the
        // month; from then on it is written for part of a month too.
        if (sp.law19Days == zl || p.from(2020, 10)) setWhole(r, "B1_7", sp.law19Hours);
        setWhole(r, "B1_8", sp.law19Hours);
        setWhole(r, "B1_9", sp.law19Days);
        if (paysUnemployment) setWhole(r, "B1_10", sp.law19Gross);
        setWhole(r, "B1_16", sp.law19Gross);
        setWhole(r, "B1_17", sp.law19Gross);
    }
    if (sp.hasSts) {
        pugi::xml_node r = regime("33", norm);
        setWhole(r, "B1_5", sp.stsGross);
        if (sp.stsDays == zl) setWhole(r, "B1_7", sp.stsHours);
        setWhole(r, "B1_8", sp.stsHours);
        setWhole(r, "B1_9", sp.stsDays);
        if (paysUnemployment) setWhole(r, "B1_10", sp.stsGross);
        setWhole(r, "B1_16", sp.stsGross);
        setWhole(r, "B1_17", sp.stsGross);
    }
    if (sp.hasPrevSt) {
        // CountInsured lowers the insured person count for types 32 and 35 unless an employee line
        // came earlier. The main line must therefore stay ahead of this one.
        pugi::xml_node r = regime(tip == 27 ? "35" : "32", norm);
        if (paysUnemployment) setWhole(r, "B1_10", sp.prevStGross);
        setWhole(r, "B1_17", sp.prevStGross);
    }
    if (sp.hasOug132) {
        pugi::xml_node r = regime(tip == 27 ? "38" : "37", sp.oug132NormLabel);
        if (tip == 27)
            D::set(r, "B1_5", "0");
        else
            setWhole(r, "B1_5", sp.oug132Gross);
        setWhole(r, "B1_7", sp.oug132Hours);
        setWhole(r, "B1_8", sp.oug132Hours);
        setWhole(r, "B1_9", sp.oug132Days);
        if (paysUnemployment) setWhole(r, "B1_10", sp.oug132Gross);
        setWhole(r, "B1_16", sp.oug132Gross);
        setWhole(r, "B1_17", sp.oug132Gross);
        // For type 27 the regime's gross leaves the income kept in `b`, so B4_14 and the
        // work-insurance totals do not include it.
        if (tip == 27) b.grossIncome -= sp.oug132Gross;
    }
}

// The medical-leave days found in a B3 element already under the person, whichever group attribute
// holds them, or 0 without one. WriteSectionB2 calls this before WriteSectionB3 appends the
// element of the current line; called later, it could count the line's own days twice.
std::int64_t PreviousB3Days(const InsuredRun& run, pugi::xml_node insured)
{
    const pugi::xml_node b3 = run.document.child(insured, "asiguratB3");
    if (!b3) return 0;
    return wholeAttribute(b3, "B3_1") + wholeAttribute(b3, "B3_2") + wholeAttribute(b3, "B3_3");
}

// Replaces the person's B2 element by one that merges the pay line with what earlier lines
// declared. It needs the secondment hours from the B1 writer and leaves the other days for
// WriteSectionB4.
void WriteSectionB2(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v,
                    const SpecialRegimes& sp, BLineValues& b)
{
    const Period& p = run.period;
    const MonthParameters& m = run.month;
    const std::int64_t group = l.whole("grupamunca");
    const rr::Decimal orepezi = l.number("orepezi");

    // 1. The previous element, read back and removed (B2_1 kept for a line of another group).
    const pugi::xml_node old = run.document.child(insured, "asiguratB2");
    auto prev = previousOf(old, {"B2_1", "B2_7", "B2_6", "B2_5", "B2_4", "B2_3", "B2_2", "B2_6i", "B2_6f", "B2_7i", "B2_7f"});
    std::map<std::string, bool, std::less<>> present;
    // Presence is noted apart from the value, so an attribute declared as 0 is written back as 0
    // while one that was absent stays absent. This has to happen before the removal below.
    for (const auto& [name, value] : prev) present[name] = old && D::has(old, name);
    if (old) run.document.removeChild(insured, "asiguratB2");
    b.prevB3Days = PreviousB3Days(run, insured);

    // 2. The new one.
    pugi::xml_node b2 = run.document.append(insured, "asiguratB2");

    // 3. The other days.
    const std::int64_t leaveHours =
        l.whole("ore_invoire_retribuite") + l.whole("oreinvoire") + l.whole("ore_reducere") + l.whole("orestopproductie");
    // Leave hours become days by rounding: 13 hours at 8 a day are 1.625, so 2 days. The OUG 132
    // days are taken off, so the result can be negative.
    b.otherDays = RoundedQuotient(rr::Decimal::fromInt(leaveHours).raw(), orepezi.raw()) + l.whole("zlp") + l.whole("zileco") -
                  sp.oug132Days;
    // Cancels the zlp days added just above when the line counts them as a suspension.
    if (l.flag("zlp_suspendare")) b.otherDays -= l.whole("zlp");
    if (!m.suspendare_cfs) b.otherDays += l.whole("zilecfs");
    // Absence hours are cut, not rounded, and divided by the whole hours a day: 20 hours at 8 give
    // 2 days.
    if (!m.suspendare_nemotivate) b.otherDays += CutQuotient(l.whole("orenemotivate"), Rounded(orepezi));

    // 4. The worked days and the medical-leave days.
    std::int64_t worked = cutDaysPlus(l.whole("orelucrate") + v.may2011Bonus + b.secondmentHours, orepezi, b.otherDays);
    b.medicalDays = l.whole("zilecmu") + b.prevB3Days + l.whole("zilecmbfunass") + l.whole("zilecmfambp") + l.whole("zilecmriscu");
    // The other days can be negative, and so can the worked days built from them.
    if (worked < 0) worked = 0;

    // 5. The group's days, capped: worked and medical-leave days (and the days another group's
    // line declared) never exceed the month's working days.
    const char* daysName = group == 1 ? "B2_4" : group == 2 ? "B2_3" : "B2_2";
    std::int64_t otherGroups = 0;
    for (const char* n : {"B2_4", "B2_3", "B2_2"})
        if (std::string_view(n) != daysName) otherGroups += prev[n];
    std::int64_t days = worked + prev[daysName];
    // In a month of 21 days with 5 of medical leave and 6 declared by other groups, at most 10
    // remain. A line with 8 worked days after 4 earlier ones of the same group then declares 10,
    // not 12.
    if (m.zilelucratoare - b.medicalDays - otherGroups < days) days = m.zilelucratoare - b.medicalDays - otherGroups;

    // 6. The amount.
    const std::int64_t amount = v.casBase - sp.oug132Gross - sp.stsGross - sp.law19Gross;

    // 7. The group's attributes, then what another group declared before.
    const bool split = p.from(2019, 7) && run.constructionRegime;
    if (group == 1) {
        setWhole(b2, "B2_1", l.whole("indcs"));
        setWhole(b2, "B2_4", days);
        setWhole(b2, "B2_7", amount + prev["B2_7"]);
        if (split) {
            // The construction split exists only for groups 1 and 2, and suma_st is taken off the
            // "i" part alone.
            setWhole(b2, "B2_7i", l.jsonWhole("A_13i") + prev["B2_7i"] - l.whole("suma_st"));
            setWhole(b2, "B2_7f", l.jsonWhole("A_13f") + prev["B2_7f"]);
        }
    } else if (group == 2) {
        setWhole(b2, "B2_3", days);
        setWhole(b2, "B2_6", amount + prev["B2_6"]);
        if (split) {
            setWhole(b2, "B2_6i", l.jsonWhole("A_13i") + prev["B2_6i"] - l.whole("suma_st"));
            setWhole(b2, "B2_6f", l.jsonWhole("A_13f") + prev["B2_6f"]);
        }
    } else {
        setWhole(b2, "B2_2", days);
        setWhole(b2, "B2_5", amount + prev["B2_5"]);
    }
    // The new element starts empty, so what another group's line declared has to be copied back.
    // If the first line was of group 2 and this one is of group 3, B2_3 and B2_6 return unchanged
    // beside the new B2_2 and B2_5. Attributes already written are skipped, because they contain
    // their earlier value.
    const std::vector<const char*> groupOne = {"B2_1", "B2_4", "B2_7", "B2_7i", "B2_7f"};
    const std::vector<const char*> groupTwo = {"B2_3", "B2_6", "B2_6i", "B2_6f"};
    const std::vector<const char*> groupOther = {"B2_2", "B2_5"};
    for (const auto* names : {&groupOne, &groupTwo, &groupOther})
        for (const char* n : *names)
            if (present[n] && !D::has(b2, n)) setWhole(b2, n, prev[n]);
}

void WriteSectionB3(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v, bool hasMonthMedicalLeave,
                    BLineValues& b)
{
    const std::int64_t cmu = l.whole("suma_cmu"), cmru = l.whole("suma_cmru"), cma = l.whole("suma_cma"), cml = l.whole("suma_cml"),
                       cmr = l.whole("suma_cmr");
    // One leave amount other than 0 is enough for the element, and so is medical leave in the
    // month with no amount on this line. On return `b` keeps the medical days set by the B2
    // writer.
    if (cmu == 0 && cmru == 0 && cma == 0 && cml == 0 && cmr == 0 && !hasMonthMedicalLeave) return;
    pugi::xml_node b3 = run.document.append(insured, "asiguratB3");
    const std::int64_t zilecmu = l.whole("zilecmu"), bfunass = l.whole("zilecmbfunass"), fambp = l.whole("zilecmfambp"),
                       riscu = l.whole("zilecmriscu"), group = l.whole("grupamunca");
    // Only the days of this line, without those of an earlier B3. B3_6 and B3_8 together give the
    // same number.
    b.medicalDays = zilecmu + bfunass + fambp + riscu;
    setWhole(b3, group == 1 ? "B3_3" : group == 2 ? "B3_2" : "B3_1", b.medicalDays);
    setWhole(b3, "B3_4", fambp);
    setWhole(b3, "B3_6", zilecmu + bfunass);
    run.totals.fundLeaveDaysTotal += zilecmu + bfunass;
    setWhole(b3, "B3_7", v.medicalLeaveBase);
    setWhole(b3, "B3_8", fambp + riscu);
    setWhole(b3, "B3_9", cmr);
    setWhole(b3, "B3_10", cmru);
    setWhole(b3, "B3_11", run.period.fromYear(2018) ? cmr + cmru : cmr + v.medicalLeaveBase + cmru);
    setWhole(b3, "B3_12", cmu);
    setWhole(b3, "B3_13", cma + cml);
}

// Replaces the person's B4 element, and B41 where the construction split applies, with sums over
// the lines so far. The map `prev` is more than a copy of the old values: some deductions are made
// on its entries before they are added, so the order of the steps matters.
void WriteSectionB4(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v,
                    const SpecialRegimes& sp, BLineValues& b)
{
    const Period& p = run.period;
    const MonthParameters& m = run.month;
    RunTotals& t = run.totals;
    const std::int64_t tip = l.whole("tip_asigurat"), motiv = l.whole("motiv_scutire_impozit");
    const rr::Decimal orepezi = l.number("orepezi");
    const bool paysUnemployment = l.flag("platestesomaj");

    // 1. The previous element.
    std::initializer_list<std::string> names = {"B4_1",  "B4_2",  "B4_3",  "B4_4",  "B4_5",  "B4_6",  "B4_7",  "B4_8",
                                                "B4_14", "B4_17", "B4_18", "B4_19", "B4_20", "B4_21", "B4_22", "B4_23",
                                                "B4_24", "B4_25", "B4_26", "B4_27", "B4_28", "B4_29", "B4_30"};
    const pugi::xml_node old = run.document.child(insured, "asiguratB4");
    auto prev = previousOf(old, names);
    if (old) run.document.removeChild(insured, "asiguratB4");
    pugi::xml_node b4 = run.document.append(insured, "asiguratB4");

    // 2. The worked days, capped.
    std::int64_t worked = cutDaysPlus(l.whole("orelucrate") + v.may2011Bonus + b.secondmentHours, orepezi, b.otherDays) + prev["B4_1"];
    // The earlier days are added before the cap, so it holds for the person and not for the line:
    // 15 days before and 10 now, in a month of 21 with 2 of medical leave, give 19.
    if (m.zilelucratoare - b.medicalDays < worked) worked = m.zilelucratoare - b.medicalDays;
    setWhole(b4, "B4_1", worked);

    // 3. The days of technical unemployment and of the special regimes.
    if (p.from(2020, 3))
        setWhole(b4, "B4_2", prev["B4_2"] + sp.stsDays + sp.law19Days + sp.oug132Days);
    else
        setWhole(b4, "B4_2", l.whole("zile_st") + prev["B4_2"]);

    // 4. The unemployment base.
    if (l.whole("zile_st") != 0 && p.beforeYear(2020)) {
        setWhole(b4, "B4_3", prev["B4_3"] + b.stBaseB1);
    } else {
        // Added through `prev`, so that the sum below takes it in. It matches B1_10 of the second
        // B1 line written for the whole month of leave.
        if (b.fullMonthLeave && !run.omitCasBaseInB4_3) prev["B4_3"] += v.casBase;
        const std::int64_t base = l.whole("baza_somaj") + (paysUnemployment ? sp.prevStGross : 0);
        setWhole(b4, "B4_3", prev["B4_3"] + base);
    }

    // 5, 6.
    if (p.beforeYear(2018)) setWhole(b4, "B4_4", l.whole("somaj") + prev["B4_4"]);
    // the health base: from 2018 the line's own (the engine's `baza_sanatate`), before it the
    // pension base of the pay, which the health base then was
    setWhole(b4, "B4_5", prev["B4_5"] + (p.fromYear(2018) ? v.cassBase : v.casBase) + sp.prevStGross);

    // 7. The health contribution of the construction exemption.
    std::int64_t constructionCass = 0;
    if (p.fromYear(2019) && tip == 25) {
        if (motiv == 7 && (l.jsonCondition("condConstr1") || l.jsonCondition("condConstr2"))) {
            // The divisor removes both the percent and the decimal scale. At 10 percent, a health
            // base of 3000 with 500 of leave amounts gives 250.
            constructionCass = RoundedQuotient(m.procentcassangajat.raw() * (v.cassBase - l.whole("suma_cmu") - l.whole("suma_cmru")),
                                               100 * rr::Decimal::kOne);
            t.exemptCassTotal += l.whole("cass_angajator") + constructionCass + v.exemptHealthDebit - l.jsonWhole("A_12i");
            // The exempt total above must be raised first, since it takes the computed
            // contribution, while in July 2019 B4_6 takes this adjusted one.
            if (p.exactly(2019, 7)) constructionCass = l.jsonWhole("A_12tcpl") + constructionCass - l.whole("cass");
        } else {
            t.individualCassTotal -= l.whole("cass_angajator");
        }
    }

    // 8. The health contribution.
    setWhole(b4, "B4_6", l.whole("cass") + prev["B4_6"] + constructionCass + l.whole("cass_angajator") + sp.prevStCass -
                             l.jsonWhole("A_12tcpl"));

    // 9. The pension base, capped at five average wages until January 2017.
    std::int64_t pensionBase = v.casBase + v.medicalLeaveBase;
    // The cap holds over all the person's lines: with an average wage of 2500 it is 12500, so
    // after 10000 declared earlier a line of 4000 adds only 2500.
    if (p.before(2017, 2) && prev["B4_7"] + pensionBase > 5 * m.salmediu) pensionBase = 5 * m.salmediu - prev["B4_7"];

    // 10. No pension contribution.
    if ((m.tipsalarizare == 7 && l.flag("angajatextern")) || l.whole("tip_contract") == 5) {
        D::set(b4, "B4_7", "0");
        D::set(b4, "B4_8", "0");
    } else {
        // 11. The special regimes.
        std::int64_t casDeduction = 0, type27Gross = 0, type27Cas = 0;
        if (sp.hasLaw19) {
            // The regime's gross must leave B4_29 once, by one of two ways. In the last quarter of
            // 2020 it comes off `prev`, so B4_7 still includes it; in the other months the pension
            // base itself is lowered. For a first line with a base of 3000 and 1000 of this
            // regime, November 2020 gives 3000 in B4_7 and 2000 in B4_29, January 2021 gives 2000
            // in both.
            if (p.before(2020, 10) || p.fromYear(2021)) {
                pensionBase -= sp.law19Gross;
                casDeduction += sp.law19Cas;
            } else {
                prev["B4_29"] -= sp.law19Gross;
                prev["B4_30"] -= sp.law19Cas;
            }
            setWhole(b4, p.from(2020, 10) ? "B4_23" : "B4_18", sp.law19Gross);
            setWhole(b4, p.from(2020, 10) ? "B4_27" : "B4_20", sp.law19Cas);
        }
        if (sp.hasPrevSt) {
            setWhole(b4, "B4_17", sp.prevStGross);
            setWhole(b4, "B4_19", sp.prevStCas);
            // These contributions go straight to the individual totals, and B4_8 does not include
            // the pension part.
            t.individualCasTotal += sp.prevStCas;
            t.individualCassTotal += sp.prevStCass;
        }
        if (sp.hasSts && p.from(2020, 10)) {
            setWhole(b4, "B4_21", sp.stsGross);
            setWhole(b4, "B4_25", sp.stsCas);
            prev["B4_29"] -= sp.stsGross;
            prev["B4_30"] -= sp.stsCas;
        }
        if (sp.hasOug132) {
            if (tip != 27) {
                setWhole(b4, "B4_22", sp.oug132Gross);
                setWhole(b4, "B4_26", sp.oug132Cas);
            } else {
                setWhole(b4, "B4_24", sp.oug132Gross);
                setWhole(b4, "B4_28", sp.oug132Cas);
                // From 2021 the pension base below is lowered for every type, so these two sums
                // serve only the earlier years; filling them later too would deduct the same gross
                // twice from B4_7.
                if (p.beforeYear(2021)) {
                    type27Gross += sp.oug132Gross;
                    type27Cas += sp.oug132Cas;
                }
            }
            if (p.fromYear(2021)) {
                pensionBase -= sp.oug132Gross;
                casDeduction += sp.oug132Cas;
            } else {
                prev["B4_29"] -= sp.oug132Gross;
                prev["B4_30"] -= sp.oug132Cas;
            }
        }
        // 12, 13.
        setWhole(b4, "B4_7", prev["B4_7"] + pensionBase - type27Gross);
        setWhole(b4, "B4_8", l.whole("cas") + prev["B4_8"] + l.whole("cas_angajator") - casDeduction - type27Cas);
        // 14.
        if (p.from(2019, 7) && tip == 25) {
            // The amount only changes place between the two totals, so their sum stays the same.
            const std::int64_t moved = l.jsonWhole("A_14i");
            t.constructionCasTotal -= moved;
            t.individualCasTotal += moved;
        }
        // 15.
        if (p.from(2020, 10)) {
            setWhole(b4, "B4_29", prev["B4_29"] + pensionBase);
            setWhole(b4, "B4_30", prev["B4_30"] + l.whole("cas") + l.whole("cas_angajator") - casDeduction);
        }
    }

    // 16. The earlier lines' special-regime amounts carried.
    for (int n = 17; n <= 28; ++n) {
        // The steps above wrote only this line's regime amounts, so the earlier ones are added
        // here and must not be added there too. An attribute this line did not write is carried
        // when its earlier value is at least 1. B4_29 and B4_30 are outside the range because they
        // already contain theirs.
        const std::string name = "B4_" + std::to_string(n);
        if (D::has(b4, name))
            setWhole(b4, name, wholeAttribute(b4, name) + prev[name]);
        else if (prev[name] >= 1)
            setWhole(b4, name, prev[name]);
    }

    // 17. The work-insurance base (the guarantee-fund base before 2018).
    if (p.fromYear(2018)) {
        // Until June 2019 the exemption reason decides, from July 2019 the insured type. The whole
        // gross goes to one total here, and the construction split below moves part of it back
        // where needed.
        const bool construction = (motiv == 7 && p.before(2019, 7)) || (p.from(2019, 7) && tip == 25);
        (construction ? t.camConstructionBaseTotal : t.camBaseTotal) += b.grossIncome;
        setWhole(b4, "B4_14", prev["B4_14"] + b.grossIncome);
    } else {
        const bool guarantee =
            m.procentgarantare != rr::Decimal() && v.sectionType != 2 && tip != 4 && l.whole("tasca") != 2;
        const bool pensioner = l.flag("pensionar");
        bool applied = false;
        if ((paysUnemployment || pensioner) && !l.flag("efunctionarpublic") && guarantee) {
            setWhole(b4, "B4_14", prev["B4_14"] + l.whole("baza_somaj"));
            t.guaranteeBaseTotal += l.whole("baza_somaj");
            applied = true;
        }
        if (pensioner && !paysUnemployment && guarantee) {
            std::int64_t amount = l.whole("salbrut") + l.whole("stimulente") - l.whole("suma_cml") -
                                  l.whole("suma_cma") - l.whole("suma_cmr") - l.whole("prima8") - l.whole("sumapsiho");
            if (!m.participare) amount -= l.whole("participarelaprofit");
            t.guaranteeBaseTotal += amount;
            setWhole(b4, "B4_14", prev["B4_14"] + amount);
            applied = true;
        }
        // A line that adds nothing still has to carry the earlier amount, as the old element is
        // gone.
        if (!applied && prev["B4_14"] >= 1) setWhole(b4, "B4_14", prev["B4_14"]);
    }

    // 18. The construction split.
    if (!(p.from(2019, 7) && m.intraOUG144)) return;
    const pugi::xml_node old41 = run.document.child(insured, "asiguratB41");
    auto prev41 = previousOf(old41, {"B4_5i", "B4_6i", "B4_7i", "B4_8i", "B4_14i", "B4_5f", "B4_6f", "B4_7f", "B4_8f", "B4_14f",
                                     "B_81", "B_82", "SalBrut_B"});
    if (old41) run.document.removeChild(insured, "asiguratB41");
    pugi::xml_node b41 = run.document.append(insured, "asiguratB41");
    const std::int64_t gross = b.grossIncome;
    std::int64_t partI = 0, partF = 0;
    // Whatever the branch, the two parts add up to the gross. A type other than 25 is wholly in
    // the "i" part, and its gross is already in the general work-insurance total, so no total
    // changes.
    if (tip != 25) {
        partI = gross;
    } else {
        const std::int64_t cap = m.plafon_cam_constructii, tcpl = l.jsonWhole("tcpl");
        // With a cap of 30000, a gross of 34000 gives 30000 to the "f" part and 4000 to the "i"
        // part.
        if (cap > 0 && gross > cap) {
            partF = cap;
            partI = gross - cap;
        } else if (p.exactly(2019, 7)) {
            // July 2019 is split into two stretches, each with its own condition. With a share of
            // 0.4, a gross of 5000 gives 2000 and 3000; if only the second condition holds and
            // tcpl is 500, both parts end at 2500. The second stretch is the remainder, so
            // rounding loses nothing.
            const std::int64_t first = Rounded(l.jsonNumber("przl201907_1") * rr::Decimal::fromInt(gross));
            const std::int64_t second = gross - first;
            (l.jsonCondition("condConstr1") ? partF : partI) = first;
            if (l.jsonCondition("condConstr2")) {
                partF += second - tcpl;
                partI += tcpl;
            } else {
                partI += second;
            }
        } else if (motiv != 7) {
            partI = gross;
        } else {
            partF = gross - tcpl;
            partI = tcpl;
        }
        // Step 17 put the whole gross of type 25 in the construction total, so the "i" part now
        // moves to the general one.
        t.camConstructionBaseTotal -= partI;
        t.camBaseTotal += partI;
    }
    setWhole(b41, "B4_5i", l.jsonWhole("A_11i") + prev41["B4_5i"] + sp.prevStGross);
    setWhole(b41, "B4_6i", l.jsonWhole("A_12i") + prev41["B4_6i"] + sp.prevStCass);
    setWhole(b41, "B4_7i", l.jsonWhole("A_13i") + prev41["B4_7i"] - sp.law19Gross - sp.oug132Gross);
    setWhole(b41, "B4_8i", l.jsonWhole("A_14i") + prev41["B4_8i"] - sp.law19Cas - sp.oug132Cas);
    setWhole(b41, "B4_14i", prev41["B4_14i"] + partI);
    setWhole(b41, "B4_14f", prev41["B4_14f"] + partF);
    setWhole(b41, "B4_5f", l.jsonWhole("A_11f") + prev41["B4_5f"]);
    setWhole(b41, "B4_6f", l.jsonWhole("A_12f") + prev41["B4_6f"]);
    setWhole(b41, "B4_7f", l.jsonWhole("A_13f") + prev41["B4_7f"]);
    setWhole(b41, "B4_8f", l.jsonWhole("A_14f") + prev41["B4_8f"]);
    if (p.exactly(2019, 7)) {
        setWhole(b41, "B_81", l.jsonWhole("zl201907_1") + prev41["B_81"]);
        setWhole(b41, "B_82", l.jsonWhole("zl201907_2") + prev41["B_82"]);
    }
    setWhole(b41, "SalBrut_B", l.jsonWhole("SalBrut_A") + prev41["SalBrut_B"]);
}

// Appends one D element for each certificate that is not skipped and adds its days and amounts to
// the totals by category. A code that is no whole number stops the run with an error naming the
// certificate and the person; the elements and sums of the certificates before it are by then
// already in place.
void WriteLeaveCertificates(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const std::vector<LeaveCertificate>& certificates)
{
    const Period& p = run.period;
    auto& totals = run.totals.leaveCertificateTotals;
    for (const LeaveCertificate& c : certificates) {
        if (c.cod == "02" || c.cod == "03" || c.cod == "04" || c.cod == "11") continue;
        const std::string digits = trimmed(c.cod);
        std::int64_t code = 0;
        // At most nine characters, so the number cannot overflow. A sign is accepted only in front
        // and with something after it: "07" gives 7, while "-" and "7a" are refused.
        bool whole = !digits.empty() && digits.size() <= 9;
        for (std::size_t i = 0; whole && i < digits.size(); ++i) {
            if (digits[i] >= '0' && digits[i] <= '9')
                code = code * 10 + (digits[i] - '0');
            else if (!(i == 0 && (digits[i] == '-' || digits[i] == '+') && digits.size() > 1))
                whole = false;
        }
        if (whole && digits[0] == '-') code = -code;
        if (!whole)
            throw PayLineError("Certificatul de concediu medical " + trimmed(c.serie) + " " + trimmed(c.numar) + " al persoanei " +
                               l.personName() + " are codul \"" + c.cod +
                               "\", care nu este un numar intreg: corectati codul certificatului si reveniti.");

        auto add = [&](LeaveCategory k, bool daysToo) {
            LeaveCertificateSums& s = totals[k];
            ++s.count;
            if (daysToo) {
                s.nrzile += c.nrzile;
                s.zilecma += c.zilecma;
            }
            s.zilecmu += c.zilecmu;
            s.sumacmu += c.sumacmu;
            s.sumacma += c.sumacma;
        };
        // The date as one comparable number, 30 October 2020 being 20201030. A missing date gives
        // 0 and so fails the test for code 51.
        const auto issued = c.data_acord ? c.data_acord->year * 10000 + c.data_acord->month * 100 + c.data_acord->day : 0;
        if (code == 7) {
            // Code 7 enters two categories, as do the certificates of Leave11, which are in Leave1
            // as well. Adding up all the categories would count them twice.
            add(Leave2, true);
            add(Leave21, true);
        } else if (code == 10) {
            // Code 10 brings its amounts but no total or employer days, and D_15 and D_16 below
            // are 0 for the same code.
            add(Leave2, false);
        } else if (code == 8) {
            add(Leave3, true);
        } else if (code == 9 || code == 91) {
            add(Leave4, true);
        } else if (code == 15) {
            add(Leave5, true);
        } else {
            add(Leave1, true);
            if ((code == 5 && c.codcontag == "35") || (code == 51 && issued >= 20201030)) add(Leave11, true);
        }

        pugi::xml_node d = run.document.append(insured, "asiguratD");
        const std::string initialSeries = trimmed(c.seriei), initialNumber = trimmed(c.numari);
        // When the certificate has no date of its own for the initial one, the start of the
        // initial leave takes its place.
        if (p.fromYear(2019) && !initialSeries.empty()) D::set(d, "Data_CMI", c.data_cmi ? c.data_cmi : c.initialStart);
        D::set(d, "D_1", c.serie);
        D::set(d, "D_2", c.numar);
        if (!initialSeries.empty()) D::set(d, "D_3", initialSeries);
        if (!initialNumber.empty()) D::set(d, "D_4", initialNumber);
        D::set(d, "D_5", c.data_acord);
        D::set(d, "D_6", c.dela);
        D::set(d, "D_7", c.panala);
        if (!c.cnp_copil.empty()) D::set(d, "D_8", c.cnp_copil);
        D::set(d, "D_9", c.cod);
        D::set(d, "D_10", c.loc_pres);
        // Trimming serves only the test for a blank text; the value itself is passed on as it
        // came.
        if (!trimmed(c.codurgent).empty()) D::set(d, "D_11", c.codurgent);
        if (!trimmed(c.codcontag).empty()) D::set(d, "D_12", c.codcontag);
        if (!trimmed(c.nr_aviz).empty()) D::set(d, "D_13", c.nr_aviz);
        setWhole(d, "D_14", c.zilecmu);
        setWhole(d, "D_15", code == 10 ? 0 : c.zilecma);
        setWhole(d, "D_16", code == 10 ? 0 : c.nrzile);
        setWhole(d, "D_17", c.baza_calc);
        setWhole(d, "D_18", c.zi_bz_calc);
        D::set(d, "D_19", std::optional<rr::Decimal>(p.from(2011, 2) ? c.medie.round(2) : c.medie));
        setWhole(d, "D_20", c.sumacmu);
        setWhole(d, "D_21", c.sumacma);
        if (p.fromYear(2018)) D::set(d, "D_23", code == 15 ? std::string("RM") : c.cod_diagnostic);
    }
}

// Writes all the sections of one pay line. The order is fixed: B2 needs the secondment hours of
// the B1 step and must look for an earlier B3 before the new one is appended, and B4 needs the
// days left by both. The shared values live for this line only; what passes from one line to the
// next is read back from the document.
void WriteBSections(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    const SpecialRegimes& special, const PersonFacts& facts)
{
    BLineValues b;
    WriteSectionsB1B11(run, insured, line, values, special, b);
    WriteSectionB2(run, insured, line, values, special, b);
    WriteSectionB3(run, insured, line, values, facts.monthMedicalLeave, b);
    WriteSectionB4(run, insured, line, values, special, b);
    WriteLeaveCertificates(run, insured, line, facts.certificates);
}

} // namespace rr::declarations::d112
