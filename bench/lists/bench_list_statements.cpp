// The split statement of a 10,000-employee company against calcul_stat of the month alone, and
// the medical-leave workbook of 5,000 certificates against writing the same cells with bare
// libxlsxwriter, each in interleaved rounds. Needs the test server (RIRADUR_TEST_PGPORT).
// Targets: within 2x and 1.5x (ratios of the medians), each under 3 s (median).
// RR_BENCH_PAUSE=seconds prints the database's name once the certificates are in and waits that
// long, to look at the workbook's read from outside.

#include "lists/LeaveWorkbook.h"
#include "lists/ListCommands.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "preview/ClassicNumbers.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using rr::data::Value;

namespace {

// Holds one comparison to its own ratio target and to the 3 second limit that the three
// comparisons share. Both verdicts are taken into locals before they are joined, so a missed ratio
// does not skip the judging of the time.
bool Judge(const rr::bench::RoundsResult& r, double target)
{
    const bool ratio = rr::bench::JudgeRatio(r, target);
    const bool limit = rr::bench::JudgeSeconds(r, 3.0);
    return ratio && limit;
}
} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which reads the platform when it is constructed; offscreen
    // lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchliststat");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 20, .perSection = 500});
    co.exec("analyze;");
    std::printf("company of 10,000 employees in 20 sections made in %.0f ms\n", ms(t0, Clock::now()));
    const Value luna(dm.lunaCurenta), anul(dm.anulCurent);

    int rows = 0, split = 0;
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    // Serves as the anchor of both split statements, so their two ratios are measured against the
    // same query. It leaves its row count in rows for the printout.
    auto engine = [&] {
        return rr::bench::seconds([&] {
            rows = dm.db.execParams("select * from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 0, 1)", {luna, anul}).rows();
        });
    };
    // Builds a new Query on each call, so making the SQL and setting the parameters count towards
    // the measured time along with the opening. Only componenta and spor vary between the two
    // comparisons. The row count has to be taken here, because q ends with the call.
    auto splitOf = [&](int component, const std::string& bonus) {
        rr::data::Query q(&dm.db, "qBench", rr::lists::ListCommands::SplitSql(dm.prefixSchema));
        q.paramByName("idsectie") = Value(0);
        q.paramByName("luna") = luna;
        q.paramByName("anul") = anul;
        q.paramByName("ordonare") = Value(0);
        q.paramByName("filtru") = Value(false);
        q.paramByName("sectii") = Value(std::string("{}"));
        q.paramByName("componenta") = Value(component);
        q.paramByName("spor") = Value(bonus);
        rr::lists::ListCommands::OpenSplitRows(dm, q);
        split = q.recordCount();
    };
    // Judge comes before && ok, so a target missed earlier cannot keep this comparison from being
    // run.
    ok = Judge(rr::bench::RunRounds("split statement, base salary / calcul_stat", "split statement", "calcul_stat of the month",
                                    rounds, [&] { return rr::bench::seconds([&] { splitOf(0, {}); }); }, engine),
               2.0) &&
         ok;
    std::printf("  split statement, base salary: %d rows; calcul_stat of the month: %d rows\n", split, rows);
    ok = Judge(rr::bench::RunRounds("split statement, one bonus / calcul_stat", "split statement", "calcul_stat of the month",
                                    rounds, [&] { return rr::bench::seconds([&] { splitOf(2, "SPOR VECHIME"); }); }, engine),
               2.0) &&
         ok;
    std::printf("  split statement, one bonus: %d rows\n", split);

    // 5,000 certificates of the month.
    co.exec("delete from :schema.concediimedicale");
    // Gives one certificate to each of the 5,000 lowest person ids, with the id as its number. Ids
    // divisible by 3 get code '08' and the others '01': 9 gives '08', 10 gives '01'. $1 is the
    // month and $2 the year, hence make_date($2, $1, 3). The 5 days of nrzile are the 3 of zilecmu
    // plus the 2 of zilecma.
    co.setupDb().execParams(
        "insert into " + co.prefix() +
            "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, data_acord, cod_diagnostic,"
            " baza_calc, zi_bz_calc, medie, zilecmu, sumacmu, zilecma, sumacma) select p.id, $1, $2, 'CCMAM', p.id::text,"
            " case when p.id % 3 = 0 then '08' else '01' end, true, make_date($2, $1, 3), make_date($2, $1, 9), 5,"
            " make_date($2, $1, 3), '123', 6000, 63, 95.24, 3, 214, 2, 150 from " + co.prefix() +
            "personal p order by p.id limit 5000",
        {luna, anul});
    // The earlier analyze ran before these rows existed; without this one the planner would work
    // from statistics of the table's former content.
    co.exec("analyze :schema.concediimedicale");
    if (const char* pause = std::getenv("RR_BENCH_PAUSE")) {
        std::printf("database %s\n", co.scalar("select current_database()").c_str());
        // Output to a pipe or file is buffered, so without the flush the name might not show until
        // after the wait.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(pause)));
    }
    // The process id keeps two runs at the same time out of each other's folder.
    const std::string folder = (std::filesystem::temp_directory_path() / ("benchcm-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    int certificates = 0;
    rr::data::Result rowsRead;
    std::vector<double> reads;
    // Times the read alone, to show how much of the workbook's time it takes. The last round's
    // rows stay in rowsRead and feed the bare writer below.
    for (int i = 0; i < rounds; ++i) reads.push_back(rr::bench::seconds([&] { rowsRead = rr::lists::ReadLeaveWorkbookRows(dm); }));
    std::printf("reading the certificates with their rates (within the workbook's work): median %.0f ms\n",
                rr::bench::median(reads) * 1000);
    // The same cells with bare libxlsxwriter, from rows already read: the texts as text, the
    // numbers as numbers, the dates as text, one bordered format.
    std::vector<std::array<std::string, 26>> cells;
    // The order matters: the bare writer chooses text or number by position. 0 to 9 are texts, 10
    // (nrzile) is a number, 11 to 14 (data_acord to nr_aviz) are texts, and 15 to 25 are numbers.
    const char* const names[26] = {"numetot", "cnp", "cnp_copil", "serie", "numar", "seriei", "cod", "cod_diagnostic", "codurgent",
                                   "codcontag", "nrzile", "data_acord", "dela", "panala", "nr_aviz", "procent", "baza_calc",
                                   "zi_bz_calc", "medie", "zilecmu", "sumacmu", "zilecma", "sumacma", "numari", "initial", "id"};
    for (int i = 0; i < rowsRead.rows(); ++i) {
        std::array<std::string, 26> row;
        for (int k = 0; k < 26; ++k) {
            const int c = rowsRead.columnIndex(names[k]);
            // An absent column gives a negative index, and the || then keeps isNull from being
            // asked about it. Absent and null both become an empty string, which strtod later
            // turns into 0 in the number columns.
            row[std::size_t(k)] = c < 0 || rowsRead.isNull(i, c) ? std::string() : rowsRead.text(i, c);
        }
        cells.push_back(std::move(row));
    }
    ok = Judge(rr::bench::RunRounds(
                   "medical-leave workbook / bare libxlsxwriter", "workbook", "bare libxlsxwriter, the same cells", rounds,
                   [&] {
                       return rr::bench::seconds([&] {
                           const auto r = rr::lists::WriteLeaveWorkbook(dm, folder + "/concedii.xlsx");
                           certificates = r.certificates;
                           if (!r.error.empty()) std::printf("FAILED: %s\n", r.error.c_str());
                       });
                   },
                   [&] {
                       return rr::bench::seconds([&] {
                           rr::preview::ClassicNumbers classic;
                           lxw_workbook* wb = workbook_new((folder + "/bare.xlsx").c_str());
                           lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
                           lxw_format* f = workbook_add_format(wb);
                           format_set_border(f, LXW_BORDER_THIN);
                           // Rows count from zero, so 10 is the sheet's eleventh row, and row - 9
                           // numbers the certificates from 1: row 12 gets 3. The number goes to
                           // column B and the 26 cells to C through AB.
                           lxw_row_t row = 10;
                           for (const auto& c : cells) {
                               worksheet_write_number(ws, row, 1, double(row - 9), f);
                               for (lxw_col_t k = 0; k < 10; ++k) worksheet_write_string(ws, row, lxw_col_t(2 + k), c[k].c_str(), f);
                               for (lxw_col_t k = 10; k < 26; ++k) {
                                   if (k >= 11 && k <= 14) worksheet_write_string(ws, row, lxw_col_t(2 + k), c[k].c_str(), f);
                                   else worksheet_write_number(ws, row, lxw_col_t(2 + k), std::strtod(c[k].c_str(), nullptr), f);
                               }
                               ++row;
                           }
                            // libxlsxwriter assembles and writes the file only here, and frees the
                            // workbook too, so the close has to stay inside the measured time.
                            workbook_close(wb);
                       });
                   }),
               1.5) &&
         ok;
    std::printf("  medical-leave workbook: %d certificates\n", certificates);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 2;
}
