// The tax-card menu's yearly-return commands as a payroll clerk's own server role, offscreen:
// "Generare declaratia 205" (9) through the declarant dialog answered by the test (its edits
// filled from the signatory, or from the company's setting), the return written and validated
// by a fake validator, the PDF tool started; the error window's lines; a month other than 12
// and "Inchide" writing nothing; "Listare formular 205" (A) exported to PDF and read back with
// pdftotext. The dialog is photographed.

#include "declarations/d205/ui/TfDecl205.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/d112/ValidationTool.h"
#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfErori.h"
#include "declarations/d205/ui/D205Forms.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/taxcards/ui/TaxCardForms.h"
#include "reference/ReferenceForms.h"
#include "support/RunningProgram.h"

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"
#include "declarations/checks/ValidCodes.h"
#include "declarations/DeclarationChecks.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::declarations::taxcards;
using rr::declarations::d205::TfDecl205;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool isDecl(QWidget* w) { return qobject_cast<TfDecl205*>(w) != nullptr; }

// The clerk ticks every person the checks offer unticked (here the register's person without
// payments, whom the return lists) and goes on.
class TickEveryone : public rr::declarations::CheckReviewer {
public:
    bool review(rr::declarations::CheckList& list) override
    {
        ++reviews;
        for (auto& f : list.findings) {
            f.filed = true;
            if (f.kind == rr::declarations::CheckFinding::Kind::Refused) ADD_FAILURE() << rr::declarations::FindingLine(f);
        }
        return !list.refused();
    }
    int reviews = 0;
};

class D205Menu : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        reviewerGuard = std::make_unique<rr::declarations::CheckReviewerGuard>(&tickEveryone);
        dm().setWorkingMonth(12, 2016);
        install = fs::path(co().folder()) / "d205install";
        fs::remove_all(install);
        fs::create_directories(install / "data");
        fs::create_directories(install / "dist" / "config");
        for (const auto& e : fs::directory_iterator(RIRADUR_SOURCE_DIR "/dist/data"))
            if (e.path().filename().string().rfind("decl205", 0) == 0) fs::copy_file(e.path(), install / "data" / e.path().filename());
        writeFile(install / "dist" / "config" / "config.properties", "x=1\r\ntipDeclaratie=D112\r\ny=2\r\n");
        fake("ver_duf.sh", "cat \"$rec/verdict\" > \"$1/eroare.txt\"");
        fake("gen_du.sh", "true");
        writeFile(install / "app.ini", "[Configurari]\nVersiune Java=1.8\nDirector declaratia 205=" + (install / "implicit").string() + "\n");
        savedFolder = dm().installationFolder;
        dm().installationFolder = install.string();
        co().setupDb().execParams("update public.scheme_salarii set cui = 'RO1234567', numefirma = 'ALFA COM', prefix = 1, "
                                  "sufix = 1, telefon = '', email = '', luna = 1, anul = 2016 where id = $1",
                                  {dm().idFirma});
        dm().tMonitor.refresh();
        const long long s = co().addSection("A SECTIA");
        const long long boss = std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, functia, idcompartiment, idformatie) "
            "values ('POPESCU', 'ION', '1800101123451', " + std::to_string(s) + ", 'DIRECTOR', -1, -1) returning id"));
        co().exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(boss) + ", 1)");
        dm().responsabilDeclaratie = "{}";
        // The register: kinds with a text (sorted by it), kinds without (last), one not paid. Each
        // code distinct and with its check digit (the return's checks refuse any other).
        auto code = [](int tip) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "1700101%03d000", 10 + tip);
            return ValidCodeSql("'" + std::string(prefix) + "'");
        };
        auto person = [&](int tip, const char* nume, const char* prenume, int plata) {
            return co().scalar("insert into :schema.dda (tip, nume, prenume, cnp, tip_plata) values (" + std::to_string(tip) +
                               ", '" + nume + "', '" + prenume + "', " + code(tip) + ", " + std::to_string(plata) +
                               ") returning id");
        };
        auto pay = [&](const std::string& id, const char* baza, const char* imp) {
            co().exec("insert into :schema.sdda (idpers, luna, anul, venit, bazaimpozit, impozit) values (" + id + ", 3, 2016, 1, " +
                      baza + ", " + imp + ")");
        };
        pay(person(9, "DIVIDEND", "ANA", 2), "1000", "50");
        pay(person(11, "DOBANDA", "DAN", 1), "300", "48");
        pay(person(12, "ALTELE", "RADU", 3), "700", "70");
        pay(person(1, "CONVENTIE", "ION", 1), "2000", "200");
        person(10, "PREMIU", "FARA", 2);   // no payment
        pay(person(13, "BURSA", "VLAD", 2), "100", "10");
    }
    void TearDown() override
    {
        dm().installationFolder = savedFolder;
        CompanyWindowTest::TearDown();
    }
    void fake(const std::string& name, const std::string& body)
    {
        const fs::path p = install / name;
        writeFile(p, "#!/bin/sh\nrec='" + (install / "rec").string() + "'\nmkdir -p \"$rec\"\n: > \"$rec/" + name +
                         ".args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec/" + name + ".args\"; done\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }
    void verdict(const std::string& text)
    {
        fs::create_directories(install / "rec");
        writeFile(install / "rec" / "verdict", text);
    }

    // Answers the declarant dialog: checks its edits, ticks the flag and saves into folder.
    QPointer<QTimer> answer(const fs::path& folder, bool* shown, const std::string& photo = {})
    {
        return whenModal(isDecl, [=](QWidget* w) {
            *shown = true;
            auto* d = static_cast<TfDecl205*>(w);
            EXPECT_EQ(d->windowTitle(), "Declaratia 205");
            EXPECT_EQ(d->Edit1->text(), "POPESCU");
            EXPECT_EQ(d->Edit2->text(), "ION");
            EXPECT_EQ(d->Edit3->text(), "DIRECTOR");
            EXPECT_EQ(d->focusWidget(), d->b1);   // the dialog's own focus, whenever the window manager activates it
            d->Edit3->setFocus();
            QTest::keyClicks(d->Edit3, " sef");   // upper case as typed
            EXPECT_EQ(d->Edit3->text(), "DIRECTOR SEF");
            d->cb->setChecked(true);
            if (!photo.empty()) screenshot(*d, photo);
            d->askFolder = [folder](const std::string& start) -> std::optional<std::string> {
                EXPECT_TRUE(fs::is_directory(start)) << start;   // the default folder made
                return folder.string() + "/";
            };
            QTest::mouseClick(d->b1, Qt::LeftButton);
        });
    }

    fs::path install;
    std::string savedFolder;
    TickEveryone tickEveryone;
    std::unique_ptr<rr::declarations::CheckReviewerGuard> reviewerGuard;
    TfDecl205 decl{dm(), co().modules().extra_dm()};
};

} // namespace

TEST_F(D205Menu, GenerationValidatedAndThePdfTool)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {});
    menu.decl205 = &decl;
    int waits = 0;
    menu.waitWindow = [&](bool shown) { waits += shown ? 1 : 0; };
    menu.showErrors = [](const std::string&, const std::vector<std::string>&) { ADD_FAILURE() << "no errors expected"; };
    verdict("ok\n");
    const fs::path out = install / "out 1";
    bool shown = false;
    auto t = answer(out, &shown, "TfDecl205");
    EXPECT_TRUE(menu.button("9")->isEnabled());
    EXPECT_TRUE(menu.button("A")->isEnabled());
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_9);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fs::is_directory(install / "implicit"));
    const fs::path file = out / "d205_RO1234567_2016.xml";
    ASSERT_TRUE(fs::exists(file));
    const std::string xml = readFile(file);
    EXPECT_NE(xml.find("d_rec=\"1\""), std::string::npos);
    EXPECT_NE(xml.find("functie_declar=\"DIRECTOR SEF\""), std::string::npos);
    EXPECT_NE(xml.find("den=\"S.C. ALFA COM S.R.L.\""), std::string::npos);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::declarations::d112::kValidOk});
    EXPECT_EQ(readFile(install / "rec" / "gen_du.sh.args"), out.string() + "\nd205_RO1234567_2016.xml\n1.8\n");
    EXPECT_EQ(readFile(install / "dist" / "config" / "config.properties"), "x=1\r\ny=2\r\ntipDeclaratie=D205\r\n");
    EXPECT_EQ(waits, 2);
}

TEST_F(D205Menu, ErrorsGoToTheErrorWindowNamed)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {});
    menu.decl205 = &decl;
    std::string caption;
    std::vector<std::string> lines;
    menu.showErrors = [&](const std::string& c, const std::vector<std::string>& l) {
        caption = c;
        lines = l;
    };
    // 2016: the beneficiaries are kinds 9 to 12 by kind (DIVIDEND ANA, PREMIU FARA, DOBANDA DAN, ALTELE RADU)
    verdict("E: benef (2) cnp gresit\nE: benef (7) dincolo\n");
    bool shown = false;
    auto t = answer(install / "out", &shown);
    runModal(menu, [&] {
        QTest::mouseClick(menu.button("9"), Qt::LeftButton);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(caption, "Erori declaratia 205");
    EXPECT_EQ(lines, (std::vector<std::string>{"Eroare la PREMIU FARA  benef (2) cnp gresit", "E: benef (7) dincolo"}));
    EXPECT_FALSE(fs::exists(install / "rec" / "gen_du.sh.args"));
}

TEST_F(D205Menu, AnotherMonthAndInchideWriteNothing)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {});
    menu.decl205 = &decl;
    dm().setWorkingMonth(11, 2016);
    bool shown = false;
    auto t1 = whenModal(isDecl, [&](QWidget* w) {
        shown = true;
        static_cast<QDialog*>(w)->reject();
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_9);
        EXPECT_FALSE(shown);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Declaratia se genereaza doar din luna a 12-a!!!"});
        delete t1.data();   // the first watch ends unused
        dm().setWorkingMonth(12, 2016);
        dialogs.clear();
        // "Inchide" on the dialog
        auto t2 = whenModal(isDecl, [&](QWidget* w) {
            shown = true;
            QTest::mouseClick(static_cast<TfDecl205*>(w)->b2, Qt::LeftButton);
        });
        QTest::keyClick(&menu, Qt::Key_9);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(fs::exists(install / "rec"));
    EXPECT_FALSE(fs::exists(install / "out"));
}

TEST_F(D205Menu, TheDeclarantFromTheCompanySetting)
{
    dm().responsabilDeclaratie = R"({"nume_declar":"IONESCU","prenume_declar":"MARIA","functie_declar":"CONTABIL"})";
    bool seen = false;
    const int result = runModal(decl, [&] {
        seen = true;
        EXPECT_EQ(decl.Edit1->text(), "IONESCU");
        EXPECT_EQ(decl.Edit2->text(), "MARIA");
        EXPECT_EQ(decl.Edit3->text(), "CONTABIL");
        // Enter moves on from the edits and from "Salveaza"
        decl.Edit1->setFocus();
        QTest::keyClick(decl.Edit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), decl.Edit2);
        decl.b1->setFocus();
        QTest::keyClick(decl.b1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), decl.b2);
        EXPECT_TRUE(decl.isVisible());
        QTest::keyClick(&decl, Qt::Key_Escape);
    });
    EXPECT_NE(result, QDialog::Accepted) << result;
    EXPECT_TRUE(seen);
}

TEST_F(D205Menu, InformativeListReadBack)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {});
    fs::create_directories("screenshots");
    const fs::path pdf = fs::current_path() / "screenshots" / "formular_205.pdf";
    fs::remove(pdf);
    std::string text;
    menu.preview = [&](rr::preview::Report& r) {
        r.writePdf(pdf.string());
        text = pdfText(pdf);
        runCommand("pdftoppm -png -r 60 -singlefile '" + pdf.string() + "' '" +
                   (fs::current_path() / "screenshots" / "formular_205").string() + "'");
    };
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_A);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    ASSERT_FALSE(text.empty());
    for (const char* fixed : {"DATE INFORMATIVE PRIVIND IMPOZITUL RETINUT LA SURSA", "ALFA COM", "2016", "Nr.crt.", "CNP",
                              "Baza calcul", "Impozit anual"})
        EXPECT_NE(text.find(fixed), std::string::npos) << fixed;
    // rows by kind text, those without one last, then name
    const char* order[] = {"CONVENTIE ION", "DIVIDEND ANA", "DOBANDA DAN", "PREMIU FARA", "ALTELE RADU", "BURSA VLAD"};
    std::size_t at = 0;
    for (const char* n : order) {
        const std::size_t p = text.find(n, at);
        EXPECT_NE(p, std::string::npos) << n;
        if (p != std::string::npos) at = p;
    }
    // the regime: 1 is "PA", anything else "IF"
    auto line = [&](const char* name) {
        const std::size_t p = text.find(name);
        if (p == std::string::npos) return std::string();
        const std::size_t e = text.find('\n', p);
        return text.substr(p, e - p);
    };
    EXPECT_NE(line("CONVENTIE ION").find("PA"), std::string::npos);
    EXPECT_NE(line("DOBANDA DAN").find("PA"), std::string::npos);
    EXPECT_NE(line("ALTELE RADU").find("IF"), std::string::npos);
    EXPECT_NE(line("DIVIDEND ANA").find("IF"), std::string::npos);
    EXPECT_NE(line("DIVIDEND ANA").find("Venituri din dividende"), std::string::npos);
    EXPECT_FALSE(line("PREMIU FARA").empty());   // listed without payments
    // totals without the person not paid: 4100 and 378
    EXPECT_NE(text.find("4100"), std::string::npos);
    EXPECT_NE(text.find("378"), std::string::npos);
}

TEST_F(D205Menu, ThroughTheReportingMenuIntoTheErrorWindow)
{
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        rr::declarations::d112::RegisterDeclarationForms();
        rr::declarations::d205::RegisterD205Forms();
        RegisterTaxCardForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    dm().installationFolder = install.string();
    ASSERT_NE(fFiseFiscale, nullptr);
    ASSERT_NE(rr::declarations::d205::fDecl205, nullptr);
    ASSERT_NE(rr::declarations::d112::fErori, nullptr);
    EXPECT_EQ(fFiseFiscale->decl205, rr::declarations::d205::fDecl205);
    verdict("E: benef (1) cnp gresit\n");
    rr::declarations::d205::fDecl205->askFolder = [this](const std::string&) -> std::optional<std::string> {
        return (install / "prin meniu").string();
    };
    auto* reporting = rr::declarations::insurance::fRaportari;
    bool menuShown = false, declShown = false, errorsShown = false;
    QStringList errorLines;
    QString errorCaption;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([reporting](QWidget* w) { return w == reporting; }, [&](QWidget*) {
    auto menuWatch = whenModal([](QWidget* w) { return w == fFiseFiscale; }, [&](QWidget*) {
        menuShown = true;
        auto declWatch = whenModal(isDecl, [&](QWidget* w) {
            declShown = true;
            QTest::mouseClick(static_cast<TfDecl205*>(w)->b1, Qt::LeftButton);
        });
        auto errorWatch = whenModal([](QWidget* w) { return w == rr::declarations::d112::fErori; }, [&](QWidget* w) {
            errorsShown = true;
            auto* e = rr::declarations::d112::fErori;
            errorCaption = e->windowTitle();
            for (int i = 0; i < e->erori()->count(); ++i) errorLines << e->erori()->item(i)->text();
            screenshot(*w, "TfErori-d205");
            QTest::keyClick(e->erori(), Qt::Key_Escape);
        });
        QTest::keyClick(fFiseFiscale, Qt::Key_9);
        QTest::keyClick(fFiseFiscale, Qt::Key_Escape);
    });
    QTest::keyClick(reporting, Qt::Key_6);
    QTest::keyClick(reporting, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(declShown);
    EXPECT_TRUE(errorsShown);
    EXPECT_EQ(errorCaption, "Erori declaratia 205");
    EXPECT_EQ(errorLines, QStringList{"Eroare la DIVIDEND ANA  benef (1) cnp gresit"});
    EXPECT_TRUE(fs::exists(install / "prin meniu" / "d205_RO1234567_2016.xml"));
}
