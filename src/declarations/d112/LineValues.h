#pragma once
// The working values of one pay line and the run totals it adds to: the worked days, the
// insured hours, the gross income, the pension (CAS) and health (CASS) bases with the
// minimum-wage floor, the medical-leave base, and the sums the employer's sections and the
// obligations are later built from. One pure routine of the line, the month's parameters, the
// period and the few facts the run looked up for the line; no database, no document.
//
// Arithmetic is exact: a quotient by a divisor of 0 (hours a day, working days, the month's
// norm hours) counts 0; "rounded" is halves away from zero, "cut" is toward zero.

#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/PayLine.h"

#include "ground/Decimal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr::declarations::d112 {

// The month's parameters the pay lines are read with (the `parametri` row of the working month).
struct MonthParameters {
    std::int64_t zilelucratoare = 21, salminim = 0, tipsalarizare = 0;
    bool participare = false, sanatate_profit = false, cas_la_cadou = false, suspendare_cfs = false,
         suspendare_nemotivate = false, indemnizatiifarafambp = false;
    rr::Decimal procentgarantare, procentcassangajat;
    // the minimum wages of the insured types 25 (building works) and 26 (higher education), 0
    // where the general one holds; the monthly cap of the construction work-insurance base
    std::int64_t salminim_constructii = 0, salminim_studii_superioare = 0, plafon_cam_constructii = 0;
    // the average gross wage; the switch of the construction shares
    std::int64_t salmediu = 0;
    bool intraOUG144 = false;
    // the income-tax rate; the allowances' difference is kept out of the contributions; the
    // meal tickets are paid with the pay
    rr::Decimal procentimpozit;
    bool contributii_la_diurna = false, sei_tichete = false;
};

// The medical-leave certificates counted by category (employer's section C2): 1, 1.1, 2, 2.1,
// 3, 4 and 5, each with the count and the sums of the days and amounts.
struct LeaveCertificateSums {
    std::int64_t count = 0, nrzile = 0, zilecmu = 0, zilecma = 0, sumacmu = 0, sumacma = 0;
    friend bool operator==(const LeaveCertificateSums&, const LeaveCertificateSums&) = default;
};
enum LeaveCategory { Leave1, Leave11, Leave2, Leave21, Leave3, Leave4, Leave5, LeaveCategories };

// The run totals, under their names; every pay line of every schema adds to them.
struct RunTotals {
    std::int64_t deathCount = 0, deathAidTotal = 0, wageTaxTotal = 0, cassEmployerBaseTotal = 0;
    std::array<std::int64_t, 3> casBaseFlooredByGroup{}, payBaseByGroup{}, leaveBaseByGroup{};
    std::int64_t noFambpBaseTotal = 0, cmrLeaveTotal = 0, cmruLeaveTotal = 0, diurnaDifferenceTotal = 0,
                 holidayBonusTotal = 0, constructionCasTotal = 0, individualCasTotal = 0, individualCassTotal = 0,
                 employerPaidCassTotal = 0;
    // written by the sections
    std::int64_t guaranteeBaseTotal = 0, camBaseTotal = 0, camConstructionBaseTotal = 0, exemptCassTotal = 0,
                 unemploymentBaseTotal = 0, individualUnemploymentTotal = 0;
    // written by the B sections: the exempt bases by work group (1, 2, any other), the
    // technical-unemployment base, the exempt unemployment, health and work-accident bases, the
    // fund's medical-leave days, the certificates by category
    std::array<std::int64_t, 3> exemptBaseByGroup{};
    std::int64_t stBaseTotal = 0, exemptUnemploymentBaseTotal = 0, exemptCassBaseTotal = 0, exemptFambpBaseTotal = 0,
                 fundLeaveDaysTotal = 0;
    std::array<LeaveCertificateSums, LeaveCategories> leaveCertificateTotals{};
    std::int64_t contractorFambpBaseTotal = 0, contractorUnemploymentBaseTotal = 0, contractorUnemploymentCount = 0,
                 contractorCasBaseTotal = 0, contractorCasCount = 0, contractorCciCount = 0, contractorCciBaseTotal = 0,
                 contractorCount = 0;
    // written by the income sections: the income tax exempted by the construction regime and
    // by the other exemption reasons
    std::int64_t exemptTaxTotal = 0;
    // the redirected income-tax share of the month: the persons' E4 totals
    std::int64_t redirectedShareTotal = 0;
    // the persons paid outside the payroll: by income kind (1 to 16) the pension and health
    // contributions and the income tax kept for the obligations; before July 2012 only the
    // income tax, of kind 1 and of the other kinds together; the day labourers' income tax, the
    // beneficiaries' unemployment and pension contributions and their pension base
    std::array<std::int64_t, 17> otherIncomeCas{}, otherIncomeCass{}, otherIncomeTax{};
    std::int64_t otherIncomeTaxKind1Before2012 = 0, otherIncomeTaxOtherBefore2012 = 0, dayLabourerTaxTotal = 0,
                 otherIncomeUnemploymentTotal = 0, otherIncomeCasTotal = 0, otherIncomePensionBaseTotal = 0;
    friend bool operator==(const RunTotals&, const RunTotals&) = default;
};

// The special regimes of a line (Law 19/2020, the `_sts` regime, technical unemployment of
// earlier months, OUG 132/2020), read from the line's JSON text and from what the run looked up
// for its person. All amounts are whole lei; a regime that does not apply leaves its values 0.
// The earlier months' amounts are kept by month (slot 1 the previous month, slot 2 the one
// before it) and as totals over the reported months.
struct EarlierUnemployment {
    std::int64_t gross = 0, cas = 0, cass = 0, contrib = 0, taxBase = 0, tax = 0, net = 0, days = 0;
    std::string period = " ";   // "MM-YYYY", one blank when the month is not reported
    friend bool operator==(const EarlierUnemployment&, const EarlierUnemployment&) = default;
};

struct SpecialRegimes {
    bool hasLaw19 = false, hasSts = false, hasPrevSt = false, hasOug132 = false;
    std::int64_t law19Gross = 0, law19Cas = 0, law19Contrib = 0, law19Deduction = 0, law19Tax = 0, law19TaxBase = 0,
                 law19ExemptBase = 0, law19ExemptTax = 0, law19Net = 0, law19Days = 0, law19Hours = 0;
    std::int64_t stsGross = 0, stsCas = 0, stsContrib = 0, stsDeduction = 0, stsTax = 0, stsTaxBase = 0, stsNet = 0,
                 stsDays = 0, stsHours = 0;
    // the totals of the reported earlier months, and each month (slots 1 and 2)
    std::int64_t prevStGross = 0, prevStCas = 0, prevStCass = 0, prevStContrib = 0, prevStTaxBase = 0, prevStTax0 = 0,
                 prevStNet = 0;
    std::array<EarlierUnemployment, 3> prevSt{};
    std::int64_t oug132Hours = 0, oug132Days = 0, oug132Gross = 0, oug132Cas = 0, oug132Contrib = 0, oug132Deduction = 0,
                 oug132Tax = 0, oug132TaxBase = 0, oug132ExemptBase = 0, oug132ExemptTax = 0, oug132Net = 0;
    std::string oug132NormLabel;
    friend bool operator==(const SpecialRegimes&, const SpecialRegimes&) = default;
};

// The earlier months whose technical unemployment the run reports (slot, month): the previous
// month and the one before it as the clerk chose (months 0, 1 or 2; only the second one), and
// in April 2020 no month before March 2020.
std::vector<std::pair<int, Period>> EarlierUnemploymentMonths(const Period& period, int months, bool secondOnly);

// What the run found for the line's person: the technical unemployment (`suma_st`, `zile_st`)
// of each earlier month reported (slots 1 and 2; nothing where the person had none, or only in
// a section of another kind), and the `norma` text of the first decision covering the month.
struct RegimeLookups {
    std::array<std::optional<std::pair<std::int64_t, std::int64_t>>, 3> earlierUnemployment;
    std::optional<std::string> decisionNorm;
};

// The regimes of a line. Law 19/2020 and the `_sts` regime from April 2020, OUG 132/2020 from
// October 2020; the earlier months as looked up. A JSON amount that is no whole number stops the
// run (PayLineError).
SpecialRegimes ReadSpecialRegimes(const PayLine& line, const Period& period, const RegimeLookups& found);

// What the run looked up for the line in its schema.
struct LineContext {
    std::int64_t sectionType = 0, workPointId = 0;   // of the line's section; 0 when not found
    std::int64_t debitB37 = 0, debitSanatate = 0;    // of the person's month row of `salarizare`
    std::int64_t otherSumsTax = 0;                   // the first court-decision sum's tax
};

struct WorkingValues {
    std::int64_t workedDays = 0, may2011Bonus = 0, minimumWage = 0, cassBase = 0, medicalLeaveBase = 0,
                 exemptHealthDebit = 0, casBase = 0, grossIncome = 0, insuredHours = 0, riskMaternalAmount = 0;
    std::int64_t sectionType = 0;
    // the tax the line adds to its work point
    std::int64_t workPointTax = 0;
    friend bool operator==(const WorkingValues&, const WorkingValues&) = default;
};

WorkingValues ComputeLineValues(const PayLine& line, const MonthParameters& month, const Period& period,
                                const LineContext& context, const SpecialRegimes& special, RunTotals& totals);

} // namespace rr::declarations::d112
