// The accounting note by note types of a 10,000-employee company (10 sections of 1,000), five
// note types, every employee with two shares (60 % and 40 % on two of them): the time of the
// whole note and per note type, against one calcul_stat of the whole month, in interleaved
// rounds (target: a note type within 2x of calcul_stat, ratio of the medians). Needs the test
// server (RIRADUR_TEST_PGPORT).

#include "contributions/NoteLines.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchaccountingnote");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 10, .perSection = 1000});
    const std::string month = std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    co.exec("update :schema.parametri set notedefalcate = true where luna = " + month + ";"
            "insert into :schema.note (cod, denumire) select 'P' || i, 'Proiect ' || i from generate_series(1, 5) i;"
            "insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) select 'O' || i, -1, i, '6', '4' "
            "from unnest(array[1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 19]) i;"
            "insert into :schema.obligatii (nume, id_retinere, contd, contc) select denumire, id, '421', '4281' from :schema.retineri;"
            "insert into :schema.note_cont (contd, contc, id_oblig, id_sectie, suma) select o.contd, o.contc, o.id, t.id, 0 "
            "from :schema.note t cross join :schema.obligatii o;"
            "insert into :schema.persoane_note (idpers, idnota, procent, baza) select p.id, (p.id % 5) + 1, 60, true "
            "from :schema.personal p;"
            "insert into :schema.persoane_note (idpers, idnota, procent, baza) select p.id, ((p.id + 1) % 5) + 1, 40, false "
            "from :schema.personal p;"
            "analyze;");
    std::printf("company of 10,000 employees, 5 note types, 20,000 shares made in %.0f ms\n", ms(t0, Clock::now()));

    const auto a = Clock::now();
    const rr::data::Result whole = dm.db.execParams(
        "select count(*) from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 0, 1)", {dm.lunaCurenta, dm.anulCurent});
    const double statMs = ms(a, Clock::now());
    std::printf("one calcul_stat of the whole month: %s rows in %.0f ms\n", whole.text(0, 0).c_str(), statMs);

    // The two server calls of one note type, alone.
    {
        const long long first = std::stoll(dm.db.execParams("select min(id) from " + dm.prefixSchema + "note", {}).text(0, 0));
        const auto s0 = Clock::now();
        dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_stat_procent($1, $2, $3)",
                         {first, dm.lunaCurenta, dm.anulCurent});
        const auto s1 = Clock::now();
        dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_total_retineri_nota($1, $2, $3)",
                         {dm.lunaCurenta, dm.anulCurent, first});
        const auto s2 = Clock::now();
        const rr::contributions::SideInputs side = rr::contributions::ReadSideInputs(dm, dm.lunaCurenta, dm.anulCurent);
        const auto s3 = Clock::now();
        rr::contributions::ComputeNoteType(dm, first, rr::contributions::ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent), &side);
        const auto s4 = Clock::now();
        std::printf("one note type: calcul_stat_procent %.0f ms, calcul_total_retineri_nota %.0f ms, the other inputs "
                    "%.0f ms, the computation of the type %.0f ms\n", ms(s0, s1), ms(s1, s2), ms(s2, s3), ms(s3, s4));
    }
    {
        const rr::contributions::MonthRates rates = rr::contributions::ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent);
        const rr::data::Result types = dm.db.execParams("select id from " + dm.prefixSchema + "note order by id", {});
        {
            std::string times;
            for (int t = 0; t < types.rows(); ++t) {
                const auto t0 = Clock::now();
                rr::contributions::ComputeNoteType(dm, std::stoll(types.text(t, 0)), rates);
                const auto t1 = Clock::now();
                dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_total_retineri_nota($1, $2, $3)",
                                 {dm.lunaCurenta, dm.anulCurent, std::stoll(types.text(t, 0))});
                times += " " + std::to_string(static_cast<int>(ms(t0, t1))) + "+" +
                         std::to_string(static_cast<int>(ms(t1, Clock::now())));
            }
            std::printf("each note type in turn, its computation + its deductions (ms):%s\n", times.c_str());
        }
    }
    // The whole note also computes the company once (the handicap fund): one note type is the
    // rest shared out. Each round's work is that share, the whole note less the company's own run.
    rr::contributions::NoteByTypesResult r;
    double noteMs = 0, companyMs = 0;
    const auto rounds = rr::bench::RunRounds(
        "a note type / calcul_stat", "a note type", "calcul_stat of the whole month", rr::bench::roundsWanted(),
        [&] {
            const auto b = Clock::now();
            r = rr::contributions::ComputeByNotes(dm);
            const auto c = Clock::now();
            std::vector<long long> all = pay.sections;
            rr::contributions::ComputeTransfers(dm, all);
            noteMs = ms(b, c);
            companyMs = ms(c, Clock::now());
            return (noteMs - companyMs) / 1000 / (r.noteTypes ? r.noteTypes : 1);
        },
        [&] {
            return rr::bench::seconds([&] {
                dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 0, 1)",
                                 {dm.lunaCurenta, dm.anulCurent});
            });
        });
    std::printf("  note by %d note types: %d lines written, the last round %.0f ms (the company's own run %.0f ms)\n",
                r.noteTypes, r.written, noteMs, companyMs);
    return rr::bench::JudgeRatio(rounds, 2.0) ? 0 : 2;
}
