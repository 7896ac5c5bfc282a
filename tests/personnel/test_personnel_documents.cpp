// The personnel documents without windows: the company and employee texts, the fills of the
// decisions and addenda read back from the shipped templates by unrtf, the checks of a
// decision, and the generation of a section's new-salary addenda against the server.

#include "personnel/PersonnelDocuments.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace rr::personnel::documents;

namespace {

// The company is opened on the first call and then shared by all tests of the program. The tests
// declared with plain TEST never call this overload, so they run without opening it.
rr::test::OpenCompany& company()
{
    static rr::test::OpenCompany co("personnel_documents");
    return co;
}

// The templates come from the source tree, not from an installed copy, so a changed template is
// tested as it stands there.
const std::filesystem::path kData = std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data";

// unrtf breaks long lines and runs of blanks: the words are compared on one line, one blank
// between them.
std::string squeezed(const std::string& text)
{
    // A newline becomes a blank, and a blank is dropped when the result already ends in one: "a \n
    // b" gives "a b". A blank at the very start is kept, and tabs pass through unchanged.
    std::string flat;
    for (char c : text) {
        const char d = (c == '\n') ? ' ' : c;
        if (d == ' ' && !flat.empty() && flat.back() == ' ') continue;
        flat += d;
    }
    return flat;
}

// Writes the RTF to a temporary file, runs unrtf on it and returns its output squeezed, in html
// mode as well. The process id in the name keeps two running test programs apart; within one
// program each call reuses the same name, so calls must follow one another.
std::string unrtfText(const std::string& rtf, const std::string& mode = "text")
{
    const auto file = std::filesystem::temp_directory_path() / ("rr_pdoc_" + std::to_string(::getpid()) + ".rtf");
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before unrtf opens the file.
    std::ofstream(file, std::ios::binary) << rtf;
    std::string out;
    // Error output is thrown away. If the command cannot run, the text stays empty and the tests
    // that look for words in it fail, printing what they got.
    if (FILE* p = ::popen(("unrtf --" + mode + " '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    std::filesystem::remove(file);
    return squeezed(out);
}

// Builds a row in memory from column names and values, for employees as well as for companies. It
// shares its name with the overload without arguments, which opens the server's company.
Row company(std::map<std::string, std::string> v) { return Row(std::move(v)); }

class Documents : public ::testing::Test {
protected:
    // The tests count rows from a known start, such as 0 addenda before the first generation, so
    // the shared company is reset before each of them.
    void SetUp() override { company().reset(); }
    rr::data::Connection& db() { return company().dm().db; }
    const std::string& prefix() { return company().prefix(); }
    // Reads the employee's row as it stands now, so updates must come before the call. The result
    // is dereferenced unchecked: the id must exist.
    Row employee(long long id)
    {
        return *FirstRow(db(), "select * from " + prefix() + "personal where id = $1", {std::to_string(id)});
    }
};

} // namespace

TEST(DocumentTexts, CompanyNameAndHeader)
{
    struct Case {
        std::string prefix, sufix, expected;
    };
    // Both columns hold codes. Here prefix 1 and 13 add words before the name and sufix 1 and 2
    // add words after it; code 0, an empty prefix, prefix 14 and sufix 6 add nothing, and no stray
    // blank is left.
    for (const Case& c : {Case{"1", "1", "S.C. ALFA S.R.L."}, Case{"13", "2", "Banca ALFA S.A."}, Case{"0", "0", "ALFA"},
                          Case{"", "1", "ALFA S.R.L."}, Case{"14", "6", "ALFA"}}) {
        EXPECT_EQ(CompanyDisplayName(company({{"prefix", c.prefix}, {"sufix", c.sufix}, {"numefirma", "ALFA"}})), c.expected);
    }
    EXPECT_EQ(CompanyHeaderAddress(company({{"strada", "Unirii"}, {"nr", "5"}, {"telefon", "123"}})), "Str.Unirii, Nr. 5, Tel. 123");
    // The blank before "Nr." belongs to the number's part, so it stays when the street is missing.
    EXPECT_EQ(CompanyHeaderAddress(company({{"nr", "5"}})), " Nr. 5");
    EXPECT_EQ(CompanyAddressLine(company({{"localitate", "Arad"}, {"strada", "Unirii"}, {"nr", "5"}})), "Arad Str. Unirii nr.5");
    // Block, stair, floor, flat and county each bring their own comma, and appear when they have a
    // value.
    EXPECT_EQ(CompanyAddressLine(company({{"localitate", "Arad"}, {"strada", "Unirii"}, {"nr", "5"}, {"bloc", "A"},
                                          {"scara", "2"}, {"etaj", "3"}, {"apartament", "4"}, {"judet", "Arad"}})),
              "Arad Str. Unirii nr.5, bl.A, sc.2, et.3, ap.4, Arad");
    // In this line the street and number labels are fixed words: an empty row still prints them,
    // with two blanks where the street would stand.
    EXPECT_EQ(CompanyAddressLine(company({})), " Str.  nr.");
    EXPECT_EQ(EmployeeAddressLine(company({{"strada", "Mare"}, {"nr", "7"}}), "Deva", "Hunedoara"),
              "localitatea Deva str.Mare nr.7 judet Hunedoara");
    EXPECT_EQ(EmployeeAddressLine(company({{"strada", "Mare"}, {"nr", "7"}, {"bloc", "B"}, {"scara", "1"}, {"etaj", "2"},
                                           {"ap", "9"}}),
                                  "Deva", "Hunedoara"),
              "localitatea Deva str.Mare nr.7 bl.B sc.1 et.2 ap.9 judet Hunedoara");
    // The employee's line works the other way: a label goes together with its empty value, so a
    // street alone leaves no trace of number, town or county.
    EXPECT_EQ(EmployeeAddressLine(company({{"strada", "Mare"}}), "", ""), "str.Mare");
}

TEST(DocumentTexts, DatesAmountsAndDecisionChecks)
{
    // Day first and without leading zeros; an empty date gives empty text rather than an error.
    EXPECT_EQ(DateText("2020-04-01"), "1/4/2020");
    EXPECT_EQ(DateText(""), "");
    // Zeros at the end of the decimals go, and the point with them when nothing is left after it.
    EXPECT_EQ(AmountText("2080.0000"), "2080");
    EXPECT_EQ(AmountText("2080.4"), "2080.4");
    // Both ends count, so 1 to 30 April is 30 days and not 29. A period that ends before it starts
    // gives 0, never a negative number.
    EXPECT_EQ(PeriodDays("2020-04-01", "2020-04-30"), 30);
    EXPECT_EQ(PeriodDays("2020-04-30", "2020-04-01"), 0);
    struct Case {
        std::map<std::string, std::string> row;
        bool ok;
    };
    // The kind decides which fields are needed: a suspension needs both ends of the period, an
    // ending is accepted with its start alone, and the reduced-hours kind also needs its hours.
    // For those, 4 passes while 0, 8 and 4.5 are refused.
    const Case cases[] = {
        {{{"tip", "Suspendare"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}}, true},
        {{{"tip", "Suspendare"}, {"dela", "2020-04-01"}}, false},                         // half a period
        {{{"tip", "Suspendare"}, {"dela", "2020-04-30"}, {"panala", "2020-04-01"}}, false}, // end before start
        {{{"tip", "Incetare"}, {"dela", "2020-04-01"}}, true},
        {{{"tip", "Incetare"}}, false},
        {{{"tip", "Somaj"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}}, false}, // a typed kind
        {{{"tip", "OUG 132/2020"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}, {"norma", "4"}}, true},
        {{{"tip", "OUG 132/2020"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}, {"norma", "8"}}, false},
        {{{"tip", "OUG 132/2020"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}, {"norma", "0"}}, false},
        {{{"tip", "OUG 132/2020"}, {"dela", "2020-04-01"}, {"panala", "2020-04-30"}, {"norma", "4.5"}}, false},
    };
    // DecisionProblem returns the message to show, so an empty string means the decision is
    // accepted.
    for (const Case& c : cases) EXPECT_EQ(DecisionProblem(Row(c.row)).empty(), c.ok) << c.row.at("tip");
    // Blanks around the number are allowed, but the salary must be a whole number above zero:
    // "20.5" is refused as well as "-5".
    EXPECT_TRUE(ValidNewSalary(" 2080 "));
    for (const char* bad : {"0", "abc", "", "-5", "20.5"}) EXPECT_FALSE(ValidNewSalary(bad)) << bad;
}

TEST(DocumentTexts, TheGeneratorsLinesAndSelection)
{
    // Name, CNP and the generated addendum's date; the columns line up whatever the letters.
    const std::string a = GeneratorLine(Row({{"nume", "\xc8\x98TEF\xc4\x82NESCU"}, {"prenume", "Ana"},
                                             {"cnp", "1800101020011"}, {"data_act", "2021-01-01"}}));
    const std::string b = GeneratorLine(Row({{"nume", "POP"}, {"prenume", "Dan"}, {"cnp", "1800101020012"}}));
    // 40 places for the name, 13 for the CNP and 10 for the date, with a blank between them, make
    // 65. The length is taken from a QString because the two Romanian letters need two bytes each
    // in UTF-8: the byte string is longer although the columns are equal.
    EXPECT_EQ(QString::fromStdString(a).size(), 40 + 1 + 13 + 1 + 10);
    EXPECT_EQ(QString::fromStdString(a).size(), QString::fromStdString(b).size());
    // The date is plain ASCII, so cutting the last ten bytes is correct here. "1/1/2021" has 8
    // characters and is padded on the left; without a date the ten places are blanks.
    EXPECT_EQ(a.substr(a.size() - 10), "  1/1/2021");
    EXPECT_EQ(b.substr(b.size() - 10), std::string(10, ' '));
    EXPECT_EQ(GeneratorLine(Row(std::map<std::string, std::string>{{"nume", "X"}, {"data_act", "1999-05-01"}})).back(), ' ');   // not after 2000
    struct Case {
        const char* tarifar;
        const char* typed;
        bool ticked;
    };
    // The stored pay is rounded to a whole number before it is compared: 1900.4 matches 1900,
    // 1900.5 goes up and matches 1901, and 1900.6 no longer matches 1900. Empty or unreadable text
    // matches nothing, so an empty pay is not taken for 0.
    const Case cases[] = {{"1900", "1900", true},     {"1900.4", "1900", true}, {"1900.6", "1900", false},
                          {"1900.5", "1901", true},   {"1900", " 1900 ", true}, {"1900", "19x0", false},
                          {"1900", "", false},        {"", "0", false},         {"2100", "1900", false}};
    for (const Case& c : cases) EXPECT_EQ(PaidTheOldSalary(c.tarifar, c.typed), c.ticked) << c.tarifar << " " << c.typed;
    // An empty new salary is allowed when an addendum is checked, although ValidNewSalary refuses
    // it. In the next case the second character is the letter o.
    EXPECT_EQ(AddendumProblem(Row({{"salariuvechi", "1900"}, {"salariunou", ""}})), "");
    EXPECT_EQ(AddendumProblem(Row(std::map<std::string, std::string>{{"salariunou", "2o80"}})), "Introduceti o valoare numerica!!!");
}

TEST_F(Documents, DecisionsOfEveryKindReadBackIntact)
{
    const long long s = company().addSection("ATELIER");
    const auto ids = company().addEmployees(s, 1);
    // The names carry what could break a fill: letters outside ASCII, braces and a backslash,
    // which have a meaning in RTF, and "v05", which looks like one of the templates' own fields.
    db().execParams("update " + prefix() +
                        "personal set nume = $2, prenume = $3, cnp = '1800101123456', cor = $4, functia = 'strungar',"
                        " nr_contract = '7', serie_contract = '1/2/2019' where id = $1",
                    {std::to_string(ids[0]), "\xc8\x98TEF\xc4\x82NESCU {v05}", "\xc8\x9aic\xc4\x83 \\ Ana", "12a"});
    const Row emp = employee(ids[0]);
    const Row firm = company({{"prefix", "1"}, {"sufix", "1"}, {"numefirma", "ALFA"}, {"directorgeneral", "Pop Dan"}, {"judet", "Arad"}});

    // An occupation code that is not a number counts as not found.
    EXPECT_FALSE(FindOccupation(db(), "12a"));
    // The code is still "12a", so this is empty, and all the decisions below are filled without a
    // found occupation.
    const auto occupation = FindOccupation(db(), emp["cor"]);

    Row technical(std::map<std::string, std::string>{{"nr", "12"}, {"data", "2020-04-01"}, {"tip", "Somaj tehnic"},
                                                    {"nr_dc", "3"}, {"data_dc", ""}, {"dela", "2020-04-01"},
                                                    {"panala", "2020-04-30"}, {"nr_zile", "30"}});
    // DecisionFill turns the decision, employee, company and occupation into a fill, and
    // FillTemplate applies it to a template under the data folder and returns the RTF text.
    const std::string t = unrtfText(FillTemplate(kData, DecisionFill(technical, emp, firm, occupation)));
    EXPECT_NE(t.find("DECIZIA nr. 12 din 1/4/2020"), std::string::npos) << t;
    EXPECT_NE(t.find("ocupatia strungar, cod COR ,"), std::string::npos) << t;     // functia, empty code
    EXPECT_NE(t.find("decizia nr. 3 din privind"), std::string::npos) << t;       // an empty date prints empty
    EXPECT_NE(t.find("pentru 30 zile, in perioada 1/4/2020 - 30/4/2020"), std::string::npos) << t;

    Row suspension(std::map<std::string, std::string>{{"nr", "13"}, {"data", "2020-04-01"}, {"tip", "Suspendare"},
                                                     {"dela", "2020-04-01"}, {"panala", "2020-04-30"}, {"nr_zile", "25"}});
    // The RTF is kept because it is read twice: as text for the wording and as html for the exact
    // letters.
    const std::string rtf = FillTemplate(kData, DecisionFill(suspension, emp, firm, occupation));
    const std::string s2 = unrtfText(rtf);
    EXPECT_NE(s2.find("Se suspenda contractul"), std::string::npos) << s2;
    // Without a found occupation this kind leaves the function blank, while the technical
    // unemployment decision above falls back on the employee's functia.
    EXPECT_NE(s2.find("avand functia de , pentru 30 zile, in perioada 1/4/2020 - 30/4/2020"), std::string::npos) << s2;
    EXPECT_NE(s2.find("Administratorul S.C. ALFA S.R.L., domnul/doamna Pop Dan"), std::string::npos) << s2;
    // v03 everywhere: the signature too.
    EXPECT_NE(s2.find("Am primit un exemplar, Pop Dan"), std::string::npos) << s2;
    // Every character of the name intact, and its "v05" not filled.
    const std::string html = unrtfText(rtf, "html");
    // unrtf writes the Romanian letters as numeric entities in html, 536 being U+0218 for example,
    // so the check does not depend on the character set of the text output.
    EXPECT_NE(html.find("&#536;TEF&#258;NESCU {v05} &#538;ic&#259; \\ Ana"), std::string::npos) << html;

    Row ending(std::map<std::string, std::string>{{"nr", "14"}, {"data", "2020-05-01"}, {"tip", "Incetare"}, {"dela", "2020-05-02"}});
    const std::string e = unrtfText(FillTemplate(kData, DecisionFill(ending, emp, firm, occupation)));
    // serie_contract holds the contract's date as typed text and is printed after "din" unchanged.
    EXPECT_NE(e.find("Se inceteaza contractul individual de munca nr. 7 din 1/2/2019"), std::string::npos) << e;
    EXPECT_NE(e.find("incepand cu data de 2/5/2020."), std::string::npos) << e;

    Row reduced(std::map<std::string, std::string>{{"nr", "15"}, {"data", "2020-06-01"}, {"tip", "OUG 132/2020"},
                                                  {"dela", "2020-06-01"}, {"panala", "2020-06-30"}, {"nr_zile", "30"},
                                                  {"norma", "4"}, {"brut_redus", "1500.5000"}});
    const std::string r = unrtfText(FillTemplate(kData, DecisionFill(reduced, emp, firm, occupation)));
    EXPECT_NE(r.find("in perioada 1/6/2020 - 30/6/2020, pentru 30 zile"), std::string::npos) << r;
    // The stored 1500.5000 is printed without its trailing zeros, as AmountText does.
    EXPECT_NE(r.find("de 4 ore pe zi, iar salariul brut lunar de baza este de 1500.5 lei"), std::string::npos) << r;
    // Fields in the templates are written v and two digits, so a blank followed by v0, v1 or v2
    // would be a field left unfilled. The employee's own "{v05}" does not trip this, since a brace
    // and not a blank stands before its v.
    for (const std::string& text : {t, s2, e, r}) {
        EXPECT_EQ(text.find(" v0"), std::string::npos) << text;
        EXPECT_EQ(text.find(" v1"), std::string::npos) << text;
        EXPECT_EQ(text.find(" v2"), std::string::npos) << text;
    }
    // A missing template is an exception, not an empty document.
    EXPECT_THROW(FillTemplate(kData / "lipsa", DecisionFill(ending, emp, firm, occupation)), std::runtime_error);
}

TEST_F(Documents, AddendumWordsAndCopies)
{
    const long long s = company().addSection("ATELIER");
    const auto ids = company().addEmployees(s, 1);
    // The county goes in before the town that refers to it. Through these two rows the employee's
    // idlocalitate leads to both names.
    company().exec("insert into :schema.judete (id, nume) values (901, 'Hunedoara');"
                   "insert into :schema.localitati (id, nume, idjudet) values (902, 'Deva', 901);");
    db().execParams("update " + prefix() + "personal set idlocalitate = 902, strada = 'Mare', nr = '7' where id = $1",
                    {std::to_string(ids[0])});
    const Row emp = employee(ids[0]);
    // This overload looks up the town and county in the database; its words must equal those of
    // the overload that is given the names.
    const std::string address = EmployeeAddressLine(db(), prefix(), emp);
    EXPECT_EQ(address, "localitatea Deva str.Mare nr.7 judet Hunedoara");
    const Row firm = company({{"prefix", "1"}, {"sufix", "1"}, {"numefirma", "ALFA"}, {"localitate", "Arad"},
                              {"strada", "Unirii"}, {"nr", "5"}});
    struct Case {
        const char* oldPay;
        const char* newPay;
        const char* percent;
        const char* word;
        const char* copies;
    };
    // The verb follows the two salaries: 2080.4 to 2080.2 still counts as kept, since both are
    // 2080 in whole lei. The number of copies follows the percent: 0.75 asks for three and 0 or
    // 0.5 for two, and trailing zeros as in 0.7500 change nothing.
    for (const Case& c : {Case{"1900", "2080", "0.75", "se majoreaza", "trei exemplare"},
                          Case{"2080.4", "2080.2", "0", "se mentine", "doua exemplare"},
                          Case{"2080", "1900", "0.5", "se micsoreaza", "doua exemplare"},
                          Case{"2080", "2080", "0.7500", "se mentine", "trei exemplare"}}) {
        Row a(std::map<std::string, std::string>{{"data", "2019-01-01"}, {"dela", "2019-01-02"},
                                                {"salariuvechi", c.oldPay}, {"salariunou", c.newPay}});
        const std::string rtf = FillTemplate(kData, AddendumFill(a, emp, firm, address, c.percent));
        // Looked for in the raw RTF, because squeezing would hide the double blanks that belong to
        // the template's exact wording.
        EXPECT_NE(rtf.find("Conform prevederilor Legii 53/2003  art.41(1) si(3)"), std::string::npos);
        EXPECT_NE(rtf.find("Alte modificari:    -   \\par"), std::string::npos);
        const std::string text = unrtfText(rtf);
        // The old salary is printed with its decimals, as in 2080.4, even where the choice of the
        // verb ignores them.
        EXPECT_NE(text.find(std::string(c.word) + " salariul de baza lunar brut de la " + c.oldPay), std::string::npos) << text;
        EXPECT_NE(text.find(c.copies), std::string::npos) << text;
        EXPECT_NE(text.find("Alte modificari: - "), std::string::npos) << text;
        // v02 and v05 every time they stand.
        EXPECT_NE(text.find("Angajator, S.C. ALFA S.R.L."), std::string::npos) << text;
        EXPECT_NE(text.find("Arad Str. Unirii nr.5"), std::string::npos) << text;
    }
}

TEST_F(Documents, GenerationIsWholeOrNothing)
{
    rr::data::Tdm& dm = company().dm();
    const long long s = company().addSection("ATELIER");
    const auto ids = company().addEmployees(s, 4);
    const std::string luna = std::to_string(dm.lunaCurenta), anul = std::to_string(dm.anulCurent);
    // One pay for each of the four employees. The second, at 1899, is left out of the ticked ones
    // and shows that generation touches nobody else.
    const char* pays[] = {"1900", "1899", "2500", "1900"};
    for (size_t i = 0; i < ids.size(); ++i)
        db().execParams("update " + prefix() + "salarizare set tarifar = $2 where idpers = $1 and luna = $3 and anul = $4",
                        {std::to_string(ids[i]), pays[i], luna, anul});
    const std::vector<long long> ticked = {ids[0], ids[2], ids[3]};
    // The blanks around the legal ground are deliberate: the stored text is checked further down
    // without them. The final true asks for the pay lines to be changed too.
    GenerationInput in{"2019-01-01", "2019-01-02", "2080", "  H.G. 937/2018 ", true};
    // Reads the pay line of the current month each time it is called, so it shows the state after
    // the latest generation.
    const auto tarifar = [&](long long id) {
        return company().scalar("select tarifar from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                                {id, luna, anul});
    };
    const auto addenda = [&] { return company().count("personal_acte_aditionale"); };

    for (const char* bad : {"0", "abc"}) {
        in.salariuNou = bad;
        // A salary that is not valid must be refused before anything is written: no addendum
        // appears and the pay stays 1900.
        EXPECT_THROW(GenerateAddenda(db(), prefix(), dm.lunaCurenta, dm.anulCurent, ticked, in), GenerationError);
        EXPECT_EQ(addenda(), 0);
        // Compared as decimals, so the number of decimals the column returns does not matter.
        EXPECT_EQ(rr::Decimal::parse(tarifar(ids[0])), rr::Decimal::fromInt(1900));
    }

    in.salariuNou = "2080";
    int steps = 0;
    // The result is the number of addenda made, one for each ticked employee. The callback reports
    // progress; the test asks for at least one report, not for one per employee.
    EXPECT_EQ(GenerateAddenda(db(), prefix(), dm.lunaCurenta, dm.anulCurent, ticked, in, [&](int, int) { ++steps; }), 3);
    EXPECT_GE(steps, 1);
    EXPECT_EQ(addenda(), 3);
    EXPECT_EQ(rr::Decimal::parse(tarifar(ids[0])), rr::Decimal::fromInt(2080));
    EXPECT_EQ(rr::Decimal::parse(tarifar(ids[1])), rr::Decimal::fromInt(1899));
    EXPECT_EQ(company().scalar("select conformcu || '|' || multiplu from :schema.personal_acte_aditionale where idpers = $1",
                               {ids[0]}),
              "H.G. 937/2018|1");

    // A second generation in the month replaces the addendum and keeps its old salary.
    in.salariuNou = "2230";
    // With this off the addendum is rewritten but the pay line is not, so the addendum can say
    // 2230 while the pay stays 2080.
    in.changePay = false;
    GenerateAddenda(db(), prefix(), dm.lunaCurenta, dm.anulCurent, {ids[0]}, in);
    EXPECT_EQ(company().count("personal_acte_aditionale", "idpers = $1", {ids[0]}), 1);
    const std::string kept = company().scalar(
        "select salariuvechi || '|' || salariunou from :schema.personal_acte_aditionale where idpers = $1", {ids[0]});
    // The old salary is the 1900 of the replaced addendum, not the 2080 now on the pay line.
    // Taking it from the pay line would lose the salary from before the month's first change.
    EXPECT_EQ(rr::Decimal::parse(kept.substr(0, kept.find('|'))), rr::Decimal::fromInt(1900));
    EXPECT_EQ(rr::Decimal::parse(kept.substr(kept.find('|') + 1)), rr::Decimal::fromInt(2230));
    EXPECT_EQ(rr::Decimal::parse(tarifar(ids[0])), rr::Decimal::fromInt(2080));  // pay left alone

    // A refusal at the third employee leaves addenda and pay lines as they were.
    company().exec("create function :schema.refuz_act() returns trigger language plpgsql as $$ begin"
                   " if new.idpers = " + std::to_string(ids[3]) + " then raise exception 'refuzat'; end if; return new; end $$;"
                   "create trigger refuz before insert on :schema.personal_acte_aditionale for each row execute function :schema.refuz_act();");
    // Ids are part of the snapshot, so an addendum deleted and inserted again would show even if
    // its salary were the same.
    const std::string before = company().scalar("select string_agg(id || ':' || salariunou, ',' order by id) from :schema.personal_acte_aditionale");
    in.salariuNou = "3000";
    in.changePay = true;
    try {
        // The refused employee comes last, so the work for the two before has to be undone as
        // well.
        GenerateAddenda(db(), prefix(), dm.lunaCurenta, dm.anulCurent, {ids[0], ids[2], ids[3]}, in);
        ADD_FAILURE() << "the generation went through";
    } catch (const GenerationError& e) {
        // The message must name the employee at whom the generation stopped, here the fourth one
        // made by the fixture.
        EXPECT_NE(std::string(e.what()).find("NUME4 PRENUME4"), std::string::npos) << e.what();
    }
    // The trigger must go before the generation further down, and the schema is shared with the
    // other tests.
    company().exec("drop trigger refuz on :schema.personal_acte_aditionale; drop function :schema.refuz_act();");
    EXPECT_EQ(company().scalar("select string_agg(id || ':' || salariunou, ',' order by id) from :schema.personal_acte_aditionale"), before);
    // 2080 comes from the first generation; 3000 would mean that a pay line outlived the refusal.
    EXPECT_EQ(rr::Decimal::parse(tarifar(ids[2])), rr::Decimal::fromInt(2080));

    // The generated addendum printed: "_________ din __________" without a contract number.
    const Row firm = company({{"numefirma", "ALFA"}, {"cui", "RO123"}});
    // This employee was not in the second generation, so the addendum still goes from 2500 to
    // 2080.
    const Row a = *FirstRow(db(), "select * from " + prefix() + "personal_acte_aditionale where idpers = $1", {std::to_string(ids[2])});
    const std::string text = unrtfText(FillTemplate(kData, GeneratedAddendumFill(a, employee(ids[2]), firm, "")));
    EXPECT_NE(text.find("contractul individual de munca nr. _________ din __________"), std::string::npos) << text;
    EXPECT_NE(text.find("de la 2500 lei la 2080 lei"), std::string::npos) << text;
    EXPECT_NE(text.find("in temeiul H.G. 937/2018"), std::string::npos) << text;

    // Replaced for several persons in one batch, each new addendum keeps the old salary of its
    // own person's first replaced addendum (by id), also where a person had two of them.
    db().execParams("insert into " + prefix() +
                        "personal_acte_aditionale (idpers, luna, anul, multiplu, salariuvechi, salariunou) "
                        "values ($1, $2, $3, 1, 9999, 9999)",
                    {std::to_string(ids[2]), luna, anul});
    in.salariuNou = "2300";
    in.changePay = false;
    // The persons are given in descending order of id, so old salaries matched by position instead
    // of by person would come out swapped. The 9999 row has the higher id and must not win over
    // 2500.
    EXPECT_EQ(GenerateAddenda(db(), prefix(), dm.lunaCurenta, dm.anulCurent, {ids[2], ids[0]}, in), 2);
    const auto line = [&](long long id, const char* was) { return std::to_string(id) + ":" + was + ":2300"; };
    // One line per person is expected, so both earlier addenda of the person who had two must be
    // gone. Rounding removes the column's decimals from the comparison.
    EXPECT_EQ(company().scalar("select string_agg(idpers || ':' || round(salariuvechi) || ':' || round(salariunou), ',' "
                               "order by idpers) from :schema.personal_acte_aditionale where idpers in ($1, $2)",
                               {ids[0], ids[2]}),
              line(ids[0], "1900") + "," + line(ids[2], "2500"));
}

TEST(WorkingFiles, OwnerOnlyInTheUsersFolder)
{
    const auto file = WriteWorkingFile("raport.rtf", "{\\rtf1 x}");
    struct stat st {};
    // An ASSERT, because without a successful stat the mode checked next would mean nothing.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: reading and writing for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::filesystem::remove(file);
}

TEST_F(Documents, DecisionsSavedCheckedAndKeptPerCompany)
{
    rr::data::Tdm& dm = company().dm();
    const long long s = company().addSection("ATELIER");
    const auto ids = company().addEmployees(s, 1);
    const std::string id = std::to_string(ids[0]);
    Row suspension(std::map<std::string, std::string>{{"idpers", id}, {"nr", "13"}, {"data", "2020-04-01"},
                                                     {"tip", "Suspendare"}, {"nr_dc", "12"}, {"dela", "2020-04-01"},
                                                     {"panala", "2020-04-30"}, {"nr_zile", "0"}});
    // Entering the days with 0 gives the period's 30; 25 stays.
    EXPECT_EQ(DaysOnEntering("0", "2020-04-01", "2020-04-30"), "30");
    EXPECT_EQ(DaysOnEntering("25", "2020-04-01", "2020-04-30"), "25");
    EXPECT_EQ(DaysOnEntering("0", "2020-04-01", ""), "0");
    // A 0 is replaced by the length of the period, so the decision is saved with 30 days.
    suspension.set("nr_zile", DaysOnEntering(suspension["nr_zile"], suspension["dela"], suspension["panala"]));
    // Without an id in the row the decision is inserted, and the new id is returned.
    const long long saved = SaveDecision(db(), prefix(), suspension, dm.lunaCurenta, dm.anulCurent);
    // A suspension keeps no header of technical unemployment.
    char first[16];
    std::snprintf(first, sizeof first, "%04d-%02d-01", dm.anulCurent, dm.lunaCurenta);
    // concat_ws skips nulls, so the leading bar shows that nr_dc was stored as empty text although
    // the row carried "12". data_dc was not given and comes out as the first day of the current
    // month.
    EXPECT_EQ(company().scalar("select concat_ws('|', nr_dc, data_dc, nr_zile) from :schema.personal_decizii where id = $1", {saved}),
              std::string("|") + first + "|30");
    // A typed kind and a half period are refused, nothing written.
    for (const auto& [tip, panala] : {std::pair<std::string, std::string>{"Somaj", "2020-04-30"}, {"Suspendare", ""}}) {
        // A fresh copy each time keeps one fault per case: first only the kind is wrong, then only
        // the end date is missing.
        Row bad = suspension;
        bad.set("tip", tip);
        bad.set("panala", panala);
        EXPECT_THROW(SaveDecision(db(), prefix(), bad, dm.lunaCurenta, dm.anulCurent), std::invalid_argument);
    }
    Row changed = suspension;
    // With an id the same call changes the stored decision instead of adding one, which the single
    // row read back confirms.
    changed.set("id", std::to_string(saved));
    changed.set("tip", "OUG 132/2020");
    changed.set("norma", "4");
    changed.set("brut_redus", "1500.50");
    SaveDecision(db(), prefix(), changed, dm.lunaCurenta, dm.anulCurent);
    const auto rows = Decisions(db(), prefix(), ids[0]);
    // Stops the test before rows[0] is used on an empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["tip"], "OUG 132/2020");
    EXPECT_EQ(rr::Decimal::parse(rows[0]["brut_redus"]), rr::Decimal::parse("1500.5"));

    // A second company with an employee of the same id shows only its own decisions.
    rr::test::OpenCompany other("personnel_documents_other");
    const auto otherIds = other.addEmployees(other.addSection("BIROU"), 1);
    EXPECT_TRUE(Decisions(other.dm().db, other.prefix(), otherIds[0]).empty());
    EXPECT_EQ(Decisions(db(), prefix(), ids[0]).size(), 1u);
}

namespace {

// A login role of the groups a user kind has (as the set-up tool gives them), for this test
// program only.
std::string roleNamed(const std::string& kind) { return "rrt_pdoc_" + std::to_string(::getpid()) + "_" + kind; }

// The groups are passed as a ready SQL list and go into the GRANT unquoted, so several can be
// given with commas. They must already exist on the server; the role gets its rights through them.
void makeRole(rr::data::Connection& admin, const std::string& kind, const std::string& groups)
{
    const std::string role = admin.quoteIdentifier(roleNamed(kind));
    // A role left by an earlier run with the same process id would make CREATE ROLE fail.
    admin.exec("DROP ROLE IF EXISTS " + role);
    admin.exec("CREATE ROLE " + role + " LOGIN");
    admin.exec("GRANT " + groups + " TO " + role);
}

// PostgreSQL refuses to drop a role that still owns objects or holds privileges, so those are
// removed first.
void dropRole(rr::data::Connection& admin, const std::string& kind)
{
    const std::string role = admin.quoteIdentifier(roleNamed(kind));
    // DROP OWNED has no IF EXISTS form and fails when the role is missing; that error is swallowed
    // so that the drop below can still run.
    try {
        admin.exec("DROP OWNED BY " + role);
    } catch (const std::exception&) {
    }
    admin.exec("DROP ROLE IF EXISTS " + role);
}

} // namespace

// The server checks the rights: a visitor's role reads the documents but every write of the
// documents is refused (nothing changes); a personnel clerk's role records and generates.
TEST_F(Documents, AVisitorsRoleReadsAndNeverWritesAPersonnelClerksRoleWrites)
{
    const long long section = company().addSection("ATELIER");
    const auto ids = company().addEmployees(section, 2);
    makeRole(db(), "vizitator", "varneltvizualizare");
    makeRole(db(), "personal", "varneltvizualizare, varneltinserare, varneltmodificare, varneltstergere");
    const int luna = company().dm().lunaCurenta, anul = company().dm().anulCurent;
    const Row suspension(std::map<std::string, std::string>{{"idpers", std::to_string(ids[0])}, {"nr", "1"},
                                                            {"tip", kSuspendare}, {"dela", "2020-04-01"},
                                                            {"panala", "2020-04-30"}});
    // Saved over the fixture's own connection, so the visitor has something to read and to try to
    // delete.
    const long long stored = SaveDecision(db(), prefix(), suspension, luna, anul);
    GenerationInput input{"2021-01-01", "2021-01-01", "2300", "H.G. 937/2018", true};
    {
        rr::data::Connection visitor;
        // The database name is asked of the fixture's connection, so the role logs in to the same
        // data; only the user is replaced.
        auto p = rr::test::serverParams(company().scalar("select current_database()"));
        p.user = roleNamed("vizitator");
        visitor.open(p);
        EXPECT_EQ(Decisions(visitor, prefix(), ids[0]).size(), 1u);
        EXPECT_EQ(SectionPayLines(visitor, prefix(), section, luna, anul).size(), 2u);
        EXPECT_ANY_THROW(SaveDecision(visitor, prefix(), suspension, luna, anul));
        EXPECT_ANY_THROW(DeleteDecision(visitor, prefix(), stored));
        EXPECT_ANY_THROW(SaveAddendum(visitor, prefix(), Row(std::map<std::string, std::string>{
                                                             {"idpers", std::to_string(ids[0])}, {"salariunou", "1"}})));
        // The server's refusal comes out of a generation as GenerationError, the same type as for
        // a salary that is not valid.
        EXPECT_THROW(GenerateAddenda(visitor, prefix(), luna, anul, ids, input), GenerationError);
    }
    // Counted over the fixture's connection, after the visitor's is gone: the one decision saved
    // at the start is still there.
    EXPECT_EQ(company().count("personal_decizii"), 1);
    EXPECT_EQ(company().count("personal_acte_aditionale"), 0);
    {
        rr::data::Connection clerk;
        auto p = rr::test::serverParams(company().scalar("select current_database()"));
        p.user = roleNamed("personal");
        clerk.open(p);
        // The row has no id, so this adds a second decision beside the stored one.
        SaveDecision(clerk, prefix(), suspension, luna, anul);
        const long long addendum = SaveAddendum(clerk, prefix(), Row(std::map<std::string, std::string>{
                                                                     {"idpers", std::to_string(ids[1])},
                                                                     {"data", "2020-01-10"}, {"salariunou", "2080"}}));
        EXPECT_EQ(GenerateAddenda(clerk, prefix(), luna, anul, ids, input), 2);
        DeleteAddendum(clerk, prefix(), addendum);
        DeleteDecision(clerk, prefix(), stored);
    }
    // One decision from the start and one from the clerk, less the deleted one, leave 1. One
    // addendum saved and two generated, less the deleted one, leave 2.
    EXPECT_EQ(company().count("personal_decizii"), 1);
    EXPECT_EQ(company().count("personal_acte_aditionale"), 2);
    dropRole(db(), "vizitator");
    dropRole(db(), "personal");
}
