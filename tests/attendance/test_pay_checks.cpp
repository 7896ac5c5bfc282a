// The checks and computations of a pay line that the timesheet runs: the correlation check and
// its panels, the net-to-gross search through the pay calculation, the meal-ticket
// compensation and the holiday-pay spread, on a company of the test server.

#include "attendance/CorrelationCheck.h"
#include "attendance/HolidaySpread.h"
#include "attendance/NetToGross.h"
#include "attendance/PayCalculationTrial.h"
#include "attendance/TicketCompensation.h"

#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rr::attendance;
using rr::Decimal;
using rr::data::Value;

namespace {

rr::test::OpenCompany* company = nullptr;

class PayChecksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("paychecks", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PayChecksEnvironment);

Decimal dec(const char* text) { return *Decimal::parse(text); }

// One employee and his pay line of a month; the line's id.
struct Person {
    int luna = 3, anul = 2023;
    int tarifar = 0;
    const char* orepezi = "8";
    const char* orelucrate = nullptr;   // the month's norm when null
    bool platesteimpozit = true;
    bool platestecas = true;
    bool platestecass = true;
    long long sumaacord = 0;
};

long long addPerson(const Person& p)
{
    auto& dm = company->dm();
    const std::string& s = company->prefix();
    dm.db.execParams("select 1 from " + s + "parametri_implicite($1, $2)", {p.luna, p.anul});
    long long section = std::stoll(company->scalar("select coalesce(min(id), 0) from :schema.sectii"));
    if (section == 0) section = company->addSection("Productie");
    const long long id = std::stoll(
        dm.db.execParams("insert into " + s +
                             "personal (marca, nume, prenume, cnp, idsectie, orepezi, arefunctiedebaza, "
                             "platesteimpozit, platestecas, platestecass, idcompartiment, idformatie) "
                             "values ((select coalesce(max(id), 0) + 1 from " + s +
                             "personal)::text, 'TEST', 'Unu', '1800101123456', $1, $2, true, $3, $4, $5, -1, -1) "
                             "returning id",
                         {section, p.orepezi, p.platesteimpozit, p.platestecas, p.platestecass})
            .text(0, 0));
    const std::string zile = company->scalar("select zilelucratoare from :schema.parametri where luna = $1 and anul = $2",
                                             {p.luna, p.anul});
    const std::string ore = p.orelucrate ? p.orelucrate : std::to_string(std::stoi(zile) * std::stoi(p.orepezi));
    return std::stoll(dm.db.execParams("insert into " + s +
                                           "salarizare (idpers, luna, anul, tarifar, orelucrate, sumaacord) "
                                           "values ($1, $2, $3, $4, $5, $6) returning id",
                                       {id, p.luna, p.anul, p.tarifar, ore, p.sumaacord})
                          .text(0, 0));
}

long long idpersOf(long long payLine)
{
    return std::stoll(company->scalar("select idpers from :schema.salarizare where id = $1", {payLine}));
}

// The calculation's column for the stored pay line with sumaacord set (rolled back).
std::string calculated(long long payLine, long long sumaacord, const std::string& column)
{
    auto key = ReadPayLineKey(company->dm(), payLine);
    auto row = CalculateWithPayLine(company->dm(), *key, {{"sumaacord", Value(sumaacord)}});
    return row ? row->at(column) : std::string("-");
}

std::string storedAcord(long long payLine)
{
    return company->scalar("select sumaacord::text from :schema.salarizare where id = $1", {payLine});
}

} // namespace

// ---------------------------------------------------------------- the correlation check

struct CorrelationCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;
    const char* dataplecarii;
    int weekdayHolidays;
    int expected;       // Corelat
    int quick;          // the quick form at edit-mode start
    bool first, second; // the panels after the check (warnings on)
};

std::ostream& operator<<(std::ostream& os, const CorrelationCase& c) { return os << c.name; }

class CorrelationTable : public ::testing::TestWithParam<CorrelationCase> {};

// November 2021 starts on a Monday; the row gives it 21 working days of 8 hours.
TEST_P(CorrelationTable, ResultAndPanels)
{
    const CorrelationCase& c = GetParam();
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(21);
    in.orepezi = Decimal::fromInt(8);
    in.luna = 11;
    in.anul = 2021;
    for (const auto& [k, v] : c.fields) in.fields[k] = v;
    if (c.dataplecarii) in.dataplecarii = c.dataplecarii;
    EXPECT_EQ(CorelatWithHolidays(in, c.weekdayHolidays), c.expected);
    EXPECT_EQ(QuickCorrelation(in), c.quick);
    CorrelationPanels panels;
    ApplyCorrelation(panels, CorelatWithHolidays(in, c.weekdayHolidays), true);
    EXPECT_EQ(panels.first, c.first);
    EXPECT_EQ(panels.second, c.second);
    CorrelationPanels off;
    ApplyCorrelation(off, c.expected, false);
    EXPECT_FALSE(off.first || off.second) << "no panel with the warnings off";
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, CorrelationTable,
    ::testing::Values(
        CorrelationCase{"luna_intreaga", {{"orelucrate", "168"}}, nullptr, 0, 0, 0, false, false},
        CorrelationCase{"160_ore_si_o_zi_co", {{"orelucrate", "160"}, {"zileco", "1"}}, nullptr, 0, 0, 0, false, false},
        CorrelationCase{"lipsesc_ore", {{"orelucrate", "160"}}, nullptr, 0, 1, 1, true, false},
        CorrelationCase{"cm_neplatit_doar_in_corelat",
                        {{"orelucrate", "152"}, {"zileco", "1"}, {"zilecmneplatit", "1"}}, nullptr, 0, 0, 1, false, false},
        CorrelationCase{"plecat_pe_10_72_ore", {{"orelucrate", "72"}}, "2021-11-10", 0, 2, 1, true, true},
        CorrelationCase{"plecat_pe_10_cu_12_zile_nelucrate", {{"orelucrate", "72"}, {"zilenel", "12"}}, "2021-11-10", 0,
                        0, 0, false, false},
        CorrelationCase{"plecat_pe_10_64_ore_sarbatoare_miercuri", {{"orelucrate", "64"}}, "2021-11-10", 1, 2, 1, true,
                        true},
        CorrelationCase{"plecat_pe_10_64_ore_fara_sarbatori", {{"orelucrate", "64"}}, "2021-11-10", 0, 1, 1, true, false},
        CorrelationCase{"plecat_in_alta_luna", {{"orelucrate", "72"}}, "2021-12-10", 0, 1, 1, true, false},
        CorrelationCase{"campuri_goale_sunt_zero", {{"orelucrate", "168"}, {"zlp", ""}, {"oreinvoire", " "}}, nullptr, 0,
                        0, 0, false, false}));

TEST(Correlation, ReadsTheHolidaysBeforeTheLeavingDay)
{
    auto& dm = company->dm();
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(21);
    in.orepezi = Decimal::fromInt(8);
    in.luna = 11;
    in.anul = 2021;
    in.fields["orelucrate"] = "72";
    in.dataplecarii = "2021-11-10";
    const int before = WeekdayHolidays(dm, 2021, 11, 10);
    EXPECT_EQ(Corelat(dm, in), before == 0 ? 2 : CorelatWithHolidays(in, before));
    // a Wednesday holiday (the 3rd) and a Saturday one (the 6th): only the first counts
    rr::data::Transaction tx(dm.db);
    dm.db.exec("delete from public.zile_sarbatori where data between '2021-11-01' and '2021-11-10'");
    dm.db.exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2021-11-03', true), ('2021-11-06', true)");
    EXPECT_EQ(WeekdayHolidays(dm, 2021, 11, 10), 1);
    in.fields["orelucrate"] = "56";   // 7 days: the limit
    in.fields["zilenel"] = "0";
    EXPECT_EQ(Corelat(dm, in), 1);
    in.fields["orelucrate"] = "64";   // above 7 x 8
    EXPECT_EQ(Corelat(dm, in), 2);
}

TEST(Correlation, CertificateDaysCountAsDays)
{
    auto& dm = company->dm();
    const long long line = addPerson({.luna = 11, .anul = 2021, .tarifar = 3000});
    const long long idpers = idpersOf(line);
    const std::string& s = company->prefix();
    dm.db.execParams("insert into " + s + "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, zilecmu, zilecma) "
                     "values ($1, 11, 2021, 'CCMAM', 'c1', '01', true, 3, 2), ($1, 11, 2021, 'CCMAM', 'c2', '01', true, 1, 0), "
                     "($1, 10, 2021, 'CCMAM', 'c3', '01', true, 9, 9)",
                     {idpers});
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(21);
    in.orepezi = Decimal::fromInt(8);
    in.luna = 11;
    in.anul = 2021;
    in.fields["orelucrate"] = "120";
    in.medicalDaysTotal = MedicalDaysOfMonth(dm, idpers, 11, 2021);
    EXPECT_EQ(in.medicalDaysTotal, 6);
    EXPECT_EQ(Corelat(dm, in), 0);   // 120 + 6 x 8 = 168
    EXPECT_EQ(QuickCorrelation(in), 0);
}

TEST(Correlation, DecimalsCountAsTypedADateOrLettersAreRefused)
{
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(21);
    in.orepezi = Decimal::fromInt(8);
    in.luna = 11;
    in.anul = 2021;
    // half an hour short of the norm is not the norm; half a day of leave makes it up
    struct Case { const char* orelucrate; const char* zileco; int result; };
    for (const Case c : {Case{"167.5", "0", 1}, Case{"164", "0.5", 0}, Case{"160.5", "0.5", 1}, Case{"168.0", "", 0}}) {
        in.fields["orelucrate"] = c.orelucrate;
        in.fields["zileco"] = c.zileco;
        EXPECT_EQ(CorelatWithHolidays(in, 0), c.result) << c.orelucrate << " + " << c.zileco;
        EXPECT_EQ(QuickCorrelation(in), c.result) << c.orelucrate << " + " << c.zileco;
    }
    for (const char* bad : {"10/11/2021", "abc", "1e3", "1.5.2"}) {
        in.fields["zileco"] = bad;
        try {
            CorelatWithHolidays(in, 0);
            ADD_FAILURE() << bad << " accepted";
        } catch (const InvalidNumber& e) {
            EXPECT_EQ(e.field(), "zileco");
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid number");
        }
    }
}

TEST(Correlation, NormOfAnUnequalScheduleAndOfHalfHours)
{
    CorrelationInputs in;
    in.zilelucratoare = Decimal::fromInt(21);
    in.orepezi = dec("7.5");   // read as 8 (halves away from zero) in the full check
    in.luna = 11;
    in.anul = 2021;
    in.fields["orelucrate"] = "168";
    EXPECT_EQ(CorelatWithHolidays(in, 0), 0);
    EXPECT_EQ(QuickCorrelation(in), 1);   // 157 (157.5 with its fraction dropped)
    in.fields["orelucrate"] = "157";
    EXPECT_EQ(QuickCorrelation(in), 0);
    in.normaLunii = "100";
    in.fields["orelucrate"] = "100";
    EXPECT_EQ(CorelatWithHolidays(in, 0), 0);
    EXPECT_EQ(QuickCorrelation(in), 0);
}

TEST(Correlation, PanelsFollowTheResults)
{
    struct Step { int result; bool atentionare; bool quick; bool first, second; };
    const std::vector<Step> steps = {
        {1, true, false, true, false},
        {2, true, false, true, false},   // already shown: the second panel stays hidden
        {0, true, false, false, false},
        {2, true, false, true, true},
        {0, false, false, false, false}, // a result 0 hides them even with the warnings off
        {1, false, false, false, false},
        {1, true, true, true, false},    // the quick check shows the first panel
        {0, true, false, false, false},
        {0, true, true, false, false},
    };
    CorrelationPanels p;
    int i = 0;
    for (const Step& s : steps) {
        if (s.quick) ApplyQuickCorrelation(p, s.result, s.atentionare);
        else ApplyCorrelation(p, s.result, s.atentionare);
        EXPECT_EQ(p.first, s.first) << "step " << i;
        EXPECT_EQ(p.second, s.second) << "step " << i;
        ++i;
    }
}

// ---------------------------------------------------------------- the net-to-gross search

struct NetCase {
    const char* name;
    Person person;
    long long goal;
    long long grossNear;   // a gross worked out by hand that gives the goal
    std::vector<std::pair<const char*, const char*>> atResult = {};
    bool sickLeave = false;
};
std::ostream& operator<<(std::ostream& os, const NetCase& c) { return os << c.name; }

class NetToGrossTable : public ::testing::TestWithParam<NetCase> {};

TEST_P(NetToGrossTable, ReachesTheNetAndTheCalculationAgrees)
{
    const NetCase& c = GetParam();
    const long long line = addPerson(c.person);
    if (c.sickLeave)
        company->dm().db.execParams(
            "insert into " + company->prefix() +
                "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie) "
                "values ($1, 9, 2024, 'CCMAM', $2, '01', true, '2024-09-02', '2024-09-13', 10, 200)",
            {idpersOf(line), std::string(c.name)});
    const std::string before = storedAcord(line);
    NetToGrossResult r = FindGrossForNet(company->dm(), line, c.goal, NetToGrossKind::NetTarget);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found) << NetToGrossMessage(r);
    // a gross at which the net reaches the goal from below, a few lei from the hand-worked one
    // (a step of the deduction can make the net fall by a leu as the gross grows, so several
    // grosses near it may give the goal)
    EXPECT_NEAR(double(r.gross), double(c.grossNear), 5.0);
    EXPECT_EQ(calculated(line, r.gross, "salnet"), std::to_string(c.goal));
    EXPECT_NE(calculated(line, r.gross - 1, "salnet"), std::to_string(c.goal)) << "the net does not reach the goal there";
    EXPECT_EQ(calculated(line, c.grossNear, "salnet"), std::to_string(c.goal));
    for (const auto& [column, value] : c.atResult) EXPECT_EQ(calculated(line, c.grossNear, column), value) << column;
    EXPECT_EQ(storedAcord(line), before) << "the search changed the stored line";
    EXPECT_LT(r.trials, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, NetToGrossTable,
    ::testing::Values(
        // the worked example: 4 500 lei in 2023 give 2 647 net; 4 000 of salary, the rest found
        NetCase{"exemplul_4500_2023", {.luna = 3, .anul = 2023, .tarifar = 4000}, 2647, 500,
                {{"salbrut", "4500"}, {"cas", "1125"}, {"cass", "450"}, {"impozit", "278"}}},
        // the minimum wage of 3 000 with 400 more stays under the ceiling: the slice of 200 is left out
        NetCase{"salariu_minim_cu_suma_neimpozabila", {.luna = 3, .anul = 2023, .tarifar = 3000}, 2120, 400,
                {{"suma_neimpozabila", "200"}, {"cas", "800"}, {"cass", "320"}, {"impozit", "160"}}},
        // four hours a day at half the minimum wage of September 2024 (no slice): 2 437 gross,
        // CAS 609, CASS 244, deduction 740 (20 % of 3 700), tax 84
        NetCase{"timp_partial_2024", {.luna = 9, .anul = 2024, .tarifar = 1850, .orepezi = "4"}, 1500, 587,
                {{"suma_neimpozabila", "0"}, {"cas", "609"}, {"cass", "244"}, {"impozit", "84"}}},
        // ten days of sick leave beside 88 hours worked: 2 619 + 1 500 + 972 = 5 091 gross, CAS
        // 1 273, CASS 509, deduction 222 (28 steps: 6 % of 3 700), tax 309
        NetCase{"concediu_medical_2024", {.luna = 9, .anul = 2024, .tarifar = 5000, .orelucrate = "88"}, 3000, 972,
                {{"suma_cmu", "750"}, {"suma_cma", "750"}, {"salbrut", "5091"}, {"cas", "1273"}, {"impozit", "309"}},
                true},
        // who does not pay income tax is not charged it: 3 000 net needs 3 000 / 0.65
        NetCase{"fara_impozit_2024", {.luna = 9, .anul = 2024, .tarifar = 0, .platesteimpozit = false}, 3000, 4616,
                {{"impozit", "0"}, {"cas", "1154"}, {"cass", "462"}}}));

TEST(NetToGross, NoExactGrossWritesNothingAndNamesTheNeighbours)
{
    // A bonus of 300 % of the salary and the piece-work pay: each leu of piece-work pay gives
    // 4 lei of gross, and this person pays nothing, so the net moves by 4 lei.
    Person p{.luna = 3, .anul = 2023, .tarifar = 1000, .platesteimpozit = false, .platestecas = false,
             .platestecass = false};
    const long long line = addPerson(p);
    auto& dm = company->dm();
    const std::string& s = company->prefix();
    const long long kind = std::stoll(dm.db.exec("insert into " + s +
                                                 "sporuri (denumire, modcalcul, permanent) values ('Spor 300', 0, true) "
                                                 "returning id")
                                          .text(0, 0));
    dm.db.execParams("insert into " + s + "persoanesporuri (idpers, idspor, luna, anul, procent) values ($1, $2, 3, 2023, 300)",
                     {idpersOf(line), kind});
    ASSERT_EQ(calculated(line, 100, "salnet"), "4400");
    ASSERT_EQ(calculated(line, 101, "salnet"), "4404");

    NetToGrossResult r = FindGrossForNet(dm, line, 4402, NetToGrossKind::NetTarget);
    EXPECT_EQ(r.status, NetToGrossResult::Status::NoExactGross);
    EXPECT_EQ(r.below, 100);
    EXPECT_EQ(r.above, 101);
    EXPECT_EQ(NetToGrossMessage(r),
              "Nicio suma bruta nu da exact netul 4402; nu s-a scris nimic.\n"
              "Cea mai apropiata suma mai mica: 100 (net 4400).\n"
              "Cea mai apropiata suma mai mare: 101 (net 4404).");
    EXPECT_EQ(storedAcord(line), "0");

    r = FindGrossForNet(dm, line, 4404, NetToGrossKind::NetTarget);
    EXPECT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_EQ(r.gross, 101);
}

TEST(NetToGross, AdditionPendingValuesAndGoalsBelowZeroGross)
{
    const long long line = addPerson({.luna = 3, .anul = 2023, .tarifar = 4000, .sumaacord = 500});
    auto& dm = company->dm();
    // the net of the line as it stands is the worked example's 2 647; 100 more
    NetToGrossResult r = FindGrossForNet(dm, line, 100, NetToGrossKind::NetAddition);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_EQ(r.currentNet, 2647);
    EXPECT_EQ(r.goal, 2747);
    EXPECT_EQ(calculated(line, r.gross, "salnet"), "2747");
    // a negative addition only with the setting (AdaosNegativ), even where the gross stays above 0
    for (long long minus : {-2000LL, -100LL}) {
        r = FindGrossForNet(dm, line, minus, NetToGrossKind::NetAddition);
        EXPECT_EQ(r.status, NetToGrossResult::Status::NegativeAddition) << minus;
        EXPECT_EQ(NetToGrossMessage(r), "Adaosul net " + std::to_string(minus) +
                                            " micsoreaza realizarile brute; fara optiunea de adaos negativ nu s-a scris nimic.");
    }
    r = FindGrossForNet(dm, line, -100, NetToGrossKind::NetAddition, {}, true);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_EQ(calculated(line, r.gross, "salnet"), "2547");
    EXPECT_LT(r.gross, 500);
    EXPECT_GT(r.gross, 0);
    // with the setting, an addition that takes more than the piece-work pay gives a negative one
    r = FindGrossForNet(dm, line, -700, NetToGrossKind::NetAddition, {}, true);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_LT(r.gross, 0);
    EXPECT_EQ(calculated(line, r.gross, "salnet"), "1947");
    // a net the salary alone exceeds needs a gross of 0 or less: nothing to write
    r = FindGrossForNet(dm, line, 2000, NetToGrossKind::NetTarget);
    EXPECT_EQ(r.status, NetToGrossResult::Status::NotPositive);
    EXPECT_EQ(r.currentNet, 2647);
    // values typed and not saved count: with 2 000 of salary typed, 2 647 needs 2 500 more
    r = FindGrossForNet(dm, line, 2647, NetToGrossKind::NetTarget, {{"tarifar", Value(2000LL)}});
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_NEAR(double(r.gross), 2500.0, 3.0);
    EXPECT_EQ(company->scalar("select tarifar::text from :schema.salarizare where id = $1", {line}), "4000");
    EXPECT_EQ(storedAcord(line), "500");
    // a search inside the caller's transaction leaves it open and unchanged
    {
        rr::data::Transaction tx(dm.db);
        dm.db.execParams("update " + company->prefix() + "salarizare set orelucrate = 100 where id = $1", {line});
        FindGrossForNet(dm, line, 2647, NetToGrossKind::NetTarget);
        EXPECT_TRUE(dm.db.inTransaction());
        EXPECT_EQ(dm.db.execParams("select orelucrate::text from " + company->prefix() + "salarizare where id = $1", {line})
                      .scalar()
                      .value_or(""),
                  "100");
    }
    EXPECT_EQ(ParseNetGoal(" 2647 "), 2647);
    EXPECT_EQ(ParseNetGoal("-5"), -5);
    EXPECT_FALSE(ParseNetGoal("26.5"));
    EXPECT_FALSE(ParseNetGoal(""));
    EXPECT_FALSE(ParseNetGoal("abc"));
}

TEST(NetToGross, AtTheCeilingOfTheTaxFreeSliceTheGrossFoundIsExact)
{
    // 2025: minimum wage 4 050, slice 300 up to a gross of 4 300. One leu of gross above the
    // ceiling loses the slice, and the net falls by far more than a leu.
    const long long line = addPerson({.luna = 3, .anul = 2025, .tarifar = 4050});
    const long long below = std::stoll(calculated(line, 250, "salnet"));   // gross 4 300
    const long long above = std::stoll(calculated(line, 251, "salnet"));   // gross 4 301
    ASSERT_EQ(calculated(line, 250, "suma_neimpozabila"), "300");
    ASSERT_EQ(calculated(line, 251, "suma_neimpozabila"), "0");
    EXPECT_GT(below - above, 100) << "the net falls at the ceiling";
    // every net looked for is reached exactly, on either side of the ceiling, or named as unreachable
    for (long long goal : {below - 1, below, above + 1, below + 5, below + 200}) {
        NetToGrossResult r = FindGrossForNet(company->dm(), line, goal, NetToGrossKind::NetTarget);
        if (r.status == NetToGrossResult::Status::Found) {
            EXPECT_EQ(calculated(line, r.gross, "salnet"), std::to_string(goal)) << goal;
        } else {
            EXPECT_EQ(r.status, NetToGrossResult::Status::NoExactGross) << goal;
        }
    }
    NetToGrossResult r = FindGrossForNet(company->dm(), line, below, NetToGrossKind::NetTarget);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_EQ(calculated(line, r.gross, "salnet"), std::to_string(below));
    r = FindGrossForNet(company->dm(), line, below + 200, NetToGrossKind::NetTarget);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_GT(r.gross, 251);
}

TEST(NetToGross, TheNetWithoutLeaveLeavesOutSickAndHolidayPay)
{
    // 88 hours worked and ten days of sick leave (the certificate's base 200 a day) in
    // September 2024, and two days of annual leave.
    const long long line = addPerson({.luna = 9, .anul = 2024, .tarifar = 5000, .orelucrate = "88"});
    auto& dm = company->dm();
    dm.db.execParams("insert into " + company->prefix() +
                         "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie) "
                         "values ($1, 9, 2024, 'CCMAM', 'fara', '01', true, '2024-09-02', '2024-09-13', 10, 200)",
                     {idpersOf(line)});
    dm.db.execParams("update " + company->prefix() + "salarizare set zileco = 2 where id = $1", {line});
    ASSERT_NE(calculated(line, 0, "suma_cmu"), "0");
    ASSERT_NE(calculated(line, 0, "sumaco"), "0");
    const std::string certificates =
        company->scalar("select count(*)::text from :schema.concediimedicale where idpers = $1", {idpersOf(line)});

    // with the leave: the net of the whole line is 3 000
    NetToGrossResult withLeave = FindGrossForNet(dm, line, 3000, NetToGrossKind::NetTarget, {}, false, false);
    ASSERT_EQ(withLeave.status, NetToGrossResult::Status::Found) << NetToGrossMessage(withLeave);
    EXPECT_EQ(calculated(line, withLeave.gross, "salnet"), "3000");
    // without it: 3 000 net for the work alone; the line as a whole then nets more
    NetToGrossResult without = FindGrossForNet(dm, line, 3000, NetToGrossKind::NetTarget, {}, false, true);
    ASSERT_EQ(without.status, NetToGrossResult::Status::Found) << NetToGrossMessage(without);
    EXPECT_GT(without.gross, withLeave.gross + 1000);
    EXPECT_GT(std::stoll(calculated(line, without.gross, "salnet")), 3000);
    // the same gross on the line with no leave at all nets exactly the goal
    {
        rr::data::Transaction tx(dm.db);
        dm.db.execParams("delete from " + company->prefix() + "concediimedicale where idpers = $1", {idpersOf(line)});
        dm.db.execParams("update " + company->prefix() + "salarizare set zileco = 0 where id = $1", {line});
        EXPECT_EQ(calculated(line, without.gross, "salnet"), "3000");
    }
    // the search changed nothing stored
    EXPECT_EQ(company->scalar("select count(*)::text from :schema.concediimedicale where idpers = $1", {idpersOf(line)}),
              certificates);
    EXPECT_EQ(company->scalar("select zileco::text from :schema.salarizare where id = $1", {line}), "2");
    EXPECT_FALSE(dm.db.inTransaction());
    // the addition counts the leave whatever the setting
    NetToGrossResult add = FindGrossForNet(dm, line, 100, NetToGrossKind::NetAddition, {}, false, true);
    ASSERT_EQ(add.status, NetToGrossResult::Status::Found);
    EXPECT_EQ(calculated(line, add.gross, "salnet"), std::to_string(add.currentNet + 100));
}

// ---------------------------------------------------------------- the meal-ticket compensation

TEST(TicketCompensation, SplitsOfThePart)
{
    struct Case {
        const char* name;
        long long tickets, advanceTickets, shortfall;
        const char* ticketValue;
        TicketCompensationSplit::Status status;
        long long numartichete, retinute, compensate, compensare;
    };
    using S = TicketCompensationSplit::Status;
    const std::vector<Case> cases = {
        {"lipsa_100_tichet_15", 20, 0, 100, "15", S::Written, 13, 7, 105, 100},
        {"minim_atins", 20, 0, 0, "15", S::Written, 20, 0, 0, 0},
        {"lipsa_mai_mare_decat_tichetele", 5, 0, 1000, "15", S::Written, 0, 5, 75, 1000},
        {"avansul_a_dat_mai_multe", 20, 15, 100, "15", S::AdvanceTooBig, 0, 0, 0, 0},
        {"avansul_cu_tichete_ramase", 20, 5, 100, "15", S::Written, 8, 7, 105, 100},
        {"fara_valoare_tichet", 20, 0, 100, "0", S::NoTicketValue, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TicketCompensationInputs in;
        in.numartichete = c.tickets - c.advanceTickets;
        in.nrtichete_avans = c.advanceTickets;
        in.orepezi = Decimal::fromInt(8);
        in.orelucrate = Decimal::fromInt(168);
        in.salminim = 3000;
        in.zilelucratoare = 21;
        in.tichetbrut = dec(c.ticketValue);
        in.grossWithoutLeave = 3000 - c.shortfall;
        const TicketCompensationSplit s = ComputeTicketCompensation(in);
        EXPECT_EQ(s.status, c.status) << c.name;
        EXPECT_EQ(s.proratedMinimum, 3000) << c.name;
        if (s.status != S::Written) continue;
        EXPECT_EQ(s.numartichete, c.numartichete) << c.name;
        EXPECT_EQ(s.tichete_retinute, c.retinute) << c.name;
        EXPECT_EQ(s.suma_tichete_compensate, c.compensate) << c.name;
        EXPECT_EQ(s.suma_compensare_n, c.compensare) << c.name;
        // a second run starts from the same ticket total
        TicketCompensationInputs again = in;
        again.numartichete = s.numartichete;
        again.tichete_retinute = s.tichete_retinute;
        const TicketCompensationSplit t = ComputeTicketCompensation(again);
        EXPECT_EQ(t.numartichete, s.numartichete) << c.name;
        EXPECT_EQ(t.tichete_retinute, s.tichete_retinute) << c.name;
    }
    // paid hours and the prorated minimum: 84 hours worked, 2 days of leave, 4 hours off
    TicketCompensationInputs in;
    in.orepezi = Decimal::fromInt(8);
    in.orelucrate = dec("84.75");
    in.zileco = 2;
    in.oreinvoire = 4;
    in.salminim = 3000;
    in.zilelucratoare = 21;
    in.tichetbrut = Decimal::fromInt(15);
    in.grossWithoutLeave = 5000;
    EXPECT_EQ(ComputeTicketCompensation(in).proratedMinimum, 3000 * 104 / 168);
    for (auto [days, hours] : {std::pair{0LL, "8"}, std::pair{21LL, "0"}}) {
        in.zilelucratoare = days;
        in.orepezi = dec(hours);
        EXPECT_EQ(ComputeTicketCompensation(in).status, TicketCompensationSplit::Status::NoNorm);
    }
}

namespace {

// Half the month worked at the minimum wage of 3 000: the line's gross is 1 500, its prorated
// minimum 1 500; with 1 200 of salary the shortfall is 300. Tickets of 15 lei.
long long shortOfTheMinimum()
{
    const long long line = addPerson({.luna = 3, .anul = 2023, .tarifar = 2400, .orelucrate = "92"});
    company->dm().db.execParams("update " + company->prefix() +
                                    "parametri set tichetbrut = 15, salminim = 3000 where luna = 3 and anul = 2023",
                                {});
    return line;
}

} // namespace

TEST(TicketCompensation, StoredLine)
{
    auto& dm = company->dm();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    const long long line = shortOfTheMinimum();
    const std::string& s = company->prefix();
    dm.db.execParams("update " + s + "salarizare set numartichete = 20 where id = $1", {line});
    const bool corvela = dm.Corvela;

    dm.Corvela = false;
    EXPECT_EQ(RecalcTicketCompensation(dm, line), TicketCompensationOutcome::SwitchOff);
    EXPECT_EQ(company->scalar("select tichete_retinute::text from :schema.salarizare where id = $1", {line}), "0");

    dm.Corvela = true;
    const long long gross = std::stoll(calculated(line, 0, "salbrut"));
    ASSERT_EQ(gross, 1200);
    EXPECT_EQ(RecalcTicketCompensation(dm, line), TicketCompensationOutcome::Written);
    auto row = [&] {
        return company->scalar("select numartichete || '/' || tichete_retinute || '/' || suma_tichete_compensate || "
                               "'/' || suma_compensare_n from :schema.salarizare where id = $1",
                               {line});
    };
    // 300 / 15 = 20 tickets: all of them
    EXPECT_EQ(row(), "0/20/300/300");
    EXPECT_EQ(RecalcTicketCompensation(dm, line), TicketCompensationOutcome::Written);
    EXPECT_EQ(row(), "0/20/300/300") << "a second run gives the same split";

    // hours a day of 0: a clear message, the line untouched
    dm.db.execParams("update " + s + "personal set orepezi = 0 where id = $1", {idpersOf(line)});
    EXPECT_EQ(RecalcTicketCompensation(dm, line), TicketCompensationOutcome::NoNorm);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTicketNoNorm});
    EXPECT_EQ(row(), "0/20/300/300");
    EXPECT_FALSE(dm.db.inTransaction());
    dm.Corvela = corvela;
}

// Maternity leave (suma_cml) is an amount of its own beside the fund's other sick pay
// (suma_cma): the gross without leave takes it off once.
TEST(TicketCompensation, MaternityLeaveComesOffTheGrossOnce)
{
    auto& dm = company->dm();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    // and 600 of maternity pay
    const long long line = shortOfTheMinimum();
    dm.db.execParams("update " + company->prefix() + "salarizare set numartichete = 40, zile_cml = 5, zilecmbfunass = 5, suma_cma = 0, suma_cml = 600 "
                     "where id = $1", {line});
    const bool corvela = dm.Corvela;
    dm.Corvela = true;
    ASSERT_EQ(calculated(line, 0, "salbrut"), "1800");
    EXPECT_EQ(RecalcTicketCompensation(dm, line), TicketCompensationOutcome::Written);
    // a shortfall of 300: 20 tickets of 15 lei withheld, 20 left
    EXPECT_EQ(company->scalar("select numartichete || '/' || tichete_retinute || '/' || suma_tichete_compensate || "
                              "'/' || suma_compensare_n from :schema.salarizare where id = $1",
                              {line}),
              "20/20/300/300");
    dm.Corvela = corvela;
}

// ---------------------------------------------------------------- the holiday-pay spread

TEST(HolidaySpread, MonthLabelsAcrossTheYear)
{
    auto& dm = company->dm();
    std::vector<std::string> labels;
    for (int k = 0; k < 4; ++k) labels.push_back(SpreadRowLabel(dm, 11, 2024, k));
    EXPECT_EQ(labels, (std::vector<std::string>{"Noiembrie 2024", "Decembrie 2024", "Ianuarie 2025", "Februarie 2025"}));
}

TEST(HolidaySpread, RowsOfThePart)
{
    struct Case { const char* name; long long days; const char* daily; long long kept; int w; int year; long long brut, avans; };
    const std::vector<Case> cases = {
        {"2024", 10, "150.4", 300, 21, 2024, 1504, 738},
        {"2017", 10, "150.4", 300, 21, 2017, 1504, 913},
        {"fara_retineri", 5, "100", 0, 20, 2018, 500, 293},
        {"zero_zile", 0, "150.4", 300, 21, 2024, 0, 0},
    };
    for (const Case& c : cases) {
        auto a = SpreadRow(c.days, dec(c.daily), c.kept, c.w, c.year);
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(a->brut, c.brut) << c.name;
        EXPECT_EQ(a->avans, c.avans) << c.name;
    }
    EXPECT_FALSE(SpreadRow(10, dec("150.4"), 300, 0, 2024)) << "a month without working days";
}

TEST(HolidaySpread, KeptDeductionsWorkingDaysAndDailyPay)
{
    auto& dm = company->dm();
    const std::string& s = company->prefix();
    const long long line = addPerson({.luna = 11, .anul = 2024, .tarifar = 3006});
    const long long idpers = idpersOf(line);
    auto kind = [&](const char* name, bool procent, bool kept) {
        return std::stoll(dm.db.execParams("insert into " + s +
                                               "retineri (denumire, einprocent, sepastreaza) values ($1, $2, $3) returning id",
                                           {std::string(name), procent, kept})
                              .text(0, 0));
    };
    const long long pct = kind("Pensie alimentara", true, true);
    const long long fixed = kind("Rata", false, true);
    const long long notKept = kind("Chirie", false, false);
    for (auto [k, procent, suma] : {std::tuple{pct, 10, 0}, std::tuple{fixed, 0, 250}, std::tuple{notKept, 0, 999}})
        dm.db.execParams("insert into " + s +
                             "persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values ($1, $2, 11, 2024, $3, $4)",
                         {idpers, k, procent, suma});
    EXPECT_EQ(KeptDeductions(dm, idpers, 11, 2024, Decimal::fromInt(3006)), 301 + 250);
    EXPECT_EQ(KeptDeductions(dm, idpers, 11, 2024, Decimal::fromInt(3004)), 300 + 250);

    // the working days from the working-days routine
    for (auto [luna, anul] : {std::pair{11, 2024}, std::pair{12, 2024}, std::pair{1, 2025}, std::pair{2, 2025}})
        EXPECT_EQ(rr::shell::MonthWorkingDays(dm, luna, anul),
                  std::stoi(company->scalar("select :schema.zile_lucratoare_luna($1, $2)", {luna, anul})));

    // a total of 25 with no days yet: 25 days before the pay is computed, nothing saved
    long long zileco = 0;
    auto daily = DailyHolidayPay(dm, line, 25, {}, zileco);
    ASSERT_TRUE(daily);
    EXPECT_EQ(zileco, 25);
    auto key = ReadPayLineKey(dm, line);
    auto row = CalculateWithPayLine(dm, *key, {{"zileco", Value(25LL)}, {"sumaco", Value(0LL)}});
    ASSERT_TRUE(row);
    EXPECT_EQ(*daily, DecimalOf(*row, "sumaco") / Decimal::fromInt(25));
    EXPECT_GT(*daily, Decimal{});
    EXPECT_EQ(company->scalar("select zileco::text from :schema.salarizare where id = $1", {line}), "0");
}

TEST(NetToGross, HandlerOverTheEditedLine)
{
    auto& dm = company->dm();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    const long long line = addPerson({.luna = 3, .anul = 2023, .tarifar = 4000});
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    dm.lunaCurenta = 3;
    dm.anulCurent = 2023;
    auto& q = dm.qSalarizare;
    dm.PrepareSalaryQuery();
    q.close();
    q.paramByName("idsectie") = std::stoll(company->scalar("select idsectie from :schema.personal where id = $1",
                                                           {idpersOf(line)}));
    q.open();
    ASSERT_TRUE(q.locate("idpers", {Value(idpersOf(line))}));
    q.edit();

    EXPECT_EQ(RunNetToGross(dm, q, "26.5", NetToGrossKind::NetTarget), NetToGrossStep::Refused);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Valoare eronata !!!"});
    dialogs.clear();
    EXPECT_EQ(RunNetToGross(dm, q, "0", NetToGrossKind::NetTarget), NetToGrossStep::NextField);
    EXPECT_TRUE(dialogs.texts().empty());

    // the salary typed and not saved counts; the gross goes into the edited row only
    q.field("tarifar").setValue(Value(2000LL));
    NetToGrossResult r;
    EXPECT_EQ(RunNetToGross(dm, q, "2647", NetToGrossKind::NetTarget, &r), NetToGrossStep::NextField);
    ASSERT_EQ(r.status, NetToGrossResult::Status::Found);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(q.field("sumaacord").asLargeInt(), r.gross);
    EXPECT_EQ(storedAcord(line), "0");
    // a target below the current net warns, and a gross of 0 or less is not written
    EXPECT_EQ(RunNetToGross(dm, q, "100", NetToGrossKind::NetTarget, &r), NetToGrossStep::NextField);
    EXPECT_EQ(r.status, NetToGrossResult::Status::NotPositive);
    EXPECT_EQ(dialogs.texts().at(0), "Salariul net este mai mic decat valoarea specificata !");
    EXPECT_EQ(dialogs.texts().size(), 2u);
    // cancel leaves the stored line as it was
    q.cancel();
    EXPECT_EQ(storedAcord(line), "0");
    EXPECT_EQ(company->scalar("select tarifar::text from :schema.salarizare where id = $1", {line}), "4000");
    dm.lunaCurenta = luna;
    dm.anulCurent = anul;
    dm.PrepareSalaryQuery();
}
