// The attendance sheet's tools on the test server: the fill by intervals (its figures, its edge
// cases and its one transaction), the anomaly filter, the shading of the printed sheets, the
// public-holiday calendar and the month's working days, the per-day detail, and the printed
// sheets, the leave anomalies and the attendance book written to PDF and read back.

#include "admin/ParametriiDefaults.h"
#include "attendance/AttendanceSheetTools.h"
#include "attendance/CorrelationCheck.h"
#include "attendance/TfJustificare.h"
#include "attendance/TfSarbatori.h"
#include "attendance/TqrCondica.h"
#include "attendance/TqrFisaPrezenta.h"
#include "data/DataModules.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "ui_TfJustificare.h"
#include "ui_TfSarbatori.h"

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <memory>

// The sheet's initialisation and take-over (attendance/AttendanceSheet.h, whose calendar date
// type would make this file's Date ambiguous).
namespace rr::attendance {
int InitialiseSheet(rr::data::Tdm& dm, long long section, bool fullMode, bool blank);
int TakeOverAttendance(rr::data::Tdm& dm, const std::vector<long long>& rowIds);
} // namespace rr::attendance

using namespace rr::attendance;
using rr::data::Date;
using rr::data::Value;
using rr::test::pdfText;

namespace {

std::filesystem::path pdfPath(const std::string& name)
{
    return std::filesystem::path(QDir::tempPath().toStdString()) / ("rr_att_tools_" + name + ".pdf");
}

// The tools are used as a payroll clerk's own login role of the server.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

class AttendanceTools : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty()) << "a clerk's login role";
        dm().setWorkingMonth(6, 2024);
        // The report module's queries carry the working month in their texts, as after a change
        // of the month.
        rr::data::BindSchema(co().modules().extra_dm(), false, dm().binding());
        section = co().addSection("SECTIA PREZENTA");
        people = co().addEmployees(section, 3);
        co().exec("update :schema.personal set orepezi = 8");
        co().exec("delete from :schema.prezenta");
        co().exec("delete from :schema.justificari");
        for (long long id : people) addSheetRow(id, 6, 2024);
        openSheet();
        attendanceToolsHooks().preview = {};
    }
    void TearDown() override
    {
        attendanceToolsHooks().preview = {};
        CompanyWindowTest::TearDown();
    }

    // A full month of a person: weekends "S"/"D", weekdays "LUC" with 8 hours, the totals as
    // the sheet's rule counts them.
    void addSheetRow(long long idpers, int luna, int anul)
    {
        co().exec("insert into :schema.prezenta (idpers, luna, anul, idsect, nume, prenume, marca, functia, plecat, gresit, "
                  "suplim1, suplim2, oresd, stopproductie, noapte, invoire_retribuita, invoire_neretribuita) "
                  "select id, " + std::to_string(luna) + ", " + std::to_string(anul) + ", " + std::to_string(section) +
                  ", nume, prenume, marca, 'MUNCITOR', false, false, 0, 0, 0, 0, 0, 0, 0 from :schema.personal where id = " +
                  std::to_string(idpers));
        const int days = DaysInMonth(anul, luna);
        long long worked = 0;
        for (int d = 1; d <= days; ++d) {
            const int w = IsoWeekday(anul, luna, d);
            const std::string code = w == 6 ? "S" : w == 7 ? "D" : "LUC";
            const int h = code == "LUC" ? 8 : 0;
            worked += h;
            setDay(idpers, d, code, h);
        }
        co().exec("update :schema.prezenta set total_lucrate_norma = " + std::to_string(worked) +
                  ", total_lucrate = " + std::to_string(worked) +
                  ", co = 0, bo = 0, cc = 0, st = 0, cfs = 0, lehuzie = 0, orenel = 0, orenemotivate = 0, ore_lg192020 = 0, "
                  "ore_det = 0, total_nelucrate = 0 where idpers = " + std::to_string(idpers));
    }
    void setDay(long long idpers, int d, const std::string& code, int hours)
    {
        co().setupDb().execParams("update " + co().prefix() + "prezenta set causal_" + std::to_string(d) + " = $1, minute_" +
                               std::to_string(d) + " = $2 where idpers = $3",
                           {code, hours, idpers});
    }
    void openSheet()
    {
        dm().tSectii.refresh();
        ASSERT_TRUE(dm().tSectii.locate("id", {Value(section)}));
        auto& p = dm().extra_dm->tPrezenta;
        if (!p.active()) p.open();
        else p.refresh();
        ApplyAllRowsFilter(dm());
        if (!dm().tPersonal.active()) dm().tPersonal.open();
        dm().tPersonal.refresh();
    }
    std::string cell(long long idpers, const std::string& column)
    {
        return co().scalar("select coalesce(" + column + "::text, '') from :schema.prezenta where idpers = $1", {idpers});
    }
    long long number(long long idpers, const std::string& column) { return std::stoll(cell(idpers, column)); }

    long long section = 0;
    std::vector<long long> people;
};

// ---- fill by intervals

TEST_F(AttendanceTools, LeaveFromTheThirdToTheSeventhOfJuneMovesFortyHours)
{
    const long long a = people[0], b = people[1];
    const long long normBefore = number(a, "total_lucrate_norma");
    auto& p = dm().extra_dm->tPrezenta;
    p.setRecNo(3);
    const auto picked = std::optional<IntervalFill>(IntervalFill{"CO", Date{2024, 6, 3}, Date{2024, 6, 7}, {true, false}});
    FillByIntervals(dm(), nullptr, [&] { return picked; });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();

    EXPECT_EQ(number(a, "co"), 40);
    EXPECT_EQ(number(a, "total_lucrate_norma"), normBefore - 40);
    EXPECT_EQ(number(a, "total_lucrate"), normBefore - 40);
    EXPECT_EQ(number(a, "total_nelucrate"), 40);
    for (int d = 3; d <= 7; ++d) {
        EXPECT_EQ(cell(a, "causal_" + std::to_string(d)), "CO") << d;
        EXPECT_EQ(cell(a, "minute_" + std::to_string(d)), "8") << d;
        EXPECT_EQ(co().scalar("select lucr + suplim1 + suplim2 + nem + noapte + ivr + stp from :schema.justificari where "
                              "idpers = $1 and ziua = $2",
                              {a, d}),
                  "0")
            << d;
    }
    EXPECT_EQ(cell(a, "causal_10"), "LUC");
    // The person not ticked keeps his month, and the sheet its current row.
    EXPECT_EQ(number(b, "co"), 0);
    EXPECT_EQ(cell(b, "causal_3"), "LUC");
    EXPECT_EQ(p.recNo(), 3);
}

// A person hired on the 16th: the days before the hire stay outside the contract after a fill
// by intervals (their norm hours non-worked, as the initialisation counted them), so the pay
// line the sheet fills passes the timesheet's correlation check.
TEST_F(AttendanceTools, AFillForAHireOnTheSixteenthKeepsTheDaysBeforeTheContract)
{
    const long long a = people[0];
    co().exec("update :schema.personal set dataangajarii = date '2024-06-16' where id = " + std::to_string(a));
    co().exec("select 1 from :schema.parametri_implicite(6, 2024)");
    ASSERT_GT(InitialiseSheet(dm(), section, true, false), 0);
    openSheet();
    // June 2024: ten weekdays before the 16th
    const std::string nelBefore = cell(a, "orenel");
    EXPECT_EQ(nelBefore, "80");
    EXPECT_EQ(cell(a, "causal_3"), "FC");
    auto& p = dm().extra_dm->tPrezenta;
    std::vector<bool> ticked;
    for (p.first(); !p.eof(); p.next()) ticked.push_back(p.field("idpers").asLargeInt() == a);
    const std::optional<IntervalFill> picked = IntervalFill{"CO", {2024, 6, 17}, {2024, 6, 21}, ticked};
    FillByIntervals(dm(), nullptr, [&] { return picked; });
    EXPECT_EQ(cell(a, "orenel"), nelBefore);
    EXPECT_EQ(cell(a, "co"), "40");
    EXPECT_EQ(cell(a, "causal_3"), "FC");
    // taken over into the pay line and checked as the timesheet checks it
    std::vector<long long> rows;
    for (p.first(); !p.eof(); p.next())
        if (p.field("idpers").asLargeInt() == a) rows.push_back(p.field("id").asLargeInt());
    ASSERT_EQ(TakeOverAttendance(dm(), rows), 1);
    auto line = dm().db.execParams("select orelucrate::text, zileco::text, zilenel::text from " + co().prefix() +
                                       "salarizare where idpers = $1 and luna = 6 and anul = 2024",
                                   {a});
    ASSERT_EQ(line.rows(), 1);
    EXPECT_EQ(line.text(0, 1), "5");
    EXPECT_EQ(line.text(0, 2), "10");
    CorrelationInputs in;
    in.fields = {{"idpers", std::to_string(a)}, {"orelucrate", line.text(0, 0)}, {"zileco", line.text(0, 1)},
                 {"zilenel", line.text(0, 2)}};
    in.luna = 6;
    in.anul = 2024;
    in.orepezi = rr::Decimal::fromInt(8);
    in.zilelucratoare = rr::Decimal::parse(co().scalar("select zilelucratoare::text from :schema.parametri where luna = 6 "
                                                       "and anul = 2024")).value_or(rr::Decimal());
    EXPECT_EQ(Corelat(dm(), in), 0);
}

TEST_F(AttendanceTools, TheFillKeepsWeekendsAndHolidaysAndStopsAtTheMonthsEnd)
{
    const long long a = people[0];
    // A holiday on a Wednesday and a day without contract inside the range.
    setDay(a, 12, "SL", 0);
    setDay(a, 13, "FC", 0);
    openSheet();
    struct Case {
        const char* code;
        Date first, last;
        std::vector<std::pair<int, std::string>> days;   // day, code afterwards
        long long column;                                 // hours in the code's column
        const char* totalColumn;
    };
    const Case cases[] = {
        // a whole week and more: Monday to Friday, "S"/"D" and "SL" stay, "FC" overwritten
        {"BO", {2024, 6, 10}, {2024, 6, 16}, {{10, "BO"}, {11, "BO"}, {12, "SL"}, {13, "BO"}, {14, "BO"}, {15, "S"}, {16, "D"}},
         32, "bo"},
        // past the month's end: only June's days (the 29th and 30th are a weekend)
        {"ST", {2024, 6, 27}, {2024, 7, 5}, {{27, "ST"}, {28, "ST"}, {29, "S"}, {30, "D"}}, 16, "st"},
        {"CFS", {2024, 6, 3}, {2024, 6, 3}, {{3, "CFS"}, {4, "LUC"}}, 8, "cfs"},
    };
    long long notWorked = 0;
    for (const Case& c : cases) {
        const std::optional<IntervalFill> picked = IntervalFill{c.code, c.first, c.last, {true}};
        FillByIntervals(dm(), nullptr, [&] { return picked; });
        for (const auto& [d, code] : c.days) EXPECT_EQ(cell(a, "causal_" + std::to_string(d)), code) << c.code << " " << d;
        EXPECT_EQ(number(a, c.totalColumn), c.column) << c.code;
        notWorked += c.column;
    }
    EXPECT_EQ(cell(a, "causal_31"), "");
    EXPECT_EQ(number(a, "total_nelucrate"), notWorked);
    // 18 worked weekdays before (20 less the holiday and the day without contract), less the
    // six worked days filled.
    EXPECT_EQ(number(a, "total_lucrate_norma"), (18 - 6) * 8);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AttendanceTools, AFailingPersonLeavesTheWholeFillUndone)
{
    co().exec("create or replace function :schema.t_refuza_prezenta() returns trigger language plpgsql as $$ begin "
              "if new.nume = 'NUME2' then raise exception 'refuzat'; end if; return new; end $$");
    co().exec("create trigger t_refuza before update on :schema.prezenta for each row execute function "
              ":schema.t_refuza_prezenta()");
    const std::optional<IntervalFill> picked = IntervalFill{"CO", {2024, 6, 3}, {2024, 6, 7}, {true, true, true}};
    FillByIntervals(dm(), nullptr, [&] { return picked; });
    co().exec("drop trigger t_refuza on :schema.prezenta");
    co().exec("drop function :schema.t_refuza_prezenta()");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("refuzat"), std::string::npos);
    for (long long id : people) {
        EXPECT_EQ(number(id, "co"), 0);
        EXPECT_EQ(cell(id, "causal_3"), "LUC");
    }
    EXPECT_EQ(co().count("justificari"), 0);
}

TEST_F(AttendanceTools, CancelOrNobodyTickedChangesNothingAndAVisitorIsRefused)
{
    auto& p = dm().extra_dm->tPrezenta;
    p.setRecNo(2);
    FillByIntervals(dm(), nullptr, [] { return std::optional<IntervalFill>(); });
    const std::optional<IntervalFill> none = IntervalFill{"CO", {2024, 6, 3}, {2024, 6, 7}, {false, false, false}};
    FillByIntervals(dm(), nullptr, [&] { return none; });
    EXPECT_EQ(p.recNo(), 2);
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    bool asked = false;
    FillByIntervals(dm(), nullptr, [&] {
        asked = true;
        return std::optional<IntervalFill>(IntervalFill{"CO", {2024, 6, 3}, {2024, 6, 7}, {true, true, true}});
    });
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_FALSE(asked);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    for (long long id : people) EXPECT_EQ(number(id, "co"), 0);
}

// ---- anomaly filter

TEST_F(AttendanceTools, TheAnomalyFilterUsesEachPersonsHoursADay)
{
    // 20 working days in the month's parameters.
    co().exec("delete from :schema.parametri where luna = 6 and anul = 2024");
    co().exec("insert into :schema.parametri (luna, anul, zilelucratoare) values (6, 2024, 20)");
    const long long full8 = people[0], six = people[1], wrong = people[2];
    // 6 hours a day and 6 hours on each weekday: complete for his own norm.
    co().exec("update :schema.personal set orepezi = 6 where id = " + std::to_string(six));
    for (int d = 1; d <= 30; ++d)
        if (IsoWeekday(2024, 6, d) < 6) setDay(six, d, "LUC", 6);
    co().exec("update :schema.prezenta set total_lucrate_norma = 120, total_lucrate = 120 where idpers = " + std::to_string(six));
    // A worked total that does not add up although the month is complete.
    co().exec("update :schema.prezenta set total_lucrate = 170 where idpers = " + std::to_string(wrong));
    openSheet();
    ShowAttendanceAnomalies(dm(), nullptr);
    auto& p = dm().extra_dm->tPrezenta;
    std::vector<long long> shown;
    for (p.first(); !p.eof(); p.next()) shown.push_back(p.field("idpers").asLargeInt());
    EXPECT_EQ(shown, std::vector<long long>{wrong});
    // The filter stays until all rows are asked for.
    p.refresh();
    EXPECT_EQ(p.recordCount(), 1);
    ShowAllAttendanceRows(dm(), nullptr);
    EXPECT_EQ(p.recordCount(), 3);
    (void)full8;
}

// ---- shading of the printed sheets

TEST_F(AttendanceTools, AMonthStartingOnASaturdayIsShadedRightAndEachListingAfresh)
{
    const auto june = DayShades(2024, 6);   // the 1st is a Saturday
    for (int d = 1; d <= 31; ++d) {
        const bool weekend = d == 1 || d == 2 || d == 8 || d == 9 || d == 15 || d == 16 || d == 22 || d == 23 || d == 29 ||
                             d == 30;
        const DayShade want = d == 31 ? DayShade::Red : weekend ? DayShade::Silver : DayShade::White;
        EXPECT_EQ(june[std::size_t(d)], want) << d;
    }
    const auto feb = DayShades(2023, 2);
    for (int d = 29; d <= 31; ++d) EXPECT_EQ(feb[std::size_t(d)], DayShade::Red) << d;
    EXPECT_EQ(feb[4], DayShade::Silver);
    EXPECT_EQ(feb[1], DayShade::White);

    // The same report printed for June, then for February 2023: only February's days shaded.
    auto& q = dm().extra_dm->qCondica;
    TqrCondica report(nullptr);
    (void)q;
    report.year = 2024;
    report.month = 6;
    report.prepare();
    EXPECT_TRUE(report.findElement("fond_ln1")->visible);
    EXPECT_TRUE(report.findElement("fond_c31")->visible);
    EXPECT_FALSE(report.findElement("fond_ln3")->visible);
    report.year = 2023;
    report.month = 2;
    report.prepare();
    EXPECT_FALSE(report.findElement("fond_ln1")->visible);
    EXPECT_FALSE(report.findElement("fond_c2")->visible);
    EXPECT_TRUE(report.findElement("fond_ln4")->visible);
    EXPECT_TRUE(report.findElement("fond_c29")->visible);
    EXPECT_EQ(report.shades(), feb);
}

// ---- public-holiday calendar

TEST_F(AttendanceTools, CalendarGridPutsDaysUnderTheirWeekdays)
{
    // September 2024 begins on a Sunday and needs six weeks.
    const MonthGrid g = CalendarGrid(2024, 9);
    EXPECT_EQ(g[1][7], 1);
    EXPECT_EQ(g[2][1], 2);
    EXPECT_EQ(g[6][1], 30);
    const MonthGrid feb = CalendarGrid(2024, 2);   // a leap year, begins on a Thursday
    EXPECT_EQ(feb[1][4], 1);
    EXPECT_EQ(feb[5][4], 29);
}

TEST_F(AttendanceTools, AHolidayAddedInTheCalendarChangesTheMonthsWorkingDays)
{
    // March 2025 has no holiday: 21 working days. Wednesday the 12th becomes one.
    dm().setWorkingMonth(3, 2025);
    co().exec("delete from public.zile_sarbatori where data = '2025-03-12'");
    const std::string countSql = "select :schema.zile_lucratoare_luna(3, 2025)";
    ASSERT_EQ(co().scalar(countSql), "21");

    // "Sarbatori legale" of "Operatii speciale", as its button opens it, by a payroll clerk.
    bool shown = false;
    rr::test::whenShown<TfSarbatori>([&](TfSarbatori& f) {
        EXPECT_EQ(f.ui()->caption->text(), QString::fromStdString(dm().numeLuni[3]) + " 2025");
        QTableWidget* g = f.ui()->sg1;
        EXPECT_EQ(g->item(0, 3)->text(), "Miercuri");
        EXPECT_EQ(g->item(3, 3)->text(), "     12");
        EXPECT_EQ(g->item(1, 6)->background().color(), TfSarbatori::kWeekend);   // Saturday the 1st
        g->setCurrentCell(3, 3);
        dialogs.answer({true});
        f.sg1DblClick();
        EXPECT_EQ(dialogs.texts().back(), "Doriti sa stabiliti data de 12/3/2025 ca zi de sarbatoare?");
        EXPECT_EQ(g->item(3, 3)->background().color(), TfSarbatori::kHoliday);
        rr::test::screenshot(f, "TfSarbatori");
        EXPECT_EQ(co().scalar(countSql), "20");
        EXPECT_EQ(dm().CountWorkingDays(2025, 3, true, 31), 20);

        // The month's stored working days follow at its next "Valori implicite".
        co().exec("delete from :schema.parametri where luna = 3 and anul = 2025");
        dm().tParametrii.refresh();
        dm().tParametrii.append();
        dm().tParametrii.field("luna") = 3;
        dm().tParametrii.field("anul") = 2025;
        rr::admin::ApplyDefaultValues(dm(), false);
        EXPECT_EQ(co().scalar("select zilelucratoare::text from :schema.parametri where luna = 3 and anul = 2025"), "20");

        // No to the cancellation keeps it; Yes removes it.
        dialogs.answer({false});
        f.sg1DblClick();
        EXPECT_EQ(dialogs.texts().back(), "Doriti sa anulati data de 12/3/2025 ca zi de sarbatoare?");
        EXPECT_TRUE(IsHoliday(dm(), 2025, 3, 12));
        dialogs.answer({true});
        f.sg1DblClick();
        EXPECT_FALSE(IsHoliday(dm(), 2025, 3, 12));
        EXPECT_EQ(co().scalar(countSql), "21");
        EXPECT_TRUE(dialogs.allAnswered());
        // A date the table holds with its flag off is no holiday, and the calendar can make it one.
        co().exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2025-03-12', false)");
        EXPECT_FALSE(IsHoliday(dm(), 2025, 3, 12));
        EXPECT_EQ(co().scalar(countSql), "21");
        AddHoliday(dm(), 2025, 3, 12);
        EXPECT_TRUE(IsHoliday(dm(), 2025, 3, 12));
        RemoveHoliday(dm(), 2025, 3, 12);

        // Stepping over the year's ends.
        f.FillMonth(12, 2022);
        f.Button1Click();
        EXPECT_EQ(std::make_pair(f.month, f.year), std::make_pair(1, 2023));
        f.FillMonth(1, 2022);
        f.Button2Click();
        EXPECT_EQ(std::make_pair(f.month, f.year), std::make_pair(12, 2021));
        shown = true;
        f.close();
    });
    ShowHolidayCalendar(dm(), nullptr);
    EXPECT_TRUE(shown);
}

// ---- per-day detail

TEST_F(AttendanceTools, TheDayDetailStoresTheDayAndRecountsTheRow)
{
    const long long a = people[0];
    auto& p = dm().extra_dm->tPrezenta;
    ASSERT_TRUE(p.locate("idpers", {Value(a)}));
    auto edit = [](TfJustificare& f, const char* name, const QString& text) {
        auto* e = f.findChild<QLineEdit*>(name);
        e->setText(text);
        Q_EMIT e->textEdited(text);
    };
    bool seen = false;
    rr::test::whenShown<TfJustificare>([&](TfJustificare& form) {
        TfJustificare* f = &form;
        seen = true;
        rr::test::settle();
        EXPECT_EQ(f->windowTitle(), "NUME1 PRENUME1");
        EXPECT_EQ(f->ui()->Ziua->text(), "Ziua: 5");
        EXPECT_EQ(f->ui()->Marca->text(), "Marca: 1");
        EXPECT_EQ(f->ui()->Sectia->text(), "Sectia: SECTIA PREZENTA");
        EXPECT_EQ(QApplication::focusWidget(), f->ui()->DBEdit6);
        edit(*f, "DBEdit6", "6");
        edit(*f, "DBEdit1", "3");
        edit(*f, "DBEdit4", "2");
        edit(*f, "DBEdit9", "7");
        edit(*f, "DBEdit10", "16");
        rr::test::screenshot(*f, "TfJustificare");
        f->ui()->jx1->click();
    });
    EXPECT_TRUE(ShowDayDetail(dm(), nullptr, 5, true));
    EXPECT_TRUE(seen);
    EXPECT_EQ(co().scalar("select lucr || ' ' || suplim1 || ' ' || noapte || ' ' || i1 || ' ' || s1 from :schema.justificari "
                          "where idpers = $1 and ziua = 5",
                          {a}),
              "6 3 2 7 16");
    EXPECT_EQ(cell(a, "minute_5"), "9");
    EXPECT_EQ(cell(a, "total_lucrate_norma"), "6");   // the detail rows hold only this day
    EXPECT_EQ(cell(a, "suplim1"), "3");
    EXPECT_EQ(cell(a, "noapte"), "2");
    EXPECT_EQ(co().scalar("select " + co().prefix() + "interval_prezenta($1, 5)", {a}), "7:00-16:00");

    // Esc discards the edits.
    rr::test::whenShown<TfJustificare>([&](TfJustificare& f) {
        edit(f, "DBEdit6", "1");
        f.ui()->DBEdit3->setFocus();
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowDayDetail(dm(), nullptr, 5, true));
    EXPECT_EQ(co().scalar("select lucr from :schema.justificari where idpers = $1 and ziua = 5", {a}), "6");
    EXPECT_EQ(co().count("justificari"), 1);
}

// ---- printed sheets, leave anomalies, book

class PrintedAttendance : public AttendanceTools {
protected:
    std::string print(void (*command)(rr::data::Tdm&, QWidget*), const std::string& name)
    {
        const auto path = pdfPath(name);
        std::filesystem::remove(path);
        int shown = 0;
        attendanceToolsHooks().preview = [&](rr::preview::Report& r) {
            ++shown;
            r.writePdf(path.string());
            return 1;
        };
        command(dm(), nullptr);
        attendanceToolsHooks().preview = {};
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();
        EXPECT_EQ(shown, 1);
        return std::filesystem::exists(path) ? pdfText(path) : std::string();
    }
};

TEST_F(PrintedAttendance, TheFilledSheetPrintsCodesHoursAndTotals)
{
    const long long a = people[0];
    setDay(a, 4, "CO", 8);
    co().exec("update :schema.prezenta set co = 8, total_nelucrate = 8, total_lucrate_norma = 152, total_lucrate = 152 "
              "where idpers = " + std::to_string(a));
    const std::string text = print(&PrintFilledAttendanceSheet, "filled");
    EXPECT_NE(text.find("Foaie colectiva de prezenta"), std::string::npos) << text;
    EXPECT_NE(text.find("SECTIA PREZENTA"), std::string::npos);
    EXPECT_NE(text.find(dm().numeLuni[6]), std::string::npos);
    EXPECT_NE(text.find("- 2024"), std::string::npos);
    EXPECT_NE(text.find("NUME1 PRENUME1"), std::string::npos);
    EXPECT_NE(text.find("NUME3 PRENUME3"), std::string::npos);
    EXPECT_NE(text.find("CO"), std::string::npos);
    EXPECT_NE(text.find("152"), std::string::npos);
    EXPECT_NE(text.find("L19-liber parinti"), std::string::npos);
    EXPECT_NE(text.find("Pagina: 1"), std::string::npos);
    EXPECT_EQ(text.find("SL-sarb. legale"), std::string::npos);   // the book's legend, not this one
}

TEST_F(PrintedAttendance, TheBlankSheetListsThePersonsWithEmptyCells)
{
    const std::string text = print(&PrintBlankAttendanceSheet, "blank");
    for (int i = 1; i <= 3; ++i) EXPECT_NE(text.find("NUME" + std::to_string(i) + " PRENUME" + std::to_string(i)), std::string::npos);
    EXPECT_EQ(text.find("160"), std::string::npos) << text;   // no totals
    // The person's line holds his number, name and personnel number only.
    const auto from = text.find("NUME1 PRENUME1");
    ASSERT_NE(from, std::string::npos);
    const std::string line = text.substr(from, text.find('\n', from) - from);
    EXPECT_EQ(line.find("8"), std::string::npos) << line;
}

TEST_F(PrintedAttendance, TheLeaveAnomaliesListThePersonsWhoseDaysDiffer)
{
    const long long a = people[0], b = people[1];
    // 16 hours of sick leave against a certificate of 3 days; b matches his certificate.
    co().exec("update :schema.prezenta set bo = 16 where idpers = " + std::to_string(a));
    co().exec("update :schema.prezenta set bo = 16 where idpers = " + std::to_string(b));
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, nrzile) values (" + std::to_string(a) +
              ", 6, 2024, 3), (" + std::to_string(b) + ", 6, 2024, 2)");
    const std::string text = print(&PrintLeaveAnomalies, "leave");
    EXPECT_NE(text.find("Lista anomalii concedii"), std::string::npos) << text;
    EXPECT_NE(text.find("SECTIA PREZENTA"), std::string::npos);
    EXPECT_NE(text.find("NUME1 PRENUME1"), std::string::npos);
    EXPECT_EQ(text.find("NUME2 PRENUME2"), std::string::npos);
    EXPECT_EQ(text.find("NUME3 PRENUME3"), std::string::npos);
    const auto line = text.substr(text.find("NUME1 PRENUME1"));
    EXPECT_NE(line.substr(0, line.find('\n')).find("2"), std::string::npos);
    EXPECT_NE(line.substr(0, line.find('\n')).find("3"), std::string::npos);
}

TEST_F(PrintedAttendance, TheBookPrintsTheIntervalsUnderTheWorkedDays)
{
    const long long a = people[0];
    setDay(a, 4, "CO", 8);
    co().exec("insert into :schema.justificari (idpers, ziua, lucr, i1, mi1, s1, ms1) values (" + std::to_string(a) +
              ", 3, 8, 8, 0, 16, 30), (" + std::to_string(a) + ", 4, 0, 9, 0, 17, 0)");
    // A person of a section of leavers is left out.
    const long long leavers = co().addSection("PLECATI", 0);
    co().exec("update :schema.personal set idsectie = " + std::to_string(leavers) + " where id = " +
              std::to_string(people[2]));
    const std::string text = print(&PrintAttendanceBook, "book");
    EXPECT_NE(text.find("Foaie colectiva de prezenta"), std::string::npos) << text;
    EXPECT_NE(text.find("SL-sarb. legale"), std::string::npos);
    EXPECT_NE(text.find("Program de lucru"), std::string::npos);
    EXPECT_NE(text.find("NUME1 PRENUME1"), std::string::npos);
    EXPECT_NE(text.find("Marca: 1"), std::string::npos);
    EXPECT_NE(text.find("8:00-"), std::string::npos);
    EXPECT_NE(text.find("16:30"), std::string::npos);
    EXPECT_EQ(text.find("9:00-"), std::string::npos);   // the leave day shows "CO" and no interval
    EXPECT_EQ(text.find("NUME3 PRENUME3"), std::string::npos);
}

} // namespace
