// The special-operations menu (its enabled and disabled commands, the hot keys opening their
// windows, the working days following the year), the company data window (saved and read back,
// the working period and its rights, the backup-password stamp, the logos) and the two password
// dialogs, offscreen against the test server.

#include "support/TestServer.h"
#include "support/WindowTesting.h"

#include "admin/AdministrationForms.h"
#include "admin/BackupStamp.h"
#include "admin/EmployerSetup.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfOperatiiSpeciale.h"
#include "admin/TfParolaBaza.h"
#include "admin/TfSchimbaParola.h"
#include "admin/TfSigla.h"
#include "controls/TVeskoButton.h"
#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/EmployerHeader.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCaseSanatate.h"
#include "reference/TfClase.h"
#include "reference/TfTranseVechime.h"
#include "reference/TfZile.h"
#include "ui_TfInstalareAplicatie.h"
#include "ui_TfParolaBaza.h"
#include "ui_TfSchimbaParola.h"
#include "ui_TfSigla.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

using namespace rr::admin;
using rr::TVeskoButton;

namespace {

// The special operations are an administrator's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

// Compared whole with the recorded dialog texts, so the blank before the exclamation mark counts
// too.
const std::string kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// Remembers the working month and the company's row id before each test and puts the period back
// afterwards. The tests below change shared state: the row in public.scheme_salarii, the data
// module's month and its rights flags.
class AdminWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // Taken before a test can move the period, because TearDown writes these very values back
        // and finds the row by this id.
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        id_ = dm().tMonitor.field("id").asLargeInt();
    }
    void TearDown() override
    {
        auto& m = dm().tMonitor;
        // A test may end with either dataset still in edit. The pending edit is dropped first, so
        // that it can't be mixed up with the row rewritten below.
        if (m.isEditing()) m.cancel();
        if (dm().tParametrii.isEditing()) dm().tParametrii.cancel();
        // Only the period and the backup stamp are put back here. A test that compares another
        // column reads its value first, as the bad-period test does with numefirma.
        co().exec("update public.scheme_salarii set luna = " + std::to_string(luna_) + ", anul = " +
                  std::to_string(anul_) + ", gdpr = null where id = " + std::to_string(id_));
        dm().setWorkingMonth(luna_, anul_);
        // The company list reads the row as it stands again, so the next test starts from it.
        m.refresh();
        // Makes this company's row the current one by its id, whatever row the refresh left the
        // cursor on.
        m.locate("id", {rr::data::Value(id_)});
        // The rights live in the shared data module, so all four are cleared. A right granted in
        // one test would otherwise decide what the next one may save.
        dm().administrare = dm().salarizare = dm().personal = dm().guest = false;
        CompanyWindowTest::TearDown();
    }
    // The column name is joined into the statement, since a parameter can carry a value but not a
    // name; callers pass fixed names. The cast makes numbers comparable as text, so a year comes
    // back as "2009". A null can't be told from an empty text in the returned string.
    std::string companyValue(const std::string& column)
    {
        return co().scalar("select cast(" + column + " as text) from public.scheme_salarii where id = $1",
                           {rr::data::Value(id_)});
    }
    // Reads the row of the month the data module is working in at the time of the call, not of the
    // month remembered in SetUp, so it follows a period changed by the test.
    std::string monthValue(const std::string& column)
    {
        return co().scalar("select cast(" + column + " as text) from :schema.parametri where luna = $1 and anul = $2",
                           {rr::data::Value(dm().lunaCurenta), rr::data::Value(dm().anulCurent)});
    }
    // Shows the company window, runs the steps, and expects it closed after them (or open).
    void withCompanyForm(TfInstalareAplicatie& form, const std::function<void()>& steps, bool closes = true)
    {
        rr::test::runModal(form, steps, closes);
    }

    int luna_ = 1, anul_ = 2009;
    long long id_ = 0;
};

// ---------------------------------------------------------------- the menu

class MenuTest : public AdminWindowTest {
protected:
    // Puts real windows in the two holders that the menu is built on. These five are exactly the
    // ones the hot-key test goes through, so a new case there needs its window created here as
    // well.
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        auto& d = dm();
        ref.fCaseSanatate = new rr::reference::TfCaseSanatate(d, &owner);
        ref.fZile = new rr::reference::TfZile(d, &owner);
        ref.fTranseVechime = new rr::reference::TfTranseVechime(d, &owner);
        ref.fClase = new rr::reference::TfClase(d, &owner);
        admin.fInstalareAplicatie = new TfInstalareAplicatie(d, &owner);
    }
    // Writes each button that has a first caption as that caption with "+" for enabled or "-" for
    // disabled, in the order of buttons(). An enabled 1 followed by a disabled 2 gives "1+ 2- ",
    // with the blank at the end. Buttons without a first caption are left out.
    static std::string states(rr::MenuForm& m)
    {
        std::string s;
        for (TVeskoButton* b : m.buttons())
            if (!b->firstCaption().isEmpty()) s += b->firstCaption().toStdString() + (b->isEnabled() ? "+ " : "- ");
        return s;
    }

    QWidget owner;
    rr::reference::ReferenceForms ref;
    AdministrationForms admin;
};

// One menu object is shown under two different months, both set after it was built. The state of
// command 3 must therefore be worked out at each showing and not once in the constructor.
TEST_F(MenuTest, TheBuiltCommandsAreEnabledAndTheWorkingDaysFollowTheYear)
{
    std::string ran;
    TfOperatiiSpeciale::Openers openers;
    // Each opener only notes its name, so the test sees which command was routed where without a
    // real backup or restore being run.
    openers.backup = [&] { ran = "backup"; };
    openers.restore = [&] { ran = "restore"; };
    openers.perEmployee = [&] { ran = "per-employee"; };
    openers.holidays = [&] { ran = "holidays"; };
    TfOperatiiSpeciale menu(dm(), ref, admin, openers);
    dm().setWorkingMonth(5, 2018);
    rr::test::showInFront(menu);
    rr::test::screenshot(menu, "operatii_speciale");
    EXPECT_EQ(menu.windowTitle(), "Operatii speciale");
    // The whole text is compared, so it fixes the order and number of the commands as well as
    // their states. Adding, moving or enabling a command means changing it here. The "3+" holds
    // for May 2018 and is checked again below for 2019.
    EXPECT_EQ(states(menu), "1+ 2- 3+ 4+ 5- 6+ 7+ 8+ 9- 0- A- B+ C+ D+ E+ F- G+ H+ S+ ");
    EXPECT_EQ(menu.button("2")->toolTip(), rr::MenuForm::kNotBuilt);
    EXPECT_EQ(menu.button("1")->caption(), "Date Societate");
    EXPECT_EQ(menu.button("B")->caption(), "Salvare banca date");
    EXPECT_EQ(menu.button("S")->caption(), "Sarbatori legale");
    // Hidden so that the next call is a fresh showing, at which the commands are judged against
    // the new month.
    menu.hide();
    // From 2019 on the working days are no longer kept by hand.
    dm().setWorkingMonth(1, 2019);
    rr::test::showInFront(menu);
    EXPECT_FALSE(menu.button("3")->isEnabled());
    menu.button("B")->ActionExecute();
    EXPECT_EQ(ran, "backup");
    // A window shortcut in Qt fires only in the active window, so the key is sent after activation
    // is confirmed. The assertion stops the test here if the window never gets that far.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // F11 is not among the first captions listed above, so this command is reached by its key and
    // not by a letter.
    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(ran, "per-employee");
    menu.button("C")->ActionExecute();
    EXPECT_EQ(ran, "restore");
    menu.button("S")->ActionExecute();
    EXPECT_EQ(ran, "holidays");
    menu.hide();

    // Without the openers the backup and the restore are shown disabled.
    TfOperatiiSpeciale bare(dm(), ref, admin, {});
    rr::test::showInFront(bare);
    EXPECT_FALSE(bare.button("B")->isEnabled());
    EXPECT_FALSE(bare.button("C")->isEnabled());
    EXPECT_EQ(bare.button("C")->toolTip(), rr::MenuForm::kNotBuilt);
}

TEST_F(MenuTest, EachHotKeyOpensItsWindow)
{
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    // A month before 2019 is needed: later the command on key 3 is disabled and its case in the
    // table would find no window.
    dm().setWorkingMonth(3, 2018);
    struct Case {
        Qt::Key key;
        QDialog* form;
    };
    const Case cases[] = {{Qt::Key_1, admin.fInstalareAplicatie}, {Qt::Key_3, ref.fZile},
                          {Qt::Key_4, ref.fCaseSanatate},        {Qt::Key_6, ref.fTranseVechime},
                          {Qt::Key_E, ref.fClase}};
    for (const Case& c : cases) {
        rr::test::showInFront(menu);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        bool shown = false;
        // Queued before the key is sent, because keyClick doesn't return while the window it opens
        // runs modally. The timer fires inside that window's own event loop, notes that the window
        // is visible and closes it, which lets keyClick return.
        QTimer::singleShot(0, [&] {
            shown = c.form->isVisible();
            c.form->reject();
        });
        QTest::keyClick(&menu, c.key);
        EXPECT_TRUE(shown) << c.form->objectName().toStdString();
        menu.hide();
    }
    // A disabled command's hot key opens nothing (and leaves no window open).
    rr::test::showInFront(menu);
    // A modal window opened here would keep keyClick from returning, so reaching the next line is
    // part of the check. The empty list then shows that no message came up either.
    QTest::keyClick(&menu, Qt::Key_2);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MenuTest, OptimizareMemorieDeletesTheReportEnginesTemporaryFilesAfterYes)
{
    QTemporaryDir temp;
    const QByteArray saved = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so the command is pointed at a private
    // folder and can delete only the files made here.
    qputenv("TMPDIR", temp.path().toUtf8());
    // The names to be deleted start with "qrp" and end in ".tmp", in either letter case. Each name
    // to be kept misses one condition: "other.tmp" has the wrong start, "qrp1.txt" the wrong
    // ending, and "aqrp1.tmp" has "qrp" but not at the start.
    const QStringList gone = {"qrp1.tmp", "QRPAB.TMP", "qrpro.tmp"};
    const QStringList kept = {"other.tmp", "qrp1.txt", "aqrp1.tmp"};
    for (const QString& name : gone + kept) {
        QFile f(temp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A file that may only be read must go too. On POSIX systems the right to delete a file comes
    // from its folder, not from the file's own permissions.
    QFile::setPermissions(temp.filePath("qrpro.tmp"), QFile::ReadOwner);
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    ASSERT_TRUE(menu.button("H")->isEnabled());
    // The answer is laid ready before the click, because the question is put and answered while
    // ActionExecute runs. The first round says no and must leave all six files in place.
    dialogs.answer({false});
    menu.button("H")->ActionExecute();
    for (const QString& name : gone + kept) EXPECT_TRUE(QFile::exists(temp.filePath(name))) << name.toStdString();
    dialogs.answer({true});
    menu.button("H")->ActionExecute();
    for (const QString& name : gone) EXPECT_FALSE(QFile::exists(temp.filePath(name))) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(temp.filePath(name))) << name.toStdString();
    // The list isn't cleared between the two clicks, so the question has to appear exactly twice,
    // once for the no and once for the yes.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{TfOperatiiSpeciale::kAskTempFiles,
                                                         TfOperatiiSpeciale::kAskTempFiles}));
    EXPECT_TRUE(dialogs.allAnswered());
    // An unset variable and an empty one both read as empty here, and both end up unset. Writing
    // back an empty value would leave TMPDIR defined.
    if (saved.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", saved);
}

// "Date Societate" opened from the menu, as the administrator's role: the CAEN code typed in
// "Cod CAEN" is refused until it is four digits of the CAEN Rev. 2 list, then stored in the
// working month's parameters (and in a later month's row that has none), where the monthly
// declaration reads it: its employer element carries the code typed, and it asks nothing.
TEST_F(MenuTest, TheCaenCodeOfTheCompanyDataIsCheckedAndIsTheOneTheDeclarationCarries)
{
    // session_user is the role that logged in and isn't changed by SET ROLE. This proves that the
    // data module's connection works with the administrator role's own rights and not with those
    // of a superuser.
    ASSERT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
    // The installation's list: the 615 classes of data/caen/caen_rev2_clase.csv.
    ASSERT_EQ(co().scalar("select count(*) from public.caen"), "615");
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    // The two months after the working one, carried over the end of the year. From November 2018
    // they are December 2018 and January 2019; from December 2018 they are January and February
    // 2019.
    const int lunaDupa = luna == 12 ? 1 : luna + 1, anulDupa = luna == 12 ? anul + 1 : anul;
    const int lunaApoi = lunaDupa == 12 ? 1 : lunaDupa + 1, anulApoi = lunaDupa == 12 ? anulDupa + 1 : anulDupa;
    co().exec("update :schema.parametri set caen = null where luna = " + std::to_string(luna) + " and anul = " +
              std::to_string(anul));
    // Two later months: one without a code, one with its own.
    co().exec("delete from :schema.parametri where (anul, luna) > (" + std::to_string(anul) + ", " + std::to_string(luna) + ")");
    // The first later row holds an empty text and not a null, and must still count as having no
    // code. The second one's "4711" must survive the save.
    co().exec("insert into :schema.parametri (luna, anul, caen) values (" + std::to_string(lunaDupa) + ", " +
              std::to_string(anulDupa) + ", ''), (" + std::to_string(lunaApoi) + ", " + std::to_string(anulApoi) + ", '4711')");
    // The rows were changed by plain SQL, which the dataset doesn't notice, so it has to read them
    // again before the window shows them.
    dm().tParametrii.active() ? dm().tParametrii.refresh() : dm().tParametrii.open();
    // Saving a code leaves the working period alone, so a restart asked for here is a failure.
    admin.fInstalareAplicatie->restartProgram = [] { ADD_FAILURE() << "restarted"; };

    struct Typed {
        const char* text;
        std::string warning;   // "" when it is taken
    };
    // "12" is too short and "62a1" has a letter, so both get the message about the form of the
    // code. "0000" and "9999" have four digits but are not in the list, and get the message that
    // names the code. The accepted code must stay last: it closes the window that the earlier
    // cases keep open.
    const Typed cases[] = {{"12", TfInstalareAplicatie::kBadCaen},
                           {"62a1", TfInstalareAplicatie::kBadCaen},
                           {"0000", TfInstalareAplicatie::unknownCaen("0000")},
                           {"9999", TfInstalareAplicatie::unknownCaen("9999")},
                           {"6201", ""}};
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    bool reached = false;
    std::string described;
    // Registered before the command runs, since ActionExecute returns only after the window
    // closes. The flag set inside is asserted afterwards; without it the test could pass although
    // none of these steps had run.
    rr::test::whenShown<TfInstalareAplicatie>([&](TfInstalareAplicatie& form) {
        reached = true;
        auto& ui = *form.ui();
        for (const Typed& c : cases) {
            SCOPED_TRACE(c.text);
            dialogs.clear();
            ui.caen->setFocus();
            ui.caen->selectAll();
            rr::test::type(c.text);
            if (!c.warning.empty()) {
                // The name beside the code is already empty after typing, before a save is tried.
                // The refused save must then leave the window open, the focus in the code field
                // and the stored value untouched.
                EXPECT_EQ(ui.caenDescriere->text(), "");
                ui.jvx3->click();
                EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.warning});
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(ui.caen, QApplication::focusWidget());
                // The marker text keeps a stored null apart from an empty text, which would look
                // the same in a plain string comparison.
                EXPECT_EQ(co().scalar("select coalesce(caen, '<null>') from :schema.parametri where luna = $1 and anul = $2",
                                      {rr::data::Value(luna), rr::data::Value(anul)}),
                          "<null>");
                continue;
            }
            // The class's name, as the list gives it, beside the code.
            described = ui.caenDescriere->text().toStdString();
            rr::test::screenshot(form, "instalare_aplicatie_caen");
            ui.jvx3->click();
            EXPECT_FALSE(form.isVisible());
        }
        // If the last code were refused, the modal window would stay up and ActionExecute would
        // never return. Closing it here turns a hang into an ordinary failure.
        if (form.isVisible()) form.reject();
    });
    menu.button("1")->ActionExecute();
    ASSERT_TRUE(reached);
    // The list was cleared at the start of the last case, so an empty one means that the accepted
    // code raised no message.
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(described, "Activităti de realizare a soft-ului la comandă(software orientat client)");
    EXPECT_EQ(monthValue("caen"), "6201");
    const auto caenOf = [&](int l, int a) {
        return co().scalar("select coalesce(caen, '<null>') from :schema.parametri where luna = $1 and anul = $2",
                           {rr::data::Value(l), rr::data::Value(a)});
    };
    EXPECT_EQ(caenOf(lunaDupa, anulDupa), "6201");
    EXPECT_EQ(caenOf(lunaApoi, anulApoi), "4711") << "a later month's own code stays";

    // What the declaration reads of the month, and the employer element it writes from it.
    EXPECT_EQ(MonthCaen(dm()), "6201");
    const rr::declarations::d112::Period period{luna, anul};
    const auto read = rr::declarations::d112::ReadEmployerFacts(dm(), period);
    EXPECT_EQ(read.facts.caen, "6201");
    rr::declarations::d112::DeclarationDocument doc;
    ASSERT_TRUE(doc.loadText("<declaratieUnica/>"));
    const pugi::xml_node employer = rr::declarations::d112::WriteEmployerHeader(doc, period, read.facts);
    EXPECT_STREQ(employer.attribute("caen").value(), "6201");
    // Nothing is asked before the declaration runs.
    EXPECT_TRUE(ConfirmMonthCaen(dm(), [](const std::string&) -> std::optional<std::string> {
        // The month has a code, so the function must answer true without calling this at all.
        ADD_FAILURE() << "asked for the code";
        return std::nullopt;
    }));

    // A field emptied again stores no code, without a word; the declaration then asks for it.
    rr::test::whenShown<TfInstalareAplicatie>([&](TfInstalareAplicatie& form) {
        form.ui()->caen->setFocus();
        form.ui()->caen->selectAll();
        rr::test::key(Qt::Key_Delete);
        form.ui()->jvx3->click();
        if (form.isVisible()) form.reject();
    });
    menu.button("1")->ActionExecute();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    // The emptied field is stored as a null, not as an empty text, and MonthCaen turns that null
    // into an empty string for its callers.
    EXPECT_EQ(caenOf(luna, anul), "<null>");
    EXPECT_EQ(MonthCaen(dm()), "");

    // A code stored before that the list has not (7221, not a class of CAEN Rev. 2) does not bar
    // saving the other data, and stays as it was.
    co().exec("update :schema.parametri set caen = '7221' where luna = " + std::to_string(luna) + " and anul = " +
              std::to_string(anul));
    dm().tParametrii.refresh();
    rr::test::whenShown<TfInstalareAplicatie>([&](TfInstalareAplicatie& form) {
        EXPECT_EQ(form.ui()->caen->text(), "7221");
        // Only the site is changed, and in the dataset itself, so the code field keeps the text it
        // was shown with.
        dm().tParametrii.field("site").setValue(rr::data::Value("www.firma.ro"));
        form.ui()->jvx3->click();
        EXPECT_FALSE(form.isVisible());
        if (form.isVisible()) form.reject();
    });
    menu.button("1")->ActionExecute();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(monthValue("site"), "www.firma.ro");
    EXPECT_EQ(caenOf(luna, anul), "7221");

    // Takes the later months away again. The row comparison goes by year first and then by month,
    // so January 2019 counts as later than December 2018 although its month number is smaller.
    co().exec("delete from :schema.parametri where (anul, luna) > (" + std::to_string(anul) + ", " + std::to_string(luna) + ")");
}

TEST(IntToText, GivesTheDecimalText)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-5), "-5");
    EXPECT_EQ(IntToText(2147483647), "2147483647");
    // The smallest 32-bit value is written as a subtraction because 2147483648 doesn't fit in an
    // int. The minus sign is applied to the literal afterwards, so the direct form would have a
    // wider type.
    EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
}

// ---------------------------------------------------------------- the company data window

TEST_F(AdminWindowTest, TheCompanyDataAreSavedAndReadBack)
{
    TfInstalareAplicatie form(dm());
    bool panels = false, restarted = false;
    // A save that keeps the period must run the first of these and not the second. Both flags are
    // checked once the window has closed.
    form.showInMainWindow = [&] { panels = true; };
    form.restartProgram = [&] { restarted = true; };
    withCompanyForm(form, [&] {
        rr::test::screenshot(form, "instalare_aplicatie");
        auto& ui = *form.ui();
        EXPECT_EQ(ui.numefirma, QApplication::focusWidget());
        ui.numefirma->selectAll();
        rr::test::type("firma noua");
        // Enter in the fiscal code checks it: a warning only, the code stays, the focus moves on.
        ui.cui->setFocus();
        rr::test::type("123");
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{TfInstalareAplicatie::kBadCui}));
        EXPECT_EQ(dm().tMonitor.field("cui").asString(), "123");
        EXPECT_EQ(ui.coditm, QApplication::focusWidget());
        // Forgets the warning about the fiscal code, so that the empty list expected at the end
        // speaks only of the save.
        dialogs.clear();
        auto& m = dm().tMonitor;
        m.field("localitate").setValue(rr::data::Value("Brasov"));
        // The apostrophe and the backslash must reach the row unchanged, which fails if the value
        // is put into a statement without proper quoting.
        m.field("strada").setValue(rr::data::Value("Str. O'Neil \\ 7"));
        m.field("cui").setValue(rr::data::Value("18547290"));
        // A null sector is stored as 0, as the check below shows.
        m.field("sector").setValue(rr::data::Value());
        // The lists as a user picks from them.
        for (auto [combo, index] : {std::pair<QComboBox*, int>{ui.prefix, 2},   // P.F.A.
                                    {ui.sufix, 5},                              // Altele
                                    {ui.codtara, 30},                           // Bulgaria
                                    {ui.tipsalarizare, 5}}) {                   // Unitati specifice (6)
            // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the
            // user. The signal is therefore sent by hand, or code listening for it would not hear
            // of the choice.
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
        dm().tParametrii.field("site").setValue(rr::data::Value("www.firma.ro"));
        ui.anul->setFocus();
        rr::test::key(Qt::Key_Return);        // Enter in "Anul de lucru" saves
    });
    // Typed in small letters and stored in capitals. The town and the street were set in the
    // dataset directly and keep their letters as given.
    EXPECT_EQ(companyValue("numefirma"), "FIRMA NOUA");
    EXPECT_EQ(companyValue("localitate"), "Brasov");
    EXPECT_EQ(companyValue("strada"), "Str. O'Neil \\ 7");
    EXPECT_EQ(companyValue("sector"), "0");
    // The stored codes are not the list positions. Position 2 of the prefixes is stored as 3,
    // position 5 of the suffixes as 0, position 30 of the countries as "BG" and position 5 of the
    // salary types as 6.
    EXPECT_EQ(companyValue("prefix"), "3");
    EXPECT_EQ(companyValue("sufix"), "0");
    EXPECT_EQ(companyValue("codtara"), "BG");
    EXPECT_EQ(monthValue("tipsalarizare"), "6");
    EXPECT_EQ(monthValue("site"), "www.firma.ro");
    EXPECT_EQ(companyValue("gdpr"), "");
    EXPECT_TRUE(panels);
    EXPECT_FALSE(restarted);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(AdminWindowTest, ABadWorkingPeriodIsRefusedAndNothingStored)
{
    TfInstalareAplicatie form(dm());
    form.restartProgram = [] { ADD_FAILURE() << "restarted"; };
    // Read now because the name may have been changed by an earlier test; the check needs the
    // value as it stood before the refused saves.
    const std::string before = companyValue("numefirma");
    struct Case {
        const char* luna;
        const char* anul;
    };
    // A month above 12, a month of 0, a year of 0, a missing month and a missing year. The empty
    // strings stand for missing values and are turned into nulls when the fields are set.
    for (const Case& c : {Case{"13", "2020"}, Case{"0", "2020"}, Case{"5", "0"}, Case{"", "2020"}, Case{"5", ""}}) {
        dialogs.clear();
        withCompanyForm(form, [&] {
            auto& m = dm().tMonitor;
            m.field("numefirma").setValue(rr::data::Value("NU SE SALVEAZA"));
            m.field("luna").setValue(*c.luna ? rr::data::Value(std::string(c.luna)) : rr::data::Value());
            m.field("anul").setValue(*c.anul ? rr::data::Value(std::string(c.anul)) : rr::data::Value());
            form.jvx3Click();
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.ui()->luna, QApplication::focusWidget());
            // Abandons the edit, so the name set above doesn't reach the row and the next case
            // begins with a new showing.
            form.reject();
        });
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{TfInstalareAplicatie::kBadDate})) << c.luna << "/" << c.anul;
        EXPECT_EQ(companyValue("numefirma"), before);
        EXPECT_EQ(companyValue("luna"), std::to_string(luna_));
    }
}

TEST_F(AdminWindowTest, ChangingTheWorkingPeriodNeedsTheAdministrationRightAndRestarts)
{
    // One form serves all four showings and is built before any right is granted. The rights must
    // therefore be read from the data module later than the constructor.
    TfInstalareAplicatie form(dm());
    // Counted rather than flagged, so that a second restart for the same save would be noticed.
    int restarts = 0;
    form.restartProgram = [&] { ++restarts; };
    const int otherYear = anul_ + 1;
    // A payroll clerk may save the company's data but not move its working period.
    dm().salarizare = true;
    withCompanyForm(form, [&] {
        dm().tMonitor.field("anul").setValue(rr::data::Value(otherYear));
        form.jvx3Click();
        // A refused save leaves the window open, and the test has to close it itself. In the
        // clerk's next save, which is accepted, the window closes on its own.
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRights}));
    EXPECT_EQ(companyValue("anul"), std::to_string(anul_));
    EXPECT_EQ(restarts, 0);
    // The same period is saved by the clerk without a restart.
    dialogs.clear();
    withCompanyForm(form, [&] {
        dm().tMonitor.field("telefon").setValue(rr::data::Value("0268111222"));
        form.jvx3Click();
    });
    EXPECT_EQ(companyValue("telefon"), "0268111222");
    EXPECT_EQ(restarts, 0);
    // A visitor stores nothing.
    dm().salarizare = false;
    dm().guest = true;
    withCompanyForm(form, [&] {
        dm().tMonitor.field("telefon").setValue(rr::data::Value("1"));
        form.jvx3Click();
        form.reject();
    });
    // The list was last cleared before the clerk's successful save. A single text here means that
    // this save said nothing and that the refusal belongs to the visitor.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRights}));
    EXPECT_EQ(companyValue("telefon"), "0268111222");
    // The administrator moves the year: stored, the new month row made, the program restarts.
    dm().guest = false;
    dm().administrare = true;
    dialogs.clear();
    withCompanyForm(form, [&] {
        dm().tMonitor.field("anul").setValue(rr::data::Value(otherYear));
        form.jvx3Click();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{TfInstalareAplicatie::kRestart}));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(companyValue("anul"), std::to_string(otherYear));
    // The data module moves to the new year within the save itself, without waiting for the
    // restart, which is only a counter in this test.
    EXPECT_EQ(dm().anulCurent, otherYear);
    EXPECT_EQ(co().count("parametri", "luna = $1 and anul = $2",
                         {rr::data::Value(luna_), rr::data::Value(otherYear)}),
              1);
}

TEST_F(AdminWindowTest, TheBackupPasswordIsStoredAsItsStampOnlyWhenTyped)
{
    TfInstalareAplicatie form(dm());
    // At each showing the password field must be empty and masked, even when a stamp is stored, so
    // the window never shows the old password. Any dialog during the save counts as a failure.
    auto save = [&](const std::function<void()>& typing) {
        withCompanyForm(form, [&] {
            EXPECT_TRUE(form.ui()->parola->text().isEmpty());
            EXPECT_EQ(form.ui()->parola->echoMode(), QLineEdit::Password);
            typing();
            form.jvx3Click();
            for (const auto& t : dialogs.texts()) ADD_FAILURE() << t;
        });
    };
    // An older-form stamp stays as it is while the field is left alone.
    const std::string old = *oldFormBackupStamp("vechi");
    // Written straight to the row, so that the next save has something to lose: if it stored the
    // untouched empty field, this stamp would be gone.
    co().exec("update public.scheme_salarii set gdpr = '" + old + "' where id = " + std::to_string(id_));
    save([] {});
    EXPECT_EQ(companyValue("gdpr"), old);
    // Typed: the salted stamp of the password.
    save([&] {
        form.ui()->parola->setFocus();
        rr::test::type("Noua1");
    });
    const std::string first = companyValue("gdpr");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the stamp begins with that prefix.
    EXPECT_EQ(first.rfind("$pbkdf2-sha256$", 0), 0u) << first;
    EXPECT_TRUE(verifyBackupStamp(first, "Noua1"));
    EXPECT_FALSE(verifyBackupStamp(first, "vechi"));
    // Saving again without typing must not make a new stamp, which the changed salt would give
    // away.
    save([] {});
    EXPECT_EQ(companyValue("gdpr"), first);
    // The same password typed again: another salt, another stamp.
    save([&] {
        form.ui()->parola->setFocus();
        rr::test::type("Noua1");
    });
    // Because of the salt, equal passwords can't be recognised by comparing stamps; only
    // verifyBackupStamp can tell that this one fits.
    EXPECT_NE(companyValue("gdpr"), first);
    EXPECT_TRUE(verifyBackupStamp(companyValue("gdpr"), "Noua1"));
    // Typed and erased: no backup password any more.
    save([&] {
        // The field ends up as empty as when nobody touched it, yet the result must differ:
        // untouched keeps the stamp, erased removes it. The window therefore has to go by the
        // editing and not only by the text.
        form.ui()->parola->setFocus();
        rr::test::type("x");
        rr::test::key(Qt::Key_Backspace);
    });
    EXPECT_EQ(companyValue("gdpr"), "");
    // The removed password is stored as an empty text and not as a null. companyValue can't show
    // the difference, hence the separate question.
    EXPECT_EQ(co().scalar("select cast(gdpr is null as text) from public.scheme_salarii where id = $1",
                          {rr::data::Value(id_)}),
              "false");
}

// Encodes the picture in memory, so that the same bytes can serve both as the content of a file
// and as the source of the Base64 text expected in the row.
QByteArray bitmapBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The file is closed when f goes out of scope, so its content is complete by the time the caller
// uses the path.
QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST_F(AdminWindowTest, ALogoIsCheckedBeforeItIsStored)
{
    QTemporaryDir dir;
    const QByteArray good = bitmapBytes(120, 60);
    const QString goodFile = writeFile(dir, "sigla.bmp", good);
    const QString isoFile = writeFile(dir, "iso.bmp", bitmapBytes(30, 30));
    TfInstalareAplicatie form(dm());
    TfSigla& sigla = form.sigla();
    QString chosen;
    // Takes the place of the file dialog. It reads chosen by reference, so each assignment below
    // decides what the next click loads.
    sigla.chooseFile = [&](const QString&) { return chosen; };

    // Bad files are refused and leave the row as it was; a file that can't be opened does nothing.
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // The first starts with the letters of a bitmap but holds plain text. The second is a real PNG
    // under a .bmp name, so the content decides and not the extension. The third is a proper
    // bitmap just one pixel wider than the limit.
    const Bad bads[] = {{"text.bmp", QByteArray("BM this is not a picture at all")},
                        {"png.bmp", [] {
                             QByteArray b;
                             QBuffer buf(&b);
                             buf.open(QIODevice::WriteOnly);
                             QImage(10, 10, QImage::Format_RGB32).save(&buf, "PNG");
                             return b;
                         }()},
                        {"huge.bmp", bitmapBytes(TfSigla::kMaxSide + 1, 2)}};
    withCompanyForm(form, [&] {
        rr::test::runModal(sigla, [&] {
            for (const Bad& b : bads) {
                dialogs.clear();
                chosen = writeFile(dir, b.name, b.bytes);
                sigla.JvXPButton1Click();
                EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{TfSigla::kBadPicture})) << b.name;
                EXPECT_EQ(dm().tParametrii.field("sigla").asString(), "") << b.name;
            }
            dialogs.clear();
            chosen = dir.filePath("missing.bmp");
            sigla.JvXPButton1Click();
            EXPECT_TRUE(dialogs.texts().empty());
            // A real bitmap: its bytes' Base64 text, and the picture shown.
            chosen = goodFile;
            sigla.JvXPButton1Click();
            chosen = isoFile;
            sigla.JvXPButton3Click();
            // The second picture was loaded after the first, yet this field still holds the first
            // one's bytes: the two load buttons write to separate places.
            EXPECT_EQ(dm().tParametrii.field("sigla").asString(), good.toBase64().toStdString());
            EXPECT_FALSE(sigla.ui()->sigla->pixmap().isNull());
            EXPECT_FALSE(sigla.ui()->iso->pixmap().isNull());
            rr::test::screenshot(sigla, "sigla");
            sigla.reject();
        });
        // Cancelling the company window forgets the loaded logo.
        form.reject();
    });
    EXPECT_EQ(monthValue("sigla"), "");
    // Loaded and saved: stored; "Fara imagine" then stores an empty text.
    withCompanyForm(form, [&] {
        chosen = goodFile;
        // Called while the logo window is closed. The picture goes into the month's row, and the
        // company window's save is what stores it.
        sigla.JvXPButton1Click();
        form.jvx3Click();
    });
    EXPECT_EQ(monthValue("sigla"), good.toBase64().toStdString());
    withCompanyForm(form, [&] {
        rr::test::runModal(sigla, [&] {
            // The picture shown here comes from the text stored by the previous save, so this
            // checks the way back from Base64 to an image.
            EXPECT_FALSE(sigla.ui()->sigla->pixmap().isNull());
            sigla.JvXPButton2Click();
            EXPECT_TRUE(sigla.ui()->sigla->pixmap().isNull());
            // Leaving the logo window by reject doesn't undo the removal. Whether it is kept
            // depends on the company window, which saves it here.
            sigla.reject();
        });
        form.jvx3Click();
    });
    EXPECT_EQ(monthValue("sigla"), "");
    // A text of 10 characters shows no picture.
    co().exec("update :schema.parametri set sigla = 'Qk0AAAAAAA'");
    dm().tParametrii.refresh();
    withCompanyForm(form, [&] {
        rr::test::runModal(sigla, [&] {
            EXPECT_TRUE(sigla.ui()->sigla->pixmap().isNull());
            sigla.reject();
        });
        form.reject();
    });
}

// ---------------------------------------------------------------- the password dialogs

class PasswordTest : public rr::test::CompanyWindowTest {
protected:
    // Creates a real login role for each test, so that the dialog changes an actual password on
    // the server. One connection administers the role, and the other logs in as that role and is
    // handed to the form.
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        group_ = qEnvironmentVariable("RIRADUR_TEST_PASSWORD_GROUP", "rr_test_password").toStdString();
        admin_.open(rr::test::serverParams("postgres"));
        // PostgreSQL has no "if not exists" for CREATE ROLE, so the check is wrapped in a DO
        // block. The group is created only once and isn't dropped in TearDown.
        admin_.exec("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = " + admin_.quoteLiteral(group_) +
                    ") THEN CREATE ROLE " + admin_.quoteIdentifier(group_) + " NOLOGIN; END IF; END $$");
        // A run that was interrupted may have left the role behind, and creating it again would
        // then fail.
        admin_.exec("DROP ROLE IF EXISTS " + admin_.quoteIdentifier(kRole));
        // The doubled apostrophe is the SQL spelling of a single one: the password is Vechi'1, as
        // openUser gives it.
        admin_.exec("CREATE ROLE " + admin_.quoteIdentifier(kRole) + " LOGIN PASSWORD 'Vechi''1' IN ROLE " +
                    admin_.quoteIdentifier(group_));
    }
    void TearDown() override
    {
        user_.close();
        // Roles belong to the whole server and not to one database, so this one would outlast the
        // test if it were not dropped.
        admin_.exec("DROP ROLE IF EXISTS " + admin_.quoteIdentifier(kRole));
        CompanyWindowTest::TearDown();
    }
    // Whether the role logs in with the password.
    bool logsIn(const std::string& password)
    {
        // A new connection is opened for every question, so the answer comes from the server and
        // not from what user_ remembers.
        rr::data::Connection c;
        auto p = rr::test::serverParams("postgres");
        p.user = kRole;
        p.password = password;
        try {
            c.open(p);
            return true;
        } catch (const std::exception&) {
            // Any failure to connect counts as a refused login. A false therefore says something
            // about the password mainly next to a login that succeeds.
            return false;
        }
    }
    void openUser(const std::string& typedUser)
    {
        auto p = rr::test::serverParams("postgres");
        p.user = kRole;
        p.password = "Vechi'1";
        user_.open(p);
        // The session is already open under the real role name. Only the remembered name is
        // replaced, by the text a user might have typed, and the form works from that.
        user_.params.user = typedUser;
    }

    // The blank and the double quote make the name usable in SQL only as a quoted identifier, with
    // the inner quote doubled: "rr k""user".
    static constexpr const char* kRole = "rr k\"user";
    std::string group_;
    rr::data::Connection admin_, user_;
};

TEST_F(PasswordTest, ThePasswordChangeAltersTheRoleAndKeepsTheNewPassword)
{
    // The name is given blanks at both ends. The title expected below has none, and the change
    // must still reach the right role.
    openUser(std::string("  ") + kRole + " ");
    TfSchimbaParola form(user_);
    auto fill = [&](const char* old, const char* n1, const char* n2) {
        form.ui()->pass->setText(old);
        form.ui()->MaskEdit1->setText(n1);
        form.ui()->MaskEdit2->setText(n2);
    };
    // Wrong old password (differing only in letter case) and two different new ones: refused,
    // the form closes, nothing changed.
    struct Refusal {
        const char* old;
        const char* n1;
        const char* n2;
        const char* message;
    };
    // Each case has one thing wrong. The first has two equal new passwords and only the old one
    // mistyped; the second has the right old password and new ones that differ in their last
    // character.
    for (const Refusal& r : {Refusal{"vechi'1", "a", "a", "Parola veche nu este corecta!!!"},
                             Refusal{"Vechi'1", "Noua'2", "Noua'3", "Parola noua nu este corecta!!"}}) {
        dialogs.clear();
        rr::test::runModal(form, [&] {
            fill(r.old, r.n1, r.n2);
            form.JvXPButton1Click();
        });
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{r.message}));
        EXPECT_TRUE(logsIn("Vechi'1"));
    }
    // Accepted with Enter in the repeated password: the role's password and the connection's.
    dialogs.clear();
    rr::test::runModal(form, [&] {
        const QString title = QString("Schimbare parola pentru <") + kRole + ">";
        EXPECT_EQ(form.windowTitle(), title);
        EXPECT_EQ(form.ui()->Label1->text(), title);
        EXPECT_TRUE(form.ui()->pass->text().isEmpty());
        EXPECT_EQ(form.ui()->pass, QApplication::focusWidget());
        rr::test::screenshot(form, "schimba_parola");
        // The apostrophe and the backslash check the quoting: the new login below succeeds only if
        // the server received exactly this text.
        fill("Vechi'1", "Noua'2\\x", "Noua'2\\x");
        form.ui()->MaskEdit2->setFocus();
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Parola actualizata cu succes!"}));
    EXPECT_EQ(user_.params.password, "Noua'2\\x");
    EXPECT_TRUE(logsIn("Noua'2\\x"));
    EXPECT_FALSE(logsIn("Vechi'1"));
}

TEST_F(PasswordTest, TheStatementCarriesNoPasswordInClearAndARefusalKeepsTheFormOpen)
{
    openUser(kRole);
    const std::string sql = AlterRolePasswordSql(user_, kRole, "Secret'9");
    // Looks for the part before the apostrophe. Quoting could double the apostrophe, and a search
    // for the whole password would then miss one sent in clear.
    EXPECT_EQ(sql.find("Secret"), std::string::npos) << sql;
    EXPECT_EQ(sql.rfind("ALTER ROLE \"rr k\"\"user\" PASSWORD '", 0), 0u) << sql;
    EXPECT_EQ(AlterRolePasswordSql(user_, kRole, ""), "ALTER ROLE \"rr k\"\"user\" PASSWORD ''");

    // The server refuses (the user name names a role this one may not alter).
    user_.params.user = "postgres";
    TfSchimbaParola form(user_);
    rr::test::runModal(form, [&] {
        form.ui()->pass->setText("Vechi'1");
        form.ui()->MaskEdit1->setText("x");
        form.ui()->MaskEdit2->setText("x");
        form.JvXPButton1Click();
        // Unlike the two refusals made by the form itself, which close it, a refusal by the server
        // leaves it open with the typed passwords, so the user can try again.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.ui()->MaskEdit1->text(), "x");
        form.reject();
    });
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind("Eroare actualizare parola ...\n", 0), 0u) << dialogs.texts()[0];
    // The message must be longer than its fixed first line, so some text has to follow it. Its
    // wording isn't fixed here.
    EXPECT_GT(dialogs.texts()[0].size(), std::string("Eroare actualizare parola ...\n").size());
    // The connection takes over the new password only after the server has accepted it; otherwise
    // it would hold one that no longer logs in.
    EXPECT_EQ(user_.params.password, "Vechi'1");
    EXPECT_TRUE(logsIn("Vechi'1"));
}

TEST(ParolaBaza, StartsEmptyEachTimeAndAnswersEnterAndEsc)
{
    // These tests have no fixture to open the company, so it is asked for here before the dialog
    // is shown.
    rr::test::company();
    TfParolaBaza form;
    int result = rr::test::runModal(form, [&] {
        rr::test::screenshot(form, "parola_baza");
        EXPECT_EQ(form.ui()->pass->echoMode(), QLineEdit::Password);
        rr::test::type("abc");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(form.password(), "abc");   // left until the next show; the caller ignores it
    result = rr::test::runModal(form, [&] {
        // The same object still held "abc" after it was closed, so the field is emptied at the
        // showing and not at the close.
        EXPECT_TRUE(form.ui()->pass->text().isEmpty());
        rr::test::type("Parola 2");
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.password(), "Parola 2");
}

} // namespace
