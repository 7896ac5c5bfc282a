// The persons of the monthly declaration over two cumulated companies in one database: 9,000
// employees in the open company and 1,000 in a company listed in its cumulation folders, the
// 1,000 being people of the first too (10,000 pay lines, 9,000 persons). The stage reads both
// schemas' pay lines and facts, works out every line's values and writes every person with
// sections; it is set against reading the same pay lines of `calcul_stat` alone, in the same
// run, in interleaved rounds (each with a fresh run state). Target: within 3 times (ratio of the
// medians), under 10 s. Needs the test server (RIRADUR_TEST_PGPORT).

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
    rr::test::OpenCompany co("benchd112p");
    auto other = co.addSecondCompany("benchd112p2");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    other->dm().setWorkingMonth(m, y);
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 9, .perSection = 1000});
    other->addPayCompany({.sections = 1, .perSection = 1000});
    std::string schema = other->prefix();
    schema.pop_back();
    co.dm().db.execParams("insert into " + co.prefix() + "directoare (denumire1) values ($1)", {schema});
    co.dm().db.exec("analyze");
    std::printf("companies of 9,000 and 1,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    // The pay lines alone.
    rr::data::Connection& db = co.dm().db;
    long long lines = 0;
    auto alone = [&] {
        return rr::bench::seconds([&] {
            lines = 0;
            for (const std::string& q : {co.prefix(), other->prefix()})
                lines += rr::declarations::d112::ReadPersonsPayLines(db, q, m, y).rows();
        });
    };

    // The persons' stage.
    int persons = 0, sectionA = 0, payLines = 0;
    auto stage = [&] {
        RunState s;
        rr::bench::StartPersonsStage(s, m, y, {co.prefix()});
        const double t = rr::bench::seconds([&] { ReadPersons(db, s, false); });
        persons = sectionA = 0;
        for (pugi::xml_node a = s.root.first_child(); a; a = a.next_sibling()) {
            ++persons;
            if (a.first_child()) ++sectionA;
        }
        payLines = s.payLines;
        return t;
    };
    const auto r = rr::bench::RunRounds("the persons' stage / the pay lines alone", "the persons' stage", "the pay lines alone",
                                        rr::bench::roundsWanted(), stage, alone);
    std::printf("pay lines: %lld (read by the stage: %d), persons: %d, with a section: %d\n", lines, payLines, persons, sectionA);
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 10.0);
    return persons == 9000 && payLines == lines && ratio && limit ? 0 : 2;
}
