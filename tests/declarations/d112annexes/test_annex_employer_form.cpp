// "Listeaza Anexa 1.1" "A-B" and "C-D" on the form "Declaratia 112", offscreen, as a payroll
// clerk's workstation: the file saved for the working month read back into page 1 or 2 of the
// period's layout (the golden declarations of December 2017 and January 2019), the real
// preview shown, a missing file and a file that is no declaration told with no page, and the
// buttons off from 2022; "E-F": section F in the layout of the period (the secondary seats of
// the file from February 2019 to 2021, the company's other work points before), a second
// click while a listing is shown doing nothing and the work points unfiltered afterwards.

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112annexes/EmployerPages.h"
#include "declarations/d112annexes/SectionFPages.h"

#include "../d112/D112Testing.h"

#include "data/Textra_dm.h"
#include "preview/ReportRunner.h"
#include "preview/ui/TfVeskoPreview.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "ui_TfDeclUnica.h"

#include <map>

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

// One workstation serves the tests of this suite. It is built by the first clerk() call and
// dropped in TearDownTestSuite, so state a test leaves in its data module, such as a filter or the
// working month, is met by the next one.
std::unique_ptr<Workstation> clerkStation;
Workstation& clerk()
{
    if (!clerkStation) clerkStation = std::make_unique<Workstation>(rr::test::company(), "salarizare");
    return *clerkStation;
}

// A copy of what a page held while the preview hook ran. Slots the page lacks get no entry in
// values, so reading one with operator[] gives an empty string and the comparison fails without a
// crash.
struct Shown {
    std::string name;
    std::map<std::string, std::string> values;
    std::string pdfText;
};

class AnnexListing : public CompanyWindowTest {
protected:
    static void TearDownTestSuite() { clerkStation.reset(); }
    void SetUp() override
    {
        clerk();
        CompanyWindowTest::SetUp();
        // The folder is emptied before each test and the data module pointed at it, so a
        // declaration saved by an earlier test cannot stand in for one that should be missing.
        folder = clerk().folder() / "d112";
        fs::remove_all(folder);
        fs::create_directories(folder);
        dm().d112Dir = folder.string();
    }
    // Sets the month in the company and in the data module, then builds a new form. Hooks live on
    // the form, so preview, chooseOption, askDocumentNumber and runReport have to be set after
    // this call; a later month() drops them. The list of shown pages is not cleared here.
    void month(int m, int y)
    {
        setMonth(co(), m, y);
        dm().setWorkingMonth(m, y);
        form = std::make_unique<TfDeclUnica>(dm(), clerk().modules().extra_dm());
        // Takes the place of the preview window: the texts are copied and the PDF is written and
        // read back inside the call, while the report is still filled for this click.
        form->preview = [this](rr::preview::Report& r) {
            Shown s{r.name(), {}, {}};
            // The layouts do not share one set of slots, so the list covers the pages of several
            // periods and findElement's null result skips those a page does not have.
            for (const char* slot : {"l1", "l5", "l8", "l9", "l13", "l21", "l22", "l32", "l120", "ca", "intraOUG144", "l211", "baza_camc"})
                if (rr::preview::Element* e = r.findElement(slot)) s.values[slot] = e->text;
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / ("form_" + r.name() + ".pdf");
            r.writePdf(pdf.string());
            s.pdfText = rr::test::pdfText(pdf);
            shown.push_back(std::move(s));
        };
    }
    // The program's own naming function gives the name, so the tests write under the same rule for
    // the company's cui and the period instead of spelling file names out.
    std::string savedName(int m, int y) { return DeclarationFileName(dm().tMonitor.field("cui").asString(), {m, y}); }
    // Puts a golden declaration where the form will look for the given month. The month passed
    // must be the one given to month(), or the form finds no file under its name.
    void saveGolden(const char* golden, int m, int y)
    {
        fs::copy_file(fs::path(RIRADUR_SOURCE_DIR) / "tests/declarations/d112/golden" / golden, folder / savedName(m, y),
                      fs::copy_options::overwrite_existing);
    }
    rr::data::Tdm& dm() { return clerk().dm(); }
    fs::path folder;
    std::unique_ptr<TfDeclUnica> form;
    std::vector<Shown> shown;
};

} // namespace

TEST_F(AnnexListing, December2017PrintsTheOlderPagesOfTheSavedFile)
{
    month(12, 2017);
    saveGolden("d112_employer_2017_12.xml", 12, 2017);
    runModal(*form, [&] {
        EXPECT_TRUE(form->ui()->JvXPButton2->isEnabled());
        EXPECT_TRUE(form->ui()->JvXPButton4->isEnabled());
        form->ui()->JvXPButton2->click();
        form->ui()->JvXPButton4->click();
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    // Asserted, not just expected, because the lines below index both entries; page 1 comes first
    // since its button was clicked first.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "qPagina1_2017");
    EXPECT_EQ(shown[0].values["l1"], "J40/123/2010");
    EXPECT_EQ(shown[0].values["l5"], "0.5");
    EXPECT_EQ(shown[0].values["l8"], "D");
    EXPECT_EQ(shown[0].values["l9"], "4");
    EXPECT_EQ(shown[0].values["l13"], "28001");
    EXPECT_EQ(shown[0].values["l120"], "0");
    EXPECT_NE(shown[0].pdfText.find("28001"), std::string::npos);
    EXPECT_NE(shown[0].pdfText.find("J40/123/2010"), std::string::npos);
    EXPECT_EQ(shown[1].name, "qPagina2_2017");
    EXPECT_EQ(shown[1].values["l22"], "70") << "the subsidy row of code 1";
    EXPECT_EQ(shown[1].values["l32"], "10");
    EXPECT_NE(shown[1].pdfText.find("1500"), std::string::npos) << "the death aid of C3";
}

TEST_F(AnnexListing, January2019PrintsThe2018PagesInTheRealPreview)
{
    month(1, 2019);
    saveGolden("d112_employer_2019_01.xml", 1, 2019);
    // Without the hook nothing is added to the shown list, so the page is checked afterwards
    // through the form's own qPagina1 labels.
    form->preview = nullptr;   // the program's own preview
    bool seen = false;
    runModal(*form, [&] {
        // The steps are registered before the click that opens the preview; the Escape inside them
        // closes it, and the seen flag proves that they ran at all.
        rr::test::whenShown<rr::preview::TfVeskoPreview>([&](rr::preview::TfVeskoPreview& p) {
            seen = true;
            rr::test::screenshot(p, "annex11_page1_preview");
            rr::test::key(Qt::Key_Escape);
        });
        form->ui()->JvXPButton2->click();
        form->ui()->j4->click();
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    // The expected values are read from the saved file itself, so the check compares page with
    // file and needs no change when the golden declaration gets other amounts.
    DeclarationDocument doc;
    ASSERT_TRUE(doc.load((folder / savedName(1, 2019)).string()));
    const std::string c11 = doc.child(doc.employer(), "angajatorC1").attribute("C1_11").value();
    EXPECT_EQ(form->qPagina1().label("l13").text, c11);
    // Only the value 1 of datCAM prints as D; any other value is expected as N.
    EXPECT_EQ(form->qPagina1().label("l8").text, std::string(doc.employer().attribute("datCAM").value()) == "1" ? "D" : "N");
}

// Four clicks give four messages in order: two with no file, one for each page; then page 1 with a
// foreign root, and page 2 with the right root but no employer element. A page reaching the
// preview hook would fill the shown list.
TEST_F(AnnexListing, AMissingFileOrAnotherDocumentIsToldWithNoPage)
{
    month(3, 2019);
    runModal(*form, [&] {
        form->ui()->JvXPButton2->click();
        form->ui()->JvXPButton4->click();
        // The root is wrong here although an angajator element is present, so finding an employer
        // must not be enough to accept the file.
        writeFile((folder / savedName(3, 2019)).string(), "<?xml version=\"1.0\"?><declaratie205><angajator/></declaratie205>");
        form->ui()->JvXPButton2->click();
        writeFile((folder / savedName(3, 2019)).string(), "<?xml version=\"1.0\"?><declaratieUnica><asigurat/></declaratieUnica>");
        form->ui()->JvXPButton4->click();
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Generati mai intai fisierul XML!!!", "Generati mai intai fisierul XML!!!",
                                                         "Fisierul XML nu este o declaratie 112 valida!",
                                                         "Fisierul XML nu este o declaratie 112 valida!"}));
}

TEST_F(AnnexListing, From2022ThePagesAreNotOffered)
{
    month(1, 2022);
    runModal(*form, [&] {
        EXPECT_FALSE(form->ui()->JvXPButton2->isEnabled());
        EXPECT_FALSE(form->ui()->JvXPButton4->isEnabled());
        EXPECT_TRUE(form->ui()->JvXPButton5->isEnabled()) << "annex 10";
        rr::test::key(Qt::Key_Escape);
    });
}

namespace {
// Builds a declaration with the given F1 text, which may be empty to leave the element out, and
// numbered seats. The seat number is set into each value: seat 3 gets F2_cif 900003, F2_suma 1300,
// F2_suma_ded 23, F2_suma_scut 33 and F2_deplata 4300, so a value found in the PDF tells which
// seat and column it came from.
std::string sectionF(const std::string& f1, int seats)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><declaratieUnica><angajator caen=\"6201\">" + f1;
    for (int i = 1; i <= seats; ++i) {
        const std::string n = std::to_string(i);
        x += "<angajatorF2 F2_cif=\"90000" + n + "\" F2_id=\"" + n + "\" F2_suma=\"1" + n + "00\" F2_suma_ded=\"2" + n + "\" F2_suma_scut=\"3" + n +
             "\" F2_deplata=\"4" + n + "00\"/>";
    }
    return x + "</angajator></declaratieUnica>";
}
} // namespace

TEST_F(AnnexListing, SectionFByPeriodFromTheSavedFile)
{
    // Trimmed so that blanks around the stored cui do not get into the inserted work point, which
    // has to count as the company's own.
    const std::string cui = QString::fromStdString(dm().tMonitor.field("cui").asString()).trimmed().toStdString();
    // Two work points: the company's own with tax 111, which must not be listed, and RO777 with
    // 222, which must. Rows of an interrupted run are deleted first, otherwise the detail counts
    // below would be too high.
    co().exec("delete from :schema.punctelucru where codfiscal in ('RO777', '" + cui + "');"
              "insert into :schema.punctelucru (codfiscal, impozit) values ('" + cui + "', 111), ('RO777', 222);");
    struct Case {
        int m, y;
        std::string file;
        std::string page;
        int detailRows;            // the rows the page's dataset holds while shown
        bool band, taxLabel;
        std::vector<std::string> texts;   // read back from the page's PDF
    };
    const std::string f1 = "<angajatorF1 F1_suma=\"5000\" F1_suma_ded=\"600\" F1_suma_scut=\"70\" F1_deplata=\"4330\"/>";
    // The cases stand on both sides of the changes of layout. January 2019 has two seats in its
    // file yet expects one row, RO777 from the work points; February 2019 expects the file's
    // three. The band is expected just where the file has F2 elements, so June 2018 holds a detail
    // row and still hides it.
    const std::vector<Case> cases = {
        {2, 2019, sectionF(f1, 3), "qPagina3_2019", 3, true, true, {"5000", "600", "70", "4330", "900003", "1300", "23", "33", "4300"}},
        {12, 2021, sectionF(f1, 0), "qPagina3_2019", 0, false, true, {"5000", "4330"}},
        {1, 2019, sectionF(f1, 2), "qPagina3", 1, true, true, {"5000", "RO777", "222"}},
        {6, 2018, sectionF("<angajatorF1 F1_deplata=\"1\"/>", 0), "qPagina3", 1, false, true, {}},
        {12, 2017, sectionF("", 0), "qPagina3_2017", 1, false, false, {"E.2. Indemnizatii"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y));
        month(c.m, c.y);
        writeFile((folder / savedName(c.m, c.y)).string(), c.file);
        // Starting from -1 keeps a page that was never shown from passing as one with 0 rows,
        // which is the right count for December 2021.
        int rows = -1, clicksSeen = 0;
        form->preview = [&](rr::preview::Report& r) {
            ++clicksSeen;
            // The counter is raised before this click, so a listing opened by it would enter the
            // hook again and leave clicksSeen above 1.
            form->ui()->JvXPButton5->click();   // a second click while the page is shown
            EXPECT_EQ(r.name(), c.page);
            // Counted inside the hook because the work points are expected to be unfiltered again
            // once the click has returned.
            rows = r.dataset()->recordCount();
            EXPECT_EQ(r.findBand("QRBand2")->visible, c.band);
            if (rr::preview::Element* tax = r.findElement("QRLabel106")) {
                EXPECT_EQ(tax->visible, c.taxLabel);
            }
            if (c.page == "qPagina3_2017") {
                EXPECT_EQ(r.label("l22").text, " ");
            }
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / ("form_" + c.page + "_" + std::to_string(c.y) + ".pdf");
            r.writePdf(pdf.string());
            const std::string text = rr::test::pdfText(pdf);
            for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
            // Needed for the layouts that list work points; the 2019 page takes its seats from the
            // file, where the company's own work point does not occur.
            if (c.page != "qPagina3_2019") {
                EXPECT_EQ(text.find("111"), std::string::npos) << "the company's own work point is not a secondary seat";
            }
        };
        runModal(*form, [&] {
            EXPECT_TRUE(form->ui()->JvXPButton5->isEnabled());
            form->ui()->JvXPButton5->click();
            form->ui()->j4->click();
        });
        EXPECT_EQ(clicksSeen, 1);
        EXPECT_EQ(rows, c.detailRows);
        // The data module outlives this form, so a filter left on would hide work points from
        // whatever uses the dataset next.
        EXPECT_FALSE(dm().tPuncteLucru.filtered()) << "the work points are unfiltered again";
        EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    }
    // The company's schema is shared with other tests, so both work points are taken out again.
    co().exec("delete from :schema.punctelucru where codfiscal in ('RO777', '" + cui + "');");
}

namespace {
// The runner of the designed reports over the shipped definitions, the report into a PDF.
struct PdfRunner : rr::preview::ReportRunner {
    // Has to be set before the report is run, since ShowReport writes straight to it.
    fs::path pdf;
    int shown = 0;
    PdfRunner() { caleRapoarte = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "rapoarte").string() + "/"; }
    // Writes the prepared report instead of opening a window, and counts the calls so that a run
    // ending without a report is noticed.
    void ShowReport() override
    {
        ++shown;
        rp()->writePdf(pdf.string());
    }
};

// Rows are kept as text because the form closes its datasets after the run. Summary and points
// stay empty when the form hands over fewer than three datasets.
struct ReportRun {
    std::string file;
    std::vector<std::vector<std::string>> rows, summary, points;   // each dataset's rows, field=value
    std::string pdfText;
};

// Walks the dataset from its first row, giving entries such as c1_t1=28001, and goes back to the
// first row at the end, because the same dataset is printed right after this and would otherwise
// start at its end.
std::vector<std::vector<std::string>> rowsOf(rr::data::Dataset& d)
{
    std::vector<std::vector<std::string>> out;
    for (d.first(); !d.eof(); d.next()) {
        std::vector<std::string> row;
        for (int i = 0; i < d.fieldCount(); ++i) row.push_back(d.field(i).name() + "=" + d.field(i).asString());
        out.push_back(row);
    }
    d.first();
    return out;
}
} // namespace

TEST_F(AnnexListing, TheEmployerViewReadsTheSavedFileIntoItsRowsAndTemplates)
{
    struct Case {
        int m, y;
        std::optional<int> variant;
        std::string file;      // the template run, "" for none
        int seats;
    };
    // Variant is the index in the offered list: 0 the standard form, 1 the simplified one, nothing
    // for a cancelled choice. September and October 2020 are neighbours on purpose: the standard
    // template changes between them.
    const std::vector<Case> cases = {
        {9, 2020, 0, "112Angajator201907_standardizata.fr3", 2},
        {10, 2020, 0, "112Angajator202010_standardizata.fr3", 0},
        {3, 2021, 1, "112Angajator201907.fr3", 1},
        {4, 2021, std::nullopt, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y));
        month(c.m, c.y);
        // The year attribute stays 2020 in the 2021 cases too, and the expected rows repeat it:
        // the table must hold what the file says, not the working month.
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><declaratieUnica luna_r=\"" + std::to_string(c.m) +
                        "\" an_r=\"2020\"><angajator cif=\"123\" den=\"ALFA &amp; O'BRIEN SRL\" caen=\"6201\">"
                        "<angajatorC1 C1_T1=\"28001\" C1_T3=\"4424\"/><angajatorC2 C2_T6=\"15\"/><angajatorD D2=\"3\"/>"
                        "<angajatorF1 F1_suma=\"5000\" F1_deplata=\"4330\"/>";
        // Seat 2 becomes F2_cif 90002, F2_suma 102 and F2_deplata 202; the first and last of these
        // are looked for in the PDF.
        for (int i = 1; i <= c.seats; ++i)
            x += "<angajatorF2 F2_cif=\"9000" + std::to_string(i) + "\" F2_suma=\"10" + std::to_string(i) + "\" F2_deplata=\"20" + std::to_string(i) + "\"/>";
        x += "</angajator><asigurat cnpAsig=\"1\"/></declaratieUnica>";
        writeFile((folder / savedName(c.m, c.y)).string(), x);
        std::vector<std::vector<std::string>> chosen;
        form->chooseOption = [&](const std::vector<std::string>& options) -> std::optional<int> {
            chosen.push_back(options);
            return c.variant;
        };
        std::vector<ReportRun> runs;
        // Datasets arrive in the order detail rows, summary, seats. They are copied first, then
        // printed through the shipped template, so a template that does not fit them shows up here
        // as well.
        form->runReport = [&](const std::string& file, const std::vector<rr::data::Dataset*>& ds, const std::map<std::string, std::string>&) {
            ReportRun r{file, rowsOf(*ds.at(0)), {}, {}, {}};
            if (ds.size() > 1) r.summary = rowsOf(*ds.at(1));
            if (ds.size() > 2) r.points = rowsOf(*ds.at(2));
            PdfRunner runner;
            fs::create_directories("screenshots");
            runner.pdf = fs::current_path() / "screenshots" / (rr::preview::ReportBaseName(file) + ".pdf");
            rr::preview::RunReport(runner, file, ds);
            EXPECT_EQ(runner.shown, 1) << file;
            r.pdfText = rr::test::pdfText(runner.pdf);
            runs.push_back(std::move(r));
        };
        runModal(*form, [&] {
            EXPECT_TRUE(form->ui()->JvXPButton7->isEnabled());
            form->ui()->JvXPButton7->click();
            form->ui()->j4->click();
        });
        EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(chosen, (std::vector<std::vector<std::string>>{{"varianta standardizata", "varianta simplificata"}}));
        // the rows as the file holds them, in its order, every one of the employer 1
        const std::string table = co().scalar("select string_agg(idang || '|' || tipang || '|' || att || '|' || val, ';' order by id) from :schema.dec112angajator");
        // Each row reads idang, tipang, att, val. An element gives a row under its parent's name
        // with "..." as value, followed by its attributes under its own name; the root, having no
        // parent, is filed under angajator.
        const std::string head = "1|angajator|declaratieUnica|...;1|declaratieUnica|luna_r|" + std::to_string(c.m) +
                                 ";1|declaratieUnica|an_r|2020;1|angajator|angajator|...;1|angajator|cif|123;";
        // Only the start is compared, as the remaining rows depend on the number of seats.
        EXPECT_EQ(table.substr(0, head.size()), head);
        EXPECT_NE(table.find("1|angajator|den|ALFA & O'BRIEN SRL;"), std::string::npos) << "the apostrophe kept";
        EXPECT_NE(table.find("1|angajator|angajatorC1|...;1|angajatorC1|C1_T1|28001;1|angajatorC1|C1_T3|4424;"), std::string::npos);
        EXPECT_EQ(table.find("asigurat"), std::string::npos) << "the insured persons are not the employer's";
        EXPECT_EQ(co().count("dec112angajator", "idang <> 1"), 0);
        // Checked before the cancelled case leaves the loop, so the datasets must be closed after
        // a cancel as well as after a print.
        for (rr::data::Dataset* d : {static_cast<rr::data::Dataset*>(&dm().qd112angajator), static_cast<rr::data::Dataset*>(&dm().qManevra),
                                     static_cast<rr::data::Dataset*>(&dm().qManevra2)})
            EXPECT_FALSE(d->active()) << "the result sets are left closed";
        // The table checks above have already passed for this case: the file is read into the
        // table even when no variant is chosen.
        if (c.file.empty()) {
            EXPECT_TRUE(runs.empty()) << "cancelled";
            continue;
        }
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].file, c.file);
        // the shipped caption of the root's own row
        EXPECT_EQ(runs[0].rows.front().front(), "def=Declaratia 112 - perioada de raportare si declarantul");
        if (c.variant == 0) {
            // One row with a field for each C1, C2 and F1 attribute of the file, in its order,
            // closed by terminat. The D2 value of the file is not part of it.
            EXPECT_EQ(runs[0].summary, (std::vector<std::vector<std::string>>{
                                           {"c1_t1=28001", "c1_t3=4424", "c2_t6=15", "f1_suma=5000", "f1_deplata=4330", "terminat=0"}}));
            // Without seats the third dataset still has one row, holding nothing but terminat.
            if (c.seats == 0) {
                EXPECT_EQ(runs[0].points, (std::vector<std::vector<std::string>>{{"terminat=0"}}));
            } else {
                EXPECT_EQ(runs[0].points.size(), 2u);
                for (const auto& p : runs[0].points) EXPECT_EQ(p.front().substr(0, 7), "f2_cif=");
                EXPECT_NE(runs[0].pdfText.find("90002"), std::string::npos) << runs[0].pdfText;
                EXPECT_NE(runs[0].pdfText.find("202"), std::string::npos);
            }
            EXPECT_NE(runs[0].pdfText.find("4424"), std::string::npos) << runs[0].pdfText;
            EXPECT_NE(runs[0].pdfText.find("4330"), std::string::npos);
        } else {
            EXPECT_NE(runs[0].pdfText.find("ALFA & O'BRIEN SRL"), std::string::npos) << runs[0].pdfText;
            EXPECT_NE(runs[0].pdfText.find("28001"), std::string::npos);
            EXPECT_NE(runs[0].pdfText.find("F.2 Impozit pe venitul din salarii - sediu secundar"), std::string::npos) << "the section's caption";
            EXPECT_EQ(runs[0].pdfText.find("angajatorF2"), std::string::npos) << "not its name";
        }
    }
}

TEST_F(AnnexListing, TheEmployerViewShowsNothingBefore2019)
{
    month(12, 2018);
    writeFile((folder / savedName(12, 2018)).string(), "<declaratieUnica><angajator caen=\"1\"/></declaratieUnica>");
    // A marker row: emptying or refilling the table would change the count of 1 checked at the
    // end.
    co().exec("delete from :schema.dec112angajator; insert into :schema.dec112angajator (idang, tipang, att, val) values (1, 'x', 'y', 'z');");
    bool asked = false;
    // Answers with a valid variant, not a cancel, so that a view going past the period check would
    // carry on and be noticed.
    form->chooseOption = [&](const std::vector<std::string>&) -> std::optional<int> {
        asked = true;
        return 0;
    };
    runModal(*form, [&] {
        EXPECT_FALSE(form->ui()->JvXPButton7->isEnabled());
        // A disabled button ignores clicks, so the handler is called directly to show that it
        // refuses the period by itself.
        form->JvXPButton7Click();
        form->ui()->j4->click();
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(co().count("dec112angajator"), 1) << "the table is not touched";
}

TEST_F(AnnexListing, Annex10FromTheMonthsOwnFile)
{
    // The seat flag is cleared everywhere first, which leaves the inserted house as the single one
    // on the seat. The two medical leave rows of January 2022 are what param10 is expected to
    // count as 2.
    co().exec("update :schema.casesanatate set sediu = false;"
              "insert into :schema.casesanatate (denumire, abreviere, sediu) values ('CAS Municipiul Bucuresti', 'CASMB10', true);"
              "delete from :schema.concediimedicale where luna = 1 and anul = 2022;"
              "insert into :schema.concediimedicale (idpers, luna, anul) values (1, 1, 2022), (2, 1, 2022);");
    month(1, 2022);
    writeFile((folder / savedName(1, 2022)).string(),
              "<declaratieUnica><angajator caen=\"6201\"><angajatorC2 C2_11=\"2\" C2_16=\"1234\" C2_T6=\"1234\"/>"
              "<angajatorC3 C3_11=\"1\" C3_total=\"500\"/><angajatorD D2=\"9\"/></angajator></declaratieUnica>");
    // rows another month's view left behind are not printed
    co().exec("delete from :schema.dec112angajator; insert into :schema.dec112angajator (idang, tipang, att, val) values (1, 'angajatorC2', 'C2_11', '77');");
    struct Case {
        std::optional<std::string> kept;   // the dialog's kept text, nothing for a cancel
        std::string number;                // param1, "" when nothing is run
    };
    for (const Case& c : {Case{"Nr.document", "..........."}, Case{" 123 ", "123"}, Case{" ", ""}, Case{std::nullopt, "<none>"}}) {
        SCOPED_TRACE(c.kept.value_or("<cancel>"));
        // The checks below look at the first message of the case, so those of the previous case
        // must be gone.
        dialogs.clear();
        form->askDocumentNumber = [&] { return c.kept; };
        std::vector<std::map<std::string, std::string>> inputs;
        std::vector<std::vector<std::vector<std::string>>> rows;
        std::string text;
        form->runReport = [&](const std::string& file, const std::vector<rr::data::Dataset*>& ds, const std::map<std::string, std::string>& in) {
            EXPECT_EQ(file, "anexa10norme_v202203.fr3");
            inputs.push_back(in);
            rows.push_back(rowsOf(*ds.at(0)));
            // The inputs were stored before this click, so a second run would make two entries and
            // fail the size check below.
            form->ui()->JvXPButton5->click();   // a second click meanwhile does nothing
            PdfRunner runner;
            // Using at() makes a missing parameter throw instead of printing as blank. The value
            // of param100 is passed on without being compared.
            runner.param1 = in.at("param1");
            runner.param2 = in.at("param2");
            runner.param10 = in.at("param10");
            runner.param100 = in.at("param100");
            fs::create_directories("screenshots");
            runner.pdf = fs::current_path() / "screenshots" / "anexa10norme_v202203.pdf";
            rr::preview::RunReport(runner, file, ds);
            text = rr::test::pdfText(runner.pdf);
        };
        runModal(*form, [&] {
            EXPECT_EQ(form->ui()->JvXPButton5->text(), "Anexa 10 \n\rla norme");
            form->ui()->JvXPButton5->click();
            form->ui()->j4->click();
        });
        ASSERT_FALSE(dialogs.texts().empty());
        // The 38 characters are the first line with its line break; the rest of the message is
        // left open.
        EXPECT_EQ(dialogs.texts().front().substr(0, 38), "Pentru a genera Anexa 10 este necesar\n");
        if (!c.kept) {
            EXPECT_TRUE(inputs.empty());
            continue;
        }
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(inputs[0].at("param1"), c.number);
        EXPECT_EQ(inputs[0].at("param2"), "CAS Municipiul Bucuresti");
        EXPECT_EQ(inputs[0].at("param10"), "2");
        // The C2_11 value is the file's 2 and not the 77 left in the table, so the old rows were
        // replaced before printing. The D2 value of the file is not handed over.
        EXPECT_EQ(rows[0], (std::vector<std::vector<std::string>>{{"c2_11=2", "c2_16=1234", "c2_t6=1234", "c3_11=1", "c3_total=500", "terminat=0"}}));
        for (const char* t : {"1234", "500", "CAS Municipiul Bucuresti"}) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
        // An empty string is found in any text, so the check would prove nothing for the blank
        // number.
        if (!c.number.empty()) {
            EXPECT_NE(text.find(c.number), std::string::npos) << text;
        }
    }
    // no seat house; a file without C2 and C3
    co().exec("update :schema.casesanatate set sediu = false;");
    form->askDocumentNumber = [] { return std::optional<std::string>("1"); };
    int runs = 0;
    form->runReport = [&](const std::string&, const std::vector<rr::data::Dataset*>&, const std::map<std::string, std::string>&) { ++runs; };
    dialogs.clear();
    // One form goes through three refusals, the data being changed between clicks: no house on the
    // seat, then a house but a file without C2 and C3, then no file.
    runModal(*form, [&] {
        form->ui()->JvXPButton5->click();
        co().exec("update :schema.casesanatate set sediu = true where abreviere = 'CASMB10';");
        writeFile((folder / savedName(1, 2022)).string(), "<declaratieUnica><angajator caen=\"6201\"><angajatorD D2=\"9\"/></angajator></declaratieUnica>");
        form->ui()->JvXPButton5->click();
        fs::remove(folder / savedName(1, 2022));
        form->ui()->JvXPButton5->click();
        form->ui()->j4->click();
    });
    EXPECT_EQ(runs, 0);
    // The first two clicks give two messages each, the explanation and then the refusal at index 1
    // and 3. The missing file is told alone, which makes five and not six.
    ASSERT_EQ(dialogs.texts().size(), 5u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.texts()[1], "Nu a fost gasita casa de sanatate pe sediu!");
    EXPECT_EQ(dialogs.texts()[3], "Trebuie generata Anexa 1.1!!!");
    EXPECT_EQ(dialogs.texts()[4], "Generati mai intai fisierul XML D112!!!");
    // Removes the inserted house and the leave rows, so later tests on the same company do not
    // count them.
    co().exec("delete from :schema.casesanatate where abreviere = 'CASMB10'; delete from :schema.concediimedicale where luna = 1 and anul = 2022;");
}
