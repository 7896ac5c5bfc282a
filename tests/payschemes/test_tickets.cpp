// The meal tickets: the series handed out from a range by generare_serii_tichete (in order,
// shared by several people, running out and continued, replaced, all or nothing), the series
// of one person from a start number, the runs of the printed lists, the lei value of withheld
// tickets, the ticket counts from the hours, the ticket window, the menu's bulk commands
// through the choosers and the range prompt, the four printed lists read back from their PDFs,
// the visitor refused, and the modules menu's "Tichete".

#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "exchange/TfModule.h"
#include "payschemes/TfSerii.h"
#include "payschemes/TfTichete.h"
#include "payschemes/TfTicheteEcran.h"
#include "payschemes/TicketReports.h"
#include "payschemes/TicketSeries.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfCereSectii.h"
#include "ui_TfTichete.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payschemes;
using rr::data::Value;
using rr::test::key;
using rr::test::settle;

namespace {

using Names = std::vector<std::string>;

// Runs the steps once the dialog is the modal window in front.
void whenShown(QDialog& w, std::function<void()> steps)
{
    QTimer::singleShot(10, &w, [&w, steps] {
        if (w.isVisible() && QApplication::activeModalWidget() == &w) {
            settle();
            steps();
            settle();
            if (w.isVisible()) {
                ADD_FAILURE() << "the form stayed open";
                w.done(QDialog::Rejected);
            }
        } else {
            whenShown(w, steps);
        }
    });
}

// A key pressed on the form itself (a menu form has no focused control).
void keyTo(QWidget& w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &release);
    settle();
}

void tick(QListWidget* list, const std::vector<int>& rows)
{
    for (int r : rows) list->item(r)->setCheckState(Qt::Checked);
}

std::string pdfText(rr::preview::Report& report)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    report.writePdf(pdf);
    // Kept for the developer to look at, with the screenshots.
    const QString keep = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (!keep.isEmpty()) QFile::copy(QString::fromStdString(pdf), keep + "/" + QString::fromStdString(report.name()) + ".pdf");
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

class Tickets : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        alfa = co().addSection("ALFA");
        beta = co().addSection("BETA");
        a = co().addEmployees(alfa, 3);
        b = co().addEmployees(beta, 2);
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tSalarizare.refresh();
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().administrare = administrare;
        co().exec("drop trigger if exists ticket_failure on :schema.tichete");
        CompanyWindowTest::TearDown();
    }

    long long line(long long person)
    {
        return std::stoll(co().scalar("select id from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                                      {person, luna, anul}));
    }
    void counts(long long person, int numar, int avans)
    {
        dm().db.execParams("update " + co().prefix() + "salarizare set numartichete = $1, nrtichete_avans = $2 "
                           "where idpers = $3 and luna = $4 and anul = $5",
                           {numar, avans, person, luna, anul});
    }
    // The series of a person of one kind, in the order written.
    Names series(long long person, bool deAvans) { return ReadSeries(dm(), line(person), deAvans); }
    std::string allSeries()
    {
        return co().scalar("select coalesce(string_agg(idsalarizare || ':' || serie || ':' || de_avans, ',' order by id), '') "
                           "from :schema.tichete");
    }
    // A failure of the server when the given series is written or deleted.
    void failOn(const std::string& serie)
    {
        co().exec("create or replace function :schema.ticket_failure() returns trigger language plpgsql as $$ begin "
                  "if coalesce(new.serie, old.serie) = '" + serie + "' then raise exception 'esec injectat'; end if; "
                  "return coalesce(new, old); end $$;"
                  "create trigger ticket_failure before insert or delete on :schema.tichete for each row "
                  "execute function :schema.ticket_failure()");
    }

    void visitor()
    {
        dm().guest = true;
        dm().administrare = false;
    }

    bool administrare = false;
    int luna = 0, anul = 0;
    long long alfa = 0, beta = 0;
    std::vector<long long> a, b;
};

// ---------------------------------------------------------------- the stored function

TEST_F(Tickets, TheRangeIsSharedInOrderAndRunsOut)
{
    counts(a[0], 2, 0);
    counts(a[1], 3, 0);
    counts(a[2], 0, 0);
    counts(b[0], 2, 0);
    counts(b[1], 1, 0);
    // Both sections, by name: ALFA's people first, then BETA's.
    EXPECT_TRUE(GenerateSeriesRange(dm(), "000041", "000050", false, {{alfa, beta}, {}}, false));
    EXPECT_EQ(series(a[0], false), (Names{"000041", "000042"}));
    EXPECT_EQ(series(a[1], false), (Names{"000043", "000044", "000045"}));
    EXPECT_TRUE(series(a[2], false).empty());
    EXPECT_EQ(series(b[0], false), (Names{"000046", "000047"}));
    EXPECT_EQ(series(b[1], false), (Names{"000048"}));
    EXPECT_EQ(co().count("tichete", "de_avans"), 0);

    // Generated again: replaced, not doubled; a range of four serves the first and stops at the
    // second, which is not split.
    EXPECT_FALSE(GenerateSeriesRange(dm(), "AB0098", "AB0101", false, {{alfa, beta}, {}}, false));
    EXPECT_EQ(series(a[0], false), (Names{"AB0098", "AB0099"}));
    EXPECT_TRUE(series(a[1], false).empty());
    EXPECT_TRUE(series(b[0], false).empty());
    EXPECT_EQ(co().count("tichete"), 2);
    // The next range continues with those not served; the width grows past 9999.
    EXPECT_TRUE(GenerateSeriesRange(dm(), "AB9998", "AB10010", false, {{alfa, beta}, {}}, true));
    EXPECT_EQ(series(a[0], false), (Names{"AB0098", "AB0099"}));
    EXPECT_EQ(series(a[1], false), (Names{"AB9998", "AB9999", "AB10000"}));
    EXPECT_EQ(series(b[0], false), (Names{"AB10001", "AB10002"}));
    EXPECT_EQ(series(b[1], false), (Names{"AB10003"}));
}

TEST_F(Tickets, TheFunctionServesTheChosenPeopleAndKindOnly)
{
    for (long long p : a) counts(p, 4, 2);
    counts(b[0], 4, 2);
    // An existing liquidation series of the person stays through an advance generation.
    dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, 'L1', false)",
                       {line(a[0])});
    // By list order: the third person first.
    co().exec("update :schema.personal set ordine = 3 - (select count(*) from :schema.personal q where q.id < personal.id "
              "and q.idsectie = personal.idsectie) where idsectie = " + std::to_string(alfa));
    dm().settings.sortareliste = 1;
    EXPECT_TRUE(GenerateSeriesRange(dm(), "10", "15", true, {{}, {a[0], a[2]}}, false));
    EXPECT_EQ(series(a[2], true), (Names{"10", "11"}));
    EXPECT_EQ(series(a[0], true), (Names{"12", "13"}));
    EXPECT_TRUE(series(a[1], true).empty());
    EXPECT_TRUE(series(b[0], true).empty());
    EXPECT_EQ(series(a[0], false), (Names{"L1"}));
    dm().settings.sortareliste = 0;
    EXPECT_EQ(TicketOrder(dm()), "nume");
    EXPECT_TRUE(GenerateSeriesRange(dm(), "10", "15", true, {{}, {a[0], a[2]}}, false));
    EXPECT_EQ(series(a[0], true), (Names{"10", "11"}));
    dm().settings.sortareliste = 1;

    struct Bad {
        const char* dela;
        const char* panala;
    };
    for (const Bad& c : {Bad{"20", "19"}, Bad{"A20", "B30"}, Bad{"ABC", "AB5"}, Bad{"", ""}}) {
        SCOPED_TRACE(c.dela);
        EXPECT_THROW(GenerateSeriesRange(dm(), c.dela, c.panala, true, {{}, {a[0]}}, false), rr::data::DbError);
        EXPECT_EQ(series(a[0], true), (Names{"10", "11"})) << "nothing changed";
    }
}

TEST_F(Tickets, AFailureMidSectionLeavesEverySeriesAsItWas)
{
    for (long long p : a) counts(p, 2, 0);
    ASSERT_TRUE(GenerateSeriesRange(dm(), "1", "6", false, {{}, {a[0], a[1], a[2]}}, false));
    const std::string before = allSeries();
    failOn("13");   // the second person's second ticket of the next range
    EXPECT_THROW(GenerateSeriesRange(dm(), "10", "20", false, {{alfa, beta}, {}}, false), rr::data::DbError);
    EXPECT_EQ(allSeries(), before);
    co().exec("drop trigger ticket_failure on :schema.tichete");
    // The bulk cancellation: all or nothing too.
    failOn("4");
    EXPECT_THROW(CancelSeries(dm(), false, {{alfa}, {}}), rr::data::DbError);
    EXPECT_EQ(allSeries(), before);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

// ---------------------------------------------------------------- the routines

TEST_F(Tickets, RunsOfSeries)
{
    struct Case {
        Names series;
        std::string runs;
    };
    const Case cases[] = {
        {{"000041", "000042", "000043", "000047"}, "000041-000043, 000047"},
        {{"000041"}, "000041"},
        {{"000041", "000042"}, "000041-000042"},
        {{"000041", "000041"}, "000041, 000041"},
        {{"AB000041", "AB000042", "X", "AB000043"}, "AB000041-AB000042, X, AB000043"},
        {{"SERIE", "9", "10"}, "SERIE, 9-10"},
        {{"1234567", "1234568"}, "1234567-1234568"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SeriesRuns(c.series), c.runs);
    EXPECT_EQ(SeriesNumber("AB000041"), 41);
    EXPECT_EQ(SeriesNumber("A"), std::nullopt);
}

TEST_F(Tickets, WithheldTicketsInLei)
{
    struct Case {
        long long n;
        const char* value;
        long long lei;
    };
    for (const Case& c : {Case{3, "9.57", 29}, Case{3, "15.18", 46}, Case{3, "9.35", 28}, Case{0, "9.57", 0}}) {
        EXPECT_EQ(TicketsInLei(c.n, *rr::Decimal::parse(c.value)), c.lei) << c.n << " x " << c.value;
    }
}

TEST_F(Tickets, OnePersonsSeriesFromAStartNumber)
{
    counts(a[0], 0, 5);
    dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, '7', true), ($1, '8', false)",
                       {line(a[0])});
    EXPECT_EQ(GenerateFromStart(dm(), line(a[0]), 0, 5, " 1000 "), 5);
    EXPECT_EQ(series(a[0], true), (Names{"1000", "1001", "1002", "1003", "1004"}));
    EXPECT_EQ(series(a[0], false), (Names{"8"}));
    // Liquidation tickets: the liquidation kind.
    EXPECT_EQ(GenerateFromStart(dm(), line(a[0]), 2, 5, "50"), 2);
    EXPECT_EQ(series(a[0], false), (Names{"50", "51"}));
    for (const char* bad : {"12a", "", "1.5"}) {
        EXPECT_THROW(GenerateFromStart(dm(), line(a[0]), 0, 5, bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(series(a[0], true).size(), 5u) << "nothing deleted";
    failOn("1002");
    EXPECT_THROW(GenerateFromStart(dm(), line(a[0]), 0, 5, "2000"), rr::data::DbError);
    EXPECT_EQ(series(a[0], true).front(), "1000");
}

TEST_F(Tickets, ATicketNumberIsHandedOutOnceInAMonth)
{
    counts(a[0], 0, 5);
    counts(a[1], 3, 2);
    counts(b[0], 2, 0);
    ASSERT_EQ(GenerateFromStart(dm(), line(a[0]), 0, 5, "1000"), 5);
    // From a start number that runs into another person's tickets: refused, nothing changed.
    const std::string before = allSeries();
    try {
        GenerateFromStart(dm(), line(a[1]), 0, 2, "1003");
        ADD_FAILURE() << "a number given twice";
    } catch (const rr::data::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("Tichetul cu seria 1003 a fost deja dat in luna " + std::to_string(luna) + "/" +
                                             std::to_string(anul)),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(allSeries(), before);
    // The other kind counts too: a liquidation ticket may not take an advance ticket's number.
    EXPECT_THROW(GenerateFromStart(dm(), line(a[1]), 3, 2, "999"), rr::data::DbError);
    // A range over numbers already given to people outside the distribution: refused whole.
    EXPECT_THROW(GenerateSeriesRange(dm(), "1002", "1010", false, {{beta}, {}}, false), rr::data::DbError);
    EXPECT_EQ(allSeries(), before);
    // A row typed in with a number of the month, and a number changed into one.
    EXPECT_THROW(co().exec("insert into :schema.tichete (idsalarizare, serie, de_avans) values (" +
                           std::to_string(line(b[0])) + ", ' 1004', false)"),
                 rr::data::DbError);
    co().exec("insert into :schema.tichete (idsalarizare, serie, de_avans) values (" + std::to_string(line(b[0])) +
              ", '2000', false)");
    EXPECT_THROW(co().exec("update :schema.tichete set serie = '1001' where serie = '2000'"), rr::data::DbError);
    // Its own pay line's tickets given again from the same start are no repeat.
    EXPECT_EQ(GenerateFromStart(dm(), line(a[0]), 0, 5, "1000"), 5);
    // Another month may use the numbers again.
    co().exec("insert into :schema.salarizare (idpers, luna, anul) values (" + std::to_string(a[1]) + ", " +
              std::to_string(luna == 12 ? 1 : luna + 1) + ", " + std::to_string(luna == 12 ? anul + 1 : anul) + ")");
    co().exec("insert into :schema.tichete (idsalarizare, serie, de_avans) select id, '1000', false from "
              ":schema.salarizare where idpers = " + std::to_string(a[1]) + " and luna <> " + std::to_string(luna));
    EXPECT_EQ(co().count("tichete", "serie = '1000'"), 2);
}

TEST_F(Tickets, CountsFromTheHoursWorked)
{
    struct Case {
        long long person;
        int orelucrate, orepezi, delegatie;
        int expected;
    };
    const Case cases[] = {{a[0], 84, 8, 2, 8}, {a[1], 84, 0, 0, 0}, {a[2], 20, 8, 5, 0}};
    for (const Case& c : cases) {
        dm().db.execParams("update " + co().prefix() + "salarizare set orelucrate = $1, ziledelegatie = $2, numartichete = 99 "
                           "where idpers = $3", {c.orelucrate, c.delegatie, c.person});
        dm().db.execParams("update " + co().prefix() + "personal set orepezi = $1 where id = $2", {c.orepezi, c.person});
    }
    counts(b[0], 7, 0);
    EXPECT_EQ(FillTicketCounts(dm(), alfa), 3);
    for (const Case& c : cases)
        EXPECT_EQ(co().scalar("select numartichete from :schema.salarizare where idpers = $1", {c.person}),
                  std::to_string(c.expected));
    EXPECT_EQ(co().scalar("select numartichete from :schema.salarizare where idpers = $1", {b[0]}), "7");
}

// ---------------------------------------------------------------- the ticket window

class TicketWindow : public Tickets {
protected:
    void SetUp() override
    {
        Tickets::SetUp();
        co().exec("update :schema.parametri set tichetbrut = 9.35");
        counts(a[0], 0, 5);
        counts(a[1], 3, 0);
        dm().db.execParams("update " + co().prefix() + "salarizare set tichete_retinute = 3 where idpers = $1", {a[0]});
        dm().tSalarizare.refresh();
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(alfa) + "'");
        dm().tPersonal.setFiltered(true);
        form = std::make_unique<TfTichete>(dm());
        form->sectionId = alfa;
    }
    void TearDown() override
    {
        form.reset();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        Tickets::TearDown();
    }
    std::unique_ptr<TfTichete> form;
};

TEST_F(TicketWindow, GenerateGivesTheAdvanceSeriesAndTheListFollowsThePerson)
{
    rr::test::runModal(*form, [&] {
        auto* ui = form->ui();
        EXPECT_EQ(form->windowTitle(), "Tichete de masa");
        EXPECT_EQ(form->leiText(), "Echivalent lei = 28");
        EXPECT_FALSE(ui->panel->isEnabled());
        EXPECT_FALSE(ui->bGenereaza->isVisible());
        rr::test::screenshot(*form, "tichete_browse");
        key(Qt::Key_Return);   // on the employee list: edit mode
        EXPECT_TRUE(form->editing());
        EXPECT_EQ(form->windowTitle(), "Tichete de masa pentru : NUME1 PRENUME1");
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit1);
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ui->start);
        rr::test::type("1000");
        ui->bGenereaza->click();
        settle();
        EXPECT_EQ(QApplication::focusWidget(), ui->bDeAcord);
        EXPECT_EQ(dm().qTichete.recordCount(), 5);
        rr::test::screenshot(*form, "tichete_edit");
        key(Qt::Key_F12);
        EXPECT_FALSE(form->editing());
        // The next person: his liquidation list (none yet).
        dm().tPersonal.next();
        settle();
        EXPECT_EQ(form->payLine(), line(a[1]));
        EXPECT_EQ(dm().qTichete.recordCount(), 0);
        EXPECT_EQ(form->leiText(), "Echivalent lei = 0");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(series(a[0], true), (Names{"1000", "1001", "1002", "1003", "1004"}));
    EXPECT_FALSE(dm().qTichete.active());
}

TEST_F(TicketWindow, AddChangeDeleteOneSeries)
{
    const long long l = line(a[1]);
    dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, '5', false), "
                       "($1, '6', false), ($1, '7', false)", {l});
    rr::test::runModal(*form, [&] {
        auto* ui = form->ui();
        dm().tPersonal.next();
        settle();
        form->Edit();
        EXPECT_EQ(dm().qTichete.recordCount(), 3) << "a one-character series is listed";
        form->Adauga();   // three of three: a fourth may still be added
        EXPECT_TRUE(form->editareSerie());
        EXPECT_FALSE(ui->bAdauga->isVisible());
        rr::test::type("90");
        form->DeAcord();
        form->Edit();
        EXPECT_EQ(dm().qTichete.recordCount(), 4);
        form->Adauga();   // four of three: refused
        EXPECT_EQ(dialogs.texts().back(), "Ati introdus deja 3 tichete!");
        EXPECT_FALSE(form->editareSerie());
        dm().qTichete.locate("serie", {Value("6")});
        form->Modifica();
        EXPECT_EQ(ui->start->text(), "6");
        ui->start->setText("60");
        form->DeAcord();
        form->Edit();
        dm().qTichete.locate("serie", {Value("5")});
        dialogs.answer({true, false});
        form->Sterge();   // the second question refused: kept
        dialogs.answer({true, true});
        dm().qTichete.locate("serie", {Value("7")});
        form->Sterge();
        form->Anuleaza();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(series(a[1], false), (Names{"5", "60", "90"}));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(TicketWindow, FillCountsAndTheVisitor)
{
    dm().db.execParams("update " + co().prefix() + "salarizare set orelucrate = 84, ziledelegatie = 2 where idpers = $1", {a[0]});
    rr::test::runModal(*form, [&] {
        dialogs.answer({false});
        form->Completeaza();
        EXPECT_EQ(co().scalar("select numartichete from :schema.salarizare where idpers = $1", {a[0]}), "0");
        dialogs.answer({true});
        form->ui()->bCompleteaza->click();
        settle();
        EXPECT_EQ(co().scalar("select numartichete from :schema.salarizare where idpers = $1", {a[0]}), "8");
        EXPECT_EQ(dialogs.texts().back(), "Se completeaza automat conform orelor lucrate");
        visitor();
        dialogs.clear();
        form->Edit();
        form->Completeaza();
        EXPECT_FALSE(form->editing());
        EXPECT_EQ(dialogs.texts(), (Names{kTicketsNoRights, kTicketsNoRights}));
        key(Qt::Key_Escape);
    });
}

TEST_F(TicketWindow, APersonWithoutAPayLineShowsNoneOfAnother)
{
    co().exec("delete from :schema.salarizare where idpers = " + std::to_string(a[0]));
    dm().tSalarizare.refresh();
    rr::test::runModal(*form, [&] {
        EXPECT_FALSE(form->payLine());
        EXPECT_TRUE(form->ui()->DBEdit1->text().isEmpty());
        form->Edit();
        EXPECT_FALSE(form->editing());
        key(Qt::Key_Escape);
    });
}

// ---------------------------------------------------------------- the menu

class TicketMenu : public Tickets {
protected:
    void SetUp() override
    {
        Tickets::SetUp();
        selSectie = std::make_unique<rr::reference::TfSelSectie>(dm());
        cereSectii = std::make_unique<rr::reference::TfCereSectii>(dm());
        cereSalariat = std::make_unique<rr::reference::TfCereSalariat>(dm());
        serii = std::make_unique<TfSerii>();
        tichete = std::make_unique<TfTichete>(dm());
        menu = std::make_unique<TfTicheteEcran>(
            dm(), TfTicheteEcran::Forms{selSectie.get(), cereSectii.get(), cereSalariat.get(), tichete.get(), serii.get()});
        menu->showReport = [this](rr::preview::Report& r) { printed.push_back(pdfText(r)); };
    }
    void TearDown() override
    {
        menu.reset();
        tichete.reset();
        serii.reset();
        cereSalariat.reset();
        cereSectii.reset();
        selSectie.reset();
        Tickets::TearDown();
    }
    // The chooser answers: the sections ticked (rows of the list), then OK.
    void chooseSections(std::vector<int> rows)
    {
        whenShown(*cereSectii, [this, rows] {
            tick(cereSectii->ui()->jclb, rows);
            cereSectii->done(QDialog::Accepted);
        });
    }
    void choosePeople(std::vector<int> rows, Names* listed = nullptr)
    {
        whenShown(*cereSalariat, [this, rows, listed] {
            if (listed)
                for (int i = 0; i < cereSalariat->ui()->jclb->count(); ++i)
                    listed->push_back(cereSalariat->ui()->jclb->item(i)->text().toStdString());
            tick(cereSalariat->ui()->jclb, rows);
            cereSalariat->done(QDialog::Accepted);
        });
    }
    // The range prompt answers each pass: the "De la" it opened with is kept.
    void ranges(std::vector<std::pair<std::string, std::string>> passes, Names* opened)
    {
        if (passes.empty()) return;
        whenShown(*serii, [this, passes, opened] {
            opened->push_back(serii->dela().toStdString() + "|" + serii->panala().toStdString());
            if (passes.front().first == "CANCEL") {
                serii->done(QDialog::Rejected);
                return;
            }
            serii->setDela(QString::fromStdString(passes.front().first));
            serii->setPanala(QString::fromStdString(passes.front().second));
            auto rest = passes;
            rest.erase(rest.begin());
            ranges(rest, opened);
            serii->done(QDialog::Accepted);
        });
    }
    size_t sectionRow(long long id)
    {
        // The chooser lists the active sections by name; ALFA and BETA are the test's.
        Names names;
        auto& s = dm().tSectii;
        size_t row = 0, i = 0;
        for (s.first(); !s.eof(); s.next()) {
            if (s.field("tip").asInteger() == 0) continue;
            if (s.field("id").asLargeInt() == id) row = i;
            ++i;
        }
        return row;
    }

    std::unique_ptr<rr::reference::TfSelSectie> selSectie;
    std::unique_ptr<rr::reference::TfCereSectii> cereSectii;
    std::unique_ptr<rr::reference::TfCereSalariat> cereSalariat;
    std::unique_ptr<TfSerii> serii;
    std::unique_ptr<TfTichete> tichete;
    std::unique_ptr<TfTicheteEcran> menu;
    Names printed;
};

TEST_F(TicketMenu, OneSectionAsksThePeopleAndThePromptReopensWithTheLastEnd)
{
    counts(a[0], 3, 0);
    counts(a[1], 3, 0);
    counts(a[2], 3, 0);
    Names listed, opened;
    chooseSections({int(sectionRow(alfa))});
    choosePeople({0, 2}, &listed);
    ranges({{"100", "104"}, {"", "300"}}, &opened);
    menu->GenerareSerii(false);
    settle();
    EXPECT_EQ(listed, (Names{"NUME1 PRENUME1", "NUME2 PRENUME2", "NUME3 PRENUME3"}));
    EXPECT_EQ(menu->targets().persons, (std::vector<long long>{a[0], a[2]}));
    EXPECT_TRUE(menu->targets().sections.empty());
    // The first range served one person and ran out; the prompt came back with its end; the
    // empty "De la" was refused by the server and ended the command.
    EXPECT_EQ(opened, (Names{"|", "104|"}));
    EXPECT_EQ(series(a[0], false), (Names{"100", "101", "102"}));
    EXPECT_TRUE(series(a[2], false).empty());
    EXPECT_FALSE(dialogs.texts().empty());
    EXPECT_FALSE(dm().tPersonal.filtered());

    opened.clear();
    chooseSections({int(sectionRow(alfa))});
    choosePeople({0, 2});
    ranges({{"100", "104"}, {"200", "210"}}, &opened);
    menu->GenerareSerii(false);
    settle();
    EXPECT_EQ(opened, (Names{"|", "104|"}));
    EXPECT_EQ(series(a[0], false), (Names{"100", "101", "102"}));
    EXPECT_EQ(series(a[2], false), (Names{"200", "201", "202"}));
}

TEST_F(TicketMenu, SeveralSectionsTakeAllTheirPeopleAndTheCancellation)
{
    for (long long p : a) counts(p, 2, 1);
    for (long long p : b) counts(p, 2, 1);
    Names opened;
    chooseSections({int(sectionRow(alfa)), int(sectionRow(beta))});
    ranges({{"1", "100"}}, &opened);
    menu->GenerareSerii(true);
    settle();
    EXPECT_EQ(menu->targets().sections, (std::vector<long long>{alfa, beta}));
    EXPECT_EQ(co().count("tichete", "de_avans"), 5);
    ASSERT_TRUE(GenerateSeriesRange(dm(), "500", "600", false, {{alfa, beta}, {}}, false));

    // Cancelling the question or the chooser deletes nothing.
    dialogs.answer({false});
    menu->AnulareSerii(true);
    dialogs.answer({true});
    whenShown(*cereSectii, [this] { cereSectii->done(QDialog::Rejected); });
    menu->AnulareSerii(true);
    settle();
    EXPECT_EQ(co().count("tichete"), 15);
    dialogs.answer({true});
    chooseSections({int(sectionRow(beta)), int(sectionRow(alfa))});
    menu->AnulareSerii(true);
    settle();
    EXPECT_EQ(co().count("tichete", "de_avans"), 0);
    EXPECT_EQ(co().count("tichete", "not de_avans"), 10);
    EXPECT_EQ(dialogs.texts()[0], "Doriti anulare serii tichete avans?");
    dialogs.answer({true});
    chooseSections({int(sectionRow(beta))});
    choosePeople({1});
    menu->AnulareSerii(false);
    settle();
    EXPECT_EQ(dialogs.texts().back(), "Doriti anulare serii tichete lichidare?");
    EXPECT_TRUE(series(b[1], false).empty());
    EXPECT_EQ(co().count("tichete"), 8);

    visitor();
    dialogs.clear();
    menu->GenerareSerii(true);
    menu->AnulareSerii(true);
    EXPECT_EQ(dialogs.texts(), (Names{kTicketsNoRights, kTicketsNoRights}));
    EXPECT_EQ(co().count("tichete"), 8);
}

TEST_F(TicketMenu, KeyOneOpensTheWindowOnTheChosenSection)
{
    int people = -1;
    whenShown(*selSectie, [this] {
        dm().tSectii.locate("id", {Value(beta)});
        key(Qt::Key_Return);
    });
    whenShown(*tichete, [this, &people] {
        people = dm().tPersonal.recordCount();
        tichete->done(QDialog::Rejected);
    });
    menu->SeriiTichete();
    settle();
    EXPECT_EQ(people, 2);
    EXPECT_EQ(tichete->sectionId, beta);
    EXPECT_FALSE(dm().tPersonal.filtered());
}

TEST_F(TicketMenu, TheDistributionListPrintsRunsAndTotals)
{
    co().exec("update :schema.parametri set zilelucratoare = 21");
    counts(a[0], 4, 1);
    counts(a[1], 5, 2);
    counts(a[2], 0, 3);
    dm().db.execParams("update " + co().prefix() + "salarizare set orelucrate = 160 where idpers = $1", {a[0]});
    for (const char* s : {"000041", "000042", "000043", "000047"})
        dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, $2, false)",
                           {line(a[0]), s});
    dm().db.execParams("insert into " + co().prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, 'X', false), "
                       "($1, 'AB7', false)", {line(a[1])});
    chooseSections({int(sectionRow(alfa)), int(sectionRow(beta))});
    menu->ListaTichete(false);
    settle();
    ASSERT_EQ(printed.size(), 2u) << "one list per ticked section";
    const std::string& list = printed[0];
    EXPECT_NE(list.find("Lista de acordare tichete de masa"), std::string::npos);
    EXPECT_NE(list.find("Sectia: ALFA"), std::string::npos);
    EXPECT_NE(list.find("000041-000043, 000047"), std::string::npos) << list;
    EXPECT_NE(list.find("X, AB7"), std::string::npos);
    EXPECT_EQ(list.find("NUME3"), std::string::npos) << "no liquidation tickets, not listed";
    // Row of the first person: days 21 and 160 / 8 = 20, tickets 4, advance 1, to get 3.
    EXPECT_NE(list.find("21"), std::string::npos);
    const std::string total = co().scalar("select sum(numartichete) from :schema.salarizare s join :schema.personal p "
                                          "on p.id = s.idpers where p.idsectie = $1 and numartichete > 0", {alfa});
    EXPECT_EQ(total, "9");
    EXPECT_NE(list.find("Total"), std::string::npos);
    const auto summary = list.substr(list.find("Total"));
    EXPECT_NE(summary.find("9"), std::string::npos);
    EXPECT_NE(summary.find("3"), std::string::npos);
    EXPECT_NE(summary.find("6"), std::string::npos);
    EXPECT_NE(printed[1].find("Sectia: BETA"), std::string::npos);

    printed.clear();
    chooseSections({int(sectionRow(alfa))});
    menu->ListaTichete(true);
    settle();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("NUME3 PRENUME3"), std::string::npos) << "advance tickets listed";
}

TEST_F(TicketMenu, TheBorderousAndTheSummaryAgainstQueries)
{
    co().exec("update :schema.parametri set tichetbrut = 9.57");
    counts(a[0], 4, 0);
    counts(a[1], 6, 0);
    counts(b[0], 7, 0);
    dm().db.execParams("update " + co().prefix() + "salarizare set tichete_retinute = 3, suma_compensare_n = 30, "
                       "suma_tichete_compensate = 29 where idpers = $1", {a[0]});
    dm().db.execParams("update " + co().prefix() + "salarizare set suma_compensare_n = 12 where idpers = $1", {a[1]});

    chooseSections({int(sectionRow(alfa)), int(sectionRow(beta))});
    menu->BorderouNumar();
    settle();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("Total tichete ALFA"), std::string::npos);
    EXPECT_NE(printed[0].find("Total tichete BETA"), std::string::npos);
    const std::string grand = co().scalar("select sum(numartichete) from :schema.salarizare");
    EXPECT_EQ(grand, "17");
    const auto tail = printed[0].substr(printed[0].find("Total tichete comandate"));
    EXPECT_NE(tail.find("17"), std::string::npos) << printed[0];

    printed.clear();
    chooseSections({int(sectionRow(alfa))});
    menu->BorderouCompensate();
    settle();
    ASSERT_EQ(printed.size(), 1u);
    const std::string& comp = printed[0];
    EXPECT_NE(comp.find("Liste cu persoanele cu tichete compensate in lei"), std::string::npos);
    EXPECT_NE(comp.find("NUME2 PRENUME2"), std::string::npos) << "compensation needed and no tickets withheld";
    EXPECT_EQ(comp.find("NUME3"), std::string::npos);
    // 3 x 9.57 = 28.71: 29 lei.
    const auto first = comp.substr(comp.find("NUME1 PRENUME1"));
    const auto row = first.substr(0, first.find('\n'));
    EXPECT_NE(row.find("30"), std::string::npos) << row;
    EXPECT_NE(row.find(" 3 "), std::string::npos) << row;
    EXPECT_NE(row.find("29"), std::string::npos) << row;

    co().exec("update :schema.parametri set tichetbrut = 15.18");
    printed.clear();
    chooseSections({int(sectionRow(alfa))});
    menu->BorderouCompensate();
    settle();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("46"), std::string::npos);

    printed.clear();
    menu->Centralizator();
    ASSERT_EQ(printed.size(), 1u);
    const std::string& sum = printed[0];
    EXPECT_NE(sum.find("Centralizator tichete masa"), std::string::npos);
    auto r = dm().db.execParams("select sc.denumire, sum(s.numartichete) from " + co().prefix() + "sectii sc join " +
                                    co().prefix() + "personal p on p.idsectie = sc.id join " + co().prefix() +
                                    "salarizare s on s.idpers = p.id where sc.tip > 0 group by sc.denumire",
                                {});
    ASSERT_GE(r.rows(), 2);
    for (int i = 0; i < r.rows(); ++i) {
        const auto at = sum.find(r.text(i, 0));
        ASSERT_NE(at, std::string::npos) << r.text(i, 0);
        const auto rowText = sum.substr(at, sum.find('\n', at) - at);
        EXPECT_NE(rowText.find(r.text(i, 1)), std::string::npos) << rowText;
    }
    EXPECT_NE(sum.substr(sum.find("Total")).find("17"), std::string::npos);
}

TEST_F(TicketMenu, TheMenuAndThePromptOnScreen)
{
    rr::test::runModal(*menu, [&] {
        EXPECT_EQ(menu->buttons().size(), 10u);
        for (auto* b : menu->buttons()) EXPECT_TRUE(b->isEnabled());
        rr::test::screenshot(*menu, "tichete_meniu");
        keyTo(*menu, Qt::Key_Escape);
    });
    serii->setDela("000041");
    rr::test::runModal(*serii, [&] {
        EXPECT_EQ(serii->windowTitle(), "Serii tichete");
        EXPECT_EQ(QApplication::focusWidget(), serii->findChild<QWidget*>("dela"));
        rr::test::screenshot(*serii, "serii_tichete");
        key(Qt::Key_Escape);
    });
}

TEST_F(TicketMenu, TheModulesMenuOpensTheTicketMenu)
{
    rr::exchange::TfModule modules(dm(), {});
    auto* button = modules.button("2");
    EXPECT_EQ(button->caption(), "Tichete");
    EXPECT_FALSE(button->isEnabled());
    int opened = 0;
    modules.setTicheteOpener([&] { ++opened; });
    EXPECT_TRUE(button->isEnabled());
    rr::test::runModal(modules, [&] {
        keyTo(modules, Qt::Key_2, "2");
        keyTo(modules, Qt::Key_Escape);
    });
    EXPECT_EQ(opened, 1);
}

} // namespace
