// Sick pay by the law of the certificate's own period, on a company of the test server: the
// base of the month the leave starts in whatever month the certificate is entered in (one and
// two months late, across a year end, across the August 2025 and February 2026 changes), each
// month of a base capped at twelve minimum wages by every path that makes or reads a base, and
// the unpaid first day only for the codes and certificates the law takes it from; the window's
// proposal and the pay run's own split agree.

#include "attendance/LeaveBases.h"
#include "attendance/SickLeave.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rr::attendance;
using rr::Decimal;
using rr::data::Date;
using rr::data::Value;

namespace {

rr::test::OpenCompany* company = nullptr;

class SickPayLawEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("sickpaylaw", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SickPayLawEnvironment);

rr::data::Tdm& dm() { return company->dm(); }
const std::string& s() { return company->prefix(); }

long long addPerson()
{
    long long section = std::stoll(company->scalar("select coalesce(min(id), 0) from :schema.sectii"));
    if (section == 0) section = company->addSection("Productie");
    return std::stoll(dm().db.execParams(
        "insert into " + s() + "personal (marca, nume, prenume, cnp, idsectie, orepezi, arefunctiedebaza, platesteimpozit, "
        "platestecas, platestecass) values ((select coalesce(max(id), 0) + 1 from " + s() +
        "personal)::text, 'BOLNAV', 'Test', '1800101123456', $1, 8, true, true, true, true) returning id",
        {section}).text(0, 0));
}

int monthIndex(int luna, int anul) { return anul * 12 + luna - 1; }

// The rolling base of the twelve months before (luna, anul): month k has `zile(k)` days and
// `baza(k)` lei.
template <class Days, class Base>
void setBase(long long idpers, int luna, int anul, Days zile, Base baza)
{
    std::string cols = "idpers", values = "$1";
    std::vector<Value> params{idpers};
    for (int i = 1; i <= 12; ++i) {
        const int m = monthIndex(luna, anul) - i, l = m % 12 + 1, a = m / 12;
        for (auto [col, v] : {std::pair<std::string, long long>{"luna", l}, {"anul", a}, {"zc", zile(l, a)},
                              {"zl", zile(l, a)}, {"bazacm", baza(l, a)}}) {
            cols += ", " + col + std::to_string(i);
            params.emplace_back(v);
            values += ", $" + std::to_string(params.size());
        }
    }
    dm().db.execParams("delete from " + s() + "bazacalcul where idpers = $1", {idpers});
    dm().db.execParams("insert into " + s() + "bazacalcul (" + cols + ") values (" + values + ")", params);
}

void workingMonth(int luna, int anul)
{
    dm().db.execParams("select 1 from " + s() + "parametri_implicite($1, $2)", {luna, anul});
    dm().setWorkingMonth(luna, anul);
}

// A certificate stored without its split, medie or base, as one not yet priced.
long long storeCertificate(long long idpers, int luna, int anul, const std::string& numar, const std::string& cod,
                           bool initial, const Date& dela, const Date& panala, int nrzile,
                           const std::string& numari = "", bool spitalizare = false)
{
    return std::stoll(dm().db.execParams(
        "insert into " + s() + "concediimedicale (idpers, luna, anul, serie, numar, cod, cu80, initial, seriei, numari, "
        "dela, panala, nrzile, spitalizare_pns) values ($1, $2, $3, 'CCMAM', $4, $5, false, $6, "
        "case when $7 = '' then null else 'CCMAM' end, nullif($7, ''), $8, $9, $10, $11) returning id",
        {idpers, luna, anul, numar, cod, initial, numari, dela, panala, nrzile, spitalizare}).text(0, 0));
}

std::string payRunSplit(long long idpers, int luna, int anul)
{
    return company->scalar("select zilecmneplatit::int || '/' || zilecmu::int || '/' || zilecma::int || '/' || "
                           "zilecmru::int || '/' || zilecmr::int || ' ' || suma_cmu::int || '/' || suma_cma::int "
                           "from :schema.calcul_concedii($1, $2, $3)",
                           {idpers, luna, anul});
}

std::string splitText(const DaySplit& d, const Amounts& a)
{
    return std::to_string(d.unpaid) + "/" + std::to_string(d.employer) + "/" + std::to_string(d.fund) + "/" +
           std::to_string(d.accidentEmployer) + "/" + std::to_string(d.accidentFund) + " " + std::to_string(a.employer) +
           "/" + std::to_string(a.fund);
}

} // namespace

// A certificate entered in a later working month is priced at the base of the six months
// before the month its leave starts in, and split by the rules of its own start. Each month of
// the base has its own daily figure (100 + its index), so a base of the wrong months shows.
struct LateCase {
    const char* name;
    int workingLuna, workingAnul;   // the month the clerk enters it in
    Date dela, panala;
    int nrzile;
    const char* split;              // unpaid/employer/fund/accEmployer/accFund employerSum/fundSum
};
std::ostream& operator<<(std::ostream& os, const LateCase& c) { return os << c.name; }
class LateCertificate : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateCertificate, PricedAtTheBaseOfTheMonthItStartsIn)
{
    const LateCase& k = GetParam();
    const long long idpers = addPerson();
    auto daily = [](int l, int a) { return 100 + monthIndex(l, a) % 50; };
    setBase(idpers, k.workingLuna, k.workingAnul, [](int, int) { return 20; },
            [&](int l, int a) { return 20LL * daily(l, a); });
    // the six months before the leave's month: 20 days each at its own daily figure
    long long sum = 0;
    for (int i = 1; i <= 6; ++i) {
        const int m = monthIndex(k.dela.month, k.dela.year) - i;
        sum += 20LL * daily(m % 12 + 1, m / 12);
    }
    const Decimal expected = *Decimal::parse(company->scalar("select round($1::numeric / 120, 2)::text", {sum}));
    workingMonth(k.workingLuna, k.workingAnul);

    CertificateFacts c;
    c.idpers = idpers;
    c.cod = "01";
    c.dela = k.dela;
    c.panala = k.panala;
    c.nrzile = k.nrzile;
    const CertificateProposal p = ProposeCertificate(dm(), c);
    EXPECT_EQ(p.base.medie, expected);
    EXPECT_EQ(p.base.baza, sum);
    EXPECT_EQ(p.base.zile, 120);
    EXPECT_EQ(splitText(p.days, p.amounts), k.split);

    // the pay run of the working month prices the stored certificate the same way
    storeCertificate(idpers, k.workingLuna, k.workingAnul, std::string("late-") + k.name, "01", true, k.dela, k.panala,
                     k.nrzile);
    EXPECT_EQ(payRunSplit(idpers, k.workingLuna, k.workingAnul), k.split);
}

// Five working days Monday to Friday: 55 % from August 2025 (up to 7 days), 75 % before it; the
// first day unpaid from February 2026. Daily figures: 100 + (year x 12 + month - 1) mod 50.
INSTANTIATE_TEST_SUITE_P(
    Cazuri, LateCertificate,
    ::testing::Values(
        // January 2026 (base July..December 2025: 106..111 a day, 108.50) entered in February and
        // March: 5 x 108.50 x 55 % = 298.375
        LateCase{"o_luna_dupa", 2, 2026, {2026, 1, 12}, {2026, 1, 16}, 5, "0/5/0/0/0 298/0"},
        LateCase{"doua_luni_dupa", 3, 2026, {2026, 1, 12}, {2026, 1, 16}, 5, "0/5/0/0/0 298/0"},
        // December 2025 (base June..November 2025: 105..110, 107.50) entered in January and
        // February 2026: 295.625
        LateCase{"peste_an", 1, 2026, {2025, 12, 8}, {2025, 12, 12}, 5, "0/5/0/0/0 296/0"},
        LateCase{"peste_an_doua_luni", 2, 2026, {2025, 12, 8}, {2025, 12, 12}, 5, "0/5/0/0/0 296/0"},
        // July 2025 (before the episode rates: 75 %) entered in August 2025; base January..June
        // 2025: 100..105, 102.50: 384.375
        LateCase{"inainte_de_august_2025", 8, 2025, {2025, 7, 7}, {2025, 7, 11}, 5, "0/5/0/0/0 384/0"},
        // February 2026 entered in March: its first day unpaid; base August 2025..January 2026:
        // 107..112, 109.50: 4 x 109.50 x 55 % = 240.90
        LateCase{"dupa_februarie_2026", 3, 2026, {2026, 2, 2}, {2026, 2, 6}, 5, "1/4/0/0/0 241/0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cap of twelve minimum wages (4 050 lei in 2025: 48 600) on each month of a base, by every
// path: the base typed or rolled into bazacalcul and read by calcul_mediecocm, the take-over
// from the pay lines, and the months written into the certificate.
struct CapCase {
    long long gross;
    int days;
};
std::ostream& operator<<(std::ostream& os, const CapCase& c) { return os << c.gross << "/" << c.days; }
class CapOfTheBase : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapOfTheBase, EveryPathCapsEachMonthAtTwelveMinimumWages)
{
    const CapCase& k = GetParam();
    const long long capped = std::min<long long>(k.gross, 48600);
    const long long idpers = addPerson();
    workingMonth(1, 2026);
    // typed (or rolled by the month close) into the base: July..December 2025
    setBase(idpers, 1, 2026, [&](int, int) { return k.days; }, [&](int, int) { return k.gross; });
    auto avg = dm().db.execParams("select mediecm::text, bazacm, zilecm from " + s() + "calcul_mediecocm($1, 1, 2026)",
                                  {idpers});
    EXPECT_EQ(std::stoll(avg.text(0, 1)), 6 * capped);
    EXPECT_EQ(Decimal::parse(avg.text(0, 0)).value_or(Decimal()).round(4),
              (Decimal::fromInt(capped) / Decimal::fromInt(k.days)).round(4));
    // a higher gross never gives a lower base
    EXPECT_GE(std::stoll(company->scalar("select trunc(:schema.baza_cm_plafonata($1::numeric + 100, 12, 2025))::text",
                                         {k.gross})),
              capped);
    // the months written into the certificate
    const auto months = RecordMonthsBefore(dm(), idpers, 1, 2026);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0].baza, capped);

    // the take-over from the pay lines of the months before
    for (int l = 7; l <= 12; ++l) {
        dm().db.execParams("select 1 from " + s() + "parametri_implicite($1, 2025)", {l});
        dm().db.execParams("insert into " + s() + "salarizare (idpers, luna, anul, orelucrate, salbrut) values ($1, $2, 2025, $3, $4)",
                           {idpers, l, k.days * 8, k.gross});
    }
    EnsureBaseRow(dm(), idpers);
    auto& base = dm().tBazaCm;
    if (!base.active()) base.open();
    base.refresh();
    ASSERT_TRUE(base.locate("idpers", {idpers}));
    base.edit();
    EXPECT_GE(TakeOverSickBase(dm(), base, idpers), 6);
    EXPECT_EQ(base.field("bazacm1").asLargeInt(), capped);
    EXPECT_EQ(base.field("bazacm6").asLargeInt(), capped);
    // the days: never more than the month's working days
    const long long december = std::stoll(
        company->scalar("select zilelucratoare::text from :schema.parametri where luna = 12 and anul = 2025"));
    EXPECT_EQ(base.field("zc1").asLargeInt(), std::min<long long>(k.days, december));
    base.cancel();
}

INSTANTIATE_TEST_SUITE_P(Cazuri, CapOfTheBase,
                         ::testing::Values(CapCase{48500, 10}, CapCase{48600, 10}, CapCase{48700, 10},
                                           CapCase{60000, 10}, CapCase{48500, 21}, CapCase{48600, 21},
                                           CapCase{48700, 21}, CapCase{60000, 21}));

// The unpaid first day of February 2026 by code, for an initial certificate and for a
// continuation of one that covered three working days; ten working days from Monday 16
// February; with and without the certificate's mark of hospital care or a national health
// programme. The window's proposal and the pay run's split of a certificate stored without one
// are the same days.
struct FirstDayCase {
    const char* name;
    const char* cod;
    bool continuation;
    const char* days;   // unpaid/employer/fund/accEmployer/accFund
    bool spitalizare = false;          // the certificate itself says hospital or a programme
    bool initialSpitalizare = false;   // the initial certificate of the continuation says so
};
std::ostream& operator<<(std::ostream& os, const FirstDayCase& c) { return os << c.name; }
class FirstDay : public ::testing::TestWithParam<FirstDayCase> {};

TEST_P(FirstDay, TakenOnlyWhereTheLawTakesIt)
{
    const FirstDayCase& k = GetParam();
    const long long idpers = addPerson();
    setBase(idpers, 2, 2026, [](int, int) { return 20; }, [](int, int) { return 4000; });
    workingMonth(2, 2026);
    const std::string numar = std::string("zi1-") + k.name;
    if (k.continuation)
        storeCertificate(idpers, 2, 2026, numar + "-i", k.cod, true, {2026, 2, 11}, {2026, 2, 13}, 3, "",
                         k.initialSpitalizare);
    CertificateFacts c;
    c.idpers = idpers;
    c.cod = k.cod;
    c.initial = !k.continuation;
    if (k.continuation) {
        c.seriei = "CCMAM";
        c.numari = numar + "-i";
    }
    c.dela = {2026, 2, 16};
    c.panala = {2026, 2, 27};
    c.nrzile = 10;
    c.spitalizare = k.spitalizare;
    const DaySplit d = ProposeSplit(dm(), c);
    const std::string proposed = std::to_string(d.unpaid) + "/" + std::to_string(d.employer) + "/" +
                                 std::to_string(d.fund) + "/" + std::to_string(d.accidentEmployer) + "/" +
                                 std::to_string(d.accidentFund);
    EXPECT_EQ(proposed, k.days);
    storeCertificate(idpers, 2, 2026, numar, k.cod, !k.continuation, c.dela, c.panala, 10,
                     k.continuation ? numar + "-i" : "", k.spitalizare);
    // the pay run adds the initial certificate of a continuation: its own three days
    const std::string run = payRunSplit(idpers, 2, 2026);
    auto r = dm().db.execParams("select zilecmneplatit::int, zilecmu::int, zilecma::int, zilecmru::int, zilecmr::int from " +
                                    s() + "concedii_lunii(2, 2026) where idpers = $1 and idconcediu = (select id from " +
                                    s() + "concediimedicale where numar = $2)",
                                {idpers, numar});
    ASSERT_EQ(r.rows(), 1) << run;
    EXPECT_EQ(r.text(0, 0) + "/" + r.text(0, 1) + "/" + r.text(0, 2) + "/" + r.text(0, 3) + "/" + r.text(0, 4), k.days);
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, FirstDay,
    ::testing::Values(
        // ordinary illness: day 1 unpaid, days 2 to 6 the employer's
        FirstDayCase{"boala_initial", "01", false, "1/5/4/0/0"},
        // its continuation: no unpaid day, the employer's days 4 to 6 of the episode
        FirstDayCase{"boala_continuare", "01", true, "0/3/7/0/0"},
        // work accident: paid from day 1, three days the employer's accident days
        FirstDayCase{"accident_initial", "03", false, "0/0/0/3/7"},
        FirstDayCase{"accident_continuare", "03", true, "0/0/0/0/10"},
        // maternity, sick child, maternal risk: the fund from day 1
        FirstDayCase{"maternitate", "08", false, "0/0/10/0/0"},
        FirstDayCase{"copil_bolnav", "09", false, "0/0/10/0/0"},
        FirstDayCase{"risc_maternal", "15", false, "0/0/10/0/0"},
        FirstDayCase{"risc_maternal_continuare", "15", true, "0/0/10/0/0"},
        // burns (16): illness at 100 %, its first day unpaid and the employer's days as for 01
        FirstDayCase{"arsuri", "16", false, "1/5/4/0/0"},
        // care of a child with a grave illness (91): the sick-child allowance, the fund from day 1
        FirstDayCase{"copil_afectiuni_grave", "91", false, "0/0/10/0/0"},
        // hospital care or a national health programme on the certificate: day 1 paid, the
        // employer's days 1 to 5 of the episode
        FirstDayCase{"boala_initial_spitalizare", "01", false, "0/5/5/0/0", true},
        // a continuation of such an initial certificate: the employer's days 4 and 5
        FirstDayCase{"boala_continuare_spitalizare_initial", "01", true, "0/2/8/0/0", false, true},
        // the mark on a continuation alone: the episode's first day was the initial's, unpaid
        FirstDayCase{"boala_continuare_spitalizata", "01", true, "0/3/7/0/0", true, false},
        // a work accident stays as it is
        FirstDayCase{"accident_initial_spitalizare", "03", false, "0/0/0/3/7", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A continuation whose earlier certificates are not stored is no start of an episode: no
// unpaid day, no employer's days, in the proposal and in the pay run alike.
TEST(FirstDayOfAnEpisode, AContinuationWithoutItsInitialCertificateTakesNoFirstDays)
{
    const long long idpers = addPerson();
    setBase(idpers, 2, 2026, [](int, int) { return 20; }, [](int, int) { return 4000; });
    workingMonth(2, 2026);
    CertificateFacts c;
    c.idpers = idpers;
    c.initial = false;
    c.seriei = "CCMAM";
    c.numari = "lipsa";
    c.dela = {2026, 2, 2};
    c.panala = {2026, 2, 6};
    c.nrzile = 5;
    const DaySplit d = ProposeSplit(dm(), c);
    EXPECT_EQ(d, (DaySplit{0, 0, 5, 0, 0}));
    storeCertificate(idpers, 2, 2026, "fara-initial", "01", false, c.dela, c.panala, 5, "lipsa");
    EXPECT_EQ(payRunSplit(idpers, 2, 2026).substr(0, 9), "0/0/5/0/0");
}

// Code 16 is burns at 100 %, as its label says; the codes whose first day the law leaves paid
// are marked so in the rates of the schema.
TEST(AllowanceCodes, CodeSixteenIsBurnsAndTheFirstDayIsMarkedByCode)
{
    EXPECT_EQ(company->scalar("select denumire || ' ' || procent::int || ' ' || zile_unitate from :schema.coduri_indemnizatie "
                              "where cod = '16'"),
              "Unele tipuri de arsuri, inclusiv pentru perioada de recuperare 100 true");
    EXPECT_EQ(company->scalar("select string_agg(distinct cod, ',' order by cod) from :schema.coduri_indemnizatie "
                              "where not zi_neplatita"),
              "02,03,04,08,09,15,91");
}
