// The text exports of the modules menu and the mutual-aid fund file, on the real server as a
// payroll clerk: golden files built here from the layouts, compared byte for byte, and every
// file read back by python3's csv module in cp1250 (each line the header's field count); the
// fund's file exported, imported back, and refused whole with nothing changed.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "exchange/Tfselcampuri.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"

#include "data/Tdm.h"
#include "exchange/CarExchange.h"
#include "exchange/ExportChoice.h"
#include "exchange/TextExports.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::exchange;
namespace fs = std::filesystem;

namespace {

// The initialiser runs before main, so the user kind is chosen before a fixture opens its company;
// the bool only gives the call a place to stand.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Opened in binary so that CR LF reaches the comparison unchanged. A file that cannot be opened
// gives an empty string, which then fails against the golden text instead of throwing.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines joined as the file holds them: Windows-1250 (ş ţ for ș ț), CR LF after each.
std::string Cp1250(const std::vector<std::string>& lines)
{
    std::string out;
    // Taken by value because the replacements edit the line in place.
    for (std::string l : lines) {
        // Pairs of a two-byte UTF-8 sequence and its single cp1250 byte. Comma-below and cedilla
        // forms share a target: C8 99 and C5 9F both become BA. A letter that is not in the table
        // stays as UTF-8 bytes, so golden text using another accented letter needs its pair added
        // here.
        for (auto [from, to] : {std::pair<std::string, std::string>{"\xC8\x99", "\xBA"}, {"\xC8\x9B", "\xFE"},
                                {"\xC8\x98", "\xAA"}, {"\xC8\x9A", "\xDE"}, {"\xC4\x83", "\xE3"}, {"\xC5\x9F", "\xBA"}, {"\xC5\xA3", "\xFE"}}) {
            // Searches from the start after each replacement and ends because the new byte is
            // never part of a searched sequence. "Paşcani" goes from 8 bytes to 7.
            for (size_t p; (p = l.find(from)) != std::string::npos;) l.replace(p, from.size(), to);
        }
        out += l + "\r\n";
    }
    return out;
}

// python3's csv reader over the file (";" and cp1250): the field count of each row, or the error.
std::string CsvFieldCounts(const std::string& path)
{
    // newline='' hands the line ends to the csv module untouched, and QUOTE_NONE makes a quote
    // character ordinary text. With 2>&1 a byte that cp1250 cannot decode comes back as Python's
    // error text in place of the counts. The path stands between single quotes in the shell
    // command, so it must not contain one.
    const std::string cmd = "/usr/bin/python3 -c \"import csv,sys\n"
                            "with open(sys.argv[1], newline='', encoding='cp1250') as f:\n"
                            "    print(','.join(str(len(r)) for r in csv.reader(f, delimiter=';', quoting=csv.QUOTE_NONE)))\" '" +
                            path + "' 2>&1";
    std::string out;
    // If the process cannot be started the result stays empty, which ExpectEvenFields reports as a
    // wrong number of lines.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Each line has the header's fields (the line's ";" at the end makes one more, empty).
void ExpectEvenFields(const std::string& path, size_t lines)
{
    // For the four-line file of five named columns the text is "6,6,6,6": five fields and the
    // empty one after the last ";".
    const std::string counts = CsvFieldCounts(path);
    std::vector<std::string> each;
    std::stringstream ss(counts);
    for (std::string c; std::getline(ss, c, ',');) each.push_back(c);
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on. The raw
    // text is printed because it may be Python's error instead of counts.
    ASSERT_EQ(each.size(), lines) << counts;
    for (const std::string& c : each) EXPECT_EQ(c, each.front()) << counts;
}

// Fixture with one company, two sections and five people whose data is chosen to hit the edge
// cases of the layouts. The working month is March 2020. The company's own month is a separate
// setting, which past() moves back for a moment to write older pay lines. Tests build the lines
// with the export functions, write them through Export() and compare the bytes.
class TextExportTest : public rr::test::CompanyWindowTest {
protected:
    // The base class must run first, since co() and dm() are used from the next line on. The
    // statements after it depend on their order: sections before people, people before the updates
    // by id, and the deduction and bonus types before the rows that refer to them.
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no export runs
        // without a role.
        ASSERT_FALSE(co().role().empty());
        folder = (fs::path(co().folder()) / "exporturi").string();
        fs::create_directories(folder);
        // the company's month goes back to October 2019 while the past pay lines are written
        companyMonth(10, 2019);
        // Clears the six months that the loop below inserts again, so that there is one parameter
        // row for each, with 22 working days.
        co().exec("delete from :schema.parametri where (anul = 2020 and luna <= 3) or (anul = 2019 and luna >= 10)");
        for (auto [m, y] : {std::pair{10, 2019}, {11, 2019}, {12, 2019}, {1, 2020}, {2, 2020}, {3, 2020}})
            co().exec("insert into :schema.parametri (luna, anul, zilelucratoare) values (" + std::to_string(m) + ", " +
                      std::to_string(y) + ", 22)");
        // Sets the month the exports work on. The updates of pay lines further down address the
        // same luna = 3, anul = 2020.
        dm().setWorkingMonth(3, 2020);
        sectie = co().addSection("SECTIA A");
        pasivi = co().addSection("PASIVI", 0);
        people = co().addEmployees(sectie, 3);   // marca 1, 2, 3
        passive = co().addEmployees(pasivi, 2);
        const std::string p1 = id(0), p2 = id(1), p3 = id(2);
        co().exec("insert into :schema.judete (nume) values ('Iaşi'); "
                  "insert into :schema.localitati (nume, idjudet) select 'Paşcani', max(id) from :schema.judete; "
                  "insert into :schema.centre_cost (denumire) values ('CC UNU')");
        // Person 1 carries the awkward text: an apostrophe, comma-below letters, and a ";" in
        // functia that must come out as ",", because ";" separates the fields. Sector '0' must not
        // appear in the address, which is expected as "Str. Lungă nr. 5".
        co().exec("update :schema.personal set marca = '12', nume = 'D''Știrbu', prenume = 'Țonel', functia = 'sef; tura', "
                  "strada = 'Lungă', nr = '5', sector = '0', platestecas = true, dataangajarii = '2020-01-15', "
                  "idlocalitate = (select max(id) from :schema.localitati), "
                  "id_centru_cost = (select max(id) from :schema.centre_cost), orepezi = 8 where id = " + p1);
        // Person 2 covers blanks. The sector 'II' is left out of the address, so only "Str. "
        // remains. The marca '0013' keeps its zeros in the semicolon files but is written as 13 in
        // the fund's file.
        co().exec("update :schema.personal set marca = '0013', functia = '', cnp = '', strada = '', sector = 'II', "
                  "platestecas = false, dataangajarii = '2019-05-02', orepezi = 8 where id = " + p2);
        // Person 3 has a line break inside the street number, which would split the exported line;
        // it is expected as one space, "nr. 7 A". With orepezi = 0 there are no hours a day to
        // divide by when days are counted.
        co().exec("update :schema.personal set marca = '3', strada = 'Mare', nr = E'7\\r\\nA', sector = '3', codpostal = '700100', "
                  "platestecas = false, dataangajarii = '2020-03-02', orepezi = 0 where id = " + p3);
        // The marca of the passive people is not a number, and the id keeps it unique. They hold
        // no deduction, so the fund export does not meet these values.
        co().exec("update :schema.personal set marca = 'P' || id, orepezi = 8 where idsectie = " + std::to_string(pasivi));
        // 176 hours are the 22 working days of the month at 8 hours.
        co().exec("update :schema.salarizare set tarifar = 4000, orelucrate = 176 where luna = 3 and anul = 2020");
        // A value with decimals for person 1: the database export must write 175.5, without the
        // trailing zero.
        co().exec("update :schema.salarizare set orelucrate = 175.50 where luna = 3 and anul = 2020 and idpers = " + p1);
        // the second passive person has no pay line of the month
        co().exec("delete from :schema.salarizare where idpers = " + std::to_string(passive[1]));
        // Two rows for person 1 make his nr_intretinuti 2; the others show 0.
        co().exec("insert into :schema.coasigurati (idpers, nume) values (" + p1 + ", 'COPIL UNU'), (" + p1 + ", 'COPIL DOI')");
        co().exec("insert into :schema.banci (denumire) values ('BANCA UNU'); "
                  "insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol) select " + p1 +
                  ", 3, 2020, max(id), 'RO49AAAA0000000000000012' from :schema.banci");
        spor = std::stoll(co().scalar("insert into :schema.sporuri (denumire, modcalcul, permanent) values ('SPOR FIX', 2, false) returning id"));
        // A bonus type that nobody has. Its three columns must still appear, and ahead of SPOR FIX
        // although it was inserted later.
        co().scalar("insert into :schema.sporuri (denumire, modcalcul, permanent) values ('ALT SPOR', 2, false) returning id");
        co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values (" + p1 +
                  ", " + std::to_string(spor) + ", 3, 2020, 0, 200, 0)");
        car = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('CAR') returning id"));
        // Persons 1 and 2 hold the deduction with 350 and 100, person 3 does not. The fund's file
        // therefore has two lines.
        co().exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) values (" + p1 + ", " +
                  std::to_string(car) + ", 3, 2020, 350), (" + p2 + ", " + std::to_string(car) + ", 3, 2020, 100)");
        dm().tSectii.refresh();
        // Leaves the company's month at January 2020 for the test bodies, the same value that
        // past() returns to.
        companyMonth(1, 2020);
    }
    // Writes the company's row in public.scheme_salarii over the setup connection. It does not
    // touch the working month, which is set through dm().setWorkingMonth().
    void companyMonth(int luna, int anul)
    {
        co().setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2 where nume = $3",
                                  {luna, anul, dm().numeSchema});
    }
    // Past pay lines, written while the company's month is October 2019.
    void past(const std::string& sql)
    {
        companyMonth(10, 2019);
        co().exec(sql);
        companyMonth(1, 2020);
    }
    void TearDown() override
    {
        // Removed before the next test's SetUp creates it again, so no export file of one test can
        // be taken for the output of another.
        fs::remove_all(folder);
        // The month is set without regard to what the test left there, so a test that stopped
        // inside past() is covered too.
        companyMonth(1, 2021);
        // Only the fund import test creates these, hence "if exists". The trigger goes first
        // because PostgreSQL refuses to drop a function that a trigger still uses. The base
        // TearDown comes last, as co() is needed up to here.
        co().exec("drop trigger if exists refuz on :schema.persoaneretineri; drop function if exists :schema.refuz_ret()");
        CompanyWindowTest::TearDown();
    }
    // The id of the k-th person of SECTIA A as text, ready to be joined into SQL; k is 0 to 2.
    std::string id(size_t k) { return std::to_string(people[k]); }
    // export.ini of the installation with the given entries ("cN=name|title|value") and options.
    void WriteIni(const std::vector<std::string>& entries, const std::string& options)
    {
        std::string conf = "[Configurari]\r\n", den = "[Denumiri]\r\n", val = "[Valori]\r\n";
        for (const std::string& e : entries) {
            // The name ends at the first "|" and the value starts after the last one; what lies
            // between is the title. "c10=cnp||0" has its bars at 7 and 8, so the title has length
            // 0 and the value is "0".
            const size_t eq = e.find('='), a = e.find('|'), b = e.rfind('|');
            const std::string key = e.substr(0, eq);
            conf += key + "=" + e.substr(eq + 1, a - eq - 1) + "\r\n";
            den += key + "=" + e.substr(a + 1, b - a - 1) + "\r\n";
            val += key + "=" + e.substr(b + 1) + "\r\n";
        }
        // Every option is written, as 1 or 0, so none is left to a default. The check is a plain
        // substring search; the spaces in the argument are only for the reader.
        for (const char* o : kExportOptions) val += std::string(o) + "=" + (options.find(o) != std::string::npos ? "1" : "0") + "\r\n";
        // The temporary stream is closed at the end of this statement, so the ini is complete on
        // disk when the next line of a test reads it.
        std::ofstream(co().folder() + "/export.ini", std::ios::binary) << conf << den << val;
    }
    std::string Export(const std::vector<std::string>& lines, const char* name)
    {
        return WriteExportFile(folder, name, lines);
    }
    // The 21 figures of the working month by the one-person calculation, whole by round().
    std::string WorkingCumulated(long long person)
    {
        std::string sql = "select ";
        // The order must follow the header of the cumulated file. The two overtime columns are
        // added first and rounded once.
        const char* cols[] = {"orelucrate", "min_acord", "min_regie", "zileco", "zilecmu", "zilecmbfunass", "zile_cml",
                              "oresup1 + oresup2", "oresd", "zlp", "sumaco", "suma_cmu", "suma_cma", "suma_cml",
                              "sumaoresuplim", "sumaoresd", "suma_zlp", "primabruta", "salbrut", "numartichete", "salnet"};
        bool first = true;
        for (const char* c : cols) {
            // Builds one text expression with ";" after each figure, the last included, so the
            // result can be put straight at the end of an expected line. PostgreSQL's round() on
            // numeric takes halves away from zero.
            sql += std::string(first ? "" : " || ") + "round(" + c + ")::text || ';'";
            first = false;
        }
        // Asks the server's calculation for one person, so the expected figures of the working
        // month are not fixed numbers. March 2020 is written in and matches SetUp, not a month a
        // test sets later.
        return co().scalar(sql + " from :schema.calcul_stat(-1, 3, 2020, " + std::to_string(person) + ", 0, 1)");
    }

    std::string folder;
    long long sectie = 0, pasivi = 0, spor = 0, car = 0;
    // In the order they were added: people[0] is the person that SetUp renames D'Știrbu, and
    // passive[1] is the one without a pay line.
    std::vector<long long> people, passive;
};

TEST_F(TextExportTest, TheDatabaseExportWithNothingTickedAndEveryOptionOff)
{
    WriteIni({"c1=marca|Marca|0", "c2=nume|Nume|1"}, "");
    rr::data::IniFile ini(co().folder() + "/export.ini");
    ini.write("Valori", "c2", "true");   // not "1": not exported
    // The choice is read back from disk below, so the changed value counts only once it is saved.
    ASSERT_TRUE(ini.save());
    const auto lines = DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())));
    const std::string path = Export(lines, kDatabaseExportFile);
    // With no column ticked, the section, the number of dependants and the address parts still
    // come out. The empty locality and county of persons 2 and 3 keep their separators.
    EXPECT_EQ(ReadBytes(path), Cp1250({
                                   "sectia;nr_intretinuti;adresa;localitate;judet;",
                                   "SECTIA A;2;Str. Lungă nr. 5;Paşcani;Iaşi;",
                                   "SECTIA A;0;Str. ;;;",
                                   "SECTIA A;0;Str. Mare nr. 7 A sector 3 cod postal 700100;;;",
                               }));
    ExpectEvenFields(path, 4);
}

TEST_F(TextExportTest, TheDatabaseExportWithEveryBlockAndThePassiveSection)
{
    // The entries mix stored columns, a date, a yes/no value and two myjson_ keys. c10 has the
    // value 0 and an empty title, so nine of the ten are read as chosen.
    WriteIni({"c1=marca|Marca|1", "c2=nume|Nume; familie|1", "c3=functia|Functia|1", "c4=orelucrate|Ore|1",
              "c5=platestecas|CAS|1", "c6=dataangajarii|Angajat|1", "c7=myjson_zile_st|Zile ST|1",
              "c8=myjson_nu_exista|Absent|1", "c9=orenorma|Norma|1", "c10=cnp||0"},
             "plecati sporuri retineri cont centru");
    const auto choice = ReadExportChoice(ExportIniPath(co().folder()));
    ASSERT_EQ(choice.entries.size(), 9u);
    const auto lines = DatabaseExportLines(dm(), choice);
    const std::string path = Export(lines, kDatabaseExportFile);
    auto lucrat = [&](size_t k) {
        // The norm comes from the server's calculation; trim_scale drops trailing zeros, as the
        // export is expected to do.
        return co().scalar("select trim_scale(orenorma)::text from :schema.calcul_stat(-1, 3, 2020, " + id(k) + ", 0, 1)");
    };
    // The ";" inside the title of c2 becomes ",", otherwise the header would have one field more
    // than the lines. A bonus takes three columns and a deduction two, placed between the ticked
    // columns and the account.
    const std::string head = "sectia;Marca;Nume, familie;Functia;Ore;CAS;Angajat;Zile ST;Absent;Norma;"
                             "ALT SPOR_pr;ALT SPOR_suma;ALT SPOR_ore;SPOR FIX_pr;SPOR FIX_suma;SPOR FIX_ore;"
                             "CAR_pr;CAR_suma;contul;banca;nr_intretinuti;adresa;localitate;judet;centru cost;";
    const std::string pm = "P" + std::to_string(passive[0]);
    // Only one passive person appears, because the other has no pay line this month. Someone
    // without a bonus or deduction gets empty fields, not zeros, while an absent JSON key gives 0.
    // Dates have no leading zeros: 2019-05-02 is written 2/5/2019.
    EXPECT_EQ(ReadBytes(path),
              Cp1250({head,
                      "PASIVI;" + pm + ";NUME4;;176;True;;0;0;;;;;;;;;;;;0;Str. ;;;;",
                      "SECTIA A;12;D'Știrbu;sef, tura;175.5;True;15/1/2020;0;0;" + lucrat(0) +
                          ";;;;0;200;0;0;350;RO49AAAA0000000000000012;BANCA UNU;2;Str. Lungă nr. 5;Paşcani;Iaşi;CC UNU;",
                      "SECTIA A;0013;NUME2;;176;False;2/5/2019;0;0;" + lucrat(1) +
                          ";;;;;;;0;100;;;0;Str. ;;;;",
                      "SECTIA A;3;NUME3;;176;False;2/3/2020;0;0;" + lucrat(2) +
                          ";;;;;;;;;;;0;Str. Mare nr. 7 A sector 3 cod postal 700100;;;;"}))
        << ReadBytes(path);
    // The header, one passive person and the three of SECTIA A.
    ExpectEvenFields(path, 5);

    // plecati off: the passive section is left out.
    WriteIni({"c1=marca|Marca|1"}, "");
    const auto off = DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())));
    ASSERT_EQ(off.size(), 4u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(off[1].rfind("SECTIA A;12;", 0), 0u);
}

TEST_F(TextExportTest, TheDatabaseExportRefusesANameNoQueryHasAndAJsonValueThatIsNoNumber)
{
    // No query has a column of this name, so the export must stop. The message has to give both
    // the name and its entry c7, so that the user can find it in the ini.
    WriteIni({"c1=marca|Marca|1", "c7=nu_e_coloana|X|1"}, "");
    try {
        DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())));
        ADD_FAILURE() << "no error";
    } catch (const ExportError& e) {
        EXPECT_NE(std::string(e.what()).find("\"nu_e_coloana\" (c7"), std::string::npos) << e.what();
    }
    // A key's value with decimals takes the one rounding, one that is no number stops the
    // export naming the person and the key (the passive section's stored pay line here).
    co().exec("update :schema.salarizare set myjson = '{\"zile\":\"12.5\",\"net\":\"-2.5\"}' where idpers = " +
              std::to_string(passive[0]));
    WriteIni({"c1=myjson_zile|Z|1", "c2=myjson_net|N|1", "c3=myjson_lipsa|L|1"}, "plecati");
    auto lines = DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())));
    ASSERT_EQ(lines.size(), 5u);
    // Halves round away from zero: 12.5 gives 13 and -2.5 gives -3. The missing key lipsa gives 0,
    // and the last 0 is the number of dependants.
    EXPECT_EQ(lines[1].rfind("PASIVI;13;-3;0;0;", 0), 0u) << lines[1];
    co().exec("update :schema.salarizare set myjson = '{\"zile\":\"doi\"}' where idpers = " + std::to_string(passive[0]));
    try {
        DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())));
        ADD_FAILURE() << "no error";
    } catch (const ExportError& e) {
        // The message quotes the value, the key without its myjson_ prefix and the person.
        EXPECT_NE(std::string(e.what()).find("\"doi\" a cheii zile pentru NUME4 PRENUME4"), std::string::npos) << e.what();
    }
    // Building lines writes nothing, so neither the failed nor the successful calls above may
    // leave a file.
    EXPECT_FALSE(fs::exists(folder + "/" + kDatabaseExportFile));
}

TEST_F(TextExportTest, TheCumulatedExportInJanuaryAndInMarch)
{
    const std::string p1 = id(0);
    // Gives only person 1 stored lines for January and February. The decimals are there to test
    // rounding on past months, including a negative half.
    past("insert into :schema.salarizare (idpers, luna, anul, orelucrate, oresup1, oresup2, sumaoresuplimentare, "
              "salbrut, salnet, zileco) values (" + p1 + ", 1, 2020, 160.5, 2, 3, 100.5, 4000.5, 2500.49, 1), (" + p1 +
              ", 2, 2020, -2.5, 0, 0, 0, 0, 0, 0)");
    const std::string z = "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;";
    auto lines = CumulatedExportLines(dm());
    std::string path = Export(lines, kCumulatedExportFile);
    std::string header = "sectia;nume;cnp;marca;functia;";
    // The same 21 titles repeat for each month from January to the working month, with the month's
    // number at the end.
    for (int m = 1; m <= 3; ++m)
        for (const char* t : {"ore lucrate_", "minute acord_", "minute regie_", "zile odihna_", "zile medical unitate_",
                              "zile medical asig_", "zile sarcina_", "ore suplimentare_", "ore sd_", "zile libere platite_",
                              "suma odihna_", "suma medical unitate_", "suma medical asigurari_", "suma sarcina_",
                              "suma ore suplimantare_", "suma ore sd_", "suma zlp_", "suma prime_", "suma brut_",
                              "numar_tichete_", "net_"})
            header += t + std::to_string(m) + ";";
    // From the stored line: 160.5 to 161, overtime 2 + 3 = 5, 100.5 to 101, 4000.5 to 4001 and
    // 2500.49 to 2500. In February -2.5 becomes -3.
    const std::string jan = "161;0;0;1;0;0;0;5;0;0;0;0;0;0;101;0;0;0;4001;0;2500;";
    const std::string feb = "-3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;";
    const std::string pm0 = "P" + std::to_string(passive[0]), pm1 = "P" + std::to_string(passive[1]);
    // Unlike the database export, this one lists both passive people, even the one without a pay
    // line, whose months are all zeros. An empty cnp or functia is written as one space. Stored
    // lines feed the past months, the calculation feeds March.
    EXPECT_EQ(ReadBytes(path),
              Cp1250({header,
                      "PASIVI;NUME4 PRENUME4;1800101000004;" + pm0 + "; ;" + z + z + WorkingCumulated(passive[0]),
                      "PASIVI;NUME5 PRENUME5;1800101000005;" + pm1 + "; ;" + z + z + z,
                      "SECTIA A;D'Știrbu Țonel;1800101000001;12;sef, tura;" + jan + feb + WorkingCumulated(people[0]),
                      "SECTIA A;NUME2 PRENUME2; ;0013; ;" + z + z + WorkingCumulated(people[1]),
                      "SECTIA A;NUME3 PRENUME3;1800101000003;3; ;" + z + z + WorkingCumulated(people[2])}))
        << ReadBytes(path);
    ExpectEvenFields(path, 6);

    // Moving the working month to January leaves one block of figures, so the expected header is
    // the March one cut just before its second block.
    dm().setWorkingMonth(1, 2020);
    co().exec("update :schema.salarizare set orelucrate = 100.5, oresup1 = 1, oresup2 = 1.5 where luna = 1 and anul = 2020");
    lines = CumulatedExportLines(dm());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], header.substr(0, header.find("ore lucrate_2;")));
    // the live calculation of January: 100.5 hours and 2.5 overtime hours round away from zero
    EXPECT_EQ(lines[3].rfind("SECTIA A;D'Știrbu Țonel;1800101000001;12;sef, tura;101;0;0;", 0), 0u) << lines[3];
    EXPECT_EQ(lines[3].substr(0, lines[3].size()).find(";3;0;0;"), lines[3].find(";3;0;0;")) << lines[3];
}

TEST_F(TextExportTest, TheContributionsExportOfMarch2020)
{
    const std::string p1 = id(0), p3 = id(2);
    // The hours are chosen around the rounding of days at 8 hours a day: 172 / 8 = 21.5 gives 22,
    // 170 / 8 = 21.25 gives 21. December has only 2.5 leave days, which give 3. November 2019 is
    // left out on purpose to show a gap.
    past("insert into :schema.salarizare (idpers, luna, anul, orelucrate, baza_cas, cas, baza_sanatate, cass, "
              "baza_somaj, somaj, zileco) values "
              "(" + p1 + ", 2, 2020, 172, 1000.5, 250.49, 1000, 100, 0, 0, 0), "
              "(" + p1 + ", 1, 2020, 170, 0, 0, 0, 0, 0, 0, 0), "
              "(" + p1 + ", 12, 2019, 0, 0, 0, 0, 0, 0, 0, 2.5), "
              "(" + p1 + ", 10, 2019, 8, 2000, 500, 2000, 200, 10.5, 0.5, 0), "
              "(" + p3 + ", 2, 2020, 100, 0, 0, 0, 0, 0, 0, 3)");   // no hours a day: the leave days only
    const auto lines = ContributionsExportLines(dm());
    const std::string path = Export(lines, kContributionsExportFile);
    auto working = [&](long long person) {
        // Days are the worked hours divided by the hours a day, rounded, plus each kind of leave
        // rounded on its own before adding. With orepezi = 0 the hours part is 0, which also
        // avoids a division by zero. The cast to bigint removes any decimals from the text.
        return co().scalar("select '3;2020;' || (case when p.orepezi > 0 then floor((coalesce(c.orelucrate,0) + "
                           "coalesce(c.ore_invoire_retribuite,0) + coalesce(c.orestopproductie,0)) / p.orepezi + 0.5) "
                           "else 0 end + round(coalesce(c.zileco,0)) + round(coalesce(c.zilecmu,0)) + "
                           "round(coalesce(c.zilecmbfunass,0)) + round(coalesce(c.zilecmfambp,0)) + "
                           "round(coalesce(c.zilecmriscu,0)) + round(coalesce(c.zlp,0)) + round(coalesce(c.zile_st,0)) + "
                           "round(coalesce(c.zile_crestere_copil,0)))::bigint || ';' || round(c.baza_cas) || ';' || "
                           "round(c.cas) || ';' || round(c.baza_sanatate) || ';' || round(c.cass) || ';' || "
                           "round(c.baza_somaj) || ';' || round(c.somaj) || ';' from :schema.calcul_stat(-1, 3, 2020, " +
                           std::to_string(person) + ", 0, 1) c join :schema.personal p on p.id = c.idpers");
    };
    const std::string z = "0;0;0;0;0;0;0;0;0;";
    const std::string a = "SECTIA A;D'Știrbu Țonel;1800101000001;12;sef, tura;";
    const std::string b = "SECTIA A;NUME2 PRENUME2; ;0013; ;";
    const std::string c = "SECTIA A;NUME3 PRENUME3;1800101000003;3; ;";
    const std::string pa = "PASIVI;NUME4 PRENUME4;1800101000004;P" + std::to_string(passive[0]) + "; ;";
    const std::string pb = "PASIVI;NUME5 PRENUME5;1800101000005;P" + std::to_string(passive[1]) + "; ;";
    // Six lines a person: the five months before the working month, newest first, then the working
    // month. A month without a pay line has zeros even for luna and anul. Person 3 shows 3 days
    // for February, since his 100 hours cannot be turned into days.
    EXPECT_EQ(ReadBytes(path),
              Cp1250({"sectia;nume;cnp;marca;functia;luna;anul;zile cotizare;baza CAS;contributie CAS;baza CASS;"
                      "contributie CASS;baza Somaj;contribuitie Somaj;",
                      pa + z, pa + z, pa + z, pa + z, pa + z, pa + working(passive[0]),
                      pb + z, pb + z, pb + z, pb + z, pb + z, pb + z,
                      a + "2;2020;22;1001;250;1000;100;0;0;", a + "1;2020;21;0;0;0;0;0;0;", a + "12;2019;3;0;0;0;0;0;0;",
                      a + z, a + "10;2019;1;2000;500;2000;200;11;1;", a + working(people[0]),
                      b + z, b + z, b + z, b + z, b + z, b + working(people[1]),
                      c + "2;2020;3;0;0;0;0;0;0;", c + z, c + z, c + z, c + z, c + working(people[2])}))
        << ReadBytes(path);
    // The header and six lines for each of the five people.
    ExpectEvenFields(path, 31);
}

TEST_F(TextExportTest, TheFundFileOutAndBack)
{
    const auto lines = CarExportLines(dm(), car);
    ASSERT_EQ(lines.size(), 2u);
    // The marca is right-aligned in 6 characters and the amount in 8, without a separator.
    EXPECT_EQ(lines[0], "    12     350");   // D'Știrbu before NUME2 by name
    EXPECT_EQ(lines[1], "    13     100");   // 0013 written as 13
    const std::string path = Export(lines, kCarFileName);
    EXPECT_EQ(ReadBytes(path), "    12     350\r\n    13     100\r\n");

    // Back: 12 as written, 13 by its value (0013 alone has it).
    co().exec("update :schema.persoaneretineri set suma = 1, procent = 5 where idretinere = " + std::to_string(car));
    const auto r = CarImport(dm(), car, path);
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.unmatched.empty());
    EXPECT_EQ(co().scalar("select string_agg(idpers || ':' || suma || ':' || procent, ',' order by idpers) from "
                          ":schema.persoaneretineri where luna = 3 and anul = 2020 and idretinere = " + std::to_string(car)),
              id(0) + ":350:0," + id(1) + ":100:0");
}

TEST_F(TextExportTest, TheFundImportCases)
{
    const std::string c = std::to_string(car);
    // Covers the deductions of every person and month, so a refused import is also caught if it
    // touches another month. The id at the end of the ordering keeps the text stable when the
    // other keys are equal.
    auto snapshot = [&] {
        return co().scalar("select string_agg(idpers || ':' || luna || ':' || idretinere || ':' || suma || ':' || procent, ',' "
                           "order by idpers, luna, idretinere, id) from :schema.persoaneretineri");
    };
    past("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) values (" + id(2) + ", " + c +
         ", 2, 2020, 77)");   // another month: kept
    // Replaces the same file at each call and returns its path; the stream is closed before the
    // import opens it.
    auto file = [&](const std::string& bytes) {
        const std::string p = folder + "/fond.txt";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    };
    // unknown marca named; 0012 against 12; 3 twice: the later amount; the holder of the
    // deduction (12) keeps one row with procent 0.
    const auto r = CarImport(dm(), car, file("   999      10\r\n  0012     400\n     3      20\r     3      30\r\n"));
    // Counts people, not lines: of four lines one has no match and two are for the same person.
    // The lone CR after the amount 20 must also end a line.
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.unmatched.size(), 1u);
    EXPECT_EQ(r.unmatched[0], "999");
    EXPECT_NE(CarImportMessage(r).find("999"), std::string::npos);
    // Person 2 is not in the file and keeps his 100; person 3 had no row this month and gets one
    // with 30, the later amount.
    EXPECT_EQ(co().scalar("select string_agg(idpers || ':' || suma || ':' || procent, ',' order by idpers) from "
                          ":schema.persoaneretineri where luna = 3 and anul = 2020 and idretinere = " + c),
              id(0) + ":400:0," + id(1) + ":100:0," + id(2) + ":30:0");

    // a bad amount on line 3: refused whole, naming the line
    const std::string before = snapshot();
    try {
        // The first two lines are valid, so an import that wrote line by line would already have
        // changed them before reaching 1x5.
        CarImport(dm(), car, file("    12       1\r\n    13       2\r\n     3     1x5\r\n"));
        ADD_FAILURE() << "no error";
    } catch (const CarError& e) {
        EXPECT_NE(std::string(e.what()).find("Linia 3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), before);

    // a trigger refusing the second insert: nothing changed
    co().exec("create function :schema.refuz_ret() returns trigger language plpgsql as $$ begin "
              "if new.suma = 2 then raise exception 'rand refuzat'; end if; return new; end $$; "
              "create trigger refuz before insert on :schema.persoaneretineri for each row execute function :schema.refuz_ret()");
    try {
        // The amount 2 on the second line sets off the trigger after the first person's row was
        // accepted. The unchanged snapshot shows that this earlier work is undone as well.
        CarImport(dm(), car, file("    12       1\r\n    13       2\r\n     3       3\r\n"));
        ADD_FAILURE() << "no error";
    } catch (const CarError& e) {
        // The server's own text must reach the user through the CarError.
        EXPECT_NE(std::string(e.what()).find("rand refuzat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TextExportTest, TheFundExportRefusesANumberItCannotWrite)
{
    // Seven digits do not fit the six characters of the marca. The export must refuse rather than
    // shift or cut the column, and name the person concerned.
    co().exec("update :schema.personal set marca = '1234567' where id = " + id(1));
    try {
        CarExportLines(dm(), car);
        ADD_FAILURE() << "no error";
    } catch (const CarError& e) {
        EXPECT_NE(std::string(e.what()).find("NUME2 PRENUME2"), std::string::npos) << e.what();
    }
    // A marca with a letter is refused too, since the file holds it as a number.
    co().exec("update :schema.personal set marca = 'A12' where id = " + id(1));
    EXPECT_THROW(CarExportLines(dm(), car), CarError);
}

// Handed to RunningProgram, so that the program under test knows the forms its menus open.
void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
}

// The next folder or file dialog answered with the path.
void AnswerFileDialog(const std::string& path)
{
    // Only arranges the answer, so it must be called before the action that opens the dialog. The
    // path is captured by value because the handler runs after this function has returned.
    rr::test::whenShown<QFileDialog>([path](QFileDialog& dialog) {
        const fs::path p(path);
        // For a file the dialog is pointed at its parent folder, and the full path goes into the
        // name field in either case.
        dialog.setDirectory(QString::fromStdString(fs::is_directory(p) ? p.string() : p.parent_path().string()));
        if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) edit->setText(QString::fromStdString(p.string()));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own checks still run.
        static_cast<QDialog&>(dialog).accept();
        // Those checks leave the dialog open when they reject the path; reporting it here gives a
        // clear cause.
        if (dialog.isVisible()) ADD_FAILURE() << "file dialog open: " << dialog.selectedFiles().join("|").toStdString();
    });
}

TEST_F(TextExportTest, TheModulesMenuWritesTheFourFilesIntoTheChosenFolder)
{
    WriteIni({"c1=marca|Marca|1", "c2=nume|Nume|1"}, "sporuri");
    rr::test::RunningProgram program(co(), RegisterForms);
    bool ran = false;
    rr::test::whenShown<TfModule>([&](TfModule& menu) {
        // Replaces the question of which deduction to use with the fixture's one, so no further
        // dialog needs an answer.
        menu.setDeductionPicker([this]() -> std::optional<long long> { return car; });
        for (const char* b : {"3", "D", "K", "G", "H"}) EXPECT_TRUE(menu.button(b)->isEnabled()) << b;
        rr::test::screenshot(menu, "module-exporturi");
        // 3: the chooser first, then the folder
        rr::test::whenShown<Tfselcampuri>([&](Tfselcampuri& chooser) {
            rr::test::screenshot(chooser, "tfselcampuri");
            // Set up before the chooser is accepted, because accepting it is what leads to the
            // folder dialog.
            AnswerFileDialog(folder);
            chooser.accept();
        });
        menu.button("3")->ActionExecute();
        // Lets the export finish before the next answer is prepared, so that an answer cannot go
        // to the wrong dialog.
        rr::test::settle();
        AnswerFileDialog(folder);
        menu.button("D")->ActionExecute();
        rr::test::settle();
        AnswerFileDialog(folder);
        menu.button("K")->ActionExecute();
        rr::test::settle();
        AnswerFileDialog(folder);
        menu.button("G")->ActionExecute();
        rr::test::settle();
        // H: the fund's file back, 12 with a new amount
        std::ofstream(folder + "/fond.txt", std::ios::binary) << "    12     410\r\n   777       5\r\n";
        AnswerFileDialog(folder + "/fond.txt");
        menu.button("H")->ActionExecute();
        rr::test::settle();
        // Set after the last step; without the check below, a menu that never opened would go
        // unnoticed.
        ran = true;
        // Closes the menu so that the click that opened it can return.
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    program.clickMenuButton(9);
    rr::test::settle();
    ASSERT_TRUE(ran);
    // The expected lines are computed now, after the import changed an amount. The ini does not
    // switch on retineri, so the database file has no deduction column for that to affect.
    EXPECT_EQ(ReadBytes(folder + "/" + kDatabaseExportFile),
              Cp1250(DatabaseExportLines(dm(), ReadExportChoice(ExportIniPath(co().folder())))));
    EXPECT_EQ(ReadBytes(folder + "/" + kCumulatedExportFile), Cp1250(CumulatedExportLines(dm())));
    EXPECT_EQ(ReadBytes(folder + "/" + kContributionsExportFile), Cp1250(ContributionsExportLines(dm())));
    // Still 350, because this file was written before the import set the new amount.
    EXPECT_EQ(ReadBytes(folder + "/" + kCarFileName), "    12     350\r\n    13     100\r\n");
    EXPECT_EQ(co().scalar("select suma from :schema.persoaneretineri where luna = 3 and anul = 2020 and idpers = " + id(0)),
              "410");
    const auto texts = dialogs.texts();
    ASSERT_FALSE(texts.empty());
    // The last message shown is the import's, and it must name the marca that matched nobody.
    EXPECT_NE(texts.back().find("777"), std::string::npos) << texts.back();
}

// The visitor may read but not change the month's deductions: the server refuses the import
// and nothing changes.
TEST(FundImportAsVisitor, IsRefusedByTheServer)
{
    // Opens a company of its own, because the fixture's runs as a payroll clerk.
    rr::test::OpenCompany visitor("carvizitator", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
    const long long section = visitor.addSection("SECTIA V");
    const auto people = visitor.addEmployees(section, 2);
    const std::string car = visitor.scalar("insert into :schema.retineri (denumire) values ('CAR') returning id");
    const rr::data::Tdm& d = visitor.dm();
    // Uses the month the company opened with, as this test sets none. The import works on the same
    // one.
    visitor.exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) values (" +
                 std::to_string(people[0]) + ", " + car + ", " + std::to_string(d.lunaCurenta) + ", " +
                 std::to_string(d.anulCurent) + ", 50)");
    const std::string path = visitor.folder() + "/fond.txt";
    // 1 and 2 are the numbers the two new employees get, so both lines match and the refusal comes
    // from writing, not from an unknown marca.
    std::ofstream(path, std::ios::binary) << "     1     300\r\n     2     400\r\n";
    try {
        CarImport(visitor.dm(), std::stoll(car), path);
        ADD_FAILURE() << "no error";
    } catch (const CarError& e) {
        EXPECT_NE(std::string(e.what()).find("nu s-a schimbat nimic"), std::string::npos) << e.what();
    }
    // One row with 50 means that the existing amount was kept and that the second person got no
    // row.
    EXPECT_EQ(visitor.scalar("select string_agg(idpers || ':' || suma, ',') from :schema.persoaneretineri"),
              std::to_string(people[0]) + ":50");
}

} // namespace
