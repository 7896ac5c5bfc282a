// The attendance sheet's commands without a window, on a company of the test server: the
// initialisation of a section's month (codes, hours, totals and per-day rows for hiring, leave,
// certificates, secondments, part-time, holidays and short months), its two modes, a failure in
// the middle that leaves the month as it was, the take-over into the pay lines and the meal
// tickets from the worked weekdays.

#include "attendance/AttendanceSheet.h"

#include "data/Connection.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace rr::attendance;
using rr::data::Value;

namespace {

rr::test::OpenCompany* company = nullptr;

class SheetEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("attsheet", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SheetEnvironment);

rr::data::Tdm& dm() { return company->dm(); }
const std::string& S() { return company->prefix(); }

// March 2024 begins on a Friday and has 21 weekdays; the tests give it two holidays (Wednesdays
// the 6th and the 20th) and a calendar row on the 27th that is not a holiday.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company->reset();
        dm().guest = false;
        dm().Corvela = dm().Halvik = false;
        setMonth(3, 2024);
        auto& db = dm().db;
        db.exec("delete from public.zile_sarbatori where data between '2024-03-01' and '2024-04-30'");
        db.exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2024-03-06', true), "
                "('2024-03-20', true), ('2024-03-27', false)");
        section = company->addSection("PRODUCTIE");
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().Corvela = dm().Halvik = false;
        dm().db.exec("delete from public.zile_sarbatori where data between '2024-03-01' and '2024-03-31'");
    }

    void setMonth(int luna, int anul)
    {
        dm().setWorkingMonth(luna, anul);
    }

    // One employee of the section with a pay line of the working month; the columns of
    // `personal` given as SQL assignments.
    long long person(const std::string& name, const std::string& sets = "")
    {
        const long long id = std::stoll(company->scalar(
            "insert into :schema.personal (nume, prenume, marca, idsectie, cnp, orepezi, dataangajarii, idcompartiment, "
            "idformatie) values ($1, 'ION', $1, $2, '1800101000000', 8, date '2020-01-15', -1, -1) returning id",
            {name, section}));
        if (!sets.empty()) company->exec("update :schema.personal set " + sets + " where id = " + std::to_string(id));
        company->exec("insert into :schema.salarizare (idpers, luna, anul) values (" + std::to_string(id) + ", " +
                      std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ")");
        return id;
    }
    void payLine(long long id, const std::string& sets)
    {
        company->exec("update :schema.salarizare set " + sets + " where idpers = " + std::to_string(id));
    }
    std::string cell(long long idpers, const std::string& column)
    {
        return company->scalar("select " + column + " from :schema.prezenta where idpers = $1 and luna = $2 and anul = $3",
                               {idpers, dm().lunaCurenta, dm().anulCurent});
    }
    std::vector<long long> rowIds()
    {
        auto r = dm().db.execParams("select id from " + S() + "prezenta order by id", {});
        std::vector<long long> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(std::stoll(r.text(i, 0)));
        return out;
    }
    // A whole attendance table as text, to compare before and after.
    std::string snapshot(const std::string& table)
    {
        return company->scalar("select coalesce(string_agg(t::text, '|' order by t::text), '') from :schema." + table + " t");
    }

    long long section = 0;
};

struct Day {
    int d;
    const char* code;
    int hours;
};

struct InitCase {
    const char* name;
    int luna;
    std::string personal;                              // assignments of personal
    std::string payLine;                               // assignments of the pay line
    std::function<void(long long id)> more;            // further rows of the person
    std::vector<Day> days;
    long long norma, co, bo, orenel, det, nelucrate, details;
};

TEST_F(SheetTest, InitialisationDerivesEachDayAndTheTotals)
{
    const std::vector<InitCase> cases = {
        {"full month", 3, "", "", {},
         {{1, "LUC", 8}, {2, "S", 0}, {3, "D", 0}, {6, "SL", 0}, {20, "SL", 0}, {27, "LUC", 8}, {31, "D", 0}},
         152, 0, 0, 0, 0, 0, 19},
        {"hired on the 15th", 3, "dataangajarii = date '2024-03-15'", "", {},
         {{1, "FC", 0}, {2, "FC", 0}, {3, "FC", 0}, {6, "SL", 0}, {14, "FC", 0}, {15, "LUC", 8}, {16, "S", 0}},
         80, 0, 0, 72, 0, 72, 10},
        {"leaving on the 21st", 3, "dataplecarii = date '2024-03-21'", "", {},
         {{19, "LUC", 8}, {21, "FC", 0}, {23, "FC", 0}, {29, "FC", 0}},
         96, 0, 0, 56, 0, 56, 12},
        {"leave that began last month", 3, "", "startco = date '2024-02-26', sfarsitco = date '2024-03-08'", {},
         {{1, "CO", 8}, {2, "S", 0}, {3, "D", 0}, {4, "CO", 8}, {6, "SL", 0}, {8, "CO", 8}, {11, "LUC", 8}},
         112, 40, 0, 0, 0, 40, 14},
        {"a medical certificate", 3, "", "",
         [](long long id) {
             company->exec("insert into :schema.concediimedicale (idpers, luna, anul, dela, panala, nrzile) values (" +
                           std::to_string(id) + ", 3, 2024, date '2024-03-11', date '2024-03-15', 5)");
         },
         {{8, "LUC", 8}, {11, "BO", 8}, {15, "BO", 8}, {16, "S", 0}, {18, "LUC", 8}},
         112, 0, 40, 0, 0, 40, 14},
        {"a secondment outweighs a certificate", 3, "", "",
         [](long long id) {
             const std::string p = std::to_string(id);
             company->exec("insert into :schema.detasat (idpers, detasat, datad1, datad2) values (" + p +
                           ", 2, date '2024-03-18', date '2024-03-22'), (" + p +
                           ", 1, date '2024-03-04', date '2024-03-05')");
             company->exec("insert into :schema.concediimedicale (idpers, luna, anul, dela, panala, nrzile) values (" + p +
                           ", 3, 2024, date '2024-03-25', date '2024-03-26', 2)");
         },
         {{4, "LUC", 8}, {18, "DET", 8}, {20, "SL", 0}, {22, "DET", 8}, {25, "LUC", 8}},
         120, 0, 0, 0, 32, 32, 15},
        {"a part-timer of 4 hours", 3, "orepezi = 4", "", {},
         {{1, "LUC", 4}, {2, "S", 0}, {6, "SL", 0}, {29, "LUC", 4}},
         76, 0, 0, 0, 0, 0, 19},
        {"works Saturdays, hired on the 10th", 3, "sambata = true, dataangajarii = date '2024-03-10'", "", {},
         {{2, "FC", 0}, {9, "FC", 0}, {8, "FC", 0}, {10, "D", 0}, {16, "LUC", 8}, {30, "LUC", 8}},
         136, 0, 0, 40, 0, 40, 17},
        {"a day off by internal decision and an uneven norm", 3, "vineri = false", "", {},
         {{1, "LI", 0}, {4, "LUC", 8}, {29, "LI", 0}},
         112, 0, 0, 0, 0, 0, 14},
        {"a 30-day month", 4, "", "", {},
         {{1, "LUC", 8}, {6, "S", 0}, {30, "LUC", 8}},
         176, 0, 0, 0, 0, 0, 22},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        company->reset();
        setMonth(c.luna, 2024);
        section = company->addSection("PRODUCTIE");
        const long long id = person("ANGAJAT", c.personal);
        if (!c.payLine.empty()) payLine(id, c.payLine);
        if (c.more) c.more(id);

        EXPECT_EQ(InitialiseSheet(dm(), section, true, false), 1);
        for (const Day& day : c.days) {
            EXPECT_EQ(cell(id, "causal_" + std::to_string(day.d)), day.code) << "day " << day.d;
            EXPECT_EQ(cell(id, "minute_" + std::to_string(day.d)), std::to_string(day.hours)) << "day " << day.d;
        }
        EXPECT_EQ(cell(id, "total_lucrate_norma"), std::to_string(c.norma));
        EXPECT_EQ(cell(id, "total_lucrate"), std::to_string(c.norma));
        EXPECT_EQ(cell(id, "co"), std::to_string(c.co));
        EXPECT_EQ(cell(id, "bo"), std::to_string(c.bo));
        EXPECT_EQ(cell(id, "orenel"), std::to_string(c.orenel));
        EXPECT_EQ(cell(id, "ore_det"), std::to_string(c.det));
        EXPECT_EQ(cell(id, "total_nelucrate"), std::to_string(c.nelucrate));
        EXPECT_EQ(cell(id, "gresit"), "f");
        EXPECT_EQ(cell(id, "idsect"), std::to_string(section));
        EXPECT_EQ(company->count("justificari", "idpers = $1", {id}), c.details);
        // Each worked day's detail row holds the day's norm and the schedule.
        EXPECT_EQ(company->count("justificari", "idpers = $1 and lucr = (select trunc(orepezi) from " + S() +
                                                    "personal where id = $1) and i1 = 8 and s1 = 16 and suplim1 = 0",
                                 {id}),
                  c.details);
        if (c.luna == 4) {
            EXPECT_EQ(cell(id, "minute_31"), "") << "a 30-day month writes no day 31";
            EXPECT_EQ(cell(id, "causal_31"), "");
        }
    }
}

TEST_F(SheetTest, UnevenNormLeavesFreeWeekdaysWithoutContractAndCountsNoNorm)
{
    const long long id = person("INEGAL", "norma_inegala = true, vineri = false, dataangajarii = date '2024-03-05'");
    InitialiseSheet(dm(), section, true, false);
    EXPECT_EQ(cell(id, "causal_1"), "FC");    // before hire
    EXPECT_EQ(cell(id, "causal_8"), "FC");    // a Friday the person does not work
    EXPECT_EQ(cell(id, "minute_8"), "0");
    EXPECT_EQ(cell(id, "orenel"), "0") << "an uneven norm counts no norm hours";
}

TEST_F(SheetTest, BlankFormLeavesWeekdaysEmptyAndKeepsTheWeekends)
{
    const long long id = person("GOL", "duminica = true");
    EXPECT_EQ(InitialiseSheet(dm(), section, true, true), 1);
    EXPECT_EQ(cell(id, "causal_1"), "");
    EXPECT_EQ(cell(id, "minute_1"), "0");
    EXPECT_EQ(cell(id, "causal_6"), "") << "a holiday on a weekday is empty too";
    EXPECT_EQ(cell(id, "causal_2"), "S");
    EXPECT_EQ(cell(id, "causal_3"), "LUC");
    EXPECT_EQ(cell(id, "minute_3"), "8");
    EXPECT_EQ(cell(id, "total_lucrate_norma"), "40");   // the five Sundays
    EXPECT_EQ(company->count("justificari", "idpers = $1", {id}), 5);
}

TEST_F(SheetTest, FullModeRebuildsTheSectionAndAddModeOnlyAddsTheMissing)
{
    const long long a = person("ALFA");
    const long long b = person("BETA");
    const long long other = company->addSection("ALTA");
    company->exec("insert into :schema.prezenta (idpers, luna, anul, idsect, nume) values (999, 3, 2024, " +
                  std::to_string(other) + ", 'STRAIN')");
    EXPECT_EQ(InitialiseSheet(dm(), section, true, false), 2);
    company->exec("update :schema.prezenta set minute_1 = 5 where idpers = " + std::to_string(a));

    // Add mode: everybody has a row, nothing changes.
    const std::string before = snapshot("prezenta"), detailsBefore = snapshot("justificari");
    EXPECT_EQ(InitialiseSheet(dm(), section, false, false), 0);
    EXPECT_EQ(snapshot("prezenta"), before);
    EXPECT_EQ(snapshot("justificari"), detailsBefore);

    // A newcomer gets a row; the others keep theirs.
    const long long c = person("GAMA");
    EXPECT_EQ(InitialiseSheet(dm(), section, false, false), 1);
    EXPECT_EQ(cell(a, "minute_1"), "5");
    EXPECT_EQ(cell(c, "causal_1"), "LUC");
    EXPECT_EQ(company->count("justificari", "idpers = $1", {c}), 19);

    // Full mode: the section is rebuilt, its detail rows too; another section is left alone.
    EXPECT_EQ(InitialiseSheet(dm(), section, true, false), 3);
    EXPECT_EQ(cell(a, "minute_1"), "8");
    EXPECT_EQ(company->count("prezenta", "idsect = $1", {section}), 3);
    EXPECT_EQ(company->count("prezenta", "idsect = $1", {other}), 1);
    EXPECT_EQ(company->count("justificari", "idpers = $1", {b}), 19);
    EXPECT_EQ(company->count("justificari"), 57);

    // A person without a pay line of the month gets no row.
    company->exec("delete from :schema.salarizare where idpers = " + std::to_string(b));
    EXPECT_EQ(InitialiseSheet(dm(), section, true, false), 2);
    EXPECT_EQ(cell(b, "id"), "");
}

TEST_F(SheetTest, AFailureInTheMiddleLeavesTheMonthAsItWas)
{
    person("ALFA");
    person("BETA");
    person("ZETA");
    InitialiseSheet(dm(), section, true, false);
    company->exec("update :schema.prezenta set minute_4 = 3 where nume = 'ALFA'");
    const std::string rows = snapshot("prezenta"), details = snapshot("justificari");

    // The server refuses the row of the second person.
    company->exec("create or replace function :schema.refuza_beta() returns trigger language plpgsql as $$ begin "
                  "if new.nume = 'BETA' then raise exception 'refuzat'; end if; return new; end $$;"
                  "create trigger refuza_beta before insert on :schema.prezenta for each row execute function "
                  ":schema.refuza_beta()");
    EXPECT_THROW(InitialiseSheet(dm(), section, true, false), std::exception);
    company->exec("drop trigger refuza_beta on :schema.prezenta; drop function :schema.refuza_beta()");
    EXPECT_EQ(snapshot("prezenta"), rows);
    EXPECT_EQ(snapshot("justificari"), details);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

TEST_F(SheetTest, AVisitorIsRefused)
{
    const long long id = person("ALFA");
    InitialiseSheet(dm(), section, true, false);
    const std::string rows = snapshot("prezenta"), lines = snapshot("salarizare");
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { InitialiseSheet(dm(), section, true, false); },
             [&] { TakeOverAttendance(dm(), rowIds()); },
             [&] { CountTicketsFromSheet(dm(), rowIds()); }}) {
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
        }
    }
    dm().administrare = admin;
    EXPECT_EQ(snapshot("prezenta"), rows);
    EXPECT_EQ(snapshot("salarizare"), lines);
    (void)id;
}

// ---------------------------------------------------------------- take-over

struct TakeOverCase {
    const char* name;
    std::string personal;       // assignments of personal
    std::string row;            // assignments of the attendance row
    bool corvela, halvik;
    std::map<std::string, std::string> expected;   // pay-line columns
};

TEST_F(SheetTest, TakeOverGivesThePayLinesTheSheetsTotals)
{
    const std::vector<TakeOverCase> cases = {
        {"hours and days of an 8-hour day", "",
         "total_lucrate_norma = 150, noapte = 6, invoire_neretribuita = 3, invoire_retribuita = 16, suplim1 = 4, "
         "suplim2 = 2, oresd = 5, orenemotivate = 7, co = 20, cfs = 16, orenel = 24, st = 9, stopproductie = 17, "
         "cc = 8, suplimneplatite = 1, ore_lg192020 = 8, ore_det = 40, bo = 40",
         false, false,
         {{"orelucrate", "150"}, {"orenoapte", "6"}, {"oreinvoire", "3"}, {"ore_invoire_retribuite", "16"},
          {"zlp", "0"}, {"oresup1", "4"}, {"oresup2", "2"}, {"oresd", "5"}, {"orenemotivate", "7"},
          {"zileco", "2"}, {"zilecfs", "2"}, {"zilenel", "3"}, {"zile_st", "1"}, {"zile_crestere_copil", "1"},
          {"ore_suplimentare_neplatite", "1"}, {"orelucrate_regie", "150"}, {"zile_lg192020", "1"},
          {"zile_detasare", "5"}}},
        {"a 6-hour day", "orepezi = 6", "co = 18, total_lucrate_norma = 90", false, false,
         {{"zileco", "3"}, {"orelucrate", "90"}}},
        {"no hours a day counts 8", "orepezi = 0", "co = 20, orenel = 16", false, false,
         {{"zileco", "2"}, {"zilenel", "2"}}},
        {"piece-work keeps its hours", "inacord = true", "total_lucrate_norma = 100", false, false,
         {{"orelucrate", "100"}, {"orelucrate_regie", "77"}}},
        {"Halvik: paid leave of absence as days", "", "invoire_retribuita = 16", false, true,
         {{"zlp", "2"}, {"ore_invoire_retribuite", "0"}}},
        {"Corvela: stop-production days", "", "invoire_retribuita = 16, stopproductie = 16, st = 8", true, false,
         {{"zlp", "2"}, {"ore_invoire_retribuite", "0"}, {"zile_st", "2"}}},
    };
    for (const TakeOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        company->reset();
        section = company->addSection("PRODUCTIE");
        const long long id = person("PRELUAT", c.personal);
        const long long untouched = person("NEAFISAT");
        payLine(id, "orelucrate_regie = 77");
        payLine(untouched, "orelucrate = 11");
        InitialiseSheet(dm(), section, true, false);
        company->exec("update :schema.prezenta set " + c.row + " where idpers = " + std::to_string(id));
        dm().Corvela = c.corvela;
        dm().Halvik = c.halvik;
        const long long row = std::stoll(cell(id, "id"));

        EXPECT_EQ(TakeOverAttendance(dm(), {row}), 1);
        const std::string once = snapshot("salarizare");
        EXPECT_EQ(TakeOverAttendance(dm(), {row}), 1);
        EXPECT_EQ(snapshot("salarizare"), once) << "twice is the same as once";
        for (const auto& [column, value] : c.expected)
            EXPECT_EQ(company->scalar("select " + column + "::int from :schema.salarizare where idpers = $1", {id}), value)
                << column;
        EXPECT_EQ(company->scalar("select orelucrate::int from :schema.salarizare where idpers = $1", {untouched}), "11")
            << "a row the sheet does not show is left alone";
    }
}

TEST_F(SheetTest, TakeOverPassesOverAPersonWithoutPayLine)
{
    const long long id = person("ALFA");
    InitialiseSheet(dm(), section, true, false);
    company->exec("delete from :schema.salarizare where idpers = " + std::to_string(id));
    EXPECT_EQ(TakeOverAttendance(dm(), rowIds()), 0);
    EXPECT_EQ(company->count("salarizare"), 0);
}

// ---------------------------------------------------------------- meal tickets

TEST(SheetTickets, CountsWorkedWeekdaysWithEnoughHours)
{
    // March 2024: 21 weekdays; the 2nd and 3rd are a weekend.
    std::vector<SheetDay> days(31);
    for (int d = 1; d <= 31; ++d) days[size_t(d - 1)] = {"LUC", rr::Decimal::fromInt(8), false};
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 6, 20), 20) << "21 worked weekdays, 20 working days";
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 6, 23), 21) << "weekend days never count";
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 6, 0), 21) << "no working days known: no cap";
    days[0].hours = rr::Decimal::fromInt(4);
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 6, 23), 20);
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 4, 23), 21);
    days[3].code = "luc";
    EXPECT_EQ(TicketsFromDays(2024, 3, days, 4, 23), 20) << "codes are compared exactly";
}

TEST_F(SheetTest, TicketsFromTheSheetGoIntoThePayLines)
{
    company->exec("delete from :schema.parametri where luna = 3 and anul = 2024");
    company->exec("insert into :schema.parametri (luna, anul, oreminimtichet, zilelucratoare, tichetbrut, salminim) "
                  "values (3, 2024, 6, 20, 0, 2300)");
    const long long full = person("PLIN");
    const long long advance = person("AVANS");
    const long long few = person("PUTINE");
    const long long none = person("FARA");
    company->exec("delete from public.zile_sarbatori where data between '2024-03-01' and '2024-03-31'");
    InitialiseSheet(dm(), section, true, false);
    payLine(advance, "nrtichete_avans = 10");
    payLine(few, "nrtichete_avans = 10, numartichete = 3");
    // 18 worked weekdays for AVANS, 9 for PUTINE.
    company->exec("update :schema.prezenta set causal_27 = 'CO', causal_28 = 'CO', causal_29 = 'CO' where idpers = " +
                  std::to_string(advance));
    std::string sets;
    for (int d : {1, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 18}) sets += (sets.empty() ? "" : ", ") + std::string("minute_") + std::to_string(d) + " = 5";
    company->exec("update :schema.prezenta set " + sets + " where idpers = " + std::to_string(few));
    company->exec("delete from :schema.salarizare where idpers = " + std::to_string(none));

    EXPECT_EQ(CountTicketsFromSheet(dm(), rowIds()), 2);
    auto ticket = [&](long long id, const char* column) {
        return company->scalar(std::string("select ") + column + "::int from :schema.salarizare where idpers = $1", {id});
    };
    EXPECT_EQ(ticket(full, "numartichete"), "20");
    EXPECT_EQ(ticket(full, "tichete_retinute"), "0");
    EXPECT_EQ(ticket(full, "suma_tichete_compensate"), "0");
    EXPECT_EQ(ticket(full, "suma_compensare_n"), "0");
    EXPECT_EQ(ticket(advance, "numartichete"), "8") << "18 computed less the 10 of the advance";
    EXPECT_EQ(ticket(few, "numartichete"), "3") << "fewer than the advance's: the pay line is not touched";

    // The Corvela variant with a ticket value of 0 withholds nothing (no division by zero).
    dm().Corvela = true;
    EXPECT_EQ(CountTicketsFromSheet(dm(), rowIds()), 2);
    EXPECT_EQ(ticket(full, "numartichete"), "20");
    EXPECT_EQ(ticket(full, "tichete_retinute"), "0");
}

} // namespace

// ---------------------------------------------------------------- hours a day as decimals

// A person of 7.5 hours a day through the sheet: each worked day holds 7.5 hours, the month
// 19 x 7.5 = 142.5, and the pay line the sheet fills is paid as the full month typed into the
// timesheet (4 500 lei, not the 4 200 of 7 hours a day).
TEST_F(SheetTest, AFractionalDayIsPaidAsThroughTheTimesheet)
{
    company->scalar("select 1 from :schema.parametri_implicite(3, 2024)");
    company->exec("update :schema.parametri set zilelucratoare = 19 where luna = 3 and anul = 2024");
    const long long id = person("JUMATATE", "orepezi = 7.5");
    payLine(id, "tarifar = 4500");
    EXPECT_EQ(InitialiseSheet(dm(), section, true, false), 1);
    EXPECT_EQ(cell(id, "minute_4"), "7.5");
    EXPECT_EQ(cell(id, "causal_4"), "LUC");
    EXPECT_EQ(cell(id, "total_lucrate_norma"), "142.5");
    EXPECT_EQ(company->count("justificari", "idpers = $1 and lucr = 7.5", {id}), 19);
    EXPECT_EQ(TakeOverAttendance(dm(), rowIds()), 1);
    auto pay = [&] {
        return company->scalar("select orelucrate::numeric(10, 1)::text || ' ' || round(salbrut)::text from "
                               ":schema.calcul_stat(-1, 3, 2024, $1, 0, 1)",
                               {id});
    };
    const std::string throughTheSheet = pay();
    EXPECT_EQ(throughTheSheet, "142.5 4500");
    // the same month typed into the timesheet: the norm hours of the month
    payLine(id, "orelucrate = 142.5");
    EXPECT_EQ(pay(), throughTheSheet);
    // leave in hours makes its whole days at 7.5 hours a day
    company->exec("update :schema.prezenta set co = 15 where idpers = " + std::to_string(id));
    TakeOverAttendance(dm(), rowIds());
    EXPECT_EQ(company->scalar("select zileco::text from :schema.salarizare where idpers = $1", {id}), "2");
}
