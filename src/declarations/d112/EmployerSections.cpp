#include "declarations/d112/EmployerSections.h"

#include "declarations/d112/PayLine.h"

#include "preview/ReportTexts.h"

#include <algorithm>
#include <map>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;

std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

void set(pugi::xml_node n, const char* name, std::int64_t v) { D::set(n, name, std::optional<std::int64_t>(v)); }

} // namespace

std::int64_t WriteEmployerSectionA(const DeclarationDocument& document, const Period& period,
                                   const std::vector<ObligationRow>& rows, const RunTotals& t)
{
    pugi::xml_node employer = document.employer();
    std::int64_t total = 0;
    for (const ObligationRow& r : rows) {
        const std::int64_t due = r.datorata(), deductible = r.deductibila();
        if (due == 0 && deductible == 0 && !r.valNul) continue;
        pugi::xml_node a = document.append(employer, "angajatorA");
        // The payment is never negative: the deductible counts up to the due.
        const std::int64_t capped = std::min(due, deductible);
        const std::int64_t plata = std::max<std::int64_t>(0, due - capped);
        const std::string oblig = r.cod.size() >= 14 ? r.cod.substr(11, 3) : std::string();
        D::set(a, "A_codOblig", oblig);
        D::set(a, "A_codBugetar", r.cod.substr(0, 10));
        std::int64_t owed = due;
        std::int64_t exempt = 0;
        if (period.fromYear(2019)) {
            if (oblig == "602") exempt = t.exemptTaxTotal;
            if (oblig == "432") exempt = t.exemptCassTotal;
            owed += exempt;
        }
        set(a, "A_datorat", owed);
        set(a, "A_deductibil", capped);
        if (period.fromYear(2019)) set(a, "A_scutit", exempt);
        set(a, "A_plata", plata);
        total += plata;
    }
    set(employer, "totalPlata_A", total);
    return total;
}

void WriteEmployerSectionB(const DeclarationDocument& document, const Period& period, const FinalCounts& counts,
                           const RunTotals& t, const EmployerContributions& c, const EmployerFormFields& form)
{
    pugi::xml_node b = document.append(document.employer(), "angajatorB");
    set(b, "B_cnp", counts.insuredPersonCount);
    set(b, "B_sanatate", counts.healthInsuredCount);
    set(b, "B_pensie", counts.pensionInsuredCount);
    if (period.fromYear(2014)) set(b, "B_sal", counts.employeeCount + t.contractorCount);
    std::int64_t gross = c.grossPayTotal;
    if (period.fromYear(2018)) gross += form.accidentLines[0][3] - form.accidentLines[0][2];
    set(b, "B_brutSalarii", gross);
}

void WriteEmployerSectionsC(const DeclarationDocument& document, const Period& p, const RunTotals& t,
                            const EmployerContributions& c, const EmployerFormFields& form, std::int64_t deceasedCount)
{
    pugi::xml_node employer = document.employer();
    // C1: by working conditions (normal, group 2, group 1)
    pugi::xml_node c1 = document.append(employer, "angajatorC1");
    const int order[] = {2, 1, 0};
    const char* const names[][3] = {{"C1_11", "C1_12", "C1_13"}, {"C1_21", "C1_22", "C1_23"}, {"C1_31", "C1_32", "C1_33"}};
    for (int k = 0; k < 3; ++k) {
        const int g = order[k];
        set(c1, names[k][0], t.payBaseByGroup[std::size_t(g)]);
        set(c1, names[k][1], t.leaveBaseByGroup[std::size_t(g)]);
        set(c1, names[k][2], t.exemptBaseByGroup[std::size_t(g)]);
    }
    if (p.fromYear(2014) && p.beforeYear(2018))
        for (const char* n : {"C1_41", "C1_42", "C1_43"}) set(c1, n, 0);
    std::int64_t pay = 0, leave = 0, exempt = 0;
    for (int g = 0; g < 3; ++g) {
        pay += t.payBaseByGroup[std::size_t(g)];
        leave += t.leaveBaseByGroup[std::size_t(g)];
        exempt += t.exemptBaseByGroup[std::size_t(g)];
    }
    set(c1, "C1_T1", pay);
    set(c1, "C1_T2", leave);
    set(c1, "C1_T", exempt);
    set(c1, "C1_T3", c.employerCasTotal);
    set(c1, "C1_5", t.stBaseTotal);
    if (p.beforeYear(2018) && c.deathAidTotal > c.employerCasTotal) set(c1, "C1_6", c.deathAidTotal - c.employerCasTotal);
    if (p.fromYear(2018)) {
        set(c1, "C1_7", 0);
    } else {
        const std::int64_t d = t.cmrLeaveTotal + c.cciOnCmr + c.cassOnCmr - c.fambpDue;
        if (d > 0) set(c1, "C1_7", d);
    }
    // C2: the medical-leave certificates by category
    pugi::xml_node c2 = document.append(employer, "angajatorC2");
    const auto& L = t.leaveCertificateTotals;
    auto six = [&](const char* stem, const LeaveCertificateSums& s) {
        const std::int64_t v[] = {s.count, s.nrzile, s.zilecmu, s.zilecma, s.sumacmu, s.sumacma};
        for (int i = 0; i < 6; ++i) set(c2, (std::string(stem) + std::to_string(i + 1)).c_str(), v[i]);
    };
    six("C2_1", L[Leave1]);
    if (p.from(2020, 10)) six("C2_11", L[Leave11]);
    const LeaveCertificateSums& two = L[Leave2];
    set(c2, "C2_21", two.count);
    set(c2, "C2_22", two.nrzile);
    if (p.from(2020, 10)) set(c2, "C2_23", two.zilecmu);
    set(c2, "C2_24", two.zilecma);
    if (p.from(2020, 10)) set(c2, "C2_25", two.sumacmu);
    set(c2, "C2_26", two.sumacma);
    if (p.from(2020, 10)) six("C2_21", L[Leave21]);
    const std::pair<const char*, LeaveCategory> four[] = {{"C2_3", Leave3}, {"C2_4", Leave4}, {"C2_5", Leave5}};
    for (const auto& [stem, k] : four) {
        const LeaveCertificateSums& s = L[std::size_t(k)];
        set(c2, (std::string(stem) + "1").c_str(), s.count);
        set(c2, (std::string(stem) + "2").c_str(), s.nrzile);
        set(c2, (std::string(stem) + "4").c_str(), s.zilecma);
        set(c2, (std::string(stem) + "6").c_str(), s.sumacma);
    }
    set(c2, "C2_T6", c.leaveFundTotal);
    if (p.beforeYear(2018)) {
        set(c2, "C2_7", c.cciDue);
        set(c2, "C2_8", c.cciOnCmr);
        set(c2, "C2_9", c.cciDue + c.cciOnCmr);
    }
    set(c2, "C2_10", c.leaveFundTotal);
    if (p.fromYear(2018)) set(c2, "C2_140", c.leaveFundTotal);
    if (p.beforeYear(2018)) {
        set(c2, "C2_110", c.leaveReclaimed);
        set(c2, "C2_120", c.cciRemaining);
        set(c2, "C2_130", c.leaveToReclaim);
    }
    // C3: the work-accident lines of the form
    pugi::xml_node c3 = document.append(employer, "angajatorC3");
    std::int64_t total = 0, fund = 0;
    for (int line = 0; line < 4; ++line) {
        const auto& f = form.accidentLines[std::size_t(line)];
        const std::string stem = "C3_" + std::to_string(line + 1);
        // cases, days, total, from the fund
        set(c3, (stem + "1").c_str(), f[0]);
        set(c3, (stem + "2").c_str(), f[1]);
        set(c3, (stem + "3").c_str(), f[3]);
        set(c3, (stem + "4").c_str(), f[2]);
        total += f[3];
        fund += f[2];
    }
    set(c3, "C3_total", total);
    set(c3, "C3_suma", fund);
    if (p.beforeYear(2018)) {
        set(c3, "C3_aj_nr", p.from(2017, 10) ? deceasedCount : c.deathCount);
        set(c3, "C3_aj_suma", c.deathAidTotal);
    }
    // C4
    pugi::xml_node c4 = document.append(employer, "angajatorC4");
    if (p.beforeYear(2018)) {
        set(c4, "C4_scutitaSo", c.exemptUnemploymentDue);
    } else {
        set(c4, "C4_baza", t.camBaseTotal);
        set(c4, "C4_ct", c.camDue);
    }
    // C5: the construction work insurance from 2019, before it the subsidies
    if (p.fromYear(2019)) {
        pugi::xml_node c5 = document.append(employer, "angajatorC5");
        set(c5, "C5_baza", t.camConstructionBaseTotal);
        set(c5, "C5_ct", c.camConstructionDue);
    } else {
        std::int64_t sum = 0;
        for (const auto& pair : form.subsidies) sum += pair[0] + pair[1];
        sum += form.subsidies[9][0] + form.subsidies[9][1];
        if (sum != 0) {
            const auto& pairs = SubsidyPairs();
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const auto& v = form.subsidies[i];
                if (pairs[i].code == 0 || (v[0] == 0 && v[1] == 0)) continue;
                pugi::xml_node c5 = document.append(employer, "angajatorC5");
                set(c5, "C5_subv", pairs[i].code);
                set(c5, "C5_recuperat", v[0]);
                set(c5, "C5_restituit", v[1]);
            }
        }
    }
    // C6 and C7
    if (p.beforeYear(2018)) {
        pugi::xml_node c6 = document.append(employer, "angajatorC6");
        set(c6, "C6_baza", t.unemploymentBaseTotal);
        set(c6, "C6_ct", c.unemploymentEmployerDue);
        pugi::xml_node c7 = document.append(employer, "angajatorC7");
        set(c7, "C7_baza", c.guaranteeBaseTotal);
        set(c7, "C7_ct", c.guaranteeDue);
    }
}

void WriteEmployerSectionsDToG(const DeclarationDocument& document, const Period& p, const RunTotals& t,
                               const EmployerContributions& c, const std::vector<WorkPointTax>& workPoints,
                               const std::string& companyCode, const std::vector<DeceasedPerson>& deceased)
{
    pugi::xml_node employer = document.employer();
    // D and E1
    const bool contractors = t.otherIncomePensionBaseTotal != 0 || t.contractorCount != 0;
    if (contractors || t.contractorCasCount != 0) {
        pugi::xml_node d = document.append(employer, "angajatorD");
        if (p.beforeYear(2018)) set(d, "D1", t.contractorUnemploymentCount);
        set(d, "D2", t.contractorCciCount);
        if (t.contractorCasCount != 0) set(d, "D3", t.contractorCasCount);
        if (contractors) {
            if (p.beforeYear(2018)) set(d, "D4", 0);
            pugi::xml_node e1 = document.append(employer, "angajatorE1");
            set(e1, "E1_venit", t.otherIncomePensionBaseTotal + t.contractorCasBaseTotal);
            set(e1, "E1_baza", 0);
            if (p.beforeYear(2018)) set(e1, "E1_ct", c.contractorEmployerCas);
        }
    }
    // F1 and F2: a work point without a code of its own counts with the seat
    if (!workPoints.empty()) {
        const std::string seat = trimmed(companyCode);
        auto ownCode = [&](const WorkPointTax& w) {
            const std::string code = w.codfiscal ? trimmed(*w.codfiscal) : std::string();
            return code.empty() || code == seat ? std::string() : code;
        };
        auto add = [](WorkPointTax& sum, const WorkPointTax& w) {
            sum.impozit += w.impozit;
            sum.impozitzilieri += w.impozitzilieri;
            sum.scutireImpozitConstructii += w.scutireImpozitConstructii;
            sum.scutireImpozitDiv += w.scutireImpozitDiv;
            sum.deducereImpozitSportivi += w.deducereImpozitSportivi;
            sum.deducereImpozitE4 += w.deducereImpozitE4;
        };
        WorkPointTax s;
        for (const WorkPointTax& w : workPoints)
            if (ownCode(w).empty()) add(s, w);
        pugi::xml_node f1 = document.append(employer, "angajatorF1");
        set(f1, "F1_suma", s.impozit + s.impozitzilieri + s.scutireImpozitConstructii + s.scutireImpozitDiv);
        if (p.from(2018, 4)) {
            set(f1, "F1_suma_ded", s.deducereImpozitSportivi + s.deducereImpozitE4);
            set(f1, "F1_deplata", s.impozit + s.impozitzilieri - s.deducereImpozitSportivi - s.deducereImpozitE4);
        }
        if (p.fromYear(2019)) set(f1, "F1_suma_scut", s.scutireImpozitConstructii + s.scutireImpozitDiv);
        // one F2 per other fiscal code, in the order the codes first come, the amounts of its
        // work points summed
        std::vector<std::string> codes;
        std::map<std::string, WorkPointTax> byCode;
        for (const WorkPointTax& w : workPoints) {
            const std::string code = ownCode(w);
            if (code.empty()) continue;
            auto [at, added] = byCode.try_emplace(code);
            if (added) codes.push_back(code);
            add(at->second, w);
        }
        int id = 0;
        for (const std::string& code : codes) {
            const WorkPointTax& w = byCode.at(code);
            pugi::xml_node f2 = document.append(employer, "angajatorF2");
            D::set(f2, "F2_cif", code);
            set(f2, "F2_id", ++id);
            set(f2, "F2_suma", w.impozit + w.impozitzilieri + w.scutireImpozitConstructii + w.scutireImpozitDiv);
            if (p.from(2018, 4)) set(f2, "F2_suma_ded", w.deducereImpozitSportivi + w.deducereImpozitE4);
            if (p.fromYear(2019)) set(f2, "F2_suma_scut", w.scutireImpozitConstructii + w.scutireImpozitDiv);
            if (p.from(2018, 4))
                set(f2, "F2_deplata", w.impozit + w.impozitzilieri - w.deducereImpozitSportivi - w.deducereImpozitE4);
        }
    }
    // G
    if (p.from(2017, 10) && c.deathAidTotal != 0) {
        for (const DeceasedPerson& d : deceased) {
            pugi::xml_node g = document.append(employer, "angajatorG");
            D::set(g, "cnp_d", d.cnp);
            D::set(g, "den_d", d.nume);
            D::set(g, "nr_act_d", d.certificat);
            D::set(g, "data_d", d.dataDeces);
            D::set(g, "cnp_b", d.cnpBeneficiar);
            D::set(g, "den_b", d.beneficiar);
            set(g, "cuantum_d", d.cuantum);
        }
    }
}

} // namespace rr::declarations::d112
