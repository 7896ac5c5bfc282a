// The imports of the import form and the tax-card takeover at 10,000: a dBASE file of 10,000
// rows and a text file of 10,000 lines into the pay lines of a 10,000-employee company, and a
// tax card of 10,000 persons; each against one bound UPDATE (an INSERT for the cards, rolled
// back) per row, in interleaved rounds. Each takeover of the cards deletes every employee first
// (the 10,000 of the company, then the 10,000 of the round before), so each round does the same
// work. Against the test server (RIRADUR_TEST_PGPORT). Targets: the imports within 4x, the tax
// card within 6x (ratios of the medians), each under 30 s (median).

#include "BenchRounds.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/ExternalImport.h"
#include "exchange/TaxCardTakeover.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <shapefil.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using rr::bench::Clock;
using rr::bench::ms;
using rr::data::Value;

namespace {

constexpr int kRows = 10000;

bool Judge(const rr::bench::RoundsResult& r, double target)
{
    const bool ratio = rr::bench::JudgeRatio(r, target);
    const bool limit = rr::bench::JudgeSeconds(r, 30.0);
    return ratio && limit;
}

} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_import");
    auto& dm = co.dm();
    const long long section = co.addSection("BENCH");
    const auto ids = co.addEmployees(section, kRows);
    const std::string folder = co.folder() + "/bench";
    std::filesystem::create_directories(folder);
    const std::string p = dm.prefixSchema;

    // ---- the dBASE file: marca, avans, prima
    const std::string dbf = folder + "/salarii.dbf";
    {
        DBFHandle h = DBFCreate(dbf.c_str());
        DBFAddField(h, "MARCA", FTString, 10, 0);
        DBFAddField(h, "AVANS", FTInteger, 8, 0);
        DBFAddField(h, "PRIMA", FTDouble, 10, 2);
        for (int i = 0; i < kRows; ++i) {
            DBFWriteStringAttribute(h, i, 0, std::to_string(i + 1).c_str());
            DBFWriteIntegerAttribute(h, i, 1, 100 + i % 50);
            DBFWriteDoubleAttribute(h, i, 2, 10.25 + i % 7);
        }
        DBFClose(h);
    }
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    // The anchor: one UPDATE a row of the two amounts, in one transaction (the advance
    // `first + i % spread`).
    auto rowByRow = [&](int first, int spread, const char* prima) {
        return rr::bench::seconds([&] {
            rr::data::Transaction tx(dm.db);
            for (int i = 0; i < kRows; ++i)
                dm.db.execParams("update " + p + "salarizare set avans = $1, primabruta = $2 where idpers = $3 and luna = $4 "
                                 "and anul = $5",
                                 {Value(std::to_string(first + i % spread)), Value(prima), Value(ids[std::size_t(i)]),
                                  Value(dm.lunaCurenta), Value(dm.anulCurent)});
            tx.commit();
        });
    };
    rr::exchange::ImportOutcome dout;
    const auto dr = rr::bench::RunRounds(
        "dBASE file, 10,000 rows / one UPDATE a row", "import", "one UPDATE a row", rounds,
        [&] {
            return rr::bench::seconds([&] {
                dout = rr::exchange::ImportDbfPayLines(dm, dbf, {"marca", "MARCA", {{1, "avans", "AVANS"}, {2, "primabruta", "PRIMA"}}, {}});
            });
        },
        [&] { return rowByRow(101, 50, "11.25"); });
    std::printf("  dBASE rows written %d\n", dout.written);
    ok = Judge(dr, 4.0) && ok;

    // ---- the text file: id, avans, primabruta
    const std::string csv = folder + "/salarii.csv";
    {
        std::ofstream out(csv);
        for (int i = 0; i < kRows; ++i) out << ids[std::size_t(i)] << ";" << 200 + i % 30 << ";" << 5.5 << "\r\n";
    }
    rr::exchange::ImportOutcome cout;
    const auto cr = rr::bench::RunRounds(
        "text file, 10,000 lines / one UPDATE a row", "import", "one UPDATE a row", rounds,
        [&] {
            return rr::bench::seconds(
                [&] { cout = rr::exchange::ImportCsvPayLines(dm, csv, {';', {{1, "avans", {}}, {2, "primabruta", {}}}}); });
        },
        [&] { return rowByRow(201, 30, "6.5"); });
    std::printf("  text lines written %d\n", cout.written);
    ok = Judge(cr, 4.0) && ok;

    // ---- the tax card: 10,000 persons
    std::vector<rr::exchange::TaxCard> cards;
    for (int i = 0; i < kRows; ++i) {
        rr::exchange::TaxCard c;
        c.row = i + 1;
        c.tip = 1;
        c.nume = "NUME" + std::to_string(i);
        c.prenume = "PRENUME";
        c.cnp = std::to_string(1800101000000LL + i);
        c.address = rr::exchange::ParseTaxCardAddress("jud. Cluj, loc. Loc" + std::to_string(i % 40) +
                                                      ", str. Lunga, nr. 1, bl. 2, sc. 3, et. 4, ap. 5,");
        for (int m = 0; m < 12; ++m) {
            c.vbrut[std::size_t(m)] = 3000 + m;
            c.dedu[std::size_t(m)] = 100;
            c.impozit[std::size_t(m)] = 290;
        }
        if (i % 3 == 0) c.coinsured.push_back("2900101123456");
        cards.push_back(std::move(c));
    }
    rr::exchange::TaxCardResult tout;
    const auto tr = rr::bench::RunRounds(
        "tax card, 10,000 persons / one INSERT a card", "takeover", "one INSERT a card", rounds,
        [&] {
            const auto t0 = Clock::now();
            Clock::time_point employees;
            tout = rr::exchange::TakeOverTaxCards(dm, cards, [&](int done, int total) {
                if (done == total) employees = Clock::now();
            });
            const auto t1 = Clock::now();
            std::printf("  the employees through the dataset %.0f ms, the pay lines, bases and co-insured %.0f ms\n",
                        ms(t0, employees), ms(employees, t1));
            return ms(t0, t1) / 1000;
        },
        [&] {
            return rr::bench::seconds([&] {
                dm.db.begin();
                for (int i = 0; i < kRows; ++i)
                    dm.db.execParams("insert into " + p + "personal (nume, prenume, cnp, marca, idsectie) values ($1, $2, $3, $4, "
                                     "(select min(id) from " + p + "sectii))",
                                     {Value(cards[std::size_t(i)].nume), Value("P"), Value(cards[std::size_t(i)].cnp),
                                      Value("b" + std::to_string(i))});
                dm.db.rollback();   // the cards' own rows stay as the takeover wrote them
            });
        });
    std::printf("  tax-card persons %d, co-insured %d\n", tout.persons, tout.coinsured);
    ok = Judge(tr, 6.0) && ok;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 2;
}
