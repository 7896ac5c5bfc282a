// The yearly return of the tax withheld at source: the template, address, name and file-name
// rules through tables of cases; the return of a company of the real server (as a payroll
// clerk) for 2012, 2015, 2016 and 2018 compared with golden files and validated by xmllint
// against the schema of its template's format, the year's attributes checked by a table; the
// error lines named by beneficiary; the validator and PDF tool as small shell scripts (the
// verdicts, the properties file, the arguments whole, a stale verdict, no verdict).

#include "declarations/d205/YearlyReturn.h"
#include "declarations/d205/YearlyValidation.h"

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/taxcards/TaxCards.h"

#include "support/CompanyFixture.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace rr::declarations::d205;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

OpenCompany& co()
{
    static OpenCompany company("d205", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

const std::string kTests = RIRADUR_SOURCE_DIR "/tests/declarations/d205";

} // namespace

// ------------------------------------------------------------------ rules

TEST(D205Rules, TemplateByContactDataAndYear)
{
    struct Case {
        const char *tel, *mail;
        int year;
        const char* file;
    } cases[] = {
        {"", "", 2012, "decl205.xml"},          {"021 1", "", 2015, "decl205t.xml"},
        {"", "a@b.ro", 2015, "decl205m.xml"},   {"021 1", "a@b.ro", 2015, "decl205tm.xml"},
        {"  ", " \t", 2016, "decl2052016.xml"}, {"021", "", 2016, "decl205t2016.xml"},
        {"", "x@y", 2017, "decl205m2017.xml"},  {"1", "x", 2018, "decl205tm2017.xml"},
        {"", "", 2021, "decl2052017.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(TemplateFileName(c.tel, c.mail, c.year), c.file) << c.tel << "|" << c.mail << c.year;
}

TEST(D205Rules, AddressPieces)
{
    CompanyRow full;
    full.localitate = "Bucuresti";
    full.strada = " Lunga ";
    full.nr = "5";
    full.bloc = "B2";
    full.scara = "A";
    full.etaj = "3";
    full.apartament = "12";
    full.sector = "3";
    full.judet = "Ilfov";
    CompanyRow county = full;
    county.sector = "0";
    CompanyRow none = county;
    none.judet = "";
    CompanyRow gaps;
    gaps.localitate = "Dej";
    gaps.nr = "  ";
    gaps.etaj = "1";
    gaps.judet = "Cluj";
    CompanyRow empty;
    struct Case {
        const CompanyRow* row;
        const char* address;
    } cases[] = {
        {&full, "Bucuresti, Str. Lunga, nr. 5, bl. B2, sc. A, et. 3, ap. 12, sector 3 BUCURESTI"},
        {&county, "Bucuresti, Str. Lunga, nr. 5, bl. B2, sc. A, et. 3, ap. 12, Judet: Ilfov"},
        {&none, "Bucuresti, Str. Lunga, nr. 5, bl. B2, sc. A, et. 3, ap. 12"},
        {&gaps, "Dej, et. 1, Judet: Cluj"},
        {&empty, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CompanyAddress(*c.row), c.address);
}

TEST(D205Rules, NameWithLegalForms)
{
    struct Case {
        int prefix, sufix;
        const char* den;
    } cases[] = {{1, 1, "S.C. ALFA S.R.L."}, {0, 1, "ALFA S.R.L."}, {1, 0, "S.C. ALFA"}, {0, 0, "ALFA"},
                 {14, 6, "ALFA"},           {-1, -2, "ALFA"},     {13, 5, "Banca ALFA S.C.A."}};
    for (const Case& c : cases) {
        CompanyRow r;
        r.numefirma = "ALFA";
        r.prefix = c.prefix;
        r.sufix = c.sufix;
        EXPECT_EQ(CompanyName(r), c.den) << c.prefix << "/" << c.sufix;
    }
}

TEST(D205Rules, FileNameAndIncomeCodes)
{
    EXPECT_EQ(ReturnFileName(" RO123 ", 2015), "d205_RO123_2015.xml");
    for (const char* bad : {"", "  ", "RO 123", "12/3", "..", "RO123;rm", "Ș12"})
        EXPECT_THROW(ReturnFileName(bad, 2015), rr::data::DbError) << bad;
    const char* codes[] = {"02", "01", "03", "14", "04", "16", "17", "15", "08", "12", "09", "16", "12", "07"};
    for (int t = 1; t <= 14; ++t) EXPECT_EQ(IncomeCode(t).value_or("-"), codes[t - 1]) << t;
    for (int t : {0, 15, 16, 17}) EXPECT_FALSE(IncomeCode(t)) << t;
}

// ------------------------------------------------------------------ the error lines

TEST(D205Rules, ErrorLinesNameTheirBeneficiary)
{
    const fs::path dir = fs::temp_directory_path() / ("rr-d205-errors-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "d205_RO1_2016.xml";
    writeFile(file, "<?xml version=\"1.0\"?><declaratie205 xmlns=\"x\"><sect_II/><benef den1=\"POP ION\"/>"
                    "<benef den1=\"RADU ANA\"/><other den1=\"NU\"/><benef den1=\"\"/></declaratie205>");
    const std::vector<std::string> in = {"ok? no",
                                         "E: benef (2) cnp invalid",
                                         "E: benef ( 1 ) suma",
                                         "E: benef (3) fara nume",
                                         "E: benef (4) dincolo",
                                         "E: benef (x) nu e numar",
                                         "E: benef (2 fara paranteza",
                                         "E: ) benef (2",
                                         "E: benef (-1) negativ",
                                         ""};
    const std::vector<std::string> expected = {"ok? no",
                                               "Eroare la RADU ANA  benef (2) cnp invalid",
                                               "Eroare la POP ION  benef ( 1 ) suma",
                                               "E: benef (3) fara nume",
                                               "E: benef (4) dincolo",
                                               "E: benef (x) nu e numar",
                                               "E: benef (2 fara paranteza",
                                               "E: ) benef (2",
                                               "E: benef (-1) negativ",
                                               ""};
    EXPECT_EQ(ListReturnErrors(in, file.string()), expected);
    const std::vector<std::string> unreadable = ListReturnErrors({"E: benef (1) x"}, (dir / "none.xml").string());
    ASSERT_EQ(unreadable.size(), 2u);
    EXPECT_NE(unreadable[0].find("none.xml"), std::string::npos);
    EXPECT_EQ(unreadable[1], "E: benef (1) x");
    fs::remove_all(dir);
}

// ------------------------------------------------------------------ the company's returns

namespace {

class D205Company : public ::testing::Test {
protected:
    void SetUp() override
    {
        co().reset();
        co().dm().installationFolder = co().folder();
        fs::remove_all(fs::path(co().folder()) / "data");
        fs::create_directories(fs::path(co().folder()) / "data");
        for (const auto& e : fs::directory_iterator(RIRADUR_SOURCE_DIR "/dist/data"))
            if (e.path().filename().string().rfind("decl205", 0) == 0)
                fs::copy_file(e.path(), fs::path(co().folder()) / "data" / e.path().filename());
        co().setupDb().execParams(
            "update public.scheme_salarii set cui = ' RO7654321 ', numefirma = 'ALFA''S & CO', prefix = 1, sufix = 1, "
            "localitate = 'Bucuresti', strada = 'Ștefan cel Mare', nr = '5', bloc = '', scara = '', etaj = '2', "
            "apartament = '', sector = 3, judet = 'Ilfov', telefon = ' 021 555 ', email = '', luna = 1, anul = 2011 "
            "where id = $1",
            {co().dm().idFirma});
        section = co().addSection("SECTIA A");
        co().dm().responsabilDeclaratie = "{}";
    }

    long long employee(const std::string& nume, const std::string& prenume, const std::string& cnp, bool files, bool base)
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, dataangajarii, "
            "idcompartiment, idformatie) values ('" + nume + "', '" + prenume + "', '" + cnp + "', " + std::to_string(section) +
            ", " + (files ? "true" : "false") + ", " + (base ? "true" : "false") + ", '2010-01-01', -1, -1) returning id"));
    }
    void pay(long long id, int year, int months, const std::string& tb, const std::string& ded, const std::string& alte,
             const std::string& baza, const std::string& imp)
    {
        for (int m = 1; m <= months; ++m)
            co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit) "
                      "values (" + std::to_string(id) + ", " + std::to_string(m) + ", " + std::to_string(year) + ", " + tb +
                      ", " + ded + ", " + alte + ", " + baza + ", " + imp + ")");
    }
    long long person(int tip, const std::string& nume, const std::string& prenume, const std::string& cnp, int tipPlata,
                     const std::string& dividD = "null", const std::string& dividP = "null")
    {
        return std::stoll(co().scalar("insert into :schema.dda (tip, nume, prenume, cnp, tip_plata, divid_d, divid_p) values (" +
                                      std::to_string(tip) + ", '" + nume + "', '" + prenume + "', '" + cnp + "', " +
                                      std::to_string(tipPlata) + ", " + dividD + ", " + dividP + ") returning id"));
    }
    void payment(long long id, int year, int month, int venit, const std::string& baza, const std::string& imp)
    {
        co().exec("insert into :schema.sdda (idpers, luna, anul, venit, bazaimpozit, impozit) values (" + std::to_string(id) +
                  ", " + std::to_string(month) + ", " + std::to_string(year) + ", " + std::to_string(venit) + ", " + baza +
                  ", " + imp + ")");
    }

    // Employees at and outside the base function, a day labourer, each kind with and without
    // payments, kinds 6 and 12 sharing "16", dividends, a person without payments, a name with
    // ș, an apostrophe and "&"; payments in every year of the tests.
    void seed()
    {
        const long long a = employee("POPESCU", "ION", "1800101123451", true, true);
        const long long b = employee("IONESCU", "MARIA", "2800101123452", true, false);
        const long long c = employee("VASILE", "DAN", "1800101123453", false, true);   // files no card
        for (int y : {2012, 2015, 2016, 2018}) {
            pay(a, y, 12, "3000.5", "300", "10.25", "2690.25", "269.04");
            pay(b, y, 2, "1500", "0", "0", "617.25", "61.75");   // 1234.5 and 123.5 a year
            pay(c, y, 12, "999", "0", "0", "999", "99");
        }
        const long long z = person(14, "ZILIER", "GHEORGHE", "1700101123455", 2);
        const long long k1 = person(1, "CONVENTIE", "ANA", "2700101123456", 1);
        const long long k6 = person(6, "ASOCIAT", "PETRE", "1700101123457", 2);
        const long long k12 = person(12, "ALTE", "VENITURI", "1700101123458", 2);
        person(12, "FARA", "PLATI", "1700101123459", 1);   // no payment at all
        const long long k9 = person(9, "Ș''TEFAN & FIUL", "MIHAI", "1700101123460", 2, "1200.5", "300");
        const long long k10 = person(10, "PREMIANT", "IOANA", "2700101123461", 2);
        const long long k13 = person(13, "BURSIER", "VLAD", "1700101123462", 2);
        person(11, "DOBANDA", "FARA", "1700101123463", 1);   // a kind without payments
        const long long k2 = person(2, "AUTOR", "ION", "1700101123466", 1);
        const long long k3 = person(3, "EXPERT", "DAN", "1700101123467", 2);
        person(3, "EXPERT", "FARA PLATI", "1700101123468", 2);
        const long long k4 = person(4, "AGRICOL", "VASILE", "1700101123469", 2);
        const long long k5 = person(5, "ASOCIERE", "PJ", "1700101123470", 2);
        const long long k7 = person(7, "DESEURI", "RECICLARE", "1700101123471", 2);
        const long long k8 = person(8, "ARENDA", "TEREN", "1700101123472", 2);
        person(15, "SPORTIV", "X", "1700101123464", 2);      // never in the return
        person(16, "OUG", "Y", "1700101123465", 2);          // never in the return
        for (int y : {2012, 2015, 2016, 2018}) {
            payment(z, y, 3, 200, "200", "20");
            payment(k1, y, 5, 1000, "1235.5", "123.5");
            payment(k6, y, 6, 500, "500", "50");
            payment(k12, y, 7, 700, "700", "70");
            payment(k9, y, 8, 5000, "5000", "250");
            payment(k10, y, 9, 800, "800", "80");
            payment(k13, y, 10, 900, "900", "90");
            int month = 0;
            for (long long k : {k2, k3, k4, k5, k7, k8}) {
                ++month;
                payment(k, y, month, 100 * month, std::to_string(100 * month), "10");
            }
        }
        payment(k1, 2011, 5, 9999, "9999", "999");   // another year counts nowhere
    }

    fs::path out(const std::string& name)
    {
        const fs::path f = fs::path(co().folder()) / name;
        fs::remove_all(f);
        return f;
    }

    long long section = 0;
};

std::string schemaOf(int year) { return year <= 2015 ? "d205_v1.xsd" : year == 2016 ? "d205_v2.xsd" : "d205_v3.xsd"; }

} // namespace

TEST_F(D205Company, ReturnsOfFourYearsMatchTheirGoldenFilesAndSchemas)
{
    seed();
    const Declarant who{"POPESCU", "ION", "DIRECTOR"};
    for (int year : {2012, 2015, 2016, 2018}) {
        SCOPED_TRACE(year);
        co().dm().setWorkingMonth(12, year);
        const fs::path folder = out("ret" + std::to_string(year));
        const GeneratedReturn made = GenerateReturn(co().dm(), who, year == 2016, folder.string());
        const fs::path file = folder / ("d205_RO7654321_" + std::to_string(year) + ".xml");
        EXPECT_EQ(made.file, file.string());
        ASSERT_TRUE(fs::exists(file));
        // nothing beside it (no temporary file left)
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        const fs::path golden = kTests + "/golden/d205_RO7654321_" + std::to_string(year) + ".xml";
        if (std::getenv("RIRADUR_UPDATE_GOLDEN")) fs::copy_file(file, golden, fs::copy_options::overwrite_existing);
        EXPECT_EQ(readFile(file), readFile(golden));
        const std::string lint = run("xmllint --noout --schema '" + kTests + "/" + schemaOf(year) + "' '" + file.string() + "'");
        EXPECT_NE(lint.find("validates"), std::string::npos) << lint;
    }
}

TEST_F(D205Company, TheYearsAttributesAndSums)
{
    seed();
    struct Case {
        int year;
        int sections, benefs;
        bool idInreg, salAB, rezid, cif1, divid;
        const char* codes;   // the sections' codes in order
    } cases[] = {
        {2012, 14, 18, false, false, false, true, false, "07,02,01,03,14,04,16,17,15,08,12,09,16,12"},
        {2015, 14, 18, true, true, false, true, false, "07,02,01,03,14,04,16,17,15,08,12,09,16,12"},
        {2016, 4, 5, true, false, true, false, false, "08,12,09,16"},
        {2018, 4, 5, true, false, true, false, true, "08,12,09,16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        co().dm().setWorkingMonth(12, c.year);
        const fs::path folder = out("attr" + std::to_string(c.year));
        const GeneratedReturn made = GenerateReturn(co().dm(), {"A", "B", "C"}, false, folder.string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(made.file.c_str()));
        const pugi::xml_node root = doc.document_element();
        std::string codes;
        int sections = 0, benefs = 0;
        bool idInreg = false, salAB = false, rezid = false, cif1 = false, divid = false;
        long long count = 0, bases = 0, taxes = 0;
        for (pugi::xml_node n : root.children("sect_II")) {
            ++sections;
            codes += (codes.empty() ? "" : ",") + std::string(n.attribute("tip_venit").value());
            count += n.attribute("nrben").as_llong();
            bases += n.attribute("Tbaza").as_llong();
            taxes += n.attribute("Timp").as_llong();
        }
        for (pugi::xml_node n : root.children("benef")) {
            ++benefs;
            idInreg = idInreg || n.attribute("id_inreg");
            salAB = salAB || n.attribute("tip_salAB");
            rezid = rezid || n.attribute("Rezid");
            cif1 = cif1 || n.attribute("cif1");
            divid = divid || n.attribute("divid_D");
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(benefs, c.benefs);
        EXPECT_EQ(count, c.benefs);
        EXPECT_EQ(idInreg, c.idInreg);
        EXPECT_EQ(salAB, c.salAB);
        EXPECT_EQ(rezid, c.rezid);
        EXPECT_EQ(cif1, c.cif1);
        EXPECT_EQ(divid, c.divid);
        EXPECT_EQ(root.attribute("totalPlata_A").as_llong(), count + bases + taxes);
        EXPECT_EQ(made.totals.control(), count + bases + taxes);
        // the root's attributes in their order, the control total last
        std::string order;
        for (pugi::xml_attribute a : root.attributes()) order += std::string(a.name()) + " ";
        EXPECT_EQ(order, "xmlns luna an d_rec nume_declar prenume_declar functie_declar cui den adresa telefon totalPlata_A ");
        EXPECT_STREQ(root.attribute("den").value(), "S.C. ALFA'S & CO S.R.L.");
        EXPECT_STREQ(root.attribute("adresa").value(), "Bucuresti, Str. Ștefan cel Mare, nr. 5, et. 2, sector 3 BUCURESTI");
    }
}

// Up to 2015 an employee is declared twice for the year, on the tax card and in the return: both
// give the months as they were declared, in whole lei, and the year their sum, so the two agree
// even where the pay lines hold fractions. POPESCU ION: twelve months of 3 000.50 gross (3 001
// declared each month), 300 deduction, 10.25 other deductions (10), base 2 690.25 (2 690), tax
// 269.04 (269); IONESCU MARIA: two months of 1 500, base 617.25 (617), tax 61.75 (62).
TEST_F(D205Company, TheTaxCardAndTheReturnDeclareTheSameYear)
{
    seed();
    struct Hand {
        const char* cnp;
        long long vbrut, dedu, alte, baza, imp;
    } const hand[] = {
        {"1800101123451", 36012, 3600, 120, 32280, 3228},
        {"2800101123452", 3000, 0, 0, 1234, 124},
    };
    for (int year : {2012, 2015}) {
        SCOPED_TRACE(year);
        co().dm().setWorkingMonth(12, year);
        const fs::path folder = out("cards" + std::to_string(year));
        const GeneratedReturn made = GenerateReturn(co().dm(), {"A", "B", "C"}, false, folder.string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(made.file.c_str()));
        std::map<std::string, pugi::xml_node> returned;
        for (pugi::xml_node n : doc.document_element().children("benef"))
            if (n.attribute("cifR")) returned[n.attribute("cifR").value()] = n;
        std::map<std::string, rr::declarations::taxcards::TaxCard> cards;
        for (const auto& in : rr::declarations::taxcards::LoadTaxCardInputs(co().dm().db, co().prefix(), year)) {
            const auto card = rr::declarations::taxcards::BuildTaxCard(year, in);
            cards[card.cod] = card;
        }
        ASSERT_EQ(cards.size(), std::size(hand)) << "the employees who file a card";
        ASSERT_EQ(returned.size(), std::size(hand));
        for (const Hand& h : hand) {
            SCOPED_TRACE(h.cnp);
            ASSERT_TRUE(cards.count(h.cnp) && returned.count(h.cnp));
            const auto& t = cards.at(h.cnp).total;
            const pugi::xml_node b = returned.at(h.cnp);
            EXPECT_EQ((std::vector<long long>{t.vbrut, t.dedu, t.altded, t.venit, t.impozit}),
                      (std::vector<long long>{h.vbrut, h.dedu, h.alte, h.baza, h.imp}));
            EXPECT_EQ((std::vector<long long>{b.attribute("vbrut").as_llong(), b.attribute("dedu_pers").as_llong(),
                                              b.attribute("dedu_alte").as_llong(), b.attribute("baza1").as_llong(),
                                              b.attribute("imp1").as_llong()}),
                      (std::vector<long long>{h.vbrut, h.dedu, h.alte, h.baza, h.imp}));
        }
    }
}

TEST_F(D205Company, EdgesOfTheYear)
{
    // 2015 with nobody: the section "07" all the same; 2016 with nobody: no section, total 0.
    for (int year : {2015, 2016}) {
        co().dm().setWorkingMonth(12, year);
        const GeneratedReturn made = GenerateReturn(co().dm(), {"A", "B", "C"}, false, out("empty").string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(made.file.c_str()));
        const pugi::xml_node root = doc.document_element();
        if (year == 2015) {
            const pugi::xml_node s = root.child("sect_II");
            ASSERT_TRUE(s);
            EXPECT_STREQ(s.attribute("tip_venit").value(), "07");
            EXPECT_STREQ(s.attribute("nrben").value(), "0");
            EXPECT_FALSE(s.next_sibling("sect_II"));
        } else {
            EXPECT_FALSE(root.child("sect_II"));
        }
        EXPECT_FALSE(root.child("benef"));
        EXPECT_STREQ(root.attribute("totalPlata_A").value(), "0");
    }
    // A large payer: the control total beyond 32 bits.
    const long long big = person(9, "MARE", "PLATITOR", "1700101123499", 2);
    payment(big, 2016, 12, 1, "3000000000.4", "150000000");
    {
        const GeneratedReturn large = GenerateReturn(co().dm(), {"A", "B", "C"}, false, out("large").string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(large.file.c_str()));
        EXPECT_STREQ(doc.document_element().attribute("totalPlata_A").value(), "3150000001");
        EXPECT_STREQ(doc.document_element().child("sect_II").attribute("Tbaza").value(), "3000000000");
    }
    co().exec("delete from :schema.sdda; delete from :schema.dda");
    // A template that keeps an attribute of its own and one the program sets (in its place).
    const fs::path t = fs::path(co().folder()) / "data" / "decl205t2016.xml";
    writeFile(t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratie205 xmlns=\"mfp:anaf:dgti:d205:declaratie:v2\" "
                 "cui=\"x\" versiune=\"3\"/>\n");
    const GeneratedReturn made = GenerateReturn(co().dm(), {"A", "B", "C"}, true, out("kept").string());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(made.file.c_str()));
    std::string order;
    for (pugi::xml_attribute a : doc.document_element().attributes()) order += std::string(a.name()) + " ";
    EXPECT_EQ(order, "xmlns cui versiune luna an d_rec nume_declar prenume_declar functie_declar den adresa telefon totalPlata_A ");
    EXPECT_STREQ(doc.document_element().attribute("cui").value(), "RO7654321");
    // A template that is not XML: nothing written.
    writeFile(t, "<declaratie205");
    const fs::path broken = out("broken");
    EXPECT_THROW(GenerateReturn(co().dm(), {"A", "B", "C"}, false, broken.string()), rr::data::DbError);
    EXPECT_FALSE(fs::exists(broken / "d205_RO7654321_2016.xml"));
    // A fiscal code with other characters: refused, nothing written.
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO 12/3' where id = $1", {co().dm().idFirma});
    EXPECT_THROW(GenerateReturn(co().dm(), {"A", "B", "C"}, false, broken.string()), rr::data::DbError);
    EXPECT_FALSE(fs::exists(broken) && !fs::is_empty(broken));
}

// ------------------------------------------------------------------ the tools

namespace {

class D205Tools : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("rr-d205-tools-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        install = dir / "install";
        fs::create_directories(install / "dist" / "config");
        guard = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        tools.installationFolder = install.string();
        tools.yearlyValidator = fake("ver_duf.sh", "[ -f \"$rec/verdict\" ] && cat \"$rec/verdict\" > \"$1/eroare.txt\"; true").string();
        tools.pdfTool = fake("gen_du.sh", "true").string();
        tools.runtimeVersion = "1.8";
        writeFile(install / "dist" / "config" / "config.properties", "a=1\r\ntipDeclaratie=D112\nb=2\n");
    }
    void TearDown() override
    {
        guard.reset();
        fs::remove_all(dir);
    }
    fs::path fake(const std::string& name, const std::string& body)
    {
        const fs::path p = install / name;
        writeFile(p, "#!/bin/sh\nrec='" + (dir / "rec").string() + "'\nmkdir -p \"$rec\"\n: > \"$rec/" + name +
                         ".args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec/" + name + ".args\"; done\npwd > \"$rec/" +
                         name + ".cwd\"\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    void verdict(const std::string& text)
    {
        fs::create_directories(dir / "rec");
        writeFile(dir / "rec" / "verdict", text);
    }
    std::string recorded(const std::string& name, const char* what) { return readFile(dir / "rec" / (name + "." + what)); }
    fs::path saved(const std::string& folderName)
    {
        const fs::path folder = dir / folderName;
        fs::create_directories(folder);
        const fs::path f = folder / "d205_RO1_2016.xml";
        writeFile(f, "<?xml version=\"1.0\"?><declaratie205><sect_II/><benef den1=\"POP ION\"/><benef den1=\"RADU ANA\"/>"
                     "</declaratie205>");
        return f;
    }

    struct Host : YearlyValidationHost {
        void waiting(bool shown) override { (shown ? shows : hides)++; }
        void showErrors(const std::string& c, const std::vector<std::string>& l) override
        {
            caption = c;
            lines = l;
        }
        int shows = 0, hides = 0;
        std::string caption;
        std::vector<std::string> lines;
    };

    fs::path dir, install;
    rr::declarations::d112::ToolSettings tools;
    rr::ScriptedDialogs dialogs;
    std::unique_ptr<rr::DialogServiceGuard> guard;
};

} // namespace

TEST_F(D205Tools, OkGivesTheMessageThePropertiesAndThePdfTool)
{
    verdict("ok\n");
    const fs::path file = saved("out");
    Host host;
    const fs::path here = fs::current_path();
    const YearlyValidationOutcome r = ValidateReturn(tools, file.string(), host);
    EXPECT_EQ(fs::current_path(), here);   // the program's own folder never changes
    EXPECT_EQ(r.verdict, rr::declarations::d112::Verdict::Valid);
    EXPECT_TRUE(r.pdfToolRan);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::declarations::d112::kValidOk});
    EXPECT_EQ(readFile(install / "dist" / "config" / "config.properties"), "a=1\r\nb=2\r\ntipDeclaratie=D205\r\n");
    const std::string args = (dir / "out").string() + "\nd205_RO1_2016.xml\n1.8\n";
    EXPECT_EQ(recorded("ver_duf.sh", "args"), args);
    EXPECT_EQ(recorded("gen_du.sh", "args"), args);
    EXPECT_EQ(recorded("ver_duf.sh", "cwd"), install.string() + "\n");
    EXPECT_EQ(recorded("gen_du.sh", "cwd"), install.string() + "\n");
    EXPECT_EQ(host.shows, 2);
    EXPECT_EQ(host.hides, 2);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(D205Tools, PropertiesWithoutATypeLineStayAsTheyWere)
{
    verdict("ok");
    writeFile(install / "dist" / "config" / "config.properties", "a=1\r\nb=2\r\n");
    Host host;
    ValidateReturn(tools, saved("out").string(), host);
    EXPECT_EQ(readFile(install / "dist" / "config" / "config.properties"), "a=1\r\nb=2\r\n");
    EXPECT_FALSE(recorded("gen_du.sh", "args").empty());
}

TEST_F(D205Tools, AMissingPropertiesFileIsToldAndThePdfToolStillRuns)
{
    verdict("ok");
    fs::remove(install / "dist" / "config" / "config.properties");
    Host host;
    const YearlyValidationOutcome r = ValidateReturn(tools, saved("out").string(), host);
    EXPECT_TRUE(r.pdfToolRan);
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0], rr::declarations::d112::kValidOk);
    EXPECT_NE(dialogs.texts()[1].find("config.properties"), std::string::npos);
    EXPECT_FALSE(fs::exists(install / "dist" / "config" / "config.properties"));
    EXPECT_FALSE(recorded("gen_du.sh", "args").empty());
}

TEST_F(D205Tools, ErrorsNameTheBeneficiary)
{
    verdict("E: benef (2) cnp invalid\nE: benef (9) dincolo\nalta linie\n");
    Host host;
    const YearlyValidationOutcome r = ValidateReturn(tools, saved("out").string(), host);
    EXPECT_EQ(r.verdict, rr::declarations::d112::Verdict::Errors);
    EXPECT_FALSE(r.pdfToolRan);
    EXPECT_EQ(host.caption, "Erori declaratia 205");
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Eroare la RADU ANA  benef (2) cnp invalid", "E: benef (9) dincolo", "alta linie"}));
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(fs::exists(dir / "rec" / "gen_du.sh.args"));
    EXPECT_EQ(readFile(install / "dist" / "config" / "config.properties"), "a=1\r\ntipDeclaratie=D112\nb=2\n");
}

TEST_F(D205Tools, NoVerdictAStaleOneAndNoValidator)
{
    const fs::path file = saved("out");
    // none written: told, naming the file; a stale "ok" of an earlier run does not count
    writeFile(file.parent_path() / "eroare.txt", "ok\n");
    Host host;
    EXPECT_EQ(ValidateReturn(tools, file.string(), host).verdict, rr::declarations::d112::Verdict::NoVerdict);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find((file.parent_path() / "eroare.txt").string() + " lipseste"), std::string::npos);
    EXPECT_NE(dialogs.texts()[0].find(file.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "rec" / "gen_du.sh.args"));
    // an empty one
    dialogs.clear();
    verdict("");
    ValidateReturn(tools, file.string(), host);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("este gol"), std::string::npos);
    // a validator that is not there
    dialogs.clear();
    tools.yearlyValidator = (install / "nu_exista.sh").string();
    ValidateReturn(tools, file.string(), host);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find(tools.yearlyValidator), std::string::npos);
    EXPECT_TRUE(fs::exists(file));   // the saved return stays
}

TEST_F(D205Tools, AFolderWithShellCharactersReachesTheToolsWhole)
{
    verdict("ok");
    const std::string odd = "d205 a\"b'c $(x) ;d";
    const fs::path file = saved(odd);
    Host host;
    ValidateReturn(tools, file.string(), host);
    const std::string args = (dir / odd).string() + "\nd205_RO1_2016.xml\n1.8\n";
    EXPECT_EQ(recorded("ver_duf.sh", "args"), args);
    EXPECT_EQ(recorded("gen_du.sh", "args"), args);
    EXPECT_FALSE(fs::exists(install / "x"));
}

TEST(D205Settings, TheYearlyValidatorIsASettingOfItsOwn)
{
    const fs::path dir = fs::temp_directory_path() / ("rr-d205-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeFile(dir / "app.ini", "[Configurari]\nVersiune Java=1.8\n");
    rr::declarations::d112::ToolSettings t = rr::declarations::d112::ReadToolSettings(dir.string());
    EXPECT_EQ(t.yearlyValidator, (dir / "ver_duf.sh").string());
    EXPECT_EQ(t.validator, (dir / "ver_du.sh").string());
    EXPECT_EQ(t.pdfTool, (dir / "gen_du.sh").string());
    writeFile(dir / "app.ini", "[Configurari]\nComanda validare D205=/opt/anaf/v205.sh\nDirector declaratia 205=/srv/d205\n");
    t = rr::declarations::d112::ReadToolSettings(dir.string());
    EXPECT_EQ(t.yearlyValidator, "/opt/anaf/v205.sh");
    EXPECT_EQ(DefaultOutputFolder(dir.string()), "/srv/d205");
    writeFile(dir / "app.ini", "[Configurari]\n");
    EXPECT_EQ(DefaultOutputFolder(dir.string()), (fs::path(std::getenv("HOME")) / "d205").string());
    fs::remove_all(dir);
}
