// The Ord.4/2017 declarations at a personnel clerk's workstation: the personnel menu's opener
// (nobody marked, the list of the marked in name order), "*" inverting the ticks, two ticked
// giving two reviews of which a cancel skips one, the address of each kind of record, a missing
// template told before the first declaration, and the filled text read back with unrtf.

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "personnel/Declarations.h"
#include "personnel/DocumentFlow.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfFisa.h"
#include "personnel/TfPersoaneDeclaratie.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace rr::personnel;
using rr::data::Value;
using rr::test::key;
using rr::test::whenModal;
namespace fs = std::filesystem;
namespace d = rr::personnel::declarations;

namespace {

// The value is never read. The initialiser is there for its call, which picks the personnel clerk
// during static initialisation, ahead of the fixtures that open the company.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

TEST(DeclarationAddress, EachKindOfRecord)
{
    // The locality is kept apart from the row because it may be absent: nullopt means that none
    // was found, and the text then starts with the street.
    struct Case {
        std::map<std::string, std::string> row;
        std::optional<std::string> locality;
        const char* expected;
    };
    // Columns missing from the row drop their label too: without bloc and ap, "bl." and "ap."
    // disappear. A nullopt locality also takes its comma away, and an empty row with no locality
    // gives an empty text.
    const Case cases[] = {
        {{{"strada", "Lalelelor"}, {"nr", "5"}, {"bloc", "A2"}, {"ap", "14"}}, "Brasov", "Brasov, str. Lalelelor nr. 5 bl. A2 ap. 14"},
        {{{"strada", "Lalelelor"}, {"nr", "5"}}, "Brasov", "Brasov, str. Lalelelor nr. 5"},
        {{{"strada", "Lalelelor"}, {"nr", "5"}}, std::nullopt, "str. Lalelelor nr. 5"},
        {{}, std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(d::DeclarationAddress(documents::Row(c.row), c.locality), c.expected);
}

// Opens a company with one section and three employees, and a window reading its template from a
// temporary folder. Tests choose who is listed with mark(), fill the window with Load or through
// the menu, and run the printing with list(), which answers the dialogs from timers while Listeaza
// blocks.
class DeclarationsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first because co() and dm(), used below, belong to it.
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        section = co().addSection("ATELIER");
        people = co().addEmployees(section, 3);
        data = fs::path(home_.path().toStdString()) / "data";
        fs::create_directories(data);
        // The window works on a copy of the template, so a test can delete it without touching the
        // source tree. The folder is new for each test, which matters because copy_file fails on
        // an existing target.
        fs::copy_file(fs::path(RIRADUR_SOURCE_DIR) / "dist/data" / d::kTemplate, data / d::kTemplate);
        window = std::make_unique<TfPersoaneDeclaratie>(dm());
        window->dataFolder = data;
    }
    void TearDown() override
    {
        // A test that stopped early can leave the window open. It is closed and destroyed before
        // the base tears down, since it was built over dm().
        if (window->isVisible()) window->done(0);
        window.reset();
        CompanyWindowTest::TearDown();
    }
    void mark(long long id)
    {
        // This is an update only, so the person must already have a pay line in the working month;
        // without one no row changes and the person stays unlisted.
        co().exec("update :schema.salarizare set exceptie_4 = 5 where idpers = " + std::to_string(id) + " and luna = " +
                  std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent));
    }
    // Runs "Listeaza !" answering the reviews in turn (true: agreed); the working file of each
    // review read back with unrtf.
    int list(std::vector<bool> answers, std::vector<std::string>& texts)
    {
        // Shared by the successive handlers, each of which takes its answer from the front. With
        // {true, false} the first handler takes true and leaves {false}; the second takes false
        // and arms no further timer.
        auto queue = std::make_shared<std::vector<bool>>(std::move(answers));
        std::vector<QPointer<QTimer>> timers;
        // A std::function, captured by reference, so that the handler can arm the next timer
        // through the same object.
        std::function<void()> arm;
        int previews = 0;
        arm = [&, queue] {
            timers.push_back(whenModal([](QWidget* w) { return w == &ReviewForm(); }, [&, queue](QWidget*) {
                // The same working file name serves each declaration, so its text is read while
                // the form is still open, before the answer lets the next one overwrite it.
                texts.push_back(rr::test::runCommand("unrtf --text '" + (documents::WorkFolder() / kCertificateWorkingFile).string() +
                                                     "' 2>/dev/null"));
                // With no answer left the form is cancelled. The next timer is armed before the
                // click, because the click may lead straight to the next form.
                const bool ok = !queue->empty() && queue->front();
                if (!queue->empty()) queue->erase(queue->begin());
                if (!queue->empty()) arm();
                (ok ? ReviewForm().deAcord() : ReviewForm().renunta())->click();
            }));
        };
        // Armed even for an empty answer list: an unexpected form then leaves its text in texts
        // and is cancelled, and the caller's check fails instead of the test hanging.
        arm();
        timers.push_back(whenModal([](QWidget* w) { return w->objectName() == "fVeskoPreview"; }, [&](QWidget* w) {
            ++previews;
            if (previews == 1) rr::test::screenshot(*w, "declaratie-preview");
            w->close();
        }));
        const int printed = window->Listeaza();
        rr::test::settle();
        // Timers that never fired still refer to locals of this function, so they must go before
        // it returns. QPointer is null for those already destroyed, and deleting null does
        // nothing.
        for (auto& t : timers) delete t.data();
        EXPECT_EQ(previews, printed);
        return printed;
    }

    // Declared before window, hence destroyed after it: the temporary folder outlives its user.
    QTemporaryDir home_;
    long long section = 0;
    std::vector<long long> people;
    fs::path data;
    std::unique_ptr<TfPersoaneDeclaratie> window;
};

TEST_F(DeclarationsTest, NobodyMarkedGivesTheMessageAndTheMenuOpensTheMarked)
{
    TfEPersonal menu(dm());
    int shown = 0;
    menu.openers.declaratii = [&] { OpenDeclarations(dm(), *window); };
    menu.openersChanged();
    rr::test::runModal(menu, [&] {
        // First pass, with nobody marked: the opener gives its message and returns, and reject()
        // then closes the menu.
        menu.button("B")->ActionExecute();
        menu.reject();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{d::kNobody});
    dialogs.clear();
    mark(people[2]);
    mark(people[0]);
    // The first employee added gets the name that sorts last. Without this, name order and order
    // of creation would coincide and the check of the list would prove nothing.
    co().exec("update :schema.personal set nume = 'ZAHARIA' where id = " + std::to_string(people[0]));
    QPointer<QTimer> t = whenModal([this](QWidget* w) { return w == window.get(); }, [&](QWidget*) {
        ++shown;
        EXPECT_EQ(window->windowTitle(), "Persoane declaratie");
        ASSERT_EQ(window->persoane->count(), 2);
        EXPECT_EQ(window->persoane->item(0)->text(), "NUME3 PRENUME3");
        EXPECT_EQ(window->persoane->item(1)->text(), "ZAHARIA PRENUME1");
        EXPECT_EQ(window->persoane->item(0)->checkState(), Qt::Unchecked);
        rr::test::screenshot(*window, "TfPersoaneDeclaratie");
        window->inchide->click();
    });
    rr::test::runModal(menu, [&] {
        menu.button("B")->ActionExecute();
        menu.reject();
    });
    delete t.data();
    // Counts the runs of the handler; without it a window that never opened would pass unnoticed.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(DeclarationsTest, StarInvertsAndTwoTickedGiveTwoReviewsOfWhichACancelSkipsOne)
{
    // The bytes C8 98 are UTF-8 for U+0218, decimal 536, the number looked for in the raw RTF at
    // the end.
    const std::string brasov = co().scalar("insert into :schema.localitati (nume) values ('BRA\xc8\x98OV') returning id");
    // Braces delimit groups in RTF and [V2] has the form of a template field, so this name shows
    // whether values are escaped and whether a filled value is scanned again.
    co().exec("update :schema.personal set nume = '\xc8\x98TEF{AN}', prenume = 'Ion [V2]', seriabi = 'BV', numarulbi = '123456', "
              "strada = 'Lalelelor', nr = '5', idlocalitate = " + brasov + " where id = " + std::to_string(people[0]));
    co().exec("update :schema.personal set strada = 'Morii', nr = '7', bloc = 'C', ap = '3', idlocalitate = 999999 "
              "where id = " + std::to_string(people[1]));
    for (long long p : people) mark(p);
    window->Load(d::PeopleOfTheMonth(dm().db, dm().prefixSchema, dm().lunaCurenta, dm().anulCurent));
    rr::test::showInFront(*window);
    ASSERT_EQ(window->persoane->count(), 3);
    // Nothing ticked: nothing happens.
    std::vector<std::string> texts;
    EXPECT_EQ(list({}, texts), 0);
    EXPECT_TRUE(texts.empty());
    // "*" of the keypad inverts every tick.
    window->persoane->item(1)->setCheckState(Qt::Checked);
    // The key goes to the focused widget, so the list needs the focus first.
    window->persoane->setFocus();
    key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
    EXPECT_EQ(window->persoane->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(window->persoane->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->persoane->item(2)->checkState(), Qt::Checked);
    // Two ticked: two reviews; the second cancelled prints nothing.
    EXPECT_EQ(list({true, false}, texts), 1);
    ASSERT_EQ(texts.size(), 2u);
    const std::string month = std::string(" ") + std::to_string(dm().anulCurent);
    // In list order: NUME2 (a locality not found: the street alone, with block and flat), then
    // ȘTEF{AN}, whose review was cancelled.
    EXPECT_NE(texts[0].find("NUME2 PRENUME2"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("domiciliat(a) in str. Morii nr. 7 bl. C ap. 3, posesor"), std::string::npos) << texts[0];
    // The search starts after the first letter, so the check does not depend on how unrtf renders
    // it; the locality below is searched by its ending for the same reason.
    EXPECT_NE(texts[1].find("TEF{AN} Ion [V2], domiciliat"), std::string::npos) << texts[1];
    // Its locality found, the value [V2] never filled again.
    EXPECT_NE(texts[1].find("OV, str. Lalelelor nr. 5, posesor"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("seria BV nr. 123456, CNP 1800101000001"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(dm().numeLuni[dm().lunaCurenta] + month), std::string::npos) << texts[1];
    // Checked on the first text only, as the second rightly contains [V2] from the name.
    EXPECT_EQ(texts[0].find("[V"), std::string::npos);
    // The name's own letters reach the document: Ș written as RTF Unicode with its fallback.
    std::ifstream in(documents::WorkFolder() / kCertificateWorkingFile);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(raw.find("\\u536"), std::string::npos);
    EXPECT_NE(raw.find("\\{AN\\}"), std::string::npos);
}

TEST_F(DeclarationsTest, AMissingTemplateIsToldBeforeTheFirstDeclaration)
{
    for (long long p : people) mark(p);
    window->Load(d::PeopleOfTheMonth(dm().db, dm().prefixSchema, dm().lunaCurenta, dm().anulCurent));
    for (int i = 0; i < 3; ++i) window->persoane->item(i)->setCheckState(Qt::Checked);
    fs::remove(data / d::kTemplate);
    std::vector<std::string> texts;
    // Three agreed answers are ready but none is used: the result is 0, no form opened, and there
    // is one message rather than one for each person.
    EXPECT_EQ(list({true, true, true}, texts), 0);
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("declaratie.rtf"), std::string::npos);
}

} // namespace
