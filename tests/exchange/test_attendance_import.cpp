// The month's attendance taken from the time system's CSV file: the splitter of the file's
// lines, the fold of a person's records into the month's row, the import on the real server as
// a payroll clerk (the sites kept, what is passed over named, a missing file or a refused row
// leaving the month as it was) and the modules menu that runs it.

#include "support/JetWriter.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "attendance/AttendanceSheetForms.h"
#include "attendance/TfPontajPrezenta.h"
#include "attendance/TfSelSectieCorvel.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Textra_dm.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/ExchangeForms.h"
#include "exchange/PieceWorkImport.h"
#include "exchange/TfModule.h"
#include "data/Settings.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

using namespace rr::exchange;

namespace {

// The call matters, not the value: it runs while the globals are initialised and nothing reads the
// constant, hence maybe_unused. Removing the constant would remove the call with it.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Puts brackets around each element, so that empty fields, kept blanks and a wrong split show up
// in one string comparison. An empty vector gives an empty string, which differs from the "[]" of
// one empty field.
std::string Joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += "[" + x + "]";
    return s;
}

TEST(ExchangeLine, SplitsAsTheTimeSystemWrites)
{
    // The rows fix these rules: an unquoted blank between two words separates like the separator,
    // while blanks beside a separator are dropped. Two separators in a row, or one at the end,
    // give an empty field. Quotes keep blanks, and a doubled quote stands for one. With ';' as
    // separator a comma is plain text, so "2,5" stays whole. An empty or blank line gives no
    // fields at all.
    struct Case {
        const char* line;
        char sep;
        const char* fields;
    } cases[] = {
        {"00001000123,2022-05-02,213,1,480,A1", ',', "[00001000123][2022-05-02][213][1][480][A1]"},
        {" 00001000123 , \"2022-05-02\" , 213 ,1, 480 ,A1 ", ',', "[00001000123][2022-05-02][213][1][480][A1]"},
        {"a,b c,d", ',', "[a][b][c][d]"},
        {"a,,b", ',', "[a][][b]"},
        {"a,b,", ',', "[a][b][]"},
        {"\"say \"\"hi\"\"\",x", ',', "[say \"hi\"][x]"},
        {"\"with blank\";2", ';', "[with blank][2]"},
        {"1;2,5;x", ';', "[1][2,5][x]"},
        {"", ',', ""},
        {"   ", ',', ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(SplitExchangeLine(c.line, c.sep)), c.fields) << c.line;
}

// The profile flag defaults to false, so a record takes no part in the overtime test against the
// norm unless a test asks for it.
CauseRecord Rec(int day, int cause, double minutes, bool profile = false) { return {day, cause, minutes, profile}; }

TEST(AttendanceFold, DaysAndTotalsByCause)
{
    // May 2022: the 1st a Sunday, the 7th a Saturday.
    {
        // The arguments after the records are the year, the month and the month's norm in hours.
        // The result is indexed by the day of the month, so index 2 is the 2nd, and 480 minutes
        // become 8 hours.
        auto r = FoldAttendance({Rec(2, 1, 480, true)}, 2022, 5, 168);
        EXPECT_EQ(r.codes[2], "LUC");
        EXPECT_EQ(r.hours[2], 8);
        EXPECT_EQ(r.total_lucrate, 8);
        EXPECT_EQ(r.total_lucrate_norma, 8);
        EXPECT_EQ(r.codes[3], "");   // no record: no code, weekends too
        EXPECT_EQ(r.codes[1], "");
    }
    {
        // The first record of the day decides: cause 0 then 1 stays free (a weekend day S / D).
        auto r = FoldAttendance({Rec(4, 0, 0), Rec(4, 1, 480), Rec(7, 0, 0), Rec(7, 1, 480), Rec(8, 0, 0),
                                 Rec(9, 0, 60)},
                                2022, 5, 168);
        EXPECT_EQ(r.codes[4], "LI");
        EXPECT_EQ(r.hours[4], 0);
        EXPECT_EQ(r.codes[7], "S");
        EXPECT_EQ(r.codes[8], "D");
        EXPECT_EQ(r.codes[9], "LI");
        // A free day still shows the minutes of its cause 0: 60 minutes give 1 hour, without
        // entering the worked total.
        EXPECT_EQ(r.hours[9], 1);
        EXPECT_EQ(r.total_lucrate, 0);
        // The norm total does not depend on the day's code: the two cause 1 records of 480
        // minutes, on the 4th and the 7th, give 8 + 8 = 16 although both days stay free and the
        // worked total is 0.
        EXPECT_EQ(r.total_lucrate_norma, 16);
    }
    {
        // Causes 115 and 215 each have a code and an hours column of their own, and both also add
        // to the hours not worked: 8 + 8 = 16.
        auto r = FoldAttendance({Rec(10, 115, 480), Rec(11, 215, 480)}, 2022, 5, 168);
        EXPECT_EQ(r.ore_lg192020, 8);
        EXPECT_EQ(r.cfs, 8);
        EXPECT_EQ(r.total_nelucrate, 16);
        EXPECT_EQ(r.codes[10], "L19");
        EXPECT_EQ(r.codes[11], "CFS");
    }
    {
        // The absent hours count in the overtime test of the profiles that have one: 160 worked
        // hours and 16 absent over a norm of 168 give 8 hours of overtime 1.
        std::vector<CauseRecord> recs;
        // These are the 20 weekdays from the 2nd to the 27th, 8 hours each. With the two absences
        // of 8 hours on the 30th and 31st the sum is 176, which is 8 over the norm of 168.
        for (int d : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27})
            recs.push_back(Rec(d, 1, 480, true));
        recs.push_back(Rec(30, 115, 480, true));
        recs.push_back(Rec(31, 215, 480, true));
        auto r = FoldAttendance(recs, 2022, 5, 168);
        EXPECT_EQ(r.total_lucrate, 160);
        EXPECT_EQ(r.suplim1, 8);
        // Overtime found against the norm is taken out of the norm total, 160 - 8 = 152, while the
        // worked total keeps the full 160.
        EXPECT_EQ(r.total_lucrate_norma, 160 - 8);
        auto plain = recs;
        // The same records without the flag must give no overtime, which shows that the flag
        // decides and not the hours.
        for (auto& x : plain) x.overtimeProfile = false;
        EXPECT_EQ(FoldAttendance(plain, 2022, 5, 168).suplim1, 0);
    }
    {
        // Overtime 2 makes the day worked at once; its hours count once. Unpaid leave after
        // cause 1 on the day is one minute shorter.
        auto r = FoldAttendance({Rec(12, 102, 120), Rec(13, 1, 450), Rec(13, 30, 31), Rec(14, 30, 30)}, 2022, 5, 168);
        EXPECT_EQ(r.codes[12], "LUC");
        EXPECT_EQ(r.hours[12], 2);
        EXPECT_EQ(r.suplim2, 2);
        EXPECT_EQ(r.codes[13], "LUC");
        // The 120 minutes of the 12th give 2 hours. The 450 minutes of the 13th are 7.5 hours and
        // round up to 8.
        EXPECT_EQ(r.total_lucrate, 2 + 8);
        EXPECT_EQ(r.invoire_neretribuita, 1 + 1);   // h(30) after cause 1 on the 13th is 1, h(30) 1
        EXPECT_EQ(r.codes[14], "IN");
    }
    {
        // A weekend record after a 104 makes the day worked; a 104 alone is "SL".
        auto r = FoldAttendance({Rec(15, 104, 0), Rec(15, 301, 240)}, 2022, 5, 168);
        EXPECT_EQ(r.codes[15], "LUC");
        EXPECT_EQ(r.hours[15], 4);
        EXPECT_EQ(r.oresd, 4);
        EXPECT_EQ(r.total_lucrate, 4);
        // The two causes now lie on different days, so neither changes the other: the 16th keeps
        // the code of the 104, and the 17th is worked on the strength of the 301 alone.
        auto w = FoldAttendance({Rec(16, 104, 0), Rec(17, 301, 240)}, 2022, 5, 168);
        EXPECT_EQ(w.codes[16], "SL");
        EXPECT_EQ(w.codes[17], "LUC");
        EXPECT_EQ(w.hours[17], 4);
        EXPECT_EQ(w.total_lucrate, 4);
    }
}

// Gives the tests a company whose working month is May 2022, with one section, three people and
// the path where the import expects its text file. The helpers write that file and read the stored
// month back as short strings.
class AttendanceImportTest : public rr::test::CompanyWindowTest {
protected:
    // The base class goes first, because the company and the data module used below come from it.
    // The assertion stops the test when no role is set, as the import is meant to run under a
    // clerk's rights and not the owner's.
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty());
        dm().setWorkingMonth(5, 2022);
        co().exec("delete from :schema.parametri where luna = 5 and anul = 2022");
        // The row with the month's norm is deleted and inserted again, so its value does not
        // depend on what the company was created with. 21 working days of 8 hours make the norm of
        // 168 hours.
        co().exec("insert into :schema.parametri (luna, anul, zilelucratoare) values (5, 2022, 21)");
        section = co().addSection("PRODUCTIE");
        // The tests rely on this order: people[0] is marca 1 and answers to the badge codes ending
        // in 1000001, people[1] to 1000002 and people[2] to 1000003.
        people = co().addEmployees(section, 3);   // marca 1, 2, 3
        csv = AttendanceCsvPath(dm());
    }
    // Clears what a test may have left, even one that stopped halfway. Removing a file that is not
    // there is no error. The trigger goes before its function, because the server refuses to drop
    // a function that a trigger still uses. The base class comes last, since the company is needed
    // until then.
    void TearDown() override
    {
        std::filesystem::remove(csv);
        co().exec("drop trigger if exists refuz on :schema.prezenta; drop function if exists :schema.refuz_prezenta()");
        dm().Corvela = dm().Halvik = false;
        CompanyWindowTest::TearDown();
    }
    // Replaces the whole file. Binary mode keeps the line ends and the byte-order mark exactly as
    // the test gives them on every platform.
    void write(const std::string& text)
    {
        std::ofstream out(csv, std::ios::binary);
        out << text;
    }
    // Returns the chosen columns of a person's May row joined by '|'. The columns are SQL text, so
    // expressions work too. concat_ws leaves out a null together with its separator, which would
    // shift the later values, so a column that may be null needs a coalesce. Booleans come out as
    // t or f.
    std::string sheet(long long person, const std::string& columns)
    {
        return co().scalar("select concat_ws('|', " + columns + ") from :schema.prezenta where idpers = " +
                           std::to_string(person) + " and luna = 5 and anul = 2022");
    }
    // A fingerprint taken before a refused import and compared after it. It covers the attendance
    // rows of all months, the sites with their ids, so that a site deleted and added again shows
    // as a change, and the number of raw records.
    std::string monthState()
    {
        return co().scalar("select concat_ws(';', (select string_agg(concat_ws(',', idpers, idsect, minute_2, causal_2), ' ' "
                           "order by id) from :schema.prezenta), (select string_agg(numar || '=' || id, ' ' order by id) "
                           "from :schema.contracte_cercetare), (select count(*) from :schema.risultati))");
    }

    static constexpr const char* kFile =
        "marca,data,profil,cauza,minute,sediu\r\n"
        "00001000001,2022-05-02,213,1,480,A1\r\n"
        "00001000001,2022-05-02,213,400,60,B2\r\n"
        " 00001000002 , \"3/5/2022\" , 213 , 1 , 480 , B2 \r\n"
        "00001000002,2022-05-10,100,115,480,B2\r\n"
        "00001000002,2022-05-11,100,215,480,B2\r\n"
        "00001000001,2022-06-02,213,1,480,C3\r\n"
        "00001000009,2022-05-02,213,1,480,A1\r\n"
        "00001000001,2022-05-31,213,1 0,480,A1\r\n"
        "00001000001,2022-05-32,213,1,480,A1\r\n";

    long long section = 0;
    std::vector<long long> people;
    std::string csv;
};

TEST_F(AttendanceImportTest, TheFileBecomesTheMonthsSheetWithItsSites)
{
    EXPECT_EQ(csv, (std::filesystem::path(co().folder()) / "risultati.csv").string());
    // A site listed before keeps its row; an attendance row of another month stays.
    const std::string a1 = co().scalar("insert into :schema.contracte_cercetare (numar) values ('A1') returning id");
    co().exec("insert into :schema.prezenta (idpers, luna, anul, causal_2) values (" + std::to_string(people[0]) +
              ", 4, 2022, 'CO')");
    write(kFile);
    const auto out = ImportAttendanceCsv(dm(), csv);
    // Employees counts the people given a row for the month, including the third, who has no
    // record in the file.
    EXPECT_EQ(out.employees, 3);
    EXPECT_EQ(out.records, 7);
    EXPECT_EQ(Joined(out.passedOver), "[Linia 1: data \"data\" nu este o data]"
                                      "[Linia 10: data \"2022-05-32\" nu este o data]"
                                      "[Codul 00001000009 (linia 8): nu este al niciunui salariat]");
    // The raw table also keeps the June line, hence one more than the 7 records of the month.
    EXPECT_EQ(co().count("risultati"), 8);
    // New sites are added in sorted order after those already listed, not in the order of the
    // file, where 480 comes last. C3 is known only from the June line, so another month's record
    // still brings its site.
    EXPECT_EQ(co().scalar("select string_agg(numar, ' ' order by id) from :schema.contracte_cercetare"), "A1 480 B2 C3");
    EXPECT_EQ(co().scalar("select id from :schema.contracte_cercetare where numar = 'A1'"), a1);
    // Day 2 worked 8 hours at site A1; the 1st a Sunday without records has no code.
    EXPECT_EQ(sheet(people[0], "idsect, minute_2, causal_2, causal_1, total_lucrate, total_lucrate_norma, plecat, "
                               "gresit, minute_31, causal_31, noapte"),
              a1 + "|8|LUC||8|8|f|f|0||1");
    const std::string b2 = co().scalar("select id from :schema.contracte_cercetare where numar = 'B2'");
    // The two absences of 480 minutes give 8 hours each in their own columns and 16 together. The
    // code on the 3rd proves that "3/5/2022" was read with the day first.
    EXPECT_EQ(sheet(people[1], "idsect, minute_3, causal_3, causal_10, causal_11, ore_lg192020, cfs, total_nelucrate"),
              b2 + "|8|LUC|L19|CFS|8|8|16");
    // Without records: the section, nothing else.
    EXPECT_EQ(sheet(people[2], "idsect, coalesce(causal_2, 'null'), causal_7, total_lucrate, total_nelucrate"),
              std::to_string(section) + "|||0|0");
    EXPECT_EQ(co().count("prezenta", "luna = 4 and anul = 2022"), 1);
    // A second import replaces the month.
    write("00001000003,2022-05-02,213,37,480,A1\n");
    EXPECT_EQ(ImportAttendanceCsv(dm(), csv).records, 1);
    EXPECT_EQ(co().count("risultati"), 1);
    // Cause 37 gives the code N, and its 480 minutes become 8 hours of unmotivated absence.
    EXPECT_EQ(sheet(people[2], "idsect, causal_2, minute_2, orenemotivate"), a1 + "|N|8|8");
    EXPECT_EQ(sheet(people[0], "total_lucrate"), "0");
    // The sites outlive the replaced month: the second file names A1 alone, yet the four of the
    // first import remain.
    EXPECT_EQ(co().count("contracte_cercetare"), 4);
}

TEST_F(AttendanceImportTest, AMissingFileANormOfZeroOrARefusedRowLeaveTheMonthAsItWas)
{
    write(kFile);
    // A complete import first, so that there is a filled month for the refused ones to damage.
    ImportAttendanceCsv(dm(), csv);
    const std::string before = monthState();
    ASSERT_NE(before, "");
    // No file: named, nothing changed.
    std::filesystem::remove(csv);
    try {
        ImportAttendanceCsv(dm(), csv);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "Nu gasesc fisierul " + csv + "!");
    }
    EXPECT_EQ(monthState(), before);
    // The second person's row refused by the server: the first's written one is undone too.
    write("00001000001,2022-05-02,213,37,480,Z9\n00001000002,2022-05-02,213,37,480,Z9\n");
    // The trigger lets marca 1 through and raises an error at marca 2, so the import fails in the
    // middle of its rows and not at the start.
    co().exec("create function :schema.refuz_prezenta() returns trigger language plpgsql as $$ begin "
              "if new.marca = '2' and new.luna = 5 then raise exception 'randul refuzat'; end if; return new; end $$; "
              "create trigger refuz before insert on :schema.prezenta for each row execute function :schema.refuz_prezenta()");
    try {
        ImportAttendanceCsv(dm(), csv);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        // The message must name the person whose row was refused and also carry the server's own
        // text, so that the clerk can find the row.
        EXPECT_NE(std::string(e.what()).find("NUME2 PRENUME2 (marca 2)"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("randul refuzat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(monthState(), before);
    // The trigger goes now, so that the next refusal can come from the missing norm alone. The
    // file in place is otherwise a valid one for May.
    co().exec("drop trigger refuz on :schema.prezenta");
    // A month without its norm is refused.
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = 5 and anul = 2022");
    try {
        ImportAttendanceCsv(dm(), csv);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), kNoMonthNorm);
    }
    EXPECT_EQ(monthState(), before);
}

TEST_F(AttendanceImportTest, AFileWithoutARecordOfTheMonthIsRefusedAndTheSheetKept)
{
    write(kFile);
    ImportAttendanceCsv(dm(), csv);
    const std::string before = monthState();
    ASSERT_NE(sheet(people[0], "causal_2"), "");
    // A byte-order mark before the first line is the encoding's, not part of the code.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "Fisierul " + csv + " nu are nicio inregistrare a lunii 5/2022; prezenta lunii a ramas cum era."},
        {"\xEF\xBB\xBF" "00001000001,2022-06-02,213,1,480,C3\r\n00001000002,2022-04-30,213,1,480,C3\r\n"
         "00001000002,2022-05-02,213,x" + std::string(5000, 'y') + ",480,C3\r\n",
         "Fisierul " + csv + " nu are nicio inregistrare a lunii 5/2022 (are 2 ale altor luni); prezenta lunii a "
         "ramas cum era.\nAu fost sarite 1:\nLinia 3: cauza \"x" + std::string(59, 'y') + "...\" nu este un numar intreg"},
    };
    for (const Case& c : cases) {
        write(c.text);
        try {
            ImportAttendanceCsv(dm(), csv);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Checked after each text, because a refusal must come before the old month is cleared or
        // else undo the clearing.
        EXPECT_EQ(monthState(), before) << c.message;
    }
    // The same file with one record of the month, after the mark: taken, the first line too.
    write("\xEF\xBB\xBF" "00001000001,2022-05-03,213,37,480,A1\r\n00001000002,2022-06-02,213,1,480,C3\r\n");
    const auto out = ImportAttendanceCsv(dm(), csv);
    EXPECT_EQ(out.records, 1);
    EXPECT_TRUE(out.passedOver.empty()) << Joined(out.passedOver);
    EXPECT_EQ(sheet(people[0], "causal_3, orenemotivate"), "N|8");
}

TEST_F(AttendanceImportTest, OneImportOfACompanyAtATime)
{
    write(kFile);
    rr::data::Connection other;
    other.open(co().userParams());
    // A transaction-level advisory lock lasts until its transaction ends. Without begin it would
    // be released as soon as the select is done, and the import would find nothing in its way.
    other.begin();
    // The text hashed here must be the same as the one the import uses, schema prefix included. If
    // the two drift apart the locks no longer meet and the expected error does not come.
    other.execParams("select pg_advisory_xact_lock(hashtext('preluare prezenta ' || $1))", {dm().prefixSchema});
    // The lock's holder waits in this same thread, so the import has to give up with an error. If
    // it waited without limit, the test would never reach the rollback.
    EXPECT_THROW(ImportAttendanceCsv(dm(), csv), ImportError);
    EXPECT_EQ(co().count("prezenta"), 0);
    other.rollback();
    EXPECT_EQ(ImportAttendanceCsv(dm(), csv).employees, 3);
}

// The time system's Access database, written by the tests' own JET 4 writer: its table
// `risultati`, one row per person and day with the causes of slots 0 to 9.
struct AccessRow {
    const char* badge;
    const char* date;
    const char* profile;
    const char* site;
    // Slots the list does not reach are written as cause "0" with 0 minutes; entries beyond the
    // tenth are ignored.
    std::vector<std::pair<std::string, int>> causes;   // slot 0 first
};

rr::test::JetTable Risultati(const std::vector<AccessRow>& rows)
{
    using T = rr::test::JetColumn::Type;
    // The cells below are pushed in exactly this column order. The site must stay the fourth
    // column, because a later test renames it by its index.
    rr::test::JetTable t{"risultati",
                         {{"CODICEMECCA", T::Text, 20}, {"DATA", T::Date}, {"CODPROFILO", T::Long}, {"sedeappa", T::Text, 50}},
                         {}};
    // The causes are text columns, so that a test can store one that is not a number, and the
    // minutes are numbers.
    for (int k = 0; k < 10; ++k) {
        t.columns.push_back({"causale_" + std::to_string(k), T::Text, 10});
        t.columns.push_back({"risultato_" + std::to_string(k), T::Long});
    }
    for (const AccessRow& r : rows) {
        std::vector<rr::test::JetCell> cells{std::string(r.badge), std::string(r.date), std::string(r.profile),
                                             std::string(r.site)};
        for (std::size_t k = 0; k < 10; ++k) {
            cells.push_back(k < r.causes.size() ? r.causes[k].first : std::string("0"));
            cells.push_back(std::to_string(k < r.causes.size() ? r.causes[k].second : 0));
        }
        t.rows.push_back(std::move(cells));
    }
    return t;
}

// The same rows as mdb-export prints them.
std::string ExportedText(const std::vector<AccessRow>& rows)
{
    // Must follow the column order of the table above and the quoting of the export: text and
    // dates in quotes, numbers without, and a plain line feed at the end of the line.
    std::string t = "CODICEMECCA,DATA,CODPROFILO,sedeappa";
    for (int k = 0; k < 10; ++k) t += ",causale_" + std::to_string(k) + ",risultato_" + std::to_string(k);
    t += "\n";
    for (const AccessRow& r : rows) {
        t += std::string("\"") + r.badge + "\",\"" + r.date + "\"," + r.profile + ",\"" + r.site + "\"";
        for (std::size_t k = 0; k < 10; ++k)
            t += k < r.causes.size() ? ",\"" + r.causes[k].first + "\"," + std::to_string(r.causes[k].second) : ",\"0\",0";
        t += "\n";
    }
    return t;
}

// Adds a fourth person and an Access database to the month of the base class. The database lies in
// a folder of its own inside the company's folder.
class AccessImportTest : public AttendanceImportTest {
protected:
    void SetUp() override
    {
        AttendanceImportTest::SetUp();
        people.push_back(co().addEmployees(section, 1).front());   // marca 4
        // Both this folder and the database's name contain a blank, so the whole path has to
        // survive being handed on with blanks in it.
        dir = std::filesystem::path(co().folder()) / "time system";
        std::filesystem::create_directories(dir);
        mdb = (dir / "Prezenta ta.mdb").string();
    }
    void TearDown() override
    {
        // Goes before the base class, as the folder lies inside that of the company.
        std::filesystem::remove_all(dir);
        AttendanceImportTest::TearDown();
    }
    // The database written, then read back by mdbtools' own tools before the import reads it.
    void writeMdb(const std::vector<AccessRow>& rows)
    {
        // Checks the written database against the expected export character by character, so that
        // a later failure points at the import and not at the writer.
        rr::test::WriteJetDatabase(mdb, {Risultati(rows)});
        const auto tables = rr::test::MdbTables(mdb);
        ASSERT_EQ(tables.status, 0) << tables.text;
        ASSERT_EQ(tables.text, "risultati\n");
        const auto exported = rr::test::MdbExport(mdb, "risultati");
        ASSERT_EQ(exported.status, 0) << exported.text;
        ASSERT_EQ(exported.text, ExportedText(rows));
    }
    // Puts arbitrary bytes under the database's name, for the cases where the file is no database
    // at all.
    void writeText(const std::string& text)
    {
        std::ofstream out(mdb, std::ios::binary);
        out << text;
    }
    std::filesystem::path dir;
    std::string mdb;
};

TEST_F(AccessImportTest, TheDatabasesRowsBecomeTheMonthsSheet)
{
    std::vector<AccessRow> rows = {
        {"001000001", "2022-05-02", "100", "A1", {{"1", 480}}},
        // Saturday the 7th: 104 with 480 and a weekend 301 of 240 in slot 1.
        {"001000001", "2022-05-07", "100", "A1", {{"104", 480}, {"301", 240}}},
        // A day of two rows: its worked hours counted once, from the day's final minutes.
        {"001000001", "2022-05-05", "100", "A1", {{"1", 240}}},
        {"001000001", "2022-05-05", "100", "A1", {{"1", 240}}},
        // Cause 30 of 90 minutes after a cause 1 of the row: 1 hour; alone: 2.
        {"001000002", "2022-05-03", "100", "B2", {{"0", 0}, {"1", 60}, {"30", 90}}},
        {"001000002", "2022-05-04", "100", "B2", {{"30", 90}}},
        // 170 hours against a norm of 168: profile 213 has 2 hours of overtime, 100 none.
        {"001000003", "2022-05-09", "213", "C3", {{"1", 10200}}},
        {"001000004", "2022-05-09", "100", "C3", {{"1", 10200}}},
        {"001000009", "2022-05-09", "100", "C3", {{"1", 60}}},      // nobody's
        {"001000004", "2022-05-10", "100", "C3", {{"x", 60}}},      // not a cause
        {"001000004", "2022-04-10", "100", "D4", {{"1", 60}}},      // another month: its site only
    };
    writeMdb(rows);
    const auto out = ImportAttendanceAccess(dm(), mdb);
    EXPECT_EQ(out.employees, 4);
    // Of the 11 rows, the tenth is dropped for its cause and the eleventh belongs to April, which
    // leaves 9. The ninth counts although its code is nobody's.
    EXPECT_EQ(out.records, 9);
    ASSERT_EQ(out.passedOver.size(), 2u);
    // Named by the record's number in the table.
    EXPECT_EQ(out.passedOver[0], "Randul 10 din risultati: cauza 0 \"x\" nu este un numar intreg");
    EXPECT_EQ(out.passedOver[1], "Codul 001000009 (linia 9): nu este al niciunui salariat");
    EXPECT_EQ(co().scalar("select string_agg(numar, ' ' order by id) from :schema.contracte_cercetare"), "A1 B2 C3 D4");
    const std::string a1 = co().scalar("select id from :schema.contracte_cercetare where numar = 'A1'");
    // The worked total of 16 is 8 for the 2nd and 8 for the 5th. The Saturday shows 8 hours from
    // its 104 but adds nothing to that total; its 240 minutes of 301 appear as the 4 weekend
    // hours.
    EXPECT_EQ(sheet(people[0], "idsect, causal_2, minute_2, causal_7, minute_7, causal_5, minute_5, total_lucrate, "
                               "total_lucrate_norma, oresd"),
              a1 + "|LUC|8|LUC|8|LUC|8|16|16|4");
    // After a cause 1 the 90 minutes lose one, and 89 minutes round to 1 hour; alone, 90 minutes
    // are 1.5 hours and round up to 2. Together they make 3. Slot 0 of the first row holds cause 0
    // with 0 minutes, which does not make the day free here.
    EXPECT_EQ(sheet(people[1], "causal_3, minute_3, causal_4, minute_4, invoire_neretribuita, total_nelucrate"),
              "LUC|1|IN|2|3|3");
    // 10200 minutes are 170 hours. Against the norm of 168 the profile 213 has 2 hours of
    // overtime, and its norm total falls back to 168. Profile 100, in the next check, keeps all
    // 170 there.
    EXPECT_EQ(sheet(people[2], "minute_9, total_lucrate, suplim1, total_lucrate_norma"), "170|170|2|168");
    EXPECT_EQ(sheet(people[3], "minute_9, total_lucrate, suplim1, total_lucrate_norma"), "170|170|0|170");
}

// The time system's cases one by one, each the only rows of the first person in a database of
// its own (May 2022, a norm of 21 days of 8 hours).
TEST_F(AccessImportTest, EachCaseOfTheTimeSystemGivesItsFigures)
{
    // The text says what the case is about and is printed when it fails. The columns are SQL for
    // the sheet helper, and the expected string holds their values in the same order.
    struct Case {
        const char* what;
        std::vector<AccessRow> rows;
        const char* columns;
        const char* expected;
    } cases[] = {
        {"104 with 301 on a Saturday: the day LUC of 8 hours from slot 0, no worked hours, 4 weekend hours",
         {{"001000001", "2022-05-07", "100", "A1", {{"104", 480}, {"301", 240}}}},
         "causal_7, minute_7, total_lucrate, oresd",
         "LUC|8|0|4"},
        {"104 with another cause in slot 1: SL",
         {{"001000001", "2022-05-06", "100", "A1", {{"104", 480}, {"300", 0}}}},
         "causal_6, minute_6, total_lucrate",
         "SL|8|0"},
        {"cause 1, then 30 of 90 minutes in the same row: 1 hour of unpaid leave",
         {{"001000001", "2022-05-03", "100", "A1", {{"0", 0}, {"1", 60}, {"30", 90}}}},
         "causal_3, minute_3, invoire_neretribuita, total_nelucrate",
         "LUC|1|1|1"},
        {"30 of 90 minutes without a cause 1 before it: 2 hours",
         {{"001000001", "2022-05-04", "100", "A1", {{"30", 90}}}},
         "causal_4, minute_4, invoire_neretribuita, total_nelucrate",
         "IN|2|2|2"},
        {"profile 213 at 170 hours against 168: 2 hours of overtime",
         {{"001000001", "2022-05-09", "213", "A1", {{"1", 10200}}}},
         "minute_9, total_lucrate, suplim1, total_lucrate_norma",
         "170|170|2|168"},
        {"profile 100 with the same: no overtime against the norm",
         {{"001000001", "2022-05-09", "100", "A1", {{"1", 10200}}}},
         "minute_9, total_lucrate, suplim1, total_lucrate_norma",
         "170|170|0|170"},
        {"a day of two rows: its worked hours once, from the day's final minutes",
         {{"001000001", "2022-05-05", "100", "A1", {{"1", 240}}}, {"001000001", "2022-05-05", "100", "A1", {{"1", 240}}}},
         "causal_5, minute_5, total_lucrate, total_lucrate_norma",
         "LUC|8|8|8"},
        {"one row of 480 minutes of cause 1",
         {{"001000001", "2022-05-02", "100", "A1", {{"1", 480}}}},
         "causal_2, minute_2, total_lucrate, total_lucrate_norma",
         "LUC|8|8|8"},
        {"a Saturday of cause 0: S with 0 hours; with 60 minutes LI of 1 hour",
         {{"001000001", "2022-05-07", "100", "A1", {{"0", 0}}}, {"001000001", "2022-05-14", "100", "A1", {{"0", 60}}}},
         "causal_7, minute_7, causal_14, minute_14",
         "S|0|LI|1"},
    };
    // The cases need no clearing between them: the database is written anew, and the import
    // replaces the whole month.
    for (const Case& c : cases) {
        writeMdb(c.rows);
        const auto out = ImportAttendanceAccess(dm(), mdb);
        EXPECT_EQ(out.records, int(c.rows.size())) << c.what;
        EXPECT_EQ(sheet(people[0], c.columns), c.expected) << c.what;
        // The others have no record: empty days, no hours, their own section.
        EXPECT_EQ(sheet(people[1], "coalesce(causal_2, ''), minute_2, total_lucrate, idsect"),
                  "|0|0|" + std::to_string(section))
            << c.what;
    }
}

TEST_F(AccessImportTest, ADatabaseThatCannotBeReadLeavesTheMonthAsItWas)
{
    writeMdb({{"001000001", "2022-05-02", "100", "A1", {{"1", 480}}}});
    ImportAttendanceAccess(dm(), mdb);
    const std::string before = monthState();
    // Runs the import on whatever now lies at the database's path. It expects the general text, a
    // line feed and the given reason, and then compares the month with the state before.
    auto refused = [&](const std::string& why) {
        try {
            ImportAttendanceAccess(dm(), mdb);
            ADD_FAILURE() << "no error: " << why;
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(kAccessNotOpened) + "\n" + why);
        }
        EXPECT_EQ(monthState(), before) << why;
    };
    writeText("NOT-A-DATABASE");
    refused("Fisierul " + mdb + " nu este o baza de date Access.");
    writeText(std::string(4096, '\0'));   // a first page of an older kind, and nothing after it
    refused("Nu pot citi catalogul bazei de date " + mdb + ".");
    std::filesystem::remove(mdb);
    refused("Nu gasesc baza de date " + mdb + ".");
    // A database without the table, and a table without one of its columns.
    using T = rr::test::JetColumn::Type;
    rr::test::WriteJetDatabase(mdb, {{"causali", {{"codice", T::Text, 10}}, {{std::string("1")}}}});
    // mdbtools must be able to read the file, so that the refusal can only be about the table that
    // is not there.
    ASSERT_EQ(rr::test::MdbTables(mdb).text, "causali\n");
    refused("Baza de date nu are tabela risultati.");
    rr::test::JetTable table = Risultati({{"001000001", "2022-05-02", "100", "A1", {{"1", 480}}}});
    // Index 3 is the site column. With another name the table still has the right number of
    // columns, so the import has to look for it by name.
    table.columns[3].name = "sede";
    rr::test::WriteJetDatabase(mdb, {table});
    ASSERT_EQ(rr::test::MdbExport(mdb, "risultati").status, 0);
    refused("Tabela risultati nu are coloana sedeappa.");
}

TEST_F(AccessImportTest, ADatabaseWithoutARecordOfTheMonthIsRefusedAndTheSheetKept)
{
    writeMdb({{"001000001", "2022-05-02", "100", "A1", {{"1", 480}}}});
    ImportAttendanceAccess(dm(), mdb);
    const std::string before = monthState();
    ASSERT_EQ(sheet(people[0], "causal_2"), "LUC");
    // One row from before the month and one from after it, both valid: they give the 2 of other
    // months in the message and leave May without a record.
    writeMdb({{"001000001", "2022-04-29", "100", "A1", {{"1", 480}}},
              {"001000002", "2022-06-01", "100", "A1", {{"1", 480}}}});
    try {
        ImportAttendanceAccess(dm(), mdb);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "Tabela risultati din " + mdb +
                                             " nu are nicio inregistrare a lunii 5/2022 (are 2 ale altor luni); "
                                             "prezenta lunii a ramas cum era.");
    }
    EXPECT_EQ(monthState(), before);
}

void RegisterForms()
{
    rr::attendance::RegisterAttendanceSheetForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
}

TEST_F(AttendanceImportTest, TheModulesMenuRunsItUnderTheCorvelaSwitch)
{
    write(kFile);
    // The function is handed over here, and the forms the menu leads to are those it registers.
    // The switch is set after the program is built and put back by TearDown.
    rr::test::RunningProgram program(co(), RegisterForms);
    dm().Corvela = true;
    // The checks of the menu stand in a callback. This flag, tested at the end, makes the test
    // fail when the callback does not run to its last steps.
    bool ran = false;
    // Must be registered before the click further down that opens the menu.
    rr::test::whenShown<TfModule>([&](TfModule& menu) {
        EXPECT_EQ(menu.button("B")->caption(), "Preluare prezenta");
        EXPECT_TRUE(menu.button("B")->isEnabled());
        EXPECT_EQ(menu.button("9")->caption(), "Preluare min.dbf");
        EXPECT_TRUE(menu.button("9")->isEnabled());
        rr::test::screenshot(menu, "module-corvela");
        // The answer is queued before the key is pressed, because the question opens while the key
        // is being handled. A no must leave the attendance table empty.
        dialogs.answer({false});
        QTest::keyClick(&menu, Qt::Key_B);
        rr::test::settle();
        EXPECT_EQ(co().count("prezenta"), 0);
        dialogs.answer({true});
        QTest::keyClick(&menu, Qt::Key_B);
        rr::test::settle();
        // Button 9 asks its two questions and names what it did not find.
        ASSERT_FALSE(std::filesystem::exists("min.dbf"));
        // The earlier questions and the result are already in the list, so the texts of button 9
        // are counted from here: two questions and one notice make three more.
        const std::size_t before = dialogs.texts().size();
        dialogs.answer({true, false});
        QTest::keyClick(&menu, Qt::Key_9);
        rr::test::settle();
        const auto texts = dialogs.texts();
        ASSERT_EQ(texts.size(), before + 3);
        EXPECT_EQ(texts[before], "Preluati din min.dbf ?");
        EXPECT_EQ(texts[before + 1], "Calculati randament ?");
        EXPECT_EQ(texts[before + 2], "Nu gasesc min.dbf!");
        ran = true;
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    program.clickMenuButton(9);
    rr::test::settle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(co().count("prezenta", "luna = 5 and anul = 2022"), 3);
    // Three texts come from key B, namely the question answered with no, the question answered
    // with yes and the result, and three more from button 9. So the result stands at index 2.
    ASSERT_GE(dialogs.texts().size(), 6u);
    EXPECT_EQ(dialogs.texts()[0], "Preluati prezenta?");
    const std::string last = dialogs.texts()[2];
    // rfind from position 0 yields 0 only when the text begins with the phrase, so what was passed
    // over may follow it.
    EXPECT_EQ(last.rfind("Prezenta a fost preluata: 3 salariati, 7 inregistrari ale lunii.", 0), 0u) << last;
    EXPECT_NE(last.find("Codul 00001000009"), std::string::npos) << last;
}

} // namespace

namespace {

TEST_F(AccessImportTest, UnderTheHalvikSwitchTheClerkChoosesTheSource)
{
    // The two sources hold different people and days, so the filled day tells which one was read:
    // the database gives the first person the 2nd, the text file gives the second person the 3rd.
    writeMdb({{"001000001", "2022-05-02", "100", "A1", {{"1", 480}}}});
    write("00001000002,2022-05-03,213,1,480,B2\n");
    // The database's path comes from this setting, so the file has to be saved before the path is
    // asked for.
    rr::data::IniFile ini((std::filesystem::path(co().folder()) / "app.ini").string());
    ini.write("Configurari", "Risultati", mdb);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(AttendanceAccessPath(dm()), mdb);
    rr::test::RunningProgram running(co(), RegisterForms);
    dm().Corvela = dm().Halvik = true;
    // An empty string means that the person has a row without a code on that day, while "none"
    // means no row at all, so a cancelled choice can be told from an import of the other source.
    // Accepting with nothing ticked must act like the first option.
    struct Case {
        int pick;          // -1: cancelled; -2: accepted with no option ticked
        const char* day2;  // the first person's day 2
        const char* day3;  // the second person's day 3
    } cases[] = {{0, "LUC", ""}, {1, "", "LUC"}, {-1, "none", "none"}, {-2, "LUC", ""}};
    bool ran = false;
    rr::test::whenShown<TfModule>([&](TfModule& menu) {
        for (const Case& c : cases) {
            // Without this the rows of the previous case would remain, and a cancelled import
            // would look like a finished one.
            co().exec("delete from :schema.prezenta");
            QStringList offered;
            // Registered anew in each round and before the key is pressed. If the question does
            // not appear, the list of options stays empty and the comparison below fails.
            rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
                offered = q.items();
                if (c.pick == -2) {
                    // A button group that is exclusive does not let its ticked button be cleared
                    // by hand. So exclusivity is switched off while the buttons are cleared and
                    // switched on again once the question is closed.
                    QButtonGroup* group = nullptr;
                    for (QRadioButton* b : q.rg1->findChildren<QRadioButton*>()) {
                        group = b->group();
                        if (group) group->setExclusive(false);
                        b->setChecked(false);
                    }
                    EXPECT_EQ(q.itemIndex(), -1);
                    q.done(rr::preview::TfAltaIntrebare::kOk);
                    if (group) group->setExclusive(true);
                } else if (c.pick < 0) {
                    q.reject();
                } else {
                    q.setItemIndex(c.pick);
                    q.done(rr::preview::TfAltaIntrebare::kOk);
                }
            });
            dialogs.answer({true});
            menu.activateWindow();
            rr::test::settle();
            QTest::keyClick(&menu, Qt::Key_B);
            rr::test::settle();
            EXPECT_EQ(offered, QStringList({"Preluare Wintime", "Preluare Nettime"})) << c.pick;
            // max gives one row even when the person has none, and the coalesce turns its null
            // into "none".
            EXPECT_EQ(co().scalar("select coalesce(max(causal_2), 'none') from :schema.prezenta where idpers = " +
                                  std::to_string(people[0])),
                      c.day2) << c.pick;
            EXPECT_EQ(co().scalar("select coalesce(max(causal_3), 'none') from :schema.prezenta where idpers = " +
                                  std::to_string(people[1])),
                      c.day3) << c.pick;
        }
        ran = true;
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    running.clickMenuButton(9);
    rr::test::settle();
    EXPECT_TRUE(ran);
}

} // namespace

namespace {

TEST_F(AttendanceImportTest, TheSheetOpensOnASiteOfTheTimeSystem)
{
    write(kFile);
    ImportAttendanceCsv(dm(), csv);
    // The third person is marked as gone and then moved to B2, where the import put the second.
    // The site now has two rows, and the sheet must show one of them.
    co().exec("update :schema.prezenta set plecat = true where marca = '3'");
    co().exec("update :schema.prezenta set idsect = (select id from :schema.contracte_cercetare where numar = 'B2') "
              "where marca = '3'");
    rr::test::RunningProgram running(co(), RegisterForms);
    dm().Corvela = true;
    bool picked = false, shown = false;
    // Starts at -1, so that a sheet that was not opened cannot be mistaken for one without rows.
    int rows = -1;
    rr::test::whenShown<rr::attendance::TfSelSectieCorvel>([&](rr::attendance::TfSelSectieCorvel& picker) {
        rr::test::screenshot(picker, "sel-sectie-corvel");
        // The four sites of the import are A1, 480, B2 and C3.
        EXPECT_EQ(dm().tContrateCercetare.recordCount(), 4);
        ASSERT_TRUE(dm().tContrateCercetare.locate("numar", {std::string("B2")}));
        // Waits for the sheet before Return is pressed in the picker, because that key leads on to
        // it. The rows are counted while the sheet is open, and reject then closes it so that the
        // call which opened it can return.
        rr::test::whenShown<rr::attendance::TfPontajPrezenta>([&](rr::attendance::TfPontajPrezenta& sheet) {
            rows = dm().extra_dm->tPrezenta.recordCount();
            rr::test::screenshot(sheet, "pontaj-corvel");
            shown = true;
            sheet.reject();
        });
        picked = true;
        QTest::keyClick(picker.grid(), Qt::Key_Return);
    });
    rr::attendance::ShowAttendanceSheetForSection(dm(), nullptr);
    rr::test::settle();
    EXPECT_TRUE(picked);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 1);   // the second person; the third has left
    // Esc cancels: no sheet.
    shown = false;
    rr::test::whenShown<rr::attendance::TfSelSectieCorvel>(
        [&](rr::attendance::TfSelSectieCorvel& picker) { QTest::keyClick(picker.grid(), Qt::Key_Escape); });
    rr::attendance::ShowAttendanceSheetForSection(dm(), nullptr);
    EXPECT_FALSE(shown);
}

} // namespace
