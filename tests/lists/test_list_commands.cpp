// The commands of the lists menu over the shared pay company, as a payroll clerk: the rows each
// list receives against the pay engine's own figures (calcul_stat, the pay lines, the month's
// certificates), the totals printed in the PDFs read back with pdftotext, the questions asked,
// and the shared queries and the employees' filter left as they were.

#include "lists/ListCommands.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/OtherStatements.h"
#include "payschemes/BonusStatements.h"
#include "preview/Report.h"
#include "preview/ReportRunner.h"
#include "preview/SignatureBlock.h"
#include "ground/Decimal.h"
#include "shell/Startup.h"
#include "statements/ListReports.h"
#include "statements/TqrListaPlata.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QByteArray>
#include <QDate>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

using namespace rr::lists;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

struct Shown {
    std::string form;
    std::vector<std::map<std::string, std::string>> rows;
    std::map<std::string, std::string> labels;
    std::string pdf;
    bool translated = false;

    rr::Decimal total(const std::string& column) const
    {
        rr::Decimal t;
        for (const auto& r : rows) t += rr::Decimal::parse(r.at(column)).value_or(rr::Decimal{});
        return t;
    }
    std::vector<std::string> column(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.at(name));
        return out;
    }
};

std::string PdfOf(rr::preview::Report& r)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lst-" + std::to_string(::getpid()) + "-" + r.name() + ".pdf")).string();
    r.writePdf(path);
    const std::string text = rr::test::pdfText(path);
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + path + "' '" + shots.toStdString() + "/list-" +
                             r.name() + "'");
    std::filesystem::remove(path);
    return text;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class ListCommandsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        run = std::make_unique<ListCommands>(dm(), co().modules().extra_dm());
        run->preview = [this](rr::preview::Report& r) {
            Shown s;
            s.form = r.name();
            s.translated = dm().comutatorLimba;
            if (rr::data::Dataset* ds = r.dataset(); ds && ds->active())
                for (ds->first(); !ds->eof(); ds->next()) {
                    std::map<std::string, std::string> row;
                    for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
                    s.rows.push_back(std::move(row));
                }
            if (wantPdf) s.pdf = PdfOf(r);
            for (rr::preview::Element* e : r.labels()) s.labels[e->name] = e->text;
            shown.push_back(std::move(s));
            dm().comutatorLimba = false;   // as the preview does when it closes
            return 1;
        };
        run->prompts.sections = [this] {
            ++asked["sections"];
            return ticked;
        };
        run->prompts.persons = [this] {
            ++asked["persons"];
            EXPECT_TRUE(dm().tPersonal.filtered());
            return persons;
        };
        run->prompts.yesNo = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
    }
    void TearDown() override
    {
        dm().settings = {};
        dm().comutatorLimba = false;
        run.reset();
        CompanyWindowTest::TearDown();
    }
    rr::data::Result query(const std::string& sql, const std::vector<Value>& params = {})
    {
        std::string s = sql;
        for (std::size_t at; (at = s.find(":schema.")) != std::string::npos;) s.replace(at, 8, co().prefix());
        return dm().db.execParams(s, params);
    }
    bool boundTextBack(rr::data::Query& q)
    {
        auto& extra = co().modules().extra_dm();
        auto kept = extra.keptTexts.find(&q);
        return !q.active() && kept != extra.keptTexts.end() && q.sql() == rr::data::BindText(kept->second, dm().binding());
    }
    Value month() { return Value(dm().lunaCurenta); }
    Value year() { return Value(dm().anulCurent); }

    rr::test::PayCompany pay;
    std::unique_ptr<ListCommands> run;
    std::vector<Shown> shown;
    std::map<std::string, int> asked;
    std::optional<std::vector<long long>> ticked, persons;
    std::vector<std::string> questions;
    bool answer = false;
    bool wantPdf = false;
};

TEST_F(ListCommandsTest, ThePersonnelListPrintsTheEngineRowsOfTheTickedSectionsWithTheirTotals)
{
    // A passive section ticked with the others adds nothing; the sections in the order of the
    // sections' list (by name), whatever order the ticks came in.
    co().exec("insert into :schema.sectii (denumire, tip) values ('B PASIVA', 0)");
    const std::string passive = co().scalar("select id from :schema.sectii where denumire = 'B PASIVA'");
    ticked = std::vector<long long>{pay.sections[2], std::stoll(passive), pay.sections[0]};
    struct Case {
        int sortareliste, ordering;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}}) {
        shown.clear();
        dm().settings.sortareliste = c.sortareliste;
        wantPdf = c.sortareliste == 1;
        run->ListaPersonal();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].form, "qListaPersonal");
        std::vector<std::string> want;
        for (long long s : {pay.sections[0], pay.sections[2]}) {
            auto r = query("select idpers from :schema.calcul_stat($1, $2, $3, 0, $4, 1)",
                           {Value(s), month(), year(), Value(c.ordering)});
            for (int i = 0; i < r.rows(); ++i) want.push_back(r.text(i, 0));
        }
        EXPECT_EQ(shown[0].column("idpers"), want) << c.sortareliste;
        EXPECT_EQ(ListCommands::ListOrdering(c.sortareliste), c.ordering);
        EXPECT_EQ(shown[0].labels["QRLabel2"], dm().numeLuni.at(std::size_t(dm().lunaCurenta)));
        EXPECT_EQ(shown[0].labels["QRLabel13"], "- " + std::to_string(dm().anulCurent));
        EXPECT_FALSE(shown[0].translated);
        EXPECT_TRUE(boundTextBack(co().modules().extra_dm().qCalcul));
    }
    // The printed totals are the sums of the rows behind them.
    dm().settings.sortareliste = 1;
    wantPdf = true;
    shown.clear();
    run->ListaPersonal();
    ASSERT_EQ(shown.size(), 1u);
    const std::string& pdf = shown[0].pdf;
    EXPECT_TRUE(Has(pdf, "LISTA PERSONAL"));
    EXPECT_TRUE(Has(pdf, "Total general"));
    EXPECT_TRUE(Has(pdf, shown[0].total("salbrut").toString(0))) << shown[0].total("salbrut").toString(0);
    EXPECT_TRUE(Has(pdf, shown[0].total("salnet").toString(0)));
    EXPECT_TRUE(Has(pdf, shown[0].total("tarifar").toString(0)));

    // The company's switch of its lists offers the English labels for this preview.
    co().exec("insert into :schema.alteconfigurari (nume, valoare) values ('comutatorLimbaRapoarte', '1')");
    shown.clear();
    wantPdf = false;
    run->ListaPersonal();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].translated);
    co().exec("delete from :schema.alteconfigurari where nume = 'comutatorLimbaRapoarte'");

    // Cancelled: nothing shown, the query as bound.
    shown.clear();
    ticked = std::nullopt;
    run->ListaPersonal();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(boundTextBack(co().modules().extra_dm().qCalcul));
}

// A job name of 120 characters goes on in more lines of its cell: read back with pdftotext, every
// word of it is in the job column, every figure of its row is whole (as the engine's row gives
// it), and the next row begins below its last line.
TEST_F(ListCommandsTest, ThePersonnelListWrapsALongJobNameInItsCellAndTheRowGrowsToHoldIt)
{
    const std::string job = "inginer proiectant constructii civile industriale si agricole responsabil tehnic cu "
                            "executia lucrarilor de santier nr 12";
    ASSERT_EQ(job.size(), 120u);
    const long long who = pay.people[0];
    co().exec("update :schema.personal set functia = '" + job + "' where id = " + std::to_string(who));
    dm().tPersonal.refresh();
    ticked = std::vector<long long>{pay.sections[0]};
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("lst-" + std::to_string(::getpid()) + "-long-job.pdf");
    std::vector<std::map<std::string, std::string>> rows;
    run->preview = [&](rr::preview::Report& r) {
        rr::data::Dataset* ds = r.dataset();
        for (ds->first(); !ds->eof(); ds->next()) {
            std::map<std::string, std::string> row;
            for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
            rows.push_back(std::move(row));
        }
        r.writePdf(pdf.string());
        return 1;
    };
    run->ListaPersonal();
    ASSERT_GE(rows.size(), 2u);
    std::size_t at = 0;
    while (at < rows.size() && rows[at].at("idpers") != std::to_string(who)) ++at;
    ASSERT_LT(at, rows.size());
    ASSERT_EQ(rows[at].at("functia"), job);
    ASSERT_EQ(rr::test::pdfPageCount(pdf), 1);
    const std::vector<rr::test::PdfWord> words = rr::test::pdfWords(pdf);
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + shots.toStdString() +
                             "/list-personnel-long-job'");
    std::filesystem::remove(pdf);

    // The columns from the left margin of 10 mm: Nr. 9, Marca 13, Nume 50, CNP 26, Functia 34,
    // Tarifar 18, Ore 15, brut 16, net 16 (mm).
    const double marcaFrom = 19, marcaTo = 32, jobFrom = 108, jobTo = 142;
    auto wordIn = [&](const std::string& text, double from, double to) {
        std::vector<rr::test::PdfWord> out;
        for (const auto& w : rr::test::findWords(words, text))
            if (w.x >= from - 0.5 && w.right <= to + 0.5) out.push_back(w);
        return out;
    };
    // The row: its CNP (one of a kind) on it; its top is below the last text above it outside
    // the job column (the section's heading), the next row's top is the next personnel number
    // down the column.
    const auto cnp = rr::test::findWords(words, rows[at].at("cnp"));
    ASSERT_EQ(cnp.size(), 1u) << rows[at].at("cnp");
    auto inJobColumn = [&](const rr::test::PdfWord& w) { return w.x >= jobFrom - 0.5 && w.right <= jobTo + 0.5; };
    double top = 0, next = 1e9;
    for (const auto& w : words) {
        if (w.bottom <= cnp[0].y && !inJobColumn(w)) top = std::max(top, w.bottom);
        if (w.x >= marcaFrom - 0.5 && w.right <= marcaTo + 0.5 && w.y > cnp[0].bottom) next = std::min(next, w.y);
    }
    ASSERT_LT(next, 1e9);

    // Every word of the job name, in its column, between its row's top and the next row's.
    double lastLine = 0;
    std::set<double> lines;
    std::size_t from = 0;
    std::vector<std::string> missing;
    for (std::size_t end; from <= job.size(); from = end + 1) {
        end = job.find(' ', from);
        if (end == std::string::npos) end = job.size();
        const std::string word = job.substr(from, end - from);
        bool found = false;
        for (const auto& w : wordIn(word, jobFrom, jobTo))
            if (w.y >= top && w.bottom <= next + 0.05) {
                found = true;
                lastLine = std::max(lastLine, w.bottom);
                lines.insert(std::round(w.y * 10) / 10);
            }
        if (!found) missing.push_back(word);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_GE(lines.size(), 3u) << "120 characters in a 34 mm column take three lines at least";
    EXPECT_LE(lastLine, next) << "the job name runs into the next row";

    // Every figure of the row, whole, on the row.
    auto figure = [&](const std::string& column, int decimals) {
        return rr::Decimal::parse(rows[at].at(column)).value_or(rr::Decimal{}).toString(decimals);
    };
    const std::vector<std::string> figures = {rows[at].at("marca"), rows[at].at("cnp"),    figure("tarifar", 0),
                                              figure("orelucrate", 2), figure("salbrut", 0), figure("salnet", 0)};
    for (const std::string& f : figures) {
        bool found = false;
        for (const auto& w : rr::test::findWords(words, f)) found = found || (w.y >= top && w.bottom <= next + 0.05);
        EXPECT_TRUE(found) << f;
    }
}

TEST_F(ListCommandsTest, TheLeaveListAddsTheYearsPayLinesAndTakesEachMonthsMedicalDaysAsTheEngineCountsThem)
{
    // Working month March: the months of January and February have their parameters and pay lines.
    const int luna0 = dm().lunaCurenta, anul = dm().anulCurent;
    ASSERT_EQ(luna0, 1);
    for (int m : {2, 3}) rr::shell::MakeMonthParameters(dm(), m, anul);
    struct MonthBack {
        rr::data::Tdm& dm;
        int luna, anul;
        ~MonthBack() { dm.setWorkingMonth(luna, anul); }
    } back{dm(), luna0, anul};
    dm().setWorkingMonth(3, anul);
    const int luna = 3;
    const long long avram = pay.people[1], pop = pay.people[0];
    const std::string y = std::to_string(anul), popId = std::to_string(pop);
    co().exec("update :schema.personal set nume = 'POP', zilecocuvenite = -3 where id = " + popId);
    // Avram was hired in February: his working days of the year count from February.
    co().exec("update :schema.personal set nume = 'AVRAM', zilecocuvenite = 25, dataangajarii = '" + y +
              "-02-10' where id = " + std::to_string(avram));
    // Pop: rest leave 2, 0 and 5; medical days on the lines of February (1) and March (9 and 9),
    // and a certificate of March of 3 days from the employer and 4 from the fund, which stands
    // for the month instead of its line.
    co().exec("update :schema.salarizare set zileco = 2 where idpers = " + popId + " and luna = 1 and anul = " + y);
    co().exec("insert into :schema.salarizare (idpers, luna, anul, zileco, zilecmu, zilecmbfunass, zilecfs, orenemotivate) values (" +
              popId + ", 2, " + y + ", 0, 1, 0, 1, 4), (" + popId + ", 3, " + y + ", 5, 9, 9, 0, 0)");
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, cod, zilecmu, zilecma, zilecmr, zilecmru, dela, panala, nrzile)"
              " values (" + popId + ", 3, " + y + ", '01', 3, 4, 0, 0, '" + y + "-03-02', '" + y + "-03-08', 7)");
    dm().tPersonal.refresh();

    ticked = std::vector<long long>{pay.sections[0]};
    persons = std::vector<long long>{pop, avram, pay.people[5]};   // one of another section adds nothing
    answer = false;
    wantPdf = true;
    run->ListaConcedii();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(asked["persons"], 1);
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(questions, std::vector<std::string>{kPresenceQuestion});
    const Shown& s = shown[0];
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].at("idpers"), std::to_string(avram));   // by name: Avram before Pop
    EXPECT_EQ(s.rows[1].at("idpers"), std::to_string(pop));
    EXPECT_EQ(s.rows[0].at("zilecocuvenite"), "25");
    EXPECT_EQ(s.rows[1].at("zilecocuvenite"), "0");   // negative: none of his own
    const auto& p = s.rows[1];
    EXPECT_EQ(p.at("zileco1"), "2");
    EXPECT_EQ(p.at("zileco2"), "0");
    EXPECT_EQ(p.at("zileco3"), "5");
    EXPECT_EQ(p.at("zilecmu2"), "1");
    EXPECT_EQ(p.at("zilecmu3"), "3");
    EXPECT_EQ(p.at("zilecmbfunass3"), "4");
    EXPECT_EQ(p.at("zilecfs2"), "1");
    EXPECT_EQ(p.at("zilenem2"), "4");
    for (int m = luna + 1; m <= 12; ++m)
        for (const auto& k : rr::statements::kLeaveKinds) EXPECT_EQ(p.at(k.column + std::to_string(m)), "0") << m;
    // The working days from January to March of the parameters.
    EXPECT_EQ(p.at("zilelucratoare_an"),
              co().scalar("select sum(zilelucratoare)::integer from :schema.parametri where anul = " + y + " and luna <= 3"));
    EXPECT_EQ(s.rows[0].at("zilelucratoare_an"),
              co().scalar("select sum(zilelucratoare)::integer from :schema.parametri where anul = " + y +
                          " and luna between 2 and 3"));
    EXPECT_NE(s.rows[0].at("zilelucratoare_an"), p.at("zilelucratoare_an"));
    // Every month's medical days as calcul_stat counts them: certificates, else the pay line.
    for (int m = 1; m <= 3; ++m) {
        auto r = query("select zilecmu, zilecmbfunass, zilecmfambp from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)",
                       {Value(m), year(), Value(pop)});
        ASSERT_EQ(r.rows(), 1);
        const std::string n = std::to_string(m);
        EXPECT_EQ(rr::Decimal::parse(p.at("zilecmu" + n)), rr::Decimal::parse(r.text(0, 0))) << m;
        EXPECT_EQ(rr::Decimal::parse(p.at("zilecmbfunass" + n)), rr::Decimal::parse(r.text(0, 1))) << m;
        EXPECT_EQ(rr::Decimal::parse(p.at("zilecmfambp" + n)), rr::Decimal::parse(r.text(0, 2))) << m;
    }
    EXPECT_TRUE(Has(s.pdf, "Concedii efectuate in anul"));
    EXPECT_TRUE(Has(s.pdf, "ZileCO cuvenite"));
    EXPECT_TRUE(Has(s.pdf, "Zile medical asigurari"));
    EXPECT_TRUE(Has(s.pdf, "POP"));

    // Two sections: everyone of both, section by section; nobody is asked for.
    shown.clear();
    asked.clear();
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1]};
    wantPdf = false;
    run->ListaConcedii();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(asked["persons"], 0);
    const long long both = co().count("personal", "idsectie in (" + std::to_string(pay.sections[0]) + "," +
                                                              std::to_string(pay.sections[1]) + ")");
    EXPECT_EQ(static_cast<long long>(shown[0].rows.size()), both);

    // Cancelled at either chooser: nothing shown, no filter left; a second run works the same.
    for (int cancel : {0, 1}) {
        shown.clear();
        ticked = cancel == 0 ? std::nullopt : std::optional<std::vector<long long>>(std::vector<long long>{pay.sections[0]});
        persons = std::nullopt;
        run->ListaConcedii();
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.filter(), "");
    }
    shown.clear();
    ticked = std::vector<long long>{pay.sections[0]};
    persons = std::vector<long long>{pop};
    run->ListaConcedii();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows.size(), 1u);
}

TEST_F(ListCommandsTest, AFailingLeaveStatementLeavesNoFilterNoTransactionAndNoOpenQuery)
{
    // The engine's split of the certificates missing: the statement fails on the server.
    co().exec("alter function :schema.concedii_lunii_zile(integer, integer) rename to concedii_lunii_zile_x");
    struct Back {
        rr::test::OpenCompany& co;
        ~Back() { co.exec("alter function :schema.concedii_lunii_zile_x(integer, integer) rename to concedii_lunii_zile"); }
    } back{co()};
    for (const auto& sections : {std::vector<long long>{pay.sections[0]}, std::vector<long long>{pay.sections[0], pay.sections[1]}}) {
        ticked = sections;
        persons = std::vector<long long>{pay.people[0]};
        EXPECT_ANY_THROW(run->ListaConcedii());
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.filter(), "");
        // The connection is usable and outside any transaction.
        EXPECT_EQ(query("select current_setting('jit')").text(0, 0), co().scalar("select current_setting('jit')"));
        EXPECT_EQ(query("select count(*) from :schema.sectii").rows(), 1);
    }
}

TEST_F(ListCommandsTest, TheDaysDueFollowTheOwnCountTheHiringAndThePresence)
{
    using rr::statements::LeaveDaysDue;
    using rr::statements::LeaveDaysFacts;
    struct Case {
        int own;
        std::optional<int> hireYear, hireMonth;
        int workingDays;
        double unpaid, unexcusedHours;
        bool presence;
        int want;
    };
    const Case cases[] = {
        {0, 2015, 3, 250, 0, 0, false, 20},     // the legal minimum, a whole year
        {25, 2015, 3, 250, 0, 0, false, 25},    // the own count
        {-3, std::nullopt, std::nullopt, 250, 0, 0, false, 20},
        {0, 2022, 7, 120, 0, 0, false, 10},     // hired in July: six months
        {24, 2022, 7, 120, 0, 0, false, 12},
        {0, 2015, 3, 100, 10, 16, true, 18},    // 88 of 100 days worked: 17.6
        {0, 2015, 3, 100, 0, 0, true, 20},      // medical leave counts as worked
        {0, 2022, 7, 100, 50, 0, true, 5},      // hired in July and half the days absent
        {0, 2015, 3, 0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        LeaveDaysFacts f;
        f.zilecocuvenite = c.own;
        f.hireYear = c.hireYear;
        f.hireMonth = c.hireMonth;
        f.anul = 2022;
        f.workingDaysToDate = c.workingDays;
        f.unpaidDays = c.unpaid;
        f.unexcusedHours = c.unexcusedHours;
        EXPECT_EQ(LeaveDaysDue(f, c.presence), c.want) << c.own << " " << c.workingDays;
    }
}

TEST_F(ListCommandsTest, TheHiredAndDepartedListShowsBothGroupsAndKeepsThoseWithoutSectionOrJob)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const std::string first = std::to_string(anul) + "-" + std::to_string(luna) + "-";
    auto set = [&](long long id, const std::string& sql) {
        co().exec("update :schema.personal set " + sql + " where id = " + std::to_string(id));
    };
    // Nobody else comes or goes in the month.
    co().exec("update :schema.personal set dataangajarii = '2010-01-01', dataplecarii = null");
    set(pay.people[0], "nume = 'ALFA', dataangajarii = '" + first + "02', dataplecarii = '" + first + "20'");
    set(pay.people[1], "nume = 'BETA', dataplecarii = '" + first + "10'");
    set(pay.people[2], "nume = 'GAMA', dataangajarii = '" + first + "05', id_functie = null, idsectie = 999999");
    wantPdf = true;
    run->AngajatiPlecati();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& s = shown[0];
    EXPECT_EQ(s.column("nume"), (std::vector<std::string>{"ALFA", "GAMA", "ALFA", "BETA"}));
    EXPECT_EQ(s.column("angajat"), (std::vector<std::string>{std::to_string(luna), std::to_string(luna),
                                                               std::to_string(luna - 1), std::to_string(luna - 1)}));
    EXPECT_EQ(s.rows[1].at("sectie"), "");
    EXPECT_EQ(s.rows[1].at("denumire"), "");
    EXPECT_EQ(s.rows[0].at("dataplecarii"), "");
    EXPECT_EQ(s.rows[2].at("dataangajarii"), "");
    for (const char* t : {"Persoane angajate/plecate in luna curenta", "Persoane angajate", "Total persoane angajate:",
                          "Persoane plecate", "Total persoane plecate:", "TOTAL GENERAL", "Data angajarii"})
        EXPECT_TRUE(Has(s.pdf, t)) << t;
    EXPECT_FALSE(Has(s.pdf, "Listat la"));
    EXPECT_FALSE(dm().qManevra.active());

    // Only departures, in January, with the print date.
    co().exec("update :schema.personal set dataangajarii = '2010-01-01'");
    co().exec("update :schema.personal set dataplecarii = null");
    dm().setWorkingMonth(1, anul);
    set(pay.people[3], "dataplecarii = '" + std::to_string(anul) + "-01-15'");
    dm().settings.DataPeListe = true;
    shown.clear();
    run->AngajatiPlecati();
    dm().setWorkingMonth(luna, anul);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].rows.size(), 1u);
    EXPECT_EQ(shown[0].rows[0].at("angajat"), "0");
    EXPECT_TRUE(Has(shown[0].pdf, "Total persoane plecate:"));
    EXPECT_FALSE(Has(shown[0].pdf, "Total persoane angajate:"));
    EXPECT_TRUE(Has(shown[0].pdf, "Listat la"));
}

TEST_F(ListCommandsTest, TheDependantsListNumbersTheEmployeesFromOneAtEveryPrint)
{
    const long long a = pay.people[0], b = pay.people[1];
    co().exec("update :schema.personal set nume = 'AAA', prenume = 'UNU' where id = " + std::to_string(a));
    co().exec("update :schema.personal set nume = 'BBB', prenume = 'DOI' where id = " + std::to_string(b));
    co().exec("insert into :schema.sectii (denumire, tip) values ('PASIVA', 0)");
    const std::string passive = co().scalar("select id from :schema.sectii where denumire = 'PASIVA'");
    co().exec("update :schema.personal set idsectie = " + passive + " where id = " + std::to_string(pay.people[2]));
    const std::string ins = "insert into :schema.coasigurati (idpers, tip, esteinintretinere, nume, prenume, cnp) values ";
    co().exec(ins + "(" + std::to_string(a) + ", 2, true, 'AAA', 'COPIL', '5150310123456'), (" + std::to_string(a) +
              ", 1, true, 'AAA', 'SOTIE', '2800101123456'), (" + std::to_string(a) +
              ", 0, false, 'AAA', 'NU', '1700101123456'), (" + std::to_string(b) + ", 0, true, 'BBB', 'MAMA', '2500101123456'), (" +
              std::to_string(pay.people[2]) + ", 2, true, 'PAS', 'IV', '5100101123456')");
    wantPdf = true;
    for (int print = 0; print < 2; ++print) {
        shown.clear();
        run->Intretinuti();
        ASSERT_EQ(shown.size(), 1u);
        const Shown& s = shown[0];
        EXPECT_EQ(s.column("intretinut"), (std::vector<std::string>{"AAA COPIL", "AAA SOTIE", "BBB MAMA"})) << print;
        EXPECT_EQ(s.column("stip"), (std::vector<std::string>{"Copii", "Sot/Sotie", "Alti intretinuti"}));
        EXPECT_EQ(s.labels.at("QRLabel3"), dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " + std::to_string(dm().anulCurent));
        // AAA is 1, BBB is 2, each once.
        EXPECT_TRUE(Has(s.pdf, "1 AAA UNU")) << s.pdf;
        EXPECT_TRUE(Has(s.pdf, "2 BBB DOI"));
        EXPECT_FALSE(Has(s.pdf, "3 "));
    }
    using rr::statements::AgeFromCnp;
    struct Case {
        const char* cnp;
        int luna, anul;
        int years, months;
    };
    for (const Case c : {Case{"5150310123456", 2, 2025, 9, 11}, Case{"5150310123456", 3, 2025, 10, 0},
                         Case{"2800101123456", 12, 2024, 44, 11}, Case{"1991231123456", 1, 2000, 0, 1}}) {
        const auto age = AgeFromCnp(c.cnp, c.luna, c.anul);
        ASSERT_TRUE(age) << c.cnp;
        EXPECT_EQ(age->years, c.years) << c.cnp << " " << c.luna;
        EXPECT_EQ(age->months, c.months) << c.cnp << " " << c.luna;
    }
    EXPECT_FALSE(AgeFromCnp("abc", 1, 2020));
}

TEST_F(ListCommandsTest, TheSickPaySheetAsksWhichLeaveAndGivesTheQueryItsTextBack)
{
    auto& q = co().modules().extra_dm().qCalculStatMedicale;
    const std::string before = q.sql();
    for (bool yes : {true, false}) {
        shown.clear();
        questions.clear();
        answer = yes;
        run->ConcediiMedicale();
        EXPECT_EQ(questions, std::vector<std::string>{"Doriti doar concediile suportate din asigurari?"});
        ASSERT_EQ(shown.size(), 1u) << yes;
        EXPECT_EQ(q.sql(), before);
        EXPECT_FALSE(q.active());
        EXPECT_EQ(shown[0].labels["QRLabel26"], dm().numeLuni.at(std::size_t(dm().lunaCurenta)));
        EXPECT_EQ(shown[0].labels["QRLabel27"], "- " + std::to_string(dm().anulCurent));
        EXPECT_FALSE(shown[0].translated);
    }
    // The company's switch of its lists offers the English labels for the sheet's preview.
    co().exec("insert into :schema.alteconfigurari (nume, valoare) values ('comutatorLimbaRapoarte', '1')");
    shown.clear();
    run->ConcediiMedicale();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].translated);
    co().exec("delete from :schema.alteconfigurari where nume = 'comutatorLimbaRapoarte'");
}

TEST_F(ListCommandsTest, TheHeadCountTakesTheSavedFiguresAndComputesTheOthersFromThePayLines)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    // The working month as its pay lines give it: each person's share of the month employed
    // times his share of a full-time norm.
    co().exec("update :schema.parametri set nr_mediu = null where anul = " + std::to_string(anul));
    auto want = query("select round(sum(least(1, :schema.zile_lucratoare(greatest(make_date($2, $1, 1), pe.dataangajarii),"
                      " least((make_date($2, $1, 1) + interval '1 month - 1 day')::date, pe.dataplecarii))::numeric"
                      " / pa.zilelucratoare) * least(1, pe.orepezi / pe.orenormale)), 2)"
                      " from :schema.salarizare s join :schema.personal pe on pe.id = s.idpers"
                      " join :schema.parametri pa on pa.luna = s.luna and pa.anul = s.anul where s.luna = $1 and s.anul = $2",
                      {month(), year()});
    HeadCount c = ReadHeadCount(dm());
    ASSERT_EQ(c.months.size(), std::size_t(luna));
    EXPECT_FALSE(c.months.back().saved);
    EXPECT_EQ(c.months.back().value, *rr::Decimal::parse(want.text(0, 0)));
    // A part-time contract counts its share only.
    EXPECT_LT(c.months.back().value, rr::Decimal::fromInt(co().count("salarizare", "luna = " + std::to_string(luna) +
                                                                                           " and anul = " + std::to_string(anul))));
    // A saved figure stands as saved.
    co().exec("update :schema.parametri set nr_mediu = 7 where luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul));
    c = ReadHeadCount(dm());
    EXPECT_TRUE(c.months.back().saved);
    EXPECT_EQ(c.months.back().value.toString(2), "7.00");
    rr::Decimal sum;
    for (const auto& m : c.months) sum += m.value;
    EXPECT_EQ(c.average, (sum / rr::Decimal::fromInt(luna)).round(2));
}

TEST_F(ListCommandsTest, TheCashListPrintsItsHeadingsTotalsAndTheSignatureBlockOfNinetyCharacters)
{
    // Every rest paid in cash: no card accounts.
    co().exec("delete from :schema.conturilabanci");
    rr::payroll::OtherStatements other(dm(), co().modules().extra_dm());
    std::vector<std::string> pdfs;
    std::vector<std::size_t> rows;
    other.preview = [&](rr::preview::Report& r) {
        pdfs.push_back(PdfOf(r));
        std::size_t n = 0;
        for (r.dataset()->first(); !r.dataset()->eof(); r.dataset()->next()) ++n;
        rows.push_back(n);
        return 1;
    };
    // Three and two persons in two sections.
    co().exec("update :schema.personal set idsectie = " + std::to_string(pay.sections[2]) + " where id in (" +
              std::to_string(pay.people[0]) + "," + std::to_string(pay.people[4]) + "," + std::to_string(pay.people[5]) + ")");
    other.prompts.sections = [&] { return std::optional<std::vector<long long>>(std::vector<long long>{pay.sections[0], pay.sections[1]}); };
    // The signers: three, then four.
    for (int signers : {3, 4}) {
        co().exec("delete from :schema.responsabili");
        for (int i = 0; i < signers; ++i)
            co().exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(pay.people[std::size_t(4 + i)]) +
                      ", 0)");
        dm().tresponsabili.refresh();
        other.ListaLichidare();
    }
    ASSERT_EQ(pdfs.size(), 2u);
    const std::string& pdf = pdfs[0];
    for (const char* t : {"LISTA PLATA CASIERIE", "Nr.crt", "Nume", "CNP", "Functie", "Rest de plata", "Semnatura", "TOTAL",
                          "Total general", "Pagina:", "..................", "Intocmit",
                          "Certificam corectitudinea si exactitatea datelor,"})
        EXPECT_TRUE(Has(pdf, t)) << t;
    EXPECT_EQ(rows[0], 5u);
    std::size_t totals = 0;
    for (std::size_t at = 0; (at = pdf.find("TOTAL", at)) != std::string::npos; ++at) ++totals;
    EXPECT_EQ(totals, 2u);
    // The block from the signers: columns of 90 / 3 = 30 and 90 / 4 = 22 characters.
    auto composed = [&] {
        return rr::preview::SignatureBlockOf(dm(), rr::statements::TqrListaPlata::kSignatureWidth).names.size();
    };
    EXPECT_EQ(composed(), 88u);
    co().exec("delete from :schema.responsabili where idpers = " + std::to_string(pay.people[7]));
    dm().tresponsabili.refresh();
    EXPECT_EQ(composed(), 90u);
    EXPECT_TRUE(Has(pdfs[1], "Intocmit"));
}

// ---- The bonus statements

TEST(BonusStatementsBlock, TheEmployerShareIsTheRateOfTheTotalPlusAHalfTheFractionDropped)
{
    struct Case {
        const char* rate;
        long long total;
        long long want;
    };
    for (const Case c : {Case{"0.5", 10000, 50}, Case{"0.25", 10001, 25}, Case{"0.25", 10300, 26}, Case{"0", 10300, 0},
                         Case{"2.25", 0, 0}, Case{"15.8", 1234, 195}})
        EXPECT_EQ(rr::payschemes::EmployerShare(*rr::Decimal::parse(c.rate), c.total), rr::Decimal::fromInt(c.want))
            << c.rate << " x " << c.total;
}

class BonusListsTest : public ListCommandsTest {
protected:
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        run->prompts.payment = [this]() -> std::optional<int> {
            ++asked["payment"];
            return payment;
        };
        run->prompts.error = [this](const std::string& text) { errors.push_back(text); };
        // The first person of the first section: a bonus the calculation has not taxed, no
        // unemployment contribution, two cards holding part of it.
        first = pay.people[0];
        co().exec("update :schema.salarizare set primabruta = 1234, prima_somaj = 0, prima_cas = 0, prima_sanatate = 0,"
                  " prima_impozit = 0, primaneta = 0 where idpers = " + std::to_string(first));
        co().exec("update :schema.personal set platestesomaj = false where id = " + std::to_string(first));
        // The second: the bonus the calculation taxed and stored.
        co().exec("update :schema.salarizare set primabruta = 300, prima_somaj = 0, prima_cas = 75, prima_sanatate = 30,"
                  " prima_impozit = 20, primaneta = 175 where idpers = " + std::to_string(pay.people[1]));
        co().exec("delete from :schema.conturilabanci where idpers = " + std::to_string(first));
        for (const char* sum : {"100", "250"})
            co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, nr_cont, sumaprima) values (" +
                      std::to_string(first) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) +
                      ", " + std::to_string(pay.banks[0]) + ", 'RO49AAAA" + sum + "', " + sum + ")");
    }
    // The rows of the month's pay lines with a bonus in a section.
    std::vector<std::string> bonusPeople(long long section)
    {
        auto r = query("select p.id from :schema.personal p join :schema.salarizare s on s.idpers = p.id and s.luna = $2"
                       " and s.anul = $3 where p.idsectie = $1 and s.primabruta > 0 order by p.nume, p.prenume, p.id",
                       {Value(section), month(), year()});
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }
    std::string rate(const char* column)
    {
        return query(std::string("select coalesce(") + column + ", 0) from :schema.parametri where luna = $1 and anul = $2",
                     {month(), year()}).text(0, 0);
    }
    rr::Decimal lei(const std::string& sql)
    {
        return *rr::Decimal::parse(query(sql, {month(), year()}).text(0, 0));
    }

    long long first = 0;
    std::optional<int> payment = 0;
    std::vector<std::string> errors;
};

TEST_F(BonusListsTest, TheStoredBonusSheetTaxesTheBonusAloneOrKeepsTheCalculatedFigures)
{
    auto r = query("select * from :schema.calcul_stat_suma($1, $2, $3, 0, 0, 0, 0, 0) where prima > 0",
                   {Value(pay.sections[0]), month(), year()});
    std::vector<std::string> ids;
    for (int i = 0; i < r.rows(); ++i) ids.push_back(r.text(i, r.columnIndex("idpers")));
    EXPECT_EQ(ids, bonusPeople(pay.sections[0]));
    bool seenFirst = false, seenStored = false;
    for (int i = 0; i < r.rows(); ++i) {
        auto at = [&](const char* c) { return *rr::Decimal::parse(r.text(i, r.columnIndex(c))); };
        EXPECT_EQ(at("prima_nete"), at("prima") - at("prima_somaj") - at("prima_cas") - at("prima_sanatate") - at("prima_impozit"));
        if (std::stoll(r.text(i, r.columnIndex("idpers"))) == first) {
            seenFirst = true;
            // Computed at the month's rates, no unemployment contribution, tax on the rest.
            const rr::Decimal cas = lei("select :schema.rotunjire_lei(1234 * procentcasangajat / 100) from :schema.parametri where luna = $1 and anul = $2");
            const rr::Decimal cass = lei("select :schema.rotunjire_lei(1234 * procentcassangajat / 100) from :schema.parametri where luna = $1 and anul = $2");
            const rr::Decimal tax = lei("select :schema.rotunjire_lei((1234 - :schema.rotunjire_lei(1234 * procentcasangajat / 100)"
                                        " - :schema.rotunjire_lei(1234 * procentcassangajat / 100)) * procentimpozit / 100)"
                                        " from :schema.parametri where luna = $1 and anul = $2");
            EXPECT_EQ(at("prima"), rr::Decimal::fromInt(1234));
            EXPECT_EQ(at("prima_somaj"), rr::Decimal());
            EXPECT_EQ(at("prima_cas"), cas);
            EXPECT_EQ(at("prima_sanatate"), cass);
            EXPECT_EQ(at("prima_impozit"), tax);
            EXPECT_EQ(at("prima_card"), rr::Decimal::fromInt(350));
        } else {
            // The figures the bonus calculation stored on the pay line.
            seenStored = true;
            EXPECT_EQ(at("prima_cas"), rr::Decimal::fromInt(75));
            EXPECT_EQ(at("prima_sanatate"), rr::Decimal::fromInt(30));
            EXPECT_EQ(at("prima_impozit"), rr::Decimal::fromInt(20));
            EXPECT_EQ(at("prima_nete"), rr::Decimal::fromInt(175));
        }
    }
    EXPECT_TRUE(seenFirst);
    EXPECT_TRUE(seenStored);
    // The summary is the sheet summed per section.
    auto c = query("select idsectie, prima, prima_nete, prima_card from :schema.calcul_centralizator_prime($1, $2, 0, 0, 0)"
                   " order by idsectie", {month(), year()});
    ASSERT_GT(c.rows(), 1);
    for (int i = 0; i < c.rows(); ++i) {
        auto s = query("select sum(prima), sum(prima_nete), sum(prima_card) from :schema.calcul_stat_suma($1, $2, $3, 0, 0, 0, 0, 0)"
                       " where prima > 0", {Value(std::stoll(c.text(i, 0))), month(), year()});
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rr::Decimal::parse(c.text(i, k + 1)), rr::Decimal::parse(s.text(0, k)));
    }
}

TEST_F(BonusListsTest, TheBonusStatementListsByPaymentWayAndPrintsTheTotalsOfItsRows)
{
    auto& extra = co().modules().extra_dm();
    struct Case {
        bool primeAvans;
        int payment;
        const char* suffix;
    };
    for (const Case c : {Case{true, 2, " - prin banca"}, Case{true, 0, ""}, Case{false, 1, " - casierie"}}) {
        shown.clear();
        questions.clear();
        dm().settings.PrimeAvans = c.primeAvans;
        payment = c.payment;
        ticked = std::vector<long long>{pay.sections[0], pay.sections[1]};
        wantPdf = true;
        run->StatPrime();
        ASSERT_EQ(shown.size(), 2u) << c.payment;
        EXPECT_EQ(questions, std::vector<std::string>{kTransferQuestion});
        for (std::size_t k = 0; k < 2; ++k) {
            const Shown& s = shown[k];
            EXPECT_EQ(s.form, "qrStatPrime");
            const std::string name = query("select denumire from :schema.sectii where id = $1", {Value(pay.sections[k])}).text(0, 0);
            EXPECT_EQ(s.labels.at("QRLabel2"), "Sectia  " + name + c.suffix);
            EXPECT_EQ(s.labels.at("QRLabel9"), "pentru luna  " + dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " +
                                                   std::to_string(dm().anulCurent));
            if (c.payment == 2) {
                for (const auto& r : s.rows) EXPECT_GT(*rr::Decimal::parse(r.at("prima_card")), rr::Decimal());
                EXPECT_EQ(s.rows.size(), k == 0 ? 1u : 0u);
            } else {
                EXPECT_EQ(s.column("idpers"), bonusPeople(pay.sections[k]));
            }
            if (!c.primeAvans) {
                for (const auto& r : s.rows) EXPECT_EQ(r.at("prima_card"), "0");
            }
            if (s.rows.empty()) continue;
            const rr::Decimal net = s.total("prima_nete"), card = s.total("prima_card");
            EXPECT_TRUE(Has(s.pdf, "STAT PLATA PRIME")) << s.pdf;
            EXPECT_TRUE(Has(s.pdf, "Total:"));
            for (const char* col : {"prima", "prima_cas", "prima_sanatate", "prima_impozit", "prima_nete"})
                EXPECT_TRUE(Has(s.pdf, s.total(col).toString(0))) << col << "\n" << s.pdf;
            EXPECT_TRUE(Has(s.pdf, (net - card).toString(0)));
            EXPECT_TRUE(Has(s.pdf, "..............."));
        }
        EXPECT_TRUE(boundTextBack(extra.qStatPrime)) << extra.qStatPrime.sql();
    }
    // The first section, PrimeAvans on, any way: the first person's row, card 350, rest plata
    // printed as net less card.
    dm().settings.PrimeAvans = true;
    payment = 0;
    ticked = std::vector<long long>{pay.sections[0]};
    shown.clear();
    run->StatPrime();
    ASSERT_EQ(shown.size(), 1u);
    bool found = false;
    for (const auto& r : shown[0].rows)
        if (r.at("idpers") == std::to_string(first)) {
            found = true;
            EXPECT_EQ(r.at("prima_card"), "350");
            EXPECT_TRUE(Has(shown[0].pdf, (*rr::Decimal::parse(r.at("prima_nete")) - rr::Decimal::fromInt(350)).toString(0)));
        }
    EXPECT_TRUE(found);
    // A cancelled payment choice prints nothing and leaves the query bound.
    payment = std::nullopt;
    shown.clear();
    run->StatPrime();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(boundTextBack(extra.qStatPrime));
}

TEST_F(BonusListsTest, TheTransferWritesTheStatementsNetOrNothingOfTheSection)
{
    dm().settings.PrimeAvans = true;
    answer = true;
    payment = 0;
    ticked = std::vector<long long>{pay.sections[0]};
    auto netOf = [&](const std::string& id) {
        return query("select primaneta from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                     {Value(std::stoll(id)), month(), year()}).text(0, 0);
    };
    // A trigger failing on the second person listed: nothing of the section written, the
    // person named.
    const std::vector<std::string> people = bonusPeople(pay.sections[0]);
    ASSERT_GE(people.size(), 2u);
    co().exec("create function :schema.refuza_prima() returns trigger language plpgsql as $$ begin "
              "if new.idpers = " + people[1] + " then raise exception 'prima refuzata'; end if; return new; end $$");
    co().exec("create trigger refuza_prima before update on :schema.salarizare for each row execute function :schema.refuza_prima()");
    std::vector<std::string> before;
    for (const auto& id : people) before.push_back(netOf(id));
    run->StatPrime();
    ASSERT_EQ(errors.size(), 1u);
    const std::string second = query("select nume || ' ' || prenume from :schema.personal where id = $1", {Value(std::stoll(people[1]))}).text(0, 0);
    EXPECT_TRUE(Has(errors[0], second)) << errors[0];
    for (std::size_t i = 0; i < people.size(); ++i) EXPECT_EQ(netOf(people[i]), before[i]);
    co().exec("drop trigger refuza_prima on :schema.salarizare");

    // Written: each listed person's primaneta is the statement's prima_nete.
    shown.clear();
    errors.clear();
    run->StatPrime();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(shown.size(), 1u);
    for (const auto& r : shown[0].rows) EXPECT_EQ(rr::Decimal::parse(netOf(r.at("idpers"))), rr::Decimal::parse(r.at("prima_nete")));
    EXPECT_NE(netOf(std::to_string(first)), "0");

    // A visitor is not asked and nothing is written; the statement still prints.
    co().exec("update :schema.salarizare set primaneta = 0 where idpers = " + std::to_string(first));
    const bool guest = dm().guest, admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    questions.clear();
    shown.clear();
    run->StatPrime();
    dm().guest = guest;
    dm().administrare = admin;
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(netOf(std::to_string(first)), "0");
}

TEST_F(BonusListsTest, TheBonusSummaryAddsTheEmployerContributionsOnTheTotalGross)
{
    auto& extra = co().modules().extra_dm();
    for (const bool primeAvans : {true, false}) {
        shown.clear();
        dm().settings.PrimeAvans = primeAvans;
        wantPdf = true;
        run->CentralizatorPrime();
        ASSERT_EQ(shown.size(), 1u);
        const Shown& s = shown[0];
        EXPECT_EQ(s.form, "qrCentralizatorPrime");
        EXPECT_EQ(s.labels.at("QRLabel9"), dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " - " + std::to_string(dm().anulCurent));
        auto names = query("select distinct se.denumire from :schema.salarizare s join :schema.personal p on p.id = s.idpers"
                           " join :schema.sectii se on se.id = p.idsectie where s.luna = $1 and s.anul = $2 and s.primabruta > 0"
                           " order by 1", {month(), year()});
        ASSERT_EQ(int(s.rows.size()), names.rows());
        for (int i = 0; i < names.rows(); ++i) EXPECT_EQ(s.rows[std::size_t(i)].at("denumire"), names.text(i, 0));
        const rr::Decimal gross = lei("select sum(primabruta) from :schema.salarizare where luna = $1 and anul = $2");
        EXPECT_EQ(s.total("prima"), gross);
        EXPECT_TRUE(Has(s.pdf, "CENTRALIZATOR PRIME"));
        EXPECT_TRUE(Has(s.pdf, "TOTAL GENERAL"));
        EXPECT_TRUE(Has(s.pdf, "Viramente"));
        EXPECT_TRUE(Has(s.pdf, gross.toString(0)));
        EXPECT_TRUE(Has(s.pdf, (s.total("prima_nete") - s.total("prima_card")).toString(0)));
        // The block: each rate of the month on B, the engine's total gross.
        const long long b = gross.round(0).raw() / rr::Decimal::kOne;
        for (const auto& l : rr::payschemes::kEmployerLines) {
            const rr::Decimal r = *rr::Decimal::parse(rate(l.rate));
            EXPECT_EQ(s.labels.at(l.percentLabel), r.toString() + " %") << l.label;
            EXPECT_EQ(s.labels.at(l.amountLabel), " = " + rr::payschemes::EmployerShare(r, b).toString(0)) << l.label;
            EXPECT_TRUE(Has(s.pdf, l.label)) << l.label;
        }
        EXPECT_TRUE(boundTextBack(extra.qCentralizatorPrime));
    }
}

TEST_F(BonusListsTest, TheBonusPayslipsAreOfTheSectionsOrOfThePersonsChosenInOne)
{
    auto& extra = co().modules().extra_dm();
    dm().settings.PrimeAvans = true;
    wantPdf = true;
    // Two sections: the persons with a bonus of each.
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1]};
    run->FluturasiPrime();
    ASSERT_EQ(shown.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(shown[k].form, "qrFluturasPrime");
        EXPECT_EQ(shown[k].column("idpers"), bonusPeople(pay.sections[k]));
        EXPECT_EQ(shown[k].labels.at("QRLabel7"), dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " + std::to_string(dm().anulCurent));
        EXPECT_TRUE(Has(shown[k].pdf, "Decupati aici"));
        for (const auto& r : shown[k].rows) EXPECT_TRUE(Has(shown[k].pdf, r.at("prima_nete")));
    }
    EXPECT_EQ(asked["persons"], 0);
    EXPECT_TRUE(boundTextBack(extra.qStatPrime));
    // One section, two persons ticked, one of them without a bonus: two payslips.
    const std::string none = query("select p.id from :schema.personal p join :schema.salarizare s on s.idpers = p.id"
                                   " and s.luna = $2 and s.anul = $3 where p.idsectie = $1 and s.primabruta = 0 limit 1",
                                   {Value(pay.sections[0]), month(), year()}).text(0, 0);
    ASSERT_FALSE(none.empty());
    shown.clear();
    ticked = std::vector<long long>{pay.sections[0]};
    persons = std::vector<long long>{first, std::stoll(none)};
    run->FluturasiPrime();
    EXPECT_EQ(asked["persons"], 1);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].rows.size(), 2u);
    for (const auto& r : shown[0].rows)
        if (r.at("idpers") == none) {
            EXPECT_EQ(r.at("prima"), "0");
        }
    EXPECT_TRUE(boundTextBack(extra.qStatPrime)) << extra.qStatPrime.sql();
    EXPECT_FALSE(dm().tPersonal.filtered());
    // The statement after it still lists the section's bonuses.
    shown.clear();
    payment = 0;
    run->StatPrime();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].column("idpers"), bonusPeople(pay.sections[0]));
}

TEST_F(BonusListsTest, TheIncentiveStatementsSummaryAndPayslipsAreTheStoredIncentives)
{
    auto& extra = co().modules().extra_dm();
    // Incentives for two persons of each of two sections; the second of the first has no tax;
    // the first is paid 40 on a card.
    const long long a = pay.people[0], b = pay.people[1];
    auto section1 = query("select id from :schema.personal where idsectie = $1 order by id limit 2", {Value(pay.sections[1])});
    const long long c = std::stoll(section1.text(0, 0)), d = std::stoll(section1.text(1, 0));
    struct Inc {
        long long id;
        int gross, cas, cass, tax;
    };
    for (const Inc i : {Inc{a, 1000, 250, 100, 65}, Inc{b, 400, 100, 40, 0}, Inc{c, 700, 175, 70, 46}, Inc{d, 0, 0, 0, 0}})
        co().exec("update :schema.salarizare set stimulente = " + std::to_string(i.gross) + ", stimulente_somaj = 0,"
                  " stimulente_cas = " + std::to_string(i.cas) + ", stimulente_sanatate = " + std::to_string(i.cass) +
                  ", stimulente_impozit = " + std::to_string(i.tax) + ", stimulente_nete = " +
                  std::to_string(i.gross - i.cas - i.cass - i.tax) + " where idpers = " + std::to_string(i.id));
    co().exec("update :schema.conturilabanci set sumastimulent = 40 where nr_cont = 'RO49AAAA100' and idpers = " + std::to_string(a));
    wantPdf = true;
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1]};
    run->StatStimulente();
    ASSERT_EQ(shown.size(), 2u);
    auto ids = [](const Shown& s) {
        std::set<std::string> out;
        for (const auto& r : s.rows) out.insert(r.at("idpers"));
        return out;
    };
    EXPECT_EQ(ids(shown[0]), (std::set<std::string>{std::to_string(a), std::to_string(b)}));
    EXPECT_EQ(ids(shown[1]), (std::set<std::string>{std::to_string(c)}));
    EXPECT_EQ(shown[0].form, "qrStatStimulente");
    const std::string name0 = query("select denumire from :schema.sectii where id = $1", {Value(pay.sections[0])}).text(0, 0);
    EXPECT_EQ(shown[0].labels.at("QRLabel2"), "Sectia  " + name0);
    EXPECT_EQ(shown[0].total("stimulente"), rr::Decimal::fromInt(1400));
    EXPECT_EQ(shown[0].total("stimulente_card"), rr::Decimal::fromInt(40));
    EXPECT_TRUE(Has(shown[0].pdf, "STAT PLATA STIMULENTE"));
    EXPECT_TRUE(Has(shown[0].pdf, "1400"));
    EXPECT_TRUE(Has(shown[0].pdf, "805"));   // net 585 + 260, less the card's 40
    EXPECT_TRUE(boundTextBack(extra.qStatStimulente));

    // Payslips: only the persons whose incentive tax is above 0; the statement afterwards
    // sees every row again.
    shown.clear();
    run->FluturasiStimulente();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].form, "qrFluturasStimulente");
    EXPECT_EQ(ids(shown[0]), (std::set<std::string>{std::to_string(a)}));
    EXPECT_TRUE(Has(shown[0].pdf, "Decupati aici"));
    EXPECT_TRUE(Has(shown[0].pdf, "585"));
    EXPECT_FALSE(extra.qStatStimulente.filtered());
    EXPECT_TRUE(boundTextBack(extra.qStatStimulente));
    shown.clear();
    run->StatStimulente();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows.size(), 2u);

    // The summary: one row per section, the block on B = 2100.
    shown.clear();
    run->CentralizatorStimulente();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].form, "qrCentralizatorStimulente");
    EXPECT_EQ(shown[0].rows.size(), 2u);
    EXPECT_EQ(shown[0].total("stimulente"), rr::Decimal::fromInt(2100));
    EXPECT_TRUE(Has(shown[0].pdf, "CENTRALIZATOR STIMULENTE"));
    EXPECT_TRUE(Has(shown[0].pdf, "2100"));
    EXPECT_EQ(shown[0].labels.at("QRLabel9"), dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " - " + std::to_string(dm().anulCurent));
    const rr::Decimal cam = *rr::Decimal::parse(rate("procentcam"));
    EXPECT_EQ(shown[0].labels.at("sumacam"), " = " + rr::payschemes::EmployerShare(cam, 2100).toString(0));
    EXPECT_TRUE(boundTextBack(extra.qCentralizatorStimulente));
}

TEST_F(BonusListsTest, TheHolidayBonusStatementListsTheHolidayBonusesOfEachSectionWithoutAQuestion)
{
    auto& extra = co().modules().extra_dm();
    wantPdf = true;
    for (const bool primeAvans : {false, true}) {
        dm().settings.PrimeAvans = primeAvans;
        shown.clear();
        questions.clear();
        ticked = std::vector<long long>{pay.sections[0], pay.sections[1], pay.sections[2]};
        run->StatPrimeVacanta();
        EXPECT_TRUE(questions.empty());
        ASSERT_EQ(shown.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            const Shown& s = shown[k];
            EXPECT_EQ(s.labels.at("titlu"), "Stat prime  de vacanta");
            const std::string name = query("select denumire from :schema.sectii where id = $1", {Value(pay.sections[k])}).text(0, 0);
            EXPECT_EQ(s.labels.at("QRLabel2"), "Sectia  " + name);
            const rr::Decimal want = lei("select coalesce(sum(s.primavacanta), 0) from :schema.salarizare s join :schema.personal p"
                                         " on p.id = s.idpers where s.luna = $1 and s.anul = $2 and p.idsectie = " +
                                         std::to_string(pay.sections[k]));
            EXPECT_EQ(s.total("prima"), want) << k;
            for (const auto& r : s.rows) EXPECT_GT(*rr::Decimal::parse(r.at("prima")), rr::Decimal());
            if (!s.rows.empty()) {
                EXPECT_TRUE(Has(s.pdf, "Stat prime  de vacanta") || Has(s.pdf, "Stat prime de vacanta")) << s.pdf;
                EXPECT_TRUE(Has(s.pdf, want.toString(0)));
            }
        }
        EXPECT_TRUE(boundTextBack(extra.qStatPrime));
    }
    // A cancelled chooser prints nothing; the query is bound again; the next statement's title
    // is its own.
    ticked = std::nullopt;
    shown.clear();
    run->StatPrimeVacanta();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(boundTextBack(extra.qStatPrime));
    ticked = std::vector<long long>{pay.sections[0]};
    payment = 0;
    run->StatPrime();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at("titlu"), "STAT PLATA PRIME");
}

TEST_F(BonusListsTest, TheChangedBonusesListHasTheNewAndChangedPercentagesOfTheBonusBySection)
{
    const long long spor = std::stoll(co().scalar("select min(id) from :schema.sporuri"));
    const std::string sporName = co().scalar("select denumire from :schema.sporuri where id = " + std::to_string(spor));
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    // January against December of the year before.
    dm().setWorkingMonth(1, anul);
    // The previous months are closed: their rows are laid in past the closed-month check.
    co().exec("alter table :schema.persoanesporuri disable trigger user");
    co().exec("delete from :schema.persoanesporuri where idspor = " + std::to_string(spor));
    auto add = [&](long long who, int m, int y, const char* procent) {
        co().exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor, procent) values (" + std::to_string(who) + ", " +
                  std::to_string(m) + ", " + std::to_string(y) + ", " + std::to_string(spor) + ", " + procent + ")");
    };
    auto section1 = query("select id from :schema.personal where idsectie = $1 order by id", {Value(pay.sections[1])});
    const long long a = pay.people[0], b = pay.people[1], c = pay.people[2], d = std::stoll(section1.text(0, 0)),
                    e = std::stoll(section1.text(1, 0)), f = std::stoll(section1.text(2, 0));
    add(a, 12, anul - 1, "10");  add(a, 1, anul, "15");                        // changed: listed
    add(b, 12, anul - 1, "10");  add(b, 1, anul, "10");                        // unchanged
    add(c, 12, anul - 1, "10");                                                // dropped
    add(d, 1, anul, "5");                                                      // first time: listed
    add(e, 12, anul - 1, "7");   add(e, 1, anul, "7");  add(e, 1, anul, "7");  // two rows of one bonus
    add(f, 12, anul - 1, "NULL"); add(f, 1, anul, "8");                        // a NULL before: listed
    add(a, 1, anul - 1, "99");                                                 // another month: not compared
    co().exec("alter table :schema.persoanesporuri enable trigger user");
    dm().tSporuri.refresh();
    ListPrompts::BonusType chosen{spor, sporName};
    run->prompts.bonusType = [&] { return std::optional<ListPrompts::BonusType>(chosen); };
    wantPdf = true;
    run->ListaSporuriModificate();
    dm().setWorkingMonth(luna, anul);
    ASSERT_EQ(shown.size(), 1u);
    const Shown& s = shown[0];
    EXPECT_EQ(s.form, "qrListaVechime");
    std::vector<std::string> marci;
    for (const auto& r : s.rows) marci.push_back(r.at("marca") + "=" + r.at("procent"));
    auto marca = [&](long long id) { return co().scalar("select marca from :schema.personal where id = " + std::to_string(id)); };
    EXPECT_EQ(marci, (std::vector<std::string>{marca(a) + "=15", marca(d) + "=5", marca(f) + "=8"}));
    const std::string s0 = co().scalar("select denumire from :schema.sectii where id = " + std::to_string(pay.sections[0]));
    const std::string s1 = co().scalar("select denumire from :schema.sectii where id = " + std::to_string(pay.sections[1]));
    EXPECT_EQ(s.rows[0].at("denumire"), s0);
    EXPECT_EQ(s.rows[1].at("denumire"), s1);
    EXPECT_EQ(s.labels.at("QRLabel2"), sporName + "   -    " + dm().numeLuni.at(1) + " " + std::to_string(anul));
    EXPECT_TRUE(Has(s.pdf, "Persoane cu sporul modificat"));
    EXPECT_TRUE(Has(s.pdf, s0));
    EXPECT_TRUE(Has(s.pdf, s1));
    EXPECT_LT(s.pdf.find(s0), s.pdf.find(s1));
    // Cancelled: nothing.
    shown.clear();
    run->prompts.bonusType = [] { return std::optional<ListPrompts::BonusType>(); };
    run->ListaSporuriModificate();
    EXPECT_TRUE(shown.empty());
}

TEST_F(BonusListsTest, TheUntaxedBonusStatementHasTheCardPartsAndTheRestOfEachPerson)
{
    // The first person: 500 untaxed, wholly on two cards (100 + 400); the second 300, none on a
    // card; the third 0, not listed.
    const long long a = pay.people[0], b = pay.people[1], c = pay.people[2];
    co().exec("update :schema.salarizare set primaneimpozabila = case idpers when " + std::to_string(a) + " then 500 when " +
              std::to_string(b) + " then 300 else 0 end where luna = " + std::to_string(dm().lunaCurenta) + " and anul = " +
              std::to_string(dm().anulCurent));
    co().exec("update :schema.conturilabanci set sumaprima_neimpozabila = case when nr_cont = 'RO49AAAA100' then 100 else 400 end"
              " where idpers = " + std::to_string(a));
    co().exec("update :schema.conturilabanci set sumaprima_neimpozabila = 0 where idpers = " + std::to_string(c));
    wantPdf = true;
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1]};
    run->StatPrimeNeimpozabile();
    ASSERT_EQ(shown.size(), 2u);
    const Shown& s = shown[0];
    EXPECT_EQ(s.form, "qrStatPrimeNeimpozabile");
    std::map<std::string, std::string> rest, card;
    for (const auto& r : s.rows) {
        rest[r.at("idpers")] = r.at("rest");
        card[r.at("idpers")] = r.at("primaneimpozabilacard");
    }
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[std::to_string(a)], "0");
    EXPECT_EQ(card[std::to_string(a)], "500");
    EXPECT_EQ(rest[std::to_string(b)], "300");
    EXPECT_EQ(card[std::to_string(b)], "0");
    EXPECT_TRUE(shown[1].rows.empty());
    const std::string name0 = query("select denumire from :schema.sectii where id = $1", {Value(pay.sections[0])}).text(0, 0);
    EXPECT_EQ(s.labels.at("QRLabel2"), "Sectia  " + name0);
    EXPECT_TRUE(Has(s.pdf, "800"));
    EXPECT_TRUE(Has(s.pdf, "Rest plata"));
}

class PdfRunner : public rr::preview::ReportRunner {
public:
    std::string pdf;
    int shown = 0;
    void ShowReport() override
    {
        ++shown;
        rp()->writePdf(pdf);
    }
};

TEST_F(BonusListsTest, TheSecondedListHasTheSecondmentsOfTheMonthOnlyWhenTheCompanyIsUnderTheFacility)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const std::string d1 = std::to_string(anul) + "-" + std::to_string(luna) + "-01";
    std::vector<std::string> messages;
    run->prompts.message = [&](const std::string& t) { messages.push_back(t); };
    std::vector<std::map<std::string, std::string>> rows;
    PdfRunner runner;
    runner.caleRapoarte = std::string(RIRADUR_BINARY_DIR) + "/dist/rapoarte/";
    runner.pdf = (std::filesystem::temp_directory_path() / ("lst-" + std::to_string(::getpid()) + "-detasati.pdf")).string();
    run->runReport = [&](const std::string& file, rr::data::Dataset* ds, const std::string&) {
        EXPECT_EQ(file, "lista_detasati_v20200302.fr3");
        for (ds->first(); !ds->eof(); ds->next()) {
            std::map<std::string, std::string> row;
            for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
            rows.push_back(std::move(row));
        }
        rr::preview::RunReport(runner, file, {ds});
    };
    // Not under the facility: the message, nothing run.
    co().exec("update :schema.parametri set intraoug144 = false where luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul));
    run->ListaDetasati();
    EXPECT_EQ(messages, std::vector<std::string>{kNotSecondingText});
    // Under it, no secondment: the other message.
    co().exec("update :schema.parametri set intraoug144 = true where luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul));
    messages.clear();
    run->ListaDetasati();
    EXPECT_EQ(messages, std::vector<std::string>{kNoSecondedText});
    // a: from the 20th of the previous month to the 1st: listed, its country's newest name;
    // b: ending on the previous month's last day: not; c: listed but no pay line: not.
    co().exec("insert into public.tari (cod, vers, denumire) values ('ZZ', 1, 'TARA VECHE'), ('ZZ', 2, 'TARA NOUA')");
    const long long a = pay.people[0], b = pay.people[1], c = pay.people[2];
    co().exec("update :schema.salarizare set zile_detasare = 1 where idpers = " + std::to_string(a));
    co().exec("delete from :schema.salarizare where idpers = " + std::to_string(c) + " and luna = " + std::to_string(luna) +
              " and anul = " + std::to_string(anul));
    auto second = [&](long long who, const std::string& from, const std::string& to) {
        co().exec("insert into :schema.detasat (idpers, detasat, cif_detasat, datad1, datad2, stat_detasat) values (" +
                  std::to_string(who) + ", 1, 'RO123', date '" + d1 + "' + " + from + ", date '" + d1 + "' + " + to + ", 'ZZ')");
    };
    second(a, "interval '-1 month' + interval '19 days'", "interval '0 days'");
    second(b, "interval '-1 month'", "interval '-1 day'");
    second(c, "interval '2 days'", "interval '5 days'");
    messages.clear();
    run->ListaDetasati();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("denumire_tara"), "TARA NOUA");
    EXPECT_EQ(rows[0].at("datad2"), QDate(anul, luna, 1).toString("dd-MM-yyyy").toStdString());
    EXPECT_EQ(rows[0].at("zile_detasare"), "1");
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(co().count("log", "acces = 'lista_detasati_v20200302'"), 1);
    const std::string text = rr::test::pdfText(runner.pdf);
    EXPECT_TRUE(Has(text, "LISTA PERSOANELOR DETASATE")) << text;
    EXPECT_TRUE(Has(text, rows[0].at("nume")));
    EXPECT_TRUE(Has(text, "TARA NOUA"));
    EXPECT_TRUE(Has(text, "Total: 1"));
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' '" + shots.toStdString() + "/list-detasati'");
    std::filesystem::remove(runner.pdf);
    EXPECT_FALSE(dm().qManevra.active());
    co().exec("delete from public.tari where cod = 'ZZ'");
}

TEST_F(BonusListsTest, TheNetRightsListHasTheChosenRightsAmountsAndGivesTheDeductionsBack)
{
    auto& extra = co().modules().extra_dm();
    std::vector<std::string> messages;
    run->prompts.message = [&](const std::string& t) { messages.push_back(t); };
    std::optional<ListPrompts::BonusType> picked;
    int pickerShown = 0;
    run->prompts.netRight = [&] {
        ++pickerShown;
        return picked;
    };
    PdfRunner runner;
    runner.caleRapoarte = std::string(RIRADUR_BINARY_DIR) + "/dist/rapoarte/";
    runner.pdf = (std::filesystem::temp_directory_path() / ("lst-" + std::to_string(::getpid()) + "-drepturi.pdf")).string();
    std::vector<std::map<std::string, std::string>> rows;
    run->runReport = [&](const std::string& file, rr::data::Dataset* ds, const std::string& param1) {
        EXPECT_EQ(file, "lista_drepturi_nete.fr3");
        for (ds->first(); !ds->eof(); ds->next())
            rows.push_back({{"numetot", ds->field("numetot").asString()}, {"suma", ds->field("suma").asString()},
                            {"nume", ds->field("nume").asString()}});
        runner.param1 = param1;
        rr::preview::RunReport(runner, file, {ds});
    };
    const std::string keptText = dm().qRetineri.sql();
    auto deductionsBack = [&] {
        if (dm().qRetineri.sql() != keptText || !dm().qRetineri.active()) return false;
        for (dm().qRetineri.first(); !dm().qRetineri.eof(); dm().qRetineri.next())
            if (dm().qRetineri.field("dreptnet").asString() == "true" || dm().qRetineri.field("dreptnet").asString() == "t") return false;
        return true;
    };
    // No net right: the message, no picker; the deductions listed again.
    co().exec("update :schema.retineri set dreptnet = false");
    run->ListaDrepturiNete();
    EXPECT_EQ(messages, std::vector<std::string>{kNoNetRightsText});
    EXPECT_EQ(pickerShown, 0);
    EXPECT_TRUE(deductionsBack());
    EXPECT_TRUE(boundTextBack(extra.qBorderouRetinere)) << extra.qBorderouRetinere.sql();
    // A net right with amounts for two persons.
    co().exec("insert into :schema.retineri (denumire, dreptnet) values ('DREPT NET PROBA', true)");
    const long long right = std::stoll(co().scalar("select id from :schema.retineri where denumire = 'DREPT NET PROBA'"));
    for (const auto& [who, sum] : std::vector<std::pair<long long, int>>{{pay.people[1], 120}, {pay.people[0], 80}})
        co().exec("insert into :schema.persoaneretineri (idpers, luna, anul, idretinere, suma) values (" + std::to_string(who) +
                  ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ", " + std::to_string(right) +
                  ", " + std::to_string(sum) + ")");
    // Esc in the picker: no report, no usage row.
    messages.clear();
    run->ListaDrepturiNete();
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(runner.shown, 0);
    EXPECT_EQ(co().count("log", "acces = 'lista_drepturi_nete'"), 0);
    EXPECT_TRUE(deductionsBack());
    EXPECT_TRUE(boundTextBack(extra.qBorderouRetinere));
    // Chosen.
    picked = ListPrompts::BonusType{right, "DREPT NET PROBA"};
    run->ListaDrepturiNete();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(co().count("log", "acces = 'lista_drepturi_nete'"), 1);
    auto want = query("select nume || ' ' || prenume, calcul.suma from :schema.calcul_borderou_retinere($1, $2, $3, false, false) calcul"
                      " order by nume", {month(), year(), Value(right)});
    ASSERT_EQ(int(rows.size()), want.rows());
    ASSERT_GE(rows.size(), 2u);
    for (int i = 0; i < want.rows(); ++i) {
        EXPECT_EQ(rows[std::size_t(i)].at("numetot"), want.text(i, 0));
        EXPECT_EQ(rr::Decimal::parse(rows[std::size_t(i)].at("suma")), rr::Decimal::parse(want.text(i, 1)));
    }
    const std::string text = rr::test::pdfText(runner.pdf);
    EXPECT_TRUE(Has(text, "DREPT NET PROBA")) << text;
    EXPECT_TRUE(Has(text, "200.00")) << text;
    EXPECT_TRUE(runner.param1.empty());
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' '" + shots.toStdString() + "/list-drepturi'");
    std::filesystem::remove(runner.pdf);
    EXPECT_TRUE(deductionsBack());
    EXPECT_TRUE(boundTextBack(extra.qBorderouRetinere));
}

} // namespace
