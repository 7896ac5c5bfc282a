// The 2017-2018 salary conversion: the search's examples and edge cases as a table, the fill
// from the frozen December 2017 pay lines (a second adding nothing), a run written whole or not
// at all (a fault half-way leaves every row as it was), the employees the search cannot serve
// named and left alone, and the addendum's fill.

#include "support/CompanyFixture.h"
#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "personnel/SalaryConversion.h"
#include "personnel/DocumentFlow.h"
#include "personnel/TfFisa.h"
#include "personnel/TfModificari20172018.h"
#include "support/PdfReadBack.h"
#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace rr::personnel;
using namespace rr::personnel::conversion;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

std::vector<DeductionBracket> table2018()
{
    // The first brackets of the 2018 table (enough for the cases below).
    std::vector<DeductionBracket> t;
    t.push_back({0, 1950, {510, 670, 830, 990, 1310}});
    t.push_back({1951, 2000, {495, 655, 815, 975, 1295}});
    return t;
}

TEST(SalaryConversionSearch, ANetNoGrossReachesKeepsItsRow)
{
    // A deduction that rises with the gross makes the net jump from 1170 (at 2000) to 1301.
    std::vector<DeductionBracket> t;
    t.push_back({0, 2000, {0, 0, 0, 0, 0}});
    t.push_back({2001, 3600, {5000, 5000, 5000, 5000, 5000}});
    Employee e;
    e.mainJob = true;
    e.net2017 = 1200;
    EXPECT_EQ(Compute(e, t).outcome, Outcome::NotReached);
    e.net2017 = 1170;
    EXPECT_EQ(Compute(e, t).outcome, Outcome::Found);
    EXPECT_EQ(Compute(e, t).figures.sb2018, 2000);
}

TEST(SalaryConversionSearch, ThePartsExamplesAndEdgeCases)
{
    EXPECT_EQ(R(3445, 10), 345);   // 344.5 goes up
    EXPECT_EQ(R(3448, 10), 345);
    EXPECT_EQ(R(-75, 10), -7);
    struct Case {
        const char* what;
        Employee e;
        Outcome outcome;
        Figures f;
    };
    auto emp = [](long long net, bool cas = true, bool cass = true, bool tax = true, bool main = false, double oz = 8,
                  double on = 8, int dep = 0) {
        Employee e;
        e.net2017 = net;
        e.cas = cas;
        e.cass = cass;
        e.tax = tax;
        e.mainJob = main;
        e.orepezi = oz;
        e.orenormale = on;
        e.dependants = dep;
        return e;
    };
    const Case cases[] = {
        {"net 2017 of 2017", emp(2017), Outcome::Found, {3448, 862, 345, 0, 224, 2017}},
        {"net 1000 below the minimum", emp(1000), Outcome::Found, {1900, 475, 190, 0, 124, 1111}},
        {"no CAS", emp(2017, false), Outcome::Found, {2490, 0, 249, 0, 224, 2017}},
        {"above 3600, main job: no deduction", emp(3000, true, true, true, true), Outcome::Found, {5128, 1282, 513, 0, 333, 3000}},
        {"part time: the minimum 950", emp(400, true, true, true, false, 4, 8), Outcome::Found, {950, 238, 95, 0, 62, 555}},
        {"0 dependants at the minimum", emp(1000, true, true, true, true, 8, 8, 0), Outcome::Found, {1900, 475, 190, 510, 73, 1162}},
        {"1 dependant", emp(1000, true, true, true, true, 8, 8, 1), Outcome::Found, {1900, 475, 190, 670, 57, 1178}},
        {"2 dependants", emp(1000, true, true, true, true, 8, 8, 2), Outcome::Found, {1900, 475, 190, 830, 41, 1194}},
        {"3 dependants", emp(1000, true, true, true, true, 8, 8, 3), Outcome::Found, {1900, 475, 190, 990, 25, 1210}},
        {"4 dependants", emp(1000, true, true, true, true, 8, 8, 4), Outcome::Found, {1900, 475, 190, 1310, 0, 1235}},
        {"5 dependants take the 4th column", emp(1000, true, true, true, true, 8, 8, 5), Outcome::Found, {1900, 475, 190, 1310, 0, 1235}},
        {"a deduction above the amount: no tax, never negative", emp(500, true, true, true, true, 2, 8, 4), Outcome::Found,
         {770, 193, 77, 1310, 0, 500}},
        {"orenormale 0: no minimum", emp(1500, true, true, true, false, 8, 0), Outcome::NoMinimum, {}},
    };
    const auto t = table2018();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Compute(c.e, t);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Found) continue;
        EXPECT_EQ(r.figures.sb2018, c.f.sb2018);
        EXPECT_EQ(r.figures.pensie2018, c.f.pensie2018);
        EXPECT_EQ(r.figures.sanatate2018, c.f.sanatate2018);
        EXPECT_EQ(r.figures.deducere2018, c.f.deducere2018);
        EXPECT_EQ(r.figures.impozit2018, c.f.impozit2018);
        EXPECT_EQ(r.figures.net2018, c.f.net2018);
        EXPECT_EQ(r.figures.net2018, r.figures.sb2018 - r.figures.pensie2018 - r.figures.sanatate2018 - r.figures.impozit2018);
    }
}

class SalaryConversionTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        const int luna = dm().lunaCurenta, anul = dm().anulCurent;
        section = co().addSection("ATELIER");
        other = co().addSection("BIROU");
        people = co().addEmployees(section, 3);
        stranger = co().addEmployees(other, 1)[0];
        auto& db = co().setupDb();
        // December 2017 as the month close froze it (written while the company works then).
        db.execParams("update public.scheme_salarii set luna = 12, anul = 2017 where id = $1", {dm().idFirma});
        const long long nets[] = {2017, 1000, 1};
        for (int i = 0; i < 3; ++i)
            db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, salbrut, somaj, cas, cass, deducere, impozit, "
                    "salnet) values (" + std::to_string(people[size_t(i)]) + ", 12, 2017, 3000, 15, 315, 165, 0, 250, " +
                    std::to_string(nets[i]) + ")");
        db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, salbrut, salnet) values (" +
                std::to_string(stranger) + ", 12, 2017, 2000, 1500)");
        db.execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1", {dm().idFirma, luna, anul});
        db.exec("update " + co().prefix() + "personal set platestecas = true, platestecass = true, platesteimpozit = true, "
                "arefunctiedebaza = false, orepezi = 8, orenormale = case when id = " + std::to_string(people[2]) +
                " then 0 else 8 end");
    }
    std::string rowOf(long long id)
    {
        return co().scalar("select concat_ws('/', sb2017, somaj, pensie, sanatate, deducere, impozit, net2017, sb2018, pensie2018, "
                           "sanatate2018, deducere2018, impozit2018, net2018) from :schema.modificari20172018 where idpers = $1",
                           {Value(id)});
    }
    long long section = 0, other = 0, stranger = 0;
    std::vector<long long> people;
};

TEST_F(SalaryConversionTest, TheRowsComeFromDecember2017AndASecondFillAddsNothing)
{
    // A row already there is never overwritten.
    co().exec("insert into :schema.modificari20172018 (idpers, sb2017, net2017) values (" + std::to_string(people[2]) + ", 9, 9)");
    EXPECT_EQ(MissingRows(dm().db, dm().prefixSchema, section), 2);
    EXPECT_EQ(FillFromDecember2017(dm().db, dm().prefixSchema, section), 2);
    EXPECT_EQ(rowOf(people[0]), "3000/15/315/165/0/250/2017");
    EXPECT_EQ(rowOf(people[2]), "9/9");
    EXPECT_EQ(co().count("modificari20172018", "idpers = $1", {Value(stranger)}), 0);
    EXPECT_EQ(MissingRows(dm().db, dm().prefixSchema, section), 0);
    EXPECT_EQ(FillFromDecember2017(dm().db, dm().prefixSchema, section), 0);
    EXPECT_EQ(co().count("modificari20172018"), 3);
}

TEST_F(SalaryConversionTest, ARunWritesEveryRowOrNoneAndNamesThoseItCannotServe)
{
    FillFromDecember2017(dm().db, dm().prefixSchema, section);
    const auto rows = ConversionRows(dm().db, dm().prefixSchema, section);
    ASSERT_EQ(rows.size(), 3u);
    // A fault after the first batch: nothing stays written.
    const std::string before = co().scalar("select string_agg(concat_ws('/', idpers, sb2018, net2018), ',' order by idpers) from "
                                           ":schema.modificari20172018");
    EXPECT_THROW(ComputeAndWrite(dm().db, dm().prefixSchema, rows, {}, [](int) { throw std::runtime_error("fault"); }),
                 std::runtime_error);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
    EXPECT_EQ(co().scalar("select string_agg(concat_ws('/', idpers, sb2018, net2018), ',' order by idpers) from "
                          ":schema.modificari20172018"),
              before);
    // The run: two written, the one without a minimum (orenormale 0) named and left as he was.
    std::vector<std::pair<int, int>> steps;
    const RunOutcome out = ComputeAndWrite(dm().db, dm().prefixSchema, rows, [&](int d, int t) { steps.emplace_back(d, t); });
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(out.notReached, std::vector<std::string>{"NUME3 PRENUME3"});
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_EQ(rowOf(people[0]), "3000/15/315/165/0/250/2017/3448/862/345/0/224/2017");
    EXPECT_EQ(rowOf(people[1]), "3000/15/315/165/0/250/1000/1900/475/190/0/124/1111");
    EXPECT_EQ(rowOf(people[2]), "3000/15/315/165/0/250/1");
    // The deductions read from the company's own 2018 table.
    const auto t = Deductions2018(dm().db, dm().prefixSchema);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().dela, 0);
    EXPECT_EQ(t.front().d[0], 510);
    EXPECT_EQ(t.front().d[4], 1310);
}

TEST_F(SalaryConversionTest, TheWindowFillsComputesListsAndPrintsTheAddendum)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const auto data = std::filesystem::path(home.path().toStdString()) / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data" / kAddendumTemplate, data / kAddendumTemplate);
    co().exec("update :schema.personal set nr_contract = '12', serie_contract = '1/3/2015', seriabi = 'BV', numarulbi = '777' "
              "where id = " + std::to_string(people[0]));
    TfModificari20172018 w(dm());
    w.dataFolder = data;
    std::vector<std::string> pdfs;
    w.preview = [&](rr::preview::Report& r) {
        const auto pdf = std::filesystem::path(home.path().toStdString()) / "lista.pdf";
        r.prepare();
        r.writePdf(pdf.string());
        rr::test::runCommand("pdftoppm -r 50 -png -f 1 -l 1 '" + pdf.string() + "' '" +
                             (std::filesystem::current_path() / "screenshots" / "qrModificari2018").string() + "'");
        pdfs.push_back(rr::test::runCommand("pdftotext -layout '" + pdf.string() + "' -"));
    };
    // The opener offers the missing rows from December 2017.
    dialogs.answer({true});
    w.OpenSection(section, "ATELIER");
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dm().qManevra.recordCount(), 3);
    rr::test::showInFront(w);
    rr::test::screenshot(w, "TfModificari20172018");
    // A fault half-way: told, and every row as it was.
    dialogs.clear();
    w.afterEachWrite = [](int) { throw std::runtime_error("defect injectat"); };
    dialogs.answer({true});
    w.Calculeaza();
    EXPECT_EQ(co().count("modificari20172018", "sb2018 is not null"), 0);
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().back().find("defect injectat"), std::string::npos);
    // The run: two computed, the one without a minimum named.
    dialogs.clear();
    w.afterEachWrite = {};
    dialogs.answer({true});
    w.Calculeaza();
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_EQ(dialogs.texts().back(), "Nu s-a gasit salariul brut 2018 pentru:\nNUME3 PRENUME3");
    EXPECT_FALSE(w.progress->isVisible());
    EXPECT_EQ(rowOf(people[0]), "3000/15/315/165/0/250/2017/3448/862/345/0/224/2017");
    rr::test::screenshot(w, "TfModificari20172018-calculat");
    // The 2017 figures corrected through the dialog, then this person recomputed.
    ASSERT_TRUE(dm().qManevra.locate("idpers", {Value(people[1])}));
    rr::test::whenShown<TfDateSalariu2017>([&](TfDateSalariu2017& d) {
        rr::test::screenshot(d, "TfDateSalariu2017");
        EXPECT_EQ(QApplication::focusWidget(), d.edits[0]);
        d.edits[6]->setFocus();
        d.edits[6]->selectAll();
        rr::test::type("2017");
        rr::test::key(Qt::Key_Return);
    });
    w.ModificaDate2017();
    EXPECT_EQ(co().scalar("select net2017 from :schema.modificari20172018 where idpers = $1", {Value(people[1])}), "2017");
    EXPECT_EQ(dm().qManevra.field("idpers").asLargeInt(), people[1]);
    dialogs.clear();
    dialogs.answer({true});
    w.Recalculeaza();
    EXPECT_EQ(co().scalar("select sb2018 from :schema.modificari20172018 where idpers = $1", {Value(people[1])}), "3448");
    // The list: its sums equal its rows.
    w.Listeaza();
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string& t = pdfs[0];
    EXPECT_NE(t.find("Lista salarii echivalente 2017-2018"), std::string::npos) << t;
    EXPECT_NE(t.find("Sectia: ATELIER"), std::string::npos);
    std::istringstream in(t);
    std::string line, totalLine;
    std::vector<std::vector<long long>> lines;
    static const std::regex number("-?[0-9]+");
    auto numbers = [](const std::string& l, size_t from) {
        std::vector<long long> v;
        const std::string rest = l.substr(from);
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number); it != std::sregex_iterator(); ++it)
            v.push_back(std::stoll(it->str()));
        return v;
    };
    while (std::getline(in, line)) {
        if (line.find("PRENUME") != std::string::npos) lines.push_back(numbers(line, line.find("PRENUME") + 8));
        if (line.find("Total") != std::string::npos) totalLine = line;
    }
    ASSERT_EQ(lines.size(), 3u) << t;
    const auto total = numbers(totalLine, totalLine.find("Total") + 5);
    ASSERT_EQ(total.size(), 11u) << totalLine;
    for (size_t k = 0; k < 11; ++k) {
        long long sum = 0;
        for (const auto& l : lines) {
            // the CNP first, then the amounts (a row not computed shows no 2018 figures)
            if (l.size() > k + 1) sum += l[k + 1];
        }
        EXPECT_EQ(total[k], sum) << k;
    }
    // The addendum of the first, read back with unrtf from the working file.
    ASSERT_TRUE(dm().qManevra.locate("idpers", {Value(people[0])}));
    QPointer<QTimer> review = rr::test::whenModal([](QWidget* x) { return x == &ReviewForm(); },
                                                  [](QWidget*) { ReviewForm().renunta()->click(); });
    w.ActAditional();
    delete review.data();
    const std::string doc = rr::test::runCommand("unrtf --text '" + (documents::WorkFolder() / kWorkingFile).string() + "' 2>/dev/null");
    EXPECT_NE(doc.find("contractul individual de munca nr. 12 din 1/3/2015"), std::string::npos) << doc;
    EXPECT_NE(doc.find("de la 3000 lei la 3448 lei"), std::string::npos) << doc;
    EXPECT_NE(doc.find("seria BV nr. 777, CNP 1800101000001"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("[V"), std::string::npos);
    // An empty contract number.
    ASSERT_TRUE(dm().qManevra.locate("idpers", {Value(people[1])}));
    review = rr::test::whenModal([](QWidget* x) { return x == &ReviewForm(); }, [](QWidget*) { ReviewForm().renunta()->click(); });
    w.ActAditional();
    delete review.data();
    const std::string doc2 = rr::test::runCommand("unrtf --text '" + (documents::WorkFolder() / kWorkingFile).string() + "' 2>/dev/null");
    EXPECT_NE(doc2.find("_________ din __________"), std::string::npos) << doc2;
    // Delete one.
    dialogs.clear();
    dialogs.answer({true});
    w.Sterge();
    EXPECT_EQ(co().count("modificari20172018"), 2);
    EXPECT_EQ(co().count("modificari20172018", "idpers = $1", {Value(people[1])}), 0);
}

} // namespace
