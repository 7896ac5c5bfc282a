// The two real reports rendered to PDF and read back with pdftotext: the employee list of a
// company (sections, counts, signature block, page numbers) and the company list of the
// monitor over the central module's company list.

#include "PreviewTestSupport.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"
#include "preview/reports/TqrListaFirme.h"
#include "preview/reports/TqrListaSalariati.h"

#include <QGuiApplication>

#include <filesystem>

using namespace rr::preview;
namespace fs = std::filesystem;

static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QGuiApplication>);

namespace {

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("rr-report-pdf-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        server.db.exec(
            "create schema salarii0001;"
            "create table salarii0001.sectii (id serial primary key, tip integer, denumire text);"
            "create table salarii0001.personal (id serial primary key, marca text, nume text, prenume text,"
            " cnp text, functia text, idsectie integer);"
            "create table salarii0001.responsabili (id serial primary key, idpers integer, declaratie integer);"
            "insert into salarii0001.sectii (tip, denumire) values (1, 'Productie'), (1, 'Administrativ');");
    }
    void TearDown() override { fs::remove_all(folder); }

    QString pdf(const char* name) const { return QString::fromStdString((folder / name).string()); }

    rr::test::ReportDatabase server;
    fs::path folder;
};

} // namespace

TEST_F(ReportPdfTest, EmployeeListPrintsSectionsInOrderWithCountsAndSigners)
{
    server.db.exec("insert into salarii0001.personal (marca, nume, prenume, cnp, functia, idsectie) values"
                   " ('3', 'Ştefănescu', 'Ana', '2850101123456', 'Contabil', 2),"
                   " ('1', 'Popescu', 'Ion', '1800101123456', 'Director', 2),"
                   " ('2', 'Ionescu', 'Maria', '2900202123456', 'Operator', 1),"
                   " ('4', 'Avram', 'Dan', '1750303123456', 'Sudor', 1),"
                   " ('5', 'Zamfir', 'Ilie', '1660404123456', 'Operator', 1);"
                   "insert into salarii0001.responsabili (idpers, declaratie) values (3, 0), (2, 0);");
    auto q = server.query(TqrListaSalariati::sql("salarii0001."));
    rr::data::Table responsabili(&server.db, "tresponsabili", "salarii0001.responsabili", "id");
    rr::data::Table personal(&server.db, "tPersonal", "salarii0001.personal", "id");
    responsabili.open();
    personal.open();

    TqrListaSalariati report(q.get());
    report.label("numefirma").text = CompanyTitle(1, "Alfa", 1);
    report.label("QRLabel2").text = PeriodText("Martie", 2024);
    FillSignatureBlock(report, ComposeSignatureBlock(
                                   "", "", [&] { return ReadSigners(responsabili, personal); },
                                   TqrListaSalariati::kSignatureWidth));
    report.writePdf(pdf("salariati.pdf").toStdString());

    const QString text = rr::test::pdfText(pdf("salariati.pdf"));
    EXPECT_EQ(rr::test::missingInOrder(
                  text, {"S.C. Alfa S.R.L.", "Lista salariatilor", "Martie - 2024", "Nr. crt.", "Marca", "Nume",
                         "Prenume", "CNP", "Functia",
                         // sections by name, employees by name within them
                         "Sectia: Administrativ", "1", "1", "Popescu", "Ion", "1800101123456", "Director", "2", "3",
                         "Ştefănescu", "Ana", "2850101123456", "Contabil", "Salariati in sectie:", "2",
                         "Sectia: Productie", "1", "4", "Avram", "Dan", "Sudor", "2", "2", "Ionescu", "Maria", "3",
                         "5", "Zamfir", "Ilie", "Salariati in sectie:", "3", "Total salariati:", "5",
                         "Certificam corectitudinea si exactitatea datelor,", "Ion Popescu", "pagina 1 din 1"}),
              "")
        << text.toStdString();
    EXPECT_EQ(text.count("Salariati in sectie:"), 2);
    // The signers: the operator first, then the director, who signs as having drawn it up.
    EXPECT_EQ(rr::test::missingInOrder(text, {"Operator", "Intocmit"}), "") << text.toStdString();
    EXPECT_EQ(rr::test::missingInOrder(text, {"Maria Ionescu", "Ion Popescu"}), "") << text.toStdString();
    EXPECT_EQ(rr::test::pdfPages(pdf("salariati.pdf")), 1);
}

// A job name of 120 characters goes on in more lines of its cell: every word printed, in order,
// and the next employee's row below the last of them, not drawn over it.
TEST_F(ReportPdfTest, EmployeeListWrapsALongJobNameInItsCell)
{
    const std::string job = "Inspector de specialitate in domeniul securitatii si sanatatii in munca "
                            "pentru punctele de lucru din judetul Cluj si Dej";
    ASSERT_EQ(job.size(), 120u);
    server.db.exec("insert into salarii0001.personal (marca, nume, prenume, cnp, functia, idsectie) values"
                   " ('1', 'Albu', 'Ion', '1800101123456', '" + job + "', 1),"
                   " ('2', 'Barbu', 'Ana', '2850101123456', 'Sudor', 1);");
    auto q = server.query(TqrListaSalariati::sql("salarii0001."));
    TqrListaSalariati report(q.get());
    report.writePdf(pdf("functie.pdf").toStdString());
    const QString text = rr::test::pdfText(pdf("functie.pdf"));
    // The row's single-line cells stand centred beside the job's lines.
    EXPECT_EQ(rr::test::missingInOrder(text, {"Albu", "Ion", "1800101123456"}), "") << text.toStdString();
    QStringList expected = QString::fromStdString(job).split(' ');
    expected += {"Barbu", "Ana", "2850101123456", "Sudor"};
    EXPECT_EQ(rr::test::missingInOrder(text, expected), "") << text.toStdString();
}

TEST_F(ReportPdfTest, LongEmployeeListNumbersItsPagesAndRepeatsTheSectionOnEveryPage)
{
    server.db.exec("insert into salarii0001.personal (marca, nume, prenume, cnp, functia, idsectie)"
                   " select n::text, 'Nume' || lpad(n::text, 3, '0'), 'Prenume', '1800101' || lpad(n::text, 6, '0'),"
                   " 'Operator', 1 + n % 2 from generate_series(1, 140) n");
    auto q = server.query(TqrListaSalariati::sql("salarii0001."));
    TqrListaSalariati report(q.get());
    report.writePdf(pdf("lung.pdf").toStdString());
    const int pages = report.pageCount();
    ASSERT_GE(pages, 3);

    const QString text = rr::test::pdfText(pdf("lung.pdf"));
    const QStringList sheets = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), pages);
    for (int i = 0; i < pages; ++i) {
        const QString& sheet = sheets[i];
        EXPECT_TRUE(sheet.contains(QStringLiteral("pagina %1 din %2").arg(i + 1).arg(pages))) << "page " << i + 1;
        EXPECT_TRUE(sheet.contains("Nr. crt.")) << "column titles on page " << i + 1;
        EXPECT_TRUE(sheet.contains("Sectia: ")) << "the section being listed on page " << i + 1;
    }
    for (int n = 1; n <= 140; ++n)
        EXPECT_EQ(text.count(QStringLiteral("Nume%1").arg(n, 3, 10, QLatin1Char('0'))), 1) << n;
    EXPECT_EQ(rr::test::missingInOrder(text, {"Sectia: Administrativ", "Salariati in sectie:", "70",
                                              "Sectia: Productie", "Salariati in sectie:", "70",
                                              "Total salariati:", "140"}),
              "");
}

TEST_F(ReportPdfTest, CompanyListPrintsTheMonitorsColumnsOfTheCompaniesTheUserSees)
{
    server.db.exec(
        "create table public.scheme_salarii (id serial primary key, nume varchar(50) not null, numefirma varchar(50),"
        " cui varchar(25), luna int2 default 1, anul int2 default 2009, versiune_major int2 default 0,"
        " versiune_minor int2 default 0, prefix integer, sufix integer, black_list name[], gdpr text);"
        "insert into public.scheme_salarii (nume, numefirma, cui, luna, anul, versiune_major, versiune_minor) values"
        " ('salarii0002', 'Beta Construct', 'RO222', 5, 2024, 24, 3),"
        " ('salarii0001', 'Alfa Comert', 'RO111', 3, 2024, 24, 2);"
        "insert into public.scheme_salarii (nume, numefirma, black_list) values"
        " ('salarii0003', 'Gama Ascunsa', array[session_user]::name[]);");
    rr::data::Tdm dm(folder.string());
    dm.db.open(server.db.params);
    dm.tMonitor.open();

    TqrListaFirme report(&dm.tMonitor);
    report.writePdf(pdf("firme.pdf").toStdString());
    dm.xmlSalarii.discardChanges();

    const QString text = rr::test::pdfText(pdf("firme.pdf"));
    EXPECT_EQ(rr::test::missingInOrder(text, {"Lista firmelor", "Nr.", "Denumire firma", "Schema lucru", "Versiune",
                                              "cui", "luna", "anul", "1", "Alfa Comert", "salarii0001", "24.2",
                                              "RO111", "3", "2024", "2", "Beta Construct", "salarii0002", "24.3",
                                              "RO222", "5", "2024", "Numar firme:", "2", "pagina 1 din 1"}),
              "")
        << text.toStdString();
    EXPECT_FALSE(text.contains("Gama")) << "a company that black-lists the user is not listed";
}

namespace {
struct PaperCase {
    const char* name;
    PaperSize paper;
    Orientation orientation;
    const char* size;   // as pdfinfo gives it, in points
    friend std::ostream& operator<<(std::ostream& o, const PaperCase& c) { return o << c.name; }
};
class Papers : public ::testing::TestWithParam<PaperCase> {};
} // namespace

TEST_P(Papers, PdfPagesHaveTheReportsPaperAndOrientation)
{
    const fs::path file = fs::temp_directory_path() / ("rr-paper-" + std::to_string(::getpid()) + ".pdf");
    Report report("qrHartie");
    report.page().setPaper(GetParam().paper, GetParam().orientation);
    report.detail(10).label("text", {0, 0, 50, 10}, "Hartie");
    report.writePdf(file.string());
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(file.string())});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    fs::remove(file);
    EXPECT_TRUE(out.contains(QString("Page size:       ") + GetParam().size)) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, Papers,
                         ::testing::Values(PaperCase{"A4", PaperSize::A4, Orientation::Portrait, "595 x 842 pts (A4)"},
                                           PaperCase{"A4_landscape", PaperSize::A4, Orientation::Landscape,
                                                     "842 x 595 pts (A4)"},
                                           PaperCase{"A3_landscape", PaperSize::A3, Orientation::Landscape,
                                                     "1191 x 842 pts (A3)"}),
                         [](const auto& info) { return std::string(info.param.name); });
