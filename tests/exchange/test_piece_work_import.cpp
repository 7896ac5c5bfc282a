// The month's piece-work minutes and efficiency bonus from the time system's min.dbf: the
// period's bonus rules and the break minutes as tables, and the import on the real server as a
// payroll clerk over files written through shapelib (rows of other months, an unknown number,
// hours a day of 0, two rows of one person, the efficiency recomputed from the sheet or kept, a
// missing file and a refused pay line leaving every pay line as it was).

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "exchange/ExchangeSql.h"
#include "exchange/PieceWorkImport.h"

#include <shapefil.h>

#include <clocale>
#include <filesystem>

using namespace rr::exchange;

namespace {

// Nothing reads the constant. Its initializer matters, as it runs before the first test body and
// so picks the user kind the fixtures find.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The value is fixed at 1000, so a bonus reads as tenths of a percent: 150 is 15%. The rows sit on
// both sides of the rule changes at September 2010 and February 2017.
TEST(PieceWorkRules, TheBonusOfEachPeriod)
{
    struct Case {
        int year, month;
        double r, threshold;
        bool dublu;
        int np;
        long long bonus;
    } cases[] = {
        {2010, 8, 100, 100, false, 0, 0},     // equal to the threshold: none
        {2010, 8, 101, 100, false, 0, 100},
        {2010, 8, 101, 100, true, 0, 200},    // doubled before September 2010
        {2009, 12, 50, 40, true, 1, 200},
        {2010, 9, 101, 100, true, 0, 300},    // not doubled from September 2010
        {2010, 9, 79.99, 0, false, 0, 0},
        {2015, 3, 80, 0, false, 1, 100},
        {2015, 3, 95, 0, false, 1, 150},
        {2015, 3, 95, 0, false, 0, 200},
        {2015, 3, 100, 0, false, 1, 200},
        {2015, 3, 100, 0, false, 0, 300},
        {2017, 1, 85, 0, false, 0, 100},
        {2017, 2, 85, 0, false, 0, 0},
        {2017, 2, 90, 0, false, 1, 100},
        {2017, 2, 100, 0, true, 0, 150},
        {2024, 5, 99.9, 0, false, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EfficiencyBonus(c.year, c.month, c.r, c.threshold, c.dublu, c.np, 1000), c.bonus)
            << c.year << "-" << c.month << " r " << c.r;
    // The bonus is a whole number: the 15% rate is applied first and the amount rounded after.
    EXPECT_EQ(EfficiencyBonus(2015, 3, 95, 0, false, 1, 1003), 150);   // 150.45
    EXPECT_EQ(EfficiencyBonus(2015, 3, 95, 0, false, 1, 1007), 151);   // 151.05
    // Twenty minutes for each full day of the hours left after the second argument: (168 - 8) / 8
    // * 20 = 400, and 100 / 6 * 20 = 333.33 gives 333.
    EXPECT_EQ(BreakMinutes(168, 8, 8), 400);
    EXPECT_EQ(BreakMinutes(100, 0, 6), 333);
    EXPECT_EQ(BreakMinutes(101, 0, 6), 337);   // 336.67
}

// The numbers the imports send to the server: fifteen significant digits, a point for the
// decimals whatever the program's locale, an exponent where printf's "%.15g" writes one.
TEST(PieceWorkRules, TheNumbersSentToTheServer)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {6900, "6900"}, {60, "60"}, {95.5, "95.5"}, {0.1, "0.1"}, {-12.25, "-12.25"}, {0, "0"},
        {1.0 / 3, "0.333333333333333"}, {2.0 / 3 * 100, "66.6666666666667"}, {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15"}, {2.5e-7, "2.5e-07"}, {1e20, "1e+20"},
    };
    // Copied into a string at once, because the pointer setlocale returns may be overwritten by
    // the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "ro_RO.UTF-8", "de_DE.UTF-8"}) {
        // A refused setlocale leaves the previous locale in force, so without the skip the cases
        // would run again under the wrong name.
        if (!std::setlocale(LC_ALL, locale)) continue;   // a locale this machine does not have
        for (const auto& c : cases) EXPECT_EQ(detail::NumberText(c.v), c.text) << locale << " " << c.text;
    }
    // The locale belongs to the whole process. The checks above are EXPECTs, so a failed one still
    // reaches this line and later tests keep their decimal point.
    std::setlocale(LC_ALL, before.c_str());
}

// One record of min.dbf, its members in the order of the file's columns, so that the rows can be
// written as plain brace lists.
struct MinRow {
    int luna, anul;
    const char* marca;
    double minAcord, minRegie, randament;
    int valminac, minNorm;
};

// Returns void because ASSERT_NE needs it; a failure there leaves this function but not the test
// that called it.
void WriteMinDbf(const std::string& path, const std::vector<MinRow>& rows)
{
    DBFHandle h = DBFCreate(path.c_str());
    ASSERT_NE(h, nullptr);
    // The writes below address the columns by number, 0 to 7 in the order they are added here, so
    // both lists must change together.
    DBFAddField(h, "luna", FTInteger, 2, 0);
    DBFAddField(h, "anul", FTInteger, 4, 0);
    DBFAddField(h, "marca", FTString, 10, 0);
    DBFAddField(h, "min_acord", FTDouble, 10, 2);
    DBFAddField(h, "min_regie", FTDouble, 10, 2);
    DBFAddField(h, "randament", FTDouble, 8, 2);
    DBFAddField(h, "valminac", FTInteger, 10, 0);
    DBFAddField(h, "min_norm", FTInteger, 10, 0);
    // Shapelib appends a record when the index equals the present count, so the index has to grow
    // without gaps. It counts from 0, the import's messages from 1.
    int i = 0;
    for (const MinRow& r : rows) {
        DBFWriteIntegerAttribute(h, i, 0, r.luna);
        DBFWriteIntegerAttribute(h, i, 1, r.anul);
        DBFWriteStringAttribute(h, i, 2, r.marca);
        DBFWriteDoubleAttribute(h, i, 3, r.minAcord);
        DBFWriteDoubleAttribute(h, i, 4, r.minRegie);
        DBFWriteDoubleAttribute(h, i, 5, r.randament);
        DBFWriteIntegerAttribute(h, i, 6, r.valminac);
        DBFWriteIntegerAttribute(h, i, 7, r.minNorm);
        ++i;
    }
    // Closing writes out the last record and the record count in the header; the import must not
    // open the file before that.
    DBFClose(h);
}

class PieceWorkImportTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty());
        dm().setWorkingMonth(5, 2022);
        // Deleted first so that the month has a single parameter row. Its 22 days make the norm of
        // 176 hours, or 10560 minutes, that the expected values rest on.
        co().exec("delete from :schema.parametri where luna = 5 and anul = 2022");
        co().exec("insert into :schema.parametri (luna, anul, zilelucratoare, prag_randament) values (5, 2022, 22, 100)");
        const long long s = co().addSection("ACORD");
        people = co().addEmployees(s, 3);   // marca 1, 2, 3
        // The hours give 400 break minutes at 8 hours a day. The 77 is a marker: where it shows up
        // later, the import left the efficiency alone.
        co().exec("update :schema.salarizare set orelucrate = 168, orelucrate_regie = 8, randament = 77 "
                  "where luna = 5 and anul = 2022");
        co().exec("update :schema.personal set normaprescolar = 0, bonus_dublu = false");
        // The break minutes are divided by the hours a day, so this employee's row has to be
        // passed over.
        co().exec("update :schema.personal set orepezi = 0 where marca = '3'");
        folder = (std::filesystem::path(co().folder()) / "timp").string();
        std::filesystem::create_directories(folder);
        rows = {
            {5, 2022, "1", 6900, 0, 95, 1000, 7000},
            {5, 2022, "2", 100, 0, 50, 500, 100},
            {4, 2022, "1", 1, 1, 1, 1, 1},         // another month
            {5, 2022, "99", 10, 0, 95, 10, 10},    // nobody's
            {5, 2022, "3", 10, 0, 95, 10, 10},     // no hours a day
            {5, 2022, "2", 200, 30, 100, 2000, 250},   // the later row of 2 wins
        };
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        // Repeated here for a test that stops early, and before the base class takes the company
        // down. The trigger goes first, since it depends on the function.
        co().exec("drop trigger if exists refuz on :schema.salarizare; drop function if exists :schema.refuz_sal()");
        CompanyWindowTest::TearDown();
    }
    // The casts to float8 drop trailing zeros, so 6900.00 reads 6900. concat_ws leaves a null out,
    // so an empty column would shorten the text and fail the comparison.
    std::string line(long long person)
    {
        return co().scalar("select concat_ws('|', min_acord::float8, min_regie::float8, min_pauza::float8, "
                           "randament::float8, bonus::float8, min_norm::float8, val_min_acord::float8, "
                           "sumagarda1::float8) from :schema.salarizare where idpers = " +
                           std::to_string(person) + " and luna = 5 and anul = 2022");
    }
    std::string all() { return line(people[0]) + " / " + line(people[1]) + " / " + line(people[2]); }
    // The base salary as the server computes it for the month, not a stored column.
    long long salbaza(long long person)
    {
        return std::stoll(co().scalar("select coalesce(salbaza, 0)::bigint from :schema.calcul_stat(-1, 5, 2022, " +
                                      std::to_string(person) + ", 0, 1)"));
    }

    std::vector<long long> people;
    std::string folder;
    std::vector<MinRow> rows;
};

TEST_F(PieceWorkImportTest, TheMonthsRowsFillThePayLines)
{
    ASSERT_EQ(salbaza(people[0]), 0);   // no salary: the bonus base is the piece-work value
    WriteMinDbf(folder + "/min.dbf", rows);
    const auto out = ImportPieceWork(dm(), folder, false);
    // Both rows of marca 2 count as applied. April's row is neither counted nor reported, yet it
    // keeps its place in the row numbers below.
    EXPECT_EQ(out.applied, 3);
    ASSERT_EQ(out.passedOver.size(), 2u);
    EXPECT_EQ(out.passedOver[0], "Randul 4 (marca 99): nu este a niciunui salariat");
    EXPECT_EQ(out.passedOver[1], "Randul 5 (marca 3): NUME3 PRENUME3 nu are ore pe zi");
    // May 2022, r 95: 10% of 1000, r 100: 15% of 2000; min_norm in its own column.
    EXPECT_EQ(line(people[0]), "6900|0|400|95|100|7000|1000|0");
    // The later row replaces the earlier one whole: 200 minutes, not 100 + 200, and the bonus from
    // 2000 alone.
    EXPECT_EQ(line(people[1]), "200|30|400|100|300|250|2000|0");
    // A row passed over writes nothing at all, not even the break minutes.
    EXPECT_EQ(line(people[2]), "0|0|0|77|0|0|0|0");
    EXPECT_EQ(PieceWorkSummary(out).rfind("Au fost preluate 3 randuri din min.dbf.\nAu fost sarite 2:", 0), 0u);
}

TEST_F(PieceWorkImportTest, TheBonusBaseTakesTheTimeWorkAndBreakValuesOfTheBaseSalary)
{
    // 3696 over 176 hours is 21 an hour, and 168 hours worked give 3528.
    co().exec("update :schema.salarizare set tarifar = 3696 where idpers = " + std::to_string(people[0]));
    ASSERT_EQ(salbaza(people[0]), 3528);   // 3696 for 168 of the norm's 176 hours
    WriteMinDbf(folder + "/min.dbf", {{5, 2022, "1", 6900, 600, 95, 1000, 7000}});
    ImportPieceWork(dm(), folder, false);
    // Minutes of the norm 8 * 22 * 60 = 10560: time-work 3528 * 600 / 10560 = 200.45 -> 200,
    // break 3528 * 400 / 10560 = 133.6 -> 134; 10% of 1000 + 200 + 134 = 133.4 -> 133.
    EXPECT_EQ(line(people[0]), "6900|600|400|95|133|7000|1000|0");
}

TEST_F(PieceWorkImportTest, TheEfficiencyRecomputedFromTheSheetOrKept)
{
    // 90 and 10 make the 100 hours of the recomputation. The second employee gets no attendance
    // row, for the case where the efficiency is kept.
    co().exec("insert into :schema.prezenta (idpers, luna, anul, total_lucrate, suplimneplatite_) values (" +
              std::to_string(people[0]) + ", 5, 2022, 90, 10)");
    WriteMinDbf(folder + "/min.dbf", rows);
    ImportPieceWork(dm(), folder, true);
    // 6900 * 100 / (100 * 57.5) = 120; the bonus still by the file's 95.
    EXPECT_EQ(line(people[0]), "6900|0|400|120|100|7000|1000|0");
    // No attendance row: the former efficiency stays.
    EXPECT_EQ(line(people[1]), "200|30|400|77|300|250|2000|0");
}

// Three refusals in turn over the same lines; what causes one is removed before the next, so that
// each error is the one expected.
TEST_F(PieceWorkImportTest, AMissingFileANormOfZeroOrARefusedLineChangeNothing)
{
    const std::string before = all();
    try {
        ImportPieceWork(dm(), folder, false);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), kNoMinDbf);
    }
    EXPECT_EQ(all(), before);
    WriteMinDbf(folder + "/min.dbf", rows);
    // Of the file's rows only the later one of marca 2 earns 300, so a single line is refused
    // while the others could be written; the comparison below shows that those are undone too.
    co().exec("create function :schema.refuz_sal() returns trigger language plpgsql as $$ begin "
              "if new.bonus = 300 then raise exception 'linia refuzata'; end if; return new; end $$; "
              "create trigger refuz before update on :schema.salarizare for each row execute function :schema.refuz_sal()");
    try {
        ImportPieceWork(dm(), folder, false);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("NUME2 PRENUME2 (marca 2)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(all(), before);
    co().exec("drop trigger refuz on :schema.salarizare");
    // With 0 working days the norm's minutes, the divisor for the time-work and break values,
    // would be 0.
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = 5 and anul = 2022");
    try {
        ImportPieceWork(dm(), folder, false);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), kNoMonthNorm);
    }
    EXPECT_EQ(all(), before);
}

} // namespace
