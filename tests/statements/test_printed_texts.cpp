// Printed texts that do not fit their cells, and the figures of the payslip and the
// contributions list that explain the CAS, on a real server in June 2025 (minimum wage 4 050
// lei, the tax-free slice of 300 lei of a full-time minimum-wage contract under OUG 156/2024,
// CAS 25 %): the pay register, the payslips and the personnel list of a company whose first
// person has a job name of 120 letters, written to PDF and read back with pdftotext (its words
// and their boxes); every figure of the engine's row stands whole, and no word is drawn over
// another. The payslip's slice and CAS base lines and the contributions list's CAS the employer
// bears are held to the engine's columns of the same month and, for the minimum-wage earner,
// to hand figures. The employee certificate names the employer.
#include "contributions/Contributions.h"
#include "contributions/ContributionsList.h"
#include "payroll/MonthClose.h"
#include "personnel/Certificates.h"
#include "preview/ReportTexts.h"
#include "preview/reports/TqrListaSalariati.h"
#include "statements/StatementLayouts.h"
#include "statements/TqrFluturasLichidare.h"
#include "statements/TqrStatLichidare.h"

#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"
#include "StatementOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace rr::statements;
using rr::Decimal;
using rr::data::Value;
namespace fs = std::filesystem;

namespace {

constexpr int kLuna = 6, kAnul = 2025;

// 120 letters: a job name longer than any cell it is printed in.
const std::string kLongJob =
    "INSPECTOR DE SPECIALITATE IN DOMENIUL SECURITATII SI SANATATII IN MUNCA SI AL PREVENIRII SI STINGERII INCENDIILOR ZONALE";
static_assert(sizeof("INSPECTOR DE SPECIALITATE IN DOMENIUL SECURITATII SI SANATATII IN MUNCA SI AL PREVENIRII SI "
                     "STINGERII INCENDIILOR ZONALE") -
                      1 ==
                  120,
              "the job name has 120 letters");

std::unique_ptr<rr::test::OpenCompany> co;
rr::test::PayCompany pay;

class PrintedTextsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        co = std::make_unique<rr::test::OpenCompany>("printedtexts", rr::test::kDefaultAppIni,
                                                     rr::test::UserKind::PayrollClerk);
        co->setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2, cui = 'RO1234567', "
                                 "numefirma = 'TEXTE LUNGI', localitate = 'CLUJ', judet = 'CLUJ', strada = 'Lunga', "
                                 "nr = '5' where id = $3",
                                 {kLuna, kAnul, co->dm().idFirma});
        rr::payroll::RebindToCompanyMonth(co->modules());
        pay = co->addPayCompany({.sections = 1, .perSection = 4, .everyKind = true});
        co->setupDb().execParams("update " + co->prefix() + "personal set functia = $1 where id = $2",
                                 {kLongJob, pay.people.at(0)});
        co->dm().tPersonal.close();
        co->dm().tPersonal.open();
    }
    void TearDown() override { co.reset(); }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrintedTextsEnvironment);

using Row = std::map<std::string, std::string>;

// The engine's rows of the month, each column as text, in the order of the pay query.
std::vector<Row> engineRows()
{
    auto r = co->setupDb().execParams("select * from " + co->prefix() + "calcul_stat(0, $1, $2, 0, 1, 1)", {kLuna, kAnul});
    std::vector<Row> out;
    for (int i = 0; i < r.rows(); ++i) {
        Row row;
        for (int c = 0; c < r.columns(); ++c) row[r.columnName(c)] = r.text(i, c);
        out.push_back(row);
    }
    return out;
}

Decimal amount(const Row& r, const std::string& column)
{
    const auto it = r.find(column);
    return it == r.end() ? Decimal() : Decimal::parse(it->second).value_or(Decimal());
}

fs::path writePdf(rr::preview::Report& report, const std::string& name)
{
    const fs::path pdf = rr::test::StatementOutputFolder() / (name + ".pdf");
    report.prepare();
    report.writePdf(pdf.string());
    EXPECT_TRUE(rr::test::SaveReportPng(report, name));
    return pdf;
}

// Two words whose boxes cross: one drawn over the other. Boxes of the same line that touch
// (pdftotext's boxes include the letters' side bearings) are let by up to 0.3 mm.
std::vector<std::string> overprinted(const std::vector<rr::test::PdfWord>& words)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const auto& a = words[i];
            const auto& b = words[j];
            const double across = std::min(a.right, b.right) - std::max(a.x, b.x);
            const double down = std::min(a.bottom, b.bottom) - std::max(a.y, b.y);
            if (across > 0.3 && down > 0.6) out.push_back(a.text + " / " + b.text);
        }
    return out;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}

// Whether a word of the text is exactly the figure.
bool standsWhole(const std::string& text, const std::string& figure)
{
    for (const auto& l : linesOf(text))
        for (const auto& w : wordsOf(l))
            if (w == figure) return true;
    return false;
}

// The last word of the first line holding the caption.
std::string figureAfter(const std::string& text, const std::string& caption)
{
    for (const auto& l : linesOf(text))
        if (l.find(caption) != std::string::npos) {
            const auto w = wordsOf(l);
            return w.empty() ? std::string() : w.back();
        }
    return {};
}

class PrintedTexts : public ::testing::Test {
protected:
    rr::data::Tdm& dm() { return co->dm(); }
    void openPay(rr::data::Query& q, const std::string& sql)
    {
        q.close();
        q.setSql(sql);
        q.paramByName("idsectie") = Value(pay.sections.at(0));
        q.paramByName("luna") = Value(kLuna);
        q.paramByName("anul") = Value(kAnul);
        q.paramByName("ordonare") = Value(1);
        q.open();
    }
};

} // namespace

TEST_F(PrintedTexts, TheMonthIsJune2025WithTheLongJobAndAMinimumWageEarner)
{
    ASSERT_EQ(dm().lunaCurenta, kLuna);
    ASSERT_EQ(dm().anulCurent, kAnul);
    const auto rows = engineRows();
    ASSERT_EQ(rows.size(), 5u) << "four people and the second contract";
    int sliced = 0;
    for (const auto& r : rows) {
        if (amount(r, "suma_neimpozabila").raw() == 0) continue;
        ++sliced;
        // the hand figures of the law: gross 4 050, slice 300, CAS 25 % of 3 750 = 937.50 -> 938
        EXPECT_EQ(amount(r, "salbrut").toString(0), "4050");
        EXPECT_EQ(amount(r, "suma_neimpozabila").toString(0), "300");
        EXPECT_EQ(amount(r, "baza_cas").toString(0), "3750");
        EXPECT_EQ(amount(r, "cas").toString(0), "938");
    }
    EXPECT_EQ(sliced, 1);
    EXPECT_EQ(rows.front().at("functia").size(), 120u);
}

// The register, the payslips and the personnel list: the long job name cut to its cell, every
// other figure of the engine's row printed whole, no word over another.
TEST_F(PrintedTexts, ALongJobNameIsCutToItsCellAndEveryFigureStandsWhole)
{
    auto& q = dm().qManevra;
    const auto rows = engineRows();

    struct Case {
        std::string name;
        std::function<std::unique_ptr<rr::preview::Report>()> make;
        std::vector<std::pair<std::string, int>> figures;   // engine columns the form prints, and decimals
    };
    const std::vector<Case> cases = {
        {"register-long-job",
         [&] {
             openPay(q, TqrStatLichidare::sql(dm().prefixSchema));
             auto r = std::make_unique<TqrStatLichidare>(dm(), &q);
             r->label("QRLabel2").text = dm().numeLuni[size_t(kLuna)];
             r->label("QRLabel203").text = "- " + std::to_string(kAnul);
             return std::unique_ptr<rr::preview::Report>(std::move(r));
         },
         {{"orelucrate", 2}, {"salbaza", 2}, {"salbrut", 2}, {"baza_cas", 2}, {"cas", 2}, {"cass", 2},
          {"impozit", 2}, {"salnet", 2}, {"restplata", 2}}},
        {"payslips-long-job",
         [&] {
             openPay(q, TqrFluturasLichidare::sql(dm().prefixSchema));
             auto r = std::make_unique<TqrFluturasLichidare>(dm(), &q);
             r->label("QRLabel3").text = dm().numeLuni[size_t(kLuna)];
             r->label("QRLabel34").text = " - " + std::to_string(kAnul);
             r->label("parinte").text = ParentLeaveCaption(kLuna, kAnul);
             return std::unique_ptr<rr::preview::Report>(std::move(r));
         },
         {{"cnp", -1}, {"orelucrate", 2}, {"salbaza", 2}, {"salbrut", 2}, {"suma_neimpozabila", 2}, {"baza_cas", 2},
          {"cas", 2}, {"cass", 2}, {"impozit", 2}, {"salnet", 2}, {"restplata", 2}}},
        {"personnel-list-long-job",
         [&] {
             q.close();
             q.setSql(rr::preview::TqrListaSalariati::sql(dm().prefixSchema));
             q.open();
             auto r = std::make_unique<rr::preview::TqrListaSalariati>(&q);
             r->fillFrom(dm());
             return std::unique_ptr<rr::preview::Report>(std::move(r));
         },
         {{"marca", -1}, {"cnp", -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = c.make();
        const fs::path pdf = writePdf(*report, c.name);
        const std::string text = rr::test::pdfText(pdf);
        ASSERT_GT(report->pageCount(), 0);
        for (int page = 1; page <= report->pageCount(); ++page) {
            const auto words = rr::test::pdfWords(pdf, page);
            ASSERT_FALSE(words.empty()) << page;
            EXPECT_EQ(overprinted(words), std::vector<std::string>{}) << "page " << page;
        }
        // the job's first words are printed, and never past the cell into the next figure
        EXPECT_NE(text.find("INSPECTOR"), std::string::npos);
        EXPECT_EQ(text.find(kLongJob), std::string::npos) << "the whole name does not fit any of these cells";
        for (const auto& r : rows) {
            const std::string who = r.at("nume") + " " + r.at("prenume");
            for (const auto& [column, decimals] : c.figures) {
                const Decimal v = amount(r, column);
                if (decimals >= 0 && v.raw() == 0) continue;   // blank or 0.00 on some forms
                const std::string figure = decimals < 0 ? r.at(column) : v.toString(decimals);
                EXPECT_TRUE(standsWhole(text, figure)) << who << " " << column << " " << figure;
            }
        }
        q.close();
    }
}

// The payslip's slice and CAS base lines are the engine's columns, and the CAS reads from them.
TEST_F(PrintedTexts, ThePayslipShowsTheTaxFreeSliceAndTheCasBase)
{
    auto& q = dm().qManevra;
    openPay(q, TqrFluturasLichidare::sql(dm().prefixSchema));
    TqrFluturasLichidare report(dm(), &q);
    report.label("QRLabel3").text = dm().numeLuni[size_t(kLuna)];
    const fs::path pdf = writePdf(report, "payslips-slice");
    const std::string text = rr::test::pdfText(pdf);
    q.close();

    const auto rows = engineRows();
    // every slip in order: its slice and base lines carry its own row's columns
    std::vector<std::string> slices, bases;
    for (const auto& l : linesOf(text)) {
        if (l.find("din care neimpozabil") != std::string::npos) slices.push_back(wordsOf(l.substr(l.find("neimpozabil") + 11)).at(0));
        if (l.find("Baza CAS") != std::string::npos) bases.push_back(wordsOf(l.substr(l.find("Baza CAS") + 8)).at(0));
    }
    ASSERT_EQ(slices.size(), rows.size());
    ASSERT_EQ(bases.size(), rows.size());
    bool minimumWage = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(slices[i], amount(rows[i], "suma_neimpozabila").toString(2)) << i;
        EXPECT_EQ(bases[i], amount(rows[i], "baza_cas").toString(2)) << i;
        if (slices[i] == "300.00") {
            minimumWage = true;
            EXPECT_EQ(bases[i], "3750.00");
        }
    }
    EXPECT_TRUE(minimumWage) << text;
    // the minimum-wage earner's slip: 4 050 gross, 300 free, 3 750 the base, 938 the CAS
    EXPECT_NE(text.find("4050.00"), std::string::npos);
    EXPECT_TRUE(standsWhole(text, "938.00"));
}

// The contributions list prints the CAS the employer bears and a total of CAS that holds it.
TEST_F(PrintedTexts, TheContributionsListTotalsTheCasWithTheDifferenceTheEmployerBears)
{
    using namespace rr::contributions;
    const ContributionResult r = ComputeTransfers(dm(), pay.sections);
    ASSERT_TRUE(r.computed) << r.message;
    std::string text;
    ASSERT_TRUE(ShowContributionsList(dm(), r, {0, ""}, [&](rr::preview::Report& report) {
        const fs::path pdf = writePdf(report, "contributions-cas-difference");
        text = rr::test::pdfText(pdf);
        for (int page = 1; page <= report.pageCount(); ++page)
            EXPECT_EQ(overprinted(rr::test::pdfWords(pdf, page)), std::vector<std::string>{}) << "page " << page;
    }));
    // the engine's columns of the month: the employer's CAS of the minimum base on each pay line
    const Decimal difference = Decimal::parse(co->scalar("select coalesce(sum(cas_angajator), 0)::text from "
                                                         ":schema.calcul_stat(0, $1, $2, 0, 1, 1)",
                                                         {kLuna, kAnul}))
                                   .value_or(Decimal());
    ASSERT_GT(difference.raw(), 0) << "the four-hour contract below the minimum wage";
    EXPECT_EQ(figureAfter(text, "Diferenta CAS suportata de angajator"), difference.round(0).toString(0));
    const std::string groups = figureAfter(text, "TOTAL C.A.S. grupe si alte entitati");
    ASSERT_FALSE(groups.empty()) << text;
    const Decimal all = Decimal::parse(groups).value_or(Decimal()) + difference.round(0);
    EXPECT_EQ(figureAfter(text, "TOTAL C.A.S. datorat de angajator, cu diferenta suportata"), all.toString(0)) << text;
}

// The employee certificate names the employer it speaks for: the company's name, fiscal code
// and seat stand in its text (the shipped template filled as the certificates window fills it).
TEST_F(PrintedTexts, TheEmployeeCertificateNamesTheEmployer)
{
    namespace d = rr::personnel::documents;
    const auto company = d::FirstRow(co->setupDb(),
                                     "select * from public.scheme_salarii where id = $1",
                                     {dm().idFirma});
    ASSERT_TRUE(company);
    const d::Row employee(std::map<std::string, std::string>{{"nume", "POPESCU"}, {"prenume", "ION"}, {"cnp", "1800101000001"}});
    const std::string rtf = d::FillTemplate(fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data",
                                            rr::personnel::certificates::EmployeeCertificateFill(employee, *company, "CONTABIL"));
    for (const std::string& part : {std::string("TEXTE LUNGI"), std::string("cod fiscal RO1234567"),
                                    std::string("cu sediul in CLUJ Str. Lunga nr.5, CLUJ"), std::string("POPESCU ION"),
                                    std::string("in functia de CONTABIL")})
        EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
    for (const char* left : {"v12", "v13", "v14"}) EXPECT_EQ(rtf.find(left), std::string::npos) << left;
}
