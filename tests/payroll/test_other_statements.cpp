// The other print commands of the pay run over the shared pay company plus the rows each case
// adds (card accounts, research sums, a project, other sums, tickets, the other payrolls of a
// university): the rows and totals each form receives against a query of the same figures, the
// labels, the prompts asked, and the shared queries left closed with their bound texts.

#include "payroll/OtherStatements.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "preview/ReportTexts.h"
#include "ground/Decimal.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::data::Value;

namespace {

struct Shown {
    std::string form;
    std::vector<std::map<std::string, std::string>> rows;   // every column of every row, as text
    std::map<std::string, std::string> labels;
    std::map<std::string, bool> visible;
    std::string pdf;                                         // the text of its PDF, when asked

    rr::Decimal total(const std::string& column) const
    {
        rr::Decimal t;
        for (const auto& r : rows) t += rr::Decimal::parse(r.at(column)).value_or(rr::Decimal{});
        return t;
    }
    std::vector<long long> ids(const std::string& column) const
    {
        std::vector<long long> out;
        for (const auto& r : rows) out.push_back(std::stoll(r.at(column)));
        return out;
    }
};

class OtherStatementsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        run = std::make_unique<OtherStatements>(dm(), co().modules().extra_dm());
        run->preview = [this](rr::preview::Report& r) {
            Shown s;
            s.form = r.name();
            if (rr::data::Dataset* ds = r.dataset(); ds && ds->active())
                for (ds->first(); !ds->eof(); ds->next()) {
                    std::map<std::string, std::string> row;
                    for (int i = 0; i < ds->fieldCount(); ++i) row[ds->fieldDefs()[std::size_t(i)].name] = ds->field(i).asString();
                    s.rows.push_back(std::move(row));
                }
            for (rr::preview::Element* e : r.labels()) {
                s.labels[e->name] = e->text;
                s.visible[e->name] = e->visible;
            }
            for (const char* n : {"Datal", "QRExpr5", "QRExpr8", "QRExpr3"})
                if (rr::preview::Element* e = r.findElement(n)) s.visible[n] = e->visible;
            if (wantPdf) {
                const std::string path = (std::filesystem::temp_directory_path() /
                                          ("oth-" + std::to_string(::getpid()) + "-" + r.name() + ".pdf")).string();
                r.writePdf(path);
                s.pdf = rr::test::pdfText(path);
                // A picture of the first page, where the screenshots are kept.
                if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
                    rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + path + "' '" + shots.toStdString() +
                                         "/statement-" + r.name() + "'");
                std::filesystem::remove(path);
            }
            shown.push_back(std::move(s));
            return 1;
        };
        run->prompts.sections = [this] {
            ++asked["sections"];
            return ticked;
        };
        run->prompts.persons = [this] {
            ++asked["persons"];
            // The chooser lists the people of the section only.
            EXPECT_TRUE(dm().tPersonal.filtered());
            return persons;
        };
    }
    void TearDown() override
    {
        dm().settings = {};
        dm().comutatorLimba = false;
        co().exec("update :schema.parametri set tipsalarizare = 0");
        writeIni("[Configurari]\n");
        run.reset();
        CompanyWindowTest::TearDown();
    }
    void writeIni(const std::string& text)
    {
        std::ofstream out(std::filesystem::path(dm().installationFolder) / "app.ini");
        out << text;
    }
    rr::data::Result query(const std::string& sql, const std::vector<Value>& params = {})
    {
        std::string s = sql;
        for (std::size_t at; (at = s.find(":schema.")) != std::string::npos;) s.replace(at, 8, co().prefix());
        return dm().db.execParams(s, params);
    }
    Value month() { return Value(dm().lunaCurenta); }
    Value year() { return Value(dm().anulCurent); }
    std::vector<std::string> forms() const
    {
        std::vector<std::string> f;
        for (const Shown& s : shown) f.push_back(s.form);
        return f;
    }
    bool boundTextsBack()
    {
        auto& x = co().modules().extra_dm();
        for (rr::data::Query* q : {&x.qCalcul, &x.qDesfasuratorSporuri, &x.qBorderouRetinere})
            if (q->active() || q->sql() != rr::data::BindText(x.keptTexts.at(q), dm().binding())) return false;
        return !dm().qManevra.active();
    }
    std::string name(long long person)
    {
        return co().scalar("select nume || ' ' || prenume from :schema.personal where id = $1", {Value(person)});
    }

    rr::test::PayCompany pay;
    std::unique_ptr<OtherStatements> run;
    std::optional<std::vector<long long>> ticked, persons;
    std::map<std::string, int> asked;
    std::vector<Shown> shown;
    bool wantPdf = false;
};

// ---- The cash list

TEST_F(OtherStatementsTest, TheCashListComparesTheSumOfAPersonsAccountsWithTheRestToPay)
{
    // Three people with an account of the fixture (every fourth person has none): the first's
    // account holds the rest to pay exactly, the second's rest is split over two accounts, the
    // third's two accounts hold one leu less than the rest.
    auto card = [&](long long p) {
        return query("select restplata from :schema.calcul_stat(0, $1, $2, 0, 0, 1) where idpers = $3",
                     {month(), year(), Value(p)}).text(0, 0);
    };
    std::vector<long long> with, without;
    for (long long p : pay.people)
        (co().count("conturilabanci", "idpers = " + std::to_string(p)) ? with : without).push_back(p);
    ASSERT_GE(with.size(), 3u);
    ASSERT_GE(without.size(), 1u);
    const long long whole = with[0], split = with[1], short_ = with[2], none = without[0];
    co().exec("update :schema.conturilabanci set sumalichidare = " + card(whole) + " where idpers = " + std::to_string(whole));
    for (long long p : {split, short_}) {
        const rr::Decimal c = *rr::Decimal::parse(card(p));
        const rr::Decimal first = rr::Decimal::fromInt(100);
        const rr::Decimal second = c - first - (p == short_ ? rr::Decimal::fromInt(1) : rr::Decimal{});
        co().exec("update :schema.conturilabanci set sumalichidare = " + first.toString() + " where idpers = " + std::to_string(p));
        co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, nr_cont, sumalichidare) values (" +
                  std::to_string(p) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) +
                  ", " + std::to_string(pay.banks[1]) + ", 'RO02', " + second.toString() + ")");
    }

    // The persons expected: those whose accounts do not add up to the rest to pay.
    auto expected = [&](const std::set<long long>& sections) {
        std::vector<long long> out;
        auto r = query("select c.idpers, c.idsectie, c.restplata, (select sum(sumalichidare) from :schema.conturilabanci b "
                       "where b.idpers = c.idpers and b.luna = $1 and b.anul = $2) from :schema.calcul_stat(0, $1, $2, 0, 0, 1) c "
                       "order by c.idsectie, c.nume, c.prenume",
                       {month(), year()});
        for (int i = 0; i < r.rows(); ++i) {
            if (!sections.empty() && !sections.count(std::stoll(r.text(i, 1)))) continue;
            if (r.isNull(i, 3) || *rr::Decimal::parse(r.text(i, 3)) != *rr::Decimal::parse(r.text(i, 2)))
                out.push_back(std::stoll(r.text(i, 0)));
        }
        return out;
    };

    wantPdf = true;
    ticked = std::nullopt;   // the chooser cancelled: every section
    run->ListaLichidare();
    ASSERT_EQ(forms(), std::vector<std::string>{"qrListaPlata"});
    const std::vector<long long> all = shown[0].ids("idpers");
    EXPECT_EQ(all, expected({}));
    EXPECT_TRUE(std::count(all.begin(), all.end(), none));
    EXPECT_TRUE(std::count(all.begin(), all.end(), short_));
    EXPECT_FALSE(std::count(all.begin(), all.end(), whole));
    EXPECT_FALSE(std::count(all.begin(), all.end(), split));   // two accounts, together the rest
    EXPECT_EQ(shown[0].labels["luna"], dm().numeLuni.at(std::size_t(dm().lunaCurenta)));
    EXPECT_EQ(shown[0].labels["anul"], " - " + std::to_string(dm().anulCurent));
    EXPECT_EQ(asked["persons"], 0);
    // The printed list: its title, the sections and a person; the grand total of the cash parts.
    const std::string& text = shown[0].pdf;
    EXPECT_NE(text.find("LISTA PLATA CASIERIE"), std::string::npos);
    EXPECT_NE(text.find("SECTIA 1"), std::string::npos);
    EXPECT_NE(text.find(co().scalar("select nume from :schema.personal where id = $1", {Value(short_)})), std::string::npos);
    EXPECT_NE(text.find(shown[0].total("restplata_numerar").toString(0)), std::string::npos);
    wantPdf = false;

    // Ticked sections, with and without the person choice.
    struct Case {
        std::string ini;
        std::vector<long long> sections;
        std::optional<std::vector<long long>> persons;
        bool personsAsked;
        std::vector<long long> want;
    };
    const std::vector<long long> s2 = expected({pay.sections[1]});
    const std::vector<long long> s02 = expected({pay.sections[0], pay.sections[2]});
    const std::vector<long long> s0 = expected({pay.sections[0]});
    ASSERT_GE(s0.size(), 2u);
    const std::vector<Case> cases = {
        {"[Configurari]\n", {pay.sections[1]}, std::nullopt, false, s2},
        {"[Configurari]\nListaLichidare=1\n", {pay.sections[0], pay.sections[2]}, std::nullopt, false, s02},
        {"[Configurari]\nListaLichidare=1\n", {pay.sections[0]}, std::vector<long long>{s0[1], s0[0], pay.people[5]}, true,
         {s0[0], s0[1]}},   // a person of another section adds nothing
        {"[Configurari]\nListaLichidare=1\n", {pay.sections[0]}, std::nullopt, true, s0},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        shown.clear();
        asked.clear();
        ticked = c.sections;
        persons = c.persons;
        run->ListaLichidare();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].ids("idpers"), c.want);
        EXPECT_EQ(asked["persons"] > 0, c.personsAsked);
        EXPECT_FALSE(dm().tPersonal.filtered());
    }
    EXPECT_TRUE(boundTextsBack());
}

TEST_F(OtherStatementsTest, TheUniversityCashListAsksNothingAndListsThoseWhoseAccountsHoldNothing)
{
    co().exec("update :schema.parametri set tipsalarizare = 3");
    co().exec("update :schema.conturilabanci set sumalichidare = 500 where idpers = " + std::to_string(pay.people[1]));
    ticked = std::vector<long long>{pay.sections[0]};
    run->ListaLichidare();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(asked["sections"], 0);
    // those whose accounts hold nothing: no account, an account the cards menu left empty
    auto want = query("select s.idpers from :schema.salarizare s join :schema.personal p on p.id = s.idpers "
                      "where s.luna = $1 and s.anul = $2 and s.idpers <> $3 and coalesce((select sum(sumalichidare) "
                      "from :schema.conturilabanci b where b.idpers = s.idpers and b.luna = $1 and b.anul = $2), 0) = 0 "
                      "order by p.idsectie, p.nume, p.prenume",
                      {month(), year(), Value(pay.people[1])});
    std::vector<std::string> names;
    for (int i = 0; i < want.rows(); ++i) names.push_back(name(std::stoll(want.text(i, 0))));
    std::vector<std::string> got;
    int paid = 0;
    for (const auto& r : shown[0].rows) {
        got.push_back(r.at("nume") + " " + r.at("prenume"));
        // the rest to pay of the pay calculation (the month close has not filled the pay line)
        EXPECT_EQ(r.at("restplata"), query("select restplata::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1) where "
                                           "idpers = $3", {month(), year(), Value(r.at("idpers"))}).text(0, 0));
        paid += r.at("restplata") != "0";
    }
    EXPECT_EQ(got, names);
    EXPECT_GT(paid, 0);
}

// ---- The project and research statements

TEST_F(OtherStatementsTest, TheProjectStatementPrintsTheSharesOfTheProjectAndGivesTheQueryBack)
{
    bool askedProject = false;
    run->prompts.project = [&]() -> std::optional<long long> {
        askedProject = true;
        return std::nullopt;
    };
    run->StatProiect();   // no project: no picker, nothing shown
    EXPECT_FALSE(askedProject);
    EXPECT_TRUE(shown.empty());

    co().exec("insert into :schema.note (cod, denumire) values ('P1', 'PROIECT ALFA')");
    const long long project = std::stoll(co().scalar("select id from :schema.note"));
    for (long long p : {pay.people[0], pay.people[5]})
        co().exec("insert into :schema.persoane_note (idpers, idnota, procent) values (" + std::to_string(p) + ", " +
                  std::to_string(project) + ", 50)");
    run->prompts.project = [&] { return std::optional<long long>(project); };
    run->StatProiect();
    ASSERT_EQ(forms(), std::vector<std::string>{"qrStatLichidare"});
    auto want = query("select idpers, restplata from :schema.calcul_stat_procent($1, $2, $3)", {Value(project), month(), year()});
    ASSERT_EQ(int(shown[0].rows.size()), want.rows());
    rr::Decimal net;
    for (int i = 0; i < want.rows(); ++i) net += *rr::Decimal::parse(want.text(i, 1));
    EXPECT_EQ(shown[0].total("restplata"), net);
    const std::string m = dm().numeLuni.at(std::size_t(dm().lunaCurenta)), y = std::to_string(dm().anulCurent);
    EXPECT_EQ(shown[0].labels["QRLabel49"], "Total PROIECT ALFA");
    EXPECT_EQ(shown[0].labels["QRLabel157"], "PROIECT ALFA - " + m + " " + y);
    EXPECT_EQ(shown[0].labels["QRLabel2"], m);
    EXPECT_EQ(shown[0].labels["QRLabel203"], "- " + y);
    EXPECT_FALSE(shown[0].visible["t1"] || shown[0].visible["t2"] || shown[0].visible["t3"]);
    EXPECT_TRUE(boundTextsBack());
}

TEST_F(OtherStatementsTest, TheResearchStatementPrintsEachTickedSectionsSumsUnderTheCompanyTitle)
{
    co().exec("update public.scheme_salarii set prefix = 1, sufix = 1, numefirma = 'ALFA' where id = " + dm().idFirma);
    dm().tMonitor.refresh();
    dm().tMonitor.locate("id", {Value(std::stoll(dm().idFirma))});
    for (size_t i : {0u, 1u, 9u})
        co().exec("update :schema.salarizare set sumacercetare = " + std::to_string(1000 + 111 * i) + " where idpers = " +
                  std::to_string(pay.people[i]));
    ticked = std::vector<long long>{pay.sections[2], pay.sections[0]};
    run->StatCercetare();
    ASSERT_EQ(forms(), (std::vector<std::string>{"qrStatAlteSume", "qrStatAlteSume"}));
    for (size_t k = 0; k < 2; ++k) {
        const long long section = k == 0 ? pay.sections[0] : pay.sections[2];
        auto want = query("select idpers, suma, restplata from :schema.stat_cercetare($1, $2, $3)", {Value(section), month(), year()});
        ASSERT_EQ(int(shown[k].rows.size()), want.rows());
        rr::Decimal suma;
        for (int i = 0; i < want.rows(); ++i) suma += *rr::Decimal::parse(want.text(i, 1));
        EXPECT_EQ(shown[k].total("suma"), suma);
        EXPECT_EQ(shown[k].labels["numefirma"], "S.C. ALFA S.R.L.");
        EXPECT_EQ(shown[k].labels["QRLabel1"], "Stat plata sume cercetare");
        EXPECT_EQ(shown[k].labels["QRLabel2"], rr::preview::PeriodText(dm()));
        EXPECT_EQ(shown[k].labels["QRLabel104"], "Sectia: SECTIA " + std::to_string(k == 0 ? 1 : 3));
    }
    EXPECT_EQ(shown[0].total("suma"), rr::Decimal::fromInt(1000 + 1111));
}

TEST_F(OtherStatementsTest, TheResearchStatementPrintsTheChosenContractOrDayInItsHeading)
{
    co().exec("update :schema.salarizare set sumacercetare = 1000 where idpers = " + std::to_string(pay.people[0]));
    ticked = std::vector<long long>{pay.sections[0]};
    // Cancelled options: no section asked, nothing printed.
    int asked = 0;
    run->prompts.researchOption = [&]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    run->StatCercetare();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(forms().empty());
    run->prompts.researchOption = []() -> std::optional<std::string> { return std::string("Contract nr 12 din 3/2/2021"); };
    run->StatCercetare();
    ASSERT_EQ(forms(), (std::vector<std::string>{"qrStatAlteSume"}));
    EXPECT_EQ(shown[0].labels["QRLabel2"], rr::preview::PeriodText(dm()) + "   Contract nr 12 din 3/2/2021");
    EXPECT_EQ(shown[0].total("suma"), rr::Decimal::fromInt(1000));
    run->prompts.researchOption = {};
}

// ---- The bonus breakdown and the deduction list

TEST_F(OtherStatementsTest, TheBonusBreakdownByKindGetsTheRowsOfTheStoredBreakdown)
{
    std::optional<int> kind;
    run->prompts.summaryKind = [&](bool basic) {
        EXPECT_TRUE(basic);
        return kind;
    };
    struct Case {
        int kind;
        std::optional<std::vector<long long>> sections;
        bool functie;
        std::set<long long> only;   // sections kept (empty: all)
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, false, {}},
        {1, std::vector<long long>{pay.sections[2], pay.sections[0]}, false, {pay.sections[0], pay.sections[2]}},
        {1, std::nullopt, false, {}},
        {2, std::nullopt, true, {}},
        {0, std::nullopt, false, {}},   // after a selective run the bound text is back
    };
    for (const Case& c : cases) {
        shown.clear();
        kind = c.kind;
        ticked = c.sections;
        run->CentralizatorSporuri();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrDetaliiSporuri"}) << c.kind;
        auto want = query("select idsectie, suma from :schema.calcul_desfasurator_sporuri($1, $2, $3)",
                          {month(), year(), Value(c.functie)});
        std::vector<long long> ids;
        rr::Decimal total;
        for (int i = 0; i < want.rows(); ++i) {
            const long long id = std::stoll(want.text(i, 0));
            if (!c.only.empty() && !c.only.count(id)) continue;
            ids.push_back(id);
            total += *rr::Decimal::parse(want.text(i, 1));
        }
        EXPECT_EQ(shown[0].ids("idsectie"), ids) << c.kind;
        EXPECT_EQ(shown[0].total("suma"), total) << c.kind;
        EXPECT_GT(total, rr::Decimal{});
        EXPECT_EQ(shown[0].labels["QRLabel3"], rr::preview::PeriodText(dm()));
        EXPECT_TRUE(boundTextsBack());
    }
    kind = std::nullopt;
    shown.clear();
    run->CentralizatorSporuri();
    EXPECT_TRUE(shown.empty());
}

TEST_F(OtherStatementsTest, TheDeductionListByKindNarrowsItsRowsAndShowsItsDebitColumnAndCaption)
{
    co().exec("insert into :schema.punctelucru (denumire) values ('PUNCT NORD')");
    const long long point = std::stoll(co().scalar("select id from :schema.punctelucru"));
    co().exec("update :schema.sectii set id_punctlucru = " + std::to_string(point) + " where id = " + std::to_string(pay.sections[1]));
    const long long chirie = std::stoll(co().scalar("select id from :schema.retineri where denumire = 'CHIRIE'"));
    std::optional<int> kind;
    run->prompts.summaryKind = [&](bool basic) {
        EXPECT_FALSE(basic);
        return kind;
    };
    run->prompts.deduction = [&] { return std::optional<long long>(chirie); };
    run->prompts.workPoint = [&] { return std::optional<long long>(point); };
    struct Case {
        int kind;
        bool functie, proportie;
        std::set<long long> only;
        bool debit;
        std::string lm;   // empty: hidden
    };
    const std::vector<Case> cases = {
        {4, false, true, {}, true, "medicale asigurari"},
        {0, false, false, {}, true, ""},
        {1, false, false, {pay.sections[0], pay.sections[2]}, true, ""},
        {2, true, false, {}, true, ""},
        {3, false, false, {pay.sections[1]}, false, "PUNCT NORD"},
        {4, false, true, {}, true, "medicale asigurari"},
    };
    ticked = std::vector<long long>{pay.sections[0], pay.sections[2]};
    for (const Case& c : cases) {
        shown.clear();
        kind = c.kind;
        run->BorderouRetineri();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrBorderouRetineri"}) << c.kind;
        auto want = query("select idsectie, idpers, suma, sumastat from :schema.calcul_borderou_retinere($1, $2, $3, $4, $5)",
                          {month(), year(), Value(chirie), Value(c.functie), Value(c.proportie)});
        std::vector<long long> people;
        rr::Decimal suma;
        for (int i = 0; i < want.rows(); ++i) {
            if (!c.only.empty() && !c.only.count(std::stoll(want.text(i, 0)))) continue;
            people.push_back(std::stoll(want.text(i, 1)));
            suma += *rr::Decimal::parse(want.text(i, 2));
        }
        EXPECT_EQ(shown[0].ids("idpers"), people) << c.kind;
        EXPECT_EQ(shown[0].total("suma"), suma) << c.kind;
        if (c.kind != 4) {
            EXPECT_FALSE(people.empty()) << c.kind;
        }
        EXPECT_EQ(shown[0].visible["QRExpr5"], c.debit);
        EXPECT_EQ(shown[0].visible["QRLabel8"], c.debit);
        EXPECT_EQ(shown[0].visible["QRExpr3"], c.debit);
        EXPECT_EQ(shown[0].visible["lm"], !c.lm.empty()) << c.kind;
        if (!c.lm.empty()) {
            EXPECT_EQ(shown[0].labels["lm"], c.lm);
        }
        EXPECT_EQ(shown[0].labels["QRLabel10"], "CHIRIE");
        EXPECT_TRUE(boundTextsBack());
    }
    // A cancelled work-point picker shows nothing; no deduction at all says so.
    shown.clear();
    kind = 3;
    run->prompts.workPoint = [] { return std::optional<long long>(); };
    run->BorderouRetineri();
    EXPECT_TRUE(shown.empty());
    co().exec("update :schema.retineri set dreptnet = true");
    run->BorderouRetineri();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"   Nu exista retineri   "});
}

// ---- The statement of other sums

TEST_F(OtherStatementsTest, TheStatementOfOtherSumsTakesTheKindsCodeAndTheSectionChosen)
{
    for (size_t i = 0; i < pay.people.size(); i += 3)
        co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + std::to_string(pay.people[i]) + ", " +
                  std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ", " + (i % 2 ? "50" : "20") +
                  ", " + std::to_string(1000 + 10 * i) + ")");
    co().exec("update :schema.sectii set denumire = 'A SECTIE' where id = " + std::to_string(pay.sections[2]));
    co().exec("update public.scheme_salarii set prefix = 0, sufix = 2, numefirma = 'BETA' where id = " + dm().idFirma);
    std::vector<std::string> listed;
    OtherSumsAnswer answer;
    run->prompts.otherSums = [&](const std::vector<std::string>& names) {
        listed = names;
        return std::optional<OtherSumsAnswer>(answer);
    };
    struct Case {
        int kindIndex;
        bool only;
        int index;
        int code;
        long long section;
        std::string label;
    };
    const std::vector<Case> cases = {
        {4, false, 0, 50, -1, ""},
        {1, true, 2, 20, pay.sections[1], "Sectia: SECTIA 2"},
        {4, true, -1, 50, pay.sections[2], "Sectia: A SECTIE"},   // nothing chosen: the first by name
    };
    wantPdf = true;
    for (const Case& c : cases) {
        shown.clear();
        answer = {c.kindIndex, c.only, c.index};
        run->StatAlteSume();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrStatAlteSume"});
        EXPECT_EQ(listed, (std::vector<std::string>{"A SECTIE", "SECTIA 1", "SECTIA 2"}));
        auto want = query("select idpers, suma, restplata from :schema.stat_alte_sume($1, $2, $3, $4, 0)",
                          {month(), year(), Value(c.code), Value(c.section)});
        ASSERT_EQ(int(shown[0].rows.size()), want.rows());
        ASSERT_GT(want.rows(), 0);
        rr::Decimal suma, rest;
        for (int i = 0; i < want.rows(); ++i) {
            suma += *rr::Decimal::parse(want.text(i, 1));
            rest += *rr::Decimal::parse(want.text(i, 2));
        }
        EXPECT_EQ(shown[0].total("suma"), suma);
        EXPECT_EQ(shown[0].total("restplata"), rest);
        EXPECT_EQ(shown[0].labels["QRLabel1"], std::string("Stat plata ") + OtherSumKinds()[size_t(c.kindIndex)].caption);
        EXPECT_EQ(shown[0].labels["QRLabel2"], rr::preview::PeriodText(dm()));
        EXPECT_EQ(shown[0].labels["QRLabel104"], c.label);
        EXPECT_EQ(shown[0].labels["numefirma"], " BETA S.A.");   // legal-form code 0: a blank first
        // The printed statement: its title and the totals of the sums and the nets.
        EXPECT_NE(shown[0].pdf.find(shown[0].labels["QRLabel1"]), std::string::npos);
        EXPECT_NE(shown[0].pdf.find(suma.toString(0)), std::string::npos);
        EXPECT_NE(shown[0].pdf.find(rest.toString(0)), std::string::npos);
    }
    EXPECT_FALSE(dm().qManevra.active());
}

// ---- Other rights: the ticket lists

TEST_F(OtherStatementsTest, TheTicketListRunsTheDesignedListOverThePositiveAmountsOfTheSection)
{
    co().exec("update :schema.salarizare set tichete_vacanta = 450 where idpers in (" + std::to_string(pay.people[0]) + "," +
              std::to_string(pay.people[2]) + "," + std::to_string(pay.people[5]) + ")");
    std::vector<std::vector<std::string>> choices;
    std::vector<int> answers;
    run->prompts.section = [&] { return std::optional<long long>(pay.sections[0]); };
    run->prompts.choice = [&](const std::vector<std::string>& items) -> std::optional<int> {
        choices.push_back(items);
        const int a = answers.at(choices.size() - 1);
        return a < 0 ? std::nullopt : std::optional<int>(a);
    };
    std::string title;
    std::vector<std::string> names;
    rr::Decimal total;
    run->runTicketList = [&](const std::string& t, rr::data::Dataset& rows) {
        title = t;
        for (rows.first(); !rows.eof(); rows.next()) {
            names.push_back(rows.field("numetot").asString());
            total += rows.field("sumax").asDecimal();
        }
    };
    answers = {1, 1};
    run->AlteDrepturi();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], (std::vector<std::string>{"Inregistrare, modificare sume", "Listare tichete, vouchere"}));
    EXPECT_EQ(choices[1], (std::vector<std::string>{"Tichete cadou salariati", "Vouchere vacanta",
                                                    "Tichete cadou neimpozabile", "Tichete cadou impozabile"}));
    EXPECT_EQ(title, "VOUCHERE VACANTA");
    std::vector<std::string> want = {name(pay.people[0]), name(pay.people[2])};   // people[5] is in section 2
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    EXPECT_EQ(total, rr::Decimal::fromInt(900));
    EXPECT_TRUE(dialogs.texts().empty());

    // Nobody with gift tickets: the message, and the list does not run.
    choices.clear();
    title.clear();
    answers = {1, 0};
    run->AlteDrepturi();
    EXPECT_TRUE(title.empty());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu sunt inregistrari"});
    EXPECT_FALSE(dm().qManevra.active());

    // Item 0: the other rights editor over the section's people, unfiltered afterwards.
    choices.clear();
    answers = {0};
    int opened = 0;
    run->openOtherRights = [&] {
        ++opened;
        EXPECT_TRUE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.recordCount(), 4);
    };
    run->AlteDrepturi();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
}

// ---- Incentives and the other payrolls of universities

TEST_F(OtherStatementsTest, IncentivesOpenTheEditorOverTheSectionExceptForUniversities)
{
    int editor = 0, choiceForm = 0;
    run->prompts.section = [&] { return std::optional<long long>(pay.sections[1]); };
    run->openIncentives = [&] {
        ++editor;
        EXPECT_EQ(dm().tPersonal.recordCount(), 4);
    };
    run->prompts.otherPayrolls = [&]() -> std::optional<rr::payroll::OtherPayrollChoice> {
        ++choiceForm;
        return std::nullopt;
    };
    run->Stimulente();
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(choiceForm, 0);
    EXPECT_FALSE(dm().tPersonal.filtered());
    co().exec("update :schema.parametri set tipsalarizare = 3");
    run->Stimulente();
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(choiceForm, 1);
}

TEST_F(OtherStatementsTest, TheOtherPayrollsPrintOneSheetPerSectionWithRowsAndTheSummaryWithItsTitle)
{
    // The other payrolls' entries of a university: four people with their posts held in
    // addition, by kind (0 hourly pay, 1 cumulated posts), one entry of 0 lei.
    const std::string s0 = std::to_string(pay.sections[0]), s2 = std::to_string(pay.sections[2]);
    co().exec("insert into :schema.personal (nume, prenume, marca, idsectie, idcompartiment, idformatie) values "
              "('POP', 'ION', 'U1', " + s0 + ", -1, -1), ('RUS', 'ANA', 'U2', " + s0 + ", -1, -1), "
              "('MAN', 'DAN', 'U3', " + s0 + ", -1, -1), ('ZERO', 'ZED', 'U4', " + s0 + ", -1, -1)");
    const std::string month = std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent);
    auto entry = [&](const std::string& marca, const std::string& section, const std::string& values) {
        co().exec("insert into :schema.cumulsialtele (idpers, luna, anul, idsectie, functia, incadrare, orenorma, cu115, "
                  "ore, oreseminar, suma, tip) select id, " + month + ", " + section + ", " + values +
                  " from :schema.personal where marca = '" + marca + "'");
    };
    entry("U1", s0, "'LECTOR', 2300, 100, true, 10, 4, 500, 0");
    entry("U1", s0, "'ASISTENT', 2000, 100, false, 2, 0, 120, 0");
    entry("U2", s0, "'LECTOR', 2300, 0, false, 5, 5, 300, 0");
    entry("U3", s2, "'PROF', 3000, 100, false, 1, 1, 90, 1");   // worked in another section
    entry("U4", s0, "'PROF', 3000, 100, false, 1, 1, 0, 0");
    co().exec("update :schema.parametri set tipsalarizare = 3");
    const std::string m = dm().numeLuni.at(std::size_t(dm().lunaCurenta));
    using rr::payroll::Listing;
    using rr::payroll::WorkKind;
    rr::payroll::OtherPayrollChoice choice;
    run->prompts.otherPayrolls = [&] { return std::optional<rr::payroll::OtherPayrollChoice>(choice); };
    ticked = std::vector<long long>{pay.sections[0], pay.sections[1], pay.sections[2]};

    choice = rr::payroll::MakeChoice(Listing::Statements, WorkKind::HourlyPay, m, dm().anulCurent);
    wantPdf = true;
    run->StatPlataCuOra();
    wantPdf = false;
    ASSERT_EQ(forms(), std::vector<std::string>{"qrStatPartial"});   // sections 2 and 3 have no hourly pay
    EXPECT_EQ(shown[0].rows.size(), 3u);                           // the line of 0 is left out
    EXPECT_EQ(shown[0].total("suma"), rr::Decimal::fromInt(920));
    EXPECT_EQ(shown[0].labels["titlu"], "STAT PLATA  CU ORA");
    EXPECT_EQ(shown[0].labels["luna"], "pentru luna " + m + " " + std::to_string(dm().anulCurent));
    EXPECT_EQ(shown[0].labels["denumire"], "SECTIA 1");
    EXPECT_TRUE(shown[0].visible["denumire"]);
    // Printed: the rate 2300 / 100 / 1.15, the total hours 2 x 10 + 4, the person's subtotal
    // (two lines) and none for the person of one line; the grand total.
    const std::string& text = shown[0].pdf;
    EXPECT_NE(text.find("20.00"), std::string::npos);
    EXPECT_NE(text.find("24.00"), std::string::npos);
    EXPECT_NE(text.find("620"), std::string::npos);
    EXPECT_NE(text.find("920"), std::string::npos);
    EXPECT_NE(text.find("Total general:"), std::string::npos);

    shown.clear();
    choice = rr::payroll::MakeChoice(Listing::Statements, WorkKind::Cumulated, m, dm().anulCurent);
    run->StatPlataCuOra();
    ASSERT_EQ(forms(), std::vector<std::string>{"qrStatPartialCumul"});
    EXPECT_EQ(shown[0].labels["titlu"], "STAT PLATA ORE CUMUL");   // keeps its own title
    EXPECT_EQ(shown[0].labels["denumire"], "SECTIA 3");

    shown.clear();
    choice = rr::payroll::MakeChoice(Listing::GeneralSummary, WorkKind::DistanceLearning, m, dm().anulCurent);
    run->StatPlataCuOra();
    EXPECT_TRUE(shown.empty());   // nothing of distance learning: no summary
    choice = rr::payroll::MakeChoice(Listing::GeneralSummary, WorkKind::HourlyPay, m, dm().anulCurent);
    dm().settings.DataPeListe = true;
    wantPdf = true;
    run->StatPlataCuOra();
    wantPdf = false;
    ASSERT_EQ(forms(), std::vector<std::string>{"qrCentralizatorPartial"});
    EXPECT_EQ(shown[0].labels["titlu"], "CENTRALIZATOR GENERAL PLATA CU ORA ");
    EXPECT_TRUE(shown[0].visible["Datal"]);
    EXPECT_EQ(shown[0].total("suma"), rr::Decimal::fromInt(920));
    EXPECT_FALSE(dm().qManevra.active());
    EXPECT_TRUE(dm().tConturiLaBanci.active());
}

TEST(OtherPayrollTitles, EachListingAndKindHasItsTitle)
{
    using rr::payroll::Listing;
    using rr::payroll::WorkKind;
    struct Case {
        Listing l;
        WorkKind k;
        std::string title;
    };
    const std::vector<Case> cases = {
        {Listing::Statements, WorkKind::HourlyPay, "STAT PLATA  CU ORA"},
        {Listing::Statements, WorkKind::DistanceLearning, "STAT I.D.D."},
        {Listing::Statements, WorkKind::Cumulated, ""},
        {Listing::GeneralSummary, WorkKind::HourlyPay, "CENTRALIZATOR GENERAL PLATA CU ORA "},
        {Listing::GeneralSummary, WorkKind::DistanceLearning, "CENTRALIZATOR GENERAL I.D.D. "},
        {Listing::GeneralSummary, WorkKind::Cumulated, "CENTRALIZATOR GENERAL ORE CUMUL"},
        {Listing::WorkPointSummary, WorkKind::HourlyPay, "CENTRALIZATOR PLATA CU ORA - FAC"},
        {Listing::WorkPointSummary, WorkKind::DistanceLearning, "CENTRALIZATOR I.D.D. - FAC"},
        {Listing::WorkPointSummary, WorkKind::Cumulated, "CENTRALIZATOR ORE CUMUL - FAC"},
    };
    for (const Case& c : cases) {
        const auto choice = rr::payroll::MakeChoice(c.l, c.k, "Mai", 2022, 7, "FAC");
        EXPECT_EQ(choice.title, c.title);
        EXPECT_EQ(choice.CumulChosen, c.k == WorkKind::Cumulated);
        EXPECT_EQ(choice.monthLine, "pentru luna Mai 2022");
    }
}

} // namespace
