// The tax cards: the months of activity and of the dependants, the income-type boxes and the
// base-function dates through tables of cases; the file's fields; then the save on the real
// server as a payroll clerk: the golden file byte for byte and read back by an independent
// Python reader (Windows-1250, records, 184 fields each), ff holding the rows of the file, a
// failure on the N-th row of ff leaving ff as before and no file, the employer's record alone
// when nobody files, the fiscal code refused in the file name, and a visitor refused.

#include "declarations/taxcards/TaxCards.h"

#include "support/CompanyFixture.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace rr::declarations::taxcards;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

// The tables below write a date that is not set as an empty string, and the rules take it as an
// optional without a value.
std::optional<Date> D(const char* iso) { return ParseDate(iso); }

// One character per month, January first, so a failed comparison can be read at sight:
// "....XXXX...." is May to August.
std::string Marks(const std::array<bool, 12>& m)
{
    std::string s;
    for (bool b : m) s += b ? 'X' : '.';
    return s;
}

// Binary mode keeps CR and LF as they are on disk. A file that cannot be opened gives an empty
// string, so a missing golden file shows up as a difference and not as a crash.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Hiring moves the first month only when it falls in the year or after it, and leaving moves the
// last month only when it falls in the year. An empty range is written as first greater than last:
// 13 to 12 makes a loop over the months run zero times.
TEST(TaxCardRules, MonthsOfActivity)
{
    struct Case {
        const char *hired, *left;
        int first, last;
    } cases[] = {
        {"", "", 1, 12},
        {"2021-03-15", "", 3, 12},
        {"2019-06-01", "", 1, 12},
        {"2022-02-01", "", 13, 12},            // hired after the year: no month
        {"2019-06-01", "2021-10-20", 1, 10},
        {"2021-03-15", "2021-10-20", 3, 10},
        {"2019-06-01", "2020-05-31", 1, 12},   // an earlier leaving date: December
        {"2019-06-01", "2023-01-31", 1, 12},   // a later one: December
        {"1899-12-30", "1899-12-30", 1, 12},   // the zero date is none
    };
    for (const Case& c : cases) {
        const MonthRange r = MonthsOfActivity(2021, D(c.hired), D(c.left));
        EXPECT_EQ(r.first, c.first) << c.hired << " " << c.left;
        EXPECT_EQ(r.last, c.last) << c.hired << " " << c.left;
    }
}

// The dependant's own start comes before the hiring date, and with no stop set the leaving date
// closes the range. The two ends differ for earlier years: a stop in 2020 leaves no month, while a
// leaving date in 2020 counts as none and the marks run to December. Days do not matter:
// 2021-05-10 to 2021-08-01 marks May and August whole, four months.
TEST(TaxCardRules, DependantMonths)
{
    struct Case {
        const char *start, *stop, *hired, *left, *marks;
    } cases[] = {
        {"", "", "2021-03-15", "", "..XXXXXXXXXX"},             // hired in March, not left
        {"", "", "2015-01-10", "", "XXXXXXXXXXXX"},             // hired earlier
        {"2019-02-01", "2021-07-31", "2015-01-10", "", "XXXXXXX....."},   // stop in the year, start earlier
        {"2021-05-10", "", "2015-01-10", "", "....XXXXXXXX"},   // start in the year
        {"2021-05-10", "2021-08-01", "2015-01-10", "", "....XXXX...."},
        {"", "2020-11-30", "2015-01-10", "", "............"},   // support ended in an earlier year
        {"", "2023-03-31", "2015-01-10", "", "XXXXXXXXXXXX"},   // ends in a later year: to December
        {"", "", "2015-01-10", "2021-09-15", "XXXXXXXXX..."},   // leaving in the year ends it
        {"", "", "2015-01-10", "2023-09-15", "XXXXXXXXXXXX"},   // leaving in a later year: December
        {"", "", "2015-01-10", "2020-09-15", "XXXXXXXXXXXX"},   // leaving in an earlier year: December
        {"2022-01-05", "", "2015-01-10", "", "............"},   // support starts after the year
        {"2021-10-01", "2021-03-31", "2015-01-10", "", "............"},   // start after stop
        {"", "", "2022-02-01", "", "............"},             // hired after the year
        {"2020-01-01", "", "2021-03-15", "2021-11-30", "XXXXXXXXXXX."},   // a start set wins over hiring
    };
    for (const Case& c : cases)
        EXPECT_EQ(Marks(DependantMonths(2021, D(c.start), D(c.stop), D(c.hired), D(c.left))), c.marks)
            << c.start << " " << c.stop << " " << c.hired << " " << c.left;
}

namespace {
// A person the card accepts as he stands, so each test changes only the field it is about. The
// blanks around the cnp are deliberate: the card must carry it trimmed, which the income-type test
// checks.
TaxCardInputs Person(bool base, std::optional<int> type)
{
    TaxCardInputs in;
    in.person.id = 7;
    in.person.nume = "POP";
    in.person.prenume = "ANA";
    in.person.cnp = " 2800101123456 ";
    in.person.sedepuneff = true;
    in.person.arefunctiedebaza = base;
    in.person.tipvenitff2 = type;
    in.person.dataangajarii = D("2021-03-15");
    return in;
}
} // namespace

TEST(TaxCardRules, IncomeTypeBoxes)
{
    // The loop goes past both ends of the valid types 1 to 7: -1 stands for a type not set, and 0
    // and 8 have no box. Only 8 brings a note, since 0 and an unset type count as nothing chosen.
    for (int t = -1; t <= 8; ++t) {
        const std::optional<int> type = t < 0 ? std::nullopt : std::optional<int>(t);
        const TaxCard c = BuildTaxCard(2021, Person(false, type));
        std::string boxes;
        for (const std::string& b : c.tv) boxes += b.empty() ? '.' : b[0];
        std::string expected(7, '.');
        if (t >= 1 && t <= 7) expected[std::size_t(t - 1)] = 'X';
        EXPECT_EQ(boxes, expected) << t;
        EXPECT_EQ(c.tip, 2);
        EXPECT_FALSE(c.data_angaj);   // never on a card outside the base function
        EXPECT_EQ(c.notes.size(), t == 8 ? 1u : 0u) << t;
    }
    // The type is set to 3 on purpose: on a card at the base function it must be ignored, leaving
    // all the boxes empty.
    const TaxCard base = BuildTaxCard(2021, Person(true, 3));
    EXPECT_EQ(base.tip, 1);
    for (const std::string& b : base.tv) EXPECT_EQ(b, "");
    EXPECT_EQ(base.cod, "2800101123456");
}

// Each date is printed only when it falls in the card's own year, and the two are judged apart:
// hired 2019-03-15 and left 2021-10-20 prints the leaving date alone.
TEST(TaxCardRules, BaseFunctionDates)
{
    struct Case {
        const char *hired, *left;
        bool angaj, incet;
    } cases[] = {
        {"2021-03-15", "", true, false},        {"2020-03-15", "", false, false},
        {"2021-03-15", "2021-10-20", true, true}, {"2019-03-15", "2021-10-20", false, true},
        {"2019-03-15", "2022-01-31", false, false}, {"2022-01-03", "", false, false},
        {"1899-12-30", "1899-12-30", false, false},
    };
    for (const Case& c : cases) {
        TaxCardInputs in = Person(true, 0);
        in.person.dataangajarii = D(c.hired);
        in.person.dataplecarii = D(c.left);
        const TaxCard card = BuildTaxCard(2021, in);
        EXPECT_EQ(bool(card.data_angaj), c.angaj) << c.hired << " " << c.left;
        EXPECT_EQ(bool(card.data_incet), c.incet) << c.hired << " " << c.left;
        // The date may be absent, and reading an empty optional is undefined, so the value is
        // compared only where there is one.
        if (card.data_angaj) {
            EXPECT_EQ(*card.data_angaj, *D(c.hired));
        }
    }
}

TEST(TaxCardRules, WhatTheCardCannotHold)
{
    TaxCardInputs in = Person(true, 0);
    in.person.nume = std::string(60, 'A');
    // The limit of 70 counts letters, not bytes: 60 letters, a space and the first 9 of the second
    // name make 70. A cut at 70 bytes would stop two letters earlier, since four of those nine
    // letters take two bytes each in UTF-8.
    in.person.prenume = "ȘTEFĂNIȚĂ-ANA";   // 74 characters; the cut keeps whole letters
    in.person.strada = std::string(120, 'S');
    // Ten dependants for eight places: the first eight stay in their given order, so the last one
    // kept, at index 7, ends in 7.
    for (int i = 0; i < 10; ++i) in.dependants.push_back({std::to_string(5000000000000LL + i), std::nullopt, std::nullopt});
    const TaxCard c = BuildTaxCard(2021, in);
    EXPECT_EQ(c.denumire, std::string(60, 'A') + " ȘTEFĂNIȚĂ");
    EXPECT_EQ(c.adresa.size(), 100u);
    ASSERT_EQ(c.dependants.size(), 8u);
    EXPECT_EQ(c.dependants[7].cnp, "5000000000007");
    // One note for each thing cut: the name, the address and the list of dependants. Nothing is
    // shortened without a word to the user.
    EXPECT_EQ(c.notes.size(), 3u);
    // The sixth character is the letter O, not a zero. The length is still 13, so it is the letter
    // that has the card refused, where an over-long name is only cut and noted.
    in.person.cnp = "28001O1123456";
    EXPECT_THROW(BuildTaxCard(2021, in), rr::data::DbError);
}

TEST(TaxCardFile, Fields)
{
    // Amounts that are zero, negative or round to zero leave the field empty: 0.4 gives nothing,
    // 0.5 gives 1. The pair 2.5 and 3.5 tells the rounding apart, since rounding halves to even
    // would give 2 for the first.
    struct Amount {
        const char *server, *field;
    } amounts[] = {{"", ""}, {"0", ""}, {"-5", ""}, {"-0.5", ""}, {"0.4", ""}, {"0.5", "1"}, {"2.5", "3"},
                   {"3.5", "4"}, {"1234", "1234"}, {"1234.49", "1234"}, {"9999999999", "9999999999"}};
    for (const Amount& a : amounts) EXPECT_EQ(BareAmount(a.server), a.field) << a.server;
    // The pay lines' amounts in whole lei: halves away from zero.
    struct Whole {
        // Unlike the file's field, a whole amount keeps its sign, and an empty text is 0.
        // 1234.4999 must give 1234: rounding it first to two decimals and then to whole lei would
        // wrongly reach 1235.
        const char* server;
        long long lei;
    } wholes[] = {{"", 0},        {"7", 7},          {"2.5", 3},     {"-2.5", -3},  {"-0.4", 0},  {"1234.4999", 1234},
                  {"3000.50", 3001}, {"0.0001", 0}, {"-120.4", -120}, {"1.5e1", 15}, {"+4.5", 5}};
    for (const Whole& w : wholes) EXPECT_EQ(WholeLei(w.server), w.lei) << w.server;
    // Only an empty text counts as 0; one that is not a number is an error, so a damaged amount
    // cannot slip into the totals as nothing.
    EXPECT_THROW(WholeLei("abc"), rr::data::DbError);
    EXPECT_EQ(DateField("2021-03-05"), "05/03/2021");
    EXPECT_EQ(DateField("1899-12-30"), "");
    EXPECT_EQ(DateField(""), "");
    // The enclosing mark, the CR and the LF would each break the record, so each becomes one
    // space, hence the two spaces before D. The comma stays, because the enclosure already
    // protects it.
    EXPECT_EQ(EnclosedText("A#B,C\r\nD"), "#A B,C  D#");
    EXPECT_EQ(EnclosedText(""), "##");
    // Blanks and tabs around the code are trimmed, but one inside it is refused, as are separators
    // and dots: the code becomes part of a file name and must not lead to another folder or
    // extension.
    EXPECT_EQ(TaxCardFileName(2023, " 12345678\t"), "210_2023_12345678.txt");
    EXPECT_EQ(TaxCardFileName(2023, "RO12345678"), "210_2023_RO12345678.txt");
    for (const char* bad : {"", "   ", "123/45", "12 345", "..\\x", "12345678.txt"})
        EXPECT_THROW(TaxCardFileName(2023, bad), rr::data::DbError) << bad;
    EXPECT_EQ(TaxCardColumns().size(), 184u);
}

// ---------------------------------------------------------------- on the server

namespace {

// Built at the first call and shared by the tests that follow, so the rule tests above need no
// server when run alone. What a test leaves in the company can reach the next one, which is why
// the fixture resets it.
OpenCompany& co()
{
    static OpenCompany company("taxcards", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

// The path starts from the source tree, so the test finds the file whatever its working directory.
const char* const kGolden = RIRADUR_SOURCE_DIR "/tests/declarations/taxcards/golden/210_2021_RO1234567.txt";

// Reads the file as the authority's reader would, knowing nothing of this program: decodes
// Windows-1250, splits the records on LF CR LF, the fields on the commas outside "#...#", and
// prints the record count, then one line per record: the field count, then fields 1 to 4 and
// the nonempty ones among the rest as number=value.
std::string PythonReadBack(const fs::path& file)
{
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // script.
    const fs::path script = fs::temp_directory_path() / ("rr_taxcards_" + std::to_string(::getpid()) + ".py");
    {
        // The inner block closes the stream, and so writes the script out to disk, before Python
        // is started on it.
        std::ofstream s(script);
        // Each record ends in the separator, so the split leaves an empty last piece, which [:-1]
        // drops. The "#" marks toggle the state and are kept in the field, so an enclosed empty
        // text reads "##" and is left out of the list like an empty one.
        s << "import sys\n"
             "data = open(sys.argv[1], 'rb').read()\n"
             "assert data.endswith(b'\\n\\r\\n'), 'the last line'\n"
             "text = data.decode('cp1250')\n"
             "records = text.split('\\n\\r\\n')[:-1]\n"
             "print(len(records))\n"
             "for r in records:\n"
             "    assert '\\r' not in r and '\\n' not in r\n"
             "    fields, cur, inside = [], '', False\n"
             "    for ch in r:\n"
             "        if ch == '#': inside = not inside; cur += ch\n"
             "        elif ch == ',' and not inside: fields.append(cur); cur = ''\n"
             "        else: cur += ch\n"
             "    fields.append(cur)\n"
             "    shown = [f'{i+1}={f}' for i, f in enumerate(fields) if i < 4 or (f and f != '##')]\n"
             "    print(len(fields), '|'.join(shown))\n";
    }
    // Errors are sent to the same pipe, so a failed assert or a decoding error comes back in the
    // returned text and is shown by the test's message.
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p.get())) out += buf;
    fs::remove(script);
    return out;
}

// Each test starts from a reset company in December 2021, with an employer whose data try the
// format: blanks around the fiscal code, apostrophes, an empty staircase and letters with
// diacritics. The helpers add people, pay lines and dependants straight into the tables, and the
// tests then run the save over them.
class TaxCardSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        co().reset();
        co().dm().setWorkingMonth(12, 2021);
        co().setupDb().execParams(
            "update public.scheme_salarii set cui = ' RO1234567 ', numefirma = 'ALFA''S COM', judet = 'Brașov', "
            "localitate = 'Țânțari', strada = 'Str. O''Neill', nr = '5', bloc = 'B2', scara = '', etaj = '3', "
            "apartament = '12', codpostal = '500100', telefon = '0268 123 456', email = 'a@b.ro' where id = $1",
            {co().dm().idFirma});
        section = co().addSection("SECTIA A");
    }

    // tip, hired and left go into the statement as they are, so the caller passes null or a date
    // with its own quotes. The names and the cnp are quoted here, so an apostrophe in them would
    // have to be doubled by the caller.
    long long person(const std::string& nume, const std::string& prenume, const std::string& cnp, bool files, bool base,
                     const std::string& tip, const std::string& hired, const std::string& left)
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, tipvenitff2, "
            "dataangajarii, dataplecarii, strada, nr, idcompartiment, idformatie) values ('" + nume + "', '" + prenume +
            "', '" + cnp + "', " + std::to_string(section) + ", " + (files ? "true" : "false") + ", " +
            (base ? "true" : "false") + ", " + tip + ", " + hired + ", " + left + ", 'Lunga', '7', -1, -1) returning id"));
    }
    // The amounts are pasted in as SQL numbers, which lets a case give fractions and negatives
    // exactly; the year is fixed at 2021, the working year of the fixture.
    void pay(long long id, int luna, const std::string& tb, const std::string& ded, const std::string& alte,
             const std::string& baza, const std::string& imp)
    {
        co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit) "
                  "values (" + std::to_string(id) + ", " + std::to_string(luna) + ", 2021, " + tb + ", " + ded + ", " +
                  alte + ", " + baza + ", " + imp + ")");
    }
    // The dates follow the same convention as in person(): null, or a date with its quotes.
    void dependant(long long id, const std::string& cnp, const std::string& start, const std::string& stop)
    {
        co().exec("insert into :schema.coasigurati (idpers, cnp, esteinintretinere, startintretinere, stopintretinere) "
                  "values (" + std::to_string(id) + ", '" + cnp + "', true, " + start + ", " + stop + ")");
    }

    // The four people of the golden file.
    void goldenCompany()
    {
        co().exec("insert into :schema.judete (id, nume) values (901, 'Cluj') on conflict do nothing;"
                  "insert into :schema.localitati (id, nume, idjudet) values (9901, 'Dej', 901) on conflict do nothing");
        // A card at the base function, hired in March, leaving in October, three dependants.
        const long long a = person("POPESCU", "ION", "1800101123451", true, true, "null", "'2021-03-15'", "'2021-10-20'");
        co().exec("update :schema.personal set idlocalitate = 9901 where id = " + std::to_string(a));
        // March to October with three odd months: June has no line at all, April has a line of
        // zeros and May is negative. A missing month and a zero month are kept apart, since ff
        // must hold a null for June.
        for (int m = 3; m <= 10; ++m) {
            if (m == 6) continue;   // a month without a pay line
            if (m == 4) pay(a, m, "0", "0", "0", "0", "0");            // a month at 0
            else if (m == 5) pay(a, m, "-120.4", "0", "0", "-120", "0");   // a negative month
            else pay(a, m, "3000.5", "510", "25.5", "2465.49", "246.5");
        }
        dependant(a, "5100101123451", "'2021-05-02'", "null");    // starts in the year
        dependant(a, "5100101123452", "null", "'2021-07-31'");    // stops in the year
        dependant(a, "5100101123453", "null", "null");            // to the leaving month
        // A card outside the base function, income type 3, hired earlier (no dates printed).
        const long long b = person("IONESCU", "MARIA", "2800101123452", true, false, "3", "'2019-02-01'", "null");
        for (int m = 1; m <= 12; ++m) pay(b, m, "1500", "0", "0", "1500", "150");
        dependant(b, "6100101123454", "null", "null");
        // A person who files no tax card.
        const long long c = person("VASILE", "DAN", "1800101123453", false, true, "null", "'2018-01-01'", "null");
        // He has a pay line like the others, so his absence from the file can only come from not
        // filing a card.
        pay(c, 1, "999", "0", "0", "999", "99");
        // A name holding "#".
        const long long d = person("GEO#RGE", "ANA", "2800101123454", true, true, "0", "'2018-01-01'", "null");
        pay(d, 1, "2000", "300", "0", "1700", "170");
        pay(d, 2, "2000", "300", "0", "1700", "170");
    }

    // Emptied first, so a file left by an earlier run cannot pass for one written now, and the
    // count of files in the folder means something.
    fs::path folder(const std::string& name)
    {
        const fs::path f = fs::path(co().folder()) / name;
        fs::remove_all(f);
        fs::create_directories(f);
        return f;
    }

    long long section = 0;
};

} // namespace

TEST_F(TaxCardSaveTest, GoldenFileReadBackAndTheTable)
{
    goldenCompany();
    // This row makes the employer's record carry the X in its fifth field; without it, as in the
    // test where nobody files, that field is "##".
    co().exec("insert into :schema.rectificari (idpers, rectfiscala) values (null, true)");
    int calls = 0, last = 0;
    // The progress is reported once per card; the employer's record is not counted, so the total
    // is 3 while the file has 4 records.
    const TaxCardSave save = SaveTaxCards(co().dm(), [&](int done, int total) {
        ++calls;
        last = done;
        EXPECT_EQ(total, 3);
    });
    EXPECT_EQ(save.fileName, "210_2021_RO1234567.txt");
    EXPECT_EQ(save.cards, 3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(save.notes.empty());
    const fs::path out = folder("golden");
    const std::string path = WriteTaxCardFile(save, out.string());
    EXPECT_EQ(fs::path(path), out / "210_2021_RO1234567.txt");
    const std::string bytes = Bytes(path);
    // The copy is made before the comparison, so after a failure the written file is still in the
    // working directory to be set beside the golden one.
    fs::copy_file(path, fs::current_path() / "210_2021_RO1234567.txt", fs::copy_options::overwrite_existing);
    EXPECT_EQ(bytes, Bytes(kGolden)) << "written: " << (fs::current_path() / "210_2021_RO1234567.txt");
    // Only the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);

    const std::string read = PythonReadBack(path);
    EXPECT_EQ(read.substr(0, 2), "4\n") << read;
    std::size_t records = 0;
    // Skips the count on the first line, then steps from line to line; after the last newline the
    // position equals the length and the loop ends.
    for (std::size_t at = read.find('\n') + 1; at < read.size(); at = read.find('\n', at) + 1) {
        ++records;
        EXPECT_EQ(read.substr(at, 4), "184 ") << read;
    }
    EXPECT_EQ(records, 4u);
    // The company's data hold ș and ț with a comma below, which Windows-1250 lacks; the file
    // carries the cedilla forms it does have, so the text read back differs from what was stored.
    // The empty staircase keeps its label, "sc ,".
    EXPECT_NE(read.find("1=0|2=RO1234567|3=#ALFA'S COM#|4=#Braşov, Ţânţari, Str. O'Neill, nr 5, bl B2, sc , et 3, ap 12, "
                        "cod 500100, tel 0268 123 456, mail a@b.ro#|5=#X#"),
              std::string::npos)
        << read;
    EXPECT_NE(read.find("3=#GEO RGE ANA#"), std::string::npos) << read;
    EXPECT_EQ(read.find("VASILE"), std::string::npos) << read;

    // ff: the employer first, then the cards in name order, cod as text.
    EXPECT_EQ(co().scalar("select string_agg(tip || ':' || cod, ',' order by id) from :schema.ff"),
              "0:RO1234567,1:2800101123454,2:2800101123452,1:1800101123451");
    // Each month is rounded on its own: 3000.5 to 3001, 2465.49 to 2465, 246.5 to 247. The total
    // adds the rounded months, 5 x 3001 - 120 = 14885, where the exact amounts would give 14882.1.
    // June, without a pay line, stays null.
    EXPECT_EQ(co().scalar("select vbrut_3 || '/' || venit_3 || '/' || impozit_3 || '/' || coalesce(vbrut_6::text, 'none') "
                          "|| '/' || vbrut_5 || '/' || vbrut_13 from :schema.ff where cod = '1800101123451'"),
              "3001/2465/247/none/-120/14885");
    // The file's records are those of the rows of ff, read back.
    {
        std::string cols;
        for (const std::string& c : TaxCardColumns()) cols += (cols.empty() ? "" : ", ") + c + "::text";
        const rr::data::Result r = co().setupDb().exec("select " + cols + " from " + co().prefix() + "ff order by id");
        // The loop below indexes the saved records by row, so a different number of rows must stop
        // the test here.
        ASSERT_EQ(std::size_t(r.rows()), save.records.size());
        for (int i = 0; i < r.rows(); ++i) {
            std::vector<std::optional<std::string>> row;
            for (int k = 0; k < 184; ++k) row.push_back(r.isNull(i, k) ? std::nullopt : std::optional<std::string>(r.text(i, k)));
            EXPECT_EQ(TaxCardRecord(row), save.records[std::size_t(i)]) << i;
        }
    }
    // dec210 stays with the cards.
    EXPECT_EQ(co().dm().db.exec("select count(*) from dec210").text(0, 0), "3");

    // A sequence whose values do not come one after another still gives ff the cards' order.
    co().setupDb().exec("alter sequence " + co().prefix() + "ff_id_seq increment by 3");
    SaveTaxCards(co().dm());
    EXPECT_EQ(co().scalar("select string_agg(tip || ':' || cod, ',' order by id) || '/' || count(distinct id) from :schema.ff"),
              "0:RO1234567,1:2800101123454,2:2800101123452,1:1800101123451/4");
    // Put back because the company is shared with the tests that follow.
    co().setupDb().exec("alter sequence " + co().prefix() + "ff_id_seq increment by 1");

    // The listing's card of one person is the save's row.
    const long long pop = std::stoll(co().scalar("select id from :schema.personal where nume = 'POPESCU'"));
    const std::vector<TaxCardInputs> one = LoadTaxCardInputs(co().dm().db, co().prefix(), 2021, pop);
    ASSERT_EQ(one.size(), 1u);
    // The query below reads only the first row of dec210, so the table must start again without
    // the three cards of the save.
    CreateDec210(co().dm().db);
    AddToDec210(co().dm().db, {BuildTaxCard(2021, one[0])});
    std::string cols;
    // In SQL one null makes a whole concatenation null, so each column is coalesced; otherwise two
    // different cards with any empty column would both compare as null.
    for (const std::string& c : TaxCardColumns()) cols += (cols.empty() ? "" : " || '|' || ") + ("coalesce(" + c + "::text, '-')");
    EXPECT_EQ(co().dm().db.exec("select " + cols + " from dec210").text(0, 0),
              co().dm().db.exec("select " + cols + " from " + co().prefix() + "ff where cod = '1800101123451'").text(0, 0));
    DropDec210(co().dm().db);
}

TEST_F(TaxCardSaveTest, NobodyFilesGivesTheEmployerRecordAlone)
{
    person("VASILE", "DAN", "1800101123453", false, true, "null", "'2018-01-01'", "null");
    const TaxCardSave save = SaveTaxCards(co().dm());
    ASSERT_EQ(save.records.size(), 1u);
    // The 184 fields add up as 4 for the code, fiscal code, name and address, 9 enclosed marks, 2
    // bare empty ones, 8 x 13 for the dependants and 65 amounts.
    std::string expected = "0,RO1234567,#ALFA'S COM#,#Brașov, Țânțari, Str. O'Neill, nr 5, bl B2, sc , et 3, ap 12, cod "
                           "500100, tel 0268 123 456, mail a@b.ro#,##,##,##,##,##,##,##,##,##,,";
    // A dependant not there still takes his 13 places: a bare empty cnp and twelve enclosed empty
    // marks. Leaving them out would shift all the fields after them.
    for (int j = 0; j < 8; ++j) {
        expected += ",";
        for (int m = 0; m < 12; ++m) expected += ",##";
    }
    for (int k = 0; k < 65; ++k) expected += ",";
    // The records are still UTF-8 with the letters as stored; the change to Windows-1250 shows
    // only in the bytes of the written file.
    EXPECT_EQ(save.records[0], expected);
    const fs::path out = folder("alone");
    WriteTaxCardFile(save, out.string() + "/");   // a folder ending in its separator: the same name
    const std::string bytes = Bytes(out / "210_2021_RO1234567.txt");
    // Checked first because size() - 3 on a shorter text would wrap around and make substr throw.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\n\r\n");
    // A single record gives two LF, both from its LF CR LF ending.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    EXPECT_EQ(co().count("ff"), 1);
}

TEST_F(TaxCardSaveTest, FailureOnTheNthRowLeavesTheTableAsBeforeAndNoFile)
{
    goldenCompany();
    SaveTaxCards(co().dm());
    // Whole rows are compared, ids included, so a save that had deleted the rows and written equal
    // ones again would be noticed.
    const std::string before = co().scalar("select string_agg(ff::text, '|' order by id) from :schema.ff");
    ASSERT_EQ(co().count("ff"), 4);
    // The sequence counts the inserts and the trigger stops the third, which is the second card
    // after the employer's row, so part of the work is already done when it fails. The function
    // runs with its owner's rights, so the clerk needs none on the sequence.
    co().exec("create sequence :schema.ff_proba;"
              "create function :schema.ff_proba() returns trigger language plpgsql security definer as $$ begin "
              "if nextval('" + co().prefix() + "ff_proba') = 3 then raise exception 'oprit la al treilea rand'; end if; "
              "return new; end $$;"
              "create trigger ff_proba before insert on :schema.ff for each row execute function :schema.ff_proba()");
    try {
        SaveTaxCards(co().dm());
        ADD_FAILURE() << "the save went through";
    } catch (const rr::data::DbError& e) {
        // Both parts must reach the user: the step at which the save stopped and the server's own
        // reason.
        EXPECT_NE(std::string(e.what()).find("Salvarea fiselor fiscale s-a oprit la scrierea fiselor in tabela ff"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("oprit la al treilea rand"), std::string::npos) << e.what();
    }
    // The trigger goes first, since the server will not drop a function that a trigger still uses.
    // It must be gone before the next save, and before the other tests that share the company.
    co().exec("drop trigger ff_proba on :schema.ff; drop function :schema.ff_proba(); drop sequence :schema.ff_proba");
    EXPECT_EQ(co().scalar("select string_agg(ff::text, '|' order by id) from :schema.ff"), before);
    // A folder that cannot take the file leaves no file either.
    const fs::path out = folder("failed");
    const TaxCardSave save = SaveTaxCards(co().dm());
    // The folder asked for does not exist, and the write must neither create it nor leave a
    // partial file beside it, which the empty parent folder proves.
    EXPECT_THROW(WriteTaxCardFile(save, (out / "missing").string()), rr::data::DbError);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(TaxCardSaveTest, ARefusedFiscalCodeWritesNothing)
{
    goldenCompany();
    // The first save gives ff something to lose: after the refusal the employer's row must still
    // be there under the old code.
    SaveTaxCards(co().dm());
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO12/34' where id = $1", {co().dm().idFirma});
    EXPECT_THROW(SaveTaxCards(co().dm()), rr::data::DbError);
    EXPECT_EQ(co().count("ff", "cod = 'RO1234567'"), 1);
}

TEST_F(TaxCardSaveTest, OverLongNamesAndANinthDependantAreListed)
{
    // 65 letters, a space and 7 more make 73, three over the limit.
    const long long a = person(std::string(65, 'N'), "PRENUME", "1800101123451", true, true, "null", "'2015-01-01'", "null");
    // The starts run from January to September, so the one digit after the zero is enough. The cnp
    // values end in 400 to 408; the eighth, 407, is the last to fit on the card.
    for (int i = 0; i < 9; ++i)
        dependant(a, std::to_string(5100101123400LL + i), "'2021-0" + std::to_string(1 + i) + "-01'", "null");
    const long long b = person("B", "C", "1800101123452", true, false, "9", "'2015-01-01'", "null");
    (void)b;
    const TaxCardSave save = SaveTaxCards(co().dm());
    // The notes follow the cards' name order, so B C comes first, and within one card the name
    // comes before the dependants.
    ASSERT_EQ(save.notes.size(), 3u);
    EXPECT_EQ(save.notes[0], "B C: tipul de venit 9 nu are casuta pe fisa");
    EXPECT_NE(save.notes[1].find("numele taiat la 70 de caractere"), std::string::npos);
    EXPECT_NE(save.notes[2].find("are 9 persoane in intretinere; fisa le cuprinde pe primele 8"), std::string::npos);
    EXPECT_EQ(co().scalar("select length(denumire) || '/' || cnp_8 from :schema.ff where tip = 1"), "70/5100101123407");
    // concat skips nulls, so the check holds whether an unmarked box is stored as null or as an
    // empty text.
    EXPECT_EQ(co().scalar("select concat(tv1, tv2, tv3, tv4, tv5, tv6, tv7) from :schema.ff where tip = 2"), "");
}

TEST(TaxCardVisitor, RefusedTheSave)
{
    // A company of its own, since the shared one is opened as a payroll clerk and the role is
    // chosen at opening.
    OpenCompany visitor("taxcardsv", rr::test::kDefaultAppIni, UserKind::Visitor);
    try {
        SaveTaxCards(visitor.dm());
        ADD_FAILURE() << "a visitor saved";
    } catch (const rr::data::DbError& e) {
        // The whole message is compared, so an error of the server about missing rights on a table
        // would not pass for the program's own refusal.
        EXPECT_EQ(std::string(e.what()), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    }
    EXPECT_EQ(visitor.count("ff"), 0);
}
