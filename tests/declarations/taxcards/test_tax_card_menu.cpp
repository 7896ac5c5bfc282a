// The tax-card menu as a payroll clerk's own server role, offscreen: its ten commands (eight
// built, the others disabled), each hot key running what its click runs, the buttons disabled
// while a command runs, Esc; the save into a chosen folder and a cancelled folder dialog; the
// listing of one section through its person chooser and of two sections without it, with the
// message for a person who files no tax card; the printed sheet exported to PDF and read back
// with pdftotext; the reporting menu's button opening the menu. Each window photographed.

#include "declarations/taxcards/TaxCards.h"
#include "declarations/taxcards/ui/TaxCardForms.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfRaportari.h"

#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>

using namespace rr::declarations::taxcards;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

bool isSections(QWidget* w) { return qobject_cast<rr::reference::TfCereSectii*>(w) != nullptr; }
bool isPeople(QWidget* w) { return qobject_cast<rr::reference::TfCereSalariat*>(w) != nullptr; }

class TaxCardMenu : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().setWorkingMonth(12, 2021);
        co().setupDb().execParams("update public.scheme_salarii set cui = 'RO1234567', numefirma = 'ALFA COM', "
                                  "judet = 'Cluj', localitate = 'Dej' where id = $1",
                                  {dm().idFirma});
        a = co().addSection("A SECTIA");
        b = co().addSection("B SECTIA");
        // A: two filing employees and one who does not file; B: one filing employee.
        // Codes that pass their check digit, and income in the year for every filing employee:
        // the save checks both before it writes.
        pop = person("POPESCU", "ION", "1800101123450", a, true, true);
        person("RADU", "DAN", "1850505123457", a, false, true);
        const long long stan = person("STAN", "MIHAI", "1750303123458", a, true, false);
        const long long toma = person("TOMA", "ANA", "2800101123452", b, true, true);
        for (int m = 1; m <= 12; ++m)
            co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit) "
                      "values (" + std::to_string(pop) + ", " + std::to_string(m) + ", 2021, 4321, 510, 0, 3811, 381)");
        for (long long id : {stan, toma})
            co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit) "
                      "values (" + std::to_string(id) + ", 12, 2021, 1000, 0, 0, 900, 90)");
        co().exec("insert into :schema.responsabili (idpers, declaratie) values (" + std::to_string(pop) + ", 1)");
        co().exec("update :schema.personal set functia = 'DIRECTOR' where id = " + std::to_string(pop));
        dm().tPersonal.refresh();
        dm().tSectii.refresh();
    }

    long long person(const std::string& nume, const std::string& prenume, const std::string& cnp, long long section,
                     bool files, bool base)
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, tipvenitff2, "
            "dataangajarii, idcompartiment, idformatie) values ('" + nume + "', '" + prenume + "', '" + cnp + "', " +
            std::to_string(section) + ", " + (files ? "true" : "false") + ", " + (base ? "true" : "false") +
            ", 2, '2021-03-15', -1, -1) returning id"));
    }

    // Ticks the listed sections by name and accepts.
    QPointer<QTimer> tickSections(std::vector<std::string> names, bool* shown)
    {
        return whenModal(isSections, [names, shown](QWidget* w) {
            *shown = true;
            auto* f = static_cast<rr::reference::TfCereSectii*>(w);
            EXPECT_TRUE(f->AllSections);
            QListWidget* list = f->findChild<QListWidget*>("jclb");
            for (int i = 0; i < list->count(); ++i)
                for (const std::string& n : names)
                    if (list->item(i)->text().toStdString() == n) list->item(i)->setCheckState(Qt::Checked);
            f->done(QDialog::Accepted);
        });
    }

    long long a = 0, b = 0, pop = 0;
    rr::reference::TfCereSectii sections{dm()};
    rr::reference::TfCereSalariat people{dm()};
};

} // namespace

TEST_F(TaxCardMenu, ButtonsHotKeysDisabledCommandsAndEsc)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    int folders = 0;
    bool disabledWhileRunning = true;
    menu.askFolder = [&]() -> std::optional<std::string> {
        ++folders;
        for (auto* x : menu.buttons()) disabledWhileRunning = disabledWhileRunning && !x->isEnabled();
        return std::nullopt;
    };
    menu.preview = [](rr::preview::Report&) {};
    struct B {
        const char *key, *name, *caption;
        bool built;
    } expected[] = {{"1", "VeskoButton8", "Listare fisa fiscala", true},
                    {"2", "VeskoButton1", "Date fiscale", true},
                    {"3", "VeskoButton2", "Borderou fise fiscale", true},
                    {"4", "VeskoButton3", "Salvare fise fiscale", true},
                    {"5", "VeskoButton4", "Verificare fise", true},
                    {"6", "VeskoButton5", "Verificare impozit", true},
                    {"7", "VeskoButton6", "Completare venit brut!", true},
                    {"8", "VeskoButton7", "Eliminare sume in afara intervalului de activitate", true},
                    {"9", "VeskoButton9", "Generare declaratia 205", true},
                    {"A", "VeskoButton10", "Listare formular 205", true}};
    ASSERT_EQ(menu.buttons().size(), 10u);
    for (const B& e : expected) {
        rr::TVeskoButton* x = menu.button(e.key);
        ASSERT_NE(x, nullptr) << e.key;
        EXPECT_EQ(x->objectName().toStdString(), e.name);
        EXPECT_EQ(x->caption().toStdString(), e.caption);
        EXPECT_EQ(x->isEnabled(), e.built) << e.caption;
    }
    int sectionsShown = 0;
    auto refuse = [&] {
        return whenModal(isSections, [&](QWidget* w) {
            ++sectionsShown;
            EXPECT_FALSE(menu.button("1")->isEnabled());   // while the command runs
            static_cast<QDialog*>(w)->reject();
        });
    };
    runModal(menu, [&] {
        // Anchored buttons keep their distances to the edges, the others their relative place.
        menu.resize(1200, 800);
        settle();
        EXPECT_EQ(menu.button("1")->pos(), QPoint(33, 55));
        EXPECT_EQ(menu.button("A")->geometry().right() + 1, 1200 - (838 - 597 - 209));
        EXPECT_EQ(menu.button("A")->geometry().bottom() + 1, 800 - (586 - 470 - 50));
        screenshot(menu, "tax_card_menu");
        // the menu in front again after each command's windows (as for the user)
        auto front = [&] {
            menu.activateWindow();
            settle();
        };
        auto t1 = refuse();
        QTest::keyClick(&menu, Qt::Key_1);
        front();
        auto t2 = refuse();
        QTest::mouseClick(menu.button("1"), Qt::LeftButton);
        front();
        QTest::keyClick(&menu, Qt::Key_4);
        EXPECT_EQ(folders, 1);
        QTest::mouseClick(menu.button("4"), Qt::LeftButton);
        EXPECT_EQ(folders, 2);
        front();
        EXPECT_FALSE(menu.pb->isVisible());
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(sectionsShown, 2);
    EXPECT_EQ(folders, 2);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(menu.button("1")->isEnabled());
    for (auto* x : menu.buttons()) EXPECT_TRUE(x->isEnabled()) << x->caption().toStdString();
    // A cancelled folder dialog: ff refilled, no message.
    EXPECT_EQ(co().count("ff"), 4);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
}

TEST_F(TaxCardMenu, SaveIntoTheChosenFolder)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    const fs::path out = fs::path(co().folder()) / "fise";
    fs::remove_all(out);
    fs::create_directories(out);
    bool stayed = false;
    menu.askFolder = [&]() -> std::optional<std::string> {
        // Esc while the command runs leaves the menu open
        QTest::keyClick(&menu, Qt::Key_Escape);
        stayed = menu.isVisible();
        return out.string();
    };
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        EXPECT_TRUE(stayed);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvare incheiata cu succes!"});
    EXPECT_TRUE(fs::exists(out / "210_2021_RO1234567.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

TEST_F(TaxCardMenu, ListingOneSectionAsksForThePersons)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    std::vector<std::string> texts;
    fs::create_directories("screenshots");
    menu.preview = [&](rr::preview::Report& r) {
        const fs::path pdf = fs::current_path() / "screenshots" / ("fisa_fiscala_" + std::to_string(texts.size()) + ".pdf");
        r.writePdf(pdf.string());
        // the words as one line each blank apart (wrapped texts break where their box ends)
        std::string words;
        for (const PdfWord& w : pdfWords(pdf)) words += w.text + " ";
        texts.push_back(words);
        if (texts.size() == 1) {
            EXPECT_EQ(pdfPageCount(pdf), 1);
            runCommand("pdftoppm -png -r 70 -singlefile '" + pdf.string() + "' '" +
                       (fs::current_path() / "screenshots" / "fisa_fiscala").string() + "'");
            // The card's values in their boxes (mm from the page's top left corner; the boxes as
            // placed in the band, inside the margins of 9 and 12.7 mm).
            const auto words = pdfWords(pdf, 1);
            auto inBox = [&](const std::string& text, double x0, double y0, double x1, double y1) {
                const double k = 1;
                for (const PdfWord& w : findWords(words, text)) {
                    const double cx = (w.x + w.right) / 2, cy = (w.y + w.bottom) / 2;
                    if (cx > (9 + x0) * k && cx < (9 + x1) * k && cy > (12.7 + y0) * k && cy < (12.7 + y1) * k) return true;
                }
                return false;
            };
            EXPECT_TRUE(inBox("1800101123450", 52, 70, 102, 74));   // cod
            EXPECT_TRUE(inBox("POPESCU", 52, 75, 189, 79));         // denumire
            EXPECT_TRUE(inBox("51852", 31, 237, 63, 242));          // vbrut_13
            EXPECT_TRUE(inBox("4572", 159, 237, 191, 242));         // impozit_13
            EXPECT_TRUE(inBox("2021", 134, 10, 150, 15));           // an
            EXPECT_TRUE(inBox("X", 2, 20, 7, 24));                  // are
            EXPECT_TRUE(inBox("RO1234567", 52, 44, 102, 48));        // cod_a
            EXPECT_TRUE(inBox("15/3/2021", 44, 97, 74, 102));       // data_angaj
            EXPECT_TRUE(inBox("DIRECTOR", 33, 250, 113, 254));      // functie
            EXPECT_FALSE(inBox("X", 2, 25, 7, 29));                 // nuare empty
        }
    };
    bool sectionsShown = false, peopleShown = false;
    auto t1 = tickSections({"A SECTIA"}, &sectionsShown);
    auto t2 = whenModal(isPeople, [&](QWidget* w) {
        peopleShown = true;
        EXPECT_TRUE(dm().tPersonal.filtered());
        QListWidget* list = w->findChild<QListWidget*>("jclb");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "POPESCU ION");
        for (int i = 0; i < 3; ++i) list->item(i)->setCheckState(Qt::Checked);
        screenshot(*w, "tax_card_people");
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_1);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(sectionsShown);
    EXPECT_TRUE(peopleShown);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Pentru acest salariat nu se depune fisa fiscala!"});
    const std::string& t = texts[0];
    for (const char* fixed :
         {"210", "Numar de operator de date cu caracter personal - 1067", "FISA FISCALA",
          "privind impozitul pe veniturile din salarii pentru anul:", "MINISTERUL FINANTELOR PUBLICE A.N.A.F.",
          "1.la functia de baza", "2. in afara functiei de baza", "Tip venit", "3. Fisa fiscala rectificativa",
          "I. Date de identificare angajator", "Cod de identificare fiscala", "Denumire sau Nume si Prenume",
          "II. Date de identificare angajat", "III. Date privind perioada angajarii", "Data angajarii",
          "Data incetarii activitatii", "IV. Deduceri personale", "Persoane aflate in intretinere",
          "V. Calculul impozitului pe veniturile din salarii", "- lei -", "Venit brut", "Impozit lunar", "1. Ian.",
          "12. Dec.", "13. Total", "Nume si prenume", "Stampila si semnatura angajatorului", "Cod 14 13.01.13/1",
          "ALFA COM", "POPESCU ION", "4321", "3811"})
        EXPECT_NE(t.find(fixed), std::string::npos) << fixed;
    // A card without dependants: the eight blocks printed empty.
    std::size_t blocks = 0;
    for (std::size_t at = t.find("CNP/NIF"); at != std::string::npos; at = t.find("CNP/NIF", at + 1)) ++blocks;
    EXPECT_EQ(blocks, 8u);
    EXPECT_EQ(t.find("5100"), std::string::npos);
    // The second card is outside the base function: its type's box, no hiring date.
    EXPECT_NE(texts[1].find("STAN MIHAI"), std::string::npos);
    EXPECT_EQ(texts[1].find("15/3/2021"), std::string::npos);
    // Afterwards: the employees unfiltered, every section offered only while asked, dec210 gone.
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    EXPECT_FALSE(sections.AllSections);
    EXPECT_EQ(dm().db.exec("select to_regclass('pg_temp.dec210') is null").text(0, 0), "t");
}

TEST_F(TaxCardMenu, ListingTwoSectionsPrintsEveryoneWithoutAsking)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    std::vector<std::string> names;
    menu.preview = [&](rr::preview::Report& r) { names.push_back(r.dataset()->field("denumire").asString()); };
    bool sectionsShown = false, peopleShown = false;
    auto t1 = tickSections({"A SECTIA", "B SECTIA"}, &sectionsShown);
    auto t2 = whenModal(isPeople, [&](QWidget* w) {
        peopleShown = true;
        static_cast<QDialog*>(w)->reject();
    });
    runModal(menu, [&] {
        QTest::mouseClick(menu.button("1"), Qt::LeftButton);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    delete t2.data();
    EXPECT_TRUE(sectionsShown);
    EXPECT_FALSE(peopleShown);
    EXPECT_EQ(names, (std::vector<std::string>{"POPESCU ION", "STAN MIHAI", "TOMA ANA"}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Pentru acest salariat nu se depune fisa fiscala!"});
    EXPECT_FALSE(dm().tPersonal.filtered());
}

TEST_F(TaxCardMenu, TheReportingMenuOpensIt)
{
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        RegisterTaxCardForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fFiseFiscale, nullptr);
    ASSERT_NE(rr::declarations::insurance::fRaportari, nullptr);
    auto* reporting = rr::declarations::insurance::fRaportari;
    EXPECT_TRUE(reporting->button("6")->isEnabled());
    bool shown = false;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([reporting](QWidget* w) { return w == reporting; }, [&](QWidget*) {
        auto t = whenModal([](QWidget* w) { return w == fFiseFiscale; }, [&](QWidget*) {
            shown = true;
            screenshot(*fFiseFiscale, "tax_card_menu_main");
            QTest::keyClick(fFiseFiscale, Qt::Key_Escape);
        });
        QTest::keyClick(reporting, Qt::Key_6);
        QTest::keyClick(reporting, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    EXPECT_TRUE(shown);
}
