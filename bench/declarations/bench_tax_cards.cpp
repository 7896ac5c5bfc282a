// The save of the tax cards for 10,000 filing employees, each with the twelve pay lines of the
// working year and two dependants: building the cards, refilling `ff` in one transaction and
// writing the file, set against a COPY of as many rows of the same 184 columns into a
// temporary table plus writing the same bytes with plain file output, in interleaved rounds.
// Target: the save under 5 s (median) and within 4 times of the plain work (ratio of the
// medians). Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/taxcards/TaxCards.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::taxcards;

int main()
{
    rr::test::OpenCompany co("benchfise");
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    const std::string p = co.prefix();
    const int year = co.dm().anulCurent;
    rr::data::Connection& su = co.setupDb();
    su.execParams("insert into " + p + "salarizare (idpers, luna, anul) select e.id, m, $1 from " + p +
                      "personal e, generate_series(1, 12) as m where not exists (select 1 from " + p +
                      "salarizare s where s.idpers = e.id and s.luna = m and s.anul = $1)",
                  {year});
    su.execParams("update " + p + "salarizare set tb = 4000 + idpers % 997 + 0.5, deducere = 300, altededuceri = 12.25, "
                  "venitdebaza = 3300 + idpers % 997, impozit = 330.5 where anul = $1",
                  {year});
    su.exec("insert into " + p + "coasigurati (idpers, cnp, esteinintretinere, startintretinere) select e.id, "
            "(5100101000000 + e.id * 2 + k)::text, true, case when k = 0 then null else make_date(" + std::to_string(year) +
            ", 1 + e.id % 12, 1) end from " + p + "personal e, generate_series(0, 1) as k");
    su.execParams("update public.scheme_salarii set cui = 'RO1234567', numefirma = 'BENCH SA', judet = 'Cluj' where id = $1",
                  {co.dm().idFirma});
    su.exec("analyze");
    const long long people = std::stoll(co.scalar("select count(*) from :schema.personal where sedepuneff"));
    const long long lines = std::stoll(co.scalar("select count(*) from :schema.salarizare where anul = " + std::to_string(year)));
    std::printf("company of %lld filing employees, %lld pay lines of %d, made in %.0f ms\n", people, lines, year,
                ms(t0, Clock::now()));
    std::fflush(stdout);

    const std::filesystem::path out = std::filesystem::path(co.folder()) / "fise";
    std::filesystem::create_directories(out);
    rr::data::Connection& db = co.dm().db;
    std::size_t bytes = 0;
    std::vector<std::string> records;
    std::string copy, text;   // the plain work's rows and bytes, made off the clock from the first save
    const auto r = rr::bench::RunRounds(
        "tax-card save / COPY and plain file", "save", "COPY and plain file", rr::bench::roundsWanted(),
        [&] {
            // The last round's cards, deleted by this save, vacuumed away off the clock, as
            // autovacuum has them before a clerk saves again: five saves a second apart would
            // otherwise each delete and write past every earlier round's dead rows.
            co.exec("vacuum :schema.ff");
            const auto s0 = Clock::now();
            const TaxCardSave save = SaveTaxCards(co.dm());
            const auto s1 = Clock::now();
            const std::string file = WriteTaxCardFile(save, out.string());
            const auto s2 = Clock::now();
            bytes = std::filesystem::file_size(file);
            if (records.empty()) records = save.records;
            std::printf("  save: cards and ff %.0f ms, file %.0f ms\n", ms(s0, s1), ms(s1, s2));
            return ms(s0, s2) / 1000;
        },
        [&] {
            // The plain work: as many rows of the same columns by one COPY, the same bytes written.
            if (copy.empty()) {
                for (std::size_t i = 0; i < records.size(); ++i) {
                    copy += i == 0 ? "0" : "1";
                    copy += "\t" + std::to_string(1800101000000LL + i) + "\tNUME" + std::to_string(i) + " PRENUME\tCluj, Dej, str Lunga";
                    for (int k = 4; k < 15; ++k) copy += "\t\\N";
                    for (int j = 0; j < 8; ++j) {
                        copy += j < 2 ? "\t5100101000000" : "\t\\N";
                        for (int m = 0; m < 12; ++m) copy += j < 2 ? "\tX" : "\t\\N";
                    }
                    for (int k = 0; k < 65; ++k) copy += "\t" + std::to_string(3000 + k);
                    copy += "\n";
                }
                for (const std::string& rec : records) text += rec + "\n\r\n";
            }
            const auto p0 = Clock::now();
            {
                rr::data::Transaction tx(db);
                db.exec("create temporary table bench_ff (like " + p + "ff) on commit drop");
                db.exec("alter table bench_ff drop column id");
                std::string columns;
                for (const std::string& c : TaxCardColumns()) columns += (columns.empty() ? "" : ", ") + c;
                db.copyIn("copy bench_ff (" + columns + ") from stdin");
                db.putCopyData(copy);
                db.endCopy();
                tx.commit();
            }
            const auto p1 = Clock::now();
            {
                std::ofstream f(out / "plain.txt", std::ios::binary | std::ios::trunc);
                f.write(text.data(), std::streamsize(text.size()));
            }
            const auto p2 = Clock::now();
            std::printf("  plain: COPY %.0f ms, file %.0f ms\n", ms(p0, p1), ms(p1, p2));
            return ms(p0, p2) / 1000;
        });
    std::printf("records: %lld cards and the employer, file of %zu bytes\n", people, bytes);
    const bool ratio = rr::bench::JudgeRatio(r, 4.0);
    const bool limit = rr::bench::JudgeSeconds(r, 5.0);
    return ratio && limit ? 0 : 2;
}
