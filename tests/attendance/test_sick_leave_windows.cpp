// The certificate window, the disease-code picker and the timesheet's list of certificates,
// offscreen over a company of the test server: the proposed split with the unpaid first day,
// the amounts, the payer-days check counting the unpaid day, the month-end refusal, the
// versions of the disease codes, the overlap warning and the summary, the month average of a
// person hired this month, the certificates added, changed and deleted from the timesheet and
// the base of a certificate printed.

#include "attendance/CorrelationCheck.h"
#include "attendance/SickLeave.h"
#include "attendance/TfCertificatInitial.h"
#include "attendance/TfConcediiMedicale.h"
#include "attendance/AttendanceForms.h"
#include "attendance/TfBazaCm.h"
#include "shell/ui/ShowForm.h"
#include "attendance/TfPontajSalarizare.h"
#include "attendance/TfSelCoduriBoli.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "ui_TfBazaCm.h"
#include "ui_TfConcediiMedicale.h"
#include "ui_TfPontajSalarizare.h"
#include "ui_TfSelCoduriBoli.h"

#include "preview/Report.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QtTest/QTest>
#include <QDir>
#include <QLineEdit>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

using namespace rr::attendance;
using rr::data::Value;

namespace {

// The sick-leave windows are a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

class SickLeaveWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().setWorkingMonth(2, 2026);
        co().scalar("select 1 from :schema.parametri_implicite(2, 2026)");
        section = co().addSection("Productie");
        people = co().addEmployees(section, 1);
        // six months of 21 days at 4 200 lei before February 2026: 200 lei a day
        std::string cols = "idpers", vals = std::to_string(people[0]);
        for (int i = 1; i <= 6; ++i) {
            const int l = i == 1 ? 1 : 14 - i, a = i == 1 ? 2026 : 2025;
            cols += ", luna" + std::to_string(i) + ", anul" + std::to_string(i) + ", zc" + std::to_string(i) + ", bazacm" +
                    std::to_string(i);
            vals += ", " + std::to_string(l) + ", " + std::to_string(a) + ", 21, 4200";
        }
        co().exec("insert into :schema.bazacalcul (" + cols + ") values (" + vals +
                  ") on conflict (idpers) do nothing");
        auto& q = dm().qSalarizare;
        dm().PrepareSalaryQuery();
        q.close();
        q.paramByName("idsectie") = section;
        q.open();
        q.first();
    }
    void TearDown() override
    {
        if (dm().tConcediiMedicale.active() && dm().tConcediiMedicale.isEditing()) dm().tConcediiMedicale.cancel();
        dm().tConcediiMedicale.setFiltered(false);
        CompanyWindowTest::TearDown();
    }
    // A new certificate in insert state, as the timesheet's "&Adauga" leaves it.
    void appendCertificate()
    {
        auto& t = dm().tConcediiMedicale;
        if (!t.active()) t.open();
        t.append();
        t.field("idpers") = Value(people[0]);
        t.field("luna") = Value(2);
        t.field("anul") = Value(2026);
        t.field("cod") = Value("01");
        t.field("cu80") = Value(false);
        t.field("dinaltaluna") = Value(false);
        t.field("loc_pres") = Value(1);
        t.field("cas_vontar") = Value(false);
    }
    long long num(const char* column) { return dm().tConcediiMedicale.field(column).asLargeInt(); }

    long long section = 0;
    std::vector<long long> people;
};

} // namespace

TEST_F(SickLeaveWindowTest, ProposesTheSplitWithTheUnpaidDayAndChecksTheDays)
{
    TfCertificatInitial initial(dm());
    TfConcediiMedicale form(dm());
    form.initialWindow = &initial;
    auto* ui = form.ui();
    appendCertificate();
    const int result = rr::test::runModal(form, [&] {
        EXPECT_EQ(form.medieCalcul, rr::Decimal::fromInt(200));
        EXPECT_TRUE(ui->Label13->isVisible());
        EXPECT_EQ(ui->Label13->text(), "Media zilnica curenta este: 200");
        ui->DBEdit2->setText("CCMAM");
        ui->DBEdit2->textEdited("CCMAM");
        ui->DBEdit1->setText("1001");
        ui->DBEdit1->textEdited("1001");

        // across the month end: refused with its message, nothing counted
        ui->data1->setDate(QDate(2026, 2, 23));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 3, 3));
        EXPECT_FALSE(form.EndDateLeft());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kCertificateCrossesMonth});
        EXPECT_TRUE(dm().tConcediiMedicale.field("nrzile").isNull());

        // two weeks of February 2026: day 1 unpaid, days 2 to 6 the employer's, the rest the fund's
        ui->data1->setDate(QDate(2026, 2, 2));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 13));
        EXPECT_TRUE(form.EndDateLeft());
        EXPECT_EQ(num("nrzile"), 10);
        EXPECT_EQ(num("zilecmneplatit"), 1);
        EXPECT_EQ(num("zilecmu"), 5);
        EXPECT_EQ(num("zilecma"), 4);
        EXPECT_EQ(ui->DBEdit17->text(), "1");
        EXPECT_FALSE(dm().tConcediiMedicale.field("dinaltaluna").asBoolean());

        // 12 calendar days at 65 %
        ui->j1->click();
        EXPECT_EQ(num("sumacmu"), 650);
        EXPECT_EQ(num("sumacma"), 520);
        EXPECT_EQ(ui->DBEdit9->text(), "650");
        rr::test::screenshot(form, "TfConcediiMedicale");

        // the clerk pays the first day too: 11 days of a 10-day certificate are not computed
        dm().tConcediiMedicale.field("zilecma") = Value(5);
        EXPECT_FALSE(form.ComputeAmounts());
        EXPECT_EQ(num("sumacma"), 520);
        // and not confirmed while the five kinds do not add up (unpaid day counted)
        ui->Button1->click();
        EXPECT_TRUE(form.isVisible());
        dm().tConcediiMedicale.field("zilecmneplatit") = Value(0);
        EXPECT_TRUE(form.ComputeAmounts());
        EXPECT_EQ(num("sumacma"), 650);
        ui->Button1->click();
    });
    EXPECT_EQ(result, 1);
    auto& t = dm().tConcediiMedicale;
    EXPECT_EQ(t.field("medie").asDecimal(), rr::Decimal::fromInt(200));
    EXPECT_EQ(num("baza_calc"), 25200);
    EXPECT_EQ(num("zi_bz_calc"), 126);
    EXPECT_EQ(num("l1"), 1);
    EXPECT_EQ(num("a1"), 2026);
    EXPECT_EQ(num("zile6"), 21);
    EXPECT_EQ(num("zile7"), 0);
    t.post();
    // the stored split is what the month pays
    EXPECT_EQ(co().scalar("select zilecmneplatit::text || '/' || zilecmu::text || '/' || zilecmbfunass::text || '/' || "
                          "suma_cma::text from :schema.calcul_stat(-1, 2, 2026, $1, 0, 1)",
                          {people[0]}),
              "0/5/5/650");
}

TEST_F(SickLeaveWindowTest, TheDiseaseCodePickerShowsTheVersionOfTheMonth)
{
    co().exec("delete from public.coduriboli where cod between 900 and 910");
    co().exec("insert into public.coduriboli (cod, denumire, tipnou, vers) values "
              "(901, 'Infarct', 1, 0), (901, 'Infarct miocardic acut', 1, 202104), "
              "(902, 'Arsura', 1, 0), (902, 'yyy', 1, 202103), "
              "(903, 'Hepatita', 2, 0), (904, 'Politraumatism', 1, 202401)");
    TfSelCoduriBoli picker(dm());
    auto codes = [&](int luna, int anul) {
        dm().setWorkingMonth(luna, anul);
        picker.tipCoduri = TfSelCoduriBoli::kEmergency;
        picker.LoadCodes();
        std::vector<std::string> rows;
        auto& q = dm().qCoduriBoli;
        for (q.first(); !q.eof(); q.next())
            if (q.field("cod").asInteger() >= 900 && q.field("cod").asInteger() <= 910)
                rows.push_back(q.field("cod").asString() + " " + q.field("denumire").asString());
        return rows;
    };
    EXPECT_EQ(codes(2, 2021), (std::vector<std::string>{"901 Infarct", "902 Arsura"}));
    EXPECT_EQ(codes(3, 2021), (std::vector<std::string>{"901 Infarct"}));
    EXPECT_EQ(codes(4, 2021), (std::vector<std::string>{"901 Infarct miocardic acut"}));
    EXPECT_EQ(codes(12, 2023), (std::vector<std::string>{"901 Infarct miocardic acut"}));
    EXPECT_EQ(codes(1, 2024), (std::vector<std::string>{"901 Infarct miocardic acut", "904 Politraumatism"}));

    // the seeded codes of the server, in their families since the program's start
    auto seeded = [&](int family) {
        dm().setWorkingMonth(2, 2026);
        picker.tipCoduri = family;
        picker.LoadCodes();
        int n = 0;
        auto& q = dm().qCoduriBoli;
        for (q.first(); !q.eof(); q.next()) n += q.field("cod").asInteger() < 900 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(seeded(TfSelCoduriBoli::kEmergency), 175);
    EXPECT_EQ(seeded(TfSelCoduriBoli::kInfectious), 36);
    EXPECT_EQ(seeded(TfSelCoduriBoli::kInfectiousIsolation), 36);
    picker.tipCoduri = TfSelCoduriBoli::kEmergency;

    // Enter picks the current code
    const int result = rr::test::runModal(picker, [&] {
        auto& q = dm().qCoduriBoli;
        ASSERT_TRUE(q.locate("cod", {904}));
        rr::test::screenshot(picker, "TfSelCoduriBoli");
        picker.ui()->DBGrid1->setFocus();
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picker.SelectedCode(), "904");
    co().exec("delete from public.coduriboli where cod between 900 and 910");
}

TEST_F(SickLeaveWindowTest, TheTimesheetWarnsOfACertificateInsideAnotherAndSumsThePayers)
{
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, "
              "zilecmneplatit, zilecmu, zilecma, sumacmu, sumacma) values "
              "(" + std::to_string(people[0]) + ", 2, 2026, 'CCMAM', 'a', '01', true, '2026-02-05', '2026-02-10', 4, 1, 3, 0, 390, 0), "
              "(" + std::to_string(people[0]) + ", 2, 2026, 'CCMAM', 'b', '01', true, '2026-02-02', '2026-02-20', 15, 1, 5, 9, 750, 1350)");
    TfPontajSalarizare timesheet(dm());
    WireTimesheet(timesheet, dm(), nullptr, nullptr);   // its checks, as the program wires them
    timesheet.ShowMedicalLeaveSummary();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kCertificatesOverlap});
    EXPECT_EQ(timesheet.MedicalDaysTotal(), 17);
    EXPECT_EQ(timesheet.MedicalLeaveSummaryHtml().toStdString(),
              "<li> 8 zile suportate unitate<BR>  <li>9 zile suportate BFUNASS<BR>  <li>0 zile acc.munca unitate<BR><li>0 "
              "zile acc.munca FAMBP<BR><BR><li>1140 suma suportata unitate<BR>  <li>1350 suma suportata BFUNASS<BR>  "
              "<li>0 suma acc.munca unitate<BR>  <li>0 suma acc.munca FAMBP<BR><BR><li>2 zile neplatite (prima zi a "
              "certificatului)<BR>");
    EXPECT_EQ(dm().tConcediiMedicale.recordCount(), 2);
    rr::test::showInFront(timesheet);
    rr::test::screenshot(timesheet, "TfPontajSalarizare_certificate");
    timesheet.hide();

    // one after the other: no warning; none at all: eight zeros
    dialogs.clear();
    co().exec("update :schema.concediimedicale set dela = '2026-02-23', panala = '2026-02-27' where numar = 'b'");
    timesheet.ShowMedicalLeaveSummary();
    EXPECT_TRUE(dialogs.texts().empty());
    co().exec("delete from :schema.concediimedicale");
    timesheet.ShowMedicalLeaveSummary();
    EXPECT_EQ(timesheet.MedicalDaysTotal(), 0);
    EXPECT_FALSE(timesheet.ui()->bStergeCM->isEnabled());
}

// "Medie zilnica in luna: " for a person hired this month without a base: the link shown for
// the codes paid without the contribution period, the question proposing the pay line's rate
// over the working days before the certificate, the clerk's answers stored, the refusals.
TEST_F(SickLeaveWindowTest, TheMonthAverageOfAPersonHiredThisMonth)
{
    const long long hired = co().addEmployees(section, 1).front();
    co().scalar("update :schema.personal set dataangajarii = '2026-02-02' where id = $1", {hired});
    // 4 321 lei over the 20 working days of February 2026: 216.05 a day
    co().scalar("update :schema.salarizare set tarifar = 4321 where idpers = $1 and luna = 2 and anul = 2026", {hired});
    auto& line = dm().qSalarizare;
    line.close();
    line.open();
    ASSERT_TRUE(line.locate("idpers", {hired}));

    rr::preview::TfAltaIntrebare question;
    TfConcediiMedicale form(dm());
    form.questionDialog = &question;
    auto* ui = form.ui();
    auto& t = dm().tConcediiMedicale;
    appendCertificate();
    t.field("idpers") = Value(hired);
    t.field("cod") = Value("06");
    t.field("initial") = Value(true);
    t.field("dela") = Value(rr::data::Date{2026, 2, 12});
    t.field("panala") = Value(rr::data::Date{2026, 2, 13});

    // What the question showed, and the answer given (nullopt: cancelled).
    struct Shown {
        QString caption, note, label1, text1, label2, text2;
    } shown;
    auto answerNext = [&](std::optional<std::pair<QString, QString>> answer) {
        QTimer::singleShot(0, &question, [&, answer] {
            rr::test::settle();
            ASSERT_TRUE(question.isVisible());
            shown = {question.windowTitle(), question.def->text(), question.TXTLabel->text(), question.TXT->text(),
                     question.TXT2Label->text(), question.TXT2->text()};
            rr::test::screenshot(question, "TfConcediiMedicale_medie_luna");
            if (!answer) {
                question.j2->click();
                return;
            }
            question.TXT->setText(answer->first);
            question.TXT2->setText(answer->second);
            question.j1->click();
        });
    };

    const int result = rr::test::runModal(form, [&] {
        EXPECT_EQ(form.bazaLaDeschidere, 0);
        EXPECT_TRUE(ui->mzl->isVisible());
        EXPECT_EQ(ui->mzl->text(), "Medie zilnica in luna: ");
        EXPECT_TRUE(ui->Label15->isVisible());   // no average yet
        rr::test::screenshot(form, "TfConcediiMedicale_angajat_luna");

        // the link by code, hire and base at the window's opening
        struct LinkCase {
            const char* cod;
            long long bazaLaDeschidere;
            bool shown;
        };
        for (const LinkCase& k : {LinkCase{"06", 0, true}, LinkCase{"51", 0, true}, LinkCase{"15", 0, true},
                                  LinkCase{"01", 0, false}, LinkCase{"08", 0, false}, LinkCase{"06", 1800, false}}) {
            SCOPED_TRACE(k.cod);
            ui->cb1->setEditText(k.cod);
            form.bazaLaDeschidere = k.bazaLaDeschidere;
            form.ShowMonthAverageLink();
            EXPECT_EQ(ui->mzl->isVisible(), k.shown);
        }
        ui->cb1->setEditText("06");
        form.bazaLaDeschidere = 0;
        form.ShowMonthAverageLink();

        // 8 working days before Thursday 12 February: 8 x 216.05 = 1 728.40, 1 728 lei, 216 a day;
        // the clerk answers 215,75 a day over 9 days
        answerNext(std::pair<QString, QString>{"215,75", " 9"});
        {   // a click on the link
            const QPointF at(5, 5);
            QMouseEvent release(QEvent::MouseButtonRelease, at, ui->mzl->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(ui->mzl, &release);
        }
        EXPECT_EQ(shown.caption, "Introducere zile si sume");
        EXPECT_EQ(shown.note, "Introduceti media zilnica si \n\rzilele efectiv lucrate inainte de concediu medical");
        EXPECT_EQ(shown.label1, "Medie zilnica");
        EXPECT_EQ(shown.text1, "216");
        EXPECT_EQ(shown.label2, "Zile cotizate");
        EXPECT_EQ(shown.text2, "8");
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(form.medieCalcul, *rr::Decimal::parse("215.75"));
        EXPECT_EQ(form.zileBaza, 9);
        EXPECT_EQ(form.bazaCalcul, 1942);   // 9 x 215.75 = 1 941.75
        EXPECT_EQ(num("baza_calc"), 1942);
        EXPECT_EQ(num("zi_bz_calc"), 9);
        EXPECT_EQ(t.field("medie").asDecimal(), *rr::Decimal::parse("215.75"));
        EXPECT_EQ(ui->Label13->text(), "Media zilnica curenta este: 215.75");
        EXPECT_EQ(question.windowTitle(), "Intrebare");   // the dialog puts itself back

        // answers that are not numbers, and a cancel: nothing stored
        struct Refusal {
            std::optional<std::pair<QString, QString>> answer;
            std::vector<std::string> messages;
        };
        for (const Refusal& k : {Refusal{std::pair<QString, QString>{"2x5", "9"},
                                         {"Eroare!!!\n\rMedia zilnica nu pot fi convertita in numar"}},
                                 Refusal{std::pair<QString, QString>{"250", "8,5"},
                                         {"Eroare!!!\n\rZilele cotizate nu pot fi convertite in numar"}},
                                 Refusal{std::pair<QString, QString>{"250", ""},
                                         {"Eroare!!!\n\rZilele cotizate nu pot fi convertite in numar"}},
                                 Refusal{std::nullopt, {}}}) {
            dialogs.clear();
            answerNext(k.answer);
            form.MonthAverageDialog();
            EXPECT_EQ(dialogs.texts(), k.messages);
            EXPECT_EQ(num("baza_calc"), 1942);
            EXPECT_EQ(num("zi_bz_calc"), 9);
            EXPECT_EQ(form.medieCalcul, *rr::Decimal::parse("215.75"));
        }

        // a certificate starting in another month: refused before any question
        dialogs.clear();
        t.field("dela") = Value(rr::data::Date{2026, 1, 30});
        form.MonthAverageDialog();
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{
                      "Eroare!\n\rLuna sau anul de inceput al certificatului nu corespund cu luana de lucru!"});
        EXPECT_FALSE(question.isVisible());
        t.field("dela") = Value(rr::data::Date{2026, 2, 12});
        ui->data1->setDate(QDate(2026, 2, 12));

        // the days of the certificate, priced at the clerk's average, confirmed with it
        ASSERT_TRUE(form.EndDateLeft());
        EXPECT_EQ(num("nrzile"), 2);
        // the first day of the certificate unpaid (February 2026), the second the employer's
        EXPECT_EQ(num("zilecmneplatit"), 1);
        EXPECT_EQ(num("zilecmu"), 1);
        ASSERT_TRUE(form.ComputeAmounts());
        EXPECT_EQ(num("sumacmu"), 216);   // 215.75 at 100 %
        ui->Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(num("baza_calc"), 1942);
    EXPECT_EQ(num("zi_bz_calc"), 9);
    EXPECT_EQ(t.field("medie").asDecimal(), *rr::Decimal::parse("215.75"));
    t.cancel();
}

namespace {

// Runs the steps in the certificate window once the timesheet has shown it; a window still
// open after them is cancelled (and the test told).
void inCertificateWindow(TfConcediiMedicale& form, std::function<void()> steps)
{
    QTimer::singleShot(0, &form, [&form, steps] {
        rr::test::settle();
        if (!form.isVisible()) {
            ADD_FAILURE() << "the certificate window is not shown";
            return;
        }
        steps();
        rr::test::settle();
        if (form.isVisible()) {
            ADD_FAILURE() << "the certificate window stayed open";
            static_cast<QDialog&>(form).done(2);
        }
    });
}

void typeInto(QLineEdit* e, const QString& text)
{
    e->setText(text);
    emit e->textEdited(text);
}

} // namespace

// The certificates of the timesheet: added, changed and deleted through the certificate
// window; a confirmation the window refuses keeps what the clerk typed; a cancelled window or a
// series of one character stores nothing; a visitor is refused every change.
TEST_F(SickLeaveWindowTest, TheTimesheetAddsChangesAndDeletesThroughTheCertificateWindow)
{
    TfPontajSalarizare timesheet(dm());
    WireTimesheet(timesheet, dm(), nullptr, nullptr);   // its checks, as the program wires them
    TfConcediiMedicale form(dm());
    timesheet.certificateWindow = &form;
    auto* tui = timesheet.ui();
    auto* ui = form.ui();
    auto stored = [&] {
        return co().scalar("select string_agg(serie || ' ' || numar || ' ' || nrzile || ' ' || zilecmneplatit || '/' || "
                           "zilecmu || '/' || zilecma || ' ' || sumacmu || '/' || sumacma, '; ' order by id) "
                           "from :schema.concediimedicale");
    };
    timesheet.ShowMedicalLeaveSummary();
    EXPECT_TRUE(tui->bAdaugaCM->isEnabled());
    EXPECT_FALSE(tui->bModificaCM->isEnabled());

    // cancelled, and accepted with a series of one character: nothing stored
    struct Dropped {
        const char* name;
        QString serie;
        bool accept;
    };
    for (const Dropped& k : {Dropped{"anulat", "CCMAM", false}, Dropped{"serie_scurta", " C ", true}}) {
        SCOPED_TRACE(k.name);
        inCertificateWindow(form, [&] {
            typeInto(ui->DBEdit2, k.serie);
            typeInto(ui->DBEdit1, "2000");
            if (k.accept) static_cast<QDialog&>(form).done(1);
            else ui->Button2->click();
        });
        tui->bAdaugaCM->click();
        EXPECT_EQ(co().count("concediimedicale"), 0);
        EXPECT_FALSE(dm().tConcediiMedicale.isEditing());
    }

    // added: the payer days the clerk changed do not add up, the window stays with what was
    // typed; put right, priced and confirmed
    inCertificateWindow(form, [&] {
        typeInto(ui->DBEdit2, "CCMAM");
        typeInto(ui->DBEdit1, "2001");
        ui->data1->setDate(QDate(2026, 2, 2));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 13));
        ASSERT_TRUE(form.EndDateLeft());
        typeInto(ui->DBEdit7, "5");
        ui->Button1->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ui->DBEdit2->text(), "CCMAM");
        EXPECT_EQ(ui->DBEdit1->text(), "2001");
        EXPECT_EQ(ui->DBEdit7->text(), "5");
        EXPECT_EQ(ui->DBEdit4->text(), "10");
        EXPECT_EQ(ui->data1->date(), QDate(2026, 2, 2));
        typeInto(ui->DBEdit7, "4");
        ui->j1->click();
        ui->Button1->click();
    });
    tui->bAdaugaCM->click();
    EXPECT_EQ(stored(), "CCMAM 2001 10 1/5/4 650/520");
    EXPECT_EQ(timesheet.MedicalDaysTotal(), 9);
    EXPECT_NE(timesheet.MedicalLeaveSummaryHtml().indexOf("<li> 5 zile suportate unitate<BR>  <li>4 zile suportate BFUNASS"),
              -1);
    EXPECT_TRUE(tui->bModificaCM->isEnabled());
    EXPECT_TRUE(tui->bStergeCM->isEnabled());
    EXPECT_TRUE(tui->bBazaCM->isEnabled());
    EXPECT_TRUE(dialogs.texts().empty());

    // changed: one day less, the split proposed again; a cancelled change keeps the row
    inCertificateWindow(form, [&] {
        EXPECT_EQ(ui->DBEdit2->text(), "CCMAM");
        EXPECT_EQ(ui->JvDBDateTimePicker2->date(), QDate(2026, 2, 13));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 12));
        ASSERT_TRUE(form.EndDateLeft());
        ui->j1->click();
        ui->Button1->click();
    });
    tui->bModificaCM->click();
    EXPECT_EQ(stored(), "CCMAM 2001 9 1/5/3 650/390");
    EXPECT_EQ(timesheet.MedicalDaysTotal(), 8);
    inCertificateWindow(form, [&] {
        typeInto(ui->DBEdit1, "9999");
        ui->Button2->click();
    });
    tui->bModificaCM->click();
    EXPECT_EQ(stored(), "CCMAM 2001 9 1/5/3 650/390");

    // a visitor: refused, the window not shown, nothing changed
    const bool administrare = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    for (QPushButton* b : {tui->bAdaugaCM, tui->bModificaCM, tui->bStergeCM}) {
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"})
            << b->text().toStdString();
        EXPECT_FALSE(form.isVisible());
    }
    dm().guest = false;
    dm().administrare = administrare;
    EXPECT_EQ(stored(), "CCMAM 2001 9 1/5/3 650/390");

    // deleted after both questions; a No to the second keeps it
    dialogs.clear();
    dialogs.answer({true, false});
    tui->bStergeCM->click();
    EXPECT_EQ(co().count("concediimedicale"), 1);
    dialogs.answer({true, true});
    tui->bStergeCM->click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                                         "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(co().count("concediimedicale"), 0);
    EXPECT_EQ(timesheet.MedicalDaysTotal(), 0);
    EXPECT_FALSE(tui->bModificaCM->isEnabled());
    EXPECT_FALSE(tui->bStergeCM->isEnabled());
    EXPECT_FALSE(tui->bBazaCM->isEnabled());
}

// "Listeaza baza de calcul": the row of the certificate the report prints, for an initial
// certificate, a continuation, and a person hired this month whose emergency certificate has
// no first month of base (that month is the working month, its days and base the certificate's).
TEST_F(SickLeaveWindowTest, TheBaseOfACertificatePrinted)
{
    const long long hired = co().addEmployees(section, 1).front();
    co().scalar("update :schema.personal set dataangajarii = '2026-02-02' where id = $1", {hired});
    dm().qSalarizare.close();
    dm().qSalarizare.open();
    const std::string p0 = std::to_string(people[0]), ph = std::to_string(hired);
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, seriei, numari, dela, "
              "panala, nrzile, medie, baza_calc, zi_bz_calc, l1, a1, zile1, baza1, l2, a2, zile2, baza2, zilecmneplatit, "
              "zilecmu, zilecma, sumacmu, sumacma) values "
              "(" + p0 + ", 2, 2026, 'CCMAM', '3001', '01', true, '', '', '2026-02-02', '2026-02-13', 10, 200, 25200, 126, "
              "1, 2026, 21, 4200, 12, 2025, 21, 4200, 1, 5, 4, 650, 520), "
              "(" + p0 + ", 2, 2026, 'CCMAM', '3002', '01', false, 'CCMAM', '3001', '2026-02-16', '2026-02-20', 5, 200, "
              "25200, 126, 1, 2026, 21, 4200, 12, 2025, 21, 4200, 0, 0, 5, 0, 650), "
              "(" + ph + ", 2, 2026, 'CCMAM', '3003', '06', true, '', '', '2026-02-12', '2026-02-13', 2, 215.75, 1942, 9, "
              "0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 432, 0), "
              "(" + ph + ", 2, 2026, 'CCMAM', '3004', '01', true, '', '', '2026-02-16', '2026-02-17', 2, 215.75, 1942, 9, "
              "0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 324, 0)");
    TfPontajSalarizare timesheet(dm());
    WireTimesheet(timesheet, dm(), nullptr, nullptr);   // its checks, as the program wires them
    struct Row {
        std::string tip, codx, cod, procent, zile, first, second, medie;
    };
    struct Printed : Row {
        std::string pdf;
        int shown = 0;
    } printed;
    timesheet.showReport = [&](rr::preview::Report& r) {
        auto& q = dm().qManevra;
        auto f = [&](const char* c) { return q.field(c).asString(); };
        printed.tip = f("tip");
        printed.codx = f("codx");
        printed.cod = f("cod");
        printed.procent = q.field("procent").isNull() ? "null" : f("procent");
        printed.zile = f("zile");
        printed.first = f("l1") + "/" + f("a1") + " " + f("zile1") + " " + f("baza1");
        printed.second = f("l2") + "/" + f("a2") + " " + f("zile2") + " " + f("baza2");
        printed.medie = q.field("medie").asDecimal().toString();
        // a file of this run's own: copies of the program run side by side
        const auto path = std::filesystem::path(QDir::tempPath().toStdString()) /
                          ("rr_cm_baza_calcul_" + std::to_string(QCoreApplication::applicationPid()) + ".pdf");
        r.writePdf(path.string());
        printed.pdf = rr::test::pdfText(path);
        ++printed.shown;
        return 1;
    };
    struct Case {
        long long idpers;
        const char* numar;
        Row expected;
    };
    const std::vector<Case> cases = {
        {people[0], "3001",
         {"Certificat CCMAM  numar 3001 initial", "01", "65% Boala obisnuita", "0.65",
          "12 zile calendaristice din care 5 zile lucratoare suportate de unitate 4 zile lucratoare suportate din fondul de CM",
          "1/2026 21 4200", "12/2025 21 4200", "200"}},
        {people[0], "3002",
         {"Certificat CCMAM  numar 3002 in continuare de la data de 13/2/2026", "01", "75% Boala obisnuita", "0.75",
          "5 zile calendaristice din care 0 zile lucratoare suportate de unitate 5 zile lucratoare suportate din fondul de CM",
          "1/2026 21 4200", "12/2025 21 4200", "200"}},
        {hired, "3003",
         {"Certificat CCMAM  numar 3003 initial", "06", "100% Urgenta medico-chirurgicala", "1.00",
          "2 zile calendaristice din care 2 zile lucratoare suportate de unitate 0 zile lucratoare suportate din fondul de CM",
          "2/2026 9 1942", "0/0 0 0", "215.75"}},
        // an ordinary illness of the same person keeps its empty first month
        {hired, "3004",
         {"Certificat CCMAM  numar 3004 initial", "01", "55% Boala obisnuita", "0.55",
          "2 zile calendaristice din care 2 zile lucratoare suportate de unitate 0 zile lucratoare suportate din fondul de CM",
          "0/0 0 0", "0/0 0 0", "215.75"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.numar);
        ASSERT_TRUE(dm().qSalarizare.locate("idpers", {k.idpers}));
        timesheet.ShowMedicalLeaveSummary();
        auto& t = dm().tConcediiMedicale;
        ASSERT_TRUE(t.locate("numar", {std::string(k.numar)}));
        const long long id = t.field("id").asLargeInt();
        printed = {};
        timesheet.ui()->bBazaCM->click();
        EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
        ASSERT_EQ(printed.shown, 1);
        EXPECT_EQ(printed.tip, k.expected.tip);
        EXPECT_EQ(printed.codx, k.expected.codx);
        EXPECT_EQ(printed.cod, k.expected.cod);
        EXPECT_EQ(printed.procent, k.expected.procent);
        EXPECT_EQ(printed.zile, k.expected.zile);
        EXPECT_EQ(printed.first, k.expected.first);
        EXPECT_EQ(printed.second, k.expected.second);
        EXPECT_EQ(printed.medie, k.expected.medie);
        EXPECT_NE(printed.pdf.find("Baza de calcul"), std::string::npos) << printed.pdf;
        EXPECT_NE(printed.pdf.find(k.expected.procent), std::string::npos) << printed.pdf;
        // the list stays on the certificate printed, the scratch query closed
        EXPECT_EQ(t.field("id").asLargeInt(), id);
        EXPECT_FALSE(dm().qManevra.active());
    }
}

namespace {

// A date typed into a date edit as at the keyboard: the field entered by Tab, the day, month
// and year typed (with separators or as digits alone), then Tab out of it.
void typeDate(QDateEdit* e, const QString& text)
{
    e->setFocus(Qt::TabFocusReason);
    e->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(e, text);
    rr::test::settle();
    QTest::keyClick(e, Qt::Key_Tab);
    rr::test::settle();
}

// The split the window shows: unpaid/employer/fund/accident employer/accident fund days.
std::string splitShown(TfConcediiMedicale& form)
{
    auto* ui = form.ui();
    return (ui->DBEdit17->text() + "/" + ui->DBEdit3->text() + "/" + ui->DBEdit7->text() + "/" + ui->DBEdit12->text() +
            "/" + ui->DBEdit8->text())
        .toStdString();
}

// The allowance code typed over the one shown, then Tab out of it.
void typeCode(QComboBox* c, const QString& code)
{
    c->setFocus(Qt::TabFocusReason);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c, code);
    QTest::keyClick(c, Qt::Key_Tab);
    rr::test::settle();
}

} // namespace

// A payroll clerk (his own login role) opens the person's timesheet, adds a certificate and
// types it as at the keyboard: the start date and then the end date (nothing refused on the
// way), the days counted and the split proposed; a code changed after the dates moves the days
// to the accident columns and back; the payer days of the certificate reach the pay line and
// the correlation check passes after the clerk confirms.
TEST_F(SickLeaveWindowTest, AClerkTypesACertificateAndThePayLineTakesItsDays)
{
    TfPontajSalarizare timesheet(dm());
    TfConcediiMedicale form(dm());
    timesheet.certificateWindow = &form;
    auto correlation = [&] {
        auto& q = dm().qSalarizare;
        CorrelationInputs in;
        for (int i = 0; i < q.fieldCount(); ++i)
            if (auto f = q.field(i); !f.isNull()) in.fields[f.name()] = f.asString();
        in.luna = 2;
        in.anul = 2026;
        in.orepezi = rr::Decimal::fromInt(8);
        in.zilelucratoare = rr::Decimal::fromInt(20);
        in.medicalDaysTotal = MedicalDaysOfMonth(dm(), people[0], 2, 2026);
        return Corelat(dm(), in);
    };
    timesheet.hooks.correlationCheck = correlation;
    auto* tui = timesheet.ui();
    auto* ui = form.ui();
    auto split = [&] { return splitShown(form); };
    bool ran = false;
    QTimer::singleShot(0, &timesheet, [&] {
        rr::test::settle();
        EXPECT_TRUE(timesheet.EditMode());
        typeInto(tui->DBEdit_orelucrate, "80");
        inCertificateWindow(form, [&] {
            QTest::keyClicks(ui->DBEdit2, "CCMAM");
            QTest::keyClicks(ui->DBEdit1, "4001");
            // the start first: the end still on the first of the month, nothing said
            typeDate(ui->data1, "16/2/2026");
            EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
            typeDate(ui->JvDBDateTimePicker2, "27022026");
            EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
            EXPECT_EQ(ui->data1->date(), QDate(2026, 2, 16));
            EXPECT_EQ(ui->JvDBDateTimePicker2->date(), QDate(2026, 2, 27));
            EXPECT_EQ(ui->DBEdit4->text(), "10");
            EXPECT_EQ(split(), "1/5/4/0/0");
            // a work accident after the dates: paid from the first day, three days the employer's
            typeCode(ui->cb1, "03");
            EXPECT_EQ(split(), "0/0/0/3/7");
            rr::test::screenshot(form, "TfConcediiMedicale_accident");
            typeCode(ui->cb1, "01");
            EXPECT_EQ(split(), "1/5/4/0/0");
            // the clerk's own split stays when the code changes, with a warning while it does
            // not add up
            ui->DBEdit7->setFocus();
            ui->DBEdit7->selectAll();
            QTest::keyClicks(ui->DBEdit7, "3");
            rr::test::settle();
            EXPECT_EQ(ui->splitWarning->text().toStdString(),
                      "Zilele pe platitori nu insumeaza numarul de zile al certificatului!");
            ui->DBEdit7->selectAll();
            QTest::keyClicks(ui->DBEdit7, "4");
            rr::test::settle();
            EXPECT_TRUE(ui->splitWarning->text().isEmpty());
            ui->j1->click();
            EXPECT_EQ(ui->DBEdit9->text(), "650");
            EXPECT_EQ(ui->DBEdit10->text(), "520");
            rr::test::screenshot(form, "TfConcediiMedicale_tastat");
            ui->Button1->click();
        });
        tui->bAdaugaCM->click();
        EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
        // the pay line being edited has the certificate's days
        auto& q = dm().qSalarizare;
        EXPECT_EQ(q.field("zilecmneplatit").asLargeInt(), 1);
        EXPECT_EQ(q.field("zilecmu").asLargeInt(), 5);
        EXPECT_EQ(q.field("zilecmbfunass").asLargeInt(), 4);
        EXPECT_EQ(timesheet.MedicalDaysTotal(), 9);
        EXPECT_EQ(correlation(), 0);   // 80 hours + (9 + 1) days x 8 = 160
        rr::test::screenshot(timesheet, "TfPontajSalarizare_certificat");
        timesheet.Confirm();
        ran = true;
    });
    timesheet.ShowForPerson(people[0]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(co().scalar("select zilecmneplatit || '/' || zilecmu || '/' || zilecmbfunass || ' ' || orelucrate::int "
                          "from :schema.salarizare where idpers = $1 and luna = 2 and anul = 2026",
                          {people[0]}),
              "1/5/4 80");
    EXPECT_EQ(co().scalar("select zilecmneplatit::int || '/' || zilecmu::int || '/' || zilecmbfunass::int || '/' || "
                          "suma_cma::int from :schema.calcul_stat(-1, 2, 2026, $1, 0, 1)",
                          {people[0]}),
              "1/5/4/520");
}

// The certificate says the leave is spent in hospital (or the person is a patient of a national
// health programme): ticked by the clerk after the dates, the first day is paid and the
// employer bears days 1 to 5; unticked, day 1 is unpaid again. The mark is stored with the
// certificate and the pay run splits it the same way.
TEST_F(SickLeaveWindowTest, AHospitalCertificateKeepsItsFirstDayPaid)
{
    TfPontajSalarizare timesheet(dm());
    TfConcediiMedicale form(dm());
    timesheet.certificateWindow = &form;
    auto* ui = form.ui();
    auto split = [&] { return splitShown(form); };
    bool ran = false;
    QTimer::singleShot(0, &timesheet, [&] {
        rr::test::settle();
        inCertificateWindow(form, [&] {
            QTest::keyClicks(ui->DBEdit2, "CCMAM");
            QTest::keyClicks(ui->DBEdit1, "4101");
            typeDate(ui->data1, "16/2/2026");
            typeDate(ui->JvDBDateTimePicker2, "27/2/2026");
            EXPECT_EQ(split(), "1/5/4/0/0");
            EXPECT_TRUE(ui->cbSpitalizare->isEnabled());
            QTest::mouseClick(ui->cbSpitalizare, Qt::LeftButton);
            rr::test::settle();
            EXPECT_EQ(split(), "0/5/5/0/0");
            rr::test::screenshot(form, "TfConcediiMedicale_spitalizare");
            QTest::mouseClick(ui->cbSpitalizare, Qt::LeftButton);
            rr::test::settle();
            EXPECT_EQ(split(), "1/5/4/0/0");
            ui->cbSpitalizare->setFocus();
            QTest::keyClick(ui->cbSpitalizare, Qt::Key_Space);
            rr::test::settle();
            EXPECT_EQ(split(), "0/5/5/0/0");
            ui->j1->click();
            // ten days of an ordinary illness at 65 %: 5 days x 200 lei x 0.65 each side
            EXPECT_EQ(ui->DBEdit9->text(), "650");
            EXPECT_EQ(ui->DBEdit10->text(), "650");
            ui->Button1->click();
        });
        timesheet.ui()->bAdaugaCM->click();
        EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
        timesheet.Confirm();
        ran = true;
    });
    timesheet.ShowForPerson(people[0]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(co().scalar("select spitalizare_pns::text || ' ' || zilecmneplatit || '/' || zilecmu || '/' || zilecma "
                          "from :schema.concediimedicale where numar = '4101'"),
              "true 0/5/5");
    // the pay run's own split of the stored certificate, without its days
    co().exec("update :schema.concediimedicale set zilecmneplatit = null, zilecmu = null, zilecma = null, sumacmu = null, "
              "sumacma = null where numar = '4101'");
    EXPECT_EQ(co().scalar("select zilecmneplatit::int || '/' || zilecmu::int || '/' || zilecma::int "
                          "from :schema.concedii_lunii(2, 2026) where idpers = $1",
                          {people[0]}),
              "0/5/5");
}

// A day typed that the month on show cannot hold ("31" over a February date) is kept for the
// month typed after it, with separators or as digits alone: "31/1/2026" over 15 February gives
// 31 January, "30/4/2026" 30 April, "29/3/2026" 29 March.
TEST_F(SickLeaveWindowTest, ADayTypedOverAShorterMonthWaitsForItsMonth)
{
    TfConcediiMedicale form(dm());
    auto* ui = form.ui();
    appendCertificate();
    dm().tConcediiMedicale.field("dela") = Value(rr::data::Date{2026, 2, 15});
    dm().tConcediiMedicale.field("panala") = Value(rr::data::Date{2026, 2, 15});
    struct Case {
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {{"31/1/2026", QDate(2026, 1, 31)}, {"30/4/2026", QDate(2026, 4, 30)},
                          {"29/3/2026", QDate(2026, 3, 29)}, {"31012026", QDate(2026, 1, 31)},
                          {"16/2/2026", QDate(2026, 2, 16)}};
    rr::test::runModal(form, [&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.typed);
            ui->data1->setDate(QDate(2026, 2, 15));
            rr::test::settle();
            typeDate(ui->data1, k.typed);
            EXPECT_EQ(ui->data1->date().toString("d/M/yyyy").toStdString(), k.expected.toString("d/M/yyyy").toStdString());
            const auto stored = dm().tConcediiMedicale.field("dela").asDate();
            EXPECT_EQ(QDate(stored.year, stored.month, stored.day), k.expected) << "the row has the date shown";
        }
        ui->Button2->click();
    });
}

// A new hire without pay months in the company: the base is empty, the window says the
// contribution period is incomplete and offers the base window, where the previous employer's
// months go; the certificate then takes the base entered there.
TEST_F(SickLeaveWindowTest, WithoutBaseMonthsTheBaseWindowIsOffered)
{
    co().exec("delete from :schema.bazacalcul");
    TfConcediiMedicale form(dm());
    auto* ui = form.ui();
    int opened = 0;
    form.showSickPayBase = [&] {
        ++opened;
        // what the clerk enters there: six months of the previous employer, 20 days at 3 000 lei
        std::string cols = "idpers", vals = std::to_string(people[0]);
        for (int i = 1; i <= 6; ++i) {
            const int l = i == 1 ? 1 : 14 - i, a = i == 1 ? 2026 : 2025;
            cols += ", luna" + std::to_string(i) + ", anul" + std::to_string(i) + ", zc" + std::to_string(i) + ", bazacm" +
                    std::to_string(i);
            vals += ", " + std::to_string(l) + ", " + std::to_string(a) + ", 20, 3000";
        }
        co().exec("insert into :schema.bazacalcul (" + cols + ") values (" + vals + ")");
    };
    appendCertificate();
    const int result = rr::test::runModal(form, [&] {
        EXPECT_EQ(form.medieCalcul, rr::Decimal());
        EXPECT_TRUE(ui->Label15->isVisible());
        EXPECT_TRUE(ui->bStagiu->isVisible());
        rr::test::screenshot(form, "TfConcediiMedicale_fara_baza");
        ui->bStagiu->click();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(form.medieCalcul, rr::Decimal::fromInt(150));
        EXPECT_FALSE(ui->Label15->isVisible());
        EXPECT_FALSE(ui->bStagiu->isVisible());
        EXPECT_EQ(ui->Label13->text(), "Media zilnica curenta este: 150");
        EXPECT_EQ(dm().tConcediiMedicale.field("baza_calc").asLargeInt(), 18000);
        ui->Button2->click();
    });
    EXPECT_EQ(result, 2);
}

// The dates typed as a clerk types them, through the keyboard's own focus: "d/m/yyyy" and
// "dd.mm.yyyy" (and "-" between), the field reached with Tab or with Shift+Tab (which leaves
// the year selected: "6/2/2026" once came out 6/2/6202), then Enter. The row takes the date
// shown and nothing is refused.
TEST_F(SickLeaveWindowTest, DatesTypedInEitherFormHoweverTheFieldIsReached)
{
    TfConcediiMedicale form(dm());
    auto* ui = form.ui();
    appendCertificate();
    enum class Reach { Tab, ShiftTab, ShiftTabKey };   // the last from the field after it, by its key
    struct Case {
        const char* field;
        Reach reach;
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"dela", Reach::Tab, "16/2/2026", QDate(2026, 2, 16)},
        {"dela", Reach::Tab, "16.02.2026", QDate(2026, 2, 16)},
        {"dela", Reach::Tab, "3.2.2026", QDate(2026, 2, 3)},
        {"dela", Reach::Tab, "1.2.2026", QDate(2026, 2, 1)},
        {"dela", Reach::Tab, "09-02-2026", QDate(2026, 2, 9)},
        {"dela", Reach::ShiftTab, "5/2/2026", QDate(2026, 2, 5)},
        {"dela", Reach::ShiftTab, "10.02.2026", QDate(2026, 2, 10)},
        {"panala", Reach::ShiftTabKey, "6/2/2026", QDate(2026, 2, 6)},
        {"panala", Reach::ShiftTabKey, "27.02.2026", QDate(2026, 2, 27)},
        {"panala", Reach::ShiftTab, "14.2.2026", QDate(2026, 2, 14)},
        {"panala", Reach::Tab, "20/02/2026", QDate(2026, 2, 20)},
        {"panala", Reach::Tab, "12.2.2026", QDate(2026, 2, 12)},
    };
    rr::test::runModal(form, [&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.field) + " " + k.typed + " " + std::to_string(int(k.reach)));
            QDateEdit* date = std::string(k.field) == "dela" ? ui->data1 : ui->JvDBDateTimePicker2;
            ui->data1->setDate(QDate(2026, 2, 1));
            ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 28));
            ui->DBEdit2->setFocus();
            rr::test::settle();
            dialogs.clear();
            if (k.reach == Reach::ShiftTabKey) {
                ui->DBEdit4->setFocus();
                rr::test::settle();
                rr::test::key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
            } else {
                date->setFocus(k.reach == Reach::Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            rr::test::settle();
            ASSERT_EQ(QApplication::focusWidget(), date);
            rr::test::type(k.typed);
            rr::test::key(Qt::Key_Return);
            EXPECT_EQ(date->date().toString("d/M/yyyy").toStdString(), k.expected.toString("d/M/yyyy").toStdString());
            const auto stored = dm().tConcediiMedicale.field(k.field).asDate();
            EXPECT_EQ(QDate(stored.year, stored.month, stored.day), k.expected) << "the row has the date shown";
            EXPECT_TRUE(dialogs.texts().empty()) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
        }
        ui->Button2->click();
    });
}

// A new installation has no earlier months: the certificate window says the six base months
// must be typed; "Calcul concediu !" asks to type them and opens the base window, where the six
// months before the working month stand ready for their days and income; the amounts are then
// priced from them (never a silent 0 lei). Answered no, nothing is priced, and the
// confirmation asks again before it takes a certificate without a base.
TEST_F(SickLeaveWindowTest, ANewInstallationIsAskedForTheSixBaseMonths)
{
    co().exec("delete from :schema.bazacalcul");
    dm().tBazaCm.refresh();
    // the employees as the program holds them, the base window's person among them
    if (!dm().tPersonal.active()) dm().tPersonal.open();
    dm().tPersonal.refresh();
    TfConcediiMedicale form(dm());
    TfBazaCm base(dm());
    auto* ui = form.ui();
    std::vector<std::string> proposed;   // the months the base window stood ready with
    form.showSickPayBase = [&] {
        base.pentruCertificat = true;
        rr::test::whenShown<TfBazaCm>([&](TfBazaCm& w) {
            for (int k = 1; k <= 6; ++k) {
                const std::string n = std::to_string(k);
                proposed.push_back(dm().tBazaCm.field("luna" + n).asString() + "/" + dm().tBazaCm.field("anul" + n).asString());
                // 20 days and 3 000 lei each month
                auto* days = w.findChild<QLineEdit*>(QString::fromStdString("zc" + n));
                auto* income = w.findChild<QLineEdit*>(QString::fromStdString("bazacm" + n));
                days->setFocus();
                QTest::keyClicks(days, "20");
                income->setFocus();
                QTest::keyClicks(income, "3000");
            }
            EXPECT_TRUE(dm().tBazaCm.field("luna7").isNull() || dm().tBazaCm.field("luna7").asInteger() == 0);
            w.ui()->j4->click();   // "De acord"
        });
        rr::ShowFormModal(base);
    };
    const std::string question = "Certificatul nu are baza de calcul";

    // no: nothing priced, the confirmation asks again, then takes the certificate as it is
    appendCertificate();
    int result = rr::test::runModal(form, [&] {
        EXPECT_TRUE(ui->Label15->isVisible());
        EXPECT_EQ(ui->Label15->text().toStdString(),
                  "Fara luni in baza de calcul: introduceti cele 6 luni de cotizare (butonul \"Stagiu de cotizare...\")");
        EXPECT_TRUE(ui->bStagiu->isVisible());
        ui->data1->setDate(QDate(2026, 2, 2));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 13));
        ASSERT_TRUE(form.EndDateLeft());
        dialogs.answer({false});
        ui->j1->click();
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts()[0].rfind(question, 0), 0u) << dialogs.texts()[0];
        EXPECT_NE(dialogs.texts()[0].find("cele 6 luni"), std::string::npos);
        EXPECT_TRUE(dm().tConcediiMedicale.field("sumacma").isNull());
        EXPECT_TRUE(proposed.empty());
        dialogs.answer({false});
        ui->Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialogs.texts().size(), 2u);
    dm().tConcediiMedicale.cancel();

    // yes: the base window with the six months of August 2025 to January 2026, the days and
    // income typed there, the amounts priced from them: 18 000 lei / 120 days = 150 lei a day,
    // 5 employer's days x 150 x 65 % = 487.50, 488 lei; 4 days of the fund 390 lei
    dialogs.clear();
    appendCertificate();
    result = rr::test::runModal(form, [&] {
        ui->data1->setDate(QDate(2026, 2, 2));
        ui->JvDBDateTimePicker2->setDate(QDate(2026, 2, 13));
        ASSERT_TRUE(form.EndDateLeft());
        dialogs.answer({true});
        ui->j1->click();
        EXPECT_EQ(proposed, (std::vector<std::string>{"1/2026", "12/2025", "11/2025", "10/2025", "9/2025", "8/2025"}));
        EXPECT_EQ(form.medieCalcul, rr::Decimal::fromInt(150));
        EXPECT_FALSE(ui->Label15->isVisible());
        EXPECT_EQ(splitShown(form), "1/5/4/0/0");
        EXPECT_EQ(ui->DBEdit9->text(), "488");
        EXPECT_EQ(ui->DBEdit10->text(), "390");
        ui->Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialogs.texts().size(), 1u) << "only the question of the base";
    EXPECT_EQ(co().scalar("select zc1 || '/' || bazacm1 || ' ' || luna6 || '/' || anul6 from :schema.bazacalcul where idpers = $1",
                          {people[0]}),
              "20/3000 8/2025");
    dm().tConcediiMedicale.cancel();
}
