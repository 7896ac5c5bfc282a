// "Anexa 1.2" of the form "Declaratia 112" before 2019, offscreen, on a payroll clerk's
// connection: reached through the reporting menu as the clerk reaches it, it reads the month's
// saved file into the section tables and opens "Listare anexa 1.2.", whose section A and C
// buttons preview pages 4 and 7 and whose section B button opens the person multi-select in
// its declaration mode, which previews or prints pages 5 and 6 of each ticked person (with and
// without medical-leave rows); Esc and the glyph button close. December 2018 takes the old
// layout and January 2019 the new; the pages and the bound value of row 8 follow the period;
// the listing prints the rows of its own file while another workstation refills the tables; a
// failure rolls back and leaves no overlay; a file that is not a declaration is told.

#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfAnexa12.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112annexes/InsuredPages.h"
#include "declarations/d112annexes/OldLayoutInsured.h"
#include "declarations/d112/Declaration112Run.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"

#include "../d112/D112Testing.h"

#include "data/Textra_dm.h"
#include "data/UsageLog.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/ReportPrinter.h"
#include "preview/ui/Tfofo.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "ui_TfAnexa12.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfDeclUnica.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;
using rr::test::whenModal;
using rr::test::whenShown;

namespace {

// The call runs while the program's globals are initialised, before any test opens the company.
// The variable exists only to make that call.
const bool kAsClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Two persons of section A, three of section B (the second with two leave certificates), two of
// section C, the file's order not the names' order.
std::string declaration(int month, int year, const std::string& mark = "")
{
    // The amounts are distinct so that a search in the printed text tells which column was shown:
    // for ZAHARIA 4111 is a_11, 4333 is a_13 and 4222 is a_20. The mark is appended to the family
    // name of all seven persons, giving for example ZAHARIAALTUL, so the rows of two files can be
    // told apart.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v2\" luna_r=\"" + std::to_string(month) + "\" an_r=\"" +
           std::to_string(year) + "\"><angajator cif=\"123\"/>"
           "<asigurat idAsig=\"1\" cnpAsig=\"1800101000011\" numeAsig=\"ZAHARIA" + mark + "\" prenAsig=\"ANA\" asigCI=\"1\" asigSO=\"1\">"
           "<asiguratA A_1=\"1\" A_2=\"0\" A_3=\" N \" A_4=\"8\" A_8=\"21\" A_11=\"4111\" A_13=\"4333\" A_20=\"4222\"/></asigurat>"
           "<asigurat idAsig=\"2\" cnpAsig=\"1800101000022\" numeAsig=\"BALAN" + mark + "\" prenAsig=\"BOGDAN\" asigCI=\"2\" asigSO=\"1\" asigScu=\"1\">"
           "<coAsigurati tip=\"S\" cnp=\"2800101000099\" nume=\"BALAN\" prenume=\"SOTIE\"/>"
           "<asiguratA A_1=\"14\" A_2=\"1\" A_3=\"P4\" A_11=\"2111\" A_20=\"2222\"/></asigurat>"
           "<asigurat idAsig=\"3\" cnpAsig=\"1800101000033\" numeAsig=\"POPA" + mark + "\" prenAsig=\"CARMEN\" asigCI=\"1\" asigSO=\"1\">"
           "<asiguratB1 B1_1=\"1\" B1_2=\"0\" B1_3=\"N\" B1_4=\"8\" B1_10=\"3033\" B1_15=\"18\"/>"
           "<asiguratB2 B2_2=\"18\" B2_5=\"2410\"/><asiguratB3 B3_1=\"3\" B3_13=\"233\"/><asiguratB4 B4_1=\"18\" B4_14=\"2433\"/>"
           "<asiguratD D_1=\"CMA\" D_2=\"7001\" D_6=\"01.12.2018\" D_16=\"3\"/><asiguratD D_1=\"CMA\" D_2=\"7002\" D_16=\"2\"/></asigurat>"
           "<asigurat idAsig=\"4\" cnpAsig=\"1800101000044\" numeAsig=\"ENACHE" + mark + "\" prenAsig=\"DAN\" asigCI=\"1\" asigSO=\"2\">"
           "<asiguratB1 B1_1=\"1\" B1_3=\"P2\" B1_10=\"1044\"/><asiguratB4 B4_14=\"1444\"/></asigurat>"
           "<asigurat idAsig=\"5\" cnpAsig=\"1800101000055\" numeAsig=\"CIOBANU" + mark + "\" prenAsig=\"EMIL\">"
           "<asiguratB1 B1_10=\"1055\"/></asigurat>"
           "<asigurat idAsig=\"6\" cnpAsig=\"1800101000066\" numeAsig=\"VLAD" + mark + "\" prenAsig=\"FLORIN\" asigCI=\"1\" asigSO=\"1\">"
           "<asiguratC C_1=\"17\" C_2=\"21\" C_19=\"6066\"/></asigurat>"
           "<asigurat idAsig=\"7\" cnpAsig=\"1800101000077\" numeAsig=\"DINU" + mark + "\" prenAsig=\"GELU\" asigCI=\"1\" asigSO=\"1\">"
           "<asiguratC C_1=\"18\" C_19=\"7077\"/></asigurat>"
           "</declaratieUnica>";
}

struct Printed {
    // Name and text are copied out at once, because the same page object can be laid out again for
    // the next person.
    std::string report;   // the page's name (qPagina4, qPagina5_2017...)
    std::string text;     // the PDF read back
    bool toPrinter = false;
};

class OldInsuredAnnex : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the folder below is taken from the company it provides.
        CompanyWindowTest::SetUp();
        folder = fs::path(co().folder()) / "d112";
        // The folder is emptied so that a test finds only the declarations it saved itself; the
        // case without a file depends on it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        dm().d112Dir = folder.string();
        fs::create_directories("screenshots");
    }
    void TearDown() override
    {
        // The form keeps a plain pointer to the listing, so it goes first, while the listing still
        // exists.
        form.reset();
        CompanyWindowTest::TearDown();
    }
    rr::data::Textra_dm& extra() { return co().modules().extra_dm(); }
    void month(int m, int y)
    {
        setMonth(co(), m, y);
        dm().setWorkingMonth(m, y);
    }
    void save(int m, int y, const std::string& text)
    {
        // The file name is built from the company's cui and the month, as the program builds it,
        // so the form finds the file without being told. Saving the same month twice replaces the
        // file.
        writeFile((folder / DeclarationFileName(dm().tMonitor.field("cui").asString(), {m, y})).string(), text);
    }
    // A PDF of the page, read back.
    Printed pdf(rr::preview::Report& page, bool toPrinter)
    {
        // The counter gives each page of a test its own file. It starts at 0 for every test, so
        // the files of an earlier test are overwritten.
        const fs::path path = fs::current_path() / "screenshots" / ("old_annex_" + std::to_string(counter++) + ".pdf");
        if (toPrinter) {
            // An output file takes the place of a printer, so the real printing path runs on a
            // machine that has none.
            page.printSettings().outputFile = path.string();
            EXPECT_TRUE(rr::preview::PrintReport(page));
        } else {
            // as the preview does, laid out afresh
            page.prepare();
            page.writePdf(path.string());
        }
        return {page.name(), rr::test::pdfText(path), toPrinter};
    }
    // The previews and prints of a listing form and of a chooser go to `printed`.
    void record(TfAnexa12& listing, rr::reference::TfCereSalariat& chooser)
    {
        // Replacing these hooks keeps preview windows and printers out of the tests. Pages reach
        // the vector in the order the buttons were clicked, and the tests index it on that basis;
        // toPrinter tells a print from a preview.
        listing.preview = [this](rr::preview::Report& r) { printed.push_back(pdf(r, false)); };
        chooser.preview = [this](rr::preview::Report& r) { printed.push_back(pdf(r, false)); };
        chooser.print = [this](rr::preview::Report& r) { printed.push_back(pdf(r, true)); };
    }
    // A form of the test's own (the listing and the chooser its own too).
    void makeForm()
    {
        // Called again in a loop, this replaces the form, then the listing, then the chooser, so
        // each old object is destroyed before the one it points to.
        form = std::make_unique<TfDeclUnica>(dm(), extra());
        listing = std::make_unique<TfAnexa12>(dm(), extra());
        chooser = std::make_unique<rr::reference::TfCereSalariat>(dm(), &extra());
        listing->personChooser = chooser.get();
        form->annex12Window = listing.get();
        // An empty function in place of the report run lets it end without opening a window.
        form->runReport = [](const std::string&, const std::vector<rr::data::Dataset*>&, const std::map<std::string, std::string>&) {};
        record(*listing, *chooser);
    }
    void clickAnnex12()
    {
        // The listing opens and closes inside the click on JvXPButton3, which returns only
        // afterwards. Handlers set with whenShown must therefore be installed before this is
        // called; the click on j4 then ends the form's own modal run.
        runModal(*form, [&] {
            EXPECT_TRUE(form->ui()->JvXPButton3->isEnabled());
            form->ui()->JvXPButton3->click();
            form->ui()->j4->click();
        });
    }
    // The content of the four tables as one text, for comparing before and after. string_agg gives
    // null for an empty table, hence the coalesce; each table adds a bar, so four empty tables
    // give exactly "||||".
    std::string tables()
    {
        std::string out;
        for (const char* t : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
            out += co().scalar("select coalesce(string_agg(t::text, ';' order by t::text), '') from :schema." + std::string(t) + " t") + "|";
        return out;
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

    fs::path folder;
    std::unique_ptr<TfDeclUnica> form;
    std::unique_ptr<TfAnexa12> listing;
    std::unique_ptr<rr::reference::TfCereSalariat> chooser;
    std::vector<Printed> printed;
    int counter = 0;
};

// Ticks the items of the chooser's list whose texts are given.
void tick(rr::reference::TfCereSalariat& c, const std::vector<QString>& names)
{
    QListWidget* list = c.ui()->jclb;
    // Items not named are unticked as well, so ticks from an earlier use of the chooser do not
    // remain. The text has to match the whole item, family name and first name.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(std::find(names.begin(), names.end(), list->item(i)->text()) != names.end() ? Qt::Checked : Qt::Unchecked);
}

QStringList items(rr::reference::TfCereSalariat& c)
{
    QStringList out;
    for (int i = 0; i < c.ui()->jclb->count(); ++i) out << c.ui()->jclb->item(i)->text();
    return out;
}

} // namespace

TEST_F(OldInsuredAnnex, ThroughTheReportingMenuEveryButtonPrints)
{
    (void)kAsClerk;
    month(12, 2018);
    save(12, 2018, declaration(12, 2018));
    // The forms are created by the program's own registration here, not by makeForm, so the links
    // between them that are checked next are the real ones.
    rr::test::RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        RegisterDeclarationForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fDeclUnica, nullptr);
    ASSERT_NE(fAnexa12, nullptr);
    auto* people = rr::reference::referenceForms().fCereSalariat;
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(fAnexa12->personChooser, people) << "section B goes to the program's person multi-select";
    EXPECT_EQ(fDeclUnica->annex12Window, fAnexa12);
    record(*fAnexa12, *people);
    // The matching call with nullptr, after the menu has closed, keeps the log from holding on to
    // this test's data module.
    rr::data::setCurrentDm(&dm());   // the show-form routine's usage log
    // The log may already have such entries, so the test looks at the increase and not at the
    // total.
    const long long shows = co().count("log", "acces = 'Anexa12' and tip = 'SHOW'");
    // The checks inside the handlers run only if the windows come up, so these flags record that
    // they did.
    bool listingShown = false, chooserShown = false;
    QStringList listed;
    std::vector<Printed> preview, direct;
    auto* reporting = rr::declarations::insurance::fRaportari;
    ASSERT_NE(reporting, nullptr);
    // The handlers are nested in the order the windows open: reporting menu, declaration form,
    // listing, person chooser. Each is installed before the click or key that opens its window,
    // because that call does not return until the window has closed. Read the steps from the
    // outside in; those after an inner handler run when its window is gone.
    auto reportingUp = whenModal([reporting](QWidget* w) { return w == reporting; }, [&](QWidget*) {
        auto declUp = whenModal([](QWidget* w) { return w == fDeclUnica; }, [&](QWidget*) {
            auto listingUp = whenModal([](QWidget* w) { return w == fAnexa12; }, [&](QWidget*) {
                listingShown = true;
                TfAnexa12& f = *fAnexa12;
                EXPECT_EQ(f.windowTitle(), "Listare anexa 1.2.");
                EXPECT_EQ(f.size(), QSize(313, 334));
                EXPECT_EQ(f.ui()->JvXPButton1->text(), "&Listare anexa cu salariati cu sectiunea A");
                EXPECT_EQ(f.ui()->JvXPButton2->text(), "Listare anexa cu salariati cu sectiunea B");
                EXPECT_EQ(f.ui()->JvXPButton3->text(), "Listare anexa cu salariati sectiunea C");
                // The four datasets are open while the listing is up; the counterpart after the
                // menu has closed expects all of them closed.
                EXPECT_TRUE(extra().tAsigurata.active() && extra().tAsiguratb.active() && extra().tAsiguratc.active() && extra().tAsiguratd.active());
                rr::test::screenshot(f, "TfAnexa12");
                // These two clicks produce the first two entries of the recorded pages, section A
                // and then section C.
                QTest::mouseClick(f.ui()->JvXPButton1, Qt::LeftButton);
                QTest::mouseClick(f.ui()->JvXPButton3, Qt::LeftButton);
                auto chooserUp = whenModal([people](QWidget* w) { return w == people; }, [&](QWidget*) {
                    chooserShown = true;
                    EXPECT_TRUE(people->DeclarationMode);
                    EXPECT_TRUE(people->ui()->listeaza->isVisible());
                    EXPECT_TRUE(people->ui()->listeaza1->isVisible());
                    EXPECT_TRUE(people->ui()->listeaza->isEnabled());
                    listed = items(*people);
                    tick(*people, {"ENACHE DAN", "POPA CARMEN"});
                    rr::test::screenshot(*people, "TfCereSalariat-declaratie");
                    // Marks where the chooser's pages begin. With the two section pages already
                    // recorded, the previews are entries 2 to 5 and the direct prints 6 to 9.
                    const std::size_t before = printed.size();
                    QTest::mouseClick(people->ui()->listeaza1, Qt::LeftButton);
                    preview.assign(printed.begin() + long(before), printed.end());
                    const std::size_t middle = printed.size();
                    QTest::mouseClick(people->ui()->listeaza, Qt::LeftButton);
                    direct.assign(printed.begin() + long(middle), printed.end());
                    QTest::keyClick(people->ui()->jclb, Qt::Key_Escape);
                });
                QTest::mouseClick(f.ui()->JvXPButton2, Qt::LeftButton);
                EXPECT_TRUE(chooserShown);
                QTest::keyClick(f.ui()->JvXPButton1, Qt::Key_Escape);
            });
            QTest::mouseClick(fDeclUnica->ui()->JvXPButton3, Qt::LeftButton);
            fDeclUnica->ui()->j4->click();
        });
        // The key opens the declaration form and comes back once that form has closed; only then
        // can Escape close the reporting menu itself.
        QTest::keyClick(reporting, Qt::Key_9);
        QTest::keyClick(reporting, Qt::Key_Escape);
    });
    // Everything prepared above happens inside this one click.
    program.clickMenuButton(4);
    rr::data::setCurrentDm(nullptr);
    // Without the listing there are no pages, and the indexes used from here on would be
    // meaningless.
    ASSERT_TRUE(listingShown);
    const std::vector<std::string> told = dialogs.texts();
    // The message is searched for among all that were shown, as the way through the menus may
    // bring up others.
    EXPECT_NE(std::find(told.begin(), told.end(), "Pana in 2019 Anexa 1.2. Asigurat este in format vechi."), told.end());
    EXPECT_EQ(co().count("log", "acces = 'Anexa12' and tip = 'SHOW'"), shows + 1) << "shown through the show-form routine";
    EXPECT_FALSE(extra().tAsigurata.active() || extra().tAsiguratb.active() || extra().tAsiguratc.active() || extra().tAsiguratd.active())
        << "the datasets closed with the listing";
    // the chooser lists the section B persons by name
    EXPECT_EQ(listed, (QStringList{"CIOBANU EMIL", "ENACHE DAN", "POPA CARMEN"}));
    // section A: page 4 of 2018 with both persons, by name, row 8 showing a_11, the period
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0].report, "qPagina4");
    const std::string& a = printed[0].text;
    EXPECT_TRUE(has(a, "Anexa nr. 1.2")) << a;
    EXPECT_TRUE(has(a, "ZAHARIA") && has(a, "BALAN")) << a;
    // The file has ZAHARIA first, so this order can only come from sorting.
    EXPECT_LT(a.find("BALAN"), a.find("ZAHARIA")) << "by name";
    // The next three checks use ZAHARIA's three different amounts to show which columns of section
    // A the 2018 page prints and which it leaves out.
    EXPECT_TRUE(has(a, "4333")) << "row 8, the social insurance base, on a_13";
    EXPECT_TRUE(has(a, "4111") && has(a, "2111")) << "row 9, the health base, on a_11";
    EXPECT_FALSE(has(a, "4222")) << "a_20 not shown from 2018";
    EXPECT_TRUE(has(a, "1-Salariat") && has(a, "14-Beneficiari de ajutor social")) << a;
    EXPECT_TRUE(has(a, "2018"));
    EXPECT_FALSE(has(a, "POPA") || has(a, "VLAD")) << "section A only";
    // section C: page 7 of 2018 with its two persons and their codes
    EXPECT_EQ(printed[1].report, "qPagina7");
    const std::string& c = printed[1].text;
    EXPECT_TRUE(has(c, "VLAD") && has(c, "DINU") && has(c, "6066") && has(c, "7077")) << c;
    EXPECT_TRUE(has(c, "17-Pers. care realizeaza ven.prof. din drepturi de autor")) << c;
    EXPECT_TRUE(has(c, "18-Pers. care realizeaza ven.prof. din contracte/conventii")) << c;
    EXPECT_FALSE(has(c, "ZAHARIA"));
    // section B: pages 5 and 6 of each ticked person in the list's order, previewed then printed
    for (const std::vector<Printed>* run : {&preview, &direct}) {
        // Two ticked persons with two pages each. Preview and print have to give the same four
        // pages, so one set of checks serves both runs.
        ASSERT_EQ(run->size(), 4u);
        EXPECT_EQ((*run)[0].report, "qPagina5");
        EXPECT_EQ((*run)[1].report, "qPagina6");
        EXPECT_EQ((*run)[2].report, "qPagina5");
        EXPECT_EQ((*run)[3].report, "qPagina6");
        EXPECT_EQ((*run)[0].toPrinter, run == &direct);
        // ENACHE: no leave rows, the section D heading off
        EXPECT_TRUE(has((*run)[0].text, "ENACHE") && has((*run)[0].text, "1044")) << (*run)[0].text;
        EXPECT_TRUE(has((*run)[1].text, "1444")) << (*run)[1].text;
        // The heading has to disappear together with the rows: ENACHE has no asiguratD, and a
        // heading over nothing would be wrong on the page.
        EXPECT_FALSE(has((*run)[1].text, "SECTIUNEA D")) << (*run)[1].text;
        EXPECT_FALSE(has((*run)[1].text, "7001"));
        // POPA: the two certificates
        EXPECT_TRUE(has((*run)[2].text, "POPA") && has((*run)[2].text, "3033")) << (*run)[2].text;
        EXPECT_FALSE(has((*run)[2].text, "ENACHE"));
        const std::string& d = (*run)[3].text;
        // The two searches are independent, since 2433 does not contain 233: the first amount is
        // b4_14 and the second b3_13.
        EXPECT_TRUE(has(d, "2433") && has(d, "233")) << d;
        EXPECT_TRUE(has(d, "SECTIUNEA D")) << d;
        EXPECT_TRUE(has(d, "7001") && has(d, "7002")) << d;
        EXPECT_FALSE(has(d, "CIOBANU"));
    }
    // 2 section pages, 4 previews and 4 prints: no button produced a page beyond those checked.
    EXPECT_EQ(printed.size(), 10u);
}

TEST_F(OldInsuredAnnex, DecemberTakesTheOldLayoutJanuaryTheNew)
{
    // The two turns are neighbouring months, 12/2018 and 1/2019, so the change of layout is tested
    // exactly at its boundary. The second turn starts with the tables the first one filled.
    for (int y : {2018, 2019}) {
        const int m = y == 2018 ? 12 : 1;
        SCOPED_TRACE(y);
        month(m, y);
        save(m, y, declaration(m, y));
        makeForm();
        dialogs.clear();
        bool shown = false;
        if (y == 2018) {
            whenShown<TfAnexa12>([&](TfAnexa12& f) {
                shown = true;
                // Two persons in A, three in B and two in C make the seven of the file; the two
                // leave rows are both POPA's.
                EXPECT_EQ(co().count("asigurata"), 2);
                EXPECT_EQ(co().count("asiguratb"), 3);
                EXPECT_EQ(co().count("asiguratc"), 2);
                EXPECT_EQ(co().count("asiguratd"), 2);
                f.ui()->j2->click();
            });
        } else {
            // The new layout asks questions the old one does not. The yes and the filter value 0
            // are supplied in advance so that no window waits for a user.
            dialogs.answer({true});
            form->askLeaveFilter = [] { return std::optional<int>(0); };
        }
        clickAnnex12();
        EXPECT_EQ(shown, y == 2018);
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.texts()[0], y == 2018 ? "Pana in 2019 Anexa 1.2. Asigurat este in format vechi." : "Doriti sa afisati toti angajatii raportati ?");
        if (y == 2019) {
            // The first turn left nine rows in these tables, so an empty result shows that they
            // were cleared and not filled again.
            EXPECT_EQ(tables(), "||||") << "the old layout's tables empty from 2019";
        }
    }
}

TEST_F(OldInsuredAnnex, ThePagesAndRowEightFollowThePeriod)
{
    struct Case {
        int month, year;
        const char* page4;
        const char* shown;    // the value of row 8: a_20 before October 2017, then a_11; a_13 from 2018
        const char* hidden;
        const char* page7;
        const char* page5;
    };
    // The months sit on both sides of each change: September and October 2017 for the move of row
    // 8 from a_20 to a_11, December 2017 and January 2018 for the move to a_13 and to the other
    // set of pages.
    const std::vector<Case> cases = {
        {9, 2017, "qPagina4_2017", "4222", "4111", "qPagina7_2017", "qPagina5_2017"},
        {10, 2017, "qPagina4_2017", "4111", "4222", "qPagina7_2017", "qPagina5_2017"},
        {12, 2017, "qPagina4_2017", "4111", "4222", "qPagina7_2017", "qPagina5_2017"},
        {1, 2018, "qPagina4", "4333", "4222", "qPagina7", "qPagina5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        month(c.month, c.year);
        save(c.month, c.year, declaration(c.month, c.year));
        makeForm();
        // The checks below use fixed indexes, so each turn has to start from an empty record.
        printed.clear();
        dialogs.clear();
        whenShown<TfAnexa12>([&](TfAnexa12& f) {
            f.ui()->JvXPButton1->click();
            f.ui()->JvXPButton3->click();
            // Installed before JvXPButton2 is clicked, as the chooser runs its whole life inside
            // that click.
            whenShown<rr::reference::TfCereSalariat>([&](rr::reference::TfCereSalariat& p) {
                tick(p, {"POPA CARMEN"});
                p.ui()->listeaza1->click();
                p.ui()->listeaza->click();
                p.reject();
            });
            f.ui()->JvXPButton2->click();
            QTest::keyClick(f.ui()->JvXPButton3, Qt::Key_Escape);
        });
        clickAnnex12();
        // One page for A, one for C, then pages 5 and 6 of the one ticked person, first previewed
        // and then printed: 1 + 1 + 2 + 2.
        ASSERT_EQ(printed.size(), 6u);
        EXPECT_EQ(printed[0].report, c.page4);
        // The two pages are objects of different classes; the cast to their common base gives both
        // branches of the conditional one type.
        const rr::preview::Report& page4 =
            c.year >= 2018 ? static_cast<rr::preview::Report&>(listing->qPagina4()) : listing->qPagina4_2017();
        // The second digit of the amount identifies the column: 4222 means a_20, 4333 means a_13
        // and 4111 means a_11. The bound field is checked as well as the text, because on the
        // older page 4111 is printed in another row too and its presence would prove nothing about
        // row 8.
        EXPECT_EQ(page4.findElement("QRDBText32")->field, c.shown[1] == '2' ? "a_20" : c.shown[1] == '3' ? "a_13" : "a_11");
        // row 8 is the one slot of a_20 on the older page; a_11 is also row 11 there
        EXPECT_EQ(has(printed[0].text, "4222"), std::string(c.shown) == "4222") << printed[0].text;
        EXPECT_TRUE(has(printed[0].text, std::to_string(c.year))) << "the period";
        EXPECT_EQ(printed[1].report, c.page7);
        EXPECT_TRUE(has(printed[1].text, "VLAD"));
        // the chooser's pages of the year, previewed and printed alike
        EXPECT_EQ(printed[2].report, c.page5);
        EXPECT_EQ(printed[4].report, c.page5);
        // Position 7 is the page digit: q-P-a-g-i-n-a fills positions 0 to 6. So qPagina5_2017
        // becomes qPagina6_2017, and the name without a year works the same way.
        EXPECT_EQ(printed[3].report, std::string(c.page5).replace(7, 1, "6"));
        EXPECT_TRUE(has(printed[3].text, "7002")) << printed[3].text;
    }
}

TEST_F(OldInsuredAnnex, TheListingPrintsTheRowsOfItsOwnFile)
{
    month(12, 2018);
    save(12, 2018, declaration(12, 2018));
    makeForm();
    // By the time this handler runs the form has read its rows and committed them; otherwise its
    // table locks would hold up the second write below.
    whenShown<TfAnexa12>([&](TfAnexa12& f) {
        // another workstation views another file of the company meanwhile
        pugi::xml_document other;
        ASSERT_TRUE(other.load_string(declaration(12, 2018, "ALTUL").c_str()));
        rr::data::Connection& su = co().setupDb();
        {
            rr::data::Transaction t(su);
            rr::declarations::d112annexes::WriteOldLayoutInsured(su, dm().prefixSchema,
                                                                 rr::declarations::d112annexes::ReadOldLayoutInsured(other.document_element()));
            t.commit();
        }
        // Confirms that the tables now hold the other file, so that correct pages can only come
        // from rows the listing read earlier.
        ASSERT_EQ(co().count("asigurata", "numeasig like '%ALTUL'"), 2);
        f.ui()->JvXPButton1->click();
        f.ui()->JvXPButton3->click();
        whenShown<rr::reference::TfCereSalariat>([&](rr::reference::TfCereSalariat& p) {
            tick(p, {"POPA CARMEN"});
            p.ui()->listeaza1->click();
            p.reject();
        });
        f.ui()->JvXPButton2->click();
        f.reject();
    });
    clickAnnex12();
    // One page each for A and C, and pages 5 and 6 of the one previewed person.
    ASSERT_EQ(printed.size(), 4u);
    for (const Printed& p : printed) {
        EXPECT_FALSE(has(p.text, "ALTUL")) << p.report << ": " << p.text;
    }
    EXPECT_TRUE(has(printed[0].text, "ZAHARIA"));
    // The last page is POPA's page 6, so the leave rows too are still there after the refill.
    EXPECT_TRUE(has(printed[3].text, "7001"));
}

TEST_F(OldInsuredAnnex, AFailureRollsBackAndLeavesNoOverlay)
{
    month(12, 2018);
    save(12, 2018, declaration(12, 2018));
    makeForm();
    // The first run succeeds and is closed at once; its purpose is to fill the tables that the
    // failing run must leave alone.
    whenShown<TfAnexa12>([](TfAnexa12& f) { f.reject(); });
    clickAnnex12();
    const std::string before = tables();
    // If the tables were empty here, finding them unchanged at the end would say nothing about the
    // rollback.
    ASSERT_NE(before, "||||");
    // the next file's section B rows are refused by the server
    save(12, 2018, declaration(12, 2018, "NOU"));
    // The rows already stored have no such ending, so the constraint can be added; the marked
    // names of the new file, such as POPANOU, are the ones refused.
    co().setupDb().exec("alter table " + dm().prefixSchema + "asiguratb add constraint refuse_test check (numeasig not like '%NOU')");
    dialogs.clear();
    bool shown = false;
    // Set up in case the listing opens after all: it records that and closes the window, which
    // would otherwise block the test. The returned timer is kept in a QPointer, which becomes null
    // by itself if the timer has been deleted.
    QPointer<QTimer> watch = whenModal([](QWidget* w) { return qobject_cast<TfAnexa12*>(w) != nullptr; }, [&](QWidget* w) {
        shown = true;
        static_cast<QDialog*>(w)->reject();
    });
    // The steps of clickAnnex12 are written out here because the overlay and the form's state must
    // be looked at after the failure and before the form closes.
    runModal(*form, [&] {
        form->ui()->JvXPButton3->click();
        EXPECT_FALSE(rr::preview::Overlay().isVisible()) << "no overlay left up";
        EXPECT_TRUE(form->isEnabled());
        form->ui()->j4->click();
    });
    // Dropped before the assertions, since a fatal one would return and leave the constraint on
    // the table.
    co().setupDb().exec("alter table " + dm().prefixSchema + "asiguratb drop constraint refuse_test");
    EXPECT_FALSE(shown);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().kind, rr::DialogKind::Error);
    // The constraint's name appears only in the server's error text, so finding it shows that the
    // real cause reached the user.
    EXPECT_TRUE(has(dialogs.shown().back().text, "refuse_test")) << dialogs.shown().back().text;
    EXPECT_EQ(tables(), before) << "the tables as they were";
    EXPECT_FALSE(extra().tAsigurata.active() || extra().tAsiguratb.active() || extra().tAsiguratc.active() || extra().tAsiguratd.active());
    // The listing never came up, so the watcher is still waiting, and its handler refers to a
    // local variable of this test. It has to go before the test returns; deleting a null pointer
    // does no harm.
    delete watch.data();
}

TEST_F(OldInsuredAnnex, AFileThatIsNotADeclarationIsTold)
{
    month(11, 2018);
    makeForm();
    struct Case {
        const char* text;   // nullptr: no file
        const char* message;
    };
    // The case without a file must stay first, because the later ones save a file for the same
    // month. The other two each lack one thing: the right root element, or the angajator element.
    const std::vector<Case> cases = {
        {nullptr, "Generati mai intai fisierul XML!!!"},
        {"<altceva><angajator/><asigurat idAsig=\"1\"><asiguratA A_1=\"1\"/></asigurat></altceva>", "Fisierul XML nu este o declaratie 112 valida!"},
        {"<declaratieUnica><asigurat idAsig=\"1\"><asiguratA A_1=\"1\"/></asigurat></declaratieUnica>", "Fisierul XML nu este o declaratie 112 valida!"},
    };
    // A planted row that is in none of the files: it would vanish if the form emptied the tables
    // before finding the file unusable.
    co().exec("insert into :schema.asigurata (idasig, cnpasig) values ('9', 'RAMAS')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.text) save(11, 2018, c.text);
        dialogs.clear();
        clickAnnex12();
        // The whole list is compared, so exactly one message is allowed, with no second one
        // following the first.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(printed.empty());
        EXPECT_EQ(co().count("asigurata", "cnpasig = 'RAMAS'"), 1) << "nothing changed";
    }
}
