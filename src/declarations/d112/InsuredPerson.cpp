/*
 * Turns each pay line into XML under the `asigurat` element of its person, found by trimmed code
 * or created for the first line of that code. Identity, secondments and dependants are written
 * once, at creation; each line then adds a section C, a section A (with A1 under the construction
 * regime) or the B sections, and after that its income sections. The sections share the
 * `InsuredRun`: its document, its map of persons and its run totals, which are raised while the
 * attributes are written. Because of that, a line must be processed exactly once, and the order of
 * the calls matters.
 */
#include "declarations/d112/InsuredPerson.h"

#include "declarations/d112/InsuredBSections.h"
#include "declarations/d112/InsuredIncomeSections.h"
#include "declarations/d112/WholeAttribute.h"

#include "preview/ReportTexts.h"

#include <cstdio>

namespace rr::declarations::d112 {

// Changes the line in place, so it has to run once per line and before any section reads it; a
// second run would add the same sums again.
void IncludeOtherSums(PayLine& line, const OtherIncome& other)
{
    const std::int64_t tip = line.whole("tip_asigurat");
    for (const OtherIncomeRow& o : other.rows) {
        // The same amount goes into all four columns: a sum of 500 raises the gross and each of
        // the three bases by 500.
        for (const char* column : {"salbrut", "baza_somaj", "baza_cas", "baza_sanatate"}) line.include(column, o.suma);
        // the work-insurance base, as the contributions owed take it: not for the insured types
        // the engine gives none
        if (tip != 3 && tip != 4 && tip != 20) line.include("baza_cam", o.suma);
        line.include("somaj", o.somaj);
        line.include("cas", o.pensie);
        line.include("cass", o.sanatate);
        if (o.tip != 10) {
            line.include("impozit", o.impozit);
            line.include("venitdebaza", o.venitbazacalcul);
        }
    }
}

namespace {

using D = DeclarationDocument;

std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

// A date column ("YYYY-MM-DD..."); nothing when empty or not a date.
std::optional<DeclarationDate> dateOf(const std::string& text)
{
    // At least ten characters and three numbers are needed. Whatever follows the day, such as a
    // time, is ignored: "2020-03-15 00:00:00" gives day 15, month 3, year 2020, passed day first.
    int y = 0, m = 0, d = 0;
    if (text.size() < 10 || std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
    return DeclarationDate{d, m, y};
}

// Treats a missing text and a blank one alike, so a column holding only spaces does not count as a
// previous identity.
std::optional<std::string> nonEmpty(const std::optional<std::string>& s)
{
    if (!s) return std::nullopt;
    std::string t = trimmed(*s);
    if (t.empty()) return std::nullopt;
    return t;
}

// Runs only for the first line of a code, so the person's flags come from that line alone; later
// lines of the same person do not change them.
void writeIdentity(InsuredRun& run, pugi::xml_node a, const PayLine& l, const SpecialRegimes& special, const PersonFacts& f)
{
    const Period& p = run.period;
    const std::string cnp = l.cnp();
    D::set(a, "cnpAsig", trimmed(cnp));
    // The counter is a reference held by the run, so the numbering goes on from person to person;
    // the person takes the current value and the next one finds it raised by one.
    D::set(a, "idAsig", run.nextIdAsig++);
    if (!cnp.empty() && cnp[0] == '9') D::set(a, "cisAsig", trimmed(cnp));
    D::set(a, "numeAsig", trimmed(l.text("nume")));
    D::set(a, "prenAsig", trimmed(l.text("prenume")));
    if (run.corrective) {
        D::set(a, "cnpAnt", nonEmpty(f.cnpvechi));
        D::set(a, "numeAnt", nonEmpty(f.numevechi));
        D::set(a, "prenAnt", nonEmpty(f.prenumevechi));
    }
    if (const auto hired = dateOf(l.text("dataangajarii"))) {
        // Someone hired earlier who had pay rows last month with a net of 0, and who now has a net
        // of at least 1 or `hasPrevSt`, is reported as starting on the first of this month. Hired
        // on 10 March 2015 and back in May 2020 gives 1 May 2020. Someone hired this month keeps
        // the real date.
        const bool hiredThisMonth = hired->month == p.month && hired->year == p.year;
        const bool returns = !hiredThisMonth && f.paidLastMonth && f.lastMonthNet == 0 &&
                             (l.whole("salnet") >= 1 || special.hasPrevSt);
        D::set(a, "dataAng", returns ? DeclarationDate{1, p.month, p.year} : *hired);
    }
    D::set(a, "dataSf", dateOf(l.text("dataplecarii")));
    // a house not found leaves casaSn out: the validation then names the person
    D::set(a, "casaSn", f.house ? std::optional<std::string>(trimmed(*f.house)) : std::nullopt);
    const std::int64_t tip = l.whole("tip_asigurat"), motiv = l.whole("motiv_scutire_impozit");
    if (p.fromYear(2012))
        D::set(a, "asigCI", l.flag("plateste_cci") ? 1 : 2);
    else
        D::set(a, "asigCI", l.flag("platestecass") && tip != 4 ? 1 : 2);
    // Before 2020 a line with `zile_st` days does not count as insured for unemployment even if it
    // pays; from 2020 those days no longer matter. The result sets the flag here and also decides
    // the totals at the end of this method.
    const bool unemployment = l.flag("platestesomaj") && (l.whole("zile_st") == 0 || p.fromYear(2020));
    D::set(a, "asigSO", unemployment ? 1 : 2);
    // Reason 7 is written in every period, the other values only from October 2017 and only when
    // the line pays no income tax.
    if (motiv == 7 || (p.from(2017, 10) && !l.flag("platesteimpozit"))) D::set(a, "asigScu", std::optional<std::int64_t>(motiv));
    if (l.whole("exceptie_4") >= 1 && p.from(2018, 4) && p.before(2020, 1)) D::set(a, "asigExc", 1);
    // Starts at 0 because the income sections written later bring it up to the tax they report.
    if (p.from(2019, 4)) D::set(a, "Timp_E3", 0);
    if (p.from(2020, 6) && !f.beneficiaries.empty()) {
        D::set(a, "Tcota_E4", std::optional<rr::Decimal>(ShareTotal(f.beneficiaries)));
        D::set(a, "Tsuma_E4", 0);
    }

    // Counts the first line only; `WriteInsuredLine` adds the figures of the later ones. For type
    // 19 the contribution is counted, but neither the base nor the code.
    if (unemployment) {
        run.totals.individualUnemploymentTotal += l.whole("somaj");
        if (tip != 19) {
            run.totals.unemploymentBaseTotal += l.whole("baza_somaj");
            run.unemploymentCodes.push_back(cnp);
        }
    }
}

// Where the secondments go depends on the period. From October 2019 to March 2020 the first one is
// written as attributes of the person; from April 2020 the person keeps only the payment flags of
// the first, and each secondment gets its own `det1` element after the dependants.
void writeSecondmentAndDependants(InsuredRun& run, pugi::xml_node a, const PersonFacts& f)
{
    const Period& p = run.period;
    auto flags = [](pugi::xml_node n, const Secondment& s) {
        if (s.paysCas) D::set(n, "plata_CAS", 1);
        if (s.paysCass) D::set(n, "plata_CASS", 1);
        if (s.paysCam) D::set(n, "plata_CAM", 1);
    };
    auto secondment = [](pugi::xml_node n, const Secondment& s) {
        D::set(n, "detasat", std::optional<std::int64_t>(s.kind));
        if (!s.fiscalCode.empty()) D::set(n, "cif_detasat", s.fiscalCode);
        D::set(n, "dataD1", std::optional<DeclarationDate>(s.from));
        D::set(n, "dataD2", std::optional<DeclarationDate>(s.to));
        // The state, its kind and the agreement are written only for kinds 3 and above.
        if (s.kind >= 3) {
            D::set(n, "bifa_stat", std::optional<std::int64_t>(s.stateKind));
            D::set(n, "stat_detasat", s.state);
            D::set(n, "acord_stat", s.agreement ? 1 : 2);
        }
    };
    const bool secondments = p.from(2019, 10) && !f.secondments.empty();
    if (secondments) {
        if (p.from(2020, 4)) {
            flags(a, f.secondments.front());
        } else {
            secondment(a, f.secondments.front());
            // In this earlier form the payment flags too are limited to kinds 3 and above, unlike
            // the branch for April 2020 onwards.
            if (f.secondments.front().kind >= 3) flags(a, f.secondments.front());
        }
    }
    // Counts the elements written, not the entries looked at, so children and unreported
    // dependants do not use up the three places: a child, a spouse and another dependant, all
    // reported, give two elements, "S" and "P".
    int written = 0;
    for (const CoInsured& c : f.coInsured) {
        if (written == 3) break;
        if (!c.reported || c.kind == 2) continue;
        pugi::xml_node n = run.document.append(a, "coAsigurati");
        D::set(n, "tip", c.kind == 1 ? "S" : "P");
        D::set(n, "cnp", c.cnp);
        D::set(n, "nume", c.nume);
        D::set(n, "prenume", c.prenume);
        ++written;
    }
    // At most five `det1` elements are written; the first secondment is among them, although its
    // flags are already on the person.
    if (secondments && p.from(2020, 4))
        for (std::size_t i = 0; i < f.secondments.size() && i < 5; ++i) secondment(run.document.append(a, "det1"), f.secondments[i]);
}

// A later line of a person reported in A: the A becomes B1, B2 and B4.
void turnAIntoB(InsuredRun& run, pugi::xml_node a, const PayLine& l)
{
    // Without a section A there is nothing to turn. That is the case for a person who began with B
    // or C, and also from the third line on, because the second one removed the A.
    pugi::xml_node sectionA = run.document.child(a, "asiguratA");
    if (!sectionA) return;
    if (!WholeAttribute(sectionA, "A_10")) run.warn(DuplicateLinesMessage(l.personName()));
    const std::optional<std::int64_t> a9 = WholeAttribute(sectionA, "A_9");
    auto copy = [&](pugi::xml_node to, const char* name, const char* from) { D::set(to, name, D::get(sectionA, from)); };
    pugi::xml_node b1 = run.document.append(a, "asiguratB1");
    // The first seven attributes keep their numbers: A_1 becomes B1_1, and so on up to A_7 and
    // B1_7.
    for (int i = 1; i <= 7; ++i)
        copy(b1, ("B1_" + std::to_string(i)).c_str(), ("A_" + std::to_string(i)).c_str());
    D::set(b1, "B1_8", 0);
    D::set(b1, "B1_9", 0);
    D::set(b1, "B1_10", a9);
    // One A value can feed several sections: an A_8 of 21 ends up in B1_15, B2_2 and B4_1.
    copy(b1, "B1_15", "A_8");
    pugi::xml_node b2 = run.document.append(a, "asiguratB2");
    copy(b2, "B2_2", "A_8");
    copy(b2, "B2_5", "A_13");
    pugi::xml_node b4 = run.document.append(a, "asiguratB4");
    copy(b4, "B4_1", "A_8");
    D::set(b4, "B4_3", a9);
    copy(b4, "B4_4", "A_10");
    copy(b4, "B4_5", "A_11");
    copy(b4, "B4_6", "A_12");
    copy(b4, "B4_7", "A_13");
    copy(b4, "B4_8", "A_14");
    copy(b4, "B4_14", "A_5");
    // the pension base and contribution of the whole month, which the later lines add to
    if (run.period.from(2020, 10)) {
        copy(b4, "B4_29", "A_13");
        copy(b4, "B4_30", "A_14");
    }
    // Must stay last, since every copy above reads from the section removed here.
    run.document.removeChild(a, "asiguratA");
}

} // namespace

std::string DuplicateLinesMessage(const std::string& personName)
{
    return "EROARE campuri nule!!! \n\r\n\rPersoana cu probeme in inregistrari este: " + personName +
           "\n\rPosibila rezolvare 9.5.D Eliminare inregistrari dulicat";
}

LineSections WriteInsuredLine(InsuredRun& run, const PayLine& l, const WorkingValues& v, const SpecialRegimes& special,
                              const PersonFacts& f)
{
    LineSections out;
    // The map is keyed by the trimmed code, so the same code with and without padding leads to one
    // person.
    const std::string code = trimmed(l.cnp());
    auto found = run.byCode.find(code);
    if (found != run.byCode.end()) {
        // A section A left by an earlier line has to become B sections before this line adds its
        // own, and this line's unemployment figures join the totals here because `writeIdentity`
        // is not called again.
        out.repeat = true;
        out.insured = found->second;
        turnAIntoB(run, out.insured, l);
        run.totals.unemploymentBaseTotal += l.whole("baza_somaj");
        run.totals.individualUnemploymentTotal += l.whole("somaj");
    } else {
        out.insured = run.document.append(run.document.root(), "asigurat");
        // The stored node is a light handle to the element in the document, so later lines write
        // into the same `asigurat`.
        run.byCode.emplace(code, out.insured);
        writeIdentity(run, out.insured, l, special, f);
        writeSecondmentAndDependants(run, out.insured, f);
    }

    // The section path.
    out.hasMonthMedicalLeave = f.monthMedicalLeave;
    // Starts from yes for a first line and is then struck out by any single condition below; a
    // line keeps section A only if it passes them all.
    out.reportsSectionA = !out.repeat;
    for (const char* leave : {"suma_cmu", "suma_cmru", "suma_cma", "suma_cml", "suma_cmr"})
        if (l.whole(leave) != 0) out.reportsSectionA = false;
    // A known second contract sends even the first line to the B sections, which spares turning an
    // A later. Work group 3 is the only one accepted.
    if (out.hasMonthMedicalLeave || l.whole("grupamunca") != 3 || l.whole("tasca") == 2 || l.whole("zile_st") != 0 ||
        special.hasLaw19 || special.hasSts || special.hasPrevSt || special.hasOug132 || l.whole("scutireog6") != 0 ||
        f.otherContract)
        out.reportsSectionA = false;

    // Tested first, so before October 2017 a type 19 line goes to section C even when it repeats a
    // person or would qualify for A.
    if (l.whole("tip_asigurat") == 19 && run.period.before(2017, 10)) {
        out.reportsSectionA = false;
        WriteSectionC(run, out.insured, l, out);
    } else if (out.reportsSectionA) {
        WriteSectionA(run, out.insured, l, v, out);
        if (run.period.from(2019, 7) && run.constructionRegime) WriteSectionA1(run, out.insured, l, v, special);
    } else {
        WriteBSections(run, out.insured, l, v, special, f);
    }
    // The clock is read only when the caller asked for the timing; otherwise the start value is a
    // placeholder that is not used.
    const auto started = run.incomeSectionsTime ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    WriteSectionsE1E2(run, out.insured, l, special, f.otherIncome);
    WriteIncomeSections(run, out.insured, l, special, f, out);
    if (run.incomeSectionsTime) *run.incomeSectionsTime += std::chrono::steady_clock::now() - started;
    return out;
}

// Fills section A and raises the run totals with the same figures. A_6, A_7 and A_8 are first set
// by the general rules and may be set again by the suspension and `profesorconsultant` blocks, so
// those blocks must come after them.
void WriteSectionA(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v, LineSections& sections)
{
    const Period& p = run.period;
    const MonthParameters& m = run.month;
    RunTotals& t = run.totals;
    pugi::xml_node a = run.document.append(insured, "asiguratA");
    const std::int64_t tip = l.whole("tip_asigurat"), motiv = l.whole("motiv_scutire_impozit");
    const rr::Decimal orepezi = l.number("orepezi");
    const std::int64_t orepeziWhole = Rounded(orepezi);
    auto setWhole = [&](const char* name, std::int64_t value) { D::set(a, name, std::optional<std::int64_t>(value)); };

    setWhole("A_1", tip);
    D::set(a, "A_2", l.flag("pensionar") ? "1" : "0");
    // Compares the rounded hours a day with the norm: 8 of 8 gives "N", 6 of 8 gives "P6". Less
    // than one hour gives "P1", because 0.4 would otherwise round to "P0".
    if (orepeziWhole == l.whole("orenorma"))
        D::set(a, "A_3", "N");
    else
        D::set(a, "A_3", orepezi < rr::Decimal::fromInt(1) ? std::string("P1") : "P" + std::to_string(orepeziWhole));
    setWhole("A_4", l.whole("orenorma"));
    const bool guarantee = m.procentgarantare != rr::Decimal();
    // Cannot meet the other guarantee branch below on the same line: before 2012 that one wants a
    // line that does not pay unemployment, this one a line that does. So the guarantee total takes
    // one base per line.
    if (p.beforeYear(2012) && l.flag("platestesomaj") && !l.flag("efunctionarpublic") && guarantee && v.sectionType != 2 &&
        tip != 4) {
        setWhole("A_5", l.whole("baza_somaj"));
        t.guaranteeBaseTotal += l.whole("baza_somaj");
    }
    // The norm hours of the month: (working days - days before hire) x hours a day, rounded.
    const std::int64_t normHours = Cut(rr::Decimal::fromInt(m.zilelucratoare - l.whole("zilenel")) * orepezi + rr::Decimal::fromRaw(5000));
    // Both stay 0 unless the 2020 secondment case applies, so the formulas for A_6, A_7 and A_8
    // need no separate branch.
    std::int64_t secondmentDays = 0, secondmentHours = 0;
    if (p.fromYear(2018)) {
        // Chooses which work-insurance total takes the whole gross. For type 25 under the
        // construction regime, `WriteSectionA1` later moves part of it to the general total.
        const bool construction = (motiv == 7 && p.before(2019, 7)) || (p.from(2019, 7) && tip == 25);
        (construction ? t.camConstructionBaseTotal : t.camBaseTotal) += v.grossIncome;
        setWhole("A_5", v.grossIncome);
        // Secondment days count as insured time: 5 days at 8 hours add 40 hours to A_6, take 40
        // from A_7 and add 5 days to A_8.
        if (l.jsonWhole("sumdetcons") >= 1 && p.fromYear(2020)) {
            secondmentDays = l.whole("zile_detasare");
            if (secondmentDays >= 1) secondmentHours = secondmentDays * orepeziWhole;
        }
        setWhole("A_6", v.insuredHours + secondmentHours);
        setWhole("A_7", normHours - (v.insuredHours + secondmentHours));
    } else {
        // Decides whether the insured hours are built from the line's hours and days or taken
        // ready from `norma_somaj`: before 2012 for pensioners who do not pay unemployment, from
        // 2012 by `plateste_garantare`.
        const bool hoursRule = p.beforeYear(2012) ? l.flag("pensionar") && !l.flag("platestesomaj") : l.flag("plateste_garantare");
        if (hoursRule) {
            if (guarantee && (p.fromYear(2012) ? l.flag("plateste_garantare") : v.sectionType != 2 && tip != 4)) {
                std::int64_t gross = l.whole("salbrut") + l.whole("tichete_cadou_impo") + l.whole("stimulente") -
                                     l.whole("suma_cml") - l.whole("suma_cma") - l.whole("suma_cmr") - l.whole("prima8") -
                                     l.whole("sumapsiho");
                // Profit sharing stays in the base only when the month's `participare` is set.
                if (!m.participare) gross -= l.whole("participarelaprofit");
                setWhole("A_5", gross);
                t.guaranteeBaseTotal += gross;
            }
            const std::int64_t hours = l.whole("orelucrate") + v.may2011Bonus + l.whole("orestopproductie") +
                                       l.whole("ore_invoire_retribuite") + l.whole("oreinvoire") + l.whole("ore_reducere");
            const std::int64_t days = l.whole("zileco") + l.whole("zilecmu") + l.whole("zilecmriscu") + l.whole("zlp");
            // Days are turned into hours and the fraction is dropped: 3 days at 7.5 hours make
            // 22.5, so 22 is added to the hours.
            const std::int64_t insured = hours + Cut(rr::Decimal::fromInt(days) * orepezi);
            setWhole("A_6", insured);
            setWhole("A_7", normHours - insured);
        } else {
            setWhole("A_6", l.whole("norma_somaj"));
            setWhole("A_7", normHours - l.whole("norma_somaj"));
        }
    }
    if (p.fromYear(2019) && l.whole("tip_contract") == 5)
        D::set(a, "A_8", "0");
    else
        setWhole("A_8", v.workedDays + secondmentDays);
    // the unexcused hours in days (a day of 0 hours counts 0)
    const std::int64_t unexcused = CutQuotient(l.number("orenemotivate").raw(), orepezi.raw());
    // Here A_8 is counted down from the month's working days instead of taken from the days
    // worked. It replaces the value set above, even the "0" of contract type 5.
    if (l.flag("zlp_suspendare"))
        setWhole("A_8", m.zilelucratoare - l.whole("zlp") - l.whole("zilenel") - l.whole("zilecfs") - l.whole("zile_crestere_copil") -
                            l.whole("zile_detasare") - l.whole("zilecmneplatit") - unexcused);
    // The hours worked stand as they are, and A_7 is what remains of `orenormale`. With no hours
    // worked all three values are zero.
    if (l.flag("profesorconsultant")) {
        if (l.whole("orelucrate") != 0) {
            // Rounds where the suspension case cuts: 14 unexcused hours at 8 a day are 1.75 days,
            // which count as 2 here and as 1 there.
            const std::int64_t unexcusedRounded = RoundedQuotient(l.number("orenemotivate").raw(), orepezi.raw());
            setWhole("A_6", l.whole("orelucrate"));
            setWhole("A_7", l.whole("orenormale") - l.whole("orelucrate"));
            setWhole("A_8", m.zilelucratoare - l.whole("zilenel") - l.whole("zilecfs") - l.whole("zile_crestere_copil") -
                                l.whole("zile_detasare") - unexcusedRounded);
        } else {
            D::set(a, "A_6", "0");
            D::set(a, "A_7", "0");
            D::set(a, "A_8", "0");
        }
    }
    setWhole("A_9", l.whole("baza_somaj"));
    if (p.beforeYear(2018)) setWhole("A_10", l.whole("somaj"));
    setWhole("A_11", v.cassBase);
    if (p.fromYear(2019) && tip == 25) {
        const bool exempt = motiv == 7 && (l.jsonCondition("condConstr1") || l.jsonCondition("condConstr2"));
        if (exempt) {
            // The percentage is held with four decimals, hence the division by 10000 and then by
            // 100. A rate of 10 has the raw value 100000; on a base of 3000 this gives 300000000 /
            // 1000000 = 300.
            sections.constructionCass = RoundedQuotient(m.procentcassangajat.raw() * v.cassBase, 100 * 10000);
            // The exempt total must take the full contribution first, because the next line
            // reduces it for July 2019.
            t.exemptCassTotal += l.whole("cass_angajator") + v.exemptHealthDebit + sections.constructionCass - l.jsonWhole("A_12i");
            if (p.exactly(2019, 7)) sections.constructionCass = sections.constructionCass - l.whole("cass") + l.jsonWhole("A_12tcpl");
        } else if (p.fromYear(2020)) {
            t.individualCassTotal -= l.whole("cass_angajator");
        }
    }
    // `constructionCass` is 0 unless the exemption applied, so one formula serves every line.
    setWhole("A_12", l.whole("cass") + sections.constructionCass + l.whole("cass_angajator") + l.whole("cass1_angajator") -
                         l.jsonWhole("A_12tcpl"));
    // These lines report zero pension base and contribution and leave the pension totals alone.
    const bool noPension = (m.tipsalarizare == 7 && l.flag("angajatextern")) || l.whole("tip_contract") == 5;
    if (noPension) {
        D::set(a, "A_13", "0");
        D::set(a, "A_14", "0");
        if (p.before(2017, 10)) D::set(a, "A_20", "0");
    } else {
        // The `cm_dinaltaluna` part is left out of the base, and its contribution out of both A_14
        // and the run total. A base of 5000 with 400 of it gives 4600.
        setWhole("A_13", l.whole("baza_cas") - l.jsonWhole("cm_dinaltaluna"));
        if (p.from(2019, 7) && tip == 25) {
            // Moves the A_14i part from the construction total to the individual one; the sum of
            // the two does not change.
            const std::int64_t moved = l.jsonWhole("A_14i");
            t.constructionCasTotal -= moved;
            t.individualCasTotal += moved;
        }
        t.individualCasTotal -= l.jsonWhole("cm_dinaltaluna_cas");
        setWhole("A_14", l.whole("cas") + l.whole("cas_angajator") - l.jsonWhole("cm_dinaltaluna_cas"));
        if (p.before(2017, 10)) setWhole("A_20", l.whole("baza_cas") >= 1 ? v.cassBase : 0);
    }
}

// Each contribution has its own flag: only when it is set are its attributes written or its totals
// raised. The line itself is counted whatever the flags say.
void WriteSectionC(InsuredRun& run, pugi::xml_node insured, const PayLine& l, LineSections& sections)
{
    RunTotals& t = run.totals;
    pugi::xml_node c = run.document.append(insured, "asiguratC");
    auto setWhole = [&](const char* name, std::int64_t value) { D::set(c, name, std::optional<std::int64_t>(value)); };
    D::set(c, "C_1", "19");
    D::set(c, "C_2", "0");
    // The gross without three leave amounts. It is the base in the work-accident, pension and
    // `plateste_cci` totals and in C_19, while C_10 takes the line's own `baza_cas`.
    const std::int64_t g = l.whole("salbrut") - l.whole("suma_cma") - l.whole("suma_cmr") - l.whole("suma_cml");
    if (l.flag("plateste_fambp")) t.contractorFambpBaseTotal += g;
    if (l.flag("platestesomaj")) {
        setWhole("C_6", l.whole("baza_somaj"));
        setWhole("C_7", l.whole("somaj"));
        t.contractorUnemploymentBaseTotal += l.whole("baza_somaj");
        ++t.contractorUnemploymentCount;
    }
    if (l.flag("platestecass")) {
        setWhole("C_8", l.whole("baza_sanatate"));
        setWhole("C_9", l.whole("cass"));
    }
    if (l.flag("platestecas")) {
        setWhole("C_10", l.whole("baza_cas"));
        setWhole("C_11", l.whole("cas"));
        setWhole("C_19", g);
        t.contractorCasBaseTotal += g;
        ++t.contractorCasCount;
    }
    // Feeds the totals only; no attribute of the section comes from it.
    if (l.flag("plateste_cci")) {
        ++t.contractorCciCount;
        t.contractorCciBaseTotal += g;
    }
    sections.reportsSectionC = true;
    ++t.contractorCount;
}

// Splits the gross into A_5i and A_5f, which together always make the gross. It must run after
// `WriteSectionA`, which has already put the whole gross in one of the work-insurance totals.
void WriteSectionA1(InsuredRun& run, pugi::xml_node insured, const PayLine& l, const WorkingValues& v, const SpecialRegimes& special)
{
    const Period& p = run.period;
    RunTotals& t = run.totals;
    pugi::xml_node a1 = run.document.append(insured, "asiguratA1");
    auto json = [&](const char* key) { D::set(a1, key, std::optional<std::int64_t>(l.jsonWhole(key))); };
    for (const char* key : {"A_11i", "A_12i", "A_13i", "A_14i"}) json(key);
    const std::int64_t gross = v.grossIncome;
    // For other types the gross is already in the general total, so nothing is moved.
    if (l.whole("tip_asigurat") != 25) {
        D::set(a1, "A_5i", std::optional<std::int64_t>(gross));
        D::set(a1, "A_5f", "0");
    } else {
        std::int64_t i = 0, f = 0;
        const std::int64_t cap = run.month.plafon_cam_constructii;
        const std::int64_t tcpl = l.jsonWhole("tcpl");
        // Tested first, so it overrides the July split and the exemption reason. With a cap of
        // 30000, a gross of 35000 gives f = 30000 and i = 5000; a cap of 0 turns the rule off.
        if (cap > 0 && gross > cap) {
            f = cap;
            i = gross - cap;
        } else if (p.exactly(2019, 7)) {
            // Only the first part is rounded and the second is the remainder, so no leu is lost:
            // 0.35 of 5001 is 1750.35, giving 1750 and 3251.
            const std::int64_t first = Rounded(l.jsonNumber("przl201907_1") * rr::Decimal::fromInt(gross));
            const std::int64_t second = gross - first;
            (l.jsonCondition("condConstr1") ? f : i) = first;
            // When the second part qualifies it goes to f, except for `tcpl`, which stays in i: a
            // second part of 3251 with a `tcpl` of 251 adds 3000 to f and 251 to i.
            if (l.jsonCondition("condConstr2")) {
                f = f + second - tcpl;
                i = i + tcpl;
            } else {
                i = i + second;
            }
        } else if (l.whole("motiv_scutire_impozit") != 7) {
            i = gross;
        } else {
            f = gross;
            // In these cases `tcpl` does not share the exemption: a gross of 6000 with a `tcpl` of
            // 800 ends as f = 5200 and i = 800.
            if ((l.jsonWhole("sumdetcons") >= 1 && p.fromYear(2020)) || (p.from(2020, 4) && special.law19Gross >= 1) ||
                special.stsGross >= 1) {
                f -= tcpl;
                i += tcpl;
            }
        }
        // `WriteSectionA` counted the whole gross as construction; the i part is moved to the
        // general total, leaving only f behind.
        t.camConstructionBaseTotal -= i;
        t.camBaseTotal += i;
        D::set(a1, "A_5i", std::optional<std::int64_t>(i));
        D::set(a1, "A_5f", std::optional<std::int64_t>(f));
    }
    for (const char* key : {"A_11f", "A_12f", "A_13f", "A_14f"}) json(key);
    if (p.exactly(2019, 7)) {
        D::set(a1, "A_81", std::optional<std::int64_t>(l.jsonWhole("zl201907_1")));
        D::set(a1, "A_82", std::optional<std::int64_t>(l.jsonWhole("zl201907_2")));
    }
    json("SalBrut_A");
}

} // namespace rr::declarations::d112
