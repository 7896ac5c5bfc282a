// Pages 4 to 7 of the insured persons' annex 1.2 over the read-back tables on a payroll clerk's
// connection to the real server (the rows written by the superuser, as the view would have
// written them): the texts of the codes on each page and layout (the categories, the
// exemption, the norms, the section C codes, a code outside its table keeping the previous
// text), the period, the section A value slot rebound, the section D rows on and off, a value
// in every slot, the paper and the pages, each written to PDF and read back with pdftotext.

#include "declarations/d112annexes/InsuredPages.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <regex>
#include <sstream>

using namespace rr::declarations::d112annexes;
using rr::test::OpenCompany;
using rr::test::pdfText;
namespace fs = std::filesystem;

namespace {

// The company is built on the first call and then shared by the tests of this file. Rows therefore
// outlive the test that wrote them, which is why the fixture empties the tables before each test.
OpenCompany& co()
{
    static OpenCompany company("annexpages", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    return company;
}

rr::data::Textra_dm& extra() { return co().modules().extra_dm(); }

using Row = std::map<std::string, std::string>;

// Builds one parameterised insert from the map. A row {idasig: 1, numeasig: POP} gives the two
// quoted columns, the marks "$1, $2" and two values, the three lists staying in step because one
// loop fills them. A column missing from the map is left out of the statement, so the row gets the
// table's default for it.
void insert(const std::string& table, const Row& row)
{
    rr::data::Connection& db = co().setupDb();
    std::string columns, marks;
    std::vector<rr::data::Value> values;
    for (const auto& [column, value] : row) {
        // The separator depends on the values already stored, so the test has to come before the
        // value of this turn is added.
        if (!values.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += db.quoteIdentifier(column);
        values.emplace_back(value);
        // The size is read after the value is added, so the marks start at $1, as PostgreSQL
        // numbers its parameters.
        marks += "$" + std::to_string(values.size());
    }
    db.execParams("insert into " + co().prefix() + table + " (" + columns + ") values (" + marks + ")", values);
}

// The columns of a table, in their order.
std::vector<std::string> columnsOf(const std::string& table)
{
    std::vector<std::string> out;
    // The names come back as one string separated by spaces and are split again below, which works
    // as long as no column name holds a space. The prefix ends in a separator that the catalogue's
    // schema name does not have, so its last character is cut off.
    std::istringstream in(co().scalar("select string_agg(column_name, ' ' order by ordinal_position) from information_schema.columns"
                                      " where table_schema = $1 and table_name = $2",
                                      {co().prefix().substr(0, co().prefix().size() - 1), table}));
    for (std::string c; in >> c;) out.push_back(c);
    return out;
}

// A row whose every column holds a word of its own ("v" + the column), the codes aside.
Row everyColumn(const std::string& table, const Row& codes)
{
    // The word names its column: va_14 on a page proves that a slot is bound to a_14. The codes
    // are written last and replace the word, so a caller that looks for the words must skip the
    // columns it passed as codes.
    Row r;
    for (const std::string& c : columnsOf(table)) r[c] = "v" + c;
    for (const auto& [k, v] : codes) r[k] = v;
    return r;
}

// The tests insert through the setup connection and read through these datasets, so a dataset is
// closed and opened again to fetch the rows just written.
void reopen(rr::data::Dataset& ds)
{
    ds.close();
    ds.open();
}

fs::path outFolder()
{
    const fs::path f = fs::current_path() / "screenshots";
    fs::create_directories(f);
    return f;
}

// What the tests can ask of a written PDF. The paper is the "Page size" entry of pdfinfo, which
// they search for "(A4)" or for the size in points, "612 x 792".
struct Printed {
    std::string text;
    int pages = 0;
    std::string paper;
};

// The page to PDF (and a picture of its first page), read back.
Printed print(rr::preview::Report& page, const std::string& name)
{
    const fs::path pdf = outFolder() / (name + ".pdf");
    // The report is prepared anew on each call, so a test may change a binding, a band or the
    // current row and print the same page object again.
    page.prepare();
    page.writePdf(pdf.string());
    // The picture is there to be looked at; the checks use the PDF alone.
    rr::test::runCommand("pdftoppm -png -r 70 -f 1 -l 1 '" + pdf.string() + "' '" + (outFolder() / name).string() + "'");
    return {pdfText(pdf), rr::test::pdfPageCount(pdf), rr::test::pdfInfo(pdf, "Page size")};
}

// The texts after a caption on the lines that carry it, in order.
std::vector<std::string> after(const std::string& text, const std::string& caption)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A line gives at most one value, the one after the first place where the caption stands.
        // A line that ends at its caption gives an empty string and still counts.
        const auto p = line.find(caption);
        if (p == std::string::npos) continue;
        std::string rest = line.substr(p + caption.size());
        // The trim has to come before the cut below: the padding between caption and value is
        // itself a run of spaces, and the cut would take it for the start of the next pair and
        // drop the value. "     SER1      2. Numarul" becomes "SER1      2. Numarul" here and
        // "SER1" after the cut.
        rest = std::regex_replace(rest, std::regex("^\\s+|\\s+$"), "");
        // a second caption on the same line (rows of pairs, numbered or not) ends the value
        rest = std::regex_replace(rest, std::regex("(\\s{3,}|\\s+[0-9]+\\. ).*$"), "");
        out.push_back(rest);
    }
    return out;
}

// The marker keeps a caption that is missing from the page apart from a caption printed with an
// empty value.
std::string firstAfter(const std::string& text, const std::string& caption)
{
    const auto all = after(text, caption);
    return all.empty() ? "<absent>" : all.front();
}

// Opens the scratch query on the `asiguratd` rows of one insured, in the order they were
// written, and returns how many there are.
int OpenSectionDRows(rr::data::Query& rows, const std::string& prefixSchema, const std::string& idasig)
{
    // Closing first lets the same query serve one insured after another. The callers turn the
    // returned count into the switch of the section D band, 0 meaning that it stays off.
    rows.close();
    rows.setSql("select * from " + prefixSchema + "asiguratd where idasig = :idasig order by ctid");
    rows.paramByName("idasig") = rr::data::Value(idasig);
    rows.open();
    return rows.recordCount();
}

// Matches between blanks or the ends of the text, so that va_1 is not found inside va_11. The word
// goes into the pattern as it is, which suits column names made of letters, digits and
// underscores.
bool hasWord(const std::string& text, const std::string& word)
{
    return std::regex_search(text, std::regex("(^|\\s)" + word + "(\\s|$)"));
}

// Gives each test empty tables and closed datasets. The rows are deleted before a test and not
// after it, so those of the last test stay in the database, while the datasets are closed after
// each test so that the next one does not start on old rows.
class InsuredPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        co().exec("delete from :schema.asigurata; delete from :schema.asiguratb; delete from :schema.asiguratc; delete from :schema.asiguratd;");
    }
    void TearDown() override
    {
        // The casts give the list a single element type, the base class whose close() is called.
        for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&extra().tAsigurata), static_cast<rr::data::Dataset*>(&extra().tAsiguratb),
                                      static_cast<rr::data::Dataset*>(&extra().tAsiguratc), static_cast<rr::data::Dataset*>(&co().dm().qManevra)})
            ds->close();
    }
};

// These captions must match the printed text exactly, since the value is taken from right behind
// them. Sections A and B share both.
const char* const kExempt = "Persoana scutita de plata impozitului pe venit";
const char* const kCategory = "1. Tip asigurat dpdv contract de munca";

} // namespace

// Each case prints a single insured on a new page object. With no earlier text to keep, a code
// outside the table leaves the design text of the slot, which is the column's name: category 25 on
// the older layout prints "a_1".
TEST_F(InsuredPages, SectionATextsOfTheCodesByLayout)
{
    struct Case {
        const char* what;
        bool layout2018;
        Row row;
        std::map<std::string, std::string> printed;   // caption -> value on the page
    };
    // The pairs show where the layouts differ: exemption 6 is unknown to the 2018 page but prints
    // DA on the older one. Blanks around a code are ignored (" 14 "), and an empty exemption
    // counts as 0.
    const std::vector<Case> cases = {
        {"category 14", true, {{"a_1", "14"}}, {{kCategory, "14-Beneficiari de ajutor social"}}},
        {"category 14, older", false, {{"a_1", " 14 "}}, {{kCategory, "14-Beneficiari de ajutor social"}}},
        {"category 25", true, {{"a_1", "25"}}, {{kCategory, "25-Salariat in domeniul constructiilor conform art.60pct.5 Cod Fiscal"}}},
        {"category 25, older: unchanged", false, {{"a_1", "25"}}, {{kCategory, "a_1"}}},
        {"category 28", true, {{"a_1", "28"}}, {{kCategory, "28-Internship"}}},
        {"exemption 0", true, {{"asigscu", "0"}}, {{kExempt, "persoana NU e scutita"}}},
        {"exemption 0, older", false, {{"asigscu", "0"}}, {{kExempt, "NU"}}},
        {"exemption 6: unchanged", true, {{"asigscu", "6"}}, {{kExempt, "asigscu"}}},
        {"exemption 6, older", false, {{"asigscu", "6"}}, {{kExempt, "DA"}}},
        {"exemption 4", true, {{"asigscu", "4"}}, {{kExempt, "activitati sezoniere"}}},
        {"exemption empty is 0", true, {{"asigscu", ""}}, {{kExempt, "persoana NU e scutita"}}},
        {"insured flags", true, {{"asigci", "1"}, {"asigso", "2"}},
         {{"Asigurat/neasigurat concedii si indemnizatii de asigurari sociale", "1-asigurat"},
          {"Asigurat in sistemul de asigurari pentru somaj", "2-neasigurat"}}},
        {"pensioner and full norm", true, {{"a_2", "0"}, {"a_3", "N"}},
         {{"2. Pensionar", "0 - nu este pensionar"}, {"3. Tip contract de munca dpdv timp de lucru", "N-norma intreaga"}}},
        {"pensioner and norms", false, {{"a_2", "1"}, {"a_3", "P1"}},
         {{"2. Pensionar", "1 - este pensionar"}, {"3. Tip contract de munca dpdv timp de lucru", "P1-partial 1 ora"}}},
        {"norm P7", true, {{"a_3", "P7"}}, {{"3. Tip contract de munca dpdv timp de lucru", "P7-partial 7 ore"}}},
        {"norm P8: unchanged", true, {{"a_3", "P8"}}, {{"3. Tip contract de munca dpdv timp de lucru", "a_3"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, not once per case. Without
        // it the rows of earlier cases would stay, and the first value found could belong to one
        // of them.
        SetUp();
        // The exemption gets a valid default because the section A pages read it as a number. The
        // case's own columns are put over these values.
        Row row = {{"idasig", "1"}, {"numeasig", "POP"}, {"prenasig", "ION"}, {"asigscu", "0"}};
        for (const auto& [k, v] : c.row) row[k] = v;
        insert("asigurata", row);
        reopen(extra().tAsigurata);
        TqPagina4 p2018(&extra().tAsigurata);
        TqPagina4_2017 pOlder(&extra().tAsigurata);
        // Both pages exist, but one is printed. The cast gives the two branches of the choice a
        // common type, so the result is a reference to the page and not a copy.
        rr::preview::Report& page = c.layout2018 ? static_cast<rr::preview::Report&>(p2018) : pOlder;
        SetSectionAPeriod(page, 3, 2024);
        const Printed p = print(page, "insured_a_case" + std::to_string(++n));
        for (const auto& [caption, value] : c.printed) EXPECT_EQ(firstAfter(p.text, caption), value) << c.what << ": " << caption;
    }
}

// One page object is followed through three insured and two prints, then the older layout prints
// the same rows. BARBU is written first but expected second, so the lists below follow the order
// ADAM, BARBU, CHIRU.
TEST_F(InsuredPages, SectionAPeriodValueSlotPaperAndPages)
{
    // three insured, listed by surname: the unknown category of the last keeps the previous text
    insert("asigurata", everyColumn("asigurata", {{"numeasig", "BARBU"}, {"a_1", "1"}, {"asigscu", "1"}, {"asigci", "1"}, {"asigso", "1"},
                                                  {"a_2", "0"}, {"a_3", "P3"}}));
    // The two amounts differ on purpose, so that the printed number tells which column the value
    // slot is bound to.
    insert("asigurata", {{"idasig", "2"}, {"numeasig", "ADAM"}, {"a_1", "11"}, {"asigscu", "2"}, {"a_20", "777"}, {"a_11", "555"}});
    insert("asigurata", {{"idasig", "3"}, {"numeasig", "CHIRU"}, {"a_1", "99"}, {"asigscu", "3"}});
    reopen(extra().tAsigurata);
    ASSERT_EQ(extra().tAsigurata.recordCount(), 3);

    TqPagina4 page(&extra().tAsigurata);
    EXPECT_EQ(page.label("ll").text, "ll") << "the design caption until the first print";
    SetSectionAPeriod(page, 3, 2024);
    Printed p = print(page, "insured_page4");
    EXPECT_EQ(firstAfter(p.text, "Luna"), "3");
    EXPECT_EQ(page.label("ll").text, "3");
    EXPECT_EQ(page.label("aa").text, "2024");
    EXPECT_NE(p.text.find("2024"), std::string::npos);
    EXPECT_NE(p.paper.find("(A4)"), std::string::npos) << p.paper;
    EXPECT_GE(p.pages, 2);
    EXPECT_NE(p.text.find("Pagina 1"), std::string::npos);
    EXPECT_NE(p.text.find("Pagina 2"), std::string::npos);
    EXPECT_NE(p.text.find("Anexa nr. 1.2 - Asigurat"), std::string::npos);
    EXPECT_NE(p.text.find("DECLARATE PRIVIND OBLIGATIILE DE PLATA"), std::string::npos);
    // ADAM has 11 and BARBU has 1. CHIRU's 99 is in no table, so BARBU's text stands a second
    // time.
    EXPECT_EQ(after(p.text, kCategory), (std::vector<std::string>{"11-Persoane alese in cadrul persoanelor juridice, fara scop patrimonial", "1-Salariat", "1-Salariat"}));
    EXPECT_EQ(after(p.text, kExempt), (std::vector<std::string>{"venituri din creare de programe pentru calculator",
                                                                "persoane cu handicap grav sau accentuat",
                                                                "venituri din activitati de cercetare-dezvoltare"}));
    // every column of BARBU's row on the page, except a_9, a_10, a_13 (older rows) and a_11
    // whose second slot is QRDBText32 (still on a_20)
    for (const std::string& col : columnsOf("asigurata")) {
        // These columns were given codes or a name in place of their word, so there is no word to
        // look for.
        if (col == "a_1" || col == "a_2" || col == "a_3" || col == "asigscu" || col == "asigci" || col == "asigso" || col == "numeasig") continue;
        const bool printed = col != "a_9" && col != "a_10" && col != "a_13";
        // Compared in both directions: a column the 2018 layout leaves out must be absent, not
        // merely unchecked.
        EXPECT_EQ(hasWord(p.text, "v" + col), printed) << col;
    }
    EXPECT_EQ(firstAfter(p.text, "8. Baza contributie ASIGURARI SOCIALE"), "777");
    // The caption search serves as a line counter here. ADAM comes before BARBU and has no norm
    // either, but there is no P3 to keep yet, hence two lines and not three.
    EXPECT_EQ(after(p.text, "P3-partial 3 ore").size(), 2u) << "BARBU's norm, kept on CHIRU's band that has none";

    BindSectionAValue(page, "a_11");
    p = print(page, "insured_page4_a11");
    EXPECT_EQ(firstAfter(p.text, "8. Baza contributie ASIGURARI SOCIALE"), "555");
    EXPECT_EQ(firstAfter(p.text, "9. Baza Contributie Individuala SANATATE"), "555");
    EXPECT_FALSE(hasWord(p.text, "777"));

    TqPagina4_2017 older(&extra().tAsigurata);
    SetSectionAPeriod(older, 12, 2017);
    p = print(older, "insured_page4_2017");
    EXPECT_NE(p.paper.find("612 x 792"), std::string::npos) << p.paper;
    EXPECT_EQ(firstAfter(p.text, "Luna"), "12");
    EXPECT_EQ(firstAfter(p.text, "8. Venit brut realizat"), "777");
    EXPECT_EQ(after(p.text, kExempt), (std::vector<std::string>{"DA", "DA", "DA"}));
    // ADAM's 11 is unknown here and no text came before it, so the design text "a_1" is printed.
    // CHIRU's 99 comes after a known code and keeps that text.
    EXPECT_EQ(after(p.text, kCategory), (std::vector<std::string>{"a_1", "1-Salariat", "1-Salariat"})) << "11 is a 2018 category";
    for (const char* col : {"a_9", "a_10", "a_13", "a_14", "a_5"}) EXPECT_TRUE(hasWord(p.text, std::string("v") + col)) << col;
    EXPECT_DOUBLE_EQ(older.page().marginLeft, 12.7);
    EXPECT_DOUBLE_EQ(older.page().marginTop, 12.7);
    // the callers' functions refuse a page of another kind
    TqPagina7 seven(nullptr);
    // Neither page is given any rows, so the refusals rest on the type of the page alone.
    TqPagina5 five;
    EXPECT_THROW(SetSectionAPeriod(seven, 1, 2024), std::invalid_argument);
    EXPECT_THROW(BindSectionAValue(seven, "a_11"), std::invalid_argument);
    EXPECT_THROW(ShowSectionDRows(five, true), std::invalid_argument);
}

// An exemption with text in it is an error on both section A layouts, unlike an empty one. The
// exception comes out of prepare(), so that is called directly and no PDF is written.
TEST_F(InsuredPages, SectionAExemptionThatIsNotANumberStopsThePrint)
{
    insert("asigurata", {{"idasig", "1"}, {"numeasig", "POP"}, {"asigscu", "x"}});
    reopen(extra().tAsigurata);
    TqPagina4 page(&extra().tAsigurata);
    TqPagina4_2017 older(&extra().tAsigurata);
    EXPECT_THROW(page.prepare(), std::invalid_argument);
    EXPECT_THROW(older.prepare(), std::invalid_argument);
}

// Four insured in a row show when the text changes and when it stays. COMAN's 17 brings the first
// text back after BRAN's 18, so the text kept for DUMA's 99 is that of the insured just before and
// not simply the last new one.
TEST_F(InsuredPages, SectionCCodesOfEachInsured)
{
    insert("asiguratc", everyColumn("asiguratc", {{"numeasig", "ALBU"}, {"c_1", "17"}, {"asigci", "1"}, {"asigso", "2"}}));
    insert("asiguratc", {{"idasig", "2"}, {"numeasig", "BRAN"}, {"c_1", "18"}});
    insert("asiguratc", {{"idasig", "3"}, {"numeasig", "COMAN"}, {"c_1", "17"}});
    insert("asiguratc", {{"idasig", "4"}, {"numeasig", "DUMA"}, {"c_1", "99"}});
    reopen(extra().tAsiguratc);
    const std::string authors = "17-Pers. care realizeaza ven.prof. din drepturi de autor";
    const std::string conventions = "18-Pers. care realizeaza ven.prof. din contracte/conventii";
    for (bool layout2018 : {true, false}) {
        // The pages are built inside the loop, so no text kept from one layout can reach the
        // other.
        TqPagina7 p2018(&extra().tAsiguratc);
        TqPagina7_2017 pOlder(&extra().tAsiguratc);
        rr::preview::Report& page = layout2018 ? static_cast<rr::preview::Report&>(p2018) : pOlder;
        const Printed p = print(page, layout2018 ? "insured_page7" : "insured_page7_2017");
        EXPECT_EQ(after(p.text, "1. Tip asigurat alte entitati asimilate"), (std::vector<std::string>{authors, conventions, authors, authors}))
            << "the unknown code keeps the previous insured's text";
        EXPECT_NE(p.paper.find(layout2018 ? "(A4)" : "612 x 792"), std::string::npos) << p.paper;
        EXPECT_GE(p.pages, 2);
        EXPECT_NE(p.text.find("Pagina 2"), std::string::npos);
        EXPECT_EQ(p.text.find("Perioada de raportare"), std::string::npos);
        // ALBU's band is the first and the sole one with these flags, so the first value found is
        // ALBU's.
        EXPECT_EQ(firstAfter(p.text, "Asigurat/neasigurat concedii si indemnizatii de asigurari sociale"), "1-asigurat");
        EXPECT_EQ(firstAfter(p.text, "Asigurat in sistemul de asigurari pentru somaj"), "2-neasigurat");
        EXPECT_EQ(firstAfter(p.text, "Data angajare"), "vdataang");
        for (const std::string& col : columnsOf("asiguratc")) {
            if (col == "c_1" || col == "asigci" || col == "asigso" || col == "numeasig") continue;
            EXPECT_TRUE(hasWord(p.text, "v" + col)) << col;
        }
    }
}

// This page shows one insured, the record the dataset stands on when it is filled. That is why one
// page is expected although the dataset holds three rows.
TEST_F(InsuredPages, SectionBPageFilledFromTheCurrentRow)
{
    insert("asiguratb", everyColumn("asiguratb", {{"numeasig", "ALBU"}, {"asigscu", "0"}, {"b1_1", "14"}, {"b1_2", "0"}, {"b1_3", "P5"},
                                                  {"asigci", "2"}, {"asigso", "1"}}));
    insert("asiguratb", everyColumn("asiguratb", {{"numeasig", "BRAN"}, {"asigscu", "6"}, {"b1_1", "25"}, {"b1_2", "1"}, {"b1_3", "X"}}));
    insert("asiguratb", {{"idasig", "9"}, {"numeasig", "COMAN"}, {"asigscu", "abc"}, {"b1_1", "1"}});
    rr::data::Dataset& b = extra().tAsiguratb;
    reopen(b);
    ASSERT_EQ(b.recordCount(), 3);
    struct Case {
        const char* what;
        bool layout2018;
        int row;
        std::map<std::string, std::string> printed;
    };
    // Section B treats codes differently from section A: exemption 6 prints DA on the 2018 layout
    // too, and category 25 is unknown to both layouts. Text that is not a number prints NU on the
    // 2018 page, while the older page throws.
    const std::vector<Case> cases = {
        {"first insured", true, 1,
         {{kExempt, "NU"}, {kCategory, "14-Beneficiari de ajutor social"}, {"2. Pensionar", "0 - nu este pensionar"},
          {"3. Tip contract de munca dpdv timp de lucru", "P5-partial 5 ore"},
          {"Asigurat/neasigurat concedii si indemnizatii de asigurari sociale", "2-neasigurat"}}},
        {"first insured, older", false, 1, {{kExempt, "NU"}, {kCategory, "14-Beneficiari de ajutor social"}}},
        {"exemption 6, category 25 unchanged", true, 2,
         {{kExempt, "DA"}, {kCategory, "b1_1"}, {"2. Pensionar", "1 - este pensionar"}, {"3. Tip contract de munca dpdv timp de lucru", "b1_3"}}},
        {"exemption 6, older", false, 2, {{kExempt, "DA"}, {kCategory, "b1_1"}}},
        {"an exemption that is not a number", true, 3, {{kExempt, "NU"}, {kCategory, "1-Salariat"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TqPagina5 p2018(&b);
        TqPagina5_2017 pOlder;
        rr::preview::Report& page = c.layout2018 ? static_cast<rr::preview::Report&>(p2018) : pOlder;
        // The record has to be chosen before the fill, which reads the current row. Records count
        // from 1, so 3 is COMAN.
        b.setRecNo(c.row);
        FillSectionBPage(page, b);
        const Printed p = print(page, "insured_page5_case" + std::to_string(++n));
        EXPECT_EQ(p.pages, 1) << c.what;
        for (const auto& [caption, value] : c.printed) EXPECT_EQ(firstAfter(p.text, caption), value) << c.what << ": " << caption;
        // The column sweep below needs a row with a word in every column that has no code; ALBU's
        // row is used for it on both layouts.
        if (c.row != 1) continue;
        // every column of the row that the layout prints
        const std::set<std::string> only2018, onlyOlder = {"b11_2", "b11_41", "b11_5", "b11_72", "b11_73"};
        // Columns whose word must not appear here. Some were given codes or a name, while b2_5,
        // b2_6, b2_7 and the b3_ and b4_ groups belong to the page with the rest of section B.
        const std::set<std::string> elsewhere = {"b2_5", "b2_6", "b2_6i", "b2_6f", "b2_7", "b2_7i", "b2_7f", "asigscu", "b1_1",
                                                 "b1_2", "b1_3", "asigci", "asigso", "numeasig"};
        for (const std::string& col : columnsOf("asiguratb")) {
            if (elsewhere.count(col) || col.rfind("b3_", 0) == 0 || col.rfind("b4_", 0) == 0) {
                EXPECT_FALSE(hasWord(p.text, "v" + col)) << c.what << ": " << col;
                continue;
            }
            // The set for 2018 is empty, so the older layout must print every column that gets
            // this far, and the 2018 one the same columns less the five of the older set.
            const bool printed = c.layout2018 ? !onlyOlder.count(col) : !only2018.count(col);
            EXPECT_EQ(hasWord(p.text, "v" + col), printed) << c.what << ": " << col;
        }
        EXPECT_EQ(firstAfter(p.text, "Data angajare"), "vdataang");
    }
    // the older page stops at a text that is not a number, as the section A pages do
    TqPagina5_2017 older(&b);
    b.setRecNo(3);
    // The fill accepts the text without complaint; the error comes later, when the page is
    // prepared.
    FillSectionBPage(older, b);
    EXPECT_THROW(older.prepare(), std::invalid_argument);
}

// Each layout's page object is printed three times: with certificates, without any, and with the
// band off over rows that exist. Section B comes from the current insured and section D from the
// scratch query, so the two have to be moved together.
TEST_F(InsuredPages, SectionBRestAndTheMedicalLeaveRows)
{
    insert("asiguratb", everyColumn("asiguratb", {{"idasig", "5"}, {"numeasig", "ALBU"}}));
    insert("asiguratb", everyColumn("asiguratb", {{"idasig", "6"}, {"numeasig", "BRAN"}}));
    for (int i = 1; i <= 3; ++i) {
        // The serial and the number differ from row to row so that the order of the bands can be
        // checked; the other columns repeat the same words.
        Row d = everyColumn("asiguratd", {{"idasig", "5"}, {"d_1", "SER" + std::to_string(i)}, {"d_2", "NR" + std::to_string(i)}});
        insert("asiguratd", d);
    }
    // A certificate of another insured, which must not show up on ALBU's page.
    insert("asiguratd", {{"idasig", "7"}, {"d_1", "ALTUL"}});
    rr::data::Tdm& dm = co().dm();
    rr::data::Dataset& b = extra().tAsiguratb;
    reopen(b);
    for (bool layout2018 : {true, false}) {
        TqPagina6 p2018(&dm.qManevra, &b);
        TqPagina6_2017 pOlder(&dm.qManevra, &b);
        rr::preview::Report& page = layout2018 ? static_cast<rr::preview::Report&>(p2018) : pOlder;
        const std::string stem = layout2018 ? "insured_page6" : "insured_page6_2017";

        // ALBU with three certificates
        b.setRecNo(1);
        // The insured's number is taken from the current record, so the record must be set first.
        // The query must be open, and the band switched, before the page is printed.
        const int rows = OpenSectionDRows(dm.qManevra, dm.prefixSchema, b.field("idasig").asString());
        EXPECT_EQ(rows, 3);
        ShowSectionDRows(page, rows > 0);
        Printed p = print(page, stem + "_rows");
        EXPECT_NE(p.paper.find(layout2018 ? "(A4)" : "612 x 792"), std::string::npos) << p.paper;
        EXPECT_NE(p.text.find("SECTIUNEA D"), std::string::npos);
        EXPECT_EQ(after(p.text, "1. Seria certificatului de concediu medical"), (std::vector<std::string>{"SER1", "SER2", "SER3"}));
        EXPECT_EQ(after(p.text, "2. Numarul certificatului de concediu medical"), (std::vector<std::string>{"NR1", "NR2", "NR3"}));
        EXPECT_FALSE(hasWord(p.text, "ALTUL"));
        for (const std::string& col : columnsOf("asiguratd")) {
            if (col == "idasig" || col == "d_1" || col == "d_2") continue;
            const bool printed = layout2018 || (col != "data_cmi" && col != "d_23");
            EXPECT_EQ(hasWord(p.text, "v" + col), printed) << col;
        }
        for (const std::string& col : columnsOf("asiguratb")) {
            // The part of section B that belongs on this page. The b4_ group is printed whole on
            // the older layout, while the 2018 one leaves out b4_3 and b4_4; the remaining columns
            // must be absent from both.
            const bool rest = col == "b2_5" || col == "b2_6" || col == "b2_7" || col.rfind("b3_", 0) == 0 ||
                              (col.rfind("b4_", 0) == 0 && (!layout2018 || (col != "b4_3" && col != "b4_4")));
            EXPECT_EQ(hasWord(p.text, "v" + col), rest) << col;
        }
        if (layout2018) {
            EXPECT_EQ(firstAfter(p.text, "8. Baza de calcul a indemnizatiei de somaj"), "0");
        }

        // BRAN without any: the title band only
        b.setRecNo(2);
        const int none = OpenSectionDRows(dm.qManevra, dm.prefixSchema, b.field("idasig").asString());
        EXPECT_EQ(none, 0);
        // The same page object was printed with the band on just before, so this also shows that
        // the band can be switched off again.
        ShowSectionDRows(page, none > 0);
        p = print(page, stem + "_none");
        EXPECT_EQ(p.pages, 1);
        EXPECT_EQ(p.text.find("SECTIUNEA D"), std::string::npos);
        EXPECT_EQ(p.text.find("Seria certificatului"), std::string::npos);
        EXPECT_NE(p.text.find("B.4. Centralizator"), std::string::npos);
        EXPECT_TRUE(hasWord(p.text, "vb3_13"));

        // the band off hides the rows even when the query has them
        OpenSectionDRows(dm.qManevra, dm.prefixSchema, "5");
        p = print(page, stem + "_off");
        EXPECT_EQ(p.text.find("SER1"), std::string::npos);
        dm.qManevra.close();
    }
}
