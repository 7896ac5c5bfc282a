// The insured persons of a saved declaration of the periods before 2019 in the four section
// tables, on a payroll clerk's connection to the real server: the cases of the reading as a
// table over one small file (section C before A, A before B and its medical leave not read, a
// B person with no element at "0", three leave rows, `A_3` trimmed and `B1_3` kept, `D_22` and
// unlisted attributes not read, the co-insured orders, the last element's value, a person
// without `idAsig` under "0"); the golden declarations of December 2017 and January 2018 read
// back and compared with the file attribute by attribute; one insert per table; a failure
// leaving the tables as they were; and the lock that makes a second workstation wait while the
// first reads its rows.

#include "declarations/d112annexes/OldLayoutInsured.h"

#include "declarations/d112/DeclarationDocument.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace rr::declarations::d112annexes;
using rr::test::OpenCompany;
using rr::test::UserKind;

namespace {

// The one company these tests share: the function-local static opens it on the first call and
// keeps it until the process ends. Rows, constraints and triggers left by one test are therefore
// met by the next, which is why the tests below take down what they add to the schema.
OpenCompany& company()
{
    static OpenCompany c("annexold", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return c;
}

// The order of persons and elements is itself test data. By section the seven persons split 1 in
// C, 1 in A and 5 in B. The file holds six asiguratD elements, but those of C1 and A2 do not
// count, so four leave rows are expected. Adding a person or a leave element changes the totals in
// two tests.
const char* const kCases = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica luna_r="12" an_r="2018">
  <angajator cif="123"/>
  <asigurat idAsig="1" cnpAsig="C1" numeAsig="CEVA" prenAsig="UNU" asigCI="1" asigSO="2" asigScu="1" dataSf="31.12.2018">
    <coAsigurati tip="S" cnp="S1" nume="SOT" prenume="UNU"/>
    <asiguratA A_1="1" A_8="21"/>
    <asiguratC C_1="17" C_2="21" C_19="3000" C_20="9"/>
    <asiguratC C_1="18"/>
    <asiguratD D_1="NU"/>
  </asigurat>
  <asigurat idAsig="2" cnpAsig="A2" numeAsig="O'NEIL" prenAsig="DOI" casaSn="CASMB">
    <coAsigurati tip="S" cnp="S2" nume="SOTIE" prenume="DOI"/>
    <coAsigurati tip="C" cnp="P21" nume="TATA" prenume="DOI"/>
    <coAsigurati tip="C" cnp="P22" nume="MAMA" prenume="DOI"/>
    <coAsigurati tip="C" cnp="P23" nume="AL PATRULEA" prenume="DOI"/>
    <asiguratA A_1="1" A_3=" P4 " A_11=" 4000 " A_20="4100" A_15="15"/>
    <asiguratD D_1="NU"/>
  </asigurat>
  <asigurat idAsig="3" cnpAsig="B3" numeAsig="GOL" prenAsig="TREI" asigScu="1">
    <coAsigurati tip="C" cnp="P31" nume="TATA" prenume="TREI"/>
    <coAsigurati tip="S" cnp="S3" nume="SOT" prenume="TREI"/>
    <coAsigurati tip="C" cnp="P32" nume="MAMA"/>
  </asigurat>
  <asigurat idAsig="4" cnpAsig="B4" numeAsig="PLIN" prenAsig="PATRU">
    <asiguratB1 B1_1="1" B1_3=" N " B1_4="8" B1_10="3000"><asiguratB11 B11_1="A" B11_2="5"/><asiguratB11 B11_1="Z" B11_73="9"/></asiguratB1>
    <asiguratB1 B1_4="4" B1_15="21"/>
    <asiguratB2 B2_2="18" B2_5="2410" B2_6i="01"/>
    <asiguratB3 B3_1="3" B3_13="200"/>
    <asiguratB4 B4_1="18" B4_14="2410" B4_9="99"/>
    <asiguratD D_1="CM" D_2="1" D_21="10" D_22="NECITIT" D_23="05" Data_CMI="01.12.2018"/>
    <asiguratD D_1="CM" D_2="2"/>
    <asiguratD D_1="CM" D_2="3"/>
    <asiguratE3 E3_1="B"/>
  </asigurat>
  <asigurat cnpAsig="B5" numeAsig="FARA" prenAsig="CHEIE">
    <asiguratD D_1="FARA CHEIE" D_5="a&quot;b\c"/>
  </asigurat>
  <asigurat idAsig="6" cnpAsig="B6" numeAsig="SOT" prenAsig="INTAI">
    <coAsigurati tip="S" cnp="S6" nume="SOT" prenume="SASE"/>
    <coAsigurati tip="C" cnp="P61" nume="TATA" prenume="SASE"/>
  </asigurat>
  <asigurat idAsig="7" cnpAsig="B7" numeAsig="PRINTRE" prenAsig="SAPTE">
    <coAsigurati tip="C" cnp="P71" nume="TATA" prenume="SAPTE"/>
    <asiguratB1 B1_1="1"/>
    <asiguratB2 B2_2="1"/>
    <coAsigurati tip="C" cnp="P72" nume="MAMA" prenume="SAPTE"/>
  </asigurat>
</declaratieUnica>)";

using Row = std::map<std::string, std::optional<std::string>>;

class OldLayoutRows : public ::testing::Test {
protected:
    // Opens the company before the first test of the suite instead of inside its body.
    static void SetUpTestSuite() { company(); }
    rr::data::Connection& db() { return company().dm().db; }
    const std::string& prefix() { return company().prefix(); }
    // Replaces the content of the four tables with the persons of one file and commits. The
    // assertion returns from this helper only, so after text that does not parse the calling test
    // goes on with the tables unchanged. An exception from the writer skips the commit and ends
    // the test.
    void write(const char* text)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text));
        rr::data::Transaction t(db());
        WriteOldLayoutInsured(db(), prefix(), ReadOldLayoutInsured(doc.document_element()));
        t.commit();
    }
    // Every row of a table, read as the superuser.
    std::vector<Row> rows(char section, const std::string& order = "cnpasig")
    {
        // The names are unquoted, so the server folds them to lower case and the keys of each Row
        // are lower-case column names such as a_11. The order matters to callers that index the
        // result instead of searching it.
        const rr::data::Result r =
            company().setupDb().exec("select * from " + prefix() + "asigurat" + section + " order by " + order);
        std::vector<Row> out;
        for (int i = 0; i < r.rows(); ++i) {
            Row row;
            // The optional keeps a null column apart from an empty text and from "0", a difference
            // many of the expected values depend on.
            for (int c = 0; c < r.columns(); ++c) row[r.columnName(c)] = r.value(i, c);
            out.push_back(std::move(row));
        }
        return out;
    }
    // Reads the whole table again on each call and returns a copy of the first row with this
    // cnpasig, so the key has to be unique within the section for the result to mean anything.
    Row rowOf(char section, const std::string& cnp)
    {
        for (const Row& r : rows(section))
            if (r.at("cnpasig") == cnp) return r;
        // A missing person is a recorded failure and not a stop. The caller gets an empty map, on
        // which at() throws, so check count() first where a clear message is wanted.
        ADD_FAILURE() << "no row of " << cnp << " in section " << section;
        return {};
    }
    // Each row is cast to text and the texts are sorted, so two dumps are equal when the tables
    // hold the same rows, whatever their physical order.
    std::string dump(char section) { return company().scalar("select string_agg(t::text, ';' order by t::text) from " + prefix() + "asigurat" + section + " t"); }
};

} // namespace

TEST_F(OldLayoutRows, TheCasesOfTheReading)
{
    write(kCases);
    // The four totals come first, because the cases below look persons up by section and would not
    // notice an extra row: 1 + 1 + 5 persons make the seven of the file.
    EXPECT_EQ(company().count("asigurata"), 1);
    EXPECT_EQ(company().count("asiguratb"), 5);
    EXPECT_EQ(company().count("asiguratc"), 1);
    EXPECT_EQ(company().count("asiguratd"), 4) << "only section B persons have leave rows";
    const std::optional<std::string> null;
    struct Case {
        char section;
        const char* cnp;
        const char* column;
        std::optional<std::string> value;
        const char* why;
    };
    // An expected null means the column was left unwritten and "0" means the default of section B
    // was stored; the two do not match each other. B4 shows the merging of repeated elements: its
    // two asiguratB1 give B1_4 as "8" and then "4", so "4" stays, while B1_10 is only in the first
    // and keeps "3000".
    const std::vector<Case> cases = {
        // section C before A: the first asiguratC, the identity, the co-insured
        {'c', "C1", "idasig", "1", "C before A"},
        {'c', "C1", "c_1", "17", "the first asiguratC"},
        {'c', "C1", "c_19", "3000", ""},
        {'c', "C1", "c_3", null, "absent: empty"},
        {'c', "C1", "datasf", "31.12.2018", ""},
        {'c', "C1", "sot_cnp", "S1", ""},
        {'c', "C1", "asigso", "2", ""},
        // section A: blanks removed, asigscu "0" without asigScu, an apostrophe kept
        {'a', "A2", "a_3", "P4", "A_3 trimmed"},
        {'a', "A2", "a_11", "4000", ""},
        {'a', "A2", "a_20", "4100", ""},
        {'a', "A2", "a_2", null, ""},
        {'a', "A2", "asigscu", "0", "asigScu absent"},
        {'a', "A2", "numeasig", "O'NEIL", "an apostrophe"},
        {'a', "A2", "casasn", "CASMB", ""},
        {'a', "A2", "cnpant", null, ""},
        // a spouse then two others: sot_, parinte1_, parinte2_; the fourth ignored
        {'a', "A2", "sot_cnp", "S2", ""},
        {'a', "A2", "parinte1_cnp", "P21", ""},
        {'a', "A2", "parinte2_cnp", "P22", "the fourth co-insured ignored"},
        {'a', "A2", "parinte2_prenume", "DOI", ""},
        // a B person without B elements: "0" from b1_1 on, asigscu as given
        {'b', "B3", "b1_1", "0", "the section columns start at 0"},
        {'b', "B3", "b11_73", "0", ""},
        {'b', "B3", "b2_7f", "0", ""},
        {'b', "B3", "b4_14", "0", ""},
        {'b', "B3", "asigscu", "1", ""},
        {'b', "B3", "prenant", null, "identity not given: empty"},
        // another, a spouse, another: parinte1_, sot_, parinte2_
        {'b', "B3", "parinte1_cnp", "P31", ""},
        {'b', "B3", "sot_cnp", "S3", ""},
        {'b', "B3", "parinte2_cnp", "P32", ""},
        {'b', "B3", "parinte2_nume", "MAMA", ""},
        {'b', "B3", "parinte2_prenume", null, "an attribute absent: unwritten"},
        // the elements of section B: the last value, the first B11, blanks kept
        {'b', "B4", "b1_3", " N ", "B1_3 kept as it is"},
        {'b', "B4", "b1_4", "4", "the last B1 with the attribute"},
        {'b', "B4", "b1_10", "3000", "kept when the later B1 lacks it"},
        {'b', "B4", "b1_15", "21", ""},
        {'b', "B4", "b11_1", "A", "the first B11 only"},
        {'b', "B4", "b11_73", "0", ""},
        {'b', "B4", "b2_6i", "01", ""},
        {'b', "B4", "b3_13", "200", ""},
        {'b', "B4", "b4_14", "2410", ""},
        {'b', "B4", "asigscu", null, "no default in section B"},
        // a B person without idAsig: "0"
        {'b', "B5", "idasig", "0", "no idAsig"},
        // a spouse, then another with parinte1_ still empty: parinte1_
        {'b', "B6", "parinte1_cnp", "P61", ""},
        {'b', "B6", "parinte2_cnp", null, ""},
        // the two elements after the first coAsigurati whatever their names
        {'b', "B7", "parinte1_cnp", "P71", ""},
        {'b', "B7", "parinte2_cnp", null, "a coAsigurati fourth in line is not read"},
        {'b', "B7", "b1_1", "1", ""},
    };
    for (const Case& c : cases) {
        const Row r = rowOf(c.section, c.cnp);
        // Stops with the column's name when the row was not found or the column does not exist;
        // without it at() would throw and hide which case was wrong.
        ASSERT_TRUE(r.count(c.column)) << c.column;
        EXPECT_EQ(r.at(c.column), c.value) << c.section << " " << c.cnp << " " << c.column << ": " << c.why;
    }
    // unlisted attributes have no column; D_22 is not read
    EXPECT_FALSE(rowOf('a', "A2").count("a_15"));
    // The rows come from a select of all columns, so a missing key means the table has no such
    // column, not that its value is null.
    EXPECT_FALSE(rowOf('b', "B4").count("b4_9"));
    // three leave rows of one person, in the file's order, and the one of the person without a key
    const std::vector<Row> d = rows('d', "d_1, d_2");
    // "CM" sorts before "FARA CHEIE", so the first three rows are the certificates of person 4,
    // with d_2 from "1" to "3", and the last is the one of the person without idAsig. The size is
    // asserted because the indexes below rely on it.
    ASSERT_EQ(d.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].at("idasig"), "4");
        EXPECT_EQ(d[i].at("d_2"), std::to_string(i + 1));
    }
    EXPECT_EQ(d[0].at("d_21"), "10");
    EXPECT_EQ(d[0].at("d_23"), "05");
    EXPECT_EQ(d[0].at("data_cmi"), "01.12.2018");
    EXPECT_FALSE(d[0].count("d_22"));
    // The search covers the columns named in the list, in case the value went to a neighbour of
    // D_22. Null columns do not disturb it: the comparison gives null, which a where clause does
    // not count.
    EXPECT_EQ(company().scalar("select count(*) from " + prefix() + "asiguratd where 'NECITIT' in (d_1, d_2, d_3, d_21, d_23, data_cmi)"), "0")
        << "D_22 is never read";
    EXPECT_EQ(d[3].at("idasig"), "0");
    EXPECT_EQ(d[3].at("d_5"), "a\"b\\c") << "quotes and backslashes unchanged";
    // Each certificate starts with empty columns: the second gives only D_1 and D_2, so the "10"
    // that the first has in D_21 must not carry over.
    EXPECT_EQ(d[1].at("d_21"), std::nullopt);
}

TEST_F(OldLayoutRows, GoldenDeclarationsReadBackAsTheyDeclare)
{
    for (const char* name : {"d112_employer_2017_12", "d112_employer_2018_01"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/" + name + ".xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        write(text.str().c_str());
        pugi::xml_document doc;
        // The parse is asserted again because the assertion inside write() does not end this test;
        // a golden file that cannot be opened gives empty text and stops here.
        ASSERT_TRUE(doc.load_string(text.str().c_str()));
        // Maps the person's attributes to their columns. Attributes outside the map, asigScu among
        // them, are skipped in the loop below, since what is stored for them may depend on the
        // section.
        const std::map<std::string, std::string> identity = {{"idAsig", "idasig"},   {"cnpAsig", "cnpasig"}, {"numeAsig", "numeasig"},
                                                             {"prenAsig", "prenasig"}, {"dataAng", "dataang"}, {"casaSn", "casasn"},
                                                             {"asigCI", "asigci"},   {"asigSO", "asigso"},   {"dataSf", "datasf"}};
        auto lower = [](std::string s) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which bytes above 127 have where char is signed.
            for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return s;
        };
        std::map<char, int> persons;
        int leaveRows = 0;
        for (pugi::xml_node p : doc.document_element().children("asigurat")) {
            // The same precedence the reading follows: an asiguratC wins over an asiguratA, and a
            // person with neither belongs to B, even one with no section element at all.
            const char section = p.child("asiguratC") ? 'c' : p.child("asiguratA") ? 'a' : 'b';
            ++persons[section];
            const Row row = rowOf(section, p.attribute("cnpAsig").value());
            for (pugi::xml_attribute a : p.attributes()) {
                if (!identity.count(a.name())) continue;
                EXPECT_EQ(row.at(identity.at(a.name())), a.value()) << a.name();
            }
            // every attribute of a section element of the person is its column's value (the last
            // element's, for repeated ones); the section columns no element gave are "0" in B
            std::map<std::string, std::string> expected;
            // Only direct children are visited, so the attributes of an asiguratB11 nested in its
            // asiguratB1 do not enter the expected values.
            for (pugi::xml_node s : p.children()) {
                const std::string element = s.name();
                // For persons of A and C this also passes over asiguratD before it is counted, so
                // leaveRows ends as the number of certificates of section B persons alone.
                if ((section == 'a' && element != "asiguratA") || (section == 'c' && element != "asiguratC")) continue;
                if (element == "asiguratD") {
                    ++leaveRows;
                    continue;
                }
                // Assigning over an earlier entry makes the last element with the attribute win,
                // as the stored column does.
                for (pugi::xml_attribute a : s.attributes()) expected[lower(a.name())] = a.value();
            }
            int compared = 0;
            for (const auto& [column, value] : expected) {
                // Attributes without a column are left out of the comparison. This also drops
                // those of coAsigurati, whose plain names tip, cnp, nume and prenume are not the
                // names of the co-insured columns.
                if (!row.count(column)) continue;
                EXPECT_EQ(row.at(column), value) << p.attribute("cnpAsig").value() << " " << column;
                ++compared;
            }
            // Guards the skipping above: if the lower-cased names stopped matching the columns,
            // nothing would be compared and the loop would pass in silence.
            EXPECT_GT(compared, 5) << p.attribute("cnpAsig").value();
            if (section == 'b') {
                EXPECT_EQ(row.at("b11_1"), "0");
                EXPECT_EQ(row.at("b3_13"), expected.count("b3_13") ? expected["b3_13"] : "0");
            }
        }
        // Exact counts also show that the second golden file replaced the rows of the first. A
        // section without persons reads as 0 here, because the map creates the missing entry.
        for (char s : {'a', 'b', 'c'}) EXPECT_EQ(company().count(std::string("asigurat") + s), persons[s]) << s;
        EXPECT_EQ(company().count("asiguratd"), leaveRows);
        EXPECT_GT(persons['a'] + persons['b'], 1);
    }
}

TEST_F(OldLayoutRows, OneInsertPerTable)
{
    // a statement-level trigger counts the insert statements and their rows
    rr::data::Connection& su = company().setupDb();
    // The function runs with its owner's rights because the insert that fires it is made by the
    // clerk, who was given nothing on this table. It counts the transition table nou, which each
    // trigger has to declare under that name. The leading drop clears what an interrupted run may
    // have left.
    su.exec("drop table if exists public.rr_old_statements; create table public.rr_old_statements (tabel text, randuri int);"
            "create or replace function public.rr_old_count() returns trigger language plpgsql security definer as $f$"
            " begin insert into public.rr_old_statements select tg_table_name, (select count(*) from nou); return null; end $f$;");
    // A statement-level trigger fires once per insert statement whatever its number of rows, and
    // deletes made to empty the tables are not counted.
    for (char s : {'a', 'b', 'c', 'd'})
        su.exec("create trigger rr_old_count after insert on " + prefix() + "asigurat" + s +
                " referencing new table as nou for each statement execute function public.rr_old_count()");
    write(kCases);
    // Each statement leaves one entry, so writing the leave rows singly would show asiguratd:1
    // four times in place of asiguratd:4.
    EXPECT_EQ(company().scalar("select string_agg(tabel || ':' || randuri, ',' order by tabel) from public.rr_old_statements"),
              "asigurata:1,asiguratb:5,asiguratc:1,asiguratd:4");
    // The triggers go before the function, which the server will not drop while they depend on it.
    // All of it has to go, since the other tests use the same tables.
    for (char s : {'a', 'b', 'c', 'd'}) su.exec("drop trigger rr_old_count on " + prefix() + "asigurat" + s);
    su.exec("drop table public.rr_old_statements; drop function public.rr_old_count()");
}

TEST_F(OldLayoutRows, AFailureLeavesTheTablesAsTheyWere)
{
    // Known rows are needed first: with empty tables, a writer that emptied them and then failed
    // would look the same as one that rolled back.
    write(kCases);
    const std::string before = dump('a') + dump('b') + dump('c') + dump('d');
    // The server checks existing rows when a constraint is added, and the leave rows just written,
    // "CM" and "FARA CHEIE", satisfy it.
    company().setupDb().exec("alter table " + prefix() + "asiguratd add constraint refuse_test check (d_1 <> 'REFUZAT')");
    {
        // The block ends the uncommitted transaction before the constraint is dropped. While it
        // was open its locks would keep the other connection's alter table waiting.
        pugi::xml_document doc;
        // N9 is an ordinary section A person and only the leave row of N8 is refused, so the
        // failure comes from one table while the others have valid rows to write.
        ASSERT_TRUE(doc.load_string(R"(<declaratieUnica><angajator/>
            <asigurat idAsig="9" cnpAsig="N9"><asiguratA A_1="1"/></asigurat>
            <asigurat idAsig="8" cnpAsig="N8"><asiguratD D_1="REFUZAT"/></asigurat></declaratieUnica>)"));
        rr::data::Transaction t(db());
        EXPECT_THROW(WriteOldLayoutInsured(db(), prefix(), ReadOldLayoutInsured(doc.document_element())), rr::data::DbError);
    }
    company().setupDb().exec("alter table " + prefix() + "asiguratd drop constraint refuse_test");
    EXPECT_EQ(dump('a') + dump('b') + dump('c') + dump('d'), before);
}

TEST_F(OldLayoutRows, ASecondWorkstationWaitsWhileTheFirstReadsItsRows)
{
    rr::data::Connection other;
    other.open(company().userParams());
    pugi::xml_document first, second;
    ASSERT_TRUE(first.load_string(R"(<declaratieUnica><angajator/><asigurat idAsig="1" cnpAsig="PRIMA"><asiguratA A_1="1"/></asigurat></declaratieUnica>)"));
    ASSERT_TRUE(second.load_string(R"(<declaratieUnica><angajator/><asigurat idAsig="1" cnpAsig="ADOUA"><asiguratA A_1="1"/></asigurat></declaratieUnica>)"));
    rr::data::Transaction t(db());
    WriteOldLayoutInsured(db(), prefix(), ReadOldLayoutInsured(first.document_element()));
    // the first workstation holds the four tables until it commits
    const std::string pid = db().execParams("select pg_backend_pid()", {}).text(0, 0);
    // A plain insert takes only a RowExclusiveLock, so finding ExclusiveLock shows that the tables
    // are locked explicitly; that mode holds back other writers but not plain selects. The
    // underscore in the pattern stands for exactly one character, which keeps out relations with
    // longer names.
    const std::string held = company().scalar(
        "select string_agg(c.relname, ',' order by c.relname) from pg_locks l join pg_class c on c.oid = l.relation"
        " where l.pid = cast($1 as integer) and l.mode = 'ExclusiveLock' and l.granted and c.relname like 'asigurat_'",
        {pid});
    EXPECT_EQ(held, "asigurata,asiguratb,asiguratc,asiguratd");
    // Both connections are driven by this one thread, so an unlimited wait would never end. The
    // timeout turns the wait into an error after 100 ms; set outside a transaction, it stays for
    // the session.
    other.exec("set lock_timeout = '100ms'");
    {
        // The block rolls the failed transaction back; PostgreSQL refuses further statements in a
        // transaction after an error, so the later attempt needs a new one.
        rr::data::Transaction o(other);
        EXPECT_THROW(WriteOldLayoutInsured(other, prefix(), ReadOldLayoutInsured(second.document_element())), rr::data::DbError)
            << "the second workstation waits for the first";
    }
    EXPECT_EQ(db().execParams("select cnpasig from " + prefix() + "asigurata", {}).text(0, 0), "PRIMA");
    // The commit releases the table locks, and the same write that failed above now goes through
    // and replaces PRIMA with ADOUA.
    t.commit();
    {
        rr::data::Transaction o(other);
        WriteOldLayoutInsured(other, prefix(), ReadOldLayoutInsured(second.document_element()));
        EXPECT_EQ(other.execParams("select cnpasig from " + prefix() + "asigurata", {}).text(0, 0), "ADOUA");
        o.commit();
    }
}
