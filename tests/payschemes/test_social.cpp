// The social aid of beneficiaries outside the payroll and the incentive split, as the payroll
// clerk's own login role: the month's recompute and transfer to card (tables of the figures,
// whole or nothing under a fault), the statement function and its printed statement read back
// from the PDF (totals, period, signature lines), the bank's kind 13 with its borderou and one
// text layout's file, the split's arithmetic; then the windows offscreen as the modules menu
// opens them: the beneficiaries with their co-insured persons, the co-insured dialog, the
// month's amounts, the statement, the split of an employee's incentives; the visitor refused.

#include "bank/BankFiles.h"
#include "bank/BankTransfer.h"
#include "bank/TqrTransferLaBanca.h"
#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payroll/OtherStatements.h"
#include "payroll/OtherStatementsForms.h"
#include "payschemes/Incentives.h"
#include "payschemes/SocialAid.h"
#include "payschemes/SocialAidForms.h"
#include "payschemes/TfCereZiua.h"
#include "payschemes/TfContracteCercetare.h"
#include "payschemes/TfStimulente.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "reference/TfCaseSanatate.h"
#include "shell/ui/ShowForm.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::payschemes;
using rr::Decimal;
using rr::data::Value;
using rr::test::screenshot;
using rr::test::settle;
using rr::test::whenShown;

namespace {

// Checks the social-aid sums, the incentive split and the research contracts against one company
// database shared by the fixture's tests, which SetUp resets before each of them. The amount tests
// follow a fixed order: insert beneficiaries, recompute the month, then transfer to card, because
// the transfer works from the recomputed sums and a recompute clears the card parts. The window
// tests hand their steps to whenShown before the action that opens the window, and mostly read the
// outcome back by SQL. Rows written by SQL need a refresh of the open datasets before a window can
// find them.
Decimal D(long long v) { return Decimal::fromInt(v); }

// Passed to RunningProgram as the function that registers the forms. The modules menu comes from
// the exchange forms and the social-aid menu from RegisterSocialForms, so throughTheMenu needs
// both.
void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    rr::payroll::RegisterOtherStatementsForms();
    RegisterSocialForms();
}

// The company is a function-local static: it is built at the first call and then shared, so
// whatever a test changes in it or in its dm() lasts until something puts it back.
rr::test::OpenCompany& co()
{
    static rr::test::OpenCompany company("social", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    return company;
}
rr::data::Tdm& dm() { return co().dm(); }

// Renders the report to a PDF, keeps a copy under the given name and returns the text pdftotext
// reads from it. If the tool cannot start, the result is empty and the callers' searches for text
// fail.
std::string pdfText(rr::preview::Report& report, const std::string& name)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    report.writePdf(pdf);
    // The temporary folder is deleted on return, so the copy goes to the folder named by the
    // environment variable, or to "screenshots" under the current folder when that is unset or
    // empty.
    QString keep = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (keep.isEmpty()) keep = QDir::currentPath() + "/screenshots";
    QDir().mkpath(keep);
    // QFile::copy does not overwrite an existing file, so a copy from an earlier run has to go
    // first or it would stay in place of the new one.
    QFile::remove(keep + "/" + QString::fromStdString(name) + ".pdf");
    QFile::copy(QString::fromStdString(pdf), keep + "/" + QString::fromStdString(name) + ".pdf");
    QProcess p;
    // The -layout option keeps the words of one printed row on one text line, which the comparison
    // of the TOTAL line depends on; the final "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

// Reads in binary so line ends stay as written. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture for the tests on the shared company. It holds the scripted dialogs, the program that
// window tests start on demand, and helpers that insert rows and read the working month back.
class Social : public ::testing::Test {
protected:
    // Resets the data, then installs the dialogs and default rates (50 % of the sum, 10 % health),
    // and last refreshes the datasets so they show the reset state. Datasets that are still closed
    // are skipped; they read fresh rows when opened.
    void SetUp() override
    {
        co().reset();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        dm().guest = false;
        rates("50", "10", "");
        for (auto* ds : {&dm().tAjutor, &dm().tStat, &dm().tCoasigurati_sociali, &dm().tBanci, &dm().tCaseAsigurari,
                         &dm().tParametrii})
            if (ds->active()) ds->refresh();
    }
    // Ends the program first, so its windows are gone before the edits are cancelled, and removes
    // the dialog guard last, so a message raised while closing still goes to the scripted dialogs.
    // Without the cancels, a test stopped in mid-edit would hand a dataset in editing to the next
    // test.
    void TearDown() override
    {
        program.reset();
        for (rr::data::Dataset* ds : std::initializer_list<rr::data::Dataset*>{&dm().tAjutor, &dm().tStat,
                                                                                &dm().tCoasigurati_sociali, &dm().tParametrii,
                                                                                &dm().qstimulente, &dm().qSalarizare})
            if (ds->isEditing()) ds->cancel();
        dm().guest = false;
        guard_.reset();
    }
    // The month's percentage, health rate and statement text.
    void rates(const std::string& procent, const std::string& cass, const std::string& text)
    {
        // Statements run through setupDb() spell out co().prefix(), while those of co().exec and
        // co().scalar carry the :schema marker. The row is picked by the current month and year of
        // dm(), so a test that changes those would write to another month.
        co().setupDb().execParams("update " + co().prefix() +
                                      "parametri set procent_social = $1, procentcassangajat = $2, text = $3 where luna = $4 "
                                      "and anul = $5",
                                  {Value(procent), Value(cass), Value(text), dm().lunaCurenta, dm().anulCurent});
    }
    // Inserts a bank and returns its id, which tests pass as idbanca of a beneficiary and as the
    // bank of a transfer.
    long long bank(const std::string& name, int tip = 1)
    {
        return std::stoll(co().scalar("insert into :schema.banci (denumire, tip_raportare, cont_banca, ordine) values ($1, $2, "
                                      "'RO49AAAA1B31007593840000', 1) returning id",
                                      {Value(name), Value(tip)}));
    }
    // A beneficiary with his row of the working month (no row when withRow is false).
    long long beneficiary(const std::string& nume, long long suma, const Value& cont = Value(), bool sanatate = false,
                          int impozit = 0, const Value& idbanca = Value(), bool withRow = true)
    {
        // The given name is fixed to ION, so a beneficiary inserted as ALFA is expected in print
        // as "ALFA ION". A default-constructed cont or idbanca goes in as null, meaning no account
        // or no bank.
        const long long id = std::stoll(co().scalar(
            "insert into :schema.ajutor_social (nume, prenume, cnp, serie, numar, suma, cont, plateste_sanatate, "
            "procent_impozit, idbanca) values ($1, 'ION', '1800101221144', 'XZ', '123456', $2, $3, $4, $5, $6) returning id",
            {Value(nume), Value(suma), cont, Value(sanatate), Value(impozit), idbanca}));
        // The monthly row starts without amounts, so suma_calc stays null until a recompute.
        // Without this row the beneficiary exists but has nothing in the month, the case the
        // recompute has to fill.
        if (withRow)
            co().setupDb().execParams("insert into " + co().prefix() + "stat_social (idpers, luna, anul) values ($1, $2, $3)",
                                      {id, dm().lunaCurenta, dm().anulCurent});
        return id;
    }
    // The text in columns goes straight into the select, so a caller can pass an expression such
    // as suma_calc || '/' || suma_card and compare two values at once. One null operand makes such
    // a joined result null, which is why some callers use coalesce.
    std::string row(long long id, const std::string& columns)
    {
        return co().scalar("select " + columns + " from :schema.stat_social where idpers = $1 and luna = $2 and anul = $3",
                           {id, dm().lunaCurenta, dm().anulCurent});
    }
    // Writes the month as id:calc:card groups in row order, such as "7:50:0,8:100:0". Nulls become
    // "-" because joining with a null gives null and string_agg skips nulls, so a row with an
    // empty amount would otherwise vanish from the snapshot.
    std::string monthSnapshot()
    {
        return co().scalar("select coalesce(string_agg(idpers || ':' || coalesce(suma_calc::text, '-') || ':' || "
                           "coalesce(suma_card::text, '-'), ',' order by id), '') from :schema.stat_social where luna = $1 "
                           "and anul = $2",
                           {dm().lunaCurenta, dm().anulCurent});
    }
    // Call this after inserting by SQL and before opening a window, since the open datasets still
    // hold the rows of their last read.
    void refresh()
    {
        for (auto* ds : {&dm().tAjutor, &dm().tStat, &dm().tCoasigurati_sociali, &dm().tBanci, &dm().tCaseAsigurari,
                         &dm().tParametrii})
            if (ds->active()) ds->refresh();
    }

    // The modules menu's key 1, the social-aid menu's key, then steps on the window W it opens.
    template <class W>
    bool throughTheMenu(const QString& hotKey, const std::function<void(W&)>& steps)
    {
        // The program is started once per test and kept, so a test can go through the menu twice;
        // TearDown ends it.
        if (!program) program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms);
        bool reached = false;
        // The three handlers are registered from the outside in, each before the action that opens
        // its window. When the innermost window closes, control comes back through the menus, and
        // each menu then rejects itself.
        whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
            EXPECT_TRUE(menu.button("1")->isEnabled());
            whenShown<TfModulAjutorSocial>([&](TfModulAjutorSocial& social) {
                screenshot(social, "TfModulAjutorSocial");
                whenShown<W>([&](W& w) {
                    reached = true;
                    steps(w);
                    // Closes the window when the steps left it open, also after a failed ASSERT,
                    // which returns from the steps alone. Otherwise the action that opened it
                    // would not return.
                    if (w.isVisible()) w.reject();
                });
                social.button(hotKey)->ActionExecute();
                social.reject();
            });
            menu.button("1")->ActionExecute();
            menu.reject();
        });
        program->clickMenuButton(9);
        // Stays false when the window was not shown, so callers wrap the whole call in
        // EXPECT_TRUE; the checks inside the steps would otherwise be skipped unnoticed.
        return reached;
    }

    rr::ScriptedDialogs dialogs;
    std::unique_ptr<rr::test::RunningProgram> program;

private:
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

// Clears the field and then types key by key, so the window's own key and change handling runs as
// for a user. An empty text leaves the field cleared.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    settle();
}

// Selects the entry with exactly this caption. An unknown caption changes nothing, so the failure
// shows up in the checks that follow.
void choose(QComboBox* box, const QString& caption)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == caption) {
            box->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand for handlers attached to it.
            emit box->activated(i);
        }
    settle();
}

// ---------------------------------------------------------------- the month's amounts

TEST_F(Social, RecomputeRoundsHalfUpAndZeroesTheCardParts)
{
    struct Case {
        long long suma;
        const char* procent;
        const char* expected;
    };
    // 333 at 50 % is 166.5 and becomes 167, and 1 at 50 % is 0.5 and becomes 1; the other three
    // come out whole, so they would pass under any rounding.
    const Case cases[] = {{333, "50", "167"}, {1000, "75", "750"}, {1000, "50", "500"}, {999, "100", "999"}, {1, "50", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.suma) + " at " + c.procent);
        // Each case starts with no beneficiaries, so the recompute's return value of 1 counts just
        // the one inserted below.
        co().exec("delete from :schema.stat_social; delete from :schema.ajutor_social");
        rates(c.procent, "10", "");
        const long long id = beneficiary("A", c.suma, Value("RO49"));
        // A card part of 77 is planted so that the expected 0 proves the recompute writes it, and
        // was not simply there from the insert.
        co().exec("update :schema.stat_social set suma_card = 77");
        EXPECT_EQ(RecomputeSocialAid(dm()), 1);
        EXPECT_EQ(row(id, "suma_calc || '/' || suma_card"), std::string(c.expected) + "/0");
    }
    // A beneficiary saved in an earlier month gets his own row; another month stays untouched.
    const long long late = beneficiary("TARZIU", 200, Value(), false, 0, Value(), false);
    // A row of January 2001 for the same person, with 5 in both amounts. The recompute for the
    // working month must add a row beside it and not take it as the month's own.
    co().setupDb().execParams("insert into " + co().prefix() + "stat_social (idpers, luna, anul, suma_calc, suma_card) "
                              "values ($1, 1, 2001, 5, 5)",
                              {late});
    rates("50", "10", "");
    RecomputeSocialAid(dm());
    // 200 at 50 % gives 100 in the new row; the count that follows guards against a second row for
    // the same person and month.
    EXPECT_EQ(row(late, "suma_calc"), "100");
    EXPECT_EQ(co().count("stat_social", "idpers = $1 and luna = $2 and anul = $3", {late, dm().lunaCurenta, dm().anulCurent}), 1);
    EXPECT_EQ(co().scalar("select suma_calc || '/' || suma_card from :schema.stat_social where anul = 2001"), "5/5");
}

// Four beneficiaries with equal flags differ in account and sum: an account too short to count,
// none at all, a full one, and a full one with a base sum of 0.
TEST_F(Social, TransferPutsTheNetOnCardOnlyForAnAccount)
{
    rates("100", "10", "");
    const long long short_ = beneficiary("SCURT", 1000, Value("12"), true, 10);
    const long long none = beneficiary("FARA", 1000, Value(), true, 10);
    const long long iban = beneficiary("IBAN", 1000, Value("RO49AAAA1B31007593840000"), true, 10);
    const long long blank = beneficiary("ZERO", 0, Value("RO49AAAA1B31007593840000"), true, 10);
    RecomputeSocialAid(dm());
    // Sets the extras after the recompute, adding 50 to every total. The card part of 9 makes a
    // skipped row visible: the two without a usable account must end at 0, not 9.
    co().exec("update :schema.stat_social set incalzire = 100, diferente = -50, suma_card = 9");
    EXPECT_EQ(TransferSocialAidToCard(dm()), 2);   // IBAN, and ZERO with its heating aid
    // Total 1050: CASS 105, tax (1050 - 105) at 10 % = 94.5 -> 95, net 850.
    const std::string net = co().scalar("select restplata from :schema.calcul_stat_ajutor_social($1, $2) where id = $3",
                                        {dm().lunaCurenta, dm().anulCurent, iban});
    EXPECT_EQ(net, "850");
    struct Case {
        long long id;
        const char* card;
    };
    // The beneficiary with a base sum of 0 is taxed on the extras alone: total 50, health 5, tax
    // on 45 is 4.5 and rounds to 5, net 40.
    for (const Case& c : {Case{short_, "0"}, Case{none, "0"}, Case{iban, "850"}, Case{blank, "40"}})
        EXPECT_EQ(row(c.id, "suma_card"), c.card) << c.id;
    // The recompute zeroes every card part until the next transfer.
    RecomputeSocialAid(dm());
    EXPECT_EQ(co().count("stat_social", "coalesce(suma_card, 0) <> 0"), 0);
}

// Makes the database refuse one row in the middle of the month's update and checks that the rows
// handled before it are rolled back too.
TEST_F(Social, AFaultAtTheNthBeneficiaryLeavesTheMonthAsItWas)
{
    std::vector<long long> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(beneficiary("B" + std::to_string(i), 100 * (i + 1), Value("RO49XXXX")));
    RecomputeSocialAid(dm());
    TransferSocialAidToCard(dm());
    // The new percentage makes a partial recompute visible. The first beneficiary's 100 gave 50 at
    // 50 % and would give 80 now, so a single row kept from the failed run changes the snapshot.
    rates("80", "10", "");
    const std::string before = monthSnapshot();
    // The trigger function raises for the fourth id and lets other rows through by returning new.
    // It fires before update, so inserting monthly rows is not affected.
    co().exec("create function :schema.test_fault() returns trigger language plpgsql as $$ begin if new.idpers = " +
              std::to_string(ids[3]) + " then raise exception 'fault at the fourth'; end if; return new; end $$");
    co().exec("create trigger test_fault before update on :schema.stat_social for each row execute function :schema.test_fault()");
    EXPECT_THROW(RecomputeSocialAid(dm()), std::exception);
    EXPECT_EQ(monthSnapshot(), before);
    EXPECT_THROW(TransferSocialAidToCard(dm()), std::exception);
    EXPECT_EQ(monthSnapshot(), before);
    // The trigger goes first because it depends on the function; PostgreSQL refuses to drop a
    // function still in use by a trigger.
    co().exec("drop trigger test_fault on :schema.stat_social; drop function :schema.test_fault()");
    RecomputeSocialAid(dm());
    // With the trigger gone the same call changes the month, which shows that the earlier
    // unchanged snapshots came from the fault and not from a recompute with nothing to do.
    EXPECT_NE(monthSnapshot(), before);
}

TEST_F(Social, TheStatementFunctionTaxesTheTotal)
{
    rates("100", "10", "");
    const long long all = beneficiary("TOT", 1000, Value(), true, 10);
    const long long tax16 = beneficiary("SAISPE", 1000, Value(), false, 16);
    const long long nothing = beneficiary("NIMIC", 1000);
    const long long zero = beneficiary("ZERO", 0);
    RecomputeSocialAid(dm());
    // Joins health, tax, net and the monthly row's id into one string. A person the function does
    // not list gives an empty string, which is how the case of a zero total is checked.
    auto f = [&](long long id) {
        return co().scalar("select sanatate || '/' || impozit || '/' || restplata || '/' || idstat from "
                           ":schema.calcul_stat_ajutor_social($1, $2) where id = $3",
                           {dm().lunaCurenta, dm().anulCurent, id});
    };
    const std::string idstat = row(all, "id");
    // Health is 10 % of 1000, and tax is 10 % of the remaining 900, so 1000 - 100 - 90 leaves 810.
    // The next case pays no health, so its 16 % falls on the full 1000.
    EXPECT_EQ(f(all), "100/90/810/" + idstat);
    EXPECT_EQ(f(tax16), "0/160/840/" + row(tax16, "id"));
    EXPECT_EQ(f(nothing), "0/0/1000/" + row(nothing, "id"));
    EXPECT_EQ(f(zero), "");   // a total of 0 is not listed
    // The person with a total of 0 is left out of the function's result but remains in the
    // register.
    EXPECT_EQ(co().count("ajutor_social"), 4);
}

// ---------------------------------------------------------------- the statement

TEST_F(Social, TheStatementPrintsTheFunctionsRowsAndTotals)
{
    // At 50 %, 1001 gives 500.5, rounded to 501, and 333 gives 167. The third beneficiary's
    // account "12" is too short for a card payment, so the totals of card part and net differ and
    // cannot be swapped unnoticed.
    rates("50", "10", "");
    const long long a = beneficiary("ALFA", 1001, Value("RO49AAAA"), true, 10);
    const long long b = beneficiary("BETA", 333, Value("RO49BBBB"), false, 16);
    beneficiary("GAMA", 800, Value("12"), true, 0);
    RecomputeSocialAid(dm());
    // The extras are set between recompute and transfer so that the net put on card includes them.
    // The first beneficiary's total becomes 501 + 120 + 15 = 636.
    co().setupDb().execParams("update " + co().prefix() + "stat_social set incalzire = 120, diferente = 15 where idpers = $1", {a});
    co().setupDb().execParams("update " + co().prefix() + "stat_social set incalzire = 30, diferente = -7 where idpers = $1", {b});
    TransferSocialAidToCard(dm());
    auto sumOf = [&](const std::string& column) {
        return co().scalar("select sum(" + column + ") from :schema.calcul_stat_ajutor_social($1, $2)",
                           {dm().lunaCurenta, dm().anulCurent});
    };
    // Ensures no column totals 0. A total that was left at zero in print would otherwise match the
    // expected line and prove nothing.
    for (const char* c : {"suma", "suma_calc", "incalzire", "diferente", "sanatate", "impozit", "suma_card", "restplata"})
        EXPECT_NE(sumOf(c), "0") << c;
    // qManevra is a shared working query, so it is closed before it gets new SQL, and it has to
    // stay open until the PDF is written because the report reads its rows from it.
    auto& q = dm().qManevra;
    q.close();
    q.setSql(SocialAidStatementSql(dm().prefixSchema, dm().lunaCurenta, dm().anulCurent));
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    TqStatSocial r(dm(), &q);
    r.fillLabels();
    const std::string text = pdfText(r, "qStatSocial");
    q.close();
    EXPECT_NE(text.find("STAT DE PLATA PERSOANE CU HANDICAP GRAV"), std::string::npos) << text;
    // The label holds two blanks before the year; the PDF's text reader joins them into one.
    EXPECT_EQ(r.label("text").text, SocialAidPeriodText(dm()));
    // The month number indexes numeLuni directly, without subtracting one. QString does the
    // upper-casing so that letters outside ASCII are handled as well.
    const std::string month = QString::fromStdString(dm().numeLuni[size_t(dm().lunaCurenta)]).toUpper().toStdString();
    EXPECT_NE(text.find("PENTRU LUNA " + month), std::string::npos) << text;
    EXPECT_NE(text.find("Procent de plata: 50%"), std::string::npos) << text;
    EXPECT_NE(text.find("ALFA ION"), std::string::npos);
    EXPECT_NE(text.find("XZ 123456"), std::string::npos);
    // Keeps the last line that contains TOTAL, so an earlier line with that word, such as a column
    // heading, does not count.
    std::istringstream lines(text);
    std::string totalLine;
    for (std::string l; std::getline(lines, l);)
        if (l.find("TOTAL") != std::string::npos) totalLine = l;
    std::string expected = "TOTAL";
    // The order of this list is the printed order of the columns. The fifth entry is the taxed
    // total, which is summed here from its three parts.
    for (const char* c : {"suma", "suma_calc", "incalzire", "diferente", "suma_calc + incalzire + diferente", "sanatate",
                          "impozit", "suma_card", "restplata"})
        expected += " " + sumOf(c);
    // Splitting into words and joining with single blanks removes the padding between columns, so
    // the whole line can be compared with the expected one, order included.
    std::istringstream words(totalLine);
    std::string got, w;
    while (words >> w) got += (got.empty() ? "" : " ") + w;
    EXPECT_EQ(got, expected) << text;
    EXPECT_NE(text.find("Listat la "), std::string::npos);
}

// SocialAidPeriodText takes month and year from dm(), so the test sets fixed values there and puts
// the working month back, as later tests use the same object.
TEST_F(Social, ThePeriodHasTwoBlanksBeforeTheYear)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    dm().lunaCurenta = 3;
    dm().anulCurent = 2026;
    EXPECT_EQ(SocialAidPeriodText(dm()), "PENTRU LUNA MARTIE  2026");
    dm().lunaCurenta = luna;
    dm().anulCurent = anul;
}

TEST_F(Social, SignatureLinesFromTheSignersOrTheMonthsText)
{
    // The signers are supplied as a function, as SocialAidSignature expects; the calls with a
    // month's text pass it too, and there the text wins.
    const auto signers = [] {
        return std::vector<rr::preview::Signer>{{"DIRECTOR", "POP ION"}, {"Intocmit", "RUS ANA"}};
    };
    const auto two = SocialAidSignature("", signers, TqStatSocial::kSignatureWidth);
    EXPECT_EQ(two.certifica, rr::preview::kCertificationSentence);
    // Two signers share the width of 90 in columns of 45. "DIRECTOR" has 8 characters and gets 37
    // blanks, so the second role starts at position 45.
    EXPECT_EQ(two.roles.size(), 90u);
    EXPECT_EQ(two.roles.substr(0, 45), std::string("DIRECTOR") + std::string(37, ' '));
    EXPECT_EQ(two.roles.substr(45, 8), "Intocmit");
    EXPECT_EQ(two.names.substr(45, 7), "RUS ANA");
    EXPECT_EQ(two.dots.substr(0, 8), "....... ");
    struct Case {
        const char* text;
        rr::preview::SignatureTexts expected;
    };
    // The first line of the text goes to the certification and the rest to S1, S2 and S3 in turn,
    // with lines after the fourth dropped. Two lines fill the first and the last place, and a
    // single line goes to the last. Carriage returns are removed.
    const Case cases[] = {
        {"Vizat\nSemnatura", {"Vizat", "", "", "Semnatura"}},
        {"Un rand", {"", "", "", "Un rand"}},
        {"A\nB\nC\nD\nE", {"A", "B", "C", "D"}},
        {"A\r\nB\r\n", {"A", "B", "", ""}},   // a last line feed leaves S2 and S3 empty
    };
    for (const Case& c : cases) EXPECT_EQ(SocialAidSignature(c.text, signers, 90), c.expected) << c.text;
    // The statement's own labels: two signers of the pay documents in columns of 45.
    beneficiary("ALFA", 100);
    RecomputeSocialAid(dm());
    const long long section = co().addSection("SEMNATARI");
    // Both employees get the same function, yet the second column is expected to read "Intocmit":
    // that role comes from the signer's place, not from the personnel record.
    for (long long id : co().addEmployees(section, 2)) {
        co().setupDb().execParams("update " + co().prefix() + "personal set functia = 'DIRECTOR' where id = $1", {id});
        co().setupDb().execParams("insert into " + co().prefix() + "responsabili (idpers, declaratie) values ($1, 0)", {id});
    }
    // The rows above were written by SQL, so both tables are read again before the report looks
    // for its signers.
    dm().tPersonal.refresh();
    dm().tresponsabili.refresh();
    auto& q = dm().qManevra;
    q.close();
    q.setSql(SocialAidStatementSql(dm().prefixSchema, dm().lunaCurenta, dm().anulCurent));
    q.open();
    {
        // The inner block ends the report's life before the query it points to is closed and given
        // new SQL.
        TqStatSocial r(dm(), &q);
        r.fillLabels();
        const std::string text = pdfText(r, "qStatSocial_semnatari");
        EXPECT_EQ(r.label("certifica").text, rr::preview::kCertificationSentence);
        const std::string roles = r.label("S1").text;
        EXPECT_EQ(roles.size(), 90u) << roles;
        EXPECT_EQ(roles.substr(0, 8), "DIRECTOR");
        EXPECT_EQ(roles.substr(45, 8), "Intocmit");
        EXPECT_NE(text.find("Intocmit"), std::string::npos) << text;
        EXPECT_NE(text.find("DIRECTOR"), std::string::npos) << text;
    }
    q.close();
    // From the month's text.
    rates("50", "10", "Certific\nIntocmit POP");
    q.close();
    q.setSql(SocialAidStatementSql(dm().prefixSchema, dm().lunaCurenta, dm().anulCurent));
    q.open();
    TqStatSocial r(dm(), &q);
    r.fillLabels();
    const std::string text = pdfText(r, "qStatSocial_text");
    q.close();
    // Two lines of text, so the first becomes the certification, the second lands in S3 and S1
    // stays empty, although the two signers are still registered.
    EXPECT_EQ(r.label("certifica").text, "Certific");
    EXPECT_EQ(r.label("S1").text, "");
    EXPECT_EQ(r.label("S3").text, "Intocmit POP");
    EXPECT_NE(text.find("Intocmit POP"), std::string::npos);
}

// ---------------------------------------------------------------- the bank's kind 13

TEST_F(Social, BankKind13PaysTheCardPartIntoEachBeneficiarysAccount)
{
    // Four beneficiaries are set up so that two remain: one belongs to the other bank and one has
    // no account, which leaves its card part at 0.
    const long long ing = bank("ING SOCIAL", 1);
    const long long other = bank("ALTA", 1);
    rates("100", "10", "");
    beneficiary("ZETA", 1000, Value("RO49ZZZZ"), true, 10, Value(ing));
    beneficiary("ALFA", 500, Value("RO49AAAA"), false, 0, Value(ing));
    beneficiary("ALTA", 700, Value("RO49CCCC"), false, 0, Value(other));
    beneficiary("FARA", 700, Value(), false, 0, Value(ing));
    RecomputeSocialAid(dm());
    TransferSocialAidToCard(dm());
    auto& extra = co().modules().extra_dm();
    EXPECT_TRUE(rr::bank::TransferKindBuilt(13));
    EXPECT_EQ(rr::bank::BuildBankTransferQuery(dm(), extra, 13, ing, false), "Ajutoare sociale");
    extra.qTransferaLaBanca.open();
    // Stops the test when the count is wrong, because rows[0] and rows[1] are read further down.
    ASSERT_EQ(extra.qTransferaLaBanca.recordCount(), 2);
    EXPECT_EQ(extra.qTransferaLaBanca.field("idsectie").asInteger(), 0);
    // Copies the rows out while the query is open; they are used again for the payment file, long
    // after it is closed.
    const auto rows = rr::bank::ReadTransferRows(extra.qTransferaLaBanca);
    extra.qTransferaLaBanca.close();
    // The rows come sorted by name: ZETA was inserted first but is expected second.
    EXPECT_EQ(rows[0].nume, "ALFA ION");
    // The account stands in both conventie and cont, and marca is empty, because these people are
    // not employees and have no number or section in the payroll.
    EXPECT_EQ(rows[0].conventie, "RO49AAAA");
    EXPECT_EQ(rows[0].cont, "RO49AAAA");
    EXPECT_EQ(rows[0].marca, "");
    EXPECT_EQ(rows[0].suma, D(500));
    // 1000 less 100 health and 90 tax, as both apply to this beneficiary; the other one pays
    // neither and keeps 500. Together they make the 1310 checked below.
    EXPECT_EQ(rows[1].suma, D(810));
    const std::string expected = co().scalar("select sum(s.suma_card) from :schema.stat_social s join :schema.ajutor_social a on "
                                             "a.id = s.idpers where a.idbanca = $1 and s.luna = $2 and s.anul = $3",
                                             {ing, dm().lunaCurenta, dm().anulCurent});
    EXPECT_EQ(expected, "1310");
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), D(1310));
    // With the commission: its column, the total without it.
    rr::bank::BuildBankTransferQuery(dm(), extra, 13, ing, true);
    extra.qTransferaLaBanca.open();
    EXPECT_TRUE(extra.qTransferaLaBanca.hasField("comision"));
    extra.qTransferaLaBanca.close();
    // The total is the same as without the commission, so the commission shows as its own column
    // and is not mixed into the sum to be paid. ReadTransferTotal follows the query built last, so
    // the build has to come first.
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), D(1310));
    // The borderou: the beneficiaries and the total.
    rr::bank::BuildBankTransferQuery(dm(), extra, 13, ing, false);
    extra.qTransferaLaBanca.open();
    {
        // The borderou reads from the open query, so it lives in a block that ends before the
        // query is closed.
        rr::bank::TqrTransferLaBanca borderou(dm(), &extra.qTransferaLaBanca);
        borderou.Prepare(13, 1, false, "ING SOCIAL", "RO49AAAA1B31007593840000");
        const std::string text = pdfText(borderou, "qrTransferLaBanca_social");
        EXPECT_NE(text.find("ALFA ION"), std::string::npos) << text;
        EXPECT_NE(text.find("ZETA ION"), std::string::npos) << text;
        EXPECT_NE(text.find("1310.00"), std::string::npos) << text;
    }
    extra.qTransferaLaBanca.close();
    // The payment file of a text layout (ING): one record per beneficiary, into his account.
    QTemporaryDir out;
    // The input is filled by hand, with the rows and total read earlier, so the file is tested
    // apart from the query that normally supplies them.
    rr::bank::BankFileInput in;
    in.tipRaportare = 1;
    in.contBanca = "RO49AAAA1B31007593840000";
    in.numefirma = "FIRMA";
    in.cui = "18547290";
    in.luna = dm().lunaCurenta;
    in.anul = dm().anulCurent;
    in.numeLuni.assign(dm().numeLuni.begin(), dm().numeLuni.end());
    in.paymentDetails = "Ajutoare sociale";
    in.folder = out.path().toStdString();
    in.name = "social";
    in.rows = rows;
    in.total = D(1310);
    const auto written = rr::bank::WriteBankFile(in);
    // An ASSERT, because front() on an empty list of files would be undefined behaviour.
    ASSERT_FALSE(written.files.empty());
    const std::string file = readFile(written.files.front());
    EXPECT_NE(file.find("RO49AAAA"), std::string::npos) << file;
    EXPECT_NE(file.find("RO49ZZZZ"), std::string::npos) << file;
    // The account held at the other bank must not reach this bank's payment file.
    EXPECT_EQ(file.find("RO49CCCC"), std::string::npos) << file;
    // A bank with nothing to pay: no rows, no total.
    const long long empty = bank("GOALA", 1);
    rr::bank::BuildBankTransferQuery(dm(), extra, 13, empty, false);
    // No payable rows gives no value at all, which callers must tell apart from a total of 0.
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm()), std::nullopt);
}

// ---------------------------------------------------------------- the split's arithmetic

TEST(IncentiveSplit, AmountsOfARow)
{
    struct Case {
        long long gross;
        bool cas, cass, imp;
        const char *rCas, *rCass, *rImp;
        long long eCas, eCass, eImp, eNet;
    };
    // Tax is taken after the contributions: 1000 less 250 and 100 leaves 650, so tax is 65 and net
    // 585. The rows of 3 and 5 test the rounding at 10 %: 0.3 becomes 0 and 0.5 becomes 1, for tax
    // and for CAS alike.
    const Case cases[] = {
        {1000, true, true, true, "25", "10", "10", 250, 100, 65, 585},
        {2500, false, false, true, "25", "10", "10", 0, 0, 250, 2250},
        {3, false, false, true, "25", "10", "10", 0, 0, 0, 3},
        {5, false, false, true, "25", "10", "10", 0, 0, 1, 4},
        {3, true, false, false, "10", "10", "10", 0, 0, 0, 3},
        {5, true, false, false, "10", "10", "10", 1, 0, 0, 4},
        {1000, true, true, false, "25", "10", "10", 250, 100, 0, 650},
    };
    for (const Case& c : cases) {
        // The rates are parsed from text to stay exact decimals, and the results are dereferenced
        // directly, so a rate in the table must be a valid number.
        IncentiveRates r{*Decimal::parse(c.rCas), *Decimal::parse(c.rCass), *Decimal::parse(c.rImp)};
        const auto a = ComputeIncentiveRow(c.gross, c.cas, c.cass, c.imp, r);
        EXPECT_EQ(a.cas, c.eCas) << c.gross;
        EXPECT_EQ(a.cass, c.eCass) << c.gross;
        EXPECT_EQ(a.imp, c.eImp) << c.gross;
        EXPECT_EQ(a.neta, c.eNet) << c.gross;
    }
}

// ---------------------------------------------------------------- the windows

TEST_F(Social, RegisterSavesABeneficiaryBeforeHisCoinsuredAndDeletesThemWithHim)
{
    bank("BANCA SOCIAL");
    // The bank was inserted by SQL, so without this the window's bank list would not show it.
    refresh();
    long long saved = 0;
    EXPECT_TRUE(throughTheMenu<TfAjutorSocial>("1", [&](TfAjutorSocial& f) {
        EXPECT_EQ(f.windowTitle(), "AjutorSocial");
        EXPECT_GE(f.banca->count(), 1);
        EXPECT_EQ(f.banca->itemText(0), "BANCA SOCIAL");
        f.nav().PressButton(rr::reference::TNav::Adauga);
        settle();
        // While a beneficiary is being added the fields are open and the list is locked, so the
        // current row cannot be changed under the edit.
        EXPECT_TRUE(f.panel->isEnabled());
        EXPECT_FALSE(f.dbg->isEnabled());
        // Typed in lower case on purpose: the queries below look for POPA, so the window has to
        // turn the name into capitals.
        typeInto(f.DBEdit1, "popa");
        typeInto(f.DBEdit2, "ana");
        typeInto(f.DBEditSuma, "500");
        typeInto(f.DBEditCont, "RO49AAAA");
        screenshot(f, "TfAjutorSocial_adauga");
        // A co-insured person of the beneficiary being added: he is saved first.
        whenShown<TfCoasigurati_sociali>([&](TfCoasigurati_sociali& c) {
            EXPECT_EQ(c.windowTitle(), "Coasigurati ajutor social");
            typeInto(c.DBEdit1, "POPA");
            typeInto(c.DBEdit2, "MIHAI");
            typeInto(c.DBEdit3, "1800101221144");
            choose(c.JvDBComboBox1, "Copii");
            screenshot(c, "TfCoasigurati_sociali");
            c.bDeAcord->click();
        });
        f.JvXPButton1->click();
        settle();
        // coalesce makes a missing beneficiary read as 0, so the check below fails plainly where
        // stoll would throw on an empty string.
        saved = std::stoll(co().scalar("select coalesce(max(id), 0) from :schema.ajutor_social where nume = 'POPA'"));
        EXPECT_GT(saved, 0);
        // Counts over every month and then in the working month; both being 1 shows there is a
        // single monthly row and that it lies in the right month.
        EXPECT_EQ(co().count("stat_social", "idpers = $1", {saved}), 1);
        EXPECT_EQ(co().count("stat_social", "idpers = $1 and luna = $2 and anul = $3", {saved, dm().lunaCurenta, dm().anulCurent}), 1);
        // "Copii" is stored as kind 2, while "Alti intretinuti", chosen further down, is stored as
        // 0.
        EXPECT_EQ(co().scalar("select tip || '/' || nume from :schema.coasigurati_sociali where idpers = $1", {saved}), "2/POPA");
        EXPECT_EQ(dm().qManevra.recordCount(), 1);
        // Saving the beneficiary early must not end the user's edit: the record is in editing
        // again and is completed later with DeAcord.
        EXPECT_TRUE(dm().tAjutor.isEditing());
        // A second one, "Alti intretinuti": no monthly row, nothing changed in the beneficiary.
        whenShown<TfCoasigurati_sociali>([&](TfCoasigurati_sociali& c) {
            typeInto(c.DBEdit1, "POPA");
            typeInto(c.DBEdit2, "IOANA");
            choose(c.JvDBComboBox1, "Alti intretinuti");
            c.bDeAcord->click();
        });
        f.JvXPButton1->click();
        settle();
        EXPECT_EQ(co().count("stat_social", "idpers = $1", {saved}), 1);
        EXPECT_EQ(co().scalar("select tip from :schema.coasigurati_sociali where prenume = 'IOANA'"), "0");
        EXPECT_EQ(co().scalar("select plateste_sanatate || '/' || procent_impozit from :schema.ajutor_social where id = $1", {saved}),
                  "false/0");
        screenshot(f, "TfAjutorSocial_coasigurati");
        // A cancelled co-insured person leaves nothing.
        whenShown<TfCoasigurati_sociali>([&](TfCoasigurati_sociali& c) { c.bAnuleaza->click(); });
        f.JvXPButton1->click();
        settle();
        // Still the two people saved before, so the cancelled dialog inserted no row.
        EXPECT_EQ(co().count("coasigurati_sociali", "idpers = $1", {saved}), 2);
        f.nav().PressButton(rr::reference::TNav::DeAcord);
        settle();
        EXPECT_FALSE(dm().tAjutor.isEditing());
        EXPECT_EQ(co().scalar("select suma || '/' || cont from :schema.ajutor_social where id = $1", {saved}), "500/RO49AAAA");
        screenshot(f, "TfAjutorSocial");
        // Deleting the beneficiary takes his co-insured persons and monthly rows with him.
        ASSERT_TRUE(dm().tAjutor.locate("id", {saved}));
        // The deletion asks two questions, and both have to be answered yes. allAnswered() after
        // the window closes confirms that both were really asked.
        dialogs.answer({true, true});
        f.nav().PressButton(rr::reference::TNav::Sterge);
        settle();
    }));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(co().count("ajutor_social", "id = $1", {saved}), 0);
    EXPECT_EQ(co().count("coasigurati_sociali", "idpers = $1", {saved}), 0);
    EXPECT_EQ(co().count("stat_social", "idpers = $1", {saved}), 0);
}

TEST_F(Social, TheCoinsuredDialogWarnsOfAWrongCodeAndKeepsIt)
{
    const long long id = beneficiary("POPA", 100);
    refresh();
    EXPECT_TRUE(throughTheMenu<TfAjutorSocial>("1", [&](TfAjutorSocial& f) {
        ASSERT_TRUE(dm().tAjutor.locate("id", {id}));
        // Puts the existing beneficiary into editing before the co-insured dialog is opened from
        // his window.
        f.nav().PressButton(rr::reference::TNav::Modifica);
        settle();
        whenShown<TfCoasigurati_sociali>([&](TfCoasigurati_sociali& c) {
            struct Case {
                const char* code;
                int warnings;
            };
            // The first 12 digits weighted by 279146358279 sum to 136, and 136 mod 11 is 4, so the
            // code ending in 4 passes and the one ending in 5 draws the warning. An empty and a
            // short code draw it as well.
            for (const Case& k : {Case{"1800101221145", 1}, Case{"", 1}, Case{"12345", 1}, Case{"1800101221144", 0}}) {
                // Clears the messages recorded so far, so that the count below belongs to this
                // code alone.
                dialogs.clear();
                typeInto(c.DBEdit3, k.code);
                QTest::keyClick(c.DBEdit3, Qt::Key_Return);
                settle();
                const auto shown = dialogs.texts();
                EXPECT_EQ(int(std::count(shown.begin(), shown.end(), std::string("CNP eronat !!!"))), k.warnings)
                    << k.code;
                EXPECT_EQ(c.DBEdit3->text().toStdString(), k.code);
                // The focus moves on to the next field for wrong codes too, so the user is not
                // held in the field.
                EXPECT_EQ(c.focusWidget(), c.DBEdit4) << k.code;
            }
            typeInto(c.DBEdit3, "1800101221145");
            c.bDeAcord->click();
        });
        f.JvXPButton1->click();
        settle();
        f.nav().PressButton(rr::reference::TNav::DeAcord);
        settle();
    }));
    // Only warned: the code is stored as typed.
    EXPECT_EQ(co().scalar("select cnp from :schema.coasigurati_sociali where idpers = $1", {id}), "1800101221145");
}

TEST_F(Social, AnUnlistedHouseOpensTheHousesEditorWithThatName)
{
    beneficiary("POPA", 100);
    refresh();
    EXPECT_TRUE(throughTheMenu<TfAjutorSocial>("1", [&](TfAjutorSocial& f) {
        f.nav().PressButton(rr::reference::TNav::Modifica);
        settle();
        bool opened = false;
        whenShown<rr::reference::TfCaseSanatate>([&](rr::reference::TfCaseSanatate& h) {
            opened = true;
            EXPECT_TRUE(h.addMode());
            EXPECT_EQ(dm().tCaseAsigurari.state(), rr::data::DatasetState::Insert);
            // The letter was typed as a small q and arrives as a capital in the new row of the
            // houses table.
            EXPECT_EQ(dm().tCaseAsigurari.field("denumire").asString(), "Q");
            screenshot(h, "TfCaseSanatate_din_ajutor");
            h.reject();
        });
        // The focus must be in the house field for the typed letter to reach it. The handler above
        // is already waiting, because the editor opens as a result of this single key.
        f.ODBAutoCompletitionEdit3->setFocus();
        QTest::keyClicks(f.ODBAutoCompletitionEdit3, "q");
        settle();
        EXPECT_TRUE(opened);
        // Abandons the beneficiary's edit, so the table is not left in editing when the window
        // closes.
        f.nav().PressButton(rr::reference::TNav::Renunta);
        settle();
    }));
}

TEST_F(Social, TheMonthsAmountsWindowRecomputesEditsAndTransfers)
{
    const long long a = beneficiary("ALFA", 333);
    const long long b = beneficiary("BETA", 1000, Value("RO49BBBB"), true, 10);
    const long long late = beneficiary("GAMA", 100, Value(), false, 0, Value(), false);
    // Starts from 10 % so that the 50 found in the table later can only come from the value typed
    // into the window.
    rates("10", "10", "");
    refresh();
    EXPECT_TRUE(throughTheMenu<TfStatSocial>("2", [&](TfStatSocial& f) {
        EXPECT_EQ(f.windowTitle(), "StatSocial");
        // The window opens at the percentage, with the list and the row's fields locked. The steps
        // below unlock them in turn: percentage, recompute button, list, fields.
        EXPECT_TRUE(f.procent->isEnabled());
        EXPECT_FALSE(f.dbg->isEnabled());
        EXPECT_FALSE(f.panel->isEnabled());
        typeInto(f.procent, "50");
        QTest::keyClick(f.procent, Qt::Key_Return);
        settle();
        // Enter on "&Recalculeaza" goes to the list; Enter on a beneficiary without a row of the
        // month does nothing.
        EXPECT_EQ(f.focusWidget(), f.rec);
        QTest::keyClick(f.rec, Qt::Key_Return);
        settle();
        EXPECT_TRUE(f.dbg->isEnabled());
        // This beneficiary was inserted without a monthly row and the recompute has not run yet,
        // so there is nothing to edit.
        ASSERT_TRUE(dm().tAjutor.locate("id", {late}));
        QTest::keyClick(f.dbg, Qt::Key_Return);
        settle();
        EXPECT_FALSE(f.panel->isEnabled());
        EXPECT_FALSE(dm().tStat.isEditing());
        EXPECT_EQ(co().count("stat_social", "idpers = $1", {late}), 0);
        // The percentage is already stored by the Enter in its field, before any recompute has
        // used it.
        EXPECT_EQ(co().scalar("select procent_social from :schema.parametri where luna = $1 and anul = $2",
                              {dm().lunaCurenta, dm().anulCurent}),
                  "50");
        // Recomputes at the stored 50 %: 333 gives 167, 1000 gives 500 and 100 gives 50.
        f.rec->click();
        settle();
        EXPECT_EQ(row(a, "suma_calc"), "167");
        EXPECT_EQ(row(b, "suma_calc"), "500");
        EXPECT_EQ(row(late, "suma_calc"), "50");   // his row made by the recompute
        EXPECT_TRUE(f.dbg->isEnabled());
        // After a recompute the button is locked while the user works in the list; Esc, tested
        // below, unlocks it again.
        EXPECT_FALSE(f.rec->isEnabled());
        // Enter on ALFA: his own row of the month, heating aid 40.
        ASSERT_TRUE(dm().tAjutor.locate("id", {a}));
        // Lets pending events run, so the monthly row follows the beneficiary just located before
        // Enter opens it for editing.
        settle();
        QTest::keyClick(f.dbg, Qt::Key_Return);
        settle();
        EXPECT_TRUE(f.panel->isEnabled());
        EXPECT_TRUE(f.j1->isVisible());
        EXPECT_EQ(f.DBEdit1->text(), "167");
        typeInto(f.DBEdit2, "40");
        screenshot(f, "TfStatSocial_rand");
        f.j1->click();
        settle();
        EXPECT_EQ(row(a, "incalzire"), "40");
        // The second beneficiary's heating aid is still 0, so the edit went to the located
        // person's row and not to another of the same month.
        EXPECT_EQ(row(b, "coalesce(incalzire, 0)"), "0");
        // The transfer: BETA's net on card, ALFA has no account.
        dialogs.answer({true});
        // The transfer asks for confirmation first, hence the one answer queued above.
        f.JvXPButton1->click();
        settle();
        screenshot(f, "TfStatSocial");
        // Esc in the list: back to the percentage.
        QTest::keyClick(f.dbg, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(f.procent->isEnabled());
        EXPECT_TRUE(f.rec->isEnabled());
    }));
    EXPECT_TRUE(dialogs.allAnswered());
    // The total of 167 + 40 is not paid to card, as there is no account to receive it.
    EXPECT_EQ(row(a, "suma_card"), "0");
    // 500: CASS 50, tax 45, net 405.
    EXPECT_EQ(row(b, "suma_card"), "405");
}

TEST_F(Social, TheMenusStatementIsTheFunctionsRows)
{
    beneficiary("ALFA", 1000, Value("RO49AAAA"), true, 10);
    rates("100", "10", "");
    RecomputeSocialAid(dm());
    refresh();
    // The program has to exist before the next statement, which reaches into the forms it
    // registers.
    if (!program) program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms);
    std::vector<std::string> texts;
    // Replaces the step that shows the report, so the statement is written to a PDF and read here
    // and no preview window waits for input.
    socialForms().fModulAjutorSocial->showReport = [&](rr::preview::Report& r) {
        texts.push_back(pdfText(r, "qStatSocial_meniu"));
    };
    whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
        whenShown<TfModulAjutorSocial>([&](TfModulAjutorSocial& social) {
            social.button("3")->ActionExecute();
            social.reject();
        });
        menu.button("1")->ActionExecute();
        menu.reject();
    });
    program->clickMenuButton(9);
    // Exactly one report is expected, and the ASSERT also protects the access to texts[0] below.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("STAT DE PLATA PERSOANE CU HANDICAP GRAV"), std::string::npos);
    EXPECT_NE(texts[0].find("ALFA ION"), std::string::npos);
    // 1000 at 100 %, less 100 health and 90 tax.
    EXPECT_NE(texts[0].find("810"), std::string::npos);
}

TEST_F(Social, TheVisitorChangesNothing)
{
    const long long a = beneficiary("ALFA", 333);
    rates("50", "10", "");
    refresh();
    // Set after the rows are in place, so what follows is tested against existing data. The flag
    // sits in the shared dm() and is taken back before the final checks.
    dm().guest = true;
    EXPECT_TRUE(throughTheMenu<TfAjutorSocial>("1", [&](TfAjutorSocial& f) {
        f.nav().PressButton(rr::reference::TNav::Adauga);
        f.nav().PressButton(rr::reference::TNav::Modifica);
        settle();
        EXPECT_FALSE(dm().tAjutor.isEditing());
        // No handler is registered for the co-insured dialog, because a visitor's click is
        // expected to be refused before it opens.
        f.JvXPButton1->click();
        screenshot(f, "TfAjutorSocial_vizitator");
    }));
    EXPECT_TRUE(throughTheMenu<TfStatSocial>("2", [&](TfStatSocial& f) {
        EXPECT_FALSE(f.procent->isEnabled());
        EXPECT_FALSE(dm().tParametrii.isEditing());
        // The handlers are called directly, so their own refusal is tested and not just the locked
        // controls in front of them.
        f.recClick();
        f.JvXPButton1Click();
        f.listEnter();
        EXPECT_FALSE(dm().tStat.isEditing());
    }));
    dm().guest = false;
    // Null rather than 0: no recompute touched the row, as even a result of zero would have
    // replaced the null.
    EXPECT_EQ(row(a, "coalesce(suma_calc::text, 'null')"), "null");
    EXPECT_EQ(co().count("ajutor_social"), 1);
    const auto texts = dialogs.texts();
    // The count has a lower bound, as the two windows may show the refusal more often than the
    // three times needed here.
    EXPECT_GE(std::count(texts.begin(), texts.end(), std::string(rr::reference::kNoRightsMessage)), 3);
}

TEST_F(Social, TheProgramWiresTheSplitAndTheResearchOptions)
{
    if (!program) program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms);
    auto& other = rr::payroll::otherStatementsForms();
    // Stops the test on a null form, because the next line dereferences it.
    ASSERT_NE(other.fStimulente, nullptr);
    // Tests that a function is attached, without calling it; the call follows once a handler for
    // the window it opens is registered.
    EXPECT_TRUE(bool(other.fStimulente->splitIncentives));
    ASSERT_NE(other.other, nullptr);
    EXPECT_TRUE(bool(other.other->prompts.researchOption));
    EXPECT_NE(socialForms().fCereZiua, nullptr);
    EXPECT_NE(socialForms().fContracteCercetare, nullptr);
    // The split shows its form with the person's label.
    whenShown<Tfdefalcarestimulente>([&](Tfdefalcarestimulente& s) {
        EXPECT_EQ(s.numepersoana->text(), "Persoana: POP ION");
        s.done(QDialog::Rejected);
    });
    other.fStimulente->splitIncentives("Persoana: POP ION");
    // Cancelling the options prompt ends the research statement.
    whenShown<TfCereZiua>([&](TfCereZiua& z) { z.reject(); });
    // No value means that the user cancelled, which the caller must be able to tell from a chosen
    // option.
    EXPECT_EQ(other.other->prompts.researchOption(), std::nullopt);
}

// The split of an employee's incentives, opened by "Defalcare Stimulente" of the incentives
// window as the program wires them.
TEST_F(Social, TheSplitComputesEachRowBeforeItIsPostedAndReachesThePayLine)
{
    const auto pay = co().addPayCompany({1, 2});
    // Every contribution flag is switched on, so a flag that is off in a new split row was put out
    // by the row's kind or by the test.
    co().exec("update :schema.personal set platestecas = true, platestecass = true, platestesomaj = true, platesteimpozit = true");
    co().setupDb().execParams("update " + co().prefix() +
                                  "parametri set procentcasangajat = 25, procentcassangajat = 10, procentimpozit = 10 where "
                                  "luna = $1 and anul = $2",
                              {dm().lunaCurenta, dm().anulCurent});
    // The flags and rates were written by SQL, and the split takes them from these datasets, so
    // they are read again first.
    dm().tPersonal.refresh();
    dm().tSectii.refresh();
    dm().tParametrii.refresh();
    TfStimulente form(dm());
    Tfdefalcarestimulente split(dm());
    // Connects the two windows in the way the program does, with the label set before the split
    // window is shown, so no running program is needed.
    form.splitIncentives = [&](const std::string& name) {
        split.numepersoana->setText(QString::fromStdString(name));
        rr::ShowFormModal(split);
    };
    dm().qSalarizare.close();
    dm().qSalarizare.paramByName("idsectie") = Value(pay.sections[0]);
    dm().qSalarizare.open();
    // Remembers whose pay line is open, because the final checks read that line from the database
    // by person and month.
    const long long person = dm().qSalarizare.field("idpers").asLargeInt();
    rr::test::showInFront(form);
    form.Edit();
    auto& q = dm().qstimulente;
    using rr::reference::TNav;
    // Registered here, although the window is opened by form.Defalcare() after this block; the
    // steps run while that call is in progress.
    whenShown<Tfdefalcarestimulente>([&](Tfdefalcarestimulente& s) {
        EXPECT_EQ(s.windowTitle(), "Actualizare Stimulente");
        EXPECT_FALSE(s.panel->isEnabled());
        // Kind 43 on a new row: 2500, no CAS or CASS, tax 250, net 2250.
        s.nav->PressButton(TNav::Adauga);
        settle();
        EXPECT_TRUE(s.panel->isEnabled());
        // A new row takes its flags from the employee, so CAS is on until the kind chosen next
        // switches it off.
        EXPECT_TRUE(q.field("plata_cas").asBoolean());
        choose(s.tipStimulent, "43 - OUG 43/2020");
        EXPECT_EQ(q.field("suma_bruta").asString(), "2500");
        EXPECT_FALSE(q.field("plata_cas").asBoolean());
        EXPECT_FALSE(q.field("plata_cass").asBoolean());
        EXPECT_FALSE(q.field("plata_cam").asBoolean());
        EXPECT_TRUE(q.field("plata_imp").asBoolean());
        // Kind 43 locks this field along with setting the gross; going back to kind 0 further down
        // unlocks it.
        EXPECT_FALSE(s.DBEdit2->isEnabled());
        screenshot(s, "Tfdefalcarestimulente_43");
        s.nav->PressButton(TNav::DeAcord);
        settle();
        EXPECT_EQ(co().scalar("select suma_bruta || '/' || suma_cas || '/' || suma_cass || '/' || suma_imp || '/' || suma_neta "
                              "from :schema.stimulente where tip = 43"),
                  "2500/0/0/250/2250");
        // Kind 0, 1000, every flag: ticked by mouse after the last Enter, still computed at the post.
        s.nav->PressButton(TNav::Adauga);
        settle();
        typeInto(s.DBEdit1, "1000");
        QTest::keyClick(s.DBEdit1, Qt::Key_Return);
        settle();
        s.pcas->click();   // off
        s.pcas->click();   // on again: the amounts of the Enter would be stale either way
        s.pimp->click();
        s.pimp->click();
        s.nav->PressButton(TNav::DeAcord);
        settle();
        // CAS 250 and CASS 100 leave 650, so tax is 65 and net 585, the same figures as in the
        // arithmetic test above.
        EXPECT_EQ(co().scalar("select suma_cas || '/' || suma_cass || '/' || suma_imp || '/' || suma_neta from :schema.stimulente "
                              "where suma_bruta = 1000"),
                  "250/100/65/585");
        // A row whose CAS flag was unticked by mouse: no CAS, whatever the last Enter computed.
        s.nav->PressButton(TNav::Adauga);
        settle();
        typeInto(s.DBEdit1, "100");
        QTest::keyClick(s.DBEdit1, Qt::Key_Return);
        settle();
        // The Enter before this computed the row with CAS. The post has to compute again from the
        // flags as they stand now: no CAS, CASS 10, tax 10 % of 90, net 81.
        s.pcas->click();
        s.nav->PressButton(TNav::DeAcord);
        settle();
        EXPECT_EQ(co().scalar("select plata_cas || '/' || suma_cas || '/' || suma_cass || '/' || suma_imp || '/' || suma_neta "
                              "from :schema.stimulente where suma_bruta = 100"),
                  "false/0/10/9/81");
        // Modifica keeps a row's flags.
        ASSERT_TRUE(q.locate("suma_bruta", {Value(100)}));
        s.nav->PressButton(TNav::Modifica);
        settle();
        EXPECT_FALSE(q.field("plata_cas").asBoolean());
        // A gross that is not a whole number is refused, the row stays in editing.
        dialogs.clear();
        // The refusal must both show the message and keep the row in editing, so the user can
        // correct the value; Renunta then drops the change and the stored 100 remains.
        typeInto(s.DBEdit1, "12.5");
        s.nav->PressButton(TNav::DeAcord);
        settle();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Introduceti o valoare numerica!"});
        EXPECT_TRUE(q.isEditing());
        s.nav->PressButton(TNav::Renunta);
        settle();
        // The row of kind 43 also has CAS off, so the kind is part of the condition to pick out
        // the row of 100.
        EXPECT_EQ(co().scalar("select suma_bruta from :schema.stimulente where plata_cas = false and tip = 0"), "100");
        // Back from 43 to 0: the employee's flags, the gross of 2500 kept.
        ASSERT_TRUE(q.locate("tip", {Value(43)}));
        s.nav->PressButton(TNav::Modifica);
        settle();
        choose(s.tipStimulent, "0 - nedefinit");
        EXPECT_TRUE(q.field("plata_cas").asBoolean());
        EXPECT_TRUE(q.field("plata_cass").asBoolean());
        EXPECT_TRUE(q.field("plata_cam").asBoolean());
        EXPECT_EQ(q.field("suma_bruta").asString(), "2500");
        EXPECT_TRUE(s.DBEdit2->isEnabled());
        // The row is computed again with CAS and CASS back on: 625 and 250 leave 1625, whose tax
        // of 162.5 rounds to 163, so the net is 1462.
        s.nav->PressButton(TNav::DeAcord);
        settle();
        screenshot(s, "Tfdefalcarestimulente");
        s.nav->PressButton(TNav::Inapoi);
    });
    // Opens the split window and returns after its steps are done; the sums of its rows are then
    // expected on the employee's pay line.
    form.Defalcare();
    settle();
    // 2500 (625, 250, 163, 1462), 1000 (250, 100, 65, 585), 100 (0, 10, 9, 81).
    auto col = [&](const char* c) {
        return co().scalar(std::string("select ") + c + " from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {Value(person), Value(dm().lunaCurenta), Value(dm().anulCurent)});
    };
    // The line holds the sums of the three rows: 2500 + 1000 + 100 = 3600 gross, 875 CAS, 360 CASS
    // and 237 tax, which leaves 2128 net. The tax is a sum of rounded rows, 163 + 65 + 9, and not
    // a tax on the total.
    EXPECT_EQ(col("stimulente"), "3600");
    EXPECT_EQ(col("stimulente_cas"), "875");
    EXPECT_EQ(col("stimulente_sanatate"), "360");
    // Stays 0 although the employee pays unemployment contribution.
    EXPECT_EQ(col("stimulente_somaj"), "0");
    EXPECT_EQ(col("stimulente_impozit"), "237");
    EXPECT_EQ(col("stimulente_nete"), "2128");
    form.done(QDialog::Rejected);
    dm().qSalarizare.close();
}

// ---------------------------------------------------------------- the research contracts

TEST_F(Social, TheResearchPromptKeepsToTheWorkingMonth)
{
    co().exec("insert into :schema.contracte_cercetare (numar, data) values ('12', '2028-02-03')");
    TfContracteCercetare contracts(dm());
    // The prompt keeps a pointer to the contracts window, so that window is declared first and
    // outlives it.
    TfCereZiua prompt(dm(), &contracts);
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    // February of a leap year, so the last day the calendar allows must be the 29th, which a fixed
    // table of month lengths would miss.
    dm().lunaCurenta = 2;
    dm().anulCurent = 2028;
    rr::test::showInFront(prompt);
    EXPECT_EQ(prompt.windowTitle(), "Optiuni stat sume cercetare");
    EXPECT_TRUE(prompt.contr->isChecked());
    EXPECT_TRUE(prompt.combo->isEnabled());
    EXPECT_FALSE(prompt.calendar->isEnabled());
    EXPECT_EQ(prompt.calendar->minimumDate(), QDate(2028, 2, 1));
    EXPECT_EQ(prompt.calendar->maximumDate(), QDate(2028, 2, 29));
    // The heading writes the date as day/month/year without leading zeros.
    EXPECT_EQ(prompt.heading(), "Contract nr 12 din 3/2/2028");
    screenshot(prompt, "TfCereZiua");
    prompt.zi->setChecked(true);
    EXPECT_TRUE(prompt.calendar->isEnabled());
    EXPECT_FALSE(prompt.combo->isEnabled());
    prompt.calendar->setSelectedDate(QDate(2028, 2, 29));
    EXPECT_EQ(prompt.day(), QDate(2028, 2, 29));
    // 1 March lies beyond the calendar's last day, so the chosen day stays 29 February and the
    // heading below follows it.
    prompt.calendar->setSelectedDate(QDate(2028, 3, 1));
    EXPECT_EQ(prompt.day(), QDate(2028, 2, 29));
    EXPECT_EQ(prompt.heading(), "Ziua 29/2/2028");
    prompt.done(QDialog::Rejected);
    // Ins in the contract list: the register in entry mode on a new row.
    dm().lunaCurenta = 3;
    dm().anulCurent = 2027;
    // The prompt is the same object shown a second time, after the working month has changed.
    rr::test::showInFront(prompt);
    whenShown<TfContracteCercetare>([&](TfContracteCercetare& c) {
        EXPECT_FALSE(c.p->isVisible());
        EXPECT_EQ(dm().tContrateCercetare.state(), rr::data::DatasetState::Insert);
        typeInto(c.DBEdit1, "77");
        // March 2027 is the working month set above, and the date is typed in the day/month/year
        // form that the heading shows.
        typeInto(c.DBEdit2, "5/3/2027");
        screenshot(c, "TfContracteCercetare_adauga");
        c.bAdauga->click();
    });
    // The Insert key is pressed on the contract list, so that control gets the focus first.
    prompt.combo->setFocus();
    QTest::keyClick(prompt.combo, Qt::Key_Insert);
    settle();
    EXPECT_EQ(co().count("contracte_cercetare", "numar = '77'"), 1);
    // The contract just added becomes the chosen one, so the user does not have to look for it in
    // the list.
    EXPECT_EQ(prompt.heading(), "Contract nr 77 din 5/3/2027");
    prompt.done(QDialog::Rejected);
    // Puts the working month back, as dm() is shared with the tests that follow.
    dm().lunaCurenta = luna;
    dm().anulCurent = anul;
}

TEST_F(Social, TheContractsRegisterAddsOnlyWhatItsOpenerStartedAndDeletesWhatIsListed)
{
    TfContracteCercetare c(dm());
    auto& t = dm().tContrateCercetare;
    if (!t.active()) t.open();
    // An already open table may still hold rows from before the reset, so it is read again.
    t.refresh();
    // "&Adauga" with nothing being inserted does nothing and leaves the dialog open.
    c.ShowList = false;
    rr::test::showInFront(c);
    c.bAdauga->click();
    settle();
    EXPECT_TRUE(c.isVisible());
    // With no insert pending, the button must not post an empty contract.
    EXPECT_EQ(co().count("contracte_cercetare"), 0);
    // Del on an empty list asks nothing.
    c.ContracteClick();
    // Switching to the list locks "&Adauga", which belongs to entering a new contract.
    EXPECT_TRUE(c.p->isVisible());
    EXPECT_FALSE(c.bAdauga->isEnabled());
    dialogs.clear();
    c.deleteContract();
    EXPECT_TRUE(dialogs.shown().empty());
    c.done(QDialog::Rejected);
    // A listed contract goes after the question.
    co().exec("insert into :schema.contracte_cercetare (numar) values ('A1')");
    // The contract came in by SQL, so the list would still be empty without this, and the deletion
    // would again do nothing.
    t.refresh();
    c.ShowList = true;
    rr::test::showInFront(c);
    screenshot(c, "TfContracteCercetare");
    dialogs.answer({true});
    c.deleteContract();
    EXPECT_EQ(co().count("contracte_cercetare"), 0);
    c.done(QDialog::Rejected);
    // Under Corvela the sites of the time system are only listed.
    co().exec("insert into :schema.contracte_cercetare (numar) values ('S1')");
    t.refresh();
    dm().Corvela = true;
    dialogs.clear();
    rr::test::showInFront(c);
    c.deleteContract();
    // Puts the table into insert state, so that AdaugaClick has a row it could post and the
    // refusal comes from the flag alone.
    t.append();
    c.AdaugaClick();
    // The refused row is still pending in the shared table and is discarded here, before the
    // window closes.
    t.cancel();
    // SetUp does not touch this flag, so the test itself has to switch it off for the tests that
    // follow.
    dm().Corvela = false;
    c.done(QDialog::Rejected);
    // One message for the refused deletion and one for the refused insert, in that order. The
    // count of 1 below is the listed contract, neither deleted nor joined by a second.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCorvelaContractsText, kCorvelaContractsText}));
    EXPECT_EQ(co().count("contracte_cercetare"), 1);
}

} // namespace
