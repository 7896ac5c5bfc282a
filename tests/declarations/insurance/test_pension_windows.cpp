// The pension declaration form and the labour-inspectorate dialog as a payroll clerk's own
// server role, offscreen: the indemnities typed into the month's row, the three types saved
// into a chosen folder and read back by python3-dbfread, the annexes previewed; the
// commission of the month, the IM line of two companies saved into one folder, the printed
// form read back by pdftotext; the reporting menu's two buttons; each window photographed.

#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfDecItm.h"
#include "declarations/insurance/ui/TfPensii.h"
#include "declarations/insurance/ui/TfRaportari.h"

#include "InsuranceTesting.h"

#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"
#include "declarations/checks/ValidCodes.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/ReferenceForms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class PensionWindows : public CompanyWindowTest {
protected:
    void month()
    {
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 20, salminim = 2300, procentcasangajator = 19.5, "
                  "procentfambp = 0.4, procentcci = 0.85, procentcassangajat = 5.5, procentcomisionitm = 0.75, caen = '6201' "
                  "where luna = 1 and anul = 2021;"
                  "insert into :schema.judete (nume, cod) select 'CLUJ', '12' where not exists "
                  "(select 1 from :schema.judete where nume = 'CLUJ');");
        dm().setWorkingMonth(1, 2021);
        co().addPayCompany();
        co().addConventionPersons();
        MakeCodesValid(co());   // the declarations refuse codes failing their check digit
        co().exec("update :schema.casesanatate set sediu = (id = (select min(id) from :schema.casesanatate));");
        co().setupDb().execParams("update public.scheme_salarii set cui = '1234565', numefirma = 'ALFA', prefix = 1, sufix = 1, "
                                  "registrucomertului = 'J12/345/2010', judet = 'CLUJ', sector = 0, localitate = 'CLUJ' "
                                  "where id = $1",
                                  {dm().idFirma});
    }
    fs::path folder(const std::string& name) { return rr::test::insurance::EmptyFolder(co(), name); }
};
} // namespace

TEST_F(PensionWindows, TheFormSavesEachTypeAndPrintsTheAnnexes)
{
    month();
    const fs::path out = folder("pensii");
    TfPensii form(dm());
    form.templateFolder = rr::test::insurance::Templates();
    form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
    std::vector<std::string> previewed;
    std::string annex12;
    form.preview = [&](rr::preview::Report& r) {
        previewed.push_back(r.name());
        if (r.name() == "qrAnexa12") {
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / "pension_form_annex12.pdf";
            r.writePdf(pdf.string());
            annex12 = pdfText(pdf);
        }
    };
    std::vector<std::string> types;
    runModal(form, [&] {
        // the month's row was made with its indemnities at 0
        EXPECT_EQ(form.edits.at("nrcazit")->text(), "0");
        EXPECT_TRUE(form.edits.at("nrcazit")->hasFocus());
        form.edits.at("sumait")->setText("200");
        form.edits.at("nrcazit")->setText("1");
        screenshot(form, "pension_form");
        form.JvXPButton1Click();
        form.JvXPButton2Click();
        form.JvXPButton3Click();
        types.push_back(ReadDbfFile(out / "a12.dbf").records.at(0).at("RJ"));
        form.rg1[1]->setChecked(true);
        form.JvXPButton3Click();
        types.push_back(ReadDbfFile(out / "a12.dbf").records.at(0).at("RJ"));
        form.rg1[2]->setChecked(true);
        form.JvXPButton3Click();
        types.push_back(ReadDbfFile(out / "a12.dbf").records.at(0).at("RJ"));
        EXPECT_EQ(ReadDbfFile(out / "a11.dbf").records.size(),
                  std::size_t(std::stoll(co().scalar("select count(*) from " + co().prefix() + "calcul_stat_dda(1, 2021) where cas > 0"))));
        // the normal type again, corrective: the persons to rectify only, "R" on the employer's record
        co().exec("insert into :schema.rectificari (idpers, tipm, rectpensii) select min(id), 'M', true from :schema.personal;");
        form.rg1[0]->setChecked(true);
        form.cb->setChecked(true);
        form.JvXPButton3Click();
        EXPECT_EQ(ReadDbfFile(out / "a11.dbf").records.size(), 1u);
        EXPECT_EQ(ReadDbfFile(out / "a11.dbf").records.at(0).at("TIPR"), "M");
        EXPECT_EQ(ReadDbfFile(out / "a12.dbf").records.at(0).at("TIPD"), "R");
        form.cb->setChecked(false);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(4, "Salvare incheiata cu succes!"));
    EXPECT_EQ(previewed, (std::vector<std::string>{"qrAnexa11", "qrAnexa12"}));
    EXPECT_EQ(types, (std::vector<std::string>{"J12", "*12", "$12"}));
    EXPECT_NE(annex12.find("ANEXA 1.2 / FATA"), std::string::npos);
    EXPECT_NE(annex12.find("J12/345/2010"), std::string::npos);
    EXPECT_EQ(co().scalar("select nrcazit::text || '/' || sumait::text from :schema.a12 where ln = 1 and an = 2021"), "1/200");
    // the last run, normal: the contribution on the typed FAAMBP amount, 200 x 0.85 %
    EXPECT_EQ(co().scalar("select contr_cm::text from :schema.a12 where ln = 1 and an = 2021"), "2");
    EXPECT_EQ(ReadDbfFile(out / "a12.dbf").records.at(0).at("SUMAIT"), "200");
}

TEST_F(PensionWindows, TheCommissionOfTwoCompaniesIntoOneFolderAndTheForm)
{
    month();
    const fs::path out = folder("itm");
    auto other = co().addSecondCompany("itm_doi");
    other->exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                "update :schema.parametri set zilelucratoare = 20, procentcomisionitm = 0.25 where luna = 1 and anul = 2021;"
                "insert into :schema.judete (nume, cod) values ('CLUJ', '12');");
    other->dm().setWorkingMonth(1, 2021);
    other->addPayCompany({1, 3});
    other->setupDb().execParams("update public.scheme_salarii set cui = '7654321', numefirma = 'BETA', prefix = 1, sufix = 2, "
                                "judet = 'CLUJ', sector = 3 where id = $1",
                                {other->dm().idFirma});
    std::string printed;
    for (int round = 0; round < 2; ++round) {
        for (rr::data::Tdm* d : {&dm(), &other->dm()}) {
            TfDecItm form(*d);
            form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
            form.preview = [&](rr::preview::Report& r) {
                fs::create_directories("screenshots");
                const fs::path pdf = fs::current_path() / "screenshots" / "itm_dialog_form.pdf";
                r.writePdf(pdf.string());
                printed = pdfText(pdf);
            };
            runModal(form, [&] {
                EXPECT_FALSE(form.m1->text().isEmpty());
                EXPECT_EQ(form.m3->text(), form.m4->text());
                if (round == 1 && d == &dm()) {
                    form.cb->setChecked(true);
                    form.m4->setText("1");
                    screenshot(form, "itm_dialog");
                    form.JvXPButton1Click();
                }
                form.JvXPButton2Click();
                form.reject();
            });
        }
    }
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(4, "Salvare incheiata cu succes!"));
    std::ifstream in(out / "IM202101.txt", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << file;
    EXPECT_EQ(file.rfind("\"01\",\"2021\",1234565,1,\"ALFA\"", 0), 0u) << file;
    EXPECT_NE(file.find("\r\n\"01\",\"2021\",7654321,1,\"BETA\",2,\"12\",\"\",3,"), std::string::npos) << file;
    EXPECT_NE(file.find(",1,0,"), std::string::npos);   // the first company's rectifying line at 0.75 %
    EXPECT_NE(printed.find("Rectificativa"), std::string::npos) << printed;
    EXPECT_NE(printed.find("S.C. ALFA S.R.L."), std::string::npos) << printed;   // pdftotext joins the blanks
}

TEST_F(PensionWindows, ARefusedLineIsNotSaved)
{
    month();
    co().setupDb().execParams("update public.scheme_salarii set numefirma = 'ALFA, BETA' where id = $1", {dm().idFirma});
    const fs::path out = folder("refuz");
    TfDecItm form(dm());
    form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
    runModal(form, [&] {
        form.JvXPButton2Click();
        form.m1->setText("");
        form.JvXPButton2Click();
        form.reject();
    });
    ASSERT_EQ(dialogs.texts().size(), 4u);
    EXPECT_NE(dialogs.texts()[0].find("'denumire'"), std::string::npos);
    EXPECT_EQ(dialogs.texts()[1], "Salvarea nu poate fi efectuata!.");
    EXPECT_EQ(dialogs.texts()[3], "Salvarea nu poate fi efectuata!.");
    EXPECT_FALSE(fs::exists(out / "IM202101.txt"));
}

TEST_F(PensionWindows, MainWindowMenuOpensBothForms)
{
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fRaportari, nullptr);
    ASSERT_NE(fPensii, nullptr);
    ASSERT_NE(fDecItm, nullptr);
    EXPECT_TRUE(fRaportari->button("2")->isEnabled());
    EXPECT_TRUE(fRaportari->button("4")->isEnabled());
    bool pensii = false, itm = false;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([](QWidget* w) { return w == fRaportari; }, [&](QWidget*) {
        auto a = whenModal([&](QWidget* w) { return w == fPensii; }, [&](QWidget*) {
            pensii = true;
            fPensii->reject();
        });
        auto b = whenModal([&](QWidget* w) { return w == fDecItm; }, [&](QWidget*) {
            itm = true;
            screenshot(*fDecItm, "itm_from_menu");
            fDecItm->reject();
        });
        QTest::keyClick(fRaportari, Qt::Key_2);
        fRaportari->activateWindow();
        settle();
        QTest::keyClick(fRaportari, Qt::Key_4);
        QTest::keyClick(fRaportari, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    EXPECT_TRUE(pensii);
    EXPECT_TRUE(itm);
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

TEST_F(PensionWindows, TabOrderAndAnAmountKeptOnEsc)
{
    TfPensii form(dm());
    std::vector<QWidget*> order;
    for (const char* c : {"nrcazit", "nrppit", "sumait", "tsumait", "nrcaztt", "nrpptt", "sumatt", "tsumatt", "nrcazrt", "nrpprt",
                          "sumart", "tsumart", "nrcazcc", "nrppcc", "sumacc", "tsumacc"})
        order.push_back(form.edits.at(c));
    for (QWidget* w : std::initializer_list<QWidget*>{form.JvXPButton1, form.JvXPButton2, form.JvXPButton3, form.cb})
        order.push_back(w);
    EXPECT_EQ(InTabOrder(form, order), order);
    TfDecItm itm(dm());
    const std::vector<QWidget*> itmOrder{itm.m1, itm.m2, itm.m3, itm.m4, itm.cb, itm.JvXPButton1, itm.JvXPButton2};
    EXPECT_EQ(InTabOrder(itm, itmOrder), itmOrder);
    // an amount typed and the form closed with Esc: stored in the month's row
    runModal(form, [&] {
        form.edits.at("tsumacc")->setText("77");
        QTest::keyClick(form.edits.at("tsumacc"), Qt::Key_Escape);
    });
    EXPECT_EQ(co().scalar("select tsumacc::text from :schema.a12 where ln = $1 and an = $2", {dm().lunaCurenta, dm().anulCurent}),
              "77");
    // a text that is not a whole number is refused and the form stays
    runModal(form, [&] {
        form.edits.at("nrppcc")->setText("1a");
        form.JvXPButton1Click();
        EXPECT_TRUE(form.isVisible());
        form.edits.at("nrppcc")->setText("0");
        form.reject();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Introduceti doar valori intregi !!!"});
}
