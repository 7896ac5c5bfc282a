// The import form and its three imports on the real server as a payroll clerk: dBASE files
// written through shapelib here (text, numbers with and without decimals, dates, a deleted
// record, field names in both cases, files marked 852 and 1250), text files written by hand.
// Tables of the paths, the saved positions, the line splitter; the imports' cases; a refused
// value and a failing write leaving every table equal to its digest; app.ini read back by
// python3's configparser; the form offscreen with its screenshot.

#include "support/WindowTesting.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "exchange/ExternalImport.h"
#include "exchange/TfModule.h"
#include "exchange/TfPreluareDateExterne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <shapefil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace rr::exchange;
namespace fs = std::filesystem;

namespace {

// Checks the import of pay lines from dBASE and CSV files and of conventions from dBASE files,
// from the pure helpers up to the form. The first tests need no server: they try paths, saved
// positions, the line splitter and the refusals of incomplete requests. The fixture then adds five
// employees for May 2022 with personnel numbers chosen to collide or to miss. Most refusal cases
// follow one pattern: take a digest of four tables, run an import that must throw, and compare the
// digest. The form tests write app.ini first, open the form on it and read the file back after the
// imports.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// ---------------------------------------------------------------- files written here

struct DbfColumn {
    const char* name;
    DBFFieldType type;
    // The widths plus one byte for the deletion mark give the record length, from which the
    // damaged-file tests work out their sizes; changing a width changes the numbers in those
    // messages.
    int width, decimals;
};

// Writes a dBASE file; every value as text ("" blank); `deleted` rows are marked deleted.
// `ldid` is the language driver byte (0x64 IBM852, 0xC8 Windows-1250).
void WriteDbf(const std::string& path, const std::vector<DbfColumn>& columns,
              const std::vector<std::vector<std::string>>& rows, const std::vector<int>& deleted = {},
              const char* ldid = "LDID/200")
{
    // shapelib takes the language driver as text with a decimal number: "LDID/100" stores byte
    // 0x64 and "LDID/200" stores 0xC8.
    DBFHandle h = DBFCreateEx(path.c_str(), ldid);
    ASSERT_NE(h, nullptr);
    for (const DbfColumn& c : columns) ASSERT_GE(DBFAddField(h, c.name, c.type, c.width, c.decimals), 0);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(columns.size()); ++c) {
            // Each row must have at least as many values as there are columns; a shorter one would
            // be read past its end.
            const std::string& v = rows[r][c];
            // Blank is handled before the types, because std::stod and std::stoi throw on an empty
            // string.
            if (v.empty()) DBFWriteNULLAttribute(h, r, c);
            else if (columns[c].type == FTDouble) DBFWriteDoubleAttribute(h, r, c, std::stod(v));
            else if (columns[c].type == FTInteger) DBFWriteIntegerAttribute(h, r, c, std::stoi(v));
            else if (columns[c].type == FTDate) DBFWriteAttributeDirectly(h, r, c, const_cast<char*>(v.c_str()));
            else DBFWriteStringAttribute(h, r, c, v.c_str());
        }
    // Marking sets the deletion flag and leaves the record in the file, so the reader has to skip
    // it by itself. The indexes count from 0, unlike the row numbers in the messages.
    for (int r : deleted) DBFMarkRecordDeleted(h, r, 1);
    DBFClose(h);
}

// Overwrites the little-endian whole number of `bytes` bytes at `offset` of a file (a header
// figure of a dBASE file).
void PatchNumber(const std::string& path, std::streamoff offset, std::uint32_t value, int bytes)
{
    // Opening for reading and writing together keeps the contents; opening for writing alone would
    // empty the file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good()) << path;
    f.seekp(offset);
    // Lowest byte first: 50000 is 0xC350, so with 4 bytes the file gets 50 C3 00 00. In a dBASE
    // header the record count is the 4 bytes at offset 4 and the record length the 2 bytes at
    // offset 10.
    for (int i = 0; i < bytes; ++i) f.put(char((value >> (8 * i)) & 0xFF));
}

// Binary mode keeps line ends and bytes as given, which matters for the files with \r\n, a
// byte-order mark or mixed line ends.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The keys of app.ini's section Configurari, as python3's configparser reads them.
std::string ConfigKeys(const std::string& path, const std::string& keys)
{
    // `keys` goes over as one argument and is split at the spaces by python. A key that is absent
    // gives "?", so it can be told from an empty value. The names keep their letter case, and 2>&1
    // puts a python error into the result, where the comparison shows it.
    const std::string cmd = "/usr/bin/python3 -c \"import configparser,sys\n"
                            "c = configparser.ConfigParser(interpolation=None)\n"
                            "c.optionxform = str\n"
                            "c.read(sys.argv[1], encoding='cp1250')\n"
                            "print(' '.join(k + '=' + c['Configurari'].get(k, '?') for k in sys.argv[2].split()))\" '" +
                            path + "' '" + keys + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// ---------------------------------------------------------------- tables without a server

TEST(ImportFiles, ThePathsByTheirExtension)
{
    struct Case {
        const char* path;
        ImportFileKind kind;
    } cases[] = {
        {"/a/b/DATE.DBF", ImportFileKind::Dbf}, {"/a/b/date.dbf", ImportFileKind::Dbf},
        {"/a/EXPORT.CSV", ImportFileKind::Csv}, {"x.csv", ImportFileKind::Csv},
        {"/a/b/date.txt", ImportFileKind::Unknown}, {"/a/b.dbf/date", ImportFileKind::Unknown},
        {"/a/b.csv/x.dbf", ImportFileKind::Dbf},
    };
    // The extension is that of the last path component and its case does not matter:
    // "/a/b.dbf/date" is Unknown because the dot belongs to the folder. The values are cast to int
    // so that a failure prints numbers.
    for (const Case& c : cases) EXPECT_EQ(int(ImportFileKindOf(c.path)), int(c.kind)) << c.path;
    EXPECT_EQ(FolderAndName("/a/b/DATE.DBF"), std::make_pair(std::string("/a/b"), std::string("DATE.DBF")));
    // A name without a slash gives an empty folder, not "." or the current one.
    EXPECT_EQ(FolderAndName("DATE.DBF"), std::make_pair(std::string(), std::string("DATE.DBF")));
    EXPECT_EQ(NotOpenedText("/a/b/date.txt"), "/a/b/date.txt nu se poate deschide!");
    try {
        // The extension is of neither kind, so the message is the plain "cannot be opened" and not
        // the one for a damaged file.
        DbfFieldNames("/a/b/date.txt");
        ADD_FAILURE() << "opened";
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), "/a/b/date.txt nu se poate deschide!");
    }
}

TEST(ImportFiles, SavedPositions)
{
    struct Case {
        std::optional<std::string> value;
        int position;
    } cases[] = {{std::nullopt, 0}, {"0", 0}, {"3", 3}, {" 7 ", 7}, {"-1", -1}, {"abc", -1}, {"2x", -1}, {"", -1}};
    // A missing key and an empty value differ: the first gives 0, the second -1. Spaces around a
    // number are accepted, but "2x" is refused as a whole instead of being read as 2.
    for (const Case& c : cases) EXPECT_EQ(MappingPosition(c.value), c.position) << c.value.value_or("(missing)");
}

TEST(ImportFiles, TheLineSplitter)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* line;
        char separator;
        V values;
    } cases[] = {
        {"17;1500.50;\"x;y\"", ';', {"17", "1500.50", "x;y"}},
        {"17, 200 ,300", ',', {"17", "200", "300"}},
        {"17,100,999,300", ',', {"17", "100", "999", "300"}},
        {"17,100,", ',', {"17", "100", ""}},
        {"17,,5", ',', {"17", "", "5"}},
        {"17,12 500", ',', {"17", "12", "500"}},
        {"\"a \"\"b\"\"\",1", ',', {"a \"b\"", "1"}},
        {"17;12,5", ';', {"17", "12,5"}},
        {"17;12,5", ',', {"17;12", "5"}},
    };
    // Separators inside quotes do not split, and a doubled quote stands for one. An unquoted space
    // between two values splits as well, so "17,12 500" has three values, while spaces beside a
    // separator add none. A trailing separator yields a last empty value. The final two cases show
    // the same text split by each separator.
    for (const Case& c : cases) EXPECT_EQ(SplitImportLine(c.line, c.separator), c.values) << c.line;
}

TEST(ImportFiles, RefusalsBeforeTheFileIsRead)
{
    struct Case {
        DbfImportRequest request;
        const char* start;
    } cases[] = {
        {{"", "MARCA", {{1, "avans", "AVANS"}}, {}}, "Alegeti campul de legatura in salarizare"},
        {{"marca", "", {{1, "avans", "AVANS"}}, {}}, "Alegeti campul de legatura din fisier"},
        {{"marca", "MARCA", {}, {}}, "Bifati cel putin un rand"},
        {{"marca", "MARCA", {{2, "", "AVANS"}}, {}}, "Randul 2 este bifat"},
        {{"marca", "MARCA", {}, {{9, "strada", ""}}}, "Randul 9 este bifat"},
    };
    // Each request lacks one thing, in the order: link column, link field, ticked rows, target of
    // row 2, source of row 9. No file or server is involved, so the refusal depends on the request
    // alone.
    for (const Case& c : cases) {
        try {
            CheckDbfRequest(c.request);
            ADD_FAILURE() << c.start;
        } catch (const ImportError& e) {
            // rfind(start, 0) looks at position 0 alone, so a result of 0 means that the message
            // begins with the text. The same test recurs below.
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
    }
    try {
        CheckCsvRequest({',', {{1, "avans", {}}, {3, "avans", {}}}});
        ADD_FAILURE() << "one column in two rows";
    } catch (const ImportError& e) {
        // A CSV import refuses one column chosen in two rows. The dBASE import accepts that and
        // lets the later row win, as the test of the pay lines shows.
        EXPECT_STREQ(e.what(), "Coloana avans este aleasa in randurile 1 si 3; alegeti-o o singura data!");
    }
    EXPECT_THROW(CheckCsvRequest({',', {}}), ImportError);
    // A payment row alone is refused: without a person row there would be nobody to attach the
    // payment to.
    EXPECT_THROW(CheckConventionRequest({{}, {{6, "zile", "ZILE"}}}), ImportError);
}

// ---------------------------------------------------------------- on the server

class ExternalImportTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty());
        // May 2022 is also written out in the SQL of this fixture, in line() and in the expected
        // conventions, so the month cannot be changed here alone.
        dm().setWorkingMonth(5, 2022);
        const long long s = co().addSection("IMPORT");
        people = co().addEmployees(s, 5);
        // Personnel numbers 12, 1234, Ab and AB (ZETA after DELTA by name), 77; the fifth has
        // no pay line of the month.
        co().exec("update :schema.personal set marca = '12', nume = 'BETA' where id = " + Id(0) +
                  "; update :schema.personal set marca = '1234', nume = 'GAMA' where id = " + Id(1) +
                  "; update :schema.personal set marca = 'Ab', nume = 'DELTA', cnp = '1800101123456' where id = " +
                  Id(2) + "; update :schema.personal set marca = 'AB', nume = 'ZETA' where id = " + Id(3) +
                  "; update :schema.personal set marca = '77', nume = 'ALFA' where id = " + Id(4) +
                  "; delete from :schema.salarizare where idpers = " + Id(4) + " and luna = 5 and anul = 2022");
        folder = co().folder() + "/import";
        fs::create_directories(folder);
        // Without app.ini the form and the mapping start from their defaults, and each test writes
        // just the keys it needs.
        fs::remove(co().folder() + "/app.ini");
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        fs::remove(co().folder() + "/app.ini");
        // The triggers go first, because PostgreSQL refuses to drop a function that a trigger
        // still uses. "if exists" covers the tests that did not call failAt.
        co().exec("drop trigger if exists refuz on :schema.salarizare; drop trigger if exists refuz on :schema.sdda; "
                  "drop function if exists :schema.refuz()");
        CompanyWindowTest::TearDown();
    }
    std::string Id(int i) const { return std::to_string(people[std::size_t(i)]); }
    // The month's pay line of one employee: avans|primabruta|tarifar, and the employee's street.
    std::string line(int i)
    {
        // concat_ws leaves NULLs out, so the number of parts varies: without a house number the
        // text ends with the street. The left join keeps an employee without a pay line. The cast
        // to float8 drops trailing zeros, so 150.50 reads as 150.5.
        return co().scalar("select concat_ws('|', s.avans::float8, s.primabruta::float8, s.tarifar, p.strada, p.nr) from "
                           ":schema.personal p left join :schema.salarizare s on s.idpers = p.id and s.luna = 5 "
                           "and s.anul = 2022 where p.id = " + Id(i));
    }
    // Hashes all rows of a table as text. They are sorted by that text, so the physical order,
    // which an update changes in PostgreSQL, has no effect; an empty table gives the hash of the
    // empty string.
    std::string digest(const std::string& table)
    {
        return co().scalar("select md5(coalesce(string_agg(t::text, ',' order by t::text), '')) from :schema." + table +
                           " t");
    }
    // Covers the tables that the imports write: salarizare and personal for pay lines, dda and
    // sdda for conventions.
    std::string digests() { return digest("salarizare") + digest("personal") + digest("dda") + digest("sdda"); }
    // Installs a trigger that lets n - 1 row writes of a transaction through and raises an error
    // at the n-th. With n = 2 the first row is already written when the second fails, so an
    // unchanged digest proves a rollback. The counter is local to the transaction and starts again
    // in the next one; nullif covers the empty string that such a setting reads as afterwards.
    void failAt(const std::string& table, int n)
    {
        // The writes of the transaction counted in a setting of its own.
        co().exec("create or replace function :schema.refuz() returns trigger language plpgsql as $$ "
                  "declare k integer := coalesce(nullif(current_setting('rr_test.n', true), ''), '0')::integer + 1; "
                  "begin perform set_config('rr_test.n', k::text, true); "
                  "if k = " + std::to_string(n) +
                  " then raise exception 'scrierea refuzata'; end if; return new; end $$; "
                  "create trigger refuz before insert or update on :schema." + table +
                  " for each row execute function :schema.refuz()");
    }
    std::string dbf() const { return folder + "/Salarii.DBF"; }
    // The names mix upper and lower case on purpose: a request for "PRIMA" has to find the field
    // "Prima".
    std::vector<DbfColumn> columns{{"MARCA", FTString, 15, 0}, {"avans", FTInteger, 8, 0},
                                   {"Prima", FTDouble, 10, 2}, {"STRADA", FTString, 20, 0},
                                   {"DATAX", FTDate, 8, 0}, {"TEXT", FTString, 10, 0}};

    std::vector<long long> people;
    std::string folder;
};

TEST_F(ExternalImportTest, DbfRowsIntoThePayLinesAndTheEmployees)
{
    WriteDbf(dbf(), columns,
             {
                 {"12", "100", "10.50", "Lunga", "20220501", ""},
                 {"123", "999", "", "", "", ""},     // not 1234
                 {"aB", "300", "30", "Scurta", "", ""},   // letter case ignored: DELTA, first by name
                 {"77", "400", "40", "Noua", "", ""},     // ALFA has no pay line
                 {"9", "1", "1", "", "", ""},             // deleted
             },
             {4});
    // Each entry holds the row of the form, the column to write and the field of the file. Rows 1
    // to 3 go to the pay line, row 9 to the employee.
    DbfImportRequest request{"marca", "MARCA",
                             {{1, "avans", "avans"}, {2, "primabruta", "PRIMA"}, {3, "primabruta", "avans"}},
                             {{9, "strada", "STRADA"}}};
    const auto before1234 = line(1);
    const ImportOutcome out = ImportDbfPayLines(dm(), dbf(), request);
    // Of the five records one is deleted and two find no pay line to write, which leaves records 1
    // and 3.
    EXPECT_EQ(out.written, 2);
    ASSERT_EQ(out.passedOver.size(), 2u);
    EXPECT_EQ(out.passedOver[0], "Randul 2 (marca 123): nu este al niciunui salariat");
    EXPECT_EQ(out.passedOver[1], "Randul 4 (marca 77): ALFA PRENUME5 nu are linie de salarizare in luna");
    // Two rows on primabruta: the later (row 3, from avans) stays.
    EXPECT_EQ(line(0), "100|100|0|Lunga");
    EXPECT_EQ(line(2), "300|300|0|Scurta");
    EXPECT_EQ(line(1), before1234);
    // Ab and AB are the same number once case is ignored, and the import takes the first by name,
    // DELTA. ZETA must keep its zeros.
    EXPECT_EQ(line(3).substr(0, 4), "0|0|");   // ZETA's AB is not the first by name
    EXPECT_EQ(ImportOutcomeText(out).rfind("Au fost scrise 2 randuri; sarite 2.\nAu fost sarite 2:", 0), 0u);

    // Only rows 9 and 10: still only employees with a pay line; by CNP.
    WriteDbf(dbf(), columns, {{"1800101123456", "", "", "Alta", "", "7A"}, {"77", "", "", "Alta", "", "7A"}});
    // The link names a column and a field separately: here the field MARCA holds a CNP. The second
    // record's 77 is a personnel number but nobody's CNP, so one record is written.
    const ImportOutcome cnp = ImportDbfPayLines(dm(), dbf(), {"cnp", "MARCA", {}, {{9, "strada", "STRADA"},
                                                                                   {10, "nr", "TEXT"}}});
    EXPECT_EQ(cnp.written, 1);
    // The pay figures are those of the first import; just the street and the house number are
    // replaced.
    EXPECT_EQ(line(2), "300|300|0|Alta|7A");

    // An empty file writes nothing.
    WriteDbf(dbf(), columns, {});
    EXPECT_EQ(ImportDbfPayLines(dm(), dbf(), request).written, 0);
}

TEST_F(ExternalImportTest, ARefusedDbfValueOrWriteChangesNothing)
{
    // The first record is good and the second has a decimal comma in TEXT, so the error comes
    // after a record that could have been written.
    WriteDbf(dbf(), columns, {{"12", "100", "1", "", "", ""}, {"1234", "200", "2", "", "", "12,5"}});
    const std::string before = digests();
    try {
        ImportDbfPayLines(dm(), dbf(), {"marca", "MARCA", {{1, "avans", "avans"}, {4, "tarifar", "TEXT"}}, {}});
        ADD_FAILURE() << "written";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Randul 2 (marca 1234), coloana tarifar, valoarea \"12,5\": nu a putut "
                                              "fi scris; nu s-a schimbat nimic.", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(digests(), before);
    // From here on the values are good and the server refuses the second write, so the failure
    // comes from the database and not from the data.
    failAt("salarizare", 2);
    try {
        ImportDbfPayLines(dm(), dbf(), {"marca", "MARCA", {{1, "avans", "avans"}}, {}});
        ADD_FAILURE() << "written";
    } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("Randul 2 (marca 1234): nu a putut fi scris"), std::string::npos) << e.what();
        // The server's own message has to be part of the text, or the user could not learn the
        // cause.
        EXPECT_NE(std::string(e.what()).find("scrierea refuzata"), std::string::npos);
    }
    EXPECT_EQ(digests(), before);
}

TEST_F(ExternalImportTest, ADamagedDbfFileIsRefusedWholeAndAtOnce)
{
    // 5,000 rows of 72 bytes (the deletion mark and 15 + 8 + 10 + 20 + 8 + 10) after a header of
    // 32 + 6 x 32 + 1 = 225 bytes: 360,225 bytes and the end mark.
    std::vector<std::vector<std::string>> rows(5000, {"12", "100", "1", "Strada", "", ""});
    // The sound file is kept apart and copied for each case, so one damage does not add to the
    // next.
    const std::string whole = folder + "/whole.dbf";
    WriteDbf(whole, columns, rows);
    const auto size = fs::file_size(whole);
    // The two bounds allow for the end mark, a single byte that may or may not be there.
    ASSERT_GE(size, 360225u);
    ASSERT_LE(size, 360226u);
    const std::string start = "Fisierul " + dbf() + " este deteriorat: ";
    const std::string end = " Nu s-a citit nimic din el.";
    // With either size the whole division gives 216135, which falls inside a record.
    const std::uintmax_t cut = size * 60 / 100;
    struct Case {
        const char* what;
        // Run after the sound file has been copied to dbf(), since it changes that copy in place.
        std::function<void()> damage;
        // The announced size is records x 72 + 225: 50000 gives 3600225 and 2147483647 gives
        // 154618822809. The last does not fit in 32 bits, so the comparison with the real size
        // needs a wider type.
        std::string message;
    } cases[] = {
        {"cut at 60 %", [&] { fs::resize_file(dbf(), cut); },
         start + "antetul anunta 5000 inregistrari de 72 octeti (360225 octeti cu antetul), dar fisierul are doar " +
             std::to_string(cut) + " octeti: este taiat sau antetul este gresit." + end},
        {"50,000 records claimed", [&] { PatchNumber(dbf(), 4, 50000, 4); },
         start + "antetul anunta 50000 inregistrari de 72 octeti (3600225 octeti cu antetul), dar fisierul are doar " +
             std::to_string(size) + " octeti: este taiat sau antetul este gresit." + end},
        {"2^31 - 1 records claimed", [&] { PatchNumber(dbf(), 4, 2147483647u, 4); },
         start + "antetul anunta 2147483647 inregistrari de 72 octeti (154618822809 octeti cu antetul), dar fisierul "
                 "are doar " + std::to_string(size) + " octeti: este taiat sau antetul este gresit." + end},
        {"a record length of 0", [&] { PatchNumber(dbf(), 10, 0, 2); },
         start + "antetul da inregistrarilor lungimea 0." + end},
        {"a record narrower than its fields", [&] { PatchNumber(dbf(), 10, 40, 2); },
         start + "campurile lui ocupa 72 octeti, mai mult decat lungimea inregistrarii din antet (40 octeti)." + end},
    };
    const DbfImportRequest pay{"marca", "MARCA", {{1, "avans", "avans"}}, {{9, "strada", "STRADA"}}};
    const ConventionImportRequest conventions{{{1, "nume", "STRADA"}}, {}};
    const std::string before = digests();
    for (const Case& c : cases) {
        fs::copy_file(whole, dbf(), fs::copy_options::overwrite_existing);
        c.damage();
        const auto began = std::chrono::steady_clock::now();
        // Expects the same complete message from each of the three entry points, so that listing
        // the fields refuses the file just as the imports do.
        auto refused = [&](const char* step, const std::function<void()>& run) {
            try {
                run();
                ADD_FAILURE() << c.what << ", " << step << ": taken";
            } catch (const ImportError& e) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.what << ", " << step;
            }
        };
        refused("listing the fields", [&] { DbfFieldNames(dbf()); });
        refused("pay lines", [&] { ImportDbfPayLines(dm(), dbf(), pay); });
        refused("conventions", [&] { ImportConventions(dm(), dbf(), conventions); });
        // The limit covers all three calls. It can be kept by comparing the header with the file
        // size, but hardly by reading or reserving the records that the header claims.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1)) << c.what;
        EXPECT_EQ(digests(), before) << c.what;
    }
    // The whole file lists its fields and is taken.
    fs::copy_file(whole, dbf(), fs::copy_options::overwrite_existing);
    EXPECT_EQ(DbfFieldNames(dbf()), (std::vector<std::string>{"MARCA", "avans", "Prima", "STRADA", "DATAX", "TEXT"}));
    const ImportOutcome out = ImportDbfPayLines(dm(), dbf(), pay);
    // All 5000 records carry marca 12: the count is of records taken, not of different employees.
    EXPECT_EQ(out.written, 5000);
    EXPECT_EQ(line(0), "100|0|0|Strada");
}

TEST_F(ExternalImportTest, ADamagedFileChosenInTheFormIsNamedDamaged)
{
    // 300 rows of 72 bytes after a header of 225 bytes: 21,825 bytes and the end mark.
    const std::string whole = folder + "/whole.dbf";
    WriteDbf(whole, columns, std::vector<std::vector<std::string>>(300, {"12", "100", "1", "Strada", "", ""}));
    const auto size = fs::file_size(whole);
    ASSERT_GE(size, 21825u);
    ASSERT_LE(size, 21826u);
    fs::copy_file(whole, dbf(), fs::copy_options::overwrite_existing);
    {
        // The form is to open on the sound file first, so that its six fields are listed and no
        // message is shown before the damaged ones are chosen.
        rr::data::IniFile ini(co().folder() + "/app.ini");
        ini.write("Configurari", "CalePreluare", dbf());
        ASSERT_TRUE(ini.save());
    }
    const std::string cut = folder + "/taiat.dbf", claimed = folder + "/umflat.dbf", text = folder + "/nota.txt";
    fs::copy_file(whole, cut);
    // Cut to a whole half, 10912 or 10913 bytes depending on the end mark; the message is built
    // from the same expression.
    fs::resize_file(cut, size / 2);
    fs::copy_file(whole, claimed);
    PatchNumber(claimed, 4, 2147483647u, 4);
    std::ofstream(text) << "MARCA;avans\n";
    struct Case {
        std::string file;
        std::string message;
    };
    const std::string end = " octeti: este taiat sau antetul este gresit. Nu s-a citit nimic din el.";
    const std::vector<Case> cases = {
        {cut, "Fisierul " + cut + " este deteriorat: antetul anunta 300 inregistrari de 72 octeti (21825 octeti cu "
                  "antetul), dar fisierul are doar " + std::to_string(size / 2) + end},
        {claimed, "Fisierul " + claimed + " este deteriorat: antetul anunta 2147483647 inregistrari de 72 octeti "
                      "(154618822809 octeti cu antetul), dar fisierul are doar " + std::to_string(size) + end},
        {text, text + " nu se poate deschide!"},
    };
    const std::string before = digests();
    TfPreluareDateExterne form(dm());
    rr::test::runModal(form, [&] {
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(form.findChild<QComboBox*>("ComboBox1")->count(), 6);
        bool shot = false;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            dialogs.clear();
            // Registered before the click, because the button opens the file dialog modally and
            // the click returns after it is closed.
            rr::test::whenShown<QFileDialog>([&c](QFileDialog& dialog) {
                dialog.setDirectory(QString::fromStdString(fs::path(c.file).parent_path().string()));
                // fileNameEdit is the object name of the line edit in Qt's own file dialog; a
                // dialog of the platform would not have it.
                auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(c.file));
                // QFileDialog::accept is protected, but the same virtual function is public in
                // QDialog; through the base class the file dialog's own version still runs.
                static_cast<QDialog&>(dialog).accept();
            });
            const auto began = std::chrono::steady_clock::now();
            form.findChild<QPushButton*>("JvXPButton1")->click();
            EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
            // The path shown is the one chosen, although the file was refused.
            EXPECT_EQ(form.findChild<QLineEdit*>("Cale")->text().toStdString(), c.file);
            // Exactly one message: choosing a damaged file must not report it once for each list
            // that is filled.
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown().back().text, c.message);
            if (!shot) {
                rr::test::screenshot(form, "preluare_date_fisier_deteriorat");
                shot = true;
            }
        }
        form.reject();
    });
    EXPECT_EQ(digests(), before);
}

TEST_F(ExternalImportTest, ACsvFileOfASpreadsheetAndItsLongOrExtraValues)
{
    const std::string csv = folder + "/Export.csv";
    // "CSV UTF-8" of a spreadsheet: a byte-order mark, then three lines with no titles.
    WriteText(csv, "\xEF\xBB\xBF" + Id(0) + ",10\r\n" + Id(1) + ",20\r\n" + Id(2) + ",30\r\n");
    const CsvImportRequest avans{',', {{1, "avans", {}}}};
    ImportOutcome out = ImportCsvPayLines(dm(), csv, avans);
    // Three and not two: if the byte-order mark stayed in front of the first id, that line would
    // not begin with a number.
    EXPECT_EQ(out.written, 3);
    EXPECT_EQ(ImportOutcomeText(out), "Au fost scrise 3 randuri; sarite 0.");
    EXPECT_EQ(line(0).substr(0, 3), "10|");
    EXPECT_EQ(line(1).substr(0, 3), "20|");
    EXPECT_EQ(line(2).substr(0, 3), "30|");

    // Values past the last ticked row: the line is written and named; empty values at the end
    // carry nothing.
    WriteText(csv, Id(0) + ",11,x,3000,9,\"" + std::string(200, 'z') + "\"\n" + Id(1) + ",21,,3001,,\n");
    // The row number is also the place of the value after the id: row 1 takes the first, row 3 the
    // third, and the "x" at place 2 is passed over because row 2 is not ticked.
    out = ImportCsvPayLines(dm(), csv, {',', {{1, "avans", {}}, {3, "tarifar", {}}}});
    EXPECT_EQ(out.written, 2);
    // The first line has 5 values after the id and places 4 and 5 are filled, so it is named. The
    // second line has empty values there and is not, yet both are written.
    ASSERT_EQ(out.extraValues.size(), 1u);
    EXPECT_EQ(ImportOutcomeText(out),
              "Au fost scrise 2 randuri; sarite 0.\nLinii cu valori in plus, nepreluate: 1:\nLinia 1 (id " + Id(0) +
                  "): are 5 valori dupa id, randurile bifate iau pana la locul 3; valorile de la locul 4 (\"9\"...) nu "
                  "au fost preluate");
    EXPECT_EQ(line(0), "11|0|3000");
    EXPECT_EQ(line(1), "21|0|3001");

    // A refusal quotes 60 characters of a long value, whatever its size.
    const std::string before = digests();
    // Something over a million characters, refused for its last one: it shows that the message
    // does not grow with the value.
    const std::string longValue = "1." + std::string(1 << 20, '5') + "x";
    struct Case {
        std::string text;
        std::string start;
    } cases[] = {
        {Id(0) + ",1\n" + Id(1) + "," + longValue + "\n",
         "Linia 2 (id " + Id(1) + "), coloana avans, valoarea \"" + longValue.substr(0, 60) + "...\": nu a putut fi "
         "scrisa; nu s-a schimbat nimic.\n"},
        {Id(0) + ",1\n\"\xC8\x98" + std::string(100000, 'a') + "\",2\n",
         "Linia 2: primul camp (\xC8\x98" + std::string(59, 'a') + "...) nu este un numar intreg; nu s-a schimbat nimic."},
    };
    // The 60 are characters, not bytes: in the second case the first letter takes two bytes in
    // UTF-8, and 59 letters follow it.
    for (const Case& c : cases) {
        WriteText(csv, c.text);
        try {
            ImportCsvPayLines(dm(), csv, avans);
            ADD_FAILURE() << c.start;
        } catch (const ImportError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.start, 0), 0u) << what.substr(0, 400);
            // Holds for the complete text, including what follows the expected beginning, such as
            // the server's part.
            EXPECT_LT(what.size(), 1000u);
        }
        EXPECT_EQ(digests(), before) << c.start.substr(0, 40);
    }
}

TEST_F(ExternalImportTest, CsvLinesIntoThePayLines)
{
    const std::string csv = folder + "/EXPORT.CSV";
    WriteText(csv, "id;avans;x;tarifar\r\n" + Id(0) + ";150.50;\"a;b\";3000\r\n\r\n" + Id(1) + " ; 20 ; 9 ; 40\n" +
                       Id(4) + ";1;1;1\n999999;5;5;5\n  \n");
    const CsvImportRequest request{';', {{1, "avans", {}}, {3, "tarifar", {}}}};
    const ImportOutcome out = ImportCsvPayLines(dm(), csv, request);
    // The titles, the empty line and the line of spaces are neither written nor reported. Two
    // lines remain with a pay line and two without.
    EXPECT_EQ(out.written, 2);
    ASSERT_EQ(out.passedOver.size(), 2u);
    EXPECT_EQ(out.passedOver[0], "Linia 5 (id " + Id(4) + "): nu are linie de salarizare in luna");
    EXPECT_EQ(out.passedOver[1], "Linia 6 (id 999999): nu are linie de salarizare in luna");
    // The quoted "a;b" counts as one value; split at its semicolon it would push 3000 to the
    // fourth place.
    EXPECT_EQ(line(0), "150.5|0|3000");
    EXPECT_EQ(line(1), "20|0|40");
    const std::string once = digests();
    // The same file a second time must change nothing: the values are set, not added to those
    // already there.
    ImportCsvPayLines(dm(), csv, request);
    EXPECT_EQ(digests(), once);

    // Refused whole, the line and the column named: a decimal comma, a missing value, an id
    // that is not a whole number after the first line.
    struct Case {
        std::string text;
        std::string start;
    } cases[] = {
        {Id(0) + ";1;1;1\n" + Id(1) + ";12,5;1;1\n", "Linia 2 (id " + Id(1) + "), coloana avans, valoarea \"12,5\""},
        {Id(0) + ";1;1;1\n" + Id(1) + ";2;2\n", "Linia 2 nu are valoarea coloanei tarifar (randul 3)"},
        {Id(0) + ";1;1;1\nx;2;2;2\n", "Linia 2: primul camp (x) nu este un numar intreg"},
    };
    for (const Case& c : cases) {
        WriteText(csv, c.text);
        try {
            ImportCsvPayLines(dm(), csv, request);
            ADD_FAILURE() << c.start;
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        EXPECT_EQ(digests(), once) << c.start;
    }
    failAt("salarizare", 2);
    WriteText(csv, Id(0) + ";7;7;7\n" + Id(1) + ";8;8;8\n");
    EXPECT_THROW(ImportCsvPayLines(dm(), csv, request), ImportError);
    EXPECT_EQ(digests(), once);
}

TEST_F(ExternalImportTest, ConventionsReplacedByTheFile)
{
    co().exec("insert into :schema.dda (nume, prenume) values ('VECHI', 'A'); "
              "insert into :schema.sdda (idpers, luna, anul, venit) select max(id), 4, 2022, 10 from :schema.dda");
    // The one payment is of month 4 and the working month is 5.
    EXPECT_TRUE(ConventionPaymentsOfOtherMonths(dm()));
    std::vector<DbfColumn> cols{{"NUME", FTString, 20, 0}, {"prenume", FTString, 20, 0}, {"CNP", FTString, 13, 0},
                                {"ZILE", FTInteger, 3, 0}, {"VENIT", FTDouble, 10, 1}};
    // The apostrophe in O'Brien would end the literal if the name were pasted into SQL. The second
    // record leaves cnp and zile blank.
    WriteDbf(dbf(), cols, {{"O'Brien", "Ion", "1800101123456", "5", "1250"}, {"POP", "Ana", "", "", "300"}});
    const ConventionImportRequest request{{{1, "nume", "NUME"}, {2, "prenume", "prenume"}, {3, "cnp", "CNP"}},
                                          {{6, "zile", "ZILE"}, {7, "venit", "VENIT"}}};
    const ImportOutcome out = ImportConventions(dm(), dbf(), request);
    EXPECT_EQ(out.written, 2);
    // A blank text is stored as empty, not NULL, for concat_ws keeps its place between the bars; a
    // blank number is stored as 0.
    EXPECT_EQ(co().scalar("select string_agg(concat_ws('|', d.nume, d.prenume, d.cnp, s.luna, s.anul, s.zile, s.venit), "
                          "' / ' order by d.id) from :schema.dda d join :schema.sdda s on s.idpers = d.id"),
              "O'Brien|Ion|1800101123456|5|2022|5|1250 / POP|Ana||5|2022|0|300");
    EXPECT_EQ(co().count("sdda"), 2);
    // False because the import replaced the old contents: the payment of month 4 is gone together
    // with its person.
    EXPECT_FALSE(ConventionPaymentsOfOtherMonths(dm()));

    // No payment row: every payment still has its person and month.
    ImportConventions(dm(), dbf(), {{{1, "nume", "NUME"}}, {}});
    EXPECT_EQ(co().scalar("select string_agg(concat_ws('|', s.luna, s.anul, s.venit), ' / ') from :schema.sdda s "
                          "join :schema.dda d on d.id = s.idpers"),
              "5|2022 / 5|2022");

    // 1250.5 into the whole-number venit: refused, the row named, nothing changed.
    WriteDbf(dbf(), cols, {{"A", "B", "", "1", "10"}, {"C", "D", "", "1", "1250.5"}});
    const std::string before = digests();
    try {
        ImportConventions(dm(), dbf(), request);
        ADD_FAILURE() << "written";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Randul 2, coloana venit, valoarea \"1250.5\"", 0), 0u) << e.what();
    }
    // The digest also covers the emptying of both tables, which has to be undone with the inserts.
    EXPECT_EQ(digests(), before);
    failAt("sdda", 2);
    WriteDbf(dbf(), cols, {{"A", "B", "", "1", "10"}, {"C", "D", "", "1", "20"}});
    EXPECT_THROW(ImportConventions(dm(), dbf(), request), ImportError);
    EXPECT_EQ(digests(), before);
    // The failing trigger is taken away before the last import; TearDown drops its function.
    co().exec("drop trigger refuz on :schema.sdda");

    // An empty file empties both tables.
    WriteDbf(dbf(), cols, {});
    // No records still means replace, so the tables end up empty. With pay lines an empty file
    // leaves everything as it was.
    EXPECT_EQ(ImportConventions(dm(), dbf(), request).written, 0);
    EXPECT_EQ(co().count("dda"), 0);
    EXPECT_EQ(co().count("sdda"), 0);
}

TEST_F(ExternalImportTest, CodePagesOfTheFile)
{
    // "Şcoală" in IBM852 and in Windows-1250.
    WriteDbf(folder + "/d852.dbf", {{"MARCA", FTString, 10, 0}, {"STRADA", FTString, 20, 0}},
             {{"12", "\xb8" "coal\xc7"}}, {}, "LDID/100");
    // The literals are split after the first letter because a hexadecimal escape takes in all the
    // hex digits that follow, and "c" and "a" are hex digits.
    WriteDbf(folder + "/d1250.dbf", {{"MARCA", FTString, 10, 0}, {"STRADA", FTString, 20, 0}},
             {{"1234", "\xaa" "coal\xe3"}}, {}, "LDID/200");
    ImportDbfPayLines(dm(), folder + "/d852.dbf", {"marca", "MARCA", {}, {{9, "strada", "STRADA"}}});
    ImportDbfPayLines(dm(), folder + "/d1250.dbf", {"marca", "MARCA", {}, {{9, "strada", "STRADA"}}});
    // The bytes differ between the two files, so equal street names show that each was decoded by
    // its own language driver byte.
    EXPECT_EQ(co().scalar("select strada from :schema.personal where id = " + Id(0)), "\u015ecoal\u0103");
    EXPECT_EQ(co().scalar("select strada from :schema.personal where id = " + Id(1)), "\u015ecoal\u0103");
}

TEST_F(ExternalImportTest, TheMappingSavedAndRestored)
{
    const std::string ini = co().folder() + "/app.ini";
    // There is no app.ini at this point, so these are the defaults.
    ImportMapping m = ReadImportMapping(ini);
    EXPECT_EQ(m.cale, kDefaultImportPath);
    EXPECT_EQ(m.payTarget[0], 0);
    m.cale = dbf();
    // Distinct values and positions are chosen, so that a mix-up of two arrays or a shift by one
    // shows in the keys read back.
    m.linkField = 2;
    m.payTicked[0] = true;
    m.paySource[0] = -1;
    m.payTarget[9] = 4;
    m.csvTarget[24] = 7;
    m.csvTicked[24] = true;
    // The numbering of the keys runs on through the tables of the form: pay index 0 is key 1,
    // convention index 1 is key 12 and sum index 1 is key 17.
    m.convTarget[1] = 3;
    m.sumSource[1] = 1;
    m.sumTicked[1] = true;
    ASSERT_TRUE(SaveDbfMapping(ini, m));
    ASSERT_TRUE(SaveCsvMapping(ini, m));
    ASSERT_TRUE(SaveConventionMapping(ini, m));
    // The letters change their meaning between the tables: for pay lines PreluareS is the target
    // and PreluareI the source, for conventions and sums it is the other way round. An unticked
    // row is saved as 0 (Camp2), not left out.
    EXPECT_EQ(ConfigKeys(ini, "CalePreluare Preluare1 PreluareI1 Camp1 PreluareS10 PreluareCSV25 CampCSV25 "
                              "PreluareI12 PreluareS17 Camp17 Camp2"),
              "CalePreluare=" + dbf() + " Preluare1=2 PreluareI1=-1 Camp1=1 PreluareS10=4 PreluareCSV25=7 "
              "CampCSV25=1 PreluareI12=3 PreluareS17=1 Camp17=1 Camp2=0");
    const ImportMapping back = ReadImportMapping(ini);
    EXPECT_EQ(back.cale, dbf());
    EXPECT_EQ(back.paySource[0], -1);
    EXPECT_EQ(back.payTarget[9], 4);
    EXPECT_TRUE(back.sumTicked[1]);
    EXPECT_FALSE(back.payTicked[1]);
}

TEST_F(ExternalImportTest, TheFormOpensTheFileAndRestoresTheChoices)
{
    WriteDbf(dbf(), columns, {{"12", "555", "5", "Form", "", ""}});
    {
        rr::data::IniFile ini(co().folder() + "/app.ini");
        ini.write("Configurari", "CalePreluare", dbf());
        ini.write("Configurari", "Preluare1", "0");
        ini.write("Configurari", "PreluareS1", "0");    // the fifth column of salarizare
        ini.write("Configurari", "PreluareI1", "1");    // avans
        ini.write("Configurari", "Camp1", "1");
        ini.write("Configurari", "PreluareI2", "40");   // beyond the file's fields
        ini.write("Configurari", "Camp2", "1");
        ini.write("Configurari", "PreluareI3", "x");    // not a number
        ini.write("Configurari", "Camp9", "1");
        ini.write("Configurari", "PreluareS9", "5");    // strada
        ini.write("Configurari", "PreluareI9", "3");    // STRADA
        ASSERT_TRUE(ini.save());
    }
    // The columns in the order of the lists for the dBASE rows; positions saved in PreluareS count
    // from 0 in this order.
    const std::vector<std::string> payColumns = PayLineColumns(dm());
    const std::string fifth = payColumns.front();
    TfPreluareDateExterne form(dm());
    auto cb = [&](const char* name) { return form.findChild<QComboBox*>(name); };
    rr::test::runModal(form, [&] {
        EXPECT_EQ(form.findChild<QLineEdit*>("Cale")->text().toStdString(), dbf());
        EXPECT_EQ(cb("ComboBox1")->count(), 6);
        EXPECT_EQ(cb("ComboBox4")->currentIndex(), -1);
        EXPECT_EQ(cb("ComboBoxS1")->currentText().toStdString(), fifth);
        EXPECT_EQ(cb("ComboBoxI1")->currentText(), "avans");
        EXPECT_TRUE(cb("ComboBoxI1")->isEnabled());
        // Position 40 lies beyond the six fields, so nothing is chosen, but the row stays ticked.
        // The import below depends on this to be refused.
        EXPECT_EQ(cb("ComboBoxI2")->currentIndex(), -1);
        // Row 3 has no Camp3 and is therefore not ticked, which disables its list; the saved "x"
        // gives no choice.
        EXPECT_FALSE(cb("ComboBoxI3")->isEnabled());
        EXPECT_EQ(cb("ComboBoxI3")->currentIndex(), -1);
        EXPECT_EQ(cb("ComboBoxS9")->currentText(), "strada");
        EXPECT_TRUE(form.findChild<QCheckBox*>("cb9")->isChecked());
        EXPECT_EQ(cb("ComboCSV1")->itemText(0), "avans");
        // The CSV list has an order of its own: avans comes first, and the first dBASE column is
        // at index 4. A position saved for one list does not fit the other.
        EXPECT_EQ(cb("ComboCSV1")->itemText(4).toStdString(), fifth);
        rr::test::screenshot(form, "preluare_date");
        // Opening the file again duplicates no entry; the second row has no field: refused.
        ASSERT_TRUE(form.Deschide(dbf()));
        EXPECT_EQ(cb("ComboBox1")->count(), 6);
        EXPECT_EQ(cb("ComboBoxS1")->count(), int(PayLineColumns(dm()).size()));
        cb("ComboBox4")->setCurrentIndex(0);
        // Answers the question of the import in advance; the refusal is then the last message
        // shown.
        dialogs.answer({true});
        form.importDbf();
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text.rfind("Randul 2 este bifat", 0), 0u) << dialogs.shown().back().text;
        // A click and not setChecked, so that the row goes through the same path as with a user,
        // including the disabling of its list.
        form.findChild<QCheckBox*>("cb2")->click();
        EXPECT_FALSE(cb("ComboBoxI2")->isEnabled());
        cb("ComboBoxS1")->setCurrentText("avans");
        dialogs.clear();
        dialogs.answer({true});
        form.importDbf();
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, "Au fost scrise 1 randuri; sarite 0.");
        // A path of neither kind.
        dialogs.clear();
        EXPECT_FALSE(form.Deschide(folder + "/x.txt"));
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, dbf() + " nu se poate deschide!");
        // A CSV path brings the CSV tab to the front and empties the file's lists.
        EXPECT_TRUE(form.Deschide(folder + "/E.CSV"));
        EXPECT_EQ(form.findChild<QTabWidget*>("PageControl1")->currentIndex(), 1);
        EXPECT_EQ(cb("ComboBox1")->count(), 0);
        form.reject();
    });
    EXPECT_EQ(line(0).substr(0, 4), "555|");
    EXPECT_EQ(line(0).substr(line(0).size() - 4), "Form");
    // Row 2 is saved as unticked with -1 for its empty choice, in place of the 40 that was there.
    // PreluareS1 is worked out from the column list, since the row was moved to avans.
    EXPECT_EQ(ConfigKeys(co().folder() + "/app.ini", "Camp1 Camp2 PreluareI2 PreluareS1 Preluare1"),
              "Camp1=1 Camp2=0 PreluareI2=-1 PreluareS1=" +
                  std::to_string(std::find(payColumns.begin(), payColumns.end(), "avans") - payColumns.begin()) +
                  " Preluare1=0");
}

TEST_F(ExternalImportTest, TheModulesMenuOpensTheFormWithItsCsvTab)
{
    const std::string csv = folder + "/LUNA.CSV";
    WriteText(csv, Id(0) + ",77\n");
    {
        rr::data::IniFile ini(co().folder() + "/app.ini");
        ini.write("Configurari", "CalePreluare", csv);
        ini.write("Configurari", "PreluareCSV1", "0");   // avans
        ini.write("Configurari", "CampCSV1", "1");
        ASSERT_TRUE(ini.save());
    }
    rr::exchange::TfModule module(dm(), {});
    bool shown = false;
    // Registered before the module window opens, because the form is run modally from a key press
    // there.
    rr::test::whenShown<TfPreluareDateExterne>([&](TfPreluareDateExterne& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), "Preluare date");
        EXPECT_EQ(form.findChild<QTabWidget*>("PageControl1")->currentIndex(), 1);
        EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBox1")->isChecked());
        rr::test::screenshot(form, "preluare_date_csv");
        dialogs.answer({true});
        form.importCsv();
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, "Au fost scrise 1 randuri; sarite 0.");
        // Esc on the separator list leaves the form open; the same key on the first column list
        // closes it.
        QTest::keyClick(form.findChild<QComboBox*>("separator"), Qt::Key_Escape);   // nothing
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.findChild<QComboBox*>("ComboCSV1"), Qt::Key_Escape);
    });
    rr::test::runModal(module, [&] {
        QTest::keyClick(&module, Qt::Key_A);
        rr::test::settle();
        QTest::keyClick(&module, Qt::Key_Escape);
    });
    // The checks inside the function above count for nothing if the form does not open, so this
    // flag has to be tested.
    EXPECT_TRUE(shown);
    EXPECT_EQ(line(0).substr(0, 3), "77|");
    EXPECT_EQ(ConfigKeys(co().folder() + "/app.ini", "CalePreluare CampCSV1 CampCSV2"),
              "CalePreluare=" + csv + " CampCSV1=1 CampCSV2=0");
}

TEST_F(ExternalImportTest, TheConventionsButtonAsksAgainForOtherMonths)
{
    co().exec("insert into :schema.dda (nume, prenume) values ('VECHI', 'A'); "
              "insert into :schema.sdda (idpers, luna, anul, venit) select max(id), 4, 2022, 10 from :schema.dda");
    // Just two fields, so the positions 0 and 1 saved below are NUME and VENIT.
    WriteDbf(dbf(), {{"NUME", FTString, 20, 0}, {"VENIT", FTInteger, 8, 0}}, {{"NOU", "15"}});
    {
        rr::data::IniFile ini(co().folder() + "/app.ini");
        ini.write("Configurari", "CalePreluare", dbf());
        ini.write("Configurari", "PreluareI11", "0");   // nume
        ini.write("Configurari", "PreluareS11", "0");   // NUME
        ini.write("Configurari", "Camp11", "1");
        ini.write("Configurari", "PreluareI17", "1");   // venit
        ini.write("Configurari", "PreluareS17", "1");   // VENIT
        ini.write("Configurari", "Camp17", "1");
        ASSERT_TRUE(ini.save());
    }
    TfPreluareDateExterne form(dm());
    rr::test::runModal(form, [&] {
        const std::string before = digests();
        // No at the second question: nothing changes.
        dialogs.answer({true, false});
        form.importConventions();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kConventionQuestion, kOtherMonthsQuestion}));
        EXPECT_EQ(digests(), before);
        dialogs.clear();
        dialogs.answer({true, true});
        form.importConventions();
        // The two questions and the result: the second question is asked again because the refusal
        // before left the payment of month 4 in place.
        ASSERT_EQ(dialogs.texts().size(), 3u);
        EXPECT_EQ(dialogs.texts()[2], "Au fost scrise 1 randuri; sarite 0.");
        form.reject();
    });
    EXPECT_EQ(co().scalar("select string_agg(concat_ws('|', d.nume, s.luna, s.venit), ',') from :schema.dda d "
                          "join :schema.sdda s on s.idpers = d.id"),
              "NOU|5|15");
    // Camp1 is absent, shown as "?": the conventions import saves the keys of its own rows, and
    // closing the form does not write those of the pay lines.
    EXPECT_EQ(ConfigKeys(co().folder() + "/app.ini", "Camp11 Camp17 PreluareI17 PreluareS17 Camp1"),
              "Camp11=1 Camp17=1 PreluareI17=1 PreluareS17=1 Camp1=?");
}

} // namespace
