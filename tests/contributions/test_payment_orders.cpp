// The payment-order register of the month, as a payroll clerk: the proposed pay date and the
// refused rows (tables of cases), then the register through the contributions form's "Ordine de
// plata" behind the pay-run menu: rows added and changed in "Ordin de plata / Foaie de
// varsamant", a bad IBAN refused, the delete's two questions, the working month's rows only,
// the payment list after "Selectare data ..." to PDF read back by pdftotext ("OP" and "FV",
// each line its own row's values, the total of its rows).

#include "contributions/ContributionsForms.h"
#include "contributions/PaymentOrders.h"
#include "contributions/TfOpeuri.h"
#include "contributions/TfOrdinePlata.h"
#include "contributions/TfViramente.h"
#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "preview/Report.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "ui_TfOpeuri.h"
#include "ui_TfSelData.h"
#include "ui_TfViramente.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::contributions;
using rr::data::Date;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

TEST(PaymentDate, TheProposedDayOfTheMonthOrOfTheNext)
{
    const Date today{2026, 12, 28};
    struct Case {
        int luna, anul, zi;
        bool inLuna;
        Date expected;
    };
    const Case cases[] = {
        {12, 2019, 15, false, {2020, 1, 15}},   // paid next month: January of the next year
        {12, 2019, 15, true, {2019, 12, 15}},
        {3, 2021, 31, false, today},            // day 31 of April: today
        {4, 2021, 31, true, today},
        {1, 2024, 29, false, {2024, 2, 29}},    // a leap year's February
        {1, 2023, 29, false, today},
        {5, 2021, 0, true, today},              // no pay day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.luna) + "/" + std::to_string(c.anul) + " day " + std::to_string(c.zi));
        EXPECT_EQ(ProposedPaymentDate(c.luna, c.anul, c.zi, c.inLuna, today), c.expected);
    }
}

TEST(PaymentOrderRows, AnEmptyNumberOrAmountOrABadIbanIsRefused)
{
    struct Case {
        const char *numar, *suma, *iban;
        std::optional<std::string> refused;
    };
    const Case cases[] = {
        {"12", "100", "RO49AAAA1B31007593840000", std::nullopt},
        {"12", "100", "ro49 aaaa 1b31 0075 9384 0000", std::nullopt},
        {"12", "100", "", std::nullopt},   // a deposit form may have no account
        {"", "100", "RO49AAAA1B31007593840000", kNoNumber},
        {"  ", "100", "", kNoNumber},
        {"12", "", "", kNoAmount},
        {"12", "100", "RO48AAAA1B31007593840000", kBadIban},
        {"12", "100", "RO49AAAA1B3100759384000", kBadIban},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.numar) + "|" + c.suma + "|" + c.iban);
        EXPECT_EQ(PaymentOrderRefusal(c.numar, c.suma, c.iban), c.refused);
    }
}

class PaymentOrders : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().exec("delete from :schema.opeuri");
        co().exec("update public.scheme_salarii set numefirma = 'FIRMA OP SRL', cui = '18547290', localitate = 'CLUJ', "
                  "strada = 'LUNGA', nr = '7', judet = 'CLUJ', c1 = 'RO49AAAA1B31007593840000', ziualichidarii = 10, "
                  "lichidareainluna = false where nume = '" + dm().numeSchema + "'");
        const std::string id = co().scalar("select id::text from public.scheme_salarii where nume = $1", {dm().numeSchema});
        dm().tMonitor.refresh();
        dm().tMonitor.locate("id", {std::stoi(id)});
        // a row of another month: neither listed nor printed
        co().exec("insert into :schema.opeuri (numar, suma, explicatie, fv, luna, anul) values ('999', 5000, 'ALTA LUNA', false, " +
                  std::to_string(dm().lunaCurenta == 1 ? 2 : 1) + ", " + std::to_string(dm().anulCurent) + ")");
        dm().topeuri.close();
    }
    void TearDown() override
    {
        dm().topeuri.close();
        CompanyWindowTest::TearDown();
    }
    // Types into the entry dialog's fields in their order, Enter after each.
    static void fill(TfOpeuri& e, const std::vector<QString>& values, bool fv)
    {
        EXPECT_EQ(QApplication::focusWidget(), e.ui()->DBEdit1);
        for (const QString& v : values) {
            rr::test::type(v);
            rr::test::key(Qt::Key_Return);
        }
        // after "Explicatie" the check box, then "&De acord"
        EXPECT_EQ(QApplication::focusWidget(), e.ui()->DBCheckBox1);
        if (fv) e.ui()->DBCheckBox1->click();
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), e.ui()->JvXPButton1);
    }
};

TEST_F(PaymentOrders, TheMonthsRegisterKeepsItsRowsAndPrintsThem)
{
    TfViramente form(dm(), co().modules().extra_dm());
    rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
    rr::payroll::TfLichidare menu(dm(), run, {});
    PutBehindPayRunMenu(form, menu);
    TfOpeuri entry(dm());
    TfSelData date(dm());
    TfOrdinePlata orders(dm(), entry, date);
    form.openPaymentOrders = [&orders] { orders.exec(); };
    std::string text;
    std::string total;
    const fs::path pdf = fs::current_path() / "screenshots" / "borderou-opfv.pdf";
    fs::create_directories(pdf.parent_path());
    orders.preview = [&](rr::preview::Report& report) {
        report.prepare();
        report.writePdf(pdf.string());
        text = rr::test::pdfText(pdf);
        total = dynamic_cast<TqrBorderouOPFV&>(report).total().toString();
    };
    bool reached = false;
    rr::test::showInFront(menu);
    QTimer::singleShot(0, &form, [&] {
        rr::test::settle();
        ASSERT_TRUE(form.ui()->JvXPButton10->isEnabled());
        rr::test::whenShown<TfOrdinePlata>([&](TfOrdinePlata& w) {
            reached = true;
            EXPECT_EQ(dm().topeuri.recordCount(), 0) << "another month's row is not listed";
            // an order
            rr::test::whenShown<TfOpeuri>([&](TfOpeuri& e) {
                EXPECT_EQ(e.windowTitle(), "Ordin de plata / Foaie de varsamant");
                fill(e, {"101", "25", "1500.5", "BUGET DE STAT", "RO49AAAA1B31007593840000", "TREZRO", "TREZORERIE", "CLUJ",
                         "CONTRIBUTII"},
                     false);
                rr::test::screenshot(e, "opeuri");
                e.ui()->JvXPButton1->click();
            });
            w.button(0)->click();
            // a cash deposit form
            rr::test::whenShown<TfOpeuri>([&](TfOpeuri& e) {
                fill(e, {"102", "25", "300", "PRIMARIA", "", "", "", "", "IMPOZIT ZILIERI"}, true);
                e.ui()->JvXPButton1->click();
            });
            w.button(0)->click();
            // a bad IBAN is refused and the row stays in edit, then given up
            rr::test::whenShown<TfOpeuri>([&](TfOpeuri& e) {
                fill(e, {"103", "25", "10", "X", "RO48AAAA1B31007593840000", "", "", "", "GRESIT"}, false);
                e.ui()->JvXPButton1->click();
                EXPECT_TRUE(e.isVisible());
                EXPECT_TRUE(dm().topeuri.isEditing());
                e.ui()->JvXPButton2->click();
            });
            w.button(0)->click();
            EXPECT_EQ(dm().topeuri.recordCount(), 2);
            // changed: the order's amount
            ASSERT_TRUE(dm().topeuri.locate("numar", {rr::data::Value("101")}));
            rr::test::whenShown<TfOpeuri>([&](TfOpeuri& e) {
                e.ui()->DBEdit3->setFocus();
                e.ui()->DBEdit3->selectAll();
                rr::test::type("1600");
                e.ui()->JvXPButton1->click();
            });
            w.button(1)->click();
            rr::test::screenshot(w, "ordine_plata");
            // printed after the date
            rr::test::whenShown<TfSelData>([&](TfSelData& d) {
                EXPECT_EQ(d.windowTitle(), "Selectare data ...");
                const QDate proposed = d.ui()->mc1->selectedDate();
                const int month = dm().lunaCurenta == 12 ? 1 : dm().lunaCurenta + 1;
                EXPECT_EQ(proposed, QDate(dm().lunaCurenta == 12 ? dm().anulCurent + 1 : dm().anulCurent, month, 10));
                rr::test::screenshot(d, "sel_data");
                rr::test::key(Qt::Key_Return);   // the focus is on "&De acord"
            });
            w.button(3)->click();
            // deleted after the two questions; one declined keeps the row
            ASSERT_TRUE(dm().topeuri.locate("numar", {rr::data::Value("102")}));
            dialogs.answer({true, false});
            w.button(2)->click();
            EXPECT_EQ(dm().topeuri.recordCount(), 2);
            ASSERT_TRUE(dm().topeuri.locate("numar", {rr::data::Value("102")}));
            dialogs.answer({true, true});
            w.button(2)->click();
            EXPECT_EQ(dm().topeuri.recordCount(), 1);
            w.button(4)->click();
        });
        form.ui()->JvXPButton10->click();
        form.reject();
    });
    emit menu.button("8")->clicked();
    menu.close();
    ASSERT_TRUE(reached);
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], kBadIban);
    EXPECT_EQ(texts[1], "Doriti stergerea inregistrarii curente?");
    EXPECT_EQ(texts[2], "SIGUR ?");
    // The rows belong to the working month.
    EXPECT_EQ(co().scalar("select string_agg(numar || ':' || suma::numeric(12,2) || ':' || luna || '/' || anul, ' ' order by numar) "
                          "from :schema.opeuri"),
              "101:1600.00:" + std::to_string(dm().lunaCurenta) + "/" + std::to_string(dm().anulCurent) + " 999:5000.00:" +
                  std::to_string(dm().lunaCurenta == 1 ? 2 : 1) + "/" + std::to_string(dm().anulCurent));
    // The printed list: its lines, each from its own row, and the total of its rows.
    for (const char* t : {"Borderou de plati", "FIRMA OP SRL", "18547290", "CLUJ, str. LUNGA, nr. 7, jud. CLUJ",
                          "RO49AAAA1B31007593840000", "CONTRIBUTII", "IMPOZIT ZILIERI", "TOTAL:"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(text.find("ALTA LUNA"), std::string::npos);
    EXPECT_EQ(total, "1900") << "1600 + 300";
    auto lineOf = [&](const std::string& start) {
        std::stringstream s(text);
        for (std::string l; std::getline(s, l);)
            if (l.rfind(start, 0) == 0) return l;
        return std::string();
    };
    {
        std::stringstream s(text);
        std::string totalLine;
        for (std::string l; std::getline(s, l);)
            if (l.find("TOTAL:") != std::string::npos) totalLine = l;
        std::stringstream w(totalLine);
        std::string last;
        for (std::string x; w >> x;) last = x;
        EXPECT_EQ(last, "1900.00") << text;
    }
    // "OP" before the order's number and "FV" before the form's, each with its own amount and IBAN.
    const std::string op = lineOf("OP"), fv = lineOf("FV");
    EXPECT_NE(op.find("101"), std::string::npos) << text;
    EXPECT_NE(op.find("RO49AAAA1B31007593840000"), std::string::npos);
    EXPECT_NE(op.find("1600.00"), std::string::npos);
    EXPECT_NE(fv.find("102"), std::string::npos) << text;
    EXPECT_NE(fv.find("300.00"), std::string::npos);
    EXPECT_EQ(fv.find("RO49"), std::string::npos);
}

} // namespace
