// The imports of the import form and the tax-card takeover at 10,000: a dBASE file of 10,000
// rows and a text file of 10,000 lines into the pay lines of a 10,000-employee company, and a
// tax card of 10,000 persons; each printed against one bound UPDATE (an INSERT for the cards)
// per row in the same run. Against the test server (RIRADUR_TEST_PGPORT). Targets: the imports
// within 4x, the tax card within 6x, each under 30 s.

#include "BenchClock.h"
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

void Print(const char* what, double took, double plain)
{
    std::printf("%-28s %8.0f ms; one statement a row %8.0f ms; ratio %.2f\n", what, took, plain, took / plain);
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
    const auto d0 = Clock::now();
    const auto dout = rr::exchange::ImportDbfPayLines(
        dm, dbf, {"marca", "MARCA", {{1, "avans", "AVANS"}, {2, "primabruta", "PRIMA"}}, {}});
    const auto d1 = Clock::now();
    {
        rr::data::Transaction tx(dm.db);
        for (int i = 0; i < kRows; ++i)
            dm.db.execParams("update " + p + "salarizare set avans = $1, primabruta = $2 where idpers = $3 and luna = $4 "
                             "and anul = $5",
                             {Value(std::to_string(101 + i % 50)), Value("11.25"), Value(ids[std::size_t(i)]),
                              Value(dm.lunaCurenta), Value(dm.anulCurent)});
        tx.commit();
    }
    const auto d2 = Clock::now();
    std::printf("dBASE rows written %d\n", dout.written);
    Print("dBASE file, 10,000 rows", ms(d0, d1), ms(d1, d2));

    // ---- the text file: id, avans, primabruta
    const std::string csv = folder + "/salarii.csv";
    {
        std::ofstream out(csv);
        for (int i = 0; i < kRows; ++i) out << ids[std::size_t(i)] << ";" << 200 + i % 30 << ";" << 5.5 << "\r\n";
    }
    const auto c0 = Clock::now();
    const auto cout = rr::exchange::ImportCsvPayLines(dm, csv, {';', {{1, "avans", {}}, {2, "primabruta", {}}}});
    const auto c1 = Clock::now();
    {
        rr::data::Transaction tx(dm.db);
        for (int i = 0; i < kRows; ++i)
            dm.db.execParams("update " + p + "salarizare set avans = $1, primabruta = $2 where idpers = $3 and luna = $4 "
                             "and anul = $5",
                             {Value(std::to_string(201 + i % 30)), Value("6.5"), Value(ids[std::size_t(i)]),
                              Value(dm.lunaCurenta), Value(dm.anulCurent)});
        tx.commit();
    }
    const auto c2 = Clock::now();
    std::printf("text lines written %d\n", cout.written);
    Print("text file, 10,000 lines", ms(c0, c1), ms(c1, c2));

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
    const auto t0 = Clock::now();
    Clock::time_point employees;
    const auto tout = rr::exchange::TakeOverTaxCards(dm, cards, [&](int done, int total) {
        if (done == total) employees = Clock::now();
    });
    const auto t1 = Clock::now();
    {
        dm.db.begin();
        for (int i = 0; i < kRows; ++i)
            dm.db.execParams("insert into " + p + "personal (nume, prenume, cnp, marca, idsectie) values ($1, $2, $3, $4, "
                             "(select min(id) from " + p + "sectii))",
                             {Value(cards[std::size_t(i)].nume), Value("P"), Value(cards[std::size_t(i)].cnp),
                              Value("b" + std::to_string(i))});
        dm.db.rollback();   // the cards' own rows stay as the takeover wrote them
    }
    const auto t2 = Clock::now();
    std::printf("tax-card persons %d, co-insured %d; the employees through the dataset %.0f ms, the pay lines, "
                "bases and co-insured %.0f ms\n",
                tout.persons, tout.coinsured, ms(t0, employees), ms(employees, t1));
    Print("tax card, 10,000 persons", ms(t0, t1), ms(t1, t2));
    std::filesystem::remove_all(folder);
    return 0;
}
