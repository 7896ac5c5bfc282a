// The holiday-pay spread window over the pay line being edited: the month labels, the daily pay
// from the pay calculation of the total, the gross and advance of each row and the warnings,
// without ever saving the line.

#include "attendance/HolidaySpread.h"
#include "attendance/PayCalculationTrial.h"
#include "attendance/TfEsalonareCo.h"
#include "shell/Startup.h"
#include "ui_TfEsalonareCo.h"

#include "support/WindowTesting.h"

#include <QLabel>
#include <QLineEdit>

using rr::Decimal;
using rr::attendance::TfEsalonareCo;
using rr::data::Value;

namespace {

// The holiday spread is a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

class HolidaySpreadTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().lunaCurenta = 11;
        dm().anulCurent = 2024;
        co().scalar("select 1 from :schema.parametri_implicite(11, 2024)");
        section = co().addSection("Productie");
        people = co().addEmployees(section, 1);
        co().exec("update :schema.salarizare set tarifar = 5000, orelucrate = 160");
        auto& q = dm().qSalarizare;
        dm().PrepareSalaryQuery();   // the pay lines of the working month
        q.close();
        q.paramByName("idsectie") = section;
        q.open();
        q.first();
        q.edit();
    }
    void TearDown() override
    {
        if (dm().qSalarizare.isEditing()) dm().qSalarizare.cancel();
        CompanyWindowTest::TearDown();
    }
    std::string stored(const char* column)
    {
        return co().scalar(std::string("select ") + column + "::text from :schema.salarizare where idpers = $1",
                           {people[0]});
    }
    long long field(const char* name) { return dm().qSalarizare.field(name).asLargeInt(); }

    long long section = 0;
    std::vector<long long> people;
};

} // namespace

TEST_F(HolidaySpreadTest, TotalRowsAndWarningsWithoutSaving)
{
    {
        auto id = rr::attendance::CurrentPayLineId(dm(), dm().qSalarizare);
        ASSERT_TRUE(id);
        auto k = rr::attendance::ReadPayLineKey(dm(), *id);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->luna, 11);
    }
    TfEsalonareCo form(dm());
    auto* ui = form.ui();
    rr::test::runModal(form, [&] { try {
        EXPECT_EQ(ui->luna->text(), "Noiembrie 2024");
        EXPECT_EQ(ui->luna1->text(), "Decembrie 2024");
        EXPECT_EQ(ui->luna2->text(), "Ianuarie 2025");
        EXPECT_EQ(ui->luna3->text(), "Februarie 2025");
        EXPECT_EQ(ui->Edit1->text(), "0");
        rr::test::screenshot(form, "TfEsalonareCo");

        // a total that is not a whole number is refused and the focus stays
        ui->Edit1->setFocus();
        ui->Edit1->setText("2.5");
        rr::test::key(Qt::Key_Return);
        rr::test::settle();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Introduceti o  valoare numerica!!!"});
        EXPECT_TRUE(ui->Edit1->hasFocus());
        dialogs.clear();

        // 25 days: zileco becomes 25 and the daily pay is the calculation's sumaco over 25
        ui->Edit1->setText("25");
        rr::test::key(Qt::Key_Return);
        EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts()[0]);
        EXPECT_EQ(field("zileco"), 25);
        auto key = rr::attendance::ReadPayLineKey(dm(), *rr::attendance::CurrentPayLineId(dm(), dm().qSalarizare));
        auto row = rr::attendance::CalculateWithPayLine(dm(), *key, {{"zileco", Value(25LL)}, {"sumaco", Value(0LL)}});
        ASSERT_TRUE(row);
        EXPECT_EQ(form.medieZilnicaCo, rr::attendance::DecimalOf(*row, "sumaco") / Decimal::fromInt(25));
        EXPECT_GT(form.medieZilnicaCo, Decimal{});
        EXPECT_EQ(stored("zileco"), "0") << "the total saved the line";

        // the rows of the worked case: 150.4 a day, 10 days, 300 lei kept, 21 working days
        form.medieZilnicaCo = *Decimal::parse("150.4");
        form.retineriPastrate = 300;
        const int dec2024 = rr::shell::MonthWorkingDays(dm(), 12, 2024);
        auto& q = dm().qSalarizare;
        q.field("zileco").setValue(Value(10LL));
        q.field("zileco1").setValue(Value(10LL));
        q.field("zileco2").setValue(Value(5LL));
        q.field("zileco3").setValue(Value(0LL));
        ui->Edit1->setText("20");
        EXPECT_TRUE(form.DaysLeft(0));
        EXPECT_EQ(field("sumaco"), 1504);
        EXPECT_EQ(field("avansco"), 880 - 10 * 300 / rr::shell::MonthWorkingDays(dm(), 11, 2024));
        EXPECT_TRUE(form.DaysLeft(1));
        EXPECT_EQ(field("brutco1"), 1504);
        EXPECT_EQ(field("avansco1"), 880 - 10 * 300 / dec2024);
        EXPECT_TRUE(dialogs.texts().empty()) << "rows 0 and 1 do not compare with the total";
        EXPECT_TRUE(form.DaysLeft(2));
        EXPECT_EQ(field("brutco2"), 752);
        EXPECT_TRUE(form.DaysLeft(3));
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Zilele pe luni difera de total!!!",
                                                            "Zilele pe luni difera de total!!!"}));
        EXPECT_EQ(field("zileco2"), 5) << "the values stay as entered";
        ui->JX1->click();
    } catch (const std::exception& e) { ADD_FAILURE() << e.what(); form.reject(); } });
    // nothing was saved; the timesheet's cancel leaves the stored line as it was
    EXPECT_TRUE(dm().qSalarizare.isEditing());
    dm().qSalarizare.cancel();
    EXPECT_EQ(stored("zileco"), "0");
    EXPECT_EQ(stored("sumaco"), "0");
    EXPECT_EQ(stored("brutco1"), "0");
}

TEST_F(HolidaySpreadTest, KeptDeductionsAtShowing)
{
    const std::string& s = co().prefix();
    auto kind = std::stoll(co().scalar("insert into " + s +
                                       "retineri (denumire, einprocent, sepastreaza) values ('Pensie', true, true) returning id"));
    dm().db.execParams("insert into " + s +
                           "persoaneretineri (idpers, idretinere, luna, anul, procent) values ($1, $2, 11, 2024, 10)",
                       {people[0], kind});
    TfEsalonareCo form(dm());
    rr::test::runModal(form, [&] {
        EXPECT_EQ(form.retineriPastrate, 500) << ::testing::PrintToString(dialogs.texts());   // 10 % of 5 000
        form.ui()->JX1->click();
    });
}
