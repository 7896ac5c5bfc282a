// Every figure the pay registers, the summaries and the payslips print, read back from the PDF
// with pdftotext, against the rows of the pay engine (calcul_stat, calcul_centralizator) of the
// shared pay company: each grand total cell is the sum of its columns over the pay lines; each
// person's row adds up from the net to the rest to pay, the bonus paid to the card apart and
// the death grant included, and the rest splits into its card and its cash part; the
// summaries' employer CAM is the CAM the contributions owe; the cash lists pay what the pay
// lines leave to be paid in cash.
#include "contributions/Contributions.h"
#include "statements/StatementLayouts.h"
#include "statements/TqStatMai.h"
#include "statements/TqrCentralizatorLichidare.h"
#include "statements/TqrCentralizatorLichidareUnivA3.h"
#include "statements/TqrCentralizatorMai.h"
#include "statements/TqrCentralizatorProtoierii.h"
#include "statements/TqrFlutDunmere.h"
#include "statements/TqrFlutMai.h"
#include "statements/TqrFlutOstrevan.h"
#include "statements/TqrFluturasLichidare.h"
#include "statements/TqrFluturasLichidateUniv.h"
#include "statements/TqrListaPlata.h"
#include "statements/TqrStatLichidare.h"
#include "statements/TqrStatLichidareProtoierii.h"
#include "statements/TqrStatLichidareTotal.h"
#include "statements/TqrStatLichidareUnivA3.h"

#include "data/Tdm.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"
#include "StatementOutput.h"


#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <array>

using namespace rr::statements;
using rr::data::Value;
namespace fs = std::filesystem;

namespace {

rr::test::OpenCompany* company = nullptr;
rr::test::PayCompany pay;

class TotalsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        company = new rr::test::OpenCompany("statementtotals", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
        pay = company->addPayCompany({.sections = 3, .perSection = 5});
        // two work points: the first two sections and the third
        company->exec("insert into :schema.punctelucru (denumire) values ('PUNCT A'), ('PUNCT B');"
                      "update :schema.sectii set id_punctlucru = (select id from :schema.punctelucru where denumire = "
                      "'PUNCT A') where id in (" + std::to_string(pay.sections[0]) + "," + std::to_string(pay.sections[1]) +
                      "); update :schema.sectii set id_punctlucru = (select id from :schema.punctelucru where denumire "
                      "= 'PUNCT B') where id = " + std::to_string(pay.sections[2]) + ";"
                      // two staff types
                      "update :schema.personal set tipcadru = 1 where id in (" + std::to_string(pay.people[0]) + "," +
                      std::to_string(pay.people[7]) + ");"
                      // the minimum-base rule of part-time contracts on the month (it is in force
                      // from August 2022; the company's month is older), so that the employer's
                      // part of the fixture's contract at 1 000 lei is printed
                      "update :schema.parametri set baza_minima_contributii = true where luna = " +
                      std::to_string(company->dm().lunaCurenta) + " and anul = " +
                      std::to_string(company->dm().anulCurent) + ";");
    }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TotalsEnvironment);

fs::path outputFolder() { return rr::test::StatementOutputFolder(); }

// The amount of a printed word, nullopt for a word that is not a number.
std::optional<rr::Decimal> amountOf(const std::string& word) { return rr::Decimal::parse(word); }

// The columns of the register's "Alte drepturi": the gross amounts without a cell of their own.
std::string otherGross()
{
    for (const auto& col : PayColumns())
        if (col.bottom.title == "Alte drepturi") return col.bottom.columns;
    return {};
}

class StatementTotals : public ::testing::Test {
protected:
    rr::data::Tdm& dm() { return company->dm(); }
    int luna() { return dm().lunaCurenta; }
    int anul() { return dm().anulCurent; }
    std::string server(const std::string& sql, const std::vector<Value>& params = {})
    {
        return company->scalar(sql, params);
    }
    // The sum over every pay line of the month of the columns "a+b", at the cell's decimals.
    rr::Decimal engineSum(const std::string& columns)
    {
        std::string expr;
        for (const auto& c : SplitColumns(columns)) expr += (expr.empty() ? "" : " + ") + ("coalesce(" + c + ", 0)");
        return *rr::Decimal::parse(server("select coalesce(sum(" + expr + "), 0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1)",
                                          {luna(), anul()}));
    }

    fs::path print(rr::preview::Report& report, const std::string& name)
    {
        const fs::path pdf = outputFolder() / (name + ".pdf");
        report.prepare();
        report.writePdf(pdf.string());
        return pdf;
    }
    int pages(const fs::path& pdf) { return std::stoi(rr::test::pdfInfo(pdf, "Pages")); }

    void savePng(rr::preview::Report& report, const std::string& name)
    { ASSERT_TRUE(rr::test::SaveReportPng(report, name)); }

    // The register's rows of every section.
    void openAllRows(rr::data::Query& q)
    {
        q.close();
        q.setSql(TqrStatLichidare::sql(dm().prefixSchema));
        q.paramByName("idsectie") = Value(0);
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        q.paramByName("ordonare") = Value(1);
        q.open();
    }

    // The word of `words` in the column of the element (x from the layout, the text from the
    // PDF) on the line at y; nullopt when the cell is empty.
    static std::optional<std::string> cellAt(const std::vector<rr::test::PdfWord>& words, const rr::preview::Report& r,
                                             const rr::preview::Element& e, double y)
    {
        const double x0 = r.page().marginLeft + e.rect.x, x1 = x0 + e.rect.w;
        for (const auto& w : words)
            if (std::abs(w.y - y) < 1.6 && w.x >= x0 - 0.5 && w.right <= x1 + 0.5) return w.text;
        return std::nullopt;
    }

    // The top of the first word `text` of the page, or -1.
    static double lineOf(const std::vector<rr::test::PdfWord>& words, const std::string& text)
    {
        for (const auto& w : words)
            if (w.text == text) return w.y;
        return -1;
    }

    // The grand total of a register or summary: every cell of the pay columns, read on the
    // last page under the line of "TOTAL GENERAL", against the engine's sum of its columns.
    // A summary also prints the employer's CAM, taken once on each of its rows' CAM base: its
    // total is the sum of the rows' CAM (`rows`, the summary's own dataset).
    void checkGrandTotal(rr::preview::Report& report, const fs::path& pdf, bool everyCellUsed,
                         rr::data::Dataset* summaryRows = nullptr)
    {
        const auto words = rr::test::pdfWords(pdf, pages(pdf));
        double top = -1;   // the last "GENERAL": a title may hold the word as well
        for (const auto& w : words)
            if (w.text == "GENERAL") top = w.y;
        ASSERT_GE(top, 0) << "no grand total on the last page";
        size_t n = 0;
        std::map<std::string, rr::Decimal> total;   // by the cell's columns
        for (const auto& col : summaryRows ? SummaryPayColumns() : PayColumns())
            for (const PayCell* cell : {&col.top, &col.bottom}) {
                SCOPED_TRACE(cell->title);
                const rr::preview::Element* e = report.findElement("t_c" + std::to_string(n));
                ASSERT_NE(e, nullptr);
                const double y = top + (cell == &col.bottom ? 4.2 : 0);
                const auto printed = cellAt(words, report, *e, y);
                ASSERT_TRUE(printed.has_value());
                total[cell->columns] = amountOf(*printed).value_or(rr::Decimal());
                rr::Decimal want = engineSum(cell->columns).round(cell->decimals);
                if (cell->columns == "cam") {
                    want = rr::Decimal();
                    for (summaryRows->first(); !summaryRows->eof(); summaryRows->next())
                        want += summaryRows->field("cam").asDecimal();
                    summaryRows->first();
                }
                EXPECT_EQ(*printed, want.toString(cell->decimals));
                if (everyCellUsed) {
                    EXPECT_NE(want, rr::Decimal()) << "the pay company has nothing in " << cell->columns;
                }
                ++n;
            }
        // the totals add up as every row does
        EXPECT_EQ(total["salnet"] - total["retineri"] - total["avans+avansco+avanscoluni"] - total["primaneta"] +
                      total["ajutordeces"],
                  total["restplata"]);
        EXPECT_EQ(total["restplata_cu_card"] + total["restplata_numerar"], total["restplata"]);
        printedCam = total["cam"];
        printedMinimum = total["diferenta_minim_angajator"];
    }
    rr::Decimal printedCam, printedMinimum;   // the employer's part of the last summary checked
};

// ---------------------------------------------------------------- grand totals

TEST_F(StatementTotals, EveryGrandTotalOfEveryRegisterAndSummaryIsTheSumOfThePayLines)
{
    auto& q = dm().qManevra;
    auto& other = dm().qManevra2;
    auto bind = [&](const std::string& sql, std::map<std::string, Value> extra) {
        q.close();
        q.setSql(sql);
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        for (auto& [k, v] : extra) q.paramByName(k) = v;
        q.open();
    };
    const std::string& p = dm().prefixSchema;
    const std::string all = "{" + std::to_string(pay.sections[0]) + "," + std::to_string(pay.sections[1]) + "," +
                            std::to_string(pay.sections[2]) + "}";
    auto registerRows = [&] { openAllRows(q); };
    auto summaryRows = [&](bool functie) { return [&, functie] { bind(TqrCentralizatorLichidare::sql(p), {{"functie", Value(functie)}}); }; };
    using Make = std::function<std::unique_ptr<rr::preview::Report>()>;
    struct Form {
        const char* name;
        std::function<void()> open;
        Make make;
        std::vector<std::string> rowNames;   // what the rows print as their names (summaries)
    };
    const std::vector<Form> forms = {
        {"qrStatLichidare", registerRows, [&] { return std::make_unique<TqrStatLichidare>(dm(), &q); }, {}},
        {"qrStatLichidareUnivA3", registerRows, [&] { return std::make_unique<TqrStatLichidareUnivA3>(dm(), &q); }, {}},
        {"qrStatLichidareProtoierii", registerRows,
         [&] { return std::make_unique<TqrStatLichidareProtoierii>(dm(), &q); }, {}},
        {"qStatMai", registerRows, [&] { return std::make_unique<TqStatMai>(dm(), &q); }, {}},
        {"qrCentralizatorLichidare", summaryRows(false),
         [&] { return std::make_unique<TqrCentralizatorLichidare>(dm(), &q); }, {"SECTIA 1", "SECTIA 2", "SECTIA 3"}},
        {"qrCentralizatorLichidare-staff", summaryRows(true),
         [&] { return std::make_unique<TqrCentralizatorLichidare>(dm(), &q); },
         {"Personal didactic", "Personal executie (nedidactic)"}},
        {"qrCentralizatorLichidare-workpoints", [&] { bind(TqrCentralizatorLichidare::sqlWorkPoints(p), {}); },
         [&] { return std::make_unique<TqrCentralizatorLichidare>(dm(), &q); }, {"PUNCT A", "PUNCT B"}},
        {"qrStatLichidareTotal", [&] { bind(TqrStatLichidareTotal::sql(p), {{"sectii", Value(all)}}); },
         [&] { return std::make_unique<TqrStatLichidareTotal>(dm(), &q); }, {"SECTIA 1", "SECTIA 2", "SECTIA 3"}},
        {"qrCentralizatorLichidareUnivA3", summaryRows(false),
         [&] { return std::make_unique<TqrCentralizatorLichidareUnivA3>(dm(), &q); }, {"SECTIA 1"}},
        {"qrCentralizatorProtoierii", [&] { bind(TqrCentralizatorProtoierii::sql(p), {{"tip", Value(0)}}); },
         [&] { return std::make_unique<TqrCentralizatorProtoierii>(dm(), &q); }, {"SECTIA 2"}},
        {"qrCentralizatorMai", summaryRows(false),
         [&] {
             auto r = std::make_unique<TqrCentralizatorMai>(dm(), &q);
             other.close();
             other.setSql(TqrCentralizatorLichidare::sql(p));
             other.paramByName("luna") = Value(luna());
             other.paramByName("anul") = Value(anul());
             other.paramByName("functie") = Value(false);
             other.open();
             r->OtherRows = &other;
             return r;
         },
         {"SECTIA 3"}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        f.open();
        auto report = f.make();
        const fs::path pdf = print(*report, std::string("totals-") + f.name);
        const std::string name = f.name;
        const bool summary = name.rfind("qrCentralizator", 0) == 0 || name == "qrStatLichidareTotal";
        checkGrandTotal(*report, pdf, name == "qrStatLichidare" || name == "qrCentralizatorLichidare",
                        summary ? &q : nullptr);
        if (name == "qrCentralizatorLichidare" || name == "qrCentralizatorLichidare-workpoints" ||
            name == "qrStatLichidareTotal") {
            // the CAM of the sections' rows is the CAM the contributions owe for each section
            // on the pay lines (the summary shows the pay run; the contributions also owe CAM on
            // the month's other sums, paid apart), and the employer's part of the minimum base is
            // what the contributions list owes
            rr::Decimal owed, minimum;
            for (const long long id : pay.sections) {
                const auto one = rr::contributions::ComputeTransfers(dm(), {id});
                ASSERT_TRUE(one.computed) << one.message;
                const rr::Decimal sums = *rr::Decimal::parse(server(
                    "select coalesce(sum(suma), 0)::text from :schema.stat_alte_sume($1, $2, -1, $3, 0)", {luna(), anul(), id}));
                owed += rr::contributions::AmountAt(one.bases.bazaCam - sums, one.rates.procentcam);
                minimum += one.bases.casAngajatorStat + one.bases.cassAngajatorStat;
            }
            EXPECT_EQ(printedCam, owed);
            EXPECT_NE(owed, rr::Decimal());
            EXPECT_EQ(printedMinimum, minimum);
            EXPECT_NE(minimum, rr::Decimal());
        }
        const std::string text = rr::test::pdfText(pdf);
        for (const auto& name : f.rowNames) EXPECT_NE(text.find(name), std::string::npos) << name;
        if (std::string(f.name).find("workpoints") != std::string::npos || std::string(f.name).find("staff") != std::string::npos) {
            // the persons of each row and of the whole
            EXPECT_NE(text.find("Persoane: 15"), std::string::npos);
            EXPECT_EQ(text.find("Persoane: 0"), std::string::npos);
        }
        if (std::string(f.name) == "qrStatLichidare") savePng(*report, "totals-register");
        if (std::string(f.name) == "qrCentralizatorLichidare-workpoints") savePng(*report, "totals-workpoints");
        q.close();
    }
    other.close();
}

TEST_F(StatementTotals, TheMayStatementPrintsItsRunningTotalsOnceWithTheirCaptions)
{
    auto& q = dm().qManevra;
    openAllRows(q);
    TqStatMai report(dm(), &q);
    report.totaluri.fill(0);
    std::array<long long, 10> expected{};
    for (size_t i = 0; i < expected.size(); ++i)
        for (q.first(); !q.eof(); q.next())
            expected[i] += std::stoll(q.field(TqStatMai::totalColumns()[i]).asDecimal().toString(0));
    for (int layout = 1; layout <= 2; ++layout) {   // a second layout (a sort, a language switch) adds nothing
        SCOPED_TRACE(layout);
        const std::string text = rr::test::pdfText(print(report, "totals-may"));
        EXPECT_EQ(report.totaluri, expected);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NE(text.find(std::string(TqStatMai::totalCaptions()[i]) + " " + std::to_string(expected[i])),
                      std::string::npos) << TqStatMai::totalCaptions()[i];
            EXPECT_EQ(text.find(std::string(TqStatMai::totalColumns()[i]) + " "), std::string::npos) << "no column names";
        }
        EXPECT_NE(expected[9], 0) << "part of the pay goes to the cards";
    }
    q.close();
}

// ---------------------------------------------------------------- rows

TEST_F(StatementTotals, EveryRegisterRowAddsUpFromTheNetToTheRestAndTheRestSplitsIntoCardAndCash)
{
    auto& q = dm().qManevra;
    openAllRows(q);
    TqrStatLichidare report(dm(), &q);
    const fs::path pdf = print(report, "totals-register-rows");
    // the element of each printed column, by its first column
    std::map<std::string, const rr::preview::Element*> cell;
    std::map<std::string, bool> bottom;
    size_t n = 0;
    for (const auto& col : PayColumns())
        for (const PayCell* c : {&col.top, &col.bottom}) {
            cell[c->columns] = report.findElement("v_c" + std::to_string(n++));
            bottom[c->columns] = c == &col.bottom;
        }
    std::map<std::string, std::vector<rr::test::PdfWord>> pageOf;   // the words of the page of each person
    std::vector<std::vector<rr::test::PdfWord>> all;
    for (int page = 1; page <= pages(pdf); ++page) all.push_back(rr::test::pdfWords(pdf, page));

    int apart = 0, cashOnly = 0, cardOnly = 0, grant = 0;
    for (q.first(); !q.eof(); q.next()) {
        const std::string nume = q.field("nume").asString();
        SCOPED_TRACE(nume);
        const std::vector<rr::test::PdfWord>* words = nullptr;
        double y = -1;
        for (const auto& w : all)
            if ((y = lineOf(w, nume)) >= 0) {
                words = &w;
                break;
            }
        ASSERT_NE(words, nullptr);
        // a cell left empty prints a zero
        auto printed = [&](const std::string& columns) {
            const auto word = cellAt(*words, report, *cell.at(columns), y + (bottom.at(columns) ? 4.2 : 0));
            return word ? *amountOf(*word) : rr::Decimal();
        };
        auto engine = [&](const std::string& columns) {
            rr::Decimal v;
            for (const auto& c : SplitColumns(columns)) v += q.field(c).asDecimal();
            return v.round(2);
        };
        const std::string advances = "avans+avansco+avanscoluni";
        for (const std::string& c : std::vector<std::string>{"salnet", "retineri", advances, "primaneta", "ajutordeces",
                                                            "restplata", "restplata_cu_card", "restplata_numerar"})
            EXPECT_EQ(printed(c), engine(c)) << c;
        EXPECT_EQ(printed("salnet") - printed("retineri") - printed(advances) - printed("primaneta") + printed("ajutordeces"),
                  printed("restplata"));
        EXPECT_EQ(printed("restplata_cu_card") + printed("restplata_numerar"), printed("restplata"));

        const long long id = q.field("idpers").asLargeInt();
        const bool account = company->count("conturilabanci", "idpers = $1", {Value(id)}) > 0;
        if (!account) {
            // no account: Card 0 and the whole rest as cash
            EXPECT_EQ(printed("restplata_cu_card"), rr::Decimal());
            EXPECT_EQ(printed("restplata_numerar"), printed("restplata"));
            ++cashOnly;
        }
        if (account && printed("restplata_numerar") == rr::Decimal() && printed("restplata") != rr::Decimal()) ++cardOnly;
        if (printed("primaneta") != rr::Decimal()) ++apart;
        if (printed("ajutordeces") != rr::Decimal()) ++grant;
    }
    EXPECT_GE(grant, 1) << "a death grant paid on top of the net";
    EXPECT_GE(cashOnly, 3);
    EXPECT_GE(cardOnly, 3);
    EXPECT_GE(apart, 3) << "the bonus paid apart: 175 lei of 300 for every fifth person";
    q.close();
}

TEST_F(StatementTotals, EveryPayslipLayoutPrintsEachPersonsFiguresAndTheyAddUp)
{
    auto& q = dm().qManevra;
    const std::string& p = dm().prefixSchema;
    auto bySection = [&](const std::string& sql) {
        return [&, sql] {
            q.close();
            q.setSql(sql);
            q.paramByName("idsectie") = Value(pay.sections[0]);
            q.paramByName("luna") = Value(luna());
            q.paramByName("anul") = Value(anul());
            q.paramByName("ordonare") = Value(1);
            q.open();
        };
    };
    using Make = std::function<std::unique_ptr<rr::preview::Report>()>;
    const std::vector<std::tuple<const char*, std::function<void()>, Make>> layouts = {
        {"qrFluturasLichidare", bySection(TqrFluturasLichidare::sql(p)),
         [&] { return std::make_unique<TqrFluturasLichidare>(dm(), &q); }},
        {"qrFluturasLichidateUniv", bySection(TqrFluturasLichidare::sql(p)),
         [&] { return std::make_unique<TqrFluturasLichidateUniv>(dm(), &q); }},
        {"qrFlutMai", bySection(TqrFluturasLichidare::sql(p)), [&] { return std::make_unique<TqrFlutMai>(dm(), &q); }},
        {"qrFlutOstrevan", bySection(TqrFlutOstrevan::sql(p)), [&] { return std::make_unique<TqrFlutOstrevan>(dm(), &q); }},
        {"qrFlutDunmere", bySection(TqrFlutDunmere::sql(p)), [&] { return std::make_unique<TqrFlutDunmere>(dm(), &q); }},
    };
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"Salariu net", "salnet"},       {"Retineri", "retineri"},
        {"Avans", "avans+avansco+avanscoluni"}, {"Prima pe card", "primaneta"}, {"Ajutor deces", "ajutordeces"},
        {"Rest de plata", "restplata"},  {"din care card", "restplata_cu_card"},
        {"din care numerar", "restplata_numerar"}, {"Indemnizatii CM", "suma_cmu+suma_cma+suma_cmr+suma_cmru"},
        {"Total brut", "salbrut"},
        {"Alte drepturi", otherGross()},
    };
    for (const auto& [name, open, make] : layouts) {
        SCOPED_TRACE(name);
        open();
        auto report = make();
        const fs::path pdf = print(*report, std::string("totals-") + name);
        const std::string text = rr::test::pdfText(pdf);
        int slips = 0;
        for (q.first(); !q.eof(); q.next()) {
            const std::string who = q.field("nume").asString() + " " + q.field("prenume").asString();
            SCOPED_TRACE(who);
            // the person's slip: from the person's line to the next "Marca "
            const size_t at = text.find("   " + who + "   ");
            ASSERT_NE(at, std::string::npos);
            const std::string slip = text.substr(at, text.find("Marca ", at) - at);
            std::map<std::string, rr::Decimal> figure;
            for (const auto& [caption, columns] : lines) {
                std::smatch m;
                ASSERT_TRUE(std::regex_search(slip, m, std::regex(caption + " +(-?[0-9]+\\.[0-9]{2})"))) << caption;
                figure[columns] = *amountOf(m[1]);
                rr::Decimal want;
                for (const auto& c : SplitColumns(columns)) want += q.field(c).asDecimal();
                EXPECT_EQ(figure[columns], want.round(2)) << caption;
            }
            EXPECT_EQ(figure["salnet"] - figure["retineri"] - figure["avans+avansco+avanscoluni"] - figure["primaneta"] +
                          figure["ajutordeces"],
                      figure["restplata"]);
            EXPECT_EQ(figure["restplata_cu_card"] + figure["restplata_numerar"], figure["restplata"]);
            ++slips;
        }
        EXPECT_EQ(slips, 5);
        if (std::string(name) == "qrFluturasLichidare") savePng(*report, "totals-payslip");
        q.close();
    }
}

// ---------------------------------------------------------------- the cash lists

TEST_F(StatementTotals, TheCashListsPayWhatThePayLinesLeaveInCash)
{
    auto& q = dm().qManevra;
    const struct {
        const char* name;
        bool university;
        const char* amount;   // the engine's column the list pays
    } lists[] = {{"cash-list", false, "restplata_numerar"}, {"cash-list-university", true, "restplata"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        q.close();
        q.setSql(l.university ? TqrListaPlata::sqlUniversity(dm().prefixSchema) : TqrListaPlata::sql(dm().prefixSchema));
        q.paramByName("luna") = Value(luna());
        q.paramByName("anul") = Value(anul());
        if (!l.university) {
            q.paramByName("sectii") = Value("{}");
            q.paramByName("persoane") = Value("{}");
        }
        q.open();
        // who is listed: the university list those whose accounts hold nothing, the other
        // those with a cash part or without an account
        const std::string who =
            l.university ? "coalesce((select sum(sumalichidare) from :schema.conturilabanci b where b.idpers = c.idpers "
                           "and b.luna = $1 and b.anul = $2), 0) = 0"
                         : "(c.restplata_numerar <> 0 or not exists (select 1 from :schema.conturilabanci b where "
                           "b.idpers = c.idpers and b.luna = $1 and b.anul = $2))";
        const auto expected = company->scalar(
            "select string_agg(c.nume || '=' || round(c." + std::string(l.amount) + ")::text, ',' order by c.idsectie, "
            "c.nume, c.prenume) from :schema.calcul_stat(0, $1, $2, 0, 0, 1) c where " + who, {luna(), anul()});
        TqrListaPlata report(dm(), &q);
        report.label("luna").text = dm().numeLuni[size_t(luna())];
        const std::string text = rr::test::pdfText(print(report, std::string("totals-") + l.name));
        // each listed person's line: the name and the amount printed
        std::vector<std::string> textLines;
        {
            std::stringstream in(text);
            for (std::string line; std::getline(in, line);) textLines.push_back(line);
        }
        std::string got;
        for (q.first(); !q.eof(); q.next()) {
            const std::string nume = q.field("nume").asString();
            const std::string whole = nume + " " + q.field("prenume").asString() + " ";
            std::string amount;
            for (const auto& line : textLines)
                if (line.find(whole) != std::string::npos) {
                    std::stringstream words(line);
                    // the amount ends the line, before the dotted line to sign on
                    for (std::string w; words >> w;)
                        if (w.find_first_not_of('.') != std::string::npos) amount = w;
                }
            got += (got.empty() ? "" : ",") + nume + "=" + amount;
        }
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(got.empty());
        const rr::Decimal total = *rr::Decimal::parse(company->scalar(
            "select coalesce(round(sum(round(c." + std::string(l.amount) + "))), 0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1) c where " + who,
            {luna(), anul()}));
        EXPECT_NE(text.find("Total general"), std::string::npos);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex("Total general +(-?[0-9]+)")));
        EXPECT_EQ(*amountOf(m[1]), total);
        q.close();
    }
}

} // namespace
