// The statements of the lists menu over one pay component, against a later period and over the
// year, and the medical-leave summary, as a payroll clerk over the shared pay company: the rows
// against the pay engine's own figures and the law's tables, the questions asked, the totals
// printed in the PDFs read back with pdftotext, and the workbook read back with openpyxl.

#include "lists/ListCommands.h"
#include "lists/LeaveWorkbook.h"

#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "preview/ReportRunner.h"
#include "ground/Decimal.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace rr::lists;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using Row = std::map<std::string, std::string>;

struct Shown {
    std::string form;
    std::vector<Row> rows;
    std::map<std::string, std::string> labels;
    std::map<std::string, bool> visible;
    std::string pdf;

    rr::Decimal total(const std::string& column) const
    {
        rr::Decimal t;
        for (const auto& r : rows) t += rr::Decimal::parse(r.at(column)).value_or(rr::Decimal{});
        return t;
    }
    std::set<std::string> column(const std::string& name) const
    {
        std::set<std::string> out;
        for (const auto& r : rows) out.insert(r.at(name));
        return out;
    }
};

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("lst3-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::string PdfOf(rr::preview::Report& r)
{
    const std::string path = TempPath(r.name() + ".pdf");
    r.writePdf(path);
    const std::string text = rr::test::pdfText(path);
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + path + "' '" + shots.toStdString() + "/list-" +
                             r.name() + "'");
    std::filesystem::remove(path);
    return text;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The numbers of the PDF's line that begins (after blanks) with `caption`.
std::vector<std::string> NumbersOnLine(const std::string& text, const std::string& caption, int nth = 0)
{
    std::istringstream in(text);
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        const auto b = line.find_first_not_of(' ');
        if (b == std::string::npos || line.compare(b, caption.size(), caption) != 0) continue;
        if (seen++ < nth) continue;
        std::vector<std::string> out;
        std::istringstream words(line.substr(b + caption.size()));
        for (std::string w; words >> w;)
            if (rr::Decimal::parse(w)) out.push_back(w);
        return out;
    }
    return {};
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

class ListStatementsTest : public rr::test::CompanyWindowTest {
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
            if (rr::data::Dataset* ds = r.dataset(); ds && ds->active())
                for (ds->first(); !ds->eof(); ds->next()) {
                    Row row;
                    for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
                    s.rows.push_back(std::move(row));
                }
            if (wantPdf) s.pdf = PdfOf(r);
            for (rr::preview::Element* e : r.labels()) {
                s.labels[e->name] = e->text;
                s.visible[e->name] = e->visible;
            }
            shown.push_back(std::move(s));
            return 1;
        };
        run->prompts.sections = [this] {
            ++asked["sections"];
            return ticked;
        };
        run->prompts.yesNo = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        run->prompts.message = [this](const std::string& t) { messages.push_back(t); };
        run->prompts.error = [this](const std::string& t) { errors.push_back(t); };
    }
    void TearDown() override
    {
        dm().settings = {};
        run.reset();
        CompanyWindowTest::TearDown();
    }
    rr::data::Result query(const std::string& sql, const std::vector<Value>& params = {})
    {
        std::string s = sql;
        for (std::size_t at; (at = s.find(":schema.")) != std::string::npos;) s.replace(at, 8, co().prefix());
        return dm().db.execParams(s, params);
    }
    std::set<std::string> engineIds(long long section)
    {
        std::set<std::string> out;
        auto r = query("select idpers from :schema.calcul_stat($1, $2, $3, 0, 0, 1)", {Value(section), month(), year()});
        for (int i = 0; i < r.rows(); ++i) out.insert(r.text(i, 0));
        return out;
    }
    Value month() { return Value(dm().lunaCurenta); }
    Value year() { return Value(dm().anulCurent); }
    std::string sectionName(long long id) { return co().scalar("select denumire from :schema.sectii where id = $1", {Value(id)}); }

    rr::test::PayCompany pay;
    std::unique_ptr<ListCommands> run;
    std::vector<Shown> shown;
    std::map<std::string, int> asked;
    std::optional<std::vector<long long>> ticked;
    std::vector<std::string> questions, messages, errors;
    bool answer = false;
    bool wantPdf = false;
};

// ---------------------------------------------------------------- the split statement

TEST_F(ListStatementsTest, TheSplitStatementCoversTheSectionsAsChosen)
{
    const auto s1 = pay.sections[0], s2 = pay.sections[1];
    struct Case {
        const char* what;
        bool byBank;
        std::optional<std::vector<long long>> ticked;
        std::set<std::string> ids;
        std::string form, sectionLabel;
        int askedSections;
    };
    std::set<std::string> both = engineIds(s1);
    for (const auto& id : engineIds(s2)) both.insert(id);
    const std::vector<Case> cases = {
        {"by bank", true, std::vector<long long>{s1}, engineIds(0), "qrStatDefalcatBanci", "", 0},
        {"one section", false, std::vector<long long>{s1}, engineIds(s1), "qrStatDefalcat", "Sectia: " + sectionName(s1), 1},
        {"two sections", false, std::vector<long long>{s2, s1}, both, "qrStatDefalcat", "Sectia: ", 1},
        {"cancelled", false, std::nullopt, engineIds(0), "qrStatDefalcat", "Sectia: ", 1},
        {"none ticked", false, std::vector<long long>{}, engineIds(0), "qrStatDefalcat", "Sectia: ", 1},
    };
    std::vector<std::string> offered;
    for (const Case& c : cases) {
        shown.clear();
        asked.clear();
        ticked = c.ticked;
        run->prompts.splitOptions = [&](const std::vector<std::string>& items) {
            offered = items;
            return ListPrompts::SplitChoice{0, items[0], c.byBank};
        };
        run->StatDefalcat();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].form, c.form) << c.what;
        EXPECT_EQ(asked["sections"], c.askedSections) << c.what;
        EXPECT_EQ(shown[0].column("idpers"), c.ids) << c.what;
        EXPECT_EQ(shown[0].labels["QRLabel1"], "Stat plata defalcat - Salariul de baza") << c.what;
        EXPECT_EQ(shown[0].labels["QRLabel2"], dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " - " + std::to_string(dm().anulCurent));
        if (!c.byBank) EXPECT_EQ(shown[0].labels["QRLabel104"], c.sectionLabel) << c.what;
        else EXPECT_EQ(shown[0].labels.count("QRLabel104"), 0u);
    }
    // The options: the base salary, the meal allowance, then every bonus kind by name.
    ASSERT_GE(offered.size(), 5u);
    EXPECT_EQ(offered[0], "Salariul de baza");
    EXPECT_EQ(offered[1], "Indemnizatia de hrana");
    EXPECT_EQ(std::vector<std::string>(offered.begin() + 2, offered.end()),
              (std::vector<std::string>{"ORE SUPLIMENTARE", "SPOR FIX", "SPOR VECHIME"}));
    // Cancelled options: nothing.
    shown.clear();
    asked.clear();
    run->prompts.splitOptions = [](const std::vector<std::string>&) { return std::optional<ListPrompts::SplitChoice>{}; };
    run->StatDefalcat();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(asked["sections"], 0);
}

// The split arithmetic over rows of the engine's columns: the component's parts, the
// contributions and tax at the month's rates, the deduction of the month's table.
TEST_F(ListStatementsTest, TheSplitArithmeticFollowsTheMonthsRatesAndDeductionTable)
{
    for (auto [l, a] : {std::pair{6, 2022}, std::pair{1, 2024}})
        co().scalar("select 1 from :schema.parametri_implicite($1, $2)", {Value(l), Value(a)});
    struct Case {
        const char* what;
        int luna, anul, componenta;
        std::string seflucrat, suma_hrana, tarifarut, zileco, orepezi, orenormale, dependants;
        long long brut, tlucrat, todihna, cas, cass, deducere, impozit, rest;
    };
    auto taxed = [](const char* what, int luna, int anul, long long gross, int dependants, long long deduction) {
        const long long cas = (gross * 25 + 50) / 100, cass = (gross * 10 + 50) / 100;
        const long long base = std::max(0LL, gross - cas - cass - deduction);
        const long long tax = (base * 10 + 50) / 100;
        return Case{what, luna, anul, 0, std::to_string(gross), "0", "0", "0", "8", "168", std::to_string(dependants),
                    gross, gross, 0, cas, cass, deduction, tax, gross - cas - cass - tax};
    };
    const std::vector<Case> cases = {
        // 3000 x 1 x 8 / 168 = 142.86: the fraction dropped
        // (the deduction never above the gross less the contributions: no negative tax base)
        {"rest leave", 6, 2022, 0, "0", "0", "3000", "1", "8", "168", "0", 142, 0, 142, 36, 14, 92, 0, 92},
        {"no norm", 6, 2022, 0, "1000", "0", "3000", "1", "8", "0", "0", 1000, 1000, 0, 250, 100, 510, 14, 636},
        // the 2018-2022 table: 3 551 to 3 600 gives 15 lei without dependants, 815 with four
        taxed("3599", 6, 2022, 3599, 0, 15),
        taxed("3600", 6, 2022, 3600, 0, 15),
        taxed("3601", 6, 2022, 3601, 0, 0),
        taxed("3599, four dependants", 6, 2022, 3599, 4, 815),
        taxed("3599, six dependants", 6, 2022, 3599, 6, 815),
        taxed("1950, two dependants", 6, 2022, 1950, 2, 830),
        // from 2023: 20 % of the minimum wage (3 300 in January 2024) up to it, 45 % with four
        taxed("2024", 1, 2024, 3000, 0, 660),
        taxed("2024, four dependants", 1, 2024, 3000, 4, 1485),
        taxed("2024, 2 001 above", 1, 2024, 5301, 0, 0),
        // amounts beyond a 16-bit column
        taxed("50 000", 6, 2022, 50000, 0, 0),
        // the meal allowance: no deduction, no rest-leave part
        {"meal", 6, 2022, 1, "3000", "400", "3000", "2", "8", "168", "0", 400, 400, 0, 100, 40, 0, 26, 234},
    };
    for (const Case& c : cases) {
        const std::string source =
            "select 1 as idpers, 'M1'::text as marca, 'POP'::text as nume, 'ION'::text as prenume, '1800101123456'::text as cnp, " +
            c.seflucrat + "::numeric as seflucrat, " + c.suma_hrana + "::numeric as suma_hrana, " + c.tarifarut +
            "::numeric as tarifarut, " + c.zileco + "::numeric as zileco, " + c.orepezi + "::numeric as orepezi, " + c.orenormale +
            "::numeric as orenormale, 0::numeric as orelucrate, 0::numeric as zlp, 0::numeric as sumaacord, 0::numeric as baza2009, " +
            c.dependants + "::numeric as valoarecuponpensie, true as platestecas, true as platestecass, true as platesteimpozit, "
            "true as arefunctiedebaza";
        rr::data::Query q(&dm().db, "qSplitCase", ListCommands::SplitSqlOver(co().prefix(), source));
        q.paramByName("luna") = Value(c.luna);
        q.paramByName("anul") = Value(c.anul);
        q.paramByName("componenta") = Value(c.componenta);
        q.paramByName("spor") = Value(std::string());
        q.open();
        ASSERT_EQ(q.recordCount(), 1) << c.what;
        auto n = [&](const char* f) { return q.field(f).asDecimal(); };
        EXPECT_EQ(n("brut"), rr::Decimal::fromInt(c.brut)) << c.what;
        EXPECT_EQ(n("tlucrat"), rr::Decimal::fromInt(c.tlucrat)) << c.what;
        EXPECT_EQ(n("todihna"), rr::Decimal::fromInt(c.todihna)) << c.what;
        EXPECT_EQ(n("cas"), rr::Decimal::fromInt(c.cas)) << c.what;
        EXPECT_EQ(n("cass"), rr::Decimal::fromInt(c.cass)) << c.what;
        EXPECT_EQ(n("deducere"), rr::Decimal::fromInt(c.deducere)) << c.what;
        EXPECT_EQ(n("impozit"), rr::Decimal::fromInt(c.impozit)) << c.what;
        EXPECT_EQ(n("rest"), rr::Decimal::fromInt(c.rest)) << c.what;
        EXPECT_GE(n("impozit"), rr::Decimal{}) << c.what;
        EXPECT_EQ(q.field("nume").asString(), "POP ION");
        EXPECT_EQ(q.field("cont").asString(), "");
    }
}

TEST_F(ListStatementsTest, TheSplitStatementOfTheMonthPrintsItsRowsTotalsAndAccounts)
{
    // The accounts' IBANs; SPOR FIX is paid within rest leave too.
    co().exec("update :schema.conturilabanci set simbol = 'RO49CONT' || lpad(idpers::text, 10, '0')");
    co().exec("update :schema.sporuri set intralaco = true where denumire = 'SPOR FIX'");
    dm().tSporuri.refresh();
    auto choose = [&](int index, bool byBank) {
        run->prompts.splitOptions = [index, byBank](const std::vector<std::string>& items) {
            return ListPrompts::SplitChoice{index, items[std::size_t(index)], byBank};
        };
    };
    ticked = std::nullopt;
    wantPdf = true;

    // The base salary of the whole company: every printed column non-zero for someone, the
    // rows as the engine's, the totals printed equal to the rows.
    choose(0, false);
    run->StatDefalcat();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& base = shown[0];
    auto engine = query("select idpers, seflucrat, tarifarut, zileco, orepezi, orenormale from :schema.calcul_stat(0, $1, $2, 0, 0, 1)",
                        {month(), year()});
    std::map<std::string, Row> byId;
    for (const auto& r : base.rows) byId[r.at("idpers")] = r;
    ASSERT_EQ(int(byId.size()), engine.rows());
    for (int i = 0; i < engine.rows(); ++i) {
        const Row& r = byId.at(engine.text(i, 0));
        EXPECT_EQ(rr::Decimal::parse(r.at("tlucrat")), rr::Decimal::parse(engine.text(i, 1)));
        const long long norm = std::llround(std::stod(engine.text(i, 5)));
        const long long leave = norm == 0 ? 0
                                          : std::llround(std::stod(engine.text(i, 2))) * std::llround(std::stod(engine.text(i, 3))) *
                                                std::llround(std::stod(engine.text(i, 4))) / norm;
        EXPECT_EQ(rr::Decimal::parse(r.at("todihna")), rr::Decimal::fromInt(leave)) << r.at("nume");
        EXPECT_EQ(rr::Decimal::parse(r.at("brut")), *rr::Decimal::parse(r.at("tlucrat")) + *rr::Decimal::parse(r.at("todihna")));
        const std::string account = co().scalar("select simbol from :schema.conturilabanci where idpers = $1 and luna = $2 and anul = $3 "
                                                "order by id limit 1", {Value(std::stoll(r.at("idpers"))), month(), year()});
        EXPECT_EQ(r.at("cont"), account);
    }
    const auto totals = NumbersOnLine(base.pdf, "Total");
    ASSERT_EQ(totals.size(), 7u) << base.pdf;
    const char* columns[] = {"brut", "tlucrat", "todihna", "cas", "cass", "impozit", "rest"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_NE(base.total(columns[k]), rr::Decimal{}) << columns[k];
        EXPECT_EQ(totals[std::size_t(k)], base.total(columns[k]).toString(0)) << columns[k];
    }
    EXPECT_NE(base.total("deducere"), rr::Decimal{});
    EXPECT_TRUE(Has(base.pdf, "Stat plata defalcat - Salariul de baza"));
    EXPECT_TRUE(Has(base.pdf, "Odihna"));
    // A person without an account for the month: empty bank and account, listed first.
    EXPECT_EQ(base.rows.front().at("banca"), "");
    EXPECT_GT(std::count_if(base.rows.begin(), base.rows.end(), [](const Row& r) { return r.at("cont").empty(); }), 0);

    // A bonus: the component's line of calcul_sporuri, its rest-leave part, no deduction.
    shown.clear();
    choose(3, false);   // "SPOR FIX"
    run->StatDefalcat();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels["QRLabel1"], "Stat plata defalcat - SPOR FIX");
    EXPECT_EQ(shown[0].total("deducere"), rr::Decimal{});
    int withLeave = 0;
    auto bonus = query("select c.idpers, s.sumastat, s.sumai, c.zileco, c.orepezi, c.orenormale from :schema.calcul_stat(0, $1, $2, 0, 0, 1) c "
                       "cross join lateral :schema.calcul_sporuri(c.idpers, $1, $2, trunc(c.orelucrate + c.zlp * c.orepezi), c.orepezi, "
                       "c.tarifarut, c.baza2009, c.sumaacord) s where s.denumire = 'SPOR FIX'", {month(), year()});
    std::map<std::string, Row> bonusById;
    for (const auto& r : shown[0].rows) bonusById[r.at("idpers")] = r;
    ASSERT_GT(bonus.rows(), 0);
    for (int i = 0; i < bonus.rows(); ++i) {
        const Row& r = bonusById.at(bonus.text(i, 0));
        EXPECT_EQ(rr::Decimal::parse(r.at("tlucrat")), rr::Decimal::parse(bonus.text(i, 1)));
        const double part = std::stod(bonus.text(i, 2)) * std::stod(bonus.text(i, 3)) * std::stod(bonus.text(i, 4)) /
                            std::stod(bonus.text(i, 5));
        EXPECT_EQ(rr::Decimal::parse(r.at("todihna")), rr::Decimal::fromInt(std::llround(part)));
        if (part > 0) ++withLeave;
    }
    EXPECT_GT(withLeave, 0);
    // The others: no bonus, nothing.
    std::set<std::string> withBonus;
    for (int i = 0; i < bonus.rows(); ++i) withBonus.insert(bonus.text(i, 0));
    for (const auto& r : shown[0].rows)
        if (!withBonus.count(r.at("idpers"))) {
            EXPECT_EQ(r.at("brut"), "0") << r.at("nume");
        }

    // The meal allowance: no deduction.
    shown.clear();
    co().exec("update :schema.salarizare set valoare_tichet = 0");
    choose(1, false);
    run->StatDefalcat();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].total("deducere"), rr::Decimal{});
    EXPECT_EQ(shown[0].total("todihna"), rr::Decimal{});

    // By bank: a group per bank, each bank's "Total" the sums of its rows.
    shown.clear();
    choose(0, true);
    run->StatDefalcat();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& banks = shown[0];
    std::vector<std::string> order;
    for (const auto& r : banks.rows)
        if (order.empty() || order.back() != r.at("banca")) order.push_back(r.at("banca"));
    EXPECT_EQ(order, (std::vector<std::string>{"", "BANCA DOI", "BANCA UNU"}));
    for (std::size_t b = 0; b < order.size(); ++b) {
        rr::Decimal brut, rest;
        for (const auto& r : banks.rows)
            if (r.at("banca") == order[b]) {
                brut += *rr::Decimal::parse(r.at("brut"));
                rest += *rr::Decimal::parse(r.at("rest"));
            }
        const auto line = NumbersOnLine(banks.pdf, "Total", int(b));
        ASSERT_EQ(line.size(), 7u) << order[b] << banks.pdf;
        EXPECT_EQ(line[0], brut.toString(0)) << order[b];
        EXPECT_EQ(line[6], rest.toString(0)) << order[b];
    }
    const auto grand = NumbersOnLine(banks.pdf, "Total", int(order.size()));
    ASSERT_EQ(grand.size(), 7u);
    EXPECT_EQ(grand[0], banks.total("brut").toString(0));
    EXPECT_TRUE(Has(banks.pdf, "BANCA UNU"));
    EXPECT_TRUE(Has(banks.pdf, "RO49CONT"));
}

// ---------------------------------------------------------------- the difference statement

// The later period of the company: a second company of the same fiscal code, its working month
// after ours, holding the same people (by CNP) with the pay lines of our month.
class DifferenceTest : public ListStatementsTest {
protected:
    void SetUp() override
    {
        ListStatementsTest::SetUp();
        static std::unique_ptr<rr::test::OpenCompany> later;
        if (!later) later = co().addSecondCompany("lst3later");
        other = later->prefix();
        schema = other.substr(0, other.size() - 1);
        auto& db = co().setupDb();
        const std::string own = co().prefix().substr(0, co().prefix().size() - 1);
        {
            rr::data::Transaction tx(db);
            db.execParams("set local riradur.istoric = 'on'", {});
            for (const char* t : {"personal", "sectii", "salarizare", "sporuri", "persoanesporuri", "retineri", "persoaneretineri",
                                  "banci", "conturilabanci", "coasigurati", "concediimedicale", "alte_sume", "impozitar"}) {
                db.execParams("delete from " + other + t, {});
                db.execParams("insert into " + other + t + " select * from " + co().prefix() + t, {});
            }
            db.execParams("delete from " + other + "parametri where luna = $1 and anul = $2", {month(), year()});
            db.execParams("insert into " + other + "parametri select * from " + co().prefix() + "parametri where luna = $1 and anul = $2",
                          {month(), year()});
            tx.commit();
        }
        db.execParams("update public.scheme_salarii set cui = 'RO4242' where nume in ($1, $2)", {Value(own), Value(schema)});
        db.execParams("update public.scheme_salarii set luna = $2, anul = $3 where nume = $1",
                      {Value(schema), Value(dm().lunaCurenta), Value(dm().anulCurent + 1)});
        dm().tMonitor.refresh();
    }
    std::string other, schema;
};

TEST_F(DifferenceTest, TheDifferenceStatementSetsTheLaterPeriodAgainstOurs)
{
    // No later period chosen: nothing asked further, nothing printed.
    run->prompts.laterPeriod = [] { return std::optional<std::string>{}; };
    ticked = std::vector<long long>{pay.sections[0]};
    run->StatDiferenta();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(asked["sections"], 0);

    // One person's salary raised by 500 in the later period; SPOR VECHIME (10 %) follows it.
    const long long raised = pay.people[2];   // the third: SPOR VECHIME
    co().exec("begin; set local riradur.istoric = 'on'; update " + other + "salarizare set tarifar = tarifar + 500 where idpers = " +
                                  std::to_string(raised) + " and luna = " + std::to_string(dm().lunaCurenta) + " and anul = " +
                                  std::to_string(dm().anulCurent) + "; commit");
    run->prompts.laterPeriod = [this] { return std::optional<std::string>{schema}; };
    ticked = std::vector<long long>{pay.sections[1], pay.sections[0]};
    dm().versiuneMajor = 2;
    dm().versiuneMinor = 5;
    dm().settings.DetaliiStat = true;
    wantPdf = true;
    run->StatDiferenta();
    ASSERT_EQ(shown.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const Shown& s = shown[std::size_t(k)];
        const std::string name = sectionName(pay.sections[std::size_t(k)]);
        EXPECT_EQ(s.form, "qrStatLichidare");
        EXPECT_EQ(s.labels.at("QRLabel49"), "Total " + name);
        EXPECT_EQ(s.labels.at("QRLabel157"), name + " - " + dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " +
                                                 std::to_string(dm().anulCurent));
        const std::string footer = s.labels.at("QRLabel163");
        EXPECT_EQ(footer.substr(footer.size() - std::string("versiunea 2.5").size()), "versiunea 2.5");
        EXPECT_FALSE(s.visible.at("t1"));
        EXPECT_FALSE(s.visible.at("t3"));
        EXPECT_EQ(s.column("idpers"), engineIds(pay.sections[std::size_t(k)]));
        EXPECT_TRUE(Has(s.pdf, "STAT DE PLATA - DIFERENTE"));
        EXPECT_TRUE(Has(s.pdf, "Total " + name));
    }
    // The raised person: the later period's figures less ours; everyone else zeros.
    auto figures = [&](const std::string& prefix) {
        return dm().db.execParams("select tarifar, salbrut, cas, impozit, salnet from " + prefix +
                                      "calcul_stat(0, $1, $2, 0, 0, 1) where cnp = (select cnp from " + co().prefix() +
                                      "personal where id = $3)",
                                  {month(), year(), Value(raised)});
    };
    const auto ours = figures(co().prefix());
    const auto theirs = co().setupDb().execParams("select tarifar, salbrut, cas, impozit, salnet from " + other +
                                                      "calcul_stat(0, $1, $2, 0, 0, 1) where cnp = (select cnp from " + other +
                                                      "personal where id = $3)",
                                                  {month(), year(), Value(raised)});
    int checked = 0;
    for (const auto& s : shown)
        for (const auto& r : s.rows) {
            const char* cols[] = {"tarifar", "salbrut", "cas", "impozit", "salnet"};
            for (int c = 0; c < 5; ++c) {
                const rr::Decimal want = std::stoll(r.at("idpers")) == raised
                                             ? *rr::Decimal::parse(theirs.text(0, c)) - *rr::Decimal::parse(ours.text(0, c))
                                             : rr::Decimal{};
                EXPECT_EQ(rr::Decimal::parse(r.at(cols[c])), want) << r.at("nume") << " " << cols[c];
            }
            if (std::stoll(r.at("idpers")) == raised) {
                ++checked;
                EXPECT_EQ(r.at("tarifar"), "500");
                EXPECT_EQ(r.at("cnp"), co().scalar("select cnp from :schema.personal where id = $1", {Value(raised)}));
            }
        }
    EXPECT_EQ(checked, 1);
    // The bonus lines of the details the same way: SPOR VECHIME up by 10 % of 500 prorated.
    auto lines = query("select denumire, sumastat from :schema.calcul_sporuri_diferenta(0, $1, $2, $3) where idpers = $4",
                       {month(), year(), Value(schema), Value(raised)});
    ASSERT_EQ(lines.rows(), 1);
    EXPECT_EQ(lines.text(0, 0), "SPOR VECHIME");
    EXPECT_GT(*rr::Decimal::parse(lines.text(0, 1)), rr::Decimal{});
    EXPECT_TRUE(Has(shown[0].pdf + shown[1].pdf, "SPOR VECHIME"));
    EXPECT_EQ(query("select count(*) from :schema.calcul_sporuri_diferenta(0, $1, $2, $3) where idpers <> $4",
                    {month(), year(), Value(schema), Value(raised)})
                  .text(0, 0),
              "0");
    // The query has its bound text again.
    auto& extra = co().modules().extra_dm();
    EXPECT_FALSE(extra.qCalcul.active());
    EXPECT_EQ(extra.qCalcul.sql(), rr::data::BindText(extra.keptTexts.at(&extra.qCalcul), dm().binding()));

    // A schema of no company, of another fiscal code, or no later: refused by the server.
    for (const std::string& bad : {std::string("salarii9999"), std::string("public"), std::string("x\"; drop table y; --")})
        EXPECT_THROW(query("select * from :schema.calcul_stat_diferente(0, $1, $2, $3)", {month(), year(), Value(bad)}),
                     rr::data::DbError)
            << bad;
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO1' where nume = $1", {Value(schema)});
    EXPECT_THROW(query("select * from :schema.calcul_stat_diferente(0, $1, $2, $3)", {month(), year(), Value(schema)}),
                 rr::data::DbError);
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO4242', anul = $2 - 1 where nume = $1",
                              {Value(schema), year()});
    EXPECT_THROW(query("select * from :schema.calcul_sporuri_diferenta(0, $1, $2, $3)", {month(), year(), Value(schema)}),
                 rr::data::DbError);
}

// ---------------------------------------------------------------- salary evolution and changes

TEST_F(ListStatementsTest, TheSalaryEvolutionAndChangesListTheYearAndTheRaises)
{
    // The year up to March: January and February closed with their pay lines (a gross of 2 000
    // each), March the working month with the same lines; the first person of sections 1 and 2
    // had 300 less until February (a raise in March), section 3 unchanged.
    const int first = dm().lunaCurenta, anul = dm().anulCurent;
    ASSERT_EQ(first, 1);
    const int luna = 3;
    const long long a = pay.people[0], b = pay.people[4];
    const std::string p = co().prefix(), y = std::to_string(anul), own = p.substr(0, p.size() - 1);
    co().scalar("select 1 from :schema.parametri_implicite(2, $1)", {year()});
    co().scalar("select 1 from :schema.parametri_implicite(3, $1)", {year()});
    co().exec("begin; set local riradur.istoric = 'on';"
                              " delete from " + p + "salarizare where anul = " + y + " and luna in (2, 3);"
                              " insert into " + p + "salarizare (idpers, luna, anul, tarifar, orelucrate, salbrut) select idpers, m, anul,"
                              " tarifar, orelucrate, 2000 from " + p + "salarizare cross join (values (2), (3)) as k(m) where luna = 1"
                              " and anul = " + y + ";"
                              " update " + p + "salarizare set salbrut = 2000 where luna = 1 and anul = " + y + ";"
                              " update " + p + "salarizare set tarifar = tarifar - 300 where luna in (1, 2) and anul = " + y +
                              " and idpers in (" + std::to_string(a) + ", " + std::to_string(b) + ");"
                              " update public.scheme_salarii set luna = 3 where nume = '" + own + "'; commit");
    dm().lunaCurenta = 3;
    struct Back {
        rr::test::OpenCompany& co;
        rr::data::Tdm& dm;
        std::string own;
        ~Back()
        {
            co.setupDb().execParams("update public.scheme_salarii set luna = 1 where nume = $1", {Value(own)});
            dm.lunaCurenta = 1;
        }
    } back{co(), dm(), own};
    PdfRunner runner;
    runner.caleRapoarte = std::string(RIRADUR_BINARY_DIR) + "/dist/rapoarte/";
    runner.pdf = TempPath("modificari.pdf");
    std::vector<std::vector<Row>> reports;
    run->runReport = [&](const std::string& file, rr::data::Dataset* ds, const std::string&) {
        EXPECT_EQ(file, "lista_modificari_salarii_v20210317.fr3");
        std::vector<Row> rows;
        for (ds->first(); !ds->eof(); ds->next()) {
            Row row;
            for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
            rows.push_back(std::move(row));
        }
        reports.push_back(rows);
        rr::preview::RunReport(runner, file, {ds});
    };
    int chosen = 2;
    std::vector<std::string> offered;
    run->prompts.choice = [&](const std::vector<std::string>& items) {
        offered = items;
        return chosen < 0 ? std::optional<int>{} : std::optional<int>{chosen};
    };

    // The whole company: no chooser, by name.
    run->EvolutieSalarii();
    EXPECT_EQ(offered, (std::vector<std::string>{"Evolutie salarii", "Modificari salarii pe sectii", "Modificari salarii pe societate"}));
    EXPECT_EQ(asked["sections"], 0);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 2u);
    EXPECT_LT(reports[0][0].at("nume"), reports[0][1].at("nume"));
    for (const auto& r : reports[0]) {
        EXPECT_EQ(r.at("diferenta"), "300");
        EXPECT_EQ(rr::Decimal::parse(r.at("salariu_nou")), *rr::Decimal::parse(r.at("salariu_vechi")) + rr::Decimal::fromInt(300));
    }
    EXPECT_EQ(co().count("log", "acces = 'lista_modificari_salarii_v20210317'"), 1);
    const std::string text = rr::test::pdfText(runner.pdf);
    EXPECT_TRUE(Has(text, "LISTA MODIFICARILOR SALARIALE"));
    EXPECT_TRUE(Has(text, reports[0][0].at("nume")));
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' '" + shots.toStdString() +
                             "/list-modificari_salarii'");
    std::filesystem::remove(runner.pdf);

    // Per section over three sections, the third unchanged: two reports and one message.
    reports.clear();
    chosen = 1;
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1], pay.sections[2]};
    run->EvolutieSalarii();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].size(), 1u);
    EXPECT_EQ(reports[0][0].at("idpers"), std::to_string(a));
    EXPECT_EQ(reports[1][0].at("idpers"), std::to_string(b));
    EXPECT_EQ(messages, std::vector<std::string>{"In sectia " + sectionName(pay.sections[2]) + " nu sunt modificari salariale"});

    // A cancelled chooser: no query, no report.
    reports.clear();
    messages.clear();
    const std::string textBefore = dm().qManevra.sql();
    ticked = std::nullopt;
    run->EvolutieSalarii();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dm().qManevra.sql(), textBefore);
    chosen = -1;
    asked.clear();
    run->EvolutieSalarii();
    EXPECT_EQ(asked["sections"], 0);

    // The evolution of section 1: the closed month from its pay lines, ours from calcul_stat,
    // later months 0; the raise in both months' salaries; the totals printed equal the rows.
    chosen = 0;
    ticked = std::vector<long long>{pay.sections[0]};
    wantPdf = true;
    run->EvolutieSalarii();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& e = shown[0];
    EXPECT_EQ(e.form, "qrEvolutieSalarii");
    EXPECT_EQ(e.labels.at("QRLabel2"), "Evolutie salarii pe anul " + std::to_string(anul));
    EXPECT_EQ(e.labels.at("QRLabel22"), "Sectia  " + sectionName(pay.sections[0]));
    EXPECT_EQ(e.column("idpers"), engineIds(pay.sections[0]));
    auto engine = query("select idpers, tarifar, salbrut from :schema.calcul_stat($1, $2, $3, 0, 0, 1)",
                        {Value(pay.sections[0]), month(), year()});
    std::map<std::string, std::pair<std::string, std::string>> now;
    for (int i = 0; i < engine.rows(); ++i) now[engine.text(i, 0)] = {engine.text(i, 1), engine.text(i, 2)};
    const std::string m = std::to_string(luna), before = std::to_string(luna - 1);
    for (const auto& r : e.rows) {
        EXPECT_EQ(rr::Decimal::parse(r.at("incadrare" + m)), rr::Decimal::parse(now.at(r.at("idpers")).first));
        EXPECT_EQ(rr::Decimal::parse(r.at("brut" + m)), rr::Decimal::parse(now.at(r.at("idpers")).second));
        EXPECT_EQ(r.at("brut" + before), "2000");
        EXPECT_EQ(r.at("brut1"), "2000");
        const rr::Decimal raise = r.at("idpers") == std::to_string(a) ? rr::Decimal::fromInt(300) : rr::Decimal{};
        EXPECT_EQ(*rr::Decimal::parse(r.at("incadrare" + m)) - *rr::Decimal::parse(r.at("incadrare" + before)), raise);
        for (int later = luna + 1; later <= 12; ++later) EXPECT_EQ(r.at("brut" + std::to_string(later)), "0");
    }
    EXPECT_TRUE(Has(e.pdf, e.total("brut" + m).toString(0)));
    EXPECT_TRUE(Has(e.pdf, e.total("incadrare" + before).toString(0)));
    EXPECT_TRUE(Has(e.pdf, "Evolutie salarii pe anul"));
}

// ---------------------------------------------------------------- the medical-leave summary

struct Workbook {
    QJsonObject cells, merges, fonts, borders, formats;
    QJsonArray ranges;
    QString cell(const QString& ref) const { return cells.value(ref).toString(); }
};

Workbook ReadWorkbook(const std::string& path)
{
    const std::string script = TempPath("read.py");
    std::ofstream(script) << R"(import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Sheet1']
out = {'cells': {}, 'fonts': {}, 'borders': {}, 'formats': {}, 'ranges': [str(r) for r in ws.merged_cells.ranges]}
for row in ws.iter_rows(min_row=1, max_row=40, min_col=1, max_col=30):
    for c in row:
        if c.value is not None:
            v = c.value
            out['cells'][c.coordinate] = v.strftime('%Y-%m-%d') if hasattr(v, 'strftime') else ('n:' + repr(v) if isinstance(v, (int, float)) else v)
            out['formats'][c.coordinate] = c.number_format
        f = c.font
        rgb = f.color.rgb if f.color is not None and f.color.type == 'rgb' else ''
        out['fonts'][c.coordinate] = '%s|%s|%s|%s|%s|%s|%s' % (f.name, f.sz, bool(f.b), f.u, rgb, c.alignment.horizontal, bool(c.alignment.wrap_text))
        b = c.border
        out['borders'][c.coordinate] = ''.join('1' if getattr(b, s).style else '0' for s in ('left', 'right', 'top', 'bottom'))
print(json.dumps(out))
)";
    const std::string json = rr::test::runCommand("/usr/bin/python3 '" + script + "' '" + path + "'");
    std::filesystem::remove(script);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    Workbook w;
    w.cells = o.value("cells").toObject();
    w.fonts = o.value("fonts").toObject();
    w.borders = o.value("borders").toObject();
    w.formats = o.value("formats").toObject();
    w.ranges = o.value("ranges").toArray();
    return w;
}

class LeaveSummaryTest : public ListStatementsTest {
protected:
    void SetUp() override
    {
        ListStatementsTest::SetUp();
        // March 2021, the company's identity of the header.
        co().scalar("select 1 from :schema.parametri_implicite(3, 2021)");
        savedMonth = {dm().lunaCurenta, dm().anulCurent};
        dm().lunaCurenta = 3;
        dm().anulCurent = 2021;
        const std::string own = co().prefix().substr(0, co().prefix().size() - 1);
        co().setupDb().execParams("update public.scheme_salarii set strada = 'Florilor', nr = '10', bloc = '0', scara = '', etaj = '',"
                                  " apartament = '', localitate = 'Arad', cui = ' RO777 ', c1 = 'RO49BANK0001', telefon = ' 0257123456 ',"
                                  " email = 'firma@exemplu.ro', directorgeneral = 'ION DIRECTOR', contabilsef = 'ANA CONTABIL',"
                                  " prefix = 1, sufix = 1 where nume = $1",
                                  {Value(own)});
        dm().tMonitor.refresh();
        co().exec("delete from :schema.concediimedicale");
        folder = TempPath("cm");
        std::filesystem::create_directories(folder);
        run->prompts.choice = [this](const std::vector<std::string>& items) {
            offered = items;
            return std::optional<int>{choose};
        };
        run->prompts.saveXlsx = [this] { return savedAs; };
    }
    void TearDown() override
    {
        dm().lunaCurenta = savedMonth.first;
        dm().anulCurent = savedMonth.second;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ListStatementsTest::TearDown();
    }
    void certificate(long long idpers, const std::string& serie, const std::string& numar, const std::string& cod,
                     const std::string& dela, int days, bool initial = true, bool cu80 = false, const std::string& seriei = {},
                     const std::string& numari = {})
    {
        co().setupDb().execParams(
            "insert into " + co().prefix() +
                "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, cu80, seriei, numari, dela, panala, nrzile,"
                " data_acord, cod_diagnostic, codurgent, codcontag, cnp_copil, nr_aviz, baza_calc, zi_bz_calc, medie, zilecmu,"
                " sumacmu, zilecma, sumacma) values ($1, 3, 2021, $2, $3, $4, $5, $6, nullif($7, ''), nullif($8, ''), $9::date,"
                " $9::date + $10 - 1, $10, $9::date, '123', '', '', '', '', 6000, 63, 95.24, 3, 214, $10 - 3, 500)",
            {Value(idpers), Value(serie), Value(numar), Value(cod), Value(initial), Value(cu80), Value(seriei), Value(numari),
             Value(dela), Value(days)});
    }
    std::pair<int, int> savedMonth;
    std::string folder;
    std::optional<std::string> savedAs;
    std::vector<std::string> offered;
    int choose = 1;
};

TEST(LeaveWorkbookNames, TheSavedNameAndTheAddress)
{
    EXPECT_EQ(XlsxFileName("concedii"), "concedii.xlsx");
    EXPECT_EQ(XlsxFileName("concedii.XLSX"), "concedii.XLSX.xlsx");
    EXPECT_EQ(XlsxFileName("concediixlsx"), "concediixlsx");
    EXPECT_EQ(XlsxFileName("a.xlsx"), "a.xlsx");
    EXPECT_EQ(CompanyAddressText({"Florilor", "10", "0", "", "", "", "Arad"}), "Str.Florilor, Nr. 10, Arad");
    EXPECT_EQ(CompanyAddressText({"", "10", "0", "", "", "", "Arad"}), " Nr. 10, Arad");
    EXPECT_EQ(CompanyAddressText({"Mare", "0", "B2", "1", "3", "12", ""}), "Str.Mare bl.B2 sc.1 et.3 ap.12");
}

TEST_F(LeaveSummaryTest, ThreeCertificatesFillRowsElevenToThirteenWithTheFooterUnderThem)
{
    certificate(pay.people[0], "CCMAM", "101", "08", "2021-03-05", 10);
    certificate(pay.people[1], "CCMAM", "102", "01", "2021-03-08", 5, false, false, "CCMAM", "90");
    certificate(pay.people[2], "CCMAM", "103", "02", "2021-03-15", 4, true, true);
    savedAs = folder + "/concedii";
    run->CentralizatorConcedii();
    EXPECT_EQ(offered, (std::vector<std::string>{"Varianta afisata clasica", "Export .xlsx"}));
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(messages, std::vector<std::string>{"Export terminat"});
    const std::string path = folder + "/concedii.xlsx";
    ASSERT_TRUE(std::filesystem::exists(path));
    const Workbook w = ReadWorkbook(path);
    // The header.
    EXPECT_EQ(w.cell("C2"), "S.C. " + QString::fromStdString(co().scalar("select numefirma from public.scheme_salarii where nume = $1",
                                                                          {Value(co().prefix().substr(0, co().prefix().size() - 1))})) + " S.R.L.");
    EXPECT_EQ(w.cell("C3"), "Str.Florilor, Nr. 10, Arad");
    EXPECT_EQ(w.cell("C4"), "RO777");
    EXPECT_EQ(w.cell("C5"), "RO49BANK0001");
    EXPECT_EQ(w.cell("C6"), "0257123456");   // a text cell, no apostrophe
    EXPECT_EQ(w.cell("C7"), "firma@exemplu.ro");
    EXPECT_TRUE(w.cell("B9").endsWith("Martie")) << w.cell("B9").toStdString();
    EXPECT_TRUE(w.cell("B9").startsWith("Centralizator privind concediile medicale aferent lunii "));
    // The rows, in the order of the certificates.
    const QString cnp = QString::fromStdString(co().scalar("select cnp from :schema.personal where id = $1", {Value(pay.people[0])}));
    EXPECT_EQ(w.cell("B11"), "n:1");
    EXPECT_EQ(w.cell("B13"), "n:3");
    EXPECT_EQ(w.cell("D11"), cnp);
    EXPECT_EQ(w.cell("F11"), "CCMAM 101");
    EXPECT_EQ(w.cell("G11"), "");
    EXPECT_EQ(w.cell("H11"), "initial");
    EXPECT_EQ(w.cell("G12"), "CCMAM 90");
    EXPECT_EQ(w.cell("H12"), "in continuare");
    EXPECT_EQ(w.cell("I11"), "08");
    EXPECT_EQ(w.cell("M11"), "n:10");
    EXPECT_EQ(w.cell("O11"), "2021-03-05");
    EXPECT_EQ(w.formats.value("O11").toString(), "dd/mm/yyyy");
    EXPECT_EQ(w.cell("N11"), "2021-03-05");
    EXPECT_EQ(w.cell("P11"), "2021-03-14");
    EXPECT_EQ(w.cell("T11"), "n:85");
    EXPECT_EQ(w.cell("T12"), "n:75");
    EXPECT_EQ(w.cell("T13"), "n:80");
    EXPECT_EQ(w.cell("U11"), "n:6000");
    EXPECT_EQ(w.cell("X11"), "n:3");
    EXPECT_EQ(w.cell("Y11"), "n:214");
    EXPECT_EQ(w.cell("Z11"), "n:7");
    EXPECT_EQ(w.cell("AA11"), "n:500");
    EXPECT_EQ(w.cell("B14"), "");
    // Borders on B to AB of the certificates' rows, none beside them or under them.
    for (int row : {11, 12, 13})
        for (const char* col : {"B", "M", "T", "AB"})
            EXPECT_EQ(w.borders.value(QString("%1%2").arg(col).arg(row)).toString(), "1111") << col << row;
    EXPECT_EQ(w.borders.value("AC12").toString(), "0000");
    EXPECT_EQ(w.borders.value("A12").toString(), "0000");
    EXPECT_EQ(w.borders.value("B14").toString(), "0000");
    // The footer: rows 15, 16, 18, 20 and 22, their merges, fonts and wrap.
    EXPECT_TRUE(w.cell("B15").startsWith("*Se înscrie CNP copil"));
    EXPECT_TRUE(w.cell("B16").startsWith("!ATENTIE! Centralizatorul"));
    EXPECT_TRUE(w.cell("B18").startsWith("Ne asumam raspunderea"));
    EXPECT_EQ(w.cell("B20"), "Director / Administrator");
    EXPECT_EQ(w.cell("E20"), "Director Economic");
    EXPECT_EQ(w.cell("B22"), "ION DIRECTOR");
    EXPECT_EQ(w.cell("E22"), "ANA CONTABIL");
    QStringList ranges;
    for (const auto& r : w.ranges) ranges << r.toString();
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{"B15:E15", "B16:E16", "B18:F18", "B20:C20", "B22:C22", "E20:F20", "E22:F22"}));
    EXPECT_EQ(w.fonts.value("B15").toString(), "Arial|8.0|False|None||None|True");
    EXPECT_EQ(w.fonts.value("B16").toString(), "Arial|8.0|False|single|FFFF0000|center|True");
    EXPECT_EQ(w.fonts.value("B18").toString(), "Calibri|11.0|True|None||None|True");
    EXPECT_EQ(w.fonts.value("B20").toString(), "Calibri|11.0|False|None||center|True");
    EXPECT_EQ(w.fonts.value("E22").toString(), "Calibri|11.0|False|None||center|True");
    // An ordinary (transitional) Office Open XML workbook.
    const std::string types = rr::test::runCommand("unzip -p '" + path + "' '\\[Content_Types\\].xml'");
    EXPECT_TRUE(Has(types, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
    const std::string book = rr::test::runCommand("unzip -p '" + path + "' xl/workbook.xml");
    EXPECT_TRUE(Has(book, "http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    EXPECT_FALSE(Has(book, "purl.oclc.org"));
}

TEST_F(LeaveSummaryTest, TheRateOfEachCertificateIsItsOwnPeriods)
{
    struct Case {
        const char* cod;
        const char* dela;
        int days;
        bool cu80;
        int rate;
    };
    const std::vector<Case> cases = {
        {"08", "2021-03-01", 5, false, 85},  {"09", "2021-03-01", 5, false, 85}, {"91", "2021-03-01", 5, false, 85},
        {"01", "2021-03-01", 5, false, 75},  {"01", "2025-08-04", 5, false, 55}, {"01", "2025-08-04", 10, false, 65},
        {"01", "2025-08-04", 20, false, 75}, {"02", "2021-03-01", 5, true, 80},  {"02", "2021-03-01", 5, false, 100},
        {"07", "2020-07-20", 2, false, 75},  {"07", "2020-07-21", 2, false, 100}, {"10", "2021-03-01", 5, false, 25},
        {"77", "2021-03-01", 5, false, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        certificate(pay.people[i % pay.people.size()], "CCMAM", std::to_string(200 + i), cases[i].cod, cases[i].dela, cases[i].days, true, cases[i].cu80);
    // A certificate without its date of issue: an empty cell.
    co().exec("update :schema.concediimedicale set data_acord = null where numar = '200'");
    savedAs = folder + "/rate.xlsx";
    run->CentralizatorConcedii();
    const Workbook w = ReadWorkbook(folder + "/rate.xlsx");
    EXPECT_EQ(w.cell("N11"), "");
    EXPECT_EQ(w.borders.value("N11").toString(), "1111");
    EXPECT_EQ(w.cell("N12"), "2021-03-01");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(w.cell(QString("T%1").arg(11 + i)), QString("n:%1").arg(cases[i].rate)) << cases[i].cod << " " << cases[i].dela;
    EXPECT_EQ(w.cell(QString("B%1").arg(12 + cases.size())).left(4), "*Se ");
}

TEST_F(LeaveSummaryTest, NoCertificatesGiveTheMessageAndTheFooterFromRowTwelve)
{
    // The legal form "Altele" (code 0): no word before or after the name.
    co().setupDb().execParams("update public.scheme_salarii set prefix = 0, sufix = 0, numefirma = 'FIRMA TEST' where nume = $1",
                              {Value(co().prefix().substr(0, co().prefix().size() - 1))});
    dm().tMonitor.refresh();
    savedAs = folder + "/gol";
    run->CentralizatorConcedii();
    EXPECT_EQ(messages, (std::vector<std::string>{"Nu exista certificateinregistrate", "Export terminat"}));
    const Workbook w = ReadWorkbook(folder + "/gol.xlsx");
    EXPECT_TRUE(w.cell("B12").startsWith("*Se "));
    EXPECT_TRUE(w.cell("B13").startsWith("!ATENTIE!"));
    EXPECT_TRUE(w.cell("B15").startsWith("Ne asumam"));
    EXPECT_EQ(w.cell("B17"), "Director / Administrator");
    EXPECT_EQ(w.cell("B19"), "ION DIRECTOR");
    EXPECT_EQ(w.cell("B11"), "");
    EXPECT_EQ(w.cell("C2"), "FIRMA TEST");
    QStringList ranges;
    for (const auto& r : w.ranges) ranges << r.toString();
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{"B12:E12", "B13:E13", "B15:F15", "B17:C17", "B19:C19", "E17:F17", "E19:F19"}));
}

TEST_F(LeaveSummaryTest, AFileAlreadyThereIsAskedForAndKeptWholeWhenTheWriteFails)
{
    certificate(pay.people[0], "CCMAM", "101", "01", "2021-03-05", 10);
    const std::string path = folder + "/vechi.xlsx";
    std::ofstream(path, std::ios::binary) << "continut vechi";
    savedAs = path;
    // Not to be replaced: nothing written.
    answer = false;
    run->CentralizatorConcedii();
    EXPECT_EQ(questions, std::vector<std::string>{"Rescrieti fisierul " + path + " ?"});
    EXPECT_TRUE(messages.empty());
    auto content = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(content(), "continut vechi");
    // A folder that cannot be written: the old file as it was, the failure said.
    answer = true;
    ::chmod(folder.c_str(), 0555);
    rr::test::runCommand("chattr +i '" + folder + "' 2>/dev/null");
    const bool locked = !std::ofstream(folder + "/proba");
    if (locked) {
        run->CentralizatorConcedii();
        EXPECT_EQ(content(), "continut vechi");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Has(errors[0], path)) << errors[0];
        EXPECT_TRUE(messages.empty());
    }
    rr::test::runCommand("chattr -i '" + folder + "' 2>/dev/null");
    ::chmod(folder.c_str(), 0755);
    std::filesystem::remove(folder + "/proba");
    if (!locked) GTEST_SKIP() << "the folder could not be made unwritable here";
    // Replaced when it can be: the whole new workbook.
    errors.clear();
    run->CentralizatorConcedii();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadWorkbook(path).cell("F11"), "CCMAM 101");
    // No file but the workbook in the folder: the temporary renamed away.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A name that leaves the folder is refused.
    errors.clear();
    savedAs = folder + "/..";
    run->CentralizatorConcedii();
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LeaveSummaryTest, TheClassicFormPrintsTheMonthsCertificates)
{
    certificate(pay.people[0], "CCMAM", "101", "01", "2021-03-05", 10);
    certificate(pay.people[1], "CCMAM", "102", "09", "2021-03-08", 5);
    choose = 0;
    wantPdf = true;
    run->CentralizatorConcedii();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows.size(), 2u);
    EXPECT_TRUE(shown[0].labels.at("QRLabel15").size() >= std::string("Martie - 2021").size());
    EXPECT_EQ(shown[0].labels.at("QRLabel15").substr(shown[0].labels.at("QRLabel15").size() - 13), "Martie - 2021");
    EXPECT_TRUE(Has(shown[0].pdf, "Martie - 2021"));
    EXPECT_TRUE(Has(shown[0].pdf, "CCMAM"));
    EXPECT_FALSE(dm().qManevra.active());
}

} // namespace
