// The support-measure lists of a 10,000-employee company (10 sections of 1,000), every person a
// beneficiary: the OUG 30 list file against building and saving the same tree with bare pugixml
// over the same rows, and the L19 list (its rows, spouse, child and period gathered) against its
// main query alone, each in interleaved rounds. Needs the test server (RIRADUR_TEST_PGPORT).
// Targets: the file within 1.5x of bare pugixml, the L19 list within 3x of its main query
// (ratios of the medians), each under 2 s (median).

#include "lists/SupportLists.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

// Prepares a month in which each person qualifies for both lists, runs the two judged comparisons,
// and ends with an unjudged look at what the measures' keys cost calcul_stat. The exit code is 0
// if each ratio and time target was met, otherwise 2.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchsupport");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    // The month and year are written into the text because the script below holds several
    // statements, which PostgreSQL does not accept in one call with bound parameters. The leading
    // space lets the clause follow directly on the SET list.
    const std::string month = " where luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    // The 2 days and 300 of the lg192020 columns let each pay line of the month pass the L19
    // query's condition. The cross join with generate_series(1, 2) makes two coasigurati rows per
    // person, tip 1 and tip 2, so 20,000 in all. The analyze at the end covers the rows just
    // added.
    co.exec("update :schema.salarizare set zile_st = 5, suma_st = 1000, cs_st = true, imp_st = true, zile_lg192020 = 2,"
            " suma_lg192020 = 300" + month + ";"
            "insert into :schema.personal_decizii (idpers, tip, dela) select id, 'Somaj tehnic', date '2020-04-06' from :schema.personal;"
            "insert into :schema.coasigurati (idpers, tip, nume, prenume, cnp) select id, t, 'CO', 'ASIGURAT', '5100101000000'"
            " from :schema.personal, generate_series(1, 2) as t;"
            "insert into :schema.prezenta (idpers, luna, anul, causal_6, causal_9) select id, " + std::to_string(dm.lunaCurenta) + ", " +
            std::to_string(dm.anulCurent) + ", 'L19', 'L19' from :schema.personal;"
            "analyze;");
    std::printf("company of 10,000 beneficiaries made in %.0f ms\n", ms(t0, Clock::now()));

    const std::string dir = (std::filesystem::temp_directory_path() / ("bench-support-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    rr::lists::SupportLists lists(dm);
    // The prompts are answered in code, so no round waits for a user. The path is the same each
    // time, so each round writes over the previous file.
    lists.prompts.saveFile = [&](const std::string&) { return std::optional<std::string>(dir + "/oug30.xml"); };
    lists.prompts.yesNo = [](const std::string&) { return true; };
    lists.prompts.choose = [](const std::vector<std::string>&, std::string*) { return std::optional<int>(0); };
    int l19rows = 0;
    // Stands in for the report and only counts its rows, so the time of L19 holds the gathering
    // and no page layout. A null dataset counts as 0.
    lists.runReport = [&](const std::string&, rr::data::Dataset* rows, const rr::lists::ReportParams&) {
        l19rows = rows ? rows->recordCount() : 0;
    };

    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    // Both verdicts are taken before ok is touched, so a missed ratio does not skip the time
    // limit; once false, ok stays false.
    auto judge = [&](const rr::bench::RoundsResult& r, double target) {
        const bool ratio = rr::bench::JudgeRatio(r, target);
        const bool limit = rr::bench::JudgeSeconds(r, 2.0);
        ok = ok && ratio && limit;
    };
    // the OUG 30 list file, against bare pugixml over the same rows (opened off the clock)
    rr::data::Query& q = dm.qManevra;
    int listed = 0;
    // Closes the query, sets its SQL and parameters anew and opens it, so both sides of each round
    // start from freshly opened rows. The time returned covers the open alone and is only printed,
    // never judged.
    auto openRows = [&] {
        q.close();
        q.setSql(rr::lists::SupportLists::BeneficiariesSql(dm.prefixSchema, 0));
        q.paramByName("luna") = rr::data::Value(dm.lunaCurenta);
        q.paramByName("anul") = rr::data::Value(dm.anulCurent);
        const auto a = Clock::now();
        q.open();
        return ms(a, Clock::now());
    };
    judge(rr::bench::RunRounds(
              "OUG 30 list file / bare pugixml", "file", "bare pugixml", rounds,
              [&] {
                  openRows();   // the file is written from the rows the list opened
                  // The clock stops before the close, as on the bare side, so neither time holds
                  // the query's opening or closing.
                  const double file = rr::bench::seconds([&] { lists.WriteOug30ListXml(); });
                  q.close();
                  return file;
              },
              [&] {
                  const double opened = openRows();
                  // The document is local to the timed lambda, so freeing the tree counts too,
                  // besides building and saving it.
                  const double bare = rr::bench::seconds([&] {
                      pugi::xml_document doc;
                      auto decl = doc.append_child(pugi::node_declaration);
                      decl.append_attribute("version") = "1.0";
                      decl.append_attribute("encoding") = "UTF-8";
                      auto table = doc.append_child("form1").append_child("lista").append_child("Table1");
                      table.append_child("headerRow");
                      int n = 0;
                      // first() puts the cursor at the start whatever was read before. With no
                      // rows the loop is skipped, and the file holds just the empty headerRow.
                      for (q.first(); !q.eof(); q.next()) {
                          auto row = table.append_child("Row1");
                          // Incremented before use, so the items are numbered from 1 and n ends as
                          // the row count.
                          row.append_child("itemNr").text().set(++n);
                          for (const char* f : {"numetot", "cnp", "educatie", "resedinta_cod", "sbb", "ds_exp", "zile_st", "suma_st"})
                              row.append_child(f).text().set(q.field(f).asString().c_str());
                      }
                      doc.save_file((dir + "/bare.xml").c_str(), "  ");
                      listed = n;
                  });
                  q.close();
                  std::printf("  OUG 30 rows (%d) opened in %.0f ms, off the clock\n", listed, opened);
                  return bare;
              }),
          1.5);
    // the L19 list against its main query alone
    int mainRows = 0;
    judge(rr::bench::RunRounds(
              "L19 list / its main query", "L19 list", "main query", rounds,
              [&] { return rr::bench::seconds([&] { lists.L19(); }); },
              [&] {
                  return rr::bench::seconds([&] {
                      // Joins three sources on the person's id. $1 and $2 bind both calcul_stat
                      // and the pay lines to the same month; without the condition on sal, a
                      // person with several months of pay lines would come up once for each.
                      mainRows = dm.db.execParams("select s.idpers, p.nume || ' ' || p.prenume as nume, p.cnp, s.tarifar, s.myjson from " +
                                                      dm.prefixSchema + "personal as p, " + dm.prefixSchema +
                                                      "calcul_stat(0, $1, $2, 0, 0, 1) as s, " + dm.prefixSchema +
                                                      "salarizare as sal where s.idpers = p.id and sal.idpers = p.id"
                                                      " and (sal.zile_lg192020 > 0 or sal.suma_lg192020 > 0) and sal.luna = $1 and "
                                                      "sal.anul = $2 order by p.nume",
                                                  {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)})
                                     .rows();
                  });
              }),
          3.0);
    std::printf("  L19 list of %d rows, its main query %d rows\n", l19rows, mainRows);
    {
        // Has to come last: the function replaced below stays replaced in this company, so an L19
        // round run after it would no longer measure the real work. count(*) returns a single row,
        // which keeps the transfer of the lines out of both times.
        const auto a = Clock::now();
        dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 0, 1)",
                         {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
        const double whole = ms(a, Clock::now());
        // the same run with the keys left out: a body that passes the line's myjson through
        co.exec("create or replace function :schema.masuri_sprijin_json(myjson text, zile_st numeric, suma_st numeric, cs_st boolean,"
                " imp_st boolean, zile_lg numeric, suma_lg numeric, iforesp_oug132 boolean, platestecas boolean, platestecass boolean,"
                " platesteimpozit boolean, deducere numeric, salbrut numeric, procentcas numeric, procentcass numeric,"
                " procentimpozit numeric, rot text) returns text language sql stable as $$ select myjson $$");
        // PostgreSQL identifies a function by its name and argument types. If the list above
        // stopped matching the real function, a second one would be created beside it and this run
        // would not show the difference.
        const auto b = Clock::now();
        dm.db.execParams("select count(*) from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 0, 1)",
                         {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
        // The keys' cost is the first time less the second: 900 ms and 700 ms would put it at 200
        // ms. Each is a single run, so small differences say little.
        std::printf("calcul_stat of the company %.0f ms; without the measures' keys %.0f ms\n", whole, ms(b, Clock::now()));
    }
    std::filesystem::remove_all(dir);
    return ok ? 0 : 2;
}
