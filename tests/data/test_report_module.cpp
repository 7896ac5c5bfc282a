// The report data module: the scroll rules of the teams and compartments that drive the
// organisation window, on a real company; and the dBASE tables, whose files are written here
// and read back by an independent reader (python3-dbfread), or written by an independent
// writer and read here.

#include "test_rules_fixture.h"

#include "data/DbfTable.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace rr::data;
using rr::test::FakeForm;
using rr::test::RulesTest;

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- the organisation window

class ReportModule : public RulesTest {
protected:
    // The statement passed in starts with the bare table name, because "insert into " and the
    // schema prefix are put in front of it, and it must not have a returning clause of its own.
    // With "sectii (denumire, tip) values ('Atelier', 1)" the new row's id comes back as text and
    // is turned into a number.
    long long insert(const std::string& sql, const std::vector<Value>& params)
    {
        return std::stoll(scalar("insert into " + prefix() + sql + " returning id", params));
    }
};

// Each case moves the cursor of the teams query and then looks at what the scroll wrote to the
// fake window; the test calls no rule directly. The last part repeats a move with another window
// active and expects no effect.
TEST_F(ReportModule, TheTeamsDriveThePeopleTheLabelsAndTheButtonsOfTheOrganisationWindow)
{
    const long long section = insert("sectii (denumire, tip) values ('Atelier', 1)", {});
    const long long compartment = insert("compartimente (idsectie, denumire, cod) values ($1, 'Montaj', 'M')", {section});
    // The foreman is given as a plain id: 0 stands for none, and an id without a person is
    // accepted too, which the last team relies on.
    auto team = [&](const char* name, const char* code, int tip, long long foreman) {
        return insert("formatii (idcompartiment, denumire, cod, tip, idsef) values ($1, $2, $3, $4, $5)",
                      {compartment, name, code, tip, foreman});
    };
    const long long big = team("Echipa mare", "EM", 1, 0);
    const long long empty = team("Goala", "G", 1, 0);
    // Beta is stored before Alfa, here and in the link table below, while the label is expected as
    // "Alfa (A1), Beta (B1)". A list in insertion order would therefore fail.
    const long long beta = team("Beta", "B1", 0, 0);
    const long long alfa = team("Alfa", "A1", 0, 0);
    const long long ghost = team("Fantoma", "F", 0, 99999);
    auto person = [&](const char* nume, const char* prenume, long long formatie) {
        return insert("personal (nume, prenume, idsectie, idformatie, idcompartiment) values ($1, $2, $3, $4, $5)",
                      {nume, prenume, section, formatie, compartment});
    };
    const long long foreman = person("Pop", "Ion", alfa);
    person("Avram", "Ana", alfa);
    person("Zaharia", "Zeno", beta);
    // Team and foreman refer to each other, so the team is stored first with idsef 0, the person
    // is added with the team's id, and the team is then pointed at the person.
    dm().db.execParams("update " + prefix() + "formatii set idsef = $1 where id = $2", {foreman, alfa});
    for (long long direct : {beta, alfa})
        dm().db.execParams("insert into " + prefix() + "formatiiformatii (idindirecti, iddirecti) values ($1, $2)",
                           {big, direct});

    FakeForm& brask = activate("fBrask");
    Query& teams = extra().qFormatii;
    // The query is closed before its parameter changes and opened again after it, so that the rows
    // are those of the compartment just made: the five teams above.
    teams.close();
    teams.paramByName("idcompartiment") = compartment;
    teams.open();
    ASSERT_EQ(teams.recordCount(), 5);

    struct Case {
        const char* what;
        long long team;
        std::string label6, foremanBox, formula, foremanChoice, people;
    } cases[] = {
        {"an indirect team lists its direct teams", big, "Alfa (A1), Beta (B1)", "", "true", "false", ""},
        {"an indirect team without direct teams", empty, "", "", "true", "false", ""},
        {"a direct team shows its foreman", alfa, "", "Pop Ion", "false", "true", "Avram Ana/Atelier Pop Ion/Atelier "},
        {"a direct team without a foreman", beta, "", "", "false", "true", "Zaharia Zeno/Atelier "},
        {"a foreman who is no employee", ghost, "", "", "false", "true", ""},
    };
    // Both texts are set to "stale" before every move, so a rule that leaves one untouched fails
    // even where the expected text is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brask.properties["Label6.Caption"] = "stale";
        brask.properties["Edit1.Text"] = "stale";
        ASSERT_TRUE(teams.locate("id", {c.team}));
        EXPECT_EQ(brask.text("Label6.Caption"), c.label6);
        EXPECT_EQ(brask.text("Edit1.Text"), c.foremanBox);
        EXPECT_EQ(brask.text("jxff.Enabled"), c.formula);
        EXPECT_EQ(brask.text("jxfm.Enabled"), c.foremanChoice);
        // An indirect team still has to leave this query open, just without rows; a closed query
        // would fail here before the names are compared.
        Query& people = extra().qPersoaneFormatii;
        ASSERT_TRUE(people.active());
        // Each person adds "name/section " with a trailing blank, so team Alfa gives "Avram
        // Ana/Atelier Pop Ion/Atelier ". Pop was stored before Avram, so the order of the names is
        // checked as well.
        std::string names;
        for (people.first(); !people.eof(); people.next())
            names += people.field("denumire").asString() + "/" + people.field("sectie").asString() + " ";
        EXPECT_EQ(names, c.people);
    }
    EXPECT_FALSE(dm().qManevra2.active());
    EXPECT_FALSE(dm().qManevra3.active());

    // From another window the organisation window is left alone.
    ASSERT_TRUE(teams.locate("id", {alfa}));
    // The calls are cleared after the other window is activated, so what is recorded from here on
    // comes from the move alone. The cursor was put on Alfa first, which gives the people query
    // rows that a wrong refresh would replace.
    activate("fEPersonal");
    brask.calls.clear();
    const std::string before = extra().qPersoaneFormatii.sql();
    ASSERT_TRUE(teams.locate("id", {big}));
    EXPECT_TRUE(brask.calls.empty()) << ::testing::PrintToString(brask.members());
    // The team moved to has no people of its own, so a query run again for it would have no Avram
    // to show.
    EXPECT_EQ(extra().qPersoaneFormatii.field("denumire").asString(), "Avram Ana") << "the people of the last team stay";
    EXPECT_EQ(extra().qPersoaneFormatii.sql(), before);
}

// The compartment's scroll is checked in the same way: one compartment with two teams and two
// people, and one with neither, whose label and list must come out empty instead of keeping those
// of the first.
TEST_F(ReportModule, TheCompartmentsDriveTheirPeopleAndTheirTeams)
{
    const long long section = insert("sectii (denumire, tip) values ('Atelier', 1)", {});
    const long long montaj = insert("compartimente (idsectie, denumire, cod) values ($1, 'Montaj', 'M')", {section});
    const long long vopsit = insert("compartimente (idsectie, denumire, cod) values ($1, 'Vopsit', 'V')", {section});
    const long long beta = insert("formatii (idcompartiment, denumire, cod, tip) values ($1, 'Beta', 'B1', 0)", {montaj});
    const long long alfa = insert("formatii (idcompartiment, denumire, cod, tip) values ($1, 'Alfa', 'A1', 0)", {montaj});
    for (long long t : {beta, alfa})
        dm().db.execParams("insert into " + prefix() + "compartimenteformatii (idcompartiment, iddirecti) values ($1, $2)",
                           {montaj, t});
    // The people go in as Pop, then Avram, and are expected the other way round, so the query has
    // to sort them by name.
    for (const char* nume : {"Pop", "Avram"})
        insert("personal (nume, prenume, idsectie, idcompartiment) values ($1, 'X', $2, $3)", {nume, section, montaj});

    FakeForm& brask = activate("fBrask");
    // Switched off once, before the loop. The first case thus shows that the scroll switches it
    // on, and the second that a compartment without people or teams does not switch it off.
    brask.properties["jxfc.Enabled"] = false;
    Query& compartments = extra().qCompartimente;
    compartments.close();
    compartments.paramByName("idsectie") = section;
    compartments.open();
    struct Case {
        long long compartment;
        std::string label5, people;
    } cases[] = {{montaj, "Alfa (A1), Beta (B1)", "Avram X, Pop X, "}, {vopsit, "", ""}};
    for (const auto& c : cases) {
        brask.properties["Label5.Caption"] = "stale";
        ASSERT_TRUE(compartments.locate("id", {c.compartment}));
        EXPECT_EQ(brask.text("Label5.Caption"), c.label5) << c.compartment;
        EXPECT_EQ(brask.text("jxfc.Enabled"), "true");
        std::string names;
        Query& people = extra().qPersoaneCompartimente;
        for (people.first(); !people.eof(); people.next()) names += people.field("denumire").asString() + ", ";
        EXPECT_EQ(names, c.people);
    }
}

// ---------------------------------------------------------------- dBASE tables

class TempFolder {
public:
    // The stem keeps the folders of the tests in one process apart, and the process id those of
    // runs at the same time. Process ids come round again, so whatever an earlier run left under
    // the same name is deleted before the folder is made.
    explicit TempFolder(const std::string& stem)
        : path_(fs::temp_directory_path() / ("rr-dbf-" + stem + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Everything below the folder goes with it, so paths taken from it are good only as long as
    // the object lives. In the tests it is declared before the tables, which makes it the last to
    // be destroyed.
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Error output is joined to normal output, so a Python traceback ends up in the returned text and
// shows in the failed comparison. The exit status is not reported: a script that prints nothing on
// success is checked by comparing with "".
std::string run(const std::string& command)
{
    std::string out;
    // pclose is the deleter, so the pipe is closed and the child waited for on leaving the
    // function; a null pipe from a failed popen is not passed to it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "cannot run " + command;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
    return out;
}

// The python of the system, which has the Debian package python3-dbfread.
const char* const kPython = "PYTHONIOENCODING=utf-8 /usr/bin/python3";

// What dbfread reads from a file: its character set, its columns, each record as Python shows
// its values, and each record's bytes as they stand in the file (numbers keep their blanks).
std::string readWithDbfread(const fs::path& file)
{
    const fs::path script = file.parent_path() / "read_dbf.py";
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before Python starts. The script reads the file twice: once for decoded
    // values, once for raw bytes. The raw bytes are decoded as latin-1, one character per byte,
    // and printed as UTF-8, so the byte AA appears as C2 AA in the expected texts.
    std::ofstream(script) << R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
print("encoding=" + t.encoding)
print("fields=" + " ".join("%s:%s:%d:%d" % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))
for r in t.records:
    print("|".join("%s=%r" % (k, v) for k, v in r.items()))
raw = dbfread.DBF(sys.argv[1], load=True, raw=True)
for r in raw.records:
    print("raw|" + "|".join("%s=[%s]" % (k, v.decode("latin-1")) for k, v in r.items()))
)";
    return run(std::string(kPython) + " " + script.string() + " " + file.string());
}

// Binary mode keeps every byte as it is, so sizes and contents can be compared exactly. A file
// that cannot be opened gives an empty string, not an error.
std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file is built byte by byte in Python, without the table class, so a mistake shared by its
// reading and writing code cannot hide. The test then reads it through the fields, through
// single-column lookups and through a filter, and finally checks that its size is unchanged.
TEST(DbfTable, AMinutesFileOfTheOutsideTimeSystemIsRead)
{
    TempFolder folder("mindbf");
    // An independent writer: a dBASE III file as a DOS program leaves it, upper-case names,
    // Windows-1250 texts and one record marked deleted.
    const fs::path writer = folder / "write_dbf.py";
    // Numbers are padded on the left and other values on the right to the column's width, as the
    // reader must expect. The third row has empty numbers, an empty date and "?" as its logical
    // value, which all have to read as null.
    std::ofstream(writer) << R"(import struct, sys
fields = [("LUNA", "N", 2, 0), ("ANUL", "N", 4, 0), ("MARCA", "C", 10, 0), ("NUME", "C", 30, 0),
          ("MIN_ACORD", "N", 12, 2), ("RANDAMENT", "N", 8, 2), ("VALMINAC", "N", 12, 0), ("ACTIV", "L", 1, 0),
          ("DATA", "D", 8, 0)]
rows = [(b" ", [5, 2024, "101", "Ştefănescu Ţugui", "1234.50", "97.25", "4500", "T", "20240531"]),
        (b"*", [5, 2024, "102", "Şters", "1.00", "1.00", "1", "F", "20240531"]),
        (b" ", [4, 2024, "103", "Ionică", "", "", "", "?", ""])]
reclen = 1 + sum(f[2] for f in fields)
header = struct.pack("<B3BIHH20x", 3, 124, 6, 1, len(rows), 32 + 32 * len(fields) + 1, reclen)
header = header[:29] + bytes([0xC8]) + header[30:]
out = bytearray(header)
for name, kind, width, dec in fields:
    out += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), width, dec)
out += b"\r"
for flag, values in rows:
    out += flag
    for (name, kind, width, dec), v in zip(fields, values):
        text = str(v).encode("cp1250")
        out += text.rjust(width) if kind == "N" else text.ljust(width)
out += b"\x1a"
open(sys.argv[1], "wb").write(out)
)";
    ASSERT_EQ(run(std::string(kPython) + " " + writer.string() + " " + (folder / "MIN.DBF").string()), "");

    // The file on disk is MIN.DBF and the table asks for min.dbf, so on a case-sensitive file
    // system the name has to be matched regardless of case.
    DbfTable t("tMindbf", "min.dbf", folder.path().string());
    t.open();
    ASSERT_EQ(t.recordCount(), 2) << "the deleted record is left out";
    // The type follows from the column's decimals: LUNA is N with none and becomes an integer,
    // MIN_ACORD is N with two and becomes a decimal number.
    EXPECT_EQ(t.field("luna").type(), FieldType::Integer);
    EXPECT_EQ(t.field("min_acord").type(), FieldType::Numeric);
    EXPECT_EQ(t.field("activ").type(), FieldType::Boolean);
    EXPECT_EQ(t.field("data").type(), FieldType::Date);
    EXPECT_EQ(t.field("nume").asString(), "Ştefănescu Ţugui");
    EXPECT_EQ(t.field("marca").asString(), "101");
    // The decimal drops the trailing zero of the stored "1234.50"; the column lookup further down
    // keeps both decimals and gives "1234.50".
    EXPECT_EQ(t.field("min_acord").asDecimal().toString(), "1234.5");
    EXPECT_EQ(t.field("randament").text(), "97.25");
    EXPECT_EQ(t.field("valminac").asInteger(), 4500);
    EXPECT_TRUE(t.field("activ").asBoolean());
    EXPECT_EQ(t.field("data").asDate(), (Date{2024, 5, 31}));
    t.next();
    EXPECT_EQ(t.field("nume").asString(), "Ionică");
    for (const char* blank : {"min_acord", "randament", "valminac", "activ", "data"})
        EXPECT_TRUE(t.field(blank).isNull()) << blank;

    // One column looked up alone (its name in any case; the table open or not) gives each
    // record's value as the table's field gives it: the deleted record left out, the code page
    // read, an empty value "".
    using Texts = std::vector<std::string>;
    EXPECT_EQ(t.columnTexts("NUME"), (Texts{"Ştefănescu Ţugui", "Ionică"}));
    EXPECT_EQ(t.columnTexts("min_acord"), (Texts{"1234.50", ""}));
    EXPECT_EQ(t.columnTexts("data"), (Texts{"2024-05-31", ""}));
    // This table object is not opened at all, yet it gives the same two values and also leaves out
    // the deleted 102.
    EXPECT_EQ(DbfTable("tMindbf", "min.dbf", folder.path().string()).columnTexts("marca"), (Texts{"101", "103"}));
    // An unknown column and a missing file both raise an error, so neither can be taken for a
    // column without values.
    EXPECT_THROW(t.columnTexts("marcaa"), DbError);
    EXPECT_THROW(DbfTable("tLipsa", "lipsa.dbf", folder.path().string()).columnTexts("marca"), DbError);

    // The import's filter: the rows of the working month.
    t.setFilter("luna = 5 and anul = 2024");
    // Of the two rows left, the one of month 5 passes and the one of month 4 does not, hence a
    // count of 1.
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 1);
    t.close();
    // The terms are the 32-byte header, 32 bytes for each of the 9 columns, the byte ending them,
    // three records of 88 bytes with their flag, and the end mark: 321 + 264 + 1 = 586. The
    // deleted record is counted, since it must still be in the file.
    EXPECT_EQ(fileBytes(folder / "MIN.DBF").size(), 32u + 32 * 9 + 1 + 3u * (1 + 2 + 4 + 10 + 30 + 12 + 8 + 12 + 1 + 8) + 1)
        << "reading writes nothing";
}

// One full row and one nearly empty row are posted, then judged by the outside reader, both as
// values and as the padded bytes. That pins down alignment, blanks for nulls, rounding and the
// handling of letters.
TEST(DbfTable, RowsPostedAreInTheFileAsAnotherProgramReadsThem)
{
    TempFolder folder("write");
    const fs::path file = folder / "proba.dbf";
    DbfTable::createTable(file.string(), {{"marca", 'C', 10, 0},
                                          {"nume", 'C', 20, 0},
                                          {"suma", 'N', 10, 2},
                                          {"ore", 'N', 4, 0},
                                          {"activ", 'L', 1, 0},
                                          {"data", 'D', 8, 0}});
    DbfTable t("tProba", "proba.dbf", folder.path().string());
    t.open();
    EXPECT_TRUE(t.isEmpty());
    t.append();
    t.field("marca") = "7";
    // The code page has these letters with a cedilla and not with a comma below, so they are
    // expected back as "Ştefănescu Ţuţu".
    t.field("nume") = "Ștefănescu Țuțu";   // comma-below letters
    t.field("suma") = *rr::Decimal::parse("12.5");
    t.field("ore") = 168;
    t.field("activ") = true;
    t.field("data") = Date{2024, 5, 1};
    t.post();
    t.append();
    // Ñ is written as a plain N, and the text is cut at the column's 20 bytes, which leaves
    // "Jürgen Nandú and a n".
    t.field("nume") = "Jürgen Ñandú and a name too long";   // ü, ú in the code page, Ñ not
    // Half a hundredth is rounded away from zero to the column's two decimals, so -0.005 is stored
    // as -0.01.
    t.field("suma") = *rr::Decimal::parse("-0.005");
    t.post();
    t.close();

    // In the second row the fields left unset come out as blanks in the text, number and date
    // columns and as "?" in the logical one; the reader shows None for them, except for the text,
    // which is ''.
    EXPECT_EQ(readWithDbfread(file),
              "encoding=cp1250\n"
              "fields=marca:C:10:0 nume:C:20:0 suma:N:10:2 ore:N:4:0 activ:L:1:0 data:D:8:0\n"
              "marca='7'|nume='Ştefănescu Ţuţu'|suma=12.5|ore=168|activ=True|data=datetime.date(2024, 5, 1)\n"
              "marca=''|nume='Jürgen Nandú and a n'|suma=-0.01|ore=None|activ=None|data=None\n"
              "raw|marca=[7         ]|nume=[\xC2\xAAtef\xC3\xA3nescu \xC3\x9Eu\xC3\xBEu     ]|suma=[     12.50]|ore=[ 168]|"
              "activ=[T]|data=[20240501]\n"
              "raw|marca=[          ]|nume=[J\xC3\xBCrgen Nand\xC3\xBA and a n]|suma=[     -0.01]|ore=[    ]|activ=[?]|"
              "data=[        ]\n");
}

// Sorting and filtering change what the table shows, while the file has to keep the hidden rows
// and its own order. The test edits and deletes through a filtered, sorted view and reads the file
// after that, then tries a value too wide for its column and finally empties the table.
TEST(DbfTable, AFilteredTableWritesEveryRowAndAWrongValueNone)
{
    TempFolder folder("filtered");
    const fs::path file = folder / "min.dbf";
    DbfTable::createTable(file.string(), Textra_dm::mindbfColumns());
    DbfTable t("tMindbf", "min.dbf", folder.path().string());
    t.open();
    for (const auto& [luna, marca] : std::vector<std::pair<int, const char*>>{{4, "1"}, {5, "2"}, {5, "3"}, {6, "4"}}) {
        t.append();
        t.field("luna") = luna;
        t.field("anul") = 2024;
        t.field("marca") = marca;
        t.field("min_norm") = 100;
        t.post();
    }
    // The descending sort puts 3 before 2 in the view, so the edit below hits row 3 and last()
    // lands on row 2, which is then deleted.
    t.setSortFields("marca desc");
    t.setFilter("luna = 5 and anul = 2024");
    t.setFiltered(true);
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.field("marca").asString(), "3");
    t.edit();
    t.field("min_norm") = 99;
    t.post();
    // The post has to leave filter and sort as they were; otherwise last() would land on a
    // different row and the wrong one would be removed.
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.sortFields(), "marca desc");
    EXPECT_EQ(t.recordCount(), 2);
    t.last();
    ASSERT_EQ(t.field("marca").asString(), "2");
    t.remove();
    EXPECT_EQ(t.recordCount(), 1);

    // Gives "marca:min_norm " for each record in file order. The search text includes the quote,
    // which matches the decoded lines but not the raw ones, where a bracket follows. The offsets 7
    // and 9 are the lengths of "marca='" and "min_norm=", and min_norm is the last column, so its
    // value runs to the end of the line.
    auto marks = [&] {
        std::string out;
        const std::string text = readWithDbfread(file);
        for (size_t at = text.find("marca='"); at != std::string::npos; at = text.find("marca='", at + 1)) {
            const size_t end = text.find('\'', at + 7);
            const size_t norm = text.find("min_norm=", end);
            out += text.substr(at + 7, end - at - 7) + ":" + text.substr(norm + 9, text.find('\n', norm) - norm - 9) + " ";
        }
        return out;
    };
    EXPECT_EQ(marks(), "1:100 3:99 4:100 ") << "the hidden rows stay, in their order";

    // A number wider than its column is refused and the file keeps what it had.
    t.edit();
    // The column is two characters wide and 123 needs three. The refused post leaves the new value
    // in the row being edited, so cancel is called before the old 5 is read back.
    t.field("luna") = 123;
    EXPECT_THROW(t.post(), DbError);
    t.cancel();
    EXPECT_EQ(marks(), "1:100 3:99 4:100 ");
    EXPECT_EQ(t.field("luna").asInteger(), 5);

    // Emptied: the columns stay, the records go.
    t.emptyTable();
    // The filter is still on here, so an empty view alone proves little; the search for "marca="
    // in the file shows that the hidden rows 1 and 4 are gone too.
    EXPECT_TRUE(t.isEmpty());
    t.close();
    const std::string text = readWithDbfread(file);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("fields=")) + 1),
              "encoding=cp1250\nfields=luna:N:2:0 anul:N:4:0 marca:C:10:0 nume:C:50:0 min_acord:N:12:2 "
              "min_regie:N:12:2 randament:N:8:2 valminac:N:12:0 min_norm:N:10:0\n");
    EXPECT_EQ(text.find("marca="), std::string::npos) << text;
}

// Between beginBatch and endBatch a post changes the table but not the file. The first batch shows
// the single write at the end, the second that one bad row takes the good row before it down as
// well.
TEST(DbfTable, ABatchIsWrittenOnceAtItsEndOrNotAtAll)
{
    TempFolder folder("batch");
    const fs::path file = folder / "ore.dbf";
    DbfTable::createTable(file.string(), {{"marca", 'N', 10, 0}, {"t31", 'N', 10, 2}});
    DbfTable t("tOre", "ore.dbf", folder.path().string());
    t.open();
    // Counts decoded records by a line break followed by "marca=". The raw lines start with "raw|"
    // and the column list has a colon after the name, so neither is counted.
    auto rows = [&] {
        const std::string text = readWithDbfread(file);
        int n = 0;
        for (auto at = text.find("\nmarca="); at != std::string::npos; at = text.find("\nmarca=", at + 1)) ++n;
        return n;
    };
    const int empty = rows();
    EXPECT_EQ(empty, 0);
    t.beginBatch();
    for (int i = 1; i <= 3; ++i) {
        t.append();
        t.field("marca") = i;
        t.field("t31") = *rr::Decimal::parse("164.5");
        t.post();
    }
    EXPECT_EQ(rows(), empty) << "nothing written before the batch ends";
    t.endBatch();
    // The text is compared from the first "marca=" on, which skips the lines with the encoding and
    // the columns.
    EXPECT_EQ(readWithDbfread(file).substr(readWithDbfread(file).find("marca=")),
              "marca=1|t31=164.5\nmarca=2|t31=164.5\nmarca=3|t31=164.5\n"
              "raw|marca=[         1]|t31=[    164.50]\nraw|marca=[         2]|t31=[    164.50]\n"
              "raw|marca=[         3]|t31=[    164.50]\n");
    // A value that does not fit refuses the whole batch: the file keeps the three rows.
    const std::string before = readWithDbfread(file);
    t.beginBatch();
    t.append();
    t.field("marca") = 4;
    t.post();
    t.append();
    // Eleven digits do not fit the ten-character column. Within a batch the post accepts the
    // value, and the error comes from endBatch, unlike a post outside a batch, which throws at
    // once.
    t.field("marca") = 12345678901LL;
    t.post();
    EXPECT_THROW(t.endBatch(), DbError);
    EXPECT_EQ(readWithDbfread(file), before);
    // Both posted rows are dropped from memory too, the valid 4 included, so table and file agree
    // again.
    EXPECT_EQ(t.recordCount(), 3) << "the table is read again from the file";
    t.close();
}

// A temporary folder plays the installation, with the template in its data folder, and a folder
// inside it plays the user's. The modules are built on it, one row is written through the table,
// and then the template, the location and the contents of the working copy are checked.
TEST(DbfTable, TheContributionsFileIsAWorkingCopyOfItsTemplate)
{
    TempFolder home("viramente");
    fs::create_directories(home / "data");
    const fs::path templateFile = home / "data" / "viramente.dbf";
    DbfTable::createTable(templateFile.string(), Textra_dm::viramenteColumns());
    const std::string templateBytes = fileBytes(templateFile);
    // The working copy is in the user's own data folder, not the installation's.
    const char* before = std::getenv("RIRADUR_USER_DIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned. An unset
    // and an empty variable both become "", and both end up unset afterwards.
    const std::string kept = before ? before : "";
    ::setenv("RIRADUR_USER_DIR", (home / "user").c_str(), 1);
    {
        // The variable has to be set before the modules are built, and it is put back right after
        // the table is obtained, so the rest of the test and later ones run with the old
        // environment. The inner block destroys the modules before the files are read.
        DataModules modules(home.path().string());
        modules.dm().xmlSalarii.discardChanges();
        DbfTable& t = modules.extra_dm().tViramente;
        if (kept.empty()) ::unsetenv("RIRADUR_USER_DIR");
        else ::setenv("RIRADUR_USER_DIR", kept.c_str(), 1);
        EXPECT_EQ(t.path(), (home / "user" / "lucru" / "viramente.dbf").string());
        EXPECT_FALSE(fs::exists(home / "lucru"));
        // The table is emptied while still closed and opened afterwards, so the row appended next
        // is the only one.
        t.emptyTable();
        t.open();
        t.append();
        // Every column but id gets the next number, from SAL_INCADR = 1000 to CARD_AVANS = 1035,
        // so a value written to the wrong column shows. The 1036 that CARD_S13 gets is replaced
        // below by a large negative number of eleven characters, sign included.
        int amount = 1000;
        for (const auto& f : Textra_dm::viramenteColumns())
            if (f.name != "id") t.field(f.name) = amount++;
        t.field("CARD_S13") = -2147483647;
        t.post();
        t.close();
    }
    EXPECT_EQ(fileBytes(templateFile), templateBytes) << "the template is never written";
    const std::string text = readWithDbfread(home / "user" / "lucru" / "viramente.dbf");
    EXPECT_NE(text.find("fields=id:N:10:0 SAL_INCADR:N:11:0 ODIHNA:N:11:0 CMU:N:11:0"), std::string::npos) << text;
    EXPECT_NE(text.find("id=None|SAL_INCADR=1000|ODIHNA=1001|CMU=1002|CMA=1003|"), std::string::npos) << text;
    EXPECT_NE(text.find("|CARD_AVANS=1035|CARD_S13=-2147483647\n"), std::string::npos) << text;
    EXPECT_NE(text.find("raw|id=[          ]|SAL_INCADR=[       1000]|"), std::string::npos) << text;
    // The four lines are the encoding, the columns, the decoded record and the raw record. A
    // second record would make it six.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "one record: " << text;
}

} // namespace
