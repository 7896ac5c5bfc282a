// The checks of the outside time system's attendance on the test server as a payroll clerk:
// the four lists as a table of cases, their PDFs read back, min.dbf written through shapelib,
// and the check dialog's keys.

#include "attendance/AttendanceSheetForms.h"
#include "attendance/AttendanceSheetTools.h"
#include "attendance/TfMeniuPrezenta.h"
#include "data/Tdm.h"
#include "exchange/AttendanceSheetExchange.h"
#include "exchange/CorvelaChecks.h"
#include "exchange/TfIntrebareCorvela.h"
#include "data/Textra_dm.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "ui_TfMeniuPrezenta.h"
#include "ui_TfIntrebareCorvela.h"

#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace rr::attendance;
using namespace rr::exchange;
using rr::data::Value;

namespace {

// Runs the checks 1 to 4 against a scratch company on the real server and compares what they list
// with names and sums known beforehand. The fixture sets the working month to June 2024, adds six
// active people and two leavers and blanks their amounts, so that a test states just the amounts
// it needs. A check is started through run(), which puts its own function in the preview hook and
// collects the rows and, on request, the PDF text. The last two tests drive the check dialog
// itself, first alone and then from the attendance menu. The constant below is initialised before
// main, so the user kind is chosen before a test starts.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Writes one record per entry of `numbers`, in that order; marca is the one column that varies. An
// empty entry becomes a NULL marca, which check four must cope with. The ASSERT inside leaves just
// this helper, not the calling test.
void WriteMinDbf(const std::string& path, const std::vector<std::string>& numbers)
{
    // Removing a file that does not exist is no error, so the first call of a test needs no
    // special case.
    std::filesystem::remove(path);
    DBFHandle h = DBFCreate(path.c_str());
    ASSERT_NE(h, nullptr);
    // The order of these four calls fixes the field indexes 0 to 3 used by the writes below.
    DBFAddField(h, "luna", FTInteger, 2, 0);
    DBFAddField(h, "anul", FTInteger, 4, 0);
    DBFAddField(h, "marca", FTString, 10, 0);
    DBFAddField(h, "nume", FTString, 50, 0);
    for (int i = 0; i < int(numbers.size()); ++i) {
        // Month 6 of 2024 is the working month chosen in SetUp; the two must change together.
        DBFWriteIntegerAttribute(h, i, 0, 6);
        DBFWriteIntegerAttribute(h, i, 1, 2024);
        if (numbers[i].empty()) DBFWriteNULLAttribute(h, i, 2);
        else DBFWriteStringAttribute(h, i, 2, numbers[i].c_str());
        DBFWriteStringAttribute(h, i, 3, "X");
    }
    // Closing flushes the header and the last record, so it has to happen before a check reads the
    // file.
    DBFClose(h);
}

class CorvelaChecks : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // Without a login role the checks would not run with a clerk's rights, and a pass would
        // say nothing about them.
        ASSERT_FALSE(co().role().empty()) << "a clerk's login role";
        // Set before the people are added; set() and the totals queries below look for month 6 of
        // 2024.
        dm().setWorkingMonth(6, 2024);
        work = co().addSection("SECTIA ACORD");
        // The 0 is the section type of the leavers: the totals query of the third list finds them
        // by se.tip = 0.
        leavers = co().addSection("PLECATI", 0);
        people = co().addEmployees(work, 6);                 // marca 1..6
        const auto gone = co().addEmployees(leavers, 2);    // marca 7, 8
        // After this, people[i] is the person with marca i + 1 and name NUME(i + 1); indexes 0 to
        // 5 are active and 6 and 7 are the leavers. The expected names in the tests rest on this
        // order.
        people.insert(people.end(), gone.begin(), gone.end());
        // Amounts start as NULL rather than 0, so the checks also meet columns that were never
        // filled in.
        co().exec("update :schema.salarizare set min_acord = null, min_regie = null, min_pauza = null, "
                  "orelucrate_regie = null, orelucrate = null");
        co().exec("update :schema.personal set inacord = false");
        folder = (std::filesystem::path(co().folder()) / "timp").string();
        std::filesystem::create_directories(folder);
        // Mindbf points the fourth check at the folder where the tests put min.dbf. The stream is
        // a temporary, closed at the end of the statement, so the file is complete before a check
        // reads it.
        std::ofstream(std::filesystem::path(co().folder()) / "app.ini")
            << "[Configurari]\nfirma=1\nid_firma=0\nMindbf=" << folder << "\n";
        attendanceToolsHooks().preview = {};
        dm().settings.DataPeListe = false;
    }
    void TearDown() override
    {
        attendanceToolsHooks().preview = {};
        std::filesystem::remove_all(folder);
        // The default app.ini goes back in place because SetUp replaced the file of the whole
        // company folder.
        std::ofstream(std::filesystem::path(co().folder()) / "app.ini") << rr::test::kDefaultAppIni;
        CompanyWindowTest::TearDown();
    }
    // `columns` is pasted into the SQL as the list of assignments, so one call can set several
    // amounts. `i` is an index into people, not a marca.
    void set(int i, const std::string& columns)
    {
        co().exec("update :schema.salarizare set " + columns + " where luna = 6 and anul = 2024 and idpers = " +
                  std::to_string(people[i]));
    }
    void pieceWork(int i) { co().exec("update :schema.personal set inacord = true where id = " + std::to_string(people[i])); }

    struct Run {
        // Counts the calls of the preview hook: 0 means that the check found nothing and opened no
        // preview.
        int shown = 0;
        std::set<std::string> names;   // nume of the rows listed
        std::string text;              // the PDF read back
    };
    // Runs one check with the preview replaced by a function that reads the report's rows. With a
    // name in `pdf` the report is also printed to a file in the temporary folder and its text read
    // back; without it, text stays empty.
    Run run(int check, const std::string& pdf = {})
    {
        Run out;
        // The function refers to the local `out`, so the hook is emptied again before `out` is
        // returned.
        attendanceToolsHooks().preview = [&](rr::preview::Report& r) {
            ++out.shown;
            auto* ds = r.dataset();
            // Names go into a set: the order of the rows and repeated names do not show in the
            // comparison.
            for (ds->first(); !ds->eof(); ds->next()) out.names.insert(ds->field("nume").asString());
            if (!pdf.empty()) {
                const auto path = std::filesystem::path(QDir::tempPath().toStdString()) / ("rr_corvela_" + pdf + ".pdf");
                r.writePdf(path.string());
                out.text = rr::test::pdfText(path);
            }
            return 1;
        };
        RunCorvelaCheck(dm(), check);
        attendanceToolsHooks().preview = {};
        return out;
    }

    long long work = 0, leavers = 0;
    std::vector<long long> people;
    std::string folder;
};

TEST_F(CorvelaChecks, TheFirstThreeChecksAsATable)
{
    // 0: time-work with only time-work minutes; 1: time-work without minutes (NULL);
    // 2: piece-worker with minutes and no hours; 3: piece-worker with hours, minutes NULL;
    // 4: piece-worker with hours and minutes; 5: time-work with piece-work minutes;
    // 6: a leaver with break minutes only (the other columns NULL); 7: a leaver without any.
    set(0, "min_regie = 30");
    set(2, "min_acord = 100, orelucrate = 0");
    set(3, "orelucrate = 160");
    set(4, "min_acord = 50, orelucrate = 160");
    set(5, "min_acord = 12, min_regie = 0");
    set(6, "min_pauza = 20");
    for (int i : {2, 3, 4}) pieceWork(i);
    struct Case {
        int check;
        std::set<std::string> listed;
    } cases[] = {
        {1, {"NUME1", "NUME6"}},
        {2, {"NUME4"}},
        {3, {"NUME7"}},
    };
    // Check 1 takes time-workers with minutes of either kind: NUME1 by 30 and NUME6 by 12, while
    // NUME5 has minutes but is a piece-worker. Check 2 needs hours and no piece-work minutes,
    // which leaves NUME4, since NUME3 has 0 hours and NUME5 has 50 minutes. Check 3 finds NUME7 by
    // the break minutes alone.
    for (const Case& c : cases) {
        const Run r = run(c.check);
        EXPECT_EQ(r.shown, 1) << c.check;
        EXPECT_EQ(r.names, c.listed) << c.check;
    }
    // Nothing to list: the preview is not shown.
    co().exec("update :schema.salarizare set min_pauza = 0");
    // The 20 break minutes were the one reason to list NUME7. Both leavers now have 0 there and
    // NULL elsewhere, so zero and NULL must both count as no minutes.
    EXPECT_EQ(run(3).shown, 0);
}

TEST_F(CorvelaChecks, TheListsPrintTheirTitlesGroupsAndTotals)
{
    // A second section gives the first list two groups, so that both group headings can be looked
    // for.
    const long long other = co().addSection("SECTIA DOI");
    const auto more = co().addEmployees(other, 1);   // marca 9
    co().exec("update :schema.salarizare set min_acord = 7, min_regie = 3 where idpers = " + std::to_string(more[0]));
    set(0, "min_regie = 30");
    set(5, "min_acord = 12.5, min_regie = 4");
    set(6, "min_acord = 1, min_regie = 2, min_pauza = 20, orelucrate_regie = 1.5");
    set(7, "orelucrate_regie = 8");
    const Run one = run(1, "1");
    EXPECT_NE(one.text.find("Lista cu persoanele salarizate in regie care au minute acord"), std::string::npos) << one.text;
    // The month name is taken with the month number itself as index, 6 for June, with no shift by
    // one.
    EXPECT_NE(one.text.find(dm().numeLuni[6] + " - 2024"), std::string::npos);
    for (const char* t : {"Nr.crt", "Nume si prenume", "Minute acord", "Minute regie", "Sectia:", "SECTIA ACORD", "SECTIA DOI",
                          "NUME1 PRENUME1", "NUME6 PRENUME6", "NUME9 PRENUME9", "Total minute", "Pagina 1"})
        EXPECT_NE(one.text.find(t), std::string::npos) << t;
    EXPECT_EQ(one.text.find("Listat la:"), std::string::npos);
    // The totals are those of the same rows.
    const std::string totals = co().scalar(
        "select sum(coalesce(min_acord,0))::text || ' ' || sum(coalesce(min_regie,0))::text from :schema.salarizare s join "
        ":schema.personal p on p.id = s.idpers join :schema.sectii se on se.id = p.idsectie where s.luna = 6 and s.anul = 2024 "
        "and not p.inacord and (coalesce(min_acord,0) > 0 or coalesce(min_regie,0) > 0)");
    EXPECT_EQ(totals, "20.5 39");   // the leaver of row 6 is time-work too
    EXPECT_NE(one.text.find("20.5"), std::string::npos);
    EXPECT_NE(one.text.find("39"), std::string::npos);

    dm().settings.DataPeListe = true;
    EXPECT_NE(run(1, "1d").text.find("Listat la:"), std::string::npos);
    dm().settings.DataPeListe = false;

    // NUME2 becomes a piece-worker with 10 hours and NULL minutes, the condition of the second
    // list.
    pieceWork(1);
    set(1, "orelucrate = 10");
    const Run two = run(2, "2");
    EXPECT_NE(two.text.find("Lista cu persoanele salarizate in acord care nu au minute acord"), std::string::npos) << two.text;
    EXPECT_NE(two.text.find("NUME2 PRENUME2"), std::string::npos);
    EXPECT_EQ(two.text.find("Total"), std::string::npos);
    EXPECT_EQ(two.text.find("Listat la:"), std::string::npos);
    dm().settings.DataPeListe = true;
    EXPECT_NE(run(2, "2d").text.find("Listat la:"), std::string::npos);
    dm().settings.DataPeListe = false;

    // DataPeListe is off again here, yet "Listat la:" is expected below: the third list prints its
    // date whatever the setting, unlike the first two.
    const Run three = run(3, "3");
    EXPECT_NE(three.text.find("Lista cu persoanele plecate care au minute lucrate"), std::string::npos) << three.text;
    for (const char* t : {"Min. acord", "Min.regie diverse", "Min.pauza", "Ore regie", "PLECATI", "NUME7 PRENUME7",
                          "NUME8 PRENUME8", "Total", "Listat la:"})
        EXPECT_NE(three.text.find(t), std::string::npos) << t;
    // Over the two leavers: 1 + 0, 2 + 0, 20 + 0 and 1.5 + 8 = 9.5. The coalesce keeps NULL
    // amounts from mattering to the sums.
    const std::string t3 = co().scalar(
        "select concat_ws(' ', sum(coalesce(min_acord,0)), sum(coalesce(min_regie,0)), sum(coalesce(min_pauza,0)), "
        "sum(coalesce(orelucrate_regie,0))) from :schema.salarizare s join :schema.personal p on p.id = s.idpers "
        "join :schema.sectii se on se.id = p.idsectie where s.luna = 6 and s.anul = 2024 and se.tip = 0");
    EXPECT_EQ(t3, "1 2 20 9.5");
    EXPECT_NE(three.text.find("9.5"), std::string::npos);
    EXPECT_NE(three.text.find("20"), std::string::npos);
}

TEST_F(CorvelaChecks, CheckFourComparesTheNumbersOfMinDbf)
{
    for (int i : {0, 1, 2}) pieceWork(i);   // marca 1, 2, 3 of the working section
    // Marca 7 is in none of the files written below, so this leaver would appear in every list if
    // the check did not pass over leavers.
    pieceWork(6);                            // a leaver: not checked
    co().exec("update :schema.personal set marca = 'AB1' where id = " + std::to_string(people[2]));
    co().exec("update :schema.personal set marca = '12' where id = " + std::to_string(people[1]));
    const std::string dbf = folder + "/min.dbf";

    // Every piece-worker listed: "12 " and a lower-case number match.
    WriteMinDbf(dbf, {"1", "12 ", "ab1"});
    EXPECT_EQ(run(4).shown, 0);
    // A row without a number hides nobody; the missing one is listed.
    WriteMinDbf(dbf, {"", "1", "ab1", "999"});
    // In SQL, NOT IN against a list containing NULL is never true, so a blank number could hide
    // everybody who is missing. "999" belongs to nobody and must add no row; NUME2, whose marca is
    // now 12, is the one left over.
    Run r = run(4, "4");
    EXPECT_EQ(r.names, std::set<std::string>{"NUME2"});
    for (const char* t : {"Lista cu persoanele salarizate in acord care lipsesc din min.dbf", "Nr.crt", "Nume si prenume",
                          "Marca", "Sectia:", "SECTIA ACORD", "NUME2 PRENUME2", "12"})
        EXPECT_NE(r.text.find(t), std::string::npos) << t << "\n" << r.text;
    // A failed check (the file gone) is followed by a good one: nothing is left behind.
    std::filesystem::remove(dbf);
    EXPECT_THROW(run(4), std::runtime_error);
    try {
        run(4);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nu gasesc min.dbf!");
    }
    WriteMinDbf(dbf, {"1"});
    r = run(4);
    EXPECT_EQ(r.names, (std::set<std::string>{"NUME2", "NUME3"}));
    // PostgreSQL keeps unquoted names in lower case, so this finds a table called mindbf in
    // whatever schema it was left.
    EXPECT_EQ(co().scalar("select count(*) from pg_class where relname = 'mindbf'"), "0");
}

TEST_F(CorvelaChecks, EscClosesTheDialogOnlyFromTheFirstThreeButtons)
{
    TfIntrebareCorvela form(dm());
    QPushButton* buttons[] = {form.ui()->JvXPButton1, form.ui()->JvXPButton2, form.ui()->JvXPButton3};
    bool shot = false;
    for (QPushButton* b : buttons) {
        // The same form object is shown again for each button, so closing it must leave it fit to
        // be reopened.
        const int result = rr::test::runModal(form, [&] {
            if (!shot) {
                rr::test::screenshot(form, "TfIntrebareCorvela");
                shot = true;
            }
            // The focus is set anew before each key, because a key such as Down may move it to
            // another button and the next key would then test the wrong one.
            b->setFocus();
            rr::test::key(Qt::Key_Down);
            b->setFocus();
            rr::test::key(Qt::Key_A, "a");
            EXPECT_TRUE(form.isVisible());
            b->setFocus();
            rr::test::key(Qt::Key_Escape);
            EXPECT_FALSE(form.isVisible()) << b->text().toStdString();
        });
        EXPECT_EQ(result, QDialog::Rejected);
    }
    // From the fourth button Esc leaves it open.
    rr::test::runModal(
        form,
        [&] {
            form.ui()->JvXPButton4->setFocus();
            rr::test::key(Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible());
        },
        false);
    EXPECT_EQ(form.ui()->JvXPButton4->text(), "Sal.in acord <> min.dbf !!!");
}

// Passed to RunningProgram, which needs the forms registered; the test then asserts that the menu
// and the check dialog exist.
void RegisterForms()
{
    rr::attendance::RegisterAttendanceSheetForms();
    rr::exchange::RegisterAttendanceSheetExchangeForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
}

TEST_F(CorvelaChecks, TheAnomalyFilterOfTheMenuIsFollowedByTheChecksUnderTheSwitch)
{
    set(0, "min_regie = 30");
    rr::test::RunningProgram running(co(), RegisterForms);
    auto& forms = attendanceSheetForms();
    ASSERT_NE(forms.fMeniuPrezenta, nullptr);
    ASSERT_NE(attendanceSheetExchangeForms().fIntrebareCorvela, nullptr);
    dm().tSectii.refresh();
    ASSERT_TRUE(dm().tSectii.locate("id", {Value(work)}));
    dm().extra_dm->tPrezenta.open();
    int listed = 0;
    attendanceToolsHooks().preview = [&](rr::preview::Report& r) {
        // Adds up the rows of each preview over both passes. Just NUME1 has minutes, so a single
        // check run once gives 1.
        listed += r.dataset()->recordCount();
        return 1;
    };
    for (const bool corvela : {true, false}) {
        dm().Corvela = corvela;
        bool asked = false;
        if (corvela)
            rr::test::whenShown<TfIntrebareCorvela>([&](TfIntrebareCorvela& checks) {
                asked = true;
                rr::test::screenshot(checks, "TfIntrebareCorvela-menu");
                checks.ui()->JvXPButton1->click();
                rr::test::settle();
                EXPECT_TRUE(checks.isVisible());   // it stays open after a check
                checks.ui()->JvXPButton1->setFocus();
                rr::test::key(Qt::Key_Escape);
            });
        rr::test::runModal(*forms.fMeniuPrezenta, [&] {
            ASSERT_TRUE(forms.fMeniuPrezenta->ui()->JvXPButton2->isEnabled());
            forms.fMeniuPrezenta->ui()->JvXPButton2->click();
        });
        rr::test::settle();
        // Fails in both directions: when the dialog is missing with the switch on, and when it
        // appears with the switch off.
        EXPECT_EQ(asked, corvela);
    }
    EXPECT_EQ(listed, 1);
    // The text after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();
    attendanceToolsHooks().preview = {};
    dm().extra_dm->tPrezenta.close();
    dm().Corvela = false;
}

} // namespace
