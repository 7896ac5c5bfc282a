// The insurance contract with a house: the templates filled in memory (every placeholder
// wherever it stands, values escaped and never filled again, the contract number and date of
// the annexes), read back by unrtf and by the RTF reader; the contract and its two annexes to
// PDF read by pdftotext; the three files against golden files and read back by
// python3-dbfread; the parties read on the real server as a payroll clerk.

#include "declarations/insurance/HealthContract.h"

#include "InsuranceTesting.h"

#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"

#include "controls/RtfDocument.h"
#include "data/Connection.h"
#include "data/Tdm.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace rr::declarations::insurance;
using rr::data::Date;
namespace fs = std::filesystem;

namespace {

using rr::test::insurance::Templates;

// The process id in the folder's name keeps two test programs that run at once apart. Within one
// program the same name gives the same path, and an earlier folder is deleted with its contents
// first, so a caller must be done with what it made under a name before it asks for that name
// again.
fs::path Fresh(const std::string& name)
{
    const fs::path out = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    return out;
}

using rr::test::insurance::Bytes;

// Reads the text back through the program's own RTF reader. QTextDocument gives paragraphs as line
// breaks and turns hard spaces into ordinary ones, so the runs of blanks that the annex test looks
// for match whichever of the two the RTF holds.
std::string Plain(const std::string& rtf)
{
    QTextDocument doc;
    rr::controls::rtf::ReadInto(rtf, doc);
    return doc.toPlainText().toStdString();
}

// A second reader that has nothing in common with ReadInto, so an escaping mistake that the writer
// and ReadInto agreed on would still show here. The mode chooses what unrtf writes: plain text by
// default, or HTML where a test must tell characters apart by their code points.
std::string Unrtf(const std::string& rtf, const char* mode = "--text")
{
    const fs::path f = Fresh("contract_unrtf") / "filled.rtf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before unrtf opens it. Binary mode keeps the bytes as they are.
    std::ofstream(f, std::ios::binary) << rtf;
    return rr::test::runCommand(std::string("unrtf ") + mode + " '" + f.string() + "' 2>/dev/null");
}

// pdftotext breaks lines and pads columns as the page is laid out. With each run of white space
// reduced to one blank, a table row can be searched for as one string, such as 3 NUME3 P
// 1800101000013.
std::string Words(const std::string& t) { return std::regex_replace(t, std::regex("\\s+"), " "); }

ContractParties Parties()
{
    ContractParties p;
    // The hard case for the filling: braces and the backslash are control characters in RTF and
    // must be escaped, v05 looks like a placeholder that a second pass would fill, and ș and ț
    // with the comma below have no byte in code page 1250, so they need a Unicode form.
    p.numefirma = "ALFA {x} \\y v05 șț";
    p.localitate = "CLUJ-NAPOCA";
    p.strada = "Memorandumului";
    p.nr = "28";
    p.telefon = "0264123456";
    p.directorgeneral = "POP VASILE";
    p.cui = "123";
    p.registrucomertului = "J12/345/2010";
    p.judet = "CLUJ";
    p.sector = "0";
    p.house = 1;
    p.denumire = "CASA JUDETEANA CLUJ";
    p.oras = "CLUJ-NAPOCA";
    p.casaStrada = "Constanta";
    p.casaNr = "5";
    p.casaTelefon = "0264111111";
    p.fax = "0264222222";
    p.reprezentant = "MUNTEANU DAN";
    p.executiv = "RUS IOANA";
    p.juridic = "LAZAR MIHAI";
    p.nr_contract = "C-17";
    p.data_contract = Date{2008, 2, 1};
    return p;
}

// Matches v01 to v19 and leaves v00 and v20 alone. It isn't tied to word boundaries, so a
// placeholder stuck to other text is found too.
const std::regex kPlaceholder("v(0[1-9]|1[0-9])");

} // namespace

// The template is checked first, then the filled text through two readers. The first part matters
// to whoever edits the template: a placeholder lost there would leave nothing unfilled, and the
// search for leftovers would pass without proving anything.
TEST(HealthContractTexts, EveryPlaceholderOfTheContractFilledWhereverItStands)
{
    const std::string templ = ReadContractTemplate(Templates(), "CONTRACT_DE_ASIGURARI.rtf");
    EXPECT_NE(templ.find("\\ansicpg1250"), std::string::npos);
    // v07 to v10 aren't expected here; the annex test below checks that those are gone from the
    // filled annexes.
    for (const char* v : {"v01", "v02", "v03", "v04", "v05", "v06", "v11", "v12", "v13", "v14", "v15", "v16", "v17", "v18", "v19"})
        EXPECT_NE(templ.find(v), std::string::npos) << v;
    const std::string filled = FillContract(templ, Parties());
    const std::string plain = Plain(filled);
    // only the company name's own "v05" is left: values are never filled again
    std::string rest = plain;
    // Each pass cuts one occurrence of the name, its v05 included, so the text shrinks until find
    // gives npos.
    for (std::size_t at; (at = rest.find("ALFA {x} \\y v05 șț")) != std::string::npos;) rest.erase(at, 18);
    EXPECT_FALSE(std::regex_search(rest, kPlaceholder)) << rest;
    EXPECT_NE(plain.find("Angajatorul ALFA {x} \\y v05 șț, cu sediul în CLUJ-NAPOCA, str. Memorandumului nr. 28, telefon 0264123456"),
              std::string::npos)
        << plain;
    EXPECT_NE(plain.find("CASA JUDETEANA CLUJ, cu sediul în CLUJ-NAPOCA, str. Constanta nr. 5, "
                         "telefon 0264111111, fax 0264222222"),
              std::string::npos);
    // placeholders that occur twice
    for (const char* v : {"MUNTEANU DAN", "RUS IOANA", "LAZAR MIHAI", "POP VASILE"}) {
        // Filling just the first occurrence would satisfy a single find, so a second one is
        // searched for from first + 1. The ASSERT has to come before it: npos + 1 wraps to 0 and
        // the search would begin again at the start.
        const std::size_t first = plain.find(v);
        ASSERT_NE(first, std::string::npos) << v;
        EXPECT_NE(plain.find(v, first + 1), std::string::npos) << v;
    }
    // an independent reader: the braces and the backslash of the name intact, no placeholder
    const std::string read = Unrtf(filled);
    // The text output is compared up to v05, before the ș and ț. Those are checked through the
    // HTML output, where 537 and 539 are the decimal code points U+0219 and U+021B; the cedilla
    // forms would be 351 and 355.
    EXPECT_NE(read.find("ALFA {x} \\y v05"), std::string::npos) << read;
    EXPECT_NE(read.find("MUNTEANU DAN"), std::string::npos);
    EXPECT_EQ(read.find("v17"), std::string::npos);
    EXPECT_EQ(read.find("v11"), std::string::npos);
    // ș and ț as their own characters (the HTML writer names the code points)
    EXPECT_NE(Unrtf(filled, "--html").find("ALFA {x} \\y v05 &#537;&#539;"), std::string::npos);
}

TEST(HealthContractTexts, NumberAndDateOfTheAnnexes)
{
    // A number that is empty or holds blanks alone becomes 14 spaces, which keeps a gap of fixed
    // width in the sentence. The two real numbers come back unpadded.
    EXPECT_EQ(ContractNumberText(""), std::string(14, ' '));
    EXPECT_EQ(ContractNumberText("  "), std::string(14, ' '));
    EXPECT_EQ(ContractNumberText("7"), "7");
    EXPECT_EQ(ContractNumberText("C-17"), "C-17");
    // The limit lies between 31 December 1989 and 1 January 1990: the earlier day gives 10 spaces,
    // like a missing date, and the later one is printed. The gap is 10 wide in both formats tried,
    // though M/d/yyyy prints 1/1/1990 in 8 characters.
    struct Case {
        std::optional<Date> date;
        const char* format;
        std::string shown;
    } cases[] = {
        {std::nullopt, "dd.MM.yyyy", std::string(10, ' ')},
        {Date{1989, 12, 31}, "dd.MM.yyyy", std::string(10, ' ')},
        {Date{1989, 12, 31}, "M/d/yyyy", std::string(10, ' ')},
        {Date{1990, 1, 1}, "dd.MM.yyyy", "01.01.1990"},
        {Date{1990, 1, 1}, "M/d/yyyy", "1/1/1990"},
        {Date{2008, 2, 1}, "d/M/yy", "1/2/08"},   // a two-digit year is judged on the date, not its text
    };
    for (const Case& c : cases) EXPECT_EQ(ContractDateText(c.date, c.format), c.shown) << c.format;

    for (const char* name : {"Anexa1.rtf", "Anexa2.rtf"}) {
        const std::string templ = ReadContractTemplate(Templates(), name);
        ContractParties p = Parties();
        std::string plain = Plain(FillContractAnnex(templ, p, "dd.MM.yyyy"));
        EXPECT_NE(plain.find("la contractul de asigurare nr. C-17 din 01.02.2008"), std::string::npos) << plain;
        EXPECT_NE(plain.find("Cod fiscal: 123"), std::string::npos);
        EXPECT_NE(plain.find("J12/345/2010"), std::string::npos);
        EXPECT_NE(plain.find("încheiat cu CASA JUDETEANA CLUJ"), std::string::npos) << plain;
        EXPECT_NE(plain.find("către CASA JUDETEANA CLUJ"), std::string::npos);
        // Without number and date the sentence must keep its two gaps, 14 blanks after "nr." and
        // 10 after "din". An empty value may not leave its placeholder standing either, which the
        // reading by unrtf checks.
        p.nr_contract.clear();
        p.data_contract.reset();
        const std::string filled = FillContractAnnex(templ, p, "M/d/yyyy");
        plain = Plain(filled);
        EXPECT_NE(plain.find("nr. " + std::string(14, ' ') + " din " + std::string(10, ' ')), std::string::npos) << plain;
        const std::string read = Unrtf(filled);
        for (const char* v : {"v09", "v10", "v11", "v07", "v08"}) EXPECT_EQ(read.find(v), std::string::npos) << v;
        // The number is still empty here, so the date must be filled on its own. The 4th of March
        // printed as 3/4/1990 also shows that the format passed in decides the order of day and
        // month.
        p.data_contract = Date{1990, 3, 4};
        EXPECT_NE(Plain(FillContractAnnex(templ, p, "M/d/yyyy")).find("din 3/4/1990"), std::string::npos);
    }
    // A template that isn't there is reported as DbError, so a caller can't go on with an empty
    // text.
    EXPECT_THROW(ReadContractTemplate(Templates(), "lipsa.rtf"), rr::data::DbError);
}

namespace {

// A run of two houses: three employees at house 1 (one with a wife and a child), one at 2.
HealthRun ContractRun()
{
    // ComputeHealth makes the run from rows written by hand, without a database. Employees 1 to 3
    // belong to house 1 and employee 4 to house 2; house 3 has nobody and serves the test of the
    // empty files. House 1 carries the seat mark, without which ComputeHealth refuses to work.
    HealthInputs in;
    in.luna = 3;
    in.anul = 2009;
    in.company.numefirma = "ALFA";
    in.company.cui = "123";
    in.company.registrucomertului = "J12/345/2010";
    in.signatory = std::make_pair(std::string("IONESCU"), std::string("ANA"));
    in.houses = {{1, "CJ", true, true}, {2, "B", false, true}, {3, "GOL", false, true}};
    std::vector<HealthPayRow> rows;
    for (int i = 1; i <= 4; ++i) {
        HealthPayRow r;
        r.idpers = i;
        // Twelve digits and i make the 13 of a CNP. The hiring day follows i too, so a row that
        // takes a value from its neighbour shows.
        r.cnp = "180010100001" + std::to_string(i);
        r.nume = i == 1 ? "POPESCU" : "NUME" + std::to_string(i);
        r.prenume = i == 1 ? "ȘTEFAN" : "P";
        r.salbrut = 2000;
        r.cass = 110;
        r.idcasaasigurari = i == 4 ? 2 : 1;
        r.dataangajarii = Date{2015, 3, i};
        rows.push_back(r);
    }
    in.sections = {{1, rows}};
    // The key is the employee's idpers. The first number of a dependant decides the letter in
    // annex 2: 1 is printed as S, 2 as C.
    in.coInsured[1] = {{1, true, "2800101000011", "POPESCU", "MARIA"}, {2, true, "5100101000011", "POPESCU", "ANDREI"}};
    HealthRun run;
    run.luna = 3;
    run.anul = 2009;
    run.cui = "123";
    run.figures = ComputeHealth(in);
    return run;
}

// The report goes into a folder of its own that isn't removed, so the PDF can be looked at after
// the test. With RIRADUR_KEEP_PNG set, pdftoppm also draws its pages at 60 dpi beside it.
fs::path Pdf(rr::preview::Report& r, const std::string& name)
{
    const fs::path pdf = Fresh("contract_pdf_" + name) / (name + ".pdf");
    r.writePdf(pdf.string());
    if (std::getenv("RIRADUR_KEEP_PNG"))
        rr::test::runCommand("pdftoppm -png -r 60 '" + pdf.string() + "' '" + (pdf.parent_path() / name).string() + "'");
    return pdf;
}

} // namespace

// The contract gets its text through load() before it is printed; the annexes take theirs in the
// constructor, with the run and the house whose rows are to be listed. The strings searched for
// span several columns, so they check the order of the columns as well as the values.
TEST(HealthContractReports, TheContractAndItsAnnexesPrinted)
{
    const HealthRun run = ContractRun();
    const ContractParties p = Parties();
    TqContractSanatate contract;
    contract.load(FillContract(ReadContractTemplate(Templates(), "CONTRACT_DE_ASIGURARI.rtf"), p));
    std::string text = Words(rr::test::pdfText(Pdf(contract, "contract")));
    for (const char* t : {"CONTRACT DE ASIGURARE", "CASA JUDETEANA CLUJ", "MUNTEANU DAN", "POP VASILE", "Art. 7."})
        EXPECT_NE(text.find(t), std::string::npos) << t;

    TqrAnexa1 one(run, 1, FillContractAnnex(ReadContractTemplate(Templates(), "Anexa1.rtf"), p, "dd.MM.yyyy"));
    text = Words(rr::test::pdfText(Pdf(one, "anexa1")));
    // The list has its own date form: Date{2015, 3, 1} comes out as 1/3/2015, although the heading
    // above it was filled with dd.MM.yyyy.
    for (const char* t : {"Anexa nr. 1", "C-17 din 01.02.2008", "Nr.crt.", "Numele si prenumele salariatului", "CNP",
                          "Data angajarii", "Semnatura", "1 POPESCU ȘTEFAN 1800101000011 1/3/2015 ........................",
                          "3 NUME3 P 1800101000013", "Reprezentant legal", "...................................",
                          "Anexa 1 - pagina 1"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(text.find("NUME4"), std::string::npos);   // another house's

    // Annex 2 has a row for a dependant: the employee's CNP, then the dependant's own CNP, name
    // and letter. The signatory set in ContractRun() must reach the page as IONESCU ANA.
    TqrAnexa2 two(run, 1, FillContractAnnex(ReadContractTemplate(Templates(), "Anexa2.rtf"), p, "dd.MM.yyyy"));
    text = Words(rr::test::pdfText(Pdf(two, "anexa2")));
    for (const char* t : {"Anexa nr. 2", "Persoane coasigurate si copii*)", "Cnpa angajat", "Tipul **)",
                          "1800101000011 2800101000011 POPESCU MARIA S", "1800101000011 5100101000011 POPESCU ANDREI C",
                          "Reprezentant legal", "IONESCU ANA",
                          "*) Pentru coasigurati se vor mentiona categoriile de persoane prevtzute la art. 213 alin. (1) lit. b)",
                          "**) Se vor mentiona categoria de coasigurat (S - sot/sotie, P - parinti) si copiii (C - copil).",
                          "Anexa 2 - pagina 1"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

TEST(HealthContractReports, ALongListRepeatsItsColumnTitles)
{
    HealthRun run = ContractRun();
    // Copied by value, because push_back may move the vector's memory and would leave a reference
    // to front() dangling. The row is employee 1's, so house 1 has 3 + 80 = 83 rows to print.
    Row r = run.figures.an1.front();
    for (int i = 0; i < 80; ++i) run.figures.an1.push_back(r);
    TqrAnexa1 one(run, 1, FillContractAnnex(ReadContractTemplate(Templates(), "Anexa1.rtf"), Parties(), "dd.MM.yyyy"));
    const fs::path pdf = Pdf(one, "anexa1_lung");
    ASSERT_GE(rr::test::pdfPageCount(pdf), 2);
    const std::string second = rr::test::runCommand("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
    EXPECT_NE(second.find("Nr.crt."), std::string::npos);
    EXPECT_NE(second.find("Anexa 1 - pagina 2"), std::string::npos);
    // The following page repeats the column titles and the footer, but not the introduction filled
    // from the template.
    EXPECT_EQ(second.find("la contractul de asigurare"), std::string::npos);
}

TEST(HealthContractFiles, GoldenFilesByteForByteTheDateExcepted)
{
    const HealthRun run = ContractRun();
    ContractParties p = Parties();
    p.numefirma = "ALFA";
    p.cui = " 123 ";
    // The blanks around the cui must not reach the names. As it becomes part of a path, a slash,
    // two dots, an empty text and blanks alone are refused; 12/3 would otherwise point into
    // another folder.
    EXPECT_EQ(ContractFileNames(p.cui), (std::vector<std::string>{"ca1_123.dbf", "ca2_123.dbf", "contr_123.dbf"}));
    for (const char* bad : {"12/3", "..", "", "  "}) EXPECT_THROW(ContractFileNames(bad), rr::data::DbError) << bad;
    const fs::path out = Fresh("contract_golden");
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden";
    const std::string before = Bytes(fs::path(Templates()) / "ca1.dbf");
    p.cui = "123";
    SaveContractFiles(run, p, Templates(), out.string());
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    for (const std::string& name : ContractFileNames("123")) {
        std::string made = Bytes(out / name);
        ASSERT_GT(made.size(), 4u) << name;
        // Byte 1 of a DBF header is the year less 1900, followed by month and day, so 2025 is
        // stored as 125. The cast matters from 2028 on, when 128 would be negative in a signed
        // char.
        EXPECT_EQ(int((unsigned char)made[1]) + 1900, int(today.year())) << name;
        made.replace(1, 3, std::string(3, '\0'));
        // With RIRADUR_WRITE_GOLDEN set, the golden file is written from the result just made,
        // date bytes already zeroed, so the comparison below then holds by itself. Whoever does
        // this has to look at how the golden files changed and run the test again without the
        // variable.
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(golden / name, std::ios::binary) << made;
        EXPECT_EQ(made, Bytes(golden / name)) << name;
    }
    EXPECT_EQ(Bytes(fs::path(Templates()) / "ca1.dbf"), before);   // the template never written
    const auto ca1 = rr::test::ReadDbfFile(out / "ca1_123.dbf");
    ASSERT_EQ(ca1.records.size(), 3u);
    EXPECT_EQ(ca1.records[0].at("CUI"), "123");
    EXPECT_EQ(ca1.records[0].at("NUME"), "POPESCU");
    EXPECT_EQ(ca1.records[0].at("PRENUME"), "ŞTEFAN");
    EXPECT_EQ(ca1.records[0].at("CNP"), "1800101000011");
    EXPECT_EQ(ca1.records[0].at("ANG"), "2015-03-01");
    EXPECT_EQ(ca1.records[0].at("TIP"), "0");
    const auto ca2 = rr::test::ReadDbfFile(out / "ca2_123.dbf");
    ASSERT_EQ(ca2.records.size(), 2u);
    EXPECT_EQ(ca2.records[1].at("CNPC"), "5100101000011");
    EXPECT_EQ(ca2.records[1].at("NUMEC"), "POPESCU");
    EXPECT_EQ(ca2.records[1].at("PRENUMEC"), "ANDREI");
    EXPECT_EQ(ca2.records[1].at("TIPC"), "C");
    EXPECT_EQ(ca2.records[0].at("TIPC"), "S");
    const auto contr = rr::test::ReadDbfFile(out / "contr_123.dbf");
    ASSERT_EQ(contr.records.size(), 1u);
    EXPECT_EQ(contr.records[0].at("DEN_ANG"), "ALFA");
    // The employer's record counts the rows of the other two files for the same house: three in
    // ca1, two in ca2.
    EXPECT_EQ(contr.records[0].at("NRPERS_A1"), "3");
    EXPECT_EQ(contr.records[0].at("NRPERS_A2"), "2");
    EXPECT_EQ(contr.records[0].at("ADR_LOC"), "CLUJ-NAPOCA");
    EXPECT_EQ(contr.records[0].at("ADR_JUD"), "CLUJ");
    EXPECT_EQ(contr.records[0].at("REG_COM"), "J12/345/2010");
    EXPECT_EQ(contr.records[0].at("TIP"), "0");
    fs::remove_all(out);
}

// A house without people still gets its three files, two without records and contr with a count of
// 0. Saving house 1 into the same folder must replace them, so three records are expected, and
// three files in the folder mean that no work file stayed behind.
TEST(HealthContractFiles, AHouseWithoutEmployeesAndSavingTwice)
{
    const HealthRun run = ContractRun();
    ContractParties p = Parties();
    p.house = 3;
    const fs::path out = Fresh("contract_gol");
    SaveContractFiles(run, p, Templates(), out.string());
    EXPECT_TRUE(rr::test::ReadDbfFile(out / "ca1_123.dbf").records.empty());
    EXPECT_TRUE(rr::test::ReadDbfFile(out / "ca2_123.dbf").records.empty());
    EXPECT_EQ(rr::test::ReadDbfFile(out / "contr_123.dbf").records.at(0).at("NRPERS_A1"), "0");
    p.house = 1;
    SaveContractFiles(run, p, Templates(), out.string());
    EXPECT_EQ(rr::test::ReadDbfFile(out / "ca1_123.dbf").records.size(), 3u);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "contr_123.dbf").records.at(0).at("NRPERS_A1"), "3");
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 3);
    fs::remove_all(out);
}

TEST(HealthContractParties, ReadOnTheServerAsAPayrollClerk)
{
    rr::test::OpenCompany co("healthcontract", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    co.exec("update :schema.casesanatate set nr_contract = 'C-9', data_contract = '2010-05-06', reprezentant = 'MUNTEANU DAN' "
            "where abreviere = 'CJ';");
    // The company's row lies in the public schema, outside the company's own, and is changed
    // through setupDb(). The sector is a number in this statement and a string in ContractParties,
    // hence the "3" below.
    co.setupDb().execParams("update public.scheme_salarii set numefirma = 'ALFA', cui = '123', sector = 3 where id = $1",
                            {co.dm().idFirma});
    const long long cj = std::stoll(co.scalar("select id::text from :schema.casesanatate where abreviere = 'CJ'"));
    const ContractParties p = ReadContractParties(co.dm(), cj);
    EXPECT_EQ(p.numefirma, "ALFA");
    EXPECT_EQ(p.cui, "123");
    EXPECT_EQ(p.sector, "3");
    EXPECT_EQ(p.nr_contract, "C-9");
    EXPECT_EQ(p.reprezentant, "MUNTEANU DAN");
    // ASSERT and not EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(p.data_contract);
    EXPECT_EQ(p.data_contract->year, 2010);
    EXPECT_EQ(p.data_contract->day, 6);
    // An id without a house throws, instead of giving parties with an empty house.
    EXPECT_THROW(ReadContractParties(co.dm(), 999999), rr::data::DbError);
}
