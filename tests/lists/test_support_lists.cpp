// The lists of the support measures of 2020 as a payroll clerk: calcul_stat's myjson keys
// against the pay lines, the three XML files byte for byte and against the forms' layout
// (xmllint with the XSDs of tests/lists/xsd), the proposed names, the Order 457 amounts, the
// OUG 132 decisions, the L19 list's rows, the reports to PDF read back, the overwrite and the
// failed save, the reset.

#include "lists/SupportLists.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/ReportRunner.h"
#include "ground/JsonText.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace rr::lists;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

const std::string kHere = std::string(RIRADUR_SOURCE_DIR) + "/tests/lists/";

// The expected file; RIRADUR_WRITE_GOLDEN=1 writes it from the run (after a deliberate change).
std::string Golden(const std::string& name, const std::string& text)
{
    const std::string path = kHere + "golden/" + name;
    if (qEnvironmentVariableIsSet("RIRADUR_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// xmllint's verdict: "" when the file is valid against the schema, else its output.
std::string Validate(const std::string& file, const std::string& xsd)
{
    const std::string out = rr::test::runCommand("xmllint --noout --schema '" + kHere + "xsd/" + xsd + "' '" + file + "' 2>&1");
    return Has(out, " validates") ? std::string() : out;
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

class SupportListsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dir = (std::filesystem::temp_directory_path() / ("sup-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        runner.caleRapoarte = std::string(RIRADUR_BINARY_DIR) + "/dist/rapoarte/";
        runner.pdf = dir + "/report.pdf";
        lists = std::make_unique<SupportLists>(dm());
        rr::data::setCurrentDm(&dm());   // the reports' company row
        lists->now = [] {
            std::tm t{};
            t.tm_mday = 5;
            t.tm_mon = 4;
            t.tm_year = 120;
            t.tm_hour = 9;
            t.tm_min = 7;
            t.tm_sec = 3;
            return t;
        };
        lists->prompts.message = [this](const std::string& t) { messages.push_back(t); };
        lists->prompts.error = [this](const std::string& t) { errors.push_back(t); };
        lists->prompts.choose = [this](const std::vector<std::string>& items, std::string* date) -> std::optional<int> {
            asked.push_back(items);
            if (date && typed) *date = *typed;
            if (answers.empty()) return std::nullopt;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        lists->prompts.saveFile = [this](const std::string& proposed) -> std::optional<std::string> {
            proposedNames.push_back(proposed);
            return target;
        };
        lists->prompts.yesNo = [this](const std::string& q) {
            questions.push_back(q);
            return yes;
        };
        lists->runReport = [this](const std::string& file, rr::data::Dataset* rows, const ReportParams& params) {
            reports.push_back(file);
            lastParams = params;
            lastRows.clear();
            if (rows)
                for (rows->first(); !rows->eof(); rows->next()) {
                    std::map<std::string, std::string> row;
                    for (int i = 0; i < rows->fieldCount(); ++i) row[rows->fieldDefs()[std::size_t(i)].name] = rows->field(i).asString();
                    lastRows.push_back(std::move(row));
                }
            for (const auto& [k, v] : params) {
                if (k == "param1") runner.param1 = v;
                if (k == "param2") runner.param2 = v;
                if (k == "param3") runner.param3 = v;
                if (k == "param4") runner.param4 = v;
                if (k == "param5") runner.param5 = v;
                if (k == "param6") runner.param6 = v;
                if (k == "param7") runner.param7 = v;
                if (k == "param8") runner.param8 = v;
                if (k == "param9") runner.param9 = v;
                if (k == "param10") runner.param10 = v;
                if (k == "param100") runner.param100 = v;
            }
            if (rows) rows->first();
            std::filesystem::remove(runner.pdf);
            if (rows) rr::preview::RunReport(runner, file, {rows});
            else rr::preview::RunReport(runner, file);
            pdf = std::filesystem::exists(runner.pdf) ? rr::test::pdfText(runner.pdf) : std::string();
            if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty() && !pdf.empty())
                rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' '" + shots.toStdString() + "/" +
                                     rr::preview::ReportBaseName(file) + "'");
        };
    }
    void TearDown() override
    {
        lists.reset();
        rr::data::setCurrentDm(nullptr);
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
        CompanyWindowTest::TearDown();
    }

    // The working month with its parameters (25 % CAS, 10 % CASS, 10 % tax), the company's
    // identity.
    void month(int luna, int anul, int zilelucratoare = 20)
    {
        dm().setWorkingMonth(luna, anul);
        co().scalar("select 1 from :schema.parametri_implicite($1, $2)", {luna, anul});
        co().setupDb().execParams("update " + co().prefix() +
                                      "parametri set procentcasangajat = 25, procentcassangajat = 10, procentsomajangajat = 0, "
                                      "procentimpozit = 10, zilelucratoare = $3, salmediu = 5429, caen = '6201' "
                                      "where luna = $1 and anul = $2",
                                  {luna, anul, zilelucratoare});
        co().setupDb().execParams("update public.scheme_salarii set numefirma = 'ALFA-BETA SRL', cui = ' 12345678 ', "
                                  "localitate = 'CLUJ-NAPOCA', strada = 'Str. Lunga', nr = '5', judet = 'CLUJ', telefon = '0264000000', "
                                  "email = 'a@b.ro', c1 = 'RO49AAAA1B31007593840000', b1 = 'BANCA UNU', directorgeneral = 'POP ION', "
                                  "luna = $2, anul = $3 where id = $1",
                                  {dm().idFirma, luna, anul});
        dm().tMonitor.refresh();
        dm().tMonitor.locate("id", {Value(dm().idFirma)});
        dm().tParametrii.refresh();
        dm().LocateCurrentParameters();
        section = co().addSection("SECTIA SPRIJIN");
    }
    std::vector<long long> people(int n)
    {
        auto ids = co().addEmployees(section, n);
        co().exec("update :schema.personal set orepezi = 8, orenormale = 8, platestecas = true, platestecass = true, "
                  "platesteimpozit = true, arefunctiedebaza = true, tip_asigurat = 1, isced = 'ISCED-03X', urban = 't', "
                  "nr_contract = '1' || id::text, serie_contract = '01.02.2019'");
        return ids;
    }
    void pay(long long who, const std::string& set)
    {
        co().exec("update :schema.salarizare set " + set + " where idpers = " + std::to_string(who) + " and luna = " +
                  std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent));
    }
    std::string json(long long who)
    {
        return co().scalar("select myjson from :schema.calcul_stat(0, $1, $2, 0, 0, 1) where idpers = $3",
                           {dm().lunaCurenta, dm().anulCurent, who});
    }
    void decision(long long who, const std::string& tip, const std::string& dela, const std::string& panala,
                  const std::string& nr = "D1", const std::string& data = "2020-03-20", int zile = 10)
    {
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "personal_decizii (idpers, tip, dela, panala, nr, data, nr_zile) values ($1, $2, $3::date, $4::date, $5, $6::date, $7)",
                                  {Value(who), Value(tip), Value(dela), panala.empty() ? Value() : Value(panala), Value(nr), Value(data), Value(zile)});
    }

    std::string dir, target;
    bool yes = true;
    std::optional<std::string> typed;
    long long section = 0;
    std::unique_ptr<SupportLists> lists;
    PdfRunner runner;
    std::vector<std::string> messages, errors, questions, reports, proposedNames;
    std::vector<std::vector<std::string>> asked;
    std::vector<int> answers;
    ReportParams lastParams;
    std::vector<std::map<std::string, std::string>> lastRows;
    std::string pdf;
};

TEST(Order457Amount, TheShareIsTheExactFractionOfTheWorkingHoursAtMostOne)
{
    struct Case { long long ef, L, base, amount; };
    const Case cases[] = {
        {160, 160, 5000, 2075},   // full: 41.5 %
        {80, 160, 5000, 1038},    // half: 1037.5, the half up
        {0, 160, 5000, 0},        // no hour worked
        {200, 160, 5000, 2075},   // more than the working hours: at most 1
        {80, 0, 5000, 0},         // no working hours: 0, no division
        {1, 3, 1000, 138},        // 138.33
    };
    for (const Case& c : cases) EXPECT_EQ(Order457Amount(c.ef, c.L, c.base), c.amount) << c.ef << "/" << c.L;
}

TEST(JsonWholeNumber, AMissingKeyIsZeroAndAValueThatIsNotAWholeNumberIsNamed)
{
    EXPECT_EQ(JsonWholeNumber("{\"a\":\"12\"}", "a", "X"), 12);
    EXPECT_EQ(JsonWholeNumber("{\"a\":\"12\"}", "b", "X"), 0);
    try {
        JsonWholeNumber("{\"a\":\"12.5\"}", "a", "POP ION");
        FAIL();
    } catch (const NotWholeNumber& e) {
        EXPECT_TRUE(Has(e.text, "12.5"));
        EXPECT_TRUE(Has(e.text, "POP ION"));
        EXPECT_TRUE(Has(e.text, "a"));
    }
}

TEST_F(SupportListsTest, CalculStatGivesTheKeysOfTheMeasuresFromThePayLine)
{
    month(4, 2020);
    const auto p = people(4);
    pay(p[0], "zile_st = 10, suma_st = 2000, cs_st = true, imp_st = true, myjson = '{\"altceva\":\"x\"}'");
    pay(p[1], "zile_st = 5, suma_st = 1001, cs_st = false, imp_st = false");
    pay(p[2], "zile_lg192020 = 3, suma_lg192020 = 600");
    pay(p[3], "iforesp_oug132 = true");
    const std::string a = json(p[0]), b = json(p[1]), c = json(p[2]), d = json(p[3]);
    // 2000: CAS 500, CASS 200, tax (2000 - 700) x 10 % = 130, net 1170; the line's own key kept
    EXPECT_EQ(rr::JsonGetValue(a, "altceva"), "x");
    EXPECT_EQ(rr::JsonGetValue(a, "zile_st"), "10");
    EXPECT_EQ(rr::JsonGetValue(a, "suma_st"), "2000");
    EXPECT_EQ(rr::JsonGetValue(a, "cas_st"), "500");
    EXPECT_EQ(rr::JsonGetValue(a, "cass_st"), "200");
    EXPECT_EQ(rr::JsonGetValue(a, "imp_st"), "130");
    EXPECT_EQ(rr::JsonGetValue(a, "net_st"), "1170");
    // without cs_st and imp_st: nothing withheld
    EXPECT_EQ(rr::JsonGetValue(b, "cas_st"), "0");
    EXPECT_EQ(rr::JsonGetValue(b, "imp_st"), "0");
    EXPECT_EQ(rr::JsonGetValue(b, "net_st"), "1001");
    EXPECT_EQ(rr::JsonGetValue(b, "iforesp_oug132"), "");
    // L19: 600, CAS 150, CASS 60, the deduction's share, the tax on the rest
    EXPECT_EQ(rr::JsonGetValue(c, "zile_lg192020"), "3");
    EXPECT_EQ(rr::JsonGetValue(c, "cas_lg192020"), "150");
    EXPECT_EQ(rr::JsonGetValue(c, "cass_lg192020"), "60");
    const long long dedeq = std::stoll(rr::JsonGetValue(c, "dedeq_lg192020"));
    const long long imp = std::stoll(rr::JsonGetValue(c, "imp_lg192020"));
    EXPECT_EQ(imp, (390 - dedeq + 5) / 10);   // 10 %, halves up
    EXPECT_EQ(rr::JsonGetValue(c, "net_lg192020"), std::to_string(600 - 150 - 60 - imp));
    EXPECT_EQ(rr::JsonGetValue(c, "zile_st"), "");
    EXPECT_EQ(rr::JsonGetValue(d, "iforesp_oug132"), "1");
    EXPECT_EQ(co().scalar("select public.myjson_getval($1, 'iforesp_oug132')", {Value(d)}), "1");
    EXPECT_EQ(co().scalar("select public.myjson_getval($1, 'lipsa')", {Value(d)}), "");
}

TEST_F(SupportListsTest, TheOug30ListFileIsTheFormsLayoutByteForByte)
{
    month(4, 2020);
    const auto p = people(4);
    co().exec("update :schema.personal set nume = 'ALBU', prenume = 'ANA', cnp = '2800101120001', urban = 'true' where id = " + std::to_string(p[0]));
    co().exec("update :schema.personal set nume = 'BRAD', prenume = 'DAN', cnp = '1800101120002', urban = 'f', isced = 'ISCED-05X' where id = " + std::to_string(p[1]));
    co().exec("update :schema.personal set nume = 'CONV', prenume = 'TIA', cnp = '2800101120003', tip_asigurat = 27 where id = " + std::to_string(p[2]));
    co().exec("update :schema.personal set nume = 'DUMA', prenume = 'LIA', cnp = '2800101120004' where id = " + std::to_string(p[3]));
    pay(p[0], "tarifar = 4000, zile_st = 10, suma_st = 1500, cs_st = true");
    pay(p[1], "tarifar = 3000, zile_st = 5, suma_st = 700");
    pay(p[2], "tarifar = 2000, zile_st = 4, suma_st = 300");
    // two decisions for ALBU: the one covering April is taken, once
    decision(p[0], "Somaj tehnic", "2020-03-23", "2020-03-31");
    decision(p[0], "Somaj tehnic", "2020-04-06", "2020-04-30");
    decision(p[1], "Somaj tehnic", "2020-03-25", "");
    decision(p[2], "Somaj tehnic", "2020-03-25", "");
    target = dir + "/oug30.xml";
    answers = {0, 0, 2};
    lists->Oug30();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(messages, std::vector<std::string>{kExportDone});
    ASSERT_EQ(proposedNames.size(), 1u);
    EXPECT_EQ(proposedNames[0], "listaOUG30_v2-ALFA_BETA_SRL_2020.04-05.05.2020-09_07_03.xml");
    EXPECT_EQ(asked[1], (std::vector<std::string>{"Salariati", "Conventii"}));
    const std::string text = ReadFile(target);
    EXPECT_EQ(text, Golden("oug30.xml", text)) << text;
    EXPECT_EQ(Validate(target, "oug30_v2.xsd"), "");
    EXPECT_FALSE(Has(text, "CONV"));
    EXPECT_EQ(dm().qManevra.active(), false);

    // No to the overwrite: the old file as it was; an unwritable folder: the message, the old file
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "vechi";
    yes = false;
    messages.clear();
    answers = {0, 0, 2};
    lists->Oug30();
    EXPECT_EQ(ReadFile(target), "vechi");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "SALVARE DATE\nFisierul " + target + " exista!\nDoriti sa-l suprascrieti?");
    EXPECT_TRUE(messages.empty());
    yes = true;
    {
        // a folder that is not there: the message, nothing written
        const std::string kept = target;
        target = dir + "/lipsa/oug30.xml";
        answers = {0, 0, 2};
        lists->Oug30();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Eroare export\n", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(target));
        errors.clear();
        target = kept;
    }
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        answers = {0, 0, 2};
        lists->Oug30();
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Eroare export\n", 0), 0u);
        EXPECT_EQ(ReadFile(target), "vechi");
    }

    // the annexes: the date untouched gives an empty param1, blanks pass; to PDF
    typed = std::string(kListDate);
    answers = {0, 0, 0};
    lists->Oug30();
    ASSERT_EQ(reports.back(), std::string(kAnnex1Report) + ".fr3");
    EXPECT_EQ(lastParams.at("param1"), "");
    EXPECT_EQ(lastParams.at("param100"), "6201");
    ASSERT_EQ(lastRows.size(), 2u);
    EXPECT_EQ(lastRows[0].at("ds"), "06/04/2020");
    EXPECT_EQ(lastRows[1].at("ds"), "25/03/2020");
    EXPECT_TRUE(Has(pdf, "ALBU ANA")) << pdf;
    EXPECT_TRUE(Has(pdf, "2200"));   // the total of the allowances, the rows behind it
    answers = {0, 0, 1};
    lists->Oug30();
    ASSERT_EQ(reports.back(), std::string(kAnnex2Report) + ".fr3");
    EXPECT_TRUE(Has(pdf, "BRAD DAN")) << pdf;
    EXPECT_TRUE(Has(pdf, "2200"));
    typed = std::string("  ");
    answers = {0, 1};
    lists->Oug30();
    ASSERT_EQ(reports.back(), std::string(kAnnexConvReport) + ".fr3");
    EXPECT_EQ(lastParams.at("param1"), "  ");
    ASSERT_EQ(lastRows.size(), 1u);
    EXPECT_EQ(lastRows[0].at("numetot"), "CONV TIA");
    EXPECT_TRUE(Has(pdf, "CONV TIA"));
}

TEST_F(SupportListsTest, UncollectedSumsTransfersAndTheReset)
{
    month(4, 2020);
    const auto p = people(3);
    co().exec("update :schema.personal set tip_asigurat = 27 where id = " + std::to_string(p[2]));
    pay(p[0], "zile_st = 10, suma_st = 2000, cs_st = true, imp_st = true, incasat_st = true");
    pay(p[1], "zile_st = 5, suma_st = 1000, cs_st = true, imp_st = false");
    pay(p[2], "zile_st = 4, suma_st = 400, cs_st = true, imp_st = true");
    // uncollected, employees: only the second
    answers = {1, 0};
    lists->Oug30();
    ASSERT_EQ(reports.back(), std::string(kUncollectedReport) + ".fr3");
    ASSERT_EQ(lastRows.size(), 1u);
    EXPECT_EQ(lastRows[0].at("suma_st"), "1000");
    EXPECT_EQ(lastRows[0].at("cas_st"), "250");
    EXPECT_EQ(lastRows[0].at("imp_st"), "0");
    EXPECT_EQ(lastRows[0].at("net_st"), "650");
    EXPECT_TRUE(Has(pdf, "650")) << pdf;
    // "Impreuna" offered for it, and both kinds listed
    EXPECT_EQ(asked.back(), (std::vector<std::string>{"Salariati", "Conventii", "Impreuna"}));
    answers = {1, 2};
    lists->Oug30();
    EXPECT_EQ(lastRows.size(), 2u);
    // transfers: the nine variables; the convention only in its own totals
    answers = {2};
    lists->Oug30();
    ASSERT_EQ(reports.back(), std::string(kTransfersReport) + ".fr3");
    // employees: CAS 500 + 250, CASS 200 + 100, tax 130 + 0; convention: 100, 40, 26
    const ReportParams expected{{"param1", "750"}, {"param2", "300"}, {"param3", "130"}, {"param4", "1180"}, {"param5", "100"},
                                {"param6", "40"},  {"param7", "26"},  {"param8", "166"}, {"param9", "1346"}};
    EXPECT_EQ(lastParams, expected);
    EXPECT_TRUE(Has(pdf, "1346")) << pdf;
    // the reset: every line of the month uncollected, then everyone listed again
    answers = {3};
    lists->Oug30();
    EXPECT_EQ(questions.back(), kResetQuestion);
    EXPECT_EQ(messages.back(), kResetDone);
    EXPECT_EQ(co().count("salarizare", "incasat_st"), 0);
    answers = {1, 2};
    lists->Oug30();
    EXPECT_EQ(lastRows.size(), 3u);
}

TEST_F(SupportListsTest, TheOrder457RequestFileWithTheCountyFoundAndNot)
{
    month(3, 2020);
    const auto p = people(4);
    // March 2020: no earlier month counts
    target = dir + "/o457-martie.xml";
    answers = {4};
    lists->Oug30();
    ASSERT_EQ(messages.back(), kExportEmpty);
    {
        const std::string text = ReadFile(target);
        EXPECT_FALSE(Has(text, "<Row1>"));
        EXPECT_TRUE(Has(text, "<sumaDecont>0</sumaDecont>"));
        EXPECT_TRUE(Has(text, "<nrAngajati>0</nrAngajati>"));
        EXPECT_EQ(Validate(target, "order457.xsd"), "");
    }
    for (std::size_t i = 0; i < p.size(); ++i) pay(p[i], "zile_st = " + std::to_string(i == 2 ? 0 : 3 + int(i)));
    co().exec("insert into :schema.salarizare (idpers, luna, anul) select idpers, 4, 2020 from :schema.salarizare where luna = 3 and anul = 2020");
    month(4, 2020);
    for (std::size_t i = 0; i < p.size(); ++i)   // name order unlike the ids
        co().exec("update :schema.personal set nume = 'P" + std::to_string(9 - i) + "', prenume = 'Q', cnp = '180010100000" +
                  std::to_string(i) + "' where id = " + std::to_string(p[i]));
    pay(p[0], "tarifar = 6000, orelucrate = 160");   // above salmediu: capped in the amount
    pay(p[1], "tarifar = 4000, orelucrate = 80");    // half
    pay(p[3], "tarifar = 3000, orelucrate = 0");     // none
    co().exec("insert into :schema.judete (nume, cod) values ('CLUJ', 'CJ12')");
    target = dir + "/o457.xml";
    messages.clear();
    answers = {4};
    lists->Oug30();
    ASSERT_EQ(messages, std::vector<std::string>{kExportDone});
    EXPECT_EQ(proposedNames.back(), "listaOrdin457-ALFA_BETA_SRL_2020.04-05.05.2020-09_07_03.xml");
    const std::string text = ReadFile(target);
    EXPECT_EQ(text, Golden("order457.xml", text)) << text;
    EXPECT_EQ(Validate(target, "order457.xsd"), "");
    // the county unknown: its three elements left out
    co().exec("delete from :schema.judete where nume = 'CLUJ'");
    target = dir + "/o457-fara.xml";
    answers = {4};
    lists->Oug30();
    const std::string without = ReadFile(target);
    EXPECT_FALSE(Has(without, "<judet>"));
    EXPECT_EQ(Validate(target, "order457.xsd"), "");
}

TEST_F(SupportListsTest, TheMonthsBeforeTheMeasuresAreRefused)
{
    month(2, 2020);
    lists->Oug30();
    lists->Oug132();
    EXPECT_EQ(messages, (std::vector<std::string>{kFromMarch2020, kFromSeptember2020}));
    EXPECT_TRUE(asked.empty());
    month(8, 2020);
    messages.clear();
    lists->Oug132();
    EXPECT_EQ(messages, std::vector<std::string>{kFromSeptember2020});
    month(1, 2021);
    lists->Oug30();
    lists->Oug132();
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(SupportListsTest, TheOug132ListAndItsFile)
{
    month(9, 2020);
    const auto p = people(5);
    for (std::size_t i = 0; i < p.size(); ++i)
        co().exec("update :schema.personal set nume = 'N" + std::to_string(i) + "', prenume = 'P', cnp = '270010100000" +
                  std::to_string(i) + "', nr_contract = 'C" + std::to_string(i) + "' where id = " + std::to_string(p[i]));
    co().exec("update :schema.personal set tip_asigurat = 27 where id = " + std::to_string(p[3]));
    for (long long who : p) pay(who, "tarifar = 4000, orestopproductie = 40, orelucrate = 120");
    pay(p[0], "iforesp_oug132 = true");
    pay(p[1], "iforesp_oug132 = true, orelucrate = 100");   // fails the hours check
    // p[2] without the flag: not listed
    decision(p[0], "OUG 132/2020", "2020-08-01", "2020-09-01", "D7", "2020-08-28", 12);   // ends on the first day
    decision(p[1], "OUG 132/2020", "2020-10-01", "2020-10-31");                          // outside the month
    pay(p[4], "iforesp_oug132 = true");
    decision(p[4], "OUG 132/2020", "2020-09-30", "2020-10-31", "D9", "2020-09-25", 1);   // starts on the last day
    target = dir + "/oug132.xml";
    typed = std::string("  30.09.2020 ");
    answers = {0, 1};
    lists->Oug132();
    ASSERT_EQ(messages, std::vector<std::string>{kExportDone});
    EXPECT_EQ(proposedNames.back(), "listaOUG132-ALFA_BETA_SRL_2020.09-05.05.2020-09_07_03.xml");
    const std::string text = ReadFile(target);
    EXPECT_EQ(text, Golden("oug132.xml", text)) << text;
    EXPECT_EQ(Validate(target, "oug132_v2.xsd"), "");
    EXPECT_TRUE(Has(text, "<dataDecizie>28.08.2020</dataDecizie>"));
    EXPECT_TRUE(Has(text, "<semnData>30.09.2020</semnData>"));
    EXPECT_TRUE(Has(text, "<dataDecizie>25.09.2020</dataDecizie>"));
    // another date style of the session (another workstation's locale): the same file
    dm().db.exec("set DateStyle to 'SQL, MDY'");
    target = dir + "/oug132-mdy.xml";
    answers = {0, 1};
    lists->Oug132();
    dm().db.exec("set DateStyle to 'ISO'");
    EXPECT_EQ(ReadFile(target), text);
    // the list: the hours check names the second
    messages.clear();
    typed = std::string(kListDate132);
    answers = {0, 0};
    lists->Oug132();
    ASSERT_EQ(reports.back(), std::string(kOug132Report) + ".fr3");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Has(messages[0], "P N1\n\r"));
    EXPECT_FALSE(Has(messages[0], "P N0\n\r"));
    EXPECT_EQ(lastParams.at("param10"), "");
    ASSERT_EQ(lastRows.size(), 3u);
    EXPECT_EQ(lastRows[2].at("q_nr_dec"), "D9");
    EXPECT_EQ(lastRows[1].at("q_nr_dec"), "...");
    EXPECT_EQ(lastRows[1].at("q_data_dec"), "  .  .    ");
    EXPECT_EQ(lastRows[1].at("q_nr_zile"), "0");
    EXPECT_TRUE(Has(pdf, "D7")) << pdf;
    EXPECT_TRUE(Has(pdf, "2250"));   // the total of the three rows
    // conventions: one item in the second question, the convention listed whatever its key
    answers = {1, 0};
    lists->Oug132();
    EXPECT_EQ(asked.back(), std::vector<std::string>{"Lista beneficiarilor"});
    ASSERT_EQ(lastRows.size(), 1u);
    EXPECT_EQ(lastRows[0].at("luna_solicitare"), "Septembrie - 2020");
    EXPECT_TRUE(Has(pdf, "Septembrie - 2020")) << pdf;
}

TEST_F(SupportListsTest, TheL19ListWithSpouseChildAndPeriod)
{
    month(4, 2020);
    const auto p = people(3);
    for (std::size_t i = 0; i < p.size(); ++i)
        co().exec("update :schema.personal set nume = 'L" + std::to_string(i) + "', prenume = 'X' where id = " + std::to_string(p[i]));
    pay(p[0], "zile_lg192020 = 3, suma_lg192020 = 450, tarifar = 4000");
    pay(p[1], "suma_lg192020 = 100, myjson = '{\"dedeq_lg192020\":\"\"}'");
    auto co_ins = [&](long long who, int tip, const char* nume, const char* cnp) {
        co().setupDb().execParams("insert into " + co().prefix() + "coasigurati (idpers, tip, nume, prenume, cnp) values ($1, $2, $3, 'Y', $4)",
                                  {Value(who), Value(tip), Value(std::string(nume)), Value(std::string(cnp))});
    };
    co_ins(p[0], 1, "SOT", "1700101120001");
    co_ins(p[0], 2, "COPIL1", "5100101120001");
    co_ins(p[0], 2, "COPIL2", "5120101120002");
    co_ins(p[1], 2, "FIU", "5150101120003");
    co().setupDb().execParams("insert into " + co().prefix() +
                                  "prezenta (idpers, luna, anul, causal_6, causal_7, causal_14, causal_8) values ($1, 4, 2020, 'L19', 'L19', 'L19', 'CO')",
                              {Value(p[0])});
    typed = std::string(kListDate);
    answers = {0};
    lists->L19();
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(reports.back(), std::string(kL19Report) + ".fr3");
    EXPECT_EQ(lastParams.at("param1"), "");
    ASSERT_EQ(lastRows.size(), 2u);
    const auto& a = lastRows[0].at("cnp") == co().scalar("select cnp from :schema.personal where id = $1", {Value(p[0])}) ? lastRows[0] : lastRows[1];
    const auto& b = &a == &lastRows[0] ? lastRows[1] : lastRows[0];
    EXPECT_EQ(a.at("perioada"), "06/04/2020 - 14/04/2020");
    EXPECT_EQ(a.at("numep"), "SOT Y");
    EXPECT_EQ(a.at("numec"), "COPIL2 Y");
    EXPECT_EQ(a.at("salbrut"), "4000");
    EXPECT_EQ(a.at("suma_lg192020"), "450");
    EXPECT_EQ(a.at("cas_lg192020"), "113");   // 112.5 half up
    EXPECT_EQ(b.at("perioada"), "  ");
    EXPECT_EQ(b.at("numep"), "");
    EXPECT_EQ(b.at("cnpp"), "");
    EXPECT_EQ(b.at("numec"), "FIU Y");
    EXPECT_EQ(b.at("suma_lg192020"), "100");
    EXPECT_TRUE(Has(pdf, "06/04/2020 - 14/04/2020")) << pdf;
    EXPECT_TRUE(Has(pdf, "550"));   // the allowances' total
    // one day only, the last of November
    month(11, 2020);
    const auto q = people(1);
    pay(q[0], "zile_lg192020 = 1, suma_lg192020 = 150");
    co().setupDb().execParams("insert into " + co().prefix() + "prezenta (idpers, luna, anul, causal_30) values ($1, 11, 2020, 'L19')", {Value(q[0])});
    answers = {0};
    lists->L19();
    ASSERT_EQ(lastRows.size(), 1u);
    EXPECT_EQ(lastRows[0].at("perioada"), "30/11/2020 - 30/11/2020");
}

} // namespace
