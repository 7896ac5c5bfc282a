// The contributions list and the reports beside it: the label texts of hand-made results (a
// table of cases, no server), the gross-pay line and the reductions' sums against hand figures;
// then on the shared pay company on the real server: the list of 2018 on and of 2017 printed
// to PDF and read back, its deduction lines, card sums and signature block; the reductions
// report and the list of persons with a raised base. A PNG of every page is kept in the
// output folder (RIRADUR_SCREENSHOTS, or contributions-list-output).
#include "contributions/ContributionsList.h"
#include "contributions/Reductions.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "preview/ReportRenderer.h"
#include "statements/StatementLayouts.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rr::Decimal;
using namespace rr::contributions;
namespace fs = std::filesystem;

// The parse result is dereferenced without a test, so the text has to be a plain number. Label
// texts that end in a percent sign or carry words are therefore compared as strings and not passed
// through here.
Decimal D(const std::string& text) { return *Decimal::parse(text); }
Decimal D(long long v) { return Decimal::fromInt(v); }

// A computed result of the month with round figures.
ContributionResult Result(int luna, int anul)
{
    // The figures hang together, so a change to one input moves several expected labels. CAM is
    // (40000 - 10000) x 2.25% = 675; the two CAS groups are (1000 + 100) x 8% = 88 and (2000 +
    // 200) x 4% = 88, together the 176 of totalCas.
    ContributionResult r;
    r.computed = true;
    r.rates = DefaultMonthRates(luna, anul);
    r.rates.found = true;
    r.sections = {1, 2, 3};
    auto& b = r.bases;
    auto& a = r.amounts;
    b.toateSectiile = true;
    b.nrSalariati = 12;
    b.nrColaboratori = 2;
    b.bazaCam = D(40000);
    b.bazaCamConstructii = D(10000);
    b.bazaCas = {D(1000), D(2000), D(37000)};
    b.plusBazaCas = {D(100), D(200), D(0)};
    // The four employee sums add up to the expected "s5": 10000 + 0 + 4000 + 2600 = 16600. The
    // four collaborator sums below give "c3": 250 + 100 + 65 + 5 = 420.
    b.casSalariati = D(10000);
    b.cibsSalariati = D(0);
    b.cassSalariati = D(4000);
    b.impozitSalariati = D(2600);
    b.casColaboratori = D(250);
    b.cassColaboratori = D(100);
    b.impozitColaboratori = D(65);
    b.somajColaboratori = D(5);
    // Of these three, 30 and 12 enter the unit's total while the 7 of cass1AngajatorStat is
    // printed on its own label and stays out of it. That is why the expected "q81" is 893 and not
    // 900.
    b.casAngajatorStat = D(30);
    b.cassAngajatorStat = D(12);
    b.cass1AngajatorStat = D(7);
    b.avansTotal = D(4000);
    r.rates.procentcam = D("2.25");
    r.rates.procentcasgrupa1 = D(8);
    r.rates.procentcasgrupa2 = D(4);
    a.procentCamConstructii = D(0);
    a.sumaCam = D(675);
    a.sumaCamConstructii = D(0);
    a.sumaCasGrupa = {D(88), D(88), D(0)};
    a.totalCas = D(176);
    a.casInaintePlafon = D(176);
    // The cap is 250000 against a CAS base of 37000 + 1100 + 2200 = 40300. The case with the cap
    // exceeded sets the flag by hand, since these round figures do not reach it.
    a.plafonCas = D(250000);
    // Equal to nrSalariati and below the 50 used by the handicap case, so the plain result owes
    // nothing to that fund.
    a.bazaHandicap = D(12);
    a.sumaHandicap = D(0);
    // A count of 3 followed by four sums, which make the expected "cv4": 10 + 300 + 120 + 78 =
    // 508.
    r.conventions = {3, D(10), D(300), D(120), D(78)};
    return r;
}

// One row of the label table. The result is built by a function so that each case starts from a
// fresh Result and alters just the fields it is about.
struct LabelCase {
    std::string name;
    std::function<ContributionResult()> make;
    // Label name to exact text. Labels not listed here are not compared, so a case names the ones
    // its change should move and leaves the rest to the first case.
    std::map<std::string, std::string> expected;
    std::set<std::string> off, on;   // labels that must be disabled, and enabled
};

} // namespace

TEST(ContributionsListLabels, EachResultGivesItsLabels)
{
    // The first case pins the whole chain of sums: 893 for the unit, 16600 for employees, 420 for
    // collaborators and 508 for conventions give TGENERAL 18421. The later cases change a few
    // fields and check what follows from them.
    const std::vector<LabelCase> cases = {
        {"2018 on, every section: the plain title, the unit's total and the grand total",
         [] { return Result(5, 2024); },
         {{"QRLabel1", "Lista viramente"}, {"QRLabel2", "Mai - 2024"}, {"q11", "2.25%"}, {"q12", "30000"},
          {"q13", "675"}, {"q12c", "10000"}, {"q211", "8%"}, {"q221", "1100"}, {"q222", "2200"}, {"q225", "176"},
          {"difcasog3", "30"}, {"difcassog3", "12"}, {"difcass1og3", "7"},
          // q81 = CAS 176 + CAM 675 + 0 + health 0 + handicap 0 + 30 + 12
          {"q81", "893"}, {"s5", "16600"}, {"c3", "420"}, {"cv4", "508"}, {"cv2", "300"}, {"cv3", "78"},
          {"cv5", "120"}, {"TGENERAL", "18421"}, {"nrs", "Numar salariati:  12"}, {"nrc", "Numar colaboratori:  2"},
          {"nrcv", "Numar conventii,dda:  3"}, {"QRLabel123", "4000"}, {"q61", "0"}},
         {"plafon", "QRLabel67"},
         {"q63", "q61", "QRLabel10"}},
        {"one section: its name in the title",
         [] {
             // The flag for all sections has to be cleared along with the list of ids; the title
             // then takes the section's name from the bases.
             ContributionResult r = Result(5, 2024);
             r.sections = {2};
             r.bases.toateSectiile = false;
             r.bases.numeSectie = "SECTIA 2";
             return r;
         },
         {{"QRLabel1", "Lista viramente - SECTIA 2"}},
         {},
         {}},
        {"some sections: a multiple selection",
         [] {
             ContributionResult r = Result(5, 2024);
             r.sections = {1, 3};
             r.bases.toateSectiile = false;
             return r;
         },
         {{"QRLabel1", "Lista viramente - selectie multipla"}},
         {},
         {}},
        {"handicap fund: 50 as the staff basis and one of two missing persons, and the cap exceeded",
         [] {
             // Two persons are required and one is employed, so "q61" shows 2 - 1 = 1. The 2080 is
             // added to the unit's total: 893 + 2080 = 2973. The cap warning repeats the figures
             // of its formula, with 40300 as the sum of the CAS bases and their additions.
             ContributionResult r = Result(1, 2026);
             r.amounts.bazaHandicap = D(50);
             r.amounts.necesarHandicapati = D(2);
             r.bases.nrHandicapati = 1;
             r.amounts.sumaHandicap = D(2080);
             r.amounts.plafonDepasit = true;
             return r;
         },
         {{"q61", "1"}, {"q63", "2080"}, {"q81", "2973"},
          {"plafon", "Baza CAS depaseste plafonul !!!  (176 x 250000 / 40300 )"}},
         {"QRLabel67"},
         {"plafon", "q61", "q63", "QRLabel10", "QRLabel22", "QRLabel28", "q62"}},
        {"no handicap fund this month: its labels off and nothing in the total",
         [] {
             ContributionResult r = Result(1, 2026);
             // The amount below is left at 2080 on purpose of the check: with this flag on, "q63"
             // must read 0 and the total must stay 893, so the flag has to win over a sum already
             // present.
             r.rates.farahandicapati = true;
             r.amounts.sumaHandicap = D(2080);
             return r;
         },
         {{"q63", "0"}, {"q81", "893"}},
         {"QRLabel10", "q61", "QRLabel22", "q62", "QRLabel67", "QRLabel28", "q63"},
         {}},
        {"2016: the older title, the CCI to pay, the \"/2\" of the handicap fund",
         [] {
             // In a month of this period CAM is not part of the unit's total, although the result
             // still carries its 675. The printed rate "q112" is the sum of two rates, 0.5 + 0.25
             // = 0.75.
             ContributionResult r = Result(3, 2016);
             r.rates.procentcci = D("0.85");
             r.rates.procentsomajangajator = D("0.5");
             r.rates.procentgarantare = D("0.25");
             // The CCI balance is 340 + 10 - 300 = 50. It is positive, so the caption reads "de
             // virat". The unit's total is then 176 + 200 + 50 = 426, and the grand total 426 +
             // 16600 + 420 + 508 = 17954.
             r.amounts.sumaCci = D(340);
             r.amounts.cciPrestatiiFambp = D(10);
             r.bases.prestatiiCci = D(300);
             r.amounts.sumaSomajA = D(200);
             // From this period the days' figure is shown beside the base, as "40000+3". The 2010
             // case sets the same two fields and expects the base alone.
             r.amounts.fambpZileCm = D(3);
             r.bases.bazaFambp = D(40000);
             return r;
         },
         {{"QRLabel1", "Lista viramente"}, {"q51", "0.85%"}, {"q112", "0.75%"}, {"q533", "C.C.I. de virat"},
          {"q532", "50"}, {"q241", "100 )"}, {"q42", "40000+3"},
          // CAS 176 + unemployment 200 + CCI 340 + 10 - 300
          {"q81", "426"}, {"s5", "16600"}, {"c3", "420"}, {"cv4", "508"}, {"TGENERAL", "17954"}, {"q62", "390"}},
         {"plafon"},
         {"QRLabel67"}},
        {"2017 from September: the CCI to recover, no \"/2\"",
         [] {
             ContributionResult r = Result(9, 2017);
             // The balance is 100 + 20 - 300 = -180. A negative balance changes the caption to "de
             // recuperat" and prints without its sign, as 180.
             r.amounts.sumaCci = D(100);
             r.amounts.cciPrestatiiFambp = D(20);
             r.bases.prestatiiCci = D(300);
             return r;
         },
         {{"q533", "C.C.I. de recuperat"}, {"q532", "180"}},
         {"QRLabel67"},
         {}},
        {"2010: the FAMBP base alone",
         [] {
             ContributionResult r = Result(6, 2010);
             r.bases.bazaFambp = D(40000);
             r.amounts.fambpZileCm = D(3);
             return r;
         },
         {{"q42", "40000"}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContributionResult r = c.make();
        std::set<std::string> off;
        // The month's name is handed in by the caller and ends up in the title line. "Luna" is a
        // filler for the cases that do not check that label. The names of disabled labels come
        // back through the last argument.
        const auto labels = ListLabels(r, r.rates.luna == 5 ? "Mai" : "Luna", &off);
        for (const auto& [name, value] : c.expected) {
            // Stops this test before the lookup below, since at() throws on a missing name and the
            // message would not say which label was absent.
            ASSERT_TRUE(labels.count(name)) << name;
            EXPECT_EQ(labels.at(name), value) << name;
        }
        // The set holds the disabled labels, so a label counts as enabled when it is missing from
        // it. A misspelt name in "on" would pass unnoticed; one in "off" would fail.
        for (const auto& name : c.off) EXPECT_TRUE(off.count(name)) << name;
        for (const auto& name : c.on) EXPECT_FALSE(off.count(name)) << name;
        // the grand total is always the sum of the four totals
        const auto at = [&](const char* n) { return D(labels.at(n)); };
        // Checked on the printed texts and not on the result's fields, so a label rounded
        // differently from its total would show up here, in every case of the table.
        EXPECT_EQ(at("TGENERAL"), at("q81") + at("s5") + at("c3") + at("cv4"));
    }
}

TEST(ContributionsListLabels, GrossPayLineNeverNegativeAndHourlyPayOnlyForSchools)
{
    // One gross-pay case: the salary type, the parts of the gross, and the expected remainder
    // "alte". The remainder is the gross less its named parts plus the reductions, held at 0 from
    // below.
    struct G {
        int tipsalarizare;
        long long incadrare, prime, odihna, cmu, cma, sporuri, plOra, cumul, brut, penalizari;
        std::string alte;
        // Whether the hourly pay and cumulated posts are shown. In the table this holds for salary
        // type 1 and not for 0 or 2.
        bool hourly;
    };
    // The parts with hourly pay and cumulated posts come to 13200, without them to 11900. Type 0
    // thus leaves 13000 - 11900 = 1100, while type 1 gives -200, shown as 0. With 400 of
    // reductions added back, type 1 gives 200, and 700 for a gross of 13500.
    const std::vector<G> cases = {
        {0, 10000, 500, 300, 200, 100, 800, 700, 600, 13000, 0, "1100", false},   // hourly pay left out: counts 0
        {1, 10000, 500, 300, 200, 100, 800, 700, 600, 13000, 0, "0", true},       // 13000 - 13200 < 0
        {1, 10000, 500, 300, 200, 100, 800, 700, 600, 13000, 400, "200", true},   // -200 + the reductions
        {1, 10000, 500, 300, 200, 100, 800, 700, 600, 13500, 400, "700", true},
        {2, 10000, 0, 0, 0, 0, 0, 0, 0, 9000, 1500, "500", false},
    };
    for (const auto& g : cases) {
        ContributionBases b;
        b.totalIncadrare = D(g.incadrare);
        b.totalPrime = D(g.prime);
        b.totalOdihna = D(g.odihna);
        b.totalMedicalUnitate = D(g.cmu);
        b.totalMedicalAsigurari = D(g.cma);
        b.totalSporuri = D(g.sporuri);
        b.totalPlataOra = D(g.plOra);
        b.totalCumul = D(g.cumul);
        b.totalBrut = D(g.brut);
        b.totalPenalizari = D(g.penalizari);
        const LabelTexts l = GrossPayLine(b, g.tipsalarizare);
        SCOPED_TRACE(g.brut);
        EXPECT_EQ(l.text.at("alte_dr"), g.alte);
        EXPECT_EQ(l.text.at("brut"), std::to_string(g.brut));
        EXPECT_EQ(l.text.at("penalizari"), std::to_string(g.penalizari));
        // All four labels, the two captions and the two values, must switch together, so that no
        // caption is left standing without its figure.
        for (const char* n : {"pl_ora1", "pl_ora", "cumul1", "cumul"}) EXPECT_EQ(l.disabled.count(n) == 0, g.hourly) << n;
        // The value is checked just where it is shown; for the other salary types the text of a
        // disabled label is left open.
        if (g.hourly) {
            EXPECT_EQ(l.text.at("pl_ora"), std::to_string(g.plOra));
        }
    }
}

TEST(Reductions, SumsAndAmountsOfTheCasesAgainstHandFigures)
{
    // The rates are set by hand so that the expected amounts can be worked out on paper, whatever
    // the defaults for the month are.
    MonthRates rates = DefaultMonthRates(3, 2011);
    rates.procentsomajangajator = D("0.5");
    rates.procentcasangajator = D("20.8");
    rates.procentcasgrupa2 = D("25.8");
    rates.procentcasgrupa1 = D("30.8");
    rates.procentcassangajator = D("5.2");
    rates.procentcci = D("0.85");
    rates.procentfambp = D("0.15");
    // One pay line's reduction: the sum, whether the person owes CAS, unemployment and health, and
    // the work group. The group picks which CAS sum takes the amount; 1 and 2 have their own and
    // the 3 used here goes to the third.
    struct Line {
        long long p;
        bool cas, somaj, cass;
        int grupa;
    };
    struct Case {
        std::string name;
        std::vector<Line> lines;
        // total, cas1, cas2, cas3, somaj, cass, fambp ; then somaj, casNormal, casParticular, casSpecial,
        // sanatate, cci, fambp amounts
        std::vector<long long> sums, amounts;
    };
    // The CAS amounts are listed in the reverse order of their sums: group 1 feeds casSpecial at
    // 30.8%, group 2 casParticular at 25.8%, and the rest casNormal at 20.8%. In the first case
    // 1000 of group 2 gives 258 in the middle place.
    const std::vector<Case> cases = {
        {"group 2 owing everything", {{1000, true, true, true, 2}},
         {1000, 0, 1000, 0, 1000, 1000, 1000}, {5, 0, 258, 0, 52, 9, 2}},   // 8.5 -> 9, 1.5 -> 2
        {"owing nothing: only the total and FAMBP", {{1000, false, false, false, 2}},
         {1000, 0, 0, 0, 0, 0, 1000}, {0, 0, 0, 0, 0, 0, 2}},
        {"a negative reduction lowers the sums; halves away from zero",
         {{1000, true, true, true, 1}, {-1300, true, true, true, 1}, {500, true, false, false, 3}},
         // somaj -300 x 0.5% = -1.5 -> -2; CAS special -300 x 30.8% = -92.4 -> -92;
         // CAS normal 500 x 20.8% = 104; health -300 x 5.2% = -15.6 -> -16; CCI -2.55 -> -3; FAMBP 200 x 0.15% = 0.3 -> 0
         {200, -300, 0, 500, -300, -300, 200}, {-2, 104, 0, -92, -16, -3, 0}},
        {"no line: zeros", {}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReductionTotals t;
        // Lines are added one by one before any amount is computed. Rounding each line's
        // contribution first would give other results: the third case rounds once, on the net
        // -300.
        for (const auto& l : c.lines) AddReduction(t, D(l.p), l.cas, l.somaj, l.cass, l.grupa);
        ComputeReductionAmounts(t, rates);
        const std::vector<Decimal> sums = {t.diminuariTotal, t.diminuariCas1, t.diminuariCas2, t.diminuariCas3,
                                           t.diminuariSomaj, t.diminuariCass, t.diminuariFambp};
        const std::vector<Decimal> amounts = {t.somaj, t.casNormal, t.casParticular, t.casSpecial, t.sanatate, t.cci, t.fambp};
        for (size_t i = 0; i < sums.size(); ++i) EXPECT_EQ(sums[i], D(c.sums[i])) << "sum " << i;
        for (size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(amounts[i], D(c.amounts[i])) << "amount " << i;
        // CCI has no switch of its own on a line; its base follows the health base. In the third
        // case that is -300 x 0.85% = -2.55, rounded to -3.
        EXPECT_EQ(t.diminuariCci, t.diminuariCass);
        const auto labels = ReductionLabels(t, "Martie");
        EXPECT_EQ(labels.at("l1"), t.diminuariTotal.toString());
        EXPECT_EQ(labels.at("l4"), t.casParticular.toString());
        EXPECT_EQ(labels.at("l9"), "0.15%");
        // The year prints as 0 because these totals were built by hand and no step here gave them
        // one, not even the rates for 2011.
        EXPECT_EQ(labels.at("QRLabel17"), "Martie - 0");
    }
}

// ---- on the shared pay company

namespace {

rr::test::OpenCompany& company()
{
    // Built on the first call and kept until the program ends, so the tests below share one
    // database company and one data module. Whatever a test changes there is seen by the next,
    // which is why they put settings and rows back.
    static rr::test::OpenCompany c("contributionslist");
    return c;
}

fs::path outputFolder()
{
    const char* shots = std::getenv("RIRADUR_SCREENSHOTS");
    // An unset variable and an empty one are treated alike: both fall back to a folder under the
    // current directory.
    fs::path dir = shots && *shots ? fs::path(shots) : fs::current_path() / "contributions-list-output";
    // Creates missing parents too, and an existing folder is no error, so the function can be
    // called again for each file.
    fs::create_directories(dir);
    return dir;
}

// Every page of the prepared report as a PNG.
void SavePngs(rr::preview::Report& report, const std::string& name)
{
    // The report must have been prepared before this is called; the pages are painted from that
    // prepared result and not laid out again.
    const auto* prepared = report.prepared();
    // A failed ASSERT leaves this helper alone and marks the test as failed; the calling hook goes
    // on with its next step.
    ASSERT_NE(prepared, nullptr);
    // Pixels per page unit. The same factor sizes the image and is passed to the renderer, so the
    // two must stay equal or the page is cut off or fills just a corner.
    const double scale = 4;
    for (int p = 0; p < report.pageCount(); ++p) {
        QImage image(int(report.page().width() * scale), int(report.page().height() * scale), QImage::Format_RGB32);
        // A new QImage has undefined contents, so the background has to be filled before the
        // report is painted over it.
        image.fill(Qt::white);
        QPainter painter(&image);
        rr::preview::renderPage(painter, *prepared, p, scale);
        // The painter must let go of the image before it is saved. Pages count from 0 in the loop
        // and from 1 in the file names.
        painter.end();
        ASSERT_TRUE(image.save(QString::fromStdString((outputFolder() / (name + "-" + std::to_string(p + 1) + ".png")).string())));
    }
}

// Splits on newlines without keeping them. Empty lines inside the text remain as empty strings, so
// line offsets counted from a caption stay true to the text read back.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}
// Splits on any run of white space, so the number of blanks the PDF reader puts between columns
// does not matter; an empty line gives no words.
std::vector<std::string> WordsOf(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}
// The last word of the first line holding the caption ("" when none).
std::string LastWordAfter(const std::string& text, const std::string& caption)
{
    // The first matching line decides, so a caption that occurs on several lines yields the figure
    // of the topmost. A line holding the caption alone would return the caption's own last word,
    // which then fails the comparison with a figure.
    for (const auto& l : LinesOf(text))
        if (l.find(caption) != std::string::npos) {
            const auto w = WordsOf(l);
            return w.empty() ? std::string() : w.back();
        }
    return {};
}

void SetIni(const std::string& key, const std::string& value)
{
    // The file is opened, changed and saved on each call. The value stays in the shared company's
    // settings until it is written again, so a test that turns a switch on also turns it off.
    rr::data::IniFile ini(company().dm().installationFolder + "/app.ini");
    ini.write("Configurari", key, value);
    ASSERT_TRUE(ini.save()) << ini.error();
}

// What a print leaves behind for the checks. The report is at hand just inside the hook, so its
// text, page count and totals are copied out here.
struct Printed {
    std::string text;
    std::string name;
    int pages = 0;
    Decimal totalRetineri, totalViramente;
    bool from2018 = false;
};

// The list printed to PDF (twice prepared: the second must give the first's figures).
std::function<void(rr::preview::Report&)> ToPdf(Printed& out, const std::string& name)
{
    // Printed is captured by reference and must outlive the hook, while the name is copied. The
    // tests pass the hook straight into the call that shows the list, with Printed as a local
    // variable beside it.
    return [&out, name](rr::preview::Report& report) {
        // The cast is to a reference, so a report of another type throws std::bad_cast instead of
        // going on with a null pointer.
        auto& list = dynamic_cast<ContributionsListReport&>(report);
        const fs::path pdf = outputFolder() / (name + ".pdf");
        report.prepare();
        // Read after the first preparation and compared after the second. Totals that were added
        // to without being cleared would come out larger the second time.
        const std::string first = list.label("TGENERAL").text;
        report.writePdf(pdf.string());
        report.prepare();
        EXPECT_EQ(list.label("TGENERAL").text, first);
        SavePngs(report, name);
        // The PDF was written after the first preparation, while the totals below are read after
        // the second. Comparing the two in the tests therefore also ties both passes together.
        out.text = rr::test::pdfText(pdf);
        out.pages = report.pageCount();
        out.name = report.name();
        out.totalRetineri = list.totalRetineri();
        out.totalViramente = list.totalViramente();
        out.from2018 = list.from2018();
    };
}

} // namespace

class ContributionsListRun : public ::testing::Test {
protected:
    // Runs once before the first test of the class, not before each one. The tests thus start from
    // the company as the previous test left it.
    static void SetUpTestSuite()
    {
        auto& co = company();
        co.reset();
        // Three sections of five persons each. The tests count on the order: people[0] and
        // people[1] are in the first section, people[6] in the second.
        pay = co.addPayCompany({.sections = 3, .perSection = 5});
        auto& dm = co.dm();
        // A bare condition with a leading blank and no semicolon, to be joined after a "where" or
        // an "and" in the statements below.
        const std::string month = " luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
        // card amounts of the month, and reductions on some pay lines
        co.exec("update :schema.conturilabanci set sumalichidare = 1000 + idpers % 7, sumaavans = 300, "
                "sumaprima = idpers % 3 * 50, sumasal13 = 20, sumastimulent = idpers % 2 * 15 where" + month);
        // The half is there for the rounding: each line counts as 101, so two lines give 202,
        // while rounding their sum of 201 would give 201.
        co.exec("update :schema.salarizare set penalizari_suma = 100.5 where idpers % 3 = 0 and" + month);
        // two signers of the pay documents
        co.exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(pay.people[1]) +
                ", 0), (" + std::to_string(pay.people[0]) + ", 0);");
        co.exec("update :schema.personal set functia = 'DIRECTOR' where id = " + std::to_string(pay.people[1]) + ";");
        // The rows were changed by direct SQL, behind the tables already open in the data module.
        // Closing and opening them reads the rows again, so the signers and the new function are
        // seen.
        dm.tresponsabili.close();
        dm.tresponsabili.open();
        dm.tPersonal.close();
        dm.tPersonal.open();
        // Empties what was held about signatures, so nothing from before the two signers were
        // added is carried into the lists.
        dm.semnaturiState.clear();
        // the company's name in the company list
        co.exec("update public.scheme_salarii set numefirma = 'FIRMA LISTE SRL' where nume = '" + dm.numeSchema + "'");
        // The id is needed to place the company list on this company's row. The refresh has to
        // come first, or the located row would still hold the old company name.
        const std::string id = co.scalar("select id::text from public.scheme_salarii where nume = $1", {dm.numeSchema});
        dm.tMonitor.refresh();
        dm.tMonitor.locate("id", {std::stoi(id)});
    }
    // Static because SetUpTestSuite, itself static, fills it for all the tests of the class.
    static rr::test::PayCompany pay;
    rr::data::Tdm& dm() { return company().dm(); }
    // Runs a query with the working month as $1 and the year as $2. PostgreSQL rejects a statement
    // given more parameters than it uses, so queries that need neither add "$1 > 0 and $2 > 0".
    std::string server(const std::string& sql)
    {
        return company().scalar(sql, {dm().lunaCurenta, dm().anulCurent});
    }
};
rr::test::PayCompany ContributionsListRun::pay;

TEST_F(ContributionsListRun, ListFrom2018PrintsTheFiguresDeductionsCardSumsAndSignatures)
{
    // The working year decides between the two layouts. Should the fixture ever work in 2017 or
    // earlier, the captions below would be those of the other list, so the test stops here.
    ASSERT_GT(dm().anulCurent, 2017);
    // a kind hidden from the lists and one taken from the advance do not print
    company().exec("update :schema.retineri set apare = false where denumire = 'CHIRIE'");
    company().exec("insert into :schema.retineri (denumire, dinavans) values ('DIN AVANS', true)");
    SetIni("semnaturiviramente", "1");
    const ContributionResult r = ComputeTransfers(dm(), pay.sections);
    ASSERT_TRUE(r.computed) << r.message;

    Printed p;
    ASSERT_TRUE(ShowContributionsList(dm(), r, {0, "NU SE TIPARESTE"}, ToPdf(p, "viramente-2018")));
    const std::string& text = p.text;
    EXPECT_TRUE(p.from2018);
    EXPECT_EQ(p.name, "qrViramenteNoi");
    EXPECT_EQ(p.pages, 1);
    for (const char* caption :
         {"Lista viramente", "Viramente unitate", "Contributie asiguratorie - constructii - OUG 114/2018",
          "Diferenta CAS suportata de angajator cf. art2. pct.4 OUG3/2018", "grupa conditii speciale",
          "grupa conditii deosebite", "CAS alte entitati", "Ajutor deces", "TOTAL C.A.S.", "Fond handicapati",
          "Diferenta CASS dedusa cf. art.1 alin5 OUG3/2018", "Viramente salariati", "CIBS (politisti detasati)",
          "Viramente colaboratori", "Viramente conventii, dda", "TOTAL RETINERI", "TOTAL GENERAL", "Virat pe card:",
          "Lichidare", "Stimulente", "Sal. 13", "Riradur de", "Total brut", "Certificam corectitudinea si exactitatea datelor,",
          "DIRECTOR", "Intocmit"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption;
    // Looks at the title's source before the page. If this line fails, the name did not reach the
    // data module; if just the next one fails, the list did not print it.
    EXPECT_NE(rr::statements::CompanyTitleOf(dm()).find("FIRMA LISTE SRL"), std::string::npos);
    EXPECT_NE(text.find("FIRMA LISTE SRL"), std::string::npos);
    EXPECT_EQ(text.find("NU SE TIPARESTE"), std::string::npos);   // no scope name for scope 0
    EXPECT_EQ(text.find("Lista viramente -"), std::string::npos);
    EXPECT_EQ(text.find("Pl. ora"), std::string::npos);            // not a school
    EXPECT_EQ(text.find("C.C.I."), std::string::npos);

    // the unit's total and the grand total
    std::set<std::string> off;
    // The names of the months are indexed by the month's own number, with no shift by one.
    const auto labels = ListLabels(r, dm().numeLuni[static_cast<size_t>(dm().lunaCurenta)], &off);
    EXPECT_EQ(LastWordAfter(text, "Diferenta CASS dedusa"), labels.at("difcass1og3"));
    const auto lines = LinesOf(text);
    std::string q81;
    // The test for three words keeps out lines such as "TOTAL C.A.S." and "TOTAL RETINERI", which
    // also begin with TOTAL.
    for (const auto& l : lines)   // the unit's "TOTAL" is the first line whose only words are TOTAL = n
        if (const auto w = WordsOf(l); w.size() == 3 && w[0] == "TOTAL" && w[1] == "=") {
            q81 = w[2];
            break;
        }
    EXPECT_EQ(q81, labels.at("q81"));
    // Adds up the result's own amounts, so the label is checked against its parts and not just
    // against the page. cass1AngajatorStat is not among them, although it is printed a few lines
    // away.
    EXPECT_EQ(D(labels.at("q81")), r.amounts.totalCas + r.amounts.sumaCam + r.amounts.sumaCamConstructii +
                                       r.amounts.sumaSanatate + r.amounts.sumaHandicap + r.bases.casAngajatorStat +
                                       r.bases.cassAngajatorStat);

    // the deduction lines: the kinds shown on lists, not from the advance, with the month totals
    const auto expected = ReadListDeductions(dm(), 0);
    // Without at least one line the loop below would check nothing and the sum would be a 0 that
    // matches by chance.
    ASSERT_FALSE(expected.empty());
    Decimal sum;
    for (const auto& d : expected) {
        EXPECT_NE(d.denumire, "CHIRIE");
        EXPECT_NE(d.denumire, "DIN AVANS");
        EXPECT_EQ(LastWordAfter(text, d.denumire), d.total.round(0).toString()) << d.denumire;
        // The total is the sum of the rounded lines, as a reader would add up the page. Two kinds
        // of 10.4 print as 10 and 10 with total 20, where rounding 20.8 would give 21.
        sum += d.total.round(0);
    }
    EXPECT_EQ(text.find("CHIRIE"), std::string::npos);
    EXPECT_EQ(text.find("DIN AVANS"), std::string::npos);
    // The same total worked out by the server, with the two conditions on the kinds written in
    // SQL. It catches a kind wrongly left out by ReadListDeductions, which the loop above could
    // not notice.
    EXPECT_EQ(D(server("select coalesce(sum(round(v.total)), 0) from :schema.calcul_total_retinere_viramente($1, $2, 0) v "
                       "join :schema.retineri r on r.id = v.idretinere where r.apare and not r.dinavans")),
              sum);
    EXPECT_GT(sum, Decimal{});
    EXPECT_EQ(LastWordAfter(text, "TOTAL RETINERI"), sum.toString());
    EXPECT_EQ(p.totalRetineri, sum);
    // The TGENERAL label holds the four transfer totals without the deductions; the printed grand
    // total is that label plus TOTAL RETINERI. The next check confirms that totalViramente is the
    // part without deductions.
    EXPECT_EQ(LastWordAfter(text, "TOTAL GENERAL"), (sum + D(labels.at("TGENERAL"))).toString());
    EXPECT_EQ(p.totalViramente, D(labels.at("TGENERAL")));

    // the card sums: the line under their heads, against the card rows of the month
    const std::string cards =
        server("select sum(sumalichidare)::bigint || ' ' || sum(sumaavans)::bigint || ' ' || sum(sumaprima)::bigint || ' ' || "
               "sum(sumastimulent)::bigint || ' ' || sum(sumasal13)::bigint from :schema.conturilabanci c "
               "join :schema.personal p on p.id = c.idpers where c.luna = $1 and c.anul = $2");
    // The printed values are joined with blanks in page order, to match the query's order:
    // settlement, advance, bonus, stimulent, sal13. Taking just words that begin with a digit
    // drops the caption at the left; the 13 of "Sal. 13" stands in the heading line and is not
    // read.
    std::string printedCards;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find("Lichidare") != std::string::npos) {
            const auto w = WordsOf(lines[i + 1]);
            // "Virat pe card:" stands at the left of the values
            for (size_t k = 0; k < w.size(); ++k)
                if (!w[k].empty() && (std::isdigit(static_cast<unsigned char>(w[k][0])) != 0))
                    printedCards += (printedCards.empty() ? "" : " ") + w[k];
            break;
        }
    EXPECT_EQ(printedCards, cards);

    // without the switch: no signature block
    SetIni("semnaturiviramente", "0");
    Printed q;
    // a cost centre nobody belongs to: its deduction totals are 0
    ContributionResult centre = r;
    // Nothing is computed again: the contribution figures remain those of the whole company. The
    // deductions are read by this cost centre when the list is shown, so they alone fall to 0.
    centre.costCentre = 999999;
    ASSERT_TRUE(ShowContributionsList(dm(), centre, {4, "CENTRUL UNU"}, ToPdf(q, "viramente-2018-centru")));
    EXPECT_EQ(LastWordAfter(q.text, "TOTAL RETINERI"), "0");
    EXPECT_EQ(q.text.find("Certificam"), std::string::npos);
    EXPECT_NE(q.text.find("CENTRUL UNU"), std::string::npos);   // the cost centre's name under the company
    // The kinds of deduction are shared with the tests that follow, so the hidden one is shown
    // again and the added one removed.
    company().exec("update :schema.retineri set apare = true where denumire = 'CHIRIE'");
    company().exec("delete from :schema.retineri where denumire = 'DIN AVANS'");
}

// The list of a month with other sums (an occasional bonus, a court decision): the CAM base and
// CAM, the employees' contributions and tax and the gross it prints are the pay lines' and the
// other sums' figures together, each read back from the PDF.
TEST_F(ContributionsListRun, TheListOfAMonthWithOtherSumsPrintsThemInTheBasesAndTheEmployeesTransfers)
{
    // Month and year as text, because these statements go through exec without parameters.
    const std::string L = std::to_string(dm().lunaCurenta), Y = std::to_string(dm().anulCurent);
    const std::string bonus = std::to_string(pay.people[2]), court = std::to_string(pay.people[6]);
    // Existing rows of these two persons are removed first, so that the month holds exactly the
    // 800 and 1000 inserted next.
    company().exec("delete from :schema.alte_sume where idpers in (" + bonus + ", " + court + ") and luna = " + L +
                   " and anul = " + Y);
    company().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + bonus + ", " + L + ", " + Y +
                   ", 20, 800), (" + court + ", " + L + ", " + Y + ", 10, 1000)");
    // Computed after the rows are in place; the list prints what this result holds and the new
    // sums have to be part of it.
    const ContributionResult r = ComputeTransfers(dm(), pay.sections);
    ASSERT_TRUE(r.computed) << r.message;
    Printed p;
    ASSERT_TRUE(ShowContributionsList(dm(), r, {0, "NU SE TIPARESTE"}, ToPdf(p, "viramente-alte-sume")));
    // Brings a server value into the form of a label: rounded to whole units, with an empty answer
    // counted as 0.
    const auto W = [&](const std::string& sql) {
        const std::string v = server(sql);
        return v.empty() ? std::string("0") : D(v).round(0).toString();
    };
    // The common tail of the pay line queries, and below it that of the other sums. Each expected
    // figure is one sum over the first plus one over the second.
    const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0)";
    const std::string sums = " from :schema.stat_alte_sume($1, $2, -1, -1, 0)";
    // If the function returned none of the two persons, its sums could add nothing and the
    // comparisons would hold for the pay lines alone. This check rules that out.
    ASSERT_NE(server("select count(*)" + sums + " where idpers in (" + bonus + ", " + court + ")"), "0");
    // The whole base is expected in "q12", which holds when no part of it belongs to the
    // constructions base; in the hand-made result 10000 of 40000 is taken off there.
    const std::string camBase = W("select (select sum(baza_cam)" + stat + ") + (select sum(suma)" + sums + ")");
    // CAM is computed once on the joint, already rounded base. Rounding it separately for the pay
    // lines and for the other sums could differ by one unit.
    const std::map<std::string, std::string> expected = {
        {"q12", camBase},
        {"q13", W("select round(" + camBase + " * procentcam / 100) from :schema.parametri where luna = $1 and anul = $2")},
        {"s2", W("select (select sum(cas)" + stat + ") + (select sum(pensie_a)" + sums + ")")},
        {"s3", W("select (select sum(cass)" + stat + ") + (select sum(sanatate_a)" + sums + ")")},
        {"s4", W("select (select sum(impozit)" + stat + ") + (select sum(impozit)" + sums + ")")}};
    // A null last argument is accepted when the disabled labels are of no interest.
    const auto labels = ListLabels(r, dm().numeLuni[static_cast<size_t>(dm().lunaCurenta)], nullptr);
    const LabelTexts gross = GrossPayLine(r.bases, r.rates.tipsalarizare);
    // Every word of the page in one set. It proves that a figure is printed somewhere but not
    // where, so the checks further down look at the lines themselves.
    std::set<std::string> printed;
    for (const auto& l : LinesOf(p.text))
        for (const auto& w : WordsOf(l)) printed.insert(w);
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(labels.at(name), value) << name;
        EXPECT_TRUE(printed.count(value)) << name << " " << value << " not on the page";
    }
    // each on its own line: CAM as rate x base = amount, the employees' health and tax first of their kind
    EXPECT_EQ(LastWordAfter(p.text, "Contributie asiguratorie"), expected.at("q13"));
    for (const auto& l : LinesOf(p.text))
        if (l.find("Contributie asiguratorie") != std::string::npos) {
            // The line ends in base, "=", amount, so the base is the third word from the end. The
            // loop stops at the first match because the line for constructions holds the same
            // caption.
            const auto w = WordsOf(l);
            ASSERT_GE(w.size(), 3u);
            EXPECT_EQ(w[w.size() - 3], expected.at("q12"));
            break;
        }
    EXPECT_EQ(LastWordAfter(p.text, "Sanatate"), expected.at("s3"));
    EXPECT_EQ(LastWordAfter(p.text, "Impozit"), expected.at("s4"));
    // The gross takes the full amount of the other sums, 1800 for the two rows added here, on top
    // of the pay lines' gross.
    const std::string brut = W("select (select sum(salbrut)" + stat + ") + (select sum(suma)" + sums + ")");
    EXPECT_EQ(gross.text.at("brut"), brut);
    EXPECT_TRUE(printed.count(brut)) << brut;
    // the unit's total holds the CAM
    std::string q81;
    for (const auto& l : LinesOf(p.text))
        if (const auto w = WordsOf(l); w.size() == 3 && w[0] == "TOTAL" && w[1] == "=") {
            q81 = w[2];
            break;
        }
    EXPECT_EQ(q81, labels.at("q81"));
    // Takes the two rows out again, so the following tests compute the month without them.
    company().exec("delete from :schema.alte_sume where idpers in (" + bonus + ", " + court + ") and luna = " + L +
                   " and anul = " + Y);
}

TEST_F(ContributionsListRun, OneSectionNamesItAndAResultNotComputedShowsNothing)
{
    const ContributionResult one = ComputeTransfers(dm(), {pay.sections[1]});
    ASSERT_TRUE(one.computed);
    Printed p;
    ASSERT_TRUE(ShowContributionsList(dm(), one, {}, ToPdf(p, "viramente-sectie")));
    const std::string name = server("select denumire from :schema.sectii where id = " + std::to_string(pay.sections[1]) +
                                    " and $1 > 0 and $2 > 0");
    EXPECT_NE(p.text.find("Lista viramente - " + name), std::string::npos) << p.text.substr(0, 400);

    EXPECT_EQ(p.text.find("Listat la: "), std::string::npos);   // the print date by its setting
    // The settings object is shared, so the switch is on for this one print and turned off before
    // anything is checked.
    dm().settings.DataPeListe = true;
    Printed dated;
    ASSERT_TRUE(ShowContributionsList(dm(), one, {}, ToPdf(dated, "viramente-sectie-data")));
    dm().settings.DataPeListe = false;
    EXPECT_NE(dated.text.find("Listat la: "), std::string::npos);

    // a school: the hourly pay and the cumulated posts print, and count in "Alte dr."
    EXPECT_EQ(p.text.find("Pl. ora"), std::string::npos);
    // A copy of the computed result turned into a school's by hand. Just the salary type and two
    // sums change; the gross stays the same, so the 1000 must come out of the remainder.
    ContributionResult school = one;
    school.rates.tipsalarizare = 1;
    school.bases.totalPlataOra = D(700);
    school.bases.totalCumul = D(300);
    Printed s;
    ASSERT_TRUE(ShowContributionsList(dm(), school, {}, ToPdf(s, "viramente-scoala")));
    EXPECT_NE(s.text.find("Pl. ora"), std::string::npos);
    EXPECT_NE(s.text.find("Cumul"), std::string::npos);
    // Finds the row of gross-pay values by position: it is the third line after the one with
    // "Riradur de". An empty answer means the caption was missing or too near the end, and the
    // size checks below then fail.
    const auto grossWords = [](const std::string& text) {
        const auto lines = LinesOf(text);
        for (size_t i = 0; i + 3 < lines.size(); ++i)
            if (lines[i].find("Riradur de") != std::string::npos) return WordsOf(lines[i + 3]);
        return std::vector<std::string>{};
    };
    const auto plain = grossWords(p.text), hourly = grossWords(s.text);
    // Nine values in the plain row and eleven in the school's, the two more being hourly pay and
    // cumulated posts. The sizes are asserted first because the checks below index into the rows.
    ASSERT_EQ(plain.size(), 9u);
    ASSERT_EQ(hourly.size(), 11u);
    EXPECT_EQ(plain[6], GrossPayLine(one.bases, 0).text.at("alte_dr"));
    EXPECT_EQ(hourly[8], "700");
    EXPECT_EQ(hourly[9], "300");
    // The 700 and 300 are now named parts, so the remainder drops by 1000 but not below 0: 1500
    // would become 500, and 400 would become 0.
    EXPECT_EQ(D(hourly[6]), std::max(Decimal{}, D(plain[6]) - D(1000)));

    bool shown = false;
    // Records whether a report was handed over at all. A refusal must come back as false without
    // the hook being called.
    const auto hook = [&](rr::preview::Report&) { shown = true; };
    EXPECT_FALSE(ShowContributionsList(dm(), ComputeTransfers(dm(), {}), {}, hook));   // no section
    ContributionResult zero = one;
    // A result marked as computed is still refused when its month has no working days.
    zero.rates.zileLucratoare = Decimal{};
    EXPECT_FALSE(ShowContributionsList(dm(), zero, {}, hook));
    EXPECT_FALSE(shown);

    // no deduction kind qualifies: the list prints anyway, with TOTAL RETINERI 0
    company().exec("update :schema.retineri set apare = false");
    Printed q;
    ASSERT_TRUE(ShowContributionsList(dm(), one, {}, ToPdf(q, "viramente-fara-retineri")));
    company().exec("update :schema.retineri set apare = true");
    EXPECT_EQ(LastWordAfter(q.text, "TOTAL RETINERI"), "0");
    // With no deductions the grand total is the transfers alone.
    EXPECT_EQ(LastWordAfter(q.text, "TOTAL GENERAL"), q.totalViramente.toString());
}

TEST_F(ContributionsListRun, A2017MonthPrintsTheOlderLayout)
{
    auto& co = company();
    auto& d = dm();
    // Kept so the data module can be put back on its month. The 2017 list is made by moving the
    // working month, which the other tests share.
    const int luna = d.lunaCurenta, anul = d.anulCurent;
    // the working month's rows copied to May 2017, with the rates of then
    // (history of a month before the working one: the closed-month guard is told so)
    std::string copy = "BEGIN; SET LOCAL riradur.istoric = 'on'; "
                       "delete from :schema.parametri where luna = 5 and anul = 2017; "
                       "DO $$ DECLARE t text; cols text; BEGIN "
                       "FOREACH t IN ARRAY ARRAY['parametri','salarizare','persoaneretineri','persoanesporuri','conturilabanci'] LOOP "
                       "SELECT string_agg(quote_ident(column_name), ',') INTO cols FROM information_schema.columns "
                       "WHERE table_schema = '" + d.numeSchema + "' AND table_name = t AND column_name NOT IN ('id','luna','anul'); "
                       "EXECUTE format('insert into %I.%I (luna, anul, %s) select 5, 2017, %s from %I.%I where luna = " +
                       std::to_string(luna) + " and anul = " + std::to_string(anul) + "', '" + d.numeSchema +
                       "', t, cols, cols, '" + d.numeSchema + "', t); END LOOP; END $$; "
                       "update :schema.parametri set procentcam = 0, procentsomajangajator = 0.5, procentgarantare = 0.25, "
                       "procentcasangajator = 15.8, procentcasgrupa2 = 20.8, procentcasgrupa1 = 25.8, procentcassangajator = 5.2, "
                       "procentcci = 0.85, procentfambp = 0.15, procentcomisionitm = 0 where luna = 5 and anul = 2017; COMMIT;";
    // The column lists are taken from the catalog, leaving out id, luna and anul, so each copied
    // row gets a new id and the 2017 month. It all runs in one transaction, and SET LOCAL ends
    // with its COMMIT, so the setting does not reach later statements.
    co.exec(copy);
    d.lunaCurenta = 5;
    d.anulCurent = 2017;
    const ContributionResult r = ComputeTransfers(d, pay.sections);
    Printed p;
    bool shown = false;
    // An "if" and not an assertion: a failed ASSERT would return from the test before the working
    // month is restored. The two assertions follow once the month is back.
    if (r.computed) shown = ShowContributionsList(d, r, {3, "PUNCTUL DOI"}, ToPdf(p, "viramente-2017"));
    d.lunaCurenta = luna;
    d.anulCurent = anul;
    ASSERT_TRUE(r.computed) << r.message;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(p.from2018);
    EXPECT_EQ(p.name, "qrViramente");
    for (const char* caption :
         {"Lista viramente", "Mai - 2017", "PUNCTUL DOI", "Somaj", "(CAD1)", "(SCA-1)", "(CAD2)", "Fond garantare",
          "Baza c.m.", "grupa conditii normale", "Sanatate pentru accidente de munca", "F.A.M.B.P. de virat",
          "Prestatii suportate din C.C.I.", "CCI pentru prestatii din F.A.M.B.P.", "I.TM.", "TOTAL RETINERI",
          "TOTAL GENERAL", "Virat pe card:"})
        EXPECT_NE(p.text.find(caption), std::string::npos) << caption;
    // Compares two truth values that must differ, so exactly one of the two captions is on the
    // page. Which one depends on the sign of the CCI balance.
    EXPECT_NE(p.text.find("C.C.I. de virat") == std::string::npos, p.text.find("C.C.I. de recuperat") == std::string::npos);
    EXPECT_EQ(p.text.find("Contributie asiguratorie"), std::string::npos);
    EXPECT_EQ(p.text.find("selectie multipla"), std::string::npos);
    std::set<std::string> off;
    const auto labels = ListLabels(r, "Mai", &off);
    // The label "q533" supplies the caption to look for, so the check works for a balance to pay
    // and for one to recover.
    EXPECT_EQ(LastWordAfter(p.text, labels.at("q533")), labels.at("q532"));
    EXPECT_EQ(LastWordAfter(p.text, "TOTAL GENERAL"), (p.totalRetineri + D(labels.at("TGENERAL"))).toString());
    EXPECT_EQ(labels.at("q51"), "0.85%");
    EXPECT_NE(p.text.find("0.85%"), std::string::npos);
}

TEST_F(ContributionsListRun, ReductionsOfTheChosenSectionsAreThePayLinesFigures)
{
    auto& d = dm();
    // Three choices: all sections, one, and none. With none the totals are still marked as
    // computed and come out as 0, unlike the transfers, which give no list in that case.
    for (const std::vector<long long>& sections : {pay.sections, std::vector<long long>{pay.sections[0]}, std::vector<long long>{}}) {
        const ReductionTotals t = ComputeReductions(d, sections);
        ASSERT_TRUE(t.computed);
        // Builds a PostgreSQL array text such as "{4,7}". For no section it is "{}", which matches
        // nobody, and coalesce then turns the missing sum into 0.
        std::string ids = "{";
        for (size_t i = 0; i < sections.size(); ++i) ids += (i ? "," : "") + std::to_string(sections[i]);
        ids += "}";
        const std::string stat = " from :schema.calcul_stat(0, $1, $2, 0, 0) c join :schema.personal p on p.id = c.idpers "
                                 "where p.idsectie = any('" + ids + "'::integer[])";
        // each line rounded to whole lei (100.5 gives 101)
        EXPECT_EQ(t.diminuariTotal, D(server("select coalesce(sum(round(c.penalizari_suma)), 0)" + stat)));
        EXPECT_EQ(t.diminuariCass, D(server("select coalesce(sum(round(c.penalizari_suma)), 0)" + stat + " and c.platestecass")));
        // A missing work group counts as 0 and so belongs to the third CAS sum, together with all
        // groups other than 1 and 2.
        EXPECT_EQ(t.diminuariCas3, D(server("select coalesce(sum(round(c.penalizari_suma)), 0)" + stat +
                                            " and c.platestecas and coalesce(c.grupamunca, 0) not in (1, 2)")));
        // The amount is taken from the summed base at the month's stored rate, not from amounts
        // rounded line by line.
        EXPECT_EQ(t.fambp, AmountAt(t.diminuariFambp, ReadMonthRates(d, d.lunaCurenta, d.anulCurent).procentfambp));
        if (sections.empty()) {
            EXPECT_EQ(t.diminuariTotal, Decimal{});
        }
    }
    const ReductionTotals all = ComputeReductions(d, pay.sections);
    // Makes sure there is something to reduce in the shared company; otherwise the comparisons
    // above would hold with zeros on both sides.
    EXPECT_GT(all.diminuariTotal, Decimal{});
    // nothing is marked in the sections table
    EXPECT_EQ(server("select count(*) from :schema.sectii where coalesce(selectat, false) and $1 > 0 and $2 > 0"), "0");

    // the month's rates of the older contributions, for the amounts
    const std::string where = " where luna = " + std::to_string(d.lunaCurenta) + " and anul = " + std::to_string(d.anulCurent);
    // Three rates joined by commas, because the call returns a single value. The order has to
    // match the splitting further down: fambp, then health, then CAS.
    const std::string saved = company().scalar("select procentfambp || ',' || procentcassangajator || ',' || procentcasangajator "
                                               "from :schema.parametri" + where);
    // These rates stay in force until the report has been printed, since ShowReductions is given
    // the sections and not the totals computed here.
    company().exec("update :schema.parametri set procentfambp = 0.85, procentcassangajator = 5.2, procentcasangajator = 20.8" + where);
    const ReductionTotals rated = ComputeReductions(d, pay.sections);
    EXPECT_EQ(rated.fambp, AmountAt(rated.diminuariFambp, D("0.85")));
    EXPECT_EQ(rated.sanatate, AmountAt(rated.diminuariCass, D("5.2")));
    EXPECT_EQ(rated.casNormal, AmountAt(rated.diminuariCas3, D("20.8")));
    EXPECT_GT(rated.sanatate, Decimal{});
    std::string text;
    ASSERT_TRUE(ShowReductions(d, pay.sections, [&](rr::preview::Report& report) {
        const fs::path pdf = outputFolder() / "reduceri.pdf";
        report.prepare();
        report.writePdf(pdf.string());
        SavePngs(report, "reduceri");
        text = rr::test::pdfText(pdf);
    }));
    for (const char* caption : {"Inregistrarea in contabilitatea autoritatilor", "reducerile salariale", "641.10.01 = 4481",
                                "6452.10.03.02 = 4481", "6455.10.03.06 = 4481", "6454.10.03.04 = 4481", "CAS 25.8%",
                                "Sanatate 5,2%"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption;
    {
        const std::string old = saved;
        // The first and last commas mark off the three values: "0,5.2,20.8" has them at 1 and 5,
        // giving "0", then three characters "5.2", then "20.8". The numbers use a point, so the
        // commas are free as separators.
        const auto c1 = old.find(','), c2 = old.rfind(',');
        company().exec("update :schema.parametri set procentfambp = " + old.substr(0, c1) + ", procentcassangajator = " +
                       old.substr(c1 + 1, c2 - c1 - 1) + ", procentcasangajator = " + old.substr(c2 + 1) + where);
    }
    // each amount on its formula's line; the FAMBP rate with its percent sign
    std::map<std::string, std::string> printed;
    // An entry line ends in amount, account, "=", "4481", so the amount is the fourth word from
    // the end. It is stored under the line's first two words, which is why at least four words are
    // needed.
    for (const auto& l : LinesOf(text)) {
        const auto w = WordsOf(l);
        if (w.size() >= 4 && w[w.size() - 2] == "=" && w[w.size() - 1] == "4481") printed[w[0] + " " + w[1]] = w[w.size() - 4];
    }
    // The total's line has no rate, so its second word is already the amount and becomes part of
    // the key. A line that was not found gives an empty string here and fails the comparison.
    EXPECT_EQ(printed["Total " + rated.diminuariTotal.toString()], rated.diminuariTotal.toString());
    EXPECT_EQ(printed["Sanatate 5,2%"], rated.sanatate.toString());
    EXPECT_EQ(printed["CAS 20,8%"], rated.casNormal.toString());
    EXPECT_EQ(printed["FAMBP 0.85%"], rated.fambp.toString());
    // a month of no working days prints nothing
    const std::string month = " where luna = " + std::to_string(d.lunaCurenta) + " and anul = " + std::to_string(d.anulCurent);
    // The number of days is read before it is set to 0. The call's answer is kept in a variable,
    // and the days are put back before the answer is checked.
    const std::string days = company().scalar("select zilelucratoare from :schema.parametri" + month);
    company().exec("update :schema.parametri set zilelucratoare = 0" + month);
    bool shown = false;
    const bool ok = ShowReductions(d, pay.sections, [&](rr::preview::Report&) { shown = true; });
    company().exec("update :schema.parametri set zilelucratoare = " + days + month);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(shown);
}

TEST_F(ContributionsListRun, RaisedBaseListGroupsTheResultsPersonsBySection)
{
    auto& d = dm();
    ContributionResult r = ComputeTransfers(d, pay.sections);
    ASSERT_TRUE(r.computed);
    // the persons of the computation's result, and three of our own from two sections
    r.bases.raisedBases = {{pay.people[6], D(1500), D(2300)}, {pay.people[0], D(1000), D(2300)}, {pay.people[1], D(1200), D(2300)}};
    company().exec("update :schema.personal set nume = 'ZETA' where id = " + std::to_string(pay.people[0]));
    // The result names the persons in the order second section, ZETA, NUME2, which is neither the
    // order by section nor by name. The rows can come out right only if they are sorted.
    const auto rows = ReadRaisedBases(d, r);
    ASSERT_EQ(rows.size(), 3u);
    // within a section by name: NUME2 before ZETA
    const size_t s1 = rows[0].idpers == pay.people[6] ? 1 : 0;
    // s1 is the index where the first section's two rows begin. The other section has a single
    // row, so they start at 1 if it comes first and at 0 otherwise; its own row is then at 0 or at
    // 2.
    EXPECT_EQ(rows[s1].idpers, pay.people[1]);
    EXPECT_EQ(rows[s1 + 1].idpers, pay.people[0]);
    EXPECT_EQ(rows[s1].functia, "DIRECTOR");
    EXPECT_EQ(rows[s1 == 0 ? 2 : 0].idpers, pay.people[6]);

    std::string text;
    ASSERT_TRUE(ShowRaisedBaseList(d, r, [&](rr::preview::Report& report) {
        const fs::path pdf = outputFolder() / "lista-og3.pdf";
        report.prepare();
        report.writePdf(pdf.string());
        SavePngs(report, "lista-og3");
        text = rr::test::pdfText(pdf);
    }));
    EXPECT_NE(text.find("Lista cu persoanele a caror baza de calcul CAS si CASS a fost majorata cf. OG3/2018"), std::string::npos)
        << text;
    EXPECT_NE(text.find("ZETA"), std::string::npos);
    EXPECT_NE(text.find("DIRECTOR"), std::string::npos);
    // The layout's texts, and the month computed under the title.
    for (const char* t : {"Nr.crt", "Nume", "CNP", "Functie", "Suma initiala", "Suma majorata", "Total general", "Pagina 1 din 1"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    EXPECT_NE(text.find(d.numeLuni[d.lunaCurenta] + " - " + std::to_string(d.anulCurent)), std::string::npos) << text;
    // The code is printed under "CNP" and the function under "Functie": on the director's line
    // the code comes before the function.
    int directorLines = 0;
    // The lines are counted as well, because a name that was not found would leave the loop
    // without a single check.
    for (const auto& l : LinesOf(text))
        if (l.find(rows[s1].nume + " " + rows[s1].prenume) != std::string::npos) {
            ++directorLines;
            ASSERT_FALSE(rows[s1].cnp.empty());
            // A missing function would give npos, the largest value, and this comparison would
            // still hold. The next line therefore checks separately that the function is there.
            EXPECT_LT(l.find(rows[s1].cnp), l.find("DIRECTOR")) << l;
            EXPECT_NE(l.find("DIRECTOR"), std::string::npos) << l;
        }
    EXPECT_EQ(directorLines, 1);
    if (!rows[s1].cnp.empty()) {
        EXPECT_NE(text.find(rows[s1].cnp), std::string::npos);
    }
    const auto lines = LinesOf(text);
    std::vector<std::string> totals;
    for (const auto& l : lines)
        if (l.find("TOTAL") != std::string::npos || l.find("Total general") != std::string::npos) {
            // The last two words are the initial and the raised sum. They are joined as one text,
            // so each total is compared as a pair.
            const auto w = WordsOf(l);
            totals.push_back(w[w.size() - 2] + "/" + w.back());
        }
    // NUME2 and ZETA of one section lie apart in name order (NUME7 of the other between them):
    // still one group each, in the order of the sections' names
    const std::string first = company().scalar("select denumire from :schema.sectii where id = $1", {pay.sections[0]});
    const std::string second = company().scalar("select denumire from :schema.sectii where id = $1", {pay.sections[1]});
    // The first section gives 1000 + 1200 = 2200 and 2 x 2300 = 4600, the second 1500 and 2300,
    // the whole list 3700 and 6900. The groups follow the sections' names, so the expected order
    // depends on which name sorts first.
    const std::vector<std::string> expected = first < second
        ? std::vector<std::string>{"2200/4600", "1500/2300", "3700/6900"}
        : std::vector<std::string>{"1500/2300", "2200/4600", "3700/6900"};
    EXPECT_EQ(totals, expected);

    // Without persons there is no list to show: the call answers false and the hook is not
    // reached, even though the result itself is computed.
    ContributionResult none = r;
    none.bases.raisedBases.clear();
    bool shown = false;
    EXPECT_FALSE(ShowRaisedBaseList(d, none, [&](rr::preview::Report&) { shown = true; }));
    EXPECT_FALSE(shown);
}
