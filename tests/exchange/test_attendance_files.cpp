// The attendance sheet exchanged through files, on the real server as a payroll clerk: the
// sheet file and Sarbatori.txt (byte for byte against our golden file, in two decimal
// notations), the completed file read back (its name, its lines, what is passed over, what
// refuses it whole), ore.dbf read by python3-dbfread, and the sheet menu's three buttons as
// the registered forms wire them.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "exchange/AttendanceExchangeCommands.h"
#include "exchange/AttendanceSheetExchange.h"
#include "attendance/AttendanceSheetForms.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/AttendanceFiles.h"
#include "exchange/ExchangeForms.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "ui_TfMeniuPrezenta.h"
#include "ui_TfPontajPrezenta.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QtTest/QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::exchange;
namespace fs = std::filesystem;

namespace {

// The initializer does the work: it runs during static initialization, ahead of the tests, so the
// company is already set up for this kind of user when the first fixture starts. Nothing reads the
// value, hence maybe_unused.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Binary mode keeps CR LF as two bytes, which the byte comparisons below depend on. A file that
// cannot be opened gives an empty text instead of an error, so a missing file shows up as a failed
// comparison.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An existing file is overwritten. The stream closes when the function returns, so the whole text
// is on disk before the tested code opens the file. The parent folder must already exist.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Collects what the command prints on standard output, piece by piece, so lines longer than the
// buffer are joined again. Standard error and the exit status are not returned: a command that
// fails is noticed through the text it did not print.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

// Each test starts from the same state: March 2022 as the working month, a fresh exchange folder,
// two known codes and three attendance rows. Tests may change all of it, since SetUp builds it
// again.
class AttendanceFilesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // without a role.
        ASSERT_FALSE(co().role().empty());
        // The exports and imports below are not told the month; they take it from dm(), which is
        // why the file names expected in this file carry 03-2022.
        dm().setWorkingMonth(3, 2022);
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 3);   // marca 1, 2, 3
        folder = (fs::path(co().folder()) / "schimb").string();
        // Several tests count the entries of this folder, so anything left by an interrupted run
        // has to go first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The calendar is in the public schema, not in the company's own, so its rows would
        // outlast the test. It is cleared here and again in TearDown; the range goes past March
        // because the holidays test also inserts 1 April.
        co().exec("delete from public.zile_sarbatori where data between '2022-03-01' and '2022-05-31'");
        // The table is emptied first so that exactly these two codes exist, which is what makes
        // the XX in the first attendance row an unknown code.
        co().exec("delete from :schema.causale; insert into :schema.causale (prescurtare, denumire) values "
                  "('LUC', 'lucrat'), ('CO', 'concediu')");
        // Two rows of March: the first with diacritics, a quote, a code the codes do not know
        // and 4.5 unpaid overtime hours; the second almost empty. A row of April stays apart.
        // Fixed person and unit numbers, so the golden file holds whatever ran before.
        co().exec("insert into :schema.prezenta (idpers, luna, anul, idsect, nume, prenume, marca, functia, plecat, "
                  "gresit, minute_1, causal_1, minute_2, causal_2, minute_3, causal_3, total_lucrate, "
                  "total_lucrate_norma, suplimneplatite_, co) values "
                  "(101, 3, 2022, 7, 'Țăruș', 'Ștefan', '1', 'sudor \"fin\"', false, true, 8, 'LUC', 0, 'XX', 8, 'CO', 160, 160, 4.50, 8), "
                  "(102, 3, 2022, 7, 'Bob', 'Ana', '2', null, null, false, null, null, null, null, null, null, 0, 0, null, null), "
                  "(101, 4, 2022, 7, 'Țăruș', 'Ștefan', '1', null, false, false, 8, 'LUC', 0, null, 0, null, 8, 8, 0, 0)");
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        co().exec("delete from public.zile_sarbatori where data between '2022-03-01' and '2022-05-31'");
        // The menu test turns this switch on and expects the ore.dbf button to be disabled before
        // that. Resetting it here also works when a test stops halfway.
        dm().Corvela = false;
        CompanyWindowTest::TearDown();
    }
    // Returns the values of the id column, not the person numbers 101 and 102. The order goes into
    // the SQL as written, so it must be a valid ORDER BY list; the exporter receives the ids in
    // that order.
    std::vector<long long> marchRows(const std::string& order = "nume, prenume")
    {
        std::vector<long long> ids;
        std::istringstream list(co().scalar("select string_agg(id::text, ' ' order by " + order +
                                            ") from :schema.prezenta where luna = 3"));
        // The ids arrive as one text separated by spaces; the loop stops at the first read that
        // fails, which is the end of the text.
        for (long long id = 0; list >> id;) ids.push_back(id);
        return ids;
    }
    // The path starts at the source tree given at build time, so the result does not depend on the
    // directory the tests are run from.
    std::string golden() const { return ReadAll(std::string(RIRADUR_SOURCE_DIR) + "/tests/exchange/golden/Pontaj-03-2022.txt"); }

    long long section = 0;
    std::vector<long long> people;
    std::string folder;
};

TEST_F(AttendanceFilesTest, TheSheetFileIsOurGoldenFileByteForByte)
{
    const auto& names = SheetFileColumns();
    // 124 columns in all: three that identify the row, then four groups for the days. Adding or
    // dropping a column changes this sum and the golden file together.
    ASSERT_EQ(names.size(), 3u + 30u + 31u + 30u + 30u);
    // The first four names are joined without a separator, so this fixes their order too: causal_2
    // follows anul directly.
    EXPECT_EQ(names[0] + names[1] + names[2] + names[3], "idpersluna" "anulcausal_2");
    EXPECT_EQ(SheetFileName(3, 2022), "Pontaj-03-2022.txt");

    // The shown order of the rows is kept: Bob first by name.
    const auto out = ExportAttendanceSheet(dm(), folder, marchRows(), ",");
    EXPECT_EQ(out.sheetPath, folder + "/Pontaj-03-2022.txt");
    EXPECT_EQ(out.rows, 2);
    const std::string text = ReadAll(out.sheetPath);
    EXPECT_EQ(text, golden());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The same form is used for messages further down.
    EXPECT_EQ(text.rfind("idpers;luna;anul;causal_2;", 0), 0u);
    // Windows-1250: ș ț become ş ţ (0xBA 0xFE), Ș Ț become Ş Ţ (0xAA 0xDE); every line ends in ";" CR LF.
    EXPECT_NE(text.find(";\xDE\xE3ru\xBA;\xAA" "tefan;"), std::string::npos);
    // Counts the line ends and looks at the byte before each one. Moving on by 2 skips the CR LF
    // just found.
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        EXPECT_EQ(text[at - 1], ';');
        ++lines;
    }
    // One header line and the two rows of March; the April row is not exported.
    EXPECT_EQ(lines, 3u);
    // The other decimal notation changes the real number only; a second export replaces the file.
    ExportAttendanceSheet(dm(), folder, marchRows(), ".");
    // The expected text is the golden file with this one field altered, so any other difference
    // between the notations fails. The stored 4.50 is written as 4,5, without the trailing zero.
    std::string dotted = golden();
    dotted.replace(dotted.find(";4,5;"), 5, ";4.5;");
    EXPECT_EQ(ReadAll(out.sheetPath), dotted);
    // The sheet file and Sarbatori.txt. A temporary file left behind by either export would make
    // it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(AttendanceFilesTest, TheHolidaysFileListsTheCalendarsHolidaysOfTheMonth)
{
    auto out = ExportAttendanceSheet(dm(), folder, marchRows(), ",");
    EXPECT_EQ(out.holidays, 0);
    // With no holidays the file is still written, holding the month without a leading zero and
    // then the year.
    EXPECT_EQ(ReadAll(folder + "/Sarbatori.txt"), "3\r\n2022\r\n");
    // A calendar day that is not a holiday is not listed.
    co().exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2022-03-08', true), "
              "('2022-03-15', false), ('2022-03-24', true), ('2022-04-01', true)");
    out = ExportAttendanceSheet(dm(), folder, marchRows(), ",");
    // Of the four dates inserted, 8 and 24 March count; 15 March is marked false and 1 April
    // belongs to another month.
    EXPECT_EQ(out.holidays, 2);
    EXPECT_EQ(ReadAll(folder + "/Sarbatori.txt"), "3\r\n2022\r\n8\r\n24\r\n");
}

TEST_F(AttendanceFilesTest, AFileThatCannotBePutInPlaceLeavesTheFolderAsItWas)
{
    // The sheet file's name is taken by a folder: neither file is replaced, nothing is left over.
    WriteAll(folder + "/Sarbatori.txt", "vechi");
    // The inner folder makes the blocking folder non-empty, so it can be neither replaced by a
    // file nor removed by a plain delete.
    fs::create_directories(folder + "/Pontaj-03-2022.txt/ocupat");
    // The error is caught by hand because its text is checked as well; reaching the next statement
    // after the call means nothing was thrown.
    try {
        ExportAttendanceSheet(dm(), folder, marchRows(), ",");
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(kSheetSaveError, 0), 0u) << e.what();
    }
    EXPECT_EQ(ReadAll(folder + "/Sarbatori.txt"), "vechi");
    EXPECT_TRUE(fs::is_directory(folder + "/Pontaj-03-2022.txt/ocupat"));
    // The old Sarbatori.txt and the blocking folder, and no half-written file next to them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(CompletedFileName, OnlyItsOwnNameCounts)
{
    // Every path is asked for month 5 of 2022. The second one shows that text before the name and
    // another extension are accepted.
    struct Case {
        const char* path;
        bool fits;
    } cases[] = {
        {"/x/Pontaj_completat-05-2022.txt", true},
        {"/x/Export Pontaj_completat-05-2022.csv", true},
        {"Pontaj_completat-04-2022.txt", false},          // another month
        {"/x/Pontaj-05-2022.txt", false},                 // not a completed file
        {"/x/Pontaj_completat/ore-05-2022.txt", false},   // a folder so named
        {"/x/Pontaj_completat-05-2022", false},           // no extension
        {"/x/Pontaj_completat.txt", false},               // too short
        {"/x/Pontaj_completat-ab-2022.txt", false},
        {"/x/Pontaj_completat-05-20x2.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletedFileNameFits(c.path, 5, 2022), c.fits) << c.path;
}

// A line of the completed file: marca, day d's hours and code for d = 1..31, then the totals.
std::string CompletedLine(const std::string& marca, int hours, const std::string& code, const std::string& totals)
{
    std::string line = marca;
    // Days 1 to 3 get the hours and the code, the others 0 and an empty code. The personnel
    // number, 31 pairs and twelve totals make 75 fields, so a caller must pass exactly twelve
    // totals for a well-formed line. For "1", 7 and "LUC" the line starts
    // 1;7;LUC;7;LUC;7;LUC;0;;0;;
    for (int d = 1; d <= 31; ++d) line += ";" + (d <= 3 ? std::to_string(hours) : std::string("0")) + ";" + (d <= 3 ? code : "");
    return line + ";" + totals + "\r\n";
}

TEST_F(AttendanceFilesTest, TheCompletedFileComesBackIntoTheMonthsRows)
{
    // The April row belongs to the same person as marca 1 in March, so an import that matched rows
    // without regard to the month would change this text.
    const std::string before = co().scalar("select concat_ws(',', minute_1, causal_1, co) from :schema.prezenta "
                                           "where luna = 4");
    const std::string file = folder + "/Pontaj_completat-03-2022.txt";
    std::string header = "marca";
    // Brings the header to 75 fields, as many as a data line has, so its field count cannot be
    // what sets it apart.
    for (int i = 1; i < 75; ++i) header += ";c" + std::to_string(i);
    // A header, a code with a quote and an apostrophe, an absent number, a number of nobody.
    WriteAll(file, header + "\r\n" +
                       CompletedLine("1", 7, "\"C\"\"O'\"", "21;8;0;0;0;0;0;0;0;x;21;8") +
                       CompletedLine("2", 6, "LUC", "18;;0;0;0;0;0;0;0;0;18;0") +
                       CompletedLine("99", 8, "LUC", "1;2;3;4;5;6;7;8;9;0;10;11"));
    const auto out = ImportCompletedSheet(dm(), file);
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(out.rows, 2);
    ASSERT_EQ(out.passedOver.size(), 2u);
    EXPECT_EQ(out.passedOver[0], "Linia 1: antet");
    EXPECT_EQ(out.passedOver[1], "Linia 4 (marca 99): nu este in prezenta lunii");
    EXPECT_EQ(HoursImportSummary(out).rfind("Au fost preluate 2 linii in 2 randuri de prezenta.\nAu fost sarite 2:", 0), 0u);
    // concat_ws leaves out NULLs, so the empty place in "0||21" shows that causal_4 came back as
    // an empty text, not as NULL. The doubled quote of the file is stored as a single one, and the
    // apostrophe reaches the database unharmed.
    EXPECT_EQ(co().scalar("select concat_ws('|', minute_1, causal_1, minute_3, causal_3, minute_4, causal_4, "
                          "total_lucrate_norma, co, bo, total_lucrate, total_nelucrate) from :schema.prezenta "
                          "where luna = 3 and marca = '1'"),
              "7|C\"O'|7|C\"O'|0||21|8|0|21|8");
    EXPECT_EQ(co().scalar("select concat_ws('|', minute_2, causal_2, co, total_lucrate) from :schema.prezenta "
                          "where luna = 3 and marca = '2'"),
              "6|LUC|0|18");
    // The other month's row of the person is untouched.
    EXPECT_EQ(co().scalar("select concat_ws(',', minute_1, causal_1, co) from :schema.prezenta where luna = 4"), before);
}

TEST_F(AttendanceFilesTest, ABadCompletedFileChangesNothing)
{
    // One text over the rows of all months, ordered by id so that two readings of unchanged rows
    // are equal.
    const std::string state = "select string_agg(concat_ws(',', minute_1, causal_1, total_lucrate), ' ' order by id) "
                              "from :schema.prezenta";
    const std::string before = co().scalar(state);
    struct Case {
        std::string name, text, message;
    } cases[] = {
        {"Pontaj_completat-04-2022.txt", CompletedLine("1", 8, "LUC", "1;1;1;1;1;1;1;1;1;1;1;1"), kBadCompletedFileName},
        {"Pontaj-03-2022.txt", CompletedLine("1", 8, "LUC", "1;1;1;1;1;1;1;1;1;1;1;1"), kBadCompletedFileName},
        {"Pontaj_completat-03-2022.txt",
         CompletedLine("2", 8, "LUC", "1;1;1;1;1;1;1;1;1;1;1;1") + CompletedLine("1", 25, "LUC", "1;1;1;1;1;1;1;1;1;1;1;1"),
         "Linia 2 din "},
        {"Pontaj_completat-03-2022.txt",
         CompletedLine("2", 8, "LUC", "1;1;1;1;1;1;1;1;1;1;1;1") + CompletedLine("1", 8, "LUC", "1;1;1;1,5;1;1;1;1;1;1;1;1"),
         "Linia 2 din "},
        {"Pontaj_completat-03-2022.txt", "1;8;LUC;8\r\n", "Linia 1 din "},
    };
    for (const Case& c : cases) {
        const std::string file = folder + "/" + c.name;
        WriteAll(file, c.text);
        try {
            ImportCompletedSheet(dm(), file);
            ADD_FAILURE() << c.name << " " << c.text;
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // Frees the name: after the loop a folder is created under the same one.
        fs::remove(file);
        EXPECT_EQ(co().scalar(state), before) << c.text;
    }
    // A folder of that name is no file.
    fs::create_directories(folder + "/Pontaj_completat-03-2022.txt");
    EXPECT_THROW(ImportCompletedSheet(dm(), folder + "/Pontaj_completat-03-2022.txt"), ImportError);
    EXPECT_EQ(co().scalar(state), before);
}

TEST_F(AttendanceFilesTest, TheHoursTableIsWrittenFromOurTemplate)
{
    // The template as installed (the source's dist/data), copied so that its bytes can be compared.
    const std::string templ = folder + "/template-ore.dbf";
    fs::copy_file(std::string(RIRADUR_SOURCE_DIR) + "/dist/data/ore.dbf", templ);
    // Kept so that the export can be shown to write a new table and leave the template as it was.
    const std::string templateBytes = ReadAll(templ);
    const std::string target = folder + "/out";
    fs::create_directories(target);
    EXPECT_EQ(ExportHoursTable(dm(), target, templ), 2);
    EXPECT_EQ(ReadAll(templ), templateBytes);
    // The table is read by a separate library, so a mistake shared by our own writer and reader
    // could not hide. The text comes back decoded from Windows-1250.
    const std::string read = Output("/usr/bin/python3 -c \"import dbfread\nfor r in dbfread.DBF('" + target +
                                 "/ore.dbf', encoding='cp1250'):\n print(r['marca'], r['t31'], r['nume'], "
                                 "r['prenume'], r['luna'], r['anul'])\"");
    // 164.5 is the first row's 160 hours plus its 4.50 unpaid overtime hours; Bob's missing
    // overtime counts as nothing and gives 0.0. The letters come back with cedillas, the only
    // forms Windows-1250 has.
    EXPECT_EQ(read, "2 0.0 Bob Ana 3 2022\n1 164.5 \xC5\xA2\xC4\x83ru\xC5\x9F \xC5\x9E" "tefan 3 2022\n");
    // A personnel number that is not a whole number refuses the export; the old table stays.
    const std::string old = ReadAll(target + "/ore.dbf");
    co().exec("update :schema.prezenta set marca = 'A2' where marca = '2'");
    try {
        ExportHoursTable(dm(), target, templ);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "Salariatul Bob Ana (marca A2): marca nu este un numar intreg; nu s-a scris nimic.");
    }
    EXPECT_EQ(ReadAll(target + "/ore.dbf"), old);
    // The folder holds ore.dbf alone, so the refused export left no partial table beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
}

TEST_F(AttendanceFilesTest, AVisitorIsRefusedTheImportAndAskedNothing)
{
    // The rights are put back before the check, so later tests do not run as a visitor.
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    rr::exchange::ImportHours(dm(), nullptr);
    dm().guest = false;
    dm().administrare = admin;
    // The whole list is compared: a question asked after the refusal would add a second text and
    // fail.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
}

// Handed to RunningProgram as its registration step. The menu test passes through the section
// picker, the sheet and its menu, so the forms of several modules have to be registered together.
void RegisterForms()
{
    rr::attendance::RegisterAttendanceSheetForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    rr::exchange::RegisterAttendanceSheetExchangeForms();
}

TEST_F(AttendanceFilesTest, TheSheetMenusButtonsWriteAndReadTheFiles)
{
    // The installation's template of the hours table.
    fs::create_directories(fs::path(co().folder()) / "data");
    // The copy lies outside the folder that TearDown removes, so one from an earlier run may still
    // be there; without the overwrite option the copy would then throw.
    fs::copy_file(std::string(RIRADUR_SOURCE_DIR) + "/dist/data/ore.dbf", fs::path(co().folder()) / "data" / "ore.dbf",
                  fs::copy_options::overwrite_existing);
    // The rows were inserted under unit 7; they must belong to the section picked below, or the
    // sheet opened for it would not show them.
    co().exec("update :schema.prezenta set idsect = " + std::to_string(section));
    rr::test::RunningProgram running(co(), RegisterForms);
    auto& forms = rr::attendance::attendanceSheetForms();
    ASSERT_NE(forms.fMeniuPrezenta, nullptr);
    // The section was added by the fixture directly in the database, so the table is read again
    // before the cursor is placed on it. The picker is later accepted with Return on that
    // position.
    dm().tSectii.refresh();
    dm().tSectii.locate("id", {section});
    const std::string completed = folder + "/Pontaj_completat-03-2022.txt";
    WriteAll(completed, CompletedLine("2", 5, "LUC", "15;0;0;0;0;0;0;0;0;0;15;0"));
    // Set inside the window handlers and checked at the end. If a window does not appear, its flag
    // stays false and the test fails instead of passing with nothing done.
    bool exported = false, imported = false, hoursExported = false;
    // Has to be called before the click that opens the file dialog, because the click does not
    // return until that dialog is closed.
    auto chooseIn = [](const std::string& path, bool folderOnly) {
        rr::test::whenShown<QFileDialog>([path, folderOnly](QFileDialog& dialog) {
            if (folderOnly) {
                dialog.setDirectory(QString::fromStdString(path));
            } else {
                dialog.setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
                // This is the object name of the edit in Qt's own file dialog; a native system
                // dialog has no such child.
                auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(path));
                rr::test::screenshot(dialog, "import-ore-fisier");
            }
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // possible, and as the method is virtual the file dialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        });
    };
    // The handlers are nested in the order the windows open: each one arms the next and then
    // presses the key that opens it. Return in the picker leads to the sheet, F11 in the sheet to
    // the menu.
    rr::test::whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie& picker) {
        rr::test::whenShown<rr::attendance::TfPontajPrezenta>([&](rr::attendance::TfPontajPrezenta& sheet) {
            rr::test::whenShown<rr::attendance::TfMeniuPrezenta>([&](rr::attendance::TfMeniuPrezenta& menu) {
                auto* ui = menu.ui();
                EXPECT_TRUE(ui->JvXPButton14->isEnabled());
                EXPECT_TRUE(ui->JvXPButton15->isEnabled());
                EXPECT_FALSE(ui->JvXPButton9->isEnabled()) << "ore.dbf only under the Corvela switch";
                rr::test::screenshot(menu, "meniu-prezenta-schimb");
                chooseIn(folder, true);
                ui->JvXPButton14->click();
                exported = fs::exists(folder + "/Pontaj-03-2022.txt") && fs::exists(folder + "/Sarbatori.txt");
                // Both answers are queued before the click, for the two questions the import asks:
                // whether to take over the data, and the warning that present hours are erased.
                dialogs.answer({true, true});
                chooseIn(completed, false);
                ui->JvXPButton15->click();
                // Bob's minute_1 was NULL, so a 5 can come only from the completed file.
                imported = co().scalar("select minute_1 from :schema.prezenta where luna = 3 and marca = '2'") == "5";
                dm().Corvela = true;
                // The switch was changed while the menu was open, so the buttons have to be worked
                // out again before the third one can be clicked.
                menu.UpdateButtons();
                EXPECT_TRUE(ui->JvXPButton9->isEnabled());
                dialogs.answer({true});
                chooseIn(folder, true);
                ui->JvXPButton9->click();
                hoursExported = fs::exists(folder + "/ore.dbf");
                // The menu may already have closed itself, in which case there is nothing to send
                // the key to.
                if (menu.isVisible()) QTest::keyClick(&menu, Qt::Key_Escape);
            });
            QTest::keyClick(sheet.ui()->dbg1, Qt::Key_F11);
            sheet.reject();
        });
        (void)picker;
        rr::test::key(Qt::Key_Return);
    });
    // Starts the chain armed above; the three flags mean something only after this call.
    rr::attendance::ShowAttendanceSheetForSection(dm(), nullptr);
    rr::test::settle();
    EXPECT_TRUE(exported);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(hoursExported);
    const auto texts = dialogs.texts();
    // A fatal check, because the lines below index the list up to 5. The number also excludes any
    // further message or question from the three buttons.
    ASSERT_EQ(texts.size(), 6u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind("Au fost scrise 2 randuri in " + folder + "/Pontaj-03-2022.txt", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], "Doriti PRELUAREA datelor din fisier?");
    EXPECT_EQ(texts[2], "Se vor sterge orele introduse in prezent !!!");
    EXPECT_EQ(texts[3], "Au fost preluate 1 linii in 1 randuri de prezenta.");
    EXPECT_EQ(texts[4], "Exportati numarul de ore?");
    EXPECT_EQ(texts[5], "Au fost scrise 2 randuri in " + folder + "/ore.dbf.");
}

} // namespace
