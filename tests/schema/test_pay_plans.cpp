// calcul_stat called many times in one session, as the program's connection does all day: the
// rows of every call are those of the first, for the whole company, section by section, for
// one employee and for the persons of a note type, and the engine's query is put inline into
// each of its call forms.

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using rr::data::Connection;

// The rows of a call without its count line.
std::string whole(const std::string& rows) { return rows.substr(rows.find('\n') + 1); }

constexpr int kCalls = 20;

// Every row and column of a call, in order, as text.
std::string rowsOf(Connection& db, const std::string& call)
{
    rr::data::Result r = db.exec("select x::text from " + call + " x");
    std::string all;
    for (int i = 0; i < r.rows(); ++i) all += r.text(i, 0) + "\n";
    return std::to_string(r.rows()) + " rows\n" + all;
}

class PayPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = std::make_unique<rr::test::TempDatabase>("payplans");
        db_ = std::make_unique<Connection>();
        db_->open(database_->params());
        rr::test::ShippedSchema().install(*db_, "salarii0001");
        // 600 employees in 3 sections (and a section of a kind left out of the whole company),
        // with bonuses, a deduction, meal tickets, overtime, holiday leave and sick leave.
        db_->exec(R"sql(
            insert into public.zilelucratoare (luna, anul, zilelucratoare) values (3, 2025, 21);
            select * from salarii0001.parametri_implicite(3, 2025);
            insert into salarii0001.sectii (id, denumire, tip) values
                (1, 'Atelier', 1), (2, 'Birou', 1), (3, 'Depozit', 1), (4, 'Indemnizatii', 0);
            insert into salarii0001.sporuri (id, denumire, modcalcul, permanent) values
                (1, 'Vechime', 0, true), (2, 'Prima fixa', 2, false);
            insert into salarii0001.retineri (id, denumire) values (1, 'Rata');
            insert into salarii0001.personal (marca, nume, prenume, cnp, idsectie, ordine, orepezi)
                select i::text, 'Nume' || (i % 37), 'Prenume' || i, '1800101123456', 1 + i % 4, i,
                       case when i % 7 = 0 then 4 else 8 end
                from generate_series(1, 600) i;
            insert into salarii0001.salarizare (idpers, luna, anul, tarifar, orelucrate, numartichete, valoare_tichet,
                                                avans, oresup1, zileco)
                select id, 3, 2025, 3700 + (id % 50) * 113, case when id % 10 = 0 then 128 else 168 end * orepezi / 8,
                       20, 40, 500, id % 5, case when id % 6 = 2 then 3 else 0 end
                from salarii0001.personal;
            insert into salarii0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma)
                select id, 1, 3, 2025, 5 + id % 20, 0 from salarii0001.personal
                union all
                select id, 2, 3, 2025, 0, 250 from salarii0001.personal where id % 2 = 0;
            insert into salarii0001.persoaneretineri (idpers, idretinere, luna, anul, suma)
                select id, 1, 3, 2025, 150 + id % 9 from salarii0001.personal where id % 3 = 0;
            insert into salarii0001.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie)
                select id, 3, 2025, 'B', id::text, '01', true, date '2025-03-03', date '2025-03-07', 5, 180
                from salarii0001.personal where id % 10 = 0;
            -- two note types: the first shared by every fifth person (some in the section left
            -- out), a person twice in it; the second by one person
            insert into salarii0001.note (id, cod, denumire) values (1, 'P1', 'Proiect 1'), (2, 'P2', 'Proiect 2');
            insert into salarii0001.persoane_note (idpers, idnota, procent)
                select id, 1, 60 from salarii0001.personal where id % 5 = 0
                union all select 10, 1, 20 union all select 77, 2, 100 union all select null, 1, 10;
            analyze;
        )sql");
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        database_.reset();
    }
    static std::unique_ptr<rr::test::TempDatabase> database_;
    static std::unique_ptr<Connection> db_;
};

std::unique_ptr<rr::test::TempDatabase> PayPlans::database_;
std::unique_ptr<Connection> PayPlans::db_;

TEST_F(PayPlans, EveryCallOfASessionGivesTheRowsOfTheFirst)
{
    // The call forms the program uses: the whole company (by ordine, by marca, by name), each
    // section, one employee alone and one employee of a section.
    std::vector<std::string> calls;
    for (int order = 1; order <= 3; ++order)
        calls.push_back("salarii0001.calcul_stat(0, 3, 2025, 0, " + std::to_string(order) + ", 1)");
    for (int s = 1; s <= 4; ++s) calls.push_back("salarii0001.calcul_stat(" + std::to_string(s) + ", 3, 2025, 0, 1, 1)");
    calls.push_back("salarii0001.calcul_stat(-1, 3, 2025, 77, 1, 1)");
    calls.push_back("salarii0001.calcul_stat(2, 3, 2025, 77, 1, 1)");
    calls.push_back("salarii0001.calcul_stat(0, 3, 2025, 77, 1)");
    calls.push_back("salarii0001.calcul_stat(-2, 3, 2025, 1, 1, 1)");
    calls.push_back("salarii0001.calcul_stat(-2, 3, 2025, 2, 1, 1)");
    std::map<std::string, std::string> first;
    for (int round = 1; round <= kCalls; ++round) {
        for (const std::string& call : calls) {
            const std::string rows = rowsOf(*db_, call);
            if (round == 1) {
                first[call] = rows;
                continue;
            }
            // Compared whole only when they differ, so a failure names the call and the round.
            if (rows != first[call]) ADD_FAILURE() << call << " differs on call " << round;
        }
    }
    EXPECT_EQ(first[calls[0]].substr(0, first[calls[0]].find('\n')), "450 rows");   // sections 1 to 3
    EXPECT_EQ(first[calls[6]].substr(0, first[calls[6]].find('\n')), "150 rows");   // section 4 asked alone
    EXPECT_EQ(first[calls[7]].substr(0, first[calls[7]].find('\n')), "1 rows");
    // The same person's row whichever way it is asked for.
    const std::string one = first[calls[7]].substr(first[calls[7]].find('\n') + 1);
    EXPECT_NE(first[calls[0]].find(one), std::string::npos);
    EXPECT_NE(first[calls[4]].find(one), std::string::npos);   // person 77 is in section 2
    EXPECT_EQ(first[calls[8]], first[calls[7]]);
    EXPECT_EQ(first[calls[9]], first[calls[7]]);
    // A note type's persons are theirs of the whole company, once each, without the section left
    // out of it.
    const std::string note1 = first[calls[10]];
    EXPECT_EQ(note1.substr(0, note1.find('\n')),
              db_->exec("select count(distinct n.idpers) || ' rows' from salarii0001.persoane_note n join salarii0001.personal p"
                        " on p.id = n.idpers where n.idnota = 1 and p.idsectie <> 4").text(0, 0));
    for (std::size_t at = note1.find('\n') + 1, end; (end = note1.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_NE(whole(first[calls[0]]).find(note1.substr(at, end - at + 1)), std::string::npos);
    EXPECT_EQ(first[calls[11]], first[calls[7]]);
    // The whole company is its sections' rows.
    std::string sections;
    for (int s = 3; s <= 5; ++s) sections += first[calls[s]].substr(first[calls[s]].find('\n') + 1);
    EXPECT_EQ(whole(first[calls[0]]).size(), sections.size());
}

TEST_F(PayPlans, TheEnginesQueryIsPutInlineIntoEachCallForm)
{
    // Inline, the constants of the call fold into the query; a function scan would be planned
    // apart with none of them.
    const std::string p = db_->exec("select p::text from salarii0001.parametri p where luna = 3 and anul = 2025").text(0, 0);
    for (const char* mode : {"0, 0, 0", "1, 2, 0", "2, -1, 77", "3, 0, 1"}) {
        SCOPED_TRACE(mode);
        rr::data::Result plan = db_->execParams(
            std::string("explain select * from salarii0001.calcul_stat_randuri(") + mode +
                ", 3, 2025, 1, $1::salarii0001.parametri, date '2025-03-01', date '2025-03-31', date '2025-03-01', 'half-up')",
            {p});
        std::string text;
        for (int i = 0; i < plan.rows(); ++i) text += plan.text(i, 0) + "\n";
        EXPECT_EQ(text.find("Function Scan on calcul_stat_randuri"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find("personal"), std::string::npos);
    }
}

TEST_F(PayPlans, EveryFunctionOfTheEngineGoesInline)
{
    // A SQL function whose argument is used more than once goes inline only while the argument
    // is short; past that it runs as a function call, one executor run per row (the tax was
    // rounded so at 100,000 calls a month of 100,000 employees). With every function counted,
    // a whole-company call and a section's call count none of the schema's functions but
    // calcul_stat itself.
    db_->exec("begin");
    db_->exec("set local track_functions = 'all'");
    for (const char* call : {"0, 3, 2025, 0, 1, 1", "2, 3, 2025, 0, 3, 1", "-1, 3, 2025, 7, 1, 1"}) {
        SCOPED_TRACE(call);
        EXPECT_GT(std::stoi(db_->exec(std::string("select count(*) from salarii0001.calcul_stat(") + call + ")").text(0, 0)), 0);
    }
    rr::data::Result called = db_->exec("select funcname || ' ' || calls from pg_stat_xact_user_functions "
                                        "where schemaname = 'salarii0001' and funcname <> 'calcul_stat' order by 1");
    std::string names;
    for (int i = 0; i < called.rows(); ++i) names += called.text(i, 0) + "\n";
    EXPECT_EQ(names, "");
    EXPECT_EQ(db_->exec("select calls from pg_stat_xact_user_functions where schemaname = 'salarii0001' "
                        "and funcname = 'calcul_stat'").text(0, 0),
              "3");
    db_->exec("rollback");
}

} // namespace
