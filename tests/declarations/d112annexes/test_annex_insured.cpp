// The insured persons' rows of the saved declaration on a payroll clerk's connection to the
// real server: the rows of each person in document order (its marker row just before
// `idAsig`, wherever that stands; key "0" without one), a section without attributes as its
// marker only, nothing of a deeper element, an apostrophe kept, the walk to one chosen person
// (the persons after it not read; the last person's rows when it is missing), the three
// medical-leave filters, the captions of the period's version, and a failure rolled back.

#include "declarations/d112annexes/InsuredAttributes.h"

#include "../d112/D112Testing.h"

#include <pugixml.hpp>

using namespace rr::declarations::d112annexes;
using namespace rr::test::d112;
using rr::test::OpenCompany;

namespace {

// Built on the first call and then kept, so the tests share one company and start with the rows
// the previous one wrote.
OpenCompany& owner()
{
    static OpenCompany company("annexinsured");
    return company;
}

Workstation& clerk()
{
    static Workstation w(owner(), "salarizare");
    return w;
}

// Only the second person has an asiguratD section, which is what the medical-leave filters look
// for.
const char* const kFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica luna_r="1" an_r="2019">
  <angajator cif="123"/>
  <asigurat cnpAsig="1800101000001" idAsig="1" numeAsig="O'Neil" prenAsig="Ana">
    <coAsigurati tip="1" cnp="2900101000002"/>
    <asiguratA A_1="1" A_2="N"><nested X="1"/></asiguratA>
    <asiguratB1/>
  </asigurat>
  <asigurat idAsig="2" cnpAsig="1800101000003" numeAsig="Pop" prenAsig="Ion">
    <asiguratA A_1="2"/>
    <asiguratD D_1="CM1" D_2="01"/>
  </asigurat>
  <asigurat cnpAsig="1800101000004" numeAsig="Fara" prenAsig="Cheie">
    <asiguratA A_1="3"/>
  </asigurat>
</declaratieUnica>)";

class InsuredRows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clerk();
        // Two captions of A_1 with different versions let a test see which one a period picks. A_2
        // gets none, so its rows show the case without a caption. Versions are year * 100 + month.
        owner().exec("delete from public.dec112atribute where tip in ('asigurat', 'asiguratA');"
                     "insert into public.dec112atribute (tip, att, def, vers) values"
                     " ('asiguratA', 'A_1', 'Eticheta 2019', 201901), ('asiguratA', 'A_1', 'Eticheta 2021', 202101),"
                     " ('asigurat', 'numeAsig', 'Nume', 201901);");
    }
    void SetUp() override
    {
        ASSERT_TRUE(doc_.load_string(kFile));
    }
    rr::data::Connection& db() { return clerk().dm().db; }
    const std::string& prefix() { return clerk().dm().prefixSchema; }
    pugi::xml_node root() { return doc_.document_element(); }
    // Commits, because table() and the counts read through owner() and would not see uncommitted
    // rows of db(). Without a value the whole file is walked; an empty string is a choice that
    // matches nobody.
    InsuredRowsWritten write(const std::optional<std::string>& cnp = std::nullopt)
    {
        rr::data::Transaction t(db());
        const InsuredRowsWritten w = WriteInsuredAttributeRows(db(), prefix(), root(), cnp);
        t.commit();
        return w;
    }
    // A null in one of the four columns makes the whole concatenation null, and string_agg leaves
    // such a row out, so a null shows up as a missing row.
    std::string table() { return owner().scalar("select string_agg(idasig || '|' || tipasig || '|' || att || '|' || val, ';' order by id) from :schema.dec112asigurat"); }
    // The view's rows: caption (or "-") and attribute, person by person.
    std::string view(LeaveFilter filter, int version)
    {
        // The query carries the version as :p1 while execParams is given $1, so the placeholder is
        // swapped; only its first occurrence is replaced.
        const BoundSql b = InsuredViewQuery(prefix(), filter, version);
        std::string sql = b.sql;
        const std::string p = ":p1";
        sql.replace(sql.find(p), p.size(), "$1");
        const rr::data::Result r = db().execParams(sql, {b.values[0]});
        std::string out;
        for (int i = 0; i < r.rows(); ++i) {
            if (!out.empty()) out += ';';
            // Column 0 is the caption, 2 the person's key and 4 the attribute. A null caption
            // prints as "-", so a row reads like 1:A_2=-.
            out += r.text(i, 2) + ":" + r.text(i, 4) + "=" + (r.value(i, 0) ? *r.value(i, 0) : std::string("-"));
        }
        return out;
    }
    pugi::xml_document doc_;
};

} // namespace

TEST_F(InsuredRows, EveryPersonInDocumentOrder)
{
    const InsuredRowsWritten w = write();
    EXPECT_FALSE(w.chosenFound);
    // 27 rows: 12 for the first person, 10 for the second and 5 for the third. The first person's
    // marker comes second because cnpAsig precedes idAsig in the file; the third has no idAsig and
    // gets no marker of its own.
    EXPECT_EQ(table(),
              "1|asigurat|cnpAsig|1800101000001;1|asigurat|asigurat|...;1|asigurat|idAsig|1;1|asigurat|numeAsig|O'Neil;1|asigurat|prenAsig|Ana;"
              "1|asigurat|coAsigurati|...;1|coAsigurati|tip|1;1|coAsigurati|cnp|2900101000002;"
              "1|asigurat|asiguratA|...;1|asiguratA|A_1|1;1|asiguratA|A_2|N;1|asigurat|asiguratB1|...;"
              "2|asigurat|asigurat|...;2|asigurat|idAsig|2;2|asigurat|cnpAsig|1800101000003;2|asigurat|numeAsig|Pop;2|asigurat|prenAsig|Ion;"
              "2|asigurat|asiguratA|...;2|asiguratA|A_1|2;2|asigurat|asiguratD|...;2|asiguratD|D_1|CM1;2|asiguratD|D_2|01;"
              "0|asigurat|cnpAsig|1800101000004;0|asigurat|numeAsig|Fara;0|asigurat|prenAsig|Cheie;0|asigurat|asiguratA|...;0|asiguratA|A_1|3");
    EXPECT_EQ(w.rows, owner().count("dec112asigurat"));
    // a second view replaces the rows
    write();
    // Appending would give 54 here.
    EXPECT_EQ(w.rows, owner().count("dec112asigurat"));
}

TEST_F(InsuredRows, TheChosenPersonOnly)
{
    struct Case {
        std::string cnp;
        bool found;
        std::string keys;
    };
    // For the second person the walk passes the first, whose rows must not remain. The last two
    // match nobody, so the walk reaches the end and leaves the keyless last person's rows, hence
    // "0".
    for (const Case& c : {Case{"1800101000003", true, "2"}, Case{"1800101000001", true, "1"}, Case{"", false, "0"}, Case{"999", false, "0"}}) {
        const InsuredRowsWritten w = write(c.cnp);
        EXPECT_EQ(w.chosenFound, c.found) << c.cnp;
        EXPECT_EQ(owner().scalar("select string_agg(distinct idasig, ',') from :schema.dec112asigurat"), c.keys) << c.cnp;
    }
    // The loop ended on a CNP that is not in the file, so the second person is written again. The
    // two rows counted are D_1 and D_2; the section's marker is stored under tipasig asigurat.
    write("1800101000003");
    EXPECT_EQ(owner().count("dec112asigurat", "tipasig = 'asiguratD'"), 2);
}

TEST_F(InsuredRows, MedicalLeaveFiltersAndCaptionsOfTheVersion)
{
    write();
    const std::string all = view(LeaveFilter::All, 201907);
    EXPECT_NE(all.find("1:A_1=Eticheta 2019"), std::string::npos) << all;
    EXPECT_NE(all.find("1:numeAsig=Nume"), std::string::npos) << all;
    EXPECT_NE(all.find("1:A_2=-"), std::string::npos) << all;
    EXPECT_NE(all.find("0:A_1"), std::string::npos);
    // The newest version not above the period wins: 202012 is still below 202101 and keeps the
    // 2019 caption, while 202101 itself already takes the 2021 one.
    EXPECT_NE(view(LeaveFilter::All, 202012).find("2:A_1=Eticheta 2019"), std::string::npos);
    EXPECT_NE(view(LeaveFilter::All, 202101).find("2:A_1=Eticheta 2021"), std::string::npos);
    EXPECT_NE(view(LeaveFilter::All, 202305).find("2:A_1=Eticheta 2021"), std::string::npos);
    auto keys = [&](LeaveFilter f) {
        const BoundSql b = InsuredViewQuery(prefix(), f, 201907);
        std::string sql = "select string_agg(distinct idasig, ',' order by idasig) from (" + b.sql + ") as v";
        sql.replace(sql.find(":p1"), 3, "$1");
        return db().execParams(sql, {b.values[0]}).text(0, 0);
    };
    EXPECT_EQ(keys(LeaveFilter::All), "0,1,2");
    // The filter works on whole persons: the asiguratD rows of person 2 also take its asiguratA
    // rows out here and in below.
    EXPECT_EQ(keys(LeaveFilter::WithoutMedicalLeave), "0,1");
    EXPECT_EQ(keys(LeaveFilter::OnlyMedicalLeave), "2");
}

// The captions are chosen once and joined to the rows: every row and column as a caption
// looked up row by row gives them, by filter and version, with rows of no caption, of the
// person's own attributes and of a section; of two captions of one version the last entered.
TEST_F(InsuredRows, TheJoinedCaptionsAreThoseOfARowByRowLookup)
{
    write();
    // The two A_2 captions share version 202301, so the id decides between them. The caption of
    // ('asigurat', 'asiguratD') belongs to a section's marker row.
    owner().exec("delete from public.dec112atribute where tip in ('asigurat', 'asiguratA', 'asiguratD');"
                 "insert into public.dec112atribute (tip, att, def, vers) values"
                 " ('asiguratA', 'A_1', 'Eticheta 2019', 201901), ('asiguratA', 'A_1', 'Eticheta 2021', 202101),"
                 " ('asigurat', 'numeAsig', 'Nume', 201901), ('asigurat', 'asiguratD', 'Sectiunea D', 201903),"
                 " ('asiguratD', 'D_1', 'Certificat', 202001), ('asiguratD', 'D_1', 'Certificat nou', 202201),"
                 " ('asiguratA', 'A_2', 'Inainte', 202301), ('asiguratA', 'A_2', 'Ultima', 202301);");
    const std::string withLeave = "(select distinct idasig from " + prefix() + "dec112asigurat where tipasig='asiguratD')";
    // The reference result: a subquery tied to each row, giving null where no caption has a
    // version up to $1.
    const std::string perRow = "select (select def from public.dec112atribute as a where a.tip=asig.tipasig and a.att=asig.att and vers <= "
                               "cast($1 as integer) order by vers desc, id desc limit 1) as def,* from " + prefix() + "dec112asigurat as asig";
    struct Case {
        LeaveFilter filter;
        std::string where;
    };
    const std::vector<Case> cases = {{LeaveFilter::All, ""},
                                     {LeaveFilter::WithoutMedicalLeave, " where idasig not in" + withLeave},
                                     {LeaveFilter::OnlyMedicalLeave, " where idasig in" + withLeave}};
    auto rows = [&](const std::string& sql, const std::string& version) {
        const rr::data::Result r = db().execParams(sql, {version});
        std::string out;
        for (int i = 0; i < r.rows(); ++i) {
            out += ';';
            for (int c = 0; c < r.columns(); ++c) out += "|" + (r.value(i, c) ? *r.value(i, c) : std::string("<null>"));
        }
        return out;
    };
    // 201812 lies before the first caption, so there each def is null. The others are versions at
    // which a caption starts, except 202012, which falls between two.
    for (const Case& c : cases)
        for (int version : {201812, 201901, 201903, 202012, 202101, 202201, 202301}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.filter)) + " " + std::to_string(version));
            BoundSql b = InsuredViewQuery(prefix(), c.filter, version);
            b.sql.replace(b.sql.find(":p1"), 3, "$1");
            const std::string joinedRows = rows(b.sql, b.values[0]);
            EXPECT_EQ(joinedRows, rows(perRow + c.where + " order by asig.id", b.values[0]));
            // Two empty results would also be equal, so there must be rows.
            EXPECT_NE(joinedRows, "");
        }
    EXPECT_NE(view(LeaveFilter::All, 202301).find("1:A_2=Ultima"), std::string::npos) << "the last entered of one version";
    EXPECT_NE(view(LeaveFilter::All, 202201).find("2:D_1=Certificat nou"), std::string::npos);
    // The closing semicolon tells Certificat from Certificat nou; it is there because D_2 follows
    // D_1 in the view.
    EXPECT_NE(view(LeaveFilter::All, 202112).find("2:D_1=Certificat;"), std::string::npos);
    // The captions table outlives this test, so the suite's asigurat and asiguratA captions are
    // entered again for the tests that follow.
    SetUpTestSuite();
}

// Values that mean something to COPY's text format are stored as the file gives them.
TEST_F(InsuredRows, ValuesOfEveryKindAreStoredUnchanged)
{
    pugi::xml_document other;
    // The tab and line breaks are character references, since an XML parser turns literal ones in
    // an attribute into blanks. In COPY's text format a tab separates columns, a line feed ends
    // the row and \N means null, so unescaped they would change the row.
    ASSERT_TRUE(other.load_string("<declaratieUnica><asigurat idAsig=\"5\" numeAsig=\"C:\\dir\\N\" prenAsig=\"\\N\">"
                                  "<asiguratA A_1=\"a&#9;b\" A_2=\"rand&#10;doi&#13;\" A_3=\"\" A_4=\"&quot;{x,y}&quot; O'Neil\"/>"
                                  "</asigurat></declaratieUnica>"));
    {
        rr::data::Transaction t(db());
        // Two markers, three attributes of the person and four of the section.
        EXPECT_EQ(WriteInsuredAttributeRows(db(), prefix(), other.document_element()).rows, 9);
        t.commit();
    }
    const rr::data::Result r = db().exec("select att, val, val is null from " + prefix() + "dec112asigurat order by id");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"asigurat", "..."}, {"idAsig", "5"}, {"numeAsig", "C:\\dir\\N"}, {"prenAsig", "\\N"}, {"asiguratA", "..."},
        {"A_1", "a\tb"}, {"A_2", "rand\ndoi\r"}, {"A_3", ""}, {"A_4", "\"{x,y}\" O'Neil"}};
    ASSERT_EQ(r.rows(), static_cast<int>(expected.size()));
    for (int i = 0; i < r.rows(); ++i) {
        EXPECT_EQ(r.text(i, 0), expected[std::size_t(i)].first);
        EXPECT_EQ(r.text(i, 1), expected[std::size_t(i)].second) << r.text(i, 0);
        EXPECT_EQ(r.text(i, 2), "f") << "never null";
    }
}

TEST_F(InsuredRows, AFailureLeavesTheTableAsItWas)
{
    write();
    const std::string before = table();
    {
        // The block matters: t ends uncommitted at its closing brace, before table() reads. The
        // write itself succeeds; the division by zero then fails the transaction on the server,
        // and person 9 must be gone with it.
        rr::data::Transaction t(db());
        pugi::xml_document other;
        ASSERT_TRUE(other.load_string(R"(<declaratieUnica><asigurat idAsig="9" cnpAsig="1"/></declaratieUnica>)"));
        WriteInsuredAttributeRows(db(), prefix(), other.document_element());
        EXPECT_THROW(db().exec("select 1/0"), std::exception);
    }
    EXPECT_EQ(table(), before);
}
