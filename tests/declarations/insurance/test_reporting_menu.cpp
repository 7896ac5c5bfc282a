// The reporting menu and the unemployment declaration form as a payroll clerk's own server
// role, offscreen: the commands built and those left for later, the hot keys, F11 and Esc; the
// form's subsidies stored in the month's row, its save into a chosen folder read back, each
// window photographed.

#include "declarations/insurance/ui/TfConcediiRectificate.h"
#include "declarations/insurance/ui/TfPersRec.h"
#include "declarations/insurance/ui/TfRectificativa.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/insurance/ui/TfSomaj.h"

#include "declarations/insurance/UnemploymentAnnexes.h"

#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"
#include "declarations/checks/ValidCodes.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "ground/ui/BaseDialog.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include <filesystem>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class ReportingWindows : public CompanyWindowTest {};
} // namespace

TEST_F(ReportingWindows, MenuButtonsHotKeysF11AndEsc)
{
    int somaj = 0, f11 = 0, decl = 0;
    TfRaportari::Openers o;
    o.somaj = [&] { ++somaj; };
    o.declUnica = [&] { ++decl; };
    o.meniuPersonal = [&] { ++f11; };
    TfRaportari menu(o);
    const char* captions[] = {"Somaj (A.J.O.F.M.)", "Pensii(C.N.P.A.S.)", "Sanatate (C.A.S.S.)", "I.T.M.", "Rectificari",
                              "Fise fiscale / Declaratia 205", "Cumul", "Declaratia 100/102", "Declaratie unica 112"};
    ASSERT_EQ(menu.buttons().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        rr::TVeskoButton* b = menu.button(QString::number(i + 1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->caption(), QString(captions[i]));
        EXPECT_EQ(b->isEnabled(), i == 0 || i == 8) << captions[i];
    }
    runModal(menu, [&] {
        screenshot(menu, "reporting_menu");
        QTest::keyClick(&menu, Qt::Key_1);
        QTest::keyClick(&menu, Qt::Key_9);
        QTest::keyClick(&menu, Qt::Key_8);   // disabled: nothing
        QTest::keyClick(&menu, Qt::Key_F11);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(somaj, 1);
    EXPECT_EQ(decl, 1);
    EXPECT_EQ(f11, 1);
}

TEST_F(ReportingWindows, DeclarationFormStoresSubsidiesAndSavesTheFiles)
{
    co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
              "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
              "update :schema.parametri set zilelucratoare = 23, salminim = 600, procentsomajangajator = 0.5, "
              "procentgarantare = 0.25, procentsomajangajat = 0.5, caen = '6201' where luna = 1 and anul = 2021;");
    dm().setWorkingMonth(1, 2021);
    co().addPayCompany();
    MakeCodesValid(co());   // the declarations refuse codes failing their check digit
    co().exec("update :schema.casesanatate set sediu = (id = (select min(id) from :schema.casesanatate));");
    co().setupDb().execParams("update public.scheme_salarii set cui = '1234567', numefirma = 'ALFA', c1 = 'RO49AAAA1B31007593840000', b1 = 'BANCA' where id = $1", {dm().idFirma});
    const fs::path out = fs::path(co().folder()) / "somaj";
    fs::remove_all(out);
    fs::create_directories(out);
    TfSomaj form(dm());
    int previews = 0;
    std::string annex2, fifth;
    form.preview = [&](rr::preview::Report& r) {
        ++previews;
        if (r.name() == "qCap1") {
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / "unemployment_annex1_run.pdf";
            r.writePdf(pdf.string());
            // the line of the fifth person, its words from left to right
            std::vector<PdfWord> words = pdfWords(pdf, 1);
            const auto at = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "NUME5"; });
            if (at != words.end()) {
                const double y = at->y;
                std::vector<PdfWord> line;
                for (const PdfWord& w : words)
                    if (std::abs(w.y - y) < 1) line.push_back(w);
                std::sort(line.begin(), line.end(), [](const PdfWord& l, const PdfWord& m) { return l.x < m.x; });
                for (const PdfWord& w : line) fifth += w.text + " ";
            }
        }
        if (r.name() == "qCap2") {
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / "unemployment_annex2.pdf";
            r.writePdf(pdf.string());
            annex2 = pdfText(pdf);
        }
    };
    form.templateFolder = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string();
    form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
    runModal(form, [&] {
        EXPECT_TRUE(form.JvXPButton1->isEnabled());
        EXPECT_FALSE(form.cbsomajtehnic->isVisible());  // 01/2021
        form.edits.at("sub80rec")->setText("12");
        form.edits.at("sub172res")->setText("4");
        screenshot(form, "unemployment_form");
        form.JvXPButton1Click();
        form.JvXPButton2Click();
        form.JvXPButton3Click();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvare incheiata cu succes!"});
    EXPECT_EQ(previews, 2);
    EXPECT_NE(annex2.find("RO49AAAA1B31007593840000"), std::string::npos) << annex2;
    // the fifth person worked half the month's 23 days (11, at 8 hours): NOL 184, NOEL 88, NOS 96
    EXPECT_NE(fifth.find(" 184 88 96 "), std::string::npos) << fifth;
    EXPECT_NE(annex2.find("DATE DESPRE ANGAJATOR - SUBVENTII, SCUTIRI SI REDUCERI"), std::string::npos);
    EXPECT_EQ(co().scalar("select sub80rec::text || '/' || sub172res::text || '/' || ssrr::text from :schema.cap2 where ld = 1 and ad = 2021"),
              "12/4/12");
    const auto two = ReadDbfFile(out / "cap2.dbf");
    ASSERT_EQ(two.records.size(), 1u);
    EXPECT_EQ(two.records[0].at("SUB80REC"), "12");
    EXPECT_EQ(two.records[0].at("SSRR"), "12");
    EXPECT_EQ(ReadDbfFile(out / "cap1.dbf").records.size(), std::size_t(co().count("cap1")));
}

TEST(UnemploymentAnnexes, AnnexOneOverThreePages)
{
    UnemploymentRun run;
    run.cap2 = {{"ld", 1}, {"ad", 2021}, {"cf", std::string("1234567")}, {"cnpa", std::string("0")}, {"den", std::string("S.C. ALFA S.R.L.")}};
    long long bc = 0;
    for (int i = 1; i <= 70; ++i) {
        Row r{{"nume", "PERSOANA" + std::to_string(i) + " X"}, {"cnp", std::to_string(1800101000000LL + i)}, {"tc", std::string("1")},
              {"nol", 168.0}, {"noel", 168.0}, {"nos", 0.0}, {"bc", (long long)(1000 + i)}, {"cid", 5LL}, {"ta", 1}};
        bc += 1000 + i;
        run.cap1.push_back(r);
    }
    TqCap1 report(run);
    fs::create_directories("screenshots");
    const fs::path pdf = fs::current_path() / "screenshots" / "unemployment_annex1.pdf";
    report.writePdf(pdf.string());
    EXPECT_EQ(pdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        std::string text;
        for (const PdfWord& w : pdfWords(pdf, page)) text += w.text + " ";
        EXPECT_NE(text.find("DECLARATIE"), std::string::npos) << page;
        EXPECT_NE(text.find("NOTA:Evidenta"), std::string::npos) << page;
        EXPECT_EQ(text.find("TOTAL") != std::string::npos, page == 3) << page;
    }
    const std::string all = pdfText(pdf);
    EXPECT_NE(all.find("PERSOANA70"), std::string::npos);
    EXPECT_NE(all.find(std::to_string(bc)), std::string::npos);
    EXPECT_NE(all.find("350"), std::string::npos);   // the contributions' sum
    // the lines numbered on over the pages
    std::string last;
    for (const PdfWord& w : pdfWords(pdf, 3)) last += w.text + " ";
    EXPECT_NE(last.find("70 PERSOANA70"), std::string::npos) << last;
}

TEST_F(ReportingWindows, MainWindowButtonOpensTheMenu)
{
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fRaportari, nullptr);
    EXPECT_TRUE(program.mainButton(4)->isEnabled());
    auto* picker = rr::reference::referenceForms().fSelSectie;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(fRaportari->button("5")->isEnabled());
    QString told;
    auto sink = rr::dialogAppearance().captionSink;
    rr::dialogAppearance().captionSink = [&](const QString& c) { told = c; };
    bool shown = false, pickerShown = false, filteredWhileAsked = false;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([](QWidget* w) { return w == fRaportari; }, [&](QWidget*) {
        shown = fRaportari->isVisible();
        screenshot(*fRaportari, "reporting_menu_main");
        // "Rectificari": the section chooser cancelled opens nothing further
        auto cancel = whenModal([&](QWidget* w) { return w == picker; }, [&](QWidget*) {
            pickerShown = true;
            filteredWhileAsked = dm().tPersonal.filtered();
            picker->reject();
        });
        QTest::keyClick(fRaportari, Qt::Key_5);
        QTest::keyClick(fRaportari, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    rr::dialogAppearance().captionSink = sink;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pickerShown);
    EXPECT_FALSE(filteredWhileAsked);
    EXPECT_FALSE(fPersRec->isVisible());
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    EXPECT_EQ(told, "Raportari");
}

TEST_F(ReportingWindows, RectificationPickerRecordAndLeaves)
{
    const long long section = co().addSection("SECTIA R");
    const std::vector<long long> people = co().addEmployees(section, 3);
    const long long other = co().addSection("SECTIA ALTA");
    co().addEmployees(other, 2);
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, dinaltaluna) values (" +
              std::to_string(people[0]) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) +
              ", 'CCMAJ', '123', false);");
    dm().tPersonal.refresh();
    TfConcediiRectificate leaves(dm());
    TfRectificativa record(dm(), &leaves);
    TfPersRec picker(dm(), &record);
    dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
    dm().tPersonal.setFiltered(true);
    runModal(picker, [&] {
        EXPECT_EQ(picker.DBLookupListBox1->rowCount(), 3);   // the section's employees only
        picker.DBLookupListBox1->selectRow(0);
        // "&>>" then "A&nuleaza": nothing written
        auto cancel = whenModal([&](QWidget* w) { return w == &record; }, [&](QWidget*) { record.b1->click(); });
        picker.b1Click();
        EXPECT_EQ(co().count("rectificari"), 0);
        // no declaration ticked: told, the dialog stays; then the medical leaves and accept
        auto fill = whenModal([&](QWidget* w) { return w == &record; }, [&](QWidget*) {
            record.DBEdit1->setText("ionescu");
            record.JvXPButton1Click();
            EXPECT_TRUE(record.isVisible());
            EXPECT_FALSE(record.JvXPButton2->isEnabled());
            record.DBCheckBox4->setChecked(true);
            EXPECT_TRUE(record.JvXPButton2->isEnabled());
            record.DBCheckBox1->setChecked(true);
            record.JvDBComboBox1->setCurrentIndex(3);   // "C"
            screenshot(record, "rectification_record");
            auto choose = whenModal([&](QWidget* w) { return w == &leaves; }, [&](QWidget*) {
                ASSERT_EQ(leaves.JvDBGrid1->rowCount(), 1);
                static_cast<QCheckBox*>(leaves.JvDBGrid1->cellWidget(0, 2))->setChecked(true);
                static_cast<QComboBox*>(leaves.JvDBGrid1->cellWidget(0, 3))->setCurrentText("A");
                screenshot(leaves, "rectification_leaves");
                leaves.JvXPButton1Click();
            });
            record.JvXPButton2Click();
            record.JvXPButton1Click();
        });
        picker.b1Click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Bifati cel putin o declaratie pentru rectificare!"});
        EXPECT_EQ(picker.DBLookupListBox2->rowCount(), 1);
        // "&>>" again on the same person opens the same row
        auto again = whenModal([&](QWidget* w) { return w == &record; }, [&](QWidget*) {
            EXPECT_EQ(record.DBEdit1->text(), "IONESCU");
            EXPECT_TRUE(record.DBCheckBox1->isChecked());
            record.DBCheckBox5->setChecked(true);
            record.JvXPButton1Click();
        });
        picker.b1Click();
        EXPECT_EQ(picker.DBLookupListBox2->rowCount(), 1);
        screenshot(picker, "rectification_picker");
        QTest::keyClick(picker.DBLookupListBox2, Qt::Key_Escape);
    });
    dm().tPersonal.setFiltered(false);
    dm().tPersonal.setFilter({});
    EXPECT_EQ(co().scalar("select tipm || rectsomaj::text || rectfiscala::text || numevechi from :schema.rectificari"),
              "Ctruetrue" "IONESCU");
    EXPECT_EQ(co().scalar("select rectificare::text || tipm from :schema.concediimedicale"), "trueA");
    // "&<<" clears the marks and deletes the row
    runModal(picker, [&] {
        picker.DBLookupListBox2->selectRow(0);
        picker.JvXPButton1Click();
        EXPECT_EQ(picker.DBLookupListBox2->rowCount(), 0);
        picker.JvXPButton1Click();   // nothing left: nothing happens
        picker.reject();
    });
    EXPECT_EQ(co().count("rectificari"), 0);
    EXPECT_EQ(co().scalar("select rectificare::text from :schema.concediimedicale"), "false");
}

TEST_F(ReportingWindows, DeclarationFormKeysAndTheTechnicalUnemploymentBox)
{
    struct Case {
        int luna, anul;
        bool shown;
    } cases[] = {{3, 2009, true}, {7, 2009, true}, {2, 2009, false}, {8, 2009, false}, {3, 2010, false}};
    TfSomaj form(dm());
    for (const Case& c : cases) {
        dm().setWorkingMonth(c.luna, c.anul);
        runModal(form, [&] {
            EXPECT_EQ(form.cbsomajtehnic->isVisible(), c.shown) << c.luna << "/" << c.anul;
            form.reject();
        });
        // opening a month without its row made the row
        EXPECT_EQ(co().count("cap2", "ld = " + std::to_string(c.luna) + " and ad = " + std::to_string(c.anul)), 1);
    }
    dm().setWorkingMonth(1, 2021);
    runModal(form, [&] {
        EXPECT_TRUE(form.edits.at("sub80rec")->hasFocus());
        // Enter moves on in tab order: the last edit of the left box, then the right box
        form.edits.at("sub172res")->setFocus();
        QTest::keyClick(form.edits.at("sub172res"), Qt::Key_Return);
        EXPECT_TRUE(form.edits.at("sc80144rec")->hasFocus());
        form.edits.at("sc80144rec")->setText("33");
        // Esc closes the form and stores the row
        QTest::keyClick(form.edits.at("sc80144rec"), Qt::Key_Escape);
    });
    EXPECT_EQ(co().scalar("select sc80144rec::text from :schema.cap2 where ld = 1 and ad = 2021"), "33");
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

TEST_F(ReportingWindows, TabOrderOfTheDeclarationAndRectificationForms)
{
    TfSomaj form(dm());
    std::vector<QWidget*> somaj;
    for (const char* column : {"sub80rec", "sub80res", "sub85rec", "sub85res", "sub58rec", "sub58res", "sub116rec", "sub116res",
                               "red9394rec", "red9394res", "sub17arec", "sub17ares", "sub17brec", "sub17bres", "sub172rec",
                               "sub172res", "sc80144rec", "sc80144res", "sc85144rec", "sc85144res"})
        somaj.push_back(form.edits.at(column));
    for (QWidget* w : std::initializer_list<QWidget*>{form.cb, form.JvXPButton1, form.JvXPButton2, form.JvXPButton3,
                                                      form.cbsomajtehnic, form.JvgButton1})
        somaj.push_back(w);
    EXPECT_EQ(InTabOrder(form, somaj), somaj);

    TfConcediiRectificate leaves(dm());
    const std::vector<QWidget*> leavesOrder{leaves.JvDBGrid1, leaves.JvXPButton1};
    EXPECT_EQ(InTabOrder(leaves, leavesOrder), leavesOrder);
    TfRectificativa record(dm(), &leaves);
    const std::vector<QWidget*> recordOrder{record.DBEdit1,      record.DBEdit3,      record.DBEdit2,      record.JvDBComboBox1,
                                            record.DBCheckBox1,  record.DBCheckBox2,  record.DBCheckBox3,  record.DBCheckBox4,
                                            record.DBCheckBox5,  record.JvXPButton2,  record.JvXPButton1,  record.b1};
    EXPECT_EQ(InTabOrder(record, recordOrder), recordOrder);
    TfPersRec picker(dm(), &record);
    const std::vector<QWidget*> pickerOrder{picker.DBLookupListBox1, picker.b1, picker.JvXPButton1, picker.j4,
                                            picker.DBLookupListBox2};
    EXPECT_EQ(InTabOrder(picker, pickerOrder), pickerOrder);
}
