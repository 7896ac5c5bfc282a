// The timesheet and the employee record as the clerks work in them: a workstation connected as
// a payroll clerk's (or a personnel clerk's) own server role, whose date order is month first,
// opens the company as the program does; the timesheet is shown for a section as the pay-run
// menu shows it, with the checks and searches the program wires into it. What is typed is
// what is stored: a leave date typed d/m/yyyy, a decimal of hours, the net-to-gross settings,
// the co-insured children in school and the list order of the employee record.

#include "support/PreparedServer.h"
#include "support/TestServer.h"
#include "support/WindowTesting.h"
#include "support/Workstation.h"

#include "attendance/AttendanceForms.h"
#include "attendance/NetToGross.h"
#include "attendance/PayCalculationTrial.h"
#include "attendance/TfEsalonareCo.h"
#include "attendance/TfPontajSalarizare.h"
#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "personnel/TfOreSporuri.h"
#include "personnel/TfPersonal.h"
#include "reference/TNav.h"
#include "shell/CompanyMonitor.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "ui_TfOreSporuri.h"
#include "ui_TfPersonal.h"
#include "ui_TfPontajSalarizare.h"

#include <QLabel>
#include <QPushButton>

#include <unistd.h>

using namespace rr::attendance;
using rr::data::Connection;
using rr::data::Tdm;
using rr::data::Value;
using rr::test::key;
using rr::test::settle;

namespace {

void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    key(Qt::Key_Backspace);
    rr::test::type(text);
}

// A CNP of the twelve digits given with its check digit.
std::string withCheckDigit(const std::string& twelve)
{
    static const int weights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (twelve[i] - '0') * weights[i];
    const int r = sum % 11;
    return twelve + char('0' + (r == 10 ? 1 : r));
}

std::string roleOf(const std::string& kind) { return "rrt_pontaj_" + std::to_string(::getpid()) + "_" + kind; }

// The login roles of the two clerks, as the set-up tool gives them: members of the groups of
// their rights, named in utilizatori; their dates read month first, as many servers do.
void makeClerks(Connection& admin)
{
    for (const auto& [kind, payroll] : {std::pair{"salarizare", true}, std::pair{"personal", false}}) {
        const std::string role = admin.quoteIdentifier(roleOf(kind));
        admin.exec("DROP ROLE IF EXISTS " + role);
        admin.exec("CREATE ROLE " + role + " LOGIN");
        admin.exec("GRANT varneltvizualizare, varneltinserare, varneltmodificare, varneltstergere TO " + role);
        admin.exec("ALTER ROLE " + role + " SET DateStyle = 'SQL, MDY'");
        admin.execParams("INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest) "
                         "VALUES ($1, false, $2, $3, false)",
                         {roleOf(kind), payroll, !payroll});
    }
}

void dropClerks()
{
    Connection db;
    db.open(rr::test::serverParams());
    for (const char* kind : {"salarizare", "personal"}) {
        try {
            db.exec("DROP OWNED BY " + db.quoteIdentifier(roleOf(kind)));
        } catch (const std::exception&) {
        }
        db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(roleOf(kind)));
    }
}


using rr::test::Workstation;

Workstation* payrollDesk = nullptr;
Workstation* personnelDesk = nullptr;

class ClerkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto& co = rr::test::company();
        makeClerks(co.dm().db);
        const std::string database = co.scalar("select current_database()");
        payrollDesk = new Workstation("pontajclerk", database, roleOf("salarizare"), false);
        personnelDesk = new Workstation("pontajclerk", database, roleOf("personal"), false);
    }
    void TearDown() override
    {
        delete payrollDesk;
        delete personnelDesk;
        payrollDesk = personnelDesk = nullptr;
        dropClerks();
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ClerkEnvironment);

class ClerkTimesheetTest : public rr::test::CompanyWindowTest {
public:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        luna = clerk().lunaCurenta;
        anul = clerk().anulCurent;
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 3);
        co().exec("update :schema.personal set orepezi = 8, arefunctiedebaza = true");
        co().exec("update :schema.salarizare set tarifar = 6000");
        co().exec("update :schema.parametri set zilelucratoare = 21, tipsalarizare = 0, vacantaautomat = false "
                  "where luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul));
        settings = clerk().settings;
        for (auto* ds : std::initializer_list<rr::data::Dataset*>{&clerk().tSectii, &clerk().tParametrii})
            if (ds->active()) ds->refresh();
        clerk().tParametrii.locate("luna;anul", {luna, anul});
    }
    void TearDown() override
    {
        if (window && window->isVisible()) window->done(QDialog::Rejected);
        window.reset();
        bonusHours.reset();
        spread.reset();
        if (clerk().qSalarizare.isEditing()) clerk().qSalarizare.cancel();
        clerk().qSalarizare.close();
        clerk().tPersonal.setFiltered(false);
        clerk().tPersonal.setFilter({});
        clerk().settings = settings;
        CompanyWindowTest::TearDown();
    }

    Tdm& clerk() { return payrollDesk->dm(); }

    // The timesheet of the section as "Pontaj lichidare" opens it: the section picker has made
    // the section current and bound the pay lines to it, the employees are filtered to it,
    // and the window is the program's, with its checks, searches and dialogs wired.
    void openTimesheet(const std::function<void()>& steps)
    {
        Tdm& d = clerk();
        d.tSectii.refresh();
        ASSERT_TRUE(d.tSectii.locate("id", {section}));
        d.qSalarizare.close();
        d.qSalarizare.paramByName("idsectie") = section;
        d.qSalarizare.open();
        d.tPersonal.refresh();
        d.tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        d.tPersonal.setFiltered(true);
        if (!window) {
            window = std::make_unique<TfPontajSalarizare>(d);
            spread = std::make_unique<TfEsalonareCo>(d);
            bonusHours = std::make_unique<rr::personnel::TfOreSporuri>(d);
            WireTimesheet(*window, d, spread.get(), bonusHours.get());
        }
        bool ran = false;
        QTimer::singleShot(0, window.get(), [&] {
            window->activateWindow();
            settle();
            steps();
            ran = true;
            if (window->isVisible()) window->done(QDialog::Rejected);
        });
        window->ShowForSection();
        EXPECT_TRUE(ran);
        d.tPersonal.setFiltered(false);
        d.tPersonal.setFilter({});
    }
    // Enter on the person in the list: his pay line in the panel.
    void editPerson(long long who)
    {
        auto* ui = window->ui();
        ASSERT_TRUE(clerk().qSalarizare.locate("idpers", {who}));
        if (auto* m = ui->dbg->datasetModel()) ui->dbg->setCurrentIndex(m->index(clerk().qSalarizare.recNo() - 1, 0));
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(window->EditMode());
    }
    std::string stored(long long who, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {who, luna, anul});
    }
    std::string calc(long long who, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)", {luna, anul, who});
    }
    long long payLine(long long who)
    {
        return std::stoll(co().scalar("select id::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                                      {who, luna, anul}));
    }

    int luna = 0, anul = 0;
    long long section = 0;
    std::vector<long long> people;
    rr::data::AppSettings settings;
    std::unique_ptr<TfPontajSalarizare> window;
    std::unique_ptr<TfEsalonareCo> spread;
    std::unique_ptr<rr::personnel::TfOreSporuri> bonusHours;
};

TEST_F(ClerkTimesheetTest, ALeaveDateTypedAsShownIsStoredAsThatDay)
{
    // The clerk's server reads a typed date month first.
    ASSERT_EQ(clerk().db.exec("show DateStyle").scalar(), "ISO, MDY");
    auto* ui = window ? window->ui() : nullptr;
    openTimesheet([&] {
        ui = window->ui();
        editPerson(people[0]);
        retype(ui->DBEdit_startco, "5/11/2024");
        retype(ui->DBEdit_sfarsitco, "20/11/2024");
        retype(ui->DBEditMinNormate, "35");   // "Min.normate" of page 1
        ui->BitBtn1->click();
        EXPECT_FALSE(window->EditMode()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(stored(people[0], "startco"), "2024-11-05");
        EXPECT_EQ(stored(people[0], "sfarsitco"), "2024-11-20");
        EXPECT_EQ(ui->DBEdit_startco->text(), "5/11/2024") << "shown as typed";
        EXPECT_EQ(ui->DBEdit_sfarsitco->text(), "20/11/2024");
        EXPECT_EQ(stored(people[0], "sumagarda1"), "35");
        EXPECT_EQ(ui->Label_ore_invoire_retribuite->text(), "Ore invoire retribuite");

        // A day that does not exist is not saved as anything.
        editPerson(people[1]);
        retype(ui->DBEdit_startco, "31/2/2024");
        ui->BitBtn1->click();
        EXPECT_TRUE(window->EditMode());
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.texts().back(), "\"31/2/2024\" nu este o data valida (zi/luna/an) !");
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_startco);
        EXPECT_EQ(stored(people[1], "startco"), "");
        ui->BitBtn2->click();
    });
    // The company's setting names the paid leave hours "Ore libere platite".
    clerk().oreLiberePlatite = true;
    openTimesheet([&] { EXPECT_EQ(window->ui()->Label_ore_invoire_retribuite->text(), "Ore libere platite"); });
    clerk().oreLiberePlatite = false;
}

TEST_F(ClerkTimesheetTest, CancelAfterARuleLeavesTheBonusHoursConfirmedMeanwhile)
{
    co().exec("update :schema.parametri set vacantaautomat = true, zilelucratoare = 20 where luna = " +
              std::to_string(luna) + " and anul = " + std::to_string(anul));
    clerk().tParametrii.refresh();
    const long long bonus = std::stoll(co().scalar("insert into :schema.sporuri (denumire, modcalcul, permanent) "
                                                   "values ('Spor noapte', 0, true) returning id::text"));
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, nrore) values (" +
              std::to_string(people[0]) + ", " + std::to_string(bonus) + ", " + std::to_string(luna) + ", " +
              std::to_string(anul) + ", 10, 0)");
    clerk().tSporuri.close();
    clerk().tPersoaneSporuri.close();
    openTimesheet([&] {
        auto* ui = window->ui();
        editPerson(people[0]);
        retype(ui->DBEdit_orelucrate, "120");
        retype(ui->DBEdit_zileco, "5");
        ui->DBEdit_sumaco->setFocus();
        dialogs.answer({true});
        ui->DBEdit_avansco->setFocus();   // leaving "Suma bruta": the holiday bonus of the line as typed
        EXPECT_NE(clerk().qSalarizare.field("primavacanta").asString(), "0");
        EXPECT_EQ(clerk().db.transactionDepth(), 0) << "nothing held open while the clerk works";

        // "Ore sporuri": twelve hours of the bonus confirmed there.
        QTimer::singleShot(0, bonusHours.get(), [&] {
            settle();
            ASSERT_TRUE(clerk().tSporuri.locate("id", {bonus}));
            settle();
            ASSERT_TRUE(bonusHours->GasitSpor());
            bonusHours->EditBonus();
            retype(bonusHours->ui()->DBEdit3, "12");
            bonusHours->SaveBonus();
            bonusHours->done(QDialog::Accepted);
        });
        ui->BitBtn3->click();
        EXPECT_EQ(co().scalar("select nrore::text from :schema.persoanesporuri where idpers = $1", {people[0]}), "12");
        EXPECT_TRUE(clerk().qSalarizare.isEditing());

        ui->BitBtn2->click();   // "A&nuleaza (Esc)"
        EXPECT_FALSE(window->EditMode());
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(co().scalar("select nrore::text from :schema.persoanesporuri where idpers = $1", {people[0]}), "12")
        << "Cancel keeps what Ore sporuri saved";
    EXPECT_EQ(stored(people[0], "orelucrate"), "0");
    EXPECT_EQ(stored(people[0], "zileco"), "0");
    EXPECT_EQ(stored(people[0], "primavacanta"), "0");
    EXPECT_EQ(clerk().db.transactionDepth(), 0);
}

TEST_F(ClerkTimesheetTest, ADecimalOfHoursShowsThePanelsAndARefusedTextKeepsTheFocus)
{
    clerk().settings.Atentionare = true;
    openTimesheet([&] {
        auto* ui = window->ui();
        editPerson(people[0]);
        // 167.5 hours against 21 days of 8 hours
        retype(ui->DBEdit_orelucrate, "167.5");
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(window->CorrelationResult(), 1);
        EXPECT_TRUE(ui->Panel1->isVisible());
        EXPECT_FALSE(ui->Panel2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_orenoapte);
        rr::test::screenshot(*window, "timesheet_clerk_panels");
        // and half a day of paid free days makes the month
        retype(ui->DBEdit_orelucrate, "164");
        retype(ui->DBEdit_zlp, "0.5");
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(window->CorrelationResult(), 0);
        EXPECT_FALSE(ui->Panel1->isVisible());

        // Letters are no number: said, and the focus stays.
        dialogs.clear();
        retype(ui->DBEdit_orelucrate, "abc");
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"'abc' is not a valid number"});
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_orelucrate);
        retype(ui->DBEdit_orelucrate, "168");

        // "Valoare eronata !!!": the focus stays in "Relizari nete".
        dialogs.clear();
        retype(ui->Edit1, "26.5");
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNetGoalInvalid});
        EXPECT_EQ(QApplication::focusWidget(), ui->Edit1);
        ui->BitBtn2->click();
    });
}

TEST_F(ClerkTimesheetTest, ANegativeNetAdditionOnlyWithAdaosNegativ)
{
    co().exec("update :schema.salarizare set sumaacord = 500 where idpers = " + std::to_string(people[0]));
    const long long before = std::stoll(calc(people[0], "salnet"));
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "AdaosNegativ on" : "AdaosNegativ off");
        clerk().settings.AdaosNegativ = allowed;
        dialogs.clear();
        openTimesheet([&] {
            auto* ui = window->ui();
            editPerson(people[0]);
            retype(ui->Edit3, "-100");
            key(Qt::Key_Return);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_diferente) << "the focus moves on";
            ui->BitBtn1->click();
        });
        const long long acord = std::stoll(stored(people[0], "sumaacord"));
        if (allowed) {
            EXPECT_LT(acord, 500);
            EXPECT_EQ(std::stoll(calc(people[0], "salnet")), before - 100);
        } else {
            EXPECT_EQ(acord, 500);
            ASSERT_FALSE(dialogs.texts().empty());
            EXPECT_EQ(dialogs.texts().back(),
                      "Adaosul net -100 micsoreaza realizarile brute; fara optiunea de adaos negativ nu s-a scris nimic.");
        }
    }
}

TEST_F(ClerkTimesheetTest, TheNetTargetWithAndWithoutTheLeaveOfTheLine)
{
    // Ten days of sick leave in the working month beside 88 hours worked.
    const long long who = people[0];
    co().exec("update :schema.salarizare set orelucrate = 88 where idpers = " + std::to_string(who));
    co().dm().db.execParams("insert into " + co().prefix() +
                                "concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie) "
                                "values ($1, $2, $3, 'CCMAM', '77', '01', true, make_date($3, $2, 2), make_date($3, $2, 13), "
                                "10, 200)",
                            {who, luna, anul});
    ASSERT_NE(calc(who, "suma_cma"), "0");
    for (const bool withoutLeave : {false, true}) {
        SCOPED_TRACE(withoutLeave ? "NetBrutFaraConcedii on" : "NetBrutFaraConcedii off");
        clerk().settings.NetBrutFaraConcedii = withoutLeave;
        co().exec("update :schema.salarizare set sumaacord = 0 where idpers = " + std::to_string(who));
        openTimesheet([&] {
            auto* ui = window->ui();
            editPerson(who);
            retype(ui->Edit1, "3000");
            key(Qt::Key_Return);
            settle();
            EXPECT_NE(clerk().qSalarizare.field("sumaacord").asString(), "0") << ::testing::PrintToString(dialogs.texts());
            ui->BitBtn1->click();
        });
        const long long acord = std::stoll(stored(who, "sumaacord"));
        const long long net = std::stoll(calc(who, "salnet"));
        const auto key = ReadPayLineKey(co().dm(), payLine(who));
        const auto alone = CalculateWithPayLine(co().dm(), *key, {}, true);
        ASSERT_TRUE(alone);
        if (withoutLeave) {
            EXPECT_EQ(WholeLei(*alone, "salnet"), 3000) << "the work alone nets the goal";
            EXPECT_GT(net, 3000) << "the sick pay comes on top";
        } else {
            EXPECT_EQ(net, 3000) << "the whole line nets the goal";
            EXPECT_LT(WholeLei(*alone, "salnet"), 3000);
        }
        EXPECT_GT(acord, 0);
    }
    // the certificate is still there
    EXPECT_EQ(co().count("concediimedicale", "idpers = $1", {who}), 1);
}

// ---------------------------------------------------------------- the employee record

class ClerkRecordTest : public rr::test::CompanyWindowTest {
public:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 3);
        co().exec("update :schema.personal set orepezi = 8, arefunctiedebaza = true");
        co().exec("update :schema.salarizare set tarifar = 6000");
        Tdm& d = clerk();
        d.tSectii.refresh();
        d.tPersonal.refresh();
        d.tCoasigurati.close();
        ASSERT_TRUE(d.tSectii.locate("id", {section}));
        // As "Salariati" leaves things: the section chosen, its people.
        d.tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        d.tPersonal.setFiltered(true);
        d.tPersonal.first();
        form = std::make_unique<rr::personnel::TfPersonal>(d);
    }
    void TearDown() override
    {
        form.reset();
        Tdm& d = clerk();
        if (d.tCoasigurati.isEditing()) d.tCoasigurati.cancel();
        if (d.tPersonal.isEditing()) d.tPersonal.cancel();
        d.tPersonal.setFiltered(false);
        d.tPersonal.setFilter({});
        CompanyWindowTest::TearDown();
    }
    Tdm& clerk() { return personnelDesk->dm(); }
    Ui::TfPersonal& ui() { return *form->ui(); }
    void editEmployee(long long id)
    {
        ASSERT_TRUE(clerk().tPersonal.locate("id", {id}));
        rr::test::showInFront(*form);
        key(Qt::Key_Return);
        ASSERT_EQ(clerk().tPersonal.state(), rr::data::DatasetState::Edit);
    }
    std::string calc(long long who, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)",
                           {clerk().lunaCurenta, clerk().anulCurent, who});
    }

    long long section = 0;
    std::vector<long long> people;
    std::unique_ptr<rr::personnel::TfPersonal> form;
};

TEST_F(ClerkRecordTest, TwoChildrenInSchoolGiveTheirDeduction)
{
    // March 2025: the supplementary deduction of 100 lei for each child in school.
    const long long who = people[0];
    co().dm().db.execParams("select 1 from " + co().prefix() + "parametri_implicite(3, 2025)", {});
    co().dm().db.execParams("insert into " + co().prefix() +
                                "salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2025, 6000, "
                                "(select zilelucratoare * 8 from " + co().prefix() + "parametri where luna = 3 and anul = 2025))",
                            {who});
    auto march = [&](const std::string& column) {
        return co().scalar("select " + column + "::text from :schema.calcul_stat(-1, 3, 2025, $1, 0, 1)", {who});
    };
    const std::string childYear = "15";
    const std::string children[] = {withCheckDigit("5" + childYear + "031540001"), withCheckDigit("6" + childYear + "092040002")};
    editEmployee(who);
    for (const std::string& cnp : children) {
        ui().btnCoAdauga->click();
        ASSERT_EQ(clerk().tCoasigurati.state(), rr::data::DatasetState::Insert);
        rr::test::type("pop");
        key(Qt::Key_Return);
        rr::test::type("copil");
        key(Qt::Key_Return);
        rr::test::type(QString::fromStdString(cnp));
        ui().co_tip->setCurrentIndex(1);
        emit ui().co_tip->activated(1);
        if (!ui().co_esteinintretinere->isChecked()) ui().co_esteinintretinere->click();
        ui().co_inscolarizat->click();
        ui().btnCoDeAcord->click();
        ASSERT_EQ(clerk().tCoasigurati.state(), rr::data::DatasetState::Browse) << ::testing::PrintToString(dialogs.texts());
    }
    rr::test::screenshot(*form, "personal_coasigurati_scolari");
    form->nav().PressButton(rr::reference::TNav::DeAcord);
    EXPECT_EQ(co().count("coasigurati", "idpers = $1 and inscolarizat and esteinintretinere", {who}), 2);

    // The same two dependants not in school: 200 lei less deduction.
    const long long withSchool = std::stoll(march("deducere"));
    const long long tax = std::stoll(march("impozit"));
    long long without = 0, taxWithout = 0;
    {
        rr::data::Transaction tx(co().dm().db);
        co().exec("update :schema.coasigurati set inscolarizat = false");
        without = std::stoll(march("deducere"));
        taxWithout = std::stoll(march("impozit"));
    }
    EXPECT_EQ(withSchool - without, 200);
    EXPECT_EQ(taxWithout - tax, 20);
    EXPECT_EQ(std::stoll(march("deducere")), withSchool);
}

TEST_F(ClerkRecordTest, TheListOrderOfTheRecordOrdersTheStatements)
{
    // Typed in the record: the third employee first, the first last.
    const int order[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        editEmployee(people[std::size_t(i)]);
        ui().e_ordine->setFocus(Qt::OtherFocusReason);
        ui().e_ordine->selectAll();
        key(Qt::Key_Backspace);
        rr::test::type(QString::number(order[i]));
        form->nav().PressButton(rr::reference::TNav::DeAcord);
        ASSERT_EQ(clerk().tPersonal.state(), rr::data::DatasetState::Browse) << ::testing::PrintToString(dialogs.texts());
    }
    EXPECT_EQ(co().scalar("select string_agg(ordine::text, ',' order by id) from :schema.personal where idsectie = $1",
                          {section}),
              "3,2,1");
    form->hide();

    // The pay register's rows, as the pay run reads them with the settings' list order.
    auto rows = [&](int sortareliste) {
        Tdm& payroll = payrollDesk->dm();
        const int kept = payroll.settings.sortareliste;
        payroll.settings.sortareliste = sortareliste;
        auto& q = payrollDesk->modules().extra_dm().qCalcul;
        q.close();
        q.paramByName("idsectie") = Value(section);
        q.paramByName("ordonare") = Value(payroll.settings.sortareliste);
        payroll.settings.sortareliste = kept;
        if (auto* p = q.findParam("luna_curenta")) *p = clerk().lunaCurenta;
        if (auto* p = q.findParam("anul_curent")) *p = clerk().anulCurent;
        q.open();
        std::vector<long long> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.field("idpers").asLargeInt());
        q.close();
        return out;
    };
    EXPECT_EQ(rows(1), (std::vector<long long>{people[2], people[1], people[0]})) << "by the list order";
    EXPECT_EQ(rows(0), (std::vector<long long>{people[0], people[1], people[2]})) << "by name";
}

} // namespace
