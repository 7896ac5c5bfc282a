// The medical-leave certificates without a window, on a company of the test server: the period a
// certificate may cover, its working days, the overlaps, the split of its days among the payers
// by the law of its period, the average of the months before it, the months of its base and the
// amounts, to the leu; and the pay calculation reading the split that was stored.

#include "attendance/CorrelationCheck.h"
#include "attendance/SickLeave.h"

#include "data/Connection.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace rr::attendance;
using rr::Decimal;
using rr::data::Date;
using rr::data::Value;

namespace {

rr::test::OpenCompany* company = nullptr;

class SickLeaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("sickleave", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SickLeaveEnvironment);

Date date(int y, int m, int d) { return {y, m, d}; }

long long addPerson()
{
    const std::string& s = company->prefix();
    long long section = std::stoll(company->scalar("select coalesce(min(id), 0) from :schema.sectii"));
    if (section == 0) section = company->addSection("Productie");
    return std::stoll(company->dm().db.execParams(
        "insert into " + s + "personal (marca, nume, prenume, cnp, idsectie, orepezi, arefunctiedebaza, platesteimpozit, "
        "platestecas, platestecass) values ((select coalesce(max(id), 0) + 1 from " + s +
        "personal)::text, 'BOLNAV', 'Test', '1800101123456', $1, 8, true, true, true, true) returning id",
        {section}).text(0, 0));
}

// The rolling base of the person: `months` months before (luna, anul), each of `zile` days and
// `baza` lei, the nearest first; the other positions empty.
void setBase(long long idpers, int luna, int anul, int months, int zile, int baza)
{
    std::string cols = "idpers", values = "$1", sets;
    std::vector<Value> params{idpers};
    for (int i = 1; i <= 12; ++i) {
        int l = luna - i, a = anul;
        while (l <= 0) {
            l += 12;
            --a;
        }
        const bool on = i <= months;
        for (auto [col, v] : {std::pair<std::string, int>{"luna", on ? l : 0}, {"anul", on ? a : 0},
                              {"zc", on ? zile : 0}, {"zl", on ? zile : 0}, {"bazacm", on ? baza : 0}}) {
            const std::string name = col + std::to_string(i);
            cols += ", " + name;
            params.emplace_back(v);
            values += ", $" + std::to_string(params.size());
            sets += (sets.empty() ? "" : ", ") + name + " = excluded." + name;
        }
    }
    company->dm().db.execParams("insert into " + company->prefix() + "bazacalcul (" + cols + ") values (" + values +
                                    ") on conflict (idpers) do update set " + sets,
                                params);
}

// A stored certificate of the person with its split, as the window stores one.
long long storeCertificate(long long idpers, const CertificateFacts& c, const std::string& serie, const std::string& numar,
                           const CertificateProposal& p)
{
    return std::stoll(company->dm().db.execParams(
        "insert into " + company->prefix() + "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, seriei, numari, "
        "dela, panala, nrzile, medie, baza_calc, zi_bz_calc, zilecmneplatit, zilecmu, zilecma, zilecmru, zilecmr, sumacmu, "
        "sumacma, sumacmru, sumacmr) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, "
        "$19, $20, $21, $22, $23, $24) returning id",
        {idpers, c.dela.month, c.dela.year, serie, numar, c.cod, c.initial, c.seriei, c.numari, c.dela, c.panala, c.nrzile,
         p.base.medie, p.base.baza, p.base.zile, p.days.unpaid, p.days.employer, p.days.fund, p.days.accidentEmployer,
         p.days.accidentFund, p.amounts.employer, p.amounts.fund, p.amounts.accidentEmployer, p.amounts.accidentFund})
                          .text(0, 0));
}

CertificateFacts facts(long long idpers, const char* cod, Date dela, Date panala)
{
    CertificateFacts c;
    c.idpers = idpers;
    c.cod = cod;
    c.dela = dela;
    c.panala = panala;
    c.nrzile = CertificateWorkingDays(company->dm(), dela, panala);
    return c;
}

} // namespace

// ---------------------------------------------------------------- the period of a certificate

struct PeriodCase {
    const char* name;
    std::optional<Date> dela, panala;
    const char* message;   // nullptr: accepted
    int workingDays;
};
std::ostream& operator<<(std::ostream& os, const PeriodCase& c) { return os << c.name; }

class CertificatePeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(CertificatePeriodTest, OneCalendarMonthOfRealDates)
{
    const PeriodCase& c = GetParam();
    const auto refused = CheckCertificatePeriod(c.dela, c.panala);
    if (c.message) {
        ASSERT_EQ(refused.value_or("(accepted)"), c.message);
    } else {
        EXPECT_FALSE(refused) << *refused;
    }
    if (c.dela && c.panala) {
        EXPECT_EQ(CertificateWorkingDays(company->dm(), *c.dela, *c.panala), c.workingDays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, CertificatePeriodTest,
    ::testing::Values(
        // two weeks of September 2024 (no day off)
        PeriodCase{"doua_saptamani", date(2024, 9, 2), date(2024, 9, 13), nullptr, 10},
        // June 2024 to its last day: the 1st (Saturday) and the Whit Monday off
        PeriodCase{"iunie_pana_la_30", date(2024, 6, 1), date(2024, 6, 30), nullptr, 19},
        // 29 February of a leap year is a day
        PeriodCase{"29_februarie_2024", date(2024, 2, 26), date(2024, 2, 29), nullptr, 4},
        // across a month end: the rest goes on a continuation certificate
        PeriodCase{"peste_sfarsitul_lunii", date(2024, 9, 25), date(2024, 10, 3), kCertificateCrossesMonth, 0},
        PeriodCase{"peste_sfarsitul_anului", date(2024, 12, 30), date(2025, 1, 2), kCertificateCrossesMonth, 0},
        PeriodCase{"sfarsit_inainte_de_inceput", date(2024, 9, 13), date(2024, 9, 2), kCertificateEndsBeforeStart, 0},
        // a day that does not exist is never built
        PeriodCase{"31_iunie", date(2024, 6, 20), date(2024, 6, 31), kCertificateDatesMissing, 0},
        PeriodCase{"29_februarie_2025", date(2025, 2, 20), date(2025, 2, 29), kCertificateDatesMissing, 0},
        PeriodCase{"fara_data_de_sfarsit", date(2024, 9, 2), std::nullopt, kCertificateDatesMissing, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- overlaps

struct OverlapCase {
    const char* name;
    std::vector<std::pair<int, int>> days;   // first and last day in September 2024, list order
    std::optional<std::pair<int, int>> expected;
};
std::ostream& operator<<(std::ostream& os, const OverlapCase& c) { return os << c.name; }

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, FindsTheFirstPairSharingADay)
{
    std::vector<CertificatePeriod> periods;
    for (auto [a, b] : GetParam().days) periods.push_back({date(2024, 9, a), date(2024, 9, b)});
    EXPECT_EQ(FirstOverlap(periods), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, OverlapTest,
    ::testing::Values(OverlapCase{"se_intretaie", {{1, 10}, {5, 15}}, std::pair{0, 1}},
                      OverlapCase{"unul_dupa_altul", {{1, 10}, {11, 15}}, std::nullopt},
                      OverlapCase{"aceeasi_zi_la_capete", {{1, 10}, {10, 15}}, std::pair{0, 1}},
                      // one inside another, whichever comes first in the list
                      OverlapCase{"mai_lung_listat_dupa", {{5, 10}, {1, 20}}, std::pair{0, 1}},
                      OverlapCase{"mai_scurt_listat_dupa", {{1, 20}, {5, 10}}, std::pair{0, 1}},
                      OverlapCase{"a_treia_pereche", {{1, 3}, {10, 20}, {4, 8}, {12, 12}}, std::pair{1, 3}},
                      OverlapCase{"niciunul", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the certificates of the law's periods

// The person has six months of 21 days at 4 200 lei before the certificate (200 lei a day)
// unless `months` says fewer; an earlier certificate of the episode (`before`) is stored first
// with its own proposal.
struct Episode {
    const char* cod;
    Date dela, panala;
};
struct CertificateCase {
    const char* name;
    Episode certificate;
    std::optional<Episode> before = std::nullopt;
    int months = 6;
    // expected
    int nrzile;
    const char* percent;
    DaySplit days;
    Amounts amounts;
    bool contributionMissing = false;
};
std::ostream& operator<<(std::ostream& os, const CertificateCase& c) { return os << c.name; }

class CertificateCaseTest : public ::testing::TestWithParam<CertificateCase> {};

TEST_P(CertificateCaseTest, SplitAndAmountsToTheLeu)
{
    const CertificateCase& k = GetParam();
    const long long idpers = addPerson();
    const Date first = k.before ? k.before->dela : k.certificate.dela;
    setBase(idpers, first.month, first.year, k.months, 21, 4200);

    CertificateFacts c = facts(idpers, k.certificate.cod, k.certificate.dela, k.certificate.panala);
    if (k.before) {
        CertificateFacts i = facts(idpers, k.before->cod, k.before->dela, k.before->panala);
        storeCertificate(idpers, i, "CCMAM", std::string(k.name) + "-i", ProposeCertificate(company->dm(), i));
        // the base moves on after the initial certificate: the continuation keeps its average
        setBase(idpers, first.month, first.year, 6, 21, 6300);
        c.initial = false;
        c.seriei = " CCMAM ";
        c.numari = std::string(k.name) + "-i";
    }
    const CertificateProposal p = ProposeCertificate(company->dm(), c);
    EXPECT_EQ(c.nrzile, k.nrzile);
    EXPECT_EQ(p.rules.percent, *Decimal::parse(k.percent));
    EXPECT_EQ(p.days, k.days) << "unpaid " << p.days.unpaid << ", employer " << p.days.employer << ", fund " << p.days.fund
                              << ", accident " << p.days.accidentEmployer << " / " << p.days.accidentFund;
    EXPECT_EQ(p.days.total(), c.nrzile);
    EXPECT_EQ(p.base.medie, Decimal::fromInt(200));
    EXPECT_EQ(p.amounts, k.amounts) << "employer " << p.amounts.employer << ", fund " << p.amounts.fund << ", accident "
                                    << p.amounts.accidentEmployer << " / " << p.amounts.accidentFund;
    EXPECT_EQ(p.contributionMissing, k.contributionMissing);
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, CertificateCaseTest,
    ::testing::Values(
        // 2024: ten working days at 75 %, five borne by the employer, five by the fund
        CertificateCase{.name = "boala_obisnuita_2024", .certificate = {"01", date(2024, 9, 2), date(2024, 9, 13)},
                        .nrzile = 10, .percent = "75", .days = {0, 5, 5, 0, 0}, .amounts = {750, 750, 0, 0}},
        // July 2025, seven calendar days: still 75 %
        CertificateCase{.name = "sapte_zile_iulie_2025", .certificate = {"01", date(2025, 7, 7), date(2025, 7, 13)},
                        .nrzile = 5, .percent = "75", .days = {0, 5, 0, 0, 0}, .amounts = {750, 0, 0, 0}},
        // from August 2025 by the episode's calendar days: 55 % up to 7, 65 % from 8 to 14, 75 % from 15
        CertificateCase{.name = "sapte_zile_sept_2025", .certificate = {"01", date(2025, 9, 1), date(2025, 9, 7)},
                        .nrzile = 5, .percent = "55", .days = {0, 5, 0, 0, 0}, .amounts = {550, 0, 0, 0}},
        CertificateCase{.name = "opt_zile_sept_2025", .certificate = {"01", date(2025, 9, 1), date(2025, 9, 8)},
                        .nrzile = 6, .percent = "65", .days = {0, 5, 1, 0, 0}, .amounts = {650, 130, 0, 0}},
        CertificateCase{.name = "paisprezece_zile_sept_2025", .certificate = {"01", date(2025, 9, 1), date(2025, 9, 14)},
                        .nrzile = 10, .percent = "65", .days = {0, 5, 5, 0, 0}, .amounts = {650, 650, 0, 0}},
        CertificateCase{.name = "cincisprezece_zile_sept_2025", .certificate = {"01", date(2025, 9, 1), date(2025, 9, 15)},
                        .nrzile = 11, .percent = "75", .days = {0, 5, 6, 0, 0}, .amounts = {750, 900, 0, 0}},
        // January 2026: the employer still pays days 1 to 5
        CertificateCase{.name = "ianuarie_2026", .certificate = {"01", date(2026, 1, 12), date(2026, 1, 23)},
                        .nrzile = 10, .percent = "65", .days = {0, 5, 5, 0, 0}, .amounts = {650, 650, 0, 0}},
        // from February 2026 day 1 is unpaid, the employer pays days 2 to 6, the fund from day 7
        CertificateCase{.name = "prima_zi_neplatita_2026", .certificate = {"01", date(2026, 2, 2), date(2026, 2, 13)},
                        .nrzile = 10, .percent = "65", .days = {1, 5, 4, 0, 0}, .amounts = {650, 520, 0, 0}},
        CertificateCase{.name = "douazeci_zile_2026", .certificate = {"01", date(2026, 2, 2), date(2026, 2, 21)},
                        .nrzile = 15, .percent = "75", .days = {1, 5, 9, 0, 0}, .amounts = {750, 1350, 0, 0}},
        // a medical-surgical emergency is paid without the contribution period; an ordinary
        // illness of the same person lacks it
        CertificateCase{.name = "urgenta_fara_stagiu", .certificate = {"06", date(2024, 9, 2), date(2024, 9, 6)},
                        .months = 2, .nrzile = 5, .percent = "100", .days = {0, 5, 0, 0, 0}, .amounts = {1000, 0, 0, 0}},
        CertificateCase{.name = "boala_obisnuita_fara_stagiu", .certificate = {"01", date(2024, 9, 2), date(2024, 9, 6)},
                        .months = 2, .nrzile = 5, .percent = "75", .days = {0, 5, 0, 0, 0}, .amounts = {750, 0, 0, 0},
                        .contributionMissing = true},
        // a work accident: three days the employer's, the rest the accident fund's
        CertificateCase{.name = "accident_de_munca_2024", .certificate = {"03", date(2024, 9, 2), date(2024, 9, 13)},
                        .nrzile = 10, .percent = "100", .days = {0, 0, 0, 3, 7}, .amounts = {0, 0, 600, 1400}},
        // maternity: the fund from the first day
        CertificateCase{.name = "maternitate_2024", .certificate = {"08", date(2024, 9, 2), date(2024, 9, 13)},
                        .nrzile = 10, .percent = "85", .days = {0, 0, 10, 0, 0}, .amounts = {0, 1700, 0, 0}},
        // continuations: at the initial certificate's average (the base has risen to 300 a day
        // since), the employer's days counted over the whole episode, the rate by its length
        CertificateCase{.name = "continuare_dupa_initial_lung",
                        .certificate = {"01", date(2025, 10, 1), date(2025, 10, 10)},
                        .before = Episode{"01", date(2025, 9, 22), date(2025, 9, 30)},
                        .nrzile = 8, .percent = "75", .days = {0, 0, 8, 0, 0}, .amounts = {0, 1200, 0, 0}},
        CertificateCase{.name = "continuare_dupa_initial_scurt",
                        .certificate = {"01", date(2025, 10, 1), date(2025, 10, 7)},
                        .before = Episode{"01", date(2025, 9, 29), date(2025, 9, 30)},
                        .nrzile = 5, .percent = "65", .days = {0, 3, 2, 0, 0}, .amounts = {390, 260, 0, 0}},
        CertificateCase{.name = "continuare_2026", .certificate = {"01", date(2026, 3, 2), date(2026, 3, 6)},
                        .before = Episode{"01", date(2026, 2, 23), date(2026, 2, 27)},
                        .nrzile = 5, .percent = "65", .days = {0, 1, 4, 0, 0}, .amounts = {130, 520, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the base

// A certificate of an earlier month reads the average of the months before it; the base row
// is read, never moved.
TEST(SickLeaveBase, MonthsBeforeTheCertificateWithoutMovingTheBaseRow)
{
    auto& dm = company->dm();
    const long long idpers = addPerson();
    // the twelve months before October 2024: September 21 days at 6 300, the older ones 4 200
    setBase(idpers, 10, 2024, 12, 21, 4200);
    dm.db.execParams("update " + company->prefix() + "bazacalcul set bazacm1 = 6300 where idpers = $1", {idpers});
    const std::string row = company->scalar("select b::text from :schema.bazacalcul b where idpers = $1", {idpers});

    const AverageBase october = AverageBefore(dm, idpers, 10, 2024);
    EXPECT_EQ(october.baza, 6300 + 5 * 4200);
    EXPECT_EQ(october.zile, 126);
    EXPECT_EQ(october.medie, *Decimal::parse("216.67"));   // 27 300 / 126, 2 decimals
    const AverageBase september = AverageBefore(dm, idpers, 9, 2024);
    EXPECT_EQ(september.baza, 6 * 4200);
    EXPECT_EQ(september.medie, Decimal::fromInt(200));

    const auto before = RecordMonthsBefore(dm, idpers, 9, 2024);
    ASSERT_EQ(before.size(), 11u);
    EXPECT_EQ(before.front(), (BaseMonth{8, 2024, 21, 4200}));
    EXPECT_EQ(company->scalar("select b::text from :schema.bazacalcul b where idpers = $1", {idpers}), row);

    // no base: nothing divided by zero
    const long long nobody = addPerson();
    const AverageBase none = AverageBefore(dm, nobody, 9, 2024);
    EXPECT_EQ(none.medie, Decimal());
    EXPECT_EQ(none.zile, 0);
    CertificateFacts c = facts(nobody, "01", date(2024, 9, 2), date(2024, 9, 6));
    const CertificateProposal p = ProposeCertificate(dm, c);
    EXPECT_EQ(p.amounts, Amounts{});
    EXPECT_TRUE(p.contributionMissing);
}

struct FillCase {
    const char* name;
    std::vector<BaseMonth> source;
    long long needed;
    int limit;
    std::vector<BaseMonth> expected;   // the first positions; the rest zero
};
std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }

class FillBaseMonthsTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillBaseMonthsTest, TakesTheNeededDays)
{
    const FillCase& c = GetParam();
    const BaseMonths got = FillBaseMonths(c.source, c.needed, c.limit);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(got[i], i < c.expected.size() ? c.expected[i] : BaseMonth{}) << "position " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, FillBaseMonthsTest,
    ::testing::Values(
        FillCase{"trei_luni_partial", {{8, 2024, 22, 4400}, {7, 2024, 21, 4200}, {6, 2024, 20, 4000}}, 60, 12,
                 {{8, 2024, 22, 4400}, {7, 2024, 21, 4200}, {6, 2024, 17, 3400}}},
        FillCase{"initial_45_zile", {{3, 2024, 20, 3001}, {2, 2024, 20, 3001}, {1, 2024, 20, 3001}}, 45, 12,
                 {{3, 2024, 20, 3001}, {2, 2024, 20, 3001}, {1, 2024, 5, 750}}},
        FillCase{"fara_imprumut_sase_luni",
                 std::vector<BaseMonth>(12, BaseMonth{1, 2024, 20, 2000}), 240, 6,
                 std::vector<BaseMonth>(6, BaseMonth{1, 2024, 20, 2000})},
        FillCase{"nicio_zi_necesara", {{8, 2024, 22, 4400}}, 0, 12, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SickLeaveBase, InitialCertificateFoundByTrimmedSeriesAndNumber)
{
    auto& dm = company->dm();
    const long long idpers = addPerson();
    setBase(idpers, 9, 2024, 6, 21, 4200);
    CertificateFacts c = facts(idpers, "01", date(2024, 9, 2), date(2024, 9, 13));
    const long long id = storeCertificate(idpers, c, "CCMAM", "777", ProposeCertificate(dm, c));
    const auto found = FindInitialCertificate(dm, idpers, "  CCMAM ", " 777  ");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(Decimal::parse(found->medie), Decimal::fromInt(200));
    EXPECT_EQ(found->ziBzCalc, 126);
    EXPECT_FALSE(FindInitialCertificate(dm, idpers, "CCMAM", "778"));
    EXPECT_FALSE(FindInitialCertificate(dm, addPerson(), "CCMAM", "777")) << "another person's certificate";
}

// ---------------------------------------------------------------- the pay calculation and the checks

// The split the clerk confirmed is what the month pays: the unpaid day of the certificate's own
// column, the employer's and the fund's days and amounts; the correlation check counts it.
TEST(SickLeavePay, TheStoredSplitIsPaidAndCounted)
{
    auto& dm = company->dm();
    const std::string& s = company->prefix();
    dm.db.exec("select 1 from " + s + "parametri_implicite(2, 2026)");
    const long long idpers = addPerson();
    setBase(idpers, 2, 2026, 6, 21, 4200);
    dm.db.execParams("insert into " + s + "salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 2, 2026, 6000, 80)",
                     {idpers});
    CertificateFacts c = facts(idpers, "01", date(2026, 2, 2), date(2026, 2, 13));
    CertificateProposal p = ProposeCertificate(dm, c);
    // the clerk moves one day from the fund to the unpaid day (the days still add up)
    p.days.fund -= 1;
    p.days.unpaid += 1;
    p.amounts = AmountsOf(dm, p.days, p.base.medie, p.rules.percent);
    storeCertificate(idpers, c, "CCMAM", "pay-1", p);

    auto r = dm.db.execParams("select zilecmneplatit, zilecmu, zilecmbfunass, suma_cmu, suma_cma from " + s +
                                  "calcul_stat(-1, 2, 2026, $1, 0, 1)",
                              {idpers});
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(std::stod(r.text(0, 0)), 2);
    EXPECT_EQ(std::stod(r.text(0, 1)), 5);
    EXPECT_EQ(std::stod(r.text(0, 2)), 3);
    EXPECT_EQ(std::stod(r.text(0, 3)), 650);
    EXPECT_EQ(std::stod(r.text(0, 4)), 390);

    // 10 days of the certificate: 8 paid, 2 unpaid; the pay line's own field does not count twice
    EXPECT_EQ(MedicalDaysOfMonth(dm, idpers, 2, 2026), 8);
    EXPECT_EQ(CertificateUnpaidDaysOfMonth(dm, idpers, 2, 2026), 2);
    EXPECT_EQ(CertificateUnpaidDaysOfMonth(dm, addPerson(), 2, 2026), std::nullopt);
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(20);
    in.orepezi = Decimal::fromInt(8);
    in.luna = 2;
    in.anul = 2026;
    in.fields = {{"idpers", std::to_string(idpers)}, {"orelucrate", "80"}, {"zilecmneplatit", "2"}};
    in.medicalDaysTotal = MedicalDaysOfMonth(dm, idpers, 2, 2026);
    EXPECT_EQ(Corelat(dm, in), 0);   // 80 + (8 + 2) x 8 = 160
    in.fields["orelucrate"] = "72";
    EXPECT_EQ(Corelat(dm, in), 1);
}

// The month's two readings of the certificates, the pay statement's (calcul_stat) and the
// person's sick leave (calcul_concedii), take the unpaid first days the certificate keeps, also
// where they differ from what the month's rules would propose; without stored days both
// propose the same split.
struct StoredSplitCase {
    const char* name;
    std::optional<int> unpaid;                       // zilecmneplatit as stored (nullopt: NULL)
    std::optional<std::array<int, 4>> entered;       // zilecmu, zilecma, sumacmu, sumacma as entered
    std::array<int, 5> paid;                         // unpaid, employer, fund days; employer, fund amounts
};
std::ostream& operator<<(std::ostream& os, const StoredSplitCase& c) { return os << c.name; }

class StoredSplitTest : public ::testing::TestWithParam<StoredSplitCase> {};

TEST_P(StoredSplitTest, ThePayStatementAndTheSickLeaveAgree)
{
    const StoredSplitCase& k = GetParam();
    auto& dm = company->dm();
    const std::string& s = company->prefix();
    dm.db.exec("select 1 from " + s + "parametri_implicite(2, 2026)");
    const long long idpers = addPerson();
    setBase(idpers, 2, 2026, 6, 21, 4200);
    dm.db.execParams("insert into " + s + "salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 2, 2026, 6000, 80)",
                     {idpers});
    // ten working days from Monday 2 February 2026, at 200 lei a day and 65 %
    auto opt = [](const std::optional<int>& v) { return v ? Value(*v) : Value(); };
    const auto& e = k.entered;
    dm.db.execParams("insert into " + s + "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, "
                     "nrzile, medie, zilecmneplatit, zilecmu, zilecma, sumacmu, sumacma) values ($1, 2, 2026, 'CCMAM', $2, "
                     "'01', true, '2026-02-02', '2026-02-13', 10, 200, $3, $4, $5, $6, $7)",
                     {idpers, std::string("split-") + k.name, opt(k.unpaid), opt(e ? std::optional((*e)[0]) : std::nullopt),
                      opt(e ? std::optional((*e)[1]) : std::nullopt), opt(e ? std::optional((*e)[2]) : std::nullopt),
                      opt(e ? std::optional((*e)[3]) : std::nullopt)});
    const std::string expected = std::to_string(k.paid[0]) + "/" + std::to_string(k.paid[1]) + "/" +
                                 std::to_string(k.paid[2]) + "/" + std::to_string(k.paid[3]) + "/" +
                                 std::to_string(k.paid[4]);
    auto row = [&](const std::string& sql) {
        auto r = dm.db.execParams(sql, {idpers});
        EXPECT_EQ(r.rows(), 1);
        return r.rows() == 1 ? r.text(0, 0) : std::string();
    };
    EXPECT_EQ(row("select zilecmneplatit::int || '/' || zilecmu::int || '/' || zilecmbfunass::int || '/' || suma_cmu::int "
                  "|| '/' || suma_cma::int from " + s + "calcul_stat(-1, 2, 2026, $1, 0, 1)"),
              expected);
    EXPECT_EQ(row("select zilecmneplatit::int || '/' || zilecmu::int || '/' || zilecma::int || '/' || suma_cmu::int || '/' "
                  "|| suma_cma::int from " + s + "calcul_concedii($1, 2, 2026)"),
              expected);
    // where the certificate keeps its whole split, the timesheet's figures are the same days
    if (k.unpaid && e) {
        EXPECT_EQ(CertificateUnpaidDaysOfMonth(dm, idpers, 2, 2026), k.paid[0]);
        EXPECT_EQ(MedicalDaysOfMonth(dm, idpers, 2, 2026), k.paid[1] + k.paid[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, StoredSplitTest,
    ::testing::Values(
        // the clerk made two days unpaid where the rules propose one
        StoredSplitCase{"doua_zile_neplatite", 2, std::array<int, 4>{5, 3, 650, 390}, {2, 5, 3, 650, 390}},
        // the clerk paid the first day (no unpaid day) and entered the days only
        StoredSplitCase{"prima_zi_platita", 0, std::array<int, 4>{5, 5, 0, 0}, {0, 5, 5, 650, 650}},
        // no unpaid day kept, no days entered: the rest split by the month's rules
        StoredSplitCase{"fara_zile_introduse", 0, std::nullopt, {0, 5, 5, 650, 650}},
        // nothing kept: the month's rules, the first day unpaid
        StoredSplitCase{"nimic_pastrat", std::nullopt, std::nullopt, {1, 5, 4, 650, 520}}),
    [](const auto& info) { return std::string(info.param.name); });
