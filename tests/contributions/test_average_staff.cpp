// The average staff number of a month from the attendance codes: a table of persons, months
// and codes (the look-back into the previous months, part-time shares, the caps), the Corvela
// switch, the stored value and the rights, and the breakdown report printed to PDF.
#include "contributions/AverageStaff.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using rr::Decimal;
using namespace rr::contributions;
namespace fs = std::filesystem;

Decimal D(const std::string& text) { return *Decimal::parse(text.substr(text.find_first_not_of(' '))); }

rr::test::OpenCompany& company()
{
    static rr::test::OpenCompany c("averagestaff");
    return c;
}

int DaysOf(int anul, int luna)
{
    using namespace std::chrono;
    return int(unsigned(year_month_day_last(year(anul), month_day_last(month(unsigned(luna)))).day()));
}

// The codes of a month: `weekday` on Monday to Friday, "S" on Saturdays and "D" on Sundays;
// `changes` then sets single days (1-based).
std::vector<std::string> Month(int anul, int luna, const std::string& weekday,
                               std::vector<std::pair<int, std::string>> changes = {})
{
    std::vector<std::string> codes;
    for (int d = 1; d <= DaysOf(anul, luna); ++d) {
        const std::string w = WeekdayName(anul, luna, d);
        codes.push_back(w == "Sambata" ? "S" : w == "Duminica" ? "D" : weekday);
    }
    for (const auto& [d, c] : changes) codes[d - 1] = c;
    return codes;
}
std::vector<std::string> Every(int anul, int luna, const std::string& code)
{
    return std::vector<std::string>(DaysOf(anul, luna), code);
}

// An attendance row, written as history (the guard of closed months lets it in).
void Attendance(long long idpers, long long idsect, int luna, int anul, const std::vector<std::string>& codes)
{
    std::string cols = "idpers, luna, anul, idsect", vals;
    vals = std::to_string(idpers) + ", " + std::to_string(luna) + ", " + std::to_string(anul) + ", " + std::to_string(idsect);
    for (size_t d = 0; d < codes.size(); ++d) {
        cols += ", causal_" + std::to_string(d + 1);
        vals += codes[d].empty() ? ", null" : ", '" + codes[d] + "'";
    }
    company().exec("begin; set local riradur.istoric = 'on'; insert into :schema.prezenta (" + cols + ") values (" +
                   vals + "); commit;");
}

struct Person {
    std::string orepezi = "8", orenormale = "8";
    std::vector<std::string> month;           // the working month's codes
    std::vector<std::vector<std::string>> before;   // the previous months' rows, nearest first ({} = no row)
};

struct Case {
    const char* name;
    int luna, anul;
    std::vector<Person> people;
    const char* average;                                 // the text of the average
    std::vector<std::pair<int, const char*>> days;       // day totals checked
};

class AverageStaffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company().reset();
        dialogs.clear();
    }
    void TearDown() override
    {
        dm().Corvela = false;
        dm().guest = false;
    }
    rr::data::Tdm& dm() { return company().dm(); }
    // The working month, also as the company's own month (so its pay data may be written).
    void SetMonth(int luna, int anul)
    {
        dm().setWorkingMonth(luna, anul);
        company().exec("update public.scheme_salarii set luna = " + std::to_string(luna) + ", anul = " +
                       std::to_string(anul) + " where nume = '" + dm().numeSchema + "'");
    }
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

TEST_F(AverageStaffTest, DayValuesFollowTheCodesAndLookBackIntoEarlierMonths)
{
    // 1 May 2021 and 1 January 2022 are Saturdays; June 2021 has 30 days.
    ASSERT_EQ(WeekdayName(2021, 5, 1), "Sambata");
    ASSERT_EQ(WeekdayName(2022, 1, 1), "Sambata");
    ASSERT_EQ(WeekdayName(2021, 4, 30), "Vineri");
    const std::vector<Case> cases = {
        {"full time, the previous month ends on a worked day", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC"), {Month(2021, 4, "LUC")}}}, "   1.000", {{1, "1"}, {2, "1"}, {31, "1"}}},
        {"no row in the previous month: the first weekend counts 0", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC"), {}}}, "   0.935", {{1, "0"}, {2, "0"}, {3, "1"}}},
        {"the previous month ends on sick leave", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC"), {Month(2021, 4, "LUC", {{30, "CM"}})}}}, "   0.935", {{1, "0"}, {3, "1"}}},
        {"a previous month of rest days only: one month further back", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC"), {Every(2021, 4, "SL"), Month(2021, 3, "LUC")}}}, "   1.000", {{1, "1"}}},
        {"a previous month of rest days only and nothing before", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC"), {Every(2021, 4, "LI"), {}}}}, "   0.935", {{2, "0"}}},
        {"January looks back into December", 1, 2022,
         {{"8", "8", Month(2022, 1, "LUC"), {Month(2021, 12, "CO")}}}, "   1.000", {{1, "1"}, {2, "1"}}},
        {"January with nothing in December", 1, 2022,
         {{"8", "8", Month(2022, 1, "LUC"), {}}}, "   0.935", {{1, "0"}}},
        {"half time counts a half on worked days and on the rest days after them", 5, 2021,
         {{"4", "8", Month(2021, 5, "LUC"), {Month(2021, 4, "LUC")}}}, "   0.500", {{1, "0.5"}, {3, "0.5"}, {8, "0.5"}}},
        {"a weekend after a medical code counts 0", 5, 2021,
         {{"8", "8", Month(2021, 5, "LUC", {{7, "CM"}}), {Month(2021, 4, "LUC")}}}, "   0.903",
         {{6, "1"}, {7, "0"}, {8, "0"}, {9, "0"}, {10, "1"}}},
        {"paid codes count, others and empty days do not", 6, 2021,
         {{"8", "8", Month(2021, 6, "IR", {{1, "ZL"}, {2, "CO"}, {3, "NE"}, {4, ""}, {7, "luc"}}), {Month(2021, 5, "LUC")}}},
         "   0.833", {{1, "1"}, {2, "1"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "1"}}},
        {"more hours than the norm count 1", 5, 2021,
         {{"10", "8", Month(2021, 5, "LUC"), {Month(2021, 4, "LUC")}}}, "   1.000", {{1, "1"}}},
        {"a norm of 0 hours counts 0", 5, 2021,
         {{"8", "0", Month(2021, 5, "LUC"), {Month(2021, 4, "LUC")}}}, "   0.000", {{1, "0"}, {3, "0"}}},
        {"seven persons at 5/7 make five, not a rounding more", 6, 2021,
         std::vector<Person>(7, Person{"5", "7", Every(2021, 6, "LUC"), {}}), "   5.000", {{1, "5"}, {30, "5"}}},
        {"three persons at 5/7", 6, 2021,
         std::vector<Person>(3, Person{"5", "7", Every(2021, 6, "LUC"), {}}), "   2.143", {{1, "2.1429"}}},
        {"two persons add up", 6, 2021,
         {{"8", "8", Every(2021, 6, "LUC"), {}}, {"6", "8", Every(2021, 6, "CO"), {}}}, "   1.750", {{15, "1.75"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        company().reset();
        SetMonth(c.luna, c.anul);
        const long long section = company().addSection("SECTIA MEDIU");
        const long long other = company().addSection("ALTA SECTIE");
        const std::vector<long long> people = company().addEmployees(section, int(c.people.size()));
        for (size_t i = 0; i < c.people.size(); ++i) {
            const Person& p = c.people[i];
            company().exec("update :schema.personal set orepezi = " + p.orepezi + ", orenormale = " + p.orenormale +
                           " where id = " + std::to_string(people[i]));
            Attendance(people[i], section, c.luna, c.anul, p.month);
            int luna = c.luna, anul = c.anul;
            for (const auto& before : p.before) {
                if (luna == 1) { luna = 12; --anul; } else --luna;
                if (!before.empty()) Attendance(people[i], section, luna, anul, before);
            }
        }
        // A person of another section worked every day: never counted here.
        const long long stranger = company().addEmployees(other, 1)[0];
        Attendance(stranger, other, c.luna, c.anul, Every(c.anul, c.luna, "LUC"));

        const AverageStaff s = ComputeAverageStaff(dm(), {section});
        ASSERT_TRUE(s.computed);
        EXPECT_EQ(s.days, DaysOf(c.anul, c.luna));
        EXPECT_EQ(s.text, c.average);
        EXPECT_EQ(s.average, D(c.average));
        for (const auto& [d, total] : c.days) EXPECT_EQ(s.dayTotals[d - 1].toString(), total) << "day " << d;
        for (int d = s.days + 1; d <= 31; ++d) EXPECT_EQ(s.dayTotals[d - 1], Decimal{}) << "day " << d;
        // Both sections: the other one's person adds 1 a day.
        const AverageStaff both = ComputeAverageStaff(dm(), {section, other});
        EXPECT_EQ(both.average, D(c.average) + D("1"));
    }
}

TEST_F(AverageStaffTest, CorvelaTakesThePersonsCurrentSection)
{
    SetMonth(6, 2021);
    const long long now = company().addSection("SECTIA ACUM");
    const long long then = company().addSection("SECTIA ATUNCI");
    const long long p = company().addEmployees(now, 1)[0];
    Attendance(p, then, 6, 2021, Every(2021, 6, "LUC"));   // the row still names the old section
    struct Expect { bool corvela; long long section; const char* text; };
    for (const Expect& e : {Expect{false, now, "   0.000"}, Expect{false, then, "   1.000"},
                            Expect{true, now, "   1.000"}, Expect{true, then, "   0.000"}}) {
        dm().Corvela = e.corvela;
        EXPECT_EQ(ComputeAverageStaff(dm(), {e.section}).text, e.text) << e.corvela << " " << e.section;
    }
}

TEST_F(AverageStaffTest, AnEmptySelectionComputesNothingAndAVisitorStoresNothing)
{
    SetMonth(6, 2021);
    AverageStaff s = ComputeAverageStaff(dm(), {});
    EXPECT_FALSE(s.computed);
    EXPECT_EQ(s.message, "Selectati cel putin o sectie !");
    TqrCalculNumarMediu report;
    int previews = 0;
    s = CalculateAverageStaff(dm(), {}, report, [&](rr::preview::Report&) { ++previews; });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Selectati cel putin o sectie !"});
    EXPECT_EQ(previews, 0);

    company().exec("delete from :schema.parametri where luna = 6 and anul = 2021; "
                   "insert into :schema.parametri (luna, anul, nr_mediu) values (6, 2021, 7)");
    dialogs.clear();
    dm().guest = true;
    dm().administrare = false;
    EXPECT_FALSE(StoreAverageStaff(dm(), D("12.5")));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(company().scalar("select nr_mediu from :schema.parametri where luna = 6 and anul = 2021"), "7");
    dm().guest = false;
    EXPECT_TRUE(StoreAverageStaff(dm(), D("12.3456")));
    EXPECT_EQ(D(company().scalar("select nr_mediu from :schema.parametri where luna = 6 and anul = 2021")), D("12.346"));
    EXPECT_EQ(company().scalar("select nr_mediu from :schema.parametri where luna = 5 and anul = 2021 and nr_mediu = 12.346"), "");
}

std::string RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

TEST_F(AverageStaffTest, TheBreakdownOfAThirtyDayMonthPrintsEveryDayAndTheAverage)
{
    SetMonth(6, 2021);
    company().exec("delete from :schema.parametri where luna = 6 and anul = 2021; "
                   "insert into :schema.parametri (luna, anul) values (6, 2021)");
    const long long section = company().addSection("SECTIA MEDIU");
    const std::vector<long long> people = company().addEmployees(section, 2);
    Attendance(people[0], section, 6, 2021, Month(2021, 6, "LUC"));
    Attendance(people[1], section, 6, 2021, Month(2021, 6, "LUC", {{1, "CM"}}));
    Attendance(people[1], section, 5, 2021, Month(2021, 5, "LUC"));

    company().exec("update public.scheme_salarii set numefirma = 'FIRMA MEDIE SRL' where nume = '" + dm().numeSchema + "'");
    dm().tMonitor.refresh();
    TqrCalculNumarMediu report;
    const fs::path pdf = fs::temp_directory_path() / ("average-staff-" + std::to_string(::getpid()) + ".pdf");
    dialogs.answer({true});
    int previews = 0;
    const AverageStaff s = CalculateAverageStaff(dm(), {section}, report, [&](rr::preview::Report& r) {
        ++previews;
        r.writePdf(pdf.string());
    });
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Doriti listare calcul numar mediu ?"});
    EXPECT_EQ(dialogs.shown().at(0).caption, "ATENTIE!");
    // 30 days of the first, 29 of the second (sick on Tuesday the 1st).
    EXPECT_EQ(s.text, "   1.967");
    EXPECT_EQ(D(company().scalar("select nr_mediu from :schema.parametri where luna = 6 and anul = 2021")), D("1.967"));

    const std::string text = RunProgram("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    EXPECT_NE(text.find("FIRMA MEDIE SRL"), std::string::npos) << text;
    EXPECT_NE(text.find("Desfasurator calcul numar mediu angajati"), std::string::npos) << text;
    EXPECT_NE(text.find(dm().numeLuni[6] + " 2021"), std::string::npos) << text;
    EXPECT_NE(text.find("Numar mediu"), std::string::npos);
    EXPECT_NE(text.find("1.967"), std::string::npos);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string out;
        for (char ch : text.substr(at, end - at))
            if (ch != ' ' || (!out.empty() && out.back() != ' ')) out += ch;
        while (!out.empty() && (out.back() == ' ' || out.back() == '\f')) out.pop_back();
        lines.push_back(out);
        at = end + 1;
    }
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("1 Marti 1")) << text;
    EXPECT_TRUE(has("2 Miercuri 2"));
    EXPECT_TRUE(has("5 Sambata 2"));
    EXPECT_TRUE(has("30 Miercuri 2"));
    EXPECT_TRUE(has("31")) << "day 31 prints its number only";
    int names = 0;
    for (const char* w : {"Duminica", "Luni", "Marti", "Miercuri", "Joi", "Vineri", "Sambata"})
        for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) ++names;
    EXPECT_EQ(names, 30);
    if (const char* shots = std::getenv("RIRADUR_SCREENSHOTS")) {
        fs::create_directories(shots);
        RunProgram("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(pdf.string()),
                         QString::fromStdString((fs::path(shots) / "average-staff").string())});
    }
    fs::remove(pdf);

    // Answered no: stored, nothing printed.
    dialogs.clear();
    dialogs.answer({false});
    previews = 0;
    CalculateAverageStaff(dm(), {section}, report, [&](rr::preview::Report&) { ++previews; });
    EXPECT_EQ(previews, 0);
}

} // namespace
