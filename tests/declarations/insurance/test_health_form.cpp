// The health declaration form as a payroll clerk's own server role, offscreen: opened from the
// reporting menu of the main window; a house's sums corrected and carried into annex 3c; the
// payment orders added, changed and deleted after two questions; the three modes and their
// keys; the amount to recover checked and stored in the month's parameters when the form
// closes; the corrective box; the six files of the chosen house saved and read back; each
// window photographed.

#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/insurance/ui/TfSanatate.h"

#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"
#include "declarations/checks/ValidCodes.h"

#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "reference/ReferenceForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class HealthForm : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 20, salminim = 2300, procentcci = 0.85, "
                  "procentcassangajat = 10, procentcassangajator = 0, cciant = 40, caen = '6201' where luna = 1 and anul = 2021;");
        dm().setWorkingMonth(1, 2021);
        if (co().count("personal") == 0) {
            co().addPayCompany();
            MakeCodesValid(co());   // the declarations refuse codes failing their check digit
        }
        co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ'), sdla = 0, svla = 0, sdta = 0, svta = 0, "
                  "casigvirat = true;"
                  "update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = 'CJ');"
                  "delete from :schema.opsanatate;");
        co().setupDb().execParams("update public.scheme_salarii set cui = '123', numefirma = 'ALFA', "
                                  "registrucomertului = 'J12/345/2010' where id = $1",
                                  {dm().idFirma});
    }
    int rowOf(TfSanatate& form, const std::string& abreviere)
    {
        for (int i = 0; i < form.dbg_case->rowCount(); ++i)
            if (form.dbg_case->item(i, 1)->text().toStdString() == abreviere) return i;
        return -1;
    }
};

bool TempTable(rr::data::Tdm& dm, const char* name)
{
    return dm.db.exec(std::string("select to_regclass('pg_temp.") + name + "') is not null").text(0, 0) == "t";
}

} // namespace

TEST_F(HealthForm, OpenedFromTheReportingMenu)
{
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fRaportari, nullptr);
    ASSERT_NE(fSanatate, nullptr);
    EXPECT_TRUE(fRaportari->button("3")->isEnabled());
    bool shown = false;
    int houses = 0;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([](QWidget* w) { return w == fRaportari; }, [&](QWidget*) {
        auto open = whenModal([&](QWidget* w) { return w == fSanatate; }, [&](QWidget*) {
            shown = true;
            houses = fSanatate->dbg_case->rowCount();
            screenshot(*fSanatate, "health_form");
            QTest::keyClick(fSanatate->dbg_case, Qt::Key_Escape);
        });
        QTest::keyClick(fRaportari, Qt::Key_3);
        QTest::keyClick(fRaportari, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(houses, co().count("casesanatate"));
    EXPECT_EQ(co().count("cm1"), 1);
    EXPECT_FALSE(TempTable(dm(), "tabela_an1"));   // dropped when the form closed
}

TEST_F(HealthForm, SumsOfAHouseCarriedIntoAnnex3c)
{
    TfSanatate form(dm());
    runModal(form, [&] {
        EXPECT_EQ(form.Edit1->text(), "40");
        EXPECT_TRUE(TempTable(dm(), "tabela_an1"));
        EXPECT_FALSE(form.Pcas1->isEnabled());
        EXPECT_FALSE(form.Pop1->isEnabled());
        for (QPushButton* b : {form.j7, form.j8, form.j9, form.j10, form.j11, form.j12, form.JvXPButton1, form.JvXPButton2,
                               form.JvXPButton3, form.JvXPButton4})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(form.JvXPButton5->isEnabled());
        const int cj = rowOf(form, "CJ");
        ASSERT_GE(cj, 0);
        form.dbg_case->selectRow(cj);
        form.dbg_case->setCurrentCell(cj, 0);
        EXPECT_EQ(form.dbl1->currentIndex(), cj);   // the house list follows the grid
        // Enter in the grid opens the sums
        form.dbg_case->setFocus();
        QTest::keyClick(form.dbg_case, Qt::Key_Return);
        EXPECT_TRUE(form.Pcas1->isEnabled());
        EXPECT_FALSE(form.dbg_case->isEnabled());
        EXPECT_FALSE(form.dbl1->isEnabled());
        EXPECT_FALSE(form.cb->isEnabled());
        EXPECT_FALSE(form.Edit1->isEnabled());
        EXPECT_FALSE(form.Pop->isEnabled());
        EXPECT_FALSE(form.Pbut->isEnabled());
        EXPECT_TRUE(form.DBEdit5->hasFocus());
        screenshot(form, "health_form_sums");
        // Esc leaves them as they were
        form.DBEdit5->setText("999");
        QTest::keyClick(form.DBEdit5, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Pcas1->isEnabled());
        EXPECT_TRUE(form.dbg_case->hasFocus());
        EXPECT_EQ(co().scalar("select sdla from :schema.casesanatate where abreviere = 'CJ'"), "0");
        // typed and saved: the house and its row of annex 3c
        form.dbg_case->setCurrentCell(cj, 0);
        form.b1Click();
        form.DBEdit4->setText("100");
        form.DBEdit5->setText("200");
        form.DBEdit6->setText("x");
        form.DBEdit7->setText("150");
        form.DBCheckBox1->setChecked(false);
        form.j2Click();   // not a number: said, still editing
        EXPECT_TRUE(form.Pcas1->isEnabled());
        form.DBEdit6->setText("50");
        form.j2Click();
        EXPECT_FALSE(form.Pcas1->isEnabled());
        EXPECT_EQ(form.dbg_case->currentRow(), 0);   // the grid back at its first row
        // a house made after the computation has no line in annex 3c: its sums are kept, the
        // annex is left as it is
        const std::string annex = co().scalar("select string_agg(row(x.*)::text, ',' order by id) from :schema.a3c x");
        co().exec("insert into :schema.casesanatate (denumire, abreviere, casigvirat) values ('AAA CASA NOUA', 'NOU', true);");
        form.b1Click();
        form.j2Click();   // the list read again: the new house first
        ASSERT_EQ(form.dbg_case->item(0, 1)->text(), "NOU");
        form.b1Click();
        form.DBEdit5->setText("77");
        form.j2Click();
        EXPECT_EQ(co().scalar("select sdla from :schema.casesanatate where abreviere = 'NOU'"), "77");
        EXPECT_EQ(co().scalar("select string_agg(row(x.*)::text, ',' order by id) from :schema.a3c x"), annex);
        // Enter in the house list goes to "Listeaza toate formularele"
        form.dbl1->setFocus();
        QTest::keyClick(form.dbl1, Qt::Key_Return);
        EXPECT_TRUE(form.j7->hasFocus());
        form.reject();
    });
    co().exec("delete from :schema.casesanatate where abreviere = 'NOU';");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Introduceti doar valori intregi !!!"});
    EXPECT_EQ(co().scalar("select sdta || '/' || sdla || '/' || svta || '/' || svla || '/' || casigvirat from "
                          ":schema.casesanatate where abreviere = 'CJ'"),
              "100/200/50/150/false");
    EXPECT_EQ(co().scalar("select sdla || '/' || svta || '/' || svt_asig from :schema.a3c where cas_asig = 'CJ'"), "300/200/0");
}

TEST_F(HealthForm, PaymentOrdersAddedChangedAndDeletedAfterTwoQuestions)
{
    TfSanatate form(dm());
    runModal(form, [&] {
        form.dbg_ordine->setFocus();
        QTest::keyClick(form.dbg_ordine, Qt::Key_Insert);
        EXPECT_TRUE(form.Pop1->isEnabled());
        EXPECT_FALSE(form.Pcas->isEnabled());
        EXPECT_FALSE(form.Pbut->isEnabled());
        EXPECT_FALSE(form.j3->isEnabled());
        EXPECT_TRUE(form.DBEdit1->hasFocus());
        form.DBEdit1->setText("101");
        form.DBEdit2->setText("10.02.2021");
        form.DBEdit3->setText("1200.50");
        form.JvDBComboBox1->setCurrentIndex(0);
        screenshot(form, "health_form_order");
        form.j6Click();
        EXPECT_FALSE(form.Pop1->isEnabled());
        form.j3Click();
        form.DBEdit1->setText("102");
        form.DBEdit2->setText("2021-02-11");
        form.JvDBComboBox1->setCurrentIndex(2);
        form.j6Click();
        ASSERT_EQ(form.dbg_ordine->rowCount(), 2);
        EXPECT_EQ(form.dbg_ordine->item(0, 1)->text(), "10.02.2021");
        // Enter changes the current order; Esc in its edits leaves it
        form.dbg_ordine->setCurrentCell(1, 0);
        QTest::keyClick(form.dbg_ordine, Qt::Key_Return);
        EXPECT_EQ(form.DBEdit1->text(), "102");
        EXPECT_EQ(form.JvDBComboBox1->currentIndex(), 2);
        form.DBEdit1->setText("999");
        QTest::keyClick(form.DBEdit1, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Pop1->isEnabled());
        form.dbg_ordine->setCurrentCell(1, 0);
        form.j4Click();
        form.DBEdit3->setText("35");
        form.j6Click();
        // delete: Cancel at the second question keeps it, two OKs delete it
        dialogs.answer({true, false});
        form.dbg_ordine->setCurrentCell(0, 0);
        QTest::keyClick(form.dbg_ordine, Qt::Key_Delete);
        EXPECT_EQ(form.dbg_ordine->rowCount(), 2);
        dialogs.answer({false});
        form.j5Click();
        EXPECT_EQ(form.dbg_ordine->rowCount(), 2);
        dialogs.answer({true, true});
        form.dbg_ordine->setCurrentCell(0, 0);
        form.j5Click();
        EXPECT_EQ(form.dbg_ordine->rowCount(), 1);
        form.closeButton->click();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                                         "Doriti stergerea inregistrarii curente?",
                                                         "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(co().scalar("select nrop || '/' || dataop || '/' || valop || '/' || tippl from :schema.opsanatate"),
              "102/2021-02-11/35/CIM");
}

TEST_F(HealthForm, AmountToRecoverCorrectiveBoxAndTheFiles)
{
    const fs::path out = fs::path(co().folder()) / "sanatate_form";
    fs::remove_all(out);
    fs::create_directories(out);
    co().exec("insert into :schema.opsanatate (tippl, nrop, dataop, valop) values ('CU', '7', '2021-02-10', 10);");
    TfSanatate form(dm());
    form.templateFolder = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string();
    bool cancel = true;
    form.askFolder = [&]() -> std::optional<std::string> {
        if (cancel) return std::nullopt;
        return out.string();
    };
    runModal(form, [&] {
        EXPECT_EQ(co().scalar("select tot_anter || '/' || tipd from :schema.cm1"), "40/0");
        form.j13Click();   // the folder not chosen: nothing written, nothing said
        EXPECT_TRUE(fs::is_empty(out));
        cancel = false;
        form.Edit1->setText("12a");
        form.Edit1Exit();
        EXPECT_EQ(form.Edit1->text(), "0");
        form.Edit1->setText("250");
        form.cb->click();   // corrective: computed again with the amount typed
        ASSERT_NE(form.lastRun(), nullptr);
        EXPECT_EQ(co().scalar("select tot_anter || '/' || tipd from :schema.cm1"), "250/1");
        EXPECT_EQ(form.AmountToRecover, 250);
        form.dbg_case->setCurrentCell(rowOf(form, "CJ"), 0);
        form.j13Click();
        // a text that is not a number when the files are saved: said, and 0 taken
        form.Edit1->setText("x");
        form.j13Click();
        EXPECT_EQ(co().scalar("select tot_anter from :schema.cm1"), "0");
        form.Edit1->setText("300");
        QTest::keyClick(form.dbg_case, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Introduceti doar valori intregi !!!", "Salvare incheiata cu succes!",
                                                         "Introduceti doar valori intregi !!!",
                                                         "Salvare incheiata cu succes!"}));
    // typed and closed: the month keeps what was typed
    EXPECT_EQ(co().scalar("select cciant from :schema.parametri where luna = 1 and anul = 2021"), "300");
    EXPECT_FALSE(TempTable(dm(), "tabela_an1"));
    EXPECT_FALSE(TempTable(dm(), "tabela_an2"));
    const auto a = ReadDbfFile(out / "1a_0121_123.dbf");
    EXPECT_EQ((long long)a.records.size(), co().count("a3a"));
    EXPECT_EQ(ReadDbfFile(out / "a1_0121_123.dbf").records.at(0).at("TIPD"), "1");
    EXPECT_EQ(ReadDbfFile(out / "1c_0121_123.dbf").records.size(), std::size_t(co().count("casesanatate")));
    const auto pl = ReadDbfFile(out / "pl_0121_123.dbf");
    ASSERT_EQ(pl.records.size(), 1u);
    EXPECT_EQ(pl.records[0].at("NROP"), "7");
    EXPECT_EQ(pl.records[0].at("TIPPL"), "CU");
}

namespace {
// The given controls in the order Tab reaches them in their window.
std::vector<QWidget*> InTabOrder(QWidget& window, const std::vector<QWidget*>& controls)
{
    std::vector<QWidget*> order;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (std::find(controls.begin(), controls.end(), w) != controls.end()) order.push_back(w);
    return order;
}
} // namespace

TEST_F(HealthForm, TabOrder)
{
    TfSanatate form(dm());
    const std::vector<QWidget*> order{form.dbg_case,   form.b1,      form.DBEdit5, form.DBEdit7, form.DBEdit4,
                                      form.DBEdit6,    form.DBCheckBox1, form.j2, form.dbg_ordine, form.j3,
                                      form.j4,         form.j5,      form.DBEdit1, form.DBEdit2, form.DBEdit3,
                                      form.JvDBComboBox1, form.j6,   form.dbl1,    form.cb,      form.Edit1,
                                      form.j13,        form.closeButton};
    EXPECT_EQ(InTabOrder(form, order), order);
}

TEST_F(HealthForm, TheAnnexesPrintedOneAfterTheOtherAndTheCurrentHouse)
{
    co().exec("update :schema.casesanatate set sediu = (abreviere = 'B');");
    TfSanatate form(dm());
    std::vector<std::string> shown;
    std::vector<std::string> texts;
    std::vector<long long> houseAtPrint;
    form.preview = [&](rr::preview::Report& r) {
        shown.push_back(r.name());
        houseAtPrint.push_back(form.currentHouse());
        const fs::path pdf = fs::path(co().folder()) / ("health_" + r.name() + ".pdf");
        r.writePdf(pdf.string());
        texts.push_back(pdfText(pdf));
        EXPECT_TRUE(form.isVisible());
    };
    runModal(form, [&] {
        const int cj = rowOf(form, "CJ");
        ASSERT_GE(cj, 0);
        form.dbg_case->setCurrentCell(cj, 0);
        const long long cjId = form.currentHouse();
        // 2c leaves the house where it was
        form.j10->click();
        EXPECT_EQ(form.currentHouse(), cjId);
        ASSERT_EQ(shown, std::vector<std::string>{"qa3c"});
        // the amount typed reaches line K and the lines after it: computed again
        form.Edit1->setText("55");
        form.j11->click();
        EXPECT_EQ(form.AmountToRecover, 55);
        EXPECT_EQ(co().scalar("select tot_anter::text from :schema.cm1"), "55");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(texts[1].find("55"), std::string::npos);
        // the seat's house is current afterwards
        EXPECT_EQ(form.dbg_case->item(form.dbg_case->currentRow(), 1)->text(), "B");
        form.Edit1->setText("0");
        form.j11->click();
        EXPECT_EQ(co().scalar("select tot_anter::text from :schema.cm1"), "0");
        // every annex, in their order, 2a and 2b of the current house
        form.dbg_case->setCurrentCell(cj, 0);
        shown.clear();
        texts.clear();
        houseAtPrint.clear();
        form.j7->click();
        EXPECT_EQ(shown, (std::vector<std::string>{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2"}));
        ASSERT_EQ(houseAtPrint.size(), 5u);
        EXPECT_EQ(houseAtPrint[0], cjId);
        EXPECT_EQ(houseAtPrint[1], cjId);
        EXPECT_NE(houseAtPrint[3], cjId);   // the seat's
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_NE(texts[0].find("Anexa Nr.2a)"), std::string::npos);
        EXPECT_NE(texts[1].find("Anexa Nr.2b)"), std::string::npos);
        EXPECT_NE(texts[2].find("Anexa Nr.2c)"), std::string::npos);
        EXPECT_NE(texts[3].find("Anexa nr.1"), std::string::npos);
        EXPECT_NE(texts[4].find("Anexa nr.2"), std::string::npos);
        screenshot(form, "health_form_printed");
        form.reject();
    });
    co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ');");
}

namespace {
// Every file of the folder with its bytes, to see that nothing was written there.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}
} // namespace

TEST_F(HealthForm, TheContractItsAnnexesAndItsFilesOfTheCurrentHouse)
{
    co().exec("update :schema.casesanatate set nr_contract = 'C-9', data_contract = '2010-05-06', "
              "reprezentant = 'MUNTEANU DAN' where abreviere = 'CJ';");
    const fs::path install = fs::path(co().folder()) / "instalare_contract";
    fs::remove_all(install);
    fs::create_directories(install);
    fs::copy(fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data", install / "data", fs::copy_options::recursive);
    const auto before = Snapshot(install);
    TfSanatate form(dm());
    form.templateFolder = (install / "data").string();
    form.shortDateFormat = "d/M/yyyy";
    std::vector<std::string> shown, texts;
    form.preview = [&](rr::preview::Report& r) {
        shown.push_back(r.name());
        const fs::path pdf = fs::path(co().folder()) / ("contract_" + r.name() + ".pdf");
        r.writePdf(pdf.string());
        texts.push_back(pdfText(pdf));
    };
    const fs::path out = fs::path(co().folder()) / "contract_fisiere";
    fs::remove_all(out);
    fs::create_directories(out);
    int asked = 0;
    bool cancel = true;
    form.askFolder = [&]() -> std::optional<std::string> {
        ++asked;
        if (cancel) return std::nullopt;
        return out.string();
    };
    runModal(form, [&] {
        const int cj = rowOf(form, "CJ");
        ASSERT_GE(cj, 0);
        form.dbg_case->setCurrentCell(cj, 0);
        form.JvXPButton1->click();
        form.JvXPButton2->click();
        form.JvXPButton3->click();
        form.j7->click();   // the declaration's annexes too write nothing there
        form.dbg_case->setCurrentCell(cj, 0);
        EXPECT_EQ(shown, (std::vector<std::string>{"qContractSanatate", "qrAnexa1", "qrAnexa2", "qa3a", "qa3b", "qa3c",
                                                   "qcma1", "qcma2"}));
        ASSERT_EQ(texts.size(), 8u);
        EXPECT_NE(texts[0].find("MUNTEANU DAN"), std::string::npos);
        EXPECT_NE(texts[1].find("C-9 din 6/5/2010"), std::string::npos);
        EXPECT_NE(texts[1].find("Anexa 1 - pagina 1"), std::string::npos);
        EXPECT_NE(texts[2].find("Persoane coasigurate si copii*)"), std::string::npos);
        // the folder dialog cancelled: nothing written anywhere
        form.JvXPButton4->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(fs::is_empty(out));
        // saved twice: the three files replaced
        cancel = false;
        form.JvXPButton4->click();
        form.JvXPButton4->click();
        EXPECT_EQ(form.currentHouse(), std::stoll(co().scalar("select id::text from :schema.casesanatate where abreviere = 'CJ'")));
        form.reject();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Salvare incheiata cu succes!", "Salvare incheiata cu succes!"}));
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 3);
    const auto ca1 = rr::test::ReadDbfFile(out / "ca1_123.dbf");
    EXPECT_EQ((long long)ca1.records.size(), co().count("personal"));
    EXPECT_EQ(rr::test::ReadDbfFile(out / "contr_123.dbf").records.at(0).at("NRPERS_A1"), std::to_string(co().count("personal")));
    // nothing written beside the program by the prints and the saves
    EXPECT_EQ(Snapshot(install), before);
}

TEST_F(HealthForm, EveryPrintShownInTheProgramsPreview)
{
    TfSanatate form(dm());
    form.templateFolder = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string();
    rr::preview::TfVeskoPreview preview;
    std::vector<std::string> shown;
    form.preview = [&](rr::preview::Report& report) {
        QTimer::singleShot(0, &preview, [&] {
            rr::test::settle();
            // shown and laid out, not closed at once for want of rows
            if (preview.isVisible() && report.prepared() != nullptr && report.pageCount() > 0) shown.push_back(report.name());
            screenshot(preview, "TfVeskoPreview-" + report.name());
            preview.done(0);
        });
        rr::preview::PreviewReport(preview, report);
    };
    runModal(form, [&] {
        form.j7->click();
        for (QPushButton* b : {form.JvXPButton1, form.JvXPButton2, form.JvXPButton3}) b->click();
        form.reject();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2", "qContractSanatate", "qrAnexa1",
                                               "qrAnexa2"}))
        << ::testing::PrintToString(dialogs.texts());
}
