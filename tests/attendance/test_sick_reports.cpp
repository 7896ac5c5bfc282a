// The medical-leave statements: the two stored functions of the sick-pay sheet against figures
// worked out by hand, and the certificate summary, the sick-pay sheet and the
// contribution-period statement written to PDF and read back.

#include "attendance/LeaveReports.h"
#include "attendance/TfBazaCm.h"
#include "attendance/TqrConcediiMedicale.h"
#include "attendance/TqrStagiuCotizare.h"
#include "attendance/TqrStatMedicale.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "ui_TfBazaCm.h"

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QDir>
#include <QPushButton>

#include <filesystem>
#include <regex>
#include <sstream>

using namespace rr::attendance;
using rr::test::pdfText;

namespace {

// The sick-leave reports are a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The file goes into the system's temporary folder under a fixed prefix, so the same name gives
// the same file on every run. Reports printed within one test therefore need different names, or
// the second would overwrite the first.
std::filesystem::path pdfPath(const std::string& name)
{
    return std::filesystem::path(QDir::tempPath().toStdString()) / ("rr_sick_" + name + ".pdf");
}

// A viewer that writes the report to a PDF and keeps the file's name.
struct PdfViewer {
    std::filesystem::path path;
    int shown = 0;
    // The returned function holds a pointer to this object, so the PdfViewer has to stay alive and
    // in place until the report has been shown. Calling it on a temporary would leave the pointer
    // dangling.
    ShowReport viewer()
    {
        return [this](rr::preview::Report& r) {
            r.writePdf(path.string());
            // Counted after the PDF is written, so a test that expects 1 proves both that the
            // report reached the viewer and that it did so once.
            ++shown;
            return 1;
        };
    }
};

// The numbers printed on the line after the person's first name.
std::vector<std::string> lineAfter(const std::string& text, const std::string& word)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The word must have a space on both sides. A line that ends with the word is passed over,
        // and PRENUME1 does not match inside a longer name.
        const auto p = line.find(" " + word + " ");
        if (p == std::string::npos) continue;
        // p is the position of the space before the word, so p + size + 1 is the space after it.
        // Reading with >> then skips the blanks and splits the rest of the line into tokens.
        std::istringstream rest(line.substr(p + word.size() + 1));
        std::vector<std::string> out;
        for (std::string t; rest >> t;) out.push_back(t);
        return out;
    }
    // No matching line gives an empty list. Callers that take back() rely on the line being there.
    return {};
}

using Row = std::map<std::string, std::string>;

// Fixture for the sheet and summary tests: March 2024, two sections, and three people with one
// certificate each. p1 is shared between employer and fund, p2 falls on the employer alone and p3
// on the fund alone, so the three together reach each way of splitting the cost. Tests compare the
// stored functions through rows() and expectRows(), and the printed reports through PdfViewer and
// lineAfter().
class SickReportsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The working month is set before any certificate is added, because certificate() and
        // rows() both take month and year from the data module.
        dm().setWorkingMonth(3, 2024);
        rates(3, 2024, 0);
        s1 = co().addSection("SECTIA UNU");
        s2 = co().addSection("SECTIA DOI");
        const auto a = co().addEmployees(s1, 2);
        const auto b = co().addEmployees(s2, 1);
        p1 = a[0];
        p2 = a[1];
        p3 = b[0];
        co().exec("update :schema.personal set orepezi = 8");
        // No hours are worked, so the amounts expected below come from the certificates alone.
        co().exec("update :schema.salarizare set tarifar = 4000, orelucrate = 0");
        // 10 days of ordinary illness (5 by the employer, 5 by the fund), 3 days borne by the
        // employer alone, and 4 days of child care by the fund
        certificate(p1, "CCMAM", "1001", "01", "2024-03-04", 10, "100", "");
        // Three days stay within the employer's five, so nothing passes to the fund: 3 x 200 x 75
        // % = 450, all of it the employer's.
        certificate(p2, "CCMAM", "1002", "01", "2024-03-11", 3, "200", "");
        // Child care takes no employer days: 4 x 150 = 600, and the expected 510 is 85 % of that,
        // all from the fund.
        certificate(p3, "CCMAM", "1003", "09", "2024-03-18", 4, "150", "5200101123456");
    }
    void TearDown() override
    {
        // One test turns the deduction details on. They are switched off here so that a later test
        // does not print with them.
        dm().settings.DetaliiStat = false;
        CompanyWindowTest::TearDown();
    }
    void rates(int luna, int anul, int unpaid)
    {
        // Called for its effect, with the result dropped. The update that follows changes a row
        // that already exists and would silently do nothing for a month without one.
        co().scalar("select 1 from :schema.parametri_implicite($1, $2)", {luna, anul});
        // All rates the expected figures depend on are fixed here, so the tests do not follow the
        // defaults. With zile_cm_unitate = 5, a ten-day certificate gives five days to the
        // employer and the rest to the fund. The unpaid days are the one value that differs
        // between tests.
        dm().db.execParams("update " + co().prefix() +
                               "parametri set procentcasangajat = 25, procentcassangajat = 10, procentsomajangajat = 0, "
                               "procentimpozit = 10, cass_la_cm = true, zile_cm_unitate = 5, zile_cm_neplatite = $3 "
                               "where luna = $1 and anul = $2",
                           {luna, anul, unpaid});
    }
    // Adds an initial certificate to the current working month, whatever dela says. The last day
    // is inclusive: 10 days from 2024-03-04 end on 2024-03-13, which is why one is subtracted.
    void certificate(long long who, const char* serie, const char* numar, const char* cod, const char* dela, int days,
                     const char* medie, const char* cnpCopil)
    {
        dm().db.execParams("insert into " + co().prefix() +
                               "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie, "
                               "cnp_copil) values ($1, $2, $3, $4, $5, $6, true, $7::date, $7::date + $8 - 1, $8, $9::numeric, "
                               "nullif($10, ''))",
                           {who, dm().lunaCurenta, dm().anulCurent, serie, numar, cod, dela, days, medie, cnpCopil});
    }
    // Runs one of the sheet functions for the working month and returns its rows by person. A
    // second row for the same person would replace the first, so the size of the map counts
    // persons, not rows.
    std::map<long long, Row> rows(const char* function)
    {
        auto r = dm().db.execParams(std::string("select * from ") + co().prefix() + function + "($1, $2)",
                                    {dm().lunaCurenta, dm().anulCurent});
        std::map<long long, Row> out;
        for (int i = 0; i < r.rows(); ++i) {
            Row row;
            for (int c = 0; c < r.columns(); ++c) {
                std::string v = r.text(i, c);
                // Numbers are rewritten by Decimal so that both sides are compared in one
                // spelling. Text that does not parse as a number is kept as it came.
                if (auto d = rr::Decimal::parse(v)) v = d->toString();
                row[r.columnName(c)] = v;
            }
            out[std::stoll(row["idpers"])] = row;
        }
        return out;
    }
    rr::data::Textra_dm& extra() { return co().modules().extra_dm(); }

    long long s1 = 0, s2 = 0, p1 = 0, p2 = 0, p3 = 0;
};

// Holds just the columns worth checking for a person; columns left out here are not compared.
struct Expected {
    long long who;
    std::map<std::string, std::string> columns;
};

void expectRows(const std::map<long long, Row>& got, const std::vector<Expected>& want)
{
    // The size is compared first, so a person who should not be listed fails the test even though
    // the loop looks up expected persons only. A failed ASSERT leaves this helper, not the calling
    // test.
    ASSERT_EQ(got.size(), want.size());
    for (const Expected& e : want) {
        SCOPED_TRACE("idpers " + std::to_string(e.who));
        auto it = got.find(e.who);
        ASSERT_NE(it, got.end());
        // at() throws for a column the function does not return, so a renamed column cannot pass
        // as an empty value.
        for (const auto& [c, v] : e.columns) EXPECT_EQ(it->second.at(c), v) << c;
    }
}

// Each deduction is rounded to whole units before the next step uses it. For p1: 25 % of 750 is
// 187.5, so 188; 10 % is 75; the tax is 10 % of 750 - 188 - 75 = 487, so 49. For the fund's part
// alone: 93.75 gives 94, 37.5 gives 38, and 10 % of 243 gives 24.
TEST_F(SickReportsTest, SheetFunctionsByHand)
{
    // by hand: 5 x 100 x 75 % = 375 per payer; CAS 25 %, CASS 10 %, tax 10 % of the rest; the
    // child care untaxed (Codul fiscal art. 62 lit. c), as the pay run leaves it out of the tax
    expectRows(rows("calcul_stat_medicale"),
               {{p1, {{"zilecmu", "5"}, {"zilecmbfunass", "5"}, {"zilecmneplatit", "0"}, {"suma_cmu", "375"},
                      {"suma_cma", "375"}, {"salbrut", "750"}, {"cas", "188"}, {"cass", "75"}, {"somaj", "0"},
                      {"impozit", "49"}, {"idsectie", std::to_string(s1)}}},
                {p2, {{"zilecmu", "3"}, {"zilecmbfunass", "0"}, {"suma_cmu", "450"}, {"salbrut", "450"}, {"cas", "113"},
                      {"cass", "45"}, {"impozit", "29"}}},
                {p3, {{"zilecmu", "0"}, {"zilecmbfunass", "4"}, {"suma_cma", "510"}, {"suma_ingrijire_copil", "510"},
                      {"salbrut", "510"}, {"cas", "128"}, {"cass", "51"}, {"impozit", "0"}}}});
    // the funds alone: the employer's days and amounts out, the person borne by the employer
    // alone not listed
    expectRows(rows("calcul_stat_medicale_asigurari"),
               {{p1, {{"zilecmu", "0"}, {"suma_cmu", "0"}, {"zilecmbfunass", "5"}, {"suma_cma", "375"}, {"salbrut", "375"},
                      {"cas", "94"}, {"cass", "38"}, {"impozit", "24"}}},
                {p3, {{"suma_cma", "510"}, {"salbrut", "510"}, {"cas", "128"}}}});
}

// From February 2026 the first day of an initial certificate is paid by nobody; ten days of
// ordinary illness are paid at 65 %.
TEST_F(SickReportsTest, UnpaidFirstDayFrom2026)
{
    // Clears the three March certificates, so the one added below is the only one the functions
    // can meet.
    co().exec("delete from :schema.concediimedicale");
    // The month moves before rates() and certificate() are used, so that the parameters, the pay
    // line and the certificate all belong to February 2026.
    dm().setWorkingMonth(2, 2026);
    rates(2, 2026, 1);
    co().exec("insert into :schema.salarizare (idpers, luna, anul, tarifar) values (" + std::to_string(p1) +
              ", 2, 2026, 4500)");
    // Of ten days, one is unpaid, five are the employer's and four the fund's: 5 x 65 = 325 and 4
    // x 65 = 260, gross 585. CAS is 146.25, so 146; CASS is 58.5, so 59; the tax is 10 % of 380,
    // so 38. The unpaid day comes off the fund's share here, as the employer still has five.
    certificate(p1, "CCMAM", "2001", "01", "2026-02-02", 10, "100", "");
    expectRows(rows("calcul_stat_medicale"),
               {{p1, {{"zilecmneplatit", "1"}, {"zilecmu", "5"}, {"zilecmbfunass", "4"}, {"suma_cmu", "325"},
                      {"suma_cma", "260"}, {"salbrut", "585"}, {"cas", "146"}, {"cass", "59"}, {"impozit", "38"}}}});
    expectRows(rows("calcul_stat_medicale_asigurari"),
               {{p1, {{"zilecmneplatit", "0"}, {"zilecmu", "0"}, {"suma_cma", "260"}, {"salbrut", "260"}}}});
}

// One way of printing the sheet, with what it must show for the first person and whether the
// second person appears at all.
struct SheetCase {
    const char* name;
    bool doarAsigurari;
    std::vector<std::string> line1;   // the numbers of the first employee's line
    bool secondListed;
};

TEST_F(SickReportsTest, SickPaySheetToPdf)
{
    // The two sheets have different columns, hence 16 numbers against 13. The last number is what
    // remains: 750 - 188 - 75 - 49 = 438 for every payer, and 375 - 94 - 38 - 24 = 219 for the
    // funds alone.
    const std::vector<SheetCase> cases = {
        {"every payer", false, {"5", "5", "0", "0", "375", "0", "375", "0", "0", "750", "0", "188", "75", "49", "0", "438"}, true},
        {"the funds alone", true, {"5", "0", "0", "375", "0", "0", "375", "0", "94", "38", "24", "0", "219"}, false},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfViewer v{pdfPath(std::string("sheet") + (c.doarAsigurari ? "_asig" : ""))};
        // A copy of the query text taken before printing. Both forms of the sheet must leave the
        // shared query with this text and closed, or the next print would start from the wrong
        // statement.
        const std::string designed = extra().qCalculStatMedicale.sql();
        PrintSickPaySheet(dm(), extra(), c.doarAsigurari, v.viewer());
        EXPECT_EQ(v.shown, 1);
        EXPECT_EQ(extra().qCalculStatMedicale.sql(), designed);
        EXPECT_FALSE(extra().qCalculStatMedicale.active());
        const std::string text = pdfText(v.path);
        EXPECT_NE(text.find("Stat concedii medicale"), std::string::npos);
        EXPECT_NE(text.find("Martie"), std::string::npos);
        EXPECT_NE(text.find("- 2024"), std::string::npos);
        EXPECT_NE(text.find("Sectia SECTIA UNU"), std::string::npos);
        EXPECT_NE(text.find("TOTAL SECTIA DOI"), std::string::npos);
        EXPECT_NE(text.find("TOTAL GENERAL"), std::string::npos);
        EXPECT_NE(text.find("Pagina: 1"), std::string::npos);
        // The whole line is compared, so a column that is added, dropped or moved fails here even
        // when the amounts are right.
        EXPECT_EQ(lineAfter(text, "PRENUME1"), c.line1);
        // The second person is borne by the employer alone, so the sheet of the funds must leave
        // that name out.
        EXPECT_EQ(text.find("NUME2 PRENUME2") != std::string::npos, c.secondListed);
        // the child care of the second section: 0 to the fund's own column, 510 to child care
        const auto l3 = lineAfter(text, "PRENUME3");
        // Stops the test when the line was not found, since back() on an empty list is undefined.
        ASSERT_GE(l3.size(), 6u);
        EXPECT_EQ(l3.back(), "331");   // 510 - 128 - 51, the child care untaxed
    }
    // the section and grand totals of the remainders: 438 + 263, then 331 more
    PdfViewer v{pdfPath("sheet_totals")};
    // Printed once more for every payer, because the last pass of the loop left the sheet of the
    // funds alone.
    PrintSickPaySheet(dm(), extra(), false, v.viewer());
    const std::string text = pdfText(v.path);
    // lineAfter() needs figures after the section's name, so a heading that ends with the name is
    // not taken for the total line. 263 is the second person: 450 - 113 - 45 - 29.
    EXPECT_EQ(lineAfter(text, "UNU").back(), "701");
    EXPECT_EQ(lineAfter(text, "GENERAL").back(), "1032");
}

TEST_F(SickReportsTest, SickPaySheetWithDeductionDetails)
{
    // Four deductions that are not taken from the advance and one that is. Four are needed because
    // the detail band grows only past the third.
    co().exec("insert into :schema.retineri (denumire, dinavans, prioritate) values ('RET UNU', false, 1), "
              "('RET DOI', false, 2), ('RET TREI', false, 3), ('RET PATRU', false, 4), ('AVANS X', true, 5)");
    // The id is looked up by name, as the database assigns it. suma and sumamedical differ on
    // purpose: the remainder of 388 shows that the sheet withholds the 50 of sumamedical and not
    // the 100 of suma.
    co().exec("insert into :schema.persoaneretineri (idpers, luna, anul, idretinere, suma, sumamedical) select " +
              std::to_string(p1) + ", 3, 2024, id, 100, 50 from :schema.retineri where denumire = 'RET UNU'");
    // a person of the section who is not on the sheet still counts in the section's total
    const long long other = co().addEmployees(s1, 1)[0];
    co().exec("insert into :schema.persoaneretineri (idpers, luna, anul, idretinere, suma, sumamedical) select " +
              std::to_string(other) + ", 3, 2024, id, 10, 7 from :schema.retineri where denumire = 'RET UNU'");
    dm().settings.DetaliiStat = true;
    // Closed so that the next opening reads the deductions inserted above, not rows fetched
    // earlier.
    extra().qRetineriLichidare.close();
    PdfViewer v{pdfPath("sheet_details")};
    double detailHeight = 0;
    // Wraps the PDF viewer to read the band's height while the report still exists. By then the
    // report has been laid out for this print, and the object is not available to the test
    // afterwards.
    ShowReport keep = [&](rr::preview::Report& r) {
        detailHeight = r.detailBand()->height;
        return v.viewer()(r);
    };
    PrintSickPaySheet(dm(), extra(), false, keep);
    // The height expected is that of four deductions, so the one withheld from the advance takes
    // no room in the band.
    EXPECT_DOUBLE_EQ(detailHeight, TqrStatMedicale::DetailHeight(true, 4));
    // One to three deductions share the same height; the line after it checks that a fourth makes
    // the band taller.
    EXPECT_DOUBLE_EQ(TqrStatMedicale::DetailHeight(true, 3), TqrStatMedicale::DetailHeight(true, 1));
    EXPECT_GT(TqrStatMedicale::DetailHeight(true, 4), TqrStatMedicale::DetailHeight(true, 3));
    const std::string text = pdfText(v.path);
    EXPECT_EQ(lineAfter(text, "PRENUME1").back(), "388");   // 438 less the 50 withheld
    // The pattern allows any number of spaces between name and amount, and the word boundary keeps
    // 50 from matching the start of a longer number such as 500.
    EXPECT_TRUE(std::regex_search(text, std::regex("RET UNU +50\\b")));
    EXPECT_TRUE(std::regex_search(text, std::regex("RET UNU +57\\b")));   // the section: 50 + 7
    EXPECT_NE(text.find("RET PATRU"), std::string::npos);
    EXPECT_EQ(text.find("AVANS X"), std::string::npos);       // withheld from the advance: not listed
}

TEST_F(SickReportsTest, CertificateSummaryToPdf)
{
    PdfViewer v{pdfPath("summary")};
    PrintCertificateSummary(dm(), v.viewer());
    // The shared query must be closed again after printing, so that the next user of it does not
    // meet rows of this report.
    EXPECT_FALSE(dm().qManevra.active());
    const std::string text = pdfText(v.path);
    for (const char* want : {"ANEXA", "(Anexa nr.1 la norme)", "Centralizator",
                             "privind certificatele de concediu medical aferent lunii Martie - 2024", "NUME1 PRENUME1",
                             "1800101000001", "CCMAM", "1001", "1003", "5200101123456", "09",
                             "Ne asumam raspunderea pentru realitatea datelor prezentate mai sus.", "Pagina 1"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    // the sections in order: SECTIA DOI before SECTIA UNU
    EXPECT_LT(text.find("NUME3 PRENUME3"), text.find("NUME1 PRENUME1"));

    // a month without certificates prints the page without lines
    co().exec("delete from :schema.concediimedicale");
    // A separate file, so that the text read below cannot be the one left by the first print.
    PdfViewer empty{pdfPath("summary_empty")};
    PrintCertificateSummary(dm(), empty.viewer());
    const std::string none = pdfText(empty.path);
    EXPECT_NE(none.find("Centralizator"), std::string::npos);
    // The column headings and the closing declaration are printed even with no lines between them.
    EXPECT_NE(none.find("Nr.crt"), std::string::npos);
    EXPECT_NE(none.find("Ne asumam raspunderea"), std::string::npos);
    EXPECT_EQ(none.find("NUME1"), std::string::npos);
}

TEST(CertificateSummaryTexts, AddressAndSubtitle)
{
    using A = TqrConcediiMedicale::Address;
    // Empty parts are left out together with their labels. The third case has no number, so the
    // text goes from the street straight to the block; the first has no street, and the space
    // before "Nr." stays at the front. An address with nothing in it gives an empty text.
    struct Case {
        A a;
        std::string want;
    } cases[] = {
        {{"", "12", "", "", "", "", ""}, " Nr. 12"},
        {{"Lunga", "12", "", "", "", "", ""}, "Str.Lunga, Nr. 12"},
        {{"Lunga", "", "B2", "1", "3", "14", "0722"}, "Str.Lunga bl.B2 sc.1 et.3 ap.14, Tel. 0722"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TqrConcediiMedicale::AddressText(c.a), c.want);
    EXPECT_EQ(TqrConcediiMedicale::Subtitle("Martie", 2024),
              "privind certificatele de concediu medical aferent lunii Martie - 2024");
}

// At most four decimals, rounded and not cut: 123.456789 becomes 123.4568. Whole numbers get no
// decimal point or trailing zeros.
TEST(ContributionStatementTexts, AverageRounding)
{
    EXPECT_EQ(TqrStagiuCotizare::AverageText("123.456789"), "123.4568");
    EXPECT_EQ(TqrStagiuCotizare::AverageText("100"), "100");
    EXPECT_EQ(TqrStagiuCotizare::AverageText("0"), "0");
}

// The base window's "Listeaza stagiu de cotizare": the record of the current employee.
TEST_F(SickReportsTest, ContributionStatementFromTheBaseWindow)
{
    // Two of the record's month slots are filled, February and January 2024, each with its days
    // and amount. The others stay empty for the check on unfilled slots at the end.
    co().exec("insert into :schema.bazacalcul (idpers, luna1, anul1, zc1, bazacm1, luna2, anul2, zc2, bazacm2) values (" +
              std::to_string(p1) + ", 2, 2024, 21, 4321, 1, 2024, 22, 4100)");
    // The shared table is read again and narrowed to the first section, which makes p1 the current
    // person. The base window works on whoever is current there.
    auto& p = dm().tPersonal;
    p.refresh();
    p.setFilter("idsectie = '" + std::to_string(s1) + "'");
    p.setFiltered(true);
    dm().tBazaCm.refresh();
    TfBazaCm w(dm());
    PdfViewer v{pdfPath("stagiu")};
    // Set before the button is clicked, so that the statement goes to the PDF instead of a
    // preview.
    w.showReport = v.viewer();
    rr::test::runModal(w, [&] {
        ASSERT_EQ(p.field("id").asLargeInt(), p1);
        rr::test::screenshot(w, "TfBazaCm_browse");
        w.ui()->cotizare->click();
        // Closes the window from inside, which ends the modal run and lets the test go on.
        w.reject();
    });
    // The filter is taken off before the first ASSERT that follows, so that a failure there cannot
    // leave the shared table filtered.
    p.setFiltered(false);
    p.setFilter({});
    ASSERT_EQ(v.shown, 1);
    EXPECT_EQ(dialogs.texts().front(), "Se poate lista de la 3.5. Adeverinte intr-un format actualizat");
    const std::string text = pdfText(v.path);
    for (const char* want : {"Stagiu de cotizare:", "NUME1 PRENUME1", "Loc de munca:", "SECTIA UNU", "Februarie",
                             "Ianuarie", "4321", "4100", "Sup. din unitate", "Sup. din BFUNASS", "Accidente sup.unitate",
                             "Accidente sup. din fond", "Listat la:"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    EXPECT_EQ(text.find("Decembrie"), std::string::npos);   // slots never filled print no month
    EXPECT_FALSE(dm().qManevra.active());
}

} // namespace
