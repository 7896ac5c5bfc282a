// The pay company the tests and benchmarks share: every case it promises reaches the pay
// engine (one statement row a person, the bonuses, deductions, tickets, advances, sick leave
// and accounts where the spread puts them).
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

rr::test::OpenCompany& company()
{
    static rr::test::OpenCompany c("paycompany");
    return c;
}

} // namespace

TEST(PayCompany, EveryCaseReachesThePayEngine)
{
    auto& co = company();
    co.reset();
    const rr::test::PayCompany made = co.addPayCompany({.sections = 3, .perSection = 8});
    ASSERT_EQ(made.sections.size(), 3u);
    ASSERT_EQ(made.people.size(), 24u);
    const int luna = co.dm().lunaCurenta, anul = co.dm().anulCurent;

    // i is the place of the person among the 24 (1-based).
    auto stat = [&](const std::string& column, int i) {
        return std::stod(co.scalar("select " + column + " from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)",
                                   {luna, anul, made.people.at(i - 1)}));
    };
    EXPECT_EQ(co.scalar("select count(*) from :schema.calcul_stat(0, $1, $2, 0, 0, 1)", {luna, anul}), "24");
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE("person " + std::to_string(i));
        EXPECT_GT(stat("salnet", i), 0);
        EXPECT_EQ(stat("tarifar", i), i % 14 == 7 ? 1000 : 3500 + (i * 397 % 60) * 100);
        EXPECT_EQ(stat("avans", i), i % 3 == 0 ? 1000 : 0);
        EXPECT_EQ(stat("zilecmu", i) > 0, i % 8 == 3 || i % 10 == 6);
        EXPECT_EQ(stat("suma_cma", i) > 0, i % 10 == 6) << "ordinary sickness past the employer's days";
        EXPECT_EQ(stat("suma_cmr", i) > 0, i % 10 == 4) << "a work accident, the fund's days";
        EXPECT_EQ(stat("suma_cmru", i) > 0, i % 10 == 4) << "a work accident, the employer's days";
        EXPECT_EQ(stat("sumanoapte", i) > 0, i % 9 == 1);
        EXPECT_EQ(stat("avansco", i), i % 12 == 2 ? 400 : 0);
        EXPECT_EQ(stat("primabruta", i), i % 5 == 1 ? 300 : 0);
        EXPECT_EQ(stat("primaneta", i), i % 5 == 1 ? 175 : 0);
        // the card part as the cards menu filled it, the rest in cash
        EXPECT_EQ(stat("restplata_cu_card", i), i % 4 == 1 || i % 4 == 2 ? stat("round(restplata)", i) : 0);
        EXPECT_EQ(stat("restplata_numerar", i), stat("restplata - restplata_cu_card", i));
        EXPECT_EQ(stat("valoare_tichete", i) > 0, i % 2 == 1);
        if (i % 15 == 8)   // the garnishment above half the net: withheld to half of it, in whole lei
            EXPECT_EQ(stat("retineri", i), stat("floor(salnet / 2)", i));
        else
            EXPECT_EQ(stat("retineri", i), (i % 3 == 1 ? 150 : 0) + (i % 4 == 1 ? 300 : 0));
        EXPECT_EQ(stat("suma_cmu", i) > 0, i % 8 == 3 || i % 10 == 6) << "both certificates have a base";
        // the other typed amounts reach the engine
        EXPECT_EQ(stat("salariul13", i), i % 5 == 2 ? 1000 : 0);
        EXPECT_EQ(stat("primavacanta", i), i % 7 == 3 ? 500 : 0);
        EXPECT_EQ(stat("ajutorunitate", i), i % 6 == 5 ? 300 : 0);
        EXPECT_EQ(stat("prima8", i), i % 4 == 2 ? 150 : 0);
        EXPECT_EQ(stat("bonus", i), i % 9 == 4 ? 250 : 0);
        EXPECT_EQ(stat("suma_min_regie + suma_min_pauza", i) > 0, i % 11 == 5);
        EXPECT_EQ(stat("suma_tichete_compensate", i), i % 8 == 5 ? 80 : 0);
        EXPECT_EQ(stat("suma_st", i), i % 13 == 6 ? 900 : 0);
        EXPECT_EQ(stat("diferentediurna", i), i % 7 == 4 ? 90 : 0);
        EXPECT_EQ(stat("sumaoresuplim", i) == 220, i % 10 == 9);
        EXPECT_EQ(stat("sumaoresd", i) == 320, i % 11 == 2);
        EXPECT_EQ(stat("ajutordeces", i), i % 13 == 2 ? 2000 : 0);
        EXPECT_EQ(stat("restplata", i),
                  stat("salnet - retineri - avans - avansco - avanscoluni - primaneta + ajutordeces", i));
        EXPECT_EQ(stat("sporuri1 + sporuri2", i) > 0, i % 2 == 0 || i % 3 == 0 || i % 4 == 0);
    }
    EXPECT_EQ(co.count("conturilabanci", "idbanca = $1", {made.banks[0]}), 6);
    EXPECT_EQ(co.count("conturilabanci", "idbanca = $1", {made.banks[1]}), 12);
    EXPECT_EQ(co.count("alte_sume", "tip = 10 and suma = 2000"), 1);   // the 7th person

    co.reset();
    const auto even = co.addPayCompany({.sections = 1, .perSection = 3, .bonusesEach = 5, .deductionsEach = 2});
    EXPECT_EQ(co.count("persoanesporuri"), 15);
    EXPECT_EQ(co.count("persoaneretineri", "sumaesalonataluna = 200"), 3);
    EXPECT_EQ(even.people.size(), 3u);
}
