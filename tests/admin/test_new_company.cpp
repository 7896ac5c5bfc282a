// What a new company lacks for its first month, asked where the payroll clerk meets it: the
// health-insurance house of the seat, proposed from the company's county; the month's CAEN code,
// typed in the program's question window before the monthly declaration; the accounting note's
// lines, made by the initialisation that "Afiseaza nota contabila" offers, with a message of what
// was made; the folder of the declaration on this platform. Opened as a payroll clerk's own login
// role.

#include "admin/EmployerSetup.h"
#include "admin/NoteSetup.h"
#include "admin/ObligationsRebuild.h"
#include "contributions/TfViramente.h"
#include "data/Tdm.h"
#include "declarations/d112/Obligations.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "support/WindowTesting.h"

#include "ui_TfDeclUnica.h"
#include "ui_TfViramente.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using rr::data::Value;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

class NewCompany : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().exec("update :schema.casesanatate set sediu = false");
        setCounty("Cluj");
        co().exec("insert into :schema.parametri (luna, anul) select " + month() +
                  " where not exists (select 1 from :schema.parametri where (luna, anul) = (" + month() + "))");
        co().exec("update :schema.parametri set caen = null where (anul, luna) >= (" + std::to_string(dm().anulCurent) +
                  ", " + std::to_string(dm().lunaCurenta) + ")");
        co().exec("update :schema.parametri set zilelucratoare = 21 where (luna, anul) = (" + month() + ")");
    }
    void TearDown() override
    {
        co().exec("update :schema.casesanatate set sediu = false");
        setCounty("");
        CompanyWindowTest::TearDown();
    }
    std::string month() const { return std::to_string(company().dm().lunaCurenta) + ", " + std::to_string(company().dm().anulCurent); }
    static rr::test::OpenCompany& company() { return rr::test::company(); }
    void setCounty(const std::string& county)
    {
        co().setupDb().execParams("update public.scheme_salarii set judet = $1 where id = $2",
                                  {Value(county), Value(std::stoll(dm().idFirma))});
    }
    std::string seat() { return co().scalar("select string_agg(denumire, ';' order by id) from :schema.casesanatate where sediu"); }
    std::string caen(int luna, int anul)
    {
        return co().scalar("select coalesce(caen, '-') from :schema.parametri where luna = $1 and anul = $2", {luna, anul});
    }
};

// The seat's house: the county's house proposed and marked on "Da"; on "Nu", without a county
// or with a county of no house, the clerk is told where the mark is set and nothing is marked.
TEST_F(NewCompany, TheSeatsHouseIsProposedFromTheCounty)
{
    const std::string where = "Bifati \"Casa de baza - (sediul social al unitatii)\" la casa sediului in \"Case de sanatate\" "
                              "(\"Operatii speciale\").";
    const std::string none = "Nicio casa de asigurari de sanatate nu este marcata ca sediu al firmei (\"Casa de baza\").\n";
    struct Case {
        const char* county;
        std::vector<bool> answers;
        std::vector<std::string> told;
        std::string marked;
    };
    const std::vector<Case> cases = {
        {"Cluj", {true}, {none + "Firma are sediul in judetul Cluj: marcati \"Casa de Asigurări de Sănătate Cluj\" drept casa de baza?"},
         "Casa de Asigurări de Sănătate Cluj"},
        {"Municipiul București", {true},
         {none + "Firma are sediul in judetul Municipiul București: marcati \"Casa de Asigurări de Sănătate a Municipiului "
                 "București\" drept casa de baza?"},
         "Casa de Asigurări de Sănătate a Municipiului București"},
        {"Argeș", {false},
         {none + "Firma are sediul in judetul Argeș: marcati \"Casa de Asigurări de Sănătate Argeș\" drept casa de baza?", where},
         ""},
        {"", {}, {none + "Alegeti judetul firmei in \"Date Societate\", iar programul va propune casa judetului, sau: " + where}, ""},
        {"Atlantida", {}, {none + "Programul nu a gasit casa judetului Atlantida. " + where}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.county);
        co().exec("update :schema.casesanatate set sediu = false");
        setCounty(c.county);
        dialogs.clear();
        for (bool a : c.answers) dialogs.answer({a});
        EXPECT_EQ(rr::admin::ConfirmSeatHouse(dm()), !c.marked.empty());
        EXPECT_EQ(dialogs.texts(), c.told);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(seat(), c.marked);
    }
    // A house already marked: nothing asked.
    dialogs.clear();
    co().exec("update :schema.casesanatate set sediu = true where abreviere = 'SB'");
    EXPECT_TRUE(rr::admin::ConfirmSeatHouse(dm()));
    EXPECT_EQ(seat(), "Casa de Asigurări de Sănătate Sibiu");
    EXPECT_TRUE(dialogs.texts().empty());
}

// The month's CAEN code: asked while what is typed is not four digits, stored in the working
// month and in the later months that have none; a cancel tells where else it is typed.
TEST_F(NewCompany, TheCaenCodeIsAskedUntilItIsFourDigits)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const int nextLuna = luna == 12 ? 1 : luna + 1, nextAnul = luna == 12 ? anul + 1 : anul;
    co().exec("insert into :schema.parametri (luna, anul, caen) values (" + std::to_string(nextLuna) + ", " +
              std::to_string(nextAnul) + ", null)");
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> typed;
        std::vector<std::string> questions;   // the questions shown, in order
        bool stored;
        std::string code;
    };
    const std::string ask = rr::admin::kCaenQuestion, again = rr::admin::kCaenNotFourDigits;
    const std::vector<Case> cases = {
        {"typed at once", {"6201"}, {ask}, true, "6201"},
        {"with blanks", {" 62 01 "}, {ask}, true, "6201"},
        {"letters, then the code", {"62a1", "4120"}, {ask, again}, true, "4120"},
        {"three digits, five, then the code", {"620", "62011", "7022"}, {ask, again, again}, true, "7022"},
        {"cancelled", {std::nullopt}, {ask}, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        co().exec("update :schema.parametri set caen = null where (anul, luna) >= (" + std::to_string(anul) + ", " +
                  std::to_string(luna) + ")");
        dialogs.clear();
        std::deque<std::optional<std::string>> answers(c.typed.begin(), c.typed.end());
        std::vector<std::string> asked;
        const bool ok = rr::admin::ConfirmMonthCaen(dm(), [&](const std::string& q) -> std::optional<std::string> {
            asked.push_back(q);
            if (answers.empty()) return std::nullopt;
            auto a = answers.front();
            answers.pop_front();
            return a;
        });
        EXPECT_EQ(ok, c.stored);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(caen(luna, anul), c.code);
        EXPECT_EQ(caen(nextLuna, nextAnul), c.code) << "the later month without a code";
        if (c.stored)
            EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
        else
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::admin::kCaenMissing});
    }
    // A month with a code is not asked; a later month's own code stays.
    co().exec("update :schema.parametri set caen = '1071' where luna = " + std::to_string(nextLuna) + " and anul = " +
              std::to_string(nextAnul));
    co().exec("update :schema.parametri set caen = null where luna = " + std::to_string(luna) + " and anul = " +
              std::to_string(anul));
    EXPECT_TRUE(rr::admin::ConfirmMonthCaen(dm(), [](const std::string&) -> std::optional<std::string> { return "6201"; }));
    EXPECT_EQ(caen(luna, anul), "6201");
    EXPECT_EQ(caen(nextLuna, nextAnul), "1071");
    EXPECT_TRUE(rr::admin::ConfirmMonthCaen(dm(), [](const std::string&) -> std::optional<std::string> {
        ADD_FAILURE() << "asked again";
        return std::nullopt;
    }));
    co().exec("delete from :schema.parametri where luna = " + std::to_string(nextLuna) + " and anul = " + std::to_string(nextAnul));
}

// "Genereaza Declaratie 112" of a new company: the seat's house is proposed first, then the
// CAEN code is typed in the program's question window; both stored before the run goes on. A
// "Nu" to the house stops the run before it starts, with the place of the mark told.
TEST_F(NewCompany, TheDeclarationWindowAsksForTheHouseAndTheCodeBeforeItRuns)
{
    if (!rr::preview::fAltaIntrebare) rr::preview::fAltaIntrebare = new rr::preview::TfAltaIntrebare;
    // the shipped template of the declaration in the installation's data folder
    const std::filesystem::path data = std::filesystem::path(dm().installationFolder) / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist" / "data" / "DecUnicaV6.xml",
                               data / "DecUnicaV6.xml", std::filesystem::copy_options::overwrite_existing);
    rr::declarations::d112::TfDeclUnica form(dm(), co().modules().extra_dm());
    std::vector<std::string> folders;
    form.askFolder = [&](const std::string& initial) -> std::optional<std::string> {
        folders.push_back(initial);
        return std::nullopt;   // the run stops at the folder: what came before it is the point here
    };

    // "Nu" to the house.
    dialogs.answer({false});
    runModal(form, [&] {
        form.ui()->JvXPButton1->click();
        form.reject();
    });
    ASSERT_EQ(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_NE(dialogs.texts()[1].find("Bifati \"Casa de baza"), std::string::npos);
    EXPECT_FALSE(form.lastRun().has_value()) << "the run did not start";
    EXPECT_EQ(seat(), "");

    // "Da" to the house, then the code typed in the question window.
    dialogs.clear();
    dialogs.answer({true, true});   // the house; then going on past the checks' remarks (no fiscal code, no pay)
    bool shown = false;
    rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
        shown = true;
        EXPECT_EQ(q.windowTitle(), "Cod CAEN");
        EXPECT_EQ(q.def->text().toStdString(), rr::admin::kCaenQuestion);
        EXPECT_EQ(q.TXTLabel->text(), "Cod CAEN");
        rr::test::screenshot(q, "cod_caen_d112");
        q.TXT->setFocus();
        rr::test::type("6201");
        q.j1->click();
    });
    // The obligation rows of a new company, never initialised: made by the run's window itself.
    co().exec("delete from :schema.d100");
    const rr::declarations::d112::Period period{dm().lunaCurenta, dm().anulCurent};
    const std::size_t rows = rr::declarations::d112::ObligationList(period).size();
    runModal(form, [&] {
        form.ui()->JvXPButton1->click();
        form.reject();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(seat(), "Casa de Asigurări de Sănătate Cluj");
    EXPECT_EQ(caen(dm().lunaCurenta, dm().anulCurent), "6201");
    EXPECT_TRUE(form.lastRun().has_value()) << "the run went on";
    const std::vector<std::string> told = dialogs.texts();
    EXPECT_NE(std::find(told.begin(), told.end(), rr::declarations::d112::ObligationsMadeMessage(period, rows, false)), told.end())
        << ::testing::PrintToString(told);
    EXPECT_EQ(co().count("d100"), static_cast<long long>(rows));
    EXPECT_TRUE(rr::declarations::d112::MissingObligationRows(dm().db, dm().prefixSchema, period).empty());

    // Rows of another period (one row the run fills kept under another code): replaced only on
    // "Da"; on "Nu" the clerk is told what to press and the run does not start.
    co().exec("update :schema.d100 set cod = 'ALTA PERIOADA', suma_datorata = 77 where rand = '01'");
    const std::vector<std::string> missing{"01"};
    ASSERT_EQ(rr::declarations::d112::MissingObligationRows(dm().db, dm().prefixSchema, period), missing);
    dialogs.clear();
    dialogs.answer({false});
    rr::declarations::d112::TfDeclUnica again(dm(), co().modules().extra_dm());
    again.askFolder = form.askFolder;
    runModal(again, [&] {
        again.ui()->JvXPButton1->click();
        again.reject();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::declarations::d112::ReplaceObligationsQuestion(period, missing),
                                                         rr::declarations::d112::MissingObligationsMessage(missing)}));
    EXPECT_FALSE(again.lastRun().has_value());
    EXPECT_EQ(co().scalar("select suma_datorata from :schema.d100 where rand = '01'"), "77");
    dialogs.clear();
    dialogs.answer({true, true});   // the rows replaced; past the checks' remarks
    runModal(again, [&] {
        again.ui()->JvXPButton1->click();
        again.reject();
    });
    ASSERT_GE(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0], rr::declarations::d112::ReplaceObligationsQuestion(period, missing));
    EXPECT_EQ(dialogs.texts()[1], rr::declarations::d112::ObligationsMadeMessage(period, rows, true));
    EXPECT_TRUE(again.lastRun().has_value());
    EXPECT_EQ(co().count("d100", "suma_datorata = 77 or cod = 'ALTA PERIOADA'"), 0);
    // The folder proposed is no drive letter of another platform.
    ASSERT_FALSE(folders.empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(folders.back().find("C:"), std::string::npos) << folders.back();
}

// The declaration's folder on this platform: a folder never chosen, or one chosen on Windows,
// is the folder "d112" of the installation; a folder chosen here is kept.
TEST(DeclarationFolder, IsTheInstallationsUnlessOneWasChosenHere)
{
    struct Case {
        const char* stored;
        const char* installation;
        const char* used;
    };
    const Case cases[] = {
        {"", "/opt/riradur", "/opt/riradur/d112"},
        {"C:\\d112", "/opt/riradur", "/opt/riradur/d112"},
        {"D:\\declaratii\\112", "/srv/rr", "/srv/rr/d112"},
        {"/home/ana/d112", "/opt/riradur", "/home/ana/d112"},
        {"", "", "./d112"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rr::data::Tdm::UsableD112Folder(c.stored, c.installation), c.used) << c.stored;
}

// "Afiseaza nota contabila" of a company whose note has no lines (a new one, without even the
// obligations): the initialisation is offered; on "Da" the standard obligations and their lines
// are made, the message says what was made and the note is shown; on "Nu" the clerk is told
// where the initialisation is.
TEST_F(NewCompany, TheNoteOfANewCompanyOffersItsInitialisation)
{
    co().exec("delete from :schema.note_cont; delete from :schema.obligatii");
    co().exec("update :schema.parametri set notedefalcate = false where (luna, anul) = (" + month() + ")");
    rr::contributions::TfViramente form(dm(), co().modules().extra_dm());
    int previews = 0;
    form.preview = [&](rr::preview::Report&) { ++previews; };

    dialogs.answer({false});
    runModal(form, [&] {
        form.ui()->j3->click();
        form.reject();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::contributions::TfViramente::kNoteWithoutLines,
                                                         rr::contributions::TfViramente::kNoteWithoutLinesHelp}));
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(co().count("obligatii"), 0);

    dialogs.clear();
    dialogs.answer({true});
    runModal(form, [&] {
        form.ui()->j3->click();
        form.reject();
    });
    const long long deductions = co().count("retineri");
    // the standard ones and one per deduction kind
    const long long obligations = static_cast<long long>(rr::admin::DefaultObligations().size()) + deductions;
    EXPECT_EQ(co().count("obligatii"), obligations);
    EXPECT_EQ(co().count("note_cont", "id_sectie = -1"), obligations);
    ASSERT_EQ(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.texts()[1], "Initializarea notelor contabile s-a incheiat: firma nu avea obligatii, au fost create cele " +
                                      std::to_string(obligations) +
                                      " obligatii standard (conturile lor se pot schimba in \"Configurari aplicatie\"); " +
                                      std::to_string(obligations) + " linii de nota contabila din " +
                                      std::to_string(obligations) + " obligatii.");
    EXPECT_EQ(previews, 1);

    // Split notes without a note type: the message says what to add.
    co().exec("delete from :schema.note_cont; delete from :schema.note");
    co().exec("update :schema.parametri set notedefalcate = true where (luna, anul) = (" + month() + ")");
    const rr::admin::NoteInitialisation split = rr::admin::InitialiseNotes(dm());
    ASSERT_TRUE(split.done);
    EXPECT_EQ(split.messages.back(),
              "Initializarea notelor contabile s-a incheiat: 0 linii de nota contabila (0 tipuri de note x " +
                  std::to_string(obligations) +
                  " obligatii).\nNotele lunii sunt defalcate pe tipuri de note, dar nu exista niciun tip: adaugati tipurile "
                  "in \"Tipuri note contabile\" si initializati din nou.");
    co().exec("update :schema.parametri set notedefalcate = false where (luna, anul) = (" + month() + ")");
}

} // namespace
