// The redirected income-tax share, the persons paid outside the payroll and the final pass of
// the monthly declaration, over 10,000 employees with two beneficiaries each and 3,000 persons
// of `dda` with the month's payment, a third of them also employees (day labourers and
// authors). The persons' stage is run once and keeps the time of its E4 part (the allocations'
// reads and the sections); then the beneficiaries' step and the final pass. Their sum is set
// against a plain fetch of the month's pay lines and of `calcul_stat_dda`'s rows, in interleaved
// rounds (each round's run on a new declaration; the rest of the persons' stage off the clock).
// Target: within 2 times that fetch (ratio of the medians), under 2 s (median). Needs the test
// server (RIRADUR_TEST_PGPORT).

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/FinalPass.h"
#include "declarations/d112/OutsideIncome.h"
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
    rr::test::OpenCompany co("benchd112b");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    if (Period{m, y}.before(2020, 6)) {
        std::printf("the fixture's month %d/%d is before June 2020: no redirected share to measure\n", m, y);
        return 2;
    }
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000, .bonusesEach = 0, .deductionsEach = 0});
    const std::string month = std::to_string(m), year = std::to_string(y);
    co.exec("insert into :schema.casesanatate (id, denumire, abreviere) values (9901, 'CAS BENCH', 'CASB') on conflict do nothing;"
            "insert into :schema.punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '1') on conflict do nothing;"
            "update :schema.sectii set id_punctlucru = 1;"
            "insert into :schema.asigurat_e4 (identificator, este_ctr, cota, cnp_ctr, nr_ctr, data_ctr, den, cui) values "
            "('BURSA', true, 2, '1800101221144', 'B1', '2020-01-01', null, null), ('ASOCIATIA', false, 1.5, null, null, null, 'ASOC', 'RO1');"
            "insert into :schema.asigurat_e4_leg (cnppers, ide4, luna, anul) select p.cnp, e.id, " + month + ", " + year +
            " from :schema.personal p cross join :schema.asigurat_e4 e;"
            // a third of the 3,000 are employees (their codes), the others of their own
            "insert into :schema.dda (tip, nume, prenume, cnp, idcasaasigurari, platestesomaj, platestepensie, platestesanatate, "
            "plafon_pensie, suma_plafon_pensie, deducere, procentimpozit, tip_plata, idsectie) "
            "select case when g % 3 = 0 then 14 when g % 3 = 1 then 2 else 15 end, 'BENEF' || g, 'X', "
            "case when g <= 1000 then (select p.cnp from :schema.personal p order by p.id offset g - 1 limit 1) "
            "else (2700000000000 + g)::text end, 9901, false, true, true, 0, 0, 0, 10, 1, 0 from generate_series(1, 3000) g;"
            "insert into :schema.sdda (idpers, luna, anul, zile, venit, suma_card) select id, " + month + ", " + year +
            ", 3, 1500, 0 from :schema.dda;");
    co.dm().db.exec("analyze");
    std::printf("a company of 10,000 employees, 20,000 allocations and 3,000 outside persons made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    // The plain fetch.
    rr::data::Connection& db = co.dm().db;
    long long lines = 0, outsideRows = 0;
    auto fetch = [&] {
        return rr::bench::seconds([&] {
            lines = rr::declarations::d112::ReadPersonsPayLines(db, co.prefix(), m, y).rows();
            outsideRows = db.execParams("select * from " + co.prefix() + "calcul_stat_dda($1, $2)", {m, y}).rows();
        });
    };

    std::size_t declared = 0;
    int persons = 0, e4 = 0, repeated = 0;
    long long redirected = 0, employees = 0;
    auto ours = [&] {
        RunState s;
        rr::bench::StartPersonsStage(s, m, y, {co.prefix()});
        s.pay.procentimpozit = rr::Decimal::fromInt(10);
        s.workPoints[1] = {};
        const auto p0 = Clock::now();
        ReadPersons(db, s, false);
        const auto p1 = Clock::now();

        // The beneficiaries' step, as the run's stage makes it.
        const auto b0 = Clock::now();
        const std::vector<OutsideIncomeRow> rows = ReadOutsideIncome(db, co.prefix(), s.period);
        std::unordered_map<long long, std::string> houses;
        const rr::data::Result h = db.exec("select id, abreviere from " + co.prefix() + "casesanatate where abreviere is not null");
        for (int i = 0; i < h.rows(); ++i) houses.emplace(std::stoll(h.text(i, 0)), h.text(i, 1));
        InsuredRun run{s.document, s.period, s.pay, false, false, s.nextIdAsig, s.totals, s.unemploymentCodes, s.insuredByCode,
                       [](const std::string&) {}};
        OutsideIncomeFacts facts;
        facts.houses = &houses;
        facts.workPointId = s.lastOpenWorkPointId;
        const OutsideIncomeWritten written = WriteOutsideIncome(run, rows, facts);
        const auto b1 = Clock::now();
        const FinalCounts counts = CountInsured(s.document, s.period, 0);
        const auto b2 = Clock::now();

        persons = e4 = 0;
        for (pugi::xml_node a = s.root.first_child(); a; a = a.next_sibling()) {
            ++persons;
            for (pugi::xml_node e = a.first_child(); e; e = e.next_sibling())
                if (std::string_view(e.name()) == "asiguratE4") ++e4;
        }
        declared = rows.size();
        repeated = written.repeatedDayLabourers;
        redirected = static_cast<long long>(s.totals.redirectedShareTotal);
        employees = static_cast<long long>(counts.employeeCount);
        const double taxShare = std::chrono::duration<double, std::milli>(s.taxShareTime).count(), step = ms(b0, b1),
                     pass = ms(b1, b2);
        std::printf("  the persons' stage: %.0f ms, of which E4: %.1f ms; the beneficiaries' step: %.1f ms; the final pass: "
                    "%.1f ms\n",
                    ms(p0, p1), taxShare, step, pass);
        return (taxShare + step + pass) / 1000;
    };
    const auto r = rr::bench::RunRounds("E4, beneficiaries and final pass / plain fetch", "E4 + beneficiaries + final pass",
                                        "plain fetch of the pay lines and calcul_stat_dda", rr::bench::roundsWanted(), ours, fetch);
    std::printf("pay lines: %lld, calcul_stat_dda rows: %lld (declared: %zu), persons: %d, E4 sections: %d, redirected: %lld, "
                "day labourers met as employees: %d, employees counted: %lld\n",
                lines, outsideRows, declared, persons, e4, redirected, repeated, employees);
    const bool ratio = rr::bench::JudgeRatio(r, 2.0);
    const bool limit = rr::bench::JudgeSeconds(r, 2.0);
    return persons == 12000 && e4 == 20000 && ratio && limit ? 0 : 2;
}
