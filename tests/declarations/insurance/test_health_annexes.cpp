// The printed annexes of the health declaration, written to PDF and read back by pdftotext:
// 2a, 2b and 2c of a run on the real server as a payroll clerk (their texts, totals equal to
// the sums of their lines, the representative line, a house without persons, every house in
// 2c), and the two sick-leave annexes of computed runs (the settlement date as numbers, the
// "X" of the place of prescription under its box, "initiala" or "rectificativa", a month
// without certificates).

#include "declarations/insurance/HealthAnnexes.h"

#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace rr::declarations::insurance;
using rr::data::Date;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

// Runs of blanks and line ends as one blank, so texts compare as their words.
std::string Words(const std::string& t) { return std::regex_replace(t, std::regex("\\s+"), " "); }

fs::path Pdf(rr::preview::Report& r, const std::string& name)
{
    const fs::path out = fs::temp_directory_path() / ("healthprint_" + std::to_string(::getpid()));
    fs::create_directories(out);
    const fs::path pdf = out / (name + ".pdf");
    r.writePdf(pdf.string());
    if (std::getenv("RIRADUR_KEEP_PNG"))
        rr::test::runCommand("pdftoppm -png -r 60 '" + pdf.string() + "' '" + (out / name).string() + "'");
    return pdf;
}

std::string Text(rr::preview::Report& r, const std::string& name) { return Words(rr::test::pdfText(Pdf(r, name))); }

void ExpectTexts(const std::string& text, std::initializer_list<const char*> texts)
{
    for (const char* t : texts) EXPECT_NE(text.find(Words(t)), std::string::npos) << t;
}

// The numbers printed on the line that starts with this word.
std::vector<long long> NumbersAfter(const std::string& layout, const std::string& word)
{
    std::vector<long long> out;
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(word);
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at + word.size()));
        for (std::string w; rest >> w;)
            if (std::regex_match(w, std::regex("-?[0-9]+"))) out.push_back(std::stoll(w));
        break;
    }
    return out;
}

// The representative line "IONESCU  ANA" printed as one label: the last IONESCU followed on
// its line by ANA, two blanks apart (pdftotext writes the two as one).
void ExpectRepresentative(const fs::path& pdf)
{
    const auto words = rr::test::pdfWords(pdf);
    const auto surnames = rr::test::findWords(words, "IONESCU");
    ASSERT_FALSE(surnames.empty());
    const auto& s = surnames.back();
    bool found = false;
    for (const auto& w : rr::test::findWords(words, "ANA"))
        if (std::abs(w.y - s.y) < 0.5 && w.x > s.right) {
            const double gap = w.x - s.right;   // a blank of 8 points is about 0.8 mm
            EXPECT_GT(gap, 1.2);
            EXPECT_LT(gap, 2.4);
            found = true;
        }
    EXPECT_TRUE(found);
}

OpenCompany& co()
{
    static OpenCompany company("healthprint", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

class HealthAnnexesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        co().reset();
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 20, salminim = 2300, procentcci = 0.85, "
                  "procentcassangajat = 10, procentcassangajator = 5.2 where luna = 1 and anul = 2021;");
        co().dm().setWorkingMonth(1, 2021);
        co().addPayCompany();
        co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ'), sdla = 0, svla = 0, sdta = 0, svta = 0, "
                  "casigvirat = true;"
                  "insert into :schema.casesanatate (denumire, abreviere, sediu, casigvirat) values "
                  "('CASA FARA ASIGURATI', 'GOL', false, true);"
                  "update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = "
                  "case when personal.id % 3 = 0 then 'B' else 'CJ' end);"
                  "update :schema.personal set nume = 'IONESCU', prenume = 'ANA', functia = 'ADMINISTRATOR' "
                  "where id = (select min(id) from :schema.personal);"
                  "delete from :schema.responsabili;"
                  "insert into :schema.responsabili (idpers, declaratie) select min(id), 1 from :schema.personal;"
                  "insert into :schema.coasigurati (idpers, tip, seraporteazalacass, esteinintretinere, nume, prenume, cnp) "
                  "select min(id), 1, true, true, 'SOTIA', 'MARIA', '2800101000011' from :schema.personal;");
        co().setupDb().execParams("update public.scheme_salarii set cui = '123', numefirma = 'ALFA', prefix = 1, sufix = 1, "
                                  "registrucomertului = 'J12/345/2010', ziualichidarii = 10, lichidareainluna = false "
                                  "where id = $1",
                                  {co().dm().idFirma});
    }
    static long long house(const char* abreviere)
    {
        return std::stoll(co().scalar("select id::text from :schema.casesanatate where abreviere = '" + std::string(abreviere) + "'"));
    }
};

} // namespace

TEST_F(HealthAnnexesTest, Annex2aOfAHouseWithItsTotalsAndRepresentative)
{
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    const HealthPrintHead head = ReadHealthPrintHead(co().dm(), run);
    EXPECT_EQ(head.employer, "S.C. ALFA S.R.L.");
    Tqa3a report(run, house("CJ"), head);
    EXPECT_EQ(report.page().orientation, rr::preview::Orientation::Landscape);
    const fs::path pdf = Pdf(report, "a3a");
    const std::string layout = rr::test::pdfText(pdf);
    const std::string text = Words(layout);
    ExpectTexts(text, {"DENUMIRE ANGAJATOR", "S.C. ALFA S.R.L.", "Anexa Nr.2a)", "la normele metodologice",
                       "COD FISCAL(CUI)/CNP Angajator (Persoana fizica)", "Nr.inregistrare in Registrul Comertului",
                       "J12/345/2010", "LISTA*",
                       "Nominala cuprinzand persoanele asigurate pentru care se plateste contributia de asigurari sociale de "
                       "sanatate",
                       "Luna 1", "Anul 2021", "CNP", "Nume", "Prenume", "Categoria de asigurat", "Suma datorata",
                       "Suma totala virata", "Data angajarii", "Data plecarii", "REPREZENTANT LEGAL,",
                       "*Se va depune lunar la casele de asigurari de sanatate , in termen de 25 de zile de la expirarea "
                       "perioadei pentru care se datoreaza contributiile",
                       "**Se va mentiona categoria de asigurat(S-salariat , CIC-concediu ingrijire copil)"});
    // the representative: surname, two blanks, first name
    EXPECT_EQ(RepresentativeLine("IONESCU", "ANA"), "IONESCU  ANA");
    ExpectRepresentative(pdf);
    // the totals: the sums of the house's lines
    const std::string where = "idcasaasigurari = " + std::to_string(house("CJ"));
    const long long sdl = std::stoll(co().scalar("select sum(sdl)::text from :schema.a3a where " + where));
    const long long svl = std::stoll(co().scalar("select sum(svl)::text from :schema.a3a where " + where));
    EXPECT_GT(sdl, 0);
    EXPECT_EQ(NumbersAfter(layout, "TOTAL"), (std::vector<long long>{sdl, svl}));
    // one line per person of the house, none of another
    long long lines = 0;
    for (const Row& r : run.figures.a3a)
        if (std::get<std::int64_t>(r.at("idcasaasigurari").storage()) == house("CJ")) {
            ++lines;
            EXPECT_NE(text.find(r.at("cnp").toParamText().value_or("?")), std::string::npos);
        }
    EXPECT_EQ(lines, co().count("a3a", where));
    for (const Row& r : run.figures.a3a)
        if (std::get<std::int64_t>(r.at("idcasaasigurari").storage()) != house("CJ")) {
            EXPECT_EQ(text.find(" " + r.at("cnp").toParamText().value_or("?") + " "), std::string::npos);
        }
}

TEST_F(HealthAnnexesTest, AHouseWithoutPersonsPrintsHeadingsAndTotalsOfZero)
{
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    const HealthPrintHead head = ReadHealthPrintHead(co().dm(), run);
    Tqa3a a(run, house("GOL"), head);
    const std::string layout = rr::test::pdfText(Pdf(a, "a3a_gol"));
    EXPECT_NE(Words(layout).find("Categoria de asigurat"), std::string::npos);
    EXPECT_EQ(NumbersAfter(layout, "TOTAL"), (std::vector<long long>{0, 0}));
    Tqa3b b(run, house("GOL"), head);
    const std::string text = Text(b, "a3b_gol");
    ExpectTexts(text, {"Anexa Nr.2b) la normele metodologice", "CNP angajat", "Persoane co-asigurate", "Tip**",
                       "REPREZENTANT LEGAL,"});
    EXPECT_EQ(text.find("2800101000011"), std::string::npos);
    EXPECT_EQ(rr::test::pdfPageCount(fs::temp_directory_path() / ("healthprint_" + std::to_string(::getpid())) / "a3b_gol.pdf"), 1);
}

TEST_F(HealthAnnexesTest, Annex2bListsTheCoInsuredOfTheHouse)
{
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    const HealthPrintHead head = ReadHealthPrintHead(co().dm(), run);
    const long long cj = house("CJ");
    Tqa3b report(run, cj, head);
    EXPECT_EQ(report.page().orientation, rr::preview::Orientation::Portrait);
    const fs::path pdf = Pdf(report, "a3b");
    const std::string layout = rr::test::pdfText(pdf);
    const std::string text = Words(layout);
    ExpectTexts(text, {"DENUMIRE ANGAJATOR", "S.C. ALFA S.R.L.", "COD FISCAL (CUI)/CNP Angajator (Persoana fizica)", "123",
                       "Nr.inregistrare in Registrul Comertului", "LISTA*",
                       "Nominala cuprinzand persoanele aflate in inregistrarea asiguratilor pentru care se plateste "
                       "contributia de asigurari sociale de sanatate",
                       "Luna", "Anul", "CNP angajat", "Persoane co-asigurate", "CNP", "Nume", "Prenume", "Tip**",
                       "*Se va depune lunar la casele de asigurari de sanatate , in termen de 15 de zile de la expirarea "
                       "perioadei pentru care se datoreaza contributiile",
                       "**Se va mentiona tipul de co-asigurat (sot/sotie -S , parinti-P)", "REPREZENTANT LEGAL,",
                       "2800101000011 SOTIA MARIA S"});
    ExpectRepresentative(pdf);
}

TEST_F(HealthAnnexesTest, Annex2cListsEveryHouseWithTotals)
{
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    Tqa3c report(run, ReadHealthPrintHead(co().dm(), run));
    const fs::path pdf = Pdf(report, "a3c");
    const std::string layout = rr::test::pdfText(pdf);
    const std::string text = Words(layout);
    ExpectTexts(text, {"Anexa Nr.2c) la normele metodologice", "DENUMIRE ANGAJATOR", "S.C. ALFA S.R.L.",
                       "COD FISCAL(CUI)/CNP Angajator (Persoana fizica)", "J12/345/2010", "CENTRALIZATOR*",
                       "referitor la obligatiile de plata ale angajatorului la FNUASS", "luna 1", "anul 2021",
                       "Casa de asigurari de sanatate **", "Contributie angajator", "Contributie asigurati",
                       "Suma datorata", "Suma totala virata", "REPREZENTANT LEGAL,",
                       "*) Se depune lunar la casele de asigurari de sanatate, in termen de 25 de zile de la expirarea "
                       "perioadei pentru care se datoreaza contributii.",
                       "**) Se vor inscrie toate casele de asigurari de sanatate alese in mod liber de salariati."});
    ExpectRepresentative(pdf);
    std::vector<long long> totals(4, 0);
    for (const char* abreviere : {"CJ", "B", "GOL"}) {
        const std::vector<long long> line = NumbersAfter(layout, std::string(abreviere) + " ");
        ASSERT_EQ(line.size(), 4u) << abreviere;
        for (int i = 0; i < 4; ++i) totals[std::size_t(i)] += line[std::size_t(i)];
    }
    EXPECT_EQ(co().count("a3c"), 3 + co().count("casesanatate", "abreviere not in ('CJ', 'B', 'GOL')"));
    std::vector<long long> expected;
    for (const char* c : {"sdla", "svta", "sdl_asig", "svt_asig"})
        expected.push_back(std::stoll(co().scalar(std::string("select sum(") + c + ")::text from :schema.a3c")));
    EXPECT_EQ(NumbersAfter(layout, "TOTAL"), expected);
    if (co().count("casesanatate") == 3) {
        EXPECT_EQ(totals, expected);
    }
    EXPECT_GT(expected[0], 0);
}

// ---------------------------------------------------------------- the sick-leave annexes

namespace {

HealthRun LeaveRun(bool corrective, bool withCertificate)
{
    HealthInputs in;
    in.luna = 2;
    in.anul = 2009;
    in.corrective = corrective;
    in.zilelucratoare = 20;
    in.procentcci = *rr::Decimal::parse("0.85");
    in.salminim = 600;
    in.company.numefirma = "ALFA";
    in.company.cui = "123";
    in.company.registrucomertului = "J12/345/2010";
    in.company.ziualichidarii = 5;
    in.company.lichidareainluna = false;
    in.company.localitate = "CLUJ-NAPOCA";
    in.company.b1 = "BANCA UNU";
    in.signatory = std::make_pair(std::string("IONESCU"), std::string("ANA"));
    in.staffCount = 1;
    in.houses = {{1, "CJ", true, true}};
    HealthPayRow r;
    r.idpers = 1;
    r.cnp = "1800101000011";
    r.nume = "POPESCU";
    r.prenume = "ION";
    r.salbrut = 3000;
    r.cass = 165;
    r.idcasaasigurari = 1;
    r.zilecmu = 3;
    r.suma_cmu = 150;
    in.sections = {{1, {r}}};
    if (withCertificate) {
        HealthCertificate c;
        c.cod = "01";
        c.serie = "CCMAS";
        c.numar = "1234567";
        c.nrzile = 3;
        c.zilecmu = 3;
        c.sumacmu = 150;
        c.medie = *rr::Decimal::parse("1234.5");
        c.loc_pres = "3";
        c.rectificare = corrective;
        c.dela = Date{2009, 2, 2};
        c.panala = Date{2009, 2, 4};
        in.certificates[1] = {c};
        if (corrective) in.rectconcedii[1] = true;
    }
    HealthRun run;
    run.luna = 2;
    run.anul = 2009;
    run.cui = "123";
    run.figures = ComputeHealth(in);
    return run;
}

HealthPrintHead Head()
{
    HealthPrintHead h;
    h.employer = "S.C. ALFA S.R.L.";
    h.cui = "123";
    h.luna = 2;
    h.anul = 2009;
    h.houseName = "CASA JUDETEANA CLUJ";
    h.signatory = Signatory{"IONESCU", "ANA", "ADMINISTRATOR"};
    return h;
}

// The word's box centre lies within the other's horizontal span, below it.
bool Under(const rr::test::PdfWord& w, const rr::test::PdfWord& over)
{
    const double mid = (w.x + w.right) / 2;
    return mid > over.x - 2 && mid < over.right + 2 && w.y > over.y;
}

// Whether an "X" sits right of the word on its line, within `within` mm.
bool MarkedBeside(const std::vector<rr::test::PdfWord>& words, const std::string& word, double within)
{
    const auto at = rr::test::findWords(words, word);
    if (at.empty()) return false;
    for (const auto& x : rr::test::findWords(words, "X"))
        if (std::abs(x.y - at[0].y) < 2 && x.x > at[0].right && x.x < at[0].right + within) return true;
    return false;
}

} // namespace

TEST(HealthLeaveAnnexes, Annex1OnOneSheetWithTheSettlementDateAndLineK)
{
    const HealthRun run = LeaveRun(false, true);
    Tqcma1 report(run, Head(), 77);
    EXPECT_EQ(report.page().orientation, rr::preview::Orientation::Landscape);
    const fs::path pdf = Pdf(report, "cma1");
    EXPECT_EQ(rr::test::pdfPageCount(pdf), 1);
    const std::string layout = rr::test::pdfText(pdf);
    const std::string text = Words(layout);
    ExpectTexts(text, {"Casa de Asigurari de Sanatate CASA JUDETEANA CLUJ", "Anexa nr.1", "DECLARATIE initiala",
                       "rectificativa",
                       "Privind evidenta obligatiilor de plata catre bugetul Fondului National Unic de Asigurari Sociale de "
                       "Sanatate",
                       "pentru concedii si indemnizatii pentru luna 2 anul 2009",
                       "Data stabilita pentru lichidarea drepturilor salariale zi 5 luna 3 anul 2009",
                       "A.Denumire angajator ALFA", "B. CUI (cod fiscal) 123", "C.Nr. Inreg.Reg.Comertului J12/345/2010",
                       "D. Nr.Angajati 1", "E. Total fond salarii brute realizate",
                       "J1. Indemnizatii pentru incapacitate temporara de munca", "J2.Prevenire imbolnavire",
                       "J3. Sarcina si lauzie", "J4. Ingrijire copil bolnav", "J5. Indemnizatii de risc maternal",
                       "Nr. Cazuri", "K. Total suma de recuperat de la F.N.U.A.S.S. pentru concedii din luna/lunile anterioare",
                       "L. Total suma recuperata de angajator din contributia lunii curente",
                       "M. Total suma de virat la F.U.N.A.S.S. pentru concedii si indemnizatii",
                       "N. Total suma de recuperat de la F.U.N.A.S.S. pentru concedii si indemnizatii", "O. Adresa angajator",
                       "Localitatea: CLUJ-NAPOCA", "P. Conturi bancare", "Banca BANCA UNU", "Numele: IONESCU",
                       "Prenumele: ANA", "Functie *) ADMINISTRATOR", "*) Director general sau alta persoana autorizata",
                       "Semnatura su stampila", "Nr. total file Anexa 2"});
    EXPECT_EQ(NumbersAfter(layout, "lunile anterioare"), std::vector<long long>{77});
    EXPECT_EQ(NumbersAfter(layout, "J1."), (std::vector<long long>{1, 3, 3, 150, 0, 0}));
    const auto words = rr::test::pdfWords(pdf);
    EXPECT_TRUE(MarkedBeside(words, "initiala", 12));
    EXPECT_FALSE(MarkedBeside(words, "rectificativa", 12));
    // a corrective run marks the other box
    const HealthRun corrective = LeaveRun(true, true);
    Tqcma1 second(corrective, Head(), 0);
    const auto marks = rr::test::pdfWords(Pdf(second, "cma1_rect"));
    EXPECT_FALSE(MarkedBeside(marks, "initiala", 12));
    EXPECT_TRUE(MarkedBeside(marks, "rectificativa", 12));
}

TEST(HealthLeaveAnnexes, Annex2BlockPerCertificateWithThePlaceOfPrescription)
{
    const HealthRun run = LeaveRun(false, true);
    Tqcma2 report(run, Head());
    EXPECT_EQ(report.page().orientation, rr::preview::Orientation::Portrait);
    const fs::path pdf = Pdf(report, "cma2");
    const std::string text = Words(rr::test::pdfText(pdf));
    ExpectTexts(text, {"Casa de Asigurari de Sanatate CASA JUDETEANA CLUJ", "Anexa nr.2", "DECLARATIE initiala",
                       "Privind evidenta nominala a asiguratilor care au beneficiat de concedii si indemnizatii",
                       "pentru luna 2 anul 2009", "Denumire angajator S.C. ALFA S.R.L.", "CUI 123", "Nr.crt", "Tip rect",
                       "Nume si prenume asigurat", "CNP asigurat", "POPESCU ION", "1800101000011", "CCMAS 1234567",
                       "1 234.50", "Locul de prescriere", "Medic de familie", "Spital", "Ambulatoriu", "CAS",
                       "Semnatura/Stampila..............................", "Pagina: 1"});
    const auto words = rr::test::pdfWords(pdf);
    const auto xs = rr::test::findWords(words, "X");
    // the mark of "initiala" and the one of the place of prescription
    ASSERT_EQ(xs.size(), 2u);
    const auto ambulatoriu = rr::test::findWords(words, "Ambulatoriu");
    ASSERT_EQ(ambulatoriu.size(), 1u);
    EXPECT_EQ(std::count_if(xs.begin(), xs.end(), [&](const auto& x) { return Under(x, ambulatoriu[0]); }), 1);
    EXPECT_TRUE(MarkedBeside(words, "initiala", 12));
    // corrective: the other mark
    const HealthRun corrective = LeaveRun(true, true);
    Tqcma2 second(corrective, Head());
    const auto marks = rr::test::pdfWords(Pdf(second, "cma2_rect"));
    EXPECT_FALSE(MarkedBeside(marks, "initiala", 12));
    EXPECT_TRUE(MarkedBeside(marks, "rectificativa", 12));
}

TEST(HealthLeaveAnnexes, PlacesOfPrescriptionByCode)
{
    const char* boxes[] = {"familie", "Spital", "Ambulatoriu", "CAS"};
    for (const char* code : {"1", "2", "3", "4", "5", ""}) {
        HealthRun run = LeaveRun(false, true);
        run.figures.cm2[0]["loc_pres"] = std::string(code);
        Tqcma2 report(run, Head());
        const auto words = rr::test::pdfWords(Pdf(report, std::string("cma2_loc") + code));
        int marks = 0;
        for (const auto& x : rr::test::findWords(words, "X"))
            for (int k = 0; k < 4; ++k) {
                const auto box = rr::test::findWords(words, boxes[k]);
                if (!box.empty() && Under(x, box.back()) && x.y < box.back().bottom + 8) {
                    ++marks;
                    EXPECT_EQ(std::to_string(k + 1), code);
                }
            }
        EXPECT_EQ(marks, std::string(code) >= "1" && std::string(code) <= "4" && *code ? 1 : 0) << code;
    }
}

TEST(HealthLeaveAnnexes, AMonthWithoutCertificatesPrintsTheHeadingOnly)
{
    const HealthRun run = LeaveRun(false, false);
    ASSERT_TRUE(run.figures.cm2.empty());
    Tqcma2 report(run, Head());
    const fs::path pdf = Pdf(report, "cma2_gol");
    const std::string text = Words(rr::test::pdfText(pdf));
    ExpectTexts(text, {"Anexa nr.2", "Privind evidenta nominala a asiguratilor care au beneficiat de concedii si indemnizatii",
                       "Semnatura/Stampila"});
    EXPECT_EQ(text.find("Nume si prenume asigurat"), std::string::npos);
    EXPECT_EQ(text.find("Ambulatoriu"), std::string::npos);
    EXPECT_EQ(rr::test::pdfPageCount(pdf), 1);
}

TEST(HealthLeaveAnnexes, EmployerLineWithoutLegalFormWords)
{
    EXPECT_EQ(rr::preview::CompanyTitle(0, "ALFA", 0), " ALFA ");
    EXPECT_EQ(rr::preview::CompanyTitle(14, "ALFA", 6), " ALFA ");
    EXPECT_EQ(rr::preview::CompanyTitle(13, "ALFA", 5), "Banca ALFA S.C.A.");
}
