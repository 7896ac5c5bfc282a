// The declaration of several companies on the real server as a payroll clerk: member folders
// written by the single-company saves (health, pension, unemployment, each under the member's
// own fiscal code) and a viramente.dbf, cumulated into the open company's tables; the persons
// appended, annex 3c merged by house, the employer rows summed and their contributions
// recomputed at the month's rates, the contribution totals summed (a file's first record); a
// failure in the second folder leaving every table and the working file as they were; the ten
// files saved and read back with python3-dbfread; a visitor's run writing nothing.

#include "declarations/insurance/Cumulation.h"
#include "declarations/insurance/CumulatedContributions.h"
#include "contributions/ContributionsList.h"
#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "CumulationMembers.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <set>

using namespace rr::declarations::insurance;
using rr::test::OpenCompany;
using rr::test::UserKind;
using rr::test::Member;
using rr::test::WriteMember;
using rr::test::templates;
namespace fs = std::filesystem;

namespace {

OpenCompany& co()
{
    // Opened at the first call and shared by the fixture and the free helper ListOf, so all of
    // them work on one company and one working month.
    static OpenCompany company("cumul", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

// Shared set-up for the tests that need the company: rates, company row, the list of folders and a
// few readers of results. The set-up runs once for the suite and only the working month is put
// back before each test, so rows, folders and rates left by one test are still there for the next.
// Tests clear the member folders themselves before writing new ones.
class CumulationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        co().reset();
        co().modules().createExtra();
        // the installed template of the working copy, beside the program
        const fs::path templ = fs::path(co().folder()) / "data" / "viramente.dbf";
        fs::create_directories(templ.parent_path());
        fs::copy_file(fs::path(templates()) / "viramente.dbf", templ, fs::copy_options::overwrite_existing);
        // The row is inserted only if the month has none, and the rates are then set in either
        // case, so the expected figures do not depend on what the company held before.
        for (const auto& [l, a] : std::vector<std::pair<int, int>>{{7, 2007}, {8, 2007}, {3, 2021}})
            co().exec("insert into :schema.parametri (luna, anul) select " + std::to_string(l) + ", " + std::to_string(a) +
                      " where not exists (select 1 from :schema.parametri where luna = " + std::to_string(l) +
                      " and anul = " + std::to_string(a) + ");"
                      "update :schema.parametri set zilelucratoare = 21, procentcci = 0.85, procentsomajangajator = 0.5, "
                      "procentgarantare = 0.25, procentcasangajator = 20.8, procentcasgrupa1 = 30.8, "
                      "procentcasgrupa2 = 25.8, procentfambp = 0.5, caen = '6201' where luna = " +
                      std::to_string(l) + " and anul = " + std::to_string(a) + ";");
        // The spaces around 999 are deliberate: the saved files must be named with the trimmed
        // code, as in 1a_0321_999.dbf. Day 10 with lichidareainluna false puts the payment date in
        // the following month, so March 2021 gives 2021-04-10.
        co().setupDb().execParams("update public.scheme_salarii set cui = ' 999 ', numefirma = 'GRUP', "
                                  "ziualichidarii = 10, lichidareainluna = false where id = $1",
                                  {co().dm().idFirma});
    }
    // Some tests move the company to another month; this brings each one back to March 2021.
    void SetUp() override { month(3, 2021); }
    static void month(int l, int a) { co().dm().setWorkingMonth(l, a); }
    static fs::path folder(const std::string& name) { return fs::path(co().folder()) / "membri" / name; }
    // Replaces the whole list of folders to cumulate. An empty argument leaves the table empty,
    // which the cumulation reports as an error.
    static void list(const std::vector<fs::path>& folders)
    {
        co().exec("delete from :schema.directoare;");
        for (const fs::path& f : folders)
            co().setupDb().execParams("insert into " + co().prefix() + "directoare (denumire) values ($1)", {f.string()});
    }
    static rr::data::Textra_dm& x() { return co().modules().extra_dm(); }
    static std::string q(const std::string& sql) { return co().scalar(sql); }
    // Reads the file on disk, not the open table, so only what has really been written counts.
    // Only the first record is looked at.
    static std::string working(const char* field)
    {
        const auto r = rr::test::ReadDbfFile(x().tViramente.path());
        return r.records.empty() ? "<none>" : r.records.front().at(field);
    }
};

} // namespace

// Follows one group from member folders to tables, from tables to files, and from those files
// through a second cumulation. The two members differ in number of persons, houses and bases, so a
// figure taken from one member alone does not match the expected sum.
TEST_F(CumulationTest, TwoFoldersPersonsAppendedHousesMergedAndTheEmployerRowsRecomputed)
{
    Member a;
    Member b;
    b.cui = "222";
    b.name = "BETA";
    b.persons = 3;
    b.houses = {{"CJ", 50}, {"B", 30}};
    b.totSalBr = 2000;
    b.fsn = 3000;
    b.tbassN = 400;
    b.fs1 = 3000;
    b.fs2 = 1000;
    b.sca = 4;
    b.viramente = {20, 1000};   // only the first record counts
    // Clears folders left by an earlier test, whose files for other periods or codes could
    // otherwise lie beside the new ones.
    fs::remove_all(fs::path(co().folder()) / "membri");
    WriteMember(folder("alfa"), a, 3, 2021);
    WriteMember(folder("beta"), b, 3, 2021);
    list({folder("alfa"), folder("beta")});
    // another month's rows are kept
    co().exec("insert into :schema.a12 (ln, an, sumait, cifra_afaceri) values (2, 2021, 77, 1234);"
              "insert into :schema.cap2 (ld, ad, sub80rec) values (2, 2021, 55);");

    int steps = 0;
    // The callback only counts its calls; the test asks for some progress, not for a given number
    // of steps.
    const CumulationRun run = CumulateCompanies(co().dm(), x(), [&](const std::string&, int, int) { ++steps; });
    EXPECT_GT(steps, 0);
    EXPECT_EQ(co().count("a3a"), 5);
    EXPECT_EQ(co().count("a3b"), 2);
    EXPECT_EQ(co().count("cm2"), 5);
    // The members wrote ALFA and BETA in den_ang, so all five rows must have been renamed to the
    // open company.
    EXPECT_EQ(co().count("cm2", "den_ang = 'GRUP'"), 5);
    EXPECT_EQ(co().count("a11"), 5);
    EXPECT_EQ(co().count("cap1"), 5);
    EXPECT_EQ(co().count("cap1", "ln = 3 and ad = 2021"), 5);
    // CJ occurs in both members: 100 + 50 = 150, with 20 + 20 = 40 in sdl_asig. B comes from BETA
    // alone and keeps 30 and 20. Ordering by id also checks that the houses keep the order in
    // which they were first met.
    EXPECT_EQ(q("select string_agg(cas_asig || ':' || sdla || '/' || svta || '/' || sdl_asig, ',' order by id) from :schema.a3c"),
              "CJ:150/150/40,B:30/30/20");
    // annex 1 of the leaves: summed, then at 0.85 %: 3000 -> 26 (25.5 + 0.5), no accident leave
    EXPECT_EQ(q("select nr_angaj || '/' || tot_sal_br || '/' || tot_contri || '/' || fond_contr || '/' || caz_g1 || '/' || "
                "data_lichi from :schema.cm1"),
              "4/3000/26/26/2/2021-04-10");
    // pension: 4000 normal conditions at 20.8 % = 832, the leave's 400 at 20.8 % = 83 (83.2), so
    // 915 to pay; accident base 4000 + 400 at 0.5 % = 22
    EXPECT_EQ(q("select fsn || '/' || casan || '/' || casvir || '/' || caambp || '/' || datorat || '/' || codcaen || '/' || "
                "pcambp::float8 from :schema.a12 where ln = 3 and an = 2021"),
              "4000/832/915/22/1/6201/0.5");
    // unemployment: 4000 at 0.5 % = 20, 1000 at 0.75 % = 8 (7.5 + 0.5), less the exemption 4
    EXPECT_EQ(q("select fs1 || '/' || fs2 || '/' || cad1 || '/' || cad2 || '/' || tcad || '/' || sca || '/' || rp || '/' || "
                "ri || '/' || numea from :schema.cap2 where ld = 3 and ad = 2021"),
              "4000/1000/20/8/28/4/24/0/ALFA");
    EXPECT_EQ(q("select sumait || '/' || cifra_afaceri from :schema.a12 where ln = 2 and an = 2021"), "77/1234");
    EXPECT_EQ(q("select sub80rec::text from :schema.cap2 where ld = 2 and ad = 2021"), "55");
    // The first records give 10 + 20 = 30; BETA's second record of 1000 would have made it 1030.
    EXPECT_EQ(working("BAZASOMAJ1"), "30");
    EXPECT_EQ(working("SAL_INCADR"), "200");
    EXPECT_EQ(working("id"), "1");
    EXPECT_EQ(run.a3a.size(), 5u);

    // the ten files, read back
    const fs::path out = fs::path(co().folder()) / "cumulat";
    fs::remove_all(out);
    fs::create_directories(out);
    SaveCumulatedFiles(co().dm(), templates(), out.string());
    SaveCumulatedFiles(co().dm(), templates(), out.string());   // twice: replaced
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    // Six health files (1a, 1b, 1c, a1, a2, pl) and a11, a12, cap1 and cap2. The second save must
    // neither fail on existing files nor leave extra ones.
    EXPECT_EQ(files, 10);
    // byte for byte, the header's date of the save excepted
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden" / "cumul";
    for (const auto& e : fs::directory_iterator(out)) {
        const std::string name = e.path().filename().string();
        std::ifstream in(e.path(), std::ios::binary);
        std::string made((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The replacement below touches bytes 1 to 3, so the file has to be longer than that;
        // ASSERT stops the test before a short file can make replace throw.
        ASSERT_GT(made.size(), 4u) << name;
        // Bytes 1 to 3 of a DBF header hold the date of the last update. They are zeroed here and
        // in the stored copies, which would otherwise match on one day only.
        made.replace(1, 3, std::string(3, '\0'));
        // With this variable set, the stored copies are rewritten just before they are read, so
        // such a run refreshes them and proves nothing about the contents.
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) {
            fs::create_directories(golden);
            std::ofstream(golden / name, std::ios::binary) << made;
        }
        // A stored copy that does not exist reads as an empty string, so a file with a new name
        // fails the comparison.
        std::ifstream g(golden / name, std::ios::binary);
        EXPECT_EQ(made, std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>())) << name;
    }
    EXPECT_EQ(rr::test::ReadDbfFile(out / "1a_0321_999.dbf").records.size(), 5u);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "1b_0321_999.dbf").records.size(), 2u);
    const auto c3 = rr::test::ReadDbfFile(out / "1c_0321_999.dbf");
    ASSERT_EQ(c3.records.size(), 2u);
    EXPECT_EQ(c3.records[0].at("SDLA"), "150");
    const auto a1 = rr::test::ReadDbfFile(out / "a1_0321_999.dbf");
    ASSERT_EQ(a1.records.size(), 1u);
    EXPECT_EQ(a1.records[0].at("TOT_CONTRI"), "26");
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a2_0321_999.dbf").records.size(), 5u);
    // The members have no rows of this kind, yet the file is still written, with its structure and
    // no records.
    EXPECT_EQ(rr::test::ReadDbfFile(out / "pl_0321_999.dbf").records.size(), 0u);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a11.dbf").records.size(), 5u);
    const auto a12 = rr::test::ReadDbfFile(out / "a12.dbf");
    ASSERT_EQ(a12.records.size(), 1u);
    EXPECT_EQ(a12.records[0].at("CASAN"), "832");
    // The table also holds the February row inserted above; a single record with LN 3 shows that
    // only the working month is saved.
    EXPECT_EQ(a12.records[0].at("LN"), "3");
    EXPECT_EQ(rr::test::ReadDbfFile(out / "cap1.dbf").records.size(), 5u);
    const auto cap2 = rr::test::ReadDbfFile(out / "cap2.dbf");
    ASSERT_EQ(cap2.records.size(), 1u);
    EXPECT_EQ(cap2.records[0].at("TCAD"), "28");
    EXPECT_EQ(cap2.records[0].at("LD"), "3");

    // the files cumulated again read back as the same sums
    fs::copy_file(x().tViramente.path(), out / "viramente.dbf");
    list({out});
    CumulateCompanies(co().dm(), x());
    EXPECT_EQ(co().count("a3a"), 5);
    EXPECT_EQ(q("select string_agg(cas_asig || ':' || sdla, ',' order by id) from :schema.a3c"), "CJ:150,B:30");
    // The contributions are recomputed from the bases on each run, so cumulating the group's own
    // files gives 832 again.
    EXPECT_EQ(q("select casan::text from :schema.a12 where ln = 3 and an = 2021"), "832");
}

// Amounts near zero and at the equality limit, in a month whose employer contributions follow the
// rules from 08/2007. One folder alone also goes through the whole calculation: fond_contr becomes
// 1 where the member's file says 3.
TEST_F(CumulationTest, OneFolderTheSameFolderTwiceAndTheSmallAmounts)
{
    Member a;
    a.totSalBr = 50;   // 0.425 + 0.5 truncates to 0: 1
    a.datorat = 0;
    a.fs1 = 400;       // cad1 2
    a.sub80rec = 2;    // equal to cad1 + cad2: nothing to pay, the refunds come back
    a.sub80res = 7;
    a.totCuant = 100;
    a.totAnter = 50;
    fs::remove_all(fs::path(co().folder()) / "membri");
    WriteMember(folder("alfa"), a, 8, 2007);
    month(8, 2007);
    list({folder("alfa")});
    CumulateCompanies(co().dm(), x());
    EXPECT_EQ(q("select tot_contri || '/' || fond_contr from :schema.cm1"), "1/1");
    // F = 1 < Q = 100: nothing compensated, 50 + 100 - 1 to recover
    EXPECT_EQ(q("select compensat || '/' || tot_virat || '/' || tot_recup from :schema.cm1"), "0/0/149");
    // With a single folder the member's own values stand: datorat 0 and codcaen 0000, although the
    // month's parameters hold 6201.
    EXPECT_EQ(q("select datorat || '/' || codcaen from :schema.a12 where ln = 8 and an = 2007"), "0/0000");
    // 400 at 0.5 % is 2 and fs2 is 0, so the refunds of 2 use up the whole contribution: rp is 2 -
    // 2 = 0, and ri takes the 7 of sub80res.
    EXPECT_EQ(q("select cad1 || '/' || ssrr || '/' || rp || '/' || ri from :schema.cap2 where ld = 8 and ad = 2007"),
              "2/2/0/7");

    // listed twice: counted twice
    list({folder("alfa"), folder("alfa")});
    CumulateCompanies(co().dm(), x());
    EXPECT_EQ(co().count("a3a"), 4);
    EXPECT_EQ(co().count("cap1"), 4);
    EXPECT_EQ(q("select string_agg(cas_asig || ':' || sdla, ',') from :schema.a3c"), "CJ:200");
    EXPECT_EQ(q("select tot_sal_br || '/' || tot_anter || '/' || tot_cuant_ from :schema.cm1"), "100/100/200");
    // Both rows read have datorat 0, but with more than one folder the result is 1, so the flag is
    // not a sum of the members' values.
    EXPECT_EQ(q("select datorat::text from :schema.a12 where ln = 8 and an = 2007"), "1");
    EXPECT_EQ(working("BAZASOMAJ1"), "20");
}

// Each case writes one member, cumulates it and compares five figures of cm1 in one string. The
// first two differ only in the month, and the last two only in totCuant, so each pair isolates one
// rule.
TEST_F(CumulationTest, TheRecoveryAndTheAccidentContributionByPeriod)
{
    struct Case {
        int luna, anul;
        long long faambp, totCuant;
        const char* expected;   // c_faambp/fond_contr/compensat/tot_virat/tot_recup
    };
    // tot_sal_br 35000 at 0.85 % = 298 (297.5 + 0.5); from 08/2007 faambp 235 -> 2 (1.9975 + 0.5)
    const Case cases[] = {
        {7, 2007, 235, 100, "7/298/50/148/0"},    // before: c_faambp as summed, counted as 0
        {8, 2007, 235, 100, "2/300/50/150/0"},    // F 300, Q 100, A 50
        {8, 2007, 235, 400, "2/300/0/0/150"},     // Q 400 > F: 50 + 400 - 300
    };
    // With F as the fund's contribution, Q as totCuant and A as totAnter, 08/2007 gives 300 - 100
    // - 50 = 150 to pay and 50 compensated. In 07/2007 F is 298, so 148 is left to pay.
    for (const Case& c : cases) {
        Member a;
        a.totSalBr = 35000;
        a.faambp = c.faambp;
        a.totCuant = c.totCuant;
        a.totAnter = 50;
        fs::remove_all(fs::path(co().folder()) / "membri");
        WriteMember(folder("alfa"), a, c.luna, c.anul);
        month(c.luna, c.anul);
        list({folder("alfa")});
        CumulateCompanies(co().dm(), x());
        // In SQL a null joined with || makes the whole string null, so coalesce keeps the other
        // four figures readable if c_faambp is null.
        EXPECT_EQ(q("select coalesce(c_faambp::text, '-') || '/' || fond_contr || '/' || compensat || '/' || tot_virat || '/' || "
                    "tot_recup from :schema.cm1"),
                  c.expected)
            << c.luna << "/" << c.anul << " " << c.totCuant;
    }
}

// First makes a good cumulation of alfa and records its result, then breaks beta in a different
// way each time. Alfa comes first in the list and is sound, so its data is at hand when beta
// fails, and nothing of it may remain in the tables or the working file.
TEST_F(CumulationTest, AFailureInTheSecondFolderLeavesEveryTableAndTheWorkingFile)
{
    Member a;
    fs::remove_all(fs::path(co().folder()) / "membri");
    WriteMember(folder("alfa"), a, 3, 2021);
    list({folder("alfa")});
    CumulateCompanies(co().dm(), x());
    // Row counts for the appended tables, sums for the two employer rows and the first working
    // record, joined in one string. A rerun that kept alfa's rows twice, or emptied a table, would
    // change it.
    const auto snapshot = [] {
        std::string s;
        for (const char* t : {"a3a", "a3b", "a3c", "cm1", "cm2", "a11", "cap1"}) s += std::to_string(co().count(t)) + ",";
        return s + q("select casan || '/' || fsn from :schema.a12 where ln = 3 and an = 2021") + "," +
               q("select cad1::text from :schema.cap2 where ld = 3 and ad = 2021") + "," + working("BAZASOMAJ1");
    };
    const std::string before = snapshot();

    Member b;
    b.cui = "222";
    WriteMember(folder("beta"), b, 3, 2021);
    // make damages the beta folder just before the run, and named is the part of the message that
    // lets the clerk find the file or folder at fault.
    struct Fault {
        const char* what;
        std::function<void()> make;
        const char* named;   // the message names it
    };
    const Fault faults[] = {
        {"a corrupt file", [] { std::ofstream(folder("beta") / "cap2.dbf", std::ios::trunc) << "not a table"; }, "cap2.dbf"},
        {"a missing folder", [] { fs::remove_all(folder("beta")); }, "beta"},
        {"two files of a kind",
         [] {
             // The folder already holds beta's files under 222, so these under 111 and the copy
             // under 333 leave more than one 1a file for March.
             WriteMember(folder("beta"), Member{}, 3, 2021);
             fs::copy_file(folder("beta") / "1a_0321_111.dbf", folder("beta") / "1a_0321_333.dbf");
         },
         "1a_0321_*.dbf"},
        {"another month's employer row",
         [] {
             fs::remove_all(folder("beta"));
             WriteMember(folder("beta"), Member{}, 2, 2021);
             // The health files are looked up by the period in their names. Renaming them from
             // 0221 to 0321 lets them pass that lookup, so the run gets as far as the February row
             // inside a12.dbf.
             for (const char* k : {"1a", "1b", "1c", "a1", "a2", "pl"})
                 fs::rename(folder("beta") / (std::string(k) + "_0221_111.dbf"), folder("beta") / (std::string(k) + "_0321_111.dbf"));
         },
         "a12.dbf"},
        {"a sum its column cannot take",   // the count of sheets, numeric(3,0): 1 + 999
         [] {
             fs::remove_all(folder("beta"));
             Member big;
             // 999 still fits the member's own file; only the sum of 1000 is too wide for the
             // column.
             big.nrf = 999;
             WriteMember(folder("beta"), big, 3, 2021);
         },
         "a12.dbf"},
    };
    for (const Fault& f : faults) {
        f.make();
        list({folder("alfa"), folder("beta")});
        try {
            CumulateCompanies(co().dm(), x());
            // Reached only if the cumulation returns normally; without it a fault that goes
            // unnoticed would pass, because the checks on the message sit in the catch block.
            ADD_FAILURE() << f.what << ": no error";
        } catch (const rr::data::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(f.named), std::string::npos) << f.what << ": " << e.what();
        }
        EXPECT_EQ(snapshot(), before) << f.what;
        // Rebuilds beta from nothing, so each fault starts from a sound folder and is the only
        // thing wrong with it.
        fs::remove_all(folder("beta"));
        WriteMember(folder("beta"), b, 3, 2021);
    }

    list({});
    try {
        CumulateCompanies(co().dm(), x());
        ADD_FAILURE() << "no error without folders";
    } catch (const rr::data::DbError& e) {
        EXPECT_STREQ(e.what(), "Stabiliti directoarele!");
    }
    EXPECT_EQ(snapshot(), before);
}

// Looks only at file names, so it needs neither the company nor real tables; one-letter files are
// enough. The process id in the folder's name keeps parallel runs apart.
TEST(CumulationFiles, OneFileOfAKindForThePeriodWhateverTheCode)
{
    const fs::path d = fs::temp_directory_path() / ("cumul_files_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    std::ofstream(d / "1A_0321_12345.DBF") << "x";
    std::ofstream(d / "1a_0221_999.dbf") << "x";
    // The kind and the extension match in either case and the name comes back as it is on disk.
    // The February file of the same kind is passed over.
    EXPECT_EQ(CumulationHealthFile(d.string(), "1a", 3, 2021), "1A_0321_12345.DBF");
    EXPECT_THROW(CumulationHealthFile(d.string(), "1b", 3, 2021), rr::data::DbError);
    std::ofstream(d / "1a_0321_7.dbf") << "x";
    // The second March file makes the choice ambiguous, and this must be an error, not a pick of
    // the first one found.
    EXPECT_THROW(CumulationHealthFile(d.string(), "1a", 3, 2021), rr::data::DbError);
    // A folder that does not exist must also end in a DbError, not in an exception of the
    // filesystem library.
    EXPECT_THROW(CumulationHealthFile((d / "none").string(), "1a", 3, 2021), rr::data::DbError);
    fs::remove_all(d);
}

namespace {

// The list's labels of summed totals in a month (rates of the fixture's parametri).
std::map<std::string, std::string> ListOf(const Row& v, int luna, int anul, std::set<std::string>* off = nullptr)
{
    co().dm().setWorkingMonth(luna, anul);
    const rr::contributions::ContributionResult r = CumulatedContributions(co().dm(), v);
    auto labels = rr::contributions::ListLabels(r, "Luna", off);
    const auto gross = rr::contributions::GrossPayLine(r.bases, r.rates.tipsalarizare);
    labels.insert(gross.text.begin(), gross.text.end());
    if (off) off->insert(gross.disabled.begin(), gross.disabled.end());
    return labels;
}

} // namespace

TEST_F(CumulationTest, TheGroupsContributionsFollowEachCompanysOwnRules)
{
    // These two months are not among those of the fixture, so the test sets its own rates. Setting
    // them again on each run also repairs the zero working days written at the end.
    for (const auto& [l, a] : std::vector<std::pair<int, int>>{{7, 2008}, {8, 2008}})
        co().exec("insert into :schema.parametri (luna, anul) select " + std::to_string(l) + ", " + std::to_string(a) +
                  " where not exists (select 1 from :schema.parametri where luna = " + std::to_string(l) +
                  " and anul = " + std::to_string(a) + ");"
                  "update :schema.parametri set zilelucratoare = 21, procentcci = 0.85, procentsomajangajator = 0.5, "
                  "procentgarantare = 0, procentcassangajator = 5.2, procentcassangajat = 5.5, procentfambp = 0.5, "
                  "procentcomisionitm = 0, tipsalarizare = 0 where luna = " + std::to_string(l) + " and anul = " +
                  std::to_string(a) + ";");
    // 10 at 0.5 %: 0.05 + 0.5 truncates to 0, so 1; the guarantee base at a rate of 0 stays 0;
    // C.C.I. 1000 at 0.85 % = 9 (8.5 + 0.5) and 2 on the fund's benefits (1.7) against benefits of 11
    const Row v{{"bazasomaj1", 10LL}, {"bazagar", 1000LL}, {"bazacci", 1000LL}, {"prestatii", 11LL},
                {"bazasanata", 2000LL}, {"sumacmru", 100LL}, {"sumacmr", 200LL}, {"sal_incadr", 1000LL},
                {"plo", 50LL}, {"cumul", 30LL}, {"bazaitm", 500LL}};
    std::set<std::string> off;
    const auto july = ListOf(v, 7, 2008, &off);
    EXPECT_EQ(july.at("q13"), "1");
    EXPECT_EQ(july.at("q813"), "0");
    EXPECT_EQ(july.at("q73"), "0");
    EXPECT_EQ(july.at("q53"), "9");
    // The contributions of 9 + 2 = 11 equal the benefits of 11, so the difference is 0, and an
    // even result is still worded as an amount to recover.
    EXPECT_EQ(july.at("q533"), "C.C.I. de recuperat");
    EXPECT_EQ(july.at("q532"), "0");
    // 1000 + 50 + 30 from sal_incadr, plo and cumul; the labels of the last two are disabled, yet
    // their amounts are part of the total.
    EXPECT_EQ(july.at("brut"), "1080");   // the hourly pay and the cumulated posts count
    EXPECT_TRUE(off.count("pl_ora") && off.count("cumul"));
    // the health part of the work-accident benefits: of both parts in July, of the fund's from August
    EXPECT_EQ(july.at("q32"), "2000");
    EXPECT_EQ(july.at("QRLabel142"), "17");   // 300 x 5.5 % = 16.5
    const auto august = ListOf(v, 8, 2008);
    EXPECT_EQ(august.at("q32"), "2000");      // the members' base holds the unit's part already
    EXPECT_EQ(august.at("QRLabel142"), "11");  // 200 x 5.5 %
    // With no working days in the month the calculation must stop with an error. This comes last
    // because the row stays that way.
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = 8 and anul = 2008;");
    EXPECT_THROW(ListOf(v, 8, 2008), rr::data::DbError);
}

// The group's unemployment contributions are rounded once, exactly: two members' 2 750 lei
// make 5 500 at 0.7 %, 38.5 lei, so 39; with the guarantee share 5 500 x 0.95 % = 52.25, 52.
TEST_F(CumulationTest, TheUnemploymentContributionsOfTheSummedBasesRoundHalvesUp)
{
    Member a;
    // Rounding each member first would give 19.25 to 19 twice, so 38; 39 appears only when the sum
    // is rounded.
    a.fs1 = 2750;
    a.fs2 = 2750;
    Member b = a;
    b.cui = "222";
    b.name = "BETA";
    fs::remove_all(fs::path(co().folder()) / "membri");
    WriteMember(folder("alfa"), a, 3, 2021);
    WriteMember(folder("beta"), b, 3, 2021);
    // The rate must be in place before the cumulation reads it, and is put back to 0.5 afterwards
    // because the fixture sets the March rates only once for all tests.
    co().exec("update :schema.parametri set procentsomajangajator = 0.7 where luna = 3 and anul = 2021;");
    list({folder("alfa"), folder("beta")});
    CumulateCompanies(co().dm(), x());
    co().exec("update :schema.parametri set procentsomajangajator = 0.5 where luna = 3 and anul = 2021;");
    // cad2 adds the guarantee rate of 0.25 to 0.7. tcad is 39 + 52 = 91, and rp equals it because
    // the members have no exemption or refunds.
    EXPECT_EQ(q("select fs1 || '/' || cad1 || '/' || fs2 || '/' || cad2 || '/' || tcad || '/' || rp from :schema.cap2 "
                "where ld = 3 and ad = 2021"),
              "5500/39/5500/52/91/91");
}
