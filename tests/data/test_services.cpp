// The working-state services of the central data module on a real company: the settings read
// at company open with their defaults, the head office, the key/value settings, the pay-line and
// calculation-base checks, the medical-leave shares and the working days of part of a month;
// and the start-up steps that follow the opening (the employees' order, the accident-fund rate).

#include "test_rules_fixture.h"

#include "ground/Define.h"
#include "shell/Startup.h"

#include <filesystem>
#include <fstream>

using namespace rr::data;
using rr::test::RulesTest;

namespace fs = std::filesystem;

namespace {

class Services : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        company_ = dm().tMonitor.field("id").asInteger();
        clearSettings();
    }
    void TearDown() override
    {
        dm().setWorkingMonth(luna_, anul_);
        clearSettings();
        RulesTest::TearDown();
    }
    void clearSettings()
    {
        setup().exec("delete from " + prefix() +
                     "alteconfigurari where nume in ('semnaturiState', 'responsabilDeclaratie', 'd112Dir', "
                     "'oreLiberePlatite')");
    }
    // Changes the open company's row of the company list and reads the list again on it.
    void setCompany(const std::string& column, const Value& value)
    {
        setup().execParams("update public.scheme_salarii set " + column + " = $1 where id = $2", {value, company_});
        dm().tMonitor.refresh();
        ASSERT_TRUE(dm().tMonitor.locate("id", {company_}));
    }
    long long storeEmployeeHired(const std::string& nume, const std::string& hired)
    {
        return std::stoll(scalar("insert into " + prefix() + "personal (nume, dataangajarii) values ($1, $2) returning id",
                                 {nume, hired.empty() ? Value() : Value(hired)}));
    }
    void standOnEmployee(long long id)
    {
        dm().tPersonal.refresh();
        ASSERT_TRUE(dm().tPersonal.locate("id", {id}));
    }
    fs::path home() const { return dm().installationFolder; }

    int luna_ = 1, anul_ = 2021;
    long long company_ = 0;
};

// The text of an export.ini naming every export column, or all but one.
std::string exportIni(bool complete)
{
    static const int skipped[] = {139, 170, 173, 181, 182, 187, 190, 191, 215, 217, 219, 222, 233, 247, 248, 249};
    std::string text = "[Denumiri]\n";
    for (int n = 1; n <= 260; ++n) {
        if (std::find(std::begin(skipped), std::end(skipped), n) != std::end(skipped)) continue;
        if (!complete && n == 100) continue;
        text += "c" + std::to_string(n) + "=Coloana " + std::to_string(n) + "\n";
    }
    return text;
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const char* const kNewExportColumns =
    "Au fost introduse campuri noi in exportul de la 9.3.\n\r                           Campurile trebuie rebifate !";
const char* const kZeroPay =
    "                                    Atentie !\n\r   Datorita necesitatii de raportare a persoaneleor cu stat in "
    "zero,\n\r se va bifa automat la 7.A. optiunea \"Stat cu total brut zero (fara sume realizate)\".";

TEST_F(Services, CompanySettingsTakeTheirDefaultsAndTheStoredValues)
{
    Tdm& d = dm();
    // The month's zero-pay switch is already on: no message from it.
    ASSERT_TRUE(d.LocateCurrentParameters());
    setup().execParams("update " + prefix() + "parametri set statinzero = true where luna = $1 and anul = $2",
                    {d.lunaCurenta, d.anulCurent});
    d.tParametrii.refresh();

    // No key stored: the defaults.
    d.semnaturiState = d.responsabilDeclaratie = d.d112Dir = "x";
    d.LoadCompanySettings();
    EXPECT_EQ(d.semnaturiState, "");
    EXPECT_EQ(d.responsabilDeclaratie, "{}");
    EXPECT_EQ(d.d112Dir, "C:\\d112");
    EXPECT_FALSE(d.oreLiberePlatite);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());

    // A folder stored twice with carets: one row, the second folder, read back with backslashes.
    d.SetSetting("d112Dir", rr::BackslashToCaret("C:\\declaratii\\vechi"));
    d.SetSetting("d112Dir", rr::BackslashToCaret("D:\\Declaratii 112\\firma's"));
    EXPECT_EQ(count("alteconfigurari", "nume = 'd112Dir'"), 1);
    EXPECT_EQ(scalar("select valoare from " + prefix() + "alteconfigurari where nume = 'd112Dir'"),
              "D:^Declaratii 112^firma's");
    d.SetSetting("semnaturiState", "Intocmit,\nVerificat");
    d.SetSetting("responsabilDeclaratie", "{\"nume\":\"Pop\"}");
    d.SetSetting("oreLiberePlatite", "1");
    d.LoadCompanySettings();
    EXPECT_EQ(d.d112Dir, "D:\\Declaratii 112\\firma's");
    EXPECT_EQ(d.semnaturiState, "Intocmit,\nVerificat");
    EXPECT_EQ(d.responsabilDeclaratie, "{\"nume\":\"Pop\"}");
    EXPECT_TRUE(d.oreLiberePlatite);
    d.oreLiberePlatite = false;
}

TEST_F(Services, ACompanyWithoutItsLiquidationDayGetsThe15th)
{
    for (const Value& day : {Value(0), Value()}) {
        setCompany("ziualichidarii", day);
        dm().LoadCompanySettings();
        EXPECT_EQ(scalar("select ziualichidarii from public.scheme_salarii where id = $1", {company_}), "15");
        EXPECT_EQ(dm().tMonitor.field("id").asInteger(), company_) << "the list stands on the company again";
        EXPECT_EQ(dm().tMonitor.field("ziualichidarii").asInteger(), 15);
    }
    // A day of its own stays.
    setCompany("ziualichidarii", 10);
    dm().LoadCompanySettings();
    EXPECT_EQ(scalar("select ziualichidarii from public.scheme_salarii where id = $1", {company_}), "10");
    setCompany("ziualichidarii", 15);
}

TEST_F(Services, TheMonthIsMarkedForZeroPayStatementsOnce)
{
    Tdm& d = dm();
    ASSERT_TRUE(d.LocateCurrentParameters());
    setup().execParams("update " + prefix() + "parametri set statinzero = false where luna = $1 and anul = $2",
                    {d.lunaCurenta, d.anulCurent});
    d.tParametrii.refresh();
    d.LoadCompanySettings();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kZeroPay});
    EXPECT_EQ(scalar("select statinzero from " + prefix() + "parametri where luna = $1 and anul = $2",
                     {d.lunaCurenta, d.anulCurent}),
              "t");
    dialogs.clear();
    d.LoadCompanySettings();
    EXPECT_TRUE(dialogs.texts().empty()) << "once the switch is on";
}

TEST_F(Services, TheExportColumnNamesComeFromTheTemplateUntilComplete)
{
    Tdm& d = dm();
    ASSERT_TRUE(d.LocateCurrentParameters());
    setup().execParams("update " + prefix() + "parametri set statinzero = true where luna = $1 and anul = $2",
                    {d.lunaCurenta, d.anulCurent});
    d.tParametrii.refresh();
    const fs::path local = home() / "export.ini", model = home() / "data" / "export.ini";
    struct Case {
        const char* what;
        std::optional<bool> localComplete;   // none: no export.ini in the installation folder
        bool modelComplete;
        int messages;
        bool localAfterIsModel;
    } cases[] = {
        {"missing, complete template: copied quietly", std::nullopt, true, 0, true},
        {"complete: kept", true, false, 0, false},
        {"incomplete, complete template: told once and taken again", false, true, 1, true},
        {"missing, incomplete template: told again after the second copy", std::nullopt, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        std::error_code ec;
        fs::remove(local, ec);
        if (c.localComplete) writeFile(local, exportIni(*c.localComplete));
        writeFile(model, exportIni(c.modelComplete));
        d.LoadCompanySettings();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>(size_t(c.messages), kNewExportColumns));
        ASSERT_TRUE(fs::exists(local));
        std::ifstream in(local, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, c.localAfterIsModel ? exportIni(c.modelComplete) : exportIni(*c.localComplete));
    }
    // The model the installation ships is complete: copied without a word.
    dialogs.clear();
    fs::remove(local);
    fs::copy_file(fs::path(RIRADUR_BINARY_DIR) / "dist" / "data" / "export.ini", model, fs::copy_options::overwrite_existing);
    d.LoadCompanySettings();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(fs::exists(local));
    fs::remove(local);
    fs::remove_all(home() / "data");
}

TEST_F(Services, ACompanyWithoutWorkPointsGetsItsHeadOffice)
{
    Tdm& d = dm();
    const std::string section =
        scalar("insert into " + prefix() + "sectii (denumire, tip, id_punctlucru) values ('Productie', 1, 0) returning id");
    struct Case {
        const char* cui;
        bool workPointBefore;
        long long workPoints;
        std::string sectionPoint;
    } cases[] = {
        {" RO1234 ", false, 1, "1"},   // the head office, with the code trimmed, holds every section
        {"", false, 0, "0"},          // no fiscal code: nothing
        {"0", false, 0, "0"},
        {"RO1234", true, 1, "0"},     // the company has a work point: nothing added
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("fiscal code '") + c.cui + "'");
        setup().exec("truncate " + prefix() + "punctelucru restart identity");
        setup().execParams("update " + prefix() + "sectii set id_punctlucru = 0 where id = $1", {section});
        if (c.workPointBefore)
            setup().exec("insert into " + prefix() + "punctelucru (id, denumire, codfiscal) values (5, 'Punct', 'RO9')");
        setCompany("cui", std::string(c.cui));
        d.EnsureHeadOffice();
        EXPECT_EQ(count("punctelucru"), c.workPoints);
        if (!c.workPointBefore && c.workPoints == 1) {
            EXPECT_EQ(scalar("select id || '|' || denumire || '|' || codfiscal from " + prefix() + "punctelucru"),
                      "1|SEDIU CENTRAL|RO1234");
            EXPECT_EQ(d.tPuncteLucru.recordCount(), 1) << "the work points are read again";
        }
        EXPECT_EQ(scalar("select id_punctlucru from " + prefix() + "sectii where id = $1", {section}), c.sectionPoint);
    }
    setCompany("cui", Value());
}

TEST_F(Services, PayLinesAndHiringOfTheWorkingMonth)
{
    Tdm& d = dm();
    const long long hired = storeEmployeeHired("Ionescu", "2022-03-15");
    const long long unknown = storeEmployeeHired("Popescu", "");
    setup().execParams("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, 3, 2022)", {hired});
    EXPECT_TRUE(d.HasSalaryRow(int(hired), 3, 2022));
    EXPECT_EQ(d.qManevra4.field("idpers").asLargeInt(), hired) << "left open on the pay line";
    EXPECT_FALSE(d.HasSalaryRow(int(hired), 4, 2022));
    EXPECT_FALSE(d.HasSalaryRow(int(unknown), 3, 2022));

    struct Case {
        int luna, anul;
        long long who;
        bool expected;
    } cases[] = {
        {3, 2022, hired, true}, {4, 2022, hired, false}, {3, 2021, hired, false},
        {3, 2022, unknown, false}, {3, 2022, hired + unknown + 100, false},
    };
    for (const auto& c : cases) {
        d.setWorkingMonth(c.luna, c.anul);
        EXPECT_EQ(d.HiredThisMonth(int(c.who)), c.expected) << c.luna << "/" << c.anul << " employee " << c.who;
    }
}

TEST_F(Services, TheCalculationBaseKeepsOneRowPerEmployee)
{
    Tdm& d = dm();
    const long long three = storeEmployee("Trei");
    const long long one = storeEmployee("Unu");
    // A schema of today holds one row per employee; the rows of older ones could repeat.
    setup().exec("alter table " + prefix() + "bazacalcul drop constraint bazacalcul_idpers_key");
    for (int id : {7, 9, 12})
        setup().execParams("insert into " + prefix() + "bazacalcul (id, idpers) values ($1, $2)", {id, three});
    setup().execParams("insert into " + prefix() + "bazacalcul (id, idpers) values (20, $1)", {one});

    standOnEmployee(three);
    d.RemoveDuplicateBases();
    EXPECT_EQ(scalar("select string_agg(id::text, ',' order by id) from " + prefix() + "bazacalcul where idpers = $1",
                     {three}),
              "7");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Inregistrari duplcate din bazacalcul au fost sterse.\n\rSa se "
                                                         "verifice stagiul de cotizare"});
    EXPECT_EQ(d.tBazaCm.field("id").asInteger(), 7) << "the base table stands on the employee's row";

    dialogs.clear();
    standOnEmployee(one);
    d.RemoveDuplicateBases();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(count("bazacalcul", "idpers = $1", {one}), 1);
    setup().exec("alter table " + prefix() + "bazacalcul add constraint bazacalcul_idpers_key unique (idpers)");
}

TEST_F(Services, GapsInTheCalculationBaseAreTold)
{
    Tdm& d = dm();
    const long long who = storeEmployee("Baza");
    d.setWorkingMonth(3, 2022);
    const std::string gap = "     Atentie !!!\n\r \n\r Baza concediului medical are intreruperi!\n\rVerificati la "
                            "5.8.(Operatii banca date >> Baza concedii medicale)";
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> months;   // luna1/anul1, luna2/anul2, ...
        bool warned;
    } cases[] = {
        {"three months back without a break", {{2, 2022}, {1, 2022}, {12, 2021}}, false},
        {"November in the place of December", {{2, 2022}, {1, 2022}, {11, 2021}}, true},
        {"a month left empty in between is skipped", {{2, 2022}, {0, 0}, {12, 2021}}, false},
        {"a month of another year", {{2, 2021}}, true},
        {"no months", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        setup().exec("truncate " + prefix() + "bazacalcul");
        std::string columns = "idpers", values = "$1";
        std::vector<Value> params = {who};
        for (size_t i = 0; i < 12; ++i) {
            const auto [l, a] = i < c.months.size() ? c.months[i] : std::pair<int, int>{0, 0};
            columns += ", luna" + std::to_string(i + 1) + ", anul" + std::to_string(i + 1);
            params.push_back(l);
            params.push_back(a);
            values += ", $" + std::to_string(params.size() - 1) + ", $" + std::to_string(params.size());
        }
        setup().execParams("insert into " + prefix() + "bazacalcul (" + columns + ") values (" + values + ")", params);
        standOnEmployee(who);
        d.CheckBaseContinuity();
        EXPECT_EQ(dialogs.texts(), c.warned ? std::vector<std::string>{gap} : std::vector<std::string>{});
    }
}

TEST(SickLeavePercent, TheShareOfEveryIndemnityCodeIsExact)
{
    struct Case {
        int code;
        bool reduced;
        Date date;
        const char* share;
    } cases[] = {
        {1, false, {2024, 1, 1}, "0.75"},  {13, false, {2024, 1, 1}, "0.75"}, {15, true, {2024, 1, 1}, "0.75"},
        {2, true, {2019, 5, 1}, "0.8"},    {2, false, {2019, 5, 1}, "1"},     {3, true, {2024, 1, 1}, "0.8"},
        {4, false, {2024, 1, 1}, "1"},     {5, true, {2024, 1, 1}, "1"},      {51, false, {2024, 1, 1}, "1"},
        {7, false, {2020, 7, 20}, "0.75"}, {7, false, {2020, 7, 21}, "1"},    {7, true, {2021, 1, 1}, "1"},
        {8, false, {2024, 1, 1}, "0.85"},  {91, false, {2024, 1, 1}, "0.85"}, {10, false, {2024, 1, 1}, "0.25"},
        {11, true, {2024, 1, 1}, "0.25"},  {99, false, {2024, 1, 1}, "0"},    {0, false, {2024, 1, 1}, "0"},
    };
    for (const auto& c : cases) {
        const rr::Decimal share = Tdm::SickLeavePercent(c.code, c.reduced, c.date);
        EXPECT_EQ(share.toString(), c.share) << "code " << c.code << (c.reduced ? " reduced" : "");
    }
    // Exact: three quarters of a base of 1234.57 is 925.9275, not a binary neighbour of it.
    EXPECT_EQ((Tdm::SickLeavePercent(1, false, {2024, 1, 1}) * *rr::Decimal::parse("1234.57")).toString(), "925.9275");
}

TEST_F(Services, WorkingDaysOfPartOfAMonth)
{
    Tdm& d = dm();
    struct Case {
        int year, month;
        bool inclusive;
        int day, expected;
        const char* why;
    } cases[] = {
        {2022, 3, false, 1, 0, "no day before the 1st"},
        {2022, 3, false, 8, 5, "1 March 2022 is a Tuesday: 1-4 and 7"},
        {2022, 3, true, 8, 6, "the 8th counted too"},
        {2024, 5, false, 8, 2, "1, 3 and 6 May 2024 are days off"},
        {2024, 5, true, 1, 0, "1 May alone"},
        {2022, 2, true, 31, 20, "days past the month's end do not count"},
        {2022, 2, false, 40, 20, "nor far past it"},
        {2022, 13, true, 5, 0, "no such month"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.CountWorkingDays(c.year, c.month, c.inclusive, c.day), c.expected)
            << c.year << "-" << c.month << " day " << c.day << (c.inclusive ? " inclusive" : "") << ": " << c.why;

    // The holiday calendar decides: with 6 May 2024 a working day, only 1 and 3 May are off.
    setup().exec("update public.zile_sarbatori set sarbatoare = false where data = '2024-05-06'");
    EXPECT_EQ(d.CountWorkingDays(2024, 5, false, 8), 3);
    setup().exec("update public.zile_sarbatori set sarbatoare = true where data = '2024-05-06'");
}

// ---------------------------------------------------------------- start-up steps

TEST_F(Services, TheEmployeesTakeTheOrderOfTheSetting)
{
    Tdm& d = dm();
    // Names, order numbers and personnel numbers each give another order.
    struct Person {
        const char* nume;
        int ordine;
        const char* marca;
    } people[] = {{"Barbu", 3, "20"}, {"Avram", 2, "30"}, {"Cazan", 1, "10"}};
    for (const auto& p : people)
        setup().execParams("insert into " + prefix() + "personal (nume, ordine, marca) values ($1, $2, $3)",
                        {p.nume, p.ordine, p.marca});
    d.tPersonal.setSortFields("");
    d.tPersonal.refresh();
    const int saved = d.settings.sortareselectie;
    auto names = [&] {
        std::string out;
        for (d.tPersonal.first(); !d.tPersonal.eof(); d.tPersonal.next()) out += d.tPersonal.field("nume").asString() + " ";
        return out;
    };
    struct Case {
        int setting;
        const char* order;
    } cases[] = {{0, "Avram Barbu Cazan "}, {1, "Cazan Avram Barbu "}, {2, "Cazan Barbu Avram "},
                 {7, "Cazan Barbu Avram "}};   // another value keeps the order it had (by marca)
    for (const auto& c : cases) {
        d.settings.sortareselectie = c.setting;
        rr::shell::SortEmployees(d);
        EXPECT_EQ(names(), c.order) << "sortareselectie " << c.setting;
    }
    d.settings.sortareselectie = saved;
    rr::shell::SortEmployees(d);
}

TEST_F(Services, TheAccidentFundRateIsTakenOnceFromTheActivityCode)
{
    Tdm& d = dm();
    setup().exec("insert into public.caen (caen, descriere, tarif) values ('Z998', 'Activitate de proba', 0.456)");
    struct Case {
        const char* what;
        int luna, anul;
        bool taken;
        const char* caen;
        const char* rate;   // procentfambp afterwards
    } cases[] = {
        {"June 2013", 6, 2013, false, "Z998", "0.456"},
        {"a later year", 1, 2014, false, "Z998", "0.456"},
        {"May 2013: too early", 5, 2013, false, "Z998", "0.150"},
        {"already taken over", 7, 2020, true, "Z998", "0.150"},
        {"a code without a rate row", 7, 2020, false, "Z999", "0.150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setup().execParams("delete from " + prefix() + "parametri where luna = $1 and anul = $2", {c.luna, c.anul});
        setup().execParams("insert into " + prefix() + "parametri (luna, anul, caen, procentfambp) values ($1, $2, $3, 0.150)",
                        {c.luna, c.anul, c.caen});
        d.setWorkingMonth(c.luna, c.anul);
        d.tParametrii.refresh();
        setCompany("caennou", c.taken);
        rr::shell::ApplyAccidentFundRate(d);
        EXPECT_EQ(scalar("select procentfambp from " + prefix() + "parametri where luna = $1 and anul = $2",
                         {c.luna, c.anul}),
                  c.rate);
        EXPECT_EQ(scalar("select caennou from public.scheme_salarii where id = $1", {company_}), "t")
            << "so it runs once per company";
        EXPECT_TRUE(d.tMonitor.field("caennou").asBoolean());
        EXPECT_EQ(d.tMonitor.field("id").asInteger(), company_);
        setup().execParams("delete from " + prefix() + "parametri where luna = $1 and anul = $2", {c.luna, c.anul});
    }
    setup().exec("delete from public.caen where caen = 'Z998'");
    d.tParametrii.refresh();
}

} // namespace
