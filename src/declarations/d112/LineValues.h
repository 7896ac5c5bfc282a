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

#include "shell/Decimal.h"

#include <array>
#include <cstdint>
#include <string>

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
    friend bool operator==(const RunTotals&, const RunTotals&) = default;
};

// The special regimes of a line (Law 19/2020, the `_sts` regime, technical unemployment of
// earlier months, OUG 132/2020): empty until those regimes are read. The amounts of the
// earlier months' technical unemployment are their totals.
struct SpecialRegimes {
    bool hasLaw19 = false, hasSts = false, hasPrevSt = false, hasOug132 = false;
    std::int64_t law19Gross = 0, stsGross = 0, prevStTax0 = 0;
    std::int64_t law19Cas = 0, law19Days = 0, law19Hours = 0;
    std::int64_t stsCas = 0, stsDays = 0, stsHours = 0;
    std::int64_t prevStGross = 0, prevStCas = 0, prevStCass = 0;
    std::int64_t oug132Gross = 0, oug132Cas = 0, oug132Days = 0, oug132Hours = 0;
    std::string oug132NormLabel;
};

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
