// The 2017-2018 salary conversion: the search's examples and edge cases as a table, the fill
// from the frozen December 2017 pay lines (a second adding nothing), a run written whole or not
// at all (a fault half-way leaves every row as it was), the employees the search cannot serve
// named and left alone, and the addendum's fill.

#include "support/CompanyFixture.h"
#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "personnel/SalaryConversion.h"

using namespace rr::personnel::conversion;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

std::vector<DeductionBracket> table2018()
{
    // The first brackets of the 2018 table (enough for the cases below).
    std::vector<DeductionBracket> t;
    t.push_back({0, 1950, {510, 670, 830, 990, 1310}});
    t.push_back({1951, 2000, {495, 655, 815, 975, 1295}});
    return t;
}

TEST(SalaryConversionSearch, ANetNoGrossReachesKeepsItsRow)
{
    // A deduction that rises with the gross makes the net jump from 1170 (at 2000) to 1301.
    std::vector<DeductionBracket> t;
    t.push_back({0, 2000, {0, 0, 0, 0, 0}});
    t.push_back({2001, 3600, {5000, 5000, 5000, 5000, 5000}});
    Employee e;
    e.mainJob = true;
    e.net2017 = 1200;
    EXPECT_EQ(Compute(e, t).outcome, Outcome::NotReached);
    e.net2017 = 1170;
    EXPECT_EQ(Compute(e, t).outcome, Outcome::Found);
    EXPECT_EQ(Compute(e, t).figures.sb2018, 2000);
}

TEST(SalaryConversionSearch, ThePartsExamplesAndEdgeCases)
{
    EXPECT_EQ(R(3445, 10), 345);   // 344.5 goes up
    EXPECT_EQ(R(3448, 10), 345);
    EXPECT_EQ(R(-75, 10), -7);
    struct Case {
        const char* what;
        Employee e;
        Outcome outcome;
        Figures f;
    };
    auto emp = [](long long net, bool cas = true, bool cass = true, bool tax = true, bool main = false, double oz = 8,
                  double on = 8, int dep = 0) {
        Employee e;
        e.net2017 = net;
        e.cas = cas;
        e.cass = cass;
        e.tax = tax;
        e.mainJob = main;
        e.orepezi = oz;
        e.orenormale = on;
        e.dependants = dep;
        return e;
    };
    const Case cases[] = {
        {"net 2017 of 2017", emp(2017), Outcome::Found, {3448, 862, 345, 0, 224, 2017}},
        {"net 1000 below the minimum", emp(1000), Outcome::Found, {1900, 475, 190, 0, 124, 1111}},
        {"no CAS", emp(2017, false), Outcome::Found, {2490, 0, 249, 0, 224, 2017}},
        {"above 3600, main job: no deduction", emp(3000, true, true, true, true), Outcome::Found, {5128, 1282, 513, 0, 333, 3000}},
        {"part time: the minimum 950", emp(400, true, true, true, false, 4, 8), Outcome::Found, {950, 238, 95, 0, 62, 555}},
        {"0 dependants at the minimum", emp(1000, true, true, true, true, 8, 8, 0), Outcome::Found, {1900, 475, 190, 510, 73, 1162}},
        {"1 dependant", emp(1000, true, true, true, true, 8, 8, 1), Outcome::Found, {1900, 475, 190, 670, 57, 1178}},
        {"2 dependants", emp(1000, true, true, true, true, 8, 8, 2), Outcome::Found, {1900, 475, 190, 830, 41, 1194}},
        {"3 dependants", emp(1000, true, true, true, true, 8, 8, 3), Outcome::Found, {1900, 475, 190, 990, 25, 1210}},
        {"4 dependants", emp(1000, true, true, true, true, 8, 8, 4), Outcome::Found, {1900, 475, 190, 1310, 0, 1235}},
        {"5 dependants take the 4th column", emp(1000, true, true, true, true, 8, 8, 5), Outcome::Found, {1900, 475, 190, 1310, 0, 1235}},
        {"a deduction above the amount: no tax, never negative", emp(500, true, true, true, true, 2, 8, 4), Outcome::Found,
         {770, 193, 77, 1310, 0, 500}},
        {"orenormale 0: no minimum", emp(1500, true, true, true, false, 8, 0), Outcome::NoMinimum, {}},
    };
    const auto t = table2018();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Compute(c.e, t);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Found) continue;
        EXPECT_EQ(r.figures.sb2018, c.f.sb2018);
        EXPECT_EQ(r.figures.pensie2018, c.f.pensie2018);
        EXPECT_EQ(r.figures.sanatate2018, c.f.sanatate2018);
        EXPECT_EQ(r.figures.deducere2018, c.f.deducere2018);
        EXPECT_EQ(r.figures.impozit2018, c.f.impozit2018);
        EXPECT_EQ(r.figures.net2018, c.f.net2018);
        EXPECT_EQ(r.figures.net2018, r.figures.sb2018 - r.figures.pensie2018 - r.figures.sanatate2018 - r.figures.impozit2018);
    }
}

class SalaryConversionTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        const int luna = dm().lunaCurenta, anul = dm().anulCurent;
        section = co().addSection("ATELIER");
        other = co().addSection("BIROU");
        people = co().addEmployees(section, 3);
        stranger = co().addEmployees(other, 1)[0];
        auto& db = co().setupDb();
        // December 2017 as the month close froze it (written while the company works then).
        db.execParams("update public.scheme_salarii set luna = 12, anul = 2017 where id = $1", {dm().idFirma});
        const long long nets[] = {2017, 1000, 1};
        for (int i = 0; i < 3; ++i)
            db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, salbrut, somaj, cas, cass, deducere, impozit, "
                    "salnet) values (" + std::to_string(people[size_t(i)]) + ", 12, 2017, 3000, 15, 315, 165, 0, 250, " +
                    std::to_string(nets[i]) + ")");
        db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, salbrut, salnet) values (" +
                std::to_string(stranger) + ", 12, 2017, 2000, 1500)");
        db.execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1", {dm().idFirma, luna, anul});
        db.exec("update " + co().prefix() + "personal set platestecas = true, platestecass = true, platesteimpozit = true, "
                "arefunctiedebaza = false, orepezi = 8, orenormale = case when id = " + std::to_string(people[2]) +
                " then 0 else 8 end");
    }
    std::string rowOf(long long id)
    {
        return co().scalar("select concat_ws('/', sb2017, somaj, pensie, sanatate, deducere, impozit, net2017, sb2018, pensie2018, "
                           "sanatate2018, deducere2018, impozit2018, net2018) from :schema.modificari20172018 where idpers = $1",
                           {Value(id)});
    }
    long long section = 0, other = 0, stranger = 0;
    std::vector<long long> people;
};

TEST_F(SalaryConversionTest, TheRowsComeFromDecember2017AndASecondFillAddsNothing)
{
    // A row already there is never overwritten.
    co().exec("insert into :schema.modificari20172018 (idpers, sb2017, net2017) values (" + std::to_string(people[2]) + ", 9, 9)");
    EXPECT_EQ(MissingRows(dm().db, dm().prefixSchema, section), 2);
    EXPECT_EQ(FillFromDecember2017(dm().db, dm().prefixSchema, section), 2);
    EXPECT_EQ(rowOf(people[0]), "3000/15/315/165/0/250/2017");
    EXPECT_EQ(rowOf(people[2]), "9/9");
    EXPECT_EQ(co().count("modificari20172018", "idpers = $1", {Value(stranger)}), 0);
    EXPECT_EQ(MissingRows(dm().db, dm().prefixSchema, section), 0);
    EXPECT_EQ(FillFromDecember2017(dm().db, dm().prefixSchema, section), 0);
    EXPECT_EQ(co().count("modificari20172018"), 3);
}

TEST_F(SalaryConversionTest, ARunWritesEveryRowOrNoneAndNamesThoseItCannotServe)
{
    FillFromDecember2017(dm().db, dm().prefixSchema, section);
    const auto rows = ConversionRows(dm().db, dm().prefixSchema, section);
    ASSERT_EQ(rows.size(), 3u);
    // A fault after the first batch: nothing stays written.
    const std::string before = co().scalar("select string_agg(concat_ws('/', idpers, sb2018, net2018), ',' order by idpers) from "
                                           ":schema.modificari20172018");
    EXPECT_THROW(ComputeAndWrite(dm().db, dm().prefixSchema, rows, {}, [](int) { throw std::runtime_error("fault"); }),
                 std::runtime_error);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
    EXPECT_EQ(co().scalar("select string_agg(concat_ws('/', idpers, sb2018, net2018), ',' order by idpers) from "
                          ":schema.modificari20172018"),
              before);
    // The run: two written, the one without a minimum (orenormale 0) named and left as he was.
    std::vector<std::pair<int, int>> steps;
    const RunOutcome out = ComputeAndWrite(dm().db, dm().prefixSchema, rows, [&](int d, int t) { steps.emplace_back(d, t); });
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(out.notReached, std::vector<std::string>{"NUME3 PRENUME3"});
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_EQ(rowOf(people[0]), "3000/15/315/165/0/250/2017/3448/862/345/0/224/2017");
    EXPECT_EQ(rowOf(people[1]), "3000/15/315/165/0/250/1000/1900/475/190/0/124/1111");
    EXPECT_EQ(rowOf(people[2]), "3000/15/315/165/0/250/1");
    // The deductions read from the company's own 2018 table.
    const auto t = Deductions2018(dm().db, dm().prefixSchema);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().dela, 0);
    EXPECT_EQ(t.front().d[0], 510);
    EXPECT_EQ(t.front().d[4], 1310);
}

} // namespace
