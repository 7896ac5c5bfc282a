// The income sections of the monthly declaration over 10,000 employees: a fifth of them with
// other sums of two kinds (an occasional bonus and a court decision), a tenth under a special
// regime (OUG 132/2020 and the `_sts` regime), a tenth exempt from income tax. The persons'
// stage is run once a round on a new declaration; it keeps the time its income sections took
// (their reads and their writing of E1, E2 and E3), which is set against reading the month's pay
// lines of `calcul_stat` alone, in interleaved rounds. Target: within 2 times that read (ratio
// of the medians), under 3 s (median). Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/PersonLoop.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"
#include "DeclaringCompany.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;

int main()
{
    rr::test::OpenCompany co("benchd112i");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000, .bonusesEach = 0, .deductionsEach = 0});
    const std::string month = std::to_string(m), year = std::to_string(y);
    co.exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma, luna_start, an_start, luna_sfarsit, an_sfarsit) "
            "select p.id, " + month + ", " + year + ", k.tip, k.suma, k.ls, k.an, k.ls, k.an from :schema.personal p "
            "cross join (values (20, 800, 1, " + std::to_string(y - 1) + "), (10, 1000, null::integer, null::integer)) "
            "as k(tip, suma, ls, an) where p.id % 5 = 0;"
            "update :schema.salarizare set myjson = '{\"iforesp_oug132\":\"1\",\"zile_oug132\":\"2\",\"suma_oug132\":\"500\","
            "\"cas_oug132\":\"125\",\"cass_oug132\":\"50\",\"imp_oug132\":\"33\",\"net_oug132\":\"292\",\"suma_sts\":\"300\","
            "\"cas_sts\":\"75\",\"cass_sts\":\"30\",\"imp_sts\":\"20\",\"net_sts\":\"175\",\"zile_sts\":\"2\"}' "
            "where idpers % 10 = 1 and luna = " + month + " and anul = " + year + ";"
            "update :schema.personal set motiv_scutire_impozit = '1' where id % 10 = 3;"
            "update :schema.salarizare set myjson = '{\"venitScutit\":\"2600\",\"impScutit\":\"260\"}' "
            "where idpers % 10 = 3 and luna = " + month + " and anul = " + year + ";"
            "insert into :schema.stimulente (idpers, luna, anul, tip, suma_bruta) select id, " + month + ", " + year +
            ", 43, 450 from :schema.personal where id % 20 = 7;");
    co.dm().db.exec("analyze");
    std::printf("a company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    // The pay lines alone.
    rr::data::Connection& db = co.dm().db;
    long long lines = 0;
    auto alone = [&] {
        return rr::bench::seconds([&] {
            lines = rr::declarations::d112::ReadPersonsPayLines(db, co.prefix(), m, y).rows();
        });
    };

    // The persons' stage, its income sections' time.
    int persons = 0, incomes = 0, payLines = 0;
    long long exempt = 0;
    auto stage = [&] {
        RunState s;
        rr::bench::StartPersonsStage(s, m, y, {co.prefix()});
        s.pay.procentimpozit = rr::Decimal::fromInt(10);
        const auto p0 = Clock::now();
        ReadPersons(db, s, false);
        const auto p1 = Clock::now();
        persons = incomes = 0;
        for (pugi::xml_node a = s.root.first_child(); a; a = a.next_sibling()) {
            ++persons;
            for (pugi::xml_node e = a.first_child(); e; e = e.next_sibling())
                if (std::string_view(e.name()) == "asiguratE3") ++incomes;
        }
        payLines = s.payLines;
        exempt = static_cast<long long>(s.totals.exemptTaxTotal);
        const double income = std::chrono::duration<double, std::milli>(s.incomeSectionsTime).count();
        std::printf("  the persons' stage: %.0f ms, of which the income sections: %.0f ms\n", ms(p0, p1), income);
        return income / 1000;
    };
    const auto r = rr::bench::RunRounds("income sections / the pay lines alone", "the income sections", "the pay lines alone",
                                        rr::bench::roundsWanted(), stage, alone);
    std::printf("pay lines: %lld (read by the stage: %d), persons: %d, E3 elements: %d, tax exempted: %lld\n", lines, payLines,
                persons, incomes, exempt);
    const bool ratio = rr::bench::JudgeRatio(r, 2.0);
    const bool limit = rr::bench::JudgeSeconds(r, 3.0);
    return persons == 10000 && payLines == lines && ratio && limit ? 0 : 2;
}
